#include "Game/FrontEnd/oCQ1CollectionGs.h"
#include "Game/FrontEnd/oCQ1LevelSelectorGs.h"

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
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCGameLayerMapLink.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oQ1KeyBindings.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Gameplay/Interface/CKGrpMap.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"
#include "oSampleFrontEndLevels.h"
#include "oSampleMainMenu.h"
#include "oSampleMapMenuLevels.h"
#include "oSamplePauseMenuLevels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample's level selector and collection as the writer writes them,
// under a game whose UI desktop sits in the UI manager's desktop; keys
// reach the menus through the legacy bridge.
class oQ1SampleMapMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sSaveFolderBefore = oSSaveSystem::Get().GetSaveFolder();
        m_oSaveFolder = std::filesystem::temp_directory_path() / ("korvel-map-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_oSaveFolder);
        oSSaveSystem::Get().SetSaveFolder(oCString(oSStringRef(m_oSaveFolder.string() + "/")));
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteFrontEndLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWritePauseMenuLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteLevelSelectorLevel(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteCollectionLevel(m_oTree.Root()));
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
        oGetActiveInputActions().SetModeBits(oCQ1LevelSelectorGs::GameplayInputFlag, true);
        oGetActiveInputActions().SetModeBits(oCQ1LevelSelectorGs::MapInputFlag, false);
        oCQ1CollectionGs::GetLegacySkins() = {this, &ReadSkins, &WriteSkin};
    }
    void TearDown() override
    {
        if (m_pGame)
            m_pGame->PopAllStates(m_oTime);
        oCQ1CollectionGs::GetLegacySkins() = {};
        oGetGameLayerMapLink().Clear();
        oGetGameLayerGalleryDialog().Clear();
        if (oQ1HudFeed::GetLevelSelectorData())
            oQ1HudFeed::CloseLevelSelector();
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
        oSSaveSystem::Get().SetSaveFolder(m_sSaveFolderBefore);
        std::error_code oError;
        std::filesystem::remove_all(m_oSaveFolder, oError);
    }

    static std::uint32_t ReadSkins(void* a_pUser) { return static_cast<oQ1SampleMapMenusTest*>(a_pUser)->m_uSkins; }
    static void WriteSkin(void* a_pUser, std::int32_t a_iHero, std::int32_t a_iSkin)
    {
        auto* pTest = static_cast<oQ1SampleMapMenusTest*>(a_pUser);
        pTest->m_vWrites.push_back({a_iHero, a_iSkin});
        pTest->m_uSkins = oQ1HudFeed::SetHeroSkin(pTest->m_uSkins, a_iHero, a_iSkin);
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
    oCQ1LevelSelectorGs* PushSelector()
    {
        auto* pSelector = oMetaNew<oCQ1LevelSelectorGs>();
        pSelector->m_pGameScene = &m_oScene;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pSelector));
        return pSelector;
    }
    oCQ1CollectionGs* PushCollection()
    {
        auto* pMenu = oMetaNew<oCQ1CollectionGs>();
        pMenu->m_bShowMainBackground = false;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pMenu));
        return pMenu;
    }
    static bool Shown(const oCUIWindow* a_pWindow) { return a_pWindow && a_pWindow->IsVisible(); }
    static std::string Text(const oCUIWindow* a_pWindow)
    {
        return a_pWindow ? std::string(a_pWindow->GetText().GetText()) : std::string("<none>");
    }
    static oSQ1LevelSelectorRecord MapRecord(std::int32_t a_iChapter, std::uint32_t a_uScreen, bool a_bNotification)
    {
        oSQ1LevelSelectorRecord oRecord;
        oRecord.m_uMapWord = (std::uint32_t(a_iChapter) << 8) | a_uScreen;
        oRecord.m_uMapFlags = a_bNotification ? oSQ1LevelSelectorRecord::FlagNotification : 0;
        oRecord.m_iStep = a_iChapter + 2;
        oRecord.m_iLaurelsFound = 10 * a_iChapter + 1;
        oRecord.m_iLaurelsAvailable = 10 * a_iChapter + 9;
        return oRecord;
    }
    bool IsModeBit(std::uint32_t a_uBit) const { return (oGetActiveInputActions().m_uModeMask & a_uBit) != 0; }

    oCResourcesTestTree m_oTree;
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    std::unique_ptr<oCQ1Game> m_pGame;
    oCQ1GameScene m_oScene;
    oCQ1LegacyInputBridge* m_pBridge = nullptr;
    oSTime m_oTime;
    std::int32_t m_iCursorBefore = 0;
    oCString m_sSaveFolderBefore;
    std::filesystem::path m_oSaveFolder;
    std::uint32_t m_uSkins = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_vWrites;
};
} // namespace

// The selector over the map: while it shows, gameplay input is off and the
// map's input on (the bridge's level-selector mode too); a state above gives
// gameplay input back until it closes; leaving restores gameplay input. The
// written chapter picks the panel: chapter 5 (Rome) shows the two-challenge
// panel, any other the three-challenge one, with the values written; a
// chapter past 5 changes nothing.
TEST_F(oQ1SampleMapMenusTest, TheSelectorShowsTheBrowsedChaptersPanelWithTheMapsInput)
{
    ASSERT_NE(oFindMetaClassById(oCQ1LevelSelectorGs::ClassId), nullptr);
    oCQ1LevelSelectorGs* pSelector = PushSelector();
    EXPECT_EQ(oCQ1LevelSelectorGs::GetActive(), pSelector);
    EXPECT_TRUE(m_pBridge->m_bLevelSelectorMode);
    EXPECT_FALSE(IsModeBit(oCQ1LevelSelectorGs::GameplayInputFlag));
    EXPECT_TRUE(IsModeBit(oCQ1LevelSelectorGs::MapInputFlag));
    const oCQ1LevelSelectorGs::oSPanel& rPanel = pSelector->GetPanel(false);
    const oCQ1LevelSelectorGs::oSPanel& rRome = pSelector->GetPanel(true);
    ASSERT_NE(rPanel.m_pPanel, nullptr);
    ASSERT_NE(rRome.m_pPanel, nullptr);
    ASSERT_NE(rPanel.m_apChallenges[2], nullptr);
    EXPECT_EQ(rRome.m_apChallenges[2], nullptr);
    struct oSCase
    {
        std::int32_t m_iChapter;
        bool m_bRome;
    };
    for (const oSCase& rCase : {oSCase{2, false}, oSCase{5, true}, oSCase{0, false}})
    {
        SCOPED_TRACE(rCase.m_iChapter);
        oQ1HudFeed::FeedLevelSelector(MapRecord(rCase.m_iChapter, 1, false));
        Frame();
        Frame();
        EXPECT_EQ(pSelector->m_bRomeLevel, rCase.m_bRome);
        EXPECT_EQ(pSelector->m_iLevelIndex, rCase.m_iChapter);
        EXPECT_EQ(Shown(rRome.m_pPanel), rCase.m_bRome);
        EXPECT_EQ(Shown(rPanel.m_pPanel), !rCase.m_bRome);
        const oCQ1LevelSelectorGs::oSPanel& rUsed = rCase.m_bRome ? rRome : rPanel;
        EXPECT_EQ(Text(rUsed.m_pStep), std::to_string(rCase.m_iChapter + 2));
        EXPECT_EQ(Text(rUsed.m_pLaurelsFound), std::to_string(10 * rCase.m_iChapter + 1));
        EXPECT_EQ(Text(rUsed.m_pLaurelsMax), std::to_string(10 * rCase.m_iChapter + 9));
    }
    // Rome's values never reached the other panel's third challenge: it
    // keeps the medal of chapter 0 shown last.
    oQ1HudFeed::FeedLevelSelector(MapRecord(5, 1, false));
    Frame();
    Frame();
    EXPECT_TRUE(Shown(rPanel.m_apChallenges[2]->FindDescendant("CHALLENGE_UNDISCOVERED")));
    // A chapter past Rome leaves every value as it was.
    oQ1HudFeed::FeedLevelSelector(MapRecord(7, 1, true));
    EXPECT_EQ(pSelector->m_iLevelIndex, 5);
    EXPECT_FALSE(pSelector->m_bNotification);
    // A state above: the map's input off, the window hidden (the pause
    // menu keeps gameplay input off while it shows); then the map's input
    // again.
    auto* pAbove = oMetaNew<oCQ1PauseMenuGs>();
    ASSERT_TRUE(m_pGame->PushState(m_oTime, pAbove));
    EXPECT_FALSE(m_pBridge->m_bLevelSelectorMode);
    EXPECT_FALSE(IsModeBit(oCQ1LevelSelectorGs::MapInputFlag));
    EXPECT_FALSE(Shown(pSelector->GetHolder().GetRootWindow()));
    pAbove->RequestClose();
    Frame();
    Frame();
    ASSERT_EQ(m_pGame->GetTopState(), pSelector);
    EXPECT_TRUE(m_pBridge->m_bLevelSelectorMode);
    EXPECT_FALSE(IsModeBit(oCQ1LevelSelectorGs::GameplayInputFlag));
    EXPECT_TRUE(IsModeBit(oCQ1LevelSelectorGs::MapInputFlag));
    m_pGame->PopAllStates(m_oTime);
    EXPECT_EQ(oCQ1LevelSelectorGs::GetActive(), nullptr);
    EXPECT_FALSE(m_pBridge->m_bLevelSelectorMode);
    EXPECT_TRUE(IsModeBit(oCQ1LevelSelectorGs::GameplayInputFlag));
    EXPECT_FALSE(IsModeBit(oCQ1LevelSelectorGs::MapInputFlag));
}

// Each challenge shows exactly the cup of its stele's medal in the scene's
// steles (row = chapter + 1), undiscovered for none; a stored medal past
// gold shows as undiscovered.
TEST_F(oQ1SampleMapMenusTest, EachChallengeShowsTheCupOfItsMedal)
{
    oCQ1LevelSelectorGs* pSelector = PushSelector();
    static constexpr const char* apCups[4] = {"CHALLENGE_UNDISCOVERED", "CUP_BRONZE", "CUP_SILVER", "CUP_GOLD"};
    // Chapter 3: stele 0 gold, 1 none, 2 silver.
    m_oScene.GetSteles().SetMedal(4, 0, 3);
    m_oScene.GetSteles().SetMedal(4, 1, 0);
    m_oScene.GetSteles().SetMedal(4, 2, 2);
    oQ1HudFeed::FeedLevelSelector(MapRecord(3, 1, false));
    Frame();
    const std::uint32_t auExpected[3] = {3, 0, 2};
    for (std::int32_t i = 0; i < 3; ++i)
        for (std::uint32_t m = 0; m < 4; ++m)
            EXPECT_EQ(Shown(pSelector->GetPanel(false).m_apChallenges[i]->FindDescendant(apCups[m])),
                      m == auExpected[i])
                << i << " " << apCups[m];
    // Without the root settings no challenge is the time attack.
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Shown(pSelector->GetPanel(false).m_apChallenges[i]->FindDescendant("ICON_PARKOUR")));
        EXPECT_FALSE(Shown(pSelector->GetPanel(false).m_apChallenges[i]->FindDescendant("ICON_ATTACK")));
    }
}

// Moving the map from chapter 2 to 3 hides both panels at once; the panel
// in use fades in again at the next update with the new values.
TEST_F(oQ1SampleMapMenusTest, AChapterChangeHidesBothPanelsAtOnceAndTheNewOneComesBack)
{
    oCQ1LevelSelectorGs* pSelector = PushSelector();
    oQ1HudFeed::FeedLevelSelector(MapRecord(2, 1, false));
    Frame();
    Frame();
    const oCQ1LevelSelectorGs::oSPanel& rPanel = pSelector->GetPanel(false);
    ASSERT_TRUE(Shown(rPanel.m_pPanel));
    oQ1HudFeed::FeedLevelSelector(MapRecord(3, 1, false));
    pSelector->UpdatePanels(false);
    EXPECT_FALSE(Shown(rPanel.m_pPanel));
    EXPECT_FALSE(Shown(pSelector->GetPanel(true).m_pPanel));
    EXPECT_EQ(Text(rPanel.m_pStep), "5");
    pSelector->UpdatePanels(false);
    EXPECT_TRUE(Shown(rPanel.m_pPanel));
}

// While the map reveals a chapter the panels hide and Escape opens nothing
// (the key is still consumed); afterwards Escape opens the pause menu from
// the map over the selector's scene. The notification shows the pause
// prompt and both panels' marks, and hides them when it clears.
TEST_F(oQ1SampleMapMenusTest, EscapeWhileHiddenOpensNothingAndTheNotificationFollowsTheMap)
{
    oCQ1LevelSelectorGs* pSelector = PushSelector();
    oQ1HudFeed::FeedLevelSelector(MapRecord(1, oSQ1LevelSelectorRecord::ScreenReveal, false));
    Frame();
    EXPECT_TRUE(pSelector->m_bHidden);
    EXPECT_FALSE(Shown(pSelector->GetPanel(false).m_pPanel));
    EXPECT_FALSE(Shown(pSelector->GetPanel(true).m_pPanel));
    oInputSetKeyDown(oQ1KeyBindings::KeyEscape, true, 0.04f, m_oTime.m_fTotal + 0.04f);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oQ1KeyBindings::KeyEscape).IsSuppressed());
    EXPECT_EQ(m_pGame->GetTopState(), pSelector);
    oInputSetKeyDown(oQ1KeyBindings::KeyEscape, false, 0.04f, m_oTime.m_fTotal + 0.04f);
    Frame();
    for (const bool bNotification : {true, false})
    {
        SCOPED_TRACE(bNotification);
        oQ1HudFeed::FeedLevelSelector(MapRecord(1, 1, bNotification));
        Frame();
        EXPECT_EQ(Shown(pSelector->GetHolder().FindElement("MENU_PAUSE_INPUT")), bNotification);
        EXPECT_EQ(Shown(pSelector->GetPanel(false).m_pNotification), bNotification);
        EXPECT_EQ(Shown(pSelector->GetPanel(true).m_pNotification), bNotification);
    }
    Key(oQ1KeyBindings::KeyEscape);
    auto* pPause = dynamic_cast<oCQ1PauseMenuGs*>(m_pGame->GetTopState());
    ASSERT_NE(pPause, nullptr);
    EXPECT_TRUE(pPause->m_bFromMap);
    EXPECT_FALSE(pPause->m_bKinematic);
    EXPECT_EQ(pPause->m_pGameScene, &m_oScene);
}

// The legacy map's load asks for the selector over it once (the bridge
// keeps the map as the selector's data); the map's values reach the open
// selector each frame; when the map goes away the frame closes the
// selector through the level-selector-closed list.
TEST_F(oQ1SampleMapMenusTest, TheLoadedMapAsksForTheSelectorAndItsReleaseClosesIt)
{
    oQ1HudFeed::Install();
    int iRequests = 0;
    oQ1HudFeed::oSListener oListener{&iRequests, [](void* a_pUser, std::int32_t, std::int32_t, const void*)
                                     { ++*static_cast<int*>(a_pUser); }};
    oQ1HudFeed::GetLevelSelectorListeners().Add(oListener);
    CKGrpMap oMap;
    oMap.m_u32MapWord = (4u << 8) | 1u;
    oMap.m_u8MapFlags = CKGrpMap::MapCollection;
    oGetGameLayerMapLink().SetMap(&oMap, [](IKBaseClass* a_pMap)
                                  { static_cast<CKGrpMap*>(a_pMap)->m_u8MapFlags &= ~CKGrpMap::MapCollection; });
    oGetGameLayerMapLink().NotifyReady(1);
    oGetGameLayerMapLink().NotifyReady(1);
    EXPECT_EQ(iRequests, 1);
    EXPECT_EQ(oQ1HudFeed::GetLevelSelectorData(), &oMap);
    oCQ1LevelSelectorGs* pSelector = PushSelector();
    oQ1HudFeed::RunFrame(1.0f, 0.04f);
    EXPECT_EQ(pSelector->m_iLevelIndex, 4);
    EXPECT_TRUE(pSelector->m_bNotification);
    // The pause menu's collection entry clears the map's notification.
    oGetGameLayerMapLink().OnCollectionScreenOpened();
    oQ1HudFeed::RunFrame(1.04f, 0.04f);
    EXPECT_FALSE(pSelector->m_bNotification);
    oGetGameLayerMapLink().SetMap(nullptr, nullptr);
    oQ1HudFeed::RunFrame(1.08f, 0.04f);
    EXPECT_EQ(oQ1HudFeed::GetLevelSelectorData(), nullptr);
    EXPECT_TRUE(pSelector->IsFinished());
    Frame();
    Frame();
    EXPECT_EQ(oCQ1LevelSelectorGs::GetActive(), nullptr);
    oQ1HudFeed::GetLevelSelectorListeners().Remove(oListener);
    oQ1HudFeed::Uninstall();
}

// The outfits: each hero starts at its legacy outfit; the upper arrow on
// outfit 3 and the lower on outfit 0 change nothing; outfit 0 hides the
// laurel frame, outfit 2 of the first hero (world 2) shows "Level_Grece"'s
// text and the laurels written. Applying a locked outfit writes nothing and
// says "Popup_Unchange"; won outfits are written hero 0 first and the menu
// says "Popup_Change"; the same outfits again do nothing.
TEST_F(oQ1SampleMapMenusTest, OutfitStepsStopAtTheEndsAndOnlyWonOutfitsAreApplied)
{
    m_uSkins = 3u << 2;
    oCQ1CollectionGs* pMenu = PushCollection();
    Frame();
    ASSERT_EQ(oCQ1CollectionGs::GetActive(), pMenu);
    EXPECT_EQ(pMenu->GetCategory(), 0);
    EXPECT_EQ(pMenu->GetSelectedSkin(0), 0);
    EXPECT_EQ(pMenu->GetSelectedSkin(1), 3);
    EXPECT_FALSE(Shown(pMenu->GetHero(0).m_pLaurelFrame));
    pMenu->StepSkin(false);
    EXPECT_EQ(pMenu->GetSelectedSkin(0), 0);
    pMenu->OnHeroFocused(1);
    EXPECT_EQ(pMenu->GetSelectedHero(), 1);
    pMenu->StepSkin(true);
    EXPECT_EQ(pMenu->GetSelectedSkin(1), 3);
    pMenu->OnHeroFocused(0);
    pMenu->m_aSkins[0][2] = {false, 2, 7, 30};
    pMenu->StepSkin(true);
    pMenu->StepSkin(true);
    EXPECT_EQ(pMenu->GetSelectedSkin(0), 2);
    Frame();
    const oCQ1CollectionGs::oSHero& rHero = pMenu->GetHero(0);
    EXPECT_TRUE(Shown(rHero.m_pLaurelFrame));
    EXPECT_EQ(Text(rHero.m_pLaurelTitle), std::string(oQ1HudFeed::GetWorldName(2).GetText()));
    EXPECT_EQ(Text(rHero.m_pLaurelsFound), "7");
    EXPECT_EQ(Text(rHero.m_pLaurelsMax), "30");
    EXPECT_TRUE(Shown(rHero.m_aSkins[2].m_pNotAvailable));
    EXPECT_FALSE(Shown(rHero.m_aSkins[2].m_pAvailable));
    EXPECT_FALSE(Shown(rHero.m_aSkins[0].m_pWindow));
    pMenu->OnApplySkins(nullptr);
    EXPECT_TRUE(m_vWrites.empty());
    auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(m_pGame->GetTopState());
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(std::string(pMessage->m_sMessage.GetText()), "Popup_Unchange");
    EXPECT_EQ(pMessage->m_iKind, 2);
    pMessage->RequestClose();
    Frame();
    Frame();
    ASSERT_EQ(m_pGame->GetTopState(), pMenu);
    pMenu->m_aSkins[0][2].m_bUnlocked = true;
    pMenu->m_aSkins[1][3].m_bUnlocked = true;
    pMenu->OnApplySkins(nullptr);
    ASSERT_EQ(m_vWrites.size(), 2u);
    EXPECT_EQ(m_vWrites[0], std::make_pair(0, 2));
    EXPECT_EQ(m_vWrites[1], std::make_pair(1, 3));
    pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(m_pGame->GetTopState());
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(std::string(pMessage->m_sMessage.GetText()), "Popup_Change");
    pMessage->RequestClose();
    Frame();
    Frame();
    pMenu->OnApplySkins(nullptr);
    EXPECT_EQ(m_vWrites.size(), 2u);
    EXPECT_EQ(m_pGame->GetTopState(), pMenu);
}

// The gallery: its category sets the bridge's collection mode and the
// input mode bit 0x10, leaving clears both. The picture buttons step the
// published legacy gallery's picture with wrap (10 -> 0, 0 -> 10) and do
// nothing without one. Two pieces show pieces 1 and 2 only; four show the
// final picture, the check icon and the owned panel.
TEST_F(oQ1SampleMapMenusTest, TheGalleryStepsPicturesWithWrapAndShowsThePiecesFound)
{
    oCQ1CollectionGs* pMenu = PushCollection();
    Frame();
    auto* pGalleryButton = dynamic_cast<oCUIGameButton*>(
        pMenu->FindElement("CATEG_1_BUTTON")->FindDescendant("BUTTON"));
    ASSERT_NE(pGalleryButton, nullptr);
    pMenu->OnCategoryPressed(pGalleryButton);
    EXPECT_EQ(pMenu->GetCategory(), 1);
    EXPECT_TRUE(m_pBridge->m_bCollectionMode);
    EXPECT_TRUE(IsModeBit(oCQ1CollectionGs::GalleryInputFlag));
    Frame();
    EXPECT_TRUE(Shown(pMenu->FindElement("GALERIE_PANEL")));
    EXPECT_FALSE(Shown(pMenu->FindElement("SKIN_PANEL")));
    // No gallery published: nothing moves.
    pMenu->OnNextPicture(nullptr);
    CKHkInterfaceGallery oGallery;
    oGetGameLayerGalleryDialog().SetCurrentGallery(&oGallery);
    struct oSStep
    {
        std::uint8_t m_uFrom;
        bool m_bNext;
        std::uint8_t m_uTo;
    };
    for (const oSStep& rStep : {oSStep{10, true, 0}, oSStep{0, false, 10}, oSStep{4, true, 5}, oSStep{200, true, 0}})
    {
        oGallery.m_u8Picture = rStep.m_uFrom;
        rStep.m_bNext ? pMenu->OnNextPicture(nullptr) : pMenu->OnPreviousPicture(nullptr);
        EXPECT_EQ(oGallery.m_u8Picture, rStep.m_uTo) << int(rStep.m_uFrom);
    }
    oGetGameLayerGalleryDialog().SetCurrentGallery(nullptr);
    const oCUIWindow* pPicture = pMenu->FindElement("PICTURE_4");
    ASSERT_NE(pPicture, nullptr);
    for (const std::int32_t iPieces : {2, 4, 9})
    {
        SCOPED_TRACE(iPieces);
        oSQ1CollectionRecord oRecord;
        oRecord.m_bHasGallery = true;
        oRecord.m_iPicture = 3;
        oRecord.m_iPieces = iPieces;
        oRecord.m_uPrice = 40;
        oRecord.m_uLaurels = 55;
        oSQ1LegacyInterface oLegacy;
        oLegacy.m_auProgress[0] = 4;
        oLegacy.m_auProgress[1] = 2;
        oQ1HudFeed::FeedCollection(oRecord, oLegacy);
        Frame();
        const bool bComplete = iPieces >= 4;
        EXPECT_TRUE(Shown(pPicture));
        EXPECT_FALSE(Shown(pMenu->FindElement("PICTURE_1")));
        for (std::int32_t k = 1; k <= 4; ++k)
            EXPECT_EQ(Shown(pPicture->FindDescendant(std::to_string(k).c_str())), !bComplete && k <= iPieces) << k;
        EXPECT_EQ(Shown(pPicture->FindDescendant("PICT_FINAL")), bComplete);
        EXPECT_EQ(Shown(pMenu->FindElement("CHECK_ICON")), bComplete);
        EXPECT_EQ(Shown(pMenu->FindElement("PUZZLE_ICON")), !bComplete);
        EXPECT_EQ(Shown(pMenu->FindElement("OWNED_PANEL")), bComplete);
        EXPECT_EQ(Shown(pMenu->FindElement("PRICE_PANEL")), !bComplete);
        EXPECT_EQ(Text(pMenu->FindElement("PICTURE_NUMBER")->FindDescendant("NB_LABEL")), "4");
        EXPECT_EQ(Text(pMenu->FindElement("PICTURE_COMPLETION")->FindDescendant("NB_LABEL")),
                  std::to_string(bComplete ? 4 : iPieces));
        // (4 + 2) x 0.25 / 11 x 100 = 13.6...: 13.
        EXPECT_EQ(Text(pMenu->FindElement("COMPLETION_LABEL")), "13%");
        EXPECT_EQ(Text(pMenu->FindElement("COLLECTIBLE_LABEL")), "55");
    }
    m_pGame->PopAllStates(m_oTime);
    EXPECT_EQ(oCQ1CollectionGs::GetActive(), nullptr);
    EXPECT_FALSE(m_pBridge->m_bCollectionMode);
    EXPECT_FALSE(IsModeBit(oCQ1CollectionGs::GalleryInputFlag));
}

// Validating a picture asks the purchase question only while pieces are
// missing and the laurels reach the price; the answer goes to the legacy
// gallery's purchase dialog (yes: confirmed, no: declined).
TEST_F(oQ1SampleMapMenusTest, APictureIsOfferedOnlyWithEnoughLaurelsAndTheAnswerReachesTheDialog)
{
    oCQ1CollectionGs* pMenu = PushCollection();
    Frame();
    pMenu->OnCategoryPressed(
        dynamic_cast<oCUIGameButton*>(pMenu->FindElement("CATEG_1_BUTTON")->FindDescendant("BUTTON")));
    struct oSCase
    {
        std::int32_t m_iPieces;
        std::uint32_t m_uPrice;
        std::uint32_t m_uLaurels;
        bool m_bAsked;
    };
    for (const oSCase& rCase : {oSCase{4, 10, 50, false}, oSCase{1, 60, 50, false}, oSCase{1, 50, 50, true}})
    {
        SCOPED_TRACE(rCase.m_uPrice);
        pMenu->m_iPieces = rCase.m_iPieces;
        pMenu->m_uPrice = rCase.m_uPrice;
        pMenu->m_uLaurels = rCase.m_uLaurels;
        Key(oQ1KeyBindings::KeyReturn);
        auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(m_pGame->GetTopState());
        EXPECT_EQ(pMessage != nullptr, rCase.m_bAsked);
        if (!pMessage)
            continue;
        EXPECT_EQ(std::string(pMessage->m_sMessage.GetText()), "Popup_Confirmation");
        EXPECT_EQ(pMessage->m_iKind, 1);
        EXPECT_EQ(oGetGameLayerGalleryDialog().GetModal(), 1);
        pMessage->RequestClose();
        Frame();
        Frame();
    }
    // A question closed without an answer counts as no.
    EXPECT_EQ(oGetGameLayerGalleryDialog().GetAnswer(), oCGameLayerGalleryDialog::Declined);
    oGetGameLayerGalleryDialog().ClearAnswer(oCGameLayerGalleryDialog::Declined);
    pMenu->OnBuyAnswer(true);
    EXPECT_EQ(oGetGameLayerGalleryDialog().GetAnswer(), oCGameLayerGalleryDialog::Confirmed);
    oGetGameLayerGalleryDialog().ClearAnswer(oCGameLayerGalleryDialog::Confirmed);
    pMenu->OnBuyAnswer(false);
    EXPECT_EQ(oGetGameLayerGalleryDialog().GetAnswer(), oCGameLayerGalleryDialog::Declined);
    EXPECT_EQ(oGetGameLayerGalleryDialog().GetModal(), 0);
}

// Over the original look the selector shows the remaster look while it is
// open (at once) and gives the original look back when it leaves; over the
// remaster look it switches nothing.
TEST_F(oQ1SampleMapMenusTest, TheSelectorShowsTheRemasterLookWhileOpen)
{
    oSQ1LookTransition& rLook = oGetQ1LookTransition();
    const oSQ1LookTransition oBefore = rLook;
    for (const bool bOriginal : {true, false})
    {
        SCOPED_TRACE(bOriginal);
        rLook.m_bOriginalLookAsked = bOriginal;
        rLook.m_fProgress = bOriginal ? 0.0f : 1.0f;
        oCQ1LevelSelectorGs* pSelector = PushSelector();
        EXPECT_EQ(pSelector->IsLookSwitched(), bOriginal);
        EXPECT_FALSE(rLook.m_bOriginalLookAsked);
        EXPECT_FLOAT_EQ(rLook.m_fProgress, 1.0f);
        m_pGame->PopAllStates(m_oTime);
        EXPECT_EQ(rLook.m_bOriginalLookAsked, bOriginal);
        EXPECT_FLOAT_EQ(rLook.m_fProgress, bOriginal ? 0.0f : 1.0f);
    }
    rLook = oBefore;
}
