#pragma once

#include <string>

class oCCinematic;

// The sample camera level, "Levels\\01_Zadaz\\LVL01_Cameras.level.ot",
// which legacy level 1's sector 1 names among its dependencies: two nested
// camera stagings over the walk test's ramp that watch the sector's walker
// ("scene:Walker"). "RampStaging" over the ramp and the plateau (z 2.5 to
// 7) shows the general camera "RampCamera" beside the ramp; its child
// "PlateauStaging", of higher priority, over the plateau (z 4.75 to 7)
// blends in one second to "PlateauCamera" above the plateau's far corner.
// The ramp's camera looks at the walker, 1 m above its feet; the plateau's
// at the plateau's middle (a fixed view, which frame probes can read). At
// the start the walker stands in neither, so the scene keeps the legacy
// camera until it walks up the ramp. Behind the start, the back wall's
// staging and shake; and the cinematic "CameraShot", which the walker's
// jump plays and its aim stops: a camera root fading a held, shaken point
// shot in over the scene's camera and back out.
bool oSampleWriteStagingLevel(const std::string& a_sRoot);

// Adds a play-event bloc named a_pszName that plays the sample bank's 2D
// "cinematic/lights_out" (the look-switch chirp) through the game's bank set
// from a_fStart for a second.
void oSampleAddChirpBloc(oCCinematic& a_rCinematic, const char* a_pszName, float a_fStart);
