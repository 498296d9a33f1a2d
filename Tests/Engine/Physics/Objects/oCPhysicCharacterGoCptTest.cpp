// The character component on its two bodies: the world's built-in character
// and the dynamic capsule with its ground check, in a scene whose physics
// context steps the world.

#include "Engine/Physics/Objects/oCPhysicCharacterGoCpt.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletPhysicCharacter.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace oCPhysicCharacterGoCptTest
{
// A scene with a physics context and a floor whose top is y = 0; an owner
// carrying the component.
struct oSCharacterScene
{
    oSCharacterScene()
    {
        oScene.AddContext(&oContext);
        // The sizes are half extents: a centre at y = -0.5 with a half height of 0.5 puts the top
        // at 0.
        pFloor = World().CreateStaticBox(oPhysicFilterAll, oCVec3(50.0f, 0.5f, 50.0f), nullptr);
        pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pFloor->SetEnabled(true);
        oOwner.SetScene(&oScene);
        oOwner.AddComponent(&oCpt, oCString(""));
    }
    ~oSCharacterScene()
    {
        // The guards let a test stop the owner itself, or end before Start, without a second stop
        // or unregister here. Stopping comes before unregistering, the reverse of Start.
        if (oOwner.IsStarted())
            oOwner.GameStop();
        if (oOwner.IsRegistered())
            oOwner.GameUnregister();
        // The component is declared after the owner and so is destroyed before it; taking it off
        // here keeps the owner from outliving a component it still lists.
        oOwner.RemoveComponent(&oCpt);
        World().DestroyStaticBox(pFloor);
        oScene.RemoveContext(&oContext);
    }
    oCBulletWorld& World() { return oContext.GetBulletWorld(); }
    void Start()
    {
        // The start builds the body from the component's members and the owner's position, so
        // tests set both before calling this.
        oOwner.GameRegister();
        oOwner.GameStart();
    }
    // Frames of the scene's scheduler: the world's step and the ground checks.
    void Run(int a_iFrames, float a_fDelta = 1.0f / 60.0f)
    {
        for (int i = 0; i < a_iFrames; ++i)
        {
            // The total time carries on over several calls of Run; 120 frames at the default delta
            // add two seconds.
            fTime += a_fDelta;
            EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{a_fDelta, fTime}));
        }
    }

    oCGameScene oScene;
    oCBulletSceneContext oContext{1.0f / 60.0f};
    oIStaticBox* pFloor = nullptr;
    oCPosRotGo oOwner;
    oCPhysicCharacterGoCpt oCpt;
    float fTime = 0.0f;
};

// The saved text of a component of the given stored minor version with the
// items after the step height replaced by a_rsTail.
std::string StoredText(const char* a_pVersion, const std::string& a_rsTail)
{
    // Width and step height are written ahead of the replaced tail, so every stored version has to
    // read them back.
    oCPhysicCharacterGoCpt oCpt;
    oCpt.m_fWidth = 0.7f;
    oCpt.m_fStepHeight = 0.25f;
    oCString sText;
    EXPECT_TRUE(SaveToText(&oCpt, sText));
    std::string s = sText.GetText();
    // The current format serves as the template, so this string has to change along with the minor
    // version that the component saves.
    const std::size_t uVersion = s.find("(1.5)");
    EXPECT_NE(uVersion, std::string::npos) << s;
    s.replace(uVersion, 5, a_pVersion);
    // The built-in switch, the jump speed and the slope end the object.
    const std::size_t uTail = s.rfind("b|(null)=1\n");
    EXPECT_NE(uTail, std::string::npos) << s;
    // The cut starts at the last Bool saved as 1, which is the built-in switch only while it
    // defaults to true. It also drops the closing brace, which is added again here.
    return s.substr(0, uTail) + a_rsTail + "}\n";
}
} // namespace oCPhysicCharacterGoCptTest

using namespace oCPhysicCharacterGoCptTest;

TEST(oCPhysicCharacterGoCpt, ReadsEveryStoredVersion)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pVersion;
        std::string m_sTail;
        std::uint16_t m_u16Group;
        std::uint16_t m_u16Mask;
        bool m_bBuiltIn;
        float m_fJump;
        float m_fSlope;
    };
    // What a version did not store is expected at its default. Version 1 ends after the filter, so
    // the switch reads true, the jump speed 5 and the slope 0.7853982, which is 45 degrees in
    // radians. Version 5 has no filter items, so the group 0x0002 and mask 0xFFFF come from the
    // component itself.
    const oSCase aCases[] = {
        {"version 1: group and mask", "(1.1)", "u|(null)=5\nu|(null)=6\n", 5, 6, true, 5.0f, 0.7853982f},
        {"version 2: the built-in switch", "(1.2)", "u|(null)=5\nu|(null)=6\nb|(null)=0\n", 5, 6, false, 5.0f,
         0.7853982f},
        {"version 3: the jump speed", "(1.3)", "u|(null)=5\nu|(null)=6\nb|(null)=0\nf|(null)=7\n", 5, 6, false, 7.0f,
         0.7853982f},
        {"version 4: the slope", "(1.4)", "u|(null)=5\nu|(null)=6\nb|(null)=0\nf|(null)=7\nf|(null)=0.25\n", 5, 6,
         false, 7.0f, 0.25f},
        {"version 5: no filter", "(1.5)", "b|(null)=0\nf|(null)=7\nf|(null)=0.25\n", 0x0002, 0xFFFF, false, 7.0f,
         0.25f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        const std::string sText = StoredText(rCase.m_pVersion, rCase.m_sTail);
        oCPhysicCharacterGoCpt oRead;
        oRead.m_fJumpForceForward = 9.0f;
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
        EXPECT_FLOAT_EQ(oRead.m_fWidth, 0.7f);
        EXPECT_FLOAT_EQ(oRead.m_fStepHeight, 0.25f);
        EXPECT_EQ(oRead.GetFilter().m_u16Group, rCase.m_u16Group);
        EXPECT_EQ(oRead.GetFilter().m_u16Mask, rCase.m_u16Mask);
        EXPECT_EQ(oRead.m_bUseBuiltInCharacter, rCase.m_bBuiltIn);
        EXPECT_FLOAT_EQ(oRead.m_fJumpUpSpeed, rCase.m_fJump);
        EXPECT_FLOAT_EQ(oRead.m_fMaxSlope, rCase.m_fSlope);
    }
}

TEST(oCPhysicCharacterGoCpt, TheForwardJumpForceIsNotSavedAndTheOldClassNameIsRead)
{
    oCPhysicCharacterGoCpt oCpt;
    oCpt.m_fJumpForceForward = 9.0f;
    oCpt.m_fGravity = 12.0f;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oCpt, sText));
    oCPhysicCharacterGoCpt oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    // The saved component had 9 and the fresh one reads 5, its default, so the value never reached
    // the text. Gravity arriving as 12 shows that the load itself worked.
    EXPECT_FLOAT_EQ(oRead.m_fJumpForceForward, 5.0f);
    EXPECT_FLOAT_EQ(oRead.m_fGravity, 12.0f);

    std::string s = sText.GetText();
    const std::size_t uName = s.find("oCPhysicCharacterGoCpt");
    ASSERT_NE(uName, std::string::npos);
    // Only the first occurrence of the name is exchanged; the version and the items stay in the
    // current format.
    s.replace(uName, std::string("oCPhysicCharacterGoCpt").size(), "oCGoCptCharacter");
    oCPhysicCharacterGoCpt oOld;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOld)) << s;
    EXPECT_FLOAT_EQ(oOld.m_fGravity, 12.0f);
}

TEST(oCPhysicCharacterGoCpt, TheBuiltInCharacterTakesTheMembersAtStartAndGoesAtStop)
{
    oSCharacterScene oScene;
    oScene.oOwner.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oScene.oCpt.m_fJumpUpSpeed = 6.0f;
    oScene.oCpt.m_fMaxSlope = 0.5f;
    oScene.Start();
    oIPhysicCharacter* pCharacter = oScene.oCpt.GetCharacter();
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_EQ(oScene.oCpt.GetBody(), pCharacter);
    EXPECT_EQ(oScene.oCpt.GetCapsule(), nullptr);
    EXPECT_FLOAT_EQ(pCharacter->GetHalfHeight(), 0.9f);
    EXPECT_FLOAT_EQ(static_cast<oCBulletPhysicCharacter*>(pCharacter)->GetCapsule().getRadius(), 0.4f);
    EXPECT_FLOAT_EQ(pCharacter->GetMaxSlope(), 0.5f);
    EXPECT_FLOAT_EQ(pCharacter->GetFallSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(pCharacter->GetGravity(), 29.4f);
    EXPECT_FLOAT_EQ(static_cast<oCBulletPhysicCharacter*>(pCharacter)->GetController().GetJumpSpeedValue(), 6.0f);
    // The owner's placement is the capsule's centre.
    oCVec3 v3Feet;
    oScene.oCpt.GetFootPosition(v3Feet);
    EXPECT_FLOAT_EQ(v3Feet.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(v3Feet.m_fY, 2.0f - 0.9f);

    // Feet at y = 0 put the capsule's centre at 0.9, and reading them back takes the same 0.9 off
    // again.
    oScene.oCpt.SetFootPosition(oCVec3(4.0f, 0.0f, 0.0f));
    oScene.oCpt.GetFootPosition(v3Feet);
    EXPECT_FLOAT_EQ(v3Feet.m_fX, 4.0f);
    EXPECT_FLOAT_EQ(v3Feet.m_fY, 0.0f);
    oScene.oCpt.SetGravityEnabled(false);
    EXPECT_EQ(pCharacter->GetGravity(), 0.0f);
    // Switching gravity back on must bring back 29.4, so the value has to survive being switched
    // off.
    oScene.oCpt.SetGravityEnabled(true);
    EXPECT_FLOAT_EQ(pCharacter->GetGravity(), 29.4f);
    oScene.oCpt.Jump(0.02f, 2.0f);
    // The built-in character takes the jump as a speed, 6 * 2 = 12; the step of 0.02 does not
    // enter the result.
    EXPECT_FLOAT_EQ(static_cast<oCBulletPhysicCharacter*>(pCharacter)->GetController().GetVerticalVelocity(), 12.0f);

    // Counted while the character is still in the world. The floor stays, so the stop must lower
    // the count by exactly one.
    const int iObjects = oScene.World().GetDynamicsWorld().getNumCollisionObjects();
    oScene.oOwner.GameStop();
    EXPECT_EQ(oScene.oCpt.GetBody(), nullptr);
    EXPECT_EQ(oScene.World().GetDynamicsWorld().getNumCollisionObjects(), iObjects - 1);
}

TEST(oCPhysicCharacterGoCpt, WithoutCreateOnStartNoBodyIsMadeAndDrivingDoesNothing)
{
    oSCharacterScene oScene;
    oScene.oCpt.SetCreateOnStart(false);
    oScene.Start();
    EXPECT_EQ(oScene.oCpt.GetBody(), nullptr);
    oScene.oCpt.SetFootPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oScene.oCpt.SetWalkVelocity(oCVec3(1.0f, 0.0f, 0.0f), 0.1f);
    oScene.oCpt.SetRotation(oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    oScene.oCpt.Jump(0.02f, 1.0f);
    // Starting from 5 shows that GetFootPosition writes zeros when there is no body, instead of
    // leaving its argument untouched.
    oCVec3 v3Feet(5.0f, 5.0f, 5.0f);
    oScene.oCpt.GetFootPosition(v3Feet);
    EXPECT_EQ(v3Feet.m_fX, 0.0f);
    EXPECT_EQ(v3Feet.m_fY, 0.0f);
    EXPECT_EQ(v3Feet.m_fZ, 0.0f);
    // Without a body no ground check may be scheduled either.
    EXPECT_EQ(oScene.oScene.GetMainScheduler().FindStep(oCPhysicCharacterGoCpt::GroundCheckPriority,
                                                        oCPhysicCharacterGoCpt::ClassId),
              nullptr);
}

TEST(oCPhysicCharacterGoCpt, TheCapsuleEntersTheWorldPlacedAndItsCheckRunsInTheStepAtForty)
{
    oSCharacterScene oScene;
    oScene.oCpt.m_bUseBuiltInCharacter = false;
    oScene.oOwner.SetPosition(oCVec3(0.0f, 2.0f, 0.0f));
    oScene.Start();
    oIDynamicCapsule* pCapsule = oScene.oCpt.GetCapsule();
    ASSERT_NE(pCapsule, nullptr);
    EXPECT_TRUE(pCapsule->IsEnabled());
    EXPECT_EQ(pCapsule->GetCollisionFilter().m_u16Group, 0x0002);
    EXPECT_FLOAT_EQ(pCapsule->GetPosition().m_fY, 2.0f);
    EXPECT_NE(oScene.oScene.GetMainScheduler().FindStep(oCPhysicCharacterGoCpt::GroundCheckPriority,
                                                        oCPhysicCharacterGoCpt::ClassId),
              nullptr);

    // It falls onto the floor and stands: friction 1, no air time. Its feet
    // are the centre less half the capsule's straight part.
    oScene.Run(120);
    // Two seconds are enough to fall from a centre at y = 2 and come to rest. Exact comparison
    // works because the check sets both values outright on the ground.
    EXPECT_EQ(oScene.oCpt.GetAirTime(), 0.0f);
    EXPECT_EQ(pCapsule->GetFriction(), 1.0f);
    oCVec3 v3Feet;
    oScene.oCpt.GetFootPosition(v3Feet);
    // Leaving out only the straight part puts the foot position at the centre of the lower cap,
    // which rests one radius above the floor at y = 0.
    EXPECT_NEAR(v3Feet.m_fY, pCapsule->GetRadius(), 0.05f);

    // Moving up fast, it is in the air from the next check on.
    pCapsule->SetLinearVelocity(oCVec3(0.5f, 8.0f, 0.0f));
    oScene.Run(3);
    EXPECT_GT(oScene.oCpt.GetAirTime(), 0.0f);
    EXPECT_EQ(pCapsule->GetFriction(), 0.0f);
    const float fAir = oScene.oCpt.GetAirTime();
    oScene.Run(2);
    // The body has not landed in between, so the air time must add up from check to check and not
    // start again.
    EXPECT_GT(oScene.oCpt.GetAirTime(), fAir);

    // Walking keeps the vertical speed; turning keeps the place.
    pCapsule->SetLinearVelocity(oCVec3(0.0f, -1.0f, 0.0f));
    // The 9 in y must be ignored: x and z are taken over, while the falling speed of -1 stays.
    oScene.oCpt.SetWalkVelocity(oCVec3(2.0f, 9.0f, 3.0f), 0.1f);
    EXPECT_FLOAT_EQ(pCapsule->GetLinearVelocity().m_fX, 2.0f);
    EXPECT_FLOAT_EQ(pCapsule->GetLinearVelocity().m_fY, -1.0f);
    EXPECT_FLOAT_EQ(pCapsule->GetLinearVelocity().m_fZ, 3.0f);
    const oCVec3 v3Before = pCapsule->GetPosition();
    // A quaternion holds half the angle, so 0.5 here is a turn of 1 radian about y, and the first
    // matrix element becomes cos(1).
    oScene.oCpt.SetRotation(oCQuaternion(0.0f, std::sin(0.5f), 0.0f, std::cos(0.5f)));
    EXPECT_FLOAT_EQ(pCapsule->GetPosition().m_fY, v3Before.m_fY);
    oCMatrix4 m4Transform;
    pCapsule->GetTransform(m4Transform);
    EXPECT_NEAR(m4Transform.m_afValues[0], std::cos(1.0f), 1e-5f);

    oScene.oOwner.GameStop();
    EXPECT_EQ(oScene.oCpt.GetBody(), nullptr);
    // The step has to leave the scheduler together with the body, or later frames would run a
    // ground check without one.
    EXPECT_EQ(oScene.oScene.GetMainScheduler().FindStep(oCPhysicCharacterGoCpt::GroundCheckPriority,
                                                        oCPhysicCharacterGoCpt::ClassId),
              nullptr);
}

TEST(oCPhysicCharacterGoCpt, TheCapsulesJumpIsAForceOverTheStepOrASpeedWithoutOne)
{
    // With a positive step the expected force is mass * speed * factor / step: 1 * 5 * 1 / 0.02 =
    // 250 and 1 * 5 * 2 / 0.01 = 1000. With a zero or negative step no force is applied and the
    // velocity becomes speed * factor at once, 5 * 2 = 10 in the last row.
    struct oSCase
    {
        float m_fStep;
        float m_fFactor;
        float m_fForce;
        float m_fSpeed;
    };
    // Mass 1 and jump speed 5.
    const oSCase aCases[] = {{0.02f, 1.0f, 250.0f, 0.0f}, {0.01f, 2.0f, 1000.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 5.0f},
                             {-0.02f, 2.0f, 0.0f, 10.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fStep);
        // A new scene for each row keeps force and velocity from adding up across the cases.
        oSCharacterScene oScene;
        oScene.oCpt.m_bUseBuiltInCharacter = false;
        oScene.Start();
        oIDynamicCapsule* pCapsule = oScene.oCpt.GetCapsule();
        ASSERT_NE(pCapsule, nullptr);
        oScene.oCpt.Jump(rCase.m_fStep, rCase.m_fFactor);
        const btRigidBody* pBody = static_cast<const btRigidBody*>(pCapsule->GetCollisionObject());
        // Read before any frame runs, since Bullet clears the forces after stepping. For the same
        // reason the velocity is still 0 in the rows that use a force.
        EXPECT_FLOAT_EQ(pBody->getTotalForce().y(), rCase.m_fForce);
        // Dividing by the zero step would show up here as infinity.
        EXPECT_TRUE(std::isfinite(pBody->getTotalForce().y()));
        EXPECT_FLOAT_EQ(pCapsule->GetLinearVelocity().m_fY, rCase.m_fSpeed);
    }
}

TEST(oCPhysicCharacterGoCpt, TheBuiltInCharacterClimbsARampAndStopsAtAWall)
{
    // A ramp rising 20 degrees along x from the floor, then a wall across
    // the way at x = 9; the owner walks the body along +x every frame.
    oSCharacterScene oScene;
    oCBulletWorld& rWorld = oScene.World();
    oIStaticBox* pRamp = rWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(3.0f, 0.1f, 2.0f), nullptr);
    oCMatrix4 m4Ramp;
    // The half angle of 0.1745329 is 10 degrees, giving the 20 degree slope about z. The lower
    // end's upper edge lies at 1 - 3 * sin(20) + 0.1 * cos(20), about 0.07 above the floor and
    // well under the step height of 0.3 set below.
    m4Ramp.SetRotationTranslation(oCVec3(3.0f, 1.0f, 0.0f),
                                  oCQuaternion(0.0f, 0.0f, std::sin(0.1745329f), std::cos(0.1745329f)));
    pRamp->SetTransform(m4Ramp);
    pRamp->SetEnabled(true);
    oIStaticBox* pWall = rWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 5.0f, 5.0f), nullptr);
    pWall->SetPosition(oCVec3(9.5f, 5.0f, 0.0f));
    pWall->SetEnabled(true);

    oScene.oCpt.m_fStepHeight = 0.3f;
    oScene.oOwner.SetPosition(oCVec3(-2.0f, 1.0f, 0.0f));
    oScene.Start();
    ASSERT_NE(oScene.oCpt.GetCharacter(), nullptr);
    float fHighest = -1.0f;
    // Ten seconds at speed 3 would cover 30 units, while the wall is 11 away from the start at x =
    // -2, so the body ends up pressing against it.
    for (int i = 0; i < 600; ++i)
    {
        oScene.oCpt.SetWalkVelocity(oCVec3(3.0f, 0.0f, 0.0f), 1.0f / 60.0f);
        oScene.Run(1);
        oCVec3 v3Feet;
        oScene.oCpt.GetFootPosition(v3Feet);
        // The peak is kept for each frame because the ramp ends near x = 5.8 and the body is down
        // from it again before it reaches the wall.
        fHighest = std::max(fHighest, v3Feet.m_fY);
    }
    oCVec3 v3Feet;
    oScene.oCpt.GetFootPosition(v3Feet);
    // Up the ramp (its top edge is about 2 high) and no further than the
    // wall's face less the capsule's radius.
    EXPECT_GT(fHighest, 1.5f);
    // With a radius of 0.4 the centre should stop near 8.6; the limit of 8.65 leaves 0.05 of
    // slack. The lower bound of 8 rules out a body stuck on the ramp.
    EXPECT_LT(v3Feet.m_fX, 9.0f - 0.35f);
    EXPECT_GT(v3Feet.m_fX, 8.0f);
    // The character leaves the world before the boxes it touches are destroyed; the scene's
    // destructor then finds the owner stopped and skips its own stop.
    oScene.oOwner.GameStop();
    rWorld.DestroyStaticBox(pWall);
    rWorld.DestroyStaticBox(pRamp);
}
