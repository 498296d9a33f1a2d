#include "Game/FrontEnd/oCQ1ShopMenuGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1ShopMenuElementGameUi.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "oSampleMainMenu.h"
#include "oSampleShopMenuLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The sample's shop menu as the writer writes it, over a legacy shop hook
// whose figures the tests set, under a game whose UI desktop sits in the UI
// manager's desktop.
class oQ1SampleShopMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteShopMenuLevel(m_oTree.Root()));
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
        oGetActiveInputActions().SetModeBits(oCQ1ShopMenuGs::GameplayInputFlag, true);
        oGetActiveInputActions().SetModeBits(oCQ1ShopMenuGs::MenuInputFlag, false);
        ResetShop();
    }
    // Kinds 0 (health), 3 (heart), 6 (combo), 9 (combo) at prices 10, 40,
    // 100, 250; the cursor on the first.
    void ResetShop()
    {
        m_oShop.m_u8ItemCount = 4;
        m_oShop.m_u8Cursor = 0;
        const std::int8_t aiKinds[4] = {0, 3, 6, 9};
        for (int i = 0; i < 4; ++i)
            m_oShop.m_ai8Items[i] = aiKinds[i];
        m_oShop.m_aiPrices[0] = 10;
        m_oShop.m_aiPrices[3] = 40;
        m_oShop.m_aiPrices[6] = 100;
        m_oShop.m_aiPrices[9] = 250;
        CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
    }
    void TearDown() override
    {
        if (m_pGame)
            m_pGame->PopAllStates(m_oTime);
        CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
        m_pBridge->m_bShopMode = false;
        oInputResetKeys();
        oSetCursorHiddenRequest(m_iCursorBefore);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        m_pGame.reset();
        m_oManager.m_vpDesktops.Clear();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    void Frame()
    {
        m_oTime.m_fDelta = 0.04f;
        m_oTime.m_fTotal += 0.04f;
        oGetActiveInputActions().Update(m_oTime.m_fDelta, m_oTime.m_fTotal);
        m_oManager.Update(m_oTime);
        m_pGame->Update(m_oTime);
    }
    oCQ1ShopMenuGs* PushShop(std::int32_t a_iMoney)
    {
        auto* pMenu = oMetaNew<oCQ1ShopMenuGs>();
        pMenu->m_pShop = &m_oShop;
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pMenu));
        EXPECT_TRUE(pMenu->Follow(true, a_iMoney));
        return pMenu;
    }
    static std::string Text(const oCUIWindow* a_pWindow)
    {
        return a_pWindow ? std::string(a_pWindow->GetText().GetText()) : std::string("<none>");
    }
    static std::vector<std::string> RowNames(const oCQ1ShopMenuGs& a_rMenu)
    {
        std::vector<std::string> vNames;
        for (const oCQ1ShopMenuElementGameUi* pElement : a_rMenu.GetElements())
            vNames.push_back(pElement->m_pRootWindow ? pElement->m_pRootWindow->GetName().GetText() : "<none>");
        return vNames;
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
    CKHkTorvikShop m_oShop;
};

// One row per legacy item, named by its place, priced by its kind; the
// right panel follows the legacy cursor; the shop input is on while it
// shows and off after.
TEST_F(oQ1SampleShopMenuTest, TheRowsAndTheRightPanelFollowTheLegacyShop)
{
    oCQ1ShopMenuGs* pMenu = PushShop(120);
    ASSERT_EQ(pMenu->GetElements().Count(), 4u);
    EXPECT_EQ(RowNames(*pMenu), (std::vector<std::string>{"ELEM_0", "ELEM_1", "ELEM_2", "ELEM_3"}));
    const std::int32_t aiPrices[4] = {10, 40, 100, 250};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pMenu->GetElements()[i]->m_iPrice, aiPrices[i]);
        EXPECT_EQ(Text(pMenu->GetElements()[i]->m_pPrice), std::to_string(aiPrices[i]));
        EXPECT_EQ(pMenu->GetElements()[i]->m_bEnoughMoney, aiPrices[i] <= 120) << i;
    }
    ASSERT_NE(pMenu->GetSelectedElement(), nullptr);
    EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, 0);
    EXPECT_TRUE(m_pBridge->m_bShopMode);
    EXPECT_FALSE(IsModeBit(oCQ1ShopMenuGs::GameplayInputFlag));
    EXPECT_TRUE(IsModeBit(oCQ1ShopMenuGs::MenuInputFlag));
    const oCUIWindow* pRight = pMenu->GetHolder().FindElement("RIGHT_FRAME");
    EXPECT_EQ(Text(pRight->FindDescendant("PRICE_LABEL")), "10");
    EXPECT_EQ(Text(pRight->FindDescendant("PRICE_CURRENT_LABEL")), "120");
    EXPECT_EQ(Text(pMenu->GetHolder().FindElement("DESC_OBJECT")->FindDescendant("DESC_LABEL")), "Fills the heroes' health.");
    // The legacy cursor on the combo: the combo panel shows.
    m_oShop.m_u8Cursor = 2;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, 2);
    EXPECT_EQ(Text(pRight->FindDescendant("PRICE_LABEL")), "100");
    EXPECT_TRUE(pMenu->GetHolder().FindElement("DESC_COMBO")->IsVisible());
    EXPECT_EQ(Text(pMenu->GetHolder().FindElement("DESC_COMBO")->FindDescendant("DESC_LABEL")), "One heavy blow that stuns.");
    // A cursor past the list changes nothing.
    m_oShop.m_u8Cursor = 9;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, 2);
    // The pointer on a row asks the legacy shop to select it.
    m_oShop.m_u8Cursor = 2;
    pMenu->GetElements()[1]->m_pButton->Hover(true);
    EXPECT_EQ(m_oShop.m_u8Cursor, 1);
    m_pGame->PopAllStates(m_oTime);
    EXPECT_FALSE(m_pBridge->m_bShopMode);
    EXPECT_TRUE(IsModeBit(oCQ1ShopMenuGs::GameplayInputFlag));
    EXPECT_FALSE(IsModeBit(oCQ1ShopMenuGs::MenuInputFlag));
    EXPECT_EQ(oCQ1ShopMenuGs::GetActive(), nullptr);
}

// Purchases: the bought row (the legacy count falls by one) goes, the rows
// below take its place and names, the first row is selected; money that
// falls below a price recolours that row without moving the selection.
TEST_F(oQ1SampleShopMenuTest, BuyingRemovesTheSelectedRowAndMoneyRecolours)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint8_t m_uBought;
        std::vector<std::string> m_vRowsAfter;
        std::vector<std::int32_t> m_vPricesAfter;
    };
    const oSCase aCases[] = {
        {"middle", 1, {"ELEM_0", "ELEM_1", "ELEM_2"}, {10, 100, 250}},
        {"end", 3, {"ELEM_0", "ELEM_1", "ELEM_2"}, {10, 40, 100}},
        {"first", 0, {"ELEM_0", "ELEM_1", "ELEM_2"}, {40, 100, 250}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ResetShop();
        oCQ1ShopMenuGs* pMenu = PushShop(500);
        m_oShop.m_u8Cursor = rCase.m_uBought;
        EXPECT_TRUE(pMenu->Follow(false, 0));
        // The legacy shop takes the entry out and its cursor to 0.
        for (int i = rCase.m_uBought; i < 3; ++i)
            m_oShop.m_ai8Items[i] = m_oShop.m_ai8Items[i + 1];
        m_oShop.m_ai8Items[3] = -1;
        m_oShop.m_u8ItemCount = 3;
        m_oShop.m_u8Cursor = 0;
        EXPECT_TRUE(pMenu->Follow(true, 500 - m_oShop.m_aiPrices[0]));
        EXPECT_EQ(RowNames(*pMenu), rCase.m_vRowsAfter);
        std::vector<std::int32_t> vPrices;
        for (const oCQ1ShopMenuElementGameUi* pElement : pMenu->GetElements())
            vPrices.push_back(pElement->m_iPrice);
        EXPECT_EQ(vPrices, rCase.m_vPricesAfter);
        ASSERT_NE(pMenu->GetSelectedElement(), nullptr);
        EXPECT_EQ(pMenu->GetSelectedElement(), pMenu->GetElements()[0]);
        m_pGame->PopAllStates(m_oTime);
    }
    // Money falling below a price.
    ResetShop();
    oCQ1ShopMenuGs* pMenu = PushShop(300);
    m_oShop.m_u8Cursor = 1;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    const oCQ1ShopMenuElementGameUi* pCombo = pMenu->GetElements()[3];
    EXPECT_TRUE(pCombo->m_bEnoughMoney);
    const oCColor oBefore = pCombo->m_pPrice->m_oTextColor;
    EXPECT_TRUE(pMenu->Follow(true, 200));
    EXPECT_FALSE(pCombo->m_bEnoughMoney);
    EXPECT_TRUE(pMenu->GetElements()[2]->m_bEnoughMoney);
    EXPECT_NE(pCombo->m_pPrice->m_oTextColor, oBefore);
    EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, 1);
    EXPECT_EQ(Text(pMenu->GetHolder().FindElement("PRICE_CURRENT_LABEL")), "200");
}

// Kinds past the description table (12 and more, negative) show no name,
// no price and no description, and read nothing past the legacy tables; a
// count past the legacy table lists the table; an empty shop selects
// nothing and hides the right panel, also after its last purchase.
TEST_F(oQ1SampleShopMenuTest, KindsAndCountsPastTheTablesReadNothing)
{
    const std::int8_t aiKinds[4] = {12, 23, -1, 127};
    for (int i = 0; i < 4; ++i)
        m_oShop.m_ai8Items[i] = aiKinds[i];
    m_oShop.m_aiItemTexts[13] = 5;
    oCQ1ShopMenuGs* pMenu = PushShop(1000);
    ASSERT_EQ(pMenu->GetElements().Count(), 4u);
    for (const oCQ1ShopMenuElementGameUi* pElement : pMenu->GetElements())
    {
        EXPECT_EQ(pElement->m_iPrice, -1);
        EXPECT_EQ(Text(pElement->m_pPrice), "");
        EXPECT_EQ(Text(pElement->m_pTitle), "");
    }
    EXPECT_EQ(Text(pMenu->GetHolder().FindElement("RIGHT_FRAME")->FindDescendant("PRICE_LABEL")), "");
    EXPECT_EQ(pMenu->GetKindPrice(12), -1);
    EXPECT_EQ(pMenu->GetKindPrice(-1), -1);
    // A count past the legacy table of twelve.
    m_oShop.m_u8ItemCount = 200;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    EXPECT_EQ(pMenu->GetElements().Count(), 12u);
    EXPECT_EQ(pMenu->GetShopKind(12), -1);
    // Empty.
    m_oShop.m_u8ItemCount = 0;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    EXPECT_EQ(pMenu->GetElements().Count(), 0u);
    EXPECT_EQ(pMenu->GetSelectedElement(), nullptr);
    EXPECT_FALSE(pMenu->GetHolder().FindElement("RIGHT_FRAME")->IsVisible());
    m_pGame->PopAllStates(m_oTime);
    // The last purchase.
    m_oShop.m_u8ItemCount = 1;
    m_oShop.m_ai8Items[0] = 0;
    pMenu = PushShop(1000);
    ASSERT_EQ(pMenu->GetElements().Count(), 1u);
    m_oShop.m_u8ItemCount = 0;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    EXPECT_EQ(pMenu->GetElements().Count(), 0u);
    EXPECT_EQ(pMenu->GetSelectedElement(), nullptr);
    EXPECT_FALSE(pMenu->GetHolder().FindElement("RIGHT_FRAME")->IsVisible());
}

// The prompts post the legacy shop's requests; the back prompt closes the
// menu only through the legacy shop's close notice; a cancelled shop
// leaves the cancel request and nothing else.
TEST_F(oQ1SampleShopMenuTest, PromptsPostRequestsAndTheCloseNoticeClosesTheMenu)
{
    oCQ1ShopMenuGs* pMenu = PushShop(50);
    ASSERT_NE(pMenu->GetPrompts().m_pSelectButton, nullptr);
    ASSERT_NE(pMenu->GetPrompts().m_pBackButton, nullptr);
    pMenu->GetPrompts().m_pSelectButton->Press();
    EXPECT_TRUE(CKHkTorvikShop::s_bBuyRequest);
    EXPECT_FALSE(CKHkTorvikShop::s_bCancelRequest);
    CKHkTorvikShop::s_bBuyRequest = false;
    pMenu->GetPrompts().m_pBackButton->Press();
    EXPECT_TRUE(CKHkTorvikShop::s_bCancelRequest);
    EXPECT_FALSE(CKHkTorvikShop::s_bBuyRequest);
    Frame();
    EXPECT_FALSE(pMenu->IsFinished());
    // The legacy shop closes its menu: the game layer's notice.
    oInstallGameLayerFrontEndLinks();
    KShopClosed(1);
    EXPECT_TRUE(pMenu->IsFinished());
    Frame();
    Frame();
    EXPECT_EQ(oCQ1ShopMenuGs::GetActive(), nullptr);
    oUninstallGameLayerFrontEndLinks();
}

// The game layer's shop opening reaches the shop list with the hook.
TEST_F(oQ1SampleShopMenuTest, TheShopOpeningReachesTheShopListWithTheHook)
{
    oInstallGameLayerFrontEndLinks();
    const void* pSeen = nullptr;
    oQ1HudFeed::oSListener oListener{&pSeen, [](void* a_pUser, std::int32_t, std::int32_t, const void* a_pData)
                                     { *static_cast<const void**>(a_pUser) = a_pData; }};
    oQ1HudFeed::GetShopListeners().Add(oListener);
    KShopOpened(&m_oShop);
    EXPECT_EQ(pSeen, static_cast<const void*>(static_cast<IKBaseClass*>(&m_oShop)));
    oQ1HudFeed::GetShopListeners().Remove(oListener);
    oUninstallGameLayerFrontEndLinks();
}

// A focus delegate of the shop menu for a table of deeds: while the menu
// lasts it counts its calls and does its deed (tSelf::Do, given the shop) at
// the first; a deed may end the menu, which the handler then leaves alone.
template <class tSelf, class tAct>
struct oTShopFocusHandler
{
    oCQ1ShopMenuGs* m_pMenu = nullptr;
    oCQ1Game* m_pGame = nullptr;
    oSTime* m_pTime = nullptr;
    CKHkTorvikShop* m_pShop = nullptr;
    tAct m_eAct = tAct::Nothing;
    int m_iCalls = 0;

    void EndTheMenu()
    {
        m_pMenu = nullptr;
        m_pGame->PopAllStates(*m_pTime);
    }
    static intptr_t Focused(void* a_pHandler, void*)
    {
        tSelf& rHandler = *static_cast<tSelf*>(a_pHandler);
        if (!rHandler.m_pMenu)
            return 0;
        ++rHandler.m_iCalls;
        tSelf::Do(rHandler, *rHandler.m_pShop, std::exchange(rHandler.m_eAct, tAct::Nothing));
        return 0;
    }
};
} // namespace

// Twelve goods do not fit the list's view: the rows scroll in the list
// panel's layer, which follows the legacy selection down to the last row
// and back up to the first; the combo's input text draws through the
// shop's icon hooks while the menu is open.
TEST_F(oQ1SampleShopMenuTest, TheListScrollsToTheSelectedRowAndTheComboInputShowsIcons)
{
    m_oShop.m_u8ItemCount = 12;
    for (int i = 0; i < 12; ++i)
    {
        m_oShop.m_ai8Items[i] = std::int8_t(i);
        m_oShop.m_aiPrices[i] = 10 * (i + 1);
    }
    oCQ1ShopMenuGs* pMenu = PushShop(1000);
    oCUIScrollPanel* pPanel = pMenu->GetScrollPanel();
    ASSERT_NE(pPanel, nullptr) << "the sample's list frame is a scroll panel";
    ASSERT_EQ(pMenu->GetElements().Count(), 12u);
    const oCUIWindow* pLayer = pPanel->GetScrollLayer();
    const oCUIWindow* pMask = pPanel->GetMaskLayer();
    ASSERT_NE(pLayer, nullptr);
    ASSERT_NE(pMask, nullptr);
    const std::int32_t iRow = pMenu->GetElements()[1]->m_pRootWindow->m_iY - pMenu->GetElements()[0]->m_pRootWindow->m_iY;
    ASSERT_GT(iRow, 0);
    EXPECT_EQ(pLayer->m_iHeight, 12 * iRow) << "the layer holds every row";
    ASSERT_LT(pMask->m_iHeight, 12 * iRow) << "the rows overflow the view";
    EXPECT_EQ(pLayer->m_iY, 0) << "the first row selected: no scroll";
    // The legacy cursor on the last row: the layer moves up until the row's
    // bottom is the view's bottom.
    m_oShop.m_u8Cursor = 11;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    Frame();
    ASSERT_EQ(pMenu->GetSelectedElement()->m_iIndex, 11);
    const oCUIWindow* pLast = pMenu->GetElements()[11]->m_pRootWindow;
    EXPECT_EQ(pLayer->m_iY + pLast->m_iY + pLast->m_iHeight, pMask->m_iHeight);
    m_oShop.m_u8Cursor = 0;
    EXPECT_TRUE(pMenu->Follow(false, 0));
    Frame();
    EXPECT_EQ(pLayer->m_iY, 0);

    const auto* pInput = dynamic_cast<const oCUILabel*>(pMenu->GetHolder().FindElement("COMBO_INPUT"));
    ASSERT_NE(pInput, nullptr);
    EXPECT_EQ(pInput->m_pCharFilter, &pMenu->GetTextHooks());
    m_pGame->PopAllStates(m_oTime);
}

// A clear of the list moves the zone's focus as each focused row leaves;
// the focus handlers (as the rows' own focus delegate does) read the list:
// it holds only rows still there, a handler that builds the list again
// (the goods changed once more) leaves the rows of that build alone, and a
// handler that ends the menu ends the clear.
TEST_F(oQ1SampleShopMenuTest, ClearingTheListWhileTheFocusHandlersReadIt)
{
    enum class eHandler
    {
        ReadsTheRows,
        RebuildsTheList,
        EndsTheMenu,
    };
    struct oSReader
    {
        oCQ1ShopMenuGs* m_pMenu = nullptr;
        oCQ1Game* m_pGame = nullptr;
        oSTime* m_pTime = nullptr;
        CKHkTorvikShop* m_pShop = nullptr;
        eHandler m_eHandler = eHandler::ReadsTheRows;
        int m_iCalls = 0;
        std::int32_t m_iIndexSum = 0;
        static intptr_t Focused(void* a_pReader, void*)
        {
            oSReader& rReader = *static_cast<oSReader*>(a_pReader);
            if (!rReader.m_pMenu)
                return 0;
            ++rReader.m_iCalls;
            for (const oCQ1ShopMenuElementGameUi* pElement : rReader.m_pMenu->GetElements())
                rReader.m_iIndexSum += pElement->m_iIndex + (pElement->m_pButton ? 0 : 100);
            if (rReader.m_eHandler == eHandler::EndsTheMenu)
            {
                rReader.m_pMenu = nullptr;
                rReader.m_pGame->PopAllStates(*rReader.m_pTime);
            }
            else if (rReader.m_eHandler == eHandler::RebuildsTheList)
            {
                // Once: three goods now, built from inside the clear.
                rReader.m_eHandler = eHandler::ReadsTheRows;
                rReader.m_pShop->m_u8ItemCount = 3;
                EXPECT_TRUE(rReader.m_pMenu->Follow(false, 0));
            }
            return 0;
        }
    };
    for (const eHandler eCase : {eHandler::ReadsTheRows, eHandler::RebuildsTheList, eHandler::EndsTheMenu})
    {
        SCOPED_TRACE(int(eCase));
        const bool bEnd = eCase == eHandler::EndsTheMenu;
        ResetShop();
        oCQ1ShopMenuGs* pMenu = PushShop(1000);
        ASSERT_EQ(pMenu->GetElements().Count(), 4u);
        auto* pZone = dynamic_cast<oCUINavigableZone*>(pMenu->GetHolder().FindElement("NAVIGATION_ZONE"));
        ASSERT_NE(pZone, nullptr);
        auto* pFirst = dynamic_cast<oCUINavigable*>(pMenu->GetElements()[0]->m_pRootWindow);
        ASSERT_NE(pFirst, nullptr);
        pZone->SetFocus(pFirst, oINavigableListener::ReasonProgram);
        ASSERT_EQ(pZone->GetFocus(), pFirst);
        oSReader oReader{pMenu, m_pGame.get(), &m_oTime, &m_oShop, eCase};
        pZone->AddFocusChangedDelegate(oSCallback{&oReader, &oSReader::Focused});
        // Fewer goods: the list is built again; false when the menu went.
        m_oShop.m_u8ItemCount = 2;
        EXPECT_EQ(pMenu->Follow(false, 0), !bEnd);
        EXPECT_GE(oReader.m_iCalls, 1);
        if (!bEnd)
        {
            if (eCase == eHandler::RebuildsTheList)
            {
                EXPECT_EQ(RowNames(*pMenu), (std::vector<std::string>{"ELEM_0", "ELEM_1", "ELEM_2"}));
                EXPECT_EQ(pMenu->GetSelectedElement(), pMenu->GetElements()[0]); // the legacy cursor's
            }
            else
                EXPECT_EQ(pMenu->GetElements().Count(), 2u);
            pZone->RemoveFocusChangedDelegate(oSCallback{&oReader, &oSReader::Focused});
        }
        m_pGame->PopAllStates(m_oTime);
    }
}

// A new selection moves the zone's focus to its row; the focus handlers may
// close the menu, end it (Follow answers false, nothing of the menu is
// touched after) or build the list again (whose own selection stands).
TEST_F(oQ1SampleShopMenuTest, MovingTheFocusToTheSelectionWhileItsHandlersChangeTheMenu)
{
    enum class eHandler
    {
        ReadsTheRows,
        ClosesTheMenu,
        RebuildsTheList,
        EndsTheMenu,
    };
    struct oSHandler
    {
        oCQ1ShopMenuGs* m_pMenu = nullptr;
        oCQ1Game* m_pGame = nullptr;
        oSTime* m_pTime = nullptr;
        CKHkTorvikShop* m_pShop = nullptr;
        eHandler m_eHandler = eHandler::ReadsTheRows;
        int m_iCalls = 0;
        std::int32_t m_iIndexSum = 0;
        static intptr_t Focused(void* a_pHandler, void*)
        {
            oSHandler& rHandler = *static_cast<oSHandler*>(a_pHandler);
            if (!rHandler.m_pMenu)
                return 0;
            ++rHandler.m_iCalls;
            for (const oCQ1ShopMenuElementGameUi* pElement : rHandler.m_pMenu->GetElements())
                rHandler.m_iIndexSum += pElement->m_iIndex;
            const eHandler eDo = rHandler.m_eHandler;
            rHandler.m_eHandler = eHandler::ReadsTheRows; // once
            if (eDo == eHandler::ClosesTheMenu)
                rHandler.m_pMenu->RequestClose();
            else if (eDo == eHandler::EndsTheMenu)
            {
                rHandler.m_pMenu = nullptr;
                rHandler.m_pGame->PopAllStates(*rHandler.m_pTime);
            }
            else if (eDo == eHandler::RebuildsTheList)
            {
                // Two goods now, the second selected.
                rHandler.m_pShop->m_u8ItemCount = 2;
                rHandler.m_pShop->m_u8Cursor = 1;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
            }
            return 0;
        }
    };
    for (const eHandler eCase :
         {eHandler::ReadsTheRows, eHandler::ClosesTheMenu, eHandler::RebuildsTheList, eHandler::EndsTheMenu})
    {
        SCOPED_TRACE(int(eCase));
        const bool bEnd = eCase == eHandler::EndsTheMenu;
        ResetShop();
        oCQ1ShopMenuGs* pMenu = PushShop(120);
        ASSERT_EQ(pMenu->GetElements().Count(), 4u);
        auto* pZone = dynamic_cast<oCUINavigableZone*>(pMenu->GetHolder().FindElement("NAVIGATION_ZONE"));
        ASSERT_NE(pZone, nullptr);
        ASSERT_EQ(pZone->GetFocus(), dynamic_cast<oCUINavigable*>(pMenu->GetElements()[0]->m_pRootWindow));
        oSHandler oHandler{pMenu, m_pGame.get(), &m_oTime, &m_oShop, eCase};
        pZone->AddFocusChangedDelegate(oSCallback{&oHandler, &oSHandler::Focused});
        // The legacy cursor moves and the money changes: the rows are drawn
        // again after the selection's focus.
        m_oShop.m_u8Cursor = 2;
        EXPECT_EQ(pMenu->Follow(true, 500), !bEnd);
        EXPECT_GE(oHandler.m_iCalls, 1);
        if (!bEnd)
        {
            const std::uint32_t uSelected = eCase == eHandler::RebuildsTheList ? 1 : 2;
            EXPECT_EQ(RowNames(*pMenu).size(), eCase == eHandler::RebuildsTheList ? 2u : 4u);
            ASSERT_NE(pMenu->GetSelectedElement(), nullptr);
            EXPECT_EQ(pMenu->GetSelectedElement(), pMenu->GetElements()[uSelected]);
            EXPECT_EQ(pZone->GetFocus(), dynamic_cast<oCUINavigable*>(pMenu->GetSelectedElement()->m_pRootWindow));
            EXPECT_EQ(pMenu->GetMoney(), 500);
            for (const oCQ1ShopMenuElementGameUi* pElement : pMenu->GetElements())
                EXPECT_TRUE(pElement->m_bEnoughMoney) << pElement->m_iIndex;
            pZone->RemoveFocusChangedDelegate(oSCallback{&oHandler, &oSHandler::Focused});
        }
        m_pGame->PopAllStates(m_oTime);
    }
}

// The focus moved to a new selection tells the row's focus delegates and the
// zone's focus-changed delegates; one of them buys the row being focused (the
// legacy shop takes it out), adds a row, builds the same rows again or ends
// the menu. The move ends on what the handler left: the list it built, the
// selection and focus of the legacy cursor, the money drawn on every row.
TEST_F(oQ1SampleShopMenuTest, AFocusHandlerBuyingOrRebuildingTheRowBeingFocused)
{
    enum class eAct
    {
        Nothing,
        BuysTheRow,
        AddsARow,
        RebuildsTheRows,
        EndsTheMenu,
    };
    struct oSHandler : oTShopFocusHandler<oSHandler, eAct>
    {
        static void Do(oSHandler& rHandler, CKHkTorvikShop& rShop, const eAct a_eAct)
        {
            switch (a_eAct)
            {
            case eAct::Nothing:
                break;
            case eAct::BuysTheRow:
                // The legacy shop takes the entry under its cursor out and
                // its cursor to 0.
                rShop.m_ai8Items[2] = rShop.m_ai8Items[3];
                rShop.m_ai8Items[3] = -1;
                rShop.m_u8ItemCount = 3;
                rShop.m_u8Cursor = 0;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
                break;
            case eAct::AddsARow:
                rShop.m_ai8Items[4] = 3;
                rShop.m_u8ItemCount = 5;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
                break;
            case eAct::RebuildsTheRows:
                // Fewer goods, then the same again: every row is built anew.
                rShop.m_u8ItemCount = 3;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
                rShop.m_u8ItemCount = 4;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
                break;
            case eAct::EndsTheMenu:
                rHandler.EndTheMenu();
                break;
            }
        }
    };
    struct oSCase
    {
        const char* m_pName;
        eAct m_eAct;
        std::vector<std::string> m_vRowsAfter;
        std::uint32_t m_uSelected;
    };
    const std::vector<std::string> vFour{"ELEM_0", "ELEM_1", "ELEM_2", "ELEM_3"};
    const oSCase aCases[] = {
        {"nothing", eAct::Nothing, vFour, 2},
        {"buys the row", eAct::BuysTheRow, {"ELEM_0", "ELEM_1", "ELEM_2"}, 0},
        {"adds a row", eAct::AddsARow, {"ELEM_0", "ELEM_1", "ELEM_2", "ELEM_3", "ELEM_4"}, 2},
        {"rebuilds the rows", eAct::RebuildsTheRows, vFour, 2},
        {"ends the menu", eAct::EndsTheMenu, {}, 0},
    };
    // The row's own focus delegate, or the zone's focus-changed delegate.
    for (const bool bRowDelegate : {true, false})
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(bRowDelegate ? "row: " : "zone: ") + rCase.m_pName);
            const bool bEnd = rCase.m_eAct == eAct::EndsTheMenu;
            ResetShop();
            m_oShop.m_ai8Items[4] = -1;
            oCQ1ShopMenuGs* pMenu = PushShop(120);
            ASSERT_EQ(pMenu->GetElements().Count(), 4u);
            auto* pZone = dynamic_cast<oCUINavigableZone*>(pMenu->GetHolder().FindElement("NAVIGATION_ZONE"));
            ASSERT_NE(pZone, nullptr);
            oCUIGameButton* pButton = pMenu->GetElements()[2]->m_pButton;
            ASSERT_NE(pButton, nullptr);
            oSHandler oHandler{{pMenu, m_pGame.get(), &m_oTime, &m_oShop, rCase.m_eAct}};
            const oSCallback oDelegate{&oHandler, &oSHandler::Focused};
            if (bRowDelegate)
                pButton->AddFocusDelegate(oDelegate);
            else
                pZone->AddFocusChangedDelegate(oDelegate);
            // The legacy cursor moves to the third row and the money changes.
            m_oShop.m_u8Cursor = 2;
            EXPECT_EQ(pMenu->Follow(true, 500), !bEnd);
            EXPECT_GE(oHandler.m_iCalls, 1);
            if (!bEnd)
            {
                EXPECT_EQ(RowNames(*pMenu), rCase.m_vRowsAfter);
                ASSERT_NE(pMenu->GetSelectedElement(), nullptr);
                EXPECT_EQ(pMenu->GetSelectedElement(), pMenu->GetElements()[rCase.m_uSelected]);
                EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, std::int32_t(m_oShop.m_u8Cursor));
                EXPECT_EQ(pZone->GetFocus(),
                          dynamic_cast<oCUINavigable*>(pMenu->GetSelectedElement()->m_pRootWindow));
                EXPECT_EQ(pMenu->GetMoney(), 500);
                for (const oCQ1ShopMenuElementGameUi* pElement : pMenu->GetElements())
                    EXPECT_TRUE(pElement->m_bEnoughMoney) << pElement->m_iIndex;
                if (!bRowDelegate)
                    pZone->RemoveFocusChangedDelegate(oDelegate);
            }
            oHandler.m_pMenu = nullptr;
            m_pGame->PopAllStates(m_oTime);
        }
}

namespace
{
// What the legacy shop does with a purchase: the entry under the cursor goes,
// the others close up, the cursor goes to the first.
void TakeOutTheCursorsEntry(CKHkTorvikShop& a_rShop)
{
    std::int32_t iKept = 0;
    for (std::int32_t i = 0; i < std::int32_t(a_rShop.m_u8ItemCount); ++i)
        if (i != a_rShop.m_u8Cursor)
            a_rShop.m_ai8Items[iKept++] = a_rShop.m_ai8Items[i];
    std::fill(a_rShop.m_ai8Items + iKept, std::end(a_rShop.m_ai8Items), std::int8_t(-1));
    a_rShop.m_u8ItemCount = std::uint8_t(iKept);
    a_rShop.m_u8Cursor = 0;
}
} // namespace

// A row's leaving moves the zone's focus to a row still there, while the list
// is built again or a bought row goes. The focus handler follows the legacy
// shop from there: it moves the cursor, buys the row under it, adds a row,
// builds the same rows again or ends the menu. The selection never names a
// row that left the list, and the menu ends on the legacy shop's state: a row
// per good, the cursor's row selected and focused.
TEST_F(oQ1SampleShopMenuTest, AFocusHandlerFollowingTheShopWhileARowLeaves)
{
    enum class eAct
    {
        Nothing,
        MovesTheCursor,
        BuysTheRow,
        AddsARow,
        RebuildsTheRows,
        EndsTheMenu,
    };
    struct oSHandler : oTShopFocusHandler<oSHandler, eAct>
    {
        static void Do(oSHandler& rHandler, CKHkTorvikShop& rShop, const eAct a_eAct)
        {
            switch (a_eAct)
            {
            case eAct::Nothing:
                return;
            case eAct::MovesTheCursor:
                rShop.m_u8Cursor = 1;
                break;
            case eAct::BuysTheRow:
                TakeOutTheCursorsEntry(rShop);
                break;
            case eAct::AddsARow:
                rShop.m_ai8Items[rShop.m_u8ItemCount] = 3;
                ++rShop.m_u8ItemCount;
                break;
            case eAct::RebuildsTheRows:
                --rShop.m_u8ItemCount;
                EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
                ++rShop.m_u8ItemCount;
                break;
            case eAct::EndsTheMenu:
                rHandler.EndTheMenu();
                return;
            }
            EXPECT_TRUE(rHandler.m_pMenu->Follow(false, 0));
        }
    };
    const std::pair<const char*, eAct> aActs[] = {
        {"nothing", eAct::Nothing},
        {"moves the cursor", eAct::MovesTheCursor},
        {"buys the row", eAct::BuysTheRow},
        {"adds a row", eAct::AddsARow},
        {"rebuilds the rows", eAct::RebuildsTheRows},
        {"ends the menu", eAct::EndsTheMenu},
    };
    // The list built again (two goods fewer), or the selected row bought.
    for (const bool bRebuild : {true, false})
        for (const auto& [pName, eCase] : aActs)
        {
            SCOPED_TRACE(std::string(bRebuild ? "rebuild: " : "purchase: ") + pName);
            const bool bEnd = eCase == eAct::EndsTheMenu;
            ResetShop();
            std::fill(m_oShop.m_ai8Items + 4, std::end(m_oShop.m_ai8Items), std::int8_t(-1));
            oCQ1ShopMenuGs* pMenu = PushShop(1000);
            ASSERT_EQ(pMenu->GetElements().Count(), 4u);
            auto* pZone = dynamic_cast<oCUINavigableZone*>(pMenu->GetHolder().FindElement("NAVIGATION_ZONE"));
            ASSERT_NE(pZone, nullptr);
            if (bRebuild)
            {
                // The first row selected, the focus on the third: the
                // selected row goes before the focus moves.
                auto* pThird = dynamic_cast<oCUINavigable*>(pMenu->GetElements()[2]->m_pRootWindow);
                ASSERT_NE(pThird, nullptr);
                pZone->SetFocus(pThird, oINavigableListener::ReasonProgram);
                ASSERT_EQ(pZone->GetFocus(), pThird);
            }
            else
            {
                m_oShop.m_u8Cursor = 1;
                EXPECT_TRUE(pMenu->Follow(false, 0));
            }
            oSHandler oHandler{{pMenu, m_pGame.get(), &m_oTime, &m_oShop, eCase}};
            const oSCallback oDelegate{&oHandler, &oSHandler::Focused};
            pZone->AddFocusChangedDelegate(oDelegate);
            if (bRebuild)
                m_oShop.m_u8ItemCount = 2; // not one fewer: that is a purchase
            else
                TakeOutTheCursorsEntry(m_oShop);
            EXPECT_EQ(pMenu->Follow(false, 0), !bEnd);
            EXPECT_GE(oHandler.m_iCalls, 1);
            if (!bEnd)
            {
                std::vector<std::string> vRows;
                std::vector<std::int32_t> vKinds, vShopKinds;
                for (std::int32_t i = 0; i < std::int32_t(m_oShop.m_u8ItemCount); ++i)
                {
                    vRows.push_back("ELEM_" + std::to_string(i));
                    vShopKinds.push_back(m_oShop.m_ai8Items[i]);
                }
                for (const oCQ1ShopMenuElementGameUi* pElement : pMenu->GetElements())
                    vKinds.push_back(pElement->m_iKind);
                EXPECT_EQ(RowNames(*pMenu), vRows);
                EXPECT_EQ(vKinds, vShopKinds);
                ASSERT_NE(pMenu->GetSelectedElement(), nullptr);
                EXPECT_EQ(pMenu->GetSelectedElement(), pMenu->GetElements()[m_oShop.m_u8Cursor]);
                EXPECT_EQ(pMenu->GetSelectedElement()->m_iIndex, std::int32_t(m_oShop.m_u8Cursor));
                EXPECT_EQ(pZone->GetFocus(),
                          dynamic_cast<oCUINavigable*>(pMenu->GetSelectedElement()->m_pRootWindow));
                pZone->RemoveFocusChangedDelegate(oDelegate);
            }
            oHandler.m_pMenu = nullptr;
            m_pGame->PopAllStates(m_oTime);
        }
}
