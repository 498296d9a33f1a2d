/*
 * Drives a shop through its whole conversation, frame by frame, with a game manager, a hero group,
 * a beacon service and silent sequences around it. The beacon's data word says which items are on
 * offer and which way the keeper faces, while the record gives prices, amounts and sequence
 * numbers. Tests set the static buy and cancel requests, run a frame, and read the result from the
 * shop's state, the player and the list of recorded calls. Reading that list also empties it, so
 * each check sees only what happened since the last one. Tests with several cases call TearDown
 * and SetUp themselves, then MakeShop, to start each case afresh.
 */
#include "KBonusTestHelpers.h"

#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Tools/LegacyRecords/oLegacyShopRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Lets a test set the level number and the level objects directly, with no level loaded.
class KShopManager : public CKTorvikGameManager
{
public:
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// Builds a beacon's data word: bit i offers item i, for items 0 to 11, and the facing code sits
// from bit 12 up. Items 0, 3 and 6 with facing 2 give 0x2049.
constexpr std::uint16_t ShopWord(std::initializer_list<int> a_Items, int a_iFacing)
{
    std::uint16_t u = std::uint16_t(a_iFacing << 12);
    for (int i : a_Items)
        u = std::uint16_t(u | (1u << i));
    return u;
}

// The shop of these tests: a Torvik game manager (level 1), the heroes'
// group with its leader on a node, one shop beacon (kind 16) at (10, 0, 10)
// and a sequence service of eight silent sequences (0 welcome, 1 goodbye,
// 2 owned, 3-5 poor, 6 full health, 7 full hearts). Without animations
// every keeper animation is over at once, so the shop moves on each frame.
class KTorvikShopTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.SetLevelNumber(1);
        m_oManager.SetLevelObject(1, &m_oTrio);
        pPages->SetGameManager(&m_oManager);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        // Far from the beacon at (10, 0, 10), so no test starts with the shop already offering
        // itself.
        MoveLeader({100.0f, 0.0f, 100.0f});
        // The place in this array is the sequence number used by the record. The service gets
        // plain pointers, and the array stays the owner.
        for (auto& p : m_vSequences)
            p = std::make_unique<CKZadude>();
        std::vector<CKZadude*> vSequences;
        for (auto& p : m_vSequences)
            vSequences.push_back(p.get());
        m_oSequences.SetSequences(vSequences);
        pPages->SetSequenceService(&m_oSequences);
        // The requests are static and outlive a shop, so one left over from an earlier test would
        // be answered by the next.
        CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
        // Throws away the calls recorded during the setup.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        // The services are unregistered and emptied before the objects they point to go. Tests
        // also call this in mid-run, so it has to work whether or not MakeShop has run, hence the
        // null checks below.
        pPages->SetSequenceService(nullptr);
        m_oSequences.SetSequences({});
        pPages->SetGameManager(nullptr);
        pPages->SetBeaconService(nullptr);
        if (m_pKluster)
        {
            m_oLevel.m_iReleasing = 0;
            m_pKluster->Clear();
            m_oLevel.m_iReleasing = -2;
            oGetLegacyFactory()->Destroy(m_pKluster);
        }
        if (m_pBeacons)
            oGetLegacyFactory()->Destroy(m_pBeacons);
        // The shop is a member and outlives the node it points to, so the pointer is dropped
        // before the node is freed.
        m_oShop.m_pNode = nullptr;
        m_pShopNode.reset();
        pPages->SetLevel(nullptr);
        m_oManager.SetLevelObject(1, nullptr);
        m_oManager.Shutdown();
        m_pLeaderNode.reset();
        KSceneTest::TearDown();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        // The returned matrix is not used; the call is made for the frame itself, after its
        // position has changed.
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }
    static oSLegacyTorvikShopRecord SampleRecord()
    {
        oSLegacyTorvikShopRecord o;
        o.m_iWelcomeSequence = 0;
        o.m_iGoodbyeSequence = 1;
        o.m_iMenuIndex = 0;
        o.m_iOwnedSequence = 2;
        o.m_aiPoorSequences = {3, 4, 5};
        o.m_iFullHealthSequence = 6;
        o.m_iFullHeartsSequence = 7;
        // Indexed by item number, so item 0 costs 10, item 6 costs 500 and item 11 costs 1000.
        o.m_aiPrices = {10, 20, 30, 100, 200, 300, 500, 600, 700, 800, 900, 1000};
        // Health given by the refills: item 0 adds 5.
        o.m_auAmounts = {5, 10, 15};
        // Relative to the shop: with the keeper at z = 10 facing along +z, the hero's place is at
        // z = 12.
        o.m_afHeroPoint = {0.0f, 0.0f, 2.0f};
        o.m_afPartnerPoint = {1.0f, 0.0f, 2.0f};
        return o;
    }
    // The shop loaded from a record (no references), on a node, with one
    // beacon of kind 16 whose data word is given, its life started.
    void MakeShop(std::uint16_t a_uWord, const oSLegacyTorvikShopRecord& a_rRecord = SampleRecord())
    {
        KMemBytes oBytes(oLegacyTorvikShopData(a_rRecord));
        ASSERT_EQ(1, m_oShop.Load(&oBytes.m_oFile, KSaveLevel));
        m_pShopNode = std::make_unique<CSGLeaf>();
        m_oShop.m_pNode = m_pShopNode.get();
        m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
        m_pKluster = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
        ASSERT_TRUE(m_pBeacons && m_pKluster);
        oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
        // The service owns the kind and reads its standard records.
        m_oReader.m_vObjects = {m_pBeacons, m_pBeacons, m_pKluster};
        // The beacon's position is given in tenths, so 100 puts the shop at 10.0. The word goes in
        // with it and decides the items and the facing.
        KLoadTestBeacons(m_oLevel, *m_pBeacons, *m_pKluster, m_oReader, CKHkTorvikShop::ShopBeaconKind, 0, 1000.0f,
                         {{{100, 0, 100}, a_uWord}});
        // The beacons start before the shop, which takes its place and its items from them. The
        // calls recorded on the way are dropped.
        m_pBeacons->Start();
        m_oShop.OnStart();
        KTakeRecordedCalls();
    }
    void Frame()
    {
        // Step moves the clock on once and both updates get the same time. The beacons are updated
        // before the shop, as the shop depends on them.
        m_pBeacons->Update(&m_oTime.Step(0.02f));
        m_oShop.Update(&m_oTime);
    }
    // Near the shop, told 0x5123, frames until it browses (or leaves).
    void OpenShop()
    {
        // The leader has to be near for a frame before the message comes, as in play, where the
        // offer precedes the opening. The loop relies on the opening and greeting states being
        // numbered below browsing, and its limit of four frames ends it if the shop gets stuck.
        MoveLeader({11.0f, 0.0f, 10.0f});
        Frame();
        m_oShop.OnMessage(CKHkTorvikShop::MessageOpen, nullptr);
        for (int i = 0; i < 4 && m_oShop.GetShopState() < CKHkTorvikShop::StateBrowsing; ++i)
            Frame();
    }
    std::vector<int> Items() const
    {
        // Item numbers in list order. A place in this list is what SelectItem and the cursor use,
        // which is not the item number.
        std::vector<int> v;
        for (int i = 0; i < m_oShop.m_u8ItemCount; ++i)
            v.push_back(m_oShop.GetItem(i));
        return v;
    }
    bool Recorded(const std::vector<std::string>& a_rCalls, const std::string& a_rCall) const
    {
        return std::find(a_rCalls.begin(), a_rCalls.end(), a_rCall) != a_rCalls.end();
    }
    CKTorvikPlayer& Player() { return *m_oManager.GetCurrentPlayer(); }

    KLevelSectorTable m_oLevel;
    KShopManager m_oManager;
    CKGrpTrio m_oTrio;
    KBonusLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
    CKSrvDovizivo m_oSequences;
    std::unique_ptr<CKZadude> m_vSequences[8];
    CKHkTorvikShop m_oShop;
    std::unique_ptr<CSGLeaf> m_pShopNode;
    KMecaTestTime m_oTime;
    KTestReader m_oReader;
    CKSrvBeacon* m_pBeacons = nullptr;
    CKBeaconKluster* m_pKluster = nullptr;
};
} // namespace

TEST_F(KTorvikShopTest, TheRecordRoundTripsAndMalformedRecordsFail)
{
    // The factory makes the shop; it is a mechanism and a hook.
    IKBaseClass* pMade = oGetLegacyFactory()->Create(2, CKHkTorvikShop::ClassId);
    ASSERT_NE(nullptr, dynamic_cast<CKHkTorvikShop*>(pMade));
    for (std::uint32_t uWord : {2u, 3458u, 11010u, 12u})
        EXPECT_TRUE(pMade->IsKindOf(uWord)) << uWord;
    EXPECT_TRUE(static_cast<CKHkTorvikShop*>(pMade)->UsesActionIcon());
    oGetLegacyFactory()->Destroy(pMade);
    const oSLegacyTorvikShopRecord oRecord = SampleRecord();
    const std::vector<std::uint8_t> vData = oLegacyTorvikShopData(oRecord);
    // The data is the hook's part followed by the shop's own, and this fixes the length of both
    // together.
    ASSERT_EQ(vData.size(), std::size_t(IKHook::RecordSize + CKHkTorvikShop::RecordSize));
    {
        CKHkTorvikShop oShop;
        KMemBytes oBytes(vData);
        ASSERT_EQ(1, oShop.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(oShop.m_oStates.m_uCount, CKHkTorvikShop::StateCount);
        EXPECT_EQ(oShop.m_aiPrices[11], 1000);
        EXPECT_EQ(oShop.m_au8Amounts[2], 15);
        EXPECT_EQ(oShop.m_aiPoorSequences[2], 5);
        KMemBytes oOut({});
        ASSERT_EQ(1, oShop.Save(&oOut.m_oFile, KSaveLevel));
        const std::vector<std::uint8_t> vSaved = oOut.Used();
        // Save writes only the shop's own part, so the comparison skips the hook's bytes at the
        // front.
        EXPECT_EQ(vSaved, std::vector<std::uint8_t>(vData.begin() + IKHook::RecordSize, vData.end()));
        KMemBytes oCheckpoint({});
        ASSERT_EQ(1, oShop.Save(&oCheckpoint.m_oFile, KSaveCheckpoint));
        // Saving a checkpoint succeeds but writes nothing.
        EXPECT_TRUE(oCheckpoint.Used().empty());
        oShop.Clear();
        // Load fills the state table and Clear empties it, leaving no current state behind.
        EXPECT_EQ(oShop.m_oStates.m_uCount, 0);
        EXPECT_EQ(oShop.m_oStates.m_uCurrent, CKStateTable::NoState);
    }
    // Each case spoils the record before it is turned into bytes. A missing last byte cannot be
    // expressed in the record, so m_bCut removes it afterwards.
    struct SCase
    {
        const char* m_pName;
        void (*m_pfnSpoil)(oSLegacyTorvikShopRecord&);
        bool m_bCut;
    };
    const SCase aCases[] = {
        {"cut short", [](oSLegacyTorvikShopRecord&) {}, true},
        {"negative price", [](oSLegacyTorvikShopRecord& o) { o.m_aiPrices[4] = -1; }, false},
        {"menu index -2", [](oSLegacyTorvikShopRecord& o) { o.m_iMenuIndex = -2; }, false},
        {"camera of another kind", [](oSLegacyTorvikShopRecord& o) { o.m_uCamera = 0x100; }, false},
    };
    for (const SCase& rCase : aCases)
    {
        oSLegacyTorvikShopRecord o = SampleRecord();
        rCase.m_pfnSpoil(o);
        std::vector<std::uint8_t> vBytes = oLegacyTorvikShopData(o);
        if (rCase.m_bCut)
            vBytes.pop_back();
        // A new shop for each case, so nothing from a refused load carries over into the next.
        CKHkTorvikShop oShop;
        KTestReader oReader;
        // Reference 0x100 resolves to the heroes' group: the object exists but is no camera, so
        // the load must refuse it for its class and not for a missing object.
        oReader.m_vObjects = {&m_oTrio};
        KMemBytes oBytes(vBytes);
        oBytes.m_oFile.SetReader(&oReader);
        EXPECT_EQ(0, oShop.Load(&oBytes.m_oFile, KSaveLevel)) << rCase.m_pName;
    }
}

// Once the level is read, a menu index past the 2D manager's menu list fails
// the preparation and is said (it used to be bounded only where the menu is
// looked up); without a menu list there is nothing to hold it against.
TEST_F(KTorvikShopTest, AMenuIndexPastTheMenuListFailsThePreparation)
{
    CScene2d oMenuList;
    CMenuManager oMenus;
    CManager2d oManager2d;
    CBillboard2d* pMenu = static_cast<CBillboard2d*>(oGetLegacyFactory()->Create(13, CBillboard2d::ClassId));
    ASSERT_NE(pMenu, nullptr);
    // With one menu in the list, 0 is the only index that names a menu.
    oMenuList.AppendNode2d(pMenu);
    oMenus.SetMenuScene(&oMenuList);
    oManager2d.SetScenes(nullptr, nullptr, &oMenus);
    // Index 1 is the first one past the list and 0x7FFFFFFF the largest possible. -1 means no menu
    // and passes, and 5 passes only because there is no list to compare it with.
    const struct
    {
        std::int32_t m_iMenu;
        bool m_bWithList;
        int m_iPrepared;
    } aCases[] = {{0, true, 1}, {-1, true, 1}, {1, true, 0}, {0x7FFFFFFF, true, 0}, {5, false, 1}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iMenu);
        oGetLegacyYellowPages()->SetManager2d(rCase.m_bWithList ? &oManager2d : nullptr);
        oSLegacyTorvikShopRecord oRecord = SampleRecord();
        oRecord.m_iMenuIndex = rCase.m_iMenu;
        CKHkTorvikShop oShop;
        KMemBytes oBytes(oLegacyTorvikShopData(oRecord));
        // Loading accepts every one of these indices, as the menu list plays no part until
        // Prepare.
        ASSERT_EQ(1, oShop.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(rCase.m_iPrepared, oShop.Prepare(KSaveLevel));
        if (!rCase.m_iPrepared)
            EXPECT_NE(KFrameworkLastError().find("menu index past"), std::string::npos)
                << KFrameworkLastError();
    }
    // The manager, the menus and the list are linked by plain pointers, so they are parted from
    // the outside in before the locals and the menu go.
    oGetLegacyYellowPages()->SetManager2d(nullptr);
    oManager2d.SetScenes(nullptr, nullptr, nullptr);
    oMenus.SetMenuScene(nullptr);
    oGetLegacyFactory()->Destroy(pMenu);
}

TEST_F(KTorvikShopTest, TheShopStandsAtItsBeaconOffersItselfAndRunsAPurchaseToTheGoodbye)
{
    // Facing 2 is no turn at all, so the shop's axes are the world's and the hero's place can be
    // read off directly: z = 10 + 2 = 12, looking back along -z.
    MakeShop(ShopWord({0, 3, 6}, 2));
    Player().m_uMoney = 1000;
    Player().m_u8Hearts = 3;
    Player().m_u8Health = 5;
    Frame();
    EXPECT_FLOAT_EQ(m_pShopNode->GetFrame()->m_oModel.m_vPos.x, 10.0f);
    EXPECT_FLOAT_EQ(m_pShopNode->GetFrame()->m_oModel.m_vPos.z, 10.0f);
    // Far away: no offer; near: the offer every frame.
    EXPECT_FALSE(Recorded(KTakeRecordedCalls(), "Trio.OnMessage(0x5122)"));
    MoveLeader({11.0f, 0.0f, 10.0f});
    Frame();
    EXPECT_TRUE(Recorded(KTakeRecordedCalls(), "Trio.OnMessage(0x5122)"));
    // The offer also fills in the leader's talk data: who is speaking, where to stand and which
    // way to look.
    EXPECT_EQ(m_oLeader.m_oShopTalk.m_pCharacter, &m_oShop);
    EXPECT_FLOAT_EQ(m_oLeader.m_oShopTalk.m_vFirstPos.z, 12.0f);
    EXPECT_FLOAT_EQ(m_oLeader.m_oShopTalk.m_vFirstDir.z, -1.0f);
    EXPECT_EQ(0, m_oShop.OnMessage(CKHkTorvikShop::MessageOpen, nullptr));
    // The message changes the state at once, without waiting for a frame, and gameplay is
    // suspended from that moment.
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateOpening);
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagShopOpen));
    EXPECT_TRUE(m_oManager.IsGameplaySuspended());
    // With no animations to wait for, each frame takes the shop one state further: greeting, then
    // browsing.
    Frame();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateGreeting);
    EXPECT_EQ(m_oSequences.GetCurrentSequence(), 0);
    Frame();
    ASSERT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateBrowsing);
    EXPECT_EQ(Items(), (std::vector<int>{0, 3, 6}));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagShopMenuOpen));
    EXPECT_TRUE(Recorded(KTakeRecordedCalls(), "Hud.ShopOpened"));

    // A refill: the money goes, the health comes, the spending is counted.
    CKHkTorvikShop::s_bBuyRequest = true;
    // The shop clears the request as it serves it, so one request buys once. Item 0 costs 10 and
    // adds 5 health: 1000 becomes 990 and 5 becomes 10.
    Frame();
    EXPECT_FALSE(CKHkTorvikShop::s_bBuyRequest);
    EXPECT_EQ(Player().m_uMoney, 990u);
    EXPECT_EQ(Player().m_u8Health, 10);
    EXPECT_TRUE(Recorded(KTakeRecordedCalls(), "Game.AchieveAdd(20,10)"));
    // A refill can be bought again, so it stays listed.
    EXPECT_EQ(Items().size(), 3u);

    // The one-time item: bought, then removed once the list has dropped.
    m_oShop.SelectItem(2);
    // The cursor is a place in the list: place 2 holds item 6, whose price of 500 takes 990 down
    // to 490.
    EXPECT_EQ(m_oShop.m_u8Cursor, 2);
    CKHkTorvikShop::s_bBuyRequest = true;
    Frame();
    EXPECT_EQ(Player().m_uMoney, 490u);
    // One-time items are kept as bits counted from item 6, so item 6 sets bit 0.
    EXPECT_EQ(Player().m_uProgressB & 1u, 1u);
    EXPECT_EQ(m_oManager.m_u8Unlocked[0], 1);
    // The item leaves the list a few frames after the purchase, not with it; the limit of ten
    // frames ends the wait if it never does.
    for (int i = 0; i < 10 && m_oShop.m_u8ItemCount == 3; ++i)
        Frame();
    EXPECT_EQ(Items(), (std::vector<int>{0, 3}));
    // The cursor stood on the removed place and goes back to the first one.
    EXPECT_EQ(m_oShop.m_u8Cursor, 0);

    // Leaving: goodbye, closing, then idle again with everything given back.
    CKHkTorvikShop::s_bCancelRequest = true;
    Frame();
    EXPECT_FALSE(CKHkTorvikShop::s_bCancelRequest);
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateGoodbye);
    EXPECT_EQ(m_oSequences.GetCurrentSequence(), 1);
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagShopMenuOpen));
    // Kept in a variable because reading the calls empties the record. The count must be exactly
    // one, so closing the menu twice would fail.
    std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), "Hud.ShopClosed(1)"), 1);
    // Goodbye and closing each need their frame before the shop is idle again.
    for (int i = 0; i < 4 && m_oShop.GetShopState() != CKHkTorvikShop::StateIdle; ++i)
        Frame();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateIdle);
    EXPECT_TRUE(Recorded(KTakeRecordedCalls(), "Trio.OnMessage(0x5124)"));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagShopOpen));
    EXPECT_FALSE(m_oManager.IsGameplaySuspended());
}

TEST_F(KTorvikShopTest, RefusalsAnswerWithTheirSequenceAndTakeNoMoney)
{
    // m_viAnswers lists every sequence that counts as a right answer. The poor customer has three,
    // and the test does not depend on which one is picked.
    struct SCase
    {
        const char* m_pName;
        int m_iItem;
        std::uint8_t m_uHearts;
        std::uint8_t m_uHealth;
        std::uint32_t m_uMoney;
        bool m_bBoughtMeanwhile;
        std::vector<int> m_viAnswers;
    };
    // Each case sits right at its limit: 19 is one short of item 1's price of 20, and 15 health is
    // already full with three hearts.
    const SCase aCases[] = {
        {"hearts at six", 3, 6, 10, 1000, false, {7}},
        {"health full", 0, 3, 15, 1000, false, {6}},
        {"not enough money", 1, 3, 5, 19, false, {3, 4, 5}},
        {"bought meanwhile", 7, 3, 5, 1000, true, {2}},
    };
    for (const SCase& rCase : aCases)
    {
        // The first pass takes down what the framework has just set up, and the framework's own
        // TearDown cleans up after the last case.
        TearDown();
        SetUp();
        MakeShop(ShopWord({rCase.m_iItem}, 0));
        Player().m_uMoney = rCase.m_uMoney;
        Player().m_u8Hearts = rCase.m_uHearts;
        Player().m_u8Health = rCase.m_uHealth;
        OpenShop();
        ASSERT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateBrowsing) << rCase.m_pName;
        // Item 7 is bit 1. It is marked as bought only after the shop has opened, because a
        // one-time item already owned would not have been listed at all.
        if (rCase.m_bBoughtMeanwhile)
            Player().m_uProgressB |= 1u << (rCase.m_iItem - 6);
        CKHkTorvikShop::s_bBuyRequest = true;
        Frame();
        const int iAnswer = m_oSequences.GetCurrentSequence();
        EXPECT_NE(std::find(rCase.m_viAnswers.begin(), rCase.m_viAnswers.end(), iAnswer), rCase.m_viAnswers.end())
            << rCase.m_pName << " answered " << iAnswer;
        EXPECT_EQ(Player().m_uMoney, rCase.m_uMoney) << rCase.m_pName;
        EXPECT_EQ(Player().m_u8Hearts, rCase.m_uHearts) << rCase.m_pName;
        // A refusal leaves the item in the list, even the one that is already owned.
        EXPECT_EQ(Items(), std::vector<int>{rCase.m_iItem}) << rCase.m_pName;
        // Asked again, the same answer keeps playing.
        CKHkTorvikShop::s_bBuyRequest = true;
        Frame();
        // Only where several answers are possible could a second request pick another one, so only
        // that case is checked.
        if (rCase.m_viAnswers.size() > 1)
            EXPECT_EQ(m_oSequences.GetCurrentSequence(), iAnswer) << rCase.m_pName;
    }
}

TEST_F(KTorvikShopTest, AnEmptyOrEmptiedListSaysGoodbyeAndAShopWithoutMenuWaitsForTheCancel)
{
    // Only one-time items, all bought: no menu, straight to the goodbye.
    MakeShop(ShopWord({6, 7}, 0));
    // Bits 0 and 1 are items 6 and 7, the only two on offer, so the list comes out empty.
    Player().m_uProgressB = 0x3;
    OpenShop();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateGoodbye);
    EXPECT_FALSE(Recorded(KTakeRecordedCalls(), "Hud.ShopOpened"));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagShopMenuOpen));

    // The last listed one-time item bought: removed, the menu closes once
    // and the keeper says goodbye; the sixth one-time item achieves.
    TearDown();
    SetUp();
    MakeShop(ShopWord({11}, 0));
    Player().m_uMoney = 5000;
    // Five of the six one-time items are owned. Item 11 is bit 5, so buying it turns 0x1F into
    // 0x3F.
    Player().m_uProgressB = 0x1F;
    OpenShop();
    ASSERT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateBrowsing);
    CKHkTorvikShop::s_bBuyRequest = true;
    // The request is served in the first frame, but the shop keeps browsing until the bought item
    // has left the list; only then does it find the list empty.
    for (int i = 0; i < 20 && m_oShop.GetShopState() == CKHkTorvikShop::StateBrowsing; ++i)
        Frame();
    EXPECT_EQ(m_oShop.m_u8ItemCount, 0);
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateGoodbye);
    EXPECT_EQ(Player().m_uProgressB, 0x3Fu);
    std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(std::count(vCalls.begin(), vCalls.end(), "Hud.ShopClosed(1)"), 1);

    // Menu -1: greets, stays browsing, leaves on the cancel.
    TearDown();
    SetUp();
    oSLegacyTorvikShopRecord oRecord = SampleRecord();
    oRecord.m_iMenuIndex = -1;
    MakeShop(ShopWord({0}, 0), oRecord);
    OpenShop();
    // Extra frames to show that an empty list without a menu does not send the shop to its
    // goodbye, unlike the emptied list above.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateBrowsing);
    EXPECT_EQ(m_oShop.m_u8ItemCount, 0);
    CKHkTorvikShop::s_bCancelRequest = true;
    Frame();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateGoodbye);
}

TEST_F(KTorvikShopTest, SelectionStaysInTheListAndTheFacingCodesTurnTheKeeper)
{
    MakeShop(ShopWord({0, 1, 2}, 0));
    OpenShop();
    ASSERT_EQ(Items(), (std::vector<int>{0, 1, 2}));
    // One below the list, the first place past it, and two far past it: each is ignored and the
    // cursor stays.
    for (int i : {-1, 3, 12, 255})
    {
        m_oShop.SelectItem(i);
        EXPECT_EQ(m_oShop.m_u8Cursor, 0) << i;
    }
    m_oShop.SelectItem(2);
    EXPECT_EQ(m_oShop.m_u8Cursor, 2);
    // Selecting moves the target only; the list's value has yet to follow it.
    EXPECT_FLOAT_EQ(m_oShop.m_oList.m_fTarget, m_oShop.m_oList.m_fValue + 0.2f);

    // Indexed by facing code, each code turning the keeper a further 45 degrees down from 90. 180
    // and 135 are the same turns as -180 and -225.
    const float afDegrees[8] = {90.0f, 45.0f, 0.0f, -45.0f, -90.0f, -135.0f, 180.0f, 135.0f};
    for (int iCode = 0; iCode < 8; ++iCode)
    {
        TearDown();
        SetUp();
        MakeShop(ShopWord({0}, iCode));
        Frame();
        const GfxMatrix& rModel = m_pShopNode->GetFrame()->m_oModel;
        const float fRadians = afDegrees[iCode] * 3.14159265f / 180.0f;
        // The forward axis is (sin, cos) in x and z, and the right axis has -sin as its z. Code 0,
        // at 90 degrees, looks along +x with its right along -z.
        EXPECT_NEAR(rModel.m_vAt.x, std::sin(fRadians), 1e-5f) << iCode;
        EXPECT_NEAR(rModel.m_vAt.z, std::cos(fRadians), 1e-5f) << iCode;
        EXPECT_NEAR(rModel.m_vRight.z, -std::sin(fRadians), 1e-5f) << iCode;
    }
}

TEST_F(KTorvikShopTest, TheBarsSlideInWhileOpeningAndOutWhileClosingEvenWithoutASlideTime)
{
    oSLegacyTorvikShopRecord oRecord = SampleRecord();
    // With no slide time there is nothing to divide the movement by, so the bars must reach their
    // end at once and not take on a value that is not a number.
    oRecord.m_fBarSlideTime = 0.0f;
    oRecord.m_fBarHeight = 0.2f;
    MakeShop(ShopWord({0}, 0), oRecord);
    OpenShop();
    ASSERT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateBrowsing);
    // The open position is half the bar height, 0.2 / 2 = 0.1. The sliding flag must be down by
    // then, as the slide is over.
    EXPECT_FLOAT_EQ(m_oShop.m_fBarOffset, 0.1f);
    EXPECT_FALSE(m_oShop.m_u32Flags & CKHkTorvikShop::FlagBarsSliding);
    CKHkTorvikShop::s_bCancelRequest = true;
    // Cancelling takes the shop through goodbye and closing to idle, which three frames are enough
    // for.
    for (int i = 0; i < 3 && m_oShop.GetShopState() != CKHkTorvikShop::StateIdle; ++i)
        Frame();
    EXPECT_EQ(m_oShop.GetShopState(), CKHkTorvikShop::StateIdle);
    // Idle's leave is not run: the offset went to the lower limit.
    EXPECT_TRUE(std::isfinite(m_oShop.m_fBarOffset));
    EXPECT_FALSE(m_oShop.m_u32Flags & CKHkTorvikShop::FlagBarsSliding);
}
