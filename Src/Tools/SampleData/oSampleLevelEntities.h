#pragma once

#include "Kernel/Math/oCVec3.h"

#include <string>

class oCEntitySpawnerGo;
class oCGameLevel;
class oCGameScene;

// The sample level's entities, added by the sample writer to the hand-written
// "Levels\Sample.level.ot" of Data/ (whose other objects the audio and level
// tests read as they stand): the settings object "Slider", whose template
// holds a world-attached 3D node "Node" (the sample scene's glowing box
// follows it) and the entity event "Hum" playing the level's "HumEvent"
// event at the entity; the sector "Floor"; "SliderSpawner", in the sector,
// spawning at start at oSampleSliderStart; and "IdleSpawner", outside it at
// oSampleIdleStart, spawning on "Sc_Spawn" only. Both spawn the "Slider"
// template (their own templates name it as their model).
inline const oCVec3 oSampleSliderStart{-3.0f, 0.0f, 3.4f};
inline const oCVec3 oSampleIdleStart{-4.0f, 0.0f, -4.0f};
// The slide: oSampleSliderSeconds at oSampleSliderVelocity (6 units along x).
inline const oCVec3 oSampleSliderVelocity{1.0f, 0.0f, 0.0f};
inline constexpr float oSampleSliderSeconds = 6.0f;

// Adds the objects to the level, which must already hold "HumEvent" (its
// event is the hum's) and carry the short id "Sample" (the pointers' paths
// name it); false when an object cannot be made.
bool oSampleAddLevelEntities(oCGameLevel& a_rLevel);
// Reads the level file at a_sSource (text), adds the objects and saves it as
// text at a_sTarget (engine paths).
bool oSampleWriteEntityLevel(const std::string& a_sSource, const std::string& a_sTarget);
// A velocity laid on an entity for a time has no stored form, so the slide
// is installed on the scene's "SliderSpawner": each entity it spawns gets
// oSampleSliderVelocity as a temporary velocity modifier of
// oSampleSliderSeconds. The spawner, or null when the scene has none.
oCEntitySpawnerGo* oSampleInstallSlide(oCGameScene& a_rScene);
