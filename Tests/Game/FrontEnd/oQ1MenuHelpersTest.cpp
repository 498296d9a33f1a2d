/*
 * Checks the helper functions the front-end menus share: time and placeholder texts, layout of
 * children, refitting of labels, side arrows, element lookup, back keys, icon characters, the
 * cheat save folder and music. Most tests run a table of cases through one helper and compare
 * exact results, building small window trees in local variables. Some helpers read process-wide
 * state (the text measuring calls, the key states, the resource root path). A test that changes
 * such state puts it back before it ends, so the order of the tests does not matter.
 */
#include "Common/Files/oResourceRoot.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Game/FrontEnd/oQ1FrontEndTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oSQ1SideIndicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Ten pixels a character, lines 12 pixels high.
bool MenuTestMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                     float& a_rfHeight)
{
    // The width depends on the character count and the scale alone, so "123456" at scale 1 is 60
    // pixels whatever font a label has. That makes the expected positions below computable by
    // hand.
    a_rfWidth = 10.0f * float(std::strlen(a_pText)) * a_fScale;
    a_rfHeight = 12.0f * a_fScale;
    return true;
}
float MenuTestLineHeight(const void*)
{
    return 12.0f;
}

// Replaces the global text measuring calls for as long as the object lives. Declare it before the
// first label is measured, and keep it in scope until the last check.
struct oSMeasureFixture
{
    oSMeasureFixture()
    {
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &MenuTestMeasure;
        oCalls.m_pfnGetLineHeight = &MenuTestLineHeight;
        oSetUILabelTextCalls(&oCalls);
    }
    // Passing null takes the fake measuring out again, so labels in later tests are not measured
    // at ten pixels a character.
    ~oSMeasureFixture() { oSetUILabelTextCalls(nullptr); }
};

// Creates the child and names it in one step. The helpers under test find their windows by name,
// so a misspelt name here shows up as a null pointer or an unchanged window.
template <class T> T* AddNamed(oCUIWindow& a_rParent, const char* a_pName)
{
    T* pWindow = a_rParent.CreateChild<T>();
    pWindow->SetName(a_pName);
    return pWindow;
}
} // namespace

// Both formats end in hundredths: 3725.5 s is 1 h 2 min 5 s and 50 hundredths, which the shorter
// format shows as 62 minutes. Negative times read as zero. From 2^32 seconds on, and for NaN, the
// texts stay at 4294967295 s: 1193046 h, 28 min and 15 s, or 71582788 min and 15 s, with 99
// hundredths.
TEST(oQ1MenuHelpers, TimeTextsShowTheirFieldsAndSaturateOutOfRange)
{
    struct oSCase
    {
        float m_fSeconds;
        const char* m_pcHmsc;
        const char* m_pcMsc;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    const oSCase aCases[] = {
        {3725.5f, "01:02:05:50", "62:05:50"},
        {3725.25f, "01:02:05:25", "62:05:25"},
        {-1.0f, "00:00:00:00", "00:00:00"},
        {-fInf, "00:00:00:00", "00:00:00"},
        {360000.0f, "100:00:00:00", "6000:00:00"}, // hours and minutes are not wrapped
        {0.0f, "00:00:00:00", "00:00:00"},
        // Past what the seconds can hold: the largest time, not a wrapped or
        // undefined one.
        {5.0e9f, "1193046:28:15:99", "71582788:15:99"},
        {4294967296.0f, "1193046:28:15:99", "71582788:15:99"},
        {fInf, "1193046:28:15:99", "71582788:15:99"},
        {std::nanf(""), "1193046:28:15:99", "71582788:15:99"},
    };
    for (const oSCase& rCase : aCases)
    {
        // One string serves both formatters, so the second call also shows that the old text is
        // replaced and not appended to.
        oCString sText;
        oQ1Menu::FormatTimeHmsc(rCase.m_fSeconds, sText);
        EXPECT_STREQ(sText.GetText(), rCase.m_pcHmsc) << rCase.m_fSeconds;
        oQ1Menu::FormatTimeMsc(rCase.m_fSeconds, sText);
        EXPECT_STREQ(sText.GetText(), rCase.m_pcMsc) << rCase.m_fSeconds;
    }
    oCUILabel oLabel;
    oQ1Menu::SetTimeTextHmsc(&oLabel, 3725.5f);
    EXPECT_STREQ(oLabel.GetText().GetText(), "01:02:05:50");
    oQ1Menu::SetTimeTextMsc(&oLabel, 3725.25f);
    EXPECT_STREQ(oLabel.GetText().GetText(), "62:05:25");
    // A null label is accepted. There is nothing to compare, the call only has to return.
    oQ1Menu::SetTimeTextMsc(nullptr, 1.0f);
}

// The number goes in only if "{}" occurs exactly once. With two of them, as in "{} of {}", neither
// is filled and the text keeps its braces.
TEST(oQ1MenuHelpers, SinglePlaceholderIsFilledOnlyWhenItIsTheOnlyOne)
{
    struct oSCase
    {
        const char* m_pcText;
        const char* m_pcFilled;
    };
    const oSCase aCases[] = {
        {"Game {}", "Game 3"}, {"{} left", "3 left"}, {"{} of {}", "{} of {}"},
        {"No placeholder", "No placeholder"}, {"", ""}, {"{}{}", "{}{}"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sText(rCase.m_pcText);
        oQ1Menu::FillSinglePlaceholder(sText, 3);
        EXPECT_STREQ(sText.GetText(), rCase.m_pcFilled) << rCase.m_pcText;
    }
}

// The visible heights are 10, 20 and 30, together 60 in a parent of 100. Spacing -1 shares the
// free 40 pixels out as four gaps of 10, giving 10, 30 and 60. Spacing 5 makes a block of 70,
// which starts at (100 - 70) / 2 = 15. With fitting, the parent shrinks to those 70 pixels and the
// block starts at 0.
TEST(oQ1MenuHelpers, VisibleChildrenAreLaidOutWithEqualGapsCentredOrFittingTheParent)
{
    struct oSCase
    {
        std::int32_t m_iSpacing;
        bool m_bFit;
        std::int32_t m_iParentHeight;
        std::int32_t m_aiY[3];
    };
    const oSCase aCases[] = {
        {-1, false, 100, {10, 30, 60}},
        {5, false, 100, {15, 30, 55}},
        {5, true, 70, {0, 15, 40}},
        {-1, true, 100, {10, 30, 60}}, // equal gaps never fit the parent
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIWindow oParent;
        oParent.SetSize(200, 100);
        oCUIWindow* apChildren[4] = {};
        // The second child is the tallest and the one hidden below. If its 40 pixels were counted
        // by mistake, the expected positions would all be off.
        const std::int32_t aiHeights[4] = {10, 40, 20, 30};
        for (int i = 0; i < 4; ++i)
        {
            apChildren[i] = oParent.CreateChild<oCUIWindow>();
            apChildren[i]->SetSize(50, aiHeights[i]);
            // The start position is a marker: x must still be 7 after the layout, and y stays 99
            // only for the child that the layout skips.
            apChildren[i]->SetPosition(7, 99);
        }
        apChildren[1]->SetVisible(false, true); // hidden: keeps its place
        oQ1Menu::LayoutVisibleChildrenVertically(&oParent, rCase.m_iSpacing, rCase.m_bFit);
        EXPECT_EQ(oParent.m_iHeight, rCase.m_iParentHeight) << rCase.m_iSpacing << rCase.m_bFit;
        const oCUIWindow* apVisible[3] = {apChildren[0], apChildren[2], apChildren[3]};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(apVisible[i]->m_iY, rCase.m_aiY[i]) << rCase.m_iSpacing << rCase.m_bFit << i;
            EXPECT_EQ(apVisible[i]->m_oPrevRect.m_iY, rCase.m_aiY[i]); // the layout position too
            EXPECT_EQ(apVisible[i]->m_iX, 7);
        }
        EXPECT_EQ(apChildren[1]->m_iY, 99);
    }
    // Nothing visible (or nothing tall): nothing moves.
    oCUIWindow oParent;
    // The only child is visible but has no height. Even with fitting asked for, the parent keeps
    // its 100 pixels instead of collapsing to 0.
    oParent.SetSize(200, 100);
    oCUIWindow* pFlat = oParent.CreateChild<oCUIWindow>();
    pFlat->SetSize(10, 0);
    pFlat->SetPosition(0, 42);
    oQ1Menu::LayoutVisibleChildrenVertically(&oParent, 5, true);
    EXPECT_EQ(pFlat->m_iY, 42);
    EXPECT_EQ(oParent.m_iHeight, 100);
}

// The text of 60 pixels plus two insets of 5 makes the label 70 wide. Its right edge stays at 100
// + 50 = 150, so x becomes 80. The frame first ends at 170, 20 past the label, so its new width is
// 70 + 20 + 25 = 115 and its x is 170 - 115 = 55. In the second case it ends at 100, before the
// label does, and that distance counts as 0: 70 + 25 = 95, x = 5.
TEST(oQ1MenuHelpers, CounterLabelAndFrameRefitToTheTextKeepingTheirRightEdges)
{
    oSMeasureFixture oMeasure;
    struct oSCase
    {
        std::int32_t m_iFrameX, m_iFrameWidth;
        std::int32_t m_iFrameXAfter, m_iFrameWidthAfter;
    };
    const oSCase aCases[] = {
        {80, 90, 55, 115}, // 70 + 20 + 25
        {0, 100, 5, 95},   // the frame's right edge left of the label's: 70 + 25
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIWindow oRoot;
        oCUILabel* pLabel = oRoot.CreateChild<oCUILabel>();
        oCUIWindow* pFrame = oRoot.CreateChild<oCUIWindow>();
        pLabel->SetSize(50, 20);
        pLabel->SetPosition(100, 3);
        pLabel->SetInsets(5, 5, 0, 0);
        pLabel->SetText("123456"); // 60 px
        pFrame->SetSize(rCase.m_iFrameWidth, 30);
        pFrame->SetPosition(rCase.m_iFrameX, 4);
        oQ1Menu::FitLabelToFrame(pLabel, pFrame);
        EXPECT_EQ(pLabel->m_iWidth, 70);
        EXPECT_EQ(pLabel->m_iX, 80);
        EXPECT_EQ(pLabel->m_oPrevRect.m_iX, 80);
        EXPECT_EQ(pLabel->m_iY, 3);
        EXPECT_EQ(pFrame->m_iWidth, rCase.m_iFrameWidthAfter) << rCase.m_iFrameX;
        EXPECT_EQ(pFrame->m_iX, rCase.m_iFrameXAfter) << rCase.m_iFrameX;
        EXPECT_EQ(pFrame->m_iY, 4);
        std::int32_t iWidth = 0, iHeight = 0;
        // Measuring reports the size with the insets included, the same 70 the label was fitted
        // to. The height is one line of 12, not the 20 the label was given.
        oQ1Menu::MeasureLabel(pLabel, iWidth, iHeight);
        EXPECT_EQ(iWidth, 70);
        EXPECT_EQ(iHeight, 12);
    }
}

// A side is lit when the index can still move that way, without wrapping round: of 3 items, index
// 0 lights only the right, index 2 only the left and index 1 both. A single item lights neither.
// Each arrow has a shadow that switches along with it, between its own two opacities.
TEST(oQ1MenuHelpers, SideIndicatorsLightTheSidesTheIndexCanMoveTo)
{
    oCUIWindow oRoot;
    oCUIWindow* pLeft = AddNamed<oCUIWindow>(oRoot, "LEFT");
    oCUIWindow* pRight = AddNamed<oCUIWindow>(oRoot, "RIGHT");
    oCUIPicture* apPictures[4] = {
        AddNamed<oCUIPicture>(*pLeft, "LEFT_INDICATOR"), AddNamed<oCUIPicture>(*pLeft, "LEFT_INDICATOR_SHADOW"),
        AddNamed<oCUIPicture>(*pRight, "RIGHT_INDICATOR"), AddNamed<oCUIPicture>(*pRight, "RIGHT_INDICATOR_SHADOW")};
    const oCColor uOn(1, 1, 1, 1), uOff(1, 1, 1, 0.1f);
    const oCColor uShadowOn(0, 0, 0, 0.6f);
    const oCColor uShadowOff(0, 0, 0, 0.2f);
    struct oSCase
    {
        std::uint32_t m_uCount, m_uIndex;
        bool m_bLeft, m_bRight;
    };
    const oSCase aCases[] = {{1, 0, false, false}, {3, 0, false, true}, {3, 2, true, false}, {3, 1, true, true}};
    for (const oSCase& rCase : aCases)
    {
        // The indicators are new for each case but the pictures are shared, so Update has to write
        // the unlit colours as well as the lit ones. Otherwise a side lit by an earlier case would
        // stay lit.
        oSQ1SideIndicators oIndicators;
        oIndicators.Init(&oRoot, rCase.m_uCount, false);
        oIndicators.Update(rCase.m_uIndex);
        EXPECT_EQ(apPictures[0]->m_oTint, rCase.m_bLeft ? uOn : uOff) << rCase.m_uCount << " " << rCase.m_uIndex;
        EXPECT_EQ(apPictures[1]->m_oTint, rCase.m_bLeft ? uShadowOn : uShadowOff);
        EXPECT_EQ(apPictures[2]->m_oTint, rCase.m_bRight ? uOn : uOff);
        EXPECT_EQ(apPictures[3]->m_oTint, rCase.m_bRight ? uShadowOn : uShadowOff);
    }
    // With no items the colours stay as they are.
    for (oCUIPicture* pPicture : apPictures)
        pPicture->m_oTint = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    // The odd tint set just above equals none of the four colours Update writes, so any write with
    // a count of 0 would be noticed.
    oSQ1SideIndicators oEmpty;
    oEmpty.Init(&oRoot, 0u, false);
    oEmpty.Update(0);
    for (oCUIPicture* pPicture : apPictures)
        EXPECT_EQ(pPicture->m_oTint, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
}

// In the fallback "DOWN" supplies the left indicator and "UP" the right one. It applies only when
// both "LEFT" and "RIGHT" are absent; a lone "LEFT" is enough to rule it out, and the right
// indicator then stays null.
TEST(oQ1MenuHelpers, SideIndicatorsFallBackToDownAndUpOnlyWithoutLeftAndRight)
{
    {
        oCUIWindow oRoot;
        // "DOWN" sits one level below the root, inside "LIST", so the search has to go deeper than
        // the direct children.
        oCUIWindow* pDown = AddNamed<oCUIWindow>(*AddNamed<oCUIWindow>(oRoot, "LIST"), "DOWN");
        oCUIWindow* pUp = AddNamed<oCUIWindow>(oRoot, "UP");
        oCUIPicture* pPrevious = AddNamed<oCUIPicture>(*pDown, "LEFT_INDICATOR");
        oCUIPicture* pNext = AddNamed<oCUIPicture>(*pUp, "RIGHT_INDICATOR");
        oSQ1SideIndicators oIndicators;
        oIndicators.Init(&oRoot, false);
        EXPECT_EQ(oIndicators.m_pLeftIndicator, pPrevious);
        EXPECT_EQ(oIndicators.m_pRightIndicator, pNext);
    }
    {
        oCUIWindow oRoot;
        oCUIWindow* pLeft = AddNamed<oCUIWindow>(oRoot, "LEFT");
        oCUIPicture* pLeftIndicator = AddNamed<oCUIPicture>(*pLeft, "LEFT_INDICATOR");
        AddNamed<oCUIPicture>(*AddNamed<oCUIWindow>(oRoot, "UP"), "RIGHT_INDICATOR");
        oSQ1SideIndicators oIndicators;
        oIndicators.Init(&oRoot, false);
        EXPECT_EQ(oIndicators.m_pLeftIndicator, pLeftIndicator);
        EXPECT_EQ(oIndicators.m_pRightIndicator, nullptr); // "UP" is not looked at
    }
}

// A direct child wins over a deeper window of the same name, even though the deeper one was
// created first. Names are compared with their case, and a null root gives null.
TEST(oQ1MenuHelpers, MenuElementsPreferDirectChildrenAndEntriesShowTheirSelection)
{
    oCUIWindow oRoot;
    oCUIWindow* pDeep = AddNamed<oCUIWindow>(*AddNamed<oCUIWindow>(oRoot, "PANEL"), "TITLE_FRAME");
    EXPECT_EQ(oQ1Menu::FindMenuElement(&oRoot, "TITLE_FRAME"), pDeep);
    oCUIWindow* pDirect = AddNamed<oCUIWindow>(oRoot, "TITLE_FRAME");
    EXPECT_EQ(oQ1Menu::FindMenuElement(&oRoot, "TITLE_FRAME"), pDirect);
    EXPECT_EQ(oQ1Menu::FindMenuElement(&oRoot, "title_frame"), nullptr);
    EXPECT_EQ(oQ1Menu::FindMenuElement(nullptr, "TITLE_FRAME"), nullptr);
    oCUIWindow* pTitle = nullptr;
    oQ1Menu::SetupTitleFrame(pTitle, &oRoot, true);
    EXPECT_EQ(pTitle, pDirect);
    EXPECT_TRUE(pTitle->IsVisible());
    oCUIWindow oBare;
    // The pointer still holds the frame of the other root here. Null afterwards means a failed
    // search clears it and leaves no stale window behind.
    oQ1Menu::SetupTitleFrame(pTitle, &oBare, true);
    EXPECT_EQ(pTitle, nullptr);

    oCUIPicture* pBackground = AddNamed<oCUIPicture>(oRoot, "BG");
    oCUILabel* pLabel = AddNamed<oCUILabel>(oRoot, "LABEL");
    oCUIWindow* pHighlight = AddNamed<oCUIWindow>(oRoot, "HIGHLIGHT");
    // Selection inverts the entry: a dark background under white text with the highlight shown.
    // Deselecting sets all three back, so one call per change is enough.
    oQ1Menu::SetEntrySelected(true, pBackground, pLabel, pHighlight);
    EXPECT_EQ(pBackground->m_oTint, oCColor(0.17f, 0.17f, 0.17f, 1));
    EXPECT_EQ(pLabel->m_oTextColor, oCColor(1, 1, 1, 1));
    EXPECT_TRUE(pHighlight->IsVisible());
    oQ1Menu::SetEntrySelected(false, pBackground, pLabel, pHighlight);
    EXPECT_EQ(pBackground->m_oTint, oCColor(1, 1, 1, 1));
    EXPECT_EQ(pLabel->m_oTextColor, oCColor(0, 0, 0, 1));
    EXPECT_FALSE(pHighlight->IsVisible());
    oQ1Menu::SetEntrySelected(true, nullptr, nullptr, nullptr);
}

// Each call takes at most one key. With both held, the first call suppresses key 73 and leaves 151
// for the second call; the third finds both suppressed and returns false. One press therefore
// cannot leave two menus at once.
TEST(oQ1MenuHelpers, BackKeysConsumeTheFirstKeyDownEachTime)
{
    oSInputKeyState& rEscape = oGetInputKeyState(73);
    oSInputKeyState& rStart = oGetInputKeyState(151);
    // The key states are global, so both are cleared before use and again at the end. A Held flag
    // left behind would reach whichever test reads these keys next.
    rEscape.Reset();
    rStart.Reset();
    EXPECT_FALSE(oQ1Menu::ConsumeBackKeys());
    rEscape.m_uFlags |= oSInputKeyState::Held;
    rStart.m_uFlags |= oSInputKeyState::Held;
    EXPECT_TRUE(oQ1Menu::ConsumeBackKeys());
    EXPECT_TRUE(rEscape.IsSuppressed());
    EXPECT_FALSE(rStart.IsSuppressed());
    EXPECT_TRUE(oQ1Menu::ConsumeBackKeys());
    EXPECT_TRUE(rStart.IsSuppressed());
    EXPECT_FALSE(oQ1Menu::ConsumeBackKeys());
    const std::uint16_t auNoKeys[] = {0, 263, 9999};
    EXPECT_FALSE(oQ1Menu::ConsumeFirstPressedKey(auNoKeys, 3));
    rEscape.Reset();
    rStart.Reset();
}

// Index and character convert both ways, but action names are not unique: 0 and 13 both give
// "Player Punch", so a name cannot be turned back into an index.
TEST(oQ1MenuHelpers, IconCharactersStandForTheirActions)
{
    struct oSIcon
    {
        std::uint32_t m_uIndex;
        std::uint32_t m_uCharacter;
        const char* m_pcAction;
    };
    const oSIcon aIcons[] = {
        {0, 188, "Player Punch"},    {2, 190, "Player Jump"}, {3, 176, "Player Pause"}, {5, 178, "KI_P0_A16"},
        {8, 182, "KI_P0_A18"},       {11, 162, "Player Change Leader"}, {13, 165, "Player Punch"},
        {14, 172, "O Render Switch"},
    };
    for (const oSIcon& rIcon : aIcons)
    {
        EXPECT_EQ(oQ1Menu::GetIconCharacter(rIcon.m_uIndex), rIcon.m_uCharacter);
        EXPECT_EQ(oQ1Menu::GetIconIndex(rIcon.m_uCharacter), rIcon.m_uIndex);
        EXPECT_STREQ(oQ1Menu::GetIconActionName(rIcon.m_uIndex).GetText(), rIcon.m_pcAction) << rIcon.m_uIndex;
    }
    // Each lookup has its own answer for unknown input: an unknown character gives
    // IconCharacterCount, so compare with that before using the result as an index, and an index
    // past the end gives character 0.
    EXPECT_EQ(oQ1Menu::GetIconIndex('A'), oQ1Menu::IconCharacterCount);
    EXPECT_EQ(oQ1Menu::GetIconCharacter(15), 0u);
    EXPECT_STREQ(oQ1Menu::GetIconActionName(15).GetText(), "Player Punch"); // read as 0
}

TEST(oQ1MenuHelpers, CheatSavesLieInTheResourceRoot)
{
    // A copy, because oGetResourceRootPath hands out the global string itself and the loop
    // overwrites it. The checks in the loop do not leave the test on failure, so the line that
    // restores it is reached.
    const oCString sRoot = oGetResourceRootPath();
    struct oSCase
    {
        const char* m_pcRoot;
        const char* m_pcFolder;
    };
    // The separator is added only when the root does not already end in one. An empty root gives
    // an empty folder, not a path that starts at the drive's root.
    for (const oSCase& rCase : {oSCase{"C:\\Game\\Korvel1Resources\\", "C:\\Game\\Korvel1Resources\\_Cheat_Saves"},
                                oSCase{"Root", "Root\\_Cheat_Saves"}, oSCase{"", ""}})
    {
        oGetResourceRootPath() = oCString(rCase.m_pcRoot);
        EXPECT_STREQ(oQ1Menu::CheatSavesFolder().GetText(), rCase.m_pcFolder) << rCase.m_pcRoot;
    }
    oGetResourceRootPath() = sRoot;
}

TEST(oQ1MenuHelpers, WithoutTheRootStateMusicFindsNothingAndBackgroundsOnlyShow)
{
    // The rest of the test relies on there being no root state, so it stops here if one exists.
    // The music calls that follow have no result to compare and only have to return.
    ASSERT_EQ(oQ1Menu::FindRootState(oQ1Menu::GetRunningGame()), nullptr);
    EXPECT_EQ(oQ1Menu::FindFrontEndMusic("MAINMENU"), nullptr);
    oQ1Menu::StartFrontEndMusic();
    oQ1Menu::StartCreditsMusic();
    oQ1Menu::SetMusicSequence(1);
    oCUIWindow oRoot;
    oCUIPicture* pBackground = AddNamed<oCUIPicture>(oRoot, "BG");
    // Hidden beforehand, so that being visible afterwards is the work of ShowMenuBackground. It
    // shows the picture even though no texture was found for it.
    pBackground->SetVisible(false, true);
    oCTResourceRef<oCTexture> rHeld;
    oQ1Menu::ShowMenuBackground(&oRoot, "BG", rHeld);
    EXPECT_TRUE(pBackground->IsVisible());
    EXPECT_EQ(pBackground->GetTexture(), nullptr);
    EXPECT_TRUE(rHeld.IsEmpty());
    oQ1Menu::ShowMenuBackground(&oRoot, "NONE", rHeld);
    oQ1Menu::PauseMasterBus(true); // no audio module: nothing
}
