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
        pChild->m_iWidth = LayoutExtent(iClientWidth - pChild->m_aiMargins[SideLeft] - pChild->m_aiMargins[SideRight]);
        pChild->m_iHeight = LayoutExtent(iClientHeight - pChild->m_aiMargins[SideTop] - pChild->m_aiMargins[SideBottom]);
    }
    NoteGeometryChanged();
}
