// 1,000 copies of a scheduled effect whose list holds one particle effect,
// a burst of 20 particles from a point (each leaving in a random direction
// at up to 1.5 m/s and living 0.5 s) started by a control bloc over a
// 0.5 s timeline, played for 300 frames of 1/60 s: every frame the copies
// that have finished (timeline ended, last particle dead) are played again
// from their pool, which reuses them. Against 1,000 osgParticle systems,
// each fed by a modular emitter (point placer, radial shooter, a counter
// that gives one burst of 20) and all aged under one
// ParticleSystemUpdater: every frame the systems whose particles have all
// died get their burst again. Each iteration starts from copies (systems)
// already made and finished once, so only playing and reuse are measured.
// pair: BM_ScheduledVfxBurstCopiesReused | BM_OsgParticleSystemsUnderOneUpdater | <= 1.2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <benchmark/benchmark.h>
#include <osg/FrameStamp>
#include <osg/NodeVisitor>
#include <osgParticle/Counter>
#include <osgParticle/ModularEmitter>
#include <osgParticle/ParticleSystem>
#include <osgParticle/ParticleSystemUpdater>
#include <osgParticle/PointPlacer>
#include <osgParticle/RadialShooter>

#include <cstdint>
#include <vector>

namespace
{
constexpr int BurstCopies = 1000;
constexpr int BurstFrames = 300;
constexpr std::uint32_t BurstSize = 20;
constexpr float BurstDelta = 1.0f / 60.0f;
constexpr float BurstLife = 0.5f;

void StartBurstEngine()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// The copies' description, their pool and the graph they play in.
struct oSBurstScene
{
    oSBurstScene()
    {
        m_oGraph.SetStepHost(&m_oHost);
        m_pParent = new oCBasic3dGraphNode();
        if (!m_oGraph.AddNode(m_pParent))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        auto* pEffect = static_cast<oCVisualEffectParticleSetting*>(
            oCreateSerializable(oCVisualEffectParticleSetting::GetStaticMetaClass()));
        pEffect->m_sName = "Burst";
        auto* pEmitter = static_cast<oC3dParticleEmitterPointSettings*>(
            oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass()));
        pEmitter->m_fEmissionRate = 0.0f;
        pEmitter->m_uBurst = BurstSize;
        pEmitter->m_uBurstBias = 0;
        pEmitter->m_oLifeTime.Set(BurstLife, BurstLife);
        pEmitter->m_v3SpeedMean = oCVec3(0.0f, 0.0f, 0.0f);
        pEmitter->m_v3SpeedBias = oCVec3(1.5f, 1.5f, 1.5f);
        pEffect->m_oEffectSetting.m_oEmitters.AddSettings(pEmitter);
        m_oSchedule.m_oSetting.AddSettings(pEffect);
        m_oSchedule.m_oCine.SetDuration(BurstLife);
        m_oSchedule.m_bLoop = false;
        auto* pBloc = static_cast<oCVfxControlCineBloc*>(oCreateSerializable(oCVfxControlCineBloc::GetStaticMetaClass()));
        pBloc->m_sVfxName = "Burst";
        pBloc->SetDuration(BurstLife);
        m_oSchedule.m_oCine.AddBloc(pBloc);
        m_oPool.Bind(nullptr, m_pParent, &m_oGraph);
        m_oPool.SetSchedule(&m_oSchedule);
        m_oSpawn.m_iStartMode = 0;
    }
    ~oSBurstScene() { m_oPool.Clear(); }

    // One frame: every step, then the finished copies played again. Returns
    // how many were.
    int Frame()
    {
        m_oTime.m_fDelta = BurstDelta;
        m_oTime.m_fTotal += BurstDelta;
        if (!m_oHost.Run(m_oTime))
            __builtin_trap();
        int iPlayed = 0;
        for (std::uint32_t i = 0; i < m_oPool.GetInstanceCount(); ++i)
            if (!m_oPool.GetInstance(i)->IsActive())
                if (m_oPool.Spawn(m_oSpawn))
                    ++iPlayed;
        return iPlayed;
    }
    std::uint32_t LiveParticles()
    {
        std::uint32_t uLive = 0;
        for (std::uint32_t i = 0; i < m_oPool.GetInstanceCount(); ++i)
        {
            oCVisualEffectRtPool& rEffects = m_oPool.GetInstance(i)->GetEffects();
            for (std::uint32_t e = 0; e < rEffects.GetCount(); ++e)
                uLive += static_cast<oCVisualEffectParticle*>(rEffects.Get(e))->GetEffect().GetHolder().GetLiveCount();
        }
        return uLive;
    }

    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pParent = nullptr;
    oCScheduledVfxSettings m_oSchedule;
    oCScheduledVfxPool m_oPool;
    oCScheduledVfxParam m_oSpawn;
    oSTime m_oTime;
};

void BM_ScheduledVfxBurstCopiesReused(benchmark::State& a_rState)
{
    StartBurstEngine();
    oSBurstScene oScene;
    // The copies are made once and finish once before the measure.
    for (int i = 0; i < BurstCopies; ++i)
        if (!oScene.m_oPool.Spawn(oScene.m_oSpawn))
        {
            a_rState.SkipWithError("the pool spawned no copy");
            return;
        }
    for (int i = 0; i < 60; ++i)
        if (!oScene.m_oHost.Run(oSTime{BurstDelta, 0.0f}))
            __builtin_trap();
    int64_t iPlayed = 0;
    int64_t iLive = 0;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < BurstFrames; ++i)
            iPlayed += oScene.Frame();
        a_rState.PauseTiming();
        iLive += oScene.LiveParticles();
        // Finished again before the next iteration, as the peer's are.
        for (int i = 0; i < 60; ++i)
            if (!oScene.m_oHost.Run(oSTime{BurstDelta, 0.0f}))
                __builtin_trap();
        a_rState.ResumeTiming();
    }
    if (oScene.m_oPool.GetInstanceCount() != BurstCopies)
        a_rState.SkipWithError("the pool made new copies instead of reusing finished ones");
    a_rState.counters["played"] = benchmark::Counter(double(iPlayed), benchmark::Counter::kAvgIterations);
    a_rState.counters["live"] = benchmark::Counter(double(iLive), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScheduledVfxBurstCopiesReused)->Unit(benchmark::kMillisecond);

// One burst, given again by Rearm.
class oCOsgBurstCounter : public osgParticle::Counter
{
public:
    oCOsgBurstCounter() = default;
    oCOsgBurstCounter(const oCOsgBurstCounter& a_rOther, const osg::CopyOp& a_rCopy = osg::CopyOp::SHALLOW_COPY)
        : osgParticle::Counter(a_rOther, a_rCopy), m_iLeft(a_rOther.m_iLeft)
    {
    }
    META_Object(korvelBench, oCOsgBurstCounter);
    int numParticlesToCreate(double) const override
    {
        const int i = m_iLeft;
        m_iLeft = 0;
        return i;
    }
    int getEstimatedMaxNumOfParticles(double) const override { return int(BurstSize); }
    void Rearm() { m_iLeft = int(BurstSize); }
    bool IsSpent() const { return m_iLeft == 0; }

private:
    mutable int m_iLeft = 0;
};

// The emitter's frame outside a scene traversal.
class oCOsgBurstEmitter : public osgParticle::ModularEmitter
{
public:
    void EmitFrame(double a_dDelta) { emitParticles(a_dDelta); }
};

struct oSOsgBurst
{
    osg::ref_ptr<osgParticle::ParticleSystem> m_pSystem;
    osg::ref_ptr<oCOsgBurstEmitter> m_pEmitter;
    osg::ref_ptr<oCOsgBurstCounter> m_pCounter;
    int Live() const { return m_pSystem->numParticles() - m_pSystem->numDeadParticles(); }
};

void BM_OsgParticleSystemsUnderOneUpdater(benchmark::State& a_rState)
{
    osg::ref_ptr<osgParticle::ParticleSystemUpdater> pUpdater = new osgParticle::ParticleSystemUpdater;
    std::vector<oSOsgBurst> vBursts(BurstCopies);
    for (oSOsgBurst& r : vBursts)
    {
        r.m_pSystem = new osgParticle::ParticleSystem;
        // Never drawn here: aged all the same.
        r.m_pSystem->setFreezeOnCull(false);
        osgParticle::Particle oTemplate;
        oTemplate.setLifeTime(BurstLife);
        r.m_pSystem->setDefaultParticleTemplate(oTemplate);
        r.m_pEmitter = new oCOsgBurstEmitter;
        r.m_pEmitter->setParticleSystem(r.m_pSystem.get());
        r.m_pCounter = new oCOsgBurstCounter;
        r.m_pEmitter->setCounter(r.m_pCounter.get());
        r.m_pEmitter->setPlacer(new osgParticle::PointPlacer);
        osg::ref_ptr<osgParticle::RadialShooter> pShooter = new osgParticle::RadialShooter;
        pShooter->setInitialSpeedRange(0.0f, 1.5f);
        r.m_pEmitter->setShooter(pShooter.get());
        pUpdater->addParticleSystem(r.m_pSystem.get());
    }
    osg::ref_ptr<osg::FrameStamp> pStamp = new osg::FrameStamp;
    // The updater ages its systems when a cull traversal reaches it.
    osg::NodeVisitor oVisitor(osg::NodeVisitor::CULL_VISITOR, osg::NodeVisitor::TRAVERSE_NONE);
    oVisitor.setFrameStamp(pStamp.get());
    unsigned int uFrame = 0;
    double dTime = 0.0;
    auto Step = [&]
    {
        pStamp->setFrameNumber(++uFrame);
        dTime += BurstDelta;
        pStamp->setSimulationTime(dTime);
        pUpdater->traverse(oVisitor);
    };
    // Made once and finished once before the measure, as the copies are.
    for (oSOsgBurst& r : vBursts)
    {
        r.m_pCounter->Rearm();
        r.m_pEmitter->EmitFrame(BurstDelta);
    }
    for (int i = 0; i < 60; ++i)
        Step();
    int64_t iPlayed = 0;
    int64_t iLive = 0;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < BurstFrames; ++i)
        {
            Step();
            for (oSOsgBurst& r : vBursts)
            {
                if (r.m_pCounter->IsSpent() && r.Live() == 0)
                {
                    r.m_pCounter->Rearm();
                    ++iPlayed;
                }
                r.m_pEmitter->EmitFrame(BurstDelta);
            }
        }
        a_rState.PauseTiming();
        for (const oSOsgBurst& r : vBursts)
            iLive += r.Live();
        for (int i = 0; i < 60; ++i)
            Step();
        a_rState.ResumeTiming();
    }
    a_rState.counters["played"] = benchmark::Counter(double(iPlayed), benchmark::Counter::kAvgIterations);
    a_rState.counters["live"] = benchmark::Counter(double(iLive), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OsgParticleSystemsUnderOneUpdater)->Unit(benchmark::kMillisecond);
} // namespace
