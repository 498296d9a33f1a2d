#pragma once

#include <string>

class oCEntitySettings;

// The sample tester template: a constant Bool "Switch" (true, activated on
// start), a tester (activated on start, following changes) whose condition
// is the Switch's value, and two constants it switches: "On" is activated
// and "Off" deactivated while the Switch is true, the other way round
// while it is false.
void oSampleBuildTesterTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Tester.ot" (a text object
// file).
bool oSampleWriteEntityTemplates(const std::string& a_sRoot);
