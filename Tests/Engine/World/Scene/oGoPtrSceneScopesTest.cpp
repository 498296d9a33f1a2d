#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oGoPtrSceneScopesTest
{
// A game object that holds one pointer: linked at registration, resolved
// after it, unlinked at unregistration; the game object answers its
// pointer's questions from its level and scene.
class oCPointingGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPointingGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B001;
    oMETA_CLASS_VIRTUALS()

    void GameRegister() override
    {
        oCGameObject::GameRegister();
        m_oTarget.Link(oEGoPtrLinkReason::Link);
    }
    void OnPostGameRegister() override
    {
        oCGameObject::OnPostGameRegister();
        if (m_oTarget.Resolve())
            ++m_iChanges;
    }
    void GameUnregister() override
    {
        m_oTarget.Unlink();
        oCGameObject::GameUnregister();
    }
    // Counts its pointer's unlink notices; a test's handler may run at the
    // next one.
    void OnGoPtrUnlinked(oEGoPtrLinkReason, oIGoPtr* a_pPointer) override
    {
        if (a_pPointer != &m_oTarget)
            return;
        ++m_iUnlinks;
        if (!m_fnOnUnlinked)
            return;
        const std::function<void()> fnHandler = std::move(m_fnOnUnlinked);
        m_fnOnUnlinked = nullptr;
        fnHandler();
    }

    oCTGoPtrImpl<oCGameObject> m_oTarget{static_cast<oIGoPtrOwner*>(this)};
    int m_iChanges = 0;
    int m_iUnlinks = 0;
    std::function<void()> m_fnOnUnlinked;
};

oMETA_CLASS_DEFINE_CONCRETE(oCPointingGo, oCPointingGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

// A game object that renames another when it registers.
class oCRenamingGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCRenamingGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B002;
    oMETA_CLASS_VIRTUALS()

    void GameRegister() override
    {
        oCGameObject::GameRegister();
        if (m_pRenamed)
            m_pRenamed->SetName(m_sNewName);
    }

    oCGameObject* m_pRenamed = nullptr;
    oCString m_sNewName;
};

oMETA_CLASS_DEFINE_CONCRETE(oCRenamingGo, oCRenamingGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

// A component that runs a test's handler once, the next time its owner
// registers.
class oCRegisterHandlerCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCRegisterHandlerCpt);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B003;
    oMETA_CLASS_VIRTUALS()

    void GameRegister() override
    {
        oCGoComponent::GameRegister();
        if (!m_fnOnRegister)
            return;
        const std::function<void()> fnHandler = std::move(m_fnOnRegister);
        m_fnOnRegister = nullptr;
        fnHandler(); // may destroy this component's owner, and this with it
    }

    std::function<void()> m_fnOnRegister;
};

oMETA_CLASS_DEFINE_CONCRETE(oCRegisterHandlerCpt, oCRegisterHandlerCpt::ClassId, oCGoComponent, oEMetaRoute::Virtual)

    class oCScopesTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll()); }

    // A new empty level of the scene named by its identifier's short id.
    oSLoadedLevel* NewLevel(const char* a_pszShortId)
    {
        oSLoadedLevel* pRecord = m_oScene.GetLevelManager().CreateEmptyLevel();
        pRecord->m_oIdentifier.UiSetShortId(oCString(a_pszShortId));
        return pRecord;
    }
    static oCGameObject* AddPlain(oSLoadedLevel* a_pRecord, const char* a_pszName)
    {
        auto* pObject = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
        pObject->SetName(oCString(a_pszName));
        a_pRecord->m_oLevel.AddObject(pObject);
        return pObject;
    }
    static oCPointingGo* AddPointing(oSLoadedLevel* a_pRecord, const char* a_pszPath)
    {
        auto* pObject = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
        pObject->SetName(oCString("Pointing"));
        pObject->m_oTarget.SetPath(oSStringRef(a_pszPath));
        a_pRecord->m_oLevel.AddObject(pObject);
        return pObject;
    }

    oCGameScene m_oScene;
};
} // namespace oGoPtrSceneScopesTest

using oGoPtrSceneScopesTest::oCPointingGo;
using oGoPtrSceneScopesTest::oCRegisterHandlerCpt;
using oGoPtrSceneScopesTest::oCRenamingGo;
using oGoPtrSceneScopesTest::oCScopesTest;

TEST_F(oCScopesTest, PathsFindTheirObjectsByScopeAtRegistration)
{
    oSLoadedLevel* pOther = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pOther, "Tree");
    oCGameObject* pForestDoor = AddPlain(pOther, "Door");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCGameObject* pDoor = AddPlain(pMain, "Door");
    const struct
    {
        const char* m_pszPath;
        oCGameObject* m_pExpected;
    } aCases[] = {
        {"", nullptr},
        {"level:", nullptr},
        {"scene:", nullptr},
        {"level:Door", pDoor},
        {"level:Tree", nullptr},
        // The scene's array holds the older level's objects first.
        {"scene:Door", pForestDoor},
        {"Door", pForestDoor},
        {"scene:Tree", pTree},
        {"sib:Door", nullptr},
        {"Forest:Tree", pTree},
        {"Main:Door", pDoor},
        {"forest:Tree", nullptr},
        {"Desert:Dune", nullptr},
        {"Forest:Tre", nullptr},
    };
    for (const auto& rCase : aCases)
    {
        oCPointingGo* pPointing = AddPointing(pMain, rCase.m_pszPath);
        EXPECT_TRUE(pPointing->IsRegistered());
        EXPECT_EQ(pPointing->m_oTarget.GetTarget(), rCase.m_pExpected) << rCase.m_pszPath;
    }
}

TEST_F(oCScopesTest, ScopeRootsAndContexts)
{
    oSLoadedLevel* pOther = NewLevel("Forest");
    AddPlain(pOther, "Tree");
    NewLevel("");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCPointingGo* pPointing = AddPointing(pMain, "Forest:Tree");
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("level")), &pMain->m_oLevel.GetObjects());
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("scene")), &m_oScene.GetObjects());
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("Forest")), &pOther->m_oLevel.GetObjects());
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("sib")), &oSharedEmptyGoArray());
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("Desert")), &oSharedEmptyGoArray());

    struct oCNames : oIGoPtrOwnerContextLister
    {
        void OnContext(const oSStringRef& a_rName) override { m_vs.emplace_back(a_rName.AsStdView()); }
        std::vector<std::string> m_vs;
    } oNames;
    pPointing->ListContexts(oNames);
    // Newest first; the nameless level is not listed.
    EXPECT_EQ(oNames.m_vs, (std::vector<std::string>{"Main", "Forest"}));
    EXPECT_TRUE(pPointing->m_oTarget.IsScopeLoaded());
}

TEST_F(oCScopesTest, PointersIntoALevelLoadedLaterResolveInThePostRegisterPass)
{
    oSLoadedLevel* pMain = NewLevel("Main");
    oCPointingGo* pToForest = AddPointing(pMain, "Forest:Tree");
    oCPointingGo* pToLevel = AddPointing(pMain, "level:Late");
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), nullptr);
    EXPECT_FALSE(pToForest->m_oTarget.IsScopeLoaded());

    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pForest, "Tree");
    AddPlain(pMain, "Late");
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), pTree);
    EXPECT_EQ(pToForest->m_iChanges, 1);
    // "level:" paths are found at linking only.
    EXPECT_EQ(pToLevel->m_oTarget.GetTarget(), nullptr);

    // Unloading: the object's leaving made the pointer let it go already,
    // so the pass that follows changes nothing.
    EXPECT_TRUE(m_oScene.GetLevelManager().UnloadRecord(pForest));
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(pToForest->m_iChanges, 1);
    // Reloaded: the pass finds the new object of the same name.
    oSLoadedLevel* pReloaded = NewLevel("Forest");
    oCGameObject* pNewTree = AddPlain(pReloaded, "Tree");
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), pNewTree);
    EXPECT_EQ(pToForest->m_iChanges, 2);
}

// Pointers of one level into another let go of an object that leaves the
// scene (removed from its level, its level unregistered or unloaded,
// transient objects destroyed); owners hear it and may destroy other
// objects that are still to let go.
TEST_F(oCScopesTest, AnObjectThatLeavesTheSceneIsLetGoByThePointersOfOtherLevels)
{
    enum class oELeave
    {
        Removed,
        TransientDestroyed,
        LevelUnregistered,
        LevelUnloaded
    };
    int iCase = 0;
    for (oELeave eLeave :
         {oELeave::Removed, oELeave::TransientDestroyed, oELeave::LevelUnregistered, oELeave::LevelUnloaded})
    {
        SCOPED_TRACE(iCase);
        // Names of their own: the scene keeps the levels of earlier cases.
        const std::string sForest = "Forest" + std::to_string(iCase);
        const std::string sTree = "Tree" + std::to_string(iCase++);
        oSLoadedLevel* pForest = NewLevel(sForest.c_str());
        oCGameObject* pTree = AddPlain(pForest, sTree.c_str());
        oSLoadedLevel* pMain = NewLevel("Main");
        oCPointingGo* pByLevel = AddPointing(pMain, (sForest + ":" + sTree).c_str());
        oCPointingGo* pByScene = AddPointing(pMain, ("scene:" + sTree).c_str());
        ASSERT_EQ(pByLevel->m_oTarget.GetTarget(), pTree);
        ASSERT_EQ(pByScene->m_oTarget.GetTarget(), pTree);

        switch (eLeave)
        {
        case oELeave::Removed:
            pForest->m_oLevel.RemoveObject(pTree);
            oDestroySerializable(pTree);
            break;
        case oELeave::TransientDestroyed:
            pTree->SetTransient(true);
            pForest->m_oLevel.DestroyTransientObjects();
            break;
        case oELeave::LevelUnregistered:
            EXPECT_TRUE(m_oScene.UnregisterLevel(&pForest->m_oLevel));
            EXPECT_EQ(pTree->GetGoPtrHolders().Count(), 0u);
            break;
        case oELeave::LevelUnloaded:
            EXPECT_TRUE(m_oScene.GetLevelManager().UnloadRecord(pForest));
            break;
        }
        for (oCPointingGo* p : {pByLevel, pByScene})
        {
            EXPECT_EQ(p->m_oTarget.GetTarget(), nullptr);
            EXPECT_EQ(p->m_iUnlinks, 1);
        }
        // Back in the scene (another object of that name, or the same
        // level again), the next pass finds it.
        if (eLeave == oELeave::LevelUnregistered)
            m_oScene.RegisterLevel(&pForest->m_oLevel, true);
        else if (eLeave != oELeave::LevelUnloaded)
        {
            pTree = AddPlain(pForest, sTree.c_str());
            m_oScene.RunPostRegisterPass();
        }
        if (eLeave != oELeave::LevelUnloaded)
            EXPECT_EQ(pByLevel->m_oTarget.GetTarget(), pTree);
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadRecord(pMain));
    }
}

// The owner told of the first object's going destroys the second object of
// the same level before its turn; the second's holder hears it once, from
// the destruction, and the walk over the level's objects touches nothing
// freed.
TEST_F(oCScopesTest, AnOwnerMayDestroyAnotherObjectThatIsStillToLetGo)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    AddPlain(pForest, "Tree");
    oCGameObject* pRock = AddPlain(pForest, "Rock");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCPointingGo* pToTree = AddPointing(pMain, "Forest:Tree");
    oCPointingGo* pToRock = AddPointing(pMain, "Forest:Rock");
    ASSERT_NE(pToTree->m_oTarget.GetTarget(), nullptr);
    ASSERT_EQ(pToRock->m_oTarget.GetTarget(), pRock);
    pToTree->m_fnOnUnlinked = [&]
    {
        pForest->m_oLevel.RemoveObject(pRock);
        oDestroySerializable(pRock);
    };
    EXPECT_TRUE(m_oScene.UnregisterLevel(&pForest->m_oLevel));
    EXPECT_EQ(pToTree->m_iUnlinks, 1);
    EXPECT_EQ(pToRock->m_iUnlinks, 1);
    EXPECT_EQ(pToRock->m_oTarget.GetTarget(), nullptr);
}

TEST(oGoPtrScopes, NoLevelOrSceneFindsNothing)
{
    EXPECT_NE(oGetGoPtrSceneScopes(), nullptr);
    for (const char* pszScope : {"level", "scene", "sib", "Forest"})
    {
        EXPECT_EQ(oFindGoInScope(nullptr, nullptr, oSStringRef("A"), oSStringRef(pszScope)), nullptr);
        EXPECT_EQ(&oGetGoScopeRoot(nullptr, nullptr, oSStringRef(pszScope)), &oSharedEmptyGoArray());
    }
}

TEST_F(oCScopesTest, RegisteringALevelFindsTheFirstOfEachNameAndPassesSeeRenames)
{
    oCGameLevel oLevel;
    auto* pFirst = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
    pFirst->SetName(oCString("Door"));
    oLevel.AddObject(pFirst);
    auto* pSecond = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
    pSecond->SetName(oCString("Door"));
    oLevel.AddObject(pSecond);
    std::vector<oCPointingGo*> vpPointing;
    for (const char* pszPath : {"level:Door", "scene:Door", "level:Gone", "Door"})
    {
        auto* pObject = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
        pObject->m_oTarget.SetPath(oSStringRef(pszPath));
        oLevel.AddObject(pObject);
        vpPointing.push_back(pObject);
    }
    m_oScene.RegisterLevel(&oLevel, true);
    EXPECT_EQ(vpPointing[0]->m_oTarget.GetTarget(), pFirst);
    EXPECT_EQ(vpPointing[1]->m_oTarget.GetTarget(), pFirst);
    EXPECT_EQ(vpPointing[2]->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(vpPointing[3]->m_oTarget.GetTarget(), pFirst);

    // Renamed between passes: the next pass finds what the names say now.
    pFirst->SetName(oCString("Old"));
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(vpPointing[0]->m_oTarget.GetTarget(), pFirst);
    EXPECT_EQ(vpPointing[1]->m_oTarget.GetTarget(), pSecond);
    EXPECT_EQ(vpPointing[3]->m_oTarget.GetTarget(), pSecond);
    // Outside a pass the same look-ups walk the arrays.
    EXPECT_EQ(oFindGoInScope(&oLevel, &m_oScene, oSStringRef("Door"), oSStringRef("level")), pSecond);
    EXPECT_TRUE(m_oScene.UnregisterLevel(&oLevel));
}

TEST_F(oCScopesTest, UnloadingALevelFileLetsOtherLevelsPointersGoOfItsObjects)
{
    oCGameLevel oForest;
    auto* pTree = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
    pTree->SetName(oCString("Tree"));
    oForest.AddObject(pTree);
    m_oScene.RegisterLevel(&oForest, true);
    oCGameLevel oMain;
    auto* pPointing = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
    pPointing->m_oTarget.SetPath(oSStringRef("scene:Tree"));
    oMain.AddObject(pPointing);
    m_oScene.RegisterLevel(&oMain, true);
    ASSERT_EQ(pPointing->m_oTarget.GetTarget(), pTree);

    oUnloadLevelFile(m_oScene, oForest);
    EXPECT_TRUE(oForest.GetObjects().IsEmpty());
    EXPECT_EQ(pPointing->m_oTarget.GetTarget(), nullptr);
    // Let go as the tree left the scene, before any pass looked again.
    EXPECT_EQ(pPointing->m_iChanges, 0);
    oUnloadLevelFile(m_oScene, oMain);
}

TEST_F(oCScopesTest, LaterPassesIndexSmallerArraysWithoutEarlierNames)
{
    // A pass indexes a large level; a later pass indexes a smaller one whose
    // names differ: nothing of the first may be found through the second.
    const auto Fill = [](oCGameLevel& a_rLevel, const char* a_pszPrefix, int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            auto* pObject = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
            pObject->SetName(oCString(oSStringRef((a_pszPrefix + std::to_string(i)).c_str())));
            a_rLevel.AddObject(pObject);
        }
    };
    const auto Point = [](oCGameLevel& a_rLevel, const char* a_pszPath)
    {
        auto* pObject = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
        pObject->m_oTarget.SetPath(oSStringRef(a_pszPath));
        a_rLevel.AddObject(pObject);
        return pObject;
    };
    oCGameLevel oLarge;
    Fill(oLarge, "Big", 300);
    oCPointingGo* pInLarge = Point(oLarge, "level:Big250");
    m_oScene.RegisterLevel(&oLarge, true);
    ASSERT_NE(pInLarge->m_oTarget.GetTarget(), nullptr);
    EXPECT_TRUE(pInLarge->m_oTarget.GetTarget()->GetName().Equals(oSStringRef("Big250")));
    oUnloadLevelFile(m_oScene, oLarge);

    oCGameLevel oSmall;
    Fill(oSmall, "Small", 5);
    const struct
    {
        const char* m_pszPath;
        const char* m_pszExpected;
    } aCases[] = {
        {"level:Small3", "Small3"},
        {"level:Big3", nullptr},
        {"level:Big250", nullptr},
        {"scene:Small0", "Small0"},
        {"scene:Big0", nullptr},
    };
    std::vector<oCPointingGo*> vpPointing;
    for (const auto& rCase : aCases)
        vpPointing.push_back(Point(oSmall, rCase.m_pszPath));
    m_oScene.RegisterLevel(&oSmall, true);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const oCGameObject* pTarget = vpPointing[i]->m_oTarget.GetTarget();
        if (!aCases[i].m_pszExpected)
            EXPECT_EQ(pTarget, nullptr) << aCases[i].m_pszPath;
        else
            EXPECT_TRUE(pTarget && pTarget->GetName().Equals(oSStringRef(aCases[i].m_pszExpected)))
                << aCases[i].m_pszPath;
    }
    oUnloadLevelFile(m_oScene, oSmall);
}

TEST_F(oCScopesTest, RenamesDuringARegistrationPassAreSeenByTheLookUpsAfterThem)
{
    oCGameLevel oLevel;
    const auto Add = [&oLevel](oCGameObject* a_pObject, const char* a_pszName)
    {
        a_pObject->SetName(oCString(a_pszName));
        oLevel.AddObject(a_pObject);
        return a_pObject;
    };
    const auto Point = [&Add](const char* a_pszPath)
    {
        auto* pObject = static_cast<oCPointingGo*>(oCreateSerializable(oCPointingGo::GetStaticMetaClass()));
        pObject->m_oTarget.SetPath(oSStringRef(a_pszPath));
        return static_cast<oCPointingGo*>(Add(pObject, "Pointing"));
    };
    oCGameObject* pDoor = Add(static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass())), "Door");
    oCGameObject* pGate = Add(static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass())), "Gate");
    // Objects register in array order: the first look-up builds the index,
    // then the door is renamed "Old" and the gate "Door".
    oCPointingGo* pBefore = Point("level:Door");
    auto* pRenameDoor = static_cast<oCRenamingGo*>(oCreateSerializable(oCRenamingGo::GetStaticMetaClass()));
    pRenameDoor->m_pRenamed = pDoor;
    pRenameDoor->m_sNewName = oCString("Old");
    Add(pRenameDoor, "RenameDoor");
    auto* pRenameGate = static_cast<oCRenamingGo*>(oCreateSerializable(oCRenamingGo::GetStaticMetaClass()));
    pRenameGate->m_pRenamed = pGate;
    pRenameGate->m_sNewName = oCString("Door");
    Add(pRenameGate, "RenameGate");
    oCPointingGo* pToDoor = Point("level:Door");
    oCPointingGo* pToOld = Point("level:Old");
    oCPointingGo* pToGate = Point("level:Gate");

    m_oScene.RegisterLevel(&oLevel, false);
    EXPECT_EQ(pBefore->m_oTarget.GetTarget(), pDoor);
    EXPECT_EQ(pToDoor->m_oTarget.GetTarget(), pGate);
    EXPECT_EQ(pToOld->m_oTarget.GetTarget(), pDoor);
    EXPECT_EQ(pToGate->m_oTarget.GetTarget(), nullptr);
    oUnloadLevelFile(m_oScene, oLevel);
}

TEST_F(oCScopesTest, LevelScopePrefixIsTheLevelsNameThatPointersOfOtherLevelsUse)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pForest, "Tree");
    oSLoadedLevel* pNameless = NewLevel("");
    oCGameObject* pStone = AddPlain(pNameless, "Stone");
    oCGameLevel oLoose;
    auto* pLeaf = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));
    oLoose.AddObject(pLeaf);
    m_oScene.RegisterLevel(&oLoose, true);
    auto* pUnplaced = static_cast<oCGameObject*>(oCreateSerializable(oCGameObject::GetStaticMetaClass()));

    const struct
    {
        const oCGameObject* m_pObject;
        const char* m_pszExpected;
    } aCases[] = {
        {pTree, "Forest:"},
        // Without a name, a level loaded without the manager or a level at
        // all the text is left as it was.
        {pStone, "kept"},
        {pLeaf, "kept"},
        {pUnplaced, "kept"},
    };
    for (const auto& rCase : aCases)
    {
        oCString sPrefix("kept");
        rCase.m_pObject->GetLevelScopePrefix(sPrefix);
        EXPECT_EQ(sPrefix.AsStdView(), rCase.m_pszExpected);
    }

    // The prefix and the name make a path that a pointer of another level
    // follows back to the object.
    oCString sPath;
    pTree->GetLevelScopePrefix(sPath);
    sPath.Append(pTree->GetName());
    oSLoadedLevel* pMain = NewLevel("Main");
    EXPECT_EQ(AddPointing(pMain, sPath.GetText())->m_oTarget.GetTarget(), pTree);
    EXPECT_TRUE(m_oScene.UnregisterLevel(&oLoose));
    oDestroySerializable(pUnplaced);
}

TEST_F(oCScopesTest, ReRegisteringAComponentsOwnerRunsItsRegistrationAgainAndTellsTheLevel)
{
    oSLoadedLevel* pMain = NewLevel("Main");
    oCGameObject* pDoor = AddPlain(pMain, "Door");
    oCPointingGo* pPointing = AddPointing(pMain, "level:Door");
    auto* pComponent = static_cast<oCGoComponent*>(oCreateSerializable(oCGoComponent::GetStaticMetaClass()));
    pPointing->AddComponent(pComponent, oCString("Part"), true);
    ASSERT_TRUE(pComponent->IsRegistered());
    std::vector<oELevelEvent> vEvents;
    const oCGameLevel::oSListener oListener{
        &vEvents, [](void* a_pUser, oCGameLevel*, oELevelEvent a_eEvent)
        { static_cast<std::vector<oELevelEvent>*>(a_pUser)->push_back(a_eEvent); }};
    pMain->m_oLevel.AddListener(oListener);

    // The owner renamed its target: registering again links the new path.
    AddPlain(pMain, "Gate");
    vEvents.clear();
    pPointing->m_oTarget.SetPath(oSStringRef("level:Gate"));
    EXPECT_EQ(pPointing->m_oTarget.GetTarget(), nullptr);
    EXPECT_TRUE(pComponent->ReRegisterOwner());
    EXPECT_TRUE(pPointing->IsRegistered());
    EXPECT_TRUE(pComponent->IsRegistered());
    ASSERT_NE(pPointing->m_oTarget.GetTarget(), nullptr);
    EXPECT_TRUE(pPointing->m_oTarget.GetTarget()->GetName().Equals(oSStringRef("Gate")));
    EXPECT_NE(pPointing->m_oTarget.GetTarget(), pDoor);
    EXPECT_EQ(vEvents, std::vector<oELevelEvent>{oELevelEvent::ObjectsDestroyed});
    pMain->m_oLevel.RemoveListener(oListener);

    // A component whose owner is in no level changes nothing.
    oCGameObject oLoose;
    auto* pLooseComponent = static_cast<oCGoComponent*>(oCreateSerializable(oCGoComponent::GetStaticMetaClass()));
    oLoose.AddComponent(pLooseComponent, oCString("Part"), true);
    EXPECT_TRUE(pLooseComponent->ReRegisterOwner());
    EXPECT_FALSE(oLoose.IsRegistered());
}

// The owner's registration calls its components: one may add an object to
// the level, remove its own owner from it, or destroy the owner (and itself
// with it). The re-registration answers false only for the owner that went,
// and then tells the level nothing.
TEST_F(oCScopesTest, ReRegisteringAnOwnerThatAComponentDestroysAnswersItWent)
{
    enum class oEDo
    {
        Nothing,
        AddObject,
        RemoveOwner,
        DestroyOwner,
    };
    struct oSCase
    {
        oEDo m_eDo;
        bool m_bAnswer;
        std::vector<oELevelEvent> m_vEvents;
    };
    const oSCase aCases[] = {
        {oEDo::Nothing, true, {oELevelEvent::ObjectsDestroyed}},
        {oEDo::AddObject, true, {oELevelEvent::ObjectAdded, oELevelEvent::ObjectsDestroyed}},
        {oEDo::RemoveOwner, true, {oELevelEvent::ObjectRemoved}},
        {oEDo::DestroyOwner, false, {oELevelEvent::ObjectRemoved}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(static_cast<int>(rCase.m_eDo));
        oSLoadedLevel* pMain = NewLevel("Main");
        oCGameObject* pOwner = AddPlain(pMain, "Owner");
        auto* pComponent =
            static_cast<oCRegisterHandlerCpt*>(oCreateSerializable(oCRegisterHandlerCpt::GetStaticMetaClass()));
        pOwner->AddComponent(pComponent, oCString("Part"), true);
        ASSERT_TRUE(pComponent->IsRegistered());
        std::vector<oELevelEvent> vEvents;
        const oCGameLevel::oSListener oListener{
            &vEvents, [](void* a_pUser, oCGameLevel*, oELevelEvent a_eEvent)
            { static_cast<std::vector<oELevelEvent>*>(a_pUser)->push_back(a_eEvent); }};
        pMain->m_oLevel.AddListener(oListener);
        pComponent->m_fnOnRegister = [&, pOwner]
        {
            switch (rCase.m_eDo)
            {
            case oEDo::Nothing:
                break;
            case oEDo::AddObject:
                AddPlain(pMain, "Added");
                break;
            case oEDo::RemoveOwner:
            case oEDo::DestroyOwner:
                pMain->m_oLevel.RemoveObject(pOwner);
                if (rCase.m_eDo == oEDo::DestroyOwner)
                    oDestroySerializable(pOwner);
                break;
            }
        };
        vEvents.clear();
        EXPECT_EQ(pComponent->ReRegisterOwner(), rCase.m_bAnswer);
        // What the level heard from the handler's edit, then from the
        // re-registration.
        EXPECT_EQ(vEvents, rCase.m_vEvents);
        pMain->m_oLevel.RemoveListener(oListener);
        if (rCase.m_eDo == oEDo::RemoveOwner)
            oDestroySerializable(pOwner);
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
    }
}
