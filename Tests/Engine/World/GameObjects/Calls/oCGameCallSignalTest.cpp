/*
 * Fires game call signals inside a started scene and compares what their calls did with an
 * expected journal string and with the number of entries left in the scene's queue. Trigger puts
 * one entry per enabled call into the scene's schedule step, and Advance moves game time and runs
 * the entries that are due, whose calls then write their tags. The journal is global and adding a
 * call to a registered signal writes to it too, so tests that look only at the runs clear it after
 * their setup. The later tests install static hooks on the test calls that change or destroy
 * signals in the middle of an operation; those hooks capture locals by reference and have to be
 * reset before the locals go.
 */
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{
// AppendLabel adds to the string it is given, so the label is built in a fresh one for an exact
// comparison.
std::string SignalLabel(const oCGameCallSignal& a_rSignal)
{
    oCString sLabel;
    a_rSignal.AppendLabel(sLabel);
    return sLabel.GetText();
}
} // namespace

TEST(oCGameCallSignal, QueueOrderFollowsDueTimesListOrderAndNewestFiringFirst)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<float> m_vfDelays; // one call per delay, tagged A, B, C...
        // Indexes into m_vfDelays, so 1 stands for the call tagged B.
        std::vector<int> m_viDisabled;
        int m_iFirings;
        std::string m_sExpected; // after one frame of 0.1 s
    };
    // With delays 0.05, 0 and 0.02 the due times order the calls B, C, A. Two firings at the same
    // game time tie on due time: the second firing goes ahead of the first as a block, while A
    // stays before B within each block.
    const oSCase aCases[] = {
        {"equal delays run in list order", {0.0f, 0.0f, 0.0f}, {}, 1, "A B C "},
        {"a disabled call is skipped", {0.0f, 0.0f, 0.0f}, {1}, 1, "A C "},
        {"earlier due first", {0.05f, 0.0f, 0.02f}, {}, 1, "B C A "},
        {"a later firing runs first among equal times", {0.0f, 0.0f}, {}, 2, "A@2 B@2 A@1 B@1 "},
        {"a call not yet due waits", {0.0f, 0.5f}, {}, 1, "A "},
        {"an empty signal queues nothing", {}, {}, 1, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameCallTestScene oTest;
        for (std::size_t i = 0; i < rCase.m_vfDelays.size(); ++i)
        {
            // The tag needs its terminator, as NewTestCall takes a C string.
            const char aTag[2] = {char('A' + i), 0};
            oTest.m_oSignal.AddCall(NewTestCall(aTag, rCase.m_vfDelays[i]));
        }
        for (int i : rCase.m_viDisabled)
            oTest.m_oSignal.GetCalls()[std::uint32_t(i)]->m_bEnable = false;
        // Drops the "reg:" entries that AddCall wrote, because the scene's signal is already
        // registered.
        GameCallJournal().clear();
        // With several firings the context's x carries the firing's number, so the journal tells
        // them apart as "A@2" and "A@1". With one firing x stays 0 and the tags have no suffix.
        for (int i = 1; i <= rCase.m_iFirings; ++i)
            oTest.m_oSignal.Trigger(oTest.Context(rCase.m_iFirings > 1 ? float(i) : 0.0f));
        // One frame of 0.1 s covers the delays up to 0.05 and leaves the call with 0.5 waiting in
        // the queue.
        oTest.Advance(0.1f);
        EXPECT_EQ(GameCallJournal(), rCase.m_sExpected) << rCase.m_pName;
    }
}

// The call fires at game time 10 and is due at 10 + 1.5 = 11.5, so the frames at 11 and 11.25 must
// leave it queued. The frame at 11.5 hits the due time exactly and runs it, which pins the
// comparison as inclusive. These times are all exact in binary floating point, so the test can
// compare them for equality.
TEST(oCGameCallSignal, ADelayedCallRunsInTheFirstFrameAtOrPastItsDueTime)
{
    oCGameCallTestScene oTest;
    oTest.m_oSignal.AddCall(NewTestCall("D", 1.5f));
    // Moves the clock off 0 first, so a due time taken from the delay alone (1.5) would show up as
    // a run in the very next frame.
    oTest.Advance(10.0f);
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(1.0f);
    EXPECT_EQ(GameCallJournal(), "");
    oTest.Advance(0.25f);
    EXPECT_EQ(GameCallJournal(), "");
    oTest.Advance(0.25f);
    EXPECT_EQ(oTest.GetTime(), 11.5f);
    EXPECT_EQ(GameCallJournal(), "D ");
    // An entry leaves the queue once it has run.
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
}

TEST(oCGameCallSignal, ZeroDelayCallsQueuedByARunningCallRunInTheSamePass)
{
    oCGameCallTestScene oTest;
    oCGameCallSignal oSecond;
    // Both signals are registered in the same scene and so share one queue; that is what lets the
    // entries of X and Y join the pass that is running A.
    EXPECT_TRUE(oSecond.Register(&oTest.m_oScene));
    oSecond.AddCall(NewTestCall("X"));
    oSecond.AddCall(NewTestCall("Y"));
    oCTestGameCall* pFirst = NewTestCall("A");
    pFirst->m_pRetrigger = &oSecond;
    oTest.m_oSignal.AddCall(pFirst);
    oTest.m_oSignal.AddCall(NewTestCall("B"));
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.016f);
    // X and Y are due at the frame's time, later than B (due at the firing's
    // time), and still run in this pass.
    EXPECT_EQ(GameCallJournal(), "A B X Y ");
    // Cancelling also ends the registration. The result is true because the signal still exists
    // afterwards.
    EXPECT_TRUE(oSecond.CancelPending());
}

// L is due at 5 and is cancelled at 1. The journal is deliberately left uncleared: its expected
// text holds registrations and one unregistration but no plain "L ", so a surviving entry would
// show.
TEST(oCGameCallSignal, CancellingDropsPendingEntriesForGood)
{
    oCGameCallTestScene oTest;
    oTest.m_oSignal.AddCall(NewTestCall("L", 5.0f));
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(1.0f);
    EXPECT_TRUE(oTest.m_oSignal.CancelPending());
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
    // CancelPending does more than empty the queue: it unregisters the signal as well, which is
    // why the next firing has nowhere to queue its call.
    EXPECT_FALSE(oTest.m_oSignal.IsRegistered());
    // Not registered: firing queues nothing.
    oTest.m_oSignal.Trigger(oTest.Context());
    // Registering again tells the attached call again, but brings back neither the cancelled entry
    // nor the firing made in between.
    EXPECT_TRUE(oTest.m_oSignal.Register(&oTest.m_oScene));
    // Game time reaches 11, past both 5 (the first firing) and 6 (the firing made while
    // unregistered), so either entry would have run by now.
    oTest.Advance(10.0f);
    EXPECT_EQ(GameCallJournal(), "reg:L unreg:L reg:L ");
}

TEST(oCGameCallSignal, ARemovedOrDestroyedCallsQueuedEntriesNeverRun)
{
    oCGameCallTestScene oTest;
    oTest.m_oSignal.AddCall(NewTestCall("A", 1.0f));
    oTest.m_oSignal.AddCall(NewTestCall("B", 1.0f));
    oTest.m_oSignal.AddCall(NewTestCall("C", 1.0f));
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.m_oSignal.Trigger(oTest.Context());
    // Three calls fired twice give six entries. A call can have several entries pending, and
    // taking it out of the signal has to drop them all.
    ASSERT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 6u);
    // Deleted: destroyed at once; removed: alive, handed to the caller.
    oTest.m_oSignal.DeleteCallAt(0);
    // Index 0 is B by now, since deleting A moved the others down. B's two entries go with it,
    // leaving the two of C.
    oISerializableCall0* pRemoved = oTest.m_oSignal.RemoveCallAt(0);
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 2u);
    GameCallJournal().clear();
    oTest.Advance(2.0f);
    // C runs twice, once for each firing.
    EXPECT_EQ(GameCallJournal(), "C C ");
    // RemoveCallAt hands ownership to the caller, so the call is destroyed here and not by the
    // signal.
    oDestroySerializable(pRemoved);
    // A signal destroyed while registered takes its calls' entries along.
    {
        oCGameCallSignal oShortLived;
        EXPECT_TRUE(oShortLived.Register(&oTest.m_oScene));
        oShortLived.AddCall(NewTestCall("S", 1.0f));
        oShortLived.Trigger(oTest.Context());
        EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 1u);
    }
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
    // S was fired at 2 and due at 3. Moving on to 4 passes that time, so an entry left behind
    // would make the step call into a destroyed object.
    oTest.Advance(2.0f);
}

TEST(oCGameCallSignal, AZeroDelayCycleIsCutAndGoesOnNextFrame)
{
    oCGameCallTestScene oTest;
    oCTestGameCall* pLoop = NewTestCall("");
    // The call fires the signal it belongs to, so each run queues another entry with zero delay
    // that is due within the same pass. Without a limit in the step, Advance would not return.
    pLoop->m_pRetrigger = &oTest.m_oSignal;
    oTest.m_oSignal.AddCall(pLoop);
    oTest.m_oSignal.Trigger(oTest.Context());
    const oCGameCallScheduleStep& rStep = oTest.m_oScene.GetGameCallStep();
    // The step cuts the pass and keeps the one entry that was queued last. The next frame picks it
    // up and is cut again, so the cut count rises by one per frame while the queue stays at one
    // entry.
    oTest.Advance(0.016f);
    EXPECT_EQ(rStep.GetCutRunCount(), 1u);
    EXPECT_EQ(rStep.GetQueuedCount(), 1u);
    oTest.Advance(0.016f);
    EXPECT_EQ(rStep.GetCutRunCount(), 2u);
    // Cancelling is what ends the cycle: it removes the waiting entry, and with no entry left
    // nothing can fire the signal again.
    EXPECT_TRUE(oTest.m_oSignal.CancelPending());
    EXPECT_EQ(rStep.GetQueuedCount(), 0u);
}

// A delay of +infinity or not a number is refused at each firing: nothing
// is queued, so firings add no entry that never runs; the other calls keep
// their order. -infinity is due at once like any negative delay.
TEST(oCGameCallSignal, AnInfiniteOrNotANumberDelayIsRefusedAtQueueing)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fDelay;
        // Also serves as the flag for a refused delay: an empty text means that N is expected
        // neither in the queue nor in the journal.
        const char* m_pFirstFrame;
    };
    const oSCase aCases[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN(), ""},
        {"+infinity", std::numeric_limits<float>::infinity(), ""},
        {"-infinity", -std::numeric_limits<float>::infinity(), "N "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGameCallTestScene oTest;
        oCTestGameCall* pBad = NewTestCall("N");
        pBad->m_fDelay = rCase.m_fDelay;
        oTest.m_oSignal.AddCall(NewTestCall("A", 0.5f));
        oTest.m_oSignal.AddCall(pBad);
        GameCallJournal().clear();
        // Fires three times, so that refused entries piling up per firing would be seen as a count
        // and not just as a single leftover.
        for (int i = 0; i < 3; ++i)
            oTest.m_oSignal.Trigger(oTest.Context());
        const oCGameCallScheduleStep& rStep = oTest.m_oScene.GetGameCallStep();
        // Asks the queue about this one call before any frame has run, which separates a refusal
        // at queueing from an entry that is queued and dropped later.
        EXPECT_EQ(rStep.CountCallsOf(pBad), std::string(rCase.m_pFirstFrame).empty() ? 0u : 3u);
        // At 0.1 the calls tagged A, due at 0.5, still wait, so only N can appear here.
        oTest.Advance(0.1f);
        EXPECT_EQ(GameCallJournal(), std::string(rCase.m_pFirstFrame).empty() ? "" : "N N N ");
        // At 0.6 the three entries of A have run as well. An empty queue now proves that nothing
        // is left waiting for a time that does not come.
        oTest.Advance(0.5f);
        EXPECT_EQ(rStep.GetQueuedCount(), 0u);
        EXPECT_EQ(GameCallJournal(), std::string(rCase.m_pFirstFrame).empty() ? "A A A " : "N N N A A A ");
    }
}

// The label has three forms: a word for no calls, the singular for exactly one, and a number with
// the plural above that. The signal needs no scene for it.
TEST(oCGameCallSignal, LabelsCountTheAttachedCalls)
{
    oCGameCallSignal oSignal;
    EXPECT_EQ(SignalLabel(oSignal), "empty");
    oSignal.AddCall(NewTestCall("A"));
    EXPECT_EQ(SignalLabel(oSignal), "1 call");
    oSignal.AddCall(NewTestCall("B"));
    oSignal.AddCall(NewTestCall("C"));
    EXPECT_EQ(SignalLabel(oSignal), "3 calls");
}

// The link from a game call back to its signal is set by a game call signal only. In a plain
// signal the call is held as usual, but GetSignal stays null and IsLinked false, so code that
// reads the link has to allow for that.
TEST(oCGameCallSignal, AGameCallLinksOnlyToAGameCallSignal)
{
    oCSerializableCallSignal0 oPlain;
    oCTestGameCall* pCall = NewTestCall("P");
    oPlain.AddCall(pCall);
    EXPECT_EQ(pCall->GetSignal(), nullptr);
    EXPECT_FALSE(pCall->IsLinked());
    EXPECT_TRUE(oPlain.RemoveAllCalls());
}

TEST(oCGameCallSignal, AddedCallsOfARegisteredSignalRegisterAndAssignCopiesCalls)
{
    oCGameCallTestScene oTest;
    oTest.m_oSignal.AddCall(NewTestCall("A", 0.5f));
    oTest.m_oSignal.AddCall(NewTestCall("B"));
    EXPECT_EQ(GameCallJournal(), "reg:A reg:B ");

    // Counted after A and B exist, so the assignment alone accounts for the two extra live calls.
    const int iLive = oCTestGameCall::s_iLive;
    oCGameCallSignal oCopy;
    oCopy = oTest.m_oSignal;
    // An assertion, because the lines below index into the copied calls.
    ASSERT_EQ(oCopy.GetAttachedCalls().GetCount(), 2u);
    EXPECT_EQ(oCTestGameCall::s_iLive, iLive + 2);
    auto* pFirst = static_cast<oCTestGameCall*>(oCopy.GetCalls()[0]);
    // The copy holds objects of its own. Sharing pointers would give one call two owning signals,
    // and the back link checked below could point to only one of them.
    EXPECT_NE(pFirst, oTest.m_oSignal.GetCalls()[0]);
    EXPECT_EQ(std::string(pFirst->m_sTag.GetText()), "A");
    EXPECT_EQ(pFirst->m_fDelay, 0.5f);
    EXPECT_EQ(pFirst->GetSignal(), &oCopy);
}

// A call that cannot be copied is left out of the copy, and the copy says
// so: a signal set through reflection (an editor's paste) would otherwise
// lose it without a word.
TEST(oCGameCallSignal, AssignLeavesOutACallThatCannotBeCopiedAndSaysSo)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<const char*> m_vpTags;
        std::string m_sCopied;
    };
    // The position of the uncopyable call varies, so that leaving it out neither ends the copying
    // early nor disturbs the order of the calls behind it. With "every one" the result is an empty
    // signal and two messages.
    const oSCase aCases[] = {
        {"first", {"unreadable", "A", "B"}, "A B "},
        {"between", {"A", "unreadable", "B"}, "A B "},
        {"last", {"A", "B", "unreadable"}, "A B "},
        {"every one", {"unreadable", "unreadable"}, ""},
        {"none", {"A", "B"}, "A B "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGameCallSignal oSource;
        for (const char* pTag : rCase.m_vpTags)
            oSource.AddCall(NewTestCall(pTag));
        oCGameCallSignal oCopy;
        // Assignment replaces what the target held: "old" is in none of the expected texts.
        oCopy.AddCall(NewTestCall("old"));
        // Capture spans the assignment alone, so each counted message comes from it.
        testing::internal::CaptureStderr();
        oCopy = oSource;
        const std::string sSaid = testing::internal::GetCapturedStderr();
        std::string sCopied;
        for (oISerializableCall0* pCall : oCopy.GetCalls())
        {
            // A call that was left out must not leave a null slot in the array.
            ASSERT_NE(pCall, nullptr);
            EXPECT_EQ(static_cast<oCTestGameCall*>(pCall)->GetSignal(), &oCopy);
            sCopied += std::string(static_cast<oCTestGameCall*>(pCall)->m_sTag.GetText()) + " ";
        }
        EXPECT_EQ(sCopied, rCase.m_sCopied);
        EXPECT_EQ(oSource.GetCalls().Count(), rCase.m_vpTags.size()) << "the source keeps every call";
        std::size_t uSaid = 0;
        // Counts the occurrences of the message, restarting one character after each hit. It has
        // to match the number of "unreadable" tags exactly: one message per lost call, and none
        // when all were copied.
        for (std::size_t u = sSaid.find("Game signal: a call cannot be copied"); u != std::string::npos;
             u = sSaid.find("Game signal: a call cannot be copied", u + 1))
            ++uSaid;
        std::size_t uLost = 0;
        for (const char* pTag : rCase.m_vpTags)
            uLost += std::string(pTag) == "unreadable" ? 1 : 0;
        EXPECT_EQ(uSaid, uLost) << sSaid;
    }
}

namespace
{
// What the registration of the first copy (of call "A") does while a
// registered signal is assigned the calls A, B, C.
enum class oEAssignAct
{
    Nothing,
    RemoveLater,   // C leaves the source and is deleted
    AddToSource,   // D joins the source
    RebuildLater,  // B leaves the source, another call is built in its storage and joins it
    DestroyCopy,   // the signal assigned to goes
    DestroySource, // the source goes
};
} // namespace

// Mended: the assignment walked the source's array as it stood, so a
// registration that changed either signal read freed calls or wrote to a
// freed signal.
TEST(oCGameCallSignal, AnAssignmentWhoseCopiesRegistrationChangesEitherSignalKeepsOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEAssignAct m_eAct;
        const char* m_pCopied; // the copy's calls after, null when it went
    };
    // The copy takes the calls that were attached when the assignment began and are still there
    // when their turn comes. So D, added midway, is not copied, and a deleted C is skipped. E is
    // skipped although it sits at B's address, so comparing addresses would not be enough to tell
    // the two apart. When the source goes, the copy keeps A, which it already had.
    const oSCase aCases[] = {
        {"nothing", oEAssignAct::Nothing, "A B C "},
        {"remove a later call", oEAssignAct::RemoveLater, "A B "},
        {"add a call to the source", oEAssignAct::AddToSource, "A B C "},
        {"rebuild a later call in its storage", oEAssignAct::RebuildLater, "A C "},
        {"destroy the signal assigned to", oEAssignAct::DestroyCopy, nullptr},
        {"destroy the source", oEAssignAct::DestroySource, "A "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGameCallTestScene oTest;
        // Taken before any call is made, so the comparison at the end shows both leaked calls and
        // calls destroyed twice.
        const int iLive = oCTestGameCall::s_iLive;
        // Both signals live on the heap because the hook may delete either of them while the
        // assignment is still running.
        auto* pSource = new oCGameCallSignal();
        for (const char* pTag : {"A", "B", "C"})
            pSource->AddCall(NewTestCall(pTag));
        auto* pCopy = new oCGameCallSignal();
        // Only the target is registered. Each copy therefore reaches the hook as it is attached,
        // while adding D or E to the unregistered source does not.
        EXPECT_TRUE(pCopy->Register(&oTest.m_oScene));
        int iActs = 0;
        oCTestGameCall::s_fnOnRegister = [&](oCTestGameCall& a_rCall)
        {
            // The order of the two conditions matters: the counter goes up only for A, so the
            // check for exactly one act below also proves that A's copy was registered once.
            if (std::string(a_rCall.m_sTag.GetText()) != "A" || iActs++ != 0)
                return;
            switch (rCase.m_eAct)
            {
            case oEAssignAct::Nothing:
                break;
            case oEAssignAct::RemoveLater:
                pSource->DeleteCallAt(2);
                break;
            case oEAssignAct::AddToSource:
                pSource->AddCall(NewTestCall("D"));
                break;
            case oEAssignAct::RebuildLater:
            {
                // RemoveCallAt gives B up without destroying it. Ending its life by hand and
                // building E in the same memory makes the address of a known call belong to a
                // different one, which chance reuse by the allocator could also do.
                auto* pB = static_cast<oCTestGameCall*>(pSource->RemoveCallAt(1));
                pB->~oCTestGameCall();
                auto* pE = new (pB) oCTestGameCall();
                pE->m_sTag = "E";
                pSource->AddCall(pE);
                break;
            }
            case oEAssignAct::DestroyCopy:
                EXPECT_TRUE(pCopy->CancelPending());
                // Deletes the object whose assignment operator is on the stack, together with the
                // call that runs this hook. Clearing the pointer tells the code after the
                // assignment that the target went.
                delete pCopy;
                pCopy = nullptr;
                break;
            case oEAssignAct::DestroySource:
                delete pSource;
                pSource = nullptr;
                break;
            }
        };
        *pCopy = *pSource;
        // The hook is static and captures this loop's locals by reference, so it must not outlive
        // the pass through the loop.
        oCTestGameCall::s_fnOnRegister = nullptr;
        EXPECT_EQ(iActs, 1);
        // The null pointer is the expected outcome in one case only, so both sides have to agree
        // before the copy is looked at.
        ASSERT_EQ(pCopy != nullptr, rCase.m_pCopied != nullptr);
        if (pCopy)
        {
            std::string sCopied;
            for (oISerializableCall0* pCall : pCopy->GetCalls())
            {
                ASSERT_NE(pCall, nullptr);
                EXPECT_EQ(static_cast<oCTestGameCall*>(pCall)->GetSignal(), pCopy);
                sCopied += std::string(static_cast<oCTestGameCall*>(pCall)->m_sTag.GetText()) + " ";
            }
            EXPECT_EQ(sCopied, rCase.m_pCopied);
            EXPECT_TRUE(pCopy->CancelPending());
            delete pCopy;
        }
        // Null when the hook already deleted the source, and deleting null does nothing.
        delete pSource;
        EXPECT_EQ(oCTestGameCall::s_iLive, iLive);
    }
}

namespace
{
// A holder that stores a signal member as game objects do.
class oCTestSignalOwner : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestSignalOwner);

public:
    oMETA_CLASS_VIRTUALS() bool Serialize(oISerializer& a_rSerializer) override
    {
        // The signal is a plain member, so the holder hands the serializer on and returns the
        // result, letting a failed read of the calls fail the whole load.
        return m_oSignal.SerializeMember(a_rSerializer);
    }
    oCGameCallSignal m_oSignal;
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTestSignalOwner, 0x7E5A0203, oISerializable, oEMetaRoute::Virtual)

    TEST(oCGameCallSignal, ALoadedSignalAttachesItsCallsInArrayOrder)
{
    // Runs the same checks on the text form and the binary form, since either may be used to store
    // a signal.
    for (bool bBinary : {false, true})
    {
        oCTestSignalOwner oOwner;
        oOwner.m_oSignal.AddCall(NewTestCall("A", 0.25f));
        oOwner.m_oSignal.AddCall(NewTestCall("B"));
        // Disabled before saving, so that the flag read back differs between the two calls and
        // cannot just be a default.
        oOwner.m_oSignal.GetCalls()[1]->m_bEnable = false;
        oCTestSignalOwner oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oOwner, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oOwner, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        }
        // The checks go through the list of attached calls and not the array. Loading has to link
        // each call into that list in array order, since calls with equal delays run in list
        // order.
        const oCTNodeList<oIGameCall, 0>& rList = oRead.m_oSignal.GetAttachedCalls();
        ASSERT_EQ(rList.GetCount(), 2u);
        auto* pFirst = static_cast<oCTestGameCall*>(rList.GetFirst());
        auto* pLast = static_cast<oCTestGameCall*>(rList.GetLast());
        EXPECT_EQ(std::string(pFirst->m_sTag.GetText()), "A");
        EXPECT_EQ(pFirst->m_fDelay, 0.25f);
        EXPECT_TRUE(pFirst->m_bEnable);
        EXPECT_EQ(std::string(pLast->m_sTag.GetText()), "B");
        EXPECT_FALSE(pLast->m_bEnable);
        // The link must name the signal that was loaded, not the one the call was saved from.
        EXPECT_EQ(pLast->GetSignal(), &oRead.m_oSignal);
    }
}

namespace
{
// What the first call told (A, of A B C) does while the signal tells its
// calls.
enum class oEToldAct
{
    Nothing,
    RemoveSelf,    // A leaves the signal and is deleted
    RemoveNext,    // B leaves the signal and is deleted
    Add,           // D joins the signal
    RebuildNext,   // B leaves, another call is built in its storage and joins the signal
    DestroySignal, // the signal goes
};

// Reads the attached list in its own order. The cast is valid because these tests attach nothing
// but test calls.
std::string AttachedTags(const oCGameCallSignal& a_rSignal)
{
    std::string sTags;
    for (const oIGameCall* pCall : a_rSignal.GetAttachedCalls())
        sTags += std::string(static_cast<const oCTestGameCall*>(pCall)->m_sTag.GetText()) + " ";
    return sTags;
}
} // namespace

// Mended: the four passes walked the list of attached calls by its links,
// so a call told that took out the call being told or the next one, or
// destroyed the signal, had the pass read freed links.
TEST(oCGameCallSignal, APassOverTheAttachedCallsWhoseCallsChangeTheSignalKeepsOnTrack)
{
    using oETold = oCTestGameCall::oETold;
    struct oSAct
    {
        const char* m_pName;
        oEToldAct m_eAct;
        const char* m_pTold;     // the calls told by the pass
        const char* m_pAttached; // the signal's calls after, null when it went
    };
    // A pass tells the calls that were attached when it began and still are. Removing B while A is
    // told gives "A C ", and D joins the signal without being told by the running pass. E gets B's
    // address but not B's turn: it was appended, so the signal ends up as A C E.
    const oSAct aActs[] = {
        {"nothing", oEToldAct::Nothing, "A B C ", "A B C "},
        {"remove the call told", oEToldAct::RemoveSelf, "A B C ", "B C "},
        {"remove the next call", oEToldAct::RemoveNext, "A C ", "A C "},
        {"add a call", oEToldAct::Add, "A B C ", "A B C D "},
        {"rebuild the next call in its storage", oEToldAct::RebuildNext, "A C ", "A C E "},
        {"destroy the signal", oEToldAct::DestroySignal, "A ", nullptr},
    };
    struct oSPass
    {
        const char* m_pName;
        oETold m_eTold;
    };
    const oSPass aPasses[] = {
        {"Register", oETold::Register},
        {"CancelPending", oETold::Unregister},
        {"OnSignalPostRegister", oETold::PostRegister},
        {"CheckData", oETold::CheckData},
    };
    // Runs all 24 pairs of pass and act, so the four passes are held to one common rule.
    for (const oSPass& rPass : aPasses)
        for (const oSAct& rAct : aActs)
        {
            SCOPED_TRACE(std::string(rPass.m_pName) + ": " + rAct.m_pName);
            oCGameCallTestScene oTest;
            const int iLive = oCTestGameCall::s_iLive;
            auto* pSignal = new oCGameCallSignal();
            for (const char* pTag : {"A", "B", "C"})
                pSignal->AddCall(NewTestCall(pTag));
            // Registering is itself one of the passes under test, so in that case the signal has
            // to start out unregistered. It is done before the hook is set, to keep these notices
            // out of sTold.
            if (rPass.m_eTold != oETold::Register)
                ASSERT_TRUE(pSignal->Register(&oTest.m_oScene));
            std::string sTold;
            // True while the act runs. Changing a registered signal tells calls things of its own,
            // such as the unregistering of a deleted call, and those notices do not belong to the
            // pass being recorded.
            bool bActing = false;
            bool bActed = false;
            oCTestGameCall::s_fnOnTold = [&](oCTestGameCall& a_rCall, oETold a_eTold)
            {
                if (a_eTold != rPass.m_eTold || bActing || !pSignal)
                    return;
                sTold += std::string(a_rCall.m_sTag.GetText()) + " ";
                if (bActed)
                    return;
                // Set before the act so that it happens once, at the first call told. Later calls
                // are only recorded.
                bActed = true;
                bActing = true;
                switch (rAct.m_eAct)
                {
                case oEToldAct::Nothing:
                    break;
                case oEToldAct::RemoveSelf:
                    // Deletes the very call that is being told. This works because Told runs a
                    // local copy of the hook and touches no member of the call afterwards.
                    pSignal->DeleteCallAt(0);
                    break;
                case oEToldAct::RemoveNext:
                    pSignal->DeleteCallAt(1);
                    break;
                case oEToldAct::Add:
                    pSignal->AddCall(NewTestCall("D"));
                    break;
                case oEToldAct::RebuildNext:
                {
                    auto* pB = static_cast<oCTestGameCall*>(pSignal->RemoveCallAt(1));
                    pB->~oCTestGameCall();
                    auto* pE = new (pB) oCTestGameCall();
                    pE->m_sTag = "E";
                    pSignal->AddCall(pE);
                    break;
                }
                case oEToldAct::DestroySignal:
                {
                    oCGameCallSignal* pGoing = pSignal;
                    // Cleared before the delete, so that the hook already sees the signal as gone
                    // while its destructor tells the remaining calls.
                    pSignal = nullptr;
                    delete pGoing;
                    break;
                }
                }
                bActing = false;
            };
            oSCheckReport oReport;
            // Each pass returns whether the signal still exists. A caller has to check this before
            // using the signal again, because a call that was told may have destroyed it.
            bool bLives = false;
            switch (rPass.m_eTold)
            {
            case oETold::Register:
                bLives = pSignal->Register(&oTest.m_oScene);
                break;
            case oETold::Unregister:
                bLives = pSignal->CancelPending();
                break;
            case oETold::PostRegister:
                bLives = pSignal->OnSignalPostRegister();
                break;
            case oETold::CheckData:
                bLives = pSignal->CheckData(0, oReport, nullptr);
                break;
            }
            // Reset before the clean-up below, which unregisters and destroys calls and would
            // otherwise reach the hook again.
            oCTestGameCall::s_fnOnTold = nullptr;
            EXPECT_EQ(bLives, rAct.m_pAttached != nullptr);
            EXPECT_EQ(sTold, rAct.m_pTold);
            ASSERT_EQ(pSignal != nullptr, rAct.m_pAttached != nullptr);
            if (pSignal)
            {
                EXPECT_EQ(AttachedTags(*pSignal), rAct.m_pAttached);
                // What CancelPending ended stays ended; the rest stays registered.
                EXPECT_EQ(pSignal->IsRegistered(), rPass.m_eTold != oETold::Unregister);
                if (pSignal->IsRegistered())
                    EXPECT_TRUE(pSignal->CancelPending());
                delete pSignal;
            }
            EXPECT_EQ(oCTestGameCall::s_iLive, iLive);
        }
}

namespace
{
enum class eSignalCallAct
{
    Nothing,
    RemoveOther,
    AddOne,
    DestroyOwnCall,
    RebuildSignal,
    DestroySignal,
};

// A signal in storage of its own on the heap, registered in the test's
// scene, with the calls A B C; A acts when it runs.
struct oSHostileSignal
{
    oCGameCallTestScene m_oTest;
    eSignalCallAct m_eAct = eSignalCallAct::Nothing;
    // The optional gives the signal storage that outlasts it: resetting the optional and emplacing
    // again builds a new signal at the old address, while resetting the pointer frees the storage
    // too. Declared after m_oTest, it is destroyed first, so the signal goes before its scene.
    std::unique_ptr<std::optional<oCGameCallSignal>> m_pSignal;

    // Needs both the pointer and the optional to be filled, so it must not be used once the signal
    // was destroyed.
    oCGameCallSignal& Signal() { return **m_pSignal; }
    void Build()
    {
        // Needs m_pSignal to point to an optional already. The new signal starts without calls;
        // the caller adds them.
        m_pSignal->emplace();
        EXPECT_TRUE(Signal().Register(&m_oTest.m_oScene));
    }
};

// Runs from inside A's Invoke, in the middle of the step's pass. The call, its signal and the
// storage of both may be gone when it returns, so the test call does this last.
void oHostileSignalAct(void* a_pData)
{
    oSHostileSignal& rScene = *static_cast<oSHostileSignal*>(a_pData);
    switch (rScene.m_eAct)
    {
    case eSignalCallAct::Nothing:
        break;
    case eSignalCallAct::RemoveOther:
        rScene.Signal().DeleteCallAt(1);
        break;
    case eSignalCallAct::AddOne:
        rScene.Signal().AddCall(NewTestCall("D"));
        break;
    case eSignalCallAct::DestroyOwnCall:
        rScene.Signal().DeleteCallAt(0);
        break;
    case eSignalCallAct::RebuildSignal:
        // Destroys the old signal with A, B and C, whose pending entries must go too. The new
        // signal stands at the same address, so an entry that knew its signal by address alone
        // would take it for the old one. N has zero delay and is fired during the pass, so it
        // still runs in it.
        rScene.m_pSignal->reset();
        rScene.Build();
        rScene.Signal().AddCall(NewTestCall("N"));
        rScene.Signal().Trigger(rScene.m_oTest.Context());
        break;
    case eSignalCallAct::DestroySignal:
        rScene.m_pSignal.reset();
        break;
    }
}
} // namespace

// A queued call that changes its signal's calls or destroys the signal
// (with its holder), also building another in its storage: what stands
// runs, and nothing of a signal that went is touched.
TEST(oCGameCallSignal, AQueuedCallChangingItsSignalOrDestroyingItKeepsTheRunOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        eSignalCallAct m_eAct;
        std::string m_sJournal;
    };
    // The "unreg:" entries of a destroyed signal come in reverse order, C B A. D is registered at
    // once but does not run, because it joined after the firing that queued the others.
    const oSCase aCases[] = {
        {"nothing", eSignalCallAct::Nothing, "A B C "},
        {"remove another call", eSignalCallAct::RemoveOther, "A unreg:B C "},
        {"add a call", eSignalCallAct::AddOne, "A reg:D B C "},
        {"destroy its own call", eSignalCallAct::DestroyOwnCall, "A unreg:A B C "},
        {"rebuild the signal in place", eSignalCallAct::RebuildSignal, "A unreg:C unreg:B unreg:A reg:N N "},
        {"destroy the signal", eSignalCallAct::DestroySignal, "A unreg:C unreg:B unreg:A "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSHostileSignal oScene;
        oScene.m_eAct = rCase.m_eAct;
        oScene.m_pSignal = std::make_unique<std::optional<oCGameCallSignal>>();
        // The storage made on the line above has to exist before Build emplaces the signal in it.
        oScene.Build();
        oCTestGameCall* pA = NewTestCall("A");
        pA->m_pfnAct = &oHostileSignalAct;
        pA->m_pActData = &oScene;
        oScene.Signal().AddCall(pA);
        oScene.Signal().AddCall(NewTestCall("B"));
        oScene.Signal().AddCall(NewTestCall("C"));
        GameCallJournal().clear();
        oScene.Signal().Trigger(oScene.m_oTest.Context());
        oScene.m_oTest.Advance(0.1f);
        EXPECT_EQ(GameCallJournal(), rCase.m_sJournal);
        // Holds for each act, so the entries of removed calls and destroyed signals have left the
        // queue and were not merely skipped.
        EXPECT_EQ(oScene.m_oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
        if (oScene.m_pSignal)
        {
            // The signal that stands still runs its calls with its context.
            GameCallJournal().clear();
            // Turns the act off, since A may still be attached and would change the signal again
            // on the second firing.
            oScene.m_eAct = eSignalCallAct::Nothing;
            oScene.Signal().Trigger(oScene.m_oTest.Context(7.0f));
            oScene.m_oTest.Advance(0.1f);
            // The x of 7 from the new context shows that these runs come from the second firing. A
            // search is enough here, as the calls left differ from case to case.
            EXPECT_NE(GameCallJournal().find("@7"), std::string::npos) << GameCallJournal();
            EXPECT_TRUE(oScene.Signal().CancelPending());
        }
    }
}
