// The sample navigation level, as the sample writer saves it: read back
// with its identifier and links, registered in a scene with physics and
// navigation, its tiles built by the navigation context's own builder.

#include "oSampleNavigationLevel.h"

#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourOffMeshLinkGo.h"
#include "Engine/Navigation/Objects/oCDetourRequestTestGo.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/Navigation.level.ot").c_str()),
                                         &oIdentifier, &oLinks));
    ASSERT_EQ(oLevel.GetObjects().Count(), 19u);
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
        EXPECT_EQ(rWorld.IsPointOnNavMesh(rCase.m_v3Point, v3Extents, 0, 0.3f), rCase.m_bOnMesh)
            << rCase.m_pWhat;

    rWorld.CancelRebuild();
    for (auto& rpTile : apTiles)
        rpTile.reset();
    rWorld.RemoveNavMeshByTiles(&oMesh);
    EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oPhysics);
    std::filesystem::remove_all(sRoot);
}

// The level as a running game has it: its own tiled mesh gets the four
// built tiles and the jump link, the multi-tile copy registers its grid.
// With the door shut and the jump closed the request test cannot reach its
// end; opened, the jump takes it over the wall and the marker walks there.
// What the run shows is printed, as a level designer would read it.
TEST(DetourSampleNavigationLevel, RequestTestWalksThroughTheDoor)
{
    oSResourceManager::Get().Start();
    char aTemplate[] = "/tmp/oNavigationLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteNavigationLevel(sRoot));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/Navigation.level.ot").c_str()),
                                         &oIdentifier, &oLinks));
    oCGameScene oScene;
    oCBulletSceneContext oPhysics;
    oCDetourSceneContext oNavigation;
    oScene.AddContext(&oPhysics);
    oScene.AddContext(&oNavigation);
    oScene.RegisterLevel(&oLevel, true);

    auto* pMeshGo = dynamic_cast<oCBasicDetourNavMeshByTilesGo*>(oLevel.FindGoByName(oCString("NavMesh")));
    auto* pCopy =
        dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(oLevel.FindGoByName(oCString("NavMeshCopy")));
    auto* pTest = dynamic_cast<oCDetourRequestTestGo*>(oLevel.FindGoByName(oCString("DoorRequest")));
    ASSERT_NE(pMeshGo, nullptr);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pTest, nullptr);
    EXPECT_EQ(pMeshGo->GetNavMesh()->GetTilesAdded(), 4);
    EXPECT_TRUE(pCopy->IsInWorld());
    EXPECT_EQ(pCopy->GetNavMesh()->GetTilesAdded(), 4);
    EXPECT_EQ(oNavigation.GetWorld().GetNavMeshCount(), 2u);

    auto* pJump = dynamic_cast<oCBasicDetourOffMeshLinkGo*>(oLevel.FindGoByName(oCString("WallJump")));
    ASSERT_NE(pJump, nullptr);
    EXPECT_EQ(pJump->GetLinkComponent().GetLink()->m_pNavMesh, pMeshGo->GetNavMesh());

    auto* pDoorShuts = dynamic_cast<oCBasicSignalGo*>(oLevel.FindGoByName(oCString("DoorShuts")));
    auto* pJumpOpens = dynamic_cast<oCBasicSignalGo*>(oLevel.FindGoByName(oCString("JumpOpens")));
    ASSERT_NE(pDoorShuts, nullptr);
    ASSERT_NE(pJumpOpens, nullptr);
    oSTime oFrame;
    oFrame.m_fDelta = 1.0f / 60.0f;
    const oCDetourRequest& rRequest = pTest->GetRequest();
    // Frames until the request reaches the state (at most a_iMost).
    auto oRunUntil = [&](oEDetourRequestState a_eState, std::int32_t a_iMost)
    {
        std::int32_t iFrames = 0;
        for (; iFrames < a_iMost && rRequest.GetState() != a_eState; ++iFrames)
            oScene.Update(oFrame);
        return iFrames;
    };

    // At the level's start the door is open (the mark's plain value): the
    // path goes through it, without a jump.
    oScene.Start();
    for (std::int32_t i = 0; i < 30; ++i)
        oScene.Update(oFrame);
    const std::int32_t iOpened = 30 + oRunUntil(oEDetourRequestState::PathFound, 120);
    std::printf("DoorRequest: door open, %s after %d frames, %d points\n",
                oGetDetourRequestStateName(rRequest.GetState()), iOpened, rRequest.GetPointCount());
    EXPECT_EQ(rRequest.GetState(), oEDetourRequestState::PathFound);
    EXPECT_EQ(rRequest.GetMesh(), pMeshGo->GetNavMesh());
    for (std::int32_t i = 0; i < rRequest.GetPointCount(); ++i)
        EXPECT_FALSE(rRequest.IsOffMeshPoint(i)) << i;

    // Its signal shuts the door: the request cannot reach the far side.
    pDoorShuts->Sc_Trigger();
    const std::int32_t iShut = oRunUntil(oEDetourRequestState::PathFoundCantReach, 120);
    std::printf("DoorRequest: door shut, %s after %d frames, %d points\n",
                oGetDetourRequestStateName(rRequest.GetState()), iShut, rRequest.GetPointCount());
    EXPECT_EQ(rRequest.GetState(), oEDetourRequestState::PathFoundCantReach);

    // Opened by its signal, the jump gives a path over the wall: the marker,
    // walking the old path, takes it up where the two part.
    pJumpOpens->Sc_Trigger();
    const std::int32_t iTakenUp = oRunUntil(oEDetourRequestState::PathFound, 600);
    std::printf("DoorRequest: after the jump opened, %s after %d frames, %d points\n",
                oGetDetourRequestStateName(rRequest.GetState()), iTakenUp, rRequest.GetPointCount());
    EXPECT_EQ(rRequest.GetState(), oEDetourRequestState::PathFound);
    bool bJumps = false;
    for (std::int32_t i = 0; i < rRequest.GetPointCount(); ++i)
        bJumps = bJumps || rRequest.IsOffMeshPoint(i);
    EXPECT_TRUE(bJumps);

    std::int32_t iFrame = 0;
    for (; iFrame < 1200 && pTest->GetArrivals() == 0; ++iFrame)
        oScene.Update(oFrame);
    std::printf("DoorRequest: the follower arrived after %d frames\n", iFrame);
    EXPECT_EQ(pTest->GetArrivals(), 1u);
    oScene.Stop();

    EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
    EXPECT_EQ(oNavigation.GetWorld().GetNavMeshCount(), 0u);
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oPhysics);
    std::filesystem::remove_all(sRoot);
}
} // namespace oSampleNavigationLevelTest
