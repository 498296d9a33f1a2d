/*
 * Runs a reflected method on an object and can write the same call as a line of script. SetTarget
 * supplies both; until object and method are non-null, Execute and WriteScript do nothing.
 */
#include "Engine/Ui/oCUiReflexiveCommand.h"

#include "Common/Reflection/oCMetaArgument.h"
#include "Common/Reflection/oIMetaCall.h"

void oCUiReflexiveCommand::SetTarget(void* a_pObject, const char* a_pScriptName, oIMetaMethod* a_pMethod)
{
    m_pObject = a_pObject;
    m_sScriptName.AssignCStr(a_pScriptName ? a_pScriptName : "");
    m_pMethod = a_pMethod;
}

void oCUiReflexiveCommand::Execute()
{
    // The object is held as a plain pointer, so it must outlive the command or be replaced through
    // SetTarget.
    if (m_pObject && m_pMethod)
        m_pMethod->Invoke(m_pObject, nullptr, nullptr);
}

void oCUiReflexiveCommand::WriteScript(oCString& a_rsOut) const
{
    if (!m_pObject || !m_pMethod)
        return;
    a_rsOut.Append(m_sScriptName);
    a_rsOut.AppendCStr(".");
    a_rsOut.Append(m_pMethod->GetName());
    a_rsOut.AppendCStr("(");
    for (uint32_t i = 0; i < m_pMethod->GetArgumentCount(); ++i)
    {
        if (i > 0)
            a_rsOut.AppendCStr(", ");
        a_rsOut.Append(m_pMethod->GetArgument(i).GetName());
    }
    a_rsOut.AppendCStr(");");
}
