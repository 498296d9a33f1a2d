#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"

#include "Common/Files/oOpenFileHandle.h"

#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// The one conversion of every path: BT.601 video range to RGB in 16.16
// fixed point, with L = (Y - 16) x YuvLuma and Cb, Cr less 128,
//     R = L + Cr x YuvCrR,  G = L - Cb x YuvCbG - Cr x YuvCrG,
//     B = L + Cb x YuvCbB,
// each rounded (+ 32768), shifted down by 16 and clamped to 0..255.
constexpr std::int32_t s_iYuvLuma = 76309, s_iYuvCrR = 104597, s_iYuvCbG = 25675, s_iYuvCrG = 53279,
                       s_iYuvCbB = 132201;
// The vector paths take a coefficient c as h x 65536 + l: the h part a small
// multiple of the sample made by adds and shifted up 16 bits, the l part
// (within 16 bits) a 16-bit product.
constexpr std::int32_t YuvHigh(std::int32_t a_iCoef)
{
    return (a_iCoef + 32768) >> 16;
}
constexpr std::int32_t YuvLow(std::int32_t a_iCoef)
{
    return a_iCoef - YuvHigh(a_iCoef) * 65536;
}
static_assert(YuvHigh(s_iYuvLuma) == 1 && YuvHigh(s_iYuvCrR) == 2 && YuvHigh(-s_iYuvCbG) == 0 &&
                  YuvHigh(-s_iYuvCrG) == -1 && YuvHigh(s_iYuvCbB) == 2,
              "the vector paths make these multiples of the samples with adds");
// The l parts as the vectors' 16-bit coefficients (G's two in one pair:
// Cb's low half, Cr's high half).
constexpr std::int32_t s_iYuvLumaLow = YuvLow(s_iYuvLuma) & 0xFFFF;
constexpr std::int32_t s_iYuvRLow = YuvLow(s_iYuvCrR) & 0xFFFF;
constexpr std::int32_t s_iYuvGLowPair =
    std::int32_t((std::uint32_t(YuvLow(-s_iYuvCrG)) << 16) | (std::uint32_t(YuvLow(-s_iYuvCbG)) & 0xFFFFu));
constexpr std::int32_t s_iYuvBLow = YuvLow(s_iYuvCbB) & 0xFFFF;

// The clamp of the RGBA conversion: indices -384 to 639, 0 below 0 and 255
// above 255 (the widest results of the BT.601 sums stay inside).
constexpr std::int32_t s_iClampLow = -384;
constexpr std::array<std::uint8_t, 1024> MakeClampTable()
{
    std::array<std::uint8_t, 1024> aTable{};
    for (std::int32_t i = 0; i < 1024; ++i)
    {
        const std::int32_t iValue = i + s_iClampLow;
        aTable[std::size_t(i)] = std::uint8_t(iValue < 0 ? 0 : iValue > 255 ? 255 : iValue);
    }
    return aTable;
}
constexpr std::array<std::uint8_t, 1024> s_aClamp = MakeClampTable();

// (Y - 16) x YuvLuma for every luma sample.
constexpr std::array<std::int32_t, 256> MakeLumaTable()
{
    std::array<std::int32_t, 256> aTable{};
    for (std::int32_t i = 0; i < 256; ++i)
        aTable[std::size_t(i)] = (i - 16) * s_iYuvLuma;
    return aTable;
}
constexpr std::array<std::int32_t, 256> s_aLuma = MakeLumaTable();

inline std::uint8_t Clamp(std::int32_t a_iValue)
{
    return s_aClamp[std::size_t(a_iValue - s_iClampLow)];
}

inline void Rgba(std::int32_t a_iY, std::int32_t a_iCb, std::int32_t a_iCr, std::uint8_t* a_pOut)
{
    const std::int32_t iY = (a_iY - 16) * s_iYuvLuma;
    a_pOut[0] = Clamp((iY + a_iCr * s_iYuvCrR + 32768) >> 16);
    a_pOut[1] = Clamp((iY - a_iCb * s_iYuvCbG - a_iCr * s_iYuvCrG + 32768) >> 16);
    a_pOut[2] = Clamp((iY + a_iCb * s_iYuvCbB + 32768) >> 16);
    a_pOut[3] = 255;
}
} // namespace

oCTheoraVideoDecoder::oCTheoraVideoDecoder()
{
    ResetFields();
}

void oCTheoraVideoDecoder::ResetFields()
{
    std::memset(&m_oSync, 0, sizeof(m_oSync));
    std::memset(&m_oPage, 0, sizeof(m_oPage));
    std::memset(&m_oPacket, 0, sizeof(m_oPacket));
    std::memset(&m_oVorbisStream, 0, sizeof(m_oVorbisStream));
    std::memset(&m_oVorbisInfo, 0, sizeof(m_oVorbisInfo));
    std::memset(&m_oVorbisDsp, 0, sizeof(m_oVorbisDsp));
    std::memset(&m_oVorbisBlock, 0, sizeof(m_oVorbisBlock));
    std::memset(&m_oVorbisComment, 0, sizeof(m_oVorbisComment));
    std::memset(&m_oTheoraStream, 0, sizeof(m_oTheoraStream));
    std::memset(&m_oTheoraInfo, 0, sizeof(m_oTheoraInfo));
    std::memset(&m_oTheoraComment, 0, sizeof(m_oTheoraComment));
    m_iVorbisHeaders = 0;
    m_pContext = nullptr;
    m_pSetup = nullptr;
    m_iPixelFormat = 0;
    m_iTheoraHeaders = 0;
    m_iPpMaximum = m_iPpLevel = m_iPpChange = 0;
    m_pFile = nullptr;
    m_bHeadersBehind = false;
    m_bFrameReady = false;
    m_iReadyGranule = 0;
    m_dReadyEndTime = 0.0;
    m_dLastShownEndTime = -1.0;
    m_bEndOfFile = false;
    m_bDamaged = false;
    m_bTheoraEnded = m_bVorbisEnded = false;
    m_bFileExhausted = false;
    m_bSyncMade = m_bVorbisMade = m_bVorbisDecoderMade = m_bTheoraInfoMade = false;
}

oIVideoDecoder::oSSize oCTheoraVideoDecoder::GetFrameSize() const
{
    if (m_iTheoraHeaders == 0)
        return {};
    return {std::int32_t(m_oTheoraInfo.frame_width), std::int32_t(m_oTheoraInfo.frame_height)};
}

oIVideoDecoder::oSSize oCTheoraVideoDecoder::GetPictureSize() const
{
    if (m_iTheoraHeaders == 0)
        return {};
    return {std::int32_t(m_oTheoraInfo.pic_width), std::int32_t(m_oTheoraInfo.pic_height)};
}

oIVideoDecoder::oSSize oCTheoraVideoDecoder::GetPictureOffset() const
{
    if (m_iTheoraHeaders == 0)
        return {};
    return {std::int32_t(m_oTheoraInfo.pic_x), std::int32_t(m_oTheoraInfo.pic_y)};
}

bool oCTheoraVideoDecoder::ReadFile(char* a_pTo, std::uint32_t a_uBytes, std::uint32_t& a_ruRead)
{
    a_ruRead = std::uint32_t(std::fread(a_pTo, 1, a_uBytes, m_pFile));
    return !std::ferror(m_pFile);
}

bool oCTheoraVideoDecoder::ReadChunk()
{
    if (m_bFileExhausted || m_pFile == nullptr)
        return false;
    char* pBuffer = ogg_sync_buffer(&m_oSync, long(ChunkBytes));
    if (pBuffer == nullptr)
    {
        m_bFileExhausted = true;
        return false;
    }
    std::uint32_t uRead = 0;
    const bool bFine = ReadFile(pBuffer, ChunkBytes, uRead);
    if (uRead > 0)
        ogg_sync_wrote(&m_oSync, long(uRead));
    // A read error ends the file as its end does: nothing more comes.
    if (!bFine || uRead < ChunkBytes)
        m_bFileExhausted = true;
    return uRead > 0;
}

void oCTheoraVideoDecoder::PageIntoStreams()
{
    // A page of another stream is refused by ogg_stream_pagein.
    const bool bLast = ogg_page_eos(&m_oPage) != 0;
    if (m_iTheoraHeaders != 0 && ogg_stream_pagein(&m_oTheoraStream, &m_oPage) == 0 && bLast)
        m_bTheoraEnded = true;
    if (m_iVorbisHeaders != 0)
    {
        if (ogg_stream_pagein(&m_oVorbisStream, &m_oPage) == 0 && bLast)
            m_bVorbisEnded = true;
        // Past its headers no sound is decoded: its packets are dropped as
        // they come, so that the stream holds no more than a page.
        if (m_iVorbisHeaders >= 3)
        {
            ogg_packet oDropped;
            int iGot = 0;
            while ((iGot = ogg_stream_packetout(&m_oVorbisStream, &oDropped)) != 0)
                if (iGot < 0)
                    m_bDamaged = true;
        }
    }
}

int oCTheoraVideoDecoder::NextPage()
{
    const int iPage = ogg_sync_pageout(&m_oSync, &m_oPage);
    // Bytes skipped: a page whose checksum failed, or bytes that are no page.
    if (iPage < 0)
        m_bDamaged = true;
    return iPage;
}

void oCTheoraVideoDecoder::AtTheEndOfTheFile()
{
    m_bEndOfFile = true;
    // A file cut short ends before the last page of a stream it decodes.
    if ((m_iTheoraHeaders != 0 && !m_bTheoraEnded) || (m_iVorbisHeaders != 0 && !m_bVorbisEnded))
        m_bDamaged = true;
}

bool oCTheoraVideoDecoder::Refuse()
{
    Close();
    return false;
}

bool oCTheoraVideoDecoder::Open(oSStringRef a_Path, bool a_bWithSound)
{
    Close();
    const oCString sPath(a_Path);
    if (!oOpenFileHandle(&m_pFile, sPath.GetText(), oFileModeReadBinary))
    {
        m_pFile = nullptr;
        return false;
    }
    char acMagic[4] = {};
    if (std::fread(acMagic, 1, 4, m_pFile) != 4 || std::memcmp(acMagic, "OggS", 4) != 0 || !oFileRewind(m_pFile))
        return Refuse();

    ogg_sync_init(&m_oSync);
    m_bSyncMade = true;
    vorbis_info_init(&m_oVorbisInfo);
    vorbis_comment_init(&m_oVorbisComment);
    m_bVorbisMade = true;
    th_comment_init(&m_oTheoraComment);
    th_info_init(&m_oTheoraInfo);
    m_bTheoraInfoMade = true;

    // Beginning-of-stream pages: the first Theora stream, the first Vorbis
    // one when sound is asked for; the first other page ends them.
    while (!m_bHeadersBehind && ReadChunk())
    {
        while (NextPage() > 0)
        {
            if (!ogg_page_bos(&m_oPage))
            {
                PageIntoStreams();
                m_bHeadersBehind = true;
                break;
            }
            ogg_stream_state oTest;
            ogg_stream_init(&oTest, ogg_page_serialno(&m_oPage));
            ogg_stream_pagein(&oTest, &m_oPage);
            const bool bPacket = ogg_stream_packetout(&oTest, &m_oPacket) == 1;
            if (bPacket && m_iTheoraHeaders == 0 &&
                th_decode_headerin(&m_oTheoraInfo, &m_oTheoraComment, &m_pSetup, &m_oPacket) >= 0)
            {
                std::memcpy(&m_oTheoraStream, &oTest, sizeof(oTest));
                m_iTheoraHeaders = 1;
            }
            else if (bPacket && a_bWithSound && m_iVorbisHeaders == 0 &&
                     vorbis_synthesis_headerin(&m_oVorbisInfo, &m_oVorbisComment, &m_oPacket) >= 0)
            {
                std::memcpy(&m_oVorbisStream, &oTest, sizeof(oTest));
                m_iVorbisHeaders = 1;
            }
            else
            {
                ogg_stream_clear(&oTest);
            }
        }
    }

    // The remaining header packets. A file that ends before they all came
    // is refused: no more bytes will bring them.
    for (;;)
    {
        if ((m_iTheoraHeaders == 0 || m_iTheoraHeaders >= 3) && (m_iVorbisHeaders == 0 || m_iVorbisHeaders >= 3))
            break;
        int iGot = 0;
        while (m_iTheoraHeaders != 0 && m_iTheoraHeaders < 3 &&
               (iGot = ogg_stream_packetout(&m_oTheoraStream, &m_oPacket)) != 0)
        {
            // A gap fills no packet: it counts, as a lost header would.
            if (iGot > 0)
                th_decode_headerin(&m_oTheoraInfo, &m_oTheoraComment, &m_pSetup, &m_oPacket);
            ++m_iTheoraHeaders;
        }
        while (m_iVorbisHeaders != 0 && m_iVorbisHeaders < 3 &&
               (iGot = ogg_stream_packetout(&m_oVorbisStream, &m_oPacket)) != 0)
        {
            if (iGot > 0)
                vorbis_synthesis_headerin(&m_oVorbisInfo, &m_oVorbisComment, &m_oPacket);
            ++m_iVorbisHeaders;
        }
        if (NextPage() > 0)
            PageIntoStreams();
        else if (!ReadChunk())
            return Refuse();
    }

    if (m_iTheoraHeaders != 0)
    {
        // The conversion takes 2 x 2 blocks of a 4:2:0 frame into the
        // owner's buffer of the frame's size: anything else is refused, and
        // before the decoder is made, which claims its frame buffers at once
        // (a header of 65520 a side, a few bytes, would cost gigabytes).
        const th_info& rInfo = m_oTheoraInfo;
        const bool bSides = rInfo.frame_width != 0 && rInfo.frame_height != 0 && rInfo.frame_width <= MaxSide &&
                            rInfo.frame_height <= MaxSide &&
                            std::uint64_t(rInfo.frame_width) * rInfo.frame_height <= MaxPixels;
        const bool bRegion = std::uint64_t(rInfo.pic_x) + rInfo.pic_width <= rInfo.frame_width &&
                             std::uint64_t(rInfo.pic_y) + rInfo.pic_height <= rInfo.frame_height;
        if (rInfo.pixel_fmt != TH_PF_420 || !bSides || !bRegion)
            return Refuse();
        m_pContext = th_decode_alloc(&m_oTheoraInfo, m_pSetup);
        th_setup_free(m_pSetup);
        m_pSetup = nullptr;
        if (m_pContext == nullptr)
            return Refuse();
        m_iPixelFormat = rInfo.pixel_fmt;
        int iMaximum = 0;
        th_decode_ctl(m_pContext, TH_DECCTL_GET_PPLEVEL_MAX, &iMaximum, sizeof(iMaximum));
        m_iPpMaximum = iMaximum;
        m_iPpLevel = iMaximum;
        th_decode_ctl(m_pContext, TH_DECCTL_SET_PPLEVEL, &m_iPpLevel, sizeof(m_iPpLevel));
        m_iPpChange = 0;
    }
    else
    {
        th_info_clear(&m_oTheoraInfo);
        th_comment_clear(&m_oTheoraComment);
        th_setup_free(m_pSetup);
        m_pSetup = nullptr;
    }
    if (m_iVorbisHeaders != 0)
    {
        // Damaged headers make no decoder: the stream is still read past.
        m_bVorbisDecoderMade = vorbis_synthesis_init(&m_oVorbisDsp, &m_oVorbisInfo) == 0;
        if (m_bVorbisDecoderMade)
            vorbis_block_init(&m_oVorbisDsp, &m_oVorbisBlock);
    }
    else
    {
        vorbis_info_clear(&m_oVorbisInfo);
        vorbis_comment_clear(&m_oVorbisComment);
    }
    return true;
}

void oCTheoraVideoDecoder::Close()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    if (m_iVorbisHeaders != 0)
        ogg_stream_clear(&m_oVorbisStream);
    if (m_bVorbisDecoderMade)
    {
        vorbis_block_clear(&m_oVorbisBlock);
        vorbis_dsp_clear(&m_oVorbisDsp);
    }
    if (m_bVorbisMade)
    {
        vorbis_comment_clear(&m_oVorbisComment);
        vorbis_info_clear(&m_oVorbisInfo);
    }
    if (m_iTheoraHeaders != 0)
        ogg_stream_clear(&m_oTheoraStream);
    if (m_pContext != nullptr)
        th_decode_free(m_pContext);
    th_setup_free(m_pSetup);
    if (m_bTheoraInfoMade)
    {
        th_comment_clear(&m_oTheoraComment);
        th_info_clear(&m_oTheoraInfo);
    }
    if (m_bSyncMade)
        ogg_sync_clear(&m_oSync);
    ResetFields();
}

void oCTheoraVideoDecoder::Rewind(float)
{
    m_bFrameReady = false;
    m_dReadyEndTime = 0.0;
    m_iReadyGranule = -1;
    m_dLastShownEndTime = -1.0;
    m_bEndOfFile = false;
}

std::int32_t oCTheoraVideoDecoder::DecodeTo(const oSDecodeTime& a_rTime, std::uint8_t* a_pBuffer)
{
    const double dTarget = a_rTime.m_fTarget;
    for (;;)
    {
        while (m_pContext != nullptr && !m_bFrameReady)
        {
            const int iGot = ogg_stream_packetout(&m_oTheoraStream, &m_oPacket);
            if (iGot == 0)
                break;
            // A gap: a page of the stream is missing.
            if (iGot < 0)
            {
                m_bDamaged = true;
                continue;
            }
            if (m_iPpChange != 0)
            {
                m_iPpLevel += m_iPpChange;
                m_iPpLevel = m_iPpLevel < 0 ? 0 : m_iPpLevel > m_iPpMaximum ? m_iPpMaximum : m_iPpLevel;
                th_decode_ctl(m_pContext, TH_DECCTL_SET_PPLEVEL, &m_iPpLevel, sizeof(m_iPpLevel));
                m_iPpChange = 0;
            }
            if (m_oPacket.granulepos >= 0)
                th_decode_ctl(m_pContext, TH_DECCTL_SET_GRANPOS, &m_oPacket.granulepos, sizeof(m_oPacket.granulepos));
            const int iDecoded = th_decode_packetin(m_pContext, &m_oPacket, &m_iReadyGranule);
            if (iDecoded != 0 && iDecoded != TH_DUPFRAME)
            {
                if (iDecoded < 0)
                    m_bDamaged = true;
                continue;
            }
            const double dEnd = m_iReadyGranule >= 0 ? th_granule_time(m_pContext, m_iReadyGranule) : -1.0;
            if (dEnd >= dTarget)
            {
                m_bFrameReady = true;
                m_dReadyEndTime = dEnd;
            }
            else if (m_iPpLevel > 0)
            {
                m_iPpChange = -1;
            }
        }
        if (m_bFrameReady)
        {
            if (m_bEndOfFile)
                return EndOfFile;
            if (dTarget > m_dLastShownEndTime)
            {
                th_ycbcr_buffer aPlanes;
                th_decode_ycbcr_out(m_pContext, aPlanes);
                if (a_pBuffer != nullptr)
                    ConvertPicture(aPlanes, m_oTheoraInfo.frame_width, m_oTheoraInfo.frame_height, m_iPictureFormat,
                                   a_pBuffer);
                m_dLastShownEndTime = m_dReadyEndTime;
                m_bFrameReady = false;
                return NewPicture;
            }
            return NoPicture;
        }
        if (!ReadChunk())
        {
            AtTheEndOfTheFile();
            return EndOfFile;
        }
        int iPage = 0;
        while ((iPage = NextPage()) != 0)
            if (iPage > 0)
                PageIntoStreams();
    }
}

void oCTheoraVideoDecoder::ConvertPixel(std::uint8_t a_uY, std::uint8_t a_uCb, std::uint8_t a_uCr, std::uint8_t a_aOut[4])
{
    Rgba(a_uY, std::int32_t(a_uCb) - 128, std::int32_t(a_uCr) - 128, a_aOut);
}

namespace
{
#if defined(__SSE2__)
// Eight pixels of each of two rows sharing their four Cb and Cr samples (the
// same row twice for the last row of an odd height), the same integers as
// Rgba: each coefficient's h part goes in as a shift, its l part as a 16-bit
// product (YuvHigh, YuvLow), and the two saturating packs are the clamp to
// 0..255.
inline void RgbaEightTwoRows(const unsigned char* a_pY0, const unsigned char* a_pY1, const unsigned char* a_pCb,
                             const unsigned char* a_pCr, std::uint8_t* a_pOut0, std::uint8_t* a_pOut1)
{
    const __m128i oZero = _mm_setzero_si128();
    std::int32_t iCb4 = 0, iCr4 = 0;
    std::memcpy(&iCb4, a_pCb, 4);
    std::memcpy(&iCr4, a_pCr, 4);
    const __m128i oCb8 = _mm_cvtsi32_si128(iCb4), oCr8 = _mm_cvtsi32_si128(iCr4);
    const __m128i oCb = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(oCb8, oCb8), oZero), _mm_set1_epi16(128));
    const __m128i oCr = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(oCr8, oCr8), oZero), _mm_set1_epi16(128));
    // R: 2 Cr and Cr's l part; G: -Cr and the (Cb, Cr) pair's l parts in one
    // product; B: 2 Cb and Cb's l part; each with the rounding.
    const __m128i oRound = _mm_set1_epi32(32768);
    auto Wide = [&](__m128i a_oHigh, __m128i a_oPairs0, __m128i a_oPairs1, __m128i a_oCoef, __m128i& a_ro0,
                    __m128i& a_ro1) {
        a_ro0 = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(oZero, a_oHigh), _mm_madd_epi16(a_oPairs0, a_oCoef)),
                              oRound);
        a_ro1 = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(oZero, a_oHigh), _mm_madd_epi16(a_oPairs1, a_oCoef)),
                              oRound);
    };
    __m128i oR0, oR1, oG0, oG1, oB0, oB1;
    Wide(_mm_add_epi16(oCr, oCr), _mm_unpacklo_epi16(oCr, oZero), _mm_unpackhi_epi16(oCr, oZero),
         _mm_set1_epi32(s_iYuvRLow), oR0, oR1);
    Wide(_mm_sub_epi16(oZero, oCr), _mm_unpacklo_epi16(oCb, oCr), _mm_unpackhi_epi16(oCb, oCr),
         _mm_set1_epi32(s_iYuvGLowPair), oG0, oG1);
    Wide(_mm_add_epi16(oCb, oCb), _mm_unpacklo_epi16(oCb, oZero), _mm_unpackhi_epi16(oCb, oZero),
         _mm_set1_epi32(s_iYuvBLow), oB0, oB1);
    // Y: once itself and its l part.
    const __m128i oLuma = _mm_set1_epi32(s_iYuvLumaLow);
    const __m128i oAlpha = _mm_set1_epi8(static_cast<char>(0xFF));
    auto Row = [&](const unsigned char* a_pY, std::uint8_t* a_pOut) {
        const __m128i oY = _mm_sub_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pY)), oZero), _mm_set1_epi16(16));
        const __m128i oY0 = _mm_add_epi32(_mm_unpacklo_epi16(oZero, oY), _mm_madd_epi16(_mm_unpacklo_epi16(oY, oZero), oLuma));
        const __m128i oY1 = _mm_add_epi32(_mm_unpackhi_epi16(oZero, oY), _mm_madd_epi16(_mm_unpackhi_epi16(oY, oZero), oLuma));
        auto Channel = [&](__m128i a_o0, __m128i a_o1) {
            const __m128i o16 = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(oY0, a_o0), 16),
                                                _mm_srai_epi32(_mm_add_epi32(oY1, a_o1), 16));
            return _mm_packus_epi16(o16, o16);
        };
        const __m128i oRG = _mm_unpacklo_epi8(Channel(oR0, oR1), Channel(oG0, oG1));
        const __m128i oBA = _mm_unpacklo_epi8(Channel(oB0, oB1), oAlpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a_pOut), _mm_unpacklo_epi16(oRG, oBA));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a_pOut + 16), _mm_unpackhi_epi16(oRG, oBA));
    };
    Row(a_pY0, a_pOut0);
    if (a_pOut1 != a_pOut0)
        Row(a_pY1, a_pOut1);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define O_AVX2 __attribute__((target("avx2")))
// The sums in 16-bit lanes, one pixel a lane: a channel's 32-bit sum
// (luma term + chroma term + rounding) is taken as its high halves added
// with the carry of its low halves, which is the sum shifted down by 16, so
// the same integers as Rgba. A 16.16 product of a sample and a coefficient
// h x 65536 + l is h x sample + the high half of sample x l, with the low
// half of sample x l under it. Each chroma term keeps its high half and its
// low half with the top bit flipped (for the signed compare that finds the
// carry).
struct oSAvx2Chroma
{
    __m256i m_oHighR, m_oLowR, m_oHighG, m_oLowG, m_oHighB, m_oLowB;
};

// The bit carried out of the top of a + b, 16-bit lanes (0 or 1).
O_AVX2 inline __m256i Avx2CarryOut(__m256i a_oA, __m256i a_oB, __m256i a_oSum)
{
    return _mm256_srli_epi16(
        _mm256_or_si256(_mm256_and_si256(a_oA, a_oB), _mm256_andnot_si256(a_oSum, _mm256_or_si256(a_oA, a_oB))), 15);
}

// The chroma terms of 16 pixels (Cb and Cr less 128, each sample twice).
O_AVX2 inline oSAvx2Chroma Avx2ChromaTerms(__m256i a_oCb, __m256i a_oCr)
{
    oSAvx2Chroma o;
    // R: 2 Cr + Cr x l, + 32768: the low half's top bit flips and carries.
    const __m256i oRLow = _mm256_mullo_epi16(a_oCr, _mm256_set1_epi16(static_cast<short>(s_iYuvRLow)));
    o.m_oHighR = _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(a_oCr, a_oCr),
                                                   _mm256_mulhi_epi16(a_oCr, _mm256_set1_epi16(static_cast<short>(s_iYuvRLow)))),
                                  _mm256_srli_epi16(oRLow, 15));
    o.m_oLowR = oRLow;
    // G: -Cr + Cb x l(Cb) + Cr x l(Cr), + 32768.
    const __m256i oCoefCb = _mm256_set1_epi16(static_cast<short>(s_iYuvGLowPair & 0xFFFF));
    const __m256i oCoefCr = _mm256_set1_epi16(static_cast<short>((s_iYuvGLowPair >> 16) & 0xFFFF));
    const __m256i oCbLow = _mm256_mullo_epi16(a_oCb, oCoefCb), oCrLow = _mm256_mullo_epi16(a_oCr, oCoefCr);
    const __m256i oGLow = _mm256_add_epi16(oCbLow, oCrLow);
    o.m_oHighG = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_sub_epi16(_mm256_mulhi_epi16(a_oCb, oCoefCb), a_oCr), _mm256_mulhi_epi16(a_oCr, oCoefCr)),
        _mm256_add_epi16(Avx2CarryOut(oCbLow, oCrLow, oGLow), _mm256_srli_epi16(oGLow, 15)));
    o.m_oLowG = oGLow;
    // B: 2 Cb + Cb x l, + 32768.
    const __m256i oBLow = _mm256_mullo_epi16(a_oCb, _mm256_set1_epi16(static_cast<short>(s_iYuvBLow)));
    o.m_oHighB = _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(a_oCb, a_oCb),
                                                   _mm256_mulhi_epi16(a_oCb, _mm256_set1_epi16(static_cast<short>(s_iYuvBLow)))),
                                  _mm256_srli_epi16(oBLow, 15));
    o.m_oLowB = oBLow;
    return o;
}

// A channel's 16 sums, then as bytes clamped to 0..255 (the low eight of
// each 128-bit half twice). The carry of the low halves: chroma low > ~luma
// low, unsigned, compared signed with both top bits flipped.
O_AVX2 inline __m256i Avx2Channel(__m256i a_oYHigh, __m256i a_oYLowFlipped, __m256i a_oHigh, __m256i a_oLowFlipped)
{
    const __m256i oSum = _mm256_sub_epi16(_mm256_add_epi16(a_oYHigh, a_oHigh),
                                          _mm256_cmpgt_epi16(a_oLowFlipped, a_oYLowFlipped));
    return _mm256_packus_epi16(oSum, oSum);
}

O_AVX2 inline void Avx2Row(const unsigned char* a_pY, const oSAvx2Chroma& a_rC, std::uint8_t* a_pOut)
{
    const __m256i oLuma = _mm256_set1_epi16(static_cast<short>(s_iYuvLumaLow));
    const __m256i oY = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a_pY))),
                                        _mm256_set1_epi16(16));
    const __m256i oYHigh = _mm256_add_epi16(oY, _mm256_mulhi_epi16(oY, oLuma));
    // The low half's top bit flipped and the rest inverted: ~low ^ 0x8000.
    const __m256i oYLow = _mm256_xor_si256(_mm256_mullo_epi16(oY, oLuma), _mm256_set1_epi16(0x7FFF));
    const __m256i oRG = _mm256_unpacklo_epi8(Avx2Channel(oYHigh, oYLow, a_rC.m_oHighR, a_rC.m_oLowR),
                                             Avx2Channel(oYHigh, oYLow, a_rC.m_oHighG, a_rC.m_oLowG));
    const __m256i oBA = _mm256_unpacklo_epi8(Avx2Channel(oYHigh, oYLow, a_rC.m_oHighB, a_rC.m_oLowB),
                                             _mm256_set1_epi8(static_cast<char>(0xFF)));
    const __m256i oLow = _mm256_unpacklo_epi16(oRG, oBA), oHigh = _mm256_unpackhi_epi16(oRG, oBA);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_pOut), _mm256_permute2x128_si256(oLow, oHigh, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_pOut + 32), _mm256_permute2x128_si256(oLow, oHigh, 0x31));
}

// Sixteen pixels of each of two rows at a time, the integers of
// RgbaEightTwoRows in 16-bit lanes (the in-lane unpacks keep every pixel's
// bytes together; the last step puts the four quarters back in order).
// Returns the pixels done, a multiple of 16.
O_AVX2 std::uint32_t RgbaSixteensTwoRows(const unsigned char* a_pY0, const unsigned char* a_pY1,
                                         const unsigned char* a_pCb, const unsigned char* a_pCr,
                                         std::uint8_t* a_pOut0, std::uint8_t* a_pOut1, std::uint32_t a_uWidth)
{
    std::uint32_t uX = 0;
    for (; uX + 16 <= a_uWidth; uX += 16)
    {
        const __m128i oCb8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pCb + uX / 2));
        const __m128i oCr8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pCr + uX / 2));
        const __m256i oCb =
            _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(oCb8, oCb8)), _mm256_set1_epi16(128));
        const __m256i oCr =
            _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(oCr8, oCr8)), _mm256_set1_epi16(128));
        const oSAvx2Chroma oC = Avx2ChromaTerms(oCb, oCr);
        Avx2Row(a_pY0 + uX, oC, a_pOut0 + std::size_t(uX) * 4);
        if (a_pOut1 != a_pOut0)
            Avx2Row(a_pY1 + uX, oC, a_pOut1 + std::size_t(uX) * 4);
    }
    return uX;
}

// The pixels of two rows the widest vectors this machine has convert, from
// the row's start: a multiple of 16 with AVX2, else none.
std::uint32_t RgbaWideTwoRows(const unsigned char* a_pY0, const unsigned char* a_pY1, const unsigned char* a_pCb,
                              const unsigned char* a_pCr, std::uint8_t* a_pOut0, std::uint8_t* a_pOut1,
                              std::uint32_t a_uWidth)
{
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    return s_bAvx2 ? RgbaSixteensTwoRows(a_pY0, a_pY1, a_pCb, a_pCr, a_pOut0, a_pOut1, a_uWidth) : 0;
}
#undef O_AVX2
#else
std::uint32_t RgbaWideTwoRows(const unsigned char*, const unsigned char*, const unsigned char*, const unsigned char*,
                              std::uint8_t*, std::uint8_t*, std::uint32_t)
{
    return 0;
}
#endif
} // namespace

void oCTheoraVideoDecoder::ConvertPicture(const th_ycbcr_buffer a_aPlanes, std::uint32_t a_uWidth,
                                          std::uint32_t a_uHeight, std::int32_t a_iFormat, std::uint8_t* a_pBuffer)
{
    const std::ptrdiff_t iYStride = a_aPlanes[0].stride, iCStride = a_aPlanes[1].stride;
    const std::size_t uRow = std::size_t(a_uWidth) * 4;
    for (std::uint32_t uY = 0; uY < a_uHeight; uY += 2)
    {
        const unsigned char* pY0 = a_aPlanes[0].data + std::ptrdiff_t(uY) * iYStride;
        const unsigned char* pY1 = uY + 1 < a_uHeight ? pY0 + iYStride : pY0;
        const unsigned char* pCb = a_aPlanes[1].data + std::ptrdiff_t(uY / 2) * iCStride;
        const unsigned char* pCr = a_aPlanes[2].data + std::ptrdiff_t(uY / 2) * iCStride;
        std::uint8_t* pOut0 = a_pBuffer + std::size_t(uY) * uRow;
        std::uint8_t* pOut1 = uY + 1 < a_uHeight ? pOut0 + uRow : pOut0;
        if (a_iFormat == FormatRgba)
        {
            // The block's chroma sums once, each pixel's luma term from its
            // table: the same values as Rgba, a quarter of the products.
            std::uint32_t uX = RgbaWideTwoRows(pY0, pY1, pCb, pCr, pOut0, pOut1, a_uWidth);
#if defined(__SSE2__)
            for (; uX + 8 <= a_uWidth; uX += 8)
            {
                RgbaEightTwoRows(pY0 + uX, pY1 + uX, pCb + uX / 2, pCr + uX / 2, pOut0 + std::size_t(uX) * 4,
                                 pOut1 + std::size_t(uX) * 4);
            }
#endif
            for (; uX < a_uWidth; uX += 2)
            {
                const std::int32_t iCb = std::int32_t(pCb[uX / 2]) - 128, iCr = std::int32_t(pCr[uX / 2]) - 128;
                const std::int32_t iR = iCr * s_iYuvCrR + 32768, iG = 32768 - iCb * s_iYuvCbG - iCr * s_iYuvCrG,
                                   iB = iCb * s_iYuvCbB + 32768;
                const std::uint32_t uX1 = uX + 1 < a_uWidth ? uX + 1 : uX;
                const std::uint32_t auX[2] = {uX, uX1};
                for (std::uint32_t uSide = 0; uSide < 2; ++uSide)
                {
                    const std::uint32_t uAt = auX[uSide];
                    const std::int32_t iY0 = s_aLuma[pY0[uAt]], iY1 = s_aLuma[pY1[uAt]];
                    std::uint8_t* p0 = pOut0 + uAt * 4;
                    std::uint8_t* p1 = pOut1 + uAt * 4;
                    p0[0] = Clamp((iY0 + iR) >> 16), p0[1] = Clamp((iY0 + iG) >> 16), p0[2] = Clamp((iY0 + iB) >> 16);
                    p0[3] = 255;
                    p1[0] = Clamp((iY1 + iR) >> 16), p1[1] = Clamp((iY1 + iG) >> 16), p1[2] = Clamp((iY1 + iB) >> 16);
                    p1[3] = 255;
                }
            }
        }
        else
        {
            for (std::uint32_t uX = 0; uX < a_uWidth; uX += 2)
            {
                const std::uint8_t uCb = pCb[uX / 2], uCr = pCr[uX / 2];
                const std::uint32_t uX1 = uX + 1 < a_uWidth ? uX + 1 : uX;
                for (auto [pOut, pRowY] : {std::pair{pOut0, pY0}, std::pair{pOut1, pY1}})
                {
                    std::uint8_t* p = pOut + uX * 4;
                    p[0] = pRowY[uX], p[1] = uCb, p[2] = uCr, p[3] = 255;
                    p = pOut + uX1 * 4;
                    p[0] = pRowY[uX1], p[1] = uCb, p[2] = uCr, p[3] = 255;
                }
            }
        }
    }
}

