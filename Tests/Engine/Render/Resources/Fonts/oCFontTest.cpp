/*
 * Loads bitmap fonts from small text files and checks what comes out: glyph tables, widths, page
 * textures, the binary form, localised variants and the system font as a fallback. LoadFont writes
 * the text to disk, points an archive entry at it and loads through the font library, so the tests
 * take the same path as any archived font. A page texture has to be cooked before the font that
 * names it is loaded, or the font gets a placeholder. A failed load still returns a font, and
 * m_bDefaultContent tells the difference. The remaining tests cover text styles and the listeners
 * of a language group.
 */
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"
#include "Engine/Render/Resources/Textures/oTextureTestFixture.h"

#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Fonts/oCLocGroup.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Stops after the page line, so each test has to add its own chars count and char lines.
const char* const s_pFontHead = "info face=\"Test\" size=16\n"
                                "common lineHeight=20 base=16 scaleW=256 scaleH=128 pages=1 packed=0\n"
                                "page id=0 file=\"Menu_0.png\"\n";

// Each glyph is 10 high with an x offset of -1, and its y offset is the id modulo 3: 65 gives 2
// and 300 gives 0. The extents expected further down rest on this.
std::string FontCharLine(int a_iId, int a_iX, int a_iWidth, int a_iAdvance)
{
    return "char id=" + std::to_string(a_iId) + " x=" + std::to_string(a_iX) + " y=0 width=" +
           std::to_string(a_iWidth) + " height=10 xoffset=-1 yoffset=" + std::to_string(a_iId % 3) +
           " xadvance=" + std::to_string(a_iAdvance) + " page=0 chnl=15\n";
}

// Fonts of a "Ui" archive of the archive manager whose files live in a
// temporary folder; the page textures come from the same archive.
class oCFontTest : public oCTextureTestBase
{
protected:
    void SetUp() override
    {
        oCTextureTestBase::SetUp();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Ui"), false);
        // References resolve through the libraries the manager tags.
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        // The test's references and the system font's go before the library releases its fonts.
        // The archive is removed last, since the fonts and their pages came out of it.
        m_vFonts.clear();
        m_vStyles.clear();
        oCFont::GetSystemFontRef().Release();
        oCFont::GetLibrary().ReleaseAll();
        oCTextureTestBase::TearDown();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
    }
    std::string WriteFile(const std::string& a_sName, const std::string& a_sText)
    {
        const std::string sPath = m_sFolder + "/" + a_sName;
        // Binary mode lets "\r\n" and "\n" reach the parser as the case wrote them. The temporary
        // stream closes at the end of the statement, so the file is complete when its path is
        // returned.
        std::ofstream(sPath, std::ios::binary) << a_sText;
        return sPath;
    }
    // The font entry's cooked file is the text file itself.
    oCFont* LoadFont(const char* a_pName, const std::string& a_sText)
    {
        std::string sFile = std::string(a_pName) + ".gen";
        // Only the file on disk loses its backslashes: "Sub\Escape.fnt" is written as
        // "Sub_Escape.fnt.gen". The entry keeps its folder, against which the font's page path is
        // resolved.
        std::replace(sFile.begin(), sFile.end(), '\\', '_');
        const std::string sPath = WriteFile(sFile, a_sText);
        // A name loaded a second time reuses its entry and only gets a new cooked path.
        oSArchiveEntry* pEntry = m_pArchive->FindEntry(oSStringRef(a_pName));
        if (!pEntry)
            pEntry = m_pArchive->AddEntry(oSStringRef(), oSStringRef(a_pName));
        pEntry->m_sCookedPath = oSStringRef(sPath);
        oCTResourcePtr<oIResource> pHolder;
        const std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        oCFont::GetLibrary().LoadFromArchive(m_pArchive, oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pName), nullptr),
                                             &uFlags, pHolder, 0);
        oCTResourcePtr<oCFont> pFont;
        pFont.Assign(static_cast<oCFont*>(pHolder.Get()));
        // This reference keeps the returned raw pointer valid. Once a test clears m_vFonts and
        // releases the library, earlier pointers must not be used.
        m_vFonts.push_back(pFont);
        return pFont.Get();
    }
    void CookPage(const char* a_pName, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
    {
        oCTexture oPage;
        oFillTestTexture(oPage, a_uWidth, a_uHeight);
        Cook(a_pName, oPage);
    }

    std::vector<oCTResourcePtr<oCFont>> m_vFonts;
    std::vector<oCTextStyle> m_vStyles;
};
} // namespace

TEST_F(oCFontTest, BmFontLines)
{
    struct oSCase
    {
        const char* m_pName;
        std::string m_sText;
        bool m_bLoads;
        std::uint32_t m_uGlyphs;
    };
    const std::string sHead = s_pFontHead;
    // m_uGlyphs counts the records kept, not the number on the count line: the line with id 70000
    // is read and skipped, so a count of 2 leaves one glyph. The count must still be matched by as
    // many char lines, so 3 with one line fails, and so does 2000000000.
    const oSCase aCases[] = {
        {"good", sHead + "chars count=2\n" + FontCharLine(65, 0, 8, 9) + FontCharLine(66, 8, 8, 9), true, 2},
        {"crlf", "info\r\ncommon lineHeight=20 base=16 scaleW=256 scaleH=128 pages=1\r\npage id=0 file=\"Menu_0.png\"\r\n"
                 "chars count=1\r\n" + FontCharLine(65, 0, 8, 9),
         true, 1},
        {"no glyphs", sHead + "chars count=0\n", true, 0},
        {"kerning ignored", sHead + "chars count=1\n" + FontCharLine(65, 0, 8, 9) + "kernings count=1\nkerning x\n",
         true, 1},
        {"id above 16 bits skipped", sHead + "chars count=2\n" + FontCharLine(70000, 0, 8, 9) + FontCharLine(65, 0, 8, 9),
         true, 1},
        {"four common values", "info\ncommon lineHeight=20 base=16 scaleW=256 scaleH=128\npage id=0 file=\"a.png\"\n"
                               "chars count=0\n",
         false, 0},
        {"two pages", sHead + "page id=1 file=\"Menu_1.png\"\nchars count=0\n", false, 0},
        {"no page", "info\ncommon lineHeight=20 base=16 scaleW=256 scaleH=128 pages=1\nchars count=0\n", false, 0},
        {"page without file", "info\ncommon lineHeight=20 base=16 scaleW=256 scaleH=128 pages=1\npage id=0 x\n"
                              "chars count=0\n",
         false, 0},
        {"bad count", sHead + "chars cnt=1\n", false, 0},
        {"negative count", sHead + "chars count=-1\n", false, 0},
        {"short char line", sHead + "chars count=1\nchar id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9\n",
         false, 0},
        {"negative id", sHead + "chars count=1\n" + FontCharLine(-4, 0, 8, 9), false, 0},
        {"fewer lines than count", sHead + "chars count=3\n" + FontCharLine(65, 0, 8, 9), false, 0},
        {"huge count", sHead + "chars count=2000000000\n" + FontCharLine(65, 0, 8, 9), false, 0},
        {"empty file", "", false, 0},
    };
    CookPage("Menu_0.png", 256, 128);
    std::uint32_t uIndex = 0;
    for (const oSCase& rCase : aCases)
    {
        // Each case gets a name of its own, so the library cannot answer with the font of an
        // earlier case.
        const std::string sName = "Font" + std::to_string(uIndex++) + ".fnt";
        oCFont* pFont = LoadFont(sName.c_str(), rCase.m_sText);
        ASSERT_NE(nullptr, pFont);
        EXPECT_EQ(!rCase.m_bLoads, pFont->m_bDefaultContent) << rCase.m_pName;
        if (!rCase.m_bLoads)
            continue;
        EXPECT_EQ(rCase.m_uGlyphs, pFont->m_oData.m_vGlyphs.Count()) << rCase.m_pName;
        EXPECT_EQ(20u, pFont->GetLineHeight());
        EXPECT_EQ(16u, pFont->m_oData.m_uBase);
        EXPECT_EQ(256u, pFont->m_oData.m_uScaleW);
        EXPECT_STREQ("Menu_0.png", pFont->m_oData.m_sPageFile.GetText()) << rCase.m_pName;
        // The index has at least 255 entries even when the font has no glyphs.
        EXPECT_GE(pFont->m_oData.m_vGlyphIndex.Count(), 255u);
        EXPECT_FLOAT_EQ(1.0f, pFont->m_oData.m_fScale);
        if (rCase.m_uGlyphs == 0)
        {
            // With no glyph to narrow them, the extents keep their starting values.
            EXPECT_EQ(-FLT_MAX, pFont->m_oData.m_fMaxBottom);
            EXPECT_EQ(FLT_MAX, pFont->m_oData.m_fMinTop);
        }
    }
}

TEST_F(oCFontTest, GlyphIndexGrowsAndCoordinatesUseThePage)
{
    CookPage("Big_0.png", 512, 256);
    // scaleW and scaleH of 1 are deliberately useless: texture coordinates come from the real page
    // of 512 x 256. Glyph 300 starts at x = 128 and is 128 wide, so u runs from 128 / 512 = 0.25
    // to 256 / 512 = 0.5.
    oCFont* pFont = LoadFont("Big.fnt", "info\ncommon lineHeight=20 base=16 scaleW=1 scaleH=1 pages=1\n"
                                        "page id=0 file=\"Big_0.png\"\nchars count=3\n" +
                                            FontCharLine(300, 128, 128, 5) + FontCharLine(65, 0, 8, 9) +
                                            FontCharLine(65, 8, 8, 7));
    ASSERT_FALSE(pFont->m_bDefaultContent);
    // The index grows to the highest id plus one. The new slots in between must hold -1, or a
    // lookup of an id without a glyph would take some other glyph.
    ASSERT_EQ(301u, pFont->m_oData.m_vGlyphIndex.Count());
    for (std::uint32_t i = 255; i < 300; ++i)
        EXPECT_EQ(-1, pFont->m_oData.m_vGlyphIndex[i]);
    const oSFontGlyph* pGlyph = pFont->FindGlyphExact(300);
    ASSERT_NE(nullptr, pGlyph);
    EXPECT_FLOAT_EQ(0.25f, pGlyph->m_fU0);
    EXPECT_FLOAT_EQ(0.5f, pGlyph->m_fU1);
    EXPECT_FLOAT_EQ(10.0f / 256.0f, pGlyph->m_fV1);
    // A later line of the same id takes the entry; both records stay.
    EXPECT_EQ(3u, pFont->m_oData.m_vGlyphs.Count());
    EXPECT_FLOAT_EQ(7.0f, pFont->FindGlyphExact(65)->m_fXAdvance);
    EXPECT_FLOAT_EQ(-1.0f, pGlyph->m_fXOffset);
    // Glyph 65 sits at y offset 2 and is 10 high, so its bottom is 12; glyph 300 has offset 0 and
    // sets the top.
    EXPECT_FLOAT_EQ(10.0f + 2.0f, pFont->m_oData.m_fMaxBottom);
    EXPECT_FLOAT_EQ(0.0f, pFont->m_oData.m_fMinTop);
    EXPECT_EQ(pFont->m_rPage->m_uLoadFlags, oCFont::PageFlags);
}

TEST_F(oCFontTest, MissingPageGivesPlaceholderCoordinates)
{
    oCFont* pFont = LoadFont("NoPage.fnt", std::string(s_pFontHead) + "chars count=1\n" + FontCharLine(65, 8, 8, 9));
    ASSERT_FALSE(pFont->m_bDefaultContent);
    ASSERT_TRUE(pFont->m_rPage);
    EXPECT_TRUE(pFont->m_rPage->m_bDefaultContent);
    // A missing page does not fail the font. Its glyph starts at x = 8, and 8 / 16 = 0.5, where
    // the width of 256 in the text would have given 0.03125.
    EXPECT_FLOAT_EQ(0.5f, pFont->FindGlyphExact(65)->m_fU0) << "16 x 16 placeholder";
}

TEST_F(oCFontTest, PagePathsLeavingTheRootFail)
{
    // A page path starts from the font's own folder and is judged by where it leads. From "Sub",
    // the last one goes into "a" and back, then up to the root and out of it. A path that starts
    // at a root or a drive fails too.
    for (const char* pPage : {"..\\..\\Secret.png", "/etc/passwd", "C:\\x.png", "a\\..\\..\\..\\b.png"})
    {
        const std::string sText = std::string("info\ncommon lineHeight=20 base=16 scaleW=1 scaleH=1 pages=1\n"
                                              "page id=0 file=\"") +
                                  pPage + "\"\nchars count=0\n";
        oCFont* pFont = LoadFont("Sub\\Escape.fnt", sText);
        EXPECT_TRUE(pFont->m_bDefaultContent) << pPage;
        // Each round loads the same entry name, so the library has to let go of the last font for
        // the new text to be read.
        oCFont::GetLibrary().ReleaseAll();
        m_vFonts.clear();
    }
    oCFont* pFont = LoadFont("Sub\\Inside.fnt", std::string("info\ncommon lineHeight=20 base=16 scaleW=1 scaleH=1 "
                                                            "pages=1\npage id=0 file=\"..\\Pages\\P.png\"\nchars count=0\n"));
    EXPECT_FALSE(pFont->m_bDefaultContent);
    ASSERT_TRUE(pFont->m_rPage);
    // The path is joined to the font's folder but not shortened. Its ".." only climbs from "Sub"
    // to the root, so it is allowed.
    EXPECT_STREQ("Sub\\..\\Pages\\P.png", pFont->m_rPage->GetPath().GetText());

    // A page reached through a folder link that leads out of the archive's
    // folder fails as well; one through a link inside it loads.
    std::filesystem::create_directories(m_sFolder + "/Ui/Sub");
    std::filesystem::create_directories(m_sFolder + "/Elsewhere");
    std::filesystem::create_directory_symlink(m_sFolder + "/Elsewhere", m_sFolder + "/Ui/Sub/Out");
    std::filesystem::create_directory_symlink(m_sFolder + "/Ui/Sub", m_sFolder + "/Ui/Sub/In");
    // With a folder on disk set, the links can be followed to where they really lead.
    m_pArchive->SetFolder(oSStringRef((m_sFolder + "/Ui/").c_str()));
    // P.png exists in neither place, so the outcome depends on the folder alone; the font with the
    // inner link loads even though its page is missing.
    for (const auto& [pPage, bLoads] : {std::pair{"Out\\P.png", false}, std::pair{"In\\P.png", true}})
    {
        pFont = LoadFont(bLoads ? "Sub\\LinkIn.fnt" : "Sub\\LinkOut.fnt",
                         std::string("info\ncommon lineHeight=20 base=16 scaleW=1 scaleH=1 pages=1\npage id=0 file=\"") +
                             pPage + "\"\nchars count=0\n");
        EXPECT_EQ(!bLoads, pFont->m_bDefaultContent) << pPage;
    }
}

TEST_F(oCFontTest, GlyphPresenceAndWholePixelWidths)
{
    oCFont oFont;
    oFont.AddGlyph('a')->m_fXAdvance = 5.45f;
    oFont.AddGlyph('b')->m_fXAdvance = 0.0f; // a zero-width mark
    oFont.AddGlyph('e')->m_fXAdvance = 3.0f;
    EXPECT_TRUE(oFont.HasGlyph('a'));
    EXPECT_FALSE(oFont.HasGlyph('b'));
    EXPECT_FALSE(oFont.HasGlyph('c')) << "inside the index, entry -1";
    EXPECT_FALSE(oFont.HasGlyph(oFont.m_oData.m_vGlyphIndex.Count())) << "at the index's count";
    EXPECT_FALSE(oFont.HasGlyph(0xFFFFFFFFu));
    EXPECT_FALSE(oFont.HasGlyph(0x00E9)) << "no fallback to e";

    struct oSCase
    {
        const char* m_pText;
        float m_fScale;
        std::uint32_t m_uWidth;
    };
    // The width is cut to whole pixels and held to the range of an unsigned number: a negative
    // width and NaN give 0, and a width near 1e31 gives the largest value. A plain conversion of
    // such floats to unsigned would be undefined behaviour.
    const oSCase aCases[] = {
        {"aa", 1.0f, 10},         // 10.9 is cut to 10
        {"aab", 1.0f, 10},        // the zero-width glyph adds nothing
        {"aa\xC3", 1.0f, 10},     // a cut two-byte sequence ends the text
        {"e\xC3\xA9", 1.0f, 6},   // a whole one falls back to e
        {"", 3.0f, 0},
        {nullptr, 3.0f, 0},
        {"aa", -1.0f, 0},         // a negative width is 0, not a wrapped number
        {"aa", 1e30f, 0xFFFFFFFFu},
        {"aa", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // A null pointer must not be streamed as text, hence the word in its place.
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rCase.m_uWidth, oFont.GetTextWidth(rCase.m_pText, rCase.m_fScale))
            << (rCase.m_pText ? rCase.m_pText : "null") << " x " << rCase.m_fScale;
}

TEST_F(oCFontTest, LookupsAndFallbacks)
{
    oCFont oFont;
    oFont.AddGlyph('e')->m_fXAdvance = 5;
    oFont.AddGlyph('\'')->m_fXAdvance = 2;
    oFont.AddGlyph(127)->m_fXAdvance = 7;
    // This glyph exists, but its advance stays 0, so CollectMissingGlyphs below still reports x as
    // missing.
    oFont.AddGlyph('x');
    oFont.m_oData.m_uLineHeight = 10;
    EXPECT_EQ(128u, oFont.m_oData.m_vGlyphIndex.Count());
    // FindGlyph may replace a character by a plainer one, here an accented e by e and a curly
    // apostrophe by the straight one. FindGlyphExact takes only the character itself.
    EXPECT_EQ(oFont.FindGlyphExact('e'), oFont.FindGlyph(0x00E9));
    EXPECT_EQ(oFont.FindGlyphExact('\''), oFont.FindGlyph(0x2019));
    EXPECT_EQ(nullptr, oFont.FindGlyph(0x4E00));
    EXPECT_EQ(nullptr, oFont.FindGlyphExact(0x00E9));
    // This lookup goes from the exact glyph straight to 127 and does not try e, although e is
    // there.
    EXPECT_EQ(oFont.FindGlyphExact(127), oFont.FindGlyphOr127(0x00E9));
    EXPECT_EQ(&oFont.GetGlyphUnchecked('e'), oFont.FindGlyphExact('e'));
    EXPECT_FLOAT_EQ(30.0f, oFont.GetTextHeight(u"a\nb\nc"));
    // A newline at the end opens one more line, so this text is three lines high as well: 3 x 10 =
    // 30.
    EXPECT_FLOAT_EQ(30.0f, oFont.GetTextHeight("a\nb\n"));
    // "é" (UTF-8) falls back to e; the unknown character adds nothing.
    EXPECT_EQ(2u * (5 + 5 + 2), oFont.GetTextWidth("e\xC3\xA9\xE4\xB8\x80'", 2.0f));
    EXPECT_EQ(5u, oFont.GetGlyphAdvanceInt(0x00E8));
    EXPECT_EQ(15u, oFont.GetScaledLineHeight(1.5f));

    oCTVector<std::uint32_t> vPositions, vCodes;
    // Here positions are indices into the string. The newline at 2 is not reported but still takes
    // its place, so q is at 3.
    oFont.CollectMissingGlyphs(u"ex\nq", vPositions, vCodes);
    ASSERT_EQ(2u, vPositions.Count());
    EXPECT_EQ(1u, vPositions[0]) << "x has no advance";
    EXPECT_EQ(3u, vPositions[1]);
    EXPECT_EQ(u'q', vCodes[1]);
    vPositions.Clear();
    vCodes.Clear();
    // The literal is split because e is a hex digit and would otherwise become part of the escape.
    // The accented e is reported although FindGlyph would fall back to e, and its two bytes take
    // up one position: e is 0, the accented e is 1 and q is 2.
    oFont.CollectMissingGlyphs("\x01" "e\xC3\xA9q", vPositions, vCodes);
    ASSERT_EQ(2u, vCodes.Count());
    EXPECT_EQ(0xE9u, vCodes[0]);
    EXPECT_EQ(1u, vPositions[0]) << "control characters are not counted";
    EXPECT_EQ(2u, vPositions[1]);
}

TEST_F(oCFontTest, BinaryFontRoundTripAndBadIndex)
{
    CookPage("Bin_0.png", 64, 64);
    oCFont* pText = LoadFont("Bin.fnt", std::string("info\ncommon lineHeight=20 base=16 scaleW=1 scaleH=1 pages=1\n"
                                                    "page id=0 file=\"Bin_0.png\"\nchars count=1\n") +
                                            FontCharLine(65, 16, 16, 9));
    ASSERT_FALSE(pText->m_bDefaultContent);
    const std::string sBinary = m_sFolder + "/Bin.fnb";
    ASSERT_TRUE(pText->SaveBinary(oSStringRef(sBinary)));

    // Empty text fails to load, but it still yields a font of the "Ui" archive, in which the page
    // named by the binary file can then be found. ResetContent clears it before the second read.
    oCFont* pBinary = LoadFont("Bin2.fnt", "");
    ASSERT_TRUE(pBinary->m_bDefaultContent);
    pBinary->ResetContent();
    ASSERT_TRUE(pBinary->LoadCooked(oCString(oSStringRef(sBinary))));
    ASSERT_EQ(1u, pBinary->m_oData.m_vGlyphs.Count());
    EXPECT_FLOAT_EQ(0.25f, pBinary->FindGlyphExact(65)->m_fU0) << "coordinates kept from the file";
    EXPECT_STREQ("Bin_0.png", pBinary->m_oData.m_sPageFile.GetText());
    // Both fonts name the same page, so they share one texture object.
    EXPECT_EQ(pText->m_rPage.Get(), pBinary->m_rPage.Get());
    EXPECT_FLOAT_EQ(pText->m_oData.m_fMaxBottom, pBinary->m_oData.m_fMaxBottom);

    // Index entries that name no glyph fail the read.
    for (std::int32_t iBad : {1, -2, 7})
    {
        oSFontData oData;
        // The values are in the order in which Serialize reads them: the version 3 and the header
        // values, one glyph record, then an index of two entries, of which the second is the bad
        // one.
        oCScriptedReader oReader({3u, 1.0f, 0u, 0u, 0u, 0u, 0u, 1u, 0u, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0u, 0.f, 0.f,
                                  0.f, 0.f, 2u, std::int32_t(0), iBad, 0.f, 0.f, std::string("p.png")});
        EXPECT_FALSE(oData.Serialize(oReader)) << iBad;
    }
    // Version 0 reads two more page values; version 1 computes its extents.
    oSFontData oOld;
    // This stream ends with its index and carries no extents. The bottom of 7 has to be worked out
    // from the glyph's own values, 4 + 3.
    oCScriptedReader oReader({0u, 2.0f, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 1u, 0u, 0.f, 0.f, 0.f, 4.f, 0.f, 3.f, 0.f, 0u, 0.f,
                              0.f, 0.f, 0.f, 1u, std::int32_t(0)});
    ASSERT_TRUE(oOld.Serialize(oReader));
    EXPECT_EQ(7u, oOld.m_uPages);
    EXPECT_FLOAT_EQ(7.0f, oOld.m_fMaxBottom);
    // Nothing may be left over: too few values read for the old version would go unnoticed
    // otherwise.
    EXPECT_EQ(0u, oReader.Left());
}

TEST_F(oCFontTest, LocalisedVariantIsReadFirstAndLanguageChangesReload)
{
    oCLocGroup oGroup(oSStringRef("Main"));
    // The group is registered and its language chosen before the font is loaded, so that the font
    // can find the group by name and pick the variant in its first read.
    oAddLocGroup(&oGroup);
    oGroup.SetLanguage(1); // FR
    CookPage("Menu_0.png", 64, 64);
    const std::string sPlain = std::string(s_pFontHead) + "chars count=1\n" + FontCharLine(65, 0, 8, 9);
    const std::string sFrench = std::string(s_pFontHead) + "chars count=2\n" + FontCharLine(65, 0, 8, 9) +
                                FontCharLine(0xE9, 8, 8, 9);
    // The variant of the cooked name "Menu~Main.fnt.gen" is "Menu~Main.fnt.FR.fntl".
    WriteFile("Menu~Main.fnt.FR.fntl", sFrench);
    // The part of the name between "~" and the extension names the group, here "Main". The plain
    // text has one glyph and the French one two, so the glyph count tells which file was read.
    oCFont* pFont = LoadFont("Menu~Main.fnt", sPlain);
    ASSERT_FALSE(pFont->m_bDefaultContent);
    EXPECT_STREQ("Main", pFont->m_sLocGroup.GetText());
    EXPECT_EQ(2u, pFont->m_oData.m_vGlyphs.Count()) << "the French variant";
    EXPECT_EQ(1u, oGroup.GetListenerCount());

    // The change reaches the font as a listener, and it reloads in place: pFont stays the same
    // object while its glyphs change from 2 to 1 and back.
    oGroup.SetLanguage(2); // DE: no variant, the plain file
    EXPECT_EQ(1u, pFont->m_oData.m_vGlyphs.Count());
    oGroup.SetLanguage(1);
    EXPECT_EQ(2u, pFont->m_oData.m_vGlyphs.Count());

    // The font has to go while the group still exists, because it takes itself off the group's
    // list as it is destroyed.
    m_vFonts.clear();
    oCFont::GetLibrary().ReleaseAll();
    EXPECT_EQ(0u, oGroup.GetListenerCount()) << "a destroyed font stops listening";
    // oGroup is a local variable, so it must be taken off the list of groups before the test
    // returns.
    oRemoveLocGroup(&oGroup);
    EXPECT_STREQ("Main", oGetLocGroupNameOfPath(oSStringRef("Ui\\Menu~Main.fnt")).GetText());
    EXPECT_STREQ("", oGetLocGroupNameOfPath(oSStringRef("Ui\\Menu.fnt")).GetText());
}

TEST_F(oCFontTest, UnreadableFontTakesTheSystemFont)
{
    oCArchive* pUi = m_pArchive;
    CookPage("SystemFont_0.png", 32, 32);
    // The page name is swapped for one of its own, so the width of 32 checked at the end can only
    // come from the system font's page.
    const std::string sSystem = WriteFile("SystemFont.fnt", std::string(s_pFontHead).replace(
                                                                 std::string(s_pFontHead).find("Menu_0"), 6,
                                                                 "SystemFont_0") +
                                                                 "chars count=1\n" + FontCharLine(90, 0, 8, 9));
    // Unlike the entries LoadFont makes, this one gets a source path and no cooked path. The
    // switch changed below decides whether the font can be reached.
    pUi->AddEntry(oSStringRef(sSystem), oSStringRef("SystemFont.fnt"));
    oSArchiveManager& rManager = oSArchiveManager::Get();
    const bool bWas = rManager.m_bLoadSourceFolders;

    rManager.m_bLoadSourceFolders = false;
    oCFont* pEmpty = LoadFont("Broken.fnt", "garbage");
    EXPECT_TRUE(pEmpty->m_bDefaultContent);
    EXPECT_EQ(0u, pEmpty->m_oData.m_vGlyphs.Count()) << "lookups switched off: the font stays empty";

    rManager.m_bLoadSourceFolders = true;
    // A new name, so that the font already loaded empty is not returned again.
    oCFont* pFont = LoadFont("Broken2.fnt", "garbage");
    // Put back straight after the load, before a failing ASSERT can leave the test with the
    // manager's switch changed.
    rManager.m_bLoadSourceFolders = bWas;
    // The flag stays set although the font now has a glyph: the content is borrowed from the
    // system font, not its own.
    EXPECT_TRUE(pFont->m_bDefaultContent);
    ASSERT_EQ(1u, pFont->m_oData.m_vGlyphs.Count());
    EXPECT_NE(nullptr, pFont->FindGlyphExact(90));
    ASSERT_TRUE(pFont->m_rPage);
    EXPECT_EQ(32u, pFont->m_rPage->m_uWidth);
}

TEST_F(oCFontTest, ResetRemovesAnUnusedPage)
{
    CookPage("Menu_0.png", 64, 64);
    oCFont* pFont = LoadFont("Menu.fnt", std::string(s_pFontHead) + "chars count=0\n");
    ASSERT_TRUE(pFont->m_rPage);
    EXPECT_EQ(1u, oCTexture::GetLibrary().GetLoaded().GetCount());
    // The font held the only reference to the page, so dropping it also removes the texture from
    // the library's loaded list.
    pFont->ResetContent();
    EXPECT_FALSE(pFont->m_rPage);
    EXPECT_TRUE(oCTexture::GetLibrary().GetLoaded().IsEmpty());
    EXPECT_STREQ("Menu_0.png", pFont->m_oData.m_sPageFile.GetText()) << "the page name stays";
}

// --- Text styles ---------------------------------------------------------------------

TEST_F(oCFontTest, TextStyleDefaultsAndStoredForm)
{
    oCTextStyle oDefault;
    EXPECT_FLOAT_EQ(1.0f, oDefault.m_oColor.m_fA);
    EXPECT_EQ(oEGfxAlign::Center, oDefault.m_eHAlign);
    EXPECT_EQ(oEGfxAlign::Center, oDefault.m_eVAlign);
    EXPECT_FALSE(oDefault.m_bNoWrap);
    // The size is compared by its bits, since the exact float is wanted and not one within a
    // tolerance.
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, &oDefault.m_fSize, 4);
    EXPECT_EQ(0x3C638E39u, uBits);
    EXPECT_EQ(nullptr, oDefault.GetFont());

    CookPage("Menu_0.png", 64, 64);
    // Loaded first and held by the fixture, so the reference in the style has a font to resolve
    // to.
    oCFont* pFont = LoadFont("Menu.fnt", std::string(s_pFontHead) + "chars count=0\n");
    oCTextStyle oStyle;
    oStyle.m_rFont.Set(oSStringRef("Ui"), oSStringRef("Menu.fnt"));
    oStyle.m_oColor = oCColor(0.5f, 0.25f, 0.125f, 1.0f);
    oStyle.m_fSize = 0.05f;
    oStyle.m_bNoWrap = true;
    oStyle.m_eHAlign = oEGfxAlign::Right;
    oStyle.m_eVAlign = oEGfxAlign::Left;
    oStyle.m_eFit = oETextFit::Shrink;
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oStyle, vBytes));
    oCTextStyle oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(pFont, oRead.GetFont()) << "a read resolves the font";
    EXPECT_FLOAT_EQ(0.25f, oRead.m_oColor.m_fG);
    EXPECT_FLOAT_EQ(0.05f, oRead.m_fSize);
    EXPECT_TRUE(oRead.m_bNoWrap);
    EXPECT_EQ(oEGfxAlign::Right, oRead.m_eHAlign);
    EXPECT_EQ(oEGfxAlign::Left, oRead.m_eVAlign);
    EXPECT_EQ(oETextFit::Shrink, oRead.m_eFit);

    // Releasing drops the resolved font but keeps the archive and entry names, which is why
    // AcquireResources finds the same font again.
    oRead.ReleaseResources();
    EXPECT_EQ(nullptr, oRead.GetFont());
    oRead.AcquireResources();
    EXPECT_EQ(pFont, oRead.GetFont());
    oCTextStyle oCopy(oRead);
    EXPECT_EQ(pFont, oCopy.GetFont());
    EXPECT_EQ(oETextFit::Shrink, oCopy.m_eFit);
}

TEST_F(oCFontTest, TextStyleVersionsAndFit)
{
    // The stored form without a fit: the two names of the font reference, four colour values, the
    // size, the no-wrap flag and the two alignments. The final 2 reads back as Right for the
    // vertical one.
    const std::vector<oCScriptedReader::Value> vBase = {std::string(), std::string(), 1.0f, 0.0f, 0.0f, 1.0f, 0.1f,
                                                         false,         0u,            2u};
    oCTextStyle oOld;
    // Set to something other than the default, so that a read which touched the fit would show.
    oOld.m_eFit = oETextFit::Fit;
    oCScriptedReader oVersion0(vBase);
    oVersion0.SetClassVersion(oCTextStyle::ClassId, 0);
    ASSERT_TRUE(oOld.Serialize(oVersion0));
    EXPECT_EQ(oETextFit::Fit, oOld.m_eFit) << "version 0 stores no fit";
    EXPECT_EQ(oEGfxAlign::Right, oOld.m_eVAlign);

    // The fit is stored as a plain number and checked on reading: 3 is accepted, while 4 and -1
    // fail the whole read.
    for (std::int32_t iFit : {3, 4, -1})
    {
        std::vector<oCScriptedReader::Value> v = vBase;
        v.push_back(iFit);
        oCScriptedReader oReader(v);
        oReader.SetClassVersion(oCTextStyle::ClassId, 1);
        oCTextStyle oStyle;
        EXPECT_EQ(iFit == 3, oStyle.Serialize(oReader)) << iFit;
    }

    // The scale that fits exactly is the given one times the third value over the fourth: 2 x 100
    // / 50 = 4, or 2 x 100 / 200 = 1. Shrink takes the smaller of the given and the fitting scale
    // and Grow the larger. Fit uses the fitting one, and None keeps the given one.
    EXPECT_FLOAT_EQ(2.0f, oTextStyleFitScale(oETextFit::Shrink, 2.0f, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(4.0f, oTextStyleFitScale(oETextFit::Grow, 2.0f, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(1.0f, oTextStyleFitScale(oETextFit::Shrink, 2.0f, 100.0f, 200.0f));
    EXPECT_FLOAT_EQ(2.0f, oTextStyleFitScale(oETextFit::Grow, 2.0f, 100.0f, 200.0f));
    EXPECT_FLOAT_EQ(1.0f, oTextStyleFitScale(oETextFit::Fit, 2.0f, 100.0f, 200.0f));
    EXPECT_FLOAT_EQ(2.0f, oTextStyleFitScale(oETextFit::None, 2.0f, 100.0f, 200.0f));
    oCTextStyle oStyle;
    // With the default size this is 720 / 72 = 10, divided by the line height of 20 to give 0.5,
    // then times 0.02, so 0.01.
    EXPECT_FLOAT_EQ(720.0f / 72.0f / 20.0f * 0.02f, oTextStyleGlyphScale(oStyle, 720.0f, 20));
}

// A language change whose listeners remove (and free) themselves or the next
// one, add a listener, or destroy the group: a listener removed before its
// turn is not told, one added is told from the next change, and nothing
// freed is touched (ASan sees it).
TEST(oCLocGroup, ListenersThatRemoveFreeAddOrDestroyTheGroupWhileTold)
{
    enum class oEAct
    {
        Nothing,
        RemoveSelf,
        FreeNext,
        Add,
        DestroyGroup,
    };
    struct oSProbe;
    struct oSWorld
    {
        // Held by pointer so that a probe can destroy the group in the middle of a change.
        std::unique_ptr<oCLocGroup> m_pGroup;
        // The group keeps the bare address of each probe. With unique_ptr the probes stay where
        // they are when the vector grows.
        std::vector<std::unique_ptr<oSProbe>> m_vpProbes;
        std::string m_sLog;
    };
    struct oSProbe
    {
        oSWorld* m_pWorld = nullptr;
        char m_cName = 0;
        oEAct m_eAct = oEAct::Nothing;
        static void Changed(void* a_pThis)
        {
            auto* pThis = static_cast<oSProbe*>(a_pThis);
            oSWorld& rWorld = *pThis->m_pWorld;
            rWorld.m_sLog += pThis->m_cName;
            const oEAct eAct = pThis->m_eAct;
            // The act is taken out before it is carried out, so it happens once: on the second
            // change b only logs its name, and no second z is added.
            pThis->m_eAct = oEAct::Nothing;
            switch (eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::RemoveSelf:
                rWorld.m_pGroup->RemoveListener(pThis, &Changed);
                break;
            case oEAct::FreeNext:
                // The next probe is found by its letter, so b finds c. Resetting leaves an empty
                // slot in the vector, hence the null check, and the vector keeps its size while
                // the loop runs.
                for (auto& rpProbe : rWorld.m_vpProbes)
                    if (rpProbe && rpProbe->m_cName == pThis->m_cName + 1)
                    {
                        // Taken off the list before it is freed, or the group would still hold the
                        // address of a destroyed probe.
                        rWorld.m_pGroup->RemoveListener(rpProbe.get(), &Changed);
                        rpProbe.reset();
                    }
                break;
            case oEAct::Add:
            {
                // This may move the vector's storage during the call, but not the probe that is
                // running.
                rWorld.m_vpProbes.push_back(std::make_unique<oSProbe>());
                oSProbe& rLate = *rWorld.m_vpProbes.back();
                rLate.m_pWorld = &rWorld;
                rLate.m_cName = 'z';
                rWorld.m_pGroup->AddListener(&rLate, &Changed);
                break;
            }
            case oEAct::DestroyGroup:
                // The group is destroyed inside its own SetLanguage, which must then stop without
                // touching its members or telling c.
                rWorld.m_pGroup.reset();
                break;
            }
        }
    };
    // The two strings are the names logged by the first and the second change, and the number is
    // the listener count between them. When b adds z, the first change still logs "abc" and only
    // the second "abcz".
    const struct
    {
        const char* m_pName;
        oEAct m_eAct; // what b does
        const char* m_pFirst;
        const char* m_pSecond;
        std::uint32_t m_uListeners;
    } aCases[] = {
        {"nothing", oEAct::Nothing, "abc", "abc", 3},
        {"b removes itself", oEAct::RemoveSelf, "abc", "ac", 2},
        {"b frees c", oEAct::FreeNext, "ab", "ab", 2},
        {"b adds z", oEAct::Add, "abc", "abcz", 4},
        {"b destroys the group", oEAct::DestroyGroup, "ab", "", 0},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSWorld oWorld;
        oWorld.m_pGroup = std::make_unique<oCLocGroup>(oSStringRef("Main"));
        for (char cName : {'a', 'b', 'c'})
        {
            oWorld.m_vpProbes.push_back(std::make_unique<oSProbe>());
            oSProbe& rProbe = *oWorld.m_vpProbes.back();
            rProbe.m_pWorld = &oWorld;
            rProbe.m_cName = cName;
            // Only b acts, so a shows what happens to a listener already told and c to one whose
            // turn is still to come.
            rProbe.m_eAct = cName == 'b' ? c.m_eAct : oEAct::Nothing;
            oWorld.m_pGroup->AddListener(&rProbe, &oSProbe::Changed);
        }
        oWorld.m_pGroup->SetLanguage(1);
        EXPECT_EQ(oWorld.m_sLog, c.m_pFirst);
        oWorld.m_sLog.clear();
        // In the last case the group is gone: there is no second change, and the log stays empty
        // as the table expects.
        if (oWorld.m_pGroup)
        {
            EXPECT_EQ(oWorld.m_pGroup->GetListenerCount(), c.m_uListeners);
            oWorld.m_pGroup->SetLanguage(2);
        }
        EXPECT_EQ(oWorld.m_sLog, c.m_pSecond);
    }
}
