/*
 * Keeps one function pointer for the whole program and forwards complete queries to it.
 */
#include "Engine/Render/Resources/Meshes/oRenderLayerLookup.h"

namespace
{
oFnRenderLayerPassLookup s_pfnRenderLayerPassLookup = nullptr;
} // namespace

void oSetRenderLayerPassLookup(oFnRenderLayerPassLookup a_pfnLookup)
{
    s_pfnRenderLayerPassLookup = a_pfnLookup;
}

oCRenderPass* oFindRenderLayerPass(const oCString& a_rsLayer, const oCMaterial* a_pMaterial)
{
    // The installed function is called only with a non-empty name and a non-null material.
    if (s_pfnRenderLayerPassLookup == nullptr || a_rsLayer.IsEmpty() || a_pMaterial == nullptr)
        return nullptr;
    return s_pfnRenderLayerPassLookup(a_rsLayer, a_pMaterial);
}
