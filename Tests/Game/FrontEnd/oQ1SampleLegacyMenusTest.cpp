#include "Game/FrontEnd/oCQ1ComboMenuGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"
#include "Game/FrontEnd/oCQ1TutorialGs.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Kernel/Math/oCIntRect.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "oSampleComboMenuLevel.h"
#include "oSampleTutorialLevel.h"
#include "oSampleFrontEndLevels.h"
#include "oSampleHudLevel.h"
#include "oSampleMainMenu.h"
#include "oSamplePauseMenuLevels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The sample's pause menu, combo menu and tutorial as the writer writes them, with
// the writer's legacy texts, under a game whose UI desktop sits in the UI
// manager's desktop; keys reach the menus through the legacy bridge.
class oQ1SampleLegacyMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sSaveFolderBefore = oSSaveSystem::Get().GetSaveFolder();
        m_oSaveFolder = std::filesystem::temp_directory_path() / ("korvel-combo-menu-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_oSaveFolder);
        oSSaveSystem::Get().SetSaveFolder(oCString(oSStringRef(m_oSaveFolder.string() + "/")));
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteFrontEndLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWritePauseMenuLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteComboMenuLevel(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteLegacyTexts(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteTutorialLevel(m_oTree.Root()));
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        m_bTexts = oQ1LegacyTexts::LoadLegacyTexts();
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
        oQ1LegacyTexts::ReleaseLegacyTexts();
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        m_pGame.reset();
        m_oManager.m_vpDesktops.Clear();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        oSSaveSystem::Get().SetSaveFolder(m_sSaveFolderBefore);
        std::error_code oError;
        std::filesystem::remove_all(m_oSaveFolder, oError);
    }

    void Frame()
    {
        m_oTime.m_fDelta = 0.04f;
        m_oTime.m_fTotal += 0.04f;
        oGetActiveInputActions().Update(m_oTime.m_fDelta, m_oTime.m_fTotal);
        m_oManager.Update(m_oTime);
        m_pGame->Update(m_oTime);
    }
    void Key(std::uint32_t a_uKey)
    {
        oInputSetKeyDown(a_uKey, true, 0.04f, m_oTime.m_fTotal + 0.04f);
        Frame();
        oInputSetKeyDown(a_uKey, false, 0.04f, m_oTime.m_fTotal + 0.04f);
        Frame();
    }
    // The program's walk: the pause menu, Down to its combos entry (the
    // sample's fourth), Return.
    oCQ1ComboMenuGs* OpenFromPause()
    {
        auto* pPause = oMetaNew<oCQ1PauseMenuGs>();
        pPause->m_pGameScene = &m_oScene;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pPause));
        Frame();
        for (int i = 0; i < 3; ++i)
            Key(oQ1KeyBindings::KeyDown);
        EXPECT_EQ(pPause->GetFocused(), oCQ1PauseMenuGs::Combos);
        Key(oQ1KeyBindings::KeyReturn);
        Frame();
        return dynamic_cast<oCQ1ComboMenuGs*>(m_pGame->GetTopState());
    }
    static bool Shown(const oCUIWindow* a_pWindow) { return a_pWindow && a_pWindow->IsVisible(); }
    static float Alpha(const oCUIWindow* a_pWindow)
    {
        const auto* pPicture = dynamic_cast<const oCUIPicture*>(a_pWindow);
        return pPicture ? pPicture->m_oTint.m_fA : -1.0f;
    }
    static oCUIWindow* Element(oCQ1ComboMenuGs* a_pMenu, const char* a_pName)
    {
        return a_pMenu->GetHolder().FindElement(a_pName);
    }
    static std::string Text(oCQ1ComboMenuGs* a_pMenu, const char* a_pName)
    {
        const oCUIWindow* pWindow = Element(a_pMenu, a_pName);
        return pWindow ? std::string(pWindow->GetText().GetText()) : std::string("<none>");
    }
    oCQ1TutorialGs* PushPopup(std::int32_t a_iCategory, oCUIWindow* a_pTree = nullptr)
    {
        auto* pTutorial = oMetaNew<oCQ1TutorialGs>();
        pTutorial->SetTutorialPage(a_iCategory);
        pTutorial->m_bShowMainBackground = false;
        if (a_pTree)
            EXPECT_TRUE(pTutorial->GetHolder().AttachWindow(nullptr, a_pTree));
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pTutorial));
        return pTutorial;
    }
    bool IsOnStack(const oIGameState* a_pState) const
    {
        for (const oIGameState* pState = m_pGame->GetTopState(); pState; pState = pState->GetParent())
            if (pState == a_pState)
                return true;
        return false;
    }
    void FeedFlags(std::uint32_t a_uFlags)
    {
        oSQ1LegacyInterface oLegacy;
        oLegacy.m_uComboFlags = a_uFlags;
        oQ1HudFeed::FeedComboMenu(oLegacy);
    }

    oCResourcesTestTree m_oTree;
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    std::unique_ptr<oCQ1Game> m_pGame;
    oCQ1GameScene m_oScene;
    oCQ1LegacyInputBridge* m_pBridge = nullptr;
    oSTime m_oTime;
    std::int32_t m_iCursorBefore = 0;
    bool m_bTexts = false;
    oCString m_sSaveFolderBefore;
    std::filesystem::path m_oSaveFolder;
};
} // namespace

// The pause menu's combos entry opens the combo menu (made by its class
// identifier): with nothing learned every combo shows its lock, the right
// panel shows combo 0 locked, combo 0's background is opaque; Escape closes
// it back to the pause menu, and it is no longer the active combo menu.
TEST_F(oQ1SampleLegacyMenusTest, ThePauseMenuOpensItAndWithNothingLearnedEveryLockShows)
{
    ASSERT_NE(oFindMetaClassById(oCQ1ComboMenuGs::ClassId), nullptr);
    oCQ1ComboMenuGs* pMenu = OpenFromPause();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(oCQ1ComboMenuGs::GetActive(), pMenu);
    EXPECT_TRUE(pMenu->m_bShowMainBackground);
    Frame();
    EXPECT_EQ(pMenu->GetCurrent(), 0);
    for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(pMenu->GetComboWindow(i), nullptr);
        EXPECT_TRUE(Shown(pMenu->GetComboPart(i, "PICTURE_LOCK")));
        EXPECT_FLOAT_EQ(Alpha(pMenu->GetComboPart(i, "BACKGROUND")), i == 0 ? 1.0f : 0.0f);
    }
    EXPECT_TRUE(Shown(Element(pMenu, "DESC_LOCK")));
    EXPECT_TRUE(Shown(Element(pMenu, "COMBO_PICTURE_LOCK")));
    EXPECT_TRUE(Shown(Element(pMenu, "COMBO_ICON_LOCK")));
    EXPECT_FALSE(Shown(Element(pMenu, "DESC_UNLOCK")));
    EXPECT_TRUE(Shown(Element(pMenu, "MAIN_BG")));
    // The input label draws through the menu's icon hooks.
    const auto* pInput = dynamic_cast<const oCUILabel*>(Element(pMenu, "COMBO_INPUT"));
    ASSERT_NE(pInput, nullptr);
    EXPECT_EQ(pInput->m_pCharFilter, &pMenu->GetTextHooks());
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_NE(dynamic_cast<oCQ1PauseMenuGs*>(m_pGame->GetTopState()), nullptr);
    EXPECT_EQ(oCQ1ComboMenuGs::GetActive(), nullptr);
}

// The focus walks the three rows of two; each move makes the new combo's
// background opaque and the old one's clear, and the right panel follows:
// combo 5 shows the name text 17, the input text 886, its template's
// description and its large picture's texture. Focusing the current combo
// again changes nothing.
TEST_F(oQ1SampleLegacyMenusTest, TheFocusedComboFillsTheRightPanel)
{
    ASSERT_TRUE(m_bTexts);
    oCQ1ComboMenuGs* pMenu = OpenFromPause();
    ASSERT_NE(pMenu, nullptr);
    Frame();
    struct oSStep
    {
        std::uint32_t m_uKey;
        std::int32_t m_iCombo;
    };
    const oSStep aSteps[] = {{oQ1KeyBindings::KeyRight, 1}, {oQ1KeyBindings::KeyDown, 3},
                             {oQ1KeyBindings::KeyLeft, 2},  {oQ1KeyBindings::KeyDown, 4},
                             {oQ1KeyBindings::KeyRight, 5}, {oQ1KeyBindings::KeyDown, 5}};
    for (const oSStep& rStep : aSteps)
    {
        Key(rStep.m_uKey);
        SCOPED_TRACE(rStep.m_iCombo);
        ASSERT_EQ(pMenu->GetCurrent(), rStep.m_iCombo);
        for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
            EXPECT_FLOAT_EQ(Alpha(pMenu->GetComboPart(i, "BACKGROUND")), i == rStep.m_iCombo ? 1.0f : 0.0f) << i;
        const oCQ1ComboMenuGs::oSCombo& rCombo = oCQ1ComboMenuGs::Combos[rStep.m_iCombo];
        EXPECT_EQ(Text(pMenu, "COMBO_TITLE"), oQ1LegacyTexts::GetLegacyText(rCombo.m_iNameText).GetText());
        EXPECT_EQ(Text(pMenu, "COMBO_INPUT"), oQ1LegacyTexts::GetLegacyText(rCombo.m_iInputText).GetText());
        const oCUIWindow* pTemplate = Element(pMenu, rCombo.m_pTemplate);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_EQ(Text(pMenu, "COMBO_DESC"), pTemplate->FindDescendant("DESC_LABEL")->GetText().GetText());
        const auto* pLarge = dynamic_cast<const oCUIPicture*>(pTemplate->FindDescendant("LARGE_PICTURE"));
        const auto* pIcon = dynamic_cast<const oCUIPicture*>(Element(pMenu, "COMBO_ICON"));
        ASSERT_NE(pLarge, nullptr);
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(pIcon->GetTexture(), pLarge->GetTexture());
        const auto* pPicture = dynamic_cast<const oCUIPicture*>(pMenu->GetComboPart(rStep.m_iCombo, "PICTURE"));
        EXPECT_EQ(dynamic_cast<const oCUIPicture*>(Element(pMenu, "COMBO_PICTURE"))->GetTexture(),
                  pPicture->GetTexture());
    }
    EXPECT_EQ(oCQ1ComboMenuGs::Combos[5].m_iNameText, 17);
    EXPECT_EQ(oCQ1ComboMenuGs::Combos[5].m_iInputText, 886);
    EXPECT_EQ(Text(pMenu, "COMBO_TITLE"), "Great Leap");
    // The jump's and the attack's key pictures (U+00BE, U+00BC).
    EXPECT_EQ(Text(pMenu, "COMBO_INPUT"), "\xC2\xBE then \xC2\xBC with both heroes");
    pMenu->OnComboFocused(5);
    pMenu->OnComboFocused(-1);
    pMenu->OnComboFocused(6);
    EXPECT_EQ(pMenu->GetCurrent(), 5);
    EXPECT_FLOAT_EQ(Alpha(pMenu->GetComboPart(5, "BACKGROUND")), 1.0f);
}

// The feed writes the open menu's unlocked flags from the legacy combo
// flags (bit i, combo i; bits past 5 ignored): a combo learned while the
// menu is open loses its lock at the next update, the current combo's panel
// shows it learned; the feed leaves a menu under another state alone.
TEST_F(oQ1SampleLegacyMenusTest, ACombosLearnedWhileOpenLosesItsLock)
{
    oCQ1ComboMenuGs* pMenu = OpenFromPause();
    ASSERT_NE(pMenu, nullptr);
    Frame();
    struct oSCase
    {
        std::uint32_t m_uFlags;
        bool m_abLocked[oCQ1ComboMenuGs::ComboCount];
    };
    const oSCase aCases[] = {{0x01u, {false, true, true, true, true, true}},
                             {0x24u, {true, true, false, true, true, false}},
                             {0xFFFFFFC0u, {true, true, true, true, true, true}},
                             {0x3Fu, {false, false, false, false, false, false}}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uFlags);
        FeedFlags(rCase.m_uFlags);
        Frame();
        for (std::int32_t i = 0; i < oCQ1ComboMenuGs::ComboCount; ++i)
        {
            EXPECT_EQ(pMenu->IsUnlocked(i), !rCase.m_abLocked[i]) << i;
            EXPECT_EQ(Shown(pMenu->GetComboPart(i, "PICTURE_LOCK")), rCase.m_abLocked[i]) << i;
        }
        EXPECT_EQ(Shown(Element(pMenu, "DESC_UNLOCK")), !rCase.m_abLocked[0]);
        EXPECT_EQ(Shown(Element(pMenu, "DESC_LOCK")), rCase.m_abLocked[0]);
        EXPECT_EQ(Shown(Element(pMenu, "COMBO_ICON_LOCK")), rCase.m_abLocked[0]);
    }
    // Covered by a state above, the menu may not update: the feed skips it.
    auto* pAbove = oMetaNew<oCQ1PauseMenuGs>();
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pAbove));
    ASSERT_FALSE(pMenu->MayUpdate());
    FeedFlags(0);
    EXPECT_TRUE(pMenu->IsUnlocked(0));
    // Without an open menu the feed does nothing.
    m_pGame->PopAllStates(m_oTime);
    EXPECT_EQ(oCQ1ComboMenuGs::GetActive(), nullptr);
    FeedFlags(0x3Fu);
}

// Pop-up mode over the sample's third category (4 pages): only its first
// page shows; Cancel on page 0 does nothing; Validate steps forward (the
// page left takes "Popup_Show_Out", the new one "Popup_Show_In"); Cancel on
// page 2 goes back to page 1 with the two animations swapped; the end
// prompt shows on the last page only, and validating it closes the
// tutorial. The HUD feed's tutorial flag is set while it is entered.
TEST_F(oQ1SampleLegacyMenusTest, APopUpCategoryPagesForwardAndBackAndClosesAfterItsLastPage)
{
    oCQ1TutorialGs* pTutorial = PushPopup(2);
    ASSERT_EQ(pTutorial->GetCategoryCount(), 3u);
    EXPECT_EQ(pTutorial->GetPageCount(0), 3u);
    EXPECT_EQ(pTutorial->GetPageCount(1), 2u);
    ASSERT_EQ(pTutorial->GetPageCount(2), 4u);
    ASSERT_NE(pTutorial->GetShowInAnim(), nullptr);
    ASSERT_NE(pTutorial->GetShowOutAnim(), nullptr);
    EXPECT_TRUE(oQ1HudFeed::GetFlags().m_bTutorialShown);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t p = 0; p < pTutorial->GetPageCount(c); ++p)
            EXPECT_EQ(Shown(pTutorial->GetPageWindow(c, p)), c == 2 && p == 0) << c << " " << p;
    EXPECT_FALSE(Shown(pTutorial->GetHolder().FindElement("CATEG_FRAME")));
    EXPECT_FALSE(Shown(pTutorial->GetHolder().FindElement("BLACK")));
    EXPECT_TRUE(Shown(pTutorial->GetPagePrompts().m_pSelectFrame));
    EXPECT_FALSE(Shown(pTutorial->GetEndPrompts().m_pSelectFrame));
    Frame();
    Key(oQ1KeyBindings::KeyEscape);
    EXPECT_EQ(pTutorial->GetPage(), 0u);
    EXPECT_TRUE(IsOnStack(pTutorial));
    Key(oQ1KeyBindings::KeyReturn);
    Key(oQ1KeyBindings::KeyReturn);
    ASSERT_EQ(pTutorial->GetPage(), 2u);
    EXPECT_EQ(pTutorial->GetPageTransition(2, 1), pTutorial->GetShowOutAnim());
    EXPECT_EQ(pTutorial->GetPageTransition(2, 2), pTutorial->GetShowInAnim());
    Key(oQ1KeyBindings::KeyEscape);
    ASSERT_EQ(pTutorial->GetPage(), 1u);
    EXPECT_EQ(pTutorial->GetPageTransition(2, 2), pTutorial->GetShowInAnim());
    EXPECT_EQ(pTutorial->GetPageTransition(2, 1), pTutorial->GetShowOutAnim());
    EXPECT_TRUE(pTutorial->GetPageWindow(2, 1)->IsVisible());
    EXPECT_FALSE(pTutorial->GetPageWindow(2, 2)->IsVisible());
    Key(oQ1KeyBindings::KeyReturn);
    Key(oQ1KeyBindings::KeyReturn);
    ASSERT_EQ(pTutorial->GetPage(), 3u);
    EXPECT_FALSE(Shown(pTutorial->GetPagePrompts().m_pSelectFrame));
    EXPECT_TRUE(Shown(pTutorial->GetEndPrompts().m_pSelectFrame));
    EXPECT_TRUE(IsOnStack(pTutorial));
    Key(oQ1KeyBindings::KeyReturn);
    Frame();
    EXPECT_FALSE(IsOnStack(pTutorial));
    EXPECT_FALSE(oQ1HudFeed::GetFlags().m_bTutorialShown);
}

// A pop-up category the level does not have closes at the first update,
// and so does a one-page category at its first Validate; a page without
// "DESC_2" is accepted and its "DESC_1" takes the text hooks.
TEST_F(oQ1SampleLegacyMenusTest, APopUpPastTheLastCategoryClosesAtOnceAndAOnePageOneAtItsFirstValidate)
{
    // The game scene's opening names the category: a pop-up without the
    // menu background or a result callback.
    {
        oCQ1TutorialGs oOpened;
        oOpened.m_bBrowseMode = true;
        oOpened.SetTutorialPage(1);
        EXPECT_EQ(oOpened.GetCategory(), 1u);
        EXPECT_FALSE(oOpened.m_bBrowseMode);
        EXPECT_FALSE(oOpened.m_bShowMainBackground);
        EXPECT_FALSE(oOpened.m_bUseResultCallback);
    }
    for (std::int32_t iCategory : {3, -1, 0x7FFFFFFF})
    {
        oCQ1TutorialGs* pTutorial = PushPopup(iCategory);
        Frame();
        Frame();
        EXPECT_FALSE(IsOnStack(pTutorial)) << iCategory;
    }
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pCenter = pRoot->CreateChild<oCUIWindow>();
    pCenter->SetName("CENTER_FRAME");
    auto* pPage = pCenter->CreateChild<oCUIWindow>()->CreateChild<oCUIWindow>();
    auto* pDesc = pPage->CreateChild<oCUILabel>();
    pDesc->SetName("DESC_1");
    pRoot->SetVisible(true, true);
    oCQ1TutorialGs* pTutorial = PushPopup(0, pRoot);
    ASSERT_EQ(pTutorial->GetPageCount(0), 1u);
    EXPECT_EQ(pDesc->m_pCharFilter, &pTutorial->GetTextHooks());
    EXPECT_TRUE(pPage->IsVisible());
    Frame();
    EXPECT_TRUE(IsOnStack(pTutorial));
    Key(oQ1KeyBindings::KeyReturn);
    Frame();
    EXPECT_FALSE(IsOnStack(pTutorial));
}

// Browse mode from the pause menu's tutorial entry over the sample's 3, 2
// and 4 pages: nine page buttons labelled 0 to 8, each a ninth of the zone
// wide, button 0 selected; pressing button 4 shows page 1 of category 1
// (the first page hidden, the colours moved); Validate does nothing and
// Cancel closes the tutorial back to the pause menu.
TEST_F(oQ1SampleLegacyMenusTest, BrowseModeHasAButtonPerPageAndButtonFourShowsTheSecondCategorysSecondPage)
{
    auto* pPause = oMetaNew<oCQ1PauseMenuGs>();
    pPause->m_pGameScene = &m_oScene;
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pPause));
    Frame();
    for (int i = 0; i < 4; ++i)
        Key(oQ1KeyBindings::KeyDown);
    ASSERT_EQ(pPause->GetFocused(), oCQ1PauseMenuGs::Tutorial);
    Key(oQ1KeyBindings::KeyReturn);
    auto* pTutorial = dynamic_cast<oCQ1TutorialGs*>(m_pGame->GetTopState());
    ASSERT_NE(pTutorial, nullptr);
    EXPECT_TRUE(pTutorial->m_bBrowseMode);
    EXPECT_TRUE(Shown(pTutorial->GetHolder().FindElement("CATEG_FRAME")));
    const oCTVector<oCUIWindow*>& rvButtons = pTutorial->GetPageButtons();
    ASSERT_EQ(rvButtons.Count(), 9u);
    const oCUIWindow* pZone = pTutorial->GetHolder().FindElement("CATEGORIES_FRAME");
    ASSERT_NE(pZone, nullptr);
    const std::int32_t iWidth = pZone->m_iWidth / 9;
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(rvButtons[i]->FindDescendant("LABEL")->GetText().GetText()), std::to_string(i));
        EXPECT_EQ(rvButtons[i]->m_iWidth, iWidth);
        EXPECT_EQ(rvButtons[i]->m_iX, iWidth * std::int32_t(i));
        EXPECT_TRUE(rvButtons[i]->IsVisible());
    }
    EXPECT_EQ(pTutorial->GetSelectedButton(), rvButtons[0]);
    EXPECT_FLOAT_EQ(dynamic_cast<oCUIPicture*>(rvButtons[0]->FindDescendant("BG"))->m_oTint.m_fR, 1.0f);
    EXPECT_TRUE(pTutorial->GetPageWindow(0, 0)->IsVisible());
    auto* pButton = dynamic_cast<oCUIGameButton*>(rvButtons[4]->FindDescendant("BUTTON"));
    ASSERT_NE(pButton, nullptr);
    pButton->Press();
    EXPECT_EQ(pTutorial->GetCategory(), 1u);
    EXPECT_EQ(pTutorial->GetPage(), 1u);
    EXPECT_TRUE(pTutorial->GetPageWindow(1, 1)->IsVisible());
    EXPECT_FALSE(pTutorial->GetPageWindow(0, 0)->IsVisible());
    EXPECT_EQ(pTutorial->GetSelectedButton(), rvButtons[4]);
    EXPECT_FLOAT_EQ(dynamic_cast<oCUIPicture*>(rvButtons[0]->FindDescendant("BG"))->m_oTint.m_fR, 0.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<oCUIPicture*>(rvButtons[4]->FindDescendant("BG"))->m_oTint.m_fR, 1.0f);
    // The pointer over a button that is not the selected one reddens its
    // label; the selected one keeps its colour.
    pTutorial->OnPageButtonHovered(dynamic_cast<oCUIGameButton*>(rvButtons[2]->FindDescendant("BUTTON")));
    pTutorial->OnPageButtonHovered(pButton);
    EXPECT_FLOAT_EQ(rvButtons[2]->FindDescendant("LABEL")->m_oTextColor.m_fG, 0.17f);
    EXPECT_FLOAT_EQ(rvButtons[4]->FindDescendant("LABEL")->m_oTextColor.m_fR, 0.17f);
    pTutorial->OnPageButtonNormal(dynamic_cast<oCUIGameButton*>(rvButtons[2]->FindDescendant("BUTTON")));
    EXPECT_FLOAT_EQ(rvButtons[2]->FindDescendant("LABEL")->m_oTextColor.m_fG, 1.0f);
    Frame();
    Key(oQ1KeyBindings::KeyReturn);
    EXPECT_EQ(m_pGame->GetTopState(), pTutorial);
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_EQ(m_pGame->GetTopState(), pPause);
}

// Browse mode over a level whose categories hold no page at all: the page
// buttons' width is the zone's divided by the page count, so none is built
// (and nothing shows); Cancel still closes the tutorial.
TEST_F(oQ1SampleLegacyMenusTest, BrowseModeWithNoPagesBuildsNoButtons)
{
    oC2dElementDesc oRoot;
    oRoot.m_sName = oCString("TUTORIAL_MENU");
    oSamplePlaceUiElement(oRoot, 0.5f, 0.5f, 1.0f, 1.0f);
    auto* pCenter = oSampleAddUiElement<oC2dElementDesc>(oRoot, "CENTER_FRAME");
    oSampleAddUiElement<oC2dElementDesc>(*pCenter, "CATEGORY_0");
    auto* pCategFrame = oSampleAddUiElement<oC2dElementDesc>(oRoot, "CATEG_FRAME");
    oSamplePlaceUiElement(*pCategFrame, 0.5f, 0.9f, 1.0f, 0.1f);
    oSamplePlaceUiElement(*oSampleAddUiElement<oCUINavigableZoneDesc>(*pCategFrame, "CATEGORIES_FRAME"), 0.5f, 0.5f,
                          1.0f, 1.0f);
    auto* pTemplate = oSampleAddUiElement<oCUINavigableDesc>(*pCategFrame, "CATEG_BUTTON_TEMPLATE");
    oSampleAddUiElement<oC2dLabelDesc>(*pTemplate, "LABEL");
    oSampleAddUiElement<oCUIGameButtonDesc>(*pTemplate, "BUTTON");
    auto* pTutorial = oMetaNew<oCQ1TutorialGs>();
    pTutorial->m_bBrowseMode = true;
    pTutorial->GetHolder().BuildFromDesc(nullptr, &oRoot, nullptr, oCIntRect(0, 0, 800, 600));
    ASSERT_NE(pTutorial->GetHolder().GetRootWindow(), nullptr);
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pTutorial));
    EXPECT_EQ(pTutorial->GetCategoryCount(), 1u);
    EXPECT_EQ(pTutorial->GetPageCount(0), 0u);
    EXPECT_TRUE(pTutorial->GetPageButtons().IsEmpty());
    Frame();
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_FALSE(IsOnStack(pTutorial));
}
