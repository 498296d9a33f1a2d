/*
 * Computes paths over a tiled navigation mesh and moves cursors along them. A request must be
 * attached to a mesh before Compute, which turns two points into a polygon corridor, then into a
 * list of points and a state, and can resample that list. Detaching empties the path and drops the
 * mesh. A cursor reads the request's points and walks them by distance, optionally rounding the
 * corners. It caches the length of its current segment, so it has to be started again once the
 * request's points change.
 */
#include "Engine/Navigation/oCDetourRequest.h"

#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourTileData.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float MergeDistance = 1e-7f;
constexpr float MinSegmentLength = 1e-7f;
constexpr float QuarterPi = 0.7853982f;

// Extents Detour can search with: finite and not below 0 (an infinite box
// found a polygon anywhere, a NaN one made Detour's bounds meaningless).
bool IsNonNegative(const oCVec3& a_v3)
{
    return a_v3.m_fX >= 0.0f && a_v3.m_fY >= 0.0f && a_v3.m_fZ >= 0.0f && std::isfinite(a_v3.m_fX) &&
           std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

bool IsFinitePoint(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

void ToFloats(const oCVec3& a_v3, float* a_pf)
{
    a_pf[0] = a_v3.m_fX;
    a_pf[1] = a_v3.m_fY;
    a_pf[2] = a_v3.m_fZ;
}

oCVec3 Blend(const oCVec3& a_v3A, float a_fWeightA, const oCVec3& a_v3B)
{
    oCVec3 v3 = a_v3A * a_fWeightA + a_v3B * (1.0f - a_fWeightA);
    // Opposite directions at weight 0.5 cancel to a zero vector, which has no direction to
    // normalise; UnitX supplies a usable one.
    if (!v3.Normalize())
        v3.UnitX();
    return v3;
}
} // namespace

const char* oGetDetourRequestStateName(oEDetourRequestState a_eState)
{
    switch (a_eState)
    {
    case oEDetourRequestState::NotAvailable:
        return "NotAvailable";
    case oEDetourRequestState::Available:
        return "Available";
    case oEDetourRequestState::PathNotFound:
        return "PathNotFound";
    case oEDetourRequestState::PathFound:
        return "PathFound";
    case oEDetourRequestState::PathFoundNearEndNode:
        return "PathFoundNearEndNode";
    case oEDetourRequestState::PathFoundCantReach:
        return "PathFoundCantReach";
    }
    // A value that matches no case yields an empty string, not null, so callers can print the
    // result unchecked.
    return "";
}

// --- oCDetourRequestProfile --------------------------------------------------

oMETA_CLASS_DEFINE_CONCRETE(oCDetourRequestProfile, oCDetourRequestProfile::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

    void oCDetourRequestProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDetourRequestProfile;
    a_pClass->SetLabel(oSStringRef("Request Profile"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pMetres = oSUnit::Find("Distance", "m");
    auto* pStart =
        oCreateMetaProperty<C>(0x0E41DA8A, oSStringRef("Ui_GetExtendMaxStartPoint/Ui_SetExtendMaxStartPoint"),
                               &C::Ui_GetExtendMaxStartPoint, &C::Ui_SetExtendMaxStartPoint);
    pStart->SetLabel(oSStringRef("Start distance max"));
    auto* pEnd =
        oCreateMetaProperty<C>(0x0E41DA8B, oSStringRef("Ui_GetExtendMaxEndPoint/Ui_SetExtendMaxEndPoint"),
                               &C::Ui_GetExtendMaxEndPoint, &C::Ui_SetExtendMaxEndPoint);
    pEnd->SetLabel(oSStringRef("End distance max"));
    // Without a registered metre unit the two properties still work; they just carry no unit.
    if (pMetres)
    {
        oSetMetaFieldUnit(pStart, pMetres);
        oSetMetaFieldUnit(pEnd, pMetres);
    }
}

bool oCDetourRequestProfile::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Everything is read into locals and checked before any member changes, so a failed or refused
    // read leaves the profile as it was. The same locals hold the current values when writing.
    oCVec3 av3Extents[2] = {m_v3StartExtents, m_v3EndExtents};
    for (oCVec3& rv3 : av3Extents)
        for (int i = 0; i < 3; ++i)
            if (!a_rSerializer.SerializeFloat(&rv3[i], nullptr))
                return false;
    std::uint32_t auFlags[2] = {m_oFilter.getIncludeFlags(), m_oFilter.getExcludeFlags()};
    for (std::uint32_t& ruFlags : auFlags)
        if (!a_rSerializer.SerializeUInt32(&ruFlags, nullptr))
            return false;
    // The stream holds one cost per Detour area with no count in front, so DT_MAX_AREAS is part of
    // the stored layout.
    float afCosts[DT_MAX_AREAS];
    for (int i = 0; i < DT_MAX_AREAS; ++i)
    {
        afCosts[i] = m_oFilter.getAreaCost(i);
        if (!a_rSerializer.SerializeFloat(&afCosts[i], nullptr))
            return false;
    }
    if (bWriting)
        return true;
    for (const oCVec3& rv3 : av3Extents)
        if (!IsNonNegative(rv3) || !std::isfinite(rv3.m_fX) || !std::isfinite(rv3.m_fY) ||
            !std::isfinite(rv3.m_fZ))
            return false;
    // A cost of 0 is accepted; negative, infinite and NaN costs refuse the whole read.
    for (float fCost : afCosts)
        if (!std::isfinite(fCost) || fCost < 0.0f)
            return false;
    m_v3StartExtents = av3Extents[0];
    m_v3EndExtents = av3Extents[1];
    // Detour's filter flags are 16 bits wide but are stored as 32; the upper half is dropped, so
    // 0x10003 becomes 0x0003.
    m_oFilter.setIncludeFlags(static_cast<std::uint16_t>(auFlags[0] & 0xFFFFu));
    m_oFilter.setExcludeFlags(static_cast<std::uint16_t>(auFlags[1] & 0xFFFFu));
    for (int i = 0; i < DT_MAX_AREAS; ++i)
        m_oFilter.setAreaCost(i, afCosts[i]);
    return true;
}

void oCDetourRequestProfile::SetStartExtents(const oCVec3& a_v3Extents)
{
    // Unusable extents are ignored without notice and the previous ones stay in force.
    if (IsNonNegative(a_v3Extents))
        m_v3StartExtents = a_v3Extents;
}

void oCDetourRequestProfile::SetEndExtents(const oCVec3& a_v3Extents)
{
    if (IsNonNegative(a_v3Extents))
        m_v3EndExtents = a_v3Extents;
}

void oCDetourRequestProfile::SetAreaCost(std::int32_t a_iArea, float a_fCost)
{
    // Detour's setAreaCost indexes its array without a check, so the range is tested here.
    if (a_iArea >= 0 && a_iArea < DT_MAX_AREAS)
        m_oFilter.setAreaCost(a_iArea, a_fCost);
}

// --- oCDetourRequest ----------------------------------------------------------

oCDetourRequest::oCDetourRequest()
{
    for (oCVec3& rv3 : m_av3Points)
        rv3.SetAll(1.0f);
}

// The copy takes over the path, the state and the mesh pointer but is not entered in the mesh's
// list. HoldsRequest is what tells a listed request from such a copy wherever a request leaves a
// mesh.
oCDetourRequest::oCDetourRequest(const oCDetourRequest& a_rOther)
    : oIPathFindingRequest(a_rOther), m_pWorld(a_rOther.m_pWorld), m_pMesh(a_rOther.m_pMesh),
      m_iCount(a_rOther.m_iCount), m_bInvalidated(a_rOther.m_bInvalidated), m_eState(a_rOther.m_eState),
      m_vuPolys(a_rOther.m_vuPolys)
{
    std::copy(std::begin(a_rOther.m_av3Points), std::end(a_rOther.m_av3Points), m_av3Points);
    std::copy(std::begin(a_rOther.m_au8Flags), std::end(a_rOther.m_au8Flags), m_au8Flags);
}

oCDetourRequest::~oCDetourRequest()
{
    // A copy points at a mesh whose list does not hold it: only a listed
    // request leaves the list.
    if (m_pMesh && m_pMesh->HoldsRequest(this))
        m_pMesh->DetachRequest(this);
}

bool oCDetourRequest::Attach(oCDetourNavMeshByTiles* a_pMesh)
{
    if (!a_pMesh)
        return false;
    // A listed request leaves its old mesh before joining the new one, so it does not stay in two
    // lists. State and mesh pointer are set after this step, so they describe the new mesh.
    if (m_pMesh && m_pMesh != a_pMesh && m_pMesh->HoldsRequest(this))
        m_pMesh->DetachRequest(this);
    m_eState = oEDetourRequestState::Available;
    a_pMesh->AttachRequest(this);
    m_pMesh = a_pMesh;
    m_bInvalidated = false;
    return true;
}

// Makes no call on the mesh. The point array keeps its old contents, but with a count of 0
// GetLastPoint gives the origin, GetPointFlag gives 0 and GetSegmentLength gives 0.
void oCDetourRequest::ClearOnDetach()
{
    m_pMesh = nullptr;
    m_iCount = 0;
    m_bInvalidated = false;
    m_eState = oEDetourRequestState::NotAvailable;
}

void oCDetourRequest::Detach()
{
    if (m_pMesh && m_pMesh->HoldsRequest(this))
        m_pMesh->DetachRequest(this);
    // Runs for an unlisted copy too, so after Detach the request has no mesh in either case.
    ClearOnDetach();
}

void oCDetourRequest::DetachIfAttached()
{
    // The state can stand in for the mesh pointer here: Attach sets Available and Compute never
    // goes back to NotAvailable.
    if (m_eState != oEDetourRequestState::NotAvailable)
        Detach();
}

dtNavMeshQuery* oCDetourRequest::GetQuery() const
{
    return m_pMesh ? &m_pMesh->GetQuery() : nullptr;
}

oEDetourRequestState oCDetourRequest::Compute(const oCVec3& a_v3Start, const oCVec3& a_v3End,
                                              const oCDetourRequestProfile& a_rProfile, bool a_bResample)
{
    if (!m_pMesh)
        return m_eState;
    // The old result is wiped before the first check, so every early return below leaves an empty
    // path with PathNotFound instead of a stale one.
    m_bInvalidated = false;
    m_vuPolys.Clear();
    m_eState = oEDetourRequestState::PathNotFound;
    m_iCount = 0;
    // The mesh's query works on the mesh's Detour mesh only once both exist.
    dtNavMeshQuery& rQuery = m_pMesh->GetQuery();
    if (!m_pMesh->IsReady() || !m_pMesh->GetDetourMesh() ||
        rQuery.getAttachedNavMesh() != m_pMesh->GetDetourMesh())
        return m_eState;
    const dtQueryFilter& rFilter = a_rProfile.GetFilter();
    // The profile keeps its extents usable, but a profile is a plain value
    // and the points come from the caller: nothing that is not finite goes
    // to Detour.
    if (!IsFinitePoint(a_v3Start) || !IsFinitePoint(a_v3End) ||
        !IsNonNegative(a_rProfile.GetStartExtents()) || !IsNonNegative(a_rProfile.GetEndExtents()))
        return m_eState;

    float afStart[3], afEnd[3], afExtents[3], afStartOnMesh[3], afEndOnMesh[3];
    ToFloats(a_v3Start, afStart);
    ToFloats(a_v3End, afEnd);
    dtPolyRef uStartRef = 0, uEndRef = 0;
    ToFloats(a_rProfile.GetStartExtents(), afExtents);
    // The box is tested before the search, so a refused one never reaches the query.
    // findNearestPoly succeeds even when it finds nothing and then reports reference 0, hence the
    // third test. The end point gets the same treatment with its own extents.
    if (!oDetourQueryBoxIsBounded(*m_pMesh->GetDetourMesh(), afStart, afExtents) ||
        dtStatusFailed(rQuery.findNearestPoly(afStart, afExtents, &rFilter, &uStartRef, afStartOnMesh)) ||
        uStartRef == 0)
        return m_eState;
    ToFloats(a_rProfile.GetEndExtents(), afExtents);
    if (!oDetourQueryBoxIsBounded(*m_pMesh->GetDetourMesh(), afEnd, afExtents) ||
        dtStatusFailed(rQuery.findNearestPoly(afEnd, afExtents, &rFilter, &uEndRef, afEndOnMesh)) ||
        uEndRef == 0)
        return m_eState;

    dtPolyRef auPolys[MaxPolys];
    int iPolys = 0;
    const dtStatus uPath =
        rQuery.findPath(uStartRef, uEndRef, afStart, afEnd, &rFilter, auPolys, &iPolys, MaxPolys);
    if (!dtStatusSucceed(uPath) || dtStatusDetail(uPath, DT_INVALID_PARAM) || iPolys <= 0)
        return m_eState;
    // Detour still succeeds when the goal is out of reach and returns a corridor towards the
    // nearest polygon it found. Such a path is kept and marked PathFoundCantReach.
    const bool bPartial = dtStatusDetail(uPath, DT_PARTIAL_RESULT);
    iPolys = std::min(iPolys, MaxPolys);
    m_vuPolys.InsertCopies(0, auPolys, static_cast<std::uint32_t>(iPolys));

    float afStraight[MaxPoints * 3];
    unsigned char au8StraightFlags[MaxPoints];
    int iStraight = 0;
    // ALL_CROSSINGS adds a point wherever the path crosses a polygon edge, so the result holds
    // more than the corners and straight stretches can consist of several segments.
    const dtStatus uStraight = rQuery.findStraightPath(
        afStart, afEnd, auPolys, iPolys, afStraight, au8StraightFlags, nullptr, &iStraight, MaxPoints,
        DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
    // This Detour folds an end equal to the start into the start point, so
    // a one-point answer is a path too: its point is repeated below.
    if (dtStatusFailed(uStraight) || iStraight < 1)
        return m_eState;
    iStraight = std::min(iStraight, MaxPoints);

    m_av3Points[0].Set(afStraight[0], afStraight[1], afStraight[2]);
    m_au8Flags[0] = au8StraightFlags[0];
    std::int32_t iKept = 1;
    for (int i = 1; i < iStraight; ++i)
    {
        const oCVec3 v3(afStraight[i * 3], afStraight[i * 3 + 1], afStraight[i * 3 + 2]);
        // Compares with the last point kept, not the last one read, so a run of equal points
        // shrinks to its first, which also keeps its flags. Points A, A, B become A, B.
        if (oCVec3::IsWithinDistance(m_av3Points[iKept - 1], v3, MergeDistance))
            continue;
        m_av3Points[iKept] = v3;
        m_au8Flags[iKept] = au8StraightFlags[i];
        ++iKept;
    }
    // Everything merged into one point. Adding the last point again gives the path the two points
    // that a segment needs; with iStraight 1 this is the first point repeated, a segment of length
    // 0.
    if (iKept == 1)
    {
        const int iLast = iStraight - 1;
        m_av3Points[1].Set(afStraight[iLast * 3], afStraight[iLast * 3 + 1], afStraight[iLast * 3 + 2]);
        iKept = 2;
    }
    m_iCount = iKept;
    const oCVec3& rv3Last = m_av3Points[m_iCount - 1];
    // The partial test comes first, so the end comparison only judges complete paths. That
    // comparison can be exact because findStraightPath returns an end lying over the last polygon
    // unchanged; an end it had to move gives PathFoundNearEndNode.
    if (bPartial)
        m_eState = oEDetourRequestState::PathFoundCantReach;
    else if (rv3Last.m_fX == a_v3End.m_fX && rv3Last.m_fY == a_v3End.m_fY && rv3Last.m_fZ == a_v3End.m_fZ)
        m_eState = oEDetourRequestState::PathFound;
    else
        m_eState = oEDetourRequestState::PathFoundNearEndNode;
    if (a_bResample)
        Resample();
    return m_eState;
}

void oCDetourRequest::Resample()
{
    if (!m_pMesh || m_iCount < 2)
        return;
    const oCVec3 v3Start = m_av3Points[0];
    const oCVec3 v3End = m_av3Points[m_iCount - 1];
    float fPathLength = 0.0f;
    for (std::int32_t i = 0; i + 1 < m_iCount; ++i)
        fPathLength += GetSegmentLength(i);

    // Samples are collected apart from m_av3Points because the cursor below still reads the old
    // points; writing in place would alter the path while it is being measured.
    oCVec3 av3Samples[MaxSamples];
    std::int32_t iSamples = 0;
    const oCVec3 v3Box(1, 1, 1);
    // Counts from the start of the whole path and is not reset per segment. On a path 3.5 spacings
    // long, samples can fall at 1, 2 and 3 spacings.
    float d = SampleSpacing;
    // The loop's own rule never ends on a segment whose end no sample comes
    // near once d is past it; no sample lies beyond the path's length, and
    // the samples must leave room for the two ends.
    for (std::int32_t i = 0; i + 1 < m_iCount && iSamples < MaxSamples; ++i)
    {
        oCVec3 v3Current = v3Start;
        while (d <= fPathLength && iSamples < MaxSamples &&
               (oCVec3::Distance(v3Current, m_av3Points[i + 1]) >= SampleSpacing || d <= GetSegmentLength(i)))
        {
            oSDetourPathCursor oCursor;
            // The cursor starts afresh for each sample because d is a distance from the path's
            // start, not a step from the previous sample.
            oCursor.Start(this);
            oCursor.Advance(d);
            v3Current = oCursor.GetPosition(0.0f);
            std::uint32_t uRef = 0;
            oCVec3 v3Snapped;
            if (m_pMesh->FindNearestPoly(v3Current, v3Box, uRef, nullptr) && uRef != 0 &&
                m_pMesh->SnapToMesh(v3Current, v3Snapped))
                av3Samples[iSamples++] = v3Snapped;
            // Grows even when the sample found no polygon or could not be snapped. That sample is
            // left out, so the points may lie further apart there, and the loop still ends.
            d += SampleSpacing;
        }
    }
    m_av3Points[0] = v3Start;
    for (std::int32_t i = 0; i < iSamples; ++i)
        m_av3Points[1 + i] = av3Samples[i];
    m_av3Points[1 + iSamples] = v3End;
    // The samples plus the two original ends, which are neither moved nor snapped. If no sample
    // was kept, the path becomes a straight line between them.
    m_iCount = iSamples + 2;
}

oCVec3 oCDetourRequest::GetLastPoint() const
{
    return m_iCount > 0 ? m_av3Points[m_iCount - 1] : oCVec3(0, 0, 0);
}

std::uint8_t oCDetourRequest::GetPointFlag(std::int32_t a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_iCount ? m_au8Flags[a_iIndex] : 0;
}

float oCDetourRequest::GetSegmentLength(std::int32_t a_iIndex) const
{
    // Four points have segments 0 to 2; any other index gives 0, which Advance treats as a place
    // to stop.
    if (a_iIndex < 0 || a_iIndex + 1 >= m_iCount)
        return 0.0f;
    return oCVec3::Distance(m_av3Points[a_iIndex], m_av3Points[a_iIndex + 1]);
}

// --- oSDetourPathCursor --------------------------------------------------------

void oSDetourPathCursor::Start(const oCDetourRequest* a_pRequest)
{
    m_pRequest = a_pRequest;
    m_fSegmentLength = a_pRequest ? a_pRequest->GetFirstSegmentLength() : 0.0f;
    m_fDistanceInSegment = 0.0f;
    m_iSegment = 0;
}

void oSDetourPathCursor::Advance(float a_fDistance)
{
    const std::int32_t iLastSegment = PointCount() - 2;
    // Without a segment there is nowhere to go; a reset cursor stays reset.
    if (iLastSegment < 0 || m_iSegment < 0 || m_iSegment > iLastSegment)
        return;
    float fRemaining = m_fSegmentLength - m_fDistanceInSegment;
    if (a_fDistance <= fRemaining)
    {
        m_fDistanceInSegment += a_fDistance;
        // A segment of length 0 is raised to the minimum here. GetPosition answers the origin for
        // anything shorter, and with this length it can divide and return the segment's start.
        m_fSegmentLength = std::max(m_fSegmentLength, MinSegmentLength);
        return;
    }
    std::int32_t iSegment = m_iSegment;
    float fLength = m_fSegmentLength;
    float fDistance = a_fDistance;
    // Spends the distance segment by segment. With segments of 2 and 3 and the cursor 0.5 into the
    // first, Advance(4) uses up 1.5 and stops 2.5 into the second; Advance(6) would leave 4.5,
    // more than 3, and ends at the path's end.
    for (;;)
    {
        fDistance -= fRemaining;
        if (iSegment >= iLastSegment)
        {
            m_iSegment = iLastSegment;
            m_fSegmentLength = fLength;
            // Storing the same value as length and distance lets IsAtEnd test for exact equality.
            // Any distance left over is dropped.
            m_fDistanceInSegment = fLength;
            return;
        }
        ++iSegment;
        fLength = m_pRequest->GetSegmentLength(iSegment);
        // A segment without length halts the cursor at its start and discards the rest of this
        // call's distance. The next call can move on, since the length is raised to the minimum
        // below.
        if (fLength <= 0.0f)
        {
            fDistance = 0.0f;
            break;
        }
        if (!(fDistance > fLength))
            break;
        fRemaining = fLength;
    }
    m_fSegmentLength = std::max(fLength, MinSegmentLength);
    m_fDistanceInSegment = fDistance;
    m_iSegment = iSegment;
}

oCVec3 oSDetourPathCursor::GetSegmentDirection(std::int32_t a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex + 1 >= PointCount())
        return oCVec3(1, 0, 0);
    const oCVec3* pPoints = m_pRequest->GetPoints();
    oCVec3 v3 = pPoints[a_iIndex + 1] - pPoints[a_iIndex];
    const float fSquared = v3.SquaredLength();
    // The threshold meets a squared length here, so segments shorter than about 0.0003 get the
    // fixed direction +X instead of a division by nearly nothing.
    if (fSquared < MergeDistance)
        return oCVec3(1, 0, 0);
    return v3 * (1.0f / std::sqrt(fSquared));
}

float oSDetourPathCursor::CornerOffset(float a_fD, float a_fR)
{
    // How far the rounded path is pulled off the corner at distance a_fD from it: nothing at a_fD
    // = a_fR, most at the corner itself. For a radius of 1 that is 1 - cos(45 degrees), about
    // 0.293. a_fR must not be 0.
    return (1.0f - std::cos((1.0f - a_fD / a_fR) * QuarterPi)) * a_fR;
}

oCVec3 oSDetourPathCursor::GetPosition(float a_fCornerRadius) const
{
    const std::int32_t iLastSegment = PointCount() - 2;
    // Written as a negated comparison so that a NaN length is turned away as well.
    if (!(m_fSegmentLength >= MinSegmentLength) || m_iSegment < 0 || m_iSegment > iLastSegment)
        return oCVec3(0, 0, 0);
    const oCVec3* pPoints = m_pRequest->GetPoints();
    const std::int32_t i = m_iSegment;
    const float t = m_fDistanceInSegment / m_fSegmentLength;
    oCVec3 v3 = pPoints[i] * (1.0f - t) + pPoints[i + 1] * t;
    if (a_fCornerRadius > MinSegmentLength)
    {
        // The radius is limited to half of this segment, and below to half of the neighbour.
        // Roundings at both ends of a segment therefore cannot overlap, and both sides of a corner
        // arrive at the same radius, so the position does not jump on crossing it.
        const float h = std::min(a_fCornerRadius, m_fSegmentLength * 0.5f);
        const oCVec3 v3Dir = GetSegmentDirection(i);
        if (i > 0)
        {
            float m = std::min(h, m_pRequest->GetSegmentLength(i - 1) * 0.5f);
            // A neighbour of length 0 would give a radius of 0 and a division by zero in
            // CornerOffset.
            if (m == 0.0f)
                m = 0.01f;
            // Pulls towards the inside of the bend. Turning from +X to +Z with a radius of 1, the
            // corner point moves by about (-0.293, 0, 0.293), the same shift the previous segment
            // reaches at its end.
            if (m_fDistanceInSegment < m)
                v3 += (v3Dir - GetSegmentDirection(i - 1)) * CornerOffset(m_fDistanceInSegment, m);
        }
        if (i < iLastSegment)
        {
            float n = std::min(h, m_pRequest->GetSegmentLength(i + 1) * 0.5f);
            if (n == 0.0f)
                n = 0.01f;
            const float fLeft = m_fSegmentLength - m_fDistanceInSegment;
            if (fLeft < n)
                v3 += (GetSegmentDirection(i + 1) - v3Dir) * CornerOffset(fLeft, n);
        }
    }
    return v3;
}

oCVec3 oSDetourPathCursor::GetDirection(float a_fCornerRadius) const
{
    const std::int32_t iLastSegment = PointCount() - 2;
    const oCVec3 v3Dir = GetSegmentDirection(m_iSegment);
    if (!(a_fCornerRadius > MinSegmentLength) || m_iSegment < 0 || m_iSegment > iLastSegment)
        return v3Dir;
    const float h = std::min(a_fCornerRadius, m_fSegmentLength * 0.5f);
    if (m_iSegment > 0 && h > m_fDistanceInSegment)
    {
        // The neighbour's weight falls from 0.5 at the corner to 0 at distance h. Both segments
        // give an even mix at the corner itself, so the direction turns without a jump; halfway
        // out, the neighbour still counts for 0.25.
        const float w = 0.5f - (m_fDistanceInSegment / h) * 0.5f;
        return Blend(GetSegmentDirection(m_iSegment - 1), w, v3Dir);
    }
    const float fLeft = m_fSegmentLength - m_fDistanceInSegment;
    if (m_iSegment < iLastSegment && h > fLeft)
    {
        const float w = 0.5f - (fLeft / h) * 0.5f;
        return Blend(GetSegmentDirection(m_iSegment + 1), w, v3Dir);
    }
    return v3Dir;
}

bool oSDetourPathCursor::IsAtEnd() const
{
    // Holds once Advance has run into the end, where it makes the two lengths equal. A cursor
    // without a request is never at the end.
    return m_pRequest && m_fDistanceInSegment == m_fSegmentLength &&
           m_iSegment == m_pRequest->GetPointCount() - 2;
}

oCVec3 oSDetourPathCursor::GetEndPoint() const
{
    return m_pRequest ? m_pRequest->GetLastPoint() : oCVec3(0, 0, 0);
}

oCVec3 oSDetourPathCursor::PositionAtDistance(float a_fDistance, float a_fCornerRadius) const
{
    // Works on a copy, so looking ahead does not move this cursor.
    oSDetourPathCursor oCopy = *this;
    oCopy.Advance(a_fDistance);
    return oCopy.GetPosition(a_fCornerRadius);
}

void oCDetourRequest::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bPoints, bool a_bPolys, bool a_bDistances) const
{
    if (m_iCount <= 0)
        return;
    const std::uint32_t uCount = static_cast<std::uint32_t>(m_iCount);
    a_rDrawer.DrawLineStrip(m_av3Points, uCount, oCColor(1.0f, 0.0f, 0.0f, 1.0f), 2.0f);
    const oCColor cBrown(0.34f, 0.16f, 0.0f, 1.0f);
    const oCVec3 v3Up(0.0f, 1.0f, 0.0f);
    if (a_bPoints)
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            a_rDrawer.DrawSphere(m_av3Points[i], 0.1f, oCColor());
            a_rDrawer.DrawLine(m_av3Points[i] - v3Up, m_av3Points[i] + v3Up, oCColor(), 1.0f);
        }
    // Needs the mesh because the list holds only references. They come from the last Compute, and
    // Resample leaves them alone, so the corridor shown is the one found before resampling.
    if (a_bPolys && m_pMesh)
        for (std::uint32_t uRef : m_vuPolys)
            m_pMesh->DrawPoly(uRef, a_rDrawer, 1.0f, true, cBrown, false);
    if (a_bDistances)
    {
        float fDistance = 0.0f;
        for (std::int32_t i = 0; i + 1 < m_iCount; ++i)
        {
            const float fLength = GetSegmentLength(i);
            // Each segment shows its own length at its middle and the running total at its end:
            // lengths 2 and 3 give totals 2 and 5.
            fDistance += fLength;
            const oCVec3 v3Middle = (m_av3Points[i] + m_av3Points[i + 1]) * 0.5f + v3Up;
            oCString sText;
            oFormat(sText, "(+{}m)", fLength);
            a_rDrawer.DrawLabel(sText.m_pText, v3Middle, 0.5f, cBrown);
            sText.Reset();
            oFormat(sText, "={}m", fDistance);
            a_rDrawer.DrawLabel(sText.m_pText, m_av3Points[i + 1] + v3Up, 1.0f, cBrown);
        }
    }
}
