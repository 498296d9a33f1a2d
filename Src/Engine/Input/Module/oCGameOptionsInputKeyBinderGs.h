#pragma once

#include "Engine/Game/oIGameState.h"

#include <cstdint>

class oCUIWindow;

// The game state the options menu pushes to rebind a command: it covers the
// screen and waits for the next key, mouse button or first-pad button (or
// D-pad direction) struck, hands it to the chosen delegate and closes.
// Escape or the first pad's Start cancels. Escape, PrintScreen, the double
// clicks and the first pad's Back and Start are never chosen. The stroke
// that opened it is not taken (the first update is skipped), and the key
// that closed it does not reach any action on the next frame.
class oCGameOptionsInputKeyBinderGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGameOptionsInputKeyBinderGs);

public:
    static constexpr std::uint32_t ClassId = 264011596;
    oGAME_STATE_VIRTUALS()

    // Delegates: a delegate whose two parts are null is not called.
    struct oSFilter
    {
        void* m_pObject = nullptr;
        bool (*m_pfnAccept)(void* a_pObject, uint32_t a_uKey) = nullptr;
    };
    struct oSChosen
    {
        void* m_pObject = nullptr;
        void (*m_pfnCall)(void* a_pObject, uint32_t a_uKey) = nullptr;
    };
    struct oSCancelled
    {
        void* m_pObject = nullptr;
        void (*m_pfnCall)(void* a_pObject) = nullptr;
    };

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;

    oCUIWindow* GetOverlay() const { return m_pOverlay; }
    uint32_t GetChosenKey() const { return m_uChosenKey; }

    oCUIWindow* m_pOverlay = nullptr;
    bool m_bFirstFrameSeen = false;
    uint32_t m_uChosenKey = 0;
    bool m_bListenKeyboard = true;
    bool m_bListenMouse = true;
    bool m_bListenPad = true;
    oSFilter m_oFilter;
    oSChosen m_oChosen;
    oSCancelled m_oCancelled;

private:
    // The first struck key of [a_uFirst, a_uLast] that may be chosen; 0 when none.
    uint32_t FindStruckKey(uint32_t a_uFirst, uint32_t a_uLast) const;
};
