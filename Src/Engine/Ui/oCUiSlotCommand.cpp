/*
 * Runs a command through two bound callbacks: Update calls the refresh one each time, and both
 * ways of executing call the other, provided the command is enabled.
 */
#include "Engine/Ui/oCUiSlotCommand.h"

void oCUiSlotCommand::Update(float a_fFrameTime, bool a_bContextActive)
{
    if (m_oRefreshDelegate.IsSet())
    {
        // The refresh delegate may delete this command, so after a deletion the base Update must
        // not store into it.
        oCLifeGuard oAlive(m_oLife);
        m_oRefreshDelegate.Invoke(this);
        if (!oAlive.IsAlive())
            return;
    }
    oIUiCommand::Update(a_fFrameTime, a_bContextActive);
}

void oCUiSlotCommand::Execute()
{
    const oSUIWindowManagerCalls& rManager = oGetUIWindowManagerCalls();
    if (!m_bEnabled || (rManager.m_pfnGetTopModal && rManager.m_pfnGetTopModal()))
        return;
    m_oExecuteDelegate.Invoke(this);
}

void oCUiSlotCommand::ExecuteForced()
{
    if (m_bEnabled)
        m_oExecuteDelegate.Invoke(this);
}

void oCUiSlotCommand::WriteScript(oCString& a_rsOut) const
{
    a_rsOut.AppendCStr("// Unscripted command ");
}
