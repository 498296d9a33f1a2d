/*
 * Runs the shop screen inside a front-end group and checks what it does to the player's money and
 * progress bits, the price variable, the button colours and the owned mark. The fixture wires the
 * screen by hand; opening goes through the group's message, while later frames press actions and
 * update the screen directly. Progress bits and money must be set before opening or pressing,
 * since the screen reacts to them there. The last tests cover the manager's money setter and the
 * loading and saving of the screen's record.
 */
#include "KCollectionTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceShop.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include <gtest/gtest.h>

namespace
{
// The four values differ, so a colour taken from the wrong field fails a comparison.
constexpr std::uint32_t ShopOwnedPicture = 0xFF00FF00u;
constexpr std::uint32_t ShopOtherPicture = 0xFF808080u;
constexpr std::uint32_t ShopOwnedSelected = 0xFF00C000u;
constexpr std::uint32_t ShopOtherSelected = 0xFFFFFFFFu;

class CKHkInterfaceShopTest : public KCollectionTest
{
protected:
    void SetUp() override
    {
        KCollectionTest::SetUp();
        m_pMenu = Menu();
        m_oShop.m_i32MenuIndex = 0;
        m_oShop.m_pFrontEnd = &m_oGroup;
        for (int i = 0; i < CKHkInterfaceShop::ItemCount; ++i)
        {
            m_oShop.m_apItemButtons[i] = PictureButton(m_pMenu);
            // Prices run from 100 for item 0 to 900 for item 8. No two are equal, so the price
            // variable also tells which item is selected.
            m_oShop.m_au32Prices[i] = 100u * std::uint32_t(i + 1);
        }
        m_oShop.m_pItemPictures = &m_oPictures;
        m_oShop.m_pItemTextA = Text();
        m_oShop.m_pItemTextB = Text();
        m_oShop.m_pOwnedMark = &m_oMark;
        // Must be the id of a variable loaded by the base fixture; the tests read the price back
        // through GetVariable(2).
        m_oShop.m_u32PriceVarId = 2;
        m_oShop.m_u32OwnedPictureColor = ShopOwnedPicture;
        m_oShop.m_u32OtherPictureColor = ShopOtherPicture;
        m_oShop.m_u32OwnedSelectedColor = ShopOwnedSelected;
        m_oShop.m_u32OtherSelectedColor = ShopOtherSelected;
        m_oShop.m_u8ScreenId = CKHkInterfaceBase::ScreenShop;
        m_oGroup.AddHook(&m_oShop);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        // The shop is declared after the group and is therefore destroyed before it, so the group
        // is cleared while its hook still exists.
        m_oGroup.Clear();
        KCollectionTest::TearDown();
    }
    void Open()
    {
        // The message carries a pointer to the screen id, not the id itself.
        std::uint8_t u = CKHkInterfaceBase::ScreenShop;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
    }
    // Updates the shop directly, not through the group, so the screen gets its frame even when it
    // is not the current one. Without arguments no action is pressed.
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oShop.UpdateScreen(Time());
    }
    std::uint32_t PictureColour(int a_iItem) const { return KColourWord(m_oShop.m_apItemButtons[a_iItem]->GetColour()); }
    std::uint32_t SelectedColour(int a_iItem) const
    {
        return CKHkInterfaceBase::GetSelectedColour(m_oShop.m_apItemButtons[a_iItem]);
    }

    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceShop m_oShop;
    CContainer2d* m_pMenu = nullptr;
    KTestPictureList m_oPictures;
    CText2d m_oMark;
};
} // namespace

TEST_F(CKHkInterfaceShopTest, EnterStartsOnItemSevenAndColoursTheOwnedItems)
{
    // Bit i stands for item i, so this marks items 0, 3, 7 and 8 as bought.
    m_pPlayer->m_uProgressB = 1u << 0 | 1u << 3 | 1u << 7 | 1u << 8;
    m_oMark.Show();
    // Hidden beforehand, so finding it visible after opening proves that entering shows the
    // picture.
    m_oPictures.HideItem(0);
    Open();
    EXPECT_EQ(7, Selected(m_pMenu));
    EXPECT_EQ(7, m_oShop.GetSelectedItem());
    EXPECT_EQ(7, m_oPictures.m_vPictures[0]);
    EXPECT_TRUE(m_oPictures.IsItemVisible(0));
    EXPECT_EQ(800, m_oLoc.GetVariable(2));
    EXPECT_TRUE(m_pMenu->IsVisible());
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagBit6));
    // The lambda releases the input before its answer is compared, so the press does not leak into
    // the later steps.
    EXPECT_EQ("menus", [this] {
        Press({CKHkInterfaceBase::ActionValidate}, {0});
        const bool bMenus = m_oShop.IsPressed(CKHkInterfaceBase::ActionValidate);
        Release();
        return std::string(bMenus ? "menus" : "gameplay");
    }());
    // Items 7 and 8 are bought but never drawn as owned.
    for (int i = 0; i < CKHkInterfaceShop::ItemCount; ++i)
    {
        SCOPED_TRACE(i);
        const bool bOwned = i == 0 || i == 3;
        EXPECT_EQ(bOwned ? ShopOwnedPicture : ShopOtherPicture, PictureColour(i));
        EXPECT_EQ(bOwned ? ShopOwnedSelected : ShopOtherSelected, SelectedColour(i));
    }
    m_oShop.Leave();
    EXPECT_FALSE(m_pMenu->IsVisible());
    EXPECT_FALSE(m_oMark.IsVisible());
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagBit6));
}

TEST_F(CKHkInterfaceShopTest, BrowsingWrapsOverTheNineItemsAndFollowsTheOwnedMark)
{
    m_pPlayer->m_uProgressB = 1u << 8 | 1u << 0;
    m_pMenu->EnableWrap();
    Open();
    CText2d* pTextA = dynamic_cast<CText2d*>(m_oShop.m_pItemTextA);
    // Previous: 0 or 16; next: 3 or 17.
    const struct
    {
        int m_iAction;
        int m_iItem;
        bool m_bMark;
    } aSteps[] = {{CKHkInterfaceBase::ActionRight, 8, false},   {CKHkInterfaceBase::ActionDownAlt, 0, true},
                  {CKHkInterfaceBase::ActionUp, 8, true},      {CKHkInterfaceBase::ActionUpAlt, 7, true},
                  {CKHkInterfaceBase::ActionRightAlt, 7, true}, {CKHkInterfaceBase::ActionDown, 7, true}};
    // Item 8 never shows the mark (its bit is set, it is not ownable), and
    // from it the mark stays as it was; 0 shows it; 7 is not ownable either.
    m_oMark.Hide();
    // The selection starts at 7 and goes 8, 0, 8, 7. The last two actions do not browse, so it
    // stays at 7.
    for (const auto& s : aSteps)
    {
        SCOPED_TRACE(s.m_iAction);
        // A planted id: reading -1 afterwards proves that the frame cleared the text, even on the
        // two steps that do not move.
        pTextA->SetTextId(5);
        Frame({s.m_iAction});
        EXPECT_EQ(s.m_iItem, m_oShop.GetSelectedItem());
        EXPECT_EQ(s.m_iItem, m_oPictures.m_vPictures[0]);
        EXPECT_EQ(std::int32_t(100 * (s.m_iItem + 1)), m_oLoc.GetVariable(2));
        EXPECT_EQ(s.m_bMark, m_oMark.IsVisible());
        EXPECT_EQ(-1, pTextA->GetTextId());
    }
    EXPECT_EQ(7, Selected(m_pMenu));
}

TEST_F(CKHkInterfaceShopTest, BuyingNeedsMoreMoneyThanThePrice)
{
    const struct
    {
        int m_iItem;
        // The price must be strictly below the money: 800 does not buy item 7 at 800, 801 does and
        // leaves 1, and 5000 less 900 for item 8 leaves 4100.
        std::uint32_t m_uMoney;
        bool m_bBought;
        std::uint32_t m_uMoneyAfter;
    } aCases[] = {
        {7, 800, false, 800}, // equal: refused
        {7, 801, true, 1},    {7, 0, false, 0}, {8, 5000, true, 4100},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_iItem) + " " + std::to_string(c.m_uMoney));
        m_pPlayer->m_uProgressB = 0;
        m_pPlayer->m_uMoney = c.m_uMoney;
        // A visible mark blocks buying, so one left from the previous case would spoil this one.
        m_oMark.Hide();
        Open();
        // The shop opens on item 7, so a single step right reaches item 8.
        if (c.m_iItem == 8)
            Frame({CKHkInterfaceBase::ActionRight});
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(c.m_uMoneyAfter, m_pPlayer->m_uMoney);
        EXPECT_EQ(c.m_bBought, (m_pPlayer->m_uProgressB >> c.m_iItem & 1u) != 0);
        EXPECT_EQ(c.m_bBought, m_oMark.IsVisible()); // at once, even for 7 and 8
        // Never one of the seven unlock marks.
        for (std::uint8_t u : m_oGame.m_u8Unlocked)
            EXPECT_EQ(0, u);
        // While the mark shows, a second purchase does nothing.
        Frame({CKHkInterfaceBase::ActionValidate});
        // The last case is the telling one: 4100 would still pay another 900, so it is the mark
        // and not the money that stops the purchase.
        EXPECT_EQ(c.m_uMoneyAfter, m_pPlayer->m_uMoney);
        // Leaves the shop so that the next case enters it afresh on item 7.
        m_oGroup.SetCurrentScreen(0);
    }
    // Item 8 bought: moving away and back hides the mark again.
    Open();
    Frame({CKHkInterfaceBase::ActionRight});
    m_oMark.Show(); // as just bought
    // Progress still holds bit 8 alone from the last case. Item 0 is not owned, so arriving there
    // hides the mark, and going back to item 8 leaves it hidden.
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_EQ(0, m_oShop.GetSelectedItem());
    Frame({CKHkInterfaceBase::ActionUp});
    EXPECT_EQ(8, m_oShop.GetSelectedItem());
    EXPECT_FALSE(m_oMark.IsVisible());
}

TEST_F(CKHkInterfaceShopTest, BuyingAnOwnableItemSetsItsUnlockAndOwnedColours)
{
    m_pPlayer->m_uMoney = 10000;
    m_pPlayer->m_uProgressB = 0;
    Open();
    for (int i = 0; i < 5; ++i)
        Frame({CKHkInterfaceBase::ActionRight}); // 7, 8, 0, 1, 2, 3
    ASSERT_EQ(3, m_oShop.GetSelectedItem());
    // Needed for the purchase to go through, as a visible mark would block it.
    m_oMark.Hide();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(10000u - 400u, m_pPlayer->m_uMoney);
    EXPECT_EQ(1u << 3, m_pPlayer->m_uProgressB);
    // The unlock entry has the item's own index, unlike items 7 and 8, which set none.
    EXPECT_EQ(1, m_oGame.m_u8Unlocked[3]);
    // The colours change with the purchase itself, without reopening the shop.
    EXPECT_EQ(ShopOwnedPicture, PictureColour(3));
    EXPECT_EQ(ShopOwnedSelected, SelectedColour(3));
    EXPECT_TRUE(m_oMark.IsVisible());
}

TEST_F(CKHkInterfaceShopTest, BackLeavesTheShop)
{
    Open();
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
    // Leaving clears this flag, so it shows that the back action really left the screen and did
    // not just change the group's number.
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagBit6));
}

TEST_F(CKHkInterfaceShopTest, TheMoneySetterCapsTheMoneyAndAchievesFromTheGoal)
{
    const struct
    {
        // The amounts sit on both sides of the two limits: money is capped at 9999999, and the
        // achievement starts at exactly 99999.
        std::uint32_t m_uAmount;
        std::uint32_t m_uStored;
        bool m_bAchieved;
    } aCases[] = {{12000000, 9999999, true}, {9999999, 9999999, true}, {99999, 99999, true},
                  {99998, 99998, false},      {0, 0, false}};
    // Drops calls recorded during the set-up, which the first case would otherwise count as its
    // own.
    KTakeRecordedCalls();
    for (int iLevel : {0, 3})
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(std::to_string(iLevel) + " " + std::to_string(c.m_uAmount));
            m_oGame.m_i32NumLevel = iLevel;
            // No case stores 7, so an entry still holding 7 was not written. Level 3 writes entry
            // 2, and level 0 writes none.
            std::fill(std::begin(m_pPlayer->m_auChapterMoney), std::end(m_pPlayer->m_auChapterMoney), 7u);
            EXPECT_EQ(c.m_uStored, m_oGame.SetMoney(c.m_uAmount));
            EXPECT_EQ(c.m_uStored, m_pPlayer->m_uMoney);
            EXPECT_EQ(c.m_bAchieved ? std::vector<std::string>{"Achieve(19)"} : std::vector<std::string>{}, Achievements());
            for (int i = 0; i < CKTorvikPlayer::ChapterCount; ++i)
                EXPECT_EQ(iLevel == i + 1 ? c.m_uStored : 7u, m_pPlayer->m_auChapterMoney[i]) << i;
        }
    // Spending never goes below 0.
    m_pPlayer->m_uMoney = 150000;
    // The 100000 left is still at or above the goal, so spending also reports the achievement.
    EXPECT_EQ(100000u, m_oGame.SpendMoney(50000));
    EXPECT_EQ((std::vector<std::string>{"Achieve(19)"}), Achievements());
    // Spending 200000 from 100000 would wrap round in unsigned arithmetic; the result stops at 0.
    EXPECT_EQ(0u, m_oGame.SpendMoney(200000));
    EXPECT_TRUE(Achievements().empty());
}

TEST_F(CKHkInterfaceShopTest, WithoutAMenuTheScreenDoesNothing)
{
    m_oShop.m_i32MenuIndex = -1;
    // Enough for any item, so unchanged money cannot be put down to a lack of it.
    m_pPlayer->m_uMoney = 5000;
    Open();
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagBit6));
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(5000u, m_pPlayer->m_uMoney);
    // -1 is the list's starting value: no picture was ever set.
    EXPECT_EQ(-1, m_oPictures.m_vPictures[0]);
}

TEST_F(CKHkInterfaceShopTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    // The record refers to objects by their position here: 0 is the group, 1 the picture list, 2
    // the mark, and the nine buttons follow as 3 to 11. Changing the order breaks the numbers
    // below.
    oTable.m_vpObjects = {&m_oGroup, &m_oPictures, &m_oMark};
    for (CBillboardButton2d* p : m_oShop.m_apItemButtons)
        oTable.m_vpObjects.push_back(p);
    oSLegacyInterfaceShop oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_uKeptA = 0;
    oRecord.m_uItemPictures = 1;
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        oRecord.m_auItemButtons[i] = 3 + i;
        oRecord.m_auPrices[i] = 10 * i + 5;
        oRecord.m_auKept[i] = i;
    }
    oRecord.m_uItemTextA = 2;
    // The same object as the item text; the mark is itself a text, so both references are valid.
    oRecord.m_uOwnedMark = 2;
    oRecord.m_uPriceVariable = 4;
    oRecord.m_auColours = {1, 2, 3, 4};
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceShopData(oRecord);
    const auto pLoaded = CheckRecordRoundTrip<CKHkInterfaceShop>(vRecord, oTable, CKHkInterfaceBase::ScreenShop);
    EXPECT_EQ(&m_oPictures, pLoaded->m_pItemPictures);
    EXPECT_EQ(m_oShop.m_apItemButtons[8], pLoaded->m_apItemButtons[8]);
    EXPECT_EQ(&m_oMark, pLoaded->m_pOwnedMark);
    // The record was given no reference for this text, and it loads as null.
    EXPECT_EQ(nullptr, pLoaded->m_pItemTextB);
    EXPECT_EQ(85u, pLoaded->m_au32Prices[8]);
    EXPECT_EQ(4u, pLoaded->m_u32PriceVarId);
    EXPECT_EQ(4u, pLoaded->m_u32OtherSelectedColor);
    // A text where a picture button stands, the group as the picture list.
    oRecord.m_auItemButtons[4] = 2;
    EXPECT_EQ(0, LoadWith<CKHkInterfaceShop>(oLegacyInterfaceShopData(oRecord), oTable));
    // Puts the right button back (3 + 4), so that the next failure can come only from the picture
    // list.
    oRecord.m_auItemButtons[4] = 7;
    oRecord.m_uItemPictures = 0;
    EXPECT_EQ(0, LoadWith<CKHkInterfaceShop>(oLegacyInterfaceShopData(oRecord), oTable));
}
