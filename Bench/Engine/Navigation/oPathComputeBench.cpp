// pair: BM_RequestCompute | BM_DetourComputeDirect | <= 1.1
// 10,000 paths between random points of a 16-tile floor (4 x 4 tiles of
// 4 m): a path request's Compute against the same Detour calls made
// directly on the same query (two nearest polygons with half extents 1 m,
// a corridor of at most 250 polygons, a straight path of at most 250 points
// with area and all crossings), with the same default filter.
#include "Kernel/Math/oRandom.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourRequest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Two benchmarks walk one fixed list of start and end pairs over a shared floor, which the first
// caller builds and both then keep using. One sends each pair through a request attached to the
// mesh; the other hands it to the mesh's own query. Either way the points of the resulting paths
// are summed, and the sum goes to DoNotOptimize so that the work can't be dropped. The floor is
// fetched before the timed loops, so building it isn't measured.
constexpr std::int32_t PathBenchTiles = 4;
constexpr std::uint32_t PathBenchPairs = 10000;

struct oSPathBenchFloor
{
    // The tiles are given this mesh's address as their owner, so the struct must stay where it was
    // allocated.
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
    std::vector<oCVec3> m_vPoints; // start, end, start, end, ...
};

oSPathBenchFloor& PathBenchFloor()
{
    // The lambda runs on the first call only and the floor is never deleted, so references to it
    // hold until the process ends.
    static oSPathBenchFloor* s_pFloor = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        auto* pFloor = new oSPathBenchFloor();
        oSNavigationTestFloor oFloor;
        oFloor.m_iTiles = PathBenchTiles;
        if (!oSetUpNavigationTestFloorMesh(pFloor->m_oMesh, oFloor))
            std::abort();
        for (std::int32_t z = 0; z < PathBenchTiles; ++z)
            for (std::int32_t x = 0; x < PathBenchTiles; ++x)
            {
                auto pTile = std::make_unique<oCDetourMeshTile>();
                pTile->SetTileCoordinates(x, z);
                pTile->SetBuildResult(false, true);
                pTile->SetOwner(&pFloor->m_oMesh);
                std::int32_t iSize = 0;
                unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, x, z, iSize);
                // AddToNavMesh is tried only once SetData has succeeded. Either failure ends the
                // process, since a missing tile would change the paths being timed.
                if (!pTile->SetData(pData, iSize) || !pTile->AddToNavMesh(pFloor->m_oMesh))
                    std::abort();
                pFloor->m_vpTiles.push_back(std::move(pTile));
            }
        // The fixed seed gives the same points in every run. X is drawn before Z, so swapping the
        // two draws would change the list.
        std::uint32_t uState = 1;
        const float fWidth = oFloor.Width();
        for (std::uint32_t i = 0; i < PathBenchPairs * 2; ++i)
        {
            // Scales a draw to the floor's width: half of oRAND_MAX lands in the middle, oRAND_MAX
            // on the far edge.
            const float fX = static_cast<float>(oRandomDraw(uState)) / static_cast<float>(oRAND_MAX) * fWidth;
            const float fZ = static_cast<float>(oRandomDraw(uState)) / static_cast<float>(oRAND_MAX) * fWidth;
            pFloor->m_vPoints.push_back(oCVec3(fX, 0.0f, fZ));
        }
        return pFloor;
    }();
    return *s_pFloor;
}

void BM_RequestCompute(benchmark::State& a_rState)
{
    oSPathBenchFloor& rFloor = PathBenchFloor();
    oCDetourRequest oRequest;
    oRequest.Attach(&rFloor.m_oMesh);
    const oCDetourRequestProfile oProfile;
    for (auto _ : a_rState)
    {
        std::int32_t iPoints = 0;
        for (std::uint32_t i = 0; i < PathBenchPairs; ++i)
        {
            // Pair i sits at 2i and 2i + 1, so pair 3 is points 6 and 7.
            oRequest.Compute(rFloor.m_vPoints[2 * i], rFloor.m_vPoints[2 * i + 1], oProfile, false);
            iPoints += oRequest.GetPointCount();
        }
        benchmark::DoNotOptimize(iPoints);
    }
    oRequest.Detach();
}
BENCHMARK(BM_RequestCompute)->Unit(benchmark::kMillisecond);

void BM_DetourComputeDirect(benchmark::State& a_rState)
{
    oSPathBenchFloor& rFloor = PathBenchFloor();
    dtNavMeshQuery& rQuery = rFloor.m_oMesh.GetQuery();
    const dtQueryFilter oFilter;
    const float afExtents[3] = {1.0f, 1.0f, 1.0f};
    // The buffers take the request's own limits, so both sides cut a long path at the same length.
    dtPolyRef auPolys[oCDetourRequest::MaxPolys];
    float afStraight[oCDetourRequest::MaxPoints * 3];
    unsigned char au8Flags[oCDetourRequest::MaxPoints];
    for (auto _ : a_rState)
    {
        std::int32_t iPoints = 0;
        for (std::uint32_t i = 0; i < PathBenchPairs; ++i)
        {
            const oCVec3& rStart = rFloor.m_vPoints[2 * i];
            const oCVec3& rEnd = rFloor.m_vPoints[2 * i + 1];
            const float afStart[3] = {rStart.m_fX, rStart.m_fY, rStart.m_fZ};
            const float afEnd[3] = {rEnd.m_fX, rEnd.m_fY, rEnd.m_fZ};
            dtPolyRef uStart = 0, uEnd = 0;
            float afNearStart[3], afNearEnd[3];
            // Detour reports success with a zero reference when no polygon lies in the search box,
            // so both are tested. A skipped pair adds no points.
            if (dtStatusFailed(rQuery.findNearestPoly(afStart, afExtents, &oFilter, &uStart, afNearStart)) || !uStart)
                continue;
            if (dtStatusFailed(rQuery.findNearestPoly(afEnd, afExtents, &oFilter, &uEnd, afNearEnd)) || !uEnd)
                continue;
            int iPolys = 0;
            // When the end can't be reached, findPath still succeeds with a corridor towards it,
            // and that path is counted too.
            if (dtStatusFailed(rQuery.findPath(uStart, uEnd, afStart, afEnd, &oFilter, auPolys, &iPolys,
                                               oCDetourRequest::MaxPolys)) ||
                iPolys == 0)
                continue;
            int iStraight = 0;
            // The null argument leaves out the polygon references of the points. iStraight starts
            // at 0, so a call that yields nothing adds nothing.
            rQuery.findStraightPath(afStart, afEnd, auPolys, iPolys, afStraight, au8Flags, nullptr, &iStraight,
                                    oCDetourRequest::MaxPoints, DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
            iPoints += iStraight;
        }
        benchmark::DoNotOptimize(iPoints);
    }
}
BENCHMARK(BM_DetourComputeDirect)->Unit(benchmark::kMillisecond);
} // namespace
