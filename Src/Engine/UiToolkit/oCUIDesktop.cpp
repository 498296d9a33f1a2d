#include "Engine/UiToolkit/oCUIDesktop.h"

oCUIDesktop::oCUIDesktop()
{
    m_pDesktop = this;
    SetInsets(0, 0);
    m_uFlags &= ~FlagTakesMouse;
    // The desktop's size is the render window's: its children are placed by
    // their anchors, never measured.
    SetLayouter(nullptr);
}

oCUIDesktop::~oCUIDesktop()
{
    m_vpAnimated.Clear();
    // The base destructor deletes the children; they must not reach back
    // into this desktop's list meanwhile.
    SetDesktopOfTree(nullptr);
    m_pDesktop = nullptr;
}

void oCUIDesktop::Update(float a_fFrameTime)
{
    float fFrameTime = a_fFrameTime;
    oCallAllReentrant(m_oFrameListeners, &fFrameTime);
    for (uint32_t i = 0; i < m_vpAnimated.Count();)
    {
        if (m_vpAnimated[i]->AdvanceTransition(a_fFrameTime))
            ++i;
        else
            m_vpAnimated.RemoveAt(i);
    }
}

void oCUIDesktop::AddAnimatedWindow(oCUIWindow* a_pWindow)
{
    if (a_pWindow && !m_vpAnimated.Find(a_pWindow))
        m_vpAnimated.Add(a_pWindow);
}

void oCUIDesktop::RemoveAnimatedWindow(oCUIWindow* a_pWindow)
{
    uint32_t uIndex = 0;
    if (m_vpAnimated.Find(a_pWindow, &uIndex))
        m_vpAnimated.RemoveAt(uIndex);
}
