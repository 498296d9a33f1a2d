#include "../KSceneTestHelpers.h"
#include "KFxTestHelpers.h"

#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cmath>

namespace
{
// A node effect with an engine look, named Smoke with number 3.
class KSmokeNodeFx : public INodeFx
{
public:
    bool UsesEngineFx() const override { return m_bEngine; }
    const char* GetFxName() const override { return "Smoke"; }
    std::uint32_t GetFxNumber() const override { return 3; }
    bool m_bEngine = true;
};

// An effect object on a node; counts its updates.
class KSparkFx : public IKNodeFx
{
public:
    int GetClassId() const override { return 200; }
    void Update(IKTime*) override { ++m_iUpdates; }
    int m_iUpdates = 0;
};

using KFxLog = std::vector<std::string>;

class INodeFxTest : public KSceneTest
{
protected:
    KFxFakeEngine m_oEngine;
};
} // namespace

TEST_F(INodeFxTest, SpawnsBindsAndRestartsEntitiesUnderTheEffectKey)
{
    m_oEngine.AddSettings("Smoke - (3)");
    KSmokeNodeFx oNode;
    EXPECT_FALSE(oNode.HasFxEntities());
    oNode.SpawnFxEntity(oCVec3(1.0f, 2.0f, 3.0f), oCVec3(1.0f, 0.0f, 0.0f));
    oNode.SpawnFxEntity(oCVec3(4.0f, 5.0f, 6.0f), oCVec3(0.0f, 0.0f, 1.0f));
    // The settings are found once and kept.
    EXPECT_EQ((KFxLog{"Find Smoke - (3)", "Create", "Spawn 1", "Create", "Spawn 2"}), m_oEngine.TakeLog());
    ASSERT_EQ(2u, oNode.GetFxEntities().size());
    EXPECT_EQ(1, oNode.FindFxEntityIndex(KFxFakeEngine::Entity(2)));
    EXPECT_TRUE(oNode.HasFxEntity(KFxFakeEngine::Entity(1)));
    EXPECT_FALSE(oNode.HasFxEntity(KFxFakeEngine::Entity(7)));
    // Spawned where asked, facing the direction with y up, owned by the node.
    ASSERT_EQ(2u, m_oEngine.m_vSpawns.size());
    const KSFxSpawnData& rFirst = m_oEngine.m_vSpawns[0].m_oData;
    EXPECT_EQ(&oNode, rFirst.m_pOwner);
    EXPECT_FLOAT_EQ(2.0f, rFirst.m_v3Position.m_fY);
    oCVec3 v3X, v3Y, v3Z;
    rFirst.m_qOrientation.GetAxes(v3X, v3Y, v3Z);
    EXPECT_NEAR(1.0f, v3Z.m_fX, 1e-5f);
    EXPECT_NEAR(1.0f, v3Y.m_fY, 1e-5f);

    // An entity that leaves the world becomes a null entry; one that is not
    // bound changes nothing; restarts skip the null entries.
    oNode.ForgetFxEntity(KFxFakeEngine::Entity(7));
    oNode.ForgetFxEntity(KFxFakeEngine::Entity(1));
    ASSERT_EQ(2u, oNode.GetFxEntities().size());
    EXPECT_EQ(nullptr, oNode.GetFxEntities()[0]);
    EXPECT_EQ(KFxFakeEngine::Entity(2), oNode.GetFxEntities()[1]);
    EXPECT_TRUE(oNode.HasFxEntities());
    oNode.RestartEffects(0);
    EXPECT_EQ((KFxLog{"Restart 2 0"}), m_oEngine.TakeLog());

    // Release restarts with mode 1 and despawns (the engine's word that the
    // entity left comes back during the walk), then forgets the settings.
    oNode.ReleaseEngineEffects();
    EXPECT_EQ((KFxLog{"Restart 2 1", "Despawn 2"}), m_oEngine.TakeLog());
    EXPECT_FALSE(oNode.HasFxEntities());
    oNode.SpawnFxEntity(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ((KFxLog{"Find Smoke - (3)", "Create", "Spawn 3"}), m_oEngine.TakeLog());
}

TEST_F(INodeFxTest, ANodeThatCannotSpawnFailsForGoodAndPlaysItsLegacyPartAlone)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bSettings;
        bool m_bComponents;
        bool m_bCreate;
        bool m_bEngine;
        KFxLog m_vLog;
    };
    const SCase aCases[] = {
        {"no settings", false, true, true, true, {"Find Smoke - (3)"}},
        {"settings without the components", true, false, true, true, {"Find Smoke - (3)"}},
        {"no entity created", true, true, false, true, {"Find Smoke - (3)", "Create"}},
        {"no engine look", true, true, true, false, {}},
    };
    for (const SCase& rCase : aCases)
    {
        KFxFakeEngine oEngine;
        if (rCase.m_bSettings)
            oEngine.AddSettings("Smoke - (3)", rCase.m_bComponents);
        oEngine.m_bCreateFails = !rCase.m_bCreate;
        KSmokeNodeFx oNode;
        oNode.m_bEngine = rCase.m_bEngine;
        oNode.SpawnFxEntity(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(rCase.m_vLog, oEngine.TakeLog()) << rCase.m_pWhat;
        EXPECT_TRUE(oNode.HasFailed()) << rCase.m_pWhat;
        EXPECT_FALSE(oNode.HasFxEntities()) << rCase.m_pWhat;
        // Released or not, the node never asks again.
        oNode.ReleaseEngineEffects();
        oEngine.m_bCreateFails = false;
        oEngine.AddSettings("Smoke - (3)");
        oNode.m_bEngine = true;
        oNode.SpawnFxEntity(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(oEngine.TakeLog().empty()) << rCase.m_pWhat;
        EXPECT_TRUE(oNode.HasFailed()) << rCase.m_pWhat;
    }
}

TEST_F(INodeFxTest, WithoutAGameLayerTheStandInRecordsTheLookupAndNothingSpawns)
{
    KGetFxGameLayer() = KFxGameLayer{};
    KTakeRecordedCalls();
    KSmokeNodeFx oNode;
    oNode.SpawnFxEntity(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ((KSceneStrings{"Fx.FindSettings(Smoke - (3))"}), Calls("Fx."));
    EXPECT_TRUE(oNode.HasFailed());
    // The effect-object key has an empty number part.
    CNode oSparkNode;
    oSparkNode.SetName("Spark");
    KSparkFx oSpark;
    oSpark.SetNode(&oSparkNode);
    oSpark.Start();
    EXPECT_EQ((KSceneStrings{"Fx.FindSettings(Spark - ())"}), Calls("Fx."));
    EXPECT_TRUE(oSpark.HasFailed());
    EXPECT_EQ("Halo - (0)", KFxSettingsKey("Halo", "0"));
}

TEST_F(INodeFxTest, ANodeThatGoesTakesItsEntitiesAndPlacesThemAtItsWorldMatrix)
{
    m_oEngine.AddSettings("Smoke - (3)");
    {
        KSmokeNodeFx oNode;
        ASSERT_NE(nullptr, oNode.GetFrame());
        SetNodeMatrixPosition(&oNode, {5.0f, 6.0f, 7.0f});
        oNode.UpdateWorldMatrix();
        oNode.SpawnFxEntity(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
        const GfxMatrix oTransform = oNode.GetFxTransform(oNode.GetFxEntities()[0]);
        EXPECT_FLOAT_EQ(5.0f, oTransform.m_vPos.x);
        EXPECT_FLOAT_EQ(7.0f, oTransform.m_vPos.z);
        m_oEngine.TakeLog();
    }
    EXPECT_EQ((KFxLog{"Restart 1 1", "Despawn 1"}), m_oEngine.TakeLog());
}

TEST_F(INodeFxTest, AnEffectObjectSpawnsOnceActivatesOnStartAndResumeAndRestartsOnPauseAndStop)
{
    m_oEngine.AddSettings("Spark - ()");
    CNode oNode;
    oNode.SetName("Spark");
    oNode.GetFrame()->m_oModel.m_vPos = {1.0f, 2.0f, 3.0f};
    oNode.GetFrame()->m_oModel.m_vAt = {0.0f, 0.0f, 1.0f};
    KSparkFx oFx;
    oFx.SetNode(&oNode);
    EXPECT_TRUE(oFx.IsIdle());
    oFx.Start();
    EXPECT_TRUE(oFx.IsPlaying());
    EXPECT_FALSE(oFx.IsIdle());
    EXPECT_EQ((KFxLog{"Find Spark - ()", "Create", "Spawn 1", "Activate 1"}), m_oEngine.TakeLog());
    ASSERT_EQ(1u, m_oEngine.m_vSpawns.size());
    EXPECT_EQ(&oFx, m_oEngine.m_vSpawns[0].m_oData.m_pOwner);
    EXPECT_FLOAT_EQ(3.0f, m_oEngine.m_vSpawns[0].m_oData.m_v3Position.m_fZ);

    oFx.Pause();
    EXPECT_TRUE(oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ((KFxLog{"Restart 1 1"}), m_oEngine.TakeLog());
    oFx.Resume();
    EXPECT_FALSE(oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ((KFxLog{"Activate 1"}), m_oEngine.TakeLog());
    oFx.Stop();
    EXPECT_TRUE(oFx.IsIdle());
    EXPECT_FALSE(oFx.IsPlaying());
    EXPECT_EQ((KFxLog{"Restart 1 1"}), m_oEngine.TakeLog());
    // The entity is kept for the next play.
    oFx.Start();
    EXPECT_EQ((KFxLog{"Activate 1"}), m_oEngine.TakeLog());

    // Clear drops the node and releases the entity; the settings are looked
    // up again on the next start.
    oFx.Clear();
    EXPECT_EQ((KFxLog{"ClearOwner 1", "Despawn 1"}), m_oEngine.TakeLog());
    EXPECT_EQ(nullptr, oFx.GetNode());
    EXPECT_FALSE(oFx.HasFxEntity());
    oFx.SetNode(&oNode);
    oFx.Start();
    EXPECT_EQ((KFxLog{"Find Spark - ()", "Create", "Spawn 2", "Activate 2"}), m_oEngine.TakeLog());
    // An entity that left the world is forgotten; the next resume spawns a
    // new one with the settings kept.
    oFx.ForgetFxEntity();
    oFx.Resume();
    EXPECT_EQ((KFxLog{"Create", "Spawn 3", "Activate 3"}), m_oEngine.TakeLog());
}
