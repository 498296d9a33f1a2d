#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

// The input module's key table, mouse record and typed characters, as the
// engine's user-interface pump reads them each frame. One static table of
// 263 key states indexed by key code (0 "None" ... 262); 263 is the marker
// for no key. The devices feed it through oInputSetKeyDown once a frame;
// the main window's message handler adds typed characters and double clicks
// between frames. Main thread only, nothing is locked.

constexpr uint32_t oInputKeyCount = 263;

// Key codes the engine names.
enum : uint16_t
{
    oEInputKey_None = 0,
    oEInputKey_PageUp = 69,
    oEInputKey_PageDown = 70,
    oEInputKey_Shift = 75, // the modifier keys an action's bindings name
    oEInputKey_Ctrl = 76,
    oEInputKey_Alt = 77,
    oEInputKey_PrintScreen = 82,
    oEInputKey_MouseLeft = 85,
    oEInputKey_MouseRight = 86,
    oEInputKey_MouseLeftDouble = 87,
    oEInputKey_MouseRightDouble = 88,
    oEInputKey_MouseMiddle = 89,
    oEInputKey_MouseBack = 90,
    oEInputKey_MouseForward = 91,
    oEInputKey_MouseWheelUp = 92,
    oEInputKey_MouseWheelDown = 93,
};

// The display name of a key code: "None" (0), "A".."Z", "0".."9",
// "Numpad 0".., "F1".."F12", "Up", "Page up", "Escape", "Mouse left button",
// "First pad button 0 QuadDown", "Union Pad right stick left", ...,
// "Phone button back" (262); "---" for 263 (no key) and every larger code.
const char* oGetInputKeyName(uint32_t a_uCode);
// Appends up to four key names joined by "+" in the order Ctrl, Alt, Shift,
// key; a part whose code is 0 or 263 or equals an earlier part is skipped.
// A binding with modifiers is shown by passing oEInputKey_Ctrl, _Alt and
// _Shift (else 0) for the modifiers it has.
void oAppendInputKeyText(oCString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey);

struct oSInputKeyState
{
    enum : uint8_t
    {
        Suppressed = 1u << 0,   // events of the key are ignored this frame (consumed)
        Exists = 1u << 1,       // the key can be read on this platform
        Held = 1u << 2,
        JustStroke = 1u << 3,   // went down this frame
        JustReleased = 1u << 4, // went up this frame
    };
    uint8_t m_uFlags = 0;
    float m_fHeldTime = 0.0f;  // seconds held, from frame times
    float m_fPressTime = 0.0f; // total game time when it last went down

    bool IsHeld() const { return (m_uFlags & Held) != 0; }
    bool IsJustStroke() const { return (m_uFlags & JustStroke) != 0; }
    bool IsJustReleased() const { return (m_uFlags & JustReleased) != 0; }
    bool IsSuppressed() const { return (m_uFlags & Suppressed) != 0; }
    // The key went down or up this frame.
    bool HasChanged() const { return (m_uFlags & (JustStroke | JustReleased)) != 0; }
};

// The state of a key code; codes from 263 on give a spare record that is
// never held.
oSInputKeyState& oGetInputKeyState(uint32_t a_uCode);

// One frame's update of a key from its new "down" value: the frame flags
// and Suppressed are cleared, the held time grows while it was held, and a
// change sets JustStroke (held time 0, press time = a_fTotalTime) or
// JustReleased.
void oInputSetKeyDown(uint32_t a_uCode, bool a_bDown, float a_fFrameTime, float a_fTotalTime);
// Marks the key's event of this frame consumed.
void oInputSuppressKey(uint32_t a_uCode);
// Every key back to its first state (tests, shutdown).
void oInputResetKeys();

// The mouse as the engine last gave it: position in the main window's
// client area, movement since the update before, position and movement
// divided by the window size, and the window size.
struct oSInputMouse
{
    float m_afPosition[2] = {};
    float m_afDelta[2] = {};
    float m_afNormPosition[2] = {};
    float m_afNormDelta[2] = {};
    float m_afWindowSize[2] = {};
};
const oSInputMouse& oGetInputMouse();
// Called by the engine once a frame. A zero window size leaves the
// normalised values at 0.
void oInputUpdateMouse(float a_fX, float a_fY, float a_fWidth, float a_fHeight);

// Typed characters of the frame: the low byte of each goes to the typed
// text, the full code to the code list. The engine's pump reads and
// empties both.
void oInputAddTypedChar(uint32_t a_uCode);
const oCString& oGetInputTypedText();
const oCTVector<uint32_t>& oGetInputTypedCodes();
void oInputClearTyped();

// Double clicks recorded from the window messages (0 left, 1 right) until
// the next frame's key update takes them.
void oInputQueueDoubleClick(uint32_t a_uKind);
// Whether the queue holds a click of that kind; TakeDoubleClicks empties it.
bool oInputHasDoubleClick(uint32_t a_uKind);
void oInputTakeDoubleClicks();
