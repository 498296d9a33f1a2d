#pragma once

#include <string>

class oCEntitySettings;

// The sample name-plate template: a game UI "Plate" whose embedded
// description "PLATE" (a fifth of the screen wide, a tenth high) holds a
// label "NAME" (upper half) and a bar gauge "HEALTH" (lower half: a grey
// track and a green fill of "Ui\Menus\MenuPanel.png"), shown in
// the desktop's content window and following the entity 0.1 above it; a
// constant "Name" (the String "Korvel") and a constant "Health" (the Float
// 0.75); a label UI "Label" showing "Name" in "NAME" and a gauge UI "Gauge"
// showing "Health" in "HEALTH". Everything is activated on start.
void oSampleBuildUiTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Plate.ot" (a text object
// file).
bool oSampleWriteUiTemplate(const std::string& a_sRoot);
