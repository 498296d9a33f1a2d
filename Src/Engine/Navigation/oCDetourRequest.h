#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>

class oCDetourNavMeshByTiles;
class oIDebugDrawer;
class oIPathFindingWorld;

// A path request as the path-finding world hands it out: its owner gives it
// back to the same world (DestroyRequest).
class oIPathFindingRequest
{
public:
    oIPathFindingRequest() = default;
    oIPathFindingRequest(const oIPathFindingRequest&) = default;
    oIPathFindingRequest& operator=(const oIPathFindingRequest&) = default;
    virtual ~oIPathFindingRequest() = default;
};

// How good a request's answer is. The names are the texts the debug drawing
// shows.
enum class oEDetourRequestState : std::int32_t
{
    NotAvailable = 0,         // not attached to a mesh
    Available = 1,            // attached, nothing computed yet
    PathNotFound = 2,         // the last computation failed
    PathFound = 3,            // the path ends exactly at the requested end
    PathFoundNearEndNode = 4, // the path ends on the mesh near the requested end
    PathFoundCantReach = 5,   // the end cannot be reached: the path leads as close as it can
};
const char* oGetDetourRequestStateName(oEDetourRequestState a_eState);

// The query parameters of a request: how far from the mesh its start and
// end may lie (half extents of the search boxes) and the Detour filter of
// every query (64 area costs, include and exclude flags). Reflected ("Request
// Profile", version 0): the editor sees the two extents; the filter is set by
// code and saved. Plain copyable value.
class oCDetourRequestProfile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourRequestProfile);

public:
    static constexpr std::uint32_t ClassId = 0x0DBC43E3;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourRequestProfile() = default;
    oCDetourRequestProfile(const oCDetourRequestProfile&) = default;
    oCDetourRequestProfile& operator=(const oCDetourRequestProfile&) = default;

    const oCVec3& GetStartExtents() const { return m_v3StartExtents; }
    const oCVec3& GetEndExtents() const { return m_v3EndExtents; }
    // Vectors with a component below 0 or not finite are ignored.
    void SetStartExtents(const oCVec3& a_v3Extents);
    void SetEndExtents(const oCVec3& a_v3Extents);
    // The editor's names of the same accessors.
    const oCVec3& Ui_GetExtendMaxStartPoint() const { return m_v3StartExtents; }
    void Ui_SetExtendMaxStartPoint(const oCVec3& a_v3Extents) { SetStartExtents(a_v3Extents); }
    const oCVec3& Ui_GetExtendMaxEndPoint() const { return m_v3EndExtents; }
    void Ui_SetExtendMaxEndPoint(const oCVec3& a_v3Extents) { SetEndExtents(a_v3Extents); }
    void SetIncludeFlags(std::uint16_t a_u16Flags) { m_oFilter.setIncludeFlags(a_u16Flags); }
    void SetExcludeFlags(std::uint16_t a_u16Flags) { m_oFilter.setExcludeFlags(a_u16Flags); }
    // Areas outside 0..63 are ignored.
    void SetAreaCost(std::int32_t a_iArea, float a_fCost);
    const dtQueryFilter& GetFilter() const { return m_oFilter; }

    // Start extents, end extents (x, y, z each), include and exclude flags
    // (32-bit words, the low 16 bits kept), the 64 area costs. Reading ends
    // at the first element that fails; extents below 0 and costs below 0 or
    // not finite (which would mislead Detour's search) fail the read too.
    bool Serialize(oISerializer& a_rSerializer) override;

private:
    oCVec3 m_v3StartExtents = oCVec3(1, 1, 1);
    oCVec3 m_v3EndExtents = oCVec3(1, 1, 1);
    dtQueryFilter m_oFilter;
};

// A path between two points on one tiled mesh: a polyline of at most 250
// points with Detour's straight-path flag per point (1 start, 2 end, 4
// off-mesh connection), the corridor of polygons crossed and the state of
// the answer. Attached to one mesh at a time (the mesh lists it); the mesh
// detaches it when the mesh leaves its world or goes. Main thread only.
class oCDetourRequest : public oIPathFindingRequest
{
public:
    static constexpr std::int32_t MaxPoints = 250;
    static constexpr std::int32_t MaxPolys = 250;
    // Resample keeps the path's ends, so this many samples fit between them.
    static constexpr std::int32_t MaxSamples = MaxPoints - 2;
    static constexpr float SampleSpacing = 2.0f;
    static constexpr std::uint8_t OffMeshPointFlag = DT_STRAIGHTPATH_OFFMESH_CONNECTION;

    oCDetourRequest();
    // World, mesh, points, flags, count, invalidated switch, state and the
    // corridor; the copy is not in its mesh's list.
    oCDetourRequest(const oCDetourRequest& a_rOther);
    oCDetourRequest& operator=(const oCDetourRequest&) = delete;
    // Leaves its mesh's list.
    ~oCDetourRequest() override;

    oIPathFindingWorld* GetWorld() const { return m_pWorld; }
    void SetWorld(oIPathFindingWorld* a_pWorld) { m_pWorld = a_pWorld; }
    oCDetourNavMeshByTiles* GetMesh() const { return m_pMesh; }

    // Joins the mesh's list (leaving a previous mesh's first): state
    // Available, invalidated cleared. False for a null mesh.
    bool Attach(oCDetourNavMeshByTiles* a_pMesh);
    // Leaves the mesh's list: no mesh, no points, invalidated cleared, state
    // NotAvailable.
    void Detach();
    void DetachIfAttached();

    // Snaps start and end into the mesh with the profile's extents and
    // filter, finds the corridor (at most 250 polygons; a longer one comes
    // back cut) and the straight path through it, points within 1e-7 of the
    // one before merged; optionally resamples it. Answers the new state: a
    // detached request answers NotAvailable, a mesh without Detour data
    // PathNotFound, both without asking Detour.
    oEDetourRequestState Compute(const oCVec3& a_v3Start, const oCVec3& a_v3End,
                                 const oCDetourRequestProfile& a_rProfile, bool a_bResample);
    // Replaces the points by the start, samples every 2 m along the path
    // laid on the mesh (at most 248, none beyond the path's length) and the
    // end.
    void Resample();

    oEDetourRequestState GetState() const { return m_eState; }
    bool IsAvailable() const { return m_eState != oEDetourRequestState::NotAvailable; }
    bool HasPath() const { return m_iCount >= 1; }
    bool IsInvalidated() const { return m_bInvalidated; }
    // Set by the mesh when its polygons' flags change under the answer.
    void Invalidate() { m_bInvalidated = true; }
    std::int32_t GetPointCount() const { return m_iCount; }
    const oCVec3* GetPoints() const { return m_av3Points; }
    // The last point; the origin for an empty path.
    oCVec3 GetLastPoint() const;
    // 0 outside the path.
    std::uint8_t GetPointFlag(std::int32_t a_iIndex) const;
    bool IsOffMeshPoint(std::int32_t a_iIndex) const { return GetPointFlag(a_iIndex) == OffMeshPointFlag; }
    // Distance between points index and index + 1; 0 outside the path.
    float GetSegmentLength(std::int32_t a_iIndex) const;
    float GetFirstSegmentLength() const { return GetSegmentLength(0); }
    const oCTVector<std::uint32_t>& GetPolys() const { return m_vuPolys; }
    // The attached mesh's own query; null when detached.
    dtNavMeshQuery* GetQuery() const;

    // Nothing without points. The path as a red polyline of width 2; with
    // a_bPoints a 0.1 m sphere and a 2 m vertical line at each point; with
    // a_bPolys each corridor polygon through the mesh's polygon drawing,
    // filled brown; with a_bDistances, one metre above each segment's
    // midpoint its length ("(+{}m)", size 0.5) and above its end the
    // distance from the start ("={}m", size 1), in brown.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bPoints, bool a_bPolys, bool a_bDistances) const;

private:
    friend class oCDetourNavMeshByTiles;
    // What the mesh's list does to a request joining or leaving it.
    void SetMesh(oCDetourNavMeshByTiles* a_pMesh) { m_pMesh = a_pMesh; }
    void ClearOnDetach();

    oIPathFindingWorld* m_pWorld = nullptr;
    oCDetourNavMeshByTiles* m_pMesh = nullptr;
    oCVec3 m_av3Points[MaxPoints];
    std::uint8_t m_au8Flags[MaxPoints] = {};
    std::int32_t m_iCount = 0;
    bool m_bInvalidated = false;
    oEDetourRequestState m_eState = oEDetourRequestState::NotAvailable;
    oCTVector<std::uint32_t> m_vuPolys;
};

// Walks a request's polyline by distance: the current segment (points
// index and index + 1), its length and the distance from its first point.
// A reset cursor is {null, -1, -1, -1}. The request must outlive the
// cursor's use and keep its points while walked.
struct oSDetourPathCursor
{
    const oCDetourRequest* m_pRequest = nullptr;
    float m_fSegmentLength = -1.0f;
    float m_fDistanceInSegment = -1.0f;
    std::int32_t m_iSegment = -1;

    void Reset() { *this = oSDetourPathCursor(); }
    // {request, length of segment 0, 0, 0}.
    void Start(const oCDetourRequest* a_pRequest);
    // Start on the current request.
    void Restart() { Start(m_pRequest); }

    // Moves forward by the distance; past the end it stops at the end of
    // the last segment.
    void Advance(float a_fDistance);
    // The point at the cursor, corners within the radius rounded (0: on the
    // polyline); the origin for a cursor without a segment.
    oCVec3 GetPosition(float a_fCornerRadius) const;
    // The unit travel direction, blended towards the neighbouring segment
    // within the radius of a corner.
    oCVec3 GetDirection(float a_fCornerRadius) const;
    // Unit vector along segment index; (1, 0, 0) for a degenerate segment or
    // one outside the path.
    oCVec3 GetSegmentDirection(std::int32_t a_iIndex) const;
    bool IsAtStart() const { return m_fDistanceInSegment == 0.0f && m_iSegment == 0; }
    bool IsAtEnd() const;
    bool HasPath() const { return m_pRequest && m_pRequest->GetPointCount() != 0; }
    oCVec3 GetEndPoint() const;
    // GetPosition of a copy advanced by the distance.
    oCVec3 PositionAtDistance(float a_fDistance, float a_fCornerRadius) const;
    // (1 - cos((1 - d / r) * pi / 4)) * r: the easing of corner smoothing.
    static float CornerOffset(float a_fD, float a_fR);

private:
    std::int32_t PointCount() const { return m_pRequest ? m_pRequest->GetPointCount() : 0; }
};
