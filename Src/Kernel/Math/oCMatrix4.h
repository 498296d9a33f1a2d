#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"

#include <cmath>
#include <cstring>

class oISerializer;
struct oSAffine2d;

// The six orders of the three axes, named by the old axes that become the
// new x, y and z.
enum class oEAxisOrder : int
{
    XYZ,
    XZY,
    YXZ,
    YZX,
    ZXY,
    ZYX
};

// 4x4 transform, 16 floats in four rows. Points are row vectors on the left:
// p' = x * row0 + y * row1 + z * row2 + row3. Rows 0-2 are the scaled x, y and
// z axes (w 0), row 3 the translation (w 1); projections use elements 3, 7, 11
// and 15 as the w column. The 16 floats are handed to the graphics interface
// unchanged. Default: identity.
class oCMatrix4
{
public:
    float m_afValues[16];

    oCMatrix4() { SetIdentity(); }
    explicit oCMatrix4(const float (&a_afValues)[16]);

    float& operator[](int a_iIndex) { return m_afValues[a_iIndex]; }
    float operator[](int a_iIndex) const { return m_afValues[a_iIndex]; }
    float& At(int a_iRow, int a_iCol) { return m_afValues[a_iRow * 4 + a_iCol]; }
    float At(int a_iRow, int a_iCol) const { return m_afValues[a_iRow * 4 + a_iCol]; }
    // First three elements of a row (an axis, or the translation for row 3).
    oCVec3 GetRow(int a_iRow) const { return {At(a_iRow, 0), At(a_iRow, 1), At(a_iRow, 2)}; }
    void SetRow(int a_iRow, const oCVec3& a_v3) { At(a_iRow, 0) = a_v3.m_fX; At(a_iRow, 1) = a_v3.m_fY; At(a_iRow, 2) = a_v3.m_fZ; }
    oCVec3 GetTranslation() const { return GetRow(3); }
    // No NaN among the first three elements of the four rows (the axes and
    // the translation); infinities pass and the w column is not examined.
    static bool IsValid(const oCMatrix4& a_m4)
    {
        for (int iRow = 0; iRow < 4; ++iRow)
            for (int iCol = 0; iCol < 3; ++iCol)
                if (a_m4.At(iRow, iCol) != a_m4.At(iRow, iCol))
                    return false;
        return true;
    }
    // Replaces row 3's xyz only.
    void SetTranslationPart(const oCVec3& a_v3) { SetRow(3, a_v3); }

    // --- construction
    void SetIdentity()
    {
        static constexpr float s_afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(m_afValues, s_afIdentity, sizeof(m_afValues));
    }
    // Identity with row 3 = (position, 1).
    void SetTranslation(const oCVec3& a_v3Position);
    // Rows 0-2 = the rotation's rows times scale x, y, z; row 3 = (position, 1).
    void Compose(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation, const oCVec3& a_v3Scale);
    void SetRotationTranslation(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation);
    // Row 0 = (a, b, 0, 0), row 1 = (c, d, 0, 0), row 2 = (0, 0, 1, 0), row 3 = (tx, ty, 0, 1).
    void SetFromAffine2d(const oSAffine2d& a_affine);
    void Assign(const oCMatrix4& a_m4) { *this = a_m4; }

    // --- products (every output may alias an input)
    // this = A after B: B is applied first. out[i][j] = sum_k B[i][k] * A[k][j].
    void Multiply(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B);
    // The same product for operands on 16-byte boundaries; bit-identical to Multiply.
    void MultiplyAligned(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B);
    // this = Multiply(A, B), then Multiply(this, C): C first, A last.
    void MultiplyThree(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, const oCMatrix4& a_m4C);
    // this = A after B after C after D: D first.
    void MultiplyFour(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, const oCMatrix4& a_m4C, const oCMatrix4& a_m4D);
    // a_rOut = a_m4Other followed by this, both taken as affine (w column 0, 0, 0, 1).
    void MultiplyAffine(const oCMatrix4& a_m4Other, oCMatrix4& a_rOut) const;

    // --- determinants and inverses
    float GetDeterminant() const;
    float GetDeterminant3x3() const;
    // this = adjugate(source) / determinant.
    void SetInverse(float a_fDeterminant, const oCMatrix4& a_m4Source);
    // Inverts when |determinant| > 1e-9 and returns true; else false, this unchanged.
    bool TryInvert(const oCMatrix4& a_m4Source);
    // Inverse without a test: a singular source gives non-finite elements.
    void Invert(const oCMatrix4& a_m4Source);
    // Upper 3x3 = transpose of the inverse of the source's 3x3 (the source's 3x3
    // itself when its |determinant| <= 1e-9); translation and w column cleared.
    void SetNormalMatrix(const oCMatrix4& a_m4Source);

    // --- projections and views (complete matrices)
    // Right-handed, looking down -z; clip depth -1 at near, +1 at far. Full vertical angle in radians.
    void SetPerspective(float a_fFovY, float a_fAspect, float a_fNear, float a_fFar)
    {
        const float fCot = std::cos(a_fFovY * 0.5f) / std::sin(a_fFovY * 0.5f);
        std::memset(m_afValues, 0, sizeof(m_afValues));
        m_afValues[0] = fCot / a_fAspect;
        m_afValues[5] = fCot;
        m_afValues[10] = -(a_fFar + a_fNear) / (a_fFar - a_fNear);
        m_afValues[11] = -1.0f;
        m_afValues[14] = -2.0f * a_fNear * a_fFar / (a_fFar - a_fNear);
    }
    // Right-handed, depth 0 at near and 1 at far.
    void SetOrthographic(float a_fWidth, float a_fHeight, float a_fNear, float a_fFar);
    // The exact inverse of SetOrthographic with the same arguments.
    void SetInverseOrthographic(float a_fWidth, float a_fHeight, float a_fNear, float a_fFar);
    void SetOrthographicOffCentre(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom, float a_fNear,
                                  float a_fFar);
    // View matrix; eye == target uses forward (0, 0, 1), up parallel to the view uses side (1, 0, 0).
    void SetLookAt(const oCVec3& a_v3Eye, const oCVec3& a_v3Target, const oCVec3& a_v3Up);
    // Rotation rows from Euler angles; the translation makes points turn about the pivot.
    void SetRotationAboutPoint(const oCVec3& a_v3Angles, const oCVec3& a_v3Pivot);

    // --- point and direction transforms
    oCVec3 TransformPoint(const oCVec3& a_v3) const;
    void TransformPoints(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const;
    // By the upper 3x3 only.
    oCVec3 RotateVector(const oCVec3& a_v3) const;
    // Point with division by w = x m3 + y m7 + z m11 + m15.
    oCVec3 TransformPointProjective(const oCVec3& a_v3) const;
    void TransformPointsProjective(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const;
    // Direction with division by w = x m3 + y m7 + z m11.
    oCVec3 TransformVectorProjective(const oCVec3& a_v3) const;
    // The row vector v times this matrix.
    oCVec4 TransformVec4(const oCVec4& a_v4) const;

    // --- inverse transforms for matrices with mutually orthogonal axes
    // (p - translation) . row_i: unit axes.
    oCVec3 InverseTransformPointOrthonormal(const oCVec3& a_v3) const;
    // The same divided by |row_i|^2: scaled axes.
    oCVec3 InverseTransformPointScaled(const oCVec3& a_v3) const;
    void InverseTransformPointsScaled(const oCVec3* a_pv3In, oCVec3* a_pv3Out, int a_iCount) const;
    // Direction rotated by the transpose, without or with the division by |row_i|^2.
    oCVec3 InverseRotateVector(const oCVec3& a_v3) const;
    oCVec3 InverseRotateVectorScaled(const oCVec3& a_v3) const;
    // The rotation expressed in this frame: its z and y axes inverse-rotated and rebuilt.
    oCQuaternion InverseTransformRotation(const oCQuaternion& a_q) const;

    // --- local edits
    // Moves the translation by the offset rotated by this matrix (plus or minus).
    void MoveLocal(const oCVec3& a_v3Offset);
    void MoveLocalBack(const oCVec3& a_v3Offset);
    // Copy of the source with its origin moved by its own rotation of the offset.
    void SetMovedCopy(const oCMatrix4& a_m4Source, const oCVec3& a_v3Offset);
    // Upper 3x3 from a rotation (and per-axis scale); translation kept.
    void SetRotation(const oCQuaternion& a_q);
    void SetRotationScale(const oCQuaternion& a_q, const oCVec3& a_v3Scale);
    // Normalises the three axes and writes their former lengths; fails without
    // changing anything when some squared axis length is not above 3e-6.
    bool NormalizeAxes(oCVec3& a_rv3Lengths);
    // The same without the test.
    void NormalizeAxesFast(oCVec3& a_rv3Lengths);
    // Multiplies each axis row's first three components by 1 / its length,
    // unchecked: an axis of length 0 becomes NaN in all three. The w column
    // and the translation row are not touched.
    void NormalizeAxes();
    // Lengths of the three axis rows: the per-axis scale.
    oCVec3 GetScale() const;

    // --- rotation helpers
    // Turns the matrix by an angle about a world axis through a pivot: the
    // rotation becomes (axis-angle (x) this rotation) without scale, and the
    // translation turns about the pivot.
    void RotateAboutAxis(const oCVec3& a_v3Axis, const oCVec3& a_v3Pivot, float a_fAngle);
    // Upper 3x3 from Euler angles (or its transpose); the rest untouched.
    void SetRotationFromEuler(const oCVec3& a_v3Angles);
    void SetRotationFromEulerTransposed(const oCVec3& a_v3Angles);
    // Exchanges row i, column j with row j, column i; the diagonal stays.
    void Transpose()
    {
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
            {
                const float f = At(i, j);
                At(i, j) = At(j, i);
                At(j, i) = f;
            }
    }
    // Upper 3x3 rows from three of the six signed unit axes, numbered as cube
    // faces: 0 +X, 1 +Y, 2 +Z, 3 -X, 4 -Y, 5 -Z.
    void SetRotationFromSignedAxes(int a_iRow0, int a_iRow1, int a_iRow2);
    // Re-expresses the transform in axes taken in another order: new axis i
    // is old axis a_eOrder[i]; for the three orders that exchange an odd
    // number of axes (XZY, YXZ, ZYX) the third new axis is negated so that
    // the frame stays right-handed. With P that signed permutation, the 3x3
    // becomes P M P^T and the translation t P^T, so mapping a point into the
    // new axes and transforming it gives the transformed point in the new
    // axes. The w column is left as it is.
    void PermuteAxes(oEAxisOrder a_eOrder);
    // The six off-diagonal elements of the 3x3 are all zero.
    bool IsDiagonal3x3() const;

    // A at t = 0, B at t = 1, otherwise slerped rotation and lerped translation (no scale).
    void Lerp(const oCMatrix4& a_m4A, const oCMatrix4& a_m4B, float a_fT);

    // The 16 floats in element order, each under the key "value[]".
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCMatrix4& a_m4) const;
};

// Rows 0-2 = the axes with w 0, row 3 = (position, 1).
void BuildMatrixFromAxes(oCMatrix4& a_rm4Out, const oCVec3& a_v3X, const oCVec3& a_v3Y, const oCVec3& a_v3Z,
                         const oCVec3& a_v3Position);
