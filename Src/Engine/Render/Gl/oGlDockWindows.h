#pragma once

class oGlEngine;

// The dock manager's window calls over the engine's render windows: a
// floating dock opens a resizable secondary render window of the engine,
// whose desktop holds it; its title, rectangle and activation are that
// window's; a close request queues the window's release (it goes at the end
// of the next message pump, never under the dock that asked); monitors are
// the platform's display rectangles; a dragged tab rides in the UI
// manager's drag payload as its one item. Installed by the engine while it
// renders (replacing any calls set before).
void oInstallGlDockWindowCalls(oGlEngine* a_pEngine);
// Removes the calls when they are that engine's; nothing otherwise.
void oRemoveGlDockWindowCalls(oGlEngine* a_pEngine);
