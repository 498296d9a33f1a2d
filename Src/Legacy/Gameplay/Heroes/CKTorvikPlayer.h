#pragma once

#include "Legacy/Core/IKPlayer.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>

// This game's player record (12, 100; class word 6412): the player's
// progress and the state the heroes restart from, in their order and save
// kinds, copying, restarting and the two saves. The game manager's player
// operations (CKTorvikGameManager) change it.
//
// Kind 5 (progress, 81 bytes): the base's word and restore mark, progress A,
// B and C, the checkpoints reached, the laurels, the chapter laurels (6),
// progress E, the checkpoint level, the money, the chapter money (6 words),
// the played minutes, progress H (11 bytes), progress I, the last
// checkpoint. Kind 4 (the level in progress, 113 bytes): the hero states,
// the four restart positions, the power level, the money multiplier, the
// three restart headings, the multiplier time, the power-up time, the three
// keep-placement bytes, the checkpoint number and the 32 bytes of level
// flags; after reading it the power level, the multiplier and its time are
// 0. Kind 0 clears the level flags. Every load of kinds 0, 4, 5 and 6 that
// answers 1 leaves the checkpoint number at 0 (a level restarts from the
// checkpoint the game manager names, never from a stored one). A record cut
// short is refused (0) and changes nothing. Money
// above MaxMoney in a save reads as MaxMoney; a hero state of a save whose
// mode is above 10 reads as mode 10, a follower field of 3 as 2 (none
// stored).
class CKTorvikPlayer : public IKPlayer
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 100);
    static constexpr int ChapterCount = 6;
    static constexpr int HeroCount = 3;
    static constexpr int FlagBytes = 32;
    static constexpr int ProgressSize = 81;
    static constexpr int LevelStateSize = 113;
    static constexpr std::uint32_t MaxMoney = 9999999;

    // Each hero's control mode (4 bits) and follower field (2 bits) in
    // m_uHeroStates: 10 and 2 mean none stored.
    static constexpr std::uint32_t NoHeroMode = 10;
    static constexpr std::uint32_t NoHeroFollower = 2;

    CKTorvikPlayer();
    // The hero states with modes above NoHeroMode and followers above
    // NoHeroFollower taken as none; the other bits as they are.
    static std::uint32_t NormalizeHeroStates(std::uint32_t a_uStates);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKPlayer::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return 100; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The progress word of any player record, and the rest of the progress
    // of a record of this class (CopyProgress).
    void CopyFrom(const IKPlayer& a_rOther) override;
    // The progress kept across levels, from another record: the profile
    // word, progress A, B and C, the checkpoints reached, the laurels and
    // chapter laurels, progress E, the checkpoint level, the money and
    // chapter money, the played minutes, progress H and I and the last
    // checkpoint. Not the profile byte (restore mark), the hero states, the
    // restart places and headings, the health, hearts, power, multiplier,
    // keep placements, checkpoint number or the level flags.
    void CopyProgress(const CKTorvikPlayer& a_rOther);
    // Every member with a new-game value takes it.
    void Restart() override;

    // The levels (checkpoints) of chapter index c (0-5): 1, 5, 4, 5, 5, 1;
    // 0 past them.
    static int LevelCount(int a_iChapter);
    // The bit of checkpoint a_iIndex of chapter index a_iChapter in
    // m_uCheckpointsReached (chapter 1 bit 0, chapter 2 bits 1-5, chapter 3
    // bits 6-9, chapter 4 bits 10-14, chapter 5 bits 15-19, chapter 6 bit
    // 20); 0 for an index past the chapter's count or a chapter past the
    // sixth.
    static std::uint32_t CheckpointBit(int a_iChapter, int a_iIndex);
    // Whether level a_iLevel of chapter index a_iChapter has its bit in a
    // level-done word; levels past the chapter's count, and chapters past
    // the sixth, are not done.
    static bool IsLevelDone(std::uint32_t a_uLevelBits, int a_iChapter, int a_iLevel);
    bool IsLevelCompleted(int a_iChapter, int a_iLevel) const
    {
        return IsLevelDone(m_uCheckpointsReached, a_iChapter, a_iLevel);
    }

    // The heroes' chosen outfits (0-3 each) in progress word A: the first
    // hero's in bits 0-1, the second's in bits 2-3; the other bits are left
    // alone. Any other hero answers 0 and changes nothing.
    static constexpr int OutfitHeroCount = 2;
    int GetChosenOutfit(int a_iHero) const
    {
        return a_iHero >= 0 && a_iHero < OutfitHeroCount ? int(m_uProgressA >> (2 * a_iHero) & 3u) : 0;
    }
    void SetChosenOutfit(int a_iHero, int a_iOutfit)
    {
        if (a_iHero < 0 || a_iHero >= OutfitHeroCount)
            return;
        const unsigned uShift = 2u * unsigned(a_iHero);
        m_uProgressA = (m_uProgressA & ~(3u << uShift)) | (std::uint32_t(a_iOutfit) & 3u) << uShift;
    }

    // Bits 0-3 the chosen outfits, bits 4-7 four flags (kept with the
    // progress, cleared by a new game).
    std::uint32_t m_uProgressA = 0;
    std::uint32_t m_uProgressB = 0;
    // Chapter index c's state in bits 2c + 3 and 2c + 4 (0 closed, 1 open,
    // 2 shown on the map, 3 done); bits 15-20 a chapter's laurel mark.
    std::uint32_t m_uProgressC = 0;
    // One bit per level (checkpoint) of each chapter: 1, 5, 4, 5, 5, 1.
    std::uint32_t m_uCheckpointsReached = 0;
    std::uint32_t m_uHeroStates = 0x2AAAA;
    KV3d m_av3RestartPos[HeroCount + 1] = {};
    std::uint8_t m_u8Health = 15;
    std::uint8_t m_u8Hearts = 3;
    std::uint8_t m_u8PowerLevel = 0;
    std::uint8_t m_u8Laurels = 0;
    // The counter the game manager's gauge latch looks at
    // (CKTorvikGameManager::LatchWhenCounterZero). No save record holds it:
    // it is not stored, and a new game leaves it at 0.
    std::uint8_t m_u8GaugeCounter = 0;
    std::uint8_t m_au8ChapterLaurels[ChapterCount] = {};
    std::uint8_t m_u8ProgressE = 0;
    std::uint8_t m_u8CheckpointLevel = 1;
    std::uint8_t m_au8KeepPlacement[HeroCount] = {255, 255, 255};
    std::uint8_t m_u8CheckpointNumber = 0;
    std::uint8_t m_au8Flags[FlagBytes] = {};
    std::uint32_t m_uMoney = 0;
    std::uint32_t m_auChapterMoney[ChapterCount] = {};
    std::uint32_t m_uMoneyMultiplier = 0;
    std::uint32_t m_uPlayMinutes = 0;
    float m_afRestartHeading[HeroCount] = {-1.0f, -1.0f, -1.0f};
    float m_fMoneyMultiplierTime = 0.0f;
    float m_fPowerUpTime = 0.0f;
    // The gallery's picture variants, one byte per picture (0-4, 4 when all
    // are bought).
    std::uint8_t m_au8ProgressH[11] = {};
    std::uint32_t m_uProgressI = 0;
    std::int32_t m_iLastCheckpoint = -1;
    // A save slot's record: 1 when the slot holds a game; the byte the
    // load-and-save screen shows beside the money. Not in the records yet.
    std::uint8_t m_u8Saved = 0;
    std::uint8_t m_u8SlotByte = 0;
    // The heroes' energy, and the level timer: the time it has left and the
    // value it shows. Not in the records yet.
    std::uint32_t m_u32Energy = 0;
    float m_fTimerLeft = 0.0f;
    std::uint32_t m_u32TimerValue = 0;
    // What the world map shows and writes: a value byte per chapter, the
    // total word and the global byte of its texts, the chapter and level
    // (index) the player is at, and the ones chosen on the map. Not in the
    // records yet.
    std::uint8_t m_au8ChapterValues[ChapterCount] = {};
    std::uint32_t m_u32MapTotal = 0;
    std::uint8_t m_u8MapGlobal = 0;
    std::uint8_t m_u8CurrentChapter = 0;
    std::uint8_t m_u8CurrentLevel = 0;
    std::uint8_t m_u8ChosenChapter = 0;
    std::uint8_t m_u8ChosenLevel = 0;
};
