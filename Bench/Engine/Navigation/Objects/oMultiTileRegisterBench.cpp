// pair: BM_MultiTileObjectRegister | BM_DetourAddTilesDirectly | <= 1.2
// A 64-tile floor made walkable two ways, each time from the same 64 tile
// blocks: a multi-tile object registered in a scene with a navigation
// context (its mesh joins the world, makes its Detour mesh and query and
// adds every tile) and unregistered again, against Detour's own mesh made,
// its query initialised, the same blocks added and the mesh freed. Both
// copy the 64 blocks first (the object's tiles keep theirs when they leave
// the mesh; Detour frees the ones it was given), and both end each round
// with a Detour mesh of 64 tiles and a query of 65535 nodes.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr std::int32_t BenchTiles = 8;

oSNavigationTestFloor BenchFloor()
{
    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = BenchTiles;
    return oFloor;
}

// The 64 blocks, built once (after the start hooks: the objects are made
// through their meta classes).
const std::vector<std::vector<std::uint8_t>>& BenchBlocks()
{
    static const std::vector<std::vector<std::uint8_t>> s_vBlocks = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        std::vector<std::vector<std::uint8_t>> v;
        for (std::int32_t z = 0; z < BenchTiles; ++z)
            for (std::int32_t x = 0; x < BenchTiles; ++x)
                v.push_back(oNavigationTestFloorTileBytes(BenchFloor(), x, z));
        return v;
    }();
    return s_vBlocks;
}

unsigned char* CopyBlock(const std::vector<std::uint8_t>& a_rvBlock)
{
    unsigned char* pData = oAllocDetourTileData(static_cast<std::uint32_t>(a_rvBlock.size()));
    if (pData)
        std::memcpy(pData, a_rvBlock.data(), a_rvBlock.size());
    return pData;
}

void BM_MultiTileObjectRegister(benchmark::State& a_rState)
{
    const auto& rvBlocks = BenchBlocks();
    oCGameScene oScene;
    oCDetourSceneContext oContext;
    oScene.AddContext(&oContext);
    {
        oCBasicDetourMultiTileNavMeshGo oObject;
        if (!oSetUpNavigationTestFloorMesh(*oObject.GetNavMesh(), BenchFloor()) ||
            !oObject.SetGrid(BenchTiles, BenchTiles))
            a_rState.SkipWithError("set-up failed");
        if (!oScene.AddObject(&oObject))
            a_rState.SkipWithError("the scene refused the object");
        for (auto _ : a_rState)
        {
            for (std::int32_t i = 0; i < BenchTiles * BenchTiles; ++i)
            {
                oCDetourMeshTile* pTile = oObject.GetTile(std::uint32_t(i % BenchTiles), std::uint32_t(i / BenchTiles));
                const auto& rvBlock = rvBlocks[std::size_t(i)];
                pTile->SetData(CopyBlock(rvBlock), static_cast<std::int32_t>(rvBlock.size()));
            }
            oObject.GameRegister();
            if (oObject.GetNavMesh()->GetTilesAdded() != BenchTiles * BenchTiles)
                a_rState.SkipWithError("tiles refused");
            benchmark::DoNotOptimize(oObject.GetNavMesh()->GetDetourMesh());
            oObject.GameUnregister();
        }
        if (!oScene.RemoveObject(&oObject))
            a_rState.SkipWithError("the removal did not finish");
    }
    oScene.RemoveContext(&oContext);
}
BENCHMARK(BM_MultiTileObjectRegister)->Unit(benchmark::kMicrosecond);

void BM_DetourAddTilesDirectly(benchmark::State& a_rState)
{
    const auto& rvBlocks = BenchBlocks();
    oCDetourNavMeshByTiles oParamsSource;
    oSetUpNavigationTestFloorMesh(oParamsSource, BenchFloor());
    const dtNavMeshParams oParams = oParamsSource.GetDetourParams();
    for (auto _ : a_rState)
    {
        dtNavMesh* pMesh = dtAllocNavMesh();
        dtNavMeshQuery oQuery;
        if (dtStatusFailed(pMesh->init(&oParams)) ||
            dtStatusFailed(oQuery.init(pMesh, oCDetourNavMeshByTiles::QueryNodes)))
            a_rState.SkipWithError("init failed");
        std::int32_t iAdded = 0;
        for (const auto& rvBlock : rvBlocks)
        {
            unsigned char* pData = CopyBlock(rvBlock);
            if (dtStatusSucceed(pMesh->addTile(pData, int(rvBlock.size()), DT_TILE_FREE_DATA, 0, nullptr)))
                ++iAdded;
            else
                dtFree(pData);
        }
        if (iAdded != BenchTiles * BenchTiles)
            a_rState.SkipWithError("tiles refused");
        benchmark::DoNotOptimize(pMesh);
        dtFreeNavMesh(pMesh);
    }
}
BENCHMARK(BM_DetourAddTilesDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
