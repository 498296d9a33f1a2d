// The sample navigation level, as the sample writer saves it: read back
// with its identifier and links, registered in a scene with physics and
// navigation, its tiles built by the navigation context's own builder.

#include "oSampleNavigationLevel.h"

#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Objects/oCDetourRequestTestGo.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace oSampleNavigationLevelTest
{
TEST(DetourSampleNavigationLevel, FloorRampAndHoleBuildItsTiles)
{
    oSResourceManager::Get().Start();
    char aTemplate[] = "/tmp/oNavigationLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteNavigationLevel(sRoot));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/Navigation.level.ot").c_str()), &oIdentifier,
                                         &oLinks));
    ASSERT_EQ(oLevel.GetObjects().Count(), 14u);
    EXPECT_NE(oLevel.FindGoByName(oCString("Detour_Flag 1")), nullptr);
    EXPECT_NE(oLevel.FindGoByName(oCString("CollisionHole")), nullptr);

    oCGameScene oScene;
    oCBulletSceneContext oPhysics;
    oCDetourSceneContext oNavigation;
    oScene.AddContext(&oPhysics);
    oScene.AddContext(&oNavigation);
    oScene.RegisterLevel(&oLevel, true);

    // 2 x 2 tiles of 9.6 m over the floor's south-west, ramp included.
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    oMesh.SetLocalBounds(oCBox3(oCVec3(-10, -1, -10), oCVec3(9.2f, 4, 9.2f)));
    oMesh.m_bUseCollision = false;
    ASSERT_TRUE(oMesh.Rebuild());
    oMesh.m_bEnabled = true;
    oCDetourWorld& rWorld = oNavigation.GetWorld();
    rWorld.AddNavMeshByTiles(&oMesh);
    std::unique_ptr<oCDetourMeshTile> apTiles[4];
    for (std::int32_t i = 0; i < 4; ++i)
    {
        apTiles[i] = std::make_unique<oCDetourMeshTile>();
        apTiles[i]->SetTileCoordinates(i % 2, i / 2);
        apTiles[i]->SetOwner(&oMesh);
        EXPECT_TRUE(rWorld.QueueTile(apTiles[i].get()));
    }
    rWorld.StartRebuild(false);
    rWorld.PollRebuild();
    for (const auto& rpTile : apTiles)
        EXPECT_GT(rpTile->GetPolyCount(), 0);

    const oCVec3 v3Extents(0.5f, 1.0f, 0.5f);
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Point;
        bool m_bOnMesh;
    } aCases[] = {
        {"the floor", oCVec3(-8.0f, 0.0f, -8.0f), true},
        {"the hole", oCVec3(-5.0f, 0.0f, -5.0f), false},
        {"the floor beside the hole", oCVec3(-2.0f, 0.0f, -5.0f), true},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rWorld.IsPointOnNavMesh(rCase.m_v3Point, v3Extents, 0, 0.3f), rCase.m_bOnMesh) << rCase.m_pWhat;

    rWorld.CancelRebuild();
    for (auto& rpTile : apTiles)
        rpTile.reset();
    rWorld.RemoveNavMeshByTiles(&oMesh);
    oScene.UnregisterLevel(&oLevel);
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oPhysics);
    std::filesystem::remove_all(sRoot);
}

// The level as a running game has it: its own tiled mesh gets the four
// built tiles, the multi-tile copy registers its grid, and the request test
// finds its path through the door and walks it to the end. What the run
// shows is printed, as a level designer would read it.
TEST(DetourSampleNavigationLevel, RequestTestWalksThroughTheDoor)
{
    oSResourceManager::Get().Start();
    char aTemplate[] = "/tmp/oNavigationLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteNavigationLevel(sRoot));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/Navigation.level.ot").c_str()), &oIdentifier,
                                         &oLinks));
    oCGameScene oScene;
    oCBulletSceneContext oPhysics;
    oCDetourSceneContext oNavigation;
    oScene.AddContext(&oPhysics);
    oScene.AddContext(&oNavigation);
    oScene.RegisterLevel(&oLevel, true);

    auto* pMeshGo = dynamic_cast<oCBasicDetourNavMeshByTilesGo*>(oLevel.FindGoByName(oCString("NavMesh")));
    auto* pCopy = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(oLevel.FindGoByName(oCString("NavMeshCopy")));
    auto* pTest = dynamic_cast<oCDetourRequestTestGo*>(oLevel.FindGoByName(oCString("DoorRequest")));
    ASSERT_NE(pMeshGo, nullptr);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pTest, nullptr);
    EXPECT_EQ(pMeshGo->GetNavMesh()->GetTilesAdded(), 4);
    EXPECT_TRUE(pCopy->IsInWorld());
    EXPECT_EQ(pCopy->GetNavMesh()->GetTilesAdded(), 4);
    EXPECT_EQ(oNavigation.GetWorld().GetNavMeshCount(), 2u);

    const oCDetourRequest& rRequest = pTest->GetRequest();
    std::printf("DoorRequest: %s, %d points\n", oGetDetourRequestStateName(rRequest.GetState()),
                rRequest.GetPointCount());
    ASSERT_EQ(rRequest.GetState(), oEDetourRequestState::PathFound);
    EXPECT_EQ(rRequest.GetMesh(), pMeshGo->GetNavMesh());
    // The wall leaves the door as the only way: some point of the path
    // lies in the doorway.
    bool bThroughTheDoor = false;
    for (std::int32_t i = 0; i < rRequest.GetPointCount(); ++i)
        bThroughTheDoor = bThroughTheDoor || (std::abs(rRequest.GetPoints()[i].m_fX) < 1.0f &&
                                              std::abs(rRequest.GetPoints()[i].m_fZ - 2.0f) < 1.0f);
    EXPECT_TRUE(bThroughTheDoor);

    oSTime oFrame;
    oFrame.m_fDelta = 1.0f / 60.0f;
    std::int32_t iFrame = 0;
    for (; iFrame < 1200 && pTest->GetArrivals() == 0; ++iFrame)
        oScene.Update(oFrame);
    std::printf("DoorRequest: the follower arrived after %d frames\n", iFrame);
    EXPECT_EQ(pTest->GetArrivals(), 1u);
    EXPECT_EQ(rRequest.GetState(), oEDetourRequestState::PathFound);

    oScene.UnregisterLevel(&oLevel);
    EXPECT_EQ(oNavigation.GetWorld().GetNavMeshCount(), 0u);
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oPhysics);
    std::filesystem::remove_all(sRoot);
}
} // namespace oSampleNavigationLevelTest
