// One frame of trail effectors over 200 trails of 100 nodes: a gravity
// point, a noise drift, a colour ramp, a size ramp and a fade with age, in
// that order, each over every node (the fade over every trail). The
// engine's effectors beside a plain glm loop doing the same arithmetic:
// curves read from a table of samples one step apart, the colour blended
// between two keys, the same simplex noise (glm's own costs about three
// times as much, and would hide the rest).
// pair: BM_TrailEffectors_Engine | BM_TrailEffectors_GlmLoop | <= 1.2
#include "Kernel/Math/oSimplexNoise.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"
#include "Engine/Vfx/Trails/oTrailLookEffectors.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks take their counts and time step from here, so a change reaches the two sides
// alike. 200 trails of 100 nodes make 20,000 nodes for each pass over the nodes.
constexpr uint32_t kuEffectorTrails = 200;
constexpr uint32_t kuEffectorNodes = 100;
constexpr float kfEffectorDt = 1.0f / 60.0f;

// The cast is unchecked, so T has to be the type that its own meta class creates. The caller owns
// the object and gives it back through oDestroySerializable.
template <class T> T* NewEffectorSetting()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// Setup and teardown stay outside the timed loop. The tank is filled once and carried from frame
// to frame, so later iterations work on what the earlier ones left, as in the glm loop.
void BM_TrailEffectors_Engine(benchmark::State& a_rState)
{
    // The classes register with the init hooks (once for the program).
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
    oCTrailTank oTank;
    for (uint32_t t = 0; t < kuEffectorTrails; ++t)
    {
        oSTrail& rTrail = *oTank.AcquireTrail();
        rTrail.m_fLifeTime = 2.0f;
        rTrail.m_fAge = 0.5f;
        for (uint32_t i = 0; i < kuEffectorNodes; ++i)
        {
            oSTrailNode oNode;
            oNode.SetPosition(oCVec3(float(i) * 0.1f, float(t) * 0.1f, 0.0f));
            // Life left rises from 0 at node 0 to 1.98 at node 99. Against the life time of 2 this
            // spreads the ages from 1 down to 0.01, so look-ups by age cover nearly the whole
            // curve.
            oNode.SetLife(2.0f * float(i) / float(kuEffectorNodes));
            oCTrailTank::AppendNode(rTrail, oNode);
        }
    }
    auto* pGravity = NewEffectorSetting<oC3dTrailEffectorGravityPointSettings>();
    pGravity->m_v3Point = oCVec3(5, 5, 5);
    auto* pNoise = NewEffectorSetting<oC3dTrailEffectorNoiseSettings>();
    auto* pColour = NewEffectorSetting<oC3dTrailEffectorColorRampSettings>();
    auto* pSize = NewEffectorSetting<oC3dTrailEffectorSizeRampSettings>();
    auto* pFade = NewEffectorSetting<oC3dTrailEffectorFadeWithAgeSettings>();
    // The order here is the order of application and has to match the five loops of the glm
    // version.
    std::vector<oIRsSettings*> vSettings = {pGravity, pNoise, pColour, pSize, pFade};
    std::vector<oI3dTrailEffector*> vEffectors;
    for (oIRsSettings* p : vSettings)
        vEffectors.push_back(static_cast<oI3dTrailEffector*>(p->CreateRuntime()));
    oSTrailEffectorContext oContext;
    oContext.m_oTime.m_fDelta = kfEffectorDt;
    for (auto _ : a_rState)
    {
        for (oI3dTrailEffector* p : vEffectors)
            p->Apply(oTank, oContext);
        benchmark::DoNotOptimize(oTank.GetTrail(0)->m_vNodes[0].m_afWords[0]);
    }
    // Runtimes go first, while the settings that created them still exist.
    for (oI3dTrailEffector* p : vEffectors)
        oDestroyRsRuntime(p);
    for (oIRsSettings* p : vSettings)
        oDestroySerializable(p);
}
BENCHMARK(BM_TrailEffectors_Engine);

struct oSGlmEffectorNode
{
    // The base width is kept apart from the width, so the size ramp starts from the same value
    // each frame instead of scaling its own last result.
    glm::vec3 m_v3Position, m_v3Velocity;
    glm::vec4 m_v4Colour;
    float m_fLife, m_fWidth, m_fBaseWidth;
};

struct oSGlmEffectorTrail
{
    std::vector<oSGlmEffectorNode> m_vNodes;
    float m_fLifeTime, m_fAge, m_fAlpha;
};

// A curve as a table of samples one step apart over [0, 1].
struct oSGlmEffectorCurve
{
    std::vector<float> m_vSamples;
    // Needs at least one sample. With 61 samples, x = 0.505 gives f = 30.3, which blends samples
    // 30 and 31 by 0.3.
    float At(float x) const
    {
        const float f = glm::clamp(x, 0.0f, 1.0f) * float(m_vSamples.size() - 1);
        const uint32_t u = uint32_t(f);
        // x = 1 lands on the last index, which has no right neighbour to blend with.
        if (u + 1 >= m_vSamples.size())
            return m_vSamples.back();
        return glm::mix(m_vSamples[u], m_vSamples[u + 1], f - float(u));
    }
};

// Turns life left into an age from 0 (new) to 1 (spent): 1.5 left of 2 gives 1 - 0.75 = 0.25.
float GlmEffectorAge(float a_fLife, float a_fLifeTime)
{
    const float t = a_fLife / a_fLifeTime;
    // A negative ratio fails the test and counts as fully aged, as does the NaN of 0 / 0. Life
    // beyond the life time is capped at age 0.
    return 1.0f - (t > 0.0f ? glm::min(t, 1.0f) : 0.0f);
}

void BM_TrailEffectors_GlmLoop(benchmark::State& a_rState)
{
    std::vector<oSGlmEffectorTrail> vTrails(kuEffectorTrails);
    for (uint32_t t = 0; t < kuEffectorTrails; ++t)
    {
        vTrails[t] = {{}, 2.0f, 0.5f, 1.0f};
        for (uint32_t i = 0; i < kuEffectorNodes; ++i)
            vTrails[t].m_vNodes.push_back({glm::vec3(float(i) * 0.1f, float(t) * 0.1f, 0.0f), glm::vec3(0.0f),
                                           glm::vec4(1.0f), 2.0f * float(i) / float(kuEffectorNodes), 1.0f, 1.0f});
    }
    oSGlmEffectorCurve oOne, oRising;
    for (int i = 0; i <= 60; ++i)
    {
        // The constant curve still goes through At, so its table reads and blend are part of the
        // measured work.
        oOne.m_vSamples.push_back(1.0f);
        oRising.m_vSamples.push_back(float(i) / 60.0f);
    }
    const glm::vec4 v4From(1, 0, 0, 1), v4To(0, 0, 0, 0);
    const glm::vec3 v3Point(5, 5, 5);
    const float fForce = 1.0f, fAmplitude = 1.0f, fSizeFactor = 1.0f, fDuration = 1.0f;
    for (auto _ : a_rState)
    {
        const float fK = fForce * 1.0f * kfEffectorDt;
        for (oSGlmEffectorTrail& rTrail : vTrails)
            for (oSGlmEffectorNode& r : rTrail.m_vNodes)
            {
                const glm::vec3 d = r.m_v3Position - v3Point;
                const float fSq = glm::dot(d, d);
                // A node almost on the point has no usable direction, so it gets a fixed +z
                // instead of a division by zero.
                const glm::vec3 u = fSq > 3e-6f ? d / std::sqrt(fSq) : glm::vec3(0, 0, 1);
                // u points from the gravity point to the node, so subtracting it pulls the node
                // inwards. Only the velocity changes here; no pass of this loop adds it to the
                // position.
                r.m_v3Velocity -= u * (oOne.At(GlmEffectorAge(r.m_fLife, rTrail.m_fLifeTime)) * fK);
            }
        for (oSGlmEffectorTrail& rTrail : vTrails)
            for (oSGlmEffectorNode& r : rTrail.m_vNodes)
            {
                const glm::vec3 p = r.m_v3Position;
                // The three samples are taken from the copy p, before the position moves. Their
                // pairwise differences sum to zero: 0.2, 0.5 and 0.1 give (-0.4, 0.1, 0.3).
                const float s1 = oSimplexNoise3(p.x + 100.0f, p.y, p.z) * fAmplitude;
                const float s2 = oSimplexNoise3(p.x, p.y + 100.0f, p.z) * fAmplitude;
                const float s3 = oSimplexNoise3(p.x, p.y, p.z) * fAmplitude;
                r.m_v3Position += glm::vec3(s3 - s2, s1 - s3, s2 - s1) * kfEffectorDt;
            }
        for (oSGlmEffectorTrail& rTrail : vTrails)
            for (oSGlmEffectorNode& r : rTrail.m_vNodes)
                r.m_v4Colour = glm::mix(v4From, v4To, GlmEffectorAge(r.m_fLife, rTrail.m_fLifeTime));
        for (oSGlmEffectorTrail& rTrail : vTrails)
            for (oSGlmEffectorNode& r : rTrail.m_vNodes)
                r.m_fWidth = oOne.At(GlmEffectorAge(r.m_fLife, rTrail.m_fLifeTime)) * fSizeFactor * r.m_fBaseWidth;
        for (oSGlmEffectorTrail& rTrail : vTrails)
        {
            float t = rTrail.m_fAge;
            // With a duration of 1, an age of -0.5 becomes 1.5 and is clamped to full alpha. The
            // age of 0.5 used here reads sample 30 and gives alpha 0.5.
            if (t < 0.0f)
                t += 1.0f + fDuration;
            rTrail.m_fAlpha = oRising.At(glm::clamp(t / fDuration, 0.0f, 1.0f));
        }
        benchmark::DoNotOptimize(vTrails[0].m_vNodes[0].m_v3Position.x);
    }
}
BENCHMARK(BM_TrailEffectors_GlmLoop);
} // namespace
