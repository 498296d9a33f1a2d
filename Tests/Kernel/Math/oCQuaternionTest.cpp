/*
 * Checks quaternions as rotations: conversion from and to Euler angles, axis rows and directions,
 * then blending, products and shortest arcs. Components are ordered x, y, z, w, and in a product
 * the right operand turns first. Since q and -q describe one rotation, most conversions are
 * compared through a helper that ignores the sign, or by looking at where a vector ends up. Exact
 * comparison is kept for cases that must return a known quaternion.
 */
#include "Kernel/Math/oCQuaternion.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// For unit quaternions the dot product is the cosine of half the angle between the rotations. The
// default tolerance of 1e-5 therefore still accepts a difference of about 0.009 radians.
void ExpectSameRotation(const oCQuaternion& a_qA, const oCQuaternion& a_qB, float a_fTol = 1e-5f)
{
    EXPECT_NEAR(std::fabs(oCQuaternion::Dot(a_qA, a_qB)), 1.0f, a_fTol);
}
} // namespace

TEST(oCQuaternion, DefaultIsIdentity)
{
    EXPECT_EQ(oCQuaternion(), oCQuaternion(0, 0, 0, 1));
}

// The angles themselves are not compared, because different triples can describe one rotation: (x,
// y, z) equals (x + pi, pi - y, z + pi). Only the rebuilt rotation has to agree.
TEST(oCQuaternion, EulerRoundTripReproducesTheRotation)
{
    const oCVec3 av3Angles[] = {{0, 0, 0},       {0.5f, 0, 0},     {0, -1.0f, 0},   {0, 0, 3.0f},
                                {0.3f, 0.4f, 0.5f}, {-2.5f, 1.2f, -0.1f}, {3.1f, -1.5f, 2.9f}};
    for (const oCVec3& v3Angles : av3Angles)
    {
        oCQuaternion q;
        q.SetFromEuler(v3Angles);
        const oCVec3 v3Euler = q.Ui_ComputeEuler();
        for (int i = 0; i < 3; ++i)
        {
            // The range is half open, so a half turn has to be reported as -pi and not as pi.
            EXPECT_GE(v3Euler[i], -oPI);
            EXPECT_LT(v3Euler[i], oPI);
        }
        oCQuaternion qBack;
        qBack.SetFromEuler(v3Euler);
        ExpectSameRotation(q, qBack, 1e-5f);
    }
}

// Rounding can push the sine of the pitch slightly past 1, where asin gives NaN, hence the check
// for a finite value. The wide tolerance is needed because asin is steep there: one float step
// below 1 already moves the angle by about 3.5e-4.
TEST(oCQuaternion, PitchOfHalfPiIsReachedByClamping)
{
    for (float fPitch : {oPI / 2, -oPI / 2})
    {
        oCQuaternion q;
        q.SetFromEuler(oCVec3(0, fPitch, 0));
        const oCVec3 v3Euler = q.Ui_ComputeEuler();
        EXPECT_TRUE(std::isfinite(v3Euler.m_fY));
        EXPECT_NEAR(v3Euler.m_fY, fPitch, 1e-3f);
    }
}

// A half turn has trace -1 and w = 0, so w cannot serve as divisor and the largest diagonal
// element has to be used. A half turn about (1, 1, 0) has the diagonal (0, 0, -1), a tie between x
// and y.
TEST(oCQuaternion, SetFromRowsCoversEveryBranch)
{
    // Identity (trace branch), half turns about x, y and z (each diagonal branch).
    const oCVec3 av3Axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    const float afAngles[] = {0.0f, oPI, 0.7f, -2.0f, 3.1f};
    for (const oCVec3& v3AxisRaw : av3Axes)
        for (float fAngle : afAngles)
        {
            // (1, 1, 0) and (0, 1, 1) are longer than 1, and the angle-axis setter is given unit
            // axes.
            oCVec3 v3Axis = v3AxisRaw;
            v3Axis.Normalize();
            oCQuaternion q;
            q.SetFromAngleAxis(fAngle, v3Axis);
            oCQuaternion qRows;
            qRows.SetFromRows(q.GetAxisX(), q.GetAxisY(), q.GetAxisZ());
            ExpectSameRotation(q, qRows, 1e-5f);
        }
}

// The quaternion starts away from identity, so a call that returned without writing would be
// noticed.
TEST(oCQuaternion, DirectionAndUpFallBackOnDegenerateInput)
{
    oCQuaternion q(0.1f, 0.2f, 0.3f, 0.9f);
    q.SetFromDirectionAndUp(oCVec3(), oCVec3());
    ExpectSameRotation(q, oCQuaternion(), 1e-6f);

    // Direction along up: right axis (1, 0, 0).
    q.SetFromDirectionAndUp(oCVec3(0, 1, 0), oCVec3(0, 1, 0));
    ExpectVec3Near(q.GetAxisX(), oCVec3(1, 0, 0));
    ExpectVec3Near(q.GetAxisZ(), oCVec3(0, 1, 0));

    // The direction becomes the local z axis and may have any length. The x axis is up cross
    // direction: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    q.SetFromDirectionAndUp(oCVec3(3, 0, 0), oCVec3(0, 2, 0));
    ExpectVec3Near(q.GetAxisZ(), oCVec3(1, 0, 0));
    ExpectVec3Near(q.GetAxisY(), oCVec3(0, 1, 0));
    ExpectVec3Near(q.GetAxisX(), oCVec3(0, 0, -1));
}

TEST(oCQuaternion, SlerpTakesShorterArcAndHitsEnds)
{
    oCQuaternion qA, qB;
    qA.SetFromAngleAxis(0.2f, oCVec3(0, 1, 0));
    qB.SetFromAngleAxis(1.8f, oCVec3(0, 1, 0));
    oCQuaternion q;
    q.Slerp(qA, qB, 0.0f);
    ExpectSameRotation(q, qA, 1e-6f);
    q.Slerp(qA, qB, 1.0f);
    ExpectSameRotation(q, qB, 1e-6f);
    q.Slerp(qA, qB, 0.5f);
    oCQuaternion qMid;
    qMid.SetFromAngleAxis(1.0f, oCVec3(0, 1, 0));
    ExpectSameRotation(q, qMid, 1e-6f);

    // q and -q are the same rotation: every t gives it.
    const oCQuaternion qNeg(-qA.m_fX, -qA.m_fY, -qA.m_fZ, -qA.m_fW);
    // The dot product is -1 here. Blending without first flipping one sign would make the two ends
    // cancel instead of reinforce each other.
    for (float fT : {0.0f, 0.3f, 1.0f})
    {
        q.Slerp(qA, qNeg, fT);
        ExpectSameRotation(q, qA, 1e-6f);
    }
}

// For close rotations the sine that slerp divides by approaches zero, so a linear blend takes
// over. Half of 0.1 radian gives cos(0.05), about 0.99875, well inside that range.
TEST(oCQuaternion, SlerpOfCloseRotationsIsNormalisedLinearBlend)
{
    oCQuaternion qA, qB;
    qA.SetFromAngleAxis(0.0f, oCVec3(1, 0, 0));
    qB.SetFromAngleAxis(0.1f, oCVec3(1, 0, 0)); // 1 - dot ~ 0.00125 < 0.05
    oCQuaternion q;
    q.Slerp(qA, qB, 0.25f);
    oCQuaternion qExpected(0.75f * qA.m_fX + 0.25f * qB.m_fX, 0.75f * qA.m_fY + 0.25f * qB.m_fY,
                           0.75f * qA.m_fZ + 0.25f * qB.m_fZ, 0.75f * qA.m_fW + 0.25f * qB.m_fW);
    qExpected.Normalize();
    EXPECT_FLOAT_EQ(q.m_fX, qExpected.m_fX);
    EXPECT_FLOAT_EQ(q.m_fW, qExpected.m_fW);
}

TEST(oCQuaternion, ProductRotatesRightOperandFirst)
{
    oCQuaternion qX, qY;
    qX.SetFromAngleAxis(oPI / 2, oCVec3(1, 0, 0));
    qY.SetFromAngleAxis(oPI / 2, oCVec3(0, 1, 0));
    // Y then X: +Z -> +X (about y) -> +X (about x).
    ExpectVec3Near((qX * qY).Rotate(oCVec3(0, 0, 1)), oCVec3(1, 0, 0));
    // X then Y: +Z -> -Y (about x) -> -Y.
    ExpectVec3Near((qY * qX).Rotate(oCVec3(0, 0, 1)), oCVec3(0, -1, 0));
    oCQuaternion qOut;
    // The argument becomes the left factor: qY.Multiply(qX, qOut) turns by qY first, the reverse
    // of how the call reads.
    qY.Multiply(qX, qOut); // qX (x) qY
    EXPECT_EQ(qOut, qX * qY);
}

TEST(oCQuaternion, RotateMatchesAxes)
{
    oCQuaternion q;
    q.SetFromEuler(oCVec3(0.3f, -1.1f, 2.0f));
    ExpectVec3Near(q.Rotate(oCVec3(1, 0, 0)), q.GetAxisX());
    ExpectVec3Near(q.Rotate(oCVec3(0, 1, 0)), q.GetAxisY());
    ExpectVec3Near(q.Rotate(oCVec3(0, 0, 1)), q.GetAxisZ());
    // The origin is subtracted before turning back, so the added (5, 5, 5) must vanish.
    ExpectVec3Near(q.InverseRotateDifference(q.Rotate(oCVec3(1, 2, 3)) + oCVec3(5, 5, 5), oCVec3(5, 5, 5)),
                   oCVec3(1, 2, 3));
}

// The dot product yields half the angle, cos(0.5) for this pair, so the result has to be doubled
// to reach 1. The angle to itself must be exactly 0.
TEST(oCQuaternion, AngleBetweenRotations)
{
    oCQuaternion qA, qB;
    qB.SetFromAngleAxis(1.0f, oCVec3(0, 0, 1));
    EXPECT_NEAR(qA.AngleTo(qB), 1.0f, 1e-5f);
    EXPECT_EQ(qA.AngleTo(qA), 0.0f);
}

// The third argument is an axis for opposite vectors, whose cross product is zero and so gives no
// axis of its own.
TEST(oCQuaternion, ShortestArcCases)
{
    struct Case
    {
        oCVec3 v3A, v3B;
    };
    const Case aCases[] = {
        {{1, 0, 0}, {0, 1, 0}},  // right angle
        {{1, 0, 0}, {1, 1, 0}},  // acute
        {{1, 0, 0}, {-1, 1, 0}}, // obtuse: asin alone would give the acute angle
        {{0, 2, 0}, {0, 0, -3}}, // lengths other than 1
    };
    for (const Case& c : aCases)
    {
        oCQuaternion q;
        q.SetShortestArc(c.v3A, c.v3B, oCVec3(0, 0, 1));
        oCVec3 v3Expected = c.v3B;
        v3Expected.Normalize();
        // A rotation keeps the length of a vector, so both sides are normalised before they are
        // compared.
        oCVec3 v3Rotated = q.Rotate(c.v3A);
        v3Rotated.Normalize();
        ExpectVec3Near(v3Rotated, v3Expected, 1e-5f);
    }
    oCQuaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    q.SetShortestArc(oCVec3(1, 0, 0), oCVec3(2, 0, 0), oCVec3(0, 0, 1));
    EXPECT_EQ(q, oCQuaternion());
    q.SetShortestArc(oCVec3(1, 0, 0), oCVec3(-1, 0, 0), oCVec3(0, 0, 1));
    ExpectVec3Near(q.Rotate(oCVec3(1, 0, 0)), oCVec3(-1, 0, 0));
    ExpectVec3Near(q.Rotate(oCVec3(0, 0, 1)), oCVec3(0, 0, 1)); // about the given axis
}

TEST(oCQuaternion, NormalizeLeavesExactUnitNormAlone)
{
    oCQuaternion q(0, 0, 0, 1);
    q.Normalize();
    EXPECT_EQ(q, oCQuaternion(0, 0, 0, 1));
    oCQuaternion q2(0, 0, 3, 4);
    q2.Normalize();
    EXPECT_FLOAT_EQ(q2.m_fZ, 0.6f);
    EXPECT_FLOAT_EQ(q2.m_fW, 0.8f);
}

TEST(oCQuaternion, MatrixFrameExpressesRotation)
{
    oCQuaternion qFrame, qWorld;
    qFrame.SetFromAngleAxis(0.8f, oCVec3(0, 1, 0));
    qWorld.SetFromAngleAxis(1.3f, oCVec3(0, 1, 0));
    oCMatrix4 m4;
    m4.SetRotationTranslation(oCVec3(3, 0, 0), qFrame);
    oCQuaternion qExpected;
    qExpected.SetFromAngleAxis(0.5f, oCVec3(0, 1, 0));
    ExpectSameRotation(m4.InverseTransformRotation(qWorld), qExpected, 1e-5f);
}
