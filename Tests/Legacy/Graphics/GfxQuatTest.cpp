/*
 * Checks quaternions stored as x, y, z, w against axis and angle, rotation matrices and turned
 * vectors. Angles are passed in degrees, and a positive turn about z carries x towards y. Null
 * arguments are expected to give a null or zero result.
 */
#include "Legacy/Graphics/Extensions/GfxQuat.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares sign as well, so q and -q count as different here although they describe the same
// rotation.
void GfxExpectNear(const GfxQuat& a_rExpected, const GfxQuat& a_rActual)
{
    EXPECT_NEAR(a_rExpected.x, a_rActual.x, 1e-4f);
    EXPECT_NEAR(a_rExpected.y, a_rActual.y, 1e-4f);
    EXPECT_NEAR(a_rExpected.z, a_rActual.z, 1e-4f);
    EXPECT_NEAR(a_rExpected.w, a_rActual.w, 1e-4f);
}

GfxMatrix GfxRows(const GfxVector3& a_rRight, const GfxVector3& a_rUp, const GfxVector3& a_rAt)
{
    GfxMatrix m{};
    m.m_vRight = a_rRight;
    m.m_vUp = a_rUp;
    m.m_vAt = a_rAt;
    return m;
}
} // namespace

TEST(GfxQuat, AxisAndAngleOfRotations)
{
    const float s60 = std::sin(3.14159265f / 3.0f), c60 = std::cos(3.14159265f / 3.0f);
    struct SCase
    {
        GfxQuat m_oQuat;
        GfxVector3 m_vAxis;
        float m_fDegrees;
    };
    // The quaternion holds the half angle, so sin and cos of 60 degrees mean a turn of 120. The
    // last row is the second one negated and must give the same axis and angle.
    const SCase aCases[] = {{{0, 0, 0, 1}, {0, 0, 0}, 0.0f}, {{0, 0, s60, c60}, {0, 0, 1}, 120.0f}, {{0, 0, -s60, -c60}, {0, 0, 1}, 120.0f}};
    for (const SCase& c : aCases)
    {
        // The odd starting values show that the identity also writes its outputs: a zero axis and
        // 0 degrees.
        GfxVector3 vAxis{9, 9, 9};
        float fDegrees = -1.0f;
        ASSERT_EQ(&c.m_oQuat, GfxQuatToAxisAngle(&vAxis, &c.m_oQuat, &fDegrees));
        EXPECT_NEAR(c.m_vAxis.x, vAxis.x, 1e-5f);
        EXPECT_NEAR(c.m_vAxis.y, vAxis.y, 1e-5f);
        EXPECT_NEAR(c.m_vAxis.z, vAxis.z, 1e-5f);
        EXPECT_NEAR(c.m_fDegrees, fDegrees, 1e-3f);
    }
    const GfxQuat oIdentity{0, 0, 0, 1};
    float fDegrees = 0.0f;
    // Drops any earlier error, so the code read below belongs to the null call.
    GfxTakeError();
    EXPECT_EQ(nullptr, GfxQuatToAxisAngle(nullptr, &oIdentity, &fDegrees));
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(E_GFX_NULLP, oError.m_uCode);
}

TEST(GfxQuat, RotatingMultipliesByTheTurnAboutTheNormalisedAxis)
{
    GfxQuat q{0, 0, 0, 1};
    // Length 2 would distort the result if the axis were not normalised first. Two turns of 90
    // degrees must equal one of 180.
    const GfxVector3 vAxis{0, 0, 2};
    ASSERT_EQ(&q, GfxQuatRotate(&q, &vAxis, 90.0f));
    GfxExpectNear(GfxQuat{0, 0, 0.70710678f, 0.70710678f}, q);
    GfxQuatRotate(&q, &vAxis, 90.0f);
    GfxExpectNear(GfxQuat{0, 0, 1, 0}, q);
    GfxQuat oFromAxis;
    GfxQuatFromAxisAngle(&oFromAxis, &vAxis, 180.0f);
    GfxExpectNear(q, oFromAxis);
    GfxTakeError();
    EXPECT_EQ(nullptr, GfxQuatRotate(&q, nullptr, 10.0f));
    EXPECT_EQ(E_GFX_NULLP, GfxTakeError().m_uCode);
    const GfxQuat oOnes{1, 1, 1, 1};
    EXPECT_NEAR(2.0f, GfxQuatModulus(&oOnes), 1e-3f);
}

TEST(GfxQuat, MatricesTakeTheBranchOfTheirLargestDiagonal)
{
    struct SCase
    {
        GfxMatrix m_oMatrix;
        GfxQuat m_oExpected;
    };
    const float h = 0.70710678f;
    // A half turn has trace -1 and w = 0, so w cannot serve as the divisor and the largest
    // diagonal element decides instead. For the quarter turn, w = sqrt(1 + 1) / 2 = 0.7071.
    const SCase aCases[] = {
        {GfxRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {0, 0, 0, 1}},    // trace above 0
        {GfxRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {0, 0, h, h}},   // 90 degrees about z, trace 1
        {GfxRows({1, 0, 0}, {0, -1, 0}, {0, 0, -1}), {1, 0, 0, 0}},  // 180 about x: branch 3
        {GfxRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}), {0, 1, 0, 0}},  // 180 about y: branch 4
        {GfxRows({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 1, 0}},  // 180 about z: branch 2
    };
    for (const SCase& c : aCases)
    {
        GfxQuat q{};
        ASSERT_EQ(1, GfxQuatFromMatrix(&q, &c.m_oMatrix));
        GfxExpectNear(c.m_oExpected, q);
        // The keyframe conversion gives the matrix back.
        GfxMatrix oBack{};
        GfxQuatToMatrixAxes(&oBack, q);
        EXPECT_NEAR(c.m_oMatrix.m_vRight.y, oBack.m_vRight.y, 1e-4f);
        EXPECT_NEAR(c.m_oMatrix.m_vUp.x, oBack.m_vUp.x, 1e-4f);
        EXPECT_NEAR(c.m_oMatrix.m_vAt.z, oBack.m_vAt.z, 1e-4f);
    }
    GfxQuat q{};
    EXPECT_EQ(0, GfxQuatFromMatrix(&q, nullptr));
}

TEST(GfxQuat, VectorsTurnAsQvQStar)
{
    const GfxQuat q{0, 0, 0.70710678f, 0.70710678f};
    GfxVector3 av[2] = {{1, 0, 0}, {0, 0, 3}};
    // Source and destination are the same array, so each vector must be read whole before it is
    // overwritten.
    GfxQuatTransformVectors(av, av, 2, &q);
    EXPECT_NEAR(0.0f, av[0].x, 1e-5f);
    EXPECT_NEAR(1.0f, av[0].y, 1e-5f);
    EXPECT_NEAR(3.0f, av[1].z, 1e-5f);
}
