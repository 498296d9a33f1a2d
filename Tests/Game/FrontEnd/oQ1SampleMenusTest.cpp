#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "oSampleFrontEndLevels.h"
#include "oSampleMainMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// Text 10 px a byte, 12 px a line.
bool SampleMenusMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                        float& a_rfHeight)
{
    a_rfWidth = 10.0f * float(std::strlen(a_pText)) * a_fScale;
    a_rfHeight = 12.0f * a_fScale;
    return true;
}
float SampleMenusLineHeight(const void*)
{
    return 12.0f;
}

// The sample's main menu and difficulty menu as the writer writes them,
// under a game whose UI desktop sits in the UI manager's desktop (as the
// engine sets it up), over a game scene with empty save slots. The player's
// input takes the engine's roads: keys go down in the input module and reach
// the menus through the legacy bridge's navigation actions; the mouse goes
// through the UI manager's routing, as the engine's frame pumps it.
class oCQ1SampleMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteFrontEndLevels(m_oTree.Root()));
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        m_oDesktop.SetSize(1280, 720);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_pGame = std::make_unique<oCQ1Game>();
        m_pGame->CreateUiDesktop();
        ASSERT_NE(m_pGame->GetUiDesktop(), nullptr);
        m_pGame->RegisterGameCategory(m_oTime);
        m_oScene.Attach(m_pGame.get());
        oCQ1GameScene::SetCurrent(&m_oScene);
        oInputResetKeys();
        m_iCursorBefore = oGetCursorHiddenRequest();
        // The menu fits its rows to their texts: the tests measure text in a
        // way of their own, not in whatever way the tests run before left
        // (the render layer's measure finds no glyphs here and makes every
        // row 0 wide, out of the mouse's reach).
        m_oLabelCallsBefore = oGetUILabelTextCalls();
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &SampleMenusMeasure;
        oCalls.m_pfnGetLineHeight = &SampleMenusLineHeight;
        oSetUILabelTextCalls(&oCalls);
        m_pBridge = oCQ1LegacyInputBridge::Get();
        ASSERT_NE(m_pBridge, nullptr);
        m_pBridge->RebuildActions();
        m_pBridge->ActivateActions();
    }
    void TearDown() override
    {
        if (m_pGame)
            m_pGame->PopAllStates(m_oTime);
        if (m_pBridge)
            m_pBridge->DeactivateActions();
        oInputResetKeys();
        oSetCursorHiddenRequest(m_iCursorBefore);
        oSetUILabelTextCalls(&m_oLabelCallsBefore);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        m_pGame.reset();
        m_oManager.m_vpDesktops.Clear();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    // The main menu as the root state pushes it: on the "Menu" layer, over
    // the game desktop's content.
    oCQ1MainMenuGs* PushMainMenu()
    {
        const oCUIWindow* pContent = m_pGame->GetUiDesktop()->GetLayerWindow(-1);
        auto* pMenu = oMetaNew<oCQ1MainMenuGs>();
        pMenu->SetDescription(&m_oScene,
                              oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\MainMenu.level.ot"), nullptr),
                              m_pGame->GetUiLayer(2), oCIntRect(0, 0, pContent->m_iWidth, pContent->m_iHeight));
        pMenu->SetExternalLoad(false);
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pMenu));
        return pMenu;
    }

    // One frame of the engine: the input module's actions, the UI manager,
    // the game.
    void Frame()
    {
        m_oTime.m_fDelta = 0.04f;
        m_oTime.m_fTotal += 0.04f;
        oGetActiveInputActions().Update(m_oTime.m_fDelta, m_oTime.m_fTotal);
        m_oManager.Update(m_oTime);
        m_pGame->Update(m_oTime);
    }
    // A key pressed for one frame and let go in the next.
    void Key(std::uint32_t a_uKey)
    {
        oInputSetKeyDown(a_uKey, true, 0.04f, m_oTime.m_fTotal + 0.04f);
        Frame();
        oInputSetKeyDown(a_uKey, false, 0.04f, m_oTime.m_fTotal + 0.04f);
        Frame();
    }
    // The mouse at the centre of the window (desktop pixels), the left
    // button as given.
    void Mouse(const oCUIWindow* a_pWindow, bool a_bPressed = false, bool a_bReleased = false)
    {
        ASSERT_NE(a_pWindow, nullptr);
        // The menus hide the cursor when they enter; the root state shows it
        // again every frame while the player uses the mouse.
        oSetCursorHiddenRequest(0);
        std::int32_t iX = 0, iY = 0;
        a_pWindow->GetRootPosition(iX, iY);
        oSUIMouseState oMouse;
        oSUIMouseButton& rLeft = oMouse.m_aButtons[oSUIMouseState::Left];
        rLeft.m_bPressed = a_bPressed;
        rLeft.m_bDown = a_bPressed;
        rLeft.m_bReleased = a_bReleased;
        m_oManager.RouteMouse(&m_oDesktop, iX + a_pWindow->m_iWidth / 2, iY + a_pWindow->m_iHeight / 2, &oMouse);
    }
    void Click(const oCUIWindow* a_pWindow)
    {
        Mouse(a_pWindow);
        Mouse(a_pWindow, true, false);
        Mouse(a_pWindow, false, true);
        Frame();
    }
    enum class oEInput
    {
        Keys,
        Mouse,
        Pad,
    };
    void WalkToTheGame(oEInput a_eInput);
    oCQ1DifficultySelectMenuGs* TopDifficultyMenu() const
    {
        return dynamic_cast<oCQ1DifficultySelectMenuGs*>(m_pGame->GetTopState());
    }

    oCResourcesTestTree m_oTree;
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    std::unique_ptr<oCQ1Game> m_pGame;
    oCQ1GameScene m_oScene;
    oCQ1LegacyInputBridge* m_pBridge = nullptr;
    oSTime m_oTime;
    std::int32_t m_iCursorBefore = 0;
    oSUILabelTextCalls m_oLabelCallsBefore;
};
} // namespace

// The main menu's "MENU" zone holds the seven button frames, each a
// navigable whose game button listens to it. Without a save, "New game" has
// the focus; the arrow keys (and the pad's cross) step past the disabled "Load", the hidden
// "Chapters" and the disabled "Continue", and the selector follows the
// focus; the mouse focuses the row it enters (not a disabled one).
TEST_F(oCQ1SampleMenusTest, TheMainMenuIsWalkedByKeysPadAndMouse)
{
    using M = oCQ1MainMenuGs;
    oCQ1MainMenuGs* pMenu = PushMainMenu();
    oCUINavigableZone* pZone = pMenu->GetMenuZone();
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(pZone->GetNavigables().Count(), std::uint32_t(M::ButtonCount));
    oCUINavigable* apRows[M::ButtonCount] = {};
    for (std::uint32_t i = 0; i < M::ButtonCount; ++i)
    {
        apRows[i] = dynamic_cast<oCUINavigable*>(pMenu->GetButtonFrame(static_cast<M::EButton>(i)));
        ASSERT_NE(apRows[i], nullptr) << M::ButtonNames[i];
        EXPECT_EQ(pZone->GetNavigables()[i], apRows[i]) << M::ButtonNames[i];
        auto* pButton = dynamic_cast<oCUIGameButton*>(apRows[i]->FindDescendant("BUTTON"));
        ASSERT_NE(pButton, nullptr) << M::ButtonNames[i];
        EXPECT_EQ(pButton->GetNavigable(), static_cast<oINavigableListenerHost*>(apRows[i])) << M::ButtonNames[i];
    }
    EXPECT_EQ(apRows[M::New]->GetNeighbour(oCUINavigable::Down), apRows[M::Load]) << "linked by name";
    EXPECT_EQ(pZone->GetFocus(), apRows[M::New]);
    EXPECT_EQ(pMenu->GetSelectedFrame(), apRows[M::New]);
    const oCUIWindow* pSelector = pMenu->GetHolder().FindElement("SELECTOR");
    ASSERT_NE(pSelector, nullptr);

    struct oSStep
    {
        const char* m_pcWhat;
        std::uint32_t m_uKey; // 0: the mouse enters m_eMouse's row
        M::EButton m_eMouse;
        M::EButton m_eFocused;
    };
    const oSStep aSteps[] = {
        {"down past load and chapters", oQ1KeyBindings::KeyDown, M::New, M::Settings},
        {"down", oQ1KeyBindings::KeyDown, M::New, M::Credit},
        {"down", oQ1KeyBindings::KeyDown, M::New, M::Quit},
        {"down at the last row", oQ1KeyBindings::KeyDown, M::New, M::Quit},
        {"up", oQ1KeyBindings::KeyUp, M::New, M::Credit},
        {"the pad's up", oQ1KeyBindings::PadDpadUp, M::New, M::Settings},
        {"the pad's down", oQ1KeyBindings::PadDpadUp + 1, M::New, M::Credit},
        {"mouse on settings", 0, M::Settings, M::Settings},
        {"mouse on the disabled continue", 0, M::Continue, M::Settings},
        {"up past chapters and load", oQ1KeyBindings::KeyUp, M::New, M::New},
        {"up past the disabled continue", oQ1KeyBindings::KeyUp, M::New, M::New},
        {"mouse on quit", 0, M::Quit, M::Quit},
    };
    for (const oSStep& rStep : aSteps)
    {
        if (rStep.m_uKey != 0)
            Key(rStep.m_uKey);
        else
        {
            Mouse(apRows[rStep.m_eMouse]);
            Frame();
        }
        EXPECT_EQ(pZone->GetFocus(), apRows[rStep.m_eFocused]) << rStep.m_pcWhat;
        EXPECT_EQ(pMenu->GetSelectedFrame(), apRows[rStep.m_eFocused]) << rStep.m_pcWhat;
        EXPECT_EQ(pSelector->GetRect().m_iY, apRows[rStep.m_eFocused]->GetRect().m_iY) << rStep.m_pcWhat;
        EXPECT_EQ(m_pGame->GetTopState(), pMenu) << rStep.m_pcWhat;
    }
}

// The shown rows of the sample's main menu stand one under the other (the
// hidden chapters row leaves no gap), centred in the zone, and the panel
// behind them is a nine-slice frame, whose rim keeps its screen size.
TEST_F(oCQ1SampleMenusTest, TheMainMenuRowsLeaveNoGapForTheHiddenOneInAFramedPanel)
{
    using M = oCQ1MainMenuGs;
    oCQ1MainMenuGs* pMenu = PushMainMenu();
    oCUINavigableZone* pZone = pMenu->GetMenuZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_FALSE(pMenu->GetButtonFrame(M::Chapters)->IsVisible());
    std::int64_t iTop = -1, iBottom = 0;
    const oCUIWindow* pPrevious = nullptr;
    for (std::uint32_t i = 0; i < M::ButtonCount; ++i)
    {
        const oCUIWindow* pRow = pMenu->GetButtonFrame(static_cast<M::EButton>(i));
        ASSERT_NE(pRow, nullptr) << M::ButtonNames[i];
        if (!pRow->IsVisible())
            continue;
        ASSERT_GT(pRow->m_iHeight, 0) << M::ButtonNames[i];
        if (pPrevious)
            EXPECT_EQ(pRow->m_iY, pPrevious->m_iY + pPrevious->m_iHeight) << M::ButtonNames[i] << " right under the row above";
        else
            iTop = pRow->m_iY;
        iBottom = std::int64_t(pRow->m_iY) + pRow->m_iHeight;
        pPrevious = pRow;
    }
    // Centred: the margins above and below differ by a pixel at most.
    EXPECT_LE(std::abs((pZone->m_iHeight - iBottom) - iTop), 1) << "the rows centred in the zone";
    EXPECT_NE(dynamic_cast<const oCUISplitPicture*>(pMenu->GetHolder().FindElement("PANEL")), nullptr)
        << "the panel is a nine-slice frame";
}

// "New game" pressed by the validate key, the pad's validate button or a
// click opens the difficulty menu, whose zone starts on normal; the arrow keys and the mouse move its
// focus (never onto the locked extreme), and the validate key or a click
// chooses the focused entry, which becomes the scene's difficulty, and the
// main menu starts the game.
void oCQ1SampleMenusTest::WalkToTheGame(oEInput a_eInput)
{
    const bool bMouse = a_eInput == oEInput::Mouse;
    const bool bPad = a_eInput == oEInput::Pad;
    const std::uint32_t uRight = bPad ? oQ1KeyBindings::PadDpadUp + 3 : oQ1KeyBindings::KeyRight;
    const std::uint32_t uValidate = bPad ? oQ1KeyBindings::PadQuadDown : oQ1KeyBindings::KeyReturn;
    oCQ1MainMenuGs* pMenu = PushMainMenu();
    if (bMouse)
        Click(pMenu->GetButtonFrame(oCQ1MainMenuGs::New));
    else
        Key(uValidate);
    oCQ1DifficultySelectMenuGs* pDifficulty = TopDifficultyMenu();
    ASSERT_NE(pDifficulty, nullptr);
    auto* pZone = dynamic_cast<oCUINavigableZone*>(pDifficulty->GetHolder().FindElement("DIFFICULTIES_FRAME"));
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(pZone->GetNavigables().Count(), 4u);
    EXPECT_EQ(pZone->GetFocus(), pDifficulty->GetEntry(1));
    EXPECT_EQ(pDifficulty->GetFocused(), 1);

    Key(uRight);
    EXPECT_EQ(pDifficulty->GetFocused(), 2) << "hard";
    Key(uRight);
    EXPECT_EQ(pDifficulty->GetFocused(), 2) << "extreme is locked";
    Mouse(pDifficulty->GetEntry(3));
    Frame();
    EXPECT_EQ(pDifficulty->GetFocused(), 2) << "the mouse on the locked extreme";
    Mouse(pDifficulty->GetEntry(0));
    Frame();
    EXPECT_EQ(pDifficulty->GetFocused(), 0) << "the mouse on easy";
    EXPECT_EQ(pZone->GetFocus(), pDifficulty->GetEntry(0));
    Key(uRight);
    EXPECT_EQ(pDifficulty->GetFocused(), 1) << "normal";
    const std::int32_t iChosen = bMouse ? 2 : 1;
    if (bMouse)
        Click(pDifficulty->GetEntry(2));
    else
        Key(uValidate);
    // Behind the main menu's launch screen: 0.6 s of fade and show, then
    // its load point (bounded).
    for (int i = 0; i < 100 && !dynamic_cast<oCQ1PlayGs*>(m_pGame->GetTopState()); ++i)
        Frame();
    EXPECT_EQ(m_oScene.GetDifficulty(), iChosen);
    auto* pPlay = dynamic_cast<oCQ1PlayGs*>(m_pGame->GetTopState());
    ASSERT_NE(pPlay, nullptr);
    EXPECT_EQ(pPlay->GetParent(), pMenu);
    EXPECT_FALSE(pPlay->m_bLaunchLoad);
    EXPECT_FALSE(pPlay->m_bLaunchContinue);
}

TEST_F(oCQ1SampleMenusTest, ByKeysNewGameAndNormalStartTheGame)
{
    WalkToTheGame(oEInput::Keys);
}

TEST_F(oCQ1SampleMenusTest, ByPadNewGameAndNormalStartTheGame)
{
    WalkToTheGame(oEInput::Pad);
}

TEST_F(oCQ1SampleMenusTest, ByMouseNewGameAndHardStartTheGame)
{
    WalkToTheGame(oEInput::Mouse);
}
