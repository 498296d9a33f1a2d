#include "KInterfaceTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceLoadSave.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyOptionRecords.h"

#include <string>

namespace
{
constexpr std::uint32_t LoadTitle = 0x40000011u;
constexpr std::uint32_t SaveTitle = 0x40000012u;
constexpr std::uint32_t Grey = CKHkInterfaceLoadSave::EmptySlotColour;
constexpr std::uint32_t ColourA = 0xFF00FF00u; // the fifth slot's selected colour
constexpr std::uint32_t ColourB = 0xFF0000FFu; // its picture colour

// The slot screen over a menu of five picture buttons, with its title, six
// summary texts, the hidden and kept nodes, seven localisation variables
// (ids 0-6) and this game's manager with its six players.
class CKHkInterfaceLoadSaveTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        oSLegacyLocGame oLoc;
        oLoc.m_vLanguages = {{1, 1}};
        for (int i = 0; i < 7; ++i)
            oLoc.m_vVariables.push_back({0, "var" + std::to_string(i)});
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);
        ASSERT_EQ(1, m_oGame.Init());

        m_pMenu = Menu();
        m_oScreen.m_i32MenuIndex = 0;
        for (int k = 0; k < 5; ++k)
        {
            CBillboardButton2d& rButton = m_aButtons[k];
            rButton.SetKind(IKNode2d::KindButton);
            rButton.Show();
            const float afPosition[2] = {0.5f, 0.1f * float(k + 1)};
            rButton.SetPosition(afPosition);
            rButton.SetColour(KUi2dColour(ColourB));
            rButton.SetSelectedColour(KUi2dColour(ColourA));
            m_pMenu->AddNode(&rButton);
            m_oScreen.m_apSlotButtons[k] = &rButton;
        }
        m_oScreen.m_pTitleText = Text();
        KTextOf(m_oScreen.m_pTitleText)->SetTextId(std::int32_t(LoadTitle));
        for (IKNode2d*& rpNode : m_oScreen.m_apDetailNodes)
            rpNode = Text();
        m_oScreen.m_pDetailNodeG = Text();
        m_oScreen.m_pHiddenNodeA = Text();
        m_oScreen.m_pHiddenNodeB = Text();
        m_oScreen.m_pHiddenNodeC = Text();
        for (IKNode2d* pNode : {m_oScreen.m_pHiddenNodeA, m_oScreen.m_pHiddenNodeB, m_oScreen.m_pHiddenNodeC})
            pNode->Show();
        m_oScreen.m_u32LoadTitleTextId = LoadTitle;
        m_oScreen.m_fPulseSpeed = 2.0f;
        for (std::uint32_t i = 0; i < 7; ++i)
            m_oScreen.m_au32TextVarIds[i] = i;
        m_oScreen.m_u8ScreenId = CKHkInterfaceBase::ScreenLoadSave;
        m_oScreen.m_pFrontEnd = &m_oGroup;
        m_oGroup.AddHook(&m_oScreen);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        m_oGroup.Clear();
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        m_oGame.Shutdown();
        KInterfaceTest::TearDown();
    }

    CKTorvikPlayer* Slot(int k) { return dynamic_cast<CKTorvikPlayer*>(m_oGame.GetPlayer(k + 1)); }
    void Save(std::initializer_list<int> a_lSlots)
    {
        for (int k : a_lSlots)
            Slot(k)->m_u8Saved = 1;
    }
    void SaveMode() { KTextOf(m_oScreen.m_pTitleText)->SetTextId(std::int32_t(SaveTitle)); }
    // One frame with the interface entries held, then one without.
    void Frame(std::vector<int> a_vEntries = {})
    {
        Press(a_vEntries);
        m_oScreen.UpdateScreen(Time());
        Release();
    }
    bool Open() const { return m_oGame.GetGameFlag(CKTorvikGameManager::FlagSlotChoiceOpen); }
    std::uint32_t Colour(int k) const { return KColourWord(m_aButtons[k].GetColour()); }
    std::uint32_t SelectedColour(int k) const { return KColourWord(m_aButtons[k].GetSelectedColour()); }

    CLocManager m_oLoc;
    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceLoadSave m_oScreen;
    CBillboardButton2d m_aButtons[5];
    CContainer2d* m_pMenu = nullptr;
};
} // namespace

TEST_F(CKHkInterfaceLoadSaveTest, EnterSummarisesTheSlotsAndSelectsTheFirstSavedOne)
{
    Save({1, 3});
    CKTorvikPlayer* pSlot = Slot(1);
    // Chapter 3 open only, its first two levels done (bits 6 and 7).
    pSlot->m_uProgressC = 1u << 7;
    pSlot->m_uCheckpointsReached = (1u << 6) | (1u << 7);
    pSlot->m_uPlayMinutes = 3725;
    pSlot->m_uMoney = 1234;
    pSlot->m_u8SlotByte = 7;
    m_oLoc.SetVariable(3, 42);
    m_oScreen.Enter();

    EXPECT_EQ(1, m_oScreen.GetSelectedSlot());
    EXPECT_EQ(1, Selected(m_pMenu));
    EXPECT_EQ(3u, m_oScreen.GetSummary(1).m_u32Chapter);
    EXPECT_EQ(2u, m_oScreen.GetSummary(1).m_u32LevelsDone);
    const std::int32_t aiExpected[7] = {3, 1234, 7, 42, 0, 62, 5};
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(aiExpected[i], m_oLoc.GetVariable(i)) << i;
    EXPECT_EQ(1, m_oGame.m_i32ChosenSlot);
    EXPECT_TRUE(Open());
    EXPECT_EQ(CKHkInterfaceBase::ScreenLoadSave, m_oScreen.m_u8NextScreen);
    // Empty slots are drawn grey; the pulse runs between the fifth slot's
    // two colours.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(k == 1 || k == 3 ? ColourB : Grey, Colour(k)) << k;
    EXPECT_EQ(ColourA, m_oScreen.m_u32PulseColorA);
    EXPECT_EQ(ColourB, m_oScreen.m_u32PulseColorB);
    // The title is cleared, the summary shown, the hidden nodes hidden.
    EXPECT_EQ(-1, KTextOf(m_oScreen.m_pTitleText)->GetTextId());
    EXPECT_TRUE(m_oScreen.m_apDetailNodes[0]->IsVisible());
    EXPECT_TRUE(m_oScreen.m_pDetailNodeG->IsVisible());
    for (IKNode2d* pNode : {m_oScreen.m_pHiddenNodeA, m_oScreen.m_pHiddenNodeB, m_oScreen.m_pHiddenNodeC})
        EXPECT_FALSE(pNode->IsVisible());
    EXPECT_TRUE(m_pMenu->IsVisible());
    EXPECT_TRUE(m_pMenu->IsWrapEnabled());
}

TEST_F(CKHkInterfaceLoadSaveTest, TheSummaryCountsTheChapterReachedAndItsLevels)
{
    // Progress word, level-done word: chapter, levels done.
    const struct
    {
        std::uint32_t m_uProgress, m_uLevels, m_uChapter, m_uDone;
    } aCases[] = {
        {0, 0, 1, 0},                                  // nothing open: chapter 1
        {1u << 3, 1u << 0, 1, 1},                      // chapter 1 and its one level
        {1u << 7, (1u << 6) | (1u << 7), 3, 2},        // chapter 3, two of four
        {3u << 7, 0xFu << 6, 3, 4},                    // chapter 3 all four done
        {1u << 5, 1u << 5, 2, 5},                      // chapter 2, its fifth level
        {1u << 13, 1u << 20, 6, 1},                    // chapter 6 counts one level
        {(1u << 13) | (1u << 3), 1u << 0, 6, 0},       // chapter 1's level does not count for 6
        {3u << 11, 1u << 20, 5, 0},                    // chapter 5, only chapter 6's bit
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uProgress);
        EXPECT_EQ(rCase.m_uChapter, CKHkInterfaceLoadSave::ChapterReached(rCase.m_uProgress));
        EXPECT_EQ(rCase.m_uDone, CKHkInterfaceLoadSave::LevelsDone(rCase.m_uLevels, rCase.m_uChapter));
    }
}

TEST_F(CKHkInterfaceLoadSaveTest, TheSlotWalksOfBothModes)
{
    const int Up = CKHkInterfaceBase::ActionUp, Down = CKHkInterfaceBase::ActionDown;
    const int UpAlt = CKHkInterfaceBase::ActionUpAlt, DownAlt = CKHkInterfaceBase::ActionDownAlt;
    // Saved slots, mode, presses and the selected slot after each.
    const struct
    {
        std::vector<int> m_vSaved;
        bool m_bLoad;
        std::vector<int> m_vPresses;
        std::vector<int> m_vSlots;
    } aCases[] = {
        {{1, 3}, true, {Down, Down, Up, UpAlt, DownAlt}, {3, 1, 3, 1, 3}},
        {{2}, true, {Down, Up}, {2, 2}},
        {{}, true, {Down, Up}, {0, 0}},
        {{}, false, {Up, Down, Down, DownAlt, Down, Down}, {4, 0, 1, 2, 3, 4}},
        {{0, 4}, false, {Down, Up, Up}, {1, 0, 4}},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_bLoad ? "load" : "save");
        for (int k = 0; k < 5; ++k)
            Slot(k)->m_u8Saved = 0;
        for (int k : rCase.m_vSaved)
            Slot(k)->m_u8Saved = 1;
        KTextOf(m_oScreen.m_pTitleText)->SetTextId(std::int32_t(rCase.m_bLoad ? LoadTitle : SaveTitle));
        m_oScreen.Enter();
        Sounds();
        for (std::size_t i = 0; i < rCase.m_vPresses.size(); ++i)
        {
            Frame({rCase.m_vPresses[i]});
            EXPECT_EQ(rCase.m_vSlots[i], m_oScreen.GetSelectedSlot()) << i;
            EXPECT_EQ(rCase.m_vSlots[i], Selected(m_pMenu)) << i;
        }
        // Each frame publishes the slot selected when it starts.
        Frame();
        EXPECT_EQ(rCase.m_vSlots.back(), m_oGame.m_i32ChosenSlot);
        EXPECT_EQ(std::vector<std::string>(rCase.m_vPresses.size(), "Start 0"), Sounds());
        // Still the same mode after Enter cleared the title.
        EXPECT_EQ(rCase.m_bLoad, m_oScreen.IsLoadMode());
        m_oScreen.Leave();
    }
}

TEST_F(CKHkInterfaceLoadSaveTest, ValidateAndBackPublishTheChoice)
{
    Save({2});
    m_oScreen.SetReturnScreen(CKHkInterfaceBase::ScreenMain);
    m_oScreen.Enter();
    Sounds();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(2, m_oGame.m_i32ChosenSlot);
    EXPECT_FALSE(Open());
    EXPECT_EQ(0, m_oScreen.m_u8NextScreen);
    // The next frame opens the choice again.
    Frame();
    EXPECT_TRUE(Open());
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(-1, m_oGame.m_i32ChosenSlot);
    EXPECT_FALSE(Open());
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oScreen.m_u8NextScreen);
    EXPECT_EQ((std::vector<std::string>{"Start 1", "Start 2"}), Sounds());

    // Load mode without a save: validate chooses nothing; save mode takes
    // any slot and stays on the screen.
    Slot(2)->m_u8Saved = 0;
    m_oScreen.Enter();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_TRUE(Open());
    EXPECT_EQ(CKHkInterfaceBase::ScreenLoadSave, m_oScreen.m_u8NextScreen);
    SaveMode();
    m_oScreen.Enter();
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(1, m_oGame.m_i32ChosenSlot);
    EXPECT_FALSE(Open());
    EXPECT_EQ(CKHkInterfaceBase::ScreenLoadSave, m_oScreen.m_u8NextScreen);
}

TEST_F(CKHkInterfaceLoadSaveTest, TheSelectedSlotPulsesAndEmptySlotsStayGreyInLoadMode)
{
    Save({0, 1});
    m_oScreen.Enter();
    EXPECT_EQ(1, m_oScreen.GetHighlight(0));
    Frame({CKHkInterfaceBase::ActionDown});
    // Just selected, then pulsing in the same frame's step; the slot left
    // goes idle.
    EXPECT_EQ(1, m_oScreen.GetHighlight(1));
    EXPECT_EQ(0, m_oScreen.GetHighlight(0));
    const std::uint32_t uFirst = SelectedColour(1);
    Frame();
    Frame();
    EXPECT_NE(uFirst, SelectedColour(1));
    EXPECT_EQ(m_oScreen.m_oFader.m_uCurrent, SelectedColour(1));
    // Long enough, the pulse reaches colour B and turns back to A.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(m_oScreen.m_oFader.m_uTarget == ColourA || m_oScreen.m_oFader.m_uTarget == ColourB);
    // A slot the menu selects without the walk is taken as the selected one.
    m_pMenu->SelectAt(2);
    Frame();
    EXPECT_EQ(2, m_oScreen.GetSelectedSlot());
    // Enter highlights slot 0 even when it holds no save: in load mode it is
    // drawn grey, not pulsed, and goes idle once another slot is selected.
    Slot(0)->m_u8Saved = 0;
    m_oScreen.Enter();
    EXPECT_EQ(1, m_oScreen.GetSelectedSlot());
    Frame();
    EXPECT_EQ(Grey, SelectedColour(0));
    EXPECT_EQ(0, m_oScreen.GetHighlight(0));
    m_oScreen.Leave();
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(0.1f * float(k + 1), m_aButtons[k].GetY()) << k;
        EXPECT_EQ(ColourA, SelectedColour(k)) << k;
    }
    EXPECT_FALSE(m_pMenu->IsVisible());
}

TEST_F(CKHkInterfaceLoadSaveTest, WithoutAMenuTheScreenDoesNothing)
{
    Save({1});
    m_oScreen.m_i32MenuIndex = -1;
    m_oScreen.Enter();
    Frame({CKHkInterfaceBase::ActionDown});
    m_oScreen.Leave();
    EXPECT_EQ(-1, m_oGame.m_i32ChosenSlot);
    EXPECT_EQ(0, m_oScreen.GetSelectedSlot());
    EXPECT_EQ(0, m_oScreen.Prepare(KSaveLevel));
    m_oScreen.m_i32MenuIndex = 0;
    EXPECT_EQ(1, m_oScreen.Prepare(KSaveLevel));
    EXPECT_FALSE(m_pMenu->IsVisible());
}

TEST_F(CKHkInterfaceLoadSaveTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    oTable.m_vpObjects = {&m_oGroup, m_oScreen.m_pTitleText};
    for (CBillboardButton2d& rButton : m_aButtons)
        oTable.m_vpObjects.push_back(&rButton);
    for (IKNode2d* pNode : m_oScreen.m_apDetailNodes)
        oTable.m_vpObjects.push_back(pNode);
    oTable.m_vpObjects.push_back(m_oScreen.m_pDetailNodeG);
    oSLegacyInterfaceLoadSave oRecord;
    oRecord.m_oBase.m_iMenuIndex = 3;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_uTitleText = 1;
    for (std::uint32_t k = 0; k < 5; ++k)
        oRecord.m_auSlotButtons[k] = 2 + k;
    for (std::uint32_t i = 0; i < 6; ++i)
        oRecord.m_auDetailNodes[i] = 7 + i;
    oRecord.m_auHiddenNodes[0] = 1;
    oRecord.m_uKeptA = 0xABCD;
    oRecord.m_fKeptOffset = 0.25f;
    oRecord.m_fPulseSpeed = 3.5f;
    oRecord.m_auKeptB = {1, 2, 3, 4, 5, 6};
    oRecord.m_uLoadTitleTextId = LoadTitle;
    oRecord.m_auKeptC = {7, 8, 9};
    oRecord.m_auTextVarIds = {10, 11, 12, 13, 14, 15, 16};
    oRecord.m_uDetailNodeG = 13;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceLoadSaveData(oRecord);
    CKHkInterfaceLoadSave oLoaded;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(CKHkInterfaceBase::ScreenLoadSave, oLoaded.m_u8ScreenId);
    EXPECT_EQ(3, oLoaded.m_i32MenuIndex);
    EXPECT_EQ(&m_oGroup, oLoaded.m_pFrontEnd);
    EXPECT_EQ(&m_aButtons[4], oLoaded.m_apSlotButtons[4]);
    EXPECT_EQ(m_oScreen.m_apDetailNodes[5], oLoaded.m_apDetailNodes[5]);
    EXPECT_EQ(m_oScreen.m_pTitleText, oLoaded.m_pHiddenNodeA);
    EXPECT_EQ(m_oScreen.m_pDetailNodeG, oLoaded.m_pDetailNodeG);
    EXPECT_EQ(3.5f, oLoaded.m_fPulseSpeed);
    EXPECT_EQ(LoadTitle, oLoaded.m_u32LoadTitleTextId);
    EXPECT_EQ(16u, oLoaded.m_au32TextVarIds[6]);
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vRecord, oOut.Used());
    // Any other kind reads nothing and still names the screen.
    CKHkInterfaceLoadSave oOther;
    KMemBytes oEmpty({});
    EXPECT_EQ(1, oOther.Load(&oEmpty.m_oFile, KSaveGame));
    EXPECT_EQ(CKHkInterfaceBase::ScreenLoadSave, oOther.m_u8ScreenId);
    // A slot naming a text fails; so does a cut record.
    oRecord.m_auSlotButtons[2] = 1;
    const std::vector<std::uint8_t> vWrong = oLegacyInterfaceLoadSaveData(oRecord);
    KMemBytes oBytes(vWrong);
    oBytes.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 2));
    oCut.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, KSaveLevel));
}
