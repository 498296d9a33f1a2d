#pragma once

#include <cstdint>
#include <stdexcept>

// The engine could not start: a class it must create is not registered.
class oCEngineStartError : public std::runtime_error
{
public:
    explicit oCEngineStartError(const char* a_pMessage);
};

// The engine application's two start-up hooks.
//
// Priority 1751 (oGameObjectHook): at the first start, when the application
// holds no game, the game is created through the meta class of the
// application's game class identifier; at stop a game created so is
// destroyed through its meta class.
//
// Priority 600 (oEngineHook): oStartEngineForApplication at start,
// oStopEngineForApplication at stop.
//
// Both do nothing unless the current application is an engine application
// with an engine. A class identifier that is not registered leaves nothing
// to construct: the start throws oCEngineStartError, which ends the run
// with exit code -1 and the error's text on the error output.
constexpr uint32_t oGameObjectHookPriority = 1751;
constexpr uint32_t oEngineHookPriority = 600;

void oGameObjectHook(bool a_bStart);
void oEngineHook(bool a_bStart);

// Prepares the engine (progress, frame clock), creates the root game state
// (the application's root-state class, or the game's default for 0), makes
// the application's game the engine's, hands it the root state, starts the
// engine and lets the game build its desktop. SIGINT, SIGTERM and SIGQUIT
// then request quit until the stop.
void oStartEngineForApplication();
// Quit with window release, engine shutdown, no game, empty resource root.
void oStopEngineForApplication();

// Whether SIGINT, SIGTERM or SIGQUIT arrived since the engine started (the engine's
// frame turns it into a quit request).
bool oIsEngineSignalQuitPending();
