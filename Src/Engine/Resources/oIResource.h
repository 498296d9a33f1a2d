#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oCRefCountObject.h"

#include <cstdint>

class oILibrary;
class oCResourceRef;
struct oSArchiveEntry;

// The object a resource created in a platform module keeps: its handle.
class oIApiObject : public oISerializable
{
    oMETA_CLASS_DECLARE(oIApiObject);

public:
    oMETA_CLASS_VIRTUALS()

    std::uint32_t m_uApiHandle = 0;
};

// What a resource listener is told: the resource and the event (1 just
// before a reload, 3 just after).
struct oSResourceEvent
{
    class oIResource* m_pResource = nullptr;
    std::uint32_t m_uEvent = 0;
};

struct oSResourceListener
{
    using oFnNotify = void (*)(void* a_pObject, const oSResourceEvent& a_rEvent);
    void* m_pObject = nullptr;
    oFnNotify m_pfnNotify = nullptr;
    bool operator==(const oSResourceListener&) const = default;
};

// Every asset loaded from the resource folders. Resources are made, loaded,
// shared and freed only by their library (oILibrary), which owns them:
// users hold them through resource pointers and references, which count
// references; the library is told when the count reaches zero. A resource is
// in at most one of its library's lists (loaded, dynamic, release queue)
// through its list node. Main thread only; the count is a plain integer.
//
// The state words are public because the library drives them; a resource
// class changes its content only through the virtual operations below.
class oIResource : public oIApiObject, public oCRefCountObject, public oCTNodeListNode<oIResource, 0>
{
    oMETA_CLASS_DECLARE(oIResource);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIResource() = default;
    oIResource(const oIResource&) = delete;
    oIResource& operator=(const oIResource&) = delete;
    ~oIResource() override = default;

    // Display name: the entry's name, or "[dynamic " + class label + "]".
    void AppendLabel(oCTString<char>& a_rOut) const override;

    virtual void Lock();
    virtual void MarkDirty();
    // Only resource classes that keep a change mask may be asked: the base
    // asserts.
    virtual void ClearDirty(std::uint32_t a_uMask);
    virtual void Unlock();
    // Adds the class's instance size to the main total.
    virtual void AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const;
    virtual void GetInfo(oCTString<char>& a_rOut) const;
    virtual bool RestoreApiObject();
    // Appends the resource's own reference unless an equal one is there.
    virtual void CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const;
    virtual bool CreateApiObject();
    virtual bool ReleaseApiObject();
    // Reads the source file; the base has no reader and fails.
    virtual bool LoadContent();
    virtual void DiscardSourceData();
    // Puts placeholder content in place: sets m_bDefaultContent.
    virtual void Invalidate();
    virtual void OnLoadCancelled();
    // Frees the content: clears the platform-object, default-content and loaded marks.
    virtual void ResetContent();
    // Whether the resource loads from its cooked form when cooking is on.
    virtual bool UsesCooking() const;
    // Whether, while the resource cache is in use, the resource may be read
    // from the cooked file the cache records for its entry, as every class
    // that UsesCooking is. False here: such a resource then reads its source.
    virtual bool CanUseResourceCache() const;
    // Reads the resource's members from a binary object file.
    virtual bool LoadCooked(const oCString& a_sPath);
    // Reads them from the bytes of a sealed cooked file (without its seal),
    // which LoadWithCooking has read and checked; a_rsPath is where they came
    // from. Only oSaveCookedObjectFile writes sealed files, so they are
    // binary object files: the base reads them as LoadCooked reads the file.
    // A class whose LoadCooked does more than that overrides both.
    virtual bool LoadCookedBytes(const oCTVector<std::uint8_t>& a_rvBytes, const oCString& a_rsPath);
    // Whether LoadCooked reads the cooked file (the default). A class whose
    // "cooked" load reads its source instead answers false: its cooked file
    // missing is then no fault of the run.
    virtual bool ReadsCookedFile() const { return true; }

    // The reference that names this resource: its entry's archive and name
    // (both empty for a resource without entry), and its class.
    oCResourceRef GetResourceRef() const;

    // Loads from the cooked file or the source as the cooking mode and the
    // resource cache say (the cache for a class that UsesCooking or
    // CanUseResourceCache); reports a step to the loading progress first.
    //
    // An existing cooked file is checked before it is used, each finding
    // reported on standard error: a damaged one (its seal, see
    // oCookedFileSeal.h, disagrees) is never loaded; one older than its
    // source, or without a seal, is not trusted. Such a file whose source is
    // an engine text object file (".ot") is cooked again: the resource is
    // loaded from the source and the sealed cooked file written from it.
    // Other sources cannot be cooked here: a damaged file then fails the
    // load, an older or unsealed one is used as it is. A cooked file whose
    // entry has no existing source while source folders are loaded is
    // reported too.
    bool LoadWithCooking(bool a_bLoadCooked);

    // "Resource name" and "Lock" of the editor view.
    oCString Ui_GetName() const;
    bool Ui_GetLocked() const { return m_bLocked; }
    void Ui_SetLocked(bool a_bLocked);

    // Listeners may be added and removed while they are told: one removed
    // before its turn is not told, one added hears the next notice.
    void AddListener(const oSResourceListener& a_rListener) { m_lListeners.Add(a_rListener); }
    void RemoveListener(const oSResourceListener& a_rListener) { (void)m_lListeners.Remove(a_rListener); }
    // Tells every listener, first first. False when a listener destroyed the
    // resource: the caller then touches it no more.
    [[nodiscard]] bool Notify(std::uint32_t a_uEvent);

    // Which of the library's lists holds the resource, null while in none.
    oCTNodeList<oIResource, 0>* GetOwningList() const { return GetList(); }
    // Dies with the resource: a walk over a library's list, or a reload,
    // whose calls out may free the resource guards it on this.
    const oCLifeAnchor& GetListEntry() const { return m_oLife; }

    std::uint32_t m_uLoadFlags = 0;
    bool m_bLocked = false;
    bool m_bDefaultContent = false;
    bool m_bLoadCancelled = false;
    bool m_bApiObjectLost = false;
    std::uint32_t m_uLoaded = 0;
    std::uint32_t m_uApiObjectCreated = 0;
    oILibrary* m_pLibrary = nullptr;
    oSArchiveEntry* m_pEntry = nullptr;

private:
    oCTReentrantList<oSResourceListener> m_lListeners;
    oCLifeAnchor m_oLife;
};

// The loading progress the engine installs: every resource load reports a
// step (phase 1) with (range, 1, position); an answer of 2 cancels the load,
// 1 releases the unused resources first.
struct oSLoadProgress
{
    using oFnCallback = int (*)(int a_iPhase, float a_fRange, float a_fStep, float a_fPosition);
    oFnCallback m_pfnCallback = nullptr;
    float m_fRange = 0.0f;
    float m_fPosition = 0.0f;
};
oSLoadProgress& oGetLoadProgress();
