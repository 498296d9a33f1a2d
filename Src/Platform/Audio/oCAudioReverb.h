#pragma once

#include "Platform/Audio/oAudioTypes.h"

#include <cstdint>
#include <vector>

// One of the core system's reverb instances: a late reverberation (a
// pre-delay, four damped comb filters and two all-pass diffusers per side)
// shaped by the instance's properties. Every channel sends to it at full
// level; its wet output joins the mix before the master DSPs. An instance
// whose wet level is -80 dB or less is off and costs nothing.
//
// Properties used: decay time (the comb feedback gives a 60 dB fall in that
// time), early and late delay (the pre-delay), HF decay ratio (damping),
// diffusion (the all-pass gain) and wet level; the others are kept only.
class oCAudioReverb
{
public:
    void SetProperties(const oSAudioReverbProperties& a_rProperties);
    const oSAudioReverbProperties& GetProperties() const { return m_oProperties; }
    bool IsOn() const { return m_oProperties.m_fWetLevel > -80.0f; }
    // Adds the reverberation of a_pfIn (interleaved stereo) to a_pfOut.
    void Process(const float* a_pfIn, float* a_pfOut, uint32_t a_uFrames);

private:
    struct oSComb
    {
        std::vector<float> m_afBuffer;
        uint32_t m_uPos = 0;
        float m_fFeedback = 0.0f;
        float m_fStore = 0.0f;
    };
    struct oSAllPass
    {
        std::vector<float> m_afBuffer;
        uint32_t m_uPos = 0;
    };
    void Build();

    oSAudioReverbProperties m_oProperties;
    bool m_bBuilt = false;
    std::vector<float> m_afPreDelay;
    uint32_t m_uPreDelayPos = 0;
    oSComb m_aoCombs[2][4];
    oSAllPass m_aoAllPasses[2][2];
    float m_fDamp = 0.0f;
    float m_fAllPassGain = 0.5f;
    float m_fWet = 0.0f;
};
