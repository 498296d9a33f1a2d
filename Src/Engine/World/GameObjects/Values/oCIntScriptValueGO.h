#pragma once

#include "Engine/World/GameObjects/Values/oCTScalarScriptValueGO.h"

#include <cstdint>
#include <limits>

// A signed 32-bit value for level logic ("Integer script value"): the
// scalar script methods (wrapping arithmetic, see oCTScalarScriptValueGO),
// with the two by-one methods.
//
// The by-one methods move the value against their names, and levels and
// scripts rely on it: Sc_IncrementByOne lowers the value by one and
// Sc_DecrementByOne raises it. Unlike the other arithmetic they stop at the
// limits: the smallest value does not go lower, the largest not higher.
class oCIntScriptValueGO : public oCTScalarScriptValueGO<std::int32_t>
{
    oMETA_CLASS_DECLARE(oCIntScriptValueGO);

public:
    static constexpr std::uint32_t ClassId = 5488625;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCIntScriptValueGO() = default;
    oCIntScriptValueGO(const oCIntScriptValueGO&) = delete;
    oCIntScriptValueGO& operator=(const oCIntScriptValueGO&) = delete;

    // oCIntScriptValueGOState.
    oIMetaClass* GetSaveStateClass() const override;

    // --- Script methods ---------------------------------------------------------------
    void Sc_IncrementByOne()
    {
        if (m_CurrentValue != std::numeric_limits<std::int32_t>::min())
            --m_CurrentValue;
    }
    void Sc_DecrementByOne()
    {
        if (m_CurrentValue != std::numeric_limits<std::int32_t>::max())
            ++m_CurrentValue;
    }
};
