#include "Engine/UiToolkit/oCUISizeableWindow.h"
#include "Engine/UiToolkit/oCUISplitterWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Keeps the rectangles of the textured quads drawn.
class oCGripDrawer : public oIUIDrawer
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
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void* a_pTexture, const float*, int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH,
                            const oCColor&) override
    {
        m_vpTextures.push_back(a_pTexture);
        m_viRects.insert(m_viRects.end(), {a_iX, a_iY, a_iW, a_iH});
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    // The union of the quads: left, top, right, bottom.
    std::vector<int32_t> Bounds() const
    {
        std::vector<int32_t> vi = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (size_t i = 0; i < m_viRects.size(); i += 4)
        {
            vi[0] = std::min(vi[0], m_viRects[i]);
            vi[1] = std::min(vi[1], m_viRects[i + 1]);
            vi[2] = std::max(vi[2], m_viRects[i] + m_viRects[i + 2]);
            vi[3] = std::max(vi[3], m_viRects[i + 1] + m_viRects[i + 3]);
        }
        return vi;
    }
    std::vector<void*> m_vpTextures;
    std::vector<int32_t> m_viRects;
};

int s_aiGripTextures[2];
void* GripFindTexture(const char* a_pPath)
{
    return std::string(a_pPath) == "Ui\\border_resize_x.png" ? &s_aiGripTextures[0] : &s_aiGripTextures[1];
}
bool GripTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = a_pTexture == &s_aiGripTextures[0] ? 7 : 32;
    a_riHeight = a_pTexture == &s_aiGripTextures[0] ? 32 : 7;
    return true;
}
std::vector<int32_t> s_viCursors;
void GripCursor(int32_t a_iIndex)
{
    s_viCursors.push_back(a_iIndex);
}

struct oSSplitFixture : ::testing::Test
{
    oSSplitFixture()
    {
        oSUIWindowResourceCalls oResources;
        oResources.m_pfnFindTexture = &GripFindTexture;
        oResources.m_pfnGetTextureSize = &GripTextureSize;
        oSetUIWindowResourceCalls(&oResources);
        oSUIWindowInputState oState;
        oState.m_ppCapture = &m_pCapture;
        oState.m_ppFocus = &m_pFocus;
        oState.m_pfnSetStandardCursor = &GripCursor;
        oSetUIWindowInputState(&oState);
        s_viCursors.clear();
    }
    ~oSSplitFixture() override
    {
        oSetUIWindowInputState(nullptr);
        oSetUIWindowResourceCalls(nullptr);
    }
    static void Mouse(oCUIWindow& a_rWindow, int32_t a_iX, int32_t a_iY, bool a_bPressed, bool a_bDown,
                      bool a_bDouble = false)
    {
        oSUIMouseState oState;
        oSUIMouseButton& rLeft = oState.m_aButtons[oSUIMouseState::Left];
        rLeft.m_bPressed = a_bPressed;
        rLeft.m_bDown = a_bDown;
        rLeft.m_bReleased = !a_bDown && !a_bPressed;
        rLeft.m_bDoubleClicked = a_bDouble;
        a_rWindow.DispatchMouse(a_iX, a_iY, oState);
    }
    oCUIWindow* m_pCapture = nullptr;
    oCUIWindow* m_pFocus = nullptr;
};

// A splitter of 400 x 300 split at 250 (side by side: the panes start 200
// wide, which their null layouter measures) or 100 (stacked).
void MakeSplit(oCUISplitterWindow& a_rSplitter, int32_t a_eSplit)
{
    a_rSplitter.SetSplit(a_eSplit, a_eSplit < 2 ? 250 : 100);
    a_rSplitter.SetSize(400, 300);
}

TEST_F(oSSplitFixture, SplitterKindsPlaceThePanesAroundAnEightPixelBar)
{
    const struct
    {
        int32_t m_eSplit;
        std::vector<int32_t> m_viPane1, m_viPane2; // x, y, width, height
        int32_t m_iCursor;
    } aCases[] = {
        {0, {0, 0, 250, 300}, {258, 0, 142, 300}, 3},
        {1, {0, 0, 142, 300}, {150, 0, 250, 300}, 3},
        {2, {0, 0, 400, 192}, {0, 200, 400, 100}, 4},
        {3, {0, 0, 400, 100}, {0, 108, 400, 192}, 4},
    };
    for (const auto& rCase : aCases)
    {
        oCUISplitterWindow oSplitter;
        MakeSplit(oSplitter, rCase.m_eSplit);
        const oSUIRect o1 = oSplitter.GetPane1()->GetRect(), o2 = oSplitter.GetPane2()->GetRect();
        EXPECT_EQ((std::vector<int32_t>{o1.m_iX, o1.m_iY, o1.m_iWidth, o1.m_iHeight}), rCase.m_viPane1)
            << rCase.m_eSplit;
        EXPECT_EQ((std::vector<int32_t>{o2.m_iX, o2.m_iY, o2.m_iWidth, o2.m_iHeight}), rCase.m_viPane2)
            << rCase.m_eSplit;
        EXPECT_EQ(oSplitter.GetCollapsiblePane(), rCase.m_eSplit == 0 || rCase.m_eSplit == 3
                                                      ? oSplitter.GetPane1()
                                                      : oSplitter.GetPane2());
        // The bar lies strictly between the panes, and it draws there.
        const bool bSide = rCase.m_eSplit < 2;
        const int32_t iBar = bSide ? o1.m_iWidth : o1.m_iHeight;
        EXPECT_FALSE(bSide ? oSplitter.HitBar(iBar, 5) : oSplitter.HitBar(5, iBar));
        EXPECT_TRUE(bSide ? oSplitter.HitBar(iBar + 1, 5) : oSplitter.HitBar(5, iBar + 1));
        EXPECT_TRUE(bSide ? oSplitter.HitBar(iBar + 7, 5) : oSplitter.HitBar(5, iBar + 7));
        EXPECT_FALSE(bSide ? oSplitter.HitBar(iBar + 8, 5) : oSplitter.HitBar(5, iBar + 8));
        oCGripDrawer oDrawer;
        oDrawer.m_aiClipRect[2] = oDrawer.m_aiClipRect[3] = 1000;
        oSplitter.Render(oDrawer);
        ASSERT_FALSE(oDrawer.m_viRects.empty());
        EXPECT_EQ(oDrawer.m_vpTextures[0], &s_aiGripTextures[bSide ? 0 : 1]);
        EXPECT_EQ(oDrawer.Bounds(), bSide ? (std::vector<int32_t>{iBar, 0, iBar + 8, 300})
                                          : (std::vector<int32_t>{0, iBar, 400, iBar + 8}));
        s_viCursors.clear();
        Mouse(oSplitter, bSide ? iBar + 3 : 5, bSide ? 5 : iBar + 3, false, false);
        ASSERT_FALSE(s_viCursors.empty());
        EXPECT_EQ(s_viCursors[0], rCase.m_iCursor);
    }
}

TEST_F(oSSplitFixture, SplitterDragsStayInsideTheClientAndDoubleClicksToggle)
{
    const struct
    {
        int32_t m_eSplit;
        int32_t m_iDelta; // the mouse's move along the split from the bar's middle
        int32_t m_iSetSize;
    } aCases[] = {
        {0, 50, 300}, {0, 900, 392}, {0, -900, 0},   // pane 1's width within 0 and 400 - 8
        {1, -50, 300}, {1, 900, 0},  {1, -900, 392}, // pane 2's width
        {3, 50, 150}, {3, 900, 292}, {2, -900, 292}, {2, 50, 50}, // heights within 0 and 300 - 8
    };
    for (const auto& rCase : aCases)
    {
        oCUISplitterWindow oSplitter;
        MakeSplit(oSplitter, rCase.m_eSplit);
        const bool bSide = rCase.m_eSplit < 2;
        const int32_t iBar = (bSide ? oSplitter.GetPane1()->m_iWidth : oSplitter.GetPane1()->m_iHeight) + 4;
        const auto Point = [&](int32_t a_i, bool a_bPressed, bool a_bDown) {
            Mouse(oSplitter, bSide ? a_i : 5, bSide ? 5 : a_i, a_bPressed, a_bDown);
        };
        Point(iBar, true, true);
        EXPECT_TRUE(oSplitter.IsDragging());
        EXPECT_EQ(m_pCapture, &oSplitter);
        EXPECT_EQ(m_pFocus, &oSplitter);
        Point(iBar + rCase.m_iDelta, false, true);
        const oCUIWindow* pSet = oSplitter.GetCollapsiblePane();
        EXPECT_EQ(bSide ? pSet->m_iWidth : pSet->m_iHeight, rCase.m_iSetSize)
            << rCase.m_eSplit << " by " << rCase.m_iDelta;
        const oCUIWindow* pOther = pSet == oSplitter.GetPane1() ? oSplitter.GetPane2() : oSplitter.GetPane1();
        EXPECT_GE(bSide ? pOther->m_iWidth : pOther->m_iHeight, 0);
        Point(iBar + rCase.m_iDelta, false, false);
        EXPECT_FALSE(oSplitter.IsDragging());
        EXPECT_EQ(m_pCapture, nullptr);
        m_pFocus = nullptr; // the manager forgets a window that goes
    }
    // A set pane of width 5 counts as collapsed, but the toggle saves it and
    // sets 0; the next restores 5. A double click during a drag ends it.
    oCUISplitterWindow oSplitter;
    MakeSplit(oSplitter, 0);
    oSplitter.GetPane1()->SetWidth(5);
    oSplitter.Layout();
    EXPECT_TRUE(oSplitter.IsCollapsed());
    Mouse(oSplitter, 9, 5, true, true);
    EXPECT_TRUE(oSplitter.IsDragging());
    Mouse(oSplitter, 9, 5, false, true, true);
    EXPECT_FALSE(oSplitter.IsDragging());
    EXPECT_EQ(m_pCapture, nullptr);
    EXPECT_EQ(oSplitter.GetPane1()->m_iWidth, 0);
    EXPECT_EQ(oSplitter.m_iSavedSize, 5);
    EXPECT_EQ(oSplitter.GetPane2()->m_iWidth, 392);
    oSplitter.ToggleCollapse();
    EXPECT_EQ(oSplitter.GetPane1()->m_iWidth, 5);
    m_pFocus = nullptr;
}

TEST_F(oSSplitFixture, SizeableEdgesResizeDownToEightAndKeepTheOppositeEdge)
{
    const struct
    {
        int32_t m_eEdge;
        int32_t m_iPress[2], m_iTo[2]; // client coordinates
        std::vector<int32_t> m_viRect;  // x, y, width, height after the drag
    } aCases[] = {
        {oCUISizeableWindow::EdgeRight, {196, 50}, {246, 50}, {100, 100, 250, 150}},
        {oCUISizeableWindow::EdgeRight, {196, 50}, {-500, 50}, {100, 100, 8, 150}},
        {oCUISizeableWindow::EdgeLeft, {-4, 50}, {-54, 50}, {50, 100, 250, 150}},
        {oCUISizeableWindow::EdgeLeft, {-4, 50}, {900, 50}, {292, 100, 8, 150}},
        {oCUISizeableWindow::EdgeTop, {50, -4}, {50, -24}, {100, 80, 200, 170}},
        {oCUISizeableWindow::EdgeTop, {50, -4}, {50, 900}, {100, 242, 200, 8}},
        // The bottom edge: the top edge mirrored.
        {oCUISizeableWindow::EdgeBottom, {50, 146}, {50, 176}, {100, 100, 200, 180}},
        {oCUISizeableWindow::EdgeBottom, {50, 146}, {50, -900}, {100, 100, 200, 8}},
    };
    for (const auto& rCase : aCases)
    {
        oCUISizeableWindow oWindow;
        oWindow.SetEdge(rCase.m_eEdge);
        oWindow.SetPosition(100, 100);
        oWindow.SetSize(200, 150);
        ASSERT_TRUE(oWindow.HitEdge(rCase.m_iPress[0], rCase.m_iPress[1])) << rCase.m_eEdge;
        Mouse(oWindow, rCase.m_iPress[0], rCase.m_iPress[1], true, true);
        Mouse(oWindow, rCase.m_iTo[0], rCase.m_iTo[1], false, true);
        const oSUIRect oRect = oWindow.GetRect();
        EXPECT_EQ((std::vector<int32_t>{oRect.m_iX, oRect.m_iY, oRect.m_iWidth, oRect.m_iHeight}), rCase.m_viRect)
            << rCase.m_eEdge << " to " << rCase.m_iTo[0] << "," << rCase.m_iTo[1];
        // The grip follows the mouse: the same screen point again (in the
        // moved window's coordinates) changes nothing.
        Mouse(oWindow, rCase.m_iTo[0] - (oRect.m_iX - 100), rCase.m_iTo[1] - (oRect.m_iY - 100), false, true);
        EXPECT_EQ(oWindow.GetRect().m_iWidth, rCase.m_viRect[2]);
        EXPECT_EQ(oWindow.GetRect().m_iHeight, rCase.m_viRect[3]);
        m_pFocus = m_pCapture = nullptr;
    }
}

TEST_F(oSSplitFixture, SizeableCollapseAndExpandKeepTheOppositeEdgeAndNeverGoBelow25)
{
    const struct
    {
        int32_t m_eEdge;
        int32_t m_iWidth, m_iHeight; // before
        std::vector<int32_t> m_viCollapsed, m_viExpanded; // x, y, width, height
    } aCases[] = {
        {oCUISizeableWindow::EdgeRight, 200, 150, {100, 100, 8, 150}, {100, 100, 200, 150}},
        {oCUISizeableWindow::EdgeLeft, 200, 150, {292, 100, 8, 150}, {100, 100, 200, 150}},
        {oCUISizeableWindow::EdgeTop, 200, 150, {100, 242, 200, 8}, {100, 100, 200, 150}},
        {oCUISizeableWindow::EdgeBottom, 200, 150, {100, 100, 200, 8}, {100, 100, 200, 150}},
        {oCUISizeableWindow::EdgeRight, 12, 150, {100, 100, 8, 150}, {100, 100, 25, 150}}, // saved 12: 25
    };
    for (const auto& rCase : aCases)
    {
        oCUISizeableWindow oWindow;
        oWindow.SetEdge(rCase.m_eEdge);
        oWindow.SetPosition(100, 100);
        oWindow.SetSize(rCase.m_iWidth, rCase.m_iHeight);
        oWindow.Expand(); // not collapsed: nothing
        EXPECT_EQ(oWindow.GetRect().m_iWidth, rCase.m_iWidth);
        oWindow.Collapse();
        oSUIRect oRect = oWindow.GetRect();
        EXPECT_EQ((std::vector<int32_t>{oRect.m_iX, oRect.m_iY, oRect.m_iWidth, oRect.m_iHeight}),
                  rCase.m_viCollapsed)
            << rCase.m_eEdge;
        EXPECT_TRUE(oWindow.IsCollapsed());
        oWindow.Collapse(); // collapsed: nothing
        oWindow.Expand();
        oRect = oWindow.GetRect();
        EXPECT_EQ((std::vector<int32_t>{oRect.m_iX, oRect.m_iY, oRect.m_iWidth, oRect.m_iHeight}),
                  rCase.m_viExpanded)
            << rCase.m_eEdge;
    }
    // Never collapsed before: the saved size is 0, so it opens to 25.
    oCUISizeableWindow oFresh;
    oFresh.SetSize(5, 40);
    EXPECT_EQ(oFresh.m_iSavedSize, 0);
    oFresh.Expand();
    EXPECT_EQ(oFresh.GetRect().m_iWidth, 25);
    // A double click on the grip toggles; the bottom grip draws on the
    // bottom strip.
    oCUISizeableWindow oBottom;
    oBottom.SetEdge(oCUISizeableWindow::EdgeBottom);
    oBottom.SetSize(200, 150);
    EXPECT_EQ(oBottom.m_aiSpacings[oCUIWindow::SideBottom], 8);
    EXPECT_EQ(oBottom.m_aiSpacings[oCUIWindow::SideRight], 0);
    oCGripDrawer oDrawer;
    oDrawer.m_aiClipRect[2] = oDrawer.m_aiClipRect[3] = 1000;
    oBottom.Render(oDrawer);
    EXPECT_EQ(oDrawer.Bounds(), (std::vector<int32_t>{0, 142, 200, 150}));
    EXPECT_EQ(oDrawer.m_vpTextures[0], &s_aiGripTextures[1]);
    Mouse(oBottom, 50, 146, true, true, true);
    EXPECT_EQ(oBottom.GetRect().m_iHeight, 8);
    EXPECT_FALSE(oBottom.IsDragging());
    m_pFocus = m_pCapture = nullptr;
}
} // namespace
