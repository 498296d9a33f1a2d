#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Ui/oCUINavigableDesc.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUINavigableListener;
class oCUINavigableZone;

// An element of pad navigation: a window with four neighbours (up, down,
// left, right), each named in its links (m_oLinks, resolved by its zone's
// RefreshLinks) or set directly, and listeners told when it is validated.
// The focus is its zone's current element: an element outside a zone has
// no focused element, so it can neither move nor validate. Neighbours and
// listeners are borrowed: whoever destroys one first takes it out. Main
// thread only.
class oCUINavigable : public oCUIWindow
{
public:
    enum EDirection : std::uint32_t
    {
        Up,
        Down,
        Left,
        Right,
        DirectionCount
    };

    oCUINavigable() = default;
    ~oCUINavigable() override;

    // Nothing of its own is drawn; its children are.
    void Draw(oIUIDrawer&) override {}

    // The names of the neighbours (m_sUp .. m_sRight); m_sName is unused,
    // the window's name is the element's.
    oCUINavigableDesc m_oLinks;

    oCUINavigableZone* GetZone() const { return m_pZone; }
    // The zone's current element; null outside a zone or when it has none.
    oCUINavigable* GetFocused() const;

    oCUINavigable* GetNeighbour(EDirection a_eDirection) const;
    void SetNeighbour(EDirection a_eDirection, oCUINavigable* a_pNeighbour);
    // Whether the focused element has an enabled neighbour that way.
    bool CanMove(EDirection a_eDirection) const;
    // The zone focuses that neighbour; false, nothing changed, when
    // CanMove is false.
    bool Move(EDirection a_eDirection);
    bool CanMoveUp() const { return CanMove(Up); }
    bool CanMoveDown() const { return CanMove(Down); }
    bool CanMoveLeft() const { return CanMove(Left); }
    bool CanMoveRight() const { return CanMove(Right); }
    bool MoveUp() { return Move(Up); }
    bool MoveDown() { return Move(Down); }
    bool MoveLeft() { return Move(Left); }
    bool MoveRight() { return Move(Right); }

    // Listeners of this element, told in the order they were added.
    void AddListener(oCUINavigableListener* a_pListener);
    // False when the listener is not there.
    bool RemoveListener(oCUINavigableListener* a_pListener);
    const oCTVector<oCUINavigableListener*>& GetListeners() const { return m_vpListeners; }
    // Every listener of the focused element, in list order; a listener
    // removed by one told before it is not told. False without a focused
    // element.
    bool Validate();

private:
    friend class oCUINavigableZone;

    oCUINavigableZone* m_pZone = nullptr;
    oCUINavigable* m_apNeighbours[DirectionCount] = {};
    oCTVector<oCUINavigableListener*> m_vpListeners;
    // The next listener Validate tells; removals before it move it back.
    std::uint32_t m_uNextListener = 0;
};
