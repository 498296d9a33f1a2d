#pragma once

#include "Engine/Camera/oCCameraModifier.h"

// Sets the camera's near and far planes, blended linearly from the
// camera's by the weight.
class oCNearFarCameraModifier : public oCCameraModifier
{
public:
    void Apply(oCCamera& a_rCamera, float a_fWeight) const override;

    float m_fNear = 1.0f;
    float m_fFar = 100.0f;
};
