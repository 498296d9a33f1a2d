#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCClearViewRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Scene/oCSceneGraph.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"
#include "oCRecordingPipelineModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A dependant layer that logs its phases into a shared list.
class oCPipelineTestLayer : public oCDependantRenderLayer
{
public:
    oCPipelineTestLayer(const char* a_pName, std::vector<std::string>* a_pvLog = nullptr)
        : oCDependantRenderLayer(a_pName), m_pvLog(a_pvLog)
    {
    }
    ~oCPipelineTestLayer() override { Log("destroy"); }
    void Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override
    {
        Log("prepare");
        oCDependantRenderLayer::Prepare(a_rPipeline, a_rView);
    }
    void Parse() override { Log("parse"); }
    void Render(oCRenderPipeline&, oCGfxView&) override { Log("render"); }
    void Finish(oCRenderPipeline&, oCGfxView&) override { Log("finish"); }
    void OnRemoved() override { Log("removed"); }
    void Log(const char* a_pStep)
    {
        if (m_pvLog != nullptr)
            m_pvLog->push_back(std::string(a_pStep) + " " + GetName().GetText());
    }
    std::vector<std::string>* m_pvLog;
};

std::vector<std::string> PipelineTestListNames(const oCRenderPipeline& a_rPipeline)
{
    std::vector<std::string> vNames;
    for (oIRenderLayer* pLayer : a_rPipeline.GetRenderList())
        vNames.push_back(pLayer->GetName().GetText());
    return vNames;
}

struct oSOrderLayer
{
    const char* m_pName;
    bool m_bInUse;
    std::vector<int> m_viDependencies; // indices; -1 a layer of no pipeline
};

struct oSOrderCase
{
    const char* m_pCase;
    std::vector<oSOrderLayer> m_vLayers;
    bool m_bBuilt;
    std::vector<std::string> m_vsList;
    std::vector<std::string> m_vsDisabled;
};
} // namespace

TEST(RenderPipelineTest, TheRenderOrderPutsDependenciesFirstAndDisablesWhatNoRootReaches)
{
    const std::vector<oSOrderCase> vCases = {
        {"A reads B and C; D unread", {{"A", true, {1, 2}}, {"B", false, {}}, {"C", false, {}}, {"D", false, {}}},
         true, {"B", "C", "A"}, {"D"}},
        {"two roots: the later one first", {{"R1", true, {}}, {"R2", true, {}}}, true, {"R2", "R1"}, {}},
        {"a shared dependency is listed once, before both",
         {{"S", false, {}}, {"R1", true, {0}}, {"R2", true, {0}}}, true, {"S", "R2", "R1"}, {}},
        {"a diamond", {{"A", true, {1, 2}}, {"B", false, {3}}, {"C", false, {3}}, {"D", false, {}}}, true,
         {"D", "B", "C", "A"}, {}},
        {"a root read by another root", {{"Final", true, {1}}, {"Light", true, {}}}, true, {"Light", "Final"}, {}},
        {"no root draws nothing", {{"A", false, {1}}, {"B", false, {}}}, true, {}, {"A", "B"}},
        {"a cycle fails", {{"A", true, {1}}, {"B", false, {2}}, {"C", false, {1}}}, false, {}, {}},
        {"a layer of no pipeline fails", {{"A", true, {1}}, {"B", false, {-1}}}, false, {}, {}},
        {"a layer reading itself fails", {{"A", true, {1}}, {"B", false, {1}}}, false, {}, {}},
        {"two roots reading each other fail", {{"A", true, {1}}, {"B", true, {0}}}, false, {}, {}},
        {"a cycle no root reaches is left alone", {{"A", true, {}}, {"B", false, {2}}, {"C", false, {1}}}, true,
         {"A"}, {"B", "C"}},
    };
    for (const oSOrderCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pCase);
        oCRenderPipeline oPipeline;
        oCPipelineTestLayer oStranger("stranger");
        std::vector<oCPipelineTestLayer*> vpLayers;
        for (const oSOrderLayer& rLayer : rCase.m_vLayers)
        {
            vpLayers.push_back(new oCPipelineTestLayer(rLayer.m_pName));
            vpLayers.back()->m_bInUse = rLayer.m_bInUse;
            oPipeline.AddLayer(vpLayers.back());
        }
        for (size_t i = 0; i < rCase.m_vLayers.size(); ++i)
            for (int iDependency : rCase.m_vLayers[i].m_viDependencies)
                vpLayers[i]->AddDependency(iDependency < 0 ? &oStranger : vpLayers[size_t(iDependency)]);
        EXPECT_EQ(oPipeline.BuildRenderOrder(), rCase.m_bBuilt);
        EXPECT_EQ(PipelineTestListNames(oPipeline), rCase.m_vsList);
        std::vector<std::string> vsDisabled;
        for (oCPipelineTestLayer* pLayer : vpLayers)
            if (!pLayer->m_bEnabled)
                vsDisabled.push_back(pLayer->GetName().GetText());
        EXPECT_EQ(vsDisabled, rCase.m_vsDisabled);
    }
}

TEST(RenderPipelineTest, AReachedLayerIsEnabledAgainAndAnUnlistedOneLeavesTheList)
{
    oCRenderPipeline oPipeline;
    auto* pRoot = new oCPipelineTestLayer("root");
    auto* pInput = new oCPipelineTestLayer("input");
    pRoot->m_bInUse = true;
    oPipeline.AddLayer(pInput);
    oPipeline.AddLayer(pRoot);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    EXPECT_FALSE(pInput->m_bEnabled);
    EXPECT_FALSE(pInput->IsLinked());
    pRoot->AddDependency(pInput);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    EXPECT_TRUE(pInput->m_bEnabled);
    EXPECT_EQ(PipelineTestListNames(oPipeline), (std::vector<std::string>{"input", "root"}));
    pRoot->ClearDependencies();
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    EXPECT_EQ(PipelineTestListNames(oPipeline), (std::vector<std::string>{"root"}));
    EXPECT_FALSE(pInput->IsLinked());
}

TEST(RenderPipelineTest, ADependantLayerLowersItsDependenciesValuesInListOrder)
{
    oCPipelineTestLayer oMe("me"), oA("A"), oB("B");
    oMe.AddDependency(&oA);
    oMe.AddDependency(&oB);
    oIRenderLayer* apLayers[3] = {&oMe, &oA, &oB};
    struct oSCase
    {
        std::uint32_t m_uA, m_uB, m_uExpectedA, m_uExpectedB;
    };
    for (const oSCase& c : {oSCase{0xFFFFFFFFu, 0xFFFFFFFFu, 97, 98}, oSCase{50, 0xFFFFFFFFu, 50, 98},
                            oSCase{97, 98, 97, 98}})
    {
        std::uint32_t auOrders[3] = {100, c.m_uA, c.m_uB};
        oMe.ResolveOrder(apLayers, 3, auOrders);
        EXPECT_EQ(auOrders[0], 100u);
        EXPECT_EQ(auOrders[1], c.m_uExpectedA);
        EXPECT_EQ(auOrders[2], c.m_uExpectedB);
    }
    // ClearDependencies keeps the buffer for the next additions.
    const oIRenderLayer* const* ppBefore = oMe.GetDependencies().Data();
    oMe.ClearDependencies();
    EXPECT_EQ(oMe.GetDependencyCount(), 0u);
    oMe.AddDependency(&oB);
    EXPECT_EQ(oMe.GetDependencies().Data(), ppBefore);
    oMe.SetDependency(0, &oA);
    EXPECT_EQ(oMe.GetDependency(0), &oA);
}

TEST(RenderPipelineTest, ADeepSharedGraphOrdersWithoutRepeatedWalks)
{
    // Forty layers, each reading every earlier one: resolving each path anew
    // would take 2^40 walks.
    oCRenderPipeline oPipeline;
    std::vector<std::string> vsNames;
    std::vector<oCPipelineTestLayer*> vpLayers;
    for (int i = 0; i < 40; ++i)
    {
        vsNames.push_back("L" + std::to_string(i));
        vpLayers.push_back(new oCPipelineTestLayer(vsNames.back().c_str()));
        for (oCPipelineTestLayer* pEarlier : std::vector<oCPipelineTestLayer*>(vpLayers.begin(), vpLayers.end() - 1))
            vpLayers.back()->AddDependency(pEarlier);
        oPipeline.AddLayer(vpLayers.back());
    }
    vpLayers.back()->m_bInUse = true;
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    EXPECT_EQ(PipelineTestListNames(oPipeline), vsNames);
}

TEST(RenderPipelineTest, LayersAreFoundByExactNameAndExactClass)
{
    oCRenderPipeline oPipeline;
    auto* pUpper = new oCViewRenderLayer("Scene");
    auto* pScene = new oCViewRenderLayer("scene");
    auto* pPlain = new oCPipelineTestLayer("plain");
    oPipeline.AddLayer(pUpper);
    oPipeline.AddLayer(pScene);
    oPipeline.AddLayer(pPlain);
    EXPECT_EQ(oPipeline.FindLayer(oSStringRef("scene")), pScene);
    EXPECT_EQ(oPipeline.FindLayer(oSStringRef("scen")), nullptr);
    EXPECT_EQ(oPipeline.FindLayer(oSStringRef("none")), nullptr);
    EXPECT_EQ(oPipeline.FindLayerByClass(oCViewRenderLayer::GetStaticMetaClass()), pUpper);
    // The view layers derive from the dependant layer; only the exact class counts.
    EXPECT_EQ(oPipeline.FindLayerByClass(oCDependantRenderLayer::GetStaticMetaClass()), pPlain);
    EXPECT_EQ(oPipeline.FindLayerByClass(oIRenderLayer::GetStaticMetaClass()), nullptr);
    EXPECT_STREQ(oCPipelineTestLayer("x").GetName().GetText(), "x");
    oCDependantRenderLayer oUnnamed;
    EXPECT_STREQ(oUnnamed.GetName().GetText(), "UNNAMED Render Layer");
}

// A pass that takes nothing: only its name and layer matter here.
struct oSPipelineTestPass : oCRenderPass
{
    explicit oSPipelineTestPass(const char* a_pName) : oCRenderPass(a_pName) {}
    bool Insert(const oSDrawPrimitive&, std::uint32_t, oCMaterial*) override { return false; }
};

TEST(RenderPipelineTest, PassesAreFoundByLayerDotPassByBareNameOrAmongTheNamedPasses)
{
    oCRenderPipeline oPipeline;
    oPipeline.AddLayer(new oCPipelineTestLayer("plain"));
    auto* pShadow = new oCViewRenderLayer("shadow");
    auto* pScene = new oCViewRenderLayer("scene");
    const std::string sLong(300, 'w');
    auto* pLong = new oCViewRenderLayer(sLong.c_str());
    oPipeline.AddLayer(pShadow);
    oPipeline.AddLayer(pScene);
    oPipeline.AddLayer(pLong);
    auto* pShadowOpaque = new oSPipelineTestPass("Opaque");
    auto* pSceneOpaque = new oSPipelineTestPass("Opaque");
    auto* pSceneAdd = new oSPipelineTestPass("Add.It");
    auto* pLongPass = new oSPipelineTestPass("p");
    pShadow->AddPass(pShadowOpaque);
    pScene->AddPass(pSceneOpaque);
    pScene->AddPass(pSceneAdd);
    pLong->AddPass(pLongPass);
    oCViewRenderLayer oLoose("loose");
    oSPipelineTestPass oNamedA("A"), oNamedB("B"), oNamedC("C");
    oPipeline.AddNamedPass("scene.Missing", &oNamedA);
    oPipeline.AddNamedPass("trailing.", &oNamedB);
    oPipeline.AddNamedPass("elsewhere.pass", &oNamedC);
    const std::string sLongName = sLong + ".p";
    struct oSCase
    {
        std::string m_sName;
        oCRenderPass* m_pExpected;
    };
    const oSCase aCases[] = {
        {"scene.Opaque", pSceneOpaque},
        {"shadow.Opaque", pShadowOpaque},
        {"Opaque", pShadowOpaque},             // bare: the first view layer that has it
        {"scene.Add.It", pSceneAdd},           // split at the first dot
        {"scene.Missing", nullptr},            // the layer exists: the named pass is not asked
        {"trailing.", nullptr},                // a name ending in its only dot
        {"elsewhere.pass", &oNamedC},          // no such layer: the whole name among the named passes
        {"plain.Opaque", nullptr},             // not a view layer: no passes
        {"nowhere.Opaque", nullptr},
        {"Missing", nullptr},
        {sLongName, pLongPass},                // layer names of any length
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oPipeline.FindPass(oSStringRef(rCase.m_sName.c_str())), rCase.m_pExpected)
            << rCase.m_sName.substr(0, 40);
}

namespace
{
class oCPipelineTestNoCullerPipeline : public oCRenderPipeline
{
public:
    oIRenderCuller* CreateViewCuller() override { return nullptr; }
};
} // namespace

TEST(RenderPipelineTest, AddingAViewLayerGivesItThePipelinesCullerOrLeavesItsOwn)
{
    oCRenderPipeline oPipeline;
    auto* pView = new oCViewRenderLayer("scene");
    oPipeline.AddLayer(pView);
    EXPECT_EQ(pView->GetPipeline(), &oPipeline);
    EXPECT_FALSE(pView->UsesOwnCuller());
    EXPECT_NE(dynamic_cast<oCFrustumRenderCuller*>(pView->GetCuller()), nullptr);

    oCPipelineTestNoCullerPipeline oBare;
    auto* pOwn = new oCViewRenderLayer("scene");
    oBare.AddLayer(pOwn);
    EXPECT_TRUE(pOwn->UsesOwnCuller());
    EXPECT_NE(pOwn->GetCuller(), nullptr);
}

TEST(RenderPipelineTest, ARemovedLayerLeavesTheRenderListAtOnceAndClearingDestroysLastFirst)
{
    std::vector<std::string> vLog;
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    oView.SetSize(4, 4);
    oCRenderPipeline oPipeline;
    auto* pInput = new oCPipelineTestLayer("input", &vLog);
    auto* pRoot = new oCPipelineTestLayer("root", &vLog);
    auto* pLast = new oCPipelineTestLayer("last", &vLog);
    pRoot->m_bInUse = pLast->m_bInUse = true;
    pRoot->AddDependency(pInput);
    oPipeline.AddLayer(pInput);
    oPipeline.AddLayer(pRoot);
    oPipeline.AddLayer(pLast);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    ASSERT_EQ(oPipeline.GetRenderList().GetCount(), 3u);

    oPipeline.RemoveLayer(pLast);
    EXPECT_EQ(pLast->GetPipeline(), nullptr);
    EXPECT_FALSE(pLast->IsLinked());
    EXPECT_EQ(oPipeline.GetLayerCount(), 2u);
    EXPECT_EQ(PipelineTestListNames(oPipeline), (std::vector<std::string>{"input", "root"}));
    delete pLast;
    vLog.clear();
    // The next frame draws without the destroyed layer (the sanitiser would
    // catch a use of it).
    oPipeline.Render(oView);
    EXPECT_EQ(vLog.size(), 8u);

    vLog.clear();
    oPipeline.ClearLayers();
    EXPECT_EQ(vLog, (std::vector<std::string>{"removed root", "destroy root", "removed input", "destroy input"}));
    EXPECT_TRUE(oPipeline.GetRenderList().IsEmpty());
    EXPECT_EQ(oPipeline.GetLayerCount(), 0u);
}

// A reader still naming a dependency that was removed and destroyed: the
// next order build refuses the order as it does for any layer of no
// pipeline, and reads nothing of the freed layer (the sanitiser watches).
TEST(RenderPipelineTest, ADestroyedDependencyFailsTheNextOrderBuildWithoutBeingRead)
{
    oCRenderPipeline oPipeline;
    auto* pInput = new oCPipelineTestLayer("input");
    auto* pMiddle = new oCPipelineTestLayer("middle");
    auto* pRoot = new oCPipelineTestLayer("root");
    pRoot->m_bInUse = true;
    pMiddle->AddDependency(pInput);
    pRoot->AddDependency(pMiddle);
    pRoot->AddDependency(pInput);
    oPipeline.AddLayer(pInput);
    oPipeline.AddLayer(pMiddle);
    oPipeline.AddLayer(pRoot);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    ASSERT_EQ(PipelineTestListNames(oPipeline), (std::vector<std::string>{"input", "middle", "root"}));

    oPipeline.RemoveLayer(pInput);
    delete pInput;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(oPipeline.BuildRenderOrder());
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_NE(sError.find("layer \"root\" depends on a layer that is not in its pipeline"), std::string::npos)
        << sError;
    // Outside a build the lookup searches the array: still only addresses.
    oIRenderLayer* const apLayers[2] = {pMiddle, pRoot};
    EXPECT_EQ(oFindRenderLayerIndex(apLayers, 2, pRoot), 1u);
    EXPECT_EQ(oFindRenderLayerIndex(apLayers, 2, pMiddle->GetDependency(0)), 2u);

    // Once the readers let go, the order builds again.
    pMiddle->ClearDependencies();
    pRoot->ClearDependencies();
    pRoot->AddDependency(pMiddle);
    EXPECT_TRUE(oPipeline.BuildRenderOrder());
    EXPECT_EQ(PipelineTestListNames(oPipeline), (std::vector<std::string>{"middle", "root"}));
    oPipeline.ClearLayers();
}

namespace
{
class oCPipelineTestPhasePipeline : public oCRenderPipeline
{
public:
    explicit oCPipelineTestPhasePipeline(std::vector<std::string>& a_rvLog) : m_rvLog(a_rvLog) {}
    void OnBeforeDraw() override
    {
        m_rvLog.push_back(oGetPublishedPipelineParams() == &GetParameters() ? "before draw, published"
                                                                            : "before draw");
    }
    std::vector<std::string>& m_rvLog;
};
} // namespace

TEST(RenderPipelineTest, AFramePreparesAndParsesEveryLayerBeforeAnyDrawsAndCountsOnce)
{
    std::vector<std::string> vLog;
    oCRecordingPipelineModule oModule(&vLog);
    oCGfxView oView;
    oView.SetSize(16, 8);
    oCPipelineTestPhasePipeline oPipeline(vLog);
    auto* pInput = new oCPipelineTestLayer("B", &vLog);
    auto* pRoot = new oCPipelineTestLayer("A", &vLog);
    pRoot->m_bInUse = true;
    pRoot->AddDependency(pInput);
    oPipeline.AddLayer(pRoot);
    oPipeline.AddLayer(pInput);
    oPipeline.Render(oView); // not built yet: an empty list
    EXPECT_EQ(vLog, (std::vector<std::string>{"BeginRender", "before draw, published", "EndRender"}));
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    vLog.clear();
    oPipeline.Render(oView);
    EXPECT_EQ(vLog, (std::vector<std::string>{"BeginRender", "prepare B", "prepare A", "parse B", "parse A",
                                              "before draw, published", "render B", "finish B", "render A", "finish A",
                                              "EndRender"}));
    EXPECT_EQ(oPipeline.GetFrameCount(), 2u);

    // A minimised window: nothing at all, and no frame counted.
    vLog.clear();
    oView.SetSize(0, 8);
    oPipeline.Render(oView);
    oView.SetSize(16, 0);
    oPipeline.Render(oView);
    EXPECT_TRUE(vLog.empty());
    EXPECT_EQ(oPipeline.GetFrameCount(), 2u);
}

namespace
{
// A logging layer that runs a handler in one of its phases.
class oCPipelineTestHandlerLayer : public oCPipelineTestLayer
{
public:
    using oCPipelineTestLayer::oCPipelineTestLayer;
    void Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override
    {
        oCPipelineTestLayer::Prepare(a_rPipeline, a_rView);
        Run(m_fnOnPrepare);
    }
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override
    {
        oCPipelineTestLayer::Render(a_rPipeline, a_rView);
        Run(m_fnOnRender);
    }
    void Run(std::function<void()>& a_rfnHandler)
    {
        // Moved out first: the handler may destroy this layer.
        std::function<void()> fnHandler = std::move(a_rfnHandler);
        a_rfnHandler = nullptr;
        if (fnHandler)
            fnHandler();
    }
    std::function<void()> m_fnOnPrepare;
    std::function<void()> m_fnOnRender;
};
} // namespace

// The layers a frame calls can reach their pipeline: a layer removed and
// destroyed by another one is not called again (the sanitiser watches), a
// layer added draws from the next order build on, a layer that removes itself
// during its Render still finishes, and a pipeline destroyed by its layer
// ends the frame there (the module's frame is still closed).
TEST(RenderPipelineTest, LayersThatRemoveAddAndDestroyDuringAFrameAreHonoured)
{
    std::vector<std::string> vLog;
    oCRecordingPipelineModule oModule(&vLog);
    oCGfxView oView;
    oView.SetSize(8, 8);
    auto* pPipeline = new oCRenderPipeline;
    auto* pA = new oCPipelineTestHandlerLayer("A", &vLog);
    auto* pB = new oCPipelineTestHandlerLayer("B", &vLog);
    auto* pC = new oCPipelineTestHandlerLayer("C", &vLog);
    auto* pD = new oCPipelineTestHandlerLayer("D", &vLog);
    pB->AddDependency(pA);
    pC->AddDependency(pB);
    pD->AddDependency(pC);
    pD->m_bInUse = true;
    for (oIRenderLayer* pLayer : {static_cast<oIRenderLayer*>(pA), static_cast<oIRenderLayer*>(pB),
                                  static_cast<oIRenderLayer*>(pC), static_cast<oIRenderLayer*>(pD)})
        pPipeline->AddLayer(pLayer);
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    auto* pE = new oCPipelineTestHandlerLayer("E", &vLog);
    pE->m_bInUse = true;
    pA->m_fnOnPrepare = [&] {
        pPipeline->RemoveLayer(pB);
        delete pB;
        pPipeline->AddLayer(pE);
    };
    pC->m_fnOnRender = [&] { pPipeline->RemoveLayer(pC); };
    vLog.clear();
    pPipeline->Render(oView);
    EXPECT_EQ(vLog, (std::vector<std::string>{"BeginRender", "prepare A", "removed B", "destroy B", "prepare C",
                                              "prepare D", "parse A", "parse C", "parse D", "render A", "finish A",
                                              "render C", "removed C", "finish C", "render D", "finish D",
                                              "EndRender"}));
    EXPECT_EQ(PipelineTestListNames(*pPipeline), (std::vector<std::string>{"A", "D"}));
    delete pC;
    pD->ClearDependencies();
    pD->AddDependency(pA);

    // E joins at the next order build; its Render destroys the pipeline and
    // the frame ends there: E is not finished, D never drawn.
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    ASSERT_EQ(PipelineTestListNames(*pPipeline), (std::vector<std::string>{"A", "E", "D"}));
    pE->m_fnOnRender = [&] { delete pPipeline; };
    vLog.clear();
    pPipeline->Render(oView);
    EXPECT_EQ(vLog, (std::vector<std::string>{"BeginRender", "prepare A", "prepare E", "prepare D", "parse A",
                                              "parse E", "parse D", "render A", "finish A", "render E",
                                              "removed E", "destroy E", "removed D", "destroy D", "removed A",
                                              "destroy A", "EndRender"}));
}

namespace
{
// Draws into a target of its own; the colour the recording module reads back
// tells the face: the axis the pipeline's camera looked along, as 0..2 per
// channel plus one (+X red 2, -X red 0, ...).
class oCPipelineTestCaptureLayer : public oIRenderLayer
{
public:
    explicit oCPipelineTestCaptureLayer(oCRecordingPipelineModule& a_rModule) : m_rModule(a_rModule) { m_bInUse = true; }
    void Render(oCRenderPipeline&, oCGfxView&) override
    {
        const oCVec3 v3Axis = m_pCamera->m_v3Target - m_pCamera->m_v3Position;
        auto fnChannel = [](float a_f) { return std::uint32_t(a_f + 1.5f); };
        m_rModule.m_mColors[GetRenderTarget()->m_rColor[0].Get()] =
            fnChannel(v3Axis.m_fX) | fnChannel(v3Axis.m_fY) << 8 | fnChannel(v3Axis.m_fZ) << 16 | 0xFFu << 24;
        m_vUps.push_back(m_pCamera->m_v3Up);
    }
    oCRecordingPipelineModule& m_rModule;
    const oCCamera* m_pCamera = nullptr;
    std::vector<oCVec3> m_vUps;
};

class oCPipelineTestCapturePipeline : public oCRenderPipeline
{
public:
    void SetCamera(oCCamera* a_pCamera) override
    {
        if (m_pLayer != nullptr)
            m_pLayer->m_pCamera = a_pCamera;
        if (a_pCamera != nullptr)
            m_vfDistances.push_back(a_pCamera->m_fTargetDistance);
    }
    const oCTResourcePtr<oCTexture>& GetOutputTexture() override
    {
        return m_pLayer->GetRenderTarget()->m_rColor[0];
    }
    oCPipelineTestCaptureLayer* m_pLayer = nullptr;
    std::vector<float> m_vfDistances;
};
} // namespace

TEST(RenderPipelineTest, ACubeCaptureRendersSixFacesAroundThePointAndReadsEachBack)
{
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    oView.SetSize(4, 2);
    oCPipelineTestCapturePipeline oPipeline;
    oPipeline.m_pLayer = new oCPipelineTestCaptureLayer(oModule);
    oPipeline.AddLayer(oPipeline.m_pLayer);
    oPipeline.m_pLayer->CreateColorRenderTarget(oView, oETextureFormat::RGBA8, 1);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    oSCubeCaptureCamera oCamera;
    oCamera.m_v3Position = oCVec3(3.0f, -2.0f, 5.0f);
    oSCubeCaptureFaces oFaces;
    oPipeline.CaptureCubeMap(oView, oCamera, "Probes", "Probe0", &oFaces);
    EXPECT_EQ(oPipeline.GetFrameCount(), 6u);
    EXPECT_EQ(oModule.m_uReads, 6u);
    const std::uint32_t auFaceColors[6] = {0xFF010102u, 0xFF010100u, 0xFF010201u,
                                           0xFF010001u, 0xFF020101u, 0xFF000101u};
    for (std::uint32_t uFace = 0; uFace < 6; ++uFace)
    {
        ASSERT_EQ(oFaces.m_avFaces[uFace].Count(), 4u * 2u * 4u) << uFace;
        const std::uint8_t* p = oFaces.m_avFaces[uFace].Data();
        EXPECT_EQ(std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24), auFaceColors[uFace])
            << uFace;
    }
    const std::vector<oCVec3> vExpectedUps = {{0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(oPipeline.m_pLayer->m_vUps.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(oPipeline.m_pLayer->m_vUps[i] == vExpectedUps[i]) << i;
    EXPECT_EQ(oPipeline.m_vfDistances, std::vector<float>(6, 1.0f));
    EXPECT_EQ(oPipeline.m_pLayer->m_pCamera, nullptr) << "the camera is gone after the capture";

    // A view of size 0 captures nothing.
    oView.SetSize(0, 0);
    oSCubeCaptureFaces oNone;
    oPipeline.CaptureCubeMap(oView, oCamera, "Probes", "Probe0", &oNone);
    EXPECT_EQ(oPipeline.GetFrameCount(), 6u);
    EXPECT_EQ(oNone.m_avFaces[0].Count(), 0u);
}

TEST(RenderPipelineTest, TheSceneLayerValueReachesTheViewLayerNamedScene)
{
    oCRenderPipeline oPipeline;
    oPipeline.SetSceneLayerValue(5); // no scene layer: nothing
    oPipeline.AddLayer(new oCPipelineTestLayer("scene")); // not a view layer: no value to hold
    auto* pShadows = new oCViewRenderLayer("shadows");
    oPipeline.AddLayer(pShadows);
    oPipeline.SetSceneLayerValue(7);
    EXPECT_EQ(pShadows->m_uSceneValue, 0u);
    oCRenderPipeline oOther;
    auto* pScene = new oCViewRenderLayer("scene");
    oOther.AddLayer(pScene);
    oOther.SetSceneLayerValue(9);
    EXPECT_EQ(pScene->m_uSceneValue, 9u);
}

TEST(RenderPipelineTest, AViewLayerOwnsItsPassesAndDrawsThemInOrder)
{
    struct oSRecordingPass : oCRenderPass
    {
        oSRecordingPass(std::vector<int>& a_rvLog, int a_iId) : oCRenderPass("recording"), m_rvLog(a_rvLog), m_iId(a_iId)
        {
        }
        ~oSRecordingPass() override { m_rvLog.push_back(-m_iId); }
        bool Insert(const oSDrawPrimitive&, std::uint32_t, oCMaterial*) override { return false; }
        void RenderPass() override { m_rvLog.push_back(m_iId); }
        std::vector<int>& m_rvLog;
        int m_iId;
    };
    std::vector<int> vLog;
    {
        oCRecordingPipelineModule oModule;
        oCRenderPipeline oPipeline;
        oCViewRenderLayer oLayer("scene");
        oCCamera oCamera;
        oLayer.SetCamera(&oCamera);
        oLayer.AddPass(new oSRecordingPass(vLog, 1));
        oLayer.AddPass(nullptr);
        oLayer.AddPass(new oSRecordingPass(vLog, 2));
        EXPECT_EQ(oLayer.GetPass(1)->GetLayer(), &oLayer);
        ASSERT_EQ(oLayer.GetPassCount(), 2u);
        oCGfxView oView;
        oLayer.Render(oPipeline, oView);
        EXPECT_EQ(vLog, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(vLog, (std::vector<int>{1, 2, -1, -2}));
}

TEST(RenderPipelineTest, TheGamesLeastPipelineClearsBeforeItsLayersDraw)
{
    std::vector<std::string> vLog;
    oCRecordingPipelineModule oModule(&vLog);
    oCGfxView* pView = nullptr;
    oCreateGfxViewRef(pView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetRefCount(), 1);
    auto* pPipeline = dynamic_cast<oCClearViewRenderPipeline*>(pView->GetPipeline());
    ASSERT_NE(pPipeline, nullptr);
    EXPECT_EQ(pView->GetRenderTarget(), nullptr);
    auto* pLayer = new oCPipelineTestLayer("scene", &vLog);
    pLayer->m_bInUse = true;
    pPipeline->AddLayer(pLayer);
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    pView->SetSize(8, 8);
    pPipeline->Render(*pView);
    EXPECT_EQ(vLog, (std::vector<std::string>{"BeginRender", "prepare scene", "parse scene", "render scene",
                                              "finish scene", "EndRender"}));
    // The last reference queues the view for release; the release pass
    // destroys its pipeline and layers.
    oCRefCountObject::ReleaseAndClear(&pView);
    vLog.clear();
    oCGfxView::GetLibrary().FreeReleaseQueue();
    EXPECT_EQ(vLog, (std::vector<std::string>{"removed scene", "destroy scene"}));
}

// What a reflection probe does with the pipeline: an off-screen view of its
// size with its own target, a cube-capture pipeline from the game's factory
// (kind 2), the order built, the capture at its position, then Release.
TEST(RenderPipelineTest, AReflectionProbesCallsCaptureItsSixFacesThroughTheGamesPipeline)
{
    std::vector<std::string> vLog;
    oCRecordingPipelineModule oModule(&vLog);
    oCGfxView* pView = nullptr;
    oCreateGfxViewRef(pView);
    ASSERT_NE(pView, nullptr);
    pView->SetSize(16, 16);
    pView->CreateViewRenderTarget();
    ASSERT_NE(pView->GetRenderTarget(), nullptr);
    oIGame oGame;
    oGame.CreateSceneLayer(pView, 2);
    oCRenderPipeline* pPipeline = pView->GetPipeline();
    ASSERT_EQ(pPipeline->GetLayerCount(), 1u);
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    const std::uint32_t uRendersBefore = oModule.GetRenderCounter();
    oSCubeCaptureCamera oCamera;
    oCamera.m_qRotation = oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    oCamera.m_v3Position = oCVec3(0.0f, 1.5f, -4.0f);
    oCamera.m_fNear = 0.05f;
    oCamera.m_fFar = 200.0f;
    oCamera.m_fFieldOfView = 90.0f;
    pPipeline->CaptureCubeMap(*pView, oCamera, "Probes", "Probe", nullptr);
    pPipeline->Release();
    EXPECT_EQ(pPipeline->GetFrameCount(), 6u);
    EXPECT_EQ(oModule.GetRenderCounter(), uRendersBefore + 6u);
    EXPECT_EQ(std::count(vLog.begin(), vLog.end(), "BeginRender"), 6);
    oCRefCountObject::ReleaseAndClear(&pView);
    oCGfxView::GetLibrary().FreeReleaseQueue();
}

TEST(RenderPipelineTest, TheSceneGraphGoesToTheSceneLayerAndTheGamePipelineHandsItsCamera)
{
    oCClearViewRenderPipeline oPipeline;
    auto* pScene = new oCViewRenderLayer("scene");
    auto* pOverlay = new oCViewRenderLayer("overlay");
    oPipeline.AddLayer(pScene);
    oPipeline.AddLayer(pOverlay);
    oCSceneGraph oGraph;
    oPipeline.SetSceneGraph(&oGraph);
    EXPECT_EQ(pScene->GetSceneGraph(), &oGraph);
    EXPECT_EQ(pOverlay->GetSceneGraph(), nullptr) << "only the layer named scene";
    oCCamera oCamera;
    oPipeline.SetCamera(&oCamera);
    EXPECT_EQ(pScene->GetCamera(), &oCamera);
    EXPECT_EQ(pOverlay->GetCamera(), &oCamera);
    EXPECT_EQ(pScene->GetParser().GetCamera(), &oCamera);
    oPipeline.SetSceneGraph(nullptr);
    oPipeline.SetCamera(nullptr);
    EXPECT_EQ(pScene->GetSceneGraph(), nullptr);
    EXPECT_EQ(pScene->GetCamera(), nullptr);
    oPipeline.ClearLayers();
}
