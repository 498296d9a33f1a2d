#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oCVec3.h"

// A perspective camera: where it stands, what it looks at, its distance to
// that point and the lens (vertical field of view in radians, near and far
// planes), plus the start values of the free-camera controller that moves
// it. The view looks from the position to the target with +y up.
class oCCamera
{
public:
    // Copies the position, target, distance and lens (not the controller's
    // start values).
    void CopySettings(const oCCamera& a_rSource);
    // Places the camera and sets the distance to the length between the two
    // points, never below 1e-7.
    void SetPositionTarget(const oCVec3& a_v3Position, const oCVec3& a_v3Target);

    // The view matrix, and view then projection for a screen of the given
    // size (its aspect; a height of 0 counts as 1).
    oCMatrix4 GetView() const;
    oCMatrix4 GetViewProjection(float a_fScreenWidth, float a_fScreenHeight) const;

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Target{0.0f, 0.0f, -1.0f};
    float m_fDistance = 1.0f;
    float m_fFovY = 1.0471976f; // 60 degrees
    float m_fNear = 0.1f;
    float m_fFar = 1000.0f;
    // The free-camera controller's start position and target.
    oCVec3 m_v3ControllerStartPosition{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3ControllerStartTarget{0.0f, 0.0f, 0.0f};
};
