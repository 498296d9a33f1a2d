#pragma once

#include "Kernel/Math/oCVec3.h"

class oCMatrix4;
class oISerializer;

// Axis-aligned 3D box [min, max]. A box with min above max on some axis is
// empty; the empty box made by the operations below has min = +largest float
// and max = -largest float, so that growing it by a point gives that point.
// The "extent" is the full size max - min. Defaults to all zero.
class oCBox3
{
public:
    oCVec3 m_v3Min;
    oCVec3 m_v3Max;

    // Order of the eight corners, written as (x, y, z) with 0 for min and 1 for max.
    enum class ECornerOrder
    {
        YFastest, // 000, 010, 001, 011, 100, 110, 101, 111: x slowest, then z, y fastest
        ZFastest, // 000, 001, 010, 011, 100, 101, 110, 111: x slowest, then y, z fastest
    };

    constexpr oCBox3() = default;
    constexpr oCBox3(const oCVec3& a_v3Min, const oCVec3& a_v3Max) : m_v3Min(a_v3Min), m_v3Max(a_v3Max) {}

    static oCBox3 Empty() { return {oCVec3(oUnsetFloat, oUnsetFloat, oUnsetFloat), oCVec3(-oUnsetFloat, -oUnsetFloat, -oUnsetFloat)}; }
    // Box of n points; the empty box for n = 0.
    static oCBox3 FromPoints(const oCVec3* a_pv3Points, int a_iCount);
    static oCBox3 FromPoint(const oCVec3& a_v3) { return {a_v3, a_v3}; }
    void SetEmpty() { *this = Empty(); }
    // All six floats 0.
    void Clear() { m_v3Min.SetZero(); m_v3Max.SetZero(); }
    // min > max on some axis.
    bool IsInverted() const;

    // Centre (min + max) / 2; setting moves the box and keeps its size.
    oCVec3 GetCenter() const { return (m_v3Min + m_v3Max) * 0.5f; }
    void SetCenter(const oCVec3& a_v3);
    // Full size max - min; setting resizes about the centre.
    oCVec3 GetExtent() const { return m_v3Max - m_v3Min; }
    // The corner furthest along the direction a_v3Normal (largest projection
    // on it) and the corner furthest against it. Per axis the max or min is
    // taken by the sign bit of the normal's component, so -0 counts as
    // negative. Plane, plane-set and intersection tests share these.
    oCVec3 GetCornerAlong(const oCVec3& a_v3Normal) const;
    oCVec3 GetCornerAgainst(const oCVec3& a_v3Normal) const;
    void SetExtent(const oCVec3& a_v3);
    float GetCenterX() const { return GetCenterAxis(0); }
    float GetCenterY() const { return GetCenterAxis(1); }
    float GetCenterZ() const { return GetCenterAxis(2); }
    void SetCenterX(float a_f) { SetCenterAxis(0, a_f); }
    void SetCenterY(float a_f) { SetCenterAxis(1, a_f); }
    void SetCenterZ(float a_f) { SetCenterAxis(2, a_f); }
    float GetExtentX() const { return m_v3Max.m_fX - m_v3Min.m_fX; }
    float GetExtentY() const { return m_v3Max.m_fY - m_v3Min.m_fY; }
    float GetExtentZ() const { return m_v3Max.m_fZ - m_v3Min.m_fZ; }
    void SetExtentX(float a_f) { SetExtentAxis(0, a_f); }
    void SetExtentY(float a_f) { SetExtentAxis(1, a_f); }
    void SetExtentZ(float a_f) { SetExtentAxis(2, a_f); }
    float GetCenterAxis(int a_iAxis) const { return (m_v3Min[a_iAxis] + m_v3Max[a_iAxis]) * 0.5f; }
    void SetCenterAxis(int a_iAxis, float a_fCenter);
    void SetExtentAxis(int a_iAxis, float a_fExtent);

    // Extends min and max to include the point.
    void Grow(const oCVec3& a_v3);
    // Extends by the box spanned by two arbitrary corners.
    void GrowByCorners(const oCVec3& a_v3A, const oCVec3& a_v3B);
    // Smallest box containing this box and the other.
    void Union(const oCBox3& a_b3);
    // Writes the common part and returns true; false, writing nothing, when on
    // some axis max(min) >= min(max): boxes that only touch do not intersect.
    bool Intersect(const oCBox3& a_b3, oCBox3& a_rb3Out) const;
    // This becomes the axis-aligned bounds of a_b3 transformed by the matrix
    // (exact for the transformed corners, without enumerating them). May alias.
    void Transform(const oCBox3& a_b3, const oCMatrix4& a_m4);
    // Unites the bounds of a_b3 transformed by the matrix into this box.
    void GrowByTransformedBox(const oCBox3& a_b3, const oCMatrix4& a_m4);
    void GetCorners(oCVec3 (&a_rav3Out)[8], ECornerOrder a_eOrder = ECornerOrder::YFastest) const;
    // Centres of the -X, +X, -Y, +Y, -Z, +Z faces in that order.
    void GetFaceCenters(oCVec3 (&a_rav3Out)[6]) const;
    // Half the length of max - min: radius of the sphere through the corners.
    float HalfDiagonal() const { return GetExtent().Length() * 0.5f; }
    // max_i += (s_i - 1)(max_i - min_i); min unchanged.
    void ScaleFromMin(const oCVec3& a_v3Factors);
    // Each side moves out by (s - 1)(max - min) / 2.
    void ScaleAboutCenter(float a_fFactor);
    void ScaleAboutCenter(const oCVec3& a_v3Factors);

    // Segment against this box, see oIntersectSegmentBox.
    bool IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, float* a_pfT = nullptr) const;

    // Whether the corner of smallest projection on n has n . corner < d: some
    // part of the box lies behind the plane.
    bool ReachesBehindPlane(const oCVec3& a_v3Normal, float a_fDistance) const;

    // Six floats without keys: min x, y, z, max x, y, z.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCBox3&) const = default;
};
