#pragma once

#include <string>

class oC2dWindowDescGo;
class oCGameLevel;

// The HUD's screen "HUD" (root "HUD"): "HUD_ROOT" holds "COMMON" (the four
// sides, the death screen, the speed-run frame with "TIMER_LABEL" and the
// three subtitle boxes with their labels) and the three look groups
// "ORIGINAL", "REMASTER" and "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS". Each
// group's "TOP" side holds the hero panel "PLAYER_FRAME" at the top left
// (its "LIFE_FRAME" with the life model "LIFE_TEMPLATE", whose pictures
// "0_LIFE" to "5_LIFE" run from a grey to a full red heart, and the gap
// "LIFE_SEPARATOR") and the collectibles "COLLECTIBLE_FRAME" at the top
// right (a dark "COLLECTIBLE_BG", a golden "COLLECTIBLE_IMG" and the count
// "COLLECTIBLE_LABEL"). Its pictures are "Ui\\InGame\\HudWhite.png" tinted.
oC2dWindowDescGo* oSampleNewHudScreen();
// The screen, its text style "HudCounterStyle", into the level.
void oSampleAddHudScreen(oCGameLevel& a_rLevel);
// The white picture of the HUD (and its cooked form) under the root.
bool oSampleWriteHudTextures(const std::string& a_sRoot);
// The legacy texts "Texts\\KTexts~GAM.xls" (identifier and raw columns):
// the rows 10 to 17, 220, 879 and 886 to 894.
bool oSampleWriteLegacyTexts(const std::string& a_sRoot);
