#pragma once

#include "Tools/TextureCook/oTextureCook.h"

// The sample's UI pictures, drawn in code.
//
// The UI skin "Ui\\UI.png" (196 x 326 RGBA8): seven frames of 196 x 43 in a
// column (frame n from y = 43 n), each a nine-patch whose outer 2 pixels are
// its border colour and whose inside is its fill: frame 0, which every plain
// window draws (the game desktop's letterbox bars among them, over the
// scene), is transparent; 1 and 2 are panels, 3 the hovered and 4 the plain
// push button, 5 the focused and 6 the plain edit box. Below them, at y 301,
// the check box's two 25 x 25 cells: unchecked at x 0 (a light box with a
// grey border), checked at x 25 (the same with a dark 11 x 11 mark in its
// middle). The rest is transparent.
oSCookImage oSampleUiSkinImage();
// The slider's background "Editor\\Ui\\SliderBg.png" (16 x 16 RGBA8): a mid
// grey square with a 1-pixel darker border.
oSCookImage oSampleSliderBackgroundImage();
// The 16 x 16 editor icons the toolkit's widgets show, white on a
// transparent ground: "16-white.png" (all white), "16-arrow-right.png" and
// "16-arrow-down.png" (a triangle pointing that way), "16-clear-X.png" (a
// cross). Names outside these give an empty image.
oSCookImage oSampleEditorIconImage(const char* a_pName);
// The icon names above, in that order.
constexpr const char* oSampleEditorIconNames[] = {"16-white.png", "16-arrow-right.png", "16-arrow-down.png",
                                                  "16-clear-X.png"};
