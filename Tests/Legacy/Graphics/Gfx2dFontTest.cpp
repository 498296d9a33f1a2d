/*
 * Builds fonts in memory and checks code lookup, measuring, drawing, box layout and the binary
 * chunk form. The fixture gives each test an empty bitmap font and a brush, and routes the
 * toolkit's draw batches into a vector, so that drawing can be judged by its vertices. Tests that
 * look up, measure or draw first fill the font through AddGlyphs. The chunk tests write a font,
 * cut off the header and read the body back, or assemble bodies by hand to see which ones the
 * reader refuses.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Holds copies of the vertices and the view matrix, so a test can examine them after the draw call
// has returned.
struct SFontBatch
{
    std::vector<GfxIm3DVertex> m_vVertices;
    GfxMatrix m_oView;
};
// The sink is a plain function without a user pointer, so this static leads it to the running
// test's vector. SetUp must set it before installing the sink.
std::vector<SFontBatch>* s_pFontBatches = nullptr;

void FontTestSink(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pView, std::uint32_t)
{
    s_pFontBatches->push_back({std::vector<GfxIm3DVertex>(a_pVertices, a_pVertices + a_uCount), *a_pView});
}

struct Gfx2dFontTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    std::vector<SFontBatch> m_vBatches;
    Gfx2dFont* m_pFont = nullptr;
    Gfx2dBrush* m_pBrush = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        s_pFontBatches = &m_vBatches;
        Gfx2dSetBatchSink(&FontTestSink);
        m_pBrush = Gfx2dBrushCreate();
        m_pFont = Gfx2dFontCreate();
        ASSERT_TRUE(m_pFont && m_pBrush);
        m_pFont->m_iKind = Gfx2dFontKindBitmap;
        m_pFont->m_fHeight = 16;
    }
    void TearDown() override
    {
        // The sink goes first, so nothing can be drawn into the vector while the rest is taken
        // down.
        Gfx2dSetBatchSink(nullptr);
        Gfx2dFontDestroy(m_pFont);
        Gfx2dBrushDestroy(m_pBrush);
    }
    // Glyphs for the codes with their advances (direct or high table).
    void AddGlyphs(const std::vector<std::pair<std::uint32_t, float>>& a_vGlyphs)
    {
        // Meant for one call on a fresh font: the tables below are filled with indices counted
        // from 0, which is right only if these are the font's first glyphs.
        Gfx2dGlyph* g = Gfx2dFontAddGlyphs(m_pFont, std::uint32_t(a_vGlyphs.size()));
        ASSERT_TRUE(g);
        // Start values that cross: without a code of 128 or more, uHigh stays below uLow and no
        // high table is made.
        std::uint32_t uLow = 0xFFFF, uHigh = 0;
        for (std::size_t i = 0; i < a_vGlyphs.size(); ++i)
        {
            g[i].m_fAdvance = a_vGlyphs[i].second;
            // Left and top stay as they are; right and bottom of 1 make each glyph reach to the
            // far edges of its texture.
            g[i].m_fUR = g[i].m_fVB = 1;
            const std::uint32_t c = a_vGlyphs[i].first;
            if (c < 128)
                m_pFont->m_aiDirect[c] = std::int16_t(i);
            else
            {
                uLow = std::min(uLow, c);
                uHigh = std::max(uHigh, c);
            }
        }
        // The test sets the count itself after adding the glyphs.
        m_pFont->m_iGlyphCount = std::int32_t(a_vGlyphs.size());
        if (uHigh >= uLow)
        {
            m_pFont->m_iHighFirst = std::int32_t(uLow);
            // Both ends count: with 300 as the only high code the first is 300 and the length 1.
            // Codes 200 and 210 would give 11.
            m_pFont->m_iHighLength = std::int32_t(uHigh - uLow + 1);
            // 2 bytes per 16-bit entry. The fixture never frees the table itself; it is left to
            // the font.
            m_pFont->m_piHigh = static_cast<std::int16_t*>(GfxMalloc(2 * std::size_t(m_pFont->m_iHighLength), 0));
            // -1 marks a code without a glyph. The gaps between high codes need it, as the loop
            // below writes only the codes that were given.
            for (std::int32_t k = 0; k < m_pFont->m_iHighLength; ++k)
                m_pFont->m_piHigh[k] = -1;
            for (std::size_t i = 0; i < a_vGlyphs.size(); ++i)
                if (a_vGlyphs[i].first >= 128)
                    m_pFont->m_piHigh[a_vGlyphs[i].first - uLow] = std::int16_t(i);
        }
    }
    // The user-space x of a batch's first vertex.
    float UserX(const SFontBatch& a_rBatch)
    {
        // The vertices are in the space of the batch's own view matrix. That matrix takes the
        // point to camera space, and the inverse view matrix takes it on to user space, where box
        // positions are given.
        const GfxVector3 v{a_rBatch.m_vVertices[0].m_fX, a_rBatch.m_vVertices[0].m_fY, 0};
        GfxVector3 vCamera{}, vUser{};
        GfxVector3TransformPoint(&vCamera, &v, &a_rBatch.m_oView);
        GfxVector3TransformPoint(&vUser, &vCamera, Gfx2dGetInverseViewMatrix());
        return vUser.x;
    }
};

std::vector<std::uint8_t> FontTestChunkBody(std::uint32_t a_uVersion, std::int32_t a_iKind, std::int32_t a_iCount,
                                            std::int32_t a_iHighLength)
{
    oCGfxChunkBuilder o;
    // Nine fields of 4 bytes, 36 in all. The glyph count lies at bytes 28 to 31 and the high
    // table's length at 32 to 35, which the malformed cases use.
    o.U32(a_uVersion).I32(a_iKind).F32(16).F32(0.25f).F32(0).U32(0).I32(200).I32(a_iCount).I32(a_iHighLength);
    return o.Bytes();
}

Gfx2dFont* FontTestRead(const std::vector<std::uint8_t>& a_vBody)
{
    // Takes the body alone, without the 12-byte chunk header.
    GfxReadStream oStream(a_vBody);
    return Gfx2dFontStreamRead(oStream.Get());
}
} // namespace

TEST_F(Gfx2dFontTest, LookupMeasureAndRegistry)
{
    AddGlyphs({{'A', 0.5f}, {' ', 0.25f}, {'B', 0.5f}, {300, 0.75f}});
    Gfx2dFontSetSpacing(m_pFont, 0.1f);
    EXPECT_EQ(Gfx2dFontGetGlyph(m_pFont, 65)->m_fAdvance, 0.5f);
    EXPECT_EQ(Gfx2dFontGetGlyph(m_pFont, 300)->m_fAdvance, 0.75f);
    EXPECT_EQ(Gfx2dFontGetGlyph(m_pFont, 301), nullptr);
    EXPECT_EQ(Gfx2dFontGetGlyph(m_pFont, 'C'), nullptr);
    float w = 0;
    std::int32_t n = 0;
    Gfx2dFontMeasure(m_pFont, "A BC", &w, &n);
    // 0.5 + 0.25 + 0.5 for "A", space and "B", plus a spacing of 0.1 for each of the three: 1.55.
    // "C" has no glyph and adds neither width, spacing nor count.
    EXPECT_FLOAT_EQ(w, 1.55f);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Gfx2dFontCanDrawString(m_pFont, "A B"), 1);
    EXPECT_EQ(Gfx2dFontCanDrawString(m_pFont, "ABC"), 0);
    // 16-bit strings: code 300 from the high table.
    m_pFont->m_uFlags |= Gfx2dFontWideStrings;
    // Low byte first: 0x2C, 0x01 is 0x012C = 300. Two zero bytes end the string.
    const std::uint8_t auWide[] = {0x2C, 0x01, 'A', 0, 0, 0};
    Gfx2dFontMeasure(m_pFont, auWide, &w, &n);
    // 0.75 + 0.5 + 2 * 0.1 = 1.45.
    EXPECT_FLOAT_EQ(w, 1.45f);
    EXPECT_EQ(n, 2);
    std::uint32_t auCodes[4] = {};
    ASSERT_EQ(Gfx2dFontGetCodes(m_pFont, auCodes), 4);
    // The codes come out by value, not in the order added: "A" was the first glyph, yet the space
    // leads.
    EXPECT_EQ(auCodes[0], 32u);
    EXPECT_EQ(auCodes[3], 300u);

    Gfx2dFont* pOther = Gfx2dFontCreate();
    Gfx2dFontRegister(m_pFont, "Main");
    Gfx2dFontRegister(pOther, "Other");
    EXPECT_EQ(Gfx2dFontFind("Main"), m_pFont);
    EXPECT_EQ(Gfx2dFontFind("main"), nullptr) << "case-sensitive";
    // Needed before TearDown, which destroys m_pFont itself. A second attempt gives null because
    // the font is no longer registered.
    EXPECT_EQ(Gfx2dFontUnregister(m_pFont), m_pFont);
    EXPECT_EQ(Gfx2dFontFind("Main"), nullptr);
    EXPECT_EQ(Gfx2dFontUnregister(m_pFont), nullptr);
    // The registered font goes with the module.
}

TEST_F(Gfx2dFontTest, BitmapTextMovesThePenAndOutlineTextDoesNot)
{
    AddGlyphs({{'a', 0.5f}, {'b', 1.0f}});
    const GfxRGBA oRed{255, 0, 0, 255}, oBlue{0, 0, 255, 255};
    Gfx2dBrushSetColors(m_pBrush, &oRed, &oRed, &oBlue, &oBlue);
    float afPen[2] = {0.1f, 0.2f};
    ASSERT_EQ(Gfx2dFontDraw(m_pFont, "ab", 0.1f, afPen, m_pBrush), m_pFont);
    // The advances 0.5 and 1.0 add up to 1.5, times the size of 0.1, so the pen goes from 0.1 to
    // 0.25.
    EXPECT_FLOAT_EQ(afPen[0], 0.1f + 1.5f * 0.1f);
    EXPECT_EQ(afPen[1], 0.2f);
    ASSERT_EQ(m_vBatches.size(), 1u);
    const std::vector<GfxIm3DVertex>& v = m_vBatches[0].m_vVertices;
    // Four vertices per glyph; those of "b" start at index 4.
    ASSERT_EQ(v.size(), 8u);
    // Quad b: from u = 0.5 to 1.5; bottom ramp 1 (red), top ramp 0 (blue).
    EXPECT_FLOAT_EQ(v[4].m_fX, 0.5f);
    EXPECT_FLOAT_EQ(v[6].m_fX, 1.5f);
    EXPECT_EQ(v[4].m_fY, 0.0f);
    EXPECT_EQ(v[5].m_fY, 1.0f);
    EXPECT_EQ(v[4].m_oColour.m_uRed, 255);
    EXPECT_EQ(v[5].m_oColour.m_uBlue, 255);
    EXPECT_EQ(v[5].m_fV, 0.0f);
    EXPECT_EQ(v[4].m_fV, 1.0f);
    EXPECT_EQ(Gfx2dGetContext()->m_iTop, 0) << "the placement is popped";

    m_vBatches.clear();
    // Glyph 0 belongs to "a", the only letter drawn below.
    Gfx2dGlyph* g = static_cast<Gfx2dGlyph*>(m_pFont->m_pGlyphs->m_pData);
    g[0].m_pOutline = Gfx2dPathCreate();
    Gfx2dPathMoveTo(g[0].m_pOutline, 0, 0);
    Gfx2dPathLineTo(g[0].m_pOutline, 0.5f, 1);
    // The kind and the draw function have to change together, as setting one field does not update
    // the other.
    m_pFont->m_iKind = Gfx2dFontKindOutline;
    m_pFont->m_pfnDraw = &Gfx2dFontDrawOutline;
    afPen[0] = 0.3f;
    ASSERT_EQ(Gfx2dFontDraw(m_pFont, "aa", 0.1f, afPen, m_pBrush), m_pFont);
    EXPECT_EQ(afPen[0], 0.3f);
    EXPECT_EQ(m_vBatches.size(), 2u) << "one stroke per glyph";
}

TEST_F(Gfx2dFontTest, BoxLayoutWrapsCentresAndStops)
{
    AddGlyphs({{'a', 1.0f}, {' ', 1.0f}, {'\n', 0.0f}});
    // Centred: a line of 3 em in a box 10 em wide at size 2 starts at x + 7.
    const float afBox[4] = {0.1f, 0.0f, 20.0f, 10.0f};
    // Makes the window larger than the box, which reaches from 0.1 to 20.1 across and from 0 to 10
    // in height.
    Gfx2dSetWindow(0, 0, 40, 30);
    ASSERT_EQ(Gfx2dFontDrawInBox(m_pFont, "aaa", 2, afBox, 1, m_pBrush), m_pFont);
    ASSERT_EQ(m_vBatches.size(), 1u);
    // The line is 3 * 2 = 6 wide, which leaves 20 - 6 = 14, half of it on the left. The tolerance
    // allows for rounding in the two matrix steps.
    EXPECT_NEAR(UserX(m_vBatches[0]), 0.1f + 7, 1e-3f);

    // A line feed ends a line (drawn with it); the rest goes on the next.
    m_vBatches.clear();
    ASSERT_EQ(Gfx2dFontDrawInBox(m_pFont, "aa\naaa", 2, afBox, 0, m_pBrush), m_pFont);
    ASSERT_EQ(m_vBatches.size(), 2u);
    // "aa" and the line feed are three glyphs of four vertices. The line feed is drawn only
    // because AddGlyphs gave it a glyph, with an advance of 0.
    EXPECT_EQ(m_vBatches[0].m_vVertices.size(), 12u);
    EXPECT_EQ(m_vBatches[1].m_vVertices.size(), 12u);

    // Wrapping at the space; more lines than the box holds give null.
    m_vBatches.clear();
    const float afSmall[4] = {0, 0, 8, 4};
    // At size 2 the box holds 8 / 2 = 4 em across and 4 / 2 = 2 lines. "aaa" with its space fills
    // a line, so the third word finds no room. Null does not mean that nothing was drawn: the two
    // lines that fit have already reached the sink.
    EXPECT_EQ(Gfx2dFontDrawInBox(m_pFont, "aaa aaa aaa", 2, afSmall, 0, m_pBrush), nullptr);
    EXPECT_EQ(m_vBatches.size(), 2u);
    // A size of 0 or less is refused instead of looping on the same line.
    EXPECT_EQ(Gfx2dFontDrawInBox(m_pFont, "aaa", 0, afBox, 0, m_pBrush), nullptr);
    EXPECT_EQ(Gfx2dFontDrawInBox(m_pFont, "aaa", -1, afBox, 0, m_pBrush), nullptr);
}

TEST_F(Gfx2dFontTest, ChunkSizesAndRoundTrips)
{
    // 95 glyphs, one texture, no high codes: 292 + 95 x 21 + 4 + 32.
    std::vector<std::pair<std::uint32_t, float>> vGlyphs;
    for (std::uint32_t c = 32; c < 127; ++c)
        vGlyphs.emplace_back(c, 0.5f);
    AddGlyphs(vGlyphs);
    GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(64, 64, 0, 0x504));
    ASSERT_TRUE(pTexture);
    GfxTextureSetName(pTexture, "FontTexture");
    // Handed over to the font; the test does not destroy the texture itself.
    m_pFont->m_apTextures[0] = pTexture;
    EXPECT_EQ(Gfx2dFontStreamGetSize(m_pFont), 2323u);
    GfxWriteStream oOut;
    ASSERT_EQ(Gfx2dFontStreamWrite(m_pFont, oOut.Get()), m_pFont);
    std::vector<std::uint8_t> vBytes = oOut.Take();
    // The size function counts the body alone, so the stream is 12 bytes longer.
    ASSERT_EQ(vBytes.size(), 12u + 2323);
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + 16), GfxWords({0x199, 2323, 0x1C020065, 0x01000001}));
    // Read back: the texture name is not found anywhere, so its slot stays null.
    Gfx2dFont* pRead = FontTestRead(std::vector<std::uint8_t>(vBytes.begin() + 12, vBytes.end()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->m_iGlyphCount, 95);
    EXPECT_EQ(pRead->m_apTextures[0], nullptr);
    EXPECT_EQ(Gfx2dFontGetGlyph(pRead, 'A')->m_fAdvance, 0.5f);
    EXPECT_EQ(pRead->m_fBaseline, m_pFont->m_fBaseline);
    Gfx2dFontDestroy(pRead);
    GfxTakeError();

    // An outline glyph without outline is 2, advance, 6, 3; one with an
    // outline carries its path chunk.
    Gfx2dFont* pOutline = Gfx2dFontCreate();
    Gfx2dGlyph* g = Gfx2dFontAddGlyphs(pOutline, 2);
    pOutline->m_iGlyphCount = 2;
    pOutline->m_aiDirect['x'] = 0;
    pOutline->m_aiDirect['y'] = 1;
    g[0].m_fAdvance = 0.6f;
    g[1].m_fAdvance = 0.7f;
    g[1].m_pOutline = Gfx2dPathCreate();
    Gfx2dPathRect(g[1].m_pOutline, 0, 0, 0.5f, 1);
    Gfx2dPathToCompactForm(g[1].m_pOutline);
    GfxWriteStream oOutline;
    ASSERT_TRUE(Gfx2dFontStreamWrite(pOutline, oOutline.Get()));
    vBytes = oOutline.Take();
    ASSERT_EQ(vBytes.size(), 12 + Gfx2dFontStreamGetSize(pOutline));
    // The glyphs start after the 36 bytes of fields and the 256 of the direct table, at 292. The
    // one without an outline takes four words, up to 308.
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin() + 12 + 292, vBytes.begin() + 12 + 308),
              GfxWords({2, GfxFloatWord(0.6f), 6, 3}));
    pRead = FontTestRead(std::vector<std::uint8_t>(vBytes.begin() + 12, vBytes.end()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dFontGetGlyph(pRead, 'x')->m_pOutline, nullptr);
    ASSERT_TRUE(Gfx2dFontGetGlyph(pRead, 'y')->m_pOutline);
    EXPECT_EQ(Gfx2dSubPathGetCount(Gfx2dFontGetGlyph(pRead, 'y')->m_pOutline), 5u);
    EXPECT_EQ(pRead->m_pfnDraw, &Gfx2dFontDrawOutline);
    Gfx2dFontDestroy(pRead);
    Gfx2dFontDestroy(pOutline);
}

TEST_F(Gfx2dFontTest, MalformedChunksAreRefused)
{
    // Assembles a bitmap font body in reading order: fields, high table, direct table, glyphs,
    // texture count, names. The count in the fields and the number of glyphs really written are
    // separate arguments, so a body can claim more than it holds.
    auto Bitmap = [](std::uint32_t a_uVersion, std::int32_t a_iCount, std::int32_t a_iHigh, std::int16_t a_iEntry,
                     std::uint8_t a_uSlot, std::uint32_t a_uTextures, std::size_t a_uGlyphsWritten) {
        std::vector<std::uint8_t> v = FontTestChunkBody(a_uVersion, 0, a_iCount, a_iHigh);
        // 0xFF, 0xFF is -1 as a 16-bit entry, a code without a glyph.
        for (std::int32_t i = 0; i < a_iHigh; ++i)
            v.insert(v.end(), {0xFF, 0xFF});
        for (int i = 0; i < 128; ++i)
        {
            const std::int16_t e = i == 'A' ? a_iEntry : std::int16_t(-1);
            // Low byte first, as in the chunk's other numbers.
            v.push_back(std::uint8_t(e & 0xFF));
            v.push_back(std::uint8_t((e >> 8) & 0xFF));
        }
        for (std::size_t g = 0; g < a_uGlyphsWritten; ++g)
        {
            // 20 zero bytes and the texture slot make up the 21 bytes of a bitmap glyph.
            v.insert(v.end(), 20, 0);
            v.push_back(a_uSlot);
        }
        const std::vector<std::uint8_t> vCount = GfxWords({a_uTextures});
        v.insert(v.end(), vCount.begin(), vCount.end());
        v.insert(v.end(), 32 * std::size_t(a_uTextures), 0);
        return v;
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBody;
        bool m_bReads;
    };
    // The first case must read, which shows that the builder itself is right; the others each
    // change one thing in it. With two glyphs the valid indices are 0 and 1, so a direct entry of
    // 2 is already refused. Slot 4 and a fifth texture name each go one beyond the limit of four.
    const SCase aCases[] = {
        {"sound", Bitmap(0x01000001, 2, 0, 1, 0, 1, 2), true},
        {"version word 0x00FFFFFF", Bitmap(0x00FFFFFF, 2, 0, 1, 0, 1, 2), false},
        {"glyph count past the chunk", Bitmap(0x01000001, 0x10000000, 0, 1, 0, 1, 2), false},
        {"high table past the chunk", [&] {
             std::vector<std::uint8_t> v = Bitmap(0x01000001, 2, 0, 1, 0, 1, 2);
             // Byte 35 is the top byte of the length field, so the table claims far more entries
             // than there are bytes.
             v[35] = 0x40; // length 0x40000000
             return v;
         }(),
         false},
        {"slot 4", Bitmap(0x01000001, 2, 0, 1, 4, 1, 2), false},
        {"five texture names", Bitmap(0x01000001, 2, 0, 1, 0, 5, 2), false},
        {"direct entry at the glyph count", Bitmap(0x01000001, 2, 0, 2, 0, 1, 2), false},
        {"high entry past the glyph count", [&] {
             std::vector<std::uint8_t> v = Bitmap(0x01000001, 2, 1, 1, 0, 1, 2);
             // Byte 36 is the first one after the fields, where the high table begins. Its single
             // entry becomes 7, though there are only two glyphs.
             v[36] = 7;
             v[37] = 0;
             return v;
         }(),
         false},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dFont* pFont = FontTestRead(c.m_vBody);
        EXPECT_EQ(pFont != nullptr, c.m_bReads) << c.m_pName;
        Gfx2dFontDestroy(pFont);
        GfxTakeError();
    }
}
