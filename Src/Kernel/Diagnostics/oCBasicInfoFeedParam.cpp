/*
 * Appends each entry to one of two vectors, so order is kept within each kind but not between
 * them.
 */
#include "Kernel/Diagnostics/oCBasicInfoFeedParam.h"

void oCBasicInfoFeedParam::WriteQuoted(const oCString& a_sName, const oCString& a_sValue)
{
    m_aQuoted.Add(oSEntry{a_sName, a_sValue});
}

void oCBasicInfoFeedParam::Write(const oCString& a_sName, const oCString& a_sValue)
{
    m_aPlain.Add(oSEntry{a_sName, a_sValue});
}
