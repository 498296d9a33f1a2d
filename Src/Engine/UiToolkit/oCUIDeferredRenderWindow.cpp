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
