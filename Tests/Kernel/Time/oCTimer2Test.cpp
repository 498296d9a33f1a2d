/*
 * Checks timer trees, their listeners, the sample figures, the text dumps and the cycle clock
 * underneath. Linking, unlinking or renaming a timer below a root sends a notice to the root's
 * listeners, and the tests turn those notices into short strings that show both content and order.
 * Two fixtures let a listener or visitor alter the listener list or the tree in the middle of a
 * walk, then compare what was heard with a table. New children go to the front of their parent's
 * list, which decides the order of nearly every expected walk. Listeners have to be unlinked
 * before they are destroyed.
 */
#include "Kernel/Time/oCCycleFrequency.h"
#include "Kernel/Time/oCCycleStopwatch.h"
#include "Kernel/Time/oCRootTimer.h"
#include "Kernel/Time/oCTimer2.h"
#include "Kernel/Time/oSTimerSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Writes each notice as a sign and the timer's name: "+" added, "-" removed, "~" renamed. The name
// is copied as text at that moment, so the events stay readable after the timer is gone, and a
// later rename does not alter them.
class oCRecordingListener : public oITimerListener
{
public:
    void OnTimerAdded(oCTimer2* a_pTimer) override { Record("+", a_pTimer); }
    void OnTimerRemoved(oCTimer2* a_pTimer) override { Record("-", a_pTimer); }
    void OnTimerRenamed(oCTimer2* a_pTimer) override { Record("~", a_pTimer); }
    void Record(const char* a_pWhat, oCTimer2* a_pTimer)
    {
        m_aEvents.push_back(std::string(a_pWhat) + a_pTimer->GetName().GetText());
    }
    std::vector<std::string> m_aEvents;
};

std::string Path(const oITimer& a_rTimer)
{
    oCString sPath;
    a_rTimer.AppendPath(sPath);
    return sPath.GetText();
}

// Names of the direct children only, in list order, which is newest first.
std::vector<std::string> ChildNames(const oCTimer2& a_rTimer)
{
    std::vector<std::string> aNames;
    for (oCTimer2* pChild : a_rTimer.GetChildren())
        aNames.push_back(pChild->GetName().GetText());
    return aNames;
}
} // namespace

TEST(oCTimer2, NewTimerIsResetWithDefaultName)
{
    oCTimer2 oTimer;
    EXPECT_STREQ(oTimer.GetName().GetText(), "Unnamed");
    EXPECT_EQ(oTimer.GetCount(), 0u);
    // The largest value, so that the first sample is sure to lower it; the maximum starts at 0 for
    // the same reason.
    EXPECT_EQ(oTimer.GetMinimum(), ~uint64_t(0));
    EXPECT_EQ(oTimer.GetMaximum(), 0u);
    EXPECT_EQ(oTimer.GetSampleLimit(), 1000u);
    // With no samples the average is 0 rather than the result of a division by zero.
    EXPECT_EQ(oTimer.GetAverageMicroseconds(), 0.0);
    EXPECT_FALSE(oTimer.IsRoot());
    EXPECT_EQ(oTimer.GetRoot(), nullptr);
}

TEST(oCTimer2, RootTimerIsListedWhileItLives)
{
    {
        oCRootTimer oRoot;
        EXPECT_STREQ(oRoot.GetName().GetText(), "Root");
        EXPECT_TRUE(oRoot.IsRoot());
        EXPECT_EQ(oRoot.GetRoot(), &oRoot);
        EXPECT_TRUE(oCRootTimer::GetRootList().Find(&oRoot));
        // The root listed itself when it was built; adding it again must not list it twice. The
        // count of 1 also needs every other root to be gone by now.
        oRoot.AddToRootList();
        EXPECT_EQ(oCRootTimer::GetRootList().Count(), 1u);
    }
    EXPECT_TRUE(oCRootTimer::GetRootList().IsEmpty());
}

TEST(oCTimer2, ListenersHearAdditionRemovalAndRenameOnce)
{
    oCRootTimer oRoot;
    oCRecordingListener oListener;
    oPushListNodeBack(oRoot.m_oListeners, static_cast<oITimerListener*>(&oListener));
    {
        oCTimer2 oRender("Render", &oRoot);
        oCTimer2 oDraw("Draw", &oRender);
        oDraw.SetName("Paint");
        oCTimer2 oLoose("Loose");
        // Silent for now, as oLoose has no root yet. Both timers are announced, parent first, when
        // oLoose is linked below.
        oCTimer2 oLooseChild("LooseChild", &oLoose);
        oRoot.AddChild(&oLoose);
        EXPECT_TRUE(oRoot.RemoveChild(&oLoose));
    }
    // After the removal the two loose timers are out of the tree, so their destructors add
    // nothing. The others go in reverse order of building: "-Paint", with its new name, then
    // "-Render".
    EXPECT_EQ(oListener.m_aEvents,
              (std::vector<std::string>{"+Render", "+Draw", "~Paint", "+Loose", "+LooseChild", "-Loose", "-LooseChild",
                                        "-Paint", "-Render"}));
    // oListener is destroyed before oRoot, so the list must let go of it while both still live.
    oClearListNodes(oRoot.m_oListeners);
}

// Listeners linked by their owners may change the list while a notice runs:
// the first unlinks itself, unlinks and destroys the third and links a
// fourth; the second and the fourth hear from the next notice on.
TEST(oCTimer2, ListenersMayUnlinkDestroyAndLinkListenersWhileTheyHear)
{
    struct oCActingListener : oCRecordingListener
    {
        std::function<void()> m_fnOnce;
        void OnTimerAdded(oCTimer2* a_pTimer) override
        {
            oCRecordingListener::OnTimerAdded(a_pTimer);
            // The function is moved out before it is called, so it runs once, and a notice caused
            // by the function itself cannot start it again.
            if (auto fn = std::exchange(m_fnOnce, nullptr))
                fn();
        }
    };
    oCRootTimer oRoot;
    oCActingListener oFirst;
    oCRecordingListener oSecond, oFourth;
    // On the heap, so that it can be destroyed while a notice is under way.
    auto pThird = std::make_unique<oCRecordingListener>();
    for (oITimerListener* p : {static_cast<oITimerListener*>(&oFirst), static_cast<oITimerListener*>(&oSecond),
                               static_cast<oITimerListener*>(pThird.get())})
        oPushListNodeBack(oRoot.m_oListeners, p);
    oFirst.m_fnOnce = [&] {
        oUnlinkListNode(oRoot.m_oListeners, static_cast<oITimerListener*>(&oFirst));
        // Unlinking comes before the reset; the other way round the list would hold a node that no
        // longer exists.
        oUnlinkListNode(oRoot.m_oListeners, static_cast<oITimerListener*>(pThird.get()));
        pThird.reset();
        oPushListNodeBack(oRoot.m_oListeners, static_cast<oITimerListener*>(&oFourth));
    };
    oCTimer2 oRender("Render", &oRoot);
    oCTimer2 oDraw("Draw", &oRoot);
    // The first listener records before it acts, so it has "+Render" although it unlinks itself
    // during that notice.
    EXPECT_EQ(oFirst.m_aEvents, (std::vector<std::string>{"+Render"}));
    EXPECT_EQ(oSecond.m_aEvents, (std::vector<std::string>{"+Render", "+Draw"}));
    EXPECT_EQ(oFourth.m_aEvents, (std::vector<std::string>{"+Draw"}));
    oClearListNodes(oRoot.m_oListeners);
}

namespace
{
enum class oEListenerAct
{
    None,
    RemoveSelf,
    RemoveNext,
    AddNew,
    RebuildNextInPlace, // destroys the second listener, builds another in its storage and adds it
    RemoveAndReaddNext,
    DestroyRoot,
    DestroyRootMidSubtree, // while A's subtree (A, then its child C) is announced
    RenameDuringNotice,    // a nested notice
};

// Three listeners hear two additions ("A", then "B"); the first acts once,
// on the first notice, through the root's AddListener and RemoveListener.
struct oSListenerWalkFixture
{
    struct oCActing : oCRecordingListener
    {
        std::function<void(oCTimer2*)> m_fnOnce;
        void OnTimerAdded(oCTimer2* a_pTimer) override
        {
            oCRecordingListener::OnTimerAdded(a_pTimer);
            if (auto fn = std::exchange(m_fnOnce, nullptr))
                fn(a_pTimer);
        }
    };
    // On the heap because two of the acts destroy the root during a notice. Code after the first
    // addition has to test the pointer before using it.
    std::unique_ptr<oCRootTimer> m_pRoot = std::make_unique<oCRootTimer>();
    // Slot 3 is filled only by AddNew. An optional keeps its storage after a reset, so a listener
    // rebuilt in slot 1 has the address of the old one.
    std::optional<oCActing> m_aoListeners[4];

    // An empty slot gives an empty string, so the result of Run has four fields in each case.
    static std::string Events(const std::optional<oCActing>& a_roListener)
    {
        std::string s;
        if (a_roListener)
            for (const std::string& r : a_roListener->m_aEvents)
                s += r;
        return s;
    }

    // Adds three listeners, arms the first, links the timers, destroys them again and returns what
    // each slot heard, each followed by "|".
    std::string Run(oEListenerAct a_eAct)
    {
        for (int i = 0; i < 3; ++i)
        {
            m_aoListeners[i].emplace();
            m_pRoot->AddListener(&*m_aoListeners[i]);
        }
        m_aoListeners[0]->m_fnOnce = [this, a_eAct](oCTimer2* a_pTimer) {
            switch (a_eAct)
            {
            case oEListenerAct::None: break;
            case oEListenerAct::RemoveSelf: m_pRoot->RemoveListener(&*m_aoListeners[0]); break;
            case oEListenerAct::RemoveNext: m_pRoot->RemoveListener(&*m_aoListeners[1]); break;
            case oEListenerAct::AddNew:
                m_aoListeners[3].emplace();
                m_pRoot->AddListener(&*m_aoListeners[3]);
                break;
            case oEListenerAct::RebuildNextInPlace:
                // A plain unlink and link (no RemoveListener): the walk must
                // tell the new listener from the old one all the same.
                oUnlinkListNode(m_pRoot->m_oListeners, static_cast<oITimerListener*>(&*m_aoListeners[1]));
                m_aoListeners[1].reset();
                m_aoListeners[1].emplace();
                oPushListNodeBack(m_pRoot->m_oListeners, static_cast<oITimerListener*>(&*m_aoListeners[1]));
                break;
            case oEListenerAct::RemoveAndReaddNext:
                m_pRoot->RemoveListener(&*m_aoListeners[1]);
                m_pRoot->AddListener(&*m_aoListeners[1]);
                break;
            case oEListenerAct::DestroyRoot:
            case oEListenerAct::DestroyRootMidSubtree: m_pRoot.reset(); break;
            case oEListenerAct::RenameDuringNotice: a_pTimer->SetName("X"); break;
            }
        };
        {
            std::optional<oCTimer2> oA, oB, oC;
            if (a_eAct == oEListenerAct::DestroyRootMidSubtree)
            {
                // A and C are joined before they reach the root, so that one AddChild announces
                // both. The root is then destroyed on "+A", with C still to be announced.
                oA.emplace("A");
                oC.emplace("C", &*oA);
                m_pRoot->AddChild(&*oA);
            }
            else
                oA.emplace("A", m_pRoot.get());
            // The first addition may have destroyed the root, and then there is nothing to link B
            // to.
            if (m_pRoot)
                oB.emplace("B", m_pRoot.get());
            // The timers are destroyed before the events are gathered, so the removals count too:
            // "-B" comes before "-A".
            oB.reset();
            oC.reset();
            oA.reset();
        }
        std::string s;
        for (const std::optional<oCActing>& r : m_aoListeners)
            s += Events(r) + "|";
        // The listeners are declared after the root and so are destroyed before it; the list must
        // not keep them.
        if (m_pRoot)
            oClearListNodes(m_pRoot->m_oListeners);
        return s;
    }
};
} // namespace

// What a listener does to the listener list while it hears a notice, and
// what each listener hears of the notices about A and B (their removals at
// the end included): removed and destroyed listeners not reached are passed
// over, listeners added (also one built in a destroyed one's storage, or one
// removed and added again) wait for the next notice, and a destroyed root
// ends the notice.
TEST(oCTimer2, ListenerChangingTheListenersDuringANoticeKeepsItOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEListenerAct m_eAct;
        const char* m_pHeard;
    };
    // In the rename case the second listener hears "~X" before "+X": the nested notice runs to its
    // end before the outer one goes on, and by then the timer is called X. When the root is
    // destroyed on "+A", the others hear only "-A", and B is not built.
    const oSCase aCases[] = {
        {"nothing", oEListenerAct::None, "+A+B-B-A|+A+B-B-A|+A+B-B-A||"},
        {"remove self", oEListenerAct::RemoveSelf, "+A|+A+B-B-A|+A+B-B-A||"},
        {"remove next", oEListenerAct::RemoveNext, "+A+B-B-A||+A+B-B-A||"},
        {"add a new one", oEListenerAct::AddNew, "+A+B-B-A|+A+B-B-A|+A+B-B-A|+B-B-A|"},
        {"rebuild the next in place", oEListenerAct::RebuildNextInPlace, "+A+B-B-A|+B-B-A|+A+B-B-A||"},
        {"remove the next and add it again", oEListenerAct::RemoveAndReaddNext, "+A+B-B-A|+B-B-A|+A+B-B-A||"},
        // The root's destructor announces A's removal to every listener.
        {"destroy the root", oEListenerAct::DestroyRoot, "+A-A|-A|-A||"},
        {"destroy the root while a subtree is announced", oEListenerAct::DestroyRootMidSubtree,
         "+A-A-C|-A-C|-A-C||"},
        {"rename during the notice", oEListenerAct::RenameDuringNotice, "+A~X+B-B-X|~X+X+B-B-X|~X+X+B-B-X||"},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new fixture for each case, since an act may leave no root behind.
        oSListenerWalkFixture oF;
        EXPECT_EQ(oF.Run(rCase.m_eAct), rCase.m_pHeard) << rCase.m_pName;
    }
}

TEST(oCTimer2, DestroyedParentLeavesChildrenAsTops)
{
    // Declared outside the block so that they outlive the parent they are linked to.
    oCTimer2 oA("A"), oB("B");
    {
        oCTimer2 oParent("Parent");
        oParent.AddChild(&oA);
        oParent.AddChild(&oB);
        oCTimer2 oGrandChild("C", &oB);
        // B was added last and so comes first. C lies below B and is not a direct child.
        EXPECT_EQ(ChildNames(oParent), (std::vector<std::string>{"B", "A"}));
        EXPECT_TRUE(oParent.RemoveChild(&oA));
        EXPECT_EQ(oA.GetParent(), nullptr);
        EXPECT_EQ(ChildNames(oParent), (std::vector<std::string>{"B"}));
    }
    // The parent's destructor unlinks its children without destroying them.
    EXPECT_EQ(oB.GetParent(), nullptr);
    EXPECT_TRUE(oB.GetChildren().IsEmpty()); // C was destroyed and left
}

TEST(oCTimer2, PathJoinsNamesFromTheTop)
{
    oCRootTimer oRoot;
    oCTimer2 oRender("Render", &oRoot);
    oCTimer2 oDraw("Draw", &oRender);
    EXPECT_EQ(Path(oDraw), "Root>Render>Draw");
    EXPECT_EQ(Path(oRoot), "Root");
}

TEST(oCTimer2, FindByNameIsPreOrderNewestChildFirst)
{
    oCTimer2 oTop("X");
    oCTimer2 oOld("Y", &oTop);
    oCTimer2 oOldChild("Z", &oOld);
    oCTimer2 oNew("Z", &oTop);
    EXPECT_EQ(oTop.FindByName("X"), &oTop);
    // Both oOldChild and oNew are called Z. The walk goes from X to its newest child first, so it
    // meets oNew before it descends into Y.
    EXPECT_EQ(oTop.FindByName("Z"), &oNew);
    EXPECT_EQ(oTop.FindByName("W"), nullptr);
    // Names are compared whole: Z, which begins like ZZ, is not a match.
    EXPECT_EQ(oTop.FindByName("ZZ"), nullptr);
}

TEST(oCTimer2, VisitPrunesOnOneAndStopsOnOther)
{
    oCTimer2 oTop("T");
    oCTimer2 oA("A", &oTop);
    oCTimer2 oA1("A1", &oA);
    oCTimer2 oB("B", &oTop);
    struct oSContext
    {
        std::string m_sSkip;
        std::string m_sStop;
        std::vector<std::string> m_aSeen;
    };
    // The visitor steers the walk by its answer: 0 goes on, 1 skips the children of this timer,
    // another value ends the walk. It captures nothing, so its state comes through the context
    // pointer.
    auto Visitor = [](oCTimer2* a_pTimer, void* a_pContext) -> int {
        oSContext* pContext = static_cast<oSContext*>(a_pContext);
        pContext->m_aSeen.push_back(a_pTimer->GetName().GetText());
        if (pContext->m_sSkip == a_pTimer->GetName().GetText())
            return 1;
        if (pContext->m_sStop == a_pTimer->GetName().GetText())
            return 7;
        return 0;
    };
    oSContext oAll;
    EXPECT_EQ(oTop.Visit(Visitor, &oAll), 0);
    EXPECT_EQ(oAll.m_aSeen, (std::vector<std::string>{"T", "B", "A", "A1"}));
    oSContext oPruned{"A", "", {}};
    EXPECT_EQ(oTop.Visit(Visitor, &oPruned), 0);
    // A itself is still seen; only A1 below it is left out, and the walk counts as complete.
    EXPECT_EQ(oPruned.m_aSeen, (std::vector<std::string>{"T", "B", "A"}));
    oSContext oStopped{"", "B", {}};
    // The caller gets 2 for a stopped walk, not the 7 that the visitor returned.
    EXPECT_EQ(oTop.Visit(Visitor, &oStopped), 2);
    EXPECT_EQ(oStopped.m_aSeen, (std::vector<std::string>{"T", "B"}));
}

TEST(oCTimer2, StopWithinLimitKeepsLastSampleOnly)
{
    oCTimer2 oTimer;
    oTimer.AddSample(100);
    oTimer.AddSample(40);
    // While the count is not above the limit of 1000, a sample replaces the one before: after 100
    // and 40 the total is 40, not 140, and the count stays 1.
    EXPECT_EQ(oTimer.GetCount(), 1u);
    EXPECT_EQ(oTimer.GetTotal(), 40u);
    oTimer.Start();
    oTimer.Stop();
    EXPECT_EQ(oTimer.GetCount(), 1u);
}

TEST(oCTimer2, FiguresAboveLimitAccumulate)
{
    oCTimer2 oTimer;
    // A count of 2000 lies above the limit of 1000, so the samples that follow add up. The minimum
    // is set to the mean, 20000 / 2000 = 10.
    oTimer.SetFromTotal(20000, 2000);
    EXPECT_EQ(oTimer.GetMinimum(), 10u);
    oTimer.AddSample(4);
    oTimer.AddSample(30);
    EXPECT_EQ(oTimer.GetCount(), 2002u);
    // 20000 + 4 + 30. The 4 also lowers the minimum from 10, and the 30 becomes the maximum.
    EXPECT_EQ(oTimer.GetTotal(), 20034u);
    EXPECT_EQ(oTimer.GetMinimum(), 4u);
    EXPECT_EQ(oTimer.GetMaximum(), 30u);
    // Replaces the earlier figures: the total is 7 * 3 = 21, and the maximum falls from 30 to 7.
    oTimer.SetFromAverage(7, 3);
    EXPECT_EQ(oTimer.GetTotal(), 21u);
    EXPECT_EQ(oTimer.GetMaximum(), 7u);
}

TEST(oCTimer2, ResetTreeClearsEveryFigure)
{
    oCTimer2 oTop("T");
    oCTimer2 oChild("C", &oTop);
    oTop.SetFromTotal(5000, 1);
    oChild.SetFromTotal(3000, 1);
    oTop.ResetTree();
    EXPECT_EQ(oTop.GetAverageMicroseconds(), 0.0);
    EXPECT_EQ(oChild.GetCount(), 0u);
    // Back to the starting value of a new timer, not to 0, or no later sample could lower it.
    EXPECT_EQ(oChild.GetMinimum(), ~uint64_t(0));
}

TEST(oCTimer2, AverageConvertsThroughCycleFrequency)
{
    oCTimer2 oTimer;
    oTimer.SetFromTotal(3000000, 2); // 1,500,000 cycles
    EXPECT_DOUBLE_EQ(oTimer.GetAverageMicroseconds(), 1500000.0 / oMeasureCycleFrequency() * 1000000.0);
    // As many ticks as the counter makes in one second must give 1,000,000 microseconds.
    EXPECT_DOUBLE_EQ(oTimer.TicksToMicroseconds(static_cast<uint64_t>(oMeasureCycleFrequency())), 1000000.0);
}

namespace
{
struct oSDumpTree
{
    oSDumpTree()
    {
        // At 1e9 cycles per second: 2000 us for the root, 500 us for A.
        oRoot.SetFromTotal(static_cast<uint64_t>(oMeasureCycleFrequency() / 500.0), 1);
        oA.SetFromTotal(static_cast<uint64_t>(oMeasureCycleFrequency() / 2000.0), 1);
    }
    oCRootTimer oRoot;
    // Declared after oRoot because its initializer links it there; it is also destroyed first.
    oCTimer2 oA{"A", &oRoot};
};
} // namespace

TEST(oCTimer2, IndentedDumpShowsPercentOfParent)
{
    oSDumpTree oTree;
    oCString sOut;
    oTree.oRoot.Dump(sOut, "");
    // A's share is 500 / 2000 = 25 percent of its parent, and each level is indented by four
    // spaces. The root has no parent, so it shows no percentage.
    EXPECT_STREQ(sOut.GetText(), "Root( 2000 us)(   1) : \r\n"
                                 "    ( 25%)A(  500 us)(   1) : \r\n");
    // With the parent's average at 0 there is nothing to divide by, so the dump leaves the
    // percentage blank.
    oTree.oRoot.Reset();
    oCString sNoParentSamples;
    oTree.oA.Dump(sNoParentSamples, nullptr);
    EXPECT_STREQ(sNoParentSamples.GetText(), "(   %)A(  500 us)(   1) : \r\n");
}

TEST(oCTimer2, SemicolonDumpGivesPathsAndFractions)
{
    oSDumpTree oTree;
    oCString sOut;
    // This name selects the table form: a header line, full paths, and the share as a fraction,
    // 500 / 2000 = 0.250000. The top line shows 1.
    oTree.oRoot.Dump(sOut, "csv");
    EXPECT_STREQ(sOut.GetText(), "Name;Time (us);Percent;Count\n"
                                 "Root; 2000;1.000000;   1\n"
                                 "Root>A;  500;0.250000;   1\n");
}

TEST(oSTimerSet, SnapshotReadsFirstListThenSecond)
{
    oCRootTimer oRoot;
    oCTimer2 oA("A", &oRoot), oB("B", &oRoot);
    oA.SetFromTotal(static_cast<uint64_t>(oMeasureCycleFrequency() / 1000.0), 1);
    oSTimerSet oSet;
    // The second list is filled first on purpose: the snapshot must still put B before A, so the
    // order comes from the lists and not from the calls.
    oSet.AddSecond(&oA);
    oSet.AddFirst(&oB);
    oSTimerSnapshot oSnapshot;
    oTakeTimerSnapshot(oSnapshot, "frame", oSet);
    EXPECT_STREQ(oSnapshot.m_sName.GetText(), "frame");
    // An assertion that ends the test, because the lines below index both entries.
    ASSERT_EQ(oSnapshot.m_aEntries.Count(), 2u);
    EXPECT_STREQ(oSnapshot.m_aEntries[0].m_sPath.GetText(), "Root>B");
    EXPECT_STREQ(oSnapshot.m_aEntries[1].m_sPath.GetText(), "Root>A");
    EXPECT_DOUBLE_EQ(oSnapshot.m_aEntries[1].m_dValue, 1000.0);
    oSTimerSnapshot oCopy(oSnapshot);
    EXPECT_EQ(oCopy.m_aEntries.Count(), 2u);
}

TEST(oCCycleStopwatch, StopClearsAndIsRunningFollowsStart)
{
    oCCycleStopwatch oWatch;
    EXPECT_FALSE(oWatch.IsRunning());
    oWatch.Start();
    EXPECT_TRUE(oWatch.IsRunning());
    // Read before Stop, which clears the watch.
    const uint64_t uStart = oWatch.m_uStart;
    const uint64_t uElapsed = oWatch.Stop();
    // The start plus the elapsed cycles is the moment of the stop, which cannot lie after a
    // reading taken later.
    EXPECT_LE(uStart + uElapsed, oReadCycleCounter());
    EXPECT_FALSE(oWatch.IsRunning());
    // The last argument starts the watch at once; the three numbers before it are kept in
    // m_auValues in that order.
    oCNamedCycleStopwatch oNamed("load", 1, 2, 3, true);
    EXPECT_TRUE(oNamed.IsRunning());
    EXPECT_EQ(oNamed.m_auValues[2], 3u);
}

TEST(oCCycleFrequency, ConvertsBothWays)
{
    // At 2,000,000 cycles per second, 1.5 seconds are 3,000,000 cycles, 500,000 cycles are a
    // quarter of a second, and 3000 cycles are 1500 microseconds.
    const oCCycleFrequency oFrequency(2000000.0);
    EXPECT_EQ(oFrequency.SecondsToCycles(1.5), 3000000u);
    EXPECT_DOUBLE_EQ(oFrequency.CyclesToSeconds(500000), 0.25);
    EXPECT_EQ(oFrequency.CyclesToMicroseconds(3000), 1500);
    EXPECT_EQ(oCCycleFrequency().m_dFrequency, oMeasureCycleFrequency());
}

TEST(oCycleCounter, CountsAtKnownFrequencyWithoutMeasuring)
{
    // Compared exactly: the frequency is a fixed number and not a measurement that varies between
    // runs.
    EXPECT_EQ(oMeasureCycleFrequency(), 1e9);
    const uint64_t uA = oReadCycleCounter();
    const uint64_t uB = oReadCycleCounter();
    EXPECT_LE(uA, uB);
    // Only a lower bound is checked, as a wait may take longer than asked.
    EXPECT_GE(oMeasureCyclesForTicks(1000), 1000u);
}

namespace
{
enum class oETreeAct
{
    None,
    UnlinkSelf,
    UnlinkNext,
    DestroySelf,
    DestroyNext,
    LinkNew,            // under C3, not reached yet
    RebuildNextInPlace, // destroys C2 and builds R in its storage, linked under P
    DestroyRoot,
};

// Root > P > (C1, C2 > G, C3); what happens to the tree once C1 is heard of
// (an announce) or visited (a walk). Each timer has storage of its own on
// the heap, so that a walk reading a destroyed one is caught.
struct oSTreeWalkFixture
{
    // Acts on the first notice about C1, whether it is an addition or a removal, so that one
    // listener serves both kinds of walk.
    struct oCActing : oCRecordingListener
    {
        std::function<void()> m_fnOnC1;
        void OnTimerAdded(oCTimer2* a_pTimer) override
        {
            oCRecordingListener::OnTimerAdded(a_pTimer);
            OnTimer(a_pTimer);
        }
        void OnTimerRemoved(oCTimer2* a_pTimer) override
        {
            oCRecordingListener::OnTimerRemoved(a_pTimer);
            OnTimer(a_pTimer);
        }
        void OnTimer(oCTimer2* a_pTimer)
        {
            if (std::string(a_pTimer->GetName().GetText()) == "C1")
                if (auto fn = std::exchange(m_fnOnC1, nullptr))
                    fn();
        }
    };
    using oPTimer = std::unique_ptr<std::optional<oCTimer2>>;
    std::unique_ptr<oCRootTimer> m_pRoot = std::make_unique<oCRootTimer>();
    // All of these are declared after the root, so the timers still left are destroyed before it.
    oPTimer m_pP, m_pC1, m_pC2, m_pC3, m_pG, m_pN;
    oCActing m_oListener;

    // Gives a timer in heap storage of its own, linked under the parent, or a top timer when the
    // parent is null.
    static oPTimer Make(const char* a_pName, oCTimer2* a_pParent)
    {
        oPTimer p = std::make_unique<std::optional<oCTimer2>>();
        if (a_pParent)
            p->emplace(oCString(a_pName), a_pParent);
        else
            p->emplace(oCString(a_pName));
        return p;
    }
    void Build(bool a_bUnderRoot)
    {
        m_pP = Make("P", a_bUnderRoot ? m_pRoot.get() : nullptr);
        // Built from C3 to C1 because a new child goes to the front; walks then meet C1, C2, C3 in
        // that order.
        m_pC3 = Make("C3", &**m_pP);
        m_pC2 = Make("C2", &**m_pP);
        m_pG = Make("G", &**m_pC2);
        m_pC1 = Make("C1", &**m_pP);
    }
    void Act(oETreeAct a_eAct)
    {
        switch (a_eAct)
        {
        case oETreeAct::None: break;
        case oETreeAct::UnlinkSelf: EXPECT_TRUE((*m_pP)->RemoveChild(&**m_pC1)); break;
        case oETreeAct::UnlinkNext: EXPECT_TRUE((*m_pP)->RemoveChild(&**m_pC2)); break;
        case oETreeAct::DestroySelf: m_pC1.reset(); break;
        case oETreeAct::DestroyNext: m_pC2.reset(); break;
        // The new timer's own link is announced at once as "+N". When the walk comes to C3 later,
        // it must not report N a second time.
        case oETreeAct::LinkNew: m_pN = Make("N", &**m_pC3); break;
        case oETreeAct::RebuildNextInPlace:
            // Only the optional is reset, so R takes the address C2 had. A walk that knew its next
            // timer by address alone would take R for C2.
            m_pC2->reset();
            m_pC2->emplace(oCString("R"), &**m_pP);
            break;
        case oETreeAct::DestroyRoot: m_pRoot.reset(); break;
        }
    }
    // Joins the events and then takes the listener off the root, if there still is one, so that
    // the destructors of the remaining timers are not part of the result.
    std::string Heard()
    {
        std::string s;
        for (const std::string& r : m_oListener.m_aEvents)
            s += r;
        if (m_pRoot)
            m_pRoot->RemoveListener(&m_oListener);
        return s;
    }
    // P and its subtree are linked under the root.
    std::string Announce(oETreeAct a_eAct)
    {
        // Built apart from the root, so the whole subtree is announced by the single AddChild
        // below.
        Build(false);
        m_pRoot->AddListener(&m_oListener);
        m_oListener.m_fnOnC1 = [this, a_eAct] { Act(a_eAct); };
        m_pRoot->AddChild(&**m_pP);
        return Heard();
    }
    // P and its subtree are unlinked from the root.
    std::string AnnounceRemoval(oETreeAct a_eAct)
    {
        Build(true);
        // Added only after the tree is built under the root, so the result begins with the
        // removals and holds no additions from Build.
        m_pRoot->AddListener(&m_oListener);
        m_oListener.m_fnOnC1 = [this, a_eAct] { Act(a_eAct); };
        // The answer is false when a listener destroyed the root during the call, which tells the
        // caller not to use it any more.
        const bool bRootAlive = m_pRoot->RemoveChild(&**m_pP);
        EXPECT_EQ(bRootAlive, a_eAct != oETreeAct::DestroyRoot);
        return Heard();
    }
    // The root's tree is visited; the answer, then the names visited.
    std::string Visit(oETreeAct a_eAct)
    {
        Build(true);
        struct oSContext
        {
            oSTreeWalkFixture* m_pFixture;
            oETreeAct m_eAct;
            std::string m_sSeen;
        } oContext{this, a_eAct, ""};
        auto Visitor = [](oCTimer2* a_pTimer, void* a_pContext) -> int {
            oSContext& r = *static_cast<oSContext*>(a_pContext);
            const std::string sName = a_pTimer->GetName().GetText();
            r.m_sSeen += " " + sName;
            if (sName == "C1")
                r.m_pFixture->Act(std::exchange(r.m_eAct, oETreeAct::None));
            return 0;
        };
        oCTimer2* pTop = m_pRoot.get();
        // Even when the root is destroyed the answer is 0, because the visitor itself did not ask
        // to stop.
        const int iResult = pTop->Visit(Visitor, &oContext);
        return std::to_string(iResult) + ":" + oContext.m_sSeen;
    }
};
} // namespace

// A listener or a visitor changes the tree while it is announced or walked:
// a timer destroyed, unlinked (its own removal is announced) or built in a
// destroyed one's storage is passed over with what lay below it, one linked
// waits (its own link is announced; one linked while its subtree is
// announced removed is not heard of again), and a destroyed root ends the
// walk (its destructor announces the removal of its tree).
TEST(oCTimer2, ListenerOrVisitorChangingTheTreeKeepsTheWalkOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oETreeAct m_eAct;
        const char* m_pAdded;
        const char* m_pRemoved;
        const char* m_pVisited;
    };
    // For "unlink the next" the "-C2-G" comes from the act's own notice, sent before the outer
    // walk goes on to C3. For "destroy self" while P is being removed, C1 appears twice: once from
    // the walk and once from its destructor. R shows up as added but not as visited.
    const oSCase aCases[] = {
        {"nothing", oETreeAct::None, "+P+C1+C2+G+C3", "-P-C1-C2-G-C3", "0: Root P C1 C2 G C3"},
        {"unlink self", oETreeAct::UnlinkSelf, "+P+C1-C1+C2+G+C3", "-P-C1-C1-C2-G-C3", "0: Root P C1 C2 G C3"},
        {"unlink the next", oETreeAct::UnlinkNext, "+P+C1-C2-G+C3", "-P-C1-C2-G-C3", "0: Root P C1 C3"},
        {"destroy self", oETreeAct::DestroySelf, "+P+C1-C1+C2+G+C3", "-P-C1-C1-C2-G-C3", "0: Root P C1 C2 G C3"},
        {"destroy the next", oETreeAct::DestroyNext, "+P+C1-C2-G+C3", "-P-C1-C2-G-C3", "0: Root P C1 C3"},
        {"link a new one", oETreeAct::LinkNew, "+P+C1+N+C2+G+C3", "-P-C1+N-C2-G-C3", "0: Root P C1 C2 G C3"},
        {"rebuild the next in place", oETreeAct::RebuildNextInPlace, "+P+C1-C2-G+R+C3", "-P-C1-C2-G+R-C3",
         "0: Root P C1 C3"},
        {"destroy the root", oETreeAct::DestroyRoot, "+P+C1-P-C1-C2-G-C3", "-P-C1-P-C1-C2-G-C3",
         "0: Root P C1"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Each of the three walks gets a new tree, since the act leaves the old one changed.
        EXPECT_EQ(oSTreeWalkFixture().Announce(rCase.m_eAct), rCase.m_pAdded);
        EXPECT_EQ(oSTreeWalkFixture().AnnounceRemoval(rCase.m_eAct), rCase.m_pRemoved);
        EXPECT_EQ(oSTreeWalkFixture().Visit(rCase.m_eAct), rCase.m_pVisited);
    }
}
