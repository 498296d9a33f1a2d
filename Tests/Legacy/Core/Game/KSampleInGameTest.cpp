/*
 * Starts the engine on the generated sample game and checks two pieces of its interface: the money
 * and health display of a level, and the front end's first menu. Start writes the game files with
 * the wanted first level and finds the game manager, so it comes first in a test. From there Frame
 * advances the manager directly. Input goes another way: Press fills the test bridge, the input
 * module reads it in BeginFrame, and the test then updates the menu's life itself. Both paths
 * share the fixture's clock.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"
#include "Legacy/Gameplay/Interface/CKTorvikHkInterface.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInGame.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"
#include "Tools/LegacyRecords/oLegacyTorvikManagerRecords.h"

#include <string>
#include <vector>

namespace
{
// The written sample game, started in level 1 or in the front end.
class KSampleInGameTest : public KLegacyGameTest
{
protected:
    void Start(int a_iLevel)
    {
        for (auto& rFile : oBuildLegacySampleTorvikGame())
        {
            // Only the game record is rebuilt, because it holds the level to start in; the other
            // files are written as the builder made them. The swap must happen before the engine
            // starts and reads them.
            if (rFile.first == "GAME.KWN")
            {
                oSLegacyTorvikManagerGame oGame;
                oGame.m_iNextLevel = a_iLevel;
                rFile.second = oBuildLegacyGameFile(51, {{12, 51, oLegacyTorvikManagerGameData(oGame)},
                                                         {0, 4, oLegacyInputConfigData(oLegacySampleInputConfig())},
                                                         oLegacySampleLocGameRecord(), oLegacySampleManager2dGameRecord()});
            }
            WriteFile(rFile.first, rFile.second);
        }
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        // Proves that the level written into the record is the one the engine entered, so a later
        // failure is not down to a wrong starting level.
        ASSERT_EQ(a_iLevel, m_pManager->GetLevelNumber());
        m_oTime.Init(nullptr);
    }
    // The sample's input has no interface map: the test loads one ("Torvik
    // Trio Interface", map 1 = entries 0-19) pressed through its bridge.
    void InstallInterfaceMap()
    {
        // The bridge is in place before the configuration is loaded, and m_pInput is set here, so
        // Press may only be called after this method.
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        const oSLegacyInputConfig oConfig = KTrioInterfaceInputConfig();
        m_pInput = dynamic_cast<CKInput*>(oGetLegacyYellowPages()->GetInputModule());
        ASSERT_NE(nullptr, m_pInput);
        KMemBytes oBytes(oLegacyInputConfigData(oConfig));
        ASSERT_EQ(1, m_pInput->LoadConfiguration(&oBytes.m_oFile));
    }
    void TearDown() override
    {
        // The engine is shut down while the bridge is still set. The pointer is cleared afterwards
        // because the layer is reached through a global accessor, while the bridge is a member
        // that dies with the fixture.
        KLegacyGameTest::TearDown();
        KGetLegacyGameLayer().m_pInputBridge = nullptr;
    }
    // The interface entries held for the next frame of the input.
    void Press(std::vector<int> a_vEntries)
    {
        // Clearing first means an entry that is not listed counts as released: Press({}) is a
        // frame with nothing held.
        m_oBridge.m_oValues.clear();
        for (int i : a_vEntries)
            m_oBridge.m_oValues[{0, i}] = 255;
        // The clock moves before BeginFrame, and the same clock is then passed to the object under
        // test, so the input and its reader see the same frame.
        m_oTime.Update();
        m_pInput->BeginFrame(&m_oTime);
    }
    void Frame()
    {
        m_oTime.Update();
        m_pManager->Update(&m_oTime);
    }
    static std::int32_t Money()
    {
        const auto* pLoc = dynamic_cast<const CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
        // -1 stands for a localisation manager that was not found; it differs from every amount
        // the test waits for or compares.
        return pLoc ? pLoc->GetVariable(oLegacySampleInGameMoneyVariable) : -1;
    }

    CKTorvikGameManager* m_pManager = nullptr;
    CKInput* m_pInput = nullptr;
    KTestInputBridge m_oBridge;
    CKTime m_oTime;
};
} // namespace

// Level 1 shows its in-game display; the money the heroes collect is
// counted up on its money element a tenth of what is left at a time.
TEST_F(KSampleInGameTest, LevelOneShowsItsDisplayAndTheMoneyCountsUp)
{
    Start(1);
    CKGrpFrontEnd* pGroup = m_pManager->m_pFrontEndGroup;
    ASSERT_NE(nullptr, pGroup);
    auto* pDisplay = dynamic_cast<CKHkInterfaceInGame*>(pGroup->FindScreen(CKHkInterfaceBase::ScreenInGame));
    ASSERT_NE(nullptr, pDisplay);
    ASSERT_NE(nullptr, pDisplay->GetMenu());
    // Index 29 is probed because the loop at the end of the test reads the icons by index.
    ASSERT_NE(nullptr, pDisplay->m_apLifeIcons[29]);
    ASSERT_NE(nullptr, pDisplay->m_apTexts[CKHkInterfaceInGame::TextMoney]);
    CKTorvikPlayer* pPlayer = m_pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    // A few frames let the manager make the in-game display its current screen before the money
    // changes.
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_EQ(pDisplay, m_pManager->m_pCurrentScreen);

    // A first coin: the counter slides in and shows it.
    pPlayer->m_uMoney = 1;
    // The loop waits for state 2, in which the counter is in place, and gives up after 200 frames
    // so that a counter that never arrives fails the test and does not hang it.
    for (int i = 0; i < 200 && pDisplay->GetState(CKHkInterfaceInGame::ElementMoney) != 2; ++i)
        Frame();
    ASSERT_EQ(2u, pDisplay->GetState(CKHkInterfaceInGame::ElementMoney));
    EXPECT_EQ(1, Money());
    EXPECT_TRUE(pDisplay->m_apTexts[CKHkInterfaceInGame::TextMoney]->IsVisible());
    // Then 1000 more.
    pPlayer->m_uMoney = 1001;
    std::vector<std::int32_t> vShown;
    // Each frame's amount is recorded after the update, so the first element is already one step
    // on from 1.
    for (int i = 0; i < 200 && Money() != 1001; ++i)
    {
        Frame();
        vShown.push_back(Money());
    }
    // This must be fatal: the next check takes an iterator three elements in, which would pass the
    // end of a shorter vector.
    ASSERT_GE(vShown.size(), 3u);
    // From 1 to 1001 there are 1000 left, so the first step adds 100 and gives 101. Then 900 are
    // left, adding 90 for 191, and 810 are left, adding 81 for 272.
    EXPECT_EQ((std::vector<std::int32_t>{101, 191, 272}), std::vector<std::int32_t>(vShown.begin(), vShown.begin() + 3));
    // A plain tenth of fewer than ten coins rounds down to 0, so reaching exactly 1001 also covers
    // the end of the count, where the steps must not stall.
    EXPECT_EQ(1001, vShown.back());
    // The health shows when it must be shown again: three full hearts.
    m_pManager->m_u32GameFlags |= CKTorvikGameManager::FlagRestarted;
    Frame();
    // State 1 comes one frame after the flag is set, before the element has reached the state 2
    // awaited for the money.
    EXPECT_EQ(1u, pDisplay->GetState(CKHkInterfaceInGame::ElementHealth));
    // The visible icons are five apart, one for each heart; every other icon must carry the hidden
    // flag. The index is printed when one is wrong.
    for (int i = 0; i < CKHkInterfaceInGame::LifeIconCount; ++i)
        EXPECT_EQ(i == 0 || i == 5 || i == 10, !(pDisplay->m_apLifeIcons[i]->m_uFlags & CSGLeaf::FlagHidden)) << i;
}

// The front end's trio menu: its life drives the first menu, which has four
// entries; the third validated makes level 3 the next one.
TEST_F(KSampleInGameTest, TheTrioMenuOfTheFrontEndChoosesTheNextLevel)
{
    Start(0);
    auto* pLife = dynamic_cast<CKTorvikHkInterfaceLife*>(Loader()->ResolveObjectRef(oLegacyRef(3, 101)));
    ASSERT_NE(nullptr, pLife);
    ASSERT_NE(nullptr, dynamic_cast<CKTorvikHkInterface*>(pLife->m_pHook));
    ASSERT_NE(nullptr, dynamic_cast<CKTorvikGrpInterface*>(Loader()->ResolveObjectRef(oLegacyRef(4, 47))));
    // This first Start comes before an interface map is loaded and is enough to put the menu in
    // place. It is called again after InstallInterfaceMap so that the life picks up the map, which
    // the check of m_pInputMap confirms.
    pLife->Start();
    CContainer2d* pMenu = CKHkInterfaceBase::GetMenuAt(0);
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(4u, pMenu->GetButtons()->GetCount());
    EXPECT_TRUE(pMenu->GetButtons()->GetNode2dAt(3)->IsVisible());
    InstallInterfaceMap();
    pLife->Start();
    ASSERT_NE(nullptr, pLife->m_pInputMap);
    // Starting from entry 1, one press down must give index 2, the third entry.
    pMenu->SelectAt(1);
    Press({CKHkInterfaceBase::ActionDown});
    pLife->Update(&m_oTime);
    // An empty frame releases the down entry, so the single press moves the selection by one and
    // is no longer held when validate is pressed.
    Press({});
    pLife->Update(&m_oTime);
    int iSelected = -1;
    pMenu->GetSelectedChild(&iSelected);
    EXPECT_EQ(2, iSelected);
    // Checked before validating, so that the 3 found afterwards can only come from the validation
    // and not from moving the selection.
    EXPECT_NE(3, m_pManager->GetNextLevel());
    Press({CKHkInterfaceBase::ActionValidate});
    pLife->Update(&m_oTime);
    EXPECT_EQ(3, m_pManager->GetNextLevel());
    EXPECT_EQ(-2, m_pManager->GetNextSector());
    // Validating also switches the menu's content: its buttons are hidden and the first of its
    // other nodes is shown.
    EXPECT_FALSE(pMenu->GetButtons()->GetNode2dAt(0)->IsVisible());
    EXPECT_TRUE(pMenu->GetOthers()->GetNode2dAt(0)->IsVisible());
}
