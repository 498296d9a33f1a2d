#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oIValueCompute.h"

// A colour produced from two colours or a colour ramp.
class oCColorValueCompute : public oIValueCompute
{
public:
    static constexpr uint32_t ClassId = 0x10E0B234u;

    enum EInit
    {
        ReflectionInit, ///< colours (0, 0, 0, 0) and white, empty open ramp
        SettingsInit    ///< both colours white, ramp 0..1 with white keys at 0 and 1
    };

    explicit oCColorValueCompute(EInit a_eInit = ReflectionInit);
    oCColorValueCompute(const oCColorValueCompute& a_rOther) = default;
    oCColorValueCompute& operator=(const oCColorValueCompute& a_rOther) = default;

    uint32_t GetClassId() const override { return ClassId; }

    // The base form, own format word 2 (same version rule), both colours,
    // then the ramp from format 2 on; older data rebuilds the ramp 0..1 from
    // the two colours.
    bool Serialize(oISerializer& a_rSerializer);

    oCColor m_cFirst;
    oCColor m_cSecond;
    oCColorRamp m_oRamp;
};
