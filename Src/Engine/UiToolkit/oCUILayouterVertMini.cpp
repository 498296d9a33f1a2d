/*
 * Stacks the visible children in one column and stretches each across the client width. Measure
 * takes the widest extent and the sum of the heights; Arrange gives each child its position and
 * size before running its layouter.
 */
#include "Engine/UiToolkit/oCUILayouterVertMini.h"

#include "Engine/UiToolkit/oUILayoutChild.h"

using namespace oUILayoutChild;

void oCUILayouterVertMini::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    int64_t iWidth = 0, iHeight = 0;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iWidth = iExtentWidth > iWidth ? iExtentWidth : iWidth;
        iHeight += iExtentHeight;
    }
    RaiseToOwnFloor(a_rWindow, iWidth, iHeight, a_riWidth, a_riHeight);
}

void oCUILayouterVertMini::Arrange(oCUIWindow& a_rWindow) const
{
    const int64_t iClientWidth = ClientWidth(a_rWindow);
    int64_t iY = 0;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int32_t iWidth = 0, iHeight = 0;
        pChild->GetPreferredSize(iWidth, iHeight);
        Place(*pChild, pChild->m_aiMargins[oCUIWindow::SideLeft], iY + pChild->m_aiMargins[oCUIWindow::SideTop]);
        // A client width of 200 with side margins of 5 and 10 leaves 185; the preferred width
        // plays no part here.
        pChild->m_iWidth = oUIClamp32(iClientWidth - pChild->m_aiMargins[oCUIWindow::SideRight] -
                                      pChild->m_aiMargins[oCUIWindow::SideLeft]);
        pChild->m_iHeight = iHeight;
        // Runs after the size is set, because the child's layouter divides up that size.
        ArrangeInside(*pChild);
        iY += int64_t(pChild->m_aiMargins[oCUIWindow::SideTop]) + iHeight + pChild->m_aiMargins[oCUIWindow::SideBottom];
    }
}
