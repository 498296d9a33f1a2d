#pragma once

#include "Kernel/Text/oCTString.h"

class oCMaterial;
class oCRenderPass;

// Objects that draw in a named render layer (a decal's layer name) find the
// pass of that layer in the current render pipeline through this lookup: the
// first pass of the layer named a_rsLayer that takes a_pMaterial. The render
// pipeline, above these resources, installs the lookup while it has a
// current pipeline; without one, or when no layer has the name or none of
// its passes takes the material, the answer is null and the object draws in
// the default layers. Main thread only.
using oFnRenderLayerPassLookup = oCRenderPass* (*)(const oCString& a_rsLayer, const oCMaterial* a_pMaterial);
void oSetRenderLayerPassLookup(oFnRenderLayerPassLookup a_pfnLookup);
oCRenderPass* oFindRenderLayerPass(const oCString& a_rsLayer, const oCMaterial* a_pMaterial);
