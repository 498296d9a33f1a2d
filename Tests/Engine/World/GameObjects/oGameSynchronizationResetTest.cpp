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

#include <functional>
#include <optional>
#include <string>
#include <utility>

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

namespace
{
// A follower whose pointer's owner (the object) runs an act once when its
// synchronisation parent is dropped.
class oCUnlinkActingObject : public oCGoTestObject
{
public:
    using oCGameObject::LinkSyncParent;
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override
    {
        oCGoTestObject::OnGoPtrUnlinked(a_eReason, a_pPointer);
        if (auto fn = std::exchange(m_fnOnce, nullptr))
            fn();
    }
    std::function<void()> m_fnOnce;
};

enum class oESyncResetAct
{
    None,
    DestroyNext,
    RebuildNextInPlace, // destroys the second follower and builds a new follower in its storage
    AddOne,
};
} // namespace

// Dropping a parent tells the object, whose handler may destroy the next
// follower, rebuild one in its storage or add a follower: the reset passes
// over an object destroyed (and over one built in its storage), and one
// added waits for the next reset.
TEST(oIGame, AParentsDropMayDestroyOrAddObjectsWhileTheLevelIsReset)
{
    struct oSCase
    {
        oESyncResetAct m_eAct;
        const char* m_pWhat;
    };
    const oSCase aCases[] = {
        {oESyncResetAct::None, "nothing"},
        {oESyncResetAct::DestroyNext, "destroys the next"},
        {oESyncResetAct::RebuildNextInPlace, "rebuilds the next in its storage"},
        {oESyncResetAct::AddOne, "adds one"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oCGoTestScene oScene;
        oCGameLevel oLevel;
        std::optional<oCUnlinkActingObject> aoObjects[4];
        const auto fnAdd = [&](std::uint32_t a_uSlot, const char* a_pName, bool a_bFollower) {
            oCUnlinkActingObject& r = aoObjects[a_uSlot].emplace();
            r.SetName(oCString(oSStringRef(a_pName)));
            r.SetSynchronized(true);
            oLevel.AddObject(&r);
            oScene.Add(r);
            if (a_bFollower)
            {
                r.SetHasSyncParent(true);
                r.SetSyncParentPath(oSStringRef("scene:Source"));
                r.LinkSyncParent();
            }
        };
        fnAdd(0, "Source", false);
        fnAdd(1, "First", true);
        fnAdd(2, "Second", true);
        EXPECT_NE(aoObjects[1]->GetSyncParent().GetTarget(), nullptr);
        const auto fnRemove = [&](std::uint32_t a_uSlot) {
            oLevel.RemoveObject(&*aoObjects[a_uSlot]);
            oScene.m_vpObjects.Remove(&*aoObjects[a_uSlot]);
            aoObjects[a_uSlot].reset();
        };
        aoObjects[1]->m_fnOnce = [&]() {
            switch (c.m_eAct)
            {
            case oESyncResetAct::None: break;
            case oESyncResetAct::DestroyNext: fnRemove(2); break;
            case oESyncResetAct::RebuildNextInPlace:
                fnRemove(2);
                fnAdd(2, "Rebuilt", true);
                break;
            case oESyncResetAct::AddOne: fnAdd(3, "Added", true); break;
            }
        };
        oIGame oGame;
        oGame.SetSynchronizationResetEnabled(true);
        oGame.ResetSynchronization(&oLevel, 0, 0);
        EXPECT_FALSE(aoObjects[1]->HasSyncParent());
        EXPECT_FALSE(aoObjects[1]->IsSynchronized());
        // The second follower was reset unless it went; one that came
        // meanwhile (rebuilt or added) waits.
        if (c.m_eAct == oESyncResetAct::None || c.m_eAct == oESyncResetAct::AddOne)
            EXPECT_FALSE(aoObjects[2]->HasSyncParent());
        if (c.m_eAct == oESyncResetAct::RebuildNextInPlace)
        {
            EXPECT_TRUE(aoObjects[2]->HasSyncParent()) << "the rebuilt follower is another object";
            EXPECT_TRUE(aoObjects[2]->IsSynchronized());
        }
        if (c.m_eAct == oESyncResetAct::AddOne)
            EXPECT_TRUE(aoObjects[3]->HasSyncParent());
        for (std::uint32_t u = 4; u-- > 0;)
            if (aoObjects[u])
                fnRemove(u);
    }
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
