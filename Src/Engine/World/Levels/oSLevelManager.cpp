#include "Engine/World/Levels/oSLevelManager.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oFileSystem.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/oILibrary.h"

#include <limits>
#include <vector>
#include <string>

// Registers a batch in the manager's open batches for its lifetime. When a
// call out destroyed the manager meanwhile, the records the batch dropped
// (out of the loaded list, so not destroyed with the manager) go here.
class oSLevelManager::oCBatchScope
{
public:
    explicit oCBatchScope(oSLevelManager& a_rManager) : m_oBatch(a_rManager.m_oLife), m_rManager(a_rManager)
    {
        m_rManager.m_vpOpenBatches.Add(&m_oBatch);
    }
    ~oCBatchScope()
    {
        if (m_oBatch.ManagerAlive())
            m_rManager.m_vpOpenBatches.Remove(&m_oBatch);
        else
            for (oSLoadedLevel* pRecord : m_oBatch.m_vpDropped)
                delete pRecord;
    }
    oCBatchScope(const oCBatchScope&) = delete;
    oCBatchScope& operator=(const oCBatchScope&) = delete;

    oSLoadBatch m_oBatch;

private:
    oSLevelManager& m_rManager;
};

namespace
{
// Progress of one whole load: the counter back to 0 and the total unknown.
struct oCLevelLoadProgress
{
    oCLevelLoadProgress() { oProgressBegin(std::numeric_limits<float>::lowest()); }
    ~oCLevelLoadProgress() { oProgressEnd(); }
    oCLevelLoadProgress(const oCLevelLoadProgress&) = delete;
    oCLevelLoadProgress& operator=(const oCLevelLoadProgress&) = delete;
};
} // namespace

bool oSLevelManager::oSLoadBatch::BeginWalk(const oSLoadedLevel* a_pRecord, std::uint8_t a_uKind,
                                            std::uint8_t a_uOpposite)
{
    std::uint8_t& ruWalked = m_mWalked[a_pRecord];
    if (ruWalked & a_uKind)
        return false;
    ruWalked = static_cast<std::uint8_t>((ruWalked | a_uKind) & ~a_uOpposite);
    return true;
}

oSLevelManager::~oSLevelManager()
{
    DestroyAll();
}

void oSLevelManager::DestroyAll()
{
    m_vLoadOrder.Clear();
    while (!m_vpLoaded.IsEmpty())
    {
        oSLoadedLevel* pRecord = m_vpLoaded[0];
        m_vpLoaded.RemoveAt(0);
        // The manager is the scene's: a stop that ends the scene ends it.
        if (m_pScene && pRecord->m_oLevel.GetScene() == m_pScene)
        {
            const oCLifeGuard oScene(m_pScene->GetLife());
            const oCLifeGuard oLevel(pRecord->m_oLevel.GetLife());
            if (!m_pScene->UnregisterLevel(&pRecord->m_oLevel))
            {
                if (!oScene.IsAlive())
                    return;
                if (!oLevel.IsAlive())
                    continue;
            }
        }
        DestroyRecord(pRecord);
    }
}

void oSLevelManager::DestroyRecord(oSLoadedLevel* a_pRecord)
{
    // A record made later may take the address: it starts unwalked.
    for (oSLoadBatch* pOpen : m_vpOpenBatches)
        pOpen->m_mWalked.erase(a_pRecord);
    delete a_pRecord;
}

oSLevelManager::oSLoadBatch::oSVisit::oSVisit(oSLoadBatch& a_rBatch, oSLoadedLevel* a_pRecord)
    : m_rBatch(a_rBatch), m_pRecord(a_pRecord), m_oHeld(a_pRecord->m_oHeld)
{
    m_rBatch.m_vpVisited.Add(this);
}

void oSLevelManager::oSLoadBatch::oSVisit::Leave()
{
    if (!m_bIn)
        return;
    m_bIn = false;
    m_rBatch.m_vpVisited.Remove(this);
}

bool oSLevelManager::IsVisited(const oSLoadBatch& a_rBatch, const oSLoadedLevel* a_pRecord)
{
    // A visit whose record was dropped or destroyed is not it, even at the
    // same address.
    for (const oSLoadBatch::oSVisit* pVisit : a_rBatch.m_vpVisited)
        if (pVisit->m_oHeld.IsAlive() && pVisit->m_pRecord == a_pRecord)
            return true;
    return false;
}

bool oSLevelManager::IsKeyVisited(const oSLoadBatch& a_rBatch, const oCResourceRef& a_rKey)
{
    for (const oSLoadBatch::oSVisit* pVisit : a_rBatch.m_vpVisited)
        if (pVisit->m_oHeld.IsAlive() && pVisit->m_pRecord->m_oKey == a_rKey)
            return true;
    return false;
}

oSLoadedLevel* oSLevelManager::FindLevel(const oCResourceRef& a_rKey) const
{
    for (oSLoadedLevel* pRecord : m_vpLoaded)
        if (!pRecord->m_bDropped && pRecord->m_oKey == a_rKey)
            return pRecord;
    return nullptr;
}

oSLoadedLevel* oSLevelManager::FindRecordOfLevel(const oCGameLevel* a_pLevel) const
{
    for (oSLoadedLevel* pRecord : m_vpLoaded)
        if (&pRecord->m_oLevel == a_pLevel)
            return pRecord;
    return nullptr;
}

oCGameLevel* oSLevelManager::FindLevelByShortId(const oCString& a_rsShortId) const
{
    for (oSLoadedLevel* pRecord : m_vpLoaded)
        if (pRecord->m_oIdentifier.UiGetShortId().Equals(a_rsShortId))
            return &pRecord->m_oLevel;
    return nullptr;
}

bool oSLevelManager::GetLevelShortName(const oCGameLevel* a_pLevel, oCString& a_rsOut) const
{
    const oSLoadedLevel* pRecord = FindRecordOfLevel(a_pLevel);
    if (!pRecord)
        return false;
    const oCString& rsPath = pRecord->m_oKey.GetPath();
    const std::uint32_t uDot = rsPath.IndexOfChar('.');
    a_rsOut = oCString(oSStringRef(rsPath.GetText(), uDot, false, true));
    return true;
}

bool oSLevelManager::GetLevelShortId(const oCGameLevel* a_pLevel, oCString& a_rsOut) const
{
    const oSLoadedLevel* pRecord = FindRecordOfLevel(a_pLevel);
    if (!pRecord)
        return false;
    a_rsOut = pRecord->m_oIdentifier.UiGetShortId();
    return !a_rsOut.IsEmpty();
}

oSLoadedLevel* oSLevelManager::ReadNewRecord(const oCResourceRef& a_rKey)
{
    oSLoadedLevel* pRecord = new oSLoadedLevel;
    pRecord->m_oKey = a_rKey;
    pRecord->m_oStreamRef = a_rKey;
    (void)m_pLoadingContext; // the library takes no loading context here
    pRecord->m_oStreamRef.Resolve();
    oCGameStream* pStream = pRecord->m_oStreamRef.GetResource();
    const bool bRead = pStream && pStream->IsContentLoaded()
        && pRecord->m_oLevel.ReadLevelFromStream(*pStream, &pRecord->m_oIdentifier, &pRecord->m_oLinks);
    pRecord->m_oStreamRef.ReleaseResource();
    if (!bRead)
    {
        // A level the run asked for and could not have: said with its file,
        // and the run ends with the fault code once it went on without it.
        oCString sPath;
        a_rKey.GetFullPath(sPath);
        const std::string sWhy =
            sPath.IsEmpty() ? std::string("cannot be found") : oUnusableFileState(oSStringRef(sPath)).GetText();
        const std::string sLine = std::string("Level ") + (sPath.IsEmpty() ? "(no path)" : sPath.GetText()) + " " +
                                  sWhy + "; it is not loaded";
        oReportRunFault(sLine.c_str());
        DestroyRecord(pRecord);
        return nullptr;
    }
    return pRecord;
}

bool oSLevelManager::CreateLevelEntry(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut, bool a_bWithLinks,
                                      bool a_bActivated, oSLoadBatch& a_rBatch)
{
    a_rpOut = nullptr;
    oSLoadedLevel* pRecord = FindLevel(a_rKey);
    const bool bFound = pRecord != nullptr;
    if (bFound && IsVisited(a_rBatch, pRecord))
    {
        a_rpOut = pRecord;
        return true;
    }
    if (!bFound)
    {
        // A record being linked is not in the loaded list yet: meeting its
        // key again means the links go round in a cycle, which would never
        // end. The link fails.
        if (IsKeyVisited(a_rBatch, a_rKey))
            return false;
        pRecord = ReadNewRecord(a_rKey);
        if (!pRecord)
            return false;
    }
    // A found record that a drop's callback unloads meanwhile is not
    // touched again: the entry fails.
    oSLoadBatch::oSVisit oVisit(a_rBatch, pRecord);
    const oCLifeGuard& oHeld = oVisit.m_oHeld;
    const auto fnDropped = [&] {
        oVisit.Leave();
        return false;
    };
    // A record read here is in no list of the manager yet: when a call out
    // destroys the manager it goes here.
    const auto fnGone = [&] {
        if (!bFound)
            delete pRecord;
        return false;
    };
    bool bOk = true;
    bool bDependenciesTaken = false;
    if (a_bWithLinks)
    {
        bDependenciesTaken = true;
        const bool bDependencies = LoadDependencies(pRecord, a_rBatch);
        if (!a_rBatch.ManagerAlive())
            return fnGone();
        if (!oHeld.IsAlive())
            return fnDropped();
        if (!bDependencies && !m_bTolerant)
            bOk = false;
    }
    if (bOk && !TakeSubLevels(pRecord, a_bActivated, a_rBatch, bOk))
        return fnGone();
    if (!oHeld.IsAlive())
        return fnDropped();
    if (!bOk && bDependenciesTaken && !ReleaseDependencies(pRecord, a_rBatch))
        return fnGone();
    oVisit.Leave();
    if (!bOk)
    {
        if (!bFound)
            DestroyRecord(pRecord);
        return false;
    }
    if (!bFound)
    {
        a_rBatch.m_vpNew.Add(pRecord);
        LinkNewest(pRecord);
    }
    a_rpOut = pRecord;
    return true;
}

bool oSLevelManager::LoadDependencies(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch)
{
    if (!a_rBatch.BeginWalk(a_pRecord, oSLoadBatch::DependenciesTaken, oSLoadBatch::DependenciesReleased))
        return true;
    // A drop's callback may unload the record: its links go with it, and
    // the walk ends.
    const oCLifeGuard oHeld(a_pRecord->m_oHeld);
    bool bAllOk = true;
    for (const oCResourceUniqueId& rLink : a_pRecord->m_oLinks.m_vDependencies)
    {
        oSLoadedLevel* pLinked = FindLevel(rLink.m_oRef);
        if (pLinked && IsVisited(a_rBatch, pLinked))
        {
            ++pLinked->m_iDependencyCount;
            continue;
        }
        const bool bCreated = pLinked == nullptr;
        if (bCreated)
        {
            pLinked = IsKeyVisited(a_rBatch, rLink.m_oRef) ? nullptr : ReadNewRecord(rLink.m_oRef);
            if (!pLinked)
            {
                bAllOk = false;
                continue;
            }
        }
        oSLoadBatch::oSVisit oVisit(a_rBatch, pLinked);
        bool bSubLevels = true;
        if (!TakeSubLevels(pLinked, false, a_rBatch, bSubLevels))
        {
            // The manager went: a record read here goes too.
            if (bCreated)
                delete pLinked;
            return false;
        }
        if (!oHeld.IsAlive())
        {
            // Nothing holds a record read here now. The sub-levels taken
            // for it are given back, also those of a found one (it keeps
            // what held it before).
            oVisit.Leave();
            if (bSubLevels && !ReleaseSubLevels(pLinked, false, a_rBatch))
            {
                if (bCreated)
                    delete pLinked;
                return false;
            }
            if (bCreated)
                DestroyRecord(pLinked);
            return false;
        }
        if (!bSubLevels)
        {
            oVisit.Leave();
            if (bCreated)
                DestroyRecord(pLinked);
            bAllOk = false;
            continue;
        }
        oVisit.Leave();
        if (bCreated)
        {
            a_rBatch.m_vpNew.Add(pLinked);
            LinkNewest(pLinked);
        }
        ++pLinked->m_iDependencyCount;
    }
    return bAllOk;
}

bool oSLevelManager::TakeSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch, bool& a_rbOk)
{
    const oCLifeGuard oHeld(a_pRecord->m_oHeld);
    const bool bSubLevels = LoadSubLevels(a_pRecord, a_bActivated, a_rBatch);
    if (!a_rBatch.ManagerAlive())
        return false;
    if (!oHeld.IsAlive())
    {
        // Unloaded by a drop's callback: nothing of it is released here.
        a_rbOk = false;
        return true;
    }
    if (bSubLevels || m_bTolerant)
        return true;
    a_rbOk = false;
    return ReleaseSubLevels(a_pRecord, a_bActivated, a_rBatch);
}

bool oSLevelManager::LoadSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch)
{
    if (!a_rBatch.BeginWalk(a_pRecord, oSLoadBatch::SubLevelsTaken, oSLoadBatch::SubLevelsReleased))
        return true;
    // As for dependencies: a record unloaded meanwhile ends the walk.
    const oCLifeGuard oHeld(a_pRecord->m_oHeld);
    bool bAllOk = true;
    for (const oCResourceUniqueId& rLink : a_pRecord->m_oLinks.m_vSubLevels)
    {
        oSLoadedLevel* pLinked = nullptr;
        const bool bCreated = CreateLevelEntry(rLink.m_oRef, pLinked, true, a_bActivated, a_rBatch);
        if (!oHeld.IsAlive())
        {
            // The owner went meanwhile: the sub-level taken for it is given
            // back as its release would (one nothing else holds is dropped,
            // the links taken for it released), so that it does not stay
            // linked without a count. One an outer entry of this batch is
            // linking is that entry's.
            if (bCreated && !IsVisited(a_rBatch, pLinked))
            {
                if (pLinked->IsUnheld() && !Drop(pLinked, a_rBatch))
                    return false;
                // The walk answers false either way.
                (void)ReleaseLinks(pLinked, a_bActivated, a_rBatch);
            }
            return false;
        }
        if (!bCreated)
        {
            if (!a_rBatch.ManagerAlive())
                return false;
            bAllOk = false;
            continue;
        }
        ++pLinked->m_iSubLevelCount;
        if (a_bActivated)
            ++pLinked->m_iActivatedSubLevelCount;
    }
    return bAllOk;
}

oSLevelManager::oSLoadBatch::oSRelease::oSRelease(oSLoadBatch& a_rBatch, const oSLoadedLevel* a_pRecord,
                                                  const oCLifeGuard& a_rRecord)
    : m_rBatch(a_rBatch), m_pRecord(a_pRecord), m_rRecord(a_rRecord)
{
    m_rBatch.m_vpReleasing.Add(this);
}

bool oSLevelManager::oSLoadBatch::IsReleasing(const oSLoadedLevel* a_pRecord) const
{
    for (const oSRelease* pRelease : m_vpReleasing)
        if (pRelease->m_rRecord.IsAlive() && pRelease->m_pRecord == a_pRecord)
            return true;
    return false;
}

namespace
{
// The records a record's link keys name now, each guarded on its life
// before any call out (a key naming none leaves its entry unguarded).
void ResolveLinked(const oSLevelManager& a_rManager, const oCTVector<oCResourceUniqueId>& a_rvLinks,
                   oCTVector<oSLoadedLevel*>& a_rvpOut)
{
    for (const oCResourceUniqueId& rLink : a_rvLinks)
        a_rvpOut.Add(a_rManager.FindLevel(rLink.m_oRef));
}
void GuardLinked(const oCTVector<oSLoadedLevel*>& a_rvpLinked, oCLifeGuardArray& a_rAlive)
{
    for (std::uint32_t u = 0; u < a_rvpLinked.Count(); ++u)
        if (a_rvpLinked[u] != nullptr)
            a_rAlive.Guard(u, a_rvpLinked[u]->m_oLife);
}
} // namespace

bool oSLevelManager::ReleaseDependencies(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch)
{
    if (a_rBatch.IsReleasing(a_pRecord)
        || !a_rBatch.BeginWalk(a_pRecord, oSLoadBatch::DependenciesReleased, oSLoadBatch::DependenciesTaken))
        return true;
    // A drop's callback may unload a record still held, and its release
    // destroy it: its links are read before the first call out, and the
    // walk gives back the rest of them all the same.
    const oCLifeGuard oRecord(a_pRecord->m_oLife);
    const oSLoadBatch::oSRelease oRelease(a_rBatch, a_pRecord, oRecord);
    oCTVector<oSLoadedLevel*> vpLinked;
    ResolveLinked(*this, a_pRecord->m_oLinks.m_vDependencies, vpLinked);
    oCLifeGuardArray oLinkedAlive(vpLinked.Count());
    GuardLinked(vpLinked, oLinkedAlive);
    for (std::uint32_t u = 0; u < vpLinked.Count(); ++u)
    {
        // A record freed meanwhile (or one read again in its storage) is
        // not the one the key named: it is passed over.
        if (!oLinkedAlive.IsAlive(u))
            continue;
        oSLoadedLevel* pLinked = vpLinked[u];
        if (pLinked->m_iDependencyCount <= 0)
            continue;
        // One dropped here is this batch's until it ends; one not dropped
        // met no call out.
        if (--pLinked->m_iDependencyCount == 0 && pLinked->IsUnheld() && !Drop(pLinked, a_rBatch))
            return false;
        if (!ReleaseSubLevels(pLinked, false, a_rBatch))
            return false;
    }
    return true;
}

bool oSLevelManager::ReleaseSubLevels(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch)
{
    if (a_rBatch.IsReleasing(a_pRecord)
        || !a_rBatch.BeginWalk(a_pRecord, oSLoadBatch::SubLevelsReleased, oSLoadBatch::SubLevelsTaken))
        return true;
    // As for dependencies.
    const oCLifeGuard oRecord(a_pRecord->m_oLife);
    const oSLoadBatch::oSRelease oRelease(a_rBatch, a_pRecord, oRecord);
    oCTVector<oSLoadedLevel*> vpLinked;
    ResolveLinked(*this, a_pRecord->m_oLinks.m_vSubLevels, vpLinked);
    oCLifeGuardArray oLinkedAlive(vpLinked.Count());
    GuardLinked(vpLinked, oLinkedAlive);
    return ReleaseSubLevelRecords(vpLinked, oLinkedAlive, a_bActivated, a_rBatch);
}

bool oSLevelManager::ReleaseSubLevelRecords(const oCTVector<oSLoadedLevel*>& a_rvpLinked,
                                            const oCLifeGuardArray& a_rAlive, bool a_bActivated,
                                            oSLoadBatch& a_rBatch)
{
    // Guarded by the caller before its first call out.
    const oCLifeGuardArray& rLinkedAlive = a_rAlive;
    for (std::uint32_t u = 0; u < a_rvpLinked.Count(); ++u)
    {
        if (!rLinkedAlive.IsAlive(u))
            continue;
        oSLoadedLevel* pLinked = a_rvpLinked[u];
        if (pLinked->m_iSubLevelCount <= 0)
            continue;
        --pLinked->m_iSubLevelCount;
        if (a_bActivated && pLinked->m_iActivatedSubLevelCount > 0)
            --pLinked->m_iActivatedSubLevelCount;
        if (pLinked->IsUnheld() && !Drop(pLinked, a_rBatch))
            return false;
        // A sub-level still held may be unloaded and destroyed by the
        // callbacks of its own dependencies' release.
        if (!ReleaseLinks(pLinked, a_bActivated, a_rBatch))
            return false;
    }
    return true;
}

bool oSLevelManager::ReleaseLinks(oSLoadedLevel* a_pRecord, bool a_bActivated, oSLoadBatch& a_rBatch)
{
    const oCLifeGuard oRecord(a_pRecord->m_oLife);
    oCTVector<oSLoadedLevel*> vpSubLevels;
    ResolveLinked(*this, a_pRecord->m_oLinks.m_vSubLevels, vpSubLevels);
    oCLifeGuardArray oSubLevelsAlive(vpSubLevels.Count());
    GuardLinked(vpSubLevels, oSubLevelsAlive);
    if (!ReleaseDependencies(a_pRecord, a_rBatch))
        return false;
    // A record still there is walked as before (its keys read again); the
    // sub-levels of one destroyed meanwhile are those it named before.
    return oRecord.IsAlive() ? ReleaseSubLevels(a_pRecord, a_bActivated, a_rBatch)
                             : ReleaseSubLevelRecords(vpSubLevels, oSubLevelsAlive, a_bActivated, a_rBatch);
}

bool oSLevelManager::Drop(oSLoadedLevel* a_pRecord, oSLoadBatch& a_rBatch)
{
    // Its explicit loads held by a walk (SetLevelSet) and its visits end
    // here, and no key finds it from now on: a callback's load reads a
    // record of its own, and none takes this one up again while it goes.
    a_pRecord->m_bDropped = true;
    a_pRecord->m_oHeld.Invalidate();
    ++m_iDropDepth;
    // A callback may take out others (not called then) or add some (called
    // from the next drop on).
    // False: a callback destroyed the manager (its scene ended): nothing of
    // it is touched.
    if (!m_vDroppedCallbacks.ForEach([a_pRecord](const oSCallback& a_rCallback) {
            a_rCallback.m_pfnCallback(a_rCallback.m_pUser, a_pRecord);
        }))
        return false;
    Unlink(a_pRecord);
    // A record dropped in the batch that created it was never registered.
    for (oSLoadBatch* pOpen : m_vpOpenBatches)
        pOpen->m_vpNew.Remove(a_pRecord);
    a_rBatch.m_vpDropped.Add(a_pRecord);
    // False: a stop ended the scene, and this manager with it.
    if (m_pScene && a_pRecord->m_oLevel.GetScene() == m_pScene && !m_pScene->UnregisterLevel(&a_pRecord->m_oLevel))
        return false;
    --m_iDropDepth;
    return true;
}

void oSLevelManager::AddLoad(oSLoadedLevel* a_pRecord)
{
    if (a_pRecord->m_iLoadCount++ == 0)
        a_pRecord->m_oLevel.SetLoaded(true);
}

void oSLevelManager::FlushAndPostRegister()
{
    oSResourceManager::Get().ReleaseQueued(true);
    if (m_pScene)
        m_pScene->RunPostRegisterPass();
    oSResourceManager::Get().ReleaseQueued(true);
}

bool oSLevelManager::FinishLoad(oSLoadBatch& a_rBatch)
{
    if (a_rBatch.m_vpNew.IsEmpty() && a_rBatch.m_vpDropped.IsEmpty())
        return true;
    ++m_iLoadDepth;
    for (std::uint32_t i = 0; i < a_rBatch.m_vpNew.Count(); ++i)
    {
        oSLoadedLevel* pRecord = a_rBatch.m_vpNew[i];
        for (oSLoadBatch* pOther : m_vpOpenBatches)
            if (pOther != &a_rBatch)
                pOther->m_vpNew.Remove(pRecord);
        if (m_pScene)
        {
            pRecord->m_oLevel.SetOwner(m_pScene->GetGame());
            m_pScene->RegisterLevel(&pRecord->m_oLevel, false);
        }
        // As for drops: one taken out is not called, one added waits for
        // the next level.
        if (!m_vLoadedCallbacks.ForEach([pRecord](const oSCallback& a_rCallback) {
                a_rCallback.m_pfnCallback(a_rCallback.m_pUser, pRecord);
            }))
            return false; // as for drops
    }
    a_rBatch.m_vpNew.Clear();
    oCTVector<oSLoadedLevel*> vpDropped(std::move(a_rBatch.m_vpDropped));
    a_rBatch.m_vpDropped.Clear();
    for (oSLoadedLevel* pRecord : vpDropped)
        DestroyRecord(pRecord);
    if (--m_iLoadDepth == 0 && m_iDropDepth == 0)
        FlushAndPostRegister();
    return a_rBatch.ManagerAlive();
}

void oSLevelManager::AbortBatch(oSLoadBatch& a_rBatch)
{
    // New records are linked but were never registered: they leave the list
    // and go. Dropped ones were unregistered already.
    for (oSLoadedLevel* pRecord : a_rBatch.m_vpNew)
    {
        Unlink(pRecord);
        DestroyRecord(pRecord);
    }
    a_rBatch.m_vpNew.Clear();
    for (oSLoadedLevel* pRecord : a_rBatch.m_vpDropped)
        DestroyRecord(pRecord);
    a_rBatch.m_vpDropped.Clear();
}

bool oSLevelManager::LoadLevel(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut, bool a_bActivate)
{
    oCLevelLoadProgress oProgress;
    if (!LoadUiLevel(a_rKey, a_rpOut))
        return false; // also when the manager went
    if (a_bActivate && m_pScene)
        m_pScene->RunPostRegisterPass();
    return true;
}

bool oSLevelManager::LoadUiLevel(const oCResourceRef& a_rKey, oSLoadedLevel*& a_rpOut)
{
    oCBatchScope oScope(*this);
    oSLoadedLevel* pRecord = nullptr;
    a_rpOut = nullptr;
    if (!CreateLevelEntry(a_rKey, pRecord, true, true, oScope.m_oBatch))
    {
        if (oScope.m_oBatch.ManagerAlive())
            AbortBatch(oScope.m_oBatch);
        return false;
    }
    m_vLoadOrder.Add(a_rKey);
    // The loaded-state listeners, the registration and the callbacks may
    // destroy the manager: false then, and nothing of it is touched.
    AddLoad(pRecord);
    if (!oScope.m_oBatch.ManagerAlive() || !FinishLoad(oScope.m_oBatch))
        return false;
    a_rpOut = pRecord;
    return true;
}

bool oSLevelManager::UnloadLevel(const oCResourceRef& a_rKey)
{
    oSLoadedLevel* pRecord = FindLevel(a_rKey);
    if (!pRecord)
        return true;
    std::uint32_t uIndex = 0;
    const bool bInOrder = m_vLoadOrder.Find(a_rKey, &uIndex);
    // A level held only through the links of others has no load to give.
    if (!bInOrder || pRecord->m_iLoadCount <= 0)
        return true;
    m_vLoadOrder.RemoveAt(uIndex);
    return ReleaseLevel(pRecord); // false: the manager went
}

bool oSLevelManager::UnloadRecord(oSLoadedLevel* a_pRecord)
{
    if (!a_pRecord)
        return true;
    std::uint32_t uIndex = 0;
    if (m_vLoadOrder.Find(a_pRecord->m_oKey, &uIndex))
        m_vLoadOrder.RemoveAt(uIndex);
    return ReleaseLevel(a_pRecord); // false: the manager went
}

bool oSLevelManager::UnloadLast()
{
    if (m_vLoadOrder.IsEmpty())
        return true;
    return UnloadLevel(oCResourceRef(m_vLoadOrder[m_vLoadOrder.Count() - 1])); // false: the manager went
}

bool oSLevelManager::UnloadAll()
{
    // The callbacks of each unload may load or unload levels (the loop goes
    // on over what is left) or destroy the manager (it ends at once, false).
    // Whether the first key can be unloaded is decided before the call: a
    // count taken around it would be fooled by a callback that loads another
    // level, and drop a held key unreleased.
    while (!m_vLoadOrder.IsEmpty())
    {
        const oCResourceRef oKey(m_vLoadOrder[0]);
        const oSLoadedLevel* pRecord = FindLevel(oKey);
        // A key that no longer names a held record cannot be unloaded.
        if (!pRecord || pRecord->m_iLoadCount <= 0)
        {
            m_vLoadOrder.RemoveAt(0);
            continue;
        }
        // Takes this first key out before any call out.
        if (!UnloadLevel(oKey))
            return false;
    }
    return true;
}

bool oSLevelManager::ReleaseLevel(oSLoadedLevel* a_pRecord)
{
    if (!a_pRecord || a_pRecord->m_iLoadCount <= 0)
        return true;
    oCBatchScope oScope(*this);
    if (--a_pRecord->m_iLoadCount == 0)
        a_pRecord->m_oLevel.SetLoaded(false);
    // Each step may destroy the manager (a listener, a callback, a stop
    // ending the scene): the release ends there, false.
    if (!oScope.m_oBatch.ManagerAlive())
        return false;
    if (a_pRecord->IsUnheld() && !Drop(a_pRecord, oScope.m_oBatch))
        return false;
    // A record still held may be destroyed by the callbacks of its
    // dependencies' release (a nested unload of it): the sub-levels it named
    // are given back all the same.
    if (!ReleaseLinks(a_pRecord, true, oScope.m_oBatch))
        return false;
    return FinishLoad(oScope.m_oBatch);
}

bool oSLevelManager::SetLevelSet(const oCTVector<oCResourceRef>& a_rvKeys)
{
    // The keys are values: the set as the caller named it (the code called
    // may change the caller's vector) and the load order's at the start. The
    // explicit loads held at the start are their records, each guarded by its
    // hold before any call out.
    const oCTVector<oCResourceRef> vSet(a_rvKeys);
    const oCTVector<oCResourceRef> vOld(m_vLoadOrder);
    std::vector<oSLoadedLevel*> vpOld;
    vpOld.reserve(vOld.Count());
    for (const oCResourceRef& rKey : vOld)
        vpOld.push_back(FindLevel(rKey));
    oCLifeGuardArray oHeld(vOld.Count());
    for (std::uint32_t i = 0; i < vOld.Count(); ++i)
        if (vpOld[i])
            oHeld.Guard(i, vpOld[i]->m_oHeld);
    const oCLifeGuard oAlive(m_oLife);
    ++m_iLoadDepth;
    for (const oCResourceRef& rKey : vSet)
    {
        if (vOld.Find(rKey))
            continue;
        oSLoadedLevel* pRecord = nullptr;
        const bool bLoaded = LoadLevel(rKey, pRecord, false);
        if (!oAlive.IsAlive())
            return false;
        if (!bLoaded)
        {
            --m_iLoadDepth;
            return false;
        }
    }
    for (std::uint32_t i = 0; i < vOld.Count(); ++i)
    {
        if (!oHeld.IsAlive(i) || vSet.Find(vOld[i]))
            continue;
        oSLoadedLevel* pRecord = vpOld[i];
        std::uint32_t uIndex = 0;
        // As UnloadLevel: a load the record no longer has is not given.
        if (pRecord->m_iLoadCount <= 0 || !m_vLoadOrder.Find(pRecord->m_oKey, &uIndex))
            continue;
        m_vLoadOrder.RemoveAt(uIndex);
        if (!ReleaseLevel(pRecord))
            return false;
    }
    FlushAndPostRegister();
    if (!oAlive.IsAlive())
        return false;
    --m_iLoadDepth;
    return true;
}

oSLoadedLevel* oSLevelManager::CreateEmptyLevel()
{
    oSLoadedLevel* pRecord = new oSLoadedLevel;
    LinkNewest(pRecord);
    m_vLoadOrder.Add(pRecord->m_oKey);
    oCBatchScope oScope(*this);
    AddLoad(pRecord);
    if (!oScope.m_oBatch.ManagerAlive())
        return nullptr;
    oScope.m_oBatch.m_vpNew.Add(pRecord);
    if (!FinishLoad(oScope.m_oBatch))
        return nullptr;
    return pRecord;
}

bool oSLevelManager::AddLevelFromStream(const oCResourceRef& a_rKey, oCMemoryBinaryStream& a_rStream,
                                        oSLoadedLevel*& a_rpOut)
{
    a_rpOut = nullptr;
    oSLoadedLevel* pRecord = new oSLoadedLevel;
    pRecord->m_oKey = a_rKey;
    if (!pRecord->m_oLevel.ReadLevelFromMemory(a_rStream, &pRecord->m_oIdentifier, &pRecord->m_oLinks))
    {
        DestroyRecord(pRecord);
        return false;
    }
    oCBatchScope oScope(*this);
    oSLoadBatch& rBatch = oScope.m_oBatch;
    oSLoadBatch::oSVisit oVisit(rBatch, pRecord);
    // The record is in no list of the manager until it is linked: when a
    // call out destroys the manager before, it goes here.
    const auto fnGone = [pRecord] {
        delete pRecord;
        return false;
    };
    const bool bDependencies = LoadDependencies(pRecord, rBatch);
    if (!rBatch.ManagerAlive())
        return fnGone();
    bool bOk = bDependencies || m_bTolerant;
    if (bOk && !TakeSubLevels(pRecord, true, rBatch, bOk))
        return fnGone();
    oVisit.Leave();
    if (!bOk)
    {
        if (!ReleaseDependencies(pRecord, rBatch))
            return fnGone();
        AbortBatch(rBatch);
        DestroyRecord(pRecord);
        return false;
    }
    LinkNewest(pRecord);
    AddLoad(pRecord);
    if (!rBatch.ManagerAlive())
        return false;
    rBatch.m_vpNew.Add(pRecord);
    if (!FinishLoad(rBatch))
        return false;
    m_vLoadOrder.Add(a_rKey);
    a_rpOut = pRecord;
    return true;
}
