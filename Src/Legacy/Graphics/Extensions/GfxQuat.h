#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

// Quaternions of the graphics library: x, y, z (the vector part) then w. A
// unit quaternion q rotates a vector v as q v q*. Angles are in degrees.
// Failures record E_GFX_NULLP for module 0x195.

struct GfxQuat
{
    float x, y, z, w;
};
static_assert(sizeof(GfxQuat) == 16);

inline constexpr std::uint32_t GfxQuatModuleId = 0x195;

// sqrt(x^2 + y^2 + z^2 + w^2); 0 for the zero quaternion.
float GfxQuatModulus(const GfxQuat* a_pQuat);
// Rotates a_iCount vectors (a_pOut may be a_pIn): v becomes
// (w^2 - |u|^2) v + 2 (u . v) u + 2 w (u x v) with u = (x, y, z). Returns a_pOut.
GfxVector3* GfxQuatTransformVectors(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                    const GfxQuat* a_pQuat);
// The unit axis and the angle (0..180) of the rotation; the identity gives
// axis (0, 0, 0) and angle 0. Null (E_GFX_NULLP) when any argument is null.
const GfxQuat* GfxQuatToAxisAngle(GfxVector3* a_pAxis, const GfxQuat* a_pQuat, float* a_pfDegrees);
// a_pQuat = a_pQuat x (rotation of a_fDegrees about a_pAxis, normalised
// first). Null (E_GFX_NULLP) for a null quaternion or axis.
GfxQuat* GfxQuatRotate(GfxQuat* a_pQuat, const GfxVector3* a_pAxis, float a_fDegrees);
// The rotation of a_fDegrees about a_pAxis (normalised first).
GfxQuat* GfxQuatFromAxisAngle(GfxQuat* a_pOut, const GfxVector3* a_pAxis, float a_fDegrees);
// The rotation of a rotation matrix's axes; 1, or 0 when either is null.
int GfxQuatFromMatrix(GfxQuat* a_pOut, const GfxMatrix* a_pMatrix);

// Shared by the keyframe schemes.
// The Hamilton product a x b.
GfxQuat GfxQuatMultiply(const GfxQuat& a_rA, const GfxQuat& a_rB);
// The spherical blend of a and b by a_fAlpha, weights sin((1 - a) t) / sin t
// and sin(a t) / sin t (linear when their dot product is 0.999 or more); b is
// taken as given, so the caller negates it first when a . b < 0. Not
// renormalised.
GfxQuat GfxQuatBlendWeighted(const GfxQuat& a_rA, const GfxQuat& a_rB, float a_fCos, float a_fAlpha);
// (-x/n, -y/n, -z/n, w/n) with n = |q|^2, or all zero when n <= 0.
GfxQuat GfxQuatReciprocal(const GfxQuat& a_rQuat);
// The rotation part of the keyframe schemes' conversion: right, up and at of
// a_pOut from the quaternion (position and flags untouched).
void GfxQuatToMatrixAxes(GfxMatrix* a_pOut, const GfxQuat& a_rQuat);
