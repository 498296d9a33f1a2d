/*
 * Checks the 4x4 matrix type against hand-computed points, slower reference arithmetic and the
 * quaternion type. Vectors are rows here: translation sits in row 3, and in a product the second
 * operand acts first, a convention that the expected values below depend on. The helpers in the
 * unnamed namespace build matrices from a seed or from Euler angles and compare results either
 * within a tolerance or bit for bit. Each test creates its own matrices and random state, so the
 * tests share nothing and may run in any order.
 */
#include "Kernel/Math/oCMatrix4.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oSAffine2d.h"
#include "Kernel/Math/oSViewMapping.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

#include <bit>
#include <cmath>
#include <initializer_list>

namespace
{
// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one failure lists each wrong
// element. A tolerance of 0 demands equal values, and a NaN fails at any tolerance.
void ExpectMatrixNear(const oCMatrix4& a_m4, const oCMatrix4& a_m4Expected, float a_fTol = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_m4[i], a_m4Expected[i], a_fTol) << "element " << i;
}

// The state is taken by reference so that consecutive calls continue one sequence and give
// different operands, while a fixed seed repeats the same matrices on each run.
oCMatrix4 RandomMatrix(uint32_t& a_ruState)
{
    oCMatrix4 m4;
    for (float& f : m4.m_afValues)
        f = oRandomFloatSymmetric(a_ruState, 10.0f);
    return m4;
}

// The product written out element by element, summed in the order k = 0..3.
oCMatrix4 ScalarProduct(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B)
{
    oCMatrix4 m4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // Row i of the second operand meets column j of the first, which is what makes the
            // second operand act first on a row vector. Float addition rounds after each step, so
            // regrouping these sums could change the last bit and break the exact comparisons made
            // with this result.
            float f = a_m4B.At(i, 0) * a_m4A.At(0, j);
            f = f + a_m4B.At(i, 1) * a_m4A.At(1, j);
            f = f + a_m4B.At(i, 2) * a_m4A.At(2, j);
            f = f + a_m4B.At(i, 3) * a_m4A.At(3, j);
            m4.At(i, j) = f;
        }
    return m4;
}

// Comparing bit patterns is stricter than ==: it tells 0.0 from -0.0, and it accepts a NaN that
// has the same bits on both sides, which == would reject.
bool SameBits(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B)
{
    for (int i = 0; i < 16; ++i)
        if (std::bit_cast<uint32_t>(a_m4A[i]) != std::bit_cast<uint32_t>(a_m4B[i]))
            return false;
    return true;
}

// Goes through a quaternion, so a test that uses this helper also relies on SetFromEuler and
// Compose being right. Default-constructed vectors passed as position or angles stand for no
// translation and no turn.
oCMatrix4 ComposeEuler(const oCVec3& a_v3Position, const oCVec3& a_v3Angles, const oCVec3& a_v3Scale)
{
    oCQuaternion q;
    q.SetFromEuler(a_v3Angles);
    oCMatrix4 m4;
    m4.Compose(a_v3Position, q, a_v3Scale);
    return m4;
}
} // namespace

// Elements 0, 5, 10 and 15 form the diagonal, hence the test i % 5 == 0. An array is used so that
// default construction of array elements is covered too.
TEST(oCMatrix4, DefaultIsIdentity)
{
    oCMatrix4 am4[2];
    for (const oCMatrix4& m4 : am4)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m4[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// The origin tells the two orders apart: moved to (1, 0, 0) and then turned a quarter about z it
// ends at (0, 1, 0), but turned first it stays put and ends at (1, 0, 0).
TEST(oCMatrix4, MultiplyAppliesSecondOperandFirst)
{
    oCMatrix4 m4Translate;
    m4Translate.SetTranslation(oCVec3(1, 0, 0));
    const oCMatrix4 m4Rotate = ComposeEuler(oCVec3(), oCVec3(0, 0, oPI / 2), oCVec3(1, 1, 1));
    oCMatrix4 m4;
    m4.Multiply(m4Rotate, m4Translate); // translate, then rotate about z
    ExpectVec3Near(m4.TransformPoint(oCVec3(0, 0, 0)), oCVec3(0, 1, 0));
    m4.Multiply(m4Translate, m4Rotate); // rotate, then translate
    ExpectVec3Near(m4.TransformPoint(oCVec3(0, 0, 0)), oCVec3(1, 0, 0));
    ExpectVec3Near(m4.TransformPoint(oCVec3(1, 0, 0)), oCVec3(1, 1, 0));
}

TEST(oCMatrix4, MultiplyMatchesScalarFormulaBitForBit)
{
    uint32_t uState = 12345;
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        const oCMatrix4 m4A = RandomMatrix(uState);
        const oCMatrix4 m4B = RandomMatrix(uState);
        const oCMatrix4 m4Expected = ScalarProduct(m4A, m4B);
        oCMatrix4 m4;
        m4.Multiply(m4A, m4B);
        EXPECT_TRUE(SameBits(m4, m4Expected)) << "case " << iCase;

        // alignas(16) puts both operands and the destination on 16-byte boundaries for the aligned
        // variant, which must give the same bits as the plain one.
        alignas(16) oCMatrix4 m4AlignedA = m4A;
        alignas(16) oCMatrix4 m4AlignedB = m4B;
        alignas(16) oCMatrix4 m4Aligned;
        m4Aligned.MultiplyAligned(m4AlignedA, m4AlignedB);
        EXPECT_TRUE(SameBits(m4Aligned, m4Expected)) << "case " << iCase;
    }
}

// A product written straight into an operand would overwrite elements that later sums still have
// to read. The results computed into a separate matrix serve as reference for each aliased call.
TEST(oCMatrix4, MultiplyOutputMayAliasEitherInput)
{
    uint32_t uState = 777;
    const oCMatrix4 m4A = RandomMatrix(uState);
    const oCMatrix4 m4B = RandomMatrix(uState);
    oCMatrix4 m4Separate;
    m4Separate.Multiply(m4A, m4B);

    oCMatrix4 m4AliasA = m4A;
    m4AliasA.Multiply(m4AliasA, m4B);
    EXPECT_TRUE(SameBits(m4AliasA, m4Separate));
    oCMatrix4 m4AliasB = m4B;
    m4AliasB.Multiply(m4A, m4AliasB);
    EXPECT_TRUE(SameBits(m4AliasB, m4Separate));
    // Here the destination and both operands are one object, the hardest aliasing case.
    oCMatrix4 m4Square = m4A;
    m4Square.Multiply(m4Square, m4Square);
    oCMatrix4 m4SquareSeparate;
    m4SquareSeparate.Multiply(m4A, m4A);
    EXPECT_TRUE(SameBits(m4Square, m4SquareSeparate));

    alignas(16) oCMatrix4 m4Aligned = m4A;
    m4Aligned.MultiplyAligned(m4Aligned, m4B);
    EXPECT_TRUE(SameBits(m4Aligned, m4Separate));

    // The three-way product is tried with its last operand as destination.
    oCMatrix4 m4C = RandomMatrix(uState);
    oCMatrix4 m4Three;
    m4Three.MultiplyThree(m4A, m4B, m4C);
    oCMatrix4 m4ThreeAlias = m4C;
    m4ThreeAlias.MultiplyThree(m4A, m4B, m4ThreeAlias);
    EXPECT_TRUE(SameBits(m4Three, m4ThreeAlias));
}

// The object itself is the left operand and the destination comes last, so
// m4This.MultiplyAffine(m4Other, out) corresponds to out.Multiply(m4This, m4Other): m4Other acts
// first. A tolerance is used because the shorter calculation need not round like the full one.
TEST(oCMatrix4, MultiplyAffineEqualsFullProductForAffineMatrices)
{
    const oCMatrix4 m4This = ComposeEuler(oCVec3(1, 2, 3), oCVec3(0.3f, -0.2f, 1.1f), oCVec3(2, 1, 0.5f));
    const oCMatrix4 m4Other = ComposeEuler(oCVec3(-4, 0, 2), oCVec3(-1.0f, 0.4f, 0.1f), oCVec3(1, 3, 1));
    oCMatrix4 m4Affine, m4Full;
    m4This.MultiplyAffine(m4Other, m4Affine);
    m4Full.Multiply(m4This, m4Other);
    ExpectMatrixNear(m4Affine, m4Full, 1e-5f);
}

TEST(oCMatrix4, InverseRoundTripsToIdentity)
{
    // The mirror has determinant -1, so the threshold in TryInvert has to look at the magnitude
    // and not the sign. The perspective matrix has a last column other than (0, 0, 0, 1), so an
    // inverse that assumes an affine matrix would fail on it.
    const oCMatrix4 am4Cases[] = {
        ComposeEuler(oCVec3(1, 2, 3), oCVec3(0.1f, 0.2f, 0.3f), oCVec3(1, 1, 1)),
        ComposeEuler(oCVec3(-10, 5, 0), oCVec3(2.0f, -1.0f, 0.5f), oCVec3(0.5f, 2, 4)),
        ComposeEuler(oCVec3(), oCVec3(), oCVec3(-1, 1, 1)), // mirror
        [] { oCMatrix4 m4; m4.SetPerspective(1.0f, 1.5f, 0.5f, 100.0f); return m4; }(),
    };
    for (const oCMatrix4& m4 : am4Cases)
    {
        oCMatrix4 m4Inverse;
        ASSERT_TRUE(m4Inverse.TryInvert(m4));
        oCMatrix4 m4Product;
        // Both orders are multiplied out, so an error that happens to cancel on one side still
        // shows on the other.
        m4Product.Multiply(m4, m4Inverse);
        ExpectMatrixNear(m4Product, oCMatrix4(), 1e-4f);
        m4Product.Multiply(m4Inverse, m4);
        ExpectMatrixNear(m4Product, oCMatrix4(), 1e-4f);
        oCMatrix4 m4Again = m4;
        m4Again.Invert(m4Again); // in place
        ExpectMatrixNear(m4Again, m4Inverse, 0.0f);
    }
}

// On refusal the destination must keep its old contents, so a caller can go on using the previous
// matrix after a false result. Just above the limit, 1 / 2e-9 gives the expected 5e8.
TEST(oCMatrix4, TryInvertRejectsDeterminantAtThreshold)
{
    // diag(1e-10, 1, 1, 1): determinant 1e-10, below the 1e-9 limit.
    oCMatrix4 m4Tiny;
    m4Tiny[0] = 1e-10f;
    // A destination with a translation of its own reveals a reset to identity or zero, which a
    // default matrix would hide.
    oCMatrix4 m4Dest = ComposeEuler(oCVec3(5, 6, 7), oCVec3(), oCVec3(1, 1, 1));
    const oCMatrix4 m4Before = m4Dest;
    EXPECT_FALSE(m4Dest.TryInvert(m4Tiny));
    EXPECT_TRUE(SameBits(m4Dest, m4Before));
    // diag(2e-9, 1, 1, 1) is strictly above and inverts.
    m4Tiny[0] = 2e-9f;
    EXPECT_TRUE(m4Dest.TryInvert(m4Tiny));
    EXPECT_FLOAT_EQ(m4Dest[0], 5e8f);
}

// Invert reports no failure, unlike TryInvert. With element 5 cleared the determinant is 0, and
// the caller can notice this only by the infinities or NaNs in the result; the test asks for at
// least one and does not say where.
TEST(oCMatrix4, InvertOfSingularMatrixGivesNonFiniteElements)
{
    oCMatrix4 m4Singular;
    m4Singular[5] = 0.0f;
    oCMatrix4 m4;
    m4.Invert(m4Singular);
    bool bNonFinite = false;
    for (float f : m4.m_afValues)
        bNonFinite |= !std::isfinite(f);
    EXPECT_TRUE(bNonFinite);
}

// A rotation has determinant 1 and translation adds nothing, which leaves 2 * 3 * 0.5 = 3. The 3x3
// and 4x4 values agree because the last column is (0, 0, 0, 1).
TEST(oCMatrix4, DeterminantOfComposedMatrixIsProductOfScales)
{
    const oCMatrix4 m4 = ComposeEuler(oCVec3(3, 4, 5), oCVec3(0.7f, 0.1f, -0.4f), oCVec3(2, 3, 0.5f));
    EXPECT_NEAR(m4.GetDeterminant(), 3.0f, 1e-5f);
    EXPECT_NEAR(m4.GetDeterminant3x3(), 3.0f, 1e-5f);
}

// The inverse transpose of a pure rotation is the rotation itself, so the only expected change is
// the cleared translation.
TEST(oCMatrix4, NormalMatrixOfRotationIsTheRotation)
{
    const oCMatrix4 m4 = ComposeEuler(oCVec3(3, 4, 5), oCVec3(0.7f, 0.1f, -0.4f), oCVec3(1, 1, 1));
    oCMatrix4 m4Normal;
    m4Normal.SetNormalMatrix(m4);
    oCMatrix4 m4Expected = m4;
    m4Expected.SetTranslationPart(oCVec3());
    ExpectMatrixNear(m4Normal, m4Expected, 1e-6f);
}

// Normals need the reciprocal scale to stay perpendicular. The surface direction (1, -1, 0)
// becomes (2, -1, 0) under this matrix, and its normal (1, 1, 0) must become (0.5, 1, 0), because
// 2 * 0.5 - 1 * 1 = 0.
TEST(oCMatrix4, NormalMatrixUndoesNonUniformScaleForNormals)
{
    const oCMatrix4 m4 = ComposeEuler(oCVec3(), oCVec3(), oCVec3(2, 1, 1));
    oCMatrix4 m4Normal;
    m4Normal.SetNormalMatrix(m4);
    EXPECT_FLOAT_EQ(m4Normal[0], 0.5f);
    EXPECT_FLOAT_EQ(m4Normal[5], 1.0f);
}

// A zero y scale leaves no inverse to take, so the 3x3 part is copied bit for bit. Element 3, in
// the w column, and the translation are set to non-zero values first to show that they are cleared
// and not copied along.
TEST(oCMatrix4, NormalMatrixOfSingularSourceCopiesItsRotationPart)
{
    oCMatrix4 m4Singular = ComposeEuler(oCVec3(9, 9, 9), oCVec3(), oCVec3(1, 0, 1));
    m4Singular[3] = 0.25f;
    oCMatrix4 m4Normal;
    m4Normal.SetNormalMatrix(m4Singular);
    oCMatrix4 m4Expected = m4Singular;
    m4Expected.SetTranslationPart(oCVec3());
    m4Expected[3] = 0.0f;
    EXPECT_TRUE(SameBits(m4Normal, m4Expected));
}

// The two setters must receive the same four arguments to cancel out. Depth runs from 0 to 1 here,
// unlike the -1 to 1 that the perspective and off-centre projections give, and the camera looks
// along -z, hence the negative z values.
TEST(oCMatrix4, OrthographicAndItsInverseMultiplyToIdentity)
{
    oCMatrix4 m4Ortho, m4Inverse, m4Product;
    m4Ortho.SetOrthographic(16.0f, 9.0f, 0.5f, 50.0f);
    m4Inverse.SetInverseOrthographic(16.0f, 9.0f, 0.5f, 50.0f);
    m4Product.Multiply(m4Ortho, m4Inverse);
    ExpectMatrixNear(m4Product, oCMatrix4(), 1e-6f);
    // Depth 0 at the near plane, 1 at the far plane.
    EXPECT_NEAR(m4Ortho.TransformPoint(oCVec3(0, 0, -0.5f)).m_fZ, 0.0f, 1e-6f);
    EXPECT_NEAR(m4Ortho.TransformPoint(oCVec3(0, 0, -50.0f)).m_fZ, 1.0f, 1e-6f);
}

// The field of view is the full vertical angle in radians, so half of it gives the top edge. For
// the second case that is 1 * tan(pi / 4) = 1, and the right edge lies at 16 / 9.
TEST(oCMatrix4, PerspectiveMapsNearAndFarToClipDepthBounds)
{
    struct Case
    {
        float fFov, fAspect, fNear, fFar;
    };
    const Case aCases[] = {{1.0f, 1.0f, 0.1f, 100.0f}, {oPI / 2, 16.0f / 9.0f, 1.0f, 10.0f}, {0.3f, 0.5f, 2.0f, 3.0f}};
    for (const Case& c : aCases)
    {
        oCMatrix4 m4;
        m4.SetPerspective(c.fFov, c.fAspect, c.fNear, c.fFar);
        EXPECT_NEAR(m4.TransformPointProjective(oCVec3(0, 0, -c.fNear)).m_fZ, -1.0f, 1e-4f);
        EXPECT_NEAR(m4.TransformPointProjective(oCVec3(0, 0, -c.fFar)).m_fZ, 1.0f, 1e-4f);
        // The top edge of the near plane lands on y = 1.
        const float fTop = c.fNear * std::tan(c.fFov / 2);
        EXPECT_NEAR(m4.TransformPointProjective(oCVec3(0, fTop, -c.fNear)).m_fY, 1.0f, 1e-4f);
        EXPECT_NEAR(m4.TransformPointProjective(oCVec3(fTop * c.fAspect, 0, -c.fNear)).m_fX, 1.0f, 1e-4f);
        // Element 11 puts -z into w and element 15 adds no constant, so the projective divide is
        // by the distance in front of the eye.
        EXPECT_EQ(m4[11], -1.0f);
        EXPECT_EQ(m4[15], 0.0f);
    }
}

// Top is 0 and bottom is 20, yet the top maps to y = +1, so pixel-like coordinates that grow
// downward are turned upright. Near and far map to -1 and +1.
TEST(oCMatrix4, OrthographicOffCentreMapsEdgesToClipBounds)
{
    oCMatrix4 m4;
    m4.SetOrthographicOffCentre(10.0f, 0.0f, 30.0f, 20.0f, 1.0f, 5.0f); // left, top, right, bottom
    ExpectVec3Near(m4.TransformPoint(oCVec3(10, 0, -1)), oCVec3(-1, 1, -1));
    ExpectVec3Near(m4.TransformPoint(oCVec3(30, 20, -5)), oCVec3(1, -1, 1));
}

// The target lies 5 units in front of the eye and so gets view z = -5, while a point level with
// the eye gets 0.
TEST(oCMatrix4, LookAtBuildsViewMatrixAndFallsBack)
{
    oCMatrix4 m4;
    m4.SetLookAt(oCVec3(0, 0, 5), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
    ExpectVec3Near(m4.TransformPoint(oCVec3(0, 0, 0)), oCVec3(0, 0, -5));
    ExpectVec3Near(m4.TransformPoint(oCVec3(1, 2, 5)), oCVec3(1, 2, 0));

    // Eye on target: forward (0, 0, 1).
    m4.SetLookAt(oCVec3(1, 1, 1), oCVec3(1, 1, 1), oCVec3(0, 1, 0));
    // Elements 2, 6 and 10 run down the third column. A view matrix holds the camera axes in its
    // columns, so they are not read along a row.
    EXPECT_EQ(m4[2], 0.0f);
    EXPECT_EQ(m4[6], 0.0f);
    EXPECT_EQ(m4[10], 1.0f);
    // Up along the view direction: side axis (1, 0, 0).
    m4.SetLookAt(oCVec3(0, 5, 0), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
    // Up and view direction are parallel here, so their cross product is zero and could not be
    // normalised. The side axis, read down the first column, must be the fixed substitute, and the
    // axis derived from it must stay finite.
    EXPECT_EQ(m4[0], 1.0f);
    EXPECT_EQ(m4[4], 0.0f);
    EXPECT_EQ(m4[8], 0.0f);
    EXPECT_TRUE(std::isfinite(m4[1]) && std::isfinite(m4[5]) && std::isfinite(m4[9]));
}

// The first argument holds Euler angles and the second the pivot. The point (2, 0, 0) is (1, 0, 0)
// away from the pivot; a quarter turn about y makes that (0, 0, -1), and adding the pivot gives
// (1, 0, -1).
TEST(oCMatrix4, RotationAboutPointKeepsThePivot)
{
    oCMatrix4 m4;
    m4.SetRotationAboutPoint(oCVec3(0, oPI / 2, 0), oCVec3(1, 0, 0));
    ExpectVec3Near(m4.TransformPoint(oCVec3(1, 0, 0)), oCVec3(1, 0, 0));
    ExpectVec3Near(m4.TransformPoint(oCVec3(2, 0, 0)), oCVec3(1, 0, -1));
}

// The way back from the matrix may return q or -q, which are the same rotation, so the magnitude
// of the dot product is compared.
TEST(oCMatrix4, ComposeAgreesWithQuaternionRotation)
{
    const oCVec3 av3Angles[] = {{0.3f, 0, 0}, {0, 1.2f, 0}, {0, 0, -2.0f}, {0.5f, -0.7f, 2.5f}, {3.0f, 1.5f, -1.0f}};
    const oCVec3 v3Point(0.3f, -1.7f, 2.2f);
    for (const oCVec3& v3Angles : av3Angles)
    {
        oCQuaternion q;
        q.SetFromEuler(v3Angles);
        oCMatrix4 m4;
        m4.Compose(oCVec3(1, 2, 3), q, oCVec3(1, 1, 1));
        ExpectVec3Near(m4.TransformPoint(v3Point), q.Rotate(v3Point) + oCVec3(1, 2, 3));
        oCQuaternion qBack;
        qBack.SetFromMatrix(m4);
        EXPECT_NEAR(std::fabs(oCQuaternion::Dot(q, qBack)), 1.0f, 1e-5f);
    }
}

TEST(oCMatrix4, MatrixProductAgreesWithQuaternionProduct)
{
    oCQuaternion qA, qB;
    qA.SetFromEuler(oCVec3(0.4f, -1.0f, 0.2f));
    qB.SetFromEuler(oCVec3(-2.0f, 0.3f, 1.1f));
    oCMatrix4 m4A, m4B, m4Product, m4FromQuaternion;
    m4A.SetRotationTranslation(oCVec3(), qA);
    m4B.SetRotationTranslation(oCVec3(), qB);
    m4Product.Multiply(m4A, m4B); // B first, as in qA (x) qB
    m4FromQuaternion.SetRotationTranslation(oCVec3(), qA * qB);
    ExpectMatrixNear(m4Product, m4FromQuaternion, 1e-5f);
}

// The transposed setter must hold the same numbers with rows and columns swapped. In the
// quaternion product the rightmost factor acts first, so qZ * qY * qX turns about x before y and
// z.
TEST(oCMatrix4, EulerRowsAreTheQuaternionRows)
{
    const oCVec3 v3Angles(0.2f, 0.4f, -0.9f);
    oCMatrix4 m4, m4Transposed;
    m4.SetRotationFromEuler(v3Angles);
    m4Transposed.SetRotationFromEulerTransposed(v3Angles);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m4.At(i, j), m4Transposed.At(j, i), 1e-6f);
    // x first, then y, then z.
    oCQuaternion qX, qY, qZ;
    qX.SetFromAngleAxis(0.2f, oCVec3(1, 0, 0));
    qY.SetFromAngleAxis(0.4f, oCVec3(0, 1, 0));
    qZ.SetFromAngleAxis(-0.9f, oCVec3(0, 0, 1));
    const oCVec3 v3 = (qZ * qY * qX).Rotate(oCVec3(1, 2, 3));
    ExpectVec3Near(m4.RotateVector(oCVec3(1, 2, 3)), v3);
}

TEST(oCMatrix4, InverseTransformsUndoScaledAxes)
{
    const oCMatrix4 m4 = ComposeEuler(oCVec3(4, -2, 1), oCVec3(0.3f, 1.0f, -0.5f), oCVec3(2, 0.5f, 3));
    const oCVec3 v3Local(0.7f, -1.1f, 2.5f);
    ExpectVec3Near(m4.InverseTransformPointScaled(m4.TransformPoint(v3Local)), v3Local, 1e-5f);
    ExpectVec3Near(m4.InverseRotateVectorScaled(m4.RotateVector(v3Local)), v3Local, 1e-5f);
    const oCMatrix4 m4Unit = ComposeEuler(oCVec3(4, -2, 1), oCVec3(0.3f, 1.0f, -0.5f), oCVec3(1, 1, 1));
    ExpectVec3Near(m4Unit.InverseTransformPointOrthonormal(m4Unit.TransformPoint(v3Local)), v3Local, 1e-5f);
}

// NormalizeAxes takes the scale out of the matrix and hands it back through its argument, so the
// lengths are the only record of it afterwards.
TEST(oCMatrix4, AxisNormalisationAndScale)
{
    oCMatrix4 m4 = ComposeEuler(oCVec3(1, 1, 1), oCVec3(0.2f, 0.3f, 0.4f), oCVec3(2, 3, 4));
    ExpectVec3Near(m4.GetScale(), oCVec3(2, 3, 4));
    oCVec3 v3Lengths;
    EXPECT_TRUE(m4.NormalizeAxes(v3Lengths));
    ExpectVec3Near(v3Lengths, oCVec3(2, 3, 4));
    ExpectVec3Near(m4.GetScale(), oCVec3(1, 1, 1));

    // One axis that is too short makes the whole call fail, and the other axes must not have been
    // changed by then.
    oCMatrix4 m4Flat = ComposeEuler(oCVec3(), oCVec3(), oCVec3(1, 0.001f, 1)); // squared length 1e-6
    const oCMatrix4 m4Before = m4Flat;
    EXPECT_FALSE(m4Flat.NormalizeAxes(v3Lengths));
    EXPECT_TRUE(SameBits(m4Flat, m4Before));
}

// The translation turns about the pivot like a point, from (2, 0, 0) to (1, 0, -1). The axis rows
// are directions: they turn as well but ignore the pivot.
TEST(oCMatrix4, RotateAboutAxisTurnsRotationAndTranslation)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(2, 0, 0));
    m4.RotateAboutAxis(oCVec3(0, 1, 0), oCVec3(1, 0, 0), oPI / 2);
    ExpectVec3Near(m4.GetTranslation(), oCVec3(1, 0, -1));
    ExpectVec3Near(m4.GetRow(0), oCVec3(0, 0, -1));
    ExpectVec3Near(m4.GetRow(2), oCVec3(1, 0, 0));
}

// The rotation is blended by angle and not element by element: halfway to a turn of 1 radian, row
// 2 has z = cos(0.5), about 0.878, whereas averaging the elements would give about 0.770.
TEST(oCMatrix4, LerpEndsAreExactAndMiddleInterpolates)
{
    const oCMatrix4 m4A = ComposeEuler(oCVec3(0, 0, 0), oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    const oCMatrix4 m4B = ComposeEuler(oCVec3(2, 4, 6), oCVec3(0, 1.0f, 0), oCVec3(1, 1, 1));
    oCMatrix4 m4;
    m4.Lerp(m4A, m4B, 0.0f);
    EXPECT_TRUE(SameBits(m4, m4A));
    m4.Lerp(m4A, m4B, 1.0f);
    EXPECT_TRUE(SameBits(m4, m4B));
    m4.Lerp(m4A, m4B, 0.5f);
    ExpectVec3Near(m4.GetTranslation(), oCVec3(1, 2, 3));
    ExpectVec3Near(m4.GetRow(2), oCVec3(std::sin(0.5f), 0, std::cos(0.5f)));
}

// The local offset is turned by the matrix before it is added, and MoveLocalBack subtracts it, so
// x goes from 1 to 2 and back to 0.
TEST(oCMatrix4, LocalEditsAndSignedAxes)
{
    oCMatrix4 m4 = ComposeEuler(oCVec3(1, 0, 0), oCVec3(0, oPI / 2, 0), oCVec3(1, 1, 1));
    m4.MoveLocal(oCVec3(0, 0, 1)); // local +Z is world +X after the turn
    ExpectVec3Near(m4.GetTranslation(), oCVec3(2, 0, 0));
    m4.MoveLocalBack(oCVec3(0, 0, 2));
    ExpectVec3Near(m4.GetTranslation(), oCVec3(0, 0, 0));

    // Codes 2, 4 and 0 choose the axis for rows 0, 1 and 2. The minus on Y keeps the determinant
    // at +1; with +Y the result would be a mirror.
    oCMatrix4 m4Axes;
    m4Axes.SetRotationFromSignedAxes(2, 4, 0); // +Z, -Y, +X
    EXPECT_EQ(m4Axes.GetRow(0), oCVec3(0, 0, 1));
    EXPECT_EQ(m4Axes.GetRow(1), oCVec3(0, -1, 0));
    EXPECT_EQ(m4Axes.GetRow(2), oCVec3(1, 0, 0));
    EXPECT_FALSE(m4Axes.IsDiagonal3x3());
    EXPECT_TRUE(oCMatrix4().IsDiagonal3x3());
}

// The 2D product must use the same operand order as the matrix product. The determinant is 2 * 3 -
// 0.5 * (-1) = 6.5.
TEST(oCMatrix4, AffineFormsAgree)
{
    oSAffine2d A{2, 0.5f, -1, 3, 4, 5};
    oSAffine2d B{0, 1, -1, 0, 1, -2};
    oSAffine2d AB;
    AB.Multiply(A, B);
    oCMatrix4 m4A, m4B, m4AB, m4Expected;
    m4A.SetFromAffine2d(A);
    m4B.SetFromAffine2d(B);
    m4AB.SetFromAffine2d(AB);
    m4Expected.Multiply(m4A, m4B);
    ExpectMatrixNear(m4AB, m4Expected, 1e-6f);
    EXPECT_FLOAT_EQ(A.GetDeterminant(), 6.5f);
    // The adjugate divided by the determinant is the inverse.
    oSAffine2d inv = A.GetAdjugate();
    // The translation fields are divided as well, because the adjugate carries the determinant as
    // a factor in all six fields. The divisor stays constant since A itself is not changed.
    for (float* pf : {&inv.m_fA, &inv.m_fB, &inv.m_fC, &inv.m_fD, &inv.m_fTx, &inv.m_fTy})
        *pf /= A.GetDeterminant();
    oSAffine2d I;
    I.Multiply(A, inv);
    EXPECT_FLOAT_EQ(I.m_fA, 1.0f);
    EXPECT_FLOAT_EQ(I.m_fD, 1.0f);
    EXPECT_NEAR(I.m_fB, 0.0f, 1e-6f);
    EXPECT_NEAR(I.m_fC, 0.0f, 1e-6f);
    EXPECT_NEAR(I.m_fTx, 0.0f, 1e-5f);
    EXPECT_NEAR(I.m_fTy, 0.0f, 1e-5f);
    EXPECT_TRUE(B < A);
}

// The projection is the left operand so that the view transform acts first. The aspect of 2
// matches the 800 x 400 viewport, whose middle is (400, 200). The depth returned by WorldToScreen
// has to be passed back to ScreenToWorld, as a pixel alone fixes only a ray.
TEST(oCMatrix4, ViewMappingRoundTripsScreenPoints)
{
    oCMatrix4 m4View, m4Projection, m4ViewProjection;
    m4View.SetLookAt(oCVec3(0, 2, 10), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
    m4Projection.SetPerspective(1.0f, 2.0f, 1.0f, 100.0f);
    m4ViewProjection.Multiply(m4Projection, m4View);
    oSViewMapping mapping;
    mapping.Set(m4ViewProjection, 800.0f, 400.0f);
    const oCVec3 v3Centre = mapping.WorldToScreen(oCVec3(0, 0, 0)); // the target
    EXPECT_NEAR(v3Centre.m_fX, 400.0f, 1e-3f);
    EXPECT_NEAR(v3Centre.m_fY, 200.0f, 1e-3f);
    const oCVec3 v3Screen = mapping.WorldToScreen(oCVec3(1, -1, 0));
    EXPECT_GT(v3Screen.m_fX, 400.0f);
    EXPECT_GT(v3Screen.m_fY, 200.0f); // screen y grows downward
    ExpectVec3Near(mapping.ScreenToWorld(v3Screen.m_fX, v3Screen.m_fY, v3Screen.m_fZ), oCVec3(1, -1, 0), 1e-3f);
    oCVec3 v3Start, v3End;
    mapping.ScreenToRay(400.0f, 200.0f, v3Start, v3End);
    EXPECT_NEAR(v3Start.m_fX, 0.0f, 1e-4f);
    EXPECT_LT(v3End.m_fZ, v3Start.m_fZ); // deeper is further along the view
}

// Converting a point and then applying the permuted matrix must equal applying the old matrix and
// then converting. For order 1 the point (0.5, -1.5, 2.5) becomes (0.5, 2.5, 1.5); without the
// sign change an odd order would swap the handedness.
TEST(oCMatrix4, PermutingAxesKeepsTheTransformAndTheHandedness)
{
    oCQuaternion qRotation;
    qRotation.SetFromAngleAxis(0.7f, oCVec3(0.6f, 0.8f, 0.0f));
    oCMatrix4 m4;
    m4.Compose(oCVec3(1.0f, -2.0f, 3.0f), qRotation, oCVec3(1.0f, 2.0f, 3.0f));
    const float fDeterminant = m4.GetDeterminant();
    // New axis i is old axis s_aaiAxes[i]; the third is negated for odd orders.
    static const int s_aaiAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    static const float s_afThird[6] = {1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
    const oCVec3 v3Point(0.5f, -1.5f, 2.5f);
    for (int iOrder = 0; iOrder < 6; ++iOrder)
    {
        const auto ToNewAxes = [iOrder](const oCVec3& a_v3)
        {
            const float af[3] = {a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ};
            const int* pi = s_aaiAxes[iOrder];
            return oCVec3(af[pi[0]], af[pi[1]], s_afThird[iOrder] * af[pi[2]]);
        };
        oCMatrix4 m4Permuted = m4;
        // The loop index is cast to the enum, so the order of the enumerators must match the rows
        // of the axis table.
        m4Permuted.PermuteAxes(static_cast<oEAxisOrder>(iOrder));
        const oCVec3 v3Expected = ToNewAxes(m4.TransformPoint(v3Point));
        const oCVec3 v3Actual = m4Permuted.TransformPoint(ToNewAxes(v3Point));
        EXPECT_NEAR(v3Actual.m_fX, v3Expected.m_fX, 1e-5f) << iOrder;
        EXPECT_NEAR(v3Actual.m_fY, v3Expected.m_fY, 1e-5f) << iOrder;
        EXPECT_NEAR(v3Actual.m_fZ, v3Expected.m_fZ, 1e-5f) << iOrder;
        EXPECT_NEAR(m4Permuted.GetDeterminant(), fDeterminant, 1e-4f) << iOrder;
        EXPECT_EQ(m4Permuted.At(3, 3), 1.0f);
    }
    // Rows and columns have to be permuted together. Moving only the rows would shift a diagonal 1
    // off the diagonal, which the identity shows at once.
    oCMatrix4 m4Identity;
    for (int iOrder = 0; iOrder < 6; ++iOrder)
    {
        oCMatrix4 m4Permuted;
        m4Permuted.PermuteAxes(static_cast<oEAxisOrder>(iOrder));
        EXPECT_TRUE(m4Permuted == m4Identity) << iOrder;
    }
}

// Valid means free of NaN in the first three columns, not finite: an infinite translation passes.
TEST(oCMatrix4, IsValidLooksForNaNInTheAxesAndTranslationOnly)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    oCMatrix4 m;
    EXPECT_TRUE(oCMatrix4::IsValid(m));
    m.At(3, 0) = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(oCMatrix4::IsValid(m));
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        // A new identity for each position keeps a single bad element in the matrix, so a failure
        // points to the element that was missed.
        oCMatrix4 mW;
        mW.At(iRow, 3) = fNaN; // the w column is not examined
        EXPECT_TRUE(oCMatrix4::IsValid(mW)) << iRow;
        for (int iCol = 0; iCol < 3; ++iCol)
        {
            oCMatrix4 mBad;
            mBad.At(iRow, iCol) = fNaN;
            EXPECT_FALSE(oCMatrix4::IsValid(mBad)) << iRow << "," << iCol;
        }
    }
}
