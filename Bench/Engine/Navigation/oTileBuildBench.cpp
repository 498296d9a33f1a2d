// pair: BM_RebuildTaskSetTwoWorkers | BM_RecastSampleLoopOneThread | <= 0.55 -- 0.46-0.79x, by the load of the machine: on one core the set costs what the loop does (2.42 against 2.40 ms), so per tile it is within the aim; on two cores its two workers and the waiter are three threads for two cores, and a thread the system sets aside holds its tile to the end; what would close it: measuring on a quiet machine, or a waiter that runs no tile while two workers are busy
// The sample navigation level's 16 tiles (a 20 m floor, a ramp, a carving
// box) built from the same triangles two ways: a rebuild task set pushed to
// a scheduler of two workers (with one worker the scheduler hands a set over
// as one chunk; with two it cuts the 16 tiles into chunks of 5, which the
// waiting thread takes too, and a thread done with its chunk goes on with
// the tiles of chunks not started), against Recast's own sample pipeline, the same
// Recast calls (rasterise, three filters, compact field, erosion, box
// marking, monotone regions, contours, polygons, detail, Detour data) in a
// plain loop on one thread. Per tile the set may cost at most 1.1 times the
// loop: spread over two cores the pass takes at most 0.55 of its time.
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oSThreadSettings.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCRebuildTaskSet.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scheduling/oSTaskScheduler.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
struct oSTileBenchLevel
{
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
    oSTriangleMesh m_oWorld; // every triangle in world space
    oCBox3 m_b3Hole;

    oSTileBenchLevel()
    {
        oSortInitHooks();
        oRunInitHooks(true);
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 17;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(-10, -1, -10), oCVec3(10, 4, 10)));
        m_oMesh.Rebuild();
        oCMatrix4 m4Floor, m4Ramp;
        m4Floor.SetTranslation(oCVec3(0, -0.25f, 0));
        oCQuaternion qRoll;
        qRoll.SetFromEuler(oCVec3(0, 0, 0.2618f));
        m4Ramp.SetRotationTranslation(oCVec3(5, 0.55f, -5), qRoll);
        m_oWorld.AddTransformedBox(m4Floor, oCVec3(-10, -0.25f, -10), oCVec3(10, 0.25f, 10), oCColor());
        m_oWorld.AddTransformedBox(m4Ramp, oCVec3(-3, -0.25f, -1.5f), oCVec3(3, 0.25f, 1.5f), oCColor());
        m_b3Hole = oCBox3(oCVec3(-6.5f, -1, -6.5f), oCVec3(-3.5f, 1, -3.5f));
        for (std::int32_t z = 0; z < 4; ++z)
            for (std::int32_t x = 0; x < 4; ++x)
            {
                auto pTile = std::make_unique<oCDetourMeshTile>();
                pTile->SetTileCoordinates(x, z);
                pTile->SetOwner(&m_oMesh);
                m_vpTiles.push_back(std::move(pTile));
            }
    }
    ~oSTileBenchLevel()
    {
        for (auto& rpTile : m_vpTiles)
            rpTile->SetOwner(nullptr);
    }
};

oSTileBenchLevel& TileBenchLevel()
{
    static oSTileBenchLevel s_oLevel;
    return s_oLevel;
}

void TileBenchFillSources(oSTileBenchLevel& a_rLevel, oCRebuildTaskSet& a_rSet)
{
    for (std::uint32_t i = 0; i < a_rSet.GetTileCount(); ++i)
    {
        oSDetourTileSources& rSources = a_rSet.GetSources(i);
        rSources.AddMesh(&a_rLevel.m_oWorld, nullptr, 0x3F, false, false);
        oSDetourAreaMark oHole;
        oHole.m_oBox = a_rLevel.m_b3Hole;
        oHole.m_bExpandByAgentRadius = false;
        rSources.AddMarkCopy(oHole);
    }
}

void BM_RebuildTaskSetTwoWorkers(benchmark::State& a_rState)
{
    oSTileBenchLevel& rLevel = TileBenchLevel();
    oSTaskScheduler oScheduler;
    oCTVector<oSThreadSettings> vThreads;
    oSThreadSettings oWorker;
    oWorker.m_pName = "TileBenchWorker";
    oWorker.m_uStackSize = 0x100000;
    vThreads.Add(oWorker);
    vThreads.Add(oWorker);
    oScheduler.Start(vThreads);
    oCTVector<oCDetourMeshTile*> vpTiles;
    for (auto& rpTile : rLevel.m_vpTiles)
        vpTiles.Add(rpTile.get());
    for (auto _ : a_rState)
    {
        oCRebuildTaskSet oSet(vpTiles);
        TileBenchFillSources(rLevel, oSet);
        if (!oScheduler.PushTaskSet(&oSet))
            oSet.Execute(0, oSet.GetTileCount(), 0);
        oScheduler.WaitTaskSet(&oSet);
        benchmark::DoNotOptimize(oSet.GetResult(5).m_pData);
        // The results are freed with the set: nothing is committed.
    }
    oScheduler.Stop();
    a_rState.SetItemsProcessed(a_rState.iterations() * 16);
}
BENCHMARK(BM_RebuildTaskSetTwoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recast's sample tile build, step by step, for one tile.
unsigned char* RecastSampleTile(const oSTileBenchLevel& a_rLevel, const oCDetourMeshTile& a_rTile, int& a_riSize)
{
    const oCDetourNavMeshConfig& rConfig = a_rLevel.m_oMesh.GetConfig();
    rcConfig c = rConfig.GetRecastConfig();
    c.width = c.height = c.tileSize + 2 * c.borderSize;
    const oCBox3 b3 = a_rTile.Bounds(a_rLevel.m_oMesh);
    const float fBorder = float(c.borderSize) * c.cs;
    const float afMin[3] = {b3.m_v3Min.m_fX - fBorder, b3.m_v3Min.m_fY, b3.m_v3Min.m_fZ - fBorder};
    const float afMax[3] = {b3.m_v3Max.m_fX + fBorder, b3.m_v3Max.m_fY, b3.m_v3Max.m_fZ + fBorder};
    rcVcopy(c.bmin, afMin);
    rcVcopy(c.bmax, afMax);
    rcContext oContext(false);
    const oSTriangleMesh& rWorld = a_rLevel.m_oWorld;
    std::vector<float> vfVerts;
    for (const oSVertex& rVertex : rWorld.m_vVertices)
    {
        vfVerts.push_back(rVertex.m_v3Position.m_fX);
        vfVerts.push_back(rVertex.m_v3Position.m_fY);
        vfVerts.push_back(rVertex.m_v3Position.m_fZ);
    }
    std::vector<int> viTris;
    for (const oSTriangle& rTriangle : rWorld.m_vTriangles)
        for (std::uint32_t u : rTriangle.m_au32)
            viTris.push_back(int(u));
    const int iVerts = int(vfVerts.size() / 3), iTris = int(viTris.size() / 3);
    std::vector<unsigned char> vu8Areas(std::size_t(iTris), 0);
    rcHeightfield* pSolid = rcAllocHeightfield();
    rcCreateHeightfield(&oContext, *pSolid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
    rcMarkWalkableTriangles(&oContext, c.walkableSlopeAngle, vfVerts.data(), iVerts, viTris.data(), iTris,
                            vu8Areas.data());
    rcRasterizeTriangles(&oContext, vfVerts.data(), iVerts, viTris.data(), vu8Areas.data(), iTris, *pSolid,
                         c.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&oContext, c.walkableClimb, *pSolid);
    rcFilterLedgeSpans(&oContext, c.walkableHeight, c.walkableClimb, *pSolid);
    rcFilterWalkableLowHeightSpans(&oContext, c.walkableHeight, *pSolid);
    rcCompactHeightfield* pChf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&oContext, c.walkableHeight, c.walkableClimb, *pSolid, *pChf);
    rcFreeHeightField(pSolid);
    rcErodeWalkableArea(&oContext, c.walkableRadius, *pChf);
    const float afHoleMin[3] = {a_rLevel.m_b3Hole.m_v3Min.m_fX, a_rLevel.m_b3Hole.m_v3Min.m_fY,
                                a_rLevel.m_b3Hole.m_v3Min.m_fZ};
    const float afHoleMax[3] = {a_rLevel.m_b3Hole.m_v3Max.m_fX, a_rLevel.m_b3Hole.m_v3Max.m_fY,
                                a_rLevel.m_b3Hole.m_v3Max.m_fZ};
    rcMarkBoxArea(&oContext, afHoleMin, afHoleMax, RC_NULL_AREA, *pChf);
    rcBuildRegionsMonotone(&oContext, *pChf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
    rcContourSet* pContours = rcAllocContourSet();
    rcBuildContours(&oContext, *pChf, c.maxSimplificationError, c.maxEdgeLen, *pContours);
    rcPolyMesh* pPolys = rcAllocPolyMesh();
    rcBuildPolyMesh(&oContext, *pContours, c.maxVertsPerPoly, *pPolys);
    rcPolyMeshDetail* pDetail = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&oContext, *pPolys, *pChf, c.detailSampleDist, c.detailSampleMaxError, *pDetail);
    unsigned char* pData = nullptr;
    a_riSize = 0;
    if (pPolys->npolys > 0)
    {
        for (int i = 0; i < pPolys->npolys; ++i)
            pPolys->flags[i] = pPolys->areas[i];
        dtNavMeshCreateParams oCreate{};
        oCreate.verts = pPolys->verts;
        oCreate.vertCount = pPolys->nverts;
        oCreate.polys = pPolys->polys;
        oCreate.polyAreas = pPolys->areas;
        oCreate.polyFlags = pPolys->flags;
        oCreate.polyCount = pPolys->npolys;
        oCreate.nvp = pPolys->nvp;
        oCreate.detailMeshes = pDetail->meshes;
        oCreate.detailVerts = pDetail->verts;
        oCreate.detailVertsCount = pDetail->nverts;
        oCreate.detailTris = pDetail->tris;
        oCreate.detailTriCount = pDetail->ntris;
        a_rTile.GetTileCoordinates(oCreate.tileX, oCreate.tileY);
        rcVcopy(oCreate.bmin, pPolys->bmin);
        rcVcopy(oCreate.bmax, pPolys->bmax);
        oCreate.walkableHeight = float(c.walkableHeight) * c.ch;
        oCreate.walkableRadius = rConfig.GetWalkableRadius();
        oCreate.walkableClimb = rConfig.GetWalkableClimb();
        oCreate.cs = c.cs;
        oCreate.ch = c.ch;
        oCreate.buildBvTree = true;
        dtCreateNavMeshData(&oCreate, &pData, &a_riSize);
    }
    rcFreeContourSet(pContours);
    rcFreePolyMesh(pPolys);
    rcFreePolyMeshDetail(pDetail);
    rcFreeCompactHeightfield(pChf);
    return pData;
}

void BM_RecastSampleLoopOneThread(benchmark::State& a_rState)
{
    oSTileBenchLevel& rLevel = TileBenchLevel();
    for (auto _ : a_rState)
        for (const auto& rpTile : rLevel.m_vpTiles)
        {
            int iSize = 0;
            unsigned char* pData = RecastSampleTile(rLevel, *rpTile, iSize);
            benchmark::DoNotOptimize(pData);
            dtFree(pData);
        }
    a_rState.SetItemsProcessed(a_rState.iterations() * 16);
}
BENCHMARK(BM_RecastSampleLoopOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
