#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's shield formation: a square formation (2, 110) at
// oLegacySampleFormationAt on the heroes' floor, facing +z, waiting in the
// pool of a squad (4, 24) of its own (oLegacyAddSampleLoneSquad), whose zone
// holds it and which lends it its component when the heroes' leader comes
// in, under the timed-pattern order; its life runs in its enemy group's
// bundle.
// Its node (11, 3, "FORMATION", the last child of the level-wide sector
// root) holds its intact
// and damaged looks (leaves, the damaged one hidden), its five soldiers
// (animated clones of the sample's soldier, members of the sample clone
// manager's set, soldier 0 at the centre, 1 in front, 2 behind, 3 on the
// left, 4 on the right) and its eight volumes: the sphere (11, 14), the
// shield and the wall box over the whole block and one box per soldier
// (11, 17). Its sound list (9, 4) holds eleven chirps, its two soldier
// animation lists (9, 1) the sample's two animations (closed and warned the
// first, open the second). Its life (3, 102) names it. Its kind's
// component (6, 29): oLegacySampleFormationHitPoints hit points, five
// soldiers, the two pattern steps of oLegacySampleFormationPatterns, a
// warning of oLegacySampleFormationWarning seconds, the approach range
// oLegacySampleFormationApproach, no bonuses.
inline constexpr float oLegacySampleFormationAt[3] = {24.0f, 0.0f, 10.0f};
inline constexpr std::uint8_t oLegacySampleFormationHitPoints = 2;
inline constexpr float oLegacySampleFormationWarning = 1.0f;
inline constexpr float oLegacySampleFormationApproach = 4.0f;
// Each step: its duration in seconds and the soldiers it opens (bit i
// soldier i): first the four sides, then the centre alone.
struct oSLegacySampleFormationStep
{
    float m_fSeconds;
    std::uint16_t m_uMask;
};
inline constexpr std::array<oSLegacySampleFormationStep, 2> oLegacySampleFormationPatterns = {{{3.0f, 0x1E},
                                                                                                {2.0f, 0x01}}};
// The soldiers' places in the formation's node (and their boxes' centres).
inline constexpr std::array<std::array<float, 3>, 5> oLegacySampleFormationSoldiers = {{
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.8f},
    {0.0f, 0.0f, -1.8f},
    {-1.8f, 0.0f, 0.0f},
    {1.8f, 0.0f, 0.0f},
}};
void oLegacyAddSampleFormation(std::vector<oSLegacyClassRecords>& a_rLevel);
