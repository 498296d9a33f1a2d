#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CSGLeaf;

// What the camera reads of the game around it, as plain records until the
// heroes and the profile exist: the current level's slot in the game's
// level table (0 to 19), the controlled hero's scene node, landing point and
// four airborne states, and the two camera option bytes of the player's
// settings (invert turning; swap the zoom actions). Main thread only.
struct KCameraGameState
{
    int m_iLevelSlot = 0;
    CSGLeaf* m_pHeroNode = nullptr;
    GfxVector3 m_vHeroLandingPoint{};
    bool m_abHeroAirborne[4] = {};
    std::uint8_t m_uInvertTurning = 0;
    std::uint8_t m_uSwapZoom = 0;
};
KCameraGameState& KGetCameraGameState();
