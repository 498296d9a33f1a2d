#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

class CFileInMem;
class IKFile;
class IKPlayer;

// The base of the legacy game managers (class word 3020): the object that
// owns the game in progress. It keeps which level is loaded and which one
// comes next, the six player records (an array of the class GetPlayerClass
// names; player 0 is the game in progress, 1 to 5 the save slots), the
// in-memory save image (184320 bytes with a memory file on them) and the
// level change; the game file creates the game manager
// (CKLoadingManager::ReadGameFile) and the game loop updates it first each
// legacy frame.
//
// The base supplies the code of Init, Shutdown, StartGame, RequestQuit and
// NewGame; each manager calls it from its own operations.
//
// Records (little-endian): kind 0, the level's four groups as one run of
// references; kind 1 (the game record), the next level (signed 32-bit),
// after which no saved language is known; kind 5 (game progress), the mask
// of the save area's card slots in use (32-bit; bits past the card slots
// are dropped); kind 6 (settings), the language (signed 32-bit): read into
// the saved language, written from the current one.
class IKGameManager : public IKUpdatable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 47);
    static constexpr int PlayerCount = 6;
    static constexpr int SaveMemorySize = 184320;
    static constexpr int MessageFamilyLevel = 18;
    static constexpr int LevelObjectCount = 4;
    static constexpr int DefaultSector = -2;

    ~IKGameManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // Family 18 goes to the level; other messages are not handled (1).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Category 12 and the player class: the first player (count 1) or the
    // first count players (at most 6, the rest null) into the caller's
    // table. False, writing nothing, otherwise.
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;
    // Kind 0: registers itself, then the level and the six players (0
    // first) declare kind 0. Kind 1: registers itself. Kinds 4-6: registers
    // itself; kind 4 then has player 0 declare, kind 5 keeps player 0 in
    // player 1 (restore mark set) and has player 1 declare. 1.
    int DeclareSave(int a_iKind) override;
    // Kind 1: the next level; kind 5: the card slots in use; kind 6: the
    // current language. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kinds 0, 1, 5 and 6 (above). 1; 0 when the record is cut short or a
    // level reference names no group (nothing is taken from it). Level
    // references read without a reader are dropped.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Phase 5 with a player to restore: player 0 takes that save slot's
    // state (player restore + 1). 1.
    int Prepare(int a_iKind) override;

    // The operations of a game manager, in slot order after the life cycle.
    virtual int Init() = 0;      // 18
    virtual void Shutdown() = 0; // 19
    // 20: picks the language, reads its global texts, changes level and
    // starts the game loop when its time is stopped. 1, or 0 when the level
    // change did not load a level.
    virtual int StartGame() = 0;
    // 21: the next level and sector from the game's own progress rules.
    virtual void SelectNextLevel() {}
    virtual void RequestQuit() = 0;                                       // 22
    // 23: restarts the players (1 to 5, then 0) and clears the save image.
    virtual void NewGame() = 0;
    virtual void OpenLoadSave(bool a_bFlag) = 0;                          // 24
    // 25: the chosen save slot (out) and whether the choice is still open.
    virtual std::uint8_t GetChosenSlot(bool a_bFlag, int* a_piSlot) = 0;
    virtual void BackToPreviousScreen(bool a_bFlag) = 0;                  // 26
    virtual std::uint32_t GetPlayerClass() const = 0;                     // 27
    virtual KV3d GetRespawnPoint() const = 0;                             // 28
    // 29: a hero's chosen outfit from the current player record; 0 here.
    virtual int GetChosenOutfit(int a_iWhich) const
    {
        (void)a_iWhich;
        return 0;
    }
    virtual int Slot30() const { return 0; }
    virtual int Slot31() const { return 0; }
    virtual int GetGameConstant() const = 0; // 32

    // The level change: nothing (false) without a next level. A next level
    // whose file is missing is dropped (reported) with the loaded level kept.
    // Otherwise one idle frame step and the unload of the loaded level, the
    // import, the level enters the next sector (-2 its default), the level
    // texts of the current language are read, and a game loop that was
    // running or paused before the change runs the new level (one stopped
    // before stays stopped); true. A level that fails to import is dropped
    // too (reported on the legacy error channel, KReportLegacyError): the
    // request is not retried each frame.
    bool ChangeLevel();
    // Resumes a paused game loop and stops a running one, unloads the whole
    // level; no level is loaded afterwards, and the level objects are
    // forgotten with it. True.
    bool UnloadLevel();
    // The level objects (heroes, mechanism and bonus groups...) become
    // null: they went with the level.
    void ForgetLevelObjects();
    // Restores the objects the saving manager lists from the save image
    // (kind 4) and forgets the player to restore. 0 on success, 1 when the
    // image cannot be read.
    int LoadFromSaveImage();

    // The save area on the in-memory save image: card slots of
    // CardSlotSize bytes, the current card slot (-1 for none) and a mask of
    // the card slots in use. The common part (game progress, save kind 5)
    // lies at offset 0 and takes at most CommonPartSize bytes; a card slot
    // holds the running game (kind 4). The current card slot is 1, the
    // first that the common part does not overlap.
    static constexpr int CardSlotSize = 20480;
    static constexpr int CardSlotCount = SaveMemorySize / CardSlotSize;
    static constexpr int CommonPartSize = 1024;
    static constexpr int DefaultCardSlot = 1;
    // Marks the current card slot in use and has the registry's saving
    // manager write the running game there (kind 4, at most CardSlotSize
    // bytes). False, with the in-use mask as it was, when there is no
    // current card slot, image, file or saving manager, or the write fails.
    bool PrepareSave();
    // When the current card slot is set and in use: the registry's loading
    // manager reads it (kind 4); true. False otherwise (nothing is read).
    bool FinishLoad();
    int GetCardSlot() const { return m_iCardSlot; }
    // A slot outside 0 to CardSlotCount - 1 becomes -1 (none).
    void SetCardSlot(int a_iSlot) { m_iCardSlot = a_iSlot >= 0 && a_iSlot < CardSlotCount ? a_iSlot : -1; }
    std::uint32_t GetCardSlotsInUse() const { return m_uCardSlotsInUse; }
    void SetCardSlotsInUse(std::uint32_t a_uMask) { m_uCardSlotsInUse = a_uMask; }

    // The localisation file of a language (kind 3 global, kind 2 of a level):
    // the loading manager's read of it. 1, or its error.
    static int LoadTextFile(int a_iLanguage, int a_iKind, int a_iLevel);

    int GetLevelNumber() const { return m_i32NumLevel; }
    int GetNextLevel() const { return m_i32NumNextLevel; }
    void SetNextLevel(int a_iLevel) { m_i32NumNextLevel = a_iLevel; }
    int GetNextSector() const { return m_i32NumNextSector; }
    void SetNextSector(int a_iSector) { m_i32NumNextSector = a_iSector; }
    IKBaseClass* GetLevelObject(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < LevelObjectCount ? m_apLevelObjects[a_iIndex] : nullptr;
    }
    int GetRestorePlayer() const { return m_i32RestorePlayer; }
    void SetRestorePlayer(int a_iPlayer) { m_i32RestorePlayer = a_iPlayer; }
    int GetSavedLanguage() const { return m_i32SavedLanguage; }
    IKBaseClass* GetLevel() const { return m_pLevel; }
    IKPlayer* GetPlayer(int a_iIndex) const;
    std::uint32_t GetPlayerSize() const { return m_uPlayerSize; }
    CFileInMem* GetSaveMemory() const { return m_pSaveMemory; }
    IKFile* GetSaveFile() const { return m_pSaveFile; }
    int GetSelectedSlot() const { return m_iSelectedSlot; }
    void SetSelectedSlot(int a_iSlot) { m_iSelectedSlot = a_iSlot; }
    std::uint32_t GetProgressFlags() const { return m_uProgressFlags; }
    // The outfit (0-3) chosen for hero slot 0 or 1: two bits each of one
    // settings byte (slot 0 in bits 0-1). Any other slot answers 0.
    int GetHeroSkin(int a_iSlot) const
    {
        return a_iSlot == 0 || a_iSlot == 1 ? (m_uHeroSkins >> (2 * a_iSlot)) & 3 : 0;
    }
    void SetHeroSkins(std::uint8_t a_uSkins) { m_uHeroSkins = a_uSkins; }
    void SetProgressFlags(std::uint32_t a_uFlags) { m_uProgressFlags = a_uFlags; }

protected:
    // The language the manager's texts are read in: the one the last
    // StartGame stored. A manager that reaches the localisation manager
    // answers its current language instead.
    virtual int GetCurrentLanguage() const { return m_iLanguage; }
    // The base's parts of Init, Shutdown, StartGame (with the language
    // picked), RequestQuit and NewGame.
    int InitBase();
    void ShutdownBase();
    int StartGameBase(int a_iLanguage);
    void RequestQuitBase();
    void NewGameBase();
    // A pending level change: one idle frame step, the change, then the
    // game layer is told (its save-slot request). Otherwise, while the time
    // runs, the level's Update.
    void UpdateBase(IKTime* a_pTime);
    // Resume when paused, pause when running, stop when running, start when
    // stopped (the game loop, through its time state).
    void ResumeLoop();
    void PauseLoop();
    void StopLoop();
    void StartLoop();
    // The level enters a sector and the game loop restarts; -2 does nothing.
    void GoToSector(int a_iSector);

    int m_i32NumLevel = -1;
    int m_i32NumNextLevel = -1;
    int m_i32NumNextSector = DefaultSector;
    IKBaseClass* m_apLevelObjects[LevelObjectCount] = {};
    IKBaseClass* m_pLevel = nullptr;
    CFileInMem* m_pSaveMemory = nullptr;
    IKFile* m_pSaveFile = nullptr;
    IKBaseClass* m_pPlayers = nullptr; // the first element of the player array
    int m_i32RestorePlayer = -1;
    int m_i32SavedLanguage = -1;
    std::uint32_t m_uPlayerSize = 0;
    int m_iLanguage = 0;
    int m_iSelectedSlot = -1;
    std::uint32_t m_uProgressFlags = 0;
    std::uint8_t m_uHeroSkins = 0;
    int m_iCardSlot = DefaultCardSlot;
    std::uint32_t m_uCardSlotsInUse = 0;
};
