#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourTileData.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using V = oCScriptedReader::Value;

// A floor mesh with only the listed tiles (x, z) added.
struct oSRequestFloorMesh
{
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;

    oSRequestFloorMesh(const oSNavigationTestFloor& a_rFloor,
                       std::initializer_list<std::pair<int, int>> a_lCells)
        : m_oFloor(a_rFloor)
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (const auto& [x, z] : a_lCells)
            AddTile(x, z);
    }
    // Every tile of the floor.
    explicit oSRequestFloorMesh(const oSNavigationTestFloor& a_rFloor) : m_oFloor(a_rFloor)
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < m_oFloor.m_iTiles; ++z)
            for (int x = 0; x < m_oFloor.m_iTiles; ++x)
                AddTile(x, z);
    }
    ~oSRequestFloorMesh()
    {
        for (auto& rpTile : m_vpTiles)
            rpTile->RemoveFromNavMesh(m_oMesh);
    }
    void AddTile(int a_iX, int a_iZ)
    {
        m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, a_iX, a_iZ));
        EXPECT_NE(m_vpTiles.back(), nullptr);
    }
};

// A row of a_iTiles tiles of a_iCells cells of a_fCell metres along x at z 0.
oSNavigationTestFloor RequestRowFloor(int a_iTiles, int a_iCells, float a_fCell)
{
    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = a_iTiles;
    oFloor.m_iTileCells = a_iCells;
    oFloor.m_fCellSize = a_fCell;
    return oFloor;
}

// The 2 x 2 floor (4 m tiles) without its north-west tile: an L from the
// south-west tile through the south-east one to the north-east one.
std::unique_ptr<oSRequestFloorMesh> RequestLFloor()
{
    return std::make_unique<oSRequestFloorMesh>(
        oSNavigationTestFloor(), std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}});
}

float RequestPathLength(const oCDetourRequest& a_rRequest)
{
    float f = 0.0f;
    for (std::int32_t i = 0; i + 1 < a_rRequest.GetPointCount(); ++i)
        f += a_rRequest.GetSegmentLength(i);
    return f;
}

// Distance from a point to the polyline.
float RequestDistanceToPolyline(const oCDetourRequest& a_rRequest, const oCVec3& a_v3)
{
    float fBest = 1e30f;
    const oCVec3* p = a_rRequest.GetPoints();
    for (std::int32_t i = 0; i + 1 < a_rRequest.GetPointCount(); ++i)
    {
        const oCVec3 v3Seg = p[i + 1] - p[i];
        const float fSq = v3Seg.SquaredLength();
        float t = fSq > 0.0f ? ((a_v3 - p[i]).m_fX * v3Seg.m_fX + (a_v3 - p[i]).m_fY * v3Seg.m_fY +
                                (a_v3 - p[i]).m_fZ * v3Seg.m_fZ) /
                                   fSq
                             : 0.0f;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        fBest = std::fmin(fBest, oCVec3::Distance(p[i] + v3Seg * t, a_v3));
    }
    return fBest;
}
} // namespace

// --- Compute -------------------------------------------------------------------

TEST(oCDetourRequest, ComputeCases)
{
    struct oSCase
    {
        const char* m_pName;
        std::initializer_list<std::pair<int, int>> m_lCells;
        oCVec3 m_v3Start, m_v3End;
        oEDetourRequestState m_eState;
        std::int32_t m_iCount; // -1: at least 2
        oCVec3 m_v3Last;       // checked when the state has a path
    };
    const oSCase aCases[] = {
        {"same polygon, same point",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {1, 0, 1},
         {1, 0, 1},
         oEDetourRequestState::PathFound,
         2,
         {1, 0, 1}},
        {"across the floor",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {1, 0, 1},
         {7, 0, 7},
         oEDetourRequestState::PathFound,
         -1,
         {7, 0, 7}},
        {"end off the mesh within its extents",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {1, 0, 1},
         {7.5f, 0, 8.5f},
         oEDetourRequestState::PathFoundNearEndNode,
         -1,
         {7.5f, 0, 8}},
        {"end on an island",
         {{0, 0}, {1, 1}},
         {1, 0, 1},
         {6, 0, 6},
         oEDetourRequestState::PathFoundCantReach,
         -1,
         {4, 0, 4}},
        {"start beyond its extents",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {1, 0, -3},
         {7, 0, 7},
         oEDetourRequestState::PathNotFound,
         0,
         {}},
        {"end beyond its extents",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         {1, 0, 1},
         {7, 5, 7},
         oEDetourRequestState::PathNotFound,
         0,
         {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSRequestFloorMesh oMesh(oSNavigationTestFloor(), rCase.m_lCells);
        oCDetourRequest oRequest;
        ASSERT_TRUE(oRequest.Attach(&oMesh.m_oMesh));
        const oCDetourRequestProfile oProfile;
        EXPECT_EQ(oRequest.Compute(rCase.m_v3Start, rCase.m_v3End, oProfile, false), rCase.m_eState);
        EXPECT_EQ(oRequest.GetState(), rCase.m_eState);
        if (rCase.m_iCount >= 0)
            EXPECT_EQ(oRequest.GetPointCount(), rCase.m_iCount);
        else
            EXPECT_GE(oRequest.GetPointCount(), 2);
        if (rCase.m_iCount != 0)
        {
            const oCVec3 v3Last = oRequest.GetLastPoint();
            EXPECT_NEAR(v3Last.m_fX, rCase.m_v3Last.m_fX, 1e-4f);
            EXPECT_NEAR(v3Last.m_fY, rCase.m_v3Last.m_fY, 1e-4f);
            EXPECT_NEAR(v3Last.m_fZ, rCase.m_v3Last.m_fZ, 1e-4f);
            EXPECT_FALSE(oRequest.GetPolys().IsEmpty());
            // Detour folds an end equal to the start into one point flagged
            // as the end.
            EXPECT_EQ(oRequest.GetPointFlag(0) & (DT_STRAIGHTPATH_START | DT_STRAIGHTPATH_END),
                      rCase.m_iCount == 2 ? DT_STRAIGHTPATH_END : DT_STRAIGHTPATH_START);
            // Consecutive points are never within 1e-7 of each other, apart
            // from the repeated last point of a one-point path.
            for (std::int32_t i = 0; rCase.m_iCount != 2 && i + 1 < oRequest.GetPointCount(); ++i)
                EXPECT_GT(oRequest.GetSegmentLength(i), 1e-7f) << i;
        }
        else
            EXPECT_TRUE(oRequest.GetPolys().IsEmpty());
        EXPECT_FALSE(oRequest.IsInvalidated());
    }
}

TEST(oCDetourRequest, CorridorPastTheBufferIsCut)
{
    // 130 tiles of 1 m in a row, two polygons each: 260 polygons end to end.
    oSRequestFloorMesh oMesh(RequestRowFloor(130, 2, 0.5f), {});
    for (int x = 0; x < 130; ++x)
        oMesh.AddTile(x, 0);
    oCDetourRequest oRequest;
    oRequest.Attach(&oMesh.m_oMesh);
    const oCVec3 v3End(129.5f, 0, 0.5f);
    EXPECT_EQ(oRequest.Compute(oCVec3(0.25f, 0, 0.5f), v3End, oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFoundNearEndNode);
    EXPECT_EQ(oRequest.GetPolys().Count(), 250u);
    EXPECT_LE(oRequest.GetPointCount(), oCDetourRequest::MaxPoints);
    EXPECT_LT(oRequest.GetLastPoint().m_fX, 126.0f);
}

TEST(oCDetourRequest, ProfileFilterAndExtents)
{
    oSRequestFloorMesh oMesh(oSNavigationTestFloor(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    oCDetourRequest oRequest;
    oRequest.Attach(&oMesh.m_oMesh);
    oCDetourRequestProfile oProfile;
    // The floor's polygons carry all six flags: excluding one of them
    // leaves no polygon to start on.
    oProfile.SetExcludeFlags(0x04);
    EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oProfile, false),
              oEDetourRequestState::PathNotFound);
    oProfile.SetExcludeFlags(0);
    oProfile.SetIncludeFlags(0x40);
    EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oProfile, false),
              oEDetourRequestState::PathNotFound);
    oProfile.SetIncludeFlags(0xFFFF);

    // Wider extents reach a start 3 m off the floor; negative or
    // not-a-number components are refused and the old extents stay.
    const struct
    {
        oCVec3 m_v3Set;
        oCVec3 m_v3Stored;
    } aExtents[] = {
        {{4, 1, 4}, {4, 1, 4}},   {{-1, 1, 1}, {4, 1, 4}},       {{1, 1, -0.001f}, {4, 1, 4}},
        {{NAN, 1, 1}, {4, 1, 4}}, {{1, INFINITY, 1}, {4, 1, 4}}, {{1, 1, -INFINITY}, {4, 1, 4}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& rCase : aExtents)
    {
        oProfile.SetStartExtents(rCase.m_v3Set);
        oProfile.SetEndExtents(rCase.m_v3Set);
        EXPECT_EQ(oProfile.GetStartExtents(), rCase.m_v3Stored);
        EXPECT_EQ(oProfile.GetEndExtents(), rCase.m_v3Stored);
    }
    oProfile.SetStartExtents(oCVec3(4, 1, 4));
    EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, -3), oCVec3(7, 0, 7), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathNotFound);
    oProfile.SetEndExtents(oCVec3(1, 1, 1));
    EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, -3), oCVec3(7, 0, 7), oProfile, false),
              oEDetourRequestState::PathFound);
    // Points that are not finite never reach Detour: no path, no points.
    const oCVec3 av3Bad[] = {{NAN, 0, 1}, {1, INFINITY, 1}, {1, 0, -INFINITY}};
    for (const oCVec3& rv3Bad : av3Bad)
    {
        EXPECT_EQ(oRequest.Compute(rv3Bad, oCVec3(7, 0, 7), oProfile, false),
                  oEDetourRequestState::PathNotFound);
        EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), rv3Bad, oProfile, false),
                  oEDetourRequestState::PathNotFound);
        EXPECT_EQ(oRequest.GetPointCount(), 0);
        std::uint32_t uRef = 7;
        EXPECT_FALSE(oMesh.m_oMesh.FindNearestPoly(rv3Bad, oCVec3(1, 1, 1), uRef, nullptr));
        EXPECT_FALSE(oMesh.m_oMesh.FindNearestPoly(oCVec3(1, 0, 1), rv3Bad, uRef, nullptr));
        EXPECT_EQ(uRef, 0u);
    }
}

// Detour's box queries visit every tile cell of the box: a box over more
// than oDetourQueryCellLimit cells of the grid (4 m tiles from the origin
// here) finds nothing, on every query that takes a box from its caller.
TEST(oCDetourRequest, BoxesOverTooManyTileCellsFindNothing)
{
    oSRequestFloorMesh oMesh(oSNavigationTestFloor(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    const dtNavMesh* pDetour = oMesh.m_oMesh.GetDetourMesh();
    ASSERT_NE(pDetour, nullptr);
    ASSERT_EQ(pDetour->getParams()->tileWidth, 4.0f);
    const struct
    {
        oCVec3 m_v3Centre;
        oCVec3 m_v3Half;
        bool m_bBounded;
    } aCases[] = {
        {{1, 0, 1}, {1, 1, 1}, true},
        // Cells -128 to 127 on x and z: exactly the limit.
        {{0, 0, 0}, {510, 1, 510}, true},
        {{0, 0, 0}, {514, 1, 514}, false},
        {{0, 0, 0}, {510, 1, 514}, false},
        {{0, 0, 0}, {1e6f, 1, 1}, false},
        {{0, 0, 0}, {1, 1, 1e6f}, false},
        // Height is not tiled.
        {{0, 0, 0}, {1, 1e30f, 1}, true},
        {{0, 0, 0}, {1e30f, 1, 1}, false},
        {{NAN, 0, 0}, {1, 1, 1}, false},
        {{0, 0, 0}, {1, INFINITY, 1}, false},
        {{0, 0, 0}, {INFINITY, 1, 1}, false},
    };
    for (const auto& rCase : aCases)
    {
        const float afCentre[3] = {rCase.m_v3Centre.m_fX, rCase.m_v3Centre.m_fY, rCase.m_v3Centre.m_fZ};
        const float afHalf[3] = {rCase.m_v3Half.m_fX, rCase.m_v3Half.m_fY, rCase.m_v3Half.m_fZ};
        EXPECT_EQ(oDetourQueryBoxIsBounded(*pDetour, afCentre, afHalf), rCase.m_bBounded)
            << rCase.m_v3Half.m_fX << " " << rCase.m_v3Half.m_fZ;
    }
    // A request and the mesh's nearest polygon: found with a box within the
    // limit, not found with one beyond it.
    oCDetourRequest oRequest;
    oRequest.Attach(&oMesh.m_oMesh);
    for (const float fHalf : {510.0f, 514.0f})
    {
        const bool bBounded = fHalf == 510.0f;
        oCDetourRequestProfile oProfile;
        oProfile.SetStartExtents(oCVec3(fHalf, 1, fHalf));
        EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oProfile, false),
                  bBounded ? oEDetourRequestState::PathFound : oEDetourRequestState::PathNotFound);
        oProfile.SetStartExtents(oCVec3(1, 1, 1));
        oProfile.SetEndExtents(oCVec3(fHalf, 1, fHalf));
        EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oProfile, false),
                  bBounded ? oEDetourRequestState::PathFound : oEDetourRequestState::PathNotFound);
        std::uint32_t uRef = 0;
        EXPECT_EQ(oMesh.m_oMesh.FindNearestPoly(oCVec3(1, 0, 1), oCVec3(fHalf, 1, fHalf), uRef, nullptr), bBounded);
        EXPECT_EQ(uRef != 0, bBounded);
    }
}

TEST(oCDetourRequest, ComputeNeedsAnAttachedRequestOnADetourMesh)
{
    // Neither asks Detour: the first has no mesh, the second a mesh whose
    // Detour mesh and query were never made.
    oCDetourRequest oDetached;
    EXPECT_EQ(oDetached.Compute(oCVec3(1, 0, 1), oCVec3(2, 0, 2), oCDetourRequestProfile(), true),
              oEDetourRequestState::NotAvailable);
    EXPECT_EQ(oDetached.GetPointCount(), 0);

    oCDetourNavMeshByTiles oEmpty;
    oCDetourRequest oRequest;
    oRequest.Attach(&oEmpty);
    EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(2, 0, 2), oCDetourRequestProfile(), true),
              oEDetourRequestState::PathNotFound);
    EXPECT_EQ(oRequest.GetPointCount(), 0);
}

// --- Attach, detach, the mesh's list --------------------------------------------

TEST(oCDetourRequest, AttachAndDetachKeepTheMeshList)
{
    oSRequestFloorMesh oMesh{oSNavigationTestFloor()};
    oCDetourNavMeshByTiles oOther;
    oCDetourRequest oA, oB;
    EXPECT_FALSE(oA.Attach(nullptr));
    EXPECT_EQ(oA.GetState(), oEDetourRequestState::NotAvailable);
    EXPECT_TRUE(oA.Attach(&oMesh.m_oMesh));
    EXPECT_TRUE(oA.Attach(&oMesh.m_oMesh)); // listed once
    EXPECT_TRUE(oB.Attach(&oMesh.m_oMesh));
    EXPECT_EQ(oMesh.m_oMesh.GetRequests().Count(), 2u);
    EXPECT_EQ(oA.GetState(), oEDetourRequestState::Available);
    EXPECT_EQ(oA.GetMesh(), &oMesh.m_oMesh);
    EXPECT_EQ(oA.GetQuery(), &oMesh.m_oMesh.GetQuery());

    oA.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oCDetourRequestProfile(), false);
    oMesh.m_oMesh.InvalidateRequests();
    EXPECT_TRUE(oA.IsInvalidated());
    EXPECT_TRUE(oB.IsInvalidated());
    {
        // A copy keeps the answer but is not listed; its end leaves the
        // original listed.
        oCDetourRequest oCopy(oA);
        EXPECT_EQ(oCopy.GetPointCount(), oA.GetPointCount());
        EXPECT_EQ(oCopy.GetPolys().Count(), oA.GetPolys().Count());
        EXPECT_TRUE(oCopy.IsInvalidated());
        EXPECT_EQ(oMesh.m_oMesh.GetRequests().Count(), 2u);
    }
    EXPECT_TRUE(oMesh.m_oMesh.HoldsRequest(&oA));

    // Moving to another mesh leaves the first one's list.
    oB.Attach(&oOther);
    EXPECT_FALSE(oMesh.m_oMesh.HoldsRequest(&oB));
    EXPECT_TRUE(oOther.HoldsRequest(&oB));
    EXPECT_FALSE(oB.IsInvalidated());

    oA.Detach();
    EXPECT_EQ(oA.GetState(), oEDetourRequestState::NotAvailable);
    EXPECT_EQ(oA.GetMesh(), nullptr);
    EXPECT_EQ(oA.GetPointCount(), 0);
    EXPECT_FALSE(oA.IsInvalidated());
    EXPECT_EQ(oA.GetQuery(), nullptr);
    EXPECT_TRUE(oMesh.m_oMesh.GetRequests().IsEmpty());
    oA.DetachIfAttached();
    EXPECT_EQ(oA.GetState(), oEDetourRequestState::NotAvailable);

    // A request that goes leaves its list.
    {
        oCDetourRequest oShort;
        oShort.Attach(&oMesh.m_oMesh);
    }
    EXPECT_TRUE(oMesh.m_oMesh.GetRequests().IsEmpty());
}

TEST(oCDetourRequest, MeshThatGoesDetachesItsRequests)
{
    oCDetourRequest oRequest;
    {
        oSRequestFloorMesh oMesh{oSNavigationTestFloor()};
        oRequest.Attach(&oMesh.m_oMesh);
        oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 7), oCDetourRequestProfile(), false);
        ASSERT_TRUE(oRequest.HasPath());
    }
    EXPECT_EQ(oRequest.GetMesh(), nullptr);
    EXPECT_EQ(oRequest.GetState(), oEDetourRequestState::NotAvailable);
    EXPECT_EQ(oRequest.GetPointCount(), 0);
    EXPECT_EQ(oRequest.GetQuery(), nullptr);
}

TEST(oCDetourRequest, AccessorsOfAnEmptyPathReadNothingBeforeTheFirstPoint)
{
    oCDetourRequest oRequest;
    EXPECT_FALSE(oRequest.HasPath());
    EXPECT_EQ(oRequest.GetLastPoint(), oCVec3(0, 0, 0));
    EXPECT_EQ(oRequest.GetPointFlag(-1), 0);
    EXPECT_EQ(oRequest.GetPointFlag(0), 0);
    EXPECT_EQ(oRequest.GetSegmentLength(-1), 0.0f);
    EXPECT_EQ(oRequest.GetFirstSegmentLength(), 0.0f);
    EXPECT_STREQ(oGetDetourRequestStateName(oEDetourRequestState::PathFoundCantReach), "PathFoundCantReach");
    EXPECT_STREQ(oGetDetourRequestStateName(oEDetourRequestState::NotAvailable), "NotAvailable");
}

// --- Profiles ---------------------------------------------------------------------

TEST(oCDetourRequestProfile, SavesAndLoadsBack)
{
    oCDetourRequestProfile oProfile;
    oProfile.SetStartExtents(oCVec3(2, 3, 4));
    oProfile.SetEndExtents(oCVec3(0.5f, 6, 0.25f));
    oProfile.SetIncludeFlags(0x0013);
    oProfile.SetExcludeFlags(0x8004);
    for (int i = 0; i < DT_MAX_AREAS; ++i)
        oProfile.SetAreaCost(i, 1.0f + static_cast<float>(i) * 0.5f);
    oProfile.SetAreaCost(64, 9.0f);
    oProfile.SetAreaCost(-1, 9.0f);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oProfile, vBytes));
    oCDetourRequestProfile oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBack));
    EXPECT_EQ(oBack.GetStartExtents(), oCVec3(2, 3, 4));
    EXPECT_EQ(oBack.GetEndExtents(), oCVec3(0.5f, 6, 0.25f));
    EXPECT_EQ(oBack.GetFilter().getIncludeFlags(), 0x0013);
    EXPECT_EQ(oBack.GetFilter().getExcludeFlags(), 0x8004);
    for (int i = 0; i < DT_MAX_AREAS; ++i)
        EXPECT_EQ(oBack.GetFilter().getAreaCost(i), 1.0f + static_cast<float>(i) * 0.5f) << i;

    oCMetaClass* pClass = static_cast<oCMetaClass*>(oCDetourRequestProfile::GetStaticMetaClass());
    EXPECT_EQ(oBack.GetClassId(), 0x0DBC43E3u);
    EXPECT_EQ(pClass->GetBase(), oISerializable::GetStaticMetaClass());
}

TEST(oCDetourRequestProfile, ReadCases)
{
    std::vector<V> vGood = {V(1.0f),
                            V(2.0f),
                            V(3.0f),
                            V(4.0f),
                            V(5.0f),
                            V(6.0f),
                            V(std::uint32_t(0x12345)),
                            V(std::uint32_t(0xFFFF0007))};
    for (int i = 0; i < DT_MAX_AREAS; ++i)
        vGood.push_back(V(2.0f));
    struct oSCase
    {
        const char* m_pName;
        std::size_t m_uAt; // the element replaced; SIZE_MAX: none
        V m_oValue;
        std::size_t m_uKeep; // elements given to the reader
        bool m_bOk;
    };
    const std::size_t uAll = vGood.size();
    const oSCase aCases[] = {
        {"whole", SIZE_MAX, V(0.0f), uAll, true},
        {"cut in the extents", SIZE_MAX, V(0.0f), 4, false},
        {"cut in the flags", SIZE_MAX, V(0.0f), 7, false},
        {"cut in the costs", SIZE_MAX, V(0.0f), uAll - 1, false},
        {"a negative extent", 1, V(-1.0f), uAll, false},
        {"an extent not a number", 5, V(NAN), uAll, false},
        {"an infinite extent", 3, V(INFINITY), uAll, false},
        {"a negative cost", 8 + 7, V(-0.5f), uAll, false},
        {"a cost not a number", 8 + 63, V(NAN), uAll, false},
        {"a zero cost", 8, V(0.0f), uAll, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<V> v(vGood.begin(), vGood.begin() + static_cast<std::ptrdiff_t>(rCase.m_uKeep));
        if (rCase.m_uAt != SIZE_MAX)
            v[rCase.m_uAt] = rCase.m_oValue;
        oCScriptedReader oReader(v);
        oCDetourRequestProfile oProfile;
        EXPECT_EQ(oProfile.Serialize(oReader), rCase.m_bOk);
        if (rCase.m_bOk)
        {
            EXPECT_EQ(oProfile.GetStartExtents(), oCVec3(1, 2, 3));
            EXPECT_EQ(oProfile.GetEndExtents(), oCVec3(4, 5, 6));
            // Only the low 16 bits of each word are kept.
            EXPECT_EQ(oProfile.GetFilter().getIncludeFlags(), 0x2345);
            EXPECT_EQ(oProfile.GetFilter().getExcludeFlags(), 0x0007);
            EXPECT_EQ(oProfile.GetFilter().getAreaCost(63), 2.0f);
        }
        else
        {
            // A failed read leaves the profile as it was.
            EXPECT_EQ(oProfile.GetStartExtents(), oCVec3(1, 1, 1));
            EXPECT_EQ(oProfile.GetFilter().getAreaCost(0), 1.0f);
            EXPECT_EQ(oProfile.GetFilter().getIncludeFlags(), 0xFFFF);
        }
    }
}

// --- Resample ---------------------------------------------------------------------

TEST(oCDetourRequest, ResampleCases)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iFloor; // 0: full 2 x 2, 1: the L, 2: a 640 m row, 3: a staircase of 1 m tiles
        oCVec3 m_v3Start, m_v3End;
    };
    const oSCase aCases[] = {
        {"shorter than one step", 0, {1, 0, 1}, {2, 0, 1.5f}},
        {"straight", 0, {1, 0, 1}, {7, 0, 7}},
        {"around a corner", 1, {1, 0, 1}, {5, 0, 7}},
        {"600 m", 2, {1, 0, 1}, {639, 0, 1}},
        // Short segments between corners: the sampling must stop at the
        // path's length, not wait to come near a segment's end.
        {"zig-zag", 3, {0.25f, 0, 0.5f}, {8.5f, 0, 8.75f}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::unique_ptr<oSRequestFloorMesh> pMesh;
        if (rCase.m_iFloor == 0)
            pMesh = std::make_unique<oSRequestFloorMesh>(oSNavigationTestFloor());
        else if (rCase.m_iFloor == 1)
            pMesh = RequestLFloor();
        else if (rCase.m_iFloor == 3)
        {
            pMesh = std::make_unique<oSRequestFloorMesh>(RequestRowFloor(9, 2, 0.5f),
                                                         std::initializer_list<std::pair<int, int>>{});
            for (int k = 0; k < 8; ++k)
            {
                pMesh->AddTile(k, k);
                pMesh->AddTile(k + 1, k);
            }
            pMesh->AddTile(8, 8);
        }
        else
        {
            pMesh = std::make_unique<oSRequestFloorMesh>(RequestRowFloor(10, 64, 1.0f),
                                                         std::initializer_list<std::pair<int, int>>{});
            for (int x = 0; x < 10; ++x)
                pMesh->AddTile(x, 0);
        }
        oCDetourRequest oPlain, oSampled;
        oPlain.Attach(&pMesh->m_oMesh);
        oSampled.Attach(&pMesh->m_oMesh);
        ASSERT_EQ(oPlain.Compute(rCase.m_v3Start, rCase.m_v3End, oCDetourRequestProfile(), false),
                  oEDetourRequestState::PathFound);
        ASSERT_EQ(oSampled.Compute(rCase.m_v3Start, rCase.m_v3End, oCDetourRequestProfile(), true),
                  oEDetourRequestState::PathFound);
        const float fLength = RequestPathLength(oPlain);
        // Start, one sample every 2 m that lies within the path, end; never
        // more than the request holds.
        const std::int32_t iExpected =
            std::min<std::int32_t>(static_cast<std::int32_t>(fLength / 2.0f), oCDetourRequest::MaxSamples) +
            2;
        EXPECT_EQ(oSampled.GetPointCount(), iExpected) << fLength;
        EXPECT_EQ(oSampled.GetPoints()[0], oPlain.GetPoints()[0]);
        EXPECT_EQ(oSampled.GetLastPoint(), oPlain.GetLastPoint());
        for (std::int32_t i = 1; i + 1 < oSampled.GetPointCount(); ++i)
        {
            EXPECT_LT(RequestDistanceToPolyline(oPlain, oSampled.GetPoints()[i]), 1e-3f) << i;
            EXPECT_NEAR(oSampled.GetPoints()[i].m_fY, 0.0f, 1e-4f) << i;
        }
    }
}

// --- Cursors ------------------------------------------------------------------------

TEST(oSDetourPathCursor, WalksThePolyline)
{
    auto pMesh = RequestLFloor();
    oCDetourRequest oRequest;
    oRequest.Attach(&pMesh->m_oMesh);
    ASSERT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(5, 0, 7), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFound);
    ASSERT_GE(oRequest.GetPointCount(), 3);
    const float fLength = RequestPathLength(oRequest);

    oSDetourPathCursor oCursor;
    EXPECT_EQ(oCursor.GetPosition(0.0f), oCVec3(0, 0, 0)); // reset
    EXPECT_FALSE(oCursor.HasPath());
    oCursor.Start(&oRequest);
    EXPECT_TRUE(oCursor.IsAtStart());
    EXPECT_FALSE(oCursor.IsAtEnd());
    EXPECT_EQ(oCursor.GetPosition(0.0f), oRequest.GetPoints()[0]);

    // With radius 0 every position lies on the polyline, at its distance.
    for (float d = 0.25f; d < fLength; d += 0.25f)
    {
        const oCVec3 v3 = oCursor.PositionAtDistance(d, 0.0f);
        EXPECT_LT(RequestDistanceToPolyline(oRequest, v3), 1e-4f) << d;
    }
    EXPECT_TRUE(oCursor.IsAtStart()); // PositionAtDistance leaves it

    // Step by step equals one jump.
    oSDetourPathCursor oStepped = oCursor;
    for (int i = 0; i < 10; ++i)
        oStepped.Advance(fLength / 20.0f);
    const oCVec3 v3Jump = oCursor.PositionAtDistance(fLength / 2.0f, 0.0f);
    EXPECT_LT(oCVec3::Distance(oStepped.GetPosition(0.0f), v3Jump), 1e-3f);

    // Past the end it stays at the end of the last segment.
    oCursor.Advance(fLength + 10.0f);
    EXPECT_TRUE(oCursor.IsAtEnd());
    EXPECT_EQ(oCursor.m_iSegment, oRequest.GetPointCount() - 2);
    EXPECT_LT(oCVec3::Distance(oCursor.GetPosition(0.0f), oRequest.GetLastPoint()), 1e-5f);
    EXPECT_EQ(oCursor.GetEndPoint(), oRequest.GetLastPoint());
    oCursor.Advance(5.0f);
    EXPECT_TRUE(oCursor.IsAtEnd());

    oCursor.Restart();
    EXPECT_TRUE(oCursor.IsAtStart());
    EXPECT_EQ(oCursor.m_fSegmentLength, oRequest.GetFirstSegmentLength());
    oCursor.Reset();
    EXPECT_EQ(oCursor.m_pRequest, nullptr);
    EXPECT_EQ(oCursor.m_iSegment, -1);
    EXPECT_EQ(oCursor.GetPosition(1.0f), oCVec3(0, 0, 0));
}

TEST(oSDetourPathCursor, CornersAreRounded)
{
    auto pMesh = RequestLFloor();
    oCDetourRequest oRequest;
    oRequest.Attach(&pMesh->m_oMesh);
    ASSERT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(5, 0, 7), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFound);
    oSDetourPathCursor oCursor;
    oCursor.Start(&oRequest);
    const float fLength = RequestPathLength(oRequest);
    bool bOffTheLine = false;
    for (float d = 0.05f; d < fLength - 0.05f; d += 0.05f)
    {
        oSDetourPathCursor oAt = oCursor;
        oAt.Advance(d);
        const oCVec3 v3Round = oAt.GetPosition(0.5f);
        const oCVec3 v3Plain = oAt.GetPosition(0.0f);
        // Rounding moves a point by at most (1 - cos(pi / 4)) of the radius
        // per neighbouring corner.
        EXPECT_LE(oCVec3::Distance(v3Round, v3Plain), 2.0f * 0.2929f * 0.5f * 1.5f) << d;
        bOffTheLine = bOffTheLine || oCVec3::Distance(v3Round, v3Plain) > 1e-3f;
        const oCVec3 v3Dir = oAt.GetDirection(0.5f);
        EXPECT_NEAR(v3Dir.Length(), 1.0f, 1e-4f) << d;
        const oCVec3 v3Straight = oAt.GetDirection(0.0f);
        EXPECT_EQ(v3Straight, oAt.GetSegmentDirection(oAt.m_iSegment)) << d;
    }
    EXPECT_TRUE(bOffTheLine);

    const struct
    {
        float m_fD, m_fR, m_fOffset;
    } aOffsets[] = {{0.0f, 1.0f, 1.0f - std::cos(0.7853982f)},
                    {1.0f, 1.0f, 0.0f},
                    {0.0f, 2.0f, 2.0f * (1.0f - std::cos(0.7853982f))},
                    {0.5f, 1.0f, 1.0f - std::cos(0.5f * 0.7853982f)}};
    for (const auto& rCase : aOffsets)
        EXPECT_FLOAT_EQ(oSDetourPathCursor::CornerOffset(rCase.m_fD, rCase.m_fR), rCase.m_fOffset);
}

TEST(oSDetourPathCursor, UnderTwoPointsNothingIsRead)
{
    // A request without a path: the cursor has no segment to walk and
    // never reads before the first point.
    oCDetourRequest oRequest;
    oSDetourPathCursor oCursor;
    oCursor.Start(&oRequest);
    EXPECT_FALSE(oCursor.HasPath());
    EXPECT_EQ(oCursor.m_fSegmentLength, 0.0f);
    oCursor.Advance(3.0f);
    EXPECT_EQ(oCursor.m_iSegment, 0);
    EXPECT_EQ(oCursor.GetPosition(0.0f), oCVec3(0, 0, 0));
    EXPECT_EQ(oCursor.GetPosition(1.0f), oCVec3(0, 0, 0));
    EXPECT_EQ(oCursor.GetDirection(1.0f), oCVec3(1, 0, 0));
    EXPECT_EQ(oCursor.GetSegmentDirection(-1), oCVec3(1, 0, 0));
    EXPECT_EQ(oCursor.GetEndPoint(), oCVec3(0, 0, 0));
    EXPECT_FALSE(oCursor.IsAtEnd());
}
