/*
 * Reads a level's tables from its file, then streams one numbered sector at a time beside sector
 * 0. A switch can start from a message, from the SAS boxes tested in Update or from a standing
 * request; it unloads what is there and ends in LoadSector, which gives the loading manager
 * SectorLoaded as callback. The callback stores the outcome in atomic fields, and the next Update
 * turns it into the loaded event, the scene attachment and the notices. A notice can clear or
 * destroy the level, so Broadcast reports that and its callers stop at once.
 */
#include "Legacy/Core/Game/CKLevel.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKTrcManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/Game/CKSector.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/DODezedid.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace
{
const CKTClassRegistration<CKLevel> s_oLevelRegistration(12, 5);

CKLoadingManager* LevelLoader()
{
    return KFindInPages<CKLoadingManager>(&CKYellowPages::GetLoadingManager);
}

void LevelTellCurrentSector(int a_iSector)
{
    if (KGetLegacyGameLayer().m_pfnCurrentSector)
        KGetLegacyGameLayer().m_pfnCurrentSector(a_iSector);
}

// Bit 1 (start pending) is taken first, then bit 2 (restart pending).
void LevelTakePendingBit(CKSector* a_pSector)
{
    // A single call takes a single bit. When neither bit is set the else branch runs and changes
    // nothing.
    if (a_pSector->m_uFlags & CKSector::FlagStartPending)
        a_pSector->m_uFlags &= std::uint16_t(~CKSector::FlagStartPending);
    else
        a_pSector->m_uFlags &= std::uint16_t(~CKSector::FlagRestartPending);
}
} // namespace

CKLevel::~CKLevel()
{
    // Only the two pointer tables belong to the level; the sectors and notified objects they name
    // are not deleted here.
    delete[] m_ppSectors;
    delete[] m_ppNotified;
}

void CKLevel::Clear()
{
    // The life of the table ends before the table is freed, so a Broadcast further up the call
    // stack stops instead of reading the next slot.
    m_oNotified.Invalidate();
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetFirstSectorRoot(nullptr);
    delete[] m_ppSectors;
    delete[] m_ppNotified;
    m_ppSectors = nullptr;
    m_ppNotified = nullptr;
    m_iSectorCapacity = m_iSectorCount = m_iNotifiedCount = 0;
    m_iCurrentSector = 0;
    m_iLoadingSector = m_iUnloadingSector = m_iRequestedSector = m_iFailedSector = m_iLoadedEventSector = NoSector;
    m_bActivationPending = false;
    m_bLevelActivationPending = false;
}

CKSector* CKLevel::GetSector(int a_iIndex) const
{
    // An index in range can still give null, because Load stores null for a reference that is not
    // a CKSector. Callers have to test the result.
    return a_iIndex >= 0 && a_iIndex < m_iSectorCount ? m_ppSectors[a_iIndex] : nullptr;
}

bool CKLevel::GetSectorView(int a_iIndex, KLevelSectorView& a_rView) const
{
    const CKSector* pSector = GetSector(a_iIndex);
    if (!pSector)
        return false;
    // The view borrows pointers into the sector, so it must not outlive it. When the sector is
    // missing, the caller's view is left as it was.
    a_rView.m_uNumber = pSector->m_uNumber;
    a_rView.m_bLoaded = (pSector->m_uFlags & CKSector::FlagActive) != 0;
    a_rView.m_pBounds = pSector->m_aBounds;
    a_rView.m_pFirstMeshKluster = pSector->m_pMeshKlusters;
    a_rView.m_uFlags = pSector->m_uFlags;
    a_rView.m_pFirstBeaconKluster = pSector->m_pBeaconKlusters;
    a_rView.m_pSceneRoot = pSector->m_pSceneRoot;
    return true;
}

int CKLevel::GetSectorFile(int a_iIndex) const
{
    if (a_iIndex < 1 || a_iIndex >= m_iSectorCount)
        return -1;
    // Sector 0 has no file of its own, so index 1 takes the first number: with a first file of 10,
    // index 3 gives 10 + 3 - 1 = 12. SectorLoaded does the reverse sum, and the two must change
    // together.
    const int iFile = int(m_uFirstSectorFile) + a_iIndex - 1;
    return iFile < CKLoadingManager::SectorCapacity ? iFile : -1;
}

int CKLevel::GetStartSector(int a_iEntry) const
{
    return a_iEntry >= 0 && a_iEntry < EntryCount ? m_aStartSectors[a_iEntry] : NoSector;
}

const char* CKLevel::GetEntryName(int a_iEntry) const
{
    return a_iEntry >= 0 && a_iEntry < EntryCount ? m_aEntryNames[a_iEntry] : "";
}

int CKLevel::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel && a_pFile)
    {
        Clear();
        std::uint32_t uCount = 0;
        a_pFile->ReadValues(&m_uLevelWord, 4, 1);
        a_pFile->ReadValues(&m_uStoredSectorCount, 4, 1);
        uCount = m_uStoredSectorCount;
        std::int64_t iLeft = a_pFile->BytesLeft();
        // Each reference takes 4 bytes, so 40 bytes left allow at most 10. Dividing the bytes
        // left, rather than multiplying the count, keeps a huge count from overflowing the test.
        if (iLeft < 0 || uCount > iLeft / 4)
            uCount = 0;
        m_iSectorCapacity = int(uCount ? uCount : 1);
        m_ppSectors = new (std::nothrow) CKSector*[std::size_t(m_iSectorCapacity)]();
        // References are read as base pointers into a temporary table, since the cast to CKSector
        // may adjust the pointer and must yield null for an object of another class.
        IKBaseClass** ppRead = new (std::nothrow) IKBaseClass*[std::size_t(m_iSectorCapacity)]();
        if (m_ppSectors && ppRead)
        {
            a_pFile->ReadInts(ppRead, int(uCount));
            // Without a reader the slots hold stored words rather than objects, and casting one
            // would follow a meaningless pointer.
            for (std::uint32_t i = 0; i < uCount; ++i)
                m_ppSectors[i] = a_pFile->GetReader() ? dynamic_cast<CKSector*>(ppRead[i]) : nullptr;
            m_iSectorCount = int(uCount);
        }
        delete[] ppRead;
        std::uint32_t uNotified = 0;
        a_pFile->ReadValues(&uNotified, 4, 1);
        iLeft = a_pFile->BytesLeft();
        if (uNotified > 0 && iLeft >= 0 && uNotified <= iLeft / 4)
        {
            m_ppNotified = new (std::nothrow) IKBaseClass*[uNotified]();
            if (m_ppNotified)
            {
                a_pFile->ReadInts(m_ppNotified, int(uNotified));
                m_iNotifiedCount = int(uNotified);
                // The count stays while the slots become null; Broadcast skips null slots.
                if (!a_pFile->GetReader())
                    std::memset(m_ppNotified, 0, sizeof(IKBaseClass*) * uNotified);
            }
        }
        a_pFile->ReadValues(m_aStartSectors, 4, EntryCount);
        for (int i = 0; i < EntryCount; ++i)
        {
            char aText[TextSize] = {};
            a_pFile->ReadString(aText, TextSize);
            // The whole zeroed buffer is copied, so nothing of a longer, earlier name remains
            // behind a short one.
            std::memcpy(m_aEntryNames[i], aText, TextSize);
        }
        a_pFile->ReadValues(&m_uFirstSectorFile, 1, 1);
        a_pFile->ReadValues(&m_uTrailingWord, 4, 1);
        m_iCurrentSector = 0;
        m_iLoadingSector = 0;
    }
    // This also runs when nothing was read, and publishes the scene root of whatever sector 0 is
    // then held, or null.
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetFirstSectorRoot(GetSector(0) ? GetSector(0)->m_pSceneRoot : nullptr);
    return 1;
}

int CKLevel::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (CKSector* pSector = GetSector(0))
        pSector->m_uFlags |= CKSector::FlagActive;
    return 1;
}

bool CKLevel::Broadcast(int a_iMessage, int a_iParameter)
{
    const oCLifeGuard oAlive(m_oLife);
    // Two lives are watched because Clear drops the table while the level itself lives on, whereas
    // destruction ends both.
    const oCLifeGuard oTable(m_oNotified);
    for (int i = m_iNotifiedCount; i-- > 0;)
        if (IKBaseClass* pObject = m_ppNotified[i])
        {
            // The parameter travels inside the pointer value: it is a sector index, with 0 for the
            // whole level, and must not be dereferenced.
            pObject->OnMessage(a_iMessage, reinterpret_cast<void*>(std::intptr_t(a_iParameter)));
            if (!oAlive.IsAlive() || !oTable.IsAlive())
                return false;
        }
    return true;
}

void CKLevel::Start()
{
    // A start replaces a waiting restart and leaves the other bits alone: flags 5 (active, restart
    // pending) become (5 | 2) & ~4 = 3.
    for (int i = m_iSectorCount; i-- > 0;)
        if (CKSector* pSector = m_ppSectors[i])
            pSector->m_uFlags = std::uint16_t((pSector->m_uFlags | CKSector::FlagStartPending)
                                              & ~CKSector::FlagRestartPending);
    // With no streamed sector current, Update takes this flag and activates nothing; the second
    // flag covers sector 0.
    m_bActivationPending = true;
    m_bLevelActivationPending = true;
    m_uUpdateFlags = 3;
    if (CKSector* pCurrent = m_iCurrentSector > 0 ? GetSector(m_iCurrentSector) : nullptr)
        pCurrent->m_uFlags |= CKSector::FlagActive;
}

void CKLevel::Restart()
{
    // A sector still waiting for its start keeps only that bit, since LevelTakePendingBit would
    // otherwise leave the restart bit behind after the first activation.
    for (int i = m_iSectorCount; i-- > 0;)
        if (CKSector* pSector = m_ppSectors[i])
            if (!(pSector->m_uFlags & CKSector::FlagStartPending))
                pSector->m_uFlags |= CKSector::FlagRestartPending;
    m_bActivationPending = true;
    m_bLevelActivationPending = true;
}

void CKLevel::Stop()
{
    // The level-wide notice, parameter 0, goes out first. If it ends the level, even
    // m_iCurrentSector may not be read.
    if (!Broadcast(MessageDeactivated, 0))
        return;
    if (m_iCurrentSector > 0)
        (void)Broadcast(MessageDeactivated, m_iCurrentSector);
}

int CKLevel::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (((a_iMessage >> 8) & 0xFF) != MessageFamily)
        return 1;
    // For 0x1223 the family is 0x12 = 18, bits 5-7 of 0x23 give 1 and bits 0-4 give 3, so sector 3
    // is requested with a wait. Five bits limit messages to sectors 0 to 31.
    const int iIndex = a_iMessage & 0x1F;
    switch ((a_iMessage >> 5) & 0x7)
    {
    case 0: SwitchToSector(iIndex, false); return 0;
    case 1: RequestSector(iIndex); return 0;
    default: return 1;
    }
}

void CKLevel::SwitchToSector(int a_iIndex, bool a_bSynchronous)
{
    // Indices outside the level are ignored.
    if (a_iIndex < 0 || a_iIndex >= m_iSectorCount || a_iIndex == m_iCurrentSector || a_iIndex == m_iLoadingSector)
        return;
    // The wish is stored before anything is unloaded, so that Update can repeat the switch while
    // it still stands and no load is running.
    m_iRequestedSector = a_iIndex;
    if (!UnloadCurrentSector())
        return;
    CKLoadingManager* pLoader = LevelLoader();
    const int iFile = GetSectorFile(a_iIndex);
    // A switch to sector 0 consists of the unload alone.
    if (a_iIndex != 0 && iFile != -1 && pLoader && pLoader->GetSectorState(iFile) == CKLoadingManager::SectorNotLoaded)
        LoadSector(a_iIndex, a_bSynchronous);
}

bool CKLevel::UnloadCurrentSector()
{
    CKLoadingManager* pLoader = LevelLoader();
    const int iCurrent = m_iCurrentSector;
    if (CKSector* pSector = iCurrent > 0 ? GetSector(iCurrent) : nullptr)
    {
        // Objects are told while the sector is still active and attached, so they can still reach
        // its contents during the notice.
        if (!Broadcast(MessageDeactivated, iCurrent))
            return false;
        // The root is detached before the loader unloads the file, so the scene graph does not go
        // on pointing at it. The parent test skips a root that was not attached here.
        if (CSGBranch* pBranch = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot))
            if (CSGLeaf* pRoot = dynamic_cast<CSGLeaf*>(pSector->m_pSceneRoot); pRoot && pRoot->m_pParent == pBranch)
                pBranch->RemoveChild(pRoot);
        // While this field is set LoadSector refuses to start, which keeps a new read from
        // beginning in the middle of the unload.
        m_iUnloadingSector = iCurrent;
        pSector->m_uFlags &= std::uint16_t(~CKSector::FlagActive);
        pSector->EndHookWalks();
        if (pLoader)
            pLoader->UnloadSector(GetSectorFile(iCurrent));
        m_iCurrentSector = 0;
        LevelTellCurrentSector(0);
        m_iUnloadingSector = NoSector;
        return true;
    }
    // With no streamed sector current there may still be one being read; that read is aborted,
    // under the same mark against new loads.
    const int iLoading = m_iLoadingSector;
    const int iFile = GetSectorFile(iLoading);
    if (iLoading > 0 && iFile != -1 && pLoader && pLoader->GetSectorState(iFile) == CKLoadingManager::SectorReading)
    {
        m_iUnloadingSector = iLoading;
        pLoader->AbortSectorLoad();
        m_iUnloadingSector = NoSector;
    }
    return true;
}

void CKLevel::LoadSector(int a_iIndex, bool a_bSynchronous)
{
    if (m_iUnloadingSector != NoSector)
        return;
    CKLoadingManager* pLoader = LevelLoader();
    const int iFile = GetSectorFile(a_iIndex);
    if (!pLoader || iFile == -1)
        return;
    m_iLoadingSector = a_iIndex;
    if (pLoader->StartSectorLoad(iFile, a_bSynchronous, this, &CKLevel::SectorLoaded))
    {
        if (CKSector* pSector = GetSector(a_iIndex))
            pSector->RaiseLoadingEvent();
    }
    else if (m_iLoadingSector == a_iIndex)
        m_iLoadingSector = NoSector; // refused: nothing is loading
}

void CKLevel::SectorLoaded(void* a_pLevel, int a_iSectorFile, bool a_bResult)
{
    CKLevel* pLevel = static_cast<CKLevel*>(a_pLevel);
    // The reverse of GetSectorFile: with a first file of 10, file 12 gives 12 - 10 + 1 = 3.
    const int iIndex = a_iSectorFile - int(pLevel->m_uFirstSectorFile) + 1;
    if (a_bResult)
    {
        pLevel->m_iCurrentSector = iIndex;
        LevelTellCurrentSector(iIndex);
        pLevel->m_iRequestedSector = NoSector;
        pLevel->m_iFailedSector = NoSector;
        // Raised after m_iCurrentSector is stored. In the other order Update could take the flag
        // while the current sector is still 0, and the activation would be lost.
        pLevel->m_bActivationPending = true;
    }
    else
    {
        // The level tries again only when the position or a request names
        // the sector again (a standing request would re-read it each frame).
        pLevel->m_iFailedSector = iIndex;
        pLevel->m_iRequestedSector = NoSector;
    }
    // Stored for both outcomes, so Update raises the loaded event after a failed read too.
    pLevel->m_iLoadedEventSector = iIndex;
    // Cleared after the outcome is stored, because SwitchDone accepts a failure only once nothing
    // is loading.
    pLevel->m_iLoadingSector = NoSector;
    pLevel->m_iUnloadingSector = NoSector;
}

bool CKLevel::SwitchDone(void* a_pLevel, int a_iId, int a_iSector)
{
    (void)a_iId;
    const CKLevel* pLevel = static_cast<const CKLevel*>(a_pLevel);
    if (pLevel->m_iCurrentSector == a_iSector)
        return true;
    // A read that failed does not come back by itself: the switch ends on
    // the sector the level is on (0).
    return pLevel->m_iFailedSector == a_iSector && pLevel->m_iLoadingSector == NoSector
           && pLevel->m_iUnloadingSector == NoSector;
}

void CKLevel::RequestSector(int a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= m_iSectorCount || a_iIndex == m_iCurrentSector)
        return;
    // A sector already being read needs no second switch; only the waiting call is queued for it.
    if (a_iIndex != m_iLoadingSector)
    {
        const oCLifeGuard oAlive(m_oLife);
        SwitchToSector(a_iIndex, false);
        if (!oAlive.IsAlive())
            return;
    }
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (CKTrcManager* pCalls = pPages ? static_cast<CKTrcManager*>(pPages->GetTrcManager()) : nullptr)
        pCalls->QueueSectorSwitch(this, a_iIndex, &CKLevel::SwitchDone);
}

void CKLevel::LoadStartSector(int a_iEntry)
{
    const int iEntry = a_iEntry == NoSector ? 0 : a_iEntry;
    const int iStart = GetStartSector(iEntry);
    if (iStart != 0 && iStart != NoSector)
        LoadSector(iStart, true);
}

void CKLevel::EnterSector(int a_iSector)
{
    // Sector 0 and indices past the table load nothing. Unlike SwitchToSector, this path unloads
    // nothing first.
    if (a_iSector == NoSector)
        LoadStartSector(NoSector);
    else if (a_iSector > 0 && a_iSector < m_iSectorCount)
        LoadSector(a_iSector, true);
}

bool CKLevel::ActivateSector(CKSector* a_pSector, int a_iIndex)
{
    a_pSector->m_uFlags |= CKSector::FlagActive;
    // Start and Restart ask for activation again on a sector that may already be attached. The
    // parent test keeps its root from being added twice, and graphics are synchronised only after
    // a real addition.
    if (CSGBranch* pBranch = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot))
        if (CSGLeaf* pRoot = dynamic_cast<CSGLeaf*>(a_pSector->m_pSceneRoot); pRoot && !pRoot->m_pParent && pRoot != pBranch)
        {
            pBranch->AddChild(pRoot);
            if (DODezedid* pGraphics = KFindInPages<DODezedid>(&CKYellowPages::GetGraphicsModule))
                pGraphics->SyncSceneRoot();
        }
    if (!Broadcast(MessageActivated, a_iIndex))
        return false;
    // The pending bit is taken after the notice, so told objects can still see whether this is a
    // start or a restart.
    LevelTakePendingBit(a_pSector);
    return true;
}

void CKLevel::Update(IKTime* a_pTime)
{
    // Told objects and hooks may clear or destroy the level: each step that
    // calls out ends the update when it did.
    const oCLifeGuard oAlive(m_oLife);
    // Exchange reads and resets in one step; with a separate read and write, an event stored in
    // between by the loader thread would be lost.
    const int iLoadedEvent = m_iLoadedEventSector.exchange(NoSector);
    if (CKSector* pSector = iLoadedEvent != NoSector ? GetSector(iLoadedEvent) : nullptr)
        pSector->RaiseLoadedEvent();
    if (m_bActivationPending.exchange(false))
        if (CKSector* pSector = m_iCurrentSector > 0 ? GetSector(m_iCurrentSector) : nullptr)
            if (!ActivateSector(pSector, m_iCurrentSector))
                return;
    if (m_bLevelActivationPending)
    {
        // Reset before the notice, so that a Start or Restart called by a told object is kept for
        // the next update.
        m_bLevelActivationPending = false;
        if (!Broadcast(MessageActivated, 0))
            return;
        if (CKSector* pSector = GetSector(0))
            LevelTakePendingBit(pSector);
    }

    const IKGameManager* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    const KV3d oPosition = pManager ? pManager->GetRespawnPoint() : KV3d();
    int iTarget = NoSector;
    const int iCurrent = m_iCurrentSector;
    // The current sector's passages decide first, and those of the loading sector only when they
    // give no target. With sector 2 current and a passage from 2 to 3, a point only in box B gives
    // 3 and starts a switch; a point in box A gives 2, which leaves room for a standing request.
    if (iCurrent != NoSector)
        if (const CKSector* pSector = GetSector(iCurrent))
            iTarget = pSector->FindSasTarget(oPosition);
    const int iLoading = m_iLoadingSector;
    if ((iCurrent == NoSector || iTarget == NoSector) && iLoading != NoSector)
        if (const CKSector* pSector = GetSector(iLoading))
            iTarget = pSector->FindSasTarget(oPosition);
    if (iTarget != NoSector && iTarget != m_iCurrentSector)
        SwitchToSector(iTarget, false);
    else if (m_iRequestedSector != NoSector && m_iLoadingSector == NoSector && m_iUnloadingSector == NoSector)
        SwitchToSector(m_iRequestedSector, false);
    if (!oAlive.IsAlive())
        return;

    // A finished read makes the sector current before ActivateSector has attached it, so its hooks
    // wait for the active bit.
    if (const CKSector* pSector = m_iCurrentSector > 0 ? GetSector(m_iCurrentSector) : nullptr)
        if (pSector->m_uFlags & CKSector::FlagActive)
            pSector->UpdateHooks(a_pTime);
    if (!oAlive.IsAlive())
        return;
    if (const CKSector* pSector = GetSector(0))
        pSector->UpdateHooks(a_pTime);
    if (!oAlive.IsAlive())
        return;
    // Drops bits 0 and 1, which Start sets, and keeps the others. An update that ended early does
    // not get here.
    m_uUpdateFlags &= std::uint8_t(~3);
}
