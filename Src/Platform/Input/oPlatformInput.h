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

// Puts the key event of a virtual key's key into SDL's queue as the
// keyboard would (down or up, its scancode and key symbol, for the window
// with the keyboard focus or, with none, for no window, which the engine
// hands to its main window): the watch marks the key at once and the
// window pump delivers the event. False when the virtual key has no
// scancode, SDL's events are not running or the queue refuses the event.
bool oPlatformPushKeyEvent(uint32_t a_uVirtualKey, bool a_bDown);

// Whether the key of a virtual key is down now: Shift, Ctrl and Alt count
// either side; 0x01, 0x02, 0x04, 0x05, 0x06 are the mouse buttons left,
// right, middle, back and forward.
bool oPlatformIsVirtualKeyDown(uint32_t a_uVirtualKey);
// Every key and button up (tests, focus loss).
void oPlatformReleaseAllKeys();
// Left and right modifier keys have their own virtual keys: 0xA0, 0xA1
// Shift, 0xA2, 0xA3 Ctrl, 0xA4, 0xA5 Alt.

// False from a window's focus loss until a window gains the focus (true
// when started).
bool oPlatformHasInputFocus();

// Buffered mouse events, oldest first: motion (relative x, y), wheel steps
// (x, y; y up is positive) and button presses (SDL's button number). At most
// PlatformMouseBuffer wait; later ones are dropped until a read makes room.
struct oSPlatformMouseEvent
{
    enum : int32_t
    {
        Motion = 0,
        Wheel = 1,
        Press = 2
    };
    int32_t m_iKind;
    int32_t m_iX;
    int32_t m_iY;
    uint32_t m_uButton;
};
constexpr uint32_t PlatformMouseBuffer = 16;
// Moves up to a_uMax waiting events into a_pOut; their count.
uint32_t oPlatformReadMouseEvents(oSPlatformMouseEvent* a_pOut, uint32_t a_uMax);

// The cursor on the desktop; false when SDL's video is not running.
bool oPlatformGetCursorScreenPosition(float* a_pfX, float* a_pfY);
// Moves the cursor to a desktop position (nothing without SDL's video).
void oPlatformWarpCursor(float a_fX, float a_fY);

// Whether the keyboard layout is a French one (AZERTY): the key at the
// position of Q types 'a'.
bool oPlatformIsFrenchKeyboardLayout();
