#pragma once

#include "Kernel/Math/oCInt2.h"

class oCUIDesktop;
class oIRenderWindow;

// The UI pass of one render window, run after its 3D view (the UI
// manager's RenderDesktop): the desktop's window tree rendered through a UI
// drawer whose origin is the desktop's root position, whose clip is the
// desktop's rectangle and whose skin is the UI manager's; then the scissor
// is reset and, for the main desktop (the UI manager's first), its overlay
// drawers and the immediate render module's draw callbacks run with the
// desktop's area as clip; then, while a drag runs and the window has the
// keyboard focus, the drag feedback box. It brackets its drawing with the
// render module's Begin2d (the view's size) and End2d. Nothing is drawn
// while the UI is disabled or the desktop's alpha is 0 or less; the
// published value is stored in every case.
//
// The drag box grows upwards from the mouse: text top T = mouse y - the
// second line's height - 18; a white box at (mouse x, T - 2) of (widest
// line + 20) x (second line's height + 20) with a frame of width 2 x drawer
// scale (green when a window accepts the drag, else red), the drag's icon
// 16 x 16 at (mouse x + 2, T), the drop description from (mouse x + 18, T)
// in black and the drag's text below it in dark grey, in the default font.
void oRenderWindowUi(oCUIDesktop* a_pDesktop, const oCInt2& a_rViewSize, oIRenderWindow* a_pWindow,
                     const void* a_pPublished);
// The value the last pass published (the UI's tree views read it while they draw).
const void* oGetWindowUiPublishedValue();
