#pragma once

class oCGameLevel;

// Adds the entity spawner "ScreenShow" to level 1's terrain level: while B
// is held (no legacy binding and no other sample uses B), its cinematic
// narrows the picture between black bars at 2.35 (behind every window),
// shows the title "KORVEL" over the upper bar's edge, fades the scene out to
// the loading picture and back in, and rumbles the pad.
void oSampleAddScreenShow(oCGameLevel& a_rLevel);
