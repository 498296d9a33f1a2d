#pragma once

class oCGameLevel;

// Adds level 1's placed effects to the level: the effect descriptions
// ("VFX Settings" objects "TorchFx", "SparksFx" and "BeamFx"), one "VFX
// Instance" playing each from the start (the torch's flames, the sparks
// drawn by their trails, a beam from one post to the other) and a particle
// holder of 20 stored particles. All stand in the open ground left of the
// walk, nearer the camera than the crate.
void oSampleAddLevel1Effects(oCGameLevel& a_rLevel);
