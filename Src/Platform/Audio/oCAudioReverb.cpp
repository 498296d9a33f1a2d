#include "Platform/Audio/oCAudioReverb.h"

#include <algorithm>
#include <cmath>

namespace
{
// Comb and all-pass lengths in frames at 48 kHz (mutually prime, the right
// side a little longer than the left so that the two sides decorrelate).
constexpr uint32_t s_auReverbCombFrames[4] = {1687, 1601, 1867, 1753};
constexpr uint32_t s_auReverbAllPassFrames[2] = {601, 467};
constexpr uint32_t s_uReverbStereoSpread = 25;

float oReverbClamp(float a_f, float a_fMin, float a_fMax)
{
    return std::isfinite(a_f) ? std::clamp(a_f, a_fMin, a_fMax) : a_fMin;
}
} // namespace

void oCAudioReverb::SetProperties(const oSAudioReverbProperties& a_rProperties)
{
    m_oProperties = a_rProperties;
    m_bBuilt = false;
}

void oCAudioReverb::Build()
{
    const float fDecay = oReverbClamp(m_oProperties.m_fDecayTime, 100.0f, 20000.0f) / 1000.0f;
    const float fDelay = oReverbClamp(m_oProperties.m_fEarlyDelay, 0.0f, 300.0f) +
                         oReverbClamp(m_oProperties.m_fLateDelay, 0.0f, 100.0f);
    m_afPreDelay.assign(std::max<size_t>(1, static_cast<size_t>(fDelay * kuAudioMixRate / 1000.0f)) * 2, 0.0f);
    m_uPreDelayPos = 0;
    for (uint32_t s = 0; s < 2; ++s)
    {
        for (uint32_t i = 0; i < 4; ++i)
        {
            oSComb& r = m_aoCombs[s][i];
            const uint32_t uFrames = s_auReverbCombFrames[i] + s * s_uReverbStereoSpread;
            r.m_afBuffer.assign(uFrames, 0.0f);
            r.m_uPos = 0;
            r.m_fStore = 0.0f;
            // A 60 dB fall over the decay time: g^(time / length) = 0.001.
            r.m_fFeedback = std::pow(0.001f, static_cast<float>(uFrames) / (fDecay * kuAudioMixRate));
        }
        for (uint32_t i = 0; i < 2; ++i)
        {
            m_aoAllPasses[s][i].m_afBuffer.assign(s_auReverbAllPassFrames[i] + s * s_uReverbStereoSpread, 0.0f);
            m_aoAllPasses[s][i].m_uPos = 0;
        }
    }
    // HF decay ratio 100 % keeps the highs as long as the lows.
    m_fDamp = 0.4f * (1.0f - oReverbClamp(m_oProperties.m_fHfDecayRatio, 10.0f, 100.0f) / 100.0f);
    m_fAllPassGain = 0.7f * oReverbClamp(m_oProperties.m_fDiffusion, 0.0f, 100.0f) / 100.0f;
    // The four combs add up; a quarter keeps the tail near the input's level.
    m_fWet = 0.25f * std::pow(10.0f, oReverbClamp(m_oProperties.m_fWetLevel, -80.0f, 20.0f) / 20.0f);
    m_bBuilt = true;
}

void oCAudioReverb::Process(const float* a_pfIn, float* a_pfOut, uint32_t a_uFrames)
{
    if (!IsOn())
    {
        m_bBuilt = false; // an instance switched on again starts silent
        return;
    }
    if (!m_bBuilt)
        Build();
    const uint32_t uDelayFrames = static_cast<uint32_t>(m_afPreDelay.size() / 2);
    for (uint32_t f = 0; f < a_uFrames; ++f)
    {
        float* pDelayed = &m_afPreDelay[size_t(m_uPreDelayPos) * 2];
        const float afInput[2] = {pDelayed[0], pDelayed[1]};
        pDelayed[0] = a_pfIn[2 * f];
        pDelayed[1] = a_pfIn[2 * f + 1];
        m_uPreDelayPos = m_uPreDelayPos + 1 == uDelayFrames ? 0 : m_uPreDelayPos + 1;
        const float fMono = 0.5f * (afInput[0] + afInput[1]);
        for (uint32_t s = 0; s < 2; ++s)
        {
            float fSum = 0.0f;
            for (oSComb& r : m_aoCombs[s])
            {
                float& rfCell = r.m_afBuffer[r.m_uPos];
                const float fOut = rfCell;
                // Adding and taking away a small constant flushes values that
                // would decay into slow subnormals.
                r.m_fStore = (fOut * (1.0f - m_fDamp) + r.m_fStore * m_fDamp + 1e-18f) - 1e-18f;
                rfCell = fMono + r.m_fStore * r.m_fFeedback;
                r.m_uPos = r.m_uPos + 1 == r.m_afBuffer.size() ? 0 : r.m_uPos + 1;
                fSum += fOut;
            }
            for (oSAllPass& r : m_aoAllPasses[s])
            {
                float& rfCell = r.m_afBuffer[r.m_uPos];
                const float fBuffered = rfCell;
                const float fOut = fBuffered - m_fAllPassGain * fSum;
                rfCell = fSum + m_fAllPassGain * fOut;
                r.m_uPos = r.m_uPos + 1 == r.m_afBuffer.size() ? 0 : r.m_uPos + 1;
                fSum = fOut;
            }
            a_pfOut[2 * f + s] += fSum * m_fWet;
        }
    }
}
