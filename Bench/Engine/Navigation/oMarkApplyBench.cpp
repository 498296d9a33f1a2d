// pair: BM_MarkApplyOverBox | BM_DetourMarkLoopDirect | <= 1.2
// A mark applied over a box covering a floor of 50 x 50 tiles (5,000
// polygons, contained-only off): the mesh's own selection (a Detour query
// of 256 nodes, the box query walked whole, each polygon kept once) and
// write (area and flags under the mask), against the same Detour calls
// written directly: a query of 256 nodes, queryPolygons into a collector,
// then getPolyArea, setPolyArea and setPolyFlags for every polygon it
// handed over. Each round writes the opposite value, so every write
// changes the polygons.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oSDetourAreaMark.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr std::int32_t MarkBenchTiles = 50;

// Owns the mesh and the tiles placed in it. m_vpTiles is declared after m_oMesh, so the tiles are
// destroyed while the mesh still exists, and the destructor takes them out of it first.
struct oSMarkBenchFloor
{
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;

    oSMarkBenchFloor()
    {
        m_oFloor.m_iTiles = MarkBenchTiles;
        oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor);
        for (std::int32_t z = 0; z < MarkBenchTiles; ++z)
            for (std::int32_t x = 0; x < MarkBenchTiles; ++x)
            {
                auto pTile = std::make_unique<oCDetourMeshTile>();
                // Coordinates, owner and data block are all set before AddToNavMesh is called.
                pTile->SetTileCoordinates(x, z);
                pTile->SetBuildResult(false, true);
                pTile->SetOwner(&m_oMesh);
                std::int32_t iSize = 0;
                unsigned char* pData = oBuildNavigationTestFloorTile(m_oFloor, x, z, iSize);
                pTile->SetData(pData, iSize);
                pTile->AddToNavMesh(m_oMesh);
                m_vpTiles.push_back(std::move(pTile));
            }
    }
    ~oSMarkBenchFloor()
    {
        for (auto& rpTile : m_vpTiles)
            rpTile->RemoveFromNavMesh(m_oMesh);
    }
    // Covers the full width in X and Z, and reaches 1 below and above height 0 so that the box has
    // volume around the floor.
    oCBox3 Box() const
    {
        const float fWidth = m_oFloor.Width();
        return oCBox3(oCVec3(0, -1, 0), oCVec3(fWidth, 1, fWidth));
    }
};

// Built on the first call, which both benchmarks make before their timed loops. Both then share
// this one mesh, so areas and flags written by one are what the other starts from. The floor is
// never deleted, so its destructor does not run at exit.
oSMarkBenchFloor& MarkBenchFloor()
{
    static oSMarkBenchFloor* s_pFloor = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return new oSMarkBenchFloor();
    }();
    return *s_pFloor;
}

void BM_MarkApplyOverBox(benchmark::State& a_rState)
{
    oSMarkBenchFloor& rFloor = MarkBenchFloor();
    oSDetourFlagApplyParams oParams;
    oParams.m_bContainedOnly = false;
    // Leaves the box at its given size, to match the unexpanded half sizes that the direct loop
    // passes to Detour.
    oParams.m_bExpandByAgentRadius = false;
    // Limits the write to bit 0, the same bit the direct loop replaces with ~0x01u.
    oParams.m_oMask = oCDetourFlagSet(0x01);
    oCTVector<std::uint32_t> vuRefs;
    std::uint8_t u8Value = 0;
    for (auto _ : a_rState)
    {
        u8Value ^= 0x01;
        oParams.m_oValue = oCDetourFlagSet(u8Value);
        // The selection fills vuRefs and the write consumes it, so the order matters.
        rFloor.m_oMesh.CollectPolysInBox(rFloor.Box(), oParams, vuRefs);
        rFloor.m_oMesh.WritePolyFlags(vuRefs, oParams);
        benchmark::DoNotOptimize(vuRefs.Count());
    }
    // Each tile has two polygons, so 2 * 50 * 50 = 5000. The exact comparison catches duplicates
    // as well as omissions, but only for the last round.
    if (vuRefs.Count() != std::uint32_t(2 * MarkBenchTiles * MarkBenchTiles))
        a_rState.SkipWithError("polygons missed");
}
BENCHMARK(BM_MarkApplyOverBox)->Unit(benchmark::kMicrosecond);

// Detour hands over polygons in batches, so process can run several times per query and must
// append. The caller empties m_vRefs before each query.
struct oSMarkBenchCollect : dtPolyQuery
{
    std::vector<dtPolyRef> m_vRefs;
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* a_puRefs, int a_iCount) override
    {
        m_vRefs.insert(m_vRefs.end(), a_puRefs, a_puRefs + a_iCount);
    }
};

void BM_DetourMarkLoopDirect(benchmark::State& a_rState)
{
    oSMarkBenchFloor& rFloor = MarkBenchFloor();
    // Borrowed from the shared floor, so it must not be freed here.
    dtNavMesh* pMesh = rFloor.m_oMesh.GetDetourMesh();
    const oCBox3 b3Box = rFloor.Box();
    const float afCentre[3] = {b3Box.GetCenterX(), b3Box.GetCenterY(), b3Box.GetCenterZ()};
    // queryPolygons takes a centre and half sizes: Y from -1 to 1 becomes centre 0 and half size
    // 1.
    const float afHalf[3] = {b3Box.GetExtentX() * 0.5f, b3Box.GetExtentY() * 0.5f, b3Box.GetExtentZ() * 0.5f};
    oSMarkBenchCollect oCollect;
    unsigned uValue = 0;
    for (auto _ : a_rState)
    {
        uValue ^= 0x01;
        // Made and initialised inside the timed loop, because the other side's selection also pays
        // for a query each round.
        dtNavMeshQuery oQuery;
        if (dtStatusFailed(oQuery.init(pMesh, 256)))
            a_rState.SkipWithError("init failed");
        const dtQueryFilter oFilter;
        oCollect.m_vRefs.clear();
        oQuery.queryPolygons(afCentre, afHalf, &oFilter, &oCollect);
        for (const dtPolyRef uRef : oCollect.m_vRefs)
        {
            unsigned char u8Old = 0;
            if (dtStatusFailed(pMesh->getPolyArea(uRef, &u8Old)))
                continue;
            // Clears bit 0 and puts this round's value there, keeping the other bits: an old area
            // of 5 becomes 4 when uValue is 0 and stays 5 when it is 1.
            const unsigned uNew = (u8Old & ~0x01u) | uValue;
            // Detour stores an area in six bits, hence 0x3F. The flags field is wider and receives
            // the low eight bits of the same value.
            pMesh->setPolyArea(uRef, static_cast<unsigned char>(uNew & 0x3F));
            pMesh->setPolyFlags(uRef, static_cast<unsigned short>(uNew & 0xFF));
        }
        benchmark::DoNotOptimize(oCollect.m_vRefs.size());
    }
}
BENCHMARK(BM_DetourMarkLoopDirect)->Unit(benchmark::kMicrosecond);
} // namespace
