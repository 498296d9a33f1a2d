#pragma once

#include <string>

// Writes the combo menu's UI level "Ui\\Menus\\ComboMenu.level.ot" under
// the root (engine path ending with a backslash), with the main menu's
// panel picture and the system font: the screen "ComboMenu" (root
// "COMBO_MENU"): "MAIN_BG" (the pause menu's dimming picture, hidden until
// the menu shows it), "TITLE_FRAME" with "Combos", and "MIDDLE_FRAME", a
// dark blue panel ("MIDDLE_BG") holding
// - the navigation zone "LEFT_FRAME": the six combo windows "COMBO_0_0" to
//   "COMBO_2_1" in three rows of two, navigables linked to their
//   neighbours (no wrap), each with "BACKGROUND" (the panel's light rim,
//   clear until its combo is current), "PICTURE" (a square in the combo's
//   colour), "PICTURE_LOCK" (a dark padlock square over it, shown while
//   the combo is locked) and the game button "BUTTON";
// - "RIGHT_FRAME": "COMBO_PICTURE" with "COMBO_PICTURE_LOCK", the labels
//   "COMBO_TITLE", "COMBO_INPUT" and "COMBO_DESC", "COMBO_ICON" with
//   "COMBO_ICON_LOCK", and the labels "DESC_UNLOCK" and "DESC_LOCK";
// and the hidden "COMBO_MENU_TEMPLATE" with the six templates
// ("0_MASSUE_TEMPLATE" ... "5_WUFFEL_TEMPLATE"), each with "DESC_LABEL" (an
// English description) and "LARGE_PICTURE".
bool oSampleWriteComboMenuLevel(const std::string& a_sRoot);
