#pragma once

#include "Kernel/Math/oCVec2.h"

class oCBox3;

// Axis-aligned 2D box [min, max], often the XZ footprint of a 3D box seen from
// above. The all-zero box counts as unset for GrowXZ. Defaults to all zero.
class oCBox2
{
public:
    oCVec2 m_v2Min;
    oCVec2 m_v2Max;

    // Outcode bits of a point against the box.
    enum : int
    {
        kOutLeft = 1,
        kOutRight = 2,
        kOutTop = 4,    // p.y > max.y
        kOutBottom = 8, // p.y < min.y
    };

    constexpr oCBox2() = default;
    constexpr oCBox2(const oCVec2& a_v2Min, const oCVec2& a_v2Max) : m_v2Min(a_v2Min), m_v2Max(a_v2Max) {}
    // The box of two corner points in any order: min and max per axis.
    static oCBox2 FromCorners(const oCVec2& a_v2A, const oCVec2& a_v2B)
    {
        return {oCVec2(a_v2A.m_fX < a_v2B.m_fX ? a_v2A.m_fX : a_v2B.m_fX, a_v2A.m_fY < a_v2B.m_fY ? a_v2A.m_fY : a_v2B.m_fY),
                oCVec2(a_v2A.m_fX < a_v2B.m_fX ? a_v2B.m_fX : a_v2A.m_fX, a_v2A.m_fY < a_v2B.m_fY ? a_v2B.m_fY : a_v2A.m_fY)};
    }

    // (min.x, min.z, max.x, max.z) of a 3D box.
    static oCBox2 FromBox3XZ(const oCBox3& a_b3);
    // Exact comparison with that projection.
    bool EqualsBox3XZ(const oCBox3& a_b3) const;
    // Grows by the circle of radius r about (x, z); an all-zero box is taken as
    // unset and becomes the circle's square.
    void GrowXZ(float a_fX, float a_fZ, float a_fRadius);

    oCVec2 GetCenter() const { return (m_v2Min + m_v2Max) * 0.5f; }
    void SetCenter(const oCVec2& a_v2) { SetCenterX(a_v2.m_fX); SetCenterY(a_v2.m_fY); }
    oCVec2 GetExtent() const { return m_v2Max - m_v2Min; }
    void SetExtent(const oCVec2& a_v2) { SetExtentX(a_v2.m_fX); SetExtentY(a_v2.m_fY); }
    float GetCenterX() const { return (m_v2Min.m_fX + m_v2Max.m_fX) * 0.5f; }
    float GetCenterY() const { return (m_v2Min.m_fY + m_v2Max.m_fY) * 0.5f; }
    void SetCenterX(float a_f);
    void SetCenterY(float a_f);
    float GetExtentX() const { return m_v2Max.m_fX - m_v2Min.m_fX; }
    float GetExtentY() const { return m_v2Max.m_fY - m_v2Min.m_fY; }
    void SetExtentX(float a_f);
    void SetExtentY(float a_f);

    // kOutLeft when p.x < min.x, else kOutRight when p.x > max.x; then
    // kOutBottom when p.y < min.y, else kOutTop when p.y > max.y. A point on the
    // boundary gets no bit for that axis.
    int Outcode(const oCVec2& a_v2) const;
    // Cohen-Sutherland: true when any part of the segment is in or on the box.
    bool IntersectsSegment(const oCVec2& a_v2A, const oCVec2& a_v2B) const;
    // True when a box corner lies strictly inside the triangle (barycentric), an
    // edge meets the box, or a triangle vertex is inside the box (inclusive).
    bool IntersectsTriangle(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C) const;

    bool operator==(const oCBox2&) const = default;
};
