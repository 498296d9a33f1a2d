#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample front end's slot and options screens, added after
// oLegacyAddSampleFrontEnd's (they follow its pause in the front-end
// group's chain): the load-and-save screen (menu 4: five picture buttons,
// the slots; its title, summary and hidden texts free-standing) and the
// options screen (menus 5 main page, 6 sound page, 7 display page, 8
// backdrop, 9 to 11 the controls' sub-pages; its volume bars of ten cells,
// language pictures, key texts and page texts free-standing).
void oLegacyAddSampleSlotAndOptionScreens(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr std::int32_t oLegacySampleLoadSaveMenu = 4;
inline constexpr std::int32_t oLegacySampleOptionMenu = 5;
inline constexpr std::uint32_t oLegacySampleLoadTitleText = 0x40000010u;
