#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The leader: it reports the ground it is given (0x0B00) and counts the
// cancelled rides (0x0C0F).
class KTelepherRider : public KTestMeca
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKHkTelepher::MessageGround)
        {
            *static_cast<ICollisionMesh**>(a_pParameter) = m_pGround;
            return 0;
        }
        m_iCancels += a_iMessage == CKHkTelepher::MessageCancelRide;
        return 1;
    }
    ICollisionMesh* m_pGround = nullptr;
    int m_iCancels = 0;
};

// The heroes: the rider leads; the offers they get are kept.
class KTelepherHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 243; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    IKHook* GetLeader() override { return m_pLeader; }
    IKBaseClass* GetLeaderGround() override { return m_pLeader ? m_pLeader->m_pGround : nullptr; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKHkTelepher::MessageOffer)
        {
            ++m_iOffers;
            m_oLink = *static_cast<IKHkTrio::KCableCarLink*>(a_pParameter);
        }
        m_iExits += a_iMessage == CKHkTelepher::MessageExit;
        return 0;
    }
    KTelepherRider* m_pLeader = nullptr;
    int m_iOffers = 0;
    int m_iExits = 0;
    IKHkTrio::KCableCarLink m_oLink;
};

struct KTelepherScene
{
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
    CDynamicGround m_oFloor;
    CSGBranch m_oNode;
    CKHkTelepher m_oCar;
    KMecaTestTime m_oTime;
};

// A car on a path 10 long rising 1 in 10 along +z (flags at 2 and 8 raising
// events 30 and 31), its floor, one rolling sound, no heroes.
class KTelepherTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_p = std::make_unique<KTelepherScene>();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        const float fRise = 0.1f / std::sqrt(1.01f);
        const float fRun = 1.0f / std::sqrt(1.01f);
        m_p->m_oSpline.m_fLength = 10.0f;
        for (int i = 0; i <= 10; ++i)
            m_p->m_oSpline.m_vSamples.push_back({0.0f, fRise * float(i), fRun * float(i)});
        m_p->m_oPath.m_pPath = &m_p->m_oSpline;
        m_p->m_oPath.m_vFlagDistances = {2.0f, 8.0f};
        m_p->m_oPath.m_vFlagEvents = {30, 31};
        m_p->m_oSounds.Resize(1);
        CKHkTelepher& c = Car();
        c.m_pNode = &m_p->m_oNode;
        c.m_pPath = &m_p->m_oPath;
        c.m_pGround = &m_p->m_oFloor;
        c.m_pSounds = &m_p->m_oSounds;
        // The slope force pulls downhill (towards lower parameters on a
        // rising path) when negative.
        c.m_fSlopeForce = -10.0f;
        c.m_fFriction = 0.5f;
        c.m_fMotorForce = 2.0f;
        c.m_fAcceleration = 4.0f;
        c.m_fMinSlope = 0.01f;
        c.m_fStartDistance = 5.0f;
        c.m_oUpTurn.m_fSpeed = c.m_oDirTurn.m_fSpeed = 4.0f;
        // A restoring pendulum needs a negative spring constant.
        c.m_fSwingStiffness = -8.0f;
        c.m_fSwingDamping = 2.0f;
        c.m_fSwingLimit = 0.5f;
        c.m_fSwingDrag = 0.0f;
    }
    void TearDown() override
    {
        m_pEvents.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    CKHkTelepher& Car() { return m_p->m_oCar; }
    // The level's flag word (bits 10-13 the values ResetMotion restores).
    void Start(std::uint32_t a_uFlags)
    {
        Car().m_uFlags = a_uFlags;
        Car().OnStart();
        Car().Activate();
        KTakeRecordedCalls();
    }
    void Run(int a_iFrames)
    {
        for (int i = 0; i < a_iFrames; ++i)
            Car().Update(&m_p->m_oTime.Step(0.02f));
    }
    std::unique_ptr<KTelepherScene> m_p;
    std::unique_ptr<KMecaTestEvents> m_pEvents;
};

constexpr std::uint32_t LevelSlope = CKHkTelepher::FlagSlope << CKHkTelepher::LevelShift;
constexpr std::uint32_t LevelMotor = CKHkTelepher::FlagMotor << CKHkTelepher::LevelShift;
constexpr std::uint32_t LevelConstant = CKHkTelepher::FlagConstantMotor << CKHkTelepher::LevelShift;
} // namespace

TEST_F(KTelepherTest, ACarOnASlopeRestsUntilWokenThenRollsDownAndStopsAtTheEnd)
{
    // Level state: slope on, at rest.
    Start(LevelSlope | CKHkTelepher::FlagLevelAtRest);
    CKHkTelepher& c = Car();
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagAtRest));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagOffered));
    EXPECT_FLOAT_EQ(5.0f, c.m_fDistance);
    Run(50);
    EXPECT_FLOAT_EQ(5.0f, c.m_fDistance) << "resting on the slope until woken";
    // Woken: it rolls down towards 0, raises the flag at 2 on the way and
    // stops at the start of the path with its direction turned.
    EXPECT_EQ(0, c.OnMessage(0x0996, nullptr));
    Run(10);
    EXPECT_LT(c.m_fDistance, 5.0f);
    EXPECT_LT(c.m_fAppliedSpeed, 0.0f);
    for (int i = 0; i < 1000 && c.m_fDistance > 0.0f; ++i)
        Run(1);
    EXPECT_EQ(0.0f, c.m_fDistance);
    EXPECT_EQ(0.0f, c.m_fAppliedSpeed);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagReversed));
    EXPECT_TRUE(m_pEvents->Raised(30));
    EXPECT_FALSE(m_pEvents->Raised(31));
}

TEST_F(KTelepherTest, TheMotorDrivesToAnEndAndBackAndTheConstantMotorIgnoresTheSlope)
{
    struct SCase
    {
        std::uint32_t m_uLevel;
        float m_fFirstSpeed; // applied speed after 0.2 s
    };
    // Motor 2, acceleration 4: after 0.2 s the applied speed is 0.8 either
    // way; the slope force is off in both.
    for (const SCase& r : {SCase{LevelMotor, 0.8f}, SCase{LevelMotor | LevelConstant, 0.8f}})
    {
        m_pEvents->Lower({30, 31});
        Start(r.m_uLevel);
        CKHkTelepher& c = Car();
        EXPECT_FALSE(c.Has(CKHkTelepher::FlagAtRest));
        Run(10);
        EXPECT_NEAR(r.m_fFirstSpeed, c.m_fAppliedSpeed, 1e-4f);
        for (int i = 0; i < 2000 && !c.Has(CKHkTelepher::FlagReversed); ++i)
            Run(1);
        EXPECT_EQ(10.0f, c.m_fDistance) << "the far end stops it";
        EXPECT_TRUE(m_pEvents->Raised(31));
        Run(50);
        EXPECT_LT(c.m_fDistance, 10.0f) << "and the motor drives it back";
        EXPECT_LT(c.m_fAppliedSpeed, 0.0f);
    }
}

TEST_F(KTelepherTest, CommandsStopReverseReturnAndResetTheCar)
{
    Start(LevelMotor);
    CKHkTelepher& c = Car();
    Run(25);
    const float fMoved = c.m_fDistance;
    EXPECT_GT(fMoved, 5.0f);
    // 0x0997: stopped where it is.
    c.OnMessage(0x0997, nullptr);
    Run(5);
    EXPECT_EQ(fMoved, c.m_fDistance);
    // 0x0998: back to the previous parameter, direction turned.
    c.OnMessage(0x0996, nullptr);
    Run(5);
    const float fPrev = c.m_fPrevDistance;
    c.OnMessage(0x0998, nullptr);
    EXPECT_EQ(fPrev, c.m_fDistance);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagReversed));
    EXPECT_EQ(0.0f, c.m_fSpeed);
    // 0x099D away from the start: motor on, driving towards the start.
    c.OnMessage(0x099D, nullptr);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagMotor));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagReversed));
    // 0x099C: the level motion at the start parameter.
    c.OnMessage(0x099C, nullptr);
    EXPECT_EQ(5.0f, c.m_fDistance);
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagReversed));
    // 0x099D at the start only resets the motion.
    c.OnMessage(0x09A1, nullptr);
    c.OnMessage(0x099D, nullptr);
    EXPECT_EQ(5.0f, c.m_fDistance);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagMotor)) << "the level's motor again";
    // While carrying, 0x099C and 0x099D are ignored; without an exit marker
    // 0x09A4 does nothing.
    KHeroRideRecord oRide;
    EXPECT_EQ(0, c.OnMessage(CKHkTelepher::MessageBoard, &oRide));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagBoarding));
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagOffered));
    c.m_fDistance = 7.0f;
    c.OnMessage(0x099C, nullptr);
    EXPECT_EQ(7.0f, c.m_fDistance);
    c.OnMessage(0x09A4, nullptr);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_EQ(1, c.OnMessage(0x0901, nullptr));
}

TEST_F(KTelepherTest, WithoutSwingTheCabinStillTurnsSmoothlyToThePath)
{
    Start(LevelMotor);
    CKHkTelepher& c = Car();
    // The node faces +x at first; the path runs along +z (rising).
    c.m_oDirTurn.m_fSpeed = 1.0f;
    const GfxMatrix* pMatrix = KMecaNodeMatrix(c.m_pNode);
    ASSERT_NE(nullptr, pMatrix);
    SetNodeOrientation(c.m_pNode, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Run(1);
    EXPECT_GT(pMatrix->m_vAt.x, 0.9f) << "one step of 0.02 turns little";
    Run(100);
    EXPECT_NEAR(1.0f, pMatrix->m_vAt.z, 0.01f);
    EXPECT_NEAR(1.0f, pMatrix->m_vUp.y, 1e-4f) << "no swing: the up axis stays";
}

TEST_F(KTelepherTest, ASwingingCabinLeansBackAndComesToRest)
{
    Start(LevelMotor | CKHkTelepher::FlagSwing);
    CKHkTelepher& c = Car();
    c.m_uFlags |= CKHkTelepher::FlagSwing;
    Run(20);
    // Without drag the pendulum point stays behind the moving cabin (in
    // -z), within the limit: the cabin's up axis leans forward.
    const GfxMatrix* pMatrix = KMecaNodeMatrix(c.m_pNode);
    const float fOffset = pMatrix->m_vPos.z - c.m_v2SwingPoint[1];
    EXPECT_GT(fOffset, 0.0f);
    EXPECT_LE(fOffset, c.m_fSwingLimit + 1e-4f);
    EXPECT_GT(pMatrix->m_vUp.z, 0.0f);
    // Stopped, the pendulum settles and the swing comes to rest.
    c.OnMessage(0x09A1, nullptr);
    c.OnMessage(0x0997, nullptr);
    for (int i = 0; i < 2000 && !c.Has(CKHkTelepher::FlagSwingAtRest); ++i)
        Run(1);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagSwingAtRest));
}

TEST_F(KTelepherTest, TheSectorShowsAndHidesTheCarAndItsFloor)
{
    Start(0);
    CKHkTelepher& c = Car();
    EXPECT_EQ(0, c.m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(m_p->m_oFloor.m_uStateFlags & 1u);
    c.Deactivate();
    EXPECT_NE(0, c.m_pNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_p->m_oFloor.m_uStateFlags & 1u);
}

namespace
{
class KTelepherRecordTest : public KFrameworkTest
{
};
} // namespace

TEST_F(KTelepherRecordTest, TheRecordLoadsWithItsMarkerAndFailsWithoutPathOrFloor)
{
    const auto Level = [](std::uint32_t a_uPath, std::uint32_t a_uFloor, std::int32_t a_iMarker, int a_iCut) {
        oSLegacyTelepherRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)};
        o.m_uPath = a_uPath;
        o.m_uFloor = a_uFloor;
        o.m_iExitMarker = a_iMarker;
        o.m_afTuning = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        o.m_uFlags = 0x413;
        o.m_fUpTurnSpeed = 10.0f;
        o.m_fDirTurnSpeed = 11.0f;
        o.m_fAcceleration = 12.0f;
        o.m_fStartDistance = 3.0f;
        o.m_uBoardEvent = 44;
        std::vector<std::uint8_t> vCar = oLegacyTelepherData(o);
        if (a_iCut >= 0)
            vCar.resize(std::size_t(a_iCut));
        return std::vector<oSLegacyClassRecords>{
            {2, 158, 1, 1, 0, {vCar}},
            {11, 8, 1, 2, 0, {oLegacyLeafData(KSceneLeaf(oLegacyNoRef))}},
            {12, 19, 1, 1, 0, {oLegacyDynamicGroundData(oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f))}},
            {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {})}},
            {12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}})}}};
    };
    ASSERT_EQ(1, Load(Level(oLegacyRef(12, 23), oLegacyRef(12, 19), 7, -1)));
    auto* pCar = dynamic_cast<CKHkTelepher*>(m_pLoader->ResolveObjectRef(oLegacyRef(2, 158)));
    ASSERT_NE(nullptr, pCar);
    EXPECT_NE(nullptr, pCar->m_pPath);
    EXPECT_NE(nullptr, pCar->m_pGround);
    EXPECT_EQ(nullptr, pCar->m_pExitMarker) << "no marker table: none";
    EXPECT_EQ(9.0f, pCar->m_fSwingDrag);
    EXPECT_EQ(0x413u, pCar->m_uFlags);
    EXPECT_EQ(11.0f, pCar->m_oDirTurn.m_fSpeed);
    EXPECT_EQ(3.0f, pCar->m_fDistance);
    EXPECT_EQ(44, pCar->m_u16BoardEvent);
    const std::size_t uFull = oLegacyTelepherData({}).size();
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(oLegacyNoRef, oLegacyRef(12, 19), -1, -1))) << "no path";
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(oLegacyRef(12, 23), oLegacyNoRef, -1, -1))) << "no floor";
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(oLegacyRef(12, 23), oLegacyRef(12, 30), -1, -1)))
        << "a floor of another kind";
    EXPECT_EQ(CKLoadingManager::ErrBadFile, Load(Level(oLegacyRef(12, 23), oLegacyRef(12, 19), -1, int(uFull) - 3)))
        << "cut in the sounds";
}

TEST_F(KTelepherTest, TheHeroOnTheFloorIsOfferedTheRideBoardsAndIsDroppedWhenHeLeavesIt)
{
    KTelepherHeroes oHeroes;
    KTelepherRider oRider;
    CDynamicGround oElsewhere;
    oHeroes.m_pLeader = &oRider;
    m_pScene->m_oManager.SetLevelObject(1, &oHeroes);
    Car().m_u16BoardEvent = 44;
    Start(0);
    CKHkTelepher& c = Car();
    // Off the floor: no offer.
    oRider.m_pGround = &oElsewhere;
    Run(2);
    EXPECT_EQ(0, oHeroes.m_iOffers);
    // On the floor: offered every frame, with the car and kind 0xFF.
    oRider.m_pGround = &m_p->m_oFloor;
    Run(3);
    EXPECT_GE(oHeroes.m_iOffers, 2);
    EXPECT_EQ(&c, oHeroes.m_oLink.m_pCar);
    EXPECT_EQ(0xFF, oHeroes.m_oLink.m_u8Kind);
    // The hero takes the car (in the air as he boards): carrying, no offer,
    // the board event; not dropped while boarding.
    KHeroRideRecord oRide;
    oRide.m_pHero = nullptr;
    c.OnMessage(CKHkTelepher::MessageBoard, &oRide);
    c.m_pRider = &oRider;
    EXPECT_TRUE(m_pEvents->Raised(44));
    oRider.m_pGround = nullptr;
    const int iOffers = oHeroes.m_iOffers;
    Run(3);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagBoarding));
    EXPECT_EQ(&oRider, c.m_pRider);
    EXPECT_EQ(iOffers, oHeroes.m_iOffers);
    // Landed on the floor: boarding over, still carried.
    oRider.m_pGround = &m_p->m_oFloor;
    Run(1);
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagBoarding));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    // 0x099B lets him off: his ride is cancelled.
    c.OnMessage(0x099B, nullptr);
    EXPECT_EQ(1, oRider.m_iCancels);
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagCarrying));
    // Carried again, he walks off the floor: dropped the next frame.
    c.OnMessage(CKHkTelepher::MessageBoard, &oRide);
    c.m_pRider = &oRider;
    Run(1);
    oRider.m_pGround = &oElsewhere;
    Run(1);
    EXPECT_EQ(nullptr, c.m_pRider);
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagCarrying));
    // With an exit marker, 0x09A4 sends the carried hero there (0x0C09) and
    // lets him off; not carrying, it does nothing.
    CSMarker oExit{};
    c.m_pExitMarker = &oExit;
    c.OnMessage(0x09A4, nullptr);
    EXPECT_EQ(0, oHeroes.m_iExits);
    c.OnMessage(CKHkTelepher::MessageBoard, &oRide);
    c.OnMessage(0x09A4, nullptr);
    EXPECT_EQ(1, oHeroes.m_iExits);
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagCarrying));
    m_pScene->m_oManager.SetLevelObject(1, nullptr);
}
