#pragma once

#include <string>

class oCEntitySettings;

// The sample pillar: a line-of-sight occluder "Occluder", a circle of
// radius 0.6 in 12 segments, activated on start.
void oSampleBuildPillarTemplate(oCEntitySettings& a_rTemplate);
// The sample sight area: a line-of-sight area "Sight" of radius 8,
// rebuilt on teleports, activated on start.
void oSampleBuildSightAreaTemplate(oCEntitySettings& a_rTemplate);
// The sample grass: a grass field "Grass" over the square from (-3, -3) to
// (3, 3), 8 blades a square unit thinning towards its edge, blades 0.6
// high that follow the wind, activated on start.
void oSampleBuildGrassTemplate(oCEntitySettings& a_rTemplate);
// Writes the three below the resource root as "Entities\Pillar.ot",
// "Entities\SightArea.ot" and "Entities\Grass.ot" (text object files).
bool oSampleWriteSightTemplates(const std::string& a_sRoot);
