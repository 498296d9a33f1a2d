#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

// What the camera service keeps for keeping the eye out of the level's
// geometry: ground probe A of the ground clamp with the ground point it
// found last, and ground probe B of the ledge clamp. Each level starts them
// with tolerances 1 and 1, the all-grounds flag, no ground (state 4), no
// probe interval and sector 0.
struct KCameraCorrectionState
{
    CSGroundThresholds m_oThresholdsA;
    CSGroundContact m_oContactA;
    GfxVector3 m_vGroundPointA{};
    CSGroundThresholds m_oThresholdsB;
    CSGroundContact m_oContactB;
};
