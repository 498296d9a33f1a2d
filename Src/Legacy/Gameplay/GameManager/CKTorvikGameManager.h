#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"
#include "Legacy/Services/GameManager/KGameInGameState.h"

#include <cstdint>

class CKCinematicScene;
class CKGrpFrontEnd;
class CKHkInterfaceBase;
class CKSoundDictionaryID;
class CKTorvikPlayer;
class CSGLeaf;
class IKGrpLeader;
class IKNode2d;
class IKText2d;
struct GfxTexture;

// A 2D resource that a display record of the level record holds (a
// texture read through the file's texture reader; the record keeps a count
// on it, which Clear drops).
using KDisplayResource = GfxTexture;

// The display records of the game manager's level record: A, B and D (C
// holds nothing).
struct KTorvikDisplayRecordA
{
    std::uint32_t m_au32Values[2] = {};
    std::uint8_t m_au8Bytes[8] = {};
    KDisplayResource* m_pResource = nullptr;
    std::uint32_t m_u32Last = 0;
};

struct KTorvikDisplayRecordB
{
    KDisplayResource* m_pResource = nullptr;
    std::uint32_t m_au32Values[3] = {};
    std::uint8_t m_au8Bytes[2] = {};
    std::uint32_t m_au32Last[2] = {};
};

struct KTorvikDisplayRecordD
{
    std::uint32_t m_au32Values[3] = {};
    KDisplayResource* m_pResource = nullptr;
    std::uint8_t m_u8Byte = 0;
};

// The values of the level in progress that the in-game display shows and
// the mechanisms and heroes set: the selection count, the collectibles
// (count and target of the collecting quest, flag bit 11), the energy
// maximum, the power counter with its three levels (first, second, full),
// the power mode's duration and time left, and the timer's total time.
struct KTorvikDisplayValues
{
    std::uint32_t m_u32SelectionCount = 0;
    std::uint32_t m_u32Collected = 0;
    std::uint32_t m_u32CollectTarget = 0;
    std::uint32_t m_u32EnergyMax = 0;
    std::uint32_t m_u32PowerCounter = 0;
    std::uint8_t m_au8PowerLevels[3] = {};
    float m_fPowerDuration = 0.0f;
    float m_fPowerTimeLeft = 0.0f;
    float m_fTimerTotal = 0.0f;
};

// This game's manager (12, 51; class words 3276, 3020, 1022, 12): the flow
// from the front end through the chapters, the levels, the pause and the
// map between chapters, the screens it asks the front-end group for, the
// end of a level, the fade, the credits, the placing of the heroes at a
// chosen start level, and the records, settings and display mode of the
// game. Level numbers: 0 the front end, 1 to 6 the chapters, 7 the map
// between chapters, 8 the end of the game. Its players are CKTorvikPlayer
// records (12, 100): player 0 the game in progress, 1 to 5 the save slots.
//
// Four states, one per mode (bits 0-1 of m_u32Mode): 0 front end, 1 level,
// 2 pause, 3 map between chapters; each is a callback of m_States.
class CKTorvikGameManager : public IKGameManager
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 51);
    static constexpr int StateCount = 4;
    static constexpr int ChapterCount = 6;
    static constexpr int LevelSectorCount = 21;
    static constexpr int UnlockCount = 7;
    static constexpr int LevelValueCount = 100;
    static constexpr std::uint8_t NoStartLevel = 255;

    // Levels.
    static constexpr int LevelFrontEnd = 0;
    static constexpr int LevelMap = 7;
    static constexpr int LevelEnd = 8;

    // Modes (states).
    static constexpr int ModeFrontEnd = 0;
    static constexpr int ModeLevel = 1;
    static constexpr int ModePause = 2;
    static constexpr int ModeMap = 3;

    // Screens the front-end group is asked for.
    static constexpr int ScreenMainMenu = 1;
    static constexpr int ScreenLoadSave = 2;
    static constexpr int ScreenOptions = 3;
    static constexpr int ScreenPause = 4;
    static constexpr int ScreenInGame = 9;
    static constexpr int ScreenChapterSelect = 10;
    static constexpr int ScreenOpening = 11;
    static constexpr int MessageGoToScreen = 0x4F00;
    static constexpr int MessageBack = 0x4F01;

    // Game-manager commands (family 0x53).
    static constexpr int MessageLevelDone = 0x5300;
    static constexpr int MessageGoToSector = 0x5301;
    static constexpr int MessageStopTimer = 0x5302;
    static constexpr int MessageRestoreDisplay = 0x5303;
    static constexpr int MessageHideDisplay = 0x5304;
    static constexpr int MessageMainMenu = 0x5305;
    static constexpr int MessageCredits = 0x5307;
    static constexpr int MessageMenuWait = 0x5308;
    static constexpr int MessageAltSceneOn = 0x5309;
    static constexpr int MessageAltSceneOff = 0x530A;
    static constexpr int MessageFrontEndScene = 0x530B;

    // Bits of m_u32GameFlags.
    enum : std::uint32_t
    {
        FlagLevelStart = 1u << 0,
        FlagInGameShown = 1u << 1,
        FlagSoundModeShift = 2,
        FlagSoundMode = 3u << FlagSoundModeShift,
        FlagSetting4 = 1u << 4,
        FlagVibration = 1u << 5,
        FlagBit6 = 1u << 6,
        FlagUnlockAll = 1u << 7,
        FlagChapterSelectRun = 1u << 8,
        FlagBit9 = 1u << 9,
        FlagOpeningFirst = 1u << 10,
        FlagCoinQuest = 1u << 11,
        FlagFade = 1u << 12,
        FlagFadeOutIn = 1u << 13,
        FlagRestarted = 1u << 14,
        FlagSlotChoiceOpen = 1u << 16,
        FlagLoadSaveArg = 1u << 17,
        FlagToChapterSelect = 1u << 18,
        FlagBit19 = 1u << 19,
        FlagHiddenForPause = 1u << 20,
        FlagStartSounds = 1u << 21,
        FlagCinematicHidden = 1u << 22,
        FlagCluePanel = 1u << 23,
        FlagAction15 = 1u << 24,
        FlagCluePanelAck = 1u << 25,
        FlagCinematicCounters = 1u << 26,
        FlagCinematicCountersAck = 1u << 27,
        FlagHiddenForCinematic = 1u << 28,
        FlagMainMenuAsked = 1u << 29,
        FlagRestartSound = 1u << 30,
        FlagChapterFromStart = 1u << 31,
        // The shop's two bits: its menu is open (the in-game display and
        // the heroes hold still), the shop is open (the display hides as
        // for a cinematic).
        FlagShopMenuOpen = FlagBit6,
        FlagShopOpen = FlagCinematicCounters,
    };

    // Bits of m_u8StateFlags.
    enum : std::uint8_t
    {
        StateCredits = 1u << 0,
        StateCreditsPageShown = 1u << 1,
        StatePowerRefill = 1u << 2,
        StateFrontEndSound = 1u << 3,
        StatePowerRetime = 1u << 4,
        StateAltScene = 1u << 5,
        StateBit6 = 1u << 6,
    };

    CKTorvikGameManager();
    ~CKTorvikGameManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGameManager::IsKindOf(a_uClassWord);
    }
    // Forgets the fade node, the front-end group, the current screen and
    // the sound list and releases the display records' resources.
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 51; }

    // Family 0x53 (the commands above), family 0x12 to the level; every
    // command answers 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The records: level (0), game (1) and settings (6) after the base's.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;

    // Level start, restart and end; Pause and Resume do nothing.
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    int Init() override;
    void Shutdown() override;
    int StartGame() override;
    void SelectNextLevel() override;
    void RequestQuit() override { RequestQuitBase(); }
    void NewGame() override;
    void OpenLoadSave(bool a_bFlag) override;
    std::uint8_t GetChosenSlot(bool a_bFlag, int* a_piSlot) override;
    void BackToPreviousScreen(bool a_bFlag) override;
    std::uint32_t GetPlayerClass() const override;
    KV3d GetRespawnPoint() const override;
    int GetChosenOutfit(int a_iWhich) const override;
    int GetGameConstant() const override { return 5; }

    // The flow.
    // Nothing when the mode is current; else the mode is stored and the
    // state machine leaves the current state and enters the new one.
    void SetMode(int a_iMode);
    int GetMode() const { return int(m_u32Mode & 3u); }
    // Message 0x4F00 with the screen number to the front-end group.
    void RequestScreen(int a_iScreen);
    // The fade overlay: to a colour, or out to it and back in.
    void FadeTo(std::uint32_t a_uColour);
    void FadeOutIn(std::uint32_t a_uColour);
    void UpdateFade();
    // The in-game display's pause and cinematic hiding (the in-game
    // display screen only).
    void HideForPause();
    void RestoreAfterPause();
    void HideForCinematic();
    void ShowAfterCinematic();
    // The end of level L (message 0x5300).
    void FinishLevel(int a_iLevel);
    // Copies the current level's values of the current player record.
    void CopyChapterValues();
    // The heroes' and camera's start points from the beacons of the
    // chosen start level; the camera placed behind the hero.
    void PlaceHeroes();
    void PlaceCamera(CSGLeaf* a_pHeroNode);
    // The node of the hero the camera follows at a start (hero 1 when bits
    // 4-5 of the player's start states are set, else hero 0).
    CSGLeaf* GetStartHeroNode() const;
    // Whether the chosen start level lies within chapter a_iChapter.
    bool IsStartLevelInChapter(int a_iChapter) const;

    // Records, settings and credits.
    // The defaults Init sets after the base and the state table.
    void InitRecords();
    void ApplySettings();
    void ResetSettings();
    // Stores the mode and selects it in the graphics library; false when
    // not forced and the mode is the stored one.
    bool SetDisplayMode(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uDepth, bool a_bForce);
    bool SetDefaultDisplayMode() { return SetDisplayMode(640, 480, 16, false); }
    void StartCredits();
    // The credits stop (the main menu's back action while they run; placed
    // with the main menu).
    void StopCredits();
    void UpdateCredits(IKTime* a_pTime);
    void OpenEverything();
    void SetInterfaceCamera(bool a_bOn);
    // Bit 8 of the flag word of the interface object's node (the interface
    // camera marker, or the node of its hook) set or cleared.
    void ShowInterfaceMarker(bool a_bOn);

    // Flag accessors (m_u32GameFlags).
    bool GetGameFlag(std::uint32_t a_uBit) const { return (m_u32GameFlags & a_uBit) != 0; }
    void SetGameFlag(std::uint32_t a_uBit, bool a_bOn)
    {
        m_u32GameFlags = a_bOn ? m_u32GameFlags | a_uBit : m_u32GameFlags & ~a_uBit;
    }
    int GetSoundMode() const { return int((m_u32GameFlags & FlagSoundMode) >> FlagSoundModeShift); }
    void SetSoundMode(int a_iMode)
    {
        m_u32GameFlags = (m_u32GameFlags & ~FlagSoundMode) | ((std::uint32_t(a_iMode) << FlagSoundModeShift) & FlagSoundMode);
    }
    // Also writes the input module's vibration byte.
    void SetVibration(bool a_bOn);
    // The shop's hold on the world while it is open (set and cleared by the
    // shop; nothing else reads it yet).
    void SuspendGameplay(bool a_bOn) { m_bGameplaySuspended = a_bOn; }
    bool IsGameplaySuspended() const { return m_bGameplaySuspended; }

    // Accessors on the current player record.
    CKTorvikPlayer* GetCurrentPlayer() const;
    // Whether the player may use action n (0-31): the player record's
    // progress word holds bit 14 and bit n, or every action is unlocked
    // (FlagUnlockAll).
    bool IsActionAllowed(int a_iAction) const;
    // A hero's fight move n (0-24) has been used: bit n + 7 of the player
    // record's progress word (nothing without a record or past the word).
    void RaiseFightFlag(int a_iMove);
    // The kept hit count takes the current one, unless the player record's
    // progress word holds bit 14.
    void SyncHitRecord();
    // A hit on an enemy or an enemy machine. While the power gauge is not
    // active (bit 14 of the player record's progress word clear) the hit
    // count and the power counter grow by the step: 1, or the combo step of
    // the difficulty (KEnemyGameLayer) while the player's power-up runs; the
    // best hit count follows the hit count. While the gauge is active the
    // power refill bit is raised and the time left grows by the power
    // duration over the full threshold, at most to the duration (a full
    // threshold of 0 fills it at once).
    void CountComboHit();
    // The gauge drain of the heroes' moves (0-6). The game record holds the
    // drain factor (the second hero power word, a float), the cost divisor
    // (game byte 0) and the seven move costs (game bytes 1-7). The gauge is
    // the display's power time left; it is active while the player
    // record's progress word holds bit 14.
    static constexpr int GaugeMoveCount = 7;
    static constexpr std::uint32_t GaugeActiveBit = 1u << 14;
    float GetGaugeDrainFactor() const;
    std::uint8_t GetGaugeDivisor() const { return m_au8GameBytes[0]; }
    // Move n's cost (0 past move 6).
    std::uint8_t GetMoveCost(int a_iMove) const;
    // Bit n + 7 of the progress word (moves past 6 mark nothing).
    void MarkMoveUsed(std::uint8_t a_u8Move);
    // MarkMoveUsed, then SpendGauge.
    void UseMove(std::uint8_t a_u8Move);
    // While the gauge is active: cost x the difficulty's drain factor
    // (KEnemyGameLayer) x the drain factor / the divisor comes off the
    // gauge and the retime bit is raised; a cost past what is left empties
    // the gauge, the power counter and the hit count, and ends the gauge.
    // A divisor of 0, a cost that is not a finite number and a move past 6
    // drain nothing.
    void SpendGauge(std::uint8_t a_u8Move);
    // When the player record's gauge counter (CKTorvikPlayer::m_u8GaugeCounter)
    // is 0, m_u8GaugeLatch becomes 1; otherwise, and without a player
    // record, nothing. Nothing here clears the latch.
    void LatchWhenCounterZero();
    int GetChapterProgress(int a_iChapter) const;
    void SetChapterProgress(int a_iChapter, int a_iValue);
    void SetChapterLaurel(int a_iChapter);
    void SetUnlock(int a_iItem);
    // The money setter every purchase goes through: the money becomes the
    // amount, at most CKTorvikPlayer::MaxMoney; from MoneyGoal on the money
    // achievement value is achieved; the current level's money entry takes
    // the new money. Answers the new money (0
    // without a player record).
    static constexpr std::uint32_t MoneyGoal = 99999;
    static constexpr int MoneyAchievement = 19;
    std::uint32_t SetMoney(std::uint32_t a_uAmount);
    // The gallery's purchase: the money less the price, never below 0, with
    // the money achievement from MoneyGoal on.
    std::uint32_t SpendMoney(std::uint32_t a_uPrice);
    // The player operations on the current player record (nothing, and 0,
    // without one). A change of health sets FlagRestarted (the record
    // changed). Chapters are 1-6 (the current one is the level number); the
    // per-chapter entries change only in those chapters.
    // Health less n (never below 0); with more than 3 hearts a heart goes
    // when the new health is at most (hearts - 1) x 5.
    void DamagePlayer(int a_iPoints);
    void LoseHeart();
    // Takes h while the health is below hearts x 5, else hearts x 5.
    void SetHealth(int a_iHealth);
    // The power-up ends when a_fDelta reaches the time left.
    void CountDownPowerUp(float a_fDelta);
    void CountDownMoneyMultiplier(float a_fDelta);
    // Checkpoint a_iIndex of chapter 1-6 (false, or ignored, past the
    // chapter's count).
    bool IsCheckpointReached(int a_iChapter, int a_iIndex) const;
    void SetCheckpointReached(int a_iChapter, int a_iIndex);
    bool IsCurrentCheckpointReached(int a_iIndex) const;
    // The current chapter's checkpoints (0 outside chapters 1-6).
    int CheckpointCount() const;
    // Raises the event the table holds for a checkpoint number (not 0).
    void RaiseCheckpointEvent(int a_iNumber);
    void SetKeepPlacement(int a_iHero, std::uint8_t a_uValue);
    // A money gain (times the multiplier while it runs) through SetMoney,
    // or into the collect counter while it runs (flag bit 11; the excess
    // over the collect limit goes to the money). Answers the money, or the
    // counter.
    std::uint32_t AddMoney(std::uint32_t a_uAmount);
    std::uint32_t AddMoneyMultiplier(std::uint32_t a_uAmount);
    int AddHealth(int a_iPoints);
    // One more heart (at most 6) and the health lost so far back, plus n.
    int AddHeart(int a_iPoints);
    void DrinkPotion();
    void AddLaurel();
    void StartMoneyMultiplier();
    static constexpr int MaxHearts = 6;
    static constexpr int PointsPerHeart = 5;
    static constexpr std::uint32_t MaxMoneyMultiplier = 100;
    static constexpr int LaurelCount = 63;
    static constexpr int CheckpointEventCount = 32;
    bool GetUnlockBit14() const;
    void SetUnlockBit14(bool a_bOn);
    int GetChapterCounter() const;
    void SetChapterCounter(int a_iValue);
    void SetHeroStartAngle(int a_iHero, float a_fAngle);
    KV3d GetHeroStartPoint(int a_iHero) const;
    void SetHeroStartPoint(int a_iHero, const KV3d& a_rPoint);
    KV3d GetCameraStartPoint() const;
    void SetCameraStartPoint(const KV3d& a_rPoint);

    // Accessors on the manager.
    void AddPlayTime(float a_fSeconds) { m_f32PlayTime += a_fSeconds; }
    int GetChosenSlotIndex() const { return m_i32ChosenSlot; }
    void SetChosenSlotIndex(int a_iSlot) { m_i32ChosenSlot = a_iSlot; }
    float GetEffectsVolume() const { return m_f32EffectsVolume; }
    IKTime* GetTime() const { return m_pTime; }
    void SetModeBits9And10(std::uint32_t a_uValue) { m_u32Mode = (m_u32Mode & ~(3u << 9)) | ((a_uValue & 3u) << 9); }
    // The hint the display shows: bits 4-7 of m_u32Mode (14 none).
    int GetHintIndex() const { return int((m_u32Mode >> 4) & 0xFu); }
    void SetHintIndex(int a_iHint) { m_u32Mode = (m_u32Mode & ~0xF0u) | ((std::uint32_t(a_iHint) & 0xFu) << 4); }
    IKGrpLeader* GetHeroesGroup() const;
    CKGrpFrontEnd* GetFrontEndGroup() const { return m_pFrontEndGroup; }
    void SetFrontEndGroup(CKGrpFrontEnd* a_pGroup) { m_pFrontEndGroup = a_pGroup; }
    CKHkInterfaceBase* GetCurrentScreen() const { return m_pCurrentScreen; }
    void SetCurrentScreen(CKHkInterfaceBase* a_pScreen) { m_pCurrentScreen = a_pScreen; }
    // The screen number of the current screen (0 without one).
    int GetCurrentScreenId() const;

    // The enemies still to beat, as the enemy group's life counts them each
    // frame.
    std::uint32_t m_u32EnemiesToBeat = 0;
    // Game flow (the flow's fields).
    std::uint32_t m_u32GameFlags = 0;
    std::uint32_t m_u32Mode = 0;
    std::uint8_t m_u8StartSelector = 0;
    bool m_bGameplaySuspended = false;
    CKStateTable m_States;
    IKTime* m_pTime = nullptr;
    CKGrpFrontEnd* m_pFrontEndGroup = nullptr;
    CKHkInterfaceBase* m_pCurrentScreen = nullptr;
    IKNode2d* m_pFadeNode = nullptr;
    KColourFade m_Fade;
    std::uint16_t m_u16StartSounds[3] = {};
    CKCinematicScene* m_pFrontEndScene = nullptr;
    CKCinematicScene* m_pFrontEndSceneAlt = nullptr;
    IKBaseClass* m_pInterfaceCamera = nullptr;
    std::uint8_t m_u8StartLevel = NoStartLevel;
    std::uint8_t m_u8LevelSectors[LevelSectorCount] = {};
    KV3d m_StartPosition{};
    float m_f32PlayTime = 0.0f;
    // The icon (0-14) of the mechanism the heroes selected, 15 for none; the
    // selection itself is flag bit 0 (the mechanism group sets both).
    std::uint8_t m_u8SelectedIcon = 15;
    KTorvikDisplayValues m_oDisplay;
    std::uint8_t m_u8Unlocked[UnlockCount] = {};
    std::uint8_t m_u8StateFlags = 0;
    // Set by LatchWhenCounterZero. Neither the game record nor a save holds
    // it: not stored.
    std::uint8_t m_u8GaugeLatch = 0;
    std::uint8_t m_bGoToSector = 0;
    std::int32_t m_i32ChosenSlot = -1;
    // The chapter values kept for a restart of the level: the level's item
    // count and money and two further player values.
    std::uint8_t m_u8LevelItems = 0;
    std::uint32_t m_u32LevelMoney = 0;
    // The clue men's coin quest: coins collected but not yet banked, and the
    // quest's target.
    std::uint32_t m_u32PendingCoins = 0;
    std::uint32_t m_u32QuestTarget = 0;
    std::uint32_t m_au32ChapterValues[2] = {};
    // The player operations' tuning: the money multiplier's duration, the
    // potion events (first and next) and the events of checkpoint numbers
    // (0xFFFF: none). The power-up lasts m_oDisplay.m_fPowerDuration.
    float m_fMoneyMultiplierDuration = 0.0f;
    std::uint16_t m_u16FirstPotionEvent = 0xFFFF;
    std::uint16_t m_u16NextPotionEvent = 0xFFFF;
    std::uint16_t m_au16CheckpointEvents[CheckpointEventCount] = {
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // The manager's two counters (cleared at game over) and the per-level
    // counters (cleared at level start and restart).
    float m_af32Counters[2] = {};
    std::uint32_t m_au32LevelCounters[2] = {};
    // The hits on enemies counted so far and the count kept for the record.
    std::uint32_t m_u32HitCount = 0;
    std::uint32_t m_u32KeptHitCount = 0;
    std::uint32_t m_u32BestHitCount = 0;
    // Set to 1 when the dying leader's animation has ended without health
    // left: the game over is asked for.
    std::uint8_t m_u8GameOverRequest = 0;
    // The level update: the level timers (the two countdowns and their
    // running marks), the game-over sequence (the storm) and the counters.
    KGameInGameState m_oInGame;

    // Settings.
    float m_f32MusicVolume = 0.5f;
    float m_f32EffectsVolume = 0.5f;
    float m_f32ThirdVolume = 0.5f;
    std::uint32_t m_u32DisplayWidth = 640;
    std::uint32_t m_u32DisplayHeight = 480;
    std::uint32_t m_u32DisplayDepth = 16;
    std::uint32_t m_u32DisplayPending = 0;

    // The level record (kind 0) after the base's.
    std::uint16_t m_au16LevelValues[LevelValueCount] = {};
    CKSoundDictionaryID* m_pSoundList = nullptr;
    std::uint16_t m_u16LevelValue8 = 0;
    IKText2d* m_pCreditsText = nullptr;
    float m_f32CreditsPageTime = 0.0f;
    std::int32_t m_i32CreditsMenu = -1;
    std::uint16_t m_u16CreditsEndEvent = 0xFFFF;
    std::uint8_t m_u8CreditsPages = 0;
    std::uint32_t m_u32LevelValue16 = 0;
    std::uint16_t m_u16GameOverEvent = 0xFFFF;
    IKBaseClass* m_pLevelObject18 = nullptr;
    std::uint16_t m_au16LevelValues19[2] = {};
    KTorvikDisplayRecordA m_DisplayA;
    KTorvikDisplayRecordB m_DisplayB;
    std::uint8_t m_u8LevelByte23 = 0;
    float m_af32LevelValues24[2] = {15.0f, 6.0f};
    IKBaseClass* m_pInterfaceCameraMarker = nullptr;
    KTorvikDisplayRecordD m_DisplayD;
    float m_af32LevelValues29[2] = {0.0f, 0.2f};
    IKBaseClass* m_apLevelRefs31[2] = {};
    std::uint32_t m_u32LevelValue33 = 0;

    // The game record (kind 1) after the base's.
    std::uint32_t m_au32HeroPowers[2] = {};
    std::uint8_t m_au8GameBytes[8] = {};
    std::uint8_t m_au8HeroBytes[3] = {0, 9, 18};
    std::uint8_t m_u8GameByte5 = 27;
    std::uint8_t m_au8CameraEffect[8] = {};
    std::int32_t m_ai32GameValues[2] = {-1, -1};
    float m_f32GameValue12 = 20.0f;

    // The further tuning values Init sets.
    float m_af32Tuning[16] = {};
    // The two values Prepare sets (0.01 and 1) at every phase.
    float m_f32PrepareA = 0.0f;
    float m_f32PrepareB = 0.0f;

    // The credits: page counter, page state (0 fading in, 1 shown, 2
    // fading out) and the time the shown page has left.
    std::uint8_t m_u8CreditsPage = 0;
    std::uint8_t m_u8CreditsPhase = 0;
    float m_f32CreditsTimer = 0.0f;
    // The fraction of a step the text's alpha ramp carries to the next frame.
    float m_f32CreditsRemainder = 0.0f;

protected:
    // The localisation manager's.
    int GetCurrentLanguage() const override;

private:
    // The four state callbacks (phase 0 update, 1 enter, 2 leave).
    static int FrontEndState(void* a_pOwner, int a_iPhase, int a_iArgument);
    static int LevelState(void* a_pOwner, int a_iPhase, int a_iArgument);
    static int PauseState(void* a_pOwner, int a_iPhase, int a_iArgument);
    static int MapState(void* a_pOwner, int a_iPhase, int a_iArgument);
    int OnFrontEnd(int a_iPhase, int a_iArgument);
    int OnLevel(int a_iPhase, int a_iArgument);
    int OnPause(int a_iPhase, int a_iArgument);
    int OnMap(int a_iPhase, int a_iArgument);
    void UpdateStates();
    void UpdateLevel();
    // Camera input map "Camera", the sequencer and the cinematic scenes
    // reset (level start and restart).
    void ResetLevelServices();
    // The player's level state cleared as Stop clears it.
    void ClearPlayerLevelState();
    // The hero start points (angles -1) and the start states of a new
    // level.
    void ResetStartPoints();
    // The camera service applies the interface camera record.
    void ApplyInterfaceCamera();
    void PlayStartSound(int a_iIndex);
    // The seven unlocks of flag bit 7.
    void UnlockEverythingWhenAsked();
    // The in-game display screen of the front-end group (null without).
    CKHkInterfaceBase* FindInGameDisplay() const;
    // The links of the level update to the manager.
    void LinkLevelUpdate();
};
