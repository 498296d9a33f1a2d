/*
 * Checks the game state classes through the reflection registry, then the run-level state by
 * itself. The table test fixes each listed class's name, identifier, base and abstract flag, and
 * the next one shows that abstract classes are left out of the creatable list. The last test swaps
 * the level loading functions for recording ones and pushes and pops the state in a game, so that
 * load and unload can be read back in order.
 */
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oCAutoPopPictureGs.h"
#include "Engine/Game/oCConsolesRootGs.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCGameCreditsGs.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oCGameOptionsMenuGs.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Game/oCRunLevelGs.h"
#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIWindowDescGs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(oEngineGameStates, EveryClassIsDeclaredWithItsIdBaseAndAbstractFlag)
{
    struct oSCase
    {
        oIMetaClass* m_pClass;
        const char* m_pName;
        uint32_t m_uId;
        oIMetaClass* m_pBase;
        bool m_bAbstract;
    };
    // The root of the hierarchy, and the one case in the table whose base is null.
    oIMetaClass* pState = oIGameState::GetStaticMetaClass();
    const oSCase aCases[] = {
        {pState, "oIGameState", 5790, nullptr, true},
        {oCConsolesRootGs::GetStaticMetaClass(), "oCConsolesRootGs", 256742882, pState, true},
        {oCEngagementGs::GetStaticMetaClass(), "oCEngagementGs", 22183416, pState, false},
        {oCGameMainMenuGs::GetStaticMetaClass(), "oCGameMainMenuGs", 267001384, oIWindowDescGs::GetStaticMetaClass(),
         false},
        {oCGameOptionsMenuGs::GetStaticMetaClass(), "oCGameOptionsMenuGs", 244997077, pState, false},
        {oCModalSystemMessageGs::GetStaticMetaClass(), "oCModalSystemMessageGs", 256487094, pState, false},
        {oCAutoPopPictureGs::GetStaticMetaClass(), "oCAutoPopPictureGs", 152619491, oIAutoPopGs::GetStaticMetaClass(),
         false},
        {oCGamePlayGs::GetStaticMetaClass(), "oCGamePlayGs", 266377384, pState, false},
        {oCRunLevelGs::GetStaticMetaClass(), "oCRunLevelGs", 740, pState, false},
        {oCGameCreditsGs::GetStaticMetaClass(), "oCGameCreditsGs", 267377384, pState, false},
        {oIWindowDescGs::GetStaticMetaClass(), "oIWindowDescGs", 521, pState, true},
        {oIAutoPopGs::GetStaticMetaClass(), "oIAutoPopGs", 138715761, pState, true},
    };
    for (const oSCase& rCase : aCases)
    {
        // Stops the test on a null class, as the checks below go through the pointer.
        ASSERT_NE(rCase.m_pClass, nullptr) << rCase.m_pName;
        EXPECT_STREQ(rCase.m_pClass->GetNameText(), rCase.m_pName);
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId) << rCase.m_pName;
        // The lookup must give back this very class object, so of two classes sharing an
        // identifier at least one would fail here.
        EXPECT_EQ(oFindMetaClassById(rCase.m_uId), rCase.m_pClass) << rCase.m_pName;
        EXPECT_EQ(rCase.m_pClass->GetBase(), rCase.m_pBase) << rCase.m_pName;
        EXPECT_EQ(rCase.m_pClass->HasFlag(oEMetaItemFlag::Abstract), rCase.m_bAbstract) << rCase.m_pName;
    }
}

TEST(oEngineGameStates, OnlyConcreteStatesAreCreatable)
{
    oCTVector<oIMetaClass*> vCreatable;
    // The final false leaves the abstract classes out of the result.
    oGetDerivedMetaClasses(oIGameState::GetStaticMetaClass(), vCreatable, false);
    std::vector<std::string> vNames;
    for (uint32_t uIndex = 0; uIndex < vCreatable.Count(); ++uIndex)
        vNames.push_back(vCreatable[uIndex]->GetNameText());
    // Names are searched for one by one instead of comparing the whole list, so other state
    // classes registered in the same process do not break the test.
    for (const char* pName : {"oCEngagementGs", "oCGameMainMenuGs", "oCGameOptionsMenuGs", "oCModalSystemMessageGs",
                              "oCAutoPopPictureGs", "oCGamePlayGs", "oCRunLevelGs", "oCGameCreditsGs"})
        EXPECT_NE(std::find(vNames.begin(), vNames.end(), pName), vNames.end()) << pName;
    for (const char* pName : {"oIGameState", "oCConsolesRootGs", "oIWindowDescGs", "oIAutoPopGs"})
        EXPECT_EQ(std::find(vNames.begin(), vNames.end(), pName), vNames.end()) << pName;
}

TEST(oEngineGameStates, RunLevelStateIsCreatedByIdentifierEmpty)
{
    // 740 is the identifier the table above gives for oCRunLevelGs.
    oIMetaClass* pClass = oFindMetaClassById(740);
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->Construct(nullptr), nullptr); // null storage: nothing
    oIGameState* pState = static_cast<oIGameState*>(pClass->CreateInstance());
    ASSERT_NE(pState, nullptr);
    // The static_cast that follows is unchecked. This comparison is what shows that the created
    // object really is a run-level state.
    EXPECT_EQ(pState->GetMetaClass(), oCRunLevelGs::GetStaticMetaClass());
    oCRunLevelGs* pRunLevel = static_cast<oCRunLevelGs*>(pState);
    EXPECT_TRUE(pRunLevel->GetLevelRef().IsEmpty());
    EXPECT_EQ(pRunLevel->GetLoadedLevel(), nullptr);
    EXPECT_EQ(pRunLevel->GetScene(), nullptr);
    // No game took this state over, so the test destroys it itself, through the base pointer.
    oMetaDelete(pState);
}

namespace
{
std::vector<std::string> s_vRunLevelCalls;
// A marker address that is compared and never dereferenced.
oSLoadedLevel* const s_pRunLevelHandle = reinterpret_cast<oSLoadedLevel*>(0x1000);
bool s_bRunLevelLoadFails = false;

// Stands in for the level loader. It writes one log line such as "load Town.level.ot on scene" and
// answers through the handle reference, where null means that the load failed.
void RunLevelTestLoad(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oSLoadedLevel*& a_rpHandle,
                      bool a_bActivate)
{
    s_vRunLevelCalls.push_back(std::string("load ") + a_rLevel.GetPath().GetText() + (a_bActivate ? " on" : " off") +
                               (a_pScene ? " scene" : ""));
    a_rpHandle = s_bRunLevelLoadFails ? nullptr : s_pRunLevelHandle;
}

void RunLevelTestUnload(oCGameScene*, const oCResourceRef& a_rLevel)
{
    s_vRunLevelCalls.push_back(std::string("unload ") + a_rLevel.GetPath().GetText());
}
} // namespace

TEST(oEngineGameStates, RunLevelStateHoldsItsLevelBetweenEnterAndLeave)
{
    const oSRunLevelRoad oRoad = {&RunLevelTestLoad, &RunLevelTestUnload};
    oSetRunLevelRoad(&oRoad);
    s_vRunLevelCalls.clear();
    oIGame oGame;
    oCGameScene* pScene = reinterpret_cast<oCGameScene*>(0x2000);
    // The failing load sits between two working ones, so the third turn also shows that a failure
    // leaves nothing behind for the next state.
    for (bool bFails : {false, true, false})
    {
        s_bRunLevelLoadFails = bFails;
        oCRunLevelGs* pState = oMetaNew<oCRunLevelGs>();
        pState->SetLevel(pScene, oCResourceRef(oSStringRef("Levels"), oSStringRef("Town.level.ot"), nullptr));
        // Pushing enters the state, which loads the level at once, so the handle can be read
        // without running a frame. The game owns the state from here on, and each turn needs a new
        // one.
        oGame.PushState(oSTime(), pState);
        EXPECT_EQ(pState->GetLoadedLevel(), bFails ? nullptr : s_pRunLevelHandle);
        oGame.PopAllStates(oSTime());
    }
    // Each load is followed by one unload, the failed second load included. The log holds the path
    // alone, without the archive "Levels".
    EXPECT_EQ(s_vRunLevelCalls, (std::vector<std::string>{"load Town.level.ot on scene", "unload Town.level.ot",
                                                          "load Town.level.ot on scene", "unload Town.level.ot",
                                                          "load Town.level.ot on scene", "unload Town.level.ot"}));
    // The functions were installed through the address of the local oRoad, so they are taken out
    // before it goes out of scope.
    oSetRunLevelRoad(nullptr);
}

