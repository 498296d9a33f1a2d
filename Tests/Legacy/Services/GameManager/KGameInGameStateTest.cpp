/*
 * Runs the in-game state with its links replaced by functions that write to one shared log, then
 * compares the log with the expected order of calls. Each frame updates a clock of 0.1 s steps and
 * passes code 0 to the state; codes 1 and 5 are passed directly to test leaving and a code that
 * does nothing. The pause and request answers come from flags that the tests flip between frames.
 * Taking the log also empties it, so each comparison covers only what happened since the last one.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/GameManager/KGameInGameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// At namespace scope because the link lambdas capture nothing. These three outlive a test, so
// SetUp resets them.
std::vector<std::string> s_vInGameCalls;
bool s_bInGamePaused = false;
bool s_bInGameRequestB = false;

// A hook that records its messages.
class KInGameHook : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 9; }
    // A parameter that is not null is read as a single byte, so whatever is sent here has to point
    // at one.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // 0x4F00 carries a pointer to the screen number's byte.
        s_vInGameCalls.push_back("Message " + std::to_string(a_iMessage) + " "
                                 + (a_pParameter ? std::to_string(*static_cast<const std::uint8_t*>(a_pParameter)) : "null"));
        return 0;
    }
};

// The in-game state with recording links; frames of 0.1 s.
class KGameInGameStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        s_vInGameCalls.clear();
        s_bInGamePaused = s_bInGameRequestB = false;
        KInGameLinks& r = m_oState.m_oLinks;
        r.m_pSoundHook = &m_oSound;
        // The context argument is ignored; a log entry tells which link was called, not for whom.
        r.m_pfnHookUpdate = [](void*, IKTime*) { s_vInGameCalls.push_back("Update"); };
        r.m_pfnHookStop = [](void*) { s_vInGameCalls.push_back("Stop"); };
        r.m_pfnHookPause = [](void*) { s_vInGameCalls.push_back("Pause"); };
        r.m_pfnHookResume = [](void*) { s_vInGameCalls.push_back("Resume"); };
        r.m_pfnHookEnter = [](void*) { s_vInGameCalls.push_back("Enter"); };
        r.m_pfnHookLeave = [](void*) { s_vInGameCalls.push_back("Leave"); };
        r.m_pfnPaused = [](void*) { return s_bInGamePaused; };
        r.m_pfnRequestB = [](void*) { return s_bInGameRequestB; };
        r.m_pfnZadudeor = [](void*, std::uint8_t a_u) { s_vInGameCalls.push_back("Zadudeor " + std::to_string(a_u)); };
        // Any mode but 0 would do as a starting point only if it skips the storm; 1 is the one
        // used here, and the last test switches to 0.
        m_oState.m_oSettings.m_uMode = 1;
        m_oTime.Init(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.1f; };
    }
    // The frame time function is global, so it is removed again after each test.
    void TearDown() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
    void Frame()
    {
        m_oTime.Update();
        m_oState.InGameState(0, &m_oTime);
    }
    // Swapping with an empty list hands over the entries and clears the log in one step.
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(s_vInGameCalls);
        return v;
    }

    KGameInGameState m_oState;
    // Both write the same text, so the log cannot tell them apart; what counts is which one is
    // linked. The sound hook is linked from the start, the other only where a test sets it.
    KInGameHook m_oHook, m_oSound;
    CKTime m_oTime;
};
} // namespace

TEST_F(KGameInGameStateTest, FramesCountTheSettingsAndTimersDownAndDriveTheInterfaceHook)
{
    // Goes 0.25, 0.15, 0.05 over two frames; the third would take it below zero, so it stops at
    // exactly 0 and its running flag is cleared.
    m_oState.m_oSettings.m_afCountdowns[0] = 0.25f;
    m_oState.m_oSettings.m_auRunning[0] = 1;
    m_oState.m_oTimers.m_fCountdown = 1.0f;
    m_oState.m_oTimers.m_fCountdownPeriod = 1.0f;
    // Without an interface hook: the sound hook is told and the hook stopped.
    Frame();
    // 20224 is 0x4F00, and 9 is the byte its parameter points to. Only the sound hook can have
    // logged it, as no interface hook is linked yet.
    EXPECT_EQ((std::vector<std::string>{"Message 20224 9", "Stop"}), Take());
    m_oState.m_oLinks.m_pInterfaceHook = &m_oHook;
    Frame();
    EXPECT_EQ(std::vector<std::string>{"Update"}, Take());
    // Two frames have been counted: the one without an interface hook ran the countdowns as well.
    EXPECT_NEAR(0.05f, m_oState.m_oSettings.m_afCountdowns[0], 1e-5f);
    EXPECT_EQ(1, m_oState.m_oSettings.m_auRunning[0]);
    Frame();
    EXPECT_EQ(0.0f, m_oState.m_oSettings.m_afCountdowns[0]);
    EXPECT_EQ(0, m_oState.m_oSettings.m_auRunning[0]);
    EXPECT_NEAR(0.7f, m_oState.m_oTimers.m_fCountdown, 1e-5f);
    EXPECT_NEAR(0.3f, m_oState.m_fPlayTime, 1e-5f);
    // Held: the countdowns stand.
    m_oState.m_uFlags |= KGameInGameState::FlagHeld;
    Frame();
    EXPECT_NEAR(0.7f, m_oState.m_oTimers.m_fCountdown, 1e-5f);
    // Leaving: the interface hook is told.
    Take();
    m_oState.InGameState(1, &m_oTime);
    EXPECT_EQ(std::vector<std::string>{"Message 20224 9"}, Take());
    // A code other than the frame and leave codes calls no link.
    m_oState.InGameState(5, &m_oTime);
    EXPECT_TRUE(Take().empty());
}

TEST_F(KGameInGameStateTest, PausesAreFollowedOnTheirEdgesAndAMenuHookResumes)
{
    m_oState.m_oLinks.m_pInterfaceHook = &m_oHook;
    for (int iKind : {0, KGameInGameState::InterfaceKindMenu})
    {
        SCOPED_TRACE(iKind);
        m_oState.m_oLinks.m_iInterfaceKind = iKind;
        s_bInGamePaused = true;
        Frame();
        Frame();
        EXPECT_TRUE(m_oState.m_uFlags & KGameInGameState::FlagPaused);
        // Two paused frames give one Pause, because only the change is acted on, and it comes
        // after that frame's Update.
        EXPECT_EQ((std::vector<std::string>{"Update", "Pause", "Update"}), Take());
        s_bInGamePaused = false;
        Frame();
        EXPECT_FALSE(m_oState.m_uFlags & KGameInGameState::FlagPaused);
        // The end of a pause clears the flag for both kinds, but Resume is called only for kind 9.
        const std::vector<std::string> vExpected =
            iKind == 9 ? std::vector<std::string>{"Update", "Resume"} : std::vector<std::string>{"Update"};
        EXPECT_EQ(vExpected, Take());
    }
    s_bInGameRequestB = true;
    Frame();
    s_bInGameRequestB = false;
    Frame();
    // The request is followed on its edges too: Enter when it rises, Leave when it falls, each
    // after the Update of its frame.
    EXPECT_EQ((std::vector<std::string>{"Update", "Enter", "Update", "Leave"}), Take());
}

TEST_F(KGameInGameStateTest, ModeZeroRunsTheStormAndHoldsTheTimers)
{
    m_oState.m_oLinks.m_pInterfaceHook = &m_oHook;
    m_oState.m_oLinks.m_iInterfaceKind = KGameInGameState::InterfaceKindMenu;
    m_oState.m_oSettings.m_uMode = 0;
    m_oState.m_oSettings.m_uByte10 = 7;
    // One frame would only bring this down to 4.9, so the 0 expected below shows that it is
    // cleared, not counted down.
    m_oState.m_oSettings.m_afCountdowns[1] = 5.0f;
    m_oState.m_oTimers.m_uStaged = 12;
    m_oState.m_uPending = 1;
    Frame();
    EXPECT_EQ(1, m_oState.m_oStorm.m_uStarted);
    EXPECT_EQ(0, m_oState.m_oTimers.m_uStaged);
    EXPECT_EQ(0.0f, m_oState.m_oSettings.m_afCountdowns[1]);
    EXPECT_TRUE(m_oState.m_uFlags & KGameInGameState::FlagHeld);
    // The storm has started: the zadudeor call waits.
    EXPECT_EQ((std::vector<std::string>{"Update", "Pause"}), Take());
    // The request is kept, not dropped, while the call waits.
    EXPECT_EQ(1, m_oState.m_uPending);
    Frame();
    // The hold was already in place, so a second frame does not pause again.
    EXPECT_EQ(std::vector<std::string>{"Update"}, Take());
}
