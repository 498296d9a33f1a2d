#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The multi-toggle game object: an unsigned value from 0 to m_uMaxValue.
// Every change through a script method fires the toggle signal, then the
// signal of the new value (m_oCall0 to m_oCall3); GameStart and a restored
// state set the value silently. Refused operations change nothing.
//
// A read leaves the maximum at 3 at most and the value on start at the
// maximum at most. Reflection accepts a maximum of 4, which has no value
// signal: a change to 4 fires the toggle signal only.
//
// Random values come from the engine's generator (oRand).
class oCMultiToggleGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCMultiToggleGo);

public:
    static constexpr std::uint32_t ClassId = 137596765;
    static constexpr std::uint32_t LargestStoredMax = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiToggleGo()
        : m_oCallToggle(this), m_oCall0(this), m_oCall1(this), m_oCall2(this), m_oCall3(this)
    {
    }
    oCMultiToggleGo(const oCMultiToggleGo&) = delete;

    // The game object's part, the toggle signal, the four value signals, the
    // value on start, the maximum; then the read pair is corrected (class
    // comment).
    bool Serialize(oISerializer& a_rSerializer) override;

    // Each: the base first, then the toggle signal and the value signals 0 to 3.
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base, then the smaller of the value on start and the maximum.
    void GameStart() override;

    // oCMultiToggleGoState; a loaded value above the maximum becomes the
    // maximum. Loading fires nothing.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // --- Script methods ---------------------------------------------------------------
    // A value above the maximum is refused; the value held changes nothing.
    void Sc_SetValue(std::uint32_t a_uValue);
    void Sc_SetValue0() { Sc_SetValue(0); }
    void Sc_SetValue1() { Sc_SetValue(1); }
    void Sc_SetValue2() { Sc_SetValue(2); }
    void Sc_SetValue3() { Sc_SetValue(3); }
    void Sc_SetValueMax() { Sc_SetValue(m_uMaxValue); }
    // Refused at the maximum, respectively at 0.
    void Sc_IncreaseValue();
    void Sc_DecreaseValue();
    // Cycle through 0 to the maximum; nothing with a maximum of 0.
    void Sc_IncreaseValueLoop();
    void Sc_DecreaseValueLoop();
    // A draw modulo maximum + 1; a change only when it differs.
    void Sc_RandomValue();
    // Draws until the value differs; nothing with a maximum of 0.
    void Sc_RandomValueForceChange();
    bool Sc_IsValue0() { return m_uCurrentValue == 0; }
    bool Sc_IsValue1() { return m_uCurrentValue == 1; }
    bool Sc_IsValue2() { return m_uCurrentValue == 2; }
    bool Sc_IsValue3() { return m_uCurrentValue == 3; }
    std::uint32_t Sc_GetValue() { return m_uCurrentValue; }
    std::int32_t Sc_GetValueInt() { return static_cast<std::int32_t>(m_uCurrentValue); }
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored (reflected; both at most 4 through reflection).
    std::uint32_t m_uInitValue = 0;
    std::uint32_t m_uMaxValue = 3;
    oCGameCallSignal m_oCallToggle;
    oCGameCallSignal m_oCall0;
    oCGameCallSignal m_oCall1;
    oCGameCallSignal m_oCall2;
    oCGameCallSignal m_oCall3;

    // Run time (the saved state).
    std::uint32_t m_uCurrentValue = 0;

private:
    void Change(std::uint32_t a_uValue);
    // The signal of a value; null past 3.
    oCGameCallSignal* ValueSignal(std::uint32_t a_uValue);
    // oRand's draw modulo maximum + 1 (a maximum of 4 or less: no overflow).
    std::uint32_t Draw() const;
};
