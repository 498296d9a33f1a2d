/*
 * Exercises the billboard, light, mesh and sub-particle renderers on a real scene graph, and the
 * binary form of their settings. A fixture puts holders with known particles on graph nodes and
 * makes renderers from settings objects; a test then calls Render with a recording handler and
 * looks at the primitives handed over, the batches the graph collected, or the lights and
 * sub-effects a renderer keeps. The later fixtures derive from the billboard one and share its
 * graph, material and owning vectors. The settings tests write fields by hand under a chosen minor
 * and load them into a new object. The merging switches and the stop callback are global, so they
 * are put back after use.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scene/oSPrimitiveBatch.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <algorithm>
#include <functional>
#include <vector>

namespace oParticleRendererTest
{
// Creates T through its meta class, so the object has to go back through oDestroySerializable and
// not through delete; the fixtures arrange that by storing it in m_vSettings. The cast is
// unchecked and relies on T's own meta class being the one asked.
template <class T> T* NewSetting()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// Keeps every primitive handed to it; answers m_bAnswer.
struct oSRecordingHandler : oIDrawPrimitiveHandler
{
    // The primitive is stored by value, but the pointers inside it still refer to the transform,
    // bounds and tank of the caller. Tests use this to compare addresses. The entry is added
    // before the callback runs, so a callback already sees it in m_vHanded.
    bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) override
    {
        m_vHanded.push_back(a_rPrimitive);
        // Calling an empty std::function throws, so the callback is tested first.
        if (m_fnOnHandle)
            m_fnOnHandle();
        return m_bAnswer;
    }
    // Goes through HandlePrimitive, so m_vHanded holds a primitive whichever of the two calls
    // delivered it.
    bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) override { return HandlePrimitive(a_rPrimitive); }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    // Null unless a test sets a culler. The merge tests run with null and still expect their
    // batches, so a renderer has to accept a handler that has no culler.
    oIRenderCuller* GetCuller() const override { return m_pCuller; }

    std::vector<oSDrawPrimitive> m_vHanded;
    bool m_bAnswer = true;
    oIRenderCuller* m_pCuller = nullptr;
    std::function<void()> m_fnOnHandle;
};

// Says "culled" for boxes, cones and spheres alike, so a test does not depend on which shape a
// renderer asks about.
struct oSCullEverything : oIRenderCuller
{
    void SetFromSource(const oCMatrix4&, const oSPlaneSet&, const oCVec3&, float, float) override {}
    bool IsBoxCulled(const oCBox3&) const override { return true; }
    bool IsConeCulled(const oCVec3&, const oCVec3&, float, float) const override { return true; }
    bool IsSphereCulled(const oCVec3&, float) const override { return true; }
};

// Deleter for objects made through a meta class. unique_ptr does not call it for a null pointer,
// so an entry that was reset early needs no care.
struct oSDestroySetting
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
struct oSDestroyRuntime
{
    void operator()(oIRsRuntime* a_p) const { oDestroyRsRuntime(a_p); }
};

// A graph with effect holders on their own nodes, billboard settings and
// their renderers, and a material.
class BillboardRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // References resolve through their libraries, as in the engine.
        oSResourceManager::Get().Start();
        // Made after the resource manager has started, and used by Renderer when a test names no
        // material. If the ASSERT below fails, gtest skips the test body, so tests can use
        // m_pMaterial without checking it.
        m_pMaterial = oCreateDynamicMaterial();
        ASSERT_TRUE(m_pMaterial);
    }
    // MergingEnabled and MergeThreshold return references to values shared by all billboard
    // renderers. A test that leaves early through an ASSERT while merging is off would otherwise
    // pass that state on to the tests after it.
    void TearDown() override
    {
        oI3dBillboardParticleRenderer::MergingEnabled() = true;
        oI3dBillboardParticleRenderer::MergeThreshold() = 50;
    }

    // A holder on a new node of the graph with a_uCount live particles along X.
    oCPartHolder3dObject* Holder(uint32_t a_uCount, const oCVec3& a_v3NodeAt = oCVec3())
    {
        // The node is added to the graph, moved and recomputed before the holder goes on it, so
        // its world transform is up to date when the holder's world bounds are worked out below.
        auto* pNode = new oCBasic3dGraphNode();
        EXPECT_TRUE(m_oGraph.AddNode(pNode));
        pNode->SetTranslation(a_v3NodeAt);
        pNode->RecomputeNow(true);
        auto* pHolder = new oCPartHolder3dObject();
        EXPECT_NE(pNode->AttachObject(pHolder), nullptr);
        // Particle u sits at (u, 0, 0) with a half width of 0.5, so a test can tell particles
        // apart by position: Holder(3) gives x = 0, 1 and 2.
        for (uint32_t u = 0; u < a_uCount; ++u)
            pHolder->AddParticleAt(oCVec3(float(u), 0.0f, 0.0f), 0.5f);
        // The order matters: the bounds of the particles are refreshed after the last one is
        // added, and the world bounds are then made from them and the node's transform.
        pHolder->RefreshBounds();
        pHolder->ComputeWorldBounds();
        return pHolder;
    }
    // Returns a pointer that m_vRenderers owns; callers must not destroy it. A null material
    // stands for the fixture's own one.
    oI3dBillboardParticleRenderer* Renderer(uint32_t a_uOrient = 0, oCMaterial* a_pMaterial = nullptr)
    {
        auto* pSetting = NewSetting<oI3dBillboardParticleRendererSettings>();
        m_vSettings.emplace_back(pSetting);
        // The setting is filled in before CreateRuntime, so the renderer starts out with this
        // material and orient type. A later change goes through SettingOf.
        pSetting->m_rMaterial.HoldResource(a_pMaterial ? a_pMaterial : m_pMaterial.Get());
        pSetting->m_eOrientType = a_uOrient;
        auto* pRenderer = static_cast<oI3dBillboardParticleRenderer*>(pSetting->CreateRuntime());
        m_vRenderers.emplace_back(pRenderer);
        return pRenderer;
    }
    // Gives the object the renderer works from and not a copy: releasing the material through it
    // is enough to stop the renderer from drawing.
    oI3dBillboardParticleRendererSettings* SettingOf(oI3dBillboardParticleRenderer* a_pRenderer)
    {
        return static_cast<oI3dBillboardParticleRendererSettings*>(a_pRenderer->GetSettings());
    }
    // Collects the tanks in the graph's order, newest batch first, and skips batches that have no
    // particle tank. The pointers refer to tanks inside the batches: they stay good over
    // ResetPrimitiveBatches but not over ClearPrimitiveBatches.
    std::vector<oCParticleTank*> BatchTanks()
    {
        std::vector<oCParticleTank*> v;
        for (const oSPrimitiveBatch* pBatch : m_oGraph.GetPrimitiveBatches())
            if (oCParticleTank* p = oGetParticleBatchTank(*pBatch))
                v.push_back(p);
        return v;
    }

    // Members are destroyed from last to first: the renderers go before the settings they point
    // to, then the material, and the graph goes last. Moving a member changes that order.
    oCSceneGraph m_oGraph;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    std::vector<std::unique_ptr<oISerializable, oSDestroySetting>> m_vSettings;
    std::vector<std::unique_ptr<oIRsRuntime, oSDestroyRuntime>> m_vRenderers;
};
} // namespace oParticleRendererTest

using namespace oParticleRendererTest;

// Render either appends the particles to a batch of the graph or hands one primitive to the
// handler. It merges when the live count is below the threshold of 50, the renderer is mergeable
// and merging is switched on. Each case checks both outputs, so a renderer that did both at once
// would fail.
TEST_F(BillboardRenderer, SmallMergeableEffectsGoToBatchesOthersAreDrawnDirectly)
{
    struct oSCase
    {
        uint32_t m_uLive;
        bool m_bMergeable;
        bool m_bMergingOn;
        bool m_bDirect;
    };
    // The first two rows pin the edge of the threshold: 49 merges and 50 is drawn directly. The
    // next two stay at 49 and switch off one condition each. The last shows that a single particle
    // is enough for a batch.
    const oSCase aCases[] = {
        {49, true, true, false}, {50, true, true, true}, {49, false, true, true}, {49, true, false, true},
        {1, true, true, false},
    };
    for (const oSCase& r : aCases)
    {
        oI3dBillboardParticleRenderer::MergingEnabled() = r.m_bMergingOn;
        oCPartHolder3dObject* pHolder = Holder(r.m_uLive);
        // Orient type 2 differs from the default of 0, so finding 2 in m_uBatchValue proves that
        // the value came from the setting.
        oI3dBillboardParticleRenderer* pRenderer = Renderer(2);
        pRenderer->m_bMergeable = r.m_bMergeable;
        oSRecordingHandler oHandler;
        const bool bAnswer = pRenderer->Render(oHandler, *pHolder);
        const auto vBatches = BatchTanks();
        if (r.m_bDirect)
        {
            EXPECT_TRUE(bAnswer) << r.m_uLive;
            ASSERT_EQ(oHandler.m_vHanded.size(), 1u) << r.m_uLive;
            const oSDrawPrimitive& p = oHandler.m_vHanded[0];
            // Both sides are compared as oITank pointers, because a pointer to a base need not
            // have the same address as the object it belongs to.
            EXPECT_EQ(p.m_pParticleData, static_cast<const oITank*>(&pHolder->GetTank()));
            EXPECT_EQ(p.m_pMaterial, m_pMaterial.Get());
            EXPECT_EQ(p.m_uBatchValue, 2u);
            // Addresses are compared here, not values: the primitive refers to the node's own
            // transform and the holder's own bounds. Node and holder therefore have to outlive the
            // recorded primitives.
            EXPECT_EQ(p.m_pTransform, &pHolder->GetNode()->GetWorldTransform());
            EXPECT_EQ(p.m_pBounds, &pHolder->GetWorldBounds());
            EXPECT_EQ(p.m_pPartGeometry, nullptr);
            EXPECT_EQ(pHolder->GetTank().m_uQuadCount, r.m_uLive);
            EXPECT_TRUE(vBatches.empty());
        }
        else
        {
            EXPECT_FALSE(bAnswer) << "a merged effect is never marked drawn";
            EXPECT_TRUE(oHandler.m_vHanded.empty());
            ASSERT_EQ(vBatches.size(), 1u);
            EXPECT_EQ(vBatches[0]->GetLiveCount(), r.m_uLive);
        }
        // Reset empties the batches, Clear takes them off the graph, and the nodes go last.
        // Without this the batch of the first case would still be listed in the second, which
        // expects none.
        m_oGraph.ResetPrimitiveBatches();
        m_oGraph.ClearPrimitiveBatches();
        ASSERT_TRUE(m_oGraph.GetRoot().DeleteAllChildren());
    }
}

// The limit is checked in two places, as the renderer reports it and as it arrives in the
// primitive, so a value lost between the two shows up.
TEST_F(BillboardRenderer, DistanceCullingSetsThePrimitivesDistance)
{
    struct oSCase
    {
        bool m_bEnabled;
        float m_fDistance;
        float m_fExpected;
    };
    // The middle row stores a distance of 10 but has the limit off, and FLT_MAX is expected: a
    // stored distance counts only while the limit is enabled.
    const oSCase aCases[] = {{true, 30.0f, 30.0f}, {false, 10.0f, FLT_MAX}, {true, 10.0f, 10.0f}};
    // 60 particles are above the merge threshold of 50, so Render hands over a primitive that can
    // be inspected and does not fill a batch.
    oCPartHolder3dObject* pHolder = Holder(60);
    for (const oSCase& r : aCases)
    {
        oI3dBillboardParticleRenderer* pRenderer = Renderer();
        oI3dBillboardParticleRendererSettings* pSetting = SettingOf(pRenderer);
        pSetting->UiSetMaxDistanceEnabled(r.m_bEnabled);
        pSetting->UiSetMaxDistance(r.m_fDistance);
        // CreateRuntime has already bound the renderer to this setting, and the distance was
        // changed after that. Detaching with null and applying the setting again makes the
        // renderer take up the new values.
        pRenderer->ApplySettings(nullptr);
        pRenderer->ApplySettings(pSetting);
        EXPECT_EQ(pRenderer->GetMaxDrawDistance(), r.m_fExpected);
        oSRecordingHandler oHandler;
        pRenderer->Render(oHandler, *pHolder);
        ASSERT_EQ(oHandler.m_vHanded.size(), 1u);
        EXPECT_EQ(oHandler.m_vHanded[0].m_fMaxDistance, r.m_fExpected);
    }
}

// The lighting mode alone decides m_bUnlit, while each shadow flag needs the consent of both the
// material and the node. The sort mode and atlas size are written to the holder's tank and not to
// the primitive, so they are read from there.
TEST_F(BillboardRenderer, FlagsComeFromTheNodeAndTheMaterial)
{
    struct oSCase
    {
        uint32_t m_uLighting, m_uReceive, m_uCast, m_uBlend;
        uint8_t m_uNodeFlagsOff;
        bool m_bUnlit, m_bReceives, m_bCasts;
    };
    const uint8_t uCast = oI3dGraphNode::FlagCastsShadows, uReceive = oI3dGraphNode::FlagReceivesShadows;
    // Lighting modes 1 and 2 come out unlit, 0 and 3 lit. Cast mode 1 casts even when blended, but
    // mode 2 casts in the opaque row and not in the blended one. Row four loses its cast flag
    // through the node although the material allows it, and row five loses the receive flag in the
    // same way.
    const oSCase aCases[] = {
        {0, 1, 1, oBLEND_BLEND, 0, false, true, true},   {1, 0, 2, oBLEND_OPAQUE, 0, true, false, true},
        {2, 2, 2, oBLEND_BLEND, 0, true, true, false},   {3, 1, 1, oBLEND_OPAQUE, uCast, false, true, false},
        {0, 1, 0, oBLEND_OPAQUE, uReceive, false, false, false},
    };
    oCPartHolder3dObject* pHolder = Holder(60);
    for (const oSCase& r : aCases)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_eLightingMode = r.m_uLighting;
        pMaterial->m_eReceiveShadows = r.m_uReceive;
        pMaterial->m_eCastShadows = r.m_uCast;
        pMaterial->m_eBlendMode = r.m_uBlend;
        pMaterial->m_uAtlasColumns = 4;
        pMaterial->m_uAtlasRows = 2;
        // All cases share one node, so both flags are set again before the case's own are taken
        // away. Otherwise a flag cleared by one row would stay off for the rows after it.
        pHolder->GetNode()->m_uFlags |= uCast | uReceive;
        // The complement is computed as an int, so it is cut back to the eight bits of the flag
        // field.
        pHolder->GetNode()->m_uFlags &= uint8_t(~r.m_uNodeFlagsOff);
        oI3dBillboardParticleRenderer* pRenderer = Renderer(0, pMaterial.Get());
        oSRecordingHandler oHandler;
        pRenderer->Render(oHandler, *pHolder);
        ASSERT_EQ(oHandler.m_vHanded.size(), 1u);
        const oSDrawPrimitive& p = oHandler.m_vHanded[0];
        EXPECT_EQ(p.m_bUnlit, r.m_bUnlit) << r.m_uLighting;
        EXPECT_EQ(p.m_bReceivesShadows, r.m_bReceives) << r.m_uLighting;
        EXPECT_EQ(p.m_bCastsShadows, r.m_bCasts) << r.m_uLighting;
        // What the render module reads of the tank follows the material.
        const oCParticleTank& rTank = pHolder->GetTank();
        // Opaque particles need no order and get sort mode 0; blended ones are sorted back to
        // front.
        EXPECT_EQ(rTank.m_uSortMode, r.m_uBlend == oBLEND_BLEND ? oITank::SortBackToFront : 0u);
        EXPECT_EQ(rTank.m_uAtlasColumns, 4u);
        EXPECT_EQ(rTank.m_uAtlasRows, 2u);
        EXPECT_TRUE(rTank.m_bAllRecords);
        EXPECT_EQ(rTank.m_uRebuildMode, oITank::RebuildAlways);
    }
}

// The two causes are tried one at a time, first an empty holder with a good material, then a full
// holder without one. The empty holder is below the merge threshold and the full one above it, so
// both ways out of Render are covered, and both the handler and the batches have to stay empty.
TEST_F(BillboardRenderer, NoMaterialOrNoParticleDrawsNothing)
{
    oCPartHolder3dObject* pEmpty = Holder(0);
    oCPartHolder3dObject* pFull = Holder(60);
    oI3dBillboardParticleRenderer* pRenderer = Renderer();
    oSRecordingHandler oHandler;
    EXPECT_FALSE(pRenderer->Render(oHandler, *pEmpty));
    // The renderer still refers to this setting, so the next Render runs without a material, with
    // no need to apply the setting again.
    SettingOf(pRenderer)->m_rMaterial.ReleaseResource();
    EXPECT_FALSE(pRenderer->Render(oHandler, *pFull));
    EXPECT_TRUE(oHandler.m_vHanded.empty());
    EXPECT_TRUE(BatchTanks().empty());
}

// Ten particles would go to a batch if they were visible. Render returns false for a merged effect
// as well as for a culled one, so the return value cannot tell them apart; the empty list of
// batches does.
TEST_F(BillboardRenderer, MergeCandidatesOutsideTheFrustumAreNotAppended)
{
    oCPartHolder3dObject* pHolder = Holder(10);
    oI3dBillboardParticleRenderer* pRenderer = Renderer();
    oSCullEverything oCuller;
    oSRecordingHandler oHandler;
    oHandler.m_pCuller = &oCuller;
    EXPECT_FALSE(pRenderer->Render(oHandler, *pHolder));
    EXPECT_TRUE(oHandler.m_vHanded.empty());
    EXPECT_TRUE(BatchTanks().empty());
}

TEST_F(BillboardRenderer, BatchesShareKeysUpToTheirLimitAndKeepTheFirstReceiveFlag)
{
    // Two small effects, equal but for the receive-shadow flag: one batch,
    // which keeps the flag of the first.
    oCPartHolder3dObject* pFirst = Holder(10);
    // Ten and twenty particles are both below the threshold of 50, so both effects are merged, and
    // a shared batch must hold 10 + 20 = 30.
    oCPartHolder3dObject* pSecond = Holder(20);
    pSecond->GetNode()->m_uFlags &= uint8_t(~oI3dGraphNode::FlagReceivesShadows);
    oI3dBillboardParticleRenderer* pRenderer = Renderer();
    m_pMaterial->m_eReceiveShadows = 2;
    oSRecordingHandler oHandler;
    // The order of the two calls decides the result: the holder whose node still receives shadows
    // comes first, and its flag is the one the batch must show afterwards.
    pRenderer->Render(oHandler, *pFirst);
    pRenderer->Render(oHandler, *pSecond);
    ASSERT_EQ(BatchTanks().size(), 1u);
    EXPECT_EQ(BatchTanks()[0]->GetLiveCount(), 30u);
    EXPECT_TRUE(m_oGraph.GetPrimitiveBatches().GetFirst()->m_bReceivesShadows);
    // Another orient type is another batch.
    Renderer(3)->Render(oHandler, *pFirst);
    EXPECT_EQ(BatchTanks().size(), 2u);

    // 16,000 particles in a batch do not take 400 more: a second batch with
    // the same key starts with all 400.
    m_oGraph.ClearPrimitiveBatches();
    // These tanks belong to no holder and are passed straight to oAppendToParticleBatch. That goes
    // round Render and its threshold, which would refuse to merge sources of this size.
    oCParticleTank oBig, oSmall;
    for (uint32_t u = 0; u < 16000; ++u)
        oBig.AddParticleAt(oCVec3(), 0.5f);
    for (uint32_t u = 0; u < 400; ++u)
        oSmall.AddParticleAt(oCVec3(), 0.5f);
    oSParticleBatchKey oKey;
    oKey.m_pMaterial = m_pMaterial.Get();
    oAppendToParticleBatch(m_oGraph, oKey, oBig, oBatchIdentityMatrix());
    oKey.m_fMaxDistance = 5.0f; // not compared
    oAppendToParticleBatch(m_oGraph, oKey, oSmall, oBatchIdentityMatrix());
    std::vector<oCParticleTank*> vTanks = BatchTanks();
    ASSERT_EQ(vTanks.size(), 2u);
    // The graph lists the newest first.
    EXPECT_EQ(vTanks[1]->GetLiveCount(), 16000u);
    EXPECT_EQ(vTanks[0]->GetLiveCount(), 400u);
    // A later small source fills the oldest batch that has room.
    oAppendToParticleBatch(m_oGraph, oKey, oSmall, oBatchIdentityMatrix());
    vTanks = BatchTanks();
    ASSERT_EQ(vTanks.size(), 2u);
    // The older batch has no room for 400 more and keeps its 16,000. The newer one takes them: 400
    // + 400 = 800.
    EXPECT_EQ(vTanks[1]->GetLiveCount(), 16000u);
    EXPECT_EQ(vTanks[0]->GetLiveCount(), 800u);
    // The newest batch was made from the key that held 5, so it carries that distance, although
    // the distance plays no part in choosing a batch.
    EXPECT_EQ(m_oGraph.GetPrimitiveBatches().GetFirst()->m_fMaxDistance, 5.0f);
}

// Follows one batch through its whole cycle: appended with a scaling matrix, submitted, emptied,
// then filled again. vTanks is read once near the start and used to the end, which works because
// emptying a batch does not destroy its tank.
TEST_F(BillboardRenderer, BatchesCopyIntoWorldSpaceAndAreEmptiedAndDrawnByTheView)
{
    oCParticleTank oSource;
    const uint32_t u = oSource.AddParticleAt(oCVec3(1.0f, 0.0f, 0.0f), 0.5f);
    oSParticle& rParticle = oSource.GetParticle(u);
    rParticle.m_v3Speed = oCVec3(0.0f, 0.0f, 7.0f);
    rParticle.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.0f);
    rParticle.m_v3AxisZ = oCVec3(0.0f, 0.0f, 1.0f);
    oSource.m_v3CameraOffset = oCVec3(0.0f, 0.0f, 2.0f);
    // Rows 0 to 2 are the axes and row 3 is the translation, so this matrix scales by 2 and moves
    // by 10 along X.
    oCMatrix4 m4World;
    m4World.SetRow(0, oCVec3(2.0f, 0.0f, 0.0f));
    m4World.SetRow(1, oCVec3(0.0f, 2.0f, 0.0f));
    m4World.SetRow(2, oCVec3(0.0f, 0.0f, 2.0f));
    m4World.SetRow(3, oCVec3(10.0f, 0.0f, 0.0f));
    oSParticleBatchKey oKey;
    oKey.m_pMaterial = m_pMaterial.Get();
    oKey.m_eOrientType = 3;
    oKey.m_bCastsShadows = true;
    oAppendToParticleBatch(m_oGraph, oKey, oSource, m4World);
    std::vector<oCParticleTank*> vTanks = BatchTanks();
    ASSERT_EQ(vTanks.size(), 1u);
    const oSParticle& rCopy = vTanks[0]->GetParticle(0);
    // 1 * 2 + 10 = 12. The axes below take the scale but not the translation, so their length
    // becomes 2.
    EXPECT_EQ(rCopy.m_v3Position, oCVec3(12.0f, 0.0f, 0.0f));
    EXPECT_EQ(rCopy.m_v3AxisY, oCVec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(rCopy.m_v3AxisZ, oCVec3(0.0f, 0.0f, 2.0f));
    // Each half size of 0.5 is scaled by 2.
    EXPECT_EQ(rCopy.m_v2Size, oCVec2(1.0f, 1.0f));
    // The speed is copied as it stands, without the matrix: it stays 7 where a transformed one
    // would be 14.
    EXPECT_EQ(rCopy.m_v3Speed, oCVec3(0.0f, 0.0f, 7.0f));
    EXPECT_EQ(vTanks[0]->m_v3CameraOffset, oCVec3(0.0f, 0.0f, 2.0f));
    // The length of the camera offset (0, 0, 2), which the batch's tank keeps beside the offset
    // itself.
    EXPECT_EQ(vTanks[0]->m_fCameraDistance, 2.0f);

    // The view draws each non-empty batch once at the identity.
    oSRecordingHandler oHandler;
    EXPECT_EQ(m_oGraph.SubmitPrimitiveBatches(oHandler), 1u);
    ASSERT_EQ(oHandler.m_vHanded.size(), 1u);
    const oSDrawPrimitive& p = oHandler.m_vHanded[0];
    EXPECT_EQ(p.m_pParticleData, static_cast<const oITank*>(vTanks[0]));
    // The records are already in world space, so the batch is drawn at the identity. The address
    // is compared, so oBatchIdentityMatrix has to return the same object on each call.
    EXPECT_EQ(p.m_pTransform, &oBatchIdentityMatrix());
    EXPECT_EQ(p.m_uBatchValue, 3u);
    EXPECT_TRUE(p.m_bCastsShadows);
    // The position (12, 0, 0) less the scaled half size of 1 on each axis gives (11, -1, -1).
    EXPECT_EQ(p.m_pBounds->m_v3Min, oCVec3(11.0f, -1.0f, -1.0f));

    // Before the next parse the batches are emptied: slots released, nothing drawn.
    m_oGraph.ResetPrimitiveBatches();
    EXPECT_EQ(vTanks[0]->GetSlotCount(), 0u);
    EXPECT_EQ(vTanks[0]->GetLiveCount(), 0u);
    // Inverted bounds stand for an empty box, so the old extent cannot leak into the bounds of the
    // next particles.
    EXPECT_TRUE(vTanks[0]->GetBounds().IsInverted());
    oHandler.m_vHanded.clear();
    EXPECT_EQ(m_oGraph.SubmitPrimitiveBatches(oHandler), 0u);
    // The batch stays and is used again; at the shared identity records copy unchanged.
    oAppendToParticleBatch(m_oGraph, oKey, oSource, oBatchIdentityMatrix());
    ASSERT_EQ(BatchTanks().size(), 1u);
    // The same address proves that the emptied batch was taken up again and that no second one was
    // made in its place.
    EXPECT_EQ(BatchTanks()[0], vTanks[0]);
    EXPECT_EQ(vTanks[0]->GetParticle(0).m_v3Position, oCVec3(1.0f, 0.0f, 0.0f));
}

// First saves and loads the current form, then feeds hand-written fields of older minors to the
// reader. The bytes of an empty material reference are cut out of a real save, so the rows of the
// table need not know how a reference is stored.
TEST(BillboardRendererSettings, ReadsEveryMinorAndTheOldClassName)
{
    // The current form: base values, material reference, orient type.
    oI3dBillboardParticleRendererSettings oCurrent;
    oCurrent.UiSetMaxDistanceEnabled(true);
    oCurrent.UiSetMaxDistance(12345.5f);
    oCurrent.m_eOrientType = 4;
    {
        oI3dBillboardParticleRendererSettings oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oCurrent), &oRead));
        EXPECT_TRUE(oRead.IsMaxDistanceEnabled());
        EXPECT_EQ(oRead.GetMaxDistance(), 12345.5f);
        EXPECT_EQ(oRead.m_eOrientType, 4u);
    }
    // The bytes of the (empty) material reference, as the current save holds them.
    const std::vector<uint8_t> vSaved = oSaveBinary(&oCurrent);
    // The unusual distance serves as a marker: its four bytes are searched for in the save, and
    // the reference begins right after them. This needs the file to hold the float in the byte
    // order of the machine running the test.
    const float fMark = 12345.5f;
    std::size_t uMark = 0;
    // The bound u + 4 keeps memcmp inside the vector. The loop does not stop at a match, so the
    // last one counts. An offset of 0 means no match, since a real one is at least 4.
    for (std::size_t u = 0; u + 4 <= vSaved.size(); ++u)
        if (std::memcmp(vSaved.data() + u, &fMark, 4) == 0)
            uMark = u + 4;
    ASSERT_NE(uMark, 0u);
    // Takes what lies between the marker and the last 8 bytes of the save. A field added to the
    // current form behind the reference would change that 8.
    const std::vector<uint8_t> vRef(vSaved.begin() + std::ptrdiff_t(uMark), vSaved.end() - 8);

    // One stored form and what the reader should make of it. m_fnFields writes the values in file
    // order; m_bCulling and m_uOrient are not looked at when m_bLoads is false.
    struct oSCase
    {
        uint32_t m_uBaseMinor, m_uMinor;
        bool m_bOldName;
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
        bool m_bLoads;
        bool m_bCulling;
        uint32_t m_uOrient;
    };
    auto Ref = [&](oCBinaryFileBuilder& b) { b.Raw(vRef.data(), vRef.size()); };
    // With a base of minor 2 a row starts with the active flag, the culling flag and the distance.
    // The last three rows must be refused: orient type 5, although 4 loaded above; the word of -1,
    // which is far above 4 when read unsigned; and a distance that is not a number.
    const oSCase aCases[] = {
        // Minor 0 drops a reference and has no material.
        {2, 0, false, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(1).Float(3.0f); Ref(b); }, true, true, 0},
        // The old class name at minor 1: orient type 0.
        {2, 1, true, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0.0f); Ref(b); }, true, false, 0},
        // A base of minor 1 stores no culling values.
        {1, 2, false, [&](oCBinaryFileBuilder& b) { b.Byte(0); Ref(b); b.Word(3); }, true, false, 3},
        {2, 2, false, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0.0f); Ref(b); b.Word(5); }, false, false, 0},
        {2, 2, false, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0.0f); Ref(b); b.Word(uint32_t(-1)); }, false,
         false, 0},
        {2, 2, false, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(1).Float(0.0f / 0.0f); Ref(b); b.Word(0); }, false,
         false, 0},
    };
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        // The base class and the derived class each have their own minor in the file, so old and
        // new forms of the two can be mixed.
        oFile.Version(oI3dParticleRendererSetting::ClassId, r.m_uBaseMinor);
        oFile.Version(oI3dBillboardParticleRendererSettings::ClassId, r.m_uMinor);
        r.m_fnFields(oFile.Fields());
        std::vector<uint8_t> vBytes = oFile.Bytes();
        if (r.m_bOldName)
        {
            // Both names are 37 characters: the class table entry is renamed in place.
            const char* szNew = "oI3dBillboardParticleRendererSettings";
            const char* szOld = "oI3dParticleRendererBillboardSettings";
            bool bRenamed = false;
            // The equal length is what allows the overwrite: no length or offset in the file has
            // to change. The bound u + 37 keeps the comparison inside the vector.
            for (std::size_t u = 0; u + 37 <= vBytes.size(); ++u)
                if (std::memcmp(vBytes.data() + u, szNew, 37) == 0)
                {
                    std::memcpy(vBytes.data() + u, szOld, 37);
                    bRenamed = true;
                }
            // Without this check a failed search would leave the new name in place, and the case
            // would pass without trying the old one.
            ASSERT_TRUE(bRenamed);
        }
        oI3dBillboardParticleRendererSettings oRead;
        EXPECT_EQ(oLoadBinary(vBytes, &oRead), r.m_bLoads) << r.m_uMinor << " " << r.m_bOldName;
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oRead.IsMaxDistanceEnabled(), r.m_bCulling) << r.m_uMinor;
        EXPECT_EQ(oRead.m_eOrientType, r.m_uOrient) << r.m_uMinor;
        EXPECT_TRUE(oRead.Ui_GetMaterialRef().IsEmpty());
    }
}

// --- light particle renderer

#include "Engine/Scene/oC3dLights.h"
#include "Engine/Vfx/Particles/oC3dLightParticleRenderer.h"

namespace oParticleRendererTest
{
// Adds renderers that answer particles with omni lights. They hand no primitives over, so the
// tests look at the children of the holder's node and at the renderer's own list of lights.
class LightRenderer : public BillboardRenderer
{
protected:
    // a_iMax limits how many particles get a light at once. It is set before CreateRuntime so that
    // the renderer starts with it.
    oC3dLightParticleRenderer* Lights(int32_t a_iMax = 10)
    {
        auto* pSetting = NewSetting<oC3dLightParticleRendererSettings>();
        m_vSettings.emplace_back(pSetting);
        pSetting->m_iMaxLights = a_iMax;
        auto* pRenderer = static_cast<oC3dLightParticleRenderer*>(pSetting->CreateRuntime());
        m_vRenderers.emplace_back(pRenderer);
        return pRenderer;
    }
    // Counts the direct children of exactly the omni light class; other children of the node are
    // passed over. A light that stays in the renderer's pool but has left the node is not counted,
    // which is how the tests tell the two apart.
    static uint32_t LightsOn(const oI3dGraphNode& a_rNode)
    {
        uint32_t u = 0;
        for (const oI3dGraphNode* p : a_rNode.GetChildren())
            u += p->GetClassHash() == oC3dOmniLight::StaticClassId ? 1 : 0;
        return u;
    }
};
} // namespace oParticleRendererTest

// Render returns false here, and OnStepDone is what places the lights. The test takes one renderer
// through a full tank, a shrinking one and an empty one, so each stage depends on the state the
// last one left.
TEST_F(LightRenderer, LightsTheFirstQualifyingParticlesUpToTheMaximum)
{
    oCPartHolder3dObject* pHolder = Holder(25);
    oCParticleTank& rTank = pHolder->GetTank();
    // The three colour parts all differ, so the green value of 0.5 checked on the lights further
    // down cannot come from another channel.
    for (uint32_t u = 0; u < 25; ++u)
        rTank.GetParticle(u).m_oColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
    // A black particle and one of no width take no light; the next ones do.
    rTank.GetParticle(1).m_oColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The width factor alone is zero, so the height does not save the particle from being skipped.
    rTank.GetParticle(3).m_v2SizeFactor = oCVec2(0.0f, 1.0f);
    oC3dLightParticleRenderer* pRenderer = Lights(10);
    EXPECT_FALSE(pRenderer->IsParallelSafe());
    oSRecordingHandler oHandler;
    EXPECT_FALSE(pRenderer->Render(oHandler, *pHolder));
    EXPECT_TRUE(pRenderer->OnStepDone(*pHolder));
    ASSERT_EQ(pRenderer->GetLights().Count(), 10u);
    EXPECT_EQ(LightsOn(*pHolder->GetNode()), 10u);
    // Particles 1 and 3 are skipped and the next ones move up, so ten lights reach as far as
    // particle 11: twelve looked at, less two.
    const uint32_t auLit[10] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (uint32_t k = 0; k < 10; ++k)
    {
        const oC3dOmniLight* pLight = pRenderer->GetLights()[k];
        // The light is a child of the holder's node, so its local translation is the particle's
        // position as it stands.
        EXPECT_EQ(pLight->GetTranslation(), rTank.GetParticle(auLit[k]).m_v3Position) << k;
        EXPECT_EQ(pLight->m_uPipelineMask, 2u);
        EXPECT_EQ(pLight->m_cColor.m_fG, 0.5f);
    }

    // Radius: factor 2 on a half width of 0.5 gives 1, the inner distance 0.
    auto* pSetting = static_cast<oC3dLightParticleRendererSettings*>(pRenderer->GetSettings());
    pSetting->m_fRadiusFactor = 2.0f;
    // The new factor takes effect at the next OnStepDone without the setting being applied again,
    // so the radius is read from the setting at each step.
    pRenderer->OnStepDone(*pHolder);
    EXPECT_EQ(pRenderer->GetLights()[0]->m_fDistMax, 1.0f);
    EXPECT_EQ(pRenderer->GetLights()[0]->m_fDistMin, 0.0f);

    // From 8 live particles to 3: five lights leave the node and stay in the pool.
    pRenderer->ApplySettings(nullptr);
    pSetting->m_iMaxLights = 10;
    pRenderer->ApplySettings(pSetting);
    // Kills the last live particle each time, so indices 0 to 7 still name the ones that remain.
    while (rTank.GetLiveCount() > 8)
        rTank.KillParticle(rTank.GetLiveCount() - 1);
    // Copies particle 0 over the rest. The black particle and the one without width disappear, all
    // eight qualify, and the number of lights equals the number of particles.
    for (uint32_t u = 0; u < 8; ++u)
        rTank.GetParticle(u) = rTank.GetParticle(0);
    pRenderer->OnStepDone(*pHolder);
    EXPECT_EQ(LightsOn(*pHolder->GetNode()), 8u);
    while (rTank.GetLiveCount() > 3)
        rTank.KillParticle(rTank.GetLiveCount() - 1);
    pRenderer->OnStepDone(*pHolder);
    EXPECT_EQ(LightsOn(*pHolder->GetNode()), 3u);
    // The pool still has the ten lights of the first step: neither applying the settings again nor
    // needing fewer lights has made it smaller.
    EXPECT_EQ(pRenderer->GetLights().Count(), 10u);
    // An empty tank frees them all at the next step.
    while (rTank.GetLiveCount() > 0)
        rTank.KillParticle(0);
    // OnStep is the call that frees the pool, once it finds a tank without live particles.
    // OnStepDone, used above, only took lights off the node.
    pRenderer->OnStep(rTank, oSTime());
    EXPECT_EQ(pRenderer->GetLights().Count(), 0u);
    EXPECT_EQ(LightsOn(*pHolder->GetNode()), 0u);
}

// The lights are children of the node and are destroyed with it, while the renderer keeps a list
// of them. Their entries have to turn null, or a later step would use freed lights.
TEST_F(LightRenderer, ANodeDeletedUnderTheLightsLeavesNoDanglingLight)
{
    oCPartHolder3dObject* pHolder = Holder(4);
    oC3dLightParticleRenderer* pRenderer = Lights(10);
    pRenderer->OnStepDone(*pHolder);
    ASSERT_EQ(pRenderer->GetLights().Count(), 4u);
    // The node goes with its children, the lights among them.
    delete pHolder->GetNode();
    for (const oC3dOmniLight* p : pRenderer->GetLights())
        EXPECT_EQ(p, nullptr);
    // Stopping without clearing keeps the list at its length of four, null entries included;
    // stopping with clearing empties it.
    pRenderer->OnEffectStop(false);
    EXPECT_EQ(pRenderer->GetLights().Count(), 4u);
    pRenderer->OnEffectStop(true);
    EXPECT_EQ(pRenderer->GetLights().Count(), 0u);
}

// Three hand-written forms are read: minor 0 with a dropped bool and no flag at the end, minor 1
// with the flag, and minor 2 with a value that must be refused.
TEST(LightRendererSettings, ReadsEveryMinor)
{
    oC3dLightParticleRendererSettings oCurrent;
    oCurrent.m_fRadiusFactor = 3.0f;
    oCurrent.m_bFlag = false;
    {
        oC3dLightParticleRendererSettings oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oCurrent), &oRead));
        EXPECT_EQ(oRead.m_fRadiusFactor, 3.0f);
        EXPECT_FALSE(oRead.m_bFlag);
    }
    struct oSCase
    {
        uint32_t m_uMinor;
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
        bool m_bLoads;
        bool m_bFlag;
        int32_t m_iMax;
    };
    // The four floats in file order. The first is read back as m_fDiffuseIntensity and the last as
    // m_fInnerRadiusRatio; the third is the one a row can choose.
    auto Values = [](oCBinaryFileBuilder& b, float a_fRadius) { b.Float(2.0f).Float(0.5f).Float(a_fRadius).Float(0.25f); };
    // Row one stores no flag, so m_bFlag keeps the true of a new object. Row two shows that a
    // maximum of -1 loads and keeps its sign. Row three has an infinite third float and must fail;
    // its last two values are not checked.
    const oSCase aCases[] = {
        {0, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0).Byte(1); Values(b, 4.0f); b.Word(7); }, true, true, 7},
        {1, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0); Values(b, 4.0f); b.Word(uint32_t(-1)).Byte(0); },
         true, false, -1},
        {2, [&](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0); Values(b, 1.0f / 0.0f); b.Word(7).Byte(0); },
         false, true, 10},
    };
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dLightParticleRendererSettings::ClassId, r.m_uMinor);
        r.m_fnFields(oFile.Fields());
        oC3dLightParticleRendererSettings oRead;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRead), r.m_bLoads) << r.m_uMinor;
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oRead.m_bFlag, r.m_bFlag) << r.m_uMinor;
        EXPECT_EQ(oRead.m_iMaxLights, r.m_iMax) << r.m_uMinor;
        EXPECT_EQ(oRead.m_fDiffuseIntensity, 2.0f);
        EXPECT_EQ(oRead.m_fInnerRadiusRatio, 0.25f);
    }
}

// --- mesh particle renderer

#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"

#include <cmath>

namespace oParticleRendererTest
{
// Adds geometries and renderers that draw a mesh for each particle. Such a renderer keeps
// matrices, part bounds and override records in arrays of its own, and the tests compare
// primitives and handles with these.
class MeshRenderer : public BillboardRenderer
{
protected:
    // A dynamic geometry of a_uParts parts, each with a unit box buffer.
    oCTResourcePtr<oCGeometry> Geometry(uint32_t a_uParts)
    {
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        for (uint32_t i = 0; i < a_uParts; ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
            // The box is centred on the origin, so after transforming, its centre is the position
            // of the particle.
            pBuffer->m_b3Bounds = oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f));
            pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
            pMesh->m_pMaterial.Assign(m_pMaterial.Get());
            pGeometry->AddMesh(pMesh.Get());
        }
        return pGeometry;
    }
    // a_fnSet may change the setting before a renderer is made from it. The default of null gives
    // an empty function, which is tested before the call.
    oI3dMeshParticleRenderer* Meshes(oCGeometry* a_pGeometry, const std::function<void(oI3dMeshParticleRendererSettings&)>& a_fnSet = nullptr)
    {
        auto* pSetting = NewSetting<oI3dMeshParticleRendererSettings>();
        m_vSettings.emplace_back(pSetting);
        pSetting->m_rGeometry.HoldResource(a_pGeometry);
        if (a_fnSet)
            a_fnSet(*pSetting);
        // The renderer looks parameters up by id and not by name. This has to run after a_fnSet,
        // which may have changed the names, and before the renderer is made.
        pSetting->RebuildParamIds();
        auto* pRenderer = static_cast<oI3dMeshParticleRenderer*>(pSetting->CreateRuntime());
        m_vRenderers.emplace_back(pRenderer);
        return pRenderer;
    }
};
} // namespace oParticleRendererTest

// One instanced draw needs at least two particles, a geometry of one part and no values of their
// own per particle. Otherwise there is one primitive for each particle and part, so the number of
// primitives tells which path was taken.
TEST_F(MeshRenderer, DrawsInstancedOnlyForOnePartAndTwoParticlesWithoutPerParticleValues)
{
    struct oSCase
    {
        uint32_t m_uParticles, m_uParts;
        const char* m_pColorParam;
        const char* m_pLifeParam;
        uint32_t m_uOverride0;
        uint32_t m_uPrimitives;
        bool m_bInstanced;
        bool m_bRecords;
        uint32_t m_uMask;
    };
    // Without instancing the count is particles times parts: 100 * 2 = 200 in the third row. An
    // override word of 2 asks for no records, while 0 and 1 do, and only 1 sets its bit in the
    // mask.
    const oSCase aCases[] = {
        {1, 1, "", "", 2, 1, false, false, 0},           // one particle is never instanced
        {100, 1, "", "", 2, 1, true, false, 0},          // one draw for all
        {100, 2, "", "", 2, 200, false, false, 0},       // two parts: per particle and part
        {100, 1, "", "u_fLife", 2, 1, true, false, 0},   // the life parameter alone keeps it instanced
        {1, 2, "", "", 0, 2, false, true, 0},            // override word 0 asks for records, mask 0
        {3, 1, "", "", 1, 3, false, true, 1},            // word 1 sets bit 0
        {3, 1, "u_vColor", "", 2, 3, false, true, 0},    // a colour parameter asks for records
    };
    for (const oSCase& r : aCases)
    {
        oCTResourcePtr<oCGeometry> pGeometry = Geometry(r.m_uParts);
        oCPartHolder3dObject* pHolder = Holder(r.m_uParticles);
        oI3dMeshParticleRenderer* pRenderer = Meshes(pGeometry.Get(), [&](oI3dMeshParticleRendererSettings& s) {
            s.m_sColorParam = r.m_pColorParam;
            s.m_sLifeParam = r.m_pLifeParam;
            s.m_aeStateOverride[0] = r.m_uOverride0;
            s.UiSetMaxDistanceEnabled(true);
            s.UiSetMaxDistance(10.0f);
        });
        oSRecordingHandler oHandler;
        EXPECT_TRUE(pRenderer->Render(oHandler, *pHolder));
        ASSERT_EQ(oHandler.m_vHanded.size(), r.m_uPrimitives) << r.m_uParticles << " " << r.m_uParts;
        for (const oSDrawPrimitive& p : oHandler.m_vHanded)
        {
            // The instance count is 0 for a mesh drawn on its own, not 1.
            EXPECT_EQ(p.m_uInstanceCount, r.m_bInstanced ? r.m_uParticles : 0u);
            EXPECT_EQ(p.m_fMaxDistance, FLT_MAX) << "distance culling does not limit meshes";
            EXPECT_EQ(p.m_pMaterial, m_pMaterial.Get());
            EXPECT_EQ(p.m_pOverride != nullptr, r.m_bRecords);
            EXPECT_EQ(p.m_pParticleData, nullptr);
        }
        // There is one record for each particle and not for each part: the row with one particle
        // and two parts gives two primitives but a single record.
        EXPECT_EQ(pRenderer->GetRecords().Count(), r.m_bRecords ? r.m_uParticles : 0u);
        if (r.m_bRecords)
            EXPECT_EQ(pRenderer->GetRecords()[0]->m_uOverrideMask, r.m_uMask);
        EXPECT_TRUE(pRenderer->GetLifeParams().IsEmpty()) << "the life value alone is written nowhere";
        // Primitives run through the parts of one particle before going to the next. With two
        // parts, index 2 is the first part of particle 1, whose bounds are centred at x = 1.
        if (r.m_uParts == 2 && r.m_uParticles == 100)
        {
            // Each part of each particle has its own transformed bounds.
            EXPECT_EQ(oHandler.m_vHanded[2].m_pBounds, &pRenderer->GetPartBounds()[2]);
            EXPECT_EQ(pRenderer->GetPartBounds()[2].GetCenterAxis(0), 1.0f);
        }
        ASSERT_TRUE(m_oGraph.GetRoot().DeleteAllChildren());
    }
}

// Checks scale and position first and the extra rotation after that, on the same renderer. The
// second Render overwrites the matrices of the first, so m4 has to be read before it.
TEST_F(MeshRenderer, PlacesScalesAndTurnsTheMeshByTheParticle)
{
    oCTResourcePtr<oCGeometry> pGeometry = Geometry(1);
    oCPartHolder3dObject* pHolder = Holder(1, oCVec3(10.0f, 0.0f, 0.0f));
    oSParticle& p = pHolder->GetTank().GetParticle(0);
    p.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.0f);
    p.m_v3AxisZ = oCVec3(0.0f, 0.0f, 1.0f);
    // The sizes are half extents, so the mesh is scaled by twice their value: 0.5 gives 1 on X and
    // 0.25 gives 0.5 on Y. Z has no size of its own and takes that of X.
    p.m_v2Size = oCVec2(0.5f, 0.25f);
    oI3dMeshParticleRenderer* pRenderer = Meshes(pGeometry.Get());
    oSRecordingHandler oHandler;
    pRenderer->Render(oHandler, *pHolder);
    const oCMatrix4& m4 = pRenderer->GetMatrices()[0];
    EXPECT_FLOAT_EQ(m4.GetRow(0).Length(), 1.0f);
    EXPECT_FLOAT_EQ(m4.GetRow(1).Length(), 0.5f);
    EXPECT_FLOAT_EQ(m4.GetRow(2).Length(), 1.0f);
    EXPECT_EQ(m4.GetTranslation(), oCVec3(10.0f, 0.0f, 0.0f));

    // Rotation factor (0, 0, 1) and angle pi/2: a quarter turn about the particle's Z axis.
    auto* pSetting = static_cast<oI3dMeshParticleRendererSettings*>(pRenderer->GetSettings());
    pSetting->m_v3RotationFactor = oCVec3(0.0f, 0.0f, 1.0f);
    // With both half sizes at 0.5 the scale is 1, so a row of the turned matrix can be compared
    // directly with an axis of the frame.
    p.m_v2Size = oCVec2(0.5f, 0.5f);
    p.m_fAngle = 1.5707964f;
    // ParticleFrame is static and is not given the setting, so the rotation factor cannot enter
    // here. This yields the axes as they are before the extra turn.
    const oCVec3 v3XBefore = oI3dMeshParticleRenderer::ParticleFrame(p, oCMatrix4()).GetRow(0);
    const oCVec3 v3YBefore = oI3dMeshParticleRenderer::ParticleFrame(p, oCMatrix4()).GetRow(1);
    pRenderer->Render(oHandler, *pHolder);
    const oCVec3 v3XAfter = pRenderer->GetMatrices()[0].GetRow(0);
    // A quarter turn about Z takes the X axis to where Y was, makes it perpendicular to its old
    // direction and leaves Z alone.
    EXPECT_NEAR(v3XAfter.m_fX, v3YBefore.m_fX, 1e-5f);
    EXPECT_NEAR(v3XAfter.m_fY, v3YBefore.m_fY, 1e-5f);
    EXPECT_NEAR(oCVec3::Dot(v3XAfter, v3XBefore), 0.0f, 1e-5f);
    EXPECT_NEAR(pRenderer->GetMatrices()[0].GetRow(2).m_fZ, 1.0f, 1e-5f);
}

// The renderer keeps handles to the parameters inside each record, so that Render can write values
// without looking them up by name. This holds as long as a record stays where it was made, even
// while the array of records grows.
TEST_F(MeshRenderer, RecordsKeepTheirAddressesSoParameterHandlesStayValidAsTheyGrow)
{
    oCTResourcePtr<oCGeometry> pGeometry = Geometry(1);
    oCPartHolder3dObject* pHolder = Holder(2);
    oI3dMeshParticleRenderer* pRenderer = Meshes(pGeometry.Get(), [](oI3dMeshParticleRendererSettings& s) {
        s.m_sColorParam = "u_vColor";
        s.m_sSizeParam = "u_fSize";
    });
    oSRecordingHandler oHandler;
    pRenderer->Render(oHandler, *pHolder);
    ASSERT_EQ(pRenderer->GetRecords().Count(), 2u);
    // Taken before the growth from 2 to 302 particles. If the records themselves were moved, this
    // address would change and the stored handles would point at freed memory.
    const oI3dMeshParticleRenderer::oSParticleRecord* pFirst = pRenderer->GetRecords()[0];
    // Many more particles: the record array grows many times over.
    for (uint32_t u = 0; u < 300; ++u)
        pHolder->AddParticleAt(oCVec3(0.0f, float(u), 0.0f), 0.75f);
    pHolder->GetTank().GetParticle(0).m_oColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    pRenderer->Render(oHandler, *pHolder);
    ASSERT_EQ(pRenderer->GetRecords().Count(), 302u);
    EXPECT_EQ(pRenderer->GetRecords()[0], pFirst);
    for (uint32_t u = 0; u < 302; ++u)
    {
        // GetRecords gives out const records; the cast is there for the lookup only, and nothing
        // is changed through it.
        auto* pRecord = const_cast<oI3dMeshParticleRenderer::oSParticleRecord*>(pRenderer->GetRecords()[u]);
        EXPECT_EQ(pRecord->m_oOverride.m_oPxParams.FindParam(oCHashId("u_vColor")), pRenderer->GetColorParams()[u]);
        EXPECT_EQ(pRecord->m_oOverride.m_oPxParams.FindParam(oCHashId("u_fSize")), pRenderer->GetSizeParams()[u]);
    }
    // m_fY holds the green part, set to 0.5 just before the second Render. A record that already
    // existed therefore gets new values on each Render. Particle 301 below is the last one added,
    // with a size of 0.75.
    EXPECT_EQ(pRenderer->GetColorParams()[0]->GetValue().m_fY, 0.5f);
    EXPECT_EQ(pRenderer->GetSizeParams()[301]->GetValue(), 0.75f);
    // Stopping with clearing frees them.
    pRenderer->OnEffectStop(true);
    EXPECT_TRUE(pRenderer->GetRecords().IsEmpty());
    EXPECT_TRUE(pRenderer->GetColorParams().IsEmpty());
}

// Visit returns true for both kinds of renderer, so its result does not say whether anything was
// replaced; the mesh renderer's geometry does.
TEST_F(MeshRenderer, TheTraverserReplacesTheGeometryOfMeshRenderersOnly)
{
    oCTResourcePtr<oCGeometry> pOld = Geometry(1);
    oCTResourcePtr<oCGeometry> pNew = Geometry(2);
    oI3dMeshParticleRenderer* pRenderer = Meshes(pOld.Get());
    EXPECT_EQ(pRenderer->GetGeometry(), pOld.Get());
    const int iBefore = pNew->GetRefCount();
    {
        // The traverser lives in its own block, so any reference it holds itself is gone before
        // the count is read again. The one reference left over is the one from the replaced
        // geometry.
        oC3dMeshParticleRendererGeomTraverser oTraverser(pNew.Get());
        EXPECT_TRUE(oTraverser.Visit(pRenderer));
        EXPECT_TRUE(oTraverser.Visit(Renderer()));
    }
    EXPECT_EQ(pRenderer->GetGeometry(), pNew.Get());
    EXPECT_EQ(pNew->GetRefCount(), iBefore + 1);
}

// The rows of the table cover two ways a stored array of overrides can differ from the four words
// in memory: it can be shorter or longer.
TEST(MeshRendererSettings, ReadsEveryMinor)
{
    oI3dMeshParticleRendererSettings oCurrent;
    oCurrent.m_v3Scale = oCVec3(1.0f, 2.0f, 3.0f);
    oCurrent.m_sExtraParam1 = "u_fExtra";
    oCurrent.m_aeStateOverride[2] = 1;
    {
        oI3dMeshParticleRendererSettings oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oCurrent), &oRead));
        EXPECT_EQ(oRead.m_v3Scale, oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(oRead.m_aeStateOverride[2], 1u);
        // The ids are built while loading: a named parameter gets an id other than 0, and an empty
        // name gets 0.
        EXPECT_NE(oRead.m_uExtraParam1Id, 0u);
        EXPECT_EQ(oRead.m_uExtraParam2Id, 0u);
        EXPECT_FLOAT_EQ(oRead.GetMaxParticleSize(2.0f), 3.0f);
    }
    // A save of minor 5 fields, written by a current object with the minors moved.
    oI3dMeshParticleRendererSettings oPlain;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oPlain);
    struct oSCase
    {
        uint32_t m_uMinor;
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
        bool m_bLoads;
        uint32_t m_auOverride[4];
    };
    // Base (minor 2), then an empty reference as two empty strings.
    auto Head = [](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0.0f); };
    // The override array starts with its own count. In row two it is 2, so the words 1 and 0 are
    // taken and the other two stay 2. In row three it is 6, so four words of 3 are kept and both
    // 9s are read past, which leaves the reader in the right place for the two empty strings. The
    // last row fails on an infinite scale.
    const oSCase aCases[] = {
        {0, [&](oCBinaryFileBuilder& b) { Head(b); b.Word(0).Word(0).Byte(1).Byte(0); }, true, {2, 2, 2, 2}},
        {3,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             b.Word(0).Word(0).Byte(1).Float(0).Float(0).Float(1).Word(0).Word(0).Word(0);
             b.Word(2).Word(1).Word(0).Byte(0);
         },
         true, {1, 0, 2, 2}},
        {5,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             b.Word(0).Word(0).Float(0).Float(0).Float(0).Word(0).Word(0).Word(0);
             b.Word(6).Word(3).Word(3).Word(3).Word(3).Word(9).Word(9).Word(0).Word(0);
         },
         true, {3, 3, 3, 3}},
        {6,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             b.Word(0).Word(0).Float(0).Float(0).Float(0).Word(0).Word(0).Word(0);
             b.Word(4).Word(2).Word(2).Word(2).Word(2).Word(0).Word(0).Float(1.0f / 0.0f).Float(1).Float(1);
         },
         false, {2, 2, 2, 2}},
    };
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(oPlain);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oI3dMeshParticleRendererSettings::ClassId, r.m_uMinor);
        r.m_fnFields(oFile.Fields());
        oI3dMeshParticleRendererSettings oRead;
        // Filled with a value that no row stores. A minor without a scale must set it back to (1,
        // 1, 1) and not leave the 5s standing.
        oRead.m_v3Scale = oCVec3(5.0f, 5.0f, 5.0f);
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRead), r.m_bLoads) << r.m_uMinor;
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oRead.m_v3Scale, oCVec3(1.0f, 1.0f, 1.0f)) << r.m_uMinor;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(oRead.m_aeStateOverride[i], r.m_auOverride[i]) << r.m_uMinor << " " << i;
        EXPECT_TRUE(oRead.m_sExtraParam1.IsEmpty());
    }
    (void)vSaved;
}

// Each old minor of the mesh renderer's stored form, written value by value:
// which rows it holds (the dropped bools at minor 4 and below, rotation and
// material from 1, colour parameter from 2, overrides from 3, life and size
// parameters from 4, extra parameters from 7, scale from 6) and what is read
// from them; a base of minor 1 holds the active flag alone. A file cut short
// before a row its minor holds fails.
TEST(MeshRendererSettings, OldMinorsReadTheRowsTheyHold)
{
    // m_fnFields writes the file and the members after m_bLoads give the expected result. These
    // are not compared for a row that must fail.
    struct oSCase
    {
        uint32_t m_uBaseMinor, m_uMinor;
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
        bool m_bLoads;
        bool m_bActive;
        oCVec3 m_v3Rotation;
        const char* m_pColor;
        uint32_t m_auOverride[4];
        const char* m_pLife;
        const char* m_pSize;
        const char* m_pExtra1;
        oCVec3 m_v3Scale;
    };
    // Base of minor 2: active, culling off, distance 0. An empty reference:
    // two empty strings.
    auto Head = [](oCBinaryFileBuilder& b) { b.Byte(1).Byte(0).Float(0.0f); };
    auto NoRef = [](oCBinaryFileBuilder& b) { b.Word(0).Word(0); };
    // Writes the count of 4 and then the four words. Only the first one varies, so the check of
    // UsesPerParticleValues below can leave the others out.
    auto Overrides = [](oCBinaryFileBuilder& b, uint32_t a_u0) { b.Word(4).Word(a_u0).Word(2).Word(2).Word(2); };
    const oCVec3 v3Unit(1.0f, 1.0f, 1.0f);
    // The two dropped bools are not side by side once other rows exist: the first follows the
    // geometry reference and the second ends the record. In the minor 1 row the rotation and the
    // material reference lie between them; in the minor 0 row nothing does.
    const oSCase aCases[] = {
        {2, 1,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             NoRef(b);
             b.Byte(1).Float(0.5f).Float(0.0f).Float(0.0f);
             NoRef(b);
             b.Byte(0);
         },
         true, true, oCVec3(0.5f, 0.0f, 0.0f), "", {2, 2, 2, 2}, "", "", "", v3Unit},
        {2, 2,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             NoRef(b);
             b.Byte(0).Float(0.0f).Float(1.0f).Float(0.0f);
             NoRef(b);
             b.String("u_vColor").Byte(1);
         },
         true, true, oCVec3(0.0f, 1.0f, 0.0f), "u_vColor", {2, 2, 2, 2}, "", "", "", v3Unit},
        {2, 4,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             NoRef(b);
             b.Byte(1).Float(0.0f).Float(0.0f).Float(2.0f);
             NoRef(b);
             b.String("u_vColor");
             Overrides(b, 1);
             b.String("u_fLife").String("u_fSize").Byte(0);
         },
         true, true, oCVec3(0.0f, 0.0f, 2.0f), "u_vColor", {1, 2, 2, 2}, "u_fLife", "u_fSize", "", v3Unit},
        // Minor 4 cut before its second dropped bool.
        {2, 4,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             NoRef(b);
             b.Byte(1).Float(0.0f).Float(0.0f).Float(0.0f);
             NoRef(b);
             b.String("");
             Overrides(b, 2);
             b.String("").String("");
         },
         false, true, oCVec3(), "", {2, 2, 2, 2}, "", "", "", v3Unit},
        {2, 7,
         [&](oCBinaryFileBuilder& b) {
             Head(b);
             NoRef(b);
             b.Float(0.0f).Float(0.0f).Float(0.0f);
             NoRef(b);
             b.String("");
             Overrides(b, 0);
             b.String("").String("").String("u_fExtra").String("u_fMore");
             b.Float(2.0f).Float(3.0f).Float(4.0f);
         },
         true, true, oCVec3(), "", {0, 2, 2, 2}, "", "", "u_fExtra", oCVec3(2.0f, 3.0f, 4.0f)},
        // A base of minor 1: the active flag alone, before a minor-0 mesh
        // renderer's geometry and dropped bools.
        {1, 0,
         [&](oCBinaryFileBuilder& b) {
             b.Byte(0);
             NoRef(b);
             b.Byte(1).Byte(1);
         },
         true, false, oCVec3(), "", {2, 2, 2, 2}, "", "", "", v3Unit},
    };
    oI3dMeshParticleRendererSettings oPlain;
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(oPlain);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oI3dParticleRendererSetting::ClassId, r.m_uBaseMinor);
        oFile.Version(oI3dMeshParticleRendererSettings::ClassId, r.m_uMinor);
        r.m_fnFields(oFile.Fields());
        oI3dMeshParticleRendererSettings oRead;
        oRead.m_v3Scale = oCVec3(5.0f, 5.0f, 5.0f);
        const bool bLoaded = oLoadBinary(oFile.Bytes(), &oRead);
        EXPECT_EQ(bLoaded, r.m_bLoads) << r.m_uMinor;
        if (!bLoaded)
            continue;
        // Works out the id the reader should have built: 0 for an empty name, otherwise the hash
        // of the text.
        auto Id = [](const char* a_p) { return *a_p == '\0' ? 0u : oCHashId(oSStringRef(a_p)).GetHash(); };
        EXPECT_EQ(oRead.IsActive(), r.m_bActive) << r.m_uMinor;
        EXPECT_FALSE(oRead.IsMaxDistanceEnabled()) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3RotationFactor, r.m_v3Rotation) << r.m_uMinor;
        EXPECT_STREQ(oRead.m_sColorParam.GetText(), r.m_pColor) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uColorParamId, Id(r.m_pColor)) << r.m_uMinor;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(oRead.m_aeStateOverride[i], r.m_auOverride[i]) << r.m_uMinor << " " << i;
        EXPECT_EQ(oRead.m_uLifeParamId, Id(r.m_pLife)) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uSizeParamId, Id(r.m_pSize)) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uExtraParam1Id, Id(r.m_pExtra1)) << r.m_uMinor;
        // The second extra parameter has no column of its own: the minor 7 row is the one that
        // writes it, always as the same name.
        EXPECT_EQ(oRead.m_uExtraParam2Id, r.m_uMinor >= 7 ? Id("u_fMore") : 0u) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3Scale, r.m_v3Scale) << r.m_uMinor;
        // A colour parameter or a first override word other than 2 makes the values differ per
        // particle.
        EXPECT_EQ(oRead.UsesPerParticleValues(), r.m_pColor[0] != '\0' || r.m_auOverride[0] != 2)
            << r.m_uMinor;
    }
}

// --- sub-particle renderer

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dSubParticleRenderer.h"

namespace oParticleRendererTest
{
// Global, because the renderer that calls it is made through its meta class and gets nothing from
// the test directly. A test that sets it with references to its own locals must set it back to
// null before those go.
std::function<void()> g_fnOnStop;

// Exists so that an effect's list of renderers can create oCCallingRenderer: GetRuntimeMetaClass
// is the link between the setting and its runtime.
class oCCallingRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oCCallingRendererSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

// Calls g_fnOnStop whenever its effect stops.
class oCCallingRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oCCallingRenderer);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    bool Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&) override { return false; }
    // The callback is tested first, since effects may also stop while no test has set one.
    void OnEffectStop(bool) override
    {
        if (g_fnOnStop)
            g_fnOnStop();
    }
};
// Defined outside the class because oCCallingRenderer has to be declared first.
oIMetaClass* oCCallingRendererSettings::GetRuntimeMetaClass() const { return oCCallingRenderer::GetStaticMetaClass(); }

// Adds a scheduler that steps the sub-effects. As a member of the derived class, m_oHost is
// destroyed before the graph and the renderers of the base, which is why TearDown has to clear
// things in a fixed order.
class SubRenderer : public BillboardRenderer
{
protected:
    void SetUp() override
    {
        BillboardRenderer::SetUp();
        // The sub-effects schedule themselves with the graph's step host, so it has to be set
        // before the first Render.
        m_oGraph.SetStepHost(&m_oHost);
    }
    // The sub-effects leave the host's step before the host goes.
    void TearDown() override
    {
        // Destroys the renderers, and with them the sub-effects, while the host still exists. The
        // run after it lets the host finish with them before it goes itself.
        m_vRenderers.clear();
        EXPECT_TRUE(m_oHost.Run(oSTime()));
        BillboardRenderer::TearDown();
    }
    // The setting can be handed back through a_ppSetting, so that a test may fill its sub-effect
    // before the first Render. m_vSettings still owns it.
    oC3dSubParticleRenderer* Subs(bool a_bClear = false, oC3dSubParticleRendererSettings** a_ppSetting = nullptr)
    {
        auto* pSetting = NewSetting<oC3dSubParticleRendererSettings>();
        m_vSettings.emplace_back(pSetting);
        pSetting->m_bClearOnDeath = a_bClear;
        if (a_ppSetting)
            *a_ppSetting = pSetting;
        auto* pRenderer = static_cast<oC3dSubParticleRenderer*>(pSetting->CreateRuntime());
        m_vRenderers.emplace_back(pRenderer);
        return pRenderer;
    }
    // The particles of a tank in slot order, with ids as the tank gave them.
    static uint32_t IdAt(oCPartHolder3dObject& a_rHolder, uint32_t a_uSlot)
    {
        return a_rHolder.GetTank().GetParticle(a_uSlot).m_uId;
    }
    oSScheduler m_oHost;
};
} // namespace oParticleRendererTest

oMETA_CLASS_DEFINE_CONCRETE(oParticleRendererTest::oCCallingRendererSettings, 0x7E5A2241, oI3dParticleRendererSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleRendererTest::oCCallingRenderer, 0x7E5A2242, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

TEST_F(SubRenderer, EveryParticleCarriesAnEffectThatStopsWithItAndIsReused)
{
    oCPartHolder3dObject* pHolder = Holder(5);
    oCParticleTank& rTank = pHolder->GetTank();
    oC3dSubParticleRenderer* pRenderer = Subs(true);
    EXPECT_FALSE(pRenderer->IsParallelSafe());
    oSRecordingHandler oHandler;
    // Render makes one sub-effect per live particle and returns true, although nothing reaches the
    // handler at this point.
    EXPECT_TRUE(pRenderer->Render(oHandler, *pHolder));
    ASSERT_EQ(pRenderer->GetSubEffects().Count(), 5u);
    for (uint32_t u = 0; u < 5; ++u)
    {
        const oCSubParticleEmitter* pEntry = pRenderer->GetSubEffects()[u];
        EXPECT_EQ(pEntry->m_uParticleId, IdAt(*pHolder, u));
        EXPECT_TRUE(pEntry->m_oEffect.IsScheduled());
        // The nodes hang below the root of the graph and not below the holder's node, so their
        // transforms are set in world space.
        EXPECT_EQ(pEntry->m_pNode->GetParent(), &m_oGraph.GetRoot());
        // The effect points into its own entry, so an entry must not move in memory while its
        // effect lives. Changing the order of entries is possible because the list holds pointers.
        EXPECT_EQ(pEntry->m_oEffect.m_pParentParticle, &pEntry->m_oParent);
    }
    EXPECT_TRUE(oHandler.m_vHanded.empty());

    // 3 live in 5 slots: the two dead slots keep their particles' ids, and
    // their sub-effects stop (with clearing, as set).
    const uint32_t uDeadA = IdAt(*pHolder, 1), uDeadB = IdAt(*pHolder, 3);
    for (uint32_t u = 0; u < 5; ++u)
        rTank.GetParticle(u).m_fLife = u == 1 || u == 3 ? 0.00001f : 100.0f;
    // The step of 0.01 is longer than the life of 0.00001 given to two particles and far shorter
    // than the 100 of the others, so exactly two die.
    rTank.Update(0.01f);
    ASSERT_EQ(rTank.GetLiveCount(), 3u);
    ASSERT_EQ(rTank.GetSlotCount(), 5u);
    pRenderer->Render(oHandler, *pHolder);
    uint32_t uStopped = 0;
    // Looks for the dead particles by id, because the entries may have changed places to follow
    // the live ones.
    for (const oCSubParticleEmitter* pEntry : pRenderer->GetSubEffects())
        if (pEntry->m_uParticleId == uDeadA || pEntry->m_uParticleId == uDeadB)
        {
            EXPECT_FALSE(pEntry->m_oEffect.IsEmitting());
            ++uStopped;
        }
    EXPECT_EQ(uStopped, 2u);
    for (uint32_t u = 0; u < 3; ++u)
        EXPECT_EQ(pRenderer->GetSubEffects()[u]->m_uParticleId, IdAt(*pHolder, u)) << "entries follow their slots";

    // The stopped effects finish and leave their step: a new particle takes
    // the last free entry at or after its slot, started afresh.
    EXPECT_TRUE(m_oHost.Run(oSTime()));
    const uint32_t uNew = rTank.AddParticleAt(oCVec3(9.0f, 0.0f, 0.0f), 0.5f);
    // Three particles are alive in slots 0 to 2, so the new one takes slot 3.
    ASSERT_EQ(uNew, 3u);
    const oCSubParticleEmitter* pLastFree = pRenderer->GetSubEffects()[4];
    pRenderer->Render(oHandler, *pHolder);
    EXPECT_EQ(pRenderer->GetSubEffects().Count(), 5u) << "reused, not added";
    // The entry was at index 4 before Render and is now at 3, beside the particle it serves.
    EXPECT_EQ(pRenderer->GetSubEffects()[3], pLastFree);
    EXPECT_EQ(pLastFree->m_uParticleId, IdAt(*pHolder, 3));
    EXPECT_TRUE(pLastFree->m_oEffect.IsScheduled());

    // Cleared and refilled with 2: entries from index 2 on stop and are freed.
    pHolder->Clear();
    pHolder->AddParticleAt(oCVec3(), 0.5f);
    pHolder->AddParticleAt(oCVec3(), 0.5f);
    pRenderer->Render(oHandler, *pHolder);
    for (uint32_t u = 2; u < pRenderer->GetSubEffects().Count(); ++u)
    {
        // A particle id of 0 marks an entry that serves no particle.
        EXPECT_EQ(pRenderer->GetSubEffects()[u]->m_uParticleId, 0u) << u;
        EXPECT_FALSE(pRenderer->GetSubEffects()[u]->m_oEffect.IsEmitting()) << u;
    }
    pRenderer->OnEffectStop(true);
    EXPECT_TRUE(pRenderer->GetSubEffects().IsEmpty());
}

// Holder node and particle both have an offset, along different axes, so a missing part shows up
// in its own coordinate.
TEST_F(SubRenderer, TheNodeFollowsTheParticlesFrameAndSize)
{
    oCPartHolder3dObject* pHolder = Holder(1, oCVec3(0.0f, 0.0f, 5.0f));
    oSParticle& p = pHolder->GetTank().GetParticle(0);
    p.m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
    p.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.0f);
    p.m_v3AxisZ = oCVec3(0.0f, 0.0f, 1.0f);
    p.m_v2Size = oCVec2(1.0f, 1.0f);
    p.m_v2SizeFactor = oCVec2(1.0f, 0.5f);
    oC3dSubParticleRenderer* pRenderer = Subs();
    oSRecordingHandler oHandler;
    pRenderer->Render(oHandler, *pHolder);
    ASSERT_EQ(pRenderer->GetSubEffects().Count(), 1u);
    const oCBasic3dGraphNode& rNode = *pRenderer->GetSubEffects()[0]->m_pNode;
    // Twice the half size times its factor: 2 * 1 * 1 = 2 on X and 2 * 1 * 0.5 = 1 on Y. Z takes
    // the value of X.
    EXPECT_EQ(rNode.GetScale(), oCVec3(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(rNode.GetTranslation(), oCVec3(1.0f, 0.0f, 5.0f));
    // The world transform is right at once, without the test recomputing the node.
    EXPECT_EQ(rNode.GetWorldTransform().GetTranslation(), oCVec3(1.0f, 0.0f, 5.0f));
}

TEST_F(SubRenderer, ReapplyingHandsTheNewEffectSettingToEverySubEffect)
{
    oCPartHolder3dObject* pHolder = Holder(3);
    oC3dSubParticleRendererSettings* pFirst = nullptr;
    oC3dSubParticleRenderer* pRenderer = Subs(false, &pFirst);
    oSRecordingHandler oHandler;
    pRenderer->Render(oHandler, *pHolder);
    auto* pSecond = NewSetting<oC3dSubParticleRendererSettings>();
    m_vSettings.emplace_back(pSecond);
    pRenderer->ApplySettings(pSecond);
    // The effects point to the setting inside pSecond and do not copy it. A setting must therefore
    // outlive the renderer or be replaced, and applying null, as below, takes the pointer away
    // from the sub-effects that exist.
    for (const oCSubParticleEmitter* pEntry : pRenderer->GetSubEffects())
        EXPECT_EQ(pEntry->m_oEffect.GetSettings(), &pSecond->m_oSubEffect);
    pRenderer->ApplySettings(nullptr);
    for (const oCSubParticleEmitter* pEntry : pRenderer->GetSubEffects())
        EXPECT_EQ(pEntry->m_oEffect.GetSettings(), nullptr);
}

// Sub-effects can contain sub-particle renderers again, and the depth limit ends that chain. The
// settings go six levels below the top, deeper than the limit, so the walk below stops because of
// the limit and not for lack of settings.
TEST_F(SubRenderer, SubEffectsNestAtMostFourDeepAndSayOnceWhenDeeper)
{
    // Six levels of sub-effects, each of one particle's effect.
    oC3dSubParticleRendererSettings* pTop = nullptr;
    oC3dSubParticleRenderer* pRenderer = Subs(false, &pTop);
    oC3dSubParticleRendererSettings* pLevel = pTop;
    for (int i = 0; i < 6; ++i)
    {
        // Not stored in m_vSettings, unlike the top setting: it is handed to the list of its
        // parent level.
        auto* pNext = NewSetting<oC3dSubParticleRendererSettings>();
        pLevel->m_oSubEffect.m_oRenderers.AddSettings(pNext);
        pLevel = pNext;
    }
    oCPartHolder3dObject* pHolder = Holder(1);
    oSRecordingHandler oHandler;
    // The whole chain has to be in place before this call, because the sub-effect created here
    // takes its renderers from the setting.
    pRenderer->Render(oHandler, *pHolder);
    // Walk down: each level's sub-effect gets a particle by hand and renders.
    oC3dSubParticleRenderer* pAt = pRenderer;
    uint32_t uDepth = 0;
    // Ends at the first renderer that has made no sub-effects. Each round goes one level down, so
    // uDepth ends up as the depth of pAt.
    while (pAt && !pAt->GetSubEffects().IsEmpty())
    {
        oC3dParticleEffect& rEffect = pAt->GetSubEffects()[0]->m_oEffect;
        auto* pChild = const_cast<oI3dParticleRenderer*>(rEffect.GetRenderers().Get(0));
        ASSERT_NE(pChild, nullptr);
        auto* pSub = static_cast<oC3dSubParticleRenderer*>(pChild);
        EXPECT_EQ(pSub->GetDepth(), uDepth + 1);
        oCPartHolder3dObject& rHolder = rEffect.GetHolder();
        // Nothing steps the effects here, so each level gets its particle by hand; without one
        // Render would have no reason to make a sub-effect.
        rHolder.AddParticleAt(oCVec3(), 0.5f);
        pSub->Render(oHandler, rHolder);
        // Rendering again meets the same limit a second time at the deepest level, and the list
        // there must still be empty.
        pSub->Render(oHandler, rHolder);
        pAt = pSub;
        ++uDepth;
    }
    EXPECT_EQ(uDepth, oC3dSubParticleRenderer::MaxDepth);
    EXPECT_EQ(pAt->GetDepth(), oC3dSubParticleRenderer::MaxDepth);
    EXPECT_TRUE(pAt->GetSubEffects().IsEmpty());
    EXPECT_TRUE(pAt->HasWarnedDepth());
}

TEST_F(SubRenderer, HandlersOfSubEffectsMayAddRemoveAndDestroyDuringTheWalk)
{
    // The sub-effects carry a renderer that calls out when its effect stops:
    // the handler adds a particle to the parent tank, then kills one, then
    // destroys the parent renderer; the walk goes on safely or stops.
    oCPartHolder3dObject* pHolder = Holder(6);
    oC3dSubParticleRendererSettings* pSetting = nullptr;
    oC3dSubParticleRenderer* pRenderer = Subs(false, &pSetting);
    pSetting->m_oSubEffect.m_oRenderers.AddSettings(NewSetting<oCCallingRendererSettings>());
    oSRecordingHandler oHandler;
    pRenderer->Render(oHandler, *pHolder);
    ASSERT_EQ(pRenderer->GetSubEffects().Count(), 6u);
    // The handler needs the owning pointer so that it can destroy the renderer. The iterator stays
    // valid because nothing is added to m_vRenderers while it is in use.
    auto itRenderer = std::find_if(m_vRenderers.begin(), m_vRenderers.end(),
                                   [&](const auto& a_rp) { return a_rp.get() == pRenderer; });
    ASSERT_NE(itRenderer, m_vRenderers.end());
    int iCalls = 0;
    oCParticleTank& rTank = pHolder->GetTank();
    g_fnOnStop = [&]() {
        // The counter goes up before the action runs. Destroying the renderer may stop further
        // sub-effects and so call this function again from inside; such a call then gets a higher
        // number and does nothing.
        switch (iCalls++)
        {
        case 0: rTank.AddParticleAt(oCVec3(), 0.5f); break;
        case 1: rTank.KillParticle(0); break;
        case 2: itRenderer->reset(); break;
        default: break;
        }
    };
    // Every particle dies: each sub-effect stops in turn.
    for (uint32_t u = 0; u < rTank.GetSlotCount(); ++u)
        rTank.GetParticle(u).m_fLife = 0.0f;
    // Together with the lives set to 0, this leaves no live particle for the six sub-effects, so
    // the next Render has to stop them.
    rTank.m_uRecordCount = 0;
    oI3dParticleRenderer* pRaw = pRenderer;
    // The renderer is destroyed during this very call. Afterwards pRaw and pRenderer must not be
    // used, so the checks below look at the counter and at the owning pointer.
    pRaw->Render(oHandler, *pHolder);
    // The function refers to locals of this test, and TearDown may still stop effects, so it is
    // taken away first.
    g_fnOnStop = nullptr;
    // The third call is the one that destroys the renderer. Fewer calls would mean that the
    // hardest case was never reached.
    EXPECT_GE(iCalls, 3);
    EXPECT_EQ(itRenderer->get(), nullptr);
}

// Covers nesting and the older minors. The six levels all come back from the file, so the depth
// limit of the running renderer does not apply to stored settings.
TEST(SubRendererSettings, NestedSettingsRoundTripAndMinorsRead)
{
    oC3dSubParticleRendererSettings oTop;
    oTop.m_bClearOnDeath = true;
    oC3dSubParticleRendererSettings* pLevel = &oTop;
    for (uint32_t i = 0; i < 6; ++i)
    {
        auto* pNext = NewSetting<oC3dSubParticleRendererSettings>();
        pLevel->m_oSubEffect.m_oRenderers.AddSettings(pNext);
        pLevel = pNext;
    }
    {
        oC3dSubParticleRendererSettings oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oTop), &oRead));
        EXPECT_TRUE(oRead.m_bClearOnDeath);
        uint32_t uLevels = 0;
        // Goes down one level for as long as there is exactly one nested renderer. The innermost
        // setting has none, which ends the loop after six steps.
        for (const oC3dSubParticleRendererSettings* p = &oRead; p->m_oSubEffect.m_oRenderers.GetCount() == 1; ++uLevels)
            p = static_cast<const oC3dSubParticleRendererSettings*>(p->m_oSubEffect.m_oRenderers.GetSettings(0));
        EXPECT_EQ(uLevels, 6u);
    }
    // Minor 1 drops a bool before the effect; before minor 3 no clear flag.
    oC3dSubParticleRendererSettings oCurrent;
    for (uint32_t uMinor : {0u, 1u, 2u})
    {
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dSubParticleRendererSettings::ClassId, uMinor);
        // The fields of the base come first: active, culling off and a distance of 0.
        oFile.Fields().Byte(1).Byte(0).Float(0.0f);
        if (uMinor == 1)
            oFile.Fields().Byte(1);
        // Puts the sub-effect into the file in its current form. Its place counts: after the bool
        // that minor 1 still has and before the clear flag of minor 3.
        oFile.CurrentChild(0);
        oC3dSubParticleRendererSettings oRead;
        // Set to true beforehand so that a reader which wrote false for the missing flag would be
        // noticed. The mesh scale behaves the other way and is set back to its default.
        oRead.m_bClearOnDeath = true;
        EXPECT_TRUE(oLoadBinary(oFile.Bytes(), &oRead)) << uMinor;
        EXPECT_TRUE(oRead.m_bClearOnDeath) << "kept: not stored before minor 3";
    }
    // Minor 3 stores the clear flag after the effect; cut before it, the
    // file fails.
    for (bool bWhole : {true, false})
    {
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dSubParticleRendererSettings::ClassId, 3);
        oFile.Fields().Byte(1).Byte(0).Float(0.0f);
        oFile.CurrentChild(0);
        // Leaves out the last byte in the second round, so the file ends where the clear flag
        // should be.
        if (bWhole)
            oFile.Fields().Byte(1);
        oC3dSubParticleRendererSettings oRead;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRead), bWhole);
        if (bWhole)
            EXPECT_TRUE(oRead.m_bClearOnDeath);
    }
}

// --- default content of a new effect setting

#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"

// Uses the fixture although it renders nothing: the sample material is found through its library,
// and SetUp is what starts the resource manager.
TEST_F(BillboardRenderer, ANewEffectSettingsDefaultContentIsAnEmitterAndTheSampleSoftDot)
{
    oC3dParticleEffectSetting oSetting;
    oSetting.CreateDefaultContent();
    ASSERT_EQ(oSetting.m_oEmitters.GetCount(), 1u);
    EXPECT_EQ(oSetting.m_oEmitters.GetSettings(0)->GetMetaClass(), oC3dParticleEmitterSettings::GetStaticMetaClass());
    ASSERT_EQ(oSetting.m_oRenderers.GetCount(), 1u);
    auto* pBillboard = static_cast<oI3dBillboardParticleRendererSettings*>(oSetting.m_oRenderers.GetSettings(0));
    // The cast above is unchecked, so the class is compared before the members are read. ASSERT
    // leaves the test at once if it does not match.
    ASSERT_EQ(pBillboard->GetMetaClass(), oI3dBillboardParticleRendererSettings::GetStaticMetaClass());
    EXPECT_STREQ(pBillboard->m_rMaterial.GetCategory().GetText(), "samples");
    EXPECT_STREQ(pBillboard->m_rMaterial.GetPath().GetText(), "Materials\\default_particle.mat.ot");
    EXPECT_FALSE(pBillboard->m_rMaterial.IsEmpty());
    EXPECT_NE(pBillboard->m_rMaterial.GetResource(), nullptr) << "resolved through the material library";
    EXPECT_EQ(pBillboard->m_eOrientType, 0u);
}
