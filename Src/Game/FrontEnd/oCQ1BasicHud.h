#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Gl/oCUiTextHooks.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"
#include "Game/World/oCLegacyCinematicWindows.h"

#include <cstdint>

class oC2dElementDesc;
class oCQ1BasicHudSettingsGo;
class oCQ1RootSettingsGo;
class oCGameScene;
class oCUIGameInputDisplay;
class oCUIGauge;
class oCUILabel;
class oCUIWindow;
class oIGame;
struct oSQ1GameMode;

// The in-game head-up display: the UI level "InGame\\HUD.level.ot" (folder
// "Ui") on the desktop layer 0x1190114f, every indicator three times, once
// per look ("ORIGINAL", "REMASTER", "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS"),
// under "HUD_ROOT". Every operation updates the three groups, keeps the
// last value it applied and touches the windows only when that changed; the
// first call after Bind always applies. Missing elements are skipped.
//
// A copy refers to the same windows as the original and owns none of them:
// only the HUD that bound the window releases it. Main thread only.
class oCQ1BasicHud : public oC2dWindowDescHolder
{
    oMETA_CLASS_DECLARE(oCQ1BasicHud);

public:
    static constexpr std::uint32_t ClassId = 0x1078e9f5;
    static constexpr std::uint32_t LayerId = 0x1190114f;
    static constexpr std::uint32_t LookCount = 3;
    static constexpr std::uint32_t LookOriginal = 0;
    static constexpr std::uint32_t LookRemaster = 1;
    static constexpr std::uint32_t LookBlackBars = 2;
    static constexpr std::uint32_t LifePictureCount = 6;
    static constexpr float PointsPerSecond = 6.0f;
    static constexpr float DeathScreenSeconds = 5.0f;
    static constexpr float SubtitleFadeSeconds = 0.2f;
    static constexpr float SubtitleOldSeconds = 0.5f;

    static constexpr float GoSeconds = 2.0f;
    static constexpr float ResultsSeconds = 5.0f;
    static constexpr float LockMessageSeconds = 4.0f;
    static constexpr float GameModeInfoSeconds = 10.0f;
    // Below this many seconds left the parkour clock turns to its hurry label.
    static constexpr float HurrySeconds = 10.0f;
    // The common text key of "DefiText_Activated".
    static constexpr std::uint32_t ActivatedTextKey = 113;
    // The feedback effect windows, in this order.
    static constexpr std::uint32_t EffectCount = 11;
    static constexpr std::uint32_t EffectButtonSelected = 0;
    static constexpr std::uint32_t EffectButtonClicked = 1;
    static constexpr std::uint32_t EffectChallengeSuccess = 2;
    static const char* GetEffectName(std::uint32_t a_uEffect);

    // The end of a stele challenge as its panels show it: 1 won (the
    // victory panel), 2 time's up, any other out of the play zone (the
    // game-over panel).
    struct oSChallengeResult
    {
        std::int32_t m_iOutcome = 0;
        bool m_bTimeAttack = false;
        float m_fTime = -1.0f;
        float m_fBestTime = -1.0f;
        float m_fGoldTime = 0.0f;
        float m_fSilverTime = 0.0f;
        float m_fBronzeTime = 0.0f;
    };

    // One look's game-mode panels (medal arrays: gold, silver, bronze).
    struct oSGameModePanel
    {
        oCUIWindow* m_pFrameTop = nullptr;
        oCUILabel* m_pReadyGo = nullptr;
        oCUIWindow* m_pGo = nullptr;
        oCUIWindow* m_pFrameRight = nullptr;
        oCUIWindow* m_pGameOverFrame = nullptr;
        oCUIWindow* m_pTimesUp = nullptr;
        oCUIWindow* m_pOutOfZone = nullptr;
        oCUIWindow* m_pSteleFrame = nullptr;
        oCUIWindow* m_pHeaderAttack = nullptr;
        oCUIWindow* m_pHeaderParkour = nullptr;
        oCUILabel* m_pSteleName = nullptr;
        oCUIWindow* m_pMedals = nullptr;
        oCUIWindow* m_apWon[3] = {};
        oCUIWindow* m_apOngoing[3] = {};
        oCUILabel* m_apSteleTimes[3] = {};
        oCUILabel* m_pSteleBest = nullptr;
        oCUIWindow* m_pLockFrame = nullptr;
        oCUIWindow* m_pUnlockFrame = nullptr;
        oCUIWindow* m_pVictoryFrame = nullptr;
        oCUIWindow* m_pVictoryBgAttack = nullptr;
        oCUIWindow* m_pVictoryBgParkour = nullptr;
        oCUILabel* m_pVictoryTime = nullptr;
        oCUILabel* m_pVictoryBest = nullptr;
        oCUIWindow* m_apVictoryMedals[3] = {};
        oCUIWindow* m_apVictoryMedalsWon[3] = {};
        oCUILabel* m_apVictoryTimes[3] = {};
        oCUIWindow* m_pNoMedal = nullptr;
        oCUIWindow* m_pCounterFrame = nullptr;
        oCUIWindow* m_pAttackFrame = nullptr;
        oCUIWindow* m_pAttackFrameStd = nullptr;
        oCUILabel* m_pAttackTime = nullptr;
        oCUIWindow* m_pAttackFrameFrozen = nullptr;
        oCUILabel* m_pAttackFrozenTime = nullptr;
        oCUIWindow* m_pAttackFrozenBg = nullptr;
        oCUIWindow* m_pAttackGaugeFrame = nullptr;
        oCUIGauge* m_pAttackGauge = nullptr;
        oCUIWindow* m_pParkourFrame = nullptr;
        oCUILabel* m_pParkourTime = nullptr;
        oCUILabel* m_pParkourHurry = nullptr;
        oCUILabel* m_pParkourCurrent = nullptr;
        oCUILabel* m_pParkourTotal = nullptr;
        // The victory or game-over frame of the last result.
        oCUIWindow* m_pResultFrame = nullptr;
    };

    // One look's indicators.
    struct oSLookGroup
    {
        oCUIWindow* m_pLook = nullptr;
        oCUIWindow* m_apSides[4] = {};
        oCUIWindow* m_pPlayerFrame = nullptr;
        oCUIWindow* m_pLifeFrame = nullptr;
        oC2dElementDesc* m_pLifeTemplate = nullptr;
        oC2dElementDesc* m_pLifeSeparator = nullptr;
        oCTVector<oCUIWindow*> m_vpLives;
        oCUIWindow* m_pCollectibleFrame = nullptr;
        oCUILabel* m_pCollectibleLabel = nullptr;
        oCUIWindow* m_pCollectibleBg = nullptr;
        oCUIWindow* m_pCollectibleImg = nullptr;
        oCUIWindow* m_pComboFrame = nullptr;
        oCUIGauge* m_pComboCharging = nullptr;
        oCUIGauge* m_pComboActivated = nullptr;
        oCUIWindow* m_apComboBearings[3] = {};
        oCUIWindow* m_apComboBearingFx[3] = {};
        bool m_abBearingFxRunning[3] = {};
        oCUIWindow* m_pComboText = nullptr;
        oCUIWindow* m_pFxCharging = nullptr;
        oCUIWindow* m_pFxActivated = nullptr;
        oCUIWindow* m_pPotion = nullptr;
        oCUIGauge* m_pPotionGauge = nullptr;
        oCUIWindow* m_pPotionSparkle = nullptr;
        oCUIWindow* m_pTorch = nullptr;
        oCUIGauge* m_pTorchGauge = nullptr;
        oCUIWindow* m_apTorchVfx[3] = {};
        oCUIWindow* m_pLaurelFrame = nullptr;
        oCUILabel* m_pLaurelLabel = nullptr;
        oCUIWindow* m_pLaurelImg = nullptr;
        oCUIWindow* m_pLaurelSparkle = nullptr;
        oCUIWindow* m_pLockFrame = nullptr;
        oCUIWindow* m_pLockTypes = nullptr;
        oCUILabel* m_pLockLabel = nullptr;
        oCUIWindow* m_pLockBg = nullptr;
        // By lock icon: collectible, boss, tamer, turtle, roman, centurion, default.
        oCUIWindow* m_apLockIcons[7] = {};
        oCUIWindow* m_pChallengeFrame = nullptr;
        oCUILabel* m_pChallengeLabel = nullptr;
        oCUIWindow* m_pChallengeCollectible = nullptr;
        oCUIWindow* m_pChallengeBg = nullptr;
        oCUILabel* m_pMultiplierLabel = nullptr;
        oCUIWindow* m_pMultiplierIcon = nullptr;
        oCUIWindow* m_pMultiplierSparkle = nullptr;
        oCUIWindow* m_pMultiplierFrame = nullptr;
        oCUILabel* m_pChallengeMultiplierLabel = nullptr;
        oCUIWindow* m_pInteraction = nullptr;
        oCUILabel* m_pInteractionLabel = nullptr;
        oCUIWindow* m_pInteractionBg = nullptr;
        oSGameModePanel m_oGameMode;
    };

    oCQ1BasicHud();
    ~oCQ1BasicHud() override;
    // Takes over every value: the copy refers to the original's windows,
    // owns none of them and has a post-drawer of its own.
    oCQ1BasicHud(const oCQ1BasicHud& a_rOther);
    oCQ1BasicHud& operator=(const oCQ1BasicHud&) = delete;

    // The HUD the feed and the legacy texts reach (null: none).
    static oCQ1BasicHud* GetCurrent();
    static void SetCurrent(oCQ1BasicHud* a_pHud);

    // Loads the window for the scene on the game's layer (the root window
    // when the layer is missing) over the area and binds it; false when it
    // does not load. A bound HUD is released first.
    bool Bind(oIGame* a_pGame, oCGameScene* a_pScene, const oCIntRect& a_rArea);
    // Builds the screen of a description held elsewhere under the parent
    // over the area and binds it (tests and the benchmark; no level held).
    bool BindDesc(oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent, const oCIntRect& a_rArea, oCGameScene* a_pScene);
    // The window unloaded and every element forgotten; harmless when unbound
    // and in a copy (which forgets what it refers to and frees nothing).
    void Release();
    bool IsBound() const { return m_pHudRoot != nullptr; }
    bool HasSubtitles() const { return m_apSubtitleBoxes[0] || m_apSubtitleBoxes[1] || m_apSubtitleBoxes[2]; }

    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;

    // --- Operations ---
    // a_bByLook: the sides of the current look's group only; else the
    // cinematic (remaster "TOP" alone), the remaster or the legacy groups.
    void ShowHud(bool a_bShow, bool a_bByLook, bool a_bCinematic);
    // Every group's sides hidden at once.
    void HideAllSides();
    void UpdateBlackBars();
    void SetLives(float a_fPoints, std::int32_t a_iPointsPerLife, std::int32_t a_iLives, bool a_bShown,
                  float a_fFrameTime);
    void SetCollectibles(std::int32_t a_iCount, bool a_bPulse, bool a_bShown);
    void SetCollectibleMultiplier(std::uint32_t a_uMultiplier, bool a_bChallengeLayout, bool a_bVisible,
                                  bool a_bBlinking, float a_fPeriod, float a_fFrameTime);
    void SetChallenge(std::int32_t a_iCount, std::int32_t a_iTotal, bool a_bShown);
    void SetLock(std::int32_t a_iType, std::int32_t a_iCount, bool a_bShown);
    void SetLaurels(std::int32_t a_iCount, std::int32_t a_iTotal, bool a_bShown);
    void SetTorch(float a_fFill, bool a_bShown, std::int32_t a_iStage);
    void SetPotion(float a_fFill, bool a_bShown);
    void SetCombo(float a_fTarget, bool a_bShown, bool a_bActivated, bool a_bTextShown, std::int32_t a_iLevel,
                  float a_fFrameTime);
    void SetInteraction(bool a_bHasText, const char* a_pText, std::int32_t a_iTextId, bool a_bVisible);
    // The hold time grows by the frame time while dead; the frame shows once
    // it passes 5 s (or at once with force); not dead hides it at once.
    void ShowDeathScreen(bool a_bDead, bool a_bForce, float a_fFrameTime);
    void SetSpeedrunTimer(float a_fTime, bool a_bShown);
    // Which subtitle box shows a text (see the source); true when one does.
    bool EvaluateSubtitle(const char* a_pText);
    void ShowSubtitle(const char* a_pText);
    void StampSubtitle();
    void HideSubtitles();
    // With a mode: its stele's name for the current legacy level (empty
    // outside levels 1 to 6 and stele indices 0 to 2), its icon, the unlock
    // mark and the activated message ("DefiText_Activated"), all shown;
    // without one the information is hidden.
    void SetGameModeInfo(const oSQ1GameMode* a_pMode, bool a_bUnlocked);
    // The same with the texts given.
    void SetGameModeInfo(const char* a_pSteleName, const char* a_pActivated, bool a_bTimeAttack, bool a_bUnlocked);
    void HideGameModeInfo();
    // The localised name the root settings give a stele (0 to 2) of a legacy
    // level (1 to 6); empty for anything else or without settings.
    static oCString GetSteleName(const oCQ1RootSettingsGo* a_pSettings, std::int32_t a_iLevel,
                                 std::int32_t a_iStele);

    // --- Game-mode panels (every look; the first look counts the holds down) ---
    // While seconds are left the ready label shows them rounded up; then
    // the go label shows for 2 s of frame time; force hides both at once.
    void ShowReadyCountdown(float a_fSecondsLeft, float a_fFrameTime, bool a_bForceHide);
    // The clock (its hurry label at 10 s or less) and the collected count.
    void ShowParkourCounter(float a_fTime, std::uint32_t a_uCurrent, std::uint32_t a_uTotal, bool a_bShow,
                            bool a_bImmediate);
    // The standard clock, or while frozen time remains the frozen clock with
    // its gauge at remaining / total; also the frozen screen.
    void ShowTimeAttackCounter(float a_fTime, float a_fRemaining, float a_fTotal, bool a_bShow, bool a_bImmediate);
    // Every look's "GAME_MODES_COUNTER_FRAME".
    void ShowGameModeCounters(bool a_bShow);
    // A stele's panel: header by kind, name, and unless locked its three
    // medal times, the won medal and the best time.
    void ShowSteleInfo(const oSQ1GameMode* a_pStele, bool a_bShow, bool a_bImmediate);
    // A result (null: none new) fills the victory or the game-over panel,
    // which then holds 5 s; a won challenge also plays the success effect.
    void ShowChallengeResults(const oSChallengeResult* a_pResult, float a_fFrameTime, bool a_bShow,
                              bool a_bImmediate);
    // Kind 1 the lock message, 2 the unlock message (any other: none new),
    // each held 4 s; force hides at once.
    void ShowLockMessage(std::int32_t a_iKind, float a_fFrameTime, bool a_bForceHide);
    float GetReadyHold() const { return m_fReadyHold; }
    float GetResultsHold() const { return m_fResultsHold; }
    float GetLockHold() const { return m_fLockHold; }

    // --- Feedback effects ---
    // Stops the effect, shows its window at once and starts it again.
    void PlayEffect(std::uint32_t a_uEffect);
    void StopEffect(std::uint32_t a_uEffect);
    oCUIWindow* GetEffect(std::uint32_t a_uEffect) const { return a_uEffect < EffectCount ? m_apEffects[a_uEffect] : nullptr; }

    // What the play state asks of the current HUD (its oSHudCalls): the
    // named look's sides alone, or none.
    void ShowIndicatorGroup(const char* a_pGroup);

    // Whether the original look's black bars are wanted.
    bool IsBlackBarsLook() const;
    // "%02u:%02u:%02u" of minutes, seconds and hundredths; a negative or not
    // finite time writes zeros.
    static void SetTimeText(oCUILabel* a_pLabel, float a_fSeconds);
    static oCString FormatTime(float a_fSeconds);
    // 3 gold, 2 silver, 1 bronze, 0 none (a best time of -1 is none).
    static std::int32_t MedalRank(float a_fBest, float a_fGold, float a_fSilver, float a_fBronze);
    // The icon of a lock type (index of m_apLockIcons).
    static std::uint32_t LockIconOfType(std::int32_t a_iType);
    // The scene time the subtitles read (tests set it).
    void SetSceneTime(float a_fTime) { m_fSceneTime = a_fTime; }
    // What the legacy game says: whether a cinematic runs (tests set it).
    void SetCinematic(bool a_bCinematic) { m_bCinematic = a_bCinematic; }

    const oSLookGroup& GetLook(std::uint32_t a_uLook) const { return m_aLooks[a_uLook < LookCount ? a_uLook : 0]; }
    oCUIWindow* GetHudRoot() const { return m_pHudRoot; }
    oCGameScene* GetScene() const { return m_pScene; }
    oCUIWindow* GetDeathScreen() const { return m_pDeathScreen; }
    oCUILabel* GetGameModeName() const { return m_pGameModeName; }
    oCUIWindow* GetGameModeActivated() const { return m_pGameModeActivated; }
    oCUIWindow* GetGameModeFrozenScreen() const { return m_pGameModeFrozen; }
    oCUIWindow* GetIconAttack() const { return m_pIconAttack; }
    oCUIWindow* GetIconParkour() const { return m_pIconParkour; }
    oCUIWindow* GetGameModeUnlock() const { return m_pGameModeUnlock; }
    oCUIWindow* GetSubtitleBox(std::uint32_t a_uIndex) const { return a_uIndex < 3 ? m_apSubtitleBoxes[a_uIndex] : nullptr; }
    oCUILabel* GetSubtitleLabel(std::uint32_t a_uIndex) const { return a_uIndex < 3 ? m_apSubtitleLabels[a_uIndex] : nullptr; }
    float GetDisplayedPoints() const { return m_fDisplayedPoints; }
    float GetDisplayedCombo() const { return m_fComboFill; }
    float GetComboSpeed() const { return m_fComboSpeed; }
    float GetDeathScreenTime() const { return m_fDeathScreenTime; }
    float GetLastSubtitleTime() const { return m_fLastSubtitleTime; }
    oCQ1TextDrawRectModifier& GetTextRectModifier() { return m_oTextRectModifier; }
    oCQ1TextPostDrawer& GetTextPostDrawer() { return m_oTextPostDrawer; }
    // The hooks installed on the subtitle labels (their character filter).
    const oCUiTextHooks& GetTextHooks() const { return m_oTextHooks; }
    oCUIGameInputDisplay* GetInputDisplay() const { return m_pInputDisplay; }
    oCQ1BasicHudSettingsGo* GetSettings() const { return m_pSettings; }

private:
    // The hooks the subtitle labels draw their texts with: the post-drawer
    // draws through the drawer of the label being drawn.
    class oCTextHooks : public oCUiTextHooks
    {
    public:
        oCTextHooks(oCQ1TextDrawRectModifier* a_pModifier, oCQ1TextPostDrawer* a_pPostDrawer)
            : oCUiTextHooks(a_pModifier, a_pPostDrawer), m_pQ1PostDrawer(a_pPostDrawer)
        {
        }
        void BeginDraw(oIUIDrawer& a_rDrawer) const override { m_pQ1PostDrawer->SetDrawer(&a_rDrawer); }

    private:
        oCQ1TextPostDrawer* m_pQ1PostDrawer;
    };

    void BindElements(oCUIWindow* a_pRoot);
    void BindLook(oSLookGroup& a_rGroup, oCUIWindow* a_pLook);
    static void BindGameModePanel(oSGameModePanel& a_rPanel, oCUIWindow* a_pLook);
    void ResetGameModePanels();
    void ShowReadyCountdownIn(oSGameModePanel& a_rPanel, float a_fSecondsLeft, float a_fFrameTime, bool a_bForceHide,
                              bool a_bCountDown);
    void ShowChallengeResultsIn(oSGameModePanel& a_rPanel, const oSChallengeResult* a_pResult, float a_fFrameTime,
                                bool a_bShow, bool a_bImmediate, bool a_bCountDown);
    void ShowLockMessageIn(oSGameModePanel& a_rPanel, std::int32_t a_iKind, float a_fFrameTime, bool a_bForceHide,
                           bool a_bCountDown);
    const oCQ1RootSettingsGo* FindRootSettings() const;
    void ResetApplied();
    void RebuildLives(oSLookGroup& a_rGroup, std::int32_t a_iLives);
    void ShowLifePoints(std::int32_t a_iPoints, std::int32_t a_iPointsPerLife);

    oCIntRect m_oArea;
    oIGame* m_pGame = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCQ1BasicHudSettingsGo* m_pSettings = nullptr;
    oCQ1TextDrawRectModifier m_oTextRectModifier;
    oCQ1TextPostDrawer m_oTextPostDrawer;
    oCTextHooks m_oTextHooks{&m_oTextRectModifier, &m_oTextPostDrawer};
    // False in a copy: it never unloads the window.
    bool m_bOwnsWindow = true;
    oCUIWindow* m_pHudRoot = nullptr;
    oCUIWindow* m_pCommon = nullptr;
    oSLookGroup m_aLooks[LookCount];

    // Change detection: one applied flag and the last values per operation.
    bool m_bLivesApplied = false;
    std::int32_t m_iAppliedLives = 0;
    float m_fTargetPoints = 0.0f;
    float m_fDisplayedPoints = 0.0f;
    std::int32_t m_iShownPoints = -1;
    bool m_bPlayerShown = false;
    bool m_bCollectiblesApplied = false;
    std::int32_t m_iCollectibles = 0;
    bool m_bMultiplierApplied = false;
    std::uint32_t m_uMultiplier = 0;
    float m_fBlinkPhase = 0.0f;
    bool m_bChallengeApplied = false;
    std::int32_t m_iChallengeCount = 0;
    std::int32_t m_iChallengeTotal = 0;
    bool m_bLockApplied = false;
    std::int32_t m_iLockType = 0;
    std::int32_t m_iLockCount = 0;
    bool m_bLaurelsApplied = false;
    std::int32_t m_iLaurelCount = 0;
    std::int32_t m_iLaurelTotal = 0;
    std::int32_t m_iLaurelTaken = 0;
    bool m_bTorchApplied = false;
    float m_fTorchFill = 0.0f;
    std::int32_t m_iTorchStage = 0;
    bool m_bPotionApplied = false;
    float m_fPotionFill = 0.0f;
    bool m_bPotionShown = false;
    bool m_bComboApplied = false;
    float m_fComboFill = 0.0f;
    float m_fComboTarget = 0.0f;
    float m_fComboSpeed = 0.0f;
    bool m_bComboActivated = false;
    std::int32_t m_iComboLevel = 0;
    bool m_bInteractionApplied = false;
    std::int32_t m_iInteractionId = 0;
    bool m_bDeathApplied = false;
    bool m_bDead = false;
    float m_fDeathScreenTime = 0.0f;
    bool m_bDeathScreenShown = false;

    oCUIWindow* m_pDeathScreen = nullptr;
    oCUIWindow* m_pSpeedrunFrame = nullptr;
    oCUILabel* m_pTimerLabel = nullptr;
    oCUILabel* m_pGameModeName = nullptr;
    oCUIWindow* m_pIconParkour = nullptr;
    oCUIWindow* m_pIconAttack = nullptr;
    oCUIWindow* m_pGameModeUnlock = nullptr;
    oCUIWindow* m_pGameModeActivated = nullptr;
    oCUIWindow* m_pGameModeFrozen = nullptr;
    oCUIWindow* m_pBlackBarLeft = nullptr;
    oCUIWindow* m_pBlackBarRight = nullptr;
    oCUIWindow* m_pBlackScreen = nullptr;
    oCUIWindow* m_pBlackBorderTop = nullptr;
    oCUIWindow* m_pBlackBorderBottom = nullptr;
    // The legacy cinematics' letterbox bars shown in the engine's interface:
    // the two black borders, installed on the game layer's call table by
    // the HUD that bound its window (a copy's set stays empty).
    oCLegacyCinematicWindows m_oCinematicWindows;
    oCUIGameInputDisplay* m_pInputDisplay = nullptr;
    oCUIWindow* m_apEffects[EffectCount] = {};
    // The game-mode panels' holds (seconds left).
    float m_fReadyHold = 0.0f;
    float m_fResultsHold = 0.0f;
    float m_fLockHold = 0.0f;
    bool m_bResultWon = false;
    float m_fLastSubtitleTime = -1.0f;
    float m_fSceneTime = 0.0f;
    bool m_bCinematic = false;
    // "MSG_SUBTITLE", the black bars' and the shop's.
    oCUIWindow* m_apSubtitleBoxes[3] = {};
    oCUILabel* m_apSubtitleLabels[3] = {};
};
