#pragma once

#include <string>

class oCEntitySettings;

// The sample perceived template: two constant Bools, "Hostile" (true) and
// "Hidden" (false), both activated on start, and a GPN component "Node"
// (world 0, radius 0.5, activated on start) whose named flags "Hostile" and
// "Hidden" follow them: its node carries the "Hostile" flag only.
void oSampleBuildGpnTemplate(oCEntitySettings& a_rTemplate);
// The sample guard template: its own GPN component "Node"; a traverser
// component "Traverser" with an around-position traverser (radius 15) and
// a closest traverser (30) behind a line-of-sight filter; a target
// computer "Targets" that selects the nearest target (a distance score
// from 1 at the guard to 0 at 20 units) and a detector "Detector", both
// reading the traverser component; everything activated on start.
void oSampleBuildGuardTemplate(oCEntitySettings& a_rTemplate);
// Writes both below the resource root as "Entities\Perceived.ot" and
// "Entities\Guard.ot" (text object files).
bool oSampleWriteGpnTemplate(const std::string& a_sRoot);
