#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntDespawn.h"

#include <gtest/gtest.h>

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

    oEntity.m_oContext.RunDeferredCalls();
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
