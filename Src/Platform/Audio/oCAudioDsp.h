#pragma once

#include "Platform/Audio/oAudioTypes.h"

#include <cstdint>
#include <vector>

class oCAudioChannelGroup;

// A DSP of the master chain: a compressor that changes the mix, or an FFT
// analyser that only looks at it. Made by the system, freed by Release (which
// takes it out of its chain).
class oCAudioDsp
{
public:
    oEAudioResult Release();
    // A bypassed DSP passes the mix through untouched.
    oEAudioResult SetBypass(bool a_bBypass);
    oEAudioResult GetBypass(bool* a_pbBypass) const;
    oEAudioResult SetActive(bool a_bActive);
    oEAudioResult GetActive(bool* a_pbActive) const;
    // Float parameters by index (see oAudioTypes.h); values are clamped to
    // their range.
    oEAudioResult SetParameterFloat(int32_t a_iIndex, float a_fValue);
    oEAudioResult GetParameterFloat(int32_t a_iIndex, float* a_pfValue) const;
    // The FFT's spectrum (kiAudioFftSpectrumData): a_ppData receives an
    // oSAudioFftData that stays valid until the next call.
    oEAudioResult GetParameterData(int32_t a_iIndex, void** a_ppData, uint32_t* a_puLength);
    oEAudioDspType GetType() const { return m_eType; }

    // Runs the DSP over interleaved stereo frames (the system's mixer calls it).
    void Process(float* a_pfFrames, uint32_t a_uFrames);

private:
    friend class oCAudioSystem;
    friend class oCAudioChannelGroup;
    oCAudioDsp(oCAudioSystem* a_pSystem, oEAudioDspType a_eType);
    void ResizeWindow(uint32_t a_uSize);

    oCAudioSystem* m_pSystem;
    oEAudioDspType m_eType;
    oCAudioChannelGroup* m_pGroup = nullptr;
    bool m_bBypass = false;
    bool m_bActive = false;
    float m_afParameters[kiAudioCompressorParameterCount] = {0.0f, 2.5f, 20.0f, 100.0f, 0.0f};
    // Compressor: the level follower.
    float m_fEnvelope = 0.0f;
    // FFT: the last window of each channel as a ring, and the spectrum.
    uint32_t m_uWindow = 2048;
    uint32_t m_uRingPos = 0;
    uint64_t m_uSeen = 0;
    std::vector<float> m_afRing[kuAudioMixChannels];
    std::vector<float> m_afSpectrum[kuAudioMixChannels];
    oSAudioFftData m_oFftData;
};
