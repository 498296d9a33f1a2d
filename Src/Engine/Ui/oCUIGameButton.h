#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Threads/oSCallback.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A button of the game's screens: a window with a state and lists of
// delegates, each an (object, member function) pair called with the button
// as argument. Pressing it, by the mouse or from code (Press), calls the
// click delegates in the order they were added; entering the focused
// (highlighted) state calls the focus delegates, entering the normal state
// the normal delegates.
class oCUIGameButton : public oCUIWindow
{
public:
    enum EState : std::uint32_t
    {
        StateNormal = 0,
        StateFocused = 1,
        StateOther = 2,
        StatePressed = 3,
        StateDisabled = 4,
    };

    // The per-state pictures are not drawn yet: no frame either.
    void Draw(oIUIDrawer&) override {}
    // Appends a delegate (no duplicate check).
    void AddClickDelegate(const oSCallback& a_rDelegate) { m_vClickDelegates.Add(a_rDelegate); }
    // Removes the first equal delegate; false when there is none.
    bool RemoveClickDelegate(const oSCallback& a_rDelegate);
    const oCTVector<oSCallback>& GetClickDelegates() const { return m_vClickDelegates; }
    void AddFocusDelegate(const oSCallback& a_rDelegate) { m_vFocusDelegates.Add(a_rDelegate); }
    void AddNormalDelegate(const oSCallback& a_rDelegate) { m_vNormalDelegates.Add(a_rDelegate); }

    // Calls every delegate present when the press begins, in order.
    void Press();

    // Stores the state; when it changed and is the focused or the normal
    // state, that list's delegates present at the change are called in
    // order. A state past StateDisabled is refused. The per-state looks and
    // animations are not played yet (immediate is kept for them).
    void SetState(std::uint32_t a_uState, bool a_bImmediate);
    std::uint32_t GetState() const { return m_uState; }

private:
    oCTVector<oSCallback> m_vClickDelegates;
    oCTVector<oSCallback> m_vFocusDelegates;
    oCTVector<oSCallback> m_vNormalDelegates;
    std::uint32_t m_uState = StateNormal;
};
