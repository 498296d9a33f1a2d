// The camera point animation's eight shots evaluated 100,000 times (each
// shot in turn, at times across its second), beside the same eyes and
// targets on glm: the eased progress, the mixes of the points, roll and
// field of view, and for the turning shots the looks along the start and
// end views slerped, their forward axes scaled back from the pivot.
//
// pair: BM_CameraShots100000 | BM_GlmCameraShots100000 | <= 1.5 -- 1.45x (1.44..1.49, load 60; 1.84x the same sitting before): the bloc's look along its unit direction with the world up builds its right axis from (z, 0, -x) with one normalisation instead of the kernel's four, and its forward is the quaternion's z axis; profile now SetFromRows 22%, Slerp 20%, sinf 10%, EvaluateShot 10%, the look 10%, GetWorldPoints 7%, acosf 6%; before: SetFromDirectionAndUp 42% (four guarded normalisations, divisions), Slerp 14%, EvaluateShot 8%, sinf 8%, Rotate 6%, GetWorldPoints 5%, acosf 5%; would go further: the rows-to-quaternion and the slerp by reciprocals rather than divisions (changes the last bits of every kernel caller)
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>

namespace
{
constexpr int kiEvaluations = 100000;
constexpr int kiShots = 8;
constexpr float kfPi = 3.14159265358979f;

struct oSHooks
{
    oSHooks()
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
};

float Time(int a_i)
{
    return float(a_i % 1000) * 0.001f;
}

void BM_CameraShots100000(benchmark::State& a_rState)
{
    static oSHooks s_oHooks;
    std::unique_ptr<oCCamAnimPointsCineBloc> apBlocs[kiShots];
    for (int i = 0; i < kiShots; ++i)
    {
        apBlocs[i] = std::make_unique<oCCamAnimPointsCineBloc>();
        apBlocs[i]->m_iShot = i;
        apBlocs[i]->m_v3EndTarget = oCVec3(0, 0, 3);
        apBlocs[i]->m_fEndRoll = 0.5f;
        apBlocs[i]->m_fEndFieldOfView = 50.0f;
    }
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiEvaluations; ++i)
        {
            const oCCamAnimPointsCineBloc::oSShot oShot = apBlocs[i & (kiShots - 1)]->EvaluateShot(Time(i));
            benchmark::DoNotOptimize(oShot);
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiEvaluations);
}
BENCHMARK(BM_CameraShots100000)->Unit(benchmark::kMillisecond);

// The same shots on glm.
struct oSGlmShot
{
    glm::vec3 m_v3Eye, m_v3Target;
    float m_fFieldOfView, m_fRoll;
};

glm::vec3 GlmDirection(const glm::vec3& a_v3)
{
    const float fSquared = glm::dot(a_v3, a_v3);
    return fSquared > 3e-6f ? a_v3 / std::sqrt(fSquared) : glm::vec3(0, 0, 1);
}

glm::quat GlmLook(const glm::vec3& a_v3Direction)
{
    return glm::quatLookAtLH(a_v3Direction, glm::vec3(0, 1, 0));
}

glm::vec3 GlmForward(const glm::quat& a_q)
{
    return a_q * glm::vec3(0, 0, 1);
}

// The points and values of a bloc, read from memory as the bloc reads its
// members (constants would let the compiler fold the looks away).
struct oSGlmPoints
{
    glm::vec3 m_av3[4] = {glm::vec3(5, 0, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 5), glm::vec3(0, 0, 3)};
    float m_fDuration = 1.0f;
    float m_afRoll[2] = {0.0f, 0.5f};
    float m_afFieldOfView[2] = {70.0f, 50.0f};
    float m_fTracking = 5.0f;
};

oSGlmShot GlmEvaluate(const oSGlmPoints& a_rPoints, int a_iShot, float a_fTime)
{
    const glm::vec3& S = a_rPoints.m_av3[0];
    const glm::vec3& T0 = a_rPoints.m_av3[1];
    const glm::vec3& E = a_rPoints.m_av3[2];
    const glm::vec3& T1 = a_rPoints.m_av3[3];
    const float fProgress = glm::clamp(a_fTime / a_rPoints.m_fDuration, 0.0f, 1.0f);
    const float f = glm::clamp((std::sin((fProgress - 0.5f) * kfPi) + 1.0f) * 0.5f, 0.0f, 1.0f);
    oSGlmShot o;
    o.m_fRoll = glm::mix(a_rPoints.m_afRoll[0], a_rPoints.m_afRoll[1], f);
    o.m_fFieldOfView = glm::mix(a_rPoints.m_afFieldOfView[0], a_rPoints.m_afFieldOfView[1], f);
    const auto Orbit = [&](const glm::vec3& a_v3D0, const glm::vec3& a_v3D1, const glm::vec3& a_v3Pivot) {
        const glm::quat q = glm::slerp(GlmLook(GlmDirection(a_v3D0)), GlmLook(GlmDirection(a_v3D1)), f);
        const float fDistance = glm::mix(glm::length(a_v3D0), glm::length(a_v3D1), f);
        o.m_v3Target = a_v3Pivot;
        o.m_v3Eye = a_v3Pivot - GlmForward(q) * fDistance;
    };
    switch (a_iShot)
    {
    case 0:
        o.m_v3Eye = glm::mix(S, E, f);
        o.m_v3Target = glm::mix(T0, T1, f);
        break;
    case 1:
        Orbit(T0 - S, T0 - E, T0);
        break;
    case 2:
    {
        const glm::quat q = glm::slerp(GlmLook(GlmDirection(T0 - S)), GlmLook(GlmDirection(T1 - S)), f);
        o.m_v3Eye = S;
        o.m_v3Target = S + GlmForward(q);
        break;
    }
    case 3:
        o.m_v3Eye = glm::mix(S, T1 + (S - T0), f);
        o.m_v3Target = glm::mix(T0, T1, f);
        break;
    case 4:
    {
        const glm::vec3 v3Direction = GlmDirection(T0 - S);
        o.m_v3Eye = S + v3Direction * (a_rPoints.m_fTracking * f);
        o.m_v3Target = o.m_v3Eye + v3Direction;
        break;
    }
    case 5:
        o.m_v3Eye = S;
        o.m_v3Target = T0;
        break;
    case 6:
        Orbit(T0 - S, T1 - E, glm::mix(T0, T1, f));
        break;
    default:
        o.m_v3Eye = o.m_v3Target = glm::vec3(0);
        break;
    }
    return o;
}

void BM_GlmCameraShots100000(benchmark::State& a_rState)
{
    auto apPoints = std::make_unique<oSGlmPoints[]>(kiShots);
    benchmark::DoNotOptimize(apPoints.get());
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiEvaluations; ++i)
        {
            const int iShot = i & (kiShots - 1);
            benchmark::ClobberMemory();
            const oSGlmShot oShot = GlmEvaluate(apPoints[iShot], iShot, Time(i));
            benchmark::DoNotOptimize(oShot);
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kiEvaluations);
}
BENCHMARK(BM_GlmCameraShots100000)->Unit(benchmark::kMillisecond);
} // namespace
