#pragma once

#include <string>

// Writes the tutorial's UI level "Ui\\Menus\\TutorialUiDesc.level.ot" under
// the root (engine path ending with a backslash), with the main menu's
// panel picture and the system font: the page animations "Popup_Show_In"
// and "Popup_Show_Out" and the screen "TutorialUiDesc" (root
// "TUTORIAL_MENU"): "MAIN_BG" (the pause menu's dimming picture, hidden),
// "BLACK", "TITLE_FRAME" with "Tutorial", "CENTER_FRAME" holding the
// categories "CATEGORY_0" to "CATEGORY_2" with 3, 2 and 4 pages
// ("PAGE_0" ...), each page the dark blue panel with a coloured picture
// "PICTURE" and the labels "DESC_1" and, on the first page of each
// category, "DESC_2"; "CATEG_FRAME" (hidden) holding the navigation zone
// "CATEGORIES_FRAME" and, in a hidden holder, the page button
// "CATEG_BUTTON_TEMPLATE" (a navigable with "BG", "LABEL" and "BUTTON");
// "MAIN_BUTTON" with the back and select prompts and "END_BUTTON" with the
// select prompt.
bool oSampleWriteTutorialLevel(const std::string& a_sRoot);
