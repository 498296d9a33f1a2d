#pragma once

#include <string>

class oCGameLevel;

// Writes the front end's screens that the root game state shows, as UI
// levels under "Ui\\Menus\\" below the root (engine path ending with a
// backslash); they use the main menu's panel picture and the system font
// (oSampleWriteMainMenu writes those):
// - "EngagementUiDesc.level.ot": the title screen "Engagement": a dark blue
//   panel "ENGAGEMENT_FRAME" with a light rim across the middle of the
//   screen, holding the logo label "LOGO" ("Korvel", hidden until the root
//   state shows it) and, inside "PC_FRAME", the prompt "PRESS_START_LABEL"
//   ("Press any key");
// - "EngagementModalUiDesc.level.ot": the engagement pop-up, a smaller
//   panel "ENGAGEMENT_FRAME" with "PRESS_START_LABEL" ("Press any key") and
//   the back frame "BACK_FRAME" with its label "BACK" ("Back");
// - "SystemMessageUiDesc.level.ot": the system message "SystemMessage": a
//   panel with "TITLE_LABEL", "SUBTITLE_LABEL", "MESSAGE_LABEL" and the
//   button places "OK_FRAME" ("OK_GAMEBUTTON", "OK") and "CANCEL_FRAME"
//   ("CANCEL_GAMEBUTTON", "Cancel") in "NAVIGATION_ZONE", the buttons game
//   buttons of the style "MessageButton" (framed by the panel picture in
//   nine slices, the focused one drawn hovered);
// - "NowSavingUiDesc.level.ot": the save icon "NowSaving": a small panel at
//   the bottom right with the label "SAVE_ICON_LABEL".
bool oSampleWriteUiLevels(const std::string& a_sRoot);

// Adds the root level's two music objects, "MAINMENU" (the menu music) and
// "CREDITS" (the credits music): FMOD event objects of the game's bank set
// playing the sample bank's "event:/music/legacy_calm" and
// "event:/music/legacy_theme".
void oSampleAddRootMusic(oCGameLevel& a_rLevel);
