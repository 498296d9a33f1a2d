#pragma once

#include <string>

// Level 1's notes, "Levels\\01_Zadaz\\LVL01_Notes.level.ot", which legacy
// level 1's sector 1 names among its dependencies: an edition note whose
// two-line text faces the camera beside the start, and a config-file entry
// that reads "Greeting" of section "Sample" in "Sample.ini" (written at the
// root beside it) and expects "Hello"; then one of each editor test object,
// drawn by the debug drawing while its switches are on (the animation
// tester's arm itself hidden). The input test is not among them: it would
// open its pad window over the game's screen.
bool oSampleWriteEditorLevel(const std::string& a_sRoot);
