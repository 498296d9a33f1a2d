/*
 * Tests the Fx component, which spawns effect instances from pools, follows the entity with them
 * and lets go of them when it is deactivated or unresolved. The fixture puts one entity into a
 * scene with two effect objects, and their test runtimes write starts, stops and targets into a
 * shared log. One-shot hooks in that log and end callbacks on the instances let a test act in the
 * middle of a spawn, a follow or a stop walk. Such an act changes the tracked instances, rebuilds
 * the set-ups or destroys the entity, and the log and live counts show what the walk did next. The
 * last tests cover the labels, the older stored forms and the debug drawing.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace oVisualTest;

// What the effects' runtimes were told.
struct oSFxLog
{
    // Entries in the order the calls came, from the runtimes of both effect objects, as these
    // share one description. Tests clear it just before the step they check.
    std::vector<std::string> m_vs;
    oCVec3 m_v3Target;
    // Run once, at the next start.
    std::function<void()> m_fnOnStart;
    // Targets handed out, and what runs once at the next one.
    int m_iTargets = 0;
    std::function<void()> m_fnOnTarget;
};

class oCFxTestRuntime : public oIScheduledVfxRuntime
{
public:
    explicit oCFxTestRuntime(oSFxLog* a_pLog) : m_pLog(a_pLog) {}
    void AttachToNode(oCBasic3dGraphNode*) override {}
    void DetachFromNode() override {}
    void Start() override
    {
        // Logged before the hook runs, so "start" stands ahead of whatever the hook causes to be
        // logged.
        m_pLog->m_vs.push_back("start");
        // The exchange empties the hook before calling it. A start caused by the hook itself then
        // finds nothing to run, and the function stays alive in the local while it executes.
        if (std::function<void()> fn = std::exchange(m_pLog->m_fnOnStart, nullptr))
            fn();
    }
    void Stop(bool a_bImmediate) override
    {
        // The log tells the two kinds of stop apart: "kill" for an immediate one, "soft stop" for
        // the other.
        m_pLog->m_vs.push_back(a_bImmediate ? "kill" : "soft stop");
    }
    void SetTargetPosition(const oCVec3& a_v3) override
    {
        m_pLog->m_v3Target = a_v3;
        // Counted before the hook runs, so targets handed out by a nested spawn add to the same
        // count in call order.
        ++m_pLog->m_iTargets;
        if (std::function<void()> fn = std::exchange(m_pLog->m_fnOnTarget, nullptr))
            fn();
    }

    oSFxLog* m_pLog;
};

class oCFxTestDescription : public oIScheduledVfxSettings
{
public:
    void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const override
    {
        // The runtime is handed over through the list and not kept here. It holds a pointer to
        // this description's log, so the description has to outlive it.
        a_rOut.Add(new oCFxTestRuntime(&m_oLog));
    }
    // Mutable because CreateRuntimes is const but gives the runtimes a log they can write to.
    mutable oSFxLog m_oLog;
};

struct oSEndReceiver : oIGameNamedEventReceiver
{
    // Keeps the names of the events received, so a test can tell that "end" came, and how often.
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override { m_vs.push_back(a_rEvent.GetName().GetText()); }
    std::vector<std::string> m_vs;
};

// A template whose pointers find the test's effect objects by name.
class oCFxTemplateGo : public oCEntitySettingsGo
{
public:
    // Compares by name alone and ignores the second argument. A name that is not in the list, such
    // as "Missing", gives null, which is how the tests get an effect that is not found.
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        for (oCVFxSettingsGo* p : m_vpEffects)
            if (p->GetName().Equals(oCString(a_rName)))
                return p;
        return nullptr;
    }
    std::vector<oCVFxSettingsGo*> m_vpEffects;
};

// One entity with an Fx component in a scene with an entity context and
// one registered effect object "Torch".
struct oSFxEntity
{
    oCSceneGraph m_oGraph;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCFxTemplateGo m_oTemplate;
    oCVFxSettingsGo m_oEffect;
    // A second effect object, "Spark", registered with the first.
    oCVFxSettingsGo m_oSpark;
    // Both effect objects use this one description, so Torch and Spark report into the same log.
    oCFxTestDescription m_oDescription;
    std::unique_ptr<oCEntity> m_pEntity;
    oCEntityCpntFxSettings* m_pSettings = nullptr;

    oSFxEntity()
    {
        // The context is added to the scene, given its root node and started here, before Spawn
        // hands it to the entity.
        m_oScene.AddContext(&m_oEntities);
        m_oEntities.SetRootNode(&m_oGraph.GetRoot());
        m_oEntities.OnSceneStarting();
        m_oEffect.SetName(oCString("Torch"));
        m_oEffect.SetVfxSettings(&m_oDescription);
        m_oTemplate.m_vpEffects.push_back(&m_oEffect);
        m_oSpark.SetName(oCString("Spark"));
        m_oSpark.SetVfxSettings(&m_oDescription);
        m_oTemplate.m_vpEffects.push_back(&m_oSpark);
        m_oTemplate.SetName(oCString("Template"));
        m_oTemplate.GetSettings().SetOwner(&m_oTemplate);
        m_pSettings = oEntityTestKit::Added<oCEntityCpntFxSettings>(
            m_oTemplate.GetSettings().AddCpntSettings(oMetaNew<oCEntityCpntFxSettings>()));
        if (m_pSettings == nullptr)
            return;
        m_pSettings->SetUniqueName(oCString("Fx"));
        // Keeps Spawn from activating the component, so each test can arrange its hooks first and
        // then activate it.
        m_pSettings->m_bActivatedOnStart = false;
    }
    // Takes the entity down first, while the template, the effect objects and the scene context
    // still exist, and then these in turn. Each step is guarded, because a test may have destroyed
    // the entity or unregistered an effect already.
    ~oSFxEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        if (m_oTemplate.IsRegistered())
            m_oTemplate.GameUnregister();
        if (m_oEffect.IsRegistered())
            m_oEffect.GameUnregister();
        if (m_oSpark.IsRegistered())
            m_oSpark.GameUnregister();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oEntities);
    }
    // Meant for use before Spawn. A set-up added later has to be attached and have its pointers
    // resolved by the caller, as the rebuild case of the activation test does.
    oCEntityCpntFxSetup* AddSetup(const char* a_pPath = "Torch")
    {
        auto* p = oMetaNew<oCEntityCpntFxSetup>();
        p->m_oEffect.SetPath(oSStringRef(a_pPath));
        m_pSettings->AddSetup(p);
        return p;
    }
    // Registers the effects ahead of the template. With false they can still be found by name but
    // are not registered, so activation has nothing to spawn.
    void Spawn(bool a_bRegisterEffect = true)
    {
        if (a_bRegisterEffect)
        {
            m_oEffect.GameRegister();
            m_oSpark.GameRegister();
        }
        m_oTemplate.GameRegister();
        m_oTemplate.OnPostGameRegister();
        m_pEntity = std::make_unique<oCEntity>(&m_oTemplate.GetSettings());
        // The context is set before Spawn, which runs without any further argument of use here.
        m_pEntity->m_pSceneContext = &m_oEntities;
        m_pEntity->Spawn(nullptr);
    }
    // Looks the component up by name on each call and dereferences the result unchecked. It may
    // not be called once a test has destroyed the entity or the component; such tests leave early
    // or keep their own pointer.
    oCEntityCpntFx& Fx() const
    {
        return *static_cast<oCEntityCpntFx*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef("Fx")).GetHash()));
    }
    void Frame()
    {
        const oSTime oTime{1.0f / 30.0f, 0.0f};
        // Goes through the scene's scheduler instead of calling the component, so a component that
        // has left its phase gets no update.
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    // Three instances spawned from the effect's pool, each adopted by the
    // first setup.
    void AdoptThree(oCScheduledVfx* (&a_rap)[3])
    {
        // Bound by reference, so the caller's array is filled in spawn order: index 0 is tracked
        // first and index 2 last, and a stop walk reaches index 2 before the others.
        for (oCScheduledVfx*& p : a_rap)
        {
            p = m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
            Fx().GetSetupRt(0)->AdoptInstance(p);
        }
    }
    // Counts the instances the set-up tracks. One that was let go may still be playing without
    // being counted.
    std::uint32_t Live(std::uint32_t a_uSetup = 0) const { return Fx().GetSetupRt(a_uSetup)->GetInstances().Count(); }
    oCScheduledVfx* Instance(std::uint32_t a_uSetup = 0, std::uint32_t a_uIndex = 0) const
    {
        return Fx().GetSetupRt(a_uSetup)->GetInstances()[a_uIndex];
    }
};
} // namespace

TEST(oCEntityCpntFxSetupRt, DecomposeNeverGivesANaNRotation)
{
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_av3Rows[3];
        oCVec3 m_v3Scale;
    };
    // The expected scale is the length of each row: {0, 0, 3} gives 3 and a zero row gives 0. An
    // infinite row is expected to give 0, not infinity.
    const oSCase aCases[] = {
        {"scaled by 2", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {2, 2, 2}},
        {"zero X axis", {{0, 0, 0}, {0, 1, 0}, {0, 0, 3}}, {0, 1, 3}},
        {"zero Y and Z axes", {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 0, 0}},
        {"all zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}},
        {"infinite Z axis", {{1, 0, 0}, {0, 1, 0}, {0, 0, INFINITY}}, {1, 1, 0}},
    };
    for (const oSCase& c : aCases)
    {
        oCMatrix4 m4;
        m4.SetIdentity();
        for (int i = 0; i < 3; ++i)
            m4.SetRow(i, c.m_av3Rows[i]);
        // Row 3 carries the translation, which must come out as (1, 2, 3) however broken the axes
        // are.
        m4.SetRow(3, oCVec3(1, 2, 3));
        oCVec3 v3Position, v3Scale;
        oCQuaternion q;
        oCEntityCpntFxSetupRt::Decompose(m4, v3Position, q, v3Scale);
        ExpectNear(v3Scale, c.m_v3Scale, c.m_pWhat);
        ExpectNear(v3Position, oCVec3(1, 2, 3), c.m_pWhat);
        // Dividing a zero axis by its length would give NaN, which would show in at least one of
        // the four components.
        for (float f : {q.m_fX, q.m_fY, q.m_fZ, q.m_fW})
            EXPECT_TRUE(std::isfinite(f)) << c.m_pWhat;
        // A finite result is not enough: even the all-zero matrix has to give a rotation of length
        // 1.
        EXPECT_NEAR(q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ + q.m_fW * q.m_fW, 1.0f, 1e-5f) << c.m_pWhat;
    }
}

TEST(oCEntityCpntFx, SpawnsOneInstancePerSetupAtTheLocatorAndFollowsIt)
{
    oSFxEntity e;
    oCEntityCpntFxSetup* pSetup = e.AddSetup();
    // The fixed scale of 2 has to arrive at the instance's node as (2, 2, 2).
    pSetup->m_oLocator.m_eScaleMode = oSEntityLocatorScaleOverride::ScaleValue;
    pSetup->m_oLocator.m_oScaleValue.m_oDefaultValue.SetFloat(2.0f);
    pSetup->m_oTargetLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    pSetup->m_oTargetLocator.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(5, 6, 7));
    // No effect object has this name. The set-up still gets its runtime, so there are two runtimes
    // and just one instance.
    e.AddSetup("Missing");
    e.Spawn();
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(1, 0, 0)));
    e.Fx().RequestActivate();
    ASSERT_EQ(e.Fx().GetSetupRtCount(), 2u);
    ASSERT_EQ(e.Live(0), 1u);
    EXPECT_EQ(e.Live(1), 0u) << "an effect that is not found spawns nothing";
    oCScheduledVfx* pInstance = e.Instance();
    // The owner is the set-up's runtime, not the component; later tests use this link to see
    // whether an instance was let go.
    EXPECT_EQ(pInstance->GetInstanceOwner(), e.Fx().GetSetupRt(0));
    EXPECT_EQ(pInstance->GetLoopMode(), 2);
    EXPECT_TRUE(e.Fx().IsRegistered());
    ASSERT_NE(pInstance->GetNode(), nullptr);
    ExpectNear(pInstance->GetNode()->m_v3Scale, oCVec3(2, 2, 2), "scale from the axes' lengths");
    ExpectNear(e.m_oDescription.m_oLog.m_v3Target, oCVec3(5, 6, 7), "target at spawn");
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(3, 0, 4)));
    // Moving the entity does not move the instance by itself; the frame's update carries it from x
    // = 1 to (3, 0, 4).
    e.Frame();
    ExpectNear(pInstance->GetNode()->m_v3Translation, oCVec3(3, 0, 4), "followed");
    // Detached instances keep their spawn placement.
    pSetup->m_bDetached = true;
    // The flag was set on the settings after the spawn and still takes effect at the next frame.
    // The entity goes to (9, 0, 9), the instance stays at (3, 0, 4) and remains tracked.
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(9, 0, 9)));
    e.Frame();
    ExpectNear(pInstance->GetNode()->m_v3Translation, oCVec3(3, 0, 4), "detached");
    EXPECT_EQ(e.Live(0), 1u);
}

TEST(oCEntityCpntFx, DeactivationRules)
{
    // One way to deactivate and what it leaves behind: the last entry in the log, the instances
    // still tracked, and whether the instance keeps its owner.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bKill;
        bool m_bAutoDeactivate;
        bool m_bEndEvent;
        const char* m_pStop;
        std::uint32_t m_uLiveAfter;
        bool m_bOwnerAfter;
    };
    // The rows show which rule wins. An "end" event on the instance replaces the soft stop, and
    // auto-deactivation lets the effect play on even when the kill flag is set too.
    const oSCase aCases[] = {
        {"kill", true, false, false, "kill", 0, false},
        {"end event", false, false, true, "", 1, true},
        {"soft stop", false, false, false, "soft stop", 0, false},
        {"auto-deactivate plays on", true, true, false, "", 1, true},
    };
    for (const oSCase& c : aCases)
    {
        oSFxEntity e;
        e.AddSetup();
        e.m_pSettings->m_bKillOnDeactivate = c.m_bKill;
        e.m_pSettings->m_bAutoDeactivate = c.m_bAutoDeactivate;
        e.Spawn();
        e.Fx().RequestActivate();
        ASSERT_EQ(e.Live(), 1u) << c.m_pWhat;
        oCScheduledVfx* pInstance = e.Instance();
        oSEndReceiver oReceiver;
        // The event is added to the spawned instance itself, so one description serves all rows
        // and only this row's instance has an "end" to receive.
        if (c.m_bEndEvent)
        {
            pInstance->AddTimelineEvent(oCString("end"));
            pInstance->AddEventReceiver(&oReceiver);
        }
        // Drops the "start" of the activation, leaving only what the deactivation causes.
        e.m_oDescription.m_oLog.m_vs.clear();
        e.Fx().RequestDeactivate();
        const std::vector<std::string>& vs = e.m_oDescription.m_oLog.m_vs;
        // An empty text stands for a runtime that was told nothing, as in the rows where the
        // instance plays on.
        EXPECT_EQ(vs.empty() ? std::string() : vs.back(), std::string(c.m_pStop)) << c.m_pWhat;
        EXPECT_EQ(e.Live(), c.m_uLiveAfter) << c.m_pWhat;
        EXPECT_EQ(pInstance->GetInstanceOwner() != nullptr, c.m_bOwnerAfter)
            << c.m_pWhat << ": an instance let go of keeps no owner";
        EXPECT_EQ(oReceiver.m_vs, c.m_bEndEvent ? std::vector<std::string>{"end"} : std::vector<std::string>{})
            << c.m_pWhat;
        EXPECT_TRUE(e.Fx().IsRegistered()) << c.m_pWhat << ": registered until a frame finds no instance";
        // An instance still playing has to be followed, so the component stays registered after
        // deactivation until that instance ends.
        if (c.m_uLiveAfter != 0)
        {
            e.Frame();
            EXPECT_TRUE(e.Fx().IsRegistered()) << c.m_pWhat;
            pInstance->End();
            EXPECT_EQ(e.Live(), 0u) << c.m_pWhat << ": its end callback takes it off";
            EXPECT_EQ(pInstance->GetInstanceOwner(), nullptr) << c.m_pWhat;
        }
        // The first frame that finds no instance. It takes the component out of its phase and, as
        // the next check shows, leaves it inactive.
        e.Frame();
        EXPECT_FALSE(e.Fx().IsRegistered()) << c.m_pWhat;
        EXPECT_FALSE(e.Fx().IsActive()) << c.m_pWhat;
    }
}

TEST(oCEntityCpntFx, NothingSpawnedDeactivatesAtTheNextFrame)
{
    oSFxEntity e;
    e.AddSetup();
    // The effect objects stay unregistered, so the set-up finds "Torch" but gets no instance from
    // it.
    e.Spawn(false);
    e.Fx().RequestActivate();
    EXPECT_EQ(e.Live(), 0u) << "an effect object that is not registered spawns nothing";
    // Activation itself does not fail when nothing was spawned; the component joins the phase and
    // learns from the next frame that there is nothing to follow.
    EXPECT_TRUE(e.Fx().IsActive());
    EXPECT_TRUE(e.Fx().IsRegistered());
    e.Frame();
    EXPECT_FALSE(e.Fx().IsActive());
    EXPECT_FALSE(e.Fx().IsRegistered());
}

TEST(oCEntityCpntFx, ActivatingTwiceAddsInstancesUnderOneRegistration)
{
    oSFxEntity e;
    e.AddSetup();
    // Auto-deactivation: each activation spawns, then deactivates at once,
    // the effects playing on.
    e.m_pSettings->m_bAutoDeactivate = true;
    e.Spawn();
    e.Fx().RequestActivate();
    EXPECT_FALSE(e.Fx().IsActive());
    e.Fx().RequestActivate();
    // The first activation's instance plays on through the immediate deactivation, so the second
    // activation adds to it instead of replacing it.
    ASSERT_EQ(e.Live(), 2u);
    EXPECT_TRUE(e.Fx().IsRegistered());
    e.Frame();
    EXPECT_TRUE(e.Fx().IsRegistered());
    // Ends index 1 before index 0. An ended instance leaves the list at once, so the other order
    // would leave no index 1 to ask for.
    e.Instance(0, 1)->End();
    e.Instance(0, 0)->End();
    EXPECT_EQ(e.Live(), 0u);
    e.Frame();
    EXPECT_FALSE(e.Fx().IsRegistered()) << "one frame without instances leaves the phase";
}

TEST(oCEntityCpntFx, AStopWalkVisitsEachInstanceOnceWhenAnEndCallbackEndsAnother)
{
    oSFxEntity e;
    e.AddSetup();
    e.Spawn();
    oCEntityCpntFxSetupRt& rRt = *e.Fx().GetSetupRt(0);
    // Three adopted instances; ending the last ends the first too.
    oCScheduledVfxPool& rPool = e.m_oEffect.GetPool();
    oCScheduledVfx* ap[3];
    e.AdoptThree(ap);
    EXPECT_TRUE(e.Fx().IsRegistered()) << "adopting joins the last-update phase";
    // The callback receives ap[0] as its plain pointer argument and kills it, although the walk
    // has not reached it yet.
    ap[2]->AddEndCallback(ap[0], [](void* a_pOther, oCScheduledVfx&) { EXPECT_TRUE(static_cast<oCScheduledVfx*>(a_pOther)->Stop(true)); });
    // One that does not play runs no callback when stopped: it leaves all the same.
    EXPECT_TRUE(ap[1]->Stop(true));
    ASSERT_EQ(rRt.GetInstances().Count(), 2u);
    // Tracks a play that is already stopped. It now stands last in the list, so the walk meets it
    // before ap[2] and has to remove it without the help of an end callback.
    rRt.AdoptInstance(ap[1]);
    ASSERT_EQ(rRt.GetInstances().Count(), 3u);
    e.m_oDescription.m_oLog.m_vs.clear();
    EXPECT_TRUE(rRt.StopAll(true));
    EXPECT_TRUE(rRt.GetInstances().IsEmpty());
    // One kill for each instance: ap[1], then ap[2], then ap[0] from inside ap[2]'s callback. A
    // walk that visited ap[0] again would add a fourth.
    EXPECT_EQ(e.m_oDescription.m_oLog.m_vs, (std::vector<std::string>{"kill", "kill", "kill"}));
    for (oCScheduledVfx* p : ap)
    {
        EXPECT_EQ(p->GetInstanceOwner(), nullptr);
        // No callback may stay behind either, or a later play in the same storage would report to
        // a runtime that no longer tracks it.
        EXPECT_EQ(p->GetEndCallbackCount(), 0u);
    }
    // A stopped instance that shows nothing is reused.
    EXPECT_EQ(rPool.Spawn(oCScheduledVfxParam{}), ap[0]);
}

// A kill walk whose first end callback (the last instance's) changes the
// tracked instances: one ended before its turn is passed over, one adopted
// waits, a play spawned into an ended one's storage waits, one let go and
// tracked again is a new tracking and waits, and a destroyed entity (the
// runtime with it) ends the walk. Each instance is killed at most once.
TEST(oCEntityCpntFx, AKillWalkWhoseEndCallbackChangesTheTrackedInstancesPassesOverWhatChanged)
{
    enum class oEAct
    {
        Nothing,
        KillFirst,
        AdoptNew,
        SpawnIntoFirst,
        TrackFirstAgain,
        DestroyEntity,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        // What StopAll is expected to answer. It is false in the row where the runtime is
        // destroyed, which tells the caller to touch nothing of it any more.
        bool m_bAnswer;
        std::vector<std::string> m_vsLog;
        std::uint32_t m_uLive; // tracked after the walk
    };
    // The walk starts with ap[2], so each log begins with its kill. When the callback spawns into
    // the first one's storage, the kill of ap[0] and the new "start" follow, then the walk's kill
    // of ap[1], and the new play is left as the one tracked.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true, {"kill", "kill", "kill"}, 0},
        {"kills the first", oEAct::KillFirst, true, {"kill", "kill", "kill"}, 0},
        {"adopts a new one", oEAct::AdoptNew, true, {"kill", "start", "kill", "kill"}, 1},
        {"spawns into the first's storage", oEAct::SpawnIntoFirst, true, {"kill", "kill", "start", "kill"}, 1},
        {"lets all go and tracks the first again", oEAct::TrackFirstAgain, true,
         {"kill", "soft stop", "soft stop"}, 1},
        {"destroys the entity", oEAct::DestroyEntity, false, {"kill"}, 0},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSFxEntity e;
        e.AddSetup();
        e.Spawn();
        // Kept as a pointer of its own because e.Fx() cannot be called once the entity is
        // destroyed.
        oCEntityCpntFxSetupRt* pRt = e.Fx().GetSetupRt(0);
        oCScheduledVfx* ap[3];
        e.AdoptThree(ap);
        oCScheduledVfx* pOther = nullptr;
        // Passed to the callback by address and capturing by reference, so it is declared here in
        // the loop body, where it outlives the walk that calls it.
        std::function<void()> fnAct = [&] {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::KillFirst:
                EXPECT_TRUE(ap[0]->Stop(true));
                break;
            case oEAct::AdoptNew:
            case oEAct::SpawnIntoFirst:
                // The two cases differ in this step alone. Killing ap[0] first frees its storage
                // for the spawn; otherwise the pool has to give another instance.
                if (c.m_eAct == oEAct::SpawnIntoFirst)
                    EXPECT_TRUE(ap[0]->Stop(true));
                pOther = e.m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
                pRt->AdoptInstance(pOther);
                break;
            case oEAct::TrackFirstAgain:
                // A second walk inside the first one. It lets ap[1] and ap[0] go with soft stops,
                // so the outer walk finds none of the instances it started with, and ap[0] is then
                // tracked anew.
                EXPECT_TRUE(pRt->StopAll(false));
                pRt->AdoptInstance(ap[0]);
                break;
            case oEAct::DestroyEntity:
                e.m_pEntity->Despawn();
                e.m_pEntity.reset();
                break;
            }
        };
        ap[2]->AddEndCallback(&fnAct, [](void* a_pAct, oCScheduledVfx&)
                              { (*static_cast<std::function<void()>*>(a_pAct))(); });
        e.m_oDescription.m_oLog.m_vs.clear();
        EXPECT_EQ(pRt->StopAll(true), c.m_bAnswer);
        EXPECT_EQ(e.m_oDescription.m_oLog.m_vs, c.m_vsLog);
        // The runtime is gone, so pRt dangles and neither it nor e.Fx() may be used below.
        if (c.m_eAct == oEAct::DestroyEntity)
            continue;
        ASSERT_EQ(e.Live(), c.m_uLive);
        if (c.m_eAct == oEAct::SpawnIntoFirst)
            EXPECT_EQ(pOther, ap[0]) << "the pool reuses the first one's storage";
        if (c.m_eAct == oEAct::TrackFirstAgain)
        {
            EXPECT_EQ(e.Instance(), ap[0]);
            EXPECT_EQ(ap[0]->GetInstanceOwner(), pRt);
        }
        // What is tracked now is killed by the next walk.
        EXPECT_TRUE(pRt->StopAll(true));
        EXPECT_EQ(e.Live(), 0u);
    }
}

// A stop walk whose end callback ends an instance not reached yet and spawns
// again from the pool, which reuses that instance's storage for the new
// play: the new play joined during the walk and is not stopped by it.
TEST(oCEntityCpntFx, AnInstanceSpawnedAgainDuringAStopWalkIsAnotherPlayAndWaits)
{
    oSFxEntity e;
    e.AddSetup();
    e.Spawn();
    oCEntityCpntFxSetupRt& rRt = *e.Fx().GetSetupRt(0);
    oCScheduledVfxPool& rPool = e.m_oEffect.GetPool();
    oCScheduledVfx* ap[3];
    e.AdoptThree(ap);
    // The walk goes from the last: ending the last kills the first and
    // spawns again, the pool taking the first's storage.
    struct oSRespawn
    {
        // An end callback takes one plain pointer, so what it needs travels together in this
        // struct, which lives on the stack until the walk is over.
        oCEntityCpntFxSetupRt* m_pRt;
        oCScheduledVfxPool* m_pPool;
        oCScheduledVfx* m_pFirst;
        oCScheduledVfx* m_pSpawned = nullptr;
    } oRespawn{&rRt, &rPool, ap[0]};
    ap[2]->AddEndCallback(&oRespawn, [](void* a_pRespawn, oCScheduledVfx&) {
        oSRespawn& r = *static_cast<oSRespawn*>(a_pRespawn);
        EXPECT_TRUE(r.m_pFirst->Stop(true));
        // The new play has the same address as the one just killed, so a walk that compared
        // pointers alone would take it for an instance still to be stopped.
        r.m_pSpawned = r.m_pPool->Spawn(oCScheduledVfxParam{});
        r.m_pRt->AdoptInstance(r.m_pSpawned);
    });
    e.m_oDescription.m_oLog.m_vs.clear();
    EXPECT_TRUE(rRt.StopAll(true));
    ASSERT_EQ(oRespawn.m_pSpawned, ap[0]) << "the pool reuses the first one's storage";
    // In order: the walk kills ap[2], its callback kills ap[0] and starts the new play, and the
    // walk goes on to ap[1]. A fifth entry would mean that the new play was stopped as well.
    EXPECT_EQ(e.m_oDescription.m_oLog.m_vs, (std::vector<std::string>{"kill", "kill", "start", "kill"}));
    ASSERT_EQ(rRt.GetInstances().Count(), 1u);
    EXPECT_EQ(rRt.GetInstances()[0], ap[0]);
    EXPECT_TRUE(ap[0]->IsPlaying());
    // The new play must keep its owner; ending the old play in this storage may not clear the link
    // made by the later adoption.
    EXPECT_EQ(ap[0]->GetInstanceOwner(), &rRt);
    EXPECT_TRUE(rRt.StopAll(true));
    EXPECT_TRUE(rRt.GetInstances().IsEmpty());
}

// A deactivation's stop walk whose end callback (a kill) or end-event
// receiver despawns and destroys the component's entity, or unresolves the
// component (its set-up runtimes go, the component stays): the walk and the
// component's loop over its set-ups end there, touching nothing freed. A
// kill whose end callback stops the instance again and spawns into its
// storage keeps that new play tracked.
TEST(oCEntityCpntFx, AStopWalkWhoseHandlerEndsTheEntityOrTheSetupsEndsWithThem)
{
    enum class oEAct
    {
        DestroyEntity,
        Unresolve,
        SpawnAgain,
    };
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bKill; // else the instances get "end"
        oEAct m_eAct;
        std::vector<std::string> m_vsLog; // what the runtimes were told
    };
    // In the rows with an end receiver the log stays empty, because the event takes the place of a
    // stop. The five entries of the last row are the walk's kill, the handler's second stop, the
    // new start, the other instance of the first set-up and the one of the second.
    const oSCase aCases[] = {
        {"a kill's end callback destroys the entity", true, oEAct::DestroyEntity, {"kill"}},
        {"an end receiver destroys the entity", false, oEAct::DestroyEntity, {}},
        {"a kill's end callback unresolves the component", true, oEAct::Unresolve, {"kill"}},
        {"an end receiver unresolves the component", false, oEAct::Unresolve, {}},
        {"a kill's end callback spawns into the killed one's storage", true, oEAct::SpawnAgain,
         {"kill", "kill", "start", "kill", "kill"}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSFxEntity e;
        // Two set-ups: the component's loop has one left to stop.
        e.AddSetup();
        e.AddSetup();
        e.m_pSettings->m_bKillOnDeactivate = c.m_bKill;
        // With auto-deactivation the instances would play on untouched; turned off,
        // RequestDeactivate makes the stop walk this test is about.
        e.m_pSettings->m_bAutoDeactivate = false;
        e.Spawn();
        e.Fx().RequestActivate();
        ASSERT_EQ(e.Live(0), 1u);
        ASSERT_EQ(e.Live(1), 1u);
        // A second play in the first set-up: the walk goes from the last, so
        // the first one waits while the last one's handler acts.
        oCScheduledVfx* pFirst = e.Instance(0, 0);
        // Spawned by hand and adopted, so it stands last in the first set-up and is the one whose
        // handler runs first.
        oCScheduledVfx* pLast = e.m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
        e.Fx().GetSetupRt(0)->AdoptInstance(pLast);
        // The act is shared by both ways in, the end callback and the event receiver, so that each
        // can be tried with the same effects.
        struct oSAct
        {
            oSFxEntity* m_pEntity;
            const oSCase* m_pCase;
            oCScheduledVfx* m_pKilled;
            oCScheduledVfx* m_pSpawned = nullptr;
            void Run()
            {
                switch (m_pCase->m_eAct)
                {
                case oEAct::DestroyEntity:
                    // Runs while RequestDeactivate is still on the stack, so the component is
                    // destroyed beneath its own loop over the set-ups.
                    m_pEntity->m_pEntity->Despawn();
                    m_pEntity->m_pEntity.reset();
                    break;
                case oEAct::Unresolve:
                    // Takes away the set-up runtimes while one of them is walking its instances;
                    // the component and the entity stay.
                    m_pEntity->Fx().UnresolveLinks();
                    break;
                case oEAct::SpawnAgain:
                    // Stopped again, its timeline too: the pool may take it.
                    EXPECT_TRUE(m_pKilled->Stop(true));
                    m_pSpawned = m_pEntity->m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
                    m_pEntity->Fx().GetSetupRt(0)->AdoptInstance(m_pSpawned);
                    break;
                }
            }
        } oAct{&e, &c, pLast};
        struct oSActingReceiver : oIGameNamedEventReceiver
        {
            // Hands the event on to the same act that the kill rows run from their end callback.
            void ReceiveNamedEvent(const oCGameNamedEvent&) override { m_pAct->Run(); }
            oSAct* m_pAct = nullptr;
        } oReceiver;
        oReceiver.m_pAct = &oAct;
        // A kill is noticed through an end callback. Otherwise the instance needs an "end" on its
        // timeline and a receiver to hear it.
        if (c.m_bKill)
            pLast->AddEndCallback(&oAct, [](void* a_pAct, oCScheduledVfx&) { static_cast<oSAct*>(a_pAct)->Run(); });
        else
        {
            pLast->AddTimelineEvent(oCString("end"));
            pLast->AddEventReceiver(&oReceiver);
        }
        e.m_oDescription.m_oLog.m_vs.clear();
        e.Fx().RequestDeactivate();
        if (c.m_eAct != oEAct::SpawnAgain)
        {
            // Also shows that the second set-up was not stopped: its kill would stand in the log,
            // as it does in the row that spawns again.
            EXPECT_EQ(e.m_oDescription.m_oLog.m_vs, c.m_vsLog) << "nothing after the handler";
            if (c.m_eAct == oEAct::Unresolve)
                EXPECT_EQ(e.Fx().GetSetupRtCount(), 0u);
            // Played on: nobody follows them now.
            EXPECT_EQ(pFirst->GetInstanceOwner(), nullptr);
            // The first instance was waiting for its turn when its runtime went, so it was
            // released without being stopped.
            EXPECT_TRUE(pFirst->IsPlaying());
            continue;
        }
        // The new play took the killed one's storage and waits; the others
        // were killed.
        ASSERT_EQ(oAct.m_pSpawned, pLast) << "the pool reuses the killed one's storage";
        EXPECT_EQ(e.m_oDescription.m_oLog.m_vs, c.m_vsLog);
        ASSERT_EQ(e.Live(0), 1u);
        // The address is the one the walk has just killed, so the clean-up after that kill must
        // not take the new play off the list.
        EXPECT_EQ(e.Instance(0, 0), pLast);
        EXPECT_TRUE(pLast->IsPlaying());
        EXPECT_EQ(pLast->GetInstanceOwner(), e.Fx().GetSetupRt(0));
        // The loop over the set-ups went on after the first one, since neither the component nor
        // its runtimes had gone.
        EXPECT_EQ(e.Live(1), 0u);
    }
}

// An activation whose first spawn's runtime (at its start) clears that
// set-up's pool, builds the component's set-ups again (one fewer, the same,
// one more), or destroys the component or its entity: the set-ups left go on
// spawning, those built meanwhile wait for the next activation, and nothing
// freed is touched (AddressSanitizer).
TEST(oCEntityCpntFx, AnActivationWhoseSpawnChangesTheSetupsOrEndsTheComponentGoesOnOrStops)
{
    enum class oEAct
    {
        Nothing,
        ClearPool,
        Rebuild,
        DestroyCpnt,
        DestroyEntity,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        // Used by the rebuild rows alone: -1 leaves one set-up, 0 leaves two and 1 gives three.
        int m_iSetupsChange; // Rebuild: set-ups taken out (-1) or added (1)
        // After: the set-ups and the instances each tracks (-1: no
        // component), the Spark instances playing, the component registered.
        int m_iSetups;
        std::vector<std::uint32_t> m_vuLive;
        std::uint32_t m_uSparks;
        bool m_bRegistered;
    };
    // Rebuilt set-ups track nothing and the component is not registered, as the new ones wait for
    // another activation. When only the pool is cleared, the second set-up still spawns its Spark,
    // which gives {0, 1} and a registered component.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 0, 2, {1, 1}, 1, true},
        {"the first set-up's pool cleared and let go", oEAct::ClearPool, 0, 2, {0, 1}, 1, true},
        {"the next set-up removed", oEAct::Rebuild, -1, 1, {0}, 0, false},
        {"the set-ups rebuilt in place", oEAct::Rebuild, 0, 2, {0, 0}, 0, false},
        {"a set-up added", oEAct::Rebuild, 1, 3, {0, 0, 0}, 0, false},
        {"the component destroyed", oEAct::DestroyCpnt, 0, -1, {}, 0, false},
        {"the entity destroyed", oEAct::DestroyEntity, 0, -1, {}, 0, false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSFxEntity e;
        e.AddSetup("Torch");
        e.AddSetup("Spark");
        e.Spawn();
        // Runs inside RequestActivate, at the start of the first Torch runtime, when the second
        // set-up has not spawned yet.
        e.m_oDescription.m_oLog.m_fnOnStart = [&e, &c] {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::ClearPool:
                // Unregistering the effect object ends the instances of its pool, the one now
                // starting among them.
                e.m_oEffect.GameUnregister();
                break;
            case oEAct::Rebuild:
            {
                oCEntityCpntFxSetup* pTaken = nullptr;
                if (c.m_iSetupsChange < 0)
                {
                    // Taken out of the list but kept alive until the links have been resolved
                    // anew, because the runtimes built earlier may still refer to it.
                    pTaken = e.m_pSettings->m_vpSetups[1];
                    e.m_pSettings->m_vpSetups.RemoveAt(1);
                }
                else if (c.m_iSetupsChange > 0)
                {
                    oCEntityCpntFxSetup* pAdded = e.AddSetup("Spark");
                    // The template was resolved before this set-up existed, so attaching it and
                    // resolving its pointer is done by hand here.
                    pAdded->Attach(e.m_pSettings);
                    pAdded->ResolvePointers();
                }
                // Drops the runtimes and builds new ones from the present list, even when the list
                // did not change. The activation still on the stack then has set-ups of another
                // generation in front of it.
                e.Fx().UnresolveLinks();
                e.Fx().ResolveLinks(e.m_pEntity.get());
                if (pTaken)
                    oDestroySerializable(pTaken);
                break;
            }
            case oEAct::DestroyCpnt:
                // Unresolving the template's settings takes the component away and leaves the
                // entity alive, unlike the next case.
                EXPECT_TRUE(e.m_oTemplate.GetSettings().SetResolved(false));
                break;
            case oEAct::DestroyEntity:
                e.m_pEntity->Despawn();
                e.m_pEntity.reset();
                break;
            }
        };
        e.Fx().RequestActivate();
        // The hook is emptied when it runs, so an empty one proves that a spawn took place and the
        // act happened inside the activation.
        EXPECT_FALSE(e.m_oDescription.m_oLog.m_fnOnStart) << "the first spawn acted";
        // Counted in Spark's pool and not through the component, because the component may be
        // gone. It tells whether the second set-up spawned.
        std::uint32_t uSparks = 0;
        for (std::uint32_t i = 0; i < e.m_oSpark.GetPool().GetInstanceCount(); ++i)
            uSparks += e.m_oSpark.GetPool().GetInstance(i)->IsPlaying() ? 1 : 0;
        EXPECT_EQ(uSparks, c.m_uSparks);
        if (c.m_iSetups < 0)
        {
            // An entity that outlived its component must no longer find it under its name.
            if (e.m_pEntity)
                EXPECT_EQ(e.m_pEntity->FindCpntByName(oCHashId(oSStringRef("Fx")).GetHash()), nullptr);
            continue;
        }
        ASSERT_EQ(int(e.Fx().GetSetupRtCount()), c.m_iSetups);
        for (std::uint32_t u = 0; u < c.m_vuLive.size(); ++u)
            EXPECT_EQ(e.Live(u), c.m_vuLive[u]) << "set-up " << u;
        EXPECT_EQ(e.Fx().IsRegistered(), c.m_bRegistered);
    }
}

// A frame's following whose first target (the first set-up's last
// instance) runs a runtime that lets the first set-up's other instance go,
// stops it and spawns another play into its storage, adopts a new instance,
// unresolves the component or destroys it with its entity: the instance let
// go or played again is passed over, the one added waits for the next
// frame, and the following ends with the set-ups or the entity, touching
// nothing freed (AddressSanitizer).
TEST(oCEntityCpntFx, AFollowWhoseTargetChangesTheInstancesOrEndsTheComponentGoesOnOrStops)
{
    enum class oEAct
    {
        Nothing,
        LetGo,
        SpawnAgain,
        Add,
        TrackAgain,
        Unresolve,
        DestroyEntity,
    };
    // One act during a frame's following, with the number of targets handed out in that frame and
    // what the first set-up tracks afterwards.
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        int m_iTargets;          // handed out in the frame, a spawn's own included
        std::uint32_t m_uLive0;  // the first set-up's instances after
    };
    // Undisturbed, the frame hands out three targets: two in the first set-up and one in the
    // second. A spawned play gets one of its own, so adopting a new instance makes four. Spawning
    // into the other's storage stays at three, as the new play's own target replaces the one its
    // predecessor would have had.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 3, 2},
        {"lets the other instance go", oEAct::LetGo, 2, 1},
        {"spawns another play into the other's storage", oEAct::SpawnAgain, 3, 2},
        {"adopts a new instance", oEAct::Add, 4, 3},
        // The same play, let go and tracked anew: a new tracking waits.
        {"lets both go and tracks the other again", oEAct::TrackAgain, 2, 1},
        {"unresolves the component", oEAct::Unresolve, 1, 0},
        {"destroys the entity", oEAct::DestroyEntity, 1, 0},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSFxEntity e;
        e.AddSetup();
        e.AddSetup();
        // Keeps the component active, so the frame below follows for an active component and not
        // for effects merely playing on.
        e.m_pSettings->m_bAutoDeactivate = false;
        e.Spawn();
        e.Fx().RequestActivate();
        ASSERT_EQ(e.Live(0), 1u);
        ASSERT_EQ(e.Live(1), 1u);
        oCScheduledVfx* pFirst = e.Instance(0, 0);
        // Adopted last, so the follow reaches it first and pFirst is still waiting when the hook
        // acts.
        oCScheduledVfx* pLast = e.m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
        e.Fx().GetSetupRt(0)->AdoptInstance(pLast);
        oCScheduledVfx* pSpawned = nullptr;
        oSFxLog& rLog = e.m_oDescription.m_oLog;
        // The spawns above have handed out targets too. The count is cleared and the hook set only
        // now, so both belong to the frame alone.
        rLog.m_iTargets = 0;
        rLog.m_fnOnTarget = [&] {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::LetGo:
                EXPECT_TRUE(pFirst->Stop(true));
                break;
            case oEAct::SpawnAgain:
            case oEAct::Add:
                if (c.m_eAct == oEAct::SpawnAgain)
                    EXPECT_TRUE(pFirst->Stop(true));
                pSpawned = e.m_oEffect.GetPool().Spawn(oCScheduledVfxParam{});
                e.Fx().GetSetupRt(0)->AdoptInstance(pSpawned);
                break;
            case oEAct::TrackAgain:
                // Releases both instances, the one being followed included, and then tracks the
                // other again. It is the same play at the same address, but it joined after the
                // follow began.
                EXPECT_TRUE(e.Fx().GetSetupRt(0)->StopAll(false));
                e.Fx().GetSetupRt(0)->AdoptInstance(pFirst);
                break;
            case oEAct::Unresolve:
                // Removes the runtimes in the middle of the follow, so neither pFirst nor the
                // second set-up gets a target and the count stays at 1.
                e.Fx().UnresolveLinks();
                break;
            case oEAct::DestroyEntity:
                e.m_pEntity->Despawn();
                e.m_pEntity.reset();
                break;
            }
        };
        e.Frame();
        // A count that is too high means that something was followed that had been let go or had
        // just joined; one that is too low means that the follow ended early.
        EXPECT_EQ(rLog.m_iTargets, c.m_iTargets);
        if (c.m_eAct == oEAct::DestroyEntity)
        {
            EXPECT_EQ(e.m_pEntity, nullptr);
            continue;
        }
        if (c.m_eAct == oEAct::Unresolve)
        {
            EXPECT_EQ(e.Fx().GetSetupRtCount(), 0u);
            continue;
        }
        ASSERT_EQ(e.Live(0), c.m_uLive0);
        if (c.m_eAct == oEAct::SpawnAgain)
            EXPECT_EQ(pSpawned, pFirst) << "the pool reuses the stopped one's storage";
        // The next frame places every instance tracked now.
        rLog.m_iTargets = 0;
        e.Frame();
        // The 1 is the second set-up's instance. The hook ran in the frame before and is empty, so
        // nothing disturbs this one.
        EXPECT_EQ(rLog.m_iTargets, int(c.m_uLive0) + 1);
    }
}

TEST(oCEntityCpntFx, UnresolvingLetsGoOrKillsAndTheEffectObjectGoingEndsItsInstances)
{
    // The first round lets the instance play on when the entity goes, the second kills it.
    for (bool bKill : {false, true})
    {
        oSFxEntity e;
        e.AddSetup();
        e.m_pSettings->m_bKillOnUnresolve = bKill;
        // Deactivation leaves them be: only the unresolving acts.
        e.m_pSettings->m_bAutoDeactivate = true;
        e.Spawn();
        e.Fx().RequestActivate();
        oCScheduledVfx* pInstance = e.Instance();
        // Despawning and destroying the entity unresolves the component. The instance belongs to
        // the effect's pool and not to the entity, so it can still be asked below.
        e.m_pEntity->Despawn();
        e.m_pEntity.reset();
        EXPECT_EQ(pInstance->IsPlaying(), !bKill);
        // In both rounds the link back and the end callback have to be gone, as the runtime they
        // point to no longer exists.
        EXPECT_EQ(pInstance->GetInstanceOwner(), nullptr);
        EXPECT_EQ(pInstance->GetEndCallbackCount(), 0u);
    }
    oSFxEntity e;
    e.AddSetup();
    e.Spawn();
    e.Fx().RequestActivate();
    ASSERT_EQ(e.Live(), 1u);
    // The other direction: the effect goes first and the entity stays. The set-up must not keep a
    // pointer into the cleared pool.
    e.m_oEffect.GameUnregister();
    EXPECT_EQ(e.Live(), 0u) << "the pool's instances end when the object goes";
}

TEST(oCEntityCpntFxSetup, LabelAndSettingsClassAnswers)
{
    oCEntityCpntFxSetup oSetup;
    oCString s;
    // The label is the effect's path, with a fixed text in its place when the path is empty.
    oSetup.AppendLabel(s);
    EXPECT_STREQ(s.GetText(), "(Empty FX)");
    oSetup.m_oEffect.SetPath(oSStringRef("scene:Torch"));
    oCString s2;
    oSetup.AppendLabel(s2);
    EXPECT_STREQ(s2.GetText(), "scene:Torch");
    oCEntityCpntFxSettings oSettings;
    EXPECT_EQ(oSettings.GetSortPriority(), -100);
    EXPECT_TRUE(oSettings.GetDefaultAutoDeactivate());
    EXPECT_EQ(oSettings.GetCpntMetaClass(), oCEntityCpntFx::GetStaticMetaClass());
}

namespace
{
// The members of an embedded object's block ("(null)=C<i>" and its braces).
std::vector<std::string> FxBlockMembers(const std::string& a_sBlock)
{
    // Replaces what stands before the first equals sign by "Object", so an embedded block can be
    // split by the same helper as a whole stored object.
    return oSTextMembers("Object=" + a_sBlock.substr(a_sBlock.find('=') + 1)).m_vMembers;
}

std::string FxWithVersion(std::string a_s, const char* a_pClass, const char* a_pFrom, const char* a_pTo)
{
    // Searches for the class name together with the version, so an embedded object of another
    // class that has the same version number is left alone.
    return oReplaceFirst(a_s, std::string(a_pClass) + a_pFrom, std::string(a_pClass) + a_pTo);
}
} // namespace

TEST(oCEntityCpntFxSetup, EveryStoredVersionReads)
{
    oCEntityCpntFxSetup oOut;
    oOut.m_oEffect.SetPath(oSStringRef("scene:Torch"));
    oOut.m_bDetached = true;
    oOut.m_oLocator.m_oPositionRef.m_sName = oCString("Hand");
    // The values differ from one another and from the defaults, so a field that an older version
    // reads into the wrong place shows up in the checks below.
    oOut.m_oLocator.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(1, 2, 3));
    oOut.m_oLocator.m_oOrientationValue.m_oDefaultValue.SetVec3(oCVec3(0, 0, 1));
    oOut.m_oLocator.m_oScaleValue.m_oDefaultValue.SetFloat(4.0f);
    // Set so that the round trip carries a target locator that is not the default; the older forms
    // below all have to read back None.
    oOut.m_oTargetLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldDecalValue;
    const std::string sText = oSaveText(&oOut);
    {
        oCEntityCpntFxSetup oText, oBinary;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
        EXPECT_EQ(oSaveText(&oText), sText);
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    const char* pClass = "oCEntityCpntFxSetup[214760588]";
    // The cases below are built by replacing this version, so the text must hold it exactly;
    // otherwise they would all be current forms.
    ASSERT_NE(sText.find(std::string(pClass) + "(1.6)"), std::string::npos) << sText;
    oSTextMembers oMembers(sText);
    // The pointer takes the first two members, the detached flag the third and the two locators
    // the last two; the indices below rely on this order.
    ASSERT_EQ(oMembers.m_vMembers.size(), 5u) << sText;
    const std::vector<std::string> vLocator = FxBlockMembers(oMembers.m_vMembers[3]);
    ASSERT_EQ(vLocator.size(), 9u) << oMembers.m_vMembers[3];
    // The older versions stored these parts directly in the set-up, so they are lifted out of the
    // locator's block to be put together again in the old order.
    const std::string& sNode = vLocator[0];
    const std::string& sPosition = vLocator[2];
    const std::string& sOrientationRef = vLocator[4];
    const std::string& sOrientation = vLocator[5];
    const std::string& sScale = vLocator[7];
    const std::string sPointer = oMembers.m_vMembers[0] + oMembers.m_vMembers[1];
    // Starts from the current text, changes its version and swaps in another list of members, so
    // each old form is made of parts the saver really wrote.
    auto Build = [&](const char* a_pVersion, const std::vector<std::string>& a_vMembers) {
        oSTextMembers o(FxWithVersion(sText, pClass, "(1.6)", a_pVersion));
        o.m_vMembers = a_vMembers;
        return o.Join();
    };
    const std::string sPicker = FxBlockMembers(sNode)[0];
    // The oldest versions kept a list of nodes. The node's block is reused as element 0 of a list
    // of length 1 by replacing only what stands before its equals sign.
    const std::string sNodeVector = "u|Vector.Length=1\nVector[0]" + sNode.substr(sNode.find('='));
    struct oSCase
    {
        std::string m_sText;
        bool m_bReads;
        std::int32_t m_iPositionMode, m_iOrientationMode, m_iScaleMode;
        float m_fScale;
        bool m_bTarget;
    };
    // The integers among the members are the locator's modes, and the columns repeat them: version
    // 1.4 stores 1, 2 and 1. Version 1.2 has no scale mode and reads 0 but keeps the scale 4,
    // while 1.1 and 1.0 have no scale and read 1. Position mode 2 in version 1.2 and orientation
    // mode 3 in version 1.3 are out of range and must be refused.
    const oSCase aCases[] = {
        {Build("(1.5)", {sPointer, "b|(null)=1\n", oMembers.m_vMembers[3]}), true, 0, 0, 0, 4.0f, false},
        {Build("(1.4)", {sPointer, sNode, sScale, "b|(null)=1\n", "i|(null)=1\n", sPosition, "i|(null)=2\n",
                         sOrientationRef, sOrientation, "i|(null)=1\n", "b|(null)=0\n", sScale}),
         true, 1, 2, 1, 4.0f, false},
        {Build("(1.3)", {sPointer, sNode, sScale, "b|(null)=1\n", "i|(null)=0\n", sPosition, "i|(null)=1\n",
                         sOrientationRef, sOrientation, "i|(null)=1\n"}),
         true, 0, 1, 1, 4.0f, false},
        {Build("(1.2)", {sPointer, sNode, sScale, "b|(null)=1\n", "i|(null)=1\n", sPosition, "i|(null)=0\n",
                         sOrientationRef, sOrientation}),
         true, 1, 0, 0, 4.0f, false},
        {Build("(1.2)", {sPointer, sNode, sScale, "b|(null)=1\n", "i|(null)=2\n", sPosition, "i|(null)=0\n",
                         sOrientationRef, sOrientation}),
         false, 0, 0, 0, 0.0f, false},
        {Build("(1.3)", {sPointer, sNode, sScale, "b|(null)=1\n", "i|(null)=0\n", sPosition, "i|(null)=3\n",
                         sOrientationRef, sOrientation, "i|(null)=0\n"}),
         false, 0, 0, 0, 0.0f, false},
        {Build("(1.1)", {"i|(null)=0\n", "b|(null)=1\n", sPicker, "b|(null)=0\n", sPointer, sNodeVector, sPosition,
                         sOrientation}),
         true, 0, 0, 0, 1.0f, false},
        {Build("(1.0)", {"i|(null)=0\n", "b|(null)=1\n", sPicker, "b|(null)=0\n", sPointer, "u|Vector.Length=0\n"}),
         true, 0, 0, 0, 1.0f, false},
    };
    for (const oSCase& c : aCases)
    {
        oCEntityCpntFxSetup oIn;
        // For a refused form only the failure counts; the object may be partly filled and is not
        // looked at.
        if (!c.m_bReads)
        {
            EXPECT_FALSE(oLoadText(c.m_sText, &oIn)) << c.m_sText;
            continue;
        }
        ASSERT_TRUE(oLoadTextBothForms(c.m_sText, &oIn)) << c.m_sText;
        EXPECT_STREQ(oIn.m_oEffect.GetPath().GetText(), "scene:Torch") << c.m_sText;
        EXPECT_TRUE(oIn.m_bDetached) << c.m_sText;
        EXPECT_EQ(std::int32_t(oIn.m_oLocator.m_ePositionMode), c.m_iPositionMode) << c.m_sText;
        EXPECT_EQ(std::int32_t(oIn.m_oLocator.m_eOrientationMode), c.m_iOrientationMode) << c.m_sText;
        EXPECT_EQ(std::int32_t(oIn.m_oLocator.m_eScaleMode), c.m_iScaleMode) << c.m_sText;
        EXPECT_EQ(oIn.m_oLocator.m_oScaleValue.m_oDefaultValue.AsFloat(), c.m_fScale) << c.m_sText;
        EXPECT_EQ(oIn.m_oTargetLocator.m_ePositionMode, oSEntityLocatorPositionOverride::None) << c.m_sText;
    }
    // The node-component part comes from the first element of the oldest
    // list (the position reference's name); an empty list keeps the default.
    oCEntityCpntFxSetup oOldest, oEmpty;
    // Picks the version 1.1 and 1.0 rows by position, so a row added to the table before them
    // shifts these indices.
    ASSERT_TRUE(oLoadText(aCases[6].m_sText, &oOldest));
    EXPECT_STREQ(oOldest.m_oLocator.m_oPositionRef.m_sName.GetText(), "Hand");
    // The saved position was (1, 2, 3), so y = 2 shows that the old form's position value went
    // into the locator.
    EXPECT_EQ(oOldest.m_oLocator.m_oPositionValue.m_oDefaultValue.AsVec3().m_fY, 2.0f);
    ASSERT_TRUE(oLoadText(aCases[7].m_sText, &oEmpty));
    EXPECT_STREQ(oEmpty.m_oLocator.m_oPositionRef.m_sName.GetText(), "");
}

TEST(oCEntityCpntFxSettings, EveryStoredVersionReads)
{
    oCEntityCpntFxSettings oOut;
    oOut.m_bKillOnDeactivate = true;
    oOut.m_bKillOnUnresolve = true;
    // Differs from the class default of true, so reading false back proves that the value came
    // from the stored text.
    oOut.m_bAutoDeactivate = false;
    auto* pSetup = oMetaNew<oCEntityCpntFxSetup>();
    pSetup->m_oEffect.SetPath(oSStringRef("scene:Torch"));
    oOut.AddSetup(pSetup);
    const std::string sText = oSaveText(&oOut);
    {
        oCEntityCpntFxSettings oText, oBinary;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
        EXPECT_EQ(oSaveText(&oText), sText);
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
        ASSERT_EQ(oText.m_vpSetups.Count(), 1u);
        EXPECT_STREQ(oText.m_vpSetups[0]->m_oEffect.GetPath().GetText(), "scene:Torch");
    }
    const char* pClass = "oCEntityCpntFxSettings[214760590]";
    ASSERT_NE(sText.find(std::string(pClass) + "(1.3)"), std::string::npos) << sText;
    const oSTextMembers oMembers(sText);
    // Finds the set-up list by its length line instead of a fixed index, since the number of base
    // members before it is not this test's concern.
    std::size_t uVector = 0;
    while (uVector < oMembers.m_vMembers.size() && oMembers.m_vMembers[uVector].rfind("u|Vector.Length=", 0) != 0)
        ++uVector;
    ASSERT_LT(uVector, oMembers.m_vMembers.size()) << sText;
    // Behind the length come the one set-up and the unresolve flag, so the list has to start three
    // members before the end. Build relies on this.
    ASSERT_EQ(oMembers.m_vMembers.size(), uVector + 3) << sText;
    // Puts together an older form. A null a_pAuto leaves out the separate auto-deactivate member,
    // and the two flags say whether each kill member is written.
    auto Build = [&](const char* a_pVersion, const char* a_pAuto, bool a_bKillDeactivate, bool a_bKillUnresolve) {
        oSTextMembers o(FxWithVersion(sText, pClass, "(1.3)", a_pVersion));
        o.m_vMembers.clear();
        // Copies the base members and stops one short of the list, because the member just before
        // it is the deactivation kill flag, which version 1.0 does not have.
        for (std::size_t i = 0; i + 1 < uVector; ++i)
            o.m_vMembers.push_back(oMembers.m_vMembers[i]);
        if (a_pAuto)
            o.m_vMembers.push_back(a_pAuto);
        if (a_bKillDeactivate)
            o.m_vMembers.push_back(oMembers.m_vMembers[uVector - 1]);
        o.m_vMembers.push_back(oMembers.m_vMembers[uVector]);
        o.m_vMembers.push_back(oMembers.m_vMembers[uVector + 1]);
        if (a_bKillUnresolve)
            o.m_vMembers.push_back(oMembers.m_vMembers[uVector + 2]);
        return o.Join();
    };
    struct oSCase
    {
        std::string m_sText;
        bool m_bAuto, m_bKillDeactivate, m_bKillUnresolve;
    };
    // In version 1.2 the false comes from the copied base members. Versions 1.1 and 1.0 carry a
    // member of their own with the value 1, which has to win over that false. A kill flag that is
    // left out reads as false although the saved object had it set.
    const oSCase aCases[] = {
        {Build("(1.2)", nullptr, true, false), false, true, false},
        {Build("(1.1)", "b|(null)=1\n", true, false), true, true, false},
        {Build("(1.0)", "b|(null)=1\n", false, false), true, false, false},
    };
    for (const oSCase& c : aCases)
    {
        oCEntityCpntFxSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(c.m_sText, &oIn)) << c.m_sText;
        EXPECT_EQ(oIn.m_bAutoDeactivate, c.m_bAuto) << c.m_sText;
        EXPECT_EQ(oIn.m_bKillOnDeactivate, c.m_bKillDeactivate) << c.m_sText;
        EXPECT_EQ(oIn.m_bKillOnUnresolve, c.m_bKillUnresolve) << c.m_sText;
        // The set-up list is part of each old form and must be read from the right place,
        // whichever flags stand before it.
        EXPECT_EQ(oIn.m_vpSetups.Count(), 1u) << c.m_sText;
    }
}

namespace
{
// Counts the lines and keeps the width of the last one; strips and spheres are ignored, so the
// count covers single lines alone.
struct oSFxLineCounter : oIDebugDrawer
{
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float a_fWidth) override
    {
        ++m_uLines;
        m_fWidth = a_fWidth;
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::uint32_t m_uLines = 0;
    float m_fWidth = 0.0f;
};
} // namespace

TEST(oCEntityCpntFx, DebugDrawShowsBothLocatorsWhenAsked)
{
    oSFxEntity e;
    e.AddSetup();
    e.AddSetup("Missing");
    e.Spawn();
    oSFxLineCounter oQuiet, oAsked, oBySettings;
    // Neither the argument nor the settings ask for drawing, so nothing may be drawn. The
    // component was not activated, which shows below that the drawing needs no live instance.
    e.Fx().DebugDraw(oQuiet, false, false);
    EXPECT_EQ(oQuiet.m_uLines, 0u);
    e.Fx().DebugDraw(oAsked, true, false);
    // Two locators with three axis lines each make 6. The set-up for "Missing" would bring it to
    // 12 if it were drawn too.
    EXPECT_EQ(oAsked.m_uLines, 6u) << "two triads, for the set-up whose effect is registered";
    EXPECT_EQ(oAsked.m_fWidth, 0.1f);
    // Now the settings ask and the arguments do not; either one is enough for the same 6 lines.
    e.m_pSettings->m_bDebugDraw = true;
    e.Fx().DebugDraw(oBySettings, false, false);
    EXPECT_EQ(oBySettings.m_uLines, 6u);
}
