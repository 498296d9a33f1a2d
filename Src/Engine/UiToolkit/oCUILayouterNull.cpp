/*
 * Leaves the children where they are unless the window's right or bottom edge has moved. Arrange
 * compares the present rectangle with m_oPrevRect and passes the two differences on to the
 * anchored children, so it relies on m_oPrevRect still holding the earlier rectangle when it runs.
 */
#include "Engine/UiToolkit/oCUILayouterNull.h"

#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUIExtent.h"

void oCUILayouterNull::Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const
{
    a_riWidth = oUIClamp32(int64_t(a_rWindow.m_iWidth) - a_rWindow.m_aiSpacings[oCUIWindow::SideLeft] -
                           a_rWindow.m_aiSpacings[oCUIWindow::SideRight]);
    a_riHeight = oUIClamp32(int64_t(a_rWindow.m_iHeight) - a_rWindow.m_aiSpacings[oCUIWindow::SideTop] -
                            a_rWindow.m_aiSpacings[oCUIWindow::SideBottom]);
}

void oCUILayouterNull::Arrange(oCUIWindow& a_rWindow) const
{
    const oSUIRect& rPrev = a_rWindow.m_oPrevRect;
    // Edges are compared, not widths: 10 + 130 now against 10 + 100 before gives 30.
    const int64_t iDx = (int64_t(a_rWindow.m_iX) + a_rWindow.m_iWidth) - (int64_t(rPrev.m_iX) + rPrev.m_iWidth);
    const int64_t iDy = (int64_t(a_rWindow.m_iY) + a_rWindow.m_iHeight) - (int64_t(rPrev.m_iY) + rPrev.m_iHeight);
    if (iDx == 0 && iDy == 0)
        return;
    // A child's SetWidth lays it out and runs its resize handlers, which may
    // change this list or destroy the window: a tree walk.
    oCUIWindowWalk oWalk(a_rWindow);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
    {
        const uint32_t uAnchors = pChild->m_uAnchors;
        if (uAnchors != 0)
        {
            // Bits 2 and 3 hold the horizontal anchor, bits 0 and 1 the vertical one.
            const uint32_t uHorizontal = (uAnchors >> 2) & 3u;
            const uint32_t uVertical = uAnchors & 3u;
            // A moved child has its previous rectangle shifted along, so an anchor layouter of its
            // own sees no edge change from the move. A stretched one goes through SetWidth
            // instead, which lays it out.
            if (iDx != 0 && uHorizontal == oCUIWindow::AnchorStretch)
                pChild->SetWidth(oUIClamp32(int64_t(pChild->m_iWidth) + iDx));
            else if (iDx != 0 && uHorizontal == oCUIWindow::AnchorEnd)
                pChild->m_iX = pChild->m_oPrevRect.m_iX = oUIClamp32(int64_t(pChild->m_iX) + iDx);
            if (!oWalk.Current())
                continue; // the width's handlers took it
            if (iDy != 0 && uVertical == oCUIWindow::AnchorStretch)
                pChild->SetHeight(oUIClamp32(int64_t(pChild->m_iHeight) + iDy));
            else if (iDy != 0 && uVertical == oCUIWindow::AnchorEnd)
                pChild->m_iY = pChild->m_oPrevRect.m_iY = oUIClamp32(int64_t(pChild->m_iY) + iDy);
        }
    }
}
