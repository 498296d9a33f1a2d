#include "Engine/Render/Pipeline/oCRenderPipeline.h"

#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

oCRenderPipeline::~oCRenderPipeline()
{
    ClearActiveList();
    for (uint32_t i = 0; i < m_vpLayers.Count(); ++i)
        delete m_vpLayers[i];
}

void oCRenderPipeline::AddLayer(oIRenderLayer* a_pLayer)
{
    if (a_pLayer != nullptr)
        m_vpLayers.Add(a_pLayer);
}

oIRenderLayer* oCRenderPipeline::FindLayer(const char* a_pName) const
{
    for (uint32_t i = 0; i < m_vpLayers.Count(); ++i)
        if (m_vpLayers[i]->m_sName.Equals(oSStringRef(a_pName != nullptr ? a_pName : "")))
            return m_vpLayers[i];
    return nullptr;
}

void oCRenderPipeline::SetSceneLayerValue(uint32_t a_uValue)
{
    auto* pLayer = dynamic_cast<oCViewRenderLayer*>(FindLayer("scene"));
    if (pLayer != nullptr && pLayer->m_uSceneValue != a_uValue)
        pLayer->m_uSceneValue = a_uValue;
}

void oCRenderPipeline::ClearActiveList()
{
    oIRenderLayer* pLayer = m_pActiveHead;
    while (pLayer != nullptr)
    {
        oIRenderLayer* pNext = pLayer->m_pNext;
        pLayer->m_pListOwner = nullptr;
        pLayer->m_pNext = nullptr;
        pLayer->m_pPrevious = nullptr;
        pLayer = pNext;
    }
    m_pActiveHead = nullptr;
    m_pActiveTail = nullptr;
    m_uActiveCount = 0;
}

void oCRenderPipeline::PushActiveFront(oIRenderLayer* a_pLayer)
{
    a_pLayer->m_pListOwner = this;
    a_pLayer->m_pPrevious = nullptr;
    a_pLayer->m_pNext = m_pActiveHead;
    if (m_pActiveHead != nullptr)
        m_pActiveHead->m_pPrevious = a_pLayer;
    else
        m_pActiveTail = a_pLayer;
    m_pActiveHead = a_pLayer;
    ++m_uActiveCount;
}

void oCRenderPipeline::BeginView(oIRenderModule&, oCGfxView& a_rView)
{
    m_pCurrentView = &a_rView;
}

void oCRenderPipeline::Render(oIRenderModule& a_rModule)
{
    if (m_pCurrentView == nullptr)
        return;
    for (oIRenderLayer* pLayer = m_pActiveHead; pLayer != nullptr; pLayer = pLayer->m_pNext)
        pLayer->Render(a_rModule, *m_pCurrentView);
}

void oCRenderPipeline::EndView(oIRenderModule&, oCGfxView&)
{
    m_pCurrentView = nullptr;
}

void oRebuildPipelineLayerOrder(oCRenderPipeline& a_rPipeline)
{
    const uint32_t uCount = a_rPipeline.GetLayerCount();
    oCTVector<oIRenderLayer*> vpLayers;
    oCTVector<uint32_t> vuOrder;
    oCTVector<uint8_t> vbPicked;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        vpLayers.Add(a_rPipeline.GetLayer(i));
        vuOrder.Add(0xFFFFFFFFu);
        vbPicked.Add(0);
    }
    for (uint32_t i = 0; i < uCount; ++i)
        if (vpLayers[i]->m_bEnabled)
            vpLayers[i]->WriteOrderValues(vpLayers.Data(), vuOrder.Data(), uCount);
    a_rPipeline.ClearActiveList();
    for (uint32_t uRound = 0; uRound < uCount; ++uRound)
    {
        uint32_t uBest = uCount;
        for (uint32_t i = 0; i < uCount; ++i)
            if (vbPicked[i] == 0 && (uBest == uCount || vuOrder[i] > vuOrder[uBest]))
                uBest = i;
        vbPicked[uBest] = 1;
        oIRenderLayer* pLayer = vpLayers[uBest];
        pLayer->m_bIncluded = vuOrder[uBest] != 0xFFFFFFFFu || pLayer->m_bEnabled;
        if (pLayer->m_bIncluded)
            a_rPipeline.PushActiveFront(pLayer);
    }
}
