/*
 * Exercises the script-facing movement, proximity, rotation and naming calls of oCGameObject
 * through a small subclass that stores its own position and rotation. Targets travel inside an
 * oCVariant, either as a copied vector or as a reference to another object, and the tests also
 * pass variants that hold neither. Movement depends on the scene's frame time, so those tests
 * advance a scene and attach the object before calling. The last two tests find methods by name in
 * the static meta class and invoke them on base-class pointers, checking that the subclass state
 * still answers.
 */
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Calls/GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A game object with a position and a rotation of its own.
class oCTestMovableGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCTestMovableGo);

public:
    oMETA_CLASS_VIRTUALS()
    const oCVec3& GetPosition() const override { return m_v3Position; }
    // Both position setters write the same field, so local and world position coincide here and a
    // test can read the result whichever one the base class calls.
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }

    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
};

oCVariant ScriptTargetAt(float a_fX, float a_fY, float a_fZ)
{
    // The vector is a temporary that dies at the end of the next statement, so the variant has to
    // hold a copy rather than a reference.
    oCVariant oTarget;
    oTarget.SetCopyOf(oCVec3(a_fX, a_fY, a_fZ));
    return oTarget;
}

bool SameVec3(const oCVec3& a_rA, const oCVec3& a_rB)
{
    // Exact comparison is deliberate: landing on the target has to give the target's own
    // coordinates, not a value close to them.
    return a_rA.m_fX == a_rB.m_fX && a_rA.m_fY == a_rB.m_fY && a_rA.m_fZ == a_rB.m_fZ;
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTestMovableGo, 0x7E5A0301, oCGameObject, oEMetaRoute::Virtual)

TEST(oCGameObjectScript, MoveTowardsStepsByFrameTimeAndLandsExactlyOnTheTarget)
{
    struct oSCase
    {
        oCVec3 m_v3Target;
        float m_fSpeed;
        oCVec3 m_v3Expected; // after a frame of 0.5 s from (1, 0, 0)
    };
    // The step is speed times frame time: 4 * 0.5 = 2 takes x from 1 to 3, while 50 * 0.5 = 25
    // exceeds the remaining distance of 1 and must stop at 2. The last two rows cover a target
    // already reached and a speed of zero.
    const oSCase aCases[] = {
        {oCVec3(11.0f, 0.0f, 0.0f), 4.0f, oCVec3(3.0f, 0.0f, 0.0f)},
        {oCVec3(11.0f, 0.0f, 0.0f), 20.0f, oCVec3(11.0f, 0.0f, 0.0f)}, // the step reaches it exactly
        {oCVec3(2.0f, 0.0f, 0.0f), 50.0f, oCVec3(2.0f, 0.0f, 0.0f)},   // and when it passes it
        {oCVec3(1.0f, 0.0f, 0.0f), 4.0f, oCVec3(1.0f, 0.0f, 0.0f)},
        {oCVec3(1.0f, 0.0f, 0.0f), 0.0f, oCVec3(1.0f, 0.0f, 0.0f)},
    };
    // Declared before the objects that point at its scene, so it is destroyed after them.
    oCGameCallTestScene oTest;
    oTest.Advance(0.5f);
    for (const oSCase& rCase : aCases)
    {
        oCTestMovableGo oObject;
        oObject.m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
        oObject.SetScene(&oTest.m_oScene);
        oCVariant oTarget;
        oTarget.SetCopyOf(rCase.m_v3Target);
        oObject.Sc_MoveTowards(oTarget, rCase.m_fSpeed);
        EXPECT_TRUE(SameVec3(oObject.m_v3Position, rCase.m_v3Expected))
            << rCase.m_v3Target.m_fX << " at " << rCase.m_fSpeed << ": " << oObject.m_v3Position.m_fX;
    }
    // Without a scene, or with a target of another type, nothing moves.
    oCTestMovableGo oObject;
    // This call has to come before SetScene. A speed of 100 makes any unwanted step easy to see.
    oObject.Sc_MoveTowards(ScriptTargetAt(5.0f, 0.0f, 0.0f), 100.0f);
    EXPECT_TRUE(SameVec3(oObject.m_v3Position, oCVec3()));
    oObject.SetScene(&oTest.m_oScene);
    oCVariant oNumber;
    oNumber.SetCopyOf(5.0f);
    oObject.Sc_MoveTowards(oNumber, 100.0f);
    oObject.Sc_MoveTowards(oCVariant(), 100.0f);
    EXPECT_TRUE(SameVec3(oObject.m_v3Position, oCVec3()));
}

TEST(oCGameObjectScript, ProximityAndDistanceThresholds)
{
    oCTestMovableGo oObject;
    oObject.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    struct oSCase
    {
        oCVec3 m_v3Target;
        float m_fDistance;
        bool m_bNear;
    };
    // The limit is inclusive: an offset of 2 is near at distance 2, and distance 0 accepts just
    // the identical point. In the last row the offset is (2, 2, 2), about 3.46 long, which is more
    // than 2.5.
    const oSCase aCases[] = {
        {oCVec3(1.0f, 2.0f, 3.0f), 0.0f, true},
        {oCVec3(1.0f, 2.0f, 3.5f), 0.0f, false},
        {oCVec3(1.0f, 2.0f, 5.0f), 2.0f, true},
        {oCVec3(3.0f, 4.0f, 5.0f), 2.5f, false}, // each axis within, the sphere not
    };
    for (const oSCase& rCase : aCases)
    {
        oCVariant oTarget;
        oTarget.SetCopyOf(rCase.m_v3Target);
        EXPECT_EQ(oObject.Sc_GetProximity(oTarget, rCase.m_fDistance), rCase.m_bNear) << rCase.m_fDistance;
    }
    oCTestMovableGo oOther;
    oOther.m_v3Position = oCVec3(1.0f, 2.0f, 7.0f);
    oCVariant oOtherTarget;
    // An object given by reference is measured by its position: z runs from 3 to 7, so the
    // distance is 4.
    oOtherTarget.SetRefTo(oOther);
    EXPECT_EQ(oObject.Sc_GetDistanceTo(oOtherTarget), 4.0f);
    // A target of an unrelated class.
    oCGameProbe oProbe;
    oCVariant oUnrelated;
    oUnrelated.SetRefTo(oProbe);
    // -1 marks a target without a usable position. The proximity check must treat it separately,
    // because a plain comparison of -1 with 1000 would report the target as near.
    EXPECT_EQ(oObject.Sc_GetDistanceTo(oUnrelated), -1.0f);
    EXPECT_FALSE(oObject.Sc_GetProximity(oUnrelated, 1000.0f));
}

TEST(oCGameObjectScript, TranslateNeedsADirectionAndASpeed)
{
    oCGameCallTestScene oTest;
    oTest.Advance(0.5f);
    oCTestMovableGo oObject;
    oObject.SetScene(&oTest.m_oScene);
    oObject.Sc_TranslatePosition(oCVec3(), 10.0f);
    oObject.Sc_TranslatePosition(oCVec3(0.0f, 0.0f, 2.0f), 0.0f);
    oObject.Sc_TranslatePosition(oCVec3(0.0f, 0.001f, 0.0f), 10.0f); // squared length 1e-6
    EXPECT_TRUE(SameVec3(oObject.m_v3Position, oCVec3()));
    // The direction is normalized before use: (0, 0, 2) counts as (0, 0, 1), and 3 * 0.5 gives
    // 1.5. Without that the object would end at 3.
    oObject.Sc_TranslatePosition(oCVec3(0.0f, 0.0f, 2.0f), 3.0f);
    EXPECT_TRUE(SameVec3(oObject.m_v3Position, oCVec3(0.0f, 0.0f, 1.5f)));
}

TEST(oCGameObjectScript, TurningNeedsADirectionLongEnough)
{
    oCTestMovableGo oObject;
    const oCQuaternion qStart = oObject.m_qRotation;
    oObject.Sc_SetOrientation(oCVec3(0.001f, 0.0f, 0.0f));
    // The target equals the object's own position, which leaves no direction to look along.
    oObject.Sc_LookTowards(ScriptTargetAt(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(oCQuaternion::Dot(oObject.m_qRotation, qStart), oCQuaternion::Dot(qStart, qStart));
    oObject.Sc_LookTowards(ScriptTargetAt(5.0f, 0.0f, 0.0f));
    oCQuaternion qExpected;
    qExpected.SetFromDirectionAndUp(oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation, so a dot product of -1 is a match too.
    EXPECT_NEAR(std::fabs(oCQuaternion::Dot(oObject.m_qRotation, qExpected)), 1.0f, 1e-6f);
}

TEST(oCGameObjectScript, MethodsAreReachedThroughReflection)
{
    oCTestMovableGo oObject;
    oObject.SetName(oCString("Lamp"));
    oObject.m_v3Position = oCVec3(4.0f, 0.0f, 0.0f);
    oIMetaMethod* pProximity = nullptr;
    oIMetaMethod* pName = nullptr;
    for (oIMetaMethod* pMethod : oCGameObject::GetStaticMetaClass()->GetMethods())
    {
        const std::string sName = pMethod->GetName().GetText();
        if (sName == "Sc_GetProximity")
            pProximity = pMethod;
        else if (sName == "Sc_GetGoName")
            pName = pMethod;
    }
    // Assertions rather than expectations, since the pointers are dereferenced below and a failed
    // lookup must end the test here.
    ASSERT_NE(pProximity, nullptr);
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(std::string(pProximity->GetArgument(1).GetName().GetText()), "Distance");
    oCTVector<oCVariant> vArguments;
    // The two slots follow the parameter order of Sc_GetProximity: target first, then distance.
    oCVariant* pTarget = vArguments.InsertDefault(0, 2);
    oCVariant oTarget = ScriptTargetAt(5.0f, 0.0f, 0.0f);
    pTarget[0].SetCopyOf(oTarget);
    pTarget[1].SetCopyOf(1.0f);
    oCVariant oResult;
    pProximity->Invoke(static_cast<oCGameObject*>(&oObject), &vArguments, &oResult);
    ASSERT_TRUE(oResult.HasValue());
    // The object is at x = 4 and the target at x = 5, so the distance of 1 just meets the limit.
    EXPECT_TRUE(oResult.As<bool>());
    // The same result variant is reused, so its content changes from a bool to a string.
    pName->Invoke(static_cast<oCGameObject*>(&oObject), nullptr, &oResult);
    EXPECT_EQ(std::string(oResult.As<oCString>().GetText()), "Lamp");
}

// "GetPos" asks the object's virtual position getter: an override answers,
// a plain object answers the shared zero vector.
TEST(oCGameObjectScript, GetPosAnswersThePositionOfTheObjectsOwnClass)
{
    oIMetaMethod* pGetPos = nullptr;
    const oCTVector<oIMetaMethod*>& rMethods = oCGameObject::GetStaticMetaClass()->GetMethods();
    for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
        if (std::string(rMethods[i]->GetNameText()) == "GetPos")
            pGetPos = rMethods[i];
    ASSERT_NE(pGetPos, nullptr);

    oCTestMovableGo oMoved;
    oMoved.SetPosition(oCVec3(1.0f, -2.0f, 3.5f));
    oCGameObject oPlain;
    oCGameObject* apObjects[] = {&oMoved, &oPlain};
    const oCVec3 av3Expected[] = {oCVec3(1.0f, -2.0f, 3.5f), oCVec3(0.0f, 0.0f, 0.0f)};
    for (int i = 0; i < 2; ++i)
    {
        oCVariant oResult;
        pGetPos->Invoke(apObjects[i], nullptr, &oResult);
        ASSERT_FALSE(oResult.IsEmpty());
        // The result holds a pointer to the vector, so it must be read as that pointer type and
        // not as an oCVec3.
        const oCVec3* pPosition = oResult.As<const oCVec3*>();
        ASSERT_NE(pPosition, nullptr);
        EXPECT_TRUE(SameVec3(*pPosition, av3Expected[i])) << i;
    }
    // The answer is the object's own value, not a copy.
    oCVariant oResult;
    pGetPos->Invoke(&oMoved, nullptr, &oResult);
    // Comparing addresses proves this, as equal coordinates would also pass for a copy. The
    // pointer is therefore valid only while the object lives.
    EXPECT_EQ(oResult.As<const oCVec3*>(), &oMoved.m_v3Position);
}
