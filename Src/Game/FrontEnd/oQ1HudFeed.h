#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCQ1AchievementProgression;
class oCQ1BasicHud;
class oCQ1PlayGs;
struct oSQ1CollectionRecord;
struct oSQ1GameMode;
struct oSQ1LegacyInterface;
struct oSQ1LevelSelectorRecord;

// The bridge between the legacy game's interface and the front end: the
// requests the legacy interface raises to the menus, the front-end state
// both sides share, the queries on the legacy values and the per-frame feed
// that copies them into the HUD. Process-wide, main thread only.
namespace oQ1HudFeed
{
// --- Event lists ---
struct oSListener
{
    void* m_pUser = nullptr;
    void (*m_pfnCall)(void* a_pUser, std::int32_t a_iValue, std::int32_t a_iFlag, const void* a_pData) = nullptr;
    bool operator==(const oSListener&) const = default;
};
// Raised in order; a listener may remove itself or others (one removed
// before its turn is not called) or add listeners (called from the next
// raise on).
using oCListeners = oCTReentrantList<oSListener>;
oCListeners& GetSavePointListeners();
oCListeners& GetLevelSelectorListeners();
oCListeners& GetLevelSelectorClosedListeners();
oCListeners& GetShopListeners();
oCListeners& GetShopNotificationListeners();

void RequestSavePoint(std::int32_t a_iSlot, std::int32_t a_iFlag);
// Keeps the data, then raises its list with 1.
void RequestLevelSelector(const void* a_pData);
// Forgets the data, raises its list with 1.
void CloseLevelSelector();
void RequestShop(const void* a_pData);
void NotifyShop();
const void* GetLevelSelectorData();

// --- Front-end flags (set by the menus, read by the feed and the legacy hooks) ---
struct oSFlags
{
    bool m_bTutorialShown = false;
    bool m_bMapPause = false;
    bool m_bPurchaseConfirmed = false;
    bool m_bPurchaseDeclined = false;
    bool m_bBuyRequest = false;
    bool m_bExitRequest = false;
};
oSFlags& GetFlags();

// --- Queries on a legacy interface record ---
// The skin word with the skin (0 to 3) of hero 0 (bits 0-1) or hero 1
// (bits 2-3); any other hero or skin leaves it as it is.
std::uint32_t SetHeroSkin(std::uint32_t a_uSkinWord, std::int32_t a_iHero, std::int32_t a_iSkin);
// The legacy level when it is 1 to 6, else -1 (also without a manager).
std::int32_t GetCurrentLegacyLevel(const oSQ1LegacyInterface& a_rLegacy);
bool IsCinematic(const oSQ1LegacyInterface& a_rLegacy);
// The interaction of bits 4-7: false (identifier 0, empty text) for 14 and
// for an index without a text entry; else its text number and text.
bool GetInteractionText(const oSQ1LegacyInterface& a_rLegacy, std::int32_t& a_riId, oCString& a_rsText);
// 0-8 the lock's class among the lock names, 9 for no lock or no match.
std::int32_t GetLockType(const oSQ1LegacyInterface& a_rLegacy);
inline constexpr std::int32_t LockTypeCount = 10;
const char* GetLockName(std::int32_t a_iType);
float GetPotionFill(const oSQ1LegacyInterface& a_rLegacy);
std::int32_t GetComboLevel(const oSQ1LegacyInterface& a_rLegacy);
float GetComboFill(const oSQ1LegacyInterface& a_rLegacy);
// The legacy text numbers of the combo names (0-5), combo captions (0-7)
// and shop captions (0-5); -1 (no text) past each table.
std::int32_t GetComboNameText(std::int32_t a_iIndex);
std::int32_t GetComboCaptionText(std::int32_t a_iIndex);
std::int32_t GetShopCaptionText(std::int32_t a_iIndex);

// --- Achievements ---
inline constexpr std::uint32_t BurstEventCount = 20;
inline constexpr float BurstWindowSeconds = 30.0f;
inline constexpr std::int32_t BurstAchievement = 27;
inline constexpr std::int32_t EnemiesAchievement = 11;
inline constexpr std::int32_t BonusEnemiesAchievement = 10;
inline constexpr std::int32_t PirateKind = 26;
// The progression the achievements count in; by default the player
// profile's of the current game scene (null without one).
void SetProgression(oCQ1AchievementProgression* a_pProgression);
oCQ1AchievementProgression* GetProgression();
// Appends the scene time; the twentieth clears the list and unlocks the
// burst achievement.
void RecordBurstEvent(float a_fSceneTime);
// Drops the times more than 30 s before the scene time.
void DropOldBurstEvents(float a_fSceneTime);
std::uint32_t GetBurstEventCount();
void ClearBurstEvents();
// The heroes beat an enemy of that kind: one more for the enemies
// achievement, also for the bonus one while the potion is above 0; a pirate
// marks its chapter in the current game scene (nothing outside 1 to 6).
void OnLevelEventAchievements(std::int32_t a_iKind);
// The beaten-enemies entry of the legacy call table, installed by Install.
void Install();
void Uninstall();

// --- Tutorial ---
// Pages 1 to 3, each once per game (the scene's tutorial flags).
bool ShowTutorialPage(std::int32_t a_iPage);

// --- Game modes (stele challenges) ---
// The running challenge (null: none), published by the legacy stele; it
// stays the stele's.
void SetGameMode(oSQ1GameMode* a_pMode);
oSQ1GameMode* GetGameMode();
// The stele within the heroes' reach (null: none), whose panel shows while
// no challenge runs.
void SetParkourStele(const oSQ1GameMode* a_pStele);
const oSQ1GameMode* GetParkourStele();
inline constexpr float GameModeInfoSeconds = 10.0f;
// With the current HUD bound: its game-mode information for the mode
// (unlocked), shown for 10 s.
void ShowGameModeInfo(const oSQ1GameMode* a_pMode);
float GetGameModeInfoTime();
// One more bonus for a collect challenge; seconds more of frozen time (and
// of the frozen time shown) for a time attack. Nothing without a challenge
// or for seconds that are not finite.
void AddGameModeCount();
void AddGameModeTime(float a_fSeconds);
// The end of a challenge: its sound parameters back to 0 and the running
// challenge of that kind forgotten; then, while playing with the current
// HUD bound, result 1 shows the victory panel, 2 the time's-up panel, 3 the
// challenge's information again, any other the out-of-zone panel.
void EndTimeAttack(std::int32_t a_iResult);
void EndParkour(std::int32_t a_iResult);
void EndGameMode(oCQ1BasicHud* a_pHud, bool a_bTimeAttack, std::int32_t a_iResult, bool a_bPlaying);
// Whether a play state is on the running game's stack.
bool IsPlaying();

// --- Per-frame feed ---
// The game-mode panels while playing with a bound HUD (see the source),
// then the burst events older than 30 s dropped.
void FeedGameModes(oCQ1BasicHud* a_pHud, float a_fSceneTime, float a_fFrameTime, bool a_bPlaying);
// Whether the play state may not pause (no life points left).
bool IsPauseBlocked();
// The play state (null: none) takes the pause block of the last feed.
void BlockPause(oCQ1PlayGs* a_pPlay);
// The HUD feed over a record: see the source for the order of the steps.
// a_fSpeedrunTime and a_bSpeedrun: the scene's summed level times and the
// settings' speed-run switch.
void FeedHud(oCQ1BasicHud& a_rHud, const oSQ1LegacyInterface& a_rLegacy, float a_fFrameTime,
             float a_fSpeedrunTime, bool a_bSpeedrun);
// While the level selector is open and may update: hidden while the map
// reveals a chapter; otherwise, for a browsed chapter below 6, the
// chapter's world name, the step, the laurels found and available, whether
// it is Rome (5), its index and the notification. Other chapters change
// nothing.
void FeedLevelSelector(const oSQ1LevelSelectorRecord& a_rRecord);
// While the collection menu is open and may update: the outfits when the
// record holds them, the gallery's figures when it holds the gallery, and
// the completion from the progress bytes.
void FeedCollection(const oSQ1CollectionRecord& a_rRecord, const oSQ1LegacyInterface& a_rLegacy);
// The completion in percent: the sum of byte x 0.25 over the 11 progress
// bytes, divided by 11, times 100, truncated.
std::int32_t GetCompletion(const oSQ1LegacyInterface& a_rLegacy);
// The front-end text of world 0 to 5 ("Level_Zadaz" to "Level_Rome") in
// the running game; empty for any other world or without the game.
oCString GetWorldName(std::int32_t a_iWorld);
// While the combo menu is open and may update: its six unlocked flags
// from bits 0 to 5 of the record's combo flags.
void FeedComboMenu(const oSQ1LegacyInterface& a_rLegacy);
// The whole frame: reads the legacy game into the current record, publishes
// the steles' challenges (oQ1SteleFeed::Sync), runs FeedGameModes (which
// drops old burst events), then, with a current HUD, sets its black bars,
// feeds it and hands the pause block to the running play state; then feeds
// the open level selector (from the world map it was requested over; a
// selector whose map went away is closed first), the open collection and
// the open combo menu.
void RunFrame(float a_fSceneTime, float a_fFrameTime);
} // namespace oQ1HudFeed
