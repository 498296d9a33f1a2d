/*
 * Appends each entry piece by piece to the caller's string, which must outlive this object; text
 * already in it stays in front.
 */
#include "Kernel/Diagnostics/oCStringInfoFeedParam.h"

void oCStringInfoFeedParam::WriteQuoted(const oCString& a_sName, const oCString& a_sValue)
{
    m_psTarget->Append(" * ");
    m_psTarget->Append(a_sName);
    m_psTarget->Append(" : '");
    m_psTarget->Append(a_sValue);
    m_psTarget->Append("'\n");
}

void oCStringInfoFeedParam::Write(const oCString& a_sName, const oCString& a_sValue)
{
    m_psTarget->Append(" * ");
    m_psTarget->Append(a_sName);
    m_psTarget->Append(" : ");
    m_psTarget->Append(a_sValue);
    m_psTarget->Append("\n");
}
