#pragma once

#include "Engine/Cinematics/Video/oIVideoDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <cstdio>

// The decoder of Ogg files with a Theora picture stream (".ogv").
//
// Of several Theora streams the first beginning-of-stream page wins; with
// sound asked for, the first Vorbis stream's headers are read and its
// decoder set up, but no sound leaves the decoder (a video's sound is a
// music resource its owner plays). Every other logical stream is dropped.
//
// Open refuses a file that cannot be opened, is not an Ogg file ("OggS"),
// ends before every stream found gave its three header packets, or whose
// Theora stream could not be decoded by the conversion: not 4:2:0, a side
// of 0 or above 16384, a frame of more than 4096 x 4096 pixels, a picture
// region leaving the frame, or headers libtheora makes no decoder of. A file with no stream either library
// accepts opens and reports the end of the file at its first decode.
//
// DecodeTo shows the frame that covers the target time: frames ending
// before it are decoded but not converted, each lowering the
// post-processing level by one (never below 0, never raised again while
// the file is open) so that the decoder catches up. The whole coded frame
// is written, top row first, 4:2:0 samples taken in 2 x 2 blocks: as
// YUVA (Y, Cb, Cr, 255) or as RGBA through the BT.601 studio-range
// conversion in 16.16 fixed point. The file is read in chunks of at most
// 4096 bytes, only when no frame is ready; a read error counts as its end.
//
// A file that opened can still turn out damaged as it is read (IsDamaged):
// bytes skipped between pages (a page whose checksum fails), a page missing
// from a stream, a picture packet libtheora refuses, or the end of the file
// before the last page of a stream it decodes (a cut file). The decoder goes
// on with what reads; its owner says the damage.
class oCTheoraVideoDecoder : public oIVideoDecoder
{
public:
    static constexpr std::uint32_t ChunkBytes = 4096;
    static constexpr std::uint32_t MaxSide = 16384;
    // The decoder claims its frame buffers at once, whatever the file's
    // size (one block alone of some 4.6 bytes a pixel of the declared
    // frame), and the owner's buffer takes 4 more: the area is held to
    // 4096 x 4096 (a 3840 x 2160 picture fits), so that a header of a few
    // bytes costs some hundred megabytes at most, not gigabytes.
    static constexpr std::uint64_t MaxPixels = 4096u * 4096u;

    oCTheoraVideoDecoder();
    // Releases nothing: owners close first.
    ~oCTheoraVideoDecoder() override = default;

    oSSize GetFrameSize() const override;
    oSSize GetPictureSize() const override;
    oSSize GetPictureOffset() const override;
    bool Open(oSStringRef a_Path, bool a_bWithSound) override;
    void Close() override;
    // Clears the ready frame and the end of file; the file does not move.
    void Rewind(float a_fTime) override;
    void Stop() override {}
    // Reads only the target time; never answers Finished.
    std::int32_t DecodeTo(const oSDecodeTime& a_rTime, std::uint8_t* a_pBuffer) override;
    bool IsFinished() const override { return m_bEndOfFile; }
    bool IsDamaged() const override { return m_bDamaged; }

    // The post-processing levels (tests watch the catching up).
    std::int32_t GetPostProcessingLevel() const { return m_iPpLevel; }
    std::int32_t GetPostProcessingMaximum() const { return m_iPpMaximum; }
    bool HasVorbisDecoder() const { return m_iVorbisHeaders == 3; }
    bool HasTheoraStream() const { return m_iTheoraHeaders != 0; }

    // Writes a 4:2:0 picture (frame width x frame height, both even) into
    // the buffer as the format says (FormatYuva or RGBA): top row first.
    static void ConvertPicture(const th_ycbcr_buffer a_aPlanes, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                               std::int32_t a_iFormat, std::uint8_t* a_pBuffer);
    // One pixel of the RGBA conversion (R, G, B, 255).
    static void ConvertPixel(std::uint8_t a_uY, std::uint8_t a_uCb, std::uint8_t a_uCr, std::uint8_t a_aOut[4]);

protected:
    // Up to a_uBytes of the open file; false on a read error (the count is
    // then what came before it). A seam for tests of failing reads.
    virtual bool ReadFile(char* a_pTo, std::uint32_t a_uBytes, std::uint32_t& a_ruRead);

private:
    void ResetFields();
    // Up to one chunk into the sync state; false at the end of the file or
    // on a read error.
    bool ReadChunk();
    void PageIntoStreams();
    // The next page out of the sync state (ogg_sync_pageout's answer); a
    // skip marks the file damaged.
    int NextPage();
    // The end of the file reached while decoding.
    void AtTheEndOfTheFile();
    // Releases what Open made so far and answers false.
    bool Refuse();

    ogg_sync_state m_oSync;
    ogg_page m_oPage;
    ogg_packet m_oPacket;
    ogg_stream_state m_oVorbisStream;
    vorbis_info m_oVorbisInfo;
    vorbis_dsp_state m_oVorbisDsp;
    vorbis_block m_oVorbisBlock;
    vorbis_comment m_oVorbisComment;
    std::int32_t m_iVorbisHeaders = 0;
    ogg_stream_state m_oTheoraStream;
    th_info m_oTheoraInfo;
    th_comment m_oTheoraComment;
    th_dec_ctx* m_pContext = nullptr;
    th_setup_info* m_pSetup = nullptr;
    std::int32_t m_iPixelFormat = 0;
    std::int32_t m_iTheoraHeaders = 0;
    std::int32_t m_iPpMaximum = 0;
    std::int32_t m_iPpLevel = 0;
    std::int32_t m_iPpChange = 0;
    std::FILE* m_pFile = nullptr;
    bool m_bHeadersBehind = false;
    bool m_bFrameReady = false;
    ogg_int64_t m_iReadyGranule = 0;
    double m_dReadyEndTime = 0.0;
    double m_dLastShownEndTime = -1.0;
    bool m_bEndOfFile = false;
    bool m_bDamaged = false;
    // The last page of the Theora stream, of the Vorbis stream came.
    bool m_bTheoraEnded = false;
    bool m_bVorbisEnded = false;
    // No more bytes come from the file (its end, or a read error).
    bool m_bFileExhausted = false;
    // Which library states Open made (so that a refusal releases exactly those).
    bool m_bSyncMade = false;
    bool m_bVorbisMade = false;
    bool m_bVorbisDecoderMade = false;
    bool m_bTheoraInfoMade = false;
};
