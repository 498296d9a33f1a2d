#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCUIDesktop;
class oCUIWindow;

// What the edits, sliders and menus ask of the shell and the UI manager: the clipboard as plain
// text, the screen cursor, the key table's held keys, the UI time and the
// modal stack. The UI manager installs them (the toolkit knows neither the
// shell nor the input module); any may be null, and a missing call reads as
// nothing there (no clipboard text, no key held, time 0).
struct oSUIShellCalls
{
    // False when the clipboard holds no text or cannot be opened.
    bool (*m_pfnGetClipboardText)(oCString& a_rsOut) = nullptr;
    bool (*m_pfnSetClipboardText)(const char* a_pText) = nullptr;
    bool (*m_pfnGetCursorPos)(int32_t* a_piX, int32_t* a_piY) = nullptr;
    bool (*m_pfnSetCursorPos)(int32_t a_iX, int32_t a_iY) = nullptr;
    // A key of the input key table (75 Shift, 76 Ctrl) is held.
    bool (*m_pfnIsKeyHeld)(uint32_t a_uKey) = nullptr;
    // The UI time in seconds.
    double (*m_pfnGetUITime)() = nullptr;
    // The window pushed on the modal stack of the desktop (placed at the
    // desktop's mouse or left where it is), shown and focused; and popped
    // again (hidden, off its desktop).
    void (*m_pfnPushModal)(oCUIWindow* a_pWindow, oCUIDesktop* a_pDesktop, bool a_bAtMouse) = nullptr;
    void (*m_pfnPopModal)(oCUIWindow* a_pWindow) = nullptr;
};
// Installs the calls (copied; null removes them).
void oSetUIShellCalls(const oSUIShellCalls* a_pCalls);
const oSUIShellCalls& oGetUIShellCalls();

// Key codes of the input key table the widgets read.
enum : uint32_t
{
    oUIKey_A = 1,
    oUIKey_C = 3,
    oUIKey_V = 22,
    oUIKey_X = 24,
    oUIKey_Z = 26,
    oUIKey_Up = 59,
    oUIKey_Down = 60,
    oUIKey_Left = 61,
    oUIKey_Right = 62,
    oUIKey_Star = 65,
    oUIKey_Insert = 67,
    oUIKey_Delete = 68,
    oUIKey_Home = 71,
    oUIKey_End = 72,
    oUIKey_Escape = 73,
    oUIKey_Return = 74,
    oUIKey_Shift = 75,
    oUIKey_Ctrl = 76,
    oUIKey_Backspace = 81,
};

// Through the installed calls.
bool oUIIsKeyHeld(uint32_t a_uKey);
double oGetUITime();

// Text operations on a font (null: the default font) through the labels'
// glyph advances (oSUILabelTextCalls); a glyph the font lacks advances 0.
//
// The index of the first byte of the text's first line whose advance
// carries the running width past x (0 for x below 1), or the index of the
// line feed or end that ends the line.
int32_t oUIFontHitTestLine(const void* a_pFont, float a_fX, const char* a_pText, float a_fScale);
// Line y / (line height x scale) of the text, walked as above with the
// advances truncated to whole pixels; -1 when the text runs out first.
int32_t oUIFontHitTestLines(const void* a_pFont, float a_fX, float a_fY, const char* a_pText, float a_fScale);
// The text when it fits in the width; otherwise "..." and the longest tail
// of whole characters that fits with it, or empty when none does.
oCString oUIFontEllipsizeLeft(const void* a_pFont, const char* a_pText, float a_fWidth);
