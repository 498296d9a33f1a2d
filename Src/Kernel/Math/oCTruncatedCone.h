#pragma once

#include "Kernel/Math/oCCone.h"

// Cone cut at the apex by a disc of the apex radius, widening from it with the
// half angle over the height (spot-light volumes).
class oCTruncatedCone : public oCCone
{
public:
    static constexpr uint32_t kuClassId = 283097885;

    float m_fApexRadius = 0.0f;

    oCTruncatedCone() = default;
    oCTruncatedCone(float a_fApexRadius, const oCVec3& a_v3Apex, const oCVec3& a_v3At, float a_fHeight, float a_fHalfAngle)
        : oCCone(a_v3Apex, a_v3At, a_fHeight, a_fHalfAngle), m_fApexRadius(a_fApexRadius)
    {
    }

    uint32_t GetClassId() const override { return kuClassId; }
    // The cone's eight floats, then the apex radius.
    bool Serialize(oISerializer& a_rSerializer) override;
};
