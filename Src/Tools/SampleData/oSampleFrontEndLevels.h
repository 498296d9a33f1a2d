#pragma once

#include <string>

// Writes the loading screen, the difficulty menu and the HUD's level under
// the root (engine path
// ending with a backslash):
// - "Ui\\Menus\\LoadingScreen.level.ot": the text style "LoadingLogoStyle"
//   and the screen "LoadingScreen" (root "LOADING_SCREEN"): the background
//   picture "BG" across the whole screen (the loading picture
//   "Textures\\Loading\\Loading.png", which the screen replaces by the root
//   settings' picture of the level), the logo label "LOGO" ("Korvel",
//   hidden until the screen shows it), the loading icon "LOADING_ICON" at
//   the bottom right with its six frames "FRAME_0" to "FRAME_5" (the menu
//   panel's picture, from dark to light orange; the first one shown) and
//   the progress bar "PROGRESS_BAR" at the bottom holding the gauge "GAUGE"
//   (the menu panel's picture, filling from the left in orange over grey);
// - "Ui\\Menus\\DifficultySelectMenu.level.ot": the screen
//   "DifficultySelectMenu" (root "DIFFICULTY_SELECT_MENU"): "MAIN_BG" (the
//   loading picture, hidden), "TITLE_FRAME" with "Difficulty", the four
//   colour templates "titleFrameEasySelected" to "titleFrameExtremeSelected"
//   (hidden; "BG_COLOR_TEMPLATE_SELECTED" green, blue, orange and red, and
//   "TITLE_COLOR_TEMPLATE_SELECTED" in dark text) and the navigation zone
//   "DIFFICULTIES_FRAME" with the entries "EASY", "NORMAL", "HARD" and
//   "EXTREME" side by side (navigables linked left and right, no wrap),
//   each with "BG", "BG_SHADOW", "ICON_BG", "ICON_FRAME", "ICON_FRAME_LOCK",
//   "TITLE_FRAME", "TITLE_FRAME_LOCK", "TITLE", "DESC_LABEL",
//   "DESC_LABEL_LOCK" ("Locked", hidden), "BG_DESC", "BG_DESC_SELECTED"
//   (hidden) and the game button "BUTTON" (a push button that draws
//   nothing);
// - "Ui\\InGame\\HUD.level.ot": the HUD settings object "HUD_SETTINGS" with
//   its default values and the HUD's screen (oSampleAddHudScreen), with its
//   picture (oSampleWriteHudTextures).
// The menu panel's picture and the system font come from
// oSampleWriteMainMenu, the loading picture from the writer's own textures.
bool oSampleWriteFrontEndLevels(const std::string& a_sRoot);
