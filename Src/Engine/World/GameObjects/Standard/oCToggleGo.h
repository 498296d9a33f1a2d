#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The toggle game object: one boolean value. Every change through a script
// method fires the toggle signal, then the signal of the new value, with one
// call context; GameStart and a restored state set the value silently.
class oCToggleGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCToggleGo);

public:
    static constexpr std::uint32_t ClassId = 6110;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCToggleGo() : m_oCallToggle(this), m_oCallTrue(this), m_oCallFalse(this) {}
    oCToggleGo(const oCToggleGo&) = delete;

    // The game object's part, the toggle signal (read from minor version 1;
    // older files leave it empty), the true and false signals, the value on
    // start.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Each: the base first, then the signals in the order toggle, true, false.
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base, then the value on start; fires nothing.
    void GameStart() override;

    // oCToggleGoState; loading fires nothing.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // --- Script methods ---------------------------------------------------------------
    // Changes only to another value.
    void Sc_SetValue(bool a_bValue);
    void Sc_SetValueOn() { Sc_SetValue(true); }
    void Sc_SetValueOff() { Sc_SetValue(false); }
    // Always a change.
    void Sc_ToggleValue() { Change(!m_bCurrentValue); }
    bool Sc_GetValueIsOn() { return m_bCurrentValue; }
    bool Sc_GetValueIsOff() { return !m_bCurrentValue; }
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored (reflected).
    bool m_bInitValue = false;
    oCGameCallSignal m_oCallToggle;
    oCGameCallSignal m_oCallTrue;
    oCGameCallSignal m_oCallFalse;

    // Run time (the saved state).
    bool m_bCurrentValue = false;

private:
    void Change(bool a_bValue);
};
