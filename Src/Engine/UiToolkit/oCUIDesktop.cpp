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
    // Updaters ticked here detach first: none keeps this desktop.
    while (m_vpUpdaters.Count() != 0)
        m_vpUpdaters[m_vpUpdaters.Count() - 1]->Detach();
    // The base destructor deletes the children; they must not reach back
    // into this desktop's list meanwhile.
    SetDesktopOfTree(nullptr);
    m_pDesktop = nullptr;
}

void oCUIDesktop::Update(const oSTime& a_rTime)
{
    // An update delegate or an updater may delete this desktop: the frame
    // ends there. Removals keep the updater cursor on track.
    oCLifeGuard oAlive(GetLifeAnchor());
    oCallAllReentrant(m_oUpdateList, const_cast<oSTime*>(&a_rTime));
    if (!oAlive.IsAlive())
        return;
    for (m_iUpdaterCursor = 0; m_iUpdaterCursor < int64_t(m_vpUpdaters.Count()); ++m_iUpdaterCursor)
    {
        m_vpUpdaters[uint32_t(m_iUpdaterCursor)]->Tick(a_rTime);
        if (!oAlive.IsAlive())
            return;
    }
    m_iUpdaterCursor = -1;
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
