#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxQuat.h"

#include <cmath>

// The vector and rotation helpers of the kinematic chains.
namespace KChainMath
{
inline constexpr float DegreesPerRadian = 57.29578f;
inline constexpr float RadiansPerDegree = 0.01745329f;

inline GfxVector3 Sub(const GfxVector3& a, const GfxVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline GfxVector3 Add(const GfxVector3& a, const GfxVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline GfxVector3 Scale(const GfxVector3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline GfxVector3 Cross(const GfxVector3& a, const GfxVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Normalised; a zero vector stays zero.
inline GfxVector3 Normalised(const GfxVector3& a)
{
    const float f = std::sqrt(GfxDot3(a, a));
    return f > 0.0f ? Scale(a, 1.0f / f) : a;
}
inline GfxVector3 TransformPoint(const GfxVector3& v, const GfxMatrix& m)
{
    GfxVector3 o{};
    GfxVector3TransformPoint(&o, &v, &m);
    return o;
}
inline GfxVector3 TransformVector(const GfxVector3& v, const GfxMatrix& m)
{
    GfxVector3 o{};
    GfxVector3TransformVector(&o, &v, &m);
    return o;
}
// Degrees of the arc cosine, the argument kept inside [-1, 1].
inline float AcosDegrees(float c)
{
    return std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c)) * DegreesPerRadian;
}
inline float QuatDot(const GfxQuat& a, const GfxQuat& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The spherical interpolation from a to b by t along the shorter arc (b
// negated when the dot product is negative; linear at 0.9999 or more).
inline GfxQuat Slerp(const GfxQuat& a, const GfxQuat& b, float t)
{
    GfxQuat q = b;
    float c = QuatDot(a, b);
    if (c < 0.0f)
    {
        q = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    float fa = 1.0f - t, fb = t;
    if (c < 0.9999f)
    {
        const float th = std::acos(c);
        const float s = std::sin(th);
        fa = std::sin((1.0f - t) * th) / s;
        fb = std::sin(t * th) / s;
    }
    return {a.x * fa + q.x * fb, a.y * fa + q.y * fb, a.z * fa + q.z * fb, a.w * fa + q.w * fb};
}
// Euler angles in degrees (x, y, z) of a unit rotation.
inline GfxVector3 EulerDegrees(const GfxQuat& q)
{
    const float s = 2.0f * (q.w * q.y - q.x * q.z);
    GfxVector3 e{};
    if (s > -0.9999f && s < 0.9999f)
    {
        e.x = std::atan2(2.0f * (q.w * q.x + q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        e.y = std::atan2(s, std::sqrt(1.0f - s * s));
        e.z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        return Scale(e, DegreesPerRadian);
    }
    e.x = std::atan2(2.0f * (q.w * q.x - q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * DegreesPerRadian;
    e.y = s > 0.0f ? 90.0f : -90.0f;
    e.z = 0.0f;
    return e;
}
// The rotation qz . qy . qx of Euler angles in degrees.
inline GfxQuat FromEulerDegrees(const GfxVector3& e)
{
    const float hx = e.x * RadiansPerDegree * 0.5f, hy = e.y * RadiansPerDegree * 0.5f, hz = e.z * RadiansPerDegree * 0.5f;
    const GfxQuat qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const GfxQuat qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const GfxQuat qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return GfxQuatMultiply(GfxQuatMultiply(qz, qy), qx);
}
} // namespace KChainMath
