#pragma once

#include <string>

// Writes the save menu and the play state's help panel under the root
// (engine path ending with a backslash):
// - "Ui\\Menus\\SaveMenu.level.ot": the button style "SaveSlotButton" (the
//   menu panel's picture in nine slices, dark blue, warm orange while
//   highlighted), four
//   text styles and the screen "SaveMenu" (root "SAVE_MENU"): "MAIN_BG"
//   (the loading picture, hidden), "TITLE_FRAME" with its "LABEL",
//   "CENTER_FRAME" holding the navigation zone "SAVE_FRAME" with the four
//   slot frames "SAVE_0_FRAME" to "SAVE_3_FRAME" side by side, the
//   "AUTOSAVE_FRAME" in SAVE_0_FRAME's place (navigables linked left and
//   right by name), the hidden transition frames "ANIMATION_HELP_SAVE_LEFT"
//   and "ANIMATION_HELP_SAVE_RIGHT", and the notice "AUTOSAVE_DESAC"
//   (hidden); "CENTER_ARROW_FRAME" with "LEFT" and "RIGHT" (indicator,
//   shadow, button); the hidden "TEMPLATE" (six level pictures under
//   "PICTURE_FRAME", the selected and unselected looks of the filled and
//   empty frames); "BACK_INPUT" and "SELECT_INPUT" (label and button). A
//   slot frame holds its "BUTTON" (drawn first, the frame's background),
//   "FILLED_FRAME" ("TITLE_FRAME", "LOCATION", "COMPLETION" each with "BG",
//   "BG_SHADOW" and "TITLE"; "TIME", "DIFFICULTY"; "PICTURE_FRAME" with
//   "PICTURE_BG" and "PICTURE_SAVE") and "EMPTY_FRAME" ("TITLE_FRAME");
//   the autosave frame holds the filled parts itself.
// - "Ui\\InGame\\MessageBoxHudUiDesc.level.ot": the screen
//   "MessageBoxHudUiDesc" (root "MESSAGE_BOX_HUD"): the help-control
//   picture "HELP_CONTROL_PANEL" (the menu panel's picture in teal) at the
//   bottom right, the look label "RENDER_TYPE_LABEL" left of it,
//   "SIXAXIS_DEBUG" (a magenta square in the middle, which the panel hides)
//   and "START_POS_MODIFIER" at the left, which
//   receives the panel's lines.
// The menu panel's picture and the system font come from
// oSampleWriteMainMenu, the loading picture from the writer's own textures.
bool oSampleWriteSaveMenuLevels(const std::string& a_sRoot);
