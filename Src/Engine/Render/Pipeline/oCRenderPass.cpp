/*
 * Gives passes their starting render state and links the debug-draw pass to the render module. The
 * base constructor sets up the state, derived constructors adjust it, and the base RenderPass
 * hands it to the module. The debug-draw pass gets its immediate renderer from that module and
 * gives it back on destruction.
 */
#include "Engine/Render/Pipeline/oCRenderPass.h"

#include "Engine/Render/Module/oIRenderModule.h"

oCRenderPass::oCRenderPass(const char* a_pName) : m_sName(a_pName != nullptr ? a_pName : "")
{
    oInitRenderState(m_oRenderState);
    m_oRenderState.m_uDepthFunction = 1;
}

bool oCRenderPass::Accept(const oSDrawPrimitive&)
{
    return false;
}

void oCRenderPass::RenderPass()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->ApplyRenderState(&m_oRenderState);
}

void oCRenderPass::SetBlendMode(std::uint32_t a_uMode)
{
    // The whole blend state is read, changed in target 0 and written back, so the other targets
    // keep their settings.
    oSBlendState oState = oGetBlendState(m_oRenderState);
    oState.m_aTargets[0].m_uMode = a_uMode;
    oSetBlendState(m_oRenderState, oState);
}

oCImRenderPassOpaque::oCImRenderPassOpaque() : oCRenderPass("DebugDraw opaque")
{
    SetName("~DebugDraw");
    m_oRenderState.m_uDepthFunction = 1;
    m_oRenderState.m_bDepthWrite = true;
    m_oRenderState.m_fPolygonOffsetFactor = -1.0f;
    m_oRenderState.m_fPolygonOffsetUnits = -1.0f;
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        m_pImRenderer = pModule->CreateImRenderer();
}

oCImRenderPassOpaque::~oCImRenderPassOpaque()
{
    if (m_pImRenderer == nullptr)
        return;
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->DeleteImRenderer(m_pImRenderer);
}

oCPostFxRenderPass::oCPostFxRenderPass() : oCRenderPass("PostFX") {}

oCPostFxRenderPass::~oCPostFxRenderPass()
{
    for (oCTResourcePtr<oIResource>& rpReference : m_apReferences)
        rpReference.Release();
}
