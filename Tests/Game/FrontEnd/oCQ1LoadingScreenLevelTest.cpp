#include "Game/FrontEnd/oCQ1RootGs.h"

#include "Common/Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/World/oCQ1Game.h"
#include "oSampleFrontEndLevels.h"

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
    oCResourcesTestTree oTree;
    ASSERT_TRUE(oSampleWriteFrontEndLevels(oTree.Root()));
    oTree.MountGlobal();
    const std::filesystem::path oSaves =
        std::filesystem::temp_directory_path() / ("korvel-q1loadinglevel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oSaves);
    const oCString sSaveFolder = oSSaveSystem::Get().GetSaveFolder();
    oSSaveSystem::Get().SetSaveFolder(oCString((oSaves.string() + "/").c_str()));
    oSCommandLine oLine;
    const char* apArgs[] = {"Korvel", "-cmdline"};
    oLine.Set(2, apArgs);
    const oSCommandLine* pPreviousLine = oGetCommandLine();
    oSetCommandLine(&oLine);
    oSResourceManager::Get().Start();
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
    oSetCommandLine(pPreviousLine);
    oSSaveSystem::Get().SetSaveFolder(sSaveFolder);
    oSResourceManager::Get().ReleaseEverything();
    std::error_code oError;
    std::filesystem::remove_all(oSaves, oError);
}
