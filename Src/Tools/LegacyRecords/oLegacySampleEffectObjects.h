#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's effect objects, appended to the level's classes: the
// effect service (1, 14) (the level's, when it holds one already; else a
// new one in the run list) gains pools of two quads (12, 94), one electric arc
// (12, 89), one lightning bolt (12, 101) and one explosion (12, 105), each
// on nodes of its own ("Glint0", "Glint1" and "Spark" with sprite
// geometries, the animated node "Bolt" with the sample atomic and an
// animation dictionary, "Fireball" and "Shock" with the sample atomic),
// and a 4 x 4 sky (11, 25) "Sky" over its grid. The nodes hang under no
// branch: they are seen once a game layer plays the effects.
void oLegacyAddSampleEffectObjects(std::vector<oSLegacyClassRecords>& a_rLevel);

