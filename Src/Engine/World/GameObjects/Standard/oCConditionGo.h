#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The condition game object: when a script asks (Sc_TriggerIn) it evaluates
// its probe's test and fires the true or the false signal by the outcome
// (the test's negate flag applied). No test, or a test that cannot be
// evaluated, fires nothing. Keeps no run-time state and saves none.
class oCConditionGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCConditionGo);

public:
    static constexpr std::uint32_t ClassId = 8240;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCConditionGo() : m_oProbe(this), m_oCallTrue(this), m_oCallFalse(this) {}
    oCConditionGo(const oCConditionGo&) = delete;

    // The game object's part, the true signal; then, from minor version 1,
    // the false signal; then the probe. A file of minor version 0 has no
    // false signal (it stays empty).
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base, the probe (its test given the probe as context), the signals.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The base, the signals cancelled, then the probe.
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // --- Script methods ---------------------------------------------------------------
    void Sc_TriggerIn();
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored (reflected).
    oCGameProbe m_oProbe;
    oCGameCallSignal m_oCallTrue;
    oCGameCallSignal m_oCallFalse;
};
