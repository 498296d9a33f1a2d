/*
 * Feeds small metrics texts to the 2D toolkit's font reader and checks the fonts that come out:
 * glyph rectangles, code tables, textures, heights, advances and outlines. A test first installs a
 * texture dictionary, then writes a .met file into a scratch folder on the font path and reads it
 * back by its bare name. The dictionary has to come first, because the texts refer to textures by
 * name and a missing one makes the read fail. Fonts are destroyed inside the tests, while the
 * dictionary lives in the fixture until its teardown.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Switches pixel memory on for exactly as long as the object lives, so the setting is undone even
// when a test stops at a failed assertion.
struct SMetricsPixels
{
    SMetricsPixels() { GfxDeviceSetPixelMemory(true); }
    ~SMetricsPixels() { GfxDeviceSetPixelMemory(false); }
};

// A started engine with the 2D toolkit, the system file system, a scratch
// folder with the sub-folders "a" and "b", and textures made from image
// records as the fonts' dictionary.
struct Gfx2dMetricsTest : ::testing::Test
{
    // Declared ahead of the engine on purpose: members are built in order and destroyed in
    // reverse, so pixel memory is on before the engine exists and stays on until it is gone.
    SMetricsPixels m_oPixels;
    Gfx2dEngine m_oEngine;
    std::filesystem::path m_oFolder;
    // Owned by the fixture and destroyed in TearDown or by the next UseTextures; the dictionary
    // below is only remembered, so that it can be put back.
    GfxTexDictionary* m_pDictionary = nullptr;
    GfxTexDictionary* m_pFontsDictionary = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        GfxFsManagerInit();
        GfxFileSystem* pSystem = GfxWin32FsCreate();
        ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
        GfxFsUseWin32AsDefault();
        // Process id and test name make the folder unique, so test processes running side by side
        // do not overwrite each other's files.
        m_oFolder = std::filesystem::temp_directory_path()
                    / ("Gfx2dMetrics-" + std::to_string(::getpid()) + "-"
                       + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_oFolder / "a");
        std::filesystem::create_directories(m_oFolder / "b");
        ASSERT_NE(nullptr, Gfx2dFontSetPath(Folder("a").c_str()));
        // Kept from before any test replaces it; UseTextures and TearDown both hand it back to the
        // fonts module.
        m_pFontsDictionary = Gfx2dFontsGetTexDictionary();
    }
    void TearDown() override
    {
        // Put back before the test's own dictionary is destroyed, otherwise the fonts module would
        // keep pointing at freed memory.
        Gfx2dFontsSetTexDictionary(m_pFontsDictionary);
        if (m_pDictionary)
            GfxTexDictionaryDestroy(m_pDictionary);
        GfxFsManagerShutdown();
        std::error_code oError;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_oFolder, oError);
    }
    // The closing slash matters: the results are used as entries of the font path, joined with ";"
    // where there are several.
    std::string Folder(const std::string& a_sName) const { return (m_oFolder / a_sName).string() + "/"; }
    void Write(const std::string& a_sPath, const std::string& a_sText) const
    {
        // Binary mode keeps "\r" and "\n" as given, which the line-end cases rely on. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is read, and writing to an existing name replaces the old content.
        std::ofstream(m_oFolder / a_sPath, std::ios::binary) << a_sText;
    }
    // The textures become the fonts' dictionary.
    void UseTextures(const std::vector<oSGfxTextureRecord>& a_vTextures)
    {
        // Same order as in TearDown: detach first, then destroy. This lets a test call the method
        // twice, but fonts made from the earlier textures should be gone by then.
        Gfx2dFontsSetTexDictionary(m_pFontsDictionary);
        if (m_pDictionary)
            GfxTexDictionaryDestroy(m_pDictionary);
        // Cleared at once, since the assertions below can leave the method early and TearDown
        // would then destroy the old dictionary a second time.
        m_pDictionary = nullptr;
        GfxReadStream oIn(oGfxImageDictionary(a_vTextures));
        // A failed ASSERT returns from this method only; the calling test carries on.
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkImageDictionary, nullptr, nullptr));
        m_pDictionary = GfxTexDictionaryStreamReadImages(oIn.Get());
        ASSERT_NE(nullptr, m_pDictionary);
        Gfx2dFontsSetTexDictionary(m_pDictionary);
    }
    GfxTexture* Texture(const char* a_pName) const { return GfxTexDictionaryFindTexture(m_pDictionary, a_pName); }
    // "Ink" textures of one colour.
    static oSGfxTextureRecord Plain(const std::string& a_sName, std::int32_t a_iWidth, std::int32_t a_iHeight)
    {
        oSGfxTextureRecord oTexture;
        oTexture.m_sName = a_sName;
        // The third argument is the row length in bytes, 4 per pixel without padding.
        oTexture.m_vLevels.push_back(oGfxMakeImage32(a_iWidth, a_iHeight, 4 * a_iWidth, [](std::int32_t, std::int32_t) {
            return 0xFFFFFFFFu;
        }));
        return oTexture;
    }
    static oSGfxTextureRecord Grid(const std::string& a_sName, const oSGfxImageRecord& a_rImage)
    {
        oSGfxTextureRecord oTexture;
        oTexture.m_sName = a_sName;
        oTexture.m_vLevels.push_back(a_rImage);
        return oTexture;
    }
};

const Gfx2dGlyph* GlyphOf(const Gfx2dFont* a_pFont, std::uint32_t a_uCode)
{
    return Gfx2dFontGetGlyph(a_pFont, a_uCode);
}

const Gfx2dGlyph* GlyphAt(const Gfx2dFont* a_pFont, std::int32_t a_iIndex)
{
    // The glyph array is untyped storage, so the cast supplies the element size. The index is not
    // checked; callers compare it with m_iGlyphCount first.
    return static_cast<const Gfx2dGlyph*>(a_pFont->m_pGlyphs->m_pData) + a_iIndex;
}
} // namespace

TEST_F(Gfx2dMetricsTest, Version1GlyphRectanglesWithOrWithoutAByteOrderMark)
{
    UseTextures({Plain("Ink", 64, 32)});
    // Each rectangle is code, left, top, right, bottom in pixels. All are 32 high, which gives the
    // font height, and the baseline is 24 / 32 = 0.75.
    const std::vector<oSGfxMetricsRect> vGlyphs = {{65, 0, 0, 16, 32}, {200, 16, 0, 48, 32}, {210, 48, 0, 64, 32}};
    for (const bool bMark : {false, true})
    {
        SCOPED_TRACE(bMark);
        // A line with four numbers is skipped; "%i" takes hexadecimal codes.
        Write("a/Ink.met", oGfxWriteMetrics1("Ink", "", 24, vGlyphs, bMark) + "66 1 2 3\n0x42 0 0 8 32\n");
        Gfx2dFont* pFont = Gfx2dFontReadMetrics("Ink");
        ASSERT_NE(nullptr, pFont);
        EXPECT_EQ(Gfx2dFontKindBitmap, pFont->m_iKind);
        EXPECT_EQ(4, pFont->m_iGlyphCount);
        EXPECT_FLOAT_EQ(32.0f, pFont->m_fHeight);
        EXPECT_FLOAT_EQ(0.75f, pFont->m_fBaseline);
        EXPECT_EQ(Gfx2dFontWideStrings, pFont->m_uFlags & Gfx2dFontWideStrings);
        EXPECT_EQ(Texture("Ink"), pFont->m_apTextures[0]);
        EXPECT_EQ(&Gfx2dFontDrawBitmap, pFont->m_pfnDraw);
        const Gfx2dGlyph* g = GlyphOf(pFont, 65);
        ASSERT_NE(nullptr, g);
        // Advances are widths divided by the font height: 16 / 32 = 0.5 here, 8 / 32 = 0.25 for
        // code 66 and 32 / 32 = 1 for code 200.
        EXPECT_FLOAT_EQ(0.5f, g->m_fAdvance);
        // Texture coordinates are the pixel edges moved by half a pixel, then divided by the
        // texture size. The right edge is (16 + 0.5) / 64 and the bottom (32 + 0.5) / 32, slightly
        // above 1.
        EXPECT_FLOAT_EQ(0.5f / 64, g->m_fUL);
        EXPECT_FLOAT_EQ(0.5f / 32, g->m_fVT);
        EXPECT_FLOAT_EQ(16.5f / 64, g->m_fUR);
        EXPECT_FLOAT_EQ(32.5f / 32, g->m_fVB);
        EXPECT_EQ(Texture("Ink"), g->m_pTexture);
        ASSERT_NE(nullptr, GlyphOf(pFont, 66));
        EXPECT_FLOAT_EQ(0.25f, GlyphOf(pFont, 66)->m_fAdvance);
        // Codes 200 and 210: a high table of 11 entries, -1 between them.
        EXPECT_EQ(200, pFont->m_iHighFirst);
        // 210 - 200 + 1 = 11 entries. Entry 0 holds glyph 1 and entry 10 holds glyph 2, the
        // positions of these codes in the file.
        ASSERT_EQ(11, pFont->m_iHighLength);
        EXPECT_EQ(1, pFont->m_piHigh[0]);
        EXPECT_EQ(2, pFont->m_piHigh[10]);
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(-1, pFont->m_piHigh[i]) << i;
        EXPECT_FLOAT_EQ(1.0f, GlyphOf(pFont, 200)->m_fAdvance);
        Gfx2dFontDestroy(pFont);
    }
    // The code table was cleared: a later font's high table spans its own codes only.
    Write("a/Other.met", oGfxWriteMetrics1("Ink", "", 0, {{300, 0, 0, 8, 8}}));
    Gfx2dFont* pOther = Gfx2dFontReadMetrics("Other");
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(300, pOther->m_iHighFirst);
    EXPECT_EQ(1, pOther->m_iHighLength);
    Gfx2dFontDestroy(pOther);
    EXPECT_EQ(1, Texture("Ink")->m_iRefCount); // the fonts' references were released
}

TEST_F(Gfx2dMetricsTest, MalformedFilesAreRefused)
{
    // "Ink" serves the version 1 cases and "G" the version 2 case, so these are refused for their
    // text and not for a missing texture.
    UseTextures({Plain("Ink", 16, 16), Grid("G", oGfxMetricsGrid(16, 8, 4, {{4}}, 0xFF0000FF, 0, nullptr))});
    const std::string sName(200, 'n');
    struct SCase
    {
        const char* m_pWhat;
        std::string m_sText;
        bool m_bRead;
    };
    // The third member says whether a font is expected. Codes stop at 0xFFFF: 65536 is one too
    // many, and the bytes F4 80 80 80 are the UTF-8 form of 0x100000. E2 82 are the first two
    // bytes of a three-byte character. Numbers too large for an integer do not cause a refusal,
    // and neither does an empty texture name.
    const SCase aCases[] = {
        {"empty file", "", false},
        {"unknown version", "METRICS4\nInk\n0\n", false},
        {"version with a blank", "METRICS1 \nInk\n0\n", false},
        {"version without its line feed", "METRICS1", false},
        {"carriage returns are dropped", "METRICS1\r\nInk\r\n0\r\n65 0 0 8 8\r\n", true},
        {"no texture name: no glyphs", "METRICS1\n\n65 0 0 8 8\n", true},
        {"missing texture", "METRICS1\nNope\n0\n65 0 0 8 8\n", false},
        {"names longer than the buffer", "METRICS1\n" + sName + " " + sName + "\n0\n", false},
        {"code 0x10000", "METRICS1\nInk\n0\n65536 0 0 8 8\n", false},
        {"negative code", "METRICS1\nInk\n0\n-1 0 0 8 8\n", false},
        {"huge numbers", "METRICS1\nInk\n99999999999999999999\n65 -99999999999999999999 0 99999999999999999999 8\n", true},
        {"version 2 bad lead byte", "METRICS2\nG\n0\n\xFF\n", false},
        {"version 3 bad lead byte", "METRICS3\nx\n'\xFF\nbegin\nend\n", false},
        {"version 3 code above 0xFFFF", "METRICS3\nx\n'\xF4\x80\x80\x80\nbegin\nend\n", false},
        {"version 3 truncated character", "METRICS3\nx\n'\xE2\x82", false},
    };
    for (const SCase& rCase : aCases)
    {
        Write("a/Bad.met", rCase.m_sText);
        Gfx2dFont* pFont = Gfx2dFontReadMetrics("Bad");
        EXPECT_EQ(rCase.m_bRead, pFont != nullptr) << rCase.m_pWhat;
        // Also reached with null, for each case that was refused.
        Gfx2dFontDestroy(pFont);
        GfxTakeError();
    }
    // A version 2 texture without a second marker in column 0.
    UseTextures({Grid("Flat", oGfxMetricsGrid(16, 8, 8, {{4}}, 0xFF0000FF, 0, nullptr))});
    Write("a/Flat.met", oGfxWriteMetrics2({{"Flat", "", 0, "A\n"}}));
    EXPECT_EQ(nullptr, Gfx2dFontReadMetrics("Flat"));
    EXPECT_EQ(nullptr, Gfx2dFontReadMetrics("Absent"));
}

TEST_F(Gfx2dMetricsTest, MoreGlyphsThanSixteenBitIndicesNameAreRefused)
{
    UseTextures({Plain("Ink", 16, 16)});
    // Every rectangle has the same code, so only the glyph count grows and the code tables stay
    // small.
    std::vector<oSGfxMetricsRect> vGlyphs(32768, {65, 0, 0, 8, 8});
    Write("a/Many.met", oGfxWriteMetrics1("Ink", "", 0, vGlyphs));
    Gfx2dFont* pFont = Gfx2dFontReadMetrics("Many");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(32768, pFont->m_iGlyphCount);
    // Glyph indices are signed 16-bit numbers, so 32768 glyphs use 0 to 32767, the whole range.
    // For a repeated code the last glyph wins, hence 32767 for code 65.
    EXPECT_EQ(32767, pFont->m_aiDirect[65]);
    Gfx2dFontDestroy(pFont);
    // Glyph 32769 would need index 32768, which no longer fits.
    vGlyphs.push_back({66, 0, 0, 8, 8});
    Write("a/Many.met", oGfxWriteMetrics1("Ink", "", 0, vGlyphs));
    EXPECT_EQ(nullptr, Gfx2dFontReadMetrics("Many"));
}

TEST_F(Gfx2dMetricsTest, Version2CellsComeFromTheMarkerGridAndTheirCodesFromUtf8Text)
{
    // Bands 20 rows high: cells 10, 12 and 10 wide in the first, 6 in the second.
    UseTextures({Grid("Grid", oGfxMetricsGrid(64, 40, 20, {{10, 12, 10}, {6}}, 0xFF0000FF, 0xFF202020, nullptr)),
                 Grid("Wide", oGfxMetricsGrid(602, 8, 4, {std::vector<std::int32_t>(300, 2)}, 0xFF00FF00, 0, nullptr))});
    // The letters repeat after 26, so the 300 cells share 26 codes.
    std::string sLong;
    for (int i = 0; i < 300; ++i)
        sLong += char('a' + i % 26);
    Write("a/Grid.met", oGfxWriteMetrics2({{"Grid", "", 9, "A\xC3\xA9\n\xE2\x82\xAC\nZ\n"}, {"Wide", "", 1, sLong + "\n"}}));
    Gfx2dFont* pFont = Gfx2dFontReadMetrics("Grid");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(Gfx2dFontKindBitmap, pFont->m_iKind);
    EXPECT_EQ(Gfx2dFontWideStrings, pFont->m_uFlags);
    // Four cells of the first texture and 300 of the second; the glyphs of both blocks follow each
    // other in one array.
    ASSERT_EQ(304, pFont->m_iGlyphCount);
    // The last block sets the height and baseline: bands of 4 rows.
    EXPECT_FLOAT_EQ(2.0f, pFont->m_fHeight);
    EXPECT_FLOAT_EQ(0.5f, pFont->m_fBaseline);
    struct SCell
    {
        std::uint32_t m_uCode;
        float m_fAdvance, m_fUL, m_fVT, m_fUR, m_fVB;
    };
    // A cell loses 2 pixels in each direction. The first is 10 wide and 20 high, so its advance is
    // 8 / 18; its left edge is (0 + 1 + 0.5) / 64 and its right edge lies 8 pixels further. The
    // second starts at pixel 10 and the third at 10 + 12 = 22, giving 11.5 and 23.5. "Z" is in the
    // band that starts at row 20, giving 21.5. The line feed after code 0xE9 uses up no cell:
    // 0x20AC still takes the third one of the first band.
    const SCell aCells[] = {
        {'A', 8.0f / 18, 1.5f / 64, 1.5f / 40, 9.5f / 64, 19.5f / 40},
        {0xE9, 10.0f / 18, 11.5f / 64, 1.5f / 40, 21.5f / 64, 19.5f / 40},
        {0x20AC, 8.0f / 18, 23.5f / 64, 1.5f / 40, 31.5f / 64, 19.5f / 40},
        {'Z', 4.0f / 18, 1.5f / 64, 21.5f / 40, 5.5f / 64, 39.5f / 40},
    };
    for (std::int32_t i = 0; i < 4; ++i)
    {
        const Gfx2dGlyph* g = GlyphOf(pFont, aCells[i].m_uCode);
        // Comparing addresses proves both the order of the glyphs and the code table.
        ASSERT_EQ(GlyphAt(pFont, i), g) << i;
        EXPECT_FLOAT_EQ(aCells[i].m_fAdvance, g->m_fAdvance) << i;
        EXPECT_FLOAT_EQ(aCells[i].m_fUL, g->m_fUL) << i;
        EXPECT_FLOAT_EQ(aCells[i].m_fVT, g->m_fVT) << i;
        EXPECT_FLOAT_EQ(aCells[i].m_fUR, g->m_fUR) << i;
        EXPECT_FLOAT_EQ(aCells[i].m_fVB, g->m_fVB) << i;
        EXPECT_EQ(0, g->m_uSlot);
        EXPECT_EQ(Texture("Grid"), g->m_pTexture);
    }
    EXPECT_EQ(0xE9, pFont->m_iHighFirst);
    // The table covers the whole span between the lowest and highest code from 128 up, 8132
    // entries for just two glyphs.
    EXPECT_EQ(0x20AC - 0xE9 + 1, pFont->m_iHighLength);
    // The second block: slot 1; its 300 characters fill more than one line buffer.
    EXPECT_EQ(Texture("Wide"), pFont->m_apTextures[1]);
    for (std::int32_t i = 250; i < 300; ++i)
    {
        const Gfx2dGlyph* g = GlyphAt(pFont, 4 + i);
        EXPECT_EQ(1, g->m_uSlot);
        // Cell i starts at pixel 2 * i, and 1.5 is again the marker column plus half a pixel.
        EXPECT_FLOAT_EQ((2.0f * float(i) + 1.5f) / 602, g->m_fUL) << i;
    }
    // 299 % 26 is 13, the letter "n". It occurs many times, and the code table names its last
    // cell, glyph 4 + 299.
    EXPECT_EQ(GlyphAt(pFont, 4 + 299), GlyphOf(pFont, std::uint32_t('a' + 299 % 26)));
    Gfx2dFontDestroy(pFont);

    // Markers every 20 rows give a height of 18; text shorter than the cells
    // leaves the rest without glyphs.
    Write("a/Short.met", oGfxWriteMetrics2({{"Grid", "", 0, "Q"}}));
    pFont = Gfx2dFontReadMetrics("Short");
    ASSERT_NE(nullptr, pFont);
    EXPECT_FLOAT_EQ(18.0f, pFont->m_fHeight);
    EXPECT_EQ(1, pFont->m_iGlyphCount);
    EXPECT_EQ(0, pFont->m_aiDirect[std::size_t('Q')]);
    Gfx2dFontDestroy(pFont);
}

TEST_F(Gfx2dMetricsTest, Version3GlyphsAreOutlinesInThePathTextForm)
{
    using C = oSGfx2dPathCommand;
    // The closing move of "A" draws nothing; it only sets the advance, as the x of the glyph's
    // last point.
    const std::vector<oSGfxMetricsOutline> vGlyphs = {
        {"A", {{C::MoveTo, {0, 0}}, {C::LineTo, {0.25f, 1}}, {C::LineTo, {0.5f, 0}}, {C::MoveTo, {0.6f, 0}}}},
        {"\xC3\xA9", {}},
        {"-", {{C::MoveTo, {0, 0.5f}}, {C::CurveTo, {0.1f, 0.5f, 0.2f, 0.5f, 0.3f, 0.5f}}}},
    };
    // A blank line between glyphs is skipped.
    std::string sText = oGfxWriteMetrics3("outline", vGlyphs);
    // find has to succeed here: insert throws if it is given npos.
    sText.insert(sText.find("'-"), "\n");
    Write("a/Lines.met", sText);
    Gfx2dFont* pFont = Gfx2dFontReadMetrics("Lines");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(Gfx2dFontKindOutline, pFont->m_iKind);
    EXPECT_EQ(&Gfx2dFontDrawOutline, pFont->m_pfnDraw);
    EXPECT_FLOAT_EQ(1.0f, pFont->m_fHeight);
    // Outline fonts have no texture to measure: their height is 1 and their baseline 0.
    EXPECT_EQ(0.0f, pFont->m_fBaseline);
    ASSERT_EQ(3, pFont->m_iGlyphCount);
    const Gfx2dGlyph* a = GlyphOf(pFont, 'A');
    ASSERT_NE(nullptr, a);
    EXPECT_FLOAT_EQ(0.6f, a->m_fAdvance);
    ASSERT_NE(nullptr, a->m_pOutline);
    // The move and the two lines make three points.
    EXPECT_EQ(3u, Gfx2dSubPathGetCount(a->m_pOutline));
    EXPECT_EQ(nullptr, a->m_pOutline->m_pNext); // the lone move to (0.6, 0) is gone
    EXPECT_EQ(nullptr, a->m_pTexture);
    // No point command: the advance carries over; an empty outline.
    const Gfx2dGlyph* e = GlyphOf(pFont, 0xE9);
    ASSERT_NE(nullptr, e);
    EXPECT_FLOAT_EQ(0.6f, e->m_fAdvance);
    ASSERT_NE(nullptr, e->m_pOutline);
    EXPECT_EQ(0u, Gfx2dSubPathGetCount(e->m_pOutline));
    EXPECT_EQ(Gfx2dFontWideStrings, pFont->m_uFlags);
    // The advance of a curve is its first number.
    EXPECT_FLOAT_EQ(0.1f, GlyphOf(pFont, '-')->m_fAdvance);
    Gfx2dFontDestroy(pFont);

    // An empty second line: a font without glyphs.
    Write("a/Empty.met", oGfxWriteMetrics3("", vGlyphs));
    pFont = Gfx2dFontReadMetrics("Empty");
    ASSERT_NE(nullptr, pFont);
    // The glyph texts still follow the empty line, but none of them is read.
    EXPECT_EQ(0, pFont->m_iGlyphCount);
    Gfx2dFontDestroy(pFont);
}

TEST_F(Gfx2dMetricsTest, TheSearchPathIsTriedInOrderAndNamesStayInsideItsFolders)
{
    UseTextures({Plain("Ink", 16, 16)});
    // Closing and opening again brings back the default path, which SetUp had replaced. The
    // escaped text below is "fonts" and one backslash.
    Gfx2dFontsClose();
    ASSERT_EQ(1, Gfx2dFontsOpen());
    EXPECT_STREQ("fonts\\", Gfx2dFontGetPath());
    // Fetched anew after the restart, so that TearDown puts back the dictionary of the module as
    // it now runs.
    m_pFontsDictionary = Gfx2dFontsGetTexDictionary();
    Gfx2dFontsSetTexDictionary(m_pDictionary);
    const std::string sPath = Folder("a") + ";" + Folder("b");
    ASSERT_STREQ(sPath.c_str(), Gfx2dFontSetPath(sPath.c_str()));
    // Two glyphs in this file and one in its namesake in "a" let the glyph count show which folder
    // was used.
    Write("b/Both.met", oGfxWriteMetrics1("Ink", "", 0, {{65, 0, 0, 8, 8}, {66, 0, 0, 8, 8}}));
    Gfx2dFont* pFont = Gfx2dFontRead("Both");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(2, pFont->m_iGlyphCount); // found in b
    Gfx2dFontDestroy(pFont);
    Write("a/Both.met", oGfxWriteMetrics1("Ink", "", 0, {{65, 0, 0, 8, 8}}));
    pFont = Gfx2dFontRead("Both");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(1, pFont->m_iGlyphCount); // a first
    Gfx2dFontDestroy(pFont);
    // A name from data never reaches a file outside the folders.
    Write("Outside.met", oGfxWriteMetrics1("Ink", "", 0, {{65, 0, 0, 8, 8}}));
    // The file exists one level above both folders, so null here means the name was refused. Both
    // slash styles and an absolute path are tried.
    for (const std::string& sName : {std::string("../Outside"), std::string("..\\Outside"), m_oFolder.string() + "/Outside"})
        EXPECT_EQ(nullptr, Gfx2dFontRead(sName.c_str())) << sName;

    // The reader hook.
    *Gfx2dFontGetReader() = [](const char*) { return static_cast<Gfx2dFont*>(nullptr); };
    // "Both" is still present in the two folders, so this null can only come from the hook.
    EXPECT_EQ(nullptr, Gfx2dFontRead("Both"));
    EXPECT_EQ(1, Gfx2dFontResetReader());
    EXPECT_EQ(&Gfx2dFontReadMetrics, *Gfx2dFontGetReader());
}

TEST_F(Gfx2dMetricsTest, TheSampleMetricsFileReadsIntoTheSampleFontChunk)
{
    // UseTextures builds its chunk from records; these bytes are already a whole dictionary, so
    // the same steps are repeated here. m_pDictionary is still null, and TearDown takes care of
    // the new one.
    GfxReadStream oIn(oGfxSampleTextures());
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkImageDictionary, nullptr, nullptr));
    m_pDictionary = GfxTexDictionaryStreamReadImages(oIn.Get());
    ASSERT_NE(nullptr, m_pDictionary);
    Gfx2dFontsSetTexDictionary(m_pDictionary);
    Write("a/Sample.met", oGfxSampleFontMetrics());
    Gfx2dFont* pFont = Gfx2dFontReadMetrics("Sample");
    ASSERT_NE(nullptr, pFont);
    ASSERT_EQ(2, pFont->m_iGlyphCount);
    EXPECT_EQ(Texture("SampleFont"), pFont->m_apTextures[0]);

    // The chunk's words as the layout gives them: version, kind 0, height 6,
    // baseline 1/6, spacing 0, flags 2, high first 0, two glyphs, no high
    // table; then the direct table.
    const std::vector<std::uint8_t> vChunk = oGfxSampleFont();
    // 12 bytes of header, nine 4-byte words (36) and 128 direct entries of 2 bytes (256). This
    // guards the iterator ranges below.
    ASSERT_GE(vChunk.size(), 12u + 36 + 256);
    // The size word counts the bytes after the 12-byte header.
    EXPECT_EQ(GfxWords({0x199, std::uint32_t(vChunk.size() - 12)}),
              std::vector<std::uint8_t>(vChunk.begin(), vChunk.begin() + 8));
    EXPECT_EQ(GfxWords({0x01000001, 0, GfxFloatWord(6), GfxFloatWord(1.0f / 6), 0, 2, 0, 2, 0}),
              std::vector<std::uint8_t>(vChunk.begin() + 12, vChunk.begin() + 48));
    // 292 is 36 + 256. Each bitmap glyph takes 21 bytes, then come a 4-byte texture count and one
    // 32-byte name: 370 in all.
    EXPECT_EQ(292u + 2 * 21 + 4 + 32, vChunk.size() - 12);

    // Written by the library, the font read from the file is the chunk.
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, Gfx2dFontStreamWrite(pFont, oOut.Get()));
    const std::vector<std::uint8_t> vWritten = oOut.Take();
    // Compares every byte, so the direct table and glyph records that were not checked above are
    // covered too.
    EXPECT_EQ(vChunk, vWritten);
    Gfx2dFontDestroy(pFont);

    // The marker grid as PNG decodes to the same pixels.
    const oSGfxImageRecord oImage = oGfxSampleFontImage();
    const std::vector<std::uint8_t> vPng = oGfxEncodePng(oImage);
    png_image oPng;
    // libpng's simplified API expects a zeroed structure with its version set before the first
    // call.
    std::memset(&oPng, 0, sizeof(oPng));
    oPng.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&oPng, vPng.data(), vPng.size()));
    // Set after the header was read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. Asking for RGBA makes libpng convert to 4 bytes per
    // pixel.
    oPng.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> vPixels(PNG_IMAGE_SIZE(oPng));
    // A row stride of 0 means rows without padding, so the buffer can be compared directly with
    // the record's rows.
    ASSERT_TRUE(png_image_finish_read(&oPng, nullptr, vPixels.data(), 0, nullptr));
    EXPECT_EQ(32u, oPng.width);
    EXPECT_EQ(oImage.m_vRows, vPixels);
}
