#pragma once

#include <cstdint>

// Alignment on one axis, shared by text drawing and the UI; stored as a
// 32-bit number. The same values serve the vertical axis (0 top, 1 centre,
// 2 bottom).
enum class oEGfxAlign : int32_t
{
    Left = 0,   // "Left/Top"
    Center = 1, // "Center"
    Right = 2,  // "Right/Bottom"
};
