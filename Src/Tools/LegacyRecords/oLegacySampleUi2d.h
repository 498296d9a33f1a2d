#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's 2D layer, added to a level's class records: the 2D
// manager's main, second and menu scenes and its menus; a menu
// "SampleMenu" (wrapping) of three text buttons "Start", "Options" and
// "Quit" (font 0, yellow when selected) under the picture of the 2 x 2
// texture "SamplePicture" (its own texture dictionary); and the effect
// service (joining the run list) with a pool of one screen flash and one of
// one screen filter, each on a picture of its own. The 2 x 2 picture file
// (oLegacySamplePictureName, ".PNG" in the data folder) is what a picture's
// LoadPicture reads; its pixels are oLegacySamplePicturePixels.
void oLegacyAddSampleUi2d(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr char oLegacySamplePictureName[] = "SAMPLEPIC";
inline constexpr char oLegacySamplePictureTexture[] = "SamplePicture";
// RGBA, row by row from the top: red, green / blue, white.
inline constexpr std::array<std::uint8_t, 16> oLegacySamplePicturePixels{255, 0, 0, 255, 0, 255, 0, 255,
                                                                         0, 0, 255, 255, 255, 255, 255, 255};
