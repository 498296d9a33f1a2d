/*
 * Checks how a 2D brush stores, paints and streams its colours, texture coordinates and texture.
 * Corner values go in through the setters, are kept as two ramps and are sampled again at an (s,
 * t) position, so the colour checks set four corners and read back one packed colour. The stream
 * checks write a brush to memory, compare its size or bytes and read it back through a shared
 * helper. The last test stays outside the fixture because its engine needs two texture extensions
 * attached.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Gfx2dBrushTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    Gfx2dBrush* m_pBrush = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        m_pBrush = Gfx2dBrushCreate();
        ASSERT_TRUE(m_pBrush);
    }
    // googletest calls this before it destroys the fixture, so the brush goes while m_oEngine
    // still exists. A failed assertion in SetUp skips the test body but not this call, which then
    // gets the null that m_pBrush starts with.
    void TearDown() override { Gfx2dBrushDestroy(m_pBrush); }
};

constexpr GfxRGBA s_oBrushRed{255, 0, 0, 255};
constexpr GfxRGBA s_oBrushBlue{0, 0, 255, 255};
constexpr GfxRGBA s_oBrushWhite{255, 255, 255, 255};
constexpr GfxRGBA s_oBrushBlack{0, 0, 0, 255};

// The caller owns the returned brush. Null stands both for a stream without a brush chunk and for
// a chunk the reader refuses.
Gfx2dBrush* BrushTestRead(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oStream(a_vBytes);
    if (!GfxStreamFindChunk(oStream.Get(), Gfx2dChunkBrush, nullptr, nullptr))
        return nullptr;
    return Gfx2dBrushStreamRead(oStream.Get());
}
} // namespace

TEST_F(Gfx2dBrushTest, NewBrushesAreWhiteAndSettersKeepTheRampFlags)
{
    EXPECT_EQ(m_pBrush->m_uFlags, 0u);
    EXPECT_EQ(m_pBrush->m_pTexture, nullptr);
    EXPECT_EQ(m_pBrush->m_fHalfWidth, 0.5f);
    EXPECT_EQ(m_pBrush->m_iRefCount, 1);
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0.3f, 0.7f), 0xFFFFFFFFu);

    struct SColours
    {
        GfxRGBA c[4];
        std::uint32_t m_uFlag;
    };
    // One corner that differs is enough to set the flag. The third case changes corner 1 alone, so
    // comparing just corner 0 with corner 3 would miss it.
    for (const SColours& r : {SColours{{s_oBrushRed, s_oBrushRed, s_oBrushRed, s_oBrushRed}, 0},
                              SColours{{s_oBrushRed, s_oBrushRed, s_oBrushBlue, s_oBrushBlue}, 1},
                              SColours{{s_oBrushRed, s_oBrushBlue, s_oBrushRed, s_oBrushRed}, 1}})
    {
        Gfx2dBrushSetColors(m_pBrush, &r.c[0], &r.c[1], &r.c[2], &r.c[3]);
        EXPECT_EQ(m_pBrush->m_uFlags & Gfx2dBrushColourRamps, r.m_uFlag);
        EXPECT_EQ(m_pBrush->m_oColour.m_uBlue, r.c[3].m_uBlue) << "the byte colour is corner 3";
    }
    // Corners run round the unit square: 0 at (0, 0), 1 at (1, 0), 2 at (1, 1) and 3 at (0, 1).
    // Coordinates equal to the position make sampling at (0.25, 0.75) give back that same pair.
    const GfxTexCoords a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1};
    Gfx2dBrushSetTexCoords(m_pBrush, &a, &b, &c, &d);
    EXPECT_EQ(m_pBrush->m_uFlags & Gfx2dBrushTexCoordRamps, Gfx2dBrushTexCoordRamps);
    const GfxTexCoords oMiddle = Gfx2dBrushAreaTexCoords(m_pBrush, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(oMiddle.m_fU, 0.25f);
    EXPECT_FLOAT_EQ(oMiddle.m_fV, 0.75f);
    // Four equal corners need no ramp, so the flag has to be cleared again and not just set once.
    Gfx2dBrushSetTexCoords(m_pBrush, &c, &c, &c, &c);
    EXPECT_EQ(m_pBrush->m_uFlags & Gfx2dBrushTexCoordRamps, 0u);

    // The count goes to 2 and the destroy call lowers it to 1 and returns 0. The brush is
    // therefore still readable on the next line, and TearDown drops the last reference.
    EXPECT_EQ(Gfx2dBrushAddRef(m_pBrush), m_pBrush);
    EXPECT_EQ(Gfx2dBrushDestroy(m_pBrush), 0);
    EXPECT_EQ(m_pBrush->m_iRefCount, 1);
}

TEST_F(Gfx2dBrushTest, AreaPaintingAndModulationKeepTheGradient)
{
    // White at corner 0, black at corner 1; corners 2 and 3 blue.
    Gfx2dBrushSetColors(m_pBrush, &s_oBrushWhite, &s_oBrushBlack, &s_oBrushBlue, &s_oBrushBlue);
    // Colours are packed with red in the lowest byte, then green, blue and alpha. s runs from
    // corner 0 to corner 1 and t from corner 0 to corner 3, so (0, 1) reads blue as 0xFFFF0000.
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 1, 0), 0xFF000000u);
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0.5f, 0), 0xFF7F7F7Fu) << "truncated";
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0, 1), 0xFFFF0000u);

    Gfx2dBrushSavedColours oSaved;
    // Modulation replaces the colours the brush paints with, so a copy is taken first. It is the
    // input of each modulation below and the source for restoring.
    Gfx2dBrushSaveColours(m_pBrush, &oSaved);
    const GfxRGBAReal oOne{1, 1, 1, 1}, oZero{0, 0, 0, 0};
    Gfx2dBrushModulate(m_pBrush, &oSaved, &oOne, &oZero);
    for (float s : {0.0f, 0.5f, 1.0f})
        for (float t : {0.0f, 0.5f, 1.0f})
        {
            // The previous round left modulated colours in the brush, and uPlain has to be sampled
            // from the plain ones.
            Gfx2dBrushRestoreColours(m_pBrush, &oSaved);
            const std::uint32_t uPlain = Gfx2dBrushAreaColour(m_pBrush, s, t);
            Gfx2dBrushModulate(m_pBrush, &oSaved, &oOne, &oZero);
            EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, s, t), uPlain) << s << ", " << t;
        }
    // Halved and lifted by 10: still white-to-black from corner 0 to corner 1.
    const GfxRGBAReal oHalf{0.5f, 0.5f, 0.5f, 1}, oLift{10, 10, 10, 0};
    Gfx2dBrushModulate(m_pBrush, &oSaved, &oHalf, &oLift);
    // The scale comes before the offset: 255 * 0.5 + 10 = 137.5, cut to 137. The other order would
    // give 132. Black becomes 0 * 0.5 + 10 = 10.
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0, 0) & 0xFF, 137u);
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 1, 0) & 0xFF, 10u);
    EXPECT_EQ(m_pBrush->m_uFlags & Gfx2dBrushColourRamps, Gfx2dBrushColourRamps);
    // Clamped at 255 and 0.
    const GfxRGBAReal oBig{4, 4, 4, 4}, oDown{-1100, 0, 0, 0};
    Gfx2dBrushModulate(m_pBrush, &oSaved, &oBig, &oDown);
    // Red is 255 * 4 - 1100 = -80 and clamps to 0. The other channels reach 1020 and clamp to 255.
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0, 0), 0xFFFFFF00u);
    Gfx2dBrushRestoreColours(m_pBrush, &oSaved);
    EXPECT_EQ(Gfx2dBrushAreaColour(m_pBrush, 0, 0), 0xFFFFFFFFu);
}

TEST_F(Gfx2dBrushTest, ChunkBytesAndRoundTrip)
{
    Gfx2dBrushSetColors(m_pBrush, &s_oBrushRed, &s_oBrushRed, &s_oBrushBlue, &s_oBrushBlue);
    m_pBrush->m_fHalfWidth = 2.0f;
    // The size leaves out the brush's own chunk header: 28 words of 4 bytes are 112. With the 12
    // header bytes the stream holds 124.
    EXPECT_EQ(Gfx2dBrushStreamGetSize(m_pBrush), 112u);
    GfxWriteStream oOut;
    ASSERT_EQ(Gfx2dBrushStreamWrite(m_pBrush, oOut.Get()), m_pBrush);
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    ASSERT_EQ(vBytes.size(), 124u);
    const std::uint32_t u0 = GfxFloatWord(0), u255 = GfxFloatWord(255);
    // Ramp 0 runs blue to blue, ramp 1 red to red.
    const std::vector<std::uint8_t> vExpected = GfxWords({0x1A2, 112, 0x1C020065, 1,
                                                          u0, u0, u255, u255, u0, u0, u0, u0, u0, u0, u0, u0,
                                                          u255, u0, u0, u255, u0, u0, u0, u0, u0, u0, u0, u0,
                                                          1, GfxFloatWord(2.0f), 0});
    EXPECT_EQ(vBytes, vExpected);
    Gfx2dBrush* pRead = BrushTestRead(vBytes);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(std::memcmp(pRead->m_aRamps, m_pBrush->m_aRamps, sizeof(m_pBrush->m_aRamps)), 0);
    EXPECT_EQ(pRead->m_fHalfWidth, 2.0f);
    EXPECT_EQ(pRead->m_uFlags, 1u);
    EXPECT_EQ(pRead->m_oColour.m_uBlue, 255);
    Gfx2dBrushDestroy(pRead);
}

TEST_F(Gfx2dBrushTest, TexturedBrushesReadTheirTextureAndAddressOddSizesByClamping)
{
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    ASSERT_TRUE(pDictionary);
    // The dictionary has to be current before anything is read: the read brush must end up with
    // the very texture stored there, not with a second copy.
    GfxTexDictionarySetCurrent(pDictionary);
    struct SCase
    {
        const char* m_pName;
        std::int32_t m_iWidth, m_iHeight;
        std::uint32_t m_uAddressing;
    };
    // 100 is not a power of two, so that texture must end up with 3 on both axes, while 64 by 32
    // gets 1 on both.
    for (const SCase& c : {SCase{"Odd", 100, 64, 0x33}, SCase{"Even", 64, 32, 0x11}})
    {
        GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(c.m_iWidth, c.m_iHeight, 0, 0x504));
        ASSERT_TRUE(pTexture);
        GfxTextureSetName(pTexture, c.m_pName);
        GfxTexDictionaryAddTexture(pDictionary, pTexture);
        Gfx2dBrushSetTexture(m_pBrush, pTexture);
        // One reference is from creation and one from the brush; adding to the dictionary takes
        // none. The read brush below adds a third and gives it back when it is destroyed.
        EXPECT_EQ(pTexture->m_iRefCount, 2);
        EXPECT_EQ(Gfx2dBrushStreamGetSize(m_pBrush), 112u + 12 + GfxTextureStreamGetSize(pTexture));
        GfxWriteStream oOut;
        ASSERT_TRUE(Gfx2dBrushStreamWrite(m_pBrush, oOut.Get()));
        const std::vector<std::uint8_t> vBytes = oOut.Take();
        EXPECT_EQ(vBytes.size(), 12 + Gfx2dBrushStreamGetSize(m_pBrush));
        Gfx2dBrush* pRead = BrushTestRead(vBytes);
        ASSERT_TRUE(pRead) << c.m_pName;
        EXPECT_EQ(pRead->m_pTexture, pTexture);
        EXPECT_EQ(pTexture->m_iRefCount, 3);
        EXPECT_EQ((pTexture->m_uFilterAddressing >> 8) & 0xFF, c.m_uAddressing) << c.m_pName;
        EXPECT_EQ(pRead->m_uFlags & Gfx2dBrushTexCoordRamps, Gfx2dBrushTexCoordRamps);
        Gfx2dBrushDestroy(pRead);
        EXPECT_EQ(pTexture->m_iRefCount, 2);
    }
    // The brush lets go of its texture before the dictionary is destroyed. Without a texture the
    // coordinate ramps go as well.
    Gfx2dBrushSetTexture(m_pBrush, nullptr);
    EXPECT_EQ(m_pBrush->m_uFlags & Gfx2dBrushTexCoordRamps, 0u);
    GfxTexDictionarySetCurrent(nullptr);
    GfxTexDictionaryDestroy(pDictionary);
}

TEST_F(Gfx2dBrushTest, MalformedChunksAreRefused)
{
    oSGfx2dBrushRecord oSound;
    oSGfx2dBrushRecord oVersion;
    oVersion.m_uVersion = 2;
    oSGfx2dBrushRecord oMissing;
    oMissing.m_uTextureFollows = 1;
    oSGfx2dBrushRecord oHostile;
    // The first four floats are the starting colour of ramp 0 in the order red, green, blue,
    // alpha. The byte colour is taken from them, so each odd value lands in one channel.
    oHostile.m_afRamps[0] = std::numeric_limits<float>::quiet_NaN();
    oHostile.m_afRamps[1] = 1e30f;
    oHostile.m_afRamps[2] = -1e30f;
    oHostile.m_afRamps[3] = 300;
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bReads;
    };
    std::vector<std::uint8_t> vShort = oGfxBrushChunk(oSound);
    // Cutting a single byte is the smallest possible truncation; the chunk header in front stays
    // as it was.
    vShort.resize(vShort.size() - 1);
    const SCase aCases[] = {
        {"sound", oGfxBrushChunk(oSound), true},
        {"version 2", oGfxBrushChunk(oVersion), false},
        {"texture chunk missing", oGfxBrushChunk(oMissing), false},
        {"short record", vShort, false},
        {"colours out of range", oGfxBrushChunk(oHostile), true},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dBrush* pBrush = BrushTestRead(c.m_vBytes);
        EXPECT_EQ(pBrush != nullptr, c.m_bReads) << c.m_pName;
        if (pBrush)
        {
            // Channels keep the low 8 bits of their integer part (300: 44);
            // values no integer holds give 0.
            const GfxRGBA o = pBrush->m_oColour;
            // Alpha is widened first because 255 << 24 does not fit a signed int. The std::string
            // makes the name comparison go by content and not by pointer.
            EXPECT_EQ(std::uint32_t(o.m_uRed) | o.m_uGreen << 8 | o.m_uBlue << 16 | std::uint32_t(o.m_uAlpha) << 24,
                      c.m_pName == std::string("sound") ? 0xFFFFFFFFu : 0x2C000000u)
                << c.m_pName;
            // The result is not compared. The call only has to get through ramps that hold NaN and
            // 1e30.
            Gfx2dBrushAreaColour(pBrush, 0.5f, 0.5f);
        }
        // pBrush is null for each refused chunk, so the destroy call has to accept null.
        Gfx2dBrushDestroy(pBrush);
        GfxTakeError();
    }
}

namespace
{
// Two texture extensions whose size callbacks answer s_iBrushTextureExtension
// each: a pair past 32 bits leaves the texture no size.
std::int32_t s_iBrushTextureExtension = 4;
constexpr std::uint32_t Gfx2dBrushTestExtensionId = 0xF8;

// Writes four bytes whatever the size callback announces, so the two agree only while
// s_iBrushTextureExtension is 4.
GfxStream* BrushTestExtensionWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    const std::uint32_t uWord = 0;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

std::int32_t BrushTestExtensionSize(const void*, std::int32_t, std::int32_t)
{
    return s_iBrushTextureExtension;
}

// Attach callback for the engine: 1 on success, 0 as soon as one step fails. The two extensions
// take the ids 0xF8 and 0xF9 with 4 bytes each.
int BrushTestAttach()
{
    if (!GfxWorldLibraryAttach())
        return 0;
    for (std::uint32_t i = 0; i < 2; ++i)
        if (GfxTextureRegisterExtension(4, Gfx2dBrushTestExtensionId + i, nullptr, nullptr, nullptr) < 0
            || GfxTextureSetExtensionStreamCallbacks(Gfx2dBrushTestExtensionId + i, nullptr, &BrushTestExtensionWrite,
                                                     &BrushTestExtensionSize) < 0)
            return 0;
    return 1;
}
} // namespace

// A brush whose texture gives no size has none either (not the record's bytes
// and a short texture), and its write fails with nothing written.
TEST(Gfx2dBrushTexture, ATextureWithoutASizeLeavesTheBrushNone)
{
    Gfx2dEngine oEngine(2.0f, 1.5f, &BrushTestAttach);
    ASSERT_TRUE(oEngine.Open());
    struct SCase
    {
        const char* m_pName;
        std::int32_t m_iExtension;
        bool m_bSized;
    };
    // Twice 0x7FFFFFFF is 0xFFFFFFFE, which still fits 32 bits; the remaining bytes of the texture
    // push the sum past them.
    for (const SCase& c : {SCase{"sized", 4, true}, SCase{"past 32 bits", 0x7FFFFFFF, false}})
    {
        SCOPED_TRACE(c.m_pName);
        Gfx2dBrush* pBrush = Gfx2dBrushCreate();
        GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(4, 4, 0, 0x504));
        ASSERT_TRUE(pBrush && pTexture);
        Gfx2dBrushSetTexture(pBrush, pTexture);
        s_iBrushTextureExtension = c.m_iExtension;
        const std::uint32_t uTexture = GfxTextureStreamGetSize(pTexture);
        EXPECT_EQ(c.m_bSized, uTexture != 0);
        EXPECT_EQ(c.m_bSized ? 112u + 12 + uTexture : 0u, Gfx2dBrushStreamGetSize(pBrush));
        GfxWriteStream oOut;
        EXPECT_EQ(c.m_bSized, Gfx2dBrushStreamWrite(pBrush, oOut.Get()) != nullptr);
        const std::vector<std::uint8_t> vBytes = oOut.Take();
        // Brush header, record, texture header and texture body. In the other case not even the
        // brush header may be left in the stream.
        EXPECT_EQ(c.m_bSized ? 12 + 112 + 12 + uTexture : 0u, vBytes.size());
        // Both size callbacks read this variable, so it goes back to its usual value before the
        // objects are torn down.
        s_iBrushTextureExtension = 4;
        Gfx2dBrushDestroy(pBrush);
        GfxTextureDestroy(pTexture);
        GfxTakeError();
    }
}
