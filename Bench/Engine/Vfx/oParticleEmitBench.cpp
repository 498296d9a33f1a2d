// 100,000 particles emitted over 600 frames of 1/60 s (10,000 a second from
// a point, each leaving in a random direction at 1 to 2 m/s and living 5 s)
// and aged every frame: a point emitter and its holder's tank against
// osgParticle's ModularEmitter (point placer, radial shooter, constant rate
// counter) and ParticleSystem doing the same. Each iteration starts from an
// empty tank.
// pair: BM_PointEmitterEmitAndAge | BM_OsgModularEmitterEmitAndAge | <= 1.2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <benchmark/benchmark.h>
#include <osg/NodeVisitor>
#include <osgParticle/ConstantRateCounter>
#include <osgParticle/ModularEmitter>
#include <osgParticle/ParticleSystem>
#include <osgParticle/PointPlacer>
#include <osgParticle/RadialShooter>

#include <cstdint>

namespace
{
// Each iteration builds a fresh emitter and particle store with the clock paused, then times 600
// rounds of emitting followed by ageing. The engine emitter reaches the tank through the holder
// named in its context and reports births as a list of indices; for osgParticle they are worked
// out from live counts. Both sides add up births and survivors and report them per iteration,
// which shows whether the two did the same amount of work.
constexpr int BenchFrames = 600;
constexpr float BenchDelta = 1.0f / 60.0f;
constexpr float BenchRate = 10000.0f; // 100,000 over the 600 frames
// Five seconds are 300 frames, so particles start dying halfway through the run and the live count
// levels off near 10,000 x 5 = 50,000.
constexpr float BenchLife = 5.0f;

void StartEngine()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

void BM_PointEmitterEmitAndAge(benchmark::State& a_rState)
{
    StartEngine();
    auto* pSettings = static_cast<oC3dParticleEmitterPointSettings*>(
        oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass()));
    // At 1/60 s this is about 166.7 particles a frame. Dropping the fraction would give 166 x 600
    // = 99,600, which the emitted counter would reveal.
    pSettings->m_fEmissionRate = BenchRate;
    pSettings->m_uBurst = 0;
    pSettings->m_uBurstBias = 0;
    pSettings->m_oLifeTime.Set(BenchLife, BenchLife);
    pSettings->m_v3SpeedMean = oCVec3(0.0f, 0.0f, 0.0f);
    pSettings->m_v3SpeedBias = oCVec3(1.5f, 1.5f, 1.5f);
    int64_t iEmitted = 0;
    int64_t iLive = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        auto* pHolder = new oCPartHolder3dObject();
        oC3dParticleEmitterPoint oEmitter;
        oEmitter.ApplySettings(pSettings);
        oSParticleEmitContext oContext;
        // The context only borrows the holder, which this iteration deletes itself once the live
        // count has been read.
        oContext.m_pHolder = pHolder;
        oContext.m_oTime.m_fDelta = BenchDelta;
        oCTVector<uint32_t> vIndices;
        a_rState.ResumeTiming();
        for (int i = 0; i < BenchFrames; ++i)
        {
            // Emptied every frame so that Count() below gives this frame's births alone.
            vIndices.Clear();
            oEmitter.EmitOverTime(oContext, vIndices);
            iEmitted += vIndices.Count();
            // Ageing follows emission, so new particles are aged by the frame they are born in;
            // the osgParticle loop keeps the same order.
            pHolder->GetTank().Update(BenchDelta);
            oContext.m_oTime.m_fTotal += BenchDelta;
        }
        a_rState.PauseTiming();
        iLive += pHolder->GetTank().GetLiveCount();
        // The settings are shared by all iterations, so each emitter lets go of them here and they
        // are destroyed only after the loop.
        oEmitter.ApplySettings(nullptr);
        delete pHolder;
        a_rState.ResumeTiming();
    }
    oDestroySerializable(pSettings);
    // kAvgIterations divides the sum by the iteration count: 300,000 births over 3 iterations are
    // shown as 100,000.
    a_rState.counters["emitted"] = benchmark::Counter(double(iEmitted), benchmark::Counter::kAvgIterations);
    a_rState.counters["live"] = benchmark::Counter(double(iLive), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointEmitterEmitAndAge)->Unit(benchmark::kMillisecond);

// The emitter's frame outside a scene traversal.
class oCOsgBenchEmitter : public osgParticle::ModularEmitter
{
public:
    void EmitFrame(double a_dDelta) { emitParticles(a_dDelta); }
};

void BM_OsgModularEmitterEmitAndAge(benchmark::State& a_rState)
{
    int64_t iEmitted = 0;
    int64_t iLive = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        osg::ref_ptr<osgParticle::ParticleSystem> pSystem = new osgParticle::ParticleSystem;
        osgParticle::Particle oTemplate;
        oTemplate.setLifeTime(BenchLife);
        pSystem->setDefaultParticleTemplate(oTemplate);
        osg::ref_ptr<oCOsgBenchEmitter> pEmitter = new oCOsgBenchEmitter;
        pEmitter->setParticleSystem(pSystem.get());
        osg::ref_ptr<osgParticle::ConstantRateCounter> pCounter = new osgParticle::ConstantRateCounter;
        pCounter->setNumberOfParticlesPerSecondToCreate(BenchRate);
        pEmitter->setCounter(pCounter.get());
        pEmitter->setPlacer(new osgParticle::PointPlacer);
        osg::ref_ptr<osgParticle::RadialShooter> pShooter = new osgParticle::RadialShooter;
        pShooter->setInitialSpeedRange(1.0f, 2.0f);
        pEmitter->setShooter(pShooter.get());
        osg::NodeVisitor oVisitor;
        a_rState.ResumeTiming();
        for (int i = 0; i < BenchFrames; ++i)
        {
            // Dead particles keep their slots for reuse, so live means total minus dead. With
            // 1,000 slots and 200 dead, 166 births leave 34 dead: 966 - 800 = 166. The difference
            // must be taken before update, whose deaths would lower it.
            const int iBefore = pSystem->numParticles() - pSystem->numDeadParticles();
            pEmitter->EmitFrame(BenchDelta);
            iEmitted += pSystem->numParticles() - pSystem->numDeadParticles() - iBefore;
            pSystem->update(BenchDelta, oVisitor);
        }
        a_rState.PauseTiming();
        iLive += pSystem->numParticles() - pSystem->numDeadParticles();
        a_rState.ResumeTiming();
    }
    a_rState.counters["emitted"] = benchmark::Counter(double(iEmitted), benchmark::Counter::kAvgIterations);
    a_rState.counters["live"] = benchmark::Counter(double(iLive), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OsgModularEmitterEmitAndAge)->Unit(benchmark::kMillisecond);
} // namespace
