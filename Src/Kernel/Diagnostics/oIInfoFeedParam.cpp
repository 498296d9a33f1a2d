/*
 * Turns typed values into text and hands each to the unquoted Write of the caller's parameter
 * object, so an implementation only has to deal with strings.
 */
#include "Kernel/Diagnostics/oIInfoFeedParam.h"

void WriteBool(oIInfoFeedParam& a_rParam, const oCString& a_sName, bool a_bValue)
{
    a_rParam.Write(a_sName, oCString(a_bValue ? "true" : "false"));
}

void WriteInt(oIInfoFeedParam& a_rParam, const oCString& a_sName, int32_t a_iValue)
{
    oCString sValue;
    sValue.AppendFormat("%d", a_iValue);
    a_rParam.Write(a_sName, sValue);
}

void WriteUInt(oIInfoFeedParam& a_rParam, const oCString& a_sName, uint32_t a_uValue)
{
    oCString sValue;
    // Unsigned formatting keeps values above 2147483647 from appearing negative.
    sValue.AppendUInt(a_uValue);
    a_rParam.Write(a_sName, sValue);
}

void WriteFloat(oIInfoFeedParam& a_rParam, const oCString& a_sName, float a_fValue)
{
    oCString sValue;
    sValue.AppendFloat(a_fValue);
    a_rParam.Write(a_sName, sValue);
}
