/*
 * Keeps a box in the local frame of a matrix and answers queries in world space. Point, segment
 * and sphere tests carry their input through ToLocal and compare it with the plain min and max, so
 * no rotated planes are needed. Results that are points go back out through the matrix. The
 * overlap tests work on world bounds instead, which are looser than the box itself.
 */
#include "Kernel/Math/oCOBox3.h"

#include "Kernel/Math/oIntersection.h"

#include <algorithm>
#include <utility>

oCBox3 oCOBox3::GetWorldBounds() const
{
    oCBox3 b3;
    b3.Transform(m_b3Box, m_m4Transform);
    return b3;
}

oCBox2 oCOBox3::GetWorldRectXZ() const
{
    return oCBox2::FromBox3XZ(GetWorldBounds());
}

oCVec3 oCOBox3::GetWorldCenter() const
{
    return m_m4Transform.TransformPoint(m_b3Box.GetCenter());
}

void oCOBox3::GetWorldCorners(oCVec3 (&a_rav3Out)[8]) const
{
    // The corners are transformed in place, so TransformPoints has to accept the same array as
    // source and target.
    m_b3Box.GetCorners(a_rav3Out, oCBox3::ECornerOrder::ZFastest);
    m_m4Transform.TransformPoints(a_rav3Out, a_rav3Out, 8);
}

void oCOBox3::GetWorldFaceCenters(oCVec3 (&a_rav3Out)[6]) const
{
    m_b3Box.GetFaceCenters(a_rav3Out);
    m_m4Transform.TransformPoints(a_rav3Out, a_rav3Out, 6);
}

// ContainsPoint rejects every point while an axis has min above max, and std::clamp in
// ClosestPoint and IntersectsSphere requires min <= max.
void oCOBox3::SortMinMax()
{
    for (int i = 0; i < 3; ++i)
        if (m_b3Box.m_v3Min[i] > m_b3Box.m_v3Max[i])
            std::swap(m_b3Box.m_v3Min[i], m_b3Box.m_v3Max[i]);
}

void oCOBox3::GrowByMargin(float a_fMargin)
{
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Row = m_m4Transform.GetRow(i);
        // Row (2, 0, 0) with margin 1 gives 2 / 4 = 0.5 local units, which the axis scales back to
        // 1 world unit. The row must not have zero length.
        const float fGrow = std::fabs(a_fMargin * (v3Row.m_fX + v3Row.m_fY + v3Row.m_fZ)) / v3Row.SquaredLength();
        m_b3Box.m_v3Min[i] -= fGrow;
        m_b3Box.m_v3Max[i] += fGrow;
    }
}

oCVec3 oCOBox3::GetWorldSizeVector() const
{
    const oCVec3 v3Size = m_b3Box.GetExtent();
    oCVec3 v3Out;
    for (int i = 0; i < 3; ++i)
        v3Out[i] = std::fabs(v3Size.m_fX * m_m4Transform.At(0, i) + v3Size.m_fY * m_m4Transform.At(1, i) +
                             v3Size.m_fZ * m_m4Transform.At(2, i));
    return v3Out;
}

bool oCOBox3::ContainsPoint(const oCVec3& a_v3) const
{
    const oCVec3 v3Local = ToLocal(a_v3);
    for (int i = 0; i < 3; ++i)
        if (v3Local[i] < m_b3Box.m_v3Min[i] || v3Local[i] > m_b3Box.m_v3Max[i])
            return false;
    return true;
}

oCVec3 oCOBox3::ClosestPoint(const oCVec3& a_v3) const
{
    oCVec3 v3Local = ToLocal(a_v3);
    for (int i = 0; i < 3; ++i)
        v3Local[i] = std::clamp(v3Local[i], m_b3Box.m_v3Min[i], m_b3Box.m_v3Max[i]);
    return m_m4Transform.TransformPoint(v3Local);
}

bool oCOBox3::IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, float* a_pfT) const
{
    // An affine map keeps ratios along a line, so a fraction of the local segment is the same
    // fraction of the world segment.
    return oIntersectSegmentBox(ToLocal(a_v3Start), ToLocal(a_v3End), m_b3Box.m_v3Min, m_b3Box.m_v3Max, a_pfT);
}

bool oCOBox3::IntersectsSphere(const oCVec3& a_v3Center, float a_fRadius) const
{
    const float fLocalRadius = a_fRadius / m_m4Transform.GetRow(2).Length();
    const oCVec3 v3Local = ToLocal(a_v3Center);
    float fSquaredDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Cheap rejection per axis; corners still need the distance sum. With max (1, 1, 1),
        // radius 1 and centre (1.9, 1.9, 0) each axis passes, but 0.81 + 0.81 = 1.62 exceeds 1.
        if (v3Local[i] < m_b3Box.m_v3Min[i] - fLocalRadius || v3Local[i] > m_b3Box.m_v3Max[i] + fLocalRadius)
            return false;
        const float fClamped = std::clamp(v3Local[i], m_b3Box.m_v3Min[i], m_b3Box.m_v3Max[i]);
        fSquaredDistance += (v3Local[i] - fClamped) * (v3Local[i] - fClamped);
    }
    return fSquaredDistance <= fLocalRadius * fLocalRadius;
}

bool oCOBox3::ContainsSphere(const oCVec3& a_v3Center, float a_fRadius) const
{
    const float fLocalRadius = a_fRadius / m_m4Transform.GetRow(2).Length();
    const oCVec3 v3Local = ToLocal(a_v3Center);
    // The centre must lie in the box shrunk by the radius: -1..1 with radius 0.25 leaves
    // -0.75..0.75. A radius above half the extent makes the limits cross, and the test fails.
    for (int i = 0; i < 3; ++i)
        if (v3Local[i] < m_b3Box.m_v3Min[i] + fLocalRadius || v3Local[i] > m_b3Box.m_v3Max[i] - fLocalRadius)
            return false;
    return true;
}

bool oCOBox3::WorldBoundsOverlap(const oCOBox3& a_ob3) const
{
    return WorldBoundsOverlapBox(a_ob3.GetWorldBounds());
}

bool oCOBox3::WorldBoundsOverlapBox(const oCBox3& a_b3) const
{
    const oCBox3 b3Mine = GetWorldBounds();
    for (int i = 0; i < 3; ++i)
        if (b3Mine.m_v3Max[i] < a_b3.m_v3Min[i] || a_b3.m_v3Max[i] < b3Mine.m_v3Min[i])
            return false;
    return true;
}

bool oCOBox3::Serialize(oISerializer& a_rSerializer)
{
    return m_m4Transform.Serialize(a_rSerializer) && m_b3Box.Serialize(a_rSerializer);
}
