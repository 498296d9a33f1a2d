#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// The editor's ramp test objects ("Float ramp test", "Color ramp test"): one
// ramp each, edited in the property panel; no drawing, no frame work. Not
// copyable.
class oCFloatRampTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCFloatRampTestGo);

public:
    static constexpr std::uint32_t ClassId = 957;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The widest x range, keys (0, 0.2) and (1, 0.9).
    oCFloatRampTestGo();
    oCFloatRampTestGo(const oCFloatRampTestGo&) = delete;
    oCFloatRampTestGo& operator=(const oCFloatRampTestGo&) = delete;

    // The game object's part, then the ramp.
    bool Serialize(oISerializer& a_rSerializer) override;
    const oCFloatRamp& GetRamp() const { return m_oRamp; }
    // Takes the ramp's range, keys and evaluation routine.
    void SetRamp(const oCFloatRamp& a_rRamp) { m_oRamp = a_rRamp; }

    oCFloatRamp m_oRamp;
};

class oCColorRampTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCColorRampTestGo);

public:
    static constexpr std::uint32_t ClassId = 954;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Keys (0, dark blue (0, 0, 0.5, 1)) and (1, orange (1, 0.6, 0, 1)).
    oCColorRampTestGo();
    oCColorRampTestGo(const oCColorRampTestGo&) = delete;
    oCColorRampTestGo& operator=(const oCColorRampTestGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    const oCColorRamp& GetRamp() const { return m_oRamp; }
    void SetRamp(const oCColorRamp& a_rRamp) { m_oRamp = a_rRamp; }

    oCColorRamp m_oRamp;
};
