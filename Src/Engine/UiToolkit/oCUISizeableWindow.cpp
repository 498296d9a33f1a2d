/*
 * Makes one edge of a window a grip that resizes it when dragged and can fold it to a strip. The
 * chosen edge decides the inset, the hit test, the resize and the place of the grip, so all of
 * them switch on m_eEdge. Mouse steps pass through DispatchBarMouse, which is given the hit result
 * and the fold action; only when it returns true does the resize run. m_iSavedSize carries the
 * open size from a collapse to the next expansion.
 */
#include "Engine/UiToolkit/oCUISizeableWindow.h"

#include "Engine/UiToolkit/oCUISplitterWindow.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oIUILayouter.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUISizeableWindow, oCUISizeableWindow::kuClassId, oCUILayoutWindow,
                            oEMetaRoute::Virtual)

namespace
{
int32_t SizeableClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
} // namespace

oCUISizeableWindow::oCUISizeableWindow()
{
    SetInsets(0, kiEdge, 0, 0);
    SetLayouter(&oGetUILayouters().m_oNull);
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // The lookup is optional; without it the grip textures keep their initial values.
    if (rCalls.m_pfnFindTexture)
    {
        m_pGripTextureX = rCalls.m_pfnFindTexture("Ui\\border_resize_x.png");
        m_pGripTextureY = rCalls.m_pfnFindTexture("Ui\\border_resize_y.png");
    }
}

void oCUISizeableWindow::SetEdge(int32_t a_eEdge)
{
    // A value outside the range falls back to the right edge. The test relies on EdgeLeft being
    // the lowest value and EdgeBottom the highest.
    m_eEdge = a_eEdge < EdgeLeft || a_eEdge > EdgeBottom ? EdgeRight : a_eEdge;
    SetInsets(m_eEdge == EdgeLeft ? kiEdge : 0, m_eEdge == EdgeRight ? kiEdge : 0, m_eEdge == EdgeTop ? kiEdge : 0,
              m_eEdge == EdgeBottom ? kiEdge : 0);
}

// Left and top grips lie at or before 0, in the inset ahead of the client origin, while right and
// bottom grips are the last units inside the window's size.
bool oCUISizeableWindow::HitEdge(int32_t a_iX, int32_t a_iY) const
{
    switch (m_eEdge)
    {
    case EdgeRight:
        return int64_t(m_iWidth) - kiEdge < a_iX && a_iX < m_iWidth;
    case EdgeLeft:
        return -kiEdge <= a_iX && a_iX <= 0;
    case EdgeTop:
        return -kiEdge <= a_iY && a_iY <= 0;
    default:
        return int64_t(m_iHeight) - kiEdge < a_iY && a_iY < m_iHeight;
    }
}

bool oCUISizeableWindow::IsCollapsed() const
{
    // ToggleCollapse uses the same limit and folds to kiEdge, so kiEdge has to stay below 9 for a
    // folded window to count as collapsed.
    return (IsHorizontal() ? m_iWidth : m_iHeight) < 9;
}

// Opening takes the largest of the measured content, the saved size and 25: content of 120 and a
// saved 200 give 200, content of 10 and nothing saved give 25. Folding saves the current size
// first.
void oCUISizeableWindow::ToggleCollapse()
{
    const bool bHorizontal = IsHorizontal();
    const int32_t iOld = bHorizontal ? m_iWidth : m_iHeight;
    int32_t iNew = kiEdge;
    if (iOld < 9)
    {
        int32_t iWidth = 0, iHeight = 0;
        if (m_pLayouter)
            m_pLayouter->Measure(iWidth, iHeight, *this);
        iNew = std::max(bHorizontal ? iWidth : iHeight, m_iSavedSize);
        if (iNew <= 25)
            iNew = 25;
    }
    else
        m_iSavedSize = iOld;
    // For a left or top edge the position then moves by old minus new size: opening by 100 moves
    // it back by 100, which leaves the far edge where it was.
    if (bHorizontal)
        SetWidth(iNew);
    else
        SetHeight(iNew);
    // The opposite edge stays in place.
    if (m_eEdge == EdgeLeft)
        m_iX = m_oPrevRect.m_iX = SizeableClamp(int64_t(m_iX) + iOld - iNew);
    else if (m_eEdge == EdgeTop)
        m_iY = m_oPrevRect.m_iY = SizeableClamp(int64_t(m_iY) + iOld - iNew);
}

void oCUISizeableWindow::Expand()
{
    if (IsCollapsed())
        ToggleCollapse();
}

void oCUISizeableWindow::Collapse()
{
    if (!IsCollapsed())
        ToggleCollapse();
}

void oCUISizeableWindow::OnDragDrop(oSUIDragEvent& a_rEvent)
{
    oCUILayoutWindow::OnDragDrop(a_rEvent);
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    // Without the hook any payload counts as a drag; with it the payload must also hold items.
    const bool bDragging =
        a_rEvent.m_pPayload && (!rState.m_pfnDragHasItems || rState.m_pfnDragHasItems(a_rEvent.m_pPayload));
    // Tested first, so a drag can only open the window and never folds it.
    if (bDragging && IsCollapsed())
        ToggleCollapse();
}

void oCUISizeableWindow::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    if (!DispatchBarMouse(HitEdge(a_iX, a_iY), IsHorizontal() ? 3 : 4, a_iX, a_iY, a_rMouse, m_bDragging, m_iLastMouseX, m_iLastMouseY,
                          [this]() { ToggleCollapse(); }))
        return;
    // The way since the last stored point, which the end of this method moves on.
    int64_t iDX = int64_t(a_iX) - m_iLastMouseX, iDY = int64_t(a_iY) - m_iLastMouseY;
    int64_t iMovedX = 0, iMovedY = 0;
    switch (m_eEdge)
    {
    case EdgeRight:
        if (iDX != 0)
        {
            // Stops the shrinking at kiEdge: a width of 100 and a step of -150 lead to kiEdge, not
            // to -50.
            iDX = std::max<int64_t>(iDX, int64_t(kiEdge) - m_iWidth);
            SetWidth(SizeableClamp(int64_t(m_iWidth) + iDX));
        }
        break;
    case EdgeLeft:
        if (iDX != 0)
        {
            // Moving right shrinks the window here, so the limit is an upper one. Position and
            // width change by the same amount, which keeps the right edge still.
            iDX = std::min<int64_t>(iDX, int64_t(m_iWidth) - kiEdge);
            m_iX = m_oPrevRect.m_iX = SizeableClamp(int64_t(m_iX) + iDX);
            SetWidth(SizeableClamp(int64_t(m_iWidth) - iDX));
            iMovedX = iDX;
        }
        break;
    case EdgeTop:
        if (iDY != 0)
        {
            iDY = std::min<int64_t>(iDY, int64_t(m_iHeight) - kiEdge);
            m_iY = m_oPrevRect.m_iY = SizeableClamp(int64_t(m_iY) + iDY);
            SetHeight(SizeableClamp(int64_t(m_iHeight) - iDY));
            iMovedY = iDY;
        }
        break;
    default:
        // The top edge mirrored: the window grows downwards.
        if (iDY != 0)
        {
            iDY = std::max<int64_t>(iDY, int64_t(kiEdge) - m_iHeight);
            SetHeight(SizeableClamp(int64_t(m_iHeight) + iDY));
        }
        break;
    }
    // The point is relative to the window, which itself has moved for a left or top edge. A
    // pointer at -10 that pulled the window 10 to the left now reads 0, so 0 is stored; otherwise
    // the next step would push the window back.
    m_iLastMouseX = SizeableClamp(int64_t(a_iX) - iMovedX);
    m_iLastMouseY = SizeableClamp(int64_t(a_iY) - iMovedY);
}

void oCUISizeableWindow::Render(oIUIDrawer& a_rDrawer)
{
    int32_t aiClip[4];
    // Clip and origin are taken before the base draws, as drawing the children may change them;
    // the clip is put back afterwards so that the grip lies over the children and within the
    // window's own clip.
    std::memcpy(aiClip, a_rDrawer.m_aiClipRect, sizeof(aiClip));
    const int64_t iX0 = a_rDrawer.m_aiOrigin[0], iY0 = a_rDrawer.m_aiOrigin[1];
    oCUILayoutWindow::Render(a_rDrawer);
    if (aiClip[2] < 1 || aiClip[3] < 1 || (m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView))
        return;
    std::memcpy(a_rDrawer.m_aiClipRect, aiClip, sizeof(aiClip));
    a_rDrawer.ApplyClip();
    // Widened to 64 bits so that origin plus size cannot overflow.
    const int64_t iW = m_iWidth, iH = m_iHeight;
    switch (m_eEdge)
    {
    case EdgeLeft:
        oCUISplitterWindow::DrawGrip(a_rDrawer, m_pGripTextureX, true, iX0, iY0, iX0 + kiEdge, iY0 + iH);
        break;
    case EdgeRight:
        oCUISplitterWindow::DrawGrip(a_rDrawer, m_pGripTextureX, true, iX0 + iW - kiEdge, iY0, iX0 + iW, iY0 + iH);
        break;
    case EdgeTop:
        oCUISplitterWindow::DrawGrip(a_rDrawer, m_pGripTextureY, false, iX0, iY0, iX0 + iW, iY0 + kiEdge);
        break;
    default:
        oCUISplitterWindow::DrawGrip(a_rDrawer, m_pGripTextureY, false, iX0, iY0 + iH - kiEdge, iX0 + iW, iY0 + iH);
        break;
    }
}
