#include "Engine/Ui/oCUIGameButton.h"

bool oCUIGameButton::RemoveClickDelegate(const oSCallback& a_rDelegate)
{
    return m_vClickDelegates.Remove(a_rDelegate);
}

void oCUIGameButton::Press()
{
    // A delegate may add or remove delegates of this button: the list is
    // copied first, so the press calls exactly those present when it began.
    const oCTVector<oSCallback> vDelegates = m_vClickDelegates;
    for (uint32_t i = 0; i < vDelegates.Count(); ++i)
        vDelegates[i].Invoke(this);
}
