/*
 * Stacks the visible children downwards and starts a new column to the right when the next one
 * would pass the window's height. Measure keeps running sums without touching a child; Arrange
 * uses the same limit and sets positions only, so the children's sizes must be set beforehand.
 */
#include "Engine/UiToolkit/oCUILayouterVertFlow.h"

#include "Engine/UiToolkit/oUILayoutChild.h"

using namespace oUILayoutChild;

void oCUILayouterVertFlow::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    const int64_t iFullHeight = a_rWindow.m_iHeight;
    int64_t iY = 0, iColumn = 0, iWidth = 0, iHeight = 0, iLast = 0;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        // iY already includes this child when the limit is tested, so the height of the column it
        // leaves is kept from before it.
        const int64_t iBefore = iY;
        iY += iExtentHeight;
        if (iY > iFullHeight)
        {
            iWidth += iColumn;
            iHeight = iBefore;
            iY = 0;
            iColumn = 0;
        }
        iLast = iExtentWidth;
        iColumn = iExtentWidth > iColumn ? iExtentWidth : iColumn;
    }
    iWidth += iLast;
    iHeight = iY > iHeight ? iY : iHeight;
    RaiseToOwnFloor(a_rWindow, iWidth, iHeight, a_riWidth, a_riHeight);
}

void oCUILayouterVertFlow::Arrange(oCUIWindow& a_rWindow) const
{
    const int64_t iFullHeight = a_rWindow.m_iHeight;
    int64_t iLeft = 0, iY = 0, iColumn = 0;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iColumn = iExtentWidth > iColumn ? iExtentWidth : iColumn;
        // Reaching the limit exactly is not passing it: in a height of 100, children of 60 and 40
        // stay in one column.
        if (iY + iExtentHeight > iFullHeight)
        {
            iLeft += iColumn;
            iColumn = iExtentWidth;
            iY = 0;
        }
        Place(*pChild, iLeft + pChild->m_aiMargins[oCUIWindow::SideLeft], iY + pChild->m_aiMargins[oCUIWindow::SideTop]);
        iY += iExtentHeight;
    }
}
