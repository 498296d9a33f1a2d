#include "Engine/Resources/oILibrary.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Containers/oNodeListWalk.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Resources/oIGlobalResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// The path with every '/' read as '\\'.
oCString oLibraryBackslashed(const oCString& a_sPath)
{
    if (!a_sPath.Contains('/'))
        return a_sPath;
    std::string s(a_sPath.GetText(), a_sPath.Length());
    std::replace(s.begin(), s.end(), '/', '\\');
    return oCString(oSStringRef(s));
}

void oReleaseLibrariesAtExit()
{
    oSResourceManager::Get().ReleaseAtEnd();
}

// The release at exit is arranged once, by the manager's first start or by
// the first resource a library makes, whichever comes first: a process may
// make resources without ever starting the manager (a tool, a reader's
// replay), and each library would then free its own at its end, in the order
// the files' static objects happen to end. Every library is a static object
// built before the program runs, so a handler registered now runs before the
// first of them ends.
void oArrangeReleaseAtExit()
{
    static const bool s_bExitHandler = std::atexit(&oReleaseLibrariesAtExit) == 0;
    (void)s_bExitHandler;
}

// The start-up hooks' stop frees the node pools the resources live in (at
// 10000): the resources go just before, after every other subsystem stopped.
void oResourceLibrariesHook(bool a_bStart)
{
    if (!a_bStart)
        oSResourceManager::Get().ReleaseAtEnd();
}
oSInitHook s_oResourceLibrariesHook(&oResourceLibrariesHook, 9990);
} // namespace

oILibrary::~oILibrary() = default;

void oILibrary::OnNoReference(oCRefCountObject* a_pCounted)
{
    oIResource* pResource = static_cast<oIResource*>(a_pCounted);
    if (pResource->GetList() != &m_lDynamic)
        return;
    oUnlinkListNode(m_lDynamic, pResource);
    oPushListNodeFront(m_lReleaseQueue, pResource);
}

void oILibrary::FindOrCreate(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                             oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra)
{
    const std::uint32_t uFlags = a_puFlags ? *a_puFlags : *GetDefaultFlags();
    if (a_rRef.GetCategory().Equals(oSStringRef(oCResourceRef::DynamicCategory)))
    {
        oArrangeReleaseAtExit();
        oIResource* pResource = AllocResource();
        pResource->m_uLoadFlags = uFlags;
        pResource->m_uLoaded = 1;
        if ((uFlags & oRESOURCE_CREATE_API_OBJECT) && pResource->CreateApiObject())
            pResource->m_uApiObjectCreated = 1;
        oPushListNodeFront(m_lDynamic, pResource);
        a_rHolder.Assign(pResource);
        return;
    }
    const oCString& sPath = a_rRef.GetPath();
    if (!sPath.IsEmpty() && sPath.EndsWithChar('\\'))
    {
        a_rHolder.Assign(GetDefaultResource());
        return;
    }
    if (oIResource* pFound = Find(a_rRef, &uFlags))
    {
        a_rHolder.Assign(pFound);
        return;
    }
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pArchive = rManager.FindArchive(a_rRef.GetCategory(), true);
    if (pArchive && pArchive != &rManager.GetDefaultArchive())
    {
        LoadFromArchive(pArchive, a_rRef, &uFlags, a_rHolder, a_uExtra);
        return;
    }
    a_rHolder.Assign(GetDefaultResource());
}

oIResource* oILibrary::Find(const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags) const
{
    const oCString sPath = oLibraryBackslashed(a_rRef.GetPath());
    for (oIResource* pResource : m_lLoaded)
    {
        if (pResource->m_uLoadFlags != *a_puFlags)
            continue;
        const oSArchiveEntry* pEntry = pResource->m_pEntry;
        const oSStringRef sName = pEntry ? oSStringRef(pEntry->m_sName) : oSStringRef();
        const oSStringRef sArchive =
            pEntry && pEntry->m_pArchive ? oSStringRef(pEntry->m_pArchive->m_sName) : oSStringRef();
        if (sName.EqualsNoCase(sPath) && sArchive.EqualsNoCase(a_rRef.GetCategory()))
            return pResource;
    }
    return nullptr;
}

bool oILibrary::LoadResource(oIResource* a_pResource, std::uint32_t a_uFlags)
{
    const bool bCooked = !(a_uFlags & oRESOURCE_NO_COOKING) && a_pResource->UsesCooking();
    return a_pResource->LoadWithCooking(bCooked);
}

void oILibrary::LoadFromArchive(oCArchive* a_pArchive, const oCResourceRef& a_rRef, const std::uint32_t* a_puFlags,
                                oCTResourcePtr<oIResource>& a_rHolder, std::uint32_t a_uExtra)
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oSArchiveEntry* pEntry = nullptr;
    oCArchive* pLast = a_pArchive;
    // The base chain never loops (the manager refuses looping overrides);
    // the walk is bounded all the same.
    std::uint32_t uSteps = 0;
    for (oCArchive* p = a_pArchive; p && !pEntry && uSteps <= rManager.m_lArchives.GetCount() + 1;
         p = p->m_pBaseArchive, ++uSteps)
    {
        pLast = p;
        pEntry = p->FindEntry(a_rRef.GetPath());
    }
    bool bMissing = false;
    if (!pEntry)
    {
        if (*a_puFlags & oRESOURCE_SEARCH_ALL_ARCHIVES)
        {
            const oCString sPath = oLibraryBackslashed(a_rRef.GetPath());
            const int iAt = sPath.LastIndexOfChar('\\');
            const oSStringRef sFileName(sPath.GetText() + (iAt < 0 ? 0 : iAt + 1));
            if (oSArchiveEntry* pFound = rManager.FindEntryBySuffix(sFileName); pFound && pFound->m_pArchive)
            {
                const oCResourceRef oFound(pFound->m_pArchive->m_sName, pFound->m_sName, a_rRef.GetMetaClass());
                LoadFromArchive(pFound->m_pArchive, oFound, a_puFlags, a_rHolder, a_uExtra);
                return;
            }
        }
        const oCString sPath = oLibraryBackslashed(a_rRef.GetPath());
        // The missing file is remembered under the archive's folder so that
        // a reload finds it once written: never a path that leads outside.
        oCString sResolved;
        if (!oResolvePathUnderRoot(pLast->m_sFolderPath, sPath, sResolved, true))
        {
            oResourceWarning("The resource %s\\%s leaves its archive's folder, not loaded",
                             pLast->m_sName.GetText(), sPath.GetText());
            a_rHolder.Assign(GetDefaultResource());
            return;
        }
        pEntry = pLast->AddEntry(oCString(pLast->m_sFolderPath, sPath), sPath);
        bMissing = true;
    }
    oArrangeReleaseAtExit();
    oIResource* pResource = AllocResource();
    pResource->m_pEntry = pEntry;
    pResource->m_uLoadFlags = *a_puFlags;
    // The archives list their sources: one whose source is gone is not
    // listed, though its cooked file may still be there. That file is what
    // the run has; it is loaded as a listed one would be, and the load says
    // that the source is gone (a fault of the run). Without a cooked file
    // the resource stays missing, in silence, as a reference to a file the
    // root never held does.
    if (bMissing && !(*a_puFlags & oRESOURCE_NO_COOKING) && pResource->UsesCooking() &&
        !rManager.m_bUseResourceCache)
    {
        oCString sCooked;
        pEntry->GetCookedPath(pResource->GetMetaClass(), oSStringRef(".gen"), oSStringRef("_Cooking"), sCooked);
        bMissing = !oFileExists(sCooked);
    }
    bool bFailed = bMissing;
    if (bMissing)
    {
        pResource->Lock();
        pResource->Invalidate();
        pResource->MarkDirty();
    }
    else
    {
        bFailed = !LoadResource(pResource, *a_puFlags);
        pResource->m_uLoaded = 1;
        if (bFailed)
        {
            pResource->Lock();
            pResource->Invalidate();
            pResource->MarkDirty();
        }
    }
    oPushListNodeFront(m_lLoaded, pResource);
    if ((*a_puFlags & oRESOURCE_CREATE_API_OBJECT) && pResource->CreateApiObject())
        pResource->m_uApiObjectCreated = 1;
    if (bFailed)
        pResource->Unlock();
    a_rHolder.Assign(pResource);
}

oIResource* oILibrary::GetDefaultResource()
{
    if (m_pDefaultResource)
        return m_pDefaultResource;
    oArrangeReleaseAtExit();
    oIResource* pResource = AllocResource();
    m_pDefaultResource = pResource;
    oCArchive& rDefault = oSArchiveManager::Get().GetDefaultArchive();
    oSArchiveEntry* pEntry = rDefault.FindEntry(oSStringRef(">DEFRSC"));
    if (!pEntry)
        pEntry = rDefault.AddEntry(oSStringRef(">DEFRSC"), oSStringRef(">DEFRSC"));
    pResource->m_pEntry = pEntry;
    m_oDefaultRef.Set(rDefault.m_sName, pEntry->m_sName);
    pResource->Invalidate();
    pResource->MarkDirty();
    pResource->m_bDefaultContent = true;
    if (pResource->CreateApiObject())
        pResource->m_uApiObjectCreated = 1;
    oPushListNodeFront(m_lLoaded, pResource);
    return pResource;
}

void oILibrary::FreeOne(oIResource* a_pResource)
{
    if (oCResourceList* pList = a_pResource->GetList())
        oUnlinkListNode(*pList, a_pResource);
    if (a_pResource->m_uApiObjectCreated == 1)
    {
        a_pResource->m_bApiObjectLost = false;
        if (a_pResource->ReleaseApiObject())
            a_pResource->m_uApiObjectCreated = 0;
    }
    if (a_pResource == m_pDefaultResource)
        m_pDefaultResource = nullptr;
    if (a_pResource->m_uLoaded == 1 || a_pResource->m_bDefaultContent)
        a_pResource->ResetContent();
    a_pResource->SetOwner(nullptr);
    FreeResource(a_pResource);
}

void oILibrary::ReleaseAll()
{
    while (!m_lLoaded.IsEmpty())
        FreeOne(m_lLoaded.GetFirst());
    while (!m_lDynamic.IsEmpty())
        FreeOne(m_lDynamic.GetFirst());
    // Queued resources are the library's too: one left queued would still
    // hold resources that later releases of other libraries free under it.
    FreeReleaseQueue();
}

std::uint32_t oILibrary::FreeReleaseQueue()
{
    std::uint32_t uFreed = 0;
    while (!m_lReleaseQueue.IsEmpty())
    {
        FreeOne(m_lReleaseQueue.GetFirst());
        ++uFreed;
    }
    return uFreed;
}

std::uint32_t oILibrary::FreeUnreferenced()
{
    // A content reset or a release may call out (a bank set's delegates)
    // and free or load resources of this library: one freed before its turn
    // is passed over, one loaded meanwhile (also in a freed one's storage)
    // waits for the next pass. Libraries are static objects: no free ends
    // this one.
    std::uint32_t uFreed = 0;
    (void)oWalkLinkedElements(m_lLoaded, m_oLife, [this, &uFreed](oIResource& a_rResource) {
        if (a_rResource.GetRefCount() != 0)
            return;
        FreeOne(&a_rResource);
        ++uFreed;
    });
    return uFreed;
}

void oILibrary::ReloadAll()
{
    // Libraries are static objects: no reload ends this one. A resource
    // freed by a reload is passed over by the walk's own guard on it.
    (void)oWalkLinkedElements(m_lLoaded, m_oLife, [this](oIResource& a_rResource) {
        if (!a_rResource.m_bDefaultContent)
            (void)Reload(&a_rResource);
    });
}

bool oILibrary::Reload(oIResource* a_pResource)
{
    const oCLifeGuard oAlive(a_pResource->GetListEntry());
    if (!a_pResource->Notify(1))
        return false;
    const bool bHadApiObject = a_pResource->m_uApiObjectCreated == 1;
    if (bHadApiObject)
    {
        a_pResource->m_bApiObjectLost = false;
        const bool bReleased = a_pResource->ReleaseApiObject();
        if (!oAlive.IsAlive())
            return false;
        if (bReleased)
            a_pResource->m_uApiObjectCreated = 0;
    }
    if (a_pResource->m_uLoaded == 1 || a_pResource->m_bDefaultContent)
    {
        // A content reset or load may call out (a bank set's delegates).
        a_pResource->ResetContent();
        if (!oAlive.IsAlive())
            return false;
        const bool bLoaded = LoadResource(a_pResource, a_pResource->m_uLoadFlags);
        if (!oAlive.IsAlive())
            return false;
        if (bLoaded)
            a_pResource->m_uLoaded = 1;
        else
            a_pResource->Invalidate();
    }
    if (bHadApiObject)
    {
        const bool bCreated = a_pResource->CreateApiObject();
        if (!oAlive.IsAlive())
            return false;
        if (bCreated)
            a_pResource->m_uApiObjectCreated = 1;
    }
    return a_pResource->Notify(3);
}

bool oILibrary::ReloadFromArchive(oIResource* a_pResource)
{
    const oSArchiveEntry* pEntry = a_pResource->m_pEntry;
    if (!pEntry)
        return true;
    if (pEntry->m_pArchive)
        pEntry->m_pArchive->FindEntry(pEntry->m_sName);
    return Reload(a_pResource);
}

bool oILibrary::RemoveNamedIfUnused(oIResource* a_pResource)
{
    if (a_pResource->GetRefCount() != 0 || m_lLoaded.IsEmpty() || a_pResource->GetList() != &m_lLoaded)
        return false;
    FreeOne(a_pResource);
    return true;
}

bool oILibrary::RemoveDynamicIfUnused(oIResource* a_pResource)
{
    const oCResourceList* pList = a_pResource->GetList();
    if (a_pResource->GetRefCount() != 0 || (pList != &m_lDynamic && pList != &m_lReleaseQueue))
        return false;
    FreeOne(a_pResource);
    return true;
}

bool oILibrary::RemoveIfUnused(oIResource* a_pResource)
{
    return a_pResource->m_pEntry ? RemoveNamedIfUnused(a_pResource) : RemoveDynamicIfUnused(a_pResource);
}

void oILibrary::SuspendGpuObjects()
{
    // A release calls out (the render module) and may free resources or
    // load some: one freed before its turn is passed over, one loaded
    // meanwhile is left as it was made. One whose own release freed it is
    // not touched again. Libraries are static objects: no release ends
    // this one.
    for (const oCResourceList* pList : {&m_lLoaded, &m_lDynamic})
        (void)oWalkLinkedElements(*pList, m_oLife, [](oIResource& a_rResource) {
            if (a_rResource.m_uApiObjectCreated != 1)
                return;
            a_rResource.m_bApiObjectLost = true;
            const oCLifeGuard oAlive(a_rResource.GetListEntry());
            if (a_rResource.ReleaseApiObject() && oAlive.IsAlive())
                a_rResource.m_uApiObjectCreated = 0;
        });
}

void oILibrary::ResumeGpuObjects()
{
    // A restore may reload (a texture without its source), and a reload's
    // listeners may free or load resources: each walk passes over what went
    // and leaves what was made meanwhile for the next resume. Libraries are
    // static objects: no restore ends this one.
    const oCArchive* pDefault = &oSArchiveManager::Get().GetDefaultArchive();
    (void)oWalkLinkedElements(m_lLoaded, m_oLife, [pDefault](oIResource& a_rResource) {
        if (a_rResource.m_bApiObjectLost && !(a_rResource.m_pEntry && a_rResource.m_pEntry->m_pArchive == pDefault))
            (void)a_rResource.RestoreApiObject();
    });
    (void)oWalkLinkedElements(m_lDynamic, m_oLife, [](oIResource& a_rResource) {
        if (a_rResource.m_bApiObjectLost)
            (void)a_rResource.RestoreApiObject();
    });
}

bool oILibrary::CreateOnGpu(oIResource* a_pResource)
{
    const bool bCreated = a_pResource->CreateApiObject();
    if (bCreated)
        a_pResource->m_uApiObjectCreated = 1;
    return bCreated;
}

bool oILibrary::CreateOnGpuOrFallBack(oIResource* a_pResource)
{
    bool bCreated = a_pResource->CreateApiObject();
    if (!bCreated)
    {
        a_pResource->ResetContent();
        a_pResource->Invalidate();
        bCreated = a_pResource->CreateApiObject();
    }
    if (bCreated)
        a_pResource->m_uApiObjectCreated = 1;
    return bCreated;
}

bool oILibrary::DropFromGpu(oIResource* a_pResource)
{
    a_pResource->m_bApiObjectLost = false;
    const bool bReleased = a_pResource->ReleaseApiObject();
    if (bReleased)
        a_pResource->m_uApiObjectCreated = 0;
    return bReleased;
}

bool oILibrary::RestoreOnGpu(oIResource* a_pResource)
{
    const bool bCreated = a_pResource->CreateApiObject();
    if (bCreated)
    {
        a_pResource->m_uApiObjectCreated = 1;
        a_pResource->m_bApiObjectLost = false;
    }
    return bCreated;
}

oIResource* oILibrary::FindLoadedByName(oSStringRef a_Category, oSStringRef a_Path, bool a_bIgnoreCase) const
{
    for (oIResource* pResource : m_lLoaded)
    {
        const oSArchiveEntry* pEntry = pResource->m_pEntry;
        if (!pEntry || !pEntry->m_pArchive)
            continue;
        const oSStringRef sArchive(pEntry->m_pArchive->m_sName), sName(pEntry->m_sName);
        if (a_bIgnoreCase ? sArchive.EqualsNoCase(a_Category) && sName.EqualsNoCase(a_Path)
                          : sArchive.Equals(a_Category) && sName.Equals(a_Path))
            return pResource;
    }
    return nullptr;
}

std::uint64_t oILibrary::GetMemoryTotal(const oCResourceList& a_rList)
{
    std::uint64_t uMain = 0, uVideo = 0;
    for (oIResource* pResource : a_rList)
        pResource->AddMemoryUsage(uMain, uVideo);
    return uMain;
}

void oILibrary::AppendReport(oCString& a_rsOut) const
{
    oIMetaClass* pClass = GetResourceMetaClass();
    const oCString sType = pClass ? oCString(pClass->GetLabel().IsEmpty() ? oSStringRef(pClass->GetNameText())
                                                                          : oSStringRef(pClass->GetLabel()))
                                  : oCString();
    for (const oCResourceList* pList : {&m_lLoaded, &m_lDynamic})
        for (oIResource* pResource : *pList)
        {
            const oCResourceRef oRef = pResource->GetResourceRef();
            std::uint64_t uMain = 0, uVideo = 0;
            pResource->AddMemoryUsage(uMain, uVideo);
            oCString sInfo;
            pResource->GetInfo(sInfo);
            a_rsOut.Append(oSStringRef(pList == &m_lLoaded ? "FILE;" : "DYNA;"));
            a_rsOut.Append(sType);
            a_rsOut.AppendChar(';');
            // A dynamic resource has no file: its path column stays empty.
            if (pList == &m_lLoaded)
            {
                a_rsOut.Append(oRef.GetCategory());
                a_rsOut.AppendChar('\\');
                a_rsOut.Append(oRef.GetPath());
            }
            const std::string sNumbers = std::string(";").append(std::to_string(pResource->GetRefCount())) + ";" + std::to_string(uMain)
                + ";" + std::to_string(uVideo) + ";";
            a_rsOut.Append(oSStringRef(sNumbers));
            a_rsOut.Append(sInfo);
            // The debug-name column stays empty.
            a_rsOut.Append(oSStringRef(";;\n"));
        }
}

oCResourceRef oVideoReferenceAsOgv(const oCResourceRef& a_rRef)
{
    std::string sPath(a_rRef.GetPath().GetText(), a_rRef.GetPath().Length());
    for (std::size_t uAt = sPath.find(".webm"); uAt != std::string::npos; uAt = sPath.find(".webm", uAt + 4))
        sPath.replace(uAt, 5, ".ogv");
    return oCResourceRef(a_rRef.GetCategory(), oSStringRef(sPath), a_rRef.GetMetaClass());
}

// --- Resource manager ---------------------------------------------------------------------

oSResourceManager& oSResourceManager::Get()
{
    static oSResourceManager s_oManager;
    return s_oManager;
}

void oSResourceManager::Start()
{
    oArrangeReleaseAtExit();
    m_vLibraries.Clear();
    if (oCTNodeList<oILibrary, 0>* pList = oILibrary::GetGlobalList())
        for (oILibrary* pLibrary : *pList)
            m_vLibraries.Add(pLibrary);
    std::stable_sort(m_vLibraries.begin(), m_vLibraries.end(),
                     [](const oILibrary* a_pA, const oILibrary* a_pB) { return a_pA->m_iSortKey < a_pB->m_iSortKey; });
    for (oILibrary* pLibrary : m_vLibraries)
        if (oIMetaClass* pClass = pLibrary->GetResourceMetaClass(); pClass && pClass != oMetaClassNotCreated())
            oSetMetaUserData<oILibrary*>(pClass, oMetaUserDataKinds::ResourceLibrary, pLibrary);
}

std::uint32_t oSResourceManager::ReleaseQueued(bool a_bRepeat)
{
    std::uint32_t uTotal = 0;
    for (;;)
    {
        std::uint32_t uPass = 0;
        for (oILibrary* pLibrary : m_vLibraries)
            uPass += pLibrary->FreeReleaseQueue();
        uTotal += uPass;
        if (!a_bRepeat || uPass == 0)
            return uTotal;
    }
}

std::uint32_t oSResourceManager::ReleaseAllUnused()
{
    std::uint32_t uTotal = 0;
    for (;;)
    {
        std::uint32_t uPass = 0;
        for (oILibrary* pLibrary : m_vLibraries)
        {
            uPass += pLibrary->FreeUnreferenced();
            uPass += pLibrary->FreeReleaseQueue();
        }
        uTotal += uPass;
        if (uPass == 0)
            return uTotal;
    }
}

void oSResourceManager::ReleaseEverything()
{
    ReleaseAllUnused();
    for (oILibrary* pLibrary : m_vLibraries)
        pLibrary->ReleaseAll();
    ReleaseAllUnused();
    m_vLibraries.Clear();
}

void oSResourceManager::ReleaseAtEnd()
{
    oShutdownGlobalResourceRefs();
    m_vLibraries.Clear();
    if (oCTNodeList<oILibrary, 0>* pList = oILibrary::GetGlobalList())
        for (oILibrary* pLibrary : *pList)
            m_vLibraries.Add(pLibrary);
    ReleaseEverything();
}

oILibrary* oFindResourceLibrary(oIMetaClass* a_pMetaClass)
{
    if (!a_pMetaClass || a_pMetaClass == oMetaClassNotCreated())
        return nullptr;
    oILibrary** ppLibrary = oFindMetaUserData<oILibrary*>(a_pMetaClass, oMetaUserDataKinds::ResourceLibrary);
    return ppLibrary ? *ppLibrary : nullptr;
}

void oSResourceManager::WriteReport(oCString& a_rsOut) const
{
    a_rsOut.Append(oSStringRef("F/D;Type;Path;Refs;Ram;VRam;Info;DbgName;\n"));
    for (const oILibrary* pLibrary : m_vLibraries)
        pLibrary->AppendReport(a_rsOut);
}

void oSResourceManager::ReloadAll()
{
    for (oILibrary* pLibrary : m_vLibraries)
        pLibrary->ReloadAll();
}

bool oSResourceManager::ReloadReference(const oCResourceRef& a_rRef)
{
    for (oILibrary* pLibrary : m_vLibraries)
        if (oIResource* pResource = pLibrary->FindLoadedByName(a_rRef.GetCategory(), a_rRef.GetPath(), true))
        {
            // Found and reloaded, whether or not the reload ended it.
            (void)pLibrary->Reload(pResource);
            return true;
        }
    return false;
}

oILibrary* oSResourceManager::FindLibraryById(std::uint32_t a_uClassId) const
{
    for (oILibrary* pLibrary : m_vLibraries)
        if (oIMetaClass* pClass = pLibrary->GetResourceMetaClass(); pClass && pClass->GetId() == a_uClassId)
            return pLibrary;
    return nullptr;
}

bool oSResourceManager::FindLoaded(const oCResourceRef& a_rRef, oIResource*& a_rpOut)
{
    const oILibrary* pLibrary = oFindResourceLibrary(a_rRef.GetMetaClass());
    oIResource* pFound = pLibrary ? pLibrary->FindLoadedByName(a_rRef.GetCategory(), a_rRef.GetPath(), false) : nullptr;
    if (!pFound)
        return false;
    a_rpOut = pFound;
    return true;
}
