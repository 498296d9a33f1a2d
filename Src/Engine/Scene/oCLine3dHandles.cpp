/*
 * Turns editor gestures on a line into reads and edits of its points, and lets a stored handle
 * record be duplicated or deleted through the reflection system. Bounds and pick queries come back
 * empty while the handles are off, but the edits check neither the flags nor the index. The
 * record's two accesses therefore ask IsValid before they build a temporary oCLine3dHandles and
 * edit through it. The points stay in the line, which the handles hold by reference and must not
 * outlive.
 */
#include "Engine/Scene/oCLine3dHandles.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oIntersection.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oIDuplicateAccess.h"

#include <cfloat>
#include <cmath>

namespace
{
oCBox3 oHandleWidened(oCBox3 a_b3, float a_fMargin)
{
    a_b3.m_v3Min -= oCVec3(a_fMargin, a_fMargin, a_fMargin);
    a_b3.m_v3Max += oCVec3(a_fMargin, a_fMargin, a_fMargin);
    return a_b3;
}

bool oHandleRayHitsBox(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCBox3& a_b3)
{
    return oIntersectSegmentBox(a_v3From, a_v3To, a_b3.m_v3Min, a_b3.m_v3Max);
}
} // namespace

oCBox3 oCLine3dHandles::GetPointBounds(uint32_t a_uPoint) const
{
    if (!HasHandles())
        return oCBox3::Empty();
    return oHandleWidened(oCBox3::FromPoint(m_rLine.GetPoint(a_uPoint)), 0.5f);
}

// The offset is added to the current position, so successive calls accumulate: two moves by 1
// shift the point by 2.
void oCLine3dHandles::MovePoint(uint32_t a_uPoint, const oCVec3& a_v3Offset)
{
    m_rLine.SetPoint(a_uPoint, m_rLine.GetPoint(a_uPoint) + a_v3Offset);
    m_rLine.UpdateLength();
}

void oCLine3dHandles::DuplicatePoint(uint32_t a_uPoint)
{
    const oCVec3 v3 = m_rLine.GetPoint(a_uPoint);
    if (a_uPoint + 1 == m_rLine.GetNbPoints())
        m_rLine.AddPoint(v3);
    else
        m_rLine.InsertPoint(a_uPoint + 1, v3);
    m_rLine.UpdateLength();
}

void oCLine3dHandles::DeletePoint(uint32_t a_uPoint)
{
    m_rLine.RemovePoint(a_uPoint);
}

oCBox3 oCLine3dHandles::GetSegmentBounds(uint32_t a_uSegment) const
{
    if (!HasHandles())
        return oCBox3::Empty();
    oCBox3 b3;
    // The box is used as the line returns it; unlike GetLineBounds, no margin is added here.
    m_rLine.GetSegmentBounds(a_uSegment, b3);
    return b3;
}

bool oCLine3dHandles::PickSegment(uint32_t a_uSegment, const oCVec3& a_v3RayFrom, const oCVec3& a_v3RayTo,
                                  float& a_rfDistance) const
{
    // A cheap world-space test first, so most misses never reach the frame built below.
    if (!HasHandles() || !oHandleRayHitsBox(a_v3RayFrom, a_v3RayTo, GetSegmentBounds(a_uSegment)))
        return false;
    const oCVec3 P0 = m_rLine.GetPoint(a_uSegment), P1 = m_rLine.GetPoint(a_uSegment + 1);
    // A ray through an end box is refused even if it meets the segment's body first. On a segment
    // from x = 0 to x = 4, a vertical ray can pick only between about 0.5 and 3.5.
    if (oHandleRayHitsBox(a_v3RayFrom, a_v3RayTo, oHandleWidened(oCBox3::FromPoint(P0), 0.5f)) ||
        oHandleRayHitsBox(a_v3RayFrom, a_v3RayTo, oHandleWidened(oCBox3::FromPoint(P1), 0.5f)))
        return false;
    const oCVec3 v3Along = P1 - P0;
    // Guards the division by the length below; the negated comparison also turns away NaN.
    if (!(v3Along.SquaredLength() > oDegenerateSquaredLength))
        return false;
    // The ray in the frame of the segment: u along it, v and w across.
    const float fLength = v3Along.Length();
    const oCVec3 u = v3Along * (1.0f / fLength);
    // Crossing u with a nearly parallel axis would give a vector too short to normalize, so a
    // steep segment uses X instead of Y.
    oCVec3 v = oCVec3::Cross(u, std::fabs(u.m_fY) < 0.9f ? oCVec3(0, 1, 0) : oCVec3(1, 0, 0));
    v.Normalize();
    const oCVec3 w = oCVec3::Cross(u, v);
    // The change of frame only shifts and rotates, so lengths hold and fT is the same fraction on
    // the world ray: 0.25 on a ray 200 long gives a distance of 50.
    auto Local = [&](const oCVec3& a_v3)
    {
        const oCVec3 d = a_v3 - P0;
        return oCVec3(oCVec3::Dot(d, u), oCVec3::Dot(d, v), oCVec3::Dot(d, w));
    };
    float fT = 0.0f;
    if (!oIntersectSegmentBox(Local(a_v3RayFrom), Local(a_v3RayTo), oCVec3(0.0f, -0.5f, -0.5f), oCVec3(fLength, 0.5f, 0.5f),
                              &fT))
        return false;
    a_rfDistance = fT * (a_v3RayTo - a_v3RayFrom).Length();
    return true;
}

void oCLine3dHandles::MoveSegment(uint32_t a_uSegment, const oCVec3& a_v3Offset)
{
    m_rLine.SetPoint(a_uSegment, m_rLine.GetPoint(a_uSegment) + a_v3Offset);
    m_rLine.SetPoint(a_uSegment + 1, m_rLine.GetPoint(a_uSegment + 1) + a_v3Offset);
    m_rLine.UpdateLength();
}

void oCLine3dHandles::DuplicateSegment(uint32_t a_uSegment)
{
    // Both ends are read before the inserts shift the indices. Points A, B become A, A, B, B: the
    // middle pair is the copy, at a_uSegment + 1, and the pairs around it have no length until
    // something moves.
    const oCVec3 v3A = m_rLine.GetPoint(a_uSegment), v3B = m_rLine.GetPoint(a_uSegment + 1);
    m_rLine.InsertPoint(a_uSegment + 1, v3A);
    m_rLine.InsertPoint(a_uSegment + 2, v3B);
    m_rLine.UpdateLength();
}

void oCLine3dHandles::DeleteSegment(uint32_t a_uSegment)
{
    if (m_rLine.GetNbPoints() < 2)
        return;
    if (a_uSegment == 0)
    {
        m_rLine.RemovePoint(0);
    }
    else if (a_uSegment + 1 == m_rLine.GetNbSegments())
    {
        m_rLine.RemovePoint(a_uSegment + 1);
    }
    else
    {
        // The higher index goes first, because removing the lower one would shift it. With five
        // points, segment 1 loses point 2, then point 1.
        m_rLine.RemovePoint(a_uSegment + 1);
        m_rLine.RemovePoint(a_uSegment);
    }
}

oCBox3 oCLine3dHandles::GetLineBounds() const
{
    if (!HasHandles())
        return oCBox3::Empty();
    oCBox3 b3;
    m_rLine.GetBounds(b3);
    return oHandleWidened(b3, 0.5f);
}

// A ray through the box of a shared point finds neither adjoining segment, as PickSegment refuses
// both. On equal distances the lower index wins, and a_rfDistance is left untouched when nothing
// is hit.
bool oCLine3dHandles::PickLine(const oCVec3& a_v3RayFrom, const oCVec3& a_v3RayTo, float& a_rfDistance) const
{
    bool bFound = false;
    float fBest = FLT_MAX;
    for (uint32_t i = 0; i < m_rLine.GetNbSegments(); ++i)
    {
        float fDistance = 0.0f;
        if (PickSegment(i, a_v3RayFrom, a_v3RayTo, fDistance) && fDistance < fBest)
        {
            fBest = fDistance;
            bFound = true;
        }
    }
    if (bFound)
        a_rfDistance = fBest;
    return bFound;
}

void oCLine3dHandles::DrawPoint(oIDebugDrawer& a_rDrawer, uint32_t a_uPoint, const oCColor& a_cColor) const
{
    const oCVec3& v3Point = m_rLine.GetPoint(a_uPoint);
    // Each side is 0.2 long, a fifth of the box that GetPointBounds returns.
    const oCVec3 v3Half(0.1f, 0.1f, 0.1f);
    a_rDrawer.DrawAlignedBox(oCBox3(v3Point - v3Half, v3Point + v3Half), a_cColor, 1.0f);
}

void oCLine3dHandles::DrawSegment(oIDebugDrawer& a_rDrawer, uint32_t a_uSegment, const oCColor& a_cColor) const
{
    a_rDrawer.DrawLine(m_rLine.GetPoint(a_uSegment), m_rLine.GetPoint(a_uSegment + 1), a_cColor, 3.0f);
}

oMETA_CLASS_DEFINE_CONCRETE(oSLine3dHandle, oSLine3dHandle::ClassId, oCNullClass, oEMetaRoute::Static)

bool oSLine3dHandle::IsValid() const
{
    // The null test must come first, since the temporary binds a reference to the line.
    if (!m_pLine || !oCLine3dHandles(*m_pLine).HasHandles())
        return false;
    // A kind that is neither Point nor Segment is invalid. With five points and four segments,
    // index 4 is valid for a point only.
    return m_uKind == Point ? m_uIndex < m_pLine->GetNbPoints()
                            : m_uKind == Segment && m_uIndex < m_pLine->GetNbSegments();
}

namespace
{
// Gives null for an empty value or for one whose class is not exactly oSLine3dHandle.
oSLine3dHandle* oLineHandleOf(oCSubject& a_rSubject)
{
    if (a_rSubject.m_oValue.IsEmpty() || a_rSubject.m_oValue.GetType() != oSLine3dHandle::GetStaticMetaClass())
        return nullptr;
    return &a_rSubject.m_oValue.As<oSLine3dHandle>();
}

class oCLine3dHandleDuplicateAccess : public oIDuplicateAccess
{
public:
    bool CanDuplicate(oCSubject& a_rSource) override
    {
        const oSLine3dHandle* pHandle = oLineHandleOf(a_rSource);
        return pHandle && pHandle->IsValid();
    }
    void Duplicate(oCSubject& a_rOut, oCSubject& a_rSource) override
    {
        if (!CanDuplicate(a_rSource))
            return;
        // Working on a local copy leaves the source record unchanged and lets a_rOut and a_rSource
        // be the same subject.
        oSLine3dHandle oCopy = *oLineHandleOf(a_rSource);
        oCLine3dHandles oHandles(*oCopy.m_pLine);
        if (oCopy.m_uKind == oSLine3dHandle::Point)
            oHandles.DuplicatePoint(oCopy.m_uIndex);
        else
            oHandles.DuplicateSegment(oCopy.m_uIndex);
        // Both kinds of copy land one index after their source, even a last point that was
        // appended.
        ++oCopy.m_uIndex;
        a_rOut.m_oValue.SetCopyOf(oCopy);
        a_rOut.m_pAspect = a_rSource.m_pAspect;
        a_rOut.m_iContext = a_rSource.m_iContext;
    }
};

class oCLine3dHandleDeleteAccess : public oIDeleteAccess
{
public:
    bool CanDelete(oCSubject& a_rSubject) override
    {
        const oSLine3dHandle* pHandle = oLineHandleOf(a_rSubject);
        return pHandle && pHandle->IsValid();
    }
    // Success is judged by a changed point count. The record keeps its index, so after point 1 of
    // three is deleted it names the former point 2.
    bool Delete(oCSubject& a_rSubject) override
    {
        if (!CanDelete(a_rSubject))
            return false;
        const oSLine3dHandle& rHandle = *oLineHandleOf(a_rSubject);
        oCLine3dHandles oHandles(*rHandle.m_pLine);
        const uint32_t uPoints = rHandle.m_pLine->GetNbPoints();
        if (rHandle.m_uKind == oSLine3dHandle::Point)
            oHandles.DeletePoint(rHandle.m_uIndex);
        else
            oHandles.DeleteSegment(rHandle.m_uIndex);
        return rHandle.m_pLine->GetNbPoints() != uPoints;
    }
};
} // namespace

void oSLine3dHandle::RegisterMembers(oCMetaClass* a_pClass)
{
    // Only a label and the two accesses are registered; the record's fields get no attributes.
    a_pClass->SetLabel(oSStringRef("Line handle"));
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oIDuplicateAccess, oCLine3dHandleDuplicateAccess>::Create(), nullptr, 0,
                         oSStringRef());
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oIDeleteAccess, oCLine3dHandleDeleteAccess>::Create(), nullptr, 0,
                         oSStringRef());
}
