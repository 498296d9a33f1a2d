#pragma once

class oCGameLevel;

// Level 1's story event, in the sample script level: the detector
// "StoryZone" watches the root level's hero marker (moved with the heroes'
// leader) on the heroes' step, off every other walk of the sample (around
// oSampleStoryZoneAt, reached from the heroes' start along +x, then -z);
// its enter signal calls "OnZone" of the global script "Story"
// ("Scripts\\Sample\\Story.gm"), whose object parameter "cinematic" names
// the cinematic object "StoryCinematic", which the script plays the first
// time: black bars and the title "ZADAZ" come in, the camera moves along a
// shot looking up over the zone with a shake, the sample bank's chirp
// plays, and at its end (oSampleStoryLength seconds) the game camera comes
// back. Game-call blocs log "Story event started its cinematic" and "Story
// cinematic gave the camera back".
inline constexpr float oSampleStoryZoneAt[3] = {38.0f, 0.3f, -10.0f};
inline constexpr float oSampleStoryLength = 4.0f;
void oSampleAddStoryEvent(oCGameLevel& a_rLevel);
