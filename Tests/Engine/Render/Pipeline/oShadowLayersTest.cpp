/*
 * Puts shadow-casting lights through a view layer and checks the shadow layers it borrows from its
 * pipeline's pool. A frame runs the scene graph, then the layer's Prepare, which fills a list of
 * light records and gives those that get a map a pointer to their shadow data; Finish then hands
 * the shadow layers back to the pool for the next frame. The render switches and the shadow map
 * size are global, so the fixture saves them and puts them back. The last tests call a shadow
 * layer directly, for its map size, side axis and fit to a camera slice.
 */
#include "oCRecordingPassModule.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Kernel/Threads/oThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace
{
// Records the global shadow switch at each clear.
class oCShadowSwitchModule : public oCRecordingPassModule
{
public:
    oCShadowSwitchModule() : oCRecordingPassModule(nullptr) {}
    void Clear(const oCColor& a_rColor, bool a_bColor, bool a_bDepth) override
    {
        // Noted before the base call, so the log keeps the switch as it stood at the moment of the
        // clear, even though it is restored before the test can look.
        m_vbShadowsAtClear.push_back(oGetRenderSwitches().m_bShadows);
        oCRecordingPassModule::Clear(a_rColor, a_bColor, a_bDepth);
    }
    std::vector<bool> m_vbShadowsAtClear;
};

// A pipeline holding a "scene" view layer at the origin looking down -z
// (1280 x 720), with shadow-casting lights added to its graph.
class oCShadowLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // A copy by value, so TearDown can undo whatever a test switches.
        m_oSwitches = oGetRenderSwitches();
        m_iSavedSize = oCEngineSettings::Get().GetValues().m_iShadowMapSize;
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_oCamera.SetFar(100.0f);
        m_pLayer = new oCViewRenderLayer("scene");
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(&m_oGraph);
        // From here the pipeline looks after the layer. A test that takes it out again has to
        // delete it itself.
        m_oPipeline.AddLayer(m_pLayer);
        m_oView.SetSize(1280, 720);
    }
    void TearDown() override
    {
        // Users go before what they use: first the view layers, then the free shadow layers, and
        // the material and shader libraries last.
        m_oPipeline.ClearLayers();
        m_oPipeline.GetShadowPool().ReleaseFree();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oGetRenderSwitches() = m_oSwitches;
        oCEngineSettings::Get().GetValues().m_iShadowMapSize = m_iSavedSize;
    }
    oC3dSpotLight* AddSpot(const oCVec3& a_v3Position, std::uint32_t a_uFactor = 1)
    {
        oC3dSpotLight* pLight = new oC3dSpotLight();
        pLight->SetTranslation(a_v3Position);
        pLight->m_bCastsShadows = true;
        // This value turns up as the size factor in the shadow layer's key, so it decides both the
        // side of the map and which free layers suit the light.
        pLight->m_uFurtherSetting = a_uFactor;
        EXPECT_TRUE(m_oGraph.AddNode(pLight));
        return pLight;
    }
    // The result refers to the layer's own list, which the next Prepare fills again, so read a
    // record before calling this a second time.
    const oSForwardLightList& Prepare()
    {
        m_oGraph.Run(oSTime());
        m_pLayer->Prepare(m_oPipeline, m_oView);
        return m_pLayer->GetForwardLights();
    }
    // Without this between two frames the shadow layers are still in use and the pool has none to
    // hand out again.
    void EndFrame() { m_pLayer->Finish(m_oPipeline, m_oView); }
    oCShadowLayerPool& Pool() { return m_oPipeline.GetShadowPool(); }

    // Declared first, so the module is constructed before the graph, the pipeline and the view and
    // destroyed after them.
    oCShadowSwitchModule m_oModule;
    oSRenderSwitches m_oSwitches;
    std::int32_t m_iSavedSize = 0;
    oCSceneGraph m_oGraph;
    oCCamera m_oCamera;
    oCRenderPipeline m_oPipeline;
    oCGfxView m_oView;
    oCViewRenderLayer* m_pLayer = nullptr;
};

TEST_F(oCShadowLayerTest, SixteenLightsGetLayersAndTheSeventeenthGetsNone)
{
    // The lights stand side by side from x = 0 to 1.6, five in front of the camera. The count of
    // 17 below shows that none was dropped from the list, so only the limit of sixteen can
    // withhold a map.
    for (int i = 0; i < 17; ++i)
        AddSpot(oCVec3(0.1f * float(i), 0, -5));
    const oSForwardLightList& rList = Prepare();
    ASSERT_EQ(rList.m_auCounts[oSForwardLightList::ArraySpot], 17u);
    std::uint32_t uWithShadow = 0;
    // A set of addresses counts different ones: sixteen entries for sixteen lights means that no
    // two share their shadow data.
    std::set<const oSForwardShadowData*> sData;
    for (std::uint32_t i = 0; i < 17; ++i)
    {
        const oSForwardLight& rRecord = rList.m_aaLights[oSForwardLightList::ArraySpot][i];
        EXPECT_EQ(rRecord.m_bHasShadowMap, rRecord.m_pShadowData != nullptr);
        if (rRecord.m_bHasShadowMap)
        {
            ++uWithShadow;
            sData.insert(rRecord.m_pShadowData);
        }
    }
    EXPECT_EQ(uWithShadow, 16u);
    EXPECT_EQ(sData.size(), 16u);
    EXPECT_EQ(Pool().GetCreatedCount(), 16u);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetCount(), 16u);
    // The last light (walked last) is the one without a map.
    EXPECT_FALSE(rList.m_aaLights[oSForwardLightList::ArraySpot][16].m_bHasShadowMap);

    // Finish destroys nothing: the sixteen layers leave the view layer's list and become free in
    // the pool.
    EndFrame();
    EXPECT_EQ(Pool().GetFreeCount(), 16u);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetCount(), 0u);
}

// A view layer removed from its pipeline gives its shadow layers back and
// lets go of the pool, which is the pipeline's: the layer may outlive the
// pipeline (the sanitiser watches the layer's end).
TEST_F(oCShadowLayerTest, ARemovedViewLayerLetsGoOfItsShadowPool)
{
    AddSpot(oCVec3(0, 0, -5));
    Prepare();
    ASSERT_EQ(m_pLayer->GetShadowLayers().GetCount(), 1u);
    ASSERT_EQ(m_pLayer->GetShadowPool(), &Pool());
    m_oPipeline.RemoveLayer(m_pLayer);
    EXPECT_EQ(m_pLayer->GetShadowPool(), nullptr);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(), 1u);
    {
        // The pool pointer follows the pipeline the layer is in at the time. The layer is taken
        // out again before this pipeline ends with the block, so it keeps no pointer to a
        // destroyed pool.
        auto pOther = std::make_unique<oCRenderPipeline>();
        pOther->AddLayer(m_pLayer);
        EXPECT_EQ(m_pLayer->GetShadowPool(), &pOther->GetShadowPool());
        pOther->RemoveLayer(m_pLayer);
        EXPECT_EQ(m_pLayer->GetShadowPool(), nullptr);
    }
    // RemoveLayer does not delete the layer, and TearDown no longer reaches it through the
    // pipeline.
    delete m_pLayer;
    m_pLayer = nullptr;
}

TEST_F(oCShadowLayerTest, ALightKeepsReusingItsLayerWhileItsKeyHolds)
{
    AddSpot(oCVec3(0, 0, -5));
    Prepare();
    ASSERT_EQ(m_pLayer->GetShadowLayers().GetCount(), 1u);
    oCShadowRenderLayer* pFirst = m_pLayer->GetShadowLayers().GetFirst();
    oCTexture* pMap = pFirst->GetShadowMap();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->m_eFormat, oETextureFormat::Depth);
    EXPECT_TRUE(pMap->m_bDepthCompare);
    EXPECT_EQ(pMap->m_eMinFilter, oETextureFilter::Nearest);
    // The layer goes back to the pool and the same light asks for the same key, so the second
    // Prepare must find the same layer with the same map, and the created count stays at 1.
    EndFrame();
    Prepare();
    ASSERT_EQ(m_pLayer->GetShadowLayers().GetCount(), 1u);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetFirst(), pFirst);
    EXPECT_EQ(pFirst->GetShadowMap(), pMap);
    EXPECT_EQ(Pool().GetCreatedCount(), 1u);
    EndFrame();

    // Sixteen layers of factor 1 exist and are free: a light of factor 2
    // has them released and gets a new one.
    for (int i = 1; i < 16; ++i)
        AddSpot(oCVec3(0.1f * float(i), 0, -5));
    // Fifteen more lights beside the first bring the pool to its limit, and EndFrame then frees
    // all sixteen layers.
    Prepare();
    EndFrame();
    ASSERT_EQ(Pool().GetCreatedCount(), 16u);
    oCSceneGraph oOther;
    m_pLayer->SetSceneGraph(&oOther);
    oC3dSpotLight* pWide = new oC3dSpotLight();
    pWide->m_bCastsShadows = true;
    pWide->m_uFurtherSetting = 2;
    pWide->SetTranslation(oCVec3(0, 0, -5));
    ASSERT_TRUE(oOther.AddNode(pWide));
    oOther.Run(oSTime());
    m_pLayer->Prepare(m_oPipeline, m_oView);
    EXPECT_TRUE(m_pLayer->GetForwardLights().m_aaLights[oSForwardLightList::ArraySpot][0].m_bHasShadowMap);
    // The created count drops from 16 to 1: it tells how many layers exist now, not how many were
    // ever made.
    EXPECT_EQ(Pool().GetCreatedCount(), 1u);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetFirst()->GetKey().m_uSizeFactor, 2u);
    EndFrame();
    // oOther ends with this test, so the layer must not point to it when TearDown runs.
    m_pLayer->SetSceneGraph(&m_oGraph);
}

TEST_F(oCShadowLayerTest, MapSidesFollowTheFactorTheSettingAndTheCap)
{
    struct oSCase
    {
        std::int32_t m_iSetting;
        std::uint32_t m_uFactor;
        std::uint32_t m_uOverride;
        std::uint32_t m_uSide;
    };
    // The side is the setting times the factor, held between 1 and 8192: 512 x 8 gives 4096, while
    // 2048 x 8 would be 16384. An override other than 0 replaces the product but is still capped,
    // as the last row shows.
    const oSCase aCases[] = {
        {512, 2, 0, 1024},    // the default "ShadowMapSize"
        {512, 8, 0, 4096},
        {2048, 2, 0, 4096},
        {2048, 8, 0, 8192},   // 16384 capped
        {2048, 0, 0, 1},      // a factor of 0 still makes a map
        {0, 1, 0, 512},       // a setting that is not positive: the default
        {512, 1, 300, 300},   // the module's override
        {512, 1, 100000, 8192},
    };
    for (const oSCase& rCase : aCases)
    {
        oCEngineSettings::Get().GetValues().m_iShadowMapSize = rCase.m_iSetting;
        m_oModule.m_uShadowMapSizeOverride = rCase.m_uOverride;
        oCShadowRenderLayer oLayer;
        // With 0 as the first argument the side comes from the setting, the factor and the
        // override; the slice test passes 1024 instead.
        oLayer.AllocateShadowMap(0, oSShadowLayerKey{rCase.m_uFactor, oETextureFormat::Depth16});
        ASSERT_NE(oLayer.GetShadowMap(), nullptr);
        EXPECT_EQ(oLayer.GetShadowMap()->m_uWidth, rCase.m_uSide) << rCase.m_iSetting << " x " << rCase.m_uFactor;
        EXPECT_EQ(oLayer.GetShadowMap()->m_uHeight, rCase.m_uSide);
        EXPECT_EQ(oLayer.GetShadowMap()->m_eFormat, oETextureFormat::Depth16);
        ASSERT_NE(oLayer.GetShadowMaterial(), nullptr);
        EXPECT_EQ(oLayer.GetShadowMaterial()->m_uShadowCompare, 1u);
    }
    m_oModule.m_uShadowMapSizeOverride = 0;
}

TEST_F(oCShadowLayerTest, ASpotsMatrixMapsItsAxisToTheMapCentreAndAnOmniKeepsIdentity)
{
    oC3dSpotLight* pSpot = AddSpot(oCVec3(0, 10, -5));
    oCQuaternion qDown;
    qDown.SetFromAngleAxis(1.5707964f, oCVec3(1, 0, 0));
    pSpot->SetRotation(qDown);
    oC3dOmniLight* pOmni = new oC3dOmniLight();
    pOmni->SetTranslation(oCVec3(0, 2, -5));
    pOmni->m_bCastsShadows = true;
    ASSERT_TRUE(m_oGraph.AddNode(pOmni));
    oC3dDirectionalLight* pSun = new oC3dDirectionalLight();
    pSun->m_bCastsShadows = true;
    ASSERT_TRUE(m_oGraph.AddNode(pSun));
    const oSForwardLightList& rList = Prepare();

    const oSForwardLight& rSpot = rList.m_aaLights[oSForwardLightList::ArraySpot][0];
    ASSERT_TRUE(rSpot.m_bHasShadowMap);
    // A point 5 along the light's axis must land in the middle of its map. After the division by w
    // both x and y are 0.5, so the matrix already includes the step from clip space (-1 to 1) to
    // map coordinates (0 to 1).
    const oCVec3 v3Below = rSpot.m_v3Position + rSpot.m_v3Direction * 5.0f;
    const oCVec4 v4Map = rSpot.m_pShadowData->m_m4Shadow.TransformVec4(oCVec4(v3Below.m_fX, v3Below.m_fY, v3Below.m_fZ, 1));
    EXPECT_NEAR(v4Map.m_fX / v4Map.m_fW, 0.5f, 1e-4f);
    EXPECT_NEAR(v4Map.m_fY / v4Map.m_fW, 0.5f, 1e-4f);
    const float fDepth = v4Map.m_fZ / v4Map.m_fW;
    EXPECT_GT(fDepth, 0.0f);
    EXPECT_LT(fDepth, 1.0f);

    const oSForwardLight& rOmni = rList.m_aaLights[oSForwardLightList::ArrayOmni][0];
    ASSERT_TRUE(rOmni.m_bHasShadowMap);
    EXPECT_TRUE(rOmni.m_pShadowData->m_m4Shadow == oCMatrix4());

    const oSForwardLight& rSun = rList.m_aaLights[oSForwardLightList::ArrayDirectional][0];
    ASSERT_TRUE(rSun.m_bHasShadowMap);
    // The format is part of the key as well: a directional light asks for Depth16, whereas the
    // spot light in the reuse test gets Depth.
    EXPECT_EQ(rSun.m_pShadowData->m_pShadowMap->m_eFormat, oETextureFormat::Depth16);
    EndFrame();
}

TEST_F(oCShadowLayerTest, NoShadowPoolNoCastingOrShadowsOffGiveNoLayer)
{
    oC3dSpotLight* pSpot = AddSpot(oCVec3(0, 0, -5));
    // Each of the three conditions is tried alone, with the one before it lifted first, so a
    // missing map has a single cause. No EndFrame is needed in between, because no layer is ever
    // taken.
    oGetRenderSwitches().m_bShadows = false;
    EXPECT_FALSE(Prepare().m_aaLights[oSForwardLightList::ArraySpot][0].m_bHasShadowMap);
    oGetRenderSwitches().m_bShadows = true;
    pSpot->m_bCastsShadows = false;
    EXPECT_FALSE(Prepare().m_aaLights[oSForwardLightList::ArraySpot][0].m_bHasShadowMap);
    pSpot->m_bCastsShadows = true;
    m_pLayer->m_bNoShadowPool = true;
    EXPECT_FALSE(Prepare().m_aaLights[oSForwardLightList::ArraySpot][0].m_bHasShadowMap);
    EXPECT_EQ(Pool().GetCreatedCount(), 0u);
}

TEST_F(oCShadowLayerTest, RenderDrawsWithShadowsOffAndRestoresTheSwitch)
{
    AddSpot(oCVec3(0, 0, -5));
    Prepare();
    ASSERT_EQ(m_pLayer->GetShadowLayers().GetCount(), 1u);
    oCShadowRenderLayer* pShadow = m_pLayer->GetShadowLayers().GetFirst();
    pShadow->m_bFrontFaceCulling = true;
    m_pLayer->Render(m_oPipeline, m_oView);
    ASSERT_GE(m_oModule.m_vbShadowsAtClear.size(), 1u);
    // The first clear happened while the switch was off, and the next check finds it on again
    // after Render has returned.
    EXPECT_FALSE(m_oModule.m_vbShadowsAtClear[0]);
    EXPECT_TRUE(oGetRenderSwitches().m_bShadows);
    // The compare value is 1 after a map is allocated; with front face culling set, rendering
    // changes it to 2 along with the cull mode.
    EXPECT_EQ(pShadow->GetShadowMaterial()->m_eCullMode, 1u);
    EXPECT_EQ(pShadow->GetShadowMaterial()->m_uShadowCompare, 2u);
    EXPECT_EQ(m_pLayer->GetShadowLayers().GetCount(), 0u);

    // With the switch off the map is left alone.
    m_oModule.m_vbShadowsAtClear.clear();
    oGetRenderSwitches().m_bShadows = false;
    // The pointer still holds: Render gave the layer back to the pool, which keeps free layers
    // until they are released.
    pShadow->Render(m_oPipeline, m_oView);
    EXPECT_TRUE(m_oModule.m_vbShadowsAtClear.empty());
    EXPECT_FALSE(oGetRenderSwitches().m_bShadows);
}

TEST(oShadowSlice, TheSideAxisFallsBackToYWhenTheDirectionIsZ)
{
    // The results are those of an axis crossed with the direction. Normally that axis is z, and z
    // x y = (-1, 0, 0); but z x z would be zero, so y steps in and y x z = (1, 0, 0).
    const oCVec3 v3AlongZ = oCShadowRenderLayer::GetSliceSideAxis(oCVec3(0, 0, 1));
    EXPECT_NEAR(v3AlongZ.m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(v3AlongZ.m_fY, 0.0f, 1e-6f);
    const oCVec3 v3AlongY = oCShadowRenderLayer::GetSliceSideAxis(oCVec3(0, 1, 0));
    EXPECT_NEAR(v3AlongY.m_fX, -1.0f, 1e-6f);
    EXPECT_NEAR(v3AlongY.m_fZ, 0.0f, 1e-6f);
}

TEST_F(oCShadowLayerTest, AFittedSliceLooksAlongTheLightAndCoversTheSlice)
{
    oCShadowRenderLayer oLayer;
    oLayer.AllocateShadowMap(1024, oSShadowLayerKey{1, oETextureFormat::Depth16});
    // The fit reads the camera from the layer, so it has to be set before the call.
    oLayer.m_pCamera = &m_oCamera;
    oCMatrix4 m4View, m4Projection;
    // The light shines straight down while the camera looks along -z, so the slice from 1 to 10 is
    // seen from the side, with the tested point at depth 5 well inside it.
    oLayer.FitToCameraSlice(m_oView, oCVec3(0, -1, 0), m4View, m4Projection, 1.0f, 10.0f);
    // A point of the slice (5 ahead of the camera) falls inside the clip box.
    oCMatrix4 m4Both;
    m4Both.Multiply(m4Projection, m4View);
    const oCVec3 v3Clip = m4Both.TransformPointProjective(oCVec3(0, 0, -5));
    EXPECT_LE(std::fabs(v3Clip.m_fX), 1.0f);
    EXPECT_LE(std::fabs(v3Clip.m_fY), 1.0f);
    // Depth in clip space runs from 0 to 1, unlike x and y, which run from -1 to 1.
    EXPECT_GE(v3Clip.m_fZ, 0.0f);
    EXPECT_LE(v3Clip.m_fZ, 1.0f);
}
} // namespace
