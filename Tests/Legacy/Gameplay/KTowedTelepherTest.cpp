/*
 * Drives a towed cable car frame by frame and message by message, and checks what it does to the
 * scene nodes, the heroes and the level events. The scene struct holds the objects and SetUp wires
 * them to the car with raw pointers, so TearDown has to unhook them before they are destroyed.
 * Towing goes through Start, Board and then the grab message, since the handle is on offer only
 * while somebody is aboard. The test heroes answer the car's ground queries and log what it sends
 * them for the assertions. A second fixture loads and saves the same kind of car as a level
 * record.
 */
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A hero: it reports the ground it is given (0x0B00) and keeps the other
// messages it gets.
class KTowedHero : public KTestMeca
{
public:
    // Ground queries return before the log is written, so Count sees only the other messages,
    // however often the car asks for the ground.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKHkTelepher::MessageGround)
        {
            *static_cast<ICollisionMesh**>(a_pParameter) = m_pGround;
            return 0;
        }
        m_vMessages.push_back(a_iMessage);
        return 0;
    }
    int Count(int a_iMessage) const { return int(std::count(m_vMessages.begin(), m_vMessages.end(), a_iMessage)); }
    // Null means the hero stands on nothing known; a test points it at the car's floor to put the
    // hero in the cabin.
    ICollisionMesh* m_pGround = nullptr;
    std::vector<int> m_vMessages;
};

// The heroes: Torvik (the rider) leads when m_u8Leader is 0, the puller
// otherwise; the offers the group gets are kept.
class KTowedHeroes : public CKGrpTrio
{
public:
    // Any leader number other than 0 selects the puller, and GetLeaderGround makes the same
    // choice, so a test switches both by writing m_u8Leader alone.
    IKHook* GetLeader() override { return m_u8Leader == 0 ? static_cast<IKHook*>(&m_oRider) : &m_oPuller; }
    IKBaseClass* GetLeaderGround() override { return m_u8Leader == 0 ? m_oRider.m_pGround : m_oPuller.m_pGround; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // The payload is copied instead of keeping its address, so a test can read it after the
        // car's call has returned. A repeated offer overwrites the copy, which therefore holds the
        // latest one.
        if (a_iMessage == CKHkTowedTelepher::MessageOfferTowed)
            m_oLink = *static_cast<const IKHkTrio::KCableCarLink*>(a_pParameter);
        if (a_iMessage == CKHkTowedTelepher::MessageOfferHandle)
            m_oTow = *static_cast<const IKHkTrio::KTowing*>(a_pParameter);
        m_vOrders.push_back(a_iMessage);
        return 0;
    }
    int Count(int a_iMessage) const { return int(std::count(m_vOrders.begin(), m_vOrders.end(), a_iMessage)); }
    KTowedHero m_oRider;
    KTowedHero m_oPuller;
    std::vector<int> m_vOrders;
    IKHkTrio::KCableCarLink m_oLink;
    IKHkTrio::KTowing m_oTow;
};

// Members are destroyed in reverse order of declaration, so the heroes and the car go before the
// nodes, the path and the volume that SetUp makes them point to. Keep new nodes above m_oCar.
struct KTowedScene
{
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
    CDynamicGround m_oFloor;
    CSGBranch m_oNode;
    CSGLeaf m_oHandle;
    CNode m_oRope;
    CKAABB m_oHandleVolume;
    CParticlesNodeFx m_oTension;
    CSGBranch m_oPullerNode;
    CSGBranch m_oHand;
    CSGBranch m_oRiderNode;
    CKHkTowedTelepher m_oCar;
    KTowedHeroes m_oHeroes;
    KMecaTestTime m_oTime;
};

// A towed car on a flat path 20 long along +z, starting at 5, the rope
// hanging 3 above the cabin, tension beyond 2 and a break beyond 5; the
// heroes' group in the manager, the puller leading.
class KTowedTelepherTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_p = std::make_unique<KTowedScene>();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        // The 21 samples lie one unit apart on the z axis, so a distance along the path equals z:
        // the start distance of 5 puts the cabin at (0, 0, 5). The tests rely on this when they
        // place the puller relative to m_fDistance.
        m_p->m_oSpline.m_fLength = 20.0f;
        for (int i = 0; i <= 20; ++i)
            m_p->m_oSpline.m_vSamples.push_back({0.0f, 0.0f, float(i)});
        m_p->m_oPath.m_pPath = &m_p->m_oSpline;
        m_p->m_oSounds.Resize(3);
        CKHkTowedTelepher& c = Car();
        c.m_pNode = &m_p->m_oNode;
        c.m_pPath = &m_p->m_oPath;
        c.m_pGround = &m_p->m_oFloor;
        c.m_pSounds = &m_p->m_oSounds;
        c.m_pHandleNode = &m_p->m_oHandle;
        c.m_pRopeNode = &m_p->m_oRope;
        c.m_pHandleVolume = &m_p->m_oHandleVolume;
        c.m_pTensionFx = &m_p->m_oTension;
        c.m_fFriction = 0.5f;
        c.m_fAcceleration = 10.0f;
        c.m_fStartDistance = 5.0f;
        c.m_oUpTurn.m_fSpeed = c.m_oDirTurn.m_fSpeed = 4.0f;
        c.m_fSwingStiffness = -8.0f;
        c.m_fSwingDamping = 2.0f;
        c.m_fSwingLimit = 0.5f;
        c.m_fHandleHeight = 0.5f;
        // Both limits are stored squared: 4 stands for a distance of 2 and 25 for a distance of 5.
        c.m_fTensionDistSq = 4.0f;
        c.m_fBreakDistSq = 25.0f;
        c.m_fHandleStiffness = 10.0f;
        c.m_fHandleDamping = 1.0f;
        c.m_fPullSwing = 1.0f;
        c.m_fPullGain = 4.0f;
        c.m_fPullDamping = 1.0f;
        // With the cabin at height 0 this puts the attach point of the rope at (0, 3, 5), the
        // point the handle tests measure against.
        c.m_fRopeOffset = 3.0f;
        c.m_u16GrabEvent = 40;
        c.m_u16ReleaseEvent = 41;
        c.m_u16BoardEvent = 42;
        c.m_pRopeMatrix = GfxMatrixCreate();
        KTowedHeroes& h = m_p->m_oHeroes;
        h.m_oPuller.m_pNode = &m_p->m_oPullerNode;
        h.m_oRider.m_pNode = &m_p->m_oRiderNode;
        // The hand is a child of the puller's node, so moving the puller moves the hand, and the
        // handle with it once it is held.
        m_p->m_oPullerNode.AddChild(&m_p->m_oHand);
        h.m_u8Leader = 1;
        // The car is given no pointer to the heroes; the group is registered in slot 1 of the
        // manager, which TearDown empties again.
        m_pScene->m_oManager.SetLevelObject(1, &h);
        // One unit to the side of the attach point, so a hanging handle has a sideways pull to
        // follow.
        SetNodeMatrixPosition(&m_p->m_oHandle, GfxVector3{1.0f, 1.0f, 5.0f});
    }
    void TearDown() override
    {
        // The group lives inside m_p, so its slot is cleared before m_p.reset() destroys it;
        // otherwise the manager would keep a dangling pointer.
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        // The children are members of the scene struct or locals of a test, not nodes made for
        // their parent, so they are taken off before the destructors run. The rope has a child
        // after a grab, when the tension effect hangs on it.
        m_p->m_oPullerNode.DetachAllChildren();
        m_p->m_oRope.DetachAllChildren();
        m_pEvents.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    CKHkTowedTelepher& Car() { return m_p->m_oCar; }
    KTowedHeroes& Heroes() { return m_p->m_oHeroes; }
    // The flags are written before OnStart so that starting up already sees them. A test that
    // needs other nodes on the car must set them before calling this.
    void Start(std::uint32_t a_uFlags)
    {
        Car().m_uFlags = a_uFlags;
        Car().OnStart();
        Car().Activate();
        KTakeRecordedCalls();
    }
    void Run(int a_iFrames)
    {
        // One frame is 0.02 s, so 50 frames make one second of movement.
        for (int i = 0; i < a_iFrames; ++i)
            Car().Update(&m_p->m_oTime.Step(0.02f));
    }
    void PlacePuller(float a_fZ)
    {
        SetNodeMatrixPosition(&m_p->m_oPullerNode, GfxVector3{0.0f, 0.0f, a_fZ});
        // The world matrix is refreshed at once, because the next Update has to see the new place
        // and no scene traversal runs in between.
        m_p->m_oPullerNode.UpdateWorldMatrix();
    }
    // The rider stands in the cabin and has boarded (0x512B).
    void Board()
    {
        // The floor is set first, so the rider already stands in the cabin when the boarding
        // message arrives.
        Heroes().m_oRider.m_pGround = &m_p->m_oFloor;
        KHeroRideRecord oRide{nullptr, 0};
        ASSERT_EQ(0, Car().OnMessage(CKHkTowedTelepher::MessageBoardTowed, &oRide));
        // The record passed above holds a null pointer, so the helper sets the rider itself. A
        // failed ASSERT leaves only this helper, not the test that called it.
        Car().m_pRider = &Heroes().m_oRider;
    }
    bool VolumeLive() const { return (m_p->m_oHandleVolume.m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0; }
    std::unique_ptr<KTowedScene> m_p;
    std::unique_ptr<KMecaTestEvents> m_pEvents;
};
} // namespace

// Follows one whole tow: boarding, the offer of the handle, the grab, pulling, strain and the
// break. The steps build on each other, as the car keeps its state between them.
TEST_F(KTowedTelepherTest, ThePullerTowsTheCarAlongAndTheHandleSlipsAwayPastTheBreakDistance)
{
    Start(0);
    CKHkTowedTelepher& c = Car();
    EXPECT_FALSE(VolumeLive()) << "nobody aboard: the handle is not offered";
    Board();
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_TRUE(m_pEvents->Raised(42));
    EXPECT_TRUE(VolumeLive());
    // The puller touches the handle: the heroes are offered it.
    EXPECT_EQ(0, c.OnMessage(0x0300, nullptr));
    // A fatal check, because the lines after it read the payload that this message brings.
    ASSERT_EQ(1, Heroes().Count(CKHkTowedTelepher::MessageOfferHandle));
    EXPECT_EQ(&c, Heroes().m_oTow.m_pCar);
    // The offer holds the address of the car's own position field, not a copy, so whoever keeps it
    // sees the handle move and depends on the car staying alive.
    EXPECT_EQ(&c.m_vHandleWorld, Heroes().m_oTow.m_pHandlePos);
    // It takes the handle into its hand.
    PlacePuller(6.0f);
    // The parameter travels as void*, so the hand is cast to IKBaseClass* first; a pointer to
    // another base could have a different address.
    EXPECT_EQ(0, c.OnMessage(CKHkTowedTelepher::MessageGrab, static_cast<IKBaseClass*>(&m_p->m_oHand)));
    EXPECT_TRUE(c.Has(CKHkTowedTelepher::FlagTowing));
    // The message names only the hand. The hero recorded as the puller is the one who leads the
    // group at that moment.
    EXPECT_EQ(&Heroes().m_oPuller, c.m_pPuller);
    EXPECT_EQ(&m_p->m_oHand, m_p->m_oHandle.m_pParent);
    EXPECT_EQ(&m_p->m_oRope, m_p->m_oTension.m_pParent) << "the tension effect hangs on the rope";
    // While the handle is held its volume is off, so touching it cannot bring a second offer.
    EXPECT_FALSE(VolumeLive());
    EXPECT_TRUE(m_pEvents->Raised(40));
    // Walking ahead of the car along the path, the puller tows it.
    for (int i = 0; i < 50; ++i)
    {
        // The puller walks from z 6 to 6.98 in one second. The car starts at 5, one unit behind,
        // and has to pass 5.5, which leaves a gap below 1.48 at the end, inside the tension
        // distance of 2.
        PlacePuller(6.0f + 0.02f * float(i));
        Run(1);
    }
    EXPECT_GT(c.m_fDistance, 5.5f);
    EXPECT_GT(c.m_fAppliedSpeed, 0.0f);
    EXPECT_TRUE(c.Has(CKHkTowedTelepher::FlagTowing));
    EXPECT_FALSE(m_p->m_oTension.IsActive()) << "within the tension distance";
    // Farther than the tension distance: the rope shows its strain.
    PlacePuller(c.m_fDistance + 3.0f);
    Run(1);
    EXPECT_TRUE(m_p->m_oTension.IsActive());
    EXPECT_TRUE(c.Has(CKHkTowedTelepher::FlagTowing));
    // Past the break distance the handle slips out of the hand.
    PlacePuller(c.m_fDistance + 6.0f);
    Run(1);
    EXPECT_FALSE(c.Has(CKHkTowedTelepher::FlagTowing));
    EXPECT_EQ(nullptr, c.m_pPuller);
    EXPECT_EQ(1, Heroes().m_oPuller.Count(CKHkTowedTelepher::MessageLetGo));
    EXPECT_NE(&m_p->m_oHand, m_p->m_oHandle.m_pParent);
    EXPECT_TRUE(m_pEvents->Raised(41));
    EXPECT_FALSE(m_p->m_oTension.IsActive());
    EXPECT_TRUE(VolumeLive()) << "still carrying: the handle may be taken again";
}

// Checks who gets the boarding offer, that both boarding messages work, and that the handle cannot
// stay in a hand once the car has no rider.
TEST_F(KTowedTelepherTest, TheBoardingOfferReachesTorvikOnlyAndLeavingTheCarLetsGoOfTheHandle)
{
    Start(0);
    CKHkTowedTelepher& c = Car();
    // Torvik stands on the floor but another hero leads: no offer.
    Heroes().m_u8Leader = 1;
    // The floor is given to the puller, who leads here, so the leader does stand in the car and
    // only the choice of hero can hold back the offer.
    Heroes().m_oPuller.m_pGround = &m_p->m_oFloor;
    Run(3);
    EXPECT_EQ(0, Heroes().Count(CKHkTowedTelepher::MessageOfferTowed));
    EXPECT_EQ(0, Heroes().Count(CKHkTelepher::MessageOffer));
    // Torvik leads: offered as the towed car's (0x0C0E), with the car.
    c.m_pRider = nullptr;
    Heroes().m_u8Leader = 0;
    Heroes().m_oRider.m_pGround = &m_p->m_oFloor;
    Run(2);
    // A lower bound only: two frames ran, and the offer may come again while the rider stays on
    // the floor.
    EXPECT_GE(Heroes().Count(CKHkTowedTelepher::MessageOfferTowed), 1);
    EXPECT_EQ(&c, Heroes().m_oLink.m_pCar);
    // The cable car's boarding message boards as well.
    KHeroRideRecord oRide{nullptr, 0};
    EXPECT_EQ(0, c.OnMessage(CKHkTelepher::MessageBoard, &oRide));
    c.m_pRider = &Heroes().m_oRider;
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_TRUE(VolumeLive());
    // A release with nobody holding the handle does nothing.
    c.SetTowing(false);
    EXPECT_FALSE(m_pEvents->Raised(41));
    EXPECT_EQ(0, Heroes().m_oPuller.Count(CKHkTowedTelepher::MessageLetGo));
    // Taken (into the puller's own node when no hand is given), then the
    // rider is let off: the handle goes too.
    Heroes().m_u8Leader = 1;
    EXPECT_EQ(0, c.OnMessage(CKHkTowedTelepher::MessageGrab, nullptr));
    EXPECT_EQ(&m_p->m_oPullerNode, m_p->m_oHandle.m_pParent);
    // Letting the rider off has to undo the tow as well: the puller gets its message and the
    // volume stays off, since an empty car does not offer its handle.
    EXPECT_EQ(0, c.OnMessage(0x099B, nullptr));
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_FALSE(c.Has(CKHkTowedTelepher::FlagTowing));
    EXPECT_EQ(1, Heroes().m_oPuller.Count(CKHkTowedTelepher::MessageLetGo));
    EXPECT_FALSE(VolumeLive());
    EXPECT_EQ(1, c.OnMessage(0x0901, nullptr));
}

TEST_F(KTowedTelepherTest, TheDanglingHandleKeepsUnderTheAttachPointWithinItsHeightLimits)
{
    Start(0);
    CKHkTowedTelepher& c = Car();
    // A collision service with no ground anywhere; a probe countdown makes
    // it answer "not probed" (the handle's last height kept as its target).
    CKSrvCollision oCollision;
    oGetLegacyYellowPages()->SetCollisionService(&oCollision);
    struct SCase
    {
        const char* m_pWhat;
        float m_fHandleY;     // the last accepted height
        bool m_bProbeWaits;   // answer 3 instead of 4
        int m_iPrevious;      // the probe's previous answer
        float m_fExpectedY;   // after one step of 0.02
        bool m_bStopped;      // the drift stopped
    };
    // The cabin stands at height 0, the rope hangs from 3: top 3.
    const SCase aCases[] = {
        {"over a hole after ground: height kept, drift stopped", 1.0f, false, 0, 1.0f, true},
        {"over a hole again: drifting on", 1.0f, false, CSGroundContact::NoGround, 1.0f, false},
        {"a target above the top: just under it", 10.0f, true, 0, 2.9f, false},
        {"a lower target: down by dt at most", -1.0f, true, 0, 0.98f, false},
        {"a higher target: up by dt at most", 2.0f, true, 0, 1.02f, false},
    };
    for (const SCase& r : aCases)
    {
        // HangHandle changes the position and the velocity, so both are reset for each case;
        // otherwise a case would start from the result of the one before.
        SetNodeMatrixPosition(&m_p->m_oHandle, GfxVector3{1.0f, 1.0f, 5.0f});
        c.m_v2HandleVelocity[0] = c.m_v2HandleVelocity[1] = 0.0f;
        c.m_fHandleY = r.m_fHandleY;
        c.m_oGroundProbe.m_iState = r.m_iPrevious;
        // With a countdown of 5 the probe does not look for ground and the kept height remains the
        // target; with 0 it looks at once and finds none.
        c.m_oGroundProbe.m_uProbeInterval = r.m_bProbeWaits ? 5 : 0;
        c.m_oGroundProbe.m_uCountdown = r.m_bProbeWaits ? 5 : 0;
        c.HangHandle(0.02f);
        const GfxMatrix* pHandle = KMecaNodeMatrix(&m_p->m_oHandle);
        EXPECT_NEAR(r.m_fExpectedY, pHandle->m_vPos.y, 1e-5f) << r.m_pWhat;
        EXPECT_LT(pHandle->m_vPos.x, 1.0f) << r.m_pWhat << ": pulled towards the attach point (x 0)";
        // In the first case the sideways move above and the zero velocity hold together: the
        // handle still moves in that step, and the drift is cancelled afterwards.
        EXPECT_EQ(r.m_bStopped, c.m_v2HandleVelocity[0] == 0.0f) << r.m_pWhat;
        // The handle points up the rope, to the attach point (0, 3, 5).
        const float afUp[3] = {0.0f - pHandle->m_vPos.x, 3.0f - pHandle->m_vPos.y, 5.0f - pHandle->m_vPos.z};
        const float fUp = std::sqrt(afUp[0] * afUp[0] + afUp[1] * afUp[1] + afUp[2] * afUp[2]);
        // The dot product of the handle's axis with the normalised direction is 1 only if the axis
        // has unit length and points straight at the attach point.
        EXPECT_NEAR(1.0f, (pHandle->m_vAt.x * afUp[0] + pHandle->m_vAt.y * afUp[1] + pHandle->m_vAt.z * afUp[2]) / fUp, 1e-4f)
            << r.m_pWhat;
    }
    // Still under the attach point and the swing at rest, a handle above
    // its height does not rest until it gets there.
    SetNodeMatrixPosition(&m_p->m_oHandle, GfxVector3{0.0f, 1.0f, 5.0f});
    c.m_v2HandleVelocity[0] = c.m_v2HandleVelocity[1] = 0.0f;
    c.m_fHandleY = 0.9f;
    // Longer than the 20 steps the loop allows, so no probe replaces the target height of 0.9
    // meanwhile.
    c.m_oGroundProbe.m_uProbeInterval = c.m_oGroundProbe.m_uCountdown = 50;
    c.SetFlag(CKHkTelepher::FlagSwingAtRest, true);
    int iSteps = 0;
    for (; iSteps < 20 && !c.Has(CKHkTowedTelepher::FlagHandleAtRest); ++iSteps)
        c.HangHandle(0.02f);
    // From 1.0 to 0.9 at 0.02 a step takes five steps; a sixth is allowed for rounding. A handle
    // that does not come to rest leaves the loop at 20 and fails the upper bound.
    EXPECT_GE(iSteps, 5) << "0.1 down at 0.02 a step";
    EXPECT_LE(iSteps, 6);
    EXPECT_NEAR(0.9f, KMecaNodeMatrix(&m_p->m_oHandle)->m_vPos.y, 1e-5f);
    // The rope is stretched from the handle to the attach point, its length
    // in the bone matrix's first row.
    c.UpdateRope();
    const GfxMatrix* pHandle = KMecaNodeMatrix(&m_p->m_oHandle);
    const GfxMatrix* pRope = KMecaNodeMatrix(&m_p->m_oRope);
    const float dx = 0.0f - pHandle->m_vPos.x, dy = 3.0f - pHandle->m_vPos.y, dz = 5.0f - pHandle->m_vPos.z;
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_FLOAT_EQ(pHandle->m_vPos.y, pRope->m_vPos.y);
    ASSERT_NE(nullptr, c.m_pRopeMatrix);
    EXPECT_NEAR(l, c.m_pRopeMatrix->m_vRight.x, 1e-5f);
    const float fUp = std::sqrt(pRope->m_vUp.x * pRope->m_vUp.x + pRope->m_vUp.y * pRope->m_vUp.y
                                + pRope->m_vUp.z * pRope->m_vUp.z);
    EXPECT_NEAR(l, fUp, 1e-4f) << "the rope's up axis scaled by its length";
    // The service is a local of this test, so the global registry has to drop the pointer before
    // it goes out of scope.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
}

// A grab normally hangs the handle under the hand and the tension effect under the rope. Here the
// handle is the hand's parent and the effect is the rope's, so either move would close a loop in
// the tree. The grab must still succeed and just leave the nodes where they are.
TEST_F(KTowedTelepherTest, ANodeIsNeverHungUnderItself)
{
    // A level whose rope hangs under the tension effect, and whose holding
    // node is the handle's child: taking the handle moves neither.
    CSGBranch oHandleBranch;
    CSGBranch oHandChild;
    oHandleBranch.AddChild(&oHandChild);
    m_p->m_oTension.AddChild(&m_p->m_oRope);
    CKHkTowedTelepher& c = Car();
    c.m_pHandleNode = &oHandleBranch;
    Start(0);
    // Both hang under the cabin, and stay there.
    m_p->m_oNode.AddChild(&oHandleBranch);
    m_p->m_oNode.AddChild(&m_p->m_oTension);
    Board();
    ASSERT_EQ(0, c.OnMessage(CKHkTowedTelepher::MessageGrab, static_cast<IKBaseClass*>(&oHandChild)));
    EXPECT_TRUE(c.Has(CKHkTowedTelepher::FlagTowing));
    EXPECT_EQ(&m_p->m_oNode, oHandleBranch.m_pParent);
    EXPECT_EQ(&m_p->m_oTension, m_p->m_oRope.m_pParent);
    EXPECT_EQ(&m_p->m_oNode, m_p->m_oTension.m_pParent);
    // The handle branch and its child are locals that die before TearDown, so the scene's links to
    // them are undone here and the car gets its usual handle back.
    m_p->m_oNode.DetachAllChildren();
    c.m_pPuller = nullptr;
    m_p->m_oTension.RemoveChild(&m_p->m_oRope);
    oHandleBranch.RemoveChild(&oHandChild);
    c.m_pHandleNode = &m_p->m_oHandle;
}

// The strength of the pull depends on the break distance, and a division by zero there would fill
// the swing with NaN or infinity.
TEST_F(KTowedTelepherTest, AZeroBreakDistanceAddsNoPullToTheSwing)
{
    Start(CKHkTelepher::FlagSwing);
    CKHkTowedTelepher& c = Car();
    // Set once more after Start, so the swing is on whatever starting up did to the flags.
    c.m_uFlags |= CKHkTelepher::FlagSwing;
    c.m_fBreakDistSq = 0.0f;
    Board();
    // At z 5 the puller stands level with the cabin, so the distance along the path is zero as
    // well.
    PlacePuller(5.0f);
    ASSERT_EQ(0, c.OnMessage(CKHkTowedTelepher::MessageGrab, static_cast<IKBaseClass*>(&m_p->m_oHand)));
    // Taken after the grab and before the frame, so the comparison covers just that one Update.
    const float afBefore[2] = {c.m_v2SwingPoint[0], c.m_v2SwingPoint[1]};
    Run(1);
    EXPECT_TRUE(std::isfinite(c.m_v2SwingPoint[0]) && std::isfinite(c.m_v2SwingPoint[1]));
    EXPECT_FLOAT_EQ(afBefore[0], c.m_v2SwingPoint[0]);
    EXPECT_FLOAT_EQ(afBefore[1], c.m_v2SwingPoint[1]);
}

TEST_F(KTowedTelepherTest, PreparingBindsTheRopeGeometriesToTheRopeMatrix)
{
    CNode oPiece;
    CGeometry oGeometry;
    // The 7 marks the old binding: if its entries were reused instead of replaced, the mark would
    // still be there after Prepare.
    oGeometry.ProvideBoneBinding(2).m_aEntries[1].m_iValue = 7;
    oPiece.AddGeometry(&oGeometry);
    // The geometry sits on a child of the rope, not on the rope node itself, so preparing has to
    // go down the tree to find it.
    m_p->m_oRope.AddChild(&oPiece);
    ASSERT_EQ(1, Car().Prepare(0));
    const CGeometry::SBoneBinding* pBinding = oGeometry.GetBoneBinding();
    ASSERT_NE(nullptr, pBinding);
    EXPECT_EQ(CKHkTowedTelepher::RopeBindingKind, pBinding->m_u8Kind);
    // The binding refers to the car's own matrix rather than a copy, so the length UpdateRope
    // writes there reaches the geometry without binding again.
    EXPECT_EQ(Car().m_pRopeMatrix, pBinding->m_aEntries[0].m_pMatrix);
    EXPECT_EQ(0, pBinding->m_aEntries[1].m_iValue) << "the binding of another kind was released";
    // The geometry is declared after the piece and so destroyed first; it is removed before that,
    // and the piece is taken off the rope, which outlives both.
    oPiece.RemoveAllGeometries();
    m_p->m_oRope.DetachAllChildren();
}

namespace
{
class KTowedTelepherRecordTest : public KFrameworkTest
{
};
} // namespace

TEST_F(KTowedTelepherRecordTest, TheRecordNeedsItsHandleRopeAndHandleVolume)
{
    // Builds a complete small level around one car. a_iMissing 0, 1 or 2 empties the reference to
    // the handle, the rope or the handle volume, and a_iCut keeps only that many bytes of the
    // car's record; -1 leaves either alone.
    const auto Level = [](int a_iMissing, int a_iCut) {
        oSLegacyTowedTelepherRecord o;
        o.m_oCar.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8, 0)};
        o.m_oCar.m_uPath = oLegacyRef(12, 23);
        o.m_oCar.m_uFloor = oLegacyRef(12, 19);
        o.m_oCar.m_fStartDistance = 2.0f;
        o.m_uHandle = a_iMissing == 0 ? oLegacyNoRef : oLegacyRef(11, 8, 1);
        o.m_uRope = a_iMissing == 1 ? oLegacyNoRef : oLegacyRef(11, 3);
        o.m_uHandleVolume = a_iMissing == 2 ? oLegacyNoRef : oLegacyRef(11, 17);
        // Nine values in the order of the record: the third is the squared break distance and the
        // last the rope offset, both checked below.
        o.m_afTow = {0.5f, 4.0f, 25.0f, 10.0f, 1.0f, 2.0f, 3.0f, 4.0f, 3.5f};
        o.m_uGrabEvent = 40;
        o.m_uReleaseEvent = 41;
        std::vector<std::uint8_t> vCar = oLegacyTowedTelepherData(o);
        if (a_iCut >= 0)
            vCar.resize(std::size_t(a_iCut));
        const std::vector<std::uint8_t> vLeaf = oLegacyLeafData(KSceneLeaf(oLegacyNoRef));
        // The third number of an entry is how many objects follow it. The two leaves are the
        // cabin's node, index 0, and the handle, index 1.
        return std::vector<oSLegacyClassRecords>{
            {2, 159, 1, 1, 0, {vCar}},
            {11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "ROPE")}},
            {11, 8, 2, 2, 0, {vLeaf, vLeaf}},
            {11, 17, 1, 1, 0, {oLegacyBoxData({KSceneLeaf(oLegacyNoRef)}, {0.5f, 0.5f, 0.5f})}},
            {12, 19, 1, 1, 0, {oLegacyDynamicGroundData(oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f))}},
            {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {})}},
            {12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}})}}};
    };
    ASSERT_EQ(1, Load(Level(-1, -1)));
    auto* pCar = dynamic_cast<CKHkTowedTelepher*>(m_pLoader->ResolveObjectRef(oLegacyRef(2, 159)));
    ASSERT_NE(nullptr, pCar);
    EXPECT_TRUE(pCar->IsKindOf(CKHkTelepher::ClassWord));
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 8, 1)), pCar->m_pHandleNode);
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 3)), pCar->m_pRopeNode);
    EXPECT_EQ(m_pLoader->ResolveObjectRef(oLegacyRef(11, 17)), pCar->m_pHandleVolume);
    // The record names no tension effect and still loads, so the effect is optional, unlike the
    // three references dropped below.
    EXPECT_EQ(nullptr, pCar->m_pTensionFx);
    EXPECT_EQ(2.0f, pCar->m_fDistance);
    EXPECT_EQ(25.0f, pCar->m_fBreakDistSq);
    EXPECT_EQ(3.5f, pCar->m_fRopeOffset);
    EXPECT_EQ(40, pCar->m_u16GrabEvent);
    EXPECT_EQ(41, pCar->m_u16ReleaseEvent);
    // Starting from this state, a first probe over a hole counts as a repeated one and does not
    // stop the handle's drift.
    EXPECT_EQ(CSGroundContact::NoGround, pCar->m_oGroundProbe.m_iState);
    EXPECT_EQ(nullptr, pCar->m_pPuller);
    // Saved, its own part ends as the record did: the matrix and the events.
    const std::vector<std::uint8_t> vFull = oLegacyTowedTelepherData([] {
        oSLegacyTowedTelepherRecord o;
        o.m_uGrabEvent = 40;
        o.m_uReleaseEvent = 41;
        return o;
    }());
    KMemBytes oOut({});
    ASSERT_EQ(1, pCar->Save(&oOut.m_oFile, KSaveLevel));
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    // Guards the iterator arithmetic below, which would start before the buffer if fewer bytes had
    // been saved.
    ASSERT_GE(vSaved.size(), std::size_t(68));
    EXPECT_EQ(std::vector<std::uint8_t>(vFull.end() - 68, vFull.end()), std::vector<std::uint8_t>(vSaved.end() - 68, vSaved.end()));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(i, -1))) << "part " << i << " missing";
    const std::size_t uFull = vFull.size();
    // One byte short leaves half of the last 16-bit event. This counts on the record having the
    // same length whatever values it holds.
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(-1, int(uFull) - 1))) << "cut in the release event";
}
