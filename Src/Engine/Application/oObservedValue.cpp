/*
 * Calls a shared list of listeners when a stored number changes, and keeps one callback slot that
 * empties itself as it fires.
 */
#include "Engine/Application/oObservedValue.h"

namespace
{
constinit int32_t s_iObservedValue = 1;

oSCallbackVector& ObservedValueListeners()
{
    static oSCallbackVector s_oListeners;
    return s_oListeners;
}

oSCallback& OneShotCallback()
{
    static oSCallback s_oCallback;
    return s_oCallback;
}
} // namespace

int32_t oGetObservedValue()
{
    return s_iObservedValue;
}

void oSetObservedValue(int32_t a_iValue)
{
    if (a_iValue == s_iObservedValue)
        return;
    s_iObservedValue = a_iValue;
    // Listeners get the address of this copy, so writing through it leaves the stored value,
    // already updated, alone.
    int32_t iArgument = a_iValue;
    // The last step; the listeners' vector is the process's.
    (void)oCallAllReentrant(ObservedValueListeners(), &iArgument);
}

oSCallbackVector& oGetObservedValueListeners()
{
    return ObservedValueListeners();
}

void oSetCallOnce(const oSCallback& a_rCallback)
{
    OneShotCallback() = a_rCallback;
}

void oCallOnce(void* a_pArgument)
{
    if (!OneShotCallback().IsSet())
        return;
    // The copy outlives the emptied slot; clearing after the call instead would wipe a callback
    // set from inside it.
    const oSCallback oCallback = OneShotCallback();
    OneShotCallback() = oSCallback();
    oCallback.Invoke(a_pArgument);
}
