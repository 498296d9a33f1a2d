#pragma once

#include "Engine/Camera/oCCameraModifier.h"

#include "Common/Kernel/Math/oCVec3.h"

// Places the camera: eye, target, up and vertical field of view (degrees),
// each blended linearly from the camera's by the weight.
class oCPositionCameraModifier : public oCCameraModifier
{
public:
    void Apply(oCCamera& a_rCamera, float a_fWeight) const override;

    oCVec3 m_v3Eye{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Target{0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Up{0.0f, 1.0f, 0.0f};
    float m_fFieldOfView = 70.0f;
};
