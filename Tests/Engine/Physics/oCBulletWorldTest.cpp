/*
 * Checks the Bullet world through the engine's interface and then looks at Bullet's own state: how
 * time is stepped, when objects enter and leave, what a copy carries over and what the debug
 * drawer passes on. Three helpers make this visible: a tick callback records the internal steps, a
 * ray through the origin shows whether something there can be hit, and a recording drawer counts
 * what is drawn. Creating an object only ties it to its world; it enters Bullet when enabled, with
 * the filter it has then.
 */
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Scene/oSVolumeShape.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The lengths of Bullet's internal steps during one world step.
struct oSWorldTickRecorder
{
    std::vector<float> m_vfSteps;

    // Static because Bullet takes a plain function pointer; the recorder is found again through
    // the world's user info, which setInternalTickCallback fills. Bullet calls this once per
    // internal step.
    static void OnTick(btDynamicsWorld* a_pWorld, btScalar a_fStep)
    {
        static_cast<oSWorldTickRecorder*>(a_pWorld->getWorldUserInfo())->m_vfSteps.push_back(a_fStep);
    }
    // The world keeps the address of this recorder, so it must stay alive for as long as the world
    // is stepped.
    void Watch(oCBulletWorld& a_rWorld)
    {
        a_rWorld.GetDynamicsWorld().setInternalTickCallback(&OnTick, this);
    }
};

// Whether a ray from above to below the origin hits a collision object with
// this filter.
bool WorldRayHits(oCBulletWorld& a_rWorld, std::uint16_t a_u16Group = 0xFFFF, std::uint16_t a_u16Mask = 0xFFFF)
{
    const btVector3 v3From(0.0f, 10.0f, 0.0f), v3To(0.0f, -10.0f, 0.0f);
    btCollisionWorld::ClosestRayResultCallback oResult(v3From, v3To);
    // Bullet checks both ways: the ray's group against the object's mask, and the object's group
    // against the ray's mask. An object of group 0 fails the second check even when every mask bit
    // is set.
    oResult.m_collisionFilterGroup = a_u16Group;
    oResult.m_collisionFilterMask = a_u16Mask;
    a_rWorld.GetDynamicsWorld().rayTest(v3From, v3To, oResult);
    return oResult.hasHit();
}

// Counts what the Bullet drawer hands on.
class oCRecordingDebugDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_cLast = a_cColor;
    }
    // Adds up points rather than calls, so a closed outline can be told from an open one.
    void DrawLineStrip(const oCVec3*, uint32_t a_uCount, const oCColor&, float) override { m_uStripPoints += a_uCount; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uSpheres; }
    void DrawAlignedBox(const oCBox3&, const oCColor&, float) override { ++m_uBoxes; }
    void DrawPlacedBox(const oCVec3&, const oCVec3&, const oCMatrix4&, const oCColor&) override { ++m_uBoxes; }

    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    oCColor m_cLast;
    std::uint32_t m_uStripPoints = 0;
    std::uint32_t m_uSpheres = 0;
    std::uint32_t m_uBoxes = 0;
};

// With 0 sub-steps the world takes one step of exactly the delta given to Step. The pointer lets a
// test end the world before its scope does.
std::unique_ptr<oCBulletWorld> MakeWorld(float a_fStep = oCBulletWorld::DefaultFixedStep, int a_iSubSteps = 0,
                                         bool a_bStretch = false)
{
    return std::make_unique<oCBulletWorld>(a_fStep, a_iSubSteps, a_bStretch);
}
} // namespace

TEST(oCBulletWorld, StepsAsItWasBuilt)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iSubSteps;
        bool m_bStretch;
        bool m_bEnabled;
        float m_fDelta;
        std::vector<float> m_vfExpected;
    };
    // Three fixed steps cover 3/60 = 0.05 s. A delta of 0.1 exceeds that, so stretching makes each
    // step 0.1 / 3, while without it three steps of 1/60 run and the rest is not simulated. A
    // delta of 0.04 fits: 0.04 * 60 = 2.4 gives two whole steps. With 0 sub-steps the fixed step
    // is not used at all.
    const oSCase aCases[] = {
        {"default: one step of the delta", 0, false, true, 0.1f, {0.1f}},
        {"stretched over 3 sub-steps", 3, true, true, 0.1f, {0.1f / 3, 0.1f / 3, 0.1f / 3}},
        {"short frame keeps the fixed step", 3, true, true, 0.04f, {1.0f / 60, 1.0f / 60}},
        {"sub-steps without stretch", 3, false, true, 0.1f, {1.0f / 60, 1.0f / 60, 1.0f / 60}},
        {"disabled world", 0, false, false, 0.1f, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::unique_ptr<oCBulletWorld> pWorld = MakeWorld(1.0f / 60, rCase.m_iSubSteps, rCase.m_bStretch);
        pWorld->SetEnabled(rCase.m_bEnabled);
        oSWorldTickRecorder oTicks;
        // The callback must be in place before Step, or the steps go unrecorded and the sizes
        // differ.
        oTicks.Watch(*pWorld);
        pWorld->Step(rCase.m_fDelta);
        ASSERT_EQ(oTicks.m_vfSteps.size(), rCase.m_vfExpected.size());
        for (size_t i = 0; i < oTicks.m_vfSteps.size(); ++i)
            EXPECT_NEAR(oTicks.m_vfSteps[i], rCase.m_vfExpected[i], 1e-6f);
    }
}

TEST(oCBulletWorld, GravityIsBulletsUntilSet)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    EXPECT_EQ(pWorld->GetGravity().m_fY, -10.0f);
    pWorld->SetGravity(oCVec3(0.0f, -9.81f, 1.0f));
    EXPECT_FLOAT_EQ(pWorld->GetGravity().m_fY, -9.81f);
    EXPECT_FLOAT_EQ(pWorld->GetGravity().m_fZ, 1.0f);
}

TEST(oCBulletWorld, AnObjectCollidesOnlyOnceEnabledWithTheFilterOfThatMoment)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    oIStaticBox* pBox = pWorld->CreateStaticBox(oCPhysicFilter(0x0001, 0xFFFF), oCVec3(1, 1, 1), nullptr);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetWorld(), pWorld.get());
    EXPECT_EQ(pBox->GetStoredKind(), 0);
    EXPECT_FALSE(pBox->IsEnabled());
    EXPECT_FALSE(WorldRayHits(*pWorld));
    // The box already knows its world, yet Bullet has not been given it.
    EXPECT_EQ(pWorld->GetDynamicsWorld().getNumCollisionObjects(), 0);

    pBox->SetEnabled(true);
    EXPECT_TRUE(WorldRayHits(*pWorld));

    // The new filter waits for the next enabling.
    pBox->SetCollisionFilter(oCPhysicFilter(0x0000, 0xFFFF));
    EXPECT_TRUE(WorldRayHits(*pWorld));
    pBox->UpdateEnabled(true); // no change: stays as it was
    EXPECT_TRUE(WorldRayHits(*pWorld));
    // Bullet takes the filter when an object is added, so the box has to leave and enter again
    // before group 0 has an effect.
    pBox->SetEnabled(false);
    pBox->SetEnabled(true);
    // Group 0: in the world, colliding with nothing.
    EXPECT_EQ(pWorld->GetDynamicsWorld().getNumCollisionObjects(), 1);
    EXPECT_FALSE(WorldRayHits(*pWorld));

    // Destroyed while still enabled, so this has to take the box out of Bullet as well as out of
    // the world's own list.
    pWorld->DestroyStaticBox(pBox);
    EXPECT_EQ(pWorld->GetDynamicsWorld().getNumCollisionObjects(), 0);
    EXPECT_EQ(pWorld->GetObjects().Count(), 0u);
}

TEST(oCBulletWorld, StaticOptionsGiveExactlyOneCollisionFlag)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    const oSStaticOptions oKinematic{true, false};
    oIStaticSphere* pStatic = pWorld->CreateStaticSphere(oPhysicFilterAll, 1.0f, nullptr);
    oIStaticSphere* pKinematic = pWorld->CreateStaticSphere(oPhysicFilterAll, 1.0f, &oKinematic);
    // In Bullet 1 marks a static object and 2 a kinematic one. A new collision object starts as
    // static, so the kinematic flag must replace that bit; adding it would give 3.
    EXPECT_EQ(pStatic->GetCollisionObject()->getCollisionFlags(), 1);
    EXPECT_EQ(pKinematic->GetCollisionObject()->getCollisionFlags(), 2);
    // The user pointer is a void pointer, so it must be stored as oIPhysicObject* and read back as
    // that same type; another base class could have a different address.
    EXPECT_EQ(pStatic->GetCollisionObject()->getUserPointer(), static_cast<oIPhysicObject*>(pStatic));
    pWorld->DestroyStaticSphere(pStatic);
    pWorld->DestroyStaticSphere(pKinematic);
}

TEST(oCBulletWorld, DescriptionsMakeTheirKindAndAConeAnUnknownKindACylinder)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    struct oSCase
    {
        std::int32_t m_iShapeKind;
        oSPhysicObjectKind m_eKind;
        bool m_bWarns;
    };
    const oSCase aCases[] = {
        {oSVolumeShape::Box, oSPhysicObjectKind::StaticBox, false},
        {oSVolumeShape::Sphere, oSPhysicObjectKind::StaticSphere, false},
        {oSVolumeShape::Cylinder, oSPhysicObjectKind::StaticCylinder, false},
        {oSVolumeShape::Capsule, oSPhysicObjectKind::StaticCapsule, false},
        {oSVolumeShape::Cone, oSPhysicObjectKind::StaticCylinder, true},
        {5, oSPhysicObjectKind::StaticCylinder, true},
        {-1, oSPhysicObjectKind::StaticCylinder, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iShapeKind);
        oSVolumeShape oShape;
        oShape.m_iKind = rCase.m_iShapeKind;
        // Bullet's default margin of 0.04 comes off each size: 0.75 - 0.04 = 0.71 and 2.0 - 0.04 =
        // 1.96.
        oShape.m_fCylinderRadius = 0.75f;
        oShape.m_fCylinderHalfHeight = 2.0f;
        testing::internal::CaptureStdout();
        oIRigidObject* pObject = pWorld->CreateStatic(oPhysicFilterAll, oShape, nullptr);
        const std::string sOut = testing::internal::GetCapturedStdout();
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->GetKind(), rCase.m_eKind);
        // Works in both directions: the fallback to a cylinder must warn, and a kind made as asked
        // must stay silent.
        EXPECT_EQ(sOut.find("Warning:") != std::string::npos, rCase.m_bWarns) << sOut;
        if (rCase.m_eKind == oSPhysicObjectKind::StaticCylinder)
        {
            oIStaticCylinder* pCylinder = static_cast<oIStaticCylinder*>(pObject);
            // Sizes without Bullet's margin.
            EXPECT_FLOAT_EQ(pCylinder->GetRadius(), 0.71f);
            EXPECT_FLOAT_EQ(pCylinder->GetHalfHeight(), 1.96f);
        }
        pWorld->DestroyStatic(pObject);
    }
}

TEST(oCBulletWorld, TransformsAreOpenGLOrderCopies)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    oIStaticBox* pBox = pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(1, 2, 3), nullptr);
    // A quarter turn about Y, a translation, and junk where no placement lives.
    const float afIn[16] = {0, 0, -1, 7, 0, 1, 0, 8, 1, 0, 0, 9, 4, 5, 6, 3};
    // Elements 3, 7, 11 and 15 hold 7, 8, 9 and 3, which a rigid placement has no room for; they
    // must come back as 0, 0, 0 and 1.
    pBox->SetTransform(oCMatrix4(afIn));
    oCMatrix4 m4Out;
    pBox->GetTransform(m4Out);
    const float afExpected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m4Out.m_afValues[i], afExpected[i]) << i;

    pBox->SetPosition(oCVec3(-1, -2, -3));
    pBox->GetTransform(m4Out);
    EXPECT_FLOAT_EQ(m4Out.m_afValues[2], -1.0f); // rotation kept
    EXPECT_FLOAT_EQ(m4Out.m_afValues[12], -1.0f);
    EXPECT_FLOAT_EQ(m4Out.m_afValues[14], -3.0f);

    pBox->SetScale(oCVec3(2, 3, 4));
    pBox->GetScaledTransform(m4Out);
    // Each axis is multiplied by its own factor: -1 * 2 = -2 on the first, 1 * 3 = 3 on the second
    // and 1 * 4 = 4 on the third.
    EXPECT_FLOAT_EQ(m4Out.m_afValues[2], -2.0f);
    EXPECT_FLOAT_EQ(m4Out.m_afValues[5], 3.0f);
    EXPECT_FLOAT_EQ(m4Out.m_afValues[8], 4.0f);
    EXPECT_FLOAT_EQ(m4Out.m_afValues[13], -2.0f); // translation unscaled
    EXPECT_FLOAT_EQ(m4Out.m_afValues[15], 1.0f);
    pWorld->DestroyStaticBox(pBox);
}

TEST(oCBulletWorld, ACopyOfAnObjectHasBulletObjectsOfItsOwnOutsideAnyWorld)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    const oSStaticOptions oKinematic{true, false};
    oIStaticBox* pBox = pWorld->CreateStaticBox(oCPhysicFilter(3, 5), oCVec3(1, 1, 1), &oKinematic);
    pBox->SetPosition(oCVec3(0, 4, 0));
    pBox->SetFriction(0.25f);
    pBox->SetEnabled(true);
    // The copy takes over settings (flags, friction, filter, placement) but not membership: the
    // original is enabled in a world, the copy is neither. It can live on the stack because no
    // world refers to it.
    oCBulletStaticBox oCopy(*static_cast<oCBulletStaticBox*>(pBox));
    EXPECT_EQ(oCopy.GetWorld(), nullptr);
    EXPECT_FALSE(oCopy.IsEnabled());
    EXPECT_NE(oCopy.GetCollisionObject(), pBox->GetCollisionObject());
    // The copied collision object must point at the copy's own shape; the original's shape would
    // dangle once the original is destroyed. The same goes for the user pointer.
    EXPECT_EQ(oCopy.GetCollisionObject()->getCollisionShape(), &oCopy.GetShape());
    EXPECT_EQ(oCopy.GetCollisionObject()->getUserPointer(), static_cast<oIPhysicObject*>(&oCopy));
    EXPECT_EQ(oCopy.GetCollisionObject()->getBroadphaseHandle(), nullptr);
    EXPECT_EQ(oCopy.GetCollisionObject()->getCollisionFlags(), 2);
    EXPECT_EQ(oCopy.GetFriction(), 0.25f);
    EXPECT_EQ(oCopy.GetCollisionFilter(), oCPhysicFilter(3, 5));
    oCMatrix4 m4;
    oCopy.GetTransform(m4);
    EXPECT_EQ(m4.m_afValues[13], 4.0f);
    // Enabling the copy is harmless: it has no world to enter.
    oCopy.SetEnabled(true);
    EXPECT_EQ(pWorld->GetDynamicsWorld().getNumCollisionObjects(), 1);
    pWorld->DestroyStaticBox(pBox);
}

TEST(oCBulletWorld, AWorldDestroyedWithObjectsLeftTakesThemOutAndSaysSo)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    oIStaticCapsule* pCapsule = pWorld->CreateStaticCapsule(oPhysicFilterAll, 0.5f, 2.0f, nullptr);
    pCapsule->SetEnabled(true);
    testing::internal::CaptureStdout();
    // Ending the world detaches the capsule but does not delete it, so the pointer stays valid for
    // the checks and the test deletes it afterwards.
    pWorld.reset();
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(sOut.find("1 object(s) left"), std::string::npos) << sOut;
    EXPECT_EQ(pCapsule->GetWorld(), nullptr);
    EXPECT_FALSE(pCapsule->IsEnabled());
    // Broadphase handles belong to the world that has just ended, so a handle kept here would
    // point to freed memory.
    EXPECT_EQ(pCapsule->GetCollisionObject()->getBroadphaseHandle(), nullptr);
    delete pCapsule;
}

TEST(oCBulletWorld, AdoptedObjectsAreAttachedAndReleasedWithoutTheirSimulationState)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    // Made without a world and living on the stack, so the world may refer to it but must not
    // delete it. RemoveObject has to come before the end of the scope, as the sphere is destroyed
    // before the world.
    oCBulletStaticSphere oSphere(1.0f, nullptr);
    pWorld->AddObject(&oSphere);
    EXPECT_EQ(oSphere.GetWorld(), pWorld.get());
    EXPECT_EQ(oSphere.GetStoredKind(), 3);
    EXPECT_FALSE(oSphere.IsEnabled());
    oSphere.SetEnabled(true);
    oSphere.SetEnabled(false);
    pWorld->RemoveObject(&oSphere);
    EXPECT_EQ(oSphere.GetWorld(), nullptr);
    EXPECT_EQ(pWorld->GetObjects().Count(), 0u);
}

TEST(oCBulletWorld, CollisionGroupsCountUpAndTheirBitsRepeatAfterThirtyTwo)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    oSPhysicCollisionGroup* pGroup = nullptr;
    // Indices start at 0, so the 33rd group has index 32. A 32-bit value has no bit 32, and the
    // group bit wraps round to 1.
    for (int i = 0; i < 33; ++i)
        pGroup = pWorld->NewCollisionGroup();
    EXPECT_EQ(pGroup->m_iIndex, 32);
    EXPECT_EQ(pGroup->m_uBit, 1u);
}

TEST(oPhysicObjectKind, NamesCoverCodesZeroToFifteen)
{
    EXPECT_STREQ(oGetPhysicObjectKindName(0), "Static box");
    EXPECT_STREQ(oGetPhysicObjectKindName(4), "Static shapeList");
    EXPECT_STREQ(oGetPhysicObjectKindName(9), "Character");
    EXPECT_STREQ(oGetPhysicObjectKindName(15), "Ghost shapeList");
    EXPECT_EQ(oGetPhysicObjectKindName(16), nullptr);
    EXPECT_EQ(oGetPhysicObjectKindName(-1), nullptr);
    // Without a world the stored code is 16, one past the last named code, while GetKind already
    // answers correctly from the object itself.
    oCBulletStaticBox oBox(btVector3(1, 1, 1), nullptr);
    EXPECT_EQ(oBox.GetStoredKind(), 16); // until a world stores its kind
    EXPECT_EQ(oBox.GetKind(), oSPhysicObjectKind::StaticBox);
}

TEST(oCBulletDebugDrawer, ANewDrawerReportsModeC001AndTheOptionsChangeIt)
{
    oCBulletDebugDrawer oDrawer;
    EXPECT_EQ(oDrawer.getDebugMode(), 0xC001);
    oDrawer.SetOptions(true, false, true);
    // Compared with 0xC001 the options have cleared 0x4000 and set 0x2, leaving 0x8000 + 0x2 +
    // 0x1.
    EXPECT_EQ(oDrawer.getDebugMode(), 0x8003);
    // Ignored on purpose: the mode is worked out from the options and draw parameters, so a call
    // through Bullet's interface cannot change it.
    oDrawer.setDebugMode(0);
    EXPECT_EQ(oDrawer.getDebugMode(), 0x8003);
    oSPhysicDrawParams oParams;
    oParams.m_u8Flags = 0;
    oCRecordingDebugDrawer oRecorder;
    oDrawer.Begin(&oRecorder, oParams);
    // Draw parameters without flags clear the lowest bit, 0x8003 to 0x8002; the bits set by the
    // options stay.
    EXPECT_EQ(oDrawer.getDebugMode(), 0x8002);
    // Indices start enabled, as 0 shows. 36 reads as disabled although it was never switched off,
    // so 35 is the last one in range.
    oDrawer.SetIndexEnabled(35, false);
    EXPECT_FALSE(oDrawer.IsIndexEnabled(35));
    EXPECT_TRUE(oDrawer.IsIndexEnabled(0));
    EXPECT_FALSE(oDrawer.IsIndexEnabled(36));
}

TEST(oCBulletDebugDrawer, HandsBulletsCallsToTheEngineDrawerAndSkipsNaNLines)
{
    oCBulletDebugDrawer oDrawer;
    oCRecordingDebugDrawer oRecorder;
    oDrawer.Begin(&oRecorder, oSPhysicDrawParams());
    const float fNaN = std::nanf("");
    // A NaN in either end drops the whole line, so both ends are tried.
    oDrawer.drawLine(btVector3(0, 0, 0), btVector3(1, fNaN, 0), btVector3(1, 0, 0));
    oDrawer.drawLine(btVector3(fNaN, 0, 0), btVector3(1, 1, 0), btVector3(1, 0, 0));
    EXPECT_TRUE(oRecorder.m_vLines.empty());
    oDrawer.drawLine(btVector3(0, 0, 0), btVector3(1, 2, 3), btVector3(0, 1, 0), btVector3(1, 0, 0));
    ASSERT_EQ(oRecorder.m_vLines.size(), 1u);
    // The two-colour form has to settle on one colour, as DrawLine takes only one. Bullet's
    // colours have no alpha, so it is filled in as 1.
    EXPECT_EQ(oRecorder.m_cLast.m_fG, 1.0f); // the from colour
    EXPECT_EQ(oRecorder.m_cLast.m_fA, 1.0f);
    // The distance is 0, so the line ends where it starts, at y = 1; drawing the full normal would
    // end at y = 2.
    oDrawer.drawContactPoint(btVector3(1, 1, 1), btVector3(0, 1, 0), 0.0f, 0, btVector3(1, 1, 1));
    ASSERT_EQ(oRecorder.m_vLines.size(), 2u);
    EXPECT_EQ(oRecorder.m_vLines[1].second.m_fY, 1.0f);
    oDrawer.drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(1, 1, 1), 0.5f);
    // Three corners and the first one again close the outline.
    EXPECT_EQ(oRecorder.m_uStripPoints, 4u);
    oDrawer.drawAabb(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 1, 1));
    EXPECT_EQ(oRecorder.m_uBoxes, 1u);
    // After End the drawer has no target, and later calls are dropped instead of reaching a
    // recorder that may be gone.
    oDrawer.End();
    oDrawer.drawLine(btVector3(0, 0, 0), btVector3(1, 2, 3), btVector3(0, 1, 0));
    EXPECT_EQ(oRecorder.m_vLines.size(), 2u);
}

TEST(oCBulletWorld, DrawsItselfOnlyWhenDebugDrawingIsOn)
{
    std::unique_ptr<oCBulletWorld> pWorld = MakeWorld();
    oIStaticBox* pBox = pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr);
    pBox->SetEnabled(true);
    oCRecordingDebugDrawer oRecorder;
    pWorld->DebugDraw(oRecorder, oSPhysicDrawParams());
    EXPECT_TRUE(oRecorder.m_vLines.empty());
    pWorld->SetDebugDrawEnabled(true);
    pWorld->DebugDraw(oRecorder, oSPhysicDrawParams());
    EXPECT_FALSE(oRecorder.m_vLines.empty());
    // DebugDraw attaches the drawer for the length of the call only. Both pointers are null again
    // afterwards, so neither the world nor Bullet holds on to the caller's recorder.
    EXPECT_EQ(pWorld->GetDebugDrawer().GetDrawer(), nullptr);
    EXPECT_EQ(pWorld->GetDynamicsWorld().getDebugDrawer(), nullptr);
    pWorld->DestroyStaticBox(pBox);
}
