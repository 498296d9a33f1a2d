#pragma once

#include <cstdint>

class oCUIWindow;

// One keyboard event on its way from the focus window up the parent chain:
// a fresh record for every window asked. A handler sets m_bHandled to skip
// the window's remaining handlers (the parent is still asked) and m_bStop to
// end the delivery.
struct oSUIKeyEvent
{
    oCUIWindow* m_pWindow = nullptr;
    bool m_bHandled = false;
    uint32_t m_uCharCode = 0; // the full character code (second pass of the characters), else 0
    uint32_t m_uKey = 0;      // the key code of the input key table (0 to 262), else 0
    uint8_t m_uChar = 0;      // the character as a byte (first pass of the characters), else 0
    bool m_bDown = false;     // for keys: a press (true) or a release
    bool m_bStop = false;
};
