#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Values/oCTScalarScriptValueGO.h"

// The counter game object: an integer script value with a threshold. Scripts
// count up and down and compare the current value with the threshold; the
// threshold signal fires only when counting up by one makes the current value
// equal to the threshold (setting, resetting, adding an amount and counting
// down never fire, and nothing bounds the value: the arithmetic wraps as
// 32-bit two's complement). All comparisons are signed.
class oCCounterGo : public oCTScalarScriptValueGO<std::int32_t>
{
    oMETA_CLASS_DECLARE(oCCounterGo);

public:
    static constexpr std::uint32_t ClassId = 135538472;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCounterGo() : m_oThresholdSignal(this) {}
    oCCounterGo(const oCCounterGo&) = delete;

    // The script value's part (the game object's, then the save flag); the
    // initial value and the threshold (signed 32-bit each); the threshold
    // signal, whose loaded calls are attached to it. Stored by position only.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base first, then the signal.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The signal's pending calls are cancelled first, then the base.
    void GameUnregister() override;

    // oCCounterGoState, whatever m_bSavable holds; loading applies the value
    // whatever m_bSavable holds and fires nothing.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // --- Script methods ---------------------------------------------------------------
    // Current value += 1 (wrapping); fires the threshold signal when it now
    // equals the threshold.
    void Sc_IncrementByOne();
    void Sc_DecrementByOne() { m_CurrentValue = Subtract(m_CurrentValue, 1); }
    bool Sc_IsGreaterOrEqualThreshold() { return m_CurrentValue >= m_iThreshold; }
    bool Sc_IsGreaterThreshold() { return m_CurrentValue > m_iThreshold; }
    bool Sc_IsLowerOrEqualThreshold() { return m_CurrentValue <= m_iThreshold; }
    bool Sc_IsLowerThreshold() { return m_CurrentValue < m_iThreshold; }
    bool Sc_IsEqualThreshold() { return m_CurrentValue == m_iThreshold; }
    bool Sc_IsNotEqualThreshold() { return m_CurrentValue != m_iThreshold; }
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored (by position, not reflected).
    std::int32_t m_iThreshold = 5;
    oCGameCallSignal m_oThresholdSignal;
};
