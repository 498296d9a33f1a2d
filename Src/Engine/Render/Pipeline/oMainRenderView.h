#pragma once

class oCGfxView;
class oCRenderPipeline;

// The view of the engine's main window, as the engine publishes it while it
// renders (null before rendering starts and after it stops). Render-settings
// objects and zones contribute to its pipeline's settings stack; without a
// main view they do nothing. The view is not held: whoever publishes it
// clears it before the view goes. While a view is published, objects that
// name a render layer (oFindRenderLayerPass) find it among the view
// layers of its pipeline. Main thread only.
void oSetMainRenderView(oCGfxView* a_pView);
oCGfxView* oGetMainRenderView();
// The main view's pipeline, or null.
oCRenderPipeline* oGetMainRenderPipeline();
