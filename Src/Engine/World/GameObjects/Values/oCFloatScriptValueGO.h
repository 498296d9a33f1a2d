#pragma once

#include "Engine/World/GameObjects/Values/oCTScalarScriptValueGO.h"

// A 32-bit float value for level logic ("Float script value"): the scalar
// script methods, with the two by-one methods, which move the value against
// their names as the integer value's do (Sc_IncrementByOne takes 1.0 away,
// Sc_DecrementByOne adds it).
class oCFloatScriptValueGO : public oCTScalarScriptValueGO<float>
{
    oMETA_CLASS_DECLARE(oCFloatScriptValueGO);

public:
    static constexpr std::uint32_t ClassId = 5488626;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFloatScriptValueGO() = default;
    oCFloatScriptValueGO(const oCFloatScriptValueGO&) = delete;
    oCFloatScriptValueGO& operator=(const oCFloatScriptValueGO&) = delete;

    // oCFloatScriptValueGOState.
    oIMetaClass* GetSaveStateClass() const override;

    // --- Script methods ---------------------------------------------------------------
    void Sc_IncrementByOne() { m_CurrentValue -= 1.0f; }
    void Sc_DecrementByOne() { m_CurrentValue += 1.0f; }
};
