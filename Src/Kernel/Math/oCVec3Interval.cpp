/*
 * Evaluates a vector range at one constant point and streams its two corners.
 */
#include "Kernel/Math/oCVec3Interval.h"

#include "Kernel/Math/oVectorSerialize.h"

oCVec3 oCVec3Interval::FixedPoint() const
{
    static constexpr float s_afFractions[3] = {0.19330424f, 0.56358534f, 0.0012512589f};
    oCVec3 v3;
    for (int i = 0; i < 3; ++i)
        v3[i] = m_v3Min[i] + (m_v3Max[i] - m_v3Min[i]) * s_afFractions[i];
    return v3;
}

bool oCVec3Interval::Serialize(oISerializer& a_rSerializer)
{
    // The maximum is not touched when the minimum fails.
    return oSerializeVec3(a_rSerializer, m_v3Min) && oSerializeVec3(a_rSerializer, m_v3Max);
}
