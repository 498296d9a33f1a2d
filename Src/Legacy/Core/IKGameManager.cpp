/*
 * Runs the game in progress: it creates the player records and the in-memory save image, swaps
 * levels, serves save records and tears it all down. A level change starts as a number in
 * m_i32NumNextLevel; UpdateBase or StartGameBase leads it to ChangeLevel, which unloads, imports
 * and restarts the loop as needed. DeclareSave, Save, Load and Prepare work record by record and
 * kind by kind, while PrepareSave and FinishLoad place the memory file on a card slot and hand it
 * to a manager. InitBase must come first, since it makes the players and the image. Loader, loop
 * and saving manager are looked up at each use and may be null.
 */
#include "Legacy/Core/IKGameManager.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKError.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKPlayer.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cstdio>
#include <cstring>

namespace
{
CKLoadingManager* GameManagerLoader()
{
    return KFindInPages<CKLoadingManager>(&CKYellowPages::GetLoadingManager);
}

IKGameLoop* GameManagerLoop()
{
    return KFindInPages<IKGameLoop>(&CKYellowPages::GetGameLoop);
}

// The legacy time state (0 running, 1 paused, 2 stopped), -1 without a loop.
int GameManagerTimeState(IKGameLoop* a_pLoop)
{
    return a_pLoop && a_pLoop->GetTime() ? a_pLoop->GetTime()->GetState() : -1;
}

// Runs one life-cycle operation of the game loop while its time is in a
// state.
void GameManagerLoopIn(int a_iState, void (IKUpdatable::*a_pfnOperation)())
{
    IKGameLoop* pLoop = GameManagerLoop();
    // A missing loop or time gives state -1, which matches none of the states passed in (0 to 2),
    // so the call below never goes through a null loop. In any other state than the one asked for,
    // nothing happens.
    if (GameManagerTimeState(pLoop) == a_iState)
        (pLoop->*a_pfnOperation)();
}

void RegisterGameManagerSave(IKBaseClass* a_pObject)
{
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}
} // namespace

IKGameManager::~IKGameManager()
{
    // The derived manager is already destroyed here, so ShutdownBase must not depend on a pure
    // virtual such as GetPlayerClass. It may run a second time after an earlier shutdown: the
    // players, file and memory were set to null then and are skipped.
    ShutdownBase();
}

IKPlayer* IKGameManager::GetPlayer(int a_iIndex) const
{
    if (!m_pPlayers || a_iIndex < 0 || a_iIndex >= PlayerCount)
        return nullptr;
    // The element class is known only at run time, so the array is stepped in bytes by the size
    // CreateArray reported: with a size of 200, player 3 starts 600 bytes in. Plain indexing on
    // IKBaseClass would use the wrong stride. An element that is not an IKPlayer gives null.
    return dynamic_cast<IKPlayer*>(reinterpret_cast<IKBaseClass*>(reinterpret_cast<unsigned char*>(m_pPlayers)
                                                                  + std::size_t(a_iIndex) * m_uPlayerSize));
}

int IKGameManager::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The family sits in bits 8 to 15: family 18 is 0x12, so message 0x1203 goes to the level and
    // 0x1303 is answered with 1.
    if (((a_iMessage >> 8) & 0xFF) == MessageFamilyLevel && m_pLevel)
        return m_pLevel->OnMessage(a_iMessage, a_pParameter);
    return 1;
}

bool IKGameManager::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    IKPlayer* pFirst = GetPlayer(0);
    if (a_iCategory != 12 || !pFirst || !a_pOut || pFirst->GetClassCategory() != 12
        || pFirst->GetClassId() != a_iClassId)
        return false;
    if (a_iCount <= 1)
    {
        *static_cast<IKBaseClass**>(a_pOut) = pFirst;
        return true;
    }
    // For a count above 1, a_pOut points to the caller's table pointer, not to the table itself,
    // and the table needs room for a_iCount entries. A count of 8 fills entries 0 to 5 with
    // players and 6 and 7 with null.
    IKBaseClass** ppTable = *static_cast<IKBaseClass***>(a_pOut);
    for (int i = 0; i < a_iCount; ++i)
        ppTable[i] = i < PlayerCount ? GetPlayer(i) : nullptr;
    return true;
}

int IKGameManager::DeclareSave(int a_iKind)
{
    switch (a_iKind)
    {
    case KSaveLevel:
        RegisterGameManagerSave(this);
        // m_pLevel is held as a plain IKBaseClass, so the cast finds out whether it can be saved;
        // a null level or one that is not serializable is passed over.
        if (IKSerializable* pLevel = dynamic_cast<IKSerializable*>(m_pLevel))
            pLevel->DeclareSave(KSaveLevel);
        for (int i = 0; i < PlayerCount; ++i)
            if (IKPlayer* pPlayer = GetPlayer(i))
                pPlayer->DeclareSave(KSaveLevel);
        break;
    case KSaveGame:
        RegisterGameManagerSave(this);
        break;
    case KSaveCheckpoint:
    case KSaveProgress:
    case KSaveOptions:
        RegisterGameManagerSave(this);
        if (a_iKind == KSaveProgress)
        {
            IKPlayer* pCurrent = GetPlayer(0);
            if (IKPlayer* pKept = GetPlayer(1); pCurrent && pKept)
            {
                // A listing (a saved list being checked) leaves the slot as
                // it is.
                const CKYellowPages* pPages = oGetLegacyYellowPages();
                const IKSavingInterfaces* pSaving = pPages ? pPages->GetSavingManager() : nullptr;
                if (!pSaving || !pSaving->IsListingOnly())
                {
                    pKept->CopyFrom(*pCurrent);
                    // Set after the copy, so that CopyFrom cannot overwrite the mark with player
                    // 0's value.
                    pKept->m_uRestoreMark = 1;
                }
                pKept->DeclareSave(KSaveProgress);
            }
        }
        else if (a_iKind == KSaveCheckpoint)
        {
            if (IKPlayer* pCurrent = GetPlayer(0))
                pCurrent->DeclareSave(KSaveCheckpoint);
        }
        break;
    default:
        break;
    }
    return 1;
}

int IKGameManager::Save(IKFile* a_pFile, int a_iKind)
{
    // Without a file, and for kinds that have no record here, the answer is still 1: nothing to
    // write does not count as a failure.
    if (!a_pFile)
        return 1;
    if (a_iKind == KSaveGame)
        a_pFile->WriteValues(&m_i32NumNextLevel, 4, 1);
    else if (a_iKind == KSaveProgress)
        a_pFile->WriteValues(&m_uCardSlotsInUse, 4, 1);
    else if (a_iKind == KSaveOptions)
    {
        const std::int32_t iLanguage = GetCurrentLanguage();
        a_pFile->WriteValues(&iLanguage, 4, 1);
    }
    return 1;
}

int IKGameManager::Load(IKFile* a_pFile, int a_iKind)
{
    if (!a_pFile)
        return 1;
    if (a_iKind == KSaveLevel)
    {
        // Without a reader the words are no objects: they are read and
        // dropped. Each reference names a group (category 4) or nothing.
        IKBaseClass* apObjects[LevelObjectCount] = {};
        const bool bResolved = a_pFile->GetReader() != nullptr;
        // The references go into a local array first, so a short read (fewer than 16 bytes for the
        // four words) or a wrong category returns 0 with m_apLevelObjects unchanged.
        if (a_pFile->ReadInts(apObjects, LevelObjectCount) != 4 * LevelObjectCount)
            return 0;
        if (!bResolved)
            return 1;
        for (const IKBaseClass* pObject : apObjects)
            if (pObject && pObject->GetClassCategory() != 4)
                return 0;
        std::memcpy(m_apLevelObjects, apObjects, sizeof(apObjects));
    }
    else if (a_iKind == KSaveProgress)
    {
        // The card slots in use travel with the common part, so that a
        // restored image finds its card slot.
        std::uint32_t uMask = 0;
        if (a_pFile->ReadValues(&uMask, 4, 1) != 4)
            return 0;
        // CardSlotCount is 184320 / 20480 = 9, so the mask kept is 0x1FF: a stored 0xFFFF becomes
        // 0x1FF, and no bit can name a slot beyond the image.
        m_uCardSlotsInUse = uMask & ((1u << CardSlotCount) - 1u);
    }
    else if (a_iKind == KSaveGame || a_iKind == KSaveOptions)
    {
        std::int32_t iValue = 0;
        if (a_pFile->ReadValues(&iValue, 4, 1) != 4)
            return 0;
        if (a_iKind == KSaveGame)
        {
            m_i32NumNextLevel = iValue;
            // A game record wipes the saved language, so a settings record has to be read after it
            // for its language to remain.
            m_i32SavedLanguage = -1;
        }
        else
            m_i32SavedLanguage = iValue;
    }
    return 1;
}

int IKGameManager::Prepare(int a_iKind)
{
    // -1 means no player to restore, the state LoadFromSaveImage sets. InitBase sets 0 instead,
    // which selects player 1, the same slot DeclareSave fills from player 0 for this kind. Index 4
    // selects player 5; 5 is out of range and copies nothing.
    if (a_iKind == KSaveProgress && m_i32RestorePlayer != -1)
    {
        IKPlayer* pCurrent = GetPlayer(0);
        // Only the save slots 1-5 (restore index 0-4) name a player.
        IKPlayer* pSaved = m_i32RestorePlayer >= 0 && m_i32RestorePlayer < PlayerCount - 1
                               ? GetPlayer(m_i32RestorePlayer + 1)
                               : nullptr;
        if (pCurrent && pSaved)
            pCurrent->CopyFrom(*pSaved);
    }
    return 1;
}

int IKGameManager::InitBase()
{
    m_i32NumLevel = -1;
    m_i32NumNextLevel = -1;
    m_i32NumNextSector = DefaultSector;
    ForgetLevelObjects();
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        m_pLevel = pPages->GetLevel();
    m_i32RestorePlayer = 0;
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    const std::uint32_t uPlayerWord = GetPlayerClass();
    // An existing array is kept, so a repeated call restarts the same players instead of
    // allocating new ones. CreateArray also fills m_uPlayerSize, which GetPlayer needs to find any
    // player after the first.
    if (pFactory && !m_pPlayers)
        m_pPlayers = pFactory->CreateArray(KRefCategory(uPlayerWord), KRefClassId(uPlayerWord), PlayerCount,
                                           &m_uPlayerSize);
    // The remainder gives the order 1, 2, 3, 4, 5, 0, so the game in progress restarts after the
    // save slots.
    for (int i = 1; i <= PlayerCount; ++i)
        if (IKPlayer* pPlayer = GetPlayer(i % PlayerCount))
            pPlayer->Restart();
    if (!m_pSaveMemory)
    {
        m_pSaveMemory = new CFileInMem();
        // If the block cannot be set up, m_pSaveFile stays null, and PrepareSave and FinishLoad
        // then answer false.
        if (m_pSaveMemory->Init(SaveMemorySize, 0))
        {
            // The whole block is the save data: its used size is its size.
            m_pSaveMemory->m_iUsed = SaveMemorySize;
            if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
                m_pSaveFile = pFiles->OpenMemory(m_pSaveMemory, 2, false, 0);
        }
    }
    return 1;
}

void IKGameManager::ShutdownBase()
{
    // The level data goes first, while the players still exist.
    if (CKLoadingManager* pLoader = GameManagerLoader())
        if (pLoader->IsLevelLoaded())
            pLoader->ReleaseLevelData();
    // Leaving the game lets every sound go, also without a level loaded.
    if (KGetLegacyGameLayer().m_pfnReleaseAllSounds)
        KGetLegacyGameLayer().m_pfnReleaseAllSounds();
    ForgetLevelObjects();
    m_i32NumLevel = -1;
    if (m_pPlayers)
    {
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->DestroyArray(m_pPlayers);
        m_pPlayers = nullptr;
    }
    // The file lies on m_pSaveMemory, so it is closed before that memory is deleted below.
    if (m_pSaveFile)
    {
        if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
            pFiles->CloseFile(m_pSaveFile);
        m_pSaveFile = nullptr;
    }
    delete m_pSaveMemory;
    m_pSaveMemory = nullptr;
}

int IKGameManager::LoadTextFile(int a_iLanguage, int a_iKind, int a_iLevel)
{
    CKLoadingManager* pLoader = GameManagerLoader();
    return pLoader ? pLoader->ReadLocalisationFile(a_iLanguage, a_iKind, a_iLevel) : CKLoadingManager::ErrFileNotOpened;
}

int IKGameManager::StartGameBase(int a_iLanguage)
{
    // Stored before the level change, because ChangeLevel reads the level texts through
    // GetCurrentLanguage, which by default answers this field.
    m_iLanguage = a_iLanguage;
    LoadTextFile(a_iLanguage, KSaveGlobalLoc, 0);
    const bool bLoaded = ChangeLevel();
    // ChangeLevel leaves a loop that was stopped beforehand stopped, as it is at the start of a
    // game, so it is started here. This happens whether or not a level was loaded; only the return
    // value tells the two apart.
    if (GameManagerTimeState(GameManagerLoop()) == IKTime::Stopped)
        StartLoop();
    return bLoaded ? 1 : 0;
}

bool IKGameManager::ChangeLevel()
{
    if (m_i32NumNextLevel == -1)
        return false;
    const int iLevel = m_i32NumNextLevel;
    CKLoadingManager* pLoader = GameManagerLoader();
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    const std::string sName = CKLoadingManager::LevelFileName(iLevel);
    char acDetail[96] = {};
    // A level that cannot be loaded is dropped before anything is unloaded:
    // the loaded level stays and the request is not tried again each frame.
    if (!pLoader || !pFiles || iLevel > 255 || sName.empty() || !pFiles->ExistsInData(sName.c_str()))
    {
        std::snprintf(acDetail, sizeof(acDetail), "level %d cannot be loaded (%s is missing); the level stays %d",
                      iLevel, sName.c_str(), m_i32NumLevel);
        KReportLegacyError(CKLoadingManager::ErrFileNotOpened, acDetail);
        m_i32NumNextLevel = -1;
        return false;
    }
    // The unload stops a running (or paused) loop; the new level runs again
    // once loaded. A loop already stopped before the change stays stopped:
    // whoever stopped it (the game not started yet, a quit) starts it.
    const int iStateBefore = GameManagerTimeState(GameManagerLoop());
    if (m_i32NumLevel != -1 || pLoader->IsLevelLoaded())
    {
        if (IKGameLoop* pLoop = GameManagerLoop())
            pLoop->RunIdleFrameStep();
        UnloadLevel();
    }
    // From here on the former level is gone and UnloadLevel has set m_i32NumLevel to -1, so a
    // failed import leaves no level, unlike the check above, which keeps the old one.
    if (pLoader->ImportKLevel(iLevel) != 1)
    {
        // The failed load freed whatever its records had named.
        ForgetLevelObjects();
        std::snprintf(acDetail, sizeof(acDetail), "level file %s is damaged; no level is loaded", sName.c_str());
        KReportLegacyError(CKLoadingManager::ErrBadFile, acDetail);
        m_i32NumNextLevel = -1;
        return false;
    }
    m_i32NumLevel = iLevel;
    m_i32NumNextLevel = -1;
    if (IKLevelSectors* pLevel = dynamic_cast<IKLevelSectors*>(m_pLevel))
        pLevel->EnterSector(m_i32NumNextSector);
    // The sector request serves one change only; without this reset the next level would enter the
    // same sector number.
    m_i32NumNextSector = DefaultSector;
    LoadTextFile(GetCurrentLanguage(), KSaveLevelLoc, iLevel);
    if (KGetLegacyGameLayer().m_pfnStartLevelMusic)
        KGetLegacyGameLayer().m_pfnStartLevelMusic();
    // Uses the state taken before UnloadLevel, which stops the loop and would hide that it had
    // been running. StartLoop acts only on a stopped loop, so one that was never stopped is left
    // alone.
    if (iStateBefore == IKTime::Running || iStateBefore == IKTime::Paused)
        StartLoop();
    return true;
}

bool IKGameManager::UnloadLevel()
{
    // StopLoop acts only on a running loop, so a paused one has to be resumed first: paused (1),
    // running (0), stopped (2). In the other order a paused loop would not be stopped before its
    // level data is released.
    ResumeLoop();
    StopLoop();
    if (CKLoadingManager* pLoader = GameManagerLoader())
        pLoader->ReleaseLevelData();
    ForgetLevelObjects();
    m_i32NumLevel = -1;
    return true;
}

void IKGameManager::ForgetLevelObjects()
{
    for (IKBaseClass*& rpObject : m_apLevelObjects)
        rpObject = nullptr;
}

int IKGameManager::LoadFromSaveImage()
{
    // Cleared before any check, so it is forgotten even when the image cannot be read, and a later
    // Prepare leaves player 0 as it is.
    m_i32RestorePlayer = -1;
    CKLoadingManager* pLoader = GameManagerLoader();
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    if (!pLoader || !pFiles || !m_pSaveMemory || !m_pSaveMemory->m_pData)
        return 1;
    // A view of the image that does not own it.
    CFileInMem oImage(*m_pSaveMemory);
    IKFile* pFile = pFiles->OpenMemory(&oImage, 0, false, 0);
    if (!pFile)
        return 1;
    const bool bRead = pLoader->LoadObjectList(pFile, KSaveCheckpoint);
    // Closed while oImage, the local object it was opened on, still exists. The result below is 0
    // for success, the reverse of Load.
    pFiles->CloseFile(pFile);
    return bRead ? 0 : 1;
}

bool IKGameManager::PrepareSave()
{
    CKSavingManager* pSaving = KFindInPages<CKSavingManager>(&CKYellowPages::GetSavingManager);
    if (m_iCardSlot < 0 || m_iCardSlot >= CardSlotCount || !pSaving || !m_pSaveFile || !m_pSaveMemory ||
        !m_pSaveMemory->m_pData)
        return false;
    const std::uint32_t uBefore = m_uCardSlotsInUse;
    // The bit is set before the write, so code that reads the mask during SaveGame already sees
    // the slot in use. Slot 1 gives bit 0x2 and offset 20480. On failure the whole former mask
    // returns, which keeps the bit of a slot that was in use before.
    m_uCardSlotsInUse |= 1u << m_iCardSlot;
    if (m_pSaveFile->Seek(m_iCardSlot * CardSlotSize, 0) != 0 ||
        pSaving->SaveGame(m_pSaveFile, KSaveCheckpoint, CardSlotSize) == 0)
    {
        m_uCardSlotsInUse = uBefore;
        return false;
    }
    return true;
}

bool IKGameManager::FinishLoad()
{
    CKLoadingManager* pLoader = GameManagerLoader();
    // The slot range is tested before the shift, since shifting by -1 (no slot) is undefined. A
    // slot whose bit is clear is refused without touching the file.
    if (m_iCardSlot < 0 || m_iCardSlot >= CardSlotCount || (m_uCardSlotsInUse & (1u << m_iCardSlot)) == 0 ||
        !pLoader || !m_pSaveFile)
        return false;
    if (m_pSaveFile->Seek(m_iCardSlot * CardSlotSize, 0) != 0)
        return false;
    pLoader->LoadObjectList(m_pSaveFile, KSaveCheckpoint);
    return true;
}

void IKGameManager::RequestQuitBase()
{
    IKGameLoop* pLoop = GameManagerLoop();
    // Passing the present real time puts the next frame step inside the one-second window of
    // RequestHold, provided it comes that soon.
    if (pLoop && pLoop->GetTime())
        pLoop->RequestHold(pLoop->GetTime()->GetRealTime());
}

void IKGameManager::NewGameBase()
{
    for (int i = 1; i <= PlayerCount; ++i)
        if (IKPlayer* pPlayer = GetPlayer(i % PlayerCount))
            pPlayer->Restart();
    if (m_pSaveMemory && m_pSaveMemory->m_pData)
        std::memset(m_pSaveMemory->m_pData, 0, std::size_t(m_pSaveMemory->m_iCapacity));
}

void IKGameManager::UpdateBase(IKTime* a_pTime)
{
    if (m_i32NumNextLevel != -1)
    {
        if (IKGameLoop* pLoop = GameManagerLoop())
            pLoop->RunIdleFrameStep();
        ChangeLevel();
        if (KGetLegacyGameLayer().m_pfnLevelChanged)
            KGetLegacyGameLayer().m_pfnLevelChanged(0, 0);
        // The level is not updated in the frame of a change. The layer is told even if ChangeLevel
        // dropped the request, and since every path there clears the next level, this branch runs
        // once per request.
        return;
    }
    if (a_pTime && a_pTime->GetState() == IKTime::Running)
        if (IKUpdatable* pLevel = dynamic_cast<IKUpdatable*>(m_pLevel))
            pLevel->Update(a_pTime);
}

void IKGameManager::ResumeLoop()
{
    GameManagerLoopIn(IKTime::Paused, &IKUpdatable::Resume);
}

void IKGameManager::PauseLoop()
{
    GameManagerLoopIn(IKTime::Running, &IKUpdatable::Pause);
}

void IKGameManager::StopLoop()
{
    GameManagerLoopIn(IKTime::Running, &IKUpdatable::Stop);
}

void IKGameManager::StartLoop()
{
    GameManagerLoopIn(IKTime::Stopped, &IKUpdatable::Start);
}

void IKGameManager::GoToSector(int a_iSector)
{
    // -2 stands for no particular sector, so the call ends before the loop is restarted.
    // ChangeLevel, by contrast, passes -2 on to EnterSector.
    if (a_iSector == DefaultSector)
        return;
    if (IKLevelSectors* pLevel = dynamic_cast<IKLevelSectors*>(m_pLevel))
        pLevel->EnterSector(a_iSector);
    // The restart comes after the level has entered the sector and, unlike the four helpers above,
    // does not depend on the time state.
    if (IKGameLoop* pLoop = GameManagerLoop())
        pLoop->Restart();
}
