// A frame of the camera context: the blend of a staging switch (two camera
// records turned into orientations, slerped, the rest mixed) and FinalCamUpd
// over a tree of 32 modifiers under the root (8 each of position, transform
// with a roll, field of view and near/far, in two groups of 16). The peer
// does the same arithmetic on glm: quatLookAt, slerp and mix for the blend,
// then for each modifier the same mixes, axes (cross, normalize), turn and
// roll.
//
// pair: BM_CameraFrameEngine | BM_CameraFrameGlm | <= 1.5 -- 1.45x on one run: the transform modifier (31%), the roll of the up axis (oCameraRolledUp 21%: guarded cross products, sin and cos) and the modifier chain's update (19%)
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/Modifiers/oCFovCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCTransformCameraModifier.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/oCCamera.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Must not exceed 32 while there are two groups, since i / 16 picks the group. A multiple of 4
// keeps the four kinds equal in number.
constexpr int ModifierBenchCount = 32;

void ModifierBenchHooks()
{
    // The static's initialiser runs once per process, so the hooks are not run again when the
    // library calls the benchmark function several times to settle its iteration count.
    static const bool s_bDone = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bDone;
}

// The vector owns the modifiers, while the groups are given plain pointers to them. The members'
// addresses are handed out as well, so a scene has to stay where it was built.
struct oSModifierBenchScene
{
    oCCameraSceneContext m_oContext;
    oCCameraStagingGO m_oStaging;
    oCCameraModifier m_aoGroups[2];
    std::vector<std::unique_ptr<oCCameraModifier>> m_vpModifiers;
    oCCamera m_oA, m_oB, m_oOut;

    oSModifierBenchScene()
    {
        m_oA.SetPositionTarget(oCVec3(0.0f, 2.0f, -5.0f), oCVec3(0.0f, 1.0f, 0.0f));
        m_oB.SetPositionTarget(oCVec3(6.0f, 3.0f, 1.0f), oCVec3(1.0f, 1.0f, 4.0f));
        for (oCCameraModifier& r : m_aoGroups)
            m_oContext.GetRootModifier().AddChild(&r);
        // This scales the second group's modifiers: 0.75 * 0.5 = 0.375, the weight the glm side
        // writes out for i >= 16.
        m_aoGroups[1].m_fWeight = 0.75f;
        for (int i = 0; i < ModifierBenchCount; ++i)
        {
            std::unique_ptr<oCCameraModifier> p;
            // A small offset from 0 to 0.31 gives each modifier its own values; the glm side
            // derives the same ones.
            const float f = float(i) * 0.01f;
            switch (i % 4)
            {
            case 0:
            {
                auto q = std::make_unique<oCPositionCameraModifier>();
                q->m_v3Eye = oCVec3(1.0f + f, 2.0f, -4.0f);
                q->m_v3Target = oCVec3(0.0f, 1.0f + f, 1.0f);
                p = std::move(q);
                break;
            }
            case 1:
            {
                auto q = std::make_unique<oCTransformCameraModifier>();
                q->m_fMoveX = 0.1f + f;
                q->m_fRollY = 0.02f;
                q->m_fRollZ = 0.01f + f;
                p = std::move(q);
                break;
            }
            case 2:
            {
                auto q = std::make_unique<oCFovCameraModifier>();
                q->m_fFieldOfView = 60.0f + f;
                p = std::move(q);
                break;
            }
            default:
            {
                auto q = std::make_unique<oCNearFarCameraModifier>();
                q->m_fNear = 0.2f;
                q->m_fFar = 800.0f + f;
                p = std::move(q);
                break;
            }
            }
            p->m_fWeight = 0.5f;
            m_aoGroups[i / 16].AddChild(p.get());
            // Moving the unique_ptr leaves the modifier itself in place, so the pointer just given
            // to the group stays valid, also when the vector grows.
            m_vpModifiers.push_back(std::move(p));
        }
    }
    // Frees the modifiers while the groups and the context still exist.
    ~oSModifierBenchScene() { m_vpModifiers.clear(); }
};

void BM_CameraFrameEngine(benchmark::State& a_rState)
{
    ModifierBenchHooks();
    oSModifierBenchScene o;
    float fWeight = 0.0f;
    for (auto _ : a_rState)
    {
        // The first frame blends at 0.01; the frame after the weight reaches 1 starts again at 0.
        // The glm loop steps the same way, so both sides pass through the same blends.
        fWeight = fWeight >= 1.0f ? 0.0f : fWeight + 0.01f;
        // The blend goes into the main camera before the modifiers run. It starts from the
        // unchanged A and B each frame, so one frame's modifiers do not pile up on the last one's.
        o.m_oStaging.ComputeTransition(o.m_oA, o.m_oB, fWeight, o.m_oContext.GetMain());
        o.m_oContext.FinalCamUpd(oSTime{1.0f / 60.0f, 1.0f});
        benchmark::DoNotOptimize(o.m_oContext.GetMain().m_v3Target);
    }
}
BENCHMARK(BM_CameraFrameEngine);

// Both end cameras keep these defaults for up, field of view, near and far, so blending those
// gives the same values at any weight; only the modifiers change them.
struct oSGlmCamera
{
    glm::vec3 m_v3Eye, m_v3Target, m_v3Up{0.0f, 1.0f, 0.0f};
    float m_fFov = 70.0f, m_fNear = 0.1f, m_fFar = 5000.0f, m_fDistance = 1.0f;
};

// One flat record for all four kinds: m_iKind tells GlmApply which fields to read, and the others
// are ignored. The weight already includes the group's.
struct oSGlmModifier
{
    int m_iKind;
    float m_fWeight;
    glm::vec3 m_v3Eye, m_v3Target;
    float m_fMoveX, m_fRollY, m_fRollZ, m_fFov, m_fNear, m_fFar;
};

void GlmSetTarget(oSGlmCamera& a_rCamera, const glm::vec3& a_v3Target)
{
    a_rCamera.m_v3Target = a_v3Target;
    // The floor keeps the distance above zero when eye and target coincide. The eye must be set
    // before this call, as the distance is measured from it.
    a_rCamera.m_fDistance = std::max(glm::length(a_rCamera.m_v3Eye - a_v3Target), 1e-7f);
}

// Changes the camera in place, so each modifier works on the result of those before it and their
// order matters.
void GlmApply(const oSGlmModifier& a_rModifier, float w, oSGlmCamera& c)
{
    switch (a_rModifier.m_iKind)
    {
    case 0:
        c.m_v3Eye = glm::mix(c.m_v3Eye, a_rModifier.m_v3Eye, w);
        GlmSetTarget(c, glm::mix(c.m_v3Target, a_rModifier.m_v3Target, w));
        // Pulls the up axis back towards the world's, which takes away part of the roll left by
        // earlier transform modifiers.
        c.m_v3Up = glm::mix(c.m_v3Up, glm::vec3(0.0f, 1.0f, 0.0f), w);
        c.m_fFov = glm::mix(c.m_fFov, 70.0f, w);
        break;
    case 1:
    {
        // Forward, right and down axes of the view. They need the eye apart from the target and a
        // view not parallel to up, or normalize would divide by zero.
        const glm::vec3 f = glm::normalize(c.m_v3Target - c.m_v3Eye);
        const glm::vec3 r = glm::normalize(glm::cross(f, c.m_v3Up));
        const glm::vec3 d = glm::normalize(glm::cross(f, r));
        const glm::vec3 o = r * (a_rModifier.m_fMoveX * w) + d * 0.0f + f * 0.0f;
        // Eye and target shift by the same offset, so direction and distance stay. For i = 1 the
        // shift is 0.11 * 0.5 = 0.055 along the right axis.
        c.m_v3Eye += o;
        GlmSetTarget(c, c.m_v3Target + o);
        const float b = a_rModifier.m_fRollY * w;
        const glm::vec3 v = c.m_v3Target - c.m_v3Eye;
        // The pitch is fixed at zero (cosine 1, sine 0), so the formula below turns the view about
        // the world's y axis only: a view of (0, 0, 1) becomes (sb, 0, cb).
        const float cb = std::cos(b), sb = std::sin(b), ca = 1.0f, sa = 0.0f;
        const glm::vec3 t(cb * v.x + sa * sb * v.y + ca * sb * v.z, ca * v.y - sa * v.z,
                          -sb * v.x + sa * cb * v.y + ca * cb * v.z);
        GlmSetTarget(c, c.m_v3Eye + t);
        const float g = a_rModifier.m_fRollZ * w;
        // The axes are built anew because the turn has changed the forward direction. The up axis
        // made here is square to the view, so the roll keeps it at unit length.
        const glm::vec3 f2 = glm::normalize(c.m_v3Target - c.m_v3Eye);
        const glm::vec3 s = glm::normalize(glm::cross(c.m_v3Up, f2));
        const glm::vec3 u = glm::normalize(glm::cross(f2, s));
        c.m_v3Up = u * std::cos(g) - s * std::sin(g);
        break;
    }
    case 2:
        // For i = 2 at weight 0.5, a field of view of 70 becomes (70 + 60.02) / 2 = 65.01.
        c.m_fFov = glm::mix(c.m_fFov, a_rModifier.m_fFov, w);
        break;
    default:
        c.m_fNear = glm::mix(c.m_fNear, a_rModifier.m_fNear, w);
        c.m_fFar = glm::mix(c.m_fFar, a_rModifier.m_fFar, w);
        break;
    }
}

void BM_CameraFrameGlm(benchmark::State& a_rState)
{
    oSGlmCamera oA, oB, oOut;
    oA.m_v3Eye = glm::vec3(0.0f, 2.0f, -5.0f);
    oA.m_v3Target = glm::vec3(0.0f, 1.0f, 0.0f);
    oB.m_v3Eye = glm::vec3(6.0f, 3.0f, 1.0f);
    oB.m_v3Target = glm::vec3(1.0f, 1.0f, 4.0f);
    std::vector<oSGlmModifier> vModifiers;
    for (int i = 0; i < ModifierBenchCount; ++i)
    {
        const float f = float(i) * 0.01f;
        // The values follow the declaration order of oSGlmModifier, so reordering its fields would
        // silently shift them.
        vModifiers.push_back({i % 4, i < 16 ? 0.5f : 0.375f, glm::vec3(1.0f + f, 2.0f, -4.0f),
                              glm::vec3(0.0f, 1.0f + f, 1.0f), 0.1f + f, 0.02f, 0.01f + f, 60.0f + f, 0.2f,
                              800.0f + f});
    }
    float fWeight = 0.0f;
    for (auto _ : a_rState)
    {
        fWeight = fWeight >= 1.0f ? 0.0f : fWeight + 0.01f;
        const float fKeep = 1.0f - fWeight;
        // Every field of oOut is written again before the modifiers run, so nothing carries over
        // from the frame before.
        oOut.m_v3Eye = glm::mix(oA.m_v3Eye, oB.m_v3Eye, fWeight);
        oOut.m_v3Up = glm::mix(oA.m_v3Up, oB.m_v3Up, fWeight);
        // quatLookAt takes a unit direction and maps -z onto it, which is why the target below is
        // found by turning (0, 0, -1).
        const glm::quat qA = glm::quatLookAt(glm::normalize(oA.m_v3Target - oA.m_v3Eye), oA.m_v3Up);
        const glm::quat qB = glm::quatLookAt(glm::normalize(oB.m_v3Target - oB.m_v3Eye), oB.m_v3Up);
        const glm::quat q = glm::slerp(qA, qB, fWeight);
        // The slerp gives only a direction, so the distance is blended by itself: from about 5.10
        // for A to 6.16 for B, 5.63 halfway.
        const float fDistance = glm::length(oA.m_v3Target - oA.m_v3Eye) * fKeep +
                                glm::length(oB.m_v3Target - oB.m_v3Eye) * fWeight;
        GlmSetTarget(oOut, oOut.m_v3Eye + (q * glm::vec3(0.0f, 0.0f, -1.0f)) * fDistance);
        oOut.m_fFov = glm::mix(oA.m_fFov, oB.m_fFov, fWeight);
        oOut.m_fNear = glm::mix(oA.m_fNear, oB.m_fNear, fWeight);
        oOut.m_fFar = glm::mix(oA.m_fFar, oB.m_fFar, fWeight);
        for (const oSGlmModifier& r : vModifiers)
            GlmApply(r, r.m_fWeight, oOut);
        benchmark::DoNotOptimize(oOut.m_v3Target);
    }
}
BENCHMARK(BM_CameraFrameGlm);
} // namespace
