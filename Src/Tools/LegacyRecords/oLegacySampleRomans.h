#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's Roman kinds, on the heroes' floor away from their
// start.
//
// A mobile siege tower (2, 176) at oLegacySampleTowerAt facing +z, the only
// hook of a squad (4, 24) of its own under the root group, whose zone holds
// it. Its hook node (11, 3, "TOWER") and its body (11, 3, "TOWER BODY")
// are the last children of the level-wide sector root; the body holds the
// two arms, the two arm ends and the six pieces (leaves, three on each
// side), the two rings (hidden leaves) hang under the sector root too. Its
// volumes: a base sphere and the side and body boxes (kind 3, owned by the
// tower), the two arm boxes, the shock sphere (off). Its passenger, riding
// at attachment point 0 (oLegacySampleTowerSeatHeight above the body), is
// a hearth (2, 33) that the tower lights when it is put into play. Eleven
// chirps are its sounds (9, 4). Its life (3, 93) names it. Its component
// (6, 26): side threshold oLegacySampleTowerThreshold (sides of four times
// as many hits), turning at oLegacySampleTowerTurnRate towards the heroes'
// leader in squad mode 5, reaches oLegacySampleTowerBodyReach (body) and
// oLegacySampleTowerArmReach (arm ends). As a test squad's member, it
// stands until its component is lent.
inline constexpr float oLegacySampleTowerAt[3] = {44.0f, 0.0f, -14.0f};
inline constexpr std::uint8_t oLegacySampleTowerThreshold = 1;
inline constexpr std::uint8_t oLegacySampleTowerHitPoints = 3;
inline constexpr float oLegacySampleTowerTurnRate = 1.5f;
inline constexpr float oLegacySampleTowerBodyReach = 4.0f;
inline constexpr float oLegacySampleTowerArmReach = 2.0f;
inline constexpr float oLegacySampleTowerSeatHeight = 4.0f;
// The arms stand this far to either side of the body, 2 up; the arm ends
// twice as far.
inline constexpr float oLegacySampleTowerArmSide = 1.5f;
//
// A squad (4, 24) of oLegacySampleJumpingCount jumping Romans (2, 75) two
// units apart about oLegacySampleJumpingAt facing +z, each on a node
// (11, 3, "JUMPING ROMAN", under the sector root) with its life (3, 93);
// their component (6, 12): oLegacySampleJumpingHitPoints hit points, the
// sample enemy's pace, leaping within oLegacySampleJumpingLeapRange and
// backing away to oLegacySampleJumpingRetreatRange. They stand until
// their component is lent.
inline constexpr float oLegacySampleJumpingAt[3] = {44.0f, 0.0f, 12.0f};
inline constexpr int oLegacySampleJumpingCount = 2;
inline constexpr std::uint8_t oLegacySampleJumpingHitPoints = 2;
inline constexpr float oLegacySampleJumpingLeapRange = 3.0f;
inline constexpr float oLegacySampleJumpingRetreatRange = 6.0f;
void oLegacyAddSampleRomans(std::vector<oSLegacyClassRecords>& a_rLevel);
