// The game's cylinder and sphere emitters, 100,000 emissions each into a
// tank, against the same points made with glm's linearRand (the cylinder:
// a direction across the axis, a radial factor and a height, turned onto
// the axis) and sphericalRand (the sphere), with the same velocity bias,
// particle attributes and emission matrix written to the same records.
// pair: BM_Q1CylinderEmitter | BM_GlmCylinderPoints | <= 1.5
// pair: BM_Q1SphereEmitter | BM_GlmSpherePoints | <= 1.5
#include "Engine/Vfx/oCParticleTank.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterCylinder.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterSphere.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/random.hpp>

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint32_t s_uEmissionCount = 100000;

// The same values are written out again in GlmEmissionMatrix, and the two must be changed together
// or the benchmark pairs no longer do the same work.
oCMatrix4 EmissionMatrix()
{
    oCMatrix4 m4;
    m4.SetRow(0, oCVec3(0.0f, 0.0f, -1.0f));
    m4.SetRow(2, oCVec3(1.0f, 0.0f, 0.0f));
    m4.SetRow(3, oCVec3(10.0f, 2.0f, -3.0f));
    return m4;
}

glm::mat4 GlmEmissionMatrix()
{
    // Column-major: each column of glm is a row of the engine's matrix.
    glm::mat4 m4(1.0f);
    // Together with the untouched second column this is a quarter turn about y followed by a move:
    // local x goes to -z and local z to +x. The point (1, 2, 3) becomes (3, 2, -1) + (10, 2, -3) =
    // (13, 4, -4).
    m4[0] = glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
    m4[2] = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    m4[3] = glm::vec4(10.0f, 2.0f, -3.0f, 1.0f);
    return m4;
}

// Runs the timed loop for either emitter. Settings must be the type that the Emitter's
// ApplySettings accepts, and the caller keeps the settings alive for the whole run.
template<class Emitter, class Settings>
void RunEmitter(benchmark::State& a_rState, Settings& a_rSettings)
{
    Emitter oEmitter;
    oEmitter.ApplySettings(&a_rSettings);
    // A fixed seed makes runs repeatable. It is set once, outside the timed loop, and is not reset
    // between passes.
    std::uint32_t uState = 1;
    oEmitter.SetRandomState(&uState);
    oCParticleTank oTank;
    oSParticleEmission oEmission{&oTank, EmissionMatrix()};
    for (auto _ : a_rState)
    {
        // Starts each pass with an empty tank, so that records do not pile up from one pass to the
        // next. The emission points at this same tank and therefore sees the reset.
        oTank.m_uRecordCount = 0;
        for (std::uint32_t i = 0; i < s_uEmissionCount; ++i)
            benchmark::DoNotOptimize(oEmitter.Emit(oEmission));
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uEmissionCount);
}

// The common attributes as the emitters give them, drawn with linearRand.
void GlmCommon(oSParticle& a_rParticle, const glm::mat4& a_m4)
{
    // Overwrites the whole record, including what an earlier pass left in it. Callers must
    // therefore set position and speed after this call, or they would be lost.
    a_rParticle = oSParticle();
    a_rParticle.m_fLife = glm::linearRand(0.5f, 2.0f);
    a_rParticle.m_fLifeTime = a_rParticle.m_fLife;
    // The drawn size is a full extent and the record takes half of it, scaled by the lengths of
    // the matrix's first two axes. Both lengths are 1 here, so a draw of 0.8 gives (0.4, 0.4).
    const float fHalf = 0.5f * glm::linearRand(0.5f, 1.0f);
    a_rParticle.m_v2Size = oCVec2(fHalf * glm::length(glm::vec3(a_m4[0])), fHalf * glm::length(glm::vec3(a_m4[1])));
    // Equal bounds can only give 0, but the draw is still made so that its cost counts in the
    // comparison.
    a_rParticle.m_fAngle = glm::linearRand(0.0f, 0.0f);
    a_rParticle.m_fAngleSpeed = glm::linearRand(0.0f, 0.0f);
    a_rParticle.m_fRandom = glm::linearRand(0.0f, 1.0f);
}

oCQ13dParticleEmitterCylinderSettings CylinderSettings()
{
    // Radius, height, axis, speed, bias and outward speed appear again as literals in
    // BM_GlmCylinderPoints, and the life and size ranges in GlmCommon. A change here has to be
    // repeated there.
    oCQ13dParticleEmitterCylinderSettings oSettings;
    oSettings.m_fRadius = 2.0f;
    oSettings.m_fHeight = 3.0f;
    oSettings.m_bOnSurface = false;
    oSettings.m_v3Axis = oCVec3(1.0f, 1.0f, 0.0f);
    oSettings.m_v3Speed = oCVec3(0.0f, 5.0f, 0.0f);
    oSettings.m_v3SpeedBias = oCVec3(1.0f, 0.0f, 1.0f);
    oSettings.m_fToExternSpeed = 2.0f;
    oSettings.m_oLifeTime.Set(0.5f, 2.0f);
    oSettings.m_oSize.Set(0.5f, 1.0f);
    return oSettings;
}

oCQ13dParticleEmitterSphereSettings SphereSettings()
{
    oCQ13dParticleEmitterSphereSettings oSettings;
    oSettings.m_fRadius = 1.5f;
    // Matches sphericalRand in BM_GlmSpherePoints, which gives points on the surface of the sphere
    // and none inside it.
    oSettings.m_bOnSurface = true;
    oSettings.m_v3Speed = oCVec3(0.0f, 5.0f, 0.0f);
    oSettings.m_v3SpeedBias = oCVec3(1.0f, 0.0f, 1.0f);
    oSettings.m_oLifeTime.Set(0.5f, 2.0f);
    oSettings.m_oSize.Set(0.5f, 1.0f);
    return oSettings;
}

void BM_Q1CylinderEmitter(benchmark::State& a_rState)
{
    oCQ13dParticleEmitterCylinderSettings oSettings = CylinderSettings();
    RunEmitter<oCQ13dParticleEmitterCylinder>(a_rState, oSettings);
}
BENCHMARK(BM_Q1CylinderEmitter);

void BM_GlmCylinderPoints(benchmark::State& a_rState)
{
    // glm's random functions draw from std::rand, so this seed makes the point sequence
    // repeatable.
    std::srand(1);
    const glm::mat4 m4 = GlmEmissionMatrix();
    // Turns local +z onto the cylinder's axis. The axis is 45 degrees away from the up vector, so
    // the two are not parallel and the rotation is well defined. It is built once, outside the
    // timed loop.
    const glm::quat qAxis = glm::quatLookAtLH(glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 v3Speed(0.0f, 5.0f, 0.0f), v3Bias(1.0f, 0.0f, 1.0f);
    std::vector<oSParticle> vParticles(s_uEmissionCount);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uEmissionCount; ++i)
        {
            const glm::vec2 v2Direction = glm::normalize(glm::linearRand(glm::vec2(-1.0f), glm::vec2(1.0f)));
            // The radial factor spans -2 to 2 and the height -1.5 to 1.5, centred on the origin.
            // Direction (0.6, 0.8) with draws 0.5 and 0.2 gives radial 1 and height 0.6, so the
            // local point is (0.6, 0.8, 0.6) before the turn onto the axis.
            const float fRadial = glm::linearRand(-1.0f, 1.0f) * 2.0f;
            const float fHeight = glm::linearRand(-0.5f, 0.5f) * 3.0f;
            const glm::vec3 v3Offset = qAxis * glm::vec3(v2Direction * fRadial, fHeight);
            // The bias is 0 in y, so y stays exactly 5 while x and z vary between -1 and 1.
            const glm::vec3 v3Velocity = v3Speed + glm::linearRand(-v3Bias, v3Bias);
            oSParticle& rParticle = vParticles[i];
            GlmCommon(rParticle, m4);
            // A second, independent direction: the outward push does not follow the particle's own
            // offset from the axis. Its length of 2 is the outward speed.
            const glm::vec2 v2Out = glm::normalize(glm::linearRand(glm::vec2(-1.0f), glm::vec2(1.0f))) * 2.0f;
            const glm::vec3 v3Position = glm::vec3(m4 * glm::vec4(v3Offset, 1.0f));
            // The fourth component is 0, so the push is turned but not moved; with 1 the matrix's
            // translation would be added to the speed.
            const glm::vec3 v3Push = glm::vec3(m4 * glm::vec4(qAxis * glm::vec3(v2Out, 0.0f), 0.0f));
            rParticle.m_v3Position = oCVec3(v3Position.x, v3Position.y, v3Position.z);
            // Only the push has gone through the emission matrix; the base velocity is added as it
            // is. BM_GlmSpherePoints differs here and turns its whole velocity.
            rParticle.m_v3Speed = oCVec3(v3Velocity.x + v3Push.x, v3Velocity.y + v3Push.y, v3Velocity.z + v3Push.z);
        }
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uEmissionCount);
}
BENCHMARK(BM_GlmCylinderPoints);

void BM_Q1SphereEmitter(benchmark::State& a_rState)
{
    oCQ13dParticleEmitterSphereSettings oSettings = SphereSettings();
    RunEmitter<oCQ13dParticleEmitterSphere>(a_rState, oSettings);
}
BENCHMARK(BM_Q1SphereEmitter);

void BM_GlmSpherePoints(benchmark::State& a_rState)
{
    std::srand(1);
    const glm::mat4 m4 = GlmEmissionMatrix();
    const glm::vec3 v3Speed(0.0f, 5.0f, 0.0f), v3Bias(1.0f, 0.0f, 1.0f);
    std::vector<oSParticle> vParticles(s_uEmissionCount);
    for (auto _ : a_rState)
    {
        for (std::uint32_t i = 0; i < s_uEmissionCount; ++i)
        {
            const glm::vec3 v3Offset = glm::sphericalRand(1.5f);
            const glm::vec3 v3Velocity = v3Speed + glm::linearRand(-v3Bias, v3Bias);
            oSParticle& rParticle = vParticles[i];
            GlmCommon(rParticle, m4);
            const glm::vec3 v3Position = glm::vec3(m4 * glm::vec4(v3Offset, 1.0f));
            // The zero fourth component leaves out the translation. A velocity of (0.5, 5, -0.25)
            // becomes (-0.25, 5, -0.5).
            const glm::vec3 v3Turned = glm::vec3(m4 * glm::vec4(v3Velocity, 0.0f));
            rParticle.m_v3Position = oCVec3(v3Position.x, v3Position.y, v3Position.z);
            rParticle.m_v3Speed = oCVec3(v3Turned.x, v3Turned.y, v3Turned.z);
        }
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uEmissionCount);
}
BENCHMARK(BM_GlmSpherePoints);
} // namespace
