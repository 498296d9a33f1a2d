#pragma once

#include <cstdint>

// The device side of the audio layer: SDL2 audio behind a call table that
// tests may replace. Devices are opened for queued 48 kHz stereo float
// output; the system pushes mixed periods with Queue and reads how much is
// still waiting with Queued. Main thread only.
struct oSAudioOutputBackend
{
    // Starts the audio driver; false when there is none.
    bool (*m_pfnInit)();
    void (*m_pfnQuit)();
    // Playback devices the driver offers (0 or less: none).
    int (*m_pfnDeviceCount)();
    // The name of a device, null when it cannot be read.
    const char* (*m_pfnDeviceName)(int a_iIndex);
    // Opens the named device (null: the driver's default) for a_iChannels
    // channels of float samples at a_iRate; 0 on failure. Started at once.
    uint32_t (*m_pfnOpen)(const char* a_pName, int a_iRate, int a_iChannels, int a_iPeriodFrames);
    void (*m_pfnClose)(uint32_t a_uDevice);
    bool (*m_pfnQueue)(uint32_t a_uDevice, const void* a_pData, uint32_t a_uBytes);
    uint32_t (*m_pfnQueued)(uint32_t a_uDevice);
    // True when the device stopped for good (unplugged).
    bool (*m_pfnLost)(uint32_t a_uDevice);
    // The layer version the system reports.
    uint32_t m_uVersion;
};

// The backend in use (SDL2 unless replaced).
const oSAudioOutputBackend& oGetAudioOutputBackend();
// Replaces the backend (null: SDL2's); returns the previous one. Only while
// no system is initialised.
const oSAudioOutputBackend* oSetAudioOutputBackend(const oSAudioOutputBackend* a_pBackend);
