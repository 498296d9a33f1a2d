#include "Game/FrontEnd/oCQ1MainMenuGs.h"

#include "Kernel/Time/oIClock.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "oQ1ProfileFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A plain state to open above the menu.
class oCMainMenuTestGs : public oIGameState
{
};

struct oSMainMenuWindow
{
    oCUIWindow* m_apFrames[oCQ1MainMenuGs::ButtonCount] = {};
    oCUILabel* m_apLabels[oCQ1MainMenuGs::ButtonCount] = {};
    oCUIGameButton* m_apButtons[oCQ1MainMenuGs::ButtonCount] = {};
};

// A menu whose window holds "BUTTONS" with the seven frames, each with its
// "LABEL" and "BUTTON", and "SELECTOR".
oCQ1MainMenuGs* MainMenuWithWindow(oSMainMenuWindow& a_rWindow)
{
    oCQ1MainMenuGs* pMenu = oMetaNew<oCQ1MainMenuGs>();
    oCUIWindow* pRoot = new oCUIWindow;
    oCUIWindow* pButtons = new oCUIWindow;
    pButtons->SetName("BUTTONS");
    pRoot->AddChild(pButtons);
    for (std::uint32_t i = 0; i < oCQ1MainMenuGs::ButtonCount; ++i)
    {
        oCUIWindow* pFrame = new oCUIWindow;
        pFrame->SetName(oCQ1MainMenuGs::ButtonNames[i]);
        pFrame->SetPosition(0, 40 * static_cast<std::int32_t>(i));
        oCUILabel* pLabel = new oCUILabel;
        pLabel->SetName("LABEL");
        oCUIGameButton* pButton = new oCUIGameButton;
        pButton->SetName("BUTTON");
        pFrame->AddChild(pLabel);
        pFrame->AddChild(pButton);
        pButtons->AddChild(pFrame);
        a_rWindow.m_apFrames[i] = pFrame;
        a_rWindow.m_apLabels[i] = pLabel;
        a_rWindow.m_apButtons[i] = pButton;
    }
    oCUIWindow* pSelector = new oCUIWindow;
    pSelector->SetName("SELECTOR");
    pButtons->AddChild(pSelector);
    EXPECT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, pRoot));
    return pMenu;
}

bool SameColor(const oCColor& a_rA, const oCColor& a_rB)
{
    return a_rA.m_fR == a_rB.m_fR && a_rA.m_fG == a_rB.m_fG && a_rA.m_fB == a_rB.m_fB && a_rA.m_fA == a_rB.m_fA;
}
} // namespace

TEST(oCQ1MainMenuGs, TheSlotsDecideContinueLoadAndTheFirstSelection)
{
    struct oSCase
    {
        const char* m_pcWhat;
        bool m_bSlot0;
        bool m_bAny;
        bool m_bContinue;
        bool m_bLoad;
        oCQ1MainMenuGs::EButton m_ePreferred;
    };
    const oSCase aCases[] = {
        {"no save", false, false, false, false, oCQ1MainMenuGs::New},
        {"slot 0", true, true, true, true, oCQ1MainMenuGs::Continue},
        {"slot 5 only", false, true, false, true, oCQ1MainMenuGs::New},
    };
    for (const oSCase& rCase : aCases)
    {
        const oCQ1MainMenuGs::oSButtonStates oStates = oCQ1MainMenuGs::ButtonStatesFor(rCase.m_bSlot0, rCase.m_bAny);
        EXPECT_EQ(oStates.m_bContinueEnabled, rCase.m_bContinue) << rCase.m_pcWhat;
        EXPECT_EQ(oStates.m_bLoadEnabled, rCase.m_bLoad) << rCase.m_pcWhat;
        EXPECT_EQ(oStates.m_ePreferred, rCase.m_ePreferred) << rCase.m_pcWhat;
    }
}

// Without saves: "Continue" and "Load" greyed and disabled, the chapters
// button hidden, "New" selected with the selector at its height; pressing
// a disabled button does nothing.
TEST(oCQ1MainMenuGs, WithoutSavesNewIsSelectedAndContinueAndLoadAreDisabled)
{
    oIGame oGame;
    oSTime oTime;
    oSMainMenuWindow oWindow;
    oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    using M = oCQ1MainMenuGs;
    const oCColor oGrey{0.5f, 0.5f, 0.5f, 1.0f};
    const oCColor oSelected{0.17f, 0.17f, 0.17f, 1.0f};
    const oCColor oWhite{1.0f, 1.0f, 1.0f, 1.0f};
    for (M::EButton eButton : {M::Continue, M::Load})
    {
        EXPECT_FALSE(oWindow.m_apFrames[eButton]->IsEnabled()) << eButton;
        EXPECT_FALSE(oWindow.m_apButtons[eButton]->IsEnabled()) << eButton;
        EXPECT_TRUE(SameColor(oWindow.m_apLabels[eButton]->m_oTextColor, oGrey)) << eButton;
    }
    EXPECT_FALSE(oWindow.m_apFrames[M::Chapters]->IsVisible());
    EXPECT_TRUE(oWindow.m_apFrames[M::Quit]->IsEnabled());
    EXPECT_EQ(pMenu->GetSelectedFrame(), oWindow.m_apFrames[M::New]);
    EXPECT_TRUE(SameColor(oWindow.m_apLabels[M::New]->m_oTextColor, oSelected));
    EXPECT_TRUE(SameColor(oWindow.m_apLabels[M::Settings]->m_oTextColor, oWhite));
    const oCUIWindow* pSelector = oWindow.m_apFrames[M::New]->GetParent()->FindChild("SELECTOR");
    ASSERT_NE(pSelector, nullptr);
    EXPECT_EQ(pSelector->GetRect().m_iY, oWindow.m_apFrames[M::New]->GetRect().m_iY);

    oWindow.m_apButtons[M::Continue]->Press();
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetStateCount(), 1u) << "a disabled continue launches nothing";
    oGame.PopAllStates(oTime);
}

// "New" opens the difficulty menu; its choice launches a new game, whose
// play state waits until the difficulty menu has closed.
// A clock that moves only when slept on (the launch screen pads a short
// load), with the application focused.
namespace
{
class oCMainMenuTestClock : public oIClock
{
public:
    std::int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(std::int64_t a_iMicroseconds) override { m_iNow += a_iMicroseconds; }
    std::int64_t m_iNow = 1000000;
};

bool MainMenuTestFocus()
{
    return true;
}
} // namespace

// A new game launches behind the launch screen: the difficulty menu stays
// open with its answer while the screen fades in (0.5 s, shown after
// 0.6 s); shown, the screen asks the states above to close and holds; once
// they have gone it reaches its load point, which creates the play state,
// finishes (the menu's window hides) and fades out under the play state.
TEST(oCQ1MainMenuGs, ANewGameLaunchesBehindTheLaunchScreenOnceTheDifficultyMenuHasClosed)
{
    oCMainMenuTestClock oClock;
    oIClock* pOldClock = oSetClock(&oClock);
    const oFnFocusQuery pOldFocus = oGetFocusQuery();
    oSetFocusQuery(&MainMenuTestFocus);
    {
        oIGame oGame;
        oSTime oTime;
        oSMainMenuWindow oWindow;
        oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));
        oCQ1LoadingScreen& rScreen = pMenu->GetLaunchLoadingScreen();
        oWindow.m_apButtons[oCQ1MainMenuGs::New]->Press();
        oGame.Update(oTime);
        auto* pDifficulty = dynamic_cast<oCQ1DifficultySelectMenuGs*>(oGame.GetTopState());
        ASSERT_NE(pDifficulty, nullptr);
        EXPECT_FALSE(pDifficulty->m_bShowMainBackground);
        EXPECT_FALSE(rScreen.IsActive());
        pDifficulty->SetResult(true);
        EXPECT_TRUE(rScreen.IsActive());
        EXPECT_TRUE(rScreen.m_bUseStepCallback);
        EXPECT_TRUE(rScreen.m_bKeepAfterFinish);
        EXPECT_FALSE(rScreen.IsFinishOnDemand());
        oCString sLevel;
        pMenu->GetFirstLevelDesc().GetFullPath(sLevel);
        EXPECT_NE(std::string(sLevel.GetText()).find("01_Zadaz\\LVL01_SEC00.level.ot"), std::string::npos)
            << sLevel.GetText();
        EXPECT_FALSE(pMenu->IsLaunchPending());
        // Fading in: the difficulty menu stays on top.
        const oSTime oStep{0.1f, 0.0f};
        for (int i = 0; i < 6; ++i)
            oGame.Update(oStep);
        EXPECT_FALSE(rScreen.IsShown());
        EXPECT_EQ(oGame.GetTopState(), pDifficulty);
        EXPECT_FALSE(pMenu->IsLaunchPending());
        // Shown: the states above are asked to close and the screen holds.
        oGame.Update(oStep);
        EXPECT_TRUE(rScreen.IsShown());
        EXPECT_TRUE(pMenu->IsLaunchPending());
        EXPECT_FALSE(rScreen.m_bAllowFinish);
        EXPECT_TRUE(rScreen.IsActive());
        oCQ1PlayGs* pPlay = nullptr;
        for (int i = 0; i < 40 && !pPlay; ++i)
        {
            oGame.Update(oStep);
            pPlay = dynamic_cast<oCQ1PlayGs*>(oGame.GetTopState());
            if (!pPlay && oGame.GetTopState() == pMenu)
                EXPECT_TRUE(rScreen.IsActive() || !pMenu->IsLaunchPending()) << i;
        }
        ASSERT_NE(pPlay, nullptr);
        EXPECT_EQ(pPlay->GetParent(), pMenu);
        EXPECT_FALSE(pPlay->m_bLaunchLoad);
        EXPECT_FALSE(pPlay->m_bLaunchContinue);
        EXPECT_FALSE(pMenu->IsLaunchPending());
        EXPECT_FALSE(rScreen.IsActive());
        EXPECT_TRUE(rScreen.IsFinishing()) << "held, then faded out under the play state";
        EXPECT_FALSE(pMenu->GetHolder().GetRootWindow()->IsVisible()) << "the menu's window hides";
        oGame.PopAllStates(oTime);
    }
    oSetFocusQuery(pOldFocus);
    oSetClock(pOldClock);
}

// Continue while a state is open above the menu finishes a running launch
// screen first; the play state comes once that state has closed.
TEST(oCQ1MainMenuGs, ALaunchWithAStateAboveFinishesTheLaunchScreenFirst)
{
    oCMainMenuTestClock oClock;
    oIClock* pOldClock = oSetClock(&oClock);
    {
        oIGame oGame;
        oSTime oTime;
        oSMainMenuWindow oWindow;
        oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));
        oCMainMenuTestGs* pAbove = oMetaNew<oCMainMenuTestGs>();
        ASSERT_TRUE(oGame.PushState(oTime, pAbove));
        oCQ1LoadingScreen& rScreen = pMenu->GetLaunchLoadingScreen();
        rScreen.Show(nullptr, false, oCQ1MainMenuGs::LaunchFadeSeconds);
        pMenu->Launch();
        EXPECT_FALSE(rScreen.IsActive());
        EXPECT_TRUE(pMenu->IsLaunchPending());
        pAbove->RequestClose();
        for (int i = 0; i < 4; ++i)
            oGame.Update(oTime);
        auto* pPlay = dynamic_cast<oCQ1PlayGs*>(oGame.GetTopState());
        ASSERT_NE(pPlay, nullptr);
        EXPECT_FALSE(pMenu->IsLaunchPending());
        oGame.PopAllStates(oTime);
    }
    oSetClock(pOldClock);
}

// A save chosen in a menu above the main menu launches once that menu has
// closed (launch mode load).
TEST(oCQ1MainMenuGs, ASaveChoiceWaitsForTheStatesAboveTheMenu)
{
    oIGame oGame;
    oSTime oTime;
    oSMainMenuWindow oWindow;
    oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    oCMainMenuTestGs* pAbove = oMetaNew<oCMainMenuTestGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pAbove));
    pMenu->OnSaveChosen(false);
    EXPECT_FALSE(pMenu->IsLaunchPending()) << "no choice, no launch";
    pMenu->OnSaveChosen(true);
    EXPECT_TRUE(pMenu->IsLaunchPending());
    EXPECT_TRUE(pMenu->IsLaunchLoad());
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetTopState(), pAbove);
    pAbove->RequestClose();
    for (int i = 0; i < 4; ++i)
        oGame.Update(oTime);
    auto* pPlay = dynamic_cast<oCQ1PlayGs*>(oGame.GetTopState());
    ASSERT_NE(pPlay, nullptr);
    EXPECT_TRUE(pPlay->m_bLaunchLoad);
    EXPECT_FALSE(pPlay->m_bLaunchContinue);
    oGame.PopAllStates(oTime);
}

// Quit asks through a system message; only a confirmation closes the menu.
TEST(oCQ1MainMenuGs, QuitClosesTheMenuOnlyWhenConfirmed)
{
    for (bool bConfirm : {false, true})
    {
        oIGame oGame;
        oSTime oTime;
        oSMainMenuWindow oWindow;
        ASSERT_TRUE(oGame.PushState(oTime, MainMenuWithWindow(oWindow)));
        oWindow.m_apButtons[oCQ1MainMenuGs::Quit]->Press();
        auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(oGame.GetTopState());
        ASSERT_NE(pMessage, nullptr) << bConfirm;
        EXPECT_FALSE(pMessage->m_bShowMainBackground);
        EXPECT_EQ(pMessage->m_sTitle, oCString("PopUp_AskQuitTitle"));
        EXPECT_EQ(pMessage->m_iKind, 1);
        if (bConfirm)
            pMessage->Accept();
        else
            pMessage->Cancel();
        for (int i = 0; i < 60; ++i)
            oGame.Update(oSTime{0.1f, 0.1f * i});
        EXPECT_EQ(oGame.GetStateCount(), bConfirm ? 0u : 1u) << bConfirm;
        oGame.PopAllStates(oTime);
    }
}

namespace
{
struct oSMessageAnswers
{
    int m_iCalls = 0;
    bool m_bAccepted = false;
    static void Record(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
    {
        auto* pAnswers = static_cast<oSMessageAnswers*>(a_pUser);
        ++pAnswers->m_iCalls;
        pAnswers->m_bAccepted = a_bAccepted;
    }
};
} // namespace

// The game's message: the back prompt shows only when asked for and
// cancels; without root settings "MAIN_BG" keeps its own picture.
TEST(oCQ1ModalSystemMessageGs, TheBackPromptShowsWhenAskedAndCancels)
{
    for (bool bShowBack : {false, true})
    {
        oIGame oGame;
        oSTime oTime;
        oSMessageAnswers oAnswers;
        auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("T"), oSStringRef("M"), 1);
        pMessage->m_bShowBackInput = bShowBack;
        pMessage->m_oResult.m_pUser = &oAnswers;
        pMessage->m_oResult.m_pfnResult = &oSMessageAnswers::Record;
        ASSERT_TRUE(oGame.PushState(oTime, pMessage));
        EXPECT_EQ(pMessage->GetCursorMode(), 0);

        oCUIWindow* pRoot = new oCUIWindow;
        oCUIWindow* pBack = new oCUIWindow;
        pBack->SetName("BACK_INPUT");
        oCUIGameButton* pBackButton = new oCUIGameButton;
        pBackButton->SetName("BUTTON");
        pBack->AddChild(pBackButton);
        pRoot->AddChild(pBack);
        oCUIPicture* pBackground = new oCUIPicture;
        pBackground->SetName("MAIN_BG");
        pRoot->AddChild(pBackground);
        ASSERT_TRUE(pMessage->GetHolder().AttachWindow(nullptr, pRoot));
        pMessage->BindWindow();
        EXPECT_EQ(pBack->IsVisible(), bShowBack);
        EXPECT_EQ(pBackground->GetTexture(), nullptr);

        // A hidden prompt's button takes no press: the answer is then the
        // acceptance that follows.
        pBackButton->Press();
        pMessage->Accept();
        for (int i = 0; i < 10; ++i)
            oGame.Update(oSTime{0.1f, 0.1f * i});
        oGame.PopAllStates(oTime);
        EXPECT_EQ(oAnswers.m_iCalls, 1) << bShowBack;
        EXPECT_EQ(oAnswers.m_bAccepted, !bShowBack) << bShowBack;
    }
}

// A chapter save starts play from slot 0 as a continue; a save that is
// missing or does not load leaves slot 0 as it was and starts nothing.
TEST(oCQ1MainMenuGs, AChapterSaveThatDoesNotLoadStartsNothing)
{
    oCResourcesTestTree oTree;
    oCQ1GameSaveSlot oWritten;
    oWritten.Clear();
    oWritten.m_uChapter = 4;
    oWritten.m_uDifficulty = 2;
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    oTree.m_oFolder.Write("_Cheat_Saves/Chapter4.sav", std::string(vFile.begin(), vFile.end()));
    oTree.m_oFolder.Write("_Cheat_Saves/Cut.sav", std::string(vFile.begin(), vFile.begin() + std::ptrdiff_t(vFile.size() / 2)));
    struct oSCase
    {
        const char* m_pcFile;
        bool m_bStarts;
    };
    for (const oSCase& rCase : {oSCase{"Missing.sav", false}, oSCase{"Cut.sav", false}, oSCase{"Chapter4.sav", true}})
    {
        oCQ1Game oGame;
        oSTime oTime;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        oCQ1GameScene::SetCurrent(&oScene);
        auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(oScene.GetSavesContext());
        ASSERT_NE(pSaves, nullptr);
        pSaves->GetQ1Slot(0)->m_uChapter = 6;
        oSMainMenuWindow oWindow;
        oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));
        const oCResourceRef oSave(oSStringRef("_Cheat_Saves"), oSStringRef(rCase.m_pcFile), nullptr);
        EXPECT_EQ(pMenu->StartFromChapter(oSave), rCase.m_bStarts) << rCase.m_pcFile;
        EXPECT_EQ(pSaves->GetQ1Slot(0)->m_uChapter, rCase.m_bStarts ? 4u : 6u) << rCase.m_pcFile;
        oGame.Update(oTime);
        auto* pPlay = dynamic_cast<oCQ1PlayGs*>(oGame.GetTopState());
        EXPECT_EQ(pPlay != nullptr, rCase.m_bStarts) << rCase.m_pcFile;
        if (pPlay)
            EXPECT_EQ(pPlay->GetStartLevel(), oCQ1PlayGs::SavedGameLevel) << "started as a continue";
        oGame.PopAllStates(oTime);
        oCQ1GameScene::SetCurrent(nullptr);
        oScene.Detach();
    }
}

// With a "MENU" zone whose elements sit in the button frames, entering
// links them by their names and focuses the selected button's element; a
// button taking the focus becomes the selection.
TEST(oCQ1MainMenuGs, TheMenuZoneIsLinkedAndFocusedOnTheSelectedButton)
{
    oIGame oGame;
    oSTime oTime;
    oSMainMenuWindow oWindow;
    oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
    oCUIWindow* pRoot = pMenu->GetHolder().GetRootWindow();
    auto* pZone = pRoot->CreateChild<oCUINavigableZone>();
    pZone->SetName("MENU");
    oCUINavigable* apElements[oCQ1MainMenuGs::ButtonCount] = {};
    for (std::uint32_t i = 0; i < oCQ1MainMenuGs::ButtonCount; ++i)
    {
        apElements[i] = oWindow.m_apFrames[i]->CreateChild<oCUINavigable>();
        apElements[i]->SetName(("NAV_" + std::to_string(i)).c_str());
        if (i > 0)
            apElements[i]->SetUpName(oCString(("NAV_" + std::to_string(i - 1)).c_str()));
        if (i + 1 < oCQ1MainMenuGs::ButtonCount)
            apElements[i]->SetDownName(oCString(("NAV_" + std::to_string(i + 1)).c_str()));
        pZone->AddNavigable(apElements[i]);
    }
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    ASSERT_EQ(pMenu->GetMenuZone(), pZone);
    EXPECT_EQ(pZone->GetFocus(), apElements[oCQ1MainMenuGs::New]) << "no save: new game focused";
    oWindow.m_apButtons[oCQ1MainMenuGs::Quit]->Hover(true);
    EXPECT_EQ(pMenu->GetSelectedFrame(), oWindow.m_apFrames[oCQ1MainMenuGs::Quit]);
    oGame.PopAllStates(oTime);
}

namespace
{
// Ten pixels a character at scale 1, twenty high.
bool MainMenuMeasureMono(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                         float& a_rfHeight)
{
    a_rfWidth = 10.0f * float(std::string(a_pText).size()) * a_fScale;
    a_rfHeight = 20.0f * a_fScale;
    return true;
}

float MainMenuLineHeight(const void*)
{
    return 20.0f;
}
} // namespace

// With text services the buttons fit their labels: each frame (and its
// label and button) becomes as wide as its label's text about the frame's
// centre; the selector becomes the selected label's width plus twice its
// picture's margin, its children take its size, and it is centred in
// "BUTTONS" at the selected frame's height; selecting another button
// resizes it again.
TEST(oCQ1MainMenuGs, TheFramesFitTheirLabelsAndTheSelectorTheSelectedOne)
{
    oSUILabelTextCalls oCalls;
    oCalls.m_pfnMeasure = &MainMenuMeasureMono;
    oCalls.m_pfnGetLineHeight = &MainMenuLineHeight;
    oSetUILabelTextCalls(&oCalls);
    {
        oIGame oGame;
        oSTime oTime;
        oSMainMenuWindow oWindow;
        oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
        oCUIWindow* pButtons = oWindow.m_apFrames[0]->GetParent();
        pButtons->SetInsets(4, 4);
        pButtons->SetSize(408, 300);
        for (std::uint32_t i = 0; i < oCQ1MainMenuGs::ButtonCount; ++i)
        {
            oWindow.m_apFrames[i]->SetInsets(0, 0);
            oWindow.m_apFrames[i]->SetSize(400, 40);
            oWindow.m_apLabels[i]->SetSize(400, 40);
            oWindow.m_apButtons[i]->SetSize(400, 40);
        }
        oWindow.m_apLabels[oCQ1MainMenuGs::New]->SetText("New game");
        oWindow.m_apLabels[oCQ1MainMenuGs::Quit]->SetText("Quit");
        oCUIWindow* pSelector = pButtons->FindChild("SELECTOR");
        pSelector->SetSize(400, 40);
        auto* pPicture = pSelector->CreateChild<oCUIPicture>();
        pPicture->SetName("SELECTOR_BACKGROUND");
        pPicture->SetMargins(6);
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));

        const oCUIWindow* pNew = oWindow.m_apFrames[oCQ1MainMenuGs::New];
        EXPECT_EQ(pNew->m_iWidth, 80);
        EXPECT_EQ(pNew->m_iX, 160) << "widened about its centre";
        EXPECT_EQ(oWindow.m_apLabels[oCQ1MainMenuGs::New]->m_iWidth, 80);
        EXPECT_EQ(oWindow.m_apButtons[oCQ1MainMenuGs::New]->m_iWidth, 80);
        EXPECT_EQ(oWindow.m_apFrames[oCQ1MainMenuGs::Quit]->m_iWidth, 40);
        EXPECT_EQ(oWindow.m_apFrames[oCQ1MainMenuGs::Quit]->m_iX, 180);
        ASSERT_EQ(pMenu->GetSelectedFrame(), pNew);
        EXPECT_EQ(pSelector->m_iWidth, 80 + 2 * 6);
        EXPECT_EQ(pSelector->m_iX, (400 - 92) / 2) << "centred in the parent's client area";
        EXPECT_EQ(pSelector->m_iY, pNew->m_iY);
        EXPECT_EQ(pPicture->m_iWidth, 92);
        EXPECT_EQ(pPicture->m_iHeight, 40);

        pMenu->SelectButton(oWindow.m_apFrames[oCQ1MainMenuGs::Quit]);
        EXPECT_EQ(pSelector->m_iWidth, 40 + 12);
        EXPECT_EQ(pSelector->m_iX, (400 - 52) / 2);
        EXPECT_EQ(pSelector->m_iY, oWindow.m_apFrames[oCQ1MainMenuGs::Quit]->m_iY);
        EXPECT_EQ(pPicture->m_iWidth, 52);
        oGame.PopAllStates(oTime);
    }
    oSetUILabelTextCalls(nullptr);
}

// Quitting a game from the pause menu closes the play state and the states
// above it behind the main menu's close screen: the screen fades in over
// them while they stay; once it is shown they close, and with none left
// the screen is done and the menu shows again. The screen runs on the
// kernel's clock: the game's stands still under the pause menu. States that
// close sooner by themselves finish the screen at the menu's next update.
TEST(oCQ1MainMenuGs, QuittingAGameClosesItBehindTheCloseScreen)
{
    oCMainMenuTestClock oClock;
    oIClock* pOldClock = oSetClock(&oClock);
    const oFnFocusQuery pOldFocus = oGetFocusQuery();
    oSetFocusQuery(&MainMenuTestFocus);
    {
        oCQ1Game oGame;
        oSTime oTime;
        oSMainMenuWindow oWindow;
        oCQ1MainMenuGs* pMenu = MainMenuWithWindow(oWindow);
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));
        oCQ1LoadingScreen& rScreen = pMenu->GetCloseLoadingScreen();
        pMenu->CloseSubStatesBehindScreen();
        EXPECT_FALSE(rScreen.IsActive()) << "nothing above the menu, nothing to close";

        auto* pPlay = oMetaNew<oCQ1PlayGs>();
        ASSERT_TRUE(oGame.PushState(oTime, pPlay));
        auto* pPause = oMetaNew<oCQ1PauseMenuGs>();
        ASSERT_TRUE(pPause->GetHolder().AttachWindow(nullptr, new oCUIWindow));
        ASSERT_TRUE(oGame.PushState(oTime, pPause));
        EXPECT_EQ(oCQ1MainMenuGs::FindBelow(pPause), pMenu);
        EXPECT_FALSE(pMenu->GetHolder().GetRootWindow()->IsVisible());
        pPause->Press(oCQ1PauseMenuGs::Quit);
        auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(oGame.GetTopState());
        ASSERT_NE(pMessage, nullptr);
        pMessage->Accept();
        // The game's clock stands still (the pause menu pauses it); the
        // close screen runs on the kernel's.
        const oSTime oStep{0.0f, 0.0f};
        auto Step = [&] { oClock.m_iNow += 100000; oGame.Update(oStep); };
        for (int i = 0; i < 20 && !rScreen.IsActive(); ++i)
            oGame.Update(oSTime{0.1f, 0.0f}); // the message fades out
        oClock.m_iNow += 1000000;
        ASSERT_TRUE(rScreen.IsActive()) << "the answer shows the close screen";
        EXPECT_FALSE(pPlay->IsFinished()) << "the play state waits for the screen";
        for (int i = 0; i < 4; ++i)
            Step();
        EXPECT_FALSE(rScreen.IsShown()) << "fading in";
        EXPECT_EQ(oGame.GetTopState(), pPause) << "the message answered, the pause menu stays under the screen";
        for (int i = 0; i < 10 && oGame.GetTopState() != pMenu; ++i)
            Step();
        ASSERT_EQ(oGame.GetTopState(), pMenu) << "shown, the screen closed the states above";
        Step();
        EXPECT_FALSE(rScreen.IsActive());
        EXPECT_TRUE(pMenu->GetHolder().GetRootWindow()->IsVisible());

        // Closed sooner than the screen is shown: finished at once.
        oIGameState* pAbove = oMetaNew<oCMainMenuTestGs>();
        ASSERT_TRUE(oGame.PushState(oTime, pAbove));
        pMenu->CloseSubStatesBehindScreen();
        ASSERT_TRUE(rScreen.IsActive());
        pAbove->RequestClose();
        Step();
        Step();
        EXPECT_EQ(oGame.GetTopState(), pMenu);
        EXPECT_FALSE(rScreen.IsActive());
        oGame.PopAllStates(oTime);
    }
    oSetFocusQuery(pOldFocus);
    oSetClock(pOldClock);
}
