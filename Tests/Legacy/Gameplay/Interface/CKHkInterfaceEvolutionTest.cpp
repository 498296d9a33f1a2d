/*
 * Runs the combo screen inside a real front end group and checks what it shows for a player's
 * learned combos. The fixture wires the screen by hand to a menu, a picture and two texts, hooks
 * it into the group, opens it with a go-to message and then steps it one frame at a time with
 * chosen actions pressed. Results are read back from the recorded picture names, the text state
 * and the sounds. The last test leaves the live screen aside and sends a record through load and
 * save.
 */
#include "KCollectionTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceEvolution.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include <gtest/gtest.h>

namespace
{
class CKHkInterfaceEvolutionTest : public KCollectionTest
{
protected:
    void SetUp() override
    {
        KCollectionTest::SetUp();
        m_pMenu = Menu();
        for (int i = 0; i < 3; ++i)
            Button(m_pMenu);
        m_oEvolution.m_i32MenuIndex = 0;
        m_oEvolution.m_pFrontEnd = &m_oGroup;
        m_oEvolution.m_u8ScreenId = CKHkInterfaceBase::ScreenEvolution;
        m_oEvolution.m_pComboPicture = &m_oPicture;
        m_oEvolution.m_pComboText = &m_oText;
        m_oEvolution.m_pComboTitle = &m_oTitle;
        m_oGroup.AddHook(&m_oEvolution);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        // The group was given a pointer to a member of this fixture, so it is cleared while that
        // member still exists.
        m_oGroup.Clear();
        KCollectionTest::TearDown();
    }
    // Enters the screen the way the game does, by message, and then takes the recorded sounds so
    // that a test sees just those of its own frames.
    void Open()
    {
        std::uint8_t u = CKHkInterfaceBase::ScreenEvolution;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        Sounds();
    }
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oEvolution.UpdateScreen(Time());
    }

    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceEvolution m_oEvolution;
    CContainer2d* m_pMenu = nullptr;
    KTestPicture m_oPicture;
    CText2d m_oText, m_oTitle;
};
} // namespace

TEST_F(CKHkInterfaceEvolutionTest, CombosWrapAndLockedOnesAreFadedWithoutText)
{
    // Bits 0 and 3 mark combos 0 and 3 as learned; the other four stay locked.
    m_pPlayer->m_uProgressB = 1u << 0 | 1u << 3;
    m_pMenu->SelectAt(2);
    // A combo number left over from an earlier visit: entering must go back to combo 0, not carry
    // on from 4.
    m_oEvolution.m_u32ScreenFlags |= 4u << CKHkInterfaceEvolution::ComboShift;
    Open();
    EXPECT_EQ(0, m_oEvolution.GetCombo());
    EXPECT_EQ(2, Selected(m_pMenu)); // the menu keeps its selection
    EXPECT_TRUE(m_pMenu->IsVisible());
    // Each step gives the action and the combo expected after it. Left from 0 lands on 5 and right
    // from 5 on 0, so there are six combos in a ring, while up and down leave the combo alone.
    const struct
    {
        int m_iAction;
        int m_iCombo;
    } aSteps[] = {{CKHkInterfaceBase::ActionLeft, 5},     {CKHkInterfaceBase::ActionRightAlt, 0},
                  {CKHkInterfaceBase::ActionRight, 1},    {CKHkInterfaceBase::ActionRight, 2},
                  {CKHkInterfaceBase::ActionRight, 3},    {CKHkInterfaceBase::ActionLeftAlt, 2},
                  {CKHkInterfaceBase::ActionUp, 2},       {CKHkInterfaceBase::ActionDown, 2}};
    std::vector<std::string> vExpectedNames = {"Combos/Combo00"};
    for (const auto& s : aSteps)
    {
        SCOPED_TRACE(s.m_iAction);
        // The 4 is a mark: a move replaces the title's text id with -1, and a frame without a move
        // leaves the 4 standing.
        m_oTitle.SetTextId(4);
        Frame({s.m_iAction});
        EXPECT_EQ(s.m_iCombo, m_oEvolution.GetCombo());
        const bool bMoved = s.m_iAction != CKHkInterfaceBase::ActionUp && s.m_iAction != CKHkInterfaceBase::ActionDown;
        if (bMoved)
            vExpectedNames.push_back("Combos/Combo0" + std::to_string(s.m_iCombo));
        EXPECT_EQ(bMoved ? -1 : 4, m_oTitle.GetTextId());
        const bool bLearned = s.m_iCombo == 0 || s.m_iCombo == 3;
        EXPECT_EQ(bLearned, m_oText.IsVisible());
        EXPECT_EQ(bLearned ? CKHkInterfaceEvolution::LearnedColour : CKHkInterfaceEvolution::LockedColour,
                  KColourWord(m_oPicture.GetColour()));
    }
    EXPECT_EQ(vExpectedNames, m_oPicture.m_vNames);
    // Six of the eight steps move, so six move sounds are expected; up and down are silent.
    EXPECT_EQ((std::vector<std::string>(6, "Start 0")), Sounds());
}

TEST_F(CKHkInterfaceEvolutionTest, BackLeavesAndPrepareNeedsAMenu)
{
    Open();
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
    EXPECT_EQ((std::vector<std::string>{"Start 2"}), Sounds());
    EXPECT_FALSE(m_pMenu->IsVisible());
    m_pMenu->Show();
    EXPECT_EQ(1, m_oEvolution.Prepare(KSaveLevel));
    EXPECT_FALSE(m_pMenu->IsVisible());
    // Without a menu index Prepare answers 0, and the screen opened below neither shows a combo
    // nor reacts to right.
    m_oEvolution.m_i32MenuIndex = -1;
    EXPECT_EQ(0, m_oEvolution.Prepare(KSaveLevel));
    Open();
    EXPECT_TRUE(m_oPicture.m_vNames.size() == 1u); // only the first Enter showed a combo
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_EQ(0, m_oEvolution.GetCombo());
}

TEST_F(CKHkInterfaceEvolutionTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    oTable.m_vpObjects = {&m_oGroup, &m_oPicture, &m_oText, &m_oTitle};
    oSLegacyInterfaceEvolution oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    // The numbers index the object table above: slot 2 names the picture (1) and slot 4 the text
    // (2).
    oRecord.m_auRefs = {0, oLegacyNoRef, 1, 3, 2, 3, oLegacyNoRef, 0};
    for (std::uint8_t i = 0; i < 56; ++i)
        oRecord.m_auKept[i] = i;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceEvolutionData(oRecord);
    const auto pLoaded = CheckRecordRoundTrip<CKHkInterfaceEvolution>(vRecord, oTable, CKHkInterfaceBase::ScreenEvolution);
    EXPECT_EQ(&m_oPicture, pLoaded->m_pComboPicture);
    EXPECT_EQ(&m_oText, pLoaded->m_pComboText);
    EXPECT_EQ(&m_oTitle, pLoaded->m_pComboTitle);
    EXPECT_EQ(55, pLoaded->m_au8EvoKept[55]);
    oRecord.m_auRefs[2] = 2; // a text as the picture
    // An object of the wrong kind makes the whole load answer 0.
    EXPECT_EQ(0, LoadWith<CKHkInterfaceEvolution>(oLegacyInterfaceEvolutionData(oRecord), oTable));
}
