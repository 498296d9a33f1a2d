/*
 * Drives the basic dynamic body and the basic move through frames, moves and hits, and compares
 * velocities and positions with numbers worked out by hand. Tests of the body use oSDynamicScene:
 * settings are changed first, then Start spawns the entity and activates the body. Frame turns
 * forces into velocity and velocity into movement, while MoveTo, ApplyImpulse and EmitHit act at
 * once, so their effects are checked without a frame in between. The settings test rebuilds older
 * stored forms from saved text, and the last test lets the same hits cost a crate its hit points
 * and push it.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/Action/oCEntityCpntBasicMove.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// An entity with a basic dynamic "Body" (no air friction, so falls are
// exact) in a scene whose Bullet world holds a ground whose top is y = 0,
// and a probe "Ground" that the body starts while grounded.
struct oSDynamicScene : oSComputeEntity
{
    // The box is sized by half extents: 0.5 up from a centre at -0.5 puts the top at y = 0. The
    // scene gets its physics world before anything is spawned, because the body probes for ground
    // when it is activated.
    oSDynamicScene()
    {
        m_pGround = m_oWorld3d.CreateStaticBox(oPhysicFilterAll, oCVec3(10.0f, 0.5f, 10.0f), nullptr);
        m_pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        m_pGround->SetEnabled(true);
        m_oScene.m_pPhysicWorld = &m_oWorld3d;
        AddProbe("Ground");
        m_pSettings = Add<oCEntityCpntBasicDynamicSettings>("Body");
        m_pSettings->m_oColliderFilter = oPhysicFilterAll;
        m_pSettings->m_fAirFriction = 0.0f;
        PickCpnt(m_pSettings->m_oLinkToGroundState, "Ground");
    }
    // The Bullet world is a member here and dies before the oSComputeEntity base. So the entity
    // has to go while box and world still exist, and the scene's pointer is cleared before the
    // base is torn down. m_pEntity can be null if nothing was spawned.
    ~oSDynamicScene()
    {
        if (m_pEntity != nullptr)
            m_pEntity->Despawn();
        m_oScene.m_pPhysicWorld = nullptr;
        m_oWorld3d.DestroyStaticBox(m_pGround);
    }
    oCEntityCpntBasicDynamic* Body() const { return Named<oCEntityCpntBasicDynamic>("Body"); }
    // Changes to m_pSettings belong before this call. The fixture does not ask for activation on
    // start, so the body is activated here, once Spawn has made it and Body() can find it by name.
    oCEntityCpntBasicDynamic* Start(const oCVec3& a_v3Position)
    {
        Spawn(a_v3Position);
        Body()->RequestActivate();
        return Body();
    }
    bool GroundActive() const { return Named("Ground")->IsActive(); }
    oCBulletWorld m_oWorld3d;
    oIStaticBox* m_pGround = nullptr;
    oCEntityCpntBasicDynamicSettings* m_pSettings = nullptr;
};
} // namespace

TEST(oCEntityCpntBasicDynamic, FallsUnderGravityAndLandsOnTheGround)
{
    oSDynamicScene o;
    oCEntityCpntBasicDynamic* p = o.Start(oCVec3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(p->m_bGrounded) << "nothing within 0.01 below";
    EXPECT_EQ(o.m_pEntity->GetPosition(), oCVec3(1.0f, 2.0f, 0.0f)) << "the activation probe puts it back";
    // Gravity -10 x weight 100 is a force of -1000, divided again by the weight.
    EXPECT_TRUE(p->GetForces().HasPermanentModifier(&p->m_oGravity));
    EXPECT_EQ(p->m_oGravity.m_v3Value, oCVec3(0.0f, -1000.0f, 0.0f));
    o.Frame(0.1f);
    ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(0.0f, -1.0f, 0.0f), "one step");
    o.Frame(0.1f);
    ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(0.0f, -2.0f, 0.0f), "two steps");
    // The step phase runs in slices: the entity went down by less than the
    // last velocity x time.
    EXPECT_LT(o.m_pEntity->GetPosition().m_fY, 1.9f);
    // Exact free fall for 0.2 s is 0.2 m, which gives y = 1.8; moving each frame at its final
    // velocity would give 2 - 0.1 - 0.2 = 1.7. The bounds of 1.6 and 1.9 leave room for the
    // slicing.
    EXPECT_GT(o.m_pEntity->GetPosition().m_fY, 1.6f);
    for (int i = 0; i < 10 && !p->m_bGrounded; ++i)
        o.Frame(0.1f);
    ASSERT_TRUE(p->m_bGrounded);
    // The probe starts 1000 above: the hit point is that far from exact.
    EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 0.0f, 1e-4f) << "on the ground's top";
    EXPECT_EQ(p->GetVelocity().m_v3Value.m_fY, 0.0f) << "bounce 0";
    EXPECT_FALSE(p->GetForces().HasPermanentModifier(&p->m_oGravity));
    EXPECT_TRUE(o.GroundActive());
    // Pushed up off the ground: airborne again, gravity back.
    EXPECT_TRUE(o.m_pEntity->MoveTo(oCVec3(1.0f, 5.0f, 0.0f)));
    // MoveTo alone renews the ground state: no frame runs before these checks, yet gravity is back
    // and the linked probe is off.
    EXPECT_FALSE(p->m_bGrounded);
    EXPECT_TRUE(p->GetForces().HasPermanentModifier(&p->m_oGravity));
    EXPECT_FALSE(o.GroundActive());
}

TEST(oCEntityCpntBasicDynamic, AMoveThatHitsStopsThereAndBouncesTheVelocity)
{
    // The ground's normal is (0, 1, 0) and the velocity (1, -2, 0), so the part along the normal
    // is -2. A swept hit subtracts bounce times that part: bounce 0 leaves y at -2, 1 makes it 0,
    // 2 makes it 2. The vertical test sets y to -bounce x -2 instead, so the same factors give 0,
    // 2 and 4. Both keep the x part.
    struct oSCase
    {
        bool m_bVertical;
        float m_fBounce;
        // Where the move aims. In vertical mode a point just above the ground still counts as
        // touching it: 0.005 is set down to 0 and grounded, while 0.02 stays in the air.
        oCVec3 m_v3To;
        oCVec3 m_v3Destination;
        oCVec3 m_v3Velocity;
        bool m_bGrounded;
    } const aCases[] = {
        // Swept: the velocity loses its part along the normal (1), reflects (2).
        {false, 0.0f, {0, -0.5f, 0}, {0, 0, 0}, {1, -2, 0}, true},
        {false, 1.0f, {0, -0.5f, 0}, {0, 0, 0}, {1, 0, 0}, true},
        {false, 2.0f, {0, -0.5f, 0}, {0, 0, 0}, {1, 2, 0}, true},
        {false, 1.0f, {0, 0.5f, 0}, {0, 0.5f, 0}, {1, -2, 0}, false},
        // Vertical: y = -bounce x y; the topmost surface counts.
        {true, 0.0f, {0, -0.5f, 0}, {0, 0, 0}, {1, 0, 0}, true},
        {true, 1.0f, {0, -0.5f, 0}, {0, 0, 0}, {1, 2, 0}, true},
        {true, 2.0f, {0, 0.005f, 0}, {0, 0, 0}, {1, 4, 0}, true},
        {true, 1.0f, {0, 0.02f, 0}, {0, 0.02f, 0}, {1, -2, 0}, false},
    };
    for (const oSCase& r : aCases)
    {
        const std::string sWhat = (r.m_bVertical ? "vertical, bounce " : "swept, bounce ") +
                                  std::to_string(r.m_fBounce) + ", to y " + std::to_string(r.m_v3To.m_fY);
        oSDynamicScene o;
        o.m_pSettings->m_bTestVerticalGroundOnly = r.m_bVertical;
        o.m_pSettings->m_fBounceFactor = r.m_fBounce;
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3(0.0f, 1.0f, 0.0f));
        // Written after Start and followed by MoveTo without a frame, so gravity adds nothing and
        // the checks see only what the collision did.
        p->m_oVelocity.m_v3Value = oCVec3(1.0f, -2.0f, 0.0f);
        EXPECT_TRUE(o.m_pEntity->MoveTo(r.m_v3To));
        // The tolerance allows for a probe that starts 1000 above, where neighbouring floats are
        // about 6e-5 apart.
        EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, r.m_v3Destination.m_fY, 1e-4f) << sWhat;
        ExpectVec3(p->GetVelocity().m_v3Value, r.m_v3Velocity, sWhat.c_str());
        EXPECT_EQ(p->m_bGrounded, r.m_bGrounded) << sWhat;
        EXPECT_EQ(o.GroundActive(), r.m_bGrounded) << sWhat;
    }
}

TEST(oCEntityCpntBasicDynamic, SpeedLimitsWeightAndTheMotionOutputs)
{
    // Below the minimum speed the velocity is zero: the direction is the
    // forward axis and the speed 0.
    {
        oSDynamicScene o;
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3());
        ASSERT_TRUE(p->m_bGrounded);
        oSRecorder oVelocity, oDirection, oHorizontal, oSpeed;
        oVelocity.Listen(*p->GetOutput(oSEntityMotionOutputs::VelocityOutputId));
        oDirection.Listen(*p->GetOutput(oSEntityMotionOutputs::DirectionOutputId));
        oHorizontal.Listen(*p->GetOutput(oSEntityMotionOutputs::HorizontalDirectionOutputId));
        oSpeed.Listen(*p->GetOutput(oSEntityMotionOutputs::SpeedOutputId));
        EXPECT_EQ(p->GetOutput(0x13324D48), nullptr);
        EXPECT_NE(p->GetOutput(oIEntityCpnt::ActivatedOutputId), nullptr);
        // An impulse goes into the velocity undivided: the body has the default weight of 100 and
        // still gets all of (3, 0, 4). The speed is 5, so the direction is (3/5, 0, 4/5). The
        // outputs are sent during the call, before a frame runs.
        o.m_pEntity->ApplyImpulse(oCVec3(3.0f, 0.0f, 4.0f), oCVec3());
        EXPECT_EQ(oVelocity.Last().AsVec3(), oCVec3(3.0f, 0.0f, 4.0f));
        ExpectVec3(oDirection.Last().AsVec3(), oCVec3(0.6f, 0.0f, 0.8f), "impulse direction");
        EXPECT_FLOAT_EQ(oSpeed.Last().AsFloat(), 5.0f);
        p->m_oVelocity.m_v3Value = oCVec3(0.005f, 0.0f, 0.0f);
        o.Frame(0.1f);
        EXPECT_EQ(p->GetVelocity().m_v3Value, oCVec3());
        ExpectVec3(oDirection.Last().AsVec3(), oCVec3(0.0f, 0.0f, 1.0f), "still: the forward axis");
        EXPECT_EQ(oSpeed.Last().AsFloat(), 0.0f);
    }
    // Falling straight down: the horizontal direction is the direction.
    {
        oSDynamicScene o;
        // Free fall reaches -1 after the first step and would reach -2 after the second, so only
        // the second step meets this limit.
        o.m_pSettings->m_fMaximumSpeed = 1.5f;
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3(0.0f, 50.0f, 0.0f));
        oSRecorder oDirection, oHorizontal;
        oDirection.Listen(*p->GetOutput(oSEntityMotionOutputs::DirectionOutputId));
        oHorizontal.Listen(*p->GetOutput(oSEntityMotionOutputs::HorizontalDirectionOutputId));
        o.Frame(0.1f);
        EXPECT_EQ(oHorizontal.Last().AsVec3(), oCVec3(0.0f, -1.0f, 0.0f));
        EXPECT_EQ(oDirection.Last().AsVec3(), oCVec3(0.0f, -1.0f, 0.0f));
        o.Frame(0.1f);
        ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(0.0f, -1.5f, 0.0f), "clamped to the maximum");
    }
    // A weight of 0: gravity vanishes, the applied force is divided by 0.01.
    {
        oSDynamicScene o;
        // Gravity's force is -10 x 0 = 0. The applied force is 1 x 0.5 = 0.5; divided by the floor
        // of 0.01 it accelerates by 50, which gives 5 after 0.1 s. Without that floor the weight
        // would be a division by zero.
        o.m_pSettings->m_fWeight = 0.0f;
        o.m_pSettings->m_oForceApplied.m_oDefaultValue.SetVec3(oCVec3(1.0f, 0.0f, 0.0f));
        o.m_pSettings->m_oForceRatio.m_oDefaultValue.SetFloat(0.5f);
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3(0.0f, 50.0f, 0.0f));
        o.Frame(0.1f);
        ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(5.0f, 0.0f, 0.0f), "weight 0");
    }
    // Ground friction decelerates without reversing.
    {
        oSDynamicScene o;
        // Friction is a deceleration that does not depend on the weight: 1 - 2 x 0.1 = 0.8,
        // although the body weighs 100. Five such frames use up the speed, and the later ones must
        // not push it below zero.
        o.m_pSettings->m_fGroundFriction = 2.0f;
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3());
        p->m_oVelocity.m_v3Value = oCVec3(1.0f, 0.0f, 0.0f);
        o.Frame(0.1f);
        ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(0.8f, 0.0f, 0.0f), "friction 2 for 0.1 s");
        for (int i = 0; i < 10; ++i)
            o.Frame(0.1f);
        EXPECT_EQ(p->GetVelocity().m_v3Value, oCVec3()) << "stops, never reverses";
    }
}

TEST(oCEntityCpntBasicDynamic, HitsPushItUnlessItResists)
{
    // The push goes against the hit normal, so a normal of +z gives a negative z. Its size is
    // force / weight x (1 - resist), with resist held between 0 and 1: 0.5 gives 10 x 0.5 = 5, -1
    // acts like 0 and 2 acts like 1.
    struct oSCase
    {
        float m_fForce;
        float m_fDuration;
        float m_fResist;
        float m_fExpectedZ;
    } const aCases[] = {
        {10.0f, 0.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -1.0f, -10.0f}, {10.0f, 0.0f, 0.5f, -5.0f},
        {10.0f, 0.0f, 1.0f, 0.0f},   {10.0f, 0.0f, 2.0f, 0.0f},    {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        const std::string sWhat = "force " + std::to_string(r.m_fForce) + ", resist " + std::to_string(r.m_fResist);
        oSDynamicScene o;
        o.Add<oCEntityCpntHittableSettings>("Hits")->m_bActivatedOnStart = true;
        PickCpnt(o.m_pSettings->m_oHittableCpnt, "Hits");
        o.m_pSettings->m_fWeight = 1.0f;
        o.m_pSettings->m_oHitPushResistPicker.m_oDefaultValue.SetFloat(r.m_fResist);
        oCEntityCpntBasicDynamic* p = o.Start(oCVec3());
        oCBasicDamage oDamage;
        oDamage.m_fEjectionForce = r.m_fForce;
        oDamage.m_fEjectionDuration = r.m_fDuration;
        oCBasicDamageFeedback oFeedback;
        oSEntityHit oHit;
        oHit.m_pDamage = &oDamage;
        oHit.m_pFeedback = &oFeedback;
        oHit.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
        o.m_pEntity->EmitHit(oHit);
        ExpectVec3(p->GetVelocity().m_v3Value, oCVec3(0.0f, 0.0f, r.m_fExpectedZ), sWhat.c_str());
    }
    // A push with a duration is a force for that time; the blend turns it
    // toward the attacker's third axis.
    oSDynamicScene o;
    o.m_pSettings->m_fWeight = 1.0f;
    oCEntityCpntBasicDynamic* p = o.Start(oCVec3(0.0f, 50.0f, 0.0f));
    oCBasicDamage oDamage;
    oDamage.m_fEjectionForce = 4.0f;
    oDamage.m_fEjectionDuration = 0.15f;
    oDamage.m_fEjectionAxisBlend = 1.0f;
    oSEntityHit oHit;
    oHit.m_pDamage = &oDamage;
    // The third axis is row 2. With a blend of 1 the push follows it alone, so the velocity is
    // expected along +x.
    oHit.m_m4AttackerTransform.SetRow(2, oCVec3(1.0f, 0.0f, 0.0f));
    p->OnHit(oHit);
    EXPECT_EQ(p->GetForces().GetTemporaryCount(), 1);
    EXPECT_EQ(p->GetTimedImpulseCount(), 1u);
    o.Frame(0.1f);
    // 4 / weight 1 x 0.1 s = 0.4. The push lasts 0.15 s, so it runs out within the next two frames
    // and must then be gone from the temporary forces and from the timed impulses.
    EXPECT_NEAR(p->GetVelocity().m_v3Value.m_fX, 0.4f, 1e-5f);
    o.Frame(0.1f);
    o.Frame(0.1f);
    EXPECT_EQ(p->GetForces().GetTemporaryCount(), 0);
    EXPECT_EQ(p->GetTimedImpulseCount(), 0u);
}

TEST(oCEntityCpntBasicDynamic, ActivationLeavesOneModifierOfEachKindAndCollisionsCanBeOff)
{
    oSDynamicScene o;
    oCEntityCpntBasicDynamic* p = o.Start(oCVec3(0.0f, 5.0f, 0.0f));
    // Going round three times shows that deactivation takes out all that activation put in; a
    // modifier left behind would make the counts grow. The body starts at y = 5 because gravity is
    // a permanent modifier only while it is airborne.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(p->GetForces().GetPermanentCount(), 3u) << "gravity, friction, applied force";
        EXPECT_EQ(o.m_pEntity->GetVelocityModifiers().GetPermanentCount(), 1u);
        p->RequestDeactivate();
        EXPECT_EQ(p->GetForces().GetPermanentCount(), 0u);
        EXPECT_EQ(o.m_pEntity->GetVelocityModifiers().GetPermanentCount(), 0u);
        o.m_pEntity->ApplyImpulse(oCVec3(1.0f, 0.0f, 0.0f), oCVec3());
        EXPECT_EQ(p->GetVelocity().m_v3Value, oCVec3()) << "inactive: no impulse";
        p->RequestActivate();
    }
    // Without collision tests a move goes through the ground.
    oSDynamicScene oFree;
    oFree.m_pSettings->m_bTestCollision = false;
    oCEntityCpntBasicDynamic* pFree = oFree.Start(oCVec3());
    // The body starts exactly on the ground's top, but with collision tests off it does not look
    // for ground, so it is neither grounded nor stopped.
    EXPECT_FALSE(pFree->m_bGrounded);
    EXPECT_TRUE(oFree.m_pEntity->MoveTo(oCVec3(0.0f, -3.0f, 0.0f)));
    EXPECT_EQ(oFree.m_pEntity->GetPosition(), oCVec3(0.0f, -3.0f, 0.0f));
    EXPECT_FALSE(pFree->m_bGrounded);
}

TEST(oCEntityCpntBasicMove, MovesAlongItsLocatorOrHandsAnImpulseOnce)
{
    {
        oSComputeEntity o;
        auto* pSettings = o.Add<oCEntityCpntBasicMoveSettings>("Move");
        pSettings->m_oSpeed.m_oDefaultValue.SetFloat(2.0f);
        o.Spawn();
        auto* p = o.Named<oCEntityCpntBasicMove>("Move");
        oSRecorder oSpeed;
        oSpeed.Listen(*p->GetOutput(oSEntityMotionOutputs::SpeedOutputId));
        p->RequestActivate();
        // No direction is set, so the locator points along +z and a speed of 2 gives (0, 0, 2).
        EXPECT_EQ(p->m_oVelocity.m_v3Value, oCVec3(0.0f, 0.0f, 2.0f));
        EXPECT_EQ(o.m_pEntity->GetVelocityModifiers().GetPermanentCount(), 1u);
        o.Frame(0.5f);
        o.Frame(0.5f);
        ExpectVec3(o.m_pEntity->GetPosition(), oCVec3(0.0f, 0.0f, 2.0f), "two half seconds at 2");
        EXPECT_FLOAT_EQ(oSpeed.Last().AsFloat(), 2.0f);
        p->RequestDeactivate();
        EXPECT_EQ(o.m_pEntity->GetVelocityModifiers().GetPermanentCount(), 0u);
    }
    // Auto-deactivating: an impulse to the receivers (a basic dynamic), no
    // velocity modifier of its own.
    for (const bool bReceiver : {true, false})
    {
        oSComputeEntity o;
        auto* pSettings = o.Add<oCEntityCpntBasicMoveSettings>("Move");
        // In this mode activation hands the velocity over as one impulse. A body without gravity,
        // friction or collision tests keeps it and covers 3 x 1 s = 3 m; with no body to take it,
        // the entity stays where it is.
        pSettings->m_bAutoDeactivate = true;
        pSettings->m_oSpeed.m_oDefaultValue.SetFloat(3.0f);
        if (bReceiver)
        {
            auto* pBody = o.Add<oCEntityCpntBasicDynamicSettings>("Body");
            pBody->m_bTestCollision = false;
            pBody->m_fGravity = 0.0f;
            pBody->m_fAirFriction = 0.0f;
        }
        o.Spawn();
        if (bReceiver)
            o.Named("Body")->RequestActivate();
        // An active body has a velocity modifier of its own, so the count is compared with the one
        // before the move and not with 0. The body is activated first because an inactive one
        // ignores impulses.
        const std::uint32_t uBefore = o.m_pEntity->GetVelocityModifiers().GetPermanentCount();
        o.Named("Move")->RequestActivate();
        EXPECT_EQ(o.m_pEntity->GetVelocityModifiers().GetPermanentCount(), uBefore);
        o.Frame(1.0f);
        ExpectVec3(o.m_pEntity->GetPosition(), oCVec3(0.0f, 0.0f, bReceiver ? 3.0f : 0.0f),
                   bReceiver ? "pushed" : "no receiver");
    }
}

TEST(oCEntityCpntBasicDynamicSettings, StoredFormsReadBackAndOlderVersionsKeepDefaults)
{
    using namespace oEntityFlowTestKit;
    // The values differ from the defaults, so a field that was read can be told from one that was
    // not: bounce 0.5 against 0, minimum speed 0.02 against 0.01, both test flags false against
    // true.
    oCEntityCpntBasicDynamicSettings oSaved;
    oSaved.m_fWeight = 2.0f;
    oSaved.m_fGravity = -3.0f;
    oSaved.m_fAirFriction = 0.2f;
    oSaved.m_fGroundFriction = 0.3f;
    oSaved.m_fBounceFactor = 0.5f;
    oSaved.m_fMinimumSpeed = 0.02f;
    oSaved.m_fMaximumSpeed = 50.0f;
    oSaved.m_bTestCollision = false;
    oSaved.m_bTestVerticalGroundOnly = false;
    oSaved.m_oColliderFilter.m_u16Group = 3;
    PickCpnt(oSaved.m_oLinkToGroundState, "Ground");
    PickCpnt(oSaved.m_oHittableCpnt, "Hits");
    oSaved.m_oHitPushResistPicker.m_oDefaultValue.SetFloat(0.25f);
    oSaved.m_oForceApplied.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    oSaved.m_oForceRatio.m_oDefaultValue.SetFloat(0.5f);
    const std::string sText = SaveText(oSaved);
    {
        oCEntityCpntBasicDynamicSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_EQ(oBack.m_oForceApplied.m_oDefaultValue.AsVec3(), oCVec3(1.0f, 2.0f, 3.0f));
    }
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // Weight .. vertical are 9 fields, the five objects end the list; the
    // filter is what lies between.
    ASSERT_GT(vs.size(), B + 14);
    // The number of fields in the filter is not assumed: it is what remains between the first 9
    // fields and the last 5. The check above asks for more than 9 + 5 = 14, so at least one is
    // left for it.
    const std::size_t uFilter = B + 9, uObjects = vs.size() - 5;
    const auto Field = [&](std::size_t u) { return vs[u]; };
    struct oSCase
    {
        std::uint32_t m_uVersion;
        // Version 1 is the first with the speed limits (5, 6), and version 3 the first with the
        // bounce (4) and the two collision flags (7, 8).
        std::vector<std::size_t> m_vKept; // offsets after the base of weight .. vertical
        bool m_bResist;
        bool m_bForce;
    } const aCases[] = {
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, false},
        {2, {0, 1, 2, 3, 5, 6}, true, false},
        {1, {0, 1, 2, 3, 5, 6}, false, false},
        {0, {0, 1, 2, 3}, false, false},
    };
    const std::uint32_t uId = oCEntityCpntBasicDynamicSettings::ClassId;
    for (const oSCase& r : aCases)
    {
        std::string s = StoredWithVersion(sHead, uId, 4, r.m_uVersion) + StoredJoin(vs, 0, B);
        for (std::size_t u : r.m_vKept)
            s += Field(B + u);
        // The end index is exclusive, so this takes the filter, the ground link and the hittable
        // link. The resist picker at uObjects + 2 follows from version 2 on. Applied force and
        // ratio are left out of every row and must come back as zero and 1.
        s += StoredJoin(vs, uFilter, uObjects + 2);
        if (r.m_bResist)
            s += Field(uObjects + 2);
        s += "}\n";
        oCEntityCpntBasicDynamicSettings oOld;
        ASSERT_TRUE(LoadText(s, oOld)) << "version " << r.m_uVersion;
        const bool b3 = r.m_uVersion >= 3, b1 = r.m_uVersion >= 1;
        EXPECT_EQ(oOld.m_fWeight, 2.0f);
        EXPECT_EQ(oOld.m_fGroundFriction, 0.3f);
        EXPECT_EQ(oOld.m_fBounceFactor, b3 ? 0.5f : 0.0f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_fMinimumSpeed, b1 ? 0.02f : 0.01f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_fMaximumSpeed, b1 ? 50.0f : 100.0f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_bTestCollision, !b3) << r.m_uVersion;
        EXPECT_EQ(oOld.m_bTestVerticalGroundOnly, !b3) << r.m_uVersion;
        EXPECT_EQ(oOld.m_oColliderFilter.m_u16Group, 3);
        EXPECT_STREQ(oOld.m_oHittableCpnt.GetEffectiveName().GetNameString().GetText(), "Hits");
        EXPECT_EQ(oOld.m_oHitPushResistPicker.m_oDefaultValue.AsFloat(), r.m_bResist ? 0.25f : 0.0f);
        EXPECT_EQ(oOld.m_oForceApplied.m_oDefaultValue.AsVec3(), oCVec3());
        EXPECT_EQ(oOld.m_oForceRatio.m_oDefaultValue.AsFloat(), 1.0f) << r.m_uVersion;
    }
    // The move: speed and locator, no version gates.
    oCEntityCpntBasicMoveSettings oMove;
    oMove.m_oSpeed.m_oDefaultValue.SetFloat(7.0f);
    oMove.m_oDirection.m_oLocalTransform.AddPosition(0.0f, 1.0f, 0.0f);
    const std::string sMove = SaveText(oMove);
    oCEntityCpntBasicMoveSettings oMoveBack;
    ASSERT_TRUE(LoadText(sMove, oMoveBack));
    EXPECT_EQ(SaveText(oMoveBack), sMove);
    EXPECT_EQ(oMoveBack.m_oSpeed.m_oDefaultValue.AsFloat(), 7.0f);
}

TEST(oCEntityCpntBasicDynamic, ACrateOfThirtyHitPointsBreaksOnTheThirdHitOfTenAndIsPushedByEach)
{
    oSDynamicScene o;
    o.Add<oCEntityCpntHittableSettings>("Hits")->m_bActivatedOnStart = true;
    PickCpnt(o.m_pSettings->m_oHittableCpnt, "Hits");
    auto* pLife = o.Add<oCEntityCpntHitPointSettings>("Life");
    pLife->m_bActivatedOnStart = true;
    pLife->m_oMaxHitPoint.m_oDefaultValue.SetFloat(30.0f);
    PickCpnt(pLife->m_oHittableCpnt, "Hits");
    o.AddProbe("Broken");
    PickCpnt(pLife->m_oActivateOnDeathCpnt, "Broken");
    auto* pDamage = o.Add<oCEntityCpntBasicDamageSettings>("Damage");
    pDamage->m_fDamage = 10.0f;
    pDamage->m_fEjectionForce = 100.0f;
    pDamage->m_fEjectionFactor = 1.0f;
    oCEntityCpntBasicDynamic* p = o.Start(oCVec3());
    ASSERT_TRUE(p->m_bGrounded);
    auto* pHitPoint = o.Named<oCEntityCpntHitPoint>("Life");
    pHitPoint->SetHitPoint(30.0f);
    for (int i = 1; i <= 3; ++i)
    {
        // Activation deals the damage at once to the entity that carries the component;
        // deactivating lets the next request count as a new activation and so a new hit. No frame
        // runs in this loop, so the pushes simply add up to -1, -2 and -3.
        o.Named("Damage")->RequestActivate();
        o.Named("Damage")->RequestDeactivate();
        EXPECT_FLOAT_EQ(pHitPoint->GetHitPoint(), 30.0f - 10.0f * float(i)) << "hit " << i;
        // Normal (0, 1, 0): a push of 100 / weight 100 straight down.
        EXPECT_FLOAT_EQ(p->GetVelocity().m_v3Value.m_fY, -1.0f * float(i)) << "hit " << i;
        EXPECT_EQ(o.Named("Broken")->IsActive(), i == 3) << "hit " << i;
    }
}
