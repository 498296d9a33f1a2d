#include "KInterfaceTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfacePause.h"
#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <gtest/gtest.h>

namespace
{
// A screen the pause opens or returns to, recording "S<id>.Enter".
class KTPauseNeighbour : public CKHkInterfaceBase
{
public:
    explicit KTPauseNeighbour(std::uint8_t a_uId) { m_u8ScreenId = a_uId; }
    void Enter() override { KRecordCall("S" + std::to_string(m_u8ScreenId) + ".Enter"); }
};

class CKHkInterfacePauseTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // The tests pick items by position: evolution 0, options 1, quit 2, restart 3, resume 4.
        // Changing the order of the Button calls breaks those numbers.
        CContainer2d* pMenu = Menu();
        m_oPause.m_i32MenuIndex = 0;
        m_oPause.m_u8ScreenId = CKHkInterfaceBase::ScreenPause;
        // Menu order: evolution, options, quit, restart, resume.
        m_oPause.m_pEvolutionItem = Button(pMenu);
        m_oPause.m_pOptionsItem = Button(pMenu);
        m_oPause.m_pQuitItem = Button(pMenu);
        m_oPause.m_pRestartItem = Button(pMenu);
        m_oPause.m_pResumeItem = Button(pMenu);
        m_oPause.m_pPauseExtra = Text();
        m_oPause.m_pFrontEnd = &m_oGroup;
        m_oGroup.AddHook(&m_oPause);
        // A neighbour must be hooked into the same group as the pause, since the group looks up
        // the target of a message by screen id.
        for (auto* p : {&m_oInGame, &m_oOptions, &m_oEvolution})
        {
            p->m_pFrontEnd = &m_oGroup;
            m_oGroup.AddHook(p);
        }
        InstallFrontEndSounds(m_oGroup);
        // Starting on item 0 makes the later check for item 4 meaningful: only Prepare can have
        // moved the selection there.
        m_vMenus[0]->m_oMenu.SelectAt(0);
        EXPECT_EQ(1, m_oPause.Prepare(KSaveLevel));
    }
    void TearDown() override
    {
        // The group holds pointers to the screens of this fixture and is declared before them, so
        // it is destroyed after them. Clearing it here keeps it from reaching its destructor with
        // hooks to dead screens.
        m_oGroup.Clear();
        KInterfaceTest::TearDown();
    }
    // The in-game display (9) is current; the game pauses (screen 4).
    void Open()
    {
        std::uint8_t u = CKHkInterfaceBase::ScreenInGame;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        u = CKHkInterfaceBase::ScreenPause;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        // Both recorders are emptied, so the expectations that follow see only what the tested
        // frame causes, not the "Enter" of the in-game display.
        KTakeRecordedCalls();
        Sounds();
    }
    // Updates the pause directly rather than through the group, so it runs whichever screen is
    // current. Several actions may be pressed in the same frame.
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oPause.UpdateScreen(Time());
    }
    int SelectedItem() const { return Selected(&m_vMenus[0]->m_oMenu); }
    // Which input groups answer: "menus", "gameplay", "both" or "none".
    std::string Groups()
    {
        // One press feeds both probes: the pause's own input is asked for the validate action, the
        // hero map for action 0. The release comes after both reads, so the probe does not leak
        // into the next frame.
        Press({CKHkInterfaceBase::ActionValidate}, {0});
        const bool bMenus = m_oPause.IsPressed(CKHkInterfaceBase::ActionValidate);
        const bool bPlay = CKHkInterfaceBase::ActionState(CKHkInterfaceBase::FindInputMap(CKHkInterfaceBase::HeroMapName, 0), 0) != 0;
        Release();
        return bMenus && bPlay ? "both" : bMenus ? "menus" : bPlay ? "gameplay" : "none";
    }

    CKGrpFrontEnd m_oGroup;
    CKHkInterfacePause m_oPause;
    KTPauseNeighbour m_oInGame{CKHkInterfaceBase::ScreenInGame};
    KTPauseNeighbour m_oOptions{CKHkInterfaceBase::ScreenOption};
    KTPauseNeighbour m_oEvolution{CKHkInterfaceBase::ScreenEvolution};
};
} // namespace

TEST_F(CKHkInterfacePauseTest, EveryEnterSelectsTheResumeItemAndTheRestartFollowsBit8)
{
    EXPECT_EQ(4, SelectedItem()); // Prepare
    for (bool bChapterSelect : {false, true})
    {
        SCOPED_TRACE(bChapterSelect);
        m_oGame.m_u32GameFlags = bChapterSelect ? CKTorvikGameManager::FlagChapterSelectRun : 0u;
        // Selection and visibility are spoiled on purpose, so that opening the pause has to
        // restore both.
        m_vMenus[0]->m_oMenu.SelectAt(1);
        m_vMenus[0]->m_oMenu.Hide();
        Open();
        EXPECT_EQ(4, SelectedItem());
        EXPECT_EQ(!bChapterSelect, m_oPause.m_pRestartItem->IsVisible());
        EXPECT_TRUE(m_vMenus[0]->m_oMenu.IsVisible());
        EXPECT_EQ(0, m_oPause.GetReturnScreen()); // opened from the in-game display
        EXPECT_EQ("menus", Groups());
        // Leaves no screen current, so the next pass opens the pause from the same starting point.
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfacePauseTest, OptionsAndEvolutionOpenTheirScreenAndKeepTheirItemOnReturn)
{
    const struct
    {
        int m_iItem;
        std::uint8_t m_uScreen;
    } aCases[] = {{1, CKHkInterfaceBase::ScreenOption}, {0, CKHkInterfaceBase::ScreenEvolution}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_iItem);
        Open();
        m_vMenus[0]->m_oMenu.SelectAt(std::uint32_t(c.m_iItem));
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ((std::vector<std::string>{"S" + std::to_string(c.m_uScreen) + ".Enter"}), KTakeRecordedCalls());
        EXPECT_EQ((std::vector<std::string>{"Start 1"}), Sounds());
        EXPECT_FALSE(m_vMenus[0]->m_oMenu.IsVisible()); // left
        // The opened screen has the pause as its return screen, which is what the back message
        // below relies on.
        EXPECT_EQ(CKHkInterfaceBase::ScreenPause, m_oGroup.FindScreen(c.m_uScreen)->GetReturnScreen());
        EXPECT_EQ(0u, m_oPause.m_u32ScreenFlags & CKHkInterfacePause::FlagResumePlaced);
        // Back to the pause: the item stays selected.
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
        // Coming back keeps item 1 or 0, whereas opening from the in-game display moves the
        // selection to item 4.
        EXPECT_EQ(c.m_iItem, SelectedItem());
        EXPECT_TRUE(m_vMenus[0]->m_oMenu.IsVisible());
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfacePauseTest, ResumeGivesTheGameBackByActionSixOrTheItem)
{
    m_oGame.m_u32GameFlags = 0; // the restart item shows
    for (bool bItem : {false, true})
    {
        SCOPED_TRACE(bItem);
        Open();
        // The validate case needs no SelectAt, because Open has already left the resume item
        // selected.
        Frame({bItem ? CKHkInterfaceBase::ActionValidate : CKHkInterfaceBase::ActionResume});
        EXPECT_EQ(0, m_oGroup.GetCurrentScreen()); // the return screen 0
        EXPECT_EQ(nullptr, m_oGame.m_pCurrentScreen);
        EXPECT_FALSE(m_vMenus[0]->m_oMenu.IsVisible());
        EXPECT_EQ("gameplay", Groups());
        EXPECT_EQ(CKTorvikGameManager::ModeLevel, m_oGame.GetMode());
        // Resuming switched the game to level mode. Open only sends screen messages, so pause mode
        // has to be put back by hand.
        m_oGame.SetMode(CKTorvikGameManager::ModePause);
    }
    // The back action is not read; up and down move with sound 0, first
    // action only.
    Open();
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(CKHkInterfaceBase::ScreenPause, m_oGroup.GetCurrentScreen());
    // Up is listed first and wins: the selection goes from 4 to 3, and the resume action in the
    // same frame does not close the pause.
    Frame({CKHkInterfaceBase::ActionUpAlt, CKHkInterfaceBase::ActionResume});
    EXPECT_EQ(3, SelectedItem());
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_EQ(4, SelectedItem());
    EXPECT_EQ((std::vector<std::string>{"Start 0", "Start 0"}), Sounds());
    EXPECT_EQ(CKHkInterfaceBase::ScreenPause, m_oGroup.GetCurrentScreen());
}

TEST_F(CKHkInterfacePauseTest, QuitAndRestartActOnYesOnly)
{
    auto* pPlayer = m_oGame.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    // The level is chapter 2; the manager's copies of its values.
    m_oGame.m_i32NumLevel = 2;
    m_oGame.m_u8LevelItems = 4;
    m_oGame.m_u32LevelMoney = 250;
    m_oGame.m_au32ChapterValues[0] = 1234;
    m_oGame.m_au32ChapterValues[1] = 9;
    struct SCase
    {
        int m_iItem; // 2 quit, 3 restart
        int m_iAnswer;
    };
    // Answer 5 is the yes; 0, 6 and 7 must all leave the game as it was.
    const SCase aCases[] = {{2, 0}, {2, 6}, {2, 7}, {3, 0}, {3, 6}, {3, 7}, {2, 5}, {3, 5}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_iItem) + "/" + std::to_string(c.m_iAnswer));
        // The player's values are reset to 1 each pass, different from the manager's copies, so a
        // restore and a refusal can be told apart.
        pPlayer->m_au8ChapterLaurels[1] = 1;
        pPlayer->m_u8Laurels = 1;
        pPlayer->m_uMoney = 1;
        pPlayer->m_auChapterMoney[1] = 1;
        // Only the low four bits should change: 0x32 becomes 0x30 on quit and 0x37 on restart,
        // matching the number given to SelectNextLevel, while the high 3 stays.
        m_oGame.m_u8StartSelector = 0x32;
        m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagToChapterSelect;
        Open();
        m_vMenus[0]->m_oMenu.SelectAt(std::uint32_t(c.m_iItem));
        // The answer is queued before the frame because the question is asked and answered within
        // that one update.
        m_oBox.m_dAnswers = {c.m_iAnswer};
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(1u, m_oBox.m_vAsked.size());
        m_oBox.m_vAsked.clear();
        EXPECT_EQ((std::vector<std::string>{"Start 1"}), Sounds());
        if (c.m_iAnswer != 5)
        {
            EXPECT_EQ(CKHkInterfaceBase::ScreenPause, m_oGroup.GetCurrentScreen());
            EXPECT_TRUE(KTakeRecordedCalls().empty());
            EXPECT_EQ(0x32, m_oGame.m_u8StartSelector);
            EXPECT_EQ(1u, pPlayer->m_uMoney);
            EXPECT_EQ("menus", Groups());
        }
        else if (c.m_iItem == 2)
        {
            EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
            EXPECT_EQ((std::vector<std::string>{"Game.SelectNextLevel(0)"}), KTakeRecordedCalls());
            EXPECT_EQ(0x30, m_oGame.m_u8StartSelector);
            EXPECT_EQ(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagToChapterSelect);
            // Quitting does not restore the manager's copies, so the money keeps the 1 set above.
            EXPECT_EQ(1u, pPlayer->m_uMoney);
            EXPECT_EQ("menus", Groups());
        }
        else
        {
            EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
            EXPECT_EQ((std::vector<std::string>{"Game.SelectNextLevel(7)"}), KTakeRecordedCalls());
            EXPECT_EQ(0x37, m_oGame.m_u8StartSelector);
            EXPECT_EQ(4, pPlayer->m_au8ChapterLaurels[1]);
            EXPECT_EQ(9, pPlayer->m_u8Laurels);
            EXPECT_EQ(1234u, pPlayer->m_uMoney);
            EXPECT_EQ(250u, pPlayer->m_auChapterMoney[1]);
            // Restarting hands input back to the game, while quitting leaves the menus answering.
            EXPECT_EQ("gameplay", Groups());
        }
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfacePauseTest, WithoutAMenuTheScreenDoesNothing)
{
    // Prepare already ran with menu 0, so this shows that the index is also respected when the
    // pause is entered and updated. The pause still becomes current, but takes no input map and
    // ignores the resume action.
    m_oPause.m_i32MenuIndex = -1;
    Open();
    Frame({CKHkInterfaceBase::ActionResume});
    EXPECT_EQ(CKHkInterfaceBase::ScreenPause, m_oGroup.GetCurrentScreen());
    EXPECT_EQ(nullptr, m_oPause.m_pInputMap);
}

TEST_F(CKHkInterfacePauseTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    // References in the record are positions in this table: 0 is the group, 1 to 5 the buttons in
    // menu order, 6 the extra text.
    oTable.m_vpObjects = {&m_oGroup,         m_oPause.m_pEvolutionItem, m_oPause.m_pOptionsItem, m_oPause.m_pQuitItem,
                          m_oPause.m_pRestartItem, m_oPause.m_pResumeItem,   m_oPause.m_pPauseExtra};
    oSLegacyInterfacePause oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_uEvolutionItem = 1;
    oRecord.m_uOptionsItem = 2;
    oRecord.m_uQuitItem = 3;
    oRecord.m_uRestartItem = 4;
    oRecord.m_uResumeItem = 5;
    oRecord.m_uExtra = 6;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfacePauseData(oRecord);
    CKHkInterfacePause oLoaded;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(4, oLoaded.m_u8ScreenId);
    EXPECT_EQ(m_oPause.m_pResumeItem, oLoaded.m_pResumeItem);
    EXPECT_EQ(m_oPause.m_pPauseExtra, oLoaded.m_pPauseExtra);
    // The writer shares the reader's table, so each pointer turns back into the number it was
    // loaded from and the saved bytes can be compared whole.
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vRecord, oOut.Used());
    // One missing byte at the end is enough for the load to return 0.
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
    oCut.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, KSaveLevel));
    // Position 0 does resolve to an object, but not to a menu item, so the load must fail on the
    // kind of object rather than on a missing one.
    oRecord.m_uResumeItem = 0; // the group
    const std::vector<std::uint8_t> vWrong = oLegacyInterfacePauseData(oRecord);
    KMemBytes oWrong(vWrong);
    oWrong.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oWrong.m_oFile, KSaveLevel));
}
