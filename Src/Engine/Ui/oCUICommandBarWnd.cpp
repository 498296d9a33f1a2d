/*
 * Links a command bar to the frame updates of the desktop its window is on. The registration
 * follows the window from desktop to desktop and ends on close or destruction, and each frame call
 * is passed on to the bar while there is one.
 */
#include "Engine/Ui/oCUICommandBarWnd.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

oCUICommandBarWnd::~oCUICommandBarWnd()
{
    Unregister();
    if (m_pBar)
        m_pBar->ForgetBarWindow();
}

void oCUICommandBarWnd::Unregister()
{
    // The desktop registered with is remembered separately, because m_pDesktop may already name
    // another one when the window moves. Clearing it afterwards makes repeated calls harmless.
    if (m_pUpdateDesktop)
        m_pUpdateDesktop->Unregister(oSCallback{this, &oCUICommandBarWnd::OnFrame});
    m_pUpdateDesktop = nullptr;
}

void oCUICommandBarWnd::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUIWindow::OnDesktopChanged(a_pPrevious);
    Unregister();
    if (m_pDesktop)
    {
        m_pDesktop->Register(oSCallback{this, &oCUICommandBarWnd::OnFrame});
        m_pUpdateDesktop = m_pDesktop;
    }
}

void oCUICommandBarWnd::OnClose()
{
    oCUIWindow::OnClose();
    Unregister();
}

intptr_t oCUICommandBarWnd::OnFrame(void* a_pWindow, void* a_pTime)
{
    oCUICommandBarWnd* pWindow = static_cast<oCUICommandBarWnd*>(a_pWindow);
    const oSTime* pTime = static_cast<const oSTime*>(a_pTime);
    // A command may delete the bar during this call, so nothing is read from the bar afterwards.
    if (pWindow->m_pBar)
        pWindow->m_pBar->UpdateCommands(pTime ? pTime->m_fDelta : 0.0f);
    return 0;
}
