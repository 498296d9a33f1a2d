#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oIRefCountOwner.h"
#include "Kernel/Memory/oSNodePool.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>
#include <new>

class oCArchive;
class oIMetaClass;

// Load flags of FindOrCreate, stored in the resource.
enum : std::uint32_t
{
    oRESOURCE_CREATE_API_OBJECT = 0x1,  // create the platform object once listed
    oRESOURCE_KEEP_SOURCE = 0x4,        // keep the source data after that
    oRESOURCE_NO_COOKING = 0x8,         // never load the cooked form
    oRESOURCE_SEARCH_ALL_ARCHIVES = 0x10 // a file missing from the chain is looked for by name everywhere
};

using oCResourceList = oCTNodeList<oIResource, 0>;

// The one place where resources of a class are made and freed. A library
// turns a reference into a shared resource: one already made for that file
// and those flags (newest first), else a new one for the archive entry,
// loaded from its cooked form or its source. It keeps three lists: loaded
// (made for a named file, referenced or not), dynamic (no file) and the
// release queue (dynamic resources whose last reference went). Named
// resources stay cached, unreferenced, until a release pass. Libraries are
// static objects in one process-wide list. Main thread only.
class oILibrary : public oCTGlobalListNode<oILibrary, 0>, public oIRefCountOwner
{
public:
    oILibrary() = default;
    oILibrary(const oILibrary&) = delete;
    oILibrary& operator=(const oILibrary&) = delete;
    virtual ~oILibrary();

    // A dynamic resource whose last reference went is queued for release.
    void OnNoReference(oCRefCountObject* a_pCounted) override;

    virtual oIMetaClass* GetResourceMetaClass() const = 0;
    // Afterwards the holder points at the resource (one more reference), or
    // is null when even the default resource cannot be made. a_puFlags may
    // not be null.
    virtual void FindOrCreate(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                              oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra);
    virtual const std::uint32_t* GetDefaultFlags() const { return &m_uDefaultFlags; }
    virtual oIResource* AllocResource() = 0;
    virtual void FreeResource(oIResource* a_pResource) = 0;

    // The loaded resource made for that file with exactly those flags.
    oIResource* Find(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags) const;
    void LoadFromArchive(oCArchive* a_pArchive, const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                         oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra);
    // The placeholder resource, made on first need.
    oIResource* GetDefaultResource();
    // Frees every loaded, then every dynamic resource, referenced or not,
    // then the release queue (with what those releases queued).
    void ReleaseAll();
    // Reloads every loaded resource that does not hold placeholder content,
    // in list order. What a reload calls (listeners, content loads) may free
    // or load resources of this library: one freed before its turn is not
    // reloaded, nor one made meanwhile (also one made in a freed one's
    // storage); they wait for the next ReloadAll.
    void ReloadAll();
    // Reloads one resource of this library: listeners hear 1, the platform
    // object is released, the content of a loaded resource or of one holding
    // placeholder content is reset and loaded again (placeholder content
    // when that fails), the platform object made again, listeners hear 3.
    // False when the resource was destroyed meanwhile (a listener, or what
    // its content load called, freed it): the reload stopped there and the
    // caller touches the resource no more.
    [[nodiscard]] bool Reload(oIResource* a_pResource);
    // The loaded resource whose archive name and entry name equal the two
    // texts (without regard to case when asked), or null.
    oIResource* FindLoadedByName(oSStringRef a_Category, oSStringRef a_Path, bool a_bIgnoreCase) const;
    // The sum of the main memory the resources of a list use.
    static std::uint64_t GetMemoryTotal(const oCResourceList& a_rList);
    // One report line per loaded ("FILE;") then per dynamic ("DYNA;")
    // resource: type label; category\path (empty for a dynamic resource);
    // references; memory; video memory; information; an empty debug name;
    // then a line feed.
    void AppendReport(oCString& a_rsOut) const;
    // Frees the release queue from its head; returns how many.
    std::uint32_t FreeReleaseQueue();
    // Frees every loaded resource of count 0 (the default one included).
    std::uint32_t FreeUnreferenced();

    // --- Housekeeping of single resources and of the GPU objects -------------
    // Reload of a resource with a file: its archive's entry for its path is
    // looked up (which reads the archive's index when needed), then Reload.
    // Nothing for a dynamic resource. False as Reload answers it.
    [[nodiscard]] bool ReloadFromArchive(oIResource* a_pResource);
    // A named (dynamic) resource of count 0 of this library is freed at once:
    // true. False when it still has references or is not in that list.
    bool RemoveNamedIfUnused(oIResource* a_pResource);
    bool RemoveDynamicIfUnused(oIResource* a_pResource);
    // The named form for a resource with a file, else the dynamic form.
    bool RemoveIfUnused(oIResource* a_pResource);
    // When the rendering context goes: every loaded, then every dynamic
    // resource with a GPU object releases it marked lost (the render module
    // then deletes nothing).
    void SuspendGpuObjects();
    // When it comes back: every loaded resource marked lost outside the
    // built-in default archive, then every dynamic one marked lost, is
    // restored (RestoreApiObject).
    void ResumeGpuObjects();
    // CreateApiObject; the active state on success.
    static bool CreateOnGpu(oIResource* a_pResource);
    // CreateApiObject; when that fails, the placeholder content is made on
    // the GPU instead (ResetContent, Invalidate, CreateApiObject).
    static bool CreateOnGpuOrFallBack(oIResource* a_pResource);
    // ReleaseApiObject (not marked lost); the active state goes on success.
    static bool DropFromGpu(oIResource* a_pResource);
    // CreateApiObject after the context came back: on success the active
    // state, and the lost mark goes.
    static bool RestoreOnGpu(oIResource* a_pResource);

    const oCResourceList& GetLoaded() const { return m_lLoaded; }
    const oCResourceList& GetDynamic() const { return m_lDynamic; }
    const oCResourceList& GetReleaseQueue() const { return m_lReleaseQueue; }
    const oCResourceRef& GetDefaultRef() const { return m_oDefaultRef; }

    std::int32_t m_iSortKey = 1;
    // Two switches a resource class sets on its library when it registers:
    // the classes with GPU objects (textures, cube maps, render targets,
    // mesh buffers, shader variants) set the first, textures clear the
    // second. Nothing here reads them.
    std::uint8_t m_au8OptionSwitches[2] = {0, 1};

protected:
    std::uint32_t m_uDefaultFlags = oRESOURCE_CREATE_API_OBJECT;

private:
    void FreeOne(oIResource* a_pResource);
    // The resource's loading with the flag and class choosing the cooked form.
    bool LoadResource(oIResource* a_pResource, std::uint32_t a_uFlags);

    oCResourceRef m_oDefaultRef;
    oIResource* m_pDefaultResource = nullptr;
    oCResourceList m_lLoaded;
    oCResourceList m_lDynamic;
    oCResourceList m_lReleaseQueue;
    oCLifeAnchor m_oLife; // what the walks over the lists stand on
};

// The library of resource class T: resources come from the node pool of
// T's size. One static object per class.
template <class T>
class oCTLibrary : public oILibrary
{
public:
    oCTLibrary() { m_oAllocator.m_uNodeSize = sizeof(T); }
    explicit oCTLibrary(std::uint32_t a_uDefaultFlags) : oCTLibrary() { m_uDefaultFlags = a_uDefaultFlags; }
    ~oCTLibrary() override { ReleaseAll(); }

    oIMetaClass* GetResourceMetaClass() const override { return T::GetStaticMetaClass(); }
    oIResource* AllocResource() override
    {
        static_assert(alignof(T) <= oSNodePool::NodeAlignment, "pool nodes are 32-byte aligned at most");
        T* pResource = ::new (oNodeAllocatorTake(m_oAllocator)) T();
        pResource->m_pLibrary = this;
        pResource->SetOwner(this);
        return pResource;
    }
    void FreeResource(oIResource* a_pResource) override
    {
        a_pResource->~oIResource();
        oNodePoolRelease(m_oAllocator.m_pPool, a_pResource);
    }

    // The find-or-create of the library's own class with the caller's flags,
    // or its default flags when null.
    void FindOrCreateTyped(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags, oCTResourcePtr<oIResource>& a_rHolder)
    {
        FindOrCreate(a_rRef, a_puFlags ? a_puFlags : GetDefaultFlags(), a_rHolder, 0);
    }
    // A new dynamic resource.
    void CreateDynamic(oCTResourcePtr<oIResource>& a_rHolder)
    {
        FindOrCreate(oCResourceRef::GetDynamic(), GetDefaultFlags(), a_rHolder, 0);
    }

private:
    oSNodeAllocator m_oAllocator;
};

// The video library: with the video switch set, ".webm" in the path is read
// as ".ogv" before the lookup.
template <class T>
class oCTVideoLibrary : public oCTLibrary<T>
{
public:
    void FindOrCreate(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                      oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra) override;

    bool m_bUseOgv = false;
};

// The ".webm" to ".ogv" replacement of the video library (every occurrence).
oCResourceRef oVideoReferenceAsOgv(const oCResourceRef& a_rRef);

template <class T>
void oCTVideoLibrary<T>::FindOrCreate(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                                      oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra)
{
    if (m_bUseOgv)
        oCTLibrary<T>::FindOrCreate(oVideoReferenceAsOgv(a_rRef), a_puFlags, a_rHolder, a_uExtra);
    else
        oCTLibrary<T>::FindOrCreate(a_rRef, a_puFlags, a_rHolder, a_uExtra);
}

// Every library: filled at engine start from the global list, sorted by
// sort key; runs the release passes.
struct oSResourceManager
{
    oCTVector<oILibrary*> m_vLibraries;

    // Collects the libraries (list order, stable by sort key) and tags each
    // resource class's meta class with its library. The first start (or the
    // first resource a library makes, when that comes first) arranges for
    // ReleaseAtEnd to run at process exit.
    void Start();
    // Frees the release queues; with a_bRepeat until a pass frees nothing.
    std::uint32_t ReleaseQueued(bool a_bRepeat);
    // Passes until one frees nothing: unreferenced loaded resources, then the queue.
    std::uint32_t ReleaseAllUnused();
    // ReleaseAllUnused, ReleaseAll of every library, ReleaseAllUnused, then
    // forgets the libraries.
    void ReleaseEverything();
    // The libraries are static objects of many files, so the order in which
    // they end is not known, and a library that frees its resources after the
    // library of a resource they hold has ended releases into a dead object.
    // This runs while every library and the node pools still exist: at the
    // stop of the start-up hooks (before the pools stop) and at exit before
    // any library ends (registered by the first Start or the first resource
    // a library makes, after they all exist).
    // The global references let go, then ReleaseEverything over every
    // library (resources nothing holds go first, pass by pass, so holders go
    // before what they hold), so each library's own end finds it empty.
    void ReleaseAtEnd();

    // --- Tools and diagnostics (nothing in the game calls them) -------------
    // Appends the header "F/D;Type;Path;Refs;Ram;VRam;Info;DbgName;" and
    // every library's lines, in the manager's order.
    void WriteReport(oCString& a_rsOut) const;
    // Reloads every loaded resource without placeholder content.
    void ReloadAll();
    // Reloads the first loaded resource whose archive and entry names equal
    // the reference's category and path without regard to case; false
    // when there is none.
    bool ReloadReference(const oCResourceRef& a_rRef);
    // The first library whose resource class has that identifier, or null.
    oILibrary* FindLibraryById(std::uint32_t a_uClassId) const;
    // In the library of the reference's meta class, the loaded resource
    // whose archive and entry names equal its category and path exactly.
    bool FindLoaded(const oCResourceRef& a_rRef, oIResource*& a_rpOut);

    static oSResourceManager& Get();
};

// The library that a resource class's meta class was tagged with, or null.
oILibrary* oFindResourceLibrary(oIMetaClass* a_pMetaClass);
