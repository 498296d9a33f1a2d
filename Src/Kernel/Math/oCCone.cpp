/*
 * Changes the cone's axis and serializes its eight floats.
 */
#include "Kernel/Math/oCCone.h"

#include "Kernel/Serialize/oISerializer.h"

void oCCone::Ui_SetAt(const oCVec3& a_v3)
{
    // Normalizes a copy, so a vector that is too short leaves m_v3At alone.
    oCVec3 v3 = a_v3;
    if (v3.Normalize())
        m_v3At = v3;
}

bool oCCone::Serialize(oISerializer& a_rSerializer)
{
    float* apf[8] = {&m_v3Apex.m_fX, &m_v3Apex.m_fY, &m_v3Apex.m_fZ, &m_v3At.m_fX,
                     &m_v3At.m_fY,   &m_v3At.m_fZ,   &m_fHeight,     &m_fHalfAngle};
    // A read axis is stored as it comes, without normalizing.
    for (float* pf : apf)
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    return true;
}
