#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

// Vector helpers of the camera code: y is up, lengths go through the
// library's table root, and normalising a zero vector leaves it unchanged.

inline GfxVector3 KCamAdd(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}
inline GfxVector3 KCamSub(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
}
inline GfxVector3 KCamScale(const GfxVector3& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}
// a + v * s
inline GfxVector3 KCamMad(const GfxVector3& a_rA, const GfxVector3& a_rV, float a_fScale)
{
    return {a_rA.x + a_rV.x * a_fScale, a_rA.y + a_rV.y * a_fScale, a_rA.z + a_rV.z * a_fScale};
}
inline GfxVector3 KCamCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z,
            a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}
inline float KCamLength(const GfxVector3& a_rV)
{
    return TableSqrt(GfxDot3(a_rV, a_rV));
}
// Normalises in place; answers the former length (0: unchanged).
inline float KCamNormalize(GfxVector3& a_rV)
{
    const float fLength = KCamLength(a_rV);
    if (fLength > 0.0f)
        a_rV = KCamScale(a_rV, 1.0f / fLength);
    return fLength;
}
inline bool KCamEqual(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return a_rA.x == a_rB.x && a_rA.y == a_rB.y && a_rA.z == a_rB.z;
}
