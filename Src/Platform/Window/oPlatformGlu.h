#pragma once

// The engine's GLU quadric: one process-wide quadric object, created on first
// use with the current GL context and never freed (GLU keeps no GL objects
// in it). Needs a current context; main thread only.

// A sphere of the radius about the current model-view origin, as lines
// (a_bWire) or filled, with the slices about the z axis and the stacks along it.
void oPlatformGluSphere(double a_dRadius, int a_iSlices, int a_iStacks, bool a_bWire);
