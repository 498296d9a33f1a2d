/*
 * Exercises the life of an oCEntity and the oCTEntitySignal that carries listener calls, mostly by
 * comparing recorded strings with an expected sequence. A fixture joins a root node, a scene and
 * an entity context; entities are created in the context and attached through its default spawner,
 * and a frame runs the scene's two schedulers, by whose end a requested despawn is complete.
 * Components and entity signals write to one shared Journal, which is taken and emptied between
 * steps so that a comparison covers only what came since the last taking. Table-driven tests build
 * their world, scene or signal anew for each case, so that only the Journal and the kit's hooks
 * outlast a case.
 */
#include "oEntitySettingsTestKit.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
using oVs = std::vector<std::string>;

// Member order matters: the context is declared last and so destroyed first, while the scene and
// the root node it was given still exist. The addresses of the members are handed out in the
// constructor, so a fixture must stay where it was built.
struct oSScene
{
    oSScene()
    {
        m_oContext.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
    }
    ~oSScene()
    {
        // This body runs before any member is destroyed, so stopping still finds a whole scene.
        // Entities still spawned are despawned by the scene's end, so a listener object connected
        // to a signal raised then must be declared before the fixture, as oSeen is further down.
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.RemoveContext(&m_oContext);
    }
    // Creating and attaching are separate steps, and SpawnFollowed uses the gap between them. Null
    // settings are allowed and give an entity without a template, which runs at once.
    oCEntity* Spawn(oCEntitySettings* a_pSettings, const oCVec3& a_v3Position = oCVec3())
    {
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        oCEntity* p = m_oContext.CreateEntity(a_pSettings);
        m_oContext.GetDefaultSpawner().AttachSpawned(p, &oData);
        return p;
    }
    void Frame(float a_fDelta = 0.02f)
    {
        // Both schedulers get the same time, the unscaled one first. The checks are EXPECT, so a
        // failing scheduler is reported and the test goes on.
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    oCBasic3dGraphNode m_oRoot;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
};

// Writes the entity's signals into the journal.
void Follow(oCEntity& a_rEntity)
{
    auto Note = [](const char* a_p) { Journal().push_back(a_p); };
    // The lambdas capture nothing and reach Journal() directly, so the user pointer can be null.
    // These connections may stay until the entity is destroyed, because they refer to no local
    // object that could go first.
    a_rEntity.m_oPreCreateListeners.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("pre-create"); });
    a_rEntity.m_oPostCreateListeners.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("post-create"); });
    a_rEntity.m_oEnabledSignal.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("enabled"); });
    a_rEntity.m_oDisabledSignal.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("disabled"); });
    a_rEntity.m_oTeardownSignal.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("teardown"); });
    a_rEntity.m_oDespawnedSignal.Connect(nullptr, [](void*, oCEntity&) { Journal().push_back("despawned"); });
    (void)Note;
}

// Copies the entries, then clears the shared Journal. Called as a plain statement it serves to
// drop entries, such as those of a spawn that a test does not want to compare.
oVs TakeJournal()
{
    oVs v = Journal();
    Journal().clear();
    return v;
}

// An entity with its signals followed from before its spawn.
oCEntity* SpawnFollowed(oSScene& a_rScene, oCEntitySettings& a_rSettings)
{
    oCEntity* p = a_rScene.m_oContext.CreateEntity(&a_rSettings);
    // The signals must be connected before AttachSpawned: with a resolved template the components
    // are created inside that call, and a listener connected later would miss everything from
    // "pre-create" to "enabled".
    Follow(*p);
    oCEntitySpawnData oData;
    a_rScene.m_oContext.GetDefaultSpawner().AttachSpawned(p, &oData);
    return p;
}
} // namespace

// The expected journals fix whole phases, not just an order of names. The three components spawn
// before the first one resolves, and they resolve before "post-create". On the way out they
// unresolve before the first one despawns, and each is deleted right after its own despawn, before
// the next one despawns.
TEST(oCEntity, CreatesItsComponentsInTemplateOrderAndTearsThemDownInTheSameOrder)
{
    oSWorld oWorld;
    oWorld.Add("T", {"a", "b"});
    oWorld.Add("M", {"m"});
    oWorld.Model("T", "M");
    // Only "a" starts active, so of the three components it alone shows "activate" and later
    // "deactivate".
    oWorld.Settings("T").GetCpntSettings()[0]->m_bActivatedOnStart = true;
    oWorld.RegisterAll();
    oSScene oScene;
    // The Journal outlives a test, and the end of an earlier scene may have written to it, so it
    // is emptied before the first comparison.
    TakeJournal();
    oCEntity* pEntity = SpawnFollowed(oScene, oWorld.Settings("T"));
    EXPECT_TRUE(pEntity->IsRunning());
    EXPECT_TRUE(pEntity->AreCpntsActive());
    EXPECT_EQ(TakeJournal(), (oVs{"pre-create", "spawn a", "spawn b", "spawn m", "resolve a", "resolve b", "resolve m",
                                  "post-create", "activate a", "enabled"}));
    ASSERT_EQ(pEntity->GetCpnts().Count(), 3u);
    EXPECT_EQ(pEntity->GetCpnts()[0]->GetEntity(), pEntity);
    // The components of model "M" come after the template's own, so "m" is at index 2, behind "a"
    // and "b".
    EXPECT_EQ(pEntity->FindCpntBySettings(oWorld.Settings("M").GetCpntSettings()[0]), pEntity->GetCpnts()[2]);
    EXPECT_EQ(pEntity->GetNode().GetParent(), &oScene.m_oRoot);

    pEntity->RequestDespawn();
    // A request only queues the despawn: nothing is heard until the frame runs, and the entity can
    // still be used until then.
    EXPECT_TRUE(TakeJournal().empty());
    oScene.Frame();
    EXPECT_EQ(TakeJournal(),
              (oVs{"teardown", "deactivate a", "disabled", "unresolve a", "unresolve b", "unresolve m", "despawn a",
                   "delete a", "despawn b", "delete b", "despawn m", "delete m", "despawned"}));
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_TRUE(oScene.m_oRoot.GetChildren().GetCount() == 0);
}

// Mended: an entity held the scene context it runs in by a bare pointer, so
// one that outlived a context that did not spawn it sent its despawn request
// into, and took its messages out of, a freed queue. Now it runs as without
// a context.
TEST(oCEntity, AnEntityThatOutlivesItsSceneContextRunsAsWithoutOne)
{
    // The action takes the owning pointer by reference so that a case can destroy the entity by
    // resetting it; the code after the action therefore tests the pointer for null.
    struct oSCase
    {
        const char* m_pName;
        std::function<void(std::unique_ptr<oCEntity>&)> m_fnAct;
        oVs m_vJournal;
    };
    // The rows differ in how much is heard. A request alone does nothing without a context. A
    // direct despawn runs the full sequence, with "deactivate a" before "unresolve a" and the
    // entity's signals around them. Plain destruction raises none of the entity's signals and
    // unresolves "a" before it is deactivated.
    const oSCase aCases[] = {
        {"asked to despawn", [](std::unique_ptr<oCEntity>& a_rp) { a_rp->RequestDespawn(); }, {}},
        {"despawned",
         [](std::unique_ptr<oCEntity>& a_rp) { a_rp->Despawn(); },
         {"teardown", "deactivate a", "disabled", "unresolve a", "despawn a", "delete a", "despawned"}},
        {"destroyed", [](std::unique_ptr<oCEntity>& a_rp) { a_rp.reset(); },
         {"unresolve a", "deactivate a", "despawn a", "delete a"}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // The world is declared before the entity, so the settings the entity was built from are
        // destroyed after it.
        oSWorld oWorld;
        oWorld.Add("T", {"a"});
        oWorld.Settings("T").GetCpntSettings()[0]->m_bActivatedOnStart = true;
        oWorld.RegisterAll();
        auto pContext = std::make_unique<oCEntitySceneContext>();
        // The entity is owned here and not by a spawner, and its context is set by hand. That
        // makes the context one that did not spawn it, whose end does not take the entity along.
        auto pEntity = std::make_unique<oCEntity>(&oWorld.Settings("T"));
        pEntity->m_pSceneContext = pContext.get();
        pEntity->Spawn(nullptr);
        Follow(*pEntity);
        // A despawn request waits in the context's queue when it goes.
        pEntity->RequestDespawn();
        // Proves that the request went into the context's queue. Without this check the case could
        // pass with an empty queue and would no longer cover a context destroyed with a request
        // pending.
        EXPECT_NE(pContext->GetDeferredCalls().m_oList.m_uCount, 0u);
        pContext.reset();
        // The link is assigned from a plain pointer but reads null once the context is destroyed.
        EXPECT_EQ(pEntity->m_pSceneContext.Get(), nullptr);
        TakeJournal();
        c.m_fnAct(pEntity);
        EXPECT_EQ(TakeJournal(), c.m_vJournal);
        if (pEntity)
        {
            // Only the entity that was asked to despawn still runs, since there is no queue left
            // to carry the request out. The Despawn below ends it before it is destroyed; in the
            // "despawned" case it is a second call.
            EXPECT_EQ(pEntity->IsRunning(), std::string(c.m_pName) == "asked to despawn");
            pEntity->Despawn();
        }
    }
}

// An entity deleted while it runs, without its despawn: its components
// unresolve (and switch off) before they are deleted, so that "b", which
// holds a link to "a" from its resolving to its unresolving, never reads
// "a" freed at its despawn. A switch asked for meanwhile is refused.
TEST(oCEntity, AnEntityDeletedWhileItRunsUnresolvesItsComponentsFirst)
{
    enum class oEAct
    {
        Nothing,
        SwitchOn, // "a"'s unresolving asks "b" to switch on
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        oVs m_vJournal;
    };
    // Both rows expect the same journal: the switch asked for in the second leaves no "activate
    // b". "b" never has a "deactivate" either, because only "a" starts active.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing,
         {"unresolve a", "deactivate a", "unresolve b", "despawn a", "delete a", "despawn b", "delete b"}},
        {"a switch asked for", oEAct::SwitchOn,
         {"unresolve a", "deactivate a", "unresolve b", "despawn a", "delete a", "despawn b", "delete b"}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSWorld oWorld;
        oWorld.Add("T", {"a", "b"});
        oWorld.Settings("T").GetCpntSettings()[0]->m_bActivatedOnStart = true;
        oWorld.RegisterAll();
        oCEntitySceneContext oContext;
        auto pEntity = std::make_unique<oCEntity>(&oWorld.Settings("T"));
        pEntity->m_pSceneContext = &oContext;
        pEntity->Spawn(nullptr);
        ASSERT_TRUE(pEntity->IsRunning());
        auto* pA = static_cast<oCTestCpnt*>(pEntity->GetCpnts()[0]);
        auto* pB = static_cast<oCTestCpnt*>(pEntity->GetCpnts()[1]);
        // Stands for a pointer that "b" would hold as a member. The hooks below clear it when "b"
        // unresolves and read it when "b" despawns, which comes after "delete a".
        oCTestCpnt* pLinkOfB = pA; // "b"'s link, dropped at its unresolving
        std::string sSeenByB;
        // The kit runs this hook as a component unresolves. For "a" in the second case it asks "b"
        // to switch on in the middle of the entity's destruction, before "b" has itself
        // unresolved.
        UnresolveHook() = [&](oCTestCpnt& a_rCpnt) {
            if (a_rCpnt.Name() == "b")
                pLinkOfB = nullptr;
            else if (c.m_eAct == oEAct::SwitchOn)
                pB->RequestActivate();
        };
        // sSeenByB is filled only if "b" despawns with its link still set. The empty string
        // expected at the end thus shows that "b" unresolved first.
        DespawnHook() = [&](oCTestCpnt& a_rCpnt) {
            if (a_rCpnt.Name() == "b" && pLinkOfB != nullptr)
                sSeenByB = pLinkOfB->Name();
        };
        TakeJournal();
        pEntity.reset();
        // The hooks hold references to locals of this loop pass and outlive it, so they must be
        // cleared before it ends, but only after the reset above, because they have to run inside
        // the entity's destructor.
        UnresolveHook() = nullptr;
        DespawnHook() = nullptr;
        EXPECT_EQ(TakeJournal(), c.m_vJournal);
        EXPECT_EQ(sSeenByB, "");
    }
}

TEST(oCEntity, SkipsDisabledRefusedAndKindlessSettingsSilently)
{
    oSWorld oWorld;
    oWorld.Add("T", {"disabled", "kindless", "refused", "kept"});
    const oCTVector<oIEntityCpntSettings*>& rv = oWorld.Settings("T").GetCpntSettings();
    // Each of the first three settings is left out for a different reason: switched off, without a
    // kind, and turned down by the filter below. The fourth has none of these and must be the one
    // component left.
    rv[0]->m_bEnabled = false;
    static_cast<oCTestCpntSettings*>(rv[1])->m_bHasKind = false;
    // The filter gets rv[2] as its user pointer and compares addresses. It writes the flag only
    // for that one settings object and leaves it as it was for others, so it does not change the
    // answer for "kept".
    oWorld.Settings("T").AddCreationFilter({rv[2], [](void* a_p, const oIEntityCpntSettings& a_r, oCEntity&, bool& a_rb) {
                                                if (&a_r == a_p)
                                                    a_rb = false;
                                            }});
    oWorld.RegisterAll();
    oSScene oScene;
    oCEntity* pEntity = oScene.Spawn(&oWorld.Settings("T"));
    // Settings that are skipped leave no null entry in the list: the count is 1 and "kept" moves
    // up to index 0.
    ASSERT_EQ(pEntity->GetCpnts().Count(), 1u);
    EXPECT_EQ(pEntity->GetCpnts()[0]->GetSettings(), rv[3]);
    TakeJournal();
}

TEST(oCEntity, WaitsForItsTemplateAndFollowsItsResolution)
{
    oSWorld oWorld;
    oWorld.Add("T", {"a"});
    oCTestCpntSettings* pA = static_cast<oCTestCpntSettings*>(oWorld.Settings("T").GetCpntSettings()[0]);
    // Set before the settings are registered and the entity is spawned, so the entity finds its
    // template unresolved and has to wait.
    pA->m_bResolved = false;
    oWorld.RegisterAll();
    oSScene oScene;
    TakeJournal();
    oCEntity* pEntity = SpawnFollowed(oScene, oWorld.Settings("T"));
    EXPECT_FALSE(pEntity->IsRunning());
    EXPECT_TRUE(pEntity->GetCpnts().IsEmpty());
    // A waiting entity has not even raised "pre-create", although it is already attached to the
    // spawner.
    EXPECT_TRUE(TakeJournal().empty());
    // Resolved: created; unresolved: destroyed; resolved again: created anew.
    EXPECT_TRUE(oWorld.Settings("T").SetResolved(true));
    EXPECT_TRUE(pEntity->IsRunning());
    EXPECT_EQ(pEntity->GetCpnts().Count(), 1u);
    EXPECT_EQ(TakeJournal(), (oVs{"pre-create", "spawn a", "resolve a", "post-create", "enabled"}));
    EXPECT_TRUE(oWorld.Settings("T").SetResolved(false));
    EXPECT_TRUE(pEntity->GetCpnts().IsEmpty());
    // There is no "despawned" here: losing the template destroys the components but leaves the
    // entity in place, waiting for the next resolution. "deactivate a" is missing because "a" was
    // never activated.
    EXPECT_EQ(TakeJournal(), (oVs{"teardown", "disabled", "unresolve a", "despawn a", "delete a"}));
    EXPECT_TRUE(oWorld.Settings("T").SetResolved(true));
    EXPECT_EQ(pEntity->GetCpnts().Count(), 1u);
    TakeJournal();
    // A despawning entity ignores its template.
    pEntity->RequestDespawn();
    // Running only the deferred calls stops the despawn halfway: the entity is marked as
    // despawning but is not destroyed before the frame below. The two template changes are made in
    // this gap and must neither destroy nor create components.
    EXPECT_TRUE(oScene.m_oContext.RunDeferredCalls());
    EXPECT_TRUE(pEntity->IsDespawning());
    TakeJournal();
    EXPECT_TRUE(oWorld.Settings("T").SetResolved(false));
    EXPECT_TRUE(oWorld.Settings("T").SetResolved(true));
    EXPECT_TRUE(TakeJournal().empty());
    oScene.Frame();
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetCount(), 0u);
}

TEST(oCEntity, TwoDespawnRequestsDestroyItOnceAndAWaitingEntityDespawnsToo)
{
    oSWorld oWorld;
    oWorld.Add("T", {"a"});
    static_cast<oCTestCpntSettings*>(oWorld.Settings("T").GetCpntSettings()[0])->m_bResolved = false;
    oWorld.RegisterAll();
    oSScene oScene;
    oCEntity* pWaiting = oScene.Spawn(&oWorld.Settings("T"));
    // Without settings there is no template to wait for, so this entity runs while the other one
    // waits.
    oCEntity* pRunning = oScene.Spawn(nullptr);
    EXPECT_TRUE(pRunning->IsRunning());
    // Each entity is asked twice, with the requests interleaved. The pending count must be 2 and
    // not 4, or an entity would be destroyed twice.
    for (oCEntity* p : {pWaiting, pRunning, pWaiting, pRunning})
        p->RequestDespawn();
    EXPECT_TRUE(oScene.m_oContext.RunDeferredCalls());
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetPendingCount(), 2u);
    // Requests after the switch reach an unbound relay.
    pRunning->RequestDespawn();
    EXPECT_TRUE(oScene.m_oContext.RunDeferredCalls());
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetPendingCount(), 2u);
    oScene.Frame();
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    TakeJournal();
}

TEST(oCEntity, LeavesAndReturnsToTheSceneOnceEach)
{
    oSWorld oWorld;
    oWorld.Add("T", {"a"});
    oWorld.Settings("T").GetCpntSettings()[0]->m_bActivatedOnStart = true;
    oWorld.RegisterAll();
    oSScene oScene;
    oCEntity* pEntity = SpawnFollowed(oScene, oWorld.Settings("T"));
    TakeJournal();
    // The spawn has already attached the entity, so this call must change nothing and raise no
    // signal.
    pEntity->AttachToScene();
    EXPECT_TRUE(TakeJournal().empty());
    pEntity->DetachFromScene();
    pEntity->DetachFromScene();
    EXPECT_TRUE(pEntity->IsDisabled());
    EXPECT_EQ(pEntity->GetNode().GetParent(), nullptr);
    // Two detachments give one pair of entries. There is no "unresolve" or "despawn": the
    // component is kept and only switched off, and coming back needs just its activation.
    EXPECT_EQ(TakeJournal(), (oVs{"deactivate a", "disabled"}));
    pEntity->AttachToScene();
    pEntity->AttachToScene();
    EXPECT_EQ(pEntity->GetNode().GetParent(), &oScene.m_oRoot);
    EXPECT_EQ(TakeJournal(), (oVs{"activate a", "enabled"}));
    oScene.m_oContext.GetDefaultSpawner().DespawnAll();
    TakeJournal();
}

TEST(oCEntity, DeliversANamedEventSentDuringDeliveryAfterTheCurrentOne)
{
    oSScene oScene;
    oCEntity* pEntity = oScene.Spawn(nullptr);
    // Records the event names it hears. With m_bLeave set it also answers "Open" with "Close" and
    // then removes itself, both from inside the delivery.
    struct oSReceiver
    {
        oCEntity* m_pEntity;
        oVs m_vs;
        bool m_bLeave = false;
        static void Receive(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            oSReceiver* pThis = static_cast<oSReceiver*>(a_p);
            pThis->m_vs.emplace_back(a_rEvent.GetName().GetText());
            // "Close" is sent while this receiver is still registered. It does not hear it all the
            // same, because the event waits until "Open" has gone round, and by then the receiver
            // has been removed.
            if (pThis->m_bLeave && a_rEvent.GetName() == oSStringRef("Open"))
                pThis->m_pEntity->SendNamedEvent(oCString("Close"));
            if (pThis->m_bLeave)
                pThis->m_pEntity->RemoveNamedEventReceiver(pThis, &Receive);
        }
    };
    oSReceiver oFirst{pEntity, {}, true}, oSecond{pEntity, {}};
    pEntity->AddNamedEventReceiver(&oFirst, &oSReceiver::Receive);
    pEntity->AddNamedEventReceiver(&oSecond, &oSReceiver::Receive);
    pEntity->SendNamedEvent(oCString("Open"));
    // The first receiver sends "Close" and leaves while it hears "Open":
    // the second still hears "Open" before "Close", which reaches it alone.
    EXPECT_EQ(oFirst.m_vs, (oVs{"Open"}));
    EXPECT_EQ(oSecond.m_vs, (oVs{"Open", "Close"}));
}

// A transform listener may destroy the entity: the setter answers false,
// and the moves built on the setters stop there (the listeners of their
// later steps hear nothing). A listener that does not, or a value that does
// not change, answers true.
TEST(oCEntity, ATransformListenerThatDestroysTheEntityMakesItsSetterAnswerFalse)
{
    // The first three signals come from the plain setters, and so also from the moves built on
    // them. The last three are raised only once a move's transform steps are done.
    enum class oESignal
    {
        Position,
        Orientation,
        Scale,
        // The moves' own last steps.
        Moved,
        Rotation,
        Teleport,
    };
    enum class oECall
    {
        SetPosition,
        SetOrientation,
        SetScale,
        Translate,
        MoveTo,
        Rotate,
        Teleport,
    };
    // m_eSignal says where the acting listener sits, m_eCall which call sets it off, and
    // m_bDestroys whether it destroys the entity. The answer expected from the call is the
    // opposite of m_bDestroys.
    struct oSCase
    {
        const char* m_pWhat;
        oESignal m_eSignal;
        oECall m_eCall;
        bool m_bDestroys;
    };
    const oSCase aCases[] = {
        {"position, kept", oESignal::Position, oECall::SetPosition, false},
        {"position, destroyed", oESignal::Position, oECall::SetPosition, true},
        {"orientation, destroyed", oESignal::Orientation, oECall::SetOrientation, true},
        {"scale, kept", oESignal::Scale, oECall::SetScale, false},
        {"scale, destroyed", oESignal::Scale, oECall::SetScale, true},
        {"move, destroyed at its position", oESignal::Position, oECall::MoveTo, true},
        {"rotation, destroyed at its orientation", oESignal::Orientation, oECall::Rotate, true},
        {"teleport, destroyed at its position", oESignal::Position, oECall::Teleport, true},
        {"teleport, destroyed at its orientation", oESignal::Orientation, oECall::Teleport, true},
        {"move, kept by a moved listener", oESignal::Moved, oECall::MoveTo, false},
        {"move, destroyed by a moved listener", oESignal::Moved, oECall::MoveTo, true},
        {"translation, destroyed by a moved listener", oESignal::Moved, oECall::Translate, true},
        {"rotation, kept by a rotation listener", oESignal::Rotation, oECall::Rotate, false},
        {"rotation, destroyed by a rotation listener", oESignal::Rotation, oECall::Rotate, true},
        {"teleport, kept by a teleport listener", oESignal::Teleport, oECall::Teleport, false},
        {"teleport, destroyed by a teleport listener", oESignal::Teleport, oECall::Teleport, true},
    };
    // A turn by 90 degrees about y in the order x, y, z, w: the sine and cosine of half the angle,
    // 45 degrees, are both about 0.7071.
    const oCQuaternion qQuarter(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSScene oScene;
        oCEntity* pEntity = oScene.Spawn(nullptr, oCVec3(1, 2, 3));
        // m_iTransform counts calls of the acting listener, on whichever signal the case picks.
        // m_iLater counts calls of the listeners that watch the other steps.
        struct oSHeard
        {
            oCEntity* m_pEntity;
            bool m_bDestroys;
            int m_iTransform = 0, m_iLater = 0;
            static void Heard(void* a_p)
            {
                auto& r = *static_cast<oSHeard*>(a_p);
                ++r.m_iTransform;
                // Removal from the spawner destroys the entity while its signal is still emitting.
                // After this call m_pEntity points to a freed entity, so it must be the last use;
                // the counter was raised before it.
                if (r.m_bDestroys)
                    r.m_pEntity->RemoveFromSpawner();
            }
            // What the moves tell after their transform steps.
            static void Later(void* a_p) { ++static_cast<oSHeard*>(a_p)->m_iLater; }
        } oHeard{pEntity, c.m_bDestroys};
        // The acting listener is connected before the counting ones below. Where both sit on the
        // same signal, as with Moved, it therefore runs first, and a destruction must keep the
        // counting one from being called.
        switch (c.m_eSignal)
        {
        case oESignal::Position:
            pEntity->m_oPositionListeners.Connect(&oHeard, [](void* a_p, const oCVec3&) { oSHeard::Heard(a_p); });
            break;
        case oESignal::Orientation:
            pEntity->m_oOrientationListeners.Connect(&oHeard,
                                                     [](void* a_p, const oCQuaternion&) { oSHeard::Heard(a_p); });
            break;
        case oESignal::Scale:
            pEntity->m_oScaleListeners.Connect(&oHeard, [](void* a_p, const oCVec3&) { oSHeard::Heard(a_p); });
            break;
        case oESignal::Moved:
            pEntity->AddMovedListener(
                {&oHeard, [](void* a_p, const oCVec3&, const oCVec3&) { oSHeard::Heard(a_p); }});
            break;
        case oESignal::Rotation:
            pEntity->m_oRotationListeners.Connect(&oHeard, [](void* a_p, const oCQuaternion&) { oSHeard::Heard(a_p); });
            break;
        case oESignal::Teleport:
            pEntity->m_oTeleportListeners.Connect(&oHeard, [](void* a_p, oCEntity&) { oSHeard::Heard(a_p); });
            break;
        }
        pEntity->AddMovedListener({&oHeard, [](void* a_p, const oCVec3&, const oCVec3&) { oSHeard::Later(a_p); }});
        pEntity->m_oRotationListeners.Connect(&oHeard, [](void* a_p, const oCQuaternion&) { oSHeard::Later(a_p); });
        pEntity->m_oTeleportListeners.Connect(&oHeard, [](void* a_p, oCEntity&) { oSHeard::Later(a_p); });
        // Position is watched as well when the acting listener sits on Orientation. A teleport
        // sets the position first, so this listener should hear one call before the entity is
        // destroyed.
        if (c.m_eSignal == oESignal::Orientation)
            pEntity->m_oPositionListeners.Connect(&oHeard, [](void* a_p, const oCVec3&) { oSHeard::Later(a_p); });
        // Taken before the call because the entity may be gone afterwards; the guard can then tell
        // so without touching it.
        const oCLifeGuard oAlive(pEntity->GetLife());
        switch (c.m_eCall)
        {
        case oECall::SetPosition:
            // The entity was spawned at (1, 2, 3), so this sets the value it already has. If it
            // called the listener, the count below would be 2, or the entity would be gone before
            // the next line.
            EXPECT_TRUE(pEntity->SetPosition(oCVec3(1, 2, 3))) << "no change, no listener";
            EXPECT_EQ(pEntity->SetPosition(oCVec3(4, 5, 6)), !c.m_bDestroys);
            break;
        case oECall::SetOrientation:
            EXPECT_EQ(pEntity->SetOrientation(qQuarter), !c.m_bDestroys);
            break;
        case oECall::SetScale:
            EXPECT_EQ(pEntity->SetScale(oCVec3(2, 2, 2)), !c.m_bDestroys);
            break;
        case oECall::Translate:
            // From (1, 2, 3) a step of (3, 3, 3) leads to (4, 5, 6), the same target as in the
            // MoveTo case.
            EXPECT_EQ(pEntity->Translate(oCVec3(3, 3, 3)), !c.m_bDestroys);
            break;
        case oECall::MoveTo:
            EXPECT_TRUE(pEntity->MoveTo(oCVec3(1, 2, 3))) << "no change, no listener";
            EXPECT_EQ(pEntity->MoveTo(oCVec3(4, 5, 6)), !c.m_bDestroys);
            break;
        case oECall::Rotate:
            EXPECT_TRUE(pEntity->Rotate(oCQuaternion())) << "the identity, no listener";
            EXPECT_EQ(pEntity->Rotate(qQuarter), !c.m_bDestroys);
            break;
        case oECall::Teleport:
            EXPECT_EQ(pEntity->Teleport(oCVec3(4, 5, 6), qQuarter), !c.m_bDestroys);
            break;
        }
        // Exactly one call: the setters that change nothing added none, and a destroyed entity is
        // not signalled again.
        EXPECT_EQ(oHeard.m_iTransform, 1);
        EXPECT_EQ(oAlive.IsAlive(), !c.m_bDestroys);
        // Checked only where the entity was destroyed, since an entity that is kept goes on to its
        // later steps and they count. The single 1 is the position step of a teleport whose
        // orientation listener destroys the entity; in the other destroying cases no watched step
        // comes before the destruction.
        if (c.m_bDestroys)
            EXPECT_EQ(oHeard.m_iLater, c.m_eCall == oECall::Teleport && c.m_eSignal == oESignal::Orientation ? 1 : 0);
    }
}

TEST(oCEntity, TransformSettersCallTheirListenersOnlyOnChangeAndTeleportIsNoMove)
{
    oSScene oScene;
    oCEntity* pEntity = oScene.Spawn(nullptr, oCVec3(1, 2, 3));
    EXPECT_EQ(pEntity->GetScale().m_fX, 1.0f);
    EXPECT_EQ(pEntity->GetNode().GetTranslation().m_fY, 2.0f);
    // Rotations are stored and not counted, so that the value handed to the listener can be
    // compared as well.
    struct oSCounts
    {
        int m_iPosition = 0, m_iOrientation = 0, m_iTeleport = 0, m_iMoved = 0, m_iScale = 0;
        std::vector<oCQuaternion> m_vqRotations;
    } oCounts;
    pEntity->m_oPositionListeners.Connect(&oCounts, [](void* a_p, const oCVec3&) { ++static_cast<oSCounts*>(a_p)->m_iPosition; });
    pEntity->m_oOrientationListeners.Connect(
        &oCounts, [](void* a_p, const oCQuaternion&) { ++static_cast<oSCounts*>(a_p)->m_iOrientation; });
    pEntity->m_oScaleListeners.Connect(&oCounts, [](void* a_p, const oCVec3&) { ++static_cast<oSCounts*>(a_p)->m_iScale; });
    pEntity->m_oTeleportListeners.Connect(&oCounts, [](void* a_p, oCEntity&) { ++static_cast<oSCounts*>(a_p)->m_iTeleport; });
    pEntity->m_oRotationListeners.Connect(&oCounts, [](void* a_p, const oCQuaternion& a_q) {
        static_cast<oSCounts*>(a_p)->m_vqRotations.push_back(a_q);
    });
    pEntity->AddMovedListener({&oCounts, [](void* a_p, const oCVec3&, const oCVec3&) { ++static_cast<oSCounts*>(a_p)->m_iMoved; }});

    // These are the position from the spawn and the default scale of 1, so neither setter may call
    // its listener.
    EXPECT_TRUE(pEntity->SetPosition(oCVec3(1, 2, 3)));
    EXPECT_TRUE(pEntity->SetScale(oCVec3(1, 1, 1)));
    EXPECT_EQ(oCounts.m_iPosition + oCounts.m_iScale, 0);
    EXPECT_TRUE(pEntity->SetScale(oCVec3(2, 2, 2)));
    EXPECT_EQ(oCounts.m_iScale, 1);
    EXPECT_EQ(pEntity->GetNode().GetScale().m_fZ, 2.0f);

    // Same position, new orientation: one orientation call, then teleport.
    const oCQuaternion qQuarter(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    EXPECT_TRUE(pEntity->Teleport(oCVec3(1, 2, 3), qQuarter));
    EXPECT_EQ(oCounts.m_iPosition, 0);
    EXPECT_EQ(oCounts.m_iOrientation, 1);
    EXPECT_EQ(oCounts.m_iTeleport, 1);
    // This time the orientation stays and the position changes. The position listener hears it,
    // but the moved listener does not; only the MoveTo below raises that count to 1.
    EXPECT_TRUE(pEntity->Teleport(oCVec3(5, 0, 0), qQuarter));
    EXPECT_EQ(oCounts.m_iPosition, 1);
    EXPECT_EQ(oCounts.m_iMoved, 0);
    EXPECT_TRUE(pEntity->MoveTo(oCVec3(6, 0, 0)));
    EXPECT_EQ(oCounts.m_iMoved, 1);

    // Identity: nothing. A quarter turn twice about y is a half turn; the
    // listener hears the delta.
    EXPECT_TRUE(pEntity->Rotate(oCQuaternion()));
    EXPECT_TRUE(oCounts.m_vqRotations.empty());
    EXPECT_TRUE(pEntity->Rotate(qQuarter));
    ASSERT_EQ(oCounts.m_vqRotations.size(), 1u);
    // Tells the delta from the result: the delta has y of about 0.7071, while the orientation
    // reached has y of about 1.
    EXPECT_EQ(oCounts.m_vqRotations[0].m_fY, qQuarter.m_fY);
    // The teleport already left a quarter turn, and another one is added. y becomes 2 * 0.70710677
    // * 0.70710677, about 1, and w becomes the difference of two equal squares, 0. A tolerance
    // allows for rounding.
    EXPECT_NEAR(pEntity->GetOrientation().m_fY, 1.0f, 1e-6f);
    EXPECT_NEAR(pEntity->GetOrientation().m_fW, 0.0f, 1e-6f);
    EXPECT_EQ(pEntity->GetNode().GetRotation().m_fY, pEntity->GetOrientation().m_fY);

    // Visibility: the node's switch, then the listeners.
    bool bHeard = true;
    pEntity->m_oVisibilityListeners.Connect(&bHeard, [](void* a_p, bool a_b) { *static_cast<bool*>(a_p) = a_b; });
    pEntity->SetVisible(false);
    EXPECT_FALSE(pEntity->GetNode().IsEnabled());
    EXPECT_FALSE(bHeard);
}

TEST(oCEntity, AChildLosesItsParentLinkWhenTheParentGoesAndKeepsRunning)
{
    oSScene oScene;
    oCEntity* pParent = oScene.Spawn(nullptr);
    oCEntity* pChild = oScene.Spawn(nullptr);
    pChild->SetParentEntity(pParent);
    pChild->SetParentEntity(pParent);
    // The child follows its parent through the parent's teardown signal. Setting the same parent
    // again must not add a second connection.
    EXPECT_EQ(pParent->m_oTeardownSignal.Count(), 1u);
    pParent->RequestDespawn();
    oScene.Frame();
    EXPECT_EQ(pChild->GetParentEntity(), nullptr);
    EXPECT_TRUE(pChild->IsRunning());
    EXPECT_EQ(oScene.m_oContext.GetDefaultSpawner().GetCount(), 1u);
    // Despawn drops a parent link too.
    oCEntity* pOther = oScene.Spawn(nullptr);
    pChild->SetParentEntity(pOther);
    pChild->RequestDespawn();
    oScene.Frame();
    // The child withdrew its connection when it despawned, so the teardown signal of pOther keeps
    // no pointer to the freed child.
    EXPECT_EQ(pOther->m_oTeardownSignal.Count(), 0u);
}

TEST(oCTEntitySignal, SlotsMayDisconnectThemselvesOrOthersDuringAnEmission)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iRemover;  // the slot that removes
        int m_iRemoved;  // the slot it removes
        oVs m_vsCalled;  // in the first emission
    };
    // Slot 1 does the removing in each case. Slot 0 has been called by then, so removing it
    // changes nothing in this emission, while slot 2 is still to come and must be skipped: "0",
    // "1" and no "2".
    const std::vector<oSCase> vCases = {{"itself", 1, 1, {"0", "1", "2"}},
                                        {"an earlier one", 1, 0, {"0", "1", "2"}},
                                        {"a later one", 1, 2, {"0", "1"}}};
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        struct oSSlot
        {
            oCTEntitySignal<int>* m_pSignal;
            std::vector<oSSlot>* m_pSlots;
            int m_iIndex;
            int m_iRemove;
            oVs* m_pCalled;
            static void Call(void* a_p, int)
            {
                oSSlot* pThis = static_cast<oSSlot*>(a_p);
                pThis->m_pCalled->push_back(std::to_string(pThis->m_iIndex));
                // An index of -1 marks a slot that removes nothing. A connection is found by its
                // user pointer and function together, so the slot's address must be the one it was
                // connected with.
                if (pThis->m_iRemove >= 0)
                    pThis->m_pSignal->Disconnect(&(*pThis->m_pSlots)[std::size_t(pThis->m_iRemove)], &Call);
            }
        };
        oCTEntitySignal<int> oSignal;
        oVs vsCalled;
        std::vector<oSSlot> vSlots;
        for (int i = 0; i < 3; ++i)
            vSlots.push_back({&oSignal, &vSlots, i, i == rCase.m_iRemover ? rCase.m_iRemoved : -1, &vsCalled});
        // Connecting waits until the vector is complete: its elements may move as it grows, and
        // the signal would be left with stale addresses.
        for (oSSlot& r : vSlots)
            oSignal.Connect(&r, &oSSlot::Call);
        EXPECT_TRUE(oSignal.Emit(0));
        EXPECT_EQ(vsCalled, rCase.m_vsCalled);
        EXPECT_EQ(oSignal.Count(), 2u);
    }
}

namespace
{
// Three users A, B and C on a signal; B acts once, in the first emission.
// A user disconnects when it is destroyed; a rebuilt one is named anew.
enum class oESlotAct
{
    Nothing,
    DisconnectSelf,
    DisconnectNext,
    ConnectOne,
    RebuildInPlace,
    DestroyOwner,
    NestedEmit,
    Throw,
};

// The signal is declared before the users, so the users are destroyed first and can still
// disconnect from it. If a case has already destroyed the signal, their destructors find the
// optional empty and skip that.
struct oSSignalTable
{
    struct oSUser
    {
        oSSignalTable* m_pTable;
        std::string m_sName;
        oSUser(oSSignalTable* a_pTable, std::string a_sName) : m_pTable(a_pTable), m_sName(std::move(a_sName))
        {
            m_pTable->m_oSignal->Connect(this, &Call);
        }
        // The signal knows a user by its address. A copy would have another address that was never
        // connected, so users are built in place and are not copied.
        oSUser(const oSUser&) = delete;
        oSUser& operator=(const oSUser&) = delete;
        ~oSUser()
        {
            if (m_pTable->m_oSignal)
                m_pTable->m_oSignal->Disconnect(this, &Call);
        }
        static void Call(void* a_pThis, int a_iDepth)
        {
            static_cast<oSUser*>(a_pThis)->m_pTable->Heard(*static_cast<oSUser*>(a_pThis), a_iDepth);
        }
    };

    oESlotAct m_eAct = oESlotAct::Nothing;
    bool m_bActed = false;
    bool m_bNestedAnswer = false;
    oVs m_vsCalls;
    // Built at once through in_place. It is an optional so that a slot can destroy the signal in
    // the middle of an emission.
    std::optional<oCTEntitySignal<int>> m_oSignal{std::in_place};
    std::optional<oSUser> m_aoUsers[4];

    // Notes the caller's name, with a mark added for a nested emission, so "A'" is A heard at
    // depth 1. Then B, and only B, carries out the act of the case.
    void Heard(oSUser& a_rUser, int a_iDepth)
    {
        m_vsCalls.push_back(a_rUser.m_sName + (a_iDepth > 0 ? "'" : ""));
        if (a_rUser.m_sName != "B" || m_bActed)
            return;
        // Set before the act and not after it: a nested emission calls B again, and without the
        // flag already raised B would emit without end.
        m_bActed = true;
        switch (m_eAct)
        {
        case oESlotAct::Nothing: break;
        case oESlotAct::DisconnectSelf: m_oSignal->Disconnect(&a_rUser, &oSUser::Call); break;
        case oESlotAct::DisconnectNext: m_aoUsers[2].reset(); break;
        case oESlotAct::ConnectOne: m_aoUsers[3].emplace(this, "D"); break;
        case oESlotAct::RebuildInPlace:
            // The new user is built in the same storage, so its address and function equal those
            // of the connection just removed. The signal must still take it as new: "A2" is heard
            // after "C", not in the old place of "A".
            m_aoUsers[0].reset();
            m_aoUsers[0].emplace(this, "A2");
            break;
        // Destroys the signal while its own Emit is still running. Emit has to notice this, call
        // no further slot and answer false.
        case oESlotAct::DestroyOwner: m_oSignal.reset(); break;
        case oESlotAct::NestedEmit: m_bNestedAnswer = m_oSignal->Emit(a_iDepth + 1); break;
        case oESlotAct::Throw: throw std::runtime_error("slot");
        }
    }
};
} // namespace

// Each way a slot may change the signal while it is called: disconnected
// slots are not called, one connected meanwhile is called in the same
// emission after the others (a user rebuilt in place is a new slot), a
// destroyed owner ends the emission with false, a nested emission runs
// whole, and a slot that throws leaves the signal idle and usable.
TEST(oCTEntitySignal, SlotsChangingTheSignalWhileItEmits)
{
    struct oSCase
    {
        const char* m_pName;
        oESlotAct m_eAct;
        bool m_bAnswer; // of the first emission
        oVs m_vsFirst;
        oVs m_vsSecond; // nothing when the owner went
    };
    // The first list is what is heard while B acts, the second what a further emission gives once
    // B's act is over. When B throws, C is not reached in the first emission but is heard in the
    // second, as the connections are unchanged.
    const oSCase aCases[] = {
        {"nothing", oESlotAct::Nothing, true, {"A", "B", "C"}, {"A", "B", "C"}},
        {"disconnects itself", oESlotAct::DisconnectSelf, true, {"A", "B", "C"}, {"A", "C"}},
        {"destroys the next user", oESlotAct::DisconnectNext, true, {"A", "B"}, {"A", "B"}},
        {"connects one", oESlotAct::ConnectOne, true, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        {"rebuilds a called user in place", oESlotAct::RebuildInPlace, true, {"A", "B", "C", "A2"},
         {"B", "C", "A2"}},
        {"destroys the owner", oESlotAct::DestroyOwner, false, {"A", "B"}, {}},
        {"emits again", oESlotAct::NestedEmit, true, {"A", "B", "A'", "B'", "C'", "C"}, {"A", "B", "C"}},
        {"throws", oESlotAct::Throw, true, {"A", "B"}, {"A", "B", "C"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSSignalTable o;
        o.m_eAct = r.m_eAct;
        o.m_aoUsers[0].emplace(&o, "A");
        o.m_aoUsers[1].emplace(&o, "B");
        o.m_aoUsers[2].emplace(&o, "C");
        // Emit returns nothing when a slot throws, so this starting value is what the throwing
        // case compares with its answer of true.
        bool bAnswer = true;
        if (r.m_eAct == oESlotAct::Throw)
            EXPECT_THROW((void)o.m_oSignal->Emit(0), std::runtime_error);
        else
            bAnswer = o.m_oSignal->Emit(0);
        EXPECT_EQ(bAnswer, r.m_bAnswer);
        EXPECT_EQ(o.m_vsCalls, r.m_vsFirst);
        if (r.m_eAct == oESlotAct::NestedEmit)
            EXPECT_TRUE(o.m_bNestedAnswer);
        if (!o.m_oSignal)
        {
            EXPECT_TRUE(r.m_vsSecond.empty());
            continue;
        }
        EXPECT_FALSE(o.m_oSignal->IsEmitting());
        // In the second emission each connection is heard once, so the length of the expected list
        // is also the number of connections left.
        EXPECT_EQ(o.m_oSignal->Count(), std::uint32_t(r.m_vsSecond.size()));
        o.m_vsCalls.clear();
        EXPECT_TRUE(o.m_oSignal->Emit(0));
        EXPECT_EQ(o.m_vsCalls, r.m_vsSecond);
    }
}

// Two connections under one {user, function}: a disconnection takes the one
// connected first, also while the second is being called.
TEST(oCTEntitySignal, OfTwoEqualConnectionsTheFirstConnectedGoes)
{
    // The calls run in the order oTwice, iOther, oTwice. The second entry in m_viHeard is
    // therefore made by the last connection, and the disconnection it asks for must take the first
    // one and not the one being called.
    struct oSTwice
    {
        oCTEntitySignal<int>* m_pSignal;
        std::vector<int> m_viHeard;
        static void Call(void* a_pThis, int a_iValue)
        {
            oSTwice* pThis = static_cast<oSTwice*>(a_pThis);
            pThis->m_viHeard.push_back(a_iValue);
            if (pThis->m_viHeard.size() == 2)
                pThis->m_pSignal->Disconnect(pThis, &Call);
        }
    };
    oCTEntitySignal<int> oSignal;
    oSTwice oTwice{&oSignal, {}};
    int iOther = 0;
    oSignal.Connect(&oTwice, &oSTwice::Call);
    oSignal.Connect(&iOther, [](void* a_p, int) { ++*static_cast<int*>(a_p); });
    oSignal.Connect(&oTwice, &oSTwice::Call);
    EXPECT_TRUE(oSignal.Emit(1));
    EXPECT_EQ(oTwice.m_viHeard, (std::vector<int>{1, 1}));
    EXPECT_EQ(iOther, 1);
    EXPECT_EQ(oSignal.Count(), 2u);
    EXPECT_TRUE(oSignal.IsConnected(&oTwice, &oSTwice::Call));
    EXPECT_TRUE(oSignal.Emit(2));
    // The connection that is left heard 2 once. It makes three entries, so the test for a size of
    // 2 no longer holds and nothing more is disconnected.
    EXPECT_EQ(oTwice.m_viHeard, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(iOther, 2);
}

TEST(oCEntity, AHitEmittedWhileTheHitSignalRunsIsDropped)
{
    oSScene oScene;
    oCEntity* pEntity = oScene.Spawn(nullptr);
    struct oSHits
    {
        oCEntity* m_pEntity;
        int m_iCount = 0;
        static void Hit(void* a_p, const oSEntityHit& a_rHit)
        {
            oSHits* pThis = static_cast<oSHits*>(a_p);
            ++pThis->m_iCount;
            // Emits the hit again from inside its own signal. If this were not dropped, the
            // listener would call itself without end.
            pThis->m_pEntity->EmitHit(a_rHit);
        }
    } oHits{pEntity};
    pEntity->m_oHitSignal.Connect(&oHits, &oSHits::Hit);
    oSEntityHit oHit;
    oHit.m_v3Position = oCVec3(3.0f, 0.0f, 0.0f);
    pEntity->EmitHit(oHit);
    pEntity->EmitHit(oHit);
    // Two hits were emitted from outside and each counts once. The second count also shows that
    // hits are accepted again as soon as the signal has finished.
    EXPECT_EQ(oHits.m_iCount, 2);
}

namespace
{
// A spawner's side of the saved component states: its records, or no list.
struct oSPersistentSource
{
    // Null means that there is no list, which is not the same as an empty one. The cases below
    // cover both, and neither yields a record.
    static const oCEntityCpntPersistentDataList* List(void* a_p)
    {
        oSPersistentSource* pThis = static_cast<oSPersistentSource*>(a_p);
        return pThis->m_bHasList ? &pThis->m_vpRecords : nullptr;
    }
    oCEntityCpntPersistentDataList m_vpRecords;
    bool m_bHasList = true;
};

// Saved states are looked up by the hash of a name, so the tests turn their readable names into
// that hash here.
std::uint32_t NameId(const char* a_pName) { return oCHashId(oSStringRef(a_pName)).GetHash(); }
} // namespace

TEST(oCEntity, FindsTheFirstSavedStateOfItsNameOrUnnamedThroughTheSpawnDataSource)
{
    oCEntityCpntPersistentData oTimer(oSStringRef("Timer")), oUnnamed, oDoor(oSStringRef("Door")),
        oTimer2(oSStringRef("Timer"));
    struct oSCase
    {
        const char* m_pName;
        std::vector<oCEntityCpntPersistentData*> m_vpRecords;
        bool m_bHasList;
        const char* m_pAsked;
        const oCEntityCpntPersistentData* m_pExpected;
    };
    // The position in the list decides, not how well a record fits: with Door, unnamed, Timer and
    // "Timer" asked for, the unnamed record comes first and wins over the one with the right name.
    const std::vector<oSCase> vCases = {
        {"its own name", {&oTimer, &oDoor}, true, "Door", &oDoor},
        {"the first of two with its name", {&oDoor, &oTimer, &oTimer2}, true, "Timer", &oTimer},
        {"an unnamed record before its own", {&oDoor, &oUnnamed, &oTimer}, true, "Timer", &oUnnamed},
        {"a name no record has", {&oTimer, &oDoor}, true, "Light", nullptr},
        {"an unnamed component finds only unnamed records", {&oTimer, &oUnnamed}, true, "", &oUnnamed},
        {"an empty list", {}, true, "Timer", nullptr},
        {"a source without a list", {&oTimer}, false, "Timer", nullptr},
    };
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSScene oScene;
        oSPersistentSource oSource;
        for (oCEntityCpntPersistentData* p : rCase.m_vpRecords)
            oSource.m_vpRecords.Add(p);
        oSource.m_bHasList = rCase.m_bHasList;
        oCEntitySpawnData oData;
        // The source is the user pointer handed to the function set below, so the two belong
        // together and must be set as a pair.
        oData.m_pPersistentDataSource = &oSource;
        oData.m_pfnPersistentData = &oSPersistentSource::List;
        oCEntity* pEntity = oScene.m_oContext.CreateEntity(nullptr);
        // Before the entity is attached it has no source, so the lookup must answer null even when
        // a fitting record exists.
        EXPECT_EQ(pEntity->FindPersistentData(nullptr, NameId(rCase.m_pAsked)), nullptr);
        oScene.m_oContext.GetDefaultSpawner().AttachSpawned(pEntity, &oData);
        EXPECT_EQ(pEntity->FindPersistentData(nullptr, NameId(rCase.m_pAsked)), rCase.m_pExpected);
        EXPECT_EQ(pEntity->GetPersistentDataSource(), &oSource);
    }
}

TEST(oCEntity, KeepsItsSavedStatesUntilTheDespawnedSignalHasRun)
{
    struct oSSeen
    {
        const oCEntityCpntPersistentData* m_pAtDespawn = nullptr;
        // Looks the record up from inside the despawned signal, the last moment at which it must
        // still be found.
        static void Despawned(void* a_p, oCEntity& a_rEntity)
        {
            static_cast<oSSeen*>(a_p)->m_pAtDespawn = a_rEntity.FindPersistentData(nullptr, NameId("Timer"));
        }
    } oSeen; // outlives the scene, whose end despawns the entity again
    oSScene oScene;
    oCEntityCpntPersistentData oTimer(oSStringRef("Timer"));
    oSPersistentSource oSource;
    oSource.m_vpRecords.Add(&oTimer);
    oCEntitySpawnData oData;
    oData.m_pPersistentDataSource = &oSource;
    oData.m_pfnPersistentData = &oSPersistentSource::List;
    oCEntity* pEntity = oScene.m_oContext.CreateEntity(nullptr);
    oScene.m_oContext.GetDefaultSpawner().AttachSpawned(pEntity, &oData);
    pEntity->m_oDespawnedSignal.Connect(&oSeen, &oSSeen::Despawned);
    // Despawned directly and not through the spawner, so the entity still exists and can be asked
    // afterwards. By then both the saved states and their source must be gone.
    pEntity->Despawn();
    EXPECT_EQ(oSeen.m_pAtDespawn, &oTimer);
    EXPECT_EQ(pEntity->FindPersistentData(nullptr, NameId("Timer")), nullptr);
    EXPECT_EQ(pEntity->GetPersistentDataSource(), nullptr);
}

// A child that takes a parent after the parent's teardown (spawned while the
// parent went) forgets it when the parent is destroyed: it keeps no pointer
// to the freed entity and its own despawn touches nothing freed.
TEST(oCEntity, ChildJoiningAfterItsParentsTeardownForgetsTheFreedParent)
{
    oSWorld oWorld;
    oWorld.Add("Parent", {"P"});
    oWorld.Add("Child", {"C"});
    oWorld.RegisterAll();
    oSScene oScene;
    oCEntity* pParent = oScene.Spawn(&oWorld.Settings("Parent"));
    oCEntity* pChild = oScene.Spawn(&oWorld.Settings("Child"));
    // The parent's despawn signal comes after its teardown: the child joins
    // then, and the spawner frees the parent right after.
    pParent->m_oDespawnedSignal.Connect(pChild, [](void* a_pChild, oCEntity& a_rParent) {
        static_cast<oCEntity*>(a_pChild)->SetParentEntity(&a_rParent);
    });
    // Despawns and frees the parent before it returns, so pParent must not be used below this
    // line.
    pParent->RemoveFromSpawner();
    EXPECT_EQ(pChild->GetParentEntity(), nullptr);
    pChild->RemoveFromSpawner();
}
