#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include "Common/Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Legacy/Core/CKCoreFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A root settings object registered in a scene of the game finds the root
// state, becomes its root settings and gives the mirror its view distance;
// unregistered, it leaves both.
TEST(oCQ1RootSettingsGo, RegistrationMakesItTheRootStatesSettings)
{
    const std::filesystem::path oRoot =
        std::filesystem::temp_directory_path() / ("korvel-q1settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oRoot);
    const char* apArgs[] = {"Korvel"};
    oSCommandLine oLine;
    oLine.Set(1, apArgs);
    const oSCommandLine* pPrevious = oGetCommandLine();
    oSetCommandLine(&oLine);
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        EXPECT_EQ(pRoot->GetRootSettings(), nullptr);
        EXPECT_EQ(oGetQ1LegacySceneMirror().GetViewDistance(), 100.0f);
        oCGameScene oScene;
        oScene.Attach(&oGame);
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        ASSERT_NE(pLevel, nullptr);
        auto* pSettings = oTCreateSerializable<oCQ1RootSettingsGo>();
        pSettings->m_oViewDistance.SetAll(320.0f);
        pLevel->m_oLevel.AddObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), pSettings);
        EXPECT_EQ(oGetQ1LegacySceneMirror().GetViewDistance(), 320.0f);
        pLevel->m_oLevel.RemoveObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), nullptr);
        EXPECT_EQ(oGetQ1LegacySceneMirror().GetViewDistance(), 100.0f);
        // Registered again, then the root state goes first: the object
        // forgets it and unregisters without reaching it.
        pLevel->m_oLevel.AddObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), pSettings);
        oGame.PopAllStates(oSTime{});
        oScene.GetLevelManager().UnloadAll();
        oScene.Detach();
    }
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    oSetCommandLine(pPrevious);
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}
