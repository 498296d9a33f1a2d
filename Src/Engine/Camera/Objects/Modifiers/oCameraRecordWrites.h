#pragma once

#include "Engine/Camera/oCCamera.h"

#include <cmath>

// The record writes of the modifiers, inline: what oCCamera's SetPosition,
// SetTarget and SetUp do (the stored view matrix goes stale; the target
// also sets the eye-to-target distance, at least 1e-7, with the eye as it
// is then), without a call per write on the tree's every frame.
inline void oCameraWriteEye(oCCamera& a_rCamera, const oCVec3& a_v3Eye)
{
    a_rCamera.m_v3Position = a_v3Eye;
    a_rCamera.m_bUseViewMatrix = false;
}

inline void oCameraWriteTarget(oCCamera& a_rCamera, const oCVec3& a_v3Target)
{
    a_rCamera.m_v3Target = a_v3Target;
    const float fDistance = (a_rCamera.m_v3Position - a_v3Target).Length();
    a_rCamera.m_fTargetDistance = fDistance > 1e-7f ? fDistance : 1e-7f;
    a_rCamera.m_bUseViewMatrix = false;
}

inline void oCameraWriteUp(oCCamera& a_rCamera, const oCVec3& a_v3Up)
{
    a_rCamera.m_v3Up = a_v3Up;
    a_rCamera.m_bUseViewMatrix = false;
}
