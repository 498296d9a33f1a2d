// 100,000 live particles through one step of the look effectors: a colour
// ramp, an alpha ramp and a size ramp over their life, against
// osgParticle's ParticleSystem::update interpolating each particle's colour,
// alpha and size ranges over its life for as many particles. Each iteration
// is one step of 1/60 s; the particles are made once and never die.
// pair: BM_EffectorsColourAlphaSizeRamps | BM_OsgParticleSystemColourAlphaSizeRanges | <= 1.2
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"

#include <benchmark/benchmark.h>
#include <osg/NodeVisitor>
#include <osgParticle/ParticleSystem>

#include <cstdint>
#include <vector>

namespace
{
constexpr int LookBenchParticles = 100000;
constexpr float LookBenchDelta = 1.0f / 60.0f;

void StartEngineForLookEffectors()
{
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

template <class T> T* CreateLookSettings()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

void BM_EffectorsColourAlphaSizeRamps(benchmark::State& a_rState)
{
    StartEngineForLookEffectors();
    auto* pColour = CreateLookSettings<oC3dParticleEffectorColorRampSettings>();
    auto* pAlpha = CreateLookSettings<oC3dParticleEffectorAlphaRampSettings>();
    const oCVec2 av2Alpha[2] = {oCVec2(0.0f, 1.0f), oCVec2(1.0f, 0.0f)};
    pAlpha->m_oAlphaOverLife.SetFromPoints(av2Alpha, 2);
    auto* pSize = CreateLookSettings<oC3dParticleEffectorSizeRampSettings>();
    const oCVec2 av2Size[2] = {oCVec2(0.0f, 0.5f), oCVec2(1.0f, 2.0f)};
    pSize->m_oSizeOverLife.SetFromPoints(av2Size, 2);
    oC3dParticleEffectorColorRamp oColour;
    oColour.ApplySettings(pColour);
    oC3dParticleEffectorAlphaRamp oAlpha;
    oAlpha.ApplySettings(pAlpha);
    oC3dParticleEffectorSizeRamp oSize;
    oSize.ApplySettings(pSize);
    oI3dParticleEffector* apEffectors[] = {&oColour, &oAlpha, &oSize};

    std::vector<oSParticle> vParticles(LookBenchParticles);
    for (int i = 0; i < LookBenchParticles; ++i)
    {
        oSParticle& r = vParticles[std::size_t(i)];
        r.m_fLifeTime = 5.0f;
        r.m_fLife = 5.0f - float(i % 50) * 0.1f;
    }
    oSParticleUpdateContext oContext;
    oContext.m_oTime.m_fDelta = LookBenchDelta;
    oSParticleStorage oStorage{vParticles.data(), std::uint32_t(vParticles.size())};
    for (auto _ : a_rState)
    {
        for (oSParticle& r : vParticles)
            r.m_v2SizeFactor = oCVec2(1.0f, 1.0f); // as the effect does before its effectors
        for (oI3dParticleEffector* p : apEffectors)
            p->Apply(oStorage, oContext);
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    for (oI3dParticleEffector* p : apEffectors)
        p->ApplySettings(nullptr);
    for (oISerializable* p : std::initializer_list<oISerializable*>{pColour, pAlpha, pSize})
        oDestroySerializable(p);
    a_rState.SetItemsProcessed(a_rState.iterations() * LookBenchParticles);
}
BENCHMARK(BM_EffectorsColourAlphaSizeRamps)->Unit(benchmark::kMicrosecond);

void BM_OsgParticleSystemColourAlphaSizeRanges(benchmark::State& a_rState)
{
    osg::ref_ptr<osgParticle::ParticleSystem> pSystem = new osgParticle::ParticleSystem;
    osgParticle::Particle oTemplate;
    // A life no step reaches: every particle interpolates and none dies.
    oTemplate.setLifeTime(1e9);
    oTemplate.setColorRange(osgParticle::rangev4(osg::Vec4(1, 0, 0, 1), osg::Vec4(0, 0, 0, 0)));
    oTemplate.setAlphaRange(osgParticle::rangef(1.0f, 0.0f));
    oTemplate.setSizeRange(osgParticle::rangef(0.5f, 2.0f));
    pSystem->setDefaultParticleTemplate(oTemplate);
    for (int i = 0; i < LookBenchParticles; ++i)
        pSystem->createParticle(nullptr);
    osg::NodeVisitor oVisitor;
    for (auto _ : a_rState)
    {
        pSystem->update(LookBenchDelta, oVisitor);
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * LookBenchParticles);
}
BENCHMARK(BM_OsgParticleSystemColourAlphaSizeRanges)->Unit(benchmark::kMicrosecond);
} // namespace
