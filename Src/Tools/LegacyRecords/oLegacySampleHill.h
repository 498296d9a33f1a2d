#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cmath>
#include <vector>

// The sample terrain's height field (129 x 129 points, 1 m apart) and the
// hill of it that level 1 places beside the heroes' walk: the engine draws
// the terrain, and the legacy game walks its heroes on a ground of the same
// heights, since its collision knows nothing of the engine's terrain.

inline constexpr unsigned oLegacySampleTerrainPoints = 129;
// The sample's height at grid point (i, j), i along +x, j along +z:
// between 0 and 12 m. Inline: the terrain's own tests and fuzz targets
// build the terrain sample without this library.
inline float oLegacySampleTerrainHeight(unsigned a_uI, unsigned a_uJ)
{
    // Two crossing waves of hills, a ridge to the north and a river bed
    // along x = z, kept between 0 and 12 m.
    const float x = float(a_uI) / float(oLegacySampleTerrainPoints - 1);
    const float z = float(a_uJ) / float(oLegacySampleTerrainPoints - 1);
    const float fPi = 3.14159265f;
    float h = 4.0f + 2.5f * std::sin(x * 3.0f * fPi) * std::cos(z * 2.0f * fPi) + 5.0f * z * z;
    const float fRiver = std::fabs(x - z);
    if (fRiver < 0.08f)
        h -= 3.0f * (1.0f - fRiver / 0.08f);
    return h < 0.0f ? 0.0f : (h > 12.0f ? 12.0f : h);
}

// Level 1's terrain lies south of the heroes' ground, its north edge (row
// 128) along the ground's south edge (z = -20), lowered so that column 64
// of that edge, its lowest point, meets the heroes' step at its height
// (0.3): a bank of 0.3 to 5 m along the walk's south side.
inline constexpr float oLegacySampleHillCorner[3] = {-31.0f, 0.3f - 6.5f, -148.0f};
// The terrain's height over the world's at grid point (i, j), in world y.
float oLegacySampleHillHeight(unsigned a_uI, unsigned a_uJ);

// The hill's ground: the grid's squares of columns oLegacySampleHillColumns
// and rows oLegacySampleHillRows (x 31 to 77, z -34 to -20), two triangles
// each on the terrain's points, its border closed by edges but for the
// entry, columns oLegacySampleHillEntry of its north side, where the
// heroes' step leaves its south side open. From there the ground falls a
// little to the south and rises along +x by 5 m to its east end.
inline constexpr unsigned oLegacySampleHillColumns[2] = {62, 108};
inline constexpr unsigned oLegacySampleHillRows[2] = {114, 128};
inline constexpr unsigned oLegacySampleHillEntry[2] = {62, 66};
// The world x of a column, z of a row.
inline constexpr float oLegacySampleHillX(unsigned a_uI) { return oLegacySampleHillCorner[0] + float(a_uI); }
inline constexpr float oLegacySampleHillZ(unsigned a_uJ) { return oLegacySampleHillCorner[2] + float(a_uJ); }
// The box of the hill's ground (max, then min), 1 m of head room over its
// highest point and below its lowest.
oSLegacyBox oLegacySampleHillBox();

// Adds the hill's ground (12, 18) and a kluster (12, 66) over its box to
// the sector, chained right after the sector's first kluster; the level's
// capacities of both classes grow to the sector's counts. The sector's
// bounds must hold the box.
void oLegacyAddSampleHillGround(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyClassRecords>& a_rSector);
