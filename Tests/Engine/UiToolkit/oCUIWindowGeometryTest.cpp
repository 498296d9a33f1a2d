/*
 * Checks the arithmetic of window rectangles and point searches, with many expected values spelled
 * out as sums of sizes, insets and margins. The parent-relative tests share a fixture whose four
 * insets all differ, so an inset taken from the wrong side shows. Point searches go from a root
 * down through its children in list order, and the last test compares them with a plain list walk
 * that uses no grid. Fields written directly need NoteGeometryChanged before the next search.
 */
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Counts size notifications.
class GeometryTestWindow : public oCUIWindow
{
public:
    void OnRectChanged(const oSUIRect& a_rPrevious) override
    {
        ++m_iRectChanges;
        oCUIWindow::OnRectChanged(a_rPrevious);
    }
    int m_iRectChanges = 0;
};

void ExpectRect(const oCUIWindow& a_rWindow, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    EXPECT_EQ(a_rWindow.m_iX, a_iX);
    EXPECT_EQ(a_rWindow.m_iY, a_iY);
    EXPECT_EQ(a_rWindow.m_iWidth, a_iWidth);
    EXPECT_EQ(a_rWindow.m_iHeight, a_iHeight);
}

// A 200 by 100 parent with insets (left 10, right 20, top 5, bottom 15).
struct oSParented
{
    // The client area is 200 - 10 - 20 = 170 by 100 - 5 - 15 = 80, the figures the tests below
    // calculate with. The child's start at (7, 9), 40 by 20, is what a refused operation must
    // leave in place.
    oSParented()
    {
        m_oParent.SetLayouter(&oGetUILayouters().m_oNull);
        m_oParent.SetSize(200, 100);
        m_oParent.SetInsets(10, 20, 5, 15);
        m_pChild = new GeometryTestWindow;
        m_oParent.AddChild(m_pChild);
        m_pChild->SetSize(40, 20);
        m_pChild->SetPosition(7, 9);
    }
    oCUIWindow m_oParent;
    GeometryTestWindow* m_pChild;
};
} // namespace

TEST(oCUIWindowGeometry, HitTestExcludesZeroAndIncludesTheSize)
{
    oCUIWindow oWindow;
    oWindow.SetSize(30, 20);
    struct oSCase
    {
        int32_t m_iX, m_iY;
        bool m_bHit;
    };
    // A window of width w owns x = 1 to w. Two windows side by side therefore share no point: x =
    // 30 of the left one is x = 0 of the right one, which is excluded.
    const oSCase aCases[] = {{0, 0, false}, {30, 20, true}, {1, 1, true}, {31, 20, false},
                             {30, 21, false}, {0, 10, false}, {15, 0, false}, {-1, 5, false}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oWindow.HitTest(rCase.m_iX, rCase.m_iY), rCase.m_bHit) << rCase.m_iX << "," << rCase.m_iY;
}

TEST(oCUIWindowGeometry, FindWindowAtTakesTheFirstChildInOrder)
{
    oCUIWindow oRoot;
    oRoot.SetSize(100, 100);
    oCUIWindow* pBottom = new oCUIWindow;
    oCUIWindow* pTop = new oCUIWindow;
    oCUIWindow* pNoMouse = new oCUIWindow;
    // The child added first is first in the list and is met first, so pBottom wins over pTop
    // wherever both cover a point, whatever the names suggest.
    oRoot.AddChild(pNoMouse);
    oRoot.AddChild(pBottom);
    oRoot.AddChild(pTop);
    for (oCUIWindow* pWindow : {pBottom, pTop, pNoMouse})
        pWindow->SetSize(50, 50);
    // With zero excluded, pNoMouse covers 1 to 50 on each axis, pBottom 11 to 60 and pTop 21 to
    // 70.
    pBottom->SetPosition(10, 10);
    pTop->SetPosition(20, 20);
    pNoMouse->SetTakesMouse(false);
    oCUIWindow* pLeaf = new oCUIWindow;
    pTop->AddChild(pLeaf);
    pLeaf->SetSize(5, 5);
    pLeaf->SetPosition(30, 30); // (50..55] in root coordinates

    EXPECT_EQ(oRoot.FindWindowAt(0, 0, false), nullptr);
    // Only pNoMouse covers (5, 5); with the last argument false it is passed over and the root
    // itself answers.
    EXPECT_EQ(oRoot.FindWindowAt(5, 5, false), &oRoot);
    EXPECT_EQ(oRoot.FindWindowAt(30, 30, false), pBottom);
    EXPECT_EQ(oRoot.FindWindowAt(30, 30, true), pNoMouse);
    EXPECT_EQ(oRoot.FindWindowAt(65, 65, false), pTop);
    // pLeaf lies here too, but the search enters pBottom first and never looks into pTop.
    EXPECT_EQ(oRoot.FindWindowAt(52, 52, false), pBottom);
    // Hiding pBottom opens the way to the leaf: 52 - 20 - 30 = 2, inside its 5 pixels.
    pBottom->SetVisible(false, true);
    EXPECT_EQ(oRoot.FindWindowAt(52, 52, false), pLeaf);
    EXPECT_EQ(oRoot.FindWindowAt(101, 50, false), nullptr);
}

TEST(oCUIWindowGeometry, FindWindowAtMissesAChildWhosePointWouldPassThirtyTwoBits)
{
    // A child from INT32_MIN across INT32_MAX pixels ends at -1: the point
    // 60 is 2^31 + 60 into it, past its width, however the coordinate is cut.
    // Both the walk of the list and the grid of many children say so.
    for (uint32_t uChildren : {1u, 20u})
    {
        SCOPED_TRACE(uChildren);
        oCUIWindow oRoot;
        oRoot.SetSize(200, 100);
        oCUIWindow* pWide = new oCUIWindow;
        oRoot.AddChild(pWide);
        // 60 - INT32_MIN is 2147483708, 61 more than INT32_MAX. Vertically the child covers -9 to
        // 90, which takes in y = 50, so x alone makes it miss.
        pWide->SetPosition(INT32_MIN, -10);
        pWide->SetSize(INT32_MAX, 100);
        for (uint32_t i = 1; i < uChildren; ++i)
        {
            oCUIWindow* pSmall = new oCUIWindow;
            oRoot.AddChild(pSmall);
            pSmall->SetPosition(150 + int32_t(i), 0);
            pSmall->SetSize(1, 1);
        }
        for (int iPass = 0; iPass < 2; ++iPass)
        {
            EXPECT_EQ(oRoot.FindWindowAt(60, 50, true), &oRoot);
            EXPECT_EQ(oRoot.FindWindowAt(INT32_MAX, 50, true), nullptr);
        }
        // The child now ends at 99. If a grid built in the passes above outlived this move, the
        // search would still answer with the root.
        pWide->SetPosition(INT32_MIN + 100, -10);
        for (int iPass = 0; iPass < 2; ++iPass)
            EXPECT_EQ(oRoot.FindWindowAt(60, 50, true), pWide) << "2^31 - 40 into it: inside";
    }
}

TEST(oCUIWindowGeometry, SetSizeNotifiesOnlyAChangeButAlwaysEndsAutoSize)
{
    GeometryTestWindow oWindow;
    oWindow.SetAutoSize(true);
    // The window already has this size, so nothing is notified, yet the call counts as setting a
    // size and ends both automatic axes.
    oWindow.SetSize(oCUIWindow::kiDefaultSize, oCUIWindow::kiDefaultSize);
    EXPECT_EQ(oWindow.m_iRectChanges, 0);
    EXPECT_FALSE(oWindow.m_bAutoWidth);
    EXPECT_FALSE(oWindow.m_bAutoHeight);
    oWindow.SetSize(10, 0);
    EXPECT_EQ(oWindow.m_iRectChanges, 1);
    oWindow.SetAutoHeight(true);
    // Setting one axis leaves the other's automatic flag on, unlike SetSize, which clears both.
    oWindow.SetWidth(12);
    EXPECT_TRUE(oWindow.m_bAutoHeight);
    EXPECT_EQ(oWindow.m_iRectChanges, 2);
    EXPECT_EQ(oWindow.m_oPrevRect.m_iWidth, 12);
}

TEST(oCUIWindowGeometry, APlainWindowWithATitleHasATitleInset)
{
    oCUIWindow oWindow;
    oWindow.SetText("Options");
    EXPECT_EQ(oWindow.m_aiSpacings[oCUIWindow::SideTop], oCUIWindow::kiTitleInset);
    oWindow.SetText("");
    EXPECT_EQ(oWindow.m_aiSpacings[oCUIWindow::SideTop], 5);
    oCUILabel oLabel;
    oLabel.m_aiSpacings[oCUIWindow::SideTop] = 2;
    oLabel.SetText("Label");
    EXPECT_EQ(oLabel.m_aiSpacings[oCUIWindow::SideTop], 2);
    EXPECT_STREQ(oLabel.GetText().GetText(), "Label");
}

TEST(oCUIWindowGeometry, AnchorsFifteenFillTheClientAreaInsideTheMargins)
{
    oSParented o;
    o.m_pChild->SetAutoSize(true);
    o.m_pChild->m_aiMargins[oCUIWindow::SideLeft] = 1;
    o.m_pChild->m_aiMargins[oCUIWindow::SideRight] = 2;
    o.m_pChild->m_aiMargins[oCUIWindow::SideTop] = 3;
    o.m_pChild->m_aiMargins[oCUIWindow::SideBottom] = 4;
    o.m_pChild->ApplyAnchors(oCUIWindow::AnchorsFill, true);
    EXPECT_FALSE(o.m_pChild->m_bAutoWidth);
    EXPECT_FALSE(o.m_pChild->m_bAutoHeight);
    EXPECT_EQ(o.m_pChild->m_uAnchors, 15u);
    // Gives (11, 8) and 167 by 73; the position includes the parent's left and top insets.
    ExpectRect(*o.m_pChild, 1 + 10, 3 + 5, 200 - 10 - 20 - 1 - 2, 100 - 5 - 15 - 3 - 4);

    // Attached to the end on both axes.
    o.m_pChild->SetSize(40, 20);
    // The low two bits hold the vertical anchor, the next two the horizontal one. With false the
    // child is only placed, at (138, 61), and the stored anchors stay 15.
    o.m_pChild->ApplyAnchors(oCUIWindow::AnchorEnd << 2 | oCUIWindow::AnchorEnd, false);
    ExpectRect(*o.m_pChild, 200 - 40 - 20 - 2, 100 - 20 - 15 - 4, 40, 20);
    EXPECT_EQ(o.m_pChild->m_uAnchors, 15u);

    // A stretched child follows its parent's growth through the layouter.
    o.m_oParent.SetSize(260, 100);
    EXPECT_EQ(o.m_pChild->m_iX, 200 - 40 - 20 - 2);
    o.m_pChild->ApplyAnchors(oCUIWindow::AnchorsFill, true);
    const int32_t iWidth = o.m_pChild->m_iWidth;
    o.m_oParent.SetSize(300, 100);
    EXPECT_EQ(o.m_pChild->m_iWidth, iWidth + 40);
}

TEST(oCUIWindowGeometry, CentringAlignFillStretchAndClamp)
{
    oSParented o;
    oCUIWindow& rChild = *o.m_pChild;
    // Places the child at (65, 30), without the parent's insets, while CenterHorizontally and
    // CenterVertically add them and give 75 and 35. FillParent and the stretch calls below also
    // start without insets; the Align calls add them.
    rChild.CenterInParent();
    ExpectRect(rChild, (170 - 40) / 2, (80 - 20) / 2, 40, 20);
    rChild.CenterHorizontally();
    EXPECT_EQ(rChild.m_iX, 10 + (170 - 40) / 2);
    rChild.CenterVertically();
    EXPECT_EQ(rChild.m_iY, 5 + (80 - 20) / 2);
    rChild.m_aiMargins[oCUIWindow::SideRight] = 3;
    rChild.m_aiMargins[oCUIWindow::SideLeft] = 4;
    rChild.m_aiMargins[oCUIWindow::SideTop] = 6;
    rChild.AlignRight();
    EXPECT_EQ(rChild.m_iX, 200 - 40 - 20 - 3);
    rChild.AlignLeft();
    EXPECT_EQ(rChild.m_iX, 10 + 4);
    rChild.AlignTop();
    EXPECT_EQ(rChild.m_iY, 5 + 6);
    rChild.StretchToParentHeight(true, 2);
    ExpectRect(rChild, 14, 2, 40, 80 - 4);
    EXPECT_EQ(rChild.m_uAnchors & 3u, oCUIWindow::AnchorStretch);
    rChild.StretchToParentWidth(false, 0);
    ExpectRect(rChild, 0, 2, 170, 76);
    rChild.FillParent(true);
    ExpectRect(rChild, 0, 0, 170, 80);
    EXPECT_EQ(rChild.m_uAnchors, 15u);

    // Clamp: inside the margins, shrinking when asked.
    rChild.SetSize(300, 30);
    rChild.SetPosition(-5, 90);
    // The limits are the parent's full 200 by 100 less the child's margins, not the client area.
    // At 300 wide the child cannot fit, and the left margin wins: x = 4. Vertically 90 becomes 100
    // - 30 = 70.
    rChild.ClampToParent(false);
    ExpectRect(rChild, 4, 100 - 0 - 30, 300, 30);
    rChild.ClampToParent(true);
    EXPECT_EQ(rChild.m_iWidth, 200 - 3 - 4);
}

TEST(oCUIWindowGeometry, FitAspectKeepsTheRatioInsideTheClientArea)
{
    oSParented o; // client area 170 by 80
    // The height limits here: 170 wide would need 170 high, so the child becomes 80 by 80 at x =
    // 45.
    o.m_pChild->FitAspect(1.0f);
    ExpectRect(*o.m_pChild, (170 - 80) / 2, 0, 80, 80);
    // Now the width limits: 170 / 4 = 42.5 is cut to 42, at y = 19.
    o.m_pChild->FitAspect(4.0f);
    ExpectRect(*o.m_pChild, 0, (80 - 42) / 2, 170, 42);
    o.m_pChild->SetSize(30, 10);
    // The ratio comes from the current size, 30 / 10 = 3, so the height is 170 / 3 cut to 56, at y
    // = 12.
    o.m_pChild->FitOwnAspect();
    ExpectRect(*o.m_pChild, (170 - 170) / 2, (80 - 56) / 2, 170, 56);
}

TEST(oCUIWindowGeometry, ParentOperationsChangeNothingWithoutAParentOrAUsableRatio)
{
    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnApply)(oCUIWindow&);
    };
    const oSCase aCases[] = {
        {"CenterInParent", [](oCUIWindow& a_r) { a_r.CenterInParent(); }},
        {"CenterHorizontally", [](oCUIWindow& a_r) { a_r.CenterHorizontally(); }},
        {"CenterVertically", [](oCUIWindow& a_r) { a_r.CenterVertically(); }},
        {"AlignLeft", [](oCUIWindow& a_r) { a_r.AlignLeft(); }},
        {"AlignRight", [](oCUIWindow& a_r) { a_r.AlignRight(); }},
        {"AlignTop", [](oCUIWindow& a_r) { a_r.AlignTop(); }},
        {"FillParent", [](oCUIWindow& a_r) { a_r.FillParent(true); }},
        {"StretchToParentWidth", [](oCUIWindow& a_r) { a_r.StretchToParentWidth(true, 0); }},
        {"StretchToParentHeight", [](oCUIWindow& a_r) { a_r.StretchToParentHeight(true, 3); }},
        {"FitAspect", [](oCUIWindow& a_r) { a_r.FitAspect(2.0f); }},
        {"ApplyAnchors", [](oCUIWindow& a_r) { a_r.ApplyAnchors(15, true); }},
        {"ClampToParent", [](oCUIWindow& a_r) { a_r.ClampToParent(true); }},
    };
    for (const oSCase& rCase : aCases)
    {
        GeometryTestWindow oWindow;
        oWindow.SetPosition(3, 4);
        oWindow.SetSize(30, 40);
        // SetPosition and SetSize above may already have counted, so the counter restarts for the
        // call under test.
        oWindow.m_iRectChanges = 0;
        rCase.m_pfnApply(oWindow);
        ExpectRect(oWindow, 3, 4, 30, 40);
        EXPECT_EQ(oWindow.m_uAnchors, 0u) << rCase.m_pName;
        EXPECT_EQ(oWindow.m_iRectChanges, 0) << rCase.m_pName;
    }

    // A ratio of 0 or less (or not a number), or a parent with no client height.
    for (float fRatio : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // Infinity is refused as well as the ratios named above, and the child keeps the fixture's
        // starting rectangle.
        oSParented o;
        o.m_pChild->FitAspect(fRatio);
        ExpectRect(*o.m_pChild, 7, 9, 40, 20);
    }
    oSParented oFlat;
    oFlat.m_oParent.SetSize(200, 20); // insets 5 + 15: client height 0
    oFlat.m_pChild->FitAspect(1.5f);
    ExpectRect(*oFlat.m_pChild, 7, 9, 40, 20);
}

TEST(oCUIWindowGeometry, RootPositionAddsAncestorsInsetsAndScroll)
{
    oCUIWindow oRoot;
    oCUIWindow* pOuter = new oCUIWindow;
    oCUIWindow* pInner = new oCUIWindow;
    oRoot.AddChild(pOuter);
    pOuter->AddChild(pInner);
    oRoot.SetPosition(1000, 1000);
    pOuter->SetPosition(100, 50);
    pOuter->SetInsets(4, 0, 6, 0);
    // The scroll is added as it stands, so -20 moves the content up: y comes to 1061 instead of
    // 1081.
    pOuter->m_iScrollY = -20;
    pInner->SetPosition(10, 20);
    int32_t iX = 0, iY = 0;
    pInner->GetRootPosition(iX, iY);
    // The root's insets are the default 5.
    EXPECT_EQ(iX, 1000 + 5 + 10 + 100 + 4);
    EXPECT_EQ(iY, 1000 + 5 + 20 + 50 + 6 - 20);
}

TEST(oCUIWindowGeometry, ContentSizeIsClampedAndAppliedToAutoSizingWindows)
{
    oCUIWindow oWindow;
    oWindow.SetInsets(5, 5);
    oWindow.SetAutoSize(true);
    oWindow.SetContentSize(30, 8);
    // Written straight to the field, which resizes nothing by itself; the width of 35 below shows
    // that a later call applied it.
    oWindow.m_iMaxWidth = 25;
    oWindow.SetMinSize(0, 12);
    int32_t iWidth = 0, iHeight = 0;
    oWindow.GetClampedContentSize(iWidth, iHeight);
    // The content width 30 is cut to the maximum 25 and the height 8 raised to the minimum 12;
    // insets of 5 on each side then make the frame 35 by 22.
    EXPECT_EQ(iWidth, 25);
    EXPECT_EQ(iHeight, 12);
    EXPECT_EQ(oWindow.m_iWidth, 35);
    EXPECT_EQ(oWindow.m_iHeight, 22);
    oWindow.GetContentFrameSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 35);
    EXPECT_EQ(iHeight, 22);
}

TEST(oCUIWindowGeometry, NewWindowsStartAtTheirClassDefaults)
{
    // A plain window is 5 by 5 with insets of 5 and follows its content; the
    // desktop, labels, layout windows, layer windows and check boxes start
    // without insets; a check box takes the size of its 15 by 15 box.
    struct oSCase
    {
        const char* m_pClass;
        oCUIWindow* m_pWindow;
        int32_t m_iInset;
        int32_t m_iSize = 5;
    };
    oCUIWindow oPlain;
    oCUIDesktop oDesktop;
    oCUILabel oLabel;
    oCUILayoutWindow oLayout;
    oCUIDeferredRenderWindow oLayer;
    oCUICheckBox oBox;
    const oSCase aCases[] = {
        {"window", &oPlain, 5},  {"desktop", &oDesktop, 0}, {"label", &oLabel, 0},
        {"layout", &oLayout, 0}, {"layer", &oLayer, 0},     {"check box", &oBox, 0, 15},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pClass);
        const oCUIWindow& rWindow = *rCase.m_pWindow;
        EXPECT_EQ(rWindow.m_iWidth, rCase.m_iSize);
        EXPECT_EQ(rWindow.m_iHeight, rCase.m_iSize);
        EXPECT_EQ(rWindow.m_oPrevRect.m_iWidth, rCase.m_iSize);
        EXPECT_EQ(rWindow.m_oPrevRect.m_iHeight, rCase.m_iSize);
        for (int32_t iInset : rWindow.m_aiSpacings)
            EXPECT_EQ(iInset, rCase.m_iInset);
        for (int32_t iMargin : rWindow.m_aiMargins)
            EXPECT_EQ(iMargin, 0);
        EXPECT_TRUE(rWindow.m_bAutoWidth);
        EXPECT_TRUE(rWindow.m_bAutoHeight);
    }
}

TEST(oCUIWindowGeometry, ANewWindowFollowsItsChildrenUntilItsSizeIsSet)
{
    // The bound-children layouter measures the children's far corners: a
    // child at (10, 20) of 30 by 40 makes a new parent 40 + 10 by 60 + 10
    // (its insets); once SetSize gave it a size it keeps it.
    oCUIWindow oParent;
    oCUIWindow* pChild = new oCUIWindow;
    pChild->SetPosition(10, 20);
    pChild->SetSize(30, 40);
    ASSERT_TRUE(oParent.AddChild(pChild));
    EXPECT_EQ(oParent.m_iWidth, 50);
    EXPECT_EQ(oParent.m_iHeight, 70);

    oParent.SetSize(100, 100);
    // Following this would take 310 + 10 by 420 + 10; the parent stays at 100 by 100.
    pChild->SetSize(300, 400);
    EXPECT_EQ(oParent.m_iWidth, 100);
    EXPECT_EQ(oParent.m_iHeight, 100);
}

namespace
{
// The first child in order under the point, asked the way FindWindowAt
// defines it, without any index.
oCUIWindow* GeometryTestLinearFind(oCUIWindow& a_rRoot, int32_t a_iX, int32_t a_iY, bool a_bAll)
{
    if (!a_rRoot.HitTest(a_iX, a_iY))
        return nullptr;
    // A hit child replaces its parent and the search goes on from there. It never turns back to a
    // sibling, even when the child's own children all miss.
    oCUIWindow* pFound = &a_rRoot;
    for (bool bDescended = true; bDescended;)
    {
        bDescended = false;
        for (oCUIWindow* pChild : pFound->GetChildren())
            if (pChild->IsVisible() && (a_bAll || pChild->TakesMouse()) &&
                pChild->HitTest(a_iX - pChild->m_iX, a_iY - pChild->m_iY))
            {
                // The point must be in the child's coordinates before its children are asked. The
                // parent's insets are not subtracted.
                a_iX -= pChild->m_iX;
                a_iY -= pChild->m_iY;
                pFound = pChild;
                bDescended = true;
                // The first hit is final: a_iX and a_iY now belong to the child, so testing
                // further siblings with them would give wrong answers.
                break;
            }
    }
    return pFound;
}

// Refuses its left half: an override that takes fewer points.
class GeometryTestRightHalf : public oCUIWindow
{
public:
    // A width of 10 leaves 6 to 10. The rectangle alone would claim 1 to 5 as well, so a search
    // through the grid must still ask HitTest.
    bool HitTest(int32_t a_iX, int32_t a_iY) const override
    {
        return a_iX > m_iWidth / 2 && oCUIWindow::HitTest(a_iX, a_iY);
    }
};
} // namespace

TEST(oCUIWindowGeometry, FindWindowAtThroughTheGridAnswersWhatTheListWould)
{
    // A parent of many children keeps a grid of their rectangles; every
    // point of every arrangement must find what walking the list finds,
    // before and after the grid is built, and after each kind of change.
    struct oSArrangement
    {
        const char* m_pName;
        void (*m_pfnPlace)(oCUIWindow& a_rChild, int32_t a_iIndex);
    };
    // The row runs far past the root's width of 120: child 12 covers 121 to 130 and cannot be hit.
    // In the overlapping one the order decides most points, as each child starts only 3 by 2
    // pixels after the last.
    const oSArrangement aArrangements[] = {
        {"row", [](oCUIWindow& a_rChild, int32_t i) { a_rChild.SetPosition(i * 10, 0), a_rChild.SetSize(10, 30); }},
        {"grid", [](oCUIWindow& a_rChild, int32_t i) { a_rChild.SetPosition(i % 6 * 16, i / 6 * 16), a_rChild.SetSize(16, 16); }},
        {"overlapping", [](oCUIWindow& a_rChild, int32_t i) { a_rChild.SetPosition(i * 3, i * 2), a_rChild.SetSize(40 - i, 25); }},
        {"mixed", [](oCUIWindow& a_rChild, int32_t i)
         {
             // Starts lie within -10 to 79 and -5 to 64, so some children stick out of the root.
             // Sizes of 0 and -3 hold no point, since no x satisfies 0 < x <= 0. Every fourth
             // child is hidden and every sixth ignores the mouse.
             a_rChild.SetPosition((i * 37) % 90 - 10, (i * 53) % 70 - 5);
             a_rChild.SetSize(i % 5 == 0 ? 0 : 7 + i % 23, i % 7 == 0 ? -3 : 5 + i % 17);
             a_rChild.SetVisible(i % 4 != 1, true);
             a_rChild.SetTakesMouse(i % 6 != 2);
         }},
    };
    for (const oSArrangement& rArrangement : aArrangements)
    {
        SCOPED_TRACE(rArrangement.m_pName);
        oCUIWindow oRoot;
        oRoot.SetLayouter(&oGetUILayouters().m_oNull);
        oRoot.SetSize(120, 100);
        std::vector<oCUIWindow*> vpChildren;
        for (int32_t i = 0; i < 36; ++i)
        {
            oCUIWindow* pChild = i % 9 == 4 ? new GeometryTestRightHalf : new oCUIWindow;
            oRoot.AddChild(pChild);
            rArrangement.m_pfnPlace(*pChild, i);
            vpChildren.push_back(pChild);
        }
        oCUIWindow* pInner = new oCUIWindow;
        // Gives the search a second level to descend. In the mixed arrangement child 7 has a
        // height of -3, so its inner window cannot be reached there.
        vpChildren[7]->AddChild(pInner);
        pInner->SetPosition(1, 1);
        pInner->SetSize(4, 4);
        // ASSERT_EQ leaves only this lambda, so a failed step reports one point and the next step
        // still runs. The ranges begin and end outside the root on x, and begin outside it on y.
        const auto CheckAllPoints = [&](const char* a_pStep)
        {
            SCOPED_TRACE(a_pStep);
            // Twice: the first search after a change walks the list, the
            // second builds the grid.
            for (int iPass = 0; iPass < 2; ++iPass)
                for (int32_t iY = -2; iY <= 102; iY += 3)
                    for (int32_t iX = -2; iX <= 122; iX += 1)
                        for (bool bAll : {false, true})
                            ASSERT_EQ(oRoot.FindWindowAt(iX, iY, bAll), GeometryTestLinearFind(oRoot, iX, iY, bAll))
                                << iX << "," << iY << (bAll ? " all" : "");
        };
        CheckAllPoints("placed");
        vpChildren[3]->SetPosition(50, 40);
        CheckAllPoints("moved");
        // Changes the order and no rectangle; a grid that kept the old order would name the wrong
        // child where two overlap.
        vpChildren[5]->BringToFront();
        CheckAllPoints("brought to front");
        vpChildren[9]->SetVisible(false, true);
        vpChildren[10]->SetTakesMouse(false);
        CheckAllPoints("hidden and mouse-blind");
        // After RemoveChild the test deletes the child itself. A grid that still held it would
        // hand out a dead pointer.
        oRoot.RemoveChild(vpChildren[11]);
        delete vpChildren[11];
        CheckAllPoints("removed");
        // Plain field writes bypass the setters; without the NoteGeometryChanged that follows, the
        // search could answer from a grid of the old rectangles.
        vpChildren[12]->m_iX += 13;
        vpChildren[12]->m_iHeight += 9;
        oCUIWindow::NoteGeometryChanged();
        CheckAllPoints("written directly, then noted");
    }
}
