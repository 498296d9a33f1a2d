#include "Engine/Ui/oCUIGameButton.h"

bool oCUIGameButton::RemoveClickDelegate(const oSCallback& a_rDelegate)
{
    uint32_t uIndex = 0;
    if (!m_vClickDelegates.Find(a_rDelegate, &uIndex))
        return false;
    m_vClickDelegates.RemoveAt(uIndex);
    return true;
}

void oCUIGameButton::Press()
{
    // A delegate may add or remove delegates of this button: the list is
    // copied first, so the press calls exactly those present when it began.
    const oCTVector<oSCallback> vDelegates = m_vClickDelegates;
    for (uint32_t i = 0; i < vDelegates.Count(); ++i)
        vDelegates[i].Invoke(this);
}
