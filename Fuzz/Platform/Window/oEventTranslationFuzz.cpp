// Feeds the window-message translation with event records built from the
// input: a sequence of records, each a type selector followed by its fields
// (window sizes, mouse positions, buttons and click counts, wheel steps,
// text-input bytes, drop paths, device indices).
#include "Platform/Window/oPlatformEvents.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Turns the input bytes into event fields, front to back. Reads past the end give zeros instead of
// failing, so a record cut short is still completed and the same input always builds the same
// events.
struct FuzzReader
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;

    bool Empty() const { return m_uPos >= m_uSize; }
    uint8_t Byte() { return m_uPos < m_uSize ? m_pData[m_uPos++] : 0; }
    // Lowest byte first, whatever the machine's byte order: the bytes 01 02 00 00 give 0x0201,
    // 513.
    uint32_t Word()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= uint32_t(Byte()) << (8 * i);
        return u;
    }
    void Bytes(void* a_pOut, size_t a_uCount)
    {
        uint8_t* pOut = static_cast<uint8_t*>(a_pOut);
        for (size_t i = 0; i < a_uCount; ++i)
            pOut[i] = Byte();
    }
};

// A selector byte picks an entry by its remainder modulo 15, so 17 gives entry 2, SDL_KEYDOWN.
// Reordering or adding entries changes what saved inputs mean.
const uint32_t g_aFuzzTypes[] = {SDL_WINDOWEVENT,         SDL_TEXTINPUT,       SDL_KEYDOWN,       SDL_KEYUP,
                                 SDL_MOUSEMOTION,         SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                                 SDL_JOYDEVICEADDED,      SDL_JOYDEVICEREMOVED, SDL_CONTROLLERDEVICEADDED,
                                 SDL_CONTROLLERDEVICEREMOVED, SDL_DROPFILE,    SDL_QUIT,          SDL_DROPTEXT};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    FuzzReader oReader{a_pData, a_uSize};
    // One translator serves all records of an input, so anything it keeps from one event can act
    // on the next.
    oCEventTranslator oTranslator;
    std::vector<oSWindowEvent> oOut;
    std::string sPath;
    // Each record uses up at least its selector byte, so the loop ends with the input or after 256
    // records.
    for (int iRecord = 0; iRecord < 256 && !oReader.Empty(); ++iRecord)
    {
        SDL_Event oEvent;
        // SDL_Event is a union: clearing all of it gives the fields a case leaves unset a defined
        // value of zero.
        std::memset(&oEvent, 0, sizeof(oEvent));
        oEvent.type = g_aFuzzTypes[oReader.Byte() % (sizeof(g_aFuzzTypes) / sizeof(g_aFuzzTypes[0]))];
        switch (oEvent.type)
        {
        case SDL_WINDOWEVENT:
            oEvent.window.event = oReader.Byte();
            oEvent.window.windowID = oReader.Byte();
            oEvent.window.data1 = int32_t(oReader.Word());
            oEvent.window.data2 = int32_t(oReader.Word());
            break;
        case SDL_TEXTINPUT:
            oEvent.text.windowID = oReader.Byte();
            // Fills the whole array and adds no terminator, so the text may have no zero byte, or
            // several.
            oReader.Bytes(oEvent.text.text, sizeof(oEvent.text.text));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            oEvent.key.windowID = oReader.Byte();
        {
            // Any bit pattern, also one no enumerator names.
            const uint32_t uScancode = oReader.Word();
            std::memcpy(&oEvent.key.keysym.scancode, &uScancode, sizeof(uScancode));
            oEvent.key.keysym.sym = SDL_Keycode(oReader.Word());
            oEvent.key.keysym.mod = uint16_t(oReader.Word());
            oEvent.key.repeat = oReader.Byte();
            break;
        }
        case SDL_MOUSEMOTION:
            oEvent.motion.windowID = oReader.Byte();
            oEvent.motion.x = int32_t(oReader.Word());
            oEvent.motion.y = int32_t(oReader.Word());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            oEvent.button.windowID = oReader.Byte();
            oEvent.button.button = oReader.Byte();
            oEvent.button.clicks = oReader.Byte();
            oEvent.button.x = int32_t(oReader.Word());
            oEvent.button.y = int32_t(oReader.Word());
            break;
        case SDL_MOUSEWHEEL:
            oEvent.wheel.windowID = oReader.Byte();
            oEvent.wheel.x = int32_t(oReader.Word());
            oEvent.wheel.y = int32_t(oReader.Word());
            oEvent.wheel.direction = oReader.Word();
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        {
            oEvent.drop.windowID = oReader.Byte();
            // Path lengths are multiples of 4 up to 1020. Unlike Bytes, the loop below stops at
            // the end of the input, so the path is cut short and not padded with zeros.
            const size_t uLength = oReader.Byte() * 4u;
            sPath.clear();
            for (size_t i = 0; i < uLength && !oReader.Empty(); ++i)
                sPath.push_back(char(oReader.Byte()));
            // One value in eight gives a null path, as does an exhausted input, since Byte then
            // returns 0. The pointer stays valid during Translate because sPath is declared
            // outside the loop and is not changed until a later drop record.
            oEvent.drop.file = oReader.Byte() % 8 == 0 ? nullptr : sPath.data();
            break;
        }
        case SDL_QUIT:
            break;
        // The joystick and controller device events land here. Both SDL structures keep the device
        // index at the same place in the union, so writing jdevice covers both.
        default:
            oEvent.jdevice.which = int32_t(oReader.Word());
            break;
        }
        oTranslator.Translate(oEvent, oOut);
        for (const oSWindowEvent& rMessage : oOut)
        {
            if (rMessage.m_eKind == oEWindowEventKind::Character && rMessage.m_uCode == 0)
                __builtin_trap(); // a typed character is never 0
            if (rMessage.m_eKind == oEWindowEventKind::Size && (rMessage.m_iX < 0 || rMessage.m_iY < 0))
                __builtin_trap();
            // A wheel message carries a single step, up or down: a larger movement may not come
            // out as one bigger value, and 0 fails too.
            if (rMessage.m_eKind == oEWindowEventKind::Wheel && rMessage.m_iWheel != 1 && rMessage.m_iWheel != -1)
                __builtin_trap();
        }
        // Emptied for each record, so the checks above see only what the latest event produced.
        oOut.clear();
    }
    return 0;
}
