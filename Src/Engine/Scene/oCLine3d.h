#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// A position on a line: the segment index and the parameter along it (0 at
// the segment's first point, 1 at its second).
struct oSLine3dPosition
{
    uint32_t m_uSegment = 0;
    float m_fT = 0.0f;
};

// The engine's 3D polyline: ordered points, their cached length and two
// flags that gate the editing handles. The length is kept by RemovePoint,
// Clear, SetStraight, CopyFrom and Serialize; AddPoint and InsertPoint leave
// it for the caller's UpdateLength (the distance queries read the segments
// directly and do not need it). Queries taking a distance, fraction or
// position expect at least one point; indices are the caller's to keep in range.
class oCLine3d : public oISerializable
{
    oMETA_CLASS_DECLARE(oCLine3d);

public:
    static constexpr uint32_t ClassId = 2376391;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLine3d() = default;
    oCLine3d(const oCLine3d& a_rOther);
    oCLine3d& operator=(const oCLine3d& a_rOther);

    // The points in the container form, then the length is recomputed.
    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void CopyFrom(const oCLine3d& a_rOther);
    virtual void Clear();
    virtual void SetFlagA(bool a_bValue) { m_bFlagA = a_bValue; }
    virtual bool GetFlagA() const { return m_bFlagA; }
    virtual void AddPoint(const oCVec3& a_v3Point);
    // Before a_uIndex (at the end when it is the count).
    virtual void InsertPoint(uint32_t a_uIndex, const oCVec3& a_v3Point);
    virtual void RemovePoint(uint32_t a_uIndex);
    // The box of the points; all zero for an empty line.
    virtual void GetBounds(oCBox3& a_rBox) const;

    void UpdateLength();
    float GetLength() const { return m_fLength; }
    uint32_t GetNbPoints() const { return m_vPoints.Count(); }
    uint32_t GetNbSegments() const { return m_vPoints.Count() < 2 ? 0 : m_vPoints.Count() - 1; }
    const oCVec3& GetPoint(uint32_t a_uIndex) const { return m_vPoints[a_uIndex]; }
    void SetPoint(uint32_t a_uIndex, const oCVec3& a_v3Point) { m_vPoints[a_uIndex] = a_v3Point; }
    oCVec3 GetSegmentVector(uint32_t a_uIndex) const { return m_vPoints[a_uIndex + 1] - m_vPoints[a_uIndex]; }
    float GetSegmentLength(uint32_t a_uIndex) const { return GetSegmentVector(a_uIndex).Length(); }
    // The box of the segment's points widened by 0.5.
    void GetSegmentBounds(uint32_t a_uIndex, oCBox3& a_rBox) const;

    // P0 for d <= 0, the last point past the end.
    void GetPointAtDistance(float a_fDistance, oCVec3& a_rv3Out) const;
    void GetPointAtFraction(float a_fFraction, oCVec3& a_rv3Out) const;
    // The unit direction of the segment at that fraction of the length;
    // (0, 0, 1) for a degenerate segment or a negative distance.
    void GetDirectionAtFraction(float a_fFraction, oCVec3& a_rv3Out) const;
    oCVec3 GetPointAt(const oSLine3dPosition& a_rPosition) const;
    // Blend of the directions through the segment's neighbours (not renormalised).
    oCVec3 GetTangentAt(const oSLine3dPosition& a_rPosition) const;
    float GetDistanceAt(const oSLine3dPosition& a_rPosition) const;
    // The distance of point i over the length; 1 from the last point on.
    float GetFractionAtPoint(uint32_t a_uIndex) const;
    // Moves the position by the distance (backwards when not positive);
    // true when it stopped at an end.
    bool MoveAlong(float a_fDistance, oSLine3dPosition& a_rPosition) const;

    // The nearest point of the line (the first segment on a tie).
    void ClosestPoint(const oCVec3& a_v3P, oCVec3& a_rv3Point, uint32_t& a_ruSegment, float& a_rfT) const;
    // The same in the horizontal plane; the point has y = 0.
    void ClosestPointXZ(const oCVec3& a_v3P, oCVec3& a_rv3Point, uint32_t& a_ruSegment, float& a_rfT) const;
    // The nearest point's index; returns the squared distance (FLT_MAX when empty).
    float ClosestVertex(const oCVec3& a_v3P, uint32_t& a_ruIndex) const;
    // The point of the line nearest to segment ab in the horizontal plane
    // (y of the line's point kept) and its distance along the line; false
    // for fewer than two points or when nothing was found.
    bool ClosestToSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Point, float& a_rfAlong) const;
    bool ClosestToSegment3d(const oCVec3& a_v3A, const oCVec3& a_v3B, float& a_rfAlong) const;
    // Segment ab against the line in the horizontal plane: the crossing
    // nearest to a (y = 0), its horizontal distance from a and its segment.
    bool IntersectSegmentXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Point, float& a_rfDistance,
                            uint32_t& a_ruSegment) const;
    // The closed outline (last point joined to the first) winds round p.
    bool ContainsPointXZ(const oCVec3& a_v3P) const;

    void Translate(const oCVec3& a_v3Offset);
    void RotateAround(const oCVec3& a_v3Centre, const oCQuaternion& a_qRotation);
    // segments + 1 evenly spaced points from one end to the other.
    void SetStraight(const oCVec3& a_v3From, const oCVec3& a_v3To, uint32_t a_uSegments);
    // count points centre + radius (S sin + C cos), plus the first again when closed.
    void AddCircle(float a_fRadius, uint32_t a_uCount, const oCVec3& a_v3Centre, const oCVec3& a_v3S, const oCVec3& a_v3C,
                   bool a_bClose);
    void AddCircleAroundNormal(float a_fRadius, uint32_t a_uCount, const oCVec3& a_v3Centre, const oCVec3& a_v3Normal,
                               bool a_bClose);
    void AddCircle(float a_fRadius);
    // Catmull-Rom samples through start, the points and end, a_uSamples per
    // window of four (the shared points are produced twice).
    void Smooth(const oCVec3& a_v3Start, const oCVec3& a_v3End, uint32_t a_uSamples, oCTVector<oCVec3>& a_rvOut) const;

    oCTVector<oCVec3> m_vPoints;
    bool m_bFlagA = true;
    bool m_bFlagB = true;
    float m_fLength = 0.0f;
};

// A polyline with one width per point (same index). A load whose widths do
// not match its points in number fails and leaves the line as it was.
class oCThickLine3d : public oCLine3d
{
    oMETA_CLASS_DECLARE(oCThickLine3d);

public:
    static constexpr uint32_t ClassId = 30204819;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCThickLine3d() = default;
    oCThickLine3d(const oCThickLine3d&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void CopyFrom(const oCLine3d& a_rOther) override;
    void Clear() override;
    // New points get the width 1.
    void AddPoint(const oCVec3& a_v3Point) override;
    void InsertPoint(uint32_t a_uIndex, const oCVec3& a_v3Point) override;
    void RemovePoint(uint32_t a_uIndex) override;
    // Each point widened by its width.
    void GetBounds(oCBox3& a_rBox) const override;
    float GetWidthAt(const oSLine3dPosition& a_rPosition) const;

    oCTVector<float> m_vWidths;
};
