/*
 * Drives the front-end states frame by frame with a fake clock, scripted inputs and window trees
 * built in code. The base fixture sets up the modal message module and one game. The root fixture
 * adds recording replacements for the input layer and the save step, and the engagement fixture
 * adds a screen description. States are handed to the game by PushState and are destroyed when
 * popped, so results that outlive them are copied out through callbacks or counters. Much of the
 * module configuration is global, which is why the tests put back what they replace.
 */
#include "Kernel/Text/oSLanguageSlot.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oDeviceChangeListeners.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCConsolesRootGs.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oCGameOptionsMenuGs.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "FrontEndTestUi.h"
#include "GameTestStates.h"
#include "Saves/SaveTestObjects.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A scripted input: an action whose flags the test sets for one frame.
struct oSScriptedInput
{
    oSInputAction m_oAction;
    // A fresh stroke: just pressed, held and not yet consumed by a state. It lasts until Release,
    // which Frame calls for the fixture's own inputs.
    void Press() { m_oAction.m_bJustStroke = m_oAction.m_bHeld = true; m_oAction.m_bConsumed = false; }
    void Hold() { m_oAction.m_bJustStroke = false; m_oAction.m_bHeld = true; m_oAction.m_bConsumed = false; }
    void Release() { m_oAction.m_bJustStroke = m_oAction.m_bHeld = m_oAction.m_bConsumed = false; }
};

// A game driven frame by frame with a fake clock, and the message module
// configured with a description that holds every element.
class oFrontEndStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Key state is shared by the whole process, so it is cleared before and after each test.
        oInputResetKeys();
        m_oUi.Define("Message", [] {
            oCUIWindow* pRoot = oCFrontEndTestUi::Make(nullptr, "MESSAGE");
            // The fade takes 0.25 s, which is why the tests run three frames of 0.1 s before they
            // send an input.
            pRoot->m_fFadeDuration = 0.25f;
            for (const char* pcLabel : {"TITLE_LABEL", "SUBTITLE_LABEL", "MESSAGE_LABEL"})
                oCFrontEndTestUi::Make<oCUILabel>(pRoot, pcLabel);
            oCUIWindow* pZone = oCFrontEndTestUi::Make(pRoot, "NAVIGATION_ZONE");
            oCUIWindow* pOk = oCFrontEndTestUi::Make(pZone, "OK_FRAME");
            // The two frames stand at 100 and 300, so their middle is 200, where a message that
            // shows only OK is expected to put it.
            pOk->m_iX = 100;
            oCUIWindow* pCancel = oCFrontEndTestUi::Make(pZone, "CANCEL_FRAME");
            pCancel->m_iX = 300;
            oCFrontEndTestUi::Make<oCUIGameButton>(pOk, "OK_GAMEBUTTON");
            oCFrontEndTestUi::Make<oCUIGameButton>(pCancel, "CANCEL_GAMEBUTTON");
            return pRoot;
        });
        oCModalSystemMessageGs::oSModuleSettings& rSettings = oCModalSystemMessageGs::GetModuleSettings();
        // Starts from default settings, so nothing set by an earlier test carries over.
        rSettings = oCModalSystemMessageGs::oSModuleSettings();
        rSettings.m_oDescription.Set(oSStringRef("Ui"), oSStringRef("Message"));
        rSettings.m_pParent = &m_oDesktop;
        rSettings.m_oRect = oCIntRect(0, 0, 640, 360);
        oCModalSystemMessageGs::SetValidateCancelInputs(&m_oValidate.m_oAction, &m_oCancel.m_oAction);
        // The order is down, up, right, left. All four have the same type, so swapping two would
        // still compile.
        oCModalSystemMessageGs::SetNavigationInputs(&m_oDown.m_oAction, &m_oUp.m_oAction, &m_oRight.m_oAction,
                                                    &m_oLeft.m_oAction);
    }
    void TearDown() override
    {
        // The states go first, while the windows and inputs they use still exist. The settings are
        // reset after that, because they point at this fixture's desktop window.
        m_oGame.PopAllStates(m_oTime);
        oCModalSystemMessageGs::GetModuleSettings() = oCModalSystemMessageGs::oSModuleSettings();
        oInputResetKeys();
    }
    // One frame of a_fDelta seconds; the scripted inputs are released after it.
    void Frame(float a_fDelta = 0.1f)
    {
        m_oTime.m_fDelta = a_fDelta;
        // The total moves together with the delta, since key input is stamped with the total time.
        m_oTime.m_fTotal += a_fDelta;
        m_oGame.Update(m_oTime);
        // Released after the update, so a press is seen by exactly one frame.
        for (oSScriptedInput* pInput : {&m_oValidate, &m_oCancel, &m_oUp, &m_oDown, &m_oLeft, &m_oRight})
            pInput->Release();
    }

    // Members are destroyed in reverse order: the game goes before the desktop window and the
    // descriptions that its states were given.
    oCFrontEndTestUi m_oUi;
    oCUIWindow m_oDesktop;
    oIGame m_oGame;
    oSTime m_oTime;
    oSScriptedInput m_oValidate, m_oCancel, m_oUp, m_oDown, m_oLeft, m_oRight;
};

// Receives a message's answer. The calls are counted because the tests check that the answer
// arrives exactly once, and the struct stays valid after the message itself is gone.
struct oSMessageResult
{
    int m_iCalls = 0;
    bool m_bAccepted = false;
    // Static so that it fits a plain function pointer. The object comes back in as the user
    // pointer.
    static void Record(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
    {
        oSMessageResult* pResult = static_cast<oSMessageResult*>(a_pUser);
        ++pResult->m_iCalls;
        pResult->m_bAccepted = a_bAccepted;
    }
};
} // namespace

TEST_F(oFrontEndStatesTest, MessageKindsAnswerTheirInputs)
{
    struct oSCase
    {
        int32_t m_iKind;
        const char* m_pcInputs; // one letter a frame: v validate, c cancel, n navigate (down)
        int m_iCalls;           // result callback calls once the message is gone
        bool m_bAccepted;
        bool m_bClosed;
    };
    // Kind 1 has two answers and each step moves the focus to the other one: "nv" goes from cancel
    // to OK and accepts, while "nnv" comes back to cancel and refuses.
    const oSCase aCases[] = {
        {0, "v", 1, true, true},
        {0, "c", 1, false, true},
        {0, "vc", 1, true, true},  // cancel after OK changes nothing
        {1, "v", 1, false, true},  // the focus starts on cancel: validate clicks it
        {1, "nv", 1, true, true},  // moved to OK
        {1, "nnv", 1, false, true},
        {1, "c", 1, false, true},
        {2, "c", 0, false, false}, // kind 2 ignores cancel
        {2, "v", 1, true, true},
        {3, "vc", 0, false, false}, // kind 3: only its owner closes it
    };
    for (const oSCase& rCase : aCases)
    {
        oSMessageResult oResult;
        oCModalSystemMessageGs* pMessage = oMetaNew<oCModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("Title"), oSStringRef("Text"), rCase.m_iKind);
        pMessage->m_oResult = {&oResult, &oSMessageResult::Record};
        // The game owns the message from here. It may be destroyed in any later frame, so the
        // checks after the loop read only oResult and the game.
        ASSERT_TRUE(m_oGame.PushState(m_oTime, pMessage));
        ASSERT_NE(pMessage->GetHolder().GetRootWindow(), nullptr);
        for (int i = 0; i < 3; ++i) // the fade-in
            Frame();
        for (const char* pc = rCase.m_pcInputs; *pc; ++pc)
        {
            (*pc == 'v' ? m_oValidate : *pc == 'c' ? m_oCancel : m_oDown).Press();
            // In "vc" the second letter falls into the closing delay of a message that is already
            // answered.
            Frame();
        }
        for (int i = 0; i < 5; ++i) // the closing delay
            Frame();
        // Noted before the remaining states are popped, since afterwards the stack is empty in
        // either case.
        const bool bClosed = m_oGame.GetStateCount() == 0;
        EXPECT_EQ(bClosed, rCase.m_bClosed) << rCase.m_iKind << " " << rCase.m_pcInputs;
        m_oGame.PopAllStates(m_oTime);
        // A message still open at this point gives its result when it is popped, so one call is
        // expected in place of the 0 in the table.
        EXPECT_EQ(oResult.m_iCalls, rCase.m_bClosed ? rCase.m_iCalls : 1) << rCase.m_iKind << " " << rCase.m_pcInputs;
        if (rCase.m_bClosed)
        {
            EXPECT_EQ(oResult.m_bAccepted, rCase.m_bAccepted) << rCase.m_iKind << " " << rCase.m_pcInputs;
        }
    }
}

// Kind 1 shows which answer validate clicks: that button hovered, the other
// as it stands, from the cancel button the focus starts on. A state
// listener of the OK button that removes itself, adds another and destroys
// the cancel button while the focus leaves OK: the message forgets the
// destroyed button, touches it no more, and validate still cancels.
TEST_F(oFrontEndStatesTest, TheFocusedAnswerIsDrawnHoveredAndAListenerMayDestroyTheOther)
{
    oSMessageResult oResult;
    oCModalSystemMessageGs* pMessage = oMetaNew<oCModalSystemMessageGs>();
    pMessage->SetTexts(oSStringRef("Title"), oSStringRef("Text"), 1);
    pMessage->m_oResult = {&oResult, &oSMessageResult::Record};
    ASSERT_TRUE(m_oGame.PushState(m_oTime, pMessage));
    auto* pOk = dynamic_cast<oCUIGameButton*>(pMessage->GetHolder().FindElement("OK_GAMEBUTTON"));
    auto* pCancel = dynamic_cast<oCUIGameButton*>(pMessage->GetHolder().FindElement("CANCEL_GAMEBUTTON"));
    ASSERT_NE(pOk, nullptr);
    ASSERT_NE(pCancel, nullptr);
    // Checked before any frame has run: the states of the buttons are set when the message is
    // entered.
    EXPECT_EQ(pCancel->GetState(), std::uint32_t(oCUIGameButton::Hovered));
    EXPECT_EQ(pOk->GetState(), std::uint32_t(oCUIGameButton::Standard));
    for (int i = 0; i < 3; ++i) // the fade-in
        Frame();
    m_oDown.Press();
    Frame();
    // Button 0 is OK and button 1 is cancel.
    EXPECT_EQ(pMessage->GetFocusedButton(), 0u);
    EXPECT_EQ(pOk->GetState(), std::uint32_t(oCUIGameButton::Hovered));
    EXPECT_EQ(pCancel->GetState(), std::uint32_t(oCUIGameButton::Standard));

    // Does three things a listener list can trip over while it is being walked: it removes itself,
    // adds another listener and deletes a button the message still refers to.
    struct oSDestroyer
    {
        oCUIGameButton* m_pOk = nullptr;
        oCUIGameButton* m_pVictim = nullptr;
        int m_iCalls = 0;
        int m_iAddedCalls = 0;
        void OnChange(oCUIGameButton*)
        {
            ++m_iCalls;
            // Binding the same method and object again is enough to name the listener to remove.
            m_pOk->RemoveStateChangeListener(oSCallback::Bind<&oSDestroyer::OnChange>(this));
            m_pOk->AddStateChangeListener(oSCallback::Bind<&oSDestroyer::OnAdded>(this));
            delete m_pVictim;
            // Cleared so that a second call would delete null, which does nothing, instead of the
            // same button twice.
            m_pVictim = nullptr;
        }
        void OnAdded(oCUIGameButton*) { ++m_iAddedCalls; }
    } oDestroyer{pOk, pCancel};
    // Added only now, so the earlier change of OK to hovered is not counted.
    pOk->AddStateChangeListener(oSCallback::Bind<&oSDestroyer::OnChange>(&oDestroyer));
    m_oLeft.Press();
    Frame();
    EXPECT_EQ(oDestroyer.m_iCalls, 1);
    EXPECT_EQ(oDestroyer.m_iAddedCalls, 0) << "added during the change, told from the next one";
    // The focus index still moves to cancel although no button is left there.
    EXPECT_EQ(pMessage->GetFocusedButton(), 1u);
    EXPECT_EQ(pOk->GetState(), std::uint32_t(oCUIGameButton::Standard));
    // The focus goes back and forth over the missing button.
    m_oRight.Press();
    Frame();
    EXPECT_EQ(pOk->GetState(), std::uint32_t(oCUIGameButton::Hovered));
    // The listener added during the previous change hears this one, its first.
    EXPECT_EQ(oDestroyer.m_iAddedCalls, 1);
    // Moves the focus from OK back to the place of the destroyed cancel button, so the validate
    // that follows must refuse.
    m_oUp.Press();
    Frame();
    m_oValidate.Press();
    Frame();
    for (int i = 0; i < 5; ++i) // the closing delay
        Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(oResult.m_iCalls, 1);
    EXPECT_FALSE(oResult.m_bAccepted);
}

TEST_F(oFrontEndStatesTest, MessageArrangesItsButtonsAndTextsByKind)
{
    struct oSCase
    {
        int32_t m_iKind;
        bool m_bOk;
        bool m_bCancel;
        int32_t m_iOkX;
    };
    // Kind 2 hides cancel and moves OK from 100 to the middle, 200. Kind 3 hides both and leaves
    // OK at 100.
    for (const oSCase& rCase : {oSCase{0, true, true, 100}, oSCase{2, true, false, 200}, oSCase{3, false, false, 100}})
    {
        oCModalSystemMessageGs* pMessage = oMetaNew<oCModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("Lost"), oSStringRef("Reconnect"), rCase.m_iKind);
        ASSERT_TRUE(m_oGame.PushState(m_oTime, pMessage));
        oC2dWindowDescHolder& rHolder = pMessage->GetHolder();
        EXPECT_EQ(rHolder.FindElement("OK_FRAME")->IsVisible(), rCase.m_bOk) << rCase.m_iKind;
        EXPECT_EQ(rHolder.FindElement("CANCEL_FRAME")->IsVisible(), rCase.m_bCancel) << rCase.m_iKind;
        EXPECT_EQ(rHolder.FindElement("OK_FRAME")->m_iX, rCase.m_iOkX) << rCase.m_iKind;
        EXPECT_EQ(Text(static_cast<oCUILabel*>(rHolder.FindElement("TITLE_LABEL"))->GetText()), "Lost");
        EXPECT_EQ(Text(static_cast<oCUILabel*>(rHolder.FindElement("MESSAGE_LABEL"))->GetText()), "Reconnect");
        // SetTexts gives no subtitle, so the label exists but shows an empty text.
        EXPECT_EQ(Text(static_cast<oCUILabel*>(rHolder.FindElement("SUBTITLE_LABEL"))->GetText()), "");
        m_oGame.PopAllStates(m_oTime);
    }
    // Each description loaded for the three messages must have been released when its message was
    // popped.
    EXPECT_EQ(m_oUi.m_iLoads, m_oUi.m_iReleases);
}

TEST_F(oFrontEndStatesTest, MessageCloseModesDeliverTheResultOnce)
{
    struct oSCase
    {
        int32_t m_iCloseMode;
        bool m_bAccept;
        int m_iCallsBeforeLeave; // after the closing delay
        bool m_bFinished;
    };
    // The close mode decides when the callback runs and who ends the message. Mode 2 depends on
    // the answer: accepted, it reports after the delay and stays; cancelled, it finishes like mode
    // 0.
    const oSCase aCases[] = {
        {0, true, 0, true},   // mode 0: at Leave
        {0, false, 0, true},
        {1, true, 1, false},  // mode 1: at the end of the delay; the owner closes it
        {1, false, 1, false},
        {2, true, 1, false},
        {2, false, 0, true},  // mode 2 cancelled: finishes, the result at Leave
    };
    for (const oSCase& rCase : aCases)
    {
        oSMessageResult oResult;
        oCModalSystemMessageGs* pMessage = oMetaNew<oCModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("T"), oSStringRef("M"), 0);
        pMessage->m_iCloseMode = rCase.m_iCloseMode;
        pMessage->m_oResult = {&oResult, &oSMessageResult::Record};
        ASSERT_TRUE(m_oGame.PushState(m_oTime, pMessage));
        if (rCase.m_bAccept)
            pMessage->Accept();
        else
            pMessage->Cancel();
        pMessage->Cancel(); // after Accept: ignored
        // Six frames make 0.6 s, enough for the closing delay.
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(m_oGame.GetStateCount() == 0, rCase.m_bFinished) << rCase.m_iCloseMode << rCase.m_bAccept;
        // A finished message has already left and reported, so its count is 1 by now. The column
        // is compared only while the message is still on the stack.
        if (!rCase.m_bFinished)
        {
            EXPECT_EQ(oResult.m_iCalls, rCase.m_iCallsBeforeLeave) << rCase.m_iCloseMode << rCase.m_bAccept;
        }
        m_oGame.PopAllStates(m_oTime);
        // For a message that reported after the delay, leaving must not report a second time.
        EXPECT_EQ(oResult.m_iCalls, 1) << rCase.m_iCloseMode << rCase.m_bAccept;
    }
}

// The first answer holds: a confirm while a cancelled message fades out
// does not turn it into a yes.
TEST_F(oFrontEndStatesTest, AMessageCancelledFirstStaysCancelled)
{
    for (int32_t iCloseMode : {0, 1, 2})
    {
        oSMessageResult oResult;
        oCModalSystemMessageGs* pMessage = oMetaNew<oCModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("T"), oSStringRef("M"), 1);
        pMessage->m_iCloseMode = iCloseMode;
        pMessage->m_oResult = {&oResult, &oSMessageResult::Record};
        ASSERT_TRUE(m_oGame.PushState(m_oTime, pMessage));
        pMessage->Cancel();
        pMessage->Accept();
        // Read before any frame runs, while the message is certain to be on the stack.
        EXPECT_FALSE(pMessage->IsAccepted()) << iCloseMode;
        for (int i = 0; i < 6; ++i)
            Frame();
        m_oGame.PopAllStates(m_oTime);
        EXPECT_EQ(oResult.m_iCalls, 1) << iCloseMode;
        EXPECT_FALSE(oResult.m_bAccepted) << iCloseMode;
    }
}

namespace
{
// The game layer's side of the root: records its hooks.
class oCTestRootGs : public oCConsolesRootGs
{
public:
    void OnEngagementClosed() override { m_vsHooks.push_back("closed"); }
    void OnEngagementPhase(bool a_bNormalFlow) override
    {
        // "phase" marks the normal way to engagement and "restart" a return to it, so a test can
        // tell which way the root took.
        m_vsHooks.push_back(a_bNormalFlow ? "phase" : "restart");
    }
    void CustomiseDisconnectionTexts(std::uintptr_t a_uValue, oCString& a_rsTitle, oCString&) override
    {
        // Adds the device value to the title. A device 7 turns it into "Pad disco title not set
        // 7", which shows that the hook ran and which value it received.
        a_rsTitle.AppendFormat(" %u", unsigned(a_uValue));
    }
    std::vector<std::string> m_vsHooks;
};

// Fake input layer for the root. The root reaches it through plain function pointers, so its state
// is static, and the fixture sets the device flag and clears the counters for each test.
struct oSRootTestInput
{
    static inline bool s_bWatching = false;
    static inline bool s_bHasDevice = false;
    static inline int s_iSearches = 0;
    static inline int s_iReapplied = 0;
    static void SetWatching(bool a_bOn) { s_bWatching = a_bOn; }
    static bool HasDevice() { return s_bHasDevice; }
    static void LookForDevices() { ++s_iSearches; }
    // 7 is the player's device in these tests, and any other value belongs to someone else.
    static bool IsPlayers(std::uintptr_t a_uValue) { return a_uValue == 7; }
    static void Reapply() { ++s_iReapplied; }
};

std::vector<float>& RootTestSaveSteps()
{
    static std::vector<float> s_vSteps;
    return s_vSteps;
}
void RootTestSaveStep(float a_fDelta)
{
    RootTestSaveSteps().push_back(a_fDelta);
}

class oConsolesRootTest : public oFrontEndStatesTest
{
protected:
    void SetUp() override
    {
        oFrontEndStatesTest::SetUp();
        m_oRoad = {&oSRootTestInput::SetWatching, &oSRootTestInput::HasDevice, &oSRootTestInput::LookForDevices,
                   &oSRootTestInput::IsPlayers, &oSRootTestInput::Reapply};
        // The replacements go in before the root is pushed, because entering the root already
        // calls SetWatching.
        m_pPreviousRoad = oSetRootInputRoad(&m_oRoad);
        // With a device present the root has no reason to search, so tests that don't care about
        // searching stay undisturbed.
        oSRootTestInput::s_bHasDevice = true;
        oSRootTestInput::s_iSearches = oSRootTestInput::s_iReapplied = 0;
        RootTestSaveSteps().clear();
        m_pfnPreviousSaveStep = oSetRootSaveStep(&RootTestSaveStep);
        m_pRoot = oMetaNew<oCTestRootGs>();
        ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pRoot));
    }
    void TearDown() override
    {
        // The base pops the states first, so the root still leaves through the test's functions.
        // Only then are the previous ones put back.
        oFrontEndStatesTest::TearDown();
        oSetRootInputRoad(m_pPreviousRoad);
        oSetRootSaveStep(m_pfnPreviousSaveStep);
    }
    oCEngagementGs* Engagement() const { return static_cast<oCEngagementGs*>(m_pRoot->GetEngagementState()); }

    oSRootInputRoad m_oRoad;
    const oSRootInputRoad* m_pPreviousRoad = nullptr;
    oFnRootSaveStep m_pfnPreviousSaveStep = nullptr;
    oCTestRootGs* m_pRoot = nullptr;
};
} // namespace

TEST_F(oConsolesRootTest, EmptyStartUpReachesEngagementWhenReady)
{
    EXPECT_EQ(m_pRoot->GetPhase(), 0);
    EXPECT_TRUE(oSRootTestInput::s_bWatching);
    m_pRoot->StartQueue();
    Frame(); // 1 -> 2
    EXPECT_EQ(m_pRoot->GetPhase(), 2);
    Frame(); // 2 -> 3, not ready: nothing is created
    EXPECT_EQ(m_pRoot->GetPhase(), 3);
    EXPECT_EQ(m_pRoot->m_vsHooks, (std::vector<std::string>{"phase"}));
    // The root waits in phase 3 for as long as it is not ready.
    Frame();
    EXPECT_EQ(m_pRoot->GetPendingChild(), nullptr);
    m_pRoot->SetReady(true);
    Frame(); // created in PostUpdate, pushed by the next update
    EXPECT_EQ(m_pRoot->GetPhase(), 4);
    ASSERT_NE(Engagement(), nullptr);
    // The new state stays pending until the next update pushes it.
    EXPECT_EQ(m_pRoot->GetPendingChild(), Engagement());
    Frame();
    EXPECT_EQ(m_oGame.GetTopState(), Engagement());
    // Five frames have run so far, including the one spent waiting for the ready flag.
    EXPECT_EQ(RootTestSaveSteps().size(), 5u); // one step a frame
    EXPECT_FLOAT_EQ(RootTestSaveSteps().back(), 0.1f);
}

TEST_F(oConsolesRootTest, TheFrameCountsDownTheSaveSystemsDelayedWrite)
{
    // The step the root had before this fixture replaced it.
    oSetRootSaveStep(m_pfnPreviousSaveStep);
    oSSaveSystem& rSystem = oSSaveSystem::Get();
    // The save system is shared by the process, so the test needs it to be free of other work
    // before it queues a write.
    ASSERT_TRUE(rSystem.IsIdle());
    oCSaveTestFolder oFolder;
    // Puts the save folder back on every way out, including the return made by a failed ASSERT.
    struct oSFolderGuard
    {
        oSSaveSystem& m_rSystem;
        oCString m_sFolder;
        ~oSFolderGuard()
        {
            if (m_rSystem.HasDelayedStart()) // a failed check left the batch waiting
                m_rSystem.Update(1.0e6f);
            m_rSystem.SetSaveFolder(m_sFolder);
        }
    } oGuard{rSystem, rSystem.GetSaveFolder()};
    rSystem.SetSaveFolder(oFolder.m_oSystem.GetSaveFolder());
    oCSaveTestData oData;
    oData.m_iScore = 42;
    oSSaveRecord oRecord;
    oRecord.Setup(&oData, oCString("Slot"), rSystem);
    rSystem.Write(&oRecord, 0.25f);
    for (int i = 0; i < 3; ++i) // the delay runs out in the third frame
        Frame();
    // Three frames take 0.3 s off a delay of 0.25 s, yet the file is still not there: the write
    // starts with the step after the one in which the delay ran out.
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));
    EXPECT_TRUE(rSystem.HasDelayedStart());
    Frame();
    EXPECT_TRUE(oFolder.Exists("Slot.ob"));
    EXPECT_TRUE(oFolder.Exists("Slot.BACKUP.ob"));
    EXPECT_FALSE(rSystem.HasDelayedStart());
    EXPECT_TRUE(oRecord.m_bOk);
}

TEST_F(oConsolesRootTest, QueuedStatesThenThePendingOneArePushedInTurn)
{
    // The log is shared by all recording states, so earlier entries are dropped.
    oCRecordingGs::Log().clear();
    oCRecordingGs* pFirst = oMetaNew<oCRecordingGs>("First");
    oCRecordingGs* pSecond = oMetaNew<oCRecordingGs>("Second");
    oCRecordingGs* pPending = oMetaNew<oCRecordingGs>("Pending");
    m_pRoot->QueueStartupState(pFirst);
    m_pRoot->QueueStartupState(pSecond);
    m_pRoot->SetPendingState(pPending);
    m_pRoot->StartQueue();
    Frame();
    EXPECT_EQ(m_oGame.GetTopState(), pFirst); // the root is covered: one at a time
    // The state closes in its own update. One frame goes to that and another to the root pushing
    // the next state.
    pFirst->m_bCloseInUpdate = true;
    Frame();
    Frame();
    EXPECT_EQ(m_oGame.GetTopState(), pSecond);
    pSecond->m_bCloseInUpdate = true;
    // One frame more than between the two queued states. By the end the queue is empty, the root
    // is in phase 2 and the pending state is on top.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(m_oGame.GetTopState(), pPending);
    EXPECT_EQ(m_pRoot->GetPhase(), 2);
    pPending->m_bCloseInUpdate = true;
    Frame();
    Frame();
    Frame();
    // Once the pending state has closed as well, the root moves on to the engagement phase.
    EXPECT_EQ(m_pRoot->GetPhase(), 3);
}

// Mended: the root read its start-up queue after each push, so a pushed
// state that popped the root (a modal window open, so the root still may
// update) had it push the rest above the states that replaced it, and one
// that destroyed it (the root not held by the stack's walk) had it read
// freed memory.
TEST_F(oConsolesRootTest, APushedStartUpStateThatChangesTheQueueOrEndsTheRootStopsThePushes)
{
    enum class oEAct
    {
        Nothing,
        CloseAtOnce, // the first state closes in its Enter
        QueueOne,    // a third state is queued on the root
        ClearQueue,  // the root's queue is emptied (its states freed)
        PopAll,      // every state is popped, the root with them
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        bool m_bModal;           // a modal window is open
        bool m_bOutsideTheWalk;  // the root's Update is called by the test, so popping it destroys it
        const char* m_pTop;      // the top state after, null when none
        std::uint32_t m_uStates; // the states on the stack after
        bool m_bQueueEmpty;      // the root's queue after, when it stands
    };
    // The count includes the root, so 2 means the root and one state above it. In the second case
    // the first state closes in its Enter, so the root pushes the second in the same update and
    // its queue ends up empty.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, false, false, "First", 2, false},
        {"the first closes at once", oEAct::CloseAtOnce, false, false, "Second", 2, true},
        {"a state is queued", oEAct::QueueOne, false, false, "First", 2, false},
        {"the queue is emptied", oEAct::ClearQueue, false, false, "First", 2, true},
        {"the root is popped, a modal window open", oEAct::PopAll, true, false, nullptr, 0, false},
        {"the root is destroyed", oEAct::PopAll, false, true, nullptr, 0, false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // The fixture's root serves the first case. Each turn ends by popping everything, so later
        // cases make their own.
        if (!m_pRoot)
        {
            m_pRoot = oMetaNew<oCTestRootGs>();
            ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pRoot));
        }
        oCRecordingGs* pFirst = oMetaNew<oCRecordingGs>("First");
        m_pRoot->QueueStartupState(pFirst);
        m_pRoot->QueueStartupState(oMetaNew<oCRecordingGs>("Second"));
        pFirst->m_bCloseInEnter = c.m_eAct == oEAct::CloseAtOnce;
        // Runs inside the first state's Enter, in the middle of the root's pushing. Taking c by
        // reference works because the state is popped before the turn ends.
        pFirst->m_mActions["Enter"] = [this, &c] {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
            case oEAct::CloseAtOnce: break;
            case oEAct::QueueOne: m_pRoot->QueueStartupState(oMetaNew<oCRecordingGs>("Third")); break;
            case oEAct::ClearQueue: m_pRoot->ClearStartupQueue(); break;
            case oEAct::PopAll: m_oGame.PopAllStates(m_oTime); break;
            }
        };
        m_pRoot->StartQueue();
        oSUIManager oManager;
        oCUIWindow oModal;
        if (c.m_bModal)
            oManager.m_vpModalStack.Add(&oModal);
        // Called directly, without the game's walk holding the root, so PopAll destroys the root
        // while its own Update is still running.
        if (c.m_bOutsideTheWalk)
            m_pRoot->Update(m_oTime);
        else
            Frame();
        // The modal window is local to this turn, so the manager must not keep its address.
        oManager.m_vpModalStack.Clear();
        oIGameState* pTop = m_oGame.GetTopState();
        if (c.m_pTop)
        {
            ASSERT_NE(pTop, nullptr);
            // The cast holds because the states expected on top are recording states; the root
            // lies below them.
            EXPECT_EQ(static_cast<oCRecordingGs*>(pTop)->m_sName, c.m_pTop);
        }
        else
            EXPECT_EQ(pTop, nullptr);
        EXPECT_EQ(m_oGame.GetStateCount(), c.m_uStates);
        // The pointer would dangle here, so it is cleared instead of being asked for its queue.
        if (c.m_uStates == 0)
            m_pRoot = nullptr; // it went with the stack
        else
            EXPECT_EQ(m_pRoot->IsQueueEmpty(), c.m_bQueueEmpty);
        m_oGame.PopAllStates(m_oTime);
        m_pRoot = nullptr;
    }
}

TEST_F(oConsolesRootTest, ClosingTheEngagementThenTheNextChildEndsTheRoot)
{
    m_pRoot->SetReady(true);
    m_pRoot->StartQueue();
    // Five frames are enough: the first root test gets to engagement in its fifth, after losing
    // one to the ready flag.
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_EQ(m_oGame.GetTopState(), Engagement());
    Engagement()->Finish();
    Frame();
    EXPECT_EQ(m_pRoot->GetPhase(), 5);
    // The root must forget the engagement state once it has closed, as the state is destroyed with
    // the pop.
    EXPECT_EQ(m_pRoot->GetEngagementState(), nullptr);
    EXPECT_EQ(m_pRoot->m_vsHooks.back(), "closed");
    oCGamePlayGs* pPlay = oMetaNew<oCGamePlayGs>();
    m_oGame.PushState(m_oTime, pPlay);
    // The play state is the next child above the root. When it closes, the root ends too and the
    // stack is empty, so m_pRoot must not be used any more.
    pPlay->RequestClose();
    Frame();
    Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

TEST_F(oConsolesRootTest, RestartFromPlayClosesEverythingAboveAndEngagesAgain)
{
    m_pRoot->SetReady(true);
    m_pRoot->StartQueue();
    for (int i = 0; i < 5; ++i)
        Frame();
    Engagement()->Finish();
    Frame();
    oCGamePlayGs* pPlay = oMetaNew<oCGamePlayGs>();
    m_oGame.PushState(m_oTime, pPlay);
    m_oGame.PushState(m_oTime, oMetaNew<oCRecordingGs>("Pause"));
    // The stack is root, play and pause. The phase goes back to 3 at once, before any frame has
    // run. The ready flag is not set again, so the one given at the start still counts.
    m_pRoot->RestartToEngagement();
    EXPECT_EQ(m_pRoot->GetPhase(), 3);
    EXPECT_EQ(m_pRoot->m_vsHooks.back(), "restart");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 2u); // the root and a new engagement state
    EXPECT_EQ(m_oGame.GetTopState(), Engagement());
    EXPECT_EQ(m_pRoot->GetPhase(), 4);
}

TEST_F(oConsolesRootTest, LosingThePadShowsOneMessageAtATime)
{
    oBroadcastDeviceChange(3, 0); // not the player's device
    oBroadcastDeviceChange(7, 1); // data set: not a loss
    EXPECT_EQ(m_pRoot->GetMessageState(), nullptr);
    // The message is on the stack as soon as the broadcast returns. With no texts configured it
    // shows the built-in ones, and the hook adds the device value to the title.
    oBroadcastDeviceChange(7, 0);
    oCModalSystemMessageGs* pMessage = m_pRoot->GetMessageState();
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(Text(pMessage->m_sTitle), "Pad disco title not set 7");
    EXPECT_EQ(Text(pMessage->m_sMessage), "Pad disco message not set");
    // Kind 2 offers only OK and ignores cancel, so the player has to confirm.
    EXPECT_EQ(pMessage->m_iKind, 2);
    oBroadcastDeviceChange(7, 0);
    // The root and one message: a second loss while the message is open adds nothing.
    EXPECT_EQ(m_oGame.GetStateCount(), 2u);
    for (int i = 0; i < 3; ++i)
        Frame();
    m_oValidate.Press();
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 1u);
    EXPECT_EQ(m_pRoot->GetMessageState(), nullptr);
    // Closing the message has the input layer applied again, exactly once.
    EXPECT_EQ(oSRootTestInput::s_iReapplied, 1);
    // With the first message gone, a new loss shows a message again.
    oBroadcastDeviceChange(7, 0);
    EXPECT_NE(m_pRoot->GetMessageState(), nullptr);
}

TEST_F(oConsolesRootTest, WithoutADeviceTheRootSearchesEveryTwoSeconds)
{
    oSRootTestInput::s_bHasDevice = false;
    for (int i = 0; i < 50; ++i) // five seconds
        Frame();
    // Three in five seconds fits one search at the start and then one about every 2 s, near 2 s
    // and 4 s.
    EXPECT_EQ(oSRootTestInput::s_iSearches, 3);
    m_oGame.PopAllStates(m_oTime);
    EXPECT_FALSE(oSRootTestInput::s_bWatching);
}

TEST_F(oConsolesRootTest, ByDefaultTheRootAsksTheInputLayersDevices)
{
    // Static because the lambda has to convert to a plain function pointer and so cannot capture.
    // It is set to zero separately, since a static is initialised only once.
    static int s_iSearches = 0;
    s_iSearches = 0;
    const oFnLookForInputDevices pfnSearch = oSetInputDeviceSearch([] { ++s_iSearches; });
    // Brings back the functions that were in use before the fixture. Its root was entered with the
    // fake ones, so it is popped and a new one pushed.
    oSetRootInputRoad(m_pPreviousRoad);
    m_oGame.PopAllStates(m_oTime);
    // Switched off first, so that the check below shows the new root switching it on.
    oSetInputDeviceWatching(false);
    m_pRoot = oMetaNew<oCTestRootGs>();
    ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pRoot));
    EXPECT_TRUE(oIsInputDeviceWatching());

    for (int i = 0; i < 25; ++i) // no current device: a search every 2 s
        Frame();
    // 25 frames make 2.5 s: one search at the start and one after 2 s.
    EXPECT_EQ(s_iSearches, 2);
    oSetCurrentInputDevice(7, "PadX");
    for (int i = 0; i < 25; ++i)
        Frame();
    // A current device stops the searching, so another 2.5 s add nothing.
    EXPECT_EQ(s_iSearches, 2);
    oBroadcastDeviceChange(8, 0); // another device
    EXPECT_EQ(m_pRoot->GetMessageState(), nullptr);
    oBroadcastDeviceChange(7, 0); // the player's
    EXPECT_NE(m_pRoot->GetMessageState(), nullptr);

    m_oGame.PopAllStates(m_oTime);
    EXPECT_FALSE(oIsInputDeviceWatching());
    // The current device and the search function belong to the whole process and are put back for
    // the other tests.
    oSetCurrentInputDevice(0, nullptr);
    oSetInputDeviceSearch(pfnSearch);
}

TEST_F(oConsolesRootTest, EnteringPutsTheGameSlotOnItsBestLanguage)
{
    struct oSCase
    {
        uint32_t m_uSystem;
        std::vector<uint32_t> m_vOffered;
        uint32_t m_uExpected;
    };
    // The choice goes from the system language to English, then French, then the first language
    // offered. Italian with Spanish and French gives French although Spanish comes first in the
    // list, and with Spanish and Portuguese it gives Spanish.
    const oSCase aCases[] = {
        {oELanguage_DE, {oELanguage_FR, oELanguage_DE}, oELanguage_DE},
        {oELanguage_IT, {oELanguage_FR, oELanguage_EN}, oELanguage_EN},
        {oELanguage_IT, {oELanguage_ES, oELanguage_FR}, oELanguage_FR},
        {oELanguage_IT, {oELanguage_ES, oELanguage_PT}, oELanguage_ES},
    };
    for (const oSCase& rCase : aCases)
    {
        oRegisterLanguageSlot("SYS", &rCase.m_uSystem, 1, rCase.m_uSystem);
        oRegisterLanguageSlot("GAM", rCase.m_vOffered.data(), uint32_t(rCase.m_vOffered.size()), kNoLanguage);
        // The language is chosen on entering, so each case needs a new root. The slot starts with
        // no language, which means that the selection read below was made by that root.
        oCTestRootGs* pRoot = oMetaNew<oCTestRootGs>();
        m_oGame.PopAllStates(m_oTime);
        m_oGame.PushState(m_oTime, pRoot);
        EXPECT_EQ(oGetLanguageSlotSelection("GAM"), rCase.m_uExpected) << rCase.m_uSystem;
    }
    oUnregisterLanguageSlot("GAM");
    oRegisterSystemLanguageSlot();
}

namespace
{
class oEngagementTest : public oFrontEndStatesTest
{
protected:
    void SetUp() override
    {
        oFrontEndStatesTest::SetUp();
        m_oUi.Define("Engagement", [] {
            oCUIWindow* pRoot = oCFrontEndTestUi::Make(nullptr, "ROOT");
            for (const char* pcName : {"ENGAGEMENT_FRAME", "BACK_FRAME", "XONE_FRAME", "PS4_FRAME", "SWITCH_FRAME",
                                       "PC_FRAME", "PRESS_START_LABEL", "XONE_CHANGE_PROFILE_FRAME",
                                       "PS4_USER_NAME_LABEL"})
                oCFrontEndTestUi::Make(pRoot, pcName)->m_fFadeDuration = 0.5f;
            oCFrontEndTestUi::Make<oCUILabel>(pRoot, "BACK");
            return pRoot;
        });
        // Created but not pushed, so each test can still change options or key state before the
        // screen opens. PushState then hands it to the game.
        m_pState = oMetaNew<oCEngagementGs>();
        oSWindowDescGsSettings oSettings;
        oSettings.m_pParent = &m_oDesktop;
        oSettings.m_sArchive = "Ui";
        oSettings.m_sPath = "Engagement";
        // The lambdas capture nothing and get the fixture through the user pointer, which lets
        // them fit plain function pointers.
        oSettings.m_oAfterLoad = {this, [](void* a_pUser, oCUIWindow* a_pRoot) {
                                      static_cast<oEngagementTest*>(a_pUser)->m_pLoadedRoot = a_pRoot;
                                  }};
        oSettings.m_oBeforeUnload = {this, [](void* a_pUser, oCUIWindow*) {
                                         ++static_cast<oEngagementTest*>(a_pUser)->m_iUnloads;
                                     }};
        m_pState->SetSettings(oSettings);
        // Back is the fixture's cancel input, so a test presses m_oCancel to leave the screen.
        m_pState->SetBackInput(&m_oCancel.m_oAction);
    }
    void Key(bool a_bDown) { oInputSetKeyDown(40, a_bDown, 0.1f, m_oTime.m_fTotal); }

    oCEngagementGs* m_pState = nullptr;
    oCUIWindow* m_pLoadedRoot = nullptr;
    int m_iUnloads = 0;
};
} // namespace

TEST_F(oEngagementTest, AKeyHeldWhenTheScreenOpensMustBeReleasedFirst)
{
    // The key goes down before the push, so the screen finds it already held when it opens.
    Key(true);
    ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pState));
    EXPECT_FALSE(m_pState->IsArmed());
    ASSERT_NE(m_pLoadedRoot, nullptr);
    // The callback must receive the same root window that the holder reports.
    EXPECT_EQ(m_pLoadedRoot, m_pState->GetHolder().GetRootWindow());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_oGame.GetTopState(), m_pState); // still held: waits
    Key(false);
    Frame();
    EXPECT_TRUE(m_pState->IsArmed());
    // Only a press that follows a release counts. It ends the screen and destroys the state, so
    // the last checks read the game and the fixture's counter.
    Key(true);
    Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_EQ(m_iUnloads, 1);
}

TEST_F(oEngagementTest, BackEndsTheScreenWithBackChosen)
{
    // The state is destroyed when the screen ends, so its answer is copied here while it leaves.
    struct oSFinished
    {
        bool m_bBack = false;
    } oFinished;
    m_pState->SetLeaveCallback({&oFinished, [](void* a_pUser, oCEngagementGs* a_pState) {
                                    static_cast<oSFinished*>(a_pUser)->m_bBack = a_pState->IsBackChosen();
                                }});
    // Hides only the back hint. The back input itself still ends the screen further down.
    m_pState->SetShowBack(false);
    ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pState));
    oC2dWindowDescHolder& rHolder = m_pState->GetHolder();
    EXPECT_FALSE(rHolder.FindElement("BACK_FRAME")->IsVisible());
    for (const char* pcHidden : {"XONE_FRAME", "PS4_FRAME", "SWITCH_FRAME", "XONE_CHANGE_PROFILE_FRAME",
                                 "PS4_USER_NAME_LABEL"})
        EXPECT_FALSE(rHolder.FindElement(pcHidden)->IsVisible()) << pcHidden;
    for (const char* pcShown : {"ENGAGEMENT_FRAME", "PC_FRAME"})
        EXPECT_TRUE(rHolder.FindElement(pcShown)->IsVisible()) << pcShown;
    Frame();
    // One frame is enough to show that the clock is running. Its exact value is left open.
    EXPECT_GT(m_pState->GetBlinkClock(), 0.0f);
    m_oCancel.Press();
    Frame();
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
    EXPECT_TRUE(oFinished.m_bBack);
}

TEST_F(oEngagementTest, APreEngagedScreenFinishesAtOnce)
{
    m_pState->SetDone(true);
    m_oGame.PushState(m_oTime, m_pState);
    // No frame has run: a state already marked as done ends within PushState.
    EXPECT_EQ(m_oGame.GetStateCount(), 0u);
}

TEST_F(oFrontEndStatesTest, MainMenuShowsTheVersionPublishesItsPresenceAndHidesUnderAPlayState)
{
    m_oUi.Define("MainMenu", [] {
        oCUIWindow* pRoot = oCFrontEndTestUi::Make(nullptr, "ROOT");
        oCFrontEndTestUi::Make<oCUILabel>(pRoot, "VERSION");
        for (const char* pcName : {"XONE_USER_NAME_FRAME", "XONE_USER_NAME_LABEL", "XONE_USER_CHANGE_FRAME"})
            oCFrontEndTestUi::Make(pRoot, pcName);
        oCFrontEndTestUi::Make<oCUIGameButton>(pRoot, "XONE_USER_CHANGE_BUTTON");
        return pRoot;
    });
    std::vector<std::string> vPublished;
    // The presence callback has no user pointer and its lambda captures nothing, so it finds the
    // local list through this static pointer.
    static std::vector<std::string>* s_pPublished = nullptr;
    s_pPublished = &vPublished;
    oSetRichPresenceCallback([](const oSRichPresence& a_rPresence) { s_pPublished->push_back(Text(a_rPresence.GetStatus())); });
    // Clears earlier build values first, so the version text is made of these three alone: "Beta",
    // 12 and 345 joined by dots give "Beta.12.345".
    oResetBuildInfo();
    oSetBuildLabel("Beta");
    oSetBuildCodeVersion(12);
    oSetBuildJobNumber(345);

    oCGameMainMenuGs* pMenu = oMetaNew<oCGameMainMenuGs>();
    pMenu->SetDescription(nullptr, oCResourceRef(oSStringRef("Ui"), oSStringRef("MainMenu"), nullptr), &m_oDesktop,
                          oCIntRect(0, 0, 640, 360));
    pMenu->SetExternalLoad(false);
    pMenu->m_oPresence.m_asTexts[0] = "Menu";
    m_oGame.PushState(m_oTime, pMenu);
    oC2dWindowDescHolder& rHolder = pMenu->GetHolder();
    EXPECT_EQ(Text(static_cast<oCUILabel*>(rHolder.FindElement("VERSION"))->GetText()), "Beta.12.345");
    for (const char* pcName : {"XONE_USER_NAME_FRAME", "XONE_USER_NAME_LABEL", "XONE_USER_CHANGE_FRAME",
                               "XONE_USER_CHANGE_BUTTON"})
        EXPECT_FALSE(rHolder.FindElement(pcName)->IsVisible()) << pcName;
    EXPECT_EQ(Text(oGetCurrentRichPresence().GetStatus()), "Menu");

    oCGamePlayGs* pPlay = oMetaNew<oCGamePlayGs>();
    pPlay->m_oPresence.m_asTexts[0] = "Playing";
    ASSERT_NE(rHolder.GetRootWindow(), nullptr);
    EXPECT_TRUE(rHolder.GetRootWindow()->IsVisible());
    m_oGame.PushState(m_oTime, pPlay);
    EXPECT_EQ(Text(oGetCurrentRichPresence().GetStatus()), "Playing");
    EXPECT_FALSE(rHolder.GetRootWindow()->IsVisible()) << "the menu's screen is not drawn over the play";
    // A state above the play that is not a play state itself: pushing and popping it must neither
    // publish a presence nor bring the menu back.
    m_oGame.PushState(m_oTime, oMetaNew<oCRecordingGs>("Pause"));
    m_oGame.PopTopState(); // not a play state: nothing published
    EXPECT_FALSE(rHolder.GetRootWindow()->IsVisible());
    m_oGame.PopTopState();
    EXPECT_TRUE(rHolder.GetRootWindow()->IsVisible());
    // Uncovering the menu publishes its presence again, hence the second "Menu". The pause state
    // left no entry.
    EXPECT_EQ(vPublished, (std::vector<std::string>{"Menu", "Playing", "Menu"}));
    m_oGame.PopAllStates(m_oTime);
    EXPECT_EQ(m_oUi.m_iLoads, 1);
    EXPECT_EQ(m_oUi.m_iReleases, 1);
    // The callback writes into a list local to this test, so it is removed before the list is
    // destroyed.
    oSetRichPresenceCallback(nullptr);
    oResetBuildInfo();
}

TEST_F(oFrontEndStatesTest, OptionsMenuClicksTheFocusedElementsButtonsAndMarksChanges)
{
    struct oSCase
    {
        bool m_bFocused;
        bool m_bCanDecrease;
        bool m_bCanIncrease;
        bool m_bPrevious;
        bool m_bNext;
        int m_iLeftClicks;
        int m_iRightClicks;
    };
    // Previous clicks left if the value can decrease, and otherwise next gets its turn: with both
    // pressed and no decrease possible, the right button is clicked. Without focus neither is.
    const oSCase aCases[] = {
        {true, true, true, true, false, 1, 0},
        {true, true, true, false, true, 0, 1},
        {true, false, true, true, true, 0, 1},
        {true, true, false, true, true, 1, 0},
        {false, true, true, true, true, 0, 0},
    };
    // Creates a manager only if the process has none. Constructing one is enough for oGetUIManager
    // to return it.
    std::unique_ptr<oSUIManager> pOwnManager;
    if (!oGetUIManager())
        pOwnManager = std::make_unique<oSUIManager>();
    oSUIManager* pManager = oGetUIManager();
    ASSERT_NE(pManager, nullptr);
    for (const oSCase& rCase : aCases)
    {
        // Local inputs instead of the fixture's: Frame releases only its own, and a release would
        // wipe the consumed flag that is checked afterwards.
        oSScriptedInput oPrevious, oNext;
        oCGameOptionsMenuGs* pMenu = oMetaNew<oCGameOptionsMenuGs>();
        pMenu->m_pPreviousAction = &oPrevious.m_oAction;
        pMenu->m_pNextAction = &oNext.m_oAction;
        oCOptionsMenuElementGameUi* pElement = new oCOptionsMenuElementGameUi();
        oCUIWindow* pWindow = oCFrontEndTestUi::Make(nullptr, "OPTION");
        ASSERT_TRUE(pElement->AttachWindow(nullptr, pWindow));
        pElement->m_pWindow = pWindow;
        pElement->m_pLeftButton = oCFrontEndTestUi::Make<oCUIGameButton>(pWindow, "LEFT");
        pElement->m_pRightButton = oCFrontEndTestUi::Make<oCUIGameButton>(pWindow, "RIGHT");
        pElement->m_bCanDecrease = rCase.m_bCanDecrease;
        pElement->m_bCanIncrease = rCase.m_bCanIncrease;
        struct oSClicks
        {
            int m_iLeft = 0, m_iRight = 0;
            oCOptionsMenuElementGameUi* m_pElement = nullptr;
            // Only the left listener reports a change, which is why the menu's changed flag is
            // expected to follow the left clicks alone.
            void Left(oCUIGameButton*) { ++m_iLeft; (void)m_pElement->NotifyChanged(); /* the listener ends here */ }
            void Right(oCUIGameButton*) { ++m_iRight; }
        } oClicks;
        oClicks.m_pElement = pElement;
        pElement->m_pLeftButton->AddClickDelegate(oSCallback::Bind<&oSClicks::Left>(&oClicks));
        pElement->m_pRightButton->AddClickDelegate(oSCallback::Bind<&oSClicks::Right>(&oClicks));
        pMenu->AddElement(pElement);
        m_oGame.PushState(m_oTime, pMenu);
        // Focus is set after the push, on the element's window, because the menu finds the element
        // to act on by its focus.
        pManager->SetFocus(rCase.m_bFocused ? pWindow : nullptr);
        if (rCase.m_bPrevious)
            oPrevious.Press();
        if (rCase.m_bNext)
            oNext.Press();
        Frame();
        EXPECT_EQ(oClicks.m_iLeft, rCase.m_iLeftClicks);
        EXPECT_EQ(oClicks.m_iRight, rCase.m_iRightClicks);
        EXPECT_EQ(pMenu->IsChanged(), rCase.m_iLeftClicks > 0);
        // The action is consumed only when it led to a click, so an unfocused menu leaves it for
        // others.
        EXPECT_EQ(oPrevious.m_oAction.m_bConsumed, rCase.m_iLeftClicks > 0);
        // The focus is taken away first, since the pop destroys the focused window.
        pManager->SetFocus(nullptr);
        m_oGame.PopAllStates(m_oTime); // destroys the element and its window
    }
}

TEST(oSWindowDescGsSettings, UsableWithBothPointersARealArchiveAndARectangle)
{
    oCUIWindow oParent;
    // The check only needs a scene pointer that is not null, so the window's address stands in and
    // is never used as a scene.
    oCGameScene* pScene = reinterpret_cast<oCGameScene*>(&oParent);
    struct oSCase
    {
        bool m_bScene;
        bool m_bParent;
        const char* m_pcArchive;
        oCIntRect m_oRect;
        bool m_bUsable;
    };
    // A rectangle counts as soon as it differs from the default one: (5, 0, 0, 0) is accepted
    // although it has a single nonzero value. The name ">DEFARCHIVE" does not count as a real
    // archive, and a missing scene or parent is enough to refuse.
    const oSCase aCases[] = {
        {true, true, "Ui", oCIntRect(0, 0, 640, 360), true},
        {true, true, "Ui", oCIntRect(5, 0, 0, 0), true},
        {true, true, "Ui", oCIntRect(), false},
        {true, true, ">DEFARCHIVE", oCIntRect(0, 0, 640, 360), false},
        {false, true, "Ui", oCIntRect(0, 0, 640, 360), false},
        {true, false, "Ui", oCIntRect(0, 0, 640, 360), false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSWindowDescGsSettings oSettings;
        oSettings.m_pOwnerScene = rCase.m_bScene ? pScene : nullptr;
        oSettings.m_pParent = rCase.m_bParent ? &oParent : nullptr;
        oSettings.m_sArchive = rCase.m_pcArchive;
        oSettings.m_oRect = rCase.m_oRect;
        EXPECT_EQ(oSettings.IsUsable(), rCase.m_bUsable) << rCase.m_pcArchive;
    }
}
