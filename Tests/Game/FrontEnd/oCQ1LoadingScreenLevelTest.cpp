#include "Game/FrontEnd/oCQ1RootGs.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/oFModEventTestTree.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "oSampleFrontEndLevels.h"

#include "oQ1WrittenLevelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// The sample's loading screen, as the writer writes it, under the root
// state that sets both its loading screens up from it when it enters: each
// finds the background, the icon's six frames, the progress bar and the
// gauge, and shows the logo while the screen itself stays hidden.
TEST(oCQ1LoadingScreenLevel, BothStartUpScreensFindTheirElementsInTheWrittenLevel)
{
    oCQ1WrittenLevelRun oRun("q1loadinglevel");
    ASSERT_TRUE(oSampleWriteFrontEndLevels(oRun.Root()));
    oRun.Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        for (oCQ1LoadingScreen* pScreen : {&pRoot->GetRootLoadingScreen(), &pRoot->GetSavesLoadingScreen()})
        {
            SCOPED_TRACE(pScreen == &pRoot->GetRootLoadingScreen() ? "root" : "saves");
            oCUIWindow* pWindow = pScreen->GetHolder().GetRootWindow();
            ASSERT_NE(pWindow, nullptr);
            EXPECT_FALSE(pWindow->IsVisible());
            ASSERT_NE(pScreen->GetBackground(), nullptr);
            EXPECT_STREQ(pScreen->GetBackground()->GetName().GetText(), "BG");
            for (std::uint32_t i = 0; i < oCQ1LoadingScreen::IconFrameCount; ++i)
            {
                ASSERT_NE(pScreen->GetIconFrame(i), nullptr) << i;
                EXPECT_EQ(std::string(pScreen->GetIconFrame(i)->GetName().GetText()), "FRAME_" + std::to_string(i));
            }
            ASSERT_NE(pScreen->GetGauge(), nullptr);
            EXPECT_STREQ(pScreen->GetGauge()->GetParent()->GetName().GetText(), "PROGRESS_BAR");
            EXPECT_TRUE(pScreen->m_bShowProgress);
            oCUIWindow* pLogo = pScreen->GetHolder().FindElement("LOGO");
            ASSERT_NE(pLogo, nullptr);
            EXPECT_TRUE(pLogo->IsVisible()) << "the level stores it hidden";
        }
        oGame.PopAllStates(oSTime{});
    }
}

namespace
{
bool s_bLevelScreenFocus = true;
bool LevelScreenFocus()
{
    return s_bLevelScreenFocus;
}
} // namespace

// The root state gives the game scene its level-change screen, made from the
// written level: a level change loads behind it (the icon and logo, no
// gauge), and once the level is in the screen stays up for a frame and fades
// out over a second; without the root state the scene is given none.
TEST(oCQ1LoadingScreenLevel, TheGameScenesLevelChangesShowTheGamesScreen)
{
    oCQ1WrittenLevelRun oRun("q1levelscreen");
    ASSERT_TRUE(oSampleWriteFrontEndLevels(oRun.Root()));
    // Three more levels to load into the scene: copies of the screen's.
    for (const char* pCopy : {"A", "B", "C"})
        std::filesystem::copy_file(oRun.Tree().m_oFolder.Native("Ui/Menus/LoadingScreen.level.ot"),
                                   oRun.Tree().m_oFolder.Native(std::string("Ui/Menus/Level") + pCopy + ".level.ot"));
    oRun.Start();
    const oFnFocusQuery pPreviousFocus = oGetFocusQuery();
    s_bLevelScreenFocus = true;
    oSetFocusQuery(&LevelScreenFocus);
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oCQ1LevelLoadingScreen& rLevelScreen = pRoot->GetLevelLoadingScreen();
        EXPECT_EQ(oGetQ1FrontEndCalls().m_pLevelLoadingScreen, &rLevelScreen);
        oCQ1LoadingScreen& rScreen = rLevelScreen.GetScreen();
        oCUIWindow* pWindow = rScreen.GetHolder().GetRootWindow();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_FALSE(pWindow->IsVisible());
        ASSERT_NE(rScreen.GetIconFrame(5), nullptr);
        EXPECT_FALSE(rScreen.m_bShowProgress);

        oCQ1GameScene& rScene = pRoot->GetScene();
        // Two levels in the scene: the next one waits behind the screen.
        const oCResourceRef aLevels[] = {oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\LevelA.level.ot"), nullptr),
                                         oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\LevelB.level.ot"), nullptr),
                                         oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\LevelC.level.ot"), nullptr)};
        std::uint32_t uLevel = 0;
        while (rScene.GetLevels().GetCount() < 2 && uLevel < 2)
            ASSERT_TRUE(rScene.LoadLevel(aLevels[uLevel++]));
        const std::uint32_t uBefore = rScene.GetLevels().GetCount();
        ASSERT_GE(uBefore, 2u);
        oSLoadedLevel* pChanged = nullptr;
        const oCResourceRef& rChange = aLevels[uLevel];
        ASSERT_EQ(rScene.GetLevelManager().FindLevel(rChange), nullptr);
        ASSERT_TRUE(rScene.LoadLevel(rChange));
        EXPECT_TRUE(rScene.IsLoadingScreenShown());
        EXPECT_FALSE(rScene.GetLoadingScreen().IsActive()) << "not the engine's base screen";
        EXPECT_TRUE(rScreen.IsActive());
        EXPECT_TRUE(pWindow->IsVisible());
        EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
        // The fade in (0.5 s and 0.1 s) passes before the level loads.
        rScene.Update(oSTime{0.25f, 0.25f});
        rScene.Update(oSTime{0.25f, 0.5f});
        EXPECT_EQ(rScene.GetLevelManager().FindLevel(rChange), nullptr);
        EXPECT_TRUE(rScene.IsLoadingScreenShown());
        rScene.Update(oSTime{0.25f, 0.75f});
        pChanged = rScene.GetLevelManager().FindLevel(rChange);
        EXPECT_NE(pChanged, nullptr);
        EXPECT_FALSE(rScene.IsLoadingScreenShown());
        EXPECT_TRUE(rScene.GetPendingLevel().IsEmpty());
        EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
        // Held for one frame at full opacity, then faded out over a second.
        EXPECT_TRUE(pWindow->IsVisible());
        EXPECT_EQ(pWindow->m_fAlpha, 1.0f);
        rScene.Update(oSTime{0.25f, 1.0f});
        EXPECT_EQ(pWindow->m_fAlpha, 1.0f);
        rScene.Update(oSTime{0.5f, 1.5f});
        EXPECT_NEAR(pWindow->m_fAlpha, 0.5f, 1e-5f);
        EXPECT_TRUE(rScreen.IsFinishing());
        rScene.Update(oSTime{0.5f, 2.0f});
        EXPECT_FALSE(rScreen.IsFinishing());
        EXPECT_FALSE(pWindow->IsVisible());
        oGame.PopAllStates(oSTime{});
        EXPECT_EQ(oGetQ1FrontEndCalls().m_pLevelLoadingScreen, nullptr);
    }
    oSetFocusQuery(pPreviousFocus);
}

// A load's screen moves the front end's "MAINMENU" music to its loading part
// ("music_sequence" 2) on the voice that plays; the root state finds the
// music through the running game.
TEST(oCQ1LoadingScreenLevel, ShowingAScreenMovesTheMenuMusicToItsLoadingSequence)
{
    oSFModEventTestTree oAudio("q1-loading-music");
    oAudio.WriteTone("Audio/menu.wav", 440.0f);
    oSAudioBank oBank;
    oBank.m_aEvents.push_back(oTestBankEvent("music/menu", 7, "menu.wav"));
    oBank.m_aEvents.back().m_aParameters.push_back({"music_sequence", 0.0f, 4.0f, 0.0f, oEAudioParameterTarget::None});
    oAudio.WriteBank("Audio/Main.bank", oBank);
    oAudio.WriteBankSet("Audio/Main.bankset", {"B=Main.bank"});
    ASSERT_TRUE(oSampleWriteFrontEndLevels(oAudio.m_oTree.Root()));
    oAudio.Mount();
    const std::filesystem::path oSaves =
        std::filesystem::temp_directory_path() / ("korvel-q1loadingmusic-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oSaves);
    const oCString sSaveFolder = oSSaveSystem::Get().GetSaveFolder();
    oSSaveSystem::Get().SetSaveFolder(oCString((oSaves.string() + "/").c_str()));
    oSCommandLine oLine;
    const char* apArgs[] = {"Korvel", "-cmdline"};
    oLine.Set(2, apArgs);
    const oSCommandLine* pPreviousLine = oGetCommandLine();
    oSetCommandLine(&oLine);
    {
        oCQ1Game oGame;
        oIEngine oEngine;
        oEngine.SetGame(&oGame);
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oCBasicFModEventGo oMusic;
        oMusic.SetName(oCString("MAINMENU"));
        oMusic.m_oEvent.SetProject(oEventTestMainRef());
        oMusic.m_oEvent.SetId(oTestEventId(7));
        ASSERT_TRUE(pRoot->GetScene().AddObject(&oMusic));
        oMusic.GameRegister();
        oMusic.Start();
        ASSERT_EQ(oMusic.GetPlaying().Count(), 1u);
        float fSequence = -1.0f;
        oMusic.GetPlaying()[0]->m_pInstance->GetParameterByName("music_sequence", &fSequence);
        EXPECT_EQ(fSequence, 0.0f);
        pRoot->GetSavesLoadingScreen().Show(nullptr, true, 0.0f);
        oMusic.GetPlaying()[0]->m_pInstance->GetParameterByName("music_sequence", &fSequence);
        EXPECT_EQ(fSequence, oCQ1LoadingScreen::LoadingMusicSequence);
        pRoot->GetSavesLoadingScreen().Finish();
        ASSERT_TRUE(oMusic.Stop(true));
        oMusic.GameUnregister();
        EXPECT_TRUE(pRoot->GetScene().RemoveObject(&oMusic));
        oGame.PopAllStates(oSTime{});
        oEngine.SetGame(nullptr);
    }
    oSetCommandLine(pPreviousLine);
    oSSaveSystem::Get().SetSaveFolder(sSaveFolder);
    std::error_code oError;
    std::filesystem::remove_all(oSaves, oError);
}
