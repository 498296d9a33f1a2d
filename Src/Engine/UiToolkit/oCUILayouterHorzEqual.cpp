/*
 * Sets visible children side by side in cells of equal width. Measure asks for the widest
 * preferred width once per child, and Arrange divides the client width by the same
 * GetChildCount(), so the two must keep using the same count.
 */
#include "Engine/UiToolkit/oCUILayouterHorzEqual.h"

#include "Engine/UiToolkit/oUILayoutChild.h"

using namespace oUILayoutChild;

void oCUILayouterHorzEqual::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    int64_t iWidest = 0, iHeight = 0;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int32_t iPreferredWidth = 0, iPreferredHeight = 0;
        pChild->GetPreferredSize(iPreferredWidth, iPreferredHeight);
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iWidest = iPreferredWidth > iWidest ? iPreferredWidth : iWidest;
        iHeight = iExtentHeight > iHeight ? iExtentHeight : iHeight;
    }
    // Preferred widths of 40 and 70 ask for 140, since each cell must hold the widest child. The
    // height is the largest single extent.
    RaiseToOwnFloor(a_rWindow, iWidest * a_rWindow.GetChildCount(), iHeight, a_riWidth, a_riHeight);
}

void oCUILayouterHorzEqual::Arrange(oCUIWindow& a_rWindow) const
{
    const int64_t iClientWidth = ClientWidth(a_rWindow);
    const int64_t iClientHeight = ClientHeight(a_rWindow);
    // A count of 0 must not reach the division. Its remainder is dropped: 100 pixels over 3
    // children give cells of 33 and leave 1 pixel at the right.
    const uint32_t uCount = a_rWindow.GetChildCount();
    // Unsigned division, as a width below 0 wraps: cells then come out huge
    // and are cut when written.
    const int64_t iCell = uCount == 0 ? iClientWidth : int64_t(uint32_t(int32_t(iClientWidth)) / uCount);
    int64_t iX = 0;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        const int32_t* aiMargins = pChild->m_aiMargins;
        // Margins are taken out of the child's own cell: in cells of 33 with side margins of 4,
        // the second child starts at 37 and is 25 wide.
        Place(*pChild, iX + aiMargins[oCUIWindow::SideLeft], aiMargins[oCUIWindow::SideTop]);
        pChild->m_iWidth = oUIClamp32(iCell - aiMargins[oCUIWindow::SideRight] - aiMargins[oCUIWindow::SideLeft]);
        pChild->m_iHeight =
            oUIClamp32(iClientHeight - aiMargins[oCUIWindow::SideBottom] - aiMargins[oCUIWindow::SideTop]);
        // Reached only by visible children, so a hidden one leaves no gap between its neighbours.
        iX += iCell;
    }
}
