#include "Engine/Render/Pipeline/oCViewRenderLayer.h"

oCRenderPass::oCRenderPass(const char* a_pName, oCViewRenderLayer* a_pLayer)
    : m_sName(a_pName != nullptr ? a_pName : ""), m_pLayer(a_pLayer)
{
}

void oCRenderPass::Render(oIRenderModule&, oCGfxView&) {}

oCImRenderPassOpaque::oCImRenderPassOpaque(oCViewRenderLayer* a_pLayer) : oCRenderPass("DebugDraw opaque", a_pLayer)
{
}

oCViewRenderLayer::oCViewRenderLayer(const char* a_pName)
{
    m_sName = a_pName != nullptr ? a_pName : "";
}

oCViewRenderLayer::~oCViewRenderLayer()
{
    for (uint32_t i = 0; i < m_vpPasses.Count(); ++i)
        delete m_vpPasses[i];
}

void oCViewRenderLayer::AddPass(oCRenderPass* a_pPass)
{
    if (a_pPass != nullptr)
        m_vpPasses.Add(a_pPass);
}

void oCViewRenderLayer::Render(oIRenderModule& a_rModule, oCGfxView& a_rView)
{
    for (uint32_t i = 0; i < m_vpPasses.Count(); ++i)
        m_vpPasses[i]->Render(a_rModule, a_rView);
}
