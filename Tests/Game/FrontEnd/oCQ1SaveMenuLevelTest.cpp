#include "Game/FrontEnd/oCQ1SaveMenuGs.h"

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1HelpPanel.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "oSampleSaveMenuLevels.h"

#include "oQ1WrittenLevelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// The sample's save menu and help panel, as the writer writes them, loaded
// by the states over the root state: every frame of the carousel finds its
// parts, the zone holds the five slot frames with their buttons, the arrows
// and prompts their buttons, the slots' buttons framed in nine slices; the
// help panel finds its elements and makes its lines.
TEST(oCQ1SaveMenuLevel, TheMenuAndTheHelpPanelFindTheirElementsInTheWrittenLevels)
{
    oCQ1WrittenLevelRun oRun("q1savemenulevel");
    ASSERT_TRUE(oSampleWriteSaveMenuLevels(oRun.Root()));
    oRun.Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        auto* pMenu = oMetaNew<oCQ1SaveMenuGs>();
        pMenu->m_uSelectedSlot = 3;
        ASSERT_TRUE(oGame.PushState(oSTime{}, pMenu));
        ASSERT_NE(pMenu->GetHolder().GetRootWindow(), nullptr) << "the level loads";
        for (std::uint32_t i = 0; i < oCQ1SaveMenuGs::FrameCount; ++i)
        {
            SCOPED_TRACE(i);
            const oSQ1SaveSlotFrame& rFrame = pMenu->GetFrame(i);
            ASSERT_NE(rFrame.m_pFrame, nullptr);
            EXPECT_NE(rFrame.m_pButton, nullptr);
            EXPECT_NE(rFrame.m_pFilledFrame, nullptr);
            EXPECT_NE(rFrame.m_pTitleLabel, nullptr);
            EXPECT_NE(rFrame.m_pLocationLabel, nullptr);
            EXPECT_NE(rFrame.m_pCompletionLabel, nullptr);
            EXPECT_NE(rFrame.m_pTimeLabel, nullptr);
            EXPECT_NE(rFrame.m_pDifficultyLabel, nullptr);
            EXPECT_NE(rFrame.m_pPicture, nullptr);
            EXPECT_NE(rFrame.m_pPictureBackground, nullptr);
            EXPECT_EQ(rFrame.m_pEmptyFrame != nullptr, i != oCQ1SaveMenuGs::AutoSaveFrame);
            EXPECT_EQ(rFrame.m_pEmptyTitleLabel != nullptr, i != oCQ1SaveMenuGs::AutoSaveFrame);
            EXPECT_EQ(rFrame.m_uSlot, i == oCQ1SaveMenuGs::AutoSaveFrame ? 0u : 3u + i);
            // The slot's button frames it with the panel picture in nine
            // slices, cut a texel inside the picture's rim (its rim on
            // screen comes with a layout, which this game without a
            // desktop does not make).
            if (rFrame.m_pButton)
            {
                EXPECT_EQ(rFrame.m_pButton->m_aiSliceBorder[0], 9);
                EXPECT_EQ(rFrame.m_pButton->m_aiSliceBorder[1], 9);
            }
        }
        ASSERT_NE(pMenu->GetZone(), nullptr);
        EXPECT_EQ(pMenu->GetZone()->GetNavigables().Count(), oCQ1SaveMenuGs::FrameCount);
        EXPECT_EQ(pMenu->GetZone()->GetFocus(), pMenu->GetFrame(0).m_pFrame);
        EXPECT_NE(pMenu->GetArrows().m_pLeftButton, nullptr);
        EXPECT_NE(pMenu->GetArrows().m_pRightButton, nullptr);
        EXPECT_NE(pMenu->GetArrows().m_pLeftIndicator, nullptr);
        // Slots 3 to 6 are empty: their empty frames show.
        EXPECT_TRUE(pMenu->GetFrame(0).m_pEmptyFrame->IsVisible());
        EXPECT_FALSE(pMenu->GetFrame(0).m_pFilledFrame->IsVisible());
        // The pressed right arrow walks to the next frame.
        pMenu->GetArrows().m_pRightButton->Press();
        EXPECT_EQ(pMenu->GetSelectedSlot(), 4u);

        // The test's game has no desktop: the panel's level is loaded into
        // its holder as Open loads it, then Open binds it.
        oCQ1HelpPanel oPanel;
        ASSERT_TRUE(oPanel.GetHolder().LoadWindowDesc(
            &pRoot->GetScene(),
            oCResourceRef(oSStringRef("Ui"), oSStringRef("InGame\\MessageBoxHudUiDesc.level.ot"), nullptr), nullptr,
            oCIntRect(0, 0, 1280, 720)));
        oPanel.Open(&oGame, &pRoot->GetScene());
        ASSERT_NE(oPanel.GetHolder().GetRootWindow(), nullptr) << "the help panel's level loads";
        EXPECT_NE(oPanel.GetHelpControlPanel(), nullptr);
        ASSERT_NE(oPanel.GetRenderTypeLabel(), nullptr);
        EXPECT_STREQ(oPanel.GetRenderTypeLabel()->GetText().GetText(), "Rendu Remaster");
        ASSERT_NE(oPanel.GetSixAxisDebug(), nullptr);
        EXPECT_FALSE(oPanel.GetSixAxisDebug()->IsVisible());
        EXPECT_NE(oPanel.GetLine(oCQ1HelpPanel::LineCount - 1), nullptr);
        oPanel.Close();
        oGame.PopAllStates(oSTime{});
    }
}
