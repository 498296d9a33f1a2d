// The two pose operations every animated object runs each frame: the
// model-space conversion of a 100-bone pose (one rotation-translation
// matrix and one product with the parent's matrix per bone, the bounds
// grown by each bone) and the blend of two 60-bone poses (a slerp and a
// mix per bone). The peers do the same products, slerps and mixes in glm.
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace
{
constexpr int s_iModelBones = 100;
constexpr int s_iBlendBones = 60;

// The axis cycles through three directions and its x is at least 1, so normalize never sees a zero
// vector. The phase adds to the angle alone: bone 59 turns 0.89 radians at phase 0 and 1.29 at
// phase 0.4, about the same axis.
glm::quat Rotation(int a_iBone, float a_fPhase)
{
    const glm::vec3 v3Axis = glm::normalize(glm::vec3(1.0f + float(a_iBone % 3), 0.5f, 1.0f));
    return glm::angleAxis(0.3f + 0.01f * float(a_iBone) + a_fPhase, v3Axis);
}
glm::vec3 Translation(int a_iBone) { return glm::vec3(0.1f * float(a_iBone % 5), 0.2f, 0.05f); }

// A tree: bone i hangs from bone (i - 1) / 2.
int Parent(int a_iBone) { return a_iBone == 0 ? -1 : (a_iBone - 1) / 2; }

// Copies the glm values into the engine's types, so both sides start from the same rotations and
// translations. Resize must come before the indexed writes.
oSAnimPose Pose(int a_iBones, float a_fPhase)
{
    oSAnimPose o;
    o.Resize(std::uint32_t(a_iBones));
    for (int b = 0; b < a_iBones; ++b)
    {
        const glm::quat q = Rotation(b, a_fPhase);
        const glm::vec3 v = Translation(b);
        o.m_vBones[std::uint32_t(b)].m_qRotation = oCQuaternion(q.x, q.y, q.z, q.w);
        o.m_vBones[std::uint32_t(b)].m_v3Translation = oCVec3(v.x, v.y, v.z);
    }
    return o;
}

void BM_PoseToModelSpace(benchmark::State& a_rState)
{
    oCSkeleton oSkeleton;
    for (int b = 0; b < s_iModelBones; ++b)
        oSkeleton.AddBone(oCString::Format("bone%d", b)).m_iParentIndex = Parent(b);
    // Runs once all bones and their parent indices are in place, and before the skeleton is used
    // for the conversion.
    oSkeleton.Rebuild();
    const oSAnimPose oPose = Pose(s_iModelBones, 0.0f);
    oSAnimModelPose oModel;
    for (auto _ : a_rState)
    {
        oSAnimPose::ToModelSpace(oPose, oSkeleton, oModel);
        benchmark::DoNotOptimize(oModel.m_vBoneMatrices[s_iModelBones - 1]);
        benchmark::DoNotOptimize(oModel.m_b3Bounds);
    }
}
BENCHMARK(BM_PoseToModelSpace);

void BM_GlmPoseToModelSpace(benchmark::State& a_rState)
{
    std::vector<glm::quat> vq;
    std::vector<glm::vec3> vv;
    std::vector<int> viOrder;
    for (int b = 0; b < s_iModelBones; ++b)
    {
        vq.push_back(Rotation(b, 0.0f));
        vv.push_back(Translation(b));
        // Index order works because Parent(i) is below i for every bone but the root: bone 99
        // hangs from 49, then 24, 11, 5, 2 and 0. Another tree shape would need a sorted order
        // here.
        viOrder.push_back(b); // parents come first in index order here
    }
    std::vector<glm::mat4> vm(std::size_t(s_iModelBones), glm::mat4(1.0f));
    glm::vec3 v3Min, v3Max;
    for (auto _ : a_rState)
    {
        // The bounds start inverted in each pass, so the first bone's position replaces both
        // corners and nothing carries over from the pass before.
        v3Min = glm::vec3(3.4e38f);
        v3Max = glm::vec3(-3.4e38f);
        for (int k : viOrder)
        {
            glm::mat4 m = glm::mat4_cast(vq[std::size_t(k)]);
            // glm matrices are stored by column, so column 3 holds the translation; mat4_cast
            // leaves it at (0, 0, 0, 1).
            m[3] = glm::vec4(vv[std::size_t(k)], 1.0f);
            const int p = Parent(k);
            // The parent's matrix is already in model space, as it was finished earlier in this
            // pass, and stands on the left so that the bone's own transform applies first. The
            // root has parent -1 and keeps its matrix as it is.
            if (p >= 0)
                m = vm[std::size_t(p)] * m;
            vm[std::size_t(k)] = m;
            const glm::vec3 t(m[3]);
            v3Min = glm::min(v3Min, t);
            v3Max = glm::max(v3Max, t);
        }
        benchmark::DoNotOptimize(vm.back());
        benchmark::DoNotOptimize(v3Min);
        benchmark::DoNotOptimize(v3Max);
    }
}
BENCHMARK(BM_GlmPoseToModelSpace);

void BM_PoseBlend(benchmark::State& a_rState)
{
    const oSAnimPose oA = Pose(s_iBlendBones, 0.0f);
    // The phase of 0.4 turns each bone 0.4 radians further than in the first pose, so every slerp
    // has a real arc to cover.
    const oSAnimPose oB = Pose(s_iBlendBones, 0.4f);
    oSAnimPose oOut;
    float w = 0.3f;
    for (auto _ : a_rState)
    {
        oSAnimPose::Blend(oOut, w, oA, oB);
        benchmark::DoNotOptimize(oOut.m_vBones[s_iBlendBones - 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PoseBlend);

void BM_GlmPoseBlend(benchmark::State& a_rState)
{
    std::vector<glm::quat> vqA, vqB;
    std::vector<glm::vec3> vvA, vvB;
    // The outputs get their full size before the loop, so no allocation falls inside the timing.
    std::vector<glm::quat> vqOut(static_cast<std::size_t>(s_iBlendBones));
    std::vector<glm::vec3> vvOut(static_cast<std::size_t>(s_iBlendBones));
    for (int b = 0; b < s_iBlendBones; ++b)
    {
        vqA.push_back(Rotation(b, 0.0f));
        vqB.push_back(Rotation(b, 0.4f));
        vvA.push_back(Translation(b));
        vvB.push_back(Translation(b) * 2.0f);
    }
    float w = 0.3f;
    for (auto _ : a_rState)
    {
        for (std::size_t b = 0; b < std::size_t(s_iBlendBones); ++b)
        {
            // For bone 0 the angles are 0.3 and 0.7 about one axis, so weight 0.3 gives 0.42.
            // Normalizing removes the rounding drift in the length.
            vqOut[b] = glm::normalize(glm::slerp(vqA[b], vqB[b], w));
            vvOut[b] = glm::mix(vvA[b], vvB[b], w);
        }
        benchmark::DoNotOptimize(vqOut.back());
        benchmark::DoNotOptimize(vvOut.back());
        // Only the last elements are named above; the clobber makes the compiler treat the other
        // bones' results as read too, so their stores stay.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlmPoseBlend);
} // namespace
