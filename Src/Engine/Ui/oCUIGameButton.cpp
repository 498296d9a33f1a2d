#include "Engine/Ui/oCUIGameButton.h"

namespace
{
// A delegate may add or remove delegates of the button: the list is copied
// first, so exactly those present when the call began are called.
void CallDelegates(const oCTVector<oSCallback>& a_rvDelegates, oCUIGameButton* a_pButton)
{
    const oCTVector<oSCallback> vDelegates = a_rvDelegates;
    for (uint32_t i = 0; i < vDelegates.Count(); ++i)
        vDelegates[i].Invoke(a_pButton);
}
} // namespace

bool oCUIGameButton::RemoveClickDelegate(const oSCallback& a_rDelegate)
{
    return m_vClickDelegates.Remove(a_rDelegate);
}

void oCUIGameButton::Press()
{
    CallDelegates(m_vClickDelegates, this);
}

void oCUIGameButton::SetState(std::uint32_t a_uState, bool)
{
    if (a_uState > StateDisabled || a_uState == m_uState)
        return;
    m_uState = a_uState;
    if (a_uState == StateFocused)
        CallDelegates(m_vFocusDelegates, this);
    else if (a_uState == StateNormal)
        CallDelegates(m_vNormalDelegates, this);
}
