#pragma once

class oCGameLevel;
class oCVFxSettingsGo;
class oIVisualEffectSetting;

// Adds level 1's placed effects to the level: the effect descriptions
// ("VFX Settings" objects "TorchFx", "SparksFx" and "BeamFx"), one "VFX
// Instance" playing each from the start (the torch's flames and the sparks,
// drawn by their trails, on the crate's left and nearer the camera; a beam
// low in front of the camera from one post to the other, the posts being
// small sample cubes). (No particle holder object: the holder gives its
// particles no renderer, so a ring of them would be kept, not drawn.)
void oSampleAddLevel1Effects(oCGameLevel& a_rLevel);

// An effect description ("VFX Settings" object a_pszName) playing one effect
// (a_pEffect, owned, named a_pszEffect) from its start for a_fSeconds, once
// or looping.
oCVFxSettingsGo* oSampleEffectDescription(const char* a_pszName, const char* a_pszEffect,
                                          oIVisualEffectSetting* a_pEffect, float a_fSeconds, bool a_bLoop);
