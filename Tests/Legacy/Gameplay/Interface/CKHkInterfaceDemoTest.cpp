/*
 * Checks the chapter select screen: which level a chosen chapter starts at, how the selected
 * button slides and pulses, what a new visit resets, and how the record loads and saves. The
 * fixture builds six buttons with known heights and colours, links them to one CKHkInterfaceDemo
 * and hooks that into a front-end group. Tests enter and leave by group messages and run frames
 * directly on the hook, then compare button positions, colours, recorded sounds and recorded start
 * requests. Positions and colours changed during a visit have to be back at rest after leaving, as
 * the next visit starts from them.
 */
#include "KCollectionTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceDemo.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The first and pulse colours differ from each other and from the black of the other buttons, so a
// test can tell which one a button has taken.
constexpr std::uint32_t DemoFirstSelected = 0xFFFFFFFFu; // button 0's selected colour
constexpr std::uint32_t DemoPulse = 0xFF00FFFFu;
constexpr float DemoSlideDistance = 0.125f; // two frames of 1/16 s at speed 1

// The chapter select over a menu of six text buttons at heights 0.1 to 0.6,
// a legend and two start nodes; the frames are 1/16 s long.
class CKHkInterfaceDemoTest : public KCollectionTest
{
protected:
    // Start node A is shown on purpose, so that its hiding on entry can be seen. Prepare is not
    // called here.
    void SetUp() override
    {
        KCollectionTest::SetUp();
        m_pMenu = Menu();
        for (int k = 0; k < CKHkInterfaceDemo::ButtonCount; ++k)
        {
            CColorTextButton2d* pButton = Button(m_pMenu);
            const float afPosition[2] = {0.5f, Rest(k)};
            pButton->SetPosition(afPosition);
            pButton->SetSelectedColour(k == 0 ? DemoFirstSelected : 0xFF000000u);
            m_oDemo.m_apChapterButtons[k] = pButton;
        }
        m_oDemo.m_pLegendNode = Text();
        m_oDemo.m_pStartNodeA = Text();
        m_oDemo.m_pStartNodeB = Text();
        m_oDemo.m_pStartNodeA->Show();
        m_oDemo.m_fSlideSpeed = 1.0f;
        m_oDemo.m_fPulseSpeed = 4.0f;
        m_oDemo.m_fSlideDistance = DemoSlideDistance;
        m_oDemo.m_u32PulseColorA = DemoPulse;
        m_oDemo.m_i32MenuIndex = 0;
        m_oDemo.m_pFrontEnd = &m_oGroup;
        m_oDemo.m_u8ScreenId = CKHkInterfaceBase::ScreenDemo;
        m_oGroup.AddHook(&m_oDemo);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        m_oGroup.Clear();
        KCollectionTest::TearDown();
    }
    // Resting height of a button: 0.1 for button 0 up to 0.6 for button 5.
    static float Rest(int a_iButton) { return 0.1f * float(a_iButton + 1); }
    // Unlike a plain frame this goes through the group. Recorded sounds are not drained, so a test
    // that counts them also notices one played on entry.
    void Open()
    {
        std::uint8_t u = CKHkInterfaceBase::ScreenDemo;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
    }
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oDemo.UpdateScreen(Time());
    }
    IKButton2d* ButtonAt(int k) const { return m_oDemo.m_apChapterButtons[k]; }
    std::uint32_t SelectedColour(int k) const { return CKHkInterfaceBase::GetSelectedColour(ButtonAt(k)); }
    // The manager's start requests since the last call.
    static std::vector<std::string> Starts()
    {
        // Taking the recorded calls empties their list, so calls of other kinds are dropped here.
        // The sounds are not lost by it: a test can still collect them afterwards with Sounds().
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Game.SelectNextLevel", 0) == 0)
                v.push_back(r);
        return v;
    }

    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceDemo m_oDemo;
    CContainer2d* m_pMenu = nullptr;
};
} // namespace

// The start level is the chapter's highest done bit less its first bit: for chapter 3 bits 6 and 8
// give 8 - 6 = 2, even with level 1 not done. With no bit of its own set the level is 255, and
// bits 5 and 10, just outside the chapter, must not count. Bit 15 without bit 16 also gives 255
// whatever is done, and the mark moves to bit 16; with both set, the done levels decide again and
// the word stays as it was.
TEST_F(CKHkInterfaceDemoTest, ValidateStartsTheChapterAtItsLastDoneLevelOrItsStart)
{
    // Level-done bits: chapter 1 bit 0, chapter 2 bits 1-5, chapter 3 bits
    // 6-9, chapter 6 bit 20. Progress bits 15 and 16: the first-chapter mark
    // and where it moves.
    const struct
    {
        const char* m_pCase;
        int m_iButton;
        std::uint32_t m_uDone;
        std::uint32_t m_uProgress;
        std::uint8_t m_uStart;
        std::uint32_t m_uProgressAfter;
    } aCases[] = {
        {"chapter 3, levels 0 and 2 done", 2, 1u << 6 | 1u << 8, 0, 2, 0},
        {"chapter 3, nothing done", 2, 0, 0, 255, 0},
        {"chapter 3, only other chapters done", 2, 1u << 5 | 1u << 10, 0, 255, 0},
        {"chapter 6, its only level done", 5, 1u << 20, 0, 0, 0},
        {"chapter 1 right after the mark", 0, 1u << 0, 1u << 15, 255, 1u << 16},
        {"chapter 2 right after the mark", 1, 1u << 1 | 1u << 5, 1u << 15 | 1u << 3, 255, 1u << 16 | 1u << 3},
        {"the mark already moved", 1, 1u << 1 | 1u << 5, 1u << 15 | 1u << 16, 4, 1u << 15 | 1u << 16},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pCase);
        m_pPlayer->m_uCheckpointsReached = c.m_uDone;
        m_pPlayer->m_uProgressC = c.m_uProgress;
        m_oGame.m_u8StartSelector = 0xA0;
        Open();
        Sounds();
        // Alternates the two down actions, so both have to move the selection. One frame moves it
        // by one button, even while the last one is still sliding.
        for (int k = 0; k < c.m_iButton; ++k)
            Frame({k % 2 ? CKHkInterfaceBase::ActionDown : CKHkInterfaceBase::ActionDownAlt});
        ASSERT_EQ(c.m_iButton, m_oDemo.GetSelectedButton());
        // Discards earlier start requests, so the check below sees only those made by validating.
        Starts();
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(c.m_uStart, m_oGame.m_u8StartLevel);
        // The chapter number, counted from 1, goes into the low bits and the 0xA0 above them has
        // to remain: button 2 gives 0xA3.
        EXPECT_EQ(0xA0 | (c.m_iButton + 1), m_oGame.m_u8StartSelector);
        EXPECT_EQ(c.m_uProgressAfter, m_pPlayer->m_uProgressC);
        EXPECT_EQ((std::vector<std::string>{"Game.SelectNextLevel(" + std::to_string(c.m_iButton + 1) + ")"}), Starts());
        // One "Start 0" for each move and then "Start 1" for the validation; for button 0 there is
        // no move and only the latter is left.
        std::vector<std::string> vSounds(std::size_t(c.m_iButton), "Start 0");
        vSounds.push_back("Start 1");
        EXPECT_EQ(vSounds, Sounds());
        for (int k = 0; k < CKHkInterfaceDemo::ButtonCount; ++k)
            EXPECT_FALSE(ButtonAt(k)->IsVisible());
        EXPECT_FALSE(m_oDemo.m_pLegendNode->IsVisible());
        EXPECT_TRUE(m_oDemo.m_pStartNodeA->IsVisible());
        EXPECT_TRUE(m_oDemo.m_pStartNodeB->IsVisible());
        // Leaves the screen so the next case enters it again with its own progress words.
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    }
}

// A newly selected button slides out and back once, in the direction of the move, and only then
// starts pulsing. The button selected on entry skips the slide and pulses at once.
TEST_F(CKHkInterfaceDemoTest, TheSelectedButtonSlidesOutAndBackThenPulses)
{
    Open();
    EXPECT_EQ(0, Selected(m_pMenu));
    EXPECT_EQ(CKHkInterfaceDemo::HighlightPulsing, m_oDemo.GetHighlight(0));
    EXPECT_EQ(DemoFirstSelected, m_oDemo.m_u32PulseColorB);
    EXPECT_TRUE(m_pMenu->IsVisible());
    EXPECT_TRUE(m_oDemo.m_pLegendNode->IsVisible());
    EXPECT_FALSE(m_oDemo.m_pStartNodeA->IsVisible());

    // Down: button 1 takes the selection and slides down (towards -) by the
    // distance, then back; button 0 stops pulsing.
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_EQ(1, m_oDemo.GetSelectedButton());
    EXPECT_EQ(CKHkInterfaceDemo::HighlightIdle, m_oDemo.GetHighlight(0));
    EXPECT_EQ(CKHkInterfaceDemo::HighlightSliding, m_oDemo.GetHighlight(1));
    // The frame that took the input does not move the button; the slide begins with the next one.
    // At 0.0625 a frame the heights from 0.2 are 0.1375, 0.075, 0.1375 and 0.2, so the turn comes
    // exactly at the slide distance.
    const float afHeights[] = {Rest(1) - 0.0625f, Rest(1) - DemoSlideDistance, Rest(1) - 0.0625f, Rest(1)};
    for (float fHeight : afHeights)
    {
        Frame();
        EXPECT_FLOAT_EQ(fHeight, ButtonAt(1)->GetY());
        EXPECT_FLOAT_EQ(0.5f, ButtonAt(1)->GetX());
    }
    // Back at rest: its selected colour is button 0's, and it pulses to the
    // record's colour and back.
    EXPECT_EQ(CKHkInterfaceDemo::HighlightPulsing, m_oDemo.GetHighlight(1));
    EXPECT_EQ(DemoFirstSelected, SelectedColour(1));
    int iFrames = 0;
    // The limit of 40 frames ends the loop if the colour never arrives, and the check after it
    // then reports the failure. Needing more than one frame shows that the colour changes
    // gradually.
    while (SelectedColour(1) != DemoPulse && iFrames < 40)
    {
        Frame();
        ++iFrames;
        EXPECT_FLOAT_EQ(Rest(1), ButtonAt(1)->GetY());
    }
    EXPECT_GT(iFrames, 1);
    EXPECT_EQ(DemoPulse, SelectedColour(1));
    iFrames = 0;
    while (SelectedColour(1) != DemoFirstSelected && iFrames < 40)
    {
        Frame();
        ++iFrames;
    }
    EXPECT_EQ(DemoFirstSelected, SelectedColour(1));

    // Up: button 0 slides up (towards +); button 1 is idle from that frame.
    Frame({CKHkInterfaceBase::ActionUpAlt});
    EXPECT_EQ(0, m_oDemo.GetSelectedButton());
    EXPECT_EQ(CKHkInterfaceDemo::HighlightIdle, m_oDemo.GetHighlight(1));
    Frame();
    EXPECT_FLOAT_EQ(Rest(0) + 0.0625f, ButtonAt(0)->GetY());
    // Two frames with the same colour show that the button has stopped pulsing, whichever colour
    // it holds.
    const std::uint32_t uIdle = SelectedColour(1);
    Frame();
    EXPECT_EQ(uIdle, SelectedColour(1));
    EXPECT_EQ((std::vector<std::string>{"Start 0", "Start 0"}), Sounds());

    // Back in mid-slide: every button at rest with button 0's colour.
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    for (int k = 0; k < CKHkInterfaceDemo::ButtonCount; ++k)
    {
        // Button 0 was at the full distance, 0.1 + 0.125, when the screen was left, so its height
        // has to be put back and not merely kept.
        EXPECT_FLOAT_EQ(Rest(k), ButtonAt(k)->GetY());
        EXPECT_EQ(DemoFirstSelected, SelectedColour(k));
    }
    EXPECT_FALSE(m_pMenu->IsVisible());
}

// Compares the menu's selection with the chapter that is started: if only one of them were reset,
// the second visit would show button 0 but start chapter 4.
TEST_F(CKHkInterfaceDemoTest, EveryVisitStartsOnTheFirstChapter)
{
    Open();
    for (int i = 0; i < 3; ++i)
        Frame({CKHkInterfaceBase::ActionDown});
    ASSERT_EQ(3, m_oDemo.GetSelectedButton());
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    // A second visit validated at once starts the chapter its selection
    // shows, the first one.
    Open();
    EXPECT_EQ(0, Selected(m_pMenu));
    Starts();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ((std::vector<std::string>{"Game.SelectNextLevel(1)"}), Starts());
}

TEST_F(CKHkInterfaceDemoTest, WithoutAMenuTheScreenIsInert)
{
    m_oDemo.m_i32MenuIndex = -1;
    m_pMenu->Hide();
    // 0.33 differs from the button's usual 0.3, so a reset to resting heights on leaving would
    // show up.
    const float afPosition[2] = {0.5f, 0.33f};
    ButtonAt(2)->SetPosition(afPosition);
    Open();
    Frame({CKHkInterfaceBase::ActionValidate});
    // Leaving a screen that was never entered keeps the buttons where they
    // are.
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    EXPECT_FLOAT_EQ(0.33f, ButtonAt(2)->GetY());
    EXPECT_EQ(0xFF000000u, SelectedColour(2));
    EXPECT_TRUE(Starts().empty());
    EXPECT_TRUE(Sounds().empty());
    // A missing menu is no error for Prepare.
    EXPECT_EQ(1, m_oDemo.Prepare(KSaveLevel));
}

TEST_F(CKHkInterfaceDemoTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    // The record's references index this list: group 0, legend 1, start nodes 2 and 3, then the
    // buttons from 4 to 9.
    oTable.m_vpObjects = {&m_oGroup, m_oDemo.m_pLegendNode, m_oDemo.m_pStartNodeA, m_oDemo.m_pStartNodeB};
    for (IKButton2d* pButton : m_oDemo.m_apChapterButtons)
        oTable.m_vpObjects.push_back(pButton);
    oSLegacyInterfaceDemo oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    // Button 4 has no reference, which is allowed and loads as a null pointer, while the entries
    // around it keep their places.
    oRecord.m_auChapterButtons = {4, 5, 6, 7, oLegacyNoRef, 9};
    oRecord.m_uLegend = 1;
    oRecord.m_uStartA = 2;
    oRecord.m_uStartB = 3;
    oRecord.m_fSlideSpeed = 1.5f;
    oRecord.m_fPulseSpeed = 2.5f;
    oRecord.m_fSlideDistance = 0.05f;
    oRecord.m_uPulseColour = 0x80FF00FFu;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceDemoData(oRecord);
    const auto pLoaded = CheckRecordRoundTrip<CKHkInterfaceDemo>(vRecord, oTable, CKHkInterfaceBase::ScreenDemo);
    EXPECT_EQ(ButtonAt(3), pLoaded->m_apChapterButtons[3]);
    EXPECT_EQ(nullptr, pLoaded->m_apChapterButtons[4]);
    EXPECT_EQ(m_oDemo.m_pLegendNode, pLoaded->m_pLegendNode);
    EXPECT_EQ(m_oDemo.m_pStartNodeB, pLoaded->m_pStartNodeB);
    EXPECT_FLOAT_EQ(0.05f, pLoaded->m_fSlideDistance);
    EXPECT_EQ(0x80FF00FFu, pLoaded->m_u32PulseColorA);
    oRecord.m_auChapterButtons[0] = 1; // a text as a button
    // A reference to an object of the wrong type is refused with 0, unlike an absent one.
    EXPECT_EQ(0, LoadWith<CKHkInterfaceDemo>(oLegacyInterfaceDemoData(oRecord), oTable));
}
