#include "KInterfaceTestHelpers.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceMain.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <gtest/gtest.h>

namespace
{
// The options screen, recording "Options.Enter".
class KTMainOptions : public CKHkInterfaceBase
{
public:
    // The group looks a screen up by this id: once the main menu names ScreenOption as its next
    // screen, the switch ends in the Enter below.
    KTMainOptions() { m_u8ScreenId = ScreenOption; }
    void Enter() override { KRecordCall("Options.Enter"); }
};

class CKHkInterfaceMainTest : public KInterfaceTest
{
protected:
    static constexpr std::uint32_t SelectedColour = 0xFF00FF00u;
    static constexpr std::uint32_t TextColour = 0xFF0000FFu;
    // The colour bytes are not zero, so a blink that fades alpha alone can be told from one that
    // fades the whole word.
    static constexpr std::uint32_t PromptColour = 0xFF102030u;

    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // The answer is static and outlives a test; the load test leaves it at 0, so it is set
        // back here.
        s_iLoadAnswer = 1;
        // The lambda captures nothing and takes its answer from the static, which a test may
        // change after SetUp.
        KGetInterfaceLinks().m_pfnLoadSavedGame = [](IKGameManager*) {
            KRecordCall("LoadSavedGame");
            return s_iLoadAnswer;
        };
        CContainer2d* pMenu = Menu();
        m_oMain.m_i32MenuIndex = 0;
        m_oMain.m_u8ScreenId = CKHkInterfaceBase::ScreenMain;
        // Menu order: new game, load, options, credits, quit.
        CColorTextButton2d* apButtons[5];
        // The order of creation fixes the menu index that Select takes. Enter later reads the two
        // colours back from the buttons as the ends of the selection pulse, so they must be set
        // before Open.
        for (CColorTextButton2d*& rp : apButtons)
        {
            rp = Button(pMenu);
            rp->SetSelectedColour(SelectedColour);
            rp->SetColour(TextColour);
        }
        m_oMain.m_pNewGameButton = apButtons[0];
        m_oMain.m_pLoadGameButton = apButtons[1];
        m_oMain.m_pOptionsButton = apButtons[2];
        m_oMain.m_pCreditsButton = apButtons[3];
        m_oMain.m_pQuitButton = apButtons[4];
        for (IKNode2d** pp : {&m_oMain.m_pDecorA, &m_oMain.m_pDecorB, &m_oMain.m_pDecorC, &m_oMain.m_pDecorD,
                              &m_oMain.m_pStartTextA, &m_oMain.m_pStartTextB, &m_oMain.m_pPromptText})
            *pp = Text();
        SetTextColour(m_oMain.m_pPromptText, PromptColour);
        // Fast enough that one frame reaches any target.
        m_oMain.m_fPromptBlinkSpeed = 100.0f;
        m_oMain.m_fSelectionPulseSpeed = 100.0f;
        m_oMain.m_u32QuitTextId = 0x40000007u;
        m_oTitleSounds.Resize(1);
        // Reference 3 appears as "Start 3" in Sounds(), which tells the title's jingle from the
        // front end's own sounds 0 and 1.
        m_oTitleSounds.GetObject(0)->m_uSoundRef = 3;
        m_oMain.m_pTitleSounds = &m_oTitleSounds;
        m_oMain.m_pFrontEnd = &m_oGroup;
        m_oOptions.m_pFrontEnd = &m_oGroup;
        m_oGroup.AddHook(&m_oMain);
        m_oGroup.AddHook(&m_oOptions);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        // The screens are members declared after the group and so are destroyed before it; the
        // group drops its hooks while they still exist.
        m_oGroup.Clear();
        // The link table is shared beyond this fixture, so the function must not stay installed
        // for other tests.
        KGetInterfaceLinks().m_pfnLoadSavedGame = nullptr;
        KInterfaceTest::TearDown();
    }
    void Open()
    {
        // Entering goes through the group, not through Enter directly, so that the group also
        // knows its current screen. Whatever entering recorded or played is then thrown away, and
        // a test sees only the results of its own frames.
        std::uint8_t u = CKHkInterfaceBase::ScreenMain;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        KTakeRecordedCalls();
        Sounds();
    }
    void Frame(std::vector<int> a_vPressed = {}, std::vector<int> a_vHero = {})
    {
        // The first list holds interface actions, the second hero actions. Keys are not released
        // after the update, so a test that needs a fresh press of the same key calls Release or
        // runs an empty Frame between.
        Press(std::move(a_vPressed), std::move(a_vHero));
        m_oMain.UpdateScreen(Time());
    }
    // What shows, in the order: prompt, the five buttons (new, load,
    // options, credits, quit), decorations A-D, start texts A and B.
    std::string Shown() const
    {
        std::string s;
        // One character per node, so comparing the whole string also catches a node that should be
        // hidden. The casts give the list a single element type. It reads each node's own flag: a
        // button can read 1 while the menu holding it is hidden, which is why MenuShown is
        // separate.
        for (const IKNode2d* p :
             {m_oMain.m_pPromptText, static_cast<IKNode2d*>(m_oMain.m_pNewGameButton),
              static_cast<IKNode2d*>(m_oMain.m_pLoadGameButton), static_cast<IKNode2d*>(m_oMain.m_pOptionsButton),
              static_cast<IKNode2d*>(m_oMain.m_pCreditsButton), static_cast<IKNode2d*>(m_oMain.m_pQuitButton),
              m_oMain.m_pDecorA, m_oMain.m_pDecorB, m_oMain.m_pDecorC, m_oMain.m_pDecorD, m_oMain.m_pStartTextA,
              m_oMain.m_pStartTextB})
            s += p->IsVisible() ? '1' : '0';
        return s;
    }
    bool MenuShown() const { return m_vMenus[0]->m_oMenu.IsVisible(); }
    static void SetTextColour(IKNode2d* a_pNode, std::uint32_t a_u) { CKHkInterfaceBase::SetTextColour(a_pNode, a_u); }
    // Selects button i of the menu (0 new game ... 4 quit).
    void Select(int a_i) { m_vMenus[0]->m_oMenu.SelectAt(std::uint32_t(a_i)); }

    static inline int s_iLoadAnswer = 1;
    CKSoundDictionaryID m_oTitleSounds;
    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceMain m_oMain;
    KTMainOptions m_oOptions;
};
} // namespace

TEST_F(CKHkInterfaceMainTest, EnterShowsTheTitleOrTheMenuByBit29AndStartShowsTheMenu)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bBit29;
        std::string m_sShown;
    };
    // In the second string the prompt is off, the five buttons and four decorations are on and the
    // two start texts are off.
    const SCase aCases[] = {{"title: only the prompt and the menu", true, "100000000000"},
                            {"menu: the nine elements", false, "011111111100"}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // The start texts and prompt are shown and the menu hidden beforehand, so Enter has to
        // correct them itself for the expected string to appear.
        for (IKNode2d* p : {m_oMain.m_pStartTextA, m_oMain.m_pStartTextB, m_oMain.m_pPromptText})
            p->Show();
        m_vMenus[0]->m_oMenu.Hide();
        m_oGame.m_u32GameFlags = c.m_bBit29 ? CKTorvikGameManager::FlagMainMenuAsked : 0u;
        Open();
        EXPECT_EQ(c.m_sShown, Shown());
        EXPECT_TRUE(MenuShown());
        EXPECT_TRUE(m_oMain.IsTitleShown()); // the prompt, or decoration C
        EXPECT_EQ(1, m_oMain.m_u8NextScreen);
        EXPECT_TRUE(m_vMenus[0]->m_oMenu.IsWrapEnabled());
        EXPECT_EQ(SelectedColour, m_oMain.m_u32SelectedColor);
        EXPECT_EQ(TextColour, m_oMain.m_u32TextColor);
        EXPECT_EQ(PromptColour, m_oMain.m_u32PromptColor);
        if (!c.m_bBit29)
            EXPECT_EQ(0, Selected(&m_vMenus[0]->m_oMenu));
        // Leaves the screen and clears the group's current one, so both cases enter from the same
        // state.
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
        m_oGroup.SetCurrentScreen(0);
    }
    // The title's start (hero action 12): every menu element, the first
    // button selected, bit 29 cleared.
    m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagMainMenuAsked;
    CKCinematicScene oTitleScene, oMenuScene;
    oTitleScene.Start();
    m_oGame.m_pFrontEndScene = &oTitleScene;
    m_oGame.m_pFrontEndSceneAlt = &oMenuScene;
    Open();
    // Credits is selected first, so the check for entry 0 below proves that start resets the
    // selection.
    Select(3);
    Frame({}, {CKHkInterfaceMain::HeroActionStart});
    EXPECT_FALSE(oTitleScene.IsRunning());
    EXPECT_TRUE(oMenuScene.IsRunning());
    // The scenes are locals of this test, so the game must not keep pointers to them after it
    // returns.
    m_oGame.m_pFrontEndScene = m_oGame.m_pFrontEndSceneAlt = nullptr;
    EXPECT_EQ("011111111100", Shown());
    EXPECT_EQ(0, Selected(&m_vMenus[0]->m_oMenu));
    EXPECT_EQ(0u, m_oGame.m_u32GameFlags);
    EXPECT_EQ((std::vector<std::string>{"Start 1"}), Sounds());
    // The title shows while the prompt or decoration C does.
    m_oMain.m_pDecorC->Hide();
    EXPECT_FALSE(m_oMain.IsTitleShown());
    m_oMain.m_pPromptText->Show();
    EXPECT_TRUE(m_oMain.IsTitleShown());
}

TEST_F(CKHkInterfaceMainTest, ThePromptBlinksItsAlphaAndAfterTheBonusBetweenBlueAndOpaqueBlue)
{
    m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagMainMenuAsked;
    Open();
    const auto Prompt = [this] { return CKHkInterfaceBase::GetTextColour(m_oMain.m_pPromptText); };
    std::vector<std::uint32_t> vSeen;
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        vSeen.push_back(Prompt());
    }
    // Each frame reaches its target and turns the fade round: from alpha FF the prompt goes to 00,
    // FF and 00, while 102030 stays as it was.
    EXPECT_EQ((std::vector<std::uint32_t>{0x00102030u, 0xFF102030u, 0x00102030u}), vSeen);
    // The bonus: the jingle once, the flag, then 0xFF0000FF and 0x000000FF.
    Frame({}, {CKHkInterfaceMain::HeroActionBonus});
    EXPECT_NE(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagUnlockAll);
    EXPECT_EQ(0xFF0000FFu, Prompt());
    EXPECT_EQ((std::vector<std::string>{"Start 3"}), Sounds());
    vSeen.clear();
    for (int i = 0; i < 2; ++i)
    {
        // The bonus action is still held, so these frames also check that holding it neither
        // restarts the blink nor plays the jingle again.
        Frame({}, {CKHkInterfaceMain::HeroActionBonus});
        vSeen.push_back(Prompt());
    }
    EXPECT_EQ((std::vector<std::uint32_t>{0x000000FFu, 0xFF0000FFu}), vSeen);
    EXPECT_TRUE(Sounds().empty()); // the flag stops a second jingle
    // Entering with the bonus set starts the blink towards 0x000000FF.
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    // No frame runs after this entry, so the colour is still the prompt's own and only the fader's
    // target shows that the bonus was noticed.
    Open();
    EXPECT_EQ(PromptColour, Prompt()); // Leave put the prompt's colour back
    EXPECT_EQ(0x000000FFu, m_oMain.m_oFader.m_uTarget);
}

TEST_F(CKHkInterfaceMainTest, ABonusPressBelow255StartsNoJingle)
{
    m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagMainMenuAsked;
    Open();
    // Press takes only which entries are held, so the value 254 is written to the bridge by hand.
    // That has to come after Press and before the input's own Frame, which must run before the
    // screen reads the action.
    Press({});
    m_pInput->m_oBridge.m_oValues[{1, CKHkInterfaceMain::HeroActionBonus}] = 254;
    m_pInput->Frame();
    m_oMain.UpdateScreen(Time());
    EXPECT_EQ(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagUnlockAll);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(CKHkInterfaceMainTest, NewGameStartsChapterOneOrWithTheBonusTheMap)
{
    for (bool bBonus : {false, true})
    {
        SCOPED_TRACE(bBonus);
        m_oGame.m_u32GameFlags = bBonus ? CKTorvikGameManager::FlagUnlockAll : 0u;
        // Only the low four bits may change: 0xAF becomes 0xA1 for chapter one or 0xA7 for the
        // map. Starting them at F shows that they are cleared first, since merely setting bits
        // would leave 0xAF.
        m_oGame.m_u8StartSelector = 0xAF;
        Open();
        Select(0);
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(bBonus ? 0xA7 : 0xA1, m_oGame.m_u8StartSelector);
        EXPECT_EQ((std::vector<std::string>{"Game.NewGame", bBonus ? "Game.SelectNextLevel(7)" : "Game.SelectNextLevel(1)"}),
                  KTakeRecordedCalls());
        EXPECT_NE(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagMainMenuAsked);
        EXPECT_EQ("000000000011", Shown());
        EXPECT_EQ(0, m_oMain.m_u8NextScreen);
        // The next frame leaves for screen 0, which no screen carries: the
        // main menu is entered again, with its title.
        m_oGame.m_u32GameFlags &= ~CKTorvikGameManager::FlagFade;
        Frame();
        EXPECT_EQ("100000000000", Shown());
        EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oGroup.GetCurrentScreen());
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfaceMainTest, OptionsPlaysTwoSoundsAndWaitsForTheFadeBeforeTheSwitch)
{
    Open();
    Select(2);
    // With the fade flag set, validate still picks the next screen at once, but the menu stays up
    // and nothing is entered for as many frames as the flag lasts. The first frame after it is
    // cleared makes the switch.
    m_oGame.m_u32GameFlags = CKTorvikGameManager::FlagFade;
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ((std::vector<std::string>{"Start 1", "Start 1"}), Sounds());
    EXPECT_EQ(CKHkInterfaceBase::ScreenOption, m_oMain.m_u8NextScreen);
    Frame();
    Frame();
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    EXPECT_TRUE(MenuShown());
    m_oGame.m_u32GameFlags = 0;
    Frame();
    EXPECT_EQ((std::vector<std::string>{"Options.Enter"}), KTakeRecordedCalls());
    EXPECT_FALSE(MenuShown());
    // The options screen has been told where to go back to.
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oOptions.GetReturnScreen());
}

TEST_F(CKHkInterfaceMainTest, WhileTheCreditsRunOnlyBackIsReadAndScreen12FollowsTheirEnd)
{
    Open();
    Select(3);
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(CKHkInterfaceMain::NextCredits, m_oMain.m_u8NextScreen);
    EXPECT_FALSE(MenuShown());
    // The quit button keeps its own visible flag, but the menu that holds it is hidden.
    EXPECT_EQ("000001000000", Shown()); // the four buttons and decorations hidden
    // The credits run (the manager's credits page shown too).
    m_oGame.m_u8StateFlags = CKTorvikGameManager::StateCredits | CKTorvikGameManager::StateCreditsPageShown;
    Sounds();
    Frame({CKHkInterfaceBase::ActionDown, CKHkInterfaceBase::ActionValidate});
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_TRUE(Sounds().empty());
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(0, m_oGame.m_u8StateFlags);
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oGroup.GetCurrentScreen());
    // The next frame asks for screen 12: no screen has it, the menu comes
    // back (entered again).
    Frame();
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oMain.m_u8NextScreen);
    EXPECT_EQ("011111111100", Shown());
}

TEST_F(CKHkInterfaceMainTest, LoadGameStartsTheMapOnlyWhenTheLoadAnswersZero)
{
    auto* pPlayer = dynamic_cast<CKTorvikPlayer*>(m_oGame.GetPlayer(0));
    // The refused load comes first and must leave the selector and play time at the values set
    // below. The accepted one turns 0x58 into 0x57, keeping the high four bits, and sets the play
    // time to the player's 3725 minutes times 60, which is 223500.
    for (int iAnswer : {1, 0})
    {
        SCOPED_TRACE(iAnswer);
        s_iLoadAnswer = iAnswer;
        if (pPlayer)
            pPlayer->m_uPlayMinutes = 3725;
        m_oGame.m_f32PlayTime = 1.0f;
        m_oGame.m_u8StartSelector = 0x58;
        Open();
        Select(1);
        Frame({CKHkInterfaceBase::ActionValidate});
        if (iAnswer != 0)
        {
            EXPECT_EQ((std::vector<std::string>{"LoadSavedGame"}), KTakeRecordedCalls());
            EXPECT_EQ("011111111100", Shown());
            EXPECT_EQ(0x58, m_oGame.m_u8StartSelector);
            EXPECT_EQ(1.0f, m_oGame.m_f32PlayTime);
        }
        else
        {
            EXPECT_EQ((std::vector<std::string>{"LoadSavedGame", "Game.SelectNextLevel(7)"}), KTakeRecordedCalls());
            EXPECT_EQ("000001000011", Shown()); // the start texts; quit stays
            EXPECT_EQ(0x57, m_oGame.m_u8StartSelector);
            EXPECT_NE(0u, m_oGame.m_u32GameFlags & CKTorvikGameManager::FlagMainMenuAsked);
            EXPECT_EQ(pPlayer ? 3725.0f * 60.0f : 0.0f, m_oGame.m_f32PlayTime);
        }
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
        m_oGroup.SetCurrentScreen(0);
        m_oGame.m_u32GameFlags = 0;
    }
}

TEST_F(CKHkInterfaceMainTest, QuitAsksTheQuestionAndQuitsOnYesOnly)
{
    Open();
    // Of the four answers only 5 requests the quit. The count after the loop shows that each press
    // asked exactly once.
    for (int iAnswer : {0, 6, 7, 5})
    {
        SCOPED_TRACE(iAnswer);
        m_oBox.m_dAnswers = {iAnswer};
        Select(4);
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(iAnswer == 5 ? std::vector<std::string>{"Game.RequestQuit"} : std::vector<std::string>{},
                  KTakeRecordedCalls());
        EXPECT_EQ(0x40000007, m_oBox.m_vAsked.back());
        // The next round presses the same key, so it has to be let go first.
        Release();
    }
    EXPECT_EQ(4u, m_oBox.m_vAsked.size());
}

TEST_F(CKHkInterfaceMainTest, TheSelectedButtonPulsesBetweenItsTwoColours)
{
    m_oMain.m_fSelectionPulseSpeed = 0.5f; // 8 of 255 a frame: the 255 of two bytes take 45 frames
    Open();
    const auto Colour = [this] { return CKHkInterfaceBase::GetSelectedColour(m_oMain.m_pNewGameButton); };
    // Only the selected button pulses; the load button keeps its plain selected colour.
    EXPECT_EQ(SelectedColour, CKHkInterfaceBase::GetSelectedColour(m_oMain.m_pLoadGameButton));
    Frame();
    const std::uint32_t uFirst = Colour();
    EXPECT_NE(SelectedColour, uFirst);
    EXPECT_NE(TextColour, uFirst);
    // One frame has already run, so counting starts at 1. The limit of 100 makes a pulse that
    // never arrives fail the check below instead of looping for ever.
    int iFrames = 1;
    while (Colour() != TextColour && iFrames < 100)
    {
        Frame();
        ++iFrames;
    }
    EXPECT_EQ(TextColour, Colour());
    // The frame that reaches the text colour also turns the pulse back towards the selected one.
    EXPECT_EQ(SelectedColour, m_oMain.m_oFader.m_uTarget);
    Frame();
    EXPECT_NE(TextColour, Colour());
    // Leaving puts both colours back on the three text buttons.
    m_oGroup.OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    EXPECT_EQ(SelectedColour, Colour());
}

TEST_F(CKHkInterfaceMainTest, MovingAlongTheMenuPlaysSoundZeroAndWraps)
{
    Open();
    // Up from entry 0 wraps to 4, and down from 4 wraps to 0.
    Frame({CKHkInterfaceBase::ActionUpAlt});
    EXPECT_EQ(4, Selected(&m_vMenus[0]->m_oMenu));
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_EQ(0, Selected(&m_vMenus[0]->m_oMenu));
    // With both keys in one frame the move wins: validate on either entry would have recorded a
    // call, and the list is empty at the end.
    Frame({CKHkInterfaceBase::ActionDownAlt, CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(1, Selected(&m_vMenus[0]->m_oMenu));
    EXPECT_EQ((std::vector<std::string>{"Start 0", "Start 0", "Start 0"}), Sounds());
    EXPECT_TRUE(KTakeRecordedCalls().empty());
}

TEST_F(CKHkInterfaceMainTest, WithoutAMenuNothingHappensAndPrepareHidesTheMenu)
{
    m_oMain.m_i32MenuIndex = -1;
    Open();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_TRUE(Sounds().empty());
    // With no menu, entering stops before the screen takes an input map, so validate reaches
    // nothing.
    EXPECT_EQ(nullptr, m_oMain.m_pInputMap);
    m_oMain.m_i32MenuIndex = 0;
    EXPECT_EQ(1, m_oMain.Prepare(3));
    EXPECT_FALSE(MenuShown());
}

TEST_F(CKHkInterfaceMainTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    oTable.m_vpObjects = {&m_oGroup, &m_oTitleSounds};
    // A reference in the record is an index into this table, so the order here must match the
    // numbers below: the group is 0, the sounds 1, decoration A 2, and so on to the quit button at
    // 13.
    for (IKNode2d* p :
         {m_oMain.m_pDecorA, m_oMain.m_pDecorB, static_cast<IKNode2d*>(m_oMain.m_pNewGameButton),
          static_cast<IKNode2d*>(m_oMain.m_pLoadGameButton), static_cast<IKNode2d*>(m_oMain.m_pOptionsButton),
          static_cast<IKNode2d*>(m_oMain.m_pCreditsButton), m_oMain.m_pDecorC, m_oMain.m_pDecorD,
          m_oMain.m_pPromptText, m_oMain.m_pStartTextA, m_oMain.m_pStartTextB,
          static_cast<IKNode2d*>(m_oMain.m_pQuitButton)})
        oTable.m_vpObjects.push_back(p);
    oSLegacyInterfaceMain oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_uTitleSounds = 1;
    oRecord.m_uDecorA = 2;
    oRecord.m_uDecorB = 3;
    oRecord.m_uNewGameButton = 4;
    oRecord.m_uLoadGameButton = 5;
    oRecord.m_uOptionsButton = 6;
    oRecord.m_uCreditsButton = 7;
    oRecord.m_uDecorC = 8;
    oRecord.m_uDecorD = 9;
    oRecord.m_uPromptText = 10;
    oRecord.m_fPromptBlinkSpeed = 1.5f;
    oRecord.m_fSelectionPulseSpeed = 0.25f;
    oRecord.m_uStartTextA = 11;
    oRecord.m_uStartTextB = 12;
    oRecord.m_uQuitButton = 13;
    oRecord.m_uQuitTextId = 0x40000102u;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceMainData(oRecord);
    CKHkInterfaceMain oLoaded;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(1, oLoaded.m_u8ScreenId);
    EXPECT_EQ(&m_oTitleSounds, oLoaded.m_pTitleSounds);
    EXPECT_EQ(m_oMain.m_pQuitButton, oLoaded.m_pQuitButton);
    EXPECT_EQ(m_oMain.m_pStartTextA, oLoaded.m_pStartTextA);
    EXPECT_EQ(1.5f, oLoaded.m_fPromptBlinkSpeed);
    EXPECT_EQ(0x40000102u, oLoaded.m_u32QuitTextId);
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    // Comparing all the bytes also covers the fields that have no check of their own above.
    EXPECT_EQ(vRecord, oOut.Used());
    // A button reference naming a text fails; so does a cut record.
    oRecord.m_uNewGameButton = 2;
    const std::vector<std::uint8_t> vWrong = oLegacyInterfaceMainData(oRecord);
    KMemBytes oBytes(vWrong);
    oBytes.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    // Two bytes short, the record ends before its last field is complete, and Load has to answer
    // 0.
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 2));
    oCut.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, KSaveLevel));
}
