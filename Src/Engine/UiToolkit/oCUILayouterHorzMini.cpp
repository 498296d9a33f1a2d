/*
 * Lines the visible children up in one row, from the left until the right-aligned index and from
 * the right edge after it. Measure sums the widths and takes the greatest height; Arrange calls it
 * again to learn how much width is free for the stretched child, then sizes, places and lays out
 * the children in one pass.
 */
#include "Engine/UiToolkit/oCUILayouterHorzMini.h"

#include "Engine/UiToolkit/oUILayoutChild.h"

using namespace oUILayoutChild;

void oCUILayouterHorzMini::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    int64_t iWidth = 0, iHeight = 0;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        int64_t iExtentWidth = 0, iExtentHeight = 0;
        Extent(*pChild, iExtentWidth, iExtentHeight);
        iWidth += iExtentWidth;
        iHeight = iExtentHeight > iHeight ? iExtentHeight : iHeight;
    }
    RaiseToOwnFloor(a_rWindow, iWidth, iHeight, a_riWidth, a_riHeight);
}

void oCUILayouterHorzMini::Arrange(oCUIWindow& a_rWindow) const
{
    const int64_t iClientWidth = ClientWidth(a_rWindow);
    const int64_t iClientHeight = ClientHeight(a_rWindow);
    const bool bStretch = m_iStretch != kiNoStretch;
    int64_t iFree = 0;
    if (bStretch)
    {
        int32_t iMeasuredWidth = 0, iMeasuredHeight = 0;
        Measure(iMeasuredWidth, iMeasuredHeight, a_rWindow);
        // With a client width of 300 and a measured 220 the stretched child gets 80 more; a row
        // too wide for the client gives 0.
        iFree = iClientWidth - iMeasuredWidth;
        iFree = iFree < 0 ? 0 : iFree;
    }
    // A stretch of -1 among 4 children gives index 3, the last one.
    const int64_t iStretchIndex =
        bStretch ? (m_iStretch < 0 ? int64_t(m_iStretch) + a_rWindow.GetChildCount() : int64_t(m_iStretch)) : -1;
    int64_t iX = 0;
    bool bGoingRight = true;
    int64_t iIndex = -1;
    for (oCUIWindow* pChild : a_rWindow.GetChildren())
    {
        ++iIndex;
        if (!pChild->IsVisible())
            continue;
        const int32_t* aiMargins = pChild->m_aiMargins;
        int32_t iPreferredWidth = 0, iPreferredHeight = 0;
        pChild->GetPreferredSize(iPreferredWidth, iPreferredHeight);
        int64_t iWidth = iPreferredWidth;
        if (iIndex == m_iRightAligned)
        {
            bGoingRight = false;
            // With a client width of 300, a child 50 wide and a right margin of 5 this gives 245,
            // and later children count down from there.
            iX = iClientWidth - iWidth - aiMargins[oCUIWindow::SideRight];
        }
        else if (bGoingRight)
            iX += aiMargins[oCUIWindow::SideLeft];
        else
            iX -= int64_t(aiMargins[oCUIWindow::SideRight]) + iWidth;
        if (bStretch && iIndex == iStretchIndex)
            iWidth += iFree;
        const int64_t iY = aiMargins[oCUIWindow::SideTop] + (iClientHeight - iPreferredHeight) / 2;
        pChild->m_iHeight =
            oUIClamp32(int64_t(iPreferredHeight) - aiMargins[oCUIWindow::SideTop] - aiMargins[oCUIWindow::SideBottom]);
        pChild->m_iWidth = oUIClamp32(iWidth);
        Place(*pChild, iX, iY);
        // The size must stand before the child's own layouter runs, since layouters work from it.
        ArrangeInside(*pChild);
        if (bGoingRight)
            iX += int64_t(aiMargins[oCUIWindow::SideRight]) + iWidth;
        else
            iX -= aiMargins[oCUIWindow::SideLeft];
    }
}
