/*
 * Routes the program's clipboard calls through one replaceable table of functions. The public
 * functions call whatever backend is installed; the default one asks on every call whether the
 * platform clipboard is available and otherwise uses a text kept in the process. The two stores
 * are not synchronised, so text set before the platform clipboard becomes available stays in the
 * in-process one.
 */
#include "Engine/Application/oClipboard.h"

#include "Platform/Window/oPlatformClipboard.h"

namespace
{
struct oSHeadlessClipboard
{
    bool m_bHasText = false;
    oCString m_sText;
};

oSHeadlessClipboard& HeadlessClipboard()
{
    static oSHeadlessClipboard s_oClipboard;
    return s_oClipboard;
}

bool HeadlessClipboardHasText()
{
    return HeadlessClipboard().m_bHasText;
}

bool HeadlessClipboardGetText(oCString& a_rsOut)
{
    if (!HeadlessClipboard().m_bHasText)
        return false;
    a_rsOut.Assign(HeadlessClipboard().m_sText);
    return true;
}

bool HeadlessClipboardSetText(const char* a_pText)
{
    HeadlessClipboard().m_sText.AssignCStr(a_pText ? a_pText : "");
    HeadlessClipboard().m_bHasText = true;
    return true;
}

// The system clipboard through the platform layer while the window layer's
// video runs; the in-process text otherwise.
bool DefaultClipboardHasText()
{
    return oPlatformClipboardAvailable() ? oPlatformClipboardHasText() : HeadlessClipboardHasText();
}

bool DefaultClipboardGetText(oCString& a_rsOut)
{
    if (!oPlatformClipboardAvailable())
        return HeadlessClipboardGetText(a_rsOut);
    // The lambda captures nothing, so it converts to a plain function pointer; the output string
    // travels through the void pointer.
    return oPlatformGetClipboardText([](const char* a_pText, void* a_pOut)
                                     { static_cast<oCString*>(a_pOut)->AssignCStr(a_pText); },
                                     &a_rsOut);
}

bool DefaultClipboardSetText(const char* a_pText)
{
    return oPlatformClipboardAvailable() ? oPlatformSetClipboardText(a_pText) : HeadlessClipboardSetText(a_pText);
}

constexpr oSClipboardBackend s_oDefaultClipboardBackend = {&DefaultClipboardHasText, &DefaultClipboardGetText,
                                                           &DefaultClipboardSetText};
constinit const oSClipboardBackend* s_pClipboardBackend = &s_oDefaultClipboardBackend;
} // namespace

void oSetClipboardBackend(const oSClipboardBackend* a_pBackend)
{
    s_pClipboardBackend = a_pBackend ? a_pBackend : &s_oDefaultClipboardBackend;
}

bool oClipboardHasText()
{
    return s_pClipboardBackend->m_pfnHasText();
}

bool oGetClipboardText(oCString& a_rsOut)
{
    // The backend fills a local text, so a read that fails halfway leaves the caller's string
    // unchanged.
    oCString sText;
    if (!s_pClipboardBackend->m_pfnGetText(sText))
        return false;
    a_rsOut.Assign(sText);
    return true;
}

bool oSetClipboardText(const char* a_pText)
{
    // Null is refused here and never reaches a backend.
    return a_pText && s_pClipboardBackend->m_pfnSetText(a_pText);
}
