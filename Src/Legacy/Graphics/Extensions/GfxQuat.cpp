/*
 * Does the quaternion arithmetic behind rotations: conversion to and from axis and angle or matrix
 * axes, product, blend, reciprocal and the turning of vectors. No state is kept between calls.
 * GfxQuatRotate is built from GfxQuatFromAxisAngle and GfxQuatMultiply; the others stand alone.
 * Axes are normalised on the way in, quaternions are not, so a length other than 1 carries through
 * products and scales turned vectors. GfxQuatToAxisAngle and GfxQuatRotate record an error for
 * null pointers, while GfxQuatFromMatrix just returns 0.
 */
#include "Legacy/Graphics/Extensions/GfxQuat.h"

#include "Legacy/Graphics/Core/GfxError.h"

#include <cmath>

namespace
{
// Degrees to the half angle in radians (pi / 360), and back to the whole
// angle in degrees (360 / pi).
constexpr float GfxQuatHalfRadiansPerDegree = 0.008726646f;
constexpr float GfxQuatDegreesPerHalfRadian = 114.59155f;

void GfxQuatNullPointer()
{
    const GfxError oError{GfxQuatModuleId, E_GFX_NULLP};
    GfxErrorSet(&oError);
}
} // namespace

float GfxQuatModulus(const GfxQuat* a_pQuat)
{
    const GfxQuat& q = *a_pQuat;
    return GfxSqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

GfxVector3* GfxQuatTransformVectors(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                    const GfxQuat* a_pQuat)
{
    const GfxQuat& q = *a_pQuat;
    // The formula holds for any length, but the result grows by |q|^2: q = (0, 0, 2, 0) takes (1,
    // 0, 0) to (-4, 0, 0), a half turn scaled by 4.
    const float fScale = q.w * q.w - (q.x * q.x + q.y * q.y + q.z * q.z);
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        // Reading the whole vector before writing its slot is what allows equal arrays. An output
        // starting one element after the input would overwrite vectors not yet read.
        const GfxVector3 v = a_pIn[i];
        const float fDot2 = 2.0f * (q.x * v.x + q.y * v.y + q.z * v.z);
        // For 90 degrees about z, q = (0, 0, 0.7071, 0.7071): fScale and fDot2 are 0 for v = (1,
        // 0, 0), fW2 is 1.4142, and the cross term gives (0, 1, 0).
        const float fW2 = 2.0f * q.w;
        a_pOut[i] = GfxVector3{fScale * v.x + fDot2 * q.x + fW2 * (q.y * v.z - q.z * v.y),
                               fScale * v.y + fDot2 * q.y + fW2 * (q.z * v.x - q.x * v.z),
                               fScale * v.z + fDot2 * q.z + fW2 * (q.x * v.y - q.y * v.x)};
    }
    return a_pOut;
}

const GfxQuat* GfxQuatToAxisAngle(GfxVector3* a_pAxis, const GfxQuat* a_pQuat, float* a_pfDegrees)
{
    if (!a_pAxis || !a_pQuat || !a_pfDegrees)
    {
        GfxQuatNullPointer();
        return nullptr;
    }
    const GfxQuat& q = *a_pQuat;
    const float fSin = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // A zero vector part has no direction; the zero inverse yields a zero axis instead of a
    // division by zero.
    const float fInverse = fSin > 0.0f ? 1.0f / fSin : 0.0f;
    // atan2 needs only the ratio of the two, so the quaternion does not have to be of unit length.
    // The result is the half angle, 0 to pi.
    const float fTheta = std::atan2(fSin, q.w);
    // Past pi / 2, w is negative. q and -q are the same rotation, so the axis is flipped and the
    // angle kept within 180: a half angle of 120 degrees would mean 240, and comes out as 120
    // about the opposite axis.
    if (fTheta > 1.5707964f)
    {
        *a_pAxis = GfxVector3{-q.x * fInverse, -q.y * fInverse, -q.z * fInverse};
        *a_pfDegrees = (3.14159265f - fTheta) * GfxQuatDegreesPerHalfRadian;
    }
    else
    {
        *a_pAxis = GfxVector3{q.x * fInverse, q.y * fInverse, q.z * fInverse};
        *a_pfDegrees = fTheta * GfxQuatDegreesPerHalfRadian;
    }
    return a_pQuat;
}

// Under q v q* the right operand acts first, so swapping the arguments changes the rotation. Two
// quarter turns about z, each (0, 0, 0.7071, 0.7071), give (0, 0, 1, 0), a half turn.
GfxQuat GfxQuatMultiply(const GfxQuat& a, const GfxQuat& b)
{
    return GfxQuat{a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
                   a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

GfxQuat* GfxQuatFromAxisAngle(GfxQuat* a_pOut, const GfxVector3* a_pAxis, float a_fDegrees)
{
    const float fHalf = a_fDegrees * GfxQuatHalfRadiansPerDegree;
    GfxVector3 vAxis;
    GfxVector3Normalize(&vAxis, a_pAxis);
    const float fSin = std::sin(fHalf);
    *a_pOut = GfxQuat{vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fHalf)};
    return a_pOut;
}

GfxQuat* GfxQuatRotate(GfxQuat* a_pQuat, const GfxVector3* a_pAxis, float a_fDegrees)
{
    if (!a_pQuat || !a_pAxis)
    {
        GfxQuatNullPointer();
        return nullptr;
    }
    // The turn becomes the right operand, so it acts on a vector before the rotation already held.
    GfxQuat oTurn;
    GfxQuatFromAxisAngle(&oTurn, a_pAxis, a_fDegrees);
    *a_pQuat = GfxQuatMultiply(*a_pQuat, oTurn);
    return a_pQuat;
}

int GfxQuatFromMatrix(GfxQuat* a_pOut, const GfxMatrix* a_pMatrix)
{
    if (!a_pOut || !a_pMatrix)
        return 0;
    // Expects perpendicular unit axes; scale is not removed. The branches pick a component that is
    // large enough to divide by, so for a rotation s is at least 1.
    const GfxVector3& r = a_pMatrix->m_vRight;
    const GfxVector3& u = a_pMatrix->m_vUp;
    const GfxVector3& a = a_pMatrix->m_vAt;
    const float fTrace = r.x + u.y + a.z;
    GfxQuat& q = *a_pOut;
    if (fTrace > 0.0f)
    {
        // Here s is 2w, because the trace of a rotation is 4w^2 - 1. The identity has trace 3, so
        // s = 2 and w = 1.
        const float s = GfxSqrt(fTrace + 1.0f);
        const float k = 0.5f / s;
        q = GfxQuat{(u.z - a.y) * k, (a.x - r.z) * k, (r.y - u.x) * k, s * 0.5f};
    }
    else if (a.z >= (r.x > u.y ? r.x : u.y))
    {
        // Here s is 2z. A half turn about z has diagonal (-1, -1, 1) and trace -1, so s = 2, z = 1
        // and w = 0.
        const float s = GfxSqrt(a.z - u.y - r.x + 1.0f);
        const float k = 0.5f / s;
        q = GfxQuat{(a.x + r.z) * k, (a.y + u.z) * k, s * 0.5f, (r.y - u.x) * k};
    }
    else if (r.x > u.y)
    {
        const float s = GfxSqrt(r.x - a.z - u.y + 1.0f);
        const float k = 0.5f / s;
        q = GfxQuat{s * 0.5f, (u.x + r.y) * k, (a.x + r.z) * k, (u.z - a.y) * k};
    }
    else
    {
        const float s = GfxSqrt(u.y - a.z - r.x + 1.0f);
        const float k = 0.5f / s;
        q = GfxQuat{(u.x + r.y) * k, s * 0.5f, (a.y + u.z) * k, (a.x - r.z) * k};
    }
    return 1;
}

GfxQuat GfxQuatBlendWeighted(const GfxQuat& a, const GfxQuat& b, float a_fCos, float a_fAlpha)
{
    float fWeightA = 1.0f - a_fAlpha;
    float fWeightB = a_fAlpha;
    // Near 1 the sine approaches 0 and the division would blow up; a cosine rounded above 1 would
    // also make acos return NaN. At a right angle and a_fAlpha 0.5 both weights are 0.7071.
    if (a_fCos < 0.999f)
    {
        const float fTheta = std::acos(a_fCos);
        const float fInverseSin = 1.0f / std::sin(fTheta);
        fWeightA = std::sin((1.0f - a_fAlpha) * fTheta) * fInverseSin;
        fWeightB = std::sin(a_fAlpha * fTheta) * fInverseSin;
    }
    return GfxQuat{fWeightA * a.x + fWeightB * b.x, fWeightA * a.y + fWeightB * b.y, fWeightA * a.z + fWeightB * b.z,
                   fWeightA * a.w + fWeightB * b.w};
}

GfxQuat GfxQuatReciprocal(const GfxQuat& q)
{
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Written as a negation so that a NaN length also ends in the zero quaternion.
    if (!(n > 0.0f))
        return GfxQuat{0.0f, 0.0f, 0.0f, 0.0f};
    return GfxQuat{-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

void GfxQuatToMatrixAxes(GfxMatrix* a_pOut, const GfxQuat& q)
{
    // Expects a unit quaternion, since nothing here divides by its length. A quarter turn about z
    // has zz = wz = 0.5, giving right (0, 1, 0) and up (-1, 0, 0).
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    a_pOut->m_vRight = GfxVector3{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
    a_pOut->m_vUp = GfxVector3{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
    a_pOut->m_vAt = GfxVector3{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
}
