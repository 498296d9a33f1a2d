#include "Engine/Render/Pipeline/oCViewRenderLayer.h"

#include "Engine/Render/Module/oIRenderModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCViewRenderLayer, oCViewRenderLayer::ClassId, oCDependantRenderLayer,
                            oEMetaRoute::Virtual)

oCRenderPass::oCRenderPass(const char* a_pName, oCViewRenderLayer* a_pLayer)
    : m_sName(a_pName != nullptr ? a_pName : ""), m_pLayer(a_pLayer)
{
}

void oCRenderPass::Render(oIRenderModule&, oCGfxView&) {}

oCImRenderPassOpaque::oCImRenderPassOpaque(oCViewRenderLayer* a_pLayer) : oCRenderPass("DebugDraw opaque", a_pLayer)
{
}

oCViewRenderLayer::oCViewRenderLayer(const char* a_pName) : oCDependantRenderLayer(a_pName) {}

oIMetaClass* oCViewRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCViewRenderLayer::GetClassHash() const
{
    return ClassId;
}

void oCViewRenderLayer::SetCuller(oIRenderCuller* a_pCuller)
{
    if (a_pCuller == m_pCuller)
        return;
    delete m_pCuller;
    m_pCuller = a_pCuller;
}

oCRenderPass* oCViewRenderLayer::FindPass(oSStringRef a_sName) const
{
    for (uint32_t i = 0; i < m_vpPasses.Count(); ++i)
        if (m_vpPasses[i]->GetName().Equals(a_sName))
            return m_vpPasses[i];
    return nullptr;
}

oCViewRenderLayer::~oCViewRenderLayer()
{
    delete m_pCuller;
    for (uint32_t i = 0; i < m_vpPasses.Count(); ++i)
        delete m_vpPasses[i];
}

void oCViewRenderLayer::AddPass(oCRenderPass* a_pPass)
{
    if (a_pPass != nullptr)
        m_vpPasses.Add(a_pPass);
}

void oCViewRenderLayer::Render(oCRenderPipeline&, oCGfxView& a_rView)
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule == nullptr)
        return;
    for (uint32_t i = 0; i < m_vpPasses.Count(); ++i)
        m_vpPasses[i]->Render(*pModule, a_rView);
}
