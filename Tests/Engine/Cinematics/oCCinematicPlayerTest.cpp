#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Cinematics/oCCinematicPlayer.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Kernel/Memory/oMemoryManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A duration bloc that logs every call the player makes.
class oCLogBloc : public oIDurationCineBloc
{
public:
    oCLogBloc(std::vector<std::string>& a_rvLog, const char* a_pszName, float a_fStart, float a_fDuration)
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
    void OnLeave() override { m_rvLog.push_back(std::string(m_sBlocName.GetText()) + " leave"); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        m_rvLog.push_back(std::string(m_sBlocName.GetText()) + " stop");
    }
    bool IsIgnoredOnSkip() const override { return m_bIgnoreOnSkip; }
    void OnSkipped() override { m_rvLog.push_back(std::string(m_sBlocName.GetText()) + " skipped"); }

    bool m_bIgnoreOnSkip = false;

private:
    void Log(const char* a_pszWhat, const oSCineBlocTime& a_rTime)
    {
        char acText[96];
        std::snprintf(acText, sizeof(acText), "%s %s %g/%g", m_sBlocName.GetText(), a_pszWhat, a_rTime.m_fDelta,
                      a_rTime.m_fLocalTime);
        m_rvLog.push_back(acText);
    }
    std::vector<std::string>& m_rvLog;
};

// Blocs live on the aligned heap, as the loader makes them.
template<class T, class... A>
T* NewBloc(A&&... a_Args)
{
    return new (oAlignedMalloc(sizeof(T), alignof(T) < 16 ? 16 : alignof(T))) T(std::forward<A>(a_Args)...);
}

struct oSEndCount
{
    int m_iCalls = 0;
    static void OnEnd(void* a_pContext, oCCinematicPlayer&) { ++static_cast<oSEndCount*>(a_pContext)->m_iCalls; }
};
} // namespace

TEST(oCCinematicPlayer, AdvancesDriveBlocsInOrderAndEndOrLoopAtTheDuration)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(2.0f);
    oCine.AddBloc(NewBloc<oCLogBloc>(vLog, "A", 0.5f, 0.25f));
    oCine.AddBloc(NewBloc<oCLogBloc>(vLog, "B", 0.0f, 1.0f));
    oSEndCount oEnd;
    oCCinematicPlayer& rPlayer = oCine.GetPlayer();
    rPlayer.AddEndCallback(&oEnd, &oSEndCount::OnEnd);

    rPlayer.Play(0.0f, false, true);
    EXPECT_EQ(vLog, (std::vector<std::string>{"B start 0/0", "B update 0/0"}));
    vLog.clear();
    // A crossed whole in one frame: started, updated, left and stopped; B
    // lands exactly on its end and keeps running one more advance.
    rPlayer.Update(1.0f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"A start 0.25/0.25", "A update 0.25/0.25", "A leave", "A stop",
                                              "B update 1/1"}));
    vLog.clear();
    // Held: the delta is ignored and nothing stops.
    rPlayer.Pause();
    rPlayer.Update(0.5f);
    EXPECT_FLOAT_EQ(rPlayer.GetTime(), 1.0f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"B update 0/1"}));
    rPlayer.Resume();
    vLog.clear();
    rPlayer.Update(5.0f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"B update 0/1", "B leave", "B stop"}));
    EXPECT_FALSE(rPlayer.IsPlaying());
    EXPECT_FALSE(rPlayer.IsHeld());
    EXPECT_EQ(rPlayer.GetTime(), 0.0f);
    EXPECT_EQ(oEnd.m_iCalls, 1);

    // Looping, a delta past twice the duration: 5.5 leaves 1.5 after the
    // first pass, driven from 0.
    vLog.clear();
    rPlayer.Play(0.0f, true);
    rPlayer.Update(5.5f);
    EXPECT_TRUE(rPlayer.IsPlaying());
    EXPECT_FLOAT_EQ(rPlayer.GetTime(), 1.5f);
    EXPECT_EQ(oEnd.m_iCalls, 1);
    // A hold survives nothing that stops the player.
    rPlayer.Pause();
    EXPECT_TRUE(rPlayer.Reset());
    EXPECT_FALSE(rPlayer.IsHeld());
    EXPECT_FALSE(oCine.GetBlocs()[0]->IsRunning());
    EXPECT_FALSE(oCine.GetBlocs()[1]->IsRunning());
}

TEST(oCCinematicPlayer, EdgeDeltasAndDurationsEndTheAdvance)
{
    const struct
    {
        float m_fDuration;
        float m_fDelta;
        bool m_bLoop;
        bool m_bPlaying;
        float m_fTime;
    } aCases[] = {
        {0.0f, 1.0f, false, true, 0.0f},    // duration 0 never ends
        {0.0f, 1.0f, true, true, 0.0f},
        {-1.0f, 1.0f, true, true, -1.0f},   // a damaged duration neither
        {1.0f, NAN, true, true, 0.0f},      // a delta that is no number is 0
        {1.0f, 1e30f, true, true, 0.0f},    // a huge delta wraps without a long loop
        {1.0f, 2.0f, true, true, 0.0f},     // lands on the end twice: wraps to 0
    };
    for (const auto& rCase : aCases)
    {
        oCCinematic oCine;
        oCine.SetDuration(rCase.m_fDuration);
        oCine.GetPlayer().Play(0.0f, rCase.m_bLoop);
        oCine.GetPlayer().Update(rCase.m_fDelta);
        EXPECT_EQ(oCine.GetPlayer().IsPlaying(), rCase.m_bPlaying) << rCase.m_fDuration << " " << rCase.m_fDelta;
        EXPECT_LE(oCine.GetPlayer().GetTime(), std::max(rCase.m_fDuration, 0.0f));
        if (std::isfinite(rCase.m_fDelta) && rCase.m_fDelta < 1e20f)
        {
            EXPECT_FLOAT_EQ(oCine.GetPlayer().GetTime(), rCase.m_fTime) << rCase.m_fDuration;
        }
    }
}

TEST(oCCinematic, StoredFormKeepsBlocsSortedAndCopiesCloneThem)
{
    oCCinematic oSource;
    oSource.SetDuration(3.0f);
    auto* pLate = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pLate->m_fStartTime = 2.0f;
    pLate->m_sBlocName = "LATE";
    auto* pMove = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pMove->m_fStartTime = 0.5f;
    pMove->m_fDuration = 2.0f;
    pMove->m_sBlocName = "MOVE_ANIM";
    oSource.AddBloc(pLate);
    oSource.AddBloc(pMove);
    oSource.GetPlayer().Play(1.0f, false, true);
    ASSERT_TRUE(pMove->IsRunning());

    for (const bool bBinary : {true, false})
    {
        oCCinematic oLoaded;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSource, sText));
            ASSERT_TRUE(LoadFromText(sText, &oLoaded));
        }
        ASSERT_EQ(oLoaded.GetBlocs().Count(), 2u);
        EXPECT_FLOAT_EQ(oLoaded.GetDuration(), 3.0f);
        EXPECT_EQ(oLoaded.GetBlocs()[0]->m_sBlocName, oCString("MOVE_ANIM"));
        EXPECT_EQ(oLoaded.GetBlocs()[0]->m_pCinematic, &oLoaded);
        EXPECT_FLOAT_EQ(oLoaded.GetBlocs()[0]->GetDuration(), 2.0f);
    }

    oCCinematic oCopy;
    oCopy.CopyFrom(oSource);
    auto* pCopy = dynamic_cast<oCBasicFloatRampCineBloc*>(oCopy.FindMoveAnimBloc());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pMove);
    EXPECT_FALSE(pCopy->IsRunning());
    EXPECT_EQ(pCopy->m_pCinematic, &oCopy);
    EXPECT_FALSE(oCopy.GetPlayer().IsPlaying());
    // Ramp (0, 0)-(1, 1) over the bloc's 2 s from 0.5 s.
    EXPECT_FLOAT_EQ(pCopy->EvaluateAtCinematicTime(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(pCopy->EvaluateAtCinematicTime(-4.0f), 0.0f);
    EXPECT_FLOAT_EQ(pCopy->EvaluateAtCinematicTime(9.0f), 1.0f);
    EXPECT_TRUE(oSource.GetPlayer().Reset());

    // The name must match exactly.
    pCopy->m_sBlocName = "MOVE_ANIMS";
    EXPECT_EQ(oCopy.FindMoveAnimBloc(), nullptr);
    pCopy->m_sBlocName = "move_anim";
    EXPECT_EQ(oCopy.FindMoveAnimBloc(), nullptr);
}

TEST(oCCinematic, RegistrationIsOnceAndAddedBlocsJoinIt)
{
    oCCinematic oCine;
    auto* pFirst = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    oCine.AddBloc(pFirst);
    EXPECT_FALSE(pFirst->IsRegistered());
    oCine.RegisterAll();
    EXPECT_TRUE(pFirst->IsRegistered());
    auto* pSecond = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pSecond->m_uTrack = 0;
    pSecond->m_fStartTime = -1.0f;
    oCine.AddBloc(pSecond);
    EXPECT_TRUE(pSecond->IsRegistered());
    EXPECT_EQ(oCine.GetBlocs()[0], pSecond);
    oCine.UnregisterAll();
    EXPECT_FALSE(pFirst->IsRegistered());
    EXPECT_FALSE(pSecond->IsRegistered());
    EXPECT_TRUE(oCine.RemoveBloc(pSecond));
    EXPECT_FALSE(oCine.RemoveBloc(pSecond));
    oDestroySerializable(pSecond);
}

TEST(oCCinematicPlayer, ASkipBringsPassedBlocsToTheirEndInTimeOrder)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(4.0f);
    // Bloc order: B (row 0) before A (row 1); time order: A first.
    auto* pA = NewBloc<oCLogBloc>(vLog, "A", 0.0f, 1.0f);
    pA->m_uTrack = 1;
    auto* pB = NewBloc<oCLogBloc>(vLog, "B", 1.5f, 0.5f);
    auto* pC = NewBloc<oCLogBloc>(vLog, "C", 2.5f, 1.0f);
    auto* pD = NewBloc<oCLogBloc>(vLog, "D", 0.5f, 0.25f);
    pD->m_bIgnoreOnSkip = true;
    auto* pE = NewBloc<oCLogBloc>(vLog, "E", 3.0f, 0.5f);
    for (oICineBloc* p : std::initializer_list<oICineBloc*>{pA, pB, pC, pD, pE})
        oCine.AddBloc(p);
    oSEndCount oEnd;
    oCCinematicPlayer& rPlayer = oCine.GetPlayer();
    rPlayer.AddEndCallback(&oEnd, &oSEndCount::OnEnd);
    rPlayer.Play(0.0f, false, true);
    rPlayer.Update(0.2f);
    vLog.clear();

    rPlayer.SkipTo(3.0f);
    EXPECT_TRUE(rPlayer.IsSkipPending());
    rPlayer.Update(0.1f);
    EXPECT_FALSE(rPlayer.IsSkipPending());
    // The advance to 0.3 first, then the skip: A ends, B runs whole, C is
    // clipped at the target and keeps running, E starts exactly there, D
    // ignores skips and the time lands on the target.
    EXPECT_EQ(vLog, (std::vector<std::string>{"A update 0.1/0.3", "A update 0/1", "A stop", "A skipped",
                                              "B start 0/0", "B update 0/0.5", "B stop", "B skipped", "C start 0/0",
                                              "E start 0/0", "C update 0/0.5", "E update 0/0"}));
    EXPECT_FLOAT_EQ(rPlayer.GetTime(), 3.0f);
    EXPECT_TRUE(pC->IsRunning());
    EXPECT_FALSE(pD->IsRunning());
    EXPECT_TRUE(rPlayer.IsPlaying());

    // A target at or below the play time does nothing and is dropped.
    vLog.clear();
    rPlayer.SkipTo(3.0f);
    rPlayer.Update(0.0f);
    EXPECT_FALSE(rPlayer.IsSkipPending());
    EXPECT_FLOAT_EQ(rPlayer.GetTime(), 3.0f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"C update 0/0.5", "E update 0/0"}));

    // To the duration: every running bloc ends, the play stops and the end
    // callbacks run once.
    vLog.clear();
    rPlayer.SkipTo(4.0f);
    rPlayer.Update(0.0f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"C update 0/0.5", "E update 0/0", "C update 0/1", "C stop",
                                              "C skipped", "E update 0/0.5", "E stop", "E skipped"}));
    EXPECT_FALSE(rPlayer.IsPlaying());
    EXPECT_EQ(rPlayer.GetTime(), 0.0f);
    EXPECT_EQ(oEnd.m_iCalls, 1);

    // A request on a stopped player is dropped by the next advance.
    rPlayer.SkipTo(2.0f);
    rPlayer.Advance(0.0f);
    EXPECT_FALSE(rPlayer.IsSkipPending());
    EXPECT_EQ(oEnd.m_iCalls, 1);
    EXPECT_TRUE(rPlayer.Reset());
}

TEST(oCCinematicPlayer, SetTimeDrivesOnlyTheBlocsAroundTheNewTime)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(4.0f);
    oCine.AddBloc(NewBloc<oCLogBloc>(vLog, "X", 0.5f, 0.5f));
    oCine.AddBloc(NewBloc<oCLogBloc>(vLog, "Y", 2.0f, 1.0f));
    oSEndCount oEnd;
    oCCinematicPlayer& rPlayer = oCine.GetPlayer();
    rPlayer.AddEndCallback(&oEnd, &oSEndCount::OnEnd);
    rPlayer.Play(0.0f, false);

    // X lies wholly before the last frame: never started.
    rPlayer.SetTime(2.5f, 0.125f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"Y start 0.125/0.5", "Y update 0.125/0.5"}));
    EXPECT_FLOAT_EQ(rPlayer.GetTime(), 2.5f);
    // Backwards: X starts at its start, Y is left and stopped.
    vLog.clear();
    rPlayer.SetTime(0.5f, 0.125f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"X start 0/0", "X update 0/0", "Y update 0/0", "Y leave", "Y stop"}));
    // Below 0 is 0; not a number too.
    rPlayer.SetTime(-3.0f, 0.0f);
    EXPECT_EQ(rPlayer.GetTime(), 0.0f);
    rPlayer.SetTime(NAN, NAN);
    EXPECT_EQ(rPlayer.GetTime(), 0.0f);
    EXPECT_EQ(oEnd.m_iCalls, 0);
    // Past the duration: the last frame reaches the end, which stops the
    // play and calls the end callbacks.
    rPlayer.SetTime(99.0f, 0.125f);
    EXPECT_FALSE(rPlayer.IsPlaying());
    EXPECT_EQ(oEnd.m_iCalls, 1);
    // A stopped player is advanced too.
    vLog.clear();
    rPlayer.SetTime(2.5f, 0.125f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"Y start 0.125/0.5", "Y update 0.125/0.5"}));
    EXPECT_FALSE(rPlayer.IsPlaying());
    EXPECT_TRUE(rPlayer.Reset());
}

namespace
{
struct oSGlobalCount
{
    std::vector<const oCCinematicPlayer*> m_vpPlayers;
    static void OnPlay(void* a_pContext, oCCinematicPlayer& a_rPlayer)
    {
        static_cast<oSGlobalCount*>(a_pContext)->m_vpPlayers.push_back(&a_rPlayer);
    }
};
} // namespace

TEST(oCCinematicPlayer, GlobalListenersHearTheFirstPlayOfEachPlayerInAScene)
{
    oSGlobalCount oHeard;
    oCCinematicPlayer::AddGlobalListener(&oHeard, &oSGlobalCount::OnPlay);
    oCCinematicPlayer::AddGlobalListener(&oHeard, &oSGlobalCount::OnPlay);
    oCGameScene oScene;
    oCCinematic oFirst, oSecond;
    oFirst.SetDuration(1.0f);
    oSecond.SetDuration(1.0f);

    // Without a scene nobody hears, and the play still counts as not told.
    oFirst.GetPlayer().Play(0.0f, false);
    EXPECT_TRUE(oHeard.m_vpPlayers.empty());
    EXPECT_FALSE(oFirst.GetPlayer().HasNotifiedGlobalListeners());
    oFirst.GetContext().m_pScene = &oScene;
    oSecond.GetContext().m_pScene = &oScene;
    // Once per player, however often it plays; the pair added twice is
    // told once.
    oFirst.GetPlayer().Play(0.0f, false);
    oFirst.GetPlayer().Play(0.5f, true);
    EXPECT_TRUE(oFirst.GetPlayer().IsPlaying());
    EXPECT_FLOAT_EQ(oFirst.GetPlayer().GetTime(), 0.5f);
    oSecond.GetPlayer().Play(0.0f, false);
    EXPECT_EQ(oHeard.m_vpPlayers,
              (std::vector<const oCCinematicPlayer*>{&oFirst.GetPlayer(), &oSecond.GetPlayer()}));

    oCCinematicPlayer::RemoveGlobalListener(&oHeard, &oSGlobalCount::OnPlay);
    oCCinematic oThird;
    oThird.GetContext().m_pScene = &oScene;
    oThird.GetPlayer().Play(0.0f, false);
    EXPECT_EQ(oHeard.m_vpPlayers.size(), 2u);
}

namespace
{
// Listeners of the first plays whose first one changes the list.
struct oSHostileListeners
{
    std::vector<std::string> m_vLog;
    bool m_bReAdd = false;
    static void First(void* a_p, oCCinematicPlayer&)
    {
        auto* p = static_cast<oSHostileListeners*>(a_p);
        p->m_vLog.push_back("first");
        if (!p->m_bReAdd)
            return;
        p->m_bReAdd = false;
        // Removed and listed again: it waits for the next first play.
        oCCinematicPlayer::RemoveGlobalListener(p, &Second);
        oCCinematicPlayer::AddGlobalListener(p, &Second);
    }
    static void Second(void* a_p, oCCinematicPlayer&) { static_cast<oSHostileListeners*>(a_p)->m_vLog.push_back("second"); }
};
} // namespace

// The listeners walk the kernel's re-entrant list: one removed and added
// again by an earlier one is the same pair by value, but a new entry: it is
// not called in that walk.
TEST(oCCinematicPlayer, AGlobalListenerRemovedAndAddedAgainWaitsForTheNextFirstPlay)
{
    oSHostileListeners oListeners;
    oListeners.m_bReAdd = true;
    oCCinematicPlayer::AddGlobalListener(&oListeners, &oSHostileListeners::First);
    oCCinematicPlayer::AddGlobalListener(&oListeners, &oSHostileListeners::Second);
    oCGameScene oScene;
    oCCinematic oFirst, oSecond;
    oFirst.GetContext().m_pScene = &oScene;
    oSecond.GetContext().m_pScene = &oScene;
    oFirst.GetPlayer().Play(0.0f, false);
    EXPECT_EQ(oListeners.m_vLog, std::vector<std::string>{"first"});
    oListeners.m_vLog.clear();
    oSecond.GetPlayer().Play(0.0f, false);
    const std::vector<std::string> vExpected = {"first", "second"};
    EXPECT_EQ(oListeners.m_vLog, vExpected);
    oCCinematicPlayer::RemoveGlobalListener(&oListeners, &oSHostileListeners::First);
    oCCinematicPlayer::RemoveGlobalListener(&oListeners, &oSHostileListeners::Second);
    (void)oFirst.GetPlayer().Reset();
    (void)oSecond.GetPlayer().Reset();
}
