/*
 * Runs the two catapults of the heroes' group against a small scene and counts the orders they
 * send. The first offers its seat, throws after a delay and then moves the heroes along a path:
 * the flight message advances them, and Update notices the end and lands them. The second is a
 * lever whose animation state decides which order goes out next. Both reach the group through slot
 * 1 of the level manager, which is filled in SetUp and must be emptied before the scene is
 * destroyed. A second fixture loads both from level records and drops their required references in
 * turn.
 */
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumboCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkTrioCatapult.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The heroes: Torvik leads when m_u8Leader is 0, standing on m_pGround;
// the orders they get are kept.
class KCatapultHeroes : public CKGrpTrio
{
public:
    // The same object leads whatever m_u8Leader says; the catapults tell the heroes apart by that
    // number, so changing it is enough to change who leads.
    IKHook* GetLeader() override { return &m_oLeader; }
    IKBaseClass* GetLeaderGround() override { return m_pGround; }
    // Only the order's number is kept and its payload is ignored, so these tests check when an
    // order is sent and how often, not what it carries.
    int OnMessage(int a_iMessage, void*) override
    {
        m_vOrders.push_back(a_iMessage);
        return 0;
    }
    int Count(int a_iMessage) const { return int(std::count(m_vOrders.begin(), m_vOrders.end(), a_iMessage)); }
    KTestMeca m_oLeader;
    IKBaseClass* m_pGround = nullptr;
    std::vector<int> m_vOrders;
};

// A seat point: a leaf at a place.
struct KCatapultPoint
{
    explicit KCatapultPoint(float a_fX)
    {
        SetNodeMatrixPosition(&m_oLeaf, GfxVector3{a_fX, 1.0f, 0.0f});
        // The leaf has no parent, so its world matrix is brought up to date here and its place is
        // right from the first frame.
        m_oLeaf.UpdateWorldMatrix();
    }
    CSGLeaf m_oLeaf;
};

// Destruction runs from the bottom up, so the catapult goes before the heroes, the seat points,
// the nodes and the path it points to.
struct KCatapultScene
{
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
    CDynamicGround m_oSeat;
    CAnimatedNode m_oArm;
    CSGLeaf m_oNode;
    // B and C stand one unit to either side of the seat point, which lets a test tell the three
    // apart by x alone.
    KCatapultPoint m_oSeatPoint{0.0f}, m_oB{-1.0f}, m_oC{1.0f};
    KCatapultHeroes m_oHeroes;
    CKHkTrioCatapult m_oCatapult;
    KMecaTestTime m_oTime;
};

// A catapult whose flight path runs 1 long along +z at a slow speed of 10
// (five frames), launch delay 0.1 s, seat and landing events 50 and 51.
class KTrioCatapultTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_p = std::make_unique<KCatapultScene>();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        // Eleven samples 0.1 apart give a length of 1, so the flight distance equals z.
        m_p->m_oSpline.m_fLength = 1.0f;
        for (int i = 0; i <= 10; ++i)
            m_p->m_oSpline.m_vSamples.push_back({0.0f, 0.0f, 0.1f * float(i)});
        m_p->m_oPath.m_pPath = &m_p->m_oSpline;
        m_p->m_oSounds.Resize(2);
        CKHkTrioCatapult& c = m_p->m_oCatapult;
        c.m_pNode = &m_p->m_oNode;
        c.m_pArm = &m_p->m_oArm;
        c.m_pSeat = &m_p->m_oSeat;
        c.m_pSeatPoint = &m_p->m_oSeatPoint.m_oLeaf;
        c.m_pPointB = &m_p->m_oB.m_oLeaf;
        c.m_pPointC = &m_p->m_oC.m_oLeaf;
        c.m_pFlightPath = &m_p->m_oPath;
        c.m_pSounds = &m_p->m_oSounds;
        // At 0.02 s a frame the slow speed covers 0.2 and the fast one 0.4, so the path of length
        // 1 takes five slow steps or three fast ones.
        c.m_fSlowSpeed = 10.0f;
        c.m_fFastSpeed = 20.0f;
        c.m_fLaunchDelay = 0.1f;
        c.m_u16SeatEvent = 50;
        c.m_u16LandEvent = 51;
        // With no level bits the catapult is switched on, lands without the extra frame and passes
        // the lead from Torvik to Grumbo. Tests that want something else set the bits before
        // OnStart.
        c.m_u8Flags = 0;
        m_pScene->m_oManager.SetLevelObject(1, &m_p->m_oHeroes);
    }
    void TearDown() override
    {
        // The group is part of m_p, so the manager's slot is cleared while the group still exists.
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        m_pEvents.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    CKHkTrioCatapult& Catapult() { return m_p->m_oCatapult; }
    void Frame() { Catapult().Update(&m_p->m_oTime.Step(0.02f)); }
    // Seated and launched; frames until it flies (at most 50).
    void LaunchUntilFlying()
    {
        CSGLeaf* apSeats[3] = {};
        Catapult().OnMessage(CKHkTrioCatapult::MessageSeats, apSeats);
        Catapult().OnMessage(CKHkTrioCatapult::MessageLaunch, nullptr);
        for (int i = 0; i < 50 && !Catapult().Has(CKHkTrioCatapult::FlagFlying); ++i)
            Frame();
    }
    std::unique_ptr<KCatapultScene> m_p;
    std::unique_ptr<KMecaTestEvents> m_pEvents;
};
} // namespace

// The offer goes out once for each frame the leader stands on the seat, so the running count shows
// which frames offered: 0 off the seat, 1 on it, still 1 while switched off, 2 after switching on
// again.
TEST_F(KTrioCatapultTest, TheLeaderOnTheSeatIsOfferedItUnlessItIsSwitchedOff)
{
    KCatapultHeroes& h = m_p->m_oHeroes;
    Catapult().OnStart();
    Frame();
    EXPECT_EQ(0, h.Count(CKHkTrioCatapult::MessageOffer)) << "not on the seat";
    h.m_pGround = &m_p->m_oSeat;
    Frame();
    EXPECT_EQ(1, h.Count(CKHkTrioCatapult::MessageOffer));
    Catapult().OnMessage(0x5199, nullptr);
    Frame();
    EXPECT_EQ(1, h.Count(CKHkTrioCatapult::MessageOffer)) << "switched off";
    Catapult().OnMessage(0x5198, nullptr);
    Frame();
    EXPECT_EQ(2, h.Count(CKHkTrioCatapult::MessageOffer));
    // Switched off by the level: no offer from the start.
    Catapult().m_u8Flags = CKHkTrioCatapult::FlagLevelOff;
    Catapult().OnStart();
    Frame();
    EXPECT_EQ(2, h.Count(CKHkTrioCatapult::MessageOffer));
}

// Follows one throw from the seats to the landing. m_u8Leader keeps its starting value, which the
// last check takes as Torvik leading.
TEST_F(KTrioCatapultTest, SeatsThrowFlightAndLandingWithTheLeadGivenToGrumbo)
{
    KCatapultHeroes& h = m_p->m_oHeroes;
    Catapult().OnStart();
    CSGLeaf* apSeats[3] = {};
    Catapult().OnMessage(CKHkTrioCatapult::MessageSeats, apSeats);
    // The seats come back in the order B, C, seat point, and the flight positions further down use
    // the same order, so index 2 is the one on the path itself.
    EXPECT_EQ(&m_p->m_oB.m_oLeaf, apSeats[0]);
    EXPECT_EQ(&m_p->m_oC.m_oLeaf, apSeats[1]);
    EXPECT_EQ(&m_p->m_oSeatPoint.m_oLeaf, apSeats[2]);
    // Asking for the seats is what raises the seat event; the launch has not been ordered yet.
    EXPECT_TRUE(m_pEvents->Raised(50));
    Catapult().OnMessage(CKHkTrioCatapult::MessageLaunch, nullptr);
    for (int i = 0; i < 50 && !Catapult().Has(CKHkTrioCatapult::FlagFlying); ++i)
        Frame();
    ASSERT_TRUE(Catapult().Has(CKHkTrioCatapult::FlagFlying));
    EXPECT_EQ(1, h.Count(CKHkTrioCatapult::MessageThrow));
    // Steps of 0.2 reach the path's end: the last one still moves the heroes
    // there; the frame after it lands.
    KTrioCatapultFlight oFlight;
    int iSteps = 0;
    // Update supplies the frame time and the flight message makes the move. Five steps of 0.2 give
    // 1.0, but rounding may leave the sum just below the length, and then a sixth step is needed.
    for (; iSteps < 10 && Catapult().m_fFlight < Catapult().m_pFlightPath->m_pPath->GetLength(); ++iSteps)
    {
        Frame();
        Catapult().OnMessage(CKHkTrioCatapult::MessageFlight, &oFlight);
    }
    EXPECT_GE(iSteps, 5);
    EXPECT_LE(iSteps, 6);
    // The seat point has travelled from z 0 to the path's end at z 1, while B and C keep their
    // offsets of one unit along x.
    EXPECT_NEAR(1.0f, oFlight.m_avPositions[2].z, 1e-4f);
    EXPECT_NEAR(-1.0f, oFlight.m_avPositions[0].x, 1e-4f) << "B beside the seat point";
    EXPECT_NEAR(1.0f, oFlight.m_avPositions[1].x, 1e-4f);
    EXPECT_NEAR(1.0f, oFlight.m_vDirection.z, 1e-4f);
    // Reaching the end does not land the heroes by itself: they are still flying, and no landing
    // event is raised, until the next Update looks at the distance.
    EXPECT_TRUE(Catapult().Has(CKHkTrioCatapult::FlagFlying));
    EXPECT_FALSE(m_pEvents->Raised(51));
    Frame();
    EXPECT_FALSE(Catapult().Has(CKHkTrioCatapult::FlagFlying));
    EXPECT_FALSE(Catapult().Has(CKHkTrioCatapult::FlagLaunching));
    EXPECT_EQ(1, h.Count(CKHkTrioCatapult::MessageLanded));
    EXPECT_TRUE(m_pEvents->Raised(51));
    EXPECT_EQ(1, h.Count(0x4801)) << "Torvik led, bit 1 clear: the lead to Grumbo";
}

// With the late bit the landing is spread over two frames: the heroes are told first, and the
// event and the change of lead follow in the next one.
TEST_F(KTrioCatapultTest, ALateLandingRaisesItsEventAndGivesTheLeadOnTheNextFrame)
{
    KCatapultHeroes& h = m_p->m_oHeroes;
    Catapult().m_u8Flags = CKHkTrioCatapult::FlagLateLanding | CKHkTrioCatapult::FlagLeadToTorvik;
    Catapult().OnStart();
    // Set before the launch, so that somebody other than Torvik leads for the whole throw.
    h.m_u8Leader = 1;
    LaunchUntilFlying();
    KTrioCatapultFlight oFlight;
    Catapult().OnMessage(0x5196, nullptr); // fast: 0.4 a step
    // Only flight messages and no Update: three moves of 0.4 make 1.2, past the length of 1, so
    // the single Frame after them finds the flight over.
    for (int i = 0; i < 3; ++i)
        Catapult().OnMessage(CKHkTrioCatapult::MessageFlight, &oFlight);
    Frame();
    EXPECT_EQ(1, h.Count(CKHkTrioCatapult::MessageLanded));
    EXPECT_FALSE(m_pEvents->Raised(51));
    EXPECT_EQ(0, h.Count(0x4800));
    Frame();
    EXPECT_TRUE(m_pEvents->Raised(51));
    EXPECT_EQ(1, h.Count(0x4800)) << "Grumbo led, bit 1 set: the lead to Torvik";
}

namespace
{
class KTrioCatapultRecordTest : public KFrameworkTest
{
};
} // namespace

TEST_F(KTrioCatapultRecordTest, TheRecordNeedsItsArmItsThreePointsAndItsFlightPath)
{
    // The seat points are leaves 1-3 (a_bHookPoint: the seat point names a
    // hook on a leaf instead).
    const auto Level = [](int a_iMissing, int a_iCut, bool a_bHookPoint = false) {
        oSLegacyTrioCatapultRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)};
        o.m_uFlags = CKHkTrioCatapult::FlagLevelOff | CKHkTrioCatapult::FlagLeadToTorvik;
        // In order: arm, seat ground, seat point, B, C and flight path. Leaf 0 is the catapult's
        // own node, so the points start at leaf 1.
        o.m_auRefs = {oLegacyRef(11, 21), oLegacyRef(12, 19), oLegacyRef(11, 8, 1), oLegacyRef(11, 8, 2),
                      oLegacyRef(11, 8, 3), oLegacyRef(12, 23)};
        if (a_bHookPoint)
            o.m_auRefs[2] = oLegacyRef(2, 232, 0);
        // Index 1, the seat ground, is left out: the test makes no claim that the catapult needs
        // it.
        const std::uint32_t auRequired[5] = {0, 2, 3, 4, 5};
        if (a_iMissing >= 0)
            o.m_auRefs[auRequired[a_iMissing]] = oLegacyNoRef;
        o.m_afValues = {20.0f, 10.0f, 0.5f, 2.0f};
        o.m_auEvents = {1, 2, 3, 4};
        o.m_iSector = 1;
        std::vector<std::uint8_t> v = oLegacyTrioCatapultData(o);
        if (a_iCut >= 0)
            v.resize(std::size_t(a_iCut));
        std::vector<std::vector<std::uint8_t>> vLeaves;
        for (int i = 0; i < 4; ++i)
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        return std::vector<oSLegacyClassRecords>{
            {2, 190, 1, 1, 0, {v}},
            {2, 232, 1, 1, 0, {oLegacyHookData({oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)})}},
            {11, 8, 4, 2, 0, vLeaves},
            {11, 21, 1, 2, 0, {oLegacyAnimatedNodeData({})}},
            {12, 19, 1, 1, 0, {oLegacyDynamicGroundData(oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f))}},
            {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {})}},
            {12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}})}}};
    };
    ASSERT_EQ(1, Load(Level(-1, -1)));
    auto* p = dynamic_cast<CKHkTrioCatapult*>(m_pLoader->ResolveObjectRef(oLegacyRef(2, 190)));
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->Has(CKHkTrioCatapult::FlagOff)) << "switched off by its level bit";
    // The record sets only the two level bits above, so a loaded catapult starts out fast without
    // being told to.
    EXPECT_TRUE(p->Has(CKHkTrioCatapult::FlagFast));
    EXPECT_EQ(0.5f, p->m_fLaunchDelay);
    EXPECT_EQ(4, p->m_u16DogEvent);
    EXPECT_EQ(1, p->m_i8Sector);
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 8, 1)), p->m_pSeatPoint);
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 8, 3)), p->m_pPointC);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(-1, -1, true))) << "a seat point that is no node";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(i, -1))) << "reference " << i << " missing";
    // Measured on a default record, which works because the length does not depend on the values.
    const std::size_t uFull = oLegacyTrioCatapultData({}).size();
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(-1, int(uFull) - 1))) << "cut before the sector";
}

// The lever goes from rest to Torvik's launch and back, or from rest to the target, the shot and
// back. Its animation has no length here, so every state lasts a single step and each change can
// be checked by itself.
TEST_F(KTrioCatapultTest, TheSecondCatapultLaunchesTorvikOrHandsTheOtherHeroItsTargetThenItsShot)
{
    KCatapultHeroes& h = m_p->m_oHeroes;
    CKHkGrumboCatapult oLever;
    CAnimatedNode oLeverNode;
    oLever.m_pNode = &m_p->m_oNode;
    oLever.m_pLever = &oLeverNode;
    oLever.m_pPlate = &m_p->m_oSeat;
    oLever.m_pSounds = &m_p->m_oSounds;
    // Set by hand because a lever does not begin at rest by itself: one loaded from a record
    // starts in AnimTorvik.
    oLever.m_u8Anim = CKHkGrumboCatapult::AnimRest;
    const auto Step = [&] { oLever.Update(&m_p->m_oTime.Step(0.02f)); };
    // Nobody on the plate: the lever rests.
    Step();
    EXPECT_EQ(CKHkGrumboCatapult::AnimRest, oLever.m_u8Anim);
    // Torvik on the plate: launched once, the lever leaves its rest; the
    // lever is back at rest before it launches again.
    h.m_pGround = &m_p->m_oSeat;
    Step();
    EXPECT_EQ(1, h.Count(CKHkGrumboCatapult::MessageLaunchTorvik));
    EXPECT_EQ(CKHkGrumboCatapult::AnimTorvik, oLever.m_u8Anim);
    // Torvik is still on the plate, yet the count stays at 1: this step only brings the lever back
    // to rest, and a launch needs a step that begins at rest.
    Step();
    EXPECT_EQ(CKHkGrumboCatapult::AnimRest, oLever.m_u8Anim) << "an animation without length is over at once";
    EXPECT_EQ(1, h.Count(CKHkGrumboCatapult::MessageLaunchTorvik));
    // Another leader: the target, then (its animation over) the shot.
    h.m_u8Leader = 1;
    Step();
    EXPECT_EQ(1, h.Count(CKHkGrumboCatapult::MessageTarget));
    EXPECT_EQ(CKHkGrumboCatapult::AnimOther, oLever.m_u8Anim);
    Step();
    EXPECT_EQ(1, h.Count(CKHkGrumboCatapult::MessageShot));
    EXPECT_EQ(CKHkGrumboCatapult::AnimShot, oLever.m_u8Anim);
    // The plate is emptied before the last step, so the lever can return to rest with nobody left
    // to launch.
    h.m_pGround = nullptr;
    Step();
    EXPECT_EQ(CKHkGrumboCatapult::AnimRest, oLever.m_u8Anim);
    EXPECT_EQ(1, h.Count(CKHkGrumboCatapult::MessageShot));
}

TEST_F(KTrioCatapultRecordTest, TheSecondCatapultNeedsItsLeverAndItsPlate)
{
    // a_iMissing empties one reference: 0 is the lever and 1 the plate. The last two are empty in
    // the good record as well, so loading does not depend on them.
    const auto Level = [](int a_iMissing) {
        oSLegacyGrumboCatapultRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)};
        o.m_fSpeed = 12.0f;
        o.m_afDirection = {0.0f, 1.0f, 0.0f};
        o.m_auRefs = {oLegacyRef(11, 21), oLegacyRef(12, 19), oLegacyRef(11, 8), oLegacyNoRef, oLegacyNoRef};
        if (a_iMissing >= 0)
            o.m_auRefs[std::size_t(a_iMissing)] = oLegacyNoRef;
        return std::vector<oSLegacyClassRecords>{
            {2, 191, 1, 1, 0, {oLegacyGrumboCatapultData(o)}},
            {11, 8, 1, 2, 0, {oLegacyLeafData(KSceneLeaf(oLegacyNoRef))}},
            {11, 21, 1, 2, 0, {oLegacyAnimatedNodeData({})}},
            {12, 19, 1, 1, 0, {oLegacyDynamicGroundData(oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f))}}};
    };
    ASSERT_EQ(1, Load(Level(-1)));
    auto* p = dynamic_cast<CKHkGrumboCatapult*>(m_pLoader->ResolveObjectRef(oLegacyRef(2, 191)));
    ASSERT_NE(nullptr, p);
    // The speed and direction of the record end up in m_oShot, the data for the other hero's shot.
    EXPECT_EQ(12.0f, p->m_oShot.m_fSpeed);
    EXPECT_EQ(1.0f, p->m_oShot.m_vDirection.y);
    EXPECT_NE(nullptr, p->m_pTarget);
    EXPECT_EQ(CKHkGrumboCatapult::AnimTorvik, p->m_u8Anim);
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(0))) << "no lever";
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(1))) << "no plate";
}

// Covers two things that follow a position: the icon shown while the catapult is selected, and the
// flight sound, which has to leave the node and travel with the heroes.
TEST_F(KTrioCatapultTest, TheIconStandsOverItsNodeAndThePlayingFlightSoundGoesWithTheHeroes)
{
    SetNodeMatrixPosition(&m_p->m_oNode, GfxVector3{2.0f, 0.0f, 3.0f});
    m_p->m_oNode.UpdateWorldMatrix();
    Catapult().m_fIconHeight = 2.0f;
    // The group's icon base at the node, scaled by the icon height; the
    // icon 0.7 above that height.
    Catapult().OnSelected();
    EXPECT_TRUE(Catapult().Has(CKHkTrioCatapult::FlagIconShown));
    // The test scene's marker serves as the icon base and its branch as the icon. The base takes
    // its place from the node at (2, 0, 3) and its scale from the height of 2, and the icon ends
    // up at 2.7.
    const GfxMatrix* pBase = KMecaNodeMatrix(&m_pScene->m_oMarker);
    const GfxMatrix* pIcon = KMecaNodeMatrix(&m_pScene->m_oBranch);
    ASSERT_TRUE(pBase && pIcon);
    EXPECT_FLOAT_EQ(2.0f, pBase->m_vPos.x);
    EXPECT_FLOAT_EQ(3.0f, pBase->m_vPos.z);
    EXPECT_FLOAT_EQ(2.0f, pBase->m_vRight.x) << "scaled by the icon height";
    EXPECT_FLOAT_EQ(2.0f + 0.7f, pIcon->m_vPos.y);
    Catapult().OnDeselected();
    EXPECT_FALSE(Catapult().Has(CKHkTrioCatapult::FlagIconShown));

    // Flying, with the flight sound playing: each step puts it at the
    // flight's point, off the node it was bound to.
    CSSoundObject* pFlight = m_p->m_oSounds.GetObject(1);
    ASSERT_NE(nullptr, pFlight);
    // The sound is bound to the node first, so that the cleared attach flag below proves the
    // flight took it off.
    KMecaBindSound(&m_p->m_oSounds, &m_p->m_oNode, 1);
    // The flag is set by hand because no sound is really playing here, and only a playing flight
    // sound is moved.
    pFlight->m_uFlags |= CSSoundObject::FlagPlaying;
    LaunchUntilFlying();
    ASSERT_TRUE(Catapult().Has(CKHkTrioCatapult::FlagFlying));
    KTrioCatapultFlight oFlight;
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        Catapult().OnMessage(CKHkTrioCatapult::MessageFlight, &oFlight);
        EXPECT_EQ(0u, pFlight->m_uFlags & CSSoundObject::FlagAttached) << i;
        EXPECT_FLOAT_EQ(oFlight.m_avPositions[2].z, pFlight->m_afPosition[2]) << i;
        EXPECT_FLOAT_EQ(oFlight.m_avPositions[2].y, pFlight->m_afPosition[1]) << i;
    }
    // Three slow steps of 0.2 bring it to about 0.6, so a sound that stopped after the first step
    // would fail here.
    EXPECT_GT(pFlight->m_afPosition[2], 0.2f) << "it moved along";
}

// Giving a catapult a new node has to take along what hangs on it: the arm or lever and, for the
// first catapult, the throw sound in slot 0.
TEST_F(KTrioCatapultTest, BothCatapultsHangTheirArmOrLeverUnderANewNode)
{
    CSGBranch oNew;
    SetNodeMatrixPosition(&oNew, GfxVector3{5.0f, 0.0f, 0.0f});
    Catapult().SetNode(&oNew);
    EXPECT_EQ(&oNew, m_p->m_oArm.m_pParent);
    EXPECT_EQ(static_cast<IKBaseClass*>(&oNew), m_p->m_oSounds.GetObject(0)->m_pAttached) << "the throw sound";
    // This lever is given no sounds and no plate, so SetNode has to manage with the lever node
    // alone.
    CKHkGrumboCatapult oLever;
    CAnimatedNode oLeverNode;
    oLever.m_pLever = &oLeverNode;
    CSGBranch oLeverHome;
    oLever.SetNode(&oLeverHome);
    EXPECT_EQ(&oLeverHome, oLeverNode.m_pParent);
    // The new nodes are locals, so both catapults let go of them first. The children are then
    // detached, because the arm belongs to the scene and would otherwise keep a parent that no
    // longer exists.
    oLever.SetNode(nullptr);
    Catapult().SetNode(nullptr);
    oNew.DetachAllChildren();
    oLeverHome.DetachAllChildren();
}
