#pragma once

#include "Engine/Input/oSInputPadState.h"
#include "Platform/Input/oPlatformPads.h"

#include <SDL2/SDL.h>

#include <cstdint>

// A pad for one test: an SDL virtual game controller (or, with
// m_bController false, a plain joystick with six axes, 32 buttons and a
// hat) that is plugged in, moved and unplugged, and that records what its
// motors were last sent. Needs oPlatformPadsStart.
struct oSVirtualPad
{
    uint16_t m_uVendorId = 0x045E;
    uint16_t m_uProductId = 0x02D1;
    bool m_bController = true;
    // Game controller: sticks and triggers as the pad state reads them,
    // buttons as pad-state bits 0-5 and 8-15.
    float m_afLeftStick[2] = {};
    float m_afRightStick[2] = {};
    float m_fLeftTrigger = 0.0f;
    float m_fRightTrigger = 0.0f;
    uint32_t m_uButtons = 0;
    // Joystick: raw axes, buttons and hat (SDL_HAT_*).
    int16_t m_aiAxes[6] = {};
    uint32_t m_uRawButtons = 0;
    uint8_t m_uHat = SDL_HAT_CENTERED;
    // The last rumble: low (heavy) and high (light) frequency.
    uint16_t m_auMotors[2] = {};

    ~oSVirtualPad() { Unplug(); }

    bool Plug()
    {
        SDL_VirtualJoystickDesc oDesc;
        SDL_zero(oDesc);
        oDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        oDesc.type = m_bController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        oDesc.naxes = 6;
        oDesc.nbuttons = m_bController ? 15 : 32;
        oDesc.nhats = m_bController ? 0 : 1;
        oDesc.vendor_id = m_uVendorId;
        oDesc.product_id = m_uProductId;
        oDesc.button_mask = m_bController ? 0x7FFFu : 0u;
        oDesc.axis_mask = m_bController ? 0x3Fu : 0u;
        oDesc.name = "Korvel test pad";
        oDesc.userdata = this;
        oDesc.Rumble = &OnRumble;
        const int iIndex = SDL_JoystickAttachVirtualEx(&oDesc);
        if (iIndex < 0)
            return false;
        m_pJoystick = SDL_JoystickOpen(iIndex);
        Push();
        return m_pJoystick != nullptr;
    }
    void Unplug()
    {
        if (m_pJoystick == nullptr)
            return;
        const SDL_JoystickID iId = SDL_JoystickInstanceID(m_pJoystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == iId)
            {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        SDL_JoystickClose(m_pJoystick);
        m_pJoystick = nullptr;
        SDL_JoystickUpdate();
    }
    int32_t GetId() const { return m_pJoystick ? SDL_JoystickInstanceID(m_pJoystick) : -1; }
    // Applies the values (as the program's event pump does each frame).
    void Push()
    {
        if (m_pJoystick == nullptr)
            return;
        if (m_bController)
        {
            const float afAxes[4] = {m_afLeftStick[0], m_afLeftStick[1], m_afRightStick[0], m_afRightStick[1]};
            for (int a = 0; a < 4; ++a)
                SDL_JoystickSetVirtualAxis(m_pJoystick, a, Sint16(afAxes[a] * 32767.0f));
            SDL_JoystickSetVirtualAxis(m_pJoystick, 4, Sint16(-32768.0f + m_fLeftTrigger * 65535.0f));
            SDL_JoystickSetVirtualAxis(m_pJoystick, 5, Sint16(-32768.0f + m_fRightTrigger * 65535.0f));
            // SDL's buttons for pad-state buttons 0-5, 8-15.
            static const int s_aiButtons[16] = {0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14};
            for (int b = 0; b < 16; ++b)
                if (s_aiButtons[b] >= 0)
                    SDL_JoystickSetVirtualButton(m_pJoystick, s_aiButtons[b], (m_uButtons >> b) & 1u);
        }
        else
        {
            for (int a = 0; a < 6; ++a)
                SDL_JoystickSetVirtualAxis(m_pJoystick, a, m_aiAxes[a]);
            for (int b = 0; b < 32; ++b)
                SDL_JoystickSetVirtualButton(m_pJoystick, b, (m_uRawButtons >> b) & 1u);
            SDL_JoystickSetVirtualHat(m_pJoystick, 0, m_uHat);
        }
        SDL_JoystickUpdate();
    }

private:
    static int OnRumble(void* a_pPad, Uint16 a_uLow, Uint16 a_uHigh)
    {
        static_cast<oSVirtualPad*>(a_pPad)->m_auMotors[0] = a_uLow;
        static_cast<oSVirtualPad*>(a_pPad)->m_auMotors[1] = a_uHigh;
        return 0;
    }

    SDL_Joystick* m_pJoystick = nullptr;
};
