#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample front end's screens, added to a level whose 2D layer is
// oLegacyAddSampleUi2d's: the front-end group (4, 53) with its sound list
// (9, 4; three sounds of dictionary 0: move, validate, back), the opening
// (menu 1: five language buttons, the language frame and the panels), the
// main menu (menu 2: new game, load, options, credits, quit; four
// decorations, the prompt and two start texts) and the pause (menu 3:
// evolution, options, quit, restart, resume; a further node), chained in
// that order in the group. The menus are appended to the menu manager's
// list after its last one, hidden.
void oLegacyAddSampleFrontEnd(std::vector<oSLegacyClassRecords>& a_rLevel);

// A hidden menu appended after the menu manager's last one: buttons (text
// buttons with the words given, or as many picture buttons when
// a_bPictures), then a_uOthers hidden texts; their references in order.
struct oSLegacySampleMenu
{
    std::vector<std::uint32_t> m_vButtons;
    std::vector<std::uint32_t> m_vOthers;
};
// A screen's base record in the sample's front-end group (4, 53).
struct oSLegacyInterfaceBase;
oSLegacyInterfaceBase oLegacySampleInterfaceBase(std::uint32_t a_uNextHook, std::int32_t a_iMenu);
oSLegacySampleMenu oLegacySampleMenu(std::vector<oSLegacyClassRecords>& a_rLevel, const char* a_pName,
                                     const std::vector<const char*>& a_rWords, std::uint32_t a_uOthers,
                                     bool a_bPictures = false);

inline constexpr float oLegacySampleOpeningPanelTime = 1.0f;
inline constexpr std::int32_t oLegacySampleOpeningMenu = 1;
inline constexpr std::int32_t oLegacySampleMainMenu = 2;
inline constexpr std::int32_t oLegacySamplePauseMenu = 3;
