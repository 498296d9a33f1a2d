// One frame of a two-speed directional node on a 60-bone skeleton, halfway
// through a speed change and turned between two directions, so that both
// directional sets mix two clips: four clips sampled per bone (key search,
// slerp of the rotations, mix of the translations), then the two
// directional blends and the speed blend. The peer does the same four
// samplings and three blends per bone on glm records with glm::slerp and
// glm::mix over the same keys, and moves the four times as the node does.
// pair: BM_TwoSpeedFrame | BM_GlmTwoSpeedFrame | <= 1.3
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "oGlmAnimPeer.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int s_iBones = 60;
constexpr int s_iKeys = 31;
constexpr int s_iClips = 8; // slow front, back, left, right, then fast
constexpr float s_fDelta = 1.0f / 60.0f;
constexpr float s_fSlowDuration = 1.2f;
constexpr float s_fFastDuration = 0.8f;
// Between front and left: both clips of each set are mixed.
constexpr float s_fDirection = 0.4f;
constexpr float s_fMix = 0.4f;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

float ClipDuration(int a_iClip) { return a_iClip < 4 ? s_fSlowDuration : s_fFastDuration; }

glm::quat KeyRotation(int a_iClip, int a_iBone, int a_iKey)
{
    const float fAngle = 0.05f * float(a_iKey + a_iClip) + 0.01f * float(a_iBone);
    const glm::vec3 v3Axis = glm::normalize(glm::vec3(1.0f + float(a_iBone % 3), float(a_iClip % 4), 1.0f));
    return glm::angleAxis(fAngle, v3Axis);
}
glm::vec3 KeyTranslation(int a_iClip, int a_iBone, int a_iKey)
{
    return glm::vec3(0.01f * float(a_iKey), 0.1f * float(a_iBone % 5), 0.02f * float(a_iClip));
}

struct oSClips
{
    oCSkeleton m_oSkeleton;
    oCAnimation m_aoClips[s_iClips];
    oSClips()
    {
        for (int b = 0; b < s_iBones; ++b)
            m_oSkeleton.AddBone(oCString::Format("bone%d", b)).m_iParentIndex = b - 1;
        m_oSkeleton.Rebuild();
        for (int c = 0; c < s_iClips; ++c)
        {
            m_aoClips[c].m_fDuration = ClipDuration(c);
            for (int b = 0; b < s_iBones; ++b)
            {
                oCAnimationTrack& rTrack = m_aoClips[c].AddTrack(oCString::Format("bone%d", b));
                for (int k = 0; k < s_iKeys; ++k)
                {
                    const glm::quat q = KeyRotation(c, b, k);
                    const glm::vec3 v = KeyTranslation(c, b, k);
                    oSBoneTransform oKey;
                    oKey.m_qRotation = oCQuaternion(q.x, q.y, q.z, q.w);
                    oKey.m_v3Translation = oCVec3(v.x, v.y, v.z);
                    rTrack.AddKey(ClipDuration(c) * float(k) / float(s_iKeys - 1), oKey);
                }
            }
        }
    }
};

void BM_TwoSpeedFrame(benchmark::State& a_rState)
{
    StartMetaClasses();
    static oSClips s_oClips;
    const oCAnimation* p = s_oClips.m_aoClips;
    oCAnimQuadDirTwoSpeedBlendNode oNode;
    oNode.GetSlow().SetAnimations(&p[0], &p[1], &p[2], &p[3]);
    oNode.GetFast().SetAnimations(&p[4], &p[5], &p[6], &p[7]);
    oNode.SetSkeleton(&s_oClips.m_oSkeleton);
    oNode.GetSlow().SetLooping(true);
    oNode.GetFast().SetLooping(true);
    for (oCAnimQuadDirBlendNode* pQuad : {&oNode.GetSlow(), &oNode.GetFast()})
        pQuad->m_fCurrentDirection = pQuad->m_fTargetDirection = s_fDirection;
    oNode.m_fCurrentMix = oNode.m_fTargetMix = s_fMix;
    oSAnimPose oPose;
    const oSTime oFrame{s_fDelta, 0.0f};
    for (auto _ : a_rState)
    {
        oNode.Update(oFrame);
        oNode.Evaluate(oPose);
        benchmark::DoNotOptimize(oPose.m_vBones[s_iBones - 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoSpeedFrame);

void BM_GlmTwoSpeedFrame(benchmark::State& a_rState)
{
    std::vector<oSGlmTrack> vTracks(std::size_t(s_iClips * s_iBones));
    for (int c = 0; c < s_iClips; ++c)
        for (int b = 0; b < s_iBones; ++b)
        {
            oSGlmTrack& rTrack = vTracks[std::size_t(c * s_iBones + b)];
            for (int k = 0; k < s_iKeys; ++k)
            {
                rTrack.m_vfTimes.push_back(ClipDuration(c) * float(k) / float(s_iKeys - 1));
                rTrack.m_vKeys.push_back({KeyRotation(c, b, k), KeyTranslation(c, b, k)});
            }
        }
    // Front and left of each set, the direction's share of the left clip.
    const int aiClips[4] = {0, 2, 4, 6};
    const float fSide = s_fDirection / 1.5707963f;
    const float L = (1.0f - s_fMix) * s_fSlowDuration + s_fMix * s_fFastDuration;
    float fSlowTime = 0.0f, fFastTime = 0.0f;
    std::vector<oSGlmKey> vPose(static_cast<std::size_t>(s_iBones));
    for (auto _ : a_rState)
    {
        // The slow set leads; the fast one takes its phase; both advance.
        fFastTime = s_fFastDuration * (fSlowTime / s_fSlowDuration);
        fSlowTime = std::fmod(fSlowTime + s_fDelta * s_fSlowDuration / L, s_fSlowDuration);
        fFastTime = std::fmod(fFastTime + s_fDelta * s_fFastDuration / L, s_fFastDuration);
        const float afTimes[4] = {fSlowTime, fSlowTime, fFastTime, fFastTime};
        for (int b = 0; b < s_iBones; ++b)
        {
            oSGlmKey a[4];
            for (int k = 0; k < 4; ++k)
                SampleGlm(vTracks[std::size_t(aiClips[k] * s_iBones + b)], afTimes[k], a[k]);
            const glm::quat qSlow = glm::slerp(a[0].m_q, a[1].m_q, fSide);
            const glm::quat qFast = glm::slerp(a[2].m_q, a[3].m_q, fSide);
            vPose[std::size_t(b)].m_q = glm::slerp(qSlow, qFast, s_fMix);
            vPose[std::size_t(b)].m_v =
                glm::mix(glm::mix(a[0].m_v, a[1].m_v, fSide), glm::mix(a[2].m_v, a[3].m_v, fSide), s_fMix);
        }
        benchmark::DoNotOptimize(vPose.back());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlmTwoSpeedFrame);
} // namespace
