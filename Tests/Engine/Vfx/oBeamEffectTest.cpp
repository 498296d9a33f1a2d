/*
 * Runs the beam effect in a scene graph and scheduler, with small test emitters, effectors and
 * renderers in its pools. MakeSetting builds a setting whose records name these runtime classes;
 * ApplySettings fills the pools from it, AttachToNode and Start put the effect in its schedule
 * step, and Frame runs one update. The runtimes report to one global log, which the tests read
 * back. Two hooks in that log let a test change or delete the effect in the middle of an update.
 * Other tests delete the node or graph under a running beam, or save and load the setting.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oBeamEffectTest
{
// What the test runtimes saw, and what they do while called.
struct oSBeamLog
{
    int m_iStarts = 0;
    int m_iBuilds = 0;
    int m_iApplies = 0;
    int m_iEffectorStarts = 0;
    int m_iStopRequests = 0;
    int m_iReleases = 0;
    std::vector<float> m_vBuildDeltas;
    // The addresses are kept, not the values, so a test can tell whether two runtimes share one
    // state. They may point into the effect, so they are read while it is still alive.
    std::vector<uint32_t*> m_vEmitterStates;
    std::vector<uint32_t*> m_vEffectorStates;
    // Called at the end of BuildPath and Apply when set. An empty function means no hook.
    std::function<void()> m_fnOnBuild;
    std::function<void()> m_fnOnApply;
};
// Global because the effect creates the runtimes from their meta classes, which leaves a test no
// chance to hand them a log of its own.
oSBeamLog g_oBeamLog;

// One beam of two points, from the node to the target.
class oCLineEmitter : public oI3dBeamEmitter
{
    oMETA_CLASS_DECLARE(oCLineEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void StartBeam(const oSBeamUpdateContext& a_rContext) override
    {
        ++g_oBeamLog.m_iStarts;
        // Logged in StartBeam because the effect has chosen the random state by then.
        g_oBeamLog.m_vEmitterStates.push_back(GetRandomState());
        // As the real emitter does: the current beam's offsets go into the
        // first control points before the new beam is added.
        if (m_pBeam)
            m_v3Carried = m_pBeam->m_v3StartOffset;
        // From here on the emitter knows just the newest beam. An older one stays in the graphic
        // object but is no longer rebuilt.
        m_pBeam = &a_rContext.m_pGraphicObject->AddBeam();
        // BuildPath writes points 0 and 1 by index, so both must exist before the first update.
        oCBeamGraphic3dObject::ResizePoints(*m_pBeam, 2);
    }
    void BuildPath(const oSBeamUpdateContext& a_rContext) override
    {
        // The beam pointer is null before a start and after the effect has dropped its beams.
        // Returning before the counter keeps m_iBuilds a count of paths really written.
        if (!m_pBeam)
            return;
        ++g_oBeamLog.m_iBuilds;
        g_oBeamLog.m_vBuildDeltas.push_back(a_rContext.m_fDeltaTime);
        // Both ends are read again in each build, so a moved node or a new target shows in the
        // next frame. World positions fit because the graphic object hangs from the graph's root.
        m_pBeam->m_voPoints[0].m_v3Position = a_rContext.m_pWorldTransform->GetTranslation();
        m_pBeam->m_voPoints[1].m_v3Position = *a_rContext.m_pTargetPosition;
        // The hook has to stay the last statement: it may delete the effect and this emitter with
        // it, so no member may be touched after it returns.
        if (g_oBeamLog.m_fnOnBuild)
            g_oBeamLog.m_fnOnBuild();
    }
    // No test checks this value. The read that fills it matters, since it goes through the old
    // beam pointer and would touch freed memory if that pointer were stale.
    oCVec3 m_v3Carried;
};

// The link from saved data to runtime: the effect setting holds this record, and
// GetRuntimeMetaClass tells which emitter class belongs to it.
class oCLineEmitterSetting : public oI3dBeamEmitterSetting
{
    oMETA_CLASS_DECLARE(oCLineEmitterSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCLineEmitter::GetStaticMetaClass(); }
};

// Finished a given number of applies after a stop request (never without).
class oCFadeEffector : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oCFadeEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void Start(const oSBeamUpdateContext&) override
    {
        ++g_oBeamLog.m_iEffectorStarts;
        g_oBeamLog.m_vEffectorStates.push_back(GetRandomState());
        // Back to "no stop requested", so a new start does not inherit a countdown from the run
        // before.
        m_iLeft = -1;
    }
    void Apply(const oSBeamUpdateContext& a_rContext) override
    {
        ++g_oBeamLog.m_iApplies;
        // Writes to all beams of the object, older ones included. The value is a plain marker that
        // a test can find again after the update.
        for (uint32_t u = 0; u < a_rContext.m_pGraphicObject->GetBeamCount(); ++u)
            a_rContext.m_pGraphicObject->GetBeam(u).m_v3EndOffset = oCVec3(1, 0, 0);
        // Counts down just from a positive value: without a request it stays at -1, and once
        // finished it stays at 0. After a request it goes 2, 1, 0, so the second apply finishes
        // it.
        if (m_iLeft > 0)
            --m_iLeft;
        // Last for the same reason as in BuildPath: the hook may rebuild the pools and so destroy
        // this effector.
        if (g_oBeamLog.m_fnOnApply)
            g_oBeamLog.m_fnOnApply();
    }
    void RequestStop() override
    {
        ++g_oBeamLog.m_iStopRequests;
        // Two instead of zero, so that a graceful stop visibly lasts longer than the call that
        // asks for it.
        m_iLeft = 2;
    }
    bool IsFinished() const override { return m_iLeft == 0; }
    int m_iLeft = -1;
};

class oCFadeEffectorSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oCFadeEffectorSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCFadeEffector::GetStaticMetaClass(); }
};

// Produces no geometry of its own, so a test that needs some puts it into the mesh buffer by hand.
// What it records is how often the effect asks it to release geometry.
class oCNullRenderer : public oI3dBeamRenderer
{
    oMETA_CLASS_DECLARE(oCNullRenderer);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    bool Draw(oIDrawPrimitiveHandler&, oCBeamGraphic3dObject&, oSBeamBoundsAccumulator&) override { return true; }
    void ReleaseGeometry(bool) override { ++g_oBeamLog.m_iReleases; }
};

class oCNullRendererSetting : public oI3dBeamRendererSetting
{
    oMETA_CLASS_DECLARE(oCNullRendererSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCNullRenderer::GetStaticMetaClass(); }
};
} // namespace oBeamEffectTest

using namespace oBeamEffectTest;

oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCLineEmitter, 0x7E5A2311, oI3dBeamEmitter, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCLineEmitterSetting, 0x7E5A2312, oI3dBeamEmitterSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCFadeEffector, 0x7E5A2313, oI3dBeamEffector, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCFadeEffectorSetting, 0x7E5A2314, oI3dBeamEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCNullRenderer, 0x7E5A2315, oI3dBeamRenderer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectTest::oCNullRendererSetting, 0x7E5A2316, oI3dBeamRendererSetting,
                            oEMetaRoute::Virtual)

namespace
{

template <class T> T* NewBeamRecord()
{
    // The record is created through its meta class, so it must be freed with oDestroySerializable,
    // not with a plain delete.
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

class BeamEffect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log outlives each test, so counts from the previous one would otherwise add up.
        g_oBeamLog = oSBeamLog();
        // The effects are given nothing but a node, so the graph must know the scheduler for their
        // step to turn up in m_oHost.
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        // A position away from the origin, with three different values, so a beam start that
        // ignores the node or swaps axes is noticed.
        m_pNode->SetTranslation(oCVec3(1, 2, 3));
    }
    // Also drops hooks that a failed test left behind; they capture that test's locals by
    // reference.
    void TearDown() override { g_oBeamLog = oSBeamLog(); }

    // A setting of a_iEmitters line emitters (the last a_iInactive ones
    // inactive), a_iEffectors fade effectors and one renderer.
    oC3dBeamEffectSetting* MakeSetting(int a_iEmitters, int a_iEffectors, int a_iInactiveEmitters = 0,
                                       int a_iInactiveEffectors = 0)
    {
        auto* p = NewBeamRecord<oC3dBeamEffectSetting>();
        for (int i = 0; i < a_iEmitters; ++i)
        {
            auto* pEmitter = NewBeamRecord<oCLineEmitterSetting>();
            // With 3 emitters and 1 inactive, i < 2 holds for 0 and 1, so the third is the
            // inactive one. The effector loop below works the same way.
            pEmitter->m_bActive = i < a_iEmitters - a_iInactiveEmitters;
            p->m_oEmitters.AddSettings(pEmitter);
        }
        for (int i = 0; i < a_iEffectors; ++i)
        {
            auto* pEffector = NewBeamRecord<oCFadeEffectorSetting>();
            pEffector->m_bActive = i < a_iEffectors - a_iInactiveEffectors;
            p->m_oEffectors.AddSettings(pEffector);
        }
        p->m_oRenderers.AddSettings(NewBeamRecord<oCNullRendererSetting>());
        p->m_v3TargetPosition = oCVec3(0, 10, 0);
        // The fixture keeps the setting until the test is over, so it outlives the effects that
        // are local to the test body.
        m_vpSettings.emplace_back(p);
        return p;
    }
    void Frame(float a_fDelta = 0.1f)
    {
        // The total grows by the same step: two calls with 0.25 move it on by 0.5.
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        EXPECT_TRUE(m_oHost.Run(m_oTime));
    }
    bool InStep(oC3dBeamEffect& a_rEffect)
    {
        // Asks both sides: the host must have the step and the effect must consider itself
        // scheduled. The step alone could be there for another effect.
        oIScheduleStep* pStep = m_oHost.FindStep(oC3dBeamEffect::StepPriority, oC3dBeamEffect::StepId);
        return pStep && a_rEffect.IsScheduled();
    }

    struct oSDestroy
    {
        void operator()(oISerializable* p) const { oDestroySerializable(p); }
    };
    // Members are destroyed in reverse order, so the settings go first, then the graph, and the
    // scheduler that the graph points to goes last.
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    // Not owned here: the graph deletes its nodes. A test that deletes the node itself also sets
    // this to null.
    oCBasic3dGraphNode* m_pNode = nullptr;
    oSTime m_oTime;
    std::vector<std::unique_ptr<oC3dBeamEffectSetting, oSDestroy>> m_vpSettings;
};
} // namespace

TEST_F(BeamEffect, StartsOneBeamPerActiveEmitterFromTheNodeToTheTargetInItsStep)
{
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(3, 0, 1));
    EXPECT_EQ(oEffect.GetTarget(), oCVec3(0, 10, 0));
    oEffect.AttachToNode(m_pNode);
    // The object hangs from the root: the beams are in world space.
    EXPECT_EQ(oEffect.GetGraphicObject().GetNode(), m_pNode->GetGraphRoot());
    EXPECT_EQ(oEffect.GetGraphicObject().GetRendererPool(), &oEffect.GetRenderers());
    // Set after the setting was applied, so it replaces the setting's target. The beam's second
    // point below must be (5, 5, 5), not (0, 10, 0).
    oEffect.SetTarget(oCVec3(5, 5, 5));
    oEffect.Start(m_oTime);
    EXPECT_EQ(g_oBeamLog.m_iStarts, 2); // the inactive emitter adds no beam
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 2u);
    EXPECT_TRUE(InStep(oEffect));
    Frame();
    EXPECT_EQ(g_oBeamLog.m_iBuilds, 2);
    const oSBeam& rBeam = oEffect.GetGraphicObject().GetBeam(0);
    EXPECT_EQ(rBeam.m_voPoints[0].m_v3Position, oCVec3(1, 2, 3));
    EXPECT_EQ(rBeam.m_voPoints[1].m_v3Position, oCVec3(5, 5, 5));
    // Without effectors it never ends by itself; a graceful stop clears it at once.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(InStep(oEffect));
    oEffect.Stop(false);
    EXPECT_FALSE(oEffect.IsScheduled());
    // The step held nothing but this effect, so the host drops it along with the effect.
    EXPECT_EQ(m_oHost.FindStep(oC3dBeamEffect::StepPriority, oC3dBeamEffect::StepId), nullptr);
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 0u);
    EXPECT_FALSE(oEffect.GetGraphicObject().HasBounds());
    // MakeSetting adds one renderer, so a full stop gives one release.
    EXPECT_EQ(g_oBeamLog.m_iReleases, 1);
    // Covers the inactive emitter too, which never had a beam. Any pointer left here would refer
    // to a beam that is already gone.
    for (uint32_t u = 0; u < oEffect.GetEmitters().GetCount(); ++u)
        EXPECT_EQ(oEffect.GetEmitters().Get(u)->GetBeam(), nullptr) << u;
    oEffect.Detach();
}

namespace
{
// Counts the triangle lists and their vertices; may destroy or re-set the
// effect at its first list.
class oCBeamEffectDrawer : public oIDebugDrawer
{
public:
    // The beam's debug drawing is expected to use triangle lists alone, so the other calls share
    // one counter that must stay 0.
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uOther; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uOther; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uOther; }
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vuCounts.push_back(a_uCount);
        // An empty list has no vertex 0 to read, so it is recorded with height 0.
        m_vfFirstY.push_back(a_uCount != 0 ? a_pVertices[0].m_v3Position.m_fY : 0.0f);
        // The pointer is cleared before the delete, so a further list would not delete the effect
        // twice. Both results are recorded first.
        if (m_pDestroy)
            delete std::exchange(m_pDestroy, nullptr);
        if (m_pReset)
            std::exchange(m_pReset, nullptr)->ApplySettings(m_pResetTo);
    }
    std::vector<uint32_t> m_vuCounts;
    std::vector<float> m_vfFirstY;
    uint32_t m_uOther = 0;
    oC3dBeamEffect* m_pDestroy = nullptr;
    oC3dBeamEffect* m_pReset = nullptr;
    oC3dBeamEffectSetting* m_pResetTo = nullptr;
};

// One triangle at height a_fY in the renderer's mesh buffer, as a draw
// leaves it.
void PutBeamTriangle(const oI3dBeamRenderer& a_rRenderer, float a_fY)
{
    // The three corners share one height, so the first vertex is enough to tell which renderer a
    // list came from.
    oCMeshBuffer* pBuffer = a_rRenderer.GetMeshBuffer();
    // A fatal assertion leaves just this helper; the calling test goes on.
    ASSERT_NE(pBuffer, nullptr);
    pBuffer->m_oParts.Clear();
    pBuffer->m_oParts.GetFirstMesh()->AddTriangle(oCVec3(0, a_fY, 0), oCVec3(1, a_fY, 0), oCVec3(0, a_fY, 1));
}
} // namespace

// Only the active renderers draw, in pool order; emitters and effectors
// draw nothing. A drawer that destroys the effect or gives it a new setting
// at the first renderer ends the walk.
TEST_F(BeamEffect, TheDebugDrawingShowsTheActiveRenderersGeometryInPoolOrder)
{
    oC3dBeamEffectSetting* pSetting = MakeSetting(2, 1);
    for (int i = 0; i < 2; ++i)
    {
        auto* pRenderer = NewBeamRecord<oCNullRendererSetting>();
        // MakeSetting has already added one active renderer, so these two become the second and
        // third in the pool.
        pRenderer->m_bActive = i == 1;
        pSetting->m_oRenderers.AddSettings(pRenderer);
    }
    // Renderers: active (y 1), inactive (y 2), active (y 3).
    enum class oEDrawer
    {
        Keeps,
        Destroys,
        Resets
    };
    for (const oEDrawer eDrawer : {oEDrawer::Keeps, oEDrawer::Destroys, oEDrawer::Resets})
    {
        auto* pEffect = new oC3dBeamEffect;
        pEffect->ApplySettings(pSetting);
        pEffect->AttachToNode(m_pNode);
        pEffect->Start(m_oTime);
        ASSERT_EQ(pEffect->GetRenderers().GetCount(), 3u);
        // The inactive renderer gets a triangle as well. If its list is absent, that is due to its
        // flag and not to an empty buffer.
        for (uint32_t u = 0; u < 3; ++u)
            PutBeamTriangle(*pEffect->GetRenderers().Get(u), float(u + 1));
        oCBeamEffectDrawer oDrawer;
        if (eDrawer == oEDrawer::Destroys)
            oDrawer.m_pDestroy = pEffect;
        if (eDrawer == oEDrawer::Resets)
        {
            oDrawer.m_pReset = pEffect;
            oDrawer.m_pResetTo = MakeSetting(1, 0);
        }
        pEffect->DebugDraw(oDrawer, 0);
        if (eDrawer == oEDrawer::Keeps)
        {
            // One triangle is three vertices, so two active renderers give counts 3 and 3. Heights
            // 1 and 3 show that the middle one was skipped.
            EXPECT_EQ(oDrawer.m_vuCounts, (std::vector<uint32_t>{3u, 3u}));
            EXPECT_EQ(oDrawer.m_vfFirstY, (std::vector<float>{1.0f, 3.0f}));
        }
        else
            EXPECT_EQ(oDrawer.m_vuCounts, std::vector<uint32_t>{3u});
        EXPECT_EQ(oDrawer.m_uOther, 0u);
        // In the destroying case the drawer has already deleted the effect, so pEffect must not be
        // used again.
        if (eDrawer != oEDrawer::Destroys)
        {
            pEffect->Detach();
            delete pEffect;
        }
    }
}

TEST_F(BeamEffect, ASeedGivesTheEffectItsOwnStateAndNoSeedTheSharedOnes)
{
    // Seed 0 stands for "no seed" and selects the shared states.
    for (const uint32_t uSeed : {7u, 0u})
    {
        g_oBeamLog = oSBeamLog();
        oC3dBeamEffectSetting* pSetting = MakeSetting(1, 1);
        pSetting->m_uRandomSeed = uSeed;
        oC3dBeamEffect oEffect;
        oEffect.ApplySettings(pSetting);
        oEffect.AttachToNode(m_pNode);
        oEffect.Start(m_oTime);
        ASSERT_EQ(g_oBeamLog.m_vEmitterStates.size(), 1u);
        ASSERT_EQ(g_oBeamLog.m_vEffectorStates.size(), 1u);
        if (uSeed)
        {
            // The state starts from a value computed from the seed, not from the seed itself: 7 *
            // 214013 + 2531011 = 4029102. The test runtimes draw no random numbers, so it is
            // unchanged after the start.
            EXPECT_EQ(oEffect.GetRandomState(), 7u * 214013u + 2531011u);
            EXPECT_EQ(*g_oBeamLog.m_vEmitterStates[0], 7u * 214013u + 2531011u);
            // Compares addresses: with a seed, emitters and effectors take their numbers from one
            // common sequence.
            EXPECT_EQ(g_oBeamLog.m_vEmitterStates[0], g_oBeamLog.m_vEffectorStates[0]);
        }
        else
        {
            EXPECT_EQ(g_oBeamLog.m_vEmitterStates[0], &oI3dBeamEmitter::SharedRandomState());
            EXPECT_EQ(g_oBeamLog.m_vEffectorStates[0], &oI3dBeamEffector::SharedRandomState());
        }
        oEffect.Detach();
    }
}

TEST_F(BeamEffect, EffectorsDecideTheEndOfAGracefulStopAndInactiveOnesEndItAtOnce)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iEffectors, m_iInactive;
        bool m_bRequestStop;
        int m_iFramesToEnd; // -1: keeps running
    };
    // Effectors that are all inactive differ from having none: two inactive ones end the effect in
    // its first update, while an effect without effectors runs on until it is stopped.
    const oSCase aCases[] = {
        {"one effector, no stop", 1, 0, false, -1},
        {"one effector, graceful stop: two more applies", 1, 0, true, 2},
        {"every effector inactive: ends in its first update", 2, 2, false, 1},
        {"one of two inactive: the active one decides", 2, 1, true, 2},
    };
    for (const oSCase& r : aCases)
    {
        g_oBeamLog = oSBeamLog();
        oC3dBeamEffect oEffect;
        oEffect.ApplySettings(MakeSetting(1, r.m_iEffectors, 0, r.m_iInactive));
        oEffect.AttachToNode(m_pNode);
        oEffect.Start(m_oTime);
        // Start reaches the active effectors only: with 2 effectors and 1 inactive, one start is
        // logged.
        EXPECT_EQ(g_oBeamLog.m_iEffectorStarts, r.m_iEffectors - r.m_iInactive) << r.m_pName;
        if (r.m_bRequestStop)
        {
            oEffect.Stop(false);
            EXPECT_EQ(g_oBeamLog.m_iStopRequests, r.m_iEffectors) << r.m_pName; // inactive ones hear it too
            // The request alone does not end the effect; that happens in a later update, when the
            // effectors report that they are finished.
            EXPECT_TRUE(oEffect.IsScheduled()) << r.m_pName;
        }
        int iFrames = 0;
        // The limit of 10 frames ends the loop for the case that keeps running, and the check
        // below then expects exactly 10.
        while (oEffect.IsScheduled() && iFrames < 10)
        {
            Frame();
            ++iFrames;
        }
        EXPECT_EQ(r.m_iFramesToEnd < 0 ? 10 : r.m_iFramesToEnd, iFrames) << r.m_pName;
        EXPECT_EQ(oEffect.IsScheduled(), r.m_iFramesToEnd < 0) << r.m_pName;
        // An end reached through the effectors clears the beams just as a direct stop does.
        if (r.m_iFramesToEnd >= 0)
            EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 0u) << r.m_pName;
        oEffect.Detach();
    }
}

TEST_F(BeamEffect, PausingUpdatesWithAZeroStepAndOffsetsAreResetBeforeTheEffectors)
{
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(1, 1));
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(m_oTime);
    Frame(0.25f);
    oEffect.SetPaused(true);
    // A paused effect stays in its step and still builds its path, so a second delta is logged,
    // but it is 0 instead of 0.25.
    Frame(0.25f);
    EXPECT_TRUE(oEffect.IsScheduled());
    ASSERT_EQ(g_oBeamLog.m_vBuildDeltas.size(), 2u);
    EXPECT_EQ(g_oBeamLog.m_vBuildDeltas[0], 0.25f);
    EXPECT_EQ(g_oBeamLog.m_vBuildDeltas[1], 0.0f);
    // The effector's offset is there after the update; the next update
    // resets it before the effector runs again.
    oSBeam& rBeam = oEffect.GetGraphicObject().GetBeam(0);
    EXPECT_EQ(rBeam.m_v3EndOffset, oCVec3(1, 0, 0));
    // The fade effector never writes the start offset, so if this value disappears, the update
    // itself has reset it.
    rBeam.m_v3StartOffset = oCVec3(4, 4, 4);
    Frame();
    EXPECT_EQ(rBeam.m_v3StartOffset, oCVec3());
    oEffect.Detach();
}

TEST_F(BeamEffect, ANewSettingStopsAPlayingEffectAndASecondStartAddsASecondBeam)
{
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(1, 0));
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(m_oTime);
    // No stop in between: the second start keeps the first beam and adds another. The emitter
    // reads the old beam's offset here, so that beam must still be alive.
    oEffect.Start(m_oTime);
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 2u);
    Frame();
    EXPECT_EQ(g_oBeamLog.m_iBuilds, 1); // only the newer beam is rebuilt
    oC3dBeamEffectSetting* pOther = MakeSetting(2, 0);
    pOther->m_v3TargetPosition = oCVec3(-3, 0, 0);
    // Differs from both settings' targets, so the check below shows that applying a setting
    // overwrites a target set by hand.
    oEffect.SetTarget(oCVec3(9, 9, 9));
    oEffect.ApplySettings(pOther);
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetTarget(), oCVec3(-3, 0, 0));
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 0u);
    EXPECT_EQ(oEffect.GetEmitters().GetCount(), 2u);
    // Still attached, not restarted.
    EXPECT_EQ(oEffect.GetNode(), m_pNode);
    EXPECT_EQ(oEffect.GetGraphicObject().GetNode(), m_pNode->GetGraphRoot());
    // Start counts add up over the whole test, so the check compares with the count before the
    // frame: an applied setting must not start the effect by itself.
    const int iStarts = g_oBeamLog.m_iStarts;
    Frame();
    EXPECT_EQ(g_oBeamLog.m_iStarts, iStarts);
    oEffect.Start(m_oTime);
    // Two emitters, one beam each. The two beams of the first setting were dropped, or there would
    // be four.
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 2u);
    oEffect.Detach();
}

TEST_F(BeamEffect, DetachMakesTheEmittersForgetTheirFreedBeams)
{
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(1, 0));
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(m_oTime);
    Frame();
    oEffect.Detach();
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetNode(), nullptr);
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 0u);
    // The emitters stay in their pool after a detach, so their beam pointers have to be cleared
    // one by one.
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetBeam(), nullptr);
    // The next start reads no freed beam (AddressSanitizer would say so).
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(m_oTime);
    EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 1u);
    oEffect.Detach();
}

TEST_F(BeamEffect, RuntimesThatReapplyOrDestroyTheEffectWhileCalledStopItSafely)
{
    // An effector that applies another setting (the pools are rebuilt under
    // the walk), then an emitter that destroys the effect while it builds.
    auto* pEffect = new oC3dBeamEffect();
    // Two of each, so a second effector is still waiting in the walk when the first one replaces
    // the pools.
    pEffect->ApplySettings(MakeSetting(2, 2));
    pEffect->AttachToNode(m_pNode);
    pEffect->Start(m_oTime);
    oC3dBeamEffectSetting* pOther = MakeSetting(1, 1);
    g_oBeamLog.m_fnOnApply = [&] {
        g_oBeamLog.m_fnOnApply = nullptr;
        pEffect->ApplySettings(pOther);
    };
    Frame();
    EXPECT_FALSE(pEffect->IsScheduled()); // stopped by the new setting
    EXPECT_EQ(pEffect->GetEffectors().GetCount(), 1u);
    // Applying a setting leaves the effect attached but stopped, so the second half needs a start
    // of its own.
    pEffect->Start(m_oTime);
    g_oBeamLog.m_fnOnBuild = [&] {
        g_oBeamLog.m_fnOnBuild = nullptr;
        delete pEffect;
        pEffect = nullptr;
    };
    // Taken after the start and before the frame. Emitters build before effectors apply, so an
    // effect deleted during the build must leave this count as it is.
    const int iApplies = g_oBeamLog.m_iApplies;
    Frame();
    EXPECT_EQ(pEffect, nullptr);
    EXPECT_EQ(g_oBeamLog.m_iApplies, iApplies); // nothing ran after the effect died
    EXPECT_EQ(m_oHost.FindStep(oC3dBeamEffect::StepPriority, oC3dBeamEffect::StepId), nullptr);
    // One more frame, to show that the scheduler holds nothing that still leads to the deleted
    // effect.
    Frame();
}

TEST_F(BeamEffect, AGraphDeletedUnderTheEffectLeavesItDetached)
{
    // A graph of its own, so that it can be deleted in the middle of the test while the fixture's
    // graph and the scheduler live on.
    auto* pGraph = new oCSceneGraph();
    pGraph->SetStepHost(&m_oHost);
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(pGraph->AddNode(pNode));
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(1, 1));
    oEffect.AttachToNode(pNode);
    oEffect.Start(m_oTime);
    delete pGraph; // deletes the node and the graphic object on its root
    // True at once, without a frame: the deleted graph takes the effect out of its step.
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetNode(), nullptr);
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetBeam(), nullptr);
    Frame();
    // Stopping an effect that has lost its node and its beams must do no harm.
    oEffect.Stop(true);
}

TEST_F(BeamEffect, TheSettingSavesAndLoadsItsGroupsSeedAndTarget)
{
    oC3dBeamEffectSetting* pSaved = MakeSetting(2, 1);
    pSaved->m_uRandomSeed = 7;
    pSaved->m_v3TargetPosition = oCVec3(1, -2, 3);
    // Changes the second emitter only, so a load that mixes up the order is noticed. 1 is the
    // highest uv mode that can be read back.
    static_cast<oI3dBeamEmitterSetting*>(pSaved->m_oEmitters.GetSettings(1))->m_iUvMode = 1;
    static_cast<oI3dBeamEmitterSetting*>(pSaved->m_oEmitters.GetSettings(1))->m_fSize = 2.5f;
    // The same checks run for the binary and the text format, each with a fresh object to read
    // into.
    for (const bool bText : {false, true})
    {
        oC3dBeamEffectSetting oRead;
        if (bText)
        {
            oCMemoryTextStream oStream;
            const std::string sText = oSaveText(pSaved);
            oStream.Text.Assign(oSStringRef(sText.data(), uint32_t(sText.size()), false, true));
            oCTextLoader oLoader;
            ASSERT_TRUE(oLoader.ReadHeader(oStream) && oLoader.Process(&oRead, "Object"));
        }
        else
            ASSERT_TRUE(oLoadBinary(oSaveBinary(pSaved), &oRead));
        EXPECT_EQ(oRead.m_uRandomSeed, 7u);
        EXPECT_EQ(oRead.m_v3TargetPosition, oCVec3(1, -2, 3));
        ASSERT_EQ(oRead.m_oEmitters.GetCount(), 2u);
        EXPECT_EQ(oRead.m_oEffectors.GetCount(), 1u);
        EXPECT_EQ(oRead.m_oRenderers.GetCount(), 1u);
        EXPECT_EQ(static_cast<oI3dBeamEmitterSetting*>(oRead.m_oEmitters.GetSettings(1))->m_fSize, 2.5f);
        // Comparing the saved texts also covers fields without a check of their own, such as the
        // uv mode.
        EXPECT_EQ(oSaveText(&oRead), oSaveText(pSaved));
    }
    // A uv mode past 1 fails the read.
    static_cast<oI3dBeamEmitterSetting*>(pSaved->m_oEmitters.GetSettings(0))->m_iUvMode = 2;
    oC3dBeamEffectSetting oBad;
    // One bad value in one emitter is enough to make the whole load fail.
    EXPECT_FALSE(oLoadBinary(oSaveBinary(pSaved), &oBad));
}

TEST_F(BeamEffect, ANodeDeletedWhileTheBeamRunsIsNotRefreshedByTheNextFrame)
{
    oC3dBeamEffect oEffect;
    oEffect.ApplySettings(MakeSetting(1, 0));
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(m_oTime);
    Frame();
    ASSERT_TRUE(InStep(oEffect));
    const int iBuilds = g_oBeamLog.m_iBuilds;
    delete m_pNode; // the graph and its root stay, with the beam's graphic object
    m_pNode = nullptr;
    // The effect sees the missing node at once, but it stays in its step until the next frame
    // removes it.
    EXPECT_EQ(oEffect.GetNode(), nullptr);
    Frame();
    EXPECT_FALSE(InStep(oEffect)) << "the frame lets go of the node and the beam";
    // The frame that lets go of the beam must not build it once more, since the node's transform
    // is gone.
    EXPECT_EQ(g_oBeamLog.m_iBuilds, iBuilds);
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetBeam(), nullptr);
    Frame();
}
