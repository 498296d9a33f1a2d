#pragma once

// The engine's two GLU quadrics, made when rendering starts and freed when
// it stops (the engine's StartRendering and StopRendering). The first draws
// the immediate renderer's spheres; the second is made and freed with it
// and has no other use. Both start with the line draw style. Need a current
// context; main thread only.

// Makes both quadrics (a quadric that exists is kept). False when GLU could
// not make one (the other may exist).
bool oPlatformGluCreateQuadrics();
// Frees both and forgets them; harmless when there are none.
void oPlatformGluDeleteQuadrics();
// How many of the two quadrics exist (0, 1 or 2).
int oPlatformGluQuadricCount();

// A sphere of the radius about the current model-view origin, as lines
// (a_bWire) or filled, with the slices about the z axis and the stacks along
// it, through the first quadric. Nothing while the quadrics do not exist
// (before rendering starts or after it stops).
void oPlatformGluSphere(double a_dRadius, int a_iSlices, int a_iStacks, bool a_bWire);
