// The guard in front of Bullet: every kind the world makes refuses a
// placement, scale, motion or size that is not finite or beyond the physics
// bound, leaves Bullet as it was and says it once for the object.
#include "Kernel/Diagnostics/ConsoleCaptureTestHelpers.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletStaticShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oPhysicGuard.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The first three are not finite. The rest are ordinary floats past the 1e7 bound; 2e7 is only
// twice the bound, so a test for finiteness alone would let it through.
const float s_afGuardHostile[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 1e30f, -3.4e38f, 2e7f};

// The three offsets differ and none is zero, so an object put back at the origin or with swapped
// axes cannot pass for one that stayed.
oCMatrix4 GuardPlacement()
{
    oCMatrix4 m4;
    m4.SetIdentity();
    m4.m_afValues[12] = 1.0f;
    m4.m_afValues[13] = 2.0f;
    m4.m_afValues[14] = 3.0f;
    return m4;
}

// Covers the origin and the nine basis elements, since a NaN in either spreads to whatever Bullet
// works out from the transform.
bool BulletTransformFinite(const btTransform& a_rTransform)
{
    const btVector3& v = a_rTransform.getOrigin();
    bool bFinite = std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            bFinite = bFinite && std::isfinite(a_rTransform.getBasis()[r][c]);
    return bFinite;
}

// Every hostile value in every component of a position, every element
// Bullet reads of a transform and every component of a scale: the object
// stays where it was with the scale it had.
void ExpectMovesRefused(oIRigidObject& a_rObject, const char* a_pName)
{
    SCOPED_TRACE(a_pName);
    // The capture must exist before the first refusal: the message comes once per object, so one
    // started later would miss it.
    oCConsoleCapture oConsole;
    const oCMatrix4 m4Good = GuardPlacement();
    a_rObject.SetTransform(m4Good);
    a_rObject.SetScale(oCVec3(1.0f, 1.0f, 1.0f));
    const btVector3 v3Scaling = a_rObject.GetCollisionObject()->getCollisionShape()->getLocalScaling();
    // Elements 3, 7, 11 and 15 are left out: they are the fixed 0, 0, 0, 1 of an affine matrix,
    // and Bullet's transform has no place for them.
    const int aiElements[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (float f : s_afGuardHostile)
        for (int k = 0; k < 3; ++k)
        {
            // One bad component sits among good ones, so the call must be refused as a whole and
            // not applied to the axes that are valid.
            float af[3] = {1.0f, 1.0f, 1.0f};
            af[k] = f;
            a_rObject.SetPosition(oCVec3(af[0], af[1], af[2]));
            a_rObject.SetScale(oCVec3(af[0], af[1], af[2]));
            for (int e : aiElements)
            {
                oCMatrix4 m4 = m4Good;
                m4.m_afValues[e] = f;
                a_rObject.SetTransform(m4);
            }
        }
    oCMatrix4 m4Read;
    a_rObject.GetTransform(m4Read);
    for (int e = 0; e < 16; ++e)
        EXPECT_EQ(m4Read.m_afValues[e], m4Good.m_afValues[e]) << "element " << e;
    // The scale lives in two places, the object's own field and Bullet's shape, and a refusal has
    // to leave both alone or they would disagree.
    EXPECT_EQ(a_rObject.m_v3Scale, oCVec3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(a_rObject.GetCollisionObject()->getCollisionShape()->getLocalScaling() == v3Scaling);
    EXPECT_TRUE(BulletTransformFinite(a_rObject.GetCollisionObject()->getWorldTransform()));
    // Said once for the object, whatever it was handed after.
    const std::string sSaid = oConsole.Take();
    // The loops above make 6 x 3 x 14 = 252 refused calls, yet one message is expected.
    EXPECT_EQ(oCConsoleCapture::Count(sSaid, "physics refused"), 1u) << sSaid;
    // A good move still goes through.
    a_rObject.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    // A refusal is not a lasting state: going quiet after the first message must not block later
    // good moves.
    EXPECT_EQ(a_rObject.GetCollisionObject()->getWorldTransform().getOrigin().x(), 4.0f);
}
} // namespace

TEST(oSPhysicGuard, TheCheckAcceptsFiniteValuesWithinTheBoundOnly)
{
    // The bound is inclusive: 1e7 and -1e7 themselves pass, and so does negative zero.
    const float afGood[] = {0.0f, -1e7f, 1e7f, 123.5f, -0.0f};
    EXPECT_TRUE(oSPhysicGuard::Accepts(afGood, 5));
    for (float f : s_afGuardHostile)
    {
        const float af[2] = {0.0f, f};
        EXPECT_FALSE(oSPhysicGuard::Accepts(af, 2)) << f;
    }
    float afSizes[2] = {1.0f, std::numeric_limits<float>::quiet_NaN()};
    oCConsoleCapture oConsole;
    // Sizes writes to the caller's array: one bad entry zeroes them all, so {1, NaN} becomes {0,
    // 0}, and the caller can go on to build an empty shape from it.
    EXPECT_FALSE(oSPhysicGuard::Sizes("Static box", afSizes, 2));
    EXPECT_EQ(afSizes[0], 0.0f);
    EXPECT_EQ(afSizes[1], 0.0f);
    const std::string sSaid = oConsole.Take();
    EXPECT_NE(sSaid.find("Static box"), std::string::npos) << sSaid;
}

TEST(oSPhysicGuard, EveryRigidKindKeepsItsPlacementAndScaleAgainstHostileValues)
{
    oCBulletWorld oWorld;
    oSTriangleMesh oMesh;
    oMesh.AddTriangle(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 1));
    const float afHeights[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    oSVolumeShape oBox;
    oBox.m_iKind = oSVolumeShape::Box;

    struct oSKind
    {
        const char* m_pName;
        oIRigidObject* m_pObject;
    };
    std::vector<oSKind> vKinds = {
        {"static box", oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr)},
        {"static sphere", oWorld.CreateStaticSphere(oPhysicFilterAll, 1.0f, nullptr)},
        {"static cylinder", oWorld.CreateStaticCylinder(oPhysicFilterAll, 1.0f, 1.0f, nullptr)},
        {"static capsule", oWorld.CreateStaticCapsule(oPhysicFilterAll, 1.0f, 1.0f, nullptr)},
        {"static convex", oWorld.CreateStaticConvex(oPhysicFilterAll, oMesh, nullptr)},
        {"static triangle mesh", oWorld.CreateStaticTriangleMesh(oPhysicFilterAll, oMesh, nullptr)},
        {"dynamic box", oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(1, 1, 1))},
        {"dynamic sphere", oWorld.CreateDynamicSphere(oPhysicFilterAll, 1.0f, 1.0f)},
        {"dynamic cylinder", oWorld.CreateDynamicCylinder(oPhysicFilterAll, 1.0f, 1.0f, 1.0f)},
        {"dynamic capsule", oWorld.CreateDynamicCapsule(oPhysicFilterAll, 1.0f, 1.0f, 1.0f)},
        {"dynamic convex", oWorld.CreateDynamicConvex(oPhysicFilterAll, 1.0f, oMesh)},
        {"ghost box", oWorld.CreateGhost(oPhysicFilterAll, oBox, nullptr)},
        {"terrain", oWorld.CreateTerrain(oPhysicFilterAll, afHeights, 2, 2, 0.0f, 3.0f, nullptr)},
    };
    for (const oSKind& r : vKinds)
    {
        ASSERT_NE(r.m_pObject, nullptr) << r.m_pName;
        // Enabling comes before the moves, so that they act on an object that takes part in the
        // simulation.
        r.m_pObject->SetEnabled(true);
        ExpectMovesRefused(*r.m_pObject, r.m_pName);
    }
    // The step makes Bullet use what it holds, so a bad value kept anywhere in a body's motion
    // would spread to its transform and show in the loop below.
    oWorld.Step(1.0f / 60.0f);
    for (const oSKind& r : vKinds)
    {
        EXPECT_TRUE(BulletTransformFinite(r.m_pObject->GetCollisionObject()->getWorldTransform())) << r.m_pName;
        oWorld.DestroyObject(r.m_pObject);
    }

    // The shape list the meta class makes, and the boxes it is given.
    oCBulletStaticShapeList oList;
    // The list lives on the stack and is only lent to the world, so it has to be removed at the
    // end of the test, before its destructor runs.
    oWorld.AddObject(&oList);
    ExpectMovesRefused(oList, "static shape list");
    oCConsoleCapture oConsole;
    for (float f : s_afGuardHostile)
    {
        oSPhysicBoxDescription oDescription;
        oDescription.m_m4Transform.SetIdentity();
        // Two boxes are tried per value, each with one fault: first corner B, then, with the
        // corner good again, the y offset of the transform. Neither may be added as a child.
        oDescription.m_v3CornerB = oCVec3(1.0f, f, 1.0f);
        oList.AddBox(oDescription);
        oDescription.m_v3CornerB = oCVec3(1.0f, 1.0f, 1.0f);
        oDescription.m_m4Transform.m_afValues[13] = f;
        oList.AddBox(oDescription);
    }
    EXPECT_EQ(oList.GetChildCount(), 0u);
    oWorld.RemoveObject(&oList);
}

TEST(oSPhysicGuard, HostileSizesMakeEmptyObjectsAndAreSaid)
{
    oCBulletWorld oWorld;
    using oFnMake = std::function<oIRigidObject*(float)>;
    // The makers return different interface types, which std::function converts to the common base
    // pointer. Each lambda puts f into a single size, so that size alone causes the refusal.
    struct oSMaker
    {
        const char* m_pKind;
        oFnMake m_fnMake;
    };
    const oSMaker aMakers[] = {
        {"Static box", [&](float f) { return oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, f, 1), nullptr); }},
        {"Static sphere", [&](float f) { return oWorld.CreateStaticSphere(oPhysicFilterAll, f, nullptr); }},
        {"Static cylinder", [&](float f) { return oWorld.CreateStaticCylinder(oPhysicFilterAll, 1, f, nullptr); }},
        {"Static capsule", [&](float f) { return oWorld.CreateStaticCapsule(oPhysicFilterAll, f, 1, nullptr); }},
        {"Dynamic box", [&](float f) { return oWorld.CreateDynamicBox(oPhysicFilterAll, 1, oCVec3(f, 1, 1)); }},
        {"Dynamic sphere", [&](float f) { return oWorld.CreateDynamicSphere(oPhysicFilterAll, 1, f); }},
        {"Dynamic cylinder", [&](float f) { return oWorld.CreateDynamicCylinder(oPhysicFilterAll, 1, f, 1); }},
        {"Dynamic capsule", [&](float f) { return oWorld.CreateDynamicCapsule(oPhysicFilterAll, 1, 1, f); }},
        {"Ghost sphere",
         [&](float f) {
             oSVolumeShape o;
             o.m_iKind = oSVolumeShape::Sphere;
             o.m_fSphereRadius = f;
             return oWorld.CreateGhost(oPhysicFilterAll, o, nullptr);
         }},
    };
    for (const oSMaker& r : aMakers)
        for (float f : s_afGuardHostile)
        {
            SCOPED_TRACE(std::string(r.m_pKind) + " " + std::to_string(f));
            // A new capture for each object makes the count of one below belong to this object and
            // not to the whole run of 9 x 6 = 54.
            oCConsoleCapture oConsole;
            oIRigidObject* pObject = r.m_fnMake(f);
            // A refused size still yields an object, not a null pointer; it is empty but can be
            // enabled and destroyed like the others.
            ASSERT_NE(pObject, nullptr);
            pObject->SetEnabled(true);
            // In the broadphase with finite bounds near the origin.
            btVector3 v3Min, v3Max;
            // Sizes taken as zero leave only a small box about the origin, within length 1. NaN
            // bounds would fail as well, since a comparison with NaN is false.
            pObject->GetCollisionObject()->getCollisionShape()->getAabb(
                pObject->GetCollisionObject()->getWorldTransform(), v3Min, v3Max);
            EXPECT_LE(v3Max.length(), 1.0f);
            EXPECT_LE(v3Min.length(), 1.0f);
            const std::string sSaid = oConsole.Take();
            EXPECT_EQ(oCConsoleCapture::Count(sSaid, "physics refused"), 1u) << sSaid;
            EXPECT_NE(sSaid.find(r.m_pKind), std::string::npos) << sSaid;
            oWorld.DestroyObject(pObject);
        }
    oWorld.Step(1.0f / 60.0f);
}

TEST(oSPhysicGuard, MotionsCharactersAndRopesRefuseHostileValues)
{
    oCBulletWorld oWorld;
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(1, 1, 1));
    pBox->SetEnabled(true);
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.3f);
    // Ten units along x keep the character clear of the box at the origin and the rope near (1, 2,
    // 3), so contacts with them cannot move it during the step.
    pCharacter->SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    oISoftRope* pRope = oWorld.CreateSoftRope(oPhysicFilterAll, 3, 1.0f, 0.1f, 1.0f);
    pRope->SetTransform(GuardPlacement());
    oCConsoleCapture oConsole;
    for (float f : s_afGuardHostile)
    {
        const oCVec3 v3(0.0f, f, 0.0f);
        pBox->SetLinearVelocity(v3);
        pBox->ApplyCentralForce(v3);
        // Force and point are spoiled in turn, since a good force at a bad point would still give
        // a bad torque.
        pBox->ApplyForce(v3, oCVec3());
        pBox->ApplyForce(oCVec3(0, 1, 0), v3);
        pBox->ApplyCentralImpulse(v3);
        pBox->ApplyImpulse(v3, oCVec3());
        pCharacter->SetPosition(v3);
        pCharacter->SetRotation(oCQuaternion(f, 0.0f, 0.0f, 1.0f));
        pCharacter->SetVelocityForTimeInterval(v3, 1.0f);
        pCharacter->SetVelocityForTimeInterval(oCVec3(1, 0, 0), f);
        oCMatrix4 m4 = GuardPlacement();
        // Element 5 belongs to the rotation part, so these calls must be refused although their
        // translation is good.
        m4.m_afValues[5] = f;
        pCharacter->SetTransform(m4);
        pRope->SetTransform(m4);
        pRope->SetStartTransform(m4);
        pRope->SetEndTransform(m4);
    }
    // A rope laid out so that its far end leaves the bound.
    oCMatrix4 m4Far = GuardPlacement();
    // Each element passes by itself: 9.9999e6 is 100 below the bound and 1e6 is well inside it.
    // The stretched y axis is what carries the rope out, so the refusal must rest on the placed
    // points and not on the matrix elements.
    m4Far.m_afValues[13] = 9.9999e6f;
    m4Far.m_afValues[5] = 1e6f;
    pRope->SetTransform(m4Far);
    const std::string sSaid = oConsole.Take();
    EXPECT_EQ(oCConsoleCapture::Count(sSaid, "physics refused"), 3u) << sSaid;
    oWorld.Step(1.0f / 60.0f);
    // Comparing a value with itself fails only for NaN. The next line leaves room for gravity: at
    // 10 units per second squared, one step adds about 0.17.
    EXPECT_EQ(pBox->GetLinearVelocity().m_fY, pBox->GetLinearVelocity().m_fY);
    EXPECT_LT(std::fabs(pBox->GetLinearVelocity().m_fY), 1.0f);
    oCVec3 v3Feet;
    pCharacter->GetPosition(v3Feet);
    EXPECT_NEAR(v3Feet.m_fX, 10.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(v3Feet.m_fY));
    oCMatrix4 m4Start;
    pRope->GetStartTransform(m4Start);
    EXPECT_TRUE(std::isfinite(m4Start.m_afValues[5]));
    // The start is still near the height of 2 given at the beginning, so the far layout was not
    // taken up.
    EXPECT_LT(std::fabs(m4Start.m_afValues[13]), 10.0f);
    oWorld.DestroySoftRope(pRope);
    oWorld.DestroyCharacter(pCharacter);
    oWorld.DestroyDynamicBox(pBox);
}

TEST(oSPhysicGuard, AHeightFieldScaleSpanningBeyondTheBoundIsRefused)
{
    oCBulletWorld oWorld;
    // A width of 100 samples has 99 steps between them, so a scale of 2e5 spans 1.98e7, past the
    // bound, though 2e5 alone is inside it.
    std::vector<float> vfHeights(100 * 2, 0.0f);
    oIPhysicTerrain* pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, vfHeights.data(), 100, 2, 0.0f, 0.0f, nullptr);
    ASSERT_NE(pTerrain, nullptr);
    oCConsoleCapture oConsole;
    // Each step within the bound, the 99 steps across not.
    pTerrain->SetHorizontalScale(2e5f, 1.0f);
    // Here the span overflows as well: 99 x 3.3e37 is about 3.3e39, above the largest float.
    pTerrain->SetHorizontalScale(3.3e37f, 1.0f);
    pTerrain->SetHorizontalScale(1.0f, std::numeric_limits<float>::quiet_NaN());
    const btVector3& v3Scaling = pTerrain->GetCollisionObject()->getCollisionShape()->getLocalScaling();
    EXPECT_EQ(v3Scaling.x(), 1.0f);
    EXPECT_EQ(v3Scaling.z(), 1.0f);
    pTerrain->SetHorizontalScale(2.0f, 3.0f);
    EXPECT_EQ(pTerrain->GetCollisionObject()->getCollisionShape()->getLocalScaling().x(), 2.0f);
    // Three refusals give one message, and the good scale adds none.
    EXPECT_EQ(oCConsoleCapture::Count(oConsole.Take(), "physics refused"), 1u);
    oWorld.DestroyTerrain(pTerrain);
}

TEST(oSPhysicGuard, QueriesWithHostilePointsFindNothingAndAreSaidOnceAWorld)
{
    oCBulletWorld oWorld;
    oIStaticBox* pBox = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(10, 10, 10), nullptr);
    pBox->SetEnabled(true);
    oWorld.Step(1.0f / 60.0f);
    struct oSHits
    {
        // The queries hand the user pointer back to these callbacks, which cast it without a
        // check, so the pointer passed along must be an oSHits.
        int m_iCount = 0;
        static void OnRay(oIPhysicObject*, const oCVec3&, float, void* a_p) { ++static_cast<oSHits*>(a_p)->m_iCount; }
        static void OnAabb(oIPhysicObject*, void* a_p) { ++static_cast<oSHits*>(a_p)->m_iCount; }
    };
    oSHits oGood;
    oWorld.RayTest(oPhysicFilterAll, oCVec3(0, 100, 0), oCVec3(0, -100, 0), &oSHits::OnRay, &oGood, false);
    // Without this certain hit the count of zero below would prove nothing, as the box might
    // simply not be found.
    ASSERT_EQ(oGood.m_iCount, 1);
    oCConsoleCapture oConsole;
    oSHits oHits;
    for (float f : s_afGuardHostile)
    {
        oWorld.RayTest(oPhysicFilterAll, oCVec3(0, 100, 0), oCVec3(0, f, 0), &oSHits::OnRay, &oHits, false);
        oWorld.RayTest(oPhysicFilterAll, oCVec3(f, 100, 0), oCVec3(0, -100, 0), &oSHits::OnRay, &oHits, false);
        oWorld.AabbQuery(oPhysicFilterAll, oCVec3(-1, f, -1), oCVec3(1, 1, 1), &oSHits::OnAabb, &oHits);
        oCMatrix4 m4Start = GuardPlacement(), m4End = GuardPlacement();
        m4End.m_afValues[13] = f;
        oWorld.BoxTest(oPhysicFilterAll, oCVec3(1, 1, 1), m4Start, m4End, &oSHits::OnRay, &oHits);
        oWorld.BoxTest(oPhysicFilterAll, oCVec3(1, f, 1), m4Start, m4Start, &oSHits::OnRay, &oHits);
        oCVec3 v3Point;
        // With f = 2e7 the ray is finite and runs straight down through the box, so false here
        // means a refusal and not a miss.
        EXPECT_FALSE(oWorld.RayTestClosest(oPhysicFilterAll, oCVec3(0, f, 0), oCVec3(0, -100, 0), &v3Point, nullptr,
                                           nullptr));
    }
    EXPECT_EQ(oHits.m_iCount, 0);
    const std::string sSaid = oConsole.Take();
    // The queries have no object of their own to speak for, so the world says it once for all 6 x
    // 6 = 36 of them.
    EXPECT_EQ(oCConsoleCapture::Count(sSaid, "physics refused"), 1u) << sSaid;
    oWorld.DestroyStaticBox(pBox);
}

TEST(oSPhysicGuard, MassesFrictionsGravitiesAndStepsRefuseHostileValues)
{
    oCBulletWorld oWorld;
    oWorld.SetGravity(oCVec3(0.0f, -10.0f, 0.0f));
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 2.0f, oCVec3(1, 1, 1));
    pBox->SetFriction(0.5f);
    pBox->SetRestitution(0.25f);
    pBox->SetEnabled(true);
    oIPhysicCharacter* pCharacter = oWorld.CreateCharacter(oPhysicFilterAll, 0.5f, 2.0f, 0.3f);
    pCharacter->SetGravity(9.0f);
    pCharacter->SetFallSpeed(50.0f);
    oIStaticBox* pStatic = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr);
    pStatic->SetFriction(0.5f);
    oCConsoleCapture oConsole;
    // The mass condition is a negated >= because comparisons with NaN are false: NaN goes on to
    // SetMass, whereas f < oPhysicInfiniteMass would skip it.
    for (float f : s_afGuardHostile)
    {
        // (+infinity is the infinite mass: a static body, not a refusal.)
        if (!(f >= oPhysicInfiniteMass))
            pBox->SetMass(f);
        pBox->SetFriction(f);
        pBox->SetRestitution(f);
        pBox->SetDamping(f, 0.0f);
        pBox->SetGravity(f);
        pStatic->SetFriction(f);
        pStatic->SetRestitution(f);
        pCharacter->SetGravity(f);
        pCharacter->SetFallSpeed(f);
        pCharacter->SetJumpSpeed(f);
        pCharacter->SetMaxJumpHeight(f);
        pCharacter->SetMaxSlope(f);
        oWorld.SetGravity(oCVec3(f, -10.0f, 0.0f));
        // A refused step must not advance the world: with a gravity of -10 the box is still
        // expected at exactly the origin.
        oWorld.Step(f);
    }
    EXPECT_FLOAT_EQ(pBox->GetMass(), 2.0f);
    EXPECT_EQ(pBox->GetFriction(), 0.5f);
    EXPECT_EQ(pBox->GetRestitution(), 0.25f);
    EXPECT_EQ(pStatic->GetFriction(), 0.5f);
    EXPECT_EQ(pCharacter->GetGravity(), 9.0f);
    EXPECT_EQ(pCharacter->GetFallSpeed(), 50.0f);
    EXPECT_EQ(oWorld.GetGravity(), oCVec3(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(pBox->GetPosition(), oCVec3());
    // Said once for each object and once for the world.
    EXPECT_EQ(oCConsoleCapture::Count(oConsole.Take(), "physics refused"), 4u);
    // The infinite mass is still the static body.
    pBox->SetMass(oPhysicInfiniteMass);
    EXPECT_EQ(pBox->GetInverseMass(), 0.0f);
    // A body made with a mass the guard refuses is static, said.
    for (float f : s_afGuardHostile)
    {
        // Only +infinity is skipped here, which leaves five values and so five messages below, one
        // for each new sphere.
        if (f >= oPhysicInfiniteMass)
            continue;
        oIDynamicSphere* pSphere = oWorld.CreateDynamicSphere(oPhysicFilterAll, f, 1.0f);
        // A refused mass is taken as infinite, so its inverse is 0, while the radius stays 1:
        // unlike a bad size, it does not empty the shape.
        EXPECT_EQ(pSphere->GetInverseMass(), 0.0f) << f;
        EXPECT_EQ(pSphere->GetRadius(), 1.0f) << f;
        oWorld.DestroyDynamicSphere(pSphere);
    }
    // The earlier Take already removed the first four messages, so this counts the spheres alone,
    // and the accepted infinite mass adds none.
    EXPECT_EQ(oCConsoleCapture::Count(oConsole.Take(), "physics refused"), 5u);
    oWorld.Step(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(pBox->GetPosition().m_fY));
    oWorld.DestroyStaticBox(pStatic);
    oWorld.DestroyCharacter(pCharacter);
    oWorld.DestroyDynamicBox(pBox);
}
