#pragma once

#include "Engine/Game/oCGameCreditsGs.h"

#include <cstdint>

class oCGameScene;
class oCUIWindow;
class oIGame;

// The game's credits screen on the engine's credits state: opened by the
// main menu's credits button and by the play state at the end of the game.
// Besides the engine's scrolling it fades a "FADE" element out before it
// closes, may skip the fade-in and hide "BACKGROUND", gives five named lines
// fixed extra room, and holds the gameplay and interface input modes and
// the legacy bridge's credits mode while it runs.
class oCQ1GameCreditsGs : public oCGameCreditsGs
{
    oMETA_CLASS_DECLARE(oCQ1GameCreditsGs);

public:
    static constexpr std::uint32_t ClassId = 0x11E0824B;
    // The desktop layer the screen is built on ("Menu").
    static constexpr std::int32_t UiLayerId = 0x117C80AD;
    // The input mode bits the credits turn on while they run.
    static constexpr std::uint32_t InputModes = 0x4 | 0x10;

    enum class EOwner
    {
        MainMenu,
        EndOfGame,
    };

    oGAME_STATE_VIRTUALS()

    // A configured screen for its owner (not pushed): the game, the scene,
    // the root settings' credits, the fixed description on the "Menu"
    // layer, the three line kinds, the navigation actions (cancel, down
    // fast, up slow) and the owner's switches. Null without a scene. The
    // credits music is the owner's to start.
    static oCQ1GameCreditsGs* CreateFor(EOwner a_eOwner, oIGame* a_pGame, oCGameScene* a_pScene);

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void DestroyWindows() override;
    void Scrolling(std::int32_t a_iEvent, const oSTime& a_rTime) override;
    void Ending(std::int32_t a_iEvent, const oSTime& a_rTime) override;

    void EnableFadeOutAtEnd() { m_bFadeOutAtEnd = true; }
    void DisableFadeIn() { m_bFadeIn = false; }
    void HideBackground() { m_bShowBackground = false; }

    oCUIWindow* m_pFade = nullptr;
    float m_fEndFadeTime = 0.0f;
    bool m_bFadeOutAtEnd = false;
    bool m_bFadeIn = true;
    bool m_bShowBackground = true;

protected:
    // Shown at once with no start delay when the fade-in is off.
    void StartShowing() override;
    // The label keeps its height on five named lines, which get four text
    // lines more or less room; every other label becomes one text height
    // tall and the line follows. A line never gets a negative height.
    void FitLine(const oCGameCreditsLine& a_rLine, oCUIWindow* a_pLineWindow, oCUILabel* a_pLabel) override;

private:
    // The input mode bits as they stood at Enter, put back at Leave.
    std::uint32_t m_uModesBefore = 0;
    bool m_bEntered = false;
};
