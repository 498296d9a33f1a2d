#pragma once

#include "Engine/Resources/oCResourceRef.h"

class oCViewRenderLayer;

// What the game's blocs share while they build their layers.

// A shader of the "shaders" archive by its path.
oCResourceRef oQ1ShaderRef(const char* a_pPath);

// Feeds view layer a_rLayer from the scene walk of a_rSource: the layer no
// longer walks the scene graph itself, and each of its material passes joins
// the source's parser (which then serves passes of several layers). A layer
// that draws with lights, or shares the source's, also follows the source:
// it receives the source's light list every frame (with this frame's shadow
// maps) instead of gathering its own. So the scene graph is walked once per
// frame for every layer registered with the source.
void oShareSceneWalk(oCViewRenderLayer& a_rLayer, oCViewRenderLayer& a_rSource, bool a_bShareLights);
