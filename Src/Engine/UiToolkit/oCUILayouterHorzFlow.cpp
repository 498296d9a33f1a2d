/*
 * Places the visible children left to right and starts a new row when the next one would pass the
 * client width. Measure computes a size and changes no child, while Arrange walks the children
 * with the same break test and sets positions. Both add up in 64 bits, so that large sizes and
 * margins cannot wrap around before the final clamp.
 */
#include "Engine/UiToolkit/oCUILayouterHorzFlow.h"

#include "Engine/UiToolkit/oUILayoutChild.h"

using namespace oUILayoutChild;

void oCUILayouterHorzFlow::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    const int64_t iClientWidth = ClientWidth(a_rWindow);
    int64_t iX = 0, iRow = 0, iLast = 0, iWidth = 0, iHeight = 0;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iLast = iExtentHeight;
        // A child that ends exactly on the client width still fits: at a width of 100, children of
        // 60 and 40 share a row.
        if (iX + iExtentWidth > iClientWidth)
        {
            iHeight += iRow;
            iWidth = iX;
            iX = 0;
            iRow = 0;
        }
        iRow = iExtentHeight > iRow ? iExtentHeight : iRow;
        iX += iExtentWidth;
    }
    iWidth = iX > iWidth ? iX : iWidth;
    iHeight += iLast;
    int32_t iClampedWidth = 0, iClampedHeight = 0;
    // Each axis is raised on its own to the window's clamped content size, so the result is never
    // below it.
    a_rWindow.GetClampedContentSize(iClampedWidth, iClampedHeight);
    a_riWidth = oUIClamp32(iWidth > iClampedWidth ? iWidth : iClampedWidth);
    a_riHeight = oUIClamp32(iHeight > iClampedHeight ? iHeight : iClampedHeight);
}

void oCUILayouterHorzFlow::Arrange(oCUIWindow& a_rWindow) const
{
    const int64_t iClientWidth = ClientWidth(a_rWindow);
    int64_t iTop = 0, iX = 0, iRow = 0;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iRow = iExtentHeight > iRow ? iExtentHeight : iRow;
        if (iX + iExtentWidth > iClientWidth)
        {
            iTop += iRow;
            iX = 0;
            iRow = iExtentHeight;
        }
        Place(*pChild, iX + pChild->m_aiMargins[oCUIWindow::SideLeft], iTop + pChild->m_aiMargins[oCUIWindow::SideTop]);
        iX += iExtentWidth;
    }
}
