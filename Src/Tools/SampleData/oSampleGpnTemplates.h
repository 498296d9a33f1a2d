#pragma once

#include <string>

class oCEntitySettings;

// The sample perceived template: two constant Bools, "Hostile" (true) and
// "Hidden" (false), both activated on start, and a GPN component "Node"
// (world 0, radius 0.5, activated on start) whose named flags "Hostile" and
// "Hidden" follow them: its node carries the "Hostile" flag only.
void oSampleBuildGpnTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Perceived.ot" (a text
// object file).
bool oSampleWriteGpnTemplate(const std::string& a_sRoot);
