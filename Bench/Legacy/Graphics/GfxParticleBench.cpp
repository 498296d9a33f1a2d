// 10,000 particles with velocity, position, colour and size stepped by one
// 60 Hz frame and written into a particle tank (positions, colours, sizes):
// the standard particle update through an emitter's tank link beside the
// same ageing, steering, interpolation and tank writes over a std::vector of
// plain structs and three plain output arrays.
// pair: BM_GfxParticleTankUpdate10k | BM_PlainParticleUpdate10k | <= 1.5
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
constexpr int GfxBenchParticles = 10000;
constexpr float GfxBenchFrame = 1.0f / 60.0f;

bool GfxBenchStartParticles()
{
    static int s_iWindow = 0;
    static const bool s_bStarted = GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach() && GfxParticlesAttach()
                                   && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    return s_bStarted;
}

// An atomic whose standard emitter (colours, sizes, tank link) has emitted
// 10,000 long-lived particles into its tank.
GfxAtomic* GfxBenchParticleAtomic()
{
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x33);
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x66);
    GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
    const bool bSet = GfxEmitterSetParticleClass(pEmitter, pParticles, GfxBenchParticles) != nullptr;
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
    if (!bSet)
        return pAtomic; // a new emitter has no batch to let go; the caller sees no particle and skips
    GfxEmitterPrepareOffsets(pEmitter);
    GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
    pStd->m_iTankCapacity = GfxBenchParticles;
    pStd->m_iPerEmission = GfxBenchParticles;
    pStd->m_fLifetime = 1.0e9f;
    pStd->m_fSpeed = 1.0f;
    pStd->m_vDirectionCentre = GfxVector3{0.0f, 1.0f, 0.0f};
    pStd->m_vDirectionSpread = GfxVector3{0.5f, 0.0f, 0.5f};
    pStd->m_vTargetVelocity = GfxVector3{0.0f, 2.0f, 0.0f};
    GfxStdColourRanges* pColours = GfxEmitterProperty<GfxStdColourRanges>(pEmitter, 2);
    for (int k = 0; k < 4; ++k)
    {
        pColours->m_afColours[0][k] = pColours->m_afColours[1][k] = 255.0f;
        pColours->m_afColours[2][k] = pColours->m_afColours[3][k] = 0.0f;
    }
    *GfxEmitterProperty<GfxStdSizeRanges>(pEmitter, 5) = GfxStdSizeRanges{{1.0f, 1.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {0.0f, 0.0f}};
    float fStep = GfxBenchFrame;
    if (!GfxAtomicUpdateEmitters(pAtomic, &fStep))
        return pAtomic; // the caller sees too few particles and skips
    // Emission off: the frames only step the particles.
    pEmitter->m_uFlags &= ~GfxEmitterEmits;
    return pAtomic;
}

struct SPlainParticle
{
    float m_fAge, m_fLifetime, m_fInverseLifetime;
    float m_afVelocity[3];
    float m_afPosition[3];
    float m_afColour[4], m_afColourChange[4];
    float m_afSizeStart[2], m_afSizeChange[2], m_afSizeCurrent[2];
};

struct SPlainTank
{
    std::vector<float> m_vPositions; // 3 per particle
    std::vector<std::uint8_t> m_vColours; // 4 per particle
    std::vector<float> m_vSizes; // 2 per particle
};

std::uint8_t GfxBenchByte(float a_fValue)
{
    return std::uint8_t(std::uint32_t(std::int32_t(a_fValue)));
}

// The same step as the standard update: age, steer, move, interpolate,
// compact, and write the tank's entries from their previous values.
void GfxBenchPlainStep(std::vector<SPlainParticle>& a_rParticles, SPlainTank& a_rTank, float a_fStep, const float* a_pfTarget)
{
    std::size_t uOut = 0;
    for (std::size_t i = 0; i < a_rParticles.size(); ++i)
    {
        SPlainParticle& p = a_rParticles[i];
        if (!(p.m_fAge < p.m_fLifetime))
            continue;
        const float fU = std::min(1.0f, p.m_fInverseLifetime * (p.m_fAge + a_fStep));
        p.m_fAge += a_fStep;
        for (int a = 0; a < 3; ++a)
        {
            p.m_afVelocity[a] += (a_pfTarget[a] - p.m_afVelocity[a]) * a_fStep;
            p.m_afPosition[a] += p.m_afVelocity[a] * a_fStep;
        }
        for (int a = 0; a < 2; ++a)
            p.m_afSizeCurrent[a] = p.m_afSizeStart[a] + p.m_afSizeChange[a] * fU;
        a_rParticles[uOut] = p;
        for (int a = 0; a < 3; ++a)
            a_rTank.m_vPositions[3 * uOut + a] = a_rTank.m_vPositions[3 * i + a] + p.m_afVelocity[a] * a_fStep;
        for (int k = 0; k < 4; ++k)
            a_rTank.m_vColours[4 * uOut + k] = GfxBenchByte(p.m_afColour[k] + p.m_afColourChange[k] * fU);
        for (int a = 0; a < 2; ++a)
            a_rTank.m_vSizes[2 * uOut + a] = p.m_afSizeCurrent[a];
        ++uOut;
    }
    a_rParticles.resize(uOut);
}

void BM_GfxParticleTankUpdate10k(benchmark::State& a_rState)
{
    if (!GfxBenchStartParticles())
    {
        a_rState.SkipWithError("the graphics library did not start");
        return;
    }
    GfxAtomic* pAtomic = GfxBenchParticleAtomic();
    GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
    if (pEmitter->m_iLive != GfxBenchParticles)
    {
        a_rState.SkipWithError("the emitter did not emit every particle");
        return;
    }
    float fStep = GfxBenchFrame;
    for (auto _ : a_rState)
    {
        if (!GfxAtomicUpdateParticles(pAtomic, &fStep))
        {
            a_rState.SkipWithError("the update failed");
            break;
        }
        benchmark::DoNotOptimize(pEmitter->m_iLive);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * GfxBenchParticles);
    GfxAtomicDestroy(pAtomic);
}
BENCHMARK(BM_GfxParticleTankUpdate10k);

void BM_PlainParticleUpdate10k(benchmark::State& a_rState)
{
    std::vector<SPlainParticle> vParticles(GfxBenchParticles);
    SPlainTank oTank{std::vector<float>(3 * GfxBenchParticles), std::vector<std::uint8_t>(4 * GfxBenchParticles),
                     std::vector<float>(2 * GfxBenchParticles)};
    for (int i = 0; i < GfxBenchParticles; ++i)
    {
        SPlainParticle& p = vParticles[std::size_t(i)];
        p = SPlainParticle{};
        p.m_fLifetime = 1.0e9f;
        p.m_fInverseLifetime = 1.0e-9f;
        p.m_afVelocity[0] = 0.001f * float(i % 100);
        p.m_afVelocity[1] = 1.0f;
        for (int k = 0; k < 4; ++k)
        {
            p.m_afColour[k] = 255.0f;
            p.m_afColourChange[k] = -255.0f;
        }
        p.m_afSizeStart[0] = p.m_afSizeStart[1] = 1.0f;
        p.m_afSizeChange[0] = p.m_afSizeChange[1] = 1.0f;
    }
    const float afTarget[3] = {0.0f, 2.0f, 0.0f};
    for (auto _ : a_rState)
    {
        GfxBenchPlainStep(vParticles, oTank, GfxBenchFrame, afTarget);
        benchmark::DoNotOptimize(oTank.m_vPositions.data());
        benchmark::DoNotOptimize(vParticles.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * GfxBenchParticles);
}
BENCHMARK(BM_PlainParticleUpdate10k);
} // namespace
