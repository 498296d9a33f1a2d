/*
 * Binds the windows of the in-game HUD layout by name and keeps them in step with values handed in
 * by callers. Bind or BindDesc builds the window tree, BindElements collects the pointers and puts
 * everything in an empty state, and Release drops them again. The layout holds several looks with
 * equally named elements, so the setters write to each look while ShowHud decides whose sides are
 * visible. Many setters remember the last applied value and touch text or animation just on a
 * change. Timed panels share hold counters that run down by the frame time passed in.
 */
#include "Game/FrontEnd/oCQ1BasicHud.h"

#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1LookTransition.h"

#include <cmath>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1BasicHud, oCQ1BasicHud::ClassId, oCNullClass, oEMetaRoute::Static)

namespace
{
oCQ1BasicHud* s_pCurrentHud = nullptr;
// The HUD whose feedback windows the menus play.
const oCQ1BasicHud* s_pFeedbackHud = nullptr;

// Each name is a window name for BindElements and a group name for ShowIndicatorGroup. m_aLooks is
// filled by the same index, so the order has to agree with LookOriginal, LookRemaster and
// LookBlackBars.
const char* const kapLookNames[oCQ1BasicHud::LookCount] = {"ORIGINAL", "REMASTER",
                                                          "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS"};
const char* const kapSideNames[4] = {"TOP", "BOTTOM", "LEFT", "RIGHT"};
// LockIconOfType returns an index into this table, for example 5 for LOCK_CENTURION, and
// m_apLockIcons is bound in the same order. Moving a name means changing the returned numbers too.
const char* const kapLockIconNames[7] = {"LOCK_COLLECTIBLE", "LOCK_BOSS",   "LOCK_TAMER",  "LOCK_ROMAN_TURTLE",
                                         "LOCK_ROMAIN",      "LOCK_CENTURION", "LOCK_DEFAULT"};
const char* const kapEffectNames[oCQ1BasicHud::EffectCount] = {
    "BUTTON_SELECTED",     "BUTTON_CLICKED",      "VFX_CHALLENGE_SUCCESS", "FX_VOLUME_SOUND",
    "MUSIC_VOLUME_SOUND",  "VOICE_VOLUME_SOUND",  "OPTION_TOGGLE_PRESS",   "OPTION_LIST_CHANGED",
    "OPTION_RATIO_CHANGED", "OPTION_KEYBINDING_CHANGED", "TUTO_SHOW"};
const oCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const oCColor kGreen(0.2f, 0.87f, 0.09f, 1.0f);

oCUIWindow* Find(const oCUIWindow* a_pRoot, const char* a_pName) { return oQ1Menu::FindMenuElement(a_pRoot, a_pName); }

template <class T> T* FindAs(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return dynamic_cast<T*>(Find(a_pRoot, a_pName));
}

// Touches the window only when its visibility differs.
void Follow(oCUIWindow* a_pWindow, bool a_bVisible)
{
    // A null window is skipped, which lets a layout leave out elements without a test at each
    // call. Because a matching visibility makes no call, the setters can repeat the same state
    // without calling SetVisible again.
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, true);
}

void SetLabelText(oCUILabel* a_pLabel, const char* a_pText)
{
    if (a_pLabel && a_pLabel->GetText().DiffersCStr(a_pText))
        a_pLabel->SetText(a_pText);
}

void SetLabelColor(oCUILabel* a_pLabel, const oCColor& a_rColor)
{
    if (a_pLabel)
        a_pLabel->SetTextColor(a_rColor);
}

void Play(oCUIWindow* a_pWindow, const char* a_pAnim) { oQ1Menu::PlayElementAnim(a_pWindow, a_pAnim); }

void SetGauge(oCUIGauge* a_pGauge, float a_fValue)
{
    if (a_pGauge)
        a_pGauge->SetValue(a_fValue);
}

void SetAlpha(oCUIWindow* a_pWindow, float a_fAlpha)
{
    if (a_pWindow)
        a_pWindow->SetAlpha(a_fAlpha);
}

float Finite(float a_fValue) { return std::isfinite(a_fValue) ? a_fValue : 0.0f; }

// Shows or hides, faded unless immediate; only when the visibility differs.
void FollowFaded(oCUIWindow* a_pWindow, bool a_bVisible, bool a_bImmediate)
{
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, a_bImmediate);
}

void SetTimeOrNone(oCUILabel* a_pLabel, float a_fSeconds)
{
    // -1 stands for no recorded time and is compared exactly, as in MedalRank. Without this case
    // FormatTime would turn it into 00:00:00, which reads like a real time.
    if (a_fSeconds == -1.0f)
        SetLabelText(a_pLabel, "--:--:--");
    else
        oCQ1BasicHud::SetTimeText(a_pLabel, a_fSeconds);
}

void SetCountText(oCUILabel* a_pLabel, std::uint32_t a_uCount)
{
    if (!a_pLabel)
        return;
    char aText[16];
    std::snprintf(aText, sizeof(aText), "%u", a_uCount);
    SetLabelText(a_pLabel, aText);
}

// A hold runs down by the frame time (a frame time that is not finite or
// negative counts as none) and stops at 0.
void RunDown(float& a_rfHold, float a_fFrameTime)
{
    const float fDelta = std::isfinite(a_fFrameTime) && a_fFrameTime > 0.0f ? a_fFrameTime : 0.0f;
    a_rfHold = a_rfHold - fDelta > 0.0f ? a_rfHold - fDelta : 0.0f;
}

// The medal windows of a rank (3 gold, 2 silver, 1 bronze): only the won
// one shows.
void ShowWonMedal(oCUIWindow* const (&a_rapWindows)[3], std::int32_t a_iRank)
{
    // The arrays run gold, silver, bronze while ranks run 3, 2, 1, hence 3 - i: rank 2 shows index
    // 1. Rank 0 matches no index and hides all three.
    for (std::int32_t i = 0; i < 3; ++i)
        Follow(a_rapWindows[i], a_iRank == 3 - i);
}

void PlayEffectWindow(oCUIWindow* a_pWindow) { oQ1Menu::RestartEffectWindow(a_pWindow); }

// The play state's HUD calls, answered by the current HUD of that scene.
oCQ1BasicHud* HudOfScene(const oCQ1GameScene* a_pScene)
{
    // A call for another scene, for a null scene or while no HUD is current finds nothing, and the
    // wrappers below then do nothing. This keeps one scene's play state from changing a HUD that
    // belongs to another.
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    return pHud && a_pScene && pHud->GetScene() == a_pScene ? pHud : nullptr;
}

void CallShowIndicatorGroup(oCQ1GameScene* a_pScene, const char* a_pGroup)
{
    if (oCQ1BasicHud* pHud = HudOfScene(a_pScene))
        pHud->ShowIndicatorGroup(a_pGroup);
}

void CallHideIndicatorGroups(oCQ1GameScene* a_pScene)
{
    if (oCQ1BasicHud* pHud = HudOfScene(a_pScene))
        pHud->HideAllSides();
}

void CallShowHud(oCQ1GameScene* a_pScene, bool a_bShow, bool a_bByLook)
{
    if (oCQ1BasicHud* pHud = HudOfScene(a_pScene))
        pHud->ShowHud(a_bShow, a_bByLook, false);
}
} // namespace

oCQ1BasicHud::oCQ1BasicHud() = default;

oCQ1BasicHud::~oCQ1BasicHud()
{
    // The pointer is taken back before the members go. The registered play state calls may stay in
    // place, because HudOfScene returns null once no HUD is current.
    if (s_pCurrentHud == this)
        s_pCurrentHud = nullptr;
    Release();
}

// The copy borrows: it shares the window pointers and the applied state, but m_bOwnsWindow is
// false, so its Release does not unload the window and leaves the navigation feedback windows
// alone. Its pointers are usable only as long as the window tree of the source HUD exists. Members
// left out here, such as m_oCinematicWindows, start in their default state, so the copy holds no
// bars.
oCQ1BasicHud::oCQ1BasicHud(const oCQ1BasicHud& a_rOther)
    : oC2dWindowDescHolder(), m_oArea(a_rOther.m_oArea), m_pGame(a_rOther.m_pGame), m_pScene(a_rOther.m_pScene),
      m_pSettings(a_rOther.m_pSettings), m_oTextRectModifier(a_rOther.m_oTextRectModifier), m_oTextPostDrawer(),
      m_bOwnsWindow(false), m_pHudRoot(a_rOther.m_pHudRoot), m_pCommon(a_rOther.m_pCommon)
{
    for (std::uint32_t u = 0; u < LookCount; ++u)
        m_aLooks[u] = a_rOther.m_aLooks[u];
    m_bLivesApplied = a_rOther.m_bLivesApplied;
    m_iAppliedLives = a_rOther.m_iAppliedLives;
    m_fTargetPoints = a_rOther.m_fTargetPoints;
    m_fDisplayedPoints = a_rOther.m_fDisplayedPoints;
    m_iShownPoints = a_rOther.m_iShownPoints;
    m_bPlayerShown = a_rOther.m_bPlayerShown;
    m_bCollectiblesApplied = a_rOther.m_bCollectiblesApplied;
    m_iCollectibles = a_rOther.m_iCollectibles;
    m_bMultiplierApplied = a_rOther.m_bMultiplierApplied;
    m_uMultiplier = a_rOther.m_uMultiplier;
    m_fBlinkPhase = a_rOther.m_fBlinkPhase;
    m_bChallengeApplied = a_rOther.m_bChallengeApplied;
    m_iChallengeCount = a_rOther.m_iChallengeCount;
    m_iChallengeTotal = a_rOther.m_iChallengeTotal;
    m_bLockApplied = a_rOther.m_bLockApplied;
    m_iLockType = a_rOther.m_iLockType;
    m_iLockCount = a_rOther.m_iLockCount;
    m_bLaurelsApplied = a_rOther.m_bLaurelsApplied;
    m_iLaurelCount = a_rOther.m_iLaurelCount;
    m_iLaurelTotal = a_rOther.m_iLaurelTotal;
    m_iLaurelTaken = a_rOther.m_iLaurelTaken;
    m_bTorchApplied = a_rOther.m_bTorchApplied;
    m_fTorchFill = a_rOther.m_fTorchFill;
    m_iTorchStage = a_rOther.m_iTorchStage;
    m_bPotionApplied = a_rOther.m_bPotionApplied;
    m_fPotionFill = a_rOther.m_fPotionFill;
    m_bPotionShown = a_rOther.m_bPotionShown;
    m_bComboApplied = a_rOther.m_bComboApplied;
    m_fComboFill = a_rOther.m_fComboFill;
    m_fComboTarget = a_rOther.m_fComboTarget;
    m_fComboSpeed = a_rOther.m_fComboSpeed;
    m_bComboActivated = a_rOther.m_bComboActivated;
    m_iComboLevel = a_rOther.m_iComboLevel;
    m_bInteractionApplied = a_rOther.m_bInteractionApplied;
    m_iInteractionId = a_rOther.m_iInteractionId;
    m_bDeathApplied = a_rOther.m_bDeathApplied;
    m_bDead = a_rOther.m_bDead;
    m_fDeathScreenTime = a_rOther.m_fDeathScreenTime;
    m_bDeathScreenShown = a_rOther.m_bDeathScreenShown;
    m_pDeathScreen = a_rOther.m_pDeathScreen;
    m_pSpeedrunFrame = a_rOther.m_pSpeedrunFrame;
    m_pTimerLabel = a_rOther.m_pTimerLabel;
    m_pGameModeName = a_rOther.m_pGameModeName;
    m_pIconParkour = a_rOther.m_pIconParkour;
    m_pIconAttack = a_rOther.m_pIconAttack;
    m_pGameModeUnlock = a_rOther.m_pGameModeUnlock;
    m_pGameModeActivated = a_rOther.m_pGameModeActivated;
    m_pGameModeFrozen = a_rOther.m_pGameModeFrozen;
    m_pBlackBarLeft = a_rOther.m_pBlackBarLeft;
    m_pBlackBarRight = a_rOther.m_pBlackBarRight;
    m_pBlackScreen = a_rOther.m_pBlackScreen;
    m_pBlackBorderTop = a_rOther.m_pBlackBorderTop;
    m_pBlackBorderBottom = a_rOther.m_pBlackBorderBottom;
    m_pInputDisplay = a_rOther.m_pInputDisplay;
    for (std::uint32_t u = 0; u < EffectCount; ++u)
        m_apEffects[u] = a_rOther.m_apEffects[u];
    m_fReadyHold = a_rOther.m_fReadyHold;
    m_fResultsHold = a_rOther.m_fResultsHold;
    m_fLockHold = a_rOther.m_fLockHold;
    m_bResultWon = a_rOther.m_bResultWon;
    m_fLastSubtitleTime = a_rOther.m_fLastSubtitleTime;
    m_fSceneTime = a_rOther.m_fSceneTime;
    m_bCinematic = a_rOther.m_bCinematic;
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        m_apSubtitleBoxes[u] = a_rOther.m_apSubtitleBoxes[u];
        m_apSubtitleLabels[u] = a_rOther.m_apSubtitleLabels[u];
    }
}

oCQ1BasicHud* oCQ1BasicHud::GetCurrent() { return s_pCurrentHud; }

void oCQ1BasicHud::SetCurrent(oCQ1BasicHud* a_pHud)
{
    // The wrappers look the HUD up when called, so replacing one HUD by another needs no new
    // functions. Passing null clears the three entries together with the pointer, so none of them
    // remains set on its own.
    s_pCurrentHud = a_pHud;
    oCQ1PlayGs::oSHudCalls& rCalls = oCQ1PlayGs::GetHudCalls();
    rCalls.m_pfnShowIndicatorGroup = a_pHud ? &CallShowIndicatorGroup : nullptr;
    rCalls.m_pfnHideIndicatorGroups = a_pHud ? &CallHideIndicatorGroups : nullptr;
    rCalls.m_pfnShowHud = a_pHud ? &CallShowHud : nullptr;
}

const char* oCQ1BasicHud::GetEffectName(std::uint32_t a_uEffect)
{
    return a_uEffect < EffectCount ? kapEffectNames[a_uEffect] : "";
}

bool oCQ1BasicHud::Bind(oIGame* a_pGame, oCGameScene* a_pScene, const oCIntRect& a_rArea)
{
    // The old window goes first, while m_bOwnsWindow still tells whether the earlier binding owned
    // it. Setting the flag before the load matters as well: BindElements reads it to decide on
    // publishing the feedback windows and installing the cinematic bars.
    Release();
    m_pGame = a_pGame;
    m_pScene = a_pScene;
    m_oArea = a_rArea;
    m_bOwnsWindow = true;
    oCUIWindow* pLayer = nullptr;
    if (auto* pQ1Game = dynamic_cast<oCQ1Game*>(a_pGame))
        pLayer = pQ1Game->GetUiLayer(1);
    const oCResourceRef oLevel(oSStringRef("Ui"), oSStringRef("InGame\\HUD.level.ot"), nullptr);
    return LoadWindowDesc(a_pScene, oLevel, pLayer, a_rArea) && IsBound();
}

// Builds the same HUD from a description already in memory. No game is passed, so m_pGame keeps
// its earlier value, and FindRootSettings falls back on the running game when that is null. As in
// Bind, the ownership flag is set before the elements get bound.
bool oCQ1BasicHud::BindDesc(oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent, const oCIntRect& a_rArea,
                            oCGameScene* a_pScene)
{
    Release();
    m_bOwnsWindow = true;
    m_pScene = a_pScene;
    m_oArea = a_rArea;
    BuildFromDesc(a_pScene, a_pDesc, a_pParent, a_rArea);
    return IsBound();
}

void oCQ1BasicHud::Release()
{
    if (m_bOwnsWindow)
        UnloadWindowDesc();
    // Called here directly as well, so that a borrowing copy, which skips the unload above, still
    // drops its pointers, and so that the state is cleared when nothing was loaded.
    OnWindowDescUnloading();
}

void oCQ1BasicHud::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    m_pSettings = nullptr;
    if (oSLoadedLevel* pLevel = GetLoadedLevel())
        m_pSettings = dynamic_cast<oCQ1BasicHudSettingsGo*>(
            pLevel->m_oLevel.FindObjectByClassHash(oCQ1BasicHudSettingsGo::ClassId));
    BindElements(a_pRootWindow);
}

void oCQ1BasicHud::OnWindowDescUnloading()
{
    // Only the HUD that bound the window published its feedback windows.
    if (m_bOwnsWindow && s_pFeedbackHud == this)
    {
        oQ1Menu::SetNavigationFeedbackWindows(nullptr, nullptr);
        s_pFeedbackHud = nullptr;
    }
    for (oCUIWindow*& rpEffect : m_apEffects)
        rpEffect = nullptr;
    m_fReadyHold = m_fResultsHold = m_fLockHold = 0.0f;
    m_bResultWon = false;
    for (oSLookGroup& rGroup : m_aLooks)
        rGroup = oSLookGroup();
    m_pHudRoot = nullptr;
    m_pCommon = nullptr;
    m_pSettings = nullptr;
    m_pDeathScreen = m_pSpeedrunFrame = nullptr;
    m_pTimerLabel = m_pGameModeName = nullptr;
    m_pIconParkour = m_pIconAttack = m_pGameModeUnlock = m_pGameModeActivated = m_pGameModeFrozen = nullptr;
    m_oCinematicWindows.Uninstall();
    m_oCinematicWindows.m_pTopBar = m_oCinematicWindows.m_pBottomBar = nullptr;
    m_pBlackBarLeft = m_pBlackBarRight = m_pBlackScreen = m_pBlackBorderTop = m_pBlackBorderBottom = nullptr;
    m_pInputDisplay = nullptr;
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        m_apSubtitleBoxes[u] = nullptr;
        m_apSubtitleLabels[u] = nullptr;
    }
    m_fLastSubtitleTime = -1.0f;
}

void oCQ1BasicHud::BindElements(oCUIWindow* a_pRoot)
{
    // The effects are searched under the whole window, not under HUD_ROOT, so they are bound and
    // published even if the early return below is taken.
    for (std::uint32_t u = 0; u < EffectCount; ++u)
        m_apEffects[u] = Find(a_pRoot, kapEffectNames[u]);
    if (m_bOwnsWindow)
    {
        oQ1Menu::SetNavigationFeedbackWindows(m_apEffects[EffectButtonSelected], m_apEffects[EffectButtonClicked]);
        s_pFeedbackHud = this;
    }
    Follow(Find(a_pRoot, "DEBUG_TO_HIDE"), false);
    m_pHudRoot = Find(a_pRoot, "HUD_ROOT");
    // Without HUD_ROOT the rest is skipped: the looks, death screen, subtitles and cinematic bars
    // stay unbound, and the setters pass over the null pointers.
    if (!m_pHudRoot)
        return;
    m_pCommon = Find(m_pHudRoot, "COMMON");
    oC2dElementDesc* pRootDesc = GetRootDesc();
    for (std::uint32_t u = 0; u < LookCount; ++u)
    {
        BindLook(m_aLooks[u], Find(m_pHudRoot, kapLookNames[u]));
        oC2dElementDesc* pLookDesc = pRootDesc ? pRootDesc->FindByName(kapLookNames[u]) : nullptr;
        // These are descriptions, not windows: RebuildLives builds one window per life from the
        // first and takes the spacing from the second. They come from the description tree under
        // the look's own name, so each look gets its own life pictures. A missing root description
        // leaves both null, and no lives are built.
        m_aLooks[u].m_pLifeTemplate = pLookDesc ? pLookDesc->FindByName("LIFE_TEMPLATE") : nullptr;
        m_aLooks[u].m_pLifeSeparator = pLookDesc ? pLookDesc->FindByName("LIFE_SEPARATOR") : nullptr;
        // The template's own window is only a model.
        Follow(Find(m_aLooks[u].m_pLook, "LIFE_TEMPLATE"), false);
    }
    // The root starts hidden while its looks and the common sides below it are made visible.
    // Visibility is then steered in two places, the root and each look's sides, which is what
    // ShowHud and ShowIndicatorGroup change.
    m_pHudRoot->SetVisible(false, true);
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pLook, true);
    Follow(m_pCommon, true);
    for (const char* pSide : kapSideNames)
        Follow(Find(m_pCommon, pSide), true);
    // Only the current look's sides show, once ShowHud says so.
    for (const oSLookGroup& rGroup : m_aLooks)
        for (oCUIWindow* pSide : rGroup.m_apSides)
            Follow(pSide, false);

    m_pDeathScreen = Find(a_pRoot, "DEATH_SCREEN_FRAME");
    m_pSpeedrunFrame = Find(a_pRoot, "SPEEDRUN_FRAME");
    m_pTimerLabel = FindAs<oCUILabel>(a_pRoot, "TIMER_LABEL");
    m_pGameModeName = FindAs<oCUILabel>(a_pRoot, "GAME_MODE_NAME");
    m_pIconParkour = Find(a_pRoot, "ICON_PARKOUR");
    m_pIconAttack = Find(a_pRoot, "ICON_ATTACK");
    m_pGameModeUnlock = Find(a_pRoot, "GAME_MODE_UNLOCK");
    m_pGameModeActivated = Find(a_pRoot, "GAME_MODE_ACTIVATED_MSG");
    m_pGameModeFrozen = Find(a_pRoot, "GAME_MODE_FROZEN_SCREEN");
    m_pBlackBarLeft = Find(a_pRoot, "ORIGINAL_VERTICAL_BLACK_BAR_LEFT");
    m_pBlackBarRight = Find(a_pRoot, "ORIGINAL_VERTICAL_BLACK_BAR_RIGHT");
    m_pBlackScreen = Find(a_pRoot, "BLACK_SCREEN");
    m_pBlackBorderTop = Find(a_pRoot, "BLACK_BORDER_TOP");
    m_pBlackBorderBottom = Find(a_pRoot, "BLACK_BORDER_BOTTOM");
    m_pInputDisplay = FindAs<oCUIGameInputDisplay>(a_pRoot, "DISPLAY_CONTROL");
    if (m_bOwnsWindow)
    {
        // The bars show while a request holds them.
        m_oCinematicWindows.m_pTopBar = m_pBlackBorderTop;
        m_oCinematicWindows.m_pBottomBar = m_pBlackBorderBottom;
        m_oCinematicWindows.m_uRequests = 0;
        for (oCUIWindow* pBar : {m_pBlackBorderTop, m_pBlackBorderBottom})
            if (pBar)
                pBar->SetVisible(false, true);
        m_oCinematicWindows.Install();
    }
    if (m_pBlackScreen)
    {
        m_pBlackScreen->SetAlpha(0.0f);
        m_pBlackScreen->SetVisible(false, true);
    }
    // The row order is used by number in EvaluateSubtitle: 0 is the normal box, 1 the one for the
    // look with black bars, 2 the one picked in cinematics.
    static const char* const kapBoxes[3][2] = {
        {"MSG_SUBTITLE", "MSG_SUBTITLE_TEXT"},
        {"MSG_SUBTITLE_FOR_TMP_VERTICAL_BLACK_BARS", "MSG_SUBTITLE_TEXT_FOR_TMP_VERTICAL_BLACK_BARS"},
        {"MSG_SUBTITLE_FOR_SHOP", "MSG_SUBTITLE_TEXT_FOR_SHOP"}};
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        m_apSubtitleBoxes[u] = Find(a_pRoot, kapBoxes[u][0]);
        m_apSubtitleLabels[u] = FindAs<oCUILabel>(a_pRoot, kapBoxes[u][1]);
        if (m_apSubtitleBoxes[u])
        {
            // The fade time has to be on the box before EvaluateSubtitle shows or hides it with a
            // fade. The hide here is immediate, so a new window does not fade out a box nobody
            // saw.
            m_apSubtitleBoxes[u]->SetFadeDuration(SubtitleFadeSeconds);
            m_apSubtitleBoxes[u]->SetVisible(false, true);
        }
        Follow(m_apSubtitleLabels[u], true);
        // The label keeps a pointer to a member of this HUD, so the HUD must exist for as long as
        // the label may use its filter.
        if (m_apSubtitleLabels[u])
            m_apSubtitleLabels[u]->m_pCharFilter = &m_oTextHooks;
    }
    Follow(Find(a_pRoot, "ORIGINAL_TMP_TEST_VERTICAL_BLACK_BARS"), true);
    Follow(m_pBlackBarLeft, false);
    Follow(m_pBlackBarRight, false);
    m_fLastSubtitleTime = -1.0f;
    // Forgetting what was applied makes setters such as SetLives and SetChallenge write to the new
    // windows, even when the value equals the one remembered from before.
    ResetApplied();
    // The empty state: no lives, no combo, gauges at 0, no death screen.
    SetLives(0.0f, 5, 0, false, 0.0f);
    SetCollectibles(0, false, false);
    SetCombo(0.0f, false, false, false, 0, 0.0f);
    SetPotion(0.0f, false);
    SetTorch(0.0f, false, 0);
    SetLock(9, 0, false);
    SetChallenge(0, 0, false);
    SetLaurels(0, 0, false);
    SetCollectibleMultiplier(0, false, false, false, 0.0f, 0.0f);
    SetInteraction(false, "", 0, false);
    ShowDeathScreen(false, true, 0.0f);
    SetSpeedrunTimer(0.0f, false);
    HideGameModeInfo();
    Follow(m_pGameModeFrozen, false);
    ResetGameModePanels();
    // The second reset makes the first real values count as a first application. SetLives then
    // jumps to the points instead of filling up from 0, and SetCollectibles changes its number
    // without a bounce.
    ResetApplied();
}

void oCQ1BasicHud::BindLook(oSLookGroup& a_rGroup, oCUIWindow* a_pLook)
{
    // Starting from an empty group means a missing look or element is null in it, not left from
    // the look bound before.
    a_rGroup = oSLookGroup();
    a_rGroup.m_pLook = a_pLook;
    if (!a_pLook)
        return;
    oSLookGroup& g = a_rGroup;
    // The looks use the same element names, so the search has to start at a_pLook; starting at the
    // HUD root could return another look's element.
    for (std::uint32_t u = 0; u < 4; ++u)
        g.m_apSides[u] = Find(a_pLook, kapSideNames[u]);
    g.m_pPlayerFrame = Find(a_pLook, "PLAYER_FRAME");
    g.m_pLifeFrame = Find(a_pLook, "LIFE_FRAME");
    g.m_pCollectibleFrame = Find(a_pLook, "COLLECTIBLE_FRAME");
    g.m_pCollectibleLabel = FindAs<oCUILabel>(a_pLook, "COLLECTIBLE_LABEL");
    g.m_pCollectibleBg = Find(a_pLook, "COLLECTIBLE_BG");
    g.m_pCollectibleImg = Find(a_pLook, "COLLECTIBLE_IMG");
    g.m_pComboFrame = Find(a_pLook, "COMBO_GAUGES_FRAME");
    g.m_pComboCharging = FindAs<oCUIGauge>(a_pLook, "COMBO_GAUGE_CHARGING");
    g.m_pComboActivated = FindAs<oCUIGauge>(a_pLook, "COMBO_GAUGE_ACTIVATED");
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        char aName[32];
        std::snprintf(aName, sizeof(aName), "COMBO_BEARING_%u", u + 1);
        g.m_apComboBearings[u] = Find(a_pLook, aName);
        std::snprintf(aName, sizeof(aName), "FX_COMBO_BEARING_%u", u + 1);
        g.m_apComboBearingFx[u] = Find(a_pLook, aName);
        std::snprintf(aName, sizeof(aName), "TORCH_VFX_%u", u + 1);
        g.m_apTorchVfx[u] = Find(a_pLook, aName);
    }
    g.m_pComboText = Find(a_pLook, "COMBO_TEXT");
    g.m_pFxCharging = Find(a_pLook, "FX_CHARGING");
    g.m_pFxActivated = Find(a_pLook, "FX_ACTIVATED");
    g.m_pPotion = Find(a_pLook, "POTION");
    g.m_pPotionGauge = FindAs<oCUIGauge>(a_pLook, "POTION_GAUGE");
    g.m_pPotionSparkle = Find(a_pLook, "POTION_SPARKLE");
    g.m_pTorch = Find(a_pLook, "TORCH");
    g.m_pTorchGauge = FindAs<oCUIGauge>(a_pLook, "TORCH_GAUGE");
    g.m_pLaurelFrame = Find(a_pLook, "LAUREL_FRAME");
    g.m_pLaurelLabel = FindAs<oCUILabel>(a_pLook, "LAUREL_LABEL");
    g.m_pLaurelImg = Find(a_pLook, "LAUREL_IMG");
    g.m_pLaurelSparkle = Find(a_pLook, "LAUREL_SPARKLE");
    g.m_pLockFrame = Find(a_pLook, "LOCK_FRAME");
    g.m_pLockTypes = Find(a_pLook, "LOCK_TYPES");
    g.m_pLockLabel = FindAs<oCUILabel>(a_pLook, "LOCK_LABEL");
    g.m_pLockBg = Find(a_pLook, "LOCK_BG");
    for (std::uint32_t u = 0; u < 7; ++u)
        g.m_apLockIcons[u] = Find(a_pLook, kapLockIconNames[u]);
    g.m_pChallengeFrame = Find(a_pLook, "CHALLENGE_FRAME");
    g.m_pChallengeLabel = FindAs<oCUILabel>(a_pLook, "CHALLENGE_LABEL");
    g.m_pChallengeCollectible = Find(a_pLook, "CHALLENGE_COLLECTIBLE");
    g.m_pChallengeBg = Find(a_pLook, "CHALLENGE_BG");
    g.m_pMultiplierLabel = FindAs<oCUILabel>(a_pLook, "COLLECTIBLE_MULTIPLIER_LABEL");
    g.m_pMultiplierIcon = Find(a_pLook, "MULTIPLIER_ICONE");
    g.m_pMultiplierSparkle = Find(a_pLook, "MULTIPLIER_SPARKLE");
    g.m_pMultiplierFrame = Find(a_pLook, "MULTIPLIER_FRAME");
    g.m_pChallengeMultiplierLabel = FindAs<oCUILabel>(a_pLook, "CHALLENGE_MULTIPLIER_LABEL");
    g.m_pInteraction = Find(a_pLook, "INTERACTION");
    g.m_pInteractionLabel = FindAs<oCUILabel>(a_pLook, "INTERACTION_LABEL");
    g.m_pInteractionBg = Find(a_pLook, "INTERACTION_BG");
    BindGameModePanel(g.m_oGameMode, a_pLook);
}

void oCQ1BasicHud::BindGameModePanel(oSGameModePanel& a_rPanel, oCUIWindow* a_pLook)
{
    // The order gold, silver, bronze is shared with ShowWonMedal and with the time arrays in
    // ShowSteleInfo and ShowChallengeResultsIn, so index 0 means gold throughout the panel.
    static const char* const kapMedals[3] = {"GOLD", "SILVER", "BRONZE"};
    oSGameModePanel& p = a_rPanel;
    p.m_pFrameTop = Find(a_pLook, "GAME_MODES_FRAME_TOP");
    p.m_pReadyGo = FindAs<oCUILabel>(a_pLook, "GAME_MODES_READY_GO");
    p.m_pGo = Find(a_pLook, "GAME_MODES_GO");
    p.m_pFrameRight = Find(a_pLook, "GAME_MODES_FRAME_RIGHT");
    p.m_pGameOverFrame = Find(a_pLook, "GAME_MODES_GAME_OVER_FRAME");
    p.m_pTimesUp = Find(a_pLook, "GAME_MODES_TIME_S_UP");
    p.m_pOutOfZone = Find(a_pLook, "GAME_MODES_OUT_OF_PLAY_ZONE");
    p.m_pSteleFrame = Find(a_pLook, "GAME_MODES_STELE_FRAME");
    p.m_pHeaderAttack = Find(a_pLook, "HEADER_ATTACK_FRAME");
    p.m_pHeaderParkour = Find(a_pLook, "HEADER_PARKOUR_FRAME");
    p.m_pSteleName = FindAs<oCUILabel>(a_pLook, "GAME_MODES_STELE_NAME");
    p.m_pMedals = Find(a_pLook, "MEDALS");
    p.m_pSteleBest = FindAs<oCUILabel>(a_pLook, "GAME_MODES_STELE_BEST_TIME");
    p.m_pLockFrame = Find(a_pLook, "GAME_MODES_LOCK_FRAME");
    p.m_pUnlockFrame = Find(a_pLook, "GAME_MODES_UNLOCK_FRAME");
    p.m_pVictoryFrame = Find(a_pLook, "GAME_MODES_VICTORY_FRAME");
    p.m_pVictoryBgAttack = Find(a_pLook, "VICTORY_BG_ATTACK");
    p.m_pVictoryBgParkour = Find(a_pLook, "VICTORY_BG_PARKOUR");
    p.m_pVictoryTime = FindAs<oCUILabel>(a_pLook, "GAME_MODES_VICTORY_TIME");
    p.m_pVictoryBest = FindAs<oCUILabel>(a_pLook, "GAME_MODES_VICTORY_BEST_TIME");
    p.m_pNoMedal = Find(a_pLook, "NO_MEDAL");
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        char aName[48];
        std::snprintf(aName, sizeof(aName), "%s_WIN", kapMedals[u]);
        p.m_apWon[u] = Find(a_pLook, aName);
        std::snprintf(aName, sizeof(aName), "%s_ONGOING", kapMedals[u]);
        p.m_apOngoing[u] = Find(a_pLook, aName);
        std::snprintf(aName, sizeof(aName), "GAME_MODES_STELE_%s_TIME", kapMedals[u]);
        p.m_apSteleTimes[u] = FindAs<oCUILabel>(a_pLook, aName);
        p.m_apVictoryMedals[u] = Find(a_pLook, kapMedals[u]);
        std::snprintf(aName, sizeof(aName), "VICTORY_%s_MEDAL_WON", kapMedals[u]);
        p.m_apVictoryMedalsWon[u] = Find(a_pLook, aName);
        std::snprintf(aName, sizeof(aName), "GAME_MODES_VICTORY_%s_TIME", kapMedals[u]);
        p.m_apVictoryTimes[u] = FindAs<oCUILabel>(a_pLook, aName);
    }
    p.m_pCounterFrame = Find(a_pLook, "GAME_MODES_COUNTER_FRAME");
    p.m_pAttackFrame = Find(a_pLook, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME");
    p.m_pAttackFrameStd = Find(a_pLook, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME_STD");
    p.m_pAttackTime = FindAs<oCUILabel>(a_pLook, "GAME_MODES_TIME_COUNTER_TIME_ATTACK");
    p.m_pAttackFrameFrozen = Find(a_pLook, "GAME_MODES_COUNTER_TIME_ATTACK_FRAME_FROZEN");
    p.m_pAttackFrozenTime = FindAs<oCUILabel>(a_pLook, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN");
    p.m_pAttackFrozenBg = Find(a_pLook, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_BG_LABEL");
    p.m_pAttackGaugeFrame = Find(a_pLook, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_GAUGE_FRAME");
    p.m_pAttackGauge = FindAs<oCUIGauge>(a_pLook, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_GAUGE");
    p.m_pParkourFrame = Find(a_pLook, "GAME_MODES_COUNTER_PARKOUR_FRAME");
    p.m_pParkourTime = FindAs<oCUILabel>(a_pLook, "GAME_MODES_TIME_COUNTER_PARKOUR");
    p.m_pParkourHurry = FindAs<oCUILabel>(a_pLook, "GAME_MODES_TIME_COUNTER_PARKOUR_HURRY");
    p.m_pParkourCurrent = FindAs<oCUILabel>(a_pLook, "GAME_MODES_COLLECTIBLES_COUNTER_PARKOUR_CURRENT");
    p.m_pParkourTotal = FindAs<oCUILabel>(a_pLook, "GAME_MODES_COLLECTIBLES_COUNTER_PARKOUR_TOTAL");
}

void oCQ1BasicHud::ResetGameModePanels()
{
    // The two containers show; every panel in them starts hidden and empty.
    for (oSLookGroup& rGroup : m_aLooks)
    {
        oSGameModePanel& p = rGroup.m_oGameMode;
        Follow(p.m_pFrameTop, true);
        Follow(p.m_pFrameRight, true);
        for (oCUIWindow* pPanel : {p.m_pSteleFrame, p.m_pVictoryFrame, p.m_pGameOverFrame, p.m_pLockFrame,
                                   p.m_pUnlockFrame, p.m_pCounterFrame})
            Follow(pPanel, false);
        for (oCUIWindow* pOngoing : p.m_apOngoing)
            Follow(pOngoing, false);
    }
    m_fReadyHold = m_fResultsHold = m_fLockHold = 0.0f;
    // The panel methods are called with their hide arguments to reach the labels inside the frames
    // too. The null stele and null result mean there is no content to write, and the immediate
    // flag avoids a fade.
    ShowReadyCountdown(0.0f, 0.0f, true);
    ShowParkourCounter(0.0f, 0, 0, false, true);
    ShowTimeAttackCounter(0.0f, 0.0f, 0.0f, false, true);
    ShowSteleInfo(nullptr, false, true);
    ShowChallengeResults(nullptr, 0.0f, false, true);
    ShowLockMessage(0, 0.0f, true);
}

void oCQ1BasicHud::ResetApplied()
{
    // Only the flags are cleared here, the remembered values stay. m_iShownPoints has no flag of
    // its own, so it gets -1, a number SetLives never computes because its points are at least 0.
    m_bLivesApplied = m_bCollectiblesApplied = m_bMultiplierApplied = m_bChallengeApplied = false;
    m_bLockApplied = m_bLaurelsApplied = m_bTorchApplied = m_bPotionApplied = m_bComboApplied = false;
    m_bInteractionApplied = m_bDeathApplied = false;
    m_iShownPoints = -1;
}

// --- Showing -------------------------------------------------------------------

bool oCQ1BasicHud::IsBlackBarsLook() const
{
    // The bars need several conditions at once: the original look is asked for, the saved settings
    // have black strips on, no level selector data is present and no cinematic is flagged. The
    // tests run in that order and the first that fails ends the method.
    if (!oGetQ1LookTransition().m_bOriginalLookAsked)
        return false;
    // Each step of this chain may give null, for a scene of another class or one without saves,
    // and then there are no bars, as if the option were off.
    const auto* pScene = dynamic_cast<const oCQ1GameScene*>(m_pScene);
    const auto* pSaves = pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(pScene->GetSavesContext()) : nullptr;
    const oCQ1SettingsProfile* pSettings = pSaves ? pSaves->GetQ1Settings() : nullptr;
    if (!pSettings || !pSettings->m_bBlackStrips)
        return false;
    if (oQ1HudFeed::GetLevelSelectorData())
        return false;
    const oSQ1LegacyInterface& rLegacy = oQ1LegacyInterface::GetCurrent();
    // The flags are read only when a manager exists. Without one the cinematic test is skipped and
    // the bars stay.
    return !rLegacy.m_bHasManager || (rLegacy.m_uFlags & oSQ1LegacyInterface::FlagCinematic) == 0;
}

void oCQ1BasicHud::ShowHud(bool a_bShow, bool a_bByLook, bool a_bCinematic)
{
    // Showing needs the root visible, since it starts hidden. Hiding leaves the root alone and
    // works through the sides below it.
    if (a_bShow)
        Follow(m_pHudRoot, true);
    const bool bLegacy = oGetQ1LookTransition().m_bOriginalLookAsked;
    const std::uint32_t uCurrent = !bLegacy ? LookRemaster : IsBlackBarsLook() ? LookBlackBars : LookOriginal;
    for (std::uint32_t u = 0; u < LookCount; ++u)
    {
        for (std::uint32_t s = 0; s < 4; ++s)
        {
            bool bVisible;
            // In the usual case the sides of the current look follow a_bShow and the other looks
            // stay hidden. In a cinematic, unless a_bByLook is set, a_bShow is not used for the
            // sides: the TOP side of the remaster look, index 0, is shown and the rest are hidden.
            // With a_bShow false and a_bCinematic true that one side is therefore still switched
            // on.
            if (a_bByLook || !a_bCinematic)
                bVisible = a_bShow && u == uCurrent;
            else
                bVisible = u == LookRemaster && s == 0;
            Follow(m_aLooks[u].m_apSides[s], bVisible);
        }
    }
}

void oCQ1BasicHud::HideAllSides()
{
    for (const oSLookGroup& rGroup : m_aLooks)
        for (oCUIWindow* pSide : rGroup.m_apSides)
            Follow(pSide, false);
}

void oCQ1BasicHud::UpdateBlackBars()
{
    const bool bBars = IsBlackBarsLook();
    Follow(m_pBlackBarLeft, bBars);
    Follow(m_pBlackBarRight, bBars);
}

// --- Lives ---------------------------------------------------------------------

void oCQ1BasicHud::RebuildLives(oSLookGroup& a_rGroup, std::int32_t a_iLives)
{
    // The windows are closed before the list is cleared; in the other order the pointers would be
    // lost and the old lives would stay on screen.
    for (oCUIWindow* pLife : a_rGroup.m_vpLives)
        pLife->CloseAndDelete();
    a_rGroup.m_vpLives.Clear();
    if (!a_rGroup.m_pLifeFrame || !a_rGroup.m_pLifeTemplate)
        return;
    std::int32_t iSeparator = 0;
    if (a_rGroup.m_pLifeSeparator)
    {
        // The gap between two lives is the width of the separator element, computed for the HUD's
        // area. A look without one places its lives edge to edge.
        const oCIntRect oRect = a_rGroup.m_pLifeSeparator->ComputeRect(m_oArea, m_oArea);
        iSeparator = oRect.m_i2Size.m_iX;
    }
    std::int32_t iX = 0;
    bool bFirst = true;
    for (std::int32_t i = 0; i < a_iLives; ++i)
    {
        oCUIWindow* pLife = a_rGroup.m_pLifeTemplate->Build(a_rGroup.m_pLifeFrame, m_oArea);
        if (!pLife)
            break;
        // The first life keeps the x of the template and later ones follow from it. With x 10,
        // width 40 and a separator of 5 the lives stand at 10, 55 and 100.
        if (bFirst)
            iX = pLife->m_iX;
        pLife->SetPosition(iX, pLife->m_iY);
        pLife->SetVisible(true, true);
        iX += pLife->m_iWidth + iSeparator;
        bFirst = false;
        a_rGroup.m_vpLives.Add(pLife);
    }
}

void oCQ1BasicHud::ShowLifePoints(std::int32_t a_iPoints, std::int32_t a_iPointsPerLife)
{
    for (oSLookGroup& rGroup : m_aLooks)
    {
        // Points are dealt out from the first life on. With 7 points at 5 per life and three
        // lives, k is 5, 2 and 0, so the pictures 5_LIFE, 2_LIFE and 0_LIFE show, one in each life
        // window.
        std::int32_t iLeft = a_iPoints;
        oCUIWindow* pLastFull = nullptr;
        for (oCUIWindow* pLife : rGroup.m_vpLives)
        {
            const std::int32_t k = iLeft < a_iPointsPerLife ? iLeft : a_iPointsPerLife;
            for (std::int32_t n = 0; n < std::int32_t(LifePictureCount); ++n)
            {
                char aName[24];
                std::snprintf(aName, sizeof(aName), "%d_LIFE", n);
                Follow(Find(pLife, aName), n == k);
            }
            // Marks the life that holds the last remaining points, full or partly filled: in the
            // example the second one, since 5 is not at least 7 but is at least 2. With 0 points
            // no life matches and nothing bounces.
            if (k > 0 && a_iPointsPerLife >= iLeft)
                pLastFull = pLife;
            iLeft -= k;
        }
        if (pLastFull)
            Play(pLastFull, "BouncyHeart");
    }
}

// Applies lives and points to the looks. Points lost show at once, points gained fill up over
// time, so the caller has to keep calling with the frame time until the shown value reaches the
// target. The windows are rebuilt only when the number of lives changes or nothing was applied
// yet.
void oCQ1BasicHud::SetLives(float a_fPoints, std::int32_t a_iPointsPerLife, std::int32_t a_iLives, bool a_bShown,
                            float a_fFrameTime)
{
    // The count is kept within 0 to 64 because each life becomes a window in each look. At least
    // one point per life keeps k in ShowLifePoints from being stuck at 0 or below.
    if (a_iLives < 0)
        a_iLives = 0;
    if (a_iLives > 64)
        a_iLives = 64;
    if (a_iPointsPerLife < 1)
        a_iPointsPerLife = 1;
    const float fPoints = Finite(a_fPoints) < 0.0f ? 0.0f : Finite(a_fPoints);
    const float fDelta = Finite(a_fFrameTime) < 0.0f ? 0.0f : Finite(a_fFrameTime);
    bool bRebuilt = false;
    if (!m_bLivesApplied || a_iLives != m_iAppliedLives)
    {
        for (oSLookGroup& rGroup : m_aLooks)
            RebuildLives(rGroup, a_iLives);
        m_iAppliedLives = a_iLives;
        bRebuilt = true;
    }
    // A first application has nothing to animate from, so the display starts at the target.
    if (!m_bLivesApplied)
        m_fDisplayedPoints = fPoints;
    m_fTargetPoints = fPoints;
    if (m_fDisplayedPoints > m_fTargetPoints)
        m_fDisplayedPoints = m_fTargetPoints;
    else if (m_fDisplayedPoints < m_fTargetPoints)
    {
        m_fDisplayedPoints += PointsPerSecond * fDelta;
        if (m_fDisplayedPoints > m_fTargetPoints)
            m_fDisplayedPoints = m_fTargetPoints;
    }
    // Rounding up keeps a started point visible: 0.2 points show as 1, and 0 is shown only when
    // nothing is left. The cap comes before the cast because a float outside the integer's range
    // must not be converted.
    const float fCeiling = std::ceil(m_fDisplayedPoints);
    const std::int32_t iShown = fCeiling > 1.0e6f ? 1000000 : std::int32_t(fCeiling);
    if (bRebuilt || iShown != m_iShownPoints)
    {
        ShowLifePoints(iShown, a_iPointsPerLife);
        m_iShownPoints = iShown;
    }
    if (!m_bLivesApplied || a_bShown != m_bPlayerShown)
    {
        for (const oSLookGroup& rGroup : m_aLooks)
            Follow(rGroup.m_pPlayerFrame, a_bShown);
        m_bPlayerShown = a_bShown;
    }
    m_bLivesApplied = true;
}

// --- Counters --------------------------------------------------------------------

void oCQ1BasicHud::SetCollectibles(std::int32_t a_iCount, bool a_bPulse, bool a_bShown)
{
    if (!m_bCollectiblesApplied || a_iCount != m_iCollectibles)
    {
        char aText[16];
        std::snprintf(aText, sizeof(aText), "%d", a_iCount);
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            SetLabelText(rGroup.m_pCollectibleLabel, aText);
            // The flag is still false on the first application, so a HUD just bound shows its
            // count without a bounce.
            if (m_bCollectiblesApplied)
            {
                Play(rGroup.m_pCollectibleLabel, "HelmetBounce");
                Play(rGroup.m_pCollectibleImg, "HelmetBounce");
            }
            oQ1Menu::FitLabelToFrame(rGroup.m_pCollectibleLabel, rGroup.m_pCollectibleBg);
        }
        m_iCollectibles = a_iCount;
        m_bCollectiblesApplied = true;
    }
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pCollectibleFrame, a_bPulse || a_bShown);
}

void oCQ1BasicHud::SetCollectibleMultiplier(std::uint32_t a_uMultiplier, bool a_bChallengeLayout, bool a_bVisible,
                                            bool a_bBlinking, float a_fPeriod, float a_fFrameTime)
{
    // A multiplier of 0 never reaches the labels; they and m_uMultiplier keep what they had. The
    // same number is written plain for one label and with an x for the challenge label, for
    // example 3 and x3.
    if (a_uMultiplier != 0 && (!m_bMultiplierApplied || a_uMultiplier != m_uMultiplier))
    {
        char aText[16];
        char aTimes[20];
        std::snprintf(aText, sizeof(aText), "%u", a_uMultiplier);
        std::snprintf(aTimes, sizeof(aTimes), "x%u", a_uMultiplier);
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            SetLabelText(rGroup.m_pMultiplierLabel, aText);
            SetLabelText(rGroup.m_pChallengeMultiplierLabel, aTimes);
            Play(rGroup.m_pMultiplierLabel, "HelmetMultiplier");
            Play(rGroup.m_pChallengeMultiplierLabel, "HelmetMultiplier");
            Play(rGroup.m_pMultiplierIcon, "BouncyBigNoRot");
            Play(rGroup.m_pMultiplierSparkle, "BouncyBigNoRot");
        }
        m_uMultiplier = a_uMultiplier;
    }
    m_bMultiplierApplied = true;
    const float fPeriod = Finite(a_fPeriod);
    float fAlpha;
    // Blinking needs a positive period, which also keeps the division below from dividing by 0.
    // The phase falls from twice the period to minus twice the period and then jumps back. With a
    // period of 0.5 it starts at 1.0: alpha is 2 there, 0.5 at a phase of 0.25, 0 at 0 and 0.5
    // again at -0.25. One round takes four periods, 2 seconds here.
    if (a_bVisible && a_bBlinking && 2.0f * fPeriod > 0.0f)
    {
        m_fBlinkPhase -= Finite(a_fFrameTime);
        if (m_fBlinkPhase < -2.0f * fPeriod)
            m_fBlinkPhase = 2.0f * fPeriod;
        fAlpha = std::fabs(m_fBlinkPhase) / fPeriod;
    }
    else
    {
        fAlpha = a_bVisible ? 1.0f : 0.0f;
        m_fBlinkPhase = 2.0f * fPeriod;
    }
    for (const oSLookGroup& rGroup : m_aLooks)
    {
        SetAlpha(rGroup.m_pMultiplierLabel, fAlpha);
        SetAlpha(rGroup.m_pChallengeMultiplierLabel, fAlpha);
        SetAlpha(rGroup.m_pMultiplierIcon, fAlpha);
        SetAlpha(rGroup.m_pMultiplierSparkle, fAlpha);
        Follow(rGroup.m_pMultiplierFrame, !a_bChallengeLayout && a_bVisible);
        Follow(rGroup.m_pChallengeMultiplierLabel, a_bChallengeLayout && a_bVisible);
    }
}

void oCQ1BasicHud::SetChallenge(std::int32_t a_iCount, std::int32_t a_iTotal, bool a_bShown)
{
    if (!m_bChallengeApplied || a_iCount != m_iChallengeCount || a_iTotal != m_iChallengeTotal)
    {
        char aText[32];
        std::snprintf(aText, sizeof(aText), "%d / %d", a_iCount, a_iTotal);
        // Equal numbers count as done, so 5 / 5 is green and 3 / 5 is white; 0 / 0 is done as
        // well. The animation follows the same choice as the colour.
        const bool bDone = a_iCount == a_iTotal;
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            SetLabelText(rGroup.m_pChallengeLabel, aText);
            SetLabelColor(rGroup.m_pChallengeLabel, bDone ? kGreen : kWhite);
            Play(rGroup.m_pChallengeLabel, bDone ? "BouncyBigNoRot" : "HelmetBounce");
            Play(rGroup.m_pChallengeCollectible, bDone ? "BouncyBigNoRot" : "HelmetBounce");
            oQ1Menu::FitLabelToFrame(rGroup.m_pChallengeLabel, rGroup.m_pChallengeBg);
        }
        m_iChallengeCount = a_iCount;
        m_iChallengeTotal = a_iTotal;
        m_bChallengeApplied = true;
    }
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pChallengeFrame, a_bShown);
}

// Groups the lock types by the icon they share and returns an index into kapLockIconNames. The
// first two names, LOCK_COLLECTIBLE and LOCK_BOSS, are not returned for any type, and a type
// without a case, for example 0 or 9, gets LOCK_DEFAULT.
std::uint32_t oCQ1BasicHud::LockIconOfType(std::int32_t a_iType)
{
    switch (a_iType)
    {
    case 2:
        return 5; // centurion
    case 3:
    case 4:
        return 2; // tamer
    case 7:
    case 8:
        return 3; // turtle
    case 1:
    case 5:
    case 6:
        return 4; // roman
    default:
        return 6;
    }
}

void oCQ1BasicHud::SetLock(std::int32_t a_iType, std::int32_t a_iCount, bool a_bShown)
{
    if (!m_bLockApplied || a_iType != m_iLockType || a_iCount != m_iLockCount)
    {
        const std::uint32_t uIcon = LockIconOfType(a_iType);
        char aText[16];
        std::snprintf(aText, sizeof(aText), "%d", a_iCount);
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            // The children of LOCK_TYPES are hidden first, so the icon of the earlier type does
            // not stay beside the new one. Only then is the matching icon shown.
            if (rGroup.m_pLockTypes)
                for (oCUIWindow* pChild : rGroup.m_pLockTypes->GetChildren())
                    Follow(pChild, false);
            Follow(rGroup.m_apLockIcons[uIcon], true);
            SetLabelText(rGroup.m_pLockLabel, aText);
            // The count here runs the other way from a challenge: 0 is the finished state and
            // turns green.
            SetLabelColor(rGroup.m_pLockLabel, a_iCount != 0 ? kWhite : kGreen);
            const char* pAnim = a_iCount != 0 ? "HelmetBounce" : "BouncyBigNoRot";
            Play(rGroup.m_pLockLabel, pAnim);
            Play(rGroup.m_apLockIcons[uIcon], pAnim);
            oQ1Menu::FitLabelToFrame(rGroup.m_pLockLabel, rGroup.m_pLockBg);
        }
        m_iLockType = a_iType;
        m_iLockCount = a_iCount;
        m_bLockApplied = true;
    }
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pLockFrame, a_bShown);
}

void oCQ1BasicHud::SetLaurels(std::int32_t a_iCount, std::int32_t a_iTotal, bool a_bShown)
{
    for (const oSLookGroup& rGroup : m_aLooks)
    {
        Follow(rGroup.m_pLaurelFrame, a_bShown);
        // The end of a sparkle is found by polling: one that is visible without a playing
        // animation has finished and is hidden. This stands before the early return so that it
        // also runs on calls with unchanged numbers.
        if (a_bShown && rGroup.m_pLaurelSparkle && rGroup.m_pLaurelSparkle->IsVisible() &&
            !rGroup.m_pLaurelSparkle->GetPlayedAnimation())
            Follow(rGroup.m_pLaurelSparkle, false);
    }
    if (m_bLaurelsApplied && a_iCount == m_iLaurelCount && a_iTotal == m_iLaurelTotal)
        return;
    const oCUIWindow* pRemasterFrame = m_aLooks[LookRemaster].m_pLaurelFrame;
    const bool bFrameAnimating = pRemasterFrame && pRemasterFrame->GetPlayedAnimation();
    if (!m_bLaurelsApplied || (a_bShown && !bFrameAnimating))
    {
        m_iLaurelTaken = a_iCount;
        if (m_bLaurelsApplied)
            for (const oSLookGroup& rGroup : m_aLooks)
            {
                Follow(rGroup.m_pLaurelSparkle, true);
                Play(rGroup.m_pLaurelLabel, "HelmetMultiplier");
                Play(rGroup.m_pLaurelImg, "HelmetMultiplier");
            }
    }
    char aText[32];
    std::snprintf(aText, sizeof(aText), "%d / %d", m_iLaurelTaken, a_iTotal);
    for (const oSLookGroup& rGroup : m_aLooks)
        SetLabelText(rGroup.m_pLaurelLabel, aText);
    m_iLaurelCount = a_iCount;
    m_iLaurelTotal = a_iTotal;
    m_bLaurelsApplied = true;
}

void oCQ1BasicHud::SetTorch(float a_fFill, bool a_bShown, std::int32_t a_iStage)
{
    const float fFill = Finite(a_fFill);
    // The fill is compared with the last one written, not with the last one passed in. Small steps
    // therefore add up: changes of 0.0004 per call reach the gauge on the third call, when the
    // distance is 0.0012.
    if (!m_bTorchApplied || std::fabs(fFill - m_fTorchFill) > 0.001f)
    {
        for (const oSLookGroup& rGroup : m_aLooks)
            SetGauge(rGroup.m_pTorchGauge, fFill);
        m_fTorchFill = fFill;
    }
    if (!m_bTorchApplied || a_iStage != m_iTorchStage)
    {
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            oCUIWindow* const* pVfx = rGroup.m_apTorchVfx;
            // Stage 2 shows the third effect, stage 3 the second and stage 4 the first. Another
            // stage changes none of the three.
            if (a_iStage == 2)
            {
                Follow(pVfx[0], false);
                Follow(pVfx[1], false);
                Follow(pVfx[2], true);
            }
            else if (a_iStage == 3)
            {
                Follow(pVfx[0], false);
                Follow(pVfx[1], true);
            }
            else if (a_iStage == 4)
            {
                Follow(pVfx[0], true);
                Follow(pVfx[1], false);
            }
        }
        m_iTorchStage = a_iStage;
    }
    m_bTorchApplied = true;
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pTorch, a_bShown);
}

void oCQ1BasicHud::SetPotion(float a_fFill, bool a_bShown)
{
    const float fFill = Finite(a_fFill);
    if (!m_bPotionApplied || std::fabs(fFill - m_fPotionFill) > 0.001f)
    {
        for (const oSLookGroup& rGroup : m_aLooks)
            SetGauge(rGroup.m_pPotionGauge, fFill);
        m_fPotionFill = fFill;
    }
    // The sparkle starts when the potion appears and stops when it goes. m_bPotionShown still has
    // the old state here and is updated afterwards; the first application plays nothing.
    if (m_bPotionApplied && a_bShown != m_bPotionShown)
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            if (a_bShown)
                Play(rGroup.m_pPotionSparkle, "BouncySparkle");
            else if (rGroup.m_pPotionSparkle)
                rGroup.m_pPotionSparkle->StopAnimation();
        }
    m_bPotionShown = a_bShown;
    m_bPotionApplied = true;
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pPotion, a_bShown);
}

// Moves the shown fill towards the target over several calls and draws gauges, effect and bearings
// from it. The fill, speed and last target are kept between calls, so the frame time has to be
// passed in each time.
void oCQ1BasicHud::SetCombo(float a_fTarget, bool a_bShown, bool a_bActivated, bool a_bTextShown,
                            std::int32_t a_iLevel, float a_fFrameTime)
{
    // A fill is a fraction of the gauge: a legacy value far past its maximum
    // would make the chase's speed infinite and the fill not a number.
    const float fTarget = Finite(a_fTarget) < 0.0f ? 0.0f : Finite(a_fTarget) > 1.0f ? 1.0f : Finite(a_fTarget);
    const float fDelta = Finite(a_fFrameTime) < 0.0f ? 0.0f : Finite(a_fFrameTime);
    const bool bLevelChanged = !m_bComboApplied || a_iLevel != m_iComboLevel;
    const bool bFar = std::fabs(fTarget - m_fComboFill) > 0.001f;
    // The gauges are refreshed while the fill is still on its way, when the activated state flips
    // or when the level changes. With none of these the speed is set back to 0.
    if (!m_bComboApplied || bFar || a_bActivated != m_bComboActivated || bLevelChanged)
    {
        if (bFar)
        {
            // Towards the target, also when it lies below the fill.
            if (!m_bComboApplied || std::fabs(fTarget - m_fComboTarget) > 0.001f)
                m_fComboSpeed = (fTarget - m_fComboFill) * 4.928571f + (fTarget > m_fComboFill ? 0.071428575f : -0.071428575f);
            // The speed is chosen once per target, not per frame. Going from 0 to 1 gives 4.928571
            // + 0.071428575, about 5 per second, so the gauge needs 0.2 seconds; with a frame of
            // 0.01 the step is 0.05. The small constant keeps short distances from crawling, and
            // its sign follows the direction.
            const float fStep = m_fComboSpeed * fDelta;
            // Both directions need their own test for passing the target. Without it a long frame
            // would carry the fill past the target, and since the speed is kept it would go on
            // moving away.
            if ((fTarget > m_fComboFill && m_fComboFill + fStep >= fTarget) ||
                (fTarget < m_fComboFill && m_fComboFill + fStep <= fTarget))
                m_fComboFill = fTarget;
            else
                m_fComboFill += fStep;
        }
        else
            m_fComboFill = fTarget;
        for (const oSLookGroup& rGroup : m_aLooks)
        {
            SetGauge(rGroup.m_pComboCharging, m_fComboFill);
            SetGauge(rGroup.m_pComboActivated, m_fComboFill);
            Follow(rGroup.m_pComboCharging, !a_bActivated);
            Follow(rGroup.m_pComboActivated, a_bActivated);
            oCUIWindow* pFx = a_bActivated ? rGroup.m_pFxActivated : rGroup.m_pFxCharging;
            Follow(a_bActivated ? rGroup.m_pFxCharging : rGroup.m_pFxActivated, false);
            const oCUIWindow* pGauge = a_bActivated ? static_cast<oCUIWindow*>(rGroup.m_pComboActivated)
                                                    : static_cast<oCUIWindow*>(rGroup.m_pComboCharging);
            // The effect rides on the edge of the fill. With a gauge 200 high, an effect 20 high
            // and a fill of 0.25, y is 150 - 12 = 138, which lies between 0 and 180, so it shows.
            // A full gauge gives -12 and an empty one 188, and both hide it, which keeps it from
            // sticking out at the ends.
            if (pFx && pGauge)
            {
                float fClamped = 1.0f - m_fComboFill;
                fClamped = fClamped < 0.0f ? 0.0f : fClamped > 1.0f ? 1.0f : fClamped;
                const std::int32_t iY = std::int32_t(float(pGauge->m_iHeight) * fClamped) -
                                        std::int32_t(float(pFx->m_iHeight) * 0.6f);
                if (iY <= 0 || iY >= pGauge->m_iHeight - pFx->m_iHeight)
                    Follow(pFx, false);
                else
                {
                    pFx->SetPosition(pFx->m_iX, iY);
                    Follow(pFx, true);
                }
            }
        }
        m_fComboTarget = fTarget;
    }
    else
        m_fComboSpeed = 0.0f;
    if (bLevelChanged)
    {
        const std::int32_t iShown = a_iLevel >= 1 && a_iLevel <= 3 ? a_iLevel : 0;
        for (oSLookGroup& rGroup : m_aLooks)
        {
            for (std::int32_t i = 0; i < 3; ++i)
                Follow(rGroup.m_apComboBearings[i], i < iShown);
            // The effect plays only on a rise, and only for the highest bearing: from level 1 to 3
            // the bearings 1 to 3 are shown, but the effect runs on index 2 alone. A drop or the
            // first application shows the bearings without it.
            if (m_bComboApplied && a_iLevel > m_iComboLevel && iShown > 0)
            {
                Follow(rGroup.m_apComboBearingFx[iShown - 1], true);
                rGroup.m_abBearingFxRunning[iShown - 1] = true;
            }
        }
        m_iComboLevel = a_iLevel;
    }
    m_bComboActivated = a_bActivated;
    m_bComboApplied = true;
    for (oSLookGroup& rGroup : m_aLooks)
    {
        // Runs on each call, since the end of an effect is noticed by its animation being gone. A
        // look without that effect window drops its flag here too.
        for (std::uint32_t i = 0; i < 3; ++i)
            if (rGroup.m_abBearingFxRunning[i] &&
                (!rGroup.m_apComboBearingFx[i] || !rGroup.m_apComboBearingFx[i]->GetPlayedAnimation()))
            {
                Follow(rGroup.m_apComboBearingFx[i], false);
                rGroup.m_abBearingFxRunning[i] = false;
            }
        Follow(rGroup.m_pComboFrame, a_bShown);
        Follow(rGroup.m_pComboText, a_bTextShown);
    }
}

void oCQ1BasicHud::SetInteraction(bool a_bHasText, const char* a_pText, std::int32_t a_iTextId, bool a_bVisible)
{
    // The id decides whether the text is new, the text itself is not compared here. Callers
    // therefore need a different id for a different text. A null text is written as an empty one.
    if (a_bHasText && (!m_bInteractionApplied || a_iTextId != m_iInteractionId))
    {
        for (const oSLookGroup& rGroup : m_aLooks)
            SetLabelText(rGroup.m_pInteractionLabel, a_pText ? a_pText : "");
        m_iInteractionId = a_iTextId;
        m_bInteractionApplied = true;
    }
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_pInteraction, a_bHasText && a_bVisible);
}

void oCQ1BasicHud::ShowDeathScreen(bool a_bDead, bool a_bForce, float a_fFrameTime)
{
    if (!a_bDead)
    {
        m_fDeathScreenTime = 0.0f;
        m_bDeathScreenShown = false;
        Follow(m_pDeathScreen, false);
    }
    else
    {
        const float fDelta = Finite(a_fFrameTime) < 0.0f ? 0.0f : Finite(a_fFrameTime);
        m_fDeathScreenTime += fDelta;
        // Time adds up over the calls until it passes DeathScreenSeconds; a_bForce shows the
        // screen without the wait. Once shown it stays until a call with a_bDead false, which also
        // sets the time back to 0.
        if (a_bForce || m_fDeathScreenTime > DeathScreenSeconds)
        {
            m_bDeathScreenShown = true;
            Follow(m_pDeathScreen, true);
        }
    }
    m_bDead = a_bDead;
    m_bDeathApplied = true;
}

// Gives minutes, seconds and hundredths: 83.5 becomes 01:23:50. There are no hours, so 3600
// seconds read 60:00:00, and the minutes may grow past two digits.
oCString oCQ1BasicHud::FormatTime(float a_fSeconds)
{
    std::uint32_t uMinutes = 0;
    std::uint32_t uSeconds = 0;
    std::uint32_t uHundredths = 0;
    // Not finite or negative: zeros; beyond the 32-bit range the largest.
    if (std::isfinite(a_fSeconds) && a_fSeconds >= 0.0f)
    {
        // The comparison is made in double because 4294967295 has no exact float; the nearest
        // float is 4294967296, which no longer fits the 32-bit number.
        const double dWhole = std::floor(double(a_fSeconds));
        const double dClamped = dWhole > 4294967295.0 ? 4294967295.0 : dWhole;
        const std::uint32_t uWhole = std::uint32_t(dClamped);
        uMinutes = uWhole / 60u;
        uSeconds = uWhole % 60u;
        // The plain floor of the fraction's hundredths, in single precision
        // like the time: the fraction is exact, its product with 100 rounds
        // to the nearest float, so the float nearest a hundredth from below
        // (0.01f is 0.0099999998) shows that hundredth, and no fraction
        // reaches 100 (0.99999994f gives 99.99999).
        const float fFraction = a_fSeconds - std::floor(a_fSeconds);
        uHundredths = std::uint32_t(std::floor(fFraction * 100.0f));
    }
    return oCString::Format("%02u:%02u:%02u", uMinutes, uSeconds, uHundredths);
}

void oCQ1BasicHud::SetTimeText(oCUILabel* a_pLabel, float a_fSeconds)
{
    if (a_pLabel)
        SetLabelText(a_pLabel, FormatTime(a_fSeconds).c_str());
}

// Lower times are better and each limit is included. With 30, 40 and 50 as limits, 40 gives 2 and
// 50.1 gives 0. The tests run from gold down, so the best medal reached wins. No time, -1, must be
// caught first, as it would otherwise be below the gold limit.
std::int32_t oCQ1BasicHud::MedalRank(float a_fBest, float a_fGold, float a_fSilver, float a_fBronze)
{
    if (a_fBest == -1.0f || !std::isfinite(a_fBest))
        return 0;
    if (a_fBest <= a_fGold)
        return 3;
    if (a_fBest <= a_fSilver)
        return 2;
    return a_fBest <= a_fBronze ? 1 : 0;
}

void oCQ1BasicHud::SetSpeedrunTimer(float a_fTime, bool a_bShown)
{
    Follow(m_pSpeedrunFrame, a_bShown);
    if (a_bShown)
        SetTimeText(m_pTimerLabel, a_fTime);
}

const oCQ1RootSettingsGo* oCQ1BasicHud::FindRootSettings() const
{
    // m_pGame is null for a HUD bound by BindDesc alone, and then the running game is used. The
    // result may be null; GetSteleName accepts that and gives an empty name.
    const oIGame* pGame = m_pGame ? m_pGame : oQ1Menu::GetRunningGame();
    const oCQ1RootGs* pRoot = oQ1Menu::FindRootState(pGame);
    return pRoot ? pRoot->GetRootSettings() : nullptr;
}

oCString oCQ1BasicHud::GetSteleName(const oCQ1RootSettingsGo* a_pSettings, std::int32_t a_iLevel,
                                    std::int32_t a_iStele)
{
    const oCLocalSentence* pName = a_pSettings ? a_pSettings->GetLevelChallengeName(a_iLevel, a_iStele) : nullptr;
    return pName ? oCString(pName->GetTextOrEmpty()) : oCString();
}

void oCQ1BasicHud::SetGameModeInfo(const oSQ1GameMode* a_pMode, bool a_bUnlocked)
{
    if (!a_pMode)
    {
        HideGameModeInfo();
        return;
    }
    const std::int32_t iLevel = oQ1HudFeed::GetCurrentLegacyLevel(oQ1LegacyInterface::GetCurrent());
    // A stele index past 2 names nothing (the settings hold three per level).
    const std::int32_t iStele = a_pMode->m_uSteleIndex <= 2 ? std::int32_t(a_pMode->m_uSteleIndex) : -1;
    const oCString sName = GetSteleName(FindRootSettings(), iLevel, iStele);
    oCString sActivated;
    if (auto* pGame = dynamic_cast<oCQ1Game*>(m_pGame ? m_pGame : oQ1Menu::GetRunningGame()))
        sActivated = pGame->GetCommonText(ActivatedTextKey);
    SetGameModeInfo(sName.c_str(), sActivated.c_str(), a_pMode->m_bTimeAttack, a_bUnlocked);
}

void oCQ1BasicHud::SetGameModeInfo(const char* a_pSteleName, const char* a_pActivated, bool a_bTimeAttack,
                                   bool a_bUnlocked)
{
    SetLabelText(m_pGameModeName, a_pSteleName ? a_pSteleName : "");
    Follow(m_pGameModeName, true);
    Follow(m_pIconAttack, a_bTimeAttack);
    Follow(m_pIconParkour, !a_bTimeAttack);
    Follow(m_pGameModeUnlock, a_bUnlocked);
    // This element is held as a plain window, so it is cast here; if it is no label the text is
    // skipped and the window is still shown.
    SetLabelText(dynamic_cast<oCUILabel*>(m_pGameModeActivated), a_pActivated ? a_pActivated : "");
    Follow(m_pGameModeActivated, true);
}

void oCQ1BasicHud::HideGameModeInfo()
{
    Follow(m_pGameModeName, false);
    Follow(m_pIconAttack, false);
    Follow(m_pIconParkour, false);
    Follow(m_pGameModeUnlock, false);
    Follow(m_pGameModeActivated, false);
}

// --- Game-mode panels ----------------------------------------------------------

void oCQ1BasicHud::ShowReadyCountdownIn(oSGameModePanel& a_rPanel, float a_fSecondsLeft, float a_fFrameTime,
                                        bool a_bForceHide, bool a_bCountDown)
{
    if (a_bForceHide)
    {
        if (a_bCountDown)
            m_fReadyHold = 0.0f;
        Follow(a_rPanel.m_pReadyGo, false);
        Follow(a_rPanel.m_pGo, false);
        return;
    }
    // Seconds are rounded up, so 2.3 left reads 3 and 1 is shown until the time runs out. While
    // counting, the hold is set anew, which lets the go label stay for GoSeconds after the
    // countdown. A value that is not finite or not above 0 takes the path after this block.
    if (std::isfinite(a_fSecondsLeft) && a_fSecondsLeft > 0.0f)
    {
        // The go label follows the last second of the countdown.
        if (a_bCountDown)
            m_fReadyHold = GoSeconds;
        const double dUp = std::ceil(double(a_fSecondsLeft));
        SetCountText(a_rPanel.m_pReadyGo, dUp >= 4294967295.0 ? 4294967295u : std::uint32_t(dUp));
        Follow(a_rPanel.m_pReadyGo, true);
        Follow(a_rPanel.m_pGo, false);
        return;
    }
    if (a_bCountDown)
        RunDown(m_fReadyHold, a_fFrameTime);
    Follow(a_rPanel.m_pReadyGo, false);
    Follow(a_rPanel.m_pGo, m_fReadyHold > 0.0f);
}

void oCQ1BasicHud::ShowReadyCountdown(float a_fSecondsLeft, float a_fFrameTime, bool a_bForceHide)
{
    // Index 0 alone counts down. If each look did, one frame would be subtracted once per look and
    // the label would vanish too early. It also has to come first, so the later looks see the
    // updated hold.
    for (std::uint32_t u = 0; u < LookCount; ++u)
        ShowReadyCountdownIn(m_aLooks[u].m_oGameMode, a_fSecondsLeft, a_fFrameTime, a_bForceHide, u == 0);
}

void oCQ1BasicHud::ShowParkourCounter(float a_fTime, std::uint32_t a_uCurrent, std::uint32_t a_uTotal, bool a_bShow,
                                      bool a_bImmediate)
{
    // Written as a negated comparison, so the hurry style starts at HurrySeconds itself and also
    // covers a time that is not a number.
    const bool bHurry = !(a_fTime > HurrySeconds);
    for (oSLookGroup& rGroup : m_aLooks)
    {
        oSGameModePanel& p = rGroup.m_oGameMode;
        SetTimeText(bHurry ? p.m_pParkourHurry : p.m_pParkourTime, a_fTime);
        SetCountText(p.m_pParkourCurrent, a_uCurrent);
        SetCountText(p.m_pParkourTotal, a_uTotal);
        FollowFaded(p.m_pParkourTime, a_bShow && !bHurry, a_bImmediate);
        FollowFaded(p.m_pParkourHurry, a_bShow && bHurry, a_bImmediate);
        FollowFaded(p.m_pParkourCurrent, a_bShow, a_bImmediate);
        FollowFaded(p.m_pParkourTotal, a_bShow, a_bImmediate);
        FollowFaded(p.m_pParkourFrame, a_bShow, a_bImmediate);
    }
}

void oCQ1BasicHud::ShowTimeAttackCounter(float a_fTime, float a_fRemaining, float a_fTotal, bool a_bShow,
                                         bool a_bImmediate)
{
    const bool bFrozen = std::isfinite(a_fRemaining) && a_fRemaining > 0.0f;
    float fFill = 0.0f;
    if (bFrozen && std::isfinite(a_fTotal) && a_fTotal > 0.0f)
    {
        // The gauge shows what is left of the freeze: 2 of 5 seconds give 0.4. A remainder above
        // the total is cut to 1, and without a usable total the fill stays at 0.
        fFill = a_fRemaining / a_fTotal;
        fFill = std::isfinite(fFill) ? (fFill > 1.0f ? 1.0f : fFill) : 0.0f;
    }
    for (oSLookGroup& rGroup : m_aLooks)
    {
        oSGameModePanel& p = rGroup.m_oGameMode;
        SetTimeText(bFrozen ? p.m_pAttackFrozenTime : p.m_pAttackTime, a_fTime);
        // Once unfrozen the gauge is not written, so it fades out with its last fill instead of
        // dropping to 0.
        if (bFrozen)
            SetGauge(p.m_pAttackGauge, fFill);
        FollowFaded(p.m_pAttackFrameStd, a_bShow && !bFrozen, a_bImmediate);
        FollowFaded(p.m_pAttackTime, a_bShow && !bFrozen, a_bImmediate);
        for (oCUIWindow* pFrozen : {p.m_pAttackFrameFrozen, static_cast<oCUIWindow*>(p.m_pAttackFrozenTime),
                                    p.m_pAttackFrozenBg, p.m_pAttackGaugeFrame,
                                    static_cast<oCUIWindow*>(p.m_pAttackGauge)})
            FollowFaded(pFrozen, a_bShow && bFrozen, a_bImmediate);
        FollowFaded(p.m_pAttackFrame, a_bShow, a_bImmediate);
    }
    FollowFaded(m_pGameModeFrozen, a_bShow && bFrozen, a_bImmediate);
}

void oCQ1BasicHud::ShowGameModeCounters(bool a_bShow)
{
    for (const oSLookGroup& rGroup : m_aLooks)
        Follow(rGroup.m_oGameMode.m_pCounterFrame, a_bShow);
}

void oCQ1BasicHud::ShowSteleInfo(const oSQ1GameMode* a_pStele, bool a_bShow, bool a_bImmediate)
{
    oCString sName;
    if (a_pStele)
    {
        const std::int32_t iLevel = oQ1HudFeed::GetCurrentLegacyLevel(oQ1LegacyInterface::GetCurrent());
        const std::int32_t iStele = a_pStele->m_uSteleIndex <= 2 ? std::int32_t(a_pStele->m_uSteleIndex) : -1;
        sName = GetSteleName(FindRootSettings(), iLevel, iStele);
    }
    for (oSLookGroup& rGroup : m_aLooks)
    {
        oSGameModePanel& p = rGroup.m_oGameMode;
        // With a null stele the contents are left alone and only the frame is hidden, so the last
        // stele can still be read during the fade.
        if (a_pStele)
        {
            Follow(p.m_pHeaderAttack, a_pStele->m_bTimeAttack);
            Follow(p.m_pHeaderParkour, !a_pStele->m_bTimeAttack);
            SetLabelText(p.m_pSteleName, sName.c_str());
            const bool bLocked = a_pStele->IsLocked();
            // A locked stele shows its lock and nothing of its medals.
            Follow(p.m_pLockFrame, bLocked);
            Follow(p.m_pMedals, !bLocked);
            Follow(p.m_pSteleBest, !bLocked);
            const float afTimes[3] = {a_pStele->m_fGoldTime, a_pStele->m_fSilverTime, a_pStele->m_fBronzeTime};
            for (std::uint32_t u = 0; u < 3; ++u)
            {
                Follow(p.m_apSteleTimes[u], !bLocked);
                if (!bLocked)
                    SetTimeText(p.m_apSteleTimes[u], afTimes[u]);
            }
            const std::int32_t iRank = bLocked ? 0
                                               : MedalRank(a_pStele->m_fBestTime, a_pStele->m_fGoldTime,
                                                           a_pStele->m_fSilverTime, a_pStele->m_fBronzeTime);
            ShowWonMedal(p.m_apWon, iRank);
            if (!bLocked)
                SetTimeOrNone(p.m_pSteleBest, a_pStele->m_fBestTime);
        }
        FollowFaded(p.m_pSteleFrame, a_bShow && a_pStele, a_bImmediate);
    }
}

// A result fills the panel and starts the hold; the calls after it pass null and let the hold run
// down. m_pResultFrame carries over which of the two frames, victory or game over, belongs to the
// last result.
void oCQ1BasicHud::ShowChallengeResultsIn(oSGameModePanel& a_rPanel, const oSChallengeResult* a_pResult,
                                          float a_fFrameTime, bool a_bShow, bool a_bImmediate, bool a_bCountDown)
{
    oSGameModePanel& p = a_rPanel;
    if (a_pResult)
    {
        // Outcome 1 is a win and 2 is time running out; any other number is shown as leaving the
        // play zone.
        const bool bWon = a_pResult->m_iOutcome == 1;
        if (bWon)
        {
            Follow(p.m_pVictoryBgAttack, a_pResult->m_bTimeAttack);
            Follow(p.m_pVictoryBgParkour, !a_pResult->m_bTimeAttack);
            SetTimeOrNone(p.m_pVictoryTime, a_pResult->m_fTime);
            SetTimeOrNone(p.m_pVictoryBest, a_pResult->m_fBestTime);
            const float afTimes[3] = {a_pResult->m_fGoldTime, a_pResult->m_fSilverTime, a_pResult->m_fBronzeTime};
            for (std::uint32_t u = 0; u < 3; ++u)
                SetTimeText(p.m_apVictoryTimes[u], afTimes[u]);
            // The medal comes from the time of this run, while the best time is only displayed.
            const std::int32_t iRank = MedalRank(a_pResult->m_fTime, a_pResult->m_fGoldTime,
                                                 a_pResult->m_fSilverTime, a_pResult->m_fBronzeTime);
            ShowWonMedal(p.m_apVictoryMedalsWon, iRank);
            Follow(p.m_pNoMedal, iRank == 0);
        }
        else
        {
            Follow(p.m_pTimesUp, a_pResult->m_iOutcome == 2);
            Follow(p.m_pOutOfZone, a_pResult->m_iOutcome != 2);
        }
        // A new result replaces the panel shown before.
        FollowFaded(bWon ? p.m_pGameOverFrame : p.m_pVictoryFrame, false, true);
        p.m_pResultFrame = bWon ? p.m_pVictoryFrame : p.m_pGameOverFrame;
        if (a_bCountDown)
            m_fResultsHold = ResultsSeconds;
    }
    else if (a_bCountDown)
        RunDown(m_fResultsHold, a_fFrameTime);
    const bool bShown = a_bShow && m_fResultsHold > 0.0f;
    FollowFaded(p.m_pResultFrame, bShown, a_bImmediate);
    if (!bShown)
    {
        FollowFaded(p.m_pVictoryFrame, false, a_bImmediate);
        FollowFaded(p.m_pGameOverFrame, false, a_bImmediate);
    }
}

void oCQ1BasicHud::ShowChallengeResults(const oSChallengeResult* a_pResult, float a_fFrameTime, bool a_bShow,
                                        bool a_bImmediate)
{
    for (std::uint32_t u = 0; u < LookCount; ++u)
        ShowChallengeResultsIn(m_aLooks[u].m_oGameMode, a_pResult, a_fFrameTime, a_bShow, a_bImmediate, u == 0);
    if (a_pResult)
        m_bResultWon = a_pResult->m_iOutcome == 1;
    // The success effect runs while a won result is held.
    const bool bHeld = a_bShow && m_bResultWon && m_fResultsHold > 0.0f;
    // The effect is started by the call that brings the won result and left running afterwards;
    // starting it on each held call would restart it again and again. A lost result or an expired
    // hold hides it.
    if (bHeld && a_pResult)
        PlayEffectWindow(m_apEffects[EffectChallengeSuccess]);
    else if (!bHeld)
        Follow(m_apEffects[EffectChallengeSuccess], false);
}

// Kind 1 shows the lock frame and kind 2 the unlock frame for LockMessageSeconds; another kind
// just lets the time pass. The lock frame is also set by ShowSteleInfo, so the call made last
// decides about it.
void oCQ1BasicHud::ShowLockMessageIn(oSGameModePanel& a_rPanel, std::int32_t a_iKind, float a_fFrameTime,
                                     bool a_bForceHide, bool a_bCountDown)
{
    if (a_bForceHide)
    {
        if (a_bCountDown)
            m_fLockHold = 0.0f;
        Follow(a_rPanel.m_pLockFrame, false);
        Follow(a_rPanel.m_pUnlockFrame, false);
        return;
    }
    if (a_iKind == 1 || a_iKind == 2)
    {
        if (a_bCountDown)
            m_fLockHold = LockMessageSeconds;
        Follow(a_rPanel.m_pLockFrame, a_iKind == 1);
        Follow(a_rPanel.m_pUnlockFrame, a_iKind == 2);
        return;
    }
    if (a_bCountDown)
        RunDown(m_fLockHold, a_fFrameTime);
    // While the hold lasts the frames are left as they are, so a caller can pass the kind once and
    // then 0.
    if (!(m_fLockHold > 0.0f))
    {
        Follow(a_rPanel.m_pLockFrame, false);
        Follow(a_rPanel.m_pUnlockFrame, false);
    }
}

void oCQ1BasicHud::ShowLockMessage(std::int32_t a_iKind, float a_fFrameTime, bool a_bForceHide)
{
    for (std::uint32_t u = 0; u < LookCount; ++u)
        ShowLockMessageIn(m_aLooks[u].m_oGameMode, a_iKind, a_fFrameTime, a_bForceHide, u == 0);
}

// --- Feedback effects and the play state's calls ------------------------------------

void oCQ1BasicHud::PlayEffect(std::uint32_t a_uEffect) { PlayEffectWindow(GetEffect(a_uEffect)); }

void oCQ1BasicHud::StopEffect(std::uint32_t a_uEffect) { oQ1Menu::StopEffectWindow(GetEffect(a_uEffect)); }

void oCQ1BasicHud::ShowIndicatorGroup(const char* a_pGroup)
{
    // The group is named like a look, for example REMASTER. A null or unknown name matches none,
    // so the root is visible but the looks' sides are hidden.
    Follow(m_pHudRoot, true);
    for (std::uint32_t u = 0; u < LookCount; ++u)
    {
        const bool bNamed = a_pGroup && std::strcmp(a_pGroup, kapLookNames[u]) == 0;
        for (oCUIWindow* pSide : m_aLooks[u].m_apSides)
            Follow(pSide, bNamed);
    }
}

// --- Subtitles -------------------------------------------------------------------

bool oCQ1BasicHud::EvaluateSubtitle(const char* a_pText)
{
    const bool bText = a_pText && *a_pText;
    const bool bOld = m_fSceneTime - m_fLastSubtitleTime >= SubtitleOldSeconds;
    const oSQ1LegacyInterface& rLegacy = oQ1LegacyInterface::GetCurrent();
    // Either the HUD's own flag or the legacy one makes it a cinematic; the legacy flags are read
    // only if there is a manager. This is tested before the black bars, so a cinematic always uses
    // box 2.
    const bool bCinematic =
        m_bCinematic || (rLegacy.m_bHasManager && (rLegacy.m_uFlags & oSQ1LegacyInterface::FlagCinematic) != 0);
    std::uint32_t uBox;
    if (bCinematic)
        uBox = 2;
    else if (IsBlackBarsLook())
        uBox = 1;
    else
        uBox = 0;
    bool bShown = false;
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        oCUIWindow* pBox = m_apSubtitleBoxes[u];
        if (u != uBox)
        {
            if (pBox && pBox->IsVisible())
                pBox->SetVisible(false, false);
            continue;
        }
        const bool bShow = bText || (pBox && pBox->IsVisible() && bOld);
        if (pBox && pBox->IsVisible() != bShow)
            pBox->SetVisible(bShow, false);
        bShown = bShow;
    }
    return bShown;
}

void oCQ1BasicHud::ShowSubtitle(const char* a_pText)
{
    // When the box is to be hidden the labels are not emptied, so the old words stay during the
    // fade.
    if (!EvaluateSubtitle(a_pText))
        return;
    // The three labels get the same text, so EvaluateSubtitle can switch boxes without writing it
    // again.
    for (oCUILabel* pLabel : m_apSubtitleLabels)
        SetLabelText(pLabel, a_pText ? a_pText : "");
}

void oCQ1BasicHud::StampSubtitle()
{
    // The first label can speak for the others because ShowSubtitle writes them all alike. Without
    // that label the text counts as empty.
    const char* pText = m_apSubtitleLabels[0] ? m_apSubtitleLabels[0]->GetText().c_str() : "";
    // The stamp is scene time, which EvaluateSubtitle subtracts to tell how old the subtitle is.
    // It is renewed only while the chosen box is to be shown.
    if (EvaluateSubtitle(pText))
        m_fLastSubtitleTime = m_fSceneTime;
}

void oCQ1BasicHud::HideSubtitles()
{
    for (oCUIWindow* pBox : m_apSubtitleBoxes)
        if (pBox && pBox->IsVisible())
            pBox->SetVisible(false, false);
    m_fLastSubtitleTime = -1.0f;
}
