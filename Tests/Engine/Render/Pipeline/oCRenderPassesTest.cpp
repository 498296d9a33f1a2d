/*
 * Drives the material passes of a view layer, their node pool and the material batching through a
 * recording module, and compares the recorded steps with literal lists. Primitives go in through
 * Insert, are filed in buckets by shader variant, and come out as steps when RenderPass runs.
 * Geometry pointers are made-up addresses that serve as names. Inserts from a worker thread are
 * held back in a shared queue until the layer's parser replays them, so these tests join the
 * worker before they look at any result. The render switches are global, so the fixture saves and
 * restores them around each test.
 */
#include "oCRecordingPassModule.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSceneGraphParser.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSMaterialBatch.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <new>
#include <thread>
#include <vector>

namespace
{
// Materials on dynamic shaders, primitives with bounds, and a view layer
// with the three standard passes; the recording module names what the
// passes bind and draw.
class oCRenderPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy is both what TearDown puts back and the baseline that the variant key test
        // returns to before each of its cases.
        m_oSwitches = oGetRenderSwitches();
        m_pLayer = std::make_unique<oCViewRenderLayer>("scene");
        m_pOpaque = m_pLayer->AddOpaquePass();
        m_pTransparent = m_pLayer->AddTransparentPass();
        m_pAdditive = m_pLayer->AddAdditivePass();
        // The camera sits at the origin and looks down -z, the direction in which MakePrimitive
        // places its bounds.
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_pLayer->SetCamera(&m_oCamera);
    }
    void TearDown() override
    {
        // The layer goes first, while the materials and shaders its passes may still point at are
        // held. The materials follow before the shaders they refer to.
        m_pLayer.reset();
        m_vpMaterials.clear();
        m_vpShaders.clear();
        oGetRenderSwitches() = m_oSwitches;
    }
    oCShader* MakeShader(const char* a_pName)
    {
        // The library hands a dynamic shader out through a holder of the base resource type, hence
        // the cast down to oCShader before it is kept.
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        m_oModule.m_mNames[pShader.Get()] = a_pName;
        // This held pointer keeps the shader alive until TearDown, which is why callers may work
        // with the raw pointer returned here.
        m_vpShaders.push_back(pShader);
        return pShader.Get();
    }
    // The type is stored as the blend mode, the value the passes choose by: 0 and 1 go to the
    // opaque pass, 2 to the transparent one and 4 to the additive one. Without a shader of its own
    // the material uses the shared one.
    oCMaterial* MakeMaterial(const char* a_pName, uint32_t a_uType = 0, oCShader* a_pShader = nullptr)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_eBlendMode = a_uType;
        pMaterial->m_rShader.HoldResource(a_pShader != nullptr ? a_pShader : SharedShader());
        m_oModule.m_mNames[pMaterial.Get()] = a_pName;
        m_vpMaterials.push_back(pMaterial);
        return pMaterial.Get();
    }
    // Made on first use and then reused, so that materials created without a shader can meet in
    // one variant and therefore in one bucket.
    oCShader* SharedShader()
    {
        if (m_pShared == nullptr)
            m_pShared = MakeShader("shared");
        return m_pShared;
    }
    // A primitive named by its part geometry, its bounds centred at z = -a_fDistance.
    oSDrawPrimitive MakePrimitive(oCMaterial* a_pMaterial, uint32_t a_uId, float a_fDistance = 5.0f)
    {
        // A cube of side 1 around z = -a_fDistance: distance 5 gives z from -5.5 to -4.5. Each box
        // has its own allocation, so the bounds pointers given out earlier stay valid when the
        // vector grows.
        m_vBoxes.push_back(std::make_unique<oCBox3>(oCVec3(-0.5f, -0.5f, -a_fDistance - 0.5f),
                                                     oCVec3(0.5f, 0.5f, -a_fDistance + 0.5f)));
        oSDrawPrimitive oPrimitive;
        // The address is only a key for the name lookup and must not be dereferenced. Id 1 gives
        // 0x1010 and id 10 gives 0x10A0, and using an id again gives the same name again.
        oPrimitive.m_pPartGeometry = reinterpret_cast<const oCMesh*>(uintptr_t(0x1000 + a_uId * 16));
        m_oModule.m_mNames[oPrimitive.m_pPartGeometry] = std::to_string(a_uId);
        oPrimitive.m_pMaterial = a_pMaterial;
        oPrimitive.m_pBounds = m_vBoxes.back().get();
        return oPrimitive;
    }
    std::vector<std::string> DrawSteps(oCRenderPass& a_rPass)
    {
        // Steps of earlier calls are dropped, so the result holds just what this one run of the
        // pass recorded. The pass is run directly, without the layer rendering a frame.
        m_vSteps.clear();
        a_rPass.RenderPass();
        return m_vSteps;
    }

    // Stands before the module, which keeps a pointer to it, so the list is destroyed after the
    // module.
    std::vector<std::string> m_vSteps;
    oCRecordingPassModule m_oModule{&m_vSteps};
    oSRenderSwitches m_oSwitches;
    std::unique_ptr<oCViewRenderLayer> m_pLayer;
    // The three passes come from the layer and are never deleted here. The pointers are no longer
    // usable once TearDown has reset the layer.
    oCAutoMaterialRenderPass* m_pOpaque = nullptr;
    oCAutoMaterialRenderPass* m_pTransparent = nullptr;
    oCAutoMaterialRenderPass* m_pAdditive = nullptr;
    oCCamera m_oCamera;
    // A plain pointer; the reference that keeps the shader alive is in m_vpShaders.
    oCShader* m_pShared = nullptr;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::vector<std::unique_ptr<oCBox3>> m_vBoxes;
};
} // namespace

TEST_F(oCRenderPassTest, TheStandardPassesTakeTheirMaterialTypesWithTheirStates)
{
    struct oSCase
    {
        oCAutoMaterialRenderPass* m_pPass;
        const char* m_pName;
        // Indexed by material type, 0 to 4.
        bool m_abAccept[5];
        bool m_bDepthWrite;
        uint32_t m_uBlend;
        uint32_t m_uSort;
    };
    // Type 3 is false in all three rows, so none of the standard passes takes it. Sort mode 2, set
    // on the transparent pass alone, is the far to near order checked further down.
    const oSCase aCases[] = {
        {m_pOpaque, "Opaque", {true, true, false, false, false}, true, 0, 0},
        {m_pTransparent, "Transparent", {false, false, true, false, false}, false, 1, 2},
        {m_pAdditive, "Additive", {false, false, false, false, true}, false, 2, 0},
    };
    for (const oSCase& c : aCases)
    {
        EXPECT_STREQ(c.m_pPass->GetName().GetText(), c.m_pName);
        for (uint32_t uType = 0; uType < 5; ++uType)
        {
            oSDrawPrimitive oPrimitive = MakePrimitive(MakeMaterial("m", uType), 1);
            EXPECT_EQ(c.m_pPass->Accept(oPrimitive), c.m_abAccept[uType]) << c.m_pName << " type " << uType;
        }
        EXPECT_EQ(c.m_pPass->m_oRenderState.m_uDepthFunction, 1u) << c.m_pName;
        EXPECT_EQ(c.m_pPass->m_oRenderState.m_bDepthWrite, c.m_bDepthWrite) << c.m_pName;
        // The blend mode of the pass belongs to the first target only; the second one is expected
        // to stay at 0 even for the blending passes.
        const oSBlendState oBlend = oGetBlendState(c.m_pPass->m_oRenderState);
        EXPECT_EQ(oBlend.m_aTargets[0].m_uMode, c.m_uBlend) << c.m_pName;
        EXPECT_EQ(oBlend.m_aTargets[1].m_uMode, 0u) << c.m_pName;
        EXPECT_EQ(c.m_pPass->m_uSortMode, c.m_uSort) << c.m_pName;
        EXPECT_EQ(c.m_pPass->GetLayer(), m_pLayer.get());
    }
    // A material of no type is taken by none; the debug pass hides its name.
    oSDrawPrimitive oBare = MakePrimitive(nullptr, 2);
    // A primitive without a material has to be refused rather than looked into, and the debug pass
    // below refuses it on Insert as well.
    EXPECT_FALSE(m_pOpaque->Accept(oBare));
    oCImRenderPassOpaque oDebug;
    EXPECT_STREQ(oDebug.GetName().GetText(), "~DebugDraw");
    EXPECT_FALSE(oDebug.Insert(oBare, 0, nullptr));
    EXPECT_FLOAT_EQ(oDebug.m_oRenderState.m_fPolygonOffsetFactor, -1.0f);
}

TEST_F(oCRenderPassTest, VariantKeyBitsFollowTheItemTheMaterialAndTheView)
{
    oCMaterial* pOpaque = MakeMaterial("opaque", 0);
    oCMaterial* pBinary = MakeMaterial("binary", 1);
    oCMaterial* pAdditive = MakeMaterial("additive", 4);
    oCMaterial* pShadowBinary = MakeMaterial("shadow binary", 0);
    // The blend mode stays 0, so this material asks for discarding only through its shadow mode.
    // That separates the two sources of the BinaryDiscard field.
    pShadowBinary->m_eShadowMode = 1;
    const oCMatrix4 m4Bones[1];
    struct oSCase
    {
        const char* m_pWhat;
        oCMaterial* m_pMaterial;
        // Index 0 asks for the key of the scene variant and 1 for that of the shadow variant.
        uint32_t m_uVariantIndex;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // what they change comes in as arguments.
        void (*m_pfnSetUp)(oSDrawItem&, oSRenderViewContext&, oSRenderSwitches&);
        oEShaderVariantField m_eField;
        uint32_t m_uExpected;
    };
    using F = oEShaderVariantField;
    // Each row changes one condition and looks at one field of the key. Shadow quality is clamped
    // to 3, not cut to its low bits: keeping two bits would turn 5 into 1 and 12 into 0. The scene
    // variant takes BinaryDiscard from the blend mode and the shadow variant from the shadow mode.
    // Unlit items and views without lights share the light count value 6.
    const oSCase aCases[] = {
        {"default shadow quality", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches&) {}, F::ShadowQuality, 1},
        {"shadow quality 2", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches& s) { s.m_uShadowQuality = 2; }, F::ShadowQuality, 2},
        {"shadow quality 5 clamped", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches& s) { s.m_uShadowQuality = 5; }, F::ShadowQuality, 3},
        {"shadow quality 12 clamped", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches& s) { s.m_uShadowQuality = 12; }, F::ShadowQuality, 3},
        {"particle data", pOpaque, 0, [](oSDrawItem& i, oSRenderViewContext&, oSRenderSwitches&) { i.m_pParticleData = &i; }, F::UseForParticles, 1},
        {"alpha-tested scene", pBinary, 0, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches&) {}, F::BinaryDiscard, 1},
        {"alpha-tested shadow", pBinary, 1, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches&) {}, F::BinaryDiscard, 0},
        {"binary shadow mode", pShadowBinary, 1, [](oSDrawItem&, oSRenderViewContext&, oSRenderSwitches&) {}, F::BinaryDiscard, 1},
        {"unlit", pOpaque, 0, [](oSDrawItem& i, oSRenderViewContext&, oSRenderSwitches&) { i.m_bUnlit = true; }, F::LightCount, 6},
        {"view without lights", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches&) { v.m_bLightsEnabled = false; }, F::LightCount, 6},
        {"user flag", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches&) { v.m_iUserFlag = 3; }, F::UserFlags0, 1},
        {"skinned", pOpaque, 0, [](oSDrawItem& i, oSRenderViewContext&, oSRenderSwitches&) { i.m_auSkinning[1] = 32; }, F::Skinning, 1},
        {"fog", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches&) { v.m_bFogEnabled = true; }, F::LinearFog, 1},
        {"fog switched off", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches& s) { v.m_bFogEnabled = true; s.m_bFog = false; }, F::LinearFog, 0},
        {"opaque fog is not additive", pOpaque, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches&) { v.m_bFogEnabled = true; }, F::AdditiveFog, 0},
        {"additive fog", pAdditive, 0, [](oSDrawItem&, oSRenderViewContext& v, oSRenderSwitches&) { v.m_bFogEnabled = true; }, F::AdditiveFog, 1},
        {"instanced", pOpaque, 0, [](oSDrawItem& i, oSRenderViewContext&, oSRenderSwitches&) { i.m_uInstanceCount = 3; }, F::InstanceWorld, 1},
    };
    (void)m4Bones;
    for (const oSCase& c : aCases)
    {
        // A row may have changed the global switches, such as quality 12 or fog off, and the next
        // row must not inherit that.
        oGetRenderSwitches() = m_oSwitches;
        oSDrawItem oItem(MakePrimitive(c.m_pMaterial, 1));
        oItem.m_pForwardLights = nullptr; // no list: no lights wanted
        // The view context belongs to the pass and outlives a row, so it is rebuilt too. Lights
        // are switched on before the row's own set-up runs, which lets a row switch them off
        // again.
        m_pOpaque->m_oViewContext = oSRenderViewContext();
        m_pOpaque->m_oViewContext.m_bLightsEnabled = true;
        c.m_pfnSetUp(oItem, m_pOpaque->m_oViewContext, oGetRenderSwitches());
        oSShaderVariantKey oKey;
        // The key is built directly from the item, so nothing is inserted and no variant has to be
        // compiled.
        m_pOpaque->BuildVariantKey(oItem, c.m_uVariantIndex, oKey);
        EXPECT_EQ(oKey.Get(c.m_eField), c.m_uExpected) << c.m_pWhat;
    }
}

TEST_F(oCRenderPassTest, ItemsOfOneVariantDrawMostRecentFirstAndBindEachMaterialOnceInARow)
{
    oCMaterial* pA = MakeMaterial("A");
    oCMaterial* pB = MakeMaterial("B");
    EXPECT_TRUE(m_pOpaque->Insert(MakePrimitive(pA, 1), 0, nullptr));
    EXPECT_TRUE(m_pOpaque->Insert(MakePrimitive(pA, 2), 0, nullptr));
    EXPECT_TRUE(m_pOpaque->Insert(MakePrimitive(pB, 3), 0, nullptr));
    // Both materials use the shared shader and lead to the same variant, so their items share one
    // bucket although the materials differ.
    ASSERT_EQ(m_pOpaque->GetBuckets().Count(), 1u);
    // Inserted as 1, 2, 3 and drawn as 3, 2, 1. Draws 2 and 1 follow each other with material A,
    // so A is begun only once.
    EXPECT_EQ(DrawSteps(*m_pOpaque), (std::vector<std::string>{"state depth write 1", "program shared", "material B",
                                                               "draw 3", "material A", "draw 2", "draw 1",
                                                               "end program"}));
    // Drawn buckets are empty, their nodes back in the pool.
    EXPECT_EQ(m_pOpaque->GetItemCount(), 0u);
    // Equal counts mean that no node is still out: drawing gives the nodes back without a separate
    // ClearPass.
    EXPECT_EQ(m_pOpaque->GetPool().GetFreeCount(), m_pOpaque->GetPool().GetNodeCount());
    EXPECT_TRUE(DrawSteps(*m_pOpaque).size() == 1u); // only the state: no item left
}

TEST_F(oCRenderPassTest, SkinnedPrimitivesHandTheirPoseMapAndSkeletonToTheItem)
{
    oCMaterial* pA = MakeMaterial("A");
    oCSkeleton oSkeleton;
    oSkeleton.AddBone(oCString("a"));
    oSkeleton.AddBone(oCString("b"));
    oSkeleton.Rebuild();
    oSMeshBoneMap oMap;
    // Three mesh bones on a skeleton of two: mesh bone 0 follows skeleton bone 1, mesh bone 1 has
    // the index -1 and mesh bone 2 follows skeleton bone 0.
    oMap.m_viSkeletonBoneOfMeshBone.Add(1);
    oMap.m_viSkeletonBoneOfMeshBone.Add(-1);
    oMap.m_viSkeletonBoneOfMeshBone.Add(0);
    oSAnimModelPose oFull, oShort;
    oFull.m_vBoneMatrices.Resize(2);
    // One matrix for two skeleton bones. An index of 1 from the map would read past the end of
    // this pose, so it must not be used for skinning.
    oShort.m_vBoneMatrices.Resize(1);
    struct oSCase
    {
        const char* m_pName;
        const oSAnimModelPose* m_pPose;
        const oSMeshBoneMap* m_pMap;
        const oCSkeleton* m_pSkeleton;
        bool m_bSkinned;
    };
    const oSCase aCases[] = {
        {"pose covering the skeleton", &oFull, &oMap, &oSkeleton, true},
        {"pose short of the skeleton", &oShort, &oMap, &oSkeleton, false},
        {"no map", &oFull, nullptr, &oSkeleton, false},
        {"no skeleton", &oFull, &oMap, nullptr, false},
        {"unskinned", nullptr, nullptr, nullptr, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDrawPrimitive oPrimitive = MakePrimitive(pA, 1);
        // The primitive carries the three pointers as integers in a fixed order: pose, bone map,
        // skeleton. A null pointer becomes 0.
        oPrimitive.m_auSkinning[0] = reinterpret_cast<uintptr_t>(rCase.m_pPose);
        oPrimitive.m_auSkinning[1] = reinterpret_cast<uintptr_t>(rCase.m_pMap);
        oPrimitive.m_auSkinning[2] = reinterpret_cast<uintptr_t>(rCase.m_pSkeleton);
        // The primitive is accepted in each case. Incomplete skinning data costs it the bones, not
        // the draw.
        ASSERT_TRUE(m_pOpaque->Insert(oPrimitive, 0, nullptr)) << rCase.m_pName;
        // The module appends the drawn items across the cases, so the list is emptied for index 0
        // to be the item of this case.
        m_oModule.m_vItems.clear();
        DrawSteps(*m_pOpaque);
        ASSERT_EQ(m_oModule.m_vItems.size(), 1u) << rCase.m_pName;
        const oSDrawItem& rItem = m_oModule.m_vItems[0];
        if (!rCase.m_bSkinned)
        {
            EXPECT_EQ(rItem.m_pm4Bones, nullptr) << rCase.m_pName;
            EXPECT_EQ(rItem.m_uBoneCount, 0u) << rCase.m_pName;
            continue;
        }
        // The item points straight at the arrays of the pose and the map, so both have to stay
        // alive and unresized until the item is drawn.
        EXPECT_EQ(rItem.m_pm4Bones, oFull.m_vBoneMatrices.Data());
        EXPECT_EQ(rItem.m_piBoneIndices, oMap.m_viSkeletonBoneOfMeshBone.Data());
        // The count is the length of the map, 3, and not the number of matrices in the pose, 2.
        EXPECT_EQ(rItem.m_uBoneCount, 3u) << "one matrix per mesh bone";
        EXPECT_EQ(rItem.m_pSkeleton, &oSkeleton);
    }
}

// The pool hands every node out once until it comes back; once all are
// back, takes start again at the first chunk, in address order.
TEST(oCDrawNodePoolTest, NodesAreOutOnceAndStartOverInAddressOrderWhenAllAreBack)
{
    constexpr std::uint32_t kuChunk = oCDrawNodePool::kuChunkNodes;
    oCDrawNodePool oPool;
    // Holds the nodes that are out at the moment. It is ordered by address, which the give-back
    // step below relies on.
    std::set<oSDrawNode*> sOut;
    std::vector<oSDrawNode*> vTaken;
    const auto Take = [&](std::uint32_t a_uCount) {
        for (std::uint32_t u = 0; u < a_uCount; ++u)
        {
            oSDrawNode* pNode = oPool.Take();
            // The insert fails when the pool hands out a node that has not been given back, so
            // each take also checks that nodes are unique.
            EXPECT_TRUE(sOut.insert(pNode).second) << "a node handed out twice";
            vTaken.push_back(pNode);
        }
    };
    // Two full chunks and 88 nodes need a third chunk, which leaves kuChunk - 88 nodes free. The
    // pool therefore grows by whole chunks.
    Take(2 * kuChunk + 88);
    EXPECT_EQ(oPool.GetNodeCount(), 3 * kuChunk);
    EXPECT_EQ(oPool.GetFreeCount(), kuChunk - 88);
    // Some back one by one, two as a list, then more taken: given nodes
    // come out again, the unused rest of the chunks after them.
    for (std::uint32_t u = 0; u < vTaken.size(); u += 7)
    {
        sOut.erase(vTaken[u]);
        oPool.Give(vTaken[u]);
    }
    // Indices 1 and 2 are not multiples of 7, so the loop above has not given them back already.
    // They are linked by hand because GiveList takes a ready chain with its first node, last node
    // and count.
    vTaken[1]->m_pNext = vTaken[2];
    sOut.erase(vTaken[1]);
    sOut.erase(vTaken[2]);
    oPool.GiveList(vTaken[1], vTaken[2], 2);
    EXPECT_EQ(oPool.GetFreeCount(), 3 * kuChunk - sOut.size());
    // Asks for five nodes more than are free. The free ones have to be used up first, so exactly
    // one chunk is added and kuChunk - 5 of its nodes remain.
    Take(3 * kuChunk - static_cast<std::uint32_t>(sOut.size()) + 5);
    EXPECT_EQ(oPool.GetNodeCount(), 4 * kuChunk);
    EXPECT_EQ(oPool.GetFreeCount(), kuChunk - 5);
    // All back (two lists, highest address first): the next takes walk the
    // first chunk from its start.
    std::vector<oSDrawNode*> vOut(sOut.rbegin(), sOut.rend());
    // The whole chain is linked before it is cut in two, so the last node of the first half still
    // points into the second half. The end of a list is thus given by the last node and the count,
    // not by a null link.
    for (std::size_t u = 0; u + 1 < vOut.size(); ++u)
        vOut[u]->m_pNext = vOut[u + 1];
    const std::size_t uHalf = vOut.size() / 2;
    oPool.GiveList(vOut[0], vOut[uHalf - 1], static_cast<std::uint32_t>(uHalf));
    oPool.GiveList(vOut[uHalf], vOut.back(), static_cast<std::uint32_t>(vOut.size() - uHalf));
    EXPECT_EQ(oPool.GetFreeCount(), oPool.GetNodeCount());
    // Both records start over, so the takes below are checked for uniqueness afresh and vTaken[0]
    // is the first node after the reset.
    sOut.clear();
    vTaken.clear();
    Take(4 * kuChunk);
    EXPECT_EQ(oPool.GetNodeCount(), 4 * kuChunk) << "no chunk added while nodes are free";
    EXPECT_EQ(oPool.GetFreeCount(), 0u);
    // Neighbouring takes must be neighbours in memory, although the nodes came back with the
    // highest address first. Only the first chunk is checked.
    for (std::uint32_t u = 1; u < kuChunk; ++u)
        ASSERT_EQ(vTaken[u], vTaken[u - 1] + 1) << u;
    // Together with the loop above this shows that the walk begins at the lowest node of the
    // chunk.
    EXPECT_EQ(*std::min_element(vTaken.begin(), vTaken.begin() + kuChunk), vTaken[0]);
}

// The pass remembers the variant it chose last; once drawn or cleared it
// asks the shader again (a shader may have released its variants since).
TEST_F(oCRenderPassTest, AVariantChosenBeforeTheShaderReleasedItsVariantsIsAskedForAgain)
{
    oCMaterial* pA = MakeMaterial("A");
    // Drawing and clearing are two ways to empty the pass, and both have to make it forget the
    // variant it remembered.
    for (const bool bDraw : {true, false})
    {
        ASSERT_TRUE(m_pOpaque->Insert(MakePrimitive(pA, 1), 0, nullptr));
        // The second insert uses the same material, so it is the case in which the remembered
        // variant can serve.
        ASSERT_TRUE(m_pOpaque->Insert(MakePrimitive(pA, 2), 0, nullptr));
        EXPECT_EQ(m_pOpaque->GetItemCount(), 2u);
        if (bDraw)
            DrawSteps(*m_pOpaque);
        else
            m_pOpaque->ClearPass();
        // The pass is already empty here, so no filed item still points at a variant that is
        // released.
        SharedShader()->ReleaseVariants();
        ASSERT_EQ(SharedShader()->GetVariantCount(), 0u);
        ASSERT_TRUE(m_pOpaque->Insert(MakePrimitive(pA, 3), 0, nullptr));
        // The count was 0 just before, so 1 shows that the insert went back to the shader instead
        // of using the remembered pointer.
        EXPECT_EQ(SharedShader()->GetVariantCount(), 1u) << (bDraw ? "drawn" : "cleared");
        // The item is filed under the variant the shader holds now.
        const oSDrawItem* pItem = nullptr;
        // The pass may keep entries for buckets that have been emptied, so those with a count of 0
        // are skipped. Finding a second filled one fails the test.
        for (const oCMaterialRenderPass::oSBucketEntry& rEntry : m_pOpaque->GetBuckets())
            if (rEntry.m_pBucket->m_uCount != 0)
            {
                EXPECT_EQ(pItem, nullptr) << "one filled bucket";
                pItem = &rEntry.m_pBucket->m_pFirst->m_oItem;
                EXPECT_EQ(pItem->m_pVariant, rEntry.m_pVariant);
            }
        ASSERT_NE(pItem, nullptr);
        oSShaderVariantKey oKey;
        oSDrawItem oProbe(MakePrimitive(pA, 4));
        // An inserted item without lights takes the layer's list, so the probe gets the same list.
        // Otherwise its key could differ in the light count and name another variant.
        oProbe.m_pForwardLights = &m_pLayer->m_oForwardLights;
        m_pOpaque->BuildVariantKey(oProbe, 0, oKey);
        EXPECT_EQ(pItem->m_pVariant, SharedShader()->GetVariant(oKey, nullptr));
        // Leaves the pass empty for the second round, which expects exactly two items after its
        // own two inserts.
        m_pOpaque->ClearPass();
    }
}

TEST_F(oCRenderPassTest, BucketsAreKeyedByVariantAndDrawnInKeyOrder)
{
    oCShader* pOther = MakeShader("other");
    oCMaterial* pA = MakeMaterial("A");
    oCMaterial* pC = MakeMaterial("C", 0, pOther);
    m_pOpaque->Insert(MakePrimitive(pA, 1), 0, nullptr);
    m_pOpaque->Insert(MakePrimitive(pC, 2), 0, nullptr);
    m_pOpaque->Insert(MakePrimitive(pA, 3), 0, nullptr);
    ASSERT_EQ(m_pOpaque->GetBuckets().Count(), 2u);
    const auto& rvBuckets = m_pOpaque->GetBuckets();
    // The buckets are sorted by the address of their variant. Which shader comes first therefore
    // depends on where the variants were allocated and can change from run to run.
    EXPECT_LT(reinterpret_cast<uintptr_t>(rvBuckets[0].m_pVariant), reinterpret_cast<uintptr_t>(rvBuckets[1].m_pVariant));
    const std::vector<std::string> vSteps = DrawSteps(*m_pOpaque);
    // Each bucket binds its program once and holds its own items only.
    const bool bSharedFirst = rvBuckets[0].m_pVariant->m_pShader == SharedShader();
    // Items 1 and 3 were inserted around item 2 but share a variant, so they are drawn in one run,
    // the later one first.
    const std::vector<std::string> vShared{"program shared", "material A", "draw 3", "draw 1", "end program"};
    const std::vector<std::string> vOther{"program other", "material C", "draw 2", "end program"};
    std::vector<std::string> vExpected{"state depth write 1"};
    // The expected steps are put together in the order the bucket addresses gave, so the test
    // holds for either allocation order.
    for (const auto* pRun : bSharedFirst ? std::vector<const std::vector<std::string>*>{&vShared, &vOther}
                                         : std::vector<const std::vector<std::string>*>{&vOther, &vShared})
        vExpected.insert(vExpected.end(), pRun->begin(), pRun->end());
    EXPECT_EQ(vSteps, vExpected);
}

TEST_F(oCRenderPassTest, TransparentItemsDrawFarToNearKeepingEqualDistancesInOrder)
{
    oCMaterial* pGlass = MakeMaterial("glass", 2);
    // DrawSteps runs the pass without rendering the layer, so the view context is built by hand
    // before the items go in.
    m_pTransparent->m_oViewContext.Build(oCMatrix4(), oCMatrix4());
    // Inserted 5, 10 (first), 10 (second): the list holds them most recent first.
    m_pTransparent->Insert(MakePrimitive(pGlass, 5, 5.0f), 0, nullptr);
    m_pTransparent->Insert(MakePrimitive(pGlass, 10, 10.0f), 0, nullptr);
    m_pTransparent->Insert(MakePrimitive(pGlass, 11, 10.0f), 0, nullptr);
    // The list is 11, 10, 5 before sorting, which is far to near already. 11 and 10 are equally
    // far, so a stable sort leaves 11, the more recent one, in front.
    EXPECT_EQ(DrawSteps(*m_pTransparent), (std::vector<std::string>{"state depth write 0", "program shared",
                                                                    "material glass", "draw 11", "draw 10", "draw 5",
                                                                    "end program"}));
    // Near to far on the same items.
    m_pTransparent->m_uSortMode = oCMaterialRenderPass::SortNearToFar;
    // Inserted as 10, 5, 11, so the list reads 11, 5, 10. Near to far moves 5 to the front and
    // keeps 11 before 10, which gives 5, 11, 10.
    m_pTransparent->Insert(MakePrimitive(pGlass, 10, 10.0f), 0, nullptr);
    m_pTransparent->Insert(MakePrimitive(pGlass, 5, 5.0f), 0, nullptr);
    m_pTransparent->Insert(MakePrimitive(pGlass, 11, 10.0f), 0, nullptr);
    EXPECT_EQ(DrawSteps(*m_pTransparent), (std::vector<std::string>{"state depth write 0", "program shared",
                                                                    "material glass", "draw 5", "draw 11", "draw 10",
                                                                    "end program"}));
}

TEST_F(oCRenderPassTest, ADisabledLayerTakesPrimitivesAndDrawsNothing)
{
    m_pLayer->m_bEnabled = false;
    // Insert answers true although nothing is filed, so true means that the primitive is dealt
    // with and not that it will be drawn.
    EXPECT_TRUE(m_pOpaque->Insert(MakePrimitive(MakeMaterial("A"), 1), 0, nullptr));
    EXPECT_EQ(m_pOpaque->GetItemCount(), 0u);
    // Not even the render state is applied, unlike an enabled pass without items, which still
    // records that one step.
    EXPECT_TRUE(DrawSteps(*m_pOpaque).empty());
}

TEST_F(oCRenderPassTest, AFailedVariantFallsBackAndAFailedFallbackDropsTheItem)
{
    oCShader* pBroken = MakeShader("broken");
    oCShader* pAlsoBroken = MakeShader("also broken");
    // The module reports failure when a variant of one of these shaders is created. The shared
    // shader, which the fallback uses at first, still compiles.
    m_oModule.m_sFailing = {pBroken, pAlsoBroken};
    oCMaterial* pFallback = MakeMaterial("fallback");
    m_oModule.m_pDefaultMaterial = pFallback;
    EXPECT_TRUE(m_pOpaque->Insert(MakePrimitive(MakeMaterial("A", 0, pBroken), 1), 0, nullptr));
    // Only the material and its program are replaced; the geometry is still that of primitive 1.
    EXPECT_EQ(DrawSteps(*m_pOpaque), (std::vector<std::string>{"state depth write 1", "program shared",
                                                               "material fallback", "draw 1", "end program"}));
    // The fallback fails as well: nothing is filed, nothing drawn with a
    // program that does not exist.
    pFallback->m_rShader.HoldResource(pAlsoBroken);
    // The fallback now has a failing shader of its own, so the insert has to stop there and report
    // false instead of falling back once more.
    EXPECT_FALSE(m_pOpaque->Insert(MakePrimitive(MakeMaterial("B", 0, pBroken), 2), 0, nullptr));
    EXPECT_EQ(m_pOpaque->GetItemCount(), 0u);
    // No fallback at all: dropped too.
    m_oModule.m_pDefaultMaterial = nullptr;
    EXPECT_FALSE(m_pOpaque->Insert(MakePrimitive(MakeMaterial("C", 0, pBroken), 3), 0, nullptr));
    EXPECT_EQ(m_pOpaque->GetItemCount(), 0u);
}

TEST_F(oCRenderPassTest, InsertsOffTheMainThreadWaitForTheirVariantAndReplayInOrder)
{
    // A new shader has no compiled variant yet, which is what makes inserts from another thread
    // wait.
    oCShader* pFresh = MakeShader("fresh");
    oCMaterial* pMaterial = MakeMaterial("M", 0, pFresh);
    std::vector<oSDrawPrimitive> vPrimitives;
    // The primitives are made before the worker starts, because MakePrimitive changes the name map
    // and the box list of the fixture.
    for (uint32_t i = 1; i <= 3; ++i)
        vPrimitives.push_back(MakePrimitive(pMaterial, i));
    std::vector<int> vTaken;
    std::thread oWorker([&] {
        for (const oSDrawPrimitive& rPrimitive : vPrimitives)
            vTaken.push_back(m_pOpaque->Insert(rPrimitive, 0, nullptr) ? 1 : 0);
    });
    // The join comes before any check, as vTaken and the pass are not guarded by a lock in this
    // test.
    oWorker.join();
    // A held back insert answers 0, so to the caller it looks like a refused one. Only the
    // deferred count shows that it is waiting.
    EXPECT_EQ(vTaken, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(oGetDeferredInsertCount(), 3u);
    EXPECT_EQ(m_pOpaque->GetItemCount(), 0u);
    // The parser replays them once its phases are done, in their order.
    m_pLayer->GetParser().OnInsertionPhasesDone();
    EXPECT_EQ(oGetDeferredInsertCount(), 0u);
    // The replay files 1, 2, 3 in the order of insertion, and drawing the most recent first then
    // gives 3, 2, 1, just as for inserts made on the main thread.
    EXPECT_EQ(DrawSteps(*m_pOpaque), (std::vector<std::string>{"state depth write 1", "program fresh", "material M",
                                                               "draw 3", "draw 2", "draw 1", "end program"}));
}

TEST_F(oCRenderPassTest, APassThatGoesBeforeTheReplayTakesItsWaitingInsertsWithIt)
{
    // Inserts off the main thread wait for the replay, one of them in a pass
    // of its own storage; before the replay that pass is destroyed, or
    // another is built in its storage. The other pass's inserts replay in
    // their order; the one of the pass that went reaches neither it nor the
    // pass built in its place.
    enum class oEAct
    {
        Nothing,
        Destroy,
        Rebuild,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        // Three inserts wait, one of them for the pass of its own. When that pass goes, its insert
        // goes with it at once, leaving 2 before any replay.
        std::uint32_t m_uWaitingAfterAct;
        std::uint32_t m_uItemsInOwnPass;
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 3u, 1u},
        {"destroy the pass", oEAct::Destroy, 2u, 0u},
        {"rebuild the pass in place", oEAct::Rebuild, 2u, 0u},
    };
    for (const oSCase& c : aCases)
    {
        // A new shader for each case: the replay of an earlier case has its variant compiled by
        // then, and an insert with a ready variant need not wait.
        oCShader* pFresh = MakeShader("fresh");
        oCMaterial* pMaterial = MakeMaterial("M", 0, pFresh);
        // Allocated by hand and not added to the layer, so that the test decides when the pass
        // ends and can use its storage again.
        auto* pOwn = new oCAutoMaterialRenderPass("Own");
        std::thread oWorker([&] {
            m_pOpaque->Insert(MakePrimitive(pMaterial, 1), 0, nullptr);
            // The insert into the other pass sits between the two of the opaque pass, so taking it
            // out must leave the order of its neighbours as it was.
            pOwn->Insert(MakePrimitive(pMaterial, 2), 0, nullptr);
            m_pOpaque->Insert(MakePrimitive(pMaterial, 3), 0, nullptr);
        });
        oWorker.join();
        ASSERT_EQ(oGetDeferredInsertCount(), 3u) << c.m_pWhat;
        if (c.m_eAct == oEAct::Destroy)
        {
            delete pOwn;
            pOwn = nullptr;
        }
        else if (c.m_eAct == oEAct::Rebuild)
        {
            // The new pass has the same address as the old one. A queue that still held insert 2
            // by its pass pointer would file it in the new pass, which is expected to have 0
            // items.
            pOwn->~oCAutoMaterialRenderPass();
            new (pOwn) oCAutoMaterialRenderPass("Own again");
        }
        EXPECT_EQ(oGetDeferredInsertCount(), c.m_uWaitingAfterAct) << c.m_pWhat;
        m_pLayer->GetParser().OnInsertionPhasesDone();
        EXPECT_EQ(oGetDeferredInsertCount(), 0u) << c.m_pWhat;
        // Items 1 and 3 are replayed in order in each case, so the opaque pass draws 3 and then 1
        // whatever happened to the other pass.
        EXPECT_EQ(DrawSteps(*m_pOpaque), (std::vector<std::string>{"state depth write 1", "program fresh", "material M",
                                                                   "draw 3", "draw 1", "end program"}))
            << c.m_pWhat;
        if (pOwn != nullptr)
        {
            EXPECT_EQ(pOwn->GetItemCount(), c.m_uItemsInOwnPass) << c.m_pWhat;
            // After a rebuild this deletes the pass constructed in place; the storage still comes
            // from the first new, so one delete ends both.
            delete pOwn;
        }
    }
}

TEST_F(oCRenderPassTest, ItemsTakeTheLayersLightListWhenTheyHaveNone)
{
    oSForwardLight oAmbient;
    oAmbient.m_uKind = oSForwardLight::KindAmbient;
    m_pLayer->m_oForwardLights.Add(oSForwardLightList::ArrayAmbient, oAmbient);
    // The pass is run without a frame of the layer, so the lights are switched on by hand in its
    // view context.
    m_pOpaque->m_oViewContext.m_bLightsEnabled = true;
    m_pOpaque->Insert(MakePrimitive(MakeMaterial("A"), 1), 0, nullptr);
    m_oModule.m_vItems.clear();
    DrawSteps(*m_pOpaque);
    ASSERT_EQ(m_oModule.m_vItems.size(), 1u);
    // Compares addresses: the item refers to the layer's own list and not to a copy, so the list
    // has to stay in place until the item is drawn.
    EXPECT_EQ(m_oModule.m_vItems[0].m_pForwardLights, &m_pLayer->m_oForwardLights);
    EXPECT_EQ(m_oModule.m_vItems[0].GetLightCount(), 1u);
    EXPECT_EQ(m_oModule.m_vItems[0].m_pVariant->m_pShader, SharedShader());
}

TEST(oSMaterialBatch, AMaterialIsBegunOncePerRunAndAgainAfterAnOverrideThatReplacedItsParameters)
{
    // Items by material ('-' none) and override: ' ' none, 'v' vertex
    // parameters only, 'p' pixel parameters, 'g' geometry parameters.
    struct oSCase
    {
        // The two strings run in parallel: character i of each describes item i, so both must have
        // the same length.
        const char* m_pMaterials;
        const char* m_pOverrides;
        bool m_bReuseOverride;
        const char* m_pSteps;
    };
    // In "AAA" with "p  " the first item spoils A's parameters, so A is ended and begun again for
    // the second item, and the third shares that run. A vertex-only override does not break a run,
    // nor does any override when reuse is off. Leading items without a material record nothing,
    // since nothing is bound at the start, while "A-" ends A and begins the null material, shown
    // as a bare "+".
    const oSCase aCases[] = {
        {"AABB", "    ", true, "+A -A +B -B"},
        {"ABA", "   ", true, "+A -A +B -B +A -A"},
        {"AAA", "p  ", true, "+A -A +A -A"},
        {"AAA", "g  ", true, "+A -A +A -A"},
        {"AAA", "pp ", true, "+A -A +A -A +A -A"},
        {"AAA", "p  ", false, "+A -A"},
        {"AA", "v ", true, "+A -A"},
        {"AB", "p ", true, "+A -A +B -B"},
        {"--A", "   ", true, "+A -A"},
        {"A-", "  ", true, "+A -A +"},
        {"", "", true, ""},
    };
    struct oCBatchModule : oCRecordingPassModule
    {
        using oCRecordingPassModule::oCRecordingPassModule;
        void BeginMaterial(oCMaterial* a_pMaterial, oSPassContext*) override
        {
            // Begin steps add the separating space only when something is recorded already. An end
            // step can do so without a test, as it follows a begin.
            m_sSteps += std::string(m_sSteps.empty() ? "" : " ") + "+" + Letter(a_pMaterial);
        }
        void EndMaterial(oCMaterial* a_pMaterial) override { m_sSteps += " -" + Letter(a_pMaterial); }
        static std::string Letter(const oCMaterial* a_pMaterial)
        {
            const std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(a_pMaterial);
            // Turns the made-up address back into its letter: 16 gives 'A' + 1 - 1 = 'A' and 32
            // gives 'B'. Null gives an empty string.
            return uAddress != 0 ? std::string(1, char('A' + uAddress / 16 - 1)) : std::string();
        }
        std::string m_sSteps;
    };
    oCMaterialOverride oVertexOnly;
    // Each of the three overrides has a parameter for one shader stage only, so a row shows the
    // effect of that stage alone.
    oVertexOnly.m_oVxParams.AddFloatParam(oCHashId("u_V"));
    oCMaterialOverride oPixel;
    oPixel.m_oPxParams.AddFloatParam(oCHashId("u_P"));
    oCMaterialOverride oGeometry;
    oGeometry.m_oGsParams.AddFloatParam(oCHashId("u_G"));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pMaterials) + " / \"" + rCase.m_pOverrides + "\"" +
                     (rCase.m_bReuseOverride ? " reused" : ""));
        std::vector<std::string> vUnused;
        // The step list is passed only because the constructor takes one; the begin and end steps
        // of this test go to m_sSteps instead.
        oCBatchModule oModule(&vUnused);
        oSPassContext oPass;
        oSMaterialBatch oBatch(rCase.m_bReuseOverride);
        for (std::size_t i = 0; rCase.m_pMaterials[i] != 0; ++i)
        {
            oSDrawItem oItem;
            // Materials are only compared and named here: A is 16, B 32.
            const char cMaterial = rCase.m_pMaterials[i];
            const std::uintptr_t uAddress = cMaterial == '-' ? 0 : std::uintptr_t(cMaterial - 'A' + 1) * 16;
            oItem.m_pMaterial = reinterpret_cast<oCMaterial*>(uAddress);
            const char cOverride = rCase.m_pOverrides[i];
            oItem.m_pOverride = cOverride == 'v' ? &oVertexOnly
                                : cOverride == 'p' ? &oPixel
                                : cOverride == 'g' ? &oGeometry
                                                   : nullptr;
            // BindFor stands before the place of the draw and ItemDrawn after it, both with the
            // same item. In between, the item's material has to be the bound one, also when it is
            // null.
            oBatch.BindFor(oModule, oItem, &oPass);
            EXPECT_EQ(oBatch.m_pBound, oItem.m_pMaterial) << i;
            oBatch.ItemDrawn(oItem);
        }
        // The last material is still begun after the loop, so its end step comes from this call.
        // With no items nothing is bound and nothing is recorded.
        oBatch.End(oModule);
        EXPECT_EQ(oBatch.m_pBound, nullptr);
        EXPECT_EQ(oModule.m_sSteps, rCase.m_pSteps);
    }
}
