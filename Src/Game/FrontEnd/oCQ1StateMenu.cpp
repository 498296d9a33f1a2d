#include "Game/FrontEnd/oCQ1StateMenu.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCQ1StateMenu, 0x11874400, oIWindowDescGs, oEMetaRoute::Virtual)

void oCQ1StateMenu::Leave(const oSTime& a_rTime)
{
    if (!m_bResultDelivered)
    {
        m_bResultDelivered = true;
        if (m_oResult.IsBound())
            m_oResult.Call(m_bConfirmed);
    }
    // The base unloads the description.
    oIWindowDescGs::Leave(a_rTime);
}
