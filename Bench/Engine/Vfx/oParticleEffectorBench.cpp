// 100,000 live particles through one step of four effectors: a gravity point,
// a force field, damping over life and self rotation, against osgParticle's
// ModularProgram running its orbit (attraction to a centre), acceleration,
// fluid friction and angular acceleration operators over as many particles.
// Each iteration is one step of 1/60 s; the particles are made once.
// pair: BM_EffectorsForceDampRotate | BM_OsgModularProgramForceDampRotate | <= 1.2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSelfRotate.h"

#include <benchmark/benchmark.h>
#include <osgParticle/AccelOperator>
#include <osgParticle/AngularAccelOperator>
#include <osgParticle/FluidFrictionOperator>
#include <osgParticle/ModularProgram>
#include <osgParticle/OrbitOperator>
#include <osgParticle/ParticleSystem>

#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks do their setup before the timed loop and then sweep one fixed set of particles
// in place, so what a step changes carries over to the next iteration. The engine side runs the
// init hooks, makes settings objects, binds them to effectors on the stack and calls these in turn
// through their common base class. The osgParticle side fills a particle system, adds its
// operators to a program in the matching order and steps it through a small subclass.
constexpr int EffectorBenchParticles = 100000;
constexpr float EffectorBenchDelta = 1.0f / 60.0f;

void StartEngineForEffectors()
{
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count; the static's initialiser runs the hooks on the first call only.
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

template <class T> T* CreateSettings()
{
    // The metaclass asked for is T's own, which is what lets the downcast fit. The caller owns the
    // object and gives it back through oDestroySerializable.
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

void BM_EffectorsForceDampRotate(benchmark::State& a_rState)
{
    StartEngineForEffectors();
    auto* pGravity = CreateSettings<oC3dParticleEffectorGravityPointSettings>();
    pGravity->m_fForceFactor = 2.0f;
    auto* pField = CreateSettings<oC3dParticleEffectorForceFieldSettings>();
    pField->m_v3ForceDir = oCVec3(0.0f, -9.81f, 0.0f);
    auto* pDamping = CreateSettings<oC3dParticleEffectorDampingSettings>();
    oI3dParticleEffectorSetting::SetFlatCurve(pDamping->m_oForceOverTime, 0.5f);
    auto* pRotate = CreateSettings<oC3dParticleEffectorSelfRotateSettings>();
    pRotate->m_fAcceleration = 1.0f;
    oC3dParticleEffectorGravityPoint oGravity;
    oGravity.ApplySettings(pGravity);
    oC3dParticleEffectorForceField oField;
    oField.ApplySettings(pField);
    oC3dParticleEffectorDamping oDamping;
    oDamping.ApplySettings(pDamping);
    oC3dParticleEffectorSelfRotate oRotate;
    oRotate.ApplySettings(pRotate);
    // Damping comes after both forces, just as friction follows orbit and acceleration in the
    // other benchmark; keep the two orders alike.
    oI3dParticleEffector* apEffectors[] = {&oGravity, &oField, &oDamping, &oRotate};

    std::vector<oSParticle> vParticles(EffectorBenchParticles);
    for (int i = 0; i < EffectorBenchParticles; ++i)
    {
        oSParticle& r = vParticles[std::size_t(i)];
        // The index unrolls into a 100 x 100 x 10 grid: particle 12345 lands at (-5, -27, 2). Z
        // starts at 1, so none begins at the origin, the centre the orbit operator pulls towards.
        r.m_v3Position =
            oCVec3(float(i % 100) - 50.0f, float(i / 100 % 100) - 50.0f, float(i / 10000) + 1.0f);
        r.m_fLifeTime = 5.0f;
        // Remaining life runs from 5.0 down to 0.1 in 50 steps, so curves over life are read at
        // many ages.
        r.m_fLife = 5.0f - float(i % 50) * 0.1f;
    }
    oSParticleUpdateContext oContext;
    oContext.m_oTime.m_fDelta = EffectorBenchDelta;
    // The storage holds a bare pointer into the vector, which must not grow or move while the loop
    // runs.
    oSParticleStorage oStorage{vParticles.data(), std::uint32_t(vParticles.size())};
    for (auto _ : a_rState)
    {
        for (oI3dParticleEffector* p : apEffectors)
            p->Apply(oStorage, oContext);
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    // The effectors outlive this block, so they let go of their settings before those are
    // destroyed.
    for (oI3dParticleEffector* p : apEffectors)
        p->ApplySettings(nullptr);
    for (oISerializable* p : std::initializer_list<oISerializable*>{pGravity, pField, pDamping, pRotate})
        oDestroySerializable(p);
    a_rState.SetItemsProcessed(a_rState.iterations() * EffectorBenchParticles);
}
BENCHMARK(BM_EffectorsForceDampRotate)->Unit(benchmark::kMicrosecond);

// The program's step outside a scene traversal.
class oCOsgBenchProgram : public osgParticle::ModularProgram
{
public:
    // ModularProgram keeps execute protected, hence the subclass.
    void Step(double a_dDelta) { execute(a_dDelta); }
};

void BM_OsgModularProgramForceDampRotate(benchmark::State& a_rState)
{
    osg::ref_ptr<osgParticle::ParticleSystem> pSystem = new osgParticle::ParticleSystem;
    osgParticle::Particle oTemplate;
    oTemplate.setLifeTime(-1.0); // never ages out
    pSystem->setDefaultParticleTemplate(oTemplate);
    // A null template means the system's default one, so that has to be set first. The returned
    // pointer is used at once, since a later creation can move the particles.
    for (int i = 0; i < EffectorBenchParticles; ++i)
        if (osgParticle::Particle* p = pSystem->createParticle(nullptr))
            p->setPosition(
                osg::Vec3(float(i % 100) - 50.0f, float(i / 100 % 100) - 50.0f, float(i / 10000) + 1.0f));
    osg::ref_ptr<oCOsgBenchProgram> pProgram = new oCOsgBenchProgram;
    pProgram->setParticleSystem(pSystem.get());
    osg::ref_ptr<osgParticle::OrbitOperator> pOrbit = new osgParticle::OrbitOperator;
    pOrbit->setCenter(osg::Vec3(0.0f, 0.0f, 0.0f));
    pOrbit->setMagnitude(2.0f);
    pProgram->addOperator(pOrbit.get());
    osg::ref_ptr<osgParticle::AccelOperator> pAccel = new osgParticle::AccelOperator;
    pAccel->setAcceleration(osg::Vec3(0.0f, -9.81f, 0.0f));
    pProgram->addOperator(pAccel.get());
    osg::ref_ptr<osgParticle::FluidFrictionOperator> pFriction = new osgParticle::FluidFrictionOperator;
    pFriction->setFluidToAir();
    pProgram->addOperator(pFriction.get());
    osg::ref_ptr<osgParticle::AngularAccelOperator> pTurn = new osgParticle::AngularAccelOperator;
    pTurn->setAngularAcceleration(osg::Vec3(0.0f, 0.0f, 1.0f));
    pProgram->addOperator(pTurn.get());
    for (auto _ : a_rState)
    {
        pProgram->Step(EffectorBenchDelta);
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * EffectorBenchParticles);
}
BENCHMARK(BM_OsgModularProgramForceDampRotate)->Unit(benchmark::kMicrosecond);
} // namespace
