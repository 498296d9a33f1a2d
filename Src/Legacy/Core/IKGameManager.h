#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

class CFileInMem;
class IKFile;
class IKPlayer;

// The base of the legacy game managers (class word 3020): the object that
// runs a legacy game. It owns the players (an array of 6 of the class its
// player-class operation names), the in-memory save data (184320 bytes with
// a memory file on them) and the level change; the game file creates the
// game manager (CKLoadingManager::ReadGameFile).
//
// The base supplies the code of initialisation, shutdown, begin game and the
// reset of the saves; each manager calls it from its own operations. This is
// the base's least form: what the game-management code of the legacy game
// adds to it comes with that code.
//
// The level to start with: the game file's record of the game manager
// (kind 1) holds the requested next level as a signed 32-bit word.
class IKGameManager : public IKUpdatable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 47);
    static constexpr int PlayerCount = 6;
    static constexpr int SaveMemorySize = 184320;
    static constexpr int MessageFamilyLevel = 18;

    ~IKGameManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // Family 18 goes to the level; other messages are not handled (1).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Category 12, the player class: the first player (count 1) or up to 6
    // players into the caller's table.
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 1: the requested next level (signed 32-bit).
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The operations of a game manager, in slot order after the life cycle.
    virtual int Init() = 0;      // 18
    virtual void Shutdown() = 0; // 19
    // 20: reads the global localisation, performs the level change and
    // starts the game loop when its time is stopped. 1, or the level
    // change's error.
    virtual int BeginGame() = 0;
    virtual void Slot21() {}
    virtual void RequestHold() = 0;                                    // 22
    virtual void ResetSaves() = 0;                                     // 23
    virtual void OpenSlotChooser(bool a_bFlag) = 0;                    // 24
    virtual std::uint8_t StepSlotChooser(bool a_bFlag, int* a_piSlot) = 0; // 25
    virtual void CloseSlotChooser(bool a_bFlag) = 0;                   // 26
    virtual std::uint32_t GetPlayerClassWord() const = 0;              // 27
    virtual KV3d GetTrackedPosition() const = 0;                       // 28
    virtual int GetGameConstant() const = 0;                           // 32

    // Performs the requested level change: releases the level loaded
    // before and imports the requested one. 1 (also when none is
    // requested), else ImportKLevel's error; the request is cleared.
    int PerformLevelChange();

    int GetNextLevel() const { return m_i32NumNextLevel; }
    void SetNextLevel(int a_iLevel) { m_i32NumNextLevel = a_iLevel; }
    IKBaseClass* GetLevel() const { return m_pLevel; }
    IKPlayer* GetPlayer(int a_iIndex) const;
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
    // The base's parts of slots 18, 19, 20 and 23.
    int InitBase();
    void ShutdownBase();
    int BeginGameBase();
    void ResetSavesBase();

    int m_i32NumNextLevel = -1;
    IKBaseClass* m_pLevel = nullptr;
    IKBaseClass* m_pPlayers = nullptr; // the first element of the player array
    std::uint32_t m_uPlayerSize = 0;
    CFileInMem* m_pSaveMemory = nullptr;
    IKFile* m_pSaveFile = nullptr;
    int m_iSelectedSlot = -1;
    std::uint32_t m_uProgressFlags = 0;
    std::uint8_t m_uHeroSkins = 0;
};
