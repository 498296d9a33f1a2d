#pragma once

#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

// A labelled note in a signal's call list ("Warn door opened"), with a level
// and a message: when it runs it prints its line on the console and changes
// nothing else.
class oCLogGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCLogGameCall);

public:
    static constexpr std::uint32_t ClassId = 8032;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLogGameCall() = default;
    oCLogGameCall(const oCLogGameCall&) = default;

    // The base, the message, the level as a 32-bit integer; a stored level
    // outside Trace..Fatal fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Prints the level's eight-character label, "Log: " and the message as
    // one console line.
    void Invoke() override;
    // The level's name, a space, the message.
    void AppendLabel(oCString& a_rsOut) const override;

    oCString m_sMsg;
    oSLogLevel::EType m_eLevel = oSLogLevel::Info;
};
