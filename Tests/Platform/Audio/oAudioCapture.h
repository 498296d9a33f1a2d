#pragma once

// Captures what an audio system sends to its device: SDL's "disk" driver
// writes every period the device plays (ours and the silence it plays when
// our queue runs dry) into a file, read back here as stereo floats.
//
// Two paces: at full speed the driver drains the queue as fast as it can, so
// silence sits between our blocks whenever the queue runs dry and only the
// sound's samples in order can be checked (oAudioSound); at real-time pace it
// waits one device period per period, as a sound card does, and a system
// that keeps its queue ahead leaves no silence inside a sound
// (oAudioSoundSpan, oAudioLongestSilence).

#include "Platform/Audio/oCAudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

struct oSAudioCapture
{
    std::string m_sFile;

    enum class oEPace
    {
        Fast,
        RealTime
    };
    // The device period in whole milliseconds: the disk driver's wait per
    // period at real-time pace.
    static constexpr uint32_t kuPeriodMs = kuAudioPeriodFrames * 1000 / kuAudioMixRate;

    // Points SDL's disk driver at a fresh file; call before the system starts its driver.
    explicit oSAudioCapture(const char* a_pName, oEPace a_ePace = oEPace::Fast)
    {
        m_sFile = std::string("/tmp/korvel-audio-") + std::to_string(::getpid()) + "-" + a_pName +
                  (a_ePace == oEPace::RealTime ? "-paced" : "") + ".raw";
        std::remove(m_sFile.c_str());
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_sFile.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", a_ePace == oEPace::RealTime ? std::to_string(kuPeriodMs).c_str() : "0", 1);
    }
    ~oSAudioCapture()
    {
        std::remove(m_sFile.c_str());
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // The samples written so far (the system must have closed its device).
    std::vector<float> Read() const
    {
        std::vector<float> af;
        FILE* pFile = std::fopen(m_sFile.c_str(), "rb");
        if (pFile == nullptr)
            return af;
        float a[4096];
        size_t u = 0;
        while ((u = std::fread(a, sizeof(float), 4096, pFile)) > 0)
            af.insert(af.end(), a, a + u);
        std::fclose(pFile);
        return af;
    }

    // Updates the system until it has mixed at least a_uFrames frames.
    template <class TUpdate>
    static void RunFrames(oCAudioSystem* a_pCore, uint64_t a_uFrames, TUpdate a_fnUpdate)
    {
        const uint64_t uEnd = a_pCore->GetMixedFrames() + a_uFrames;
        for (int i = 0; i < 100000 && a_pCore->GetMixedFrames() < uEnd; ++i)
        {
            a_fnUpdate();
            ::usleep(200);
        }
    }
};

// The largest magnitude of each channel (0 left, 1 right).
inline float oAudioPeak(const std::vector<float>& a_rafSamples, int a_iChannel)
{
    float f = 0.0f;
    for (size_t i = static_cast<size_t>(a_iChannel); i < a_rafSamples.size(); i += 2)
        f = std::max(f, std::fabs(a_rafSamples[i]));
    return f;
}

// The non-silent frames of one channel, in order: our blocks without the
// silence the device played while our queue was empty.
inline std::vector<float> oAudioSound(const std::vector<float>& a_rafSamples, int a_iChannel)
{
    std::vector<float> af;
    for (size_t i = static_cast<size_t>(a_iChannel); i < a_rafSamples.size(); i += 2)
        if (a_rafSamples[i] != 0.0f)
            af.push_back(a_rafSamples[i]);
    return af;
}

// One channel from the sound's first audible sample to its last, silence
// inside kept: what a listener hears of it.
inline std::vector<float> oAudioSoundSpan(const std::vector<float>& a_rafSamples, int a_iChannel)
{
    std::vector<float> af;
    for (size_t i = static_cast<size_t>(a_iChannel); i < a_rafSamples.size(); i += 2)
        af.push_back(a_rafSamples[i]);
    const auto itFirst = std::find_if(af.begin(), af.end(), [](float f) { return f != 0.0f; });
    const auto itLast = std::find_if(af.rbegin(), af.rend(), [](float f) { return f != 0.0f; }).base();
    return itFirst < itLast ? std::vector<float>(itFirst, itLast) : std::vector<float>();
}

// The longest run of silent samples in a span: a tone crosses zero on one
// sample at most, so two or more in a row inside a playing tone are a gap.
inline size_t oAudioLongestSilence(const std::vector<float>& a_rafSpan)
{
    size_t uLongest = 0, uRun = 0;
    for (float f : a_rafSpan)
    {
        uRun = f == 0.0f ? uRun + 1 : 0;
        uLongest = std::max(uLongest, uRun);
    }
    return uLongest;
}
