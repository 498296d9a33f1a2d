#pragma once

#include "Platform/Audio/oAudioResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Encoded sound bytes read in pieces: a file or a memory image. Main thread
// only.
class oIAudioByteSource
{
public:
    virtual ~oIAudioByteSource() = default;
    // Up to a_uBytes bytes from the cursor; fewer at the end.
    virtual size_t Read(void* a_pOut, size_t a_uBytes) = 0;
    // Moves the cursor; false past the end.
    virtual bool Seek(uint64_t a_uOffset) = 0;
    virtual uint64_t GetSize() const = 0;
};

// A file opened for reading in pieces; null with FileNotFound or FileBad.
std::unique_ptr<oIAudioByteSource> oOpenAudioFileSource(const char* a_pPath, oEAudioResult& a_reResult);
// A memory image: copied when a_bCopy, else read in place (the bytes must
// outlive the source).
std::unique_ptr<oIAudioByteSource> oOpenAudioMemorySource(const uint8_t* a_pData, size_t a_uSize, bool a_bCopy);

// Decodes a sound piece by piece (WAV, Ogg Vorbis or MPEG audio): memory
// stays bounded whatever the sound's length. Samples are interleaved floats
// in [-1, 1] at the sound's own rate.
class oIAudioStreamDecoder
{
public:
    virtual ~oIAudioStreamDecoder() = default;
    uint32_t GetRate() const { return m_uRate; }
    uint32_t GetChannels() const { return m_uChannels; }
    // Frames the whole sound holds as its header or last page says; 0 when
    // unknown. A damaged file may end before it.
    uint64_t GetLengthFrames() const { return m_uLengthFrames; }
    // Decodes up to a_uFrames frames into a_pfOut; 0 at the end (or after a
    // fault, see HasFailed).
    virtual uint32_t Read(float* a_pfOut, uint32_t a_uFrames) = 0;
    // Back to the first frame; false when the sound cannot start again.
    virtual bool Rewind() = 0;
    // True when the data broke off with an error rather than ending.
    bool HasFailed() const { return m_bFailed; }

protected:
    uint32_t m_uRate = 0;
    uint32_t m_uChannels = 0;
    uint64_t m_uLengthFrames = 0;
    bool m_bFailed = false;
};

// Opens the decoder the first bytes ask for ("RIFF" WAV, "OggS" Ogg, else
// MPEG audio) or the one named. On failure a_rpOut stays null and the result
// says why (FileBad, Format).
enum class oEAudioCodec
{
    Detect,
    Wav,
    Ogg,
    Mp3,
};
oEAudioResult oOpenAudioStream(std::unique_ptr<oIAudioByteSource> a_pSource, oEAudioCodec a_eCodec,
                               std::unique_ptr<oIAudioStreamDecoder>& a_rpOut);
