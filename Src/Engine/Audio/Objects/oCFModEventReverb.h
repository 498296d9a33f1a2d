#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

#include <cstdint>

// A reverb preset named by a string (class 8030, version 1.0, "Reverb
// preset"). Stored as the name alone.
class oCFModEventReverbPreset : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFModEventReverbPreset);

public:
    static constexpr std::uint32_t ClassId = 8030;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sPreset;
};

// A game call carrying one reverb preset (class 8010, version 1.0, "Apply
// FMod event reverb"). Levels may hold it; invoking it changes nothing in
// the audio output. Stored form: the call's part, then the preset as an
// embedded object.
class oCFModEventGlobalReverbCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCFModEventGlobalReverbCall);

public:
    static constexpr std::uint32_t ClassId = 8010;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventGlobalReverbCall() = default;
    oCFModEventGlobalReverbCall(const oCFModEventGlobalReverbCall& a_rOther)
        : oIGameCall(a_rOther), m_oPreset(a_rOther.m_oPreset)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    // Nothing: the preset is not applied.
    void Invoke() override {}

    oCFModEventReverbPreset m_oPreset;
};
