#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oCMultiStateApplyGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateCall.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <string>

namespace oMultiStateApplyTest
{
// Level "L": objects Door and Lamp (value 0), a switch "Switch", and a
// signal holder whose calls the tests fire.
class oCMultiStateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GoStateLoadLog().clear();
        m_pLevel = m_oTest.NewLevel("L");
        m_pDoor = oCGoStateTestScene::AddValue(m_pLevel, "Door", 0);
        m_pLamp = oCGoStateTestScene::AddValue(m_pLevel, "Lamp", 0);
        m_pSwitch = oCGoStateTestScene::Add<oCMultiStateStoreGo>(m_pLevel, "Switch");
        m_pSender = oCGoStateTestScene::Add<oCSpatiatializedEventReceiverGo>(m_pLevel, "Sender");
    }

    // An apply object on a_pszStorePath with one target and one state per
    // value (the target's value in that switch state).
    oCMultiStateApplyGo* AddApply(const char* a_pszName, const char* a_pszStorePath, const char* a_pszTarget,
                                  std::initializer_list<int> a_aiValues)
    {
        auto* pApply = static_cast<oCMultiStateApplyGo*>(oCreateSerializable(oCMultiStateApplyGo::GetStaticMetaClass()));
        return AddApplyIn(pApply, a_pszName, a_pszStorePath, a_pszTarget, a_aiValues);
    }
    // The same for an apply object already built.
    oCMultiStateApplyGo* AddApplyIn(oCMultiStateApplyGo* pApply, const char* a_pszName, const char* a_pszStorePath,
                                    const char* a_pszTarget, std::initializer_list<int> a_aiValues)
    {
        pApply->SetName(oCString(a_pszName));
        pApply->m_pStore.SetPath(oSStringRef(a_pszStorePath));
        auto* pTarget = static_cast<oCStateApplyTarget*>(oCreateSerializable(oCStateApplyTarget::GetStaticMetaClass()));
        pTarget->m_pObject.SetPath(oSStringRef(a_pszTarget));
        pApply->AddTarget(pTarget);
        for (int iValue : a_aiValues)
        {
            auto* pState = static_cast<oCStateApplyState*>(oCreateSerializable(oCStateApplyState::GetStaticMetaClass()));
            auto* pGoState = static_cast<oCGoTestState*>(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
            pGoState->m_iValue = iValue;
            pState->m_oState.m_vpGoStates.Add(pGoState);
            pApply->AddState(pState);
        }
        m_pLevel->m_oLevel.AddObject(pApply);
        return pApply;
    }

    // Fires a multi-state call on the switch and lets it run.
    void Fire(std::uint32_t a_uState, bool a_bApplyNow)
    {
        auto* pCall = static_cast<oCMultiStateCall*>(oCreateSerializable(oCMultiStateCall::GetStaticMetaClass()));
        pCall->m_pStore.SetPath(oSStringRef("level:Switch"));
        pCall->m_uState = a_uState;
        pCall->m_bApplyNow = a_bApplyNow;
        m_pSender->m_oSignal.AddCall(pCall, true);
        m_pSender->m_oSignal.InvokeNow(pCall, oSGameCallContext::Of(m_pSender, oCVec3(0.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(m_pSender->m_oSignal.Clear());
    }

    // What a hostile load does (the Lamp's, applied by Second, the first in
    // a store-wide walk).
    enum class oEAct
    {
        DetachFirst,
        DestroyFirst,
        DetachSecond,
        DestroyStore,
        AddOne,
        ReattachFirstAndApplyAgain,
        RebuildFirstAndApplyAgain,
    };
    // The loads of one store-wide apply of state 1 while the Lamp's load acts.
    std::string ApplyWithHostileLamp(oEAct a_eAct)
    {
        oCMultiStateApplyGo* pFirst = AddApply("First", "level:Switch", "level:Door", {10, 11});
        oCMultiStateApplyGo* pSecond = AddApply("Second", "level:Switch", "level:Lamp", {20, 21});
        m_oTest.m_oScene.Start();
        EXPECT_EQ(m_pSwitch->GetApplyObjects().GetCount(), 2u);
        oCMultiStateStoreGo* pSwitch = m_pSwitch;
        oSLoadedLevel* pLevel = m_pLevel;
        m_pLamp->m_fnOnLoad = [this, a_eAct, pFirst, pSecond, pSwitch, pLevel](oCGoTestStateObject& a_rLamp) {
            a_rLamp.m_fnOnLoad = nullptr;
            switch (a_eAct)
            {
            case oEAct::DetachFirst:
                pSwitch->DetachApplyObject(pFirst);
                pFirst->ForgetStore();
                break;
            case oEAct::DestroyFirst:
                pLevel->m_oLevel.RemoveObject(pFirst);
                oDestroySerializable(pFirst);
                break;
            case oEAct::DetachSecond:
                pSwitch->DetachApplyObject(pSecond);
                pSecond->ForgetStore();
                break;
            case oEAct::DestroyStore:
                pLevel->m_oLevel.RemoveObject(pSwitch);
                oDestroySerializable(pSwitch);
                break;
            case oEAct::AddOne:
                // Started by joining: it applies the switch's state itself.
                AddApply("Third", "level:Switch", "level:Door", {30, 31});
                break;
            case oEAct::ReattachFirstAndApplyAgain:
                pSwitch->DetachApplyObject(pFirst);
                pSwitch->AttachApplyObject(pFirst);
                pSwitch->Apply(0);
                break;
            case oEAct::RebuildFirstAndApplyAgain:
            {
                pLevel->m_oLevel.RemoveObject(pFirst);
                void* pStorage = dynamic_cast<void*>(pFirst);
                pFirst->~oCMultiStateApplyGo();
                auto* pRebuilt = new (pStorage) oCMultiStateApplyGo;
                ASSERT_EQ(pRebuilt, pFirst);
                AddApplyIn(pRebuilt, "Rebuilt", "level:Switch", "level:Door", {40, 41});
                pSwitch->Apply(0);
                break;
            }
            }
        };
        GoStateLoadLog().clear();
        m_pSwitch->Apply(1);
        const std::string sLoads = GoStateLoadLog();
        if (a_eAct == oEAct::DestroyStore)
        {
            EXPECT_EQ(pFirst->GetAttachedStore(), nullptr);
            EXPECT_EQ(pSecond->GetAttachedStore(), nullptr);
            m_pSwitch = nullptr;
        }
        m_oTest.m_oScene.Stop();
        return sLoads;
    }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
    oCGoTestStateObject* m_pDoor = nullptr;
    oCGoTestStateObject* m_pLamp = nullptr;
    oCMultiStateStoreGo* m_pSwitch = nullptr;
    oCSpatiatializedEventReceiverGo* m_pSender = nullptr;
};

TEST_F(oCMultiStateFixture, ApplyObjectAppliesTheSwitchStateWhenItStarts)
{
    m_pSwitch->Select(1);
    AddApply("A", "level:Switch", "level:Door", {10, 11});
    EXPECT_EQ(m_pDoor->m_iValue, 0);
    m_oTest.m_oScene.Start();
    EXPECT_EQ(m_pDoor->m_iValue, 11);
    m_oTest.m_oScene.Stop();
}

TEST_F(oCMultiStateFixture, CallRecordsTheStateAndAppliesItOnlyWhenAsked)
{
    oCMultiStateApplyGo* pApply = AddApply("A", "level:Switch", "level:Door", {10, 11});
    m_oTest.m_oScene.Start();
    ASSERT_EQ(pApply->GetAttachedStore(), m_pSwitch);
    EXPECT_EQ(m_pDoor->m_iValue, 10);
    Fire(1, false);
    EXPECT_EQ(m_pSwitch->GetCurrentState(), 1u);
    EXPECT_EQ(m_pDoor->m_iValue, 10);
    Fire(1, true);
    EXPECT_EQ(m_pDoor->m_iValue, 11);
    // A state beyond the prepared ones is recorded and applies nothing.
    Fire(2, true);
    EXPECT_EQ(m_pSwitch->GetCurrentState(), 2u);
    EXPECT_EQ(m_pDoor->m_iValue, 11);
    m_oTest.m_oScene.Stop();
}

TEST_F(oCMultiStateFixture, StoreWideApplyReachesTheLastAttachedFirstUntilUnregistered)
{
    oCMultiStateApplyGo* pFirst = AddApply("First", "level:Switch", "level:Door", {10, 11});
    AddApply("Second", "level:Switch", "level:Lamp", {20, 21});
    // A store path naming only a scope never attaches.
    oCMultiStateApplyGo* pScopeOnly = AddApply("ScopeOnly", "level:", "level:Door", {30, 31});
    m_oTest.m_oScene.Start();
    EXPECT_EQ(pScopeOnly->GetAttachedStore(), nullptr);
    EXPECT_EQ(m_pSwitch->GetApplyObjects().GetCount(), 2u);
    GoStateLoadLog().clear();
    Fire(1, true);
    EXPECT_EQ(GoStateLoadLog(), "Lamp Door ");
    EXPECT_EQ(m_pDoor->m_iValue, 11);
    EXPECT_EQ(m_pLamp->m_iValue, 21);

    m_pLevel->m_oLevel.RemoveObject(pFirst);
    EXPECT_EQ(pFirst->GetAttachedStore(), nullptr);
    EXPECT_EQ(m_pSwitch->GetApplyObjects().GetCount(), 1u);
    oDestroySerializable(pFirst);
    GoStateLoadLog().clear();
    Fire(0, true);
    EXPECT_EQ(GoStateLoadLog(), "Lamp ");
    m_oTest.m_oScene.Stop();
}

// A store-wide apply whose loaded states detach or destroy the other apply
// object, detach their own, or destroy the store: an apply object detached
// or destroyed before its turn is not applied, and a destroyed store ends
// the walk.
TEST_F(oCMultiStateFixture, AStateThatDetachesTheOtherApplyObjectSkipsIt)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::DetachFirst), "Lamp ");
}
TEST_F(oCMultiStateFixture, AStateThatDestroysTheOtherApplyObjectSkipsIt)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::DestroyFirst), "Lamp ");
}
TEST_F(oCMultiStateFixture, AStateThatDetachesItsOwnApplyObjectLetsTheOthersGoOn)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::DetachSecond), "Lamp Door ");
}
TEST_F(oCMultiStateFixture, AStateThatDestroysTheStoreEndsTheWalk)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::DestroyStore), "Lamp ");
}
// Apply objects that join the walk wait for the next Apply: one added (it
// applies the switch's state as it starts), the first detached and
// attached again, or rebuilt in its storage and attached (it applies the
// switch's state as it starts); an Apply nested in the walk reaches them,
// as the list then stands (the last attached first).
TEST_F(oCMultiStateFixture, AStateThatAddsAnApplyObjectLetsItWait)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::AddOne), "Lamp Door Door ");
    EXPECT_EQ(m_pDoor->m_iValue, 11);
}
TEST_F(oCMultiStateFixture, AStateThatDetachesAndAttachesAnApplyObjectAgainLetsItWaitForTheNextApply)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::ReattachFirstAndApplyAgain), "Lamp Door Lamp ");
    EXPECT_EQ(m_pDoor->m_iValue, 10);
}
TEST_F(oCMultiStateFixture, AStateThatRebuildsAnApplyObjectInItsStorageLetsTheNewOneWaitForTheNextApply)
{
    EXPECT_EQ(ApplyWithHostileLamp(oEAct::RebuildFirstAndApplyAgain), "Lamp Door Door Lamp ");
    EXPECT_EQ(m_pDoor->m_iValue, 40);
}

// One apply object with the targets Lamp then Door, whose Lamp load
// destroys the Door, the apply object itself (its states with it) or its
// level's store: a target destroyed before its turn is not loaded (it no
// longer resolves), and a destroyed apply object ends its walk.
TEST(oCMultiStateApplyGo, ALoadThatDestroysALaterTargetOrItsApplyObjectEndsWell)
{
    enum class oEAct
    {
        Nothing,
        DestroyDoor,
        DestroyApply,
        DestroyStore,
    };
    const struct
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pLoads;
        int m_iDoor;
    } aCases[] = {
        {"nothing", oEAct::Nothing, "Lamp Door ", 11},
        {"the Lamp's load destroys the Door", oEAct::DestroyDoor, "Lamp ", -1},
        {"the Lamp's load destroys the apply object", oEAct::DestroyApply, "Lamp ", 10},
        {"the Lamp's load destroys the store", oEAct::DestroyStore, "Lamp Door ", 11},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oCGoStateTestScene oTest;
        oSLoadedLevel* pLevel = oTest.NewLevel("L");
        oCGoTestStateObject* pDoor = oCGoStateTestScene::AddValue(pLevel, "Door", 0);
        oCGoTestStateObject* pLamp = oCGoStateTestScene::AddValue(pLevel, "Lamp", 0);
        auto* pSwitch = oCGoStateTestScene::Add<oCMultiStateStoreGo>(pLevel, "Switch");
        auto* pApply = static_cast<oCMultiStateApplyGo*>(oCreateSerializable(oCMultiStateApplyGo::GetStaticMetaClass()));
        pApply->SetName(oCString("Both"));
        pApply->m_pStore.SetPath(oSStringRef("level:Switch"));
        for (const char* pTargetPath : {"level:Lamp", "level:Door"})
        {
            auto* pTarget =
                static_cast<oCStateApplyTarget*>(oCreateSerializable(oCStateApplyTarget::GetStaticMetaClass()));
            pTarget->m_pObject.SetPath(oSStringRef(pTargetPath));
            pApply->AddTarget(pTarget);
        }
        for (int iValue : {10, 11})
        {
            auto* pState = static_cast<oCStateApplyState*>(oCreateSerializable(oCStateApplyState::GetStaticMetaClass()));
            for (int iTarget = 0; iTarget < 2; ++iTarget)
            {
                auto* pGoState = static_cast<oCGoTestState*>(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
                pGoState->m_iValue = iValue;
                pState->m_oState.m_vpGoStates.Add(pGoState);
            }
            pApply->AddState(pState);
        }
        pLevel->m_oLevel.AddObject(pApply);
        oTest.m_oScene.Start();
        ASSERT_EQ(pDoor->m_iValue, 10);
        oCGameObject* pGone = c.m_eAct == oEAct::DestroyDoor    ? static_cast<oCGameObject*>(pDoor)
                              : c.m_eAct == oEAct::DestroyApply ? static_cast<oCGameObject*>(pApply)
                              : c.m_eAct == oEAct::DestroyStore ? static_cast<oCGameObject*>(pSwitch)
                                                                : nullptr;
        pLamp->m_fnOnLoad = [pLevel, pGone](oCGoTestStateObject& a_rLamp) {
            a_rLamp.m_fnOnLoad = nullptr;
            if (pGone == nullptr)
                return;
            pLevel->m_oLevel.RemoveObject(pGone);
            oDestroySerializable(pGone);
        };
        GoStateLoadLog().clear();
        pApply->ApplyState(1);
        EXPECT_EQ(GoStateLoadLog(), c.m_pLoads);
        EXPECT_EQ(pLamp->m_iValue, 11);
        if (c.m_eAct != oEAct::DestroyDoor)
            EXPECT_EQ(pDoor->m_iValue, c.m_iDoor);
        oTest.m_oScene.Stop();
    }
}

// An empty store path never attaches; a number beyond one apply object's
// states leaves its target while another of the same store is applied.
TEST_F(oCMultiStateFixture, AnEmptyStorePathNeverAppliesAndShortObjectsKeepTheirTargets)
{
    oCMultiStateApplyGo* pUnbound = AddApply("Unbound", "", "level:Door", {40, 41});
    oCMultiStateApplyGo* pShort = AddApply("Short", "level:Switch", "level:Door", {10});
    AddApply("Long", "level:Switch", "level:Lamp", {20, 21, 22});
    m_oTest.m_oScene.Start();
    EXPECT_EQ(pUnbound->GetAttachedStore(), nullptr);
    EXPECT_EQ(pShort->GetAttachedStore(), m_pSwitch);
    EXPECT_EQ(m_pDoor->m_iValue, 10);
    EXPECT_EQ(m_pLamp->m_iValue, 20);
    GoStateLoadLog().clear();
    Fire(2, true);
    EXPECT_EQ(GoStateLoadLog(), "Lamp ");
    EXPECT_EQ(m_pDoor->m_iValue, 10);
    EXPECT_EQ(m_pLamp->m_iValue, 22);
    m_oTest.m_oScene.Stop();
}

// Targets pair with the buffer's states by index: a target without a state
// keeps its condition, one that does not resolve is skipped.
TEST_F(oCMultiStateFixture, TargetsBeyondTheBufferKeepTheirCondition)
{
    oCMultiStateApplyGo* pApply = AddApply("A", "level:Switch", "level:Missing", {10});
    auto* pDoorTarget = static_cast<oCStateApplyTarget*>(oCreateSerializable(oCStateApplyTarget::GetStaticMetaClass()));
    pDoorTarget->m_pObject.SetPath(oSStringRef("level:Door"));
    pApply->AddTarget(pDoorTarget);
    auto* pLampTarget = static_cast<oCStateApplyTarget*>(oCreateSerializable(oCStateApplyTarget::GetStaticMetaClass()));
    pLampTarget->m_pObject.SetPath(oSStringRef("level:Lamp"));
    pApply->AddTarget(pLampTarget);
    auto* pDoorState = static_cast<oCGoTestState*>(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
    pDoorState->m_iValue = 12;
    const_cast<oCStateApplyState*>(pApply->GetStates()[0])->m_oState.m_vpGoStates.Add(pDoorState);
    m_pLamp->m_iValue = 5;
    m_oTest.m_oScene.Start();
    EXPECT_EQ(m_pDoor->m_iValue, 12);
    EXPECT_EQ(m_pLamp->m_iValue, 5);
    m_oTest.m_oScene.Stop();
}

TEST_F(oCMultiStateFixture, ApplyObjectAndCallReadBackWithTheirParts)
{
    oCMultiStateApplyGo* pApply = AddApply("A", "level:Switch", "level:Door", {10, 11});
    oCString sText;
    ASSERT_TRUE(SaveToText(pApply, sText));
    oCMultiStateApplyGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_STREQ(oRead.m_pStore.GetPath().GetText(), "level:Switch");
    ASSERT_EQ(oRead.GetTargets().Count(), 1u);
    ASSERT_EQ(oRead.GetStates().Count(), 2u);
    EXPECT_EQ(oRead.GetTargets()[0]->GetOwner(), &oRead);
    EXPECT_EQ(oRead.GetStates()[1]->GetOwner(), &oRead);
    ASSERT_EQ(oRead.GetStates()[1]->m_oState.m_vpGoStates.Count(), 1u);
    EXPECT_EQ(static_cast<oCGoTestState*>(oRead.GetStates()[1]->m_oState.m_vpGoStates[0])->m_iValue, 11);

    oCMultiStateCall oCall;
    oCall.m_pStore.SetPath(oSStringRef("level:Switch"));
    oCall.m_uState = 7;
    oCall.m_bApplyNow = true;
    ASSERT_TRUE(SaveToText(&oCall, sText));
    oCMultiStateCall oCallRead;
    ASSERT_TRUE(LoadFromText(sText, &oCallRead));
    EXPECT_STREQ(oCallRead.m_pStore.GetPath().GetText(), "level:Switch");
    EXPECT_EQ(oCallRead.m_uState, 7u);
    EXPECT_TRUE(oCallRead.m_bApplyNow);

    // Without a name the apply object is described by its store.
    oCString sLabel;
    oRead.SetName(oCString());
    oRead.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "level:Switch");
}
} // namespace oMultiStateApplyTest

namespace oMultiStateApplyTest
{
// The state entry of an apply object is labelled "State" and reflects its
// buffer as m_oState.
TEST(oCStateApplyState, MemberRegistrationGivesTheLabelAndTheBuffer)
{
    oIMetaClass* pClass = oCStateApplyState::GetStaticMetaClass();
    EXPECT_STREQ(pClass->GetLabelText(), "State");
    const oIMetaAttribute* pFound = nullptr;
    for (const oIMetaAttribute* pAttribute : pClass->GetAttributes())
        if (pAttribute->GetId() == oCStateApplyState::StateMemberId)
            pFound = pAttribute;
    ASSERT_NE(pFound, nullptr);
    EXPECT_STREQ(pFound->GetNameText(), "m_oState");
    EXPECT_EQ(pFound->GetValueType(), oCGoStateBuffer::GetStaticMetaClass());
}
} // namespace oMultiStateApplyTest
