#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

// SDL's events turned into the window messages the engine handles: sizes,
// activation, close requests, repaints, typed characters, keys, the mouse,
// the wheel, double clicks, device changes, dropped files and the quit
// request (SIGTERM and SIGINT arrive as SDL's quit event). The translation
// is a pure function of the event record and a small state, so it can be fed
// any record; the pump runs it on SDL's queue.

enum class oEWindowEventKind : uint8_t
{
    Size,            // m_iX, m_iY: the new client size (never negative)
    Activated,       // the window became the active one
    Deactivated,
    FocusGained,     // follows Activated: m_iX, m_iY the last mouse position
    Close,           // the user asks the window to close
    Paint,           // the window must be drawn again
    Character,       // m_uCode: one UTF-16 code unit typed (never 0)
    KeyDown,         // m_uCode: SDL scancode, m_uKeySym, m_uModifiers, m_bRepeat
    KeyUp,
    MouseMove,       // m_iX, m_iY: client position
    MouseButtonDown, // m_uCode: button (below), m_iX, m_iY
    MouseButtonUp,
    DoubleClick,     // m_uCode: 0 left, 1 right; follows the button's down
    Wheel,           // m_iWheel: +1 away from the user, -1 towards
    DeviceChange,    // m_uCode: oEDeviceChange code, m_iData: SDL's device index or id
    DropFile,        // m_sPath, m_iX, m_iY: the mouse position in the window
    Quit,            // the process is asked to end (no window)
};

// Mouse buttons: 0 left, 1 right, 2 middle, 3 back, 4 forward.
constexpr uint32_t oMouseButtonCount = 5;

// Device-change codes, the values listeners compare with.
enum oEDeviceChange : uint32_t
{
    oEDeviceChange_Arrival = 0x8000,
    oEDeviceChange_RemoveComplete = 0x8004,
};

struct oSWindowEvent
{
    oEWindowEventKind m_eKind = oEWindowEventKind::Paint;
    uint32_t m_uWindowId = 0; // 0: no window (quit, device changes)
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    uint32_t m_uCode = 0;
    uint32_t m_uKeySym = 0;
    uint16_t m_uModifiers = 0;
    bool m_bRepeat = false;
    int32_t m_iWheel = 0;
    intptr_t m_iData = 0;
    std::string m_sPath;
};

// What the translation remembers between events: the last mouse position in
// each window (a drop or a focus change reports it).
class oCEventTranslator
{
public:
    // Appends the messages of one event to a_rOut (none for events the
    // engine does not handle). Text is read up to its terminator or the end
    // of SDL's text field; invalid UTF-8 bytes are skipped and characters
    // above U+FFFF become two code units. A drop event's file text is read,
    // never freed: the caller owns it.
    void Translate(const SDL_Event& a_rEvent, std::vector<oSWindowEvent>& a_rOut);

    // The last mouse position seen in a window ((0, 0) when none yet).
    void GetMouse(uint32_t a_uWindowId, int32_t& a_riX, int32_t& a_riY) const;
    void SetMouse(uint32_t a_uWindowId, int32_t a_iX, int32_t a_iY);
    // Forgets a window (when it is destroyed).
    void Forget(uint32_t a_uWindowId);

private:
    struct oSMouse
    {
        uint32_t m_uWindowId;
        int32_t m_iX;
        int32_t m_iY;
    };
    // A handful of windows at most: a flat list.
    std::vector<oSMouse> m_oMice;
};

// Appends the UTF-16 code units of at most a_uMaxBytes bytes of UTF-8 text
// (stopping at a 0 byte) to a_rOut; invalid bytes are skipped.
void oAppendUtf16FromUtf8(const char* a_pText, size_t a_uMaxBytes, std::vector<uint16_t>& a_rOut);

// Takes every queued SDL event, translates it with the translator and hands
// each message to the handler; frees the file texts of drop events. Starts
// nothing: without SDL's video subsystem it does nothing.
using oFnWindowEventHandler = void (*)(void* a_pUser, const oSWindowEvent& a_rEvent);
void oPlatformPumpEvents(oCEventTranslator& a_rTranslator, oFnWindowEventHandler a_pfnHandler, void* a_pUser);
