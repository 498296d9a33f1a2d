#include "KGameTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceCloth.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceDemo.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceEvolution.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceLoadSave.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceMain.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOpening.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"
#include "Legacy/Gameplay/Interface/CKHkInterfacePause.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceShop.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacySampleCollection.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySampleOptions.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The sample's front end run from the opening to the main menu. The
// sample's input has no interface map: the test loads one ("Torvik Trio
// Interface", map 1 = entries 0-19; "Torvik Trio", map 0) and presses
// through a scripted bridge.
class KSampleFrontEndTest : public KLegacyGameTest
{
protected:
    void TearDown() override
    {
        KLegacyGameTest::TearDown();
        KGetLegacyGameLayer().m_pInputBridge = nullptr;
        GfxDeviceSetPixelMemory(false);
    }
    void Start()
    {
        for (const auto& rFile : oBuildLegacySampleTorvikGame())
            WriteFile(rFile.first, rFile.second);
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        const oSLegacyInputConfig oConfig = KTrioInterfaceInputConfig();
        m_pInput = dynamic_cast<CKInput*>(oGetLegacyYellowPages()->GetInputModule());
        ASSERT_NE(nullptr, m_pInput);
        KMemBytes oBytes(oLegacyInputConfigData(oConfig));
        ASSERT_EQ(1, m_pInput->LoadConfiguration(&oBytes.m_oFile));
        m_oTime.Init(nullptr);
    }
    // One frame of the manager with these interface (hero) entries held.
    void Frame(std::vector<int> a_vEntries = {}, std::vector<int> a_vHero = {})
    {
        m_oBridge.m_oValues.clear();
        for (int i : a_vEntries)
            m_oBridge.m_oValues[{0, i}] = 255;
        for (int i : a_vHero)
            m_oBridge.m_oValues[{1, i}] = 255;
        m_oTime.Update();
        m_pInput->BeginFrame(&m_oTime);
        m_pManager->Update(&m_oTime);
    }
    CKHkInterfaceBase* Current() const { return m_pManager->m_pCurrentScreen; }
    std::uint8_t CurrentId() const { return Current() ? Current()->m_u8ScreenId : 0; }

    CKTorvikGameManager* m_pManager = nullptr;
    CKInput* m_pInput = nullptr;
    KTestInputBridge m_oBridge;
    CKTime m_oTime;
};
} // namespace

TEST_F(KSampleFrontEndTest, TheFrontEndRunsFromTheOpeningToTheMainMenu)
{
    Start();
    // A run without the chapter select (the sample's game record has it):
    // the opening leads to no screen and the main menu can be asked for.
    m_pManager->SetGameFlag(CKTorvikGameManager::FlagChapterSelectRun, false);
    // The front-end group with its three screens and its sound list.
    CKGrpFrontEnd* pGroup = m_pManager->m_pFrontEndGroup;
    ASSERT_NE(nullptr, pGroup);
    ASSERT_NE(nullptr, pGroup->m_pSounds);
    EXPECT_EQ(3u, pGroup->m_pSounds->GetCount());
    auto* pOpening = dynamic_cast<CKHkInterfaceOpening*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenOpening));
    auto* pMain = dynamic_cast<CKHkInterfaceMain*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenMain));
    auto* pPause = dynamic_cast<CKHkInterfacePause*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenPause));
    ASSERT_NE(nullptr, pOpening);
    ASSERT_NE(nullptr, pMain);
    ASSERT_NE(nullptr, pPause);
    EXPECT_EQ(oLegacySampleOpeningMenu, pOpening->m_i32MenuIndex);
    ASSERT_NE(nullptr, pOpening->GetMenu());
    ASSERT_NE(nullptr, pMain->GetMenu());
    ASSERT_NE(nullptr, pPause->GetMenu());
    EXPECT_EQ(pPause->m_pResumeItem, pPause->GetMenu()->GetSelectedChild());

    // The front end asks for the opening first; no language was saved: its
    // choice offers the sample's two languages.
    ASSERT_EQ(CKTorvikGameManager::ModeFrontEnd, m_pManager->GetMode());
    ASSERT_EQ(CKHkInterfaceBase::ScreenOpening, CurrentId());
    EXPECT_NE(0u, m_pManager->m_u32GameFlags & CKTorvikGameManager::FlagOpeningFirst);
    // Entered again with the test's input (the screen takes its map when it
    // is entered).
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenOpening);
    ASSERT_NE(nullptr, pOpening->m_pInputMap);
    Frame();
    ASSERT_EQ(-1, m_pManager->GetSavedLanguage());
    EXPECT_TRUE(pOpening->m_apLanguageButtons[0]->IsVisible());
    EXPECT_TRUE(pOpening->m_apLanguageButtons[1]->IsVisible());
    EXPECT_FALSE(pOpening->m_apLanguageButtons[2]->IsVisible());
    // The second language, validated: the game speaks it.
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({});
    Frame({CKHkInterfaceBase::ActionValidate});
    const auto* pLoc = dynamic_cast<const CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
    ASSERT_NE(nullptr, pLoc);
    EXPECT_EQ(1, pLoc->GetSelectedLanguage());
    EXPECT_FALSE(pOpening->m_apLanguageButtons[1]->IsVisible());
    // Two panels of a second each at 0.02 s a frame, then the opening goes
    // back (it was opened with no screen current) and is left.
    int iFrames = 0;
    while (CurrentId() == CKHkInterfaceBase::ScreenOpening && iFrames < 200)
    {
        Frame();
        ++iFrames;
    }
    EXPECT_GE(iFrames, 100);
    EXPECT_LE(iFrames, 103);
    EXPECT_EQ(0u, m_pManager->m_u32GameFlags & CKTorvikGameManager::FlagOpeningFirst);
    // The main menu is asked for (0x5305): its title, then the start action
    // shows the menu with "New game" selected.
    EXPECT_EQ(0, m_pManager->OnMessage(CKTorvikGameManager::MessageMainMenu, nullptr) & 0);
    Frame();
    ASSERT_EQ(CKHkInterfaceBase::ScreenMain, CurrentId());
    EXPECT_TRUE(pMain->m_pPromptText->IsVisible());
    EXPECT_FALSE(pMain->m_pNewGameButton->IsVisible());
    Frame({}, {CKHkInterfaceMain::HeroActionStart});
    EXPECT_FALSE(pMain->m_pPromptText->IsVisible());
    EXPECT_TRUE(pMain->m_pNewGameButton->IsVisible());
    EXPECT_EQ(pMain->m_pNewGameButton, pMain->GetMenu()->GetSelectedChild());
    EXPECT_TRUE(pMain->GetMenu()->IsVisible());
}

TEST_F(KSampleFrontEndTest, TheSlotAndOptionsScreensOpenFromTheMainMenuAndGoBack)
{
    Start();
    CKGrpFrontEnd* pGroup = m_pManager->m_pFrontEndGroup;
    ASSERT_NE(nullptr, pGroup);
    auto* pSlots = dynamic_cast<CKHkInterfaceLoadSave*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenLoadSave));
    auto* pOption = dynamic_cast<CKHkInterfaceOption*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenOption));
    ASSERT_NE(nullptr, pSlots);
    ASSERT_NE(nullptr, pOption);
    ASSERT_NE(nullptr, pSlots->GetMenu());
    ASSERT_NE(nullptr, pOption->GetMenu());
    EXPECT_NE(nullptr, pSlots->m_apSlotButtons[4]);
    EXPECT_NE(nullptr, pOption->m_pVolumeBarMusic);
    EXPECT_EQ(10u, pOption->m_pVolumeBarMusic->GetItemCount());
    EXPECT_NE(nullptr, pOption->m_apCommandButtons[22]);
    EXPECT_NE(nullptr, pOption->GetMenuAt(std::int32_t(pOption->m_au32ControlsMenuIndexes[2])));
    // The level's load built the binding table from the sample's input.
    EXPECT_NE(0u, pOption->GetCommandTargets(0).m_u32Count);

    // Load mode from the main menu: no slot holds a save, slot 0 stays.
    m_pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagOpeningFirst;
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenMain);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenLoadSave);
    ASSERT_EQ(CKHkInterfaceBase::ScreenLoadSave, CurrentId());
    EXPECT_TRUE(pSlots->IsLoadMode());
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, pSlots->GetReturnScreen());
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_EQ(0, pSlots->GetSelectedSlot());
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, pSlots->m_u8NextScreen);
    EXPECT_EQ(-1, m_pManager->m_i32ChosenSlot);

    // The options: the sound page's music one step up, Back on it, Back on
    // the main page puts the volume back and returns to the main menu.
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenMain);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenOption);
    ASSERT_EQ(CKHkInterfaceBase::ScreenOption, CurrentId());
    const float fMusic = m_pManager->m_f32MusicVolume;
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({});
    Frame({CKHkInterfaceBase::ActionValidate});
    ASSERT_EQ(CKHkInterfaceOption::PageSound, pOption->m_u8Page);
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({});
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_FLOAT_EQ(fMusic + 0.1f, m_pManager->m_f32MusicVolume);
    Frame({CKHkInterfaceBase::ActionBack});
    Frame({});
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(fMusic, m_pManager->m_f32MusicVolume);
    Frame({});
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, CurrentId());
}

TEST_F(KSampleFrontEndTest, TheOpeningLeadsToTheChapterSelectWhichStartsTheChosenChapter)
{
    Start();
    CKGrpFrontEnd* pGroup = m_pManager->m_pFrontEndGroup;
    ASSERT_NE(nullptr, pGroup);
    auto* pDemo = dynamic_cast<CKHkInterfaceDemo*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenDemo));
    ASSERT_NE(nullptr, pDemo);
    ASSERT_NE(nullptr, pDemo->GetMenu());
    ASSERT_NE(nullptr, pDemo->m_apChapterButtons[5]);
    ASSERT_EQ(CKHkInterfaceBase::ScreenOpening, CurrentId());
    // The opening goes back to no screen: with the chapter select run on
    // (the sample's game record), the front end asks for the chapter select.
    pGroup->OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
    Frame();
    ASSERT_EQ(CKHkInterfaceBase::ScreenDemo, CurrentId());
    EXPECT_TRUE(pDemo->GetMenu()->IsVisible());
    EXPECT_EQ(pDemo->m_apChapterButtons[0], pDemo->GetMenu()->GetSelectedChild());

    // Chapter 3 with its levels 0 and 2 done (level bits 6 and 8).
    auto* pPlayer = dynamic_cast<CKTorvikPlayer*>(m_pManager->GetPlayer(0));
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uCheckpointsReached = 1u << 6 | 1u << 8;
    const float fRest = pDemo->m_apChapterButtons[2]->GetY();
    Frame({CKHkInterfaceBase::ActionDown});
    Frame({});
    Frame({CKHkInterfaceBase::ActionDown});
    EXPECT_EQ(2, pDemo->GetSelectedButton());
    Frame({});
    EXPECT_LT(pDemo->m_apChapterButtons[2]->GetY(), fRest);
    EXPECT_GE(pDemo->m_apChapterButtons[2]->GetY(), fRest - oLegacySampleChapterSlide);
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(2, m_pManager->m_u8StartLevel);
    EXPECT_EQ(3, m_pManager->GetNextLevel());
    EXPECT_FALSE(pDemo->m_apChapterButtons[2]->IsVisible());
    EXPECT_TRUE(pDemo->m_pStartNodeA->IsVisible());
}

TEST_F(KSampleFrontEndTest, TheCollectionScreensOpenWithTheirRecords)
{
    // The library device keeps pixels: the pictures' textures are made.
    GfxDeviceSetPixelMemory(true);
    Start();
    CKGrpFrontEnd* pGroup = m_pManager->m_pFrontEndGroup;
    ASSERT_NE(nullptr, pGroup);
    m_pManager->m_u32GameFlags &= ~(CKTorvikGameManager::FlagOpeningFirst | CKTorvikGameManager::FlagChapterSelectRun);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenMain);

    // The shop starts on item 7.
    auto* pShop = dynamic_cast<CKHkInterfaceShop*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenShop));
    ASSERT_NE(nullptr, pShop);
    ASSERT_NE(nullptr, pShop->m_pItemPictures);
    EXPECT_EQ(900u, pShop->m_au32Prices[8]);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenShop);
    ASSERT_EQ(CKHkInterfaceBase::ScreenShop, CurrentId());
    EXPECT_TRUE(pShop->GetMenu()->IsVisible());
    EXPECT_EQ(7, pShop->GetSelectedItem());
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, CurrentId());

    // The gallery browses from its first picture to the second, on a
    // texture of its own; the sample holds those two pictures under the
    // names the gallery asks for, as PNG files (3 x 2 and 2 x 3).
    auto* pGallery = dynamic_cast<CKHkInterfaceGallery*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenGallery));
    ASSERT_NE(nullptr, pGallery);
    ASSERT_NE(nullptr, pGallery->m_pPicture);
    ASSERT_NE(nullptr, pGallery->m_pPicture->GetTexture());
    EXPECT_STREQ(oLegacySampleGalleryTexture, pGallery->m_pPicture->GetTexture()->m_acName);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenGallery);
    ASSERT_EQ(CKHkInterfaceBase::ScreenGallery, CurrentId());
    EXPECT_EQ(0, pGallery->m_u8Picture);
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_EQ(1, pGallery->m_u8Picture);
    EXPECT_EQ(0, pGallery->m_u8Variant);
    const auto vFiles = oBuildLegacySampleTorvikGame();
    for (int i = 0; i < 2; ++i)
    {
        char acName[32];
        CKHkInterfaceGallery::PictureName(acName, sizeof(acName), i, 0);
        const std::string sFile = std::string(acName) + ".PNG";
        SCOPED_TRACE(sFile);
        const auto it = std::find_if(vFiles.begin(), vFiles.end(), [&](const auto& r) { return r.first == sFile; });
        ASSERT_NE(vFiles.end(), it);
        png_image oImage{};
        oImage.version = PNG_IMAGE_VERSION;
        ASSERT_NE(0, png_image_begin_read_from_memory(&oImage, it->second.data(), it->second.size()));
        EXPECT_EQ(i == 0 ? 3u : 2u, oImage.width);
        EXPECT_EQ(i == 0 ? 2u : 3u, oImage.height);
        png_image_free(&oImage);
    }
    Frame({});
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, CurrentId());

    // The combo screen browses its six combos; the outfit screen shows its
    // node and keeps the heroes' outfits locked but the first.
    auto* pCombos = dynamic_cast<CKHkInterfaceEvolution*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenEvolution));
    ASSERT_NE(nullptr, pCombos);
    ASSERT_NE(nullptr, pCombos->m_pComboPicture);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenEvolution);
    ASSERT_EQ(CKHkInterfaceBase::ScreenEvolution, CurrentId());
    Frame({CKHkInterfaceBase::ActionLeft});
    EXPECT_EQ(5, pCombos->GetCombo());
    Frame({});
    Frame({CKHkInterfaceBase::ActionBack});
    auto* pCloth = dynamic_cast<CKHkInterfaceCloth*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenCloth));
    ASSERT_NE(nullptr, pCloth);
    ASSERT_NE(nullptr, pCloth->m_pClothNode);
    m_pManager->RequestScreen(CKHkInterfaceBase::ScreenCloth);
    ASSERT_EQ(CKHkInterfaceBase::ScreenCloth, CurrentId());
    EXPECT_TRUE(pCloth->m_pClothNode->IsVisible());
    EXPECT_TRUE(pCloth->IsUnlocked(1, 0));
    EXPECT_FALSE(pCloth->IsUnlocked(1, 2));
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_FALSE(pCloth->m_pClothNode->IsVisible());
}
