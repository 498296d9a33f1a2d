/*
 * Checks a rope made of rigid segments joined by links, from its straight layout to hanging under
 * load. The tests count Bullet's collision objects and constraints after each change: n segments
 * bring n objects and n - 1 links, and a fastened end adds one more constraint. SetTransform lays
 * the segments out, AttachStart and AttachEnd join the end segments to other bodies, and the
 * world's steps then move the whole. Joints refer to two bodies, so much of the checking is about
 * which joints remain once an end is freed or when the rope or the other body is destroyed.
 */
#include "Engine/Physics/oCBulletSoftRope.h"
#include "Engine/Physics/oCBulletWorld.h"

#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletStaticObjects.h"

#include <gtest/gtest.h>

namespace
{
// Gives access to segments, links and attachments that the interface does not show. The unchecked
// cast relies on the rope having been made by an oCBulletWorld.
oCBulletSoftRope* AsBullet(oISoftRope* a_pRope)
{
    return static_cast<oCBulletSoftRope*>(a_pRope);
}
} // namespace

TEST(oCBulletSoftRope, IsLaidOutStraightFromItsFirstSegment)
{
    oCBulletWorld oWorld;
    oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 3, 1.0f, 0.1f, 1.0f);
    EXPECT_EQ(pRope->GetSegmentCount(), 3u);
    EXPECT_EQ(AsBullet(pRope)->GetLinkCount(), 2u);
    EXPECT_FLOAT_EQ(pRope->GetSegmentLength(), 1.0f);
    EXPECT_FLOAT_EQ(pRope->GetRadius(), 0.1f);
    EXPECT_EQ(pRope->GetKind(), oSPhysicObjectKind::Other);
    // In the simulation from creation: segments and links.
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 3);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 2);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(AsBullet(pRope)->GetSegment(i)->getFriction(), 4.0f);

    // Fresh, every segment is at the origin.
    oCTVector<oCMatrix4> vm4Transforms;
    // Creation does not spread the segments, so they lie on top of each other until SetTransform
    // is called. The values are compared exactly because no arithmetic should have touched them.
    pRope->GetSegmentTransforms(vm4Transforms);
    ASSERT_EQ(vm4Transforms.Count(), 3u);
    const oCMatrix4 m4Identity;
    for (const oCMatrix4& rm4 : vm4Transforms)
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(rm4.m_afValues[e], m4Identity.m_afValues[e]) << e;

    struct oSCase
    {
        const char* m_pName;
        oCMatrix4 m_m4Transform;
        oCVec3 m_av3Centres[3];
    };
    oCMatrix4 m4Moved;
    m4Moved.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    oCMatrix4 m4Scaled;
    // Element 5 is the y part of the y axis; elements 12 to 14 hold the translation.
    m4Scaled.m_afValues[5] = 2.0f;
    // With length 1 and radius 0.1 neighbouring centres are 1.21 apart, a little more than the
    // length plus two radii. The offsets run through the matrix, scale included, so a doubled y
    // axis gives 2.42 and 4.84.
    oSCase aCases[] = {{"identity", m4Identity, {oCVec3(0, 0, 0), oCVec3(0, 1.21f, 0), oCVec3(0, 2.42f, 0)}},
                       {"moved", m4Moved, {oCVec3(1, 2, 3), oCVec3(1, 3.21f, 3), oCVec3(1, 4.42f, 3)}},
                       {"Y axis doubled", m4Scaled, {oCVec3(0, 0, 0), oCVec3(0, 2.42f, 0), oCVec3(0, 4.84f, 0)}}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The same rope goes through the cases in turn, so each call has to replace the former
        // layout and not add to it.
        pRope->SetTransform(rCase.m_m4Transform);
        pRope->GetSegmentTransforms(vm4Transforms);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(vm4Transforms[i].m_afValues[12], rCase.m_av3Centres[i].m_fX, 1e-5f);
            EXPECT_NEAR(vm4Transforms[i].m_afValues[13], rCase.m_av3Centres[i].m_fY, 1e-5f);
            EXPECT_NEAR(vm4Transforms[i].m_afValues[14], rCase.m_av3Centres[i].m_fZ, 1e-5f);
        }
    }
    oCMatrix4 m4End;
    pRope->SetTransform(m4Identity);
    // The end is the last segment's centre, two spacings of 1.21 from the start, and not the tip
    // of the rope.
    pRope->GetEndTransform(m4End);
    EXPECT_NEAR(m4End.m_afValues[13], 2.42f, 1e-5f);
    pRope->SetStartTransform(m4Moved);
    oCMatrix4 m4Start;
    pRope->GetStartTransform(m4Start);
    EXPECT_EQ(m4Start.m_afValues[14], 3.0f);
    oWorld.DestroySoftRope(pRope);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 0);
}

TEST(oCBulletSoftRope, ACountOfZeroMakesOneSegmentAndSegmentsAnswerQueriesWithTheRope)
{
    oCBulletWorld oWorld;
    oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 0, 1.0f, 0.25f, 1.0f);
    // Zero is raised to one segment. With no neighbour there is no link, so the constraint count
    // is zero and not -1.
    EXPECT_EQ(pRope->GetSegmentCount(), 1u);
    EXPECT_EQ(AsBullet(pRope)->GetLinkCount(), 0u);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 0);
    // No time passes, so the segment is still at the origin, where the ray along x crosses it.
    oWorld.Step(0.0f);
    oIPhysicObject* pHit = nullptr;
    EXPECT_TRUE(oWorld.RayTestClosest(oPhysicFilterAll, oCVec3(-3, 0, 0), oCVec3(3, 0, 0), nullptr, nullptr, &pHit));
    // The ray meets a segment's body but reports the rope, so callers need not know about
    // segments.
    EXPECT_EQ(pHit, pRope);
    oWorld.DestroySoftRope(pRope);
}

TEST(oCBulletSoftRope, EndsFastenOnlyToDynamicBoxesAndSpheres)
{
    oCBulletWorld oWorld;
    oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 2, 1.0f, 0.1f, 0.5f);
    oIStaticBox* pStatic = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr);
    oIDynamicCapsule* pCapsule = oWorld.CreateDynamicCapsule(oPhysicFilterAll, 1.0f, 0.5f, 1.0f);
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.2f);
    const oCMatrix4 m4Frame;
    // The capsule is dynamic and is refused all the same: being movable is not enough. Null is
    // refused as well and does not crash.
    oIPhysicObject* apRefused[] = {pStatic, pCapsule, pCharacter, nullptr};
    for (oIPhysicObject* pObject : apRefused)
    {
        EXPECT_FALSE(pRope->AttachStart(pObject, m4Frame));
        EXPECT_FALSE(pRope->AttachEnd(pObject, m4Frame));
    }
    EXPECT_EQ(AsBullet(pRope)->GetStart().m_pJoint, nullptr);
    // The one constraint is the link between the two segments; eight refused calls have added
    // none.
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 1);

    oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, 1.0f, 0.5f);
    // The sphere has not been enabled, and fastening works nevertheless.
    EXPECT_TRUE(pRope->AttachStart(pSphere, m4Frame));
    // A reference into the rope, so the check after DetachStart reads the cleared joint and not an
    // old copy.
    const oSRopeAttachment& rStart = AsBullet(pRope)->GetStart();
    EXPECT_EQ(rStart.m_pRopeBody, AsBullet(pRope)->GetSegment(0));
    EXPECT_EQ(rStart.m_pOtherBody, pSphere->GetCollisionObject());
    // The limits are an eighth of a full turn for the first swing and a quarter turn for the
    // second swing and the twist.
    EXPECT_FLOAT_EQ(rStart.m_pJoint->getSwingSpan1(), 0.7853982f);
    EXPECT_FLOAT_EQ(rStart.m_pJoint->getSwingSpan2(), 1.5707964f);
    EXPECT_FLOAT_EQ(rStart.m_pJoint->getTwistSpan(), 1.5707964f);
    // The rope's side of the joint sits half of the 0.5 given at creation below the segment's
    // centre, at the end facing away from the next segment.
    EXPECT_FLOAT_EQ(rStart.m_pJoint->getFrameOffsetA().getOrigin().y(), -0.25f);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 2);
    pRope->DetachStart();
    EXPECT_EQ(rStart.m_pJoint, nullptr);
    EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 1);

    oWorld.DestroySoftRope(pRope);
    oWorld.DestroyDynamicSphere(pSphere);
    oWorld.DestroyCharacter(pCharacter);
    oWorld.DestroyDynamicCapsule(pCapsule);
    oWorld.DestroyStaticBox(pStatic);
}

TEST(oCBulletSoftRope, EachEndHoldsOneJointAndNoJointOutlivesItsBodies)
{
    // A fastened end never sleeps, also once freed; fastening again frees the
    // first joint; a rope or a body that goes takes its joints along.
    for (int iCase = 0; iCase < 2; ++iCase)
    {
        SCOPED_TRACE(iCase == 0 ? "the rope goes first" : "the body goes first");
        oCBulletWorld oWorld;
        oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 3, 1.0f, 0.1f, 1.0f);
        oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
        pBox->SetEnabled(true);
        oCMatrix4 m4Frame;
        m4Frame.SetTranslation(oCVec3(0.0f, -0.5f, 0.0f));
        ASSERT_TRUE(pRope->AttachEnd(pBox, m4Frame));
        btRigidBody* pLast = AsBullet(pRope)->GetSegment(2);
        EXPECT_EQ(pLast->getActivationState(), DISABLE_DEACTIVATION);
        // Two links and one joint make 3. A second joint left beside the first would make 4.
        ASSERT_TRUE(pRope->AttachEnd(pBox, m4Frame));
        EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 3);
        pRope->DetachEnd();
        EXPECT_EQ(pLast->getActivationState(), DISABLE_DEACTIVATION);
        EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 2);
        ASSERT_TRUE(pRope->AttachEnd(pBox, m4Frame));
        // One box may hold both ends at once: two links and two joints.
        ASSERT_TRUE(pRope->AttachStart(pBox, m4Frame));
        EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 4);
        if (iCase == 0)
        {
            oWorld.DestroySoftRope(pRope);
            EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 0);
            // The box was fastened at both ends; this step would run into a joint left behind with
            // a freed segment.
            oWorld.Step(1.0f / 60.0f);
            oWorld.DestroyDynamicBox(pBox);
        }
        else
        {
            oWorld.DestroyDynamicBox(pBox);
            // The rope is told that its joints are gone. Had it kept the pointers, detaching or
            // destroying it later would free them a second time. Its two links are untouched.
            EXPECT_EQ(AsBullet(pRope)->GetEnd().m_pJoint, nullptr);
            EXPECT_EQ(AsBullet(pRope)->GetStart().m_pJoint, nullptr);
            EXPECT_EQ(oWorld.GetDynamicsWorld().getNumConstraints(), 2);
            oWorld.Step(1.0f / 60.0f);
            oWorld.DestroySoftRope(pRope);
        }
        EXPECT_EQ(oWorld.GetDynamicsWorld().getNumCollisionObjects(), 0);
    }
}

TEST(oCBulletSoftRope, HangsFromAFastenedBox)
{
    oCBulletWorld oWorld;
    oWorld.SetGravity(oCVec3(0.0f, -10.0f, 0.0f));
    oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 4, 0.5f, 0.1f, 0.5f);
    // The box holds still: infinite mass, still of the dynamic box class.
    oIDynamicBox* pHook = oWorld.CreateDynamicBox(oCPhysicFilter(0x0004, 0x0000), oPhysicInfiniteMass,
                                                  oCVec3(0.2f, 0.2f, 0.2f));
    pHook->SetPosition(oCVec3(0.0f, 5.0f, 0.0f));
    pHook->SetEnabled(true);
    // Laid out down from the hook: the first segment's joint end on the box.
    oCMatrix4 m4Down;
    // Turning both x and y round is a half turn about z. Reversing y alone would mirror the
    // matrix, which no rotation of a rigid body can represent.
    m4Down.m_afValues[5] = -1.0f;
    m4Down.m_afValues[0] = -1.0f;
    // The hook's bottom is at 5 - 0.2 = 4.8 and half a segment is 0.25, so the first centre at
    // 4.55 brings the joint end exactly to 4.8.
    m4Down.SetTranslationPart(oCVec3(0.0f, 5.0f - 0.2f - 0.25f, 0.0f));
    pRope->SetTransform(m4Down);
    // The box's frame turned as the rope is, at the box's bottom: the rope's
    // joint end meets it from below.
    oCMatrix4 m4Frame = m4Down;
    // This frame is in the hook's own space: -0.2 from its centre at 5 is again 4.8. Both sides of
    // the joint meet from the start, so the first step has no gap to pull shut.
    m4Frame.SetTranslationPart(oCVec3(0.0f, -0.2f, 0.0f));
    ASSERT_TRUE(pRope->AttachStart(pHook, m4Frame));
    for (int i = 0; i < 240; ++i)
        oWorld.Step(1.0f / 60.0f);
    oCMatrix4 m4End;
    // Hanging straight, the last centre is near 4.55 - 3 * 0.71 = 2.42. The bounds are 5 - 2.88 -
    // 0.5 = 1.62 and 4.0, while a rope in free fall for these four seconds would be about 80
    // lower.
    pRope->GetEndTransform(m4End);
    // Still hanging below the hook, not fallen away.
    EXPECT_GT(m4End.m_afValues[13], 5.0f - 4.0f * 0.72f - 0.5f);
    EXPECT_LT(m4End.m_afValues[13], 4.0f);
    oWorld.DestroySoftRope(pRope);
    oWorld.DestroyDynamicBox(pHook);
}
