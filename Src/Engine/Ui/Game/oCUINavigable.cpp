/*
 * Runs one cell of pad navigation: it resolves neighbour names into links, follows them to the
 * next usable cell, and passes events on to listeners and mouse delegates. Questions about focus
 * and moves go to the zone, and without a zone they answer false or null. Handlers may destroy the
 * cell while it is still notifying, so code that goes on after calling out first checks a life
 * guard or a window hold.
 */
#include "Engine/Ui/Game/oCUINavigable.h"

#include "Engine/Ui/Game/oCUINavigableZone.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUINavigable, oCUINavigable::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

oCUINavigable::~oCUINavigable()
{
    // Leaving the zone may refocus it, whose handlers may delete the zone
    // (this window's parent, maybe).
    BeginDestroy();
    // Done here and not left to the base destructor, because the links, names and listener lists
    // are gone by the time that one runs.
    LeaveZone();
    // Zones above resolved links to it by name.
    for (oCUIWindow* pWindow = GetParent(); pWindow; pWindow = pWindow->GetParent())
        if (auto* pZone = dynamic_cast<oCUINavigableZone*>(pWindow))
            pZone->ForgetLinksTo(this);
    // Through a copy: a walk running on the list (a handler of one of its
    // notices deletes this navigable) would not visit listeners attached
    // meanwhile, and they too must forget this navigable.
    oCTReentrantList<oINavigableListener*> vpAttached(m_vpListeners);
    // The copy calls nothing out: it cannot go.
    (void)vpAttached.ForEach([](oINavigableListener* a_pListener) { a_pListener->m_pNavigableHost = nullptr; });
    m_vpListeners.Clear();
}

void oCUINavigable::AddListener(oINavigableListener* a_pListener)
{
    if (!a_pListener || a_pListener->m_pNavigableHost == this)
        return;
    // A listener has one host at a time. The old host lets go first, which nulls the back-pointer
    // when that host is a navigable, and only then is the new one written.
    if (a_pListener->m_pNavigableHost)
        a_pListener->m_pNavigableHost->DetachListener(a_pListener);
    m_vpListeners.Add(a_pListener);
    a_pListener->m_pNavigableHost = this;
}

bool oCUINavigable::RemoveListener(oINavigableListener* a_pListener)
{
    if (!a_pListener || !m_vpListeners.Remove(a_pListener))
        return false;
    // Only a back-pointer to this navigable is cleared; one that names another host is kept.
    if (a_pListener->m_pNavigableHost == this)
        a_pListener->m_pNavigableHost = nullptr;
    return true;
}

bool oCUINavigable::IsZoneFocus() const
{
    return m_pZone && m_pZone->GetFocus() == this;
}

void oCUINavigable::SetNeighbourNames(const oCString& a_rsUp, const oCString& a_rsDown, const oCString& a_rsLeft,
                                      const oCString& a_rsRight)
{
    m_asNames[Up] = a_rsUp;
    m_asNames[Down] = a_rsDown;
    m_asNames[Left] = a_rsLeft;
    m_asNames[Right] = a_rsRight;
}

const oCString& oCUINavigable::GetNeighbourName(EDirection a_eDirection) const
{
    // The result is a reference and must outlive the call, so directions out of range share one
    // static empty string.
    static const oCString s_sNone;
    return a_eDirection < DirectionCount ? m_asNames[a_eDirection] : s_sNone;
}

void oCUINavigable::ResolveLinks()
{
    for (std::uint32_t i = 0; i < DirectionCount; ++i)
    {
        // Cleared before the lookup, so a name that was emptied, or a missing zone, does not leave
        // the link of an earlier resolve.
        m_apNeighbours[i] = nullptr;
        if (m_pZone && !m_asNames[i].IsEmpty())
            m_apNeighbours[i] = m_pZone->FindTypedDescendant<oCUINavigable>(m_asNames[i].GetText());
    }
}

oCUINavigable* oCUINavigable::GetNeighbour(EDirection a_eDirection) const
{
    return a_eDirection < DirectionCount ? m_apNeighbours[a_eDirection] : nullptr;
}

void oCUINavigable::SetNeighbour(EDirection a_eDirection, oCUINavigable* a_pNeighbour)
{
    if (a_eDirection < DirectionCount)
        m_apNeighbours[a_eDirection] = a_pNeighbour;
}

oCUINavigable* oCUINavigable::GetNext(EDirection a_eDirection, oCTVector<oCUINavigable*>& a_rvVisited) const
{
    if (a_eDirection >= DirectionCount)
        return nullptr;
    const oCUINavigable* pCurrent = this;
    for (;;)
    {
        oCUINavigable* pNext = pCurrent->m_apNeighbours[a_eDirection];
        if (!pNext)
            return nullptr;
        // Tested before visibility, so a loop back to the start gives null even though the start
        // could take the focus. If A links right to a hidden B and B links back to A, the first
        // pass records A and steps to B, and the second finds A recorded and stops.
        if (a_rvVisited.Find(pNext, nullptr))
            return nullptr;
        if (pNext->IsVisible() && pNext->IsActive())
            return pNext;
        // Records the cell being left, not the one being entered. Each pass that goes on adds one,
        // so a closed loop of unusable cells still ends.
        a_rvVisited.Add(const_cast<oCUINavigable*>(pCurrent));
        pCurrent = pNext;
    }
}

void oCUINavigable::Validate()
{
    TellListeners([](oINavigableListener* a_pListener) { a_pListener->OnNavigableValidated(); });
}

void oCUINavigable::NotifyHovered(bool a_bHovered)
{
    TellListeners([a_bHovered](oINavigableListener* a_pListener) { a_pListener->OnNavigableHovered(a_bHovered); });
}

void oCUINavigable::LeaveZone()
{
    if (m_pZone)
        m_pZone->RemoveNavigable(this);
}

bool oCUINavigable::IsActive() const
{
    return IsEnabled() && IsInputEnabledInTree();
}

oCUINavigable* oCUINavigable::GetFocused() const
{
    return m_pZone ? m_pZone->GetFocus() : nullptr;
}

bool oCUINavigable::CanMove(EDirection a_eDirection) const
{
    return m_pZone && m_pZone->CanMove(a_eDirection);
}

bool oCUINavigable::Move(EDirection a_eDirection)
{
    return m_pZone && m_pZone->Move(a_eDirection);
}

bool oCUINavigable::Call(oCTReentrantList<oSCallback>& a_rvDelegates)
{
    // Taken before the first delegate runs: the list is usually a member of this navigable and
    // goes with it when a delegate deletes it.
    oCLifeGuard oAlive(GetLifeAnchor());
    const bool bListAlive = a_rvDelegates.ForEach(
        [this, &oAlive](const oSCallback& a_rDelegate)
        {
            a_rDelegate.Invoke(this);
            // Tells the walk whether there is still a navigable to hand to the next delegate.
            return oAlive.IsAlive();
        });
    return bListAlive && oAlive.IsAlive();
}

void oCUINavigable::SetEnabled(bool a_bEnabled)
{
    // Read before the base call changes the enabled state. Enabling a cell that is already active
    // therefore tells nobody, while disabling it tells the listeners false.
    const bool bWasActive = IsActive();
    oCUIWindow::SetEnabled(a_bEnabled);
    if (bWasActive == a_bEnabled)
        return;
    TellListeners([a_bEnabled](oINavigableListener* a_pListener) { a_pListener->OnNavigableEnabled(a_bEnabled); });
}

void oCUINavigable::DispatchMouse(std::int32_t a_iX, std::int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    // Read before the base dispatch, which may change it; the difference marks the report on which
    // the mouse entered.
    const bool bWasHovered = IsHovered();
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands() || !IsHovered())
        return;
    // Enter goes out before a click from the same report, and the click is dropped when an enter
    // handler destroyed the window.
    if (!bWasHovered && (!Call(m_vMouseEnter) || !oHold.Stands()))
        return;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    if (m_bClickOnPress ? rLeft.m_bPressed : rLeft.m_bReleased)
        (void)Call(m_vClick); // nothing follows
}

void oCUINavigable::OnMouseLeave()
{
    // Taken before the base call, whose handlers may delete this window and the delegate list with
    // it.
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseLeave();
    if (oHold.Stands())
        (void)Call(m_vMouseLeave); // nothing follows
}
