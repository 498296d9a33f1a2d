/*
 * Builds spheres, streams them, picks random points inside them and places them in a parent frame.
 * Random points are formed as longitude, latitude and radius, then offset from the centre.
 */
#include "Kernel/Math/oCSphere.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oScalar.h"

#include <cmath>

oCSphere oCSphere::FromSegment(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return oCSphere((a_v3A + a_v3B) * 0.5f, oCVec3::Distance(a_v3A, a_v3B) * 0.5f);
}

bool oCSphere::Serialize(oISerializer& a_rSerializer)
{
    // The squared radius is taken from the stream as stored, not recomputed. The chain stops at
    // the first failure, leaving earlier fields already processed.
    return a_rSerializer.SerializeFloat(&m_v3Center.m_fX, nullptr) && a_rSerializer.SerializeFloat(&m_v3Center.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Center.m_fZ, nullptr) && a_rSerializer.SerializeFloat(&m_fRadius, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fSquaredRadius, nullptr);
}

oCVec3 oCSphere::RandomPoint() const
{
    // Three draws in this order; each a fraction 0 to 0.999.
    const float fRadiusFraction = float(oRand() % 1000) * 0.001f;
    // Separate statements fix the draw order, which C++ would not guarantee among function
    // arguments.
    const float fLatitudeFraction = float(oRand() % 1000) * 0.001f;
    const float fLongitudeFraction = float(oRand() % 1000) * 0.001f;
    // The cube root spreads the points evenly through the volume.
    const float fRadius = m_fRadius * std::cbrt(fRadiusFraction);
    const float fLatitude = fLatitudeFraction * oPI - oPI * 0.5f;
    const float fLongitude = oWrapAngle(fLongitudeFraction * oTWO_PI);
    return m_v3Center + oCSpherical(fLongitude, fLatitude, fRadius).ToCartesian();
}

oCMatrix4 oCSphere::GetFrameAtCentre(const oCMatrix4& a_m4Frame) const
{
    oCMatrix4 m4Frame = a_m4Frame;
    // The centre is a local point, so it passes through the frame's axes too; the axes themselves
    // stay unchanged.
    m4Frame.SetTranslationPart(a_m4Frame.TransformPoint(m_v3Center));
    return m4Frame;
}
