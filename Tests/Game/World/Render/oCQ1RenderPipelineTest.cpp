// The game's pipeline on the recording module: its layer graph, the layers
// each look state draws, where the look records go, the switched-off
// effects across look changes, the level-of-detail distances and the
// cullers with the running game's occluders.
#include "../../../Engine/Render/Pipeline/oBlocTestSupport.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"
#include "Game/World/Render/oCQ1RenderCuller.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Game/World/Render/oQ1PbrLightTypeMaterials.h"
#include "Game/World/oCQ1GameScene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace oQ1PipelineTest
{
// Drives one game pipeline, built for a 1280 by 720 view, through look changes and settings
// records, then reads back its layers, shader parameters and cullers. A test moves the look with
// Progress() or hands a record to ApplySettings, and checks the result by layer name or through
// the parameter sets. Build, BuildRenderOrder and Init run in that order before a test body, so a
// test starts settled in the remaster look. The name helpers separate the bloom chain from the
// other layers, so the expected lists need not spell out its layers.
class oCFixture : public ::testing::Test
{
protected:
    // A render order that cannot be built ends SetUp at the assertion; the test body is then
    // skipped, while TearDown still runs. The camera stands 10 units from the origin with planes
    // at 1 and 100, and the level-of-detail checks later rely on that near plane.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_oView.SetSize(1280, 720);
        m_oPipeline.Build(m_oView);
        ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
        m_oPipeline.Init();
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 10), oCVec3(0, 0, 0));
        m_oCamera.SetNear(1.0f);
        m_oCamera.SetFar(100.0f);
    }
    // Undoes the pipeline first and empties the shared libraries last: the layers are gone before
    // the materials and shaders are released. The libraries outlive a fixture, so what stayed in
    // them would reach the next test.
    void TearDown() override
    {
        m_oPipeline.Release();
        m_oPipeline.ClearLayers();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    // The names of the layers drawn, in drawing order.
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> vNames;
        for (const oIRenderLayer* pLayer : m_oPipeline.GetRenderList())
            vNames.push_back(pLayer->GetName().GetText());
        return vNames;
    }
    // The drawn names without the bloom chain's own layers.
    std::vector<std::string> DrawnWithoutBloom() const
    {
        std::vector<std::string> vNames = Drawn();
        // BloomNames returns by value; binding the result to a const reference keeps it alive to
        // the end of the function, so the lambda may capture it by reference.
        const std::vector<std::string>& rvBloom = BloomNames();
        // Erasing keeps the order of the names that remain, which the comparisons with the
        // expected lists depend on.
        std::erase_if(vNames, [&](const std::string& a_rsName) {
            return std::find(rvBloom.begin(), rvBloom.end(), a_rsName) != rvBloom.end();
        });
        return vNames;
    }
    // Walks the pipeline's whole layer list by index, not the render list, so a layer the current
    // look leaves out is still named.
    std::vector<std::string> BloomNames() const
    {
        std::vector<std::string> vNames;
        // Every layer added between the forward layer's and the depth of
        // field's first one is the bloom chain's.
        bool bIn = false;
        for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
        {
            const std::string sName = m_oPipeline.GetLayer(i)->GetName().GetText();
            if (sName == "Dof-InfoPass")
                break;
            // The order of the three checks leaves both end markers out. With layers "Remaster
            // Forward", A, B, "Dof-InfoPass", the first only sets the flag, A and B are taken, and
            // the last breaks out before it is added. Without a forward layer the result is empty.
            if (bIn)
                vNames.push_back(sName);
            if (sName == "Remaster Forward")
                bIn = true;
        }
        return vNames;
    }
    template<class T> T* Param(oCShaderParamSet& a_rSet, const char* a_pName)
    {
        return oBlocTest::Param<T>(a_rSet, a_pName);
    }
    // Null when no layer has the name and also when the layer found is not a post effect, since
    // casting a null pointer gives null again.
    oCPostFxRenderLayer* PostFx(const char* a_pName) const
    {
        return dynamic_cast<oCPostFxRenderLayer*>(m_oPipeline.FindLayer(oSStringRef(a_pName)));
    }
    // Sets the progress and runs the camera update, as a frame would; the tests read the look
    // state and the layer list after both calls.
    void Progress(float a_fProgress)
    {
        m_oPipeline.SetTransitionProgress(a_fProgress);
        m_oPipeline.UpdateCamera(m_oCamera);
    }

    // Members are destroyed in reverse order, so the recording module, declared first, is still
    // there when the pipeline and its view go.
    oBlocTest::oCModule m_oModule;
    oCQ1RenderPipeline m_oPipeline;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace oQ1PipelineTest

using oCQ1RenderPipelineTest = oQ1PipelineTest::oCFixture;

// Moves from the remaster look through the blend to the original and back, so both settled looks
// are entered from the blended one and left again.
TEST_F(oCQ1RenderPipelineTest, TheLookStateChoosesTheLayersDrawn)
{
    const std::vector<std::string> vRemaster = {
        "Extraction",           "Remaster Base",     "Ssao PostFx",       "Deferred Light Layer",
        "Ssao Blur PostFx",     "Deferred Compositing", "Remaster Forward", "Final Compositing",
        "Transition Layer",     "Copy PostFx"};
    std::vector<std::string> vBoth = vRemaster;
    // Position 7 is "Final Compositing", so the original scene goes in after "Remaster Forward"
    // and before the final pass.
    vBoth.insert(vBoth.begin() + 7, "Original scene");
    const std::vector<std::string> vOriginal = {"Extraction", "Original scene", "Transition Layer", "Copy PostFx"};
    // An empty list would make the filter remove nothing and would leave front() below without an
    // element to return.
    ASSERT_FALSE(BloomNames().empty());

    // Built at progress 1: the remaster look only, none of the original's.
    EXPECT_EQ(m_oPipeline.GetLookState(), oCQ1RenderPipeline::LookRemaster);
    EXPECT_EQ(DrawnWithoutBloom(), vRemaster);
    struct oSCase
    {
        float m_fProgress;
        std::int32_t m_iState;
        const std::vector<std::string>* m_pvDrawn;
    };
    // 0.999 still counts as both looks: a progress this close to the end is not rounded to the
    // settled state, and 1.0 is needed to drop the original scene.
    for (const oSCase& rCase : {oSCase{0.5f, oCQ1RenderPipeline::LookBoth, &vBoth},
                                oSCase{0.0f, oCQ1RenderPipeline::LookOriginal, &vOriginal},
                                oSCase{0.999f, oCQ1RenderPipeline::LookBoth, &vBoth},
                                oSCase{1.0f, oCQ1RenderPipeline::LookRemaster, &vRemaster}})
    {
        Progress(rCase.m_fProgress);
        EXPECT_EQ(m_oPipeline.GetLookState(), rCase.m_iState) << rCase.m_fProgress;
        EXPECT_EQ(DrawnWithoutBloom(), *rCase.m_pvDrawn) << rCase.m_fProgress;
        // The transition reads what the state selects.
        const auto& rvDependencies = m_oPipeline.GetTransitionLayer()->GetDependencies();
        EXPECT_EQ(rvDependencies.Count(), rCase.m_iState == oCQ1RenderPipeline::LookBoth ? 2u : 1u);
        // Settled in the original look the blend would copy the scene's
        // image once more: the copy into the view reads that image itself,
        // and the pipeline's output is it. Every other state copies the blend.
        const bool bOriginal = rCase.m_iState == oCQ1RenderPipeline::LookOriginal;
        oCTexture* pScene = oGetLayerColorTexture(m_oPipeline.GetOriginalBloc().GetSceneLayer());
        oCTexture* pBlend = oGetLayerColorTexture(m_oPipeline.GetTransitionLayer());
        ASSERT_NE(pScene, nullptr);
        ASSERT_NE(pBlend, nullptr);
        EXPECT_EQ(m_oPipeline.GetTransitionLayer()->m_bUnread, bOriginal) << rCase.m_fProgress;
        // The copy's own input is set in the original look alone. In the other states it stays
        // null, and ResolveInput then falls back to the blend's image, which the next check
        // confirms.
        EXPECT_EQ(m_oPipeline.GetCopyLayer()->GetColorInput(0), bOriginal ? pScene : nullptr) << rCase.m_fProgress;
        EXPECT_EQ(m_oPipeline.GetCopyLayer()->ResolveInput(0), bOriginal ? pScene : pBlend) << rCase.m_fProgress;
        EXPECT_EQ(m_oPipeline.GetOutputTexture().Get(), bOriginal ? pScene : pBlend) << rCase.m_fProgress;
    }
    // The bloom chain is drawn between the forward layer and the final one.
    const std::vector<std::string> vAll = Drawn();
    // The last case left the remaster look in place. A name that is not found gives the end
    // iterator, which makes one of the two comparisons fail, so a missing layer cannot pass as
    // well ordered.
    const auto itBloom = std::find(vAll.begin(), vAll.end(), BloomNames().front());
    EXPECT_LT(std::find(vAll.begin(), vAll.end(), "Remaster Forward"), itBloom);
    EXPECT_LT(itBloom, std::find(vAll.begin(), vAll.end(), "Final Compositing"));

    // The same progress again re-orders nothing: a layer switched off by
    // hand stays off.
    m_oPipeline.FindLayer(oSStringRef("Remaster Base"))->m_bEnabled = false;
    // The loop ended at 1.0 already, so this call changes no state; a rebuild of the order here
    // would switch the layer on again.
    Progress(1.0f);
    EXPECT_FALSE(m_oPipeline.FindLayer(oSStringRef("Remaster Base"))->m_bEnabled);
}

// Runs in the look the pipeline was built with, without changing the progress: the original
// scene's passes are registered with the shared parser even while that look is not drawn.
TEST_F(oCQ1RenderPipelineTest, TheGraphFeedsEveryLookFromOneSceneWalk)
{
    oCViewRenderLayer* pExtraction = m_oPipeline.GetExtractionLayer();
    oCViewRenderLayer* pOriginal = m_oPipeline.GetOriginalBloc().GetSceneLayer();
    oCQ1RemasterRenderBlock& rRemaster = m_oPipeline.GetRemasterBloc();
    // The extraction's parser serves the passes of the three scene layers,
    // which walk nothing themselves; the base and the forward layer take its
    // lights.
    std::vector<std::string> vPasses;
    // The layer's name goes before the pass's because a pass name alone is ambiguous: both the
    // base and the forward layer have an "Opaque" pass.
    for (const oCRenderPass* pPass : pExtraction->GetParser().GetMaterialPasses())
        vPasses.push_back(std::string(pPass->m_pLayer->GetName().GetText()) + "." + pPass->GetName().GetText());
    const std::vector<std::string> vExpected = {
        "Original scene.OpaqueOr",    "Original scene.WaterOr",      "Original scene.WaterWaveOr",
        "Original scene.TransparentOr", "Original scene.AdditiveOr", "Remaster Base.Opaque",
        "Remaster Forward.Opaque",    "Remaster Forward.SkyPotion",  "Remaster Forward.SkyTwister",
        "Remaster Forward.Transparent", "Remaster Forward.Coins",    "Remaster Forward.Additive",
        "Remaster Forward.On Top Forward"};
    // The whole list is compared, so the order counts too: five passes of the original scene, one
    // of the base layer, then seven of the forward layer. A new pass must be entered at its place.
    EXPECT_EQ(vPasses, vExpected);
    for (oCViewRenderLayer* pLayer : {pOriginal, rRemaster.GetBaseLayer(), rRemaster.GetForwardLayer()})
        EXPECT_TRUE(pLayer->m_bSkipParse) << pLayer->GetName().GetText();
    EXPECT_FALSE(pOriginal->m_bCollectLights);
    EXPECT_FALSE(pOriginal->m_bLightsEnabled);
    EXPECT_TRUE(rRemaster.GetBaseLayer()->m_bFreezeLights);
    EXPECT_TRUE(rRemaster.GetForwardLayer()->m_bFreezeLights);
    EXPECT_FALSE(pOriginal->m_bFreezeLights);

    // The geometry buffer and the remaster light kinds reading it.
    const oCRenderTarget* pGBuffer = rRemaster.GetBaseLayer()->GetRenderTarget();
    ASSERT_NE(pGBuffer, nullptr);
    EXPECT_EQ(pGBuffer->m_rColor[0]->m_eFormat, oETextureFormat::RGBA12);
    EXPECT_EQ(pGBuffer->m_rColor[1]->m_eFormat, oETextureFormat::RGBA8);
    EXPECT_EQ(pGBuffer->m_rColor[2]->m_eFormat, oETextureFormat::RGBA16F);
    oCDeferredPbrLightsRenderLayer* pLights = rRemaster.GetLightLayer();
    EXPECT_EQ(pLights->m_pShadowViewLayer, rRemaster.GetBaseLayer());
    // The cast checks that the first spot material is the game's own class, whose normal and depth
    // parameters are read below.
    auto* pSpot = dynamic_cast<oCQ1PbrSpotLightTypeMaterial*>(
        pLights->GetMaterials(oCDeferredPbrLightsRenderLayer::KindSpot)[0]);
    ASSERT_NE(pSpot, nullptr);
    // Pointers are compared, not contents: the light must read the third colour target and the
    // depth of the geometry buffer themselves, and a copy of either would fail.
    EXPECT_EQ(pSpot->m_pNormals->GetValue().Get(), pGBuffer->m_rColor[2].Get());
    EXPECT_EQ(pSpot->m_pRawDepth->GetValue().Get(), pGBuffer->GetDepthTexture());
    EXPECT_NE(dynamic_cast<oCQ1PbrDirLightTypeMaterial*>(
                  pLights->GetMaterials(oCDeferredPbrLightsRenderLayer::KindDirectional)[0]),
              nullptr);

    // The transition's inputs; the copy is the root.
    oCPostFxRenderLayer* pTransition = m_oPipeline.GetTransitionLayer();
    // The slots are told apart by position: 0 the original image, 1 the remaster's, 2 the geometry
    // buffer's depth.
    EXPECT_EQ(pTransition->GetColorInput(0), oGetLayerColorTexture(pOriginal));
    EXPECT_EQ(pTransition->GetColorInput(1), oGetLayerColorTexture(rRemaster.GetOutputLayer()));
    EXPECT_EQ(pTransition->GetColorInput(2), pGBuffer->GetDepthTexture());
    EXPECT_TRUE(m_oPipeline.GetCopyLayer()->m_bInUse);
    EXPECT_EQ(m_oPipeline.GetOutputTexture().Get(), oGetLayerColorTexture(pTransition));
    // The cullers are the game's, restricted as each layer needs.
    auto* pCuller = dynamic_cast<oCQ1RenderCuller*>(pExtraction->GetCuller());
    ASSERT_NE(pCuller, nullptr);
    EXPECT_TRUE(pCuller->m_bCameraCullingFilter);
    EXPECT_FALSE(pCuller->m_bSecondFilter);
    // The caller owns the culler it gets, hence the delete below. The view's culler filters on the
    // camera flag and the shadow's on the second one, so an occluder can serve one and not the
    // other.
    oIRenderCuller* pShadow = m_oPipeline.CreateShadowCuller();
    EXPECT_TRUE(static_cast<oCQ1RenderCuller*>(pShadow)->m_bSecondFilter);
    EXPECT_FALSE(static_cast<oCQ1RenderCuller*>(pShadow)->m_bCameraCullingFilter);
    delete pShadow;
}

// Applies one record after another to the same pipeline without resetting it, so each check also
// sees what earlier records left behind.
TEST_F(oCQ1RenderPipelineTest, LookRecordsReachTheirConsumers)
{
    oCQ1RemasterRenderBlock& rRemaster = m_oPipeline.GetRemasterBloc();
    oCShaderParamSet& rCompositing = rRemaster.GetCompositingLayer()->GetPixelParams();
    oCShaderParamSet& rFinal = rRemaster.GetOutputLayer()->GetPixelParams();
    oCShaderParamSet& rPipeline = m_oPipeline.GetParameters();

    oCQ1FogSettings oFog;
    oFog.m_fNearDistance = 10.0f;
    oFog.m_fFarDistance = 110.0f;
    oFog.m_cColor = oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    m_oPipeline.ApplySettings(oFog);
    // The second component is the inverse of near minus far: 1 / (10 - 110) = -0.01. The first
    // holds the far distance, as the 60 below shows.
    EXPECT_FLOAT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogRange")->GetValue().m_fY, -0.01f);
    EXPECT_TRUE(rRemaster.GetForwardLayer()->m_bFogEnabled);
    EXPECT_FLOAT_EQ(rRemaster.GetForwardLayer()->m_fFogStart, 10.0f);
    EXPECT_FLOAT_EQ(rRemaster.GetForwardLayer()->m_fFogEnd, 110.0f);
    // A second record of the pass overwrites the first.
    oFog.m_fFarDistance = 60.0f;
    m_oPipeline.ApplySettings(oFog);
    EXPECT_FLOAT_EQ(Param<oCVec2ShaderParam>(rCompositing, "s_FogRange")->GetValue().m_fX, 60.0f);

    // Only the remaster sky class reaches the remaster sky.
    oCQ1OriginalSkySettings oOriginalSky;
    oOriginalSky.m_cSkyColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_oPipeline.ApplySettings(oOriginalSky);
    // The red of the original sky must not show here; the remaster colour still has its starting
    // value.
    EXPECT_EQ(Param<oCVec4ShaderParam>(rPipeline, "s_RemSkyColor")->GetValue(), oCVec4(0, 0, 0, 1));
    oCQ1RemasterSkySettings oRemasterSky;
    oRemasterSky.m_cSkyColor = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    oRemasterSky.m_fCloudSpeed = 0.25f;
    m_oPipeline.ApplySettings(oRemasterSky);
    EXPECT_EQ(Param<oCVec4ShaderParam>(rPipeline, "s_RemSkyColor")->GetValue(), oCVec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(rRemaster.m_fCloudSpeed, 0.25f);
    EXPECT_NE(Param<oCVec4ShaderParam>(rPipeline, "s_OrgSkyColor"), nullptr);

    // Bloom changes the glow mix only; the SSAO record its mix.
    oCBloomRenderBlocSettings oBloom;
    oBloom.m_fGlowMix = 0.75f;
    m_oPipeline.ApplySettings(oBloom);
    EXPECT_FLOAT_EQ(Param<oCFloatShaderParam>(rFinal, "s_GlowMix")->GetValue(), 0.75f);
    // The gamma factor belongs to the same parameter set, so its unchanged 1 shows that the bloom
    // record leaves its neighbours alone.
    EXPECT_FLOAT_EQ(Param<oCFloatShaderParam>(rFinal, "s_GammaFactor")->GetValue(), 1.0f);
    oCSsaoRenderBlocSettings oSsao;
    oSsao.m_fMix = 0.4f;
    m_oPipeline.ApplySettings(oSsao);
    EXPECT_FLOAT_EQ(Param<oCFloatShaderParam>(rCompositing, "l_SsaoMix")->GetValue(), 0.4f);

    // The sun and the ambient light are kept for the light components.
    oCQ1DirectionalSettings oSun;
    oSun.m_fIntensity = 2.5f;
    oSun.m_fExtent = 30.0f;
    m_oPipeline.ApplySettings(oSun);
    EXPECT_FLOAT_EQ(m_oPipeline.GetDirectionalValues().m_fIntensity, 2.5f);
    EXPECT_FLOAT_EQ(m_oPipeline.GetDirectionalValues().m_fExtent, 30.0f);
    oCQ1AmbientSettings oAmbient;
    oAmbient.m_fForwardIntensity = 0.5f;
    m_oPipeline.ApplySettings(oAmbient);
    EXPECT_FLOAT_EQ(m_oPipeline.GetAmbientValues().m_fForwardIntensity, 0.5f);

    // Level of detail: an active record's distances, (0, 0) otherwise; with
    // the settings not followed, the camera's far plane.
    oCVec2ShaderParam* pLoD = Param<oCVec2ShaderParam>(rPipeline, "g_LoDDists");
    ASSERT_NE(pLoD, nullptr);
    oCQ1LoDSettings oLoD;
    oLoD.m_fStartDistance = 8.0f;
    oLoD.m_fEndDistance = 16.0f;
    m_oPipeline.ApplySettings(oLoD);
    m_oPipeline.UpdateCamera(m_oCamera);
    EXPECT_EQ(pLoD->GetValue(), oCVec2(8.0f, 16.0f));
    oLoD.SetActive(false);
    m_oPipeline.ApplySettings(oLoD);
    m_oPipeline.UpdateCamera(m_oCamera);
    EXPECT_EQ(pLoD->GetValue(), oCVec2(0.0f, 0.0f));
    // The last record applied is inactive and would give (0, 0). With the flag off the far plane
    // decides instead: 250 gives the pair (250, 250.1), whose ends stay 0.1 apart, so the range
    // has a width.
    m_oPipeline.m_bLoDFromSettings = false;
    m_oCamera.SetFar(250.0f);
    m_oPipeline.UpdateCamera(m_oCamera);
    EXPECT_FLOAT_EQ(pLoD->GetValue().m_fX, 250.0f);
    EXPECT_FLOAT_EQ(pLoD->GetValue().m_fY, 250.1f);
    EXPECT_EQ(Param<oCVec2ShaderParam>(rPipeline, "g_cameraNearFar")->GetValue(), oCVec2(1.0f, 250.0f));

    oCTVector<oIMetaClass*> vpClasses;
    m_oPipeline.CollectSettingsClasses(vpClasses);
    // Counts the classes gathered into an empty vector; adding or removing a settings class of the
    // pipeline changes this number.
    EXPECT_EQ(vpClasses.Count(), 12u);
}

TEST_F(oCQ1RenderPipelineTest, EffectsThePlayerSwitchedOffStayOffAcrossLookChanges)
{
    oCPostFxRenderLayer* pOcclusion = PostFx("Ssao PostFx");
    oCPostFxRenderLayer* pBright = m_oPipeline.GetRemasterBloc().m_oBloomBloc.GetOutputLayer();
    ASSERT_NE(pOcclusion, nullptr);
    m_oPipeline.SetSsaoEnabled(false);
    m_oPipeline.SetBloomEnabled(false);
    EXPECT_FALSE(pOcclusion->m_bEnabled);
    // Leaves the remaster look and enters it again, since re-ordering the layers for a new look is
    // the moment a switched-off effect could come back.
    for (float fProgress : {0.5f, 0.0f, 1.0f})
    {
        Progress(fProgress);
        // The original look does not draw the occlusion pass at all, so its flag is checked in the
        // two looks that do.
        if (fProgress > 0.0f)
            EXPECT_FALSE(pOcclusion->m_bEnabled) << fProgress;
        EXPECT_FALSE(m_oPipeline.GetRemasterBloc().m_oBloomBloc.IsEnabled());
    }
    // Takes effect at once, without another progress change, because the loop ended in the
    // remaster look, which draws the pass.
    m_oPipeline.SetSsaoEnabled(true);
    EXPECT_TRUE(pOcclusion->m_bEnabled);
    (void)pBright;
}

TEST_F(oCQ1RenderPipelineTest, ViewCullersUseTheRunningGamesCameraOccluders)
{
    oCQ1GameScene oScene;
    oCOcclusionSceneContext oContext;
    oScene.AddContext(&oContext);
    oCQuadOccluderGo oQuad;
    oQuad.SetScene(&oScene);
    oQuad.m_v2HalfSize = oCVec2(4.0f, 4.0f);
    oQuad.SetPosition(oCVec3(0, 0, -10));
    oQuad.GameStart();

    oCCamera oEye;
    oEye.SetPositionTarget(oCVec3(), oCVec3(0, 0, -1));
    oEye.SetFieldOfView(90.0f);
    oEye.SetNear(0.1f);
    oEye.SetFar(1000.0f);
    oSPlaneSet oFrustum;
    oEye.GetFrustum(oCUInt2(1000, 1000), oFrustum);
    // The box lies within the 90 degree view, so the frustum alone keeps it. The quad, 4 units to
    // each side at distance 10, covers 4 * 29.5 / 10 = 11.8 units to each side at the box's near
    // face, far more than its 0.5.
    const oCBox3 oHidden(oCVec3(-0.5f, -0.5f, -30.5f), oCVec3(0.5f, 0.5f, -29.5f));
    // Takes ownership of the culler and deletes it after one query, so each case starts with a new
    // one. The eye position and the planes passed repeat those of oEye, from which the frustum
    // came.
    auto fnCulled = [&](oIRenderCuller* a_pCuller) {
        a_pCuller->SetFromSource(oCMatrix4(), oFrustum, oCVec3(), 0.1f, 1000.0f);
        const bool bCulled = a_pCuller->IsBoxCulled(oHidden);
        delete a_pCuller;
        return bCulled;
    };
    EXPECT_FALSE(fnCulled(m_oPipeline.CreateViewCuller())) << "no running game scene: the frustum alone";
    oCQ1GameScene::SetCurrent(&oScene);
    EXPECT_TRUE(fnCulled(m_oPipeline.CreateViewCuller()));
    EXPECT_FALSE(fnCulled(m_oPipeline.CreateShadowCuller())) << "the levels' quads lack the second flag";
    // The quad is not restarted: clearing its flag is enough for the next view culler to ignore
    // it.
    oQuad.m_bCameraCulling = false;
    EXPECT_FALSE(fnCulled(m_oPipeline.CreateViewCuller()));
    // The current scene is a global pointer to a local object, so it is cleared before the scene
    // goes out of scope. The quad then stops while its context is still in the scene, the reverse
    // of the setup.
    oCQ1GameScene::SetCurrent(nullptr);
    oQuad.GameStop();
    oScene.RemoveContext(&oContext);
}

// Does its own setup because the fixture's view is too large to bring a target below one pixel.
TEST(oCQ1RenderPipelineSmallView, ChainTargetsBelowAPixelAreOneByOne)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oBlocTest::oCModule oModule;
    {
        // The inner scope ends the pipeline and the view before the libraries are emptied, while
        // the module is still alive.
        oCGfxView oView;
        oView.SetSize(8, 8);
        oCQ1RenderPipeline oPipeline;
        oPipeline.Build(oView);
        // A sixteenth of 8 pixels.
        auto* pMask = dynamic_cast<oCPostFxRenderLayer*>(oPipeline.FindLayer(oSStringRef("Dof-MaskPass")));
        ASSERT_NE(pMask, nullptr);
        // 8 / 16 is half a pixel, which whole-number division would turn into 0; the size is held
        // at 1 instead. Prepare computes it again from the view and must keep the same lower
        // bound.
        EXPECT_EQ(oGetLayerTargetSize(pMask), oCUInt2(1, 1));
        pMask->Prepare(oPipeline, oView);
        EXPECT_EQ(oGetLayerTargetSize(pMask), oCUInt2(1, 1)) << "resized with the view";
        oPipeline.ClearLayers();
    }
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}
