/*
 * Exercises a save that records the positions of multi stores and the object states listed by mono
 * stores, then puts both back into a live scene. The path through each test is Collect, which
 * makes an entry per named store, then Store, which fills the entries, then a change to the live
 * objects, then Apply, whose effect is read from values and load counts. Load hooks on the door
 * let a test alter the save while its Apply is still running. Saves are attached to the scene
 * before Collect, Store or Apply and detached before they go. Other tests cover the serialized
 * form, level filters, the data check and older class versions.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateApplyGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCStateSave.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace oStateSaveTest
{
// Level "L1" with a mono store "Store" listing L1:Door and L1:Lamp (values
// 1 and 2) and a multi store "Switch"; a state save attached to the scene.
class oCStateSaveFixture : public ::testing::Test
{
protected:
    // The save is attached last, after the level and its stores exist, so no level change is
    // pending when a test starts. Nothing is collected here; each test decides when to do that.
    void SetUp() override
    {
        m_pLevel = m_oTest.NewLevel("L1");
        m_pDoor = oCGoStateTestScene::AddValue(m_pLevel, "Door", 1);
        m_pLamp = oCGoStateTestScene::AddValue(m_pLevel, "Lamp", 2);
        m_pStore = oCGoStateTestScene::Add<oCMonoStateStoreGo>(m_pLevel, "Store");
        m_pStore->AddEntry(oSStringRef("L1:Door"));
        m_pStore->AddEntry(oSStringRef("L1:Lamp"));
        m_pSwitch = oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "Switch");
        m_oSave.AttachToScene(&m_oTest.m_oScene);
    }
    // Runs before the members are destroyed, so the save lets go of the scene while the scene
    // still exists. A test may already have detached the save, which makes this a second detach.
    void TearDown() override { m_oSave.DetachFromScene(); }

    // Declared before the save, so it is built first and destroyed after it.
    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
    oCGoTestStateObject* m_pDoor = nullptr;
    oCGoTestStateObject* m_pLamp = nullptr;
    oCMonoStateStoreGo* m_pStore = nullptr;
    oCMultiStateStoreGo* m_pSwitch = nullptr;
    oCStateSave m_oSave;
};

// Nothing is collected by the reading save: its entries come from the serialized data alone, so
// what it restores must have survived the round trip.
TEST_F(oCStateSaveFixture, StoreThenApplyRestoresObjectsAndSwitchAfterAFileRoundTrip)
{
    // Position 1 differs from the 0 a new store starts with, so a restored position can be told
    // from a default one.
    m_pSwitch->Select(1);
    m_oSave.Collect();
    m_oSave.Store(oCString());
    ASSERT_EQ(m_oSave.GetMultiEntries().Count(), 1u);
    ASSERT_EQ(m_oSave.GetMonoEntries().Count(), 1u);
    EXPECT_STREQ(m_oSave.GetMultiEntries()[0]->m_pStore.GetPath().GetText(), "scene:Switch");
    EXPECT_STREQ(m_oSave.GetMonoEntries()[0]->m_pStore.GetPath().GetText(), "scene:Store");

    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // A new reader for each pass, so entries read from text cannot stand in for ones missing
        // from the binary form.
        oCStateSave oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&m_oSave, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&m_oSave, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        // Back pointers name the reader.
        ASSERT_EQ(oRead.GetMonoEntries().Count(), 1u);
        EXPECT_EQ(oRead.GetMultiEntries()[0]->GetOwner(), &oRead);
        oCMonoStateSaveEntry* pEntry = oRead.GetMonoEntries()[0];
        EXPECT_EQ(pEntry->GetOwner(), &oRead);
        ASSERT_EQ(pEntry->GetItems().Count(), 2u);
        for (const oCMonoStateSaveEntryItem* pItem : pEntry->GetItems())
            EXPECT_EQ(pItem->GetEntry(), pEntry);

        // The live values are moved away in each pass, since the pass before has already restored
        // them. With 10, 20 and position 0 in place, the expected 1, 2 and 1 can only come from
        // the record.
        m_pDoor->m_iValue = 10;
        m_pLamp->m_iValue = 20;
        m_pSwitch->Select(0);
        // The entries hold paths, so the reader needs a scene to resolve them in before it can
        // apply. The fixture's own save stays attached meanwhile; a scene takes several saves at
        // once.
        oRead.AttachToScene(&m_oTest.m_oScene);
        oRead.Apply(oCString());
        oRead.DetachFromScene();
        EXPECT_EQ(m_pDoor->m_iValue, 1);
        EXPECT_EQ(m_pLamp->m_iValue, 2);
        EXPECT_EQ(m_pSwitch->GetCurrentState(), 1u);
    }
}

// The door's state is applied first; what its load does to the save, the
// entry or their items decides what else this Apply reaches.
TEST_F(oCStateSaveFixture, AStateAppliedMayChangeOrDestroyTheSaveItIsAppliedFrom)
{
    // The changes range from losing the rest of the items to losing the save itself, so Apply has
    // to check after each load what is still there before it goes on.
    enum class eOnLoad
    {
        ClearsTheItems,
        StoresAgain,
        RebuildsTheItemsInPlace,
        ClearsTheEntries,
        DestroysTheSave,
    };
    // The last field tells whether the lamp's item, second after the door's, is still reached by
    // the Apply that was under way.
    struct oSCase
    {
        eOnLoad m_eOnLoad;
        const char* m_pName;
        bool m_bLampLoaded;
    };
    const oSCase aCases[] = {
        {eOnLoad::ClearsTheItems, "clears the entry's items", false},
        {eOnLoad::StoresAgain, "stores again (the items stay, one is added)", true},
        {eOnLoad::RebuildsTheItemsInPlace, "clears the items and stores new ones", false},
        {eOnLoad::ClearsTheEntries, "clears the save's entries", false},
        {eOnLoad::DestroysTheSave, "destroys the save", false},
    };
    // Numbers the bells. The store is shared by all cases and keeps each bell it was given, so
    // each case needs a name of its own: Bell0, Bell1 and so on.
    int iCase = 0;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Made with new because one case deletes the save from inside its own Apply.
        oCStateSave* pSave = new oCStateSave();
        pSave->AttachToScene(&m_oTest.m_oScene);
        pSave->Collect();
        pSave->Store(oCString());
        // An object the store lists from now on: the save has no item of it.
        const std::string sBell = "Bell" + std::to_string(iCase++);
        // Created after Store, so the record has no item for the bell until something stores
        // again.
        oCGoTestStateObject* pBell = oCGoStateTestScene::AddValue(m_pLevel, sBell.c_str(), 3);
        m_pStore->AddEntry(oSStringRef(("L1:" + sBell).c_str()));
        ASSERT_EQ(pSave->GetMonoEntries().Count(), 1u);
        const oCTVector<oCMonoStateSaveEntryItem*>& rvItems = pSave->GetMonoEntries()[0]->GetItems();
        // At least two, not exactly two: the second case already stores Door, Lamp and Bell0,
        // which makes three items. The two checks below only need the door and lamp to come first.
        ASSERT_GE(rvItems.Count(), 2u);
        ASSERT_STREQ(rvItems[0]->m_pObject.GetPath().GetText(), "L1:Door");
        ASSERT_STREQ(rvItems[1]->m_pObject.GetPath().GetText(), "L1:Lamp");
        // Load counts run on through the cases, so each case compares against the counts taken
        // here.
        const std::int32_t iLampLoads = m_pLamp->m_iLoads, iBellLoads = pBell->m_iLoads;
        // Captures by reference: the hook works on this case's save, and setting the pointer to
        // null in it is seen by the code after Apply.
        m_pDoor->m_fnOnLoad = [&](oCGoTestStateObject&)
        {
            // The hook acts once. The second Apply below may load the door again and must not
            // repeat the change.
            m_pDoor->m_fnOnLoad = nullptr;
            oCMonoStateSaveEntry* pEntry = pSave->GetMonoEntries()[0];
            switch (rCase.m_eOnLoad)
            {
            case eOnLoad::ClearsTheItems: pEntry->ClearItems(); break;
            // Existing items are reused and the bell's is appended, so the lamp's item stays valid
            // at index 1 and is still applied, while the bell's waits for the next Apply.
            case eOnLoad::StoresAgain: pSave->Store(oCString()); break;
            // The entry ends up with as many items as before or more, so index 1 is in range
            // again. The lamp must still not be loaded, which an Apply that only compares its
            // index with the count would get wrong.
            case eOnLoad::RebuildsTheItemsInPlace:
                pEntry->ClearItems();
                pSave->Store(oCString());
                break;
            case eOnLoad::ClearsTheEntries: pSave->ClearEntries(); break;
            case eOnLoad::DestroysTheSave:
                // Detached first, so the scene keeps no tie to a deleted save. The null pointer
                // then tells the rest of the case that there is no save left to use.
                pSave->DetachFromScene();
                delete pSave;
                pSave = nullptr;
                break;
            }
        };
        const std::int32_t iDoorLoads = m_pDoor->m_iLoads;
        pSave->Apply(oCString());
        // Cleared here as well, because the lambda refers to locals of this case and must not
        // outlive them if the door was never loaded.
        m_pDoor->m_fnOnLoad = nullptr;
        // Exactly one load in each case: storing again or rebuilding the items must not make the
        // running Apply start over.
        EXPECT_EQ(m_pDoor->m_iLoads, iDoorLoads + 1);
        EXPECT_EQ(m_pLamp->m_iLoads, iLampLoads + (rCase.m_bLampLoaded ? 1 : 0));
        EXPECT_EQ(pBell->m_iLoads, iBellLoads); // an item added meanwhile waits
        if (!pSave)
            continue;
        // Only the two cases that stored again have an item for the bell. After the other two the
        // record is empty, and a second Apply would have nothing to load.
        if (rCase.m_eOnLoad != eOnLoad::ClearsTheItems && rCase.m_eOnLoad != eOnLoad::ClearsTheEntries)
        {
            pSave->Apply(oCString());
            EXPECT_EQ(pBell->m_iLoads, iBellLoads + 1);
        }
        pSave->DetachFromScene();
        delete pSave;
    }
}

// The switches' positions are applied first, the newest store's first: the
// door's state, applied for "Switch2", is loaded first, and what its load
// does to the save decides what else this Apply reaches ("Switch" applies
// the lamp's, then the mono entry restores both).
TEST_F(oCStateSaveFixture, AStoreAppliedMayChangeOrDestroyTheSaveItIsAppliedFrom)
{
    // The same kinds of change as for items, made one level higher: to the list of entries while
    // Apply walks through it.
    enum class eOnLoad
    {
        ClearsTheEntries,
        CollectsANewStore,
        RebuildsTheEntriesInPlace,
        DestroysTheSave,
    };
    // The expected numbers separate the two sources of a value: position 1 of a switch gives the
    // door 11 or the lamp 21, the mono record gives them 1 and 2.
    struct oSCase
    {
        eOnLoad m_eOnLoad;
        const char* m_pName;
        std::int32_t m_iLampLoads; // by this Apply
        std::int32_t m_iDoorValue; // after it
        std::uint32_t m_uEntriesAfter;
    };
    // Traced for the new store: Switch2 loads 11 into the door, Switch loads 21 into the lamp,
    // then the mono entry loads 1 and 2, so the lamp is loaded twice and the door ends at 1. Where
    // the entries are cleared or rebuilt, Apply stops after Switch2: no lamp load, and the door
    // keeps 11. The last count is not read when the save is gone.
    const oSCase aCases[] = {
        {eOnLoad::ClearsTheEntries, "clears the save's entries", 0, 11, 0},
        {eOnLoad::CollectsANewStore, "collects a new store (its entry waits)", 2, 1, 3},
        {eOnLoad::RebuildsTheEntriesInPlace, "clears the entries and collects new ones", 0, 11, 2},
        {eOnLoad::DestroysTheSave, "destroys the save", 0, 11, 0},
    };
    // An apply object on the switch: one target, state k gives it a_aiValues[k].
    const auto fnAddApply = [this](const char* a_pStore, const char* a_pTarget, std::initializer_list<int> a_aiValues)
    {
        auto* pApply = static_cast<oCMultiStateApplyGo*>(oCreateSerializable(oCMultiStateApplyGo::GetStaticMetaClass()));
        pApply->m_pStore.SetPath(oSStringRef(a_pStore));
        auto* pTarget = static_cast<oCStateApplyTarget*>(oCreateSerializable(oCStateApplyTarget::GetStaticMetaClass()));
        pTarget->m_pObject.SetPath(oSStringRef(a_pTarget));
        pApply->AddTarget(pTarget);
        // The states are added in the order of the values, so a value's index is the store
        // position that applies it: with {10, 11}, position 1 gives 11.
        for (const int iValue : a_aiValues)
        {
            auto* pState = static_cast<oCStateApplyState*>(oCreateSerializable(oCStateApplyState::GetStaticMetaClass()));
            auto* pGoState = static_cast<oCGoTestState*>(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
            pGoState->m_iValue = iValue;
            // One target means one slot per state; slot 0 belongs to target 0.
            pState->m_oState.m_vpGoStates.Add(pGoState);
            pApply->AddState(pState);
        }
        m_pLevel->m_oLevel.AddObject(pApply);
    };
    // Added after Switch and therefore the newer of the two, which puts its entry first in the
    // save. The hook on the door depends on that order, and the check on entry 0 below guards it.
    oCMultiStateStoreGo* pSwitch2 = oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "Switch2");
    fnAddApply("level:Switch2", "level:Door", {10, 11});
    fnAddApply("level:Switch", "level:Lamp", {20, 21});
    // The two checks after Start make sure that each switch knows its apply object. Without that
    // link a position would reach neither the door nor the lamp, and the load counts would mean
    // nothing.
    m_oTest.m_oScene.Start();
    ASSERT_EQ(m_pSwitch->GetApplyObjects().GetCount(), 1u);
    ASSERT_EQ(pSwitch2->GetApplyObjects().GetCount(), 1u);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Positions are selected before the values are set, so whatever selecting gives the door
        // and the lamp is overwritten and the mono record holds 1 and 2. Both switches stand at 1
        // when the save stores them.
        m_pSwitch->Select(1);
        pSwitch2->Select(1);
        m_pDoor->m_iValue = 1;
        m_pLamp->m_iValue = 2;
        oCStateSave* pSave = new oCStateSave();
        pSave->AttachToScene(&m_oTest.m_oScene);
        pSave->Collect();
        pSave->Store(oCString());
        ASSERT_EQ(pSave->GetMultiEntries().Count(), 2u);
        ASSERT_STREQ(pSave->GetMultiEntries()[0]->m_pStore.GetPath().GetText(), "scene:Switch2");
        // A store the save has no entry of yet (it goes after the case).
        oCMultiStateStoreGo* pNew = nullptr;
        m_pDoor->m_fnOnLoad = [&](oCGoTestStateObject&)
        {
            m_pDoor->m_fnOnLoad = nullptr;
            switch (rCase.m_eOnLoad)
            {
            case eOnLoad::ClearsTheEntries: pSave->ClearEntries(); break;
            case eOnLoad::CollectsANewStore:
                // The store appears while Apply is running. Its entry goes to the end of the list,
                // where an Apply that read the count anew at each step would run into it.
                pNew = oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "Switch3");
                pSave->Collect();
                break;
            case eOnLoad::RebuildsTheEntriesInPlace:
                // Two entries come back, as many as there were, so neither the count nor the index
                // shows that the old ones are gone.
                pSave->ClearEntries();
                pSave->Collect();
                break;
            case eOnLoad::DestroysTheSave:
                pSave->DetachFromScene();
                delete pSave;
                pSave = nullptr;
                break;
            }
        };
        // Taken after the setup, so loads caused by selecting the positions are not counted.
        const std::int32_t iLampLoads = m_pLamp->m_iLoads;
        pSave->Apply(oCString());
        m_pDoor->m_fnOnLoad = nullptr;
        if (pNew)
        {
            // Removed so that the next case again finds exactly two multi stores. The save's entry
            // for it remains, which is why three entries are still expected below.
            m_pLevel->m_oLevel.RemoveObject(pNew);
            oDestroySerializable(pNew);
        }
        EXPECT_EQ(m_pLamp->m_iLoads - iLampLoads, rCase.m_iLampLoads);
        EXPECT_EQ(m_pDoor->m_iValue, rCase.m_iDoorValue);
        if (!pSave)
            continue;
        // What was added meanwhile is applied by the next Apply.
        EXPECT_EQ(pSave->GetMultiEntries().Count(), rCase.m_uEntriesAfter);
        pSave->DetachFromScene();
        delete pSave;
    }
}

// The entries of a save being applied are not swapped (what the Apply calls
// may ask for it, as a save slot's take of a read record does): the swap is
// refused, and the Apply goes on with the save's own record, whole.
TEST_F(oCStateSaveFixture, AStateAppliedCannotSwapTheEntriesOfTheSaveItIsAppliedFrom)
{
    // The swap is tried from both sides and after a nested Apply, since each of these could get
    // past a check made in only one place.
    enum class eOnLoad
    {
        SwapsWithAScratchThatGoes,
        TheScratchSwapsWithIt,
        AppliesAgainThenSwaps,
    };
    // The last field is the number of times the lamp is loaded. It is 2 where the hook applies the
    // save again: once in the inner Apply and once when the outer one goes on.
    struct oSCase
    {
        eOnLoad m_eOnLoad;
        const char* m_pName;
        std::int32_t m_iLampApplies;
    };
    const oSCase aCases[] = {
        {eOnLoad::SwapsWithAScratchThatGoes, "swaps with a scratch save that goes", 1},
        {eOnLoad::TheScratchSwapsWithIt, "the scratch save swaps with it", 1},
        {eOnLoad::AppliesAgainThenSwaps, "applies it again, then swaps", 2},
    };
    m_oSave.Collect();
    m_oSave.Store(oCString());
    ASSERT_EQ(m_oSave.GetMonoEntries().Count(), 1u);
    // Kept to compare pointers later: equal values would not prove that the entries themselves
    // stayed in this save.
    const oCMonoStateSaveEntry* pOwn = m_oSave.GetMonoEntries()[0];
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Another record: door 10, lamp 20.
        oCStateSave* pScratch = new oCStateSave();
        pScratch->AttachToScene(&m_oTest.m_oScene);
        m_pDoor->m_iValue = 10;
        m_pLamp->m_iValue = 20;
        pScratch->Collect();
        pScratch->Store(oCString());
        ASSERT_EQ(pScratch->GetMonoEntries().Count(), 1u);
        const oCMonoStateSaveEntry* pOther = pScratch->GetMonoEntries()[0];
        // Zero belongs to neither record, so after Apply the values 1 and 2 show the save's own
        // record and 10 and 20 the other one.
        m_pDoor->m_iValue = m_pLamp->m_iValue = 0;
        const std::int32_t iLampLoads = m_pLamp->m_iLoads;
        int iSwaps = 0, iRefused = 0;
        m_pDoor->m_fnOnLoad = [&](oCGoTestStateObject&)
        {
            m_pDoor->m_fnOnLoad = nullptr;
            // The state is visible from inside a load, which is how code called by Apply can tell
            // that the save is busy.
            EXPECT_TRUE(m_oSave.IsApplied());
            // The inner Apply runs to its end before the swap is tried. The swap must still be
            // refused, so the end of an inner Apply may not mark the save as free while the outer
            // one is running.
            if (rCase.m_eOnLoad == eOnLoad::AppliesAgainThenSwaps)
                m_oSave.Apply(oCString());
            // In one case the busy save is the argument, not the object called, so the swap has to
            // check both sides.
            const bool bSwapped = rCase.m_eOnLoad == eOnLoad::TheScratchSwapsWithIt ? pScratch->SwapEntries(m_oSave)
                                                                                   : m_oSave.SwapEntries(*pScratch);
            ++(bSwapped ? iSwaps : iRefused);
            // Deleting the scratch takes its entries along. Had the swap been made, those would be
            // the very entries the outer Apply is walking through.
            if (rCase.m_eOnLoad == eOnLoad::SwapsWithAScratchThatGoes)
            {
                pScratch->DetachFromScene();
                delete pScratch;
                pScratch = nullptr;
            }
        };
        m_oSave.Apply(oCString());
        m_pDoor->m_fnOnLoad = nullptr;
        EXPECT_EQ(iSwaps, 0);
        EXPECT_EQ(iRefused, 1);
        // The mark is gone once the outermost Apply returns, also after the nested case.
        EXPECT_FALSE(m_oSave.IsApplied());
        ASSERT_EQ(m_oSave.GetMonoEntries().Count(), 1u);
        EXPECT_EQ(m_oSave.GetMonoEntries()[0], pOwn);
        // The whole record applied: the lamp too, with the save's own value.
        EXPECT_EQ(m_pLamp->m_iLoads, iLampLoads + rCase.m_iLampApplies);
        EXPECT_EQ(m_pDoor->m_iValue, 1);
        EXPECT_EQ(m_pLamp->m_iValue, 2);
        // Only the case that deleted its scratch stops here; the others go on to make the swap for
        // real.
        if (!pScratch)
            continue;
        // Once the Apply is over, the swap is made.
        EXPECT_EQ(pScratch->GetMonoEntries()[0], pOther);
        // The swap exchanges the entries themselves, so the pointer seen in the scratch now turns
        // up in this save, and applying it gives the lamp 20.
        ASSERT_TRUE(m_oSave.SwapEntries(*pScratch));
        EXPECT_EQ(m_oSave.GetMonoEntries()[0], pOther);
        m_oSave.Apply(oCString());
        EXPECT_EQ(m_pLamp->m_iValue, 20);
        // Swapped back, so the next case starts with the save's own record and the scratch is
        // deleted with its own entries.
        ASSERT_TRUE(m_oSave.SwapEntries(*pScratch));
        pScratch->DetachFromScene();
        delete pScratch;
    }
}

// Whether an object counts as added for saving follows from the mono stores of the whole scene, by
// the object an entry resolves to and not by a matching name.
TEST_F(oCStateSaveFixture, ObjectsListedByAMonoStoreAreAddedForSave)
{
    // Same name in another level: the entry "L1:Door" resolves to L1's door.
    oSLoadedLevel* pOther = m_oTest.NewLevel("L2");
    oCGoTestStateObject* pOtherDoor = oCGoStateTestScene::AddValue(pOther, "Door", 3);
    EXPECT_TRUE(m_pDoor->IsAddedForSave());
    EXPECT_TRUE(m_pLamp->IsAddedForSave());
    EXPECT_FALSE(pOtherDoor->IsAddedForSave());
    EXPECT_FALSE(m_pSwitch->IsAddedForSave());
    // A second store, newest first in the scene's list, reaches the switch.
    oCMonoStateStoreGo* pSecond = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pOther, "Store2");
    // The store is in L2 and names an object in L1: where a store lives does not limit what it can
    // list.
    pSecond->AddEntry(oSStringRef("L1:Switch"));
    EXPECT_TRUE(m_pSwitch->IsAddedForSave());
    // The first store still counts, so the search does not end at the newest store when that one
    // does not list the object.
    EXPECT_TRUE(m_pDoor->IsAddedForSave());
}

// Storing again updates the record in place. A state is kept as long as its class is exactly the
// one the object saves now, and is replaced otherwise.
TEST_F(oCStateSaveFixture, StoringTwiceReusesItemsAndReplacesOnlyAStateOfAnotherClass)
{
    m_oSave.Collect();
    m_oSave.Store(oCString());
    oCMonoStateSaveEntry* pEntry = m_oSave.GetMonoEntries()[0];
    ASSERT_EQ(pEntry->GetItems().Count(), 2u);
    oIGoState* pDoorState = pEntry->GetItems()[0]->m_pState;
    // The new class derives from the one stored before, so the lamp shows that a related class is
    // not enough to keep the state.
    m_pLamp->m_pStateClass = oCGoTestOtherState::GetStaticMetaClass();
    m_pDoor->m_iValue = 5;
    m_oSave.Collect();
    m_oSave.Store(oCString());
    ASSERT_EQ(m_oSave.GetMonoEntries().Count(), 1u);
    ASSERT_EQ(pEntry->GetItems().Count(), 2u);
    // The same state object, now holding 5: its contents were written anew without allocating
    // another.
    EXPECT_EQ(pEntry->GetItems()[0]->m_pState, pDoorState);
    EXPECT_EQ(static_cast<oCGoTestState*>(pDoorState)->m_iValue, 5);
    EXPECT_NE(pEntry->GetItems()[1]->m_pState->GetMetaClass(), oCGoTestState::GetStaticMetaClass());
    EXPECT_EQ(pEntry->GetItems()[1]->m_pState->GetMetaClass(), oCGoTestOtherState::GetStaticMetaClass());
    // No item keeps a link.
    for (const oCMonoStateSaveEntryItem* pItem : pEntry->GetItems())
        EXPECT_FALSE(pItem->m_pObject.IsLinked());
}

// An object that offers no state class still gets its item, so the record shows that it was seen
// but had nothing to save.
TEST_F(oCStateSaveFixture, ObjectWithoutStateKeepsAnItemWithoutState)
{
    m_pLamp->m_pStateClass = nullptr;
    m_oSave.Collect();
    m_oSave.Store(oCString());
    const oCMonoStateSaveEntry* pEntry = m_oSave.GetMonoEntries()[0];
    ASSERT_EQ(pEntry->GetItems().Count(), 2u);
    EXPECT_NE(pEntry->GetItems()[0]->m_pState, nullptr);
    EXPECT_EQ(pEntry->GetItems()[1]->m_pState, nullptr);
    oCString sLabel;
    // The label counts the items that have a state: the door has one and the lamp has none, which
    // makes 1 of 2.
    pEntry->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "scene:Store: 1/2 entries saved");
}

TEST_F(oCStateSaveFixture, ApplySkipsAStateOfAClassTheObjectDoesNotSave)
{
    m_oSave.Collect();
    m_oSave.Store(oCString());
    m_pDoor->m_iValue = 7;
    // The saved state is a base of the new class: not applied.
    m_pDoor->m_pStateClass = oCGoTestOtherState::GetStaticMetaClass();
    m_oSave.Apply(oCString());
    EXPECT_EQ(m_pDoor->m_iValue, 7);
    // The hooks and counters are new for each test, so these are absolute counts. The door's item
    // is skipped, and the lamp's after it is still applied.
    EXPECT_EQ(m_pDoor->m_iLoads, 0);
    EXPECT_EQ(m_pLamp->m_iLoads, 1);
}

TEST_F(oCStateSaveFixture, StoreWithoutNameIsNeverCollectedAndCollectAddsOnlyNewStores)
{
    // Entries refer to their store by a path such as scene:Switch, and a store without a name has
    // nothing to put after the colon.
    auto* pNameless = oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "");
    (void)pNameless;
    m_oSave.Collect();
    m_oSave.Collect();
    EXPECT_EQ(m_oSave.GetMultiEntries().Count(), 1u);
    EXPECT_EQ(m_oSave.GetMonoEntries().Count(), 1u);
    // A store found by a later Collect goes to the end, so entries already there keep their index.
    // Within a single Collect the newest store comes first.
    oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "Second");
    m_oSave.Collect();
    ASSERT_EQ(m_oSave.GetMultiEntries().Count(), 2u);
    EXPECT_STREQ(m_oSave.GetMultiEntries()[1]->m_pStore.GetPath().GetText(), "scene:Second");
}

TEST_F(oCStateSaveFixture, LevelChangesMarkTheSaveForResolutionUntilTheNextCollect)
{
    // L1 was loaded before the save was attached, so it does not count as a change.
    EXPECT_FALSE(m_oSave.IsReResolvePending());
    m_oTest.NewLevel("L2");
    EXPECT_TRUE(m_oSave.IsReResolvePending());
    m_oSave.Collect();
    EXPECT_FALSE(m_oSave.IsReResolvePending());
    // Once detached, the save no longer hears of level changes, and loading L3 leaves the mark as
    // it was.
    m_oSave.DetachFromScene();
    m_oTest.NewLevel("L3");
    EXPECT_FALSE(m_oSave.IsReResolvePending());
}

// A level name limits storing and applying to the objects of that level;
// a store restricted to another level is left alone.
TEST(oCStateSaveLevels, LevelNameLimitsStoreAndApply)
{
    // Gate is listed by both stores, Door only by the open one, so each filter has something to
    // let through and something to hold back.
    oCGoStateTestScene oTest;
    oSLoadedLevel* pA = oTest.NewLevel("A");
    oSLoadedLevel* pB = oTest.NewLevel("B");
    oCGoTestStateObject* pInA = oCGoStateTestScene::AddValue(pA, "Door", 1);
    oCGoTestStateObject* pInB = oCGoStateTestScene::AddValue(pB, "Gate", 2);
    auto* pOpen = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pA, "Open");
    pOpen->AddEntry(oSStringRef("A:Door"));
    pOpen->AddEntry(oSStringRef("B:Gate"));
    auto* pOnlyB = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pB, "OnlyB");
    pOnlyB->m_sRestrictToLevel = oCString("B");
    pOnlyB->AddEntry(oSStringRef("B:Gate"));

    oCStateSave oSave;
    oSave.AttachToScene(&oTest.m_oScene);
    oSave.Collect();
    // Collect does not look at levels, so both stores have an entry. Only Store is limited: the
    // open store gets an item for A:Door and none for B:Gate, and OnlyB gets no item at all.
    oSave.Store(oCString("A"));
    ASSERT_EQ(oSave.GetMonoEntries().Count(), 2u);
    for (const oCMonoStateSaveEntry* pEntry : oSave.GetMonoEntries())
    {
        SCOPED_TRACE(pEntry->m_pStore.GetPath().GetText());
        const bool bOpen = pEntry->m_pStore.GetPath().Equals(oCString("scene:Open"));
        ASSERT_EQ(pEntry->GetItems().Count(), bOpen ? 1u : 0u);
        if (bOpen)
        {
            EXPECT_STREQ(pEntry->GetItems()[0]->m_pObject.GetPath().GetText(), "A:Door");
        }
    }

    // An empty name sets no limit, so the record now covers both levels before the live values are
    // changed.
    oSave.Store(oCString());
    pInA->m_iValue = 10;
    pInB->m_iValue = 20;
    // B:Gate goes back to 2 while A:Door keeps its 10, until the Apply for level A restores it to
    // 1.
    oSave.Apply(oCString("B"));
    EXPECT_EQ(pInA->m_iValue, 10);
    EXPECT_EQ(pInB->m_iValue, 2);
    oSave.Apply(oCString("A"));
    EXPECT_EQ(pInA->m_iValue, 1);
    oSave.DetachFromScene();
}

TEST_F(oCStateSaveFixture, CheckReportsSceneItemsAndObjectsTheSaveMisses)
{
    m_oSave.Collect();
    m_oSave.Store(oCString());
    // Listed only after Store, so the save has no item for the switch and the check must say so.
    m_pStore->AddEntry(oSStringRef("L1:Switch"));
    // One changed path leads to two reports: the item is now a scene reference, and the store's
    // entry L1:Door no longer has an item with its path.
    m_oSave.GetMonoEntries()[0]->GetItems()[0]->m_pObject.SetPath(oSStringRef("scene:Door"));
    oSCheckReport oReport;
    m_oSave.CheckData(oReport);
    // Each report becomes one line of severity, colon and text, so a search can test both
    // together. Scene references come with severity 2 and missing entries with 0.
    std::string sAll;
    for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
        sAll += std::to_string(pEntry->m_uSeverity) + ":" + pEntry->m_sText.GetText() + "\n";
    EXPECT_NE(sAll.find("2:Found scene references in scene:Store\n"), std::string::npos) << sAll;
    EXPECT_NE(sAll.find("0:Save misses entry for L1:Door of scene:Store\n"), std::string::npos) << sAll;
    EXPECT_NE(sAll.find("0:Save misses entry for L1:Switch of scene:Store\n"), std::string::npos) << sAll;
    // The lamp's item still matches its entry, so nothing may be reported about it.
    EXPECT_EQ(sAll.find("L1:Lamp"), std::string::npos) << sAll;
}

// A save that was never attached to a scene can be written and read. Writing the read copy again
// and comparing the texts also shows differences that the two empty checks would miss.
TEST(oCStateSaveFile, NewSaveStoresTwoEmptyVectorsAndReadsBackEqual)
{
    oCStateSave oSave;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSave, sText));
    oCStateSave oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_TRUE(oRead.GetMultiEntries().IsEmpty());
    EXPECT_TRUE(oRead.GetMonoEntries().IsEmpty());
    oCString sAgain;
    ASSERT_TRUE(SaveToText(&oRead, sAgain));
    EXPECT_STREQ(sAgain.GetText(), sText.GetText());
}

// Saves of class version 1.1 could name one store twice: the last entry of
// each store path wins. Version 1.2 keeps every entry.
TEST(oCStateSaveFile, OldVersionKeepsOnlyTheLastMonoEntryOfEachStore)
{
    oCStateSave oSave;
    oCGoStateTestScene oTest;
    oSLoadedLevel* pLevel = oTest.NewLevel("L");
    auto* pStore = oCGoStateTestScene::Add<oCMonoStateStoreGo>(pLevel, "Store");
    pStore->AddEntry(oSStringRef("L:Door"));
    oCGoStateTestScene::AddValue(pLevel, "Door", 3);
    oSave.AttachToScene(&oTest.m_oScene);
    oSave.Collect();
    oSave.Store(oCString());
    oSave.DetachFromScene();
    oCString sOne;
    ASSERT_TRUE(SaveToText(&oSave, sOne));
    // A second save whose entries are the first one's twice, the second
    // without items: built by hand from the text form.
    oCStateSave oTwice;
    ASSERT_TRUE(LoadFromText(sOne, &oTwice));
    // The second entry differs from the first by having no items, which later shows which of the
    // two was kept.
    auto* pEmpty = static_cast<oCMonoStateSaveEntry*>(oCreateSerializable(oCMonoStateSaveEntry::GetStaticMetaClass()));
    pEmpty->m_pStore.SetPath(oSStringRef("scene:Store"));
    // The getter is read-only, and Collect would not add a second entry for a known store, so the
    // duplicate is put into the list directly.
    const_cast<oCTVector<oCMonoStateSaveEntry*>&>(oTwice.GetMonoEntries()).Add(pEmpty);
    oCString sTwice;
    ASSERT_TRUE(SaveToText(&oTwice, sTwice));
    std::string sOld(sTwice.GetText());
    // The written text names the class with its id and version, and this tag is the place to
    // change the version.
    const std::string sClass = "oCStateSave[" + std::to_string(oCStateSave::ClassId) + "](1.2)";
    const std::size_t uAt = sOld.find(sClass);
    ASSERT_NE(uAt, std::string::npos) << sOld;
    std::string sNew = sOld;
    // The tag ends in "2)", so two characters back from its end is the minor version, and 1.2
    // becomes 1.1. The rest of the text stays the same.
    sOld.replace(uAt + sClass.size() - 2, 1, "1");

    for (const auto& [sFile, uEntries] : {std::pair{sNew, 2u}, std::pair{sOld, 1u}})
    {
        oCStateSave oRead;
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oRead));
        ASSERT_EQ(oRead.GetMonoEntries().Count(), uEntries);
        // The last entry has no items in either version. In the old one it is also the only entry,
        // so the later duplicate was kept and the first, which holds the door's item, was dropped.
        EXPECT_TRUE(oRead.GetMonoEntries()[uEntries - 1]->GetItems().IsEmpty());
    }
}
} // namespace oStateSaveTest
