// Fuzzes Detour tile blocks as a tile hands them to Detour: arbitrary bytes
// become a tile's data, which AddToNavMesh checks and adds to a 2 x 2 floor
// mesh already holding its south-west tile (so the block links to a
// neighbour), then nearest-polygon queries run over the block's cell, the
// mesh is drawn for debugging (its detail triangles, DebugUtils' drawing,
// its bounding-volume leaves) and the tile is removed. The bytes as they
// are also become a triangle mesh, which holds only triangles over its
// vertices. Seeds (KORVEL_FUZZ_SEED_FOLDER): the floor's four tiles as
// Detour's writer makes them, and tiles Recast built for the fuzzed cell from
// a flat floor, a ramp and a floor with an off-mesh link (detail meshes and
// bounding-volume trees as the engine's own build makes them).
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <recastnavigation/DetourAlloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

void TileFuzzWriteFile(const std::string& a_sPath, const unsigned char* a_pData, std::size_t a_uSize)
{
    if (FILE* pFile = std::fopen(a_sPath.c_str(), "wb"))
    {
        std::fwrite(a_pData, 1, a_uSize, pFile);
        std::fclose(pFile);
    }
}

// Tiles Recast builds for the cell the target fills (1, 0), on the floor
// mesh's configuration.
void TileFuzzWriteBuiltSeeds(const char* a_pFolder)
{
    const struct
    {
        const char* m_pName;
        float m_fRaise;
        bool m_bLink;
    } aCases[] = {{"recast-flat", 0.0f, false}, {"recast-ramp", 1.0f, false}, {"recast-link", 0.0f, true}};
    for (const auto& rCase : aCases)
    {
        oSDetourTileSources oSources;
        oSTriangleMesh* pMesh = oSTriangleMesh::Create();
        pMesh->Allocate(4, 2);
        const float af[4][3] = {{-2, 0, -2}, {-2, rCase.m_fRaise, 12}, {12, rCase.m_fRaise, 12}, {12, 0, -2}};
        for (int i = 0; i < 4; ++i)
            pMesh->m_vVertices[i].m_v3Position.Set(af[i][0], af[i][1], af[i][2]);
        pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
        pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
        oSources.AddMesh(pMesh, nullptr, 0x3F, true, false);
        oCDetourMeshTile oTile;
        oTile.SetTileCoordinates(1, 0);
        oTile.SetOwner(s_pTileFuzzMesh);
        const oCBox3 b3Tile = oTile.Bounds(*s_pTileFuzzMesh);
        const float afMin[3] = {b3Tile.m_v3Min.m_fX, b3Tile.m_v3Min.m_fY, b3Tile.m_v3Min.m_fZ};
        const float afMax[3] = {b3Tile.m_v3Max.m_fX, b3Tile.m_v3Max.m_fY, b3Tile.m_v3Max.m_fZ};
        auto pParams = std::make_unique<oSDetourTileBuildParams>();
        oTile.GetTileCoordinates(pParams->m_iTileX, pParams->m_iTileY);
        pParams->m_pfTileMin = afMin;
        pParams->m_pfTileMax = afMax;
        if (rCase.m_bLink)
        {
            oCDetourOffMeshLink oLink;
            oLink.m_v3Start.Set(4.5f, 0.0f, 1.0f);
            oLink.m_v3End.Set(7.5f, 0.0f, 3.0f);
            oLink.m_fRadius = 0.5f;
            oLink.m_bUseRadius = true;
            oLink.m_bBidirectional = true;
            oLink.m_oFlags.Set(1);
            pParams->m_oOffMesh.Add(oLink);
        }
        const oSDetourTileData oData = oDetourBuildTileData(s_pTileFuzzMesh->GetConfig(), *pParams, oSources);
        oTile.SetOwner(nullptr);
        if (oData.m_pData)
        {
            TileFuzzWriteFile(std::string(a_pFolder) + "/" + rCase.m_pName, oData.m_pData,
                              std::size_t(oData.m_iDataSize));
            dtFree(oData.m_pData);
        }
    }
}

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
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        TileFuzzWriteSeeds(pFolder);
        TileFuzzWriteBuiltSeeds(pFolder);
    }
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
