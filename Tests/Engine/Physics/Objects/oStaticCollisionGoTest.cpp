// The placed collision objects of levels: the static box, the wall and the
// dynamic box, in a scene whose physics context gives them their world.

#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Engine/Physics/Objects/oCPhysicDynamicBoxGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Physics/Objects/oPlatforming.h"
#include "Engine/Physics/Objects/oCStaticWallGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "oSampleCollisionMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace oStaticCollisionGoTest
{
// A game scene with a physics context; objects placed in it find its world.
struct oSPhysicScene
{
    // The scene is given the address of a member, so the context has to be taken out again before
    // the members die. The destructor body does that while both are still alive; after it,
    // oContext is destroyed first, then oScene.
    oSPhysicScene() { oScene.AddContext(&oContext); }
    ~oSPhysicScene() { oScene.RemoveContext(&oContext); }
    oCBulletWorld& World() { return oContext.GetBulletWorld(); }
    // A disabled body is not in Bullet's world, so this count also shows whether collision is on:
    // a single box gives 1 while active and 0 while not.
    int ObjectsInBullet() { return World().GetDynamicsWorld().getNumCollisionObjects(); }
    // Steps the world directly, without the scene's scheduler, so scheduled work does not run
    // here. Run(300) is five simulated seconds.
    void Run(int a_iFrames)
    {
        for (int i = 0; i < a_iFrames; ++i)
            World().Step(1.0f / 60.0f);
    }

    oCGameScene oScene;
    oCBulletSceneContext oContext{1.0f / 60.0f};
};

// Compares each axis on its own with a strict less-than, so a NaN component makes the result
// false.
bool Near(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fTolerance = 1e-4f)
{
    return std::fabs(a_v3A.m_fX - a_v3B.m_fX) < a_fTolerance && std::fabs(a_v3A.m_fY - a_v3B.m_fY) < a_fTolerance &&
           std::fabs(a_v3A.m_fZ - a_v3B.m_fZ) < a_fTolerance;
}

// Row 3 of the matrix holds the translation. This reads the body's own transform, which may differ
// from the position of the game object that owns it.
oCVec3 PositionOf(const oIRigidObject& a_rObject)
{
    oCMatrix4 m4Transform;
    a_rObject.GetTransform(m4Transform);
    return m4Transform.GetRow(3);
}

// The text of a saved object with its class's stored version replaced and
// the items after the half extents replaced by a_rsTail.
std::string OldBoxText(const char* a_pVersion, const std::string& a_rsTail)
{
    // The text comes from the current writer and is then edited, so everything up to the half
    // extents keeps the real format. The extents 2, 3, 4 are what the reading test expects back.
    oCPhysicStaticBoxGo oBox;
    oBox.m_v3HalfExtent = oCVec3(2.0f, 3.0f, 4.0f);
    oCString sText;
    EXPECT_TRUE(SaveToText(&oBox, sText));
    std::string s = sText.GetText();
    const std::size_t uVersion = s.find("oCPhysicStaticBoxGo[43623202](1.3)");
    EXPECT_NE(uVersion, std::string::npos);
    // The search starts at the class header found above, so a version written before it stays
    // untouched. The 5 is the length of "(1.3)".
    s.replace(s.find("(1.3)", uVersion), 5, a_pVersion);
    // The filter's four items and the start switch end the object.
    const std::size_t uTail = s.rfind("u|(null)=1\ni|(null)=-1\n");
    // The search runs from the end because the same two lines could occur earlier in the text.
    // Cutting there also drops the closing brace, which is why the return puts one back after the
    // new tail.
    EXPECT_NE(uTail, std::string::npos);
    return s.substr(0, uTail) + a_rsTail + "}\n";
}

TEST(oCPhysicStaticBoxGo, ReadsEveryStoredVersion)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pVersion;
        std::string m_sTail;
        std::uint16_t m_u16Group;
        std::uint16_t m_u16Mask;
        bool m_bActiveOnStart;
    };
    // The versions differ in what follows the extents. 1.1 has two unsigned items, group and mask,
    // and leaves the object active on start; 1.2 adds the bool; 1.3 has a four-item filter in
    // which group and mask come third and fourth, here 9 and 10, and then the bool.
    const oSCase aCases[] = {
        {"version 1: group and mask as integers, started active", "(1.1)", "u|(null)=5\nu|(null)=6\n", 5, 6, true},
        {"version 2: the start switch follows", "(1.2)", "u|(null)=5\nu|(null)=6\nb|(null)=0\n", 5, 6, false},
        {"version 3: the filter", "(1.3)", "u|(null)=1\ni|(null)=-1\nu|(null)=9\nu|(null)=10\nb|(null)=0\n", 9, 10,
         false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        const std::string sText = OldBoxText(rCase.m_pVersion, rCase.m_sTail);
        oCPhysicStaticBoxGo oRead;
        oRead.m_oFilter.m_iProfile = 4;
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
        EXPECT_EQ(oRead.m_oFilter.m_u16Group, rCase.m_u16Group);
        EXPECT_EQ(oRead.m_oFilter.m_u16Mask, rCase.m_u16Mask);
        EXPECT_EQ(oRead.m_bActiveOnStart, rCase.m_bActiveOnStart);
        EXPECT_TRUE(Near(oRead.m_v3HalfExtent, oCVec3(2.0f, 3.0f, 4.0f)));
    }
    // The old forms keep the profile the object had.
    oCPhysicStaticBoxGo oRead;
    // The 1.1 tail holds only 5 and 6, so nothing in the text supplies a 4. If loading reset the
    // whole filter instead of filling in group and mask, this value would be lost.
    oRead.m_oFilter.m_iProfile = 4;
    ASSERT_TRUE(LoadFromText(oCString(OldBoxText("(1.1)", "u|(null)=5\nu|(null)=6\n").c_str()), &oRead));
    EXPECT_EQ(oRead.m_oFilter.m_iProfile, 4);
}

TEST(oCPhysicStaticBoxGo, LivesFromRegistrationToUnregistrationAndFollowsItsMatrix)
{
    oSPhysicScene oPhysics;
    oCPhysicStaticBoxGo oBox;
    oBox.SetScene(&oPhysics.oScene);
    oBox.m_v3HalfExtent = oCVec3(1.0f, 2.0f, 3.0f);
    // Registration enables the box whatever this switch says, and GameStart applies it. With false
    // the two steps give different states, so each can be checked.
    oBox.m_bActiveOnStart = false;
    oBox.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    // Having a scene is not enough; the body is created by GameRegister.
    EXPECT_EQ(oBox.GetPhysicObject(), nullptr);

    oBox.GameRegister();
    oIStaticBox* pBox = oBox.GetPhysicObject();
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->IsEnabled());
    // The back pointer and its type let code that gets a body from a query find the owning game
    // object, as the level test does with its ray hit.
    EXPECT_EQ(pBox->m_pUserObject, &oBox);
    EXPECT_EQ(pBox->m_pUserType, oCPhysicStaticBoxGo::GetStaticMetaClass());
    EXPECT_EQ(pBox->GetCollisionFilter().m_u16Group, 0x0001);
    // The default mask has every bit but bit 0, which is the box's own group, so static boxes do
    // not ask to collide with one another.
    EXPECT_EQ(pBox->GetCollisionFilter().m_u16Mask, 0xFFFE);
    EXPECT_TRUE(Near(PositionOf(*pBox), oCVec3(4.0f, 5.0f, 6.0f)));
    oCVec3 v3Half;
    pBox->GetHalfSize(v3Half);
    // The tolerance is wider than for positions: 0.05 is just above Bullet's default collision
    // margin of 0.04.
    EXPECT_TRUE(Near(v3Half, oCVec3(1.0f, 2.0f, 3.0f), 0.05f));

    oBox.GameStart();
    EXPECT_FALSE(pBox->IsEnabled());
    oBox.SetPosition(oCVec3(7.0f, 0.0f, 0.0f));
    // The body follows the object even while it is disabled, so it is in the right place when
    // collision is switched on again.
    EXPECT_TRUE(Near(PositionOf(*pBox), oCVec3(7.0f, 0.0f, 0.0f)));
    oBox.Translate(oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Near(PositionOf(*pBox), oCVec3(7.0f, 1.0f, 0.0f)));

    // Resizing rebuilds the box and keeps its state.
    oBox.Sc_ActivateCollision();
    // The old body is destroyed here, so pBox must not be used after this line; the checks below
    // fetch the pointer again.
    oBox.SetHalfExtent(oCVec3(0.5f, 0.5f, 0.5f));
    ASSERT_NE(oBox.GetPhysicObject(), nullptr);
    EXPECT_TRUE(oBox.GetPhysicObject()->IsEnabled());
    EXPECT_EQ(oBox.GetPhysicObject()->m_pUserObject, &oBox);
    // A count of 1 shows that the old body left Bullet's world when the new one came in.
    EXPECT_EQ(oPhysics.ObjectsInBullet(), 1);

    oBox.GameStop();
    oBox.GameUnregister();
    EXPECT_EQ(oBox.GetPhysicObject(), nullptr);
    EXPECT_EQ(oPhysics.ObjectsInBullet(), 0);
}

TEST(oCPhysicStaticBoxGo, ScriptMethodsAndSaveStatesSwitchTheCollision)
{
    oSPhysicScene oPhysics;
    oCPhysicStaticBoxGo oBox;
    // Without a box the methods change nothing.
    oBox.Sc_ActivateCollision();
    // With no body the query answers false, so scripts may call these methods before registration.
    EXPECT_FALSE(oBox.Sc_IsCollisionActive());

    oBox.SetScene(&oPhysics.oScene);
    oBox.GameRegister();
    oBox.GameStart();
    struct oSStep
    {
        const char* m_pName;
        void (oCPhysicStaticBoxGo::*m_pfnMethod)();
        bool m_bActive;
    };
    // The steps run in order on one box, and each expected state builds on the one before.
    // Starting with "deactivate" fixes the state from which the toggles go to true and then to
    // false.
    const oSStep aSteps[] = {
        {"deactivate", &oCPhysicStaticBoxGo::Sc_DeactivateCollision, false},
        {"toggle", &oCPhysicStaticBoxGo::Sc_ToggleCollisionActivation, true},
        {"toggle again", &oCPhysicStaticBoxGo::Sc_ToggleCollisionActivation, false},
        {"activate", &oCPhysicStaticBoxGo::Sc_ActivateCollision, true},
    };
    for (const oSStep& rStep : aSteps)
    {
        SCOPED_TRACE(rStep.m_pName);
        (oBox.*rStep.m_pfnMethod)();
        EXPECT_EQ(oBox.Sc_IsCollisionActive(), rStep.m_bActive);
        EXPECT_EQ(oPhysics.ObjectsInBullet(), rStep.m_bActive ? 1 : 0);
    }

    // The state object is passed by pointer, so its class must be the one the box names here.
    ASSERT_EQ(oBox.GetSaveStateClass(), oCPhysicStaticBoxGoState::GetStaticMetaClass());
    oCPhysicStaticBoxGoState oState;
    oBox.SaveState(&oState);
    EXPECT_TRUE(oState.m_bActive);
    // The box is active at this point, so flipping the saved value means LoadState has to change
    // something to pass.
    oState.m_bActive = false;
    oBox.LoadState(&oState);
    EXPECT_FALSE(oBox.Sc_IsCollisionActive());
    oBox.GameStop();
    oBox.GameUnregister();

    // The class carries the five methods of its rows.
    for (std::uint32_t uId : {0x0299A324u, 0x0299A325u, 0x0299A332u, 0x0299A333u, 0x0299A335u})
        EXPECT_NE(oCPhysicStaticBoxGo::GetStaticMetaClass()->FindMethodById(uId, false), nullptr) << std::hex << uId;
}

// A wall of n points has n posts and n - 1 boxes, stored alternately: post i is at index 2i and
// the box after it at 2i + 1. Three points give 3 + 2 = 5 objects.
TEST(oCStaticWallGo, BuildsAPostPerPointAndABoxPerSegment)
{
    const float fHalfPi = 1.5707963f;
    struct oSCase
    {
        const char* m_pName;
        std::vector<oCVec3> m_vPoints;
        std::uint32_t m_uObjects;
        float m_fYaw;          // of the first box
        oCVec3 m_v3HalfExtent; // of the first box
    };
    // The box's half length is half the horizontal distance, and a height step is added to its
    // height. From (0, 0, 0) to (0, 1, 2) the half length is 2 / 2 = 1 and the half height 0.25 +
    // 1 / 2 = 0.75. Yaw is measured from +z, so a segment along +x has a quarter turn.
    const oSCase aCases[] = {
        {"no point builds nothing", {}, 0, 0.0f, {}},
        {"one point: a post only", {{1.0f, 0.0f, 2.0f}}, 1, 0.0f, {}},
        {"along +x", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, 3, fHalfPi, {0.125f, 0.25f, 2.0f}},
        {"along -x", {{0.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}}, 3, -fHalfPi, {0.125f, 0.25f, 2.0f}},
        {"along +z with a height step", {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 2.0f}}, 3, 0.0f, {0.125f, 0.75f, 1.0f}},
        {"three points", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}}, 5, 0.0f, {0.125f, 0.25f, 1.0f}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSPhysicScene oPhysics;
        oCStaticWallGo oWall;
        // A new wall already has two points, which would otherwise come before those of the case.
        oWall.GetPoints().Clear();
        for (const oCVec3& rPoint : rCase.m_vPoints)
            oWall.GetPoints().AddPoint(rPoint);
        oWall.SetScene(&oPhysics.oScene);
        oWall.GameRegister();
        const oCTVector<oIRigidObject*>& rvpObjects = oWall.GetPhysicObjects();
        // This has to stop the test on a mismatch, since the loop below indexes the list by the
        // number of points.
        ASSERT_EQ(rvpObjects.Count(), rCase.m_uObjects);
        EXPECT_EQ(oPhysics.ObjectsInBullet(), static_cast<int>(rCase.m_uObjects));
        for (std::uint32_t i = 0; i < rCase.m_vPoints.size(); ++i)
        {
            // The list holds base pointers, so the kind is checked before the cast to the cylinder
            // interface.
            ASSERT_EQ(rvpObjects[2 * i]->GetKind(), oSPhysicObjectKind::StaticCylinder);
            const auto* pPost = static_cast<const oIStaticCylinder*>(rvpObjects[2 * i]);
            EXPECT_NEAR(pPost->GetRadius(), 0.125f, 0.05f);
            EXPECT_TRUE(Near(PositionOf(*pPost), rCase.m_vPoints[i]));
        }
        if (rCase.m_uObjects >= 3)
        {
            ASSERT_EQ(rvpObjects[1]->GetKind(), oSPhysicObjectKind::StaticBox);
            const auto* pBox = static_cast<const oIStaticBox*>(rvpObjects[1]);
            oCVec3 v3Half;
            pBox->GetHalfSize(v3Half);
            EXPECT_TRUE(Near(v3Half, rCase.m_v3HalfExtent, 0.05f));
            oCMatrix4 m4Transform;
            pBox->GetTransform(m4Transform);
            // The box sits at the midpoint in all three axes: for the height step that is (0, 0.5,
            // 1). It is not tilted, as the zero y in row 2 below shows; its extra height covers
            // the step instead.
            EXPECT_TRUE(Near(m4Transform.GetRow(3), (rCase.m_vPoints[0] + rCase.m_vPoints[1]) * 0.5f));
            // The local z axis runs along the segment: row 2 is (sin yaw, 0, cos yaw).
            EXPECT_TRUE(Near(m4Transform.GetRow(2), oCVec3(std::sin(rCase.m_fYaw), 0.0f, std::cos(rCase.m_fYaw))));
        }
        oWall.GameUnregister();
        EXPECT_TRUE(oWall.GetPhysicObjects().IsEmpty());
        EXPECT_EQ(oPhysics.ObjectsInBullet(), 0);
    }
}

TEST(oCStaticWallGo, MovingAndTurningTheObjectMovesItsPoints)
{
    oCStaticWallGo oWall;
    // The default points are (1, 0, 0) and (-1, 0, 0), so this move puts them at (2, 0, 0) and (0,
    // 0, 0). The wall has no scene here: its points follow the object without any bodies.
    oWall.SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(oWall.GetPoints().GetPoint(0), oCVec3(2.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(oWall.GetPoints().GetPoint(1), oCVec3(0.0f, 0.0f, 0.0f)));
    // A quarter turn about y around the position: +x goes to -z.
    oWall.SetRotation(oCQuaternion(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    // Worked through for point 0: its offset from the position is (1, 0, 0), the turn makes it (0,
    // 0, -1), and adding the position (1, 0, 0) gives (1, 0, -1).
    EXPECT_TRUE(Near(oWall.GetPoints().GetPoint(0), oCVec3(1.0f, 0.0f, -1.0f)));
    EXPECT_TRUE(Near(oWall.GetPoints().GetPoint(1), oCVec3(1.0f, 0.0f, 1.0f)));
    oCBox3 b3Bounds;
    oWall.GetBounds(b3Bounds);
    // The bounds enclose the bare points and leave out the thickness of posts and boxes, so the
    // box is flat in x and y.
    EXPECT_TRUE(Near(b3Bounds.m_v3Min, oCVec3(1.0f, 0.0f, -1.0f)));
    EXPECT_TRUE(Near(b3Bounds.m_v3Max, oCVec3(1.0f, 0.0f, 1.0f)));

    oCString sText;
    ASSERT_TRUE(SaveToText(&oWall, sText));
    oCStaticWallGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    ASSERT_EQ(oRead.GetPoints().GetNbPoints(), 2u);
    // Points are saved as already moved and turned. Getting the same point back shows that loading
    // does not apply the object's transform a second time.
    EXPECT_TRUE(Near(oRead.GetPoints().GetPoint(0), oCVec3(1.0f, 0.0f, -1.0f)));
}

TEST(oCPhysicDynamicBoxGo, FallsOntoAStaticBoxAndReportsTheBodysPlacement)
{
    oSPhysicScene oPhysics;
    oCPhysicStaticBoxGo oFloor;
    oFloor.m_v3HalfExtent = oCVec3(10.0f, 0.5f, 10.0f);
    oFloor.SetScene(&oPhysics.oScene);
    oCPhysicDynamicBoxGo oCrate;
    oCrate.m_v3HalfExtent = oCVec3(0.5f, 0.5f, 0.5f);
    oCrate.SetPosition(oCVec3(0.0f, 3.0f, 0.0f));
    oCrate.SetScene(&oPhysics.oScene);
    oFloor.GameRegister();
    oCrate.GameRegister();
    ASSERT_NE(oCrate.GetPhysicObject(), nullptr);
    // Group 0x0002 is in the static box's mask 0xFFFE, and this mask takes every group, so crate
    // and floor accept each other.
    EXPECT_EQ(oCrate.GetPhysicObject()->GetCollisionFilter().m_u16Group, 0x0002);
    EXPECT_EQ(oCrate.GetPhysicObject()->GetCollisionFilter().m_u16Mask, 0xFFFF);
    oFloor.GameStart();
    oCrate.GameStart();
    oPhysics.Run(300);
    // Resting on the floor's top (0.5) by its half height.
    EXPECT_NEAR(oCrate.GetWorldPosition().m_fY, 1.0f, 0.05f);
    // The simulation does not write back to the object: GetPosition keeps the placement it was
    // given, and GetWorldPosition reads the body.
    EXPECT_TRUE(Near(oCrate.GetPosition(), oCVec3(0.0f, 3.0f, 0.0f)));
    const oCQuaternion qRotation = oCrate.GetWorldRotation();
    // The absolute value is used because q and -q describe the same rotation.
    EXPECT_NEAR(std::fabs(qRotation.m_fW), 1.0f, 1e-3f);
    oCBox3 b3Bounds;
    oCrate.GetBounds(b3Bounds);
    // The bounds follow the given placement, not the fallen body: 3 - 0.5 = 2.5, where the body's
    // own bottom is near 0.5.
    EXPECT_NEAR(b3Bounds.m_v3Min.m_fY, 2.5f, 1e-5f);
    oCrate.GameStop();
    oFloor.GameStop();
    oCrate.GameUnregister();
    oFloor.GameUnregister();
    EXPECT_EQ(oPhysics.ObjectsInBullet(), 0);
}

TEST(oCPhysicDynamicBoxGo, StartsDisabledWhenAskedAndJumpsWhereItIsPut)
{
    oSPhysicScene oPhysics;
    oCPhysicDynamicBoxGo oCrate;
    oCrate.m_bActiveOnStart = false;
    oCrate.SetScene(&oPhysics.oScene);
    oCrate.GameRegister();
    ASSERT_NE(oCrate.GetPhysicObject(), nullptr);
    // As with the static box, registration enables the body and the start switch takes effect only
    // in GameStart.
    EXPECT_TRUE(oCrate.Sc_IsCollisionActive());
    oCrate.GameStart();
    EXPECT_FALSE(oCrate.Sc_IsCollisionActive());
    // Moved while disabled, it stays there, then falls from there once active.
    oCrate.SetPosition(oCVec3(2.0f, 10.0f, 0.0f));
    oPhysics.Run(10);
    EXPECT_TRUE(Near(oCrate.GetWorldPosition(), oCVec3(2.0f, 10.0f, 0.0f)));
    oCrate.Sc_ActivateCollision();
    oPhysics.Run(10);
    EXPECT_LT(oCrate.GetWorldPosition().m_fY, 10.0f);
    oCrate.Sc_ToggleCollisionActivation();
    oCrate.Sc_ToggleCollisionActivation();
    EXPECT_TRUE(oCrate.Sc_IsCollisionActive());

    oCrate.SetHalfExtent(oCVec3(0.25f, 0.25f, 0.25f));
    ASSERT_NE(oCrate.GetPhysicObject(), nullptr);
    EXPECT_TRUE(oCrate.Sc_IsCollisionActive());
    // The crate had fallen below 10 by now. Resizing builds a new body at the object's own
    // position, so the distance fallen is lost while the enabled state is kept.
    EXPECT_TRUE(Near(oCrate.GetWorldPosition(), oCVec3(2.0f, 10.0f, 0.0f)));
    oCrate.GameStop();
    oCrate.GameUnregister();

    oCString sText;
    oCrate.m_fWeight = 3.0f;
    ASSERT_TRUE(SaveToText(&oCrate, sText));
    oCPhysicDynamicBoxGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    // The crate was switched on by script before it was saved, yet false comes back: the script
    // methods change the body and leave the start switch alone.
    EXPECT_FALSE(oRead.m_bActiveOnStart);
    EXPECT_FLOAT_EQ(oRead.m_fWeight, 3.0f);
    EXPECT_TRUE(Near(oRead.GetHalfExtent(), oCVec3(0.25f, 0.25f, 0.25f)));
}
} // namespace oStaticCollisionGoTest

namespace oStaticCollisionGoTest
{
// A rider of the sample level's platform: a box of half size 0.5 that the
// platform moves by its translation.
class oCLevelRider : public oIPlatformAttachable
{
public:
    void OnPlatformEvent(std::uint32_t /*a_uEvent*/) override {}
    void MoveWithPlatform(const oCVec3& a_rv3Translation) override
    {
        SetPosition(GetPosition() + a_rv3Translation);
        // Contact with the platform is judged by the body, so it has to move along with the
        // object; otherwise the platform would slide away under it and the rider would be let go.
        m_pBox->SetPosition(GetPosition());
    }
    void Place(oCGameScene& a_rScene, oIPhysicWorld& a_rWorld, const oCVec3& a_rv3Position)
    {
        // The scene must be set before GameRegister, which looks in it for the platforming context
        // to join. The body is ready by then too, so the rider can be picked up from the first
        // refresh.
        SetScene(&a_rScene);
        SetPosition(a_rv3Position);
        m_pBox = a_rWorld.CreateStaticBox(oCPhysicFilter(0x0004, 0xFFFF), oCVec3(0.5f, 0.5f, 0.5f), nullptr);
        m_pBox->SetPosition(a_rv3Position);
        m_pBox->SetEnabled(true);
        SetBody(m_pBox);
        GameRegister();
    }
    void Remove()
    {
        // Unregistering comes first, so that the context and the carrier drop the rider while its
        // body still exists. There is no destructor to do this, so Remove has to be called before
        // the world goes away.
        GameUnregister();
        m_pBox->GetWorld()->DestroyStaticBox(m_pBox);
        m_pBox = nullptr;
    }
    oIStaticBox* m_pBox = nullptr;
};

// The sample physics level as shipped collides once registered in a scene
// with a physics and a platforming context: a floor, a three-point wall, a
// ramp, five dynamic boxes dropped from 2 to 6 m, the "crate" collision mesh
// and a platform; after 300 frames of the scene's scheduler the boxes rest
// on the floor, and the platform, moved along x while they fall, has
// carried the rider standing on it.
TEST(oPhysicLevel, TheSampleLevelsBoxesComeToRestOnItsFloor)
{
    // The sample writer's collision meshes, in a "Collision" archive.
    oSResourceManager::Get().Start();
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char aTemplate[] = "/tmp/oPhysicLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteCollisionMeshes(sRoot));
    oCArchive* pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("Collision"), false);
    // The mesh is entered under the bare name "crate.ot", so it is found by that name wherever the
    // temporary folder is.
    pArchive->AddEntry(oSStringRef((sRoot + "Collision/crate.ot").c_str()), oSStringRef("crate.ot"));

    const std::string sPath = KORVEL_DATA_DIR "Levels/Physics.level.ot";
    oSPhysicScene oPhysics;
    oCGameLevel oLevel;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString(sPath.c_str()), nullptr, nullptr));
    ASSERT_EQ(oLevel.GetObjects().Count(), 10u);
    oCPlatformingSceneContext oPlatforming;
    // The context has to be in the scene before anything registers, because attachables look for
    // it only at registration.
    oPhysics.oScene.AddContext(&oPlatforming);
    oPhysics.oScene.RegisterLevel(&oLevel, true);
    // Floor, ramp, three posts, two wall boxes, five crates, the crate mesh's
    // box and sphere, the platform.
    EXPECT_EQ(oPhysics.ObjectsInBullet(), 15);
    // The crate mesh stands at (8, 0, 8): a ray down meets its sphere's top.
    oCVec3 v3Hit;
    oIPhysicObject* pHit = nullptr;
    ASSERT_TRUE(oPhysics.World().RayTestClosest(oPhysicFilterAll, oCVec3(8.0f, 5.0f, 8.0f), oCVec3(8.0f, -1.0f, 8.0f),
                                                &v3Hit, nullptr, &pHit));
    EXPECT_NEAR(v3Hit.m_fY, 1.5f, 1e-3f);
    ASSERT_NE(pHit, nullptr);
    // The class id shows that the ray met the mesh object and not some other body under that
    // point.
    EXPECT_EQ(static_cast<oCGameObject*>(pHit->m_pUserObject)->GetClassId(), oCStaticColMeshGO::ClassId);

    // The platform's top is at y = 0.5 around (10, -8): a rider stands on it.
    auto* pPlatform = static_cast<oCPhysicStaticShapeListGo*>(oLevel.FindGoByName(oCString("Platform")));
    ASSERT_NE(pPlatform, nullptr);
    // Carrying is a setting of the shape list, turned on here before the objects are started.
    pPlatform->GetShapeList().SetPlatform(true);
    oCLevelRider oRider;
    // Resting exactly on the top would put the centre at 0.5 + 0.5 = 1.0. At 0.99 the boxes
    // overlap by 0.01, which gives the contact that the pick-up needs.
    oRider.Place(oPhysics.oScene, oPhysics.World(), oCVec3(10.0f, 0.99f, -8.0f));

    oPhysics.oScene.StartObjects(oLevel.GetObjects());
    oSTime oTime;
    oTime.m_fDelta = 1.0f / 60.0f;
    for (int i = 0; i < 300; ++i)
    {
        // The scheduler runs before the platform is shifted, so a full frame has passed before the
        // first move. The 100 shifts of 0.01 add up to 1, and the rider must receive all of them
        // to get from x = 10 to 11.
        EXPECT_TRUE(oPhysics.oScene.GetMainScheduler().Run(oTime));
        if (i < 100)
            pPlatform->SetPosition(pPlatform->GetPosition() + oCVec3(0.01f, 0.0f, 0.0f));
    }
    // The platform has stood still for the last 200 frames, so this also shows that a rider stays
    // attached without movement.
    EXPECT_EQ(oRider.GetCarrier(), &pPlatform->GetShapeList().GetAttachPoint());
    EXPECT_TRUE(Near(oRider.GetPosition(), oCVec3(11.0f, 0.99f, -8.0f), 1e-3f));
    // The rider goes while its carrier, the platforming context and the physics world all still
    // exist.
    oRider.Remove();
    // Counting the crates keeps the loop from passing without having checked one.
    std::uint32_t uCrates = 0;
    for (std::uint32_t i = 0; i < oLevel.GetObjects().Count(); ++i)
        if (oLevel.GetObjects()[i]->GetClassId() == oCPhysicDynamicBoxGo::ClassId)
        {
            const auto* pCrate = static_cast<const oCPhysicDynamicBoxGo*>(oLevel.GetObjects()[i]);
            SCOPED_TRACE(pCrate->GetName().GetText());
            ++uCrates;
            EXPECT_NEAR(pCrate->GetWorldPosition().m_fY, 0.5f, 0.05f);
            // Height alone would also fit a crate just passing through 0.5, so it has to be nearly
            // still as well.
            EXPECT_LT(pCrate->GetPhysicObject()->GetLinearVelocity().Length(), 0.05f);
        }
    EXPECT_EQ(uCrates, 5u);
    oPhysics.oScene.StopObjects(oLevel.GetObjects());
    EXPECT_TRUE(oPhysics.oScene.UnregisterLevel(&oLevel));
    EXPECT_EQ(oPhysics.ObjectsInBullet(), 0);
    // oSPhysicScene takes out only its own context. This one is a local declared later and is
    // destroyed before the scene, so it must be removed by hand.
    oPhysics.oScene.RemoveContext(&oPlatforming);
    // The meshes are released before the archive they came from is removed, and the files are
    // deleted last.
    oCCollisionMesh::GetLibrary().ReleaseAll();
    oSArchiveManager::Get().RemoveArchive(pArchive);
    std::filesystem::remove_all(sRoot);
}
} // namespace oStaticCollisionGoTest

namespace oStaticCollisionGoTest
{
// Records the placed shapes a drawing asks for.
class oCShapeRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    // Adds up points, not strips, so a wall of two points counts 2.
    void DrawLineStrip(const oCVec3*, uint32_t a_uCount, const oCColor&, float) override { m_uStripPoints += a_uCount; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    // Only the last box's values are kept, so a check on them is clear only after a drawing with a
    // single box, or where the last one is meant.
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                       const oCColor& a_cColor) override
    {
        ++m_uBoxes;
        m_v3LastMax = a_v3Max;
        m_v3LastMin = a_v3Min;
        m_v3LastOrigin = a_m4Frame.GetRow(3);
        m_cLast = a_cColor;
    }
    void DrawPlacedCylinder(const oCMatrix4&, float, float, const oCColor&) override { ++m_uCylinders; }
    std::uint32_t m_uBoxes = 0;
    std::uint32_t m_uCylinders = 0;
    std::uint32_t m_uStripPoints = 0;
    oCVec3 m_v3LastMin;
    oCVec3 m_v3LastMax;
    oCVec3 m_v3LastOrigin;
    oCColor m_cLast;
};

TEST(oPhysicGoDrawing, ObjectsDrawTheirCollisionWhenPhysicsDrawingIsOnOrForced)
{
    // This manager is not passed to DebugDraw, yet a flag registered on it turns the drawing on,
    // so it has to exist for the whole test.
    oCDebugDrawFlagsMgr oFlags;
    oSPhysicScene oPhysics;
    oCPhysicStaticBoxGo oBox;
    oBox.m_v3HalfExtent = oCVec3(1.0f, 2.0f, 3.0f);
    oBox.SetPosition(oCVec3(4.0f, 0.0f, 0.0f));
    oCStaticWallGo oWall;
    oCPhysicDynamicBoxGo oCrate;
    // The three objects have different classes, so the list type is spelled out to convert them
    // all to the common base pointer.
    for (oCGameObject* pObject : std::initializer_list<oCGameObject*>{&oBox, &oWall, &oCrate})
    {
        pObject->SetScene(&oPhysics.oScene);
        pObject->GameRegister();
    }
    oSDebugDrawContext oOptions;

    // Off: nothing of the box, the wall's polyline only.
    oCShapeRecorder oOff;
    oBox.DebugDraw(oOff, oOptions);
    oWall.DebugDraw(oOff, oOptions);
    EXPECT_EQ(oOff.m_uBoxes, 0u);
    EXPECT_EQ(oOff.m_uCylinders, 0u);
    // The polyline is drawn without any switch and has the wall's two default points.
    EXPECT_EQ(oOff.m_uStripPoints, 2u);

    // Forced by the options: the box at its transform in its group's colour.
    oOptions.m_u8Selected = 1;
    oCShapeRecorder oForced;
    oBox.DebugDraw(oForced, oOptions);
    ASSERT_EQ(oForced.m_uBoxes, 1u);
    // The corners are in the box's own space, plus and minus the half extents; the placement comes
    // only from the frame checked below.
    EXPECT_TRUE(Near(oForced.m_v3LastMax, oCVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(Near(oForced.m_v3LastMin, oCVec3(-1.0f, -2.0f, -3.0f)));
    EXPECT_TRUE(Near(oForced.m_v3LastOrigin, oCVec3(4.0f, 0.0f, 0.0f)));
    // 0x0001 is the group a static box has by default. The colour is looked up, so changing the
    // palette does not break this check.
    const oCColor cGroup = oGetPhysicGroupColour(0x0001);
    EXPECT_EQ(oForced.m_cLast.m_fR, cGroup.m_fR);
    EXPECT_EQ(oForced.m_cLast.m_fA, 1.0f);

    // The switch on: the wall's two posts and its box.
    oFlags.RegisterFlag(oIPhysicSceneContext::DebugDrawFlagId, "Physic", "").m_bActive = true;
    oCShapeRecorder oOn;
    // A fresh context with nothing selected is passed, so only the flag can have caused the
    // drawing.
    oWall.DebugDraw(oOn, oSDebugDrawContext());
    EXPECT_EQ(oOn.m_uCylinders, 2u);
    EXPECT_EQ(oOn.m_uBoxes, 1u);

    // The dynamic box: white while enabled, grey while not.
    oCShapeRecorder oCrateDrawing;
    oCrate.DebugDraw(oCrateDrawing, oSDebugDrawContext());
    // One channel is enough to tell the two colours apart: green is 1 for white and 0.5 for grey.
    EXPECT_EQ(oCrateDrawing.m_cLast.m_fG, 1.0f);
    oCrate.Sc_DeactivateCollision();
    oCrate.DebugDraw(oCrateDrawing, oSDebugDrawContext());
    EXPECT_EQ(oCrateDrawing.m_cLast.m_fG, 0.5f);
    for (oCGameObject* pObject : std::initializer_list<oCGameObject*>{&oBox, &oWall, &oCrate})
        pObject->GameUnregister();
}
} // namespace oStaticCollisionGoTest

TEST(oCStaticWallGo, CopiesAreRefusedBeforeAnythingIsBuilt)
{
    // The wall keeps plain pointers to bodies that unregistration destroys. A memberwise copy
    // would list the same bodies a second time, so copying has to be refused.
    oExpectCopyRefused<oCStaticWallGo>("static wall");
}
