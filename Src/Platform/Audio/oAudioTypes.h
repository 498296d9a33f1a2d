#pragma once

#include "Platform/Audio/oAudioResult.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Values shared by the audio layer's core and studio objects.

// A volume as every setter stores it: a finite value clamped to 0 to 1000
// (Ok); InvalidParam, a_rfVolume untouched, for one that is not finite.
inline oEAudioResult oStoreAudioVolume(float& a_rfVolume, float a_fVolume)
{
    if (!std::isfinite(a_fVolume))
        return oEAudioResult::InvalidParam;
    a_rfVolume = std::clamp(a_fVolume, 0.0f, 1000.0f);
    return oEAudioResult::Ok;
}

// An object's identity, as banks and drivers give it.
struct oSAudioGuid
{
    uint32_t m_uData1 = 0;
    uint16_t m_uData2 = 0;
    uint16_t m_uData3 = 0;
    uint8_t m_au8Data4[8] = {};

    bool operator==(const oSAudioGuid&) const = default;
    bool IsZero() const { return *this == oSAudioGuid(); }
};

struct oSAudioVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Position, velocity, forward and up of a listener or an event instance.
struct oSAudio3dAttributes
{
    oSAudioVector m_vPosition;
    oSAudioVector m_vVelocity;
    oSAudioVector m_vForward{0.0f, 0.0f, 1.0f};
    oSAudioVector m_vUp{0.0f, 1.0f, 0.0f};
};

// The mixer's output: 48 kHz, two channels, float samples.
constexpr uint32_t kuAudioMixRate = 48000;
constexpr uint32_t kuAudioMixChannels = 2;
// Frames mixed per period, and how many periods the system keeps queued
// ahead of the device.
constexpr uint32_t kuAudioPeriodFrames = 1024;
constexpr uint32_t kuAudioPeriodsAhead = 4;

// Sound creation modes (bits).
enum : uint32_t
{
    kuAudioModeDefault = 0,
    kuAudioModeLoopOff = 0x1,
    kuAudioModeLoopNormal = 0x2,
    kuAudioMode2d = 0x8,
    kuAudioMode3d = 0x10,
    kuAudioModeCreateStream = 0x80,
    kuAudioModeCreateSample = 0x100,
    kuAudioModeOpenMemory = 0x800,
};

// Core init flags (bits).
enum : uint32_t
{
    kuAudioInitNormal = 0,
    kuAudioInit3dRightHanded = 0x4,
};

// Studio init flags (bits): the studio system always updates synchronously
// inside Update and delivers its callbacks there; the flags are accepted.
enum : uint32_t
{
    kuAudioStudioInitSynchronousUpdate = 0x4,
    kuAudioStudioInitDeferredCallbacks = 0x8,
};

enum class oEAudioOutputType : int32_t
{
    AutoDetect = 0,
    NoSound = 1,
};

enum class oEAudioSpeakerMode : int32_t
{
    Default = 0,
    Raw = 1,
    Mono = 2,
    Stereo = 3,
    Quad = 4,
    Surround = 5,
    FivePointOne = 6,
    SevenPointOne = 7,
    SevenPointOnePointFour = 8,
};

// What a sound group does with a sound beyond its audible limit.
enum class oEAudioMaxAudibleBehavior : int32_t
{
    Fail = 0, // the sound does not start
    Mute = 1, // the sound starts muted
};

// System callback types (bits).
enum : uint32_t
{
    kuAudioSystemCallbackDeviceListChanged = 0x1,
    kuAudioSystemCallbackDeviceLost = 0x2,
    kuAudioSystemCallbackAll = 0xFFFFFFFF,
};

class oCAudioSystem;
using oFnAudioSystemCallback = oEAudioResult (*)(oCAudioSystem* a_pSystem, uint32_t a_uType, void* a_pUserData);

enum class oEAudioDspType : int32_t
{
    Compressor = 0,
    Fft = 1,
};

// Compressor parameters (floats): threshold in dB (-60 to 0, default 0),
// ratio (1 to 50, default 2.5), attack in ms (0.1 to 1000, default 20),
// release in ms (10 to 5000, default 100), gain make-up in dB (-30 to 30,
// default 0).
enum : int32_t
{
    kiAudioCompressorThreshold = 0,
    kiAudioCompressorRatio = 1,
    kiAudioCompressorAttack = 2,
    kiAudioCompressorRelease = 3,
    kiAudioCompressorGainMakeup = 4,
    kiAudioCompressorParameterCount = 5,
};

// FFT parameters: window size (float, a power of two from 32 to 16384,
// default 2048) and the spectrum data (read with GetParameterData).
enum : int32_t
{
    kiAudioFftWindowSize = 0,
    kiAudioFftSpectrumData = 2,
};

// The spectrum the FFT analyser gives: m_iLength is the window size; each
// of the m_iChannelCount arrays holds m_iLength / 2 magnitudes (bin k is
// k * 48000 / m_iLength Hz), a full-scale sine giving about 1 in its bin.
// The channel count stays 0 until the analyser has seen a whole window.
// The arrays stay valid until the next read or the analyser's release.
struct oSAudioFftData
{
    int32_t m_iLength = 0;
    int32_t m_iChannelCount = 0;
    float* m_apfSpectrum[kuAudioMixChannels] = {};
};

// Reverb properties of the core's reverb instances (see oCAudioReverb for
// what the mixer makes of them). The defaults are off (wet level -80 dB).
struct oSAudioReverbProperties
{
    float m_fDecayTime = 1000.0f;
    float m_fEarlyDelay = 7.0f;
    float m_fLateDelay = 11.0f;
    float m_fHfReference = 5000.0f;
    float m_fHfDecayRatio = 100.0f;
    float m_fDiffusion = 100.0f;
    float m_fDensity = 100.0f;
    float m_fLowShelfFrequency = 250.0f;
    float m_fLowShelfGain = 0.0f;
    float m_fHighCut = 20.0f;
    float m_fEarlyLateMix = 96.0f;
    float m_fWetLevel = -80.0f;
};
