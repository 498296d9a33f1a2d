/*
 * Checks colour arithmetic on four-byte colours (oCByteColor), on float colours (oCColor) and in
 * the free conversion functions, against values worked out by hand. The cases pin down which
 * operations clamp and which keep only the low bits, whether alpha takes part, and that hue is
 * measured in turns from 0 to 1. Float colours go through one helper that compares channel by
 * channel with a tolerance, while byte results are compared exactly. The last test feeds NaN and
 * infinities through the float conversions and expects bounded output.
 */
#include "Kernel/Math/oColorConversions.h"
#include "Kernel/Math/oCByteColor.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Text/oCTString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// A failure is reported at a line inside this helper, naming the channel but not the calling line.
// The default tolerance covers a few float roundings; several callers that go through a hue
// conversion pass 1e-5.
void ExpectColor(const oCColor& a_c, float a_fR, float a_fG, float a_fB, float a_fA, float a_fTol = 1e-6f)
{
    EXPECT_NEAR(a_c.m_fR, a_fR, a_fTol);
    EXPECT_NEAR(a_c.m_fG, a_fG, a_fTol);
    EXPECT_NEAR(a_c.m_fB, a_fB, a_fTol);
    EXPECT_NEAR(a_c.m_fA, a_fA, a_fTol);
}

// Needs zero-terminated text, since the length comes from strlen. A test that must stop short of
// the text's end calls the member directly.
void FromHex(oCColor& a_c, const char* a_pText)
{
    a_c.FromHex(a_pText, unsigned(std::strlen(a_pText)));
}
} // namespace

TEST(oCByteColor, GammaTablesHaveTheirPublishedEnds)
{
    const uint8_t* pEnc = oGetGammaEncodeTable();
    const uint8_t* pDec = oGetGammaDecodeTable();
    const uint8_t au8EncStart[] = {0, 20, 28, 33, 38, 42, 46, 49};
    const uint8_t au8EncEnd[] = {253, 253, 254, 254, 255};
    const uint8_t au8DecEnd[] = {246, 248, 250, 252, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pEnc[i], au8EncStart[i]) << i;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(pEnc[251 + i], au8EncEnd[i]) << i;
        EXPECT_EQ(pDec[251 + i], au8DecEnd[i]) << i;
    }
    EXPECT_EQ(pEnc[128], 186); // floor(255 (128/255)^(1/2.2))
    // Decoding cuts off the fraction, so dark inputs collapse: 20 gives 0.94 and becomes 0, 21
    // gives 1.05 and becomes 1, and 29 is the first to reach 2.
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(pDec[i], 0) << i;
    for (int i = 21; i <= 28; ++i)
        EXPECT_EQ(pDec[i], 1) << i;
    EXPECT_EQ(pDec[29], 2);
}

TEST(oCByteColor, PackedWordIsLittleEndianRgba)
{
    oCByteColor c;
    c.SetPacked(0x44332211u);
    EXPECT_EQ(c, oCByteColor(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(c.GetPacked(), 0x44332211u);
    // Each int keeps only its low eight bits: 0x1FF becomes 0xFF, -1 becomes 0xFF and 256 becomes
    // 0.
    c.Set(0x1FF, -1, 2, 256);
    EXPECT_EQ(c, oCByteColor(0xFF, 0xFF, 2, 0));
}

TEST(oCByteColor, FromColorTruncatesWithoutClamping)
{
    oCByteColor c;
    c.FromColor(oCColor(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(c, oCByteColor(255, 127, 0, 255));
    c.FromColor(oCColor(2.0f, 0.999f, 0.0f, 1.0f)); // 510 keeps its low byte
    EXPECT_EQ(c, oCByteColor(510 & 0xFF, 254, 0, 255));
}

TEST(oCByteColor, GreyGammaAndChannels)
{
    oCByteColor c(255, 255, 255, 7);
    c.ToGrey();
    EXPECT_EQ(c, oCByteColor(255, 255, 255, 7));
    // Green 85 alone gives 61, a weight of about 0.72, and the weights together must leave white
    // at 255. Alpha stays out of the sum and is kept.
    c = oCByteColor(0, 85, 0, 0);
    c.ToGrey();
    EXPECT_EQ(c, oCByteColor(61, 61, 61, 0));
    oCByteColor e;
    e.GammaEncode(oCByteColor(1, 128, 255, 9));
    EXPECT_EQ(e, oCByteColor(20, 186, 255, 9));
    e.GammaDecode(oCByteColor(20, 21, 0, 9));
    EXPECT_EQ(e, oCByteColor(0, 1, 0, 9));
    oCByteColor g(255, 0, 128, 50);
    g.ApplyGamma(1.0f);
    EXPECT_EQ(g, oCByteColor(255, 0, 128, 50));
    // 255 * (128/255)^2 = 64.25, cut to 64. The ends 0 and 255 are fixed points of a power curve,
    // and alpha is not touched.
    g.ApplyGamma(2.0f);
    EXPECT_EQ(g, oCByteColor(255, 0, 64, 50));
    EXPECT_EQ(oCByteColor(5, 9, 3, 200).MinChannel(), 3);
    EXPECT_EQ(oCByteColor(5, 9, 3, 200).MaxChannel(), 200);
}

TEST(oCByteColor, BilinearBlendsFloatChannels)
{
    oCByteColor c;
    const oCByteColor c00(0, 0, 0, 0), c10(255, 0, 0, 0), c01(0, 255, 0, 0), c11(255, 255, 255, 255);
    c.Bilinear(c00, c10, c01, c11, 0.0f, 0.0f);
    EXPECT_EQ(c, c00);
    c.Bilinear(c00, c10, c01, c11, 1.0f, 1.0f);
    EXPECT_EQ(c, c11);
    // At the centre each corner weighs a quarter. Red and green are 255 in two corners, giving
    // 127.5 and so 127; blue and alpha are 255 only in c11, giving 63.75 and so 63.
    c.Bilinear(c00, c10, c01, c11, 0.5f, 0.5f);
    EXPECT_EQ(c, oCByteColor(127, 127, 63, 63));
}

TEST(oCColor, HexTextReadsPairsAndClamps)
{
    oCColor c(0.2f, 0.3f, 0.4f, 0.5f);
    // Six digits carry no alpha, so it is set to 1 and the earlier 0.5 is lost. The pair 80 is
    // 128, and 128/255 = 0.50196.
    FromHex(c, "ff8000");
    ExpectColor(c, 1.0f, 0.5019608f, 0.0f, 1.0f);
    FromHex(c, "10203040");
    ExpectColor(c, 16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f);
    // Text without a hex pair leaves the colour in place but still clamps it: 2 becomes 1 and -1
    // becomes 0.
    oCColor d(2.0f, 0.25f, -1.0f, 0.5f);
    FromHex(d, "zz");
    ExpectColor(d, 1.0f, 0.25f, 0.0f, 0.5f);
    FromHex(d, "");
    ExpectColor(d, 1.0f, 0.25f, 0.0f, 0.5f);
    oCColor e(0, 0, 0, 0);
    // The length, not a terminator, ends the text: with 6 the pair dd is not read, and alpha
    // becomes 1 instead of 221/255.
    e.FromHex("aabbccdd-not-terminated", 6);
    ExpectColor(e, 170 / 255.0f, 187 / 255.0f, 204 / 255.0f, 1.0f);
}

TEST(oCColor, HslRoundTripsAndWorkedValues)
{
    oCColor c(0.1f, 0.2f, 0.3f, 0.7f);
    // With zero saturation the hue has no effect and lightness fills all three channels. Alpha is
    // not part of HSL and keeps its 0.7.
    c.FromHsl(0.4f, 0.0f, 0.6f);
    ExpectColor(c, 0.6f, 0.6f, 0.6f, 0.7f);
    c.FromHsl(0.0f, 1.0f, 0.5f);
    ExpectColor(c, 1.0f, 0.0f, 0.0f, 0.7f, 1e-5f);
    float h, s, l;
    oCColor(0.5f, 0.5f, 0.5f, 1.0f).ToHsl(h, s, l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(l, 0.5f);
    oCColor(0.0f, 1.0f, 0.0f, 1.0f).ToHsl(h, s, l);
    EXPECT_NEAR(h, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(l, 0.5f);
    const oCColor aColours[] = {{0.8f, 0.3f, 0.1f, 1}, {0.2f, 0.6f, 0.9f, 1}, {0.5f, 0.1f, 0.7f, 1}, {0.3f, 0.9f, 0.3f, 1}};
    for (const auto& src : aColours)
    {
        src.ToHsl(h, s, l);
        // FromHsl leaves alpha alone, so the expected 1 is the alpha of a default-constructed
        // colour.
        oCColor back;
        back.FromHsl(h, s, l);
        ExpectColor(back, src.m_fR, src.m_fG, src.m_fB, 1.0f, 1e-5f);
        src.ToHsv(h, s, l);
        back.FromHsv(h, s, l);
        ExpectColor(back, src.m_fR, src.m_fG, src.m_fB, 1.0f, 1e-5f);
    }
}

TEST(oCColor, HsvWorkedValues)
{
    struct
    {
        oCColor c;
        float h, s, v;
    } aCases[] = {
        {{1, 0, 0, 1}, 0.0f, 1.0f, 1.0f},
        {{0, 0, 1, 1}, 2.0f / 3.0f, 1.0f, 1.0f},
        {{0.5f, 0.5f, 0.5f, 1}, 0.0f, 0.0f, 0.5f},
        {{1, 0, 1, 1}, 5.0f / 6.0f, 1.0f, 1.0f},
    };
    for (const auto& k : aCases)
    {
        float h, s, v;
        k.c.ToHsv(h, s, v);
        EXPECT_NEAR(h, k.h, 1e-6f);
        EXPECT_NEAR(s, k.s, 1e-6f);
        EXPECT_NEAR(v, k.v, 1e-6f);
    }
    oCColor c(0, 0, 0, 0.25f);
    c.FromHsv(1.0f, 0.5f, 0.8f); // a full turn wraps to sector 0
    ExpectColor(c, 0.8f, 0.4f, 0.4f, 0.25f, 1e-6f);
    // -0.25 wraps to 0.75, and 0.75 * 6 = 4.5 lies halfway through sector 4: blue is full and red
    // has risen to 0.5.
    c.FromHsv(-0.25f, 1.0f, 1.0f); // three quarters of a turn
    ExpectColor(c, 0.5f, 0.0f, 1.0f, 0.25f, 1e-5f);
}

TEST(oCColor, ChannelOperations)
{
    oCColor out;
    float fIntensity = 0.0f;
    // RGB is divided by its largest channel, 2, which is returned as the intensity. Alpha is not
    // divided.
    oCColor(2.0f, 1.0f, 0.0f, 0.5f).SplitIntensity(out, fIntensity);
    ExpectColor(out, 1.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(fIntensity, 2.0f);
    oCColor(0.5f, 1.0f, 0.0f, 0.5f).SplitIntensity(out, fIntensity);
    ExpectColor(out, 0.5f, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(fIntensity, 1.0f);

    const oCColor a(0.5f, 0.5f, 0.5f, 0.5f), b(0.75f, 0.5f, 0.5f, 0.5f);
    // The comparison is strict: a difference of exactly 0.25, which floats hold without rounding,
    // is not within 0.25.
    EXPECT_FALSE(a.NearlyEquals(b, 0.25f));
    EXPECT_TRUE(a.NearlyEquals(b, 0.2501f));

    oCColor c(0.8f, 0.1f, -0.5f, 0.9f);
    // Only the upper bound is applied: 0.8 + 0.5 stops at 1, but -0.5 + 0.1 stays at -0.4. Alpha
    // is added and limited as well.
    c.AddSaturate(oCColor(0.5f, 0.2f, 0.1f, 0.5f));
    ExpectColor(c, 1.0f, 0.3f, -0.4f, 1.0f, 1e-6f);
    c.Clamp(oCColor(-1.0f, 0.5f, 3.0f, 1.0f));
    ExpectColor(c, 0.0f, 0.5f, 1.0f, 1.0f);
    c.Multiply(oCColor(0.5f, 0.5f, 2, 1), oCColor(0.5f, 2, 0.25f, 0.5f));
    ExpectColor(c, 0.25f, 1.0f, 0.5f, 0.5f);
    c.Scale(2.0f);
    ExpectColor(c, 0.5f, 2.0f, 1.0f, 1.0f);
    c.SetPresetLinear();
    ExpectColor(c, 0.0931652f, 0.0177445f, 0.0f, 1.0f, 1e-5f);
    c.GammaEncode(oCColor(0.25f, 1.0f, 0.0f, 0.3f));
    ExpectColor(c, 0.53252f, 1.0f, 0.0f, 0.3f, 1e-5f);
    c.FromBytes(255, 0, 51, 102);
    ExpectColor(c, 1.0f, 0.0f, 0.2f, 0.4f, 1e-6f);
    c.FromBytesAlpha(0, 255, 0, 0.125f);
    ExpectColor(c, 0.0f, 1.0f, 0.0f, 0.125f, 1e-6f);
}

TEST(oColorConversions, ChannelConversions)
{
    EXPECT_EQ(oUnitFloatToByte(-0.5f), 0);
    EXPECT_EQ(oUnitFloatToByte(1.5f), 255);
    EXPECT_EQ(oUnitFloatToByte(0.5f), 127);
    // 1.5 * 255 = 382.5 is cut to 382, whose low byte is 126; oUnitFloatToByte clamps the same
    // input to 255.
    EXPECT_EQ(oFloatToByteTruncated(1.5f), uint8_t(382));
    EXPECT_EQ(oFloatToUShortTruncated(0.5f), 32767);
    EXPECT_EQ(oByteToUnitFloat(255), 1.0f);
    EXPECT_EQ(oByteToUnitFloat(0), 0.0f);
    EXPECT_EQ(oUShortToUnitFloat(65535), 1.0f);
    EXPECT_EQ(oBoolByteToFloat(7), 1.0f);
    EXPECT_EQ(oBoolByteToSign(0), -1.0f);
    EXPECT_EQ(oSignedByteToInt(0xFF), -1);
    EXPECT_EQ(oByteToInt(0xFF), 255);
    EXPECT_EQ(oUShortToInt(0xFFFF), 65535);
    EXPECT_EQ(oShortToBiasedUShort(-32768), 0);
    EXPECT_EQ(oShortToBiasedUShort(32767), 65535);
    EXPECT_EQ(oLargestOfFourBytes(1, 9, 3, 4), 9);
    EXPECT_EQ(oSmallestOfFourBytes(5, 9, 3, 4), 3);
    uint8_t au8[3] = {};
    oSetByteTriple(au8, 1, 2, 3);
    EXPECT_EQ(au8[2], 3);
}

TEST(oColorConversions, PaletteHoldsSixFixedColours)
{
    ExpectColor(oGetPaletteColor(0), 1, 1, 1, 1);
    ExpectColor(oGetPaletteColor(1), 0, 1, 1, 1);
    ExpectColor(oGetPaletteColor(2), 0, 1, 0, 1);
    ExpectColor(oGetPaletteColor(3), 1, 1, 0, 1);
    ExpectColor(oGetPaletteColor(4), 1, 0, 0, 1);
    ExpectColor(oGetPaletteColor(5), 1, 0, 0, 1);
    EXPECT_EQ(&oGetPaletteColor(2), &oGetPaletteColor(2));
}

// A NaN channel from data used to come out of every conversion as NaN, and
// ToHex then turned it into an integer (undefined behaviour). NaN maps to 0
// and an infinity to its bound, in and out.
TEST(oCColor, NotANumberAndInfinitiesComeOutBounded)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const struct
    {
        float m_fIn;
        float m_fClamped;
    } aCases[] = {{fNaN, 0.0f}, {fInf, 1.0f}, {-fInf, 0.0f}, {-0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fIn);
        EXPECT_EQ(oClamp01(rCase.m_fIn), rCase.m_fClamped);
        const oCColor c(rCase.m_fIn, 0.25f, rCase.m_fIn, rCase.m_fIn);
        oCTString<char> sHex;
        c.ToHex(sHex);
        const unsigned uByte = unsigned(rCase.m_fClamped * 255.0f);
        char acExpected[16];
        std::snprintf(acExpected, sizeof acExpected, "%02x%02x%02x%02x", uByte, 63u, uByte, uByte);
        EXPECT_STREQ(sHex.GetText(), acExpected);
        float afOut[6];
        c.ToHsl(afOut[0], afOut[1], afOut[2]);
        c.ToHsv(afOut[3], afOut[4], afOut[5]);
        // Both comparisons are false for NaN, so this check catches NaN as well as values out of
        // range.
        for (float f : afOut)
            EXPECT_TRUE(f >= 0.0f && f <= 1.0f) << f;
        oCColor d;
        d.FromHsl(rCase.m_fIn, rCase.m_fIn, rCase.m_fIn);
        oCColor e;
        e.FromHsv(rCase.m_fIn, rCase.m_fIn, rCase.m_fIn);
        for (float f : {d.m_fR, d.m_fG, d.m_fB, e.m_fR, e.m_fG, e.m_fB})
            EXPECT_TRUE(f >= 0.0f && f <= 1.0f) << f;
        EXPECT_EQ(oUnitFloatToByte(rCase.m_fIn), std::uint8_t(rCase.m_fClamped * 255.0f));
    }
}
