#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

void oCOptionsMenuElementGameUi::NotifyChanged()
{
    const oCTVector<oSCallback> vListeners(m_vChangeListeners);
    for (const oSCallback& rListener : vListeners)
        rListener.Invoke(this);
}
