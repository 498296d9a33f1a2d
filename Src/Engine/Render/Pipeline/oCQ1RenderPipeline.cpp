/*
 * Starts a pass sized to the rendering view, then clears it to the pipeline's clear colour;
 * without a module or a view it does nothing.
 */
#include "Engine/Render/Pipeline/oCQ1RenderPipeline.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"

void oCQ1RenderPipeline::OnBeforeDraw()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    oCGfxView* pView = GetRenderingView();
    if (pModule == nullptr || pView == nullptr)
        return;
    pModule->BeginLayerSized(nullptr, oCInt2(int32_t(pView->m_uWidth), int32_t(pView->m_uHeight)));
    pModule->Clear(m_oClearColor, true, true);
}
