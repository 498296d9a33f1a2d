/*
 * Drives named events from sender to listener inside a one-entity fixture and checks what follows
 * in the Journal, a shared list of text lines. An active sender, or a direct SendNamedEvent on the
 * entity, delivers at once. A listener that matches only queues its reaction in the scene
 * context's deferred calls, and RunDeferredCalls carries it out. Checks therefore come in pairs,
 * one on the queue before the run and one on the Journal after it. Components are added as
 * settings before the entity spawns, and the Journal is cleared wherever earlier entries would
 * upset a count.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntNamedEventListener.h"
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"
#include "Engine/Entities/oCEntityCpntSelector.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oNamedEventTest
{
// Compares whole entries, so "activate A" does not also count an entry for a longer name that
// starts with A.
std::size_t Count(const std::string& a_rs)
{
    return std::size_t(std::count(Journal().begin(), Journal().end(), a_rs));
}

// Call it before the entity spawns, as the tests here do. The scope goes in as a plain number, and
// a null name goes to Pick unchanged, so a listener can be built that activates or deactivates
// nothing.
oCEntityCpntNamedEventListenerSettings* AddListener(oSFlowEntity& a_rEntity, const char* a_pName, const char* a_pEvent,
                                                    std::uint32_t a_uScope, const char* a_pActivate,
                                                    const char* a_pDeactivate = nullptr)
{
    auto* p = a_rEntity.Add<oCEntityCpntNamedEventListenerSettings>(a_pName);
    p->m_sEventName = oCString(a_pEvent);
    p->m_eScope = a_uScope;
    Pick(p->m_oActivateOnEvent, a_pActivate);
    Pick(p->m_oDeactivateOnEvent, a_pDeactivate);
    return p;
}

// The two flags are independent: both give two targets, entity first, and neither gives a sender
// that has a name but nowhere to send.
oCEntityCpntNamedEventSenderSettings* AddSender(oSFlowEntity& a_rEntity, const char* a_pName, const char* a_pEvent,
                                                bool a_bToEntity, bool a_bToScene)
{
    auto* p = a_rEntity.Add<oCEntityCpntNamedEventSenderSettings>(a_pName);
    p->m_sEventName = oCString(a_pEvent);
    if (a_bToEntity)
        p->AddTarget(oTCreateSerializable<oCEntityEventTargetEntitySettings>());
    if (a_bToScene)
        p->AddTarget(oTCreateSerializable<oCEntityEventTargetSceneSettings>());
    return p;
}
} // namespace oNamedEventTest

using namespace oNamedEventTest;

TEST(oCEntityCpntNamedEventListener, BothScopesReactOnceEachAfterTheDeliveryNeverInsideIt)
{
    // One sender with both targets reaches OnEntity through the entity and OnScene through the
    // scene context, so each scope is shown to hear its own delivery and not the other's.
    oSSceneEntity oEntity;
    oEntity.AddTest("A", true);
    oEntity.AddTest("B", true);
    oEntity.AddTest("Door");
    AddSender(oEntity, "Send", "OPEN", true, true);
    AddListener(oEntity, "OnEntity", "OPEN", oEEntityNamedEventScope_Entity, "A", "Door");
    AddListener(oEntity, "OnScene", "OPEN", oEEntityNamedEventScope_EntitySceneContext, "B");
    // Sent but no handler reacts.
    AddListener(oEntity, "Other", "OPEN2", oEEntityNamedEventScope_Entity, "B");
    oEntity.Spawn();
    // Door has to be active beforehand, or its deactivation by OnEntity could not be seen.
    oEntity.Named("Door")->RequestActivate();
    Journal().clear();
    EXPECT_TRUE(oEntity.Named("OnEntity")->IsActive()) << "listeners are active on start";

    oEntity.Named("Send")->RequestActivate();
    EXPECT_FALSE(oEntity.Active("Send")) << "one activation sends once";
    // Both events delivered, both reactions waiting for the queue.
    EXPECT_TRUE(Journal().empty());
    // Two messages, one for each listener that matched. OnEntity's single message covers both
    // activating A and deactivating Door, and "Other" adds none, which also keeps the count for B
    // at 1 below.
    EXPECT_EQ(oEntity.Queued(), 2u);
    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    EXPECT_EQ(Count("activate A"), 1u);
    EXPECT_EQ(Count("activate B"), 1u);
    EXPECT_EQ(Count("deactivate Door"), 1u);
    EXPECT_FALSE(oEntity.Active("Door"));
    EXPECT_EQ(oEntity.Queued(), 0u);
}

TEST(oCEntityCpntNamedEventListener, NamesMatchExactlyAndEveryListenerOfTheNameReacts)
{
    struct oSCase
    {
        const char* m_pSent;
        std::size_t m_uReactions; // activations of A (two listeners of "OPEN" activate it)
    };
    // Only the exact text counts: a change of case, an extra or missing character, a trailing
    // space and the empty name each give 0. "OPEN" gives 2 because L1 and L2 react separately,
    // with no merging of two listeners that pick the same component.
    const oSCase aCases[] = {{"OPEN", 2}, {"open", 0}, {"OPEN2", 0}, {"OPE", 0}, {"OPEN ", 0}, {"", 0}};
    oSFlowEntity oEntity;
    oEntity.AddTest("A", true);
    AddListener(oEntity, "L1", "OPEN", oEEntityNamedEventScope_Entity, "A");
    AddListener(oEntity, "L2", "OPEN", oEEntityNamedEventScope_Entity, "A");
    oEntity.Spawn();
    for (const oSCase& c : aCases)
    {
        // Without this the 2 activations from "OPEN" would still be counted in the cases after it.
        Journal().clear();
        // Sending straight from the entity leaves the sender component out, so only the listeners'
        // matching is under test.
        oEntity.m_pEntity->SendNamedEvent(oCString(c.m_pSent));
        EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
        EXPECT_EQ(Count("activate A"), c.m_uReactions) << c.m_pSent;
    }
}

TEST(oCEntityCpntNamedEventListener, AMessageQueuedBeforeDeactivationOrUnresolvingDoesNothing)
{
    oSFlowEntity oEntity;
    oEntity.AddTest("A", true);
    AddListener(oEntity, "L", "OPEN", oEEntityNamedEventScope_Entity, "A");
    oEntity.Spawn();
    auto* pListener = oEntity.Named<oCEntityCpntNamedEventListener>("L");

    oEntity.m_pEntity->SendNamedEvent(oCString("OPEN"));
    EXPECT_EQ(oEntity.Queued(), 1u);
    // The message is already queued here. Whether it acts is decided when it runs, and by then the
    // listener is inactive.
    pListener->RequestDeactivate();
    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    EXPECT_EQ(Count("activate A"), 0u);
    // Inactive: the events are lost.
    oEntity.m_pEntity->SendNamedEvent(oCString("OPEN"));
    EXPECT_EQ(oEntity.Queued(), 0u);

    // Once active again, the listener hears new events, but the one sent while it was inactive
    // does not come back: the queue holds 1, not 2.
    pListener->RequestActivate();
    oEntity.m_pEntity->SendNamedEvent(oCString("OPEN"));
    EXPECT_EQ(oEntity.Queued(), 1u);
    // Unresolving takes the message out of the queue straight away, which is why the count is
    // checked before the next run and not after it.
    pListener->UnresolveLinks();
    EXPECT_EQ(oEntity.Queued(), 0u) << "unresolving withdraws the queued message";
    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    EXPECT_EQ(Count("activate A"), 0u);
}

TEST(oCEntityCpntNamedEventListener, AListenerThatMakesItsOwnEventKeepsTheQueuesPerRunBound)
{
    // PING -> the sender sends PING again: a loop through the deferred queue.
    oSFlowEntity oEntity;
    // Each turn of the loop goes through the queue: L's message activates Send, Send delivers
    // PING, and both L and Counter queue a message again. Without a bound, RunDeferredCalls would
    // never return.
    AddSender(oEntity, "Send", "PING", true, false);
    AddListener(oEntity, "L", "PING", oEEntityNamedEventScope_Entity, "Send");
    oEntity.AddTest("Count", true);
    // Counter makes the turns visible, since each of its calls activates Count once. The number of
    // entries is thus the number of calls that one receiver got in the run.
    AddListener(oEntity, "Counter", "PING", oEEntityNamedEventScope_Entity, "Count");
    oEntity.Spawn();
    oEntity.m_pEntity->SendNamedEvent(oCString("PING"));
    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    // The run ends; the listeners' later messages wait for the next one.
    EXPECT_EQ(Count("activate Count"), oCEntitySceneContext::MaxCallsPerReceiver);
    // One message from L and one from Counter, left over when the bound was reached.
    EXPECT_EQ(oEntity.Queued(), 2u);
    Journal().clear();
    // The bound counts anew in each run, so the leftover messages start the loop again and it
    // reaches the same number.
    EXPECT_TRUE(oEntity.m_oContext.RunDeferredCalls());
    EXPECT_EQ(Count("activate Count"), oCEntitySceneContext::MaxCallsPerReceiver);
}

// Mended: the components that queue their reactions in the entity's scene
// context's deferred calls held the list by a bare pointer, so once the
// context went first they sent into and took their messages out of a freed
// list. Now they find no list, and react as without a context.
TEST(oCEntityCpntNamedEventListener, AComponentWhoseSceneContextWentFirstNeitherSendsToNorForgetsItsQueue)
{
    // A case builds its entity, makes the named component react, and states how often A is
    // activated when the same is tried with the context gone. Reacting without a context means
    // acting at once, so the listener and the tester activate A without any queue being run.
    struct oSCase
    {
        const char* m_pName;
        const char* m_pCpnt;
        std::function<void(oSFlowEntity&)> m_fnBuild;
        std::function<void(oSFlowEntity&, int)> m_fnChange; // the component reacts (the first time, then again)
        std::size_t m_uActivationsWithout; // of A, after a change without the context
    };
    const oSCase aCases[] = {
        {"a named event listener", "L",
         [](oSFlowEntity& a_rEntity) {
             a_rEntity.AddTest("A", true);
             AddListener(a_rEntity, "L", "OPEN", oEEntityNamedEventScope_Entity, "A");
         },
         [](oSFlowEntity& a_rEntity, int) { a_rEntity.m_pEntity->SendNamedEvent(oCString("OPEN")); }, 1},
        {"a tester", "Tester",
         [](oSFlowEntity& a_rEntity) {
             a_rEntity.AddTest("A", true);
             auto* pTester = a_rEntity.Add<oCEntityCpntTesterSettings>("Tester");
             // The tester must stay active after its first result, because the second change needs
             // it to react again.
             pTester->m_bAutoDeactivate = false;
             pTester->m_oActivateOnTrue.SetSelectionText(oCString("A"));
             auto* pTest = oTCreateSerializable<oCEntityCpntFloatTestSettings>();
             pTest->m_oLeftValue.SetSource(oCHashId("Level"), std::int32_t(oEntityValueOutputId));
             pTest->m_oRightValue.m_oDefaultValue.SetFloat(0.5f);
             pTest->m_eOperator = oEEntityCpntTestOperator_Greater;
             pTester->m_oTest.AddTest(pTest);
             a_rEntity.AddConstant("Level", oCEntityValueUnion(0.0f));
         },
         [](oSFlowEntity& a_rEntity, int a_iTime) {
             // Level is already 1 after the first change, so the second lowers it to 0 before
             // raising it. With the limit at 0.5 the test goes false and then true again; pushing
             // 1 onto 1 would show no such step.
             if (a_iTime == 0)
                 a_rEntity.Named("Tester")->RequestActivate();
             else
                 a_rEntity.Push("Level", oCEntityValueUnion(0.0f));
             a_rEntity.Push("Level", oCEntityValueUnion(1.0f));
         },
         1},
        {"a selector", "Sel",
         [](oSFlowEntity& a_rEntity) {
             auto* pSelector = a_rEntity.Add<oCEntityCpntSelectorSettings>("Sel");
             a_rEntity.AddTest("A");
             a_rEntity.AddConstant("CA", oCEntityValueUnion(false));
             oCEntityCpntSelectorEntrySettings oEntry;
             Pick(oEntry.m_oCpntPicker, "A");
             oEntry.m_oConditionPicker = ValuePicker("CA", BoolOutput, oCEntityValueUnion(false));
             pSelector->m_vEntries.Add(oEntry);
         },
         [](oSFlowEntity& a_rEntity, int a_iTime) {
             if (a_iTime == 0)
                 a_rEntity.Named("Sel")->RequestActivate();
             // The first change makes the condition true and the second makes it false. The second
             // therefore gives the selector no reason to activate A, hence the expected 0.
             a_rEntity.Push("CA", oCEntityValueUnion(a_iTime == 0));
         },
         0},
    };
    for (const oSCase& c : aCases)
        for (const bool bChangeFirst : {true, false})
        {
            // Both orders matter. With a change first, the component tries to queue without a
            // context; without one, unresolving is the first thing to look for the message that
            // was lost with the queue.
            SCOPED_TRACE(std::string(c.m_pName) + (bChangeFirst ? ", changed, then unresolved" : ", unresolved"));
            oSFlowEntity oEntity;
            c.m_fnBuild(oEntity);
            oEntity.m_oWorld.RegisterAll();
            // The entity is put together by hand rather than with the fixture's Spawn, because the
            // test must own the context and end it while the entity lives on.
            auto pContext = std::make_unique<oCEntitySceneContext>();
            oEntity.m_pEntity = std::make_unique<oCEntity>(&oEntity.m_pGo->GetSettings());
            // Set before Spawn, since a listener is active from the start and needs the context by
            // then.
            oEntity.m_pEntity->m_pSceneContext = pContext.get();
            oEntity.m_pEntity->Spawn(nullptr);
            Journal().clear();
            // A reaction waits in the context's queue when the context goes.
            c.m_fnChange(oEntity, 0);
            // Makes sure that a message is really waiting; with an empty queue, ending the context
            // would prove nothing.
            EXPECT_NE(pContext->GetDeferredCalls().m_oList.m_uCount, 0u);
            pContext.reset();
            Journal().clear();
            if (bChangeFirst)
            {
                c.m_fnChange(oEntity, 1);
                EXPECT_EQ(Count("activate A"), c.m_uActivationsWithout);
            }
            // No check follows: the call itself is the test, as it must cope with a queue that no
            // longer exists.
            oEntity.Named(c.m_pCpnt)->UnresolveLinks();
        }
}

// Mended: a listener in its scene context's scope held the context by a bare
// pointer, so leaving the context's handler list after the context went
// first read it freed. Now a gone context leaves nothing to leave.
TEST(oCEntityCpntNamedEventListener, AListenerWhoseSceneContextWentFirstLeavesNoListBehind)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSFlowEntity&)> m_fnAct;
    };
    // Three ways for a listener to leave the handler list. The second also enters it again, so
    // joining without a context is covered too.
    const oSCase aCases[] = {
        {"deactivated", [](oSFlowEntity& a_rEntity) { a_rEntity.Named("L")->RequestDeactivate(); }},
        {"activated again",
         [](oSFlowEntity& a_rEntity) {
             a_rEntity.Named("L")->RequestDeactivate();
             a_rEntity.Named("L")->RequestActivate();
         }},
        {"destroyed with its entity",
         [](oSFlowEntity& a_rEntity) {
             // Despawn comes before the entity is released, so the component is shut down while
             // its entity still exists.
             a_rEntity.m_pEntity->Despawn();
             a_rEntity.m_pEntity.reset();
         }},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSFlowEntity oEntity;
        oEntity.AddTest("A", true);
        // The scene context scope is what matters here: it puts the listener on the context's
        // handler list and not on the entity's.
        AddListener(oEntity, "L", "OPEN", oEEntityNamedEventScope_EntitySceneContext, "A");
        oEntity.m_oWorld.RegisterAll();
        auto pContext = std::make_unique<oCEntitySceneContext>();
        oEntity.m_pEntity = std::make_unique<oCEntity>(&oEntity.m_pGo->GetSettings());
        oEntity.m_pEntity->m_pSceneContext = pContext.get();
        oEntity.m_pEntity->Spawn(nullptr);
        // An inactive listener would have nothing to leave, so the case only counts if L is active
        // now.
        ASSERT_TRUE(oEntity.Active("L"));
        pContext.reset();
        Journal().clear();
        c.m_fnAct(oEntity);
        // The last case has released the entity, so there is no listener left to ask.
        if (oEntity.m_pEntity)
            EXPECT_EQ(oEntity.Active("L"), std::string(c.m_pName) == "activated again");
        EXPECT_EQ(Count("activate A"), 0u);
    }
}

TEST(oCEntityCpntNamedEventSender, AnEmptyNameOrNoTargetSendsNothingAndAnEventSentInAHandlerComesAfter)
{
    oSFlowEntity oEntity;
    // "Empty" has both targets but no name, and "Nowhere" has a name but no targets, so each shows
    // one reason for silence on its own.
    AddSender(oEntity, "Empty", "", true, true);
    AddSender(oEntity, "Nowhere", "OPEN", false, false);
    AddSender(oEntity, "Second", "SECOND", true, false);
    AddListener(oEntity, "L", "FIRST", oEEntityNamedEventScope_Entity, nullptr);
    oEntity.Spawn();
    // Two handlers share one list, so the list shows the order across both. Hear sends SECOND
    // while FIRST is still being delivered, and Also shows whether FIRST reached the later handler
    // before SECOND began.
    struct oSHeard
    {
        std::vector<std::string> m_vs;
        oSFlowEntity* m_pEntity;
        static void Hear(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            auto* p = static_cast<oSHeard*>(a_p);
            p->m_vs.push_back(a_rEvent.GetName().GetText());
            // True for the first entry only. When SECOND arrives the list already holds two
            // entries and grows to 3, so Hear does not send again.
            if (p->m_vs.size() == 1)
                p->m_pEntity->Named("Second")->RequestActivate();
        }
        static void Also(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            static_cast<oSHeard*>(a_p)->m_vs.push_back(std::string("also ") + a_rEvent.GetName().GetText());
        }
    } oHeard{{}, &oEntity};
    // Handlers are called in the order they were added, so Hear must be added first for the
    // expected list to hold.
    oEntity.m_pEntity->AddNamedEventReceiver(&oHeard, &oSHeard::Hear);
    oEntity.m_pEntity->AddNamedEventReceiver(&oHeard, &oSHeard::Also);
    oEntity.Named("Empty")->RequestActivate();
    oEntity.Named("Nowhere")->RequestActivate();
    EXPECT_TRUE(oHeard.m_vs.empty());
    oEntity.m_pEntity->SendNamedEvent(oCString("FIRST"));
    const std::vector<std::string> vExpected = {"FIRST", "also FIRST", "SECOND", "also SECOND"};
    EXPECT_EQ(oHeard.m_vs, vExpected);
    // The entity holds a bare pointer to oHeard, which is declared later and so destroyed earlier.
    // Both handlers are removed, by the same pair of object and function, before that happens.
    oEntity.m_pEntity->RemoveNamedEventReceiver(&oHeard, &oSHeard::Hear);
    oEntity.m_pEntity->RemoveNamedEventReceiver(&oHeard, &oSHeard::Also);
}

TEST(oCEntityCpntNamedEventSettings, DisplayNamesAndTheEmptyNameNote)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uScope;
        const char* m_pEvent;
        std::uint32_t m_uMode;
        const char* m_pListenerName;
        const char* m_pSenderName;
        std::vector<std::string> m_vsNotes;
    };
    // An empty name falls back to the class label, and scope 7, which has no label, leaves the
    // part before the colon empty. An empty event name gives a note in mode 0 but none in mode 1.
    const oSCase aCases[] = {
        {"L", 1, "DOOR", 0, "L (Entity Scene Context:DOOR)", "L (DOOR)", {}},
        {"", 0, "DOOR", 0, "Named Event Listener (Entity:DOOR)", "Named Event Sender (DOOR)", {}},
        {"L", 7, "DOOR", 0, "L (:DOOR)", "L (DOOR)", {}},
        {"L", 0, "", 0, "L (Entity:)", "L ()", {"1 L : EventName is empty"}},
        {"L", 0, "", 1, "L (Entity:)", "L ()", {}},
    };
    for (const oSCase& c : aCases)
    {
        oCEntityCpntNamedEventListenerSettings oListener;
        oCEntityCpntNamedEventSenderSettings oSender;
        for (oIEntityCpntSettings* p : {static_cast<oIEntityCpntSettings*>(&oListener),
                                        static_cast<oIEntityCpntSettings*>(&oSender)})
            p->SetName(oCString(c.m_pName));
        oListener.m_eScope = c.m_uScope;
        oListener.m_sEventName = oSender.m_sEventName = oCString(c.m_pEvent);
        oCString s;
        // The same string is used for both calls, so GetDisplayName has to replace its content
        // rather than add to it.
        oListener.GetDisplayName(s);
        EXPECT_STREQ(s.GetText(), c.m_pListenerName);
        oSender.GetDisplayName(s);
        EXPECT_STREQ(s.GetText(), c.m_pSenderName);
        for (oIEntityCpntSettings* p : {static_cast<oIEntityCpntSettings*>(&oListener),
                                        static_cast<oIEntityCpntSettings*>(&oSender)})
        {
            oSCheckReport oReport;
            p->CollectEditionNotes(c.m_uMode, oReport, nullptr);
            std::vector<std::string> vs;
            // Each note is flattened to its severity, a space and its text, so "1 L : EventName is
            // empty" is a note of severity 1.
            for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
                vs.push_back(std::to_string(pEntry->m_uSeverity) + " " + pEntry->m_sText.GetText());
            EXPECT_EQ(vs, c.m_vsNotes) << c.m_pListenerName;
        }
    }
}

TEST(oCEntityCpntNamedEventSettings, ClassDefaults)
{
    oCEntityCpntNamedEventSenderSettings oSender;
    oCEntityCpntNamedEventListenerSettings oListener;
    // The defaults are opposites: a sender waits to be activated and then ends by itself, while a
    // listener is active from the start and stays so.
    EXPECT_TRUE(oSender.m_bAutoDeactivate);
    EXPECT_FALSE(oSender.m_bActivatedOnStart);
    EXPECT_TRUE(oSender.GetKindFlag());
    EXPECT_FALSE(oListener.m_bAutoDeactivate);
    EXPECT_TRUE(oListener.m_bActivatedOnStart);
    EXPECT_FALSE(oListener.GetKindFlag());
    oCString s;
    oSender.GetClassLabel(s);
    EXPECT_STREQ(s.GetText(), "Named Event Sender");
}
