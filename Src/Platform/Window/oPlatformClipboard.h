#pragma once

// The system clipboard's text through SDL2, while SDL's video subsystem runs
// (oPlatformStartVideo); before that, and after it stops, there is no system
// clipboard and every call answers false. Texts are UTF-8. Main thread only.

// Whether the system clipboard can be reached now.
bool oPlatformClipboardAvailable();
// Whether the clipboard holds text.
bool oPlatformClipboardHasText();
// Hands the clipboard's text to a_pfnSink (during the call only); false when
// there is none or it cannot be read.
bool oPlatformGetClipboardText(void (*a_pfnSink)(const char* a_pText, void* a_pContext), void* a_pContext);
// Replaces the clipboard's contents by the text; true when accepted.
bool oPlatformSetClipboardText(const char* a_pText);
