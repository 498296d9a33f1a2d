#pragma once

#include "Kernel/Text/oCTString.h"

// The clipboard's text. The default backend reaches the system clipboard
// through the platform layer while the window layer's video runs; before
// that (headless runs, tests) it keeps the text inside the process, so a copy
// and a paste of this program meet. Another backend may be installed.
struct oSClipboardBackend
{
    bool (*m_pfnHasText)();
    // Fills the text; false when the clipboard holds none or cannot be read.
    bool (*m_pfnGetText)(oCString& a_rsOut);
    bool (*m_pfnSetText)(const char* a_pText);
};

// Installs a backend (null: the default one).
void oSetClipboardBackend(const oSClipboardBackend* a_pBackend);

bool oClipboardHasText();
// On success a_rsOut holds the clipboard's text; otherwise it is unchanged.
bool oGetClipboardText(oCString& a_rsOut);
// Replaces the clipboard's contents by the text; true when accepted.
bool oSetClipboardText(const char* a_pText);
