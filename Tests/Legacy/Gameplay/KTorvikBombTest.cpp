/*
 * Runs a two-bomb kind through a real projectile service and collision service and checks each
 * stage of a bomb's life: launch, roll, bounce, fuse, explosion, contact. The fixture loads the
 * kind from a record whose references lead to the fixture's own nodes and effects, so a test can
 * see which of them the bombs switch on. Tests either step the service in small time steps or set
 * a bomb's fields directly and make one call. For contacts they fill an entry of the shared
 * contact table and hand OnContact a link to it. Whatever a test registers globally it must take
 * back before its locals go.
 */
#include "KGroundTestLevel.h"
#include "KMecaTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKProjectileTypeTorvikBomb.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Seconds per step. Distances follow from it: 90 steps are 1.8 s, which at speed 5 carries a bomb
// 9 units.
constexpr float BombStep = 0.02f;

// Objects made by the legacy factory go back through its Destroy, so a unique_ptr holding one
// needs this in place of the default delete.
struct KBombDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// A bomb kind of two (radius 0.3, restitution 0.5, no drag unless a test
// sets one, fuse 2 s, four spark effects and a dust effect) run by a
// projectile service, over a flat ground at height 0 on [-10, 10]^2 with a
// collision service and its 50 spheres.
class KTorvikBombTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the core is restored first, the level is registered before the ground
        // is loaded into it, and the collision service which that load hands back is initialised
        // before any bomb can ask for a sphere.
        oRestoreLegacyCore();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -10.0f, -10.0f, 10.0f, 10.0f, 0.0f);
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        KTestReader oReader;
        // References in the record count from 0x100 into this list, so the order is part of the
        // test data: 0x100 and 0x101 are the nodes, 0x102 to 0x105 the four spark effects and
        // 0x106 the dust.
        oReader.m_vObjects = {&m_aoNodes[0], &m_aoNodes[1], &m_aoFx[0], &m_aoFx[1], &m_aoFx[2], &m_aoFx[3], &m_aoFx[4]};
        oSLegacyBombKindRecord o;
        o.m_fDrag = 0.0f;
        o.m_fFuseTime = 2.0f;
        o.m_fValueA = 4.0f;
        o.m_auSparks[0] = 0x102;
        o.m_auSparks[1] = 0x103;
        o.m_auSparks[2] = 0x104;
        o.m_auSparks[3] = 0x105;
        o.m_uDust = 0x106;
        const float fTarget = 6.0f;
        // The explosion block is held as raw words, so the float's bits are copied in unchanged;
        // the loaded kind gives them back as m_fTargetSize.
        std::memcpy(&o.m_auExplosion[3], &fTarget, 4);
        o.m_vNodes = {0x100, 0x101};
        KMemBytes oBytes(oLegacyBombKindData(o));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, m_oBombs.Load(&oBytes.m_oFile, KSaveLevel));
        m_oService.SetKinds({&m_oBombs});
    }
    void TearDown() override
    {
        // Taken down from the user to the used: the service stops, the kind lets go of its bombs,
        // and the collision service is unregistered before it is destroyed. The ground's loader
        // goes last.
        m_oService.Stop();
        m_oBombs.Clear();
        for (CNode& r : m_aoNodes)
            r.DetachAllChildren();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
    }
    CSBombProjectile& Bomb(std::uint8_t a_u = 0) { return *m_oBombs.GetBomb(a_u); }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    std::array<CNode, 2> m_aoNodes;
    std::array<CParticlesNodeFx, 5> m_aoFx;
    CKProjectileTypeTorvikBomb m_oBombs;
    CKSrvProjectiles m_oService;
};

TEST_F(KTorvikBombTest, TheRecordGivesThePoolAndAFullPoolLaunchesNothing)
{
    // The record holds no count of its own here: the capacity of two matches the two nodes listed
    // in m_vNodes, one for each bomb.
    EXPECT_EQ(2, m_oBombs.GetCapacity());
    EXPECT_EQ(0.3f, m_oBombs.m_fRadius);
    EXPECT_EQ(4.0f, m_oBombs.m_fBombValueA);
    EXPECT_EQ(&m_aoFx[1], m_oBombs.m_apSparkParticles[1]);
    EXPECT_EQ(&m_aoFx[4], m_oBombs.m_pDustParticles);
    EXPECT_EQ(6.0f, m_oBombs.m_oExplosion.m_fTargetSize);
    // Both tolerances follow the radius: the first equals it, the second is twice as large.
    EXPECT_FLOAT_EQ(0.3f, m_oBombs.m_oProbe.m_fTolerance1);
    EXPECT_FLOAT_EQ(0.6f, m_oBombs.m_oProbe.m_fTolerance2);
    EXPECT_TRUE(m_oBombs.IsKindOf(5068) && m_oBombs.IsKindOf(4876) && m_oBombs.IsKindOf(12));

    // The launches start at x = 0, 1 and 2. The third finds no free bomb and must neither replace
    // a live one nor take another collision sphere, so the positions 0 and 1 and the count of two
    // spheres stay.
    for (int i = 0; i < 3; ++i)
        m_oBombs.Launch({float(i), 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, &m_oService);
    ASSERT_EQ(2, m_oBombs.GetLiveCount());
    EXPECT_EQ(0.0f, Bomb(0).m_vPosition.x);
    EXPECT_EQ(1.0f, Bomb(1).m_vPosition.x);
    ASSERT_NE(nullptr, Bomb(0).m_pHitSphere);
    EXPECT_EQ(&m_oService, Bomb(0).m_pHitSphere->m_pOwner);
    EXPECT_EQ(0.3f, Bomb(0).m_pHitSphere->m_fRadius);
    EXPECT_EQ(2, m_pCollision->GetUsedProjectileCount());
    EXPECT_FALSE(m_aoNodes[0].m_uFlags & CSGLeaf::FlagHidden);
}

TEST_F(KTorvikBombTest, ABombThatNeverBouncesNeverLightsItsFuseAndEndsOffTheGround)
{
    // Without gravity a bomb launched at height 0.3, its own radius, just touches the ground and
    // rolls on level, so nothing ever counts as a bounce.
    m_oBombs.m_fGravity = 0.0f;
    m_oBombs.Launch({0.0f, 0.3f, 0.0f}, {1.0f, 0.0f, 0.0f}, 5.0f, nullptr);
    for (int i = 0; i < 90; ++i)
        m_oService.Step(BombStep);
    ASSERT_EQ(1, m_oBombs.GetLiveCount());
    EXPECT_FALSE(Bomb().m_u8State & CKProjectileTypeTorvikBomb::StateFuseLit);
    // 90 steps of 0.02 s at speed 5 give x = 9, still short of the edge at 10. The roll is 9 / 0.3
    // = 30 radians, which wraps to about 4.87.
    EXPECT_NEAR(9.0f, Bomb().m_vPosition.x, 1e-3f);
    // Rolling: the angle runs at speed / radius.
    EXPECT_NEAR(std::fmod(9.0f / 0.3f, 6.2831855f), Bomb().m_fRollAngle, 1e-2f);
    EXPECT_TRUE(m_aoFx[4].IsActive());
    // Past the ground's edge there is no ground and no wall: finished.
    for (int i = 0; i < 30 && m_oBombs.GetLiveCount() > 0; ++i)
        m_oService.Step(BombStep);
    // 30 more steps would reach x = 12, well past the edge. Finishing must give back everything
    // the launch took: the live count, the visible node and the collision sphere.
    EXPECT_EQ(0, m_oBombs.GetLiveCount());
    EXPECT_TRUE(m_aoNodes[0].m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
}

TEST_F(KTorvikBombTest, ItsFirstBounceLightsTheFuseWhoseSparksChangeEachQuarter)
{
    struct SCase
    {
        float m_fFuse;
        int m_iStage;
    };
    // The 2 s fuse is cut into quarters of 0.5 s, and a boundary belongs to the earlier one: 0.5
    // is still stage 0, 0.51 is stage 1. Past the end the stage stays at 3, so it remains a valid
    // index into the four spark effects.
    for (const SCase& r : {SCase{0.0f, 0}, SCase{0.5f, 0}, SCase{0.51f, 1}, SCase{1.0f, 1}, SCase{1.01f, 2},
                           SCase{1.5f, 2}, SCase{1.51f, 3}, SCase{2.5f, 3}})
        EXPECT_EQ(r.m_iStage, m_oBombs.SparkStage(r.m_fFuse)) << r.m_fFuse;

    m_oBombs.Launch({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 3.0f, nullptr);
    int iFrames = 0;
    // The bomb has 0.7 to fall before its radius meets the ground, about 12 steps at speed 3. The
    // limit of 60 only keeps a bomb that never bounces from hanging the test.
    for (; iFrames < 60 && !(Bomb().m_u8State & CKProjectileTypeTorvikBomb::StateFuseLit); ++iFrames)
        m_oService.Step(BombStep);
    ASSERT_LT(iFrames, 60);
    EXPECT_GT(Bomb().m_vDirection.y, 0.0f);
    // The step that lights the fuse does not start the sparks yet; they come with the next step.
    EXPECT_FALSE(m_aoFx[0].IsActive());
    m_oService.Step(BombStep);
    EXPECT_TRUE(m_aoFx[0].IsActive());
    EXPECT_FALSE(m_aoFx[1].IsActive());
    // Moves the fuse into its third quarter, (1.0, 1.5], past the second one. Only effect 2 may
    // start, which shows that the stage comes from the fuse time and not from counting up.
    Bomb().m_fFuse = 1.2f;
    m_oService.Step(BombStep);
    EXPECT_TRUE(m_aoFx[2].IsActive());
    EXPECT_FALSE(m_aoFx[1].IsActive() || m_aoFx[3].IsActive());
}

TEST_F(KTorvikBombTest, TheBurntFuseExplodesTheBombLoweredByItsRadius)
{
    // The lookup set below is a lambda without captures, so it can reach the service only through
    // a static.
    static CKSrvFx* s_pFx = nullptr;
    std::unique_ptr<CKSrvFx, KBombDeleter> pFx(dynamic_cast<CKSrvFx*>(oGetLegacyFactory()->Create(1, CKSrvFx::ClassId)));
    std::unique_ptr<CKExplosionNodeFx, KBombDeleter> pExplosion(
        dynamic_cast<CKExplosionNodeFx*>(oGetLegacyFactory()->Create(12, CKExplosionNodeFx::ClassId)));
    ASSERT_TRUE(pFx && pExplosion);
    s_pFx = pFx.get();
    oSLegacyFxServiceRecord oRecord;
    // One pool with a single instance. The reference 0x100 is resolved by this test's own reader,
    // whose first object is the explosion, not by the fixture's list.
    oRecord.m_vPools = {{CKExplosionNodeFx::ClassWord, 1, 0}};
    oRecord.m_vInstances = {0x100};
    KTestReader oReader;
    oReader.m_vObjects = {pExplosion.get()};
    {
        KMemBytes oBytes(oLegacyFxServiceData(oRecord));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, pFx->Load(&oBytes.m_oFile, KSaveLevel));
    }
    // Registered so that the bomb can find the effect service by class id when it explodes; a
    // lookup of another class gets null.
    oGetLegacyYellowPages()->SetServiceManager(pFx.get());
    oGetLegacyYellowPages()->SetFindService(
        [](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == CKSrvFx::ClassId ? s_pFx : nullptr; });

    m_oBombs.m_fGravity = 0.0f;
    // No speed and no gravity keep the bomb where it is launched, so the height of the explosion
    // shows the lowering alone: 2.0 - 0.3 = 1.7.
    m_oBombs.Launch({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, &m_oService);
    Bomb().m_u8State |= CKProjectileTypeTorvikBomb::StateFuseLit;
    // Just past the 2 s fuse time, so a single step burns it out.
    Bomb().m_fFuse = 2.01f;
    m_oService.Step(BombStep);
    EXPECT_EQ(0, m_oBombs.GetLiveCount());
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
    // The explosion points at the kind's own parameters and holds no copy of them, so the kind
    // must outlive a running explosion.
    EXPECT_EQ(&m_oBombs.m_oExplosion, pExplosion->GetExplosionParams());
    EXPECT_FLOAT_EQ(1.0f, pExplosion->GetPosition().x);
    EXPECT_FLOAT_EQ(1.7f, pExplosion->GetPosition().y);
    EXPECT_EQ(&m_oService, pExplosion->GetBlastOwner());

    // The lookups are taken back while the service still exists. Clear then empties the service
    // before the locals go, since pExplosion, declared later, is destroyed before pFx.
    oGetLegacyYellowPages()->SetFindService(nullptr);
    oGetLegacyYellowPages()->SetServiceManager(nullptr);
    pFx->Clear();
    s_pFx = nullptr;
}

TEST_F(KTorvikBombTest, LaunchAtLeadsAMovingTargetAndASphereContactReflectsTheBomb)
{
    m_oBombs.LaunchAt({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, 5.0f, nullptr, nullptr, 0.0f);
    EXPECT_NEAR(0.0f, Bomb(0).m_vDirection.z, 1e-6f);
    // Leading a target moving in z by 1 for half the 2 s flight: aim at z 1.
    const KV3d vVelocity{0.0f, 0.0f, 1.0f};
    // 10 units at speed 5 take 2 s, and the factor 0.5 leads by 1 s of them. The ratio of z to x
    // is compared because it does not depend on the direction's length.
    m_oBombs.LaunchAt({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, 5.0f, nullptr, &vVelocity, 0.5f);
    const KV3d& d = Bomb(1).m_vDirection;
    EXPECT_NEAR(0.1f, d.z / d.x, 1e-4f);

    // A contact the bomb moves into: put back against it, reflected and
    // slowed by the restitution, its fuse lit.
    const CKDynBSphereProjectile* pSphere = Bomb(0).m_pHitSphere;
    ASSERT_NE(nullptr, pSphere);
    // A contact link names a slot of the collision service while the bomb knows only its sphere,
    // so the slot is found by comparing pointers.
    int iSlot = -1;
    for (int i = 0; i < CKSrvCollision::ProjectileCount; ++i)
        if (m_pCollision->GetProjectileSlot(i).m_pSphere == pSphere)
            iSlot = i;
    ASSERT_GE(iSlot, 0);
    // The contact table is shared by the whole process and read-only to callers. The test writes
    // one entry and must empty it again at the end, or later tests would see this contact.
    auto& rEntry = const_cast<CSPairContact&>(KCollisionContacts()[140]);
    rEntry.m_uFlags = CSPairContact::HasNormal | CSPairContact::HasPoint;
    rEntry.m_vNormal = {1.0f, 0.0f, 0.0f};
    rEntry.m_vPoint = {2.0f, 1.0f, 0.0f};
    CSProjectileContactLink oLink;
    oLink.m_uContact = 140;
    oLink.m_uSlot = std::uint8_t(iSlot);
    // The normal points from the bomb towards the surface, so moving along +x is moving into it.
    // The bomb is put back one radius from the contact point, 2.0 - 0.3 = 1.7, and its speed drops
    // to 4 * 0.5 = 2.
    Bomb(0).m_vDirection = {1.0f, 0.0f, 0.0f};
    Bomb(0).m_fSpeed = 4.0f;
    m_oBombs.OnContact(&oLink);
    EXPECT_FLOAT_EQ(1.7f, Bomb(0).m_vPosition.x);
    EXPECT_FLOAT_EQ(-1.0f, Bomb(0).m_vDirection.x);
    EXPECT_FLOAT_EQ(2.0f, Bomb(0).m_fSpeed);
    EXPECT_TRUE(Bomb(0).m_u8State & CKProjectileTypeTorvikBomb::StateFuseLit);
    // The link's slot picks the bomb, so the other live one must stay as it was.
    EXPECT_FALSE(Bomb(1).m_u8State & CKProjectileTypeTorvikBomb::StateFuseLit);
    rEntry = CSPairContact{};
}
} // namespace

// A sphere contact with a volume of the leading hero kicks the bomb: up and
// away from the contact's normal at the kick speed, its fuse lit, without
// the reflection a wall gives; the same contact with another owner's
// volume reflects it.
TEST_F(KTorvikBombTest, TheLeadersTouchKicksTheBombUpAndAway)
{
    KTrioTestHero oLeader;
    KTrioTestHero oOther;
    CKGrpTrio oTrio;
    // The game manager's level object 1 is the heroes' group, and hero 0 of that group is its
    // leader.
    oTrio.m_apHero[0] = &oLeader;
    KMecaTestManager oManager;
    oManager.SetLevelObject(1, &oTrio);
    oGetLegacyYellowPages()->SetGameManager(&oManager);
    CKBoundingSphere oFoot;
    KTestReader oReader;
    oReader.m_vObjects = {&oFoot};
    oSLegacyCollisionRecord oRecord;
    // Gives the collision service one group with one volume, so that group 0, member 0 in the link
    // below leads to oFoot.
    oRecord.m_vGroups = {{0x100}};
    {
        KMemBytes oBytes(oLegacyCollisionServiceData(oRecord));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, m_pCollision->Load(&oBytes.m_oFile, KSaveLevel));
    }
    ASSERT_EQ(1, m_pCollision->GetGroupCount());
    m_oBombs.LaunchAt({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}, 5.0f, nullptr, nullptr, 0.0f);
    const CKDynBSphereProjectile* pSphere = Bomb(0).m_pHitSphere;
    ASSERT_NE(nullptr, pSphere);
    int iSlot = -1;
    for (int i = 0; i < CKSrvCollision::ProjectileCount; ++i)
        if (m_pCollision->GetProjectileSlot(i).m_pSphere == pSphere)
            iSlot = i;
    ASSERT_GE(iSlot, 0);
    auto& rEntry = const_cast<CSPairContact&>(KCollisionContacts()[140]);
    rEntry.m_uFlags = CSPairContact::HasNormal | CSPairContact::HasPoint;
    rEntry.m_vNormal = {1.0f, 0.0f, 0.0f};
    rEntry.m_vPoint = {2.0f, 1.0f, 0.0f};
    CSProjectileContactLink oLink;
    oLink.m_uContact = 140;
    oLink.m_uSlot = std::uint8_t(iSlot);
    oLink.m_uGroup = 0;
    oLink.m_uMember = 0;
    struct SCase
    {
        IKHook* m_pOwner;
        KV3d m_vDirection;
        float m_fSpeed;
        float m_fX;
    };
    // The normal is +x, so away is -x; mixed equally with up it gives a unit direction at 45
    // degrees, about (-0.71, 0.71, 0).
    const float h = std::sqrt(0.5f);
    const SCase aCases[] = {
        {&oLeader, {-h, h, 0.0f}, CKProjectileTypeTorvikBomb::KickSpeed, 0.0f}, // kicked where it stands
        {&oOther, {-1.0f, 0.0f, 0.0f}, 2.0f, 1.7f},                            // reflected off the volume
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fSpeed);
        // The volume's owner is the one thing that differs between the cases; the contact itself
        // stays the same.
        oFoot.m_pOwner = r.m_pOwner;
        Bomb(0).m_vPosition = {0.0f, 1.0f, 0.0f};
        Bomb(0).m_vDirection = {1.0f, 0.0f, 0.0f};
        Bomb(0).m_fSpeed = 4.0f;
        // The previous case moved the bomb and lit its fuse, so both are set back. Only the fuse
        // bit is cleared; the other state bits keep the bomb as the launch left it.
        Bomb(0).m_u8State = std::uint8_t(Bomb(0).m_u8State & ~CKProjectileTypeTorvikBomb::StateFuseLit);
        m_oBombs.OnContact(&oLink);
        EXPECT_NEAR(r.m_vDirection.x, Bomb(0).m_vDirection.x, 1e-6f);
        EXPECT_NEAR(r.m_vDirection.y, Bomb(0).m_vDirection.y, 1e-6f);
        EXPECT_FLOAT_EQ(r.m_fSpeed, Bomb(0).m_fSpeed);
        EXPECT_FLOAT_EQ(r.m_fX, Bomb(0).m_vPosition.x);
        EXPECT_TRUE(Bomb(0).m_u8State & CKProjectileTypeTorvikBomb::StateFuseLit);
    }
    rEntry = CSPairContact{};
    // The manager is a local and is gone before TearDown runs, so it has to be unregistered here.
    oGetLegacyYellowPages()->SetGameManager(nullptr);
}
