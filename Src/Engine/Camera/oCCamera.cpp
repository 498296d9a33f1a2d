#include "Engine/Camera/oCCamera.h"

#include "Kernel/Memory/oMemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCCamera, oCCamera::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
constexpr float g_fCameraDegreesToRadians = 0.017453292f;

float oCameraViewportWidth(const oCUInt2& a_rViewport)
{
    return static_cast<float>(a_rViewport.m_uX);
}

float oCameraViewportHeight(const oCUInt2& a_rViewport)
{
    return static_cast<float>(a_rViewport.m_uY);
}

// What oCameraAxes finds: the eye on the target (no axes), degenerate axes
// (the identity rotation), or the placement's three unit axes.
enum class oECameraAxes
{
    None,
    Identity,
    Rotation,
};

// The placement's right, up and back axes (its x, y and z) for an eye, a
// target and an up direction. Inline, so that the axes stay in registers.
inline oECameraAxes oCameraAxes(const oCVec3& a_v3Position, const oCVec3& a_v3Target, const oCVec3& a_v3Up,
                                oCVec3& a_rv3Right, oCVec3& a_rv3Up, oCVec3& a_rv3Back)
{
    if (a_v3Position.m_fX == a_v3Target.m_fX && a_v3Position.m_fY == a_v3Target.m_fY &&
        a_v3Position.m_fZ == a_v3Target.m_fZ)
        return oECameraAxes::None;
    oCVec3 v3Back = a_v3Position - a_v3Target;
    float fBack = v3Back.SquaredLength();
    if (!(fBack > oDegenerateSquaredLength))
    {
        v3Back = oCVec3(0.0f, 0.0f, 1.0f);
        fBack = 1.0f;
    }
    // The right and up axes are taken from the back axis before it is
    // normalised: a positive scale of it scales them without turning them,
    // so the three normalisations do not wait for each other. The right
    // axis of the unit back axis is degenerate when its squared length is
    // not above the threshold, that is when this one's is not above the
    // threshold times the back axis's.
    const oCVec3 v3Right = oCVec3::Cross(a_v3Up, v3Back);
    const float fRight = v3Right.SquaredLength();
    if (!(fRight > oDegenerateSquaredLength * fBack))
        return oECameraAxes::Identity;
    const oCVec3 v3Up = oCVec3::Cross(v3Back, v3Right);
    const float fUp = v3Up.SquaredLength();
    a_rv3Right = v3Right * (1.0f / std::sqrt(fRight));
    a_rv3Up = v3Up * (1.0f / std::sqrt(fUp));
    a_rv3Back = v3Back * (1.0f / std::sqrt(fBack));
    return oECameraAxes::Rotation;
}

inline oECameraAxes oCameraAxes(const oCVec3& a_v3Position, const oCVec3& a_v3Target, const oCVec3& a_v3Up,
                                oCVec3 (&a_av3Axes)[3])
{
    return oCameraAxes(a_v3Position, a_v3Target, a_v3Up, a_av3Axes[0], a_av3Axes[1], a_av3Axes[2]);
}

// The view's placement: the axes (the identity's when degenerate or when the
// eye is on the target) and its translation, minus the axes' products with
// the eye. True when the axes were computed from the eye and target.
inline bool oCameraViewPlacement(const oCVec3& a_v3Position, const oCVec3& a_v3Target, const oCVec3& a_v3Up,
                                 oCVec3& a_rv3Right, oCVec3& a_rv3Up, oCVec3& a_rv3Back, float& a_rfX, float& a_rfY,
                                 float& a_rfZ)
{
    a_rv3Right = oCVec3(1.0f, 0.0f, 0.0f);
    a_rv3Up = oCVec3(0.0f, 1.0f, 0.0f);
    a_rv3Back = oCVec3(0.0f, 0.0f, 1.0f);
    const bool bComputed =
        oCameraAxes(a_v3Position, a_v3Target, a_v3Up, a_rv3Right, a_rv3Up, a_rv3Back) != oECameraAxes::None;
    a_rfX = -oCVec3::Dot(a_rv3Right, a_v3Position);
    a_rfY = -oCVec3::Dot(a_rv3Up, a_v3Position);
    a_rfZ = -oCVec3::Dot(a_rv3Back, a_v3Position);
    return bComputed;
}
} // namespace

oCCamera* oCCamera::Create()
{
    void* pMemory = oAlignedMalloc(sizeof(oCCamera), 4 < alignof(oCCamera) ? alignof(oCCamera) : 4);
    return ::new (pMemory) oCCamera();
}

void oCCamera::SetPosition(const oCVec3& a_v3Position)
{
    m_v3Position = a_v3Position;
    m_bUseViewMatrix = false;
}

void oCCamera::SetTarget(const oCVec3& a_v3Target)
{
    m_v3Target = a_v3Target;
    const float fDistance = oCVec3::Distance(m_v3Position, m_v3Target);
    m_fTargetDistance = fDistance > 1e-7f ? fDistance : 1e-7f;
    m_bUseViewMatrix = false;
}

void oCCamera::SetUp(const oCVec3& a_v3Up)
{
    m_v3Up = a_v3Up;
    m_bUseViewMatrix = false;
}

void oCCamera::SetPositionTarget(const oCVec3& a_v3Position, const oCVec3& a_v3Target)
{
    SetPosition(a_v3Position);
    SetTarget(a_v3Target);
}

oCVec3 oCCamera::GetRollUp(const oCVec3& a_v3Direction, float a_fRoll)
{
    const oCVec3 v3WorldUp(0.0f, 1.0f, 0.0f);
    const float fLength = a_v3Direction.Length();
    if (a_fRoll == 0.0f || !std::isfinite(a_fRoll) || !(fLength > 1e-7f) || !std::isfinite(fLength))
        return v3WorldUp;
    const oCVec3 v3Axis = a_v3Direction * (1.0f / fLength);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    const float fCos = std::cos(a_fRoll), fSin = std::sin(a_fRoll);
    return v3WorldUp * fCos + oCVec3::Cross(v3Axis, v3WorldUp) * fSin +
           v3Axis * (oCVec3::Dot(v3Axis, v3WorldUp) * (1.0f - fCos));
}

void oCCamera::CopySettings(const oCCamera& a_rSource)
{
    m_v3Position = a_rSource.m_v3Position;
    m_v3Target = a_rSource.m_v3Target;
    m_fTargetDistance = a_rSource.m_fTargetDistance;
    m_fFieldOfView = a_rSource.m_fFieldOfView;
    m_fNear = a_rSource.m_fNear;
    m_fFar = a_rSource.m_fFar;
}

float oCCamera::GetAspect(float a_fWidth, float a_fHeight) const
{
    if (m_fAspect != 0.0f)
        return m_fAspect;
    // A minimised window reports a side of 0: an aspect of 0, an infinite
    // or an undefined one would poison every matrix computed from it.
    if (!(a_fWidth > 0.0f && a_fHeight > 0.0f))
        return 1.0f;
    const float fAspect = a_fWidth / a_fHeight;
    return fAspect > 0.0f && fAspect <= std::numeric_limits<float>::max() ? fAspect : 1.0f;
}

void oCCamera::GetPlacementMatrix(oCMatrix4& a_rOut) const
{
    if (m_bUseViewMatrix)
    {
        if (!a_rOut.TryInvert(m_m4View))
            a_rOut.SetIdentity();
        m_v3ComputedUp = a_rOut.GetRow(1);
        return;
    }
    oCVec3 av3Axes[3];
    switch (oCameraAxes(m_v3Position, m_v3Target, m_v3Up, av3Axes))
    {
    case oECameraAxes::None:
        a_rOut.SetTranslation(m_v3Position);
        return; // the computed up stays as it was
    case oECameraAxes::Identity:
        a_rOut.SetIdentity();
        break;
    case oECameraAxes::Rotation:
        for (int i = 0; i < 3; ++i)
        {
            a_rOut.SetRow(i, av3Axes[i]);
            a_rOut.At(i, 3) = 0.0f;
        }
        a_rOut.At(3, 3) = 1.0f;
        break;
    }
    a_rOut.SetRow(3, m_v3Position);
    m_v3ComputedUp = a_rOut.GetRow(1);
}

void oCCamera::GetWorldToViewMatrix(oCMatrix4& a_rOut) const
{
    if (m_bUseViewMatrix)
    {
        a_rOut = m_m4View;
        return;
    }
    // The rows are the placement's axes, in named locals (registers) rather
    // than arrays written and read back.
    oCVec3 v3Right, v3Up, v3Back;
    float fX, fY, fZ;
    if (oCameraViewPlacement(m_v3Position, m_v3Target, m_v3Up, v3Right, v3Up, v3Back, fX, fY, fZ))
        m_v3ComputedUp = v3Up;
    float* m = a_rOut.m_afValues;
    m[0] = v3Right.m_fX;
    m[1] = v3Up.m_fX;
    m[2] = v3Back.m_fX;
    m[3] = 0.0f;
    m[4] = v3Right.m_fY;
    m[5] = v3Up.m_fY;
    m[6] = v3Back.m_fY;
    m[7] = 0.0f;
    m[8] = v3Right.m_fZ;
    m[9] = v3Up.m_fZ;
    m[10] = v3Back.m_fZ;
    m[11] = 0.0f;
    m[12] = fX;
    m[13] = fY;
    m[14] = fZ;
    m[15] = 1.0f;
}

float oCCamera::HalfFovCotangent() const
{
    if (!m_bCotangentKnown || std::memcmp(&m_fCotangentFov, &m_fFieldOfView, sizeof(float)) != 0)
    {
        const float fHalfFov = m_fFieldOfView * g_fCameraDegreesToRadians * 0.5f;
        m_fCotangent = std::cos(fHalfFov) / std::sin(fHalfFov);
        m_fCotangentFov = m_fFieldOfView;
        m_bCotangentKnown = true;
    }
    return m_fCotangent;
}

inline void oCCamera::ProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut, bool a_bUseLimitedFar) const
{
    const float fFar = a_bUseLimitedFar && m_oFog.m_bEnabled ? std::min(m_oFog.m_fFar, m_fFar) : m_fFar;
    const float fAspect = GetAspect(a_fWidth, a_fHeight);
    if (m_bOrthographic)
    {
        a_rOut.SetOrthographic(m_fOrthographicHeight * fAspect, m_fOrthographicHeight, m_fNear, fFar);
        return;
    }
    // oCMatrix4::SetPerspective's elements, the same operations in the same
    // order, with the kept cotangent.
    const float fCot = HalfFovCotangent();
    float* m = a_rOut.m_afValues;
    std::memset(m, 0, sizeof(a_rOut.m_afValues));
    m[0] = fCot / fAspect;
    m[5] = fCot;
    m[10] = -(fFar + m_fNear) / (fFar - m_fNear);
    m[11] = -1.0f;
    m[14] = -2.0f * m_fNear * fFar / (fFar - m_fNear);
}

void oCCamera::InverseProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut) const
{
    const float fAspect = GetAspect(a_fWidth, a_fHeight);
    if (m_bOrthographic)
    {
        a_rOut.SetInverseOrthographic(m_fOrthographicHeight * fAspect, m_fOrthographicHeight, m_fNear, m_fFar);
        return;
    }
    oCMatrix4 m4Projection;
    m4Projection.SetPerspective(m_fFieldOfView * g_fCameraDegreesToRadians, fAspect, m_fNear, m_fFar);
    a_rOut.Invert(m4Projection);
}

void oCCamera::GetProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut, bool a_bUseLimitedFar) const
{
    ProjectionFor(oCameraViewportWidth(a_rViewport), oCameraViewportHeight(a_rViewport), a_rOut, a_bUseLimitedFar);
}

void oCCamera::GetInverseProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const
{
    InverseProjectionFor(oCameraViewportWidth(a_rViewport), oCameraViewportHeight(a_rViewport), a_rOut);
}

void oCCamera::GetViewProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const
{
    ViewProjectionFor(oCameraViewportWidth(a_rViewport), oCameraViewportHeight(a_rViewport), a_rOut);
}

oCMatrix4 oCCamera::GetViewProjection(float a_fScreenWidth, float a_fScreenHeight) const
{
    oCMatrix4 m4Result;
    ViewProjectionFor(a_fScreenWidth, a_fScreenHeight, m4Result);
    return m4Result;
}

void oCCamera::ViewProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut) const
{
    if (m_bUseViewMatrix)
    {
        // The view acts first: P V in the column reading.
        oCMatrix4 m4Projection;
        ProjectionFor(a_fWidth, a_fHeight, m4Projection, false);
        a_rOut.Multiply(m4Projection, m_m4View);
        return;
    }
    // The camera's projections have no element but 0, 5, 10, 11, 14 and 15.
    // The perspective's are computed here as oCMatrix4::SetPerspective
    // computes them (the same operations in the same order, so the same
    // bits), held in registers rather than in a matrix written and read back.
    float p0, p5, p10, p11, p14, p15;
    if (m_bOrthographic)
    {
        oCMatrix4 m4Projection;
        ProjectionFor(a_fWidth, a_fHeight, m4Projection, false);
        const float* p = m4Projection.m_afValues;
        p0 = p[0];
        p5 = p[5];
        p10 = p[10];
        p11 = p[11];
        p14 = p[14];
        p15 = p[15];
    }
    else
    {
        const float fCot = HalfFovCotangent();
        p0 = fCot / GetAspect(a_fWidth, a_fHeight);
        p5 = fCot;
        p10 = -(m_fFar + m_fNear) / (m_fFar - m_fNear);
        p11 = -1.0f;
        p14 = -2.0f * m_fNear * m_fFar / (m_fFar - m_fNear);
        p15 = 0.0f;
    }
    // The product with the computed view, whose rotation is the transposed
    // placement and whose last row is (0, 0, 0, 1) in the column reading:
    // of oCMatrix4::Multiply's sums only these terms are not zero. The axes
    // are named locals (not an array), so they stay in registers.
    oCVec3 v3Right, v3Up, v3Back;
    float fX, fY, fZ;
    if (oCameraViewPlacement(m_v3Position, m_v3Target, m_v3Up, v3Right, v3Up, v3Back, fX, fY, fZ))
        m_v3ComputedUp = v3Up;
    float* m = a_rOut.m_afValues;
    // Column i from the axes' components i.
    const auto fnColumn = [&](int a_i, float a_fRight, float a_fUp, float a_fBack) {
        m[4 * a_i + 0] = a_fRight * p0;
        m[4 * a_i + 1] = a_fUp * p5;
        m[4 * a_i + 2] = a_fBack * p10;
        m[4 * a_i + 3] = a_fBack * p11;
    };
    fnColumn(0, v3Right.m_fX, v3Up.m_fX, v3Back.m_fX);
    fnColumn(1, v3Right.m_fY, v3Up.m_fY, v3Back.m_fY);
    fnColumn(2, v3Right.m_fZ, v3Up.m_fZ, v3Back.m_fZ);
    m[12] = fX * p0;
    m[13] = fY * p5;
    m[14] = fZ * p10 + p14;
    m[15] = fZ * p11 + p15;
}

void oCCamera::GetInverseViewProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const
{
    oCMatrix4 m4Placement;
    GetPlacementMatrix(m4Placement);
    oCMatrix4 m4InverseProjection;
    GetInverseProjection(a_rViewport, m4InverseProjection);
    a_rOut.Multiply(m4Placement, m4InverseProjection);
}

bool oCCamera::GetViewProjectionPair(const oCUInt2& a_rViewport, oSViewProjectionPair& a_rOut) const
{
    GetViewProjection(a_rViewport, a_rOut.m_m4ViewProjection);
    return a_rOut.m_m4Inverse.TryInvert(a_rOut.m_m4ViewProjection);
}

bool oCCamera::GetViewProjectionInfo(oSViewProjectionInfo& a_rOut, const oCUInt2& a_rViewport) const
{
    GetViewProjection(a_rViewport, a_rOut.m_m4ViewProjection);
    if (!a_rOut.m_m4InverseViewProjection.TryInvert(a_rOut.m_m4ViewProjection))
        return false;
    a_rOut.m_fWidth = oCameraViewportWidth(a_rViewport);
    a_rOut.m_fHeight = oCameraViewportHeight(a_rViewport);
    a_rOut.m_fInverseWidth = 1.0f / a_rOut.m_fWidth;
    a_rOut.m_fInverseHeight = 1.0f / a_rOut.m_fHeight;
    return true;
}

void oCCamera::GetFrustum(const oCUInt2& a_rViewport, oSPlaneSet& a_rOut) const
{
    oCMatrix4 m4ViewProjection;
    GetViewProjection(a_rViewport, m4ViewProjection);
    a_rOut.FromMatrix(m4ViewProjection);
    a_rOut.m_uCount = 6;
}

bool oCCamera::GetForward(oCVec3& a_rOut) const
{
    a_rOut = m_v3Target - m_v3Position;
    if (a_rOut.m_fX == 0.0f && a_rOut.m_fY == 0.0f && a_rOut.m_fZ == 0.0f)
        return false;
    if (a_rOut.SquaredLength() < 1e-7f)
        a_rOut = oCVec3(0.0f, 0.0f, 1.0f);
    else
        a_rOut.NormalizeFast();
    return true;
}

void oCCamera::GetLeft(oCVec3& a_rOut) const
{
    oCVec3 v3Forward;
    if (!GetForward(v3Forward))
    {
        a_rOut = oCVec3(1.0f, 0.0f, 0.0f);
        return;
    }
    oCVec3 v3Up = m_v3Up;
    if (v3Up.IsParallel(v3Forward))
    {
        if (v3Forward.IsParallel(m_v3ComputedUp))
        {
            a_rOut = oCVec3(1.0f, 0.0f, 0.0f);
            return;
        }
        v3Up = m_v3ComputedUp;
    }
    a_rOut = oCVec3::Cross(v3Up, v3Forward);
    a_rOut.NormalizeFast();
}

void oCCamera::GetHorizontalLeft(oCVec3& a_rOut) const
{
    GetLeft(a_rOut);
    a_rOut.m_fY = 0.0f;
    const float fLength = std::sqrt(a_rOut.m_fX * a_rOut.m_fX + a_rOut.m_fZ * a_rOut.m_fZ);
    a_rOut.m_fX /= fLength;
    a_rOut.m_fZ /= fLength;
}

void oCCamera::GetHorizontalForward(oCVec3& a_rOut) const
{
    oCVec3 v3Forward;
    if (!GetForward(v3Forward))
    {
        a_rOut = oCVec3(1.0f, 0.0f, 0.0f);
        return;
    }
    a_rOut = oCVec3(v3Forward.m_fX, 0.0f, v3Forward.m_fZ);
    if (!a_rOut.Normalize())
        a_rOut = oCVec3(0.0f, 0.0f, 1.0f);
}
