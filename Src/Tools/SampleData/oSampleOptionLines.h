#pragma once

#include <string>

// Writes the four UI levels of the options menu's lines under
// "Ui\\Menus\\" below the root (engine path ending with a backslash), using
// the main menu's panel picture (for the background) and the system font.
// Each level holds the game-button style "OptionLineButton" (texts alone,
// white, grey when disabled: the row's background shows the focus) and the
// screen "OptionLine": a row (a tenth of its parent's height, its whole width)
// holding the picture "BACKGROUND" (black, which the options menu colours)
// and the navigable "LINE" (which joins the navigation zone the row is
// built in) with the main button "MAIN_BUTTON" (the whole row), the labels "TITLE_LABEL" (left) and "VALUE_LABEL" (right) and the arrows
// "LEFT_BUTTON" ("<") and "RIGHT_BUTTON" (">") around the value:
// - "OptionMenuToggleElementUiDesc.level.ot" and
//   "OptionMenuStringElementUiDesc.level.ot": the row as said;
// - "OptionMenuGaugeElementUiDesc.level.ot": also the scroll bar
//   "VALUE_SCROLLBAR" under the value;
// - "OptionMenuKeyBindingElementUiDesc.level.ot": no arrows, the input
//   display "INPUT_DISPLAY" of the action "Jump" beside the value label.
bool oSampleWriteOptionLines(const std::string& a_sRoot);
