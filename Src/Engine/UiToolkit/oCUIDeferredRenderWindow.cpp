#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"

#include <cstdint>

void oCUIDeferredRenderWindow::Refresh()
{
    if (m_pParent)
    {
        SetSize(m_pParent->GetInnerWidth(), m_pParent->GetInnerHeight());
    }
    m_bNeedsRender = true;
    ++m_uRefreshCount;
}

oCUIDeferredRenderWindow::~oCUIDeferredRenderWindow()
{
    for (uint32_t i = 0; i < m_vpBoundWindows.Count(); ++i)
        m_vpBoundWindows[i]->m_pRenderView = nullptr;
    m_vpBoundWindows.Clear();
}

bool oCUIDeferredRenderWindow::HitTest(int32_t a_iX, int32_t a_iY) const
{
    if (!(a_iX > 0 && a_iX <= m_iWidth && a_iY > 0 && a_iY <= m_iHeight))
        return false;
    for (const oCUIWindow* pChild : GetChildren())
    {
        const int64_t iX = int64_t(a_iX) - pChild->m_iX, iY = int64_t(a_iY) - pChild->m_iY;
        if (pChild->IsVisible() && iX >= INT32_MIN && iX <= INT32_MAX && iY >= INT32_MIN && iY <= INT32_MAX &&
            pChild->HitTest(int32_t(iX), int32_t(iY)))
            return true;
    }
    return false;
}
