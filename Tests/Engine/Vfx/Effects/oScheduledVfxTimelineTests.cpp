#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <gtest/gtest.h>

#include <map>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace oScheduledVfxTimelineTest
{
std::vector<std::string> g_vsTimelineLog;

// An effect that logs its starts and stops by its setting's name.
class oCTimedSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCTimedSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override { return nullptr; }
};

class oCTimedEffect : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCTimedEffect);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void Start(const oSTime&) override
    {
        ++m_iStarts;
        g_vsTimelineLog.push_back(m_sName + " start");
    }
    void Stop(bool a_bImmediate) override { g_vsTimelineLog.push_back(m_sName + (a_bImmediate ? " kill" : " stop")); }
    int m_iStarts = 0;
    std::string m_sName;

protected:
    void OnSettingsSet() override { m_sName = static_cast<oIVisualEffectSetting*>(m_pSettings)->m_sName.c_str(); }
};

oIMetaClass* oCTimedSetting::GetRuntimeMetaClass() const { return oCTimedEffect::GetStaticMetaClass(); }
} // namespace oScheduledVfxTimelineTest

oMETA_CLASS_DEFINE_CONCRETE(oScheduledVfxTimelineTest::oCTimedSetting, 0x7E5B3201, oIVisualEffectSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oScheduledVfxTimelineTest::oCTimedEffect, 0x7E5B3202, oIVisualEffect,
                            oEMetaRoute::Virtual)

using namespace oScheduledVfxTimelineTest;

namespace oScheduledVfxTimelineTest
{
template<class T>
T* MakeTimed()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

oCVfxControlCineBloc* ControlBloc(const char* a_pszVfx, float a_fStart, float a_fDuration)
{
    auto* p = MakeTimed<oCVfxControlCineBloc>();
    p->m_sVfxName = a_pszVfx;
    p->SetStartTime(a_fStart);
    p->m_fDuration = a_fDuration;
    return p;
}

// A description: effects "A" and "B", a 1 s timeline whose control blocs
// drive "A" over [0, 0.5) and [0.6, 0.9) and name a missing "C".
void Describe(oCScheduledVfxSettings& a_rSettings)
{
    for (const char* psz : {"A", "B"})
    {
        auto* p = MakeTimed<oCTimedSetting>();
        p->m_sName = psz;
        a_rSettings.m_oSetting.AddSettings(p);
    }
    a_rSettings.m_oCine.AddBloc(ControlBloc("A", 0.0f, 0.5f));
    a_rSettings.m_oCine.AddBloc(ControlBloc("A", 0.6f, 0.3f));
    a_rSettings.m_oCine.AddBloc(ControlBloc("C", 0.0f, 0.2f));
    a_rSettings.m_oCine.SetDuration(1.0f);
    a_rSettings.m_bLoop = false;
}

oSTime Frame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    return o;
}

struct oSCallbacks
{
    std::vector<oCScheduledVfx*> m_vpEnded;
    std::function<void(oCScheduledVfx&)> m_fnThen;
    static void Ended(void* a_pContext, oCScheduledVfx& a_rCopy)
    {
        auto* p = static_cast<oSCallbacks*>(a_pContext);
        p->m_vpEnded.push_back(&a_rCopy);
        if (p->m_fnThen)
            p->m_fnThen(a_rCopy);
    }
};

class ScheduledVfxTimeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vsTimelineLog.clear();
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        Describe(m_oSettings);
    }
    void TearDown() override { g_vsTimelineLog.clear(); }
    bool InStep() const { return m_oHost.FindStep(oCScheduledVfx::StepPriority, oCScheduledVfx::StepId) != nullptr; }
    void Run(oCScheduledVfx& a_rCopy, int a_iFrames, float a_fDelta = 0.1f)
    {
        for (int i = 0; i < a_iFrames; ++i)
            EXPECT_TRUE(m_oHost.Run(Frame(a_fDelta)));
        (void)a_rCopy;
    }

    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCScheduledVfxSettings m_oSettings;
};
} // namespace oScheduledVfxTimelineTest

// The control blocs start and stop the effect their VFX name finds (two
// blocs on one name drive the same runtime; a missing name drives none);
// the update step exists while the copy plays; the timeline's end ends the
// copy once, and a stop afterwards calls nothing.
TEST_F(ScheduledVfxTimeline, BlocsDriveTheirEffectsAndTheEndEndsTheCopyOnce)
{
    oCScheduledVfx oCopy;
    ASSERT_TRUE(oCopy.Attach(m_pNode));
    oCopy.ApplyScheduleSettings(&m_oSettings, 2);
    ASSERT_EQ(oCopy.GetEffects().GetCount(), 2u);
    oSCallbacks oEnds;
    oCopy.AddEndCallback(&oEnds, &oSCallbacks::Ended);
    EXPECT_FALSE(InStep());
    oCopy.Play();
    EXPECT_TRUE(oCopy.IsRegistered());
    EXPECT_EQ(oCopy.GetUpdateScheduler(), &m_oHost);
    EXPECT_TRUE(InStep());
    Run(oCopy, 12);
    EXPECT_EQ(g_vsTimelineLog, (std::vector<std::string>{"A start", "A stop", "A start", "A stop"}));
    EXPECT_EQ(static_cast<oCTimedEffect*>(oCopy.GetEffects().Get(0))->m_iStarts, 2);
    EXPECT_EQ(static_cast<oCTimedEffect*>(oCopy.GetEffects().Get(1))->m_iStarts, 0);
    EXPECT_FALSE(oCopy.IsTimelinePlaying());
    EXPECT_FALSE(oCopy.IsRegistered());
    EXPECT_FALSE(InStep()) << "the step goes with its last copy";
    EXPECT_EQ(oEnds.m_vpEnded, (std::vector<oCScheduledVfx*>{&oCopy}));
    EXPECT_EQ(oCopy.GetEndCallbackCount(), 0u);
    g_vsTimelineLog.clear();
    oCopy.StopTimeline(false);
    EXPECT_EQ(oEnds.m_vpEnded.size(), 1u) << "stopping again calls nothing";
    EXPECT_EQ(g_vsTimelineLog, (std::vector<std::string>{"A stop", "B stop"})) << "the effects are asked to stop anyway";
    EXPECT_TRUE(oCopy.Detach());
}

// Loop mode 0 or 1 overrides the description's flag, any other keeps it.
TEST_F(ScheduledVfxTimeline, LoopModesOverrideTheDescription)
{
    struct oSCase
    {
        bool m_bDescribed;
        std::int32_t m_iMode;
        bool m_bLoop;
    };
    const oSCase aCases[] = {{true, 0, false}, {false, 1, true}, {true, 2, true}, {false, 2, false}, {true, 7, true}};
    for (const oSCase& r : aCases)
    {
        m_oSettings.m_bLoop = r.m_bDescribed;
        oCScheduledVfx oCopy;
        ASSERT_TRUE(oCopy.Attach(m_pNode));
        oCopy.ApplyScheduleSettings(&m_oSettings, r.m_iMode);
        EXPECT_EQ(oCopy.GetLoop(), r.m_bLoop) << r.m_iMode;
        oCopy.Play();
        Run(oCopy, 25);
        EXPECT_EQ(oCopy.IsTimelinePlaying(), r.m_bLoop) << "a looping timeline plays on";
        EXPECT_TRUE(oCopy.Detach());
        EXPECT_FALSE(InStep());
    }
}

// Without randomisation the duration never changes; with r > 0 every play
// draws a duration in [base - r, base + r), whatever earlier plays drew.
TEST_F(ScheduledVfxTimeline, PlaysDrawTheirDurationWithinTheRandomisation)
{
    for (float fRand : {0.0f, 0.25f})
    {
        m_oSettings.m_fRandBetweenLoop = fRand;
        oCScheduledVfx oCopy;
        ASSERT_TRUE(oCopy.Attach(m_pNode));
        oCopy.ApplyScheduleSettings(&m_oSettings, 0);
        EXPECT_FLOAT_EQ(oCopy.GetBaseDuration(), 1.0f);
        bool bChanged = false;
        for (int i = 0; i < 60; ++i)
        {
            oCopy.Play();
            const float fDuration = oCopy.GetCinematic().GetDuration();
            EXPECT_GE(fDuration, 1.0f - fRand);
            if (fRand > 0.0f)
                EXPECT_LT(fDuration, 1.0f + fRand);
            bChanged = bChanged || fDuration != 1.0f;
            oCopy.StopTimeline(true);
        }
        EXPECT_EQ(bChanged, fRand > 0.0f);
        EXPECT_TRUE(oCopy.Detach());
    }
}

// A copy played without a node is registered but in no step, so its
// timeline stands still; stopping it leaves no step it never joined.
TEST_F(ScheduledVfxTimeline, ACopyPlayedWithoutANodeStopsWithoutAStep)
{
    oCScheduledVfx oCopy;
    oCopy.ApplyScheduleSettings(&m_oSettings, 1);
    oSCallbacks oEnds;
    oCopy.AddEndCallback(&oEnds, &oSCallbacks::Ended);
    oCopy.Play();
    EXPECT_TRUE(oCopy.IsRegistered());
    EXPECT_EQ(oCopy.GetUpdateScheduler(), nullptr);
    EXPECT_FALSE(InStep());
    EXPECT_TRUE(oCopy.Stop(true));
    EXPECT_FALSE(oCopy.IsRegistered());
    EXPECT_EQ(oEnds.m_vpEnded.size(), 1u);

    // With a node it plays in the node's graph.
    ASSERT_TRUE(oCopy.Attach(m_pNode));
    oCopy.Play();
    EXPECT_TRUE(InStep());
    EXPECT_TRUE(oCopy.Detach());
    EXPECT_FALSE(InStep());
}

// Event names and the "end" hold: only event blocs count as events, only a
// stick-time bloc named "end" as the hold.
TEST_F(ScheduledVfxTimeline, EventsAndTheEndHoldAreFoundByClassAndName)
{
    auto* pEvent = MakeTimed<oCVfxEventCineBloc>();
    pEvent->m_sBlocName = "Boom";
    m_oSettings.m_oCine.AddBloc(pEvent);
    auto* pNotAHold = ControlBloc("B", 0.0f, 0.1f);
    pNotAHold->m_sBlocName = "end";
    m_oSettings.m_oCine.AddBloc(pNotAHold);
    oCScheduledVfx oCopy;
    oCopy.ApplyScheduleSettings(&m_oSettings, 0);
    EXPECT_TRUE(oCopy.HasEvent(oCString("Boom")));
    EXPECT_FALSE(oCopy.HasEvent(oCString("end")));
    EXPECT_FALSE(oCopy.HasEndHold());

    auto* pHold = MakeTimed<oCStickTimeBloc>();
    pHold->m_sBlocName = "end";
    m_oSettings.m_oCine.AddBloc(pHold);
    oCopy.ApplyScheduleSettings(&m_oSettings, 0);
    EXPECT_TRUE(oCopy.HasEndHold());
    EXPECT_EQ(oCopy.FindEffectByType(oCTimedEffect::GetStaticMetaClass()), oCopy.GetEffects().Get(0));
    EXPECT_EQ(oCopy.FindEffectByType(oCStickTimeBloc::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(oCopy.FindEffectByType(oIVisualEffect::GetStaticMetaClass()), nullptr);

    // A runtime that an effect wraps is found by the effects' traversal too.
    auto* pParticle = MakeTimed<oCVisualEffectParticleSetting>();
    pParticle->m_sName = "P";
    pParticle->m_oEffectSetting.m_oEmitters.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass())));
    m_oSettings.m_oSetting.AddSettings(pParticle);
    oCopy.ApplyScheduleSettings(&m_oSettings, 0);
    ASSERT_EQ(oCopy.GetEffects().GetCount(), 3u);
    auto* pEffect = static_cast<oCVisualEffectParticle*>(oCopy.GetEffects().Get(2));
    EXPECT_EQ(oCopy.FindEffectByType(oC3dParticleEmitterPoint::GetStaticMetaClass()),
              pEffect->GetEffect().GetEmitters().GetRuntime(0));
    oCopy.ClearSettings();
}

// End callbacks and event receivers may destroy the copy while it calls
// them: nothing is touched afterwards. An end callback that plays the copy
// again starts a new run whose end calls only the callbacks added since.
TEST_F(ScheduledVfxTimeline, HandlersMayPlayAgainOrDestroyTheCopy)
{
    auto pCopy = std::make_unique<oCScheduledVfx>();
    ASSERT_TRUE(pCopy->Attach(m_pNode));
    pCopy->ApplyScheduleSettings(&m_oSettings, 0);
    oSCallbacks oAgain, oLater;
    oAgain.m_fnThen = [&](oCScheduledVfx& a_rCopy) {
        a_rCopy.AddEndCallback(&oLater, &oSCallbacks::Ended);
        a_rCopy.Play();
    };
    pCopy->AddEndCallback(&oAgain, &oSCallbacks::Ended);
    pCopy->Play();
    Run(*pCopy, 12);
    EXPECT_EQ(oAgain.m_vpEnded.size(), 1u);
    EXPECT_TRUE(pCopy->IsTimelinePlaying()) << "played again from its end callback";
    EXPECT_TRUE(InStep());
    Run(*pCopy, 12);
    EXPECT_EQ(oAgain.m_vpEnded.size(), 1u);
    EXPECT_EQ(oLater.m_vpEnded.size(), 1u);

    // Destroyed by its end callback during the step's update.
    oSCallbacks oGone;
    oGone.m_fnThen = [&](oCScheduledVfx&) { pCopy.reset(); };
    pCopy->AddEndCallback(&oGone, &oSCallbacks::Ended);
    pCopy->Play();
    Run(*pCopy, 12);
    EXPECT_EQ(pCopy, nullptr);
    EXPECT_FALSE(InStep());

    // The first of three end callbacks takes the second out and adds a
    // fourth: the second is not called, the fourth waits for the next end.
    pCopy = std::make_unique<oCScheduledVfx>();
    ASSERT_TRUE(pCopy->Attach(m_pNode));
    pCopy->ApplyScheduleSettings(&m_oSettings, 0);
    oSCallbacks oFirstEnd, oTaken, oThird, oAdded;
    oFirstEnd.m_fnThen = [&](oCScheduledVfx& a_rCopy) {
        a_rCopy.RemoveEndCallback(&oTaken, &oSCallbacks::Ended);
        a_rCopy.AddEndCallback(&oAdded, &oSCallbacks::Ended);
    };
    pCopy->AddEndCallback(&oFirstEnd, &oSCallbacks::Ended);
    pCopy->AddEndCallback(&oTaken, &oSCallbacks::Ended);
    pCopy->AddEndCallback(&oThird, &oSCallbacks::Ended);
    pCopy->Play();
    Run(*pCopy, 12);
    EXPECT_EQ(oFirstEnd.m_vpEnded.size(), 1u);
    EXPECT_EQ(oTaken.m_vpEnded.size(), 0u) << "taken out before its turn";
    EXPECT_EQ(oThird.m_vpEnded.size(), 1u);
    EXPECT_EQ(oAdded.m_vpEnded.size(), 0u) << "added for a later end";
    EXPECT_EQ(pCopy->GetEndCallbackCount(), 1u);
    pCopy->Play();
    Run(*pCopy, 12);
    EXPECT_EQ(oAdded.m_vpEnded.size(), 1u);
    EXPECT_EQ(oFirstEnd.m_vpEnded.size(), 1u);
    EXPECT_EQ(pCopy->GetEndCallbackCount(), 0u);

    // The first of two end callbacks destroys the copy: the second is not
    // called (with a copy that is gone).
    oSCallbacks oDestroys, oAfter;
    oDestroys.m_fnThen = [&](oCScheduledVfx&) { pCopy.reset(); };
    pCopy->AddEndCallback(&oDestroys, &oSCallbacks::Ended);
    pCopy->AddEndCallback(&oAfter, &oSCallbacks::Ended);
    pCopy->Play();
    Run(*pCopy, 12);
    EXPECT_EQ(pCopy, nullptr);
    EXPECT_EQ(oDestroys.m_vpEnded.size(), 1u);
    EXPECT_EQ(oAfter.m_vpEnded.size(), 0u);
    EXPECT_FALSE(InStep());

    // Destroyed by the first of two event receivers.
    struct oSReceiver : oIGameNamedEventReceiver
    {
        std::function<void()> m_fn;
        int m_iHeard = 0;
        void ReceiveNamedEvent(const oCGameNamedEvent&) override
        {
            ++m_iHeard;
            if (m_fn)
                m_fn();
        }
    } oFirst, oSecond;
    auto pOther = std::make_unique<oCScheduledVfx>();
    pOther->AddEventReceiver(&oFirst);
    pOther->AddEventReceiver(&oSecond);
    oFirst.m_fn = [&] { pOther.reset(); };
    pOther->ReceiveNamedEvent(oCGameNamedEvent(oCString("Boom")));
    EXPECT_EQ(pOther, nullptr);
    EXPECT_EQ(oFirst.m_iHeard, 1);
    EXPECT_EQ(oSecond.m_iHeard, 0);
}

// The effect hands a named event to each receiver once, in order of
// addition, whatever the receivers do meanwhile: one destroyed by an earlier
// one is not called (neither when another is built in its storage), one added
// hears the next event only, and a receiver that destroys the effect ends the
// walk. Run under ASan, a receiver called freed is a failure.
TEST_F(ScheduledVfxTimeline, EventReceiversSurviveReceiversThatDestroyAddOrRebuild)
{
    enum class oEAct
    {
        Nothing,
        DestroySelf,
        DestroyNext,
        Add,
        RebuildNext,
        DestroyEffect,
        Nested,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        std::vector<int> m_viHeard;
        bool m_bEffectAfter;
        std::vector<int> m_viNextEvent; // heard at a second event; empty: none sent
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, {0, 1, 2}, true, {0, 1, 2}},
        {"the first destroys itself", oEAct::DestroySelf, {0, 1, 2}, true, {1, 2}},
        {"the first destroys the next", oEAct::DestroyNext, {0, 2}, true, {0, 2}},
        {"the first adds one: it hears the next event", oEAct::Add, {0, 1, 2}, true, {0, 1, 2, 3}},
        {"the first builds another in the next one's storage", oEAct::RebuildNext, {0, 2}, true, {0, 2}},
        {"the first destroys the effect", oEAct::DestroyEffect, {0}, false, {}},
        {"the first sends the event again (nested)", oEAct::Nested, {0, 0, 1, 2, 1, 2}, true, {0, 1, 2}},
    };
    struct oSReceiver : oIGameNamedEventReceiver
    {
        oSReceiver(int a_iId, std::vector<int>* a_pviHeard) : m_iId(a_iId), m_pviHeard(a_pviHeard) {}
        void ReceiveNamedEvent(const oCGameNamedEvent&) override
        {
            m_pviHeard->push_back(m_iId);
            if (std::function<void()> fn = std::move(m_fnOnce))
            {
                m_fnOnce = nullptr;
                fn();
            }
        }
        int m_iId;
        std::vector<int>* m_pviHeard;
        std::function<void()> m_fnOnce;
    };
    const oCGameNamedEvent oEvent(oCString("Boom"));
    for (const oSCase& c : aCases)
    {
        std::vector<int> viHeard;
        auto pEffect = std::make_unique<oCScheduledVfx>();
        std::unique_ptr<oSReceiver> apReceivers[4];
        for (int i = 0; i < 3; ++i)
        {
            apReceivers[i] = std::make_unique<oSReceiver>(i, &viHeard);
            pEffect->AddEventReceiver(apReceivers[i].get());
        }
        switch (c.m_eAct)
        {
        case oEAct::Nothing:
            break;
        case oEAct::DestroySelf:
            apReceivers[0]->m_fnOnce = [&] { apReceivers[0].reset(); };
            break;
        case oEAct::DestroyNext:
            apReceivers[0]->m_fnOnce = [&] { apReceivers[1].reset(); };
            break;
        case oEAct::Add:
            apReceivers[0]->m_fnOnce = [&] {
                apReceivers[3] = std::make_unique<oSReceiver>(3, &viHeard);
                pEffect->AddEventReceiver(apReceivers[3].get());
            };
            break;
        case oEAct::RebuildNext:
            apReceivers[0]->m_fnOnce = [&] {
                oSReceiver* pStorage = apReceivers[1].get();
                pStorage->~oSReceiver();
                new (pStorage) oSReceiver(9, &viHeard);
            };
            break;
        case oEAct::DestroyEffect:
            apReceivers[0]->m_fnOnce = [&] { pEffect.reset(); };
            break;
        case oEAct::Nested:
            apReceivers[0]->m_fnOnce = [&] { pEffect->ReceiveNamedEvent(oEvent); };
            break;
        }
        pEffect->ReceiveNamedEvent(oEvent);
        EXPECT_EQ(viHeard, c.m_viHeard) << c.m_pWhat;
        EXPECT_EQ(pEffect != nullptr, c.m_bEffectAfter) << c.m_pWhat;
        if (!c.m_viNextEvent.empty() && pEffect)
        {
            viHeard.clear();
            pEffect->ReceiveNamedEvent(oEvent);
            EXPECT_EQ(viHeard, c.m_viNextEvent) << c.m_pWhat;
        }
    }
}

// A receiver destroyed between two events (or with another built in its
// storage) hears no more events, and the others still hear theirs in order.
TEST_F(ScheduledVfxTimeline, EventReceiversDestroyedBetweenEventsAreDropped)
{
    struct oSReceiver : oIGameNamedEventReceiver
    {
        oSReceiver(int a_iId, std::vector<int>* a_pviHeard) : m_iId(a_iId), m_pviHeard(a_pviHeard) {}
        void ReceiveNamedEvent(const oCGameNamedEvent&) override { m_pviHeard->push_back(m_iId); }
        int m_iId;
        std::vector<int>* m_pviHeard;
    };
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<int> m_viDestroyed;
        bool m_bRebuild; // another receiver is built in each destroyed one's storage
        std::vector<int> m_viHeard;
    };
    const oSCase aCases[] = {
        {"the first", {0}, false, {1, 2}},
        {"the middle one", {1}, false, {0, 2}},
        {"the last", {2}, false, {0, 1}},
        {"all", {0, 1, 2}, false, {}},
        {"another built in the middle one's storage", {1}, true, {0, 2}},
    };
    const oCGameNamedEvent oEvent(oCString("Boom"));
    for (const oSCase& c : aCases)
    {
        std::vector<int> viHeard;
        oCScheduledVfx oEffect;
        std::unique_ptr<oSReceiver> apReceivers[3];
        for (int i = 0; i < 3; ++i)
        {
            apReceivers[i] = std::make_unique<oSReceiver>(i, &viHeard);
            oEffect.AddEventReceiver(apReceivers[i].get());
        }
        oEffect.ReceiveNamedEvent(oEvent);
        ASSERT_EQ(viHeard, (std::vector<int>{0, 1, 2})) << c.m_pWhat;
        for (int i : c.m_viDestroyed)
        {
            if (c.m_bRebuild)
            {
                oSReceiver* pStorage = apReceivers[i].get();
                pStorage->~oSReceiver();
                new (pStorage) oSReceiver(9, &viHeard);
            }
            else
                apReceivers[i].reset();
        }
        for (int iEvent = 0; iEvent < 2; ++iEvent)
        {
            viHeard.clear();
            oEffect.ReceiveNamedEvent(oEvent);
            EXPECT_EQ(viHeard, c.m_viHeard) << c.m_pWhat << ", event " << iEvent;
        }
        EXPECT_EQ(oEffect.GetEventReceivers().Count(), 3u - c.m_viDestroyed.size()) << c.m_pWhat;
    }
}

// A control bloc binds the copy's runtime whose settings bear its VFX name,
// exactly (case and length); an empty name or one no effect bears binds
// nothing.
TEST_F(ScheduledVfxTimeline, ControlBlocsBindTheRuntimeOfTheirName)
{
    m_oSettings.m_oCine.AddBloc(ControlBloc("B", 0.0f, 0.1f));
    m_oSettings.m_oCine.AddBloc(ControlBloc("b", 0.0f, 0.1f));
    m_oSettings.m_oCine.AddBloc(ControlBloc("", 0.0f, 0.1f));
    m_oSettings.m_oCine.AddBloc(ControlBloc("AB", 0.0f, 0.1f));
    oCScheduledVfx oCopy;
    oCopy.ApplyScheduleSettings(&m_oSettings, 0);
    ASSERT_EQ(oCopy.GetEffects().GetCount(), 2u);
    oIVisualEffect* pA = oCopy.FindEffectByName(oCString("A"));
    oIVisualEffect* pB = oCopy.FindEffectByName(oCString("B"));
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pA->GetSettings()->m_sName, oCString("A"));
    EXPECT_EQ(pB->GetSettings()->m_sName, oCString("B"));
    EXPECT_EQ(oCopy.FindEffectByName(oCString("")), nullptr);
    std::map<std::string, std::vector<oIVisualEffect*>> mBound;
    for (oICineBloc* pBloc : oCopy.GetCinematic().GetBlocs())
        if (auto* pControl = dynamic_cast<oCVfxControlCineBloc*>(pBloc))
            mBound[pControl->m_sVfxName.c_str()].push_back(pControl->m_pEffect);
    EXPECT_EQ(mBound["A"], (std::vector<oIVisualEffect*>{pA, pA}));
    EXPECT_EQ(mBound["B"], (std::vector<oIVisualEffect*>{pB}));
    for (const char* psz : {"b", "", "AB", "C"})
        EXPECT_EQ(mBound[psz], (std::vector<oIVisualEffect*>{nullptr})) << psz;
}
