/*
 * Drives a game's stack of states and compares the exact order of the hooks that run, then checks
 * the other services of oIGame. The stack tests push recording states that append "name.hook"
 * lines to one shared log, which TakeLog reads and empties between steps. Quitting is simulated by
 * a live engine object whose quit request is set. The later tests cover cursor, input actions,
 * cameras, messages, UI desktop, display settings, scene layer and keys. Many of these touch
 * process-wide state, so they put it back before they end.
 */
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/Application/oSystemServices.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Common/Files/oSIniFile.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Game/oIGame.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "GameTestStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstdio>
#include <filesystem>
#include <memory>

using oTStateLog = std::vector<std::string>;

namespace
{
// Starts every test with an empty log, the cursor shown and engine mode 0.
class oGameStateStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetCursorHiddenRequest(0);
        oCRecordingGs::Log().clear();
    }
    void TearDown() override
    {
        // The states go first because leaving can write a saved cursor mode back; the reset after
        // it then has the last word for the next test.
        m_oGame.PopAllStates(oSTime());
        oSetCursorHiddenRequest(0);
    }

    // Allocates with oMetaNew because the stack frees a state once it is popped, so the test must
    // not delete it. The returned pointer is usable only while the state stays on the stack; a
    // push made while the engine quits has already destroyed it on return.
    oCRecordingGs* Push(const char* a_pName, int32_t a_iCursorMode = oIGameState::CursorUnchanged)
    {
        oCRecordingGs* pState = oMetaNew<oCRecordingGs>(a_pName);
        pState->SetCursorMode(a_iCursorMode);
        EXPECT_TRUE(m_oGame.PushState(oSTime(), pState));
        return pState;
    }
    static oTStateLog TakeLog()
    {
        // Swapping with an empty vector hands the events over and clears the shared log in one
        // step, so an expectation covers just what happened since the previous call.
        oTStateLog vLog;
        vLog.swap(oCRecordingGs::Log());
        return vLog;
    }

    oIGame m_oGame;
};

// The current engine while it lives, with its quit request set.
class oCQuittingEngine
{
public:
    oCQuittingEngine() { m_oEngine.RequestQuit(false); }

private:
    oIEngine m_oEngine;
};
} // namespace

TEST_F(oGameStateStackTest, PushCoversTheTopAndActivatesTheNewState)
{
    oCRecordingGs* pA = Push("A");
    oCRecordingGs* pB = Push("B");
    // A gives the cursor back between its two child hooks, before B enters. B can therefore record
    // the mode that was there before A, not the one A had set.
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.Enter", "A.ApplyCursor", "A.OnChildPushing", "A.RestoreCursor",
                                     "A.OnChildPushed", "B.Enter", "B.ApplyCursor"}));
    EXPECT_FALSE(pA->IsActive());
    EXPECT_TRUE(pB->IsActive());
    EXPECT_EQ(pA->GetChild(), pB);
    EXPECT_EQ(pB->GetParent(), pA);
    EXPECT_EQ(pB->GetGame(), &m_oGame);
    EXPECT_EQ(m_oGame.GetStateCount(), 2u);
    EXPECT_EQ(m_oGame.GetTopState(), pB);
}

TEST_F(oGameStateStackTest, StateClosingInEnterIsPoppedWithinThePush)
{
    oCRecordingGs* pA = Push("A");
    TakeLog();
    oCRecordingGs* pB = oMetaNew<oCRecordingGs>("B");
    // B is finished before it ever becomes active. That is why the log has neither B.ApplyCursor
    // nor B.RestoreCursor, while A, already deactivated for the push, gets its cursor applied
    // again.
    pB->m_bCloseInEnter = true;
    EXPECT_TRUE(m_oGame.PushState(oSTime(), pB));
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "B.Enter",
                                     "A.OnChildPopping", "B.Leave", "B.Destroyed", "A.ApplyCursor",
                                     "A.OnChildPopped"}));
    EXPECT_TRUE(pA->IsActive());
    EXPECT_EQ(pA->GetChild(), nullptr);
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
}

TEST_F(oGameStateStackTest, PushWhileQuittingEntersAndPopsWithoutReactivatingTheStateBelow)
{
    oCRecordingGs* pA = Push("A");
    TakeLog();
    oCQuittingEngine oQuitting;
    // The result is dropped on purpose: B is destroyed before Push returns. PushState still
    // reports success for it.
    Push("B");
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "B.Enter",
                                     "A.OnChildPopping", "B.Leave", "B.Destroyed", "A.OnChildPopped"}));
    // A is the top again, yet stays inactive, since a quitting engine suppresses the
    // re-activation; the log accordingly has no A.ApplyCursor.
    EXPECT_FALSE(pA->IsActive());
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
}

TEST_F(oGameStateStackTest, QuitWithThreeStatesPopsFromTheTopWithoutReactivation)
{
    Push("A");
    Push("B");
    Push("C");
    TakeLog();
    {
        // The inner scope ends the engine's life before the last three checks, so the game has to
        // report its end without an engine that is quitting.
        oCQuittingEngine oQuitting;
        // The update pops only the active top (before its own update); B is
        // not re-activated, so it is not popped by this update.
        EXPECT_TRUE(m_oGame.Update(oSTime{0.1f, 0.1f}));
        // C gets no update and no post-update because it is popped when its turn comes. B and A
        // still finish their frame around that pop.
        EXPECT_EQ(TakeLog(), (oTStateLog{"A.Update", "B.Update", "B.OnChildPopping",
                                         "C.RestoreCursor", "C.Leave", "C.Destroyed", "B.OnChildPopped",
                                         "B.PostUpdate", "A.PostUpdate"}));
        // The quit notice runs from the bottom state to the top and pops nothing itself;
        // PopAllStates does that afterwards.
        m_oGame.OnQuitRequested();
        m_oGame.PopAllStates(m_oGame.GetLastFrameTime());
        // B and A leave without RestoreCursor: both gave the cursor back when they were covered
        // and were not re-activated since.
        EXPECT_EQ(TakeLog(), (oTStateLog{"A.OnQuitRequested", "B.OnQuitRequested", "A.OnChildPopping", "B.Leave",
                                         "B.Destroyed", "A.OnChildPopped", "A.Leave", "A.Destroyed"}));
    }
    EXPECT_TRUE(m_oGame.IsEnding());
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_FALSE(m_oGame.Update(oSTime()));
}

TEST_F(oGameStateStackTest, PushBeyondSixtyFourStatesIsRefused)
{
    for (int iIndex = 0; iIndex < 64; ++iIndex)
        Push("S");
    TakeLog();
    // A refused push leaves the state with the caller, so a unique_ptr frees it here. It holds no
    // parent and no stack link that would need undoing.
    std::unique_ptr<oCRecordingGs> pExtra(new oCRecordingGs("X"));
    EXPECT_FALSE(m_oGame.PushState(oSTime(), pExtra.get()));
    EXPECT_EQ(m_oGame.GetStateCount(), 64u);
    EXPECT_EQ(pExtra->GetStack(), nullptr);
    EXPECT_EQ(pExtra->GetParent(), nullptr);
    EXPECT_EQ(TakeLog(), oTStateLog{});
    // Frees the state while the log is still being watched; the second TakeLog discards the line
    // its destructor writes.
    pExtra.reset();
    TakeLog();
}

TEST_F(oGameStateStackTest, PopAllGameStatesUnwindsOneStatePerPass)
{
    struct oSCase
    {
        int m_iStates;
        oTStateLog m_vExpected;
    };
    // With three states the log has 6 + 6 + 3 = 15 entries. C and B each have a state below that
    // is told of the pop and activated again, while A has none and just restores, leaves and is
    // destroyed.
    const oSCase aCases[] = {
        {0, {}},
        {1, {"A.RestoreCursor", "A.Leave", "A.Destroyed"}},
        {3,
         {"B.OnChildPopping", "C.RestoreCursor", "C.Leave", "C.Destroyed", "B.ApplyCursor", "B.OnChildPopped",
          "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor", "A.OnChildPopped",
          "A.RestoreCursor", "A.Leave", "A.Destroyed"}},
    };
    for (const oSCase& rCase : aCases)
    {
        const char* apNames[] = {"A", "B", "C"};
        for (int iIndex = 0; iIndex < rCase.m_iStates; ++iIndex)
            Push(apNames[iIndex]);
        TakeLog();
        // The game hands its stack out as const, but PopAllGameStates changes it, hence the cast.
        // The stack itself belongs to a non-const game, so writing to it is allowed.
        oSGameStateStack& rStack = const_cast<oSGameStateStack&>(m_oGame.GetStateStack());
        EXPECT_EQ(PopAllGameStates(rStack, oSTime()), 0);
        EXPECT_EQ(TakeLog(), rCase.m_vExpected) << rCase.m_iStates << " states";
        EXPECT_EQ(rStack.m_uCount, 0u);
    }
}

TEST_F(oGameStateStackTest, PopAllWhileQuittingReappliesNoCursor)
{
    Push("A");
    Push("B");
    TakeLog();
    oCQuittingEngine oQuitting;
    m_oGame.PopAllStates(oSTime());
    // B was active and restores the cursor once. A is not activated again while the engine quits,
    // so it has nothing to restore when its own turn comes.
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed",
                                     "A.OnChildPopped", "A.Leave", "A.Destroyed"}));
}

TEST_F(oGameStateStackTest, UpdatePushesPendingChildrenAndPopsFinishedStatesFromTheTop)
{
    oCRecordingGs* pA = Push("A");
    oCRecordingGs* pB = oMetaNew<oCRecordingGs>("B");
    // The child is only noted here. The next update pushes it before A's own update, so B enters
    // and is updated within the same frame.
    pA->SetPendingChild(pB);
    TakeLog();
    EXPECT_TRUE(m_oGame.Update(oSTime{0.5f, 1.0f}));
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "B.Enter",
                                     "B.ApplyCursor", "A.Update", "B.Update", "B.PostUpdate", "A.PostUpdate"}));
    EXPECT_EQ(pA->GetPendingChild(), nullptr);
    // The second value of oSTime is the total time, so {0.5, 1.0} leaves 1.0 behind.
    EXPECT_EQ(m_oGame.GetLastFrameTime().m_fTotal, 1.0f);

    // Closing A marks B and C too. One update pops them all from the top:
    // C (the active top) before its update, then B and A after their
    // post-updates, each active again once its child is gone.
    Push("C");
    pA->RequestClose();
    EXPECT_TRUE(pA->IsFinished() && pB->IsFinished() && m_oGame.GetTopState()->IsFinished());
    TakeLog();
    // False tells the caller that no state is left, although the update began with three.
    EXPECT_FALSE(m_oGame.Update(oSTime()));
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.Update", "B.Update", "B.OnChildPopping", "C.RestoreCursor", "C.Leave",
                                     "C.Destroyed", "B.ApplyCursor", "B.OnChildPopped", "B.PostUpdate",
                                     "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor",
                                     "A.OnChildPopped", "A.PostUpdate", "A.RestoreCursor", "A.Leave",
                                     "A.Destroyed"}));
}

TEST_F(oGameStateStackTest, AStatePoppedBeforeItsPendingChildWasPushedFreesTheChild)
{
    oCRecordingGs* pA = Push("A");
    oCRecordingGs* pB = Push("B");
    // B owns C until the push happens. Closing A finishes B as well, and the update pops B before
    // it would push C, so B's destructor has to free it; the log has no C.Enter.
    pB->SetPendingChild(oMetaNew<oCRecordingGs>("C"));
    pA->RequestClose();
    TakeLog();
    EXPECT_FALSE(m_oGame.Update(oSTime()));
    // The recording part of B logs before its base frees C.
    EXPECT_EQ(TakeLog(), (oTStateLog{"A.Update", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed",
                                     "C.Destroyed", "A.ApplyCursor", "A.OnChildPopped", "A.PostUpdate",
                                     "A.RestoreCursor", "A.Leave", "A.Destroyed"}));
}

// States that push and pop from their own hooks: the stack never uses a
// freed state, and the changes land in a defined order (pushes and pops asked
// during a push or a pop are applied after it; a state popped during its own
// update is freed once its hook returned).
TEST_F(oGameStateStackTest, PushesAndPopsFromTheStatesOwnHooks)
{
    // One scenario: a prepared stack with actions attached to hooks, the single step that triggers
    // them, and the log and stack expected after it.
    struct oSCase
    {
        const char* m_pName;
        // Builds the stack (the log is cleared after it) and sets actions.
        std::function<void(std::vector<oCRecordingGs*>&)> m_fnSetUp;
        // What the test does: an update, or a pop from outside.
        bool m_bUpdate;
        oTStateLog m_vExpectedLog;
        // Names from the bottom of the stack to the top; an empty list means that the stack was
        // emptied.
        std::vector<std::string> m_vExpectedStack;
    };
    // Pops whichever state is on top when the action runs; the given state just supplies the
    // stack. The pointer is captured by value because the action outlives this call.
    const auto fnPopTop = [](oCRecordingGs* a_pState) { return [a_pState] { a_pState->GetStack()->PopTop(oSTime()); }; };
    const std::vector<oSCase> vCases = {
        {"the top pops itself in its update",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             // B's own update is still running when it is popped, so B.Destroyed comes after
             // A.OnChildPopped instead of straight after B.Leave. B gets no post-update.
             a_rvp[1]->m_mActions["Update"] = fnPopTop(a_rvp[1]);
         },
         true,
         {"A.Update", "B.Update", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "A.ApplyCursor",
          "A.OnChildPopped", "B.Destroyed", "A.PostUpdate"},
         {"A"}},
        {"the state below the top pops the top in its update",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             // Here A's hook is the running one and B's is not, so B is destroyed right after it
             // leaves and is not updated in this frame.
             a_rvp[0]->m_mActions["Update"] = fnPopTop(a_rvp[0]);
         },
         true,
         {"A.Update", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor",
          "A.OnChildPopped", "A.PostUpdate"},
         {"A"}},
        {"the top pops itself and its parent in its update",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B"), Push("C")};
             oCRecordingGs* pC = a_rvp[2];
             pC->m_mActions["Update"] = [pC] {
                 // The stack is fetched once, before the first pop, so the second pop does not
                 // depend on C, which has left the stack by then. Both C and B are freed after C's
                 // hook returns, the upper one first.
                 oSGameStateStack* pStack = pC->GetStack();
                 pStack->PopTop(oSTime());
                 pStack->PopTop(oSTime());
             };
         },
         true,
         {"A.Update", "B.Update", "C.Update", "B.OnChildPopping", "C.RestoreCursor", "C.Leave", "B.ApplyCursor",
          "B.OnChildPopped", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "A.ApplyCursor", "A.OnChildPopped",
          "C.Destroyed", "B.Destroyed", "A.PostUpdate"},
         {"A"}},
        {"the top pops itself in its post-update",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             // B's post-update has been logged when the pop happens, and freeing B still waits for
             // that hook to return.
             a_rvp[1]->m_mActions["PostUpdate"] = fnPopTop(a_rvp[1]);
         },
         true,
         {"A.Update", "B.Update", "B.PostUpdate", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "A.ApplyCursor",
          "A.OnChildPopped", "B.Destroyed", "A.PostUpdate"},
         {"A"}},
        {"a leaving state pushes a child: it lands on the state below after the pop",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             oCRecordingGs* pB = a_rvp[1];
             // The push is asked for in the middle of a pop, so it is held back until A is active
             // again. C thus becomes the child of A, not of the leaving B.
             pB->m_mActions["Leave"] = [pB] { pB->GetStack()->Push(oSTime(), oMetaNew<oCRecordingGs>("C")); };
         },
         false,
         {"A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor", "A.OnChildPopped",
          "A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "C.Enter", "C.ApplyCursor"},
         {"A", "C"}},
        {"a state popped during its update pushes a child while leaving",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             oCRecordingGs* pB = a_rvp[1];
             pB->m_mActions["Update"] = fnPopTop(pB);
             // Combines both delays: the push waits for the pop to finish, and B's destruction
             // waits for B's update to return. C therefore enters before B.Destroyed, but is not
             // updated in this frame.
             pB->m_mActions["Leave"] = [pB] { pB->GetStack()->Push(oSTime(), oMetaNew<oCRecordingGs>("C")); };
         },
         true,
         {"A.Update", "B.Update", "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "A.ApplyCursor",
          "A.OnChildPopped", "A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "C.Enter", "C.ApplyCursor",
          "B.Destroyed", "A.PostUpdate"},
         {"A", "C"}},
        {"a state pushes a child while entering: the child comes once the state is active",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A")};
             oCRecordingGs* pB = oMetaNew<oCRecordingGs>("B");
             // B is not active yet while it enters. The push of C waits for B.ApplyCursor,
             // otherwise B would be covered before it had taken the cursor. All three states are
             // then updated in the same frame.
             pB->m_mActions["Enter"] = [pB] { pB->GetStack()->Push(oSTime(), oMetaNew<oCRecordingGs>("C")); };
             a_rvp[0]->SetPendingChild(pB);
         },
         true,
         {"A.OnChildPushing", "A.RestoreCursor", "A.OnChildPushed", "B.Enter", "B.ApplyCursor", "B.OnChildPushing",
          "B.RestoreCursor", "B.OnChildPushed", "C.Enter", "C.ApplyCursor", "A.Update", "B.Update", "C.Update",
          "C.PostUpdate", "B.PostUpdate", "A.PostUpdate"},
         {"A", "B", "C"}},
        {"a state pops its parent when its child was popped",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B"), Push("C")};
             oCRecordingGs* pB = a_rvp[1];
             // The single pop from outside removes two states: C's pop completes with this hook,
             // then the pop of B asked for inside it is applied.
             pB->m_mActions["OnChildPopped"] = [pB] { pB->GetStack()->PopTop(oSTime()); };
         },
         false,
         {"B.OnChildPopping", "C.RestoreCursor", "C.Leave", "C.Destroyed", "B.ApplyCursor", "B.OnChildPopped",
          "A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor", "A.OnChildPopped"},
         {"A"}},
        {"a leaving state empties the whole stack",
         [&](std::vector<oCRecordingGs*>& a_rvp) {
             a_rvp = {Push("A"), Push("B")};
             oCRecordingGs* pB = a_rvp[1];
             oIGame* pGame = &m_oGame;
             // Emptying the stack from within a pop does not nest. B's pop runs to its end, A
             // becomes active for a moment, and A is then popped as well.
             pB->m_mActions["Leave"] = [pGame] { pGame->PopAllStates(oSTime()); };
         },
         false,
         {"A.OnChildPopping", "B.RestoreCursor", "B.Leave", "B.Destroyed", "A.ApplyCursor", "A.OnChildPopped",
          "A.RestoreCursor", "A.Leave", "A.Destroyed"},
         {}},
    };
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<oCRecordingGs*> vpStates;
        rCase.m_fnSetUp(vpStates);
        // The set-up pushes real states, so their events are dropped here to leave just those of
        // the step under test.
        TakeLog();
        if (rCase.m_bUpdate)
            m_oGame.Update(oSTime());
        else
            m_oGame.PopTopState();
        EXPECT_EQ(TakeLog(), rCase.m_vExpectedLog);
        std::vector<std::string> vStack;
        const oSGameStateStack& rStack = m_oGame.GetStateStack();
        for (uint32_t u = 0; u < rStack.m_uCount; ++u)
            vStack.push_back(static_cast<oCRecordingGs*>(rStack.m_apStates[u])->m_sName);
        EXPECT_EQ(vStack, rCase.m_vExpectedStack);
        if (rStack.m_uCount)
        {
            // Whatever the hooks did, the top must end up active and without a child, and the
            // parent links below must match the order in the array.
            EXPECT_TRUE(rStack.GetTop()->IsActive());
            EXPECT_EQ(rStack.GetTop()->GetChild(), nullptr);
        }
        for (uint32_t u = 1; u < rStack.m_uCount; ++u)
            EXPECT_EQ(rStack.m_apStates[u]->GetParent(), rStack.m_apStates[u - 1]);
        // The remaining states no longer act.
        for (uint32_t u = 0; u < rStack.m_uCount; ++u)
            static_cast<oCRecordingGs*>(rStack.m_apStates[u])->m_mActions.clear();
        m_oGame.PopAllStates(oSTime());
        TakeLog();
    }
}

TEST_F(oGameStateStackTest, AnOpenModalWindowLetsCoveredStatesPushAndPop)
{
    oCRecordingGs* pA = Push("A");
    Push("B");
    // A is covered by B at this point, and a covered state normally has to wait until it is on top
    // before its child is pushed.
    pA->SetPendingChild(oMetaNew<oCRecordingGs>("P"));
    // Without a modal window the covered state A keeps its pending child.
    EXPECT_TRUE(m_oGame.Update(oSTime()));
    EXPECT_NE(pA->GetPendingChild(), nullptr);

    // Nothing passes the manager to the game; its existence is enough for the update to find the
    // modal list.
    oSUIManager oManager;
    oCUIWindow oModal;
    oManager.m_vpModalStack.Add(&oModal);
    TakeLog();
    EXPECT_TRUE(m_oGame.Update(oSTime()));
    // A's pending child is pushed on top of the stack (above B).
    EXPECT_EQ(pA->GetPendingChild(), nullptr);
    // A, B and P: the child goes on top of the stack rather than directly above the state that
    // asked for it.
    EXPECT_EQ(m_oGame.GetStateCount(), 3u);
    // A finished state that is not active is popped while the modal is open.
    m_oGame.GetTopState()->RequestClose();
    EXPECT_TRUE(m_oGame.Update(oSTime()));
    EXPECT_EQ(m_oGame.GetStateCount(), 2u);
    // The list holds the address of a local window that is destroyed before the manager, so it is
    // emptied while both still exist.
    oManager.m_vpModalStack.Clear();
}

TEST_F(oGameStateStackTest, FindStateOfClassSearchesFromTheTopAndFindStateBelowNeedsTheExactClass)
{
    oCRecordingGs* pA = oMetaNew<oCOtherRecordingGs>("A");
    m_oGame.PushState(oSTime(), pA);
    oCRecordingGs* pB = Push("B");
    oCRecordingGs* pC = oMetaNew<oCOtherRecordingGs>("C");
    m_oGame.PushState(oSTime(), pC);

    // The search from the game accepts derived classes, so the base class and even oIGameState
    // give the topmost state C, not B.
    EXPECT_EQ(m_oGame.FindStateOfClass(oCOtherRecordingGs::GetStaticMetaClass()), pC);
    EXPECT_EQ(m_oGame.FindStateOfClass(oCRecordingGs::GetStaticMetaClass()), pC);
    EXPECT_EQ(m_oGame.FindStateOfClass(oIGameState::GetStaticMetaClass()), pC);
    // C has the wanted class itself but is skipped, since the search starts below the asking
    // state. The exact match then makes the query for oCRecordingGs pass over A's derived class
    // and find B, and leaves oIGameState without a result.
    EXPECT_EQ(pC->FindStateBelow(oCOtherRecordingGs::GetStaticMetaClass()), pA);
    EXPECT_EQ(pA->FindStateBelow(oCOtherRecordingGs::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(pC->FindStateBelow(oCRecordingGs::GetStaticMetaClass()), pB);
    EXPECT_EQ(pC->FindStateBelow(oIGameState::GetStaticMetaClass()), nullptr);
}

TEST_F(oGameStateStackTest, ForwardToTopStateReachesOnlyTheTop)
{
    m_oGame.ForwardToTopState(7); // empty stack: nothing
    oCRecordingGs* pA = Push("A");
    oCRecordingGs* pB = Push("B");
    m_oGame.ForwardToTopState(7);
    EXPECT_EQ(pB->m_iLastEvent, 7);
    // The value -1 shows that the covered state got no event at all.
    EXPECT_EQ(pA->m_iLastEvent, -1);
}

namespace
{
int s_iGameStateCursorShows = 0;
int s_iGameStateCursorHides = 0;
void GameStateCursorShow(bool a_bShow)
{
    // The conditional picks one of the two counters and the increment applies to that variable
    // itself.
    ++(a_bShow ? s_iGameStateCursorShows : s_iGameStateCursorHides);
}
} // namespace

TEST_F(oGameStateStackTest, CursorModesApplyAndRestore)
{
    oSCursorBackend oBackend = {};
    oBackend.m_pfnShow = &GameStateCursorShow;
    // The backend is a local object, so the pointer is withdrawn at the end of the test before the
    // object goes out of scope.
    oSetCursorBackend(&oBackend);
    s_iGameStateCursorShows = s_iGameStateCursorHides = 0;

    // Mode 2 changes nothing, but records the engine's mode.
    oSetCursorHiddenRequest(1);
    // The request above may have called the backend, so the hide count starts again and the check
    // below sees just what the state causes.
    s_iGameStateCursorHides = 0;
    oCRecordingGs* pKeep = Push("K", oIGameState::CursorUnchanged);
    EXPECT_EQ(pKeep->GetSavedCursorMode(), 1);
    EXPECT_EQ(oGetCursorHiddenRequest(), 1);
    m_oGame.PopAllStates(oSTime());
    EXPECT_EQ(oGetCursorHiddenRequest(), 1);
    EXPECT_EQ(s_iGameStateCursorShows + s_iGameStateCursorHides, 0);

    // A hiding state above a showing one hides the cursor; popping it shows
    // the cursor again.
    Push("Show", oIGameState::CursorShow);
    EXPECT_EQ(oGetCursorHiddenRequest(), 0);
    EXPECT_TRUE(oIsCursorShown());
    EXPECT_EQ(s_iGameStateCursorShows, 1);
    Push("Hide", oIGameState::CursorHide);
    EXPECT_EQ(oGetCursorHiddenRequest(), 1);
    EXPECT_FALSE(oIsCursorShown());
    m_oGame.PopTopState();
    EXPECT_EQ(oGetCursorHiddenRequest(), 0);
    EXPECT_TRUE(oIsCursorShown());
    EXPECT_EQ(s_iGameStateCursorShows, 2);
    // One hide in total: covering "Show" puts back the mode 1 it had found, which hides the
    // cursor, and "Hide" then asks for the same mode 1, which needs no second call.
    EXPECT_EQ(s_iGameStateCursorHides, 1);
    m_oGame.PopAllStates(oSTime());
    // The showing state restores what it found: mode 1, hidden.
    EXPECT_EQ(oGetCursorHiddenRequest(), 1);
    oSetCursorHiddenRequest(0);
    oSetCursorBackend(nullptr);
}

namespace
{
// A state owning one action bound to key 1, as game states own theirs.
class oCActionRecordingGs : public oCRecordingGs
{
public:
    oCActionRecordingGs(const char* a_pName, uint32_t a_uPriority, bool a_bExclusive) : oCRecordingGs(a_pName)
    {
        // The member below is already built when this body runs, so priority and masking are set
        // in time for the push, which is when the action becomes active.
        m_oAction.m_oAction.m_uPriority = a_uPriority;
        m_oAction.m_oAction.m_bMasksLower = a_bExclusive;
    }
    // Built after the base class, so the state it receives is ready to register it;
    // GetInputActionCount gives 1 before any push.
    oCGameStateInputAction m_oAction{*this, 1, oSInputModifiers(), "Back"};
};
} // namespace

TEST_F(oGameStateStackTest, StatesShadowInputActionsByPriority)
{
    oSInputActionList& rActive = oGetActiveInputActions();
    // The action list is shared by the whole program, so the test works relative to what it finds:
    // priorities are the highest so far plus 5 and plus 10.
    const uint32_t uCountBefore = rActive.m_uCount;
    const uint32_t uHighestBefore = rActive.m_uHighestPriority;

    oCActionRecordingGs* pGame = oMetaNew<oCActionRecordingGs>("Game", uHighestBefore + 5, false);
    oCActionRecordingGs* pMenu = oMetaNew<oCActionRecordingGs>("Menu", uHighestBefore + 10, true);
    EXPECT_EQ(pMenu->GetInputActionCount(), 1u);
    // Refers into the state itself, so it may be read only until that state is popped; the last
    // use is before the second pop.
    const oSInputAction& rGameAction = pGame->m_oAction.m_oAction;

    m_oGame.PushState(oSTime(), pGame);
    EXPECT_TRUE(rGameAction.IsActive());
    m_oGame.PushState(oSTime(), pMenu);
    EXPECT_TRUE(rGameAction.m_bMasked);
    EXPECT_EQ(rActive.m_uHighestPriority, uHighestBefore + 10);
    // A masked action stays in the active list and is counted, so both states contribute one
    // entry.
    EXPECT_EQ(rActive.m_uCount, uCountBefore + 2);

    // Leaving the menu removes the shadow and lowers the highest priority.
    m_oGame.PopTopState();
    EXPECT_FALSE(rGameAction.m_bMasked);
    EXPECT_EQ(rActive.m_uHighestPriority, uHighestBefore + 5);
    m_oGame.PopTopState();
    EXPECT_EQ(rActive.m_uHighestPriority, uHighestBefore);
    EXPECT_EQ(rActive.m_uCount, uCountBefore);
}

TEST(oIGame, ActivationKeepsTheDisplayAwakeOnce)
{
    oIGame oGame;
    oIGame oOther;
    // Starts from a known state, as the request is static and shared by all games.
    oAllowDisplaySleep();
    oGame.OnActivate(oSTime{0.0f, 2.0f});
    oOther.OnActivate(oSTime());
    EXPECT_TRUE(oGame.IsActive());
    EXPECT_TRUE(oIGame::IsKeepAwakeRequested());
    EXPECT_TRUE(oIsDisplayKeptAwake());
    EXPECT_EQ(oGame.GetLastFrameTime().m_fTotal, 2.0f);
    // The request is a single flag, not a count: the first deactivation clears it although the
    // other game is still active.
    oGame.OnDeactivate(oSTime{0.0f, 3.0f});
    EXPECT_FALSE(oGame.IsActive());
    EXPECT_FALSE(oIGame::IsKeepAwakeRequested());
    EXPECT_FALSE(oIsDisplayKeptAwake());
    EXPECT_EQ(oGame.GetLastFrameTime().m_fTotal, 3.0f);
    oOther.OnDeactivate(oSTime());
}

TEST(oIGame, IdentityNamesAndFreeCamera)
{
    oIGame oGame;
    EXPECT_EQ(oGame.GetClassId(), 5789u);
    EXPECT_EQ(oIGame::GetStaticMetaClass(), oFindMetaClassById(5789));
    EXPECT_STREQ(oIGame::GetStaticMetaClass()->GetDisplayNameText(), "Game");
    // Programs run a game class of their own: the engine's is never made
    // through its meta class.
    EXPECT_TRUE(oIGame::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));
    EXPECT_STREQ(oGame.GetTypeName(), "IGame");
    EXPECT_STREQ(oGame.GetCategoryName(), "Game interface");
    EXPECT_STREQ(oGame.GetClassPrefix(), "");
    EXPECT_EQ(oGame.GetRootStateClass(), oIGameState::GetStaticMetaClass());

    oCCamera& rFree = oGame.GetFreeCamera();
    // The default position is (100, 30, 80) and the target is the origin, so the distance is the
    // square root of 10000 + 900 + 6400 = 17300, about 131.5.
    EXPECT_FLOAT_EQ(rFree.m_fTargetDistance, oCVec3::Distance(oCVec3{100.0f, 30.0f, 80.0f}, oCVec3{}));
    EXPECT_EQ(rFree.m_v3ControllerStartPosition.m_fX, 100.0f);
    // Position and target coincide, so the true distance is 0; the camera keeps 1e-7 instead,
    // which avoids a zero distance.
    oGame.GetGameCamera().SetPositionTarget(oCVec3{1.0f, 2.0f, 3.0f}, oCVec3{1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(oGame.GetGameCamera().m_fTargetDistance, 1e-7f);
    oGame.SetFreeCamera(true, false, true);
    EXPECT_TRUE(oGame.IsFreeCameraOn() && oGame.IsFreeCameraDriven());
    EXPECT_EQ(oGame.GetFreeCamera().m_v3Position.m_fX, 100.0f);
    // The third argument asks for driving, but a free camera that is switched off is not driven,
    // and the view falls back to the game camera.
    oGame.SetFreeCamera(false, true, true);
    EXPECT_FALSE(oGame.IsFreeCameraDriven());
    EXPECT_EQ(&oGame.GetViewCamera(), &oGame.GetGameCamera());
    // With the second argument true the free camera starts from the game camera, so its x goes
    // from 100 to 1. In the first call that argument was false and x stayed at 100.
    oGame.SetFreeCamera(true, true, false);
    EXPECT_EQ(oGame.GetFreeCamera().m_v3Position.m_fX, 1.0f);
    EXPECT_EQ(&oGame.GetViewCamera(), &oGame.GetFreeCamera());
}

TEST(oIGame, KeyDirectionAndGroundPoint)
{
    struct oSCase
    {
        bool m_bRight, m_bLeft, m_bUp, m_bDown;
        float m_fX, m_fY;
    };
    const float afStick[2] = {0.25f, -0.5f};
    const float fDiagonal = 0.70710677f;
    // Without keys the stick values pass through; any key replaces both of them. Right wins when
    // left is held too, and a diagonal is scaled by 0.7071 to keep the length at 1.
    const oSCase aCases[] = {
        {false, false, false, false, 0.25f, -0.5f}, {true, false, false, false, 1.0f, 0.0f},
        {false, true, false, false, -1.0f, 0.0f},   {true, true, false, false, 1.0f, 0.0f},
        {false, false, false, true, 0.0f, -1.0f},   {true, false, true, false, fDiagonal, fDiagonal},
        {false, true, false, true, -fDiagonal, -fDiagonal},
    };
    for (const oSCase& rCase : aCases)
    {
        float afOut[2];
        oIGame::ComputeKeyDirection(rCase.m_bRight, rCase.m_bLeft, rCase.m_bUp, rCase.m_bDown, afStick, afOut);
        EXPECT_FLOAT_EQ(afOut[0], rCase.m_fX);
        EXPECT_FLOAT_EQ(afOut[1], rCase.m_fY);
    }
    // The ray falls from height 10 to 2 at 2 units per step, so the factor is 8 / 2 = 4 and x
    // becomes 0 + 4 * 1 = 4.
    const oCVec3 v3Hit = oIGame::IntersectHorizontalPlane(oCVec3{0.0f, 10.0f, 0.0f}, oCVec3{1.0f, -2.0f, 0.0f}, 2.0f);
    EXPECT_FLOAT_EQ(v3Hit.m_fX, 4.0f);
    EXPECT_FLOAT_EQ(v3Hit.m_fY, 2.0f);
    // With no vertical part the ray cannot reach the plane. The result is the origin, not the
    // ray's start at (5, 10, 5).
    const oCVec3 v3Parallel =
        oIGame::IntersectHorizontalPlane(oCVec3{5.0f, 10.0f, 5.0f}, oCVec3{1.0f, 0.0f, 0.0f}, 2.0f);
    EXPECT_EQ(v3Parallel.m_fX, 0.0f);
    EXPECT_EQ(v3Parallel.m_fZ, 0.0f);
}

namespace
{
std::string s_sGameShownMessage;
bool s_bGameMessageCursorShown = false;
int32_t GameTestShowMessage(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind)
{
    // Joins caption and text into one string and adds "!" for any kind other than information, so
    // a single comparison checks all three.
    s_sGameShownMessage = std::string(a_pcCaption) + ": " + a_pcText + (a_eKind == oEUserMessage_Information ? "" : "!");
    // The cursor is sampled here, while the message would be open, because ShowMessage restores it
    // before it returns.
    s_bGameMessageCursorShown = oGetCursorHiddenRequest() == 0 && oIsCursorShown();
    return 1;
}
} // namespace

TEST(oIGame, ShowMessageShowsTheCursorForItsDurationUnlessBoxesAreOff)
{
    const bool bDisabled = oAreMessageBoxesDisabled();
    // The message function and the disabled flag are global, so the previous values are kept and
    // put back at the end.
    const oFnUserMessage pfnBefore = oSetUserMessageFunction(&GameTestShowMessage);
    oSetCursorHiddenRequest(1);
    oSetMessageBoxesDisabled(false);
    oIGame::ShowMessage("Saved");
    EXPECT_EQ(s_sGameShownMessage, "Message: Saved");
    EXPECT_TRUE(s_bGameMessageCursorShown);
    EXPECT_EQ(oGetCursorHiddenRequest(), 1);
    // Emptied so that the next check proves that the function was not called, rather than seeing
    // the old text.
    s_sGameShownMessage.clear();
    oSetMessageBoxesDisabled(true);
    oIGame::ShowMessage("Hidden");
    EXPECT_EQ(s_sGameShownMessage, "");
    oSetMessageBoxesDisabled(bDisabled);
    oSetUserMessageFunction(pfnBefore);
    oSetCursorHiddenRequest(0);
}

TEST(oIGame, GroundMovementAndMouseRayFollowTheCamera)
{
    oCCamera oCamera;
    // Looking along +x from above the ground.
    oCamera.SetPositionTarget(oCVec3{0.0f, 10.0f, 0.0f}, oCVec3{10.0f, 0.0f, 0.0f});
    const float afForward[2] = {0.0f, 1.0f};
    const float afRight[2] = {1.0f, 0.0f};
    // The view points 45 degrees down, yet the result has length 1 along +x: the vertical part is
    // dropped and the rest brought back to full length.
    const oCVec3 v3Forward = oIGame::ComputeGroundMovement(oCamera, afForward);
    const oCVec3 v3Right = oIGame::ComputeGroundMovement(oCamera, afRight);
    EXPECT_NEAR(v3Forward.m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(v3Forward.m_fZ, 0.0f, 1e-6f);
    EXPECT_NEAR(v3Right.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(v3Right.m_fZ, 1.0f, 1e-6f);

    // The screen centre looks at the target, which lies on the ground.
    const oCVec3 v3Hit = oIGame::IntersectScreenRayWithGround(oCamera, 320.0f, 240.0f, 640.0f, 480.0f, 0.0f);
    EXPECT_NEAR(v3Hit.m_fX, 10.0f, 1e-3f);
    EXPECT_NEAR(v3Hit.m_fY, 0.0f, 1e-6f);
    EXPECT_NEAR(v3Hit.m_fZ, 0.0f, 1e-3f);
    // A ray parallel to the ground, and an empty screen, give the origin.
    oCamera.SetPositionTarget(oCVec3{0.0f, 10.0f, 0.0f}, oCVec3{10.0f, 10.0f, 0.0f});
    const oCVec3 v3Parallel = oIGame::IntersectScreenRayWithGround(oCamera, 320.0f, 240.0f, 640.0f, 480.0f, 0.0f);
    EXPECT_EQ(v3Parallel.m_fX, 0.0f);
    // A width and height of 0 would mean dividing by zero when the point is turned into a ray, so
    // this case ends in the origin too.
    const oCVec3 v3NoScreen = oIGame::IntersectScreenRayWithGround(oCamera, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(v3NoScreen.m_fX, 0.0f);
}

TEST(oIGame, CreateUiDesktopPutsTheFittedDesktopUnderTheMainWindowsDesktop)
{
    oIGame oGame;
    oGame.CreateUiDesktop(); // no UI manager: nothing
    EXPECT_EQ(oGame.GetUiDesktop(), nullptr);
    EXPECT_EQ(oGame.GetLocalGameInfo(), oGetLocalGameInfo());
    EXPECT_NE(oGame.GetLocalGameInfo(), nullptr);
    oSUIManager oManager;
    oCUIDesktop* pRoot = oManager.CreateDesktop();
    // Set before the game's desktop is created, because that desktop is fitted to the size of its
    // parent.
    pRoot->m_iWidth = 1024;
    pRoot->m_iHeight = 768;
    oGame.CreateUiDesktop();
    oCGameUiDesktop* pDesktop = oGame.GetUiDesktop();
    ASSERT_NE(pDesktop, nullptr);
    EXPECT_EQ(oGame.GetUiManager(), &oManager);
    EXPECT_EQ(pDesktop->GetParent(), pRoot);
    EXPECT_TRUE(pDesktop->IsVisible());
    // For a parent of 1024 by 768 the content is 1024 * 9 / 16 = 576 high, which leaves 192 rows
    // outside it.
    EXPECT_EQ(pDesktop->GetContentWindow()->m_iHeight, 576);
    oGame.CreateUiDesktop(); // once
    EXPECT_EQ(pRoot->GetChildren().Count(), 1u);

    // A hidden bar hands the keyboard focus to its desktop.
    oCUIWindow::SetFocus(pDesktop->GetTopBar());
    // 1920 by 1080 is exactly 16 to 9, so no bar is needed. The hidden top bar must not keep the
    // focus, which ends at the main window's desktop.
    pDesktop->Fit(1920, 1080);
    EXPECT_EQ(oManager.m_pFocusWindow, pRoot);
}

TEST(oIGame, DisplayRequestFromTheEngineSettings)
{
    struct oSCase
    {
        const char* m_pIni;
        const char* m_pScreen;
        bool m_bFullScreen;
        bool m_bWindowed;
    };
    // The screen index counts from 0, so 1 gives "Second". With two screens, 2 and -1 are out of
    // range and give an empty name, which stands for the default display. Any nonzero FullScreen,
    // such as 2, means full screen.
    const oSCase aCases[] = {
        {"", "", false, true},
        {"[Render]\nFullScreen=1\n", "", true, false},
        {"[Render]\nStartScreenIndex=1\nFullScreen=0\n", "Second", false, true},
        {"[Render]\nStartScreenIndex=1\nFullScreen=2\n", "Second", true, false},
        {"[Render]\nStartScreenIndex=2\n", "", false, true},
        {"[Render]\nStartScreenIndex=-1\n", "", false, true},
    };
    const char* apScreens[] = {"First", "Second"};
    const std::string sPath = testing::TempDir() + "GameDisplayRequest.ini";
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pIni);
        FILE* pFile = std::fopen(sPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs(rCase.m_pIni, pFile);
        std::fclose(pFile);
        oSIniFile oSettings;
        oSettings.Path.AssignCStr(sPath.c_str());
        const oSDisplayRequest oRequest = oReadGameDisplayRequest(oSettings, 2, apScreens);
        EXPECT_STREQ(oRequest.m_sScreenName.GetText(), rCase.m_pScreen);
        EXPECT_EQ(oRequest.m_bFullScreen, rCase.m_bFullScreen);
        EXPECT_EQ(oRequest.m_bWindowed, rCase.m_bWindowed);
    }
    std::remove(sPath.c_str());

    // Setup stores the request in the current engine (no settings file here:
    // windowed on the default display).
    oIEngine oEngine;
    // Both flags start as the opposite of what is expected, so the checks pass only if Setup
    // really writes them.
    oEngine.m_bWindowed = false;
    oEngine.m_bFullscreen = true;
    oIGame oGame;
    oGame.Setup(nullptr);
    EXPECT_TRUE(oEngine.m_bWindowed);
    EXPECT_FALSE(oEngine.m_bFullscreen);
}

TEST(oIGame, SetupPicksTheStartScreenAmongTheScreensTheEngineLists)
{
    // Supplies two fixed names in place of the machine's real screens, so the index from the
    // settings file has a known result.
    class oCTwoScreenEngine : public oIEngine
    {
    public:
        void ListScreenNames(oCTVector<oCString>& a_rvOut) const override
        {
            a_rvOut.Add(oCString("First"));
            a_rvOut.Add(oCString("Second"));
        }
    };
    const std::filesystem::path oRoot = std::filesystem::path(testing::TempDir()) / "SetupScreens";
    std::filesystem::create_directories(oRoot);
    {
        std::FILE* pFile = std::fopen((oRoot / "EngineSettings.ini").string().c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs("[Render]\nStartScreenIndex=1\n", pFile);
        std::fclose(pFile);
    }
    const oCString sSavedRoot = oGetResourceRootPath();
    // The settings are one shared object. Shutting it down before the root changes makes Setup
    // read the file written above, and doing so again afterwards keeps these values out of later
    // tests.
    oCEngineSettings::Get().Shutdown();
    oGetResourceRootPath() = oCString::Format("%s/", oRoot.string().c_str());
    {
        // The scope ends the game and the engine before the root is restored and the folder is
        // removed.
        oCTwoScreenEngine oEngine;
        oIGame oGame;
        oGame.Setup(nullptr);
        EXPECT_STREQ(oEngine.m_sDisplayName.GetText(), "Second");
        EXPECT_TRUE(oEngine.m_bWindowed);
    }
    oCEngineSettings::Get().Shutdown();
    oGetResourceRootPath() = sSavedRoot;
    std::filesystem::remove_all(oRoot);
}

TEST(oIGame, TheSceneLayerIsBuiltInTheViewsPipelineAndTakesTheForwardedValue)
{
    oIGame oGame;
    oGame.CreateSceneLayer(nullptr, 0); // no view: nothing
    oCGfxView oView;
    oGame.CreateSceneLayer(&oView, 0); // no pipeline: nothing
    oView.SetPipeline(new oCRenderPipeline);
    oGame.CreateSceneLayer(&oView, 0);
    oCRenderPipeline& rPipeline = *oView.GetPipeline();
    ASSERT_EQ(rPipeline.GetLayerCount(), 1u);
    auto* pLayer = dynamic_cast<oCViewRenderLayer*>(rPipeline.GetLayer(0));
    ASSERT_NE(pLayer, nullptr);
    EXPECT_STREQ(pLayer->GetName().GetText(), "scene");
    EXPECT_TRUE(pLayer->m_bInUse);
    // The three standard passes, then the hidden debug-draw pass.
    ASSERT_EQ(pLayer->GetPassCount(), 4u);
    oCTVector<oCString> vNames;
    pLayer->GetPassNames(vNames);
    // Four passes exist but three names are listed, as the debug-draw pass keeps itself out of the
    // list.
    ASSERT_EQ(vNames.Count(), 3u);
    EXPECT_STREQ(vNames[0].GetText(), "scene.Opaque");
    EXPECT_STREQ(vNames[1].GetText(), "scene.Transparent");
    EXPECT_STREQ(vNames[2].GetText(), "scene.Additive");
    ASSERT_NE(dynamic_cast<oCImRenderPassOpaque*>(pLayer->GetPass(3)), nullptr);
    for (uint32_t i = 0; i < pLayer->GetPassCount(); ++i)
        EXPECT_EQ(pLayer->GetPass(i)->GetLayer(), pLayer);
    EXPECT_EQ(pLayer->GetParser().GetMaterialPasses().Count(), 3u);
    EXPECT_TRUE(rPipeline.BuildRenderOrder());
    EXPECT_EQ(rPipeline.GetRenderList().GetFirst(), pLayer);

    oGame.ForwardToPipeline(&oView, 42);
    EXPECT_EQ(pLayer->m_uSceneValue, 42u);
    // Without a view there is no pipeline to reach, so the value 7 is dropped and the layer keeps
    // 42.
    oGame.ForwardToPipeline(nullptr, 7);
    EXPECT_EQ(pLayer->m_uSceneValue, 42u);
}

TEST(oIGame, KeyQueriesReadTheKeyTable)
{
    // The key table is global, so it is cleared here and again at the end.
    oInputResetKeys();
    oInputSetKeyDown(62, true, 0.016f, 1.0f); // right
    oInputSetKeyDown(60, true, 0.016f, 1.0f); // up
    EXPECT_TRUE(oIGame::IsKeyJustPressed(62));
    EXPECT_TRUE(oIGame::IsKeyHeld(62));
    EXPECT_FALSE(oIGame::IsKeyJustReleased(62));
    const oCVec3 v3Direction = oIGame::GetKeyDirection();
    // Right and up give (0.7071, 0.7071) as a key direction; here both come back negated, with the
    // second one in z, as a direction on the ground.
    EXPECT_NEAR(v3Direction.m_fX, -0.70710677f, 1e-6f);
    EXPECT_NEAR(v3Direction.m_fZ, -0.70710677f, 1e-6f);
    // Suppressing hides the fresh press but not the held state, and the later release is still
    // reported.
    oInputSuppressKey(62);
    EXPECT_FALSE(oIGame::IsKeyJustPressed(62));
    EXPECT_TRUE(oIGame::IsKeyHeld(62));
    oInputSetKeyDown(62, false, 0.016f, 1.1f);
    EXPECT_TRUE(oIGame::IsKeyJustReleased(62));
    // A key number outside the table reads as not pressed instead of reaching past its end.
    EXPECT_FALSE(oIGame::IsKeyHeld(100000));
    EXPECT_FALSE(oIGame::IsKeyJustPressed(100000));
    oInputUpdateMouse(12.0f, 34.0f, 640.0f, 480.0f);
    EXPECT_EQ(oIGame::GetMousePosition().m_fX, 12.0f);
    EXPECT_EQ(oIGame::GetMousePosition().m_fY, 34.0f);
    oInputResetKeys();
}
