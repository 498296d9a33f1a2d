#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

// What the camera service keeps for keeping the eye out of the level's
// geometry (the wall test, the ground clamp and the ledge clamp): the ground
// point the ground clamp found last.
struct KCameraCorrectionState
{
    GfxVector3 m_vGroundPointA{};
};
