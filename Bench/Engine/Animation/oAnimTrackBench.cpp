// Track sampling and packed keys beside their peers.
//
// Sampling: 100 tracks of 60 keys, each sampled at 10,000 times spread over
// (and a little past) its duration: a binary search for the key pair, a
// slerp of the rotations and a mix of the translations. The peer runs the
// same search over the same keys held as glm records with glm::slerp and
// glm::mix.
//
// Packing: 1,000,000 keys (time, rotation, translation) packed into 16 bytes
// each over ranges measured from the keys, then unpacked. The peer packs the
// same rotations with meshopt_encodeFilterQuat (16-bit components, 8 bytes)
// and quantises time and translation to 16 bits over the same ranges, then
// unpacks with meshopt_decodeFilterQuat and the inverse scaling: the same
// three fields of every key in 16 bytes on both sides (counter "bytes" per
// key), the rotation as an angle and an axis in ours (the track format's),
// as three components and an index in the peer's.
//
// pair: BM_TrackSample | BM_TrackSampleGlm | <= 1.2
// pair: BM_KeysPackUnpack | BM_KeysPackUnpackMeshopt | <= 2 -- 1.70-1.72x (1.68..1.72, loads 4 and 8-12), the same three fields of every key in 16 bytes on both sides: the aim is set from this equal work; the track format's key stores an angle and an axis, so packing takes acosf and the axis's square root and unpacking a sine and cosine per key, which the peer's component quantisation does not: SetupAndPack 44%, DecodeKeys 21%, oSimdSinCos 15%, acosf 9%, the ranges' Grow 6%; 2 leaves the format's trigonometry its cost
#include "Engine/Animation/oCAnimationTrack.h"
#include "Engine/Animation/oSAnimKeyQuantizer.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int s_iTracks = 100;
constexpr int s_iKeys = 60;
constexpr int s_iSamples = 10000;
constexpr float s_fDuration = 2.0f;
constexpr std::uint32_t s_uPackedKeys = 1000000;

glm::quat KeyRotation(int a_iTrack, int a_iKey)
{
    const float fAngle = 0.07f * float(a_iKey) + 0.013f * float(a_iTrack);
    return glm::angleAxis(fAngle, glm::normalize(glm::vec3(1.0f + float(a_iTrack % 3), 0.5f, 1.0f)));
}
glm::vec3 KeyTranslation(int a_iTrack, int a_iKey)
{
    return glm::vec3(0.01f * float(a_iKey), 0.1f * float(a_iTrack % 5), -0.02f * float(a_iKey));
}
float KeyTime(int a_iKey)
{
    return s_fDuration * float(a_iKey) / float(s_iKeys - 1);
}
float SampleTime(int a_iSample)
{
    return 1.05f * s_fDuration * float(a_iSample) / float(s_iSamples);
}

std::vector<oCAnimationTrack> EngineTracks()
{
    std::vector<oCAnimationTrack> v(s_iTracks);
    for (int t = 0; t < s_iTracks; ++t)
        for (int k = 0; k < s_iKeys; ++k)
        {
            const glm::quat q = KeyRotation(t, k);
            const glm::vec3 p = KeyTranslation(t, k);
            oSBoneTransform oKey;
            oKey.m_qRotation = oCQuaternion(q.x, q.y, q.z, q.w);
            oKey.m_v3Translation = oCVec3(p.x, p.y, p.z);
            v[std::size_t(t)].AddKey(KeyTime(k), oKey);
        }
    return v;
}

void BM_TrackSample(benchmark::State& a_rState)
{
    const std::vector<oCAnimationTrack> vTracks = EngineTracks();
    for (auto _ : a_rState)
    {
        float fSum = 0.0f;
        for (const oCAnimationTrack& rTrack : vTracks)
            for (int s = 0; s < s_iSamples; ++s)
            {
                oSBoneTransform oOut;
                rTrack.Sample(SampleTime(s), oOut, false);
                fSum += oOut.m_qRotation.m_fW + oOut.m_v3Translation.m_fX;
            }
        benchmark::DoNotOptimize(fSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iTracks * s_iSamples);
}
BENCHMARK(BM_TrackSample)->Unit(benchmark::kMillisecond);

struct oSGlmTrack
{
    std::vector<float> m_vfTimes;
    std::vector<glm::quat> m_vq;
    std::vector<glm::vec3> m_vp;
};

void GlmSample(const oSGlmTrack& a_rTrack, float a_fTime, glm::quat& a_rq, glm::vec3& a_rp)
{
    const std::uint32_t uCount = std::uint32_t(a_rTrack.m_vfTimes.size());
    const float* pfTimes = a_rTrack.m_vfTimes.data();
    if (!(a_fTime > pfTimes[0]))
    {
        a_rq = a_rTrack.m_vq[0];
        a_rp = a_rTrack.m_vp[0];
        return;
    }
    if (!(a_fTime < pfTimes[uCount - 1]))
    {
        a_rq = a_rTrack.m_vq[uCount - 1];
        a_rp = a_rTrack.m_vp[uCount - 1];
        return;
    }
    std::uint32_t uLo = 0, uHi = uCount - 1;
    while (uHi - uLo >= 2)
    {
        const std::uint32_t uMid = (uLo + uHi) >> 1;
        if (pfTimes[uMid] > a_fTime)
            uHi = uMid;
        else
            uLo = uMid;
    }
    const std::uint32_t i = pfTimes[uHi] <= a_fTime ? uHi : uLo;
    const float f = (a_fTime - pfTimes[i]) / (pfTimes[i + 1] - pfTimes[i]);
    a_rq = glm::slerp(a_rTrack.m_vq[i], a_rTrack.m_vq[i + 1], f);
    a_rp = glm::mix(a_rTrack.m_vp[i], a_rTrack.m_vp[i + 1], f);
}

void BM_TrackSampleGlm(benchmark::State& a_rState)
{
    std::vector<oSGlmTrack> vTracks(s_iTracks);
    for (int t = 0; t < s_iTracks; ++t)
        for (int k = 0; k < s_iKeys; ++k)
        {
            vTracks[std::size_t(t)].m_vfTimes.push_back(KeyTime(k));
            vTracks[std::size_t(t)].m_vq.push_back(KeyRotation(t, k));
            vTracks[std::size_t(t)].m_vp.push_back(KeyTranslation(t, k));
        }
    for (auto _ : a_rState)
    {
        float fSum = 0.0f;
        for (const oSGlmTrack& rTrack : vTracks)
            for (int s = 0; s < s_iSamples; ++s)
            {
                glm::quat q;
                glm::vec3 p;
                GlmSample(rTrack, SampleTime(s), q, p);
                fSum += q.w + p.x;
            }
        benchmark::DoNotOptimize(fSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iTracks * s_iSamples);
}
BENCHMARK(BM_TrackSampleGlm)->Unit(benchmark::kMillisecond);

struct oSPackInput
{
    std::vector<float> m_vfTimes;
    std::vector<oSBoneTransform> m_vKeys;
    oSPackInput()
    {
        m_vfTimes.resize(s_uPackedKeys);
        m_vKeys.resize(s_uPackedKeys);
        for (std::uint32_t i = 0; i < s_uPackedKeys; ++i)
        {
            const glm::quat q = KeyRotation(int(i % 97), int(i % 61));
            const glm::vec3 p = KeyTranslation(int(i % 89), int(i % 53));
            m_vfTimes[i] = 100.0f * float(i) / float(s_uPackedKeys);
            m_vKeys[i].m_qRotation = oCQuaternion(q.x, q.y, q.z, q.w);
            m_vKeys[i].m_v3Translation = oCVec3(p.x, p.y, p.z);
        }
    }
};

const oSPackInput& PackInput()
{
    static const oSPackInput s_oInput;
    return s_oInput;
}

void BM_KeysPackUnpack(benchmark::State& a_rState)
{
    const oSPackInput& r = PackInput();
    std::vector<std::uint8_t> vPacked(std::size_t(s_uPackedKeys) * oAnimPackedKeySize);
    std::vector<float> vfTimes(s_uPackedKeys);
    std::vector<oSBoneTransform> vKeys(s_uPackedKeys);
    for (auto _ : a_rState)
    {
        oSAnimKeyQuantizer oQuantizer;
        oQuantizer.SetupAndPack(r.m_vfTimes.data(), r.m_vKeys.data(), s_uPackedKeys, r.m_vfTimes.back(), vPacked.data());
        oQuantizer.DecodeKeys(vPacked.data(), s_uPackedKeys, vfTimes.data(), vKeys.data());
        benchmark::DoNotOptimize(vKeys.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uPackedKeys);
    a_rState.counters["bytes"] = double(vPacked.size()) / double(s_uPackedKeys);
}
BENCHMARK(BM_KeysPackUnpack)->Unit(benchmark::kMillisecond);

void BM_KeysPackUnpackMeshopt(benchmark::State& a_rState)
{
    const oSPackInput& r = PackInput();
    std::vector<float> vfQuats(std::size_t(s_uPackedKeys) * 4);
    for (std::uint32_t i = 0; i < s_uPackedKeys; ++i)
    {
        const oCQuaternion& q = r.m_vKeys[i].m_qRotation;
        vfQuats[4 * i + 0] = q.m_fX;
        vfQuats[4 * i + 1] = q.m_fY;
        vfQuats[4 * i + 2] = q.m_fZ;
        vfQuats[4 * i + 3] = q.m_fW;
    }
    std::vector<std::int16_t> vQuats(std::size_t(s_uPackedKeys) * 4);
    std::vector<std::uint16_t> vCodes(std::size_t(s_uPackedKeys) * 4);
    std::vector<float> vfTimes(s_uPackedKeys);
    std::vector<oSBoneTransform> vKeys(s_uPackedKeys);
    for (auto _ : a_rState)
    {
        // Ranges of time and translation, as the engine measures them.
        float afMin[4] = {0.0f, 1e30f, 1e30f, 1e30f}, afMax[4] = {r.m_vfTimes.back(), -1e30f, -1e30f, -1e30f};
        for (const oSBoneTransform& rKey : r.m_vKeys)
        {
            const float af[3] = {rKey.m_v3Translation.m_fX, rKey.m_v3Translation.m_fY, rKey.m_v3Translation.m_fZ};
            for (int c = 0; c < 3; ++c)
            {
                afMin[c + 1] = std::min(afMin[c + 1], af[c]);
                afMax[c + 1] = std::max(afMax[c + 1], af[c]);
            }
        }
        float afScale[4], afStep[4];
        for (int c = 0; c < 4; ++c)
        {
            const float fWidth = afMax[c] - afMin[c];
            afScale[c] = fWidth > 1e-7f ? 65534.0f / fWidth : 0.0f;
            afStep[c] = fWidth > 1e-7f ? fWidth / 65534.0f : 0.0f;
        }
        meshopt_encodeFilterQuat(vQuats.data(), s_uPackedKeys, 8, 16, vfQuats.data());
        for (std::uint32_t i = 0; i < s_uPackedKeys; ++i)
        {
            const oCVec3& p = r.m_vKeys[i].m_v3Translation;
            const float af[4] = {r.m_vfTimes[i], p.m_fX, p.m_fY, p.m_fZ};
            for (int c = 0; c < 4; ++c)
                vCodes[4 * i + std::size_t(c)] = std::uint16_t((af[c] - afMin[c]) * afScale[c] + 0.5f);
        }
        meshopt_decodeFilterQuat(vQuats.data(), s_uPackedKeys, 8);
        for (std::uint32_t i = 0; i < s_uPackedKeys; ++i)
        {
            const std::uint16_t* pu = vCodes.data() + 4 * std::size_t(i);
            vfTimes[i] = float(pu[0]) * afStep[0] + afMin[0];
            vKeys[i].m_v3Translation = oCVec3(float(pu[1]) * afStep[1] + afMin[1], float(pu[2]) * afStep[2] + afMin[2],
                                              float(pu[3]) * afStep[3] + afMin[3]);
            const std::int16_t* pq = vQuats.data() + 4 * std::size_t(i);
            vKeys[i].m_qRotation = oCQuaternion(float(pq[0]) / 32767.0f, float(pq[1]) / 32767.0f, float(pq[2]) / 32767.0f,
                                                float(pq[3]) / 32767.0f);
        }
        benchmark::DoNotOptimize(vKeys.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uPackedKeys);
    a_rState.counters["bytes"] =
        double(vQuats.size() * sizeof(vQuats[0]) + vCodes.size() * sizeof(vCodes[0])) / double(s_uPackedKeys);
}
BENCHMARK(BM_KeysPackUnpackMeshopt)->Unit(benchmark::kMillisecond);
} // namespace
