/*
 * Builds a sphere that has a segment as its diameter, and serialises spheres.
 */
#include "Common/Kernel/Math/oCSphere.h"

#include "Common/Files/oISerializer.h"

oCSphere oCSphere::FromSegment(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return oCSphere((a_v3A + a_v3B) * 0.5f, oCVec3::Distance(a_v3A, a_v3B) * 0.5f);
}

bool oCSphere::Serialize(oISerializer& a_rSerializer)
{
    // The squared radius is serialised as its own value and not recomputed from the radius after a
    // read.
    return a_rSerializer.SerializeFloat(&m_v3Center.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v3Center.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Center.m_fZ, nullptr) && a_rSerializer.SerializeFloat(&m_fRadius, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fSquaredRadius, nullptr);
}
