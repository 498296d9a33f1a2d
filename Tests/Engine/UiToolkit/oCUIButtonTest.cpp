/*
 * Clicks and draws a button inside a panel and checks its counters, its measured content and the
 * order of its drawing. The fixture installs global text calls with simple sizes, so caption
 * widths can be worked out by hand, and clears them at its end. Mouse steps go through the
 * desktop's dispatch and reach the button by position, while the two delegates count what comes
 * out. The drawer turns skin frames, icons and captions into text in the order they arrive.
 */
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// 10 pixels a character, lines 20 high.
bool ButtonMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                   float& a_rfHeight)
{
    // Length times 10, so "Ok" measures 20 by 20 at scale 1.
    a_rfWidth = 10.0f * float(std::string(a_pText).size()) * a_fScale;
    a_rfHeight = 20.0f * a_fScale;
    return true;
}
float ButtonLineHeight(const void*) { return 20.0f; }

struct oSButtonCounts
{
    int m_iClicks = 0;
    int m_iCommands = 0;
};
intptr_t CountClick(void* a_pCounts, void*)
{
    ++static_cast<oSButtonCounts*>(a_pCounts)->m_iClicks;
    return 0;
}
// Counts commands and also requires the event to be committed: a button has no provisional changes
// to report.
intptr_t CountCommand(void* a_pCounts, void* a_pEvent)
{
    EXPECT_TRUE(static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted);
    ++static_cast<oSButtonCounts*>(a_pCounts)->m_iCommands;
    return 0;
}

// Keeps one line per skin frame, icon and caption, so a test checks order as well as position.
class oCButtonDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t a_uRow, int32_t, int32_t, int32_t, int32_t, const oCColor&) override
    {
        // The row alone is kept; it tells the button's states apart, as with row 4 at rest and row
        // 3 when hovered.
        m_vLog.push_back("frame " + std::to_string(a_uRow));
    }
    void DrawTexture(void*, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, const oCColor&) override
    {
        m_vLog.push_back("icon " + std::to_string(a_iX) + "," + std::to_string(a_iY) + " " + std::to_string(a_iWidth) +
                         "x" + std::to_string(a_iHeight));
    }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor&, const void*, float, bool,
                       const oIUICharFilter*) override
    {
        // The last two digits are the horizontal and the vertical alignment, so "11" means 1 for
        // both.
        m_vLog.push_back("text '" + std::string(a_pText) + "' " + std::to_string(a_iX) + "," + std::to_string(a_iY) +
                         " " + std::to_string(a_iWidth) + "x" + std::to_string(a_iHeight) + " " +
                         std::to_string(a_iHorzAlign) + std::to_string(a_iVertAlign));
    }
    std::vector<std::string> m_vLog;
};

// A button of 80 by 24 at 100, 100 in a panel that fills the desktop. Both delegates hold the
// address of m_oCounts, so a fixture must stay where it was made.
struct oSButtonFixture
{
    oSButtonFixture()
    {
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &ButtonMeasure;
        oCalls.m_pfnGetLineHeight = &ButtonLineHeight;
        oSetUILabelTextCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        // With no insets and the panel at 0, 0, the button's position is also its position on the
        // desktop.
        m_pPanel->SetInsets(0, 0);
        m_pPanel->SetPosition(0, 0);
        m_pPanel->SetSize(400, 300);
        m_pButton = m_pPanel->CreateChild<oCUIButton>();
        m_pButton->SetPosition(100, 100);
        m_pButton->SetSize(80, 24);
        m_pButton->m_oClickDelegate.Set(&m_oCounts, &CountClick);
        m_pButton->m_oCommandDelegate.Set(&m_oCounts, &CountCommand);
    }
    ~oSButtonFixture() { oSetUILabelTextCalls(nullptr); }
    // The left button: 'd' down, 'h' held, 'u' up, '-' none.
    void Step(char a_cLeft, int32_t a_iX)
    {
        // A new state per step, so nothing stays pressed from the one before; a sequence must
        // spell out what is held.
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_cLeft == 'd' || a_cLeft == 'h';
        // A press is down and pressed together, a hold is down alone, and a release has just the
        // released flag.
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_cLeft == 'u';
        // The fixed y of 110 lies within the button's rows 100 to 123, so x alone decides between
        // inside and outside.
        m_oDesktop.DispatchMouse(a_iX, 110, oMouse);
    }
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pPanel = nullptr;
    oCUIButton* m_pButton = nullptr;
    oSButtonCounts m_oCounts;
};
} // namespace

// Runs short mouse sequences on a new fixture each and expects as many commands as clicks.
TEST(oCUIButton, ClicksOnDownAndUpInsideWhenItAndItsParentsAreEnabled)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bButtonEnabled;
        bool m_bParentEnabled;
        const char* m_pSteps; // each at x 120 (inside) or, in capitals, 300 (outside)
        int m_iClicks;
    };
    // "Hu" holds the button down at x 300 and releases it at 120: the release is inside but the
    // press never was, so nothing counts. In "dU" the press is inside and the release at 300
    // cancels it.
    static const oSCase s_aCases[] = {
        {"down and up inside", true, true, "du", 1},
        {"down outside, up inside", true, true, "Hu", 0},
        {"down inside, up outside", true, true, "dU", 0},
        {"a disabled parent", true, false, "du", 0},
        {"a disabled button", false, true, "du", 0},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSButtonFixture oFixture;
        oFixture.m_pButton->SetEnabled(rCase.m_bButtonEnabled);
        oFixture.m_pPanel->SetEnabled(rCase.m_bParentEnabled);
        for (const char* p = rCase.m_pSteps; *p; ++p)
        {
            const bool bOutside = *p >= 'A' && *p <= 'Z';
            // A capital is turned into its small letter and moves the step outside: 'U' becomes
            // 'u' at x 300, beyond the button's right edge at 180.
            oFixture.Step(char(bOutside ? *p - 'A' + 'a' : *p), bOutside ? 300 : 120);
        }
        EXPECT_EQ(oFixture.m_oCounts.m_iClicks, rCase.m_iClicks) << rCase.m_pName;
        EXPECT_EQ(oFixture.m_oCounts.m_iCommands, rCase.m_iClicks) << rCase.m_pName;
    }
}

// Renders the same button plain and then hovered with an icon, and checks the content size with
// and without a caption.
TEST(oCUIButton, DrawsItsSkinRowTheIconSquareAndTheCentredCaption)
{
    oSButtonFixture oFixture;
    oCUIButton& rButton = *oFixture.m_pButton;
    rButton.SetText("Ok");
    // Content size is that of the caption alone, without the insets: two characters of 10 pixels,
    // one line of 20.
    EXPECT_EQ(rButton.m_iContentWidth, 20);
    EXPECT_EQ(rButton.m_iContentHeight, 20);
    oCButtonDrawer oDrawer;
    oDrawer.m_aiClipRect[2] = 400;
    oDrawer.m_aiClipRect[3] = 300;
    oFixture.m_oDesktop.Render(oDrawer);
    // The panel's frame first; the button's client area: (104, 102), 72 x 20.
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{"frame 0", "frame 4", "text 'Ok' 104,102 72x20 11"}));

    // Hovered, with an icon: the square of the client height, 2 pixels in;
    // the caption box after it.
    static int s_iIcon = 0;
    rButton.m_pIcon = &s_iIcon;
    // The flag is set by hand, so the hovered look is tested without sending mouse input.
    rButton.m_uFlags |= oCUIWindow::FlagHovered;
    // The drawer is used again, so the first rendering has to be dropped before the logs are
    // compared.
    oDrawer.m_vLog.clear();
    oFixture.m_oDesktop.Render(oDrawer);
    // The client area starts at 104 and is 72 wide. The icon sits at 104 + 2 = 106 and is 20
    // square; the icon's share is 20 + 4 = 24, so the caption starts at 128 and has 72 - 24 = 48
    // pixels left.
    EXPECT_EQ(oDrawer.m_vLog,
              (std::vector<std::string>{"frame 0", "frame 3", "icon 106,102 20x20", "text 'Ok' 128,102 48x20 11"}));

    // An icon without caption still reserves its square and 4 pixels.
    rButton.SetText("");
    // The icon square takes the line height of 20, and 4 more pixels make 24; an empty caption
    // adds no width.
    EXPECT_EQ(rButton.m_iContentWidth, 24);
    EXPECT_EQ(rButton.m_iContentHeight, 20);
}
