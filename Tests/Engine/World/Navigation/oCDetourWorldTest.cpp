#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/Navigation/Support/oNavigationDrawRecorder.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace oDetourWorldTest
{
namespace
{
const oCDebugDrawFlag* DrawFlagOf(const oCDebugDrawFlagsMgr& a_rManager, std::uint32_t a_uId)
{
    for (std::uint32_t i = 0; i < a_rManager.GetFlagCount(); ++i)
        if (a_rManager.GetFlagId(i) == a_uId)
            return &a_rManager.GetFlag(i);
    return nullptr;
}

// A mesh of walkable radius a_fRadius over the box (0, -1, 0) to (8, 1, 8)
// moved by a_fOffsetX, enabled.
void WorldMeshSetUp(oCDetourNavMeshByTiles& a_rMesh, float a_fRadius, float a_fOffsetX = 0.0f)
{
    a_rMesh.GetConfig().SetProbeCellWidth(0.1f);
    a_rMesh.GetConfig().SetWalkableRadius(a_fRadius);
    a_rMesh.GetConfig().GetRecastConfig().tileSize = 40;
    a_rMesh.Initialise(oCVec3(a_fOffsetX, 0, 0));
    a_rMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(8, 1, 8)));
    a_rMesh.m_bEnabled = true;
}

struct oSListenerLog
{
    std::vector<std::string> m_vsCalls;
};
} // namespace

TEST(oCDetourSceneContext, AttachedItRegistersBothDrawFlagsAndStepsAtMinus4800)
{
    oCDebugDrawFlagsMgr oFlags;
    oFlags.RegisterFlag(oCDetourSceneContext::PathFindersDrawFlagId, "Mine", "").m_bActive = true;
    oIGameScene oScene;
    oCDetourSceneContext oContext;
    ASSERT_TRUE(oScene.AddContext(&oContext));
    ASSERT_EQ(oScene.GetMainScheduler().GetStepCount(), 1u);
    EXPECT_EQ(oScene.GetMainScheduler().GetFirstStep()->m_iPriority, -4800);
    EXPECT_TRUE(oContext.IsStepScheduled());
    const oCDebugDrawFlag* pEnvironment = DrawFlagOf(oFlags, oCDetourSceneContext::EnvironmentDrawFlagId);
    ASSERT_NE(pEnvironment, nullptr);
    EXPECT_STREQ(pEnvironment->m_sName.GetText(), "Path finding environment");
    const oCDebugDrawFlag* pFinders = DrawFlagOf(oFlags, oCDetourSceneContext::PathFindersDrawFlagId);
    ASSERT_NE(pFinders, nullptr);
    // A named switch of that identifier is someone else's and stays.
    EXPECT_STREQ(pFinders->m_sName.GetText(), "Mine");

    // The first frame runs on the calling thread; later ones may not, until
    // the scene starts again.
    EXPECT_FALSE(oContext.IsRebuildAsync());
    oSTime oTime;
    oTime.m_fDelta = 0.05f;
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    EXPECT_TRUE(oContext.IsRebuildAsync());
    oContext.OnSceneStarting();
    EXPECT_FALSE(oContext.IsRebuildAsync());
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    oContext.OnSceneStopping();
    EXPECT_FALSE(oContext.IsRebuildAsync());

    oScene.RemoveContext(&oContext);
    EXPECT_EQ(oScene.GetMainScheduler().GetStepCount(), 0u);
    EXPECT_FALSE(oContext.IsStepScheduled());
}

TEST(oCDetourWorld, MeshesJoinAndLeaveWithTheirListenersInOrder)
{
    oCDetourWorld oWorld;
    // Both listeners write to one log, so the order of calls shows.
    oSListenerLog oLog;
    oSListenerLog* pShared = &oLog;
    struct oSNamed
    {
        oSListenerLog* m_pLog;
        const char* m_pName;
    };
    oSNamed oA{pShared, "first"}, oB{pShared, "second"};
    auto fnAdded = [](void* a_pUser, oCDetourNavMeshByTiles*) {
        auto* p = static_cast<oSNamed*>(a_pUser);
        p->m_pLog->m_vsCalls.push_back(std::string(p->m_pName) + " added");
    };
    auto fnRemoved = [](void* a_pUser, oCDetourNavMeshByTiles* a_pMesh) {
        auto* p = static_cast<oSNamed*>(a_pUser);
        p->m_pLog->m_vsCalls.push_back(std::string(p->m_pName) + (a_pMesh->GetHost() ? " early" : " removed"));
    };
    oWorld.AddMeshAddedListener({&oA, fnAdded});
    oWorld.AddMeshAddedListener({&oB, fnAdded});
    oWorld.AddMeshAddedListener({&oA, fnAdded});
    oWorld.AddMeshRemovedListener({&oB, fnRemoved});
    oWorld.AddMeshRemovedListener({&oA, fnRemoved});

    oCDetourNavMeshByTiles oMesh;
    oWorld.AddNavMeshByTiles(&oMesh);
    oWorld.AddNavMeshByTiles(&oMesh);
    EXPECT_EQ(oMesh.GetHost(), &oWorld);
    EXPECT_EQ(oWorld.GetNavMeshCount(), 1u);
    oWorld.RemoveNavMeshByTiles(&oMesh);
    EXPECT_EQ(oMesh.GetHost(), nullptr);
    EXPECT_EQ(oWorld.GetNavMeshCount(), 0u);
    const std::vector<std::string> vsExpected = {"first added", "second added", "second removed", "first removed"};
    EXPECT_EQ(oLog.m_vsCalls, vsExpected);

    oWorld.RemoveMeshAddedListener({&oA, fnAdded});
    oWorld.AddNavMeshByTiles(&oMesh);
    EXPECT_EQ(oLog.m_vsCalls.back(), "second added");
    oWorld.RemoveNavMeshByTiles(&oMesh);
}

TEST(oCDetourWorld, TilesAreQueuedOnce)
{
    oCDetourWorld oWorld;
    oCDetourNavMeshByTiles oMesh;
    WorldMeshSetUp(oMesh, 0.3f);
    ASSERT_TRUE(oMesh.Rebuild());
    ASSERT_EQ(oMesh.GetTilesX(), 2);
    oWorld.AddNavMeshByTiles(&oMesh);
    oCDetourMeshTile aTiles[4];
    for (std::int32_t i = 0; i < 4; ++i)
    {
        aTiles[i].SetTileCoordinates(i % 2, i / 2);
        aTiles[i].SetOwner(&oMesh);
    }
    EXPECT_TRUE(oWorld.QueueTile(&aTiles[0]));
    EXPECT_FALSE(oWorld.QueueTile(&aTiles[0]));
    EXPECT_EQ(oWorld.GetPendingTiles().Count(), 1u);
    // A box in the first tile, grown by the radius, reaches no other tile
    // and the queued one is not queued again.
    EXPECT_EQ(oWorld.QueueTilesInBox(oCVec3(1, 0, 1), oCVec3(2, 0, 2)), 0u);
    // A box over the middle touches all four.
    EXPECT_EQ(oWorld.QueueTilesInBox(oCVec3(3.9f, 0, 3.9f), oCVec3(4.1f, 0, 4.1f)), 3u);
    EXPECT_EQ(oWorld.QueueTilesInBox(oCVec3(0, 0, 0), oCVec3(8, 0, 8)), 0u);
    EXPECT_EQ(oWorld.GetPendingTiles().Count(), 4u);
    // Far from the mesh: nothing.
    EXPECT_EQ(oWorld.QueueTilesInBox(oCVec3(50, 0, 50), oCVec3(51, 0, 51)), 0u);
    oWorld.RemovePendingTile(&aTiles[1]);
    EXPECT_EQ(oWorld.GetPendingTiles().Count(), 3u);
    EXPECT_TRUE(oWorld.HasTile(&aTiles[3]));
    oCDetourMeshTile oStray;
    EXPECT_FALSE(oWorld.HasTile(&oStray));
    EXPECT_FALSE(oWorld.HasTile(nullptr));
    // A mesh leaving takes its queued tiles with it.
    oWorld.RemoveNavMeshByTiles(&oMesh);
    EXPECT_EQ(oWorld.GetPendingTiles().Count(), 0u);
    EXPECT_FALSE(oWorld.HasTile(&aTiles[3]));
    for (oCDetourMeshTile*& rpSlot : oMesh.GetTiles())
        rpSlot = nullptr;
}

TEST(oCDetourWorld, RefreshTilesAtQueuesTheTilesNearThePointOfMeshesThatRebuild)
{
    oCDetourWorld oWorld;
    // Two meshes over the same 2 x 2 tiles of 4 m, radius 0.3: only the one
    // whose tiles follow changes is refreshed.
    oCDetourNavMeshByTiles oFollowing;
    oCDetourNavMeshByTiles oFixed;
    WorldMeshSetUp(oFollowing, 0.3f);
    WorldMeshSetUp(oFixed, 0.3f);
    ASSERT_TRUE(oFollowing.Rebuild());
    ASSERT_TRUE(oFixed.Rebuild());
    oFollowing.m_bRebuildEnabled = true;
    oWorld.AddNavMeshByTiles(&oFollowing);
    oWorld.AddNavMeshByTiles(&oFixed);
    oCDetourMeshTile aFollowing[4];
    oCDetourMeshTile aFixed[4];
    for (std::int32_t i = 0; i < 4; ++i)
    {
        aFollowing[i].SetTileCoordinates(i % 2, i / 2);
        aFollowing[i].SetOwner(&oFollowing);
        aFixed[i].SetTileCoordinates(i % 2, i / 2);
        aFixed[i].SetOwner(&oFixed);
    }
    struct oSCase
    {
        oCVec3 m_v3Point;
        std::vector<std::int32_t> m_viQueued; // indices into aFollowing, in queue order
    };
    const oSCase aCases[] = {
        {oCVec3(1, 0, 1), {0}},           // inside one tile
        {oCVec3(3.8f, 0, 1), {0, 1}},     // within the radius of the next column
        {oCVec3(3.6f, 0, 1), {0}},        // farther than the radius
        {oCVec3(4, 0, 4), {0, 1, 2, 3}},  // the middle corner
        {oCVec3(50, 0, 50), {}},          // off the mesh
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_v3Point.m_fX);
        EXPECT_EQ(oWorld.RefreshTilesAt(rCase.m_v3Point), rCase.m_viQueued.size());
        ASSERT_EQ(oWorld.GetPendingTiles().Count(), rCase.m_viQueued.size());
        for (std::uint32_t i = 0; i < rCase.m_viQueued.size(); ++i)
            EXPECT_EQ(oWorld.GetPendingTiles()[i], &aFollowing[rCase.m_viQueued[i]]);
        // A tile already queued is not queued again.
        EXPECT_EQ(oWorld.RefreshTilesAt(rCase.m_v3Point), 0u);
        for (oCDetourMeshTile& rTile : aFollowing)
            oWorld.RemovePendingTile(&rTile);
    }
    oWorld.RemoveNavMeshByTiles(&oFixed);
    oWorld.RemoveNavMeshByTiles(&oFollowing);
    for (oCDetourNavMeshByTiles* pMesh : {&oFollowing, &oFixed})
        for (oCDetourMeshTile*& rpSlot : pMesh->GetTiles())
            rpSlot = nullptr;
}

TEST(oCDetourWorld, AgentRadiusChoosesTheClosestFittingMesh)
{
    oCDetourWorld oWorld;
    oCDetourNavMeshByTiles aMeshes[4];
    const float afRadii[4] = {0.3f, 0.9f, 0.6f, 0.6f};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        // The fourth lies far off to the side.
        WorldMeshSetUp(aMeshes[i], afRadii[i], i == 3 ? 100.0f : 0.0f);
        oWorld.AddNavMeshByTiles(&aMeshes[i]);
    }
    const oCVec3 v3Half(0.5f, 1.0f, 0.5f);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(2, 0, 2)), &aMeshes[2]);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.1f, v3Half, oCVec3(2, 0, 2)), &aMeshes[0]);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.7f, v3Half, oCVec3(2, 0, 2)), &aMeshes[1]);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(1.0f, v3Half, oCVec3(2, 0, 2)), nullptr);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(104, 0, 2)), &aMeshes[3]);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(50, 0, 2)), nullptr);
    // A disabled mesh is passed over.
    aMeshes[2].m_bEnabled = false;
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(2, 0, 2)), &aMeshes[1]);
    aMeshes[2].m_bEnabled = true;
    // A tie goes to the first in list order: the latest added.
    aMeshes[3].Initialise(oCVec3(0, 0, 0));
    aMeshes[3].m_bEnabled = true;
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(2, 0, 2)), &aMeshes[3]);

    oCTVector<oCDetourNavMeshByTiles*> vpFound;
    oWorld.CollectNavMeshesForRadius(0.6f, vpFound);
    ASSERT_EQ(vpFound.Count(), 3u);
    EXPECT_EQ(vpFound[0], &aMeshes[3]);
    EXPECT_EQ(vpFound[1], &aMeshes[2]);
    EXPECT_EQ(vpFound[2], &aMeshes[0]);
    for (oCDetourNavMeshByTiles& rMesh : aMeshes)
        oWorld.RemoveNavMeshByTiles(&rMesh);
    EXPECT_EQ(oWorld.FindNavMeshForAgent(0.6f, v3Half, oCVec3(2, 0, 2)), nullptr);
}
} // namespace oDetourWorldTest

namespace oDetourWorldCrowdTest
{
TEST(oCDetourWorld, CrowdsAreMadeOnTheMainMeshAndDestroyedByTheWorld)
{
    oCDetourWorld oWorld;
    oCDetourCrowdAgentSettings oSettings;
    // Without a main mesh the crowd exists but refuses agents.
    oCDetourCrowd* pBare = oWorld.CreateCrowd(&oSettings);
    ASSERT_NE(pBare, nullptr);
    EXPECT_EQ(pBare->GetWorld(), &oWorld);
    EXPECT_EQ(pBare->GetAgentLimit(), 128);
    oSDetourCrowdAgentHandle oRefused;
    pBare->AddAgent(oRefused, oCVec3(1, 0, 1));
    EXPECT_EQ(oRefused.m_iAgent, -1);

    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = 1;
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
    oCDetourNavMesh oMain;
    ASSERT_TRUE(oMain.InitFromTile(pData, iSize));
    oWorld.SetMainNavMesh(&oMain);
    oCDetourCrowd* pCrowd = oWorld.CreateCrowd(&oSettings);
    EXPECT_EQ(oWorld.GetCrowds().GetCount(), 2u);
    EXPECT_EQ(oWorld.GetCrowds().GetLast(), pCrowd);
    oSDetourCrowdAgentHandle oAgent;
    pCrowd->AddAgent(oAgent, oCVec3(1, 0, 1));
    EXPECT_EQ(oAgent.m_iAgent, 0);
    EXPECT_TRUE(pCrowd->RequestMoveTarget(oAgent, oCVec3(3, 0, 3)));

    // A crowd of another world is ignored; the world frees what is left.
    oCDetourWorld oOther;
    oOther.DestroyCrowd(pCrowd);
    EXPECT_EQ(oWorld.GetCrowds().GetCount(), 2u);
    oWorld.DestroyCrowd(pBare);
    EXPECT_EQ(oWorld.GetCrowds().GetCount(), 1u);
    EXPECT_EQ(oWorld.GetCrowds().GetFirst(), pCrowd);
    oWorld.DestroyCrowd(nullptr);
}

TEST(oCDetourWorld, PolygonsInABoxAreHighlightedOnTheMeshesItOverlaps)
{
    // Two one-tile floors, the second moved 20 m east: only the mesh under
    // the box draws its polygons.
    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = 1;
    oCDetourWorld oWorld;
    oCDetourNavMeshByTiles aMeshes[2];
    oCDetourMeshTile aTiles[2];
    aMeshes[1].Initialise(oCVec3(20, 0, 0));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(oSetUpNavigationTestFloorMesh(aMeshes[i], oFloor));
        aTiles[i].SetBuildResult(false, true);
        aTiles[i].SetOwner(&aMeshes[i]);
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
        ASSERT_TRUE(aTiles[i].SetData(pData, iSize));
        ASSERT_TRUE(aTiles[i].AddToNavMesh(aMeshes[i]));
        oWorld.AddNavMeshByTiles(&aMeshes[i]);
    }
    oCNavigationDrawRecorder oRecorder;
    oWorld.DrawPolysInBox(oCVec3(2.5f, 0, 2), oCVec3(1, 0.5f, 1), oRecorder);
    EXPECT_EQ(oRecorder.m_vPolygons.size(), 2u);
    oCNavigationDrawRecorder oAway;
    oWorld.DrawPolysInBox(oCVec3(10, 0, 2), oCVec3(1, 0.5f, 1), oAway);
    EXPECT_TRUE(oAway.m_vPolygons.empty());
    for (int i = 0; i < 2; ++i)
    {
        oWorld.RemoveNavMeshByTiles(&aMeshes[i]);
        aTiles[i].RemoveFromNavMesh(aMeshes[i]);
    }
}
} // namespace oDetourWorldCrowdTest

// The world's listeners while the first one removes the next, removes and
// frees it, adds one, or takes the next out and adds it again: one removed
// before its turn is not called, one added (or added again) is called from
// the next mesh on.
TEST(oCDetourWorld, ListenersThatRemoveDestroyOrAddListenersWhileCalled)
{
    for (const oSListenerWalkCase& r : g_aListenerWalkCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCDetourWorld oWorld;
        const auto fnListener = [](oSListenerCell& a_rCell) {
            return oSDetourWorldListener{&a_rCell, [](void* a_p, oCDetourNavMeshByTiles*) {
                                             static_cast<oSListenerCell*>(a_p)->Heard();
                                         }};
        };
        const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_rCell) {
            oWorld.AddMeshAddedListener(fnListener(a_rCell));
        };
        const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_rCell) {
            oWorld.RemoveMeshAddedListener(fnListener(a_rCell));
        };
        oCDetourNavMeshByTiles aoMeshes[2];
        int iMesh = 0;
        const auto fnAddMesh = [&] {
            oWorld.AddNavMeshByTiles(&aoMeshes[iMesh++]);
            return true;
        };
        EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnAddMesh), r.m_pHeard);
        oWorld.RemoveNavMeshByTiles(&aoMeshes[1]);
        oWorld.RemoveNavMeshByTiles(&aoMeshes[0]);
    }
}
