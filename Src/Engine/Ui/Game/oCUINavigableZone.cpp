/*
 * Keeps a set of navigables, one focus among them and the links between them. Pad moves, mouse
 * reports and program calls all change the focus through SetFocus, which tells the old focus,
 * stores the new one, then tells the new focus and the zone's delegates. Handlers run in the
 * middle of these steps, so life guards and repeated checks follow each round of calls. The zone's
 * list and each navigable's m_pZone describe the same membership and must change together.
 */
#include "Engine/Ui/Game/oCUINavigableZone.h"

#include "Engine/Ui/Game/oCUINavigable.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUINavigableZone, oCUINavigableZone::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

oCUINavigableZone::~oCUINavigableZone()
{
    // Its navigables leave it, with the links it gave them (navigables of
    // other windows may outlive it).
    for (oCUINavigable* pNavigable : m_vpNavigables)
    {
        // The delegates are bound to this zone; one left behind would call into a deleted object.
        Unsubscribe(pNavigable);
        pNavigable->m_pZone = nullptr;
        for (oCUINavigable*& rpNeighbour : pNavigable->m_apNeighbours)
            rpNeighbour = nullptr;
    }
}

bool oCUINavigableZone::IsActive() const
{
    return IsEnabled() && IsInputEnabledInTree();
}

void oCUINavigableZone::Unsubscribe(oCUINavigable* a_pNavigable)
{
    // Each removal must bind the same method and object as its counterpart in AddNavigable. A
    // delegate added there needs a line here too.
    a_pNavigable->RemoveClickDelegate(oSCallback::Bind<&oCUINavigableZone::OnClick>(this));
    a_pNavigable->RemoveMouseEnterDelegate(oSCallback::Bind<&oCUINavigableZone::OnMouseEnter>(this));
    a_pNavigable->RemoveMouseLeaveDelegate(oSCallback::Bind<&oCUINavigableZone::OnMouseLeft>(this));
}

void oCUINavigableZone::AddNavigable(oCUINavigable* a_pNavigable)
{
    if (!a_pNavigable || a_pNavigable->m_pZone == this)
        return;
    // Leaving the old zone may refocus it, whose handlers may delete the
    // navigable or this zone, or register it somewhere again.
    oCLifeGuard oAlive(GetLifeAnchor()), oNavigableAlive(a_pNavigable->GetLifeAnchor());
    a_pNavigable->LeaveZone();
    // A non-null m_pZone also covers a handler that registered the navigable in this very zone;
    // going on would list it twice.
    if (!oAlive.IsAlive() || !oNavigableAlive.IsAlive() || a_pNavigable->m_pZone)
        return;
    m_vpNavigables.Add(a_pNavigable);
    a_pNavigable->AddClickDelegate(oSCallback::Bind<&oCUINavigableZone::OnClick>(this));
    a_pNavigable->AddMouseEnterDelegate(oSCallback::Bind<&oCUINavigableZone::OnMouseEnter>(this));
    a_pNavigable->AddMouseLeaveDelegate(oSCallback::Bind<&oCUINavigableZone::OnMouseLeft>(this));
    a_pNavigable->m_pZone = this;
}

void oCUINavigableZone::RemoveNavigable(oCUINavigable* a_pNavigable)
{
    if (!a_pNavigable || a_pNavigable->m_pZone != this)
        return;
    // Membership ends completely before SetFocus below runs any handler, so a handler that removes
    // the same navigable again stops at the check above.
    Unsubscribe(a_pNavigable);
    a_pNavigable->m_pZone = nullptr;
    m_vpNavigables.Remove(a_pNavigable);
    if (m_pLosingFocus == a_pNavigable)
        m_pLosingFocus = nullptr;
    // No link may lead to a navigable that left (it may be going away), and
    // the one that left keeps none of this zone's links.
    ForgetLinksTo(a_pNavigable);
    for (oCUINavigable*& rpNeighbour : a_pNavigable->m_apNeighbours)
        rpNeighbour = nullptr;
    if (m_pFocus != a_pNavigable)
        return;
    // The zone forgets the removed focus first: when the first remaining
    // navigable cannot take the focus, the zone has none.
    m_pFocus = nullptr;
    // With m_pFocus already null, SetFocus sends no loss notice for the removed navigable. Only
    // the first remaining one is tried: with A focused and B and C left, a disabled B leaves the
    // zone without focus even if C could take it.
    if (!m_vpNavigables.IsEmpty())
        SetFocus(m_vpNavigables[0], oINavigableListener::ReasonProgram);
}

void oCUINavigableZone::ForgetLinksTo(const oCUINavigable* a_pNavigable)
{
    // The argument is only compared, not dereferenced. Only links held by this zone's own
    // navigables are cleared.
    for (oCUINavigable* pNavigable : m_vpNavigables)
        for (oCUINavigable*& rpNeighbour : pNavigable->m_apNeighbours)
            if (rpNeighbour == a_pNavigable)
                rpNeighbour = nullptr;
}

bool oCUINavigableZone::Contains(const oCUINavigable* a_pNavigable) const
{
    return a_pNavigable && a_pNavigable->m_pZone == this;
}

bool oCUINavigableZone::SetFocus(oCUINavigable* a_pNavigable, std::int32_t a_iReason)
{
    if (!a_pNavigable || a_pNavigable == m_pFocus || !Contains(a_pNavigable) || !a_pNavigable->IsActive())
        return false;
    // Both guards are taken before the first handler runs, since any of the calls below may delete
    // the zone or the new focus.
    oCLifeGuard oAlive(GetLifeAnchor()), oNewAlive(a_pNavigable->GetLifeAnchor());
    // A change made by the old focus's listeners does not tell the old
    // focus a second time: its loss is being told already.
    if (oCUINavigable* pOld = m_pFocus; pOld && pOld != m_pLosingFocus)
    {
        // Focus changes can nest, so the outer value is saved here and put back after this call's
        // own notices.
        oCUINavigable* const pOuterLosing = m_pLosingFocus;
        m_pLosingFocus = pOld;
        pOld->TellListeners([](oINavigableListener* a_pListener)
                            { a_pListener->OnNavigableFocused(false, oINavigableListener::ReasonUser); });
        // Returns without restoring m_pLosingFocus, because that member went with the zone.
        if (!oAlive.IsAlive())
            return false;
        m_pLosingFocus = pOuterLosing;
        // Example: the focus goes from A to B and a listener of A asks for C. The inner call finds
        // A in m_pLosingFocus, skips its loss notice and stores C. Back here m_pFocus is C, not A,
        // so the move to B is dropped.
        if (m_pFocus != pOld)
            return false;
    }
    if (!oNewAlive.IsAlive() || !Contains(a_pNavigable) || !a_pNavigable->IsActive())
    {
        // The old focus may already have been told of its loss, so it cannot simply stay the
        // focus.
        m_pFocus = nullptr;
        return false;
    }
    // Stored before the notices, so a handler that calls GetFocus sees the new focus.
    m_pFocus = a_pNavigable;
    const auto fnStillFocus = [&] { return oAlive.IsAlive() && oNewAlive.IsAlive() && m_pFocus == a_pNavigable; };
    a_pNavigable->TellListeners([a_iReason](oINavigableListener* a_pListener)
                                { a_pListener->OnNavigableFocused(true, a_iReason); });
    // A change that a listener of the new focus superseded still answers true while the zone
    // lives, because the focus did move.
    if (!fnStillFocus())
        return oAlive.IsAlive();
    const bool bListAlive = m_vFocusChanged.ForEach(
        [&](const oSCallback& a_rDelegate)
        {
            // Checked after each delegate, so the remaining ones do not hear of a focus that is
            // already outdated.
            a_rDelegate.Invoke(a_pNavigable);
            return fnStillFocus();
        });
    return bListAlive && oAlive.IsAlive();
}

bool oCUINavigableZone::TrySetFocus(oCUINavigable* a_pNavigable)
{
    // SetFocus does not ask whether the navigable is shown, so the program can focus a hidden one;
    // a pad move cannot, because it comes through here.
    if (!IsActive() || !a_pNavigable || !a_pNavigable->IsActive() || !a_pNavigable->IsShownInTree())
        return false;
    return SetFocus(a_pNavigable, oINavigableListener::ReasonUser);
}

void oCUINavigableZone::FocusFirst(oCUINavigable* a_pPreferred)
{
    // A preferred navigable that SetFocus refuses is not replaced by the first one.
    if (!m_vpNavigables.IsEmpty())
        SetFocus(a_pPreferred ? a_pPreferred : m_vpNavigables[0], oINavigableListener::ReasonProgram);
}

bool oCUINavigableZone::Move(std::uint32_t a_uDirection)
{
    if (!m_pFocus || a_uDirection >= oCUINavigable::DirectionCount)
        return false;
    oCTVector<oCUINavigable*> vpVisited;
    oCUINavigable* pNext = m_pFocus->GetNext(oCUINavigable::EDirection(a_uDirection), vpVisited);
    return pNext && TrySetFocus(pNext);
}

bool oCUINavigableZone::MoveUp() { return Move(oCUINavigable::Up); }
bool oCUINavigableZone::MoveDown() { return Move(oCUINavigable::Down); }
bool oCUINavigableZone::MoveLeft() { return Move(oCUINavigable::Left); }
bool oCUINavigableZone::MoveRight() { return Move(oCUINavigable::Right); }

bool oCUINavigableZone::CanMove(std::uint32_t a_uDirection) const
{
    // Move gets its zone check from TrySetFocus; nothing is focused here, so the check is made
    // directly.
    if (!IsActive() || !m_pFocus || a_uDirection >= oCUINavigable::DirectionCount)
        return false;
    oCTVector<oCUINavigable*> vpVisited;
    return m_pFocus->GetNext(oCUINavigable::EDirection(a_uDirection), vpVisited) != nullptr;
}

bool oCUINavigableZone::CanMoveUp() const { return CanMove(oCUINavigable::Up); }
bool oCUINavigableZone::CanMoveDown() const { return CanMove(oCUINavigable::Down); }
bool oCUINavigableZone::CanMoveLeft() const { return CanMove(oCUINavigable::Left); }
bool oCUINavigableZone::CanMoveRight() const { return CanMove(oCUINavigable::Right); }

void oCUINavigableZone::ResolveLinks()
{
    for (oCUINavigable* pNavigable : m_vpNavigables)
        pNavigable->ResolveLinks();
}

void oCUINavigableZone::LinkGrid(std::uint32_t a_uColumns)
{
    // Old links go first: the loop below writes only the links the grid has, and cells at its edge
    // would keep stale ones.
    for (oCUINavigable* pNavigable : m_vpNavigables)
        for (oCUINavigable*& rpNeighbour : pNavigable->m_apNeighbours)
            rpNeighbour = nullptr;
    std::uint32_t uColumn = 0, uRow = 0;
    // Links are written in pairs from the later cell. With 5 navigables and 3 columns, index 4
    // lies in row 1, column 1: its left is 3 and its up is 1, while 3 gets it as right and 1 gets
    // it as down. Index 2 has no down.
    for (std::uint32_t i = 0; i < m_vpNavigables.Count(); ++i)
    {
        oCUINavigable* pNavigable = m_vpNavigables[i];
        if (uColumn > 0)
        {
            pNavigable->m_apNeighbours[oCUINavigable::Left] = m_vpNavigables[i - 1];
            m_vpNavigables[i - 1]->m_apNeighbours[oCUINavigable::Right] = pNavigable;
        }
        // A row above exists only once a row is complete, so i >= a_uColumns.
        if (uRow > 0)
        {
            pNavigable->m_apNeighbours[oCUINavigable::Up] = m_vpNavigables[i - a_uColumns];
            m_vpNavigables[i - a_uColumns]->m_apNeighbours[oCUINavigable::Down] = pNavigable;
        }
        // With 0 columns the incremented count does not match, so uRow stays 0 and everything
        // lands in one row.
        if (++uColumn == a_uColumns)
        {
            uColumn = 0;
            ++uRow;
        }
    }
}

bool oCUINavigableZone::AcceptsMouse(const oCUINavigable* a_pNavigable) const
{
    return IsActive() && a_pNavigable->IsActive() && a_pNavigable->IsShownInTree();
}

void oCUINavigableZone::OnMouseEnter(oCUINavigable* a_pNavigable)
{
    if (!AcceptsMouse(a_pNavigable))
        return;
    if (m_bClickToFocus)
        a_pNavigable->NotifyHovered(true);
    else
        SetFocus(a_pNavigable, oINavigableListener::ReasonUser);
}

void oCUINavigableZone::OnMouseLeft(oCUINavigable* a_pNavigable)
{
    // Leaving reports the end of the hover in both modes and moves no focus itself.
    if (AcceptsMouse(a_pNavigable))
        a_pNavigable->NotifyHovered(false);
}

void oCUINavigableZone::OnClick(oCUINavigable* a_pNavigable)
{
    if (!AcceptsMouse(a_pNavigable))
        return;
    // Without click-to-focus the clicked navigable is validated without comparing it with
    // m_pFocus; a pad move may have taken the focus elsewhere since the mouse entered.
    if (m_bClickToFocus)
        SetFocus(a_pNavigable, oINavigableListener::ReasonUser);
    else
        a_pNavigable->Validate();
}
