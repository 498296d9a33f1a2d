// Fuzzes the tile build: bytes become the sources of one tile of a 2 x 2
// mesh of 9.6 m tiles (up to three mesh entries of up to 48 triangles each,
// coordinates within 64 m of the tile, indices possibly past the vertices,
// any area; up to four area marks, axis-aligned or turned, any value, mask
// and expand switch; up to four off-mesh links), which BuildTileData turns
// into a Detour block; the block must pass the tile-data check and is
// freed. Seeds (KORVEL_FUZZ_SEED_FOLDER): a flat floor, a floor with a
// carving mark, a ramp.
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Threads/oSInitHook.h"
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
#include <vector>

namespace
{
// Made once in LLVMFuzzerInitialize and kept for the life of the process. Runs take its
// configuration and tile bounds from it but never add a tile to it, so one input leaves no tile
// behind for the next.
oCDetourNavMeshByTiles* s_pBuildFuzzMesh = nullptr;

// Reads the bytes front to back; zeros once they run out.
struct oSBuildFuzzReader
{
    const std::uint8_t* m_p;
    std::size_t m_uLeft;
    // Returning 0 at the end keeps short inputs usable: counts not reached read as zero, so an
    // input cut off after its triangles builds with no marks and no links.
    std::uint8_t Byte()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_p++;
    }
    // -64 m to 64 m around the tile's corner, 1/256 m apart (x and z), or
    // -8 m to 8 m (y).
    float Coordinate(float a_fRange)
    {
        const std::int16_t i = static_cast<std::int16_t>(Byte() | (Byte() << 8));
        // Dividing by 32768 keeps the result from -range up to just below +range, so no NaN or
        // infinity can arise. With a range of 64, a raw value of 256 gives 0.5 m.
        return static_cast<float>(i) / 32768.0f * a_fRange;
    }
};

// The seeds follow the byte order in which LLVMFuzzerTestOneInput reads its input, so a change to
// the reads there needs the same change here. A file that cannot be opened is skipped silently.
void BuildFuzzWriteSeeds(const char* a_pFolder)
{
    auto Write = [&](const char* a_pName, const std::vector<std::uint8_t>& a_rvBytes) {
        const std::string sPath = std::string(a_pFolder) + "/" + a_pName;
        if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
        {
            std::fwrite(a_rvBytes.data(), 1, a_rvBytes.size(), pFile);
            std::fclose(pFile);
        }
    };
    auto Coordinate = [](std::vector<std::uint8_t>& a_rv, float a_fValue, float a_fRange) {
        // Inverse of the reader's scaling: 12 m in a range of 64 becomes 6144, stored as 0x00 then
        // 0x18. The value must stay below the range, since +64 would give 32768, which does not
        // fit in 16 bits.
        const auto i = static_cast<std::int16_t>(a_fValue / a_fRange * 32768.0f);
        a_rv.push_back(static_cast<std::uint8_t>(i & 0xFF));
        a_rv.push_back(static_cast<std::uint8_t>((i >> 8) & 0xFF));
    };
    // One entry, area 0x3F, four vertices, two triangles; then marks, links.
    auto Floor = [&](float a_fRaise) {
        // The leading 0 picks tile column 0. The counts 4 and 2 lie below the reader's moduli 65
        // and 49, so they come through unchanged.
        std::vector<std::uint8_t> v = {0, 1, 0x3F, 4, 2};
        // The square runs from -2 to 12, past the tile's 0 to 9.6 on every side, so the floor has
        // no edge inside the tile.
        const float af[4][3] = {{-2, 0, -2}, {-2, a_fRaise, 12}, {12, a_fRaise, 12}, {12, 0, -2}};
        for (const auto& rVertex : af)
        {
            Coordinate(v, rVertex[0], 64.0f);
            Coordinate(v, rVertex[1], 8.0f);
            Coordinate(v, rVertex[2], 64.0f);
        }
        for (std::uint8_t u : {0, 1, 2, 0, 2, 3})
            v.push_back(u);
        return v;
    };
    std::vector<std::uint8_t> vFlat = Floor(0.0f);
    vFlat.push_back(0); // no marks
    vFlat.push_back(0); // no links
    Write("flat", vFlat);
    std::vector<std::uint8_t> vCarved = Floor(0.0f);
    vCarved.push_back(1);
    // Two corners in x, y, z order. The heights are told apart by their value, -1 or 1, because y
    // is scaled by 8 and the others by 64.
    for (float f : {3.0f, -1.0f, 3.0f, 5.0f, 1.0f, 5.0f})
        Coordinate(vCarved, f, f == -1.0f || f == 1.0f ? 8.0f : 64.0f);
    for (std::uint8_t u : {0x00, 0x3F, 1, 0})
        vCarved.push_back(u);
    vCarved.push_back(1);
    for (float f : {1.0f, 0.0f, 1.0f, 8.0f, 0.0f, 8.0f})
        Coordinate(vCarved, f, f == 0.0f ? 8.0f : 64.0f);
    vCarved.push_back(0x01);
    Write("carved", vCarved);
    std::vector<std::uint8_t> vRamp = Floor(3.0f);
    vRamp.push_back(0);
    vRamp.push_back(0);
    Write("ramp", vRamp);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        BuildFuzzWriteSeeds(pFolder);
    s_pBuildFuzzMesh = new oCDetourNavMeshByTiles();
    // 32 cells across 9.6 m make cells of 0.3 m, and the 19.2 m bounds below then hold two tiles
    // each way. Both are set before Rebuild, which sets the mesh up from them.
    s_pBuildFuzzMesh->GetConfig().GetRecastConfig().tileSize = 32;
    s_pBuildFuzzMesh->SetLocalBounds(oCBox3(oCVec3(0, -8, 0), oCVec3(19.2f, 8, 19.2f)));
    if (!s_pBuildFuzzMesh->Rebuild())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // The fullest description takes 1741 bytes: 4 for the tile and the counts, 3 x 531 for
    // entries, 4 x 22 for marks and 4 x 14 for links. Anything after that is not read.
    if (a_uSize > 4096)
        return 0;
    oSBuildFuzzReader o{a_pData, a_uSize};
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(o.Byte() % 2, 0);
    oSDetourTileSources oSources;
    const std::uint32_t uEntries = o.Byte() % 4;
    for (std::uint32_t e = 0; e < uEntries; ++e)
    {
        const std::uint8_t u8Area = o.Byte();
        const std::uint32_t uVertices = o.Byte() % 65;
        const std::uint32_t uTriangles = o.Byte() % 49;
        oSTriangleMesh* pMesh = oSTriangleMesh::Create();
        pMesh->Allocate(uVertices, uTriangles);
        for (std::uint32_t i = 0; i < uVertices; ++i)
        {
            const float fX = o.Coordinate(64.0f), fY = o.Coordinate(8.0f), fZ = o.Coordinate(64.0f);
            pMesh->m_vVertices[i].m_v3Position.Set(fX, fY, fZ);
        }
        // Index bytes are not reduced to the vertex count: 200 on a mesh of four vertices stays
        // 200, and the build has to cope with it.
        for (std::uint32_t i = 0; i < uTriangles; ++i)
            pMesh->m_vTriangles[i] = oSTriangle{{o.Byte(), o.Byte(), o.Byte()}};
        oSources.AddMesh(pMesh, nullptr, u8Area, true, false);
    }
    const std::uint32_t uMarks = o.Byte() % 5;
    // Owns the matrices until the build is over, as a mark holds just a raw pointer to its own.
    // Being separate heap objects, they stay in place when the vector grows.
    std::vector<std::unique_ptr<oCMatrix4>> vpTurns;
    for (std::uint32_t m = 0; m < uMarks; ++m)
    {
        oSDetourAreaMark oMark;
        const oCVec3 v3A(o.Coordinate(64.0f), o.Coordinate(8.0f), o.Coordinate(64.0f));
        const oCVec3 v3B(o.Coordinate(64.0f), o.Coordinate(8.0f), o.Coordinate(64.0f));
        oMark.m_oBox = oCBox3(v3A, v3B);
        oMark.m_oValue.Set(o.Byte());
        oMark.m_oMask.Set(o.Byte());
        // Bit 0 switches expansion on and bit 1 adds a turn; seven more bytes are read for the
        // mark only when bit 1 is set.
        const std::uint8_t u8Form = o.Byte();
        oMark.m_bExpandByAgentRadius = (u8Form & 1) != 0;
        if (u8Form & 2)
        {
            auto pTurn = std::make_unique<oCMatrix4>();
            oCQuaternion q;
            // The angle about y runs from 0 to 6.375, slightly more than 2 pi.
            q.SetFromEuler(oCVec3(0.0f, static_cast<float>(o.Byte()) / 40.0f, 0.0f));
            pTurn->SetRotationTranslation(oCVec3(o.Coordinate(64.0f), o.Coordinate(8.0f), o.Coordinate(64.0f)), q);
            oMark.m_pTransform = pTurn.get();
            vpTurns.push_back(std::move(pTurn));
        }
        oSources.AddMarkCopy(oMark);
    }
    oTile.SetOwner(s_pBuildFuzzMesh);
    const oCBox3 b3Tile = oTile.Bounds(*s_pBuildFuzzMesh);
    // The parameters keep pointers to these two arrays, which therefore have to live until the
    // build returns.
    const float afMin[3] = {b3Tile.m_v3Min.m_fX, b3Tile.m_v3Min.m_fY, b3Tile.m_v3Min.m_fZ};
    const float afMax[3] = {b3Tile.m_v3Max.m_fX, b3Tile.m_v3Max.m_fY, b3Tile.m_v3Max.m_fZ};
    auto pParams = std::make_unique<oSDetourTileBuildParams>();
    oTile.GetTileCoordinates(pParams->m_iTileX, pParams->m_iTileY);
    pParams->m_pfTileMin = afMin;
    pParams->m_pfTileMax = afMax;
    const std::uint32_t uLinks = o.Byte() % 5;
    for (std::uint32_t l = 0; l < uLinks; ++l)
    {
        oCDetourOffMeshLink oLink;
        oLink.m_v3Start.Set(o.Coordinate(64.0f), o.Coordinate(8.0f), o.Coordinate(64.0f));
        oLink.m_v3End.Set(o.Coordinate(64.0f), o.Coordinate(8.0f), o.Coordinate(64.0f));
        const std::uint8_t u8 = o.Byte();
        // The low four bits give 0 to 3.75 m, zero included. For example, 0x16 is a radius of 1.5
        // m on a two-way link.
        oLink.m_fRadius = static_cast<float>(u8 & 0x0F) * 0.25f;
        oLink.m_bUseRadius = true;
        oLink.m_bBidirectional = (u8 & 0x10) != 0;
        oLink.m_oFlags.Set(o.Byte());
        pParams->m_oOffMesh.Add(oLink);
    }
    const oSDetourTileData oData = oDetourBuildTileData(s_pBuildFuzzMesh->GetConfig(), *pParams, oSources);
    oTile.SetOwner(nullptr);
    // Pointer and size must agree: an empty result, null with size 0, is allowed, but one without
    // the other is a failure.
    if ((oData.m_pData == nullptr) != (oData.m_iDataSize == 0))
        __builtin_trap();
    if (oData.m_pData)
    {
        if (!oCheckDetourTileData(oData.m_pData, oData.m_iDataSize))
            __builtin_trap();
        // The block belongs to the caller and goes back through Detour's own allocator, not delete
        // or free.
        dtFree(oData.m_pData);
    }
    return 0;
}
