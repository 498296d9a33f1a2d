#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The input module's key table, mouse record and typed characters, as the
// engine's user-interface pump reads them each frame. One static table of
// 263 key states indexed by key code (0 "None" ... 262); 263 is the marker
// for no key. The devices feed it through oInputSetKeyDown once a frame;
// the main window's message handler adds typed characters and double clicks
// between frames. Main thread only, nothing is locked.

constexpr uint32_t oInputKeyCount = 263;

// The engine's key codes, 0 to 263; the ones the engine names.
enum oEInputKey : uint16_t
{
    oEInputKey_None = 0,
    oEInputKey_Up = 59,
    oEInputKey_Down = 60,
    oEInputKey_Left = 61,
    oEInputKey_Right = 62,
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

// Key classes of the queries: keyboard 1-84, mouse 85-93 (wheel 92-93),
// pad keys 94-261 in seven blocks of 24 (first, tool, union, indexed 0-3):
// offsets 0-11 are pad buttons, 12-23 pad directions (D-pad, sticks).
constexpr uint32_t oInputLastKeyboardKey = 84;
constexpr uint32_t oInputFirstMouseKey = 85;
constexpr uint32_t oInputLastMouseKey = 93;
constexpr uint32_t oInputFirstPadKey = 94;
constexpr uint32_t oInputLastPadKey = 261;
constexpr uint32_t oInputPadBlockSize = 24;
constexpr uint32_t oInputFirstPadBlock = 94;
constexpr uint32_t oInputToolPadBlock = 118;
constexpr uint32_t oInputUnionPadBlock = 142;
constexpr uint32_t oInputIndexedPadBlock = 166; // pad p at 166 + 24 p
constexpr uint32_t oInputPhoneBackKey = 262;

// Whether a code names a key of the table (1 to 262). Codes 0 and 263 and
// above are never read or written as keys.
inline bool oIsInputKeyCode(uint32_t a_uCode)
{
    return a_uCode >= 1 && a_uCode < oInputKeyCount;
}

// The display name of a key code: "None" (0), "A".."Z", "0".."9",
// "Numpad 0".., "F1".."F12", "Up", "Page up", "Escape", "Mouse left button",
// "First pad button 0 QuadDown", "Union Pad right stick left", ...,
// "Phone button back" (262); "---" for 263 (no key) and every larger code.
const char* oGetInputKeyName(uint32_t a_uCode);
// The identifier name ("KEY_A", "KEY_Esc", "KEY_FirstPadButton0", ...,
// "KEY_PhoneBack"); "---" for 263 and above.
const char* oGetInputKeyIdName(uint32_t a_uCode);
// The short name of compact texts ("" for 0, "A", "Spc", "Esc", "FpBt0",
// "Ip2RtStLt", "Back" for 262); "---" for 263 and above.
const char* oGetInputKeyShortName(uint32_t a_uCode);
// The code whose display name equals the text (a_uLength bytes, no
// terminator needed), compared first by length, then without regard to
// case (ASCII letters); 0 when none does.
uint32_t oInputKeyByName(const char* a_pText, uint32_t a_uLength);
uint32_t oInputKeyByName(const char* a_pText);
// The Windows virtual key of a keyboard or mouse-button code (0 for the
// double clicks, the wheel, pad keys, 262 and codes outside the table).
uint32_t oInputVirtualKey(uint32_t a_uCode);

// Appends up to four key names joined by "+" in the order Ctrl, Alt, Shift,
// key; a part whose code is 0 or 263 or equals an earlier part is skipped.
// A binding with modifiers is shown by passing oEInputKey_Ctrl, _Alt and
// _Shift (else 0) for the modifiers it has.
void oAppendInputKeyText(oCString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey);
void oAppendInputKeyText(oCWString& a_rsOut, uint32_t a_uCtrl, uint32_t a_uAlt, uint32_t a_uShift, uint32_t a_uKey);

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
    bool IsExisting() const { return (m_uFlags & Exists) != 0; }
    // The key went down or up this frame.
    bool HasChanged() const { return (m_uFlags & (JustStroke | JustReleased)) != 0; }

    // Steps 1 and 2 of the frame update: the frame flags and Suppressed are
    // cleared (Suppressed set again while the suppress-next-frame flag is
    // on), the held time grows by a_fFrameTime while held.
    void Refresh(float a_fFrameTime);
    // Held cleared, JustReleased set.
    void ForceRelease();
    // Held and JustStroke set, held time 0, press time a_fTime.
    void ForcePress(float a_fTime);
    // Suppressed, Held, JustStroke and JustReleased and both times of the
    // other; Exists is kept.
    void CopyFrom(const oSInputKeyState& a_rOther);
    // Times -1, every flag cleared but Exists, which is set.
    void Reset();
};

// The key events objects store (as 32-bit values).
struct oSInputKeyEventKind
{
    enum EType : uint32_t
    {
        JustStroke = 0,
        JustReleased = 1,
        Pressed = 2,
    };
};
// "Just stroke", "Just released", "Pressed"; "" for other values.
const char* oGetInputKeyEventLabel(uint32_t a_uKind);

// The state of a key code; codes from 263 on give a spare record that is
// never held.
oSInputKeyState& oGetInputKeyState(uint32_t a_uCode);
// The code of a key state of the table; 263 for any other record.
uint32_t oGetInputKeyCode(const oSInputKeyState& a_rState);

// Pressed tests Held; JustStroke and JustReleased their flag and not
// Suppressed. False for codes outside 1-262 and unknown kinds.
bool oIsInputKeyEvent(uint32_t a_uCode, uint32_t a_uKind);
// The first key of [a_uFirst, a_uLast] (clamped to 1-262) that Exists and
// is JustReleased and not Suppressed / JustStroke and not Suppressed / Held;
// 0 when none.
uint32_t oFindInputKeyJustReleased(uint32_t a_uFirst, uint32_t a_uLast);
uint32_t oFindInputKeyJustStroke(uint32_t a_uFirst, uint32_t a_uLast);
uint32_t oFindInputKeyHeld(uint32_t a_uFirst, uint32_t a_uLast);
// The device forms: keyboard 1-84, mouse 85-93, union pad 142-165 (buttons
// only: 142-151), first pad 94-117 (94-103).
enum class oEInputDevice : uint8_t
{
    Keyboard,
    Mouse,
    UnionPad,
    UnionPadButtons,
    FirstPad,
    FirstPadButtons,
};
uint32_t oFindInputKeyJustStroke(oEInputDevice a_eDevice);
uint32_t oFindInputKeyJustReleased(oEInputDevice a_eDevice);
uint32_t oFindInputKeyHeld(oEInputDevice a_eDevice);
// Keyboard, then mouse, then union pad; the code found goes to a_puCode.
bool oAnyInputKeyJustStroke(uint32_t* a_puCode = nullptr);
bool oAnyInputKeyJustReleased(uint32_t* a_puCode = nullptr);
// A Held key among keyboard keys, mouse keys, then union pad buttons (the
// title screen's "press any key").
bool oAnyInputKeyHeld(uint32_t* a_puCode = nullptr);

// Recomputes the Exists bits: keys with a virtual key, the wheel keys and
// the pad keys exist; the double clicks and 262 never do.
void oInputComputeExists();

// The modifier set of the frame (oSInputModifiers bits: 1 Shift, 2 Ctrl,
// 4 Alt), computed by the frame step from keys 75, 76, 77.
uint8_t oGetInputModifiers();
void oInputSetModifiers(uint8_t a_uBits);
void oInputClearModifiers();

// While on, every key refreshed gets Suppressed (the frame step clears the
// flag at its end): the key that closed a modal screen does not count as an
// event on the next frame.
void oInputSetSuppressNextFrame(bool a_bOn);
bool oIsInputSuppressNextFrame();

// The wheel step of the last wheel message: +1 up, -1 down (a zero delta
// reads as down), 0 after each frame step.
void oInputSetWheelStep(int32_t a_iStep);
int32_t oGetInputWheelStep();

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
    float m_afAnchor[2] = {}; // screen position the locked cursor returns to
    float m_afPosition[2] = {};
    float m_afDelta[2] = {};
    float m_afNormPosition[2] = {};
    float m_afNormDelta[2] = {};
    float m_afWindowSize[2] = {};
    bool m_bLocked = false;
    float m_fLastMoveTime = 0.0f; // frame time (total) of the last movement
    float m_fIdleTime = 0.0f;     // seconds since, grown by the frame step
};
const oSInputMouse& oGetInputMouse();
oSInputMouse& oGetInputMouseForUpdate();

// What the locked mouse needs of the layers above: the gate (null: input is
// read), the cursor's screen position and the warp back to the anchor.
struct oSInputMouseHooks
{
    bool (*m_pfnGate)() = nullptr;
    bool (*m_pfnGetCursor)(float* a_pfX, float* a_pfY) = nullptr;
    void (*m_pfnSetCursor)(float a_fX, float a_fY) = nullptr;
};
// Installs the hooks (null: none; the mouse then never warps).
void oInputSetMouseHooks(const oSInputMouseHooks* a_pHooks);

// Called by the engine once a frame, after the frame step, with the cursor
// in the main window's client area and the window size. While locked (and
// the gate answers true) the position is taken as the anchor less the
// cursor's movement away from it, and the cursor is warped back to the
// anchor. A movement sets the last-move time to the current time (the last
// frame step's total) and the idle time to 0. A zero window size leaves the
// normalised values at 0.
void oInputUpdateMouse(float a_fX, float a_fY, float a_fWidth, float a_fHeight);
// The current time the frame step records (total game time).
void oInputSetCurrentTime(float a_fTime);
float oGetInputCurrentTime();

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
