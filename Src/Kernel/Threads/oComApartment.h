#pragma once

#include <cstdint>

// COM does not exist on this platform. The apartment of a thread is kept as a
// count so that callers see what they would see on Windows: the first
// initialisation of a thread gives S_OK (0), every later one S_FALSE (1), and
// each must be balanced by an uninitialisation.
constexpr int32_t oComResultOk = 0;    // S_OK
constexpr int32_t oComResultFalse = 1; // S_FALSE

int32_t oCoInitialize();
void oCoUninitialize();
// How many initialisations of the calling thread are not yet balanced.
uint32_t oGetComInitCount();

// The start/stop hook of the main thread's apartment (priority 30000, the
// highest of all, so COM is up before every other hook starts and down after
// they all stop). Start: initialise and remember success; stop: uninitialise
// when the start succeeded.
void oComInitHook(bool a_bStart);
constexpr uint32_t oComInitHookPriority = 30000;

// Whether the hook's initialisation succeeded (and was not yet released).
bool oIsComInitialised();
