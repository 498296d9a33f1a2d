#include "Engine/Render/Pipeline/oMainRenderView.h"

#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Meshes/oRenderLayerLookup.h"
#include "Engine/Scene/oSDrawPrimitive.h"

namespace oMainRenderViewImpl
{
oCGfxView* s_pMainView = nullptr;

// The first pass of the main pipeline's view layer of that name that takes
// the material as its own passes take materials that name no pass.
oCRenderPass* FindLayerPass(const oCString& a_rsLayer, const oCMaterial* a_pMaterial)
{
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    auto* pLayer =
        pPipeline != nullptr ? dynamic_cast<oCViewRenderLayer*>(pPipeline->FindLayer(oSStringRef(a_rsLayer.GetText())))
                             : nullptr;
    if (pLayer == nullptr)
        return nullptr;
    oSDrawPrimitive oPrimitive = koDefaultDrawPrimitive;
    oPrimitive.m_pMaterial = const_cast<oCMaterial*>(a_pMaterial);
    for (oCMaterialRenderPass* pPass : pLayer->GetMaterialPasses())
        if (auto* pAuto = dynamic_cast<oCAutoMaterialRenderPass*>(pPass); pAuto != nullptr && pAuto->Accept(oPrimitive))
            return pPass;
    return nullptr;
}
} // namespace oMainRenderViewImpl

void oSetMainRenderView(oCGfxView* a_pView)
{
    oMainRenderViewImpl::s_pMainView = a_pView;
    // Objects that name a render layer find it in the main view's pipeline.
    oSetRenderLayerPassLookup(a_pView != nullptr ? &oMainRenderViewImpl::FindLayerPass : nullptr);
}

oCGfxView* oGetMainRenderView()
{
    return oMainRenderViewImpl::s_pMainView;
}

oCRenderPipeline* oGetMainRenderPipeline()
{
    return oMainRenderViewImpl::s_pMainView != nullptr ? oMainRenderViewImpl::s_pMainView->GetPipeline() : nullptr;
}
