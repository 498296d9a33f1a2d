#pragma once

#include "Legacy/Graphics/Textures/GfxCharset.h"

struct GfxCamera;

#include <cstdint>

// The library's logo: a built-in 128 x 64 image of 32-bit pixels (drawn for
// this library) made into a raster once, drawn as a textured strip in the
// lower right corner of a view. Nothing in the system calls these.

inline constexpr std::int32_t GfxLogoWidth = 128;
inline constexpr std::int32_t GfxLogoHeight = 64;

// The built-in image's pixels (red, green, blue, alpha; stride 512).
const std::uint8_t* GfxLogoPixels();
// The logo raster (made on the first call); null when the device cannot make
// or fill one (the built-in device needs pixel memory).
GfxRaster* GfxLogoCreate();
// Draws the logo into the camera's frame buffer; false when nothing is drawn.
bool GfxLogoDraw(const GfxCamera* a_pCamera);
void GfxLogoDestroy();
GfxRaster* GfxLogoGetRaster();
