#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"

void oCUIDeferredRenderWindow::Refresh()
{
    if (m_pParent)
    {
        m_iWidth = m_pParent->GetInnerWidth();
        m_iHeight = m_pParent->GetInnerHeight();
    }
    m_bNeedsRender = true;
    ++m_uRefreshCount;
}
