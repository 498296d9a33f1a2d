// Fuzzes Detour tile blocks as a tile hands them to Detour: arbitrary bytes
// become a tile's data, which AddToNavMesh checks and adds to a 2 x 2 floor
// mesh already holding its south-west tile (so the block links to a
// neighbour), then nearest-polygon queries run over the block's cell, the
// mesh is drawn for debugging (its detail triangles, DebugUtils' drawing,
// its bounding-volume leaves) and the tile is removed. The bytes as they
// are also become a triangle mesh, which holds only triangles over its
// vertices. Seeds (KORVEL_FUZZ_SEED_FOLDER): the floor's four tiles.
#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourTileData.h"

#include <recastnavigation/DetourAlloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
oCDetourNavMeshByTiles* s_pTileFuzzMesh = nullptr;
oCDetourMeshTile* s_pTileFuzzAnchor = nullptr;

// Draws nothing: the drawing code runs over the block all the same.
class oCTileFuzzDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
};

void TileFuzzWriteSeeds(const char* a_pFolder)
{
    const oSNavigationTestFloor oFloor;
    for (std::int32_t i = 0; i < 4; ++i)
    {
        const std::vector<std::uint8_t> vBytes = oNavigationTestFloorTileBytes(oFloor, i % 2, i / 2);
        const std::string sPath = std::string(a_pFolder) + "/floor-" + std::to_string(i % 2) + std::to_string(i / 2);
        if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
        {
            std::fwrite(vBytes.data(), 1, vBytes.size(), pFile);
            std::fclose(pFile);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        TileFuzzWriteSeeds(pFolder);
    // Made once: a mesh and its query are megabytes.
    const oSNavigationTestFloor oFloor;
    s_pTileFuzzMesh = new oCDetourNavMeshByTiles();
    if (!oSetUpNavigationTestFloorMesh(*s_pTileFuzzMesh, oFloor))
        __builtin_trap();
    s_pTileFuzzAnchor = new oCDetourMeshTile();
    s_pTileFuzzAnchor->SetOwner(s_pTileFuzzMesh);
    s_pTileFuzzAnchor->SetBuildResult(false, true);
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
    if (!s_pTileFuzzAnchor->SetData(pData, iSize) || !s_pTileFuzzAnchor->AddToNavMesh(*s_pTileFuzzMesh))
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 16))
        return 0;
    const bool bAccepted = oCheckDetourTileData(a_pData, std::int32_t(a_uSize));
    {
        oSTriangleMesh oMesh;
        const bool bBuilt = oBuildTriangleMeshFromTileData(a_pData, std::int32_t(a_uSize), oMesh);
        if (bBuilt != bAccepted)
            __builtin_trap();
        for (const oSTriangle& rTriangle : oMesh.m_vTriangles)
            if (!oMesh.IsTriangleValid(rTriangle))
                __builtin_trap();
    }
    // Detour reads the block in place: it gets an aligned heap copy.
    unsigned char* pBlock = oAllocDetourTileData(std::uint32_t(a_uSize));
    std::memcpy(pBlock, a_pData, a_uSize);
    oCDetourMeshTile oTile;
    oTile.SetBuildResult(false, true);
    oTile.SetTileCoordinates(1, 0);
    oTile.SetOwner(s_pTileFuzzMesh);
    if (!oTile.SetData(pBlock, std::int32_t(a_uSize)))
        return 0;
    const bool bAdded = oTile.AddToNavMesh(*s_pTileFuzzMesh);
    // A block the check refuses never reaches Detour.
    if (bAdded && !bAccepted)
        __builtin_trap();
    dtNavMeshQuery& rQuery = s_pTileFuzzMesh->GetQuery();
    dtQueryFilter oFilter;
    const float afExtents[3] = {2.0f, 4.0f, 2.0f};
    const float afPoints[3][3] = {{1.0f, 0.0f, 1.0f}, {4.1f, 0.0f, 2.0f}, {6.0f, 0.5f, 6.0f}};
    for (const float* pfPoint : afPoints)
    {
        dtPolyRef uRef = 0;
        float afNearest[3];
        rQuery.findNearestPoly(pfPoint, afExtents, &oFilter, &uRef, afNearest);
    }
    if (bAdded)
    {
        oCTileFuzzDrawer oDrawer;
        s_pTileFuzzMesh->m_u8DebugDrawFlags = static_cast<std::uint8_t>(a_pData[a_uSize - 1]);
        s_pTileFuzzMesh->MarkDirty();
        s_pTileFuzzMesh->DebugDraw(oDrawer);
        s_pTileFuzzMesh->DrawBVTrees(oDrawer);
    }
    oTile.RemoveFromNavMesh(*s_pTileFuzzMesh);
    oTile.SetOwner(nullptr);
    s_pTileFuzzMesh->GetTiles()[1] = nullptr;
    return 0;
}
