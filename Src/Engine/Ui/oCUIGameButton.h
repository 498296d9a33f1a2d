#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Threads/oSCallback.h"
#include "Engine/UiToolkit/oCUIWindow.h"

// A button of the game's screens: a window with a list of click delegates,
// each an (object, member function) pair. Pressing it, by the mouse or from
// code (Press), calls them in the order they were added, each with the
// button as argument.
class oCUIGameButton : public oCUIWindow
{
public:
    // The per-state pictures are not drawn yet: no frame either.
    void Draw(oIUIDrawer&) override {}
    // Appends a delegate (no duplicate check).
    void AddClickDelegate(const oSCallback& a_rDelegate) { m_vClickDelegates.Add(a_rDelegate); }
    // Removes the first equal delegate; false when there is none.
    bool RemoveClickDelegate(const oSCallback& a_rDelegate);
    const oCTVector<oSCallback>& GetClickDelegates() const { return m_vClickDelegates; }

    // Calls every delegate present when the press begins, in order.
    void Press();

private:
    oCTVector<oSCallback> m_vClickDelegates;
};
