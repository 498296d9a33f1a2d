#pragma once

#include <string>

class oCEntitySettings;

// The sample shown template: a 3D node component "Node" in world attach
// and a point light "Light" (range 4, colour (1, 0.8, 0.6, 1), intensity
// 2, light-type index 0), both activated on start: the entity carries a
// scene node and a warm light wherever it stands.
void oSampleBuildVisualTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Shown.ot" (a text object
// file).
bool oSampleWriteVisualTemplate(const std::string& a_sRoot);
