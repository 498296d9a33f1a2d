/*
 * Moves a camera's placement and field of view towards this modifier's own by a weight capped at
 * 1.
 */
#include "Engine/Camera/oCPositionCameraModifier.h"

#include "Engine/Camera/oCCamera.h"

void oCPositionCameraModifier::Apply(oCCamera& a_rCamera, float a_fWeight) const
{
    if (!(a_fWeight > 0.0f))
        return;
    const float fWeight = a_fWeight < 1.0f ? a_fWeight : 1.0f;
    // All three blends are finished before the first setter runs, so each reads the camera's
    // untouched vectors.
    oCVec3 v3Eye, v3Target, v3Up;
    oCVec3::Lerp(a_rCamera.m_v3Position, m_v3Eye, fWeight, v3Eye);
    oCVec3::Lerp(a_rCamera.m_v3Target, m_v3Target, fWeight, v3Target);
    oCVec3::Lerp(a_rCamera.m_v3Up, m_v3Up, fWeight, v3Up);
    a_rCamera.SetPositionTarget(v3Eye, v3Target);
    a_rCamera.SetUp(v3Up);
    a_rCamera.SetFieldOfView(a_rCamera.m_fFieldOfView + (m_fFieldOfView - a_rCamera.m_fFieldOfView) * fWeight);
}
