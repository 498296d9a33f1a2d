#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class CKGrpMap;
class CKHkInterfaceGallery;
class CKTorvikGameManager;

// A pair of the legacy game manager's table of named values.
struct oSQ1NamedValue
{
    std::uint32_t m_uValue = 0;
    std::uint32_t m_uKey = 0;
};

// What the front end reads of the legacy game in one frame: the game
// manager's values and, when the in-game interface (kind 9) is the
// manager's interface hook, the hero interface's. The HUD feed and the
// legacy texts read nothing else of the legacy game; tests and fuzz
// targets fill the record themselves. Every count and index in it is
// data: readers check it before they use it.
struct oSQ1LegacyInterface
{
    // Bits of the manager's flags word.
    static constexpr std::uint32_t FlagIndicatorsHidden = 1u << 20;
    static constexpr std::uint32_t FlagCinematic = 1u << 28;
    // Bit of the option flags: the challenge layout of the multiplier.
    static constexpr std::uint32_t OptionChallengeLayout = 1u << 11;
    static constexpr std::uint32_t VariableCount = 48;
    static constexpr std::uint32_t CollectibleVariable = 39;
    static constexpr std::uint32_t ChallengeVariable = 41;
    static constexpr std::uint32_t TextEntryCount = 16;
    static constexpr std::uint32_t ProgressByteCount = 11;
    static constexpr std::uint32_t NoInteraction = 14;
    static constexpr std::uint32_t NoLockSlot = 15;

    // --- The game manager ---
    bool m_bHasManager = false;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uOptionFlags = 0;
    // The current legacy level number (0 the front end, 1 to 6 the
    // chapters, 7 the map, 8 the end).
    std::int32_t m_iLevel = -1;
    std::int32_t m_iLifePoints = 0;
    std::int32_t m_iLives = 0;
    float m_fPotion = 0.0f;
    float m_fPotionMax = 0.0f;
    std::uint32_t m_uMultiplier = 0;
    std::uint32_t m_uLockCount = 0;
    std::uint32_t m_uChallengeTotal = 0;
    // Bits 4 to 7: the interaction index (14 none).
    std::uint32_t m_uInteractionWord = NoInteraction << 4;
    // Bits 0-1 the first hero's skin, bits 2-3 the second's.
    std::uint32_t m_uSkinWord = 0;
    std::uint8_t m_auProgress[ProgressByteCount] = {};
    // The laurels of the current level and their total.
    std::uint32_t m_uLaurels = 0;
    std::uint32_t m_uLaurelTotal = 0;
    // The blink test's scale and limit of the multiplier.
    float m_fBlinkScale = 0.0f;
    float m_fBlinkLimit = 0.0f;
    float m_fTorchFill = 0.0f;
    std::int32_t m_iTorchStage = 0;
    oCTVector<oSQ1NamedValue> m_vNamedValues;

    // --- The hero interface (kind 9) ---
    bool m_bHasHeroInterface = false;
    // 2-bit indicator states (1 and 2 show), the combo state in bits 12-14.
    std::uint32_t m_uInterfaceWord = 0;
    // The legacy text number of each interaction index.
    std::int32_t m_aiTextEntries[TextEntryCount] = {};
    std::int32_t m_aiVariables[VariableCount] = {};
    std::uint32_t m_uComboCount = 0;
    std::uint32_t m_auComboThresholds[3] = {};
    float m_fComboChargingValue = 0.0f;
    float m_fComboChargingMax = 0.0f;
    float m_fComboActivatedValue = 0.0f;
    float m_fComboActivatedMax = 0.0f;
    bool m_bComboTextShown = false;
    // The lock slot (15 none) and the legacy class name of the lock in it.
    std::uint32_t m_uLockSlot = NoLockSlot;
    oCString m_sLockClassName;
    float m_fBlinkValue = 0.0f;
    float m_fBlinkPeriod = 0.0f;
    // The combos the heroes have learned (bit i: combo i). No legacy class
    // keeps them yet: Read leaves them 0; tests fill them.
    std::uint32_t m_uComboFlags = 0;

    // A 2-bit field of the interface word.
    std::uint32_t GetState(std::uint32_t a_uShift) const { return (m_uInterfaceWord >> a_uShift) & 3u; }
    // An indicator state shows in 1 and 2.
    bool IsShown(std::uint32_t a_uShift) const
    {
        const std::uint32_t uState = GetState(a_uShift);
        return uState == 1 || uState == 2;
    }
    std::uint32_t GetComboState() const { return (m_uInterfaceWord >> 12) & 7u; }
    std::int32_t GetVariable(std::uint32_t a_uIndex) const
    {
        return a_uIndex < VariableCount ? m_aiVariables[a_uIndex] : 0;
    }
};

// A stele challenge as the front end reads it: the running time attack or
// collect (parkour) challenge, or a stele within the heroes' reach. The
// legacy stele publishes it; tests and fuzz targets fill it themselves.
// Times are seconds; every value is data that readers check.
struct oSQ1GameMode
{
    // The stele's hook flag that marks it switched off (locked).
    static constexpr std::uint32_t HookFlagLocked = 2;
    static constexpr std::int32_t StateIdle = 0;
    static constexpr std::int32_t StateStarting = 1;
    static constexpr std::int32_t StateCountdown = 2;
    static constexpr std::int32_t StateRunning = 3;

    // Mode 1 of the stele; else the collect challenge.
    bool m_bTimeAttack = false;
    std::int32_t m_iState = StateIdle;
    std::uint32_t m_uHookFlags = 0;
    // The stele within its level (0 to 2).
    std::uint32_t m_uSteleIndex = 0;
    float m_fCountdown = 0.0f;
    float m_fCountdownLength = 4.0f;
    float m_fElapsed = 0.0f;
    float m_fTimeLimit = 120.0f;
    // Time attack: the frozen time left and the frozen time last granted.
    float m_fFreeze = 0.0f;
    float m_fFreezeGranted = 0.0f;
    // Collect: the bonuses taken and revealed.
    std::uint32_t m_uBonusTaken = 0;
    std::uint32_t m_uBonusTotal = 0;
    float m_fGoldTime = 0.0f;
    float m_fSilverTime = 0.0f;
    float m_fBronzeTime = 0.0f;
    // -1: none.
    float m_fBestTime = -1.0f;
    float m_fPrevBest = -1.0f;
    float m_fLastTime = -1.0f;

    bool IsLocked() const { return (m_uHookFlags & HookFlagLocked) != 0; }
};

// What the level selector shows of the legacy world map in one frame: the
// map's flag word (bits 0-1 the screen asked for, 2 while a chapter rises;
// bits 8-10 the browsed chapter), its map flags (bit 1: a chapter's
// collection is complete), and the values its texts show for the browsed
// location. Every value is data: readers check it.
struct oSQ1LevelSelectorRecord
{
    static constexpr std::uint32_t ScreenReveal = 2;
    static constexpr std::uint8_t FlagNotification = 1u << 1;

    std::uint32_t m_uMapWord = 0;
    std::uint8_t m_uMapFlags = 0;
    // The map's level-number variable: 1 on a monument, a level's index + 2.
    std::int32_t m_iStep = 0;
    // The player's laurels of the browsed chapter and the chapter's maximum.
    std::int32_t m_iLaurelsFound = 0;
    std::int32_t m_iLaurelsAvailable = 0;

    bool IsHidden() const { return (m_uMapWord & 3u) == ScreenReveal; }
    std::int32_t GetLevelIndex() const { return std::int32_t((m_uMapWord >> 8) & 7u); }
    bool HasNotification() const { return (m_uMapFlags & FlagNotification) != 0; }
};

// What the collection shows of the legacy game: per hero and outfit
// whether it is won, the chapter whose laurels win it and the laurels
// found and needed there; and, while the legacy gallery runs, its current
// picture, the variants bought of it (0 to 4), its name, the next
// variant's price and the money. Every value is data: readers check it.
struct oSQ1CollectionRecord
{
    static constexpr std::int32_t HeroCount = 2;
    static constexpr std::int32_t SkinCount = 4;
    struct oSSkin
    {
        bool m_bUnlocked = false;
        // The world (chapter index 0 to 5) whose laurels win it.
        std::int32_t m_iWorld = 0;
        std::int32_t m_iLaurelsFound = 0;
        std::int32_t m_iLaurelsNeeded = 0;
    };
    bool m_bHasSkins = false;
    oSSkin m_aSkins[HeroCount][SkinCount];
    bool m_bHasGallery = false;
    std::int32_t m_iPicture = 0;
    std::int32_t m_iPieces = 0;
    std::uint32_t m_uPrice = 0;
    std::uint32_t m_uLaurels = 0;
    oCString m_sPictureName;
};

namespace oQ1LegacyInterface
{
// The record of this frame (the last one read or set); every value empty
// before the first.
const oSQ1LegacyInterface& GetCurrent();
void SetCurrent(const oSQ1LegacyInterface& a_rInterface);
// Reads the running legacy game into the record: empty (no manager) while
// the legacy registry holds no game manager of this game.
void Read(oSQ1LegacyInterface& a_rOut);
// The record of a game manager. While the manager plays a chapter (level
// mode, levels 1 to 6) the in-game interface is taken to be its interface
// hook: the lives and the money of the current player record, the
// collectibles indicator shown.
void ReadManager(const CKTorvikGameManager& a_rManager, oSQ1LegacyInterface& a_rOut);
// The skin (0 to 3) of hero 0 or 1 into the current player record of the
// running legacy game (its skin word, bits 0-1 and 2-3); false, and nothing
// written, for another hero or skin or without a player record.
bool WriteHeroSkin(std::int32_t a_iHero, std::int32_t a_iSkin);
// The level selector's record of a world map (the player record's values
// from the running legacy game's manager; 0 without one).
void ReadMap(const CKGrpMap& a_rMap, oSQ1LevelSelectorRecord& a_rOut);
// The outfits of the running legacy game (through the map's per-chapter
// maximum variables, none without a map) and the gallery's current picture
// (none without a gallery).
void ReadCollection(const CKGrpMap* a_pMap, const CKHkInterfaceGallery* a_pGallery, oSQ1CollectionRecord& a_rOut);
} // namespace oQ1LegacyInterface
