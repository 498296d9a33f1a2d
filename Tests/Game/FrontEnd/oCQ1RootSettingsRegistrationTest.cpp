#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Game/FrontEnd/oQ1SampleGameFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        pSettings->m_oDifficulty4.m_oHardValue.SetFloat(3.0f);
        pLevel->m_oLevel.AddObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), pSettings);
        EXPECT_EQ(oGetQ1LegacySceneMirror().GetViewDistance(), 320.0f);
        EXPECT_EQ(KGetEnemyGameLayer().m_afGaugeDrain[2], 3.0f) << "the hard gauge drain";
        pLevel->m_oLevel.RemoveObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), nullptr);
        EXPECT_EQ(oGetQ1LegacySceneMirror().GetViewDistance(), 100.0f);
        EXPECT_EQ(KGetEnemyGameLayer().m_afGaugeDrain[2], 1.0f);
        // Registered again, then the root state goes first: the object
        // forgets it and unregisters without reaching it.
        pLevel->m_oLevel.AddObject(pSettings);
        EXPECT_EQ(pRoot->GetRootSettings(), pSettings);
        oGame.PopAllStates(oSTime{});
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    oSetCommandLine(pPrevious);
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}

// The bonus distance of the current performance profile goes from the root
// settings into the process-wide one when they register, and again at each
// start of the life cycle while the root state is entered; a start without
// registered settings keeps the value.
TEST(oCQ1RootGs, TheRootSettingsGiveTheProcessItsBonusDistance)
{
    const std::filesystem::path oRoot =
        std::filesystem::temp_directory_path() / ("korvel-q1bonus-" + std::to_string(::getpid()));
    oWriteQ1SampleGame(oRoot);
    const char* apArgs[] = {"Korvel"};
    oSCommandLine oLine;
    oLine.Set(1, apArgs);
    const oSCommandLine* pPrevious = oGetCommandLine();
    oSetCommandLine(&oLine);
    oSResourceManager::Get().Start();
    oSetQ1BonusDistance(0.0f);
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oCQ1KGameLifeCycle& rLife = oGame.GetLifeCycle();
        // The legacy game starts once the splash videos and the root level's
        // loading screen have run.
        float fTime = 0.0f;
        for (int i = 0; i < 400 && !rLife.IsStarted(); ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
            if (CKGameLoop* pLoop = KGetGameLoop())
                pLoop->GetLoadingManager()->JoinLoader();
        }
        ASSERT_TRUE(rLife.IsStarted());
        const auto Restart = [&rLife, pRoot] {
            EXPECT_TRUE(rLife.Start(&pRoot->GetScene()));
            if (CKGameLoop* pLoop = KGetGameLoop())
                pLoop->GetLoadingManager()->JoinLoader();
        };
        // Nothing registered: the start has no source.
        EXPECT_EQ(oGetQ1BonusDistance(), 0.0f);

        oCGameScene oScene;
        oScene.Attach(&oGame);
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        ASSERT_NE(pLevel, nullptr);
        auto* pSettings = oTCreateSerializable<oCQ1RootSettingsGo>();
        // Only the current profile's value is the one taken.
        pSettings->m_oBonusDistance.SetAll(5.0f);
        pSettings->m_oBonusDistance.m_atValues[oGetQ1PerformanceProfile()] = 37.5f;
        pLevel->m_oLevel.AddObject(pSettings);
        EXPECT_EQ(oGetQ1BonusDistance(), 37.5f);

        pSettings->m_oBonusDistance.m_atValues[oGetQ1PerformanceProfile()] = 12.0f;
        Restart();
        EXPECT_EQ(oGetQ1BonusDistance(), 12.0f);

        pLevel->m_oLevel.RemoveObject(pSettings);
        oSetQ1BonusDistance(3.0f);
        Restart();
        EXPECT_EQ(oGetQ1BonusDistance(), 3.0f);
        pLevel->m_oLevel.AddObject(pSettings);
        oGame.PopAllStates(oSTime{});
        // The root state took its source out of the life cycle.
        EXPECT_EQ(rLife.GetQueries().m_pfnBonusDistance, nullptr);
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    EXPECT_EQ(oGetLegacyYellowPages(), nullptr);
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    oSetCommandLine(pPrevious);
    oSetQ1BonusDistance(0.0f);
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}
