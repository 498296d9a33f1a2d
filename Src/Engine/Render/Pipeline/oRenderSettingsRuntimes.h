#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oIRsRuntime;
class oCRsRuntimePool;

// Data-driven renderers (visual effects, lens flares) split each element
// into settings, which are edited and stored, and a runtime, which lives in
// the running game and reads the settings that drive it. Settings live in
// ordered groups that own them; runtimes in pools that own them; a group
// brings a pool in step with itself (UpdateRuntimePool). Main thread only.

// The stored side of an element (class 0x04BEBF2C). Each concrete class
// names the runtime class it makes.
class oIRsSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIRsSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BEBF2C;
    oMETA_CLASS_VIRTUALS()

    // The runtime class these settings make: a kind of oIRsRuntime whose
    // first base path is oIRsRuntime (the runtime's address is its
    // oIRsRuntime address).
    virtual oIMetaClass* GetRuntimeMetaClass() const = 0;

    // A new runtime of that class with these settings applied; the caller
    // owns it (oDestroyRsRuntime). Null when the class is not a creatable
    // runtime class or no memory is left.
    oIRsRuntime* CreateRuntime();
};

oCONTAINER_OBJECT_POINTER(oIRsSettings);

// The running side of an element (class 0x04BEC1F0): it points at the
// settings that drive it without owning them.
class oIRsRuntime
{
    oMETA_CLASS_DECLARE(oIRsRuntime);

public:
    static constexpr std::uint32_t ClassId = 0x04BEC1F0;

    oIRsRuntime() = default;
    oIRsRuntime(const oIRsRuntime& a_rOther) = default;
    oIRsRuntime& operator=(const oIRsRuntime&) = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return ClassId; }
    virtual ~oIRsRuntime() = default;
    // Nothing when the settings are the ones held; otherwise stores them,
    // then OnSettingsSet (OnSettingsCleared for null).
    virtual void ApplySettings(oIRsSettings* a_pSettings);

    oIRsSettings* GetSettings() const { return m_pSettings; }

protected:
    // The settings changed: concrete runtimes read them here.
    virtual void OnSettingsSet() {}
    virtual void OnSettingsCleared() {}

    oIRsSettings* m_pSettings = nullptr;
};

// A new runtime of the class (a creatable kind of oIRsRuntime), or null.
oIRsRuntime* oCreateRsRuntime(oIMetaClass* a_pClass);
// Destroys a runtime made by oCreateRsRuntime (virtual destructor, then the
// aligned block is freed). Null is ignored.
void oDestroyRsRuntime(oIRsRuntime* a_pRuntime);

// Visits the runtimes of a pool; false stops the walk.
class oIRsRuntimeTraverser
{
public:
    virtual ~oIRsRuntimeTraverser() = default;
    virtual bool Visit(oIRsRuntime* /*a_pRuntime*/) { return true; }
};

// Finds the first visited runtime of exactly one class (a runtime of a
// derived class is passed over) and stops the walk there.
class oCTypeRuntimeFilter : public oIRsRuntimeTraverser
{
public:
    explicit oCTypeRuntimeFilter(const oIMetaClass* a_pWanted) : m_pWanted(a_pWanted) {}
    bool Visit(oIRsRuntime* a_pRuntime) override;
    // Null until a runtime of the class was visited.
    oIRsRuntime* GetFound() const { return m_pFound; }

private:
    oIRsRuntime* m_pFound = nullptr;
    const oIMetaClass* m_pWanted;
};

// Runtimes in the order of the group that built them, owned. Derived pools
// follow additions and removals through the two hooks.
class oCRsRuntimePool
{
public:
    oCRsRuntimePool() = default;
    oCRsRuntimePool(const oCRsRuntimePool&) = delete;
    oCRsRuntimePool& operator=(const oCRsRuntimePool&) = delete;
    // Destroys the runtimes (their hooks are not called: a derived pool is
    // gone by then, so it empties itself in its own destructor).
    virtual ~oCRsRuntimePool();
    virtual void OnRuntimeAdded(oIRsRuntime* /*a_pRuntime*/) {}
    virtual void OnRuntimeRemoved(oIRsRuntime* /*a_pRuntime*/) {}

    // OnRuntimeAdded, then appended; the pool owns it. Null is ignored. When
    // the hook destroyed the pool, the runtime is cleared and destroyed.
    void AddRuntime(oIRsRuntime* a_pRuntime);
    // Out of the pool, OnRuntimeRemoved, its settings cleared, destroyed. A
    // runtime the pool does not hold is left alone.
    void DestroyRuntime(oIRsRuntime* a_pRuntime);
    // DestroyRuntime's steps for every runtime in order, then the storage
    // freed. False when a hook destroyed the pool: the runtimes left are
    // still cleared and destroyed, without the pool's hook.
    [[nodiscard]] bool DestroyAll();
    // Visit on each runtime in order; false at the first visit that answers
    // false, true when every one was visited (an empty pool too).
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser);

    std::uint32_t GetCount() const { return m_vpRuntimes.Count(); }
    oIRsRuntime* GetRuntime(std::uint32_t a_uIndex) const { return m_vpRuntimes[a_uIndex]; }
    const oCTVector<oIRsRuntime*>& GetRuntimes() const { return m_vpRuntimes; }
    // Ends with the pool: a walk over its hooks learns through it that a hook
    // destroyed the pool.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

protected:
    friend class oIRsSettingsGroup;
    oCTVector<oIRsRuntime*> m_vpRuntimes;
    oCLifeAnchor m_oLife;
};

// A pool whose runtimes are of kind T (typing only).
template<class T>
class oCTRsRuntimePool : public oCRsRuntimePool
{
public:
    T* Get(std::uint32_t a_uIndex) const { return static_cast<T*>(m_vpRuntimes[a_uIndex]); }
};

// An ordered list of owned settings, stored as one list (class 0x04BEC305,
// member "m_vpSettings" 0x04BC3449 "Settings list"). Main thread only.
class oIRsSettingsGroup : public oISerializable
{
    oMETA_CLASS_DECLARE(oIRsSettingsGroup);

public:
    static constexpr std::uint32_t ClassId = 0x04BEC305;
    static constexpr std::uint32_t SettingsMemberId = 0x04BC3449;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIRsSettingsGroup() = default;
    oIRsSettingsGroup(const oIRsSettingsGroup&) = delete;
    oIRsSettingsGroup& operator=(const oIRsSettingsGroup&) = delete;
    // Destroys every settings object, then frees the vector.
    ~oIRsSettingsGroup() override;

    // The settings as a list of objects, each with its class. Reading first
    // destroys what the group held; the elements of the group's settings
    // class are taken, the others are given back to the loader (another
    // field of the file may hold them; one nobody takes goes with the load),
    // so a group never holds settings it cannot run.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The class the group's elements derive from.
    virtual oIMetaClass* GetSettingsMetaClass() const = 0;
    // Appends; the group owns it. Null is ignored.
    virtual void AddSettings(oIRsSettings* a_pSettings);
    // Removes the first occurrence and destroys it; settings not in the
    // group are left alone.
    virtual void RemoveSettings(oIRsSettings* a_pSettings);
    // A deep copy through an in-memory binary stream, added; nothing when
    // the copy fails.
    virtual void AddCopy(oIRsSettings* a_pSettings);

    // Makes the pool hold one runtime per settings object, in order, each
    // driven by its settings: the runtimes stay when their classes match
    // index by index (settings re-applied), else every runtime is rebuilt.
    // Settings whose runtime cannot be made get no runtime (the pool is
    // then shorter, and rebuilt again at the next update). False when a
    // runtime's or the pool's hook destroyed the pool (nothing more is done).
    [[nodiscard]] bool UpdateRuntimePool(oCRsRuntimePool& a_rPool);

    std::uint32_t GetCount() const { return m_vpSettings.Count(); }
    oIRsSettings* GetSettings(std::uint32_t a_uIndex) const { return m_vpSettings[a_uIndex]; }
    const oCTVector<oIRsSettings*>& GetSettingsList() const { return m_vpSettings; }
    // Destroys every settings object.
    void DestroySettings();

    oCTVector<oIRsSettings*> m_vpSettings;
};

// A group whose elements derive from T.
template<class T>
class oCTRsSettingsGroup : public oIRsSettingsGroup
{
public:
    oIMetaClass* GetSettingsMetaClass() const override { return T::GetStaticMetaClass(); }
};
