#include "Engine/Camera/oCCamera.h"

#include "Common/Kernel/Memory/oMemoryManager.h"

#include <algorithm>
#include <cmath>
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
    // A minimised window reports a height of 0: an infinite or undefined
    // aspect would poison every matrix computed from it.
    if (a_fHeight == 0.0f)
        return 1.0f;
    return a_fWidth / a_fHeight;
}

void oCCamera::GetPlacementMatrix(oCMatrix4& a_rOut) const
{
    if (m_bUseViewMatrix)
    {
        if (!a_rOut.TryInvert(m_m4View))
            a_rOut.SetIdentity();
    }
    else if (m_v3Position.m_fX == m_v3Target.m_fX && m_v3Position.m_fY == m_v3Target.m_fY &&
             m_v3Position.m_fZ == m_v3Target.m_fZ)
    {
        a_rOut.SetTranslation(m_v3Position);
        return; // the computed up stays as it was
    }
    else
    {
        a_rOut.SetIdentity();
        oCVec3 v3Z = m_v3Position - m_v3Target;
        if (!v3Z.Normalize())
            v3Z = oCVec3(0.0f, 0.0f, 1.0f);
        oCVec3 v3X = oCVec3::Cross(m_v3Up, v3Z);
        if (v3X.Normalize())
        {
            oCVec3 v3Y = oCVec3::Cross(v3Z, v3X);
            v3Y.Normalize();
            a_rOut.SetRow(0, v3X);
            a_rOut.SetRow(1, v3Y);
            a_rOut.SetRow(2, v3Z);
        }
        a_rOut.SetRow(3, m_v3Position);
    }
    m_v3ComputedUp = a_rOut.GetRow(1);
}

void oCCamera::GetWorldToViewMatrix(oCMatrix4& a_rOut) const
{
    if (m_bUseViewMatrix)
    {
        a_rOut = m_m4View;
        return;
    }
    oCMatrix4 m4Placement;
    GetPlacementMatrix(m4Placement);
    // The computed placement is a rotation with orthonormal axes (or none)
    // and a translation: its inverse is the transposed rotation with the
    // translation taken back through it, always defined.
    const oCVec3 v3Translation = m4Placement.GetTranslation();
    a_rOut.SetIdentity();
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Axis = m4Placement.GetRow(i);
        a_rOut.At(0, i) = v3Axis.m_fX;
        a_rOut.At(1, i) = v3Axis.m_fY;
        a_rOut.At(2, i) = v3Axis.m_fZ;
        a_rOut.At(3, i) = -oCVec3::Dot(v3Axis, v3Translation);
    }
}

void oCCamera::ProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut, bool a_bUseLimitedFar) const
{
    const float fFar = a_bUseLimitedFar && m_oFog.m_bEnabled ? std::min(m_oFog.m_fFar, m_fFar) : m_fFar;
    const float fAspect = GetAspect(a_fWidth, a_fHeight);
    if (m_bOrthographic)
        a_rOut.SetOrthographic(m_fOrthographicHeight * fAspect, m_fOrthographicHeight, m_fNear, fFar);
    else
        a_rOut.SetPerspective(m_fFieldOfView * g_fCameraDegreesToRadians, fAspect, m_fNear, fFar);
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
    a_rOut = GetViewProjection(oCameraViewportWidth(a_rViewport), oCameraViewportHeight(a_rViewport));
}

oCMatrix4 oCCamera::GetViewProjection(float a_fScreenWidth, float a_fScreenHeight) const
{
    oCMatrix4 m4Projection;
    ProjectionFor(a_fScreenWidth, a_fScreenHeight, m4Projection, false);
    oCMatrix4 m4View;
    GetWorldToViewMatrix(m4View);
    oCMatrix4 m4Result;
    // The view acts first: P V in the column reading.
    m4Result.Multiply(m4Projection, m4View);
    return m4Result;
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

void oCCamera::GetLeft(oCVec3& a_rOut) const
{
    oCVec3 v3Forward = m_v3Target - m_v3Position;
    if (v3Forward.m_fX == 0.0f && v3Forward.m_fY == 0.0f && v3Forward.m_fZ == 0.0f)
    {
        a_rOut = oCVec3(1.0f, 0.0f, 0.0f);
        return;
    }
    if (v3Forward.SquaredLength() < 1e-7f)
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    else
        v3Forward.NormalizeFast();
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
    oCVec3 v3Forward = m_v3Target - m_v3Position;
    if (v3Forward.m_fX == 0.0f && v3Forward.m_fY == 0.0f && v3Forward.m_fZ == 0.0f)
    {
        a_rOut = oCVec3(1.0f, 0.0f, 0.0f);
        return;
    }
    if (v3Forward.SquaredLength() < 1e-7f)
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    else
        v3Forward.NormalizeFast();
    a_rOut = oCVec3(v3Forward.m_fX, 0.0f, v3Forward.m_fZ);
    if (!a_rOut.Normalize())
        a_rOut = oCVec3(0.0f, 0.0f, 1.0f);
}
