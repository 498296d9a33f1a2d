/*
 * Hands a menu's yes/no result to its opener, early from SetResult or at the latest from Leave,
 * with m_bResultReported keeping Leave quiet once SetResult has reported.
 */
#include "Game/FrontEnd/oCQ1StateMenu.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCQ1StateMenu, oCQ1StateMenu::ClassId, oIWindowDescGs, oEMetaRoute::Virtual)

void oCQ1StateMenu::Enter(const oSTime& a_rTime)
{
    oIWindowDescGs::Enter(a_rTime);
    m_bResult = false;
}

void oCQ1StateMenu::Leave(const oSTime& a_rTime)
{
    if (!m_bResultReported)
    {
        // Set before the call, so a callback that re-enters SetResult or Leave gets no second
        // report.
        m_bResultReported = true;
        if (m_oResultCallback.IsSet())
            m_oResultCallback.Call(m_bResult);
    }
    // The base unloads the description.
    oIWindowDescGs::Leave(a_rTime);
}

void oCQ1StateMenu::SetResult(bool a_bResult)
{
    m_bResult = a_bResult;
    if (!a_bResult)
        return;
    if (!m_bUseResultCallback)
    {
        RequestClose();
        return;
    }
    if (!m_bResultReported && m_oResultCallback.IsSet())
        m_oResultCallback.Call(true);
    m_bResultReported = true;
}
