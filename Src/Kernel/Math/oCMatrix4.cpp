/*
 * Builds, multiplies, inverts and applies 4x4 transforms whose points are row vectors, so the
 * translation sits in elements 12 to 14. Most builders either fill a local array and copy it in,
 * or write single rows through SetRow, which leaves the w column alone; whoever needs a complete
 * matrix must set that column separately. Rotations go through oCQuaternion and come back as three
 * axis rows. The inverses share one set of 2x2 minors, and the inverse transforms avoid inversion
 * altogether by relying on orthogonal axes. Results are generally gathered in locals before the
 * destination is written, because it may also be an input.
 */
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSMatrix4Rows.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oSAffine2d.h"

#include <cassert>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

oCMatrix4::oCMatrix4(const float (&a_afValues)[16])
{
    std::memcpy(m_afValues, a_afValues, sizeof(m_afValues));
}

bool oCMatrix4::operator==(const oCMatrix4& a_m4) const
{
    // Exact comparison by value: 0 equals -0, and a matrix holding a NaN is not equal even to
    // itself, so a memcmp would not be equivalent.
    for (int i = 0; i < 16; ++i)
        if (m_afValues[i] != a_m4.m_afValues[i])
            return false;
    return true;
}

void oCMatrix4::SetTranslation(const oCVec3& a_v3Position)
{
    // SetRow writes three elements only, so the identity has to supply the axes and the w column
    // first.
    SetIdentity();
    SetRow(3, a_v3Position);
}

void oCMatrix4::Compose(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation, const oCVec3& a_v3Scale)
{
    SetRotationScale(a_qRotation, a_v3Scale);
    SetRow(3, a_v3Position);
    // SetRotationScale and SetRow leave the w column as it was. Without these two lines a matrix
    // that held a projection would keep its old w terms.
    m_afValues[3] = m_afValues[7] = m_afValues[11] = 0.0f;
    m_afValues[15] = 1.0f;
}

void oCMatrix4::SetRotationTranslation(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation)
{
    Compose(a_v3Position, a_qRotation, oCVec3(1.0f, 1.0f, 1.0f));
}

void oCMatrix4::SetFromAffine2d(const oSAffine2d& a_affine)
{
    // A point (x, y) therefore maps to (a x + c y + tx, b x + d y + ty), and z passes through
    // unchanged.
    const float afValues[16] = {a_affine.m_fA,  a_affine.m_fB,  0, 0, a_affine.m_fC, a_affine.m_fD, 0, 0, 0, 0, 1, 0,
                                a_affine.m_fTx, a_affine.m_fTy, 0, 1};
    std::memcpy(m_afValues, afValues, sizeof(m_afValues));
}

void BuildMatrixFromAxes(oCMatrix4& a_rm4Out, const oCVec3& a_v3X, const oCVec3& a_v3Y, const oCVec3& a_v3Z,
                         const oCVec3& a_v3Position)
{
    const float afValues[16] = {a_v3X.m_fX, a_v3X.m_fY, a_v3X.m_fZ, 0, a_v3Y.m_fX, a_v3Y.m_fY, a_v3Y.m_fZ, 0,
                                a_v3Z.m_fX, a_v3Z.m_fY, a_v3Z.m_fZ, 0, a_v3Position.m_fX, a_v3Position.m_fY,
                                a_v3Position.m_fZ, 1};
    std::memcpy(a_rm4Out.m_afValues, afValues, sizeof(afValues));
}

// ---------------------------------------------------------------------------
// Products. Each output row is the sum of A's four rows scaled by one
// broadcast element of B, summed in the order k = 0, 1, 2, 3; the scalar
// formula with the same order gives the same bits (no fused multiply-add).

void oCMatrix4::Multiply(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B)
{
    // Stored only after both inputs were read completely, so the output may alias either.
    oSMatrix4Rows::Load(a_m4A).MultipliedBy(a_m4B).Store(*this);
}

void oCMatrix4::MultiplyAligned(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B)
{
    // _mm_load_ps and _mm_store_ps require 16-byte alignment and can fault without it. The asserts
    // disappear in builds with NDEBUG, so the caller has to guarantee it.
    assert((reinterpret_cast<uintptr_t>(a_m4A.m_afValues) & 15) == 0);
    assert((reinterpret_cast<uintptr_t>(a_m4B.m_afValues) & 15) == 0);
    assert((reinterpret_cast<uintptr_t>(m_afValues) & 15) == 0);
    const __m128 vA0 = _mm_load_ps(a_m4A.m_afValues + 0);
    const __m128 vA1 = _mm_load_ps(a_m4A.m_afValues + 4);
    const __m128 vA2 = _mm_load_ps(a_m4A.m_afValues + 8);
    const __m128 vA3 = _mm_load_ps(a_m4A.m_afValues + 12);
    // A's rows are already in registers and the output rows wait here until B has been read to the
    // end, so the destination may be either operand.
    __m128 avOut[4];
    for (int i = 0; i < 4; ++i)
    {
        const __m128 vB = _mm_load_ps(a_m4B.m_afValues + 4 * i);
        // Each shuffle spreads one element of B's row over all four lanes to weight one row of A.
        // A row (1, 0, 0, 5) in B yields A's row 0 plus five times A's row 3.
        __m128 vRow = _mm_mul_ps(_mm_shuffle_ps(vB, vB, _MM_SHUFFLE(0, 0, 0, 0)), vA0);
        vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_shuffle_ps(vB, vB, _MM_SHUFFLE(1, 1, 1, 1)), vA1));
        vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_shuffle_ps(vB, vB, _MM_SHUFFLE(2, 2, 2, 2)), vA2));
        vRow = _mm_add_ps(vRow, _mm_mul_ps(_mm_shuffle_ps(vB, vB, _MM_SHUFFLE(3, 3, 3, 3)), vA3));
        avOut[i] = vRow;
    }
    for (int i = 0; i < 4; ++i)
        _mm_store_ps(m_afValues + 4 * i, avOut[i]);
}

void oCMatrix4::MultiplyThree(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, const oCMatrix4& a_m4C)
{
    const oCMatrix4 m4C = a_m4C; // this may alias C, and is written first
    Multiply(a_m4A, a_m4B);
    Multiply(*this, m4C);
}

void oCMatrix4::MultiplyFour(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, const oCMatrix4& a_m4C,
                             const oCMatrix4& a_m4D)
{
    // Both need a copy: this is overwritten before C is read and twice before D is read, and it
    // may be either of them.
    const oCMatrix4 m4C = a_m4C, m4D = a_m4D;
    Multiply(a_m4A, a_m4B);
    Multiply(*this, m4C);
    Multiply(*this, m4D);
}

void oCMatrix4::MultiplyAffine(const oCMatrix4& a_m4Other, oCMatrix4& a_rOut) const
{
    // The rows of the other matrix are treated as three directions and one point, so only the last
    // picks up this matrix's translation. For affine operands this equals Multiply(*this,
    // a_m4Other) with fewer operations. All four results exist before a_rOut is written, so it may
    // be either operand.
    const oCVec3 v3X = RotateVector(a_m4Other.GetRow(0));
    const oCVec3 v3Y = RotateVector(a_m4Other.GetRow(1));
    const oCVec3 v3Z = RotateVector(a_m4Other.GetRow(2));
    const oCVec3 v3Position = TransformPoint(a_m4Other.GetRow(3));
    BuildMatrixFromAxes(a_rOut, v3X, v3Y, v3Z, v3Position);
}

// ---------------------------------------------------------------------------
// Determinants and inverses: Laplace expansion over the 2x2 minors of rows
// 0-1 (s) and rows 2-3 (c).

namespace
{
// Index 0 to 5 stands for the column pairs 01, 02, 03, 12, 13 and 23, in both the s and the c
// group. WriteInverse depends on this numbering.
struct SMinors
{
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
    float fDeterminant;
};

SMinors ComputeMinors(const oCMatrix4& a_m)
{
    SMinors r;
    const float* m = a_m.m_afValues;
    r.s0 = m[0] * m[5] - m[4] * m[1];
    r.s1 = m[0] * m[6] - m[4] * m[2];
    r.s2 = m[0] * m[7] - m[4] * m[3];
    r.s3 = m[1] * m[6] - m[5] * m[2];
    r.s4 = m[1] * m[7] - m[5] * m[3];
    r.s5 = m[2] * m[7] - m[6] * m[3];
    r.c5 = m[10] * m[15] - m[14] * m[11];
    r.c4 = m[9] * m[15] - m[13] * m[11];
    r.c3 = m[9] * m[14] - m[13] * m[10];
    r.c2 = m[8] * m[15] - m[12] * m[11];
    r.c1 = m[8] * m[14] - m[12] * m[10];
    r.c0 = m[8] * m[13] - m[12] * m[9];
    // Each minor of the upper rows meets the minor of the two remaining columns below, so s0
    // (columns 0 and 1) pairs with c5 (columns 2 and 3). With a w column of 0, 0, 0, 1 the terms
    // with s2, s4 and s5 vanish and the sum reduces to the 3x3 determinant.
    r.fDeterminant = r.s0 * r.c5 - r.s1 * r.c4 + r.s2 * r.c3 + r.s3 * r.c2 - r.s4 * r.c1 + r.s5 * r.c0;
    return r;
}
} // namespace

float oCMatrix4::GetDeterminant() const
{
    return ComputeMinors(*this).fDeterminant;
}

float oCMatrix4::GetDeterminant3x3() const
{
    const float* m = m_afValues;
    // Expansion along row 0. For orthogonal axes the magnitude is the product of their lengths, so
    // scales 2, 3 and 4 give 24; a mirrored frame makes it negative.
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
           m[2] * (m[4] * m[9] - m[5] * m[8]);
}

namespace
{
// The adjugate over the determinant, from the source's 2x2 minors; written
// through a copy, so the source may be the destination.
void WriteInverse(float* a_pOut, const SMinors& r, const float* m, float f)
{
    // Cofactors in transposed position, each multiplied by f, the reciprocal of the determinant.
    // Output columns 0 and 1 leave out a source row from the upper pair and so use the c minors;
    // columns 2 and 3 leave out one from the lower pair and use the s minors.
    const float afInverse[16] = {
        (m[5] * r.c5 - m[6] * r.c4 + m[7] * r.c3) * f,   (-m[1] * r.c5 + m[2] * r.c4 - m[3] * r.c3) * f,
        (m[13] * r.s5 - m[14] * r.s4 + m[15] * r.s3) * f, (-m[9] * r.s5 + m[10] * r.s4 - m[11] * r.s3) * f,
        (-m[4] * r.c5 + m[6] * r.c2 - m[7] * r.c1) * f,  (m[0] * r.c5 - m[2] * r.c2 + m[3] * r.c1) * f,
        (-m[12] * r.s5 + m[14] * r.s2 - m[15] * r.s1) * f, (m[8] * r.s5 - m[10] * r.s2 + m[11] * r.s1) * f,
        (m[4] * r.c4 - m[5] * r.c2 + m[7] * r.c0) * f,   (-m[0] * r.c4 + m[1] * r.c2 - m[3] * r.c0) * f,
        (m[12] * r.s4 - m[13] * r.s2 + m[15] * r.s0) * f, (-m[8] * r.s4 + m[9] * r.s2 - m[11] * r.s0) * f,
        (-m[4] * r.c3 + m[5] * r.c1 - m[6] * r.c0) * f,  (m[0] * r.c3 - m[1] * r.c1 + m[2] * r.c0) * f,
        (-m[12] * r.s3 + m[13] * r.s1 - m[14] * r.s0) * f, (m[8] * r.s3 - m[9] * r.s1 + m[10] * r.s0) * f,
    };
    std::memcpy(a_pOut, afInverse, sizeof(afInverse));
}
} // namespace

void oCMatrix4::SetInverse(float a_fDeterminant, const oCMatrix4& a_m4Source)
{
    // The determinant is taken from the caller as it is and not compared with the computed one.
    // Passing half the true value would double every element of the result.
    WriteInverse(m_afValues, ComputeMinors(a_m4Source), a_m4Source.m_afValues, 1.0f / a_fDeterminant);
}

bool oCMatrix4::TryInvert(const oCMatrix4& a_m4Source)
{
    // The minors serve the determinant's test and the inverse alike.
    const SMinors r = ComputeMinors(a_m4Source);
    // Written as a negated "greater than" so that a NaN determinant is refused too. The limit is
    // absolute, not relative to scale: a uniform scale of 0.0005 has determinant 1.25e-10 and is
    // refused although it has an inverse.
    if (!(std::fabs(r.fDeterminant) > 1e-9f))
        return false;
    WriteInverse(m_afValues, r, a_m4Source.m_afValues, 1.0f / r.fDeterminant);
    return true;
}

void oCMatrix4::Invert(const oCMatrix4& a_m4Source)
{
    const SMinors r = ComputeMinors(a_m4Source);
    WriteInverse(m_afValues, r, a_m4Source.m_afValues, 1.0f / r.fDeterminant);
}

void oCMatrix4::SetNormalMatrix(const oCMatrix4& a_m4Source)
{
    // Normals need the inverse transpose to stay perpendicular to surfaces under uneven scale.
    // Scaling x by 2 gives determinant 2, and the diagonal becomes (0.5, 1, 1).
    const float fDeterminant = a_m4Source.GetDeterminant3x3();
    if (std::fabs(fDeterminant) <= 1e-9f)
    {
        *this = a_m4Source;
    }
    else
    {
        // Transpose of the inverse = cofactor matrix / determinant.
        const float* m = a_m4Source.m_afValues;
        const float f = 1.0f / fDeterminant;
        // All nine values are finished before At writes the first one, since the source may be
        // this matrix.
        const float afCofactors[9] = {
            (m[5] * m[10] - m[6] * m[9]) * f,  -(m[4] * m[10] - m[6] * m[8]) * f, (m[4] * m[9] - m[5] * m[8]) * f,
            -(m[1] * m[10] - m[2] * m[9]) * f, (m[0] * m[10] - m[2] * m[8]) * f,  -(m[0] * m[9] - m[1] * m[8]) * f,
            (m[1] * m[6] - m[2] * m[5]) * f,   -(m[0] * m[6] - m[2] * m[4]) * f,  (m[0] * m[5] - m[1] * m[4]) * f,
        };
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iCol = 0; iCol < 3; ++iCol)
                At(iRow, iCol) = afCofactors[iRow * 3 + iCol];
    }
    // Needed after both branches: the copy brought the source's translation and w column along,
    // while the cofactor branch left this matrix's former ones in place.
    m_afValues[3] = m_afValues[7] = m_afValues[11] = 0.0f;
    m_afValues[12] = m_afValues[13] = m_afValues[14] = 0.0f;
    m_afValues[15] = 1.0f;
}

// ---------------------------------------------------------------------------
// Projections and views.

void oCMatrix4::SetOrthographic(float a_fWidth, float a_fHeight, float a_fNear, float a_fFar)
{
    std::memset(m_afValues, 0, sizeof(m_afValues));
    m_afValues[0] = 2.0f / a_fWidth;
    m_afValues[5] = 2.0f / a_fHeight;
    // Visible points have negative z. With near 1 and far 11 both depth terms are -0.1, so z = -1
    // gives 0 and z = -11 gives 1.
    m_afValues[10] = 1.0f / (a_fNear - a_fFar);
    m_afValues[14] = a_fNear / (a_fNear - a_fFar);
    m_afValues[15] = 1.0f;
}

void oCMatrix4::SetInverseOrthographic(float a_fWidth, float a_fHeight, float a_fNear, float a_fFar)
{
    std::memset(m_afValues, 0, sizeof(m_afValues));
    m_afValues[0] = a_fWidth / 2.0f;
    m_afValues[5] = a_fHeight / 2.0f;
    // Undoes the depth mapping: depth 0 returns z = -near and depth 1 returns z = -far.
    m_afValues[10] = a_fNear - a_fFar;
    m_afValues[14] = -a_fNear;
    m_afValues[15] = 1.0f;
}

void oCMatrix4::SetOrthographicOffCentre(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom, float a_fNear,
                                         float a_fFar)
{
    std::memset(m_afValues, 0, sizeof(m_afValues));
    // Left and right map to -1 and 1, bottom and top to -1 and 1. With left 0, right 800, top 0
    // and bottom 600, x = 800 gives 1 and y = 600 gives -1, so y may grow downwards in the input.
    m_afValues[0] = 2.0f / (a_fRight - a_fLeft);
    m_afValues[5] = 2.0f / (a_fTop - a_fBottom);
    // Depth runs from -1 at near to 1 at far here, unlike the 0 to 1 of SetOrthographic, so the
    // two are not interchangeable.
    m_afValues[10] = -2.0f / (a_fFar - a_fNear);
    m_afValues[12] = -(a_fRight + a_fLeft) / (a_fRight - a_fLeft);
    m_afValues[13] = -(a_fTop + a_fBottom) / (a_fTop - a_fBottom);
    m_afValues[14] = -(a_fFar + a_fNear) / (a_fFar - a_fNear);
    m_afValues[15] = 1.0f;
}

void oCMatrix4::SetLookAt(const oCVec3& a_v3Eye, const oCVec3& a_v3Target, const oCVec3& a_v3Up)
{
    // Points from the target back to the eye, because the view looks along its negative z axis.
    oCVec3 v3F = a_v3Eye - a_v3Target;
    if (!v3F.Normalize())
        v3F.Set(0.0f, 0.0f, 1.0f);
    oCVec3 v3S = oCVec3::Cross(a_v3Up, v3F);
    if (!v3S.Normalize())
        v3S.Set(1.0f, 0.0f, 0.0f);
    oCVec3 v3U = oCVec3::Cross(v3F, v3S);
    v3U.NormalizeFast();
    // The camera axes go into the columns, which transposes and thereby inverts the rotation; the
    // negated dot products then bring the eye to the origin. An eye at (0, 0, 5) looking at the
    // origin with up (0, 1, 0) gets row 3 = (0, 0, -5), so the target lands at z = -5.
    const float afValues[16] = {v3S.m_fX, v3U.m_fX, v3F.m_fX, 0, v3S.m_fY, v3U.m_fY, v3F.m_fY, 0,
                                v3S.m_fZ, v3U.m_fZ, v3F.m_fZ, 0, -oCVec3::Dot(a_v3Eye, v3S),
                                -oCVec3::Dot(a_v3Eye, v3U), -oCVec3::Dot(a_v3Eye, v3F), 1};
    std::memcpy(m_afValues, afValues, sizeof(m_afValues));
}

void oCMatrix4::SetRotationAboutPoint(const oCVec3& a_v3Angles, const oCVec3& a_v3Pivot)
{
    SetIdentity();
    SetRotationFromEuler(a_v3Angles);
    // Must follow the rotation, which RotateVector reads. The pivot p maps to R(p) + p - R(p),
    // which is p itself: if the rotation sends (1, 0, 0) to (-1, 0, 0), the translation is (2, 0,
    // 0).
    SetRow(3, a_v3Pivot - RotateVector(a_v3Pivot));
}

// ---------------------------------------------------------------------------
// Point and direction transforms.

oCVec3 oCMatrix4::TransformPoint(const oCVec3& a_v3) const
{
    const float* m = m_afValues;
    // The w column plays no part, so with a projection matrix this gives x, y and z before the
    // division.
    return {a_v3.m_fX * m[0] + a_v3.m_fY * m[4] + a_v3.m_fZ * m[8] + m[12],
            a_v3.m_fX * m[1] + a_v3.m_fY * m[5] + a_v3.m_fZ * m[9] + m[13],
            a_v3.m_fX * m[2] + a_v3.m_fY * m[6] + a_v3.m_fZ * m[10] + m[14]};
}

void oCMatrix4::TransformPoints(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const
{
    // The input and output may be the same array, as each result is complete before it is stored.
    // A count of zero or less does nothing.
    for (int i = 0; i < a_iCount; ++i)
        a_pv3Out[i] = TransformPoint(a_pv3In[i]);
}

oCVec3 oCMatrix4::RotateVector(const oCVec3& a_v3) const
{
    const float* m = m_afValues;
    // Leaves out row 3, but any scale in the axes still applies, so the length is kept only when
    // the axes are orthonormal.
    return {a_v3.m_fX * m[0] + a_v3.m_fY * m[4] + a_v3.m_fZ * m[8],
            a_v3.m_fX * m[1] + a_v3.m_fY * m[5] + a_v3.m_fZ * m[9],
            a_v3.m_fX * m[2] + a_v3.m_fY * m[6] + a_v3.m_fZ * m[10]};
}

oCVec3 oCMatrix4::TransformPointProjective(const oCVec3& a_v3) const
{
    const float* m = m_afValues;
    // After SetPerspective this is simply -z, so a point at z = -4 is divided by 4. The value is
    // not tested: a point with w = 0 has no finite image.
    const float fW = a_v3.m_fX * m[3] + a_v3.m_fY * m[7] + a_v3.m_fZ * m[11] + m[15];
    return TransformPoint(a_v3) / fW;
}

void oCMatrix4::TransformPointsProjective(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const
{
    for (int i = 0; i < a_iCount; ++i)
        a_pv3Out[i] = TransformPointProjective(a_pv3In[i]);
}

oCVec3 oCMatrix4::TransformVectorProjective(const oCVec3& a_v3) const
{
    const float* m = m_afValues;
    // An affine matrix has zeros in these three elements, which makes fW zero, so this is meant
    // for matrices with a projective w column.
    const float fW = a_v3.m_fX * m[3] + a_v3.m_fY * m[7] + a_v3.m_fZ * m[11];
    return RotateVector(a_v3) / fW;
}

oCVec4 oCMatrix4::TransformVec4(const oCVec4& a_v4) const
{
    oCVec4 v4Out;
    for (int j = 0; j < 4; ++j)
        v4Out[j] = a_v4.m_fX * At(0, j) + a_v4.m_fY * At(1, j) + a_v4.m_fZ * At(2, j) + a_v4.m_fW * At(3, j);
    return v4Out;
}

oCVec3 oCMatrix4::InverseTransformPointOrthonormal(const oCVec3& a_v3) const
{
    // The translation is removed first because the forward transform adds it last.
    return InverseRotateVector(a_v3 - GetTranslation());
}

oCVec3 oCMatrix4::InverseTransformPointScaled(const oCVec3& a_v3) const
{
    return InverseRotateVectorScaled(a_v3 - GetTranslation());
}

void oCMatrix4::InverseTransformPointsScaled(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const
{
    for (int i = 0; i < a_iCount; ++i)
        a_pv3Out[i] = InverseTransformPointScaled(a_pv3In[i]);
}

oCVec3 oCMatrix4::InverseRotateVector(const oCVec3& a_v3) const
{
    // Dot products with the rows multiply by the transpose, which equals the inverse only while
    // the axes are orthonormal.
    return {oCVec3::Dot(a_v3, GetRow(0)), oCVec3::Dot(a_v3, GetRow(1)), oCVec3::Dot(a_v3, GetRow(2))};
}

oCVec3 oCMatrix4::InverseRotateVectorScaled(const oCVec3& a_v3) const
{
    const oCVec3 v3X = GetRow(0), v3Y = GetRow(1), v3Z = GetRow(2);
    // The dot product carries the axis length twice, once from the forward transform and once from
    // the row. With row 0 = (2, 0, 0), x = 3 went to 6; the dot product is 12, and 12 / 4 restores
    // 3. No axis may have zero length.
    return {oCVec3::Dot(a_v3, v3X) / v3X.SquaredLength(), oCVec3::Dot(a_v3, v3Y) / v3Y.SquaredLength(),
            oCVec3::Dot(a_v3, v3Z) / v3Z.SquaredLength()};
}

oCQuaternion oCMatrix4::InverseTransformRotation(const oCQuaternion& a_q) const
{
    oCQuaternion qResult;
    // Uses the variant without division, so this matrix should have unit axes; uneven scale would
    // tilt the two directions.
    qResult.SetFromDirectionAndUp(InverseRotateVector(a_q.GetAxisZ()), InverseRotateVector(a_q.GetAxisY()));
    return qResult;
}

// ---------------------------------------------------------------------------
// Local edits.

void oCMatrix4::MoveLocal(const oCVec3& a_v3Offset)
{
    // The offset is scaled along with the axes: with an x axis of length 2, an offset of (1, 0, 0)
    // moves the origin by 2.
    SetRow(3, GetTranslation() + RotateVector(a_v3Offset));
}

void oCMatrix4::MoveLocalBack(const oCVec3& a_v3Offset)
{
    SetRow(3, GetTranslation() - RotateVector(a_v3Offset));
}

void oCMatrix4::SetMovedCopy(const oCMatrix4& a_m4Source, const oCVec3& a_v3Offset)
{
    *this = a_m4Source;
    MoveLocal(a_v3Offset);
}

void oCMatrix4::SetRotation(const oCQuaternion& a_q)
{
    SetRotationScale(a_q, oCVec3(1.0f, 1.0f, 1.0f));
}

void oCMatrix4::SetRotationScale(const oCQuaternion& a_q, const oCVec3& a_v3Scale)
{
    // Rows are overwritten, not multiplied, so earlier rotation and scale are lost. Row 3 and the
    // w column stay as they were.
    SetRow(0, a_q.GetAxisX() * a_v3Scale.m_fX);
    SetRow(1, a_q.GetAxisY() * a_v3Scale.m_fY);
    SetRow(2, a_q.GetAxisZ() * a_v3Scale.m_fZ);
}

bool oCMatrix4::NormalizeAxes(oCVec3& a_rv3Lengths)
{
    // All three axes are checked before the first is changed, so a failure leaves both the matrix
    // and the lengths alone. The negated comparison also rejects NaN axes.
    for (int i = 0; i < 3; ++i)
        if (!(GetRow(i).SquaredLength() > oDegenerateSquaredLength))
            return false;
    NormalizeAxesFast(a_rv3Lengths);
    return true;
}

void oCMatrix4::NormalizeAxesFast(oCVec3& a_rv3Lengths)
{
    for (int i = 0; i < 3; ++i)
    {
        oCVec3 v3Axis = GetRow(i);
        // NormalizeFast shortens the axis in place and returns its former length, so one call
        // supplies both outputs.
        a_rv3Lengths[i] = v3Axis.NormalizeFast();
        SetRow(i, v3Axis);
    }
}

void oCMatrix4::NormalizeAxes()
{
    for (int i = 0; i < 3; ++i)
    {
        float* pRow = &m_afValues[4 * i];
        const float fInvLength = 1.0f / std::sqrt(pRow[0] * pRow[0] + pRow[1] * pRow[1] + pRow[2] * pRow[2]);
        pRow[0] *= fInvLength;
        pRow[1] *= fInvLength;
        pRow[2] *= fInvLength;
    }
}

oCVec3 oCMatrix4::GetScale() const
{
    // Lengths carry no sign, so a mirrored axis looks like an ordinary one here; the sign of
    // GetDeterminant3x3 reveals the mirroring.
    return {GetRow(0).Length(), GetRow(1).Length(), GetRow(2).Length()};
}

// ---------------------------------------------------------------------------
// Rotation helpers.

void oCMatrix4::RotateAboutAxis(const oCVec3& a_v3Axis, const oCVec3& a_v3Pivot, float a_fAngle)
{
    oCQuaternion qTurn;
    qTurn.SetFromAngleAxis(a_fAngle, a_v3Axis);
    oCVec3 v3Scale;
    // The quaternion is taken from a copy with unit axes, so that scale does not distort it. This
    // matrix stays intact because its translation is still needed below.
    oCMatrix4 m4Unscaled = *this;
    m4Unscaled.NormalizeAxesFast(v3Scale);
    oCQuaternion qCurrent;
    qCurrent.SetFromMatrix(m4Unscaled);
    // The position turns as an offset from the pivot. With pivot (1, 0, 0), position (3, 0, 0) and
    // a half turn about z, the offset (2, 0, 0) becomes (-2, 0, 0) and the new position is (-1, 0,
    // 0).
    const oCVec3 v3Position = a_v3Pivot + qTurn.Rotate(GetTranslation() - a_v3Pivot);
    // The turn stands on the left so that it acts after the existing rotation, which makes the
    // axis a world axis and not a local one.
    Compose(v3Position, qTurn * qCurrent, oCVec3(1.0f, 1.0f, 1.0f));
}

void oCMatrix4::SetRotationFromEuler(const oCVec3& a_v3Angles)
{
    oCQuaternion q;
    q.SetFromEuler(a_v3Angles);
    SetRotation(q);
}

void oCMatrix4::SetRotationFromEulerTransposed(const oCVec3& a_v3Angles)
{
    oCQuaternion q;
    q.SetFromEuler(a_v3Angles);
    // For a unit quaternion the conjugate is the inverse rotation, whose matrix is the transpose.
    SetRotation(q.Conjugate());
}

void oCMatrix4::SetRotationFromSignedAxes(int a_iRow0, int a_iRow1, int a_iRow2)
{
    // Index n + 3 is the negative of index n. Nothing checks that the three choices differ or form
    // a right-handed frame: 0, 1, 2 gives the identity, while 0, 1, 5 gives a mirrored one.
    static const oCVec3 s_av3Axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    assert(a_iRow0 >= 0 && a_iRow0 < 6 && a_iRow1 >= 0 && a_iRow1 < 6 && a_iRow2 >= 0 && a_iRow2 < 6);
    SetRow(0, s_av3Axes[a_iRow0]);
    SetRow(1, s_av3Axes[a_iRow1]);
    SetRow(2, s_av3Axes[a_iRow2]);
}

void oCMatrix4::PermuteAxes(oEAxisOrder a_eOrder)
{
    // Old axis of each new axis, and the sign of the third new axis.
    static const int s_aaiAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    static const float s_afThirdSign[6] = {1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
    const int iOrder = static_cast<int>(a_eOrder);
    assert(iOrder >= 0 && iOrder < 6);
    const int* piAxes = s_aaiAxes[iOrder];
    const float afSign[3] = {1.0f, 1.0f, s_afThirdSign[iOrder]};
    // The loops read elements that earlier passes have already replaced, so they need the old
    // values from a copy.
    const oCMatrix4 m4Old = *this;
    for (int i = 0; i < 3; ++i)
    {
        // Both the row and the column are reordered, and each brings its sign. For XZY, element
        // (1, 2) becomes minus the old (2, 1), while (2, 2) becomes the old (1, 1) because the two
        // signs cancel.
        for (int j = 0; j < 3; ++j)
            At(i, j) = afSign[i] * afSign[j] * m4Old.At(piAxes[i], piAxes[j]);
    }
    // The translation is a single row vector, so only its columns are reordered: XZY turns (1, 2,
    // 3) into (1, 3, -2).
    for (int j = 0; j < 3; ++j)
        At(3, j) = afSign[j] * m4Old.At(3, piAxes[j]);
}

bool oCMatrix4::IsDiagonal3x3() const
{
    const float* m = m_afValues;
    // Exact test without tolerance: -0 passes, but a leftover of 1e-7 from rounding or a NaN does
    // not. The diagonal itself is not examined, so zeros there pass.
    return m[1] == 0.0f && m[2] == 0.0f && m[4] == 0.0f && m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f;
}

void oCMatrix4::Lerp(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, float a_fT)
{
    // The exact ends copy the whole matrix, including scale and w column, whereas values between
    // them produce unit axes. A scaled input therefore changes size as soon as t leaves 0 or
    // reaches 1.
    if (a_fT == 0.0f)
    {
        *this = a_m4A;
        return;
    }
    if (a_fT == 1.0f)
    {
        *this = a_m4B;
        return;
    }
    oCQuaternion qA, qB, q;
    // Row 2 serves as direction and row 1 as up. Both inputs are fully read before
    // SetRotationTranslation writes, so this may be A or B.
    qA.SetFromDirectionAndUp(a_m4A.GetRow(2), a_m4A.GetRow(1));
    qB.SetFromDirectionAndUp(a_m4B.GetRow(2), a_m4B.GetRow(1));
    q.Slerp(qA, qB, a_fT);
    oCVec3 v3Position;
    oCVec3::Lerp(a_m4A.GetTranslation(), a_m4B.GetTranslation(), a_fT, v3Position);
    SetRotationTranslation(v3Position, q);
}

bool oCMatrix4::Serialize(oISerializer& a_rSerializer)
{
    // Goes row by row, and this order is part of the stored layout. A failure stops at once, with
    // the elements before it already handled.
    for (float& f : m_afValues)
        if (!a_rSerializer.SerializeFloat(&f, "value[]"))
            return false;
    return true;
}
