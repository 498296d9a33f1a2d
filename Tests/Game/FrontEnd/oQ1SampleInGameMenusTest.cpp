#include "Game/FrontEnd/oCQ1Cheat_SaveSelectMenuGs.h"
#include "Game/FrontEnd/oCQ1GameOptionsMenuGs.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oInputMode.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/Game/oCOptionsMenuLanguageElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuRatioElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuToggleElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "oSampleFrontEndLevels.h"
#include "oSampleMainMenu.h"
#include "oSampleOptionLines.h"
#include "oSamplePauseMenuLevels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
using oEntry = oCQ1PauseMenuGs::EEntry;

// The sample's pause menu and options menu as the writer writes them, under
// a game whose UI desktop sits in the UI manager's desktop, over a game
// scene with its saves; keys go down in the input module and reach the
// menus through the legacy bridge's navigation actions.
class oCQ1SampleInGameMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings the menus save go to a folder of the test's.
        m_sSaveFolderBefore = oSSaveSystem::Get().GetSaveFolder();
        m_oSaveFolder = std::filesystem::temp_directory_path() / ("korvel-ingame-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_oSaveFolder);
        oSSaveSystem::Get().SetSaveFolder(oCString(oSStringRef(m_oSaveFolder.string() + "/")));
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteFrontEndLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteOptionLines(m_oTree.Root()));
        ASSERT_TRUE(oSampleWritePauseMenuLevels(m_oTree.Root()));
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
        m_pBridge = oCQ1LegacyInputBridge::Get();
        ASSERT_NE(m_pBridge, nullptr);
        m_pBridge->RebuildActions();
        m_pBridge->ActivateActions();
        m_pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext());
        ASSERT_NE(m_pSaves, nullptr);
        m_pSettings = m_pSaves->GetQ1Settings();
        ASSERT_NE(m_pSettings, nullptr);
        oSubscribeCallback(m_pSaves->m_vRequestStarted, this,
                           &oSCallback::CallMethod<&oCQ1SampleInGameMenusTest::OnSaveStarted, oCQ1SampleInGameMenusTest>);
    }
    void TearDown() override
    {
        if (m_pSaves)
            oRemoveCallback(m_pSaves->m_vRequestStarted, oSCallback::Bind<&oCQ1SampleInGameMenusTest::OnSaveStarted>(this));
        if (m_pGame)
            m_pGame->PopAllStates(m_oTime);
        if (m_pBridge)
            m_pBridge->DeactivateActions();
        oInputResetKeys();
        oSetCursorHiddenRequest(m_iCursorBefore);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        m_pGame.reset();
        m_oManager.m_vpDesktops.Clear();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        oCQ1GameOptionsMenuGs::s_pfnIsPlatformLanguage = [] { return false; };
        oSSaveSystem::Get().SetSaveFolder(m_sSaveFolderBefore);
        std::error_code oError;
        std::filesystem::remove_all(m_oSaveFolder, oError);
    }

    oCQ1PauseMenuGs* PushPauseMenu()
    {
        auto* pMenu = oMetaNew<oCQ1PauseMenuGs>();
        pMenu->m_pGameScene = &m_oScene;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pMenu));
        return pMenu;
    }
    oCQ1GameOptionsMenuGs* PushOptions(bool a_bOfferLanguages)
    {
        auto* pMenu = oMetaNew<oCQ1GameOptionsMenuGs>();
        pMenu->m_pGameScene = &m_oScene;
        pMenu->m_bInGame = !a_bOfferLanguages;
        pMenu->m_bOfferLanguages = a_bOfferLanguages;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pMenu));
        return pMenu;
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
    void OnSaveStarted(oSSaveRequest* a_pRequest)
    {
        if (a_pRequest->m_eTarget == oESaveTarget::Settings && a_pRequest->m_eKind == oESaveRequestKind::Save)
            ++m_uStartedSaves;
    }
    // The settings saves started or waiting.
    std::uint32_t SettingsSaves() const
    {
        std::uint32_t uCount = m_uStartedSaves;
        for (std::uint32_t i = 0; i < m_pSaves->GetWaitingCount(); ++i)
            if (const oSSaveRequest* pRequest = m_pSaves->GetWaiting(i))
                uCount += pRequest->m_eTarget == oESaveTarget::Settings && pRequest->m_eKind == oESaveRequestKind::Save;
        return uCount;
    }

    oCResourcesTestTree m_oTree;
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    std::unique_ptr<oCQ1Game> m_pGame;
    oCQ1GameScene m_oScene;
    oCQ1LegacyInputBridge* m_pBridge = nullptr;
    oCQ1SavesSceneContext* m_pSaves = nullptr;
    oCQ1SettingsProfile* m_pSettings = nullptr;
    oSTime m_oTime;
    std::int32_t m_iCursorBefore = 0;
    std::uint32_t m_uStartedSaves = 0;
    oCString m_sSaveFolderBefore;
    std::filesystem::path m_oSaveFolder;
};
} // namespace

// The program's walk: Down moves from resume to the options entry (the
// sample's order), Return opens the options over the paused menu on its
// game tab; Escape leaves the options (nothing changed: no save), Escape
// again closes the pause menu.
TEST_F(oCQ1SampleInGameMenusTest, ThePauseMenuOpensTheOptionsAndBothCloseByKeys)
{
    oCQ1PauseMenuGs* pPause = PushPauseMenu();
    ASSERT_NE(pPause->GetMenu(), nullptr);
    EXPECT_FALSE(pPause->IsEntryShown(oEntry::Collection));
    EXPECT_TRUE(m_oScene.IsPaused());
    // The buttons are laid out to the widest label (labels given widths
    // here: the test has no text measure): every entry, the zone and its
    // groups that wide, the centre frame that plus the zone's margins, each
    // bar its label's width plus its margins, centred; laying out again (as
    // after a menu above closes) changes nothing.
    for (int i = 0; i < oCQ1PauseMenuGs::EntryCount; ++i)
        pPause->GetEntry(oEntry(i))->FindDescendant("LABEL")->m_iMinWidth = 50 + 10 * i;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        pPause->LayoutButtons();
        const oCUIWindow* pZone = pPause->GetMenu();
        const std::int32_t iWidth = 50 + 10 * (oCQ1PauseMenuGs::EntryCount - 1);
        EXPECT_EQ(pZone->m_iWidth, iWidth);
        const oCUIWindow* pCenter = pPause->GetHolder().FindElement("CENTER_FRAME");
        ASSERT_NE(pCenter, nullptr);
        EXPECT_EQ(pCenter->m_iWidth, iWidth + 2 * pZone->m_iX);
        for (int i = 0; i < oCQ1PauseMenuGs::EntryCount; ++i)
        {
            const oCUIWindow* pEntry = pPause->GetEntry(oEntry(i));
            SCOPED_TRACE(std::string(oCQ1PauseMenuGs::EntryNames[i]) + " pass " + std::to_string(iPass));
            EXPECT_EQ(pEntry->m_iWidth, iWidth);
            EXPECT_EQ(pEntry->GetParent()->m_iWidth, iWidth);
            const oCUIWindow* pBg = pEntry->FindDescendant("BG");
            EXPECT_EQ(pBg->m_iWidth, 50 + 10 * i + 2 * pBg->m_aiSpacings[oCUIWindow::SideLeft]);
            EXPECT_EQ(pBg->m_iX, (iWidth - pBg->m_iWidth) / 2);
        }
    }
    EXPECT_GT(pPause->GetEntry(oEntry::Difficulty)->m_iY, pPause->GetEntry(oEntry::Options)->m_iY);
    Frame();
    EXPECT_TRUE(pPause->IsStarted());
    Key(oQ1KeyBindings::KeyDown);
    ASSERT_NE(pPause->GetMenu()->GetFocus(), nullptr);
    EXPECT_EQ(std::string(pPause->GetMenu()->GetFocus()->GetName().GetText()), "BT_OPTIONS");
    EXPECT_EQ(pPause->GetFocused(), oEntry::Options);
    Key(oQ1KeyBindings::KeyReturn);
    Frame();
    auto* pOptions = dynamic_cast<oCQ1GameOptionsMenuGs*>(m_pGame->GetTopState());
    ASSERT_NE(pOptions, nullptr);
    EXPECT_EQ(pOptions->GetCategory(), 0);
    EXPECT_EQ(pOptions->GetBuildingCategory(), oCQ1GameOptionsMenuGs::BuiltAll);
    // The game tab in the pause menu: no language entries.
    ASSERT_NE(pOptions->GetEntryElement(0, 0), nullptr);
    EXPECT_NE(dynamic_cast<oCOptionsMenuRatioElementGameUi*>(pOptions->GetEntryElement(0, 0)), nullptr);
    EXPECT_EQ(pOptions->GetCategoryRecord(0).m_viEntries.Count(), 5u);
    EXPECT_EQ(pOptions->GetCategoryRecord(1).m_viEntries.Count(), oCQ1GameOptionsMenuGs::KeyBindingEntryCount);
    EXPECT_EQ(pOptions->GetCategoryRecord(2).m_viEntries.Count(), 11u);
    EXPECT_EQ(pOptions->GetCategoryRecord(3).m_viEntries.Count(), 5u);
    EXPECT_TRUE(m_oScene.IsPaused());
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_EQ(m_pGame->GetTopState(), pPause);
    EXPECT_EQ(SettingsSaves(), 0u);
    EXPECT_TRUE(m_oScene.IsPaused());
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_NE(m_pGame->GetTopState(), pPause);
    EXPECT_FALSE(m_oScene.IsPaused());
}

// The game tab's entries by platform and offered languages: the text
// language only where the platform does not give it, the voice language
// whenever the menu offers languages, then the vibration gauge and the four
// switches.
TEST_F(oCQ1SampleInGameMenusTest, TheGameTabsEntriesFollowThePlatformAndTheOfferedLanguages)
{
    struct oSCase
    {
        bool m_bPlatformLanguage;
        bool m_bOffer;
        std::uint32_t m_uCount;
        bool m_bFirstIsGauge;
    };
    const oSCase aCases[] = {{false, true, 7, false}, {true, true, 6, false}, {false, false, 5, true},
                             {true, false, 5, true}};
    for (const oSCase& rCase : aCases)
    {
        static bool s_bPlatform = false;
        s_bPlatform = rCase.m_bPlatformLanguage;
        oCQ1GameOptionsMenuGs::s_pfnIsPlatformLanguage = [] { return s_bPlatform; };
        oCQ1GameOptionsMenuGs* pOptions = PushOptions(rCase.m_bOffer);
        SCOPED_TRACE(std::string(rCase.m_bPlatformLanguage ? "platform" : "profile") +
                     (rCase.m_bOffer ? " offered" : ""));
        EXPECT_EQ(pOptions->GetCategoryRecord(0).m_viEntries.Count(), rCase.m_uCount);
        EXPECT_EQ(dynamic_cast<oCOptionsMenuRatioElementGameUi*>(pOptions->GetEntryElement(0, 0)) != nullptr,
                  rCase.m_bFirstIsGauge);
        pOptions->RequestClose();
        Frame();
        Frame();
    }
}

// Changing the vibration force alone (by the left arrow key on its focused
// line) is saved: it marks the settings changed like the other entries.
TEST_F(oCQ1SampleInGameMenusTest, AChangedVibrationForceIsSavedOnLeaving)
{
    oCQ1GameOptionsMenuGs* pOptions = PushOptions(false);
    auto* pGauge = dynamic_cast<oCOptionsMenuRatioElementGameUi*>(pOptions->GetEntryElement(0, 0));
    ASSERT_NE(pGauge, nullptr);
    // The left arrow key steps the focused line (the cell its zone focuses).
    Frame();
    Key(oQ1KeyBindings::KeyLeft);
    EXPECT_FLOAT_EQ(m_pSettings->m_fVibrationForce, 0.95f);
    EXPECT_TRUE(pOptions->IsDirty());
    pOptions->RequestClose();
    Frame();
    Frame();
    EXPECT_EQ(SettingsSaves(), 1u);
}

// Switching autosave off asks; cancelling switches it back on (the entry
// shows it), confirming keeps it off and saves on leaving.
TEST_F(oCQ1SampleInGameMenusTest, AutosaveOffAsksAndACancelTurnsItBackOn)
{
    for (bool bConfirm : {false, true})
    {
        m_pSettings->m_bAutoSave = true;
        oCQ1GameOptionsMenuGs* pOptions = PushOptions(false);
        // Vibration, then autosave.
        auto* pToggle = dynamic_cast<oCOptionsMenuToggleElementGameUi*>(pOptions->GetEntryElement(0, 1));
        ASSERT_NE(pToggle, nullptr);
        pToggle->Toggle();
        EXPECT_FALSE(m_pSettings->m_bAutoSave);
        EXPECT_FALSE(pOptions->IsDirty());
        auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(m_pGame->GetTopState());
        ASSERT_NE(pMessage, nullptr);
        EXPECT_TRUE(pMessage->m_bShowBackInput);
        EXPECT_FALSE(pMessage->m_bShowMainBackground);
        pMessage->m_oResult.m_pfnResult(pMessage->m_oResult.m_pUser, pMessage, bConfirm);
        EXPECT_EQ(m_pSettings->m_bAutoSave, !bConfirm);
        EXPECT_EQ(pOptions->IsDirty(), bConfirm);
        if (!bConfirm)
            EXPECT_EQ(std::string(pToggle->m_pValueLabel->GetText().GetText()), pToggle->m_sOnText.GetText());
        pMessage->m_oResult.m_pfnResult = nullptr;
        pOptions->RequestClose();
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ(SettingsSaves(), bConfirm ? 1u : 0u);
        for (int i = 0; i < 10 && m_pSaves->GetWaitingCount(); ++i)
            Frame();
        m_uStartedSaves = 0;
    }
}

// The reset restores the current category's defaults, marks the settings
// changed, and for the game tab (languages offered) and the display tab
// asks for a restart.
TEST_F(oCQ1SampleInGameMenusTest, TheResetRestoresTheCurrentCategory)
{
    struct oSCase
    {
        std::int32_t m_iCategory;
        bool m_bRestart;
    };
    for (const oSCase& rCase : {oSCase{0, true}, oSCase{1, false}, oSCase{2, true}, oSCase{3, false}})
    {
        m_pSettings->m_bSpeedRunTimer = true;
        m_pSettings->m_uLanguage = 1;
        m_pSettings->m_fSfxVolume = 0.2f;
        m_pSettings->m_bRemasterMusic = false;
        oQ1KeyBindings::ResetKeyBindings(m_pSettings->m_vuKeyBindings);
        m_pSettings->m_vuKeyBindings[4] = oQ1KeyBindings::KeyX;
        oCQ1GameOptionsMenuGs* pOptions = PushOptions(true);
        pOptions->SelectCategory(rCase.m_iCategory);
        ASSERT_FALSE(pOptions->IsPictureMode());
        pOptions->ResetCategory();
        SCOPED_TRACE(rCase.m_iCategory);
        EXPECT_TRUE(pOptions->IsDirty());
        EXPECT_EQ(pOptions->IsRestartNeeded(), rCase.m_bRestart);
        EXPECT_EQ(m_pSettings->m_bSpeedRunTimer, rCase.m_iCategory != 0);
        EXPECT_EQ(m_pSettings->m_uLanguage, rCase.m_iCategory == 0 ? 29u : 1u);
        EXPECT_EQ(pOptions->IsVoiceLanguageChanged(), rCase.m_iCategory == 0);
        EXPECT_EQ(m_pSettings->m_vuKeyBindings[4] == oQ1KeyBindings::KeyX, rCase.m_iCategory != 1);
        EXPECT_FLOAT_EQ(m_pSettings->m_fSfxVolume, rCase.m_iCategory == 2 ? 1.0f : 0.2f);
        EXPECT_EQ(m_pSettings->m_bRemasterMusic, rCase.m_iCategory == 3);
        // A restart pending: leaving asks once, the menu closes on the answer.
        Key(oQ1KeyBindings::KeyEscape);
        if (rCase.m_bRestart)
        {
            auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(m_pGame->GetTopState());
            ASSERT_NE(pMessage, nullptr);
            pMessage->m_oResult.m_pfnResult(pMessage->m_oResult.m_pUser, pMessage, true);
            pMessage->m_oResult.m_pfnResult = nullptr;
        }
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ(m_pGame->GetStateCount(), 0u);
        m_pGame->PopAllStates(m_oTime);
    }
}

// With a pad the controls tab shows the pad's picture: validate and reset
// do nothing and both prompts are hidden; the sets' names choose the
// picture.
TEST_F(oCQ1SampleInGameMenusTest, ThePadsPictureReplacesTheBindingsByItsSet)
{
    oCQ1GameOptionsMenuGs* pOptions = PushOptions(false);
    pOptions->SelectCategory(1);
    struct oSCase
    {
        const char* m_pcSet;
        bool m_bBindings, m_bXOne, m_bPs4;
    };
    const oSCase aCases[] = {{"KEYBOARD", true, false, false}, {"PAD_DS4", false, false, true},
                             {"PAD_DS3", false, false, true},  {"PAD_XONE", false, true, false},
                             {"PAD_NSNP", false, true, false}, {"", false, true, false}};
    for (const oSCase& rCase : aCases)
    {
        pOptions->ApplyDeviceName(rCase.m_pcSet);
        SCOPED_TRACE(rCase.m_pcSet);
        EXPECT_EQ(pOptions->IsBindingsShown(), rCase.m_bBindings);
        EXPECT_EQ(pOptions->IsXOnePictureShown(), rCase.m_bXOne);
        EXPECT_EQ(pOptions->IsPs4PictureShown(), rCase.m_bPs4);
        EXPECT_EQ(pOptions->IsPictureMode(), !rCase.m_bBindings);
    }
    const std::uint32_t uBefore = m_pSettings->m_vuKeyBindings[0];
    m_pSettings->m_vuKeyBindings[0] = oQ1KeyBindings::KeyX;
    pOptions->ResetCategory();
    EXPECT_EQ(m_pSettings->m_vuKeyBindings[0], oQ1KeyBindings::KeyX);
    EXPECT_FALSE(pOptions->IsDirty());
    m_pSettings->m_vuKeyBindings[0] = uBefore;
}

// The controls tab follows the icon tracker: its current set at Enter, and
// each change of it while the menu is open (a pad taken up, its model, the
// keyboard again); once the menu has left, a change reaches it no more.
TEST_F(oCQ1SampleInGameMenusTest, TheControlsTabFollowsTheIconTrackersCurrentSet)
{
    oQ1InputIconsHook(true); // a fresh tracker
    oSQ1InputIcons& rIcons = *GetInputIcons();
    oCQ1Game::CreateInputIconSets();
    static const char* s_pcModel = nullptr;
    rIcons.SetCurrentModelSource([]() { return s_pcModel; });
    rIcons.SetKeyboardActive(false);
    oCQ1GameOptionsMenuGs* pOptions = PushOptions(false);
    pOptions->SelectCategory(1);
    EXPECT_FALSE(pOptions->IsBindingsShown()) << "a pad in use at Enter";
    EXPECT_TRUE(pOptions->IsXOnePictureShown());
    struct oSStep
    {
        const char* m_pcWhat;
        bool m_bKeyboard;
        const char* m_pcModel;
        bool m_bBindings, m_bXOne, m_bPs4;
    };
    const oSStep aSteps[] = {
        {"keyboard", true, nullptr, true, false, false},   {"a DS4 pad", false, "PAD_DS4", false, false, true},
        {"an XOne pad", false, "PAD_XONE", false, true, false}, {"an unknown pad", false, "PAD_X360", false, true, false},
        {"no pad", false, nullptr, false, true, false},    {"keyboard again", true, "PAD_DS4", true, false, false},
    };
    for (const oSStep& rStep : aSteps)
    {
        SCOPED_TRACE(rStep.m_pcWhat);
        s_pcModel = rStep.m_pcModel;
        rIcons.SetKeyboardActive(rStep.m_bKeyboard);
        rIcons.Refresh();
        EXPECT_EQ(pOptions->IsBindingsShown(), rStep.m_bBindings);
        EXPECT_EQ(pOptions->IsXOnePictureShown(), rStep.m_bXOne);
        EXPECT_EQ(pOptions->IsPs4PictureShown(), rStep.m_bPs4);
        EXPECT_EQ(pOptions->IsPictureMode(), !rStep.m_bBindings);
    }
    m_pGame->PopAllStates(m_oTime);
    s_pcModel = "PAD_DS4";
    rIcons.SetKeyboardActive(false); // told to no one: the menu is gone
    oQ1InputIconsHook(false);
}

// The chapter save select: one row "<n> - <file>" per file, named
// "CHAPTER_<i>_FRAME", the first focused; Down on the last row comes back
// to the first and Up on the first goes to the last. A row index equal to
// the count, or a press while a state is above the menu, does nothing; a
// press with no main menu below is refused and the menu stays.
TEST_F(oCQ1SampleInGameMenusTest, TheChapterSaveSelectListsItsFilesAndWrapsAround)
{
    auto* pMenu = oMetaNew<oCQ1Cheat_SaveSelectMenuGs>();
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pMenu));
    ASSERT_NE(pMenu->GetZone(), nullptr);
    // The writer's two cheat saves, in the folder listing's order.
    ASSERT_EQ(pMenu->GetRowCount(), 2u);
    std::set<std::string> oWritten;
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const std::string sTitle = pMenu->GetRow(i)->FindDescendant("TITLE")->GetText().GetText();
        EXPECT_EQ(sTitle, std::to_string(i + 1) + " - " + pMenu->GetFiles()[i].m_sName.GetText());
        oWritten.insert(pMenu->GetFiles()[i].m_sName.GetText());
    }
    EXPECT_EQ(oWritten, (std::set<std::string>{"Chapter_1", "Chapter_2"}));
    // Each of them a valid slot of its chapter.
    for (const auto& rFile : pMenu->GetFiles())
    {
        oCTVector<std::uint8_t> vBytes;
        ASSERT_TRUE(oReadFileBytes((std::string(m_oTree.Root()) + "_Cheat_Saves\\" + rFile.m_sName.GetText()).c_str(),
                                   vBytes));
        oCQ1GameSaveSlot oSlot;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oSlot));
        EXPECT_TRUE(oSlot.HasValidValues());
        EXPECT_EQ("Chapter_" + std::to_string(oSlot.m_uChapter), std::string(rFile.m_sName.GetText()));
    }
    oCTVector<oCQ1Cheat_SaveSelectMenuGs::oSFile> vFiles;
    vFiles.Add({oCString("a"), oCString()});
    vFiles.Add({oCString("b"), oCString()});
    vFiles.Add({oCString("c"), oCString()});
    pMenu->BuildRows(vFiles);
    ASSERT_EQ(pMenu->GetRowCount(), 3u);
    const char* const apTitles[] = {"1 - a", "2 - b", "3 - c"};
    const char* const apNames[] = {"CHAPTER_0_FRAME", "CHAPTER_1_FRAME", "CHAPTER_2_FRAME"};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        oCUIWindow* pRow = pMenu->GetRow(i);
        EXPECT_EQ(std::string(pRow->GetName().GetText()), apNames[i]);
        EXPECT_EQ(std::string(pRow->FindDescendant("TITLE")->GetText().GetText()), apTitles[i]);
        EXPECT_EQ(pRow->FindDescendant("BG")->IsVisible(), i == 0) << i;
        if (i > 0)
            EXPECT_GT(pRow->m_iY, pMenu->GetRow(i - 1)->m_iY);
    }
    EXPECT_EQ(pMenu->GetZone()->GetFocus(), static_cast<oCUIWindow*>(pMenu->GetRow(0)));
    struct oSStep
    {
        std::uint32_t m_uKey;
        std::uint32_t m_uFocused;
    };
    for (const oSStep& rStep : {oSStep{oQ1KeyBindings::KeyUp, 2}, oSStep{oQ1KeyBindings::KeyDown, 0},
                                oSStep{oQ1KeyBindings::KeyDown, 1}})
    {
        Key(rStep.m_uKey);
        EXPECT_EQ(pMenu->GetZone()->GetFocus(), static_cast<oCUIWindow*>(pMenu->GetRow(rStep.m_uFocused)));
        EXPECT_EQ(pMenu->GetFocusedRow(), rStep.m_uFocused);
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(pMenu->GetRow(i)->FindDescendant("BG")->IsVisible(), i == rStep.m_uFocused);
    }
    pMenu->OnRowFocused(3);
    EXPECT_EQ(pMenu->GetFocusedRow(), 1u);
    pMenu->OnRowPressed(3);
    EXPECT_TRUE(pMenu->GetChosenSave().IsEmpty());
    // No main menu below: the choice goes nowhere.
    pMenu->OnRowPressed(1);
    EXPECT_FALSE(pMenu->IsFinished());
    EXPECT_TRUE(pMenu->GetChosenSave().IsEmpty());
    // A state above: the menu cannot act.
    auto* pAbove = oMetaNew<oCQ1GameOptionsMenuGs>();
    pAbove->m_pGameScene = &m_oScene;
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pAbove));
    pMenu->OnRowPressed(0);
    EXPECT_FALSE(pMenu->IsFinished());
    EXPECT_TRUE(pMenu->GetChosenSave().IsEmpty());
}

// From the main menu's settings button (Down from "New game" past the
// disabled and hidden rows, then Return) the options open with the
// languages offered and nothing behind: the game tab starts with the text
// and the voice languages, "BLACK" shows instead of the game's picture.
TEST_F(oCQ1SampleInGameMenusTest, TheMainMenusSettingsOpenTheOptionsWithTheLanguages)
{
    const oCUIWindow* pContent = m_pGame->GetUiDesktop()->GetLayerWindow(-1);
    auto* pMain = oMetaNew<oCQ1MainMenuGs>();
    pMain->SetDescription(&m_oScene, oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\MainMenu.level.ot"), nullptr),
                          m_pGame->GetUiLayer(2), oCIntRect(0, 0, pContent->m_iWidth, pContent->m_iHeight));
    pMain->SetExternalLoad(false);
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pMain));
    Frame();
    Key(oQ1KeyBindings::KeyDown);
    Key(oQ1KeyBindings::KeyReturn);
    Frame();
    auto* pOptions = dynamic_cast<oCQ1GameOptionsMenuGs*>(m_pGame->GetTopState());
    ASSERT_NE(pOptions, nullptr);
    EXPECT_FALSE(pOptions->m_bInGame);
    EXPECT_TRUE(pOptions->m_bOfferLanguages);
    EXPECT_EQ(pOptions->GetCategoryRecord(0).m_viEntries.Count(), 7u);
    EXPECT_NE(dynamic_cast<oCOptionsMenuLanguageElementGameUi*>(pOptions->GetEntryElement(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<oCOptionsMenuLanguageElementGameUi*>(pOptions->GetEntryElement(0, 1)), nullptr);
    EXPECT_TRUE(pOptions->GetHolder().FindElement("BLACK")->IsVisible());
    EXPECT_FALSE(pOptions->GetHolder().FindElement("MAIN_BG")->IsVisible());
    Key(oQ1KeyBindings::KeyEscape);
    Frame();
    EXPECT_EQ(m_pGame->GetTopState(), pMain);
}
