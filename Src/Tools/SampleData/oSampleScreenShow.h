#pragma once

class oCCinematic;
class oCGameLevel;

// Adds the entity spawner "ScreenShow" to level 1's terrain level: while B
// is held (no legacy binding and no other sample uses B), its cinematic
// narrows the picture between black bars at 2.35 (behind every window),
// shows the title "KORVEL" over the upper bar's edge, fades the scene out to
// the loading picture and back in, and rumbles the pad.
void oSampleAddScreenShow(oCGameLevel& a_rLevel);

// Adds the bars at 2.35 from 0 to a_fLength, fading in and out over a
// quarter second, and the title a_pszText from a quarter second for
// a_fTitleLength: white, twice the label's size, centred across with its
// middle at 18 % of the height (over the upper bar's edge), fading in over a
// quarter second. The bars' bloc is "Bars", the title's "Title".
void oSampleAddBarsAndTitle(oCCinematic& a_rCinematic, const char* a_pszText, float a_fLength, float a_fTitleLength);
