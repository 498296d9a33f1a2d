#pragma once

#include <string>

// Writes the front end's main menu under the root (engine path ending with
// a backslash): the UI level "Ui\\Menus\\MainMenu.level.ot" and the panel
// picture "Ui\\Menus\\MenuPanel.png" with its cooked form. The level holds
// two text styles ("MenuTitleStyle", "MenuItemStyle"), the appear
// animation "MenuAppear" and the screen "MainMenu": a dark blue panel
// "PANEL" with a light rim in the middle of the screen, which fades in with
// the animation, holding the title label "TITLE" ("Korvel") and three
// buttons "NEW_GAME", "OPTIONS" and "QUIT", and the label "VERSION" at the
// bottom right.
bool oSampleWriteMainMenu(const std::string& a_sRoot);
