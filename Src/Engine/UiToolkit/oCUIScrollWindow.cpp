/*
 * Scrolls a window by changing its own content offset and paints the bar over its right-hand
 * column. Each Render draws the window, measures the children, clamps the offset and then draws
 * the bar. Mouse steps go to the scroll area first and reach the children only if no drag is
 * involved; they work with the content size of the latest measure. A drag lives in m_bDragging
 * from the press to the release, across many HandleMouse calls.
 */
#include "Engine/UiToolkit/oCUIScrollWindow.h"

#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUILayoutChild.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cmath>

namespace
{
// Sums and differences here are made in 64 bits and saturated on the way back, so extreme
// positions cannot wrap round.
int32_t AreaClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

using oUILayoutChild::ClientHeight;
using oUILayoutChild::ClientWidth;

void AreaCursor(int32_t a_iIndex)
{
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_pfnSetStandardCursor)
        rState.m_pfnSetStandardCursor(a_iIndex);
}

// The capture is a slot that the input state points to; null releases it, and without a slot
// nothing happens.
void AreaCapture(oCUIWindow* a_pWindow)
{
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_ppCapture)
        *rState.m_ppCapture = a_pWindow;
}
} // namespace

// A view of 200 over content of 300 gives 300 / (600 - 200) = 0.75. The doubles keep twice the
// content from overflowing.
float oSUIScrollArea::GetThumbRatio(int32_t a_iVisible, int32_t a_iContent)
{
    if (a_iContent <= a_iVisible)
        return 1.0f;
    return float(double(a_iContent) / (2.0 * double(a_iContent) - double(a_iVisible)));
}

// With that view and content the thumb is 150 long. At the end offset, -100, its start is -100 *
// (200 - 150) / (200 - 300) = 50, or 0.25 of the track, and 0.25 + 0.75 fills it exactly.
float oSUIScrollArea::GetThumbStart(int32_t a_iOffset, int32_t a_iVisible, int32_t a_iContent)
{
    // Also keeps both divisors below from being 0.
    if (a_iContent <= a_iVisible || a_iVisible <= 0)
        return 0.0f;
    const int64_t iThumb = int64_t(double(GetThumbRatio(a_iVisible, a_iContent)) * a_iVisible);
    const int64_t iStart = int64_t(a_iOffset) * (int64_t(a_iVisible) - iThumb) / (int64_t(a_iVisible) - a_iContent);
    return float(double(iStart) / double(a_iVisible));
}

void oSUIScrollArea::MeasureContent()
{
    // Starting at 0 means that an empty window, or children lying wholly left of or above the
    // origin, measure 0 and never less.
    int64_t iRight = 0, iBottom = 0;
    if (m_pOwner)
        for (const oCUIWindow* pChild = m_pOwner->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (!pChild->IsVisible())
                continue;
            const int64_t iChildRight = int64_t(pChild->m_iX) + pChild->m_iWidth;
            const int64_t iChildBottom = int64_t(pChild->m_iY) + pChild->m_iHeight;
            iRight = iChildRight > iRight ? iChildRight : iRight;
            iBottom = iChildBottom > iBottom ? iChildBottom : iBottom;
        }
    m_iContentWidth = AreaClamp(iRight);
    m_iContentHeight = AreaClamp(iBottom);
}

// Relies on a current MeasureContent. A client height of 200 and content of 300 allow offsets from
// -100 to 0, so -250 becomes -100 and 20 becomes 0; content that fits allows only 0.
void oSUIScrollArea::ClampOffset()
{
    if (!m_pOwner)
        return;
    const int64_t iWidth = ClientWidth(*m_pOwner), iHeight = ClientHeight(*m_pOwner);
    const int64_t iMinX = m_iContentWidth > iWidth ? iWidth - m_iContentWidth : 0;
    const int64_t iMinY = m_iContentHeight > iHeight ? iHeight - m_iContentHeight : 0;
    const int64_t iX = m_pOwner->m_iScrollX, iY = m_pOwner->m_iScrollY;
    m_pOwner->m_iScrollX = AreaClamp(iX < iMinX ? iMinX : iX > 0 ? 0 : iX);
    m_pOwner->m_iScrollY = AreaClamp(iY < iMinY ? iMinY : iY > 0 ? 0 : iY);
}

bool oSUIScrollArea::HandleMouse(int32_t a_iX, int32_t, const oSUIMouseState& a_rMouse)
{
    if (!m_pOwner)
        return false;
    oCUIWindow& rOwner = *m_pOwner;
    // Kept from the start of the step, so that the release that ends a drag is still reported as
    // taken and does not reach the children.
    const bool bWasDragging = m_bDragging;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const bool bOverBar = int64_t(a_iX) > ClientWidth(rOwner);
    if (rOwner.m_iHeight < m_iContentHeight && (bOverBar || m_bDragging))
        AreaCursor(1);
    if (!rLeft.m_bPressed || m_bDragging)
    {
        if (a_rMouse.m_iWheel != 0 && (oCUIWindow::GetFocus() == &rOwner || rOwner.HasFocusWithin()))
        {
            const oCUIDesktop* pDesktop = rOwner.GetDesktop();
            const int64_t iDesktopStep = pDesktop ? pDesktop->m_iHeight / 10 : 0;
            const int64_t iWindowStep = rOwner.m_iHeight / 2;
            // The smaller of a tenth of the desktop's height and half the window's: 108 for a
            // desktop of 1080 and a window of 400. A positive wheel raises the offset, towards the
            // top. Without a desktop the step is 0.
            const int64_t iStep = iDesktopStep < iWindowStep ? iDesktopStep : iWindowStep;
            rOwner.m_iScrollY = AreaClamp(int64_t(rOwner.m_iScrollY) + int64_t(a_rMouse.m_iWheel) * iStep);
        }
    }
    else if (bOverBar)
    {
        // The focus change can run handlers that destroy the owner, and this area with it when it
        // is a member. The early return then touches no member, and true keeps the caller from
        // passing the step on.
        oCUIWindowHold oHold(rOwner);
        oCUIWindow::SetFocus(&rOwner);
        if (!oHold.Stands())
            return true;
        m_bDragging = true;
        AreaCapture(&rOwner);
    }
    const int64_t iClientHeight = ClientHeight(rOwner);
    if (m_bDragging && iClientHeight < m_iContentHeight)
    {
        const oCUIDesktop* pDesktop = rOwner.GetDesktop();
        const float fMove = pDesktop ? pDesktop->m_afMouseMovement[1] : 0.0f;
        // A movement that is not finite or is huge counts as none, since casting it to an integer
        // could be undefined.
        const int64_t iMove = std::isfinite(fMove) && std::fabs(fMove) < 1e9f ? int64_t(fMove) : 0;
        const float fRatio = GetThumbRatio(AreaClamp(iClientHeight), m_iContentHeight);
        // The thumb's travel; none (a window of height 0) moves nothing.
        const int64_t iTravel = int64_t((1.0 - double(fRatio)) * double(rOwner.m_iHeight));
        // Scales the pointer's way to the content's. With a client and window height of 200 and
        // content of 300 the thumb travels 50 while the content travels 100, so moving 10 down
        // lowers the offset by 20.
        if (iTravel != 0)
            rOwner.m_iScrollY =
                AreaClamp(int64_t(rOwner.m_iScrollY) - (m_iContentHeight - iClientHeight) * iMove / iTravel);
    }
    // The wheel and the drag above write offsets without limits; this one call bounds both.
    ClampOffset();
    // Tested after the movement, so the step with the release still scrolls.
    if (m_bDragging && rLeft.m_bReleased)
    {
        AreaCursor(0);
        m_bDragging = false;
        AreaCapture(nullptr);
    }
    return bWasDragging || m_bDragging;
}

void oSUIScrollArea::DrawBar(oIUIDrawer& a_rDrawer) const
{
    if (!m_pOwner)
        return;
    const oCUIWindow& rOwner = *m_pOwner;
    const int32_t iBar = oCUIScrollWindow::kiBarWidth;
    const int32_t iLeft = AreaClamp(int64_t(a_rDrawer.m_aiOrigin[0]) + rOwner.m_iWidth - iBar);
    const int32_t iTop = a_rDrawer.m_aiOrigin[1];
    const int32_t iHeight = rOwner.m_iHeight;
    const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f), oGrey(0.5f, 0.5f, 0.5f, 1.0f);
    // The order matters: the track covers the children's pixels, then come the frame and the thumb
    // on top.
    a_rDrawer.FillRectangle(iLeft, iTop, iBar, iHeight, oWhite);
    // The frame, a unit thick (the drawer's scale in pixels).
    const int32_t iLine = 1;
    a_rDrawer.FillRectangle(iLeft, iTop, iBar, iLine, oGrey);
    a_rDrawer.FillRectangle(iLeft, AreaClamp(int64_t(iTop) + iHeight - iLine), iBar, iLine, oGrey);
    a_rDrawer.FillRectangle(iLeft, iTop, iLine, iHeight, oGrey);
    a_rDrawer.FillRectangle(AreaClamp(int64_t(iLeft) + iBar - iLine), iTop, iLine, iHeight, oGrey);
    const int32_t iVisible = AreaClamp(ClientHeight(rOwner));
    const float fRatio = GetThumbRatio(iVisible, m_iContentHeight);
    const float fStart = GetThumbStart(rOwner.m_iScrollY, iVisible, m_iContentHeight);
    // The thumb starts 2 lower and is 2 shorter, so its bottom stays put: with a track and view of
    // 200, content of 300 and the end offset it runs from 52 for 148, down to 200.
    const int64_t iThumbTop = int64_t(iTop) + int64_t(double(iHeight) * fStart) + 2;
    const int64_t iThumbHeight = int64_t(double(fRatio) * iHeight) - 2;
    a_rDrawer.FillRectangle(AreaClamp(int64_t(iLeft) + 1), AreaClamp(iThumbTop), 12, AreaClamp(iThumbHeight), oGrey);
}

oCUIScrollWindow::oCUIScrollWindow()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = 0;
    // The reserved right side is the bar's column; HandleMouse takes a point beyond the client
    // width as being on the bar.
    m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = kiBarWidth;
    SetLayouter(&oGetUILayouters().m_oNull);
    // Without an owner the area's measure is 0 and its other steps do nothing.
    m_oScrollArea.m_pOwner = this;
}

void oCUIScrollWindow::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    const bool bTaken = m_oScrollArea.HandleMouse(a_iX, a_iY, a_rMouse);
    if (!bTaken && oHold.Stands())
        oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
}

void oCUIScrollWindow::Render(oIUIDrawer& a_rDrawer)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::Render(a_rDrawer);
    // Not drawn (clipped away or bound to another view), or taken by a
    // draw handler: no bar either.
    if (!oHold.Stands() || a_rDrawer.m_aiClipRect[2] < 1 || a_rDrawer.m_aiClipRect[3] < 1 ||
        (m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView))
        return;
    // Measured anew because children may have changed since the last frame. They are already drawn
    // at this point, so an offset corrected here shows from the next frame on.
    m_oScrollArea.MeasureContent();
    m_oScrollArea.ClampOffset();
    if (ClientHeight(*this) < m_oScrollArea.m_iContentHeight)
        m_oScrollArea.DrawBar(a_rDrawer);
}

void oCUIScrollWindow::ScrollToEnd()
{
    m_oScrollArea.MeasureContent();
    // Deliberately beyond the lower limit; the clamp brings it to client minus content, or to 0
    // when everything fits.
    m_iScrollY = -m_oScrollArea.m_iContentHeight;
    m_oScrollArea.ClampOffset();
}
