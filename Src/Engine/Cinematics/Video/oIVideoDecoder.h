#pragma once

#include "Kernel/Text/oCTString.h"

#include <cfloat>
#include <cstdint>

// What an owner sees of a video decoder: it opens a video file, then, timed
// against a play clock the owner advances with the frame time, writes one
// picture per call into a buffer the owner supplies (a texture's pixel copy:
// frame width x frame height pixels of four bytes). Decoders never touch the
// renderer. Main thread only, inside the owner's update.
//
// An owner opens with OpenVideo, starts the clock with Play, advances it
// with Advance (or calls DecodeTo) until IsFinished, and closes with
// CloseVideo before destroying the decoder: the destructor releases nothing.
// Looping is the owner's: close, open again and play from 0.
class oIVideoDecoder
{
public:
    // What DecodeTo answers.
    enum EResult : std::int32_t
    {
        NewPicture = 0, // a new picture was written into the buffer
        NoPicture = 1,  // the buffer is untouched
        Finished = 2,   // the video is over (owners stop updating it)
        EndOfFile = 3,
    };
    // Picture formats: RGBA converted here; YUVA hands the raw Y, Cb, Cr
    // samples with an opaque alpha to a conversion material.
    static constexpr std::int32_t FormatRgba = 0;
    static constexpr std::int32_t FormatYuva = 1;
    // The play time while not playing.
    static constexpr float NotPlaying = -FLT_MAX;

    struct oSDecodeTime
    {
        float m_fDelta = 0.0f;
        float m_fTarget = 0.0f;
    };
    struct oSSize
    {
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
    };

    oIVideoDecoder() = default;
    oIVideoDecoder(const oIVideoDecoder&) = delete;
    oIVideoDecoder& operator=(const oIVideoDecoder&) = delete;
    virtual ~oIVideoDecoder() = default;

    // The alignment in bytes the owner's picture buffer must have; owners
    // allocate with the larger of 4 and this.
    virtual std::uint32_t GetBufferAlignment() const { return 4; }
    // The coded frame size; 0 by 0 without a picture stream and after closing.
    virtual oSSize GetFrameSize() const = 0;
    // The visible picture region inside the frame.
    virtual oSSize GetPictureSize() const = 0;
    virtual oSSize GetPictureOffset() const = 0;
    // True when the file was opened and its headers read.
    virtual bool Open(oSStringRef a_Path, bool a_bWithSound) = 0;
    // Releases the file and every library state.
    virtual void Close() = 0;
    // Restarts the decoder's clock (the file position stays).
    virtual void Rewind(float a_fTime) = 0;
    virtual void Stop() = 0;
    // Decodes until the picture for the target time is known (an EResult).
    virtual std::int32_t DecodeTo(const oSDecodeTime& a_rTime, std::uint8_t* a_pBuffer) = 0;
    virtual bool IsFinished() const = 0;
    // True once the file read so far showed damage past its headers (the
    // decoder goes on with what reads); owners say it.
    virtual bool IsDamaged() const { return false; }

    // Keeps the picture format, then Open; on success opened and with sound.
    bool OpenVideo(oSStringRef a_Path, bool a_bWithSound, std::int32_t a_iPictureFormat);
    // Close; opened and with sound cleared; not playing.
    void CloseVideo();
    // The play time, then Rewind with it.
    void Play(float a_fTime);
    // Stop; not playing.
    void StopVideo();
    // DecodeTo the play time + delta; the play time becomes that target.
    std::int32_t Advance(float a_fDelta, std::uint8_t* a_pBuffer);

    float m_fPlayTime = NotPlaying;
    bool m_bOpened = false;
    bool m_bWithSound = false;
    std::int32_t m_iPictureFormat = FormatRgba;
};

// The decoder registry, one for the process, filled by start-up hooks: the
// Theora decoder under ".ogv".
using oFnCreateVideoDecoder = oIVideoDecoder* (*)();

// Appends an entry of priority 0 (the extension with its leading point).
void oRegisterVideoDecoder(oSStringRef a_Extension, oFnCreateVideoDecoder a_pfnCreate);
// A new decoder for the path (owned by the caller, deleted with delete), or
// null. The entry whose extension ends the path (any letter case) wins, the
// later of equal priorities; failing that, a path ending in ".gen" takes the
// entry whose extension followed by "." appears anywhere in it.
oIVideoDecoder* oCreateVideoDecoder(oSStringRef a_Path);
// The registered extensions in order ("*" + first, ";*" + each further).
oCString oGetVideoDecoderFilter();
// Empties the registry (the stop hook's work).
void oClearVideoDecoders();
