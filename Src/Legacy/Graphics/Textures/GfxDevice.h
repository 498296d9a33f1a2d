#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"

#include <cstdint>

// The library's built-in raster device. It answers the engine's control
// codes and fills the standard function table: raster creation, locks,
// palettes, mip-level counts, colour conversions and the conversions between
// images and rasters. Its drawing, camera and presentation entries succeed
// and do nothing; native textures (functions 25 to 27) are refused.
//
// By default it keeps no pixel memory: a raster's pixel pointer stays null,
// a lock yields null and every operation that needs pixels fails. With pixel
// memory switched on (tests, the record builder, a host that draws) rasters
// get their pixels, palette and mip levels at creation, so conversions, mip
// generation and image-form dictionary reads run.
//
// Control codes: 0-3 (open, close, start, stop), 4 (hands over the device
// record, takes the engine's memory functions), 9, 11 (fills the standard
// function table), 20 (0), 22 (device id 4); others fail.

struct GfxRaster;

inline constexpr std::uint16_t GfxBuiltInDeviceId = 4;

// The device record the engine copies at open. Tests may replace its control
// function to play a refusing device; they put it back before they end.
GfxDevice* GfxDeviceGet();
int GfxDeviceControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger);

// Whether rasters created from now on get pixel memory.
void GfxDeviceSetPixelMemory(bool a_bOn);
bool GfxDeviceHasPixelMemory();

// Bytes of one pixel of a raster format (palettized: 1); 0 for an unknown one.
std::int32_t GfxDevicePixelBytes(std::uint8_t a_uFormat);
// Mip levels of a raster of that size: floor(log2(max(w, h))) + 1.
std::int32_t GfxDeviceMipLevelsFor(std::int32_t a_iWidth, std::int32_t a_iHeight);
