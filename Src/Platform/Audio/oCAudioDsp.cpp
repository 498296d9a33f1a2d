/*
 * Processes interleaved stereo frames in one of two ways, fixed by the type given at construction:
 * a compressor that changes them in place, or a spectrum analyser that only records them. For the
 * analyser, Process fills one ring per channel, and GetParameterData runs the transform over those
 * rings when a caller asks for the spectrum. For the compressor, Process carries its envelope from
 * one call to the next and relies on SetParameterFloat having clamped the values it stores.
 */
#include "Platform/Audio/oCAudioDsp.h"

#include "Platform/Audio/oCAudioSystem.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
struct oSDspRange
{
    float m_fMin;
    float m_fMax;
};
// Indexed by the kiAudioCompressor constants, so the order must match theirs. The minimums above
// zero for ratio, attack and release also keep the divisions in Process defined.
constexpr oSDspRange s_aoCompressorRanges[kiAudioCompressorParameterCount] = {
    {-60.0f, 0.0f}, {1.0f, 50.0f}, {0.1f, 1000.0f}, {10.0f, 5000.0f}, {-30.0f, 30.0f}};

// In-place radix-2 FFT of a power-of-two size.
void oDspFft(std::vector<std::complex<float>>& a_rData)
{
    const size_t n = a_rData.size();
    // Puts the elements in bit-reversed order: j counts up with its carry running from the top bit
    // down. With n = 8, i = 1, 2, 3, 4 gives j = 4, 2, 6, 1.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t uBit = n >> 1;
        for (; j & uBit; uBit >>= 1)
            j ^= uBit;
        j ^= uBit;
        // Swapping only when i < j moves each pair once; otherwise the second visit would undo the
        // first.
        if (i < j)
            std::swap(a_rData[i], a_rData[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one, without scaling the
    // result.
    for (size_t uLength = 2; uLength <= n; uLength <<= 1)
    {
        const double dAngle = -2.0 * 3.14159265358979323846 / static_cast<double>(uLength);
        const std::complex<float> oStep(static_cast<float>(std::cos(dAngle)), static_cast<float>(std::sin(dAngle)));
        for (size_t i = 0; i < n; i += uLength)
        {
            std::complex<float> oW(1.0f, 0.0f);
            for (size_t k = 0; k < uLength / 2; ++k)
            {
                std::complex<float> oU = a_rData[i + k];
                std::complex<float> oV = a_rData[i + k + uLength / 2] * oW;
                a_rData[i + k] = oU + oV;
                a_rData[i + k + uLength / 2] = oU - oV;
                oW *= oStep;
            }
        }
    }
}

// Amplitude decibels: 20 dB is a factor of 10, -20 dB is 0.1.
float oDbToGain(float a_fDb) { return std::pow(10.0f, a_fDb / 20.0f); }
} // namespace

oCAudioDsp::oCAudioDsp(oCAudioSystem* a_pSystem, oEAudioDspType a_eType) : m_pSystem(a_pSystem), m_eType(a_eType)
{
    if (m_eType == oEAudioDspType::Fft)
        ResizeWindow(2048);
}

// Drops the recorded history, so no spectrum is given until a whole new window has been heard.
// Spectrum pointers handed out earlier may dangle afterwards.
void oCAudioDsp::ResizeWindow(uint32_t a_uSize)
{
    m_uWindow = a_uSize;
    m_uRingPos = 0;
    m_uSeen = 0;
    for (uint32_t c = 0; c < kuAudioMixChannels; ++c)
    {
        m_afRing[c].assign(a_uSize, 0.0f);
        m_afSpectrum[c].assign(a_uSize / 2, 0.0f);
    }
}

oEAudioResult oCAudioDsp::Release()
{
    // No member is touched after this call, so it holds even if the system destroys the object
    // there.
    m_pSystem->ForgetDsp(this);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::SetBypass(bool a_bBypass)
{
    m_bBypass = a_bBypass;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::GetBypass(bool* a_pbBypass) const
{
    if (a_pbBypass == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbBypass = m_bBypass;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::SetActive(bool a_bActive)
{
    m_bActive = a_bActive;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::GetActive(bool* a_pbActive) const
{
    if (a_pbActive == nullptr)
        return oEAudioResult::InvalidParam;
    *a_pbActive = m_bActive;
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::SetParameterFloat(int32_t a_iIndex, float a_fValue)
{
    // std::clamp lets a NaN through, and it would then spread into the gain and the samples.
    if (!std::isfinite(a_fValue))
        return oEAudioResult::InvalidParam;
    if (m_eType == oEAudioDspType::Compressor)
    {
        if (a_iIndex < 0 || a_iIndex >= kiAudioCompressorParameterCount)
            return oEAudioResult::InvalidParam;
        m_afParameters[a_iIndex] =
            std::clamp(a_fValue, s_aoCompressorRanges[a_iIndex].m_fMin, s_aoCompressorRanges[a_iIndex].m_fMax);
        return oEAudioResult::Ok;
    }
    if (a_iIndex != kiAudioFftWindowSize)
        return oEAudioResult::InvalidParam;
    // Rounds up to a power of two, which oDspFft needs: 1000 becomes 1024, and 20000 stops at
    // 16384.
    uint32_t uSize = 32;
    while (uSize < 16384 && static_cast<float>(uSize) < a_fValue)
        uSize <<= 1;
    ResizeWindow(uSize);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::GetParameterFloat(int32_t a_iIndex, float* a_pfValue) const
{
    if (a_pfValue == nullptr)
        return oEAudioResult::InvalidParam;
    if (m_eType == oEAudioDspType::Compressor)
    {
        if (a_iIndex < 0 || a_iIndex >= kiAudioCompressorParameterCount)
            return oEAudioResult::InvalidParam;
        *a_pfValue = m_afParameters[a_iIndex];
        return oEAudioResult::Ok;
    }
    if (a_iIndex != kiAudioFftWindowSize)
        return oEAudioResult::InvalidParam;
    *a_pfValue = static_cast<float>(m_uWindow);
    return oEAudioResult::Ok;
}

oEAudioResult oCAudioDsp::GetParameterData(int32_t a_iIndex, void** a_ppData, uint32_t* a_puLength)
{
    if (m_eType != oEAudioDspType::Fft || a_iIndex != kiAudioFftSpectrumData || a_ppData == nullptr)
        return oEAudioResult::InvalidParam;
    // Until a full window is recorded, the call still returns Ok, with the length set, zero
    // channels and null spectrum pointers.
    m_oFftData = oSAudioFftData();
    m_oFftData.m_iLength = static_cast<int32_t>(m_uWindow);
    if (m_uSeen >= m_uWindow)
    {
        // Hann window; the scale makes a full-scale sine read about 1.
        std::vector<std::complex<float>> aData(m_uWindow);
        // A full-scale sine splits between two mirrored bins and the Hann window averages one
        // half, so its peak is a quarter of the window: 512 for 2048, times 4 / 2048 gives 1.
        const double dScale = 4.0 / m_uWindow;
        for (uint32_t c = 0; c < kuAudioMixChannels; ++c)
        {
            for (uint32_t i = 0; i < m_uWindow; ++i)
            {
                double dHann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / m_uWindow);
                // m_uRingPos is the next slot to be written and so holds the oldest sample;
                // reading from there gives time order.
                float fSample = m_afRing[c][(m_uRingPos + i) % m_uWindow];
                aData[i] = std::complex<float>(static_cast<float>(fSample * dHann), 0.0f);
            }
            oDspFft(aData);
            // Real input makes the upper half a mirror image, so only the lower half is kept.
            for (uint32_t k = 0; k < m_uWindow / 2; ++k)
                m_afSpectrum[c][k] = static_cast<float>(std::abs(aData[k]) * dScale);
            m_oFftData.m_apfSpectrum[c] = m_afSpectrum[c].data();
        }
        m_oFftData.m_iChannelCount = static_cast<int32_t>(kuAudioMixChannels);
    }
    *a_ppData = &m_oFftData;
    if (a_puLength != nullptr)
        *a_puLength = sizeof(m_oFftData);
    return oEAudioResult::Ok;
}

void oCAudioDsp::Process(float* a_pfFrames, uint32_t a_uFrames)
{
    // The envelope and the rings stand still meanwhile, and resume from their old contents.
    if (m_bBypass || !m_bActive)
        return;
    if (m_eType == oEAudioDspType::Fft)
    {
        for (uint32_t f = 0; f < a_uFrames; ++f)
        {
            for (uint32_t c = 0; c < kuAudioMixChannels; ++c)
                m_afRing[c][m_uRingPos] = a_pfFrames[f * kuAudioMixChannels + c];
            m_uRingPos = (m_uRingPos + 1) % m_uWindow;
        }
        m_uSeen += a_uFrames;
        return;
    }
    // A peak follower with separate attack and release times; above the
    // threshold the level is divided down by the ratio (in dB).
    const float fThreshold = m_afParameters[kiAudioCompressorThreshold];
    const float fRatio = m_afParameters[kiAudioCompressorRatio];
    // The share of the gap to the new level left after one frame. An attack of 20 ms is 960
    // frames, giving about 0.99896, so about 37% of the gap remains after 20 ms.
    const float fAttack = std::exp(-1.0f / (0.001f * m_afParameters[kiAudioCompressorAttack] * kuAudioMixRate));
    const float fRelease = std::exp(-1.0f / (0.001f * m_afParameters[kiAudioCompressorRelease] * kuAudioMixRate));
    const float fMakeup = oDbToGain(m_afParameters[kiAudioCompressorGainMakeup]);
    const float fThresholdGain = oDbToGain(fThreshold);
    for (uint32_t f = 0; f < a_uFrames; ++f)
    {
        float* p = a_pfFrames + f * kuAudioMixChannels;
        // The louder channel sets one gain for both, which keeps the stereo balance.
        float fLevel = std::max(std::fabs(p[0]), std::fabs(p[1]));
        float fCoefficient = fLevel > m_fEnvelope ? fAttack : fRelease;
        m_fEnvelope = fLevel + fCoefficient * (m_fEnvelope - fLevel);
        float fGain = fMakeup;
        if (m_fEnvelope > fThresholdGain)
        {
            float fOverDb = 20.0f * std::log10(m_fEnvelope / fThresholdGain);
            // With threshold -20 dB, ratio 4 and envelope -8 dB, the excess is 12 dB and the gain
            // -9 dB, leaving -17 dB, 3 dB over the threshold. Ratio 1 changes nothing.
            fGain *= oDbToGain(-fOverDb * (1.0f - 1.0f / fRatio));
        }
        p[0] *= fGain;
        p[1] *= fGain;
    }
}
