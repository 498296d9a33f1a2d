#include "oSampleNavigationLevel.h"

#include "Engine/Navigation/Objects/oCBasicDetourAreaMarkGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourOffMeshLinkGo.h"
#include "Engine/Navigation/Objects/oCDetourRequestTestGo.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegateCall.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCQuaternion.h"

#include <cstring>
#include <functional>
#include <string>

void oSampleAddNavBox(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position, const oCVec3& a_v3Half,
                      float a_fRollZ)
{
    auto* pBox = oTCreateSerializable<oCPhysicStaticShapeListGo>();
    pBox->SetName(oCString(a_pName));
    pBox->SetPosition(a_v3Position);
    oCQuaternion qRoll;
    qRoll.SetFromEuler(oCVec3(0.0f, 0.0f, a_fRollZ));
    pBox->SetRotation(qRoll);
    oCGoCptStaticShapeList& rShape = pBox->GetShapeList();
    rShape.m_eShape = oEPhysicShapeKind::ManualBox;
    rShape.m_v3HalfExtent = a_v3Half;
    a_rLevel.AddObject(pBox);
}

namespace
{
// Runs the build in a scene of its own (a physics and a navigation
// context) that holds the level while it runs.
bool SampleBakeInScene(oCGameLevel& a_rLevel, const std::function<bool(oCDetourWorld&)>& a_rfnBuild)
{
    oCGameScene oScene;
    oCBulletSceneContext oPhysics;
    oCDetourSceneContext oNavigation;
    oScene.AddContext(&oPhysics);
    oScene.AddContext(&oNavigation);
    oScene.RegisterLevel(&a_rLevel, true);
    const bool bBuilt = a_rfnBuild(oNavigation.GetWorld());
    // The scene is this call's own: false means the level's objects ended it.
    const bool bLeft = oScene.UnregisterLevel(&a_rLevel);
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oPhysics);
    return bBuilt && bLeft;
}
} // namespace

bool oSampleBakeNavTiles(oCGameLevel& a_rLevel, oCBasicDetourMeshTileGo* const* a_ppTiles, std::size_t a_uCount)
{
    return SampleBakeInScene(a_rLevel, [&](oCDetourWorld& rWorld) {
        for (std::size_t i = 0; i < a_uCount; ++i)
            rWorld.QueueTile(&a_ppTiles[i]->m_oTile);
        rWorld.StartRebuild(false);
        rWorld.PollRebuild();
        bool bBuilt = true;
        for (std::size_t i = 0; i < a_uCount; ++i)
            bBuilt = bBuilt && a_ppTiles[i]->m_oTile.HasData() && a_ppTiles[i]->m_oTile.GetPolyCount() > 0;
        rWorld.CancelRebuild();
        return bBuilt;
    });
}

bool oSampleBakeNavMesh(oCGameLevel& a_rLevel, oCBasicDetourNavMeshGo& a_rMesh)
{
    return SampleBakeInScene(a_rLevel, [&](oCDetourWorld&) { return a_rMesh.BuildFromScene(); });
}

namespace
{
void SampleNavBlock(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position)
{
    auto* pBlock = oTCreateSerializable<oCStaticMeshGO>();
    pBlock->SetName(oCString(a_pName));
    pBlock->SetPosition(a_v3Position);
    pBlock->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Props\\Cube.fbx"));
    a_rLevel.AddObject(pBlock);
}
// The floor's mesh: 2 x 2 tiles of 9.6 m from the floor's south-west
// corner, built from the collision boxes only.
void SampleNavMeshSetUp(oCDetourNavMeshByTiles& a_rMesh)
{
    a_rMesh.GetConfig().GetRecastConfig().tileSize = 32;
    a_rMesh.SetLocalBounds(oCBox3(oCVec3(-10, -1, -10), oCVec3(9.2f, 4, 9.2f)));
    a_rMesh.m_bUseCollision = false;
    a_rMesh.m_bEnabled = true;
    a_rMesh.Rebuild();
}

// A signal object that calls the method (no parameters) of the object at
// the path when a script triggers it.
void SampleNavAddSignal(oCGameLevel& a_rLevel, const char* a_pName, const char* a_pTarget,
                        std::uint32_t a_uMethod)
{
    auto* pSignal = oTCreateSerializable<oCBasicSignalGo>();
    pSignal->SetName(oCString(a_pName));
    auto* pCall = oTCreateSerializable<oCGoDelegateCall>();
    pCall->m_oDelegate.m_pTarget.SetPath(oSStringRef(a_pTarget));
    pCall->m_oDelegate.m_uMethodId = a_uMethod;
    pSignal->m_oSignal.AddCall(pCall, true);
    a_rLevel.AddObject(pSignal);
}

} // namespace

bool oSampleWriteNavigationLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\"), false))
        return false;
    oCGameLevel oLevel;
    oSampleAddNavBox(oLevel, "CollisionSol", oCVec3(0.0f, -0.25f, 0.0f), oCVec3(10.0f, 0.25f, 10.0f), 0.0f);
    // 15 degrees up towards +x, its low end on the floor's east half.
    oSampleAddNavBox(oLevel, "CollisionSol", oCVec3(5.0f, 0.55f, -5.0f), oCVec3(3.0f, 0.25f, 1.5f), 0.2618f);
    SampleNavBlock(oLevel, "Detour_Flag 1", oCVec3(-5.0f, 0.0f, 5.0f));
    SampleNavBlock(oLevel, "Detour_Flag 2", oCVec3(5.0f, 0.0f, 5.0f));
    oSampleAddNavBox(oLevel, "CollisionHole", oCVec3(-5.0f, 0.0f, -5.0f), oCVec3(1.5f, 1.0f, 1.5f), 0.0f);
    // A wall 2 m high across the floor at z = 2, with a door 2 m wide
    // around x = 0.
    oSampleAddNavBox(oLevel, "CollisionSol", oCVec3(-5.5f, 1.0f, 2.0f), oCVec3(4.5f, 1.0f, 0.25f), 0.0f);
    oSampleAddNavBox(oLevel, "CollisionSol", oCVec3(5.5f, 1.0f, 2.0f), oCVec3(4.5f, 1.0f, 0.25f), 0.0f);

    auto* pMeshGo = oTCreateSerializable<oCBasicDetourNavMeshByTilesGo>();
    pMeshGo->SetName(oCString("NavMesh"));
    SampleNavMeshSetUp(*pMeshGo->GetNavMesh());
    oLevel.AddObject(pMeshGo);
    oCBasicDetourMeshTileGo* apTiles[4];
    for (std::int32_t i = 0; i < 4; ++i)
    {
        apTiles[i] = oTCreateSerializable<oCBasicDetourMeshTileGo>();
        apTiles[i]->SetName(oCString(("NavMesh tile " + std::to_string(i)).c_str()));
        apTiles[i]->m_oTile.SetTileCoordinates(i % 2, i / 2);
        apTiles[i]->m_oNavMeshGo.SetPath(oSStringRef("level:NavMesh"));
        oLevel.AddObject(apTiles[i]);
    }
    // The door's mark on flags 0 and 2, those the request test walks (the
    // floor's polygons have flag 2, the jump's connection flag 0): its plain
    // value (applied when the game starts) sets both in the doorway, the
    // door open; its inverted value clears them, the door shut.
    auto* pDoor = oTCreateSerializable<oCBasicDetourAreaMarkGo>();
    pDoor->SetName(oCString("DoorMark"));
    pDoor->SetPosition(oCVec3(0.0f, 0.0f, 2.0f));
    pDoor->GetAreaMark().m_oExtent = oCBox3(oCVec3(-1.2f, -1.0f, -1.2f), oCVec3(1.2f, 1.0f, 1.2f));
    pDoor->GetAreaMark().m_oMark.m_oValue = oCDetourFlagSet(0x05);
    pDoor->GetAreaMark().m_oMark.m_oMask = oCDetourFlagSet(0x05);
    oLevel.AddObject(pDoor);
    // A jump over the wall west of the door, shut at start; its
    // connection walks with flag 0 once open. Placed before the tiles are
    // built, so their blocks hold it.
    auto* pJump = oTCreateSerializable<oCBasicDetourOffMeshLinkGo>();
    pJump->SetName(oCString("WallJump"));
    // Its ends a little above the floor, where the built surface lies
    // (Detour keeps only connections that start within its heights).
    pJump->SetPosition(oCVec3(-6.0f, 0.25f, 0.8f));
    pJump->m_bOpenAtStart = false;
    oCDetourOffMeshLinkGoCpt& rJump = pJump->GetLinkComponent();
    rJump.m_oNavMeshGo.SetPath(oSStringRef("level:NavMesh"));
    // The end comes from its own object: the offsets are not stored.
    auto* pLanding = oTCreateSerializable<oCDummyGo>();
    pLanding->SetName(oCString("WallJumpEnd"));
    pLanding->SetPosition(oCVec3(-6.0f, 0.25f, 3.2f));
    oLevel.AddObject(pLanding);
    rJump.m_oEndGo.SetPath(oSStringRef("level:WallJumpEnd"));
    rJump.GetLink()->m_oFlags = oCDetourFlagSet(0x01);
    oLevel.AddObject(pJump);
    // The signals a script triggers: one shuts the door, one opens the jump.
    SampleNavAddSignal(oLevel, "DoorShuts", "level:DoorMark",
                       oCBasicDetourAreaMarkGo::ApplyInvertedFlagsMethodId);
    SampleNavAddSignal(oLevel, "JumpOpens", "level:WallJump", oCBasicDetourOffMeshLinkGo::OpenMethodId);
    if (!oSampleBakeNavTiles(oLevel, apTiles, 4))
        return false;
    // Unregistration empties the tile objects' names.
    for (std::int32_t i = 0; i < 4; ++i)
        apTiles[i]->SetName(oCString(("NavMesh tile " + std::to_string(i)).c_str()));

    // The same four tiles held by one multi-tile object over the same floor
    // (a tile's data holds world positions: a copy placed elsewhere would
    // need its tiles built there).
    auto* pMultiGo = oTCreateSerializable<oCBasicDetourMultiTileNavMeshGo>();
    pMultiGo->SetName(oCString("NavMeshCopy"));
    SampleNavMeshSetUp(*pMultiGo->GetNavMesh());
    if (!pMultiGo->SetGrid(2, 2))
        return false;
    for (std::int32_t i = 0; i < 4; ++i)
    {
        const oCDetourMeshTile& rSource = apTiles[i]->m_oTile;
        oCDetourMeshTile* pCopy = pMultiGo->GetTile(std::uint32_t(i % 2), std::uint32_t(i / 2));
        const auto uSize = static_cast<std::uint32_t>(rSource.GetDataSize());
        unsigned char* pData = oAllocDetourTileData(uSize);
        if (pData == nullptr || pCopy == nullptr)
            return false;
        std::memcpy(pData, rSource.GetData(), uSize);
        pCopy->SetTileCoordinates(i % 2, i / 2);
        pCopy->m_b3Bounds = pCopy->Bounds(*pMultiGo->GetNavMesh());
        if (!pCopy->SetData(pData, rSource.GetDataSize()))
            return false;
    }
    oLevel.AddObject(pMultiGo);

    // From the south side of the wall to the north side, through the door;
    // the marker walks it at 2 m/s.
    auto* pRequest = oTCreateSerializable<oCDetourRequestTestGo>();
    pRequest->SetName(oCString("DoorRequest"));
    pRequest->SetStartPoint(oCVec3(-6.0f, 0.0f, -1.0f));
    pRequest->SetEndPoint(oCVec3(-6.0f, 0.0f, 6.0f));
    pRequest->m_fSpeed = 2.0f;
    pRequest->m_bDrawStateText = true;
    // It walks flags 0 and 2, those the door mark switches.
    pRequest->m_oIncludeFlags = oCDetourFlagSet(0x05);
    pRequest->m_oMeshGo.SetPath(oSStringRef("level:NavMesh"));
    oLevel.AddObject(pRequest);
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\Navigation.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
