#include "Engine/UiToolkit/oCUIDesktop.h"

#include "Engine/UiToolkit/oIUIWindowUpdater.h"

oCUIDesktop::oCUIDesktop()
{
    m_pDesktop = this;
    SetInsets(0, 0);
    m_uFlags &= ~(FlagTakesMouse | FlagClipChildren);
    // The desktop's size is the render window's: its children are placed by
    // their anchors, never measured.
    SetLayouter(nullptr);
}

oCUIDesktop::~oCUIDesktop()
{
    BeginDestroy();
    // Updaters ticked here detach first, the last attached first: none
    // keeps this desktop.
    while (!m_oUpdaters.IsEmpty())
    {
        // The last one now: a copy holds those attached during a running
        // walk too (an updater's tick may delete this desktop), and only
        // the one detached is touched.
        oIUIWindowUpdater* pLast = nullptr;
        oCTReentrantList<oIUIWindowUpdater*> oNow(m_oUpdaters);
        (void)oNow.ForEach([&pLast](oIUIWindowUpdater* a_pUpdater) { pLast = a_pUpdater; });
        pLast->Detach();
    }
    // The base destructor deletes the children; they must not reach back
    // into this desktop's list meanwhile.
    SetDesktopOfTree(nullptr);
    m_pDesktop = nullptr;
}

void oCUIDesktop::Update(const oSTime& a_rTime)
{
    // An update delegate or an updater may delete this desktop: the frame
    // ends there (the updaters' list goes with it).
    oCLifeGuard oAlive(GetLifeAnchor());
    if (!oCallAllReentrant(m_oUpdateList, const_cast<oSTime*>(&a_rTime)) || !oAlive.IsAlive())
        return;
    (void)m_oUpdaters.ForEach([&a_rTime](oIUIWindowUpdater* a_pUpdater) { a_pUpdater->Tick(a_rTime); });
}

void oCUIDesktop::Register(const oSCallback& a_rDelegate)
{
    oSubscribeCallback(m_oUpdateList, a_rDelegate.m_pObject, a_rDelegate.m_pfnFunction);
}

void oCUIDesktop::Unregister(const oSCallback& a_rDelegate) { oRemoveCallback(m_oUpdateList, a_rDelegate); }

bool oCUIDesktop::IsRegistered(const oSCallback& a_rDelegate) const
{
    return m_oUpdateList.m_aEntries.Find(a_rDelegate);
}

void oCUIDesktop::Draw(oIUIDrawer& a_rDrawer)
{
    if (m_oBackgroundColor.m_fA != 0.0f)
        a_rDrawer.FillRectangle(0, 0, m_iWidth, m_iHeight, m_oBackgroundColor);
}

void oCUIDesktop::AddUpdater(oIUIWindowUpdater* a_pUpdater)
{
    if (a_pUpdater && !m_oUpdaters.Contains(a_pUpdater))
        m_oUpdaters.Add(a_pUpdater);
}

void oCUIDesktop::RemoveUpdater(oIUIWindowUpdater* a_pUpdater)
{
    m_oUpdaters.Remove(a_pUpdater);
}
