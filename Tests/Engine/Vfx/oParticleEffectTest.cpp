/*
 * Runs particle effects from burst to finish on a real scene graph and scheduler, with test
 * emitters, effectors and renderers that report to one shared log. The fixture gives a test a
 * graph with a step host and a node; the test makes a setting, applies it to an effect, attaches
 * and starts the effect, then calls the host's Run once per frame. Hooks in the log let a runtime
 * change or destroy its effect in the middle of a walk. Further tests work without the fixture on
 * the file layouts of the settings, the emission timing and the random states. The last two run
 * many effects on worker threads.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Scheduling/oSTaskScheduler.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace oParticleEffectTest
{
// What the test runtimes saw, reset by each fixture.
// Counters and lists are safe to touch from parallel effects.
struct oSLog
{
    // Atomic because effects on several workers count at the same time.
    std::atomic<int> m_iApplies{0};
    std::atomic<int> m_iInits{0};
    std::atomic<int> m_iStepsDone{0};
    // Guards the two stop lists, which Stopped appends to from whichever thread ends an effect.
    std::mutex m_oLock;
    // One entry per stop, holding the clear flag the runtime was given, so a list of a single true
    // means stopped once, with clearing.
    std::vector<bool> m_vEffectorStops;
    std::vector<bool> m_vRendererStops;
    std::function<void()> m_fnOnApply;  // an effector's call out, once per Apply
    std::function<void()> m_fnOnRender; // a renderer's call out, once per Render
    bool m_bRendererDraws = true;

    // Takes no lock, so it must be called while no effect is being run. It also drops the hooks,
    // which capture locals of the test by reference.
    void Reset()
    {
        m_iApplies = 0;
        m_iInits = 0;
        m_iStepsDone = 0;
        m_vEffectorStops.clear();
        m_vRendererStops.clear();
        m_fnOnApply = nullptr;
        m_fnOnRender = nullptr;
        m_bRendererDraws = true;
    }
    void Stopped(std::vector<bool>& a_rList, bool a_bClear)
    {
        std::lock_guard<std::mutex> oHold(m_oLock);
        a_rList.push_back(a_bClear);
    }
};
oSLog g_oLog;

class oCTestEmitter;
class oCOtherEmitter;
class oCTestEffector;
class oCTestRenderer;

// An emitter placing particles at the effect's origin with the common values.
class oCTestEmitterSettings : public oI3dParticleEmitterSetting
{
    // Adds no fields, so a file of this class differs from its base only by what the base stores.
    oMETA_CLASS_DECLARE(oCTestEmitterSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

// Has the fields of its base but names another runtime class, which forces an effect to replace
// its emitter where it could otherwise keep it.
class oCOtherEmitterSettings : public oCTestEmitterSettings
{
    oMETA_CLASS_DECLARE(oCOtherEmitterSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

class oCTestEmitter : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oCTestEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // Adds nothing by this route; the particles of these tests are made in SpawnOne.
    uint32_t Emit(oSParticleEmission&) override { return NoParticle; }
    // Ignores the matrix and answers a fixed box of 1 around the origin, so a shift seen in the
    // effect's emitter bounds was added by the effect.
    oCBox3 GetBounds(const oCMatrix4&) const override { return oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)); }
    // A full tank gives NoParticle, which is passed on before a record is kept, so m_vRecords
    // holds only particles that were really added. The record may be null.
    uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override
    {
        const uint32_t u = a_rContext.m_pHolder->AddParticle();
        if (u == oCParticleTank::NoParticle)
            return u;
        oSParticle& r = *a_rContext.m_pHolder->GetParticle(u);
        // Comes first, as it fills in the common values; position and speed are then replaced with
        // known ones. At speed (1, 0, 0) the x coordinate equals the seconds lived.
        SetupParticle(r, a_rContext.m_m4World);
        r.m_v3Position = a_rContext.m_m4World.GetTranslation();
        r.m_v3Speed = oCVec3(1, 0, 0);
        if (a_pRecord)
            m_vRecords.push_back(*a_pRecord);
        return u;
    }
    // Copies, in the order of spawning, for the checks on fraction, step and last flag.
    std::vector<oSParticleSpawnRecord> m_vRecords;
};

// Behaves like its base; only the metaclass tells a test which of the two an effect holds.
class oCOtherEmitter : public oCTestEmitter
{
    oMETA_CLASS_DECLARE(oCOtherEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

// An effector that counts and calls out; m_bSerialOnly keeps its effect off workers.
class oCTestEffectorSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oCTestEffectorSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
    // With m_fGrow at 0 the extent passes through unchanged.
    float AdjustMaxParticleExtent(float a_fExtent) const override { return a_fExtent + m_fGrow; }
    // Read by IsParallelSafe through the setting, so it has to be set before the effect starts.
    bool m_bSerialOnly = false;
    float m_fGrow = 0.0f;
};

class oCTestEffector : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oCTestEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // Draws a random number for each particle, so effects that run in parallel also use the random
    // state in parallel.
    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&) override
    {
        ++g_oLog.m_iApplies;
        for (uint32_t u = 0; u < a_rStorage.m_uCount; ++u)
            a_rStorage.m_pParticles[u].m_fRandom = float(DrawRaw());
        if (g_oLog.m_fnOnApply)
            g_oLog.m_fnOnApply(); // may destroy this effector: nothing after it
    }
    // Counts new particles: a burst of 3 with one effector brings it to 3.
    void InitParticle(oSParticle&) override { ++g_oLog.m_iInits; }
    void OnStop(bool a_bClear) override { g_oLog.Stopped(g_oLog.m_vEffectorStops, a_bClear); }
    // Needs an applied setting, as it reads the flag through m_pSettings without a check.
    bool IsParallelSafe() const override
    {
        return !static_cast<const oCTestEffectorSettings*>(m_pSettings)->m_bSerialOnly;
    }
};

class oCTestRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oCTestRendererSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
    // Doubles the size, so the renderer's part in the particle extent can be told from the
    // emitter's.
    float GetMaxParticleSize(float a_fSize) const override { return a_fSize * 2.0f; }
};

class oCTestRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oCTestRenderer);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // The answer comes from the log. With false the holder tells none of its drawn delegates.
    bool Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&) override
    {
        if (g_oLog.m_fnOnRender)
            g_oLog.m_fnOnRender();
        return g_oLog.m_bRendererDraws;
    }
    bool OnStepDone(oCPartHolder3dObject&) override
    {
        ++g_oLog.m_iStepsDone;
        return true;
    }
    void OnEffectStop(bool a_bClear) override { g_oLog.Stopped(g_oLog.m_vRendererStops, a_bClear); }
};

// These stand below the runtime classes because GetStaticMetaClass needs them to be declared in
// full.
oIMetaClass* oCTestEmitterSettings::GetRuntimeMetaClass() const { return oCTestEmitter::GetStaticMetaClass(); }
oIMetaClass* oCOtherEmitterSettings::GetRuntimeMetaClass() const { return oCOtherEmitter::GetStaticMetaClass(); }
oIMetaClass* oCTestEffectorSettings::GetRuntimeMetaClass() const { return oCTestEffector::GetStaticMetaClass(); }
oIMetaClass* oCTestRendererSettings::GetRuntimeMetaClass() const { return oCTestRenderer::GetStaticMetaClass(); }
} // namespace oParticleEffectTest

// Each registration names the direct C++ base, so the two Other classes are registered below the
// Test ones. The ids have to differ from class to class.
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestEmitterSettings, 0x7E5A2211, oI3dParticleEmitterSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCOtherEmitterSettings, 0x7E5A2212,
                            oParticleEffectTest::oCTestEmitterSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestEmitter, 0x7E5A2213, oI3dParticleEmitter, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCOtherEmitter, 0x7E5A2214, oParticleEffectTest::oCTestEmitter,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestEffectorSettings, 0x7E5A2215, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestEffector, 0x7E5A2216, oI3dParticleEffector,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestRendererSettings, 0x7E5A2217, oI3dParticleRendererSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectTest::oCTestRenderer, 0x7E5A2218, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

using namespace oParticleEffectTest;

namespace
{
// The caller owns the object and hands it to a settings list or ends it with oDestroySerializable.
template <class T> T* New()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// The total stays 0 unless given; many tests need only the step length.
oSTime Frame(float a_fDelta, float a_fTotal = 0.0f)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    o.m_fTotal = a_fTotal;
    return o;
}

using oCStep = oCParticleEffectStep;

class ParticleEffect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_oLog.Reset();
        // The host is set before a node or an effect joins, because an effect finds its step
        // through the graph of its node.
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    }
    // Drops hooks whose captured locals have just gone out of scope, so that no later test calls
    // them.
    void TearDown() override { g_oLog.Reset(); }

    // A setting with one test emitter (burst, life), one effector, one renderer.
    oC3dParticleEffectSetting* MakeSetting(uint32_t a_uBurst, float a_fLife, bool a_bEffector = true,
                                           bool a_bRenderer = true)
    {
        // The fixture takes the setting over at once and frees it after the test body, when
        // effects declared there are already gone.
        auto* pSetting = New<oC3dParticleEffectSetting>();
        m_vSettings.emplace_back(pSetting);
        auto* pEmitter = New<oCTestEmitterSettings>();
        pEmitter->m_uBurst = a_uBurst;
        // No bias, equal life limits and no emission over time: the count and the life of the
        // particles are exact, and a test that wants a spread or a rate sets it afterwards.
        pEmitter->m_uBurstBias = 0;
        pEmitter->m_oLifeTime.Set(a_fLife, a_fLife);
        pEmitter->m_fEmissionRate = 0.0f;
        pSetting->m_oEmitters.AddSettings(pEmitter);
        if (a_bEffector)
            pSetting->m_oModifiers.AddSettings(New<oCTestEffectorSettings>());
        if (a_bRenderer)
            pSetting->m_oRenderers.AddSettings(New<oCTestRendererSettings>());
        return pSetting;
    }
    // The cast fits the test emitter settings and the class derived from them; the pointer ends
    // with DestroySettings.
    oCTestEmitterSettings* Emitter(oC3dParticleEffectSetting* a_pSetting, uint32_t a_u = 0)
    {
        return static_cast<oCTestEmitterSettings*>(a_pSetting->m_oEmitters.GetSettings(a_u));
    }
    // Tells whether the fixture's host has the step at all, not which effects are in it. The step
    // goes when its last effect leaves.
    bool InStep(uint32_t a_uId) const { return m_oHost.FindStep(oC3dParticleEffect::StepPriority, a_uId) != nullptr; }

    struct oSDelete
    {
        void operator()(oC3dParticleEffectSetting* p) const { oDestroySerializable(p); }
    };
    // The graph points at the host, so the host is declared first and destroyed last.
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    std::vector<std::unique_ptr<oC3dParticleEffectSetting, oSDelete>> m_vSettings;
};
} // namespace

// An owner whose node leaves its graph takes the effect out of that graph's
// step: the particles stay, the step runs it no more, and the effect outlives
// the graph and its step host (with the effect still in the step, its
// destruction would leave a step host that is gone).
TEST_F(ParticleEffect, AnOwnerTakesItOutOfTheStepBeforeTheGraphGoes)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(3, 5.0f);
    auto pEffect = std::make_unique<oC3dParticleEffect>();
    // The node outlives the graph, as a node of a subtree that leaves it.
    auto pNode = std::make_unique<oCBasic3dGraphNode>();
    pEffect->ApplySettings(pSetting);
    pEffect->Attach(pNode.get());
    {
        // This test has its own host and graph, so that they can end at the closing brace while
        // the effect and the node live on.
        oSScheduler oHost;
        oCSceneGraph oGraph;
        oGraph.SetStepHost(&oHost);
        ASSERT_TRUE(oGraph.AddNode(pNode.get()));
        pEffect->SetEmitting(true);
        pEffect->Start(Frame(0.0f));
        ASSERT_TRUE(pEffect->IsScheduled());
        EXPECT_TRUE(oHost.Run(Frame(0.1f, 0.1f)));
        const int iSteps = g_oLog.m_iStepsDone.load();
        // Makes sure that the effect did run, or an unchanged count later would mean nothing.
        ASSERT_GT(iSteps, 0);

        pEffect->Unschedule();
        EXPECT_FALSE(pEffect->IsScheduled());
        // It was the only effect in the step, so the step itself goes from the host.
        EXPECT_EQ(oHost.FindStep(oC3dParticleEffect::StepPriority, oC3dParticleEffect::ParallelStepId), nullptr);
        pEffect->Unschedule(); // a second call: nothing
        EXPECT_TRUE(oHost.Run(Frame(0.1f, 0.2f)));
        EXPECT_EQ(g_oLog.m_iStepsDone.load(), iSteps) << "out of the step";
        // Leaving the step is not a stop: nothing is cleared, and the 5 s life is far from used
        // up.
        EXPECT_EQ(pEffect->GetHolder().GetLiveCount(), 3u) << "the particles stay";
        // Scheduled again, it runs again.
        pEffect->Schedule(Frame(0.0f));
        EXPECT_TRUE(pEffect->IsScheduled());
        EXPECT_TRUE(oHost.Run(Frame(0.1f, 0.3f)));
        EXPECT_GT(g_oLog.m_iStepsDone.load(), iSteps);
        // The node leaves the graph: its owner takes the effect out of the
        // step.
        pEffect->Unschedule();
        // Comes after Unschedule, and gives the node back to the unique_ptr before the graph is
        // destroyed with the nodes it holds.
        ASSERT_TRUE(pNode->RemoveFromParent());
    }
    EXPECT_FALSE(pEffect->IsScheduled());
    // The effect goes before the node it is attached to. By now the graph and the host no longer
    // exist, so the destructor must not reach for them.
    pEffect.reset();
    pNode.reset();
}

TEST_F(ParticleEffect, RunsFromBurstToFinishAndLeavesItsStepOnItsOwn)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(3, 0.5f);
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    ASSERT_EQ(oEffect.GetEmitters().GetCount(), 1u);
    ASSERT_EQ(oEffect.GetEffectors().GetCount(), 1u);
    ASSERT_EQ(oEffect.GetRenderers().GetCount(), 1u);
    oEffect.Attach(m_pNode);
    EXPECT_EQ(oEffect.GetHolder().GetNode(), m_pNode);
    EXPECT_EQ(oEffect.GetHolder().GetDrawnDelegateCount(), 1u);
    // The extent: the emitter's size 1, grown by the effector, doubled by the renderer.
    Emitter(pSetting)->m_oSize.Set(1.0f, 1.0f);
    // The new size counts without applying the setting again: 1 from the emitter, plus 0 from the
    // effector, times 2 from the renderer.
    EXPECT_EQ(oEffect.GetHolder().GetTank().GetParticleExtent(), 2.0f);

    oEffect.Start(Frame(0.0f));
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 3u);
    // The burst happens in Start itself, before any frame has run.
    EXPECT_EQ(g_oLog.m_iInits, 3);
    EXPECT_TRUE(oEffect.IsScheduled());
    EXPECT_TRUE(oEffect.IsParallel());
    EXPECT_TRUE(InStep(oC3dParticleEffect::ParallelStepId));

    EXPECT_TRUE(m_oHost.Run(Frame(0.2f, 0.2f)));
    // Bounds follow the step: the moved particles widened by the extent.
    EXPECT_TRUE(oEffect.GetHolder().HasBounds());
    // The particles start at x 0 and move 0.2 in 0.2 s; the extent of 2 then puts the lower bound
    // at -1.8.
    EXPECT_FLOAT_EQ(oEffect.GetHolder().GetLocalBounds().m_v3Min.m_fX, 0.2f - 2.0f);
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 3u);
    EXPECT_EQ(g_oLog.m_iApplies, 1);
    EXPECT_EQ(g_oLog.m_iStepsDone, 1);
    EXPECT_FLOAT_EQ(oEffect.GetHolder().GetParticle(0)->m_v3Position.m_fX, 0.2f);
    // Brings the age to 0.6 s, past the life of 0.5 s. With no particles left and nothing to emit,
    // the effect stops and leaves the step during this run.
    EXPECT_TRUE(m_oHost.Run(Frame(0.4f, 0.6f)));
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 0u);
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_FALSE(InStep(oC3dParticleEffect::ParallelStepId));
    // A single entry: finishing stops the runtimes once, with clearing.
    EXPECT_EQ(g_oLog.m_vEffectorStops, std::vector<bool>{true});
    EXPECT_EQ(g_oLog.m_vRendererStops, std::vector<bool>{true});
    EXPECT_EQ(oEffect.GetNode(), m_pNode); // still attached
    EXPECT_FALSE(oEffect.GetHolder().HasBounds());

    // Takes the holder off the node and the renderer's delegate off the holder, which finishing
    // alone did not do.
    oEffect.Detach();
    EXPECT_EQ(oEffect.GetHolder().GetNode(), nullptr);
    EXPECT_EQ(oEffect.GetHolder().GetDrawnDelegateCount(), 0u);
}

TEST_F(ParticleEffect, ARuntimeThatMustStayOnTheMainThreadKeepsTheEffectSerial)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(1, 5.0f);
    // One runtime that refuses workers is enough to put the whole effect in the serial step. The
    // flag is set before the setting is applied.
    static_cast<oCTestEffectorSettings*>(pSetting->m_oModifiers.GetSettings(0))->m_bSerialOnly = true;
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.Attach(m_pNode);
    oEffect.Start(Frame(0.0f));
    EXPECT_FALSE(oEffect.IsParallel());
    EXPECT_TRUE(InStep(oC3dParticleEffect::SerialStepId));
    EXPECT_FALSE(InStep(oC3dParticleEffect::ParallelStepId));
    // Without a graph there is no step to join.
    oC3dParticleEffect oLoose;
    oLoose.ApplySettings(pSetting);
    oLoose.Start(Frame(0.0f));
    EXPECT_FALSE(oLoose.IsScheduled());
}

TEST_F(ParticleEffect, PausingKeepsEveryParticleInPlace)
{
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(MakeSetting(2, 1.0f));
    oEffect.Attach(m_pNode);
    oEffect.Start(Frame(0.0f));
    oEffect.SetPaused(true);
    // Five frames of 0.5 s make 2.5 s, well past the life of 1 s, so a pause that let time run
    // would lose both particles.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_oHost.Run(Frame(0.5f)));
    ASSERT_EQ(oEffect.GetHolder().GetLiveCount(), 2u);
    EXPECT_EQ(oEffect.GetHolder().GetParticle(0)->m_v3Position, oCVec3(0, 0, 0));
    EXPECT_EQ(oEffect.GetHolder().GetParticle(0)->m_fLife, 1.0f);
    oEffect.SetPaused(false);
    EXPECT_TRUE(m_oHost.Run(Frame(0.5f)));
    // Only the frame after the pause counts: 1.0 less 0.5. The paused time is not made up.
    EXPECT_FLOAT_EQ(oEffect.GetHolder().GetParticle(0)->m_fLife, 0.5f);
}

TEST_F(ParticleEffect, ASeededEffectRepeatsItsBursts)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(4, 1.0f);
    pSetting->m_uRandomSeed = 7;
    // Real ranges for size, life and burst count, so that different draws would give different
    // lists.
    Emitter(pSetting)->m_oSize.Set(0.5f, 3.0f);
    Emitter(pSetting)->m_oLifeTime.Set(1.0f, 4.0f);
    Emitter(pSetting)->m_uBurstBias = 5;
    std::vector<std::vector<float>> vRuns;
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        oC3dParticleEffect oEffect;
        oEffect.ApplySettings(pSetting);
        oEffect.Attach(m_pNode);
        // The shared word moves in between: a seeded start does not read it.
        oI3dParticleEmitter::SharedRandomState() = 12345u + uint32_t(iRun);
        oEffect.Start(Frame(0.0f));
        std::vector<float> v;
        for (uint32_t u = 0; u < oEffect.GetHolder().GetLiveCount(); ++u)
        {
            // Two values per particle in order, so the comparison of the runs covers the number of
            // particles as well as what they drew.
            v.push_back(oEffect.GetHolder().GetParticle(u)->m_v2Size.m_fX);
            v.push_back(oEffect.GetHolder().GetParticle(u)->m_fLife);
        }
        vRuns.push_back(v);
        // The right side is one step of the generator from seed 7; the state has to be past it.
        EXPECT_NE(oEffect.GetRandomState(), 7u * 214013u + 2531011u); // drawn from since
    }
    // At least 4 particles with 2 values each, so two empty runs cannot pass as equal.
    EXPECT_GE(vRuns[0].size(), 8u);
    EXPECT_EQ(vRuns[0], vRuns[1]);
}

TEST_F(ParticleEffect, ChangingOnlyTheTargetKeepsTheEffectRunning)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(3, 5.0f);
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.Attach(m_pNode);
    oEffect.Start(Frame(0.0f));
    // The same content with another target: a copy of the setting.
    oC3dParticleEffectSetting* pMoved = MakeSetting(3, 5.0f);
    // The target is the only difference, and the effect just takes it over. Applying a setting
    // with the same target, as ReapplyingKeepsMatchingRuntimesAndReplacesOthers does, restarts the
    // effect instead.
    pMoved->m_v3TargetPosition = oCVec3(1, 2, 3);
    oI3dParticleEmitter* pEmitterBefore = oEffect.GetEmitters().Get(0);
    oEffect.ApplySettings(pMoved);
    EXPECT_EQ(oEffect.m_v3TargetPosition, oCVec3(1, 2, 3));
    EXPECT_TRUE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 3u);
    // The runtimes stay and follow the new setting's entries.
    EXPECT_EQ(oEffect.GetEmitters().Get(0), pEmitterBefore);
    // The kept emitter must point at the new entry, because the first setting, with the entry it
    // used until now, is destroyed next.
    EXPECT_EQ(pEmitterBefore->GetSettings(), pMoved->m_oEmitters.GetSettings(0));
    m_vSettings.erase(m_vSettings.begin()); // the first setting goes
    // A frame after that deletion would read freed memory through any runtime still tied to the
    // first setting.
    EXPECT_TRUE(m_oHost.Run(Frame(0.1f)));
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 3u);
}

TEST_F(ParticleEffect, AFirstSettingWithATargetBuildsThePoolsToo)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(2, 1.0f);
    // The new target must not lead to the path that changes only the target: there are no runtimes
    // to keep yet, and the pools have to be built.
    pSetting->m_v3TargetPosition = oCVec3(0, 5, 0);
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    EXPECT_EQ(oEffect.m_v3TargetPosition, oCVec3(0, 5, 0));
    EXPECT_EQ(oEffect.GetEmitters().GetCount(), 1u);
    EXPECT_EQ(oEffect.GetRenderers().GetCount(), 1u);
}

TEST_F(ParticleEffect, ReapplyingKeepsMatchingRuntimesAndReplacesOthers)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(3, 5.0f);
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.Attach(m_pNode);
    oEffect.Start(Frame(0.0f));
    oI3dParticleEmitter* pBefore = oEffect.GetEmitters().Get(0);

    // Another object with equal content: the runtime classes match, so the emitter is kept
    // although the effect is stopped.
    oC3dParticleEffectSetting* pSame = MakeSetting(3, 5.0f);
    oEffect.ApplySettings(pSame);
    EXPECT_EQ(oEffect.GetEmitters().Get(0), pBefore);
    // A restart: stopped with clearing, unscheduled, attached again.
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 0u);
    EXPECT_EQ(oEffect.GetNode(), m_pNode);
    EXPECT_EQ(g_oLog.m_vEffectorStops, std::vector<bool>{true});

    oC3dParticleEffectSetting* pOther = MakeSetting(3, 5.0f);
    // Replaces the emitter entry with one of another class, so the old emitter no longer fits.
    pOther->m_oEmitters.DestroySettings();
    pOther->m_oEmitters.AddSettings(New<oCOtherEmitterSettings>());
    oEffect.ApplySettings(pOther);
    ASSERT_EQ(oEffect.GetEmitters().GetCount(), 1u);
    EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetMetaClass(), oCOtherEmitter::GetStaticMetaClass());

    // Dropping the setting stops and empties the pools: none points into it.
    oEffect.ApplySettings(nullptr);
    EXPECT_EQ(oEffect.GetEmitters().GetCount(), 0u);
    EXPECT_EQ(oEffect.GetEffectors().GetCount(), 0u);
    // Starting without a setting and running a frame must do no harm.
    oEffect.Start(Frame(0.0f));
    EXPECT_TRUE(m_oHost.Run(Frame(0.1f)));
}

TEST_F(ParticleEffect, PrewarmRunsTheMeanLifeAheadWithinLimits)
{
    struct oSCase
    {
        float m_fMin, m_fMax;
        bool m_bPrewarm;
        // Each step applies the single effector once, so the log's apply count is the number of
        // steps.
        int m_iSteps; // effector applies: one per prewarm step
    };
    const float fNaN = std::nanf("");
    const oSCase aCases[] = {
        {0.5f, 1.5f, true, 15},    // 1 s at 1/15 s
        {1.0f, 1.0f, false, 0},    // no emitter counts: nothing ahead
        {fNaN, 1.0f, true, 0},     // a non-finite life counts as 0
        {1000.0f, 1000.0f, true, 450}, // at most 30 s ahead
    };
    for (const oSCase& r : aCases)
    {
        // Starts the apply count at 0 for this case.
        g_oLog.Reset();
        oC3dParticleEffectSetting* pSetting = MakeSetting(0, 1.0f);
        pSetting->m_bOnlyWhenVisible = true;
        Emitter(pSetting)->m_oLifeTime.Set(r.m_fMin, r.m_fMax);
        Emitter(pSetting)->m_bPreWarm = r.m_bPrewarm;
        // The burst is 0, so any live particles come from this rate during the prewarm steps.
        Emitter(pSetting)->m_fEmissionRate = 30.0f;
        oC3dParticleEffect oEffect;
        oEffect.ApplySettings(pSetting);
        oEffect.Attach(m_pNode);
        // The prewarm happens inside this call: the test neither starts the effect nor runs the
        // host. The emitter's values therefore have to be in place before it.
        oEffect.SetEmitting(true);
        // One step of tolerance, as adding up 1/15 s in floats may end a step early or late.
        EXPECT_NEAR(g_oLog.m_iApplies, r.m_iSteps, 1) << r.m_fMin << " " << r.m_fMax;
        if (r.m_iSteps == 15)
        {
            EXPECT_GT(oEffect.GetHolder().GetLiveCount(), 0u);
        }
        if (r.m_iSteps == 0)
        {
            EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 0u);
        }
    }
}

TEST_F(ParticleEffect, EffectorsThatRebuildOrDestroyTheEffectStopTheWalkSafely)
{
    // The first effector re-applies a setting of other classes: both
    // effectors are destroyed under the walk and replaced.
    {
        // Two effectors, so that one is still waiting when the first changes the effect.
        oC3dParticleEffectSetting* pSetting = MakeSetting(2, 5.0f);
        pSetting->m_oModifiers.AddSettings(New<oCTestEffectorSettings>());
        // Has no effector and an emitter of another class, so applying it leaves no old runtime in
        // place.
        oC3dParticleEffectSetting* pOther = MakeSetting(2, 5.0f, false);
        pOther->m_oEmitters.DestroySettings();
        pOther->m_oEmitters.AddSettings(New<oCOtherEmitterSettings>());
        oC3dParticleEffect oEffect;
        oEffect.ApplySettings(pSetting);
        oEffect.Attach(m_pNode);
        oEffect.Start(Frame(0.0f));
        g_oLog.m_fnOnApply = [&]() {
            g_oLog.m_fnOnApply = nullptr;
            oEffect.ApplySettings(pOther);
        };
        EXPECT_TRUE(m_oHost.Run(Frame(0.1f)));
        EXPECT_EQ(g_oLog.m_iApplies, 1); // the second effector was gone before its turn
        EXPECT_EQ(oEffect.GetEffectors().GetCount(), 0u);
        EXPECT_FALSE(oEffect.IsScheduled());
    }
    // An effector destroys its effect mid-walk, from the step.
    {
        g_oLog.Reset();
        oC3dParticleEffectSetting* pSetting = MakeSetting(2, 5.0f);
        pSetting->m_oModifiers.AddSettings(New<oCTestEffectorSettings>());
        auto* pEffect = new oC3dParticleEffect();
        pEffect->ApplySettings(pSetting);
        pEffect->Attach(m_pNode);
        pEffect->Start(Frame(0.0f));
        g_oLog.m_fnOnApply = [&]() {
            g_oLog.m_fnOnApply = nullptr;
            delete pEffect;
        };
        EXPECT_TRUE(m_oHost.Run(Frame(0.1f)));
        EXPECT_EQ(g_oLog.m_iApplies, 1);
        EXPECT_FALSE(InStep(oC3dParticleEffect::ParallelStepId));
        // The holder has left the node together with the effect.
        EXPECT_EQ(m_pNode->GetObjects().m_uCount, 0u);
    }
}

TEST_F(ParticleEffect, TheHolderHandsVisitsToActiveRenderersAndItsHandlersMayChangeIt)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(1, 5.0f);
    auto* pEffect = new oC3dParticleEffect();
    pEffect->ApplySettings(pSetting);
    pEffect->Attach(m_pNode);
    oCPartHolder3dObject& rHolder = pEffect->GetHolder();
    struct oSNullHandler : oIDrawPrimitiveHandler
    {
        bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
        bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
        bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
        oSForwardLightList* GetForwardLights() const override { return nullptr; }
        oCMaterial* GetDefaultMaterial() const override { return nullptr; }
        oCCamera* GetCamera() const override { return nullptr; }
        oIRenderCuller* GetCuller() const override { return nullptr; }
    };
    oSNullHandler oHandler;

    // An empty tank is never drawn: no renderer call, no drawn event.
    int iRenders = 0;
    g_oLog.m_fnOnRender = [&]() { ++iRenders; };
    // The effect is attached but not started, so its tank is empty.
    rHolder.Parse(oHandler);
    EXPECT_EQ(iRenders, 0);

    pEffect->Start(Frame(0.0f));
    // A renderer that answers false fires nothing; an inactive one is skipped.
    int iDrawn = 0;
    // A delegate is a data pointer with a static function; the same pair is passed again to remove
    // it.
    struct oSCounter
    {
        static void Call(void* a_p, oI3dParticleRenderer&) { ++*static_cast<int*>(a_p); }
    };
    rHolder.AddDrawnDelegate({&iDrawn, &oSCounter::Call});
    g_oLog.m_bRendererDraws = false;
    rHolder.Parse(oHandler);
    EXPECT_EQ(iRenders, 1);
    EXPECT_EQ(iDrawn, 0);
    // Activity follows the setting each time it is applied.
    auto* pRenderer = const_cast<oI3dParticleRenderer*>(pEffect->GetRenderers().Get(0));
    auto* pRendererSetting = static_cast<oI3dParticleRendererSetting*>(pSetting->m_oRenderers.GetSettings(0));
    pRendererSetting->UiSetActive(false);
    pRenderer->ApplySettings(nullptr);
    pRenderer->ApplySettings(pRendererSetting);
    EXPECT_FALSE(pRenderer->IsActive());
    rHolder.Parse(oHandler);
    // Still 1: the inactive renderer was passed over, although the holder has a particle to draw.
    EXPECT_EQ(iRenders, 1);
    pRendererSetting->UiSetActive(true);
    pRenderer->ApplySettings(nullptr);
    pRenderer->ApplySettings(pRendererSetting);
    EXPECT_TRUE(pRenderer->IsActive());
    g_oLog.m_bRendererDraws = true;

    // Handlers: the first removes the counter and adds another, the last
    // destroys the effect with its holder; nothing is touched afterwards.
    int iAdded = 0;
    struct oSRewire
    {
        // Pointers to the test's own variables, so the handlers act on the live counters and can
        // set the test's effect pointer to null.
        oCPartHolder3dObject* m_pHolder;
        int* m_piDrawn;
        int* m_piAdded;
        oC3dParticleEffect** m_ppEffect;
        static void Call(void* a_p, oI3dParticleRenderer&)
        {
            auto* p = static_cast<oSRewire*>(a_p);
            p->m_pHolder->RemoveDrawnDelegate({p->m_piDrawn, &oSCounter::Call});
            p->m_pHolder->AddDrawnDelegate({p->m_piAdded, &oSCounter::Call});
        }
        static void Destroy(void* a_p, oI3dParticleRenderer&)
        {
            auto* p = static_cast<oSRewire*>(a_p);
            // Goes through the pointer's address, so that the test sees null in pEffect and cannot
            // use the deleted effect by mistake.
            delete *p->m_ppEffect;
            *p->m_ppEffect = nullptr;
        }
    };
    oSRewire oRewire{&rHolder, &iDrawn, &iAdded, &pEffect};
    // Taken out and added again behind the rewiring handler, because delegates are called in the
    // order they were added.
    rHolder.RemoveDrawnDelegate({&iDrawn, &oSCounter::Call});
    rHolder.AddDrawnDelegate({&oRewire, &oSRewire::Call});
    rHolder.AddDrawnDelegate({&iDrawn, &oSCounter::Call});
    rHolder.Parse(oHandler);
    EXPECT_EQ(iDrawn, 0);          // removed before its turn
    EXPECT_EQ(iAdded, 0);          // added during the walk: heard from the next one
    EXPECT_GT(pEffect->GetLastDrawnFrame() + 1, 0u);
    rHolder.Parse(oHandler);
    EXPECT_EQ(iAdded, 1);
    // The rewiring handler is still first in the list, so it takes the counter added below out
    // again before Destroy ends the effect.
    rHolder.AddDrawnDelegate({&oRewire, &oSRewire::Destroy});
    rHolder.AddDrawnDelegate({&iDrawn, &oSCounter::Call});
    rHolder.Parse(oHandler);
    // rHolder was part of the effect and is dead from here on; only the node and the counters are
    // checked.
    EXPECT_EQ(pEffect, nullptr);
    EXPECT_EQ(iDrawn, 0);
    EXPECT_EQ(m_pNode->GetObjects().m_uCount, 0u);
}

TEST_F(ParticleEffect, ANodeDeletedUnderTheEffectLeavesItDetached)
{
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(MakeSetting(2, 5.0f));
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(m_oGraph.AddNode(pNode));
    oEffect.Attach(pNode);
    oEffect.Start(Frame(0.0f));
    EXPECT_TRUE(oEffect.IsScheduled());
    delete pNode; // deletes the objects it carries, the holder among them
    // True at once, before another frame runs.
    EXPECT_FALSE(oEffect.IsScheduled());
    EXPECT_EQ(oEffect.GetNode(), nullptr);
    EXPECT_TRUE(m_oHost.Run(Frame(0.1f)));
    // A fresh holder serves the next attachment.
    oEffect.Attach(m_pNode);
    oEffect.Start(Frame(0.0f));
    // The second start bursts again, and its two particles live in a holder made after the first
    // one died with its node.
    EXPECT_EQ(oEffect.GetHolder().GetLiveCount(), 2u);
}

TEST_F(ParticleEffect, WorldSpaceHangsTheHolderOnTheRootAndStoresWorldPositions)
{
    oC3dParticleEffectSetting* pSetting = MakeSetting(1, 5.0f);
    // In world space the holder sits at the root, so the particles keep world coordinates and do
    // not follow the node once emitted.
    pSetting->m_eSimulationSpace = oS3dParticleEffectSimulationSpace::World;
    m_pNode->SetTranslation(oCVec3(4, 5, 6));
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.Attach(m_pNode);
    EXPECT_EQ(oEffect.GetHolder().GetNode(), &m_oGraph.GetRoot());
    oEffect.Start(Frame(0.0f));
    // The node's translation. In local space, with the holder on the node, the same emitter would
    // start its particle at the origin.
    EXPECT_EQ(oEffect.GetHolder().GetParticle(0)->m_v3Position, oCVec3(4, 5, 6));
    oCBox3 oBounds;
    oEffect.GetEmitterBounds(oBounds);
    // The emitter's box of 1 around the origin, moved to the node: 4 - 1, 5 - 1 and 6 - 1.
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(3, 4, 5));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(5, 6, 7));
}

TEST(ParticleEffectSetting, ReadsEveryMinorItsFilesCarry)
{
    struct oSCase
    {
        uint32_t m_uMinor;
        // Files of minor 6 come in two forms, one with a batchable byte and one with a target
        // position. The minor alone does not tell them apart, so the reader is told which to
        // expect.
        oC3dParticleEffectSetting::EMinor6Layout m_eLayout;
        // Writes only what follows the three settings groups, in the order in which that minor
        // stores it.
        std::function<void(oCBinaryFileBuilder&)> m_fnTail;
        bool m_bOnlyWhenVisible;
        uint32_t m_uSeed;
        oS3dParticleEffectSimulationSpace m_eSpace;
        bool m_bBatchable;
        oCVec3 m_v3Target;
        bool m_bLoads;
    };
    using L = oC3dParticleEffectSetting::EMinor6Layout;
    constexpr auto World = oS3dParticleEffectSimulationSpace::World;
    constexpr auto Local = oS3dParticleEffectSimulationSpace::Local;
    // In the tail, the byte or word after the seed gives the space: 0 is World and 1 is Local. So
    // minor 4 with 1, 9, 0 reads as visible only, seed 9, World. Fields that a minor lacks take
    // their defaults, as in the row for minor 1.
    const oSCase aCases[] = {
        {1, L::BatchableFlag, [](oCBinaryFileBuilder&) {}, false, 0, Local, true, oCVec3(), true},
        {4, L::BatchableFlag, [](oCBinaryFileBuilder& b) { b.Byte(1).Word(9).Byte(0); }, true, 9, World, true, oCVec3(),
         true},
        {6, L::BatchableFlag, [](oCBinaryFileBuilder& b) { b.Byte(0).Word(0).Word(0).Byte(0); }, false, 0, World,
         false, oCVec3(), true},
        {6, L::TargetPosition,
         [](oCBinaryFileBuilder& b) { b.Byte(0).Word(0).Word(1).Float(1).Float(2).Float(3); }, false, 0, Local, true,
         oCVec3(1, 2, 3), true},
        {7, L::BatchableFlag,
         [](oCBinaryFileBuilder& b) { b.Byte(0).Word(3).Word(0).Byte(0).Float(4).Float(5).Float(6); }, false, 3,
         World, false, oCVec3(4, 5, 6), true},
        {7, L::BatchableFlag, [](oCBinaryFileBuilder& b) { b.Byte(0).Word(3).Word(2).Byte(0).Float(4).Float(5).Float(6); },
         false, 0, Local, true, oCVec3(), false}, // space 2 is refused
    };
    for (const oSCase& r : aCases)
    {
        oC3dParticleEffectSetting oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dParticleEffectSetting::ClassId, r.m_uMinor);
        // The emitter, effector and renderer groups go in as the current version writes them; just
        // the fields after them vary.
        oFile.CurrentChild(0).CurrentChild(1).CurrentChild(2);
        r.m_fnTail(oFile.Fields());
        // The layout is a static switch that outlives this case, so it is put back right after the
        // load and before any check can leave the loop.
        oC3dParticleEffectSetting::SetMinor6Layout(r.m_eLayout);
        oC3dParticleEffectSetting oRead;
        const bool bLoaded = oLoadBinary(oFile.Bytes(), &oRead);
        oC3dParticleEffectSetting::SetMinor6Layout(L::BatchableFlag);
        // A refused file ends here, since the fields of a failed load are not meant to be
        // compared.
        EXPECT_EQ(bLoaded, r.m_bLoads) << r.m_uMinor;
        if (!bLoaded)
            continue;
        EXPECT_EQ(oRead.m_bOnlyWhenVisible, r.m_bOnlyWhenVisible) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uRandomSeed, r.m_uSeed) << r.m_uMinor;
        EXPECT_EQ(oRead.m_eSimulationSpace, r.m_eSpace) << r.m_uMinor;
        EXPECT_EQ(oRead.m_bBatchable, r.m_bBatchable) << r.m_uMinor;
        EXPECT_EQ(oRead.m_v3TargetPosition, r.m_v3Target) << r.m_uMinor;
    }
}

TEST(ParticleEffectSetting, SavesAndReadsItsGroupsBack)
{
    auto* pSetting = New<oC3dParticleEffectSetting>();
    auto* pEmitter = New<oCTestEmitterSettings>();
    pEmitter->m_uBurst = 12;
    pSetting->m_oEmitters.AddSettings(pEmitter);
    pSetting->m_oModifiers.AddSettings(New<oCTestEffectorSettings>());
    pSetting->m_eSimulationSpace = oS3dParticleEffectSimulationSpace::World;
    pSetting->m_uRandomSeed = 99;
    pSetting->m_v3TargetPosition = oCVec3(0, 1, 0);
    // A fresh object, so the values checked below come from the saved bytes.
    oC3dParticleEffectSetting oRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(pSetting), &oRead));
    ASSERT_EQ(oRead.m_oEmitters.GetCount(), 1u);
    EXPECT_EQ(static_cast<oCTestEmitterSettings*>(oRead.m_oEmitters.GetSettings(0))->m_uBurst, 12u);
    EXPECT_EQ(oRead.m_oModifiers.GetCount(), 1u);
    EXPECT_EQ(oRead.m_eSimulationSpace, oS3dParticleEffectSimulationSpace::World);
    EXPECT_EQ(oRead.m_uRandomSeed, 99u);
    EXPECT_EQ(oRead.m_v3TargetPosition, oCVec3(0, 1, 0));
    // The emitter and effector entries were handed to the setting and are not freed separately.
    oDestroySerializable(pSetting);
}

TEST(ParticleEmitterBase, OverTimeEmissionCarriesTheIntervalAcrossFrames)
{
    struct oSCase
    {
        float m_fRate;
        float m_fDt;
        int m_iFrames;
        std::vector<int> m_vPerFrame;
    };
    // At 10 per second the particles are due at 0, 0.1, 0.2 and so on. Frames of 0.25 s therefore
    // get 0 to 0.2, 0.3 to 0.4, 0.5 to 0.7 and 0.8 to 0.9: 3, 2, 3, 2. A particle due exactly at
    // the end of a frame belongs to the next one. A rate that is too slow gives not even the first
    // particle.
    const oSCase aCases[] = {
        {10.0f, 0.05f, 6, {1, 0, 1, 0, 1, 0}}, // 10 per second at 0.05 s
        {10.0f, 0.25f, 4, {3, 2, 3, 2}},
        {1e-7f, 1.0f, 2, {0, 0}},                // too slow: nothing
        {10.0f, 0.0f, 2, {0, 0}},                // dt 0: nothing
    };
    for (const oSCase& r : aCases)
    {
        auto* pSettings = New<oCTestEmitterSettings>();
        pSettings->m_fEmissionRate = r.m_fRate;
        oCTestEmitter oEmitter;
        oEmitter.ApplySettings(pSettings);
        oCPartHolder3dObject oHolder;
        // A holder and a step length are all the base emitter needs here; no effect, node or
        // scheduler takes part.
        oSParticleEmitContext oContext;
        oContext.m_pHolder = &oHolder;
        oContext.m_oTime.m_fDelta = r.m_fDt;
        std::vector<int> vPerFrame;
        for (int i = 0; i < r.m_iFrames; ++i)
        {
            // New for each frame, so its count is that of this frame alone; what is carried over
            // sits in the emitter.
            oCTVector<uint32_t> vNew;
            oEmitter.EmitOverTime(oContext, vNew);
            vPerFrame.push_back(int(vNew.Count()));
        }
        EXPECT_EQ(vPerFrame, r.m_vPerFrame) << r.m_fRate << " " << r.m_fDt;
        // The emitter lives until the end of the loop body, so it has to let go of its setting
        // before that is destroyed.
        oEmitter.ApplySettings(nullptr);
        oDestroySerializable(pSettings);
    }
    // The spawn records: the first particle of a frame stands for twice the
    // step, the last says so.
    auto* pSettings = New<oCTestEmitterSettings>();
    pSettings->m_fEmissionRate = 10.0f;
    oCTestEmitter oEmitter;
    oEmitter.ApplySettings(pSettings);
    oCPartHolder3dObject oHolder;
    oSParticleEmitContext oContext;
    oContext.m_pHolder = &oHolder;
    oContext.m_oTime.m_fDelta = 1.0f;
    oCTVector<uint32_t> vNew;
    oEmitter.EmitOverTime(oContext, vNew);
    ASSERT_EQ(oEmitter.m_vRecords.size(), 10u);
    // The interval of 0.1 s is a tenth of the 1 s frame, so the step is 0.1 and the first fraction
    // 0.2. Nine more steps would lead to 1.1, but the last record reads 1.0.
    EXPECT_FLOAT_EQ(oEmitter.m_vRecords[0].m_fFraction, 0.2f);
    EXPECT_FLOAT_EQ(oEmitter.m_vRecords[0].m_fStep, 0.1f);
    EXPECT_FLOAT_EQ(oEmitter.m_vRecords[9].m_fFraction, 1.0f);
    EXPECT_FALSE(oEmitter.m_vRecords[8].m_bLast);
    EXPECT_TRUE(oEmitter.m_vRecords[9].m_bLast);
    oEmitter.ApplySettings(nullptr);
    oDestroySerializable(pSettings);
}

TEST(ParticleEmitterBase, ATinyIntervalNeverStallsAndTheTankBoundsTheFrame)
{
    auto* pSettings = New<oCTestEmitterSettings>();
    pSettings->m_fEmissionRate = 1e8f; // stepping acc by 1e-8 stops moving near 0.25 in float
    oCTestEmitter oEmitter;
    oEmitter.ApplySettings(pSettings);
    oCPartHolder3dObject oHolder;
    oSParticleEmitContext oContext;
    oContext.m_pHolder = &oHolder;
    oContext.m_oTime.m_fDelta = 1.0f;
    oCTVector<uint32_t> vNew;
    oEmitter.EmitOverTime(oContext, vNew);
    // The rate asks for 100 million particles in this frame; the tank's limit ends the loop long
    // before.
    EXPECT_EQ(vNew.Count(), oCParticleTank::MaxParticles);
    EXPECT_GE(oEmitter.GetAccumulator(), 0.0f);
    // What could not be emitted is dropped: less than 100 intervals of 1e-8 s may be left, not
    // most of a second for the next frame to work off.
    EXPECT_LT(oEmitter.GetAccumulator(), 1e-6f);
    oEmitter.ApplySettings(nullptr);
    oDestroySerializable(pSettings);
}

TEST(ParticleEmitterBase, BurstsDrawTheirBiasAndOpenTheDuration)
{
    struct oSCase
    {
        uint32_t m_uBurst;
        uint32_t m_uBias;
    };
    // The bias widens the count upwards: {3, 2} gives 3 to 5 particles. A bias above 32767 is cut
    // to that, since a draw has only 15 bits.
    const oSCase aCases[] = {{3, 2}, {0, 32767}, {1, 40000}};
    for (const oSCase& r : aCases)
    {
        auto* pSettings = New<oCTestEmitterSettings>();
        pSettings->m_uBurst = r.m_uBurst;
        pSettings->m_uBurstBias = r.m_uBias;
        pSettings->m_fEmissionDuration = 2.0f;
        pSettings->m_fEmissionRate = 1.0f;
        oCTestEmitter oEmitter;
        oEmitter.ApplySettings(pSettings);
        uint32_t uState = 7;
        // The emitter draws from the test's variable, so the test can read the state just before
        // each burst.
        oEmitter.SetRandomState(&uState);
        oCPartHolder3dObject oHolder;
        oSParticleEmitContext oContext;
        oContext.m_pHolder = &oHolder;
        for (int i = 0; i < 20; ++i)
        {
            // The count's draw comes first: predict it from a copy of the state.
            uint32_t uCopy = uState * 214013u + 2531011u;
            // From state 7 the next state is 4029102, whose upper half is 61. With bias 2 that is
            // 61 % 3 = 1, so the first burst has 4 particles; with bias 32767 it has all 61.
            const uint32_t uDraw = (uCopy >> 16) & 0x7FFFu;
            const uint32_t uExpected = r.m_uBurst + uDraw % (std::min(r.m_uBias, 32767u) + 1);
            oCTVector<uint32_t> vNew;
            oEmitter.Burst(oContext, vNew);
            EXPECT_EQ(vNew.Count(), uExpected) << r.m_uBias;
            // Each burst opens the full duration again, however many particles it made.
            EXPECT_EQ(oEmitter.GetRemainingDuration(), 2.0f);
            // Empties the tank, so that its limit cannot cut a later burst short.
            oHolder.Clear();
            // A burst of the large biases may hold tens of thousands of particles, so one round is
            // enough for them.
            if (r.m_uBias > 100)
                break;
        }
        // Duration 2: over-time emission stops 2 s after the burst.
        oContext.m_oTime.m_fDelta = 0.5f;
        int iEmitted = 0;
        for (int i = 0; i < 8; ++i)
        {
            oCTVector<uint32_t> vNew;
            oEmitter.EmitOverTime(oContext, vNew);
            iEmitted += int(vNew.Count());
        }
        // Eight frames of 0.5 s cover 4 s, but only the first 2 s are open. At 1 per second that
        // gives two particles.
        EXPECT_EQ(iEmitted, 2) << r.m_uBias;
        oEmitter.ApplySettings(nullptr);
        oDestroySerializable(pSettings);
    }
}

TEST(ParticleEmitterBase, SetupGivesTheCommonValuesAndTheMaximumSize)
{
    auto* pSettings = New<oCTestEmitterSettings>();
    pSettings->m_oSize.Set(2.0f, 2.0f);
    oCTestEmitter oEmitter;
    oEmitter.ApplySettings(pSettings);
    oCMatrix4 m4;
    // Row 1 has length 1 and row 2 length 3, so the size shows which axis each of its parts
    // follows.
    m4.SetRow(1, oCVec3(0, 1, 0));
    m4.SetRow(2, oCVec3(0, 0, 3));
    oSParticle oParticle;
    oEmitter.SetupParticle(oParticle, m4);
    EXPECT_EQ(oParticle.m_v2Size, oCVec2(3, 1)); // Z length first, then Y
    EXPECT_EQ(oParticle.m_fSubImage, FLT_MAX);
    // The axis is stored as it stands in the matrix, with its length of 3.
    EXPECT_EQ(oParticle.m_v3AxisZ, oCVec3(0, 0, 3));

    pSettings->m_oSize.Set(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(pSettings->GetMaxParticleSize(), 3.0f);
    pSettings->m_oRotationSpeed.Set(0.0f, 1.0f);
    // 3 times the square root of 2: a particle that may turn needs room for its diagonal.
    EXPECT_FLOAT_EQ(pSettings->GetMaxParticleSize(), 4.2426405f);
    // Back to no speed, so that the result below comes from the start angle alone.
    pSettings->m_oRotationSpeed.Set(0.0f, 0.0f);
    pSettings->m_oRotation.m_eInputMethod = oIAxisValueCompute::Separate;
    pSettings->m_oRotation.m_oPerAxis.m_v3Max.m_fZ = 0.5f;
    EXPECT_FLOAT_EQ(pSettings->GetMaxParticleSize(), 4.2426405f);
    oEmitter.ApplySettings(nullptr);
    oDestroySerializable(pSettings);
}

TEST(ParticleRandom, SharedStatesArePerThreadAndStartAtOne)
{
    uint32_t auSeen[2] = {};
    // A new thread is needed to see the starting value, because other tests have already moved
    // this thread's states. The values are copied out and checked after the join.
    std::thread oThread([&]() {
        auSeen[0] = oI3dParticleEmitter::SharedRandomState();
        auSeen[1] = oI3dParticleEffector::SharedRandomState();
        oI3dParticleEmitter::SharedRandomState() = 99;
    });
    oThread.join();
    EXPECT_EQ(auSeen[0], 1u);
    EXPECT_EQ(auSeen[1], 1u);
    // The 99 was written to the other thread's word and must not show up here.
    EXPECT_NE(oI3dParticleEmitter::SharedRandomState(), 99u);
}

TEST(ParticleEmitterSetting, OldMinorsConvertAndNonFiniteValuesAreRefused)
{
    struct oSCase
    {
        uint32_t m_uMinor;
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
        bool m_bLoads;
        bool m_bOverTime;
        uint32_t m_uBias;
        float m_fFirstRed;
    };
    // Rate, prewarm, burst, life (from 2), the three old angle floats (5 to 7),
    // the bias (from 6), duration and over-time flag (from 7), the old
    // colour (8 to 10), sizes and angle speeds (from 8), the angle pair (9 to 12).
    auto Head = [](oCBinaryFileBuilder& b, float a_fRate) {
        // Rate, prewarm 1, burst 4, life from 1 to 2: the loop below expects these values from
        // each file that loads.
        b.Float(a_fRate).Byte(1).Word(4).Float(1).Float(2);
    };
    const float fNaN = std::nanf("");
    // The same stored bias of 40000 reads as 32766 up to minor 9 and as 40000 from minor 10. The
    // old colour of 0.5 is likewise taken only in the minor 10 row, while minor 9 keeps 1.0. In
    // rows that must not load, the last three values are placeholders that the loop does not
    // reach.
    const oSCase aCases[] = {
        {6, [&](oCBinaryFileBuilder& b) { Head(b, 5); b.Float(0).Float(0).Float(0).Word(40000); }, true, false, 32766,
         1.0f},
        {7, [&](oCBinaryFileBuilder& b) { Head(b, 5); b.Float(0).Float(0).Float(0).Word(3).Float(2).Byte(1); }, true,
         true, 3, 1.0f},
        {9, [&](oCBinaryFileBuilder& b) {
             Head(b, 5);
             b.Word(40000).Float(2).Byte(1).Float(0.5f).Float(0.5f).Float(0.5f).Float(1);
             b.Float(1).Float(1).Float(0).Float(0).Float(0).Float(0);
         },
         true, true, 32766, 1.0f},
        {10, [&](oCBinaryFileBuilder& b) {
             Head(b, 5);
             b.Word(40000).Float(2).Byte(1).Float(0.5f).Float(0.5f).Float(0.5f).Float(1);
             b.Float(1).Float(1).Float(0).Float(0).Float(0).Float(0);
         },
         true, true, 40000, 0.5f},
        {7, [&](oCBinaryFileBuilder& b) { Head(b, fNaN); b.Float(0).Float(0).Float(0).Word(3).Float(2).Byte(1); }, false,
         true, 0, 0.0f},
        {7, [&](oCBinaryFileBuilder& b) {
             // Written out in full, because Head has a fixed life and this row needs an infinite
             // one.
             b.Float(1).Byte(1).Word(4).Float(INFINITY).Float(2);
             b.Float(0).Float(0).Float(0).Word(3).Float(2).Byte(1);
         },
         false, true, 0, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCTestEmitterSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        // The version is set for the base class, as the fields under test belong to it.
        oFile.Version(oI3dParticleEmitterSetting::ClassId, r.m_uMinor);
        r.m_fnFields(oFile.Fields());
        oCTestEmitterSettings oRead;
        const bool bLoaded = oLoadBinary(oFile.Bytes(), &oRead);
        EXPECT_EQ(bLoaded, r.m_bLoads) << r.m_uMinor;
        if (!bLoaded)
            continue;
        EXPECT_EQ(oRead.m_fEmissionRate, 5.0f) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uBurst, 4u) << r.m_uMinor;
        EXPECT_EQ(oRead.m_oLifeTime.m_fMax, 2.0f) << r.m_uMinor;
        // Minor 6 has no flag for emission over time, so it reads as false.
        EXPECT_EQ(oRead.m_bContinuousEmission, r.m_bOverTime) << r.m_uMinor;
        EXPECT_EQ(oRead.m_uBurstBias, r.m_uBias) << r.m_uMinor;
        EXPECT_EQ(oRead.m_oColor.m_cFirst.m_fR, r.m_fFirstRed) << r.m_uMinor;
    }
}

namespace
{
// A node that counts the world transform updates made off the test's thread.
class oCThreadNotingNode : public oCBasic3dGraphNode
{
public:
    // Counts first and then does the normal update, so the node behaves like any other in the
    // graph.
    void UpdateWorldTransform() override
    {
        if (std::this_thread::get_id() != m_oOwner)
            m_iElsewhere.fetch_add(1);
        oCBasic3dGraphNode::UpdateWorldTransform();
    }

    // The thread that makes the node, which here is the one that later runs the host.
    std::thread::id m_oOwner = std::this_thread::get_id();
    // Atomic, as several workers could update the node at once if the rule were broken.
    std::atomic<int> m_iElsewhere{0};
};
} // namespace

TEST_F(ParticleEffect, ParallelEffectsSharingAMovingNodeRefreshItOnlyOnTheStepsThread)
{
    // Sixteen effects hang from one node under a parent that moves every
    // frame: the chain they share is brought up to date before the workers
    // run them, which then only read it.
    ASSERT_GT(oGetMainTaskScheduler().GetWorkerCount(), 0u);
    auto* pParent = new oCThreadNotingNode();
    auto* pShared = new oCThreadNotingNode();
    // Handed to the fixture's tree, so the nodes outlive the effects, which end with the block
    // below.
    ASSERT_TRUE(m_pNode->AddChild(pParent));
    ASSERT_TRUE(pParent->AddChild(pShared));
    {
        std::vector<std::unique_ptr<oC3dParticleEffect>> vEffects;
        for (int i = 0; i < 16; ++i)
        {
            oC3dParticleEffectSetting* pSetting = MakeSetting(5, 10.0f, true, false);
            // At 1/30 s per frame this makes about two new particles, so the workers need the
            // node's transform in each frame.
            Emitter(pSetting)->m_fEmissionRate = 60.0f;
            vEffects.emplace_back(new oC3dParticleEffect());
            vEffects.back()->ApplySettings(pSetting);
            vEffects.back()->Attach(pShared);
            vEffects.back()->SetEmitting(true);
            vEffects.back()->Start(Frame(0.0f));
            ASSERT_TRUE(vEffects.back()->IsParallel());
        }
        oSTime oTime;
        for (int iFrame = 0; iFrame < 20; ++iFrame)
        {
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            // Makes the world transforms of parent and shared node stale right before the run. The
            // x starts at 1, so the first frame moves the parent too.
            pParent->SetTranslation(oCVec3(float(iFrame + 1), 0.0f, 0.0f));
            EXPECT_TRUE(m_oHost.Run(oTime));
            // Neither the shared node nor the fixture's node is moved, so the world x is that of
            // the parent.
            EXPECT_EQ(pShared->GetWorldTransform().GetTranslation().m_fX, float(iFrame + 1)) << iFrame;
        }
        // Read after the frames are over. A single update on a worker makes one of the counts
        // non-zero.
        EXPECT_EQ(pParent->m_iElsewhere.load(), 0);
        EXPECT_EQ(pShared->m_iElsewhere.load(), 0);
        // Twenty frames are about 0.67 s, and emission stays on, so none of the effects may have
        // finished.
        for (auto& p : vEffects)
            EXPECT_TRUE(p->IsScheduled());
    }
}

TEST_F(ParticleEffect, ParallelEffectsRunOnWorkersAndLeaveTheStepFromThere)
{
    // The start-up hooks started the main task scheduler's workers.
    ASSERT_GT(oGetMainTaskScheduler().GetWorkerCount(), 0u);
    {
        std::vector<std::unique_ptr<oC3dParticleEffect>> vEffects;
        for (int i = 0; i < 16; ++i)
        {
            // Effectors draw from the per-thread shared word, emitters from a seed.
            oC3dParticleEffectSetting* pSetting = MakeSetting(5, 0.3f + 0.01f * float(i), true, false);
            Emitter(pSetting)->m_fEmissionRate = 60.0f;
            Emitter(pSetting)->m_oSize.Set(0.5f, 1.5f);
            // Effects with an even index get seeds 1, 3, 5 up to 15, the others 0, so both ways of
            // drawing run side by side.
            pSetting->m_uRandomSeed = i % 2 == 0 ? uint32_t(i + 1) : 0u;
            vEffects.emplace_back(new oC3dParticleEffect());
            oC3dParticleEffect& rEffect = *vEffects.back();
            rEffect.ApplySettings(pSetting);
            rEffect.Attach(m_pNode);
            rEffect.SetEmitting(true);
            rEffect.Start(Frame(0.0f));
            // Checked for each effect, as a serial one would not test the workers.
            ASSERT_TRUE(rEffect.IsParallel());
        }
        oSTime oTime;
        for (int iFrame = 0; iFrame < 30; ++iFrame)
        {
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            // Lives run from 0.30 to 0.45 s, so the effects end in different frames. The longest
            // needs about 14 frames after this one, which leaves it done before frame 30.
            if (iFrame == 10)
                for (auto& p : vEffects)
                    p->SetEmitting(false); // from here on each finishes on its worker
            EXPECT_TRUE(m_oHost.Run(oTime));
        }
        for (auto& p : vEffects)
        {
            EXPECT_FALSE(p->IsScheduled());
            EXPECT_EQ(p->GetHolder().GetLiveCount(), 0u);
        }
        // The step is gone once the last effect has left it.
        EXPECT_FALSE(InStep(oC3dParticleEffect::ParallelStepId));
        // All 16 effects were emitting during the first 10 frames, and each frame applies an
        // effector once per effect.
        EXPECT_GT(g_oLog.m_iApplies, 16 * 10);
    }
}
