#pragma once

#include <cstdint>

// The keyboard and mouse buttons as the input module polls them: a down
// state per key that follows SDL's key and mouse-button events (an event
// watch sees every event entering SDL's queue, pushed ones included), read
// by Windows virtual key. Keys are mapped by position (SDL scancodes), so
// the key left of 1 is virtual key 0xDE whatever the layout. Losing the
// keyboard focus releases every key, since their key-up events go to
// another window. Main thread only.

// Installs the event watch (SDL's events subsystem is started when it is
// not); safe to call again. Stop removes it and forgets every key.
bool oPlatformInputStart();
void oPlatformInputStop();
bool oIsPlatformInputStarted();

// The SDL scancode of a Windows virtual key (0, SDL_SCANCODE_UNKNOWN, when
// it has none). The modifier keys 0x10, 0x11 and 0x12 give their left key.
uint32_t oPlatformScancodeOfVirtualKey(uint32_t a_uVirtualKey);

// Whether the key of a virtual key is down now: Shift, Ctrl and Alt count
// either side; 0x01, 0x02, 0x04, 0x05, 0x06 are the mouse buttons left,
// right, middle, back and forward.
bool oPlatformIsVirtualKeyDown(uint32_t a_uVirtualKey);
// Every key and button up (tests, focus loss).
void oPlatformReleaseAllKeys();

// The cursor on the desktop; false when SDL's video is not running.
bool oPlatformGetCursorScreenPosition(float* a_pfX, float* a_pfY);
// Moves the cursor to a desktop position (nothing without SDL's video).
void oPlatformWarpCursor(float a_fX, float a_fY);
