/*
 * Drains SDL's event queue and turns each record into zero or more messages for a handler. The
 * pump gives the translator one record at a time and then delivers the messages it appended, in
 * order. Mouse motion and recognised button events store a position per window; focus and drop
 * messages read it back, because their SDL records carry none. Typed text passes through the UTF-8
 * decoder, so one text event can become several messages.
 */
#include "Platform/Window/oPlatformEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

void oAppendUtf16FromUtf8(const char* a_pText, size_t a_uMaxBytes, std::vector<uint16_t>& a_rOut)
{
    if (a_pText == nullptr)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a_pText);
    size_t uLength = 0;
    // Measured first, so that decoding stays within the limit even when the text fills its buffer
    // without a terminator.
    while (uLength < a_uMaxBytes && p[uLength] != 0)
        ++uLength;
    size_t i = 0;
    while (i < uLength)
    {
        const uint32_t uLead = p[i];
        uint32_t uCount = 0, uCode = 0, uMin = 0;
        if (uLead < 0x80)
        {
            a_rOut.push_back(uint16_t(uLead));
            ++i;
            continue;
        }
        // uCount is the number of continuation bytes, uCode starts with the payload bits of the
        // lead, and uMin is the smallest code that needs this length. For E2 82 AC, uCount is 2
        // and uCode goes from 2 to 0x82 to 0x20AC.
        if ((uLead & 0xE0) == 0xC0)
            uCount = 1, uCode = uLead & 0x1F, uMin = 0x80;
        else if ((uLead & 0xF0) == 0xE0)
            uCount = 2, uCode = uLead & 0x0F, uMin = 0x800;
        else if ((uLead & 0xF8) == 0xF0)
            uCount = 3, uCode = uLead & 0x07, uMin = 0x10000;
        else
        {
            ++i; // a continuation byte or 0xF8..0xFF without a lead
            continue;
        }
        // The sequence would run past the end. The subtraction cannot wrap, because i is below
        // uLength here.
        if (uLength - i < uCount + 1)
        {
            ++i;
            continue;
        }
        bool bValid = true;
        for (uint32_t k = 1; k <= uCount; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
            {
                bValid = false;
                break;
            }
            uCode = (uCode << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not
        // characters.
        if (!bValid || uCode < uMin || uCode > 0x10FFFF || (uCode >= 0xD800 && uCode <= 0xDFFF))
        {
            // Steps over the lead alone, so the bytes behind it are tried again: E2 82 41 loses E2
            // and 82 but still yields 'A'. The overlong C0 80 yields nothing, which keeps a 0 unit
            // out of the output.
            ++i;
            continue;
        }
        i += uCount + 1;
        if (uCode >= 0x10000)
        {
            // Splits the 20 bits left after the subtraction into two halves. U+1F600 becomes
            // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
            uCode -= 0x10000;
            a_rOut.push_back(uint16_t(0xD800 + (uCode >> 10)));
            a_rOut.push_back(uint16_t(0xDC00 + (uCode & 0x3FF)));
        }
        else
            a_rOut.push_back(uint16_t(uCode));
    }
}

void oCEventTranslator::GetMouse(uint32_t a_uWindowId, int32_t& a_riX, int32_t& a_riY) const
{
    a_riX = a_riY = 0;
    for (const oSMouse& rMouse : m_oMice)
    {
        if (rMouse.m_uWindowId == a_uWindowId)
        {
            a_riX = rMouse.m_iX;
            a_riY = rMouse.m_iY;
            return;
        }
    }
}

// Updates a window's entry in place or appends one, so a window has at most one entry and GetMouse
// may stop at the first match. At 64 entries the one added longest ago goes, however recently it
// was updated; its window then reads (0, 0) until its next mouse event.
void oCEventTranslator::SetMouse(uint32_t a_uWindowId, int32_t a_iX, int32_t a_iY)
{
    for (oSMouse& rMouse : m_oMice)
    {
        if (rMouse.m_uWindowId == a_uWindowId)
        {
            rMouse.m_iX = a_iX;
            rMouse.m_iY = a_iY;
            return;
        }
    }
    // Events name windows by number; a list that grows past a sane count of
    // windows is cut, so hostile records cannot make it grow without bound.
    if (m_oMice.size() >= 64)
        m_oMice.erase(m_oMice.begin());
    m_oMice.push_back({a_uWindowId, a_iX, a_iY});
}

void oCEventTranslator::Forget(uint32_t a_uWindowId)
{
    m_oMice.erase(std::remove_if(m_oMice.begin(), m_oMice.end(),
                                 [&](const oSMouse& rMouse) { return rMouse.m_uWindowId == a_uWindowId; }),
                  m_oMice.end());
}

namespace oPlatformEventsImpl
{
// SDL numbers the middle button before the right one, so the numbers are mapped one by one and not
// by subtracting 1. On false a_ruOut is left as it was.
bool ButtonOf(uint8_t a_uSdlButton, uint32_t& a_ruOut)
{
    switch (a_uSdlButton)
    {
    case SDL_BUTTON_LEFT: a_ruOut = 0; return true;
    case SDL_BUTTON_RIGHT: a_ruOut = 1; return true;
    case SDL_BUTTON_MIDDLE: a_ruOut = 2; return true;
    case SDL_BUTTON_X1: a_ruOut = 3; return true;
    case SDL_BUTTON_X2: a_ruOut = 4; return true;
    default: return false;
    }
}

oSWindowEvent Make(oEWindowEventKind a_eKind, uint32_t a_uWindowId)
{
    oSWindowEvent oEvent;
    oEvent.m_eKind = a_eKind;
    oEvent.m_uWindowId = a_uWindowId;
    return oEvent;
}
} // namespace oPlatformEventsImpl

void oCEventTranslator::Translate(const SDL_Event& a_rEvent, std::vector<oSWindowEvent>& a_rOut)
{
    using oPlatformEventsImpl::Make;
    switch (a_rEvent.type)
    {
    case SDL_WINDOWEVENT:
    {
        const SDL_WindowEvent& rWindow = a_rEvent.window;
        switch (rWindow.event)
        {
        // SDL sends this for size changes made by the program as well as by the user. Its RESIZED
        // event falls to the default case, so a user's resize is not reported twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
            oSWindowEvent oEvent = Make(oEWindowEventKind::Size, rWindow.windowID);
            oEvent.m_iX = std::max<int32_t>(rWindow.data1, 0);
            oEvent.m_iY = std::max<int32_t>(rWindow.data2, 0);
            a_rOut.push_back(oEvent);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        {
            a_rOut.push_back(Make(oEWindowEventKind::Activated, rWindow.windowID));
            oSWindowEvent oEvent = Make(oEWindowEventKind::FocusGained, rWindow.windowID);
            GetMouse(rWindow.windowID, oEvent.m_iX, oEvent.m_iY);
            a_rOut.push_back(oEvent);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            a_rOut.push_back(Make(oEWindowEventKind::Deactivated, rWindow.windowID));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            a_rOut.push_back(Make(oEWindowEventKind::Close, rWindow.windowID));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            a_rOut.push_back(Make(oEWindowEventKind::Paint, rWindow.windowID));
            break;
        default:
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
    {
        std::vector<uint16_t> oUnits;
        oAppendUtf16FromUtf8(a_rEvent.text.text, sizeof(a_rEvent.text.text), oUnits);
        // A character above U+FFFF arrives as two Character messages, high surrogate first; a
        // handler has to join them itself.
        for (uint16_t uUnit : oUnits)
        {
            oSWindowEvent oEvent = Make(oEWindowEventKind::Character, a_rEvent.text.windowID);
            oEvent.m_uCode = uUnit;
            a_rOut.push_back(oEvent);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const SDL_KeyboardEvent& rKey = a_rEvent.key;
        oSWindowEvent oEvent =
            Make(a_rEvent.type == SDL_KEYDOWN ? oEWindowEventKind::KeyDown : oEWindowEventKind::KeyUp, rKey.windowID);
        // Read as plain numbers: a record from outside may hold a value that
        // no enumerator names, which must not be loaded as the enumeration.
        std::memcpy(&oEvent.m_uCode, &rKey.keysym.scancode, sizeof(oEvent.m_uCode));
        std::memcpy(&oEvent.m_uKeySym, &rKey.keysym.sym, sizeof(oEvent.m_uKeySym));
        oEvent.m_uModifiers = rKey.keysym.mod;
        oEvent.m_bRepeat = rKey.repeat != 0;
        a_rOut.push_back(oEvent);
        break;
    }
    case SDL_MOUSEMOTION:
    {
        const SDL_MouseMotionEvent& rMotion = a_rEvent.motion;
        SetMouse(rMotion.windowID, rMotion.x, rMotion.y);
        oSWindowEvent oEvent = Make(oEWindowEventKind::MouseMove, rMotion.windowID);
        oEvent.m_iX = rMotion.x;
        oEvent.m_iY = rMotion.y;
        a_rOut.push_back(oEvent);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const SDL_MouseButtonEvent& rButton = a_rEvent.button;
        uint32_t uButton = 0;
        // An unknown button produces no message and leaves the stored position alone.
        if (!oPlatformEventsImpl::ButtonOf(rButton.button, uButton))
            break;
        SetMouse(rButton.windowID, rButton.x, rButton.y);
        const bool bDown = a_rEvent.type == SDL_MOUSEBUTTONDOWN;
        oSWindowEvent oEvent =
            Make(bDown ? oEWindowEventKind::MouseButtonDown : oEWindowEventKind::MouseButtonUp, rButton.windowID);
        oEvent.m_uCode = uButton;
        oEvent.m_iX = rButton.x;
        oEvent.m_iY = rButton.y;
        a_rOut.push_back(oEvent);
        // The second click of a pair is a double click; a third starts over.
        if (bDown && rButton.clicks == 2 && uButton <= 1)
        {
            // Reuses the button-down message with its kind changed, so button and position match.
            // Three quick left clicks give down, down with DoubleClick, down; the middle and side
            // buttons never give a DoubleClick.
            oEvent.m_eKind = oEWindowEventKind::DoubleClick;
            a_rOut.push_back(oEvent);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        const SDL_MouseWheelEvent& rWheel = a_rEvent.wheel;
        // A flipped wheel reports the opposite sign; a purely sideways
        // movement is no wheel step.
        int64_t iY = rWheel.y;
        // The 64-bit copy matters here: negating the smallest 32-bit value would overflow in 32
        // bits.
        if (rWheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            iY = -iY;
        if (iY == 0)
            break;
        oSWindowEvent oEvent = Make(oEWindowEventKind::Wheel, rWheel.windowID);
        // Only the direction is kept, so a record with y = 3 gives a single message of +1.
        oEvent.m_iWheel = iY > 0 ? 1 : -1;
        a_rOut.push_back(oEvent);
        break;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        const bool bAdded = a_rEvent.type == SDL_JOYDEVICEADDED || a_rEvent.type == SDL_CONTROLLERDEVICEADDED;
        oSWindowEvent oEvent = Make(oEWindowEventKind::DeviceChange, 0);
        oEvent.m_uCode = bAdded ? oEDeviceChange_Arrival : oEDeviceChange_RemoveComplete;
        // For an added device SDL's number is a device index, for a removed one an instance id, so
        // the two cannot be compared directly.
        oEvent.m_iData = a_rEvent.type == SDL_JOYDEVICEADDED || a_rEvent.type == SDL_JOYDEVICEREMOVED
                             ? intptr_t(a_rEvent.jdevice.which)
                             : intptr_t(a_rEvent.cdevice.which);
        a_rOut.push_back(oEvent);
        break;
    }
    case SDL_DROPFILE:
    {
        const SDL_DropEvent& rDrop = a_rEvent.drop;
        if (rDrop.file == nullptr || rDrop.file[0] == 0)
            break;
        oSWindowEvent oEvent = Make(oEWindowEventKind::DropFile, rDrop.windowID);
        GetMouse(rDrop.windowID, oEvent.m_iX, oEvent.m_iY);
        // Copies the path, so the message stays valid after the pump frees SDL's text.
        oEvent.m_sPath = rDrop.file;
        a_rOut.push_back(std::move(oEvent));
        break;
    }
    case SDL_QUIT:
        a_rOut.push_back(Make(oEWindowEventKind::Quit, 0));
        break;
    default:
        break;
    }
}

void oPlatformPumpEvents(oCEventTranslator& a_rTranslator, oFnWindowEventHandler a_pfnHandler, void* a_pUser)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    std::vector<oSWindowEvent> oEvents;
    SDL_Event oEvent;
    // Runs until the queue is empty, so events that a handler queues meanwhile are taken in the
    // same call. A null handler still drains the queue and updates the mouse positions.
    while (SDL_PollEvent(&oEvent) != 0)
    {
        oEvents.clear();
        a_rTranslator.Translate(oEvent, oEvents);
        // Dropped text gives no message, but its buffer belongs to the receiver of the event just
        // as a file name does and would leak here.
        if (oEvent.type == SDL_DROPFILE || oEvent.type == SDL_DROPTEXT)
            SDL_free(oEvent.drop.file);
        // Translate has already returned, so a handler may call the translator, for example
        // Forget, without disturbing this loop.
        for (const oSWindowEvent& rMessage : oEvents)
        {
            if (a_pfnHandler != nullptr)
                a_pfnHandler(a_pUser, rMessage);
        }
    }
}
