/*
 * Turns the description of a small video into the bytes of an Ogg file, and patches such bytes
 * afterwards. oWriteSampleVideo runs a Theora encoder and, for a tone above 0 Hz, a Vorbis one;
 * each puts its packets into an Ogg stream of its own. DrainPages moves finished pages from either
 * stream to the end of one output, so the order of its calls is the order of pages in the file.
 * oSampleIntroVideo only supplies a description to encode. The two patching functions change bytes
 * in place, and the size one finishes by calling the checksum one.
 */
#include "oSampleVideoWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>

const std::uint8_t g_aSampleIntroBars[8][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                               {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {16, 16, 16}};

namespace
{
// The page only points into the stream's own buffers, which the next call on that stream may
// reuse, so both parts are copied at once.
void AppendPage(std::vector<std::uint8_t>& a_rvOut, const ogg_page& a_rPage)
{
    a_rvOut.insert(a_rvOut.end(), a_rPage.header, a_rPage.header + a_rPage.header_len);
    a_rvOut.insert(a_rvOut.end(), a_rPage.body, a_rPage.body + a_rPage.body_len);
}

// Without the flush libogg hands out a page only when enough data has gathered; with it, whatever
// is waiting is forced out, however small the page.
void DrainPages(std::vector<std::uint8_t>& a_rvOut, ogg_stream_state& a_rStream, bool a_bFlush)
{
    ogg_page oPage;
    while ((a_bFlush ? ogg_stream_flush(&a_rStream, &oPage) : ogg_stream_pageout(&a_rStream, &oPage)) > 0)
        AppendPage(a_rvOut, oPage);
}

// Halves go up, and the value is clamped before the cast because converting an out-of-range float
// to a byte is undefined: 179.6 gives 180, 300 gives 255, -3 gives 0.
std::uint8_t Round(float a_f)
{
    const float f = std::floor(a_f + 0.5f);
    return std::uint8_t(f < 0.0f ? 0.0f : f > 255.0f ? 255.0f : f);
}
} // namespace

// The luma weights add up to 219, so Y runs from 16 to 235; each chroma row adds up to 0, so greys
// land on 128. The grey 191 gives 16 + 219 * 191 / 255 = 180.04, so Y is 180 with both chroma
// values 128.
oSSampleVideoSamples oSampleVideoFromRgb(std::uint8_t a_uR, std::uint8_t a_uG, std::uint8_t a_uB)
{
    const float r = float(a_uR), g = float(a_uG), b = float(a_uB);
    oSSampleVideoSamples o;
    o.m_uY = Round(16.0f + (65.481f * r + 128.553f * g + 24.966f * b) / 255.0f);
    o.m_uCb = Round(128.0f + (-37.797f * r - 74.203f * g + 112.0f * b) / 255.0f);
    o.m_uCr = Round(128.0f + (112.0f * r - 93.786f * g - 18.214f * b) / 255.0f);
    return o;
}

oSSampleVideo oSampleIntroVideo()
{
    oSSampleVideo o;
    // 59 by 44 macroblocks of 16. The picture, with its offset of 4, ends at 938 by 698 and so
    // lies inside the frame.
    o.m_uFrameWidth = 944;
    o.m_uFrameHeight = 704;
    o.m_uPictureX = 4;
    o.m_uPictureY = 4;
    o.m_uPictureWidth = 934;
    o.m_uPictureHeight = 694;
    o.m_uFpsNumerator = 30;
    o.m_uFpsDenominator = 1;
    o.m_uFrames = 60;
    o.m_iQuality = 48;
    o.m_fToneHz = 440.0f;
    o.m_fnSamples = [](std::uint32_t, std::uint32_t a_uX, std::uint32_t)
    {
        // Eight bars across the picture region (the frame's edges repeat
        // the outer bars).
        const std::int64_t iX = std::int64_t(a_uX) - 4;
        // The 4 and 934 repeat the picture's offset and width set above and must change with them.
        // Column 500 gives 496 * 8 / 934 = 4, the fifth bar; columns 0 to 3 are negative and take
        // bar 0; column 943 would give 8 and is held at 7.
        const std::int64_t iBar = iX < 0 ? 0 : iX * 8 / 934 > 7 ? 7 : iX * 8 / 934;
        const std::uint8_t* pRgb = g_aSampleIntroBars[iBar];
        return oSampleVideoFromRgb(pRgb[0], pRgb[1], pRgb[2]);
    };
    return o;
}

std::vector<std::uint8_t> oWriteSampleVideo(const oSSampleVideo& a_rVideo)
{
    std::vector<std::uint8_t> vOut;
    const std::uint32_t uW = a_rVideo.m_uFrameWidth, uH = a_rVideo.m_uFrameHeight;
    th_info oInfo;
    th_info_init(&oInfo);
    oInfo.frame_width = uW;
    oInfo.frame_height = uH;
    oInfo.pic_width = a_rVideo.m_uPictureWidth ? a_rVideo.m_uPictureWidth : uW;
    oInfo.pic_height = a_rVideo.m_uPictureHeight ? a_rVideo.m_uPictureHeight : uH;
    oInfo.pic_x = a_rVideo.m_uPictureX;
    oInfo.pic_y = a_rVideo.m_uPictureY;
    oInfo.fps_numerator = a_rVideo.m_uFpsNumerator;
    oInfo.fps_denominator = a_rVideo.m_uFpsDenominator;
    oInfo.aspect_numerator = 1;
    oInfo.aspect_denominator = 1;
    oInfo.colorspace = TH_CS_UNSPECIFIED;
    oInfo.pixel_fmt = th_pixel_fmt(a_rVideo.m_iPixelFormat);
    // With a target bitrate of 0, libtheora goes by the quality below.
    oInfo.target_bitrate = 0;
    oInfo.quality = a_rVideo.m_iQuality;
    // The low 6 bits of a granule position count the frames since the last keyframe, which limits
    // the keyframe distance to 64.
    oInfo.keyframe_granule_shift = 6;
    th_enc_ctx* pEncoder = th_encode_alloc(&oInfo);
    th_info_clear(&oInfo);
    if (pEncoder == nullptr)
        return vOut;

    ogg_stream_state oVideo, oSound;
    // The serial numbers tell the two streams' pages apart, so they must differ. Both streams are
    // set up even without a tone, which lets the end clear both unconditionally.
    ogg_stream_init(&oVideo, 0x7E0);
    ogg_stream_init(&oSound, 0x50D);
    th_comment oComment;
    th_comment_init(&oComment);
    ogg_packet oPacket;
    // The Vorbis objects below are initialised, used and cleared only under this flag.
    const bool bSound = a_rVideo.m_fToneHz > 0.0f;
    vorbis_info oVorbis;
    vorbis_comment oVorbisComment;
    vorbis_dsp_state oDsp;
    vorbis_block oBlock;
    const long lRate = 22050;

    // The Theora stream's first page, then the Vorbis one: every
    // beginning-of-stream page before any other.
    if (th_encode_flushheader(pEncoder, &oComment, &oPacket) > 0)
        ogg_stream_packetin(&oVideo, &oPacket);
    DrainPages(vOut, oVideo, true);
    if (bSound)
    {
        vorbis_info_init(&oVorbis);
        vorbis_encode_init_vbr(&oVorbis, 1, lRate, 0.1f);
        vorbis_comment_init(&oVorbisComment);
        vorbis_analysis_init(&oDsp, &oVorbis);
        vorbis_block_init(&oDsp, &oBlock);
        ogg_packet oIdent, oComments, oCodes;
        vorbis_analysis_headerout(&oDsp, &oVorbisComment, &oIdent, &oComments, &oCodes);
        ogg_stream_packetin(&oSound, &oIdent);
        DrainPages(vOut, oSound, true);
        // These two packets wait in the stream until the remaining Theora headers are written;
        // only the identification packet was flushed to a page of its own.
        ogg_stream_packetin(&oSound, &oComments);
        ogg_stream_packetin(&oSound, &oCodes);
    }
    // libtheora takes pictures only after this call has run dry. The flushes that follow end the
    // header pages, so picture and sound data start on fresh ones.
    while (th_encode_flushheader(pEncoder, &oComment, &oPacket) > 0)
        ogg_stream_packetin(&oVideo, &oPacket);
    DrainPages(vOut, oVideo, true);
    if (bSound)
        DrainPages(vOut, oSound, true);

    // The pictures.
    const std::uint32_t uCw = a_rVideo.m_iPixelFormat == 3 ? uW : uW / 2;
    const std::uint32_t uCh = a_rVideo.m_iPixelFormat == 0 ? uH / 2 : uH;
    std::vector<unsigned char> vY(std::size_t(uW) * uH), vCb(std::size_t(uCw) * uCh), vCr(vCb.size());
    // The planes point into the vectors, which therefore must not be resized while frames are
    // encoded. The rows are packed, so each stride equals the plane's width.
    th_ycbcr_buffer aPlanes;
    aPlanes[0] = {int(uW), int(uH), int(uW), vY.data()};
    aPlanes[1] = {int(uCw), int(uCh), int(uCw), vCb.data()};
    aPlanes[2] = {int(uCw), int(uCh), int(uCw), vCr.data()};
    const std::uint32_t uXStep = uW / uCw, uYStep = uH / uCh;
    for (std::uint32_t uFrame = 0; uFrame < a_rVideo.m_uFrames; ++uFrame)
    {
        for (std::uint32_t uY = 0; uY < uH; ++uY)
            for (std::uint32_t uX = 0; uX < uW; ++uX)
            {
                const oSSampleVideoSamples o =
                    a_rVideo.m_fnSamples ? a_rVideo.m_fnSamples(uFrame, uX, uY) : oSSampleVideoSamples{};
                vY[std::size_t(uY) * uW + uX] = o.m_uY;
                // Chroma is picked and not averaged: with steps of 2, position (6, 4) fills chroma
                // sample (3, 2), and (7, 4) sets only luma.
                if (uX % uXStep == 0 && uY % uYStep == 0)
                {
                    const std::size_t uAt = std::size_t(uY / uYStep) * uCw + uX / uXStep;
                    vCb[uAt] = o.m_uCb;
                    vCr[uAt] = o.m_uCr;
                }
            }
        if (th_encode_ycbcr_in(pEncoder, aPlanes) != 0)
            break;
        // The flag is true for the last frame, which makes libtheora mark its packet as the end of
        // the stream.
        while (th_encode_packetout(pEncoder, uFrame + 1 == a_rVideo.m_uFrames, &oPacket) > 0)
            ogg_stream_packetin(&oVideo, &oPacket);
        DrainPages(vOut, oVideo, false);
    }
    DrainPages(vOut, oVideo, true);

    if (bSound)
    {
        // 60 frames at 30 / 1 give 2 s and so 44100 samples. A numerator of 0 is replaced by 1 to
        // avoid dividing by zero.
        const double dSeconds = double(a_rVideo.m_uFrames) * a_rVideo.m_uFpsDenominator /
                                (a_rVideo.m_uFpsNumerator ? a_rVideo.m_uFpsNumerator : 1);
        const long lSamples = long(dSeconds * double(lRate));
        // The <= allows one more pass with a count of 0, which tells Vorbis that the input has
        // ended. For 44100 samples there are 43 passes of 1024, one of 68 and the empty one, which
        // leaves by the break.
        for (long lAt = 0; lAt <= lSamples;)
        {
            const long lCount = lAt == lSamples ? 0 : (lSamples - lAt < 1024 ? lSamples - lAt : 1024);
            if (lCount > 0)
            {
                float** ppBuffer = vorbis_analysis_buffer(&oDsp, int(lCount));
                // The phase comes from the sample's place in the whole tone, so the sine runs on
                // unbroken from one chunk to the next.
                for (long i = 0; i < lCount; ++i)
                    ppBuffer[0][i] = 0.3f * float(std::sin(2.0 * 3.14159265358979 * a_rVideo.m_fToneHz *
                                                           double(lAt + i) / double(lRate)));
            }
            vorbis_analysis_wrote(&oDsp, int(lCount));
            // One chunk may complete no block or several, and a finished block may release several
            // packets, so both levels are drained until nothing is left.
            while (vorbis_analysis_blockout(&oDsp, &oBlock) == 1)
            {
                vorbis_analysis(&oBlock, nullptr);
                vorbis_bitrate_addblock(&oBlock);
                while (vorbis_bitrate_flushpacket(&oDsp, &oPacket) == 1)
                    ogg_stream_packetin(&oSound, &oPacket);
            }
            DrainPages(vOut, oSound, false);
            if (lCount == 0)
                break;
            lAt += lCount;
        }
        DrainPages(vOut, oSound, true);
        // Cleared in the reverse order of setup: the block and the dsp state build on the info, so
        // that goes last.
        vorbis_block_clear(&oBlock);
        vorbis_dsp_clear(&oDsp);
        vorbis_comment_clear(&oVorbisComment);
        vorbis_info_clear(&oVorbis);
    }
    th_comment_clear(&oComment);
    th_encode_free(pEncoder);
    ogg_stream_clear(&oVideo);
    ogg_stream_clear(&oSound);
    return vOut;
}

bool oWriteSampleVideoFile(const oSSampleVideo& a_rVideo, const std::string& a_sPath)
{
    const std::vector<std::uint8_t> vBytes = oWriteSampleVideo(a_rVideo);
    if (vBytes.empty())
        return false;
    std::FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = std::fwrite(vBytes.data(), 1, vBytes.size(), pFile) == vBytes.size();
    // fclose comes first in the expression, so the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disk only then.
    return std::fclose(pFile) == 0 && bWritten;
}

std::size_t oSetOggPageChecksums(std::uint8_t* a_pBytes, std::size_t a_uSize)
{
    // A page: "OggS", version, flags, granule (8), serial (4), sequence (4),
    // checksum (4), segment count, the segment table, then the body.
    constexpr std::size_t HeaderBytes = 27;
    std::size_t uSet = 0;
    std::size_t uAt = 0;
    while (uAt + HeaderBytes <= a_uSize)
    {
        // Where no page starts, the search moves on by one byte, so stray bytes between pages are
        // passed over.
        if (std::memcmp(a_pBytes + uAt, "OggS", 4) != 0)
        {
            ++uAt;
            continue;
        }
        const std::size_t uSegments = a_pBytes[uAt + 26];
        if (uAt + HeaderBytes + uSegments > a_uSize)
            break;
        std::size_t uBody = 0;
        // The body's length is the sum of the segment table: entries 255, 255 and 10 make 520
        // bytes.
        for (std::size_t i = 0; i < uSegments; ++i)
            uBody += a_pBytes[uAt + HeaderBytes + i];
        const std::size_t uHeader = HeaderBytes + uSegments;
        // The subtraction can't wrap, since the test above has shown that header and table fit.
        if (uBody > a_uSize - uAt - uHeader)
        {
            ++uAt;
            continue;
        }
        ogg_page oPage;
        oPage.header = a_pBytes + uAt;
        oPage.header_len = long(uHeader);
        oPage.body = a_pBytes + uAt + uHeader;
        oPage.body_len = long(uBody);
        // The page points into the caller's bytes, so libogg writes the checksum right there,
        // zeroing the old one before it computes.
        ogg_page_checksum_set(&oPage);
        ++uSet;
        uAt += uHeader + uBody;
    }
    return uSet;
}

bool oSetTheoraDeclaredSize(std::vector<std::uint8_t>& a_rvBytes, std::uint32_t a_uMacroblocksX,
                            std::uint32_t a_uMacroblocksY, std::uint32_t a_uPictureWidth,
                            std::uint32_t a_uPictureHeight)
{
    // "\x80theora", three version bytes, FMBW and FMBH (16 bits), PICW and
    // PICH (24 bits), all big-endian.
    static const std::uint8_t s_aMagic[7] = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
    constexpr std::size_t FieldsEnd = 7 + 3 + 2 + 2 + 3 + 3;
    for (std::size_t uAt = 0; uAt + FieldsEnd <= a_rvBytes.size(); ++uAt)
    {
        if (std::memcmp(a_rvBytes.data() + uAt, s_aMagic, sizeof s_aMagic) != 0)
            continue;
        // Skips the 7 magic and 3 version bytes. A width of 59 macroblocks is stored as 0, 59 and
        // a picture width of 934 as 0, 3, 166; bits above a field's size are dropped.
        std::uint8_t* p = a_rvBytes.data() + uAt + 10;
        p[0] = std::uint8_t(a_uMacroblocksX >> 8);
        p[1] = std::uint8_t(a_uMacroblocksX);
        p[2] = std::uint8_t(a_uMacroblocksY >> 8);
        p[3] = std::uint8_t(a_uMacroblocksY);
        p[4] = std::uint8_t(a_uPictureWidth >> 16);
        p[5] = std::uint8_t(a_uPictureWidth >> 8);
        p[6] = std::uint8_t(a_uPictureWidth);
        p[7] = std::uint8_t(a_uPictureHeight >> 16);
        p[8] = std::uint8_t(a_uPictureHeight >> 8);
        p[9] = std::uint8_t(a_uPictureHeight);
        // Has to follow the edits, because a page's checksum covers its body and the old one no
        // longer fits.
        oSetOggPageChecksums(a_rvBytes.data(), a_rvBytes.size());
        return true;
    }
    return false;
}
