/*
 * Checks how a game object passes its life-cycle calls on to its members and components, and what
 * is left when one of those calls changes the object. The test atoms and components write each
 * call into a log shared by the whole program, so a test clears it before the part it compares.
 * Hooks run from inside a pass to add, remove, rebuild or destroy components, the object or its
 * synchronisation parent. Parts on the stack must be taken off their object before they die,
 * whereas owned ones are destroyed by the object. Further tests cover visibility, bounds, the
 * inspector, pointer owners and saving.
 */
#include "GameObjectTestAtoms.h"

#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{
using oGoStrings = std::vector<std::string>;

// An object with two members (M1 first), three components (C1 and C3 want
// updates) and a synchronisation parent P.
class oCGoLifeCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second member goes in first on purpose: the member added last is visited first, so
        // the passes see M1 before M2. Components are visited in the order they were added.
        m_oObject.AddMember(&m_oMember2);
        m_oObject.AddMember(&m_oMember1);
        m_oObject.AddComponent(&m_oC1, oCString("C1"));
        m_oObject.AddComponent(&m_oC2, oCString("C2"));
        m_oObject.AddComponent(&m_oC3, oCString("C3"));
        // Parent and object share a scene, so the path scene:P can be resolved by name when the
        // object registers.
        m_oScene.Add(m_oParent);
        m_oScene.Add(m_oObject);
        m_oObject.SetSyncParentPath(oSStringRef("scene:P"));
        // Drops whatever the set-up or an earlier test logged, so the log starts empty for the
        // test body.
        GoTestLog().clear();
    }
    void TearDown() override
    {
        // A test may end with the object registered or not, and only a registered one is to be
        // unregistered.
        if (m_oObject.IsRegistered())
            m_oObject.GameUnregister();
        // The fixture's fields are destroyed in reverse order, the members before the object that
        // lists them, so the list is emptied while they still live.
        m_oObject.ClearMembers();
    }
    // Hands out the log and empties it, so the next call returns just what was logged since this
    // one.
    oGoStrings Take()
    {
        oGoStrings vs = GoTestLog();
        GoTestLog().clear();
        return vs;
    }

    oCGoTestScene m_oScene;
    oCGoTestObject m_oParent{"P"};
    oCGoTestObject m_oObject{"O"};
    oCGoTestAtom m_oMember1{"M1"};
    oCGoTestAtom m_oMember2{"M2"};
    // The second argument tells whether the component asks for updates; C2 does not and so is
    // absent from the update lists.
    oCGoTestComponent m_oC1{"C1", true};
    oCGoTestComponent m_oC2{"C2", false};
    oCGoTestComponent m_oC3{"C3", true};
};
} // namespace

TEST_F(oCGoLifeCycleTest, EachPassVisitsMembersThenComponentsInItsFixedOrder)
{
    // One pass of the life cycle, with the log it must leave.
    struct oSCase
    {
        const char* m_szPass;
        void (*m_pfnRun)(oCGameObject&);
        oGoStrings m_vsExpected;
    };
    // The rows run on the same object and in this order, as later passes build on earlier ones.
    // While registering, each component is asked right after its own Register whether it wants
    // updates. Unregistering takes the components from last to first but keeps the members in
    // their usual order.
    const oSCase aCases[] = {
        {"register",
         [](oCGameObject& o) { o.GameRegister(); },
         {"Register:M1", "Register:M2", "Register:C1", "Wants:C1", "Register:C2", "Wants:C2", "Register:C3",
          "Wants:C3"}},
        {"post-register",
         [](oCGameObject& o) { o.OnPostGameRegister(); },
         {"PostRegister:M1", "PostRegister:M2", "PostRegister:C1", "PostRegister:C2", "PostRegister:C3"}},
        {"notify",
         [](oCGameObject& o) { o.GameNotify(); },
         {"Notify:M1", "Notify:M2", "Notify:C1", "Notify:C2", "Notify:C3"}},
        {"start",
         [](oCGameObject& o) { o.GameStart(); },
         {"Start:M1", "Start:M2", "Start:C1", "Start:C2", "Start:C3"}},
        // Registration pushed at the head: updated last to first, and only
        // the components that asked; members are never updated.
        {"update", [](oCGameObject& o) { o.GameUpdate(oSTime()); }, {"Update:C3", "Update:C1"}},
        {"stop", [](oCGameObject& o) { o.GameStop(); }, {"Stop:M1", "Stop:M2", "Stop:C1", "Stop:C2", "Stop:C3"}},
        {"unregister",
         [](oCGameObject& o) { o.GameUnregister(); },
         {"Unregister:M1", "Unregister:M2", "Unregister:C3", "Unregister:C2", "Unregister:C1"}},
    };
    for (const oSCase& rCase : aCases)
    {
        rCase.m_pfnRun(m_oObject);
        EXPECT_EQ(Take(), rCase.m_vsExpected) << rCase.m_szPass;
    }
}

TEST_F(oCGoLifeCycleTest, FlagsContextAndParentFollowThePasses)
{
    // An arbitrary address that this test only compares: it must turn up unchanged in the
    // component once registered.
    m_oObject.SetOwner(reinterpret_cast<oIEngineGame*>(0x10));
    // Both ends are synchronised before registering, since that is when the object attaches to its
    // parent.
    m_oParent.SetSynchronized(true);
    m_oObject.SetSynchronized(true);

    m_oObject.GameRegister();
    // One object, one member and one component stand for their kinds; C2 shows that a component
    // without updates is registered as well.
    EXPECT_TRUE(m_oObject.IsRegistered() && m_oMember1.IsRegistered() && m_oC2.IsRegistered());
    EXPECT_EQ(m_oC1.GetScene(), m_oObject.GetScene());
    EXPECT_EQ(m_oC1.GetSceneWord(), reinterpret_cast<oIEngineGame*>(0x10));
    EXPECT_EQ(m_oC1.GetOwnerObject(), &m_oObject);
    // The parent found by the path is both the target and the source while the object is
    // registered.
    EXPECT_EQ(m_oObject.GetSyncParentTarget(), &m_oParent);
    EXPECT_EQ(m_oObject.GetSource(), &m_oParent);
    // Components outside the object's storage are never synchronised.
    EXPECT_FALSE(m_oC1.IsSynchronized());

    m_oObject.GameStart();
    EXPECT_TRUE(m_oObject.IsStarted() && m_oMember2.IsStarted() && m_oC3.IsStarted());
    m_oObject.GameStop();
    // With || inside, a single part that is still started fails the check.
    EXPECT_FALSE(m_oObject.IsStarted() || m_oMember2.IsStarted() || m_oC3.IsStarted());

    m_oObject.GameUnregister();
    EXPECT_FALSE(m_oObject.IsRegistered() || m_oMember1.IsRegistered() || m_oC2.IsRegistered());
    // Unregistering undoes the link on both sides: the object forgets its source and target, and
    // the parent no longer lists it as a child.
    EXPECT_EQ(m_oObject.GetSource(), nullptr);
    EXPECT_EQ(m_oObject.GetSyncParentTarget(), nullptr);
    EXPECT_EQ(m_oParent.GetSyncChildren().GetCount(), 0u);
    EXPECT_EQ(m_oC1.GetScene(), nullptr);
    EXPECT_EQ(m_oC1.GetSceneWord(), nullptr);
    // The update list is empty and its former entries know they have left it, so a later
    // registration can add them again.
    EXPECT_EQ(m_oObject.GetFirstUpdatingComponent(), nullptr);
    EXPECT_FALSE(m_oC1.IsInUpdateList() || m_oC3.IsInUpdateList());
}

TEST_F(oCGoLifeCycleTest, AComponentAddedWhileRegisteredJoinsAtOnceAndIsUpdatedFirst)
{
    // First the opposite case: an object that is not registered just takes the component, without
    // registering it, listing it for updates or even asking whether it wants them.
    oCGoTestObject oLate{"L"};
    oCGoTestComponent oUnregistered{"U", true};
    oLate.AddComponent(&oUnregistered, oCString("U"));
    EXPECT_FALSE(oUnregistered.IsRegistered());
    EXPECT_FALSE(oUnregistered.IsInUpdateList());
    EXPECT_TRUE(GoTestLog().empty());
    // The component is declared after the object and so dies first; it has to be taken off before
    // that.
    oLate.RemoveComponent(&oUnregistered);

    m_oObject.GameRegister();
    oCGoTestComponent oAdded{"A", true};
    // No pass runs here, so the registration checked next comes from AddComponent itself.
    m_oObject.AddComponent(&oAdded, oCString("A"));
    EXPECT_TRUE(oAdded.IsRegistered());
    // Throws away what registering logged, leaving only the update for the comparison.
    Take();
    m_oObject.GameUpdate(oSTime());
    // A joined at the head of the update list, in front of C3 and C1, although it was added last.
    EXPECT_EQ(Take(), (oGoStrings{"Update:A", "Update:C3", "Update:C1"}));

    // Removing from a registered object also unregisters the component, unlinks it from the update
    // list and clears its owner. After that the local component can end its life without the
    // object pointing at it.
    m_oObject.RemoveComponent(&oAdded);
    EXPECT_FALSE(oAdded.IsRegistered());
    EXPECT_FALSE(oAdded.IsInUpdateList());
    EXPECT_EQ(oAdded.GetOwnerObject(), nullptr);
    Take();
    m_oObject.GameUpdate(oSTime());
    EXPECT_EQ(Take(), (oGoStrings{"Update:C3", "Update:C1"}));
}

// Components that add and remove components of their object from their own
// hooks: no freed component is reached, removed ones not visited yet are
// skipped, added ones wait for the next pass.
TEST(oCGameObject, ComponentsChangedDuringAPassAreSkippedOrWaitForTheNextOne)
{
    // X, Y, Z are owned and want updates; the update list runs Z, Y, X.
    using oFnArrange = void (*)(oCGameObject&, oCGoTestComponent*[3]);
    // A case installs one hook, runs one pass, and then runs a plain update without hooks to see
    // which components are still linked.
    struct oSCase
    {
        const char* m_szName;
        oFnArrange m_pfnArrange;
        bool m_bStart; // the pass: start, else update
        oGoStrings m_vsExpected;
        // Always the log of an update, even where the pass under test was a start.
        oGoStrings m_vsNextUpdate;
    };
    const oSCase aCases[] = {
        {"update removes the next one",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             // Z is updated first and removes Y, which the pass would reach next. As Y is owned,
             // it is destroyed at once, so a pass that had merely kept a pointer to it would
             // follow freed memory. The hook copies the component's pointer because the arranging
             // function has returned by the time it runs.
             a[2]->m_fnOnUpdate = [&o, p = a[1]] { o.RemoveComponent(p); };
         },
         false,
         {"Update:Z", "Unregister:Y", "Update:X"},
         {"Update:Z", "Update:X"}},
        {"update removes the two next ones",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             // With both remaining components gone, the pass has nothing left to go on to and must
             // end after Z.
             a[2]->m_fnOnUpdate = [&o, p = a[1], q = a[0]] {
                 o.RemoveComponent(p);
                 o.RemoveComponent(q);
             };
         },
         false,
         {"Update:Z", "Unregister:Y", "Unregister:X"},
         {"Update:Z"}},
        {"update removes the component being updated",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             // Y goes away during its own update, and its link to X with it; the pass must still
             // reach X.
             a[1]->m_fnOnUpdate = [&o, p = a[1]] { o.RemoveComponent(p); };
         },
         false,
         {"Update:Z", "Update:Y", "Unregister:Y", "Update:X"},
         {"Update:Z", "Update:X"}},
        {"update removes the previous one",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             // Z has had its turn already, so its removal changes the head of the list but not the
             // rest of this pass.
             a[1]->m_fnOnUpdate = [&o, p = a[2]] { o.RemoveComponent(p); };
         },
         false,
         {"Update:Z", "Update:Y", "Unregister:Z", "Update:X"},
         {"Update:Y", "Update:X"}},
        {"update adds a component",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             a[1]->m_fnOnUpdate = [&o, p = a[1]] {
                 p->m_fnOnUpdate = nullptr;
                 // W registers at once but enters at the head of the list, which the running pass
                 // has already left behind. So it is first updated in the next pass, ahead of Z.
                 o.AddComponent(oMetaNew<oCGoTestComponent>("W", true), oCString("W"), true);
             };
         },
         false,
         {"Update:Z", "Update:Y", "Register:W", "Update:X"},
         {"Update:W", "Update:Z", "Update:Y", "Update:X"}},
        {"start removes a later component",
         [](oCGameObject& o, oCGoTestComponent* a[3]) {
             // A start walks X, Y, Z, the other way round from an update, so here X is the one
             // that can remove a component not yet visited.
             a[0]->m_fnOnStart = [&o, p = a[1]] { o.RemoveComponent(p); };
         },
         true,
         {"Start:X", "Unregister:Y", "Start:Z"},
         {"Update:Z", "Update:X"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCGoTestObject oObject{"O"};
        // The object is registered first, so the components added below register and join the
        // update list as they are added.
        oObject.GameRegister();
        oCGoTestComponent* apComponents[3] = {};
        const char* const aszTags[3] = {"X", "Y", "Z"};
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            apComponents[i] = oMetaNew<oCGoTestComponent>(aszTags[i], true);
            // The third argument hands ownership to the object: RemoveComponent then destroys the
            // component, which is what makes these cases dangerous for a pass.
            oObject.AddComponent(apComponents[i], oCString(aszTags[i]), true);
        }
        rCase.m_pfnArrange(oObject, apComponents);
        GoTestLog().clear();
        if (rCase.m_bStart)
            oObject.GameStart();
        else
            oObject.GameUpdate(oSTime());
        oGoStrings vsLog = GoTestLog();
        // Adding a component also logs the question whether it wants updates. Those entries are
        // dropped, as they say nothing about the order under test; rfind with position 0 matches
        // only at the start of the text.
        vsLog.erase(std::remove_if(vsLog.begin(), vsLog.end(),
                                   [](const std::string& a_rs) { return a_rs.rfind("Wants:", 0) == 0; }),
                    vsLog.end());
        EXPECT_EQ(vsLog, rCase.m_vsExpected);
        // The hooks hold pointers to components that may be gone by now, so they are cleared
        // before the next update.
        for (oCGoComponent* pComponent : oObject.GetComponents())
        {
            static_cast<oCGoTestComponent*>(pComponent)->m_fnOnUpdate = nullptr;
            static_cast<oCGoTestComponent*>(pComponent)->m_fnOnStart = nullptr;
        }
        GoTestLog().clear();
        oObject.GameUpdate(oSTime());
        EXPECT_EQ(GoTestLog(), rCase.m_vsNextUpdate);
        if (rCase.m_bStart)
            oObject.GameStop();
        oObject.GameUnregister();
        // Removing changes the array, so the first entry is taken again and again until none is
        // left, with no walk over the array.
        while (!oObject.GetComponents().IsEmpty())
            oObject.RemoveComponent(oObject.GetComponents()[0]);
        GoTestLog().clear();
    }
}

// A start hook that removes the next component, destroys it and builds
// another in its storage: the new one (same address) is not the one the
// pass held, so it is not started by the running pass.
TEST(oCGameObject, AComponentRebuiltInARemovedOnesStorageIsNotStartedByTheRunningPass)
{
    oCGoTestObject oObject{"O"};
    oObject.GameRegister();
    // These live on the stack and are not owned, so the object never destroys them; the test
    // decides when Y ends.
    oCGoTestComponent oX{"X"}, oZ{"Z"};
    // The optional keeps its value inside itself, so a reset followed by emplace builds the new
    // component at the same address.
    std::optional<oCGoTestComponent> oY;
    oY.emplace("Y");
    oObject.AddComponent(&oX, oCString("X"));
    oObject.AddComponent(&*oY, oCString("Y"));
    oObject.AddComponent(&oZ, oCString("Z"));
    oX.m_fnOnStart = [&] {
        oX.m_fnOnStart = nullptr;
        // The component leaves the object before it is destroyed, so the object never lists a dead
        // one.
        oObject.RemoveComponent(&*oY);
        oY.reset();
        oY.emplace("Y2");
        oObject.AddComponent(&*oY, oCString("Y2"));
    };
    GoTestLog().clear();
    oObject.GameStart();
    oGoStrings vsLog = GoTestLog();
    vsLog.erase(std::remove_if(vsLog.begin(), vsLog.end(),
                               [](const std::string& a_rs) { return a_rs.rfind("Wants:", 0) == 0; }),
                vsLog.end());
    // Y2 is registered by being added, but there is no Start:Y2. A pass that compared addresses
    // alone would have taken it for Y and started it.
    EXPECT_EQ(vsLog, (oGoStrings{"Start:X", "Unregister:Y", "Register:Y2", "Start:Z"}));
    oObject.GameStop();
    oObject.GameUnregister();
    // The components are declared after the object and are destroyed before it, so they must be
    // off its list by then.
    while (!oObject.GetComponents().IsEmpty())
        oObject.RemoveComponent(oObject.GetComponents()[0]);
    GoTestLog().clear();
}

// Components whose move changes their object's components: one removed
// (destroyed or not) before its turn is not moved, one rebuilt in a
// destroyed one's storage is another and is not moved, one added waits, and
// a move that destroys the object ends the walk.
TEST(oCGameObject, AComponentsMoveThatChangesTheComponentsMovesOnlyTheOnesLeft)
{
    // Logs its move and then runs a hook, which may remove or delete this very component.
    class oCMover : public oCGoComponent
    {
    public:
        oCMover(const char* a_szTag, oGoStrings& a_rvsLog) : m_sTag(a_szTag), m_rvsLog(a_rvsLog) {}
        void Translate(const oCVec3& /*a_rDelta*/) override
        {
            // Logged before the hook runs, because afterwards the component and its tag may no
            // longer exist.
            m_rvsLog.push_back("Move:" + m_sTag);
            if (m_fnOnMove)
            {
                // The hook runs from a local copy. It may clear m_fnOnMove or delete the
                // component, and either would destroy the function while it is running. Nothing
                // after the call touches the component.
                const std::function<void()> fnOnMove = m_fnOnMove;
                fnOnMove();
            }
        }
        std::string m_sTag;
        // The log belongs to the scene and not to the component, so entries outlive the component
        // that wrote them.
        oGoStrings& m_rvsLog;
        std::function<void()> m_fnOnMove;
    };
    // A, B, C in that order; a_rapComponents[i] is null once destroyed.
    struct oSScene
    {
        // Held by pointer so that a hook can destroy the object in the middle of its own move.
        std::unique_ptr<oCGameObject> m_pObject = std::make_unique<oCGameObject>();
        oCMover* m_apComponents[3] = {};
        // Components that a hook creates are kept here, so the end of the case can delete them.
        std::vector<oCMover*> m_vpAdded;
        oGoStrings m_vsLog;
    };
    using oFnArrange = void (*)(oSScene&);
    struct oSCase
    {
        const char* m_szName;
        oFnArrange m_pfnArrange;
        oGoStrings m_vsExpected;
        // The second move's log; it stays empty if the object was destroyed during the first one.
        oGoStrings m_vsNextMove;
    };
    const oSCase aCases[] = {
        {"A removes and destroys itself",
         [](oSScene& r) {
             r.m_apComponents[0]->m_fnOnMove = [&r] {
                 // The components are added without ownership, so removing does not delete them.
                 // The hook removes first and deletes second, and then sets the entry to null so
                 // that the clean-up does not delete it again.
                 r.m_pObject->RemoveComponent(r.m_apComponents[0]);
                 delete r.m_apComponents[0];
                 r.m_apComponents[0] = nullptr;
             };
         },
         {"Move:A", "Move:B", "Move:C"},
         {"Move:B", "Move:C"}},
        {"A removes B",
         [](oSScene& r) {
             // B is taken off but stays alive, and its entry stays set; the clean-up deletes it
             // later.
             r.m_apComponents[0]->m_fnOnMove = [&r] { r.m_pObject->RemoveComponent(r.m_apComponents[1]); };
         },
         {"Move:A", "Move:C"},
         {"Move:A", "Move:C"}},
        {"A removes and destroys B",
         [](oSScene& r) {
             r.m_apComponents[0]->m_fnOnMove = [&r] {
                 r.m_pObject->RemoveComponent(r.m_apComponents[1]);
                 delete r.m_apComponents[1];
                 r.m_apComponents[1] = nullptr;
             };
         },
         {"Move:A", "Move:C"},
         {"Move:A", "Move:C"}},
        {"A adds D",
         [](oSScene& r) {
             r.m_apComponents[0]->m_fnOnMove = [&r] {
                 // Cleared so that the second move does not add another D. That is allowed while
                 // the hook runs, as a copy of it is being executed.
                 r.m_apComponents[0]->m_fnOnMove = nullptr;
                 r.m_vpAdded.push_back(new oCMover("D", r.m_vsLog));
                 // D goes to the end of the components. The walk would reach it by simply going
                 // on, so the expected log shows that it leaves out what was added after it began.
                 r.m_pObject->AddComponent(r.m_vpAdded.back(), oCString("D"));
             };
         },
         {"Move:A", "Move:B", "Move:C"},
         {"Move:A", "Move:B", "Move:C", "Move:D"}},
        {"A destroys B and builds B2 in its storage",
         [](oSScene& r) {
             r.m_apComponents[0]->m_fnOnMove = [&r] {
                 r.m_apComponents[0]->m_fnOnMove = nullptr;
                 oCMover* pB = r.m_apComponents[1];
                 r.m_pObject->RemoveComponent(pB);
                 // Destroys B without freeing its memory and builds B2 in the same place. The
                 // address is unchanged, so the walk can't tell them apart by pointer. The memory
                 // still came from new, so the later delete is valid.
                 pB->~oCMover();
                 new (pB) oCMover("B2", r.m_vsLog);
                 r.m_pObject->AddComponent(pB, oCString("B2"));
             };
         },
         {"Move:A", "Move:C"},
         {"Move:A", "Move:C", "Move:B2"}},
        {"B destroys the object",
         [](oSScene& r) { r.m_apComponents[1]->m_fnOnMove = [&r] { r.m_pObject.reset(); }; },
         {"Move:A", "Move:B"},
         {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oSScene oScene;
        const char* const aszTags[3] = {"A", "B", "C"};
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            oScene.m_apComponents[i] = new oCMover(aszTags[i], oScene.m_vsLog);
            oScene.m_pObject->AddComponent(oScene.m_apComponents[i], oCString(aszTags[i]));
        }
        rCase.m_pfnArrange(oScene);
        // The object's move calls Translate on its components, and there the hooks fire.
        oScene.m_pObject->Translate(oCVec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(oScene.m_vsLog, rCase.m_vsExpected);
        oScene.m_vsLog.clear();
        if (oScene.m_pObject)
        {
            // Without their hooks the components move plainly, so the second log shows which ones
            // are still attached and in what order.
            for (oCGoComponent* pComponent : oScene.m_pObject->GetComponents())
                static_cast<oCMover*>(pComponent)->m_fnOnMove = nullptr;
            oScene.m_pObject->Translate(oCVec3(1.0f, 0.0f, 0.0f));
            // The object must let go of the components before they are deleted below.
            while (!oScene.m_pObject->GetComponents().IsEmpty())
                oScene.m_pObject->RemoveComponent(oScene.m_pObject->GetComponents()[0]);
        }
        EXPECT_EQ(oScene.m_vsLog, rCase.m_vsNextMove);
        // Entries of components that a hook deleted are null, and deleting null does nothing.
        for (oCMover* pComponent : oScene.m_apComponents)
            delete pComponent;
        for (oCMover* pComponent : oScene.m_vpAdded)
            delete pComponent;
    }
}

// A start hook that destroys the object: the pass ends there, touching
// neither the object nor the components it did not reach.
TEST(oCGameObject, AComponentDestroyingItsObjectEndsThePass)
{
    auto pObject = std::make_unique<oCGoTestObject>("O");
    pObject->GameRegister();
    // On the stack and not owned, so they survive the object's destruction and can still be looked
    // at by the test.
    oCGoTestComponent oX{"X"}, oY{"Y"};
    pObject->AddComponent(&oX, oCString("X"));
    pObject->AddComponent(&oY, oCString("Y"));
    // X starts first, so the object is gone before Y would have its turn.
    oX.m_fnOnStart = [&] { pObject.reset(); };
    GoTestLog().clear();
    std::unique_ptr<oCGoTestObject>* ppObject = &pObject;
    (*ppObject)->GameStart();
    EXPECT_EQ(pObject, nullptr);
    const oGoStrings& vsLog = GoTestLog();
    // Only the absence of Y's start is required; whatever else the destruction logs is left open.
    EXPECT_EQ(std::count(vsLog.begin(), vsLog.end(), std::string("Start:Y")), 0);
    GoTestLog().clear();
}

// Tells the two kinds of component apart: one the test keeps, and one handed over to the object.
TEST(oCGameObject, RemovingAComponentDestroysOnlyOwnedOnes)
{
    oCGameObject oObject;
    oCGoTestComponent oKept{"K"};
    auto* pOwned = oMetaNew<oCGoTestComponent>("O");
    oObject.AddComponent(&oKept, oCString("K"));
    oObject.AddComponent(pOwned, oCString("O"), true);
    oObject.RemoveComponent(&oKept);
    EXPECT_EQ(oObject.GetComponents().Count(), 1u);
    // Reading the name after the removal shows that the component is still alive and has kept it.
    EXPECT_EQ(oKept.GetName(), oCString("K"));
    oObject.RemoveComponent(pOwned); // destroyed: the sanitizer sees a leak otherwise
    EXPECT_TRUE(oObject.GetComponents().IsEmpty());
    // An owned component stands in two lists, and the removal must clear it from both.
    EXPECT_TRUE(oObject.GetOwnedComponents().IsEmpty());
}

// Registers an object that has no members, components, scene or parent path, so nothing but its
// own state can change.
TEST(oCGameObject, AnObjectWithoutPartsOnlySetsItsFlagAndBuildsItsList)
{
    oCGoTestObject oObject{"Alone"};
    oObject.SetSynchronized(true);
    oObject.GameRegister();
    EXPECT_TRUE(oObject.IsRegistered());
    EXPECT_TRUE(oObject.IsSyncFieldListBuilt());
    // No parent path was set, so registering finds no source and this is not an error.
    EXPECT_EQ(oObject.GetSource(), nullptr);
    oObject.GameUnregister();
    EXPECT_FALSE(oObject.IsRegistered());
}

TEST(oCGameObject, StartShowsThePlayVisibilityAndStopRestoresTheStoppedOne)
{
    struct oSCase
    {
        bool m_bPlay;
        bool m_bStopped;
    };
    for (const oSCase& rCase : {oSCase{true, false}, oSCase{false, true}, oSCase{true, true}})
    {
        oCGameObject oObject;
        oObject.SetPlayVisibility(rCase.m_bPlay);
        oObject.SetStoppedVisibility(rCase.m_bStopped);
        // The object begins as it looks when stopped, so in the rows where the two settings differ
        // the start has to change what is shown.
        oObject.SetVisible(rCase.m_bStopped);
        oObject.GameStart();
        EXPECT_EQ(oObject.IsVisible(), rCase.m_bPlay);
        // Changing the stopped visibility during play is undone at stop.
        oObject.SetStoppedVisibility(!rCase.m_bStopped);
        // With play true and stopped false, the start shows the object, the setting is then
        // changed to true, and the stop still hides it and puts the setting back to false. So the
        // stop uses the value from before the play, not the latest one.
        oObject.GameStop();
        EXPECT_EQ(oObject.IsVisible(), rCase.m_bStopped);
        EXPECT_EQ(oObject.GetStoppedVisibility(), rCase.m_bStopped);
    }
}

TEST(oCGameObject, AHiddenObjectThatEmbedsTheLevelKeepsItsObjectsHidden)
{
    // {owner visible, play visibility, stopped visibility} -> visible while
    // started, visible after stop.
    const struct
    {
        // What is shown is the setting for the moment and the owner's visibility together. With a
        // hidden owner, play true and stopped true still give hidden twice; with a visible one the
        // settings decide alone.
        bool m_bOwnerVisible;
        bool m_bPlay;
        bool m_bStopped;
        bool m_bStarted;
        bool m_bAfterStop;
    } aCases[] = {
        {false, true, true, false, false},
        {false, false, true, false, false},
        {false, true, false, false, false},
        {true, true, false, true, false},
        {true, false, true, false, true},
    };
    for (const auto& rCase : aCases)
    {
        oCGoTestScene oScene;
        oCGameObject oOwner;
        oOwner.SetVisible(rCase.m_bOwnerVisible);
        // The scene knows the object that embeds it, and through it the objects in the scene learn
        // whether they may be shown.
        oScene.m_pOwningObject = &oOwner;
        oCGameObject oObject;
        oScene.Add(oObject);
        oObject.SetPlayVisibility(rCase.m_bPlay);
        oObject.SetStoppedVisibility(rCase.m_bStopped);
        // Set to the opposite of the expected result, so a start that did nothing would fail. The
        // same is done before the stop.
        oObject.SetVisible(!rCase.m_bStarted);
        oObject.GameStart();
        EXPECT_EQ(oObject.IsVisible(), rCase.m_bStarted);
        oObject.SetVisible(!rCase.m_bAfterStop);
        oObject.GameStop();
        EXPECT_EQ(oObject.IsVisible(), rCase.m_bAfterStop);
        // The flag itself is kept: only what is shown follows the owner.
        EXPECT_EQ(oObject.GetStoppedVisibility(), rCase.m_bStopped);
    }
}

// A name wins if there is one; without it the class's label is used with a remark.
TEST(oCGameObject, DisplayNameFallsBackToTheLabel)
{
    oCGameObject oNameless;
    oCString sOut;
    oNameless.GetDisplayName(sOut);
    EXPECT_EQ(sOut, oCString("Game object (no name)"));
    oCGameObject oNamed;
    oNamed.SetName(oCString("Door"));
    oNamed.GetDisplayName(sOut);
    EXPECT_EQ(sOut, oCString("Door"));
}

TEST(oIImmaterialGo, StartsHiddenWithoutDebugShapesOrBoundsOrTransform)
{
    // Adds nothing of its own, so the values checked below come from the base class and its
    // constructor.
    class oCImmaterial : public oIImmaterialGo
    {
    };
    oCImmaterial oObject;
    EXPECT_FALSE(oObject.IsVisible());
    EXPECT_FALSE(oObject.GetDebugDisplay());
    EXPECT_FALSE(oObject.GetAuxiliaryFlag());
    oCBox3 oBounds;
    oObject.GetBounds(oBounds);
    EXPECT_TRUE(oBounds.IsInverted());
    EXPECT_FALSE(oObject.HasTransform());
    // The contrast: a plain game object does have a transform, so the answer above comes from the
    // immaterial class.
    oCGameObject oPlain;
    EXPECT_TRUE(oPlain.HasTransform());
}

TEST(oCGameObject, StartAndStopRefreshTheInspectorThatShowsTheObject)
{
    // Claims to show one object, recognised by its address, and keeps the mode of each refresh in
    // the order it was asked for.
    class oCInspector : public oIUiPropertyInspector
    {
    public:
        bool ShowsObject(const void* a_pObject) const override { return a_pObject == m_pShown; }
        void Refresh(std::int32_t a_iMode) override { m_viRefreshes.push_back(a_iMode); }
        const void* m_pShown = nullptr;
        std::vector<std::int32_t> m_viRefreshes;
    };
    oCGameObject oShown;
    oCGameObject oOther;
    oCInspector oInspector;
    oInspector.m_pShown = &oShown;
    {
        oCUiEditorControl oControl;
        oControl.SetPropertyInspector(&oInspector);
        oControl.MakeCurrent();
        // Starting an object the inspector does not show must neither refresh it nor mark it as
        // changed.
        oOther.GameStart();
        EXPECT_TRUE(oInspector.m_viRefreshes.empty());
        EXPECT_EQ(oInspector.m_u8Changed, 0u);
        oShown.GameStart();
        oShown.GameStop();
        // One refresh for the start and one for the stop, both with mode 1. The changed mark is 1
        // after two refreshes, so it is a flag and not a count.
        EXPECT_EQ(oInspector.m_viRefreshes, (std::vector<std::int32_t>{1, 1}));
        EXPECT_EQ(oInspector.m_u8Changed, 1u);
    }
    // The control went: nothing is current any more.
    EXPECT_EQ(oCurrentEditorControl, nullptr);
    // The inspector still exists and still names this object, but it was reached through the
    // control, so the number of refreshes stays at 2.
    oShown.GameStart();
    EXPECT_EQ(oInspector.m_viRefreshes.size(), 2u);
}

TEST(oCGameObject, BoundsAreDrawnByTheComponentsWhenThereAreAny)
{
    // Counts lines and ignores strips and spheres, so a box drawn as lines can be told from what a
    // component draws.
    class oCLineCounter : public oIDebugDrawer
    {
    public:
        void DrawLine(const oCVec3& a_v3From, const oCVec3&, const oCColor&, float) override
        {
            ++m_uLines;
            // Looks at the starting points alone, which is enough to find the box's lowest x, as
            // the expected value below shows.
            m_fMinX = std::min(m_fMinX, a_v3From.m_fX);
        }
        void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
        void DrawSphere(const oCVec3&, float, const oCColor&) override {}
        std::uint32_t m_uLines = 0;
        // Larger than any coordinate drawn here, so the first line replaces it.
        float m_fMinX = 1e9f;
    };
    class oCDrawingComponent : public oCGoComponent
    {
    public:
        // Draws a sphere, which the line counter does not count; a line count of zero then means
        // that the object drew no box of its own.
        void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&) override
        {
            a_rDrawer.DrawSphere(oCVec3(0.0f, 0.0f, 0.0f), 1.0f, oCColor());
            ++m_uDraws;
        }
        std::uint32_t m_uDraws = 0;
    };
    // A unit box around the origin is not all zeros: drawn widened by 0.02.
    oSDebugDrawContext oOptions;
    // Marks the object as selected in the options, which is what asks for the bounds; with default
    // options nothing is drawn.
    oOptions.m_u8Selected = 1;
    oCGameObject oAlone;
    oCLineCounter oAloneLines;
    oAlone.DrawBounds(oAloneLines, oOptions);
    // A box has 12 edges and each is one line. The unit box reaches from -0.5 to 0.5, and widened
    // by 0.02 its lowest x is -0.52.
    EXPECT_EQ(oAloneLines.m_uLines, 12u);
    EXPECT_FLOAT_EQ(oAloneLines.m_fMinX, -0.52f);
    // Not asked for: nothing.
    oCLineCounter oUnasked;
    oAlone.DrawBounds(oUnasked, oSDebugDrawContext());
    EXPECT_EQ(oUnasked.m_uLines, 0u);

    oCGameObject oWithParts;
    oCDrawingComponent oPart;
    oWithParts.AddComponent(&oPart, oCString("Part"));
    oCLineCounter oPartLines;
    oWithParts.DrawBounds(oPartLines, oOptions);
    EXPECT_EQ(oPartLines.m_uLines, 0u);
    // With a component present the object leaves the drawing to it, calling it once and adding no
    // lines.
    EXPECT_EQ(oPart.m_uDraws, 1u);
    // The component is declared after the object and dies first, so it is taken off here.
    oWithParts.RemoveComponent(&oPart);
}

TEST(oCGameObject, AtomsCastToTheirPointerOwnerAndBack)
{
    oCGameObject oObject;
    oCGoTestComponent oComponent;
    oCGoTestAtom oLeaf{"L"};
    // The expected side is cast to the same base class, so the two pointers compare as that base.
    EXPECT_EQ(oGoPtrOwnerOfAtom(&oObject), static_cast<oIGoPtrOwner*>(&oObject));
    EXPECT_EQ(oGoPtrOwnerOfAtom(&oComponent), static_cast<oIGoPtrOwner*>(&oComponent));
    // An atom that is not a pointer owner gives null, and so does a null atom, so callers need
    // just one test on the result.
    EXPECT_EQ(oGoPtrOwnerOfAtom(&oLeaf), nullptr);
    EXPECT_EQ(oGoPtrOwnerOfAtom(nullptr), nullptr);
    EXPECT_EQ(oGameObjectOfPtrOwner(static_cast<oIGoPtrOwner*>(&oObject)), &oObject);
    // The way back is narrower: a component is a pointer owner but no game object, so it gives
    // null.
    EXPECT_EQ(oGameObjectOfPtrOwner(static_cast<oIGoPtrOwner*>(&oComponent)), nullptr);
    // A component answers its pointers through its owner.
    oCGoTestScene oScene;
    oCGameObject oTarget;
    oTarget.SetName(oCString("T"));
    oScene.Add(oTarget);
    oScene.Add(oObject);
    // The component belongs to no object yet and so has no scene to search. After AddComponent the
    // same call finds the target through the owner.
    EXPECT_EQ(oComponent.FindGo(oSStringRef("T"), oSStringRef("scene")), nullptr);
    oObject.AddComponent(&oComponent, oCString("C"));
    EXPECT_EQ(oComponent.FindGo(oSStringRef("T"), oSStringRef("scene")), &oTarget);
    EXPECT_EQ(oComponent.GetScopeRoot(oSStringRef("sib")).Count(), 0u);
    oObject.RemoveComponent(&oComponent);
}

TEST(oCGameObject, NewComponentsAreMadeFromComponentClassesOnlyAndJoinARegisteredObject)
{
    oCGameObject oObject;
    // A null class, a game object class and the atom base class are all turned down with null, and
    // the next check shows that none of them left a half-added component.
    EXPECT_EQ(oObject.AddNewComponent(nullptr, oCString("None")), nullptr);
    EXPECT_EQ(oObject.AddNewComponent(oCGameObject::GetStaticMetaClass(), oCString("Object")), nullptr);
    EXPECT_EQ(oObject.AddNewComponent(oIGameAtom::GetStaticMetaClass(), oCString("Abstract")), nullptr);
    EXPECT_TRUE(oObject.GetComponents().IsEmpty());

    oCGoComponent* pBefore = oObject.AddNewComponent(oCGoComponent::GetStaticMetaClass(), oCString("Geometry"));
    ASSERT_NE(pBefore, nullptr);
    // An object that is not registered creates the component without registering it. The object's
    // own registration then takes it along, while a component made afterwards is registered on the
    // spot.
    EXPECT_FALSE(pBefore->IsRegistered());
    oObject.GameRegister();
    oCGoComponent* pAfter = oObject.AddNewComponent(oCGoComponent::GetStaticMetaClass(), oCString("Late"));
    ASSERT_NE(pAfter, nullptr);
    EXPECT_TRUE(pBefore->IsRegistered());
    EXPECT_TRUE(pAfter->IsRegistered());
    for (oCGoComponent* pComponent : {pBefore, pAfter})
    {
        EXPECT_EQ(pComponent->GetOwnerObject(), &oObject);
        // The object owns what it created, so the test deletes neither component.
        EXPECT_TRUE(oObject.GetOwnedComponents().Find(pComponent));
    }
    EXPECT_TRUE(pAfter->GetName().Equals(oSStringRef("Late")));
    oObject.GameUnregister();
}

// An object counts as added for save if a pointer in the scene's list finds exactly that object,
// not just one with the same name.
TEST(oCGameObject, ObjectsAreAddedForSaveByASaveContextPointerThatNamesAndFindsThem)
{
    oCGoTestScene oScene;
    oCGameObject oHolder;
    oCGameObject oDoor;
    oCGameObject oSecondDoor;
    oCGameObject oGate;
    oHolder.SetName(oCString("Holder"));
    oDoor.SetName(oCString("Door"));
    // Same name as the first door but added to the scene later, so a path to Door never leads
    // here.
    oSecondDoor.SetName(oCString("Door"));
    oGate.SetName(oCString("Gate"));
    for (oCGameObject* pObject : {&oHolder, &oDoor, &oSecondDoor, &oGate})
        oScene.Add(*pObject);

    const struct
    {
        // The name is found with the prefix scene, with level or with none. It must match whole
        // and in its case: Doo and door find nothing. An empty path and one in the sib scope do
        // not lead to the door either.
        const char* m_pszPath;
        const oCGameObject* m_pObject;
        bool m_bAdded;
    } aCases[] = {
        {"scene:Door", &oDoor, true},
        {"Door", &oDoor, true},
        {"level:Door", &oDoor, true},
        {"scene:Doo", &oDoor, false},
        {"scene:door", &oDoor, false},
        {"scene:Gate", &oDoor, false},
        // The name matches, but the path finds the first door.
        {"scene:Door", &oSecondDoor, false},
        {"sib:Door", &oDoor, false},
        {"", &oDoor, false},
    };
    for (const auto& rCase : aCases)
    {
        oCTGoPtrImpl<oCGameObject> oSaved{static_cast<oIGoPtrOwner*>(&oHolder)};
        oSaved.SetPath(oSStringRef(rCase.m_pszPath));
        // The list holds the address of a pointer that lived in the previous round, so it must be
        // emptied before anything reads it again.
        oScene.m_vpSavedPointers.Clear();
        oScene.m_vpSavedPointers.Add(&oSaved);
        EXPECT_EQ(rCase.m_pObject->IsAddedForSave(), rCase.m_bAdded) << rCase.m_pszPath;
    }

    // A later context finds it too; the data check reports the missing save
    // class once, at level 2 only.
    oCTGoPtrImpl<oCGameObject> oOther{static_cast<oIGoPtrOwner*>(&oHolder)};
    oOther.SetPath(oSStringRef("scene:Gate"));
    oCTGoPtrImpl<oCGameObject> oToGate{static_cast<oIGoPtrOwner*>(&oHolder)};
    oToGate.SetPath(oSStringRef("Gate"));
    // Removes the address left by the last row, whose pointer no longer exists.
    oScene.m_vpSavedPointers.Clear();
    oScene.m_vpSavedPointers.Add(&oOther);
    oScene.m_vpSavedPointers.Add(&oToGate);
    EXPECT_TRUE(oGate.IsAddedForSave());
    for (std::uint32_t uLevel : {0u, 1u, 2u})
    {
        oSCheckReport oReport;
        oGate.CheckData(uLevel, oReport);
        // Both pointers in the list lead to the gate, yet level 2 gives one entry and not two;
        // levels 0 and 1 stay silent.
        EXPECT_EQ(oReport.GetEntries().Count(), uLevel == 2 ? 1u : 0u) << uLevel;
    }
    oCGameObject oOutside;
    oOutside.SetName(oCString("Gate"));
    // It has the right name but belongs to no scene, so there is no list of saved pointers to be
    // found in.
    EXPECT_FALSE(oOutside.IsAddedForSave());
}

// A component whose one member is written through a setter that runs a
// hook, and an object embedding four of them (D is not added at first): the
// handlers of the attachment to a synchronisation parent.
class oCGoSyncHookComponent : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoSyncHookComponent);

public:
    static constexpr std::uint32_t ClassId = 0x7E57C5A1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*)
    {
        // The member is registered through its getter and setter, not by its address, so a write
        // made by an attachment goes through SetValue and triggers the hook.
        oCreateMetaProperty<oCGoSyncHookComponent>(0x7E57C5A2, oSStringRef("GetValue/SetValue"),
                                                   &oCGoSyncHookComponent::GetValue, &oCGoSyncHookComponent::SetValue);
    }

    oCGoSyncHookComponent() = default;
    explicit oCGoSyncHookComponent(char a_cName) : m_cName(a_cName) {}
    float GetValue() const { return m_fValue; }
    void SetValue(float a_fValue)
    {
        // The value is stored before the hook runs. The hook may destroy this component, so
        // nothing may touch the object after that call.
        m_fValue = a_fValue;
        if (s_fnOnSet)
            s_fnOnSet(*this);
    }

    char m_cName = '?';
    float m_fValue = 0.0f;
    // Shared by all components of this class, the parent's included, so a hook has to check whose
    // component was written. It must be cleared before the variables it refers to go out of scope.
    static inline std::function<void(oCGoSyncHookComponent&)> s_fnOnSet;
};
oMETA_CLASS_DEFINE_CONCRETE(oCGoSyncHookComponent, oCGoSyncHookComponent::ClassId, oCGoComponent, oEMetaRoute::Virtual)

class oCGoSyncHookObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCGoSyncHookObject);

public:
    static constexpr std::uint32_t ClassId = 0x7E57C5A3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    oCGoSyncHookObject() = default;
    explicit oCGoSyncHookObject(const char* a_szName, float a_fFirst)
    {
        SetName(oCString(a_szName));
        SetSynchronized(true);
        // Stops at three, leaving D built but not added. The values are written straight into the
        // field, so the hook does not run here. The parent gets 10, 11, 12 and the object 0, 1, 2.
        for (int i = 0; i < 3; ++i)
        {
            m_aParts[i].m_fValue = a_fFirst + static_cast<float>(i);
            AddComponent(&m_aParts[i], oCString(std::string(1, m_aParts[i].m_cName).c_str()));
        }
    }

    // The components lie inside the object's own storage, which they must do to be synchronised.
    // The object's destructor therefore destroys them, and one destroyed by hand must be rebuilt
    // before that.
    oCGoSyncHookComponent m_aParts[4] = {oCGoSyncHookComponent('A'), oCGoSyncHookComponent('B'),
                                         oCGoSyncHookComponent('C'), oCGoSyncHookComponent('D')};
};
oMETA_CLASS_DEFINE_CONCRETE(oCGoSyncHookObject, oCGoSyncHookObject::ClassId, oCGameObject, oEMetaRoute::Virtual)

// O follows P; registering O (or, when P joins the scene after that, the
// step after registering) attaches O's components A, B, C to P's, each
// attachment writing the component's member. A's write acts once; the
// written names show which components were attached.
TEST(oCGameObject, AttachingToTheSyncParentSurvivesWhatTheWritesDo)
{
    // What A's hook does while the object is in the middle of attaching its components.
    enum class EAct
    {
        Nothing,
        RemoveSelf,
        RemoveNext,
        AddOne,
        RebuildNextInPlace,
        DestroyTheParent,
        DestroyTheObject,
    };
    struct oSCase
    {
        const char* m_pName;
        EAct m_eAct;
        // The letters of the components written, in order; A is in each of them because its write
        // is what triggers the act.
        const char* m_pWritten;
        const char* m_pFollowing; // the components with a source afterwards
    };
    // Being written and still following are different things. If A removes itself, its write has
    // already happened, so ABC were written but only BC have a source. If the parent is destroyed,
    // even A loses the source it had just been given, and the walk stops there.
    const oSCase aCases[] = {
        {"nothing", EAct::Nothing, "ABC", "ABC"},
        {"A removes itself", EAct::RemoveSelf, "ABC", "BC"},
        {"A removes B", EAct::RemoveNext, "AC", "AC"},
        // A component added meanwhile waits for the next attachment.
        {"A adds D", EAct::AddOne, "ABC", "ABC"},
        {"A rebuilds B in its place", EAct::RebuildNextInPlace, "AC", "AC"},
        {"A destroys the parent", EAct::DestroyTheParent, "A", ""},
        {"A destroys the object", EAct::DestroyTheObject, "A", ""},
    };
    for (const bool bLate : {false, true})
    for (const oSCase& rCase : aCases)
    {
        const std::string sCase = std::string(rCase.m_pName) + (bLate ? " (after registering)" : " (registering)");
        oCGoTestScene oScene;
        // Both are made with new, as a hook may delete either of them during the attachment.
        auto* pParent = new oCGoSyncHookObject("P", 10.0f);
        auto* pObject = new oCGoSyncHookObject("O", 0.0f);
        // In the late runs the parent is not in the scene yet, so the path finds nothing when the
        // object registers.
        if (!bLate)
            oScene.Add(*pParent);
        oScene.Add(*pObject);
        pObject->SetSyncParentPath(oSStringRef("scene:P"));
        std::string sWritten;
        bool bActed = false;
        // Captures by reference, so a pointer the hook sets to null is seen as null by the code
        // after the pass.
        oCGoSyncHookComponent::s_fnOnSet = [&](oCGoSyncHookComponent& a_rWritten) {
            // Writes to the parent's components, or to one without an owner, are not counted.
            if (a_rWritten.GetOwnerObject() != pObject)
                return;
            sWritten += a_rWritten.m_cName;
            // B and C just record their letter, and a second write to A does not act again.
            if (a_rWritten.m_cName != 'A' || bActed)
                return;
            bActed = true;
            oCGoSyncHookComponent& rNext = pObject->m_aParts[1];
            switch (rCase.m_eAct)
            {
            case EAct::Nothing:
                break;
            case EAct::RemoveSelf:
                pObject->RemoveComponent(&a_rWritten);
                break;
            case EAct::RemoveNext:
                pObject->RemoveComponent(&rNext);
                break;
            case EAct::AddOne:
                // D is made synchronised before it is added, so that its staying unattached is due
                // to its being late and not to its being left out of synchronisation.
                pObject->m_aParts[3].SetSynchronized(true);
                pObject->AddComponent(&pObject->m_aParts[3], oCString("D"));
                break;
            case EAct::RebuildNextInPlace:
                pObject->RemoveComponent(&rNext);
                // B is destroyed and built anew in the same array slot, so its address does not
                // change. The walk must notice that this is another component and leave it
                // unwritten. The slot must hold a live component again, as the object will destroy
                // it.
                rNext.~oCGoSyncHookComponent();
                ::new (&rNext) oCGoSyncHookComponent('B');
                rNext.SetSynchronized(true);
                pObject->AddComponent(&rNext, oCString("B"));
                break;
            case EAct::DestroyTheParent:
                // The parent goes while components are being attached to it, so the walk can't use
                // it or its components after A.
                delete pParent;
                pParent = nullptr;
                break;
            case EAct::DestroyTheObject:
                // Unregisters and deletes the object from inside the very call that is registering
                // or attaching it; that call must return without touching the object again.
                pObject->GameUnregister();
                delete pObject;
                pObject = nullptr;
                break;
            }
        };
        pObject->GameRegister();
        if (bLate)
        {
            // Nothing is written while the path leads nowhere. The attachment comes with the next
            // step, once the parent is in the scene.
            EXPECT_EQ("", sWritten) << sCase;
            oScene.Add(*pParent);
            pObject->OnPostGameRegister();
        }
        // Cleared before the object is unregistered and deleted, so no later write can change the
        // record or call a hook whose variables are gone.
        oCGoSyncHookComponent::s_fnOnSet = nullptr;
        EXPECT_EQ(rCase.m_pWritten, sWritten) << sCase;
        if (pObject)
        {
            // Whatever was not reached, or was added meanwhile, follows no one.
            std::string sFollowing;
            // Goes over all four parts, including D and any that were removed, so a source left on
            // a detached component would show up.
            for (const oCGoSyncHookComponent& rPart : pObject->m_aParts)
                if (rPart.GetSource() != nullptr)
                    sFollowing += rPart.m_cName;
            EXPECT_EQ(rCase.m_pFollowing, sFollowing) << sCase;
            pObject->GameUnregister();
        }
        // Whichever of the two a hook deleted is null by now, and deleting null does nothing.
        delete pObject;
        delete pParent;
    }
}
