/*
 * Works out a window's client area and a child's size with margins, then writes the child's
 * position and runs its own layouter. Sizes and positions are summed in 64 bits, and oUIClamp32
 * cuts a result to 32 bits where it is stored in a window or returned as a final measure.
 */
#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oIUILayouter.h"
#include "Engine/UiToolkit/oUIExtent.h"

// What the row and column layouters share about one child.
namespace oUILayoutChild
{
// Can be negative, as nothing floors it at 0: a width of 10 with insets of 8 and 8 gives -6.
inline int64_t ClientWidth(const oCUIWindow& a_rWindow)
{
    return int64_t(a_rWindow.m_iWidth) - a_rWindow.m_aiSpacings[oCUIWindow::SideLeft] -
           a_rWindow.m_aiSpacings[oCUIWindow::SideRight];
}
inline int64_t ClientHeight(const oCUIWindow& a_rWindow)
{
    return int64_t(a_rWindow.m_iHeight) - a_rWindow.m_aiSpacings[oCUIWindow::SideTop] -
           a_rWindow.m_aiSpacings[oCUIWindow::SideBottom];
}
// Preferred size plus margins.
inline void Extent(const oCUIWindow& a_rChild, int64_t& a_riWidth, int64_t& a_riHeight)
{
    int32_t iWidth = 0, iHeight = 0;
    a_rChild.GetPreferredSize(iWidth, iHeight);
    // The sums stay unclamped so that a layouter can add up several children before cutting.
    a_riWidth = int64_t(iWidth) + a_rChild.m_aiMargins[oCUIWindow::SideLeft] + a_rChild.m_aiMargins[oCUIWindow::SideRight];
    a_riHeight = int64_t(iHeight) + a_rChild.m_aiMargins[oCUIWindow::SideTop] + a_rChild.m_aiMargins[oCUIWindow::SideBottom];
}
// The measure raised to the insets plus the clamped content size.
inline void RaiseToOwnFloor(const oCUIWindow& a_rWindow, int64_t a_iWidth, int64_t a_iHeight, int32_t& a_riWidth,
                            int32_t& a_riHeight)
{
    int32_t iFloorWidth = 0, iFloorHeight = 0;
    a_rWindow.GetContentFrameSize(iFloorWidth, iFloorHeight);
    a_riWidth = oUIClamp32(a_iWidth > iFloorWidth ? a_iWidth : iFloorWidth);
    a_riHeight = oUIClamp32(a_iHeight > iFloorHeight ? a_iHeight : iFloorHeight);
}
inline void Place(oCUIWindow& a_rChild, int64_t a_iX, int64_t a_iY)
{
    // The previous rectangle takes the same clamped position, so both agree after placing.
    a_rChild.m_iX = a_rChild.m_oPrevRect.m_iX = oUIClamp32(a_iX);
    a_rChild.m_iY = a_rChild.m_oPrevRect.m_iY = oUIClamp32(a_iY);
}
// The child's own arrangement, unless it is suspended or closing.
inline void ArrangeInside(oCUIWindow& a_rChild)
{
    if (a_rChild.IsLayoutSuspended() || a_rChild.IsClosing())
        return;
    // The hook runs before GetLayouter is asked, so a layouter it installs is the one used.
    a_rChild.OnBeforeLayout();
    a_rChild.GetLayouter()->Arrange(a_rChild);
}
} // namespace oUILayoutChild
