#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Records of the legacy game manager and its player records. The game
// record (kind 1, the next level) is oLegacyGameManagerData.

// Kind 0 (the level file): the references of the level's four groups (the
// stele group, the heroes' group, the mechanism group, the bonus group).
std::vector<std::uint8_t> oLegacyGameManagerLevelData(const std::array<std::uint32_t, 4>& a_rGroups);
// Kind 6 (settings): the language.
std::vector<std::uint8_t> oLegacyGameManagerSettingsData(std::int32_t a_iLanguage);

// This game's player record (12, 100): kind 5, the progress (the base's word
// and restore mark, then the player's fields as stored); kind 4, the level
// in progress. Fields not given are the new-game values.
struct oSLegacyTorvikProgress
{
    std::uint32_t m_uWord = 0;
    std::uint8_t m_uRestoreMark = 0;
    std::uint32_t m_uProgressC = 8;
    std::uint32_t m_uCheckpointsReached = 0;
    std::uint32_t m_uMoney = 0;
    std::int32_t m_iLastCheckpoint = -1;
};
std::vector<std::uint8_t> oLegacyTorvikProgressData(const oSLegacyTorvikProgress& a_rProgress);
struct oSLegacyTorvikLevelState
{
    std::uint32_t m_uHeroStates = 0x2AAAA;
    float m_afRestart[4][3] = {};
    float m_fPowerUpTime = 0.0f;
    std::uint8_t m_uCheckpointNumber = 0;
};
std::vector<std::uint8_t> oLegacyTorvikLevelStateData(const oSLegacyTorvikLevelState& a_rState);
