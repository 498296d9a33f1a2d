#pragma once

#include "Kernel/Math/oCVec3Interval.h"
#include "Kernel/Math/oIValueCompute.h"

// A three-component value from one interval shared by every axis or from a
// separate interval per axis.
class oCVec3ValueCompute : public oIAxisValueCompute
{
public:
    static constexpr uint32_t ClassId = 0x10E8F002u;

    uint32_t GetClassId() const override { return ClassId; }
    // The input method, then the per-axis interval; the single interval is
    // not stored but set from the per-axis interval's x components.
    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fSingleMin = 0.0f;
    float m_fSingleMax = 0.0f;
    oCVec3Interval m_oPerAxis;
};
