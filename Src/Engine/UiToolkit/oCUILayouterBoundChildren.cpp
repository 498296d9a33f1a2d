/*
 * Starts from the window's clamped content size and grows it to the farthest right and bottom edge
 * of the children. Hidden children count too, and a child lying wholly at negative coordinates
 * cannot shrink the result.
 */
#include "Engine/UiToolkit/oCUILayouterBoundChildren.h"

#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUIExtent.h"

void oCUILayouterBoundChildren::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    int32_t iWidth = 0, iHeight = 0;
    a_rWindow.GetClampedContentSize(iWidth, iHeight);
    int64_t iW = iWidth < 0 ? 0 : iWidth;
    int64_t iH = iHeight < 0 ? 0 : iHeight;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        // A child at 10, 50 wide, with side margins of 5 each reaches 70. The sum is 64-bit so
        // that extreme positions cannot overflow.
        const int64_t iRight = int64_t(pChild->m_iX) + pChild->m_iWidth + pChild->m_aiMargins[oCUIWindow::SideLeft] +
                               pChild->m_aiMargins[oCUIWindow::SideRight];
        const int64_t iBottom = int64_t(pChild->m_iY) + pChild->m_iHeight + pChild->m_aiMargins[oCUIWindow::SideTop] +
                                pChild->m_aiMargins[oCUIWindow::SideBottom];
        iW = iRight > iW ? iRight : iW;
        iH = iBottom > iH ? iBottom : iH;
    }
    a_riWidth = oUIClamp32(iW);
    a_riHeight = oUIClamp32(iH);
}
