/*
 * Checks the sizes and positions the shared layouters give to child windows. Measure reports the
 * size the children need and Arrange places them in the client area; the tests built on oSRow call
 * both directly. The last three tests use plain windows, where SetSize, AddChild, RequestLayout or
 * ResumeLayout sets the layout off. Expected numbers are sums of child sizes, margins, insets and
 * free space.
 */
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A parent of the given client size (insets 2 each side) with fixed-size
// children; its own layout stays suspended, so only the calls of a test
// measure and arrange.
struct oSRow
{
    // Only the width and height of each rectangle are used. A client size of 100 by 20 gives a
    // window of 104 by 24. The layout is suspended before the first AddChild, so that adding a
    // child does not arrange it.
    oSRow(const oIUILayouter& a_rLayouter, int32_t a_iClientWidth, int32_t a_iClientHeight,
          std::vector<oSUIRect> a_vSizes)
    {
        m_oParent.SetLayouter(&a_rLayouter);
        m_oParent.SetInsets(2, 2);
        m_oParent.SetSize(a_iClientWidth + 4, a_iClientHeight + 4);
        m_oParent.SuspendLayout();
        for (const oSUIRect& rSize : a_vSizes)
        {
            oCUIWindow* pChild = new oCUIWindow;
            pChild->SetSize(rSize.m_iWidth, rSize.m_iHeight);
            m_vpChildren.push_back(pChild);
            m_oParent.AddChild(pChild);
        }
    }
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight) const
    {
        m_oParent.GetLayouter()->Measure(a_riWidth, a_riHeight, m_oParent);
    }
    void Arrange() { m_oParent.GetLayouter()->Arrange(m_oParent); }
    oCUIWindow m_oParent;
    std::vector<oCUIWindow*> m_vpChildren;
};

// The position in m_oPrevRect is compared too: a layout has to leave it equal to the new one.
void ExpectLaidOut(const oCUIWindow& a_rWindow, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    EXPECT_EQ(a_rWindow.m_iX, a_iX);
    EXPECT_EQ(a_rWindow.m_iY, a_iY);
    EXPECT_EQ(a_rWindow.m_iWidth, a_iWidth);
    EXPECT_EQ(a_rWindow.m_iHeight, a_iHeight);
    EXPECT_EQ(a_rWindow.m_oPrevRect.m_iX, a_iX);
    EXPECT_EQ(a_rWindow.m_oPrevRect.m_iY, a_iY);
}
} // namespace

TEST(oUILayouters, SharedInstancesHaveTheirParameters)
{
    const oSUILayouters& rL = oGetUILayouters();
    struct oSCase
    {
        const oCUILayouterHorzMini* m_pLayouter;
        int32_t m_iRight, m_iStretch;
    };
    // Negative stretch values count from the end, -1 for the last child and -2 for the second
    // last, so "no stretch" has a constant of its own.
    const oSCase aCases[] = {{&rL.m_oHorzMini, -1, oCUILayouterHorzMini::kiNoStretch},
                             {&rL.m_oHorzMiniStretchLast, -1, -1},
                             {&rL.m_oHorzMiniStretchSecondLast, -1, -2},
                             {&rL.m_oHorzMiniStretch0, -1, 0},
                             {&rL.m_oHorzMiniStretch1, -1, 1},
                             {&rL.m_oHorzMiniStretch2, -1, 2},
                             {&rL.m_oHorzMiniStretch0Right1, 1, 0}};
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_pLayouter->m_iRightAligned, rCase.m_iRight);
        EXPECT_EQ(rCase.m_pLayouter->m_iStretch, rCase.m_iStretch);
    }
    oCUIWindow oWindow;
    EXPECT_EQ(oWindow.GetLayouter(), &rL.m_oBoundChildren);
}

TEST(oUILayouters, NoVisibleChildrenMeasureToTheFloor)
{
    const oSUILayouters& rL = oGetUILayouters();
    struct oSCase
    {
        const oIUILayouter* m_pLayouter;
        int32_t m_iWidth, m_iHeight;
    };
    // Own floor: insets (4 by 4) plus the clamped content size (7 by 3);
    // the horizontal flow gives the clamped content size alone.
    const oSCase aCases[] = {{&rL.m_oVertMini, 11, 7}, {&rL.m_oHorzMini, 11, 7}, {&rL.m_oHorzEqual, 11, 7},
                             {&rL.m_oVertFlow, 11, 7}, {&rL.m_oHorzFlow, 7, 3}};
    for (const oSCase& rCase : aCases)
    {
        oSRow oRow(*rCase.m_pLayouter, 100, 40, {{0, 0, 10, 10}});
        oRow.m_vpChildren[0]->SetVisible(false, true);
        oRow.m_oParent.SetContentSize(7, 3);
        // Starts at -1, so a Measure that writes nothing fails.
        int32_t iWidth = -1, iHeight = -1;
        oRow.Measure(iWidth, iHeight);
        EXPECT_EQ(iWidth, rCase.m_iWidth);
        EXPECT_EQ(iHeight, rCase.m_iHeight);
    }
}

TEST(oUILayouters, VerticalMiniStacksChildrenAcrossTheClientWidth)
{
    oSRow oRow(oGetUILayouters().m_oVertMini, 100, 200, {{0, 0, 10, 20}, {0, 0, 30, 15}, {0, 0, 5, 5}});
    oRow.m_vpChildren[0]->m_aiMargins[oCUIWindow::SideTop] = 3;
    oRow.m_vpChildren[0]->m_aiMargins[oCUIWindow::SideBottom] = 1;
    oRow.m_vpChildren[1]->m_aiMargins[oCUIWindow::SideLeft] = 4;
    oRow.m_vpChildren[2]->SetVisible(false, true);
    int32_t iWidth = 0, iHeight = 0;
    oRow.Measure(iWidth, iHeight);
    // The width is the widest child with its margins, 4 + 30. The height is 3 + 20 + 1 for the
    // first child plus 15, the hidden third left out. Neither sum contains the insets.
    EXPECT_EQ(iWidth, 34);
    EXPECT_EQ(iHeight, 24 + 15);
    oRow.Arrange();
    ExpectLaidOut(*oRow.m_vpChildren[0], 0, 3, 100, 20);
    // The left margin both moves and narrows the child: 100 - 4 = 96.
    ExpectLaidOut(*oRow.m_vpChildren[1], 4, 24, 96, 15);
}

TEST(oUILayouters, HorizontalMiniStretchesAndAlignsRight)
{
    // Stretch -1: the last child (a hidden one counts when resolving it)
    // takes the free width.
    {
        oSRow oRow(oGetUILayouters().m_oHorzMiniStretchLast, 100, 20, {{0, 0, 10, 10}, {0, 0, 20, 10}});
        oRow.Arrange();
        // The free width is 100 - 30 = 70. Heights are kept and y centres the child: (20 - 10) / 2
        // = 5.
        ExpectLaidOut(*oRow.m_vpChildren[0], 0, 5, 10, 10);
        ExpectLaidOut(*oRow.m_vpChildren[1], 10, 5, 20 + 70, 10);
    }
    {
        oSRow oRow(oGetUILayouters().m_oHorzMiniStretchLast, 100, 20, {{0, 0, 10, 10}, {0, 0, 20, 10}, {0, 0, 5, 5}});
        oRow.m_vpChildren[2]->SetVisible(false, true);
        oRow.Arrange();
        // -1 resolves to the hidden third child, so the free 70 goes to nobody and the second
        // keeps its 20.
        ExpectLaidOut(*oRow.m_vpChildren[1], 10, 5, 20, 10);
    }
    // Free width below 0 stretches nothing.
    {
        oSRow oRow(oGetUILayouters().m_oHorzMiniStretchLast, 20, 20, {{0, 0, 15, 10}, {0, 0, 15, 10}});
        oRow.Arrange();
        // The free width is 20 - 30 = -10, so the child keeps 15 and runs past the client edge,
        // from 15 to 30.
        ExpectLaidOut(*oRow.m_vpChildren[1], 15, 5, 15, 10);
    }
    // Stretch 0, right-aligned 1: the first fills the row, the others sit at
    // the right edge (the second at the far right).
    {
        oSRow oRow(oGetUILayouters().m_oHorzMiniStretch0Right1, 100, 20,
                   {{0, 0, 10, 10}, {0, 0, 20, 10}, {0, 0, 30, 10}});
        oRow.Arrange();
        // The free width is 100 - 60 = 40. The others are placed from the right edge inwards: 100
        // - 20 = 80, then 80 - 30 = 50, where the first child ends.
        ExpectLaidOut(*oRow.m_vpChildren[0], 0, 5, 10 + 40, 10);
        ExpectLaidOut(*oRow.m_vpChildren[1], 80, 5, 20, 10);
        ExpectLaidOut(*oRow.m_vpChildren[2], 50, 5, 30, 10);
    }
}

TEST(oUILayouters, HorizontalEqualLeavesAHiddenChildsCellEmpty)
{
    oSRow oRow(oGetUILayouters().m_oHorzEqual, 90, 30, {{0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}});
    oRow.m_vpChildren[1]->SetVisible(false, true);
    oRow.m_vpChildren[2]->SetMargins(1);
    int32_t iWidth = 0, iHeight = 0;
    oRow.Measure(iWidth, iHeight);
    // The width is 5 without margins times 3, the hidden child counted. The height does include
    // the margins: 1 + 5 + 1.
    EXPECT_EQ(iWidth, 5 * 3);
    EXPECT_EQ(iHeight, 7);
    oRow.Arrange();
    ExpectLaidOut(*oRow.m_vpChildren[0], 0, 0, 30, 30);
    // A cell is 90 / 3 = 30 wide, the hidden child counted, yet this child takes the second cell:
    // x is 30 plus a margin of 1. The space left over is at the right.
    ExpectLaidOut(*oRow.m_vpChildren[2], 31, 1, 28, 28);
}

TEST(oUILayouters, FlowsWrapRowsAndColumns)
{
    // Three 50 by 10 children in a client width of 120: 100 by 20.
    oSRow oRow(oGetUILayouters().m_oHorzFlow, 120, 40, {{0, 0, 50, 10}, {0, 0, 50, 10}, {0, 0, 50, 10}});
    int32_t iWidth = 0, iHeight = 0;
    oRow.Measure(iWidth, iHeight);
    EXPECT_EQ(iWidth, 100);
    EXPECT_EQ(iHeight, 20);
    oRow.Arrange();
    ExpectLaidOut(*oRow.m_vpChildren[0], 0, 0, 50, 10);
    ExpectLaidOut(*oRow.m_vpChildren[1], 50, 0, 50, 10);
    // A third child would end at 150, past 120, so it starts a row below the first, which is 10
    // high.
    ExpectLaidOut(*oRow.m_vpChildren[2], 0, 10, 50, 10);

    // Columns wrap on the full height (client 30 + insets 4 = 34).
    oSRow oColumn(oGetUILayouters().m_oVertFlow, 100, 30, {{0, 0, 10, 15}, {0, 0, 12, 15}, {0, 0, 8, 15}});
    oColumn.Arrange();
    ExpectLaidOut(*oColumn.m_vpChildren[0], 0, 0, 10, 15);
    ExpectLaidOut(*oColumn.m_vpChildren[1], 0, 15, 12, 15);
    // The third would end at 45, past 34, so it starts a new column at x 12, the width of the
    // widest child in the first.
    ExpectLaidOut(*oColumn.m_vpChildren[2], 12, 0, 8, 15);
}

TEST(oUILayouters, NullLayoutMovesAndGrowsAnchoredChildrenByTheChange)
{
    oCUIWindow oParent;
    oParent.SetLayouter(&oGetUILayouters().m_oNull);
    oParent.SetSize(100, 100);
    oCUIWindow* pStretched = new oCUIWindow;
    oCUIWindow* pRight = new oCUIWindow;
    oCUIWindow* pFree = new oCUIWindow;
    for (oCUIWindow* pChild : {pStretched, pRight, pFree})
    {
        oParent.AddChild(pChild);
        pChild->SetSize(20, 20);
        pChild->SetPosition(10, 10);
    }
    // The horizontal anchor sits two bits above the vertical one, so this child stretches in x and
    // keeps its y.
    pStretched->SetAnchors(oCUIWindow::AnchorStretch << 2 | oCUIWindow::AnchorStart);
    pRight->SetAnchors(oCUIWindow::AnchorEnd << 2 | oCUIWindow::AnchorEnd);
    // The same size: nothing moves.
    oParent.SetSize(100, 100);
    ExpectLaidOut(*pStretched, 10, 10, 20, 20);
    // The change is +30 by -10: the stretched child grows from 20 to 50, the end-anchored one
    // moves from (10, 10) to (40, 0), and the one with default anchors stays.
    oParent.SetSize(130, 90);
    ExpectLaidOut(*pStretched, 10, 10, 50, 20);
    ExpectLaidOut(*pRight, 40, 0, 20, 20);
    ExpectLaidOut(*pFree, 10, 10, 20, 20);
}

TEST(oUILayouters, RequestLayoutWaitsForASuspendedParent)
{
    oCUIWindow oRoot;
    oRoot.SetLayouter(&oGetUILayouters().m_oNull);
    oCUIWindow* pParent = new oCUIWindow;
    oRoot.AddChild(pParent);
    pParent->SetLayouter(&oGetUILayouters().m_oVertMini);
    pParent->SetSize(50, 100);
    pParent->SuspendLayout();
    oCUIWindow* pPanel = new oCUIWindow;
    pParent->AddChild(pPanel);
    pPanel->SetLayouter(&oGetUILayouters().m_oVertMini);
    oCUIWindow* pLeaf = new oCUIWindow;
    pLeaf->SetSize(10, 10);
    // A start away from 0 makes a layout visible, as arranging moves the leaf to x 0.
    pLeaf->SetPosition(3, 3);
    pPanel->AddChild(pLeaf);
    pPanel->RequestLayout();
    EXPECT_EQ(pLeaf->m_iX, 3);
    pParent->ResumeLayout();
    EXPECT_FALSE(pParent->IsLayoutSuspended());
    // Each level takes its parent's client width: 50 less 10 of insets.
    EXPECT_EQ(pPanel->m_iWidth, 40);
    // The same call as before now takes effect, since the parent is no longer suspended: the leaf
    // gets 40 - 10 = 30.
    pPanel->RequestLayout();
    EXPECT_EQ(pLeaf->m_iX, 0);
    EXPECT_EQ(pLeaf->m_iWidth, 30);
}

TEST(oUILayouters, AutoSizingWindowsGrowToTheirChildren)
{
    oCUIWindow oRoot;
    oRoot.SetLayouter(&oGetUILayouters().m_oNull);
    oCUIWindow* pBox = new oCUIWindow;
    oRoot.AddChild(pBox);
    pBox->SetInsets(5, 5);
    // Switched on before the child arrives, so AddChild alone has to grow the box.
    pBox->SetAutoSize(true);
    oCUIWindow* pChild = new oCUIWindow;
    pChild->SetSize(30, 10);
    pChild->SetPosition(20, 4);
    pBox->AddChild(pChild);
    // The child's position counts: it reaches to 20 + 30 = 50 and 4 + 10 = 14, with an inset of 5
    // added on each side.
    EXPECT_EQ(pBox->m_iWidth, 5 + 50 + 5);
    EXPECT_EQ(pBox->m_iHeight, 5 + 14 + 5);
}
