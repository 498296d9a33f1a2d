#include "Engine/Camera/oCCamera.h"

#include <algorithm>

void oCCamera::CopySettings(const oCCamera& a_rSource)
{
    m_v3Position = a_rSource.m_v3Position;
    m_v3Target = a_rSource.m_v3Target;
    m_fDistance = a_rSource.m_fDistance;
    m_fFovY = a_rSource.m_fFovY;
    m_fNear = a_rSource.m_fNear;
    m_fFar = a_rSource.m_fFar;
}

void oCCamera::SetPositionTarget(const oCVec3& a_v3Position, const oCVec3& a_v3Target)
{
    m_v3Position = a_v3Position;
    m_v3Target = a_v3Target;
    m_fDistance = std::max(oCVec3::Distance(a_v3Position, a_v3Target), 1e-7f);
}

oCMatrix4 oCCamera::GetView() const
{
    oCMatrix4 m4View;
    m4View.SetLookAt(m_v3Position, m_v3Target, oCVec3{0.0f, 1.0f, 0.0f});
    return m4View;
}

oCMatrix4 oCCamera::GetViewProjection(float a_fScreenWidth, float a_fScreenHeight) const
{
    oCMatrix4 m4Projection;
    m4Projection.SetPerspective(m_fFovY, a_fScreenWidth / (a_fScreenHeight > 0.0f ? a_fScreenHeight : 1.0f), m_fNear,
                                m_fFar);
    oCMatrix4 m4Result;
    // The view is applied first.
    m4Result.Multiply(m4Projection, GetView());
    return m4Result;
}
