#include "KGameTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceLoadSave.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceMain.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOpening.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"
#include "Legacy/Gameplay/Interface/CKHkInterfacePause.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySampleOptions.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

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
