#pragma once

#include "Kernel/Memory/oCTSingleton.h"
#include "Engine/Game/oCConsolesRootGs.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCQ1LevelLoadingScreen.h"
#include "Game/FrontEnd/oCQ1LoadingScreen.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <cstdint>

class oCBasicFModEventGo;
class oCUILabel;
class oCVideoGs;
struct oSLoadedLevel;

// Start-up progress of the root state.
enum class oSQ1RootGsState : std::uint32_t
{
    RootSettingLoadNotStarted = 0, // waiting for the splash videos to end
    RootSettingLoadStarted = 1,    // the root loading screen runs
    EngagementRestart = 2,         // engagement given up: ready again next frame
    ReadyForEngage = 3,            // root level loaded; the engagement screen may come
    SavesLoadNotStarted = 4,       // engaged; the saves loading screen was started
    SavesLoadStarted = 5,          // the saves loading screen runs
    SavesLoadWaiting = 6,          // the settings and the save slots are loading
    MainMenu = 7,                  // the main menu was pushed
};

// The game's root state: the bottom of the stack for the whole run. It owns
// the game scene (the current game scene while it is entered) and starts the
// game in order: the five splash videos, the root level ("Levels",
// "Game\\Game_Root.level.ot") behind a loading screen, after which the
// legacy game starts paused (not with "-cmdline"); the engagement screen;
// then the settings, the player profile and the save slots behind a second
// loading screen; last the main menu, pushed once. With a "-Level=" the run
// goes straight to that level: no splash videos, no engagement screen, and
// the play state comes in place of the main menu once the saves are loaded.
//
// Each frame it also switches between mouse mode and pad mode, applies a
// change of window focus to the input and the sound, keeps the save icon up
// at least 3 s, shows the pad-loss message, runs the game scene and, while
// the legacy game runs, the look switch and the legacy bridge's frame. The
// root settings object of the root level registers itself here.
class oCQ1RootGs : public oCConsolesRootGs, public oIQ1RootSettingsHolder, public oCTSingleton<oCQ1RootGs>
{
    oMETA_CLASS_DECLARE(oCQ1RootGs);

public:
    static constexpr std::uint32_t ClassId = 0x12771958;
    // The key code of Return in the input module's key table.
    static constexpr std::uint32_t StartKey = 74;
    static constexpr int FirstChapter = 1;
    static constexpr std::uint32_t SplashCount = 5;
    static constexpr float SplashMinimumSeconds = 1.0f;
    static constexpr float RootLoadingFadeSeconds = 0.5f;
    static constexpr float SaveIconMinimumSeconds = 3.0f;
    static constexpr float SaveIconDotsSeconds = 0.2f;
    // UI layers of the game's desktop: the engagement screen's, the pop-ups'
    // (by index, oCQ1Game::GetUiLayer) and the save icon's (by identifier).
    static constexpr std::uint32_t EngagementLayerIndex = 2;
    static constexpr std::uint32_t PopupLayerIndex = 4;
    static constexpr std::int32_t SaveIconLayerId = 0x1233eded;
    // The input module's mode flag on while gameplay input is allowed.
    static constexpr std::uint32_t GameplayInputFlag = 0x4;

    oGAME_STATE_VIRTUALS()

    oCQ1RootGs();
    ~oCQ1RootGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopping(const oSTime& a_rTime) override;
    // The base (splash videos, engagement), the input mode, then Return in
    // the main menu.
    void Update(const oSTime& a_rTime) override;
    // The base; the engagement logo; the focus; the start-up machine; the
    // save icon; the game scene's frame; while the legacy game runs the look
    // switch and the bridge's frame.
    void PostUpdate(const oSTime& a_rTime) override;

    // The engagement screen was given up: ready for a new one next frame.
    void RestartToEngagement() override;
    // Engaged: the saves load behind the second loading screen.
    void OnEngagementClosed() override;
    // The pad-loss message over everything, with the master bus paused.
    void ShowPadDisconnection(std::uintptr_t a_uValue) override;
    // The game's message box (oCQ1ModalSystemMessageGs): a single OK button
    // over the root settings' menu background.
    oCModalSystemMessageGs* NewDisconnectionMessage() override;
    void OnDisconnectionClosed() override;

    // Shows the save icon (its 3 s start again) or asks it to hide: at once
    // when its time has run out, else when it does.
    void ShowSaveIcon(bool a_bShow);

    oCQ1GameScene& GetScene() { return m_oScene; }
    // The scene's HUD: bound when the scene starts, released before it
    // stops, fed every frame while the legacy game runs.
    oCQ1BasicHud& GetHud() { return m_oHud; }
    // The registered root settings (null while none is). Settings that
    // register copy their bonus distance of the current performance profile
    // into the process-wide one (oSetQ1BonusDistance); while the state is
    // entered, the life cycle's Start copies it again from them.
    void SetRootSettings(oCQ1RootSettingsGo* a_pSettings) override;
    oCQ1RootSettingsGo* GetRootSettings() const override { return m_pRootSettings; }
    // The resource root the legacy game starts on (the engine's when empty);
    // set before the state is entered.
    void SetLegacyRoot(const char* a_pRoot) { m_sLegacyRoot.AssignCStr(a_pRoot ? a_pRoot : ""); }

    oSQ1RootGsState GetQ1State() const { return m_eQ1State; }
    oSLoadedLevel* GetRootLevel() const { return m_pRootLevel; }
    oCQ1LoadingScreen& GetRootLoadingScreen() { return m_oRootLoadingScreen; }
    oCQ1LoadingScreen& GetSavesLoadingScreen() { return m_oSavesLoadingScreen; }
    // The screen over the game scene's level changes (on the "NowSaving"
    // layer), the front-end calls' m_pLevelLoadingScreen while entered.
    oCQ1LevelLoadingScreen& GetLevelLoadingScreen() { return m_oLevelLoadingScreen; }
    oC2dWindowDescHolder& GetSaveIconHolder() { return m_oSaveIconHolder; }
    oCVideoGs* GetSplash(std::uint32_t a_uIndex) const { return a_uIndex < SplashCount ? m_apSplash[a_uIndex] : nullptr; }
    bool IsSaveIconHideRequested() const { return m_bSaveIconHideRequested; }
    float GetSaveIconTime() const { return m_fSaveIconTime; }
    bool IsPadMessageShown() const { return m_bPadMessageShown; }
    bool IsListeningToSaves() const { return m_bSavesListening; }
    // Whether the run goes straight to the "-Level=" level.
    bool IsLevelRun() const { return m_bLevelRun; }

private:
    bool HasPlayState() const;
    void UpdateInputMode();
    void UpdateFocus();
    void UpdateStartup(const oSTime& a_rTime);
    void UpdateSaveIcon(float a_fDelta);
    void UpdateEngagementLogo();
    void SetUpEngagementScreens();
    void LoadSaveIcon();
    // The "MAINMENU" event object of the root level (null: none).
    oCBasicFModEventGo* FindMenuMusic() const;

    // The loading screens' calls.
    static void OnRootLevelLoadPoint(void* a_pUser, void* a_pArgument, oCGameLoadingScreen* a_pScreen);
    static void OnRootLoadingFinished(void* a_pUser, oCGameLoadingScreen* a_pScreen);
    static void OnSavesLoadPoint(void* a_pUser, void* a_pArgument, oCGameLoadingScreen* a_pScreen);
    void LoadRootLevel();
    void FinishRootLoading();
    void StartSavesLoad();
    void OnSavesEvent(oSSaveRequest* a_pRequest);
    void StopListeningToSaves();
    static void OnSystemMessageClosed(void* a_pUser, bool a_bShown);

    oCQ1GameScene m_oScene;
    oCQ1BasicHud m_oHud;
    oCQ1LoadingScreen m_oRootLoadingScreen;
    oCQ1LoadingScreen m_oSavesLoadingScreen;
    oCQ1LevelLoadingScreen m_oLevelLoadingScreen;
    oSLoadedLevel* m_pRootLevel = nullptr;
    oSQ1RootGsState m_eQ1State = oSQ1RootGsState::RootSettingLoadNotStarted;
    oCQ1RootSettingsGo* m_pRootSettings = nullptr;
    bool m_bEngagementLogoPending = false;
    oC2dWindowDescHolder m_oSaveIconHolder;
    bool m_bSaveIconHideRequested = false;
    float m_fSaveIconTime = 0.0f;
    float m_fSaveIconDotsTime = 0.0f;
    std::uint32_t m_uSaveIconDots = 0;
    oCUILabel* m_pSaveIconLabel = nullptr;
    bool m_bFocusInputPending = false;
    bool m_bFocusSoundPending = false;
    bool m_bKeyboardMouseActive = false;
    bool m_bPadActive = false;
    bool m_bPadMessageShown = false;

    // The splash videos, queued with the base until it pushes them (it owns
    // them until then, the stack after).
    oCVideoGs* m_apSplash[SplashCount] = {};
    oCString m_sLegacyRoot;
    bool m_bFocused = true;
    bool m_bLevelRun = false;
    bool m_bSavesListening = false;
    bool m_bSavesLoadedOnce = false;
    bool m_bInstalled = false;
};
