#pragma once

#include <string>

// The sample script level, "Levels\\01_Zadaz\\LVL01_Script.level.ot", which
// legacy level 1's sector 1 names among its dependencies: the global script
// "FrameCounter" ("Scripts\\Sample\\FrameCounter.gm") counts the frames into
// the integer value "ScriptFrames" and, at the 30th, makes a counter log
// "Global script counted 30 frames"; the global script "Greeter"
// ("Scripts\\Sample\\Greeter.gm"), whose level overrides its "speed" with 7,
// makes a counter log "Component script read its parameter 7" at its start;
// the signal "ScriptSignal", fired at start, calls FrameCounter's "OnSignal",
// which makes a counter log "Signal called a script function".
bool oSampleWriteScriptLevel(const std::string& a_sRoot);
