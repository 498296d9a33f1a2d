/*
 * Drives the opening screen through a front-end group: the main menu opens it by message, then
 * each Frame call presses actions and runs one update. SetUp builds the menu, the language list
 * and the game flags, and a test changes a precondition such as the saved language, the selected
 * language or the menu index before calling Open. With no saved language the stages run from the
 * choice to the first panel, the second panel and back to the main menu. The record test stands
 * apart: it loads and saves the screen through a table of numbered objects, then feeds it damaged
 * copies.
 */
#include "KInterfaceTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceOpening.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/DODezedid.h"
#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <gtest/gtest.h>

namespace
{
// The screen that opens the opening (the main menu's id), recording its
// calls as "Main.<operation>".
class KTOpeningCaller : public CKHkInterfaceBase
{
public:
    // Open sends this id to the group, so the caller must carry it to become the screen that is
    // entered first.
    KTOpeningCaller() { m_u8ScreenId = ScreenMain; }
    void Enter() override { KRecordCall("Main.Enter"); }
};

class CKHkInterfaceOpeningTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // The vector is static and outlives the fixture object, so a language set by an earlier
        // test would still be in it without this.
        s_vLanguages.clear();
        // The lambda has no captures and so can't reach fixture members; that is why the languages
        // go to a static vector.
        KGetInterfaceLinks().m_pfnSetGameLanguage = [](int a_iLanguage) {
            s_vLanguages.push_back(a_iLanguage);
            return true;
        };
        // Languages 0, 1 and 2 offered, 1 current.
        oSLegacyLocGame oLoc;
        // The first number of a pair tells whether the language is offered. The fourth has 0, so
        // its button stays hidden; the fifth button has no entry at all. That gives "1S100" with
        // language 1 selected.
        oLoc.m_vLanguages = {{1, 1}, {1, 2}, {1, 3}, {0, 4}};
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        m_oLoc.SetSelectedLanguage(1);
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);
        oGetLegacyYellowPages()->SetGraphicsModule(&m_oGraphics);

        CContainer2d* pMenu = Menu();
        // Index 0 is the menu made just above, which the tests reach as m_vMenus[0]; -1 means that
        // the screen has no menu.
        m_oOpening.m_i32MenuIndex = 0;
        for (IKButton2d*& rpButton : m_oOpening.m_apLanguageButtons)
            rpButton = Button(pMenu);
        m_oOpening.m_pLanguageFrame = Text();
        m_oOpening.m_pSecondPanel = Text();
        m_oOpening.m_pOpeningBackground = Text();
        m_oOpening.m_pFirstPanel = Text();
        m_oOpening.m_pFirstPanelText = Text();
        // 0.25 and the frame of 1/16 s are both exact in binary, so four frames add up to the
        // limit without rounding and the frame counts can be checked exactly.
        m_oOpening.m_fPanelTime = 0.25f;
        m_oOpening.m_u8ScreenId = CKHkInterfaceBase::ScreenOpening;
        m_oOpening.m_pFrontEnd = &m_oGroup;
        m_oCaller.m_pFrontEnd = &m_oGroup;
        m_oGroup.AddHook(&m_oOpening);
        m_oGroup.AddHook(&m_oCaller);
        InstallFrontEndSounds(m_oGroup);
        // -1 means that no language is saved, which is what makes the screen offer the choice.
        m_oGame.m_i32SavedLanguage = -1;
        // The extra bit 1 shows that leaving clears one flag and not the whole word: 1 must
        // remain.
        m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagOpeningFirst | 1u;
        // A colour other than 0 with the changed mark off, so that Enter has to alter both.
        m_oGraphics.SetFadeColour(0x80FFFFFFu);
        m_oGraphics.SetFadeChanged(false);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the two screens before the group, so the group
        // is cleared while both still exist.
        m_oGroup.Clear();
        // The yellow pages outlive the fixture, and a pointer left there would dangle in the next
        // test.
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        oGetLegacyYellowPages()->SetGraphicsModule(nullptr);
        KGetInterfaceLinks().m_pfnSetGameLanguage = nullptr;
        KInterfaceTest::TearDown();
    }
    // The main menu opens the opening.
    void Open()
    {
        // Going to the main menu first makes it the current screen, which the opening then takes
        // as its return screen.
        std::uint8_t u = CKHkInterfaceBase::ScreenMain;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        u = CKHkInterfaceBase::ScreenOpening;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        // Drops the "Main.Enter" of the first message, so a later one can only come from the
        // return to the main menu.
        KTakeRecordedCalls();
    }
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oOpening.UpdateScreen(Time());
    }
    // Which language buttons are shown ("1" each) and which is selected.
    std::string Buttons() const
    {
        std::string s;
        // Selection is tested before visibility, so a hidden but selected button still reads 'S'.
        // "00000" therefore proves that no button is visible and none is selected.
        for (IKButton2d* p : m_oOpening.m_apLanguageButtons)
            s += p->IsSelected() ? 'S' : p->IsVisible() ? '1' : '0';
        return s;
    }

    static inline std::vector<int> s_vLanguages;
    CLocManager m_oLoc;
    DODezedid m_oGraphics;
    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceOpening m_oOpening;
    KTOpeningCaller m_oCaller;
};
} // namespace

TEST_F(CKHkInterfaceOpeningTest, EnterHidesTheChoiceAndThePanelsAndClearsTheFade)
{
    // What Enter must hide is shown first and the menu it must show is hidden, so an Enter that
    // did nothing would fail.
    for (IKButton2d* p : m_oOpening.m_apLanguageButtons)
        p->Show();
    m_oOpening.m_pSecondPanel->Show();
    m_oOpening.m_pFirstPanel->Show();
    m_oOpening.SetStage(CKHkInterfaceOpening::StageSecondPanel);
    m_vMenus[0]->m_oMenu.Hide();
    Open();
    EXPECT_EQ("00000", Buttons());
    EXPECT_FALSE(m_oOpening.m_pLanguageFrame->IsVisible());
    EXPECT_FALSE(m_oOpening.m_pSecondPanel->IsVisible());
    EXPECT_FALSE(m_oOpening.m_pFirstPanel->IsVisible());
    EXPECT_FALSE(m_oOpening.m_pFirstPanelText->IsVisible());
    EXPECT_TRUE(m_oOpening.m_pOpeningBackground->IsVisible());
    EXPECT_TRUE(m_vMenus[0]->m_oMenu.IsVisible());
    EXPECT_EQ(0u, m_oOpening.GetStage());
    EXPECT_EQ(0u, m_oGraphics.GetFadeColour());
    EXPECT_TRUE(m_oGraphics.IsFadeChanged());
    // GetCell takes the input group, then the map. The opening reads its actions from map 1 of
    // group 0.
    EXPECT_EQ(m_pInput->m_oInput.GetCell(0, 1), m_oOpening.m_pInputMap);
    EXPECT_EQ(1, m_oOpening.GetReturnScreen());
    // Leaving clears the manager's "opening first" flag alone.
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    EXPECT_EQ(1u, m_oGame.m_u32GameFlags);
    EXPECT_EQ((std::vector<std::string>{"Main.Enter"}), KTakeRecordedCalls());
}

TEST_F(CKHkInterfaceOpeningTest, TheChoiceOffersTheLanguagesAndSetsTheValidatedOne)
{
    Open();
    // Enter leaves the choice hidden; this first update shows it and selects the current language
    // without a sound.
    Frame();
    EXPECT_EQ("1S100", Buttons()); // 0-2 offered, the current one selected
    EXPECT_TRUE(m_oOpening.m_pLanguageFrame->IsVisible());
    EXPECT_TRUE(Sounds().empty());
    Frame({CKHkInterfaceBase::ActionDownAlt});
    EXPECT_EQ("11S00", Buttons());
    EXPECT_EQ((std::vector<std::string>{"Start 0"}), Sounds());
    Frame({CKHkInterfaceBase::ActionUp, CKHkInterfaceBase::ActionValidate}); // the first action only
    EXPECT_EQ("1S100", Buttons());
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({CKHkInterfaceBase::ActionValidate});
    // The link gets the language's index, 2, and not the 3 of its pair in the record.
    EXPECT_EQ((std::vector<int>{2}), s_vLanguages);
    EXPECT_EQ("00000", Buttons());
    EXPECT_FALSE(m_oOpening.m_pLanguageFrame->IsVisible());
    // The earlier Sounds call took the first move's entry, so these are the move up, the move down
    // and the validation.
    EXPECT_EQ((std::vector<std::string>{"Start 0", "Start 0", "Start 1"}), Sounds());
    EXPECT_EQ(unsigned(CKHkInterfaceOpening::StageFirstBegins), m_oOpening.GetStage());
}

TEST_F(CKHkInterfaceOpeningTest, ValidatingWithNoButtonSelectedSetsNoLanguageAndMovesOn)
{
    m_oLoc.SetSelectedLanguage(4); // not offered: nothing is selected
    Open();
    Frame();
    EXPECT_EQ("11100", Buttons());
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_TRUE(s_vLanguages.empty());
    EXPECT_EQ(unsigned(CKHkInterfaceOpening::StageFirstBegins), m_oOpening.GetStage());
}

TEST_F(CKHkInterfaceOpeningTest, WithASavedLanguageOnlyThePanelsShowEachForThePanelTime)
{
    // 0 is a real language index and must count as saved, unlike -1.
    m_oGame.m_i32SavedLanguage = 0;
    Open();
    // Frame 1: the choice is skipped; frame 2: the first stage begins.
    Frame();
    EXPECT_EQ(unsigned(CKHkInterfaceOpening::StageFirstBegins), m_oOpening.GetStage());
    EXPECT_EQ("00000", Buttons());
    Frame();
    EXPECT_EQ(unsigned(CKHkInterfaceOpening::StageFirstPanel), m_oOpening.GetStage());
    // 0.25 s at 1/16 s a frame: four frames with the first panel, then the
    // second panel for four frames, then back to the main menu.
    std::string sShown;
    for (int i = 0; i < 10; ++i)
    {
        Frame();
        // The fifth frame shows neither panel: the first one's time is up and the second appears a
        // frame later. The tenth is the return to the main menu.
        sShown += m_oOpening.m_pFirstPanel->IsVisible() ? 'F' : m_oOpening.m_pSecondPanel->IsVisible() ? 'S' : '-';
    }
    EXPECT_EQ("FFFF-SSSS-", sShown);
    EXPECT_FALSE(m_oOpening.m_pFirstPanelText->IsVisible());
    EXPECT_EQ((std::vector<std::string>{"Main.Enter"}), KTakeRecordedCalls());
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oGroup.GetCurrentScreen());
    EXPECT_TRUE(s_vLanguages.empty());
}

TEST_F(CKHkInterfaceOpeningTest, WithoutAMenuTheScreenDoesNothing)
{
    m_oOpening.m_i32MenuIndex = -1;
    // Enter would hide this panel if it did its usual work, so finding it still visible proves
    // that it stopped early.
    m_oOpening.m_pSecondPanel->Show();
    Open();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_TRUE(m_oOpening.m_pSecondPanel->IsVisible());
    EXPECT_EQ(nullptr, m_oOpening.m_pInputMap);
    EXPECT_EQ(0u, m_oOpening.GetStage());
    m_oOpening.Leave();
    EXPECT_NE(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagOpeningFirst);
    // HideScreen hides the background whatever the menu.
    m_oOpening.m_pOpeningBackground->Show();
    m_oOpening.HideScreen();
    EXPECT_FALSE(m_oOpening.m_pOpeningBackground->IsVisible());
}

TEST_F(CKHkInterfaceOpeningTest, TheRecordLoadsAndSavesBackWithTheScreenId)
{
    // A record names an object by its position in this table: 0 is the group, 1 to 5 the language
    // buttons, 6 to 10 the frame, second panel, background, first panel and its text.
    KInterfaceTestReferences oTable;
    oTable.m_vpObjects = {&m_oGroup};
    for (IKButton2d* p : m_oOpening.m_apLanguageButtons)
        oTable.m_vpObjects.push_back(p);
    for (IKNode2d* p : {m_oOpening.m_pLanguageFrame, m_oOpening.m_pSecondPanel, m_oOpening.m_pOpeningBackground,
                        m_oOpening.m_pFirstPanel, m_oOpening.m_pFirstPanelText})
        oTable.m_vpObjects.push_back(p);
    oSLegacyInterfaceOpening oRecord;
    oRecord.m_oBase.m_iMenuIndex = 3;
    oRecord.m_oBase.m_uFrontEnd = 0;
    // Reversed, so that a slot filled by position instead of by number shows: slot 0 holds 5,
    // which is button 4.
    oRecord.m_auLanguageButtons = {5, 4, 3, 2, 1};
    oRecord.m_uLanguageFrame = 6;
    oRecord.m_uSecondPanel = 7;
    for (std::size_t i = 0; i < oRecord.m_auBlock.size(); ++i)
        oRecord.m_auBlock[i] = std::uint8_t(i + 1);
    oRecord.m_fPanelTime = 2.5f;
    oRecord.m_uBackground = 8;
    oRecord.m_uWord = 0xDEADBEEFu;
    oRecord.m_uFirstPanel = 9;
    oRecord.m_uFirstPanelText = 10;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceOpeningData(oRecord);
    CKHkInterfaceOpening oLoaded;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(11, oLoaded.m_u8ScreenId);
    EXPECT_EQ(3, oLoaded.m_i32MenuIndex);
    EXPECT_EQ(m_oOpening.m_apLanguageButtons[4], oLoaded.m_apLanguageButtons[0]);
    EXPECT_EQ(m_oOpening.m_pFirstPanelText, oLoaded.m_pFirstPanelText);
    EXPECT_EQ(2.5f, oLoaded.m_fPanelTime);
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    // Comparing the bytes also covers the fields without a check of their own, such as the block
    // and the word.
    EXPECT_EQ(vRecord, oOut.Used());
    // Cut anywhere in the screen's part, or a button naming a panel: 0.
    for (std::size_t uCut : {std::size_t(24), std::size_t(40), std::size_t(70), vRecord.size() - 1})
    {
        KMemBytes oBytes(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        oBytes.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel)) << uCut;
    }
    oRecord.m_auLanguageButtons[2] = 6;
    const std::vector<std::uint8_t> vWrong = oLegacyInterfaceOpeningData(oRecord);
    KMemBytes oBytes(vWrong);
    oBytes.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    // Another kind reads nothing and still sets the id.
    oLoaded.m_u8ScreenId = 0;
    KMemBytes oEmpty({});
    EXPECT_EQ(1, oLoaded.Load(&oEmpty.m_oFile, KSaveGame));
    EXPECT_EQ(11, oLoaded.m_u8ScreenId);
}
