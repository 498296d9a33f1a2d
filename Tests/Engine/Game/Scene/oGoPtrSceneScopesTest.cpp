/*
 * Drives object pointers given as text paths such as "Forest:Tree" through a real scene, and
 * checks which object each one finds and when. The fixture's helpers build levels in one scene and
 * fill them with plain objects as targets and pointing objects as owners. A pointer looks its path
 * up when its owner registers, and paths other than "level:" ones are looked up again in the
 * scene's post-register pass. The tests therefore depend on the order in which levels are made,
 * objects added, names changed and passes run.
 */
#include "Engine/Game/Levels/oSLevelManager.h"
#include "Engine/Game/Scene/oCGameScene.h"
#include "Engine/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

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
        // The base registers first and unregisters last, so the pointer is linked only within the
        // time its owner is registered.
        oCGameObject::GameRegister();
        m_oTarget.Link(oEGoPtrLinkReason::Link);
    }
    void OnPostGameRegister() override
    {
        oCGameObject::OnPostGameRegister();
        // Resolve's result counts changes of target, and losing a target counts as well: found,
        // lost and found again gives 3.
        if (m_oTarget.Resolve())
            ++m_iChanges;
    }
    void GameUnregister() override
    {
        m_oTarget.Unlink();
        oCGameObject::GameUnregister();
    }

    oCTGoPtrImpl<oCGameObject> m_oTarget{static_cast<oIGoPtrOwner*>(this)};
    int m_iChanges = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCPointingGo, oCPointingGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

    class oCScopesTest : public ::testing::Test
{
protected:
    // Runs while the scene member still exists, so levels made through its manager are unloaded
    // before the scene is destroyed.
    void TearDown() override { m_oScene.GetLevelManager().UnloadAll(); }

    // A new empty level of the scene named by its identifier's short id.
    oSLoadedLevel* NewLevel(const char* a_pszShortId)
    {
        oSLoadedLevel* pRecord = m_oScene.GetLevelManager().CreateEmptyLevel();
        // This short id is the text before the colon in a path: "Forest" here is what lets
        // "Forest:Tree" find this level.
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
        // The path must be set before AddObject: the level already belongs to the scene, so adding
        // registers the object at once, and linking then looks the path up.
        pObject->m_oTarget.SetPath(oSStringRef(a_pszPath));
        a_pRecord->m_oLevel.AddObject(pObject);
        return pObject;
    }

    oCGameScene m_oScene;
};
} // namespace oGoPtrSceneScopesTest

using oGoPtrSceneScopesTest::oCPointingGo;
using oGoPtrSceneScopesTest::oCScopesTest;

TEST_F(oCScopesTest, PathsFindTheirObjectsByScopeAtRegistration)
{
    // Forest is made before Main on purpose. Both hold a "Door", and the order decides which one a
    // scene-wide path finds.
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
    // Names and scopes must match whole and in case, so "Forest:Tre" and "forest:Tree" find
    // nothing. The pointing objects pile up in Main, but they are all named "Pointing", which no
    // path asks for, so earlier cases don't disturb later ones.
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
    // An unknown scope gives the one shared empty array, not a null. Comparing addresses proves it
    // is that array and not merely another empty one.
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("sib")), &oSharedEmptyGoArray());
    EXPECT_EQ(&pPointing->GetScopeRoot(oSStringRef("Desert")), &oSharedEmptyGoArray());

    struct oCNames : oIGoPtrOwnerContextLister
    {
        // Copies the name into a string of its own, so the list doesn't depend on how long the
        // passed reference stays valid.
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
    // Tells a level that isn't loaded apart from a loaded level without the object; the target is
    // null in both cases.
    EXPECT_FALSE(pToForest->m_oTarget.IsScopeLoaded());

    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pForest, "Tree");
    // Added after pToLevel was linked, so its only look-up has already missed this object.
    AddPlain(pMain, "Late");
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), pTree);
    EXPECT_EQ(pToForest->m_iChanges, 1);
    // "level:" paths are found at linking only.
    EXPECT_EQ(pToLevel->m_oTarget.GetTarget(), nullptr);

    // Unloading runs the pass too: the pointer lets the object go.
    m_oScene.GetLevelManager().UnloadRecord(pForest);
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(pToForest->m_iChanges, 2);
    // Reloaded: the pass finds the new object of the same name.
    oSLoadedLevel* pReloaded = NewLevel("Forest");
    oCGameObject* pNewTree = AddPlain(pReloaded, "Tree");
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(pToForest->m_oTarget.GetTarget(), pNewTree);
    // The count shows the pointer really was cleared and found again, even if the new tree happens
    // to get the old one's address.
    EXPECT_EQ(pToForest->m_iChanges, 3);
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
    // This level is a local filled before it joins the scene, so its objects register together in
    // RegisterLevel, not one by one as they are added.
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
    // The "level:" pointer keeps the object it was linked to despite the new name. The two
    // scene-wide pointers are looked up again and move on to the second "Door".
    EXPECT_EQ(vpPointing[0]->m_oTarget.GetTarget(), pFirst);
    EXPECT_EQ(vpPointing[1]->m_oTarget.GetTarget(), pSecond);
    EXPECT_EQ(vpPointing[3]->m_oTarget.GetTarget(), pSecond);
    // Outside a pass the same look-ups walk the arrays.
    EXPECT_EQ(oFindGoInScope(&oLevel, &m_oScene, oSStringRef("Door"), oSStringRef("level")), pSecond);
    // The level is destroyed when this body ends, before TearDown runs, so it has to leave the
    // scene here.
    m_oScene.UnregisterLevel(&oLevel);
}
