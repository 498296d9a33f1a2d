/*
 * Drives a scroll panel on a real desktop, without drawing it, and checks the bar's position, the
 * layer's offset and the commands sent. Position and offset describe one scroll state: the
 * position runs from 0 to 1, while the offset is the layer's X or Y and goes from 0 down to the
 * mask length minus the content length. The tests change one through SetPosition, the wheel,
 * UpdateBar, EnsureVisible or animation frames and then read both. SetUp has to run before the
 * content is sized, because it makes the layer that gets the size, and the fixture follows each
 * new content length with UpdateBar.
 */
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// a_pCount is the pointer given to Set together with this function. Events that are not committed
// are left out, so the expected counts cover committed commands alone. The cast holds only for a
// delegate that sends an oSUICommandEvent.
intptr_t CountPanelCommand(void* a_pCount, void* a_pEvent)
{
    if (static_cast<const oSUICommandEvent*>(a_pEvent)->m_bCommitted)
        ++*static_cast<int*>(a_pCount);
    return 0;
}

// A vertical panel 300 by 200 on a desktop, bar 10 wide, content 500 high.
struct oSPanelFixture
{
    // A speed of 0 makes EnsureVisible scroll at once, while any test of the animation has to pass
    // a speed. An orientation of 1 is vertical and 0 horizontal.
    explicit oSPanelFixture(uint32_t a_uOrientation = 1, bool a_bAnchorEnd = false, float a_fSpeed = 0.0f)
    {
        m_oDesktop.SetSize(800, 600);
        m_pPanel = m_oDesktop.CreateChild<oCUIScrollPanel>();
        m_pPanel->SetPosition(0, 0);
        m_pPanel->SetSize(300, 200);
        m_pPanel->m_iBarThickness = 10;
        m_pPanel->SetUp(a_fSpeed, a_uOrientation, a_bAnchorEnd, false);
        // Hooked up after SetUp, so a command sent during the set-up would not be counted. The
        // tests expect a count of 1 after a single SetPosition, which means that SetContent must
        // not send a committed command either.
        m_pPanel->m_oCommandDelegate.Set(&m_iCommands, &CountPanelCommand);
        SetContent(500);
    }
    // Changes the layer only along the scroll axis and keeps the breadth that the layout gave it.
    // UpdateBar then works out the thumb ratio, the offset speed and the permitted offset from the
    // new length.
    void SetContent(int32_t a_iLength)
    {
        oCUIWindow& rLayer = *m_pPanel->GetScrollLayer();
        if (m_pPanel->IsVertical())
            rLayer.SetSize(rLayer.m_iWidth, a_iLength);
        else
            rLayer.SetSize(a_iLength, rLayer.m_iHeight);
        m_pPanel->UpdateBar();
    }
    // Hands the event straight to the panel, so neither hit testing nor the desktop's routing
    // plays a part in the wheel cases.
    void Wheel(int32_t a_iWheel)
    {
        oSUIMouseEvent oEvent;
        oEvent.m_pWindow = m_pPanel;
        oEvent.m_oMouse.m_iWheel = a_iWheel;
        m_pPanel->OnMouseButton(oEvent);
    }
    // The offset along the scroll axis. It becomes negative as the content is scrolled towards its
    // end, so half of a travel of 300 reads -150.
    int32_t Offset() const
    {
        const oCUIWindow& rLayer = *m_pPanel->GetScrollLayer();
        return m_pPanel->IsVertical() ? rLayer.m_iY : rLayer.m_iX;
    }
    oCUIDesktop m_oDesktop;
    // A child of m_oDesktop. One test deletes the panel from inside a command handler, which
    // leaves this pointer dangling, so the fixture has no destructor that uses it.
    oCUIScrollPanel* m_pPanel = nullptr;
    int m_iCommands = 0;
};
} // namespace

// The bar takes 10 pixels off the breadth of the panel: 300 - 10 leaves a mask 290 wide when
// vertical, and 200 - 10 leaves one 190 high when horizontal. The second case hides the bar and
// still expects a mask of 290, so a hidden bar keeps its room.
TEST(oCUIScrollPanel, SetUpMakesTheBarTheMaskAndTheLayerAndLayoutPlacesThem)
{
    struct oSCase
    {
        uint32_t m_uOrientation;
        bool m_bAnchorEnd;
        bool m_bHideBar;
        int32_t m_aiBar[4];
        int32_t m_aiMask[2];
    };
    static const oSCase s_aCases[] = {
        {1, false, false, {290, 0, 10, 200}, {290, 200}},
        {1, true, true, {290, 0, 10, 200}, {290, 200}},
        {0, false, false, {0, 190, 300, 10}, {300, 190}},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oCUIDesktop oDesktop;
        oDesktop.SetSize(800, 600);
        oCUIScrollPanel* pPanel = oDesktop.CreateChild<oCUIScrollPanel>();
        EXPECT_EQ(pPanel->m_aiSpacings[0] + pPanel->m_aiSpacings[1] + pPanel->m_aiSpacings[2] + pPanel->m_aiSpacings[3], 0);
        pPanel->SetSize(300, 200);
        pPanel->m_iBarThickness = 10;
        pPanel->SetUp(0.0f, rCase.m_uOrientation, rCase.m_bAnchorEnd, rCase.m_bHideBar);
        const oCUIScrollBar* pBar = pPanel->GetScrollBar();
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pPanel->GetFirstChild(), pBar);
        EXPECT_STREQ(pBar->GetName().GetText(), "ScrollBarScrollLayer");
        EXPECT_STREQ(pPanel->GetMaskLayer()->GetName().GetText(), "ScrollPanelMaskLayer");
        EXPECT_STREQ(pPanel->GetScrollLayer()->GetName().GetText(), "ScrollPanelScrollingLayer");
        EXPECT_EQ(pPanel->GetScrollLayer()->GetParent(), pPanel->GetMaskLayer());
        EXPECT_NE(pPanel->GetMaskLayer()->m_uFlags & oCUIWindow::FlagClipChildren, 0u);
        EXPECT_EQ(pBar->m_uOrientation, rCase.m_uOrientation);
        // No content has been measured yet, so the thumb fills the bar. Only the starting position
        // depends on the anchor.
        EXPECT_EQ(pBar->m_fThumbRatio, 1.0f);
        EXPECT_EQ(pBar->m_fPosition, rCase.m_bAnchorEnd ? 1.0f : 0.0f);
        EXPECT_EQ(pBar->IsVisible(), !rCase.m_bHideBar);
        const int32_t aiBar[4] = {pBar->m_iX, pBar->m_iY, pBar->m_iWidth, pBar->m_iHeight};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(aiBar[i], rCase.m_aiBar[i]) << rCase.m_uOrientation << " " << i;
        EXPECT_EQ(pPanel->GetMaskLayer()->m_iWidth, rCase.m_aiMask[0]);
        EXPECT_EQ(pPanel->GetMaskLayer()->m_iHeight, rCase.m_aiMask[1]);
        // The layer takes the mask's breadth; a new size lays out again.
        EXPECT_EQ(rCase.m_uOrientation ? pPanel->GetScrollLayer()->m_iWidth : pPanel->GetScrollLayer()->m_iHeight,
                  rCase.m_uOrientation ? rCase.m_aiMask[0] : rCase.m_aiMask[1]);
        // The far edge moves with the panel: 400 - 10 puts a vertical bar at X 390, and 300 - 10
        // puts a horizontal one at Y 290.
        pPanel->SetSize(400, 300);
        EXPECT_EQ(pPanel->GetScrollBar()->m_iX, rCase.m_uOrientation ? 390 : 0);
        EXPECT_EQ(pPanel->GetScrollBar()->m_iY, rCase.m_uOrientation ? 0 : 290);
        // A second SetUp has to reuse the bar and the mask. The layer is not in the count of 2,
        // since it is a child of the mask.
        pPanel->SetUp(0.0f, rCase.m_uOrientation, false, false);
        EXPECT_EQ(pPanel->GetChildCount(), 2u) << "the children are made once";
    }
}

// A notch changes the position by 10 divided by the content length. With content of 500 that is
// 0.02, and over a travel of 300 the layer moves 6 pixels, from -150 to -156. With content of 200
// it is 0.05, so the position goes from 0.7 to 0.75 although there is no travel and the offset
// stays 0. A length of 0 gives no finite step, and the position ends at 1.
TEST(oCUIScrollPanel, TheLayerFollowsTheBarAndTheWheelStepsWithinTheEnds)
{
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iContent;
        float m_fStart;
        int32_t m_iWheel; // 0: SetPosition(m_fStart) only
        float m_fPosition;
        int32_t m_iOffset;
        int m_iCommands;
    };
    // Mask 200 high; a notch is 10 pixels of the content.
    static const oSCase s_aCases[] = {
        {"half way", 500, 0.5f, 0, 0.5f, -150, 1},
        {"the end", 500, 1.0f, 0, 1.0f, -300, 1},
        {"a notch down", 500, 0.5f, -1, 0.52f, -156, 2},
        {"a notch up", 500, 0.5f, 1, 0.48f, -144, 2},
        {"down at the end stays", 500, 1.0f, -1, 1.0f, -300, 2},
        {"up at the start stays", 500, 0.0f, 1, 0.0f, 0, 2},
        {"another wheel value", 500, 0.5f, 2, 0.5f, -150, 1},
        {"content as long as the mask", 200, 0.7f, -1, 0.75f, 0, 2},
        {"a layer of length 0 goes to the end", 0, 0.5f, -1, 1.0f, 0, 2},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSPanelFixture oFixture;
        oFixture.SetContent(rCase.m_iContent);
        // This call sends the first command in each case. A wheel value of 1 or -1 adds a second
        // one even where the position is already at its end, while a value of 2 changes nothing
        // and sends nothing.
        oFixture.m_pPanel->SetPosition(rCase.m_fStart);
        if (rCase.m_iWheel)
            oFixture.Wheel(rCase.m_iWheel);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, rCase.m_fPosition) << rCase.m_pName;
        EXPECT_EQ(oFixture.Offset(), rCase.m_iOffset) << rCase.m_pName;
        EXPECT_EQ(oFixture.m_iCommands, rCase.m_iCommands) << rCase.m_pName;
    }
    // Dragging the bar scrolls at once: the bar's command is the panel's.
    oSPanelFixture oFixture;
    // Writing the field moves no layer and sends no command; it only sets the starting point.
    // ScrollBy then takes the bar to 0.5, and that one step has to bring the layer to -150.
    oFixture.m_pPanel->GetScrollBar()->m_fPosition = 0.25f;
    oFixture.m_pPanel->GetScrollBar()->ScrollBy(0.25f);
    EXPECT_EQ(oFixture.Offset(), -150);
    EXPECT_EQ(oFixture.m_iCommands, 1);
    // A horizontal panel moves its layer across.
    oSPanelFixture oAcross(0);
    oAcross.m_pPanel->SetPosition(1.0f);
    // 500 wide in a mask 300 wide: the ratio 0.6 is a little under it in
    // float, and the offset is truncated.
    EXPECT_EQ(oAcross.Offset(), -199);
    EXPECT_EQ(oAcross.m_pPanel->GetScrollLayer()->m_iY, 0);
}

// Scrolling moves the content on screen: after the scroll command the
// windows of the layer hear the move (a window-UI reapplies its transform
// there), the wheel's step too; a command handler that destroys the panel
// ends the scroll without a move.
TEST(oCUIScrollPanel, AScrollTellsTheContentItMoved)
{
    oSPanelFixture oFixture;
    oCUIWindow* pRow = oFixture.m_pPanel->GetScrollLayer()->CreateChild<oCUIWindow>();
    int iMoves = 0;
    // The lambda captures nothing, so it converts to the plain function pointer the delegate
    // takes; the counter travels through the first argument.
    pRow->m_oMovedDelegate.Set(&iMoves, [](void* a_pCount, void*) -> intptr_t {
        ++*static_cast<int*>(a_pCount);
        return 0;
    });
    oFixture.m_pPanel->SetPosition(0.5f);
    EXPECT_EQ(iMoves, 1);
    oFixture.Wheel(-1);
    EXPECT_EQ(iMoves, 2);
    // Replaces the fixture's counting handler. The delegate is itself a member of the panel being
    // deleted, so once the command returns the scroll may not touch the panel, its layer or its
    // bar. The count staying at 2 shows that no move was sent after it.
    oFixture.m_pPanel->m_oCommandDelegate.Set(oFixture.m_pPanel, [](void* a_pPanel, void*) -> intptr_t {
        delete static_cast<oCUIScrollPanel*>(a_pPanel);
        return 0;
    });
    oFixture.m_pPanel->SetPosition(0.75f);
    EXPECT_EQ(iMoves, 2);
}

// The first ratio is the view over the content, 200 / 500 = 0.4, and stops at 1 when the content
// fits. The second holds the fixed thumb size: 50 pixels of 200 is 0.25, 25 percent is 0.25, and
// both 400 pixels and 300 percent stop at 1. It stays at 0.5 when no fixed size is asked for.
// Offsets are held between 200 - 500 = -300 and 0, but anchored content of 120 sits at 200 - 120 =
// 80.
TEST(oCUIScrollPanel, UpdateBarSetsTheRatiosTheSpeedsAndKeepsTheOffsetInRange)
{
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iContent;
        bool m_bFixed;
        bool m_bPixels;
        float m_fSize;
        bool m_bAnchorEnd;
        int32_t m_iOffsetBefore;
        float m_fRatio;
        float m_fRatio2;
        int32_t m_iOffset;
    };
    static const oSCase s_aCases[] = {
        {"content 500 in 200", 500, false, false, 1.0f, false, 0, 0.4f, 0.5f, 0},
        {"fixed, 50 pixels", 500, true, true, 50.0f, false, 0, 0.4f, 0.25f, 0},
        {"fixed, 400 pixels", 500, true, true, 400.0f, false, 0, 0.4f, 1.0f, 0},
        {"fixed, 25 percent of the view", 500, true, false, 25.0f, false, 0, 0.4f, 0.25f, 0},
        {"fixed, 300 percent", 500, true, false, 300.0f, false, 0, 0.4f, 1.0f, 0},
        {"past the end comes back", 500, false, false, 1.0f, false, -400, 0.4f, 0.5f, -300},
        {"past the start comes back", 500, false, false, 1.0f, false, 40, 0.4f, 0.5f, 0},
        {"anchored content that fits sits at the end", 120, false, false, 1.0f, true, 0, 1.0f, 0.5f, 80},
        {"content that fits, not anchored", 120, false, false, 1.0f, false, 30, 1.0f, 0.5f, 0},
        {"anchored content that does not fit keeps its offset", 500, false, false, 1.0f, true, -100, 0.4f, 0.5f, -100},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSPanelFixture oFixture(1, rCase.m_bAnchorEnd, 2.0f);
        oFixture.m_pPanel->SetCursorOptions(rCase.m_bFixed, rCase.m_bPixels, rCase.m_fSize);
        // Placed directly on the layer, so an offset out of range is accepted here. SetContent has
        // to come afterwards, because its UpdateBar is what brings the offset back.
        oFixture.m_pPanel->GetScrollLayer()->SetPosition(0, rCase.m_iOffsetBefore);
        oFixture.SetContent(rCase.m_iContent);
        const oCUIScrollBar& rBar = *oFixture.m_pPanel->GetScrollBar();
        EXPECT_FLOAT_EQ(rBar.m_fThumbRatio, rCase.m_fRatio) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rBar.m_fThumbRatio2, rCase.m_fRatio2) << rCase.m_pName;
        EXPECT_EQ(rBar.m_bDualRatio, rCase.m_bFixed) << rCase.m_pName;
        EXPECT_EQ(oFixture.Offset(), rCase.m_iOffset) << rCase.m_pName;
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->m_fPositionSpeed, 2.0f) << rCase.m_pName;
        // The offset speed is in pixels a second and scales with the content: a speed of 2 gives
        // 1000 for a length of 500 and 240 for 120.
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->m_fOffsetSpeed, 2.0f * rCase.m_iContent) << rCase.m_pName;
    }
}

// A panel without content length shows a full bar at value 0, also when
// anchored at the end (whose bar starts at 1).
TEST(oCUIScrollPanel, NoContentLengthShowsAFullBarAtValueZero)
{
    for (const bool bAnchorEnd : {false, true})
    {
        oSPanelFixture oFixture(1, bAnchorEnd);
        // A value that is neither end, so that the expected 0 can only come from the update.
        oFixture.m_pPanel->GetScrollBar()->m_fPosition = 0.7f;
        oFixture.SetContent(0);
        const oCUIScrollBar& rBar = *oFixture.m_pPanel->GetScrollBar();
        EXPECT_FLOAT_EQ(rBar.m_fThumbRatio, 1.0f) << bAnchorEnd;
        EXPECT_EQ(rBar.m_fPosition, 0.0f) << bAnchorEnd;
    }
}

TEST(oCUIScrollPanel, EnsureVisibleScrollsAtOnceOrAnimatesToTheRows)
{
    // At once without a scroll speed.
    {
        oSPanelFixture oFixture;
        // Row 400 has to meet the lower edge of the mask: 200 - 400 = -200, which is 200 of the
        // 300 pixels of travel. The view then spans 200 to 400, so 250 to 300 needs no scroll,
        // while 100 to 150 lies above it and brings row 100 to the top edge.
        oFixture.m_pPanel->EnsureVisible(350, 400);
        EXPECT_EQ(oFixture.Offset(), -200);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 200.0f / 300.0f);
        oFixture.m_pPanel->EnsureVisible(250, 300); // in view: nothing
        EXPECT_EQ(oFixture.Offset(), -200);
        oFixture.m_pPanel->EnsureVisible(100, 150);
        EXPECT_EQ(oFixture.Offset(), -100);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 100.0f / 300.0f);
        // The offset follows the rows even before the start of the content, to 50, and is not held
        // in range as UpdateBar would do. Only the bar's position is limited to 0.
        oFixture.m_pPanel->EnsureVisible(-50, 10);
        EXPECT_EQ(oFixture.Offset(), 50);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 0.0f);
    }
    // Rows far past the end of a mask of negative height: the offset stops
    // at the end of the 32-bit range and the bar at its end.
    {
        oSPanelFixture oFixture;
        oFixture.m_pPanel->SetSize(300, -1000);
        oFixture.SetContent(500);
        // -1000 - INT32_MAX lies below the 32-bit range, so the subtraction needs a wider type or
        // a check before the result is stored.
        oFixture.m_pPanel->EnsureVisible(0, INT32_MAX);
        EXPECT_EQ(oFixture.Offset(), INT32_MIN);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 1.0f);
    }
    // Content that fits has no travel: the bar stays at the start.
    {
        oSPanelFixture oFixture;
        oFixture.SetContent(200);
        // 200 - 250 gives the offset of -50. The travel is 200 - 200 = 0, so the position cannot
        // be found by dividing by it.
        oFixture.m_pPanel->EnsureVisible(150, 250);
        EXPECT_EQ(oFixture.Offset(), -50);
        EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 0.0f);
    }
    // With a speed of 0.5 layer lengths a second: 250 pixels a second.
    struct oSFrame
    {
        float m_fDelta;
        int32_t m_iOffset;
        float m_fPosition;
        bool m_bAnimating;
    };
    static const oSFrame s_aFrames[] = {
        {0.2f, -50, 1.0f / 6.0f, true},    // a quarter of the way
        {0.4f, -150, 0.5f, true},          // three quarters
        {1.0f, -200, 200.0f / 300.0f, false}, // more than what is left: snaps and stops
        {1.0f, -200, 200.0f / 300.0f, false}, // stopped
    };
    oSPanelFixture oFixture(1, false, 0.5f);
    oFixture.m_pPanel->EnsureVisible(350, 400);
    EXPECT_TRUE(oFixture.m_pPanel->m_bAnimating);
    EXPECT_EQ(oFixture.Offset(), 0) << "nothing moves before a frame";
    for (const oSFrame& rFrame : s_aFrames)
    {
        oSTime oTime;
        oTime.m_fDelta = rFrame.m_fDelta;
        // Goes through the desktop rather than calling Animate, so the frames also depend on the
        // panel being on the update list. At 250 pixels a second, 0.2 s moves 50 and 0.4 s another
        // 100; the last 50 are fewer than the 250 of a full second, so the layer lands on the
        // target.
        oFixture.m_oDesktop.Update(oTime);
        EXPECT_EQ(oFixture.Offset(), rFrame.m_iOffset) << rFrame.m_fDelta;
        EXPECT_NEAR(oFixture.m_pPanel->GetScrollBar()->m_fPosition, rFrame.m_fPosition, 1e-5f) << rFrame.m_fDelta;
        EXPECT_EQ(oFixture.m_pPanel->m_bAnimating, rFrame.m_bAnimating) << rFrame.m_fDelta;
    }
    // An offset speed of 0 jumps in the next frame.
    oFixture.m_pPanel->EnsureVisible(0, 10);
    // Cleared after EnsureVisible, which has already set the target. At a speed of 0 no number of
    // frames would cover the distance, so Animate has to jump.
    oFixture.m_pPanel->m_fOffsetSpeed = 0.0f;
    oSTime oTime;
    oTime.m_fDelta = 0.01f;
    oFixture.m_pPanel->Animate(oTime);
    EXPECT_EQ(oFixture.Offset(), 0);
    EXPECT_FLOAT_EQ(oFixture.m_pPanel->GetScrollBar()->m_fPosition, 0.0f);
    EXPECT_FALSE(oFixture.m_pPanel->m_bAnimating);
}

// The list must hold the panel once while it and its parents are visible and it is in the tree.
// Each way in or out is compared with the count taken before the panel existed.
TEST(oCUIScrollPanel, IsOnTheUpdateListExactlyWhileShownInItsWholeTree)
{
    oCUIDesktop oDesktop;
    const uint32_t uBase = oDesktop.GetUpdateCount();
    oCUIWindow* pParent = oDesktop.CreateChild<oCUIWindow>();
    oCUIScrollPanel* pPanel = pParent->CreateChild<oCUIScrollPanel>();
    EXPECT_TRUE(pPanel->IsAnimationRegistered());
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase + 1);
    pPanel->SetVisible(false, true);
    EXPECT_FALSE(pPanel->IsAnimationRegistered());
    // The parent is hidden first, so showing the panel itself must not register it. Showing the
    // parent later has to reach down and do so.
    pParent->SetVisible(false, true);
    pPanel->SetVisible(true, true);
    EXPECT_FALSE(pPanel->IsAnimationRegistered()) << "under a hidden parent";
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase);
    pParent->SetVisible(true, true);
    EXPECT_TRUE(pPanel->IsAnimationRegistered());
    pPanel->SetVisible(true, true);
    pParent->SetVisible(true, true);
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase + 1) << "registered once";
    // Out of the tree and back; then gone.
    pParent->RemoveChild(pPanel);
    EXPECT_FALSE(pPanel->IsAnimationRegistered());
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase);
    pParent->AddChild(pPanel);
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase + 1);
    delete pPanel;
    EXPECT_EQ(oDesktop.GetUpdateCount(), uBase);
    // A desktop that goes first takes the panels off its list.
    oCUIDesktop* pDesktop = new oCUIDesktop;
    pDesktop->CreateChild<oCUIScrollPanel>();
    delete pDesktop;
}
