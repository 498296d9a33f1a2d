#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCQ1RenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include "Engine/Render/Module/oCLeastRenderModule.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// A layer that writes fixed (layer index, value) pairs when asked.
class oCPipelineTestLayer : public oIRenderLayer
{
public:
    void WriteOrderValues(oIRenderLayer* const*, uint32_t* a_puOrder, uint32_t a_uCount) override
    {
        ++m_iWriteCalls;
        for (const auto& rWrite : m_vWrites)
            if (rWrite.first < a_uCount)
                a_puOrder[rWrite.first] = rWrite.second;
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_vWrites;
    int m_iWriteCalls = 0;
};

struct oSLayerSetup
{
    bool m_bEnabled;
    std::vector<std::pair<uint32_t, uint32_t>> m_vWrites;
};

struct oSLayerOrderCase
{
    const char* m_pName;
    std::vector<oSLayerSetup> m_vLayers;
    std::vector<uint32_t> m_vExpectedList; // layer indices, head first
};

constexpr uint32_t kuNoOrder = 0xFFFFFFFFu;

// The list read head to tail, its back links, owner and count checked.
std::vector<uint32_t> PipelineTestList(const oCRenderPipeline& a_rPipeline)
{
    std::vector<uint32_t> vIndices;
    const oIRenderLayer* pPrevious = nullptr;
    for (const oIRenderLayer* pLayer = a_rPipeline.GetActiveHead(); pLayer != nullptr; pLayer = pLayer->m_pNext)
    {
        EXPECT_EQ(pLayer->m_pPrevious, pPrevious);
        EXPECT_EQ(pLayer->m_pListOwner, &a_rPipeline);
        for (uint32_t i = 0; i < a_rPipeline.GetLayerCount(); ++i)
            if (a_rPipeline.GetLayer(i) == pLayer)
                vIndices.push_back(i);
        pPrevious = pLayer;
    }
    EXPECT_EQ(a_rPipeline.GetActiveTail(), pPrevious);
    EXPECT_EQ(a_rPipeline.GetActiveCount(), vIndices.size());
    return vIndices;
}
} // namespace

TEST(RenderPipelineTest, LayerOrderIsRebuiltByDescendingPicksPushedAtTheHead)
{
    const std::vector<oSLayerOrderCase> vCases = {
        {"empty pipeline", {}, {}},
        {"no values: earliest picked first, so last", {{true, {}}, {true, {}}, {true, {}}}, {2, 1, 0}},
        {"own values ascend from the head", {{true, {{0, 5}}}, {true, {{1, 3}}}, {true, {{2, 9}}}}, {1, 0, 2}},
        {"equal values: the earlier layer ends later", {{true, {{0, 4}}}, {true, {{1, 4}}}}, {1, 0}},
        {"unsigned comparison", {{true, {{0, 0x80000000u}}}, {true, {{1, 1}}}}, {1, 0}},
        {"disabled layer without value is left out", {{true, {{0, 2}}}, {false, {{1, 0}}}}, {0}},
        {"disabled layer given a value by another is included", {{true, {{0, 1}, {1, 0}}}, {false, {}}}, {1, 0}},
        {"enabled layer without value comes after valued ones", {{true, {}}, {true, {{1, 7}}}}, {1, 0}},
        {"a layer that writes 0xFFFFFFFF itself is still enabled", {{true, {{0, kuNoOrder}}}, {true, {{1, 0}}}}, {1, 0}},
    };
    for (const oSLayerOrderCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCRenderPipeline oPipeline;
        std::vector<oCPipelineTestLayer*> vpLayers;
        for (const oSLayerSetup& rSetup : rCase.m_vLayers)
        {
            oCPipelineTestLayer* pLayer = new oCPipelineTestLayer;
            pLayer->m_bEnabled = rSetup.m_bEnabled;
            pLayer->m_vWrites = rSetup.m_vWrites;
            oPipeline.AddLayer(pLayer);
            vpLayers.push_back(pLayer);
        }
        oRebuildPipelineLayerOrder(oPipeline);
        EXPECT_EQ(PipelineTestList(oPipeline), rCase.m_vExpectedList);
        for (uint32_t i = 0; i < vpLayers.size(); ++i)
        {
            // Only enabled layers are asked; included means listed.
            EXPECT_EQ(vpLayers[i]->m_iWriteCalls, vpLayers[i]->m_bEnabled ? 1 : 0) << i;
            const bool bListed = vpLayers[i]->m_pListOwner != nullptr;
            EXPECT_EQ(vpLayers[i]->m_bIncluded, bListed) << i;
        }
    }
}

TEST(RenderPipelineTest, ARebuildAfterDisablingUnlinksTheLayer)
{
    oCRenderPipeline oPipeline;
    oCPipelineTestLayer* pFirst = new oCPipelineTestLayer;
    oCPipelineTestLayer* pSecond = new oCPipelineTestLayer;
    pFirst->m_vWrites = {{0, 1}};
    pSecond->m_vWrites = {{1, 2}};
    oPipeline.AddLayer(pFirst);
    oPipeline.AddLayer(pSecond);
    oRebuildPipelineLayerOrder(oPipeline);
    EXPECT_EQ(PipelineTestList(oPipeline), (std::vector<uint32_t>{0, 1}));

    pFirst->m_bEnabled = false;
    oRebuildPipelineLayerOrder(oPipeline);
    EXPECT_EQ(PipelineTestList(oPipeline), (std::vector<uint32_t>{1}));
    EXPECT_FALSE(pFirst->m_bIncluded);
    EXPECT_EQ(pFirst->m_pListOwner, nullptr);
    EXPECT_EQ(pFirst->m_pNext, nullptr);
    EXPECT_EQ(pFirst->m_pPrevious, nullptr);
    EXPECT_EQ(pSecond->m_pPrevious, nullptr);
    EXPECT_EQ(pSecond->m_pNext, nullptr);
}

TEST(RenderPipelineTest, AMadeViewHasTheGamePipelineAndGoesWithItsLastReference)
{
    oCGfxView* pView = nullptr;
    oCreateGfxViewRef(pView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetRefCount(), 1);
    EXPECT_NE(dynamic_cast<oCQ1RenderPipeline*>(pView->GetPipeline()), nullptr);
    EXPECT_EQ(pView->m_pRenderTarget, nullptr);
    pView->AddReference();
    oCGfxView* pSecondHolder = pView;
    oCRefCountObject::ReleaseAndClear(&pView);
    EXPECT_EQ(pSecondHolder->GetRefCount(), 1);
    // The last release deletes the view (the sanitiser sees a leak otherwise).
    oCRefCountObject::ReleaseAndClear(&pSecondHolder);
}

TEST(RenderPipelineTest, TheSceneLayerValueReachesTheLayerNamedScene)
{
    oCRenderPipeline oPipeline;
    oPipeline.SetSceneLayerValue(5); // no scene layer: nothing
    auto* pOther = new oCPipelineTestLayer;
    pOther->m_sName = "scene"; // not a view layer: no value to hold
    auto* pFirst = new oCViewRenderLayer("shadows");
    auto* pScene = new oCViewRenderLayer("scene");
    oPipeline.AddLayer(pFirst);
    oPipeline.AddLayer(pScene);
    EXPECT_EQ(oPipeline.FindLayer("scene"), pScene);
    EXPECT_EQ(oPipeline.FindLayer("none"), nullptr);
    oPipeline.SetSceneLayerValue(7);
    EXPECT_EQ(pScene->m_uSceneValue, 7u);
    EXPECT_EQ(pFirst->m_uSceneValue, 0u);
    oPipeline.AddLayer(pOther);
    oPipeline.SetSceneLayerValue(9);
    EXPECT_EQ(pScene->m_uSceneValue, 9u);
}

TEST(RenderPipelineTest, AViewLayerOwnsItsPassesAndDrawsThemInOrder)
{
    struct oSRecordingPass : oCRenderPass
    {
        oSRecordingPass(oCViewRenderLayer* a_pLayer, std::vector<int>& a_rvLog, int a_iId)
            : oCRenderPass("recording", a_pLayer), m_rvLog(a_rvLog), m_iId(a_iId)
        {
        }
        ~oSRecordingPass() override { m_rvLog.push_back(-m_iId); }
        void Render(oIRenderModule&, oCGfxView&) override { m_rvLog.push_back(m_iId); }
        std::vector<int>& m_rvLog;
        int m_iId;
    };
    std::vector<int> vLog;
    {
        oCViewRenderLayer oLayer("scene");
        oLayer.AddPass(new oSRecordingPass(&oLayer, vLog, 1));
        oLayer.AddPass(nullptr);
        oLayer.AddPass(new oSRecordingPass(&oLayer, vLog, 2));
        oCImRenderPassOpaque oOpaque(&oLayer);
        EXPECT_EQ(oOpaque.GetLayer(), &oLayer);
        EXPECT_STREQ(oOpaque.GetName().GetText(), "DebugDraw opaque");
        ASSERT_EQ(oLayer.GetPassCount(), 2u);
        oCGfxView oView;
        oCLeastRenderModule oModule;
        oLayer.Render(oModule, oView);
        EXPECT_EQ(vLog, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(vLog, (std::vector<int>{1, 2, -1, -2}));
}
