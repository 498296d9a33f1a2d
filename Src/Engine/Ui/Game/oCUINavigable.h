#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Ui/oINavigableListener.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUINavigableZone;

// A cell of pad navigation: an invisible window that can hold its zone's
// focus, with explicit links to at most four neighbours (resolved from their
// window names inside the zone, or set by the zone's grid linking) and the
// listeners it tells when it becomes active or inactive, is hovered, gains
// or loses the focus, or is validated. Its zone takes its mouse reports
// (enter, leave, click) through its delegate lists.
//
// Neighbours, zone and listeners are borrowed: a navigable that goes leaves
// its zone (and every link to it) and clears its listeners' back-pointers;
// a listener that goes detaches itself. Main thread only.
//
// Every notice may run handlers that detach or attach listeners, remove
// delegates, delete the navigable, its zone or other navigables (a "Back"
// entry closes the menu that holds it): a listener or delegate removed
// before its turn is not called, one added meanwhile waits for the next
// notice, and a navigable deleted by a handler is not touched again.
class oCUINavigable : public oCUIWindow, public oINavigableListenerHost
{
    oMETA_CLASS_DECLARE(oCUINavigable);

public:
    static constexpr std::uint32_t kuClassId = 0x0F445360;

    enum EDirection : std::uint32_t
    {
        Up,
        Down,
        Left,
        Right,
        DirectionCount
    };

    oCUINavigable() = default;
    oCUINavigable(const oCUINavigable&) = delete;
    oCUINavigable& operator=(const oCUINavigable&) = delete;
    ~oCUINavigable() override;

    std::uint32_t GetClassId() const override { return kuClassId; }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // Nothing of its own is drawn; its children are.
    void Draw(oIUIDrawer&) override {}

    // Appends the listener (taking it from another navigable first) and
    // sets its back-pointer; nothing for null or one already here.
    void AddListener(oINavigableListener* a_pListener);
    // Clears the back-pointer and takes it out; false when it is not here.
    bool RemoveListener(oINavigableListener* a_pListener);
    const oCTReentrantList<oINavigableListener*>& GetListeners() const { return m_vpListeners; }
    // Calls a_fnTell(listener) for each listener attached when the call
    // starts and still attached when its turn comes, in attachment order
    // (one attached meanwhile waits for the next call). False when the
    // navigable was destroyed meanwhile: the caller returns at once and
    // touches neither it nor what it owned.
    template <class F> bool TellListeners(F&& a_fnTell)
    {
        oCLifeGuard oAlive(GetLifeAnchor());
        const bool bListAlive =
            m_vpListeners.ForEach([&a_fnTell](oINavigableListener* a_pListener) { a_fnTell(a_pListener); });
        return bListAlive && oAlive.IsAlive();
    }
    void AttachListener(oINavigableListener* a_pListener) override { AddListener(a_pListener); }
    void DetachListener(oINavigableListener* a_pListener) override { RemoveListener(a_pListener); }
    bool IsZoneFocus() const override;
    void SetClickOnPress(bool a_bOnPress) override { m_bClickOnPress = a_bOnPress; }

    // Names only: the links change at the next ResolveLinks.
    void SetNeighbourNames(const oCString& a_rsUp, const oCString& a_rsDown, const oCString& a_rsLeft,
                           const oCString& a_rsRight);
    void SetUpName(const oCString& a_rsName) { m_asNames[Up] = a_rsName; }
    void SetDownName(const oCString& a_rsName) { m_asNames[Down] = a_rsName; }
    void SetLeftName(const oCString& a_rsName) { m_asNames[Left] = a_rsName; }
    void SetRightName(const oCString& a_rsName) { m_asNames[Right] = a_rsName; }
    const oCString& GetNeighbourName(EDirection a_eDirection) const;
    // Clears the four links; inside a zone each non-empty name becomes the
    // navigable of that name among the zone's descendants (null when none).
    void ResolveLinks();
    oCUINavigable* GetNeighbour(EDirection a_eDirection) const;
    void SetNeighbour(EDirection a_eDirection, oCUINavigable* a_pNeighbour);

    // The directional step: follows the links that way past navigables that
    // are hidden, disabled or blocked; null when the links end or come back
    // to a navigable already passed (a_rvVisited, empty at the start).
    oCUINavigable* GetNext(EDirection a_eDirection, oCTVector<oCUINavigable*>& a_rvVisited) const;
    oCUINavigable* GetNextUp(oCTVector<oCUINavigable*>& a_rvVisited) const { return GetNext(Up, a_rvVisited); }
    oCUINavigable* GetNextDown(oCTVector<oCUINavigable*>& a_rvVisited) const { return GetNext(Down, a_rvVisited); }
    oCUINavigable* GetNextLeft(oCTVector<oCUINavigable*>& a_rvVisited) const { return GetNext(Left, a_rvVisited); }
    oCUINavigable* GetNextRight(oCTVector<oCUINavigable*>& a_rvVisited) const
    {
        return GetNext(Right, a_rvVisited);
    }

    // Every listener, in list order (TellListeners).
    void Validate();
    void NotifyHovered(bool a_bHovered);
    void LeaveZone();
    oCUINavigableZone* GetZone() const { return m_pZone; }
    // Enabled and not blocked by a modal window.
    bool IsActive() const;

    // The zone's side, for the menus that hold a navigable of the zone: its
    // focus, and its moves from that focus.
    oCUINavigable* GetFocused() const;
    bool CanMove(EDirection a_eDirection) const;
    bool Move(EDirection a_eDirection);
    bool CanMoveUp() const { return CanMove(Up); }
    bool CanMoveDown() const { return CanMove(Down); }
    bool CanMoveLeft() const { return CanMove(Left); }
    bool CanMoveRight() const { return CanMove(Right); }

    // The zone's reports: the mouse entered, left, clicked (each called
    // with the navigable).
    void AddMouseEnterDelegate(const oSCallback& a_rDelegate) { m_vMouseEnter.Add(a_rDelegate); }
    void RemoveMouseEnterDelegate(const oSCallback& a_rDelegate) { m_vMouseEnter.Remove(a_rDelegate); }
    void AddMouseLeaveDelegate(const oSCallback& a_rDelegate) { m_vMouseLeave.Add(a_rDelegate); }
    void RemoveMouseLeaveDelegate(const oSCallback& a_rDelegate) { m_vMouseLeave.Remove(a_rDelegate); }
    void AddClickDelegate(const oSCallback& a_rDelegate) { m_vClick.Add(a_rDelegate); }
    void RemoveClickDelegate(const oSCallback& a_rDelegate) { m_vClick.Remove(a_rDelegate); }

    // Tells the listeners when being active changes.
    void SetEnabled(bool a_bEnabled) override;
    void DispatchMouse(std::int32_t a_iX, std::int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnMouseLeave() override;

    // A click is taken when the left button goes down (else when it goes up).
    bool m_bClickOnPress = false;

private:
    friend class oCUINavigableZone;
    // Each delegate with this navigable; false when a delegate destroyed it.
    [[nodiscard]] bool Call(oCTReentrantList<oSCallback>& a_rvDelegates);

    oCUINavigableZone* m_pZone = nullptr;
    oCTReentrantList<oINavigableListener*> m_vpListeners;
    oCUINavigable* m_apNeighbours[DirectionCount] = {};
    oCString m_asNames[DirectionCount];
    oCTReentrantList<oSCallback> m_vMouseEnter;
    oCTReentrantList<oSCallback> m_vMouseLeave;
    oCTReentrantList<oSCallback> m_vClick;
};
