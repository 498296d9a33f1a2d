#pragma once

// Three-dimensional simplex noise (Gustavson's formulation over the improved
// Perlin permutation): a smooth pseudo-random field, roughly within -1..1,
// continuous everywhere, 0 at the origin. Pure: no seed, no state, safe on
// any thread.
float oSimplexNoise3(float a_fX, float a_fY, float a_fZ);
