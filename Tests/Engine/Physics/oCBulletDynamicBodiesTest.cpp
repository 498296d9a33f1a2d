/*
 * Creates bodies through the world, drives them through their interfaces and checks the result
 * there or on the Bullet object underneath. Each test owns its world and hands bodies back to it
 * before it goes out of scope. Bodies that must fall under gravity are enabled before the world is
 * stepped.
 */
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <memory>

TEST(oCBulletDynamicBodies, MassesReadBackAsInfiniteAboveAThousandAndTheInfiniteMassIsStatic)
{
    oCBulletWorld oWorld;
    struct oSCase
    {
        float m_fMass;
        float m_fInverse;
        float m_fRead;
    };
    // The limit is exclusive: 1000 reads back as 1000, while 2000 reads as infinite yet keeps the
    // inverse 1/2000, so only the infinite mass gives a zero inverse.
    const oSCase aCases[] = {{oPhysicInfiniteMass, 0.0f, oPhysicInfiniteMass},
                             {2000.0f, 1.0f / 2000.0f, oPhysicInfiniteMass},
                             {1000.0f, 1.0f / 1000.0f, 1000.0f},
                             {2.0f, 0.5f, 2.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fMass);
        oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, rCase.m_fMass, 1.0f);
        EXPECT_FLOAT_EQ(pSphere->GetInverseMass(), rCase.m_fInverse);
        EXPECT_FLOAT_EQ(pSphere->GetMass(), rCase.m_fRead);
        oWorld.DestroyDynamicSphere(pSphere);
    }
    // Given the infinite mass later, a body becomes static as at construction.
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(1, 1, 1));
    pBox->SetMass(oPhysicInfiniteMass);
    EXPECT_EQ(pBox->GetInverseMass(), 0.0f);
    pBox->SetEnabled(true);
    pBox->ApplyCentralImpulse(oCVec3(0, 100, 0));
    oWorld.Step(0.1f);
    // Neither the impulse nor gravity moves the enabled box, because a zero inverse mass turns
    // both into no velocity.
    EXPECT_EQ(pBox->GetPosition().m_fY, 0.0f);
    oWorld.DestroyDynamicBox(pBox);
}

TEST(oCBulletDynamicBodies, DampingIsClampedAndLockedAxesDoNotMove)
{
    oCBulletWorld oWorld;
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(1, 1, 1));
    pBox->SetDamping(1.5f, -0.2f);
    btRigidBody* pBody = static_cast<btRigidBody*>(pBox->GetCollisionObject());
    EXPECT_EQ(pBody->getLinearDamping(), 1.0f);
    EXPECT_EQ(pBody->getAngularDamping(), 0.0f);
    pBox->SetDamping(0.0f, 0.0f);
    pBox->SetLinearAxes(true, false, true);
    // Bullet multiplies impulses by the linear factor, so a factor of 0 locks Y while the mass
    // stays 1: 10 along Y gives no speed, 3 along X gives 3.
    EXPECT_EQ(pBody->getInvMass() * pBody->getLinearFactor().y(), 0.0f);
    pBox->ApplyCentralImpulse(oCVec3(0, 10, 0));
    EXPECT_EQ(pBox->GetLinearVelocity().m_fY, 0.0f);
    pBox->ApplyCentralImpulse(oCVec3(3, 0, 0));
    EXPECT_FLOAT_EQ(pBox->GetLinearVelocity().m_fX, 3.0f);
    oWorld.DestroyDynamicBox(pBox);
}

TEST(oCBulletDynamicBodies, SizesAndScalesPerKind)
{
    oCBulletWorld oWorld;
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(1, 3, 2));
    oCVec3 v3;
    pBox->GetSize(v3);
    // Creation takes half extents and GetSize returns full ones: (1, 3, 2) becomes (2, 6, 4).
    EXPECT_FLOAT_EQ(v3.m_fX, 2.0f);
    EXPECT_FLOAT_EQ(v3.m_fY, 6.0f);
    EXPECT_FLOAT_EQ(v3.m_fZ, 4.0f);
    pBox->EnableContinuousCollision(true);
    const btCollisionObject* pBody = pBox->GetCollisionObject();
    // The radius follows the largest half extent: 3 * 1.732 = 5.196. An exact root of 3 would give
    // 5.19615, outside the tolerance of 1e-4. The threshold of 0.6 is a fifth of that same 3.
    EXPECT_NEAR(pBody->getCcdSweptSphereRadius(), 5.196f, 1e-4f);
    EXPECT_NEAR(pBody->getCcdMotionThreshold(), 0.6f, 1e-5f);

    oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, 1.0f, 1.0f);
    // Round shapes scale uniformly by X: (2, 3, 4) is stored as 2 on Z too, and the radius goes
    // from 1 to 2.
    pSphere->SetScale(oCVec3(2, 3, 4));
    EXPECT_FLOAT_EQ(pSphere->GetRadius(), 2.0f);
    EXPECT_EQ(pSphere->m_v3Scale.m_fZ, 2.0f);
    oIDynamicCapsule* pCapsule = oWorld.CreateDynamicCapsule(oPhysicFilterAll, 1.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(pCapsule->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(pCapsule->GetHeight(), 1.0f);
    pCapsule->SetScale(oCVec3(2, 3, 4));
    EXPECT_EQ(pCapsule->m_v3Scale.m_fZ, 2.0f);
    oIDynamicCylinder* pCylinder = oWorld.CreateDynamicCylinder(oPhysicFilterAll, 1.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(pCylinder->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(pCylinder->GetHalfHeight(), 2.0f);
    oSTriangleMesh oMesh;
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oIDynamicConvex* pConvex = oWorld.CreateDynamicConvex(oPhysicFilterAll, 5.0f, oMesh);
    // A convex body reads back mass 1 whatever differs in the 5 passed here, and its scale stays 1
    // after SetScale.
    EXPECT_FLOAT_EQ(pConvex->GetMass(), 1.0f);
    pConvex->SetScale(oCVec3(3, 3, 3));
    EXPECT_EQ(pConvex->m_v3Scale.m_fX, 1.0f);
    oCMatrix4 m4;
    pConvex->GetTransform(m4);
    EXPECT_EQ(m4.m_afValues[0], 1.0f);
    EXPECT_EQ(m4.m_afValues[15], 1.0f);
    oWorld.DestroyDynamicBox(pBox);
    oWorld.DestroyDynamicSphere(pSphere);
    oWorld.DestroyDynamicCapsule(pCapsule);
    oWorld.DestroyDynamicCylinder(pCylinder);
    oWorld.DestroyDynamicConvex(pConvex);
}

TEST(oCBulletDynamicBodies, DisabledActivationIsKeptAndOtherStatesWake)
{
    oCBulletWorld oWorld;
    oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, 1.0f, 1.0f);
    btCollisionObject* pBody = pSphere->GetCollisionObject();
    for (int iState : {DISABLE_DEACTIVATION, DISABLE_SIMULATION})
    {
        SCOPED_TRACE(iState);
        // Bullet's setActivationState leaves both disabled states alone, so only the forced call
        // can move from one to the other on the second pass, or to sleeping after the loop.
        pBody->forceActivationState(iState);
        pSphere->Activate();
        pSphere->Deactivate();
        pSphere->ApplyCentralForce(oCVec3(1, 0, 0));
        pSphere->SetLinearVelocity(oCVec3(1, 0, 0));
        EXPECT_EQ(pBody->getActivationState(), iState);
    }
    pBody->forceActivationState(ISLAND_SLEEPING);
    pSphere->ApplyImpulse(oCVec3(0, 1, 0), oCVec3(0, 0, 0));
    EXPECT_EQ(pBody->getActivationState(), ACTIVE_TAG);
    pSphere->Deactivate();
    EXPECT_EQ(pBody->getActivationState(), WANTS_DEACTIVATION);
    oWorld.DestroyDynamicSphere(pSphere);
}

TEST(oCBulletDynamicBodies, ABoxKeepsItsOwnGravityWhetherSetBeforeOrAfterEnabling)
{
    for (bool bBefore : {true, false})
    {
        SCOPED_TRACE(bBefore ? "before" : "after");
        oCBulletWorld oWorld;
        oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
        // Adding a body to a Bullet world can overwrite its gravity with the world's, so the order
        // of the two calls matters and both are tried.
        if (bBefore)
            pBox->SetGravity(2.0f);
        pBox->SetEnabled(true);
        if (!bBefore)
            pBox->SetGravity(2.0f);
        oWorld.Step(0.5f);
        // A positive gravity pulls down: 2 * 0.5 s gives -1 on Y.
        EXPECT_NEAR(pBox->GetLinearVelocity().m_fY, -1.0f, 1e-4f);
        oWorld.DestroyDynamicBox(pBox);
    }
    // Without a gravity of its own, a body takes the world's.
    oCBulletWorld oWorld;
    oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, 1.0f, 0.5f);
    pSphere->SetEnabled(true);
    oWorld.Step(0.5f);
    // The world's own gravity gives -5 after the same 0.5 s, which is 10 downwards.
    EXPECT_NEAR(pSphere->GetLinearVelocity().m_fY, -5.0f, 1e-4f);
    oWorld.DestroyDynamicSphere(pSphere);
}
