/*
 * Checks how a 2D text splits its string into words, places them on lines, scrolls, answers
 * notifications and is loaded and saved. Texts built through the fixture's Text() helper use
 * numbers chosen so that positions can be worked out by hand. Drawing is observed through the
 * font: SetUp() installs a draw callback that appends to a file-wide vector, so a test clears that
 * vector just before the Render() whose output it counts. The scroll test feeds a fixed frame time
 * through a callback as well. The last test loads whole scenes and checks how their node chains
 * are rebuilt.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

#include "KUi2dTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Words the font was asked to draw, with the x and y of the current matrix.
struct oSText2dDrawn
{
    std::string m_sWord;
    float m_fX, m_fY;
};
std::vector<oSText2dDrawn> s_vText2dDrawn;

Gfx2dFont* Text2dDraw(Gfx2dFont* a_pFont, const void* a_pString, float, float*, Gfx2dBrush*)
{
    const GfxMatrix* pMatrix = Gfx2dGetCurrentMatrix();
    // The string arrives as an untyped pointer and is read as zero-terminated 8-bit characters. It
    // is copied here, so the record does not depend on the caller's buffer.
    s_vText2dDrawn.push_back({static_cast<const char*>(a_pString), pMatrix->m_vPos.x, pMatrix->m_vPos.y});
    return a_pFont;
}

float s_fText2dFrameTime = 0.1f;
float Text2dFrameTime()
{
    return s_fText2dFrameTime;
}

std::string Narrowed(const char16_t* a_pText)
{
    std::string s;
    // Each 16-bit unit is cut to a char, which is exact only for plain ASCII such as these tests
    // use. A null pointer and an empty string both give an empty result.
    for (; a_pText && *a_pText; ++a_pText)
        s.push_back(char(*a_pText));
    return s;
}

// Texts on a 4:3 screen (the glyph scale m = 0.75 x 4/3 = 1, so a word's
// cell is 20 wide after an indent of 10) with font 0 of size 512 (a line
// height of the font scale).
class IKText2dTest : public KUi2dTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lines below already use m_pManager.
        KUi2dTest::SetUp();
        m_pManager->SetAspect(4.0f / 3.0f);
        Gfx2dFont* pFont = Gfx2dFontCreate();
        ASSERT_NE(nullptr, pFont);
        pFont->m_fHeight = 512.0f;
        pFont->m_pfnDraw = &Text2dDraw;
        m_pManager->SetFont(0, pFont);
        s_vText2dDrawn.clear();
    }
    // A text of font 0 at scale a_fLineHeight in a box whose width gives
    // W = a_fRoom (box width = W / aspect).
    void Text(IKText2d& a_rText, const char* a_pWords, float a_fRoom, float a_fBoxHeight, float a_fLineHeight = 0.25f)
    {
        // The helper returns void because ASSERT_TRUE can only be used in such a function. Its
        // failure ends the helper, not the test that called it.
        a_rText.SetFontScale(a_fLineHeight);
        ASSERT_TRUE(a_rText.SetFont(0));
        // 0.75 is 1 / (4/3), the inverse of the aspect set in SetUp(). A room of 60 gives a box 45
        // wide, and 45 x 4/3 is 60 again.
        a_rText.SetBox(a_fRoom * 0.75f, a_fBoxHeight);
        a_rText.SetBrush(Gfx2dBrushCreate());
        // The text is given last, when font, scale, box and brush are all in place for laying out
        // its words.
        a_rText.SetText(a_pWords);
    }
};

TEST_F(IKText2dTest, WordsFillFixedCellsAndAlignPerLine)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pWords;
        float m_fRoom;
        std::uint8_t m_uAlign;
        std::vector<float> m_vX;
        std::vector<std::uint16_t> m_vLines;
        std::vector<bool> m_vPlaced;
    };
    // A line of n words ends at 10 + 20n. In a room of 60 two words end at 50 and a third would
    // end at 70, so it wraps. Centring shifts each line by half its own room: 5 for the full line,
    // 15 for the single word. Justified, the second word starts at 60 - 20 = 40. A room of 25 is
    // below the 30 that even one word needs.
    const oSCase aCases[] = {
        // Two cells fit in W = 60 (ends 30 and 50): three words on two lines.
        {"three words, two cells", "one two three", 60.0f, 0, {10, 30, 10}, {0, 0, 1}, {true, true, true}},
        // Right: each line shifted by its own room (10, then 30).
        {"right", "one two three", 60.0f, 2, {20, 40, 40}, {0, 0, 1}, {true, true, true}},
        {"centred", "one two three", 60.0f, 1, {15, 35, 25}, {0, 0, 1}, {true, true, true}},
        // Justified: the first word stays, the last ends at the edge; a
        // single word stays at the left.
        {"justified", "one two three", 60.0f, 5, {10, 40, 10}, {0, 0, 1}, {true, true, true}},
        // Narrower than one cell: nothing placed, a line each.
        {"narrower than a cell", "one two", 25.0f, 0, {0, 0}, {0, 1}, {false, false}},
    };
    for (const oSCase& rCase : aCases)
    {
        CText2d oText;
        // Alignment is set before Text() so that it already holds when the words are laid out.
        oText.SetTextAlign(rCase.m_uAlign, 3);
        Text(oText, rCase.m_pWords, rCase.m_fRoom, 1.0f);
        ASSERT_EQ(rCase.m_vX.size(), oText.GetWordCount()) << rCase.m_pName;
        for (std::uint32_t i = 0; i < oText.GetWordCount(); ++i)
        {
            EXPECT_NEAR(rCase.m_vX[i], oText.GetWordX(i), 1e-4f) << rCase.m_pName << " word " << i;
            EXPECT_EQ(rCase.m_vLines[i], oText.GetWordLine(i)) << rCase.m_pName << " word " << i;
            EXPECT_EQ(rCase.m_vPlaced[i], oText.IsWordPlaced(i)) << rCase.m_pName << " word " << i;
        }
        // Top alignment: line i at 1 - (i + 1) x 0.25.
        if (rCase.m_vPlaced[0])
        {
            EXPECT_FLOAT_EQ(0.75f, oText.GetWordY(0)) << rCase.m_pName;
        }
        // Nothing unplaced is drawn.
        s_vText2dDrawn.clear();
        // The box is 1.0 high and shows four lines of 0.25, so no word is left out for lack of
        // height. The number drawn therefore depends on placement alone.
        oText.Show();
        const float afAt[2] = {0.0f, 1.0f};
        oText.SetPosition(afAt);
        oText.Render(nullptr);
        EXPECT_EQ(std::size_t(std::count(rCase.m_vPlaced.begin(), rCase.m_vPlaced.end(), true)), s_vText2dDrawn.size())
            << rCase.m_pName;
    }
}

TEST_F(IKText2dTest, VerticalAlignmentMovesEveryWordByTheRoomLeft)
{
    // Line height 0.25, box 0.875 high: 3 lines shown, 0.125 left below.
    struct oSCase
    {
        std::uint8_t m_uAlign;
        float m_fFirstY, m_fSecondY;
    };
    const oSCase aCases[] = {{3, 0.75f, 0.5f}, {0, 0.75f, 0.5f}, {1, 0.6875f, 0.4375f}, {4, 0.625f, 0.375f}, {5, 0.75f, 0.375f}};
    for (const oSCase& rCase : aCases)
    {
        CText2d oText;
        oText.SetTextAlign(0, rCase.m_uAlign);
        Text(oText, "one two", 40.0f, 0.875f);
        // 0.875 / 0.25 is 3.5, and a line that fits only in part is not counted.
        EXPECT_EQ(3u, oText.GetVisibleLines());
        EXPECT_NEAR(rCase.m_fFirstY, oText.GetWordY(0), 1e-5f) << int(rCase.m_uAlign);
        EXPECT_NEAR(rCase.m_fSecondY, oText.GetWordY(1), 1e-5f) << int(rCase.m_uAlign);
    }
}

TEST_F(IKText2dTest, ALongTextScrollsOneLineEachTimeTheTimerRunsOut)
{
    KGetLegacyGameLayer().m_pfnFrameTime = &Text2dFrameTime;
    CKTime oTime;
    oTime.Init(nullptr);
    CText2d oText;
    // At 0.1 a frame the timer runs 0.15, 0.05, -0.05, which is why the first move comes on the
    // third frame.
    oText.SetScrollPeriod(0.25f);
    // Five words of one cell a line in a box of three lines.
    Text(oText, "a b c d e", 40.0f, 0.75f);
    ASSERT_EQ(3u, oText.GetVisibleLines());
    oText.Show();
    std::vector<std::uint32_t> vFirst;
    for (int i = 0; i < 10; ++i)
    {
        // The clock is advanced before each Render(), which takes the frame's time from it.
        oTime.Update();
        oText.Render(&oTime);
        vFirst.push_back(oText.GetFirstLine());
    }
    // The timer falls below 0 on frames 3, 6 and 9; the last line shows
    // from first line 2 on.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 0, 1, 1, 1, 2, 2, 2, 2, 2}), vFirst);
    // Only the lines shown are drawn.
    s_vText2dDrawn.clear();
    oText.Render(&oTime);
    ASSERT_EQ(3u, s_vText2dDrawn.size());
    EXPECT_EQ("c", s_vText2dDrawn[0].m_sWord);
    KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
}

TEST_F(IKText2dTest, NotificationsFindTextsByIdAndFontsByIndex)
{
    CText2d oText;
    Text(oText, "one two three", 60.0f, 0.5f);
    oText.SetTextId(7);
    struct oSCase
    {
        const char* m_pName;
        int m_iCode;
        // For the two queries word 1 carries the index or id asked about and word 0 receives the
        // answer. For a removal word 0 is the id itself.
        std::uint32_t m_auWords[2];
        std::uint32_t m_uResult;
    };
    const oSCase aCases[] = {
        {"font query, its font", 4, {0, 0}, 1},
        {"font query, another font", 4, {0, 3}, 0},
        // Eleven characters in 2 lines of (45 / 10 = 4) characters: 0.9 x 8 = 7.
        {"overflow query, its id", 5, {0, 7}, 1},
        {"overflow query, another id", 5, {0, 8}, 0},
        {"another text removed", 2, {8, 0}, 8},
    };
    for (const oSCase& rCase : aCases)
    {
        // Notify() may write its answer into the array, so it gets a copy and the table stays
        // constant.
        std::uint32_t auWords[2] = {rCase.m_auWords[0], rCase.m_auWords[1]};
        oText.Notify(rCase.m_iCode, auWords);
        EXPECT_EQ(rCase.m_uResult, auWords[0]) << rCase.m_pName;
        // Neither a query nor the removal of a text with another id may touch this text's words.
        EXPECT_EQ(3u, oText.GetWordCount()) << rCase.m_pName;
    }
    oText.Notify(IKNode2d::NotifyFontQuery, nullptr); // no parameter: nothing
    std::uint32_t auRemoved[2] = {7, 0};
    // The id matches this time: the text drops its words and gives up its id, which becomes -1.
    oText.Notify(IKNode2d::NotifyTextRemoved, auRemoved);
    EXPECT_EQ(0u, oText.GetWordCount());
    EXPECT_EQ(-1, oText.GetTextId());

    // A loaded text finds its font by index when the fonts are reloaded; the
    // scale comes back from the line height.
    EXPECT_FALSE(oText.SetFont(10));
    // A refused index does not leave the earlier font in place: font 0 was set by Text(), yet the
    // text has none afterwards.
    EXPECT_FALSE(oText.SetFont(4));
    EXPECT_EQ(nullptr, oText.GetFont());
    EXPECT_TRUE(oText.SetFont(0));
    std::uint32_t auFont[2] = {0, 0};
    oText.Notify(IKNode2d::NotifyFontRemoved, auFont);
    EXPECT_EQ(nullptr, oText.GetFont());
    EXPECT_EQ(-1, oText.GetFontIndex());
    CText2d oLoaded;
    KMemBytes oBytes(oLegacyText2dData({}, [] {
        // The line height and the stored scale disagree on purpose. Getting 0.5 back, not 3.0,
        // shows which of them the scale is worked out from.
        oSLegacyText2dRecord o;
        o.m_fLineHeight = 0.5f;
        o.m_fFontScale = 3.0f;
        return o;
    }()));
    ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(nullptr, oLoaded.GetFont());
    // Loading alone leaves the font pointer null, so a loaded text has no font until this
    // notification arrives.
    oLoaded.Notify(IKNode2d::NotifyFontsReloaded, nullptr);
    EXPECT_EQ(m_pManager->GetFont(0), oLoaded.GetFont());
    EXPECT_FLOAT_EQ(0.5f, oLoaded.GetFontScale());
}

TEST_F(IKText2dTest, TextsStopAtTheirCharacterWordAndFormatBounds)
{
    CText2d oText;
    Text(oText, "", 60.0f, 1.0f);
    EXPECT_EQ(1u, oText.GetWordCount()); // an empty text is one empty word
    const std::string sLong(400, 'x');
    oText.SetText(sLong.c_str());
    EXPECT_EQ(299u, oText.GetTotalLength());
    EXPECT_EQ(std::string(299, 'x'), Narrowed(oText.GetCharacters()));

    std::string sWords;
    // The 60 words take only 120 characters, well under the limit of 299, so the limit on words is
    // the one that cuts. The last word kept is number 49, and 49 % 10 gives "9".
    for (int i = 0; i < 60; ++i)
        sWords += std::to_string(i % 10) + " ";
    oText.SetText(sWords.c_str());
    EXPECT_EQ(50u, oText.GetWordCount());
    EXPECT_EQ("9", Narrowed(oText.GetWord(49)));
    // Consecutive spaces make empty words.
    oText.SetText("a  b");
    EXPECT_EQ(3u, oText.GetWordCount());
    EXPECT_EQ("", Narrowed(oText.GetWord(1)));

    char16_t acOut[300];
    EXPECT_EQ(6, IKText2d::Format(acOut, 300, "%s=%d", "abc", 12));
    EXPECT_EQ("abc=12", Narrowed(acOut));
    // The result stops at 255 characters although the buffer has room for 299, so Format() has a
    // limit of its own. With the smaller buffer below, the buffer decides: 9 characters and the
    // terminator.
    EXPECT_EQ(255, IKText2d::Format(acOut, 300, "%s", sLong.c_str()));
    EXPECT_EQ(9, IKText2d::Format(acOut, 10, "%s", sLong.c_str()));
    EXPECT_EQ(std::string(9, 'x'), Narrowed(acOut));
}

TEST_F(IKText2dTest, RecordsReadBackAndRefuseCharacterCountsPastTheText)
{
    oSLegacyText2dRecord oRecord;
    oRecord.m_sText = "Hello";
    oRecord.m_iTextId = 0x40000005;
    oRecord.m_uColour = 0x11223344u;
    oRecord.m_fScrollPeriod = 2.0f;
    oRecord.m_uTextHorizontalAlign = 2;
    oSLegacyNode2dRecord oNode;
    oNode.m_uKind = 1;
    oNode.m_uFlags = IKNode2d::FlagVisible;
    oNode.m_fX = 0.25f;
    const std::vector<std::uint8_t> vRecord = oLegacyText2dData(oNode, oRecord);
    CText2d oText;
    {
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, oText.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(1, oText.GetKind());
    EXPECT_FLOAT_EQ(0.25f, oText.GetX());
    EXPECT_EQ("Hello", Narrowed(oText.GetCharacters()));
    EXPECT_EQ(0x40000005, oText.GetTextId());
    EXPECT_EQ(0x11223344u, oText.GetColour());
    EXPECT_EQ(2, oText.GetTextHorizontalAlign());
    EXPECT_NE(nullptr, oText.GetBrush());
    EXPECT_EQ(0u, oText.GetWordCount()); // nothing shows before SetText
    // The text part written back equals the record's text part.
    KMemBytes oOut({});
    // Load() took the node's fields as well, but Save() writes the text part only, so the
    // comparison is with oLegacyText2dPartData() and not with vRecord.
    EXPECT_EQ(1, oText.Save(&oOut.m_oFile, KSaveLevel));
    const std::vector<std::uint8_t> vPart = oLegacyText2dPartData(oRecord);
    EXPECT_EQ(vPart, oOut.Used());

    struct oSCase
    {
        const char* m_pName;
        std::int64_t m_iCount;
        std::size_t m_uLength;
        int m_iResult;
    };
    // In m_iCount, -2 lets the record builder work out the count from the text, and -3 is this
    // table's own mark for a record that really stores -2. A stored -1 stands for no characters
    // and is accepted.
    const oSCase aCases[] = {
        {"299 characters", -2, 299, 1},
        {"300 characters", -2, 300, 0},
        {"count past the characters", 100000, 4, 0},
        {"count -2", -3, 4, 0},
        {"no characters", -1, 0, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        oSLegacyText2dRecord o;
        o.m_sText = std::string(rCase.m_uLength, 'y');
        o.m_iCount = rCase.m_iCount == -3 ? -2 : rCase.m_iCount;
        std::vector<std::uint8_t> v = oLegacyText2dData({}, o);
        if (rCase.m_iCount == -3)
        {
            const std::int32_t iMinusTwo = -2;
            // The builder cannot be asked for a literal -2, so the count's four bytes are
            // overwritten in the finished record.
            std::memcpy(v.data() + 28 + 20, &iMinusTwo, 4);
        }
        KMemBytes oBytes(v);
        CText2d oCase;
        EXPECT_EQ(rCase.m_iResult, oCase.Load(&oBytes.m_oFile, KSaveLevel)) << rCase.m_pName;
        if (rCase.m_iResult == 1)
        {
            EXPECT_EQ(rCase.m_uLength, Narrowed(oCase.GetCharacters()).size()) << rCase.m_pName;
        }
    }
    // A record without its brush chunk.
    std::vector<std::uint8_t> vNoBrush = oLegacyText2dData({}, oSLegacyText2dRecord{});
    vNoBrush.resize(28 + 28);
    KMemBytes oBytes(vNoBrush);
    CText2d oCase;
    EXPECT_EQ(0, oCase.Load(&oBytes.m_oFile, KSaveLevel));
}

TEST_F(IKText2dTest, FitToTextTakesTheMeasuredBoxAndCentres)
{
    CText2d oText;
    Text(oText, "one two", 60.0f, 1.0f);
    float fWidth = 0.0f, fHeight = 0.0f;
    oText.Measure(&fWidth, &fHeight);
    // Both words fit on one line in the room of 60, so the height is a single line.
    EXPECT_FLOAT_EQ(10.0f + 2.0f * 20.0f, fWidth);
    EXPECT_FLOAT_EQ(0.25f, fHeight);
    // Fitting replaces the box width of 45 with the measured 50 and switches the text alignment to
    // centred both ways.
    oText.FitToText();
    EXPECT_TRUE(oText.IsFitToText());
    EXPECT_FLOAT_EQ(50.0f, oText.GetBoxWidth());
    EXPECT_EQ(1, oText.GetTextHorizontalAlign());
    EXPECT_EQ(1, oText.GetTextVerticalAlign());
    KRect2d oRect;
    // This aligns the box about its position, unlike SetTextAlign(), which places words inside the
    // box. Half of 50 and half of 0.25 then lie on either side of 0.5.
    oText.SetAlign(1, 1);
    const float afAt[2] = {0.5f, 0.5f};
    oText.SetPosition(afAt);
    oText.GetRect(&oRect);
    EXPECT_FLOAT_EQ(0.5f - 25.0f, oRect.m_fLeft);
    EXPECT_FLOAT_EQ(0.5f + 25.0f, oRect.m_fRight);
    EXPECT_FLOAT_EQ(0.5f - 0.125f, oRect.m_fBottom);
    EXPECT_FLOAT_EQ(0.5f + 0.125f, oRect.m_fTop);
}

TEST_F(IKText2dTest, AStoredListIsTakenAsFarAsItsChainHoldsTogether)
{
    // Texts 0-3; the list names 0 -> 1 -> 2 -> 0 (a loop) and text 3 names
    // another list as parent.
    const std::uint32_t uList = oLegacyRef(13, 20, 0), uOther = oLegacyRef(13, 20, 1);
    auto Node = [&](std::uint32_t a_uParent, std::uint32_t a_uPrevious, std::uint32_t a_uNext) {
        oSLegacyNode2dRecord o;
        o.m_uParent = a_uParent;
        o.m_uPrevious = a_uPrevious;
        o.m_uNext = a_uNext;
        return oLegacyText2dData(o, oSLegacyText2dRecord{});
    };
    const std::uint32_t t0 = oLegacyRef(13, 23, 0), t1 = oLegacyRef(13, 23, 1), t2 = oLegacyRef(13, 23, 2),
                        t3 = oLegacyRef(13, 23, 3);
    // The first list also stores a wrong last node (text 3) and a wrong count (9).
    ASSERT_EQ(1, LoadLevel({{13, 20, 2, 1, 0, {oLegacyScene2dData(t0, t3, 9, 1), oLegacyScene2dData(t3, t3, 1, 1)}},
                            {13, 23, 4, 2, 0, {Node(uList, oLegacyNoRef, t1), Node(uList, t0, t2), Node(uList, t1, t0),
                                               Node(uOther, oLegacyNoRef, oLegacyNoRef)}}}));
    auto* pList = Object<CScene2d>(13, 20, 0);
    auto* pOther = Object<CScene2d>(13, 20, 1);
    ASSERT_TRUE(pList && pOther);
    // Count and last node come from walking the chain, not from the stored values: the walk takes
    // 0, 1 and 2 and stops where 2 leads back to 0. The last node's link is cut, without which a
    // pass over the list would never end.
    EXPECT_EQ(3u, pList->GetCount());
    EXPECT_EQ(Object<IKNode2d>(13, 23, 2), pList->GetLast());
    EXPECT_EQ(nullptr, pList->GetLast()->GetNext());
    EXPECT_EQ(1u, pOther->GetCount());
    EXPECT_TRUE(pList->RenderNode2dList(nullptr));
    // Misuse on the loaded lists stays refused.
    EXPECT_EQ(nullptr, pList->RemoveNode2d(Object<IKNode2d>(13, 23, 3)));
    EXPECT_EQ(Object<IKNode2d>(13, 23, 1), pList->RemoveNode2dAt(1));
    EXPECT_EQ(2u, pList->GetCount());
}
} // namespace
