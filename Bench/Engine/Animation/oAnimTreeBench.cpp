// One frame of 200 animated entities on a 60-bone skeleton: each entity's
// tree is a layer (per-pose lerp) whose base is a player cross-fading two
// playing clips and whose layer input is a third clip. A frame updates and
// evaluates every root: three clips sampled per bone (key search, slerp of
// the rotations, mix of the translations), then the two blends. The peer
// does the same sampling and blends on glm records with glm::slerp and
// glm::mix over the same keys.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAnimAutoLerpNode.h"
#include "Engine/Animation/oCAnimMultiBlendNode.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "oGlmAnimPeer.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iEntities = 200;
constexpr int s_iBones = 60;
constexpr int s_iKeys = 31;
constexpr float s_fDuration = 1.0f;
constexpr float s_fDelta = 1.0f / 60.0f;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// Key k of bone b of clip c: a turn about an axis of the bone and a small
// move.
glm::quat KeyRotation(int a_iClip, int a_iBone, int a_iKey)
{
    const float fAngle = 0.05f * float(a_iKey + a_iClip) + 0.01f * float(a_iBone);
    const glm::vec3 v3Axis = glm::normalize(glm::vec3(1.0f + float(a_iBone % 3), float(a_iClip), 1.0f));
    return glm::angleAxis(fAngle, v3Axis);
}
glm::vec3 KeyTranslation(int a_iClip, int a_iBone, int a_iKey)
{
    return glm::vec3(0.01f * float(a_iKey), 0.1f * float(a_iBone % 5), 0.02f * float(a_iClip));
}

struct oSClips
{
    oCSkeleton m_oSkeleton;
    oCAnimation m_aoClips[3];
    oSClips()
    {
        for (int b = 0; b < s_iBones; ++b)
            m_oSkeleton.AddBone(oCString::Format("bone%d", b)).m_iParentIndex = b - 1;
        m_oSkeleton.Rebuild();
        for (int c = 0; c < 3; ++c)
        {
            m_aoClips[c].m_fDuration = s_fDuration;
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
                    rTrack.AddKey(s_fDuration * float(k) / float(s_iKeys - 1), oKey);
                }
            }
        }
    }
};

struct oSEntityTree
{
    oCAnimPlayNode m_aoPlay[3];
    oCAnimMultiBlendNode m_oPlayer;
    oCAnimAutoLerpNode m_oLayer;
    oSAnimPose m_oPose;
};

void BM_AnimTreeFrame(benchmark::State& a_rState)
{
    StartMetaClasses();
    static oSClips s_oClips;
    std::vector<std::unique_ptr<oSEntityTree>> vTrees;
    for (int i = 0; i < s_iEntities; ++i)
    {
        auto p = std::make_unique<oSEntityTree>();
        for (int c = 0; c < 3; ++c)
        {
            p->m_aoPlay[c].SetAnimation(&s_oClips.m_aoClips[c]);
            p->m_aoPlay[c].SetSkeleton(&s_oClips.m_oSkeleton);
            p->m_aoPlay[c].SetTime(0.013f * float(i % 70));
        }
        // A cross-fade that never completes: both clips stay on the stack.
        p->m_oPlayer.BlendTo(&p->m_aoPlay[0], 0.0f);
        p->m_oPlayer.BlendTo(&p->m_aoPlay[1], 1e9f);
        p->m_oPlayer.Update(oSTime{4.0e8f, 0.0f});
        p->m_oLayer.SetInputs(&p->m_oPlayer, &p->m_aoPlay[2]);
        p->m_oLayer.m_fCurrentWeight = p->m_oLayer.m_fTargetWeight = 0.5f;
        vTrees.push_back(std::move(p));
    }
    const oSTime oFrame{s_fDelta, 0.0f};
    for (auto _ : a_rState)
    {
        for (auto& p : vTrees)
        {
            p->m_oLayer.Update(oFrame);
            p->m_oLayer.Evaluate(p->m_oPose);
        }
        benchmark::DoNotOptimize(vTrees.back()->m_oPose.m_vBones[0]);
    }
}
BENCHMARK(BM_AnimTreeFrame);

// The peer: the same keys in glm records, the same three samplings and
// two blends per bone.
void BM_GlmSlerpMixFrame(benchmark::State& a_rState)
{
    std::vector<oSGlmTrack> vTracks(std::size_t(3 * s_iBones));
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < s_iBones; ++b)
        {
            oSGlmTrack& rTrack = vTracks[std::size_t(c * s_iBones + b)];
            for (int k = 0; k < s_iKeys; ++k)
            {
                rTrack.m_vfTimes.push_back(s_fDuration * float(k) / float(s_iKeys - 1));
                rTrack.m_vKeys.push_back({KeyRotation(c, b, k), KeyTranslation(c, b, k)});
            }
        }
    std::vector<float> vfTimes(std::size_t(3 * s_iEntities));
    for (int i = 0; i < s_iEntities; ++i)
        for (int c = 0; c < 3; ++c)
            vfTimes[std::size_t(i * 3 + c)] = 0.013f * float(i % 70);
    std::vector<oSGlmKey> vPose(std::size_t(s_iBones * s_iEntities));
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iEntities; ++i)
        {
            float* pfTimes = &vfTimes[std::size_t(i * 3)];
            for (int c = 0; c < 3; ++c)
                pfTimes[c] = std::fmod(pfTimes[c] + s_fDelta, s_fDuration);
            for (int b = 0; b < s_iBones; ++b)
            {
                oSGlmKey a, bb, cc;
                SampleGlm(vTracks[std::size_t(b)], pfTimes[0], a);
                SampleGlm(vTracks[std::size_t(s_iBones + b)], pfTimes[1], bb);
                SampleGlm(vTracks[std::size_t(2 * s_iBones + b)], pfTimes[2], cc);
                oSGlmKey& rOut = vPose[std::size_t(i * s_iBones + b)];
                rOut.m_q = glm::slerp(glm::slerp(a.m_q, bb.m_q, 0.4f), cc.m_q, 0.5f);
                rOut.m_v = glm::mix(glm::mix(a.m_v, bb.m_v, 0.4f), cc.m_v, 0.5f);
            }
        }
        benchmark::DoNotOptimize(vPose.back());
    }
}
BENCHMARK(BM_GlmSlerpMixFrame);
} // namespace


