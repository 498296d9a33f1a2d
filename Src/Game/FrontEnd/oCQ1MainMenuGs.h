#pragma once

#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Game/FrontEnd/oCQ1LoadingScreen.h"

#include <cstdint>

class oCQ1GameScene;
class oCResourceRef;
class oCUIGameButton;
class oCUINavigableZone;
class oCUIWindow;
class oCModalSystemMessageGs;
class oCQ1RootGs;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The title menu. Pushed by the root state once the settings and the save
// slots are loaded, it stays under everything it opens (the play state
// included) and comes back when they close. Its seven buttons follow the
// save slots: "Continue" needs slot 0, "Load" any slot; "SELECTOR" sits
// behind the selected button. A game starts in one of three launch modes:
// new game (both launch flags clear), continue, load. A new game launches
// behind the launch loading screen: it fades in over the menu, holds while
// the states above the menu close, creates the play state at its load point
// and fades out over the play state's first second (the menu's update runs
// under the play state).
class oCQ1MainMenuGs : public oCGameMainMenuGs
{
    oMETA_CLASS_DECLARE(oCQ1MainMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x0e83dc92;

    enum EButton : std::uint32_t
    {
        Continue,
        New,
        Load,
        Chapters,
        Settings,
        Credit,
        Quit,
        ButtonCount
    };
    static const char* const ButtonNames[ButtonCount];

    // What the slots make of the buttons: whether "Continue" and "Load" are
    // enabled, and the button selected first.
    struct oSButtonStates
    {
        bool m_bContinueEnabled = false;
        bool m_bLoadEnabled = false;
        EButton m_ePreferred = New;
    };
    static oSButtonStates ButtonStatesFor(bool a_bSlot0Used, bool a_bAnySlotUsed);

    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Re-reads the slots; with a_bInitial selects the preferred button and
    // focuses it, otherwise selects the previous selection again.
    void RefreshButtons(bool a_bInitial);
    void SelectButton(oCUIWindow* a_pFrame);
    // Creates the play state with the launch flags as the menu's next state;
    // while a state is open above the menu, waits until it has closed.
    void Launch();
    void OnDifficultyChosen(bool a_bChosen);
    void OnSaveChosen(bool a_bChosen);
    void OnQuitAnswered(bool a_bQuit);
    // The launch screen's callbacks: shown, it asks the states above to
    // close and holds until they have (closing); at its load point the play
    // state is created; finished, the menu's window hides.
    void OnLaunchClosing();
    void OnLaunchLoadPoint();
    void OnLaunchLoadingFinished();
    // The close screen finished: the states above close.
    void OnCloseScreenFinished();
    // Quitting a game to the menu: the close screen fades in over the
    // states above the menu, which close once it is shown; it finishes when
    // none is left (also when they close sooner by themselves). It runs on
    // the kernel's clock (the game's stands still under the pause menu).
    // Nothing without a state above or while the close screen already runs.
    void CloseSubStatesBehindScreen();
    // The menu below a state on the stack (searching down); null when none.
    static oCQ1MainMenuGs* FindBelow(const oIGameState* a_pState);
    // Starts play from a chapter save (the chapter save select's choice):
    // slot 0 takes what the file the reference names holds once it was read
    // whole into a slot of its own, then the game continues from slot 0. A
    // file that cannot be read or loaded leaves slot 0 as it was, starts
    // nothing, is said on standard error and answers false.
    bool StartFromChapter(const oCResourceRef& a_rSave);

    // The button presses (through the frame's "BUTTON").
    void Press(EButton a_eButton);

    oCUIWindow* GetButtonFrame(EButton a_eButton) const { return m_apFrames[a_eButton]; }
    oCUIWindow* GetSelectedFrame() const { return m_pSelectedFrame; }
    oCUINavigableZone* GetMenuZone() const { return m_pMenuZone; }
    bool IsLaunchPending() const { return m_bLaunchPending; }
    bool IsLaunchLoad() const { return m_bLaunchLoad; }
    bool IsLaunchContinue() const { return m_bLaunchContinue; }
    oCQ1LoadingScreen& GetLaunchLoadingScreen() { return m_oLaunchLoadingScreen; }
    oCQ1LoadingScreen& GetCloseLoadingScreen() { return m_oCloseLoadingScreen; }
    const oCResourceRef& GetFirstLevelDesc() const { return m_oFirstLevelDesc; }

    static constexpr float LaunchFadeSeconds = 0.5f;
    static constexpr float CloseFadeSeconds = 0.5f;
    // The version label shows and hides when the key is pressed while the
    // held key is down (the input module's key codes).
    static constexpr std::uint32_t VersionComboKey = 22;
    static constexpr std::uint32_t VersionComboHeldKey = 3;
    static constexpr std::uint32_t VersionComboPadKey = 144;
    static constexpr std::uint32_t VersionComboHeldPadKey = 146;
    static bool IsVersionComboPressed();

    // While the window holds no "MENU" navigation (its buttons are not
    // navigable elements), "Navigate Validate" presses the selected button.
    // True when it did.
    bool ValidateSelection(const oQ1Menu::oSNavigationActions& a_rActions);

private:
    void SetupButton(EButton a_eButton, bool a_bEnabled);
    void SetButtonEnabled(EButton a_eButton, bool a_bEnabled);
    bool MayPress() const;
    void OnButtonClicked(oCUIGameButton* a_pButton);
    // A button took the focus (pad navigation): its frame is selected.
    void OnButtonFocused(oCUIGameButton* a_pButton);
    // The "MENU" zone's focus on the frame's element, else its first one.
    void FocusZoneOn(const oCUIWindow* a_pFrame);
    static void OnQuitMessageAnswered(void* a_pUser, oCModalSystemMessageGs* a_pState, bool a_bAccepted);
    static void OnDifficultyResult(void* a_pMenu, bool a_bResult);
    static void OnSaveResult(void* a_pMenu, bool a_bResult);
    void ReplayShow();
    void SetUpLoadingScreens();
    void UpdateLoadingScreens(float a_fDelta);
    // The kernel clock's time since the close screen's previous update.
    float CloseScreenDelta();
    // Whether a state is open above the menu (pushed or about to be).
    bool HasSubState() const;
    void CloseSubStates();
    static void OnLaunchStep(void* a_pMenu, float a_fFrameTime);
    static void OnLaunchLoadPointCall(void* a_pMenu, void* a_pArgument, oCGameLoadingScreen* a_pScreen);
    static void OnLaunchFinishedCall(void* a_pMenu, oCGameLoadingScreen* a_pScreen);
    static void OnCloseFinishedCall(void* a_pMenu, oCGameLoadingScreen* a_pScreen);

    oCQ1RootGs* m_pRootState = nullptr;
    oCQ1GameScene* m_pScene = nullptr;
    oCUIWindow* m_apFrames[ButtonCount] = {};
    oCUIGameButton* m_apButtons[ButtonCount] = {};
    oCUIWindow* m_pSelector = nullptr;
    oCUIWindow* m_pButtons = nullptr;
    oCUIWindow* m_pSelectedFrame = nullptr;
    oCUIWindow* m_pProfileElement = nullptr;
    oCUIWindow* m_pNameLabel = nullptr;
    oCUIWindow* m_pNameShadowLabel = nullptr;
    oCUIWindow* m_pVersionLabel = nullptr;
    oCUINavigableZone* m_pMenuZone = nullptr;
    // What the launch screen loads for a new game: the first level's first
    // sector (empty until needed), and a second description that stays
    // empty.
    oCTResourceRef<oCGameStream> m_oFirstLevelDesc;
    oCTResourceRef<oCGameStream> m_oSecondLevelDesc;
    oCQ1LoadingScreen m_oLaunchLoadingScreen;
    oCQ1LoadingScreen m_oCloseLoadingScreen;
    // The kernel clock's time of the close screen's previous update.
    std::int64_t m_iCloseScreenClock = 0;
    bool m_bLaunchPending = false;
    bool m_bLaunchLoad = false;
    bool m_bLaunchContinue = false;
};
