#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

// The saved state of one component of a spawned entity (class 0x0D51C9B9,
// 1.1, "Entity cpnt persistent data"). It is kept by what spawned the
// entity (a spawner holds one per component that declares persistent
// data), so it outlives the entity and its components; a component finds
// its record through its entity (GetPersistentData) with its settings'
// name id and binds itself to it while it is spawned.
//
// Stored form (no member names): the component's name (the hash is
// recomputed), then the activated flag (Bool).
//
// The holder of the records calls SetOwner with itself, then OnAdded and
// OnRegistered when it takes a record, and OnRemoving before it destroys
// one. Kinds with more saved state derive from it and extend CopyFrom.
class oCEntityCpntPersistentData : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCEntityCpntPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x0D51C9B9;
    static constexpr std::uint16_t VersionMinor = 1;
    // Script method ids.
    static constexpr std::uint32_t ScActivateId = 8106;
    static constexpr std::uint32_t ScDeactivateId = 8107;
    static constexpr std::uint32_t ScToggleActivationId = 8108;
    static constexpr std::uint32_t ScIsActivatedId = 8109;

    // What a bound component does when a script changes the flag: asks to
    // be activated (true) or deactivated (false).
    using oFnActivation = void (*)(void* a_pCpnt, bool a_bActivate);

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPersistentData() = default;
    explicit oCEntityCpntPersistentData(const oSStringRef& a_rName) : m_oName(a_rName) {}
    // A copy holds the same record, neither owner nor bound component.
    oCEntityCpntPersistentData(const oCEntityCpntPersistentData& a_rOther)
        : oISerializable(), oCGoPtrOwnerRelay(), m_oName(a_rOther.m_oName),
          m_bActivated(a_rOther.m_bActivated)
    {
    }
    oCEntityCpntPersistentData& operator=(const oCEntityCpntPersistentData& a_rOther)
    {
        CopyFrom(a_rOther);
        return *this;
    }
    ~oCEntityCpntPersistentData() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The component's name, or the class label for an unnamed record.
    virtual void GetDisplayName(oCString& a_rOut) const;
    // The holder; pointers held by the record ask it (null detaches).
    virtual void SetOwner(oIGoPtrOwner* a_pOwner);
    virtual void OnAdded() {}
    virtual void OnRegistered() {}
    virtual void OnRemoving() {}
    // Name (id and text) and activated flag.
    virtual void CopyFrom(const oCEntityCpntPersistentData& a_rOther);

    // Both hold the record of the same component: same name id and class.
    bool IsSameRecord(const oCEntityCpntPersistentData& a_rOther) const;

    // The hash of the component's manual name; 0 (no name) means the record
    // answers any component that asks.
    std::uint32_t GetNameId() const { return m_oName.GetHash(); }
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }

    // The spawned component follows the script methods until unbound.
    void Bind(void* a_pCpnt, oFnActivation a_pfn)
    {
        m_pBoundCpnt = a_pCpnt;
        m_pfnBound = a_pfn;
    }
    void Unbind() { Bind(nullptr, nullptr); }
    bool IsBound() const { return m_pfnBound != nullptr; }

    // Script methods: set, clear or invert the flag, then tell a bound
    // component the new value.
    void Sc_Activate();
    void Sc_Deactivate();
    void Sc_ToggleActivation();
    bool Sc_IsActivated() const { return m_bActivated; }

    oCHashId m_oName;
    bool m_bActivated = false;

private:
    void Tell() const
    {
        if (m_pfnBound != nullptr)
            m_pfnBound(m_pBoundCpnt, m_bActivated);
    }

    oIGoPtrOwner* m_pOwner = nullptr;
    void* m_pBoundCpnt = nullptr;
    oFnActivation m_pfnBound = nullptr;
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntPersistentData);

// The records a persistent-data source answers, in its order; not owned by
// whoever reads them.
using oCEntityCpntPersistentDataList = oCTVector<oCEntityCpntPersistentData*>;
