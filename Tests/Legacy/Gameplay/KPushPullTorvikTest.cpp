/*
 * Drives a CKHkPushPullTorvik block by messages and frame updates, and checks what it offers the
 * heroes' leader, how it is held, let go and destroyed, and what it saves and loads. The fixture
 * wires one scene by hand: a straight track, four hand-hold points, and a group whose leader
 * records what it is sent. A test calls StartAt first, then OfferAt, which moves the leader, runs
 * one frame and returns the ways of the offer. A second fixture builds the block through the
 * loader instead, to check its record and its save bytes.
 */
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkPushPullTorvik.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The leader: the offers (0x0900) it gets and its let-go (0x0902).
class KBlockLeader : public KTestMeca
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // The offer is copied into the list, so a test can still read it after the frame that sent
        // it.
        if (a_iMessage == CKHkPushPullTorvik::MessageOffer)
            m_vOffers.push_back(*static_cast<const KHeroPushPullOffer*>(a_pParameter));
        // The comparison adds 1 for a let-go and 0 for any other message.
        m_iLetGo += a_iMessage == CKHkPushPullTorvik::MessageLetGo;
        return 0;
    }
    std::vector<KHeroPushPullOffer> m_vOffers;
    int m_iLetGo = 0;
};

// The heroes: Torvik leads when m_u8Leader is 0; the leader stands where
// the test puts it; the orders the group gets are kept.
class KBlockHeroes : public CKGrpTrio
{
public:
    // The same leader object answers for both hero classes; m_u8Leader alone tells them apart, so
    // offers to Torvik and to another hero land in one list.
    IKHook* GetLeader() override { return &m_oLeader; }
    const KV3d& GetLeaderPosition() override { return m_vLeader; }
    int OnMessage(int a_iMessage, void*) override
    {
        // Just the message number is kept; the parameter that comes with an order is not checked
        // by these tests.
        m_vOrders.push_back(a_iMessage);
        return 0;
    }
    KBlockLeader m_oLeader;
    KV3d m_vLeader{};
    std::vector<int> m_vOrders;
};

// A hand-hold point: a leaf at a place.
struct KBlockHand
{
    explicit KBlockHand(float a_fZ)
    {
        // The position goes into the node's matrix, and the world matrix has to be updated by
        // hand, as no scene is traversed to do it for this leaf.
        SetNodeMatrixPosition(&m_oLeaf, GfxVector3{0.0f, 0.0f, a_fZ});
        m_oLeaf.UpdateWorldMatrix();
    }
    CSGLeaf m_oLeaf;
};

// One block and all it points at. The links are raw pointers into this struct, so it is built on
// the heap as a whole and must not be copied or moved once SetUp has wired it.
struct KBlockScene
{
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
    CSGBranch m_oNode;
    CKHkPushPullTorvik m_oBlock;
    KMecaTestTime m_oTime;
    KBlockHeroes m_oHeroes;
    // Torvik's points at z = -1 (first side) and 11 (second); the others'
    // at -2 and 12.
    KBlockHand m_oFirst0{-1.0f}, m_oFirst1{11.0f}, m_oOther0{-2.0f}, m_oOther1{12.0f};
};

// A block on a straight track 10 long along +z, both heroes' classes
// enabled, pushing and pulling allowed, the heroes' group in the manager.
class KPushPullTorvikTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: m_pScene, whose manager takes the heroes' group below, is
        // used from here on.
        KMecaTest::SetUp();
        m_p = std::make_unique<KBlockScene>();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        m_p->m_oSpline.m_fLength = 10.0f;
        // Eleven samples one unit apart make z equal to the distance along the track: a block at
        // distance 5 stands at z = 5.
        for (int i = 0; i <= 10; ++i)
            m_p->m_oSpline.m_vSamples.push_back({0.0f, 0.0f, float(i)});
        m_p->m_oPath.m_pPath = &m_p->m_oSpline;
        // Two sounds, in slots 0 and 1; the test of SetNode looks at both.
        m_p->m_oSounds.Resize(2);
        CKHkPushPullTorvik& b = m_p->m_oBlock;
        b.m_pNode = &m_p->m_oNode;
        b.m_pPath = &m_p->m_oPath;
        b.m_pSpline = &m_p->m_oSpline;
        b.m_pScrapeSound = &m_p->m_oSounds;
        b.m_vForward = {0.0f, 0.0f, 1.0f};
        b.m_vUp = {0.0f, 1.0f, 0.0f};
        b.m_u16LevelFlags = IKHkPushPull::LevelForward | IKHkPushPull::LevelBackward
                            | CKHkPushPullTorvik::LevelTorvikEnabled | CKHkPushPullTorvik::LevelOthersEnabled;
        b.m_fPushAccel = b.m_fAutoAccel = 100.0f;
        b.m_fAutoSpeed = 5.0f;
        b.m_fPushFactor = 1.0f;
        b.m_fBoxHeight = 2.0f;
        b.m_fBoxDepth = 1.0f;
        b.m_fForwardTurnSpeed = b.m_fUpTurnSpeed = 10.0f;
        // The reach around a hand-hold point. For the point at z = -1, a leader at z = -1.6 is 0.6
        // away and so gets nothing.
        b.m_fHandRadius = 0.5f;
        b.m_pHandFirst0 = &m_p->m_oFirst0.m_oLeaf;
        b.m_pHandFirst1 = &m_p->m_oFirst1.m_oLeaf;
        b.m_pHandOther0 = &m_p->m_oOther0.m_oLeaf;
        b.m_pHandOther1 = &m_p->m_oOther1.m_oLeaf;
        m_pScene->m_oManager.SetLevelObject(1, &m_p->m_oHeroes);
        // Drops the calls recorded during the wiring, so that a test sees its own calls alone.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The manager holds a plain pointer to the group inside m_p, so the entry is cleared
        // before m_p is freed.
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_pEvents.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    // The block at a start distance, its level values applied and its
    // start run by the first frame.
    void StartAt(float a_fDistance)
    {
        // The start position is set before the level values are applied and the frame is run,
        // since that frame runs the start and places the block. The tests may call this again to
        // put the same block elsewhere.
        m_p->m_oBlock.m_fStartPosition = a_fDistance;
        m_p->m_oBlock.ApplyLevelValues();
        m_p->m_oBlock.m_u8State |= CKHkPushPullTorvik::StateTorvikEnabled | CKHkPushPullTorvik::StateOthersEnabled;
        Frame();
    }
    void Frame() { m_p->m_oBlock.Update(&m_p->m_oTime.Step(0.02f)); }
    // The leader (Torvik or another) at a point for one frame: the offer
    // it gets (ways), or -1 for none.
    int OfferAt(bool a_bTorvik, const KV3d& a_rAt)
    {
        // 0 makes Torvik the leader; 1 stands for any other hero.
        m_p->m_oHeroes.m_u8Leader = a_bTorvik ? 0 : 1;
        m_p->m_oHeroes.m_vLeader = a_rAt;
        // Old offers are dropped before the frame, so a result other than -1 comes from this frame
        // and not from an earlier one.
        m_p->m_oHeroes.m_oLeader.m_vOffers.clear();
        Frame();
        const auto& v = m_p->m_oHeroes.m_oLeader.m_vOffers;
        if (v.empty())
            return -1;
        EXPECT_EQ(&m_p->m_oBlock, v.back().m_pBlock);
        // The ways are a bit mask: 1 for push, 2 for pull, 3 for both.
        return int(v.back().m_u32Ways);
    }
    CKHkPushPullTorvik& Block() { return m_p->m_oBlock; }
    std::unique_ptr<KBlockScene> m_p;
    std::unique_ptr<KMecaTestEvents> m_pEvents;
};
} // namespace

// The first side faces +z and the second -z, so a push from one moves the block the way a pull
// from the other does. At distance 0 the block can move forward alone: that is a push from the
// first side and a pull from the second. At distance 10 it is the reverse.
TEST_F(KPushPullTorvikTest, EachSideOffersTheMovesItsEndAllowsToItsHeroClassOnly)
{
    struct SCase
    {
        const char* m_pName;
        float m_fAt;      // the block's distance (g = L = 10 at the end)
        bool m_bTorvik;   // who leads
        KV3d m_vLeader;   // where the leader stands
        int m_iWays;      // the offer (-1 none)
    };
    // The hand-hold points are leaves of their own and stay put wherever the block stands. Torvik
    // is measured on the ground: (0.3, 2, -1.2) is about 0.36 from his point at z = -1 when the
    // height is left out, within 0.5. For the other hero the height counts, so standing 2 above
    // his point is too far.
    const SCase aCases[] = {
        {"start, first side: push only", 0.0f, true, {0.0f, 0.0f, -1.0f}, 1},
        {"start, second side: pull only", 0.0f, true, {0.0f, 0.0f, 11.0f}, 2},
        {"end, first side: pull only", 10.0f, true, {0.0f, 0.0f, -1.0f}, 2},
        {"end, second side: push only", 10.0f, true, {0.0f, 0.0f, 11.0f}, 1},
        {"between: both", 5.0f, true, {0.3f, 2.0f, -1.2f}, 3},
        {"Torvik at the others' point", 5.0f, true, {0.0f, 0.0f, -2.0f}, -1},
        {"the other hero at its point", 5.0f, false, {0.0f, 0.0f, -2.0f}, 3},
        {"the other hero is tested in space", 5.0f, false, {0.0f, 2.0f, -2.0f}, -1},
        {"outside the radius", 5.0f, true, {0.0f, 0.0f, -1.6f}, -1},
    };
    for (const SCase& c : aCases)
    {
        StartAt(c.m_fAt);
        EXPECT_EQ(c.m_iWays, OfferAt(c.m_bTorvik, c.m_vLeader)) << c.m_pName;
    }
}

TEST_F(KPushPullTorvikTest, BlockedSidesAndDisabledClassesGetNoOfferAndAHolderIsDismissed)
{
    StartAt(5.0f);
    // The first side blocked: nothing there, the second still offers.
    Block().OnMessage(0x09A5, nullptr);
    EXPECT_EQ(-1, OfferAt(true, {0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(3, OfferAt(true, {0.0f, 0.0f, 11.0f}));
    Block().OnMessage(0x09A6, nullptr);
    EXPECT_EQ(-1, OfferAt(true, {0.0f, 0.0f, 11.0f})) << "both blocked";
    // The same message sent again lifts the blocking: the offer at z = -2 further down needs the
    // first side open.
    Block().OnMessage(0x09A5, nullptr);
    Block().OnMessage(0x09A6, nullptr);
    // Torvik disabled: no offer to him, the other hero still gets his.
    EXPECT_EQ(1, Block().OnMessage(0x5197, nullptr));
    // The first side is open again here, so the missing offer is due to the disabled class.
    EXPECT_EQ(-1, OfferAt(true, {0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(3, OfferAt(false, {0.0f, 0.0f, -2.0f}));
    // The other hero holds it; disabling his class dismisses him next frame.
    EXPECT_EQ(0, Block().OnMessage(IKHkPushPull::MessageHold, &m_p->m_oHeroes.m_oLeader));
    // The message alone is followed by a frame before the checks, because the dismissal is done in
    // the update.
    Block().OnMessage(0x5199, nullptr);
    Frame();
    EXPECT_FALSE(Block().IsHeld());
    EXPECT_EQ(1, m_p->m_oHeroes.m_oLeader.m_iLetGo);
}

TEST_F(KPushPullTorvikTest, HoldingSendsTheTrackerAndTheDogToTheirMarkersAndReleasingBringsThemBack)
{
    CSMarker aMarkers[2] = {};
    StartAt(5.0f);
    // Without markers no orders.
    Block().OnMessage(IKHkPushPull::MessageHold, &m_p->m_oHeroes.m_oLeader);
    // A hold message with a null parameter is the release.
    Block().OnMessage(IKHkPushPull::MessageHold, nullptr);
    EXPECT_TRUE(m_p->m_oHeroes.m_vOrders.empty());
    Block().m_pTrackerMarker = &aMarkers[0];
    Block().m_pWuffelMarker = &aMarkers[1];
    Block().OnMessage(IKHkPushPull::MessageHold, &m_p->m_oHeroes.m_oLeader);
    EXPECT_TRUE(Block().IsHeld());
    Block().OnMessage(IKHkPushPull::MessageHold, nullptr);
    // The list covers the hold and the release together, in the order the group got them. The
    // earlier pair without markers added nothing to it.
    EXPECT_EQ((std::vector<int>{0x4804, 0x4879, 0x4803, 0x4878}), m_p->m_oHeroes.m_vOrders);
}

TEST_F(KPushPullTorvikTest, ADestroyedBlockHidesLetsGoAndNeverOffersItselfAgain)
{
    StartAt(5.0f);
    // The offer proves that the block was available before it is destroyed, so the -1 results
    // below mean something.
    ASSERT_EQ(3, OfferAt(true, {0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(1, Block().OnMessage(CKHkPushPullTorvik::MessageDestroy, nullptr));
    EXPECT_TRUE(Block().IsDestroyed());
    // No hold was sent in this test: a leader who merely has an offer is told to let go as well,
    // and just once.
    EXPECT_EQ(1, m_p->m_oHeroes.m_oLeader.m_iLetGo);
    EXPECT_NE(0, Block().m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(-1, OfferAt(true, {0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(-1, OfferAt(true, {0.0f, 0.0f, 11.0f}));
}

TEST_F(KPushPullTorvikTest, TheEnableBitsAreKeptInTheSaveStateAndComeBackAsLevelValues)
{
    StartAt(5.0f);
    Block().OnMessage(0x5197, nullptr);
    // An empty buffer to write into; Used() then gives the bytes that were written.
    KMemBytes oOut({});
    ASSERT_EQ(1, Block().Save(&oOut.m_oFile, KSaveCheckpoint));
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    // The two enable bytes follow the base class's state, Torvik's first and the others' last.
    ASSERT_EQ(std::size_t(IKHkPushPull::SaveStateSize + 2), vSaved.size());
    EXPECT_EQ(0, vSaved[vSaved.size() - 2]) << "Torvik disabled";
    EXPECT_EQ(1, vSaved[vSaved.size() - 1]);
    CKHkPushPullTorvik oAgain;
    // The new block starts with the opposite setting, so the load has to clear Torvik's bit as
    // well as set the others'.
    oAgain.m_u16LevelFlags = CKHkPushPullTorvik::LevelTorvikEnabled;
    KMemBytes oIn(vSaved);
    ASSERT_EQ(1, oAgain.Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkPushPullTorvik::LevelOthersEnabled,
              oAgain.m_u16LevelFlags & (CKHkPushPullTorvik::LevelTorvikEnabled | CKHkPushPullTorvik::LevelOthersEnabled));
    // The enables must come back in both places, the level flags above and the running state here.
    EXPECT_EQ(CKHkPushPullTorvik::StateOthersEnabled,
              oAgain.m_u8State & (CKHkPushPullTorvik::StateTorvikEnabled | CKHkPushPullTorvik::StateOthersEnabled));
    // A cut save state fails.
    KMemBytes oCut(std::vector<std::uint8_t>(vSaved.begin(), vSaved.end() - 1));
    EXPECT_EQ(0, oAgain.Load(&oCut.m_oFile, KSaveCheckpoint));
}

namespace
{
// Uses the loader's fixture, as the block here comes from record bytes and not from hand wiring.
class KPushPullTorvikRecordTest : public KFrameworkTest
{
};
} // namespace

TEST_F(KPushPullTorvikRecordTest, TheRecordNeedsItsFourHandHoldPointsAndItsSaveStateMatchesTheBuilders)
{
    // The hand-hold points are leaves 1-4 (a_bHookHand: the first names a
    // hook on a leaf instead).
    const auto Level = [](int a_iMissing, std::int32_t a_iMarker, int a_iCut, bool a_bHookHand = false) {
        // The block's node is leaf 0 of class (11, 8). A negative a_iMissing leaves all four
        // points in place, and a negative a_iCut keeps the data whole.
        oSLegacyPushPullTorvikRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)};
        o.m_uLevelFlags = IKHkPushPull::LevelForward | CKHkPushPullTorvik::LevelOthersEnabled;
        o.m_fHandRadius = 0.75f;
        for (std::uint32_t i = 0; i < 4; ++i)
            o.m_auHands[i] = int(i) == a_iMissing ? oLegacyNoRef : oLegacyRef(11, 8, i + 1);
        if (a_bHookHand)
            o.m_auHands[0] = oLegacyRef(2, 232);
        o.m_iTrackerMarker = a_iMarker;
        std::vector<std::uint8_t> vBlock = oLegacyPushPullTorvikData(o);
        if (a_iCut >= 0)
            vBlock.resize(std::size_t(a_iCut));
        std::vector<std::vector<std::uint8_t>> vLeaves;
        // Five leaves: the node and the four points that the record refers to as 1 to 4.
        for (std::uint32_t i = 0; i < 5; ++i)
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        return std::vector<oSLegacyClassRecords>{
            {2, 147, 1, 1, 0, {vBlock}},
            {2, 232, 1, 1, 0, {oLegacyHookData({oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)})}},
            {11, 8, 5, 2, 0, vLeaves}};
    };
    ASSERT_EQ(1, Load(Level(-1, 2, -1)));
    auto* pBlock = dynamic_cast<CKHkPushPullTorvik*>(m_pLoader->ResolveObjectRef(oLegacyRef(2, 147)));
    ASSERT_NE(nullptr, pBlock);
    EXPECT_EQ(0.75f, pBlock->m_fHandRadius);
    // The third and fourth entries of the record are the second side's points, Torvik's before the
    // others'.
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 8, 3)), pBlock->m_pHandFirst1);
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 8, 4)), pBlock->m_pHandOther1);
    EXPECT_EQ(nullptr, pBlock->m_pTrackerMarker) << "no marker table: none";
    EXPECT_EQ(CKHkPushPullTorvik::StateOthersEnabled,
              pBlock->m_u8State & (CKHkPushPullTorvik::StateTorvikEnabled | CKHkPushPullTorvik::StateOthersEnabled))
        << "the enable bits from their level values";
    // The save state: the builder's bytes read back, then written alike.
    const std::vector<std::uint8_t> vState = oLegacyPushPullTorvikSave({0, 1, 0, 0, 0, 0}, 2.5f, true, false);
    // These bytes enable Torvik and not the others, the reverse of what the level gave, so the
    // check below can pass only if the load replaced both bits.
    KMemBytes oIn(vState);
    ASSERT_EQ(1, pBlock->Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkPushPullTorvik::StateTorvikEnabled,
              pBlock->m_u8State & (CKHkPushPullTorvik::StateTorvikEnabled | CKHkPushPullTorvik::StateOthersEnabled));
    KMemBytes oOut({});
    ASSERT_EQ(1, pBlock->Save(&oOut.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(vState, oOut.Used());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(i, -1, -1))) << "hand-hold point " << i << " missing";
    // The reference does lead to an object, but to a hook, so the load must fail on its type and
    // not on its absence.
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(-1, -1, -1, true))) << "a hand-hold point that is no node";
    const std::size_t uFull = oLegacyPushPullTorvikData({}).size();
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(-1, -1, int(uFull) - 1))) << "cut in the markers";
}

TEST_F(KPushPullTorvikTest, TheDestructionBurstsTheDebrisWhereTheBlockStoodAndANewNodeTakesTheBlocksParts)
{
    CParticlesNodeFx oDebris;
    CKDynamicBoundingSphere oWall;
    Block().m_pDebris = &oDebris;
    Block().m_pWall = &oWall;
    StartAt(5.0f);
    // Brings the world matrix up to date with the place the start gave the block, before the
    // position is read.
    m_p->m_oNode.UpdateWorldMatrix();
    const KV3d vAt = KMecaNodePosition(Block().m_pNode);
    ASSERT_NEAR(5.0f, vAt.z, 1e-3f);
    Block().Destroy();
    const GfxMatrix* pDebris = KMecaNodeMatrix(&oDebris);
    ASSERT_NE(nullptr, pDebris);
    EXPECT_FLOAT_EQ(vAt.x, pDebris->m_vPos.x);
    EXPECT_FLOAT_EQ(vAt.z, pDebris->m_vPos.z);
    EXPECT_TRUE(oDebris.IsActive()) << "started once";
    // A new node: the debris node and the contact volume hang under it.
    CSGBranch oNew;
    Block().SetNode(&oNew);
    EXPECT_EQ(&oNew, oDebris.m_pParent);
    EXPECT_EQ(&oNew, oWall.m_pParent);
    for (std::uint32_t u = 0; u < 2; ++u)
        EXPECT_EQ(static_cast<IKBaseClass*>(&oNew), m_p->m_oSounds.GetObject(u)->m_pAttached) << "sound " << u;
    // The node, the debris and the wall are locals that die before the fixture's block does, so
    // the links between them are undone by hand here.
    Block().SetNode(nullptr);
    oNew.DetachAllChildren();
    Block().m_pDebris = nullptr;
    Block().m_pWall = nullptr;
}
