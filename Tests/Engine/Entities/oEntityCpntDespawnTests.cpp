#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntDespawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

TEST(oCEntityCpntDespawn, TheEntityGoesOnlyWhenTheQueueRunsNeverInsideTheActivationThatAsked)
{
    oSSceneEntity oEntity;
    auto* pDespawn = oEntity.Add<oCEntityCpntDespawnSettings>("Go");
    EXPECT_TRUE(pDespawn->m_bAutoDeactivate);
    EXPECT_TRUE(pDespawn->GetKindFlag());
    // A switches the despawn on through its link; B follows A.
    oCTestCpntSettings* pA = oEntity.AddTest("A");
    Pick(pA->m_oActivateOnActivationPicker, "Go");
    Pick(pA->m_oLinkedActivationPicker, "B");
    oEntity.AddTest("B");
    oEntity.Spawn();
    oCSpawner& rSpawner = oEntity.m_oContext.GetDefaultSpawner();
    ASSERT_EQ(rSpawner.GetCount(), 1u);

    oEntity.Named("A")->RequestActivate();
    // Every switch of the activation ran on a running entity.
    EXPECT_TRUE(oEntity.Active("B"));
    EXPECT_FALSE(oEntity.Active("Go"));
    EXPECT_TRUE(oEntity.m_pEntity->IsRunning());
    EXPECT_EQ(oEntity.Queued(), 1u);
    // A second request before the queue runs waits too; its delivery, after
    // the first, finds the entity despawning and does nothing.
    oEntity.Named("Go")->RequestActivate();
    EXPECT_EQ(oEntity.Queued(), 2u);

    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    EXPECT_TRUE(oEntity.m_pEntity->IsDespawning());
    EXPECT_EQ(rSpawner.GetPendingCount(), 1u);
    rSpawner.DestroyPending();
    EXPECT_EQ(rSpawner.GetCount(), 0u);
    (void)oEntity.m_pEntity.release();
}

TEST(oCEntityCpntDespawn, WithoutASceneContextNothingHappens)
{
    oSFlowEntity oEntity;
    oEntity.Add<oCEntityCpntDespawnSettings>("Go");
    oEntity.Spawn();
    oEntity.m_pEntity->m_pSceneContext = nullptr;
    oEntity.Named("Go")->RequestActivate();
    EXPECT_TRUE(oEntity.m_pEntity->IsRunning());
}

// The components' teardown while a component's despawn deletes its own
// entity (removes it from its spawner): the despawn walk ends its hooks
// there, and every component is deleted once, the ones not reached without
// their despawn (they know no entity any more).
TEST(oCEntity, ADespawnThatDeletesTheEntityEndsTheComponentsTeardown)
{
    struct oSCase
    {
        const char* m_pActor;
        std::vector<std::string> m_vsDespawned;
    };
    const oSCase aCases[] = {
        {"A", {"despawn A"}},
        {"B", {"despawn A", "despawn B"}},
        {"C", {"despawn A", "despawn B", "despawn C"}},
    };
    for (const oSCase& r : aCases)
    {
        oSSceneEntity oEntity;
        for (const char* p : {"A", "B", "C"})
            oEntity.AddTest(p);
        oEntity.Spawn();
        oCEntity* pEntity = oEntity.m_pEntity.get();
        DespawnHook() = [&r, pEntity](oCTestCpnt& a_rCpnt) {
            if (a_rCpnt.Name() != r.m_pActor)
                return;
            DespawnHook() = nullptr;
            pEntity->RemoveFromSpawner();
        };
        Journal().clear();
        pEntity->Despawn();
        DespawnHook() = nullptr;
        (void)oEntity.m_pEntity.release(); // deleted by its removal
        EXPECT_EQ(oEntity.m_oContext.GetDefaultSpawner().GetCount(), 0u) << r.m_pActor;
        std::vector<std::string> vsDespawned;
        for (const std::string& rs : Journal())
            if (rs.rfind("despawn ", 0) == 0)
                vsDespawned.push_back(rs);
        EXPECT_EQ(vsDespawned, r.m_vsDespawned) << r.m_pActor;
        for (const char* p : {"delete A", "delete B", "delete C"})
            EXPECT_EQ(std::count(Journal().begin(), Journal().end(), p), 1) << r.m_pActor << ": " << p;
    }
}
