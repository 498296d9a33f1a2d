#pragma once

#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"

class oISerializer;

// Oriented box: an axis-aligned box given in the local frame of a matrix whose
// rows 0-2 are the local axes (they may be scaled) and row 3 the translation.
// A point's local coordinate on axis i is row_i . (p - translation) / |row_i|^2,
// so scaled axes are undone without inverting the matrix.
class oCOBox3
{
public:
    oCMatrix4 m_m4Transform;
    oCBox3 m_b3Box;

    oCOBox3() = default;
    oCOBox3(const oCMatrix4& a_m4Transform, const oCBox3& a_b3Box) : m_m4Transform(a_m4Transform), m_b3Box(a_b3Box) {}

    oCVec3 ToLocal(const oCVec3& a_v3World) const { return m_m4Transform.InverseTransformPointScaled(a_v3World); }

    oCBox3 GetWorldBounds() const;
    // (min.x, min.z, max.x, max.z) of the world bounds.
    oCBox2 GetWorldRectXZ() const;
    oCVec3 GetWorldCenter() const;
    // The eight local corners (z-fastest order) transformed by the matrix.
    void GetWorldCorners(oCVec3 (&a_rav3Out)[8]) const;
    // The six local face centres (-X, +X, -Y, +Y, -Z, +Z) transformed by the matrix.
    void GetWorldFaceCenters(oCVec3 (&a_rav3Out)[6]) const;
    // Swaps min and max on each axis where min > max.
    void SortMinMax();
    void Translate(const oCVec3& a_v3) { m_m4Transform.SetTranslationPart(m_m4Transform.GetTranslation() + a_v3); }
    // Grows the local box by a world margin a: on local axis i by
    // |a (row_i.x + row_i.y + row_i.z)| / |row_i|^2 on both sides.
    void GrowByMargin(float a_fMargin);
    // |sum_j s_j M[j][i]| for i = x, y, z with s the local size.
    oCVec3 GetWorldSizeVector() const;

    // --- tests
    bool ContainsPoint(const oCVec3& a_v3) const;
    oCVec3 ClosestPoint(const oCVec3& a_v3) const;
    // Segment test in local coordinates; t as oIntersectSegmentBox.
    bool IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, float* a_pfT = nullptr) const;
    // The radius is taken to local units by the length of the third axis only.
    bool IntersectsSphere(const oCVec3& a_v3Center, float a_fRadius) const;
    bool ContainsSphere(const oCVec3& a_v3Center, float a_fRadius) const;
    // World bounds overlap, touching included.
    bool WorldBoundsOverlap(const oCOBox3& a_ob3) const;
    bool WorldBoundsOverlapBox(const oCBox3& a_b3) const;

    // The 16 matrix floats (each "value[]"), then the six box floats.
    bool Serialize(oISerializer& a_rSerializer);
};
