#include "Game/World/Render/oQ1RenderLayerBuilders.h"

#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"

oCResourceRef oQ1ShaderRef(const char* a_pPath)
{
    return oCResourceRef(oSStringRef("shaders"), oSStringRef(a_pPath), oCShader::GetStaticMetaClass());
}

void oShareSceneWalk(oCViewRenderLayer& a_rLayer, oCViewRenderLayer& a_rSource, bool a_bShareLights)
{
    a_rLayer.m_bSkipParse = true;
    for (oCMaterialRenderPass* pPass : a_rLayer.GetMaterialPasses())
        a_rSource.GetParser().AddPass(pPass, false);
    if (a_rLayer.m_bLightsEnabled || a_bShareLights)
    {
        // The source's copy is the layer's list: it must not reset or
        // gather over it in its own Prepare.
        a_rLayer.m_bFreezeLights = true;
        a_rSource.AddFollower(&a_rLayer);
    }
}
