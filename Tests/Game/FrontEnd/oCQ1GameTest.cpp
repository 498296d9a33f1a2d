#include "Game/World/oCQ1Game.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1LegacySceneMirror.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oFileSystem.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Kernel/Text/oSTypographyRules.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/Objects/oPlatforming.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oQ1KeyBindings.h"
#include "Game/FrontEnd/oCQ1TutorialGs.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/FrontEnd/oQ1SampleGameFiles.h"
#include "oQ1CinematicBarsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::filesystem::path s_oGameTestUserFolder;

bool GameTestUserFolder(oCString& a_rsOut)
{
    a_rsOut.AssignCStr((s_oGameTestUserFolder.string() + "/").c_str());
    return true;
}

// A user folder of its own for one test; the save folder is put back.
class oCGameTestFolder
{
public:
    oCGameTestFolder()
    {
        static int s_iNext = 0;
        s_oGameTestUserFolder = std::filesystem::temp_directory_path() /
                                ("korvel-q1game-" + std::to_string(::getpid()) + "-" + std::to_string(s_iNext++));
        std::filesystem::create_directories(s_oGameTestUserFolder / "Korvel1");
        m_sSaveFolder = oSSaveSystem::Get().GetSaveFolder();
        m_pfnPrevious = oGetUserFolderHook();
        oSetUserFolderHook(&GameTestUserFolder);
    }
    ~oCGameTestFolder()
    {
        oSetUserFolderHook(m_pfnPrevious);
        oSSaveSystem::Get().SetSaveFolder(m_sSaveFolder);
        std::error_code oError;
        std::filesystem::remove_all(s_oGameTestUserFolder, oError);
    }
    std::string Settings(bool a_bBackup = false) const
    {
        return (s_oGameTestUserFolder / "Korvel1" / (a_bBackup ? "Settings.BACKUP.ob" : "Settings.ob")).string();
    }
    void Write(const std::vector<std::uint8_t>& a_rvBytes, bool a_bBackup = false) const
    {
        std::ofstream oFile(Settings(a_bBackup), std::ios::binary);
        oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
    }

private:
    oCString m_sSaveFolder;
    oFnUserFolderHook m_pfnPrevious = nullptr;
};

std::vector<std::uint8_t> GameTestImage(oCQ1SettingsProfile& a_rProfile)
{
    oCMemoryBinaryStream oImage;
    EXPECT_TRUE(oBuildSaveImage(&a_rProfile, oImage));
    return std::vector<std::uint8_t>(oImage.Bytes.begin(), oImage.Bytes.end());
}

// The command line the game layer reads, for one test.
class oCGameTestCommandLine
{
public:
    explicit oCGameTestCommandLine(std::vector<const char*> a_vArgs) : m_vArgs(std::move(a_vArgs))
    {
        m_vArgs.insert(m_vArgs.begin(), "Korvel");
        m_oLine.Set(static_cast<int>(m_vArgs.size()), m_vArgs.data());
        m_pPrevious = oGetCommandLine();
        oSetCommandLine(&m_oLine);
    }
    ~oCGameTestCommandLine() { oSetCommandLine(m_pPrevious); }

private:
    std::vector<const char*> m_vArgs;
    oSCommandLine m_oLine;
    const oSCommandLine* m_pPrevious = nullptr;
};

std::vector<std::int32_t> s_viGameTestAchieved;
int s_iGameTestSounds = 0;

// Frames of 0.04 s (the legacy loader joined after each) until the
// condition holds; false when it still does not after the frames.
bool RunRootFrames(oIGame& a_rGame, float& a_rfTime, const std::function<bool()>& a_fnDone, int a_iFrames = 400)
{
    for (int i = 0; i < a_iFrames; ++i)
    {
        if (a_fnDone())
            return true;
        a_rfTime += 0.04f;
        a_rGame.Update(oSTime{0.04f, a_rfTime});
        if (CKGameLoop* pLoop = KGetGameLoop())
            pLoop->GetLoadingManager()->JoinLoader();
    }
    return a_fnDone();
}

// The root state's start-up to the main menu: the splash videos, the root
// level, then a key press on the engagement screen, then the saves.
bool BootRootToMainMenu(oIGame& a_rGame, float& a_rfTime)
{
    if (!RunRootFrames(a_rGame, a_rfTime, [&a_rGame] { return dynamic_cast<oCEngagementGs*>(a_rGame.GetTopState()) != nullptr; }))
        return false;
    oInputSetKeyDown(oCQ1RootGs::StartKey, true, 0.04f, a_rfTime);
    const bool bEngaged = RunRootFrames(a_rGame, a_rfTime, [&a_rGame] { return !dynamic_cast<oCEngagementGs*>(a_rGame.GetTopState()); }, 4);
    oInputSetKeyDown(oCQ1RootGs::StartKey, false, 0.04f, a_rfTime);
    oInputResetKeys();
    return bEngaged && RunRootFrames(a_rGame, a_rfTime, [&a_rGame] {
               return a_rGame.FindStateOfClass(oCGameMainMenuGs::GetStaticMetaClass()) != nullptr;
           });
}
} // namespace

TEST(oCQ1Game, SetupTakesTheSettingsProfileOnlyFromAWholeFile)
{
    enum class oEFile
    {
        Missing,
        Valid,
        Damaged,
        Truncated,
        LanguageOutOfRange,
        VibrationNan,
        VibrationAboveOne,
        ValidPlatformLanguage,
    };
    struct oSSetupCase
    {
        const char* m_pName;
        oEFile m_eFile;
        std::uint32_t m_uLanguage; // of the profile read
        float m_fVibration;
        bool m_bAutoSave;
        std::uint32_t m_uGameLanguage; // "GAM" afterwards
        oEFile m_eBackup = oEFile::Missing; // Valid, Damaged or Missing
    };
    const oSSetupCase aCases[] = {
        {"missing", oEFile::Missing, 29, 1.0f, true, 1},
        {"valid", oEFile::Valid, 2, 0.25f, false, 2},
        {"damaged", oEFile::Damaged, 29, 1.0f, true, 1},
        {"truncated", oEFile::Truncated, 29, 1.0f, true, 1},
        // Values out of range keep the defaults; the rest is taken.
        {"language 31", oEFile::LanguageOutOfRange, 29, 0.25f, false, 1},
        {"vibration nan", oEFile::VibrationNan, 2, 1.0f, false, 2},
        {"vibration 1.5", oEFile::VibrationAboveOne, 2, 1.0f, false, 2},
        // The language follows the platform: the profile's is not applied.
        {"valid, platform language", oEFile::ValidPlatformLanguage, 2, 0.25f, false, 1},
        // A main file that does not read gives way to a backup that does.
        {"damaged, good backup", oEFile::Damaged, 2, 0.25f, false, 2, oEFile::Valid},
        {"truncated, good backup", oEFile::Truncated, 2, 0.25f, false, 2, oEFile::Valid},
        {"missing, good backup", oEFile::Missing, 2, 0.25f, false, 2, oEFile::Valid},
        {"damaged, damaged backup", oEFile::Damaged, 29, 1.0f, true, 1, oEFile::Damaged},
        // The main file wins over its backup.
        {"valid, damaged backup", oEFile::Valid, 2, 0.25f, false, 2, oEFile::Damaged},
    };
    for (const oSSetupCase& rCase : aCases)
    {
        oCGameTestFolder oFolder;
        oCQ1SettingsProfile oWritten;
        oWritten.m_uLanguage = 2;
        oWritten.m_fVibrationForce = 0.25f;
        oWritten.m_bAutoSave = false;
        if (rCase.m_eFile == oEFile::LanguageOutOfRange)
            oWritten.m_uLanguage = 31;
        if (rCase.m_eFile == oEFile::VibrationNan)
            oWritten.m_fVibrationForce = std::numeric_limits<float>::quiet_NaN();
        if (rCase.m_eFile == oEFile::VibrationAboveOne)
            oWritten.m_fVibrationForce = 1.5f;
        std::vector<std::uint8_t> vImage = GameTestImage(oWritten);
        if (rCase.m_eBackup != oEFile::Missing)
        {
            std::vector<std::uint8_t> vBackup = vImage;
            if (rCase.m_eBackup == oEFile::Damaged)
                vBackup.back() ^= 0x40;
            oFolder.Write(vBackup, true);
        }
        if (rCase.m_eFile == oEFile::Damaged)
            vImage.back() ^= 0x40;
        if (rCase.m_eFile == oEFile::Truncated)
            vImage.resize(vImage.size() - 3);
        if (rCase.m_eFile != oEFile::Missing)
            oFolder.Write(vImage);

        // The profile's "system language" would follow the machine: the
        // system slot is put on French here, the game's default.
        oSetLanguage(oSStringRef("SYS"), 1);
        oSetLanguage(oSStringRef("GAM"), 1);
        oSetPlatformLanguageMode(rCase.m_eFile == oEFile::ValidPlatformLanguage ? kPlatformLanguageMode : 0);
        oClearOfferedLanguages();
        oAddOfferedLanguage(0);
        oSSaveSystem::Get().ClearSaveFolderComputed();
        oCQ1Game oGame;
        oGame.Setup(nullptr);
        oSetPlatformLanguageMode(0);
        // The five game languages join the offered ones, in their order.
        const std::vector<std::uint32_t> vOffered(oGetOfferedLanguages().begin(), oGetOfferedLanguages().end());
        EXPECT_EQ(vOffered, (std::vector<std::uint32_t>{0, 1, 2, 4, 3})) << rCase.m_pName;
        EXPECT_TRUE(oSSaveSystem::Get().IsSaveFolderComputed()) << rCase.m_pName;
        const oCQ1SettingsProfile* pProfile = dynamic_cast<const oCQ1SettingsProfile*>(oGame.GetSettingsProfile());
        ASSERT_NE(pProfile, nullptr) << rCase.m_pName;
        EXPECT_EQ(pProfile->m_uLanguage, rCase.m_uLanguage) << rCase.m_pName;
        EXPECT_EQ(pProfile->m_fVibrationForce, rCase.m_fVibration) << rCase.m_pName;
        EXPECT_EQ(pProfile->m_bAutoSave, rCase.m_bAutoSave) << rCase.m_pName;
        EXPECT_EQ(oGetLanguageSlotSelection(oSStringRef("GAM")), rCase.m_uGameLanguage) << rCase.m_pName;
        const oSLanguageSlot* pSlot = oFindLanguage(oSStringRef("GAM"));
        ASSERT_NE(pSlot, nullptr);
        ASSERT_EQ(pSlot->m_auAvailable.Count(), 5u);
        EXPECT_EQ(pSlot->m_auAvailable[0], 1u);
        EXPECT_EQ(pSlot->m_auAvailable[4], 3u);
        // The save folder is the user folder's Korvel1.
        EXPECT_EQ(std::string(oSSaveSystem::Get().GetSaveFolder().GetText()),
                  s_oGameTestUserFolder.string() + "/Korvel1\\")
            << rCase.m_pName;
    }
}

TEST(oCQ1Game, CommonTextsOutsideTheTableAreEmpty)
{
    oCQ1Game oGame;
    for (std::uint32_t uKey : {113u, 114u, 200u, 0xFFFFFFFFu})
        EXPECT_STREQ(oGame.GetCommonText(uKey).GetText(), "") << uKey;
    EXPECT_STREQ(oCQ1Game::GetCommonTextKey(0), "PopUp_No");
    EXPECT_STREQ(oCQ1Game::GetCommonTextKey(113), "DefiText_Activated");
    EXPECT_EQ(oCQ1Game::GetCommonTextKey(114), nullptr);
    EXPECT_STREQ(oCQ1Game::GetUiLayerName(5), "NowSaving");
    EXPECT_EQ(oCQ1Game::GetUiLayerId(1), 0x1190114F);
    EXPECT_STREQ(oCQ1Game::GetUiLayerName(6), "");
}

TEST(oCQ1Game, TheLookSwitchLabelsThePlayStateAndCountsDuringPlay)
{
    oSQ1LookTransition& rTransition = oGetQ1LookTransition();
    rTransition = oSQ1LookTransition();
    oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls();
    rCalls.m_pfnAchieve = [](std::int32_t a_iEntry) { s_viGameTestAchieved.push_back(a_iEntry); };
    rCalls.m_pfnPlayLookSwitchSound = [] { ++s_iGameTestSounds; };
    s_viGameTestAchieved.clear();
    s_iGameTestSounds = 0;
    {
        oCQ1Game oGame;
        // Without play: no achievement, no label.
        oGame.ToggleLook(true);
        EXPECT_TRUE(rTransition.m_bOriginalLookAsked);
        EXPECT_EQ(rTransition.m_fProgress, 0.0f);
        EXPECT_TRUE(s_viGameTestAchieved.empty());
        oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
        // The help panel's window, with its look label.
        oCUIWindow* pPanel = new oCUIWindow;
        pPanel->CreateChild<oCUILabel>()->SetName("RENDER_TYPE_LABEL");
        ASSERT_TRUE(pPlay->GetHelpPanel().GetHolder().AttachWindow(nullptr, pPanel));
        ASSERT_TRUE(oGame.PushState(pPlay));
        const oCUILabel* pLabel = pPlay->GetHelpPanel().GetRenderTypeLabel();
        ASSERT_NE(pLabel, nullptr);
        EXPECT_STREQ(pLabel->GetText().GetText(), "Rendu Original") << "the look at the entry";
        // Smooth: the sound, the label; the progress moves in Update.
        oGame.ToggleLook(false);
        EXPECT_FALSE(rTransition.m_bOriginalLookAsked);
        EXPECT_STREQ(pLabel->GetText().GetText(), "Rendu Remaster");
        EXPECT_EQ(rTransition.m_fProgress, 0.0f);
        oGame.Update(oSTime{0.5f, 0.5f});
        EXPECT_FLOAT_EQ(rTransition.m_fProgress, 0.5f);
        oGame.ToggleLook(false);
        EXPECT_STREQ(pLabel->GetText().GetText(), "Rendu Original");
        // Immediate: no sound, the label as it was.
        oGame.ToggleLook(true);
        EXPECT_EQ(rTransition.m_fProgress, 1.0f);
        EXPECT_STREQ(pLabel->GetText().GetText(), "Rendu Original");
        EXPECT_EQ(s_iGameTestSounds, 2);
        EXPECT_EQ(s_viGameTestAchieved, (std::vector<std::int32_t>{25, 25, 25}));
        oGame.PopAllStates(oSTime{});
    }
    rCalls = oSQ1FrontEndCalls();
    rTransition = oSQ1LookTransition();
}

// The help panel's layer lies above the menus': the play state hides the
// panel while a state that pauses the level stands above it, or the shop
// (which lets the level run, and whose "Buy" prompt the panel's look label
// would cover), and while a cinematic shows its bars; it shows again once
// they are gone.
TEST(oCQ1Game, ThePlayStatesHelpPanelHidesUnderAPausingStateTheShopAndCinematicBars)
{
    class oCPausingTestGs : public oIGameState
    {
    };
    oCQ1Game oGame;
    oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
    oCUIWindow* pPanel = new oCUIWindow;
    ASSERT_TRUE(pPlay->GetHelpPanel().GetHolder().AttachWindow(nullptr, pPanel));
    pPanel->SetVisible(true, true);
    ASSERT_TRUE(oGame.PushState(pPlay));
    oGame.Update(oSTime{0.1f, 0.1f});
    EXPECT_TRUE(pPanel->IsVisible());
    ASSERT_TRUE(oGame.PushState(oMetaNew<oCPausingTestGs>()));
    EXPECT_FALSE(pPanel->IsVisible()) << "hidden as the menu comes";
    oGame.Update(oSTime{0.1f, 0.1f});
    EXPECT_FALSE(pPanel->IsVisible());
    oGame.PopTopState();
    EXPECT_TRUE(pPanel->IsVisible()) << "back as the menu goes";
    ASSERT_FALSE(oCQ1PlayGs::PausesGame("oCQ1ShopMenuGs"));
    ASSERT_TRUE(oGame.PushState(oMetaNew<oCQ1ShopMenuGs>()));
    EXPECT_FALSE(pPanel->IsVisible()) << "hidden as the shop comes";
    oGame.Update(oSTime{0.1f, 0.1f});
    EXPECT_FALSE(pPanel->IsVisible()) << "and while it is open";
    oGame.PopTopState();
    EXPECT_TRUE(pPanel->IsVisible()) << "back as the shop goes";
    // A cinematic's bars, on a game of their own.
    oSQ1CinematicBars oBars;
    ASSERT_TRUE(oBars.Show());
    oGame.Update(oSTime{0.1f, 0.1f});
    EXPECT_FALSE(pPanel->IsVisible());
    oBars.Hide();
    oGame.Update(oSTime{0.1f, 0.1f});
    EXPECT_TRUE(pPanel->IsVisible());
    oGame.PopAllStates(oSTime{});
}

// Tab is the look-switch action's default key: a press switches the look
// smoothly once (holding it does not switch again), not in the level
// selector, and not once the actions are deactivated.
TEST(oCQ1Game, TheLookSwitchActionSwitchesTheLookOncePerPressWhileActive)
{
    oSQ1LookTransition& rTransition = oGetQ1LookTransition();
    rTransition = oSQ1LookTransition();
    oInputResetKeys();
    float fTime = 1.0f;
    // One frame of the input module: the key's state, then the actions.
    const auto Frame = [&fTime](bool a_bDown)
    {
        fTime += 0.016f;
        oInputSetKeyDown(oQ1KeyBindings::KeyTab, a_bDown, 0.016f, fTime);
        oGetActiveInputActions().Update(0.016f, fTime);
    };
    const std::uint32_t uActiveBefore = oGetActiveInputActions().m_uCount;
    {
        oCQ1Game oGame;
        oCQ1LegacyInputBridge oBridge;
        oBridge.RebuildActions();
        EXPECT_TRUE(oBridge.GetAction(oCQ1LegacyInputBridge::LookSwitch, 0)->HasKeyCode(oQ1KeyBindings::KeyTab));
        EXPECT_TRUE(oBridge.GetAction(oCQ1LegacyInputBridge::Player, 4)->HasKeyCode(oQ1KeyBindings::KeySpace));
        oBridge.m_bLevelSelectorMode = true;
        oBridge.ActivateActions();
        EXPECT_FALSE(oBridge.m_bLevelSelectorMode);
        struct oSStep
        {
            bool m_bDown;
            bool m_bLevelSelector;
            bool m_bOriginalAfter;
        };
        const oSStep aSteps[] = {
            {true, false, true},   // pressed: the original look is asked
            {true, false, true},   // held: nothing more
            {false, false, true},  // released
            {true, false, false},  // pressed again: back to the remaster look
            {false, false, false},
            {true, true, false},   // in the level selector: held back
        };
        for (const oSStep& rStep : aSteps)
        {
            oBridge.m_bLevelSelectorMode = rStep.m_bLevelSelector;
            Frame(rStep.m_bDown);
            oBridge.OnLookSwitchAction(oGame);
            EXPECT_EQ(rTransition.m_bOriginalLookAsked, rStep.m_bOriginalAfter)
                << "key " << rStep.m_bDown << " level selector " << rStep.m_bLevelSelector;
        }
        oBridge.m_bLevelSelectorMode = false;
        Frame(false);
        oBridge.DeactivateActions();
        EXPECT_FALSE(oBridge.GetAction(oCQ1LegacyInputBridge::LookSwitch, 0)->IsActive());
        Frame(true);
        oBridge.OnLookSwitchAction(oGame);
        EXPECT_FALSE(rTransition.m_bOriginalLookAsked);
        Frame(false);
        // Activated again, it reports the next press.
        oBridge.ActivateActions();
        Frame(true);
        oBridge.OnLookSwitchAction(oGame);
        EXPECT_TRUE(rTransition.m_bOriginalLookAsked);
        oGame.PopAllStates(oSTime{});
    }
    // The bridge leaves no action of its own in the list when it goes.
    EXPECT_EQ(oGetActiveInputActions().m_uCount, uActiveBefore);
    oInputResetKeys();
    rTransition = oSQ1LookTransition();
}

// The run goes into a slot with the legacy game's save image: the sample
// legacy game runs under the scene.
TEST(oCQ1GameScene, TheSavesContextComesLastAndSlotZeroKeepsTheRun)
{
    oCGameTestFolder oFolder;
    oSSaveSystem::Get().SetSaveFolder(oCString((s_oGameTestUserFolder.string() + "/").c_str()));
    const std::filesystem::path oRoot = s_oGameTestUserFolder / "Legacy";
    oWriteQ1SampleGame(oRoot);
    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.SetCurrentLevelQuery([] { return 3; });
    oScene.Attach(&oGame);
    ASSERT_TRUE(oGame.GetLifeCycle().Start(&oScene, (oRoot.string() + "/").c_str()));
    KGetGameLoop()->GetLoadingManager()->JoinLoader();
    std::vector<std::uint32_t> vIds;
    for (oIGameSceneContext* pContext : oScene.GetContexts())
        vIds.push_back(pContext->GetClassHash());
    EXPECT_EQ(vIds, (std::vector<std::uint32_t>{oCQ1SavesSceneContext::ClassId, oCWeatherSceneContext::ClassId,
                                                oCDetourSceneContext::ClassId, oCPlatformingSceneContext::ClassId,
                                                oCBulletSceneContext::ClassId, oCOcclusionSceneContext::ClassId,
                                                oCLosSceneContext::ClassId, oCGpnSceneContext::ClassId,
                                                oCQ1EntitySceneContext::ClassId, oCCameraSceneContext::ClassId}));
    oCSavesSceneContext* pSaves = oScene.GetSavesContext();
    ASSERT_NE(pSaves, nullptr);
    EXPECT_EQ(pSaves->GetSlotObjectCount(), 20u);
    EXPECT_STREQ(pSaves->GetSlotName(19).GetText(), "GameSlot_19");
    oScene.SetDifficulty(2);
    oScene.MarkChapter(3);
    oScene.SaveSlot0(true);
    const oCQ1GameSaveSlot* pSlot = dynamic_cast<const oCQ1GameSaveSlot*>(pSaves->GetSlot(0));
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->m_uChapter, 3u);
    EXPECT_EQ(pSlot->m_uDifficulty, 2u);
    EXPECT_TRUE(pSlot->m_abPiratesBeaten[2]);
    EXPECT_EQ(pSlot->m_fCompletion, 0.0f);

    // The current slot: the run with the level flow's completion, which is
    // stored as 0 when it is not a ratio.
    struct oSCompletionCase
    {
        float (*m_pfnCompletion)();
        float m_fStored;
    };
    const oSCompletionCase aCompletions[] = {
        {[] { return 0.25f; }, 0.25f},
        {[] { return std::numeric_limits<float>::quiet_NaN(); }, 0.0f},
        {[] { return 1.5f; }, 0.0f},
        {[] { return -0.5f; }, 0.0f},
    };
    pSaves->SetCurrentSlot(4);
    for (const oSCompletionCase& rCase : aCompletions)
    {
        oScene.SetCompletionQuery(rCase.m_pfnCompletion);
        oScene.SaveToCurrentSlot();
        const oCQ1GameSaveSlot* pCurrent = dynamic_cast<const oCQ1GameSaveSlot*>(pSaves->GetSlot(4));
        ASSERT_NE(pCurrent, nullptr);
        EXPECT_EQ(pCurrent->m_fCompletion, rCase.m_fStored);
        EXPECT_EQ(pCurrent->m_uDifficulty, 2u);
    }
    oScene.SetCompletionQuery(nullptr);
    // Loads take the run back from the slot they name.
    oScene.SetDifficulty(0);
    oScene.MarkChapter(5);
    oScene.LoadCurrentSlot();
    EXPECT_EQ(oScene.GetDifficulty(), 2);
    EXPECT_FALSE(oScene.IsChapterMarked(4));
    oScene.SetDifficulty(3);
    oScene.LoadSlot0();
    EXPECT_EQ(oScene.GetDifficulty(), 2);
    oGame.GetLifeCycle().Stop();
    oScene.Detach();
    EXPECT_EQ(oScene.GetSavesContext(), nullptr);
    }
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// What Continue brings back: a slot saved at a checkpoint, restored into a
// player who has started afresh, gives that player the save's checkpoint
// level, checkpoint and money (and its minutes of play). Lives are in no
// record of the save: every level start, a checkpoint's restart included,
// gives three, so the restored player has the three of a restart whatever
// the saved run had.
TEST(oCQ1GameScene, ASlotRestoredIntoAFreshPlayerGivesItTheSavedCheckpointAndMoney)
{
    oCGameTestFolder oFolder;
    oSSaveSystem::Get().SetSaveFolder(oCString((s_oGameTestUserFolder.string() + "/").c_str()));
    const std::filesystem::path oRoot = s_oGameTestUserFolder / "Legacy";
    oWriteQ1SampleGame(oRoot);
    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.SetCurrentLevelQuery([] { return 1; });
        oScene.Attach(&oGame);
        ASSERT_TRUE(oGame.GetLifeCycle().Start(&oScene, (oRoot.string() + "/").c_str()));
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(pManager, nullptr);
        CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer();
        ASSERT_NE(pPlayer, nullptr);
        // A fresh player's values, which the saved run's all differ from.
        pPlayer->Restart();
        ASSERT_EQ(pPlayer->m_u8CheckpointLevel, 1u);
        ASSERT_EQ(pPlayer->m_uMoney, 0u);
        ASSERT_EQ(pPlayer->m_u8Hearts, 3u);
        const std::int32_t iFreshCheckpoint = pPlayer->m_iLastCheckpoint;
        const std::uint32_t uFreshMinutes = pPlayer->m_uPlayMinutes;
        pPlayer->m_u8CheckpointLevel = 4;
        pPlayer->m_iLastCheckpoint = 2;
        pPlayer->m_uMoney = 1234;
        pPlayer->m_uPlayMinutes = 17;
        pPlayer->m_u8Hearts = 5;
        ASSERT_NE(iFreshCheckpoint, 2);
        ASSERT_NE(uFreshMinutes, 17u);
        oScene.SaveSlot0(true);
        oCSavesSceneContext* pSaves = oScene.GetSavesContext();
        ASSERT_NE(pSaves, nullptr);
        ASSERT_TRUE(pSaves->IsSlotOk(0));

        // The player starts afresh; the slot is restored into it.
        pPlayer->Restart();
        ASSERT_EQ(pPlayer->m_uMoney, 0u);
        ASSERT_EQ(pPlayer->m_u8CheckpointLevel, 1u);
        ASSERT_EQ(pPlayer->m_iLastCheckpoint, iFreshCheckpoint);
        oScene.LoadSlot0();
        EXPECT_EQ(pPlayer->m_u8CheckpointLevel, 4u);
        EXPECT_EQ(pPlayer->m_iLastCheckpoint, 2);
        EXPECT_EQ(pPlayer->m_uMoney, 1234u);
        EXPECT_EQ(pPlayer->m_uPlayMinutes, 17u);
        EXPECT_EQ(pPlayer->m_u8Hearts, 3u);
        char aRun[128];
        ASSERT_TRUE(oDescribeQ1RunCheckpoint(pManager, aRun, sizeof aRun));
        EXPECT_STREQ(aRun, "level 4's checkpoint 2 with 3 lives and 1234 money");
        oGame.GetLifeCycle().Stop();
        oScene.Detach();
    }
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// The bridge drives the pad motors at the request's strength times the
// vibration force of the settings profile its scene's saves context holds.
TEST(oCQ1GameScene, PadVibrationFollowsTheSettingsProfilesVibrationForce)
{
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    ASSERT_NE(pBridge, nullptr);
    static std::vector<float> s_vMotorSpeeds;
    s_vMotorSpeeds.clear();
    oCQ1LegacyInputBridge::oSQueries oQueries = oCQ1LegacyInputBridge::DefaultQueries();
    oQueries.m_pfnSceneTime = [] { return 0.0f; };
    oQueries.m_pfnHasPad = [] { return true; };
    oQueries.m_pfnSetMotor = [](std::uint32_t, float a_fSpeed) { s_vMotorSpeeds.push_back(a_fSpeed); };
    pBridge->SetQueries(oQueries);
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(oScene.GetSavesContext());
        ASSERT_NE(pSaves, nullptr);
        ASSERT_NE(pSaves->GetQ1Settings(), nullptr);
        EXPECT_EQ(pBridge->GetScene(), &oScene);
        const float afForces[] = {0.4f, 0.0f, 1.0f};
        for (float fForce : afForces)
        {
            pSaves->GetQ1Settings()->m_fVibrationForce = fForce;
            s_vMotorSpeeds.clear();
            pBridge->StartVibration(0, 1.0f, 0.5f);
            pBridge->UpdateVibrations();
            ASSERT_FALSE(s_vMotorSpeeds.empty()) << fForce;
            EXPECT_FLOAT_EQ(s_vMotorSpeeds.back(), fForce * 0.5f) << fForce;
            pBridge->StopAllVibrations();
        }
        oScene.Detach();
    }
    // Without a scene there is no profile: the requests keep their strength.
    s_vMotorSpeeds.clear();
    pBridge->StartVibration(0, 1.0f, 0.5f);
    pBridge->UpdateVibrations();
    ASSERT_FALSE(s_vMotorSpeeds.empty());
    EXPECT_FLOAT_EQ(s_vMotorSpeeds.back(), 0.5f);
    pBridge->StopAllVibrations();
    pBridge->SetQueries(oCQ1LegacyInputBridge::DefaultQueries());
}

TEST(oCQ1GameScene, TutorialPagesShowOnceOverThePlayState)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    EXPECT_FALSE(oScene.ShowTutorial(1)) << "no play state";
    oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
    ASSERT_TRUE(oGame.PushState(pPlay));
    for (const char* pName : {"TUTORIAL_-1", "TUTORIAL_4", "TUTORIAL_-2147483647"})
        oScene.OnEntityNamedEvent(pName);
    EXPECT_EQ(pPlay->GetPendingChild(), nullptr);
    // An entity's named event reaches the scene through its entity context.
    ASSERT_NE(oScene.GetEntityContext(), nullptr);
    oScene.GetEntityContext()->SendNamedEvent(oCString("TUTORIAL_2"));
    const oCQ1TutorialGs* pTutorial = dynamic_cast<const oCQ1TutorialGs*>(pPlay->GetPendingChild());
    ASSERT_NE(pTutorial, nullptr);
    EXPECT_EQ(pTutorial->GetTutorialPage(), 2);
    EXPECT_TRUE(oScene.IsTutorialShown(2));
    EXPECT_FALSE(oScene.ShowTutorial(2)) << "once per run";
    oGame.PopAllStates(oSTime{});
    oScene.Detach();
}

TEST(oCQ1RootGs, TheSampleRunWithLevelOnePlaysUntilItsSectorIsInThenResets)
{
    std::filesystem::path oRoot = std::filesystem::temp_directory_path() / ("korvel-q1root-" + std::to_string(::getpid()));
    oWriteQ1SampleGame(oRoot);
    // The root state loads and writes the saves in a folder of the test's.
    oCGameTestFolder oFolder;
    oSSaveSystem::Get().SetSaveFolder(oCString((s_oGameTestUserFolder.string() + "/").c_str()));
    oCGameTestCommandLine oLine({"-Level=1"});
    // The legacy sounds bind to the main bank set through the resources.
    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        EXPECT_EQ(oCQ1GameScene::GetCurrent(), &pRoot->GetScene());
        oCQ1KGameLifeCycle& rLife = oGame.GetLifeCycle();
        // A level run has no splash videos: the legacy game starts once the
        // root level's loading screen has run.
        float fTime = 0.0f;
        ASSERT_TRUE(RunRootFrames(oGame, fTime, [&rLife] { return rLife.IsStarted(); }, 40));
        EXPECT_EQ(oCQ1KGameLifeCycle::GetLoadedLevel(), 1);
        for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
            if (CKGameLoop* pLoop = KGetGameLoop())
                pLoop->GetLoadingManager()->JoinLoader();
        }
        EXPECT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1);
        EXPECT_NE(oGame.FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()), nullptr);
        // The level run went without the engagement screen and the main menu.
        EXPECT_EQ(pRoot->GetChild(), oGame.FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()));
        EXPECT_EQ(oGame.FindStateOfClass(oCGameMainMenuGs::GetStaticMetaClass()), nullptr);
        EXPECT_EQ(pRoot->GetQ1State(), oSQ1RootGsState::MainMenu);
        EXPECT_FALSE(rLife.IsPaused());
        EXPECT_GT(rLife.GetFrameCount(), 0u);
        // The sector's legacy nodes are mirrored under the mirror's root node.
        EXPECT_FALSE(oGetQ1LegacySceneMirror().GetRootNode().GetChildren().IsEmpty());
        // A new start resets the run: the game file's front end again.
        EXPECT_TRUE(rLife.Start(&pRoot->GetScene()));
        EXPECT_EQ(oCQ1KGameLifeCycle::GetLoadedLevel(), 0);
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
        oGame.PopAllStates(oSTime{});
        EXPECT_FALSE(rLife.IsStarted());
        EXPECT_EQ(oCQ1GameScene::GetCurrent(), nullptr);
    }
    EXPECT_EQ(oGetLegacyYellowPages(), nullptr);
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}

namespace
{
std::vector<std::string> s_vsFlowLoads;
std::vector<std::string> s_vsFlowSectors;
bool FlowTestLoadLevel(const oCResourceRef& a_rLevel)
{
    s_vsFlowLoads.push_back(a_rLevel.GetCategory().GetText() + std::string(":") + a_rLevel.GetPath().GetText());
    return true;
}
oSLoadedLevel* FlowTestCreateSectorLevel(const oCResourceRef& a_rLevel)
{
    s_vsFlowSectors.push_back(a_rLevel.GetCategory().GetText() + std::string(":") + a_rLevel.GetPath().GetText());
    return nullptr;
}
} // namespace

// The engine levels follow the legacy game: once the sample run of level 1
// has read its level file and its sector 1 is in, the level flow holds
// level 1 and sector 1, and has asked for the level's own engine level and
// for the sector's.
TEST(oCQ1RootGs, TheLevelFlowFollowsTheLegacyLevelAndSectorIntoTheirEngineLevels)
{
    // The saves the root state writes when it enters go to a user folder of
    // the test's own.
    oCGameTestFolder oUser;
    oSSaveSystem::Get().SetSaveFolder(oCString((s_oGameTestUserFolder.string() + "/").c_str()));
    std::filesystem::path oRoot =
        std::filesystem::temp_directory_path() / ("korvel-q1flow-" + std::to_string(::getpid()));
    oWriteQ1SampleGame(oRoot);
    oCGameTestCommandLine oLine({"-Level=1"});
    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    s_vsFlowLoads.clear();
    s_vsFlowSectors.clear();
    oCQ1LevelFlow::oSHooks oHooks = oCQ1LevelFlow::GetDefaultHooks();
    oHooks.m_pfnLoadLevel = &FlowTestLoadLevel;
    oHooks.m_pfnCreateSectorLevel = &FlowTestCreateSectorLevel;
    oCQ1LevelFlow::Get().SetHooks(oHooks);
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        float fTime = 0.0f;
        // One frame more once the sector is in: the flow follows at the
        // root state's update.
        for (int i = 0, iAfter = 0; i < 200 && iAfter < 2; ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
            if (CKGameLoop* pLoop = KGetGameLoop())
                pLoop->GetLoadingManager()->JoinLoader();
            if (oCQ1KGameLifeCycle::GetCurrentSector() == 1)
                ++iAfter;
        }
        EXPECT_EQ(oCQ1LevelFlow::Get().GetCurrentLevel(), 1);
        EXPECT_EQ(oCQ1LevelFlow::Get().GetCurrentSector(), 1);
        EXPECT_EQ(oCQ1LevelFlow::Get().GetLoadedSector(), 1);
        EXPECT_EQ(s_vsFlowLoads, (std::vector<std::string>{"Levels:01_Zadaz\\LVL01_SEC00.level.ot"}));
        EXPECT_EQ(s_vsFlowSectors, (std::vector<std::string>{"Levels:01_Zadaz\\LVL01_SEC01.level.ot"}));
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
        oGame.PopAllStates(oSTime{});
    }
    oCQ1LevelFlow::Get().SetHooks(oCQ1LevelFlow::GetDefaultHooks());
    EXPECT_EQ(oCQ1LevelFlow::Get().GetCurrentLevel(), oCQ1LevelFlow::NoLevel) << "the root state left";
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}

namespace
{
// A game whose UI desktop the test makes (the engine makes it at start).
class oCQ1DesktopTestGame : public oCQ1Game
{
public:
    oCQ1DesktopTestGame() { m_pUiDesktop = new oCGameUiDesktop(); }
    ~oCQ1DesktopTestGame() override { delete m_pUiDesktop; }
};
} // namespace

TEST(oCQ1Game, StartGameLaysOutTheSixLayersAndTheHudTakesNoMouse)
{
    oCQ1DesktopTestGame oGame;
    oCGameUiDesktop* pDesktop = oGame.GetUiDesktop();
    // Before the layout every layer is the content window.
    EXPECT_EQ(oGame.GetUiLayer(1), pDesktop->GetLayerWindow(-1));
    oGame.RegisterGameCategory(oSTime{});
    const char* apNames[] = {"ShopMenu", "Hud", "Menu", "MessageBox", "WarnMessage", "NowSaving"};
    ASSERT_EQ(pDesktop->GetLayerNames().Count(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(pDesktop->GetLayerNames()[i].m_sName.GetText(), apNames[i]);
        oCUIWindow* pLayer = oGame.GetUiLayer(i);
        ASSERT_NE(pLayer, pDesktop->GetLayerWindow(-1)) << apNames[i];
        EXPECT_EQ((pLayer->m_uFlags & oCUIWindow::FlagTakesMouse) != 0, i != 1) << apNames[i];
    }
    EXPECT_EQ(oGame.GetUiLayer(6), pDesktop->GetLayerWindow(-1));
    // A second start adds no layer twice.
    oGame.RegisterGameCategory(oSTime{});
    EXPECT_EQ(pDesktop->GetLayerNames().Count(), 6u);
}

TEST(oCQ1Game, StartGameHandsTheInputIconSetsToTheTrackerWithTheKeyboardActive)
{
    oQ1InputIconsHook(true); // a fresh tracker
    oSQ1InputIcons& rRegistry = *GetInputIcons();
    oCQ1DesktopTestGame oGame;
    oGame.RegisterGameCategory(oSTime{});
    EXPECT_TRUE(rRegistry.IsKeyboardActive());
    ASSERT_NE(rRegistry.GetCurrent(), nullptr);
    EXPECT_EQ(rRegistry.GetCurrent(), rRegistry.GetKeyboardSet());
    EXPECT_TRUE(rRegistry.GetDeviceName(rRegistry.GetCurrent()).Equals(oSStringRef("KEYBOARD")));
    struct oSSet
    {
        const char* m_pcModel;
        const char* m_pcAtlas;
    };
    for (const oSSet& rSet : {oSSet{"PAD_XONE", "Controls\\ButtonControlsXOne.png"},
                              oSSet{"PAD_DS4", "Controls\\ButtonControlsPs4.png"},
                              oSSet{"PAD_NSNP", "Controls\\ButtonControlsSwitch.png"}})
    {
        const oCGlyphAtlas* pSet = rRegistry.FindSet(oSStringRef(rSet.m_pcModel));
        ASSERT_NE(pSet, nullptr) << rSet.m_pcModel;
        EXPECT_TRUE(pSet->GetTextureRef().GetCategory().Equals(oSStringRef("Ui"))) << rSet.m_pcModel;
        EXPECT_TRUE(pSet->GetTextureRef().GetPath().Equals(oSStringRef(rSet.m_pcAtlas))) << rSet.m_pcModel;
        EXPECT_EQ(*pSet->GetCell(94), oMakeIconCell(0, 0)) << rSet.m_pcModel; // a pad layout
    }
    // Without a current pad the default pad set shows, on the XOne atlas.
    rRegistry.SetKeyboardActive(false);
    const oCGlyphAtlas* pDefault = rRegistry.GetDefaultPadSet();
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(rRegistry.GetCurrent(), pDefault);
    EXPECT_TRUE(rRegistry.GetDeviceName(pDefault).Equals(oSStringRef("")));
    EXPECT_TRUE(pDefault->GetTextureRef().GetPath().Equals(oSStringRef("Controls\\ButtonControlsXOne.png")));
    EXPECT_TRUE(rRegistry.GetKeyboardSet()->GetTextureRef().GetPath().Equals(
        oSStringRef("Controls\\ButtonControlsPcMouseKeyboard.png")));
    oQ1InputIconsHook(true);
}

TEST(oCQ1Game, StartGameClearsTheStaticMeshDefaultAndInstallsTheTypography)
{
    oSetStaticMeshDefaultFlag(true);
    // Rules left by anything before are replaced, not merged.
    oGetTypographyRules(19).SetColonSpacing(0xA0);
    oGetTypographyRules(0).SetSecondExtraSpacing(0x2002);
    oCQ1DesktopTestGame oGame;
    oGame.RegisterGameCategory(oSTime{});
    EXPECT_FALSE(oGetStaticMeshDefaultFlag());

    struct oSTypographyCase
    {
        std::uint32_t m_uLanguage;
        std::int32_t m_aiWords[9]; // quotes, spacings, ! ? : ; U+2026
        bool m_bDots;
    };
    const std::int32_t X = -1;
    const oSTypographyCase aCases[] = {
        {0, {0x201C, 0x201D, 0, 0, 0, 0, 0, 0, 0}, true},
        {1, {0xAB, 0xBB, 0x202F, 0x202F, 0x202F, 0x202F, 0x202F, 0x202F, 0}, true},
        {2, {0xBB, 0xAB, 0, 0, 0, 0, 0, 0, 0xA0}, true},
        {3, {0xAB, 0xBB, 0x202F, X, 0x202F, 0x202F, 0x202F, 0x202F, 0}, true},
        {4, {0xAB, 0xBB, 0x202F, X, 0, 0, 0, 0, 0}, true},
        {7, {0x201D, 0x201D, 0, X, X, X, X, X, X}, true},
        {19, {X, X, X, X, X, X, X, X, X}, false},
        {21, {X, X, X, X, X, X, X, X, X}, true},
        {23, {0x201C, 0x201D, X, X, X, X, X, X, X}, true},
        {28, {X, X, X, X, X, X, X, X, X}, false},
    };
    for (const oSTypographyCase& rCase : aCases)
    {
        const oSTypographyRules& r = oGetTypographyRules(rCase.m_uLanguage);
        const std::int32_t aiGot[9] = {r.m_iOpeningQuote,       r.m_iClosingQuote,     r.m_iFirstExtraSpacing,
                                       r.m_iSecondExtraSpacing, r.m_iExclamationSpacing, r.m_iQuestionSpacing,
                                       r.m_iColonSpacing,       r.m_iSemicolonSpacing,   r.m_iEllipsisSpacing};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(aiGot[i], rCase.m_aiWords[i]) << "language " << rCase.m_uLanguage << " word " << i;
        EXPECT_EQ(r.m_bTwoDotEllipsis, rCase.m_bDots) << rCase.m_uLanguage;
        EXPECT_EQ(r.m_bThreeDotEllipsis, rCase.m_bDots) << rCase.m_uLanguage;
        EXPECT_TRUE(r.m_bTrimTrailingSpaces) << rCase.m_uLanguage;
        EXPECT_TRUE(r.m_bRemoveDuplicateSpaces) << rCase.m_uLanguage;
    }
    // French puts a narrow space before the question mark.
    oCTString<char16_t> sText(u"Vraiment?");
    oGetTypographyRules(1).Apply(sText);
    EXPECT_TRUE(std::u16string(sText.GetText(), sText.Length()) == u"Vraiment\u202F?");
}

TEST(oCQ1Game, EndingTheStatesAsksForTheSaveFolderAgain)
{
    oCQ1Game oGame;
    oSSaveSystem::Get().SetSaveFolder(oSSaveSystem::Get().GetSaveFolder());
    ASSERT_TRUE(oSSaveSystem::Get().IsSaveFolderComputed());
    oGame.PopAllStates(oSTime{});
    EXPECT_FALSE(oSSaveSystem::Get().IsSaveFolderComputed());
}

TEST(oCQ1Game, EachGameViewDrawsThroughTheGamesPipelineWithTheGamesCamerasAndLook)
{
    // The pipeline's layers take their resources through the libraries.
    oSResourceManager::Get().Start();
    oCQ1Game oGame;
    oCGfxView oView;
    oView.SetSize(320, 180);
    oView.SetPipeline(new oCRenderPipeline());
    oGame.CreateSceneLayer(&oView, 0);
    auto* pPipeline = dynamic_cast<oCQ1RenderPipeline*>(oView.GetPipeline());
    ASSERT_NE(pPipeline, nullptr) << "the view's pipeline is replaced by the game's";
    ASSERT_TRUE(pPipeline->IsBuilt());
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    pPipeline->Init();
    oCViewRenderLayer* const apScene[] = {pPipeline->GetExtractionLayer(), pPipeline->GetOriginalBloc().GetSceneLayer(),
                                          pPipeline->GetRemasterBloc().GetBaseLayer(),
                                          pPipeline->GetRemasterBloc().GetForwardLayer()};
    for (oCViewRenderLayer* pLayer : apScene)
        EXPECT_EQ(pLayer->GetCamera(), &oGame.GetGameCamera()) << pLayer->GetName().GetText();

    // Each frame: the drawing camera and the look transition's progress.
    oSetMainRenderView(&oView);
    oSQ1LookTransition& rLook = oGetQ1LookTransition();
    const oSQ1LookTransition oKept = rLook;
    rLook.m_fProgress = 0.25f;
    oGame.SetFreeCamera(true, false, false);
    oGame.PostUpdate(oSTime{});
    EXPECT_EQ(oGame.GetMainPipeline(), pPipeline);
    EXPECT_FLOAT_EQ(pPipeline->GetTransitionProgress(), 0.25f);
    EXPECT_EQ(pPipeline->GetLookState(), oCQ1RenderPipeline::LookBoth) << "the frame's update switched the look";
    for (oCViewRenderLayer* pLayer : apScene)
        EXPECT_EQ(pLayer->GetCamera(), &oGame.GetFreeCamera()) << pLayer->GetName().GetText();
    rLook.m_fProgress = 0.0f;
    oGame.SetFreeCamera(false, false, false);
    oGame.PostUpdate(oSTime{});
    EXPECT_EQ(pPipeline->GetLookState(), oCQ1RenderPipeline::LookOriginal);
    EXPECT_EQ(apScene[1]->GetCamera(), &oGame.GetGameCamera());

    // A secondary view gets its own, at once with its parameters, in the
    // remaster look, with the main view's scene graph.
    oCSceneGraph oGraph;
    pPipeline->SetSceneGraph(&oGraph);
    oCGfxView oSecond;
    oSecond.SetSize(160, 90);
    oGame.CreateSceneLayer(&oSecond, 2);
    auto* pSecond = dynamic_cast<oCQ1RenderPipeline*>(oSecond.GetPipeline());
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetExtractionLayer()->GetSceneGraph(), &oGraph);
    EXPECT_FLOAT_EQ(pSecond->GetTransitionProgress(), 1.0f);
    EXPECT_FALSE(pSecond->m_bLoDFromSettings);

    // A module that replaces the main view's pipeline is followed, and the
    // old one is not touched again; a layer it gave a camera of its own
    // keeps it, one that draws with a game camera takes this frame's.
    pPipeline->Release();
    pSecond->Release();
    pPipeline = nullptr;
    auto* pOther = new oCRenderPipeline();
    auto* pScene = new oCViewRenderLayer("scene");
    pOther->AddLayer(pScene);
    pScene->SetCamera(&oGame.GetGameCamera());
    oCCamera oOwnCamera;
    auto* pOwn = new oCViewRenderLayer("own");
    pOther->AddLayer(pOwn);
    pOwn->SetCamera(&oOwnCamera);
    oView.SetPipeline(pOther);
    oGame.SetFreeCamera(true, false, false);
    oGame.PostUpdate(oSTime{});
    EXPECT_EQ(oGame.GetMainPipeline(), pOther);
    EXPECT_EQ(pScene->GetCamera(), &oGame.GetFreeCamera());
    EXPECT_EQ(pOwn->GetCamera(), &oOwnCamera);
    oGame.SetFreeCamera(false, false, false);
    oSetMainRenderView(nullptr);
    rLook = oKept;
    oView.SetPipeline(nullptr);
    oSecond.SetPipeline(nullptr);
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}

TEST(oCQ1SettingsProfile, TheGraphicsGoToTheEngineAndTheGamesPipeline)
{
    oSResourceManager::Get().Start();
    oIEngine oEngine;
    oCQ1Game oGame;
    oEngine.SetGame(&oGame);
    oCGfxView oView;
    oView.SetSize(320, 180);
    oGame.CreateSceneLayer(&oView, 0);
    auto* pPipeline = dynamic_cast<oCQ1RenderPipeline*>(oView.GetPipeline());
    ASSERT_NE(pPipeline, nullptr);
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    oCQ1RemasterRenderBlock& rRemaster = pPipeline->GetRemasterBloc();
    oSetMainRenderView(&oView);
    const oSQ1LookTransition oKept = oGetQ1LookTransition();

    // Before the pipeline has made its parameters only the process-wide
    // gamma and the switches change.
    oGame.PostUpdate(oSTime{});
    ASSERT_EQ(oGame.GetMainPipeline(), pPipeline);
    oCQ1SettingsProfile oProfile;
    oProfile.m_fGamma = 0.25f;
    oProfile.ApplyGraphics();
    EXPECT_FLOAT_EQ(oGetQ1SettingsGamma(), 1.25f);
    EXPECT_EQ(rRemaster.m_oGammaFactor.m_pParam, nullptr);

    pPipeline->Init();
    oCFloatShaderParam* pGamma = rRemaster.m_oGammaFactor.m_pParam;
    ASSERT_NE(pGamma, nullptr);
    struct SCase
    {
        float m_fBrightness;
        bool m_bVSync, m_bBloom, m_bOcclusion;
        float m_fGamma;
    };
    for (const SCase& rCase : {SCase{0.25f, false, false, true, 1.25f}, SCase{1.0f, true, true, false, 0.5f},
                               SCase{0.0f, false, true, true, 1.5f}})
    {
        pGamma->m_bValueSet = false;
        oProfile.m_fGamma = rCase.m_fBrightness;
        oProfile.m_bVSync = rCase.m_bVSync;
        oProfile.m_bBloom = rCase.m_bBloom;
        oProfile.m_bAmbientOcclusion = rCase.m_bOcclusion;
        oProfile.ApplyGraphics();
        EXPECT_FLOAT_EQ(oGetQ1SettingsGamma(), rCase.m_fGamma);
        EXPECT_FLOAT_EQ(pGamma->GetValue(), rCase.m_fGamma) << "the final compositing's gamma";
        EXPECT_TRUE(pGamma->m_bValueSet) << "flagged for upload";
        EXPECT_EQ(oEngine.GetVSync(), rCase.m_bVSync);
        EXPECT_EQ(rRemaster.m_oBloomBloc.IsEnabled(), rCase.m_bBloom);
        EXPECT_EQ(rRemaster.m_oSsaoBloc.IsEnabled(), rCase.m_bOcclusion);
    }

    oCQ1SettingsProfile().ApplyGraphics();
    EXPECT_FLOAT_EQ(oGetQ1SettingsGamma(), 1.0f);
    pPipeline->Release();
    oEngine.SetGame(nullptr);
    oSetMainRenderView(nullptr);
    oGetQ1LookTransition() = oKept;
    oView.SetPipeline(nullptr);
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}

TEST(oCQ1RootGs, TheFrontEndWaitsPausedUntilANewGameStartsLevelOne)
{
    // The root state writes the missing saves when it enters: into a user
    // folder of the test's own, not the folder the tests run in.
    oCGameTestFolder oUser;
    oSSaveSystem::Get().SetSaveFolder(oCString((s_oGameTestUserFolder.string() + "/").c_str()));
    std::filesystem::path oRoot = std::filesystem::temp_directory_path() / ("korvel-q1front-" + std::to_string(::getpid()));
    oWriteQ1SampleGame(oRoot);
    oCGameTestCommandLine oLine({});
    oCResourcesTestTree oTree;
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oCQ1KGameLifeCycle& rLife = oGame.GetLifeCycle();
        float fTime = 0.0f;
        ASSERT_TRUE(BootRootToMainMenu(oGame, fTime));
        EXPECT_EQ(oCQ1KGameLifeCycle::GetLoadedLevel(), 0);
        EXPECT_TRUE(rLife.IsPaused());
        // The engine's main menu over the root; the legacy game waits.
        EXPECT_EQ(rLife.GetFrameCount(), 0u);
        // A new game chosen in the main menu: its play state sends the
        // legacy game to level 1 when it enters.
        auto* pMenu = dynamic_cast<oCQ1MainMenuGs*>(oGame.GetTopState());
        ASSERT_NE(pMenu, nullptr);
        // The play state comes behind the main menu's launch screen (its
        // fade in, then its load point): bounded.
        pMenu->OnDifficultyChosen(true);
        oCQ1PlayGs* pPlay = nullptr;
        for (int i = 0; i < 100 && !pPlay; ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
            pPlay = dynamic_cast<oCQ1PlayGs*>(oGame.GetTopState());
        }
        ASSERT_NE(pPlay, nullptr);
        EXPECT_EQ(pPlay->m_pScene, &pRoot->GetScene());
        EXPECT_EQ(pPlay->GetStartLevel(), oCQ1PlayGs::NewGameLevel);
        EXPECT_EQ(oCQ1KGameLifeCycle::GetLoadedLevel(), 1);
        for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
        }
        EXPECT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1);
        EXPECT_NE(oGame.FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()), nullptr);
        EXPECT_FALSE(rLife.IsPaused());
        oGame.PopAllStates(oSTime{});
    }
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    std::error_code oError;
    std::filesystem::remove_all(oRoot, oError);
}

// The root state loads the saves from the user folder when it enters: a
// first run finds none and writes the settings and the player profile; a
// second run reads them back.
TEST(oCQ1RootGs, AFirstRunWritesTheSettingsAndProfileAndASecondReadsThemBack)
{
    oCGameTestFolder oFolder;
    const std::filesystem::path oSaves = s_oGameTestUserFolder / "Korvel1";
    oSSaveSystem::Get().SetSaveFolder(oCString((oSaves.string() + "/").c_str()));
    const std::filesystem::path oRoot = s_oGameTestUserFolder / "Legacy";
    oWriteQ1SampleGame(oRoot);
    oSResourceManager::Get().Start();
    const auto Run = [&oRoot](const std::function<void(oCQ1SavesSceneContext&)>& a_fnCheck)
    {
        oCQ1Game oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        pRoot->SetLegacyRoot((oRoot.string() + "/").c_str());
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(pRoot->GetScene().GetSavesContext());
        ASSERT_NE(pSaves, nullptr);
        float fTime = 0.0f;
        // The saves load once the player has engaged.
        ASSERT_TRUE(BootRootToMainMenu(oGame, fTime));
        RunRootFrames(oGame, fTime, [] { return false; }, 3);
        a_fnCheck(*pSaves);
        for (int i = 0; i < 2; ++i)
        {
            fTime += 0.04f;
            oGame.Update(oSTime{0.04f, fTime});
        }
        oGame.PopAllStates(oSTime{});
    };
    Run([&oSaves](oCQ1SavesSceneContext& a_rSaves) {
        EXPECT_TRUE(std::filesystem::exists(oSaves / "Settings.ob"));
        EXPECT_TRUE(std::filesystem::exists(oSaves / "PlayerProfile.ob"));
        EXPECT_EQ(a_rSaves.GetQ1Settings()->m_uLanguage, 29u);
        EXPECT_TRUE(a_rSaves.GetQ1Profile()->GetProgression().IsBound());
        a_rSaves.GetQ1Settings()->m_uLanguage = 2;
        a_rSaves.GetQ1Settings()->m_bSpeedRunTimer = true;
        a_rSaves.GetQ1Profile()->m_uLastSlot = 5;
        EXPECT_TRUE(a_rSaves.SaveSettings());
        EXPECT_TRUE(a_rSaves.SaveProfile());
    });
    // The voices follow the stored text language (their own is 29).
    oCFModModule oAudio;
    oAudio.AddLanguage(2);
    Run([&oAudio](oCQ1SavesSceneContext& a_rSaves) {
        EXPECT_EQ(a_rSaves.GetQ1Settings()->m_uVoiceLanguage, 29u);
        EXPECT_EQ(oAudio.GetLanguage(), 2);
        EXPECT_EQ(a_rSaves.GetQ1Settings()->m_uLanguage, 2u);
        EXPECT_TRUE(a_rSaves.GetQ1Settings()->m_bSpeedRunTimer);
        EXPECT_EQ(a_rSaves.GetQ1Profile()->m_uLastSlot, 5u);
        EXPECT_TRUE(a_rSaves.GetSettingsRecord().m_bOk);
    });
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}
