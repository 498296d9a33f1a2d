#pragma once

#include "Engine/World/GameObjects/Values/oCTScriptValueGO.h"

// A boolean value for level logic ("Boolean script value"): the common
// script methods, with setting, clearing and toggling.
class oCBoolScriptValueGO : public oCTScriptValueGO<bool>
{
    oMETA_CLASS_DECLARE(oCBoolScriptValueGO);

public:
    static constexpr std::uint32_t ClassId = 5488624;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBoolScriptValueGO() = default;
    oCBoolScriptValueGO(const oCBoolScriptValueGO&) = delete;
    oCBoolScriptValueGO& operator=(const oCBoolScriptValueGO&) = delete;

    // oCBoolScriptValueGOState.
    oIMetaClass* GetSaveStateClass() const override;

    // --- Script methods ---------------------------------------------------------------
    void Sc_SetTrue() { m_CurrentValue = true; }
    void Sc_SetFalse() { m_CurrentValue = false; }
    void Sc_Toggle() { m_CurrentValue = !m_CurrentValue; }
};
