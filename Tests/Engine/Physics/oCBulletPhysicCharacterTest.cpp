/*
 * Follows a kinematic character from a bare capsule with no world around it up to falling, walking
 * and jumping on a floor. Most tests let an oCBulletWorld create the character, drive it through
 * the oIPhysicCharacter interface, and read the result from the Bullet controller or ghost object
 * underneath. Positions at the interface are the feet, while the ghost keeps the capsule's centre,
 * so heights differ by half the total height. A character belongs to its world and goes back
 * through DestroyCharacter before the world leaves scope; references taken from it are not used
 * after that.
 */
#include "Engine/Physics/oCBulletPhysicCharacter.h"
#include "Engine/Physics/oCBulletWorld.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Physics/oCBulletStaticObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The cast is unchecked. It holds here because the characters passed in come from an
// oCBulletWorld, which makes them of this class.
oCBulletPhysicCharacter* AsBullet(oIPhysicCharacter* a_pCharacter)
{
    return static_cast<oCBulletPhysicCharacter*>(a_pCharacter);
}

// A static floor box whose top is y = 0, enabled.
oIStaticBox* MakeFloor(oCBulletWorld& a_rWorld)
{
    oIStaticBox* pFloor = a_rWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(50.0f, 0.5f, 50.0f), nullptr);
    // The 0.5 given for y is a half size, so a centre at -0.5 puts the box between -1 and 0. The
    // caller hands the box back with DestroyStaticBox.
    pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pFloor->SetEnabled(true);
    return pFloor;
}
} // namespace

TEST(oCBulletPhysicCharacter, CapsuleSizesFollowRadiusAndTotalHeight)
{
    struct oSCase
    {
        float m_fRadius;
        float m_fHeight;
        float m_fCylinder;
        float m_fHalfHeight;
    };
    // The straight part is the total height less two radii and does not go below zero. 1.8 with
    // radius 0.4 leaves 1.0, while 1.0 with radius 1.0 would give -1 and is held at 0. The
    // reported half height stays half of the height asked for, so 0.5 in that second case,
    // although the sphere itself then reaches 1.0 from its centre.
    const oSCase aCases[] = {{0.5f, 2.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.5f}, {0.4f, 1.8f, 1.0f, 0.9f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fRadius);
        oCBulletPhysicCharacter oCharacter(rCase.m_fRadius, rCase.m_fHeight, 0.2f);
        const btCapsuleShape& rCapsule = oCharacter.GetCapsule();
        EXPECT_FLOAT_EQ(rCapsule.getRadius(), rCase.m_fRadius);
        EXPECT_FLOAT_EQ(2.0f * rCapsule.getHalfHeight(), rCase.m_fCylinder);
        // Bullet treats a capsule as a line swollen by its margin, so the margin has to be the
        // whole radius.
        EXPECT_FLOAT_EQ(rCapsule.getMargin(), rCase.m_fRadius);
        EXPECT_EQ(rCapsule.getUpAxis(), 1);
        EXPECT_FLOAT_EQ(oCharacter.GetHalfHeight(), rCase.m_fHalfHeight);
        // 18 is 2 for a kinematic object plus 16 for a character object in Bullet's flags.
        EXPECT_EQ(oCharacter.GetGhost().getCollisionFlags(), 18);
        EXPECT_EQ(oCharacter.GetGhost().getCollisionShape(), &rCapsule);
        // The user pointer is untyped, so it has to hold the address of the oIPhysicObject base:
        // queries turn it back into that type, and another base could lie at another address.
        EXPECT_EQ(oCharacter.GetGhost().getUserPointer(), static_cast<oIPhysicObject*>(&oCharacter));
        // Upright: the controller's change of up axis leaves no turn behind.
        EXPECT_EQ(oCharacter.GetGhost().getWorldTransform().getRotation(), btQuaternion::getIdentity());
    }
}

TEST(oCBulletPhysicCharacter, KeepsTheControllerDefaultsWithUpAlongY)
{
    oCBulletWorld oWorld;
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.2f);
    // The reference sees later changes made through the interface, so the setters below can be
    // checked without fetching it again.
    const oCBulletKinematicCharacterController& rController = AsBullet(pCharacter)->GetController();
    EXPECT_FLOAT_EQ(pCharacter->GetGravity(), 29.4f);
    EXPECT_FLOAT_EQ(pCharacter->GetFallSpeed(), 55.0f);
    EXPECT_FLOAT_EQ(rController.GetJumpSpeedValue(), 10.0f);
    // A quarter of pi, so 45 degrees. The controller keeps the cosine beside the angle, and both
    // must change together when the slope is set.
    EXPECT_FLOAT_EQ(pCharacter->GetMaxSlope(), 0.7853982f);
    EXPECT_NEAR(rController.GetMaxSlopeCosine(), std::cos(0.7853982f), 1e-6f);
    EXPECT_FLOAT_EQ(rController.GetAddedMargin(), 0.02f);
    EXPECT_EQ(rController.GetVerticalVelocity(), 0.0f);
    EXPECT_EQ(rController.GetVelocityTimeInterval(), 0.0f);
    EXPECT_FALSE(rController.IsJumping());
    EXPECT_EQ(pCharacter->GetMaxJumpHeight(), 0.0f);
    EXPECT_EQ(AsBullet(pCharacter)->GetController().getUp(), btVector3(0, 1, 0));
    EXPECT_EQ(pCharacter->GetKind(), oSPhysicObjectKind::Other);

    // The setters reach the controller; gravity stays a magnitude and does not
    // turn the up axis.
    pCharacter->SetMaxSlope(0.5f);
    EXPECT_FLOAT_EQ(pCharacter->GetMaxSlope(), 0.5f);
    EXPECT_NEAR(rController.GetMaxSlopeCosine(), std::cos(0.5f), 1e-6f);
    // A zero gravity has no direction from which an up axis could be taken, so this is the value
    // that shows the axis is left alone.
    pCharacter->SetGravity(0.0f);
    EXPECT_EQ(pCharacter->GetGravity(), 0.0f);
    EXPECT_EQ(AsBullet(pCharacter)->GetController().getUp(), btVector3(0, 1, 0));
    pCharacter->SetJumpSpeed(4.0f);
    EXPECT_FLOAT_EQ(rController.GetJumpSpeedValue(), 4.0f);
    pCharacter->SetMaxJumpHeight(3.0f);
    EXPECT_FLOAT_EQ(pCharacter->GetMaxJumpHeight(), 3.0f);
    pCharacter->SetFallSpeed(7.0f);
    EXPECT_FLOAT_EQ(pCharacter->GetFallSpeed(), 7.0f);
    oWorld.DestroyCharacter(pCharacter);
}

TEST(oCBulletPhysicCharacter, IsInTheSimulationFromCreationUntilDestroyedEvenWhenDisabled)
{
    oCBulletWorld oWorld;
    btDiscreteDynamicsWorld& rBullet = oWorld.GetDynamicsWorld();
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oCPhysicFilter(0x0002, 0x00F0), 0.5f, 2.0f, 0.2f);
    ASSERT_EQ(rBullet.getNumCollisionObjects(), 1);
    // The character is the one object in this world, so index 0 is its ghost. The filter pair must
    // arrive in the broadphase proxy unchanged and in this order.
    const btBroadphaseProxy* pProxy = rBullet.getCollisionObjectArray()[0]->getBroadphaseHandle();
    EXPECT_EQ(pProxy->m_collisionFilterGroup, 0x0002);
    EXPECT_EQ(pProxy->m_collisionFilterMask, 0x00F0);
    EXPECT_FALSE(pCharacter->IsEnabled());
    // The world runs its controller: it falls, never enabled.
    oCVec3 v3Feet;
    pCharacter->GetPosition(v3Feet);
    // No walk velocity has been given so far; the world's step alone brings the character down.
    oWorld.Step(0.1f);
    oCVec3 v3Fallen;
    pCharacter->GetPosition(v3Fallen);
    EXPECT_LT(v3Fallen.m_fY, v3Feet.m_fY);

    // Disabled, it still answers rays.
    pCharacter->SetEnabled(true);
    pCharacter->SetEnabled(false);
    // Without gravity the following step leaves the capsule where it is placed, so the ray at y =
    // 1 still passes through its middle.
    pCharacter->SetGravity(0.0f);
    pCharacter->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
    oWorld.Step(1.0f / 60.0f);
    oIPhysicObject* pHit = nullptr;
    // The ray's filter mirrors the character's: its group 0x00F0 lies in the character's mask, and
    // its mask 0x0002 holds the character's group. Bullet wants both directions to match.
    EXPECT_TRUE(oWorld.RayTestClosest(oCPhysicFilter(0x00F0, 0x0002), oCVec3(-5.0f, 1.0f, 0.0f),
                                      oCVec3(5.0f, 1.0f, 0.0f), nullptr, nullptr, &pHit));
    EXPECT_EQ(pHit, pCharacter);

    oWorld.DestroyCharacter(pCharacter);
    EXPECT_EQ(rBullet.getNumCollisionObjects(), 0);
    EXPECT_EQ(oWorld.GetObjects().Count(), 0u);
}

TEST(oCBulletPhysicCharacter, PositionsAreTheFeet)
{
    oCBulletWorld oWorld;
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.2f);
    const oCVec3 av3Feet[] = {oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.5f, -2.0f, 3.25f), oCVec3(-7.0f, 10.0f, 0.5f)};
    for (const oCVec3& rv3Feet : av3Feet)
    {
        pCharacter->SetPosition(rv3Feet);
        oCVec3 v3Read;
        pCharacter->GetPosition(v3Read);
        EXPECT_FLOAT_EQ(v3Read.m_fX, rv3Feet.m_fX);
        EXPECT_FLOAT_EQ(v3Read.m_fY, rv3Feet.m_fY);
        EXPECT_FLOAT_EQ(v3Read.m_fZ, rv3Feet.m_fZ);
        // Half of the total height of 2 lies between feet and centre: feet at -2 put the ghost's
        // origin at -1.
        EXPECT_FLOAT_EQ(AsBullet(pCharacter)->GetGhost().getWorldTransform().getOrigin().y(), rv3Feet.m_fY + 1.0f);
    }
    // Turning keeps the origin, placing keeps nothing of the old transform.
    pCharacter->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // A turn of 0.5 radians about y, since a quaternion holds the sine and cosine of half the
    // angle.
    pCharacter->SetRotation(oCQuaternion(0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f)));
    const btTransform& rGhost = AsBullet(pCharacter)->GetGhost().getWorldTransform();
    EXPECT_FLOAT_EQ(rGhost.getOrigin().y(), 3.0f);
    EXPECT_NEAR(rGhost.getRotation().y(), std::sin(0.25f), 1e-6f);
    oCMatrix4 m4Transform;
    m4Transform.SetTranslation(oCVec3(4.0f, 5.0f, 6.0f));
    pCharacter->SetTransform(m4Transform);
    EXPECT_FLOAT_EQ(rGhost.getOrigin().x(), 4.0f);
    EXPECT_NEAR(rGhost.getRotation().y(), 0.0f, 1e-6f);
    oWorld.DestroyCharacter(pCharacter);
}

TEST(oCBulletPhysicCharacter, FallsOntoTheGroundWalksAndJumpsAlsoInTheAir)
{
    oCBulletWorld oWorld;
    oIStaticBox* pFloor = MakeFloor(oWorld);
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.2f);
    pCharacter->SetPosition(oCVec3(0.0f, 1.0f, 0.0f));
    // Two seconds of steps. A fall of 1 at a gravity of 29.4 takes about 0.26 seconds, so the
    // character has long settled; the tolerance leaves room for the gap kept at contact.
    for (int i = 0; i < 120; ++i)
        oWorld.Step(1.0f / 60.0f);
    oCVec3 v3Feet;
    pCharacter->GetPosition(v3Feet);
    EXPECT_NEAR(v3Feet.m_fY, 0.0f, 0.1f);
    EXPECT_TRUE(pCharacter->IsOnGround());

    for (int i = 0; i < 60; ++i)
    {
        // The velocity is given for exactly one step, so it has to be renewed before each one.
        // Sixty steps of 2 / 60 add up to the distance of 2 checked below.
        pCharacter->SetVelocityForTimeInterval(oCVec3(2.0f, 0.0f, 0.0f), 1.0f / 60.0f);
        oWorld.Step(1.0f / 60.0f);
    }
    pCharacter->GetPosition(v3Feet);
    EXPECT_NEAR(v3Feet.m_fX, 2.0f, 0.1f);
    EXPECT_NEAR(v3Feet.m_fY, 0.0f, 0.1f);

    // Off the ground, a jump starts the upward motion again.
    pCharacter->SetJumpSpeed(6.0f);
    // The jump sets the vertical velocity at once, before any step runs.
    pCharacter->Jump();
    const oCBulletKinematicCharacterController& rController = AsBullet(pCharacter)->GetController();
    EXPECT_FLOAT_EQ(rController.GetVerticalVelocity(), 6.0f);
    // Bullet's controller moves (and falls) only while a walk velocity holds.
    for (int i = 0; i < 20; ++i)
    {
        // Twenty steps are a third of a second: 6 less 29.4 / 3 leaves about -3.8, with the feet
        // still some 0.37 above the floor. The second jump thus starts in the air while falling,
        // and must set the velocity to 6 rather than add to it, which would give about 2.2.
        pCharacter->SetVelocityForTimeInterval(oCVec3(1.0f, 0.0f, 0.0f), 1.0f / 60.0f);
        oWorld.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(pCharacter->IsOnGround());
    EXPECT_LT(rController.GetVerticalVelocity(), 6.0f);
    pCharacter->Jump();
    EXPECT_FLOAT_EQ(rController.GetVerticalVelocity(), 6.0f);
    EXPECT_TRUE(rController.IsJumping());
    oWorld.DestroyCharacter(pCharacter);
    oWorld.DestroyStaticBox(pFloor);
}
