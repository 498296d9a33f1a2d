#pragma once

#include "Engine/Scene/oCLine3d.h"

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oIDebugDrawer;

// The editing handles a line offers the editor: one per point, one per
// segment and one for the whole line, each with its bounds, its pick test
// against a pick ray (given as a segment from its origin to its far end),
// its move by a drag offset, its duplication and its deletion. Handles exist
// only while both flags of the line are set; otherwise every bound is the
// inverted box and nothing is picked. Indices are the caller's to keep in range.
class oCLine3dHandles
{
public:
    explicit oCLine3dHandles(oCLine3d& a_rLine) : m_rLine(a_rLine) {}

    bool HasHandles() const { return m_rLine.GetFlagA() && m_rLine.m_bFlagB; }

    // The point's box widened by 0.5.
    oCBox3 GetPointBounds(uint32_t a_uPoint) const;
    void MovePoint(uint32_t a_uPoint, const oCVec3& a_v3Offset);
    // A copy of the point right after it (appended for the last point).
    void DuplicatePoint(uint32_t a_uPoint);
    void DeletePoint(uint32_t a_uPoint);

    // The segment's bounds (its points' box widened by 0.5).
    oCBox3 GetSegmentBounds(uint32_t a_uSegment) const;
    // Hits on the boxes of +-0.5 around either end point belong to the point
    // handles; a segment of no length is never picked. Writes the distance
    // along the ray of a hit on the box of half width 0.5 along the segment.
    bool PickSegment(uint32_t a_uSegment, const oCVec3& a_v3RayFrom, const oCVec3& a_v3RayTo, float& a_rfDistance) const;
    void MoveSegment(uint32_t a_uSegment, const oCVec3& a_v3Offset);
    // Copies of both end points inserted after the segment's first point.
    void DuplicateSegment(uint32_t a_uSegment);
    // The first segment removes its first point, the last its last point,
    // any other both its points; nothing for fewer than two points.
    void DeleteSegment(uint32_t a_uSegment);

    // The line's bounds widened by 0.5.
    oCBox3 GetLineBounds() const;
    // The nearest segment hit.
    bool PickLine(const oCVec3& a_v3RayFrom, const oCVec3& a_v3RayTo, float& a_rfDistance) const;
    void MoveLine(const oCVec3& a_v3Offset) { m_rLine.Translate(a_v3Offset); }

    // A point handle is drawn as a box of +-0.1 around the point, a segment
    // handle as a line of width 3 between its end points.
    void DrawPoint(oIDebugDrawer& a_rDrawer, uint32_t a_uPoint, const oCColor& a_cColor) const;
    void DrawSegment(oIDebugDrawer& a_rDrawer, uint32_t a_uSegment, const oCColor& a_cColor) const;

private:
    oCLine3d& m_rLine;
};

// A point or segment handle as the editor holds it, through a subject whose
// value is this record. Its class carries the editor's duplicate and delete
// accesses, which act on the line through oCLine3dHandles: duplicating gives
// the handle of the copy (the point or segment after the source), deleting
// removes what the handle names. Both refuse a handle that names nothing the
// line offers (no line, handles off, index out of range), so a stale handle
// does no harm.
struct oSLine3dHandle
{
    oMETA_CLASS_DECLARE(oSLine3dHandle);

public:
    static constexpr uint32_t ClassId = 0x00246F31;
    static void RegisterMembers(oCMetaClass* a_pClass);

    enum EKind : uint32_t
    {
        Point = 0,
        Segment = 1,
    };

    oCLine3d* m_pLine = nullptr;
    uint32_t m_uKind = Point;
    uint32_t m_uIndex = 0;

    bool IsValid() const;
};
