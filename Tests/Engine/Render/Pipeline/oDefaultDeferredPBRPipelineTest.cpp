// The stock deferred PBR pipeline on the recording module: its layers, their
// order and inputs, its parameters, records and camera values.
#include "oBlocTestSupport.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <algorithm>
#include <string>
#include <vector>

namespace oDdprpTest
{
// Holds a pipeline, the recording module and a 1280 x 720 view, with helpers to find layers and
// parameters by name. Building is a separate step so that a test can change the view's size first,
// as the one with height zero does.
class oCFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_oView.SetSize(1280, 720);
    }
    void TearDown() override
    {
        // Release takes the pipeline's parameters out of the layers' sets, so it runs while the
        // layers still exist. The materials go before the shaders they refer to. A test may have
        // released the pipeline already or never built it, so Release has to bear both.
        m_oPipeline.Release();
        m_oPipeline.ClearLayers();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    void Build()
    {
        m_oPipeline.BuildLayers(m_oView);
        // A failed ASSERT returns from Build alone: Init is skipped and the test is marked as
        // failed, but the calling test body carries on. The macro also requires this function to
        // return void.
        ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
        // Init comes last because it binds parameters into the pixel sets of layers that
        // BuildLayers creates.
        m_oPipeline.Init();
    }
    oIRenderLayer* Layer(const char* a_pName) const { return m_oPipeline.FindLayer(oSStringRef(a_pName)); }
    // The cast gives null for a layer of another type as well as for a null layer, so a caller
    // that dereferences the result relies on the name being right.
    oCPostFxRenderLayer* PostFx(const char* a_pName) const { return dynamic_cast<oCPostFxRenderLayer*>(Layer(a_pName)); }
    // The layer's place in the render list (the list's length when it is not listed).
    std::size_t Drawn(const oIRenderLayer* a_pLayer) const
    {
        std::size_t uIndex = 0;
        for (const oIRenderLayer* pLayer : m_oPipeline.GetRenderList())
        {
            if (pLayer == a_pLayer)
                return uIndex;
            ++uIndex;
        }
        // An unlisted dependency therefore ranks behind every drawn layer and fails the comparison
        // with the layer that reads it.
        return uIndex;
    }
    std::size_t Added(const char* a_pName) const
    {
        for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
            if (m_oPipeline.GetLayer(i)->GetName().Equals(oSStringRef(a_pName)))
                return i;
        // An absent name gets the layer count, which no index reaches, so it fails when it is the
        // earlier one of a compared pair.
        return m_oPipeline.GetLayerCount();
    }
    static std::string ShaderOf(const oCPostFxRenderLayer* a_pLayer)
    {
        // Null is handled for the layer and for its material, so either one missing shows as a
        // path mismatch instead of a crash.
        const oCMaterial* pMaterial = a_pLayer != nullptr ? a_pLayer->GetMaterial() : nullptr;
        return pMaterial != nullptr ? pMaterial->m_rShader.GetPath().GetText() : "";
    }
    template<class T> T* Param(oCShaderParamSet& a_rSet, const char* a_pName)
    {
        return oBlocTest::Param<T>(a_rSet, a_pName);
    }
    // Ten above the origin on z looking at it; 90 degrees vertically, near 1,
    // far 100.
    static void SetWorkedCamera(oCCamera& a_rCamera)
    {
        a_rCamera.SetPositionTarget(oCVec3(0, 0, 10), oCVec3(0, 0, 0));
        // Half of 90 degrees has the tangent 1, so at distance 10 the view reaches 10 up and 10
        // down. The expected values in the camera tests follow from that by simple division.
        a_rCamera.SetFieldOfView(90.0f);
        a_rCamera.SetNear(1.0f);
        a_rCamera.SetFar(100.0f);
    }

    // Members are destroyed in reverse order, so the module outlives the pipeline that was built
    // on it.
    oBlocTest::oCModule m_oModule;
    oCDefaultDeferredPBRRenderPipeline m_oPipeline;
    oCGfxView m_oView;
};

// A bloc that only notes, when a record reaches it, the ambient-occlusion
// mix the compositing holds at that moment.
class oCMixWatcher : public oIRenderPipelineBloc
{
public:
    // Keeps a plain pointer to the parameter, so the watcher must not receive records after the
    // pipeline has released its parameters.
    explicit oCMixWatcher(oCFloatShaderParam* a_pMix) : m_pMix(a_pMix) {}
    oCPostFxRenderLayer* GetOutputLayer() const override { return nullptr; }
    // The record itself is ignored. What counts is the moment of the call, since the noted value
    // shows whether the pipeline had written the mix yet.
    void ApplySettings(oIRenderPipelineSettings&) override { m_vfSeen.push_back(m_pMix->m_tValue); }
    void Enable() override {}
    void Disable() override {}
    oCFloatShaderParam* m_pMix;
    std::vector<float> m_vfSeen;
};
} // namespace oDdprpTest

using oCDefaultDeferredPBRPipelineTest = oDdprpTest::oCFixture;

TEST_F(oCDefaultDeferredPBRPipelineTest, LayersFollowTheirDependenciesAndReadTheirInputs)
{
    Build();
    // The pipeline's own layers, in the order they were added.
    const char* const apOrder[] = {"Geometry Layer",   "Deferred Light Layer", "Ssao PostFx",         "Ssgi PostFx",
                                   "Deferred Compositing", "Forward",           "Ib/NormalizeSize_0", "Dof-InfoPass",
                                   "Final Compositing",    "Copy PostFx"};
    // Neighbours are compared, which orders the whole list of ten names through nine pairs. Other
    // layers, such as the blur passes, may stand between two of them.
    for (std::size_t i = 0; i + 1 < std::size(apOrder); ++i)
        EXPECT_LT(Added(apOrder[i]), Added(apOrder[i + 1])) << apOrder[i] << " before " << apOrder[i + 1];
    // Every layer is drawn, each after all it reads, the copy last.
    const std::size_t uCount = m_oPipeline.GetLayerCount();
    // Equal counts, together with the dependency check below, show that no layer was dropped from
    // the sorted list.
    EXPECT_EQ(m_oPipeline.GetRenderList().GetCount(), uCount);
    // A layer may have no dependency list at all, so null is skipped rather than treated as an
    // error.
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (const auto* pDependencies = m_oPipeline.GetLayer(i)->GetDependencyList())
            for (const oIRenderLayer* pDependency : *pDependencies)
                EXPECT_LT(Drawn(pDependency), Drawn(m_oPipeline.GetLayer(i))) << m_oPipeline.GetLayer(i)->GetName().GetText();
    oCPostFxRenderLayer* pCopy = m_oPipeline.GetCopyLayer();
    EXPECT_TRUE(pCopy->m_bInUse);
    EXPECT_EQ(Drawn(pCopy), uCount - 1);

    // The geometry buffer: three RGBA8 colours and depth, the depth bound.
    oCViewRenderLayer* pGeometry = m_oPipeline.GetGeometryLayer();
    oCRenderTarget* pGBuffer = pGeometry->GetRenderTarget();
    // An ASSERT is used where the following lines dereference the pointer; an EXPECT would go on
    // and crash.
    ASSERT_NE(pGBuffer, nullptr);
    EXPECT_EQ(pGBuffer->m_uWidth, 1280u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(pGBuffer->m_rColor[i].Get(), nullptr) << i;
        EXPECT_EQ(pGBuffer->m_rColor[i]->m_eFormat, oETextureFormat::RGBA8) << i;
    }
    oCTexture* pDepth = pGBuffer->GetDepthTexture();
    ASSERT_NE(pDepth, nullptr);
    auto* pDepthParam = Param<oCTextureShaderParam>(m_oPipeline.GetParameters(), "g_GeometryDepth");
    ASSERT_NE(pDepthParam, nullptr);
    // The depth is published in the pipeline's own parameter set, and it has to be the very
    // texture the geometry layer draws into, not a copy.
    EXPECT_EQ(pDepthParam->m_tValue.Get(), pDepth);

    // The lights: the stock materials with the geometry buffer bound.
    oCDeferredPbrLightsRenderLayer* pLights = m_oPipeline.GetLightsLayer();
    EXPECT_EQ(pLights->GetDependency(0), pGeometry);
    // The lights layer shares the geometry depth instead of having its own, so both targets must
    // agree in size.
    EXPECT_EQ(pLights->GetRenderTarget()->GetDepthTexture(), pDepth);
    // The index given to GetMaterials is the kind of light: 0 ambient, 1 directional, 2 spot and 3
    // omni. The casts check the concrete class, so a swapped registration fails here.
    EXPECT_NE(dynamic_cast<oCDefaultDeferredPBRAmbLightTypeMaterial*>(pLights->GetMaterials(0)[0]), nullptr);
    EXPECT_NE(dynamic_cast<oCDefaultDeferredPBRDirLightTypeMaterial*>(pLights->GetMaterials(1)[0]), nullptr);
    EXPECT_NE(dynamic_cast<oCDefaultDeferredPBRSpotLightTypeMaterial*>(pLights->GetMaterials(2)[0]), nullptr);
    EXPECT_NE(dynamic_cast<oCDefaultDeferredPBROmniLightTypeMaterial*>(pLights->GetMaterials(3)[0]), nullptr);
    for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
    {
        auto* pMaterial = dynamic_cast<oIDefaultDeferredPBRLightTypeMaterial*>(pLights->GetMaterials(uKind)[0]);
        ASSERT_NE(pMaterial, nullptr);
        // The colour slots have fixed roles: 0 feeds the albedo, 1 the specular and 2 the normals
        // parameter, for each of the four kinds of light. Reordering the geometry targets means
        // changing these bindings too.
        EXPECT_EQ(pMaterial->m_pAlbedo->m_tValue.Get(), pGBuffer->m_rColor[0].Get()) << uKind;
        EXPECT_EQ(pMaterial->m_pSpec->m_tValue.Get(), pGBuffer->m_rColor[1].Get()) << uKind;
        EXPECT_EQ(pMaterial->m_pNormals->m_tValue.Get(), pGBuffer->m_rColor[2].Get()) << uKind;
        EXPECT_EQ(pMaterial->m_pRawDepth->m_tValue.Get(), pDepth) << uKind;
    }

    // The compositing: lights, then the occlusion's and the indirect light's
    // outputs; inputs 0, 1, 2, 4, 5, input 3 unset.
    oCPostFxRenderLayer* pCompositing = m_oPipeline.GetCompositingLayer();
    EXPECT_EQ(ShaderOf(pCompositing), "DDPRP\\PostProcess\\DDPRP_DeferredCompositing.px.ot");
    EXPECT_EQ(pCompositing->m_eOutputFormat, oETextureFormat::RGBA16F);
    EXPECT_EQ(oGetLayerTargetSize(pCompositing), oCUInt2(1280, 720));
    ASSERT_EQ(pCompositing->GetDependencyCount(), 3u);
    EXPECT_EQ(pCompositing->GetDependency(0), pLights);
    // The dependency is on the last blur of the occlusion and of the indirect light, not on their
    // first pass, so the compositing reads the filtered result.
    EXPECT_EQ(pCompositing->GetDependency(1), Layer("Ssao Blur PostFx"));
    EXPECT_EQ(pCompositing->GetDependency(2), Layer("Ssgi Vertical Blur"));
    EXPECT_EQ(pCompositing->GetColorInput(0), oGetLayerColorTexture(pLights, 0));
    EXPECT_EQ(pCompositing->GetColorInput(1), oGetLayerColorTexture(pLights, 1));
    // This input comes from the geometry layer, which is not a direct dependency. The order still
    // holds because the lights depend on the geometry and the compositing on the lights.
    EXPECT_EQ(pCompositing->GetColorInput(2), pGBuffer->m_rColor[0].Get());
    EXPECT_EQ(pCompositing->GetColorInput(3), nullptr);
    EXPECT_EQ(pCompositing->GetColorInput(4), oGetLayerColorTexture(Layer("Ssao Blur PostFx")));
    EXPECT_EQ(pCompositing->GetColorInput(5), oGetLayerColorTexture(Layer("Ssgi Vertical Blur")));
    // Both effects start at half the view's size: 1280 / 2 by 720 / 2.
    EXPECT_EQ(oGetLayerTargetSize(Layer("Ssao PostFx")), oCUInt2(640, 360));
    EXPECT_EQ(oGetLayerTargetSize(Layer("Ssgi PostFx")), oCUInt2(640, 360));
    EXPECT_EQ(ShaderOf(PostFx("Ssao PostFx")), "DDPRP\\PostProcess\\DDPRP_SsaoFx_RawN.px.ot");

    // The forward layer draws over the compositing's colour with the
    // geometry depth, clearing neither.
    oCViewRenderLayer* pForward = m_oPipeline.GetForwardLayer();
    // The forward layer writes into the compositing's own output texture. The dependencies checked
    // below keep it after the compositing and before the bloom, which reads the combined picture.
    EXPECT_EQ(pForward->GetRenderTarget()->m_rColor[0].Get(), pCompositing->GetOutputTexture());
    EXPECT_EQ(pForward->GetRenderTarget()->GetDepthTexture(), pDepth);
    EXPECT_TRUE(pForward->m_bNoColorClear && pForward->m_bNoDepthClear);
    EXPECT_EQ(pForward->GetDependency(0), pCompositing);
    EXPECT_EQ(PostFx("Ib/NormalizeSize_0")->GetDependency(0), pForward);
    EXPECT_EQ(ShaderOf(PostFx("Ib/NormalizeSize_0")),
              "DDPRP\\PostProcess\\DDPRP_16bBloomBrightPass.px.ot");

    // The final compositing reads the depth of field, then the glow.
    oCPostFxRenderLayer* pFinal = m_oPipeline.GetFinalLayer();
    EXPECT_EQ(ShaderOf(pFinal), "DDPRP\\PostProcess\\DDPRP_FinalCompositing.px.ot");
    EXPECT_EQ(pFinal->m_eOutputFormat, oETextureFormat::RGBA8);
    // The count is asserted first so that the indexed reads below stay in range.
    ASSERT_EQ(pFinal->GetDependencyCount(), 2u);
    EXPECT_EQ(pFinal->GetDependency(0), m_oPipeline.m_oDofBloc.GetOutputLayer());
    EXPECT_EQ(pFinal->GetDependency(1), m_oPipeline.m_oBloomBloc.GetOutputLayer());
    // The pipeline's output is the final compositing's texture; the copy layer merely carries it
    // to the view.
    EXPECT_EQ(m_oPipeline.GetOutputTexture().Get(), pFinal->GetOutputTexture());
    EXPECT_EQ(ShaderOf(pCopy), "DirectCopy.px.ot");
    EXPECT_EQ(pCopy->GetDependency(0), pFinal);
    EXPECT_EQ(pCopy->GetRenderTarget(), nullptr) << "a view without a target: the window";
}

TEST_F(oCDefaultDeferredPBRPipelineTest, BloomWorksAtHeight1080WithTheViewsAspect)
{
    struct oSCase
    {
        oCUInt2 m_oGeometry;
        oCUInt2 m_oWorking;
    };
    // The width is 1080 times width over height, rounded down: 1 x 3 gives 1080 / 3 = 360, and
    // 1281 x 720 gives 1921.5, so 1921. If either side is zero the result is 0 x 0, which also
    // avoids the division by a zero height.
    const oSCase aCases[] = {{{1280, 720}, {1920, 1080}}, {{1000, 1000}, {1080, 1080}}, {{1, 3}, {360, 1080}},
                             {{1281, 720}, {1921, 1080}}, {{1280, 0}, {0, 0}},          {{0, 720}, {0, 0}}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCDefaultDeferredPBRRenderPipeline::ComputeBloomWorkingSize(rCase.m_oGeometry), rCase.m_oWorking)
            << rCase.m_oGeometry.m_uX << " x " << rCase.m_oGeometry.m_uY;
    Build();
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.m_uReferenceWidth, 1920u);
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.m_uReferenceHeight, 1080u);
    // The first bloom layer already works at half the working size, 1920 x 1080 halved.
    EXPECT_EQ(oGetLayerTargetSize(Layer("Ib/NormalizeSize_0")), oCUInt2(960, 540));
}

TEST_F(oCDefaultDeferredPBRPipelineTest, AViewOfHeightZeroGivesBloomNoLevelAndDrawsNothing)
{
    // A minimised window: the bloom's width would divide by the height.
    m_oView.SetSize(1280, 0);
    Build();
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.m_uReferenceHeight, 0u);
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.m_uLevelCount, 0u);
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.GetOutputLayer(), nullptr);
    // Without a bloom output the depth of field is the one input left to the final compositing.
    EXPECT_EQ(m_oPipeline.GetFinalLayer()->GetDependencyCount(), 1u);
    // Steps recorded while building are discarded, so the count below covers this one frame.
    m_oModule.m_vSteps.clear();
    m_oPipeline.Render(m_oView);
    EXPECT_EQ(std::count(m_oModule.m_vSteps.begin(), m_oModule.m_vSteps.end(), "Draw"), 0);
}

TEST_F(oCDefaultDeferredPBRPipelineTest, InitBindsEveryParameterAndReleaseRemovesThem)
{
    Build();
    // These references stay usable after Release below, because the parameter sets belong to the
    // pipeline and its layers, which still exist; only entries inside them are removed.
    oCShaderParamSet& rPipeline = m_oPipeline.GetParameters();
    oCShaderParamSet& rCompositing = m_oPipeline.GetCompositingLayer()->GetPixelParams();
    oCShaderParamSet& rFinal = m_oPipeline.GetFinalLayer()->GetPixelParams();
    ASSERT_NE(Param<oCVec2ShaderParam>(rPipeline, "g_cameraNearFar"), nullptr);
    // No camera is set yet, so these are starting values. The pipeline's pair and the
    // compositing's pair below differ here, and SetCamera later writes the same distances into
    // both.
    EXPECT_EQ(Param<oCVec2ShaderParam>(rPipeline, "g_cameraNearFar")->m_tValue, oCVec2(0.1f, 500.0f));
    EXPECT_NE(Param<oCMatrix4ShaderParam>(rPipeline, "g_ViewMat"), nullptr);
    EXPECT_NE(Param<oCMatrix4ShaderParam>(rPipeline, "g_ViewProjMat"), nullptr);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "l_CameraNearFar")->m_tValue, oCVec2(1.0f, 1000.0f));
    EXPECT_EQ(Param<oCFloatShaderParam>(rCompositing, "l_SsaoMix")->m_tValue, 0.0f);
    EXPECT_EQ(Param<oCFloatShaderParam>(rCompositing, "l_SsgiMix")->m_tValue, 0.0f);
    EXPECT_NE(Param<oCMatrix4ShaderParam>(rCompositing, "l_InvViewProj"), nullptr);
    EXPECT_NE(Param<oCVec4ShaderParam>(rCompositing, "s_FogColor"), nullptr);
    EXPECT_NE(Param<oCVec4ShaderParam>(rCompositing, "s_FogHeightColor"), nullptr);
    EXPECT_NEAR(Param<oCFloatShaderParam>(rFinal, "s_GammaFactor")->m_tValue, 0.4545f, 1e-6f);
    EXPECT_EQ(Param<oCFloatShaderParam>(rFinal, "s_GlowMix")->m_tValue, 0.0f);
    EXPECT_NE(Param<oCTextureShaderParam>(rFinal, "s_ColorGrading"), nullptr);
    // The blocs in the order records reach them, their parameters made.
    const std::vector<oIRenderPipelineBloc*> vpExpected = {&m_oPipeline.m_oSsaoBloc, &m_oPipeline.m_oSsgiBloc,
                                                           &m_oPipeline.m_oBloomBloc, &m_oPipeline.m_oDofBloc};
    const oCTVector<oIRenderPipelineBloc*>& rvpBlocs = m_oPipeline.GetBlocs();
    EXPECT_EQ(std::vector<oIRenderPipelineBloc*>(rvpBlocs.begin(), rvpBlocs.end()), vpExpected);
    EXPECT_NE(m_oPipeline.m_oSsaoBloc.m_oNearFar.m_pParam, nullptr);
    // Init is called again without a Release in between; a repeated binding would double the list
    // of four blocs.
    m_oPipeline.Init();
    EXPECT_EQ(m_oPipeline.GetBlocs().Count(), 4u) << "a second Init binds nothing twice";

    m_oPipeline.Release();
    for (const char* pName : {"g_cameraNearFar", "g_ViewMat", "g_ViewProjMat"})
        EXPECT_EQ(rPipeline.FindParamLinear(oCHashId(pName)), nullptr) << pName;
    for (const char* pName : {"l_CameraNearFar", "l_SsaoMix", "l_SsgiMix", "l_InvViewProj", "s_FogColor", "s_FogRange",
                              "s_FogHeightColor"})
        EXPECT_EQ(rCompositing.FindParamLinear(oCHashId(pName)), nullptr) << pName;
    for (const char* pName : {"s_GammaFactor", "s_GlowMix", "s_ColorGrading"})
        EXPECT_EQ(rFinal.FindParamLinear(oCHashId(pName)), nullptr) << pName;
    EXPECT_EQ(m_oPipeline.GetBlocs().Count(), 0u);
    // The holders' pointers have to be cleared as well, as they would otherwise refer to
    // parameters that no longer exist.
    EXPECT_EQ(m_oPipeline.m_oSsaoBloc.m_oNearFar.m_pParam, nullptr);
    EXPECT_EQ(m_oPipeline.m_oGlowMix.m_pParam, nullptr);
    // The geometry depth stays with the layers.
    EXPECT_NE(rPipeline.FindParamLinear(oCHashId("g_GeometryDepth")), nullptr);
}

TEST_F(oCDefaultDeferredPBRPipelineTest, RecordsReachTheBlocsFirstThenThePipelinesParameters)
{
    Build();
    oCShaderParamSet& rCompositing = m_oPipeline.GetCompositingLayer()->GetPixelParams();
    auto* pSsaoMix = Param<oCFloatShaderParam>(rCompositing, "l_SsaoMix");
    ASSERT_NE(pSsaoMix, nullptr);
    // The mix still has its starting value 0 here. Seeing 0 in the watcher and 0.75 afterwards
    // therefore proves that the blocs were called before the parameter was written.
    oDdprpTest::oCMixWatcher oWatcher(pSsaoMix);
    m_oPipeline.AddBloc(&oWatcher);

    oCSsaoRenderBlocSettings oSsao;
    oSsao.m_fMix = 0.75f;
    oSsao.m_fPower = 3.0f;
    m_oPipeline.ApplySettings(oSsao);
    EXPECT_EQ(pSsaoMix->m_tValue, 0.75f);
    ASSERT_EQ(oWatcher.m_vfSeen.size(), 1u);
    EXPECT_EQ(oWatcher.m_vfSeen[0], 0.0f) << "the blocs see the record before the mix is written";
    EXPECT_EQ(m_oPipeline.m_oSsaoBloc.m_oPower.m_pParam->m_tValue, 3.0f) << "the bloc took it";
    // The watcher is a local of this test, so it leaves the pipeline's list before it goes out of
    // scope; it also takes no part in the records that follow.
    m_oPipeline.RemoveBloc(&oWatcher);

    oCSsgiRenderBlocSettings oSsgi;
    oSsgi.m_fMix = 0.5f;
    m_oPipeline.ApplySettings(oSsgi);
    EXPECT_EQ(Param<oCFloatShaderParam>(rCompositing, "l_SsgiMix")->m_tValue, 0.5f);
    oCBloomRenderBlocSettings oBloom;
    oBloom.m_fGlowMix = 0.6f;
    m_oPipeline.ApplySettings(oBloom);
    EXPECT_EQ(m_oPipeline.m_oGlowMix.m_pParam->m_tValue, 0.6f);

    // Depth fog: the compositing's holder and the forward layer's own fog.
    oCDepthFogSettings oFog;
    oFog.m_oValues.m_cColor = oCColor(0.5f, 0.6f, 0.7f, 1.0f);
    oFog.m_oValues.m_fFirst = 10.0f;
    oFog.m_oValues.m_fSecond = 30.0f;
    oCViewRenderLayer* pForward = m_oPipeline.GetForwardLayer();
    EXPECT_FALSE(pForward->m_bFogEnabled);
    m_oPipeline.ApplySettings(oFog);
    EXPECT_TRUE(pForward->m_bFogEnabled);
    // The forward layer keeps the plain distances 10 and 30, whereas the compositing below gets
    // them in a prepared form.
    EXPECT_EQ(pForward->m_fFogStart, 10.0f);
    EXPECT_EQ(pForward->m_fFogEnd, 30.0f);
    EXPECT_EQ(pForward->m_v4FogColor, oCVec4(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(Param<oCVec4ShaderParam>(rCompositing, "s_FogColor")->m_tValue, oCVec4(0.5f, 0.6f, 0.7f, 1.0f));
    // The compositing works with squared distances: x is 10 * 10 = 100 and y is 1 / (30 * 30 - 10
    // * 10) = 1 / 800. Subtracting x from a squared distance and multiplying by y gives 0 at
    // distance 10 and 1 at 30.
    const oCVec2 v2Range = Param<oCVec2ShaderParam>(rCompositing, "s_FogRange")->m_tValue;
    EXPECT_FLOAT_EQ(v2Range.m_fX, 100.0f);
    EXPECT_FLOAT_EQ(v2Range.m_fY, 1.0f / 800.0f);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogFalloffPower")->m_tValue, oCVec2(1.0f, 1.0f));
    // Inactive: both fogs off (the compositing's by a falloff scale of 0),
    // and on again with the flag.
    oFog.SetActive(false);
    m_oPipeline.ApplySettings(oFog);
    // Deactivating a record has to be applied like any other change; setting the flag alone does
    // not reach the pipeline.
    EXPECT_FALSE(pForward->m_bFogEnabled);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogFalloffPower")->m_tValue, oCVec2(1.0f, 0.0f));
    oFog.SetActive(true);
    m_oPipeline.ApplySettings(oFog);
    EXPECT_TRUE(pForward->m_bFogEnabled);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogFalloffPower")->m_tValue, oCVec2(1.0f, 1.0f));
    oCHeightFogSettings oHeight;
    oHeight.m_oValues.m_fFirst = 1.0f;
    oHeight.m_oValues.m_fSecond = 5.0f;
    m_oPipeline.ApplySettings(oHeight);
    // Unlike the depth fog, the height range is not squared: 1 / (5 - 1) = 0.25.
    EXPECT_FLOAT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogHeightRange")->m_tValue.m_fY, 0.25f);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogHeightFalloffPower")->m_tValue.m_fY, 1.0f);
    oHeight.SetActive(false);
    m_oPipeline.ApplySettings(oHeight);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogHeightFalloffPower")->m_tValue.m_fY, 0.0f);

    // A record of a class the pipeline does not turn into parameters changes none.
    oCGammaRenderSettings oGamma;
    // A value far from the current factor makes an accidental write visible in the check below.
    oGamma.m_fGamma = 3.0f;
    m_oPipeline.ApplySettings(oGamma);
    EXPECT_NEAR(Param<oCFloatShaderParam>(m_oPipeline.GetFinalLayer()->GetPixelParams(), "s_GammaFactor")->m_tValue,
                0.4545f, 1e-6f);
}

TEST_F(oCDefaultDeferredPBRPipelineTest, ItListsItsSevenSettingsClassesWithoutGamma)
{
    oCTVector<oIMetaClass*> vpClasses;
    m_oPipeline.CollectSettingsClasses(vpClasses);
    // Compared as a sequence, so the order in which the pipeline lists its classes is fixed as
    // well as the selection.
    const std::vector<oIMetaClass*> vpExpected = {
        oCBloomRenderBlocSettings::GetStaticMetaClass(), oCSsaoRenderBlocSettings::GetStaticMetaClass(),
        oCSsgiRenderBlocSettings::GetStaticMetaClass(),  oCDepthFogSettings::GetStaticMetaClass(),
        oCHeightFogSettings::GetStaticMetaClass(),       oCDof2RenderBlocSettings::GetStaticMetaClass(),
        oCColorGradingSettings::GetStaticMetaClass()};
    EXPECT_EQ(std::vector<oIMetaClass*>(vpClasses.begin(), vpClasses.end()), vpExpected);
    EXPECT_FALSE(vpClasses.Find(oCGammaRenderSettings::GetStaticMetaClass()));
    // The base lists every record class it knows, gamma among them, never the base.
    oCRenderPipeline oBase;
    // Asked on a bare pipeline without layers, since listing the classes needs no build.
    oCTVector<oIMetaClass*> vpAll;
    oBase.CollectSettingsClasses(vpAll);
    EXPECT_TRUE(vpAll.Find(oCGammaRenderSettings::GetStaticMetaClass()));
    EXPECT_TRUE(vpAll.Find(oCColorGradingSettings::GetStaticMetaClass()));
    EXPECT_FALSE(vpAll.Find(oIRenderPipelineSettings::GetStaticMetaClass()));
}

TEST_F(oCDefaultDeferredPBRPipelineTest, SetCameraWritesTheViewMatricesAndDistances)
{
    Build();
    oCSceneGraph oGraph;
    m_oPipeline.SetSceneGraph(&oGraph);
    // The graph must reach the three layers that work on the scene: geometry, lights and forward.
    EXPECT_EQ(m_oPipeline.GetGeometryLayer()->GetSceneGraph(), &oGraph);
    EXPECT_EQ(m_oPipeline.GetLightsLayer()->GetSceneGraph(), &oGraph);
    EXPECT_EQ(m_oPipeline.GetForwardLayer()->GetSceneGraph(), &oGraph);

    // The worked camera on 1280 x 720 (aspect 16 / 9).
    oCCamera oCamera;
    SetWorkedCamera(oCamera);
    // Needs Build first, because the parameters written here are created by Init and the aspect
    // ratio comes from the view the layers were built for.
    m_oPipeline.SetCamera(&oCamera);
    EXPECT_EQ(m_oPipeline.GetGeometryLayer()->GetCamera(), &oCamera);
    EXPECT_EQ(m_oPipeline.GetLightsLayer()->GetCamera(), &oCamera);
    EXPECT_EQ(m_oPipeline.GetForwardLayer()->GetCamera(), &oCamera);

    const oCMatrix4& rView = m_oPipeline.m_oViewMatrix.m_pParam->m_tValue;
    // The camera stands at z = 10 and looks along negative z, so x and y pass through unchanged
    // and z = 0 becomes -10.
    const oCVec3 v3InView = rView.TransformPoint(oCVec3(2, 3, 0));
    EXPECT_NEAR(v3InView.m_fX, 2.0f, 1e-5f);
    EXPECT_NEAR(v3InView.m_fY, 3.0f, 1e-5f);
    EXPECT_NEAR(v3InView.m_fZ, -10.0f, 1e-5f);
    // (5, 0, 0) ten away: x = 5 / (10 x 16 / 9); depth (f + n) / (f - n) - 2fn / ((f - n) 10).
    const oCMatrix4& rViewProj = m_oPipeline.m_oViewProjMatrix.m_pParam->m_tValue;
    const oCVec3 v3Ndc = rViewProj.TransformPointProjective(oCVec3(5, 0, 0));
    EXPECT_NEAR(v3Ndc.m_fX, 0.28125f, 1e-5f);
    EXPECT_NEAR(v3Ndc.m_fY, 0.0f, 1e-5f);
    // With near 1, far 100 and distance 10 this is 101 / 99 - 200 / 990 = 810 / 990, about 0.818,
    // in a depth range that runs from -1 to 1.
    EXPECT_NEAR(v3Ndc.m_fZ, 810.0f / 990.0f, 1e-4f);
    // Sending the projected point back through the inverse must return the starting point (5, 0,
    // 0). The tolerance is wider because the errors of both transforms add up.
    const oCVec3 v3Back = m_oPipeline.m_oInvViewProj.m_pParam->m_tValue.TransformPointProjective(v3Ndc);
    EXPECT_NEAR(v3Back.m_fX, 5.0f, 1e-3f);
    EXPECT_NEAR(v3Back.m_fZ, 0.0f, 1e-3f);
    // The two pairs started with different values; after SetCamera both carry the camera's own
    // distances.
    EXPECT_EQ(m_oPipeline.m_oCameraNearFar.m_pParam->m_tValue, oCVec2(1.0f, 100.0f));
    EXPECT_EQ(m_oPipeline.m_oLightingNearFar.m_pParam->m_tValue, oCVec2(1.0f, 100.0f));
    // The blocs took the camera too.
    EXPECT_EQ(m_oPipeline.m_oSsaoBloc.m_oNearFar.m_pParam->m_tValue, oCVec2(1.0f, 100.0f));
    // This is the tangent of half the vertical field of view: 45 degrees gives 1.
    EXPECT_NEAR(m_oPipeline.m_oSsaoBloc.m_oTanHalfFov.m_pParam->m_tValue, 1.0f, 1e-5f);

    // The camera and the graph are locals that die before TearDown runs, so the layers must let go
    // of them here.
    m_oPipeline.SetCamera(nullptr);
    m_oPipeline.SetSceneGraph(nullptr);
    EXPECT_EQ(m_oPipeline.GetGeometryLayer()->GetCamera(), nullptr);
    EXPECT_EQ(m_oPipeline.GetForwardLayer()->GetSceneGraph(), nullptr);
}

// A resized window: the next frame computes the camera parameters for the
// new size and gives bloom the levels of the new working size.
TEST_F(oCDefaultDeferredPBRPipelineTest, AResizedViewGetsCameraParametersAndBloomLevelsOfItsSize)
{
    Build();
    oCCamera oCamera;
    SetWorkedCamera(oCamera);
    m_oPipeline.SetCamera(&oCamera);
    // Reads the matrix anew at each call, so the same lambda shows the value before and after a
    // frame.
    const auto NdcX = [this] {
        return m_oPipeline.m_oViewProjMatrix.m_pParam->m_tValue.TransformPointProjective(oCVec3(5, 0, 0)).m_fX;
    };
    EXPECT_NEAR(NdcX(), 0.28125f, 1e-5f); // 5 / (10 x 16 / 9)
    m_oPipeline.Render(m_oView);
    // Level 1 is a quarter of the working size: 1920 x 1080 becomes 960 x 540 at level 0 and 480 x
    // 270 here.
    EXPECT_EQ(oGetLayerTargetSize(Layer("glowVBlur1")), oCUInt2(480, 270));

    // 1000 x 1000: aspect 1, working size 1080 x 1080.
    m_oView.SetSize(1000, 1000);
    // SetCamera is not called again, so Render itself has to notice the new size and recompute
    // what depends on it.
    m_oPipeline.Render(m_oView);
    EXPECT_EQ(oGetLayerTargetSize(m_oPipeline.GetGeometryLayer()), oCUInt2(1000, 1000));
    // At aspect 1 the view reaches 10 to each side at distance 10, hence 5 / 10.
    EXPECT_NEAR(NdcX(), 0.5f, 1e-5f);
    // Checks that the inverse was renewed along with the matrix; one left over from the old aspect
    // ratio would not lead back to x = 5.
    const oCVec3 v3Back = m_oPipeline.m_oInvViewProj.m_pParam->m_tValue.TransformPointProjective(
        m_oPipeline.m_oViewProjMatrix.m_pParam->m_tValue.TransformPointProjective(oCVec3(5, 0, 0)));
    EXPECT_NEAR(v3Back.m_fX, 5.0f, 1e-3f);
    EXPECT_EQ(m_oPipeline.m_oBloomBloc.m_uReferenceWidth, 1080u);
    // The levels halve from the working size 1080: 540, 270, 135. The combine passes do not shrink
    // with their level but stay at 540, the size of level 0.
    const std::pair<const char*, oCUInt2> aSizes[] = {
        {"Ib/NormalizeSize_0", {540, 540}}, {"glowHBlur0", {540, 540}},         {"glowVBlur0", {540, 540}},
        {"Ib/DownSample16_1", {270, 270}},  {"glowVBlur1", {270, 270}},         {"Ib/CombinePass16_1", {540, 540}},
        {"Ib/DownSample16_2", {135, 135}},  {"Ib/CombinePass16_2", {540, 540}},
    };
    for (const auto& rSize : aSizes)
        EXPECT_EQ(oGetLayerTargetSize(Layer(rSize.first)), rSize.second) << rSize.first;
}

TEST_F(oCDefaultDeferredPBRPipelineTest, APipelineWhoseLayersTheViewClearedReleasesOnlyItsOwnParameters)
{
    // The view's way: layers first, then the pipeline.
    auto* pPipeline = new oCDefaultDeferredPBRRenderPipeline();
    pPipeline->BuildLayers(m_oView);
    pPipeline->Init();
    // This destroys the layers' parameter sets while the pipeline's bindings are still recorded,
    // the reverse of the order in TearDown.
    pPipeline->ClearLayers();
    // Release was not called, so the cleanup falls to the destructor, which may touch the
    // pipeline's own set but none that went with the layers. There is no expectation to check: the
    // test passes by getting through this line.
    delete pPipeline;
}
