#include "Engine/Render/Pipeline/oCQ1RenderPipeline.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"

void oCQ1RenderPipeline::BeginView(oIRenderModule& a_rModule, oCGfxView& a_rView)
{
    oCRenderPipeline::BeginView(a_rModule, a_rView);
    a_rModule.BeginLayerSized(nullptr, oCInt2(int32_t(a_rView.m_uWidth), int32_t(a_rView.m_uHeight)));
    a_rModule.Clear(m_oClearColor, true, true);
}
