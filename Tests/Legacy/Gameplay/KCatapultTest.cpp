/*
 * Loads a catapult from a built record onto flat test ground and runs it in fixed steps of 0.02 s
 * through aiming, throwing, being hit, sinking, sector changes and saving. Tests steer it by
 * writing its target, sending messages or passing contact lists, then advance it with Frames and
 * read its flags and ball bits. In Strike the attackers are answered at once, but the hit point is
 * taken in the following frame, so the two calls belong together in that order. The catapult, its
 * life object and the scene parts point at one another, which fixes the order of loading and
 * teardown.
 */
#include "KGroundTestLevel.h"
#include "KMecaTestHelpers.h"
#include "KTestProjectileKind.h"

#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace
{
// At this step 1 s is 50 frames, and the 0.5 s reload is 25. The loop limits in the tests are
// frame counts on this scale.
constexpr float CatapultStep = 0.02f;

// A hook that counts the messages 0x4C0E it is sent (an attacker's owner).
class KStruckHook : public IKHook
{
public:
    // The overrides down to Load are there because the hook interface needs them; the tests use
    // OnMessage alone.
    void Clear() override {}
    int GetClassId() const override { return 241; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void*) override
    {
        m_iStruck += a_iMessage == CKHkCatapult::MessageStruck ? 1 : 0;
        return 0;
    }
    int m_iStruck = 0;
};

// A catapult at the origin (range 2 to 20, four balls of radius 0.5 at
// speed 10, rise and fall 1 s each, reload 0.5 s, three hit points, eight
// debris of a recording kind) over a flat ground at 0 on [-30, 30]^2, with
// the collision service's 50 spheres; the target is set by the tests (no
// heroes' group).
class KCatapultTest : public KMecaTest
{
protected:
    // The scene objects the record refers to. They live in one heap block, so TearDown can free
    // them together while the catapult itself is still a member of the fixture.
    struct SParts
    {
        CSGBranch m_oNode;
        CSGBranch m_oArm;
        CSGLeaf m_oReadyBall;
        CSGBranch m_oCup;
        CNode m_aoBalls[4];
        CSGLeaf m_oBlast;
        CKAABB m_oBody;
        CParticlesNodeFx m_aoFx[5];
        KTestProjectileKind m_oDebris;
        CKSoundDictionaryID m_oSounds;
    };

    void SetUp() override
    {
        KMecaTest::SetUp();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        // Loading the ground also supplies the collision service through m_pCollision, so Init can
        // come only after it.
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -30.0f, -30.0f, 30.0f, 30.0f, 0.0f);
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        m_pParts = std::make_unique<SParts>();
        SParts& r = *m_pParts;
        r.m_oSounds.Resize(4);
        KTestReader oReader;
        // The order matters: the object at index i stands for reference 0x100 + i in Record(). The
        // body, for example, is at index 9 and is referred to as 0x109. Inserting an object in the
        // middle would shift the references after it.
        oReader.m_vObjects = {&r.m_oNode, &r.m_oArm, &r.m_oReadyBall, &r.m_oCup, &r.m_aoBalls[0], &r.m_aoBalls[1],
                              &r.m_aoBalls[2], &r.m_aoBalls[3], &r.m_oBlast, &r.m_oBody, &r.m_aoFx[0], &r.m_aoFx[1],
                              &r.m_aoFx[2], &r.m_aoFx[3], &r.m_aoFx[4], &r.m_oDebris, &r.m_oSounds, &m_oLife};
        oSLegacyCatapultRecord o = Record();
        KMemBytes oBytes(oLegacyCatapultData(o));
        oBytes.m_oFile.SetReader(&oReader);
        // Load reads the record and its references, and Prepare follows once they are there. The
        // life object is attached and started last, on a catapult that is complete.
        ASSERT_EQ(1, m_oCatapult.Load(&oBytes.m_oFile, KSaveLevel));
        ASSERT_EQ(1, m_oCatapult.Prepare(KSaveLevel));
        m_oLife.m_pHook = &m_oCatapult;
        m_oLife.Start();
    }
    void TearDown() override
    {
        m_oLife.Stop();
        // A failed ASSERT in SetUp returns before the parts exist, and TearDown still runs then.
        if (m_pParts)
        {
            // Members are destroyed in reverse order, so the balls and the body go before the arm
            // and the root node. Detaching first leaves no parent holding a child that is already
            // gone.
            for (CNode& rBall : m_pParts->m_aoBalls)
                rBall.DetachAllChildren();
            m_pParts->m_oArm.DetachAllChildren();
            m_pParts->m_oNode.DetachAllChildren();
            m_pParts->m_oCup.DetachAllChildren();
        }
        m_pParts.reset();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        // The service and level are unregistered before the service is destroyed, so the shared
        // pages do not keep a pointer to it.
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
        KMecaTest::TearDown();
    }
    // Sets the references and the values these tests rely on. The range, ball speed, rise and fall
    // times and hit points are not set here, so they come from the record type's defaults.
    static oSLegacyCatapultRecord Record()
    {
        oSLegacyCatapultRecord o;
        o.m_oHook.m_uNode = 0x100;
        o.m_uArm = 0x101;
        o.m_uReadyBall = 0x102;
        o.m_uCup = 0x103;
        o.m_auBalls = {0x104, 0x105, 0x106, 0x107};
        o.m_uBlastNode = 0x108;
        o.m_uBody = 0x109;
        o.m_uBallParticles = 0x10A;
        o.m_uBlastFx = 0x10B;
        o.m_uWreckFxA = 0x10C;
        o.m_uWreckFxB = 0x10D;
        o.m_uHitFx = 0x10E;
        o.m_uDebris = 0x10F;
        o.m_uSounds = 0x110;
        o.m_uHeroClass = 5;
        o.m_uKind = 0x0B;
        o.m_fReloadTime = 0.5f;
        o.m_afThrowOffset = {0.0f, 0.0f, 0.0f};
        o.m_fBlastRadius = 1.0f;
        // So fast that the catapult already faces its target after one frame, which the aiming
        // test expects.
        o.m_fTurnSpeed = 1000.0f;
        o.m_uBonusCount = 0;
        return o;
    }
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oCatapult.Frame(CatapultStep);
    }
    const GfxMatrix& Ball(int i) { return *KMecaNodeMatrix(&m_pParts->m_aoBalls[i]); }
    static bool Hidden(const CSGLeaf& a_rNode) { return a_rNode.m_uFlags & CSGLeaf::FlagHidden; }
    // A contact list whose pairs hold the catapult's body (kind 3) and each
    // attacker.
    void Strike(const std::vector<IKBoundingVolume*>& a_rAttackers)
    {
        // Both vectors get their full size up front, because the links store addresses of their
        // elements and growing would move them.
        std::vector<CSCollisionPair> vPairs(a_rAttackers.size());
        std::vector<CSPairContactLink> vLinks(a_rAttackers.size());
        for (std::size_t i = 0; i < a_rAttackers.size(); ++i)
        {
            vPairs[i].m_pFirst = &m_pParts->m_oBody;
            vPairs[i].m_pSecond = a_rAttackers[i];
            vLinks[i].m_pPair = &vPairs[i];
            // The last link ends the list with null. Pairs and links are locals, so the list is
            // valid just for the duration of the message below.
            vLinks[i].m_pNext = i + 1 < vLinks.size() ? &vLinks[i + 1] : nullptr;
        }
        m_pParts->m_oBody.m_pOwner = &m_oCatapult;
        m_pParts->m_oBody.m_uKindCode = CKHkCatapult::AttackKind;
        // With no attackers the message carries a null list.
        m_oCatapult.OnMessage(CKSrvCollision::MessagePairContacts, vLinks.empty() ? nullptr : vLinks.data());
    }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    std::unique_ptr<SParts> m_pParts;
    CKHkCatapult m_oCatapult;
    // Declared after the catapult it points to, so it is destroyed before it.
    CKHkCatapultLife m_oLife;
};

TEST_F(KCatapultTest, TheRecordLoadsResetsAndRefusesAThrowAngleOutsideZeroToNinety)
{
    const CKHkCatapult& c = m_oCatapult;
    // The whole flag byte is compared, so a stray bit after loading fails as well.
    EXPECT_EQ(0x58, c.m_u8CatapultFlags);
    EXPECT_EQ(3, c.m_u8HitPoints);
    EXPECT_EQ(CKHkCatapult::AnimIdle, c.m_u8WantedAnim);
    EXPECT_EQ(&m_pParts->m_oDebris, c.m_pDebrisKind);
    EXPECT_EQ(2.0f, c.m_oBallProbe.m_fTolerance1);
    EXPECT_EQ(&m_pParts->m_oArm, m_pParts->m_oBody.m_pParent);
    EXPECT_EQ(1.2f, m_pParts->m_oBody.m_vHalfExtents.x);
    EXPECT_EQ(&m_pParts->m_oNode, m_pParts->m_oArm.m_pParent);
    EXPECT_EQ(&m_pParts->m_oCup, m_pParts->m_oReadyBall.m_pParent);
    EXPECT_TRUE(Hidden(m_pParts->m_aoBalls[2]));
    EXPECT_TRUE(m_pParts->m_oBody.m_uVolumeFlags & IKBoundingVolume::FlagActive);
    EXPECT_EQ(54, m_oLife.GetGroupClassId());
    EXPECT_TRUE(m_oLife.IsKindOf(6915) && m_oLife.IsKindOf(766) && c.IsKindOf(8322));
    // The nines are filler: they show that the catapult writes all three words, including the last
    // one, whose answer is 0.
    std::uint32_t auQuery[3] = {9, 9, 9};
    m_oCatapult.OnMessage(CKHkCatapult::MessageHeroQuery, auQuery);
    EXPECT_EQ(5u, auQuery[0]);
    EXPECT_EQ(3u, auQuery[1]);
    EXPECT_EQ(0u, auQuery[2]);

    // The limits 0 and 90 are themselves refused. NaN compares false with everything, so a test
    // written as "refuse if below or above" would let it through; the load must fail for it too.
    for (float fAngle : {0.0f, 90.0f, -5.0f, 120.0f, std::nanf("")})
    {
        oSLegacyCatapultRecord o = Record();
        o.m_fThrowAngle = fAngle;
        KMemBytes oBytes(oLegacyCatapultData(o));
        CKHkCatapult oOther;
        EXPECT_EQ(0, oOther.Load(&oBytes.m_oFile, KSaveLevel)) << fAngle;
    }
}

TEST_F(KCatapultTest, InRangeItAimsThrowsAndTheBallFallsOntoTheTargetAtTheThrowAngle)
{
    m_oCatapult.m_v3Target = {10.0f, 0.0f, 0.0f};
    Frames(1);
    EXPECT_TRUE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    // The spheres of all four balls are taken from the service when the target comes into range,
    // not one by one at the throws.
    EXPECT_EQ(4, m_pCollision->GetUsedProjectileCount());
    EXPECT_EQ(CKHkCatapult::AnimAim, m_oCatapult.m_u8CurrentAnim);
    EXPECT_NEAR(1.0f, m_oCatapult.m_v3Aim.x, 1e-4f);
    // The reload time passes: ball 0 is thrown rising at 45 degrees.
    int iFrames = 1;
    // Bit i of the rising, falling and blast masks belongs to ball i. The limit of 60 frames is
    // 1.2 s, well past the 0.5 s reload, so a missing throw fails the check below and does not
    // hang the test.
    for (; iFrames < 60 && !(m_oCatapult.m_u8BallsRising & 1); ++iFrames)
        Frames(1);
    ASSERT_TRUE(m_oCatapult.m_u8BallsRising & 1);
    EXPECT_EQ(1, m_oCatapult.m_u8NextBall);
    // The square root of 0.5 is both the sine and cosine of 45 degrees, so the ball climbs as fast
    // as it moves forward.
    EXPECT_NEAR(std::sqrt(0.5f), Ball(0).m_vAt.y, 1e-4f);
    EXPECT_NEAR(std::sqrt(0.5f), Ball(0).m_vAt.x, 1e-4f);
    EXPECT_FALSE(Hidden(m_pParts->m_aoBalls[0]));
    // After the rise it falls at 45 degrees, from speed x fall time away.
    for (int i = 0; i < 60 && !(m_oCatapult.m_u8BallsFalling & 1); ++i)
        Frames(1);
    ASSERT_TRUE(m_oCatapult.m_u8BallsFalling & 1);
    EXPECT_NEAR(-std::sqrt(0.5f), Ball(0).m_vAt.y, 1e-4f);
    // The fall begins 10 x 1 s x 0.7071 = 7.07 short of the target, at x = 2.93. By the time the
    // bit is seen the ball has moved one more frame, 0.14, and is at about 3.07.
    EXPECT_NEAR(10.0f - 10.0f * std::sqrt(0.5f) + 10.0f * std::sqrt(0.5f) * CatapultStep, Ball(0).m_vPos.x, 0.05f);
    // The ball's sphere is active while it falls, and is off again once the blast is over, as
    // checked at the end.
    EXPECT_TRUE(m_oCatapult.m_apBallSpheres[0]->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    // It lands near the target and blasts there, then the blast ends.
    for (int i = 0; i < 80 && !(m_oCatapult.m_u8BallsBlast & 1); ++i)
        Frames(1);
    ASSERT_TRUE(m_oCatapult.m_u8BallsBlast & 1);
    EXPECT_FALSE(m_oCatapult.m_u8BallsFalling & 1);
    // The tolerance of 0.3 allows for the landing being found in steps of 0.2 along the path.
    EXPECT_NEAR(10.0f, KMecaNodeMatrix(&m_pParts->m_oBlast)->m_vPos.x, 0.3f);
    for (int i = 0; i < 40 && (m_oCatapult.m_u8BallsBlast & 1); ++i)
        Frames(1);
    EXPECT_FALSE(m_oCatapult.m_u8BallsBlast & 1);
    EXPECT_FALSE(m_oCatapult.m_apBallSpheres[0]->m_uVolumeFlags & IKBoundingVolume::FlagActive);
}

TEST_F(KCatapultTest, AHeroLeavingTheRangeWhileItAimsMakesItThrowOnceAtOnce)
{
    m_oCatapult.m_v3Target = {10.0f, 0.0f, 0.0f};
    // Two frames are 0.04 s, far below the reload time, so it is aiming but has not thrown yet.
    Frames(2);
    ASSERT_EQ(CKHkCatapult::AnimAim, m_oCatapult.m_u8CurrentAnim);
    ASSERT_EQ(0, m_oCatapult.m_u8BallsRising);
    // 40 is beyond the range of 20. One frame later a ball is up, long before the reload would
    // have allowed it.
    m_oCatapult.m_v3Target = {40.0f, 0.0f, 0.0f};
    Frames(1);
    EXPECT_EQ(1, m_oCatapult.m_u8BallsRising);
    Frames(10);
    // Still bit 0 alone after ten more frames: leaving the range gives a single throw and not a
    // series.
    EXPECT_EQ(1, m_oCatapult.m_u8BallsRising);
    EXPECT_EQ(1, m_oCatapult.m_u8NextBall);
    // Out of range at the top of the rise the ball is dropped and the
    // spheres go back.
    Frames(60);
    EXPECT_EQ(0, m_oCatapult.m_u8BallsRising | m_oCatapult.m_u8BallsFalling);
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
}

TEST_F(KCatapultTest, TwoNewAttackersInOneFrameAreBothAnsweredButTakeOneHit)
{
    KStruckHook oHeroA;
    KStruckHook oHeroB;
    CKBoundingSphere oFistA;
    CKBoundingSphere oFistB;
    oFistA.m_pOwner = &oHeroA;
    oFistB.m_pOwner = &oHeroB;
    // The struck counts are read before a frame has run, since the answers are sent while the
    // contact list is handled.
    Strike({&oFistA, &oFistB});
    EXPECT_EQ(1, oHeroA.m_iStruck);
    EXPECT_EQ(1, oHeroB.m_iStruck);
    Frames(1);
    // Two attackers in the same frame cost one point together: 3 becomes 2.
    EXPECT_EQ(2, m_oCatapult.m_u8HitPoints);
    EXPECT_EQ(CKHkCatapult::AnimHit, m_oCatapult.m_u8CurrentAnim);
    // The same fist touching frame after frame counts once.
    for (int i = 0; i < 10; ++i)
    {
        // The contact is renewed in each frame, so the attacker remains known and is neither
        // answered nor counted again.
        Strike({&oFistA});
        Frames(1);
    }
    EXPECT_EQ(1, oHeroA.m_iStruck);
    EXPECT_EQ(2, m_oCatapult.m_u8HitPoints);
    // Away for more than 0.05 s, it hits again.
    Frames(4);
    Strike({&oFistA});
    Frames(1);
    EXPECT_EQ(2, oHeroA.m_iStruck);
    EXPECT_EQ(1, m_oCatapult.m_u8HitPoints);
}

TEST_F(KCatapultTest, TheLastHitThrowsEightDebrisAndADestroyedCatapultIgnoresMessages)
{
    KStruckHook oHero;
    CKBoundingSphere oFist;
    oFist.m_pOwner = &oHero;
    // One point is left, so a single strike and the frame after it destroy the catapult.
    m_oCatapult.m_u8HitPoints = 1;
    Strike({&oFist});
    Frames(1);
    EXPECT_TRUE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagDestroyed);
    const KTestProjectileKind& rDebris = m_pParts->m_oDebris;
    EXPECT_EQ(8u, rDebris.m_uLaunches);
    EXPECT_EQ(13.0f, rDebris.m_fLastSpeed);
    // 0.970143 is 4 divided by the square root of 17: the debris goes up four times as much as
    // sideways.
    EXPECT_NEAR(0.970143f, rDebris.m_vLastDirection.y, 1e-4f);
    EXPECT_NEAR(1.5f, rDebris.m_vLastStart.y, 1e-5f);
    // The debris carries the catapult as its extra pointer.
    EXPECT_EQ(&m_oCatapult, rDebris.m_pLastExtra);
    EXPECT_TRUE(Hidden(m_pParts->m_oNode));
    EXPECT_FALSE(m_pParts->m_oBody.m_uVolumeFlags & IKBoundingVolume::FlagActive);
    m_oCatapult.OnMessage(CKHkCatapult::MessageEnable, nullptr);
    m_oCatapult.OnMessage(CKHkCatapult::MessageDisable, nullptr);
    Frames(5);
    EXPECT_EQ(8u, rDebris.m_uLaunches);
    // Enable and then disable were sent. The enabled flag is still set, which shows that the
    // disable message was ignored.
    EXPECT_TRUE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagEnabled);
}

TEST_F(KCatapultTest, ASunkCatapultIsDestroyedOnce)
{
    m_oCatapult.OnMessage(CKHkCatapult::MessageSink, nullptr);
    EXPECT_EQ(-10.0f, m_oCatapult.m_fSinkFloor);
    // The limit of 200 frames gives it 4 s to sink; the flag check after the loop catches one that
    // does not get there.
    for (int i = 0; i < 200 && !(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagDestroyed); ++i)
        Frames(1);
    EXPECT_TRUE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagDestroyed);
    EXPECT_EQ(8u, m_pParts->m_oDebris.m_uLaunches);
    Frames(10);
    // Further frames below the floor must not wreck it again, so the count stays at eight.
    EXPECT_EQ(8u, m_pParts->m_oDebris.m_uLaunches);
}

TEST_F(KCatapultTest, OutsideItsSectorItIsHiddenAndItsBallsWait)
{
    m_oCatapult.m_v3Target = {10.0f, 0.0f, 0.0f};
    m_oCatapult.m_u8Sector = 1;
    // 60 frames are 1.2 s, enough for a throw at this target if the catapult were in the current
    // sector.
    Frames(60);
    EXPECT_TRUE(Hidden(m_pParts->m_oNode));
    EXPECT_EQ(0, m_oCatapult.m_u8BallsRising);
    EXPECT_FALSE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    m_oLevel.m_iCurrent = 1;
    Frames(1);
    EXPECT_FALSE(Hidden(m_pParts->m_oNode));
    // One frame in its own sector is enough to show it again and find the target, without a new
    // load.
    EXPECT_TRUE(m_oCatapult.m_u8CatapultFlags & CKHkCatapult::FlagInRange);
    m_oLevel.m_iCurrent = 0;
}

TEST_F(KCatapultTest, ABallThatComesDownOnWaterSplashesAtItsLevelAndDoesNotBlast)
{
    // The ground becomes water: its bed half a unit below the water level at
    // 0 (the ground's reference height). A pool of two splashes takes the
    // splash. The reload outlasts a ball's flight to the bed (no ball is
    // thrown again while it falls).
    CKYellowPages* pPages = oGetLegacyYellowPages();
    // The service from SetUp is unregistered and destroyed first, as loading the new ground stores
    // another one in the same pointer.
    pPages->SetCollisionService(nullptr);
    oGetLegacyFactory()->Destroy(m_pCollision);
    KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -30.0f, -30.0f, 30.0f, 30.0f, -0.5f, false,
                    CKHkCatapult::WaterGround);
    // Two seconds are 100 frames.
    m_oCatapult.m_fReloadTime = 2.0f;
    ASSERT_NE(nullptr, m_pCollision);
    ASSERT_EQ(1, m_pCollision->Init());
    oSLegacyWaterFxRecord oPool;
    oPool.m_oHook.m_uNode = oLegacyRef(11, 3, 0);
    oPool.m_uSplashCount = 2;
    oPool.m_vColumnNodes = {oLegacyRef(11, 3, 1), oLegacyRef(11, 3, 2)};
    oPool.m_afSplash[0] = 1.0f;
    std::vector<std::vector<std::uint8_t>> vNodes;
    for (const char* p : {"POOL", "COLUMN0", "COLUMN1"})
        vNodes.push_back(oLegacyNodeData(oLegacyLeafAt(0.0f, 0.0f, 0.0f), oLegacyNoRef, oLegacyNoRef, p));
    CKLoadingManager oPoolLoader;
    // The file holds the pool's hook and a second block with three nodes: index 0 for the hook's
    // own node, 1 and 2 for the two splash columns. These match the references in the pool record.
    KMemBytes oPoolFile(oBuildLegacyLevelFile(
        1, 0, {{2, 180, 1, 1, 0, {oLegacyWaterFxData(oPool)}}, {11, 3, 3, 2, 0, vNodes}}));
    ASSERT_EQ(1, oPoolLoader.ImportLevelFile(&oPoolFile.m_oFile, 1));
    auto* pSplashes = dynamic_cast<CKHkWaterFx*>(oPoolLoader.ResolveObjectRef(oLegacyRef(2, 180)));
    ASSERT_NE(nullptr, pSplashes);
    ASSERT_EQ(0, pSplashes->GetActiveSplashCount());
    struct SCase
    {
        const char* m_pName;
        CKHkWaterFx* m_pPool;
        int m_iSplashes; // active in the pool afterwards
    };
    // Both cases expect one active splash. The first ball starts it; the second, without a pool,
    // adds none, and the first is still active because this test does not advance the pool.
    for (const SCase& c : {SCase{"with a splash pool", pSplashes, 1}, SCase{"without one", nullptr, 1}})
    {
        m_oCatapult.m_pSplashPool = c.m_pPool;
        // The mask keeps the index within the four balls. The second case follows the next ball,
        // whose bit for index 1 would be 0x02.
        const int iBall = m_oCatapult.m_u8NextBall & 3;
        const auto uBit = std::uint8_t(1u << iBall);
        m_oCatapult.m_v3Target = {10.0f, 0.0f, 0.0f};
        // 300 frames are 6 s, which covers the 2 s reload and the 1 s rise before the fall begins.
        for (int i = 0; i < 300 && !(m_oCatapult.m_u8BallsFalling & uBit); ++i)
            Frames(1);
        ASSERT_TRUE(m_oCatapult.m_u8BallsFalling & uBit) << c.m_pName;
        for (int i = 0; i < 100 && (m_oCatapult.m_u8BallsFalling & uBit); ++i)
            Frames(1);
        // It landed on the water, at its level, and is gone without a blast.
        EXPECT_FALSE(m_oCatapult.m_u8BallsFalling & uBit) << c.m_pName;
        EXPECT_FALSE(m_oCatapult.m_u8BallsBlast & uBit) << c.m_pName;
        EXPECT_TRUE(Hidden(m_pParts->m_aoBalls[iBall])) << c.m_pName;
        // The ball ends at the water level 0 and not at the bed at -0.5, where its fall was
        // stopped.
        EXPECT_NEAR(0.0f, Ball(iBall).m_vPos.y, 1e-4f) << c.m_pName;
        // It fell through the water to the bed, half a unit beyond the
        // target at 45 degrees, and was raised from there.
        EXPECT_NEAR(10.5f, Ball(iBall).m_vPos.x, 0.2f) << c.m_pName;
        EXPECT_EQ(c.m_iSplashes, pSplashes->GetActiveSplashCount()) << c.m_pName;
        // Out of range it throws no more.
        m_oCatapult.m_v3Target = {40.0f, 0.0f, 0.0f};
        // Two seconds out of range let a ball still in the air finish before the next case starts.
        Frames(100);
    }
    // Guards the access to the first active splash on the next line.
    ASSERT_GE(pSplashes->GetActiveSplashCount(), 1);
    EXPECT_NEAR(0.03f, pSplashes->GetActiveSplash(0)->m_vPosition.y, 1e-4f) << "raised by 0.03";
    // The pool was loaded by a loader local to this test, which goes out of scope before the
    // catapult does.
    m_oCatapult.m_pSplashPool = nullptr;
}

TEST_F(KCatapultTest, TheLifeSavesTheDestroyedAndEnabledBits)
{
    m_oCatapult.OnMessage(CKHkCatapult::MessageDisable, nullptr);
    // The bit is set directly, so the state can be saved without the wreck and its debris.
    m_oCatapult.m_u8CatapultFlags |= CKHkCatapult::FlagDestroyed;
    KMemBytes oOut({});
    ASSERT_EQ(1, m_oLife.Save(&oOut.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(oLegacyCatapultLifeImage(true, false), oOut.Used());
    // Both bits are set to the opposite of the saved image, so the load has to clear enabled and
    // set destroyed to pass.
    m_oCatapult.m_u8CatapultFlags = CKHkCatapult::FlagEnabled;
    KMemBytes oIn(oLegacyCatapultLifeImage(true, false));
    ASSERT_EQ(1, m_oLife.Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkCatapult::FlagDestroyed, m_oCatapult.m_u8CatapultFlags);
    // The data has the right length, but its second byte is neither 0 nor 1, and the load refuses
    // it.
    KMemBytes oBad(std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(0, m_oLife.Load(&oBad.m_oFile, KSaveCheckpoint));
    // One byte is too short for the two flags.
    KMemBytes oShort(std::vector<std::uint8_t>{1});
    EXPECT_EQ(0, m_oLife.Load(&oShort.m_oFile, KSaveCheckpoint));
}
} // namespace

// An attacker's answer to "struck" destroys the catapult (and another is
// built in its storage): the contact list ends there, the next attacker is
// not told, and nothing of the catapult is written after the answer.
TEST_F(KCatapultTest, AnAttackerWhoseAnswerDestroysTheCatapultEndsTheContactList)
{
    struct SDestroyer : KStruckHook
    {
        CKHkCatapult* m_pCatapult = nullptr;
        int OnMessage(int a_iMessage, void* a_pParameter) override
        {
            KStruckHook::OnMessage(a_iMessage, a_pParameter);
            // The pointer is taken and cleared in one step, so a second message to this hook would
            // not destroy the catapult again.
            if (CKHkCatapult* p = std::exchange(m_pCatapult, nullptr))
            {
                p->~CKHkCatapult();
                // A new object in the same storage keeps the fixture's member alive for its later
                // destructor, and its fresh fields would show a late write.
                new (p) CKHkCatapult();
            }
            return 0;
        }
    };
    SDestroyer oHeroA;
    KStruckHook oHeroB;
    CKBoundingSphere oFistA;
    CKBoundingSphere oFistB;
    oFistA.m_pOwner = &oHeroA;
    oFistB.m_pOwner = &oHeroB;
    oHeroA.m_pCatapult = &m_oCatapult;
    // The life object lets go first, because the rebuilt catapult has none of the loaded parts
    // when TearDown stops the life.
    m_oLife.m_pHook = nullptr;
    Strike({&oFistA, &oFistB});
    EXPECT_EQ(1, oHeroA.m_iStruck);
    EXPECT_EQ(0, oHeroB.m_iStruck);
    // These are the values of a newly built catapult. Had the handler gone on after the answer, it
    // would have left a hit flag or an attacker here.
    EXPECT_EQ(0, m_oCatapult.m_u8CatapultFlags & (CKHkCatapult::FlagHit | CKHkCatapult::FlagSnap));
    EXPECT_EQ(nullptr, m_oCatapult.m_pAttackerA);
    EXPECT_EQ(nullptr, m_oCatapult.m_pAttackerB);
}
