// Pointers of one level into another let go of an object that leaves the
// scene: removed from its level, its level unregistered, transient objects
// destroyed, a level's objects destroyed. Owners hear it and may destroy
// other objects that are still to let go.

#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace oGoPtrLeaveSceneTest
{
// Holds one pointer through the life cycle and counts the unlink notices
// it hears; a test's handler may run at the next one.
class oCHoldingGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCHoldingGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B266;
    oMETA_CLASS_VIRTUALS()

        void GameRegister() override
    {
        oCGameObject::GameRegister();
        m_oTarget.Link(oEGoPtrLinkReason::Link);
    }
    void OnPostGameRegister() override
    {
        oCGameObject::OnPostGameRegister();
        m_oTarget.Resolve();
    }
    void GameUnregister() override
    {
        m_oTarget.Unlink();
        oCGameObject::GameUnregister();
    }
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override
    {
        if (a_pPointer != &m_oTarget)
            return;
        ++m_iUnlinks;
        EXPECT_EQ(a_eReason, oEGoPtrLinkReason::Link);
        if (!m_fnOnUnlinked)
            return;
        const std::function<void()> fnHandler = std::move(m_fnOnUnlinked);
        m_fnOnUnlinked = nullptr;
        fnHandler();
    }

    oCTGoPtrImpl<oCGameObject> m_oTarget{static_cast<oIGoPtrOwner*>(this)};
    int m_iUnlinks = 0;
    std::function<void()> m_fnOnUnlinked;
};

oMETA_CLASS_DEFINE_CONCRETE(oCHoldingGo, oCHoldingGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

    class oCLeaveSceneTest : public ::testing::Test
{
protected:
    void TearDown() override { m_oScene.GetLevelManager().UnloadAll(); }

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
    static oCHoldingGo* AddHolding(oSLoadedLevel* a_pRecord, const char* a_pszPath)
    {
        auto* pObject = static_cast<oCHoldingGo*>(oCreateSerializable(oCHoldingGo::GetStaticMetaClass()));
        pObject->SetName(oCString("Holding"));
        pObject->m_oTarget.SetPath(oSStringRef(a_pszPath));
        a_pRecord->m_oLevel.AddObject(pObject);
        return pObject;
    }

    oCGameScene m_oScene;
};
} // namespace oGoPtrLeaveSceneTest

using oGoPtrLeaveSceneTest::oCHoldingGo;
using oGoPtrLeaveSceneTest::oCLeaveSceneTest;

TEST_F(oCLeaveSceneTest, AnObjectRemovedFromItsLevelIsLetGoBeforeItIsFreed)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pForest, "Tree");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCHoldingGo* pByLevel = AddHolding(pMain, "Forest:Tree");
    oCHoldingGo* pByScene = AddHolding(pMain, "scene:Tree");
    ASSERT_EQ(pByLevel->m_oTarget.GetTarget(), pTree);
    ASSERT_EQ(pByScene->m_oTarget.GetTarget(), pTree);

    pForest->m_oLevel.RemoveObject(pTree);
    for (oCHoldingGo* p : {pByLevel, pByScene})
    {
        EXPECT_EQ(p->m_oTarget.GetTarget(), nullptr);
        EXPECT_EQ(p->m_iUnlinks, 1);
    }
    oDestroySerializable(pTree);
    // Another tree of that name is found by the next pass.
    oCGameObject* pNewTree = AddPlain(pForest, "Tree");
    m_oScene.RunPostRegisterPass();
    EXPECT_EQ(pByLevel->m_oTarget.GetTarget(), pNewTree);
}

TEST_F(oCLeaveSceneTest, TransientObjectsDestroyedByTheirLevelAreLetGo)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pSpark = AddPlain(pForest, "Spark");
    pSpark->SetTransient(true);
    oSLoadedLevel* pMain = NewLevel("Main");
    oCHoldingGo* pHolding = AddHolding(pMain, "Forest:Spark");
    ASSERT_EQ(pHolding->m_oTarget.GetTarget(), pSpark);
    pForest->m_oLevel.DestroyTransientObjects();
    EXPECT_EQ(pHolding->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(pHolding->m_iUnlinks, 1);
}

TEST_F(oCLeaveSceneTest, AnUnregisteredLevelsObjectsAreLetGoAndFoundAgainWhenItReturns)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    oCGameObject* pTree = AddPlain(pForest, "Tree");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCHoldingGo* pHolding = AddHolding(pMain, "Forest:Tree");
    ASSERT_EQ(pHolding->m_oTarget.GetTarget(), pTree);

    m_oScene.UnregisterLevel(&pForest->m_oLevel);
    EXPECT_EQ(pHolding->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(pHolding->m_iUnlinks, 1);
    EXPECT_EQ(pTree->GetGoPtrHolders().Count(), 0u);
    m_oScene.RegisterLevel(&pForest->m_oLevel, true);
    EXPECT_EQ(pHolding->m_oTarget.GetTarget(), pTree);

    // Unloaded: let go once more, then freed.
    m_oScene.GetLevelManager().UnloadRecord(pForest);
    EXPECT_EQ(pHolding->m_oTarget.GetTarget(), nullptr);
    EXPECT_EQ(pHolding->m_iUnlinks, 2);
}

// The owner told of the first object's going destroys the second object of
// the same level before its turn; the second's holder hears it once, from
// the destruction, and the walk over the level's objects touches nothing
// freed.
TEST_F(oCLeaveSceneTest, AnOwnerMayDestroyAnotherObjectThatIsStillToLetGo)
{
    oSLoadedLevel* pForest = NewLevel("Forest");
    AddPlain(pForest, "Tree");
    oCGameObject* pRock = AddPlain(pForest, "Rock");
    oSLoadedLevel* pMain = NewLevel("Main");
    oCHoldingGo* pToTree = AddHolding(pMain, "Forest:Tree");
    oCHoldingGo* pToRock = AddHolding(pMain, "Forest:Rock");
    ASSERT_NE(pToTree->m_oTarget.GetTarget(), nullptr);
    ASSERT_EQ(pToRock->m_oTarget.GetTarget(), pRock);
    pToTree->m_fnOnUnlinked = [&]
    {
        pForest->m_oLevel.RemoveObject(pRock);
        oDestroySerializable(pRock);
    };
    m_oScene.UnregisterLevel(&pForest->m_oLevel);
    EXPECT_EQ(pToTree->m_iUnlinks, 1);
    EXPECT_EQ(pToRock->m_iUnlinks, 1);
    EXPECT_EQ(pToRock->m_oTarget.GetTarget(), nullptr);
}
