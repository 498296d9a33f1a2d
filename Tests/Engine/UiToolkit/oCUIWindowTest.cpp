/*
 * Checks the basic window tree and its geometry: parent and desktop links, front order,
 * visibility, desktop coordinates and the client-area layout. Windows are made with new and handed
 * to a parent, which then owns them; only a window taken out again has to be deleted by the test.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <gtest/gtest.h>

#include <vector>


TEST(oCUIWindow, ChildrenTakeTheParentAndTheDesktopOfTheirTree)
{
    oCUIDesktop oDesktop;
    EXPECT_EQ(oDesktop.GetDesktop(), &oDesktop);
    // The desktop itself does not take the mouse.
    EXPECT_EQ(oDesktop.m_uFlags & oCUIWindow::FlagTakesMouse, 0u);

    oCUIWindow* pPanel = new oCUIWindow();
    oCUILabel* pLabel = new oCUILabel();
    pLabel->SetName("TITLE");
    pLabel->SetText("Hello");
    ASSERT_TRUE(pPanel->AddChild(pLabel));
    // The panel is not in a desktop yet; adding it below must pass the desktop on to the label
    // too.
    EXPECT_EQ(pLabel->GetDesktop(), nullptr);
    ASSERT_TRUE(oDesktop.AddChild(pPanel));
    EXPECT_EQ(pPanel->GetDesktop(), &oDesktop);
    EXPECT_EQ(pLabel->GetDesktop(), &oDesktop);
    EXPECT_EQ(oDesktop.FindDescendant("TITLE"), pLabel);
    EXPECT_EQ(oDesktop.FindDescendant("MISSING"), nullptr);

    // No window becomes its own ancestor.
    EXPECT_FALSE(pLabel->AddChild(pPanel));
    EXPECT_FALSE(pPanel->AddChild(pPanel));
    EXPECT_EQ(pPanel->GetParent(), &oDesktop);

    // Moving a child to another parent takes it from the first.
    oCUIWindow* pOther = new oCUIWindow();
    oDesktop.AddChild(pOther);
    pOther->AddChild(pLabel);
    EXPECT_EQ(pPanel->GetChildren().Count(), 0u);
    EXPECT_EQ(pLabel->GetParent(), pOther);

    EXPECT_TRUE(oDesktop.RemoveChild(pOther));
    EXPECT_EQ(pOther->GetDesktop(), nullptr);
    EXPECT_EQ(pLabel->GetDesktop(), nullptr);
    // A second removal finds no such child and reports false.
    EXPECT_FALSE(oDesktop.RemoveChild(pOther));
    delete pOther; // and its label with it
}

TEST(oCUIWindow, BringToFrontAndShownInTree)
{
    oCUIDesktop oDesktop;
    oCUIWindow* pA = new oCUIWindow();
    oCUIWindow* pB = new oCUIWindow();
    oCUIWindow* pInner = new oCUIWindow();
    oDesktop.AddChild(pA);
    oDesktop.AddChild(pB);
    pA->AddChild(pInner);
    pA->BringToFront();
    EXPECT_EQ(oDesktop.GetLastChild(), pA);
    EXPECT_TRUE(pInner->IsShownInTree());
    pA->SetVisible(false, true);
    EXPECT_FALSE(pInner->IsShownInTree());
    // Hiding the parent leaves the child's own flag set, so the child shows again with its parent.
    EXPECT_TRUE(pInner->IsVisible());
}

TEST(oCUIWindow, DesktopPositionAddsAncestorsSpacingAndScroll)
{
    oCUIDesktop oDesktop;
    oCUIWindow* pOuter = new oCUIWindow();
    oCUIWindow* pInner = new oCUIWindow();
    oDesktop.AddChild(pOuter);
    pOuter->AddChild(pInner);
    pOuter->m_iX = 100;
    pOuter->m_iY = 50;
    pOuter->m_aiSpacings[oCUIWindow::SideLeft] = 4;
    pOuter->m_aiSpacings[oCUIWindow::SideTop] = 6;
    pOuter->m_iScrollY = -20;
    pInner->m_iX = 10;
    pInner->m_iY = 20;
    int32_t iX = 0, iY = 0;
    // Each ancestor adds its position, its left or top spacing and its scroll: x is 114 and y is
    // 56.
    pInner->GetRootPosition(iX, iY);
    EXPECT_EQ(iX, 10 + 100 + 4);
    EXPECT_EQ(iY, 20 + 50 + 6 - 20);
}

TEST(oCUILayoutWindow, ChildrenFillTheClientAreaInsideTheirMargins)
{
    oCUILayoutWindow oLayer;
    oLayer.SetSize(1024, 576);
    oLayer.m_aiSpacings[oCUIWindow::SideLeft] = 10;
    oLayer.m_aiSpacings[oCUIWindow::SideRight] = 10;
    oCUIWindow* pChild = new oCUIWindow();
    pChild->m_aiMargins[oCUIWindow::SideTop] = 6;
    oLayer.AddChild(pChild);
    oLayer.Layout();
    EXPECT_EQ(pChild->m_iX, 0);
    EXPECT_EQ(pChild->m_iY, 6);
    // 1024 less two spacings of 10 is 1004, and 576 less the top margin of 6 is 570. Positions
    // count from the client area, so x stays 0.
    EXPECT_EQ(pChild->m_iWidth, 1004);
    EXPECT_EQ(pChild->m_iHeight, 570);

    // Subtracting these extremes would overflow 32 bits; the width must end at 0, neither negative
    // nor wrapped round.
    oLayer.m_iWidth = INT32_MIN;
    oLayer.m_aiSpacings[oCUIWindow::SideRight] = INT32_MAX;
    oLayer.Layout();
    EXPECT_EQ(pChild->m_iWidth, 0);
}
