#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntitySceneContext.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Records one line per run of the scheduler it sits in.
struct oSPhaseProbe
{
    const char* m_pName = "";
    std::vector<std::string>* m_pLog = nullptr;
    std::vector<oSTime> m_vTimes;
    void (*m_pfnOnRun)(oSPhaseProbe& a_rProbe) = nullptr;
    void* m_pUser = nullptr;
    oCCallScheduleStep m_oStep;

    void Run(const oSTime& a_rTime)
    {
        m_vTimes.push_back(a_rTime);
        m_pLog->push_back(m_pName);
        if (m_pfnOnRun)
            m_pfnOnRun(*this);
    }
    void AddTo(oSScheduler& a_rScheduler)
    {
        m_oStep.Bind<&oSPhaseProbe::Run>(this);
        a_rScheduler.AddStep(&m_oStep);
    }
};

// A spawnable that asks for its own despawn through a relay, as an entity
// does: the relay's handler queues it in its spawner.
class oCRequestingSpawnable : public oCSpawnable
{
public:
    oCRequestingSpawnable() { m_oRelay.SetCallback(this, &OnDespawnCall); }
    void RequestDespawn(oCEntitySceneContext& a_rContext) { m_oRelay.Send(a_rContext.GetDeferredCalls()); }
    void Despawn() override
    {
        ++*m_piDespawns;
        oCMessageRelay::RemoveReceiver(*m_pQueue, &m_oRelay);
    }
    static intptr_t OnDespawnCall(void* a_pThis, void*)
    {
        oCRequestingSpawnable* p = static_cast<oCRequestingSpawnable*>(a_pThis);
        if (!p->m_bQueued)
        {
            p->m_bQueued = true;
            p->GetSpawner()->QueueDestroy(p);
        }
        return 0;
    }
    oCMessageRelay m_oRelay;
    oCMessageRelay::oCMessageList* m_pQueue = nullptr;
    int* m_piDespawns = nullptr;
    bool m_bQueued = false;
};

struct oSContextFixture
{
    oSContextFixture() { m_oScene.AddContext(&m_oContext); }
    ~oSContextFixture() { m_oScene.RemoveContext(&m_oContext); }
    // The scene's frame: the unscaled scheduler, then the main one.
    void Frame(float a_fDelta)
    {
        const oSTime oTime{a_fDelta, m_fTotal};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
        m_fTotal += a_fDelta;
    }
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    float m_fTotal = 10.0f;
};
} // namespace

TEST(oCEntitySceneContext, RunsItsPhasesInOrderAndSlicesTheStepPhase)
{
    struct oSCase
    {
        float m_fDelta;
        std::vector<float> m_vfSlices;
    };
    const oSCase aCases[] = {{0.1f, {0.04f, 0.04f, 0.02f}}, {0.08f, {0.04f, 0.04f}}, {0.0f, {0.0f}},
                             {0.04f, {0.04f}}};
    for (const oSCase& rCase : aCases)
    {
        oSContextFixture oF;
        std::vector<std::string> vsLog;
        oSPhaseProbe aProbes[5];
        const char* apNames[5] = {"pre", "step", "post", "last", "unscaled"};
        oSScheduler* apSchedulers[5] = {&oF.m_oContext.m_oPreScheduler, &oF.m_oContext.m_oStepScheduler,
                                        &oF.m_oContext.m_oPostScheduler, &oF.m_oContext.m_oLastScheduler,
                                        &oF.m_oContext.m_oUnscaledScheduler};
        for (int i = 0; i < 5; ++i)
        {
            aProbes[i].m_pName = apNames[i];
            aProbes[i].m_pLog = &vsLog;
            aProbes[i].AddTo(*apSchedulers[i]);
        }
        oF.Frame(rCase.m_fDelta);
        std::vector<std::string> vsExpected = {"unscaled", "pre"};
        for (size_t i = 0; i < rCase.m_vfSlices.size(); ++i)
            vsExpected.push_back("step");
        vsExpected.push_back("post");
        vsExpected.push_back("last");
        EXPECT_EQ(vsLog, vsExpected) << rCase.m_fDelta;
        const std::vector<oSTime>& rSlices = aProbes[1].m_vTimes;
        ASSERT_EQ(rSlices.size(), rCase.m_vfSlices.size()) << rCase.m_fDelta;
        for (size_t i = 0; i < rSlices.size(); ++i)
        {
            EXPECT_NEAR(rSlices[i].m_fDelta, rCase.m_vfSlices[i], 1e-6f) << rCase.m_fDelta << " slice " << i;
            EXPECT_NEAR(rSlices[i].m_fTotal, 10.0f + 0.04f * float(i), 1e-5f) << rCase.m_fDelta << " slice " << i;
        }
        for (oSPhaseProbe& r : aProbes)
            r.m_oStep.GetScheduler()->RemoveStep(&r.m_oStep);
    }
}

TEST(oCEntitySceneContext, ADespawnPostedInThePostPhaseIsGoneAfterTheLastAndTwoRequestsDestroyOnce)
{
    oSContextFixture oF;
    oF.m_oScene.GetContexts(); // attached
    oF.m_oContext.OnSceneStarting();
    int iDespawns = 0;
    oCRequestingSpawnable* pSpawnable = oMetaNew<oCRequestingSpawnable>();
    pSpawnable->m_piDespawns = &iDespawns;
    pSpawnable->m_pQueue = &oF.m_oContext.GetDeferredCalls();
    oF.m_oContext.GetDefaultSpawner().AttachSpawned(pSpawnable, nullptr);
    std::vector<std::string> vsLog;
    oSPhaseProbe oPost, oLast;
    oPost.m_pName = "post";
    oPost.m_pLog = &vsLog;
    oPost.m_pUser = pSpawnable;
    oPost.m_pfnOnRun = [](oSPhaseProbe& r) {
        oCRequestingSpawnable* p = static_cast<oCRequestingSpawnable*>(r.m_pUser);
        oCEntitySceneContext& rContext = *static_cast<oCEntitySceneContext*>(
            const_cast<oIGameSceneContext*>(p->GetScene()->GetContexts().GetFirst()));
        p->RequestDespawn(rContext);
        p->RequestDespawn(rContext);
    };
    oLast.m_pName = "last";
    oLast.m_pLog = &vsLog;
    oLast.m_pUser = &oF.m_oContext;
    // Still there while the last phase runs, queued for destruction.
    oLast.m_pfnOnRun = [](oSPhaseProbe& r) {
        oCEntitySceneContext* p = static_cast<oCEntitySceneContext*>(r.m_pUser);
        r.m_pLog->push_back("count " + std::to_string(p->GetDefaultSpawner().GetCount()) + " pending " +
                            std::to_string(p->GetDefaultSpawner().GetPendingCount()));
    };
    oPost.AddTo(oF.m_oContext.m_oPostScheduler);
    oLast.AddTo(oF.m_oContext.m_oLastScheduler);
    oF.Frame(0.02f);
    EXPECT_EQ(vsLog, (std::vector<std::string>{"post", "last", "count 1 pending 1"}));
    EXPECT_EQ(iDespawns, 1);
    EXPECT_EQ(oF.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    oF.m_oContext.m_oPostScheduler.RemoveStep(&oPost.m_oStep);
    oF.m_oContext.m_oLastScheduler.RemoveStep(&oLast.m_oStep);
    oF.Frame(0.02f);
    EXPECT_EQ(iDespawns, 1);
}

TEST(oCEntitySceneContext, TheTimeFactorIsTheProductOfItsModifiersRecomputedEveryFrame)
{
    oSContextFixture oF;
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetTimeFactor(), 1.0f);
    oCEntityFloatModifier oHalf(0.5f), oTriple(3.0f);
    oF.m_oContext.GetTimeScaleModifiers().AddPermanentModifier(&oHalf);
    // Counts down in real time, after the unscaled phase.
    oF.m_oContext.GetTimeScaleModifiers().AddTemporaryModifier(&oTriple, 0.03f);
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetTimeFactor(), 1.5f);
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetTimeFactor(), 1.5f); // expired after this frame's phase
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetTimeFactor(), 0.5f);
    oF.m_oContext.GetTimeScaleModifiers().RemovePermanentModifier(&oHalf);
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetTimeFactor(), 1.0f);
    // A detached context leaves the scene's schedulers empty.
    oF.m_oContext.GetTimeScaleModifiers().AddTemporaryModifier(&oTriple, 1.0f);
    oF.m_oScene.RemoveContext(&oF.m_oContext);
    EXPECT_EQ(oF.m_oScene.GetMainScheduler().GetStepCount(), 0u);
    EXPECT_EQ(oF.m_oScene.GetUnscaledScheduler().GetStepCount(), 0u);
    oF.m_oScene.AddContext(&oF.m_oContext);
}

namespace
{
// The least form of a game layer's context: its own entities.
class oCTestEntityContext : public oCEntitySceneContext
{
public:
    oCEntity* CreateEntity(oCEntitySettings* a_pSettings) override
    {
        ++m_iCreated;
        return oCEntitySceneContext::CreateEntity(a_pSettings);
    }
    int m_iCreated = 0;
};
} // namespace

TEST(oCEntitySceneContext, StoppingDespawnsTheDefaultSpawnersEntitiesBeforeTheStoppedCallbacks)
{
    oIGameScene oScene;
    oCTestEntityContext oContext;
    oScene.AddContext(&oContext);
    oContext.OnSceneStarting();
    EXPECT_EQ(oContext.GetSpawners().Count(), 1u);
    oCEntitySceneContext& rBase = oContext;
    oCEntity* pEntity = rBase.CreateEntity(nullptr);
    EXPECT_EQ(oContext.m_iCreated, 1);
    oContext.GetDefaultSpawner().AttachSpawned(pEntity, nullptr);
    EXPECT_EQ(pEntity->GetScene(), &oScene);
    struct oSSeen
    {
        std::uint32_t m_uCount = 99;
    } oSeen;
    oContext.m_vSceneStopped.Add({&oSeen, [](void* a_p, oCEntitySceneContext& a_rContext) {
                                      static_cast<oSSeen*>(a_p)->m_uCount = a_rContext.GetDefaultSpawner().GetCount();
                                  }});
    oContext.OnSceneStopping();
    oContext.OnSceneStopped();
    EXPECT_EQ(oSeen.m_uCount, 0u);
    EXPECT_EQ(oContext.GetSpawners().Count(), 0u);
    oScene.RemoveContext(&oContext);
}

namespace
{
// A component that posts a deferred call from its phase step.
struct oSPostingCpnt
{
    oCEntitySceneContext* m_pContext = nullptr;
    oCMessageRelay m_oRelay;
    int m_iRuns = 0;
    void Step(const oSTime&)
    {
        ++m_iRuns;
        m_oRelay.Send(m_pContext->GetDeferredCalls());
    }
};
} // namespace

TEST(oCEntitySceneContext, ComponentStepsRunOneAfterAnother)
{
    oSContextFixture oF;
    int iDelivered = 0;
    std::vector<oSPostingCpnt> vCpnts(64);
    for (oSPostingCpnt& r : vCpnts)
    {
        r.m_pContext = &oF.m_oContext;
        r.m_oRelay.SetCallback(&iDelivered, [](void* a_p, void*) -> intptr_t {
            ++*static_cast<int*>(a_p);
            return 0;
        });
        oCEntitySceneContext::ScheduleCpntStep<oSPostingCpnt, &oSPostingCpnt::Step>(oF.m_oContext.m_oPreScheduler, &r,
                                                                                    100);
    }
    using oCStep = oCTArrayScheduleStep<oSPostingCpnt, &oSPostingCpnt::Step>;
    oCStep* pStep = static_cast<oCStep*>(oF.m_oContext.m_oPreScheduler.FindStep(100, oCEntitySceneContext::CpntStepId));
    ASSERT_NE(pStep, nullptr);
    EXPECT_FALSE(pStep->m_bParallel);
    oF.Frame(0.02f);
    EXPECT_EQ(iDelivered, 64);
    for (oSPostingCpnt& r : vCpnts)
        oCEntitySceneContext::UnscheduleCpntStep<oSPostingCpnt, &oSPostingCpnt::Step>(oF.m_oContext.m_oPreScheduler,
                                                                                      &r, 100);
    EXPECT_EQ(oF.m_oContext.m_oPreScheduler.GetStepCount(), 0u);
}

namespace
{
// A receiver that posts itself again at each delivery; at its sixteenth it
// also posts a second receiver whose delivery withdraws the first one's
// messages (as an object that unresolves does) and marks it gone.
struct oSRepostingReceiver
{
    oCMessageRelay m_oRelay;
    oCMessageRelay m_oWithdraw;
    oCEntitySceneContext* m_pContext = nullptr;
    std::uint32_t m_uDeliveries = 0;
    std::uint32_t m_uDeliveriesWhileGone = 0;
    bool m_bGone = false;

    oSRepostingReceiver()
    {
        m_oRelay.SetCallback(this, &OnCall);
        m_oWithdraw.SetCallback(this, &OnWithdraw);
    }
    static intptr_t OnCall(void* a_pThis, void*)
    {
        auto* p = static_cast<oSRepostingReceiver*>(a_pThis);
        ++p->m_uDeliveries;
        if (p->m_bGone)
            ++p->m_uDeliveriesWhileGone;
        p->m_oRelay.Send(p->m_pContext->GetDeferredCalls());
        if (p->m_uDeliveries == oCEntitySceneContext::MaxCallsPerReceiver)
            p->m_oWithdraw.Send(p->m_pContext->GetDeferredCalls());
        return 0;
    }
    static intptr_t OnWithdraw(void* a_pThis, void*)
    {
        auto* p = static_cast<oSRepostingReceiver*>(a_pThis);
        oCMessageRelay::RemoveReceiver(p->m_pContext->GetDeferredCalls(), &p->m_oRelay);
        p->m_bGone = true;
        return 0;
    }
};
} // namespace

// The message a receiver has past its share of a run waits in the queue,
// where withdrawing the receiver's messages takes it too: a receiver that
// left during the run (an entity despawned beside a flipping tester) hears
// nothing afterwards.
TEST(oCEntitySceneContext, AHeldCallIsWithdrawnWithItsReceiverDuringTheRun)
{
    oCEntitySceneContext oContext;
    oSRepostingReceiver oReceiver;
    oReceiver.m_pContext = &oContext;
    oReceiver.m_oRelay.Send(oContext.GetDeferredCalls());
    EXPECT_TRUE(oContext.RunDeferredCalls());
    EXPECT_EQ(oReceiver.m_uDeliveries, oCEntitySceneContext::MaxCallsPerReceiver);
    EXPECT_TRUE(oReceiver.m_bGone);
    EXPECT_EQ(oContext.GetDeferredCalls().m_oList.m_uCount, 0u);
    EXPECT_TRUE(oContext.RunDeferredCalls());
    EXPECT_EQ(oReceiver.m_uDeliveriesWhileGone, 0u);
}

// Held calls keep their order among themselves and behind the calls that
// were delivered; calls posted meanwhile for other receivers are still
// delivered in the same run.
TEST(oCEntitySceneContext, HeldCallsWaitInTheirOrderWhileOthersPostedMeanwhileRun)
{
    struct oSLogger
    {
        oCMessageRelay m_oRelay;
        std::vector<int>* m_pLog = nullptr;
        int m_iName = 0;
        static intptr_t OnCall(void* a_pThis, void* a_pArguments)
        {
            auto* p = static_cast<oSLogger*>(a_pThis);
            p->m_pLog->push_back(p->m_iName * 100 + int(static_cast<std::uint32_t*>(a_pArguments)[0]));
            return 0;
        }
    };
    oCEntitySceneContext oContext;
    std::vector<int> viLog;
    oSLogger aLoggers[2];
    for (int i = 0; i < 2; ++i)
    {
        aLoggers[i].m_pLog = &viLog;
        aLoggers[i].m_iName = i + 1;
        aLoggers[i].m_oRelay.SetCallback(&aLoggers[i], &oSLogger::OnCall);
    }
    // 20 calls of the first receiver (sequence numbers 0-19), then one of
    // the second.
    for (std::uint32_t u = 0; u < 20; ++u)
    {
        const std::uint32_t auArguments[3] = {u, 0, 0};
        aLoggers[0].m_oRelay.Send(oContext.GetDeferredCalls(), auArguments);
    }
    const std::uint32_t auArguments[3] = {7, 0, 0};
    aLoggers[1].m_oRelay.Send(oContext.GetDeferredCalls(), auArguments);
    EXPECT_TRUE(oContext.RunDeferredCalls());
    std::vector<int> viExpected;
    for (int i = 0; i < 16; ++i)
        viExpected.push_back(100 + i);
    viExpected.push_back(207);
    EXPECT_EQ(viLog, viExpected);
    EXPECT_EQ(oContext.GetDeferredCalls().m_oList.m_uCount, 4u);
    viLog.clear();
    EXPECT_TRUE(oContext.RunDeferredCalls());
    EXPECT_EQ(viLog, (std::vector<int>{116, 117, 118, 119}));
    EXPECT_EQ(oContext.GetDeferredCalls().m_oList.m_uCount, 0u);
}

namespace
{
// Three listeners of each of a context's lists (named events, pause, scene
// stopping); the first one heard acts on the context.
struct oSContextHandlers
{
    enum class oEAct
    {
        None,
        RemoveNext,
        Add,
        DestroyContext,
        ReaddNext, // removes the second listener and adds it again (rebuilt in place)
        RemoveSelf,
        ReaddSelf, // the listener told removes itself and adds itself again
    };
    struct oSCell
    {
        oSContextHandlers* m_pOwner;
        char m_cName;
    };
    std::unique_ptr<oCEntitySceneContext> m_pContext = std::make_unique<oCEntitySceneContext>();
    oSCell m_aCells[4];
    std::string m_oHeard;
    oEAct m_eAct = oEAct::None;
    bool m_bActed = false;
    int m_iList = 0; // 0 named events, 1 pause, 2 scene stopping

    oSContextHandlers()
    {
        for (int i = 0; i < 4; ++i)
            m_aCells[i] = oSCell{this, char('A' + i)};
        for (int i = 0; i < 3; ++i)
            Subscribe(i);
    }
    ~oSContextHandlers()
    {
        if (m_pContext)
            for (int i = 0; i < 4; ++i)
                Unsubscribe(i);
    }
    void Subscribe(int a_i)
    {
        oSCell* p = &m_aCells[a_i];
        m_pContext->AddNamedEventListener(p, &OnEvent);
        m_pContext->AddPauseListener({p, &OnPause});
        m_pContext->m_vSceneStopping.Add({p, &OnStopping});
    }
    void Unsubscribe(int a_i)
    {
        oSCell* p = &m_aCells[a_i];
        m_pContext->RemoveNamedEventListener(p, &OnEvent);
        m_pContext->RemovePauseListener({p, &OnPause});
        m_pContext->m_vSceneStopping.Remove({p, &OnStopping});
    }
    static void Heard(oSCell& a_rCell)
    {
        oSContextHandlers& r = *a_rCell.m_pOwner;
        r.m_oHeard += a_rCell.m_cName;
        if (r.m_bActed)
            return;
        r.m_bActed = true;
        switch (r.m_eAct)
        {
        case oEAct::None: break;
        case oEAct::RemoveNext: r.Unsubscribe(1); break;
        case oEAct::Add: r.Subscribe(3); break;
        case oEAct::DestroyContext: r.m_pContext.reset(); break;
        case oEAct::ReaddNext:
            r.Unsubscribe(1);
            r.Subscribe(1);
            break;
        case oEAct::RemoveSelf: r.Unsubscribe(a_rCell.m_cName - 'A'); break;
        case oEAct::ReaddSelf:
            r.Unsubscribe(a_rCell.m_cName - 'A');
            r.Subscribe(a_rCell.m_cName - 'A');
            break;
        }
    }
    static void OnEvent(void* a_p, const oCGameNamedEvent&) { Heard(*static_cast<oSCell*>(a_p)); }
    static void OnPause(void* a_p, bool) { Heard(*static_cast<oSCell*>(a_p)); }
    static void OnStopping(void* a_p, oCEntitySceneContext&) { Heard(*static_cast<oSCell*>(a_p)); }
    void Tell()
    {
        if (m_iList == 0)
            m_pContext->SendNamedEvent(oCString("Ping"));
        else if (m_iList == 1)
            m_pContext->SetPaused(true);
        else
            m_pContext->OnSceneStopping();
    }
};
} // namespace

// A context's listeners that remove another, add one or destroy the context
// while they are told: a removed one is not told, the scene callbacks and
// pause listeners told after an addition leave the added one for the next
// time, a destroyed context ends the telling without touching freed memory.
TEST(oCEntitySceneContext, ListenersChangingTheContextWhileTold)
{
    struct oSCase
    {
        int m_iList;
        oSContextHandlers::oEAct m_eAct;
        const char* m_pFirst;
        const char* m_pSecond;
    };
    using oEAct = oSContextHandlers::oEAct;
    // Named events are told to listeners added meanwhile (the list as it
    // stands when each is reached); the other lists as they stood.
    const oSCase aCases[] = {
        {0, oEAct::RemoveNext, "AC", "AC"},   {1, oEAct::RemoveNext, "AC", "AC"},
        {2, oEAct::RemoveNext, "AC", "AC"},   {0, oEAct::Add, "ABCD", "ABCD"},
        {1, oEAct::Add, "ABC", "ABCD"},       {2, oEAct::Add, "ABC", "ABCD"},
        {0, oEAct::DestroyContext, "A", ""}, {1, oEAct::DestroyContext, "A", ""},
        {2, oEAct::DestroyContext, "A", ""},
        // A listener removed and added again is a new entry: it waits, told
        // apart from the one removed although it has the same value.
        {0, oEAct::ReaddNext, "ACB", "ACB"}, {1, oEAct::ReaddNext, "AC", "ACB"},
        {2, oEAct::ReaddNext, "AC", "ACB"},
        // The one told leaves: the next one is told next, it is not told again.
        {0, oEAct::RemoveSelf, "ABC", "BC"}, {1, oEAct::RemoveSelf, "ABC", "BC"},
        {2, oEAct::RemoveSelf, "ABC", "BC"},
        // Added again behind the others: a named event reaches it a second
        // time in the same delivery.
        {0, oEAct::ReaddSelf, "ABCA", "BCA"}, {1, oEAct::ReaddSelf, "ABC", "BCA"},
        {2, oEAct::ReaddSelf, "ABC", "BCA"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(std::to_string(r.m_iList) + " " + std::to_string(int(r.m_eAct)));
        oSContextHandlers o;
        o.m_iList = r.m_iList;
        o.m_eAct = r.m_eAct;
        o.Tell();
        EXPECT_EQ(o.m_oHeard, r.m_pFirst);
        if (!o.m_pContext)
            continue;
        o.m_oHeard.clear();
        o.Tell();
        EXPECT_EQ(o.m_oHeard, r.m_pSecond);
    }
}

namespace
{
// A context on the heap in a scene, whose phase steps a test runs by hand (as
// the scene's scheduler would) or through the scene's scheduler. A probe step
// in the phase's scheduler and a deferred call may each destroy the context.
struct oSEndingContext
{
    enum class oEBy
    {
        Nothing,
        Step, // a step of the phase's scheduler destroys the context
        Call, // a deferred call destroys it
    };
    oIGameScene m_oScene;
    oCEntitySceneContext* m_pContext = new oCEntitySceneContext;
    oSPhaseProbe m_oProbe;
    oCMessageRelay m_oRelay;
    std::vector<std::string> m_vsLog;
    oEBy m_eBy = oEBy::Nothing;

    oSEndingContext()
    {
        m_oScene.AddContext(m_pContext);
        m_oProbe.m_pName = "step";
        m_oProbe.m_pLog = &m_vsLog;
        m_oProbe.m_pUser = this;
        m_oProbe.m_pfnOnRun = [](oSPhaseProbe& a_rProbe) {
            auto* p = static_cast<oSEndingContext*>(a_rProbe.m_pUser);
            if (p->m_eBy == oEBy::Step)
                p->End();
        };
        m_oRelay.SetCallback(this, [](void* a_p, void*) -> intptr_t {
            auto* p = static_cast<oSEndingContext*>(a_p);
            p->m_vsLog.push_back("call");
            if (p->m_eBy == oEBy::Call)
                p->End();
            return 0;
        });
    }
    ~oSEndingContext() { End(); }
    void End()
    {
        if (!m_pContext)
            return;
        m_oScene.RemoveContext(m_pContext);
        delete m_pContext;
        m_pContext = nullptr;
    }
    // The context's step of a_iPriority, run once with a_fDelta.
    void RunPhase(oSScheduler& a_rOuter, std::int32_t a_iPriority, float a_fDelta)
    {
        oIScheduleStep* pStep = a_rOuter.FindStep(a_iPriority, 0);
        ASSERT_NE(pStep, nullptr);
        pStep->Run(oSTime{a_fDelta, 1.0f});
    }
};
} // namespace

// A step of a phase or a deferred call run after it destroys the context: the
// phase ends there (no later slice, no deferred call, no pending destruction,
// no budget turn or time factor) without touching the freed context.
TEST(oCEntitySceneContext, APhaseEndsWhenAStepOrADeferredCallDestroysTheContext)
{
    using oEBy = oSEndingContext::oEBy;
    struct oSPhase
    {
        const char* m_pName;
        oSScheduler oCEntitySceneContext::*m_pScheduler;
        std::int32_t m_iPriority;
        bool m_bUnscaled;
    };
    const oSPhase aPhases[] = {
        {"pre", &oCEntitySceneContext::m_oPreScheduler, oCEntitySceneContext::PrePriority, false},
        {"step", &oCEntitySceneContext::m_oStepScheduler, oCEntitySceneContext::StepPriority, false},
        {"post", &oCEntitySceneContext::m_oPostScheduler, oCEntitySceneContext::PostPriority, false},
        {"last", &oCEntitySceneContext::m_oLastScheduler, oCEntitySceneContext::LastPriority, false},
        {"unscaled", &oCEntitySceneContext::m_oUnscaledScheduler, oCEntitySceneContext::UnscaledPriority, true},
    };
    struct oSCase
    {
        oEBy m_eBy;
        std::vector<std::string> m_vsPlain; // a phase run once
        std::vector<std::string> m_vsSliced; // the step phase over three slices
    };
    const oSCase aCases[] = {
        {oEBy::Nothing, {"step", "call"}, {"step", "call", "step", "step"}},
        {oEBy::Step, {"step"}, {"step"}},
        {oEBy::Call, {"step", "call"}, {"step", "call"}},
    };
    for (const oSPhase& rPhase : aPhases)
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rPhase.m_pName) + " " + std::to_string(int(rCase.m_eBy)));
            oSEndingContext o;
            o.m_eBy = rCase.m_eBy;
            o.m_oProbe.AddTo(o.m_pContext->*rPhase.m_pScheduler);
            o.m_oRelay.Send(o.m_pContext->GetDeferredCalls());
            oSScheduler& rOuter = rPhase.m_bUnscaled ? o.m_oScene.GetUnscaledScheduler() : o.m_oScene.GetMainScheduler();
            o.RunPhase(rOuter, rPhase.m_iPriority, 0.1f);
            const bool bSliced = rPhase.m_iPriority == oCEntitySceneContext::StepPriority;
            EXPECT_EQ(o.m_vsLog, bSliced ? rCase.m_vsSliced : rCase.m_vsPlain);
            EXPECT_EQ(o.m_pContext != nullptr, rCase.m_eBy == oEBy::Nothing);
            if (o.m_pContext)
                (o.m_pContext->*rPhase.m_pScheduler).RemoveStep(&o.m_oProbe.m_oStep);
        }
}

// The same inside the scene's own run: a step of a phase destroys the
// context while the scene's scheduler runs that phase's step. The context
// takes its phase steps out of the scene's schedulers as it goes, the running
// one too; the scene's run goes on with the steps after it.
TEST(oCEntitySceneContext, AStepEndsTheContextInsideTheScenesRun)
{
    struct oSPhase
    {
        const char* m_pName;
        oSScheduler oCEntitySceneContext::*m_pScheduler;
        bool m_bUnscaled;
    };
    const oSPhase aPhases[] = {
        {"pre", &oCEntitySceneContext::m_oPreScheduler, false},
        {"step", &oCEntitySceneContext::m_oStepScheduler, false},
        {"post", &oCEntitySceneContext::m_oPostScheduler, false},
        {"last", &oCEntitySceneContext::m_oLastScheduler, false},
        {"unscaled", &oCEntitySceneContext::m_oUnscaledScheduler, true},
    };
    for (const oSPhase& rPhase : aPhases)
    {
        SCOPED_TRACE(rPhase.m_pName);
        oSEndingContext o;
        o.m_eBy = oSEndingContext::oEBy::Step;
        o.m_oProbe.AddTo(o.m_pContext->*rPhase.m_pScheduler);
        oSScheduler& rOuter = rPhase.m_bUnscaled ? o.m_oScene.GetUnscaledScheduler() : o.m_oScene.GetMainScheduler();
        // A step of the scene after every phase of the context.
        oSPhaseProbe oTail;
        oTail.m_pName = "tail";
        oTail.m_pLog = &o.m_vsLog;
        oTail.m_oStep.SetPriority(std::numeric_limits<std::int32_t>::min());
        oTail.AddTo(rOuter);
        EXPECT_TRUE(rOuter.Run(oSTime{0.1f, 1.0f}));
        EXPECT_EQ(o.m_vsLog, (std::vector<std::string>{"step", "tail"}));
        EXPECT_EQ(o.m_pContext, nullptr);
        EXPECT_EQ(rOuter.GetStepCount(), 1u);
        rOuter.RemoveStep(&oTail.m_oStep);
    }
}
