#pragma once

#include <string>

class oCEntitySettings;

// The sample shown template: a 3D node component "Node" in world attach
// and a point light "Light" (range 4, colour (1, 0.8, 0.6, 1), intensity
// 2, light-type index 0), both activated on start: the entity carries a
// scene node and a warm light wherever it stands; a cool omni light "Omni"
// half a metre up; the graphic object "Body" showing the skinned two-bone
// post "Meshes\\Samples\\TwoBones.ogeo" below the entity's node, and the
// shader parameter "Tint" giving its materials the colour "u_tint"
// (1, 0.5, 0.5, 1). All activated on start.
void oSampleBuildVisualTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Shown.ot" (a text object
// file).
bool oSampleWriteVisualTemplate(const std::string& a_sRoot);
