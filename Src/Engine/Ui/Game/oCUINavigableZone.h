#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUINavigable;

// An invisible window that owns one focus and the navigables registered in
// it (in registration order; borrowed, they are windows of the tree). The
// focus moves by the navigables' links (past unusable ones), by the program
// and by the mouse: hovering focuses and a click validates, or, in
// click-to-focus mode, hovering only reports the hover and a click focuses.
// A zone that is disabled or blocked by a modal window ignores the mouse
// and moves nothing. Main thread only.
//
// The listeners and delegates told of a focus change may delete the zone,
// the old or the new focus, or change the focus again: a change that a
// handler superseded ends there, and a deleted zone is not touched again.
class oCUINavigableZone : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUINavigableZone);

public:
    static constexpr std::uint32_t kuClassId = 0x0F51933A;

    oCUINavigableZone() = default;
    oCUINavigableZone(const oCUINavigableZone&) = delete;
    oCUINavigableZone& operator=(const oCUINavigableZone&) = delete;
    ~oCUINavigableZone() override;

    std::uint32_t GetClassId() const override { return kuClassId; }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void Draw(oIUIDrawer&) override {}

    // Appends the navigable (taking it from another zone first) and takes
    // its mouse reports; no link is resolved and the focus is unchanged.
    // Null or a navigable already here: nothing; nor when the old zone's
    // handlers deleted either or registered the navigable elsewhere.
    void AddNavigable(oCUINavigable* a_pNavigable);
    // Takes it out with every link to it and from it. When it held the focus, the focus
    // goes to the first remaining navigable (reason 1); when that one cannot
    // take it, the zone has no focus.
    void RemoveNavigable(oCUINavigable* a_pNavigable);
    bool Contains(const oCUINavigable* a_pNavigable) const;
    // Clears every link of this zone's navigables that leads to the
    // navigable (one that goes: links resolved by name may lead to a
    // navigable of the zone's window tree that another zone holds).
    void ForgetLinksTo(const oCUINavigable* a_pNavigable);
    const oCTVector<oCUINavigable*>& GetNavigables() const { return m_vpNavigables; }
    oCUINavigable* GetFocus() const { return m_pFocus; }

    // False, nothing changed, for the focus itself or a navigable that is
    // disabled, blocked or not in the zone; otherwise the old focus's
    // listeners are told (false, 0), the new one's (true, reason), then the
    // focus-changed delegates with the new focus. When the old focus's
    // listeners changed the focus themselves (or removed the old focus),
    // theirs stands and the answer is false; when the new one can no longer
    // take the focus after them (deleted, left, disabled), the zone has none.
    // The new focus's listeners and the delegates that move the focus again
    // end the notices of this change. False when a handler deleted the zone.
    bool SetFocus(oCUINavigable* a_pNavigable, std::int32_t a_iReason);
    // SetFocus by the user, only while the zone is active and the navigable
    // is active and shown in the tree.
    bool TrySetFocus(oCUINavigable* a_pNavigable);
    // The preferred navigable, or the first, by the program.
    void FocusFirst(oCUINavigable* a_pPreferred);

    // From the focus along the links (TrySetFocus); false when nothing moved.
    bool Move(std::uint32_t a_uDirection);
    bool MoveUp();
    bool MoveDown();
    bool MoveLeft();
    bool MoveRight();
    // While the zone is active and has a focus: whether the step that way
    // finds a navigable (a move may still be refused when it is not shown).
    bool CanMove(std::uint32_t a_uDirection) const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanMoveLeft() const;
    bool CanMoveRight() const;

    void ResolveLinks();
    // Rows of a_uColumns in registration order, no wrap; 0 columns or one
    // per navigable make a single row.
    void LinkGrid(std::uint32_t a_uColumns);
    void LinkColumn() { LinkGrid(1); }
    void LinkRow() { LinkGrid(m_vpNavigables.Count()); }

    void SetClickToFocus(bool a_bClickToFocus) { m_bClickToFocus = a_bClickToFocus; }
    bool IsClickToFocus() const { return m_bClickToFocus; }
    // Called with the new focus after every focus change.
    void AddFocusChangedDelegate(const oSCallback& a_rDelegate) { m_vFocusChanged.Add(a_rDelegate); }
    bool RemoveFocusChangedDelegate(const oSCallback& a_rDelegate) { return m_vFocusChanged.Remove(a_rDelegate); }
    // Enabled and not blocked.
    bool IsActive() const;

private:
    void OnMouseEnter(oCUINavigable* a_pNavigable);
    void OnMouseLeft(oCUINavigable* a_pNavigable);
    void OnClick(oCUINavigable* a_pNavigable);
    bool AcceptsMouse(const oCUINavigable* a_pNavigable) const;
    void Unsubscribe(oCUINavigable* a_pNavigable);

    oCUINavigable* m_pFocus = nullptr;
    // The focus whose listeners are being told of its loss, or null.
    oCUINavigable* m_pLosingFocus = nullptr;
    oCTVector<oCUINavigable*> m_vpNavigables;
    oCTReentrantList<oSCallback> m_vFocusChanged;
    bool m_bClickToFocus = false;
};
