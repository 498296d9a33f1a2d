/*
 * Formats a stored message with its level and prints it to the console when the call is invoked;
 * the level travels through a stream as an integer and is range-checked on the way in.
 */
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCLogGameCall, oCLogGameCall::ClassId, oIGameCall, oEMetaRoute::Static)

void oCLogGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Log"));
    oCreateMetaAttribute<oCString, oCLogGameCall>(8233, "m_sMsg", oMETA_OFFSETOF(oCLogGameCall, m_sMsg))
        ->SetLabel(oSStringRef("Message"));
    oCreateMetaAttribute<oSLogLevel::EType, oCLogGameCall>(8234, "m_eLevel", oMETA_OFFSETOF(oCLogGameCall, m_eLevel))
        ->SetLabel(oSStringRef("Level"));
}

bool oCLogGameCall::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameCall::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sMsg, nullptr))
        return false;
    std::int32_t iLevel = static_cast<std::int32_t>(m_eLevel);
    if (!a_rSerializer.SerializeInt32(&iLevel, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    // The range is checked before the cast, so m_eLevel never takes a value outside the
    // enumeration from a stream. On failure the level stays as it was, but the message has already
    // been read.
    if (iLevel < 0 || iLevel >= static_cast<std::int32_t>(oSLogLevel::Count))
        return false;
    m_eLevel = static_cast<oSLogLevel::EType>(iLevel);
    return true;
}

void oCLogGameCall::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(oSLogLevel::GetName(m_eLevel));
    a_rsOut.AppendChar(' ');
    a_rsOut.Append(m_sMsg);
}

void oCLogGameCall::Invoke()
{
    char ac[512];
    // The precision keeps the final newline from being cut off: an eight-character label, "Log: ",
    // 400 bytes of message and the newline make 414 bytes, below the 512 of the buffer. A message
    // of 600 bytes loses its last 200.
    std::snprintf(ac, sizeof ac, "%sLog: %.400s\n", oSLogLevel::GetLabel(m_eLevel).GetText(), m_sMsg.GetText());
    oConsolePrint(ac);
}
