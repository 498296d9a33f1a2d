#pragma once

#include "Engine/Game/oIWindowDescGs.h"

// The base of the menus shown as game states over another state that hand a
// yes/no result back to the state that opened them. The result is reported
// once over the menu's life: to the result callback at the first true
// SetResult when the opener asked for the callback (m_bUseResultCallback),
// otherwise a true SetResult closes the menu; a menu that leaves without
// having reported gives the callback (when set) its stored result.
//
// How an opener uses it: create the menu, set m_oResultCallback to itself
// and its handler, set m_bUseResultCallback, clear m_bShowMainBackground
// when the menu opens over the main menu, then hand the menu to the state
// stack (at once, or as its pending child). A menu that backs out clears
// m_bResult and closes itself; its Leave then reports false.
class oCQ1StateMenu : public oIWindowDescGs
{
    oMETA_CLASS_DECLARE(oCQ1StateMenu);

public:
    static constexpr std::uint32_t ClassId = 0x11874400;

    oGAME_STATE_VIRTUALS()

    // An object and a function taking it and the result; set when either
    // part is set (the opener sets both together).
    struct oSResultCallback
    {
        void* m_pObject = nullptr;
        void (*m_pfnResult)(void* a_pObject, bool a_bResult) = nullptr;

        bool IsSet() const { return m_pObject || m_pfnResult; }
        void Call(bool a_bResult) const
        {
            if (m_pfnResult)
                m_pfnResult(m_pObject, a_bResult);
        }
    };

    // The base's entry (its input actions), then no result yet.
    void Enter(const oSTime& a_rTime) override;
    // Reports the stored result when nothing was reported yet, unloads the
    // description, then the base's leave.
    void Leave(const oSTime& a_rTime) override;

    // Stores the result. A true result goes to the callback (once) with
    // m_bUseResultCallback, else it closes the menu; a false one does
    // nothing more.
    void SetResult(bool a_bResult);

    bool m_bUseResultCallback = false;
    bool m_bResult = false;
    bool m_bResultReported = false;
    // Whether the menu shows its "MAIN_BG" element; the derived menus read
    // it when they build their windows.
    bool m_bShowMainBackground = true;
    oSResultCallback m_oResultCallback;
};
