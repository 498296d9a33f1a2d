#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCRebuildTaskSet.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scheduling/oSTaskScheduler.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace oDetourWorldRebuildTest
{
namespace
{
// A floor under the whole mesh for every tile it is asked about; tiles it
// is told to skip get no triangles.
class oCFloorBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
    void CollectTileSources(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) override
    {
        ++m_iCalls;
        if (a_rInput.m_pTile == m_pSkip)
            return;
        oSTriangleMesh* pMesh = oSTriangleMesh::Create();
        pMesh->Allocate(4, 2);
        pMesh->m_vVertices[0].m_v3Position.Set(-5, 0, -5);
        pMesh->m_vVertices[1].m_v3Position.Set(-5, 0, 25);
        pMesh->m_vVertices[2].m_v3Position.Set(25, 0, 25);
        pMesh->m_vVertices[3].m_v3Position.Set(25, 0, -5);
        pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
        pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
        a_rSources.AddMesh(pMesh, nullptr, 0x3F, true, false);
    }
    int m_iCalls = 0;
    const oCDetourMeshTile* m_pSkip = nullptr;
};

void CountPass(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh)
{
    EXPECT_EQ(a_pMesh, nullptr);
    ++*static_cast<int*>(a_pUser);
}

// A world with one mesh of 2 x 2 tiles of 9.6 m, each tile in its slot, a
// floor builder and a scheduler of its own (no workers unless started).
struct oSRebuildWorld
{
    oSTaskScheduler m_oScheduler;
    oCFloorBuilder m_oBuilder;
    int m_iPasses = 0;
    oCDetourWorld m_oWorld;
    oCDetourNavMeshByTiles m_oMesh;
    std::unique_ptr<oCDetourMeshTile> m_apTiles[4];

    oSRebuildWorld()
    {
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
        EXPECT_TRUE(m_oMesh.Rebuild());
        m_oMesh.m_bEnabled = true;
        m_oWorld.SetTaskScheduler(&m_oScheduler);
        m_oWorld.SetTriangleBuilder(&m_oBuilder);
        m_oWorld.AddRebuildListener({&m_iPasses, &CountPass});
        m_oWorld.AddNavMeshByTiles(&m_oMesh);
        for (std::int32_t i = 0; i < 4; ++i)
        {
            m_apTiles[i] = std::make_unique<oCDetourMeshTile>();
            m_apTiles[i]->SetTileCoordinates(i % 2, i / 2);
            m_apTiles[i]->SetOwner(&m_oMesh);
        }
    }
    ~oSRebuildWorld()
    {
        m_oWorld.CancelRebuild();
        for (auto& rpTile : m_apTiles)
            rpTile.reset();
        m_oWorld.RemoveNavMeshByTiles(&m_oMesh);
        m_oScheduler.Stop();
    }
    void QueueFirstThree()
    {
        for (std::int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(m_oWorld.QueueTile(m_apTiles[i].get()));
        EXPECT_FALSE(m_oWorld.QueueTile(m_apTiles[0].get()));
    }
    int Added() const
    {
        int iAdded = 0;
        for (const auto& rpTile : m_apTiles)
            iAdded += rpTile->IsAdded() && rpTile->GetPolyCount() > 0 ? 1 : 0;
        return iAdded;
    }
};
} // namespace

TEST(oCDetourWorld, SynchronousPassBuildsAtOnceAndCommitsAtTheNextPoll)
{
    oSRebuildWorld o;
    o.QueueFirstThree();
    o.m_oWorld.StartRebuild(false);
    // A tile queued twice is built once; the builder ran here.
    EXPECT_EQ(o.m_oBuilder.m_iCalls, 3);
    EXPECT_EQ(o.m_iPasses, 1);
    EXPECT_TRUE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_oWorld.GetPendingTiles().Count(), 0u);
    EXPECT_EQ(o.Added(), 0);

    o.m_oWorld.PollRebuild();
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_iPasses, 2);
    EXPECT_EQ(o.Added(), 3);
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 3);
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 3);
    EXPECT_FALSE(o.m_apTiles[3]->HasData());
    // Nothing queued: nothing starts.
    o.m_oWorld.StartRebuild(false);
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
}

TEST(oCDetourWorld, AsynchronousPassCommitsOnlyOnceItsChunksRan)
{
    oSRebuildWorld o;
    o.QueueFirstThree();
    // No workers: the chunks wait in the queue.
    o.m_oWorld.StartRebuild(true);
    EXPECT_EQ(o.m_iPasses, 0);
    ASSERT_TRUE(o.m_oWorld.IsRebuilding());
    o.m_oWorld.PollRebuild();
    EXPECT_TRUE(o.m_oWorld.IsRebuilding());

    // Queued meanwhile: it waits, even through another asynchronous start.
    EXPECT_TRUE(o.m_oWorld.QueueTile(o.m_apTiles[3].get()));
    o.m_oWorld.StartRebuild(true);
    EXPECT_EQ(o.m_oWorld.GetPendingTiles().Count(), 1u);
    EXPECT_EQ(o.m_oBuilder.m_iCalls, 3);

    // Finishing runs the chunks here and commits.
    o.m_oWorld.FinishRebuild();
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_iPasses, 1);
    EXPECT_EQ(o.Added(), 3);
    EXPECT_EQ(o.m_oWorld.GetPendingTiles().Count(), 1u);
}

TEST(oCDetourWorld, WorkersBuildAPassThatThePollCommits)
{
    oSRebuildWorld o;
    oSThreadSettings oWorker;
    oWorker.m_pName = "oNavRebuildTest";
    oCTVector<oSThreadSettings> voWorkers;
    // The long-term scheduler's stacks: a tile build must fit in them.
    oWorker.m_uStackSize = 0x10000;
    voWorkers.InsertFill(0, oWorker, 2);
    o.m_oScheduler.Start(voWorkers);
    for (auto& rpTile : o.m_apTiles)
        o.m_oWorld.QueueTile(rpTile.get());
    o.m_oWorld.StartRebuild(true);
    // The workers finish on their own; the bound only keeps a fault from
    // hanging the test.
    for (int i = 0; i < 100000 && o.m_oWorld.IsRebuilding(); ++i)
        o.m_oWorld.PollRebuild();
    o.m_oWorld.FinishRebuild();
    EXPECT_EQ(o.m_iPasses, 1);
    EXPECT_EQ(o.Added(), 4);
}

TEST(oCDetourWorld, AChunkGoesOnWithTheTilesNoOtherChunkTook)
{
    oSRebuildWorld o;
    oCTVector<oCDetourMeshTile*> vpTiles;
    for (auto& rpTile : o.m_apTiles)
        vpTiles.Add(rpTile.get());
    oCRebuildTaskSet oSet(vpTiles);
    for (std::uint32_t i = 0; i < oSet.GetTileCount(); ++i)
        o.m_oBuilder.CollectTileSources(oSDetourTileBuildInput::For(o.m_oMesh, *vpTiles[i]), oSet.GetSources(i));
    // The first chunk, done with its tile, builds the others too.
    oSet.Execute(0, 1, 1);
    const unsigned char* apData[4] = {};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        apData[i] = oSet.GetResult(i).m_pData;
        EXPECT_NE(apData[i], nullptr);
    }
    // The later chunks find their tiles taken: each tile is built once.
    oSet.Execute(1, 3, 2);
    oSet.Execute(3, 4, 0);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(oSet.GetResult(i).m_pData, apData[i]);
}

TEST(oCDetourWorld, CancelledPassLeavesTheTilesAsTheyWere)
{
    oSRebuildWorld o;
    o.QueueFirstThree();
    o.m_oWorld.StartRebuild(false);
    o.m_oWorld.CancelRebuild();
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_iPasses, 2);
    EXPECT_EQ(o.Added(), 0);
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 0);
    // Not queued again.
    EXPECT_EQ(o.m_oWorld.GetPendingTiles().Count(), 0u);

    // A synchronous start cancels a running pass and starts over.
    o.QueueFirstThree();
    o.m_oWorld.StartRebuild(true);
    EXPECT_TRUE(o.m_oWorld.QueueTile(o.m_apTiles[3].get()));
    o.m_oWorld.StartRebuild(false);
    o.m_oWorld.PollRebuild();
    EXPECT_EQ(o.Added(), 1);
    EXPECT_TRUE(o.m_apTiles[3]->IsAdded());
}

TEST(oCDetourWorld, TileWithoutTrianglesLosesItsDetourTileAtCommit)
{
    oSRebuildWorld o;
    o.QueueFirstThree();
    o.m_oWorld.StartRebuild(false);
    o.m_oWorld.PollRebuild();
    ASSERT_TRUE(o.m_apTiles[1]->IsAdded());
    o.m_oBuilder.m_pSkip = o.m_apTiles[1].get();
    o.m_oWorld.QueueTile(o.m_apTiles[1].get());
    o.m_oWorld.QueueTile(o.m_apTiles[2].get());
    o.m_oWorld.StartRebuild(false);
    o.m_oWorld.PollRebuild();
    EXPECT_FALSE(o.m_apTiles[1]->IsAdded());
    EXPECT_FALSE(o.m_apTiles[1]->HasData());
    EXPECT_TRUE(o.m_apTiles[1]->IsEmpty());
    EXPECT_TRUE(o.m_apTiles[2]->IsAdded());
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 2);
    EXPECT_EQ(o.m_oMesh.GetTilesWithData(), 2);
    // Its cell holds no polygon any more.
    EXPECT_EQ(o.m_oMesh.GetDetourMesh()->getTileAt(1, 0, 0), nullptr);
}

// Detour refuses a second tile at an occupied cell: the new block is freed
// and the tile stays empty, the mesh's counters and the first tile as they
// were. Cells outside the grid, then in it.
TEST(oCDetourWorld, TileRefusedAtCommitStaysEmptyAndCountsNothing)
{
    for (const std::int32_t iCell : {-1, 0})
    {
        SCOPED_TRACE(iCell);
        oSRebuildWorld o;
        oCDetourMeshTile oFirst, oSecond;
        for (oCDetourMeshTile* pTile : {&oFirst, &oSecond})
        {
            pTile->SetTileCoordinates(iCell, iCell);
            pTile->SetOwner(&o.m_oMesh);
        }
        o.m_oWorld.QueueTile(&oFirst);
        o.m_oWorld.StartRebuild(false);
        o.m_oWorld.PollRebuild();
        ASSERT_TRUE(oFirst.IsAdded());
        const std::int32_t iAdded = o.m_oMesh.GetTilesAdded(), iWithData = o.m_oMesh.GetTilesWithData();
        o.m_oWorld.QueueTile(&oSecond);
        o.m_oWorld.StartRebuild(false);
        o.m_oWorld.PollRebuild();
        EXPECT_FALSE(oSecond.IsAdded());
        EXPECT_FALSE(oSecond.HasData());
        EXPECT_EQ(o.m_oMesh.GetTilesAdded(), iAdded);
        EXPECT_EQ(o.m_oMesh.GetTilesWithData(), iWithData);
        EXPECT_TRUE(oFirst.IsAdded());
        EXPECT_GT(oFirst.GetPolyCount(), 0);
        o.m_oWorld.CancelRebuild();
        oFirst.SetOwner(nullptr);
        oSecond.SetOwner(nullptr);
    }
}

TEST(oCDetourWorld, DetachedTileDropsItsResultAndLeavingPartsWaitForThePass)
{
    oSRebuildWorld o;
    o.QueueFirstThree();
    o.m_oWorld.StartRebuild(false);
    o.m_apTiles[0]->SetOwner(nullptr);
    o.m_oWorld.PollRebuild();
    EXPECT_FALSE(o.m_apTiles[0]->HasData());
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 2);
    o.m_apTiles[0]->SetOwner(&o.m_oMesh);

    // A tile that goes while a pass holds it: the pass is committed first.
    o.m_oWorld.QueueTile(o.m_apTiles[3].get());
    o.m_oWorld.StartRebuild(true);
    o.m_apTiles[3].reset();
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_iPasses, 3);
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 2);
    o.m_apTiles[3] = std::make_unique<oCDetourMeshTile>();

    // A mesh that leaves: the pass is committed first.
    o.m_oWorld.QueueTile(o.m_apTiles[0].get());
    o.m_oWorld.StartRebuild(true);
    o.m_oWorld.RemoveNavMeshByTiles(&o.m_oMesh);
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 3);
}

TEST(oCDetourWorld, MeshRebuildAfterAPassThatAddsTilesIsRefused)
{
    oSRebuildWorld o;
    o.m_oWorld.QueueTile(o.m_apTiles[0].get());
    o.m_oWorld.StartRebuild(true);
    // The pass is finished first; the tile it adds keeps the mesh as it is.
    EXPECT_FALSE(o.m_oMesh.Rebuild());
    EXPECT_FALSE(o.m_oWorld.IsRebuilding());
    EXPECT_EQ(o.m_oMesh.GetTilesAdded(), 1);
    EXPECT_TRUE(o.m_apTiles[0]->IsAdded());
    EXPECT_GE(o.m_apTiles[0]->GetPolyCount(), 1);
}

TEST(oCDetourWorld, WorldThatGoesWithAPassRunningDropsItUntold)
{
    oSTaskScheduler oScheduler;
    oCFloorBuilder oBuilder;
    int iPasses = 0;
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    ASSERT_TRUE(oMesh.Rebuild());
    oCDetourMeshTile oTile;
    oTile.SetOwner(&oMesh);
    auto pWorld = std::make_unique<oCDetourWorld>();
    pWorld->SetTaskScheduler(&oScheduler);
    pWorld->SetTriangleBuilder(&oBuilder);
    pWorld->AddRebuildListener({&iPasses, &CountPass});
    pWorld->AddNavMeshByTiles(&oMesh);
    pWorld->QueueTile(&oTile);
    pWorld->StartRebuild(true);
    ASSERT_TRUE(pWorld->IsRebuilding());
    pWorld.reset();
    EXPECT_EQ(iPasses, 0);
    EXPECT_EQ(oMesh.GetHost(), nullptr);
    EXPECT_FALSE(oTile.HasData());
}

TEST(oCDetourWorld, PointQueriesAnswerFromTheFirstMeshWithAPolygon)
{
    oSRebuildWorld o;
    // No polygon yet: no answer.
    const oCVec3 v3Extents(1, 2, 1);
    EXPECT_FALSE(o.m_oWorld.IsPointOnNavMesh(oCVec3(5, 0.3f, 5), v3Extents, 0, 0.5f));
    for (auto& rpTile : o.m_apTiles)
        o.m_oWorld.QueueTile(rpTile.get());
    o.m_oWorld.StartRebuild(false);
    o.m_oWorld.PollRebuild();
    ASSERT_EQ(o.Added(), 4);

    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Point;
        float m_fMaxHeight;
        float m_fMaxHorizontal;
        bool m_bOn;
    };
    // The floor lies at y 0 from x and z 0 to 19.2; the walkable climb is 0.4.
    const oSCase aCases[] = {
        {"on the floor", oCVec3(5, 0.3f, 5), 0, 0.5f, true},
        {"above the climb", oCVec3(5, 0.9f, 5), 0, 0.5f, false},
        {"above the climb, within a given height", oCVec3(5, 0.9f, 5), 1.0f, 0.5f, true},
        {"1 m beside the mesh", oCVec3(-1, 0, 5), 0, 0.5f, false},
        {"1 m beside the mesh, within reach", oCVec3(-1, 0, 5), 0, 1.5f, true},
        {"far from every mesh", oCVec3(100, 0, 100), 0, 1000.0f, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        EXPECT_EQ(o.m_oWorld.IsPointOnNavMesh(rCase.m_v3Point, v3Extents, rCase.m_fMaxHeight, rCase.m_fMaxHorizontal),
                  rCase.m_bOn);
    }

    std::uint32_t uRef = 0;
    oCDetourFlagSet oFlags;
    oCVec3 v3Nearest(9, 9, 9);
    ASSERT_TRUE(o.m_oWorld.GetAreaAt(oCVec3(5, 0.3f, 5), v3Extents, uRef, oFlags, v3Nearest));
    EXPECT_NE(uRef, 0u);
    EXPECT_EQ(oFlags.m_u8Value, 0x3F);
    EXPECT_NEAR(v3Nearest.m_fY, 0.0f, 0.25f);
    EXPECT_FALSE(o.m_oWorld.GetAreaAt(oCVec3(100, 0, 100), v3Extents, uRef, oFlags, v3Nearest));
    // A mesh that is not there answers nothing.
    oCDetourWorld oEmpty;
    EXPECT_FALSE(oEmpty.IsPointOnNavMesh(oCVec3(5, 0, 5), v3Extents, 0, 1000.0f));
    EXPECT_FALSE(oEmpty.GetAreaAt(oCVec3(5, 0, 5), v3Extents, uRef, oFlags, v3Nearest));
}

TEST(oCDetourWorld, IsReflectedAsAPathFindingWorld)
{
    oCDetourWorld oWorld;
    const oIPathFindingWorld& rBase = oWorld;
    ASSERT_NE(oCDetourWorld::GetStaticMetaClass(), nullptr);
    EXPECT_EQ(rBase.GetMetaClass(), oCDetourWorld::GetStaticMetaClass());
    EXPECT_EQ(rBase.GetClassId(), 0x015FA332u);
    EXPECT_EQ(oCDetourWorld::GetStaticMetaClass()->GetBase(), oIPathFindingWorld::GetStaticMetaClass());
    ASSERT_NE(oIPathFindingAstarWorld::GetStaticMetaClass(), nullptr);
    EXPECT_EQ(oIPathFindingAstarWorld::GetStaticMetaClass()->GetBase(), oIPathFindingWorld::GetStaticMetaClass());
    EXPECT_EQ(oIPathFindingWorld::StaticClassId, 0x015FA333u);
    EXPECT_EQ(oIPathFindingAstarWorld::StaticClassId, 0x015FA334u);
    // The world's transform: identity raised by 0.2.
    EXPECT_FLOAT_EQ(oWorld.GetTransform().At(3, 1), 0.2f);
    EXPECT_FLOAT_EQ(oWorld.GetTransform().At(0, 0), 1.0f);
}

TEST(oCDetourSceneContext, FirstFrameBuildsHereAndTheNextCommits)
{
    oSTaskScheduler oScheduler;
    oCFloorBuilder oBuilder;
    int iPasses = 0;
    oIGameScene oScene;
    oCDetourSceneContext oContext;
    oCDetourWorld& rWorld = oContext.GetWorld();
    rWorld.SetTaskScheduler(&oScheduler);
    rWorld.SetTriangleBuilder(&oBuilder);
    rWorld.AddRebuildListener({&iPasses, &CountPass});
    ASSERT_TRUE(oScene.AddContext(&oContext));
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig().GetRecastConfig().tileSize = 32;
    oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
    ASSERT_TRUE(oMesh.Rebuild());
    rWorld.AddNavMeshByTiles(&oMesh);
    oCDetourMeshTile aTiles[2];
    aTiles[1].SetTileCoordinates(1, 0);
    for (oCDetourMeshTile& rTile : aTiles)
    {
        rTile.SetOwner(&oMesh);
        rWorld.QueueTile(&rTile);
    }
    oSTime oTime;
    oTime.m_fDelta = 0.05f;
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    EXPECT_EQ(iPasses, 1);
    EXPECT_EQ(oMesh.GetTilesAdded(), 0);
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    EXPECT_EQ(iPasses, 2);
    EXPECT_EQ(oMesh.GetTilesAdded(), 2);

    // Later passes go to the scheduler; stopping the scene drops them.
    rWorld.QueueTile(&aTiles[0]);
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oTime));
    EXPECT_TRUE(rWorld.IsRebuilding());
    oContext.OnSceneStopping();
    EXPECT_FALSE(rWorld.IsRebuilding());
    EXPECT_EQ(iPasses, 3);
    EXPECT_TRUE(aTiles[0].IsAdded());

    // The tiles go after the mesh left the world and before the mesh.
    rWorld.RemoveNavMeshByTiles(&oMesh);
    oScene.RemoveContext(&oContext);
}
} // namespace oDetourWorldRebuildTest
