#include "Engine/Editor/oCUndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every action writes what happens to it into one shared log.
struct oSUndoTestLog
{
    std::vector<std::string> m_vEvents;
    void Add(const std::string& a_sEvent) { m_vEvents.push_back(a_sEvent); }
};

class oCUndoTestAction : public oIUndoAction
{
public:
    oCUndoTestAction(oSUndoTestLog& a_rLog, std::string a_sName, bool a_bDoes = true, bool a_bMerges = false,
                   std::uint32_t a_uMemory = 8)
        : m_rLog(a_rLog), m_sName(std::move(a_sName)), m_bDoes(a_bDoes), m_bMerges(a_bMerges), m_uMemory(a_uMemory)
    {
    }
    ~oCUndoTestAction() override { m_rLog.Add("~" + m_sName); }
    oSStringRef GetClassName() const override { return oSStringRef("oCUndoTestAction"); }
    std::uint32_t GetMemorySize() const override { return m_uMemory; }
    bool Do() override
    {
        m_rLog.Add("do " + m_sName);
        return m_bDoes;
    }
    void Undo(bool a_bStopPointOnTop) override { m_rLog.Add("undo " + m_sName + (a_bStopPointOnTop ? " top" : "")); }
    bool MergeWith(oIUndoAction*) override { return m_bMerges; }

    oSUndoTestLog& m_rLog;
    std::string m_sName;
    bool m_bDoes;
    bool m_bMerges;
    std::uint32_t m_uMemory;
};

std::string oUndoTestNameOf(oIUndoAction& a_rAction)
{
    if (auto* pLogged = dynamic_cast<oCUndoTestAction*>(&a_rAction))
        return pLogged->m_sName;
    return a_rAction.IsStopPoint() ? "|" : "?";
}

class oCUndoTestListener : public oIUndoListener
{
public:
    explicit oCUndoTestListener(oSUndoTestLog& a_rLog) : m_rLog(a_rLog) {}
    void OnPushed(oCUndoStack&, oIUndoAction& a_rAction) override { m_rLog.Add("pushed " + oUndoTestNameOf(a_rAction)); }
    void OnRemoved(oCUndoStack&, oIUndoAction& a_rAction) override { m_rLog.Add("removed " + oUndoTestNameOf(a_rAction)); }
    void OnDone(oCUndoStack&, oIUndoAction& a_rAction) override { m_rLog.Add("done " + oUndoTestNameOf(a_rAction)); }
    void OnUndone(oCUndoStack&, oIUndoAction& a_rAction) override { m_rLog.Add("undone " + oUndoTestNameOf(a_rAction)); }
    void OnMerged(oCUndoStack&, oIUndoAction& a_rAction) override { m_rLog.Add("merged " + oUndoTestNameOf(a_rAction)); }
    oSUndoTestLog& m_rLog;
};

// The stack from oldest to newest, stop points as "|".
std::string oUndoTestContents(const oCUndoStack& a_rStack)
{
    std::string sOut;
    for (std::uint32_t i = 0; i < a_rStack.GetCount(); ++i)
        sOut += oUndoTestNameOf(*a_rStack.GetAt(i));
    return sOut;
}
} // namespace

TEST(oCUndoStack, StopPointIdentity)
{
    oCStopPointUndoAction oStop;
    oCTString<char> sName;
    oStop.GetName(sName);
    EXPECT_STREQ(sName.c_str(), "StopPoint");
    EXPECT_TRUE(oStop.IsStopPoint());
    EXPECT_STREQ(oStop.GetIconPath().GetText(), "Editor\\Icon\\16-square-red.png");
    EXPECT_TRUE(oStop.Do());
    EXPECT_FALSE(oStop.MergeWith(nullptr));

    oSUndoTestLog oLog;
    oCUndoTestAction oAction(oLog, "A");
    EXPECT_FALSE(oAction.IsStopPoint());
    oAction.GetName(sName);
    EXPECT_STREQ(sName.c_str(), "oCUndoTestAction") << "the class name by default";
    EXPECT_STREQ(oAction.GetIconPath().GetText(), "Editor\\Icon\\info-16.png");

    oCUndoStack oStack;
    EXPECT_EQ(oStack.GetMaxStopPoints(), 20u);
    EXPECT_EQ(oStack.GetMaxMemory(), 209715200u);
}

TEST(oCUndoStack, PushDoesMergesAndTellsTheListenersInOrder)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    oCUndoTestListener oListener(oLog);
    oStack.AddListener(&oListener);

    auto* pA = new oCUndoTestAction(oLog, "A");
    EXPECT_TRUE(oStack.Push(pA));
    EXPECT_EQ(pA->m_pOwner, &oStack);
    EXPECT_TRUE(oStack.Push(new oCUndoTestAction(oLog, "B", true, true)));
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"pushed A", "do A", "done A", "pushed B", "do B", "done B",
                                                         "removed A", "~A", "merged B"}));
    EXPECT_EQ(oUndoTestContents(oStack), "B");

    // A failed action leaves no trace.
    oLog.m_vEvents.clear();
    EXPECT_FALSE(oStack.Push(new oCUndoTestAction(oLog, "C", false)));
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"pushed C", "do C", "done C", "removed C", "~C"}));
    EXPECT_EQ(oUndoTestContents(oStack), "B");

    // Recorded as done: announced only.
    oLog.m_vEvents.clear();
    auto* pD = new oCUndoTestAction(oLog, "D", true, true);
    oStack.PushDone(pD);
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"pushed D"}));
    EXPECT_EQ(pD->m_pOwner, nullptr);
    EXPECT_EQ(oUndoTestContents(oStack), "BD");
}

TEST(oCUndoStack, FailedDoRemovesWhatItPushedNewestFirst)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    oCUndoTestListener oListener(oLog);
    oStack.AddListener(&oListener);
    oStack.Push(new oCUndoTestAction(oLog, "A"));

    // An action whose Do pushes two more, then fails.
    struct oCNesting : oCUndoTestAction
    {
        using oCUndoTestAction::oCUndoTestAction;
        bool Do() override
        {
            m_pOwner->Push(new oCUndoTestAction(m_rLog, "x"));
            m_pOwner->Push(new oCUndoTestAction(m_rLog, "y"));
            return false;
        }
    };
    oLog.m_vEvents.clear();
    EXPECT_FALSE(oStack.Push(new oCNesting(oLog, "N")));
    EXPECT_EQ(oUndoTestContents(oStack), "A");
    const std::vector<std::string> vTail(oLog.m_vEvents.end() - 7, oLog.m_vEvents.end());
    EXPECT_EQ(vTail, (std::vector<std::string>{"done N", "removed y", "~y", "removed x", "~x", "removed N", "~N"}));
}

TEST(oCUndoStack, StopPointsAndUndo)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    oStack.AddStopPoint();
    EXPECT_EQ(oStack.GetCount(), 0u) << "none on an empty stack";
    oStack.Push(new oCUndoTestAction(oLog, "A"));
    oStack.AddStopPoint();
    oStack.AddStopPoint();
    EXPECT_EQ(oUndoTestContents(oStack), "A|") << "twice in a row adds one";
    oStack.Push(new oCUndoTestAction(oLog, "B"));
    oStack.Push(new oCUndoTestAction(oLog, "C"));

    oLog.m_vEvents.clear();
    oStack.Undo();
    EXPECT_EQ(oUndoTestContents(oStack), "A|");
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"undo C", "~C", "undo B", "~B"}));
    oLog.m_vEvents.clear();
    oStack.Undo();
    EXPECT_EQ(oUndoTestContents(oStack), "");
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"undo A", "~A"}));
    oStack.Undo(); // empty: nothing

    // PushAndMark marks only what succeeded, and says so while it runs.
    struct oCWatch : oIUndoListener
    {
        void OnPushed(oCUndoStack& a_rStack, oIUndoAction&) override { m_vbMarking.push_back(a_rStack.IsPushingAndMarking()); }
        std::vector<bool> m_vbMarking;
    } oWatch;
    oStack.AddListener(&oWatch);
    EXPECT_TRUE(oStack.PushAndMark(new oCUndoTestAction(oLog, "D")));
    EXPECT_FALSE(oStack.PushAndMark(new oCUndoTestAction(oLog, "E", false)));
    EXPECT_EQ(oUndoTestContents(oStack), "D|");
    EXPECT_EQ(oWatch.m_vbMarking, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(oStack.IsPushingAndMarking());
}

TEST(oCUndoStack, RemovalOperations)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    oStack.RemoveLast(); // empty: nothing
    oCUndoTestAction oStranger(oLog, "S");
    oStack.Remove(&oStranger); // not on the stack: nothing
    for (const char* szName : {"A", "B", "C", "D"})
        oStack.Push(new oCUndoTestAction(oLog, szName));
    oStack.RemoveLast();
    EXPECT_EQ(oUndoTestContents(oStack), "ABC");
    oStack.RemoveAt(0);
    EXPECT_EQ(oUndoTestContents(oStack), "BC");
    oStack.RemoveAt(7);
    oStack.Remove(oStack.GetAt(1));
    EXPECT_EQ(oUndoTestContents(oStack), "B");
    oStack.Remove(&oStranger);
    oLog.m_vEvents.clear();
    oStack.Clear();
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"~B"}));
}

TEST(oCUndoStack, TrimKeepsTheNewestStopPointsWithinTheLimits)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    // 21 steps of one action and a stop point: the 21st stop point from the
    // newest goes at the next trim, with everything older.
    for (int i = 0; i < 21; ++i)
    {
        oStack.Push(new oCUndoTestAction(oLog, std::string(1, static_cast<char>('a' + i))));
        if (i < 20)
            oStack.AddStopPoint();
    }
    EXPECT_EQ(oStack.GetCount(), 41u) << "20 stop points: nothing cut yet";
    oStack.AddStopPoint();
    EXPECT_EQ(oStack.GetCount(), 40u);
    EXPECT_EQ(oUndoTestNameOf(*oStack.GetAt(0)), "b");

    // Lowering the stop-point limit trims at once; raising it trims nothing.
    oStack.SetMaxStopPoints(2);
    EXPECT_EQ(oUndoTestContents(oStack), "t|u|");
    oStack.SetMaxStopPoints(50);
    EXPECT_EQ(oUndoTestContents(oStack), "t|u|");

    // Memory 0: everything up to and including the newest stop point.
    oStack.Push(new oCUndoTestAction(oLog, "v"));
    oStack.SetMaxMemory(0);
    EXPECT_EQ(oUndoTestContents(oStack), "v");
    oStack.SetMaxMemory(1000);
    EXPECT_EQ(oUndoTestContents(oStack), "v");
}

// The sizes were summed in 32 bits: two actions of nearly 4 GiB wrapped to a
// few bytes and stayed under any limit.
TEST(oCUndoStack, TrimSumsMemoryWithoutWrapping)
{
    oSUndoTestLog oLog;
    oCUndoStack oStack;
    oStack.Push(new oCUndoTestAction(oLog, "A"));
    oStack.AddStopPoint();
    oStack.Push(new oCUndoTestAction(oLog, "B", true, false, 0xFFFFFFF0u));
    oStack.Push(new oCUndoTestAction(oLog, "C", true, false, 0x20u));
    oStack.AddStopPoint();
    // At the older stop point the newer actions sum to 0x100000020 bytes,
    // past the 200 MiB limit: the older step goes.
    EXPECT_EQ(oUndoTestContents(oStack), "BC|");
}

TEST(oCUndoStack, ListenersMayChangeTheStackOrDestroyIt)
{
    oSUndoTestLog oLog;
    // A listener that removes itself and another on the first push, and
    // adds a third that only hears later changes.
    {
        oCUndoTestListener oLate(oLog);
        oCUndoStack oStack;
        struct oCChanger : oIUndoListener
        {
            void OnPushed(oCUndoStack& a_rStack, oIUndoAction&) override
            {
                if (m_bDone)
                    return;
                m_bDone = true;
                a_rStack.RemoveListener(this);
                a_rStack.RemoveListener(m_pOther);
                a_rStack.AddListener(m_pLate);
            }
            oIUndoListener* m_pOther = nullptr;
            oIUndoListener* m_pLate = nullptr;
            bool m_bDone = false;
        } oChanger;
        oCUndoTestListener oOther(oLog);
        oChanger.m_pOther = &oOther;
        oChanger.m_pLate = &oLate;
        oStack.AddListener(&oChanger);
        oStack.AddListener(&oOther);
        oStack.Push(new oCUndoTestAction(oLog, "A"));
        EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"do A", "done A"}));
        oLog.m_vEvents.clear();
    }
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"removed A", "~A"})) << "the late listener heard the clear";

    // A listener that removes the action it is told about.
    {
        oLog.m_vEvents.clear();
        oCUndoStack oStack;
        struct oCRemover : oIUndoListener
        {
            void OnPushed(oCUndoStack& a_rStack, oIUndoAction& a_rAction) override { a_rStack.Remove(&a_rAction); }
        } oRemover;
        oCUndoTestListener oAfter(oLog);
        oStack.AddListener(&oRemover);
        oStack.AddListener(&oAfter);
        EXPECT_FALSE(oStack.Push(new oCUndoTestAction(oLog, "A")));
        EXPECT_EQ(oStack.GetCount(), 0u);
        // The second listener heard the removal, then nothing of the dead action.
        EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"removed A", "~A"}));
    }

    // A listener that destroys the stack while it undoes.
    {
        oLog.m_vEvents.clear();
        auto* pStack = new oCUndoStack();
        struct oCDestroyer : oIUndoListener
        {
            void OnUndone(oCUndoStack& a_rStack, oIUndoAction&) override { delete &a_rStack; }
        } oDestroyer;
        pStack->Push(new oCUndoTestAction(oLog, "A"));
        pStack->Push(new oCUndoTestAction(oLog, "B"));
        pStack->AddListener(&oDestroyer);
        pStack->Undo();
        EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"do A", "do B", "undo B", "~B", "~A"}));
    }

    // A listener that adds another listener, then destroys the stack, in
    // the same notice: the added one (still waiting in the list) is let go
    // too, so destroying it later touches no freed stack.
    {
        oLog.m_vEvents.clear();
        auto* pStack = new oCUndoStack();
        auto pJoined = std::make_unique<oCUndoTestListener>(oLog);
        struct oCJoinAndDestroy : oIUndoListener
        {
            oIUndoListener* m_pJoined = nullptr;
            void OnUndone(oCUndoStack& a_rStack, oIUndoAction&) override
            {
                a_rStack.AddListener(m_pJoined);
                delete &a_rStack;
            }
        } oJoinAndDestroy;
        oJoinAndDestroy.m_pJoined = pJoined.get();
        pStack->Push(new oCUndoTestAction(oLog, "A"));
        pStack->AddListener(&oJoinAndDestroy);
        pStack->Undo();
        EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"do A", "undo A", "~A"}));
        pJoined.reset();
    }

    // A listener destroyed while it listens leaves the list.
    {
        oCUndoStack oStack;
        auto* pListener = new oCUndoTestListener(oLog);
        oStack.AddListener(pListener);
        delete pListener;
        oLog.m_vEvents.clear();
        oStack.Push(new oCUndoTestAction(oLog, "A"));
        EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"do A"}));
    }
}

TEST(oCUndoStack, ActionsMayChangeTheStackWhileTheyAreUndone)
{
    oSUndoTestLog oLog;
    // An action whose Undo removes the action below it and pushes a new one:
    // the walk goes on from the new top, down to the stop point.
    struct oCReshaper : oCUndoTestAction
    {
        using oCUndoTestAction::oCUndoTestAction;
        void Undo(bool a_bTop) override
        {
            oCUndoTestAction::Undo(a_bTop);
            m_pOwner->RemoveAt(m_pOwner->GetCount() - 2);
            m_pOwner->PushDone(new oCUndoTestAction(m_rLog, "n"));
        }
    };
    {
        oCUndoStack oStack;
        oStack.Push(new oCUndoTestAction(oLog, "A"));
        oStack.AddStopPoint();
        oStack.Push(new oCUndoTestAction(oLog, "B"));
        oStack.Push(new oCUndoTestAction(oLog, "C"));
        oStack.Push(new oCReshaper(oLog, "R"));
        oLog.m_vEvents.clear();
        oStack.Undo();
        EXPECT_EQ(oUndoTestContents(oStack), "A|");
        EXPECT_EQ(oLog.m_vEvents,
                  (std::vector<std::string>{"undo R", "~C", "~R", "undo n", "~n", "undo B", "~B"}));
    }

    // An action whose Undo destroys the stack: the undo stops at once.
    struct oCDestroyer : oCUndoTestAction
    {
        using oCUndoTestAction::oCUndoTestAction;
        void Undo(bool a_bTop) override
        {
            oCUndoTestAction::Undo(a_bTop);
            delete m_pOwner;
        }
    };
    oLog.m_vEvents.clear();
    auto* pStack = new oCUndoStack();
    pStack->Push(new oCUndoTestAction(oLog, "A"));
    pStack->Push(new oCDestroyer(oLog, "D"));
    pStack->Undo();
    EXPECT_EQ(oLog.m_vEvents, (std::vector<std::string>{"do A", "do D", "undo D", "~D", "~A"}));

    // Sizes that empty the stack while it trims: the stale walk cuts nothing.
    struct oCClearingSize : oCUndoTestAction
    {
        using oCUndoTestAction::oCUndoTestAction;
        std::uint32_t GetMemorySize() const override
        {
            if (m_pOwner && m_pOwner->GetCount() > 0)
                m_pOwner->Clear();
            return 8;
        }
    };
    oLog.m_vEvents.clear();
    oCUndoStack oStack;
    oStack.Push(new oCUndoTestAction(oLog, "A"));
    oStack.AddStopPoint();
    oStack.Push(new oCClearingSize(oLog, "S"));
    oStack.SetMaxMemory(0);
    EXPECT_EQ(oStack.GetCount(), 0u);
}
