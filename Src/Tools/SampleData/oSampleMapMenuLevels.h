#pragma once

#include <string>

// The sample's menus over the legacy world map, under the resource root
// (which ends in a separator):
// - "Ui\Menus\LevelSelectorMenu.level.ot": "LEVELSTATS_FRAME" (three
//   challenges) and "LEVELSTATS_FRAME_ROME" (two), each with "TITLE_FRAME"
//   (its "TITLE" window holding the "TITLE" label, and "NO_STEP"), the
//   laurel labels, "CHALLENGE_FRAME" with one window per challenge (title,
//   the four medal pictures, the two kind icons) and "NOTIFICATION"; and
//   "MENU_PAUSE_INPUT". Both panels start hidden.
// - "Ui\Menus\CollectionMenu.level.ot": "FIX_FRAME" with the two category
//   buttons in "CATEGORIES_FRAME", "LEFT_INPUT"/"RIGHT_INPUT", the outfit
//   panel ("SKIN_PANEL": one frame per hero with its navigable, main
//   button, four outfit windows, laurel frame and the two arrows) and the
//   gallery ("GALERIE_PANEL": the picture labels, the completion, price and
//   owned panels, eleven pictures of four pieces and a final picture, the
//   two picture buttons); the two bottom prompt bars and "MAIN_BG".
bool oSampleWriteLevelSelectorLevel(const std::string& a_sRoot);
bool oSampleWriteCollectionLevel(const std::string& a_sRoot);
