// The cinematic blocs that act on an entity's components and place, on
// its named events and on its scene's sectorisation, with the named event
// listener that receives what they send.

#include "Engine/Cinematics/Entity/oEntityActionCineBlocs.h"

#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oCEntityCpntNamedEventListener.h"
#include "Engine/Entities/oIEntityRetriever.h"
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

// Drives cinematic blocs against a small spawned entity and checks both when their effects are
// queued and when they land. The fixture owns a scene and a cinematic: playing or updating the
// cinematic starts and stops blocs, an activation bloc leaves a call in the scene's deferred
// queue, and an event sender reaches listeners whose outputs wait in the entity context's queue.
// Nothing in those queues takes effect until a test runs them, so the order is add settings,
// spawn, add blocs, play, update, then run the queues. Teardown goes the other way, with the
// cinematic letting go before the entity and the scene. The stored-form tests edit saved text by
// hand to build older versions and load it back.
oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oEntityFlowTestKit;

namespace
{
// Compares whole journal lines, so "activate A" does not count "deactivate A". The counts expected
// per case in the loops below need a journal that starts empty with each fixture.
std::size_t Count(const std::string& a_rs) { return std::size_t(std::count(Journal().begin(), Journal().end(), a_rs)); }

// A flow entity in a game scene whose cinematic one of its components
// owns ("This entity" finds it). The tests run the scene's deferred calls
// and the entity context's queue themselves.
struct oSCineEntity : oSFlowEntity
{
    // Declared before the cinematic, so it is destroyed after it: the cinematic's context holds a
    // raw pointer to this scene, and reversing the two members would leave that pointer dangling
    // during the cinematic's destruction.
    oCGameScene m_oScene;
    oCCinematic m_oCine;

    oSCineEntity()
    {
        // Paired with the RemoveContext at the end of the destructor; the link must be undone
        // while both the scene and the context still exist.
        m_oScene.AddContext(&m_oContext);
        m_oCine.GetContext().m_pScene = &m_oScene;
        // Ten seconds is longer than the tests advance this cinematic (2 s at the furthest), so a
        // bloc that stops does so at its own end or at a reset, not because the timeline ran out.
        m_oCine.SetDuration(10.0f);
        // Added as settings before the spawn, since Spawn looks the component up by this name to
        // make it the cinematic's owner.
        AddTest("Owner");
    }
    ~oSCineEntity()
    {
        // The cinematic goes first, while the entity and scene its blocs refer to still exist: the
        // reset stops what runs, then the unregistration withdraws what is still queued. Tests
        // that already reset the player pass through here again, so a repeated reset must also
        // return true.
        EXPECT_TRUE(m_oCine.GetPlayer().Reset());
        m_oCine.UnregisterAll();
        // A test may have despawned and freed the entity itself, as the listener destruction test
        // does; the pointer is then null and there is nothing to despawn.
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        m_oScene.RemoveContext(&m_oContext);
    }
    // Hides the base's Spawn and must be called before Play, as it is what gives the cinematic an
    // owner; without one, a bloc set to "This entity" has no entity to find.
    void Spawn()
    {
        // The component exists only once the entity has spawned, so the lookup and the ownership
        // have to follow this call.
        oSFlowEntity::Spawn();
        oIEntityCpnt* pOwner = Named("Owner");
        m_oCine.AddOwner(pOwner, pOwner->GetMetaClass());
    }
    // The cinematic takes the bloc over, so the returned pointer is for setting fields and
    // checking state, not for deleting. A test that wants to destroy a bloc early has to take it
    // back with RemoveBloc first. Call this before Play, which registers the blocs.
    template <class T> T* AddBloc(float a_fStart = 0.0f)
    {
        T* p = oTCreateSerializable<T>();
        p->m_fStartTime = a_fStart;
        m_oCine.AddBloc(p);
        return p;
    }
    // Registration comes first because playing starts blocs at once: one that starts at 0 has
    // already queued its call when this returns, with no Update. Blocs with a later start wait for
    // the update that passes it.
    void Play()
    {
        m_oCine.RegisterAll();
        m_oCine.GetPlayer().Play(0.0f, false, true);
    }
    // The scene's queue holds the activation blocs' calls, the context's queue the listeners'
    // outputs. Running the scene first means that anything its calls add to the context's queue is
    // still handled in this pass. A true result also says the holder of the queue survived its own
    // calls.
    void RunQueues()
    {
        EXPECT_TRUE(m_oScene.RunDeferredCalls());
        EXPECT_TRUE(m_oContext.RunDeferredCalls());
    }
};

// Adds settings, so it has to be called before the entity spawns. The scope is a plain integer,
// which lets a case pass a bare 2 next to the named entity scope.
oCEntityCpntNamedEventListenerSettings* AddListener(oSFlowEntity& a_rEntity, const char* a_pName, const char* a_pEvent,
                                                    std::uint32_t a_uScope, const char* a_pActivate)
{
    auto* p = a_rEntity.Add<oCEntityCpntNamedEventListenerSettings>(a_pName);
    p->m_sEventName = oCString(a_pEvent);
    p->m_eScope = a_uScope;
    // The output is bound by component name; this names the component that a matching event
    // activates.
    p->m_oActivateOnEvent.SetSelectionText(oCString(a_pActivate));
    return p;
}
} // namespace

// --- Activation ------------------------------------------------------------------

TEST(oCActivateEntityCpntCineBloc, TheModesQueueTheirRequestsAndTheCallRunsAfterTheStart)
{
    struct oSCase
    {
        std::uint32_t m_uMode;
        bool m_bStartsActive;
        bool m_bActiveAfterStart;
        bool m_bActiveAfterStop;
    };
    // Traced for the link: Door starts inactive, the start's call activates it, and the stop's
    // call deactivates it again. The activate and deactivate rows keep their state after the end
    // because their stop queues nothing.
    const oSCase aCases[] = {
        {oSActivateEntityCpntCineBlocMode_Activate, false, true, true},
        {oSActivateEntityCpntCineBlocMode_Deactivate, true, false, false},
        {oSActivateEntityCpntCineBlocMode_Link, false, true, false},
    };
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.AddTest("Door");
        e.Spawn();
        if (c.m_bStartsActive)
            e.Named("Door")->RequestActivate();
        // With the 1 s duration set below, a link spans 0.5 s to 1.5 s. The first update stops at
        // 0.75 s, inside the span, and the second at 1.75 s, past its end.
        auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>(0.5f);
        pBloc->m_eMode = c.m_uMode;
        // Set in each mode but honoured by the link alone: the last checks expect GetDuration to
        // give 1 for a link and 0 for the other two.
        pBloc->m_fDuration = 1.0f;
        pBloc->m_oCpntPicker.SetSelectionText(oCString("Door"));
        e.Play();
        // An instant bloc starts and stops in the update that passes it;
        // a link runs on.
        const bool bLink = c.m_uMode == oSActivateEntityCpntCineBlocMode_Link;
        e.m_oCine.GetPlayer().Update(0.75f);
        EXPECT_EQ(pBloc->IsRunning(), bLink) << c.m_uMode;
        EXPECT_EQ(e.Active("Door"), c.m_bStartsActive) << "queued, not run: " << c.m_uMode;
        // One start queues one call whatever the mode, and an instant bloc's stop in the same
        // update adds no second one.
        EXPECT_EQ(e.m_oScene.GetDeferredCallCount(), 1u) << c.m_uMode;
        e.RunQueues();
        EXPECT_EQ(e.Active("Door"), c.m_bActiveAfterStart) << c.m_uMode;
        e.m_oCine.GetPlayer().Update(1.0f);
        EXPECT_FALSE(pBloc->IsRunning()) << c.m_uMode;
        EXPECT_EQ(e.m_oScene.GetDeferredCallCount(), c.m_uMode == oSActivateEntityCpntCineBlocMode_Link ? 1u : 0u)
            << "only a link queues at its stop: " << c.m_uMode;
        e.RunQueues();
        EXPECT_EQ(e.Active("Door"), c.m_bActiveAfterStop) << c.m_uMode;
        EXPECT_EQ(pBloc->HasDuration(), c.m_uMode == oSActivateEntityCpntCineBlocMode_Link);
        EXPECT_EQ(pBloc->GetDuration(), c.m_uMode == oSActivateEntityCpntCineBlocMode_Link ? 1.0f : 0.0f);
    }
}

// Covers withdrawal by owner: the scene's queue is shared, so unregistering must remove this
// bloc's entries and leave the others in place.
TEST(oCActivateEntityCpntCineBloc, UnregisteringTakesItsQueuedCallsOffTheScene)
{
    // Started and unregistered in one frame: the component never activates
    // and no call reaches the bloc (destroyed with its cinematic here).
    oSCineEntity e;
    e.AddTest("Door");
    e.Spawn();
    // Another object's call stays.
    int iOther = 0;
    // The lambda captures nothing and receives its state through the pointer, here the counter's
    // address. That address differs from the bloc's, which is what keeps this entry apart when the
    // bloc's are removed.
    e.m_oScene.QueueDeferredCall([](void* a_p, const std::uint8_t*) { ++*static_cast<int*>(a_p); }, &iOther);
    auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>();
    pBloc->m_oCpntPicker.SetSelectionText(oCString("Door"));
    e.Play();
    // The counter's call plus the bloc's: the bloc starts at 0, so Play alone queued it.
    EXPECT_EQ(e.m_oScene.GetDeferredCallCount(), 2u);
    EXPECT_TRUE(e.m_oCine.GetPlayer().Reset());
    e.m_oCine.UnregisterAll();
    EXPECT_EQ(e.m_oScene.GetDeferredCallCount(), 1u);
    // Taking the bloc out hands it back to the test, which then has to destroy it. Destroying it
    // while the cinematic still listed it would lead the fixture's destructor to a freed bloc.
    ASSERT_TRUE(e.m_oCine.RemoveBloc(pBloc));
    oDestroySerializable(pBloc);
    // Runs with the bloc already freed: an entry left behind would call into released memory here,
    // while the counter's call must still run once.
    e.RunQueues();
    EXPECT_FALSE(e.Active("Door"));
    EXPECT_EQ(iOther, 1);
}

TEST(oCActivateEntityCpntCineBloc, ACallThatEndsTheSceneHoldingTheQueuedCallsLeavesTheBlocSound)
{
    // The bloc queues its call in a scene of its own storage; a call queued
    // before it ends that scene, or builds another in its storage. The
    // bloc's call goes with the scene that ended: the bloc's unregistration
    // then touches neither the freed scene nor the one built in its place,
    // and a start in the new scene queues there.
    enum class oEAct
    {
        Nothing,
        Destroy,
        Rebuild,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bActiveAfterRun;
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true},
        {"destroy the scene", oEAct::Destroy, false},
        {"rebuild the scene in place", oEAct::Rebuild, false},
    };
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.AddTest("Door");
        e.Spawn();
        // On the heap, apart from the fixture's scene, so that the queued call can delete it or
        // build a new scene at the same address.
        oCGameScene* pScene = new oCGameScene;
        // Copies the pointer instead of calling AddContext, so the fixture's context stays linked
        // to the fixture's scene and the destructor's RemoveContext still matches.
        pScene->m_pEntityContext = e.m_oScene.m_pEntityContext;
        // Tells whether pScene may be touched after the run. It stays true for the rebuild, since
        // a live scene then stands at that address, and turns false only when the scene is
        // deleted.
        bool bStands = true;
        // Bundles what the call needs behind the one pointer it is given. It lives on the test's
        // stack, outside the scene, so the call can go on reading it after the scene is gone.
        struct oSAct
        {
            const oSCase* m_pCase;
            oCGameScene* m_pScene;
            oSCineEntity* m_pEntity;
            bool* m_pbStands;
        } oAct{&c, pScene, &e, &bStands};
        // Queued before Play, so it runs first, with the bloc's own call still waiting behind it
        // in the same queue.
        pScene->QueueDeferredCall(
            [](void* a_p, const std::uint8_t*) {
                auto& r = *static_cast<oSAct*>(a_p);
                if (r.m_pCase->m_eAct == oEAct::Nothing)
                    return;
                if (r.m_pCase->m_eAct == oEAct::Rebuild)
                {
                    // An explicit destructor call followed by placement new keeps the address and
                    // replaces the object. A bloc that remembered only the scene's address could
                    // not tell the two apart, which is the situation this case sets up.
                    r.m_pScene->~oCGameScene();
                    new (r.m_pScene) oCGameScene;
                    // The new scene starts without the link set on the old one, so it is given
                    // again; the later start in this scene needs the same setup as the first.
                    r.m_pScene->m_pEntityContext = r.m_pEntity->m_oScene.m_pEntityContext;
                    return;
                }
                delete r.m_pScene;
                *r.m_pbStands = false;
                // The cinematic still points at the freed scene; clearing its context stops the
                // coming reset and unregistration from reaching the scene that way.
                r.m_pEntity->m_oCine.GetContext().m_pScene = nullptr;
            },
            &oAct);
        // Must be set before Play: the bloc queues in the scene its cinematic's context names at
        // its start.
        e.m_oCine.GetContext().m_pScene = pScene;
        auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>();
        pBloc->m_oCpntPicker.SetSelectionText(oCString("Door"));
        e.Play();
        ASSERT_EQ(pScene->GetDeferredCallCount(), 2u) << c.m_pWhat;
        // The result is false when the scene ended during the run, even if another now stands at
        // the same address. It is kept in a local because pScene may already be freed at this
        // point.
        const bool bRanOn = pScene->RunDeferredCalls();
        EXPECT_EQ(bRanOn, c.m_eAct == oEAct::Nothing) << c.m_pWhat;
        EXPECT_TRUE(e.m_oContext.RunDeferredCalls());
        // Door becomes active only in the "nothing" case. In the other two the bloc's call was
        // still waiting when its scene ended, so it was dropped and not carried into the new
        // scene.
        EXPECT_EQ(e.Active("Door"), c.m_bActiveAfterRun) << c.m_pWhat;
        if (bStands)
        {
            EXPECT_EQ(pScene->GetDeferredCallCount(), 0u) << c.m_pWhat;
            // A start again queues in the scene that stands; an
            // unregistration takes it off.
            EXPECT_TRUE(e.m_oCine.GetPlayer().Reset());
            // The blocs are still registered after a reset, so playing again is enough to start
            // the bloc at 0 and queue one fresh call.
            e.m_oCine.GetPlayer().Play(0.0f, false, true);
            EXPECT_EQ(pScene->GetDeferredCallCount(), 1u) << c.m_pWhat;
        }
        // Applies to all three cases. After a deletion the bloc has no scene left to withdraw
        // from, and both steps must pass without one.
        EXPECT_TRUE(e.m_oCine.GetPlayer().Reset());
        e.m_oCine.UnregisterAll();
        if (bStands)
        {
            EXPECT_EQ(pScene->GetDeferredCallCount(), 0u) << c.m_pWhat;
            delete pScene;
        }
        // Gives the cinematic back the fixture's scene, as pScene is gone by now and the fixture's
        // destructor resets and unregisters once more.
        e.m_oCine.GetContext().m_pScene = &e.m_oScene;
    }
}

TEST(oCActivateEntityCpntCineBloc, TheComponentIsFoundWhenTheCallRuns)
{
    // A link without an entity still queues its deactivation; it finds no
    // component and does nothing. Off "This entity", the name finds the
    // component on the retriever's entity; an empty name finds nothing.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bUseOwner;
        const char* m_pName;
        bool m_bActivated;
    };
    // Each row lacks one thing: the first finds the owner's entity but has no component picked,
    // the second names a component but has no retriever to give an entity, and the third lacks
    // both retriever and name.
    const oSCase aCases[] = {
        {"picker", true, "", false},
        {"no retriever", false, "Door", false},
        {"empty name", false, "", false},
    };
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.AddTest("Door");
        e.Spawn();
        auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>();
        pBloc->m_eMode = oSActivateEntityCpntCineBlocMode_Link;
        pBloc->m_oSelector.m_bUseOwnerEntity = c.m_bUseOwner;
        // Read only when the selector is off "This entity"; with the owner's entity the picker
        // decides instead, so this field has no say in the first row.
        pBloc->m_oCpntName = oCHashId(oSStringRef(c.m_pName));
        e.Play();
        e.RunQueues();
        EXPECT_EQ(e.Active("Door"), c.m_bActivated) << c.m_pWhat;
        // Two seconds passes the end of a link with its default duration. The start's call was
        // already run, so the single entry counted next is the stop's.
        e.m_oCine.GetPlayer().Update(2.0f);
        EXPECT_EQ(e.m_oScene.GetDeferredCallCount(), 1u) << c.m_pWhat;
        e.RunQueues();
        EXPECT_FALSE(e.Active("Door")) << c.m_pWhat;
    }
    // An entity being destroyed takes no activation.
    oSCineEntity e;
    e.AddTest("Door");
    e.Spawn();
    auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>();
    pBloc->m_oCpntPicker.SetSelectionText(oCString("Door"));
    e.Play();
    // Comes between the queuing and the run, so the refusal has to happen when the call runs; at
    // the start the entity was still able to take the request.
    e.m_pEntity->BeginDestroy();
    e.RunQueues();
    EXPECT_FALSE(e.Active("Door"));
}

TEST(oCActivateEntityCpntCineBloc, ACallThatMeetsAComponentMidTransitionCountsItsRequest)
{
    // Door's activation runs the scene's queue from inside (as a handler
    // of its own may): the deactivation bloc's call meets Door still
    // activating and counts one pending deactivation, which Door honours
    // once its activation is over.
    oSCineEntity e;
    // Door is left inactive here, so that the request made further down goes through a real
    // activation with the deactivation already queued.
    e.AddTest("Door");
    e.Spawn();
    auto* pOff = e.AddBloc<oCActivateEntityCpntCineBloc>();
    pOff->m_eMode = oSActivateEntityCpntCineBlocMode_Deactivate;
    pOff->m_oCpntPicker.SetSelectionText(oCString("Door"));
    // Queues the deactivation before the hook is set; the hook is what will run it.
    e.Play();
    ASSERT_EQ(e.m_oScene.GetDeferredCallCount(), 1u);
    std::uint32_t uPendingInside = 0;
    // The hook is shared state outside the test and captures locals by reference, so it has to be
    // cleared before they go out of scope. It reads the pending count from inside the activation,
    // the one moment when the request is counted but not yet honoured.
    ActivateHook() = [&](oCTestCpnt& a_rCpnt) {
        EXPECT_TRUE(e.m_oScene.RunDeferredCalls());
        uPendingInside = a_rCpnt.GetPendingDeactivations();
    };
    e.Named("Door")->RequestActivate();
    ActivateHook() = nullptr;
    EXPECT_EQ(uPendingInside, 1u);
    EXPECT_FALSE(e.Active("Door")) << "the counted deactivation ran after the activation";
    EXPECT_EQ(e.Named("Door")->GetPendingDeactivations(), 0u);
    // Exactly one of each: the nested request neither cuts the activation short nor is honoured
    // twice.
    EXPECT_EQ(Count("activate Door"), 1u);
    EXPECT_EQ(Count("deactivate Door"), 1u);
}

TEST(oCActivateEntityCpntCineBloc, LabelIconAndCheck)
{
    oSCineEntity e;
    e.AddTest("Door");
    e.Spawn();
    auto* pBloc = e.AddBloc<oCActivateEntityCpntCineBloc>();
    // Starts from an empty string at each call, because AppendLabel adds to what is there and a
    // reused string would pile the labels up.
    const auto Label = [&] {
        oCTString<char> s;
        pBloc->AppendLabel(s);
        return std::string(s.GetText());
    };
    EXPECT_EQ(Label(), "Activate entity cpnt");
    EXPECT_STREQ(pBloc->GetEditorIcon(), "Editor\\Icon\\icon_power_green_32.png");
    pBloc->m_oCpntPicker.SetSelectionText(oCString("Door"));
    EXPECT_EQ(Label(), "Activate::Door");
    pBloc->m_eMode = oSActivateEntityCpntCineBlocMode_Deactivate;
    EXPECT_STREQ(pBloc->GetEditorIcon(), "Editor\\Icon\\icon_power_red_32.png");
    pBloc->m_eMode = oSActivateEntityCpntCineBlocMode_Link;
    EXPECT_STREQ(pBloc->GetEditorIcon(), "");
    pBloc->m_oSelector.m_bUseOwnerEntity = false;
    pBloc->m_oCpntName = oCHashId(oSStringRef("Lamp"));
    // The name shown now comes from the component name field, although the picker still says
    // "Door": the label follows the same choice between picker and name as the lookup.
    EXPECT_EQ(Label(), "Link ::Lamp") << "an unlinked retriever labels nothing";

    // The check: the selector's, then an empty picker on an entity owned
    // cinematic (the settings' full name and its identifier).
    pBloc->m_oSelector.m_bUseOwnerEntity = true;
    // The text "(None)" counts as an empty choice, not as a component of that name.
    pBloc->m_oCpntPicker.SetSelectionText(oCString("(None)"));
    // Settings added after the spawn get no running component here; they serve as an owner of the
    // settings kind, which the empty-picker message needs for its full name.
    auto* pSettings = e.Add<oCEntityCpntNamedEventListenerSettings>("Cine");
    e.m_oCine.AddOwner(pSettings, pSettings->GetMetaClass());
    e.Play();
    oSCheckReport oReport;
    pBloc->CheckData(0, oReport, nullptr);
    bool bFound = false;
    // Searches by the address of the message's identifier, not by position or text, as the
    // selector's check may add entries of its own to the same report.
    for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
        if (p->m_pSource == &oCActivateEntityCpntCineBloc::EmptyPickerMessageId)
        {
            bFound = true;
            EXPECT_NE(std::string(p->m_sText.GetText()).find("::ActivateEntityCpntCineBloc : cpnt picker is empty"),
                      std::string::npos)
                << p->m_sText.GetText();
        }
    EXPECT_TRUE(bFound);
}

// Saves one bloc in the current form and cuts and edits that text into the two older forms, so the
// old samples follow the current layout of the parts they share.
TEST(oCActivateEntityCpntCineBloc, EveryStoredVersionReadsInBothForms)
{
    oCActivateEntityCpntCineBloc oSaved;
    oSaved.m_fStartTime = 0.5f;
    oSaved.m_eMode = oSActivateEntityCpntCineBlocMode_Deactivate;
    oSaved.m_fDuration = 3.0f;
    oSaved.m_oCpntPicker.SetSelectionText(oCString("Door"));
    oSaved.m_oSelector.m_bUseOwnerEntity = false;
    oSaved.m_oCpntName = oCHashId(oSStringRef("Lamp"));
    const std::string sText = oSaveText(&oSaved);
    const std::string sHead =
        "oCActivateEntityCpntCineBloc[" + std::to_string(oCActivateEntityCpntCineBloc::ClassId) + "](1.2)";
    ASSERT_NE(sText.find(sHead), std::string::npos) << sText;
    // The mode and the duration stand next to each other in the text. Matching them as a pair
    // keeps the replacements below from hitting another integer field that happens to hold 1.
    const std::string sMode = "i|(null)=1\nf|(null)=3\n";
    ASSERT_NE(sText.find(sMode), std::string::npos) << sText;
    {
        oCActivateEntityCpntCineBloc oIn;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oIn));
        EXPECT_EQ(oIn.m_eMode, oSActivateEntityCpntCineBlocMode_Deactivate);
        EXPECT_EQ(oIn.m_fDuration, 3.0f);
        EXPECT_FALSE(oIn.m_oSelector.m_bUseOwnerEntity);
        EXPECT_EQ(oIn.m_oCpntName, oCHashId(oSStringRef("Lamp")));
        EXPECT_EQ(oIn.m_oCpntPicker.GetEffectiveName(), oCHashId(oSStringRef("Door")));
    }
    // The part before the selector: the older versions end with the picker.
    const std::size_t uPicker = sText.find("oCEntityCpntPicker");
    ASSERT_NE(uPicker, std::string::npos) << sText;
    // The first closing brace after the picker's header ends the picker, and the 2 steps over that
    // brace and its newline. This holds as long as the picker stores no nested object.
    const std::size_t uPickerEnd = sText.find("}\n", uPicker) + 2;
    // The cut also removed the bloc's own closing brace, so one is put back to leave a complete
    // object.
    const std::string sToPicker = sText.substr(0, uPickerEnd) + "}\n";
    const auto Old = [&](std::uint32_t a_uVersion, const std::string& a_sMode) {
        // Two separate edits: the inner one swaps the mode line and keeps the duration of 3, the
        // outer one changes only the version in the header, for example from (1.2) to (1.0).
        return oReplaceFirst(oReplaceFirst(sToPicker, sMode, a_sMode + "f|(null)=3\n"), sHead,
                             oReplaceFirst(sHead, "(1.2)", "(1." + std::to_string(a_uVersion) + ")"));
    };
    // Version 1 stores the mode as an integer, so 2 reads as Link. Version 0 stores a flag in the
    // same place: 1 becomes Activate and 0 becomes Link, not Deactivate.
    const struct
    {
        std::uint32_t m_uVersion;
        std::string m_sMode;
        std::uint32_t m_uExpected;
    } aOld[] = {
        {1, "i|(null)=2\n", oSActivateEntityCpntCineBlocMode_Link},
        {0, "b|(null)=1\n", oSActivateEntityCpntCineBlocMode_Activate},
        {0, "b|(null)=0\n", oSActivateEntityCpntCineBlocMode_Link},
    };
    for (const auto& v : aOld)
    {
        const std::string sOld = Old(v.m_uVersion, v.m_sMode);
        oCActivateEntityCpntCineBloc oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
        EXPECT_EQ(oIn.m_eMode, v.m_uExpected) << sOld;
        EXPECT_EQ(oIn.m_fDuration, 3.0f);
        // The field must keep its default when the file has no selector, so an older bloc goes on
        // acting on its owner's entity.
        EXPECT_TRUE(oIn.m_oSelector.m_bUseOwnerEntity) << "older files have no selector";
        EXPECT_EQ(oIn.m_oCpntPicker.GetEffectiveName(), oCHashId(oSStringRef("Door")));
        // Seeds of the object-file fuzzer when asked: its header (the form,
        // the record class 10 in byte 1, a viewer), then the file.
        if (const char* pDir = std::getenv("KORVEL_WRITE_ENTITY_CINE_SEEDS"))
            for (const bool bBinary : {false, true})
            {
                std::string sSeed(13, '\0');
                sSeed[0] = char(8 | (bBinary ? 1 : 0));
                sSeed[1] = char(10);
                if (bBinary)
                {
                    const std::vector<std::uint8_t> vBinary = oTextAsBinary(sOld, &oIn);
                    // Appended with an explicit size, since binary data may hold zero bytes at
                    // which a plain C string would end.
                    sSeed.append(reinterpret_cast<const char*>(vBinary.data()), vBinary.size());
                }
                else
                    sSeed += sOld;
                // The last two pieces are the mode line's type letter and its value, the character
                // just before the newline: "b|(null)=0" gives "b0". They keep the two version 0
                // samples from overwriting each other.
                std::ofstream(std::string(pDir) + "/oQ1ObjectFileFuzz/activate-cpnt-" + (bBinary ? "binary-" : "text-") +
                                  std::to_string(v.m_uVersion) + "-" + v.m_sMode.substr(0, 1) +
                                  v.m_sMode.substr(v.m_sMode.size() - 2, 1),
                              std::ios::binary)
                    << sSeed;
            }
    }
    oCActivateEntityCpntCineBloc oBad;
    // The modes stored above are 0 to 2, so 3 is the first value out of range, and the load has to
    // fail instead of keeping it.
    EXPECT_FALSE(oLoadText(oReplaceFirst(sText, sMode, "i|(null)=3\nf|(null)=3\n"), &oBad)) << "mode past the last";
}

// --- Named events -----------------------------------------------------------------

TEST(oCEntityNamedEventSenderCineBloc, TwoEventsOfOneFrameReachTheListenerInTheStartOrder)
{
    oSCineEntity e;
    e.AddTest("A");
    e.AddTest("B");
    AddListener(e, "OnOpen", "OPEN", oEEntityNamedEventScope_Entity, "A");
    AddListener(e, "OnShut", "SHUT", oEEntityNamedEventScope_Entity, "B");
    e.Spawn();
    // Starts at 0.25 s against 0.5 s for the next, yet a single update of 1 s passes both, so only
    // the order of the starts can decide which event arrives first.
    auto* pOpen = e.AddBloc<oCEntityNamedEventSenderCineBloc>(0.25f);
    pOpen->m_sEventName = "OPEN";
    auto* pShut = e.AddBloc<oCEntityNamedEventSenderCineBloc>(0.5f);
    pShut->m_sEventName = "SHUT";
    // Without an entity nothing is sent.
    auto* pNone = e.AddBloc<oCEntityNamedEventSenderCineBloc>(0.5f);
    pNone->m_sEventName = "OPEN";
    pNone->m_oSelector.m_bUseOwnerEntity = false;
    e.Play();
    e.m_oCine.GetPlayer().Update(1.0f);
    EXPECT_TRUE(Journal().empty()) << "the listeners' outputs wait in the queue";
    // Two entries for three senders: the third also names "OPEN" but has no entity, and would have
    // made a third entry had it reached the listener.
    EXPECT_EQ(e.Queued(), 2u);
    e.RunQueues();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"activate A", "activate B"}));

    oCTString<char> sLabel;
    pOpen->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Send OPEN event to This entity");
    oSCheckReport oReport;
    // Cleared only after the label was read. The name is checked when the data is checked, so
    // emptying it on a bloc that has already played is enough.
    pOpen->m_sEventName = "";
    pOpen->CheckData(0, oReport, nullptr);
    // Owned by a runtime component, no settings: the selector's note, then
    // the empty name.
    ASSERT_EQ(oReport.GetEntries().Count(), 2u);
    EXPECT_STREQ(oReport.GetEntries()[0]->m_sText.GetText(), "Cine is not owned by an entity");
    EXPECT_EQ(oReport.GetEntries()[0]->m_pSource, &oCCineEntityRetrieverSelector::NoOwnerEntityMessageId);
    EXPECT_STREQ(oReport.GetEntries()[1]->m_sText.GetText(), "EventName is empty");
}

TEST(oCEntityNamedEventSenderCineBloc, AReceiverMayRemoveAddAndDestroyWhileTheCinematicSends)
{
    // The event is delivered inside the cinematic's walk over its blocs:
    // the entity's receiver takes the next sender out, adds one, and at the
    // third event destroys the whole cinematic.
    oSCineEntity e;
    e.Spawn();
    // Separate from the fixture's cinematic and on the heap, because the receiver deletes it; the
    // fixture still resets its own one in its destructor.
    auto* pCine = new oCCinematic;
    pCine->GetContext().m_pScene = &e.m_oScene;
    pCine->SetDuration(5.0f);
    oIEntityCpnt* pOwner = e.Named("Owner");
    pCine->AddOwner(pOwner, pOwner->GetMetaClass());
    struct oSReceiver
    {
        oCCinematic* m_pCine = nullptr;
        oICineBloc* m_pVictim = nullptr;
        std::vector<std::string> m_vsHeard;
        // A static function that gets its object back through the untyped pointer; the same pair
        // of pointer and function is used to register and to remove it.
        static void On(void* a_pThis, const oCGameNamedEvent& a_rEvent)
        {
            auto* p = static_cast<oSReceiver*>(a_pThis);
            p->m_vsHeard.emplace_back(a_rEvent.GetName().GetText());
            // True for the first event alone, as the list only grows, so the victim's pointer is
            // not used again after it has been destroyed here.
            if (p->m_vsHeard.size() == 1)
            {
                // Destroys the bloc only if the cinematic really gave it back; otherwise it would
                // still be listed there.
                if (p->m_pCine->RemoveBloc(p->m_pVictim))
                    oDestroySerializable(p->m_pVictim);
                auto* pAdded = oTCreateSerializable<oCEntityNamedEventSenderCineBloc>();
                pAdded->m_sEventName = "ADDED";
                // The walk is at 0.75 s when this is added, so the new sender waits for the second
                // update, which reaches 1.25 s. Nothing registers it separately, yet its event is
                // expected.
                pAdded->m_fStartTime = 1.0f;
                p->m_pCine->AddBloc(pAdded);
            }
            else if (a_rEvent.GetName() == oCString("ADDED"))
            {
                // Runs inside the cinematic's own Update, which must not touch its members once
                // the event returns. The pointer is cleared so that the test can see the
                // destruction without using the freed object.
                delete p->m_pCine;
                p->m_pCine = nullptr;
            }
        }
    } oReceiver;
    oReceiver.m_pCine = pCine;
    const auto Sender = [&](const char* a_pName, float a_fStart) {
        auto* p = oTCreateSerializable<oCEntityNamedEventSenderCineBloc>();
        p->m_sEventName = oCString(a_pName);
        p->m_fStartTime = a_fStart;
        pCine->AddBloc(p);
        return p;
    };
    Sender("FIRST", 0.5f);
    // Shares its start time with "FIRST" and is added right after it, so it is due in the very
    // update in which the first event removes it.
    oReceiver.m_pVictim = Sender("REMOVED", 0.5f);
    Sender("LAST", 2.0f);
    e.m_pEntity->AddNamedEventReceiver(&oReceiver, &oSReceiver::On);
    pCine->RegisterAll();
    pCine->GetPlayer().Play(0.0f, false, true);
    pCine->GetPlayer().Update(0.75f);
    // Stops the test if the cinematic is already gone, as the next line would otherwise update a
    // freed object.
    ASSERT_NE(oReceiver.m_pCine, nullptr);
    pCine->GetPlayer().Update(0.5f);
    EXPECT_EQ(oReceiver.m_pCine, nullptr) << "destroyed by the receiver";
    EXPECT_EQ(oReceiver.m_vsHeard, (std::vector<std::string>{"FIRST", "ADDED"}));
    // The receiver is declared after the entity's fixture and so is destroyed before it; left
    // registered, the entity would hold a pointer to a dead local while it despawns.
    e.m_pEntity->RemoveNamedEventReceiver(&oReceiver, &oSReceiver::On);
}

TEST(oCEntityCpntNamedEventListener, TheReceiveMatchesExactlyAndQueuesTheOutput)
{
    struct oSCase
    {
        const char* m_pWhat;
        const char* m_pListened;
        std::uint32_t m_uScope;
        const char* m_pSent;
        std::size_t m_uOutputs;
    };
    // The first two rows show that an empty name is compared like any other: it hears an empty
    // event and is no wildcard for a named one.
    const oSCase aCases[] = {
        {"empty name, empty event", "", oEEntityNamedEventScope_Entity, "", 1},
        {"empty name, named event", "", oEEntityNamedEventScope_Entity, "OPEN", 0},
        {"letter case", "Open", oEEntityNamedEventScope_Entity, "OPEN", 0},
        {"exact", "OPEN", oEEntityNamedEventScope_Entity, "OPEN", 1},
        {"scope 2 is deaf", "OPEN", 2, "OPEN", 0},
    };
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.AddTest("A", true);
        AddListener(e, "L", c.m_pListened, c.m_uScope, "A");
        e.Spawn();
        auto* pBloc = e.AddBloc<oCEntityNamedEventSenderCineBloc>();
        pBloc->m_sEventName = oCString(c.m_pSent);
        e.Play();
        e.RunQueues();
        // Counts the activations themselves and not the queue's entries, so a row passes only if
        // the match led to an output that ran.
        EXPECT_EQ(Count("activate A"), c.m_uOutputs) << c.m_pWhat;
    }
}

TEST(oCEntityCpntNamedEventListener, QueuedOutputsRunTwiceOrNotAtAllAfterADeactivationOrADestruction)
{
    // Two matches in one frame: two entries, two outputs.
    {
        oSCineEntity e;
        e.AddTest("A", true);
        AddListener(e, "L", "OPEN", oEEntityNamedEventScope_Entity, "A");
        e.Spawn();
        // The name is set through the returned pointer after the bloc is added, which is in time
        // because nothing is sent before Play.
        e.AddBloc<oCEntityNamedEventSenderCineBloc>()->m_sEventName = "OPEN";
        e.AddBloc<oCEntityNamedEventSenderCineBloc>()->m_sEventName = "OPEN";
        e.Play();
        EXPECT_EQ(e.Queued(), 2u);
        e.RunQueues();
        EXPECT_EQ(Count("activate A"), 2u);
    }
    // Deactivated after the match, before the queue runs: no output.
    {
        oSCineEntity e;
        e.AddTest("A", true);
        AddListener(e, "L", "OPEN", oEEntityNamedEventScope_Entity, "A");
        e.Spawn();
        e.AddBloc<oCEntityNamedEventSenderCineBloc>()->m_sEventName = "OPEN";
        e.Play();
        EXPECT_EQ(e.Queued(), 1u);
        // The entry is already queued at this point, so the listener's state has to be looked at
        // when the entry runs, not just when the event matched.
        e.Named("L")->RequestDeactivate();
        e.RunQueues();
        EXPECT_EQ(Count("activate A"), 0u);
    }
    // The listener destroyed with its entity takes its entries with it:
    // the queue runs nothing of a freed component.
    {
        oSCineEntity e;
        e.AddTest("A", true);
        AddListener(e, "L", "OPEN", oEEntityNamedEventScope_Entity, "A");
        e.Spawn();
        e.AddBloc<oCEntityNamedEventSenderCineBloc>()->m_sEventName = "OPEN";
        e.Play();
        EXPECT_EQ(e.Queued(), 1u);
        // Repeats the fixture's own teardown order by hand, ending with a null entity that the
        // destructor then skips. The queue can be examined afterwards because the context outlives
        // the entity.
        EXPECT_TRUE(e.m_oCine.GetPlayer().Reset());
        e.m_oCine.UnregisterAll();
        e.m_pEntity->Despawn();
        e.m_pEntity.reset();
        // Checked before the queue runs: the entry was removed by the destruction itself, not
        // skipped later by a test on a freed listener.
        EXPECT_EQ(e.Queued(), 0u);
        e.RunQueues();
        EXPECT_EQ(Count("activate A"), 0u);
    }
}

// --- Teleport ---------------------------------------------------------------------

TEST(oCEntityTeleportCineBloc, ItMovesTheEntityToTheTargetOnlyWithBoth)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bEntity;
        bool m_bTarget;
    };
    const oSCase aCases[] = {{"both", true, true}, {"no entity", false, true}, {"no target", true, false}};
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.Spawn();
        // The target lives in the cinematic's level ("level:" paths).
        oCGameLevel oLevel;
        auto* pMark = oTCreateSerializable<oCCurve3dGo>();
        pMark->SetName(oCString("Mark"));
        pMark->SetPosition(oCVec3(4.0f, 0.0f, 2.0f));
        oLevel.AddObject(pMark);
        // Paths that begin with "level:" are looked up in this level, so it has to be set before
        // Play registers the bloc and resolves its target.
        e.m_oCine.GetContext().m_pLevel = &oLevel;
        auto* pBloc = e.AddBloc<oCEntityTeleportCineBloc>();
        pBloc->m_oSelector.m_bUseOwnerEntity = c.m_bEntity;
        // The missing target is a path that names no object in the level, so the bloc has a path
        // but resolves to null.
        pBloc->m_pTarget.SetPath(oSStringRef(c.m_bTarget ? "level:Mark" : "level:Nowhere"));
        e.Play();
        EXPECT_EQ(pBloc->m_pTarget.GetTarget() != nullptr, c.m_bTarget) << c.m_pWhat;
        // Read straight after Play with no queue run: unlike an activation, the teleport takes
        // effect within the bloc's start.
        const oCVec3 v3 = e.m_pEntity->GetPosition();
        if (c.m_bEntity && c.m_bTarget)
            EXPECT_EQ(v3, oCVec3(4.0f, 0.0f, 2.0f)) << c.m_pWhat;
        else
            EXPECT_EQ(v3, oCVec3()) << c.m_pWhat;
        if (c.m_bTarget)
        {
            oCTString<char> sLabel;
            pBloc->AppendLabel(sLabel);
            // The target's part of the label comes from the object's name, without the "level:"
            // prefix, and the entity's part is left blank between its quotes when there is no
            // entity.
            EXPECT_STREQ(sLabel.GetText(), c.m_bEntity ? "Teleport 'This entity' to 'Mark'" : "Teleport '' to 'Mark'");
        }
        // The level is declared after the fixture and so is destroyed first; the bloc has to give
        // up its link here, while the marked object still exists.
        EXPECT_TRUE(e.m_oCine.GetPlayer().Reset());
        e.m_oCine.UnregisterAll();
        EXPECT_EQ(pBloc->m_pTarget.GetTarget(), nullptr) << "unlinked at the unregistration";
    }
}

// --- Sectorisation ------------------------------------------------------------------

TEST(oCDisableEntitySectorizationCineBloc, ItSwitchesOffForItsSpanUnlessTheGameKeepsItOff)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bGameOff;
        bool m_bCinematicOff;
        bool m_bActiveInside;
        bool m_bActiveAfter;
    };
    // Sectorisation is on only when neither the game nor a cinematic asks for it off. In the
    // second row the cinematic's request is lifted at the stop and the game's still holds it off.
    const oSCase aCases[] = {
        {"alone", false, false, false, true},
        {"under the game's request", true, false, false, false},
        // One request for every cinematic: the first stop lifts it.
        {"already off by a cinematic", false, true, false, true},
    };
    using E = oCEntitySceneContext::oESectorizationRequest;
    for (const oSCase& c : aCases)
    {
        oSCineEntity e;
        e.Spawn();
        e.m_oContext.SetSectorizationDisabled(E::Game, c.m_bGameOff);
        if (c.m_bCinematicOff)
            e.m_oContext.SetSectorizationDisabled(E::Cinematic, true);
        // With its default duration of 1 s it runs from 0.5 s to 1.5 s, while the second runs from
        // 1 s to 3 s. The update to 1.25 s finds both running, the one to 1.75 s only the second.
        auto* pFirst = e.AddBloc<oCDisableEntitySectorizationCineBloc>(0.5f);
        auto* pSecond = e.AddBloc<oCDisableEntitySectorizationCineBloc>(1.0f);
        pSecond->m_fDuration = 2.0f;
        e.Play();
        e.m_oCine.GetPlayer().Update(1.25f);
        EXPECT_TRUE(pFirst->IsRunning() && pSecond->IsRunning());
        EXPECT_EQ(e.m_oContext.IsSectorizationActive(), c.m_bActiveInside) << c.m_pWhat;
        // The first stop switches it back on: the second shares the request.
        e.m_oCine.GetPlayer().Update(0.5f);
        EXPECT_FALSE(pFirst->IsRunning());
        // Read while the second bloc is still running: the request is one flag and not a count, so
        // the first stop clears it for both.
        EXPECT_EQ(e.m_oContext.IsSectorizationActive(), c.m_bActiveAfter) << c.m_pWhat;
        EXPECT_EQ(e.m_oContext.GetSectorStatistics().m_bSectorizationActive, c.m_bActiveAfter) << c.m_pWhat;
    }
}

TEST(oCEntitySceneContext, TheSameStateOnlyRefreshesTheStatisticsCopy)
{
    oCEntitySceneContext oContext;
    oContext.SetSectorizationState(true);
    EXPECT_TRUE(oContext.GetSectorStatistics().m_bSectorizationActive);
    oContext.SetSectorizationState(false);
    EXPECT_FALSE(oContext.IsSectorizationActive());
    EXPECT_FALSE(oContext.GetSectorStatistics().m_bSectorizationActive);
    // The state is already false, so this repeated call must leave the statistics copy agreeing
    // with it.
    oContext.SetSectorizationState(false);
    EXPECT_FALSE(oContext.GetSectorStatistics().m_bSectorizationActive);
}

// --- Stored forms -------------------------------------------------------------------

TEST(oEntityActionCineBlocs, TheSenderTeleportAndSectorisationBlocsKeepTheirFields)
{
    oCEntityNamedEventSenderCineBloc oSender;
    oSender.m_sEventName = "OPEN";
    oSender.m_oSelector.m_bUseOwnerEntity = false;
    // A concrete retriever behind the selector's interface, so the round trip also has to store
    // which class to create and build it again on loading.
    oSender.m_oSelector.SetRetriever(oTCreateSerializable<oCSpawnerGoEntityRetriever>());
    oCEntityNamedEventSenderCineBloc oSenderIn;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oSender), &oSenderIn));
    EXPECT_STREQ(oSenderIn.m_sEventName.GetText(), "OPEN");
    EXPECT_FALSE(oSenderIn.m_oSelector.m_bUseOwnerEntity);
    EXPECT_NE(oSenderIn.m_oSelector.GetRetriever(), nullptr);

    oCEntityTeleportCineBloc oTeleport;
    // Just the path is kept in the file; no level is set here, so the target is not resolved.
    oTeleport.m_pTarget.SetPath(oSStringRef("level:Mark"));
    oCEntityTeleportCineBloc oTeleportIn;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oTeleport), &oTeleportIn));
    EXPECT_STREQ(oTeleportIn.m_pTarget.GetPath().GetText(), "level:Mark");

    oCDisableEntitySectorizationCineBloc oSector;
    oSector.m_fDuration = 2.5f;
    oCDisableEntitySectorizationCineBloc oSectorIn;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oSector), &oSectorIn));
    EXPECT_EQ(oSectorIn.m_fDuration, 2.5f);
    // The sectorisation test above counts on this default: its first bloc sets no duration and
    // must end at 1.5 s.
    EXPECT_EQ(oCDisableEntitySectorizationCineBloc().GetDuration(), 1.0f);
}

// --- A template's cinematic of every entity bloc --------------------------------------

// An entity whose cinematic plays each entity bloc on itself: the clip on
// its player, a named event its listener hears, an activation, a teleport
// to a missing mark and the sectorisation switch. Written back the same,
// spawned and played, it activates what the event and the bloc name; the
// template is the template fuzzer's seed when asked.
TEST(oEntityActionCineBlocs, ATemplatesCinematicOfEveryEntityBlocPlaysOnItsEntity)
{
    oSSceneEntity e;
    auto* pCine = e.Add<oCEntityCpntCinematicSettings>("Cine");
    // Lets the cinematic start with the entity's spawn, so that no request to activate it is
    // needed below.
    pCine->m_bActivatedOnStart = true;
    e.AddConstant("Heard", oCEntityValueUnion(1.0f));
    e.AddConstant("Lit", oCEntityValueUnion(2.0f));
    auto* pListener = e.Add<oCEntityCpntNamedEventListenerSettings>("Cue");
    // The event and the listener component are both called "Cue", but the sender matches the
    // event's name; the component's name plays no part.
    pListener->m_sEventName = "Cue";
    pListener->m_oActivateOnEvent.SetSelectionText(oCString("Heard"));
    e.Add<oCEntityCpntAnimPlayerSettings>("Player");
    oCCinematic& rTimeline = pCine->m_oTimeline;
    rTimeline.SetDuration(2.0f);
    auto* pPlay = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    pPlay->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Samples\\wave.oanim"));
    pPlay->m_bLoop = true;
    pPlay->m_fLoopDuration = 2.0f;
    rTimeline.AddBloc(pPlay);
    auto* pSend = oTCreateSerializable<oCEntityNamedEventSenderCineBloc>();
    pSend->m_sEventName = "Cue";
    rTimeline.AddBloc(pSend);
    auto* pActivate = oTCreateSerializable<oCActivateEntityCpntCineBloc>();
    pActivate->m_oCpntPicker.SetSelectionText(oCString("Lit"));
    // Falls between the two frames run below: the first reaches 0.1 s, the second 0.6 s.
    pActivate->m_fStartTime = 0.5f;
    rTimeline.AddBloc(pActivate);
    auto* pTeleport = oTCreateSerializable<oCEntityTeleportCineBloc>();
    pTeleport->m_pTarget.SetPath(oSStringRef("level:Mark"));
    rTimeline.AddBloc(pTeleport);
    auto* pSectors = oTCreateSerializable<oCDisableEntitySectorizationCineBloc>();
    rTimeline.AddBloc(pSectors);

    // Saved before the spawn, from the settings alone, so the text describes the template and
    // holds nothing of the running entity.
    const std::string sText = SaveText(e.m_pGo->GetSettings());
    oCEntitySettings oRead;
    ASSERT_TRUE(LoadText(sText, oRead));
    // Comparing the second save with the first covers the fields of all five blocs without naming
    // them one by one.
    EXPECT_EQ(SaveText(oRead), sText);
    if (const char* pDir = std::getenv("KORVEL_WRITE_ENTITY_CINE_SEEDS"))
    {
        const std::string sFolder = std::string(pDir) + "/oEntityTemplateSpawnFuzz/";
        std::filesystem::create_directories(sFolder);
        std::ofstream oText(sFolder + "entity-cine-blocs-text", std::ios::binary);
        // One leading byte tells the two seeds apart: 0 before the text form, 0x80 before the
        // binary form.
        oText.put(char(0));
        oText << sText;
        const std::vector<std::uint8_t> vBinary = oTextAsBinary(sText, &oRead);
        std::ofstream oBinary(sFolder + "entity-cine-blocs-binary", std::ios::binary);
        oBinary.put(char(0x80));
        oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
    }

    e.Spawn();
    auto* pRunning = e.Named<oCEntityCpntCinematic>("Cine");
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsActive());
    EXPECT_FALSE(e.Active("Heard"));
    // The first frame starts the blocs at 0: the event is heard, its
    // output queued and run after the update.
    const auto Frame = [&](float a_fDelta) {
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(e.m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(e.m_oScene.GetMainScheduler().Run(oTime));
    };
    Frame(0.1f);
    // The listener's output was queued during the frame; "Heard" becomes active only through this
    // call.
    EXPECT_TRUE(e.m_oContext.RunDeferredCalls());
    EXPECT_TRUE(e.Active("Heard"));
    EXPECT_FALSE(e.Active("Lit")) << "no game scene: the activation has nowhere to wait";
    Frame(0.5f);
    EXPECT_TRUE(e.m_oContext.RunDeferredCalls());
    // The bloc's start at 0.5 s has now been passed, so "Lit" stays inactive for want of a scene
    // to queue in, not because its time has not come.
    EXPECT_FALSE(e.Active("Lit"));
    EXPECT_EQ(e.m_pEntity->GetPosition(), oCVec3()) << "no mark";
}
