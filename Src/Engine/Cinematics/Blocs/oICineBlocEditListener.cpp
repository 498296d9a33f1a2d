#include "Engine/Cinematics/Blocs/oICineBlocEditListener.h"

namespace
{
oICineBlocEditListener* s_pEditListenerInstalled = nullptr;
bool s_bEditListenerRefreshing = false;

// Clears the refreshing mark however the refresh ends.
struct oSEditListenerRefreshScope
{
    oSEditListenerRefreshScope() { s_bEditListenerRefreshing = true; }
    ~oSEditListenerRefreshScope() { s_bEditListenerRefreshing = false; }
    oSEditListenerRefreshScope(const oSEditListenerRefreshScope&) = delete;
    oSEditListenerRefreshScope& operator=(const oSEditListenerRefreshScope&) = delete;
};
} // namespace

oICineBlocEditListener::~oICineBlocEditListener()
{
    if (s_pEditListenerInstalled == this)
        s_pEditListenerInstalled = nullptr;
}

void oICineBlocEditListener::Install(oICineBlocEditListener* a_pListener)
{
    s_pEditListenerInstalled = a_pListener;
}

oICineBlocEditListener* oICineBlocEditListener::GetInstalled()
{
    return s_pEditListenerInstalled;
}

void oICineBlocEditListener::TellEditTimeChanged()
{
    oICineBlocEditListener* pListener = s_pEditListenerInstalled;
    if (pListener == nullptr)
        return;
    pListener->m_bDirty = true;
    if (s_bEditListenerRefreshing)
        return;
    const oSEditListenerRefreshScope oScope;
    // The last use of the listener and of the caller: either may be gone
    // when it returns.
    pListener->Refresh(0);
}
