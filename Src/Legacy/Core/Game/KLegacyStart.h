#pragma once

#include <string>

class CKGameLoop;

// The legacy game's entries for the game layer, which runs it as a guest
// inside the engine on the main thread: start it once, step it once per
// engine frame, release its level, stop it.

// Fills the start parameters (640 x 480, 32 bits, windowed), builds the
// legacy command line K\" -Path "<root> from the engine's resource root
// folder, parses it, then StartLegacyGame. True when the game started.
bool StartLegacyEngine(const char* a_pResourceRoot);
// "-Path" followed by a space and a double quote gives the legacy root
// folder (up to the next double quote or the end); otherwise "./".
// "-FullScreen" anywhere sets the full-screen flag. Answers the root.
std::string ParseLegacyCommandLine(const char* a_pText);
// Creates the game loop and initialises it, then the localisation manager
// and the debug text output, reads the game file (which creates the game
// manager) and begins the game. False, with nothing left, when the loop or
// its Init fails or the game file cannot be read.
bool StartLegacyGame();
bool IsLegacyGameStarted();
// One legacy frame (CKGameLoop::FrameStep); false when none ran.
bool LegacyFrameStep();
// Before the level changes or the game quits: the loop's Stop, the level's
// data, the localisation's level texts, the modules' level data.
void ReleaseLegacyLevel();
// Deletes the debug text output, shuts the loop down and destroys it, then
// the localisation manager and the core objects.
void StopLegacyGame();
// The running game loop, or null.
CKGameLoop* KGetGameLoop();
