// What the game object does to the world's objects and scenes: the
// synchronisation reset of a level and the game's part of a scene's data
// check.
#include "GameObjectTestAtoms.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
oCGoTestObject* SyncResetTestObject(oCGameLevel& a_rLevel, const char* a_pName)
{
    auto* pObject = static_cast<oCGoTestObject*>(oCreateSerializable(oCGoTestObject::GetStaticMetaClass()));
    pObject->SetName(oCString(oSStringRef(a_pName)));
    pObject->SetSynchronized(true);
    a_rLevel.AddObject(pObject);
    return pObject;
}

std::string SyncResetTestPath(const oCGameObject& a_rObject)
{
    const oCString& rsPath = a_rObject.GetSyncParent().GetPath();
    return std::string(rsPath.GetText(), rsPath.Length());
}

// A game that records the scene data checks it is asked for.
class oCCheckRecordingGame : public oIGame
{
public:
    void CheckSceneData(oCGameScene* a_pScene, uint32_t a_uLevel, oSCheckReport&) override
    {
        m_pScene = a_pScene;
        m_uLevel = a_uLevel;
        ++m_uCalls;
    }
    oCGameScene* m_pScene = nullptr;
    uint32_t m_uLevel = 0;
    uint32_t m_uCalls = 0;
};
} // namespace

TEST(oIGame, ResetSynchronizationForgetsTheSynchronisationOfALevelsObjects)
{
    oCGameLevel oLevel;
    oCGoTestObject* pSource = SyncResetTestObject(oLevel, "Source");
    oCGoTestObject* pFollower = SyncResetTestObject(oLevel, "Follower");
    pFollower->AddComponent(&pFollower->m_oEmbedded, oCString("E"));
    pFollower->m_oEmbedded.SetSynchronized(true);
    pFollower->SetHasSyncParent(true);
    pFollower->SetSyncParentPath(oSStringRef("scene:Source"));
    ASSERT_TRUE(pFollower->AttachToSource(pSource));
    // A parent path that names no object is kept.
    oCGoTestObject* pScopeOnly = SyncResetTestObject(oLevel, "ScopeOnly");
    pScopeOnly->SetHasSyncParent(true);
    pScopeOnly->SetSyncParentPath(oSStringRef("scene:"));
    // An object without a parent keeps its synchronisation.
    oCGoTestObject* pOwn = SyncResetTestObject(oLevel, "Own");

    oIGame oGame;
    oGame.SetSynchronizationResetEnabled(false);
    oGame.ResetSynchronization(&oLevel, 0, 0);
    EXPECT_TRUE(pFollower->HasSyncParent());
    EXPECT_EQ(pFollower->GetSource(), pSource);

    oGame.SetSynchronizationResetEnabled(true);
    oGame.ResetSynchronization(&oLevel, 0, 0);
    EXPECT_FALSE(pFollower->HasSyncParent());
    EXPECT_NE(SyncResetTestPath(*pFollower), "scene:Source");
    EXPECT_EQ(pFollower->GetSource(), nullptr);
    EXPECT_EQ(pSource->GetSyncChildren().GetCount(), 0u);
    EXPECT_FALSE(pFollower->IsSynchronized());
    EXPECT_EQ(pFollower->GetSyncFields().Count(), 0u);
    EXPECT_FALSE(pFollower->m_oEmbedded.IsSynchronized());
    EXPECT_FALSE(pScopeOnly->HasSyncParent());
    EXPECT_EQ(SyncResetTestPath(*pScopeOnly), "scene:");
    EXPECT_FALSE(pScopeOnly->IsSynchronized());
    EXPECT_TRUE(pOwn->IsSynchronized());
    EXPECT_TRUE(pSource->IsSynchronized());
    pFollower->RemoveComponent(&pFollower->m_oEmbedded);
}

TEST(oIGame, TheScenesDataCheckAsksTheGameFirst)
{
    oCCheckRecordingGame oGame;
    oCGameScene oScene;
    oScene.Attach(&oGame);
    oSCheckReport oReport;
    oScene.CheckData(3, oReport);
    EXPECT_EQ(oGame.m_uCalls, 1u);
    EXPECT_EQ(oGame.m_pScene, &oScene);
    EXPECT_EQ(oGame.m_uLevel, 3u);
    oScene.Detach();
}
