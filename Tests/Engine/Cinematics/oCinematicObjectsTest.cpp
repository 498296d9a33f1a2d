// The cinematic component and game object in a started scene, and the
// blocs that act on cinematics, levels and game objects: stick time, the
// cine controller and the call blocs.

#include "Engine/Cinematics/oCCinematicGo.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Cinematics/oCCineControlerCineBloc.h"
#include "Engine/Cinematics/oCLevelLoadBloc.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Engine/Script/oCScriptContext.h"
#include "Platform/Script/oScriptKit.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegateCall.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "oSampleCinematicLevel.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

// A call that notes the x of the position its firing gave.
class oCCineTestCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCCineTestCall);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Cinematic test call")); }
    void Invoke() override
    {
        const oSGameCallContext* pContext = GetContext();
        s_vfCalls.push_back(pContext ? pContext->m_vPosition.m_fX : -1.0f);
    }
    static inline std::vector<float> s_vfCalls;
};
oMETA_CLASS_DEFINE_CONCRETE(oCCineTestCall, 0x7E5A0301, oIGameCall, oEMetaRoute::Virtual)

namespace oCinematicObjectsTest
{
// A bloc that logs its calls and its moves.
class oCRecordBloc : public oIDurationCineBloc
{
public:
    oCRecordBloc(std::vector<std::string>& a_rvLog, const char* a_pszName, float a_fStart, float a_fDuration)
        : oIDurationCineBloc(a_fDuration), m_rvLog(a_rvLog)
    {
        m_sBlocName = a_pszName;
        m_fStartTime = a_fStart;
    }
    void Start(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Start(a_rTime);
        Log("start", a_rTime);
    }
    void Update(const oSCineBlocTime& a_rTime) override { Log("update", a_rTime); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        m_rvLog.push_back(std::string(m_sBlocName.GetText()) + " stop");
    }
    void Translate(const oCVec3& a_rv3) override
    {
        char ac[64];
        std::snprintf(ac, sizeof(ac), "%s moved %g %g %g", m_sBlocName.GetText(), a_rv3.m_fX, a_rv3.m_fY, a_rv3.m_fZ);
        m_rvLog.push_back(ac);
    }

private:
    void Log(const char* a_pszWhat, const oSCineBlocTime& a_rTime)
    {
        char ac[96];
        std::snprintf(ac, sizeof(ac), "%s %s %g/%g", m_sBlocName.GetText(), a_pszWhat, a_rTime.m_fDelta,
                      a_rTime.m_fLocalTime);
        m_rvLog.push_back(ac);
    }
    std::vector<std::string>& m_rvLog;
};

template<class T, class... A>
T* NewRecordBloc(A&&... a_Args)
{
    return new (oAlignedMalloc(sizeof(T), alignof(T) < 16 ? 16 : alignof(T))) T(std::forward<A>(a_Args)...);
}

template<class C>
C* NewObject(const char* a_pszName)
{
    auto* p = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
    p->SetName(oCString(a_pszName));
    return p;
}

constexpr std::uint32_t IncrementByOne = 0x8142731;
} // namespace oCinematicObjectsTest

using namespace oCinematicObjectsTest;

// A started scene with one level "L"; objects are set up before they join
// it (joining registers and starts them).
class oCCinematicObjectsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
        m_oScene.Start();
    }
    void TearDown() override { EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll()); }

    void Join(oCGameObject* a_pObject) { m_pLevel->m_oLevel.AddObject(a_pObject); }
    void Frame(float a_fDelta) { m_oScene.Frame(oSTime{a_fDelta, m_oScene.GetGameTime().m_fTotal + a_fDelta}); }
    bool HasCinematicStep()
    {
        return m_oScene.GetMainScheduler().FindStep(oCGoCptCinematic::UpdatePriority, oCGoCptCinematic::ClassId) !=
               nullptr;
    }
    oCCinematicGo* NewCinematic(const char* a_pszName, float a_fDuration)
    {
        auto* pGo = NewObject<oCCinematicGo>(a_pszName);
        pGo->m_oCinematic.m_oCinematic.SetDuration(a_fDuration);
        return pGo;
    }
    oCCinematic& Timeline(oCCinematicGo* a_pGo) { return a_pGo->m_oCinematic.m_oCinematic; }

    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;
    std::vector<std::string> m_vLog;
};

// Play on start with loop plays from 0 at game start and loops; two
// components share one step, which goes with the last of them.
TEST_F(oCCinematicObjectsFixture, PlayOnStartLoopsAndTheComponentsShareOneStep)
{
    oCCinematicGo* pA = NewCinematic("A", 1.0f);
    pA->m_oCinematic.m_bPlayOnStart = true;
    pA->m_oCinematic.m_bLoopOnStart = true;
    Timeline(pA).AddBloc(NewRecordBloc<oCRecordBloc>(m_vLog, "a", 0.0f, 0.5f));
    oCCinematicGo* pB = NewCinematic("B", 10.0f);
    pB->m_oCinematic.m_bPlayOnStart = true;
    Join(pA);
    Join(pB);
    EXPECT_TRUE(pA->Sc_IsPlayingCinematic());
    EXPECT_TRUE(pA->Sc_HasEverPlayed());
    EXPECT_TRUE(HasCinematicStep());
    for (int i = 0; i < 5; ++i)
        Frame(0.25f);
    // 1.25 s into a loop of 1 s.
    EXPECT_FLOAT_EQ(pA->Sc_GetCinematicCurrentTime(), 0.25f);
    EXPECT_TRUE(pA->Sc_IsPlayingCinematic());
    EXPECT_EQ(std::count(m_vLog.begin(), m_vLog.end(), "a stop"), 1);
    pA->Sc_StopCinematic();
    EXPECT_FLOAT_EQ(pA->Sc_GetCinematicCurrentTime(), -1.0f);
    EXPECT_TRUE(HasCinematicStep()) << "B still plays";
    pB->Sc_StopCinematic();
    EXPECT_FALSE(HasCinematicStep());
    Frame(0.25f);
    EXPECT_FALSE(pA->Sc_IsPlayingCinematic());
}

// Play only once refuses a second play until the next game start; a play
// while playing changes nothing, not even the loop flag.
TEST_F(oCCinematicObjectsFixture, PlayOnlyOnceWaitsForTheNextGameStart)
{
    oCCinematicGo* pGo = NewCinematic("Once", 0.5f);
    pGo->m_oCinematic.m_bPlayOnlyOnce = true;
    Join(pGo);
    EXPECT_FALSE(pGo->Sc_HasEverPlayed());
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), -1.0f) << "before the first start";
    pGo->Sc_PlayCinematic();
    EXPECT_TRUE(pGo->Sc_IsPlayingCinematic());
    pGo->Sc_PlayCinematicLoop();
    EXPECT_FALSE(Timeline(pGo).GetPlayer().IsLooping()) << "a play while playing changes nothing";
    Frame(0.3f);
    Frame(0.3f);
    EXPECT_FALSE(pGo->Sc_IsPlayingCinematic()) << "ended";
    EXPECT_FALSE(HasCinematicStep());
    pGo->Sc_PlayCinematic();
    EXPECT_FALSE(pGo->Sc_IsPlayingCinematic()) << "played once already";
    pGo->GameStop();
    pGo->GameStart();
    pGo->Sc_PlayCinematic();
    EXPECT_TRUE(pGo->Sc_IsPlayingCinematic());
}

// Level scripts play cinematics through the script bridge: the object is a
// script type of its own, reached under the methods' short names.
TEST_F(oCCinematicObjectsFixture, ScriptsPlayTheCinematicThroughItsScriptMethods)
{
    oCCinematicGo* pGo = NewCinematic("Scripted", 1.0f);
    Join(pGo);
    oCScriptContext oContext;
    oContext.AcquireMachine();
    ASSERT_TRUE(oContext.Compile(oCString("this.Play = function() { c = this.cine; this.ever = c.HasEverPlayed();"
                                          " c.PlayCinematic(); this.playing = c.IsPlayingCinematic(); };"
                                          "this.Look = function() { c = this.cine; this.time = c.GetCinematicCurrentTime();"
                                          " c.Stick(); c.Unstick(); c.Pause(); this.paused = c.IsPlayingCinematic();"
                                          " c.PlayCinematicLoop(); c.StopCinematic(); this.stopped = c.IsPlayingCinematic();"
                                          " this.ever = c.HasEverPlayed(); };"),
                                 oCString("cinematic.gm")));
    oContext.SetObject("cine", oCTypedPtr(pGo, oCCinematicGo::GetStaticMetaClass()));
    ASSERT_EQ(oContext.CallFunction("Play"), oCScriptContext::oECall::Ran);
    oCScriptTable* pTable = oContext.GetTable();
    EXPECT_EQ(pTable->Get("ever").m_iInt, 0);
    EXPECT_EQ(pTable->Get("playing").m_iInt, 1);
    EXPECT_TRUE(pGo->Sc_IsPlayingCinematic());
    Frame(0.25f);
    ASSERT_EQ(oContext.CallFunction("Look"), oCScriptContext::oECall::Ran);
    EXPECT_FALSE(oContext.HasFailed());
    EXPECT_FLOAT_EQ(pTable->Get("time").m_fFloat, 0.25f);
    EXPECT_EQ(pTable->Get("paused").m_iInt, 0);
    EXPECT_EQ(pTable->Get("stopped").m_iInt, 0);
    EXPECT_EQ(pTable->Get("ever").m_iInt, 1);
    EXPECT_FALSE(pGo->Sc_IsPlayingCinematic());
}

// Stick holds the time while the running blocs go on with zero deltas;
// unstick resumes from there. Pause clears playing only: no bloc stops,
// the step lets the component go, and a later play from 0 does not stop
// them either.
TEST_F(oCCinematicObjectsFixture, StickHoldsTheTimeAndPauseStopsNothing)
{
    oCCinematicGo* pGo = NewCinematic("C", 5.0f);
    Timeline(pGo).AddBloc(NewRecordBloc<oCRecordBloc>(m_vLog, "a", 0.0f, 4.0f));
    Join(pGo);
    pGo->Sc_PlayCinematic();
    Frame(0.5f);
    pGo->Sc_Stick();
    m_vLog.clear();
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), 0.5f);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"a update 0/0.5", "a update 0/0.5"}));
    pGo->Sc_Unstick();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), 1.0f);

    pGo->Sc_Pause();
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), -1.0f);
    m_vLog.clear();
    Frame(0.5f);
    EXPECT_TRUE(m_vLog.empty());
    EXPECT_FALSE(HasCinematicStep()) << "the step let it go";
    EXPECT_TRUE(Timeline(pGo).GetBlocs()[0]->IsRunning()) << "pausing stops nothing";
    pGo->Sc_PlayCinematic();
    EXPECT_TRUE(Timeline(pGo).GetBlocs()[0]->IsRunning()) << "nor does a new play";
    pGo->Sc_StopCinematic();
    EXPECT_FALSE(Timeline(pGo).GetBlocs()[0]->IsRunning());
}

// Saved states: without save play state the time is the lowest float and a
// restore sets only has ever played (and stops a playing play-only-once
// cinematic that had played); with it the play state comes back, in the
// step.
TEST_F(oCCinematicObjectsFixture, SavedStatesKeepThePlayStateOnlyWhenAsked)
{
    oCCinematicGo* pGo = NewCinematic("S", 5.0f);
    pGo->m_oCinematic.m_bPlayOnlyOnce = true;
    Join(pGo);
    pGo->Sc_PlayCinematic();
    Frame(1.0f);
    oCCinematicGoState oState;
    pGo->SaveState(&oState);
    EXPECT_TRUE(oState.m_oState.m_bHasEverPlayed);
    EXPECT_TRUE(oState.m_oState.m_bIsPlaying);
    EXPECT_EQ(oState.m_oState.m_fCurTime, -FLT_MAX);
    pGo->LoadState(&oState);
    EXPECT_FALSE(pGo->Sc_IsPlayingCinematic()) << "a play-only-once cinematic that had played stops";
    EXPECT_TRUE(pGo->Sc_HasEverPlayed());
    EXPECT_FALSE(HasCinematicStep());

    oCCinematicGo* pKept = NewCinematic("K", 5.0f);
    pKept->m_oCinematic.m_bSavePlayState = true;
    Join(pKept);
    pKept->Sc_PlayCinematicLoop();
    Frame(1.5f);
    pKept->Sc_Stick();
    oCCinematicGoState oKept;
    pKept->SaveState(&oKept);
    EXPECT_FLOAT_EQ(oKept.m_oState.m_fCurTime, 1.5f);
    pKept->Sc_StopCinematic();
    EXPECT_FALSE(HasCinematicStep());
    pKept->LoadState(&oKept);
    EXPECT_TRUE(pKept->Sc_IsPlayingCinematic());
    EXPECT_TRUE(Timeline(pKept).GetPlayer().IsLooping());
    EXPECT_TRUE(Timeline(pKept).GetPlayer().IsHeld());
    EXPECT_FLOAT_EQ(pKept->Sc_GetCinematicCurrentTime(), 1.5f);
    EXPECT_TRUE(HasCinematicStep());
    // A stored time that is not a number plays from 0.
    oKept.m_oState.m_fCurTime = std::nanf("");
    pKept->LoadState(&oKept);
    EXPECT_FLOAT_EQ(pKept->Sc_GetCinematicCurrentTime(), 0.0f);
}

// Moving the object moves every bloc once by the move; named events reach
// every bloc; the bounds are the unit box round the position.
TEST_F(oCCinematicObjectsFixture, MovesAndNamedEventsReachTheBlocs)
{
    oCCinematicGo* pGo = NewCinematic("M", 5.0f);
    Timeline(pGo).AddBloc(NewRecordBloc<oCRecordBloc>(m_vLog, "a", 0.0f, 1.0f));
    Timeline(pGo).AddBloc(NewRecordBloc<oCRecordBloc>(m_vLog, "b", 1.0f, 1.0f));
    Join(pGo);
    m_vLog.clear();
    pGo->SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"a moved 1 0 0", "b moved 1 0 0"}));
    oCBox3 oBounds;
    pGo->GetBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(0.0f, -1.0f, -1.0f));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(2.0f, 1.0f, 1.0f));
}

// The stick-time bloc holds the cinematic until its event; an event that
// came first lets the cinematic pass; one event releases every bloc of its
// name and a second does nothing more.
TEST_F(oCCinematicObjectsFixture, StickTimeHoldsUntilItsNamedEvent)
{
    oCCinematicGo* pGo = NewCinematic("T", 5.0f);
    auto* pStick = oTCreateSerializable<oCStickTimeBloc>();
    pStick->m_sBlocName = "Open";
    pStick->m_fStartTime = 1.0f;
    auto* pTwin = oTCreateSerializable<oCStickTimeBloc>();
    pTwin->m_sBlocName = "Open";
    pTwin->m_fStartTime = 3.0f;
    Timeline(pGo).AddBloc(pStick);
    Timeline(pGo).AddBloc(pTwin);
    Join(pGo);
    pGo->Sc_PlayCinematic();
    Frame(1.25f);
    EXPECT_TRUE(pStick->IsHolding());
    Frame(1.0f);
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), 1.25f) << "held";
    pGo->ReceiveNamedEvent(oCGameNamedEvent(oCString("Close")));
    EXPECT_TRUE(pStick->IsHolding()) << "another name";
    pGo->ReceiveNamedEvent(oCGameNamedEvent(oCString("Open")));
    EXPECT_FALSE(pStick->IsHolding());
    EXPECT_TRUE(pTwin->IsReleased()) << "the event came before the twin started";
    Frame(0.25f);
    EXPECT_FALSE(pStick->IsRunning()) << "the next advance stops it, clearing its flags";
    EXPECT_FALSE(pStick->IsReleased());
    Frame(2.0f);
    EXPECT_FLOAT_EQ(pGo->Sc_GetCinematicCurrentTime(), 3.5f) << "the twin did not hold";
    pGo->ReceiveNamedEvent(oCGameNamedEvent(oCString("Open")));
    EXPECT_FALSE(Timeline(pGo).GetPlayer().IsHeld());
}

// The pass that starts a stick-time bloc read the paused flag at its start:
// blocs after the stick in that pass still start, and none of them stops in
// it (the stop reads the flag live), though one has already run its time.
TEST_F(oCCinematicObjectsFixture, BlocsAfterAStickTimeBlocStillStartInItsPassAndNoneStops)
{
    oCCinematicGo* pGo = NewCinematic("P", 5.0f);
    auto* pStick = oTCreateSerializable<oCStickTimeBloc>();
    pStick->m_sBlocName = "Go";
    pStick->m_fStartTime = 1.0f;
    Timeline(pGo).AddBloc(pStick);
    auto* pShort = NewRecordBloc<oCRecordBloc>(m_vLog, "short", 1.05f, 0.1f);
    auto* pLong = NewRecordBloc<oCRecordBloc>(m_vLog, "long", 1.1f, 2.0f);
    Timeline(pGo).AddBloc(pShort);
    Timeline(pGo).AddBloc(pLong);
    Join(pGo);
    pGo->Sc_PlayCinematic();
    Frame(0.5f);
    m_vLog.clear();
    Frame(0.75f);
    EXPECT_TRUE(pStick->IsHolding());
    std::string sLog;
    for (const std::string& r : m_vLog)
        sLog += r + "; ";
    ASSERT_GE(m_vLog.size(), 2u) << sLog;
    EXPECT_EQ(m_vLog[0].rfind("short start", 0), 0u) << sLog;
    EXPECT_NE(sLog.find("long start"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("stop"), std::string::npos) << sLog;
    EXPECT_TRUE(pShort->IsRunning()) << "past its end, but a paused player stops nothing";
    EXPECT_TRUE(pLong->IsRunning());
}

// The controller maps its local time onto the driven duration: stretch
// (over loop), loop (the remainder keeps the sign), or as it is; a ratio
// without value drives time 0.
TEST(oCCineControlerCineBloc, DrivenTimeFromTheLocalTime)
{
    const struct
    {
        float m_fLocal, m_fOwn, m_fDriven;
        bool m_bStretch, m_bLoop;
        float m_fExpected;
    } aCases[] = {
        {0.5f, 1.0f, 4.0f, true, false, 2.0f},   {2.0f, 1.0f, 4.0f, true, false, 4.0f},
        {0.5f, 1.0f, 4.0f, true, true, 2.0f},    {5.0f, 1.0f, 2.0f, false, true, 1.0f},
        {-5.0f, 1.0f, 2.0f, false, true, -1.0f}, {5.0f, 1.0f, 2.0f, false, false, 5.0f},
        {0.5f, 0.0f, 4.0f, true, false, 0.0f},   {0.5f, 1.0f, 0.0f, false, true, 0.0f},
        {std::nanf(""), 1.0f, 4.0f, true, false, 0.0f},
    };
    for (const auto& r : aCases)
        EXPECT_EQ(oCCineControlerCineBloc::DrivenTime(r.m_fLocal, r.m_fOwn, r.m_fDriven, r.m_bStretch, r.m_bLoop),
                  r.m_fExpected)
            << r.m_fLocal << " " << r.m_fOwn << " " << r.m_fDriven << " " << r.m_bStretch << r.m_bLoop;
}

// A controller drives another cinematic object by its own time; past the
// driven duration without loop the driven player ends at every update; its
// stop stops the driven component.
TEST_F(oCCinematicObjectsFixture, TheControllerDrivesAnotherCinematic)
{
    oCCinematicGo* pDriven = NewCinematic("Driven", 1.0f);
    Timeline(pDriven).AddBloc(NewRecordBloc<oCRecordBloc>(m_vLog, "d", 0.0f, 0.5f));
    int iEnds = 0;
    Timeline(pDriven).GetPlayer().AddEndCallback(&iEnds, [](void* a_p, oCCinematicPlayer&) { ++*static_cast<int*>(a_p); });
    Join(pDriven);
    oCCinematicGo* pDriver = NewCinematic("Driver", 10.0f);
    auto* pControl = oTCreateSerializable<oCCineControlerCineBloc>();
    pControl->m_fDuration = 3.0f;
    pControl->m_pCineGo.SetPath(oSStringRef("level:Driven"));
    Timeline(pDriver).AddBloc(pControl);
    Join(pDriver);
    EXPECT_EQ(pControl->m_pCineGo.Get(), pDriven);
    pDriver->Sc_PlayCinematic();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Timeline(pDriven).GetPlayer().GetTime(), 0.25f);
    EXPECT_TRUE(Timeline(pDriven).GetBlocs()[0]->IsRunning());
    Frame(1.0f);
    Frame(0.5f);
    EXPECT_EQ(iEnds, 2) << "driven to its end at each update past it";
    pDriven->Sc_PlayCinematic();
    pDriver->Sc_StopCinematic();
    EXPECT_FALSE(pDriven->Sc_IsPlayingCinematic()) << "the controller's stop stops the driven component";
}

// The instant delegate bloc: invoked at its start, or by a skip passing it
// with invoke on skip; ignored on skip, a skip never starts it. The
// duration one invokes at its start and, with invoke on update, at each
// update (the start's advance updates it too).
TEST_F(oCCinematicObjectsFixture, DelegateBlocsInvokeAtStartOrOnSkip)
{
    const struct
    {
        bool m_bIgnoreOnSkip, m_bInvokeOnSkip, m_bSkip;
        int m_iExpected;
    } aCases[] = {
        {false, false, false, 1}, {false, true, false, 0}, {true, false, false, 1}, {true, true, false, 1},
        {false, false, true, 1},  {false, true, true, 1},  {true, false, true, 0},  {true, true, true, 0},
    };
    int iCase = 0;
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(iCase);
        const std::string sCounter = "N" + std::to_string(iCase);
        auto* pCounter = NewObject<oCCounterGo>(sCounter.c_str());
        Join(pCounter);
        oCCinematicGo* pGo = NewCinematic(("D" + std::to_string(iCase++)).c_str(), 5.0f);
        auto* pBloc = oTCreateSerializable<oCCineBlocDelegate>();
        pBloc->m_fStartTime = 1.0f;
        pBloc->m_bIgnoreOnSkip = r.m_bIgnoreOnSkip;
        pBloc->m_bInvokeOnSkip = r.m_bInvokeOnSkip;
        pBloc->m_oDelegate.m_uMethodId = IncrementByOne;
        pBloc->m_oDelegate.m_pTarget.SetPath(oSStringRef(("level:" + sCounter).c_str()));
        Timeline(pGo).AddBloc(pBloc);
        Join(pGo);
        const std::int32_t iBefore = pCounter->m_CurrentValue;
        pGo->Sc_PlayCinematic();
        if (r.m_bSkip)
            Timeline(pGo).GetPlayer().SkipTo(2.0f);
        Frame(r.m_bSkip ? 0.5f : 1.5f);
        Frame(0.5f);
        EXPECT_EQ(pCounter->m_CurrentValue - iBefore, r.m_iExpected);
    }

    auto* pCounter = NewObject<oCCounterGo>("Count");
    Join(pCounter);
    oCCinematicGo* pGo = NewCinematic("Dur", 5.0f);
    auto* pDuration = oTCreateSerializable<oCCineBlocDelegateDuration>();
    pDuration->m_fDuration = 2.0f;
    pDuration->m_bInvokeOnUpdate = true;
    pDuration->m_oDelegate.m_uMethodId = IncrementByOne;
    pDuration->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Count"));
    Timeline(pGo).AddBloc(pDuration);
    Join(pGo);
    const std::int32_t iBefore = pCounter->m_CurrentValue;
    pGo->Sc_PlayCinematic();
    EXPECT_EQ(pCounter->m_CurrentValue - iBefore, 2) << "start and the update of the same advance";
    Frame(0.5f);
    EXPECT_EQ(pCounter->m_CurrentValue - iBefore, 3);
}

// The game-call bloc queues its calls with the cinematic's placement; they
// run from the scene's call step, and unregistering takes those still
// queued out. The named-event bloc sends at its start, an empty name too.
TEST_F(oCCinematicObjectsFixture, GameCallAndNamedEventBlocs)
{
    oCCineTestCall::s_vfCalls.clear();
    oCCinematicGo* pGo = NewCinematic("G", 5.0f);
    pGo->SetPosition(oCVec3(7.0f, 0.0f, 0.0f));
    auto* pCall = oTCreateSerializable<oCCineBlocGameCall>();
    auto* pNow = static_cast<oCCineTestCall*>(oCreateSerializable(oCCineTestCall::GetStaticMetaClass()));
    auto* pLater = static_cast<oCCineTestCall*>(oCreateSerializable(oCCineTestCall::GetStaticMetaClass()));
    pLater->m_fDelay = 10.0f;
    pCall->m_oGameSignal.AddCall(pNow, true);
    pCall->m_oGameSignal.AddCall(pLater, true);
    Timeline(pGo).AddBloc(pCall);

    oCCinematicGo* pHeld = NewCinematic("Held", 5.0f);
    auto* pStick = oTCreateSerializable<oCStickTimeBloc>();
    Timeline(pHeld).AddBloc(pStick); // named "": the empty event releases it
    Join(pHeld);
    auto* pEvent = oTCreateSerializable<oCGoNamedEventCineBloc>();
    pEvent->m_fStartTime = 0.5f;
    pEvent->m_pTarget.SetPath(oSStringRef("level:Held"));
    Timeline(pGo).AddBloc(pEvent);
    Join(pGo);

    pHeld->Sc_PlayCinematic();
    EXPECT_TRUE(pStick->IsHolding());
    pGo->Sc_PlayCinematic();
    EXPECT_TRUE(oCCineTestCall::s_vfCalls.empty()) << "queued, not run in the advance";
    Frame(0.75f);
    EXPECT_EQ(oCCineTestCall::s_vfCalls, (std::vector<float>{7.0f})) << "with the cinematic's position";
    EXPECT_FALSE(pStick->IsHolding()) << "the named event reached the other cinematic";
    EXPECT_EQ(pEvent->m_pTarget.GetTarget(), pHeld);
    pGo->GameStop();
    pGo->GameUnregister();
    EXPECT_EQ(pEvent->m_pTarget.GetTarget(), nullptr) << "no stale target once unregistered";
    Frame(20.0f);
    EXPECT_EQ(oCCineTestCall::s_vfCalls.size(), 1u) << "the delayed call left the queue";
    pGo->GameRegister();
    pGo->OnPostGameRegister();
    pGo->GameStart();
}

// A data check of objects that are not saved names save play state and
// play only once; the controller reports a pointer that finds nothing.
TEST_F(oCCinematicObjectsFixture, DataChecks)
{
    oCCinematicGo* pGo = NewCinematic("Check", 5.0f);
    pGo->m_oCinematic.m_bSavePlayState = true;
    pGo->m_oCinematic.m_bPlayOnlyOnce = true;
    Join(pGo);
    oSCheckReport oReport;
    pGo->m_oCinematic.CheckData(2, oReport);
    std::vector<std::string> vs;
    for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
        vs.push_back(pEntry->m_sText.GetText());
    EXPECT_EQ(vs, (std::vector<std::string>{"Cinematic component is 'save play state' but is not saved",
                                            "Cinematic component is 'play only once' but is not saved"}));
}

namespace oCinematicObjectsTest
{
// The text of a cinematic object (play on start, has one stick-time bloc
// named "Stick"), with the edits a_vEdits makes (each must apply).
std::string CinematicGoText(const std::vector<std::pair<std::string, std::string>>& a_vEdits)
{
    auto* pGo = NewObject<oCCinematicGo>("X");
    pGo->m_oCinematic.m_bPlayOnStart = true;
    auto* pBloc = oTCreateSerializable<oCStickTimeBloc>();
    pBloc->m_sBlocName = "Stick";
    pGo->m_oCinematic.m_oCinematic.AddBloc(pBloc);
    std::string sText = oSaveText(pGo);
    oDestroySerializable(pGo);
    for (const auto& r : a_vEdits)
        sText = oReplaceFirst(sText, r.first, r.second);
    return sText;
}

const std::string ComponentClass = "oCGoCptCinematic[23534660](1.7)<[194963452]";
const std::string ComponentBase = "(null)=C11\n{\nb|(null)=0\nb|(null)=0\n(null)=C8";
const std::string PlainComponentBase = "(null)=C11\n{\nb|(null)=0\n(null)=C8";
const std::string Flags = "b|(null)=1\nb|(null)=0\nb|(null)=0\nb|(null)=0\n}\n}";
} // namespace oCinematicObjectsTest

// The component's versions: the plain component's part before 1.6, the
// transformed one's from 1.6; before 1.4 play only once is play on start,
// before 1.5 save play state is off. The object of 1.0 holds the game
// object's part alone, without position and rotation. The stick-time bloc
// of 1.0 carries a string more.
TEST(oCCinematicGo, StoredVersions)
{
    const struct
    {
        const char* m_pszWhat;
        std::vector<std::pair<std::string, std::string>> m_vEdits;
        bool m_bOnce, m_bSaved;
    } aCases[] = {
        {"current", {}, false, false},
        {"component 1.6", {{ComponentClass, "oCGoCptCinematic[23534660](1.6)<[194963452]"}}, false, false},
        {"component 1.5",
         {{ComponentClass, "oCGoCptCinematic[23534660](1.5)<[3845428]"}, {ComponentBase, PlainComponentBase}},
         false,
         false},
        {"component 1.3",
         {{ComponentClass, "oCGoCptCinematic[23534660](1.3)<[3845428]"},
          {ComponentBase, PlainComponentBase},
          {Flags, "b|(null)=1\nb|(null)=0\n}\n}"}},
         true,
         false},
        {"object 1.0",
         {{"oCCinematicGo[27103796](1.1)<[5488622]", "oCCinematicGo[27103796](1.0)<[6034]"},
          {"f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n(null)=C11", "(null)=C11"}},
         false,
         false},
        {"stick 1.0",
         {{"oCStickTimeBloc[20521187](1.1)", "oCStickTimeBloc[20521187](1.0)"},
          {"s|(null)=Stick\nu|(null)=0\n}", "s|(null)=Stick\nu|(null)=0\ns|(null)=dropped\n}"}},
         false,
         false},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        auto* pGo = NewObject<oCCinematicGo>("Y");
        ASSERT_TRUE(oLoadTextBothForms(CinematicGoText(r.m_vEdits), pGo));
        EXPECT_TRUE(pGo->m_oCinematic.m_bPlayOnStart);
        EXPECT_EQ(pGo->m_oCinematic.m_bPlayOnlyOnce, r.m_bOnce);
        EXPECT_EQ(pGo->m_oCinematic.m_bSavePlayState, r.m_bSaved);
        const oCCinematic& rCine = pGo->m_oCinematic.m_oCinematic;
        ASSERT_EQ(rCine.GetBlocs().Count(), 1u);
        EXPECT_STREQ(rCine.GetBlocs()[0]->m_sBlocName.GetText(), "Stick");
        EXPECT_EQ(rCine.GetBlocs()[0]->GetClassId(), oCStickTimeBloc::ClassId);
        oDestroySerializable(pGo);
    }
    // A state of 1.0 holds has ever played alone.
    oCCinematicGoState oSaved;
    oSaved.m_oState.m_bHasEverPlayed = true;
    oSaved.m_oState.m_bIsPlaying = true;
    std::string sState = oSaveText(&oSaved);
    sState = oReplaceFirst(sState, "[124884949](1.1)", "[124884949](1.0)");
    sState = oReplaceFirst(sState, "b|(null)=1\nb|(null)=1\nb|(null)=0\nb|(null)=0\nf|(null)=-3.40282347e+38\n", "b|(null)=1\n");
    oCCinematicGoState oOld;
    ASSERT_TRUE(oLoadTextBothForms(sState, &oOld));
    EXPECT_TRUE(oOld.m_oState.m_bHasEverPlayed);
    EXPECT_FALSE(oOld.m_oState.m_bIsPlaying);
    EXPECT_EQ(oOld.m_oState.m_fCurTime, -FLT_MAX);
}

// Every bloc kind here comes back from its stored form with its fields, as
// cinematic copies clone them.
TEST(oCCinematic, EveryBlocKindClonesThroughItsStoredForm)
{
    oCCinematic oSource;
    auto* pStick = oTCreateSerializable<oCStickTimeBloc>();
    pStick->m_sBlocName = "Wait";
    auto* pLoad = oTCreateSerializable<oCLevelLoadBloc>();
    pLoad->m_fDuration = 2.5f;
    pLoad->m_rrStream.Set(oSStringRef("Levels"), oSStringRef("Cave.level.ot"));
    auto* pControl = oTCreateSerializable<oCCineControlerCineBloc>();
    pControl->m_pCineGo.SetPath(oSStringRef("level:Other"));
    pControl->m_bLoop = true;
    auto* pDelegate = oTCreateSerializable<oCCineBlocDelegate>();
    pDelegate->m_bInvokeOnSkip = true;
    pDelegate->m_oDelegate.m_uMethodId = IncrementByOne;
    pDelegate->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Count"));
    auto* pDuration = oTCreateSerializable<oCCineBlocDelegateDuration>();
    pDuration->m_bInvokeOnUpdate = true;
    pDuration->m_bIgnoreOnSkip = true;
    auto* pCall = oTCreateSerializable<oCCineBlocGameCall>();
    pCall->m_bIgnoreOnSkip = true;
    auto* pTestCall = static_cast<oCCineTestCall*>(oCreateSerializable(oCCineTestCall::GetStaticMetaClass()));
    pTestCall->m_fDelay = 3.0f;
    pCall->m_oGameSignal.AddCall(pTestCall, true);
    auto* pEvent = oTCreateSerializable<oCGoNamedEventCineBloc>();
    pEvent->m_sEventName = "Open";
    pEvent->m_pTarget.SetPath(oSStringRef("level:Door"));
    for (oICineBloc* p : std::initializer_list<oICineBloc*>{pStick, pLoad, pControl, pDelegate, pDuration, pCall, pEvent})
        oSource.AddBloc(p);
    oCCinematic oCopy;
    oCopy.CopyFrom(oSource);
    ASSERT_EQ(oCopy.GetBlocs().Count(), 7u);
    const auto& rv = oCopy.GetBlocs();
    EXPECT_STREQ(rv[0]->m_sBlocName.GetText(), "Wait");
    EXPECT_FLOAT_EQ(static_cast<oCLevelLoadBloc*>(rv[1])->m_fDuration, 2.5f);
    EXPECT_STREQ(static_cast<oCLevelLoadBloc*>(rv[1])->m_rrStream.GetPath().GetText(), "Cave.level.ot");
    EXPECT_STREQ(static_cast<oCCineControlerCineBloc*>(rv[2])->m_pCineGo.GetPath().GetText(), "level:Other");
    EXPECT_TRUE(static_cast<oCCineControlerCineBloc*>(rv[2])->m_bLoop);
    const auto* pDelegateCopy = static_cast<oCCineBlocDelegate*>(rv[3]);
    EXPECT_TRUE(pDelegateCopy->m_bInvokeOnSkip);
    EXPECT_EQ(pDelegateCopy->m_oDelegate.m_uMethodId, IncrementByOne);
    EXPECT_STREQ(pDelegateCopy->m_oDelegate.m_pTarget.GetPath().GetText(), "level:Count");
    EXPECT_TRUE(static_cast<oCCineBlocDelegateDuration*>(rv[4])->m_bInvokeOnUpdate);
    EXPECT_TRUE(static_cast<oCCineBlocDelegateDuration*>(rv[4])->m_bIgnoreOnSkip);
    EXPECT_TRUE(rv[4]->IsIgnoredOnSkip());
    const auto* pCallCopy = static_cast<oCCineBlocGameCall*>(rv[5]);
    EXPECT_TRUE(pCallCopy->m_bIgnoreOnSkip);
    ASSERT_EQ(pCallCopy->m_oGameSignal.GetCalls().Count(), 1u);
    EXPECT_STREQ(static_cast<oCGoNamedEventCineBloc*>(rv[6])->m_sEventName.GetText(), "Open");
    EXPECT_STREQ(static_cast<oCGoNamedEventCineBloc*>(rv[6])->m_pTarget.GetPath().GetText(), "level:Door");
    oCString sLabel;
    pDelegateCopy->AppendLabel(sLabel);
    EXPECT_NE(std::string(sLabel.GetText()).find("Count"), std::string::npos) << sLabel.GetText();
}

// The sample's cinematic level as the writer makes it: its cinematic plays
// at start and loops, and logs one line each pass.
TEST_F(oCCinematicObjectsFixture, TheSampleCinematicLogsEachPass)
{
    char acTemplate[] = "/tmp/oCinematicLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(acTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteCinematicLevel(sRoot));
    oCGameLevel oRead;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oRead.ReadLevelFromFile(oCString((sRoot + "Levels/01_Zadaz/LVL01_Cinematic.level.ot").c_str()),
                                        &oIdentifier, &oLinks));
    std::filesystem::remove_all(sRoot);
    auto* pGo = dynamic_cast<oCCinematicGo*>(oRead.FindGoByName(oCString("Cinematic")));
    ASSERT_NE(pGo, nullptr);
    oRead.RemoveObject(pGo);
    std::FILE* pOutput = std::tmpfile();
    ASSERT_NE(pOutput, nullptr);
    oConsoleSetStreams(pOutput, nullptr, oEConsoleColors::Never);
    Join(pGo);
    EXPECT_TRUE(pGo->Sc_IsPlayingCinematic());
    // Two passes and a half, a tenth of a second a frame.
    for (int i = 0; i < 50; ++i)
        Frame(0.1f);
    std::fflush(pOutput);
    std::rewind(pOutput);
    std::string sPrinted;
    for (int c; (c = std::fgetc(pOutput)) != EOF;)
        sPrinted += static_cast<char>(c);
    oConsoleSetStreams(nullptr, nullptr);
    std::fclose(pOutput);
    EXPECT_EQ(sPrinted, "INFO    Log: Cinematic pass\nINFO    Log: Cinematic pass\nINFO    Log: Cinematic pass\n");
    EXPECT_TRUE(pGo->Sc_IsPlayingCinematic());
}

// The level-load bloc holds its level loaded exactly while it runs; a
// cinematic without a scene loads nothing, and a missing level keeps
// nothing.
TEST(oCLevelLoadBloc, HoldsItsLevelWhileItRuns)
{
    {
        oCResourcesTestTree oTree;
        oTree.MakeFolder("Levels");
        ASSERT_TRUE(oSampleWriteCinematicLevel(oTree.Root()));
        oTree.MountGlobal();
        oSResourceManager::Get().Start();
        oCGameScene oScene;
        oScene.Start();
        const struct
        {
            bool m_bScene;
            const char* m_pszPath;
            bool m_bLoads;
        } aCases[] = {{true, "01_Zadaz\\LVL01_Cinematic.level.ot", true},
                      {false, "01_Zadaz\\LVL01_Cinematic.level.ot", false},
                      {true, "01_Zadaz\\Missing.level.ot", false}};
        for (const auto& r : aCases)
        {
            SCOPED_TRACE(r.m_pszPath);
            oCCinematic oCine;
            oCine.SetDuration(3.0f);
            oCine.GetContext().m_pScene = r.m_bScene ? &oScene : nullptr;
            auto* pLoad = oTCreateSerializable<oCLevelLoadBloc>();
            pLoad->m_fStartTime = 0.5f;
            pLoad->m_rrStream.Set(oSStringRef("Levels"), oSStringRef(r.m_pszPath));
            oCine.AddBloc(pLoad);
            oCine.GetPlayer().Play(0.0f, false);
            const std::uint32_t uBefore = oScene.GetLevelManager().GetLoadedLevels().Count();
            oCine.GetPlayer().Update(1.0f);
            EXPECT_EQ(pLoad->m_pLoadedLevel != nullptr, r.m_bLoads);
            EXPECT_EQ(oScene.GetLevelManager().GetLoadedLevels().Count(), uBefore + (r.m_bLoads ? 1u : 0u));
            if (r.m_bLoads)
                EXPECT_NE(pLoad->m_pLoadedLevel->m_oLevel.FindGoByName(oCString("Cinematic")), nullptr);
            oCine.GetPlayer().Update(1.0f);
            EXPECT_EQ(pLoad->m_pLoadedLevel, nullptr);
            EXPECT_EQ(oScene.GetLevelManager().GetLoadedLevels().Count(), uBefore) << "unloaded at the stop";
        }
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// A controller whose pointer names its own cinematic object, or two that
// drive each other, reach the cinematic that drives them: without a bound
// the update, time setting and advance recurse until the stack overflows.
// The drive back is refused with one error line and the frames go on.
TEST_F(oCCinematicObjectsFixture, AControllerThatReachesItsOwnCinematicIsRefusedWithOneErrorLine)
{
    for (bool bThroughAnother : {false, true})
    {
        SCOPED_TRACE(bThroughAnother);
        const std::string sFirst = bThroughAnother ? "Ping" : "Self";
        oCCinematicGo* pFirst = NewCinematic(sFirst.c_str(), 10.0f);
        oCCinematicGo* pSecond = bThroughAnother ? NewCinematic("Pong", 10.0f) : nullptr;
        auto fnControl = [&](oCCinematicGo* a_pGo, const std::string& a_sDriven) {
            auto* pControl = oTCreateSerializable<oCCineControlerCineBloc>();
            pControl->m_fDuration = 5.0f;
            pControl->m_pCineGo.SetPath(oSStringRef(("scene:" + a_sDriven).c_str()));
            Timeline(a_pGo).AddBloc(pControl);
            return pControl;
        };
        oCCineControlerCineBloc* pControl = fnControl(pFirst, bThroughAnother ? "Pong" : sFirst);
        if (pSecond)
        {
            fnControl(pSecond, sFirst);
            Join(pSecond);
        }
        Join(pFirst);
        // Each names the other: resolved once both are in.
        if (pSecond)
            Timeline(pSecond).PostGameRegisterAll();
        ASSERT_EQ(pControl->m_pCineGo.Get(), pSecond ? pSecond : pFirst);
        testing::internal::CaptureStderr();
        pFirst->Sc_PlayCinematic();
        for (int i = 0; i < 4; ++i)
            Frame(0.25f);
        const std::string sErrors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(sErrors.begin(), sErrors.end(), '\n'), 1) << sErrors;
        EXPECT_NE(sErrors.find("refused"), std::string::npos) << sErrors;
        EXPECT_TRUE(pFirst->Sc_IsPlayingCinematic());
        EXPECT_FLOAT_EQ(Timeline(pFirst).GetPlayer().GetTime(), 1.0f) << "its own frames only";
        pFirst->Sc_StopCinematic();
        if (pSecond)
            pSecond->Sc_StopCinematic();
    }
}

// Two cinematic objects whose call blocs stop and restart each other: each
// restart leaves the cinematic step and joins it again while the step
// runs, and the step meets the member again in the same run (as it must).
// Without a bound of its own the frame never ends; a cinematic advances at
// most once a run.
TEST_F(oCCinematicObjectsFixture, CinematicsThatRestartEachOtherAdvanceOnceAFrame)
{
    constexpr std::uint32_t StopMethod = 0x2522A96;
    constexpr std::uint32_t PlayMethod = 0x2522A95;
    auto fnCall = [&](oCCinematicGo* a_pGo, std::uint32_t a_uTrack, std::uint32_t a_uMethod, const char* a_pszTarget) {
        auto* pBloc = oTCreateSerializable<oCCineBlocDelegate>();
        pBloc->m_fStartTime = 0.5f;
        pBloc->m_uTrack = a_uTrack;
        pBloc->m_oDelegate.m_uMethodId = a_uMethod;
        pBloc->m_oDelegate.m_pTarget.SetPath(oSStringRef(a_pszTarget));
        Timeline(a_pGo).AddBloc(pBloc);
    };
    oCCinematicGo* pA = NewCinematic("A", 5.0f);
    oCCinematicGo* pB = NewCinematic("B", 5.0f);
    fnCall(pA, 0, StopMethod, "scene:B");
    fnCall(pA, 1, PlayMethod, "scene:B");
    fnCall(pB, 0, StopMethod, "scene:A");
    fnCall(pB, 1, PlayMethod, "scene:A");
    Join(pA);
    Join(pB);
    // Each names the other: resolved once both are in.
    Timeline(pA).PostGameRegisterAll();
    Timeline(pB).PostGameRegisterAll();
    pA->Sc_PlayCinematic();
    // A passes its calls: B starts and joins the step, passes its own in
    // the same run and restarts A, which the run meets again: once only.
    Frame(1.0f);
    EXPECT_TRUE(pA->Sc_IsPlayingCinematic());
    EXPECT_TRUE(pB->Sc_IsPlayingCinematic());
    EXPECT_FLOAT_EQ(Timeline(pA).GetPlayer().GetTime(), 0.0f) << "restarted, not advanced again";
    EXPECT_FLOAT_EQ(Timeline(pB).GetPlayer().GetTime(), 1.0f);
    Frame(1.0f);
    EXPECT_TRUE(pA->Sc_IsPlayingCinematic());
    EXPECT_TRUE(pB->Sc_IsPlayingCinematic());
    (void)pA->m_oCinematic.Stop();
    (void)pB->m_oCinematic.Stop();
    EXPECT_FALSE(HasCinematicStep());
}
