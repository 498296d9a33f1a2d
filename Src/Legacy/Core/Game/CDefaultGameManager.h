#pragma once

#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKPlayer.h"

// The default player (12, 97; class word 6220).
class CKDefaultPlayer : public IKPlayer
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 97);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKPlayer::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return 97; }
    // The progress flags (not the restore mark).
    void CopyFrom(const IKPlayer& a_rOther) override { m_uProgressFlags = a_rOther.m_uProgressFlags; }
    void Restart() override
    {
        m_uProgressFlags = 0;
        m_uRestoreMark = 0;
    }
};

// The legacy engine's own game manager (12, 49; class word 3148): no
// game-slot chooser, a tracked position at the origin, its level updated
// while the time runs, requested level changes performed between frames.
class CDefaultGameManager : public IKGameManager
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 49);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGameManager::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 49; }
    // Gives the camera service the input's "Camera" map (none without an
    // input module or such a map) and has the cinematic service stop and
    // reset its scenes.
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    // A requested level: one idle frame, the level change, then the game
    // layer is told 0. Otherwise, while the time runs, the level's Update.
    void Update(IKTime* a_pTime) override { UpdateBase(a_pTime); }
    int Init() override { return InitBase(); }
    void Shutdown() override { ShutdownBase(); }
    // In the localisation manager's start language.
    int StartGame() override;
    // Sets the game loop's hold request at the current real time.
    void RequestQuit() override { RequestQuitBase(); }
    void NewGame() override { NewGameBase(); }
    void OpenLoadSave(bool) override {}
    // -1, not choosing (0).
    std::uint8_t GetChosenSlot(bool a_bFlag, int* a_piSlot) override;
    void BackToPreviousScreen(bool) override {}
    std::uint32_t GetPlayerClass() const override { return CKDefaultPlayer::ClassWord; }
    KV3d GetRespawnPoint() const override { return KV3d(); }
    int GetGameConstant() const override { return 5; }

protected:
    // The localisation manager's.
    int GetCurrentLanguage() const override;
};
