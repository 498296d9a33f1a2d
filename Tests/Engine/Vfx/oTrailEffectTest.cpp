/*
 * Runs trail effects on a small scheduler and scene graph and checks how they start, stop, pause,
 * fade, draw themselves, save, and survive changes made while they walk their effectors. The
 * fixture builds a setting with a point emitter and a test effector. A test applies the setting,
 * attaches the effect to the node and starts it, in that order, then steps the scheduler by
 * shifting the emitter and running a frame. The test effectors are created from their class
 * object, so they report through a global log, whose callbacks let a test act from inside the
 * walk.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace oTrailEffectTest
{
// What the test effectors saw; reset by each fixture.
struct oSTrailLog
{
    // Added up over the test effectors: one head told to two effectors counts 2.
    int m_iStarted = 0;
    int m_iApplies = 0;
    std::function<void()> m_fnOnApply; // once per Apply
    std::function<void()> m_fnOnStarted; // once per started head
    // Assigning a default log also drops both callbacks, which capture a test's locals by
    // reference and must not outlive them.
    void Reset() { *this = oSTrailLog(); }
};
oSTrailLog g_oTrailLog;

// The record half of a pair: it adds no values of its own and names, through its runtime class,
// the effector that does the counting.
class oCTrailTestEffectorSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oCTrailTestEffectorSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

class oCTrailTestEffector : public oI3dTrailEffector
{
    oMETA_CLASS_DECLARE(oCTrailTestEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // The count goes up before the callback runs, so a callback that destroys the effector still
    // leaves a correct number. The log is global and stays valid after the effector is gone.
    void OnEmitPointStarted(oCTrailEmitPoint&) override
    {
        ++g_oTrailLog.m_iStarted;
        if (g_oTrailLog.m_fnOnStarted)
            g_oTrailLog.m_fnOnStarted(); // may destroy this effector: nothing after it
    }
    void Apply(oCTrailTank&, const oSTrailEffectorContext&) override
    {
        ++g_oTrailLog.m_iApplies;
        if (g_oTrailLog.m_fnOnApply)
            g_oTrailLog.m_fnOnApply(); // may destroy this effector: nothing after it
    }
};

// Defined here because it needs the complete effector class, which is declared after the settings
// class.
oIMetaClass* oCTrailTestEffectorSettings::GetRuntimeMetaClass() const
{
    return oCTrailTestEffector::GetStaticMetaClass();
}
} // namespace oTrailEffectTest

oMETA_CLASS_DEFINE_CONCRETE(oTrailEffectTest::oCTrailTestEffectorSettings, 0x7E5A2231, oI3dTrailEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oTrailEffectTest::oCTrailTestEffector, 0x7E5A2232, oI3dTrailEffector,
                            oEMetaRoute::Virtual)

namespace
{
// Creates the object through its class object; it has to be released with oDestroySerializable or
// handed to a settings list, not deleted directly.
template <class T> T* TrailNew()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// The total equals the delta, so it does not grow from frame to frame. The tests pass a delta of 0
// to Start.
oSTime EffectFrame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    o.m_fTotal = a_fDelta;
    return o;
}

// Lets unique_ptr release what TrailNew made with the matching destroy call.
struct oSDeleteTrailSetting
{
    void operator()(oC3dTrailEffectSetting* p) const { oDestroySerializable(p); }
};

class TrailEffect : public ::testing::Test
{
protected:
    // The graph is given its scheduler before the node joins, so an effect attached to that node
    // later can reach the step it runs in.
    void SetUp() override
    {
        oTrailEffectTest::g_oTrailLog.Reset();
        m_oGraph.SetStepHost(&m_oHost);
        // The fixture does not delete the node; the one test that does takes it out of the graph
        // first.
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        m_pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    }
    void TearDown() override { oTrailEffectTest::g_oTrailLog.Reset(); }

    // A setting with one point emitter (life) and one test effector.
    oC3dTrailEffectSetting* MakeSetting(float a_fLife = 0.5f, bool a_bMaterial = true,
                                        oS3dTrailEffectSimulationSpace a_eSpace = oS3dTrailEffectSimulationSpace::World)
    {
        // The fixture owns the setting through m_vSettings, so the raw pointer returned stays good
        // until the test is over. The emitter and effector records go to the setting's own lists
        // and are not kept here.
        auto* pSetting = TrailNew<oC3dTrailEffectSetting>();
        m_vSettings.emplace_back(pSetting);
        auto* pEmitter = TrailNew<oC3dTrailEmitterPointSettings>();
        pEmitter->m_fLife = a_fLife;
        pSetting->m_oEmitters.AddSettings(pEmitter);
        pSetting->m_oModifiers.AddSettings(TrailNew<oTrailEffectTest::oCTrailTestEffectorSettings>());
        pSetting->m_eSimulationSpace = a_eSpace;
        if (a_bMaterial)
            pSetting->m_oMaterial.HoldResource(m_pMaterial.Get());
        return pSetting;
    }
    static oI3dTrailEmitterSetting* EmitterSetting(oC3dTrailEffectSetting* a_pSetting, uint32_t a_u = 0)
    {
        return static_cast<oI3dTrailEmitterSetting*>(a_pSetting->m_oEmitters.GetSettings(a_u));
    }
    // Looks the step up by the class's constants, not by an effect, so a null result means that no
    // step of trail effects is left in the scheduler.
    bool InStep() const { return m_oHost.FindStep(oC3dTrailEffect::StepPriority, oC3dTrailEffect::StepId) != nullptr; }
    // Moves the emitter by a_fStep along x, then runs a frame of a_fDt.
    void MoveAndRun(oC3dTrailEffectSetting* a_pSetting, float a_fStep, float a_fDt)
    {
        // The record is edited in place and the live emitter picks the offset up in the next
        // frame, so this gives a speed of a_fStep / a_fDt: a step of 0.6 in 0.1 s is 6 units a
        // second. The node itself stays where it is.
        EmitterSetting(a_pSetting)->m_v3LocalOffset.m_fX += a_fStep;
        EXPECT_TRUE(m_oHost.Run(EffectFrame(a_fDt)));
    }

    // Declared before the graph and so destroyed after it, as the graph was given a pointer to
    // this scheduler.
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    std::vector<std::unique_ptr<oC3dTrailEffectSetting, oSDeleteTrailSetting>> m_vSettings;
};
} // namespace

TEST_F(TrailEffect, StartsOnlyWithAMaterialAndSeedsItsOwnOrTheSharedStates)
{
    // Settings and node are both in place, so the missing material alone keeps Start from joining
    // the step and making a head.
    oC3dTrailEffect oNoMaterial;
    oNoMaterial.ApplySettings(MakeSetting(0.5f, false));
    oNoMaterial.AttachToNode(m_pNode);
    oNoMaterial.Start(EffectFrame(0.0f));
    EXPECT_FALSE(oNoMaterial.IsScheduled());
    EXPECT_EQ(oNoMaterial.GetTrailObject().GetEmitPointCount(), 0u);

    oC3dTrailEffectSetting* pSeeded = MakeSetting();
    pSeeded->m_uRandomSeed = 7;
    // oA and oB share a record with a seed, oShared has one without: this separates the value of a
    // random state from the place it is kept in.
    oC3dTrailEffect oA, oB, oShared;
    oA.ApplySettings(pSeeded);
    oB.ApplySettings(pSeeded);
    oShared.ApplySettings(MakeSetting());
    for (oC3dTrailEffect* p : {&oA, &oB, &oShared})
    {
        p->AttachToNode(m_pNode);
        p->Start(EffectFrame(0.0f));
        EXPECT_TRUE(p->IsScheduled());
        EXPECT_EQ(p->GetTrailObject().GetEmitPointCount(), 1u);
        EXPECT_EQ(p->GetTrailObject().GetMaterial(), m_pMaterial.Get());
    }
    // One step of the generator from the seed: 7 * 214013 + 2531011 = 4029102. The emitter and the
    // effector see the same number through their pointers.
    EXPECT_EQ(oA.GetRandomState(), 4029102u);
    EXPECT_EQ(oB.GetRandomState(), 4029102u);
    EXPECT_EQ(*oA.GetEmitters().Get(0)->GetRandomState(), 4029102u);
    EXPECT_EQ(*oA.GetEffectors().Get(0)->GetRandomState(), 4029102u);
    // Addresses are compared here, not values: equal seeds give equal states in separate storage,
    // so the draws of one effect do not advance the other.
    EXPECT_NE(oA.GetEmitters().Get(0)->GetRandomState(), oB.GetEmitters().Get(0)->GetRandomState());
    // With no seed the runtimes point at the state shared by their base class.
    EXPECT_EQ(oShared.GetEmitters().Get(0)->GetRandomState(), oI3dTrailEmitter::GetSharedRandomState());
    EXPECT_EQ(oShared.GetEffectors().Get(0)->GetRandomState(), oI3dTrailEffector::GetSharedRandomState());
    // Three effects started, each with one emitter and one effector; the refused one reported
    // nothing.
    EXPECT_EQ(oTrailEffectTest::g_oTrailLog.m_iStarted, 3);
}

TEST_F(TrailEffect, SpeedStopsAndRestartsTrailsAtItsThresholds)
{
    // A life of 2 s outlasts the six frames of 0.1 s, so a stopped trail is still in the tank when
    // the trails are counted.
    oC3dTrailEffectSetting* pSetting = MakeSetting(2.0f);
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectFrame(0.0f));
    const oI3dTrailEmitter& rEmitter = *oEffect.GetEmitters().Get(0);
    oCTrailTank& rTank = oEffect.GetTrailObject().GetTank();
    struct oSStep
    {
        float m_fSpeed;
        bool m_bEmitting;
        uint32_t m_uHeads;
        uint32_t m_uTrails;
    };
    // The rows form one run and depend on their order. Speed 3 lies between the default thresholds
    // 1 and 5 and keeps the state the row before it left, so it reads as emitting in the first row
    // and as stopped in the third.
    const oSStep aSteps[] = {
        {3.0f, true, 1, 1},  // between the thresholds: still emitting
        {0.5f, false, 0, 1}, // below 1: the trail stops (to the pool)
        {3.0f, false, 0, 1}, // between: nothing changes
        {4.5f, false, 0, 1}, // not above 5
        {6.0f, true, 1, 2},  // above 5: a new trail (the old one still fades)
        {0.0f, false, 0, 2},
    };
    for (const oSStep& r : aSteps)
    {
        MoveAndRun(pSetting, r.m_fSpeed * 0.1f, 0.1f);
        EXPECT_NEAR(rEmitter.GetSpeed(), r.m_fSpeed, 1e-3f);
        EXPECT_EQ(rEmitter.IsEmitting(), r.m_bEmitting) << r.m_fSpeed;
        EXPECT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), r.m_uHeads) << r.m_fSpeed;
        EXPECT_EQ(rTank.GetTrailCount(), r.m_uTrails) << r.m_fSpeed;
        // A stopped emitter is not stopping: the effect runs on.
        EXPECT_TRUE(oEffect.IsScheduled());
    }
    // Both stopped trails are in the pool and are still part of GetTrailCount, so the pool is a
    // subset of the tank's trails, not a place beside them.
    EXPECT_EQ(rTank.GetPoolCount(), 2u);
}

TEST_F(TrailEffect, AGracefulStopFadesForTheNodeLifeAndIsNotUndoneBySpeed)
{
    // With a life of 0.5 s and frames of 0.125 s the fade takes exactly four frames; 0.125 is
    // exact as a float, so no rounding shifts the last one.
    oC3dTrailEffectSetting* pSetting = MakeSetting(0.5f);
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectFrame(0.0f));
    MoveAndRun(pSetting, 1.0f, 0.1f);
    // A graceful stop lets go of the head at once but leaves its trail in the pool, and the effect
    // stays in its step to age it.
    oEffect.Stop(false);
    EXPECT_TRUE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), 0u);
    EXPECT_EQ(oEffect.GetTrailObject().GetTank().GetPoolCount(), 1u);
    const oI3dTrailEmitter& rEmitter = *oEffect.GetEmitters().Get(0);
    // Moving fast (10 units a second) while it fades: no new trail (it
    // restarted before, and then never finished).
    for (int i = 0; i < 3; ++i)
    {
        MoveAndRun(pSetting, 1.25f, 0.125f);
        EXPECT_FALSE(rEmitter.IsEmitting()) << i;
        EXPECT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), 0u) << i;
        EXPECT_TRUE(oEffect.IsScheduled()) << i;
    }
    // The node life (0.5 s) has passed: the effect leaves its step.
    MoveAndRun(pSetting, 1.25f, 0.125f);
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_FALSE(InStep());
    // The next Start emits again.
    oEffect.Start(EffectFrame(0.0f));
    // Settings and node are kept through the fade, so Start alone is enough.
    EXPECT_TRUE(rEmitter.IsEmitting());
    EXPECT_TRUE(oEffect.IsScheduled());
    // An immediate stop clears everything at once.
    oEffect.Stop(true);
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetTrailObject().GetTank().GetTrailCount(), 0u);
}

TEST_F(TrailEffect, ReapplyingStopsItAndSpaceChoosesWhereTheTrailsHang)
{
    oC3dTrailEffectSetting* pWorld = MakeSetting();
    oC3dTrailEffectSetting* pLocal = MakeSetting(0.5f, true, oS3dTrailEffectSimulationSpace::Local);
    // Off the origin, so the two spaces give different emitter positions: (10, 0, 0) in World and
    // (0, 0, 0) in Local.
    m_pNode->SetTranslation(oCVec3(10, 0, 0));
    m_pNode->RefreshDirtyChain();
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pWorld);
    oEffect.AttachToNode(m_pNode);
    EXPECT_EQ(oEffect.GetTrailObject().GetNode(), m_pNode->GetGraphRoot());
    oEffect.Start(EffectFrame(0.0f));
    // World: the emitter sits at the node.
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetPosition(), oCVec3(10, 0, 0));
    oEffect.ApplySettings(pLocal);
    // Applying other settings stops the effect and drops its heads but keeps the attachment; the
    // trail object moves from the root to the node to suit the new space.
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), 0u);
    EXPECT_EQ(oEffect.GetNode(), m_pNode);
    EXPECT_EQ(oEffect.GetTrailObject().GetNode(), m_pNode);
    EXPECT_TRUE(m_oHost.Run(EffectFrame(0.1f)));
    EXPECT_FALSE(oEffect.IsScheduled()); // not restarted by itself
    oEffect.Start(EffectFrame(0.0f));
    // Local: at the origin of the node's space.
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetPosition(), oCVec3(0, 0, 0));
    oEffect.Detach();
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetTrailObject().GetNode(), nullptr);
}

TEST_F(TrailEffect, ANodeDeletedUnderTheEffectLeavesItDetached)
{
    // Local space hangs the trail object on the very node that is deleted, where World space would
    // hang it on the root.
    oC3dTrailEffectSetting* pLocal = MakeSetting(0.5f, true, oS3dTrailEffectSimulationSpace::Local);
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pLocal);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectFrame(0.0f));
    ASSERT_TRUE(m_oGraph.RemoveNode(m_pNode));
    delete m_pNode;
    m_pNode = nullptr;
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetNode(), nullptr);
    // The emitter runtime is still there; what it has lost is its head.
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetEmitPoint(), nullptr);
    // The effect is out of its step, so the update is called by hand. With no node it must do
    // nothing that needs one.
    oEffect.Update(EffectFrame(0.1f));
    EXPECT_EQ(oEffect.GetTrailObject().GetNode(), nullptr);
}

TEST_F(TrailEffect, HandlersMayRemoveAddAndDestroyWhileTheEffectWalks)
{
    using oTrailEffectTest::g_oTrailLog;
    oC3dTrailEffectSetting* pSetting = MakeSetting(1.0f);
    // Gives the handler below an effector to remove, and makes one head count twice in the log.
    pSetting->m_oModifiers.AddSettings(TrailNew<oTrailEffectTest::oCTrailTestEffectorSettings>());
    // On the heap, since a handler below deletes it in the middle of its own walk.
    auto* pEffect = new oC3dTrailEffect();
    pEffect->ApplySettings(pSetting);
    pEffect->AttachToNode(m_pNode);
    pEffect->Start(EffectFrame(0.0f));
    EXPECT_EQ(g_oTrailLog.m_iStarted, 2);

    // An effector removes the other effector and an emitter is added; the
    // re-applied effect stops (it does not restart by itself).
    g_oTrailLog.m_fnOnApply = [&]() {
        g_oTrailLog.m_fnOnApply = nullptr;
        // Index 1 is the effector added above, not the one MakeSetting put first.
        oIRsSettings* pLast = pSetting->m_oModifiers.GetSettings(1);
        pSetting->m_oModifiers.RemoveSettings(pLast);
        pSetting->m_oEmitters.AddSettings(TrailNew<oC3dTrailEmitterStickSettings>());
        // Dropped (every runtime destroyed mid-walk) and applied again.
        pEffect->ApplySettings(nullptr);
        pEffect->ApplySettings(pSetting);
    };
    MoveAndRun(pSetting, 0.5f, 0.1f);
    // The setting was applied again inside the handler, so the walk that called it had to end
    // without touching the runtimes it began with.
    EXPECT_FALSE(pEffect->IsScheduled());
    EXPECT_EQ(pEffect->GetEffectors().GetCount(), 1u);
    EXPECT_EQ(pEffect->GetEmitters().GetCount(), 2u);

    // Started again, an effector destroys the effect while told of a head.
    g_oTrailLog.m_iStarted = 0;
    g_oTrailLog.m_fnOnStarted = [&]() {
        g_oTrailLog.m_fnOnStarted = nullptr;
        delete pEffect;
        pEffect = nullptr;
    };
    pEffect->Start(EffectFrame(0.0f));
    EXPECT_EQ(pEffect, nullptr);
    // The setting now has two emitters, and a completed Start would tell the remaining effector of
    // two heads. A count of 1 shows that Start gave up once the effect was gone.
    EXPECT_EQ(g_oTrailLog.m_iStarted, 1);
    EXPECT_FALSE(InStep());

    // And during the frame's effector walk.
    pEffect = new oC3dTrailEffect();
    pEffect->ApplySettings(pSetting);
    pEffect->AttachToNode(m_pNode);
    pEffect->Start(EffectFrame(0.0f));
    g_oTrailLog.m_fnOnApply = [&]() {
        g_oTrailLog.m_fnOnApply = nullptr;
        delete pEffect;
        pEffect = nullptr;
    };
    MoveAndRun(pSetting, 0.5f, 0.1f);
    EXPECT_EQ(pEffect, nullptr);
    // One more frame shows that the scheduler kept no entry for the deleted effect.
    EXPECT_TRUE(m_oHost.Run(EffectFrame(0.1f)));
    EXPECT_FALSE(InStep());
}

namespace
{
// Counts the runtimes it is shown and answers false at the n-th.
class oCTrailCountingVisitor : public oIRsRuntimeTraverser
{
public:
    // a_iStopAt counts from 1. With 0 the comparison never holds, as the list has at least one
    // entry by then, and the walk runs to its end.
    explicit oCTrailCountingVisitor(int a_iStopAt) : m_iStopAt(a_iStopAt) {}
    bool Visit(oIRsRuntime* a_pRuntime) override
    {
        // Recorded before the answer is made, so the runtime that ends the walk is in the list
        // too.
        m_vSeen.push_back(a_pRuntime);
        return int(m_vSeen.size()) != m_iStopAt;
    }
    int m_iStopAt;
    std::vector<oIRsRuntime*> m_vSeen;
};
} // namespace

TEST_F(TrailEffect, RuntimesAreVisitedEffectorsFirstAndEmittersStopOneByOne)
{
    oC3dTrailEffectSetting* pSetting = MakeSetting(1.0f);
    pSetting->m_oEmitters.AddSettings(TrailNew<oC3dTrailEmitterStickSettings>());
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pSetting);
    // The runtimes exist from ApplySettings on: the effect has no node yet and was not started.
    oCTrailCountingVisitor oAll(0);
    EXPECT_TRUE(oEffect.VisitRuntimes(oAll));
    ASSERT_EQ(oAll.m_vSeen.size(), 3u);
    EXPECT_EQ(oAll.m_vSeen[0], oEffect.GetEffectors().Get(0));
    EXPECT_EQ(oAll.m_vSeen[1], oEffect.GetEmitters().Get(0));
    EXPECT_EQ(oAll.m_vSeen[2], oEffect.GetEmitters().Get(1));
    oCTrailCountingVisitor oFirst(1);
    EXPECT_FALSE(oEffect.VisitRuntimes(oFirst));
    EXPECT_EQ(oFirst.m_vSeen.size(), 1u);

    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectFrame(0.0f));
    ASSERT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), 2u);
    oEffect.StopEmitter(1);
    EXPECT_EQ(oEffect.GetTrailObject().GetEmitPointCount(), 1u);
    EXPECT_FALSE(oEffect.GetEmitters().Get(1)->IsEmitting());
    EXPECT_TRUE(oEffect.GetEmitters().Get(0)->IsEmitting());
    oEffect.StopEmitter(7); // no such emitter: nothing
    // Paused: the step runs it with a zero time (no speed, no countdown).
    oEffect.SetPaused(true);
    // Without the pause this would be 50 units a second. With a zero time the speed reads 0, which
    // is below the lower threshold, yet the trail goes on: a pause must not count as standing
    // still.
    MoveAndRun(pSetting, 5.0f, 0.1f);
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetSpeed(), 0.0f);
    EXPECT_TRUE(oEffect.GetEmitters().Get(0)->IsEmitting());
}

namespace
{
// Keeps the lines and triangle vertices it is asked to draw.
class oCTrailRecordingDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        // Lines and colours go into two lists in step, so one index means the same line in both.
        m_vLines.push_back({a_v3From, a_v3To});
        m_vColours.push_back(a_cColor);
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vTriangleVertices.insert(m_vTriangleVertices.end(), a_pVertices, a_pVertices + a_uCount);
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<oCColor> m_vColours;
    std::vector<oSVertex> m_vTriangleVertices;
};
} // namespace

TEST_F(TrailEffect, TheEditorDrawsTheRibbonsAndAMarkerPerEmitter)
{
    oC3dTrailEffectSetting* pSetting = MakeSetting(1.0f);
    // The offset adds to the node's (10, 0, 0) and MoveAndRun adds 3 to x, so the marker is
    // expected at (13, 2, 0).
    EmitterSetting(pSetting)->m_v3LocalOffset = oCVec3(0, 2, 0);
    m_pNode->SetTranslation(oCVec3(10, 0, 0));
    m_pNode->RefreshDirtyChain();
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectFrame(0.0f));
    MoveAndRun(pSetting, 3.0f, 0.1f);
    oCTrailRecordingDrawer oDrawer;
    oEffect.DebugDraw(oDrawer, 0);
    // One segment: 4 triangles of 3 vertices.
    EXPECT_EQ(oDrawer.m_vTriangleVertices.size(), 12u);
    // The marker: three white lines of 0.5 crossing at the emitter (World:
    // the emit matrix is the node's, the trail object hangs on the root).
    ASSERT_EQ(oDrawer.m_vLines.size(), 3u);
    const oCVec3 v3Centre = (oDrawer.m_vLines[0].first + oDrawer.m_vLines[0].second) * 0.5f;
    EXPECT_EQ(v3Centre, oCVec3(13, 2, 0));
    EXPECT_FLOAT_EQ((oDrawer.m_vLines[1].second - oDrawer.m_vLines[1].first).Length(), 0.5f);
    EXPECT_EQ(oDrawer.m_vColours[2].m_fG, 1.0f);
    // The settings' bounds: the point at the matrix's origin; the base has none.
    oCOBox3 oBox;
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(1, 2, 3));
    // The emitter's offset is (3, 2, 0) by now and has no part in the box, which is a single point
    // at the matrix's translation.
    ASSERT_TRUE(EmitterSetting(pSetting)->GetBounds(m4, oBox));
    EXPECT_EQ(oBox.GetWorldBounds().m_v3Min, oCVec3(1, 2, 3));
    EXPECT_EQ(oBox.GetWorldBounds().m_v3Max, oCVec3(1, 2, 3));
}

TEST(TrailEffectSetting, SavesItsValuesAndReadsOldMinors)
{
    auto* pSetting = TrailNew<oC3dTrailEffectSetting>();
    // The stick emitter goes in first, so the point emitter sits at index 1 and the order of the
    // list is checked along with the values.
    pSetting->m_oEmitters.AddSettings(TrailNew<oC3dTrailEmitterStickSettings>());
    auto* pPoint = TrailNew<oC3dTrailEmitterPointSettings>();
    pPoint->m_bMiterScaling = false;
    pPoint->m_fLife = 2.5f;
    pPoint->m_v3Axis = oCVec3(0, 0, 1);
    pPoint->m_cColour = oCColor(0.5f, 0.25f, 1.0f, 0.75f);
    pPoint->m_eUvMode = oS3dTrailUvMode::Repeat;
    pPoint->m_fUvRepeatLength = 3.0f;
    pSetting->m_oEmitters.AddSettings(pPoint);
    pSetting->m_eSimulationSpace = oS3dTrailEffectSimulationSpace::Local;
    pSetting->m_uRandomSeed = 42;
    pSetting->m_v2SpeedThresholds = oCVec2(0.25f, 8.0f);
    for (bool bBinary : {true, false})
    {
        // A new object for each format, so a value lost in one cannot be left over from the other.
        oC3dTrailEffectSetting oRead;
        if (bBinary)
            ASSERT_TRUE(oLoadBinary(oSaveBinary(pSetting), &oRead));
        else
            ASSERT_TRUE(oLoadText(oSaveText(pSetting), &oRead));
        EXPECT_EQ(oRead.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::Local);
        EXPECT_EQ(oRead.m_uRandomSeed, 42u);
        EXPECT_EQ(oRead.m_v2SpeedThresholds.m_fY, 8.0f);
        ASSERT_EQ(oRead.m_oEmitters.GetCount(), 2u);
        auto* pBack = static_cast<oC3dTrailEmitterPointSettings*>(oRead.m_oEmitters.GetSettings(1));
        EXPECT_FALSE(pBack->m_bMiterScaling);
        EXPECT_EQ(pBack->m_fLife, 2.5f);
        EXPECT_EQ(pBack->m_v3Axis, oCVec3(0, 0, 1));
        EXPECT_EQ(pBack->m_cColour.m_fG, 0.25f);
        EXPECT_EQ(pBack->m_eUvMode, oS3dTrailUvMode::Repeat);
        EXPECT_EQ(pBack->m_fUvRepeatLength, 3.0f);
    }
    // Minor 0 had no thresholds: they read as (1, 5).
    oC3dTrailEffectSetting oPlain;
    oCCpntLayoutFile oFile(oPlain);
    ASSERT_TRUE(oFile.IsValid());
    oFile.Version(oC3dTrailEffectSetting::ClassId, 0);
    oFile.CurrentChild(0).CurrentChild(1);
    // The byte is the simulation space, where 1 reads back as Local, and the word is the random
    // seed.
    oFile.Fields().Byte(1).Word(9);
    // An empty material reference (two empty strings), then nothing more.
    oFile.Fields().Word(0).Word(0);
    oC3dTrailEffectSetting oOld;
    ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oOld));
    EXPECT_EQ(oOld.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::Local);
    EXPECT_EQ(oOld.m_uRandomSeed, 9u);
    EXPECT_EQ(oOld.m_v2SpeedThresholds.m_fX, 1.0f);
    EXPECT_EQ(oOld.m_v2SpeedThresholds.m_fY, 5.0f);
    oDestroySerializable(pSetting);
}
