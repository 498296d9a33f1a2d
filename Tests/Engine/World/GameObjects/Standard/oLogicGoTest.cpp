// The basic signal and the timer as a started scene runs them: what fires
// when, the update steps they join and leave, their stored forms and their
// restored states.

#include "../Calls/GameCallTestObjects.h"
#include "../States/GoStateTestObjects.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Kernel/Math/oRandom.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSequenceGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCConditionGo.h"
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"
#include "Engine/World/GameObjects/Standard/oCMultiToggleGo.h"
#include "Engine/World/GameObjects/Standard/oCToggleGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Engine/Script/oCScriptContext.h"
#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <limits>
#include <string>

namespace oLogicGoTest
{
// The journal's invoked calls, without the registration entries.
std::string Calls()
{
    // Each kept word is written with one space behind it, which is why the expected strings in the
    // tests end in a space. With the journal "reg:S S unreg:S " the result is "S ".
    std::string sOut;
    const std::string& rsJournal = GameCallJournal();
    std::size_t uAt = 0;
    while (uAt < rsJournal.size())
    {
        // A last word without a space behind it ends at the journal's size. uAt then moves to one
        // past the size, which ends the loop.
        std::size_t uEnd = rsJournal.find(' ', uAt);
        if (uEnd == std::string::npos)
            uEnd = rsJournal.size();
        const std::string sWord = rsJournal.substr(uAt, uEnd - uAt);
        // rfind with position 0 can match only at the start of the word, so this is a prefix test.
        // Entries such as "treg:t" pass it and stay in the result; the condition test strips those
        // itself.
        if (sWord.rfind("reg:", 0) != 0 && sWord.rfind("unreg:", 0) != 0)
            sOut += sWord + " ";
        uAt = uEnd + 1;
    }
    return sOut;
}

// A started scene with one level; objects are configured before they join
// it (joining a started scene registers and starts them).
class oCLogicGoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The journal is shared by all tests in the program, so entries left by an earlier test
        // have to go before this one compares its calls.
        GameCallJournal().clear();
        m_pLevel = m_oTest.NewLevel("L");
        // The scene starts while the level is still empty. An object added later is registered and
        // started by Join itself, so a test has to set its fields and signals before joining it.
        m_oTest.m_oScene.Start();
    }

    template <class C>
    C* New()
    {
        // Objects made here come from their meta class, and the tests give them back with
        // oDestroySerializable, after taking them out of the level if they had joined it.
        return static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
    }
    void Join(oCGameObject* a_pObject) { m_pLevel->m_oLevel.AddObject(a_pObject); }
    void Advance(float a_fDelta)
    {
        // A frame takes both the step and the new total time, so the total is carried on from the
        // scene's own clock. A step of 0 runs a frame without moving time.
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_oTest.m_oScene.GetGameTime().m_fTotal + a_fDelta});
    }
    bool HasStep(std::int32_t a_iPriority, std::uint32_t a_uId)
    {
        return m_oTest.m_oScene.GetMainScheduler().FindStep(a_iPriority, a_uId) != nullptr;
    }
    // Reads into a_pTo what a_pFrom saves, through a binary buffer or the
    // text form (a failure shows the text).
    static void CopyBySaving(oISerializable* a_pFrom, oISerializable* a_pTo, bool a_bBinary)
    {
        // The ASSERTs below return from this helper only. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE, since otherwise a test would go on comparing an object that was
        // never filled.
        if (a_bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(a_pFrom, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, a_pTo));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(a_pFrom, sText));
            ASSERT_TRUE(LoadFromText(sText, a_pTo)) << sText.GetText();
        }
    }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
};

// --- Basic signal ------------------------------------------------------------------------

TEST_F(oCLogicGoFixture, SignalFiresByItsTriggerFlags)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnStart;
        bool m_bFirstUpdate;
        bool m_bEveryFrame;
        std::string m_sAfterThreeFrames;
        bool m_bUpdatingAfter;
    };
    // The expected text covers the three timed frames. The zero-length frame after them updates
    // the signal as well, so the rows that fire every frame get one more "S " below. "start and
    // every update" thus ends with five calls: one from the start and four from the four frames.
    const oSCase aCases[] = {
        {"no trigger", false, false, false, "", false},
        {"on start only", true, false, false, "S ", false},
        {"first update only fires once", false, true, false, "S ", false},
        {"every update fires each frame", false, false, true, "S S S ", true},
        {"first and every update join once and fire each frame", false, true, true, "S S S ", true},
        {"start and every update", true, false, true, "S S S S ", true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        auto* pSignal = New<oCBasicSignalGo>();
        pSignal->m_bTriggerSignalOnStart = rCase.m_bOnStart;
        pSignal->m_bTriggerOnFirstUpdate = rCase.m_bFirstUpdate;
        pSignal->m_bTriggerEveryFrame = rCase.m_bEveryFrame;
        pSignal->m_oSignal.AddCall(NewTestCall("S"));
        Join(pSignal);
        EXPECT_EQ(Calls(), "") << "calls run from the call step, never inside the firing";
        for (int i = 0; i < 3; ++i)
            Advance(0.1f);
        // A firing of the last frame's step runs at the next call step.
        Advance(0.0f);
        std::string sExpected = rCase.m_sAfterThreeFrames;
        // Only the rows that are still in the update step fire in the extra frame. The start
        // trigger and the first-update trigger are spent by then and must not show up a second
        // time.
        if (rCase.m_bEveryFrame)
            sExpected += "S ";
        EXPECT_EQ(Calls(), sExpected);
        EXPECT_EQ(pSignal->IsUpdating(), rCase.m_bUpdatingAfter);
        // The object's own flag and the scheduler have to agree: a signal that fired on its first
        // update only has left the step, and with no other signal in the scene the step itself is
        // gone.
        EXPECT_EQ(HasStep(oCBasicSignalGo::UpdatePriority, oCBasicSignalGo::ClassId), rCase.m_bUpdatingAfter);
        m_pLevel->m_oLevel.RemoveObject(pSignal);
        oDestroySerializable(pSignal);
        // Each row joins a single signal, so its removal has to take the step along. A step that
        // stayed would also spoil the check in the next row.
        EXPECT_FALSE(HasStep(oCBasicSignalGo::UpdatePriority, oCBasicSignalGo::ClassId));
    }
}

// The start trigger fires although the signal starts disabled, which gives the first "S ".
// Sc_Trigger is then tried three times: while disabled, after Sc_Enable and after
// Sc_SetEnabled(false). Only the middle one fires, so the journal ends with two calls.
TEST_F(oCLogicGoFixture, SignalTriggerNeedsTheEnabledFlagButTheStartTriggerDoesNot)
{
    auto* pSignal = New<oCBasicSignalGo>();
    pSignal->m_bActiveOnStart = false;
    pSignal->m_bTriggerSignalOnStart = true;
    pSignal->m_oSignal.AddCall(NewTestCall("S"));
    Join(pSignal);
    Advance(0.1f);
    EXPECT_EQ(Calls(), "S ");
    pSignal->Sc_Trigger();
    Advance(0.1f);
    EXPECT_EQ(Calls(), "S ");
    pSignal->Sc_Enable();
    // Both triggers come before the next frame. The one made while enabled has queued its call
    // already, and disabling the signal afterwards does not take that call back.
    pSignal->Sc_Trigger();
    pSignal->Sc_SetEnabled(false);
    pSignal->Sc_Trigger();
    Advance(0.1f);
    EXPECT_EQ(Calls(), "S S ");
    EXPECT_FALSE(pSignal->IsUpdating());
}

// Disabling does not stop the per-update firing; a restored disabled state
// does, and enabling afterwards does not bring it back.
TEST_F(oCLogicGoFixture, SignalEveryUpdateStopsOnlyByARestoredDisabledState)
{
    auto* pSignal = New<oCBasicSignalGo>();
    pSignal->m_bTriggerEveryFrame = true;
    pSignal->m_oSignal.AddCall(NewTestCall("S"));
    Join(pSignal);
    // Sc_Disable clears the flag that Sc_Trigger looks at, but the signal stays in its update
    // step, so both frames below still fire.
    pSignal->Sc_Disable();
    Advance(0.1f);
    Advance(0.1f);
    EXPECT_EQ(Calls(), "S S ");
    oCGoStateBasicSignalGo oState;
    oState.m_bActive = false;
    // Unlike Sc_Disable, restoring a disabled state takes the signal out of the update step.
    // Sc_Enable below sets the flag again without joining the step, and the signal stays quiet.
    pSignal->LoadState(&oState);
    pSignal->Sc_Enable();
    GameCallJournal().clear();
    Advance(0.1f);
    Advance(0.1f);
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(pSignal->IsUpdating());
    // The two pieces of state can differ: the saved flag says enabled while IsUpdating is false.
    // The flag alone therefore does not tell whether a signal fires on updates.
    oCGoStateBasicSignalGo oSaved;
    pSignal->SaveState(&oSaved);
    EXPECT_TRUE(oSaved.m_bActive);
}

// The call has a delay of 1 s, so after a frame of 0.1 s it is still waiting when the signal
// leaves the level. The 2 s frame then passes its due time. A call that had stayed in the queue
// would show up in the journal there.
TEST_F(oCLogicGoFixture, SignalUnregisteredDropsItsQueuedCalls)
{
    auto* pSignal = New<oCBasicSignalGo>();
    pSignal->m_oSignal.AddCall(NewTestCall("S", 1.0f));
    pSignal->m_bTriggerEveryFrame = true;
    Join(pSignal);
    Advance(0.1f);
    m_pLevel->m_oLevel.RemoveObject(pSignal);
    EXPECT_FALSE(HasStep(oCBasicSignalGo::UpdatePriority, oCBasicSignalGo::ClassId));
    Advance(2.0f);
    EXPECT_EQ(Calls(), "");
    // The signal is destroyed only after the long frame, so the empty journal comes from the
    // removal from the level and not from the destructor.
    oDestroySerializable(pSignal);
}

// Each option is set to a chosen value and read into a fresh object, once per form. Neither object
// joins a level, so what is compared comes from the file alone.
TEST_F(oCLogicGoFixture, SignalStoresItsOptionsAndCalls)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCBasicSignalGo oSignal;
        oSignal.m_bActiveOnStart = false;
        oSignal.m_bTriggerSignalOnStart = true;
        oSignal.m_bTriggerEveryFrame = true;
        oSignal.m_bTriggerOnFirstUpdate = true;
        oSignal.m_oSignal.AddCall(NewTestCall("S", 0.5f));
        oCBasicSignalGo oRead;
        ASSERT_NO_FATAL_FAILURE(CopyBySaving(&oSignal, &oRead, bBinary));
        EXPECT_FALSE(oRead.m_bActiveOnStart);
        EXPECT_TRUE(oRead.m_bTriggerSignalOnStart);
        EXPECT_TRUE(oRead.m_bTriggerEveryFrame);
        EXPECT_TRUE(oRead.m_bTriggerOnFirstUpdate);
        ASSERT_EQ(oRead.m_oSignal.GetAttachedCalls().GetCount(), 1u);
        // The running flag belongs to a started signal. Reading the options does not set it.
        EXPECT_FALSE(oRead.m_bActive);
    }
}

// An older file lacks the later triggers: before minor version 1 both update
// triggers, at minor 1 the first-update trigger; they stay false.
TEST_F(oCLogicGoFixture, SignalReadsOlderVersionsWithoutTheLaterTriggers)
{
    struct oSCase
    {
        char m_cMinor;
        std::size_t m_uDropped; // trailing stored values the version lacks
        bool m_bEveryFrame;
        bool m_bFirstUpdate;
    };
    // The two later triggers are the last stored bools, the first-update trigger at the very end.
    // Version 1.0 lacks both, so two lines are dropped and both read as false. Version 1.1 lacks
    // only the last, so the every-frame trigger is still read as true.
    const oSCase aCases[] = {{'0', 2, false, false}, {'1', 1, true, false}, {'2', 0, true, true}};
    oCBasicSignalGo oSignal;
    oSignal.m_bTriggerSignalOnStart = true;
    oSignal.m_bTriggerEveryFrame = true;
    oSignal.m_bTriggerOnFirstUpdate = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSignal, sText));
    // The text must match what the writer puts out for this class, id and version. If the class
    // gets a new version, this string and the table above have to follow.
    const std::string sClass = "oCBasicSignalGo[8100](1.2)";
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_cMinor);
        std::string sFile(sText.GetText());
        const std::size_t uAt = sFile.find(sClass);
        ASSERT_NE(uAt, std::string::npos) << sFile;
        // The class text ends in "2)", so size minus 2 is the place of the minor version digit.
        // Changing that one character makes the reader take the path for the older version.
        sFile[uAt + sClass.size() - 2] = rCase.m_cMinor;
        for (std::size_t i = 0; i < rCase.m_uDropped; ++i)
        {
            // The search runs from the end, so each pass removes the last bool line that is left.
            // The erased range starts at the line break before it and stops short of the one after
            // it, which keeps the remaining lines whole.
            const std::size_t uLast = sFile.rfind("\nb|(null)=");
            const std::size_t uEnd = sFile.find('\n', uLast + 1);
            ASSERT_NE(uLast, std::string::npos) << sFile;
            sFile.erase(uLast, uEnd - uLast);
        }
        oCBasicSignalGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oRead)) << sFile;
        EXPECT_TRUE(oRead.m_bTriggerSignalOnStart);
        EXPECT_EQ(oRead.m_bTriggerEveryFrame, rCase.m_bEveryFrame);
        EXPECT_EQ(oRead.m_bTriggerOnFirstUpdate, rCase.m_bFirstUpdate);
    }
}

// --- Timer ---------------------------------------------------------------------------------

oCTimerGo* NewTimer(float a_fDuration, std::uint32_t a_uLoops)
{
    // The timer comes back outside any level, so the caller can still change its options before
    // joining it. The tags "loop" and "all" tell in the journal which of the two signals fired.
    auto* pTimer = static_cast<oCTimerGo*>(oCreateSerializable(oCTimerGo::GetStaticMetaClass()));
    pTimer->m_fLoopDuration = a_fDuration;
    pTimer->m_uLoopsCount = a_uLoops;
    pTimer->m_oOneLoopEndSignal.AddCall(NewTestCall("loop"));
    pTimer->m_oAllLoopsEndSignal.AddCall(NewTestCall("all"));
    return pTimer;
}

// The last loop fires the one-loop signal, then the all-loops signal; their
// calls are due at the same time, so the later firing's call runs first.
TEST_F(oCLogicGoFixture, TimerEndsOneLoopAFrameAndFiresBothSignalsAtTheLast)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLoops;
        std::vector<float> m_vfFrames;
        std::string m_sExpected;
        std::uint32_t m_uLeft;
    };
    // A loop lasts 1 s in these rows. A frame of 5 s still ends only one loop, and the time beyond
    // it is lost: the next loop starts with its full second, so 0.9 s more leaves it unfinished
    // and 1.0 s ends it. The closing frame of length 0 lets calls that are still queued run
    // without moving the timer.
    const oSCase aCases[] = {
        {"one loop: both signals", 1, {0.5f, 0.5f, 0.0f}, "all loop ", 0},
        {"not yet at the end", 2, {0.9f, 0.0f}, "", 2},
        {"a frame of several loops ends one", 3, {5.0f, 0.0f}, "loop ", 2},
        {"the next loop has its full duration", 3, {5.0f, 0.9f, 0.0f}, "loop ", 2},
        {"and ends after it", 3, {5.0f, 1.0f, 0.0f}, "loop loop ", 1},
        {"three loops", 3, {1.0f, 1.0f, 1.0f, 0.0f}, "loop loop all loop ", 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        oCTimerGo* pTimer = NewTimer(1.0f, rCase.m_uLoops);
        // With this flag the timer begins while it joins the started scene, which is why it is
        // expected in its update step before the first frame.
        pTimer->m_bBeginOnGameStart = true;
        Join(pTimer);
        EXPECT_TRUE(pTimer->IsUpdating());
        for (float fDelta : rCase.m_vfFrames)
            Advance(fDelta);
        EXPECT_EQ(Calls(), rCase.m_sExpected);
        EXPECT_EQ(pTimer->Sc_GetRunLoopsLeft(), rCase.m_uLeft);
        EXPECT_EQ(pTimer->IsUpdating(), rCase.m_uLeft != 0);
        EXPECT_EQ(HasStep(oCTimerGo::UpdatePriority, oCTimerGo::ClassId), rCase.m_uLeft != 0);
        // A finished run goes back to idle values: a duration of -1 and no loops done, not the
        // number it has just completed. While it runs, the total stays at the count it began with,
        // for example 3 with one loop done and two left.
        if (rCase.m_uLeft == 0)
        {
            EXPECT_EQ(pTimer->m_fRunLoopsDuration, -1.0f);
            EXPECT_EQ(pTimer->Sc_GetRunLoopsDone(), 0u);
        }
        else
            EXPECT_EQ(pTimer->Sc_GetRunLoopsTotal(), rCase.m_uLoops);
        m_pLevel->m_oLevel.RemoveObject(pTimer);
        oDestroySerializable(pTimer);
    }
}

// The first second ends one loop and the next half second leaves the second loop half done.
// Sc_Begin then starts over: none done, three left and a full second on the clock instead of the
// remaining 0.5 s. After Sc_End even 5 s bring no signal, so the journal keeps only the call of
// the first loop.
TEST_F(oCLogicGoFixture, TimerBeginRestartsAndEndFiresNothing)
{
    oCTimerGo* pTimer = NewTimer(1.0f, 3);
    Join(pTimer);
    EXPECT_FALSE(pTimer->IsUpdating()) << "no begin on start";
    pTimer->Sc_Begin();
    Advance(1.0f);
    Advance(0.5f);
    EXPECT_EQ(pTimer->Sc_GetRunLoopsDone(), 1u);
    pTimer->Sc_Begin();
    EXPECT_EQ(pTimer->Sc_GetRunLoopsDone(), 0u);
    EXPECT_EQ(pTimer->Sc_GetRunLoopsLeft(), 3u);
    EXPECT_EQ(pTimer->m_fCurrentLoopTimeLeft, 1.0f);
    pTimer->Sc_End();
    Advance(5.0f);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "loop ");
    EXPECT_FALSE(pTimer->IsUpdating());
    EXPECT_FALSE(HasStep(oCTimerGo::UpdatePriority, oCTimerGo::ClassId));
}

// Signed counts; a total below 1 ends the run, one above the largest count
// stays at it.
TEST_F(oCLogicGoFixture, TimerAddsSignedLoopCounts)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLeft; // 0: idle
        std::int32_t m_iCount;
        std::int32_t m_iResult;
        std::uint32_t m_uLeftAfter;
    };
    // The count is unsigned while the answer is signed, so the two are limited separately.
    // 2147483600 plus 52 is kept as 2147483652, but the answer stops at 2147483647. With 47 added
    // both are 2147483647, and with 46 both are one less. 4294967290 plus 100 does not fit 32
    // bits, so the count stays at 4294967294.
    const oSCase aCases[] = {
        {"idle: nothing, not started", 0, 3, 0, 0},
        {"2 and 3", 2, 3, 5, 5},
        {"2 and -1", 2, -1, 1, 1},
        {"2 and -2 ends", 2, -2, 0, 0},
        {"2 and the lowest count ends", 2, std::numeric_limits<std::int32_t>::min(), 0, 0},
        {"saturates at the largest count", 4294967290u, 100, 2147483647, 4294967294u},
        {"beyond the signed answer", 2147483600u, 52, 2147483647, 2147483652u},
        {"the largest signed answer", 2147483600u, 47, 2147483647, 2147483647u},
        {"below it", 2147483600u, 46, 2147483646, 2147483646u},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCTimerGo* pTimer = NewTimer(1.0f, 2);
        Join(pTimer);
        // Sc_Begin has to come first, because it sets the loops left from the timer's count of 2.
        // The row's own number is written over that afterwards. Rows with 0 leave the timer idle,
        // and adding loops must not start it.
        if (rCase.m_uLeft != 0)
        {
            pTimer->Sc_Begin();
            pTimer->m_uRunLoopsLeft = rCase.m_uLeft;
        }
        EXPECT_EQ(pTimer->Sc_AddRunLoopsLeft(rCase.m_iCount), rCase.m_iResult);
        EXPECT_EQ(pTimer->Sc_GetRunLoopsLeft(), rCase.m_uLeftAfter);
        // A count that falls to 0 takes the timer out of its update step at once, without waiting
        // for a frame.
        EXPECT_EQ(pTimer->IsUpdating(), rCase.m_uLeftAfter != 0);
        m_pLevel->m_oLevel.RemoveObject(pTimer);
        oDestroySerializable(pTimer);
    }
    EXPECT_EQ(Calls(), "") << "adding loops fires nothing";
}

// A count of 0 is stored and read back as 0, not raised to 1. Joined to a started scene with the
// begin flag set, such a timer does not run and does not enter the update step.
TEST_F(oCLogicGoFixture, TimerStoresItsValuesAsGivenAndACountOf0NeverBegins)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCTimerGo* pTimer = NewTimer(2.5f, 0);
        pTimer->m_bBeginOnGameStart = true;
        pTimer->m_bLog = true;
        auto* pRead = New<oCTimerGo>();
        ASSERT_NO_FATAL_FAILURE(CopyBySaving(pTimer, pRead, bBinary));
        // The source goes before the comparisons, so the values and the attached calls have to
        // belong to the timer that was read.
        oDestroySerializable(pTimer);
        EXPECT_EQ(pRead->m_fLoopDuration, 2.5f);
        EXPECT_EQ(pRead->m_uLoopsCount, 0u);
        EXPECT_TRUE(pRead->m_bBeginOnGameStart);
        EXPECT_TRUE(pRead->m_bLog);
        EXPECT_EQ(pRead->m_oOneLoopEndSignal.GetAttachedCalls().GetCount(), 1u);
        EXPECT_EQ(pRead->m_oAllLoopsEndSignal.GetAttachedCalls().GetCount(), 1u);
        Join(pRead);
        EXPECT_FALSE(pRead->Sc_IsRunning());
        EXPECT_FALSE(pRead->IsUpdating());
        m_pLevel->m_oLevel.RemoveObject(pRead);
        oDestroySerializable(pRead);
    }
}

// A saved game restores the counters without firing, and the run goes on
// from the restored time.
TEST_F(oCLogicGoFixture, TimerRestoresItsRunWithoutFiring)
{
    oCTimerGo* pTimer = NewTimer(1.0f, 5);
    Join(pTimer);
    // The state describes the last of five loops: four done, one left and 0.25 s to go. The frame
    // of length 0 shows that the load itself queued nothing. The next 0.25 s ends the loop, and as
    // it is the last one both signals fire.
    oCTimerGoState oState;
    oState.m_uRunLoopsLeft = 1;
    oState.m_uRunLoopDone = 4;
    oState.m_fRunLoopsDuration = 1.0f;
    oState.m_fCurrentLoopTimeLeft = 0.25f;
    pTimer->LoadState(&oState);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(pTimer->IsUpdating());
    Advance(0.25f);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "all loop ");
    EXPECT_FALSE(pTimer->IsUpdating());
}

// A state whose time or duration is not finite would never end its loop or
// would restart it for ever: it loads idle, out of the step, whether the
// timer ran before or not.
TEST_F(oCLogicGoFixture, TimerStateThatCannotEndLoadsIdle)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLeft;
        float m_fDuration;
        float m_fTimeLeft;
    };
    // A time left that is infinite or not a number does not reach zero by subtraction, since any
    // comparison with a NaN is false and infinity minus a step stays infinite. A bad duration
    // would strike when the next loop takes it over. The last row is finite but has no loop left
    // to spend its time on.
    const oSCase aCases[] = {
        {"infinite time left", 2, 1.0f, fInf},
        {"time left not a number", 2, 1.0f, fNan},
        {"infinite duration", 2, fInf, 0.5f},
        {"duration not a number", 2, fNan, 0.5f},
        {"time left without a loop left", 0, 1.0f, 0.5f},
    };
    for (const oSCase& rCase : aCases)
    {
        // The running variant matters because Sc_Begin has put the timer into the update step by
        // then. The load has to take it out again and not only refuse the new values.
        for (bool bRunning : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bRunning ? ", running" : ", idle"));
            oCTimerGo* pTimer = NewTimer(1.0f, 3);
            Join(pTimer);
            if (bRunning)
                pTimer->Sc_Begin();
            oCTimerGoState oState;
            oState.m_uRunLoopsLeft = rCase.m_uLeft;
            oState.m_uRunLoopDone = 1;
            oState.m_fRunLoopsDuration = rCase.m_fDuration;
            oState.m_fCurrentLoopTimeLeft = rCase.m_fTimeLeft;
            pTimer->LoadState(&oState);
            EXPECT_FALSE(pTimer->Sc_IsRunning());
            EXPECT_FALSE(pTimer->IsUpdating());
            EXPECT_FALSE(HasStep(oCTimerGo::UpdatePriority, oCTimerGo::ClassId));
            // A refused state leaves the idle values, not a mix: the duration is -1 as after a
            // finished run, and the stored time left is dropped.
            EXPECT_EQ(pTimer->m_fRunLoopsDuration, -1.0f);
            EXPECT_EQ(pTimer->m_fCurrentLoopTimeLeft, 0.0f);
            m_pLevel->m_oLevel.RemoveObject(pTimer);
            oDestroySerializable(pTimer);
        }
    }
}

// --- Toggle and multi-toggle ----------------------------------------------------------------
//
// A change fires the toggle signal, then the value's signal; both calls are
// due at once, so the journal shows the value's call ("0" to "3") before the
// toggle's ("T").

oCToggleGo* NewToggle(bool a_bInit)
{
    // The initial value is set before the toggle joins a level, since it takes effect at the
    // start. The tags "T", "0" and "1" name the toggle signal and the two value signals.
    auto* pToggle = static_cast<oCToggleGo*>(oCreateSerializable(oCToggleGo::GetStaticMetaClass()));
    pToggle->m_bInitValue = a_bInit;
    pToggle->m_oCallToggle.AddCall(NewTestCall("T"));
    pToggle->m_oCallFalse.AddCall(NewTestCall("0"));
    pToggle->m_oCallTrue.AddCall(NewTestCall("1"));
    return pToggle;
}

TEST_F(oCLogicGoFixture, ToggleFiresOnChangesOnly)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bInit;
        void (*m_pfnDo)(oCToggleGo&);
        std::string m_sExpected;
        bool m_bValue;
    };
    // Setting the value that is already held fires nothing, so two Sc_SetValueOn calls give one "1
    // T ". Sc_ToggleValue always changes the value and so fires each time.
    const oSCase aCases[] = {
        {"start fires nothing", true, [](oCToggleGo&) {}, "", true},
        {"the value held", false, [](oCToggleGo& r) { r.Sc_SetValue(false); }, "", false},
        {"set on", false, [](oCToggleGo& r) { r.Sc_SetValueOn(); }, "1 T ", true},
        {"set on twice", false, [](oCToggleGo& r) { r.Sc_SetValueOn(); r.Sc_SetValueOn(); }, "1 T ", true},
        {"set off", true, [](oCToggleGo& r) { r.Sc_SetValueOff(); }, "0 T ", false},
        {"toggle always fires (the later change's calls first)", false,
         [](oCToggleGo& r) { r.Sc_ToggleValue(); r.Sc_ToggleValue(); }, "0 T 1 T ", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        oCToggleGo* pToggle = NewToggle(rCase.m_bInit);
        Join(pToggle);
        rCase.m_pfnDo(*pToggle);
        // One frame runs after the whole row. Changes made in a row are due together and appear
        // with the latest first: off to on to off reads "0 T 1 T ".
        Advance(0.1f);
        EXPECT_EQ(Calls(), rCase.m_sExpected);
        EXPECT_EQ(pToggle->Sc_GetValueIsOn(), rCase.m_bValue);
        EXPECT_EQ(pToggle->Sc_GetValueIsOff(), !rCase.m_bValue);
        m_pLevel->m_oLevel.RemoveObject(pToggle);
        oDestroySerializable(pToggle);
    }
}

// Level scripts drive a toggle through the script bridge, and a script that
// still holds the toggle after it was destroyed gets a script exception.
TEST_F(oCLogicGoFixture, ScriptsDriveTheToggleThroughItsScriptMethods)
{
    GameCallJournal().clear();
    oCToggleGo* pToggle = NewToggle(false);
    Join(pToggle);
    oCScriptContext oContext;
    oContext.AcquireMachine();
    // The script makes four changes in one call: on, toggled to off, set by 2.5 to on, and off
    // again. It keeps the value after each of the first three in its own table, where the checks
    // below look for it.
    ASSERT_TRUE(oContext.Compile(oCString("this.Use = function() { t = this.toggle; t.SetValueOn();"
                                          " this.on = t.GetValueIsOn(); t.ToggleValue(); this.off = t.GetValueIsOff();"
                                          " t.SetValue(2.5); this.last = t.GetValueIsOn(); t.SetValueOff(); };"
                                          "this.Again = function() { this.again = this.toggle.GetValueIsOn(); };"),
                                 oCString("toggle.gm")));
    oContext.SetObject("toggle", oCTypedPtr(pToggle, pToggle->GetMetaClass()));
    ASSERT_EQ(oContext.CallFunction("Use"), oCScriptContext::oECall::Ran);
    EXPECT_FALSE(oContext.HasFailed());
    oCScriptTable* pTable = oContext.GetTable();
    EXPECT_EQ(pTable->Get("on").m_iInt, 1);
    EXPECT_EQ(pTable->Get("off").m_iInt, 1);
    EXPECT_EQ(pTable->Get("last").m_iInt, 1) << "a number that is not 0 is true";
    EXPECT_FALSE(pToggle->Sc_GetValueIsOn());
    Advance(0.1f);
    // The four changes were all made before this frame, so the journal shows them from last to
    // first: off, on, off, on.
    EXPECT_EQ(Calls(), "0 T 1 T 0 T 1 T ");
    m_pLevel->m_oLevel.RemoveObject(pToggle);
    oDestroySerializable(pToggle);
    // The call still answers Ran, because the function was found and started. The error shows only
    // in HasFailed, and "again" stays null because the script stopped before its assignment.
    ASSERT_EQ(oContext.CallFunction("Again"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oContext.HasFailed());
    EXPECT_TRUE(pTable->Get("again").IsNull());
}

// The restored value is the opposite of the initial one, so the load really changes it. The change
// fires neither the toggle signal nor the value's signal, and a state saved afterwards holds the
// restored value.
TEST_F(oCLogicGoFixture, ToggleRestoresItsValueWithoutFiring)
{
    oCToggleGo* pToggle = NewToggle(false);
    Join(pToggle);
    oCToggleGoState oState;
    oState.m_bCurrentValue = true;
    pToggle->LoadState(&oState);
    Advance(0.1f);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(pToggle->Sc_GetValueIsOn());
    oCToggleGoState oSaved;
    pToggle->SaveState(&oSaved);
    EXPECT_TRUE(oSaved.m_bCurrentValue);
}

// Before minor version 1 the file has no toggle signal.
TEST_F(oCLogicGoFixture, ToggleReadsBothVersions)
{
    oCToggleGo* pToggle = NewToggle(true);
    // With its call removed, the toggle signal is stored as the empty form that the test can
    // search for. The signals for true and false keep one call each, so the search finds the
    // toggle signal's text and not theirs.
    ASSERT_TRUE(pToggle->m_oCallToggle.Clear());
    oCString sText;
    ASSERT_TRUE(SaveToText(pToggle, sText));
    oDestroySerializable(pToggle);
    const std::string sClass = "oCToggleGo[6110](1.1)";
    const std::string sEmptySignal = "u|(null)=1\nu|Vector.Length=0\nu|(null)=1\nb|(null)=0\n";
    for (bool bOld : {false, true})
    {
        SCOPED_TRACE(bOld ? "1.0" : "1.1");
        std::string sFile(sText.GetText());
        if (bOld)
        {
            const std::size_t uClass = sFile.find(sClass);
            const std::size_t uSignal = sFile.find(sEmptySignal);
            ASSERT_TRUE(uClass != std::string::npos && uSignal != std::string::npos) << sFile;
            // Both edits belong together. The digit tells the reader that the toggle signal is
            // absent, and the lines that follow have to match that, or the reader would take the
            // wrong values for the next signal.
            sFile[uClass + sClass.size() - 2] = '0';
            sFile.erase(uSignal, sEmptySignal.size());
        }
        auto* pRead = New<oCToggleGo>();
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), pRead)) << sFile;
        EXPECT_TRUE(pRead->m_bInitValue);
        EXPECT_EQ(pRead->m_oCallToggle.GetAttachedCalls().GetCount(), 0u);
        // One call in each value signal shows that the reader stayed in step after the missing
        // signal. If it had read one signal too many or too few, these counts would be off.
        EXPECT_EQ(pRead->m_oCallTrue.GetAttachedCalls().GetCount(), 1u);
        EXPECT_EQ(pRead->m_oCallFalse.GetAttachedCalls().GetCount(), 1u);
        oDestroySerializable(pRead);
    }
}

oCMultiToggleGo* NewMultiToggle(std::uint32_t a_uInit, std::uint32_t a_uMax)
{
    auto* pToggle = static_cast<oCMultiToggleGo*>(oCreateSerializable(oCMultiToggleGo::GetStaticMetaClass()));
    // The two numbers are stored in the fields as given, even when they lie outside the range 0 to
    // 3. Tests use that to see what the start and the reader make of them.
    pToggle->m_uInitValue = a_uInit;
    pToggle->m_uMaxValue = a_uMax;
    pToggle->m_oCallToggle.AddCall(NewTestCall("T"));
    pToggle->m_oCall0.AddCall(NewTestCall("0"));
    pToggle->m_oCall1.AddCall(NewTestCall("1"));
    pToggle->m_oCall2.AddCall(NewTestCall("2"));
    pToggle->m_oCall3.AddCall(NewTestCall("3"));
    return pToggle;
}

TEST_F(oCLogicGoFixture, MultiToggleStepsLoopsAndRefuses)
{
    using Do = void (*)(oCMultiToggleGo&);
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uInit;
        std::uint32_t m_uMax;
        // The frame after each operation makes the journal follow the order of the operations.
        // Within one frame the value's call still comes before the toggle signal's.
        std::vector<Do> m_vOps; // a frame after each
        std::string m_sExpected;
        std::uint32_t m_uValue;
    };
    const Do IncLoop = [](oCMultiToggleGo& r) { r.Sc_IncreaseValueLoop(); };
    const Do DecLoop = [](oCMultiToggleGo& r) { r.Sc_DecreaseValueLoop(); };
    // A value above the maximum is refused, not lowered to it: Sc_SetValue3 with a maximum of 2
    // leaves the value at 1. The plain steps stop at the ends, while the loop versions go round,
    // from 3 to 0 or from 0 to 3. With a maximum of 0 there is no other value, so even a forced
    // change does nothing.
    const oSCase aCases[] = {
        {"the value held", 1, 3, {[](oCMultiToggleGo& r) { r.Sc_SetValue(1); }}, "", 1},
        {"above the maximum", 1, 2, {[](oCMultiToggleGo& r) { r.Sc_SetValue3(); }}, "", 1},
        {"set the maximum", 0, 2, {[](oCMultiToggleGo& r) { r.Sc_SetValueMax(); }}, "2 T ", 2},
        {"increase at the maximum", 3, 3, {[](oCMultiToggleGo& r) { r.Sc_IncreaseValue(); }}, "", 3},
        {"decrease at 0", 0, 3, {[](oCMultiToggleGo& r) { r.Sc_DecreaseValue(); }}, "", 0},
        {"increase, decrease", 1, 3, {[](oCMultiToggleGo& r) { r.Sc_IncreaseValue(); }, [](oCMultiToggleGo& r) { r.Sc_DecreaseValue(); }},
         "2 T 1 T ", 1},
        {"loop up", 0, 3, {IncLoop, IncLoop, IncLoop, IncLoop},
         "1 T 2 T 3 T 0 T ", 0},
        {"loop down", 0, 3, {DecLoop, DecLoop, DecLoop, DecLoop},
         "3 T 2 T 1 T 0 T ", 0},
        {"maximum 0: loops do nothing", 0, 0, {IncLoop, DecLoop}, "", 0},
        {"maximum 0: a random value is 0", 0, 0, {[](oCMultiToggleGo& r) { r.Sc_RandomValue(); }}, "", 0},
        {"maximum 0: no forced change", 0, 0, {[](oCMultiToggleGo& r) { r.Sc_RandomValueForceChange(); }}, "", 0},
        {"start at the smaller of start value and maximum", 2, 1, {}, "", 1},
        // A maximum of 4 (reflection allows it) has no value signal.
        {"a change to 4 fires the toggle signal only", 0, 4, {[](oCMultiToggleGo& r) { r.Sc_SetValue(4); }}, "T ",
         4},
        {"looping to 4 and back", 3, 4, {IncLoop, IncLoop},
         "T 0 T ", 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        oCMultiToggleGo* pToggle = NewMultiToggle(rCase.m_uInit, rCase.m_uMax);
        // Joining starts the toggle at its initial value without firing. An initial value of 2
        // with a maximum of 1 starts at 1, and the journal stays empty.
        Join(pToggle);
        for (Do pfnOp : rCase.m_vOps)
        {
            pfnOp(*pToggle);
            Advance(0.1f);
        }
        EXPECT_EQ(Calls(), rCase.m_sExpected);
        EXPECT_EQ(pToggle->Sc_GetValue(), rCase.m_uValue);
        EXPECT_EQ(pToggle->Sc_GetValueInt(), static_cast<std::int32_t>(rCase.m_uValue));
        m_pLevel->m_oLevel.RemoveObject(pToggle);
        oDestroySerializable(pToggle);
    }
}

TEST_F(oCLogicGoFixture, MultiToggleForcedRandomChangeAlwaysChanges)
{
    // The fixed seed makes the random values the same in every run, so a failure can be repeated.
    oSRand(7);
    oCMultiToggleGo* pToggle = NewMultiToggle(0, 1);
    Join(pToggle);
    for (int i = 0; i < 6; ++i)
    {
        pToggle->Sc_RandomValueForceChange();
        Advance(0.1f);
    }
    // With a maximum of 1 there is only one other value, so a forced change has to alternate
    // whatever the random numbers are. Six changes from 0 give 1, 0, 1, 0, 1, 0.
    EXPECT_EQ(Calls(), "1 T 0 T 1 T 0 T 1 T 0 T ");
    // With four possible values the exact result is not predicted. Each forced change only has to
    // differ from the value before it and stay at 3 or below. The plain random call in between may
    // keep the value, so uBefore is read anew each round.
    pToggle->m_uMaxValue = 3;
    for (int i = 0; i < 20; ++i)
    {
        const std::uint32_t uBefore = pToggle->Sc_GetValue();
        pToggle->Sc_RandomValueForceChange();
        EXPECT_NE(pToggle->Sc_GetValue(), uBefore);
        EXPECT_LE(pToggle->Sc_GetValue(), 3u);
        pToggle->Sc_RandomValue();
        EXPECT_LE(pToggle->Sc_GetValue(), 3u);
    }
}

// A read keeps the maximum at 3 at most and the start value at the maximum
// at most; a restored value above the maximum becomes it, silently.
TEST_F(oCLogicGoFixture, MultiToggleReadsAndRestoresWithinItsMaximum)
{
    struct oSCase
    {
        std::uint32_t m_uInit;
        std::uint32_t m_uMax;
        std::uint32_t m_uReadInit;
        std::uint32_t m_uReadMax;
    };
    // The maximum is limited first and the start value then follows the limited maximum. 5 of 7
    // becomes 3 of 3, and 2 of 4 becomes 2 of 3. With 3 of 1 the maximum is fine and only the
    // start value drops, to 1.
    const oSCase aCases[] = {{5, 7, 3, 3}, {2, 4, 2, 3}, {3, 1, 1, 1}, {0, 0, 0, 0}, {1, 2, 1, 2}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_uInit << "/" << rCase.m_uMax);
        oCMultiToggleGo* pToggle = NewMultiToggle(rCase.m_uInit, rCase.m_uMax);
        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(pToggle, vBytes));
        oDestroySerializable(pToggle);
        auto* pRead = New<oCMultiToggleGo>();
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
        EXPECT_EQ(pRead->m_uInitValue, rCase.m_uReadInit);
        EXPECT_EQ(pRead->m_uMaxValue, rCase.m_uReadMax);
        // The signal for 3 keeps its call even when the maximum is below 3. Limiting the numbers
        // does not touch the signals.
        EXPECT_EQ(pRead->m_oCall3.GetAttachedCalls().GetCount(), 1u);
        oDestroySerializable(pRead);
    }
    oCMultiToggleGo* pToggle = NewMultiToggle(0, 2);
    Join(pToggle);
    oCMultiToggleGoState oState;
    // The state asks for 3 while the maximum is 2, so 2 is taken. The second load uses 1, which is
    // within range and applies as it is. Both loads change the value, yet the journal stays empty.
    oState.m_uCurrentValue = 3;
    pToggle->LoadState(&oState);
    EXPECT_EQ(pToggle->Sc_GetValue(), 2u);
    oState.m_uCurrentValue = 1;
    pToggle->LoadState(&oState);
    EXPECT_TRUE(pToggle->Sc_IsValue1());
    Advance(0.1f);
    EXPECT_EQ(Calls(), "");
    oCMultiToggleGoState oSaved;
    pToggle->SaveState(&oSaved);
    EXPECT_EQ(oSaved.m_uCurrentValue, 1u);
}

// --- Condition ------------------------------------------------------------------------------

TEST_F(oCLogicGoFixture, ConditionFiresOneSignalByItsTestsOutcome)
{
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iAnswer; // -2: no test; -1: cannot evaluate
        bool m_bNegate;
        std::string m_sExpected;
    };
    // Without a test, or with one that cannot be evaluated, neither signal fires; such a result
    // does not count as false. Negation swaps the outcomes, so a negated true answer fires the
    // signal for false.
    const oSCase aCases[] = {
        {"no test", -2, false, ""},
        {"cannot evaluate", -1, false, ""},
        {"true", 1, false, "yes "},
        {"false", 0, false, "no "},
        {"negated true", 1, true, "no "},
        {"negated false", 0, true, "yes "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        auto* pCondition = New<oCConditionGo>();
        pCondition->m_oCallTrue.AddCall(NewTestCall("yes"));
        pCondition->m_oCallFalse.AddCall(NewTestCall("no"));
        // The value -2 stands for a probe left without a test, so none is attached. The other
        // answers, -1 included, go into a test tagged "t".
        if (rCase.m_iAnswer != -2)
            pCondition->m_oProbe.SetTest(NewTestTest("t", rCase.m_iAnswer, rCase.m_bNegate));
        Join(pCondition);
        pCondition->Sc_TriggerIn();
        Advance(0.1f);
        std::string sCalls = Calls();
        // The evaluations' own journal entries are not calls.
        for (std::size_t uAt; (uAt = sCalls.find("evalt ")) != std::string::npos;)
            sCalls.erase(uAt, 6);
        for (std::size_t uAt; (uAt = sCalls.find("treg:t ")) != std::string::npos;)
            sCalls.erase(uAt, 7);
        EXPECT_EQ(sCalls, rCase.m_sExpected);
        m_pLevel->m_oLevel.RemoveObject(pCondition);
        oDestroySerializable(pCondition);
    }
}

// Before minor version 1 the probe follows the true signal directly.
TEST_F(oCLogicGoFixture, ConditionReadsBothVersions)
{
    auto* pCondition = New<oCConditionGo>();
    pCondition->m_oCallTrue.AddCall(NewTestCall("yes"));
    // The false signal is left without calls, so its stored form is the empty text searched for
    // below. The test is negated, which differs from a plain test and shows later that the probe
    // was read from the right place.
    pCondition->m_oProbe.SetTest(NewTestTest("t", 1, true));
    oCString sText;
    ASSERT_TRUE(SaveToText(pCondition, sText));
    oDestroySerializable(pCondition);
    const std::string sClass = "oCConditionGo[8240](1.1)";
    const std::string sEmptySignal = "u|(null)=1\nu|Vector.Length=0\nu|(null)=1\nb|(null)=0\n";
    for (bool bOld : {false, true})
    {
        SCOPED_TRACE(bOld ? "1.0" : "1.1");
        std::string sFile(sText.GetText());
        if (bOld)
        {
            const std::size_t uClass = sFile.find(sClass);
            const std::size_t uSignal = sFile.find(sEmptySignal);
            ASSERT_TRUE(uClass != std::string::npos && uSignal != std::string::npos) << sFile;
            // The older version has no false signal, so its lines go together with the change of
            // the digit. With only one of the two edits the reader would look for the probe in the
            // wrong place.
            sFile[uClass + sClass.size() - 2] = '0';
            sFile.erase(uSignal, sEmptySignal.size());
        }
        auto* pRead = New<oCConditionGo>();
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), pRead)) << sFile;
        EXPECT_EQ(pRead->m_oCallTrue.GetAttachedCalls().GetCount(), 1u);
        // The count is 0 in both versions: once because an empty signal was read, once because
        // none was in the file. The probe behind it has to arrive whole either way.
        EXPECT_EQ(pRead->m_oCallFalse.GetAttachedCalls().GetCount(), 0u);
        ASSERT_NE(pRead->m_oProbe.GetTest(), nullptr);
        EXPECT_TRUE(pRead->m_oProbe.GetTest()->m_bNegate);
        oDestroySerializable(pRead);
    }
}

// --- Basic sequence -------------------------------------------------------------------------
//
// Signals tagged S start, V sequence valid, 1 to 4 the elements, A abort,
// and "=<sequence>" the element's own. A frame follows each added element,
// so the journal keeps the firing order across frames (within one frame the
// later firing's calls run first).

oCBasicSequenceGo* NewSequence(std::initializer_list<const char*> a_lSequences)
{
    auto* pSequence = static_cast<oCBasicSequenceGo*>(oCreateSerializable(oCBasicSequenceGo::GetStaticMetaClass()));
    pSequence->m_oStartSignal.AddCall(NewTestCall("S"));
    pSequence->m_oSequenceValidSignal.AddCall(NewTestCall("V"));
    pSequence->m_oAbortSignal.AddCall(NewTestCall("A"));
    for (int i = 0; i < 4; ++i)
    {
        // A two-character text ending in zero, built from the index: i = 0 gives "1" and i = 3
        // gives "4". The tag thus equals the digit that the element adds to the sequence.
        const char acTag[2] = {char('1' + i), 0};
        pSequence->m_aoElementSignals[i].AddCall(NewTestCall(acTag));
    }
    for (const char* pSequenceText : a_lSequences)
    {
        auto* pElement =
            static_cast<oCBasicSequenceElement*>(oCreateSerializable(oCBasicSequenceElement::GetStaticMetaClass()));
        // The tag repeats the element's own text, so "=1234" in the journal means that the element
        // waiting for 1234 has matched. It also lets the destruction tests tell element calls from
        // the sequence's own.
        pElement->m_sSequence = pSequenceText;
        pElement->m_oSequenceValid.AddCall(NewTestCall((std::string("=") + pSequenceText).c_str()));
        pSequence->m_vpElements.Add(pElement);
    }
    return pSequence;
}

TEST_F(oCLogicGoFixture, SequenceRecognisesAbortsAndTimesOut)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<const char*> m_vsSequences;
        bool m_bStartOnElement;
        bool m_bCheckEvery;
        const char* m_pInput; // digits add elements; '.' waits a second
        std::string m_sExpected;
        bool m_bRunning;
    };
    // Each frame has to be read backwards to get the firing order. The fourth element of 1234
    // shows "=1234 V 4 ": the element's signal fired first, then the valid signal, then the
    // matched element's own. 1243 has the length to be checked but matches nothing, so it aborts.
    // When each element is checked, 12 matches at once, and running out of time fires no abort.
    const oSCase aCases[] = {
        {"1234 recognised", {"1234"}, true, false, "1234", "1 S 2 3 =1234 V 4 ", false},
        {"1243 aborts", {"1234"}, true, false, "1243", "1 S 2 4 A 3 ", false},
        {"12 times out and aborts", {"1234"}, true, false, "12.", "1 S 2 A ", false},
        {"12 at the end of the time matches 12", {"1234", "12"}, true, false, "12.", "1 S 2 =12 V ", false},
        {"no start on element: elements only", {"1234"}, false, false, "1234", "1 2 3 4 ", false},
        {"every element checked: 12 at once", {"12", "1234"}, true, true, "12", "1 S =12 V 2 ", false},
        {"duplicates: the first fires", {"12", "12"}, true, true, "12", "1 S =12 V 2 ", false},
        {"every element checked: the end of the time fires nothing", {"1234"}, true, true, "12.", "1 S 2 ", false},
        {"the same twice", {"12"}, true, false, "12.12.", "1 S 2 =12 V 1 S 2 =12 V ", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        // The sequence starts empty because the row's texts are in a vector, while NewSequence
        // takes an initializer list. The loop adds the elements the way the helper does.
        oCBasicSequenceGo* pSequence = NewSequence({});
        for (const char* pText : rCase.m_vsSequences)
        {
            auto* pElement = static_cast<oCBasicSequenceElement*>(
                oCreateSerializable(oCBasicSequenceElement::GetStaticMetaClass()));
            pElement->m_sSequence = pText;
            pElement->m_oSequenceValid.AddCall(NewTestCall((std::string("=") + pText).c_str()));
            pSequence->m_vpElements.Add(pElement);
        }
        pSequence->m_bStartOnElement = rCase.m_bStartOnElement;
        pSequence->m_bCheckEveryElement = rCase.m_bCheckEvery;
        Join(pSequence);
        // The sequence is in its update step from the start, before any element has come in and
        // even when no run is started.
        EXPECT_TRUE(pSequence->IsUpdating());
        for (const char* p = rCase.m_pInput; *p; ++p)
        {
            switch (*p)
            {
            case '1':
                pSequence->Sc_AddElement1();
                break;
            case '2':
                pSequence->Sc_AddElement2();
                break;
            case '3':
                pSequence->Sc_AddElement3();
                break;
            case '4':
                pSequence->Sc_AddElement4();
                break;
            default:
                // Any character other than 1 to 4 waits one second, in two frames of half a
                // second. The rows with a '.' count on the default timeout having run out by the
                // end of it.
                Advance(0.5f);
                Advance(0.5f);
                break;
            }
            // A frame of length 0 runs the queued calls after each step without using up the
            // timeout.
            Advance(0.0f);
        }
        EXPECT_EQ(Calls(), rCase.m_sExpected);
        EXPECT_EQ(pSequence->Sc_IsSequenceStarted(), rCase.m_bRunning);
        m_pLevel->m_oLevel.RemoveObject(pSequence);
        EXPECT_FALSE(HasStep(oCBasicSequenceGo::UpdatePriority, oCBasicSequenceGo::ClassId));
        oDestroySerializable(pSequence);
    }
}

TEST_F(oCLogicGoFixture, SequenceLengthZeroNeverChecksTheLength)
{
    oCBasicSequenceGo* pSequence = NewSequence({"1234"});
    // With length 0 there is no point at which the collected text is compared by its length. Six
    // elements therefore pass without a match or an abort, and the text grows to "111111", longer
    // than the element it could match.
    pSequence->m_uSequenceLength = 0;
    Join(pSequence);
    for (int i = 0; i < 6; ++i)
    {
        pSequence->Sc_AddElement1();
        Advance(0.0f);
    }
    EXPECT_EQ(Calls(), "1 S 1 1 1 1 1 ");
    EXPECT_EQ(std::string(pSequence->m_sCollected.c_str()), "111111");
    // An abort by hand ends the run and empties the collected text, so nothing is carried over
    // into the next run.
    pSequence->Sc_AbortSequence();
    Advance(0.0f);
    EXPECT_FALSE(pSequence->Sc_IsSequenceStarted());
    EXPECT_EQ(pSequence->m_sCollected.Length(), 0u);
}

TEST_F(oCLogicGoFixture, SequenceStoresItsOptionsAndElements)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCBasicSequenceGo* pSequence = NewSequence({"12", "4321"});
        // The switches are set to false, true and false, and the timeout and length to numbers of
        // their own, so that each is carried by the file. Two elements of different length check
        // their number and order as well.
        pSequence->m_bStartOnElement = false;
        pSequence->m_bCheckEveryElement = true;
        pSequence->m_bRestartTimeoutOnElement = false;
        pSequence->m_fTimeout = 2.5f;
        pSequence->m_uSequenceLength = 3;
        auto* pRead = New<oCBasicSequenceGo>();
        ASSERT_NO_FATAL_FAILURE(CopyBySaving(pSequence, pRead, bBinary));
        oDestroySerializable(pSequence);
        EXPECT_FALSE(pRead->m_bStartOnElement);
        EXPECT_TRUE(pRead->m_bCheckEveryElement);
        EXPECT_FALSE(pRead->m_bRestartTimeoutOnElement);
        EXPECT_EQ(pRead->m_fTimeout, 2.5f);
        EXPECT_EQ(pRead->m_uSequenceLength, 3u);
        ASSERT_EQ(pRead->m_vpElements.Count(), 2u);
        EXPECT_EQ(std::string(pRead->m_vpElements[1]->m_sSequence.c_str()), "4321");
        // The read elements have to point back to the sequence that now owns them. The source is
        // already destroyed here, so a link taken over from it would lead nowhere.
        EXPECT_EQ(pRead->m_vpElements[1]->GetRelayTarget(), static_cast<oIGoPtrOwner*>(pRead));
        EXPECT_EQ(pRead->m_vpElements[1]->m_oSequenceValid.GetAttachedCalls().GetCount(), 1u);
        EXPECT_EQ(pRead->m_oAbortSignal.GetAttachedCalls().GetCount(), 1u);
        oDestroySerializable(pRead);
    }
}

// Mended: the elements were destroyed by a range over their array while
// their destructors called out (an element's signal destroys its calls), so
// a call whose going destroyed an element, added some (moving the array),
// built another in an element's storage or destroyed the sequence had the
// teardown read freed memory or destroy an element twice.
TEST_F(oCLogicGoFixture, DestroyingTheSequencesElementsWhoseCallsChangeThemKeepsOnTrack)
{
    enum class oEAct
    {
        Nothing,
        DestroyNext,     // the next element is taken out and destroyed
        Add,             // elements are added, the array moves
        RebuildNext,     // the next element is destroyed, another built in its storage joins
        DestroySequence, // the sequence goes (while loading)
    };
    struct oSAct
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pGone; // the element calls destroyed, in order
    };
    // In each row the calls of the elements go exactly once. The act runs while "=a" is being
    // destroyed, so "=b" falls inside it in some rows and after it in others, with the same text.
    // Elements added during the teardown are destroyed by it too, at the end: eight "=d", or one
    // "=e" for the rebuilt element.
    const oSAct aActs[] = {
        {"nothing", oEAct::Nothing, "=a =b =c "},
        {"destroy the next element", oEAct::DestroyNext, "=a =b =c "},
        {"add elements", oEAct::Add, "=a =b =c =d =d =d =d =d =d =d =d "},
        {"rebuild the next element in its storage", oEAct::RebuildNext, "=a =b =c =e "},
        {"destroy the sequence", oEAct::DestroySequence, "=a =b =c "},
    };
    for (const bool bLoad : {false, true})
        for (const oSAct& rAct : aActs)
        {
            if (rAct.m_eAct == oEAct::DestroySequence && !bLoad)
                continue; // its own destructor cannot destroy it again
            SCOPED_TRACE(std::string(bLoad ? "loaded into: " : "destroyed: ") + rAct.m_pName);
            // The number of live calls is taken before anything is built. Coming back to it at the
            // end shows that no call was left behind and none was destroyed twice.
            const int iLive = oCTestGameCall::s_iLive;
            // An empty sequence serves as the file's content. Loading it into the filled one makes
            // the reader destroy the elements a, b and c, which is the second way into the
            // teardown.
            oCBasicSequenceGo* pSource = NewSequence({});
            oCBasicSequenceGo* pSequence = NewSequence({"a", "b", "c"});
            oCBasicSequenceElement* pNext = pSequence->m_vpElements[1];
            std::string sGone;
            bool bActed = false;
            oCTestGameCall::s_fnOnDestroyed = [&](oCTestGameCall& a_rCall) {
                const std::string sTag = a_rCall.m_sTag.GetText();
                // The signals of the sequence itself are destroyed as well, but their tags lack
                // the '='. Skipping them keeps both the record and the act to the elements.
                if (sTag.empty() || sTag[0] != '=')
                    return;
                sGone += sTag + " ";
                if (bActed)
                    return;
                // Set before the act runs, because the act destroys calls itself and so enters
                // this function again. Those inner visits only add their tag.
                bActed = true;
                switch (rAct.m_eAct)
                {
                case oEAct::Nothing: break;
                case oEAct::DestroyNext:
                    // The element is looked up by its pointer and not by index 1, because the
                    // teardown may have changed the array by the time the act runs. If it is no
                    // longer listed, nothing is removed.
                    for (std::uint32_t u = 0; u < pSequence->m_vpElements.Count(); ++u)
                        if (pSequence->m_vpElements[u] == pNext)
                            pSequence->m_vpElements.RemoveAt(u);
                    oDestroySerializable(pNext);
                    break;
                case oEAct::Add:
                    for (int i = 0; i < 8; ++i)
                    {
                        auto* pElement = New<oCBasicSequenceElement>();
                        pElement->m_sSequence = "d";
                        pElement->m_oSequenceValid.AddCall(NewTestCall("=d"));
                        pSequence->m_vpElements.Add(pElement);
                    }
                    break;
                case oEAct::RebuildNext:
                {
                    for (std::uint32_t u = 0; u < pSequence->m_vpElements.Count(); ++u)
                        if (pSequence->m_vpElements[u] == pNext)
                            pSequence->m_vpElements.RemoveAt(u);
                    // Destroying in place and building at the same address gives a different
                    // element behind an equal pointer. A teardown that remembers only addresses
                    // would take the new one for the old. It is added again at the end of the
                    // array and goes last, as "=e".
                    pNext->~oCBasicSequenceElement();
                    auto* pElement = new (pNext) oCBasicSequenceElement();
                    pElement->m_sSequence = "e";
                    pElement->m_oSequenceValid.AddCall(NewTestCall("=e"));
                    pSequence->m_vpElements.Add(pElement);
                    break;
                }
                case oEAct::DestroySequence:
                {
                    oCBasicSequenceGo* pGoing = pSequence;
                    // The pointer is cleared before the sequence goes, so the code after the load
                    // can tell that there is nothing left to check or destroy.
                    pSequence = nullptr;
                    oDestroySerializable(pGoing);
                    break;
                }
                }
            };
            if (bLoad)
            {
                oCTVector<uint8_t> vBytes;
                ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
                // The load reports failure when the object it was filling was destroyed on the
                // way. In the other rows it succeeds, whatever the calls did to the elements.
                EXPECT_EQ(LoadFromBinaryBuffer(vBytes, pSequence), rAct.m_eAct != oEAct::DestroySequence);
                oCTestGameCall::s_fnOnDestroyed = nullptr;
                if (pSequence)
                {
                    // The file holds no elements, so the ones added during the load must not
                    // survive it either.
                    EXPECT_EQ(pSequence->m_vpElements.Count(), 0u);
                    oDestroySerializable(pSequence);
                }
            }
            else
            {
                oDestroySerializable(pSequence);
                // The function holds references to locals of this round, so it has to be taken off
                // before they go out of scope.
                oCTestGameCall::s_fnOnDestroyed = nullptr;
            }
            oDestroySerializable(pSource);
            EXPECT_EQ(sGone, rAct.m_pGone);
            EXPECT_EQ(oCTestGameCall::s_iLive, iLive);
        }
}

// Mended: the elements were walked by a range over their array while their
// signals' passes called out, so a call that destroyed an element, added one
// (moving the array) or destroyed the sequence had the pass read freed memory.
TEST_F(oCLogicGoFixture, APassOverTheSequencesSignalsWhoseCallsChangeItKeepsOnTrack)
{
    using oETold = oCTestGameCall::oETold;
    enum class oEAct
    {
        Nothing,
        DestroyNext,     // the next element is taken out and destroyed
        Add,             // elements are added, the array moves
        RebuildNext,     // the next element is destroyed and another built in its storage
        DestroySequence, // the sequence goes
    };
    struct oSAct
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pTold;     // the calls told by the pass
        const char* m_pElements; // the sequence's elements after, null when it went
    };
    // The pass tells the elements first, then the sequence's own signals in the order V, S, 1 to 4
    // and A. An element taken out is not told. Elements added or rebuilt during the pass stay in
    // the sequence but are not told in this pass. When the sequence is destroyed, the pass ends
    // after "=a".
    const oSAct aActs[] = {
        {"nothing", oEAct::Nothing, "=a =b =c V S 1 2 3 4 A ", "a b c "},
        {"destroy the next element", oEAct::DestroyNext, "=a =c V S 1 2 3 4 A ", "a c "},
        {"add elements", oEAct::Add, "=a =b =c V S 1 2 3 4 A ", "a b c d d d d d d d d "},
        {"rebuild the next element in its storage", oEAct::RebuildNext, "=a =c V S 1 2 3 4 A ", "a e c "},
        {"destroy the sequence", oEAct::DestroySequence, "=a ", nullptr},
    };
    struct oSPass
    {
        const char* m_pName;
        oETold m_eTold;
    };
    const oSPass aPasses[] = {
        {"GameRegister", oETold::Register},
        {"OnPostGameRegister", oETold::PostRegister},
        {"CheckData", oETold::CheckData},
    };
    for (const oSPass& rPass : aPasses)
        for (const oSAct& rAct : aActs)
        {
            SCOPED_TRACE(std::string(rPass.m_pName) + ": " + rAct.m_pName);
            const int iLive = oCTestGameCall::s_iLive;
            oCBasicSequenceGo* pSequence = NewSequence({"a", "b", "c"});
            // The two later passes run on a registered sequence, so it is registered first. This
            // happens before the function is installed, and its calls do not enter the record. For
            // the registration pass, the call further down is the first one.
            if (rPass.m_eTold != oETold::Register)
                pSequence->GameRegister();
            std::string sTold;
            bool bActing = false;
            bool bActed = false;
            oCTestGameCall::s_fnOnTold = [&](oCTestGameCall& a_rCall, oETold a_eTold) {
                // Three things are left out: other kinds of notice, notices caused by the act
                // itself, and whatever comes after the sequence is gone. What remains is what the
                // pass under test tells.
                if (a_eTold != rPass.m_eTold || bActing || !pSequence)
                    return;
                sTold += std::string(a_rCall.m_sTag.GetText()) + " ";
                if (bActed)
                    return;
                bActed = true;
                bActing = true;
                switch (rAct.m_eAct)
                {
                case oEAct::Nothing: break;
                case oEAct::DestroyNext:
                {
                    oCBasicSequenceElement* pNext = pSequence->m_vpElements[1];
                    // The element leaves the array before it is destroyed, so the array holds no
                    // pointer to a dead element at any time.
                    pSequence->m_vpElements.RemoveAt(1);
                    oDestroySerializable(pNext);
                    break;
                }
                case oEAct::Add:
                    for (int i = 0; i < 8; ++i)
                    {
                        auto* pElement = New<oCBasicSequenceElement>();
                        pElement->m_sSequence = "d";
                        pElement->m_oSequenceValid.AddCall(NewTestCall("=d"));
                        pSequence->m_vpElements.Add(pElement);
                    }
                    break;
                case oEAct::RebuildNext:
                {
                    oCBasicSequenceElement* pNext = pSequence->m_vpElements[1];
                    // Here the array is not touched: its second slot keeps the same address, now
                    // with another element behind it. That is why the order afterwards is "a e c",
                    // while the pass still has to see that this is not the element it set out to
                    // tell.
                    pNext->~oCBasicSequenceElement();
                    auto* pElement = new (pNext) oCBasicSequenceElement();
                    pElement->m_sSequence = "e";
                    pElement->m_oSequenceValid.AddCall(NewTestCall("=e"));
                    break;
                }
                case oEAct::DestroySequence:
                {
                    oCBasicSequenceGo* pGoing = pSequence;
                    pSequence = nullptr;
                    // The sequence was registered, or is being registered at this moment, so it is
                    // unregistered before it is destroyed.
                    pGoing->GameUnregister();
                    oDestroySerializable(pGoing);
                    break;
                }
                }
                bActing = false;
            };
            oSCheckReport oReport;
            switch (rPass.m_eTold)
            {
            case oETold::Register: pSequence->GameRegister(); break;
            case oETold::PostRegister: pSequence->OnPostGameRegister(); break;
            case oETold::CheckData: pSequence->CheckData(0, oReport); break;
            // No row of aPasses uses this kind; the case only completes the switch over the enum.
            case oETold::Unregister: break;
            }
            oCTestGameCall::s_fnOnTold = nullptr;
            EXPECT_EQ(sTold, rAct.m_pTold);
            // The sequence may be gone only in the row that destroys it. This has to be settled
            // before the pointer is used below.
            ASSERT_EQ(pSequence != nullptr, rAct.m_pElements != nullptr);
            if (pSequence)
            {
                std::string sElements;
                for (const oCBasicSequenceElement* pElement : pSequence->m_vpElements)
                    sElements += std::string(pElement->m_sSequence.c_str()) + " ";
                EXPECT_EQ(sElements, rAct.m_pElements);
                pSequence->GameUnregister();
                oDestroySerializable(pSequence);
            }
            EXPECT_EQ(oCTestGameCall::s_iLive, iLive);
        }
}

// A match only queues its signals' calls: they run in the game-call step,
// after the match returned. The element's own call (run first, being the
// later firing) takes its element out, takes the next out, adds elements
// (the array moves), rebuilds the next in its storage or destroys the
// sequence; what it left is matched by the next round.
TEST_F(oCLogicGoFixture, AMatchedSequencesCallsThatChangeItRunAfterTheMatch)
{
    enum class oEAct
    {
        Nothing,
        DestroyOwn,      // its element is taken out and destroyed
        DestroyNext,     // the next element is taken out and destroyed
        Add,             // elements are added, the array moves
        RebuildNext,     // the next element is destroyed and another built in its storage
        DestroySequence, // the sequence goes
    };
    struct oSAct
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pCalls;    // both rounds of "12"; the act runs in the first
        const char* m_pElements; // the sequence's elements after, null when it went
    };
    // In the first round the own call runs before "V" and "2", which were queued with it. They
    // still run after the element is destroyed, because they belong to the sequence. With the
    // element gone, the second 12 matches nothing and aborts: "1 S A 2 ". Destroying the sequence
    // drops its queued calls, so the journal stops at "=12 ".
    const oSAct aActs[] = {
        {"nothing", oEAct::Nothing, "1 S =12 V 2 1 S =12 V 2 ", "12 21 13 "},
        {"destroy its own element", oEAct::DestroyOwn, "1 S =12 V 2 1 S A 2 ", "21 13 "},
        {"destroy the next element", oEAct::DestroyNext, "1 S =12 V 2 1 S =12 V 2 ", "12 13 "},
        {"add elements", oEAct::Add, "1 S =12 V 2 1 S =12 V 2 ", "12 21 13 d d d d d d d d "},
        {"rebuild the next element in its storage", oEAct::RebuildNext, "1 S =12 V 2 1 S =12 V 2 ", "12 e 13 "},
        {"destroy the sequence", oEAct::DestroySequence, "1 S =12 ", nullptr},
    };
    for (const oSAct& rAct : aActs)
    {
        SCOPED_TRACE(rAct.m_pName);
        GameCallJournal().clear();
        const int iLive = oCTestGameCall::s_iLive;
        oCBasicSequenceGo* pSequence = NewSequence({"12", "21", "13"});
        // A length of 2 puts the check at the second element, so each round of 1 and 2 is one
        // complete run.
        pSequence->m_uSequenceLength = 2;
        Join(pSequence);
        // The act is a plain function with a data pointer and cannot capture anything. This struct
        // carries what it needs: a way out of the level, the test's own sequence pointer, and the
        // mark that the act has run.
        struct oSActing
        {
            std::function<void(oCBasicSequenceGo*)> m_fnLeave; // out of the level
            oCBasicSequenceGo** m_ppSequence;
            oEAct m_eAct;
            bool m_bActed = false;
        } oActing{[this](oCBasicSequenceGo* a_p) { m_pLevel->m_oLevel.RemoveObject(a_p); }, &pSequence, rAct.m_eAct};
        // The call of the first element, the one for 12. It acts when that element matches, in the
        // middle of the calls queued by the match.
        auto* pOwnCall = static_cast<oCTestGameCall*>(pSequence->m_vpElements[0]->m_oSequenceValid.GetAttachedCalls().GetFirst());
        ASSERT_NE(pOwnCall, nullptr);
        pOwnCall->m_pActData = &oActing;
        pOwnCall->m_pfnAct = [](void* a_pData) {
            auto& r = *static_cast<oSActing*>(a_pData);
            // The second round matches 12 again in most rows and runs this call once more. It must
            // not act twice.
            if (r.m_bActed)
                return;
            r.m_bActed = true;
            oCBasicSequenceGo* pSequence = *r.m_ppSequence;
            switch (r.m_eAct)
            {
            case oEAct::Nothing: break;
            case oEAct::DestroyOwn:
            {
                // This element owns the call that is running, so the call goes with it. From here
                // on the function uses only its locals and the struct, which lives in the test's
                // frame.
                oCBasicSequenceElement* pOwn = pSequence->m_vpElements[0];
                pSequence->m_vpElements.RemoveAt(0);
                oDestroySerializable(pOwn);
                break;
            }
            case oEAct::DestroyNext:
            {
                oCBasicSequenceElement* pNext = pSequence->m_vpElements[1];
                pSequence->m_vpElements.RemoveAt(1);
                oDestroySerializable(pNext);
                break;
            }
            case oEAct::Add:
                for (int i = 0; i < 8; ++i)
                {
                    auto* pElement = static_cast<oCBasicSequenceElement*>(
                        oCreateSerializable(oCBasicSequenceElement::GetStaticMetaClass()));
                    pElement->m_sSequence = "d";
                    pElement->m_oSequenceValid.AddCall(NewTestCall("=d"));
                    pSequence->m_vpElements.Add(pElement);
                }
                break;
            case oEAct::RebuildNext:
            {
                oCBasicSequenceElement* pNext = pSequence->m_vpElements[1];
                // The next element, 21, is replaced where it stands. The array keeps its length
                // and its slot, which gives "12 e 13 " afterwards, and 12 still matches in the
                // second round.
                pNext->~oCBasicSequenceElement();
                auto* pElement = new (pNext) oCBasicSequenceElement();
                pElement->m_sSequence = "e";
                pElement->m_oSequenceValid.AddCall(NewTestCall("=e"));
                break;
            }
            case oEAct::DestroySequence:
                *r.m_ppSequence = nullptr;
                // Clearing the test's pointer through the struct lets the round loop stop. Leaving
                // the level comes before the destruction, as for any object that has joined.
                r.m_fnLeave(pSequence);
                oDestroySerializable(pSequence);
                break;
            }
        };
        for (int iRound = 0; iRound < 2 && pSequence; ++iRound)
        {
            pSequence->Sc_AddElement1();
            Advance(0.0f);
            // The pointer is looked at again after the frame, because the calls that run in it can
            // destroy the sequence.
            if (!pSequence)
                break;
            pSequence->Sc_AddElement2();
            Advance(0.0f);
        }
        EXPECT_EQ(Calls(), rAct.m_pCalls);
        ASSERT_EQ(pSequence != nullptr, rAct.m_pElements != nullptr);
        if (pSequence)
        {
            std::string sElements;
            for (const oCBasicSequenceElement* pElement : pSequence->m_vpElements)
                sElements += std::string(pElement->m_sSequence.c_str()) + " ";
            EXPECT_EQ(sElements, rAct.m_pElements);
            m_pLevel->m_oLevel.RemoveObject(pSequence);
            oDestroySerializable(pSequence);
        }
        // The calls of elements that were removed, added or rebuilt all have to be gone by now,
        // along with the sequence's own.
        EXPECT_EQ(oCTestGameCall::s_iLive, iLive);
    }
}

// --- Counter ---------------------------------------------------------------------------------

oCCounterGo* NewCounter(std::int32_t a_iInitial, std::int32_t a_iThreshold)
{
    auto* pCounter = static_cast<oCCounterGo*>(oCreateSerializable(oCCounterGo::GetStaticMetaClass()));
    // The counter starts from this value when it joins a level, and Sc_Reset brings it back there.
    // The threshold is only compared, it does not limit the value.
    pCounter->m_InitialValue = a_iInitial;
    pCounter->m_iThreshold = a_iThreshold;
    pCounter->m_oThresholdSignal.AddCall(NewTestCall("C"));
    return pCounter;
}

// Runs a script over the counter: '+' counts up by one, '-' down by one,
// 'r' resets, 'a' adds 5, 's' sets 7.
void RunCounterScript(oCCounterGo& a_rCounter, const char* a_pScript)
{
    for (const char* p = a_pScript; *p; ++p)
    {
        switch (*p)
        {
        case '+':
            a_rCounter.Sc_IncrementByOne();
            break;
        case '-':
            a_rCounter.Sc_DecrementByOne();
            break;
        case 'r':
            a_rCounter.Sc_Reset();
            break;
        case 'a':
            a_rCounter.Sc_Increment(5);
            break;
        case 's':
            a_rCounter.Sc_SetCurrent(7);
            break;
        default:
            // An unknown character marks the test as failed but does not stop the script, so a
            // typing error in a table cannot pass unnoticed.
            ADD_FAILURE() << "unknown step " << *p;
        }
    }
}

// Only counting up by one onto the threshold fires.
TEST_F(oCLogicGoFixture, CounterFiresOnlyWhenCountingUpByOneReachesTheThreshold)
{
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iInitial;
        const char* m_pScript;
        std::string m_sExpected;
        std::int32_t m_iValue;
    };
    // The threshold is 5. "+++++-+" reaches it, drops to 4 and reaches it again, so it fires
    // twice. 's' jumps to 7, from where two steps down arrive at 5 in silence and five steps up
    // end at 12. Adding 5 in one go lands on the threshold without firing, since only
    // Sc_IncrementByOne looks at it.
    const oSCase aCases[] = {
        {"start fires nothing", 0, "", "", 0},
        {"five increments fire on the fifth", 0, "+++++", "C ", 5},
        {"a sixth does not fire", 0, "++++++", "C ", 6},
        {"a reset and five more fire again", 0, "+++++r+++++", "C C ", 5},
        {"adding an amount reaches it silently", 0, "a", "", 5},
        {"setting past it, then counting up never fires", 0, "s+++++", "", 12},
        {"starting above it never fires", 6, "+++++", "", 11},
        {"down below and back up fires again", 0, "+++++-+", "C C ", 5},
        {"counting down onto it does not fire", 0, "s--", "", 5},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        GameCallJournal().clear();
        oCCounterGo* pCounter = NewCounter(rCase.m_iInitial, 5);
        Join(pCounter);
        EXPECT_EQ(pCounter->Sc_GetCurrent(), rCase.m_iInitial);
        RunCounterScript(*pCounter, rCase.m_pScript);
        Advance(0.1f);
        EXPECT_EQ(Calls(), rCase.m_sExpected);
        EXPECT_EQ(pCounter->Sc_GetCurrent(), rCase.m_iValue);
        EXPECT_EQ(pCounter->Sc_GetInitial(), rCase.m_iInitial);
        m_pLevel->m_oLevel.RemoveObject(pCounter);
        oDestroySerializable(pCounter);
    }
}

// The arithmetic wraps as 32-bit two's complement: no bound stops the value
// and no signed overflow happens.
TEST_F(oCLogicGoFixture, CounterArithmeticWrapsAtThe32BitLimits)
{
    constexpr std::int32_t iMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t iMin = std::numeric_limits<std::int32_t>::min();
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iStart;
        void (*m_pfnDo)(oCCounterGo&);
        std::int32_t m_iValue;
    };
    // The results follow from counting modulo 2 to the 32nd. The maximum plus itself is
    // 4294967294, which reads as -2. The minimum plus itself is exactly 2 to the 32nd and becomes
    // 0. Zero minus the minimum would be 2147483648, one more than fits, and comes out as the
    // minimum again.
    const oSCase aCases[] = {
        {"the maximum plus one", iMax, [](oCCounterGo& r) { r.Sc_IncrementByOne(); }, iMin},
        {"the minimum minus one", iMin, [](oCCounterGo& r) { r.Sc_DecrementByOne(); }, iMax},
        {"the maximum plus the maximum", iMax, [](oCCounterGo& r) { r.Sc_Increment(iMax); }, -2},
        {"the minimum plus the minimum", iMin, [](oCCounterGo& r) { r.Sc_Increment(iMin); }, 0},
        {"zero minus the minimum", 0, [](oCCounterGo& r) { r.Sc_Decrement(iMin); }, iMin},
        {"the minimum minus one as an amount", iMin, [](oCCounterGo& r) { r.Sc_Decrement(1); }, iMax},
        {"the maximum minus a negative amount", iMax, [](oCCounterGo& r) { r.Sc_Decrement(-1); }, iMin},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The arithmetic needs no level, so a local counter that was never started is enough here.
        // The check on the threshold signal below needs a joined one, as its call runs in a frame.
        oCCounterGo oCounter;
        oCounter.Sc_SetCurrent(rCase.m_iStart);
        rCase.m_pfnDo(oCounter);
        EXPECT_EQ(oCounter.Sc_GetCurrent(), rCase.m_iValue);
    }
    // Wrapping onto the threshold by one fires.
    GameCallJournal().clear();
    // The counter starts at the maximum with the minimum as its threshold. One step up wraps
    // exactly onto it, which counts as reaching it.
    oCCounterGo* pCounter = NewCounter(iMax, iMin);
    Join(pCounter);
    pCounter->Sc_IncrementByOne();
    Advance(0.1f);
    EXPECT_EQ(Calls(), "C ");
}

TEST_F(oCLogicGoFixture, CounterComparesSignedWithItsThreshold)
{
    struct oSCase
    {
        std::int32_t m_iCurrent;
        std::int32_t m_iThreshold;
        bool m_bGe, m_bGt, m_bLe, m_bLt, m_bEq, m_bNe;
    };
    // The last two rows tell signed from unsigned: -1 is below 5, although its bits read as
    // unsigned would be 4294967295. In the same way 5 is above -3.
    const oSCase aCases[] = {
        {4, 5, false, false, true, true, false, true},
        {5, 5, true, false, true, false, true, false},
        {6, 5, true, true, false, false, false, true},
        {-1, 5, false, false, true, true, false, true},
        {5, -3, true, true, false, false, false, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_iCurrent) + " against " + std::to_string(rCase.m_iThreshold));
        oCCounterGo oCounter;
        oCounter.m_iThreshold = rCase.m_iThreshold;
        oCounter.Sc_SetCurrent(rCase.m_iCurrent);
        EXPECT_EQ(oCounter.Sc_IsGreaterOrEqualThreshold(), rCase.m_bGe);
        EXPECT_EQ(oCounter.Sc_IsGreaterThreshold(), rCase.m_bGt);
        EXPECT_EQ(oCounter.Sc_IsLowerOrEqualThreshold(), rCase.m_bLe);
        EXPECT_EQ(oCounter.Sc_IsLowerThreshold(), rCase.m_bLt);
        EXPECT_EQ(oCounter.Sc_IsEqualThreshold(), rCase.m_bEq);
        EXPECT_EQ(oCounter.Sc_IsNotEqualThreshold(), rCase.m_bNe);
    }
}

// A restored value applies whatever the save flag holds and fires nothing,
// even when it equals the threshold.
TEST_F(oCLogicGoFixture, CounterRestoresItsValueWithoutFiring)
{
    for (bool bSavable : {true, false})
    {
        SCOPED_TRACE(bSavable ? "savable" : "not savable");
        GameCallJournal().clear();
        oCCounterGo* pCounter = NewCounter(0, 5);
        pCounter->m_bSavable = bSavable;
        Join(pCounter);
        EXPECT_EQ(pCounter->GetSaveStateClass(), oCCounterGoState::GetStaticMetaClass());
        oCCounterGoState oState;
        // The restored value equals the threshold, so a load that went through the counting path
        // would fire here.
        oState.m_iCurrentValue = 5;
        pCounter->LoadState(&oState);
        Advance(0.1f);
        EXPECT_EQ(Calls(), "");
        EXPECT_EQ(pCounter->Sc_GetCurrent(), 5);
        // Counting goes on from the restored 5, and the state saved afterwards holds 6. With the
        // flag off, LoadState and SaveState work just the same.
        pCounter->Sc_IncrementByOne();
        oCCounterGoState oSaved;
        pCounter->SaveState(&oSaved);
        EXPECT_EQ(oSaved.m_iCurrentValue, 6);
        m_pLevel->m_oLevel.RemoveObject(pCounter);
        oDestroySerializable(pCounter);
    }
}

// The stored form: the save flag, the initial value, the threshold and the
// signal by position; a script value of minor version 0 has no save flag.
TEST_F(oCLogicGoFixture, CounterStoresItsValuesAndSignal)
{
    // A negative initial value and a cleared save flag are used because the text edited further
    // down is searched for exactly these values.
    oCCounterGo* pSource = NewCounter(-3, 12);
    pSource->m_bSavable = false;
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        auto* pRead = New<oCCounterGo>();
        ASSERT_NO_FATAL_FAILURE(CopyBySaving(pSource, pRead, bBinary));
        EXPECT_FALSE(pRead->m_bSavable);
        EXPECT_EQ(pRead->m_InitialValue, -3);
        EXPECT_EQ(pRead->m_iThreshold, 12);
        EXPECT_EQ(pRead->m_oThresholdSignal.GetAttachedCalls().GetCount(), 1u);
        oDestroySerializable(pRead);
    }
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    oDestroySerializable(pSource);
    std::string sFile(sText.GetText());
    // The version that changes is that of the base class, not the counter's own. The save flag
    // belongs to that part of the file.
    const std::string sClass = "oIScriptValueGO[44127313](1.1)";
    const std::size_t uClass = sFile.find(sClass);
    ASSERT_NE(uClass, std::string::npos) << sFile;
    sFile[uClass + sClass.size() - 2] = '0';
    // The save flag is the first bool after the game object's strings of
    // name and note, the last of the game object's fields: drop the value
    // that precedes the initial value.
    const std::string sFlagThenValues = "b|(null)=0\ni|(null)=-3\ni|(null)=12\n";
    const std::size_t uFlag = sFile.find(sFlagThenValues);
    ASSERT_NE(uFlag, std::string::npos) << sFile;
    sFile.erase(uFlag, std::string("b|(null)=0\n").size());
    auto* pOld = New<oCCounterGo>();
    ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), pOld)) << sFile;
    // The source stored false, so true can only be what a file without the flag reads as.
    EXPECT_TRUE(pOld->m_bSavable);
    EXPECT_EQ(pOld->m_InitialValue, -3);
    EXPECT_EQ(pOld->m_iThreshold, 12);
    oDestroySerializable(pOld);
}

// --- In a level file ------------------------------------------------------------------------

// A level file holding a signal that fires at start and a timer that begins
// at start: loaded into a started scene, the signal's call runs in the first
// frame and the timer's loop call once its first loop ends.
TEST(oLogicGoLevel, ALoadedLevelFiresTheSignalAtStartAndTheTimersFirstLoop)
{
    oCFilesTestFolder oFolder;
    const oCString sPath(oSStringRef(oFolder.Engine("Logic.level.ot")));
    {
        // The inner block ends the source level before the file is loaded, so the objects tested
        // below come from the file.
        oCGameLevel oSource;
        auto* pSignal = static_cast<oCBasicSignalGo*>(oCreateSerializable(oCBasicSignalGo::GetStaticMetaClass()));
        pSignal->SetName(oCString("Signal"));
        pSignal->m_bTriggerSignalOnStart = true;
        pSignal->m_oSignal.AddCall(NewTestCall("signal"));
        oSource.AddObject(pSignal);
        // With two loops, the first second ends a loop but not the run. Only "loop" can appear,
        // and "all" would show that the count was lost.
        oCTimerGo* pTimer = NewTimer(1.0f, 2);
        pTimer->SetName(oCString("Timer"));
        pTimer->m_bBeginOnGameStart = true;
        oSource.AddObject(pTimer);
        ASSERT_TRUE(oSource.SaveLevelText(sPath, 0, nullptr, nullptr));
    }
    GameCallJournal().clear();
    oCGameScene oScene;
    oScene.Start();
    oCGameLevel oLevel;
    ASSERT_TRUE(oLoadLevelFile(oScene, nullptr, oLevel, sPath, true, nullptr, nullptr));
    auto Advance = [&oScene](float a_fDelta)
    { oScene.Frame(oSTime{a_fDelta, oScene.GetGameTime().m_fTotal + a_fDelta}); };
    // The start signal's call runs in the first frame. After 0.1 and 0.5 s the timer still has 0.4
    // s to go, and the next half second passes the end of the loop at 1.1 s.
    Advance(0.1f);
    EXPECT_EQ(Calls(), "signal ");
    Advance(0.5f);
    EXPECT_EQ(Calls(), "signal ");
    Advance(0.5f);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "signal loop ");
    // The level is unloaded while the scene is still running, and the scene stops after that. Both
    // are locals of the test, so this has to happen before they go out of scope.
    oUnloadLevelFile(oScene, oLevel);
    oScene.Stop();
}
// A stored loop duration that is not finite gave a run that never ends; it
// reads as the default 5 s, said on the console. Set on a live timer, Begin
// takes the default too.
TEST(oLogicGoLevel, ATimerStoredWithADurationThatIsNotFiniteRunsTheDefault)
{
    for (float fBad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(fBad);
        oCFilesTestFolder oFolder;
        const oCString sPath(oSStringRef(oFolder.Engine("Timer.level.ot")));
        {
            oCGameLevel oSource;
            // The bad value goes into the field as it is and is written to the file, so the load
            // below is where it gets replaced.
            oCTimerGo* pTimer = NewTimer(fBad, 1);
            pTimer->SetName(oCString("Timer"));
            pTimer->m_bBeginOnGameStart = true;
            oSource.AddObject(pTimer);
            ASSERT_TRUE(oSource.SaveLevelText(sPath, 0, nullptr, nullptr));
        }
        GameCallJournal().clear();
        oCGameScene oScene;
        oScene.Start();
        oCGameLevel oLevel;
        testing::internal::CaptureStdout();
        const bool bLoaded = oLoadLevelFile(oScene, nullptr, oLevel, sPath, true, nullptr, nullptr);
        // The capture is ended before the first check on the load. A failed load would otherwise
        // leave the test with the output still redirected.
        const std::string sOut = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bLoaded);
        EXPECT_NE(sOut.find("timer 'Timer' stores a loop duration that is not finite"), std::string::npos)
            << sOut;
        auto Advance = [&oScene](float a_fDelta) {
            oScene.Frame(oSTime{a_fDelta, oScene.GetGameTime().m_fTotal + a_fDelta});
        };
        // Four seconds pass without a call, and the fifth ends the loop, which fixes the duration
        // at the default. The timer has a single loop, so both signals fire together.
        Advance(4.0f);
        Advance(0.0f);
        EXPECT_EQ(Calls(), "");
        Advance(1.0f);
        Advance(0.0f);
        EXPECT_EQ(Calls(), "all loop ");
        oUnloadLevelFile(oScene, oLevel);
        oScene.Stop();
    }
}

// Here the value is set on the object and no file is involved, so Sc_Begin itself has to replace
// it. One frame of 5 s then ends the only loop, and the timer leaves its update step.
TEST_F(oCLogicGoFixture, TimerBeginTakesTheDefaultForADurationThatIsNotFinite)
{
    oCTimerGo* pTimer = NewTimer(std::numeric_limits<float>::quiet_NaN(), 1);
    Join(pTimer);
    pTimer->Sc_Begin();
    EXPECT_EQ(pTimer->m_fCurrentLoopTimeLeft, oCTimerGo::DefaultLoopDuration);
    Advance(5.0f);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "all loop ");
    EXPECT_FALSE(pTimer->IsUpdating());
}

// The engine side of the sample legacy level's first sector, as the sample
// writer ships it: one of each logic object and a dummy, their signals
// wired to log calls. Started, it fires the signal's log call in the first
// frame and the timer's loop call once the first one-second loop ends.
TEST(oLogicGoLevel, TheSampleLegacyLevelLogsTheSignalAtStartAndTheTimersFirstLoop)
{
    std::ifstream oIn(KORVEL_DATA_DIR "Levels/01_Zadaz/LVL01_SEC00.level.ot", std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    // An unopened file would give an empty text, so a missing sample stops the test here and not
    // in the loader.
    ASSERT_FALSE(oText.str().empty());
    oCFilesTestFolder oFolder;
    // The test loads a copy in its own folder, so the shipped file is only read.
    oFolder.Write("LVL01_SEC00.level.ot", oText.str());
    const std::string sPath = oFolder.Engine("LVL01_SEC00.level.ot");
    GameCallJournal().clear();
    // Unlike in the tests above, the scene is not started before the load. The objects then wait,
    // and the test can attach its own calls before the start trigger fires.
    oCGameScene oScene;
    oCGameLevel oLevel;
    // Read as the level manager reads it: with its identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLoadLevelFile(oScene, nullptr, oLevel, oCString(oSStringRef(sPath)), true, &oIdentifier, &oLinks));
    auto Find = [&oScene](const char* a_pName) -> oCGameObject*
    {
        // Returns the first object with the name, or null when there is none, which the loop below
        // turns into a readable failure.
        for (oCGameObject* pObject : oScene.GetObjects())
            if (pObject->GetName().EqualsCStr(a_pName))
                return pObject;
        return nullptr;
    };
    const struct
    {
        const char* m_pName;
        oIMetaClass* m_pClass;
    } aObjects[] = {
        {"Signal", oCBasicSignalGo::GetStaticMetaClass()},   {"Timer", oCTimerGo::GetStaticMetaClass()},
        {"Toggle", oCToggleGo::GetStaticMetaClass()},        {"MultiToggle", oCMultiToggleGo::GetStaticMetaClass()},
        {"Counter", oCCounterGo::GetStaticMetaClass()},      {"Condition", oCConditionGo::GetStaticMetaClass()},
        {"Sequence", oCBasicSequenceGo::GetStaticMetaClass()}, {"Marker", oCDummyGo::GetStaticMetaClass()},
    };
    for (const auto& rObject : aObjects)
    {
        oCGameObject* pObject = Find(rObject.m_pName);
        ASSERT_NE(pObject, nullptr) << rObject.m_pName;
        EXPECT_EQ(pObject->GetMetaClass(), rObject.m_pClass) << rObject.m_pName;
    }
    auto* pSignal = static_cast<oCBasicSignalGo*>(Find("Signal"));
    auto* pTimer = static_cast<oCTimerGo*>(Find("Timer"));
    // Each signal holds its log call; a test call beside it shows when the
    // signal fires.
    auto LogOf = [](const oCGameCallSignal& a_rSignal) -> oCLogGameCall*
    {
        // The signal must hold exactly one call, and that a log call; anything else gives null.
        // For this reason both lookups come before the test calls are added, which raise the count
        // to two.
        return a_rSignal.GetAttachedCalls().GetCount() == 1 ? dynamic_cast<oCLogGameCall*>(a_rSignal.GetAttachedCalls().GetFirst())
                                                             : nullptr;
    };
    oCLogGameCall* pSignalLog = LogOf(pSignal->m_oSignal);
    oCLogGameCall* pLoopLog = LogOf(pTimer->m_oOneLoopEndSignal);
    ASSERT_NE(pSignalLog, nullptr);
    ASSERT_NE(pLoopLog, nullptr);
    EXPECT_STREQ(pSignalLog->m_sMsg.GetText(), "Signal at start");
    EXPECT_STREQ(pLoopLog->m_sMsg.GetText(), "Timer loop");
    pSignal->m_oSignal.AddCall(NewTestCall("signal"));
    pTimer->m_oOneLoopEndSignal.AddCall(NewTestCall("loop"));
    oCGameCallScheduleStep& rCalls = oScene.GetGameCallStep();

    oScene.Start();
    // The log call writes no entry to the journal, so the queue is asked instead. It holds the
    // call once after the start and no longer after the first frame.
    EXPECT_EQ(rCalls.CountCallsOf(pSignalLog), 1u) << "the signal fires at start";
    auto Advance = [&oScene](float a_fDelta)
    { oScene.Frame(oSTime{a_fDelta, oScene.GetGameTime().m_fTotal + a_fDelta}); };
    Advance(0.1f);
    EXPECT_EQ(rCalls.CountCallsOf(pSignalLog), 0u);
    EXPECT_EQ(Calls(), "signal ");
    Advance(0.5f);
    EXPECT_EQ(Calls(), "signal ");
    Advance(0.5f);
    Advance(0.0f);
    EXPECT_EQ(Calls(), "signal loop ");
    EXPECT_EQ(rCalls.CountCallsOf(pLoopLog), 0u);
    // The total is 1.1 s by now, so exactly one loop of one second is done.
    EXPECT_EQ(pTimer->Sc_GetRunLoopsDone(), 1u);
    oUnloadLevelFile(oScene, oLevel);
    oScene.Stop();
}
} // namespace oLogicGoTest
