#pragma once

class oCCameraModifier;
class oCCameraSceneContext;

// Where a run can read that the view shakes: whether the scene camera's
// modifiers hold a running shake (an active noise modifier of some weight and
// amount, found under the context's root within a few levels), and a line
// printed each time that changes:
//   "INFO    Camera: the view shakes" / "INFO    Camera: the view is steady".
bool oQ1CameraShakes(const oCCameraModifier& a_rRoot);
// a_rbShaking holds what was last printed (false at the start: a steady view
// is not reported until it has shaken). No context: steady.
void oQ1LogCameraShake(oCCameraSceneContext* a_pContext, bool& a_rbShaking);
