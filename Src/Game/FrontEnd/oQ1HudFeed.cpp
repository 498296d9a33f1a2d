/*
 * Carries the legacy game's interface values to the HUD and the open menus once a frame, and keeps
 * the menu requests, game mode and achievement bookkeeping that go with them. RunFrame drives it:
 * it reads a snapshot, makes it current, feeds the game modes, then the HUD, then the level
 * selector, collection and combo menus. The free functions share one static state that no lock
 * guards. Between frames, legacy callbacks hooked up by Install and requests from other code
 * change that state, and the next frame shows the result.
 */
#include "Game/FrontEnd/oQ1HudFeed.h"

#include "Engine/Game/Achievements/oIAchievedValue.h"
#include "Game/FrontEnd/oCQ1AchievementProgression.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Game/oIGame.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCGameLayerMapLink.h"
#include "Game/FrontEnd/oCQ1CollectionGs.h"
#include "Game/FrontEnd/oCQ1ComboMenuGs.h"
#include "Game/FrontEnd/oCQ1LevelSelectorGs.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1SteleFeed.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Legacy/Gameplay/Interface/CKGrpMap.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cmath>
#include <cstring>

namespace
{
// The pointers are borrowed: nothing here frees them, so whoever sets one has to set null before
// the object goes away.
struct oSFeedState
{
    oQ1HudFeed::oCListeners m_vSavePoint;
    oQ1HudFeed::oCListeners m_vLevelSelector;
    oQ1HudFeed::oCListeners m_vLevelSelectorClosed;
    oQ1HudFeed::oCListeners m_vShop;
    oQ1HudFeed::oCListeners m_vShopNotification;
    // Doubles as the mark of an open level selector: while it is not null the HUD counts as
    // hidden, and RunFrame compares it with the loaded map to notice that the map has changed.
    const void* m_pLevelSelectorData = nullptr;
    oQ1HudFeed::oSFlags m_oFlags;
    // Only the first m_uBurstCount entries hold times; what lies behind them is left over from
    // earlier bursts.
    float m_afBurstTimes[oQ1HudFeed::BurstEventCount] = {};
    std::uint32_t m_uBurstCount = 0;
    oCQ1AchievementProgression* m_pProgression = nullptr;
    bool m_bPauseBlocked = false;
    oSQ1GameMode* m_pGameMode = nullptr;
    const oSQ1GameMode* m_pParkourStele = nullptr;
    // Seconds the game mode panel still has to stay; FeedGameModes counts it down, and 0 means
    // that no countdown runs.
    float m_fGameModeInfoTime = 0.0f;
    // 0 stands for no registered listener, which lets Install and Uninstall be called repeatedly.
    int m_iMapReadyHandle = 0;
};

// Built on the first call, so code that runs during static initialisation can already register a
// listener, whatever the order of the source files.
oSFeedState& State()
{
    static oSFeedState s_oState;
    return s_oState;
}

// A listener may remove itself or others (a menu it closes unregisters):
// the re-entrant walk calls only those still listening.
void Raise(oQ1HudFeed::oCListeners& a_rvList, std::int32_t a_iValue, std::int32_t a_iFlag, const void* a_pData)
{
    // The feed's lists live as long as the program: the walk always ends true.
    (void)a_rvList.ForEach(
        [&](const oQ1HudFeed::oSListener& a_rListener)
        {
            if (a_rListener.m_pfnCall)
                a_rListener.m_pfnCall(a_rListener.m_pUser, a_iValue, a_iFlag, a_pData);
        });
}

// The position is the lock type. The last name, type 9, is also the answer for no lock and for a
// class the table does not hold, so it has to stay at index 9.
constexpr const char* kapLockNames[oQ1HudFeed::LockTypeCount] = {
    "MEC_VERROU",         "MEC_VERROU_ARCHER", "MEC_VERROU_CENTURION", "MEC_VERROU_DOMPTEUR",   "MEC_VERROU_LION",
    "MEC_VERROU_PILUMS",  "MEC_VERROU_ROMAIN", "MEC_VERROU_TORTUE",    "MEC_VERROU_NEW_TORTUE", "MEC_VERROU_DEFAULT"};
constexpr std::int32_t kaiComboNames[6] = {887, 888, 890, 891, 889, 886};
constexpr std::int32_t kaiComboCaptions[8] = {10, 11, 12, 13, 14, 17, 61, 62};
constexpr std::int32_t kaiShopCaptions[6] = {879, 879, 879, 220, 220, 220};

// The share of a maximum, with 0 for whatever cannot be divided sensibly. It is not capped: 150 of
// 100 gives 1.5.
float Ratio(float a_fValue, float a_fMax)
{
    // Written as a negated comparison so that a NaN maximum is turned away together with zero and
    // negative ones.
    if (!(a_fMax > 0.0f) || !std::isfinite(a_fMax) || !std::isfinite(a_fValue))
        return 0.0f;
    const float fRatio = a_fValue / a_fMax;
    // Two finite values can still overflow: 1e38 divided by 1e-5 exceeds the float range and
    // becomes infinite, which is returned as 0.
    return std::isfinite(fRatio) ? fRatio : 0.0f;
}

// The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned entry
// number.
oIAchievedValue* Achievement(std::int32_t a_iEntry)
{
    oCQ1AchievementProgression* pProgression = oQ1HudFeed::GetProgression();
    return pProgression && a_iEntry >= 0 ? pProgression->GetValue(std::uint32_t(a_iEntry)) : nullptr;
}

// The cast gives null for a missing progression, a missing entry and an entry that is not a
// counter alike, so in each of these cases nothing is counted.
void CountAchievement(std::int32_t a_iEntry)
{
    if (auto* pCounter = dynamic_cast<oCAchievedUInt*>(Achievement(a_iEntry)))
        pCounter->Add(1);
}

// A plain function whose address goes into the legacy layer's table; Uninstall compares against
// the same address to recognise its own hook.
void EnemyBeaten(int a_iKind) { oQ1HudFeed::OnLevelEventAchievements(a_iKind); }

// Null without a current scene, or when the scene's saves context is of another class; RunFrame
// then treats the speedrun timer as off.
const oCQ1SettingsProfile* CurrentSettings()
{
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    const auto* pSaves = pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(pScene->GetSavesContext()) : nullptr;
    return pSaves ? pSaves->GetQ1Settings() : nullptr;
}

// Sends a game parameter only when its kept value differs.
void SendParameter(oEQ1GameParameter a_eParameter, float a_fValue)
{
    if (oGetGameParameter(a_eParameter) != a_fValue)
        oSetGameParameter(a_eParameter, a_fValue);
}

// NaN and both infinities become 0 too, which a plain maximum with 0 would not ensure.
float NonNegative(float a_fValue) { return std::isfinite(a_fValue) && a_fValue > 0.0f ? a_fValue : 0.0f; }

// Interface-word shifts of the indicator states.
constexpr std::uint32_t ChallengeShift = 8;
constexpr std::uint32_t CollectibleShift = 6;
constexpr std::uint32_t MultiplierShift = 10;
constexpr std::uint32_t PotionShift = 15;
constexpr std::uint32_t LockShift = 17;
constexpr std::uint32_t TorchShift = 19;
constexpr std::uint32_t InteractionShift = 21;
constexpr std::uint32_t LaurelShift = 25;
} // namespace

namespace oQ1HudFeed
{
oCListeners& GetSavePointListeners() { return State().m_vSavePoint; }
oCListeners& GetLevelSelectorListeners() { return State().m_vLevelSelector; }
oCListeners& GetLevelSelectorClosedListeners() { return State().m_vLevelSelectorClosed; }
oCListeners& GetShopListeners() { return State().m_vShop; }
oCListeners& GetShopNotificationListeners() { return State().m_vShopNotification; }

void RequestSavePoint(std::int32_t a_iSlot, std::int32_t a_iFlag) { Raise(State().m_vSavePoint, a_iSlot, a_iFlag, nullptr); }

void RequestLevelSelector(const void* a_pData)
{
    // Stored before the listeners run, so one that asks GetLevelSelectorData during the call
    // already gets the new data.
    State().m_pLevelSelectorData = a_pData;
    Raise(State().m_vLevelSelector, 1, 0, a_pData);
}

void CloseLevelSelector()
{
    // Cleared before the listeners run: they see the selector as closed, and one that makes a new
    // request from its callback does not have its data wiped afterwards.
    State().m_pLevelSelectorData = nullptr;
    Raise(State().m_vLevelSelectorClosed, 1, 0, nullptr);
}

void RequestShop(const void* a_pData) { Raise(State().m_vShop, 1, 0, a_pData); }

void NotifyShop() { Raise(State().m_vShopNotification, 1, 0, nullptr); }

const void* GetLevelSelectorData() { return State().m_pLevelSelectorData; }

oSFlags& GetFlags() { return State().m_oFlags; }

// Each hero owns two bits of the word, hero 0 the lowest pair. With word 5, hero 1 and skin 2 the
// shift is 2: clearing bits 2 and 3 leaves 1, and adding 2 << 2 gives 9. A hero or skin out of
// range returns the word unchanged, so the other hero's bits are not touched.
std::uint32_t SetHeroSkin(std::uint32_t a_uSkinWord, std::int32_t a_iHero, std::int32_t a_iSkin)
{
    if (a_iHero < 0 || a_iHero > 1 || a_iSkin < 0 || a_iSkin > 3)
        return a_uSkinWord;
    const std::uint32_t uShift = 2u * std::uint32_t(a_iHero);
    return (a_uSkinWord & ~(3u << uShift)) | (std::uint32_t(a_iSkin) << uShift);
}

// Answers 1 to 6 inside a chapter and -1 for anything else, including a snapshot without a
// manager.
std::int32_t GetCurrentLegacyLevel(const oSQ1LegacyInterface& a_rLegacy)
{
    return a_rLegacy.m_bHasManager && a_rLegacy.m_iLevel >= 1 && a_rLegacy.m_iLevel <= 6 ? a_rLegacy.m_iLevel : -1;
}

bool IsCinematic(const oSQ1LegacyInterface& a_rLegacy)
{
    return a_rLegacy.m_bHasManager && (a_rLegacy.m_uFlags & oSQ1LegacyInterface::FlagCinematic) != 0;
}

bool GetInteractionText(const oSQ1LegacyInterface& a_rLegacy, std::int32_t& a_riId, oCString& a_rsText)
{
    // Both outputs are reset first, so a false return leaves 0 and an empty text rather than the
    // caller's old values.
    a_riId = 0;
    a_rsText = oCString();
    // The entry index sits in bits 4 to 7 of the word: 0x35 gives entry 3.
    const std::uint32_t uIndex = (a_rLegacy.m_uInteractionWord >> 4) & 0xFu;
    // 15 has no text entry either: the hero's entries stop at 14.
    if (!a_rLegacy.m_bHasManager || uIndex >= oSQ1LegacyInterface::NoInteraction ||
        uIndex >= oSQ1LegacyInterface::TextEntryCount)
        return false;
    a_riId = a_rLegacy.m_aiTextEntries[uIndex];
    a_rsText = oQ1LegacyTexts::GetLegacyText(a_riId);
    return true;
}

std::int32_t GetLockType(const oSQ1LegacyInterface& a_rLegacy)
{
    if (a_rLegacy.m_uLockSlot == oSQ1LegacyInterface::NoLockSlot || a_rLegacy.m_sLockClassName.Length() == 0)
        return 9;
    for (std::int32_t i = 0; i < LockTypeCount; ++i)
        if (a_rLegacy.m_sLockClassName.EqualsCStr(kapLockNames[i]))
            return i;
    return 9;
}

const char* GetLockName(std::int32_t a_iType)
{
    return a_iType >= 0 && a_iType < LockTypeCount ? kapLockNames[a_iType] : kapLockNames[9];
}

float GetPotionFill(const oSQ1LegacyInterface& a_rLegacy) { return Ratio(a_rLegacy.m_fPotion, a_rLegacy.m_fPotionMax); }

// The thresholds are tested from the highest down, which relies on them rising: with 10, 20 and
// 30, a count of 25 fails the last, meets the second and gives level 2. An activated combo (state
// 4) has no level, whatever the count.
std::int32_t GetComboLevel(const oSQ1LegacyInterface& a_rLegacy)
{
    if (a_rLegacy.GetComboState() == 4)
        return 0;
    const std::uint32_t uCount = a_rLegacy.m_uComboCount;
    const std::uint32_t* puThresholds = a_rLegacy.m_auComboThresholds;
    if (uCount >= puThresholds[2])
        return 3;
    if (uCount >= puThresholds[1])
        return 2;
    return uCount >= puThresholds[0] ? 1 : 0;
}

// The bar has two sources: once the combo is activated (state 4) it follows the activated pair,
// and in every other state the charging pair.
float GetComboFill(const oSQ1LegacyInterface& a_rLegacy)
{
    if (a_rLegacy.GetComboState() == 4)
        return Ratio(a_rLegacy.m_fComboActivatedValue, a_rLegacy.m_fComboActivatedMax);
    return Ratio(a_rLegacy.m_fComboChargingValue, a_rLegacy.m_fComboChargingMax);
}

std::int32_t GetComboNameText(std::int32_t a_iIndex) { return a_iIndex >= 0 && a_iIndex < 6 ? kaiComboNames[a_iIndex] : -1; }

std::int32_t GetComboCaptionText(std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < 8 ? kaiComboCaptions[a_iIndex] : -1;
}

std::int32_t GetShopCaptionText(std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < 6 ? kaiShopCaptions[a_iIndex] : -1;
}

void SetProgression(oCQ1AchievementProgression* a_pProgression) { State().m_pProgression = a_pProgression; }

// A progression given to SetProgression wins; setting null goes back to the profile of the current
// scene's saves. The result is null when there is no scene, no matching saves context or no
// profile, so callers have to test it.
oCQ1AchievementProgression* GetProgression()
{
    if (State().m_pProgression)
        return State().m_pProgression;
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    const auto* pSaves = pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(pScene->GetSavesContext()) : nullptr;
    oCQ1PlayerProfile* pProfile = pSaves ? pSaves->GetQ1Profile() : nullptr;
    return pProfile ? &pProfile->GetProgression() : nullptr;
}

// Collects event times until BurstEventCount of them are held, then completes the achievement and
// starts again from none. The age of the events is not looked at here: the count means a burst
// only because DropOldBurstEvents removes the old ones each frame.
void RecordBurstEvent(float a_fSceneTime)
{
    oSFeedState& rState = State();
    // The index stays in the array because the count goes back to 0 as soon as it reaches
    // BurstEventCount, so it is below that on every entry.
    rState.m_afBurstTimes[rState.m_uBurstCount++] = a_fSceneTime;
    if (rState.m_uBurstCount < BurstEventCount)
        return;
    rState.m_uBurstCount = 0;
    if (oIAchievedValue* pValue = Achievement(BurstAchievement))
        pValue->Complete();
}

// Closes the gaps in place and keeps the order. The write index never passes the read index, so no
// unread time is overwritten. With a window of 3 seconds at time 7, the times 2, 5 and 6 become 5
// and 6; an event exactly as old as the window stays.
void DropOldBurstEvents(float a_fSceneTime)
{
    oSFeedState& rState = State();
    std::uint32_t uKept = 0;
    for (std::uint32_t u = 0; u < rState.m_uBurstCount; ++u)
        if (!(a_fSceneTime - rState.m_afBurstTimes[u] > BurstWindowSeconds))
            rState.m_afBurstTimes[uKept++] = rState.m_afBurstTimes[u];
    rState.m_uBurstCount = uKept;
}

std::uint32_t GetBurstEventCount() { return State().m_uBurstCount; }

void ClearBurstEvents() { State().m_uBurstCount = 0; }

void OnLevelEventAchievements(std::int32_t a_iKind)
{
    CountAchievement(EnemiesAchievement);
    const oSQ1LegacyInterface& rLegacy = oQ1LegacyInterface::GetCurrent();
    // This is the snapshot of the latest RunFrame, not a fresh read, so a potion that started or
    // ran out since then is not noticed yet.
    if (rLegacy.m_fPotion > 0.0f)
        CountAchievement(BonusEnemiesAchievement);
    if (a_iKind != PirateKind)
        return;
    // Only the six chapters keep a pirate flag: a pirate beaten elsewhere
    // (the map, the front end) marks nothing.
    const std::int32_t iLevel = GetCurrentLegacyLevel(rLegacy);
    if (oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent(); pScene && iLevel >= 1)
        pScene->MarkChapter(iLevel);
}

namespace
{
// The legacy cinematics' subtitle calls: a first text is stamped.
void CinematicSubtitle(int a_iNumber, bool a_bFirst)
{
    if (a_bFirst)
        oQ1LegacyTexts::ShowTimedSubtitle(a_iNumber);
    else
        oQ1LegacyTexts::ShowSubtitle(a_iNumber);
}

// The level number the legacy cinematics start their scenes by: the legacy
// game manager's (-1 without one).
int CinematicLevelNumber()
{
    const auto* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    return pManager ? pManager->GetLevelNumber() : -1;
}
} // namespace

namespace
{
// A world map that has loaded asks for the level selector over it (once
// per map).
void MapReady(int a_iValue)
{
    IKBaseClass* pMap = oGetGameLayerMapLink().GetMap();
    // The data pointer is the memory of the last request: a repeated ready call for the map the
    // selector is already open over raises nothing, while another map's address differs and asks
    // again.
    if (a_iValue == 1 && pMap && oQ1HudFeed::GetLevelSelectorData() != pMap)
        oQ1HudFeed::RequestLevelSelector(pMap);
}
} // namespace

void Install()
{
    // Without this test a second Install would register the listener twice and lose the first
    // handle, which Uninstall needs to remove it.
    if (State().m_iMapReadyHandle == 0)
        State().m_iMapReadyHandle = oGetGameLayerMapLink().AddReadyListener(&MapReady);
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnEnemyBeaten = &EnemyBeaten;
    rLayer.m_pfnShowSubtitle = &CinematicSubtitle;
    rLayer.m_pfnHideSubtitles = &oQ1LegacyTexts::HideSubtitles;
    rLayer.m_pfnCurrentLevelNumber = &CinematicLevelNumber;
}

// Each hook is cleared only if it still holds this code's function, so a hook that someone else
// has put in since stays in place.
void Uninstall()
{
    if (State().m_iMapReadyHandle != 0)
        oGetGameLayerMapLink().RemoveReadyListener(State().m_iMapReadyHandle);
    State().m_iMapReadyHandle = 0;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnEnemyBeaten == &EnemyBeaten)
        rLayer.m_pfnEnemyBeaten = nullptr;
    if (rLayer.m_pfnShowSubtitle == &CinematicSubtitle)
        rLayer.m_pfnShowSubtitle = nullptr;
    if (rLayer.m_pfnHideSubtitles == &oQ1LegacyTexts::HideSubtitles)
        rLayer.m_pfnHideSubtitles = nullptr;
    if (rLayer.m_pfnCurrentLevelNumber == &CinematicLevelNumber)
        rLayer.m_pfnCurrentLevelNumber = nullptr;
}

bool ShowTutorialPage(std::int32_t a_iPage)
{
    oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    // The page is checked before the scene is called, so a page outside 1 to 3 returns false
    // without touching the scene.
    return pScene && a_iPage >= 1 && a_iPage <= 3 && pScene->ShowTutorial(a_iPage);
}

bool IsPauseBlocked() { return State().m_bPauseBlocked; }

// Copies the flag that FeedHud worked out, so within a frame it has to run after FeedHud or the
// play state gets the previous frame's answer.
void BlockPause(oCQ1PlayGs* a_pPlay)
{
    if (a_pPlay)
        a_pPlay->m_bPauseBlocked = IsPauseBlocked();
}

// Works out what may be seen and then hands over every indicator with its own shown flag,
// including the hidden ones. The pause flag is set before the first return, so it follows the
// snapshot even while no HUD is bound.
void FeedHud(oCQ1BasicHud& a_rHud, const oSQ1LegacyInterface& a_rLegacy, float a_fFrameTime, float a_fSpeedrunTime,
             bool a_bSpeedrun)
{
    // 1. No pause while the hero has no life points left.
    State().m_bPauseBlocked = a_rLegacy.m_bHasManager && a_rLegacy.m_iLifePoints <= 0;
    // 2. Whether the HUD shows.
    if (!a_rHud.IsBound() || !a_rLegacy.m_bHasManager)
        return;
    const bool bHero = a_rLegacy.m_bHasHeroInterface;
    const bool bIndicatorsHidden = (a_rLegacy.m_uFlags & oSQ1LegacyInterface::FlagIndicatorsHidden) != 0;
    // An engine cinematic's letterbox bars narrow the picture: the HUD
    // stays out of them, whole (a legacy cinematic keeps its top side).
    const bool bLetterboxed = oCCineBlocBlackBars::GetShownCount() != 0;
    const bool bCinematic = IsCinematic(a_rLegacy) && !bLetterboxed;
    const oSQ1GameMode* pMode = GetGameMode();
    const bool bGameMode = pMode != nullptr;
    // A game mode overrides the first three reasons to hide, so a parkour run keeps its HUD during
    // a legacy cinematic. The level selector and the letterbox bars hide it with or without a
    // mode.
    bool bHidden = ((bIndicatorsHidden || bCinematic || !bHero) && !bGameMode) || GetLevelSelectorData() != nullptr ||
                   bLetterboxed;
    // A shown challenge brings a hidden HUD back, except under letterbox bars. The case is
    // remembered because SetLives must not take this for an ordinary visible HUD.
    const bool bForced = bHidden && !bLetterboxed && bHero && a_rLegacy.IsShown(ChallengeShift);
    if (bForced)
        bHidden = false;
    const bool bShown = !bHidden;
    // 3. The tutorial hides every side at once.
    if (GetFlags().m_bTutorialShown)
        a_rHud.HideAllSides();
    else
        a_rHud.ShowHud(bShown, false, bCinematic);
    // 4. Without a hero interface only the death screen goes.
    if (!bHero)
    {
        // The indicators below are not fed on this path and keep their last values.
        a_rHud.ShowDeathScreen(false, false, a_fFrameTime);
        return;
    }
    // 5. to 16.
    const auto fnShown = [&](std::uint32_t a_uShift) { return !bIndicatorsHidden && a_rLegacy.IsShown(a_uShift); };
    a_rHud.SetSpeedrunTimer(a_fSpeedrunTime, a_bSpeedrun);
    a_rHud.ShowDeathScreen(a_rLegacy.m_iLifePoints <= 0, false, a_fFrameTime);
    // In a HUD that only the challenge brought back, bShown and bForced are both true, so the
    // lives stay hidden unless a legacy cinematic runs.
    a_rHud.SetLives(float(a_rLegacy.m_iLifePoints), 5, a_rLegacy.m_iLives, bCinematic || (bShown && !bForced),
                    a_fFrameTime);
    a_rHud.SetCollectibles(a_rLegacy.GetVariable(oSQ1LegacyInterface::CollectibleVariable), fnShown(CollectibleShift),
                           bCinematic);
    const std::uint32_t uCombo = a_rLegacy.GetComboState();
    // States 0 and 3 hide the combo bar; state 4 is passed on as activated and also switches the
    // sources of the fill and the level.
    a_rHud.SetCombo(GetComboFill(a_rLegacy), uCombo != 0 && uCombo != 3 && !bIndicatorsHidden, uCombo == 4,
                    a_rLegacy.m_bComboTextShown, GetComboLevel(a_rLegacy), a_fFrameTime);
    a_rHud.SetPotion(GetPotionFill(a_rLegacy), fnShown(PotionShift));
    a_rHud.SetTorch(a_rLegacy.m_fTorchFill, fnShown(TorchShift), a_rLegacy.m_iTorchStage);
    // Dropping the top bit keeps the signed value from turning negative: 0x80000005 is passed as
    // 5. The lock count and challenge total below are treated the same way.
    a_rHud.SetLaurels(std::int32_t(a_rLegacy.m_uLaurels & 0x7FFFFFFFu), std::int32_t(a_rLegacy.m_uLaurelTotal & 0x7FFFFFFFu),
                      fnShown(LaurelShift));
    a_rHud.SetLock(GetLockType(a_rLegacy), std::int32_t(a_rLegacy.m_uLockCount & 0x7FFFFFFFu), fnShown(LockShift));
    a_rHud.SetChallenge(a_rLegacy.GetVariable(oSQ1LegacyInterface::ChallengeVariable),
                        std::int32_t(a_rLegacy.m_uChallengeTotal & 0x7FFFFFFFu), fnShown(ChallengeShift));
    // The scale works as a percentage: a value of 50 with a scale of 40 gives 20. The multiplier
    // blinks only in state 2 and while this result lies above the limit.
    const float fBlink = a_rLegacy.m_fBlinkValue * a_rLegacy.m_fBlinkScale / 100.0f;
    a_rHud.SetCollectibleMultiplier(a_rLegacy.m_uMultiplier,
                                    (a_rLegacy.m_uOptionFlags & oSQ1LegacyInterface::OptionChallengeLayout) != 0,
                                    fnShown(MultiplierShift),
                                    a_rLegacy.GetState(MultiplierShift) == 2 && fBlink > a_rLegacy.m_fBlinkLimit,
                                    a_rLegacy.m_fBlinkPeriod, a_fFrameTime);
    std::int32_t iTextId = 0;
    oCString sText;
    const bool bHasText = GetInteractionText(a_rLegacy, iTextId, sText);
    // A running parkour suppresses the interaction prompt, though its text is still handed over; a
    // time attack does not.
    const bool bParkourRuns = pMode && !pMode->m_bTimeAttack && pMode->m_iState == oSQ1GameMode::StateRunning;
    a_rHud.SetInteraction(bHasText, sText.c_str(), iTextId, fnShown(InteractionShift) && !bParkourRuns);
}

void SetGameMode(oSQ1GameMode* a_pMode) { State().m_pGameMode = a_pMode; }

oSQ1GameMode* GetGameMode() { return State().m_pGameMode; }

void SetParkourStele(const oSQ1GameMode* a_pStele) { State().m_pParkourStele = a_pStele; }

const oSQ1GameMode* GetParkourStele() { return State().m_pParkourStele; }

// Starts the panel's countdown, which FeedGameModes runs down. A null mode sets the time to 0, so
// no later hide call follows from it. Without a bound HUD the time left is not changed either.
void ShowGameModeInfo(const oSQ1GameMode* a_pMode)
{
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    if (!pHud || !pHud->IsBound())
        return;
    pHud->SetGameModeInfo(a_pMode, true);
    State().m_fGameModeInfoTime = a_pMode ? GameModeInfoSeconds : 0.0f;
}

float GetGameModeInfoTime() { return State().m_fGameModeInfoTime; }

// Counts for a parkour only, and stops at the largest 32-bit value instead of wrapping round to 0.
void AddGameModeCount()
{
    oSQ1GameMode* pMode = GetGameMode();
    if (pMode && !pMode->m_bTimeAttack && pMode->m_uBonusTaken < 0xFFFFFFFFu)
        ++pMode->m_uBonusTaken;
}

// Counts for a time attack only. The freeze left and the total granted grow by the same amount; a
// sum that overflows is dropped and the old value kept, each one on its own.
void AddGameModeTime(float a_fSeconds)
{
    oSQ1GameMode* pMode = GetGameMode();
    if (!pMode || !pMode->m_bTimeAttack || !std::isfinite(a_fSeconds))
        return;
    const float fFreeze = pMode->m_fFreeze + a_fSeconds;
    const float fShown = pMode->m_fFreezeGranted + a_fSeconds;
    pMode->m_fFreeze = std::isfinite(fFreeze) ? fFreeze : pMode->m_fFreeze;
    pMode->m_fFreezeGranted = std::isfinite(fShown) ? fShown : pMode->m_fFreezeGranted;
}

bool IsPlaying()
{
    const oIGame* pGame = oQ1Menu::GetRunningGame();
    return pGame && pGame->FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()) != nullptr;
}

// Ends a mode in two stages: the game parameters are reset and the mode is forgotten in any case,
// while the panels are touched only during play and with a bound HUD. Leaving early for a missing
// HUD would keep the mode running.
void EndGameMode(oCQ1BasicHud* a_pHud, bool a_bTimeAttack, std::int32_t a_iResult, bool a_bPlaying)
{
    if (a_bTimeAttack)
    {
        SendParameter(oEQ1GameParameter::TimeAttackActive, 0.0f);
        SendParameter(oEQ1GameParameter::TimerParkourFreeze, 0.0f);
    }
    else
        SendParameter(oEQ1GameParameter::ParkourActive, 0.0f);
    oSQ1GameMode* pMode = GetGameMode();
    // A mode of the other kind is not the one that ended: it stays set, and its times do not get
    // into the result shown below.
    if (pMode && pMode->m_bTimeAttack != a_bTimeAttack)
        pMode = nullptr;
    // Only the shared pointer is cleared; the local one is still needed for the times of the
    // result.
    if (pMode)
        SetGameMode(nullptr);
    if (!a_bPlaying || !a_pHud || !a_pHud->IsBound())
        return;
    // Result 3 shows the mode's info panel again instead of a result screen, and does nothing more
    // if no matching mode was set.
    if (a_iResult == 3)
    {
        if (pMode)
        {
            a_pHud->SetGameModeInfo(pMode, true);
            State().m_fGameModeInfoTime = GameModeInfoSeconds;
        }
        return;
    }
    oCQ1BasicHud::oSChallengeResult oResult;
    oResult.m_iOutcome = a_iResult == 1 || a_iResult == 2 ? a_iResult : 0;
    oResult.m_bTimeAttack = a_bTimeAttack;
    if (pMode)
    {
        // A negative last time means that none was recorded, and the elapsed time stands in: -1
        // with 42.5 seconds elapsed shows 42.5.
        oResult.m_fTime = pMode->m_fLastTime >= 0.0f ? pMode->m_fLastTime : NonNegative(pMode->m_fElapsed);
        oResult.m_fBestTime = pMode->m_fBestTime;
        oResult.m_fGoldTime = pMode->m_fGoldTime;
        oResult.m_fSilverTime = pMode->m_fSilverTime;
        oResult.m_fBronzeTime = pMode->m_fBronzeTime;
    }
    a_pHud->ShowChallengeResults(&oResult, 0.0f, true, false);
}

void EndTimeAttack(std::int32_t a_iResult) { EndGameMode(oCQ1BasicHud::GetCurrent(), true, a_iResult, IsPlaying()); }

void EndParkour(std::int32_t a_iResult) { EndGameMode(oCQ1BasicHud::GetCurrent(), false, a_iResult, IsPlaying()); }

// Tells every panel each frame whether it shows, so the counters of a mode that has ended go away
// without a separate call. The old burst events are dropped even when nothing is played or no HUD
// exists.
void FeedGameModes(oCQ1BasicHud* a_pHud, float a_fSceneTime, float a_fFrameTime, bool a_bPlaying)
{
    if (a_bPlaying && a_pHud && a_pHud->IsBound())
    {
        const oSQ1GameMode* pMode = GetGameMode();
        // A missing mode reads as idle, so bReady and bRunning imply a mode; the branches below
        // use pMode without testing it again because of this.
        const std::int32_t iState = pMode ? pMode->m_iState : oSQ1GameMode::StateIdle;
        const bool bReady = iState == oSQ1GameMode::StateCountdown;
        const bool bRunning = iState == oSQ1GameMode::StateRunning;
        const oSQ1GameMode* pStele = GetParkourStele();
        // The stele's info gives way as soon as a mode is set, even before its countdown begins.
        a_pHud->ShowSteleInfo(pStele, pStele && !pMode, false);
        if (bReady)
        {
            // Whole seconds are shown, rounded down: a length of 3 with 0.4 elapsed leaves 2.6 and
            // shows 2. An overrun countdown stays at 0.
            const float fLeft = NonNegative(pMode->m_fCountdownLength - pMode->m_fCountdown);
            a_pHud->ShowReadyCountdown(std::floor(fLeft), a_fFrameTime, false);
            SendParameter(pMode->m_bTimeAttack ? oEQ1GameParameter::TimeAttackActive : oEQ1GameParameter::ParkourActive,
                          1.0f);
        }
        else
            // The go label holds into the run; without a run nothing shows.
            a_pHud->ShowReadyCountdown(0.0f, a_fFrameTime, !bRunning);
        if (bRunning && pMode->m_bTimeAttack)
        {
            const bool bFrozen = NonNegative(pMode->m_fFreeze) > 0.0f;
            SendParameter(oEQ1GameParameter::TimerParkourFreeze, bFrozen ? 1.0f : 0.0f);
            a_pHud->ShowTimeAttackCounter(pMode->m_fElapsed, pMode->m_fFreeze, pMode->m_fFreezeGranted, true, false);
        }
        else
            a_pHud->ShowTimeAttackCounter(0.0f, 0.0f, 0.0f, false, false);
        if (bRunning && !pMode->m_bTimeAttack)
        {
            const float fDuration = pMode->m_fTimeLimit;
            const float fLeft = NonNegative(fDuration - pMode->m_fElapsed);
            // The share of time left, falling from 1 to 0: a limit of 60 with 45 elapsed leaves 15
            // and gives 0.25. A limit that is zero, negative or not finite gives 0 instead of a
            // division that fails.
            float fTimer = std::isfinite(fDuration) && fDuration > 0.0f ? fLeft / fDuration : 0.0f;
            fTimer = std::isfinite(fTimer) ? fTimer : 0.0f;
            SendParameter(oEQ1GameParameter::TimerParkour, fTimer);
            a_pHud->ShowParkourCounter(fLeft, pMode->m_uBonusTaken, pMode->m_uBonusTotal, true, false);
        }
        else
            a_pHud->ShowParkourCounter(0.0f, 0, 0, false, false);
        a_pHud->ShowGameModeCounters(bRunning);
        float& rfInfo = State().m_fGameModeInfoTime;
        if (rfInfo > 0.0f)
        {
            // A NaN, infinite or negative frame time counts as 0, so it can neither end the panel
            // early nor lengthen its stay.
            const float fDelta = std::isfinite(a_fFrameTime) && a_fFrameTime > 0.0f ? a_fFrameTime : 0.0f;
            rfInfo = rfInfo - fDelta > 0.0f ? rfInfo - fDelta : 0.0f;
            // Reached once per countdown, in the frame that uses up the time, since the outer test
            // skips a time already at 0.
            if (rfInfo <= 0.0f)
                a_pHud->HideGameModeInfo();
        }
        // Null brings no new result, only the frame time; the results themselves come from
        // EndGameMode.
        a_pHud->ShowChallengeResults(nullptr, a_fFrameTime, true, false);
        a_pHud->ShowLockMessage(0, a_fFrameTime, false);
    }
    DropOldBurstEvents(a_fSceneTime);
}

void RunFrame(float a_fSceneTime, float a_fFrameTime)
{
    oSQ1LegacyInterface oLegacy;
    oQ1LegacyInterface::Read(oLegacy);
    // Has to come before the feeding below, which reads the values back through GetCurrent, as do
    // the achievement callbacks until the next frame.
    oQ1LegacyInterface::SetCurrent(oLegacy);
    oQ1SteleFeed::Sync();
    oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    FeedGameModes(pHud, a_fSceneTime, a_fFrameTime, IsPlaying());
    if (pHud)
    {
        pHud->SetSceneTime(a_fSceneTime);
        pHud->UpdateBlackBars();
        float fSpeedrun = 0.0f;
        if (const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent())
            fSpeedrun = pScene->GetTotalPlayTime();
        const oCQ1SettingsProfile* pSettings = CurrentSettings();
        FeedHud(*pHud, oQ1LegacyInterface::GetCurrent(), a_fFrameTime, fSpeedrun,
                pSettings && pSettings->m_bSpeedRunTimer);
        const oIGame* pGame = oQ1Menu::GetRunningGame();
        // Placed after FeedHud, which has just renewed the flag; a null play state is ignored.
        BlockPause(pGame ? dynamic_cast<oCQ1PlayGs*>(pGame->FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()))
                         : nullptr);
    }
    // The selector's data is the map it was asked over: once the map is
    // released (or another one loaded) it is never read again.
    IKBaseClass* pMapObject = oGetGameLayerMapLink().GetMap();
    if (GetLevelSelectorData() && GetLevelSelectorData() != pMapObject)
        CloseLevelSelector();
    // Stays null while no selector is open, even with a map loaded, so the collection menu below
    // then gets no map to read from.
    const auto* pMap = GetLevelSelectorData() ? dynamic_cast<const CKGrpMap*>(pMapObject) : nullptr;
    if (pMap)
    {
        oSQ1LevelSelectorRecord oRecord;
        oQ1LegacyInterface::ReadMap(*pMap, oRecord);
        FeedLevelSelector(oRecord);
    }
    if (oCQ1CollectionGs::GetActive())
    {
        oSQ1CollectionRecord oCollection;
        oQ1LegacyInterface::ReadCollection(
            pMap, dynamic_cast<const CKHkInterfaceGallery*>(oGetGameLayerGalleryDialog().GetCurrentGallery()),
            oCollection);
        FeedCollection(oCollection, oQ1LegacyInterface::GetCurrent());
    }
    FeedComboMenu(oQ1LegacyInterface::GetCurrent());
}

// Finds the text by its key instead of a fixed number, so reordering the common texts does no
// harm. Gives an empty string for a world outside 0 to 5, without a running game of this class, or
// when no key matches.
oCString GetWorldName(std::int32_t a_iWorld)
{
    static constexpr const char* apWorlds[6] = {"Level_Zadaz",   "Level_Normandie", "Level_Grece",
                                                "Level_Helvetie", "Level_Egypte",    "Level_Rome"};
    auto* pGame = dynamic_cast<oCQ1Game*>(oQ1Menu::GetRunningGame());
    if (a_iWorld < 0 || a_iWorld >= 6 || !pGame)
        return oCString();
    for (std::uint32_t u = 0; u < oCQ1Game::CommonTextCount; ++u)
        if (const char* pKey = oCQ1Game::GetCommonTextKey(u); pKey && !std::strcmp(pKey, apWorlds[a_iWorld]))
            return pGame->GetCommonText(u);
    return oCString();
}

void FeedLevelSelector(const oSQ1LevelSelectorRecord& a_rRecord)
{
    oCQ1LevelSelectorGs* pSelector = oCQ1LevelSelectorGs::GetActive();
    if (!pSelector || !pSelector->MayUpdate())
        return;
    pSelector->m_bHidden = a_rRecord.IsHidden();
    const std::int32_t iLevel = a_rRecord.GetLevelIndex();
    // While hidden, or for a level of 6 and above, the selector keeps its previous name, step and
    // laurels. A negative index does go on, and gets an empty name from GetWorldName.
    if (pSelector->m_bHidden || iLevel >= 6)
        return;
    pSelector->m_sLevelName = GetWorldName(iLevel);
    pSelector->m_iStep = a_rRecord.m_iStep;
    pSelector->m_iLaurelsFound = a_rRecord.m_iLaurelsFound;
    pSelector->m_iLaurelsAvailable = a_rRecord.m_iLaurelsAvailable;
    pSelector->m_bRomeLevel = iLevel == oCQ1LevelSelectorGs::RomeLevel;
    pSelector->m_iLevelIndex = iLevel;
    pSelector->m_bNotification = a_rRecord.HasNotification();
}

// Each progress byte counts in quarters, so 4 makes a full share: with half of the bytes at 4 and
// the rest at 0 the result is 50. The cast cuts off the fraction, so 99.9 reads as 99.
std::int32_t GetCompletion(const oSQ1LegacyInterface& a_rLegacy)
{
    float fSum = 0.0f;
    for (const std::uint8_t uByte : a_rLegacy.m_auProgress)
        fSum += float(uByte) * 0.25f;
    return std::int32_t(fSum / float(oSQ1LegacyInterface::ProgressByteCount) * 100.0f);
}

// Skins and gallery arrive independently of each other; whichever the record lacks keeps the
// menu's previous values. The completion is renewed only together with the gallery.
void FeedCollection(const oSQ1CollectionRecord& a_rRecord, const oSQ1LegacyInterface& a_rLegacy)
{
    oCQ1CollectionGs* pMenu = oCQ1CollectionGs::GetActive();
    if (!pMenu || !pMenu->MayUpdate())
        return;
    if (a_rRecord.m_bHasSkins)
        for (std::int32_t h = 0; h < oSQ1CollectionRecord::HeroCount; ++h)
            for (std::int32_t k = 0; k < oSQ1CollectionRecord::SkinCount; ++k)
            {
                const oSQ1CollectionRecord::oSSkin& rIn = a_rRecord.m_aSkins[h][k];
                oCQ1CollectionGs::oSSkin& rOut = pMenu->m_aSkins[h][k];
                rOut.m_bUnlocked = rIn.m_bUnlocked;
                rOut.m_iWorld = rIn.m_iWorld;
                rOut.m_iLaurelsFound = rIn.m_iLaurelsFound;
                rOut.m_iLaurelsNeeded = rIn.m_iLaurelsNeeded;
            }
    if (!a_rRecord.m_bHasGallery)
        return;
    pMenu->m_iPieces = a_rRecord.m_iPieces;
    pMenu->m_iPicture = a_rRecord.m_iPicture;
    pMenu->m_uPrice = a_rRecord.m_uPrice;
    pMenu->m_uLaurels = a_rRecord.m_uLaurels;
    pMenu->m_sPictureName = a_rRecord.m_sPictureName;
    pMenu->m_iCompletion = GetCompletion(a_rLegacy);
}

void FeedComboMenu(const oSQ1LegacyInterface& a_rLegacy)
{
    oCQ1ComboMenuGs* pMenu = oCQ1ComboMenuGs::GetActive();
    if (!pMenu || !pMenu->MayUpdate())
        return;
    // Bit i belongs to combo i: flags of 5 unlock combos 0 and 2 and lock the others.
    for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
        pMenu->SetUnlocked(i, ((a_rLegacy.m_uComboFlags >> i) & 1u) != 0);
}
} // namespace oQ1HudFeed
