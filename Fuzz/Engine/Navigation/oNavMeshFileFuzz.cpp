// Fuzzes the navigation classes as object files bring them: the first byte
// picks a tiled mesh, a mesh tile, the single-mesh holder, an off-mesh link,
// a request profile or crowd agent settings, the rest goes through the
// binary object-file loader into it. A
// loaded tiled mesh is initialised and rebuilt; a loaded tile is added to a
// 2 x 2 floor mesh and queried; a loaded holder answers a nearest-polygon
// query; a loaded link joins the floor mesh, is placed on its grid, opened
// and closed and given to a tile build's connections; loaded agent
// settings make a crowd on a one-tile main mesh whose agent walks a few
// steps. Seeds (KORVEL_FUZZ_SEED_FOLDER): the floor as a tiled mesh, its
// four tiles, a holder of one floor tile, a link across the floor, a
// profile and agent settings.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Navigation/oDetourBuildTileData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
oCDetourNavMeshByTiles* s_pFileFuzzFloor = nullptr;
// The floor with its four tiles added, for the profiles' paths.
oCDetourNavMeshByTiles* s_pFileFuzzBuiltFloor = nullptr;

// The crowds' world: one floor tile as its main mesh.
class oCFileFuzzCrowdHost : public oIDetourCrowdHost
{
public:
    oCDetourNavMesh* GetMainNavMesh() const override { return m_pMain; }
    oCDetourNavMesh* m_pMain = nullptr;
};
oCFileFuzzCrowdHost* s_pFileFuzzCrowdHost = nullptr;

void FileFuzzWriteSeed(const char* a_pFolder, const char* a_pName, std::uint8_t a_u8Kind, oISerializable& a_rObject)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rObject, "Object"))
        __builtin_trap();
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName).c_str(), "wb"))
    {
        std::fwrite(&a_u8Kind, 1, 1, pFile);
        std::fwrite(oStream.Bytes.Data(), 1, oStream.Bytes.Count(), pFile);
        std::fclose(pFile);
    }
}

void FileFuzzWriteSeeds(const char* a_pFolder)
{
    const oSNavigationTestFloor oFloor;
    oCDetourNavMeshByTiles oMesh;
    if (!oSetUpNavigationTestFloorMesh(oMesh, oFloor))
        __builtin_trap();
    FileFuzzWriteSeed(a_pFolder, "tiled-mesh", 0, oMesh);
    for (std::int32_t i = 0; i < 4; ++i)
    {
        oCDetourMeshTile oTile;
        oTile.SetTileCoordinates(i % 2, i / 2);
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, i % 2, i / 2, iSize);
        oTile.SetData(pData, iSize);
        FileFuzzWriteSeed(a_pFolder, ("tile-" + std::to_string(i)).c_str(), 1, oTile);
    }
    oCDetourNavMesh oHolder;
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
    if (!oHolder.InitFromTile(pData, iSize))
        __builtin_trap();
    FileFuzzWriteSeed(a_pFolder, "holder", 2, oHolder);
    oCDetourOffMeshLink oLink;
    oLink.m_v3Start.Set(1, 0, 1);
    oLink.m_v3End.Set(6, 0, 6);
    oLink.m_oFlags.Set(0x03);
    FileFuzzWriteSeed(a_pFolder, "link", 3, oLink);
    oCDetourRequestProfile oProfile;
    oProfile.SetEndExtents(oCVec3(2, 1, 2));
    oProfile.SetExcludeFlags(0x40);
    oProfile.SetAreaCost(0x3F, 3.0f);
    FileFuzzWriteSeed(a_pFolder, "profile", 4, oProfile);
    oCDetourCrowdAgentSettings oSettings;
    oSettings.SetRadius(0.4f);
    oSettings.GetParams().updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE;
    FileFuzzWriteSeed(a_pFolder, "agent-settings", 5, oSettings);
}

bool FileFuzzLoad(oISerializable& a_rObject, const uint8_t* a_pData, size_t a_uSize)
{
    oCMemoryBinaryStream oStream;
    oStream.Write(a_pData, uint32_t(a_uSize));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        FileFuzzWriteSeeds(pFolder);
    s_pFileFuzzFloor = new oCDetourNavMeshByTiles();
    if (!oSetUpNavigationTestFloorMesh(*s_pFileFuzzFloor, oSNavigationTestFloor()))
        __builtin_trap();
    s_pFileFuzzBuiltFloor = new oCDetourNavMeshByTiles();
    if (!oSetUpNavigationTestFloorMesh(*s_pFileFuzzBuiltFloor, oSNavigationTestFloor()))
        __builtin_trap();
    for (std::int32_t i = 0; i < 4; ++i)
    {
        oCDetourMeshTile* pTile = new oCDetourMeshTile();
        pTile->SetTileCoordinates(i % 2, i / 2);
        pTile->SetBuildResult(false, true);
        pTile->SetOwner(s_pFileFuzzBuiltFloor);
        // The size is set by the build: it is read only once the build is
        // done (the order of a call's arguments is unspecified).
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oSNavigationTestFloor(), i % 2, i / 2, iSize);
        if (!pTile->SetData(pData, iSize) || !pTile->AddToNavMesh(*s_pFileFuzzBuiltFloor))
            __builtin_trap();
    }
    s_pFileFuzzCrowdHost = new oCFileFuzzCrowdHost();
    s_pFileFuzzCrowdHost->m_pMain = new oCDetourNavMesh();
    std::int32_t iMainSize = 0;
    unsigned char* pMainData = oBuildNavigationTestFloorTile(oSNavigationTestFloor(), 0, 0, iMainSize);
    if (!s_pFileFuzzCrowdHost->m_pMain->InitFromTile(pMainData, iMainSize))
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 2 || a_uSize > (1u << 16))
        return 0;
    const float afCentre[3] = {1.0f, 0.0f, 1.0f};
    const float afExtents[3] = {2.0f, 4.0f, 2.0f};
    dtQueryFilter oFilter;
    dtPolyRef uRef = 0;
    float afNearest[3];
    switch (a_pData[0] % 6)
    {
    case 5:
    {
        oCDetourCrowdAgentSettings oSettings;
        if (!FileFuzzLoad(oSettings, a_pData + 1, a_uSize - 1))
            break;
        oCDetourCrowd oCrowd(s_pFileFuzzCrowdHost);
        oCrowd.Init(&oSettings);
        oSDetourCrowdAgentHandle aHandles[2];
        oCrowd.AddAgent(aHandles[0], oCVec3(1, 0, 1));
        oCrowd.AddAgent(aHandles[1], oSettings, oCVec3(2, 0, 1.5f));
        for (oSDetourCrowdAgentHandle& rHandle : aHandles)
            oCrowd.RequestMoveTarget(rHandle, oCVec3(3, 0, 3));
        for (int i = 0; i < 4; ++i)
            oCrowd.Update(0.1f);
        oCrowd.RemoveAgent(aHandles[0]);
        break;
    }
    case 4:
    {
        oCDetourRequestProfile oProfile;
        if (!FileFuzzLoad(oProfile, a_pData + 1, a_uSize - 1))
            break;
        oCDetourRequest oRequest;
        oRequest.Attach(s_pFileFuzzBuiltFloor);
        oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0.5f, 6), oProfile, true);
        oSDetourPathCursor oCursor;
        oCursor.Start(&oRequest);
        oCursor.PositionAtDistance(3.0f, 0.5f);
        break;
    }
    case 0:
    {
        oCDetourNavMeshByTiles oMesh;
        if (FileFuzzLoad(oMesh, a_pData + 1, a_uSize - 1) && oMesh.Initialise(oCVec3(0, 0, 0)))
            oMesh.Rebuild();
        break;
    }
    case 1:
    {
        oCDetourMeshTile oTile;
        if (!FileFuzzLoad(oTile, a_pData + 1, a_uSize - 1))
            break;
        oTile.SetOwner(s_pFileFuzzFloor);
        oTile.SetBuildResult(false, true);
        if (oTile.AddToNavMesh(*s_pFileFuzzFloor))
        {
            s_pFileFuzzFloor->GetQuery().findNearestPoly(afCentre, afExtents, &oFilter, &uRef, afNearest);
            oTile.RemoveFromNavMesh(*s_pFileFuzzFloor);
        }
        oTile.SetOwner(nullptr);
        for (oCDetourMeshTile*& rpSlot : s_pFileFuzzFloor->GetTiles())
            if (rpSlot == &oTile)
                rpSlot = nullptr;
        break;
    }
    case 3:
    {
        oCDetourOffMeshLink oLink;
        if (!FileFuzzLoad(oLink, a_pData + 1, a_uSize - 1) || !s_pFileFuzzFloor->AddLink(&oLink))
            break;
        s_pFileFuzzFloor->IsInsideMeshGrid(oLink);
        oLink.UpdateConnectionFlags();
        oLink.m_bOpen = false;
        oLink.UpdateConnectionFlags();
        static oSDetourOffMeshConnections s_oConnections;
        s_pFileFuzzFloor->FillOffMeshConnections(s_oConnections);
        s_pFileFuzzFloor->RemoveLink(&oLink);
        break;
    }
    default:
    {
        oCDetourNavMesh oHolder;
        if (!FileFuzzLoad(oHolder, a_pData + 1, a_uSize - 1) || !oHolder.GetDetourMesh() ||
            oHolder.GetDetourMesh()->getMaxTiles() == 0)
            break;
        dtNavMeshQuery oQuery;
        if (dtStatusSucceed(oQuery.init(oHolder.GetDetourMesh(), 64)))
            oQuery.findNearestPoly(afCentre, afExtents, &oFilter, &uRef, afNearest);
        break;
    }
    }
    return 0;
}
