#pragma once

// The glm side of the animation benchmarks: a bone's keys in glm records and
// the sampling the engine's play node does (the key after the time by a
// binary search, slerp of the rotations, mix of the translations; times
// outside the keys hold the end key).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

struct oSGlmKey
{
    glm::quat m_q;
    glm::vec3 m_v;
};
struct oSGlmTrack
{
    std::vector<float> m_vfTimes;
    std::vector<oSGlmKey> m_vKeys;
};

inline void SampleGlm(const oSGlmTrack& a_rTrack, float a_fTime, oSGlmKey& a_rOut)
{
    const std::size_t uCount = a_rTrack.m_vfTimes.size();
    if (!(a_fTime > a_rTrack.m_vfTimes[0]))
    {
        a_rOut = a_rTrack.m_vKeys[0];
        return;
    }
    if (a_fTime >= a_rTrack.m_vfTimes[uCount - 1])
    {
        a_rOut = a_rTrack.m_vKeys[uCount - 1];
        return;
    }
    const std::size_t uNext =
        std::size_t(std::upper_bound(a_rTrack.m_vfTimes.begin(), a_rTrack.m_vfTimes.end(), a_fTime) -
                    a_rTrack.m_vfTimes.begin());
    const std::size_t uPrev = uNext - 1;
    const float fT = (a_fTime - a_rTrack.m_vfTimes[uPrev]) / (a_rTrack.m_vfTimes[uNext] - a_rTrack.m_vfTimes[uPrev]);
    a_rOut.m_q = glm::slerp(a_rTrack.m_vKeys[uPrev].m_q, a_rTrack.m_vKeys[uNext].m_q, fT);
    a_rOut.m_v = glm::mix(a_rTrack.m_vKeys[uPrev].m_v, a_rTrack.m_vKeys[uNext].m_v, fT);
}
