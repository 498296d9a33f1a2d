#pragma once

#include <string>

// Writes the controls screen under the root (engine path ending with a
// backslash): the UI level "Ui\\Menus\\Controls.level.ot" with the text
// style "PromptStyle" and the screen "Controls": a health bar "HEALTH"
// (the menu panel's picture as background and fill, filling from the left
// in red over grey), a ring "BOOST", and a vertical scroll panel "LIST"
// (its bar a twentieth of its height wide) holding two input displays,
// "JUMP_PROMPT" for the action "Jump" and "ATTACK_PROMPT" for "Attack" with
// the pad's bindings only. The menu panel's picture comes from
// oSampleWriteMainMenu.
bool oSampleWriteControlsScreen(const std::string& a_sRoot);
