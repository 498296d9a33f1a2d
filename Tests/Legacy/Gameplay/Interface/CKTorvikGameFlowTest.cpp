#include "KInterfaceTestHelpers.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A screen that records its calls as "S<id>.<operation>".
class KTFlowScreen : public CKHkInterfaceBase
{
public:
    explicit KTFlowScreen(std::uint8_t a_uId) { m_u8ScreenId = a_uId; }
    void Enter() override { Note("Enter"); }
    void Leave() override { Note("Leave"); }
    void ResetDisplay() override { Note("ResetDisplay"); }
    void UpdateScreen(IKTime*) override { Note("Update"); }

private:
    void Note(const char* a_pWhat) const { KRecordCall("S" + std::to_string(m_u8ScreenId) + "." + a_pWhat); }
};

// This game's manager with its level number set by hand.
class KTFlowManager : public CKTorvikGameManager
{
public:
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
};

// The manager (after Init) as the registry's game manager, with a
// front-end group of the screens 1, 2, 4, 9, 10 and 11.
class CKTorvikGameFlowTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        oGetLegacyYellowPages()->SetGameManager(&m_oFlow);
        ASSERT_EQ(1, m_oFlow.Init());
        // The tests set the flags they need (Init sets a few).
        m_oFlow.m_u32GameFlags = 0;
        for (std::uint8_t uId : {1, 2, 4, 9, 10, 11})
        {
            m_vScreens.push_back(std::make_unique<KTFlowScreen>(uId));
            m_vScreens.back()->m_pFrontEnd = &m_oGroup;
            m_oGroup.AddHook(m_vScreens.back().get());
        }
        m_oFlow.SetFrontEndGroup(&m_oGroup);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_oFlow.Shutdown();
        m_oGroup.Clear();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KInterfaceTest::TearDown();
    }
    void FlowFrame() { m_oFlow.Update(Time()); }
    CKTorvikPlayer& Player() { return *m_oFlow.GetCurrentPlayer(); }
    static std::vector<std::string> ScreenCalls()
    {
        std::vector<std::string> v;
        for (std::string& r : KTakeRecordedCalls())
            if (r.rfind("S", 0) == 0 && r.find('.') != std::string::npos && r.size() < 20)
                v.push_back(r);
        return v;
    }

    KTFlowManager m_oFlow;
    CKGrpFrontEnd m_oGroup;
    std::vector<std::unique_ptr<KTFlowScreen>> m_vScreens;
};
} // namespace

TEST_F(CKTorvikGameFlowTest, TheFrontEndAsksForTheOpeningFirstThenTheMainMenuWithItsScene)
{
    m_oFlow.SetLevelNumber(0);
    m_oFlow.SetGameFlag(CKTorvikGameManager::FlagOpeningFirst, true);
    // Entered and updated in the same frame.
    FlowFrame();
    EXPECT_EQ((std::vector<std::string>{"S11.Enter", "S11.Update"}), ScreenCalls());
    EXPECT_EQ(11, m_oFlow.GetCurrentScreenId());
    FlowFrame();
    EXPECT_EQ(std::vector<std::string>{"S11.Update"}, ScreenCalls());

    // Entering the front end again without the opening: the first scene
    // starts and the main menu is asked for.
    CKCinematicScene oScene;
    oScene.m_uHidden = 1;
    m_oFlow.m_pFrontEndScene = &oScene;
    m_oFlow.SetGameFlag(CKTorvikGameManager::FlagOpeningFirst, false);
    m_oFlow.SetMode(CKTorvikGameManager::ModeMap);
    m_oFlow.SetMode(CKTorvikGameManager::ModeFrontEnd);
    // (The group leaves only the screens one returns to: not the opening.)
    EXPECT_EQ((std::vector<std::string>{"S1.Enter"}), ScreenCalls());
    EXPECT_TRUE(oScene.IsRunning());
    EXPECT_EQ(0, oScene.m_uHidden);
    // The chapter select run asks for its screen instead.
    m_oFlow.SetGameFlag(CKTorvikGameManager::FlagChapterSelectRun, true);
    m_oFlow.SetMode(CKTorvikGameManager::ModeMap);
    m_oFlow.SetMode(CKTorvikGameManager::ModeFrontEnd);
    EXPECT_EQ((std::vector<std::string>{"S1.Leave", "S10.Enter"}), ScreenCalls());
    m_oFlow.m_pFrontEndScene = nullptr;
}

TEST_F(CKTorvikGameFlowTest, ALevelShowsTheInGameDisplayAndThePauseActionOpensThePause)
{
    Player().m_u8Health = 15;
    m_oFlow.SetLevelNumber(3);
    FlowFrame();
    std::vector<std::string> vCalls = ScreenCalls();
    ASSERT_FALSE(vCalls.empty());
    EXPECT_EQ("S9.Enter", vCalls.front());
    EXPECT_EQ(9, m_oFlow.GetCurrentScreenId());
    EXPECT_TRUE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagInGameShown));

    // The display hides for the pause and comes back (screen 9 current).
    m_oFlow.OnMessage(CKTorvikGameManager::MessageHideDisplay, nullptr);
    EXPECT_TRUE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagHiddenForPause));
    m_oFlow.OnMessage(CKTorvikGameManager::MessageRestoreDisplay, nullptr);
    EXPECT_FALSE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagHiddenForPause));
    // 0x5305 while a screen is current changes nothing.
    m_oFlow.OnMessage(CKTorvikGameManager::MessageMainMenu, nullptr);
    EXPECT_FALSE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagMainMenuAsked));
    EXPECT_TRUE(ScreenCalls().empty());

    // Action 15 of the heroes' map sets bit 24; action 12 pauses: the
    // display hides, the mode is 2 and the pause screen is asked for.
    Press({}, {15});
    FlowFrame();
    EXPECT_TRUE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagAction15));
    ScreenCalls();
    Press({}, {12});
    FlowFrame();
    Release();
    EXPECT_EQ(CKTorvikGameManager::ModePause, m_oFlow.GetMode());
    EXPECT_TRUE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagHiddenForPause));
    vCalls = ScreenCalls();
    EXPECT_NE(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), "S4.Enter"));
    EXPECT_EQ(4, m_oFlow.GetCurrentScreenId());
    FlowFrame();
    EXPECT_EQ(std::vector<std::string>{"S4.Update"}, ScreenCalls());

    // No pause while the credits run (back in the level: the in-game
    // display again).
    m_oFlow.SetMode(CKTorvikGameManager::ModeLevel);
    EXPECT_EQ(9, m_oFlow.GetCurrentScreenId());
    m_oFlow.m_u8StateFlags |= CKTorvikGameManager::StateCredits;
    Press({}, {12});
    FlowFrame();
    Release();
    EXPECT_EQ(CKTorvikGameManager::ModeLevel, m_oFlow.GetMode());
    m_oFlow.m_u8StateFlags = 0;

    // The restart resets the current screen's display; the stop leaves and
    // forgets it.
    ScreenCalls();
    m_oFlow.Restart();
    EXPECT_EQ(std::vector<std::string>{"S9.ResetDisplay"}, ScreenCalls());
    m_oFlow.Stop();
    EXPECT_EQ(std::vector<std::string>{"S9.Leave"}, ScreenCalls());
    EXPECT_EQ(nullptr, m_oFlow.GetCurrentScreen());
}

TEST_F(CKTorvikGameFlowTest, TheLoadSaveScreenOpensAndTheChosenSlotIsReadBack)
{
    m_oFlow.SetLevelNumber(0);
    m_oFlow.OpenLoadSave(true);
    EXPECT_TRUE(m_oFlow.GetGameFlag(CKTorvikGameManager::FlagLoadSaveArg));
    EXPECT_EQ(std::vector<std::string>{"S2.Enter"}, ScreenCalls());
    m_oFlow.SetChosenSlotIndex(3);
    m_oFlow.SetGameFlag(CKTorvikGameManager::FlagSlotChoiceOpen, true);
    int iSlot = -7;
    EXPECT_EQ(1, m_oFlow.GetChosenSlot(false, &iSlot));
    EXPECT_EQ(3, iSlot);
    EXPECT_EQ(std::vector<std::string>{"S2.Update"}, ScreenCalls());
    m_oFlow.SetGameFlag(CKTorvikGameManager::FlagSlotChoiceOpen, false);
    EXPECT_EQ(0, m_oFlow.GetChosenSlot(false, nullptr));
    // Back: the front-end group returns to the screen that opened it.
    m_oFlow.GetCurrentScreen()->SetReturnScreen(1);
    ScreenCalls();
    m_oFlow.BackToPreviousScreen(false);
    EXPECT_EQ((std::vector<std::string>{"S2.Leave", "S1.Enter"}), ScreenCalls());
    EXPECT_EQ(1, m_oFlow.GetCurrentScreenId());
}
