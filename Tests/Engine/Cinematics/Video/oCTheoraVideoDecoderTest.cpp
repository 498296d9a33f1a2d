#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Engine/Cinematics/Video/oIVideoDecoder.h"
#include "Platform/Audio/oAudioDecoder.h"
#include "TestHelpers.h"
#include "VideoTestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_VIDEO_TEST_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_VIDEO_TEST_HEAP_HOOKS 1
#endif
#if defined(KORVEL_VIDEO_TEST_HEAP_HOOKS)
#include <sanitizer/allocator_interface.h>
#endif

namespace
{
// The largest single block the heap gave while a probe was open (the
// sanitizer's allocation hooks; not counted in other builds).
struct oSHeapProbe
{
    static std::atomic<bool>& Open()
    {
        static std::atomic<bool> s_bOpen{false};
        return s_bOpen;
    }
    static std::atomic<std::size_t>& Largest()
    {
        static std::atomic<std::size_t> s_uLargest{0};
        return s_uLargest;
    }
    static bool Available()
    {
#if defined(KORVEL_VIDEO_TEST_HEAP_HOOKS)
        static const bool s_bInstalled =
            __sanitizer_install_malloc_and_free_hooks(
                [](const volatile void*, std::size_t a_uSize)
                {
                    if (!Open().load(std::memory_order_relaxed))
                        return;
                    std::size_t uSeen = Largest().load(std::memory_order_relaxed);
                    while (a_uSize > uSeen && !Largest().compare_exchange_weak(uSeen, a_uSize))
                    {
                    }
                },
                [](const volatile void*) {}) != 0;
        return s_bInstalled;
#else
        return false;
#endif
    }
    oSHeapProbe()
    {
        Largest() = 0;
        Open() = true;
    }
    ~oSHeapProbe() { Open() = false; }
};

class oCTheoraDecoderTest : public ::testing::Test
{
protected:
    // Writes the bytes as "<name>" and opens them.
    bool OpenBytes(const std::vector<std::uint8_t>& a_rvBytes, bool a_bSound = true, std::int32_t a_iFormat = 1)
    {
        WriteBytes(m_oFolder.Native("clip.ogv"), a_rvBytes);
        return m_oDecoder.OpenVideo(oSStringRef(m_oFolder.Native("clip.ogv")), a_bSound, a_iFormat);
    }
    std::vector<std::uint8_t> Buffer() const
    {
        const oIVideoDecoder::oSSize o = m_oDecoder.GetFrameSize();
        return std::vector<std::uint8_t>(std::size_t(o.m_iX) * std::size_t(o.m_iY) * 4, 0xEE);
    }
    void TearDown() override { m_oDecoder.CloseVideo(); }

    oCFilesTestFolder m_oFolder;
    oCTheoraVideoDecoder m_oDecoder;
};
} // namespace

// Files the decoder cannot show are refused at Open, leaving it closed.
TEST_F(oCTheoraDecoderTest, RefusedFiles)
{
    oSSampleVideo o444 = FlatVideo(2);
    o444.m_iPixelFormat = 3;
    oSSampleVideo o422 = FlatVideo(2);
    o422.m_iPixelFormat = 2;
    oSSampleVideo oWide = FlatVideo(1);
    oWide.m_uFrameWidth = 16400;
    oWide.m_uFrameHeight = 16;
    oSSampleVideo oSounding = FlatVideo(3);
    oSounding.m_fToneHz = 440.0f;
    const std::vector<std::uint8_t> vSounding = oWriteSampleVideo(oSounding);
    // The headers of both streams end after the fourth page (two
    // beginning-of-stream pages, the rest of each stream's headers).
    std::size_t uHeaders = 0;
    for (int iPage = 0; iPage < 4; ++iPage)
        uHeaders += std::size_t(27 + vSounding[uHeaders + 26]) +
                    [&] {
                        std::size_t uBody = 0;
                        for (std::size_t i = 0; i < vSounding[uHeaders + 26]; ++i)
                            uBody += vSounding[uHeaders + 27 + i];
                        return uBody;
                    }();
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vBytes;
    };
    const oSCase aCases[] = {
        {"three bytes", {'O', 'g', 'g'}},
        {"not OggS", {'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"cut before the last header", std::vector<std::uint8_t>(vSounding.begin(), vSounding.begin() + std::ptrdiff_t(uHeaders) - 30)},
        {"4:4:4", oWriteSampleVideo(o444)},
        {"4:2:2", oWriteSampleVideo(o422)},
        {"wider than 16384", oWriteSampleVideo(oWide)},
    };
    for (const oSCase& rCase : aCases)
    {
        m_oDecoder.CloseVideo();
        ASSERT_FALSE(rCase.m_vBytes.empty()) << rCase.m_pWhat;
        EXPECT_FALSE(OpenBytes(rCase.m_vBytes)) << rCase.m_pWhat;
        EXPECT_FALSE(m_oDecoder.m_bOpened) << rCase.m_pWhat;
        EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 0) << rCase.m_pWhat;
    }
    EXPECT_FALSE(m_oDecoder.OpenVideo(oSStringRef(m_oFolder.Native("absent.ogv")), true, 0));
    // The whole file opens, with its sound decoder set up.
    EXPECT_TRUE(OpenBytes(vSounding));
    EXPECT_TRUE(m_oDecoder.HasVorbisDecoder());
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 32);
    // Without sound asked for the Vorbis stream is dropped.
    m_oDecoder.CloseVideo();
    EXPECT_TRUE(OpenBytes(vSounding, false));
    EXPECT_FALSE(m_oDecoder.HasVorbisDecoder());
}

// A header that declares a frame the decoder refuses costs no memory: the
// size is checked before the decoder claims its frame buffers (65520 a side
// would be gigabytes from a file of a few kilobytes).
TEST_F(oCTheoraDecoderTest, AHeaderDeclaringAnOversizedFrameIsRefusedBeforeTheDecoderIsMade)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uBlocksX, m_uBlocksY; // 16 pixels each
    };
    const oSCase aCases[] = {
        {"65520 x 65520", 4095, 4095},
        {"65520 x 16", 4095, 1},
        {"16 x 65520", 1, 4095},
        {"16400 x 16400", 1025, 1025},
        // Within the sides, past the area.
        {"16384 x 16384", 1024, 1024},
        {"8192 x 8192", 512, 512},
        {"16384 x 1040", 1024, 65},
        {"4112 x 4096", 257, 256},
    };
    const bool bProbe = oSHeapProbe::Available();
    const std::vector<std::uint8_t> vVideo = oWriteSampleVideo(FlatVideo(2));
    ASSERT_FALSE(vVideo.empty());
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        std::vector<std::uint8_t> vBytes = vVideo;
        ASSERT_TRUE(oSetTheoraDeclaredSize(vBytes, rCase.m_uBlocksX, rCase.m_uBlocksY, rCase.m_uBlocksX * 16,
                                           rCase.m_uBlocksY * 16));
        m_oDecoder.CloseVideo();
        std::size_t uLargest = 0;
        {
            oSHeapProbe oProbe;
            EXPECT_FALSE(OpenBytes(vBytes));
            uLargest = oSHeapProbe::Largest();
        }
        EXPECT_FALSE(m_oDecoder.m_bOpened);
        EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 0);
        if (bProbe)
            EXPECT_LT(uLargest, std::size_t(1) << 20) << "the largest block claimed while opening";
    }
    // The same header rewritten to the size it had still opens: the
    // rewrite and its checksums are sound.
    std::vector<std::uint8_t> vSame = vVideo;
    ASSERT_TRUE(oSetTheoraDeclaredSize(vSame, 2, 2, 32, 32));
    m_oDecoder.CloseVideo();
    EXPECT_TRUE(OpenBytes(vSame));
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 32);
    // The largest frame taken: 4096 x 4096.
    std::vector<std::uint8_t> vLargest = vVideo;
    ASSERT_TRUE(oSetTheoraDeclaredSize(vLargest, 256, 256, 4096, 4096));
    m_oDecoder.CloseVideo();
    EXPECT_TRUE(OpenBytes(vLargest));
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iY, 4096);
    m_oDecoder.CloseVideo();
    if (!bProbe)
        GTEST_SKIP() << "no allocation hooks in this build: only the refusal was checked";
}

// An Ogg file without pictures opens, has no frame and ends at once.
TEST_F(oCTheoraDecoderTest, AFileWithoutTheoraOpensAndEndsAtTheFirstDecode)
{
    oSAudioPcm oTone;
    oTone.m_uRate = 22050;
    oTone.m_uChannels = 1;
    oTone.m_afSamples.assign(22050 / 4, 0.25f);
    const std::vector<std::uint8_t> vVorbis = oEncodeOgg(oTone);
    ASSERT_FALSE(vVorbis.empty());
    ASSERT_TRUE(OpenBytes(vVorbis));
    EXPECT_FALSE(m_oDecoder.HasTheoraStream());
    EXPECT_TRUE(m_oDecoder.HasVorbisDecoder());
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 0);
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iY, 0);
    m_oDecoder.Play(0.0f);
    EXPECT_EQ(m_oDecoder.Advance(0.1f, nullptr), oIVideoDecoder::EndOfFile);
    EXPECT_TRUE(m_oDecoder.IsFinished());
    // So does a video cut inside its first page: no stream is found.
    m_oDecoder.CloseVideo();
    const std::vector<std::uint8_t> vVideo = oWriteSampleVideo(FlatVideo(3));
    ASSERT_TRUE(OpenBytes(std::vector<std::uint8_t>(vVideo.begin(), vVideo.begin() + 40)));
    EXPECT_EQ(m_oDecoder.GetFrameSize().m_iX, 0);
    m_oDecoder.Play(0.0f);
    EXPECT_EQ(m_oDecoder.Advance(0.1f, nullptr), oIVideoDecoder::EndOfFile);
}

// A frame is shown once its target passes the last shown frame's end; a
// target not later keeps the ready frame for a later call.
TEST_F(oCTheoraDecoderTest, ATargetNotLaterThanTheShownFrameGivesNoPicture)
{
    ASSERT_TRUE(OpenBytes(oWriteSampleVideo(FlatVideo(4))));
    std::vector<std::uint8_t> vBuffer = Buffer();
    m_oDecoder.Play(0.0f);
    EXPECT_EQ(m_oDecoder.DecodeTo({0.05f, 0.05f}, vBuffer.data()), oIVideoDecoder::NewPicture);
    EXPECT_TRUE(NearSample(vBuffer[0], FlatFrameY(0)));
    vBuffer[0] = 1;
    // 0.1f itself lies above the frame's end of 0.1 in double precision.
    for (float fTarget : {0.05f, 0.0999f})
        EXPECT_EQ(m_oDecoder.DecodeTo({0.0f, fTarget}, vBuffer.data()), oIVideoDecoder::NoPicture) << fTarget;
    EXPECT_EQ(vBuffer[0], 1) << "the buffer is untouched";
    EXPECT_EQ(m_oDecoder.DecodeTo({0.05f, 0.15f}, vBuffer.data()), oIVideoDecoder::NewPicture);
    EXPECT_TRUE(NearSample(vBuffer[0], FlatFrameY(1)));
}

// A step over several frames decodes them without showing them, each
// lowering the post-processing level by one, never below 0.
TEST_F(oCTheoraDecoderTest, AMultiFrameStepShowsTheCoveringFrameAndLowersPostProcessing)
{
    ASSERT_TRUE(OpenBytes(oWriteSampleVideo(FlatVideo(10))));
    std::vector<std::uint8_t> vBuffer = Buffer();
    const std::int32_t iMaximum = m_oDecoder.GetPostProcessingMaximum();
    ASSERT_GT(iMaximum, 0);
    EXPECT_EQ(m_oDecoder.GetPostProcessingLevel(), iMaximum);
    m_oDecoder.Play(0.0f);
    EXPECT_EQ(m_oDecoder.Advance(0.35f, vBuffer.data()), oIVideoDecoder::NewPicture);
    EXPECT_TRUE(NearSample(vBuffer[0], FlatFrameY(3))) << int(vBuffer[0]);
    // Three frames dropped; the third's change applies before the next packet.
    EXPECT_EQ(m_oDecoder.Advance(0.6f, vBuffer.data()), oIVideoDecoder::NewPicture);
    EXPECT_TRUE(NearSample(vBuffer[0], FlatFrameY(9))) << int(vBuffer[0]);
    EXPECT_EQ(m_oDecoder.GetPostProcessingLevel(), iMaximum - 7 > 0 ? iMaximum - 7 : 0);
    EXPECT_EQ(m_oDecoder.Advance(0.1f, vBuffer.data()), oIVideoDecoder::EndOfFile);
    EXPECT_EQ(m_oDecoder.GetPostProcessingLevel() >= 0, true);
}

// After the end of the file, Rewind alone does not restart the video.
TEST_F(oCTheoraDecoderTest, RewindAfterTheEndDecodesNothingMore)
{
    ASSERT_TRUE(OpenBytes(oWriteSampleVideo(FlatVideo(2))));
    std::vector<std::uint8_t> vBuffer = Buffer();
    m_oDecoder.Play(0.0f);
    std::int32_t iResult = 0;
    for (int i = 0; i < 10 && iResult != oIVideoDecoder::EndOfFile; ++i)
        iResult = m_oDecoder.Advance(0.1f, vBuffer.data());
    ASSERT_EQ(iResult, oIVideoDecoder::EndOfFile);
    EXPECT_TRUE(m_oDecoder.IsFinished());
    m_oDecoder.Play(0.0f);
    EXPECT_FALSE(m_oDecoder.IsFinished());
    EXPECT_EQ(m_oDecoder.Advance(0.1f, vBuffer.data()), oIVideoDecoder::EndOfFile);
    // Closing twice is harmless.
    m_oDecoder.CloseVideo();
    m_oDecoder.CloseVideo();
    EXPECT_EQ(m_oDecoder.m_fPlayTime, oIVideoDecoder::NotPlaying);
}

// The BT.601 studio-range conversion in 16.16 fixed point, clamped.
TEST(oCTheoraVideoDecoder, TheRgbaConversionValues)
{
    struct oSCase
    {
        std::uint8_t m_aYCbCr[3];
        std::uint8_t m_aRgb[3];
    };
    const oSCase aCases[] = {
        {{16, 128, 128}, {0, 0, 0}},       {{235, 128, 128}, {255, 255, 255}}, {{0, 128, 128}, {0, 0, 0}},
        {{255, 128, 128}, {255, 255, 255}}, {{126, 128, 128}, {128, 128, 128}}, {{81, 90, 240}, {254, 0, 0}},
        {{145, 54, 34}, {0, 255, 1}},      {{41, 240, 110}, {0, 0, 255}},      {{16, 255, 255}, {203, 0, 255}},
        {{235, 0, 0}, {51, 255, 0}},
    };
    for (const oSCase& r : aCases)
    {
        std::uint8_t aOut[4] = {};
        oCTheoraVideoDecoder::ConvertPixel(r.m_aYCbCr[0], r.m_aYCbCr[1], r.m_aYCbCr[2], aOut);
        const int iY = r.m_aYCbCr[0], iCb = r.m_aYCbCr[1] - 128, iCr = r.m_aYCbCr[2] - 128;
        const int y = (iY - 16) * 76309;
        auto Clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        // The formula itself, then the table's values.
        EXPECT_EQ(aOut[0], Clamp((y + iCr * 104597 + 32768) >> 16)) << iY;
        EXPECT_EQ(aOut[1], Clamp((y - iCb * 25675 - iCr * 53279 + 32768) >> 16)) << iY;
        EXPECT_EQ(aOut[2], Clamp((y + iCb * 132201 + 32768) >> 16)) << iY;
        EXPECT_EQ(aOut[0], r.m_aRgb[0]) << iY;
        EXPECT_EQ(aOut[1], r.m_aRgb[1]) << iY;
        EXPECT_EQ(aOut[2], r.m_aRgb[2]) << iY;
        EXPECT_EQ(aOut[3], 255);
    }
}

// The planes go into the buffer in 2 x 2 blocks: each pixel its own Y, the
// block's Cb and Cr, top row first.
TEST(oCTheoraVideoDecoder, ThePictureIsConvertedInBlocksOfFour)
{
    unsigned char aY[4 * 4], aCb[2 * 2] = {100, 110, 120, 130}, aCr[2 * 2] = {140, 150, 160, 170};
    for (int i = 0; i < 16; ++i)
        aY[i] = static_cast<unsigned char>(16 + i * 10);
    th_ycbcr_buffer aPlanes;
    aPlanes[0] = {4, 4, 4, aY};
    aPlanes[1] = {2, 2, 2, aCb};
    aPlanes[2] = {2, 2, 2, aCr};
    std::uint8_t aOut[4 * 4 * 4] = {};
    oCTheoraVideoDecoder::ConvertPicture(aPlanes, 4, 4, oIVideoDecoder::FormatYuva, aOut);
    for (int iY = 0; iY < 4; ++iY)
        for (int iX = 0; iX < 4; ++iX)
        {
            const std::uint8_t* p = aOut + (iY * 4 + iX) * 4;
            EXPECT_EQ(p[0], aY[iY * 4 + iX]);
            EXPECT_EQ(p[1], aCb[(iY / 2) * 2 + iX / 2]);
            EXPECT_EQ(p[2], aCr[(iY / 2) * 2 + iX / 2]);
            EXPECT_EQ(p[3], 255);
        }
    oCTheoraVideoDecoder::ConvertPicture(aPlanes, 4, 4, oIVideoDecoder::FormatRgba, aOut);
    std::uint8_t aPixel[4];
    oCTheoraVideoDecoder::ConvertPixel(aY[5], aCb[0], aCr[0], aPixel);
    EXPECT_EQ(0, std::memcmp(aOut + 5 * 4, aPixel, 4));
    oCTheoraVideoDecoder::ConvertPixel(aY[15], aCb[3], aCr[3], aPixel);
    EXPECT_EQ(0, std::memcmp(aOut + 15 * 4, aPixel, 4));
}

// Every pixel of an RGBA picture is its own Y with its block's Cb and Cr
// through the single-pixel conversion, whatever the width and height: the
// wide steps taken over the middle of a row, the narrower ones and the
// pixel-by-pixel end all give the same values, also at the extremes of the
// samples, and nothing is written past the picture.
TEST(oCTheoraVideoDecoder, EveryWidthConvertsEachPixelAsTheSinglePixelConversion)
{
    const std::uint32_t aSizes[][2] = {{1, 1}, {2, 2}, {7, 3}, {8, 2}, {9, 5}, {15, 1}, {16, 2}, {17, 3},
                                       {24, 4}, {31, 7}, {32, 2}, {47, 5}, {944, 3}};
    std::uint32_t uSeed = 12345;
    auto Next = [&uSeed]
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return std::uint8_t(uSeed >> 24);
    };
    for (const auto& rSize : aSizes)
    {
        const std::uint32_t uW = rSize[0], uH = rSize[1], uCw = (uW + 1) / 2, uCh = (uH + 1) / 2;
        // Strides wider than the rows: the conversion must follow them.
        const std::uint32_t uYStride = uW + 5, uCStride = uCw + 3;
        std::vector<unsigned char> vY(std::size_t(uYStride) * uH), vCb(std::size_t(uCStride) * uCh),
            vCr(std::size_t(uCStride) * uCh);
        const std::uint8_t aExtremes[] = {0, 255, 16, 235, 128, 1, 254};
        std::size_t uAt = 0;
        for (std::vector<unsigned char>* pPlane : {&vY, &vCb, &vCr})
            for (unsigned char& r : *pPlane)
                r = (uAt++ % 5 == 0) ? aExtremes[(uAt / 5) % 7] : Next();
        th_ycbcr_buffer aPlanes;
        aPlanes[0] = {int(uW), int(uH), int(uYStride), vY.data()};
        aPlanes[1] = {int(uCw), int(uCh), int(uCStride), vCb.data()};
        aPlanes[2] = {int(uCw), int(uCh), int(uCStride), vCr.data()};
        const std::size_t uBytes = std::size_t(uW) * uH * 4;
        std::vector<std::uint8_t> vOut(uBytes + 64, 0xA5);
        oCTheoraVideoDecoder::ConvertPicture(aPlanes, uW, uH, oIVideoDecoder::FormatRgba, vOut.data());
        for (std::uint32_t uY = 0; uY < uH; ++uY)
            for (std::uint32_t uX = 0; uX < uW; ++uX)
            {
                std::uint8_t aExpected[4];
                oCTheoraVideoDecoder::ConvertPixel(vY[std::size_t(uY) * uYStride + uX],
                                                   vCb[std::size_t(uY / 2) * uCStride + uX / 2],
                                                   vCr[std::size_t(uY / 2) * uCStride + uX / 2], aExpected);
                ASSERT_EQ(0, std::memcmp(vOut.data() + (std::size_t(uY) * uW + uX) * 4, aExpected, 4))
                    << uW << "x" << uH << " at " << uX << "," << uY;
            }
        for (std::size_t i = uBytes; i < vOut.size(); ++i)
            ASSERT_EQ(vOut[i], 0xA5) << uW << "x" << uH;
    }
}

// Every luma, Cb and Cr value together through the RGBA conversion, as the
// single-pixel conversion gives them: rows 4,096 wide (the widest steps
// only), each chroma sample a (Cb, Cr) pair and its four pixels four luma
// values, so that 64 rows of samples hold each pair with all 256 lumas.
TEST(oCTheoraVideoDecoder, EverySampleTripleConvertsAsTheSinglePixelConversion)
{
    constexpr std::uint32_t uW = 4096, uCw = uW / 2;
    std::vector<unsigned char> vY(std::size_t(uW) * 2), vCb(uCw), vCr(uCw);
    std::vector<std::uint8_t> vOut(std::size_t(uW) * 2 * 4);
    th_ycbcr_buffer aPlanes;
    aPlanes[0] = {int(uW), 2, int(uW), vY.data()};
    aPlanes[1] = {int(uCw), 1, int(uCw), vCb.data()};
    aPlanes[2] = {int(uCw), 1, int(uCw), vCr.data()};
    std::uint32_t uFailures = 0;
    for (std::uint32_t uRow = 0; uRow < 65536 * 64 / uCw; ++uRow)
    {
        for (std::uint32_t uC = 0; uC < uCw; ++uC)
        {
            const std::uint32_t uSample = uRow * uCw + uC, uGroup = uSample >> 16;
            vCb[uC] = static_cast<unsigned char>(uSample & 0xFF);
            vCr[uC] = static_cast<unsigned char>((uSample >> 8) & 0xFF);
            for (std::uint32_t uPixel = 0; uPixel < 4; ++uPixel)
                vY[(uPixel / 2) * uW + 2 * uC + uPixel % 2] = static_cast<unsigned char>(4 * uGroup + uPixel);
        }
        oCTheoraVideoDecoder::ConvertPicture(aPlanes, uW, 2, oIVideoDecoder::FormatRgba, vOut.data());
        for (std::uint32_t uAt = 0; uAt < 2 * uW; ++uAt)
        {
            std::uint8_t aExpected[4];
            oCTheoraVideoDecoder::ConvertPixel(vY[uAt], vCb[(uAt % uW) / 2], vCr[(uAt % uW) / 2], aExpected);
            if (std::memcmp(vOut.data() + std::size_t(uAt) * 4, aExpected, 4) != 0 && ++uFailures <= 5)
                ADD_FAILURE() << "Y " << int(vY[uAt]) << " Cb " << int(vCb[(uAt % uW) / 2]) << " Cr "
                              << int(vCr[(uAt % uW) / 2]) << ": " << int(vOut[uAt * 4]) << " " << int(vOut[uAt * 4 + 1])
                              << " " << int(vOut[uAt * 4 + 2]) << " against " << int(aExpected[0]) << " "
                              << int(aExpected[1]) << " " << int(aExpected[2]);
        }
    }
    EXPECT_EQ(uFailures, 0u);
}

// The pictures of a file come out in both formats within the codec's
// rounding: YUVA the samples, RGBA their colour.
TEST_F(oCTheoraDecoderTest, DecodedPicturesCarryTheirSamples)
{
    const std::vector<std::uint8_t> vFile = oWriteSampleVideo(FlatVideo(2, 10, 90, 240));
    ASSERT_TRUE(OpenBytes(vFile, true, oIVideoDecoder::FormatYuva));
    std::vector<std::uint8_t> vBuffer = Buffer();
    m_oDecoder.Play(0.0f);
    ASSERT_EQ(m_oDecoder.Advance(0.05f, vBuffer.data()), oIVideoDecoder::NewPicture);
    EXPECT_TRUE(NearSample(vBuffer[0], 16)) << int(vBuffer[0]);
    EXPECT_TRUE(NearSample(vBuffer[1], 90)) << int(vBuffer[1]);
    EXPECT_TRUE(NearSample(vBuffer[2], 240)) << int(vBuffer[2]);
    EXPECT_EQ(vBuffer[3], 255);
    m_oDecoder.CloseVideo();
    ASSERT_TRUE(OpenBytes(vFile, true, oIVideoDecoder::FormatRgba));
    m_oDecoder.Play(0.0f);
    ASSERT_EQ(m_oDecoder.Advance(0.05f, vBuffer.data()), oIVideoDecoder::NewPicture);
    std::uint8_t aExpected[4];
    oCTheoraVideoDecoder::ConvertPixel(16, 90, 240, aExpected);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(NearSample(vBuffer[std::size_t(31 * 4 + i)], aExpected[i], 6)) << i;
}

namespace
{
// A file whose reads fail once a number of bytes came.
class oCFailingReadDecoder : public oCTheoraVideoDecoder
{
public:
    std::uint32_t m_uBytesLeft = 0;

protected:
    bool ReadFile(char* a_pTo, std::uint32_t a_uBytes, std::uint32_t& a_ruRead) override
    {
        const std::uint32_t uBytes = a_uBytes < m_uBytesLeft ? a_uBytes : m_uBytesLeft;
        oCTheoraVideoDecoder::ReadFile(a_pTo, uBytes, a_ruRead);
        m_uBytesLeft -= a_ruRead;
        return a_ruRead == a_uBytes;
    }
};
} // namespace

// A read error ends the file as its end does: the decoder reports the end
// rather than reading again and again.
TEST_F(oCTheoraDecoderTest, AReadErrorCountsAsTheEndOfTheFile)
{
    oSSampleVideo oVideo = FlatVideo(40);
    oVideo.m_fnSamples = [](std::uint32_t a_uFrame, std::uint32_t a_uX, std::uint32_t a_uY)
    { return oSSampleVideoSamples{std::uint8_t((a_uX * 7 + a_uY * 13 + a_uFrame * 31) & 0xFF), 128, 128}; };
    const std::vector<std::uint8_t> vFile = oWriteSampleVideo(oVideo);
    ASSERT_GT(vFile.size(), 3u * oCTheoraVideoDecoder::ChunkBytes);
    WriteBytes(m_oFolder.Native("clip.ogv"), vFile);
    oCFailingReadDecoder oDecoder;
    oDecoder.m_uBytesLeft = oCTheoraVideoDecoder::ChunkBytes * 2 + 100;
    ASSERT_TRUE(oDecoder.OpenVideo(oSStringRef(m_oFolder.Native("clip.ogv")), true, 0));
    std::vector<std::uint8_t> vBuffer(32 * 32 * 4);
    oDecoder.Play(0.0f);
    std::int32_t iResult = 0;
    int iCalls = 0;
    for (; iCalls < 100 && iResult != oIVideoDecoder::EndOfFile; ++iCalls)
        iResult = oDecoder.Advance(0.1f, vBuffer.data());
    EXPECT_EQ(iResult, oIVideoDecoder::EndOfFile);
    EXPECT_LT(iCalls, 40) << "the end comes before the last frame";
    EXPECT_TRUE(oDecoder.IsFinished());
    EXPECT_TRUE(oDecoder.IsDamaged()) << "the streams' last pages never came";
    oDecoder.CloseVideo();
}

namespace
{
// Where each page of an Ogg file begins (and the file's size last).
std::vector<std::size_t> PageStarts(const std::vector<std::uint8_t>& a_rvFile)
{
    std::vector<std::size_t> vStarts;
    std::size_t uAt = 0;
    while (uAt + 27 <= a_rvFile.size() && std::memcmp(a_rvFile.data() + uAt, "OggS", 4) == 0)
    {
        vStarts.push_back(uAt);
        const std::size_t uSegments = a_rvFile[uAt + 26];
        std::size_t uBody = 0;
        for (std::size_t i = 0; i < uSegments && uAt + 27 + i < a_rvFile.size(); ++i)
            uBody += a_rvFile[uAt + 27 + i];
        uAt += 27 + uSegments + uBody;
    }
    vStarts.push_back(a_rvFile.size());
    return vStarts;
}
} // namespace

// Damage past the headers, found as the file is decoded to its end: told by
// IsDamaged, while the decoder goes on with what reads (the whole file and
// a cut in a stream it does not decode are no damage).
TEST_F(oCTheoraDecoderTest, DamagePastTheHeadersIsTold)
{
    oSSampleVideo oVideo = FlatVideo(40);
    oVideo.m_fnSamples = [](std::uint32_t a_uFrame, std::uint32_t a_uX, std::uint32_t a_uY)
    { return oSSampleVideoSamples{std::uint8_t((a_uX * 7 + a_uY * 13 + a_uFrame * 31) & 0xFF), 128, 128}; };
    oVideo.m_fToneHz = 440.0f;
    const std::vector<std::uint8_t> vWhole = oWriteSampleVideo(oVideo);
    const std::vector<std::size_t> vPages = PageStarts(vWhole);
    ASSERT_EQ(vPages.back(), vWhole.size()) << "the pages fill the file";
    // The first page begins the picture stream; past the four header pages
    // (two of each stream), the middle one of its pages.
    auto Serial = [&](std::size_t a_uPage) { return std::memcmp(&vWhole[vPages[a_uPage] + 14], &vWhole[14], 4) == 0; };
    std::vector<std::size_t> vPicturePages;
    for (std::size_t uPage = 4; uPage + 1 < vPages.size(); ++uPage)
        if (Serial(uPage))
            vPicturePages.push_back(uPage);
    ASSERT_GE(vPicturePages.size(), 3u);
    const std::size_t uMiddlePage = vPicturePages[vPicturePages.size() / 2];
    auto Inverted = [&](std::size_t a_uAt)
    {
        std::vector<std::uint8_t> v = vWhole;
        for (std::size_t i = a_uAt; i < a_uAt + 16 && i < v.size(); ++i)
            v[i] = std::uint8_t(~v[i]);
        return v;
    };
    auto Without = [&](std::size_t a_uPage)
    {
        std::vector<std::uint8_t> v = vWhole;
        v.erase(v.begin() + std::ptrdiff_t(vPages[a_uPage]), v.begin() + std::ptrdiff_t(vPages[a_uPage + 1]));
        return v;
    };
    const std::vector<std::uint8_t> vCutInTheLastPage(vWhole.begin(), vWhole.end() - 10);
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bSound;
        bool m_bDamaged;
    };
    const oSCase aCases[] = {
        {"the whole file", vWhole, true, false},
        {"the whole file without sound", vWhole, false, false},
        {"halved", std::vector<std::uint8_t>(vWhole.begin(), vWhole.begin() + std::ptrdiff_t(vWhole.size() / 2)), true,
         true},
        {"16 bytes inverted in its middle", Inverted(vWhole.size() / 2), true, true},
        {"16 bytes inverted in a picture page's body", Inverted(vPages[uMiddlePage] + 60), true, true},
        {"a picture page left out", Without(uMiddlePage), true, true},
        {"cut in the sound's last page", vCutInTheLastPage, true, true},
        {"cut in the sound's last page, without sound", vCutInTheLastPage, false, false},
        {"bytes after the last page", [&] { auto v = vWhole; v.insert(v.end(), 300, 0x5A); return v; }(), true, true},
    };
    for (const oSCase& r : aCases)
    {
        m_oDecoder.CloseVideo();
        ASSERT_TRUE(OpenBytes(r.m_vBytes, r.m_bSound)) << r.m_pWhat;
        EXPECT_FALSE(m_oDecoder.IsDamaged()) << r.m_pWhat << ": nothing is told before it is read";
        std::vector<std::uint8_t> vBuffer = Buffer();
        m_oDecoder.Play(0.0f);
        std::int32_t iResult = 0;
        int iPictures = 0;
        for (int i = 0; i < 100 && iResult != oIVideoDecoder::EndOfFile; ++i)
        {
            iResult = m_oDecoder.Advance(0.1f, vBuffer.data());
            iPictures += iResult == oIVideoDecoder::NewPicture;
        }
        EXPECT_EQ(iResult, oIVideoDecoder::EndOfFile) << r.m_pWhat;
        EXPECT_EQ(m_oDecoder.IsDamaged(), r.m_bDamaged) << r.m_pWhat;
        if (!r.m_bDamaged)
            EXPECT_GT(iPictures, 30) << r.m_pWhat << ": the pictures are shown";
        // Opened again, the decoder tells nothing until it reads the damage.
        m_oDecoder.CloseVideo();
        EXPECT_FALSE(m_oDecoder.IsDamaged()) << r.m_pWhat;
    }
}

namespace
{
// A decoder that tells which entry made it.
class oCMarkedDecoder : public oCTheoraVideoDecoder
{
public:
    explicit oCMarkedDecoder(int a_iMark) : m_iMark(a_iMark) {}
    int m_iMark;
};
oIVideoDecoder* CreateMarkedOne() { return new oCMarkedDecoder(1); }
oIVideoDecoder* CreateMarkedTwo() { return new oCMarkedDecoder(2); }
oIVideoDecoder* CreateTheora() { return new oCTheoraVideoDecoder(); }
} // namespace

// Creation by extension: any case, the later of equal entries, the ".gen"
// rule; the start-up hook registered ".ogv".
TEST(oVideoDecoderRegistry, CreatesByExtension)
{
    EXPECT_EQ(Text(oGetVideoDecoderFilter()), "*.ogv");
    {
        std::unique_ptr<oIVideoDecoder> pDecoder(oCreateVideoDecoder(oSStringRef("Videos/a.OGV")));
        EXPECT_NE(dynamic_cast<oCTheoraVideoDecoder*>(pDecoder.get()), nullptr);
    }
    oRegisterVideoDecoder(oSStringRef(".ogv"), &CreateMarkedOne);
    oRegisterVideoDecoder(oSStringRef(".ogv"), &CreateMarkedTwo);
    EXPECT_EQ(Text(oGetVideoDecoderFilter()), "*.ogv;*.ogv;*.ogv");
    struct oSCase
    {
        const char* m_pPath;
        int m_iMark; // 0: none made
    };
    const oSCase aCases[] = {
        {"a.ogv", 2},          {"A.OgV", 2},        {"x.ogv.gen", 2},   {"x.OGV.Texture.gen", 2},
        {"x.gen", 0},          {"x.ogvgen", 0},     {"x.mp4", 0},       {"x.webm", 0},
        {"ogv", 0},            {"", 0},             {"x.ogv.GEN", 2},   {"a.ogv.b", 0},
    };
    for (const oSCase& r : aCases)
    {
        std::unique_ptr<oIVideoDecoder> pDecoder(oCreateVideoDecoder(oSStringRef(r.m_pPath)));
        auto* pMarked = dynamic_cast<oCMarkedDecoder*>(pDecoder.get());
        EXPECT_EQ(pMarked ? pMarked->m_iMark : 0, r.m_iMark) << r.m_pPath;
        EXPECT_EQ(pDecoder != nullptr, r.m_iMark != 0) << r.m_pPath;
    }
    // The registry as the hook left it.
    oClearVideoDecoders();
    EXPECT_EQ(oCreateVideoDecoder(oSStringRef("a.ogv")), nullptr);
    oRegisterVideoDecoder(oSStringRef(".ogv"), &CreateTheora);
}
