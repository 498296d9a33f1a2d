#pragma once

#include <cstdint>

// What the enemies reach of the game layer: one call table the game layer
// fills (tests fill it with recorders). Every entry may be null: then the
// game's defaults below hold and nothing is told.
struct KEnemyGameLayer
{
    // The difficulty setting (0-3; 1 when not told).
    int (*m_pfnDifficulty)() = nullptr;
    // The settings by difficulty: the limit of simultaneous attackers, the
    // divisor of the attack time and the combo step (difficulties 0, 2 and 3
    // have their own values, every other one shares difficulty 1's).
    std::int32_t m_ai32AttackerLimit[4] = {2, 2, 3, 4};
    float m_afAttackDivisor[4] = {0.8f, 1.0f, 1.2f, 1.4f};
    std::uint32_t m_au32ComboStep[4] = {1, 2, 2, 3};
    // The global count of attackers now charging or striking.
    std::int32_t m_i32Attackers = 0;
    // Per enemy kind (m_iEnemyIndex): 0 when that kind does not count among
    // the attackers. A kind index outside the table counts.
    const std::uint8_t* m_pKindCounted = nullptr;
    std::int32_t m_i32KindCount = 0;
    // The settings of the engine entity of an enemy kind (null: none), and
    // the default enemy settings used for a kind whose entry is empty.
    const void* (*m_pfnEntitySettings)(std::int32_t a_iEnemyIndex) = nullptr;
    const void* m_pDefaultEntitySettings = nullptr;
    // Reports of an enemy of that kind lost (stuck, fallen out of play) or
    // beaten (which raises the statistics).
    void (*m_pfnEnemyLost)(std::int32_t a_iEnemyIndex) = nullptr;
    void (*m_pfnEnemyBeaten)(std::int32_t a_iEnemyIndex) = nullptr;
    // The enemy entity component that mirrors an enemy (m_pEntityCpnt):
    // the charge level (0-4), the start of a strike, the hit that starts
    // (1-3).
    void (*m_pfnChargeLevel)(void* a_pEntityCpnt, int a_iLevel) = nullptr;
    void (*m_pfnStrike)(void* a_pEntityCpnt) = nullptr;
    void (*m_pfnHitStarts)(void* a_pEntityCpnt, int a_iHit) = nullptr;
    // A seizable enemy beaten and knocked down, told with its entity
    // component (only when it has one), as the beaten report goes.
    void (*m_pfnKnockedDown)(void* a_pEntityCpnt) = nullptr;
    // Whether enemies of a kind guard at the current difficulty (only at
    // difficulty 3, for the kinds its table marks); the stun time's factor
    // by difficulty.
    bool (*m_pfnGuardsAtDifficulty)(std::int32_t a_iEnemyIndex) = nullptr;
    float m_afStunFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The factor of the gauge a hero's move drains, by difficulty.
    float m_afGaugeDrain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The score tally: while active a beaten enemy's reward adds to both
    // totals.
    std::uint8_t m_u8ScoreActive = 0;
    std::int32_t m_ai32ScoreTotal[2] = {};
    // The game's achievement of that number set and unlocked (26: a helmet
    // knocked off).
    void (*m_pfnAchievement)(int a_iNumber) = nullptr;
    // The player's statistics count defeated enemies (an enemy lost in a
    // pit counts by its loot kind: 2 for kind 2, 5 for kind 3, else 1).
    void (*m_pfnCountDefeats)(int a_iCount) = nullptr;
    // The alternative look is shown.
    bool (*m_pfnAlternativeLook)() = nullptr;
    // The game's chance (0-1) that a struck wild boar drops a bonus at a
    // difficulty index; none drops without it.
    float (*m_pfnBoarDropChance)(int a_iDifficulty) = nullptr;
};

KEnemyGameLayer& KGetEnemyGameLayer();

// The difficulty as an index of the settings: 0, 2 and 3 themselves, any
// other value 1.
int KEnemyDifficultyIndex();
// Whether an enemy kind counts among the simultaneous attackers.
bool KEnemyKindCounted(std::int32_t a_iEnemyIndex);
