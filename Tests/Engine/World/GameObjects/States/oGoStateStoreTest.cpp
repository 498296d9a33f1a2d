/*
 * Tests the parts that state saving and switching build on: the scene's lists of stores, the
 * entries of mono stores, and the buffers that hold object states. Stores join the scene's lists
 * when their level gets them and leave when they are removed or unloaded. Entries name their
 * targets by path, and the tests follow those paths through the level filter, the file versions
 * and the editor's operations. The buffer tests work on loose objects without a scene and check
 * how states are paired with targets, copied and reused.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Engine/World/GameObjects/States/oCGoStateBuffer.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateApplyGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oGoStateStoreTest
{
// Mono and multi stores are kept in separate lists, so adding the switch last does not change the
// first mono store.
TEST(oGoStateStores, RegisteredStoresListNewestFirstAndLeaveOnUnregister)
{
    oCGoStateTestScene oTest;
    oSLoadedLevel* pLevel = oTest.NewLevel("L");
    auto* pFirst = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pLevel, "First");
    auto* pSecond = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pLevel, "Second");
    auto* pMulti = oCGoStateTestScene::Add<oCMultiStateStoreGo>(pLevel, "Switch");
    oCGameScene& rScene = oTest.m_oScene;
    ASSERT_EQ(rScene.GetMonoStateStores().GetCount(), 2u);
    EXPECT_EQ(rScene.GetMonoStateStores().GetFirst(), pSecond);
    EXPECT_EQ(rScene.GetMonoStateStores().GetLast(), pFirst);
    EXPECT_EQ(rScene.GetMultiStateStores().GetFirst(), pMulti);

    // The store is taken out of its level before it is destroyed. The lists are read only after
    // both steps, so the test does not say which of them unregisters it.
    pLevel->m_oLevel.RemoveObject(pSecond);
    oDestroySerializable(pSecond);
    pLevel->m_oLevel.RemoveObject(pMulti);
    oDestroySerializable(pMulti);
    ASSERT_EQ(rScene.GetMonoStateStores().GetCount(), 1u);
    EXPECT_EQ(rScene.GetMonoStateStores().GetFirst(), pFirst);
    EXPECT_TRUE(rScene.GetMultiStateStores().IsEmpty());
    // Unloading the level also has to empty the list, here of the one store that was not removed
    // by hand.
    EXPECT_TRUE(oTest.m_oScene.GetLevelManager().UnloadAll());
    EXPECT_TRUE(rScene.GetMonoStateStores().IsEmpty());
}

// The defaults come with construction: this store is in no level and no scene.
TEST(oGoStateStores, FreshMultiStoreNamesOffAndOnAtStateZero)
{
    oCMultiStateStoreGo oStore;
    EXPECT_STREQ(oStore.m_sStateName0.GetText(), "Off");
    EXPECT_STREQ(oStore.m_sStateName1.GetText(), "On");
    EXPECT_EQ(oStore.GetCurrentState(), 0u);
}

// The save check reports entries outside the filter's level.
TEST(oGoStateStores, SaveCheckReportsEntriesOutsideTheLevelFilter)
{
    struct oSCase
    {
        const char* m_pszPath;
        bool m_bReported;
    };
    // An entry matches when its path starts with the filter and a colon. L21:Door starts with L2
    // but not with L2: and is reported; L2 alone lacks the colon; L2: passes although no name
    // follows.
    const oSCase aCases[] = {{"L2:Door", false}, {"L21:Door", true}, {"L2", true}, {"L1:Door", true}, {"L2:", false}};
    oCMonoStateStoreGo oStore;
    oStore.m_sRestrictToLevel = oCString("L2");
    for (const oSCase& rCase : aCases)
        oStore.AddEntry(oSStringRef(rCase.m_pszPath));
    oSCheckReport oReport;
    // With 0 the check adds nothing, although three entries lie outside the filter. The same
    // report object is then used for the call with 2, so it has to be empty up to here.
    oStore.CheckData(0, oReport);
    EXPECT_TRUE(oReport.GetEntries().IsEmpty());
    oStore.CheckData(2, oReport);
    std::vector<std::string> vsTexts;
    for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
    {
        EXPECT_EQ(pEntry->m_uSeverity, 2u);
        vsTexts.push_back(pEntry->m_sText.GetText());
    }
    std::vector<std::string> vsExpected;
    // The reports are expected in the order of the entries: L21:Door, L2, L1:Door.
    for (const oSCase& rCase : aCases)
        if (rCase.m_bReported)
            vsExpected.push_back(std::string("Save entry '") + rCase.m_pszPath + "' do not match filter 'L2'");
    EXPECT_EQ(vsTexts, vsExpected);
}

// Data of class version 1.0 has no filter: it reads as empty, and the
// entries get their store either way.
TEST(oGoStateStores, StoreReadsWithAndWithoutTheFilterOfItsVersion)
{
    oCMonoStateStoreGo oStore;
    oStore.m_sRestrictToLevel = oCString("L2");
    oStore.AddEntry(oSStringRef("L2:Door"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oStore, sText));
    std::string sOld(sText.GetText());
    // The tag with class id and version as it appears in the written text. If the class gets a new
    // version, the check below stops the test before a wrong place is edited.
    const std::string sClass = "oCMonoStateStoreGo[" + std::to_string(oCMonoStateStoreGo::ClassId) + "](1.1)";
    const std::size_t uAt = sOld.find(sClass);
    ASSERT_NE(uAt, std::string::npos) << sOld;
    const std::string sNew = sOld;
    // Two characters back from the end of the tag is the minor version, so 1.1 becomes 1.0.
    sOld.replace(uAt + sClass.size() - 2, 1, "0");
    // The old layout ends before the filter: drop its stored value.
    const std::size_t uFilter = sOld.rfind("\ns|(null)=L2\n");
    ASSERT_NE(uFilter, std::string::npos) << sOld;
    // The search pattern includes the line break after the value, but the erased length does not,
    // so the next line keeps its own start.
    sOld.erase(uFilter, std::string("\ns|(null)=L2").size());
    for (const auto& [sFile, pszFilter] : {std::pair{sNew, "L2"}, std::pair{sOld, ""}})
    {
        oCMonoStateStoreGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oRead)) << sFile;
        EXPECT_STREQ(oRead.m_sRestrictToLevel.GetText(), pszFilter);
        ASSERT_EQ(oRead.GetEntries().Count(), 1u);
        // The pointer from an entry to its store must name the store that was read into, not the
        // one that was written.
        EXPECT_EQ(oRead.GetEntries()[0]->GetStore(), &oRead);
        EXPECT_STREQ(oRead.GetEntries()[0]->m_pTarget.GetPath().GetText(), "L2:Door");
    }
}

// Targets and states pair by index; what lies beyond either list is left
// alone, and a missing target keeps the following ones paired.
// The editor adds an object by its level's name, refused outside the
// filter's level and without a level; removing goes by what an entry
// resolves to, not by the name in its path; only a "scene:" path that
// resolves takes the level form.
TEST(oGoStateStores, EditorAddsRemovesAndConvertsEntriesByLevel)
{
    oCGoStateTestScene oTest;
    oSLoadedLevel* pL2 = oTest.NewLevel("L2");
    oSLoadedLevel* pL21 = oTest.NewLevel("L21");
    // An object here can be found in the scene, but no path of the level form can be built for it.
    oSLoadedLevel* pNameless = oTest.NewLevel("");
    auto* pStore = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pL2, "Store");
    oCGoTestStateObject* pDoor2 = oCGoStateTestScene::AddValue(pL2, "Door", 0);
    oCGoTestStateObject* pDoor21 = oCGoStateTestScene::AddValue(pL21, "Door", 0);
    oCGoTestStateObject* pLamp21 = oCGoStateTestScene::AddValue(pL21, "Lamp", 0);
    oCGoTestStateObject* pLost = oCGoStateTestScene::AddValue(pNameless, "Lost", 0);
    // Belongs to no level at all, a different reason for refusal than a level without a name.
    oCGoTestStateObject oLoose;
    oLoose.SetName(oCString("Loose"));

    struct oSCase
    {
        const char* m_pszFilter;
        const oCGameObject* m_pObject;
        const char* m_pszPath; // null: refused
    };
    const oSCase aCases[] = {
        {"", pDoor2, "L2:Door"},   {"", pDoor21, "L21:Door"}, {"L2", pDoor2, "L2:Door"},
        {"L2", pDoor21, nullptr},  {"L21", pDoor2, nullptr},  {"", &oLoose, nullptr},
        {"", pLost, nullptr},      {"", nullptr, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        pStore->m_sRestrictToLevel = oCString(rCase.m_pszFilter);
        // A refusal must leave the list as it was, so the count is taken before each call.
        const std::uint32_t uBefore = pStore->GetEntries().Count();
        oCMonoStateStoreGoEntry* pEntry = pStore->AddEntryFor(rCase.m_pObject);
        if (!rCase.m_pszPath)
        {
            EXPECT_EQ(pEntry, nullptr) << rCase.m_pszFilter;
            EXPECT_EQ(pStore->GetEntries().Count(), uBefore);
            continue;
        }
        ASSERT_NE(pEntry, nullptr) << rCase.m_pszPath;
        EXPECT_STREQ(pEntry->m_pTarget.GetPath().GetText(), rCase.m_pszPath);
        EXPECT_EQ(pEntry->GetStore(), pStore);
        EXPECT_EQ(pEntry->m_pTarget.LookUp(), rCase.m_pObject);
    }
    // The last case left an empty filter; the reset makes sure that none applies to the steps
    // below.
    pStore->m_sRestrictToLevel.Reset();

    auto vsPaths = [pStore]()
    {
        std::vector<std::string> vs;
        for (const oCMonoStateStoreGoEntry* pEntry : pStore->GetEntries())
            vs.push_back(pEntry->m_pTarget.GetPath().GetText());
        return vs;
    };
    // The door of L2 was accepted twice, with and without a filter, and is listed twice: adding
    // does not look for duplicates.
    ASSERT_EQ(vsPaths(), (std::vector<std::string>{"L2:Door", "L21:Door", "L2:Door"}));
    // The second call finds no entry left for this door, although entries ending in the same name
    // remain. The lamp was never listed.
    EXPECT_TRUE(pStore->RemoveEntryOf(pDoor21));
    EXPECT_FALSE(pStore->RemoveEntryOf(pDoor21));
    EXPECT_FALSE(pStore->RemoveEntryOf(pLamp21));
    // One call removes one entry, so the second L2:Door stays.
    EXPECT_TRUE(pStore->RemoveEntryOf(pDoor2));
    EXPECT_EQ(vsPaths(), (std::vector<std::string>{"L2:Door"}));

    oCMonoStateStoreGoEntry* pScene = pStore->AddEntry(oSStringRef("scene:Lamp"));
    // Three ways to be refused beside the one that works: Ghost names no object, Lost is in a
    // level without a name, and the entry of another store is not this store's to convert.
    oCMonoStateStoreGoEntry* pGhost = pStore->AddEntry(oSStringRef("scene:Ghost"));
    oCMonoStateStoreGoEntry* pNamelessLevel = pStore->AddEntry(oSStringRef("scene:Lost"));
    oCMonoStateStoreGo oOther;
    oCMonoStateStoreGoEntry* pForeign = oOther.AddEntry(oSStringRef("scene:Lamp"));
    // This entry already has the level form, so there is nothing to convert.
    EXPECT_FALSE(pStore->ConvertScenePath(pStore->GetEntries()[0]));
    EXPECT_FALSE(pStore->ConvertScenePath(pGhost));
    EXPECT_FALSE(pStore->ConvertScenePath(pNamelessLevel));
    EXPECT_FALSE(pStore->ConvertScenePath(pForeign));
    EXPECT_TRUE(pStore->ConvertScenePath(pScene));
    // The entry is changed where it stands, and refused entries keep their paths.
    EXPECT_EQ(vsPaths(), (std::vector<std::string>{"L2:Door", "L21:Lamp", "scene:Ghost", "scene:Lost"}));
    // The new path still leads to the object the scene path meant.
    EXPECT_EQ(pScene->m_pTarget.LookUp(), pLamp21);
}

// The editor lists the stores and apply objects under "Script & structure"
// and prefabs under "Level building", with the prefab's merge switch under
// "Cooking".
TEST(oGoStateStores, EditorCategories)
{
    struct oSCase
    {
        oIMetaClass* m_pClass;
        const char* m_pszCategory;
    };
    for (const oSCase& rCase : {oSCase{oCMonoStateStoreGo::GetStaticMetaClass(), "Script & structure"},
                                oSCase{oCMultiStateStoreGo::GetStaticMetaClass(), "Script & structure"},
                                oSCase{oCMultiStateApplyGo::GetStaticMetaClass(), "Script & structure"},
                                oSCase{oCMultiGameObject::GetStaticMetaClass(), "Level building"}})
        EXPECT_STREQ(oGetMetaClassCategory(rCase.m_pClass).m_sName.GetText(), rCase.m_pszCategory)
            << rCase.m_pClass->GetNameText();
    // Stays empty if no attribute has that name, so a missing attribute does not pass the check
    // either.
    std::string sMergeCategory;
    for (oIMetaAttribute* pAttribute : oCMultiGameObject::GetStaticMetaClass()->GetAttributes())
        if (std::string(pAttribute->GetName().GetText()) == "m_bIgnoreMerge")
            sMergeCategory = pAttribute->m_sCategory.GetText();
    EXPECT_EQ(sMergeCategory, "Cooking");
    // The script methods registered after it stay outside the category.
    for (oIMetaMethod* pMethod : oCMultiGameObject::GetStaticMetaClass()->GetMethods())
        EXPECT_STREQ(pMethod->m_sCategory.GetText(), "") << pMethod->GetName().GetText();
}

// A slot without a state and a target that is null both leave a gap without shifting what follows:
// with states 1, 2, 3 and the middle target missing, the third object still gets 3.
TEST(oGoStateBuffers, ApplyPairsTargetsWithStatesByIndex)
{
    struct oSCase
    {
        const char* m_pszName;
        std::vector<int> m_viStates;   // -1: no state in the slot
        std::vector<bool> m_vbTargets; // false: the target does not resolve
        std::vector<int> m_viExpected; // values after apply, targets start at 0
    };
    const oSCase aCases[] = {
        {"more states", {1, 2, 3}, {true, true}, {1, 2}},
        {"fewer states", {1}, {true, true}, {1, 0}},
        {"null target in the middle", {1, 2, 3}, {true, false, true}, {1, 0, 3}},
        {"empty slot", {1, -1, 3}, {true, true, true}, {1, 0, 3}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        oCGoStateBuffer oBuffer;
        for (int iValue : rCase.m_viStates)
        {
            oCGoTestState* pState = nullptr;
            // A negative value leaves the pointer null, and the null is added to the buffer all
            // the same so that later states keep their index.
            if (iValue >= 0)
            {
                pState = static_cast<oCGoTestState*>(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
                pState->m_iValue = iValue;
            }
            oBuffer.m_vpGoStates.Add(pState);
        }
        // Sized once up front, so the addresses handed out as targets stay valid.
        std::vector<oCGoTestStateObject> vObjects(rCase.m_vbTargets.size());
        oCTVector<oCGameObject*> vpTargets;
        for (std::size_t i = 0; i < vObjects.size(); ++i)
            vpTargets.Add(rCase.m_vbTargets[i] ? &vObjects[i] : nullptr);
        // Copies own clones.
        const oCGoStateBuffer oCopy(oBuffer);
        // The source is emptied before the copy is applied, so states merely shared between the
        // two would be gone by now.
        oBuffer.Clear();
        oCopy.Apply(vpTargets);
        for (std::size_t i = 0; i < vObjects.size(); ++i)
            EXPECT_EQ(vObjects[i].m_iValue, rCase.m_viExpected[i]) << i;
    }
}

// The slot is passed on from call to call, and each call either keeps its state, replaces it or
// empties it, depending on the class the object asks for at that moment.
TEST(oGoStateBuffers, PreparedSlotFollowsTheObjectsStateClass)
{
    oCGoTestStateObject oObject;
    oIGoState* pSlot = nullptr;
    oIGoState* pFirst = oPrepareGoState(&oObject, pSlot);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetMetaClass(), oCGoTestState::GetStaticMetaClass());
    // Same class, same state object: nothing is allocated when the slot already fits.
    EXPECT_EQ(oPrepareGoState(&oObject, pSlot), pFirst);
    oObject.m_pStateClass = oCGoTestOtherState::GetStaticMetaClass();
    oIGoState* pOther = oPrepareGoState(&oObject, pSlot);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->GetMetaClass(), oCGoTestOtherState::GetStaticMetaClass());
    // The void class means that there is no state to save, and the state left from the call before
    // is removed from the slot.
    oObject.m_pStateClass = oGetVoidMetaClass();
    EXPECT_EQ(oPrepareGoState(&oObject, pSlot), nullptr);
    EXPECT_EQ(pSlot, nullptr);
    // The slot is filled again first, so the null object below has something to clear.
    oObject.m_pStateClass = oCGoTestState::GetStaticMetaClass();
    ASSERT_NE(oPrepareGoState(&oObject, pSlot), nullptr);
    EXPECT_EQ(oPrepareGoState(nullptr, pSlot), nullptr);
    EXPECT_EQ(pSlot, nullptr);
}
} // namespace oGoStateStoreTest
