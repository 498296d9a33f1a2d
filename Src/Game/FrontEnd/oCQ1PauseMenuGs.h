#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include <cstdint>

class oCModalSystemMessageGs;
class oCQ1GameScene;
class oCUIGameButton;
class oCUILabel;
class oCUINavigableZone;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The in-game menu over the play state (or over the map): it pauses its
// scene, and unless it was opened from the map the chapter clock, for its
// whole life, and resumes them when it leaves. Its entries are the button
// frames of "STANDARD_FRAME"'s "MENU" zone (each with "BUTTON", "LABEL" and
// "BG"): resume, combos, collection (from the map only), options,
// difficulty, give up (while a stele challenge runs), quit to map (not from
// the map), tutorial and quit. The menus they open go above it; the press
// that opened the menu cannot close it, since its first update only starts
// it. The opener sets m_pGameScene, m_bKinematic and m_bFromMap, then
// pushes it at once.
class oCQ1PauseMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1PauseMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x10E16F45;

    enum EEntry : std::int32_t
    {
        Resume,
        Combos,
        Collection,
        Options,
        Difficulty,
        GiveUp,
        QuitToMap,
        Tutorial,
        Quit,
        EntryCount
    };
    static const char* const EntryNames[EntryCount];

    oGAME_STATE_VIRTUALS()

    // Loads "Menus\PauseMenu.level.ot" (unless a window is attached
    // already), pauses the scene and the clock, builds the entries.
    void Enter(const oSTime& a_rTime) override;
    // Gameplay input back, the scene and the clock resumed, then the state
    // menu's leave.
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // The menu fades out under a menu it opened and back in when it closes;
    // the buttons are then laid out again (texts may have changed).
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopping(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Update's steps with the actions given: the first update only starts
    // the menu; then the navigation, and "Navigate Start" or "Navigate
    // Cancel" close it.
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);
    // An entry's button was pressed (what the table of entries does).
    void Press(EEntry a_eEntry);
    // An entry's button took the focus.
    void Focus(EEntry a_eEntry);
    // Closes the state above (with its own) when there is one, and the menu.
    void CloseMenu();
    // The widths of the entries and their groups, then their heights.
    void LayoutButtons();

    oCUIWindow* GetEntry(EEntry a_eEntry) const;
    oCUIGameButton* GetButton(EEntry a_eEntry) const;
    bool IsEntryShown(EEntry a_eEntry) const;
    EEntry GetFocused() const { return m_eFocused; }
    bool IsStarted() const { return m_bStarted; }
    oCUINavigableZone* GetMenu() const { return m_pMenu; }

    // Whether a stele challenge runs (the give-up entry shows); by default
    // the HUD feed's running challenge. Tests replace it.
    static bool (*s_pfnChallengeRunning)();
    // The confirmed quit-to-map message's change of level; by default the
    // game's legacy level change to the map, sector 0.
    static void (*s_pfnQuitToMap)(oCQ1PauseMenuGs* a_pMenu);

    oCQ1GameScene* m_pGameScene = nullptr;
    bool m_bKinematic = false;
    bool m_bFromMap = false;

private:
    void BuildStandardFrame();
    void SetupEntries();
    void DrawFocused(EEntry a_eEntry, bool a_bFocused);
    EEntry EntryOfButton(const oCUIGameButton* a_pButton) const;
    void OnEntryPressed(oCUIGameButton* a_pButton);
    void OnEntryFocused(oCUIGameButton* a_pButton);
    void OnSelectPressed(oCUIGameButton* a_pButton);
    void SetNextState(oIGameState* a_pState);
    void PushMessage(const char* a_pTitle, const char* a_pMessage,
                     void (*a_pfnResult)(void*, oCModalSystemMessageGs*, bool));
    static void OnQuitToMapAnswered(void* a_pUser, oCModalSystemMessageGs* a_pMessage, bool a_bAccepted);
    static void OnQuitAnswered(void* a_pUser, oCModalSystemMessageGs* a_pMessage, bool a_bAccepted);

    oCUINavigableZone* m_pMenu = nullptr;
    oCUIWindow* m_pCenterButtons = nullptr;
    oCUIWindow* m_apEntries[EntryCount] = {};
    oCUIGameButton* m_apButtons[EntryCount] = {};
    bool m_abShown[EntryCount] = {};
    EEntry m_eFocused = Resume;
    bool m_bStarted = false;
    bool m_bBackPressed = false;
    bool m_bPausedClock = false;
    oSQ1InputPrompts m_oPrompts;
    oCUIWindow* m_pTitleFrame = nullptr;
    oCTResourceRef<oCTexture> m_rBackground;
};
