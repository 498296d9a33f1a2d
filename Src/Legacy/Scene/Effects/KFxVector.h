#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cmath>

// The small vector arithmetic of the effect objects, on library vectors.
inline GfxVector3 KFxAdd(const GfxVector3& a, const GfxVector3& b)
{
    return GfxVector3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline GfxVector3 KFxSub(const GfxVector3& a, const GfxVector3& b)
{
    return GfxVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline GfxVector3 KFxScale(const GfxVector3& a, float s)
{
    return GfxVector3{a.x * s, a.y * s, a.z * s};
}
inline GfxVector3 KFxCross(const GfxVector3& a, const GfxVector3& b)
{
    return GfxVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float KFxLength(const GfxVector3& a)
{
    return std::sqrt(GfxDot3(a, a));
}
// The unit vector of a; a vector of length 0 stays as it is.
inline GfxVector3 KFxNormalise(const GfxVector3& a)
{
    const float fLength = KFxLength(a);
    return fLength > 0.0f ? KFxScale(a, 1.0f / fLength) : a;
}
inline GfxVector3 KFxVector(const float* a_pValues)
{
    return GfxVector3{a_pValues[0], a_pValues[1], a_pValues[2]};
}
