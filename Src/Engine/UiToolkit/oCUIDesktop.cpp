#include "Engine/UiToolkit/oCUIDesktop.h"

#include "Engine/UiToolkit/oIUIWindowUpdater.h"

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
    // Updaters ticked here detach first: none keeps this desktop.
    while (m_vpUpdaters.Count() != 0)
        m_vpUpdaters[m_vpUpdaters.Count() - 1]->Detach();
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

void oCUIDesktop::Update(const oSTime& a_rTime)
{
    Update(a_rTime.m_fDelta);
    for (m_iUpdaterCursor = 0; m_iUpdaterCursor < int64_t(m_vpUpdaters.Count()); ++m_iUpdaterCursor)
        m_vpUpdaters[uint32_t(m_iUpdaterCursor)]->Tick(a_rTime);
    m_iUpdaterCursor = -1;
}

void oCUIDesktop::AddUpdater(oIUIWindowUpdater* a_pUpdater)
{
    if (a_pUpdater && !m_vpUpdaters.Find(a_pUpdater))
        m_vpUpdaters.Add(a_pUpdater);
}

void oCUIDesktop::RemoveUpdater(oIUIWindowUpdater* a_pUpdater)
{
    uint32_t uIndex = 0;
    if (!m_vpUpdaters.Find(a_pUpdater, &uIndex))
        return;
    m_vpUpdaters.RemoveAt(uIndex);
    // The walk goes on with the updater that moved into the removed place.
    if (m_iUpdaterCursor >= int64_t(uIndex))
        --m_iUpdaterCursor;
}
