/*
 * Builds sound files in memory and checks what the WAV, Ogg and MP3 decoders make of them. The WAV
 * tests lay out the bytes by hand, so they can also produce headers that must be refused, while
 * the tone tests encode a known tone and compare rate, channels, frame count and peak after
 * decoding. oDecodeWav, oDecodeOgg and oDecodeMp3 are called directly or reached through
 * oDecodeAudio, which is given no format. Results are compared by exact oEAudioResult where the
 * reason for a refusal matters.
 */
#include "oAudioTestImages.h"

#include "Platform/Audio/oAudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A WAV image from its fmt fields and data bytes, written field by field.
std::vector<uint8_t> oWavTestImage(uint16_t a_uTag, uint16_t a_uChannels, uint32_t a_uRate, uint16_t a_uBits,
                                   const std::vector<uint8_t>& a_aData, uint32_t a_uDataSizeField)
{
    std::vector<uint8_t> a;
    auto fnU32 = [&a](uint32_t u) { for (int i = 0; i < 4; ++i) a.push_back(uint8_t(u >> (8 * i))); };
    auto fnU16 = [&a](uint32_t u) { a.push_back(uint8_t(u)); a.push_back(uint8_t(u >> 8)); };
    a.insert(a.end(), {'R', 'I', 'F', 'F'});
    fnU32(36 + uint32_t(a_aData.size()));
    // The chunk states 3 bytes but takes 4 in the file. A decoder that stepped by the stated size
    // would look for the fmt chunk one byte too early.
    a.insert(a.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}); // odd chunk, padded
    a.insert(a.end(), {'f', 'm', 't', ' '});
    fnU32(16);
    fnU16(a_uTag);
    fnU16(a_uChannels);
    fnU32(a_uRate);
    fnU32(a_uRate * a_uChannels * (a_uBits / 8));
    fnU16(a_uChannels * (a_uBits / 8));
    fnU16(a_uBits);
    a.insert(a.end(), {'d', 'a', 't', 'a'});
    // The stated size is passed apart from the bytes themselves, so a test can claim more data
    // than it writes.
    fnU32(a_uDataSizeField);
    a.insert(a.end(), a_aData.begin(), a_aData.end());
    return a;
}

float oPcmPeak(const oSAudioPcm& a_r)
{
    float f = 0.0f;
    for (float v : a_r.m_afSamples)
        f = std::max(f, std::fabs(v));
    return f;
}
} // namespace

TEST(AudioDecoder, WavPcm16SkipsOtherChunksAndScalesSamples)
{
    // 0x4000 = 0.5, 0xC000 = -0.5, 0x7FFF just under 1.
    const auto a = oWavTestImage(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x00}, 8);
    oSAudioPcm o;
    ASSERT_EQ(oDecodeWav(a.data(), a.size(), o), oEAudioResult::Ok);
    EXPECT_EQ(o.m_uRate, 22050u);
    EXPECT_EQ(o.m_uChannels, 2u);
    ASSERT_EQ(o.m_afSamples.size(), 4u);
    EXPECT_FLOAT_EQ(o.m_afSamples[0], 0.5f);
    EXPECT_FLOAT_EQ(o.m_afSamples[1], -0.5f);
    EXPECT_NEAR(o.m_afSamples[2], 1.0f, 1e-4f);
    EXPECT_EQ(o.m_afSamples[3], 0.0f);
}

TEST(AudioDecoder, WavDataLongerThanTheFileIsCutToWholeFrames)
{
    // 8-bit WAV samples are unsigned around 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5 and 0x40
    // gives -0.5. The claimed size is close to 4 GB: added to an offset in 32 bits it would wrap
    // round to a small number and pass a bounds check.
    const auto a = oWavTestImage(1, 1, 8000, 8, {0x80, 0xC0, 0x40}, 0xFFFFFFF0u);
    oSAudioPcm o;
    ASSERT_EQ(oDecodeWav(a.data(), a.size(), o), oEAudioResult::Ok);
    ASSERT_EQ(o.m_afSamples.size(), 3u);
    EXPECT_FLOAT_EQ(o.m_afSamples[1], 0.5f);
    EXPECT_FLOAT_EQ(o.m_afSamples[2], -0.5f);
}

TEST(AudioDecoder, WavRefusals)
{
    struct oSCase
    {
        uint16_t m_uTag, m_uChannels;
        uint32_t m_uRate;
        uint16_t m_uBits;
        oEAudioResult m_eResult;
    };
    const oSCase aCases[] = {
        {2, 1, 8000, 16, oEAudioResult::Format},  // ADPCM
        {1, 3, 8000, 16, oEAudioResult::Format},  // three channels
        {1, 1, 8000, 12, oEAudioResult::Format},  // 12-bit
        {1, 1, 100, 16, oEAudioResult::Format},   // rate too low
        {3, 1, 8000, 16, oEAudioResult::Format},  // float must be 32-bit
        {1, 0, 8000, 16, oEAudioResult::Format},  // no channel
    };
    for (const oSCase& r : aCases)
    {
        const auto a = oWavTestImage(r.m_uTag, r.m_uChannels, r.m_uRate, r.m_uBits, {0, 0, 0, 0}, 4);
        oSAudioPcm o;
        EXPECT_EQ(oDecodeWav(a.data(), a.size(), o), r.m_eResult) << r.m_uTag << " " << r.m_uBits;
        // A refused file must leave the output untouched, still without channels.
        EXPECT_EQ(o.m_uChannels, 0u);
    }
    // Larger than the caller's limit.
    const auto a = oWavTestImage(1, 1, 8000, 16, std::vector<uint8_t>(200), 200);
    oSAudioPcm o;
    // The limit counts decoded samples, not bytes: 200 bytes of 16-bit mono are 100 samples, so 99
    // is one too few and 100 just fits.
    EXPECT_EQ(oDecodeWav(a.data(), a.size(), o, 99), oEAudioResult::Memory);
    EXPECT_EQ(oDecodeWav(a.data(), a.size(), o, 100), oEAudioResult::Ok);
}

TEST(AudioDecoder, WrittenWavAndOggDecodeToTheTone)
{
    const oSAudioPcm oTone = oMakeTone(1000.0f, 0.5f, 48000, 2, 4800);
    const std::vector<uint8_t> aWav = oEncodeWav16(oTone);
    oSAudioPcm o;
    ASSERT_EQ(oDecodeAudio(aWav.data(), aWav.size(), o), oEAudioResult::Ok);
    EXPECT_EQ(o.GetFrameCount(), 4800u);
    EXPECT_NEAR(oPcmPeak(o), 0.5f, 1e-3f);

    const std::vector<uint8_t> aOgg = oEncodeOgg(oTone);
    ASSERT_FALSE(aOgg.empty());
    // The output of the WAV decode is used again; a decoder that appended to it would give 9600
    // frames. The peak's tolerance is wider than for WAV because Vorbis is lossy.
    ASSERT_EQ(oDecodeAudio(aOgg.data(), aOgg.size(), o), oEAudioResult::Ok);
    EXPECT_EQ(o.m_uRate, 48000u);
    EXPECT_EQ(o.m_uChannels, 2u);
    EXPECT_EQ(o.GetFrameCount(), 4800u);
    EXPECT_NEAR(oPcmPeak(o), 0.5f, 0.05f);
}

TEST(AudioDecoder, Mp3DecodesToTheTone)
{
    const oSAudioPcm oTone = oMakeTone(1000.0f, 0.5f, 44100, 1, 44100);
    const std::vector<uint8_t> aMp3 = oMp3TestImage(oTone);
    ASSERT_GT(aMp3.size(), 1000u);
    oSAudioPcm o;
    ASSERT_EQ(oDecodeAudio(aMp3.data(), aMp3.size(), o), oEAudioResult::Ok);
    EXPECT_EQ(o.m_uRate, 44100u);
    EXPECT_EQ(o.m_uChannels, 1u);
    // The encoder's delay and padding add a few frames.
    EXPECT_NEAR(static_cast<double>(o.GetFrameCount()), 44100.0, 4000.0);
    EXPECT_NEAR(oPcmPeak(o), 0.5f, 0.08f);
}

TEST(AudioDecoder, GarbageIsRefusedByEveryDecoder)
{
    std::vector<uint8_t> a(4096);
    // The pattern repeats every 256 bytes. Its only 0xFF (i = 36: 36 * 7 + 3 = 255) is followed by
    // 0x06, so no MP3 frame sync, which needs eleven set bits, turns up anywhere.
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i * 7 + 3);
    oSAudioPcm o;
    EXPECT_NE(oDecodeWav(a.data(), a.size(), o), oEAudioResult::Ok);
    EXPECT_NE(oDecodeOgg(a.data(), a.size(), o), oEAudioResult::Ok);
    EXPECT_NE(oDecodeMp3(a.data(), a.size(), o), oEAudioResult::Ok);
    EXPECT_TRUE(o.m_afSamples.empty());
    // A cut file decodes what is there; the caller's limit holds.
    oSAudioPcm oNoise = oMakeTone(440.0f, 0.5f, 48000, 1, 96000);
    // Replaces the tone with repeatable noise between -0.25 and 0.2495. Noise packs poorly, so the
    // encoded file is long and cutting it loses a real share of the sound.
    for (size_t i = 0; i < oNoise.m_afSamples.size(); ++i)
        oNoise.m_afSamples[i] = static_cast<float>((i * 2654435761u) % 1000) / 2000.0f - 0.25f;
    std::vector<uint8_t> aOgg = oEncodeOgg(oNoise);
    aOgg.resize(aOgg.size() * 2 / 3);
    EXPECT_EQ(oDecodeOgg(aOgg.data(), aOgg.size(), o), oEAudioResult::Ok);
    EXPECT_GT(o.GetFrameCount(), 20000u);
    EXPECT_LT(o.GetFrameCount(), 96000u);
    EXPECT_EQ(oDecodeOgg(aOgg.data(), aOgg.size(), o, 1000), oEAudioResult::Memory);
}
