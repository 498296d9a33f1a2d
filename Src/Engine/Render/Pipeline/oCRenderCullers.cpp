/*
 * Decides what rendering may skip: each test answers true when a box, cone or sphere cannot matter
 * to the culler's volume. The plane-based cullers take their volume from SetFromSource, so that
 * call comes before the tests, while the sphere and cone cullers test against members their owner
 * fills. The occluder variant runs the frustum test first and then looks for a set that holds the
 * whole volume. The tests read the culler's state without changing it.
 */
#include "Engine/Render/Pipeline/oCRenderCullers.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Math/oPlaneSetBoxTest.h"

#include <algorithm>
#include <cmath>

namespace
{
// The box-sphere rule of the volume cullers: the centre clamped into the box
// lies within the radius on every axis and within it in distance.
bool oCullerSphereMeetsBox(const oCBox3& a_rBox, const oCVec3& a_v3Centre, float a_fRadius)
{
    float fSquared = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // An axis on which the centre lies between the box's faces gives 0. std::clamp needs a
        // minimum no greater than its maximum, so the box must not be inverted.
        const float fDelta = a_v3Centre[i] - std::clamp(a_v3Centre[i], a_rBox.m_v3Min[i], a_rBox.m_v3Max[i]);
        // A cheap exit for one axis; corners are decided by the sum. For a box from 0 to 1 on each
        // axis, centre (2, 2, 0.5) and radius 1.2, the deltas 1, 1 and 0 pass here, yet 2 exceeds
        // 1.44 and the answer is false.
        if (std::fabs(fDelta) > a_fRadius)
            return false;
        fSquared += fDelta * fDelta;
    }
    return fSquared <= a_fRadius * a_fRadius;
}
} // namespace

void oCFrustumRenderCuller::SetFromSource(const oCMatrix4&, const oSPlaneSet& a_rFrustum, const oCVec3&, float, float)
{
    m_oPlanes.Copy(a_rFrustum);
}

bool oCFrustumRenderCuller::IsBoxCulled(const oCBox3& a_rBox) const
{
    return oPlaneSetBoxOutside(m_oPlanes, a_rBox);
}

bool oCFrustumRenderCuller::IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength,
                                         float a_fHalfAngle) const
{
    return m_oPlanes.IsConeOutside(a_rApex, a_rAxis, a_fLength, a_fHalfAngle);
}

bool oCFrustumRenderCuller::IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const
{
    return m_oPlanes.IsSphereOutside(a_rCentre, a_fRadius);
}

void oCPlanesetsRenderCuller::SetFromSource(const oCMatrix4& a_rView, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye,
                                            float a_fNear, float a_fFar)
{
    oCFrustumRenderCuller::SetFromSource(a_rView, a_rFrustum, a_rEye, a_fNear, a_fFar);
    // The source record is a temporary holding the addresses of this call's arguments, so a fill
    // function must copy whatever it wants to keep.
    if (m_pFillFunction)
        m_pFillFunction(m_pFillObject, *this, oSRenderCullerSource{&a_rView, &a_rFrustum, a_rEye, a_fNear, a_fFar});
}

bool oCPlanesetsRenderCuller::IsBoxCulled(const oCBox3& a_rBox) const
{
    if (oCFrustumRenderCuller::IsBoxCulled(a_rBox))
        return true;
    // One set must hold the box by itself: a box split between two occluders stays visible even if
    // together they cover it.
    for (const oSPlaneSet& rOccluder : m_vOccluders)
        if (rOccluder.ContainsBox(a_rBox))
            return true;
    return false;
}

bool oCPlanesetsRenderCuller::IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength,
                                           float a_fHalfAngle) const
{
    if (oCFrustumRenderCuller::IsConeCulled(a_rApex, a_rAxis, a_fLength, a_fHalfAngle))
        return true;
    for (const oSPlaneSet& rOccluder : m_vOccluders)
        if (rOccluder.ContainsCone(a_rApex, a_rAxis, a_fLength, a_fHalfAngle))
            return true;
    return false;
}

bool oCPlanesetsRenderCuller::IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const
{
    if (oCFrustumRenderCuller::IsSphereCulled(a_rCentre, a_fRadius))
        return true;
    for (const oSPlaneSet& rOccluder : m_vOccluders)
        if (rOccluder.ContainsSphere(a_rCentre, a_fRadius))
            return true;
    return false;
}

bool oCSphereRenderCuller::IsBoxCulled(const oCBox3& a_rBox) const
{
    return !oCullerSphereMeetsBox(a_rBox, m_v3Centre, m_fRadius);
}

bool oCSphereRenderCuller::IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength,
                                        float a_fHalfAngle) const
{
    return !oSphereIntersectsCone(a_rApex, a_rAxis, a_fLength, a_fHalfAngle, m_v3Centre, m_fRadius);
}

bool oCSphereRenderCuller::IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const
{
    const float fReach = m_fRadius + a_fRadius;
    // Compares squares to avoid a root. Spheres that just touch are kept: radii 2 and 3 at
    // distance 5 give 25 < 25, which is false.
    return fReach * fReach < (m_v3Centre - a_rCentre).SquaredLength();
}

bool oCConeRenderCuller::IsBoxCulled(const oCBox3& a_rBox) const
{
    // The sphere through the apex and the base rim: centre on the axis at
    // L / (2 cos^2 a) from the apex, the same radius.
    const float fTan = std::tan(m_oCone.m_fHalfAngle);
    // 1 + tan^2 equals 1 / cos^2. Height 10 and half angle 45 degrees give 10 * 2 * 0.5 = 10,
    // which puts the centre on the base disc.
    const float fRadius = m_oCone.m_fHeight * (1.0f + fTan * fTan) * 0.5f;
    if (!oCullerSphereMeetsBox(a_rBox, m_oCone.m_v3Apex + m_oCone.m_v3At * fRadius, fRadius))
        return true;
    // The box's bounding sphere reaches beyond its faces, so this may keep a box that misses the
    // cone.
    return !oSphereIntersectsCone(m_oCone.m_v3Apex, m_oCone.m_v3At, m_oCone.m_fHeight, m_oCone.m_fHalfAngle,
                                  a_rBox.GetCenter(), a_rBox.HalfDiagonal());
}

bool oCConeRenderCuller::IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const
{
    return !oSphereIntersectsCone(m_oCone.m_v3Apex, m_oCone.m_v3At, m_oCone.m_fHeight, m_oCone.m_fHalfAngle, a_rCentre,
                                  a_fRadius);
}
