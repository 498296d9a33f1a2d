#pragma once

#include <string>

// Writes the in-game menus' UI levels under the root (engine path ending
// with a backslash), with the main menu's panel picture and the system font:
// - "Ui\\Menus\\PauseMenu.level.ot": the screen "PauseMenu" (root
//   "PAUSE_MENU"): "MAIN_BG" across the screen (the loading picture tinted
//   black at half opacity, hidden until the menu shows it, so that the
//   paused level shows dimmed behind), "TITLE_FRAME" with "Pause", and
//   "STANDARD_FRAME" holding "CENTER_FRAME": the panel "CENTER_BG" and the
//   navigation zone "MENU" with the groups "NAV_ZONE_SUB_LAYOUT_RESUME"
//   ("BT_RESUME"), "NAV_ZONE_SUB_LAYOUT_OPTIONS" ("BT_OPTIONS",
//   "BT_DIFFICULTY", "BT_COMBOS", "BT_COLLECTION", "BT_TUTORIAL") and
//   "NAV_ZONE_SUB_LAYOUT_QUIT" ("BT_GIVE_UP", "BT_QUIT_TO_MAP", "BT_QUIT"),
//   each entry a navigable linked up and down to its neighbours in that
//   order (no wrap) with its "BG" (a warm bar, hidden until it has the
//   focus), "LABEL" and game button "BUTTON"; "KINEMATIC_FRAME" (hidden,
//   empty) and "BOTTOM_FRAME" with the back and select prompts;
// - "Ui\\Menus\\OptionMenuUiDesc.level.ot": the screen "OptionMenu" (root
//   "OPTION_MENU"): "MAIN_BG" (as the pause menu's), "BLACK" (hidden) and
//   "CONTENT_FRAME" holding "TITLE_FRAME" with "Options", the tab zone
//   "CATEGORIES_FRAME_PC" with "CATEG_0_BUTTON" to "CATEG_3_BUTTON" side by
//   side (navigables linked left and right, each with "BG", "BG_SHADOW",
//   "LABEL" and "BUTTON"; the remaster tab also "NOTIFICATION"),
//   "LEFT_INPUT" and "RIGHT_INPUT" beside them, the four category frames
//   "CATEG_0_FRAME" to "CATEG_3_FRAME" (one place, each with its
//   navigation zone "NAVIGATION_FRAME"; the controls' frame also the three
//   controller pictures, hidden), "NEED_REBOOT_TITLE", and "BOTTOM_FRAME"
//   with the back, select and reset ("OTHER_INPUT") prompts;
// - "Ui\\Menus\\Cheat_SaveSelectMenu.level.ot": the screen
//   "Cheat_SaveSelectMenu": "TITLE_FRAME" with "Chapters", the hidden
//   "LEFT_FRAME" holding the row "CHAPTER_TEMPLATE_FRAME" (a navigable with
//   "BG", "TITLE" and "BUTTON") and "SCROLL_FRAME" holding the navigation
//   zone "CHAPTERS_FRAME" that receives the rows;
// - "_Cheat_Saves\\Chapter_1" and "_Cheat_Saves\\Chapter_2": save slots
//   (oCQ1GameSaveSlot, binary) of chapters 1 and 2 on normal, which that
//   menu lists;
// - the credits: "Ui\\Menus\\CreditsUiDesc.level.ot" (root "CREDITS":
//   "FADE" holding "BACKGROUND", "MOVING_FRAME" with "LINE_FRAME", and
//   "BACK_BUTTON"), the three line kinds "CreditsBigTitleUiDesc",
//   "CreditsTitleUiDesc" and "CreditsNameUiDesc" (a "LINE" with its
//   "LABEL") and the text table "Texts\\Credits~GAM.xls" of eight entries.
bool oSampleWritePauseMenuLevels(const std::string& a_sRoot);
