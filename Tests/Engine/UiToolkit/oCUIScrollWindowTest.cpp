/*
 * Checks a window that scrolls its own children with a bar in its right inset: the thumb's
 * arithmetic, the measuring and drawing, the wheel and dragging. The fixture stands in for the
 * manager by installing an input state whose hover, capture, press and focus pointers are its own
 * members, and Step sends one frame of mouse input through them. A drawer that records filled
 * rectangles as text shows what is drawn. Scroll values are 0 at the top and negative further
 * down, and a content height of 200 in a client height of 100 ends at -100.
 */
#include "Engine/UiToolkit/oCUIScrollWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Only filled rectangles are recorded, because the bar is made of them. Scale 1 and offset 0 keep
// the logged numbers in plain pixels.
class oCAreaDrawer : public oIUIDrawer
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
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       const oCColor& a_rColor) override
    {
        char acLine[96];
        // Only the red part is looked at, so any colour whose red is not exactly 1 is logged as
        // grey.
        std::snprintf(acLine, sizeof(acLine), "%s %d,%d %dx%d", a_rColor.m_fR == 1.0f ? "white" : "grey", a_iX,
                      a_iY, a_iWidth, a_iHeight);
        m_vLog.push_back(acLine);
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
};

// The last cursor index asked for, or -1 when none has been since the fixture was made. It is a
// global because the callback takes no context pointer.
int s_iAreaCursor = -1;
void RecordAreaCursor(int32_t a_iIndex)
{
    s_iAreaCursor = a_iIndex;
}

// A scroll window 100 by 115 (client 85 by 100) at (10, 20) of a desktop
// 800 by 600, holding one child 50 wide and of the given height; mouse
// routed like the manager does (to the capture window while one holds it).
struct oSAreaFixture
{
    explicit oSAreaFixture(int32_t a_iContent)
    {
        // The state points into this object, so a fixture must stay where it was built and must
        // not be copied.
        m_oState.m_ppHovered = &m_pHovered;
        m_oState.m_ppCapture = &m_pCapture;
        m_oState.m_ppPressed = &m_pPressed;
        m_oState.m_ppFocus = &m_pFocus;
        m_oState.m_pfnSetStandardCursor = &RecordAreaCursor;
        oSetUIWindowInputState(&m_oState);
        s_iAreaCursor = -1;
        m_oDesktop.SetSize(800, 600);
        m_pWindow = m_oDesktop.CreateChild<oCUIScrollWindow>();
        m_pWindow->SetPosition(10, 20);
        m_pWindow->SetSize(100, 115);
        m_pContent = m_pWindow->CreateChild<oCUIWindow>();
        m_pContent->SetPosition(0, 0);
        m_pContent->SetSize(50, a_iContent);
        // Measured here because Step does not draw. The wheel and drag tests need the content
        // height before any Render has run.
        m_pWindow->m_oScrollArea.MeasureContent();
    }
    // Runs before the members are destroyed, so the desktop is torn down with no input state
    // installed. The state is shared by all windows, so two fixtures must not overlap: the first
    // to go would clear it for the other.
    ~oSAreaFixture() { oSetUIWindowInputState(nullptr); }
    // 'd' down, 'h' held, 'u' up, '-' none; the point in the window's client
    // coordinates, the desktop's mouse movement down by a_fDy.
    void Step(char a_cLeft, int32_t a_iX, int32_t a_iY, float a_fDy = 0.0f, int32_t a_iWheel = 0)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_cLeft == 'd' || a_cLeft == 'h';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_cLeft == 'u';
        oMouse.m_iWheel = a_iWheel;
        m_oDesktop.m_afMouseMovement[1] = a_fDy;
        // Hover and press are found anew in each step, while capture and focus carry over to the
        // next one.
        m_pHovered = nullptr;
        m_pPressed = nullptr;
        // The capture window takes client coordinates as they are, wherever the point lies.
        // Without a capture the window's position (10, 20) is added to get desktop coordinates.
        if (m_pCapture)
            m_pCapture->DispatchMouse(a_iX, a_iY, oMouse);
        else
            m_oDesktop.DispatchMouse(a_iX + 10, a_iY + 20, oMouse);
    }
    std::vector<std::string> Draw()
    {
        oCAreaDrawer oDrawer;
        // Width and height of the clip rectangle; the origins below match the window's place on
        // the desktop, so the log is in desktop coordinates.
        oDrawer.m_aiClipRect[2] = 800;
        oDrawer.m_aiClipRect[3] = 600;
        oDrawer.m_aiOrigin[0] = oDrawer.m_aiClientOrigin[0] = 10;
        oDrawer.m_aiOrigin[1] = oDrawer.m_aiClientOrigin[1] = 20;
        m_pWindow->Render(oDrawer);
        std::vector<std::string> vBar;
        for (const std::string& rLine : oDrawer.m_vLog)
            if (rLine.compare(0, 5, "white") == 0 || rLine.compare(0, 4, "grey") == 0)
                vBar.push_back(rLine);
        return vBar;
    }
    oSUIWindowInputState m_oState;
    oCUIWindow* m_pHovered = nullptr;
    oCUIWindow* m_pCapture = nullptr;
    oCUIWindow* m_pPressed = nullptr;
    oCUIWindow* m_pFocus = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIScrollWindow* m_pWindow = nullptr;
    oCUIWindow* m_pContent = nullptr;
};
} // namespace

// The expected ratios equal content / (2 * content - visible): 200 / 300 is 2/3 and 1000 / 1900 is
// 10/19, which nears one half as the content grows. The start uses whole pixels: a view of 100 has
// a thumb of 66, so 34 are left and the end is at 0.34. With no view the start has to be 0, as
// there is no track to divide by.
TEST(oCUIScrollWindow, TheThumbNeverFallsBelowHalfTheTrack)
{
    struct oSCase
    {
        int32_t m_iVisible;
        int32_t m_iContent;
        int32_t m_iOffset;
        float m_fRatio;
        float m_fStart;
    };
    static const oSCase s_aCases[] = {
        {100, 100, 0, 1.0f, 0.0f},         // fits exactly
        {100, 50, 0, 1.0f, 0.0f},
        {100, 200, 0, 2.0f / 3.0f, 0.0f},  // twice the view
        {100, 200, -100, 2.0f / 3.0f, 0.34f}, // at the end: 100 - 66 pixels down
        {100, 200, -50, 2.0f / 3.0f, 0.17f},
        {100, 1000, 0, 10.0f / 19.0f, 0.0f}, // ten times: still above one half
        {100, 1000, -900, 10.0f / 19.0f, 0.48f},
        {0, 10, -10, 1.0f / 2.0f, 0.0f},   // no view
    };
    for (const oSCase& rCase : s_aCases)
    {
        EXPECT_FLOAT_EQ(oSUIScrollArea::GetThumbRatio(rCase.m_iVisible, rCase.m_iContent), rCase.m_fRatio)
            << rCase.m_iVisible << " " << rCase.m_iContent;
        EXPECT_FLOAT_EQ(oSUIScrollArea::GetThumbStart(rCase.m_iOffset, rCase.m_iVisible, rCase.m_iContent),
                        rCase.m_fStart)
            << rCase.m_iVisible << " " << rCase.m_iContent << " " << rCase.m_iOffset;
    }
}

TEST(oCUIScrollWindow, MeasuresItsVisibleChildrenEveryFrameClampsAndDrawsTheBarOnlyWhenTaller)
{
    {
        // The block ends this fixture before the next one installs its input state. Content that
        // just fits draws no bar, and drawing also resets both scroll values.
        oSAreaFixture oFixture(100); // exactly the client height
        EXPECT_EQ(oFixture.m_pWindow->m_aiSpacings[oCUIWindow::SideRight], 15);
        EXPECT_EQ(oFixture.m_pWindow->m_aiSpacings[oCUIWindow::SideBottom], 15);
        oFixture.m_pWindow->m_iScrollY = -30;
        oFixture.m_pWindow->m_iScrollX = 20;
        EXPECT_TRUE(oFixture.Draw().empty());
        EXPECT_EQ(oFixture.m_pWindow->m_iScrollY, 0);
        EXPECT_EQ(oFixture.m_pWindow->m_iScrollX, 0);
    }
    oSAreaFixture oFixture(200);
    oCUIWindow* pHidden = oFixture.m_pWindow->CreateChild<oCUIWindow>();
    pHidden->SetPosition(0, 0);
    pHidden->SetSize(500, 900);
    pHidden->SetVisible(false, true);
    oFixture.m_pWindow->m_iScrollY = -50;
    // Listed in drawing order: the track, four edges one pixel thick, then the thumb. The track
    // starts at 10 + 100 - 15 = 95 and covers the window's full height of 115, not just the
    // client's 100.
    const std::vector<std::string> vBar = {"white 95,20 15x115", "grey 95,20 15x1",  "grey 95,134 15x1",
                                           "grey 95,20 1x115",   "grey 109,20 1x115", "grey 96,41 12x74"};
    EXPECT_EQ(oFixture.Draw(), vBar);
    EXPECT_EQ(oFixture.m_pWindow->m_oScrollArea.m_iContentWidth, 50) << "hidden children do not count";
    EXPECT_EQ(oFixture.m_pWindow->m_oScrollArea.m_iContentHeight, 200);
    oFixture.m_pWindow->ScrollToEnd();
    EXPECT_EQ(oFixture.m_pWindow->m_iScrollY, -100);
    // The window is still scrolled to -100, but 150 - 100 leaves only 50 to scroll. The next draw
    // has to pull it back to -50.
    oFixture.m_pContent->SetSize(50, 150); // measured again when drawn
    oFixture.Draw();
    EXPECT_EQ(oFixture.m_pWindow->m_iScrollY, -50);
    oFixture.m_pWindow->ScrollToTop();
    EXPECT_EQ(oFixture.m_pWindow->m_iScrollY, 0);
}

// The focus may be on the window or on a window inside it. The result is clamped: -60 - 57 would
// be -117 and stops at -100, and -30 + 57 would be 27 and stops at 0.
TEST(oCUIScrollWindow, TheWheelScrollsOnlyAWindowHoldingTheFocus)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iFocus; // 0 none, 1 the window, 2 its child, 3 another window
        int32_t m_iWheel;
        int32_t m_iStart;
        int32_t m_iScroll;
    };
    // A notch: min(600 / 10, 115 / 2) = 57 pixels.
    static const oSCase s_aCases[] = {
        {"no focus", 0, -1, 0, 0},
        {"another window's", 3, -1, 0, 0},
        {"focused, down", 1, -1, 0, -57},
        {"a child focused, down", 2, -1, 0, -57},
        {"down past the end", 1, -1, -60, -100},
        {"up past the start", 1, 1, -30, 0},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSAreaFixture oFixture(200);
        oCUIWindow* pOther = oFixture.m_oDesktop.CreateChild<oCUIWindow>();
        // Indexed by m_iFocus, so the order has to match the numbers given at that field.
        oCUIWindow* apFocus[] = {nullptr, oFixture.m_pWindow, oFixture.m_pContent, pOther};
        oCUIWindow::SetFocus(apFocus[rCase.m_iFocus]);
        oFixture.m_pWindow->m_iScrollY = rCase.m_iStart;
        oFixture.Step('-', 20, 20, 0.0f, rCase.m_iWheel);
        EXPECT_EQ(oFixture.m_pWindow->m_iScrollY, rCase.m_iScroll) << rCase.m_pName;
        // Clears the focus while the input state is still installed and the focused window still
        // exists.
        oCUIWindow::SetFocus(nullptr);
    }
}

TEST(oCUIScrollWindow, APressOnTheBarDragsTheContentUntilTheRelease)
{
    oSAreaFixture oFixture(200);
    oCUIScrollWindow& rWindow = *oFixture.m_pWindow;
    oFixture.Step('d', 40, 20); // in the content: no drag
    EXPECT_FALSE(rWindow.m_oScrollArea.m_bDragging);
    EXPECT_EQ(s_iAreaCursor, -1);
    oFixture.Step('-', 40, 20);
    // X 90 is past the client width of 85 and so lies in the right inset, where the bar is. The
    // press at 40 hit the child instead.
    oFixture.Step('d', 90, 20); // over the bar
    EXPECT_TRUE(rWindow.m_oScrollArea.m_bDragging);
    EXPECT_EQ(oFixture.m_pCapture, &rWindow);
    EXPECT_TRUE(rWindow.HasFocus());
    EXPECT_EQ(s_iAreaCursor, 1);
    // Travel int((1 - 2/3) 115) = 38 pixels for 100 of content: dy 19 is 50.
    oFixture.Step('h', 90, 39, 19.0f);
    EXPECT_EQ(rWindow.m_iScrollY, -50);
    // The desktop's mouse movement drives the drag, not the point: in the next step the point
    // stays at 500 and the content still moves.
    oFixture.Step('h', 90, 500, 400.0f);
    EXPECT_EQ(rWindow.m_iScrollY, -100) << "clamped";
    // 3 * 100 / 38 is 7.89, cut to 7, which takes the scroll from -100 to -93.
    oFixture.Step('h', 90, 500, -3.9f); // truncated to 3
    EXPECT_EQ(rWindow.m_iScrollY, -93);
    // The point is far outside the window, so the release reaches it only through the capture.
    oFixture.Step('u', 300, 500); // released anywhere
    EXPECT_FALSE(rWindow.m_oScrollArea.m_bDragging);
    EXPECT_EQ(oFixture.m_pCapture, nullptr);
    EXPECT_EQ(s_iAreaCursor, 0);
    oCUIWindow::SetFocus(nullptr);
}

TEST(oCUIScrollWindow, ADragWithoutThumbTravelMovesNothing)
{
    // A window no taller than its insets: the thumb has no travel, the
    // drag no divisor.
    oSAreaFixture oFixture(200);
    oCUIScrollWindow& rWindow = *oFixture.m_pWindow;
    rWindow.SetSize(100, 0);
    // The drag and the capture are set by hand instead of by a press. With a height of 0 the
    // travel is 0, and the step has to leave the scroll alone without ending the drag.
    rWindow.m_oScrollArea.m_bDragging = true;
    oFixture.m_pCapture = &rWindow;
    oFixture.Step('h', 90, 10, 25.0f);
    EXPECT_EQ(rWindow.m_iScrollY, 0);
    EXPECT_TRUE(rWindow.m_oScrollArea.m_bDragging);
    // The release still has to give up the capture, even though the drag never moved anything.
    oFixture.Step('u', 90, 10);
    EXPECT_EQ(oFixture.m_pCapture, nullptr);
}
