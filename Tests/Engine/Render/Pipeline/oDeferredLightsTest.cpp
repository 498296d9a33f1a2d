/*
 * Draws small scenes through the deferred lights layer with a recording pass module standing in
 * for the graphics device, then checks the light records, draw counters, programs and clear masks
 * that result. A fixture holds the pipeline, camera and scene graph; its helpers add lights, and
 * Draw() runs the graph before rendering, so the layer gathers lights in their current state.
 * Further tests need no scene: they fill light records, apply them to light-type materials and
 * read the shader parameters back. The closing tests cover the pre-pass layer and the lightmap
 * object. Resource libraries and render switches are global, so set-up and release order matters
 * throughout.
 */
#include "oCRecordingPassModule.h"

#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderCullers.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Finds a shader parameter by the hash of its name. The cast is unchecked, so TParam has to be the
// type the material registered under that name. Spelling differs between materials: the
// directional one has "u_lightDirection", the spot one "u_LightDirection".
template <class TParam>
TParam* oDeferredTestParam(oILightTypeMaterial& a_rMaterial, const char* a_pName)
{
    return static_cast<TParam*>(a_rMaterial.GetParams().FindParam(oCHashId(oSStringRef(a_pName))));
}

// Gives a material a shader the recording module compiles.
void oDeferredTestGiveShader(oCMaterial& a_rMaterial, std::vector<oCTResourcePtr<oIResource>>& a_rvHeld)
{
    // The vector gets its own counted pointer, so the shader stays referenced until the owner of
    // the vector clears it. The fixture does that before it releases the libraries.
    oCTResourcePtr<oIResource> pShader;
    oCShader::GetLibrary().CreateDynamic(pShader);
    a_rMaterial.m_rShader.HoldResource(static_cast<oCShader*>(pShader.Get()));
    a_rvHeld.push_back(pShader);
}
// Forwards to the overload above with the wrapped material. GetMaterial() is dereferenced, so
// SetupProgram has to have run first on a material the test creates itself.
void oDeferredTestGiveShader(oILightTypeMaterial& a_rMaterial, std::vector<oCTResourcePtr<oIResource>>& a_rvHeld)
{
    oDeferredTestGiveShader(*a_rMaterial.GetMaterial(), a_rvHeld);
}

// A pipeline holding a deferred lights layer with a camera at the origin
// looking down -z (near 0.1, far 100, 64 x 64), lights added to its graph.
class oCDeferredLightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's thread is named the main thread and the resource manager is started before
        // the layer, its materials and the texture are created below.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // The render switches are global: this copy is put back in TearDown, so a change made by
        // one test does not reach the next.
        m_oSwitches = oGetRenderSwitches();
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_oCamera.SetNear(0.1f);
        m_oCamera.SetFar(100.0f);
        // The fixture keeps a plain pointer for the tests to use and does not delete the layer;
        // the layer leaves the pipeline through ClearLayers in TearDown.
        m_pLayer = new oCDeferredPbrLightsRenderLayer();
        m_oPipeline.AddLayer(m_pLayer);
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(&m_oGraph);
        // Entry 0 of a kind's list is its default material. A test that replaces a default or adds
        // a material has to give the new one a shader itself if it is to be drawn.
        for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
            oDeferredTestGiveShader(*m_pLayer->GetMaterials(uKind)[0], m_vpShaders);
        m_oView.SetSize(64, 64);
        m_oTexture = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        // The module is handed a plain pointer; m_oTexture is what keeps the texture referenced.
        m_oModule.m_pDefaultTexture = m_oTexture.Get();
    }
    void TearDown() override
    {
        // Users go before what they use: first the layers, then the module's pointer to the
        // texture, the texture, the held shader references, and last the libraries in the order
        // variants, materials, shaders.
        m_oPipeline.ClearLayers();
        m_oModule.m_pDefaultTexture = nullptr;
        m_oTexture.Release();
        m_vpShaders.clear();
        oCShaderVariant::GetLibrary().ReleaseAll();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oGetRenderSwitches() = m_oSwitches;
    }
    // Adds a light of any type to the graph and returns it, so that a test can go on changing it
    // between draws. Mask 2 makes the deferred layer accept the light: the gathering test shows 1
    // refused and 3, which includes the same bit, accepted.
    template <class TLight>
    TLight* Add(const oCVec3& a_v3Position)
    {
        TLight* pLight = new TLight();
        pLight->SetTranslation(a_v3Position);
        pLight->m_uPipelineMask = 2;
        EXPECT_TRUE(m_oGraph.AddNode(pLight));
        return pLight;
    }
    // Both the light's own distance and its far override get the radius, so the tests can reason
    // with a single sphere size.
    oC3dOmniLight* AddOmni(const oCVec3& a_v3Position, float a_fRadius = 1.0f)
    {
        oC3dOmniLight* pLight = Add<oC3dOmniLight>(a_v3Position);
        pLight->m_fDistMax = a_fRadius;
        pLight->m_fFarOverride = a_fRadius;
        return pLight;
    }
    // Runs the graph first, so that moved, disabled or newly added lights are up to date when the
    // layer gathers them. The result refers to the layer's own list and is no copy: check it
    // before drawing again.
    const oCTVector<oSLightRecord>& Draw()
    {
        m_oGraph.Run(oSTime());
        m_pLayer->Render(m_oPipeline, m_oView);
        return m_pLayer->GetDrawnRecords();
    }

    // Declared first, so it is constructed before the pipeline and the other members and destroyed
    // after them.
    oCRecordingPassModule m_oModule{nullptr};
    oSRenderSwitches m_oSwitches;
    oCSceneGraph m_oGraph;
    oCCamera m_oCamera;
    oCRenderPipeline m_oPipeline;
    oCGfxView m_oView;
    oCDeferredPbrLightsRenderLayer* m_pLayer = nullptr;
    // Keeps the shaders made by oDeferredTestGiveShader referenced for the length of a test.
    std::vector<oCTResourcePtr<oIResource>> m_vpShaders;
    oCTResourcePtr<oCTexture> m_oTexture;
};

// Nine lights are added and four survive: the ambient one, the directional one and the omni lights
// at -7 and -50. Each of the others breaks one rule, so a wrong count points at a single filter.
TEST_F(oCDeferredLightsTest, GatheringKeepsTheLightsTheMasksDistancesAndCullersAllow)
{
    m_pLayer->m_fMaxLightDistance = 50.0f;
    // No diffuse intensity means the light is dropped, even though its ambient intensity is 1.
    oC3dOmniLight* pDark = AddOmni(oCVec3(0, 0, -5));
    pDark->m_fDiffuseIntensity = 0.0f;
    pDark->m_fAmbientIntensity = 1.0f;
    oC3dOmniLight* pForwardOnly = AddOmni(oCVec3(0, 0, -6));
    pForwardOnly->m_uPipelineMask = 1;
    AddOmni(oCVec3(0, 0, -7))->m_uPipelineMask = 3;
    // The distance limit is inclusive: with a maximum of 50 the light at -50 stays and the one at
    // -51 goes.
    AddOmni(oCVec3(0, 0, -50));
    AddOmni(oCVec3(0, 0, -51));
    oC3dOmniLight* pDisabled = AddOmni(oCVec3(0, 0, -8));
    pDisabled->SetEnabled(false);
    AddOmni(oCVec3(0, 0, 20)); // behind the eye: outside the frustum
    // Positions far past both the distance limit and the camera's far plane: neither test applies
    // to ambient lights or to unbounded directional ones.
    Add<oC3dDirectionalLight>(oCVec3(0, 0, -500));
    Add<oC3dAmbientLight>(oCVec3(0, 0, -900));
    const oCTVector<oSLightRecord>& rvDrawn = Draw();
    ASSERT_EQ(rvDrawn.Count(), 4u);
    // Records come out in order of kind: 0 is ambient, 1 directional and 3 omni.
    EXPECT_EQ(rvDrawn[0].m_iKind, 0);
    EXPECT_EQ(rvDrawn[1].m_iKind, 1);
    EXPECT_EQ(rvDrawn[2].m_iKind, 3);
    EXPECT_EQ(rvDrawn[3].m_iKind, 3);
    // The two omni lights share a material index, and their order within that group is not
    // promised, so either order passes.
    const float afZ[2] = {rvDrawn[2].GetPosition().m_fZ, rvDrawn[3].GetPosition().m_fZ};
    EXPECT_TRUE((afZ[0] == -7.0f && afZ[1] == -50.0f) || (afZ[0] == -50.0f && afZ[1] == -7.0f));

    // The light culler drops what it culls.
    auto* pCuller = new oCSphereRenderCuller();
    // The sphere reaches from z = -5 to -9: it holds the omni light at -7 and misses the one at
    // -50. The ambient and directional lights lie far outside it and are still drawn, which leaves
    // three records with the omni light last.
    pCuller->m_v3Centre = oCVec3(0, 0, -7);
    pCuller->m_fRadius = 2.0f;
    m_pLayer->SetLightCuller(pCuller);
    const oCTVector<oSLightRecord>& rvCulled = Draw();
    ASSERT_EQ(rvCulled.Count(), 3u);
    EXPECT_EQ(rvCulled[2].GetPosition().m_fZ, -7.0f);
}

// The first two bytes of a light's further settings steer the order: byte 0 is the material index
// and byte 1 the sort key of directional lights. Lights are added out of order here so that the
// sorting has work to do.
TEST_F(oCDeferredLightsTest, ListsAreSortedByMaterialAndDirectionalLightsBySortKey)
{
    struct oSLightSetUp
    {
        std::uint8_t m_u8Index;
        std::int8_t m_i8Key;
    };
    // The key is stored in an unsigned byte and read back as signed: -1 is stored as 255 and has
    // to sort before 0. Read as unsigned it would come last.
    for (const oSLightSetUp& rSetUp : {oSLightSetUp{0, 2}, oSLightSetUp{0, -1}, oSLightSetUp{0, 0}})
        Add<oC3dDirectionalLight>(oCVec3())->m_au8FurtherSettings[1] = std::uint8_t(rSetUp.m_i8Key);
    auto* pSecond = new oCGenPbrOmniLightTypeMaterial();
    pSecond->SetupProgram();
    oDeferredTestGiveShader(*pSecond, m_vpShaders);
    // The list already holds the default at index 0, so this material becomes index 1.
    m_pLayer->AddMaterial(pSecond, oCDeferredPbrLightsRenderLayer::KindOmni);
    AddOmni(oCVec3(0, 0, -5))->m_au8FurtherSettings[0] = 1;
    AddOmni(oCVec3(0, 0, -6))->m_au8FurtherSettings[0] = 0;
    AddOmni(oCVec3(0, 0, -7))->m_au8FurtherSettings[0] = 0;
    // A material index past the list: the kind's default.
    AddOmni(oCVec3(0, 0, -8))->m_au8FurtherSettings[0] = 9;
    // Expected order: directional keys -1, 0, 2, then omni material indices 0, 0, 1, 9.
    const oCTVector<oSLightRecord>& rvDrawn = Draw();
    ASSERT_EQ(rvDrawn.Count(), 7u);
    EXPECT_EQ(rvDrawn[0].m_i8SortKey, -1);
    EXPECT_EQ(rvDrawn[1].m_i8SortKey, 0);
    EXPECT_EQ(rvDrawn[2].m_i8SortKey, 2);
    EXPECT_EQ(rvDrawn[3].m_u8MaterialIndex, 0);
    EXPECT_EQ(rvDrawn[4].m_u8MaterialIndex, 0);
    EXPECT_EQ(rvDrawn[5].m_u8MaterialIndex, 1);
    // The record keeps the index the light asked for, 9, and only the lookup falls back to the
    // default. Lights with index 0 and 9 therefore use the same material but still form two
    // groups.
    EXPECT_EQ(rvDrawn[6].m_u8MaterialIndex, 9);
    EXPECT_EQ(m_pLayer->GetMaterialFor(rvDrawn[5]), pSecond);
    EXPECT_EQ(m_pLayer->GetMaterialFor(rvDrawn[6]), m_pLayer->GetMaterials(3)[0]);
    // Directional (one group), omni 0, 1, 9: four activations.
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uGroups, 4u);
}

// Kind 7 is outside the four real kinds, and the two calls treat it differently: AddMaterial
// appends to the directional list, SetDefaultMaterial replaces the ambient default. Nothing is
// drawn here, so the new materials need neither SetupProgram nor a shader.
TEST_F(oCDeferredLightsTest, KindsSevenGoToDifferentListsWhenAddedOrSetAsDefault)
{
    auto* pAdded = new oCGenPbrDirLightTypeMaterial();
    m_pLayer->AddMaterial(pAdded, 7);
    ASSERT_EQ(m_pLayer->GetMaterials(oCDeferredPbrLightsRenderLayer::KindDirectional).Count(), 2u);
    EXPECT_EQ(m_pLayer->GetMaterials(oCDeferredPbrLightsRenderLayer::KindDirectional)[1], pAdded);
    auto* pDefault = new oCDefaultDeferredPBRAmbLightTypeMaterial();
    EXPECT_EQ(m_pLayer->SetDefaultMaterial(pDefault, 7), pDefault);
    // The count stays at one: the default is replaced in place, not appended.
    ASSERT_EQ(m_pLayer->GetMaterials(oCDeferredPbrLightsRenderLayer::KindAmbient).Count(), 1u);
    EXPECT_EQ(m_pLayer->GetMaterials(oCDeferredPbrLightsRenderLayer::KindAmbient)[0], pDefault);
    EXPECT_STREQ(pDefault->GetDisplayName(), "Default Ambient");
    EXPECT_EQ(pDefault->GetClassHash(), 0x130BDC30u);
    EXPECT_EQ(pDefault->GetMaterial(), nullptr) << "nothing before SetupProgram";
}

TEST_F(oCDeferredLightsTest, OmniAndBoundedLightsAreVolumesUnlessTheNearPlaneCanCutThem)
{
    // Radius 1 around z = -0.5 reaches from -1.5 to 0.5, across the near plane at 0.1. A sphere
    // drawn as geometry would be cut open there, so this light has to be drawn full screen.
    AddOmni(oCVec3(0, 0, -0.5f), 1.0f);  // the eye inside its sphere
    // Reaches from z = -19 to -21, wholly in front of the near plane, so its sphere can be drawn.
    AddOmni(oCVec3(0, 0, -20.0f), 1.0f); // well past the near plane
    oC3dDirectionalLight* pBox = Add<oC3dDirectionalLight>(oCVec3(0, 0, -30));
    // Bounding turns the directional light into a box 4 wide, 4 high and 4 deep, which can be
    // drawn as a volume and also culled. The unbounded one added below has no shape and takes the
    // full screen.
    pBox->m_bBounded = true;
    pBox->m_fShadowWidth = 4.0f;
    pBox->m_fShadowHeight = 4.0f;
    pBox->m_fShadowNear = 0.0f;
    pBox->m_fShadowFar = 4.0f;
    Add<oC3dDirectionalLight>(oCVec3());
    Draw();
    // Volumes: the far omni light and the box. Full screen: the omni light around the eye and the
    // unbounded directional light.
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes, 2u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uFullScreen, 2u);
    // The bounded light's box outside the frustum: not drawn at all.
    pBox->SetTranslation(oCVec3(0, 0, 30));
    EXPECT_EQ(Draw().Count(), 3u);
}

// Follows a light's switches to the program that is really drawn: the recording module lists the
// programs used, and the test resolves the expected variant from the same material and compares
// the two.
TEST_F(oCDeferredLightsTest, ADirectionalLightIsDrawnByTheProgramWithoutTheCodeItsSwitchesLeaveOff)
{
    // The fixture gave its shaders to the defaults it found, so a replacement needs its own
    // SetupProgram and shader before it can be drawn.
    auto* pSun = new oCDefaultDeferredPBRDirLightTypeMaterial();
    pSun->SetupProgram();
    oDeferredTestGiveShader(*pSun, m_vpShaders);
    m_pLayer->SetDefaultMaterial(pSun, 1);
    oC3dDirectionalLight* pLight = Add<oC3dDirectionalLight>(oCVec3(0, 0, -30));
    pLight->m_fShadowWidth = pLight->m_fShadowHeight = 4.0f;
    pLight->m_fShadowNear = 0.0f;
    pLight->m_fShadowFar = 4.0f;
    // No shadow map here: the shadow code is always left out; the extent
    // test only for an unbounded light (drawn full screen; the bounded one
    // as its box).
    using M = oCDefaultDeferredPBRDirLightTypeMaterial;
    const struct
    {
        bool m_bBounded;
        std::uint32_t m_uFlags;
    } aCases[] = {{false, M::NoShadowFlag | M::UnboundedFlag}, {true, M::NoShadowFlag}};
    for (const auto& rCase : aCases)
    {
        pLight->m_bBounded = rCase.m_bBounded;
        // Emptied before each draw, so that entry 0 belongs to this case and the size check proves
        // a single program was used.
        m_oModule.m_vpPrograms.clear();
        ASSERT_EQ(Draw().Count(), 1u) << rCase.m_bBounded;
        ASSERT_EQ(m_oModule.m_vpPrograms.size(), 1u);
        EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes, rCase.m_bBounded ? 1u : 0u);
        // The second argument tells a full screen draw from a volume draw, and so is the opposite
        // of the bounded switch here.
        EXPECT_EQ(m_oModule.m_vpPrograms[0], oResolveLightVariant(pSun->GetMaterial(), !rCase.m_bBounded, rCase.m_uFlags))
            << rCase.m_bBounded;
        // Shows that the flags do select another program. Without this check the comparison above
        // would also pass if flags were ignored on both sides.
        EXPECT_NE(m_oModule.m_vpPrograms[0], oResolveLightVariant(pSun->GetMaterial(), !rCase.m_bBounded, 0))
            << rCase.m_bBounded;
    }
    // An override's shader is drawn whole.
    oCTResourcePtr<oCMaterial> rOverride = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    oDeferredTestGiveShader(*rOverride.Get(), m_vpShaders);
    pLight->m_pAttachedResource = rOverride.Get();
    m_oModule.m_vpPrograms.clear();
    ASSERT_EQ(Draw().Count(), 1u);
    ASSERT_EQ(m_oModule.m_vpPrograms.size(), 1u);
    // The light is still bounded from the last case of the loop, hence false for a volume draw.
    // The flags are 0 although the light has no shadow map: nothing is left out of an override's
    // shader.
    EXPECT_EQ(m_oModule.m_vpPrograms[0], oResolveLightVariant(rOverride.Get(), false, 0));
    // Detached before rOverride goes out of scope, because the light itself stays in the fixture's
    // graph.
    pLight->m_pAttachedResource = nullptr;
}

// The layer remembers across frames whether the second attachment is still clear. The rows below
// are therefore one running sequence: each expected mask depends on the rows before it, and moving
// a row changes the results.
TEST_F(oCDeferredLightsTest, TheSecondAttachmentIsClearedOnlyWhenSomethingMayHaveWrittenIt)
{
    auto* pSun = new oCDefaultDeferredPBRDirLightTypeMaterial();
    pSun->SetupProgram();
    oDeferredTestGiveShader(*pSun, m_vpShaders);
    m_pLayer->SetDefaultMaterial(pSun, 1);
    // Two attachments, seen as bits in the recorded clear mask: 1 is the first alone and 3 is
    // both.
    m_pLayer->CreateRenderTarget(oCUInt2(64, 64), oETextureFormat::RGBA16F, 2, false);
    oC3dDirectionalLight* pLight = Add<oC3dDirectionalLight>(oCVec3());
    oCTResourcePtr<oCMaterial> rOverride = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    oDeferredTestGiveShader(*rOverride.Get(), m_vpShaders);
    // Each frame: whether the light has the override (its shader may write
    // both attachments) and the target's size, then the attachments cleared.
    const struct
    {
        bool m_bOverride;
        std::uint32_t m_uSize, m_uCleared;
    } aFrames[] = {
        {false, 64, 3}, // new: both
        {false, 64, 1}, // attachment 1 still clear
        {true, 64, 1},  // cleared before the override writes it...
        {false, 64, 3}, // ...so the next frame clears it
        {false, 64, 1},
        {false, 32, 3}, // resized: its texels are new
        {false, 32, 1},
    };
    for (const auto& rFrame : aFrames)
    {
        pLight->m_pAttachedResource = rFrame.m_bOverride ? rOverride.Get() : nullptr;
        // New texels force a full clear, so the size is set only when it changes, which happens
        // once, at the first row with 32.
        if (m_pLayer->GetRenderTarget()->GetSize().m_uX != rFrame.m_uSize)
            m_pLayer->GetRenderTarget()->SetSize(oCUInt2(rFrame.m_uSize, rFrame.m_uSize));
        m_oModule.m_vuClearMasks.clear();
        ASSERT_EQ(Draw().Count(), 1u);
        // Comparing the whole vector also checks that there was exactly one clear in the frame.
        EXPECT_EQ(m_oModule.m_vuClearMasks, std::vector<std::uint32_t>{rFrame.m_uCleared})
            << rFrame.m_bOverride << " " << rFrame.m_uSize;
    }
    pLight->m_pAttachedResource = nullptr;
}

namespace
{
// A spot material that says nothing of where it lights.
class oCDeferredTestUnboundedSpot : public oILightTypeMaterial
{
};
} // namespace

// A spot light is drawn as a cone if three things hold: its material reports a lit cone, the light
// has a range, and the near plane cannot cut the cone. One light passes, and each of the other
// three fails a different condition.
TEST_F(oCDeferredLightsTest, SpotLightsAreConesWhenTheirMaterialBoundsThemAndTheNearPlaneCannotCutThem)
{
    // It overrides nothing, so the base class answers for it and no cone is reported. Being added
    // after the default, it has index 1.
    auto* pUnbounded = new oCDeferredTestUnboundedSpot();
    pUnbounded->SetupProgram();
    oDeferredTestGiveShader(*pUnbounded, m_vpShaders);
    m_pLayer->AddMaterial(pUnbounded, oCDeferredPbrLightsRenderLayer::KindSpot);
    // Spots shine along their z axis: turned to look down -z, as the camera.
    oCQuaternion qAhead;
    qAhead.SetFromDirectionAndUp(oCVec3(0, 0, -1), oCVec3(0, 1, 0));
    // The range goes in through the far override, and the last argument picks the material: 0 for
    // the stock one, 1 for the one without a cone.
    const auto fnSpot = [&](const oCVec3& a_v3Position, float a_fRange, std::uint8_t a_u8Material) {
        oC3dSpotLight* pSpot = Add<oC3dSpotLight>(a_v3Position);
        pSpot->SetRotation(qAhead);
        pSpot->m_fFarOverride = a_fRange;
        pSpot->m_au8FurtherSettings[0] = a_u8Material;
        return pSpot;
    };
    // Reaches from z = -20 to -30, far beyond the near plane.
    fnSpot(oCVec3(0, 0, -20), 10.0f, 0);  // the cone well past the near plane
    // Starts behind the camera and reaches from z = 1 to -9, so the eye at the origin lies inside
    // it.
    fnSpot(oCVec3(0, 0, 1), 10.0f, 0);    // its cone holds the eye
    fnSpot(oCVec3(0, 0, -20), 0.0f, 0);   // no range: nothing to bound
    fnSpot(oCVec3(0, 0, -20), 10.0f, 1);  // a material without a cone
    Draw();
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes, 1u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uFullScreen, 3u);
    // Off: every light full screen.
    m_pLayer->m_bLightVolumes = false;
    Draw();
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes, 0u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uFullScreen, 4u);

    // The cone the stock material reports is the light's half angle and range.
    oCDefaultDeferredPBRSpotLightTypeMaterial oStock;
    oC3dSpotLight oLight;
    oLight.m_fHalfAngle = 0.4f;
    oLight.m_fRange = 12.0f;
    oSLightRecord oRecord;
    oRecord.FillFrom(oLight);
    float fHalfAngle = 0.0f, fLength = 0.0f;
    ASSERT_TRUE(oStock.GetLitCone(oRecord, fHalfAngle, fLength));
    EXPECT_FLOAT_EQ(fHalfAngle, 0.4f);
    EXPECT_FLOAT_EQ(fLength, 12.0f);
}

// Batching starts at four lights sharing a material index. The test goes from three lights to four
// and then splits the lights over two indices, so that both groups fall below the limit again.
TEST_F(oCDeferredLightsTest, FourOmniLightsOrMoreOfAGroupAreDrawnInBatchesOverTheTilesTheyReach)
{
    oILightTypeMaterial& rOmni = *m_pLayer->GetMaterials(oCDeferredPbrLightsRenderLayer::KindOmni)[0];
    // The batch material is separate from the ordinary one, so it needs a shader of its own before
    // batches can be drawn.
    ASSERT_NE(rOmni.GetBatchMaterial(), nullptr);
    oDeferredTestGiveShader(*rOmni.GetBatchMaterial(), m_vpShaders);
    m_pLayer->m_iBatchTile = 8; // 8 x 8 tiles over the 64 x 64 view
    AddOmni(oCVec3(0, 0, -0.5f), 1.0f); // holds the eye: every tile
    AddOmni(oCVec3(0, 0, -20.0f), 1.0f);
    AddOmni(oCVec3(3, 0, -20.0f), 1.0f);
    Draw();
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uBatched, 0u) << "three lights: one by one";
    // The two distant lights are volumes; the one around the eye is drawn full screen.
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes, 2u);
    oC3dOmniLight* pFourth = AddOmni(oCVec3(-3, 0, -20.0f), 1.0f);
    EXPECT_EQ(Draw().Count(), 4u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uBatched, 4u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uVolumes + m_pLayer->GetDrawCounts().m_uFullScreen, 0u);
    // The 64 x 64 view divided by 8 gives 8 x 8 = 64 tiles. The light around the eye reaches every
    // one of them, so none is skipped, and with at most four lights in a tile a single draw each
    // is enough.
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uBatches, 64u) << "one draw per tile: no tile has more than sixteen";
    // Another material index for two of them: groups of three and two, each
    // light alone.
    pFourth->m_au8FurtherSettings[0] = 1;
    // Five lights now: indices 0, 0, 0 and 1, 1. The omni list has no entry 1, so both groups
    // resolve to the default material, yet they are counted and batched apart.
    AddOmni(oCVec3(0, 3, -20.0f), 1.0f)->m_au8FurtherSettings[0] = 1;
    Draw();
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uBatched, 0u);
    EXPECT_EQ(m_pLayer->GetDrawCounts().m_uGroups, 2u);
}

// Works without the fixture: a record is written by hand and applied to one material of each kind.
// The inner scope destroys the materials before the libraries are released at the end.
TEST(oLightTypeMaterials, ApplyLightWritesEachKindsUniforms)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    {
        oSLightRecord oRecord;
        // Row 2 of the world matrix is the light's axis and row 3 its position. The zero axis is
        // deliberate, see the sign check below.
        oRecord.m_m4World.SetRow(2, oCVec3(0, 0, 0));
        oRecord.m_m4World.SetRow(3, oCVec3(1, 2, 3));
        oRecord.m_fRange = 5.0f;
        oRecord.m_fDiffuseIntensity = 0.5f;
        oRecord.m_cColor = oCColor(0.1f, 0.2f, 0.3f, 1.0f);

        oCGenPbrDirLightTypeMaterial oDirectional;
        oDirectional.SetupProgram();
        oDirectional.ApplyLight(oRecord);
        const oCVec3 v3Direction = oDeferredTestParam<oCVec3ShaderParam>(oDirectional, "u_lightDirection")->GetValue();
        EXPECT_EQ(v3Direction.m_fX, 0.0f);
        // -0.0 compares equal to 0.0, so the sign bit is what shows that the axis was negated.
        // Normalising a vector of length zero would have no meaningful result.
        EXPECT_TRUE(std::signbit(v3Direction.m_fZ)) << "the zero axis negated, not normalised";

        oCGenPbrOmniLightTypeMaterial oOmni;
        oOmni.SetupProgram();
        oOmni.ApplyLight(oRecord);
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCFloatShaderParam>(oOmni, "u_lightRadius")->GetValue(), 5.0f);
        // The materials treat intensity differently: with range 5 and diffuse intensity 0.5 the
        // omni material writes 25, while the spot material below passes 0.5 on as it is.
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCFloatShaderParam>(oOmni, "u_lightIntensity")->GetValue(), 25.0f);
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCVec3ShaderParam>(oOmni, "u_lightPosition")->GetValue().m_fY, 2.0f);
        // Index 0 is checked as well as the count, so the order in which parameters are registered
        // is covered too.
        EXPECT_TRUE(oOmni.GetParams().GetParams()[0]->GetKey().GetNameString().Equals(oSStringRef("InvViewProj")));
        EXPECT_EQ(oOmni.GetParams().GetCount(), 4u + 8u);

        oCGenPbrSpotLightTypeMaterial oSpot;
        oSpot.SetupProgram();
        oRecord.m_m4World.SetRow(2, oCVec3(0, 0, 2));
        oSpot.ApplyLight(oRecord);
        // Unlike the directional material, this one normalises as well as negates: the axis (0, 0,
        // 2) becomes (0, 0, -1).
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCVec3ShaderParam>(oSpot, "u_LightDirection")->GetValue().m_fZ, -1.0f);
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCFloatShaderParam>(oSpot, "u_LightIntensity")->GetValue(), 0.5f);
        EXPECT_FLOAT_EQ(oDeferredTestParam<oCVec4ShaderParam>(oSpot, "u_LightColor")->GetValue().m_fY, 0.2f);

        // The directional default's orthographic extent: 0.05 x 200 is too
        // thin and becomes 0.1 x 0.1; 0.2 x 200 is kept.
        struct oSExtentCase
        {
            float m_fWidth, m_fHeight, m_fUsedWidth, m_fUsedHeight;
        };
        // The first case replaces both sides although only the width is too small: the height of
        // 200 becomes 0.1 as well.
        for (const oSExtentCase& rCase : {oSExtentCase{0.05f, 200.0f, 0.1f, 0.1f}, oSExtentCase{0.2f, 200.0f, 0.2f, 200.0f}})
        {
            oC3dDirectionalLight oSun;
            oSun.m_fShadowWidth = rCase.m_fWidth;
            oSun.m_fShadowHeight = rCase.m_fHeight;
            oSLightRecord oSunRecord;
            oSunRecord.FillFrom(oSun);
            oCDefaultDeferredPBRDirLightTypeMaterial oDefault;
            oDefault.SetupProgram();
            oDefault.ApplyLight(oSunRecord);
            oCMatrix4 m4Expected, m4Projection, m4View;
            // The light's near and far are left at their defaults, for which the expected matrix
            // uses 1 and 100. The view below looks from the origin along +z, as an unmoved light
            // does.
            m4Projection.SetOrthographic(rCase.m_fUsedWidth, rCase.m_fUsedHeight, 1.0f, 100.0f);
            m4View.SetLookAt(oCVec3(), oCVec3(0, 0, 1), oCVec3(0, 1, 0));
            m4Expected.Multiply(m4Projection, m4View);
            EXPECT_TRUE(oDeferredTestParam<oCMatrix4ShaderParam>(oDefault, "p_lightMatrix")->GetValue() == m4Expected)
                << rCase.m_fWidth;
            EXPECT_FLOAT_EQ(oDeferredTestParam<oCVec2ShaderParam>(oDefault, "p_nearFar")->GetValue().m_fY, 100.0f);
        }
    }
    // Materials are released before the shaders they refer to.
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}

// A light record is a copy of what the light-type materials read: applied
// after its light is gone, it gives the values the light had, and finds
// this frame's shadow map by the light's identity alone (the sanitiser
// watches that nothing reads the freed lights).
TEST(oLightTypeMaterials, ARecordAppliesTheValuesItsLightHadAfterTheLightIsGone)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCRecordingPassModule oModule(nullptr);
    {
        oCTResourcePtr<oCTexture> rMap = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        // The lights are on the heap so that they can be destroyed between filling the records and
        // applying them.
        auto pSun = std::make_unique<oC3dDirectionalLight>();
        pSun->m_fShadowNear = 2.0f;
        pSun->m_fShadowFar = 60.0f;
        pSun->m_bBounded = true;
        pSun->m_bCastsShadows = true;
        auto pOmni = std::make_unique<oC3dOmniLight>();
        pOmni->m_fDistMin = 1.5f;
        pOmni->m_fFalloff = 3.0f;
        auto pSpot = std::make_unique<oC3dSpotLight>();
        pSpot->m_fHalfAngle = 0.5f;
        pSpot->m_fRange = 12.0f;
        pSpot->m_bCastsShadows = true;
        auto pList = std::make_unique<oSForwardLightList>();
        oSForwardShadowData oData;
        oData.m_pShadowMap = rMap.Get();
        oSForwardLight oForward;
        // FillFrom puts the light's identity into the list entry. The record filled from the same
        // light below carries the same identity, and that is what links the two later.
        oForward.FillFrom(*pSpot);
        oForward.m_bHasShadowMap = true;
        oForward.m_pShadowData = &oData;
        pList->Add(oSForwardLightList::ArraySpot, oForward);
        oSLightRecord oSunRecord, oOmniRecord, oSpotRecord;
        oSunRecord.FillFrom(*pSun);
        oOmniRecord.FillFrom(*pOmni);
        oSpotRecord.FillFrom(*pSpot);
        // FillFrom takes values from the light; the frame's shadow list is attached by hand. The
        // list, oData and the map have to live until ApplyLight, unlike the lights.
        oSpotRecord.m_pShadowLights = pList.get();
        pSun.reset();
        pOmni.reset();
        pSpot.reset();

        oCDefaultDeferredPBRDirLightTypeMaterial oDirectional;
        oDirectional.SetupProgram();
        oDirectional.ApplyLight(oSunRecord);
        // The sun's record has no shadow list although the light casts shadows. Its near and far,
        // and the bounded switch checked next, still reach the parameters.
        EXPECT_EQ(oDeferredTestParam<oCVec2ShaderParam>(oDirectional, "p_nearFar")->GetValue(), oCVec2(2.0f, 60.0f));
        EXPECT_TRUE(oDeferredTestParam<oCBoolShaderParam>(oDirectional, "p_lightOnlyInExtent")->GetValue());
        oCDefaultDeferredPBROmniLightTypeMaterial oOmniMaterial;
        oOmniMaterial.SetupProgram();
        oOmniMaterial.ApplyLight(oOmniRecord);
        // Exact comparison is right here: the minimum distance and the falloff are passed on
        // without arithmetic.
        EXPECT_EQ(oDeferredTestParam<oCFloatShaderParam>(oOmniMaterial, "p_lightFlatRadius")->GetValue(), 1.5f);
        EXPECT_EQ(oDeferredTestParam<oCFloatShaderParam>(oOmniMaterial, "p_lightControl")->GetValue(), 3.0f);
        oCDefaultDeferredPBRSpotLightTypeMaterial oSpotMaterial;
        oSpotMaterial.SetupProgram();
        oSpotMaterial.ApplyLight(oSpotRecord);
        EXPECT_EQ(oDeferredTestParam<oCFloatShaderParam>(oSpotMaterial, "p_LightConeRadius")->GetValue(), 0.5f);
        float fHalfAngle = 0.0f, fLength = 0.0f;
        EXPECT_TRUE(oSpotMaterial.GetLitCone(oSpotRecord, fHalfAngle, fLength));
        EXPECT_EQ(fHalfAngle, 0.5f);
        EXPECT_EQ(fLength, 12.0f);
        // The map was found through the list after the light had been freed, by comparing
        // identities.
        EXPECT_EQ(oDeferredTestParam<oCTextureShaderParam>(oSpotMaterial, "ShadowMap")->GetValue().Get(), rMap.Get());
    }
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
}

// Applies several records in turn to the same material, so a shadow map, matrix or flag left over
// from the previous light would show up.
TEST(oLightTypeMaterials, ALightAskingForShadowsWithoutAMapThisFrameGetsNone)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCRecordingPassModule oModule(nullptr);
    {
        // Two different textures, so that falling back to the default can be told from binding the
        // light's map.
        oCTResourcePtr<oCTexture> rDefault = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        oCTResourcePtr<oCTexture> rMap = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        oModule.m_pDefaultTexture = rDefault.Get();
        oC3dSpotLight oShadowed, oUnmapped;
        oShadowed.m_bCastsShadows = true;
        oUnmapped.m_bCastsShadows = true;
        // The view layer's list: the first light has a map this frame, the
        // second got none.
        auto pList = std::make_unique<oSForwardLightList>();
        oSForwardShadowData oData;
        oData.m_pShadowMap = rMap.Get();
        // A recognisable matrix, different from a default one, so the test can see whether it was
        // copied or reset.
        oData.m_m4Shadow.SetRow(3, oCVec3(7, 7, 7));
        oSForwardLight& rFirst = pList->m_aaLights[oSForwardLightList::ArraySpot][0];
        rFirst.m_uLightId = oLightIdentity(oShadowed);
        rFirst.m_bHasShadowMap = true;
        rFirst.m_pShadowData = &oData;
        // This light is in the list but has no map: finding the identity alone must not turn
        // shadows on.
        pList->m_aaLights[oSForwardLightList::ArraySpot][1].m_uLightId = oLightIdentity(oUnmapped);
        // The entries were written straight into the array, without Add, so the count has to be
        // set by hand.
        pList->m_auCounts[oSForwardLightList::ArraySpot] = 2;

        oCDefaultDeferredPBRSpotLightTypeMaterial oSpot;
        oSpot.SetupProgram();
        auto fnApply = [&](const oC3dSpotLight& a_rLight) {
            oSLightRecord oRecord;
            oRecord.FillFrom(a_rLight);
            oRecord.m_pShadowLights = pList.get();
            oSpot.ApplyLight(oRecord);
        };
        fnApply(oShadowed);
        EXPECT_TRUE(oDeferredTestParam<oCBoolShaderParam>(oSpot, "p_computeShadow")->GetValue());
        EXPECT_EQ(oSpot.GetProgramFlags(), 0u) << "the shadow code is kept";
        EXPECT_EQ(oDeferredTestParam<oCTextureShaderParam>(oSpot, "ShadowMap")->GetValue().Get(), rMap.Get());
        EXPECT_TRUE(oDeferredTestParam<oCMatrix4ShaderParam>(oSpot, "ShadowMatrix")->GetValue() == oData.m_m4Shadow);
        EXPECT_EQ(oDeferredTestParam<oCIntShaderParam>(oSpot, "p_shadowFilteringLevel")->GetValue(), 3);
        // Not the previous light's map.
        fnApply(oUnmapped);
        EXPECT_FALSE(oDeferredTestParam<oCBoolShaderParam>(oSpot, "p_computeShadow")->GetValue());
        // Without a map the flag selects the program without shadow code, and the texture and
        // matrix checked below go back to their defaults.
        EXPECT_EQ(oSpot.GetProgramFlags(), oCDefaultDeferredPBRSpotLightTypeMaterial::NoShadowFlag);
        EXPECT_EQ(oDeferredTestParam<oCTextureShaderParam>(oSpot, "ShadowMap")->GetValue().Get(), rDefault.Get());
        EXPECT_TRUE(oDeferredTestParam<oCMatrix4ShaderParam>(oSpot, "ShadowMatrix")->GetValue() == oCMatrix4());

        // The directional kind: with shadows switched off a light keeping its
        // inputs keeps them, another gets none.
        oC3dDirectionalLight oSun;
        oSun.m_bCastsShadows = true;
        oSForwardLight& rSun = pList->m_aaLights[oSForwardLightList::ArrayDirectional][0];
        rSun.m_uLightId = oLightIdentity(oSun);
        rSun.m_bHasShadowMap = true;
        rSun.m_pShadowData = &oData;
        pList->m_auCounts[oSForwardLightList::ArrayDirectional] = 1;
        oCDefaultDeferredPBRDirLightTypeMaterial oDirectional;
        oDirectional.SetupProgram();
        oSLightRecord oSunRecord;
        oSunRecord.FillFrom(oSun);
        oSunRecord.m_pShadowLights = pList.get();
        oDirectional.ApplyLight(oSunRecord);
        EXPECT_EQ(oDeferredTestParam<oCTextureShaderParam>(oDirectional, "shadowMap")->GetValue().Get(), rMap.Get());
        // The sun has a map, so its shadow code stays; the remaining flag comes from the light not
        // being bounded.
        EXPECT_EQ(oDirectional.GetProgramFlags(), oCDefaultDeferredPBRDirLightTypeMaterial::UnboundedFlag);
        // This test has no fixture to restore the global switches, so it keeps its own copy and
        // puts it back below.
        const oSRenderSwitches oSaved = oGetRenderSwitches();
        oGetRenderSwitches().m_bShadows = false;
        // The record is a copy: filled again after the light changed.
        oSun.m_bKeepShadowInputs = true;
        // Refilling replaces the values taken from the light but leaves m_pShadowLights as set
        // above, which is why the map is still found.
        oSunRecord.FillFrom(oSun);
        oDirectional.ApplyLight(oSunRecord);
        // Keeping the inputs leaves the map bound, but the shadow is still not computed and its
        // code is left out of the program.
        EXPECT_FALSE(oDeferredTestParam<oCBoolShaderParam>(oDirectional, "p_computeShadow")->GetValue());
        EXPECT_EQ(oDeferredTestParam<oCTextureShaderParam>(oDirectional, "shadowMap")->GetValue().Get(), rMap.Get());
        EXPECT_EQ(oDirectional.GetProgramFlags(), oCDefaultDeferredPBRDirLightTypeMaterial::NoShadowFlag |
                                                      oCDefaultDeferredPBRDirLightTypeMaterial::UnboundedFlag);
        oSun.m_bKeepShadowInputs = false;
        oSunRecord.FillFrom(oSun);
        oDirectional.ApplyLight(oSunRecord);
        EXPECT_TRUE(oDeferredTestParam<oCMatrix4ShaderParam>(oDirectional, "shadowMatrix")->GetValue() == oCMatrix4());
        oGetRenderSwitches() = oSaved;
        // The module outlives this scope while rDefault does not, so its plain pointer is cleared
        // first.
        oModule.m_pDefaultTexture = nullptr;
    }
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}
} // namespace

#include "Engine/Render/Pipeline/oCDeferredLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCLightmapGO.h"
#include "Common/Reflection/oIMetaClass.h"
#include "RenderSettingsTestSupport.h"

namespace
{
// Renders the pre-pass layer directly, not through Draw(), which would render the fixture's
// deferred layer. A light whose sphere holds the eye is counted as a screen draw, the others as
// volumes.
TEST_F(oCDeferredLightsTest, ThePrePassDrawsOmniLightsFadedAsScreenOrViewSpheres)
{
    auto* pPrePass = new oCDeferredLightsRenderLayer();
    m_oPipeline.AddLayer(pPrePass);
    oDeferredTestGiveShader(*pPrePass->GetMaterial(), m_vpShaders);
    pPrePass->m_pScene = &m_oGraph;
    pPrePass->m_pCamera = &m_oCamera;
    oC3dOmniLight* pNear = AddOmni(oCVec3(0, 0, -0.5f), 1.0f);
    pNear->m_cColor = oCColor(1, 1, 1, 1);
    AddOmni(oCVec3(0, 0, -20.0f), 1.0f)->m_cColor = oCColor(1, 0.5f, 0.25f, 1);
    m_oGraph.Run(oSTime());
    pPrePass->Render(m_oPipeline, m_oView);
    EXPECT_EQ(pPrePass->GetScreenCount(), 1u);
    EXPECT_EQ(pPrePass->GetVolumeCount(), 1u);
    // Fading between 10 and 30: the far light at 20 keeps half its colour;
    // a fade end of 15 leaves it out.
    pNear->SetEnabled(false);
    pPrePass->m_fFadeStart = 10.0f;
    pPrePass->m_fFadeEnd = 30.0f;
    m_oGraph.Run(oSTime());
    pPrePass->Render(m_oPipeline, m_oView);
    EXPECT_EQ(pPrePass->GetVolumeCount(), 1u);
    EXPECT_EQ(pPrePass->GetScreenCount(), 0u);
    // Fade is (30 - 20) / (30 - 10) = 0.5, so the green of 0.5 becomes 0.25. The fourth component
    // stays at 1 and is not faded.
    EXPECT_FLOAT_EQ(pPrePass->m_pLightCol->GetValue().m_fY, 0.25f);
    EXPECT_FLOAT_EQ(pPrePass->m_pLightCol->GetValue().m_fW, 1.0f);
    EXPECT_FLOAT_EQ(pPrePass->m_pLightRad->GetValue().m_fX, 1.0f);
    // The light at 20 is now past the fade end. Only a field of the layer changed, so the graph
    // need not run again.
    pPrePass->m_fFadeEnd = 15.0f;
    pPrePass->Render(m_oPipeline, m_oView);
    EXPECT_EQ(pPrePass->GetVolumeCount(), 0u);
    EXPECT_EQ(pPrePass->GetParams().GetCount(), 8u);
}

TEST(oCLightmapGO, ANewObjectHoldsTheBakeDefaultsAndItsMethodChangesNothing)
{
    oCLightmapGO oObject;
    // A reference, not a copy: the check after ComputeLightmap() sees the object's current
    // settings.
    const oCLmSettings& r = oObject.m_oLightmapSettings;
    EXPECT_FALSE(r.m_bAmbientOc);
    EXPECT_EQ(r.m_uImageWidth, 1024u);
    EXPECT_FLOAT_EQ(r.m_fGiEmissiveFactor, 0.1f);
    EXPECT_EQ(r.m_uGiPassCount, 30u);
    EXPECT_EQ(r.m_uAoRaysCount, 1000u);
    EXPECT_EQ(oObject.GetClassId(), 15722u);
    oIMetaClass* pClass = oCLightmapGO::GetStaticMetaClass();
    // Only the part above the lower sixteen bits is compared, so a change in the lower part does
    // not fail the test.
    EXPECT_EQ(pClass->GetVersion() >> 16, 9u);
    ASSERT_NE(pClass->FindMethodById(0x030BBC63, false), nullptr);
    ASSERT_NE(pClass->FindAttributeById(2322, false), nullptr);
    oObject.ComputeLightmap();
    EXPECT_FLOAT_EQ(r.m_fAoContrast, 10.0f);

    oCTapeSerializer oWriter;
    // Differs from the default of 30, so reading 7 back proves the value came from the tape.
    oObject.m_oLightmapSettings.m_uGiPassCount = 7;
    ASSERT_TRUE(oObject.Serialize(oWriter));
    oRenderSettingsTest::oCVersionedTape oReader;
    // The reader needs the class versions before reading starts. The tape is then replaced by what
    // the writer produced, and StartReading comes last.
    oReader.StoreCurrentVersions(oCLightmapGO::GetStaticMetaClass());
    oReader.m_vTape = oWriter.m_vTape;
    oReader.StartReading();
    oCLightmapGO oRead;
    ASSERT_TRUE(oRead.Serialize(oReader));
    // The whole tape has to be consumed: a field written but not read would leave the position
    // short of the end.
    EXPECT_EQ(oReader.m_uPosition, oReader.m_vTape.size());
    EXPECT_EQ(oRead.m_oLightmapSettings.m_uGiPassCount, 7u);
}
} // namespace
