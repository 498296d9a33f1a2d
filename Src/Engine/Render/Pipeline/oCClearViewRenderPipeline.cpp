/*
 * Begins a layer of the view's size and clears it before the layers draw, and passes a camera on
 * to the layers that can take one.
 */
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"

void oCClearViewRenderPipeline::OnBeforeDraw()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    oCGfxView* pView = GetRenderingView();
    if (pModule == nullptr || pView == nullptr)
        return;
    pModule->BeginLayerSized(nullptr, oCInt2(int32_t(pView->m_uWidth), int32_t(pView->m_uHeight)));
    pModule->Clear(m_oClearColor, true, true);
}

void oCClearViewRenderPipeline::SetCamera(oCCamera* a_pCamera)
{
    // Layers come back as a common type, so each is probed: view layers first, then deferred light
    // layers. A layer of neither type is skipped.
    for (std::uint32_t i = 0; i < GetLayerCount(); ++i)
        if (auto* pView = dynamic_cast<oCViewRenderLayer*>(GetLayer(i)))
            pView->SetCamera(a_pCamera);
        else if (auto* pLights = dynamic_cast<oCDeferredPbrLightsRenderLayer*>(GetLayer(i)))
            pLights->SetCamera(a_pCamera);
}
