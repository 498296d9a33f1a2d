#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"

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
