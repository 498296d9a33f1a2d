#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Threads/oSCallback.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

class oCUIGameButton;
class oCUIWindow;

// One element of the options menu: its window description, the window that
// takes the focus, a left and a right button (previous and next value), and
// whether a previous or a next value exists. Changing its value tells its
// change listeners (each called with the element as argument).
class oCOptionsMenuElementGameUi : public oC2dWindowDescHolder
{
public:
    void AddChangeListener(const oSCallback& a_rListener) { m_vChangeListeners.Add(a_rListener); }
    // Calls every listener present when the call begins, in order.
    void NotifyChanged();

    oCUIWindow* m_pWindow = nullptr;
    oCUIGameButton* m_pLeftButton = nullptr;
    oCUIGameButton* m_pRightButton = nullptr;
    bool m_bCanDecrease = false;
    bool m_bCanIncrease = false;

private:
    oCTVector<oSCallback> m_vChangeListeners;
};
