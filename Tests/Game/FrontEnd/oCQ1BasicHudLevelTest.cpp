#include "Game/FrontEnd/oCQ1RootGs.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"
#include "Game/World/oCQ1Game.h"
#include "oSampleFrontEndLevels.h"

#include "oQ1WrittenLevelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// The writer's HUD level under the root state, which binds the scene's HUD
// when it enters: the settings object, the three look groups with their
// lives and collectibles, and the HUD is the current one until it leaves.
TEST(oCQ1BasicHudLevel, TheRootStateBindsTheWrittenHud)
{
    oCQ1WrittenLevelRun oRun("q1hudlevel");
    ASSERT_TRUE(oSampleWriteFrontEndLevels(oRun.Root()));
    oRun.Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oCQ1BasicHud& rHud = pRoot->GetHud();
        EXPECT_EQ(oCQ1BasicHud::GetCurrent(), &rHud);
        ASSERT_TRUE(rHud.IsBound());
        EXPECT_NE(rHud.GetSettings(), nullptr);
        for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        {
            EXPECT_NE(rHud.GetLook(u).m_pLifeTemplate, nullptr) << u;
            EXPECT_NE(rHud.GetLook(u).m_pCollectibleLabel, nullptr) << u;
        }
        rHud.SetLives(15.0f, 5, 3, true, 0.0f);
        EXPECT_EQ(rHud.GetLook(oCQ1BasicHud::LookRemaster).m_vpLives.Count(), 3u);
        oGame.PopAllStates(oSTime{});
        EXPECT_EQ(oCQ1BasicHud::GetCurrent(), nullptr) << "released with the root state";
    }
}
