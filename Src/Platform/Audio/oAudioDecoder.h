#pragma once

#include "Platform/Audio/oAudioResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Decoded sound data: interleaved float samples in [-1, 1] at the file's own
// rate, one or two channels.
struct oSAudioPcm
{
    uint32_t m_uRate = 0;
    uint32_t m_uChannels = 0;
    std::vector<float> m_afSamples;

    uint32_t GetFrameCount() const
    {
        return m_uChannels == 0 ? 0u : static_cast<uint32_t>(m_afSamples.size() / m_uChannels);
    }
};

// The most samples (frames times channels) a decoder produces by default:
// ten minutes of 48 kHz stereo. A file that decodes to more is refused with
// Memory, so a small file cannot claim an unbounded amount of memory.
constexpr size_t kuAudioDefaultSampleLimit = size_t{48000} * 2 * 600;

// Sample rates and channel counts the decoders accept; anything else is
// refused with Format.
constexpr uint32_t kuAudioMinRate = 1000;
constexpr uint32_t kuAudioMaxRate = 192000;
constexpr uint32_t kuAudioMaxChannels = 2;

// Each decoder reads a whole file image. On failure a_rOut is left empty
// (rate and channel count 0). None of them reads outside [a_pData, a_pData +
// a_uSize), whatever the bytes say.
//
// RIFF/WAVE: PCM of 8, 16, 24 or 32 bits, 32-bit float, and the extensible
// form of both; a data chunk longer than the file is cut to what is there.
oEAudioResult oDecodeWav(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut,
                         size_t a_uSampleLimit = kuAudioDefaultSampleLimit);
// Ogg Vorbis through libvorbisfile.
oEAudioResult oDecodeOgg(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut,
                         size_t a_uSampleLimit = kuAudioDefaultSampleLimit);
// MPEG audio (layers 1 to 3) through libmpg123; the first frame fixes the
// rate and channel count, a later frame that changes them ends the sound.
oEAudioResult oDecodeMp3(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut,
                         size_t a_uSampleLimit = kuAudioDefaultSampleLimit);
// Picks the decoder from the first bytes: "RIFF" WAV, "OggS" Ogg, anything
// else MPEG audio.
oEAudioResult oDecodeAudio(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut,
                           size_t a_uSampleLimit = kuAudioDefaultSampleLimit);
// Raw interleaved 16-bit little-endian samples (a_uBytes bytes; a trailing odd
// byte or partial frame is dropped).
oEAudioResult oDecodePcm16(const uint8_t* a_pData, size_t a_uBytes, uint32_t a_uRate, uint32_t a_uChannels,
                           oSAudioPcm& a_rOut, size_t a_uSampleLimit = kuAudioDefaultSampleLimit);

// Writers for the sample data and test fixtures.
// A RIFF/WAVE image of 16-bit PCM (samples clamped to [-1, 1]).
std::vector<uint8_t> oEncodeWav16(const oSAudioPcm& a_rPcm);
// An Ogg Vorbis image at the given quality (-0.1 to 1); empty on failure.
std::vector<uint8_t> oEncodeOgg(const oSAudioPcm& a_rPcm, float a_fQuality = 0.4f);
// A sine of a_fFrequency Hz and peak a_fAmplitude on every channel.
oSAudioPcm oMakeTone(float a_fFrequency, float a_fAmplitude, uint32_t a_uRate, uint32_t a_uChannels, uint32_t a_uFrames);
