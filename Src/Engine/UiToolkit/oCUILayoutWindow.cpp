/*
 * Stretches each child over the client area and lets the mouse pass where no child is hit. Layout
 * overwrites the children's positions and sizes, hidden ones included, so values set on them
 * earlier are lost. HitTest then relies on those positions to turn a point into each child's own
 * coordinates.
 */
#include "Engine/UiToolkit/oCUILayoutWindow.h"

namespace
{
int32_t LayoutExtent(int64_t a_iExtent)
{
    return a_iExtent < 0 ? 0 : a_iExtent > INT32_MAX ? INT32_MAX : int32_t(a_iExtent);
}
} // namespace

void oCUILayoutWindow::Layout()
{
    const int64_t iClientWidth = GetInnerWidth();
    const int64_t iClientHeight = GetInnerHeight();
    for (oCUIWindow* pChild : GetChildren())
    {
        pChild->m_iX = pChild->m_aiMargins[SideLeft];
        pChild->m_iY = pChild->m_aiMargins[SideTop];
        // A client width of 200 with margins 10 and 30 puts the child at 10 with width 160.
        // Margins larger than the area give 0, not a negative size.
        pChild->m_iWidth = LayoutExtent(iClientWidth - pChild->m_aiMargins[SideLeft] - pChild->m_aiMargins[SideRight]);
        pChild->m_iHeight = LayoutExtent(iClientHeight - pChild->m_aiMargins[SideTop] - pChild->m_aiMargins[SideBottom]);
    }
    NoteGeometryChanged();
}

bool oCUILayoutWindow::HitTest(int32_t a_iX, int32_t a_iY) const
{
    // The left and top edges are excluded and the far ones included: at width 100, x 0 misses and
    // x 100 hits.
    if (!(a_iX > 0 && a_iX <= m_iWidth && a_iY > 0 && a_iY <= m_iHeight))
        return false;
    if (TakesMouse())
        return true;
    for (const oCUIWindow* pChild : GetChildren())
    {
        // Both points lie within the 32-bit range here: children may sit anywhere.
        const int64_t iX = int64_t(a_iX) - pChild->m_iX, iY = int64_t(a_iY) - pChild->m_iY;
        if (pChild->IsVisible() && iX >= INT32_MIN && iX <= INT32_MAX && iY >= INT32_MIN && iY <= INT32_MAX &&
            pChild->HitTest(int32_t(iX), int32_t(iY)))
            return true;
    }
    return false;
}

void oCUILayoutWindow::Draw(oIUIDrawer&) {}
