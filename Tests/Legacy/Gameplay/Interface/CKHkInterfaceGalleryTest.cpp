/*
 * Drives the picture gallery, where a player pages through eleven pictures and buys their variants
 * one after another. Entering takes a snapshot of the money and the variants, validating opens a
 * confirmation, and the answer comes from a dialog that the game layer owns and the tests replace
 * with static state. Back then either keeps a purchase or puts the snapshot back. Pictures,
 * prices, visibility and sounds are checked after single frames, so the order of Open,
 * SettleCounter and Frame in a test matters.
 */
#include "KCollectionTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr std::uint32_t GalleryMoneyVariable = 1;
constexpr std::uint32_t GalleryPriceVariable = 2;
constexpr std::uint32_t GalleryPictureVariable = 3;

// The game layer's purchase dialog as the tests drive it.
struct KTestGalleryDialog
{
    // The state is static because the hooks below are lambdas without captures, which can reach
    // nothing else. It therefore outlives a test, and Install has to reset it.
    static inline std::uint32_t s_uAnswer = 0;
    static inline std::uint8_t s_uModal = 0;
    static inline IKBaseClass* s_pCurrent = nullptr;

    static void Install()
    {
        s_uAnswer = 0;
        s_uModal = 0;
        s_pCurrent = nullptr;
        KSceneGameLayer& r = KGetSceneGameLayer();
        r.m_pfnGalleryDialogAnswer = [] { return s_uAnswer; };
        // Clears just the bits handed over, as the gallery does once it has acted on an answer.
        r.m_pfnGalleryDialogClear = [](std::uint32_t a_uBits) { s_uAnswer &= ~a_uBits; };
        r.m_pfnGalleryDialogSetCurrent = [](IKBaseClass* a_pGallery) { s_pCurrent = a_pGallery; };
        r.m_pfnGalleryDialogModal = [] { return s_uModal; };
    }
    // The game layer is shared beyond this fixture, so the hooks are taken out again and later
    // tests do not run into this dialog.
    static void Remove()
    {
        KSceneGameLayer& r = KGetSceneGameLayer();
        r.m_pfnGalleryDialogAnswer = nullptr;
        r.m_pfnGalleryDialogClear = nullptr;
        r.m_pfnGalleryDialogSetCurrent = nullptr;
        r.m_pfnGalleryDialogModal = nullptr;
    }
};

class CKHkInterfaceGalleryTest : public KCollectionTest
{
protected:
    void SetUp() override
    {
        KCollectionTest::SetUp();
        KTestGalleryDialog::Install();
        m_pMenu = Menu();
        // Wrap is on at first so that the purchase test can show the confirmation switching it
        // off.
        m_pMenu->EnableWrap();
        for (int i = 0; i < 3; ++i)
            Button(m_pMenu);
        CKHkInterfaceGallery& g = m_oGallery;
        g.m_i32MenuIndex = 0;
        g.m_pFrontEnd = &m_oGroup;
        g.m_u8ScreenId = CKHkInterfaceBase::ScreenGallery;
        g.m_pPicture = &m_oPicture;
        g.m_pPriceNode = &m_oPriceNode;
        g.m_pPictureText = Text();
        g.m_pConfirmPanel = Text();
        g.m_pConfirmPartA = Text();
        g.m_pConfirmPartB = Text();
        g.m_pConfirmTextA = Text();
        g.m_pConfirmTextB = Text();
        g.m_pConfirmTextC = Text();
        g.m_pModelNode = &m_oModel;
        g.m_u32MoneyVarId = GalleryMoneyVariable;
        g.m_u32PriceVarId = GalleryPriceVariable;
        g.m_u32PictureVarId = GalleryPictureVariable;
        // Prices rise by 100 per entry, and an entry is picture * 4 + variant. Picture 0 at
        // variant 2 costs 300, and picture 1 at variant 1 is entry 5 and costs 600, so a price
        // tells which entry was read.
        for (int i = 0; i < CKHkInterfaceGallery::PriceCount; ++i)
            g.m_au32PicturePrices[i] = 100u * std::uint32_t(i + 1);
        m_oGroup.AddHook(&m_oGallery);
        InstallFrontEndSounds(m_oGroup, 0x13);
        // The gallery's own sounds have the references 0x10 to 0x12.
        m_oGallerySounds.Resize(3);
        // The recorder writes references in hexadecimal, so these three show up in the tests as
        // "Start 10", "Start 11" and "Start 12".
        for (std::uint32_t i = 0; i < 3; ++i)
            m_oGallerySounds.GetObject(i)->m_uSoundRef = 0x10 + i;
        g.m_pGallerySounds = &m_oGallerySounds;
        // A fatal failure here makes gtest skip the test body, so no test runs on a gallery that
        // was not prepared.
        ASSERT_EQ(1, g.Prepare(KSaveLevel));
    }
    void TearDown() override
    {
        m_oGroup.Clear();
        KTestGalleryDialog::Remove();
        KCollectionTest::TearDown();
    }
    // Both recorders are emptied after the message, so the calls and sounds of entering do not mix
    // with those a test expects from its frames.
    void Open()
    {
        std::uint8_t u = CKHkInterfaceBase::ScreenGallery;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        KTakeRecordedCalls();
        Sounds();
    }
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oGallery.UpdateScreen(Time());
    }
    // The variable the money counter shows, caught up with the money.
    void SettleCounter() { m_oLoc.SetVariable(GalleryMoneyVariable, std::int32_t(m_pPlayer->m_uMoney)); }
    std::string LastPicture() const { return m_oPicture.m_vNames.empty() ? "" : m_oPicture.m_vNames.back(); }
    // True needs all three parts. False means that at least one is hidden, which is why the tests
    // for closing also look at single parts.
    bool ConfirmShown() const
    {
        return m_oGallery.m_pConfirmPanel->IsVisible() && m_oGallery.m_pConfirmPartA->IsVisible()
               && m_oGallery.m_pConfirmPartB->IsVisible();
    }

    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceGallery m_oGallery;
    CContainer2d* m_pMenu = nullptr;
    KTestPicture m_oPicture;
    CText2d m_oPriceNode;
    CSGLeaf m_oModel;
    CKSoundDictionaryID m_oGallerySounds;
};
} // namespace

TEST_F(CKHkInterfaceGalleryTest, EnterShowsTheFirstPictureAndTakesTheSnapshot)
{
    EXPECT_NE(0, m_oModel.m_uFlags & CSGLeaf::FlagHidden); // Prepare
    m_pPlayer->m_uMoney = 4321;
    m_pPlayer->m_au8ProgressH[0] = 2;
    m_pPlayer->m_au8ProgressH[10] = 3;
    // The open panel and picture 7 are leftovers that entering has to clear: it closes the
    // confirmation and starts at picture 0.
    m_oGallery.m_pConfirmPanel->Show();
    m_oGallery.m_u8Picture = 7;
    Open();
    EXPECT_EQ("Galery1\\Gal01_02", LastPicture());
    EXPECT_EQ(0, m_oGallery.m_u8Picture);
    EXPECT_EQ(2, m_oGallery.m_u8Variant);
    EXPECT_EQ(4321, m_oLoc.GetVariable(GalleryMoneyVariable));
    EXPECT_EQ(300, m_oLoc.GetVariable(GalleryPriceVariable)); // picture 0, variant 2
    // The number shown to the player counts from 1, the picture index from 0.
    EXPECT_EQ(1, m_oLoc.GetVariable(GalleryPictureVariable));
    EXPECT_TRUE(m_oPriceNode.IsVisible());
    EXPECT_FALSE(m_oGallery.m_pConfirmPanel->IsVisible());
    EXPECT_EQ(0, m_oGallery.GetConfirmMode());
    EXPECT_EQ(0, m_oModel.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(m_pMenu->IsVisible());
    EXPECT_EQ(&m_oGallery, KTestGalleryDialog::s_pCurrent);
    // The snapshot holds the values found on entering; Back returns to them when nothing was
    // bought.
    EXPECT_EQ(4321u, m_oGallery.m_u32SavedMoney);
    EXPECT_EQ(2, m_oGallery.m_au8SavedVariants[0]);
    EXPECT_EQ(3, m_oGallery.m_au8SavedVariants[10]);
    m_oGallery.Leave();
    EXPECT_EQ(nullptr, KTestGalleryDialog::s_pCurrent);
    EXPECT_NE(0, m_oModel.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_pMenu->IsVisible());
}

TEST_F(CKHkInterfaceGalleryTest, PicturesTakeTheirFolderAndVariantAndWrap)
{
    // Bytes as a save may hold them: 9 counts as all bought.
    const std::uint8_t auVariants[CKHkInterfaceGallery::PictureCount] = {0, 1, 2, 2, 3, 4, 0, 1, 2, 3, 9};
    std::copy(std::begin(auVariants), std::end(auVariants), m_pPlayer->m_au8ProgressH);
    const char* apNames[] = {"Galery1\\Gal01_00", "Galery1\\Gal02_01", "Galery1\\Gal03_02", "Galery1\\Gal04_02",
                             "Galery1\\Gal05_03", "Galery1\\Gal06_04", "Galery2\\Gal07_00", "Galery2\\Gal08_01",
                             "Galery2\\Gal09_02", "Galery2\\Gal10_03", "Galery2\\Gal11_04"};
    Open();
    SettleCounter();
    // Eleven moves to the right visit pictures 1 to 10 and then, as 11 % 11 is 0, come round to
    // the first one.
    for (int i = 1; i <= CKHkInterfaceGallery::PictureCount; ++i)
    {
        const int iPicture = i % CKHkInterfaceGallery::PictureCount;
        SCOPED_TRACE(iPicture);
        // 77 is neither a price of the table nor a picture number, so finding it afterwards proves
        // that the variable was not written.
        m_oLoc.SetVariable(GalleryPriceVariable, 77);
        m_oLoc.SetVariable(GalleryPictureVariable, 77);
        Frame({i % 2 ? CKHkInterfaceBase::ActionRight : CKHkInterfaceBase::ActionRightAlt});
        EXPECT_EQ(apNames[iPicture], LastPicture());
        // Four variants can be bought, so a picture at 4 or more has no next price. The stored 9
        // of the last picture is shown as variant 4, hence the name Gal11_04.
        const bool bAllBought = auVariants[iPicture] >= 4;
        EXPECT_EQ(!bAllBought, m_oPriceNode.IsVisible());
        // A fully bought picture reads no price and sets no number.
        EXPECT_EQ(bAllBought ? 77 : std::int32_t(100 * (iPicture * 4 + auVariants[iPicture] + 1)),
                  m_oLoc.GetVariable(GalleryPriceVariable));
        EXPECT_EQ(bAllBought ? 77 : iPicture + 1, m_oLoc.GetVariable(GalleryPictureVariable));
    }
    EXPECT_EQ((std::vector<std::string>(11, "Start 0")), Sounds());
    // Left from the first picture wraps to the last one, index 10.
    Frame({CKHkInterfaceBase::ActionLeft});
    EXPECT_EQ(10, m_oGallery.m_u8Picture);
    Frame({CKHkInterfaceBase::ActionLeftAlt});
    EXPECT_EQ(9, m_oGallery.m_u8Picture);
    // The byte in the record is left as it was.
    EXPECT_EQ(9, m_pPlayer->m_au8ProgressH[10]);
}

TEST_F(CKHkInterfaceGalleryTest, TheMoneyCounterCountsDownByATenthAndOne)
{
    m_pPlayer->m_uMoney = 900;
    Open();
    // Puts the counter 100 above the money, as if that much had just been spent.
    m_oLoc.SetVariable(GalleryMoneyVariable, 1000);
    std::vector<std::int32_t> vShown;
    // The limit of 40 frames ends the loop even if the counter never reaches 900.
    for (int i = 0; i < 40 && m_oLoc.GetVariable(GalleryMoneyVariable) != 900; ++i)
    {
        Frame();
        vShown.push_back(m_oLoc.GetVariable(GalleryMoneyVariable));
    }
    // Checked first because the iterators below step six entries from the front and three from the
    // back.
    ASSERT_GE(vShown.size(), 9u);
    // A step is a tenth of what is left, rounded down, plus one. 100 left gives 11 and shows 989,
    // 89 left gives 9 and shows 980, and 71 left gives 8 and shows 963. The added one keeps the
    // last few units moving when the tenth is 0.
    EXPECT_EQ((std::vector<std::int32_t>{989, 980, 971, 963, 956, 950}), std::vector<std::int32_t>(vShown.begin(), vShown.begin() + 6));
    EXPECT_EQ((std::vector<std::int32_t>{902, 901, 900}), std::vector<std::int32_t>(vShown.end() - 3, vShown.end()));
    // The tick plays once while it keeps playing; each frame asks the
    // routing first whether it still does.
    EXPECT_EQ((std::vector<std::string>{"Start 12"}), Sounds());
    Frame();
    EXPECT_EQ(900, m_oLoc.GetVariable(GalleryMoneyVariable));
    // Once it has ended, the next count plays it again.
    KSoundRecordingRouting::s_sFinished.insert(0x12);
    // 5 left gives a tenth of 0 plus one, so this frame shows 904.
    m_oLoc.SetVariable(GalleryMoneyVariable, 905);
    KSoundRecordingRouting::Take();
    Frame();
    EXPECT_EQ(904, m_oLoc.GetVariable(GalleryMoneyVariable));
    const std::vector<std::string> vTick = KSoundRecordingRouting::Take();
    const auto itUpdate = std::find(vTick.begin(), vTick.end(), "Update 12");
    ASSERT_NE(vTick.end(), itUpdate);
    // The search starts at the update found above, so a start recorded before it does not count:
    // the order is part of the check.
    EXPECT_NE(vTick.end(), std::find_if(itUpdate, vTick.end(), [](const std::string& r) { return r.rfind("Start 12", 0) == 0; }));
    // The set is static, and the sound must not stay marked as ended for what follows.
    KSoundRecordingRouting::s_sFinished.clear();
    // Shown below the money: it takes the money.
    m_oLoc.SetVariable(GalleryMoneyVariable, 50);
    // There is no counting upwards: from 50 the counter goes to 900 in one frame.
    Frame();
    EXPECT_EQ(900, m_oLoc.GetVariable(GalleryMoneyVariable));
}

TEST_F(CKHkInterfaceGalleryTest, APurchaseIsConfirmedThroughTheGameLayersDialog)
{
    m_pPlayer->m_uMoney = 1000;
    m_pPlayer->m_au8ProgressH[0] = 1; // price 200
    Open();
    SettleCounter();
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(1, m_oGallery.GetConfirmMode());
    EXPECT_TRUE(ConfirmShown());
    // The confirmation starts on entry 1 of the menu.
    EXPECT_EQ(1, Selected(m_pMenu));
    EXPECT_EQ((std::vector<std::string>{"Start 1"}), Sounds());
    // In the confirmation the menu does not wrap; left and right move it.
    Frame({CKHkInterfaceBase::ActionRightAlt});
    // The first right went from 1 to 2 and this one stays there; with wrap still on it would have
    // reached 0. The move sound is played even so, which gives three of them with the left below.
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_EQ(2, Selected(m_pMenu));
    EXPECT_FALSE(m_pMenu->IsWrapEnabled());
    Frame({CKHkInterfaceBase::ActionLeft});
    EXPECT_EQ(1, Selected(m_pMenu));
    EXPECT_EQ((std::vector<std::string>{"Start 0", "Start 0", "Start 0"}), Sounds());
    // Moving about in the confirmation costs nothing; the money goes when the dialog answers.
    EXPECT_EQ(1000u, m_pPlayer->m_uMoney);
    // The dialog says yes.
    KTestGalleryDialog::s_uAnswer = KGalleryDialogConfirmed;
    // This one frame takes the price of 200 from the 1000, raises the variant from 1 to 2, closes
    // the confirmation and shows the new picture.
    Frame();
    EXPECT_EQ(800u, m_pPlayer->m_uMoney);
    EXPECT_EQ(2, m_pPlayer->m_au8ProgressH[0]);
    EXPECT_EQ(0, m_oGallery.GetConfirmMode());
    EXPECT_FALSE(m_oGallery.m_pConfirmPanel->IsVisible());
    EXPECT_EQ("Galery1\\Gal01_02", LastPicture());
    EXPECT_NE(0u, m_oGallery.m_u32ScreenFlags & CKHkInterfaceGallery::FlagPurchased);
    // The answer bit has to be cleared, or the next frame would find the same answer waiting
    // again.
    EXPECT_EQ(0u, KTestGalleryDialog::s_uAnswer);
    // No tick is recorded, as the counter does not move in the frame of the purchase; it still
    // shows 1000 when the next one begins.
    EXPECT_EQ((std::vector<std::string>{"Start 10"}), Sounds());
    // The counter follows, then Back keeps the purchase and tells the layer.
    Frame();
    EXPECT_EQ(979, m_oLoc.GetVariable(GalleryMoneyVariable)); // 1000 - 20 - 1
    // With the purchase flag set, Back leaves the money and the variant as they are and clears the
    // flag. Without it the same key restores the snapshot.
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
    EXPECT_EQ(800u, m_pPlayer->m_uMoney);
    EXPECT_EQ(2, m_pPlayer->m_au8ProgressH[0]);
    EXPECT_EQ(0u, m_oGallery.m_u32ScreenFlags & CKHkInterfaceGallery::FlagPurchased);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_NE(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), "Game.GalleryPurchased"));
}

TEST_F(CKHkInterfaceGalleryTest, ValidationNeedsTheMoneyAndAVariantLeft)
{
    // Variant 2 costs 300, so 299 is one short and 300 just enough. At variant 4 nothing is left
    // to buy, whatever the money, and 100 buys the first variant at its exact price.
    const struct
    {
        std::uint32_t m_uMoney;
        std::uint8_t m_uVariant;
        bool m_bConfirm;
    } aCases[] = {{299, 2, false}, {300, 2, true}, {100000, 4, false}, {0, 0, false}, {100, 0, true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_uMoney) + " " + std::to_string(c.m_uVariant));
        m_pPlayer->m_uMoney = c.m_uMoney;
        m_pPlayer->m_au8ProgressH[0] = c.m_uVariant;
        Open();
        SettleCounter();
        Frame({CKHkInterfaceBase::ActionValidate});
        EXPECT_EQ(c.m_bConfirm ? 1 : 0, m_oGallery.GetConfirmMode());
        EXPECT_EQ(c.m_bConfirm, ConfirmShown());
        // Sound 1 goes with an opened confirmation, 0x11 with a refusal.
        EXPECT_EQ((std::vector<std::string>{c.m_bConfirm ? "Start 1" : "Start 11"}), Sounds());
        // The refusal ends: the next one plays it again.
        KSoundRecordingRouting::s_sFinished.insert(0x11);
        // Closes the confirmation and leaves the screen by hand, so that the next case enters
        // afresh with its own money and variant.
        m_oGallery.SetConfirmMode(0);
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfaceGalleryTest, DeclineOrBackClosesTheConfirmation)
{
    m_pPlayer->m_uMoney = 5000;
    // The two ways out must end alike: the first pass answers no through the dialog, the second
    // presses Back and leaves the answer at 0.
    for (bool bDeclined : {true, false})
    {
        SCOPED_TRACE(bDeclined);
        Open();
        SettleCounter();
        Frame({CKHkInterfaceBase::ActionValidate});
        ASSERT_EQ(1, m_oGallery.GetConfirmMode());
        Sounds();
        m_oGallery.m_pConfirmTextA->Show();
        KTestGalleryDialog::s_uAnswer = bDeclined ? KGalleryDialogDeclined : 0u;
        Frame(bDeclined ? std::vector<int>{} : std::vector<int>{CKHkInterfaceBase::ActionBack});
        EXPECT_EQ(0, m_oGallery.GetConfirmMode());
        EXPECT_FALSE(m_oGallery.m_pConfirmPanel->IsVisible());
        EXPECT_FALSE(m_oGallery.m_pConfirmPartA->IsVisible());
        EXPECT_EQ(0u, KTestGalleryDialog::s_uAnswer);
        EXPECT_EQ((std::vector<std::string>{"Start 2"}), Sounds());
        EXPECT_EQ(5000u, m_pPlayer->m_uMoney);
        // While the confirmation is open, Back closes that alone; the gallery stays the current
        // screen.
        EXPECT_EQ(CKHkInterfaceBase::ScreenGallery, m_oGroup.GetCurrentScreen()); // still here
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfaceGalleryTest, BackWithoutAPurchasePutsTheSnapshotBack)
{
    const std::uint8_t auVariants[CKHkInterfaceGallery::PictureCount] = {1, 0, 2, 3, 4, 0, 1, 2, 3, 4, 0};
    std::copy(std::begin(auVariants), std::end(auVariants), m_pPlayer->m_au8ProgressH);
    m_pPlayer->m_uMoney = 12000000; // a record above the cap
    m_oGame.m_i32NumLevel = 2;
    Open();
    SettleCounter();
    // Changes the variants and the money after the snapshot was taken without going through a
    // purchase, so the purchase flag stays clear and Back has something to undo.
    std::fill(std::begin(m_pPlayer->m_au8ProgressH), std::end(m_pPlayer->m_au8ProgressH), std::uint8_t(4));
    m_pPlayer->m_uMoney = 3;
    // The modal dialog blocks Back.
    KTestGalleryDialog::s_uModal = 1;
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(CKHkInterfaceBase::ScreenGallery, m_oGroup.GetCurrentScreen());
    EXPECT_EQ(3u, m_pPlayer->m_uMoney);
    KTestGalleryDialog::s_uModal = 0;
    Frame({CKHkInterfaceBase::ActionBack});
    EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
    EXPECT_TRUE(std::equal(std::begin(auVariants), std::end(auVariants), m_pPlayer->m_au8ProgressH));
    // The snapshot's 12000000 comes back limited to 9999999.
    EXPECT_EQ(9999999u, m_pPlayer->m_uMoney);
    // The restored money is also written for the current chapter: level 2 uses entry 1.
    EXPECT_EQ(9999999u, m_pPlayer->m_auChapterMoney[1]);
    EXPECT_EQ((std::vector<std::string>{"Achieve(19)"}), Achievements());
}

TEST_F(CKHkInterfaceGalleryTest, APurchaseNotClosedByBackKeepsTheFirstSnapshot)
{
    m_pPlayer->m_uMoney = 1000;
    Open();
    SettleCounter();
    Frame({CKHkInterfaceBase::ActionValidate});
    KTestGalleryDialog::s_uAnswer = KGalleryDialogConfirmed;
    // Buys the first variant for 100, which sets the purchase flag that Back would have cleared.
    Frame();
    ASSERT_EQ(900u, m_pPlayer->m_uMoney);
    // Left another way (the front end switches screens): the purchase is pending.
    m_oGroup.SetCurrentScreen(0);
    m_oGallery.Leave();
    Open();
    // A second snapshot would have held 900 and variant 1. The first one stays as long as the
    // purchase flag is set, so these are still the values from before the purchase.
    EXPECT_EQ(1000u, m_oGallery.m_u32SavedMoney);
    EXPECT_EQ(0, m_oGallery.m_au8SavedVariants[0]);
    EXPECT_EQ(nullptr, KTestGalleryDialog::s_pCurrent); // not published again
}

TEST_F(CKHkInterfaceGalleryTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    // References in the record are indexes into this list: 1 is the picture, 2 the price text, 3
    // the model and 4 the sounds.
    oTable.m_vpObjects = {&m_oGroup, &m_oPicture, &m_oPriceNode, &m_oModel, &m_oGallerySounds};
    oSLegacyInterfaceGallery oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_auRefs[0] = 2;  // confirmation panel
    oRecord.m_auRefs[1] = 0;  // kept
    oRecord.m_auRefs[3] = 1;  // picture
    oRecord.m_auRefs[4] = 2;  // price node
    oRecord.m_auRefs[10] = 3; // model
    oRecord.m_auRefs[11] = 4; // sounds
    // The same text stands for the price node, the panel and this last slot; several references
    // may name one object.
    oRecord.m_auRefs[13] = 2;
    oRecord.m_auKeptA[3] = 9;
    oRecord.m_uPictureVariable = 5;
    oRecord.m_uMoneyVariable = 6;
    oRecord.m_uPriceVariable = 7;
    // Different values throughout, so a shifted or skipped price is noticed: entry 43 is 3 * 43 +
    // 1 = 130.
    for (std::uint32_t i = 0; i < 44; ++i)
        oRecord.m_auPrices[i] = 3 * i + 1;
    oRecord.m_uKeptE = 11;
    oRecord.m_fModelTurnSpeed = 45.0f;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceGalleryData(oRecord);
    const auto pLoaded = CheckRecordRoundTrip<CKHkInterfaceGallery>(vRecord, oTable, CKHkInterfaceBase::ScreenGallery);
    EXPECT_EQ(&m_oPicture, pLoaded->m_pPicture);
    EXPECT_EQ(&m_oModel, pLoaded->m_pModelNode);
    EXPECT_EQ(&m_oGallerySounds, pLoaded->m_pGallerySounds);
    EXPECT_EQ(&m_oPriceNode, pLoaded->m_pConfirmPartB);
    // Slot 12 was not filled in, and a reference without an object loads as null.
    EXPECT_EQ(nullptr, pLoaded->m_pConfirmPartA);
    EXPECT_EQ(130u, pLoaded->m_au32PicturePrices[43]);
    EXPECT_EQ(6u, pLoaded->m_u32MoneyVarId);
    EXPECT_EQ(45.0f, pLoaded->m_fModelTurnSpeed);
    // The picture must be a picture, the model a scene leaf.
    for (int iRef : {3, 10, 11})
    {
        SCOPED_TRACE(iRef);
        // A fresh copy for each pass keeps the other references right, so the load can fail on the
        // one slot under test. Object 2 is a text, which fits neither the picture, the model nor
        // the sound list.
        oSLegacyInterfaceGallery oWrong = oRecord;
        oWrong.m_auRefs[std::size_t(iRef)] = 2;
        EXPECT_EQ(0, LoadWith<CKHkInterfaceGallery>(oLegacyInterfaceGalleryData(oWrong), oTable));
    }
}
