#pragma once

#include "Engine/Game/oIWindowDescGs.h"

// The base of the menus shown as game states over another state that hand a
// yes/no result back to the state that opened them. The result is reported
// once: at once when the menu asks for an immediate result, otherwise when
// the menu leaves.
class oCQ1StateMenu : public oIWindowDescGs
{
    oMETA_CLASS_DECLARE(oCQ1StateMenu);

public:
    oGAME_STATE_VIRTUALS()

    // An object and a member function taking the result; bound when either
    // part is set.
    struct oSResultDelegate
    {
        void* m_pObject = nullptr;
        void (*m_pfnResult)(void* a_pObject, bool a_bResult) = nullptr;

        bool IsBound() const { return m_pObject || m_pfnResult; }
        void Call(bool a_bResult) const
        {
            if (m_pfnResult)
                m_pfnResult(m_pObject, a_bResult);
        }
    };

    // Delivers the confirmed flag when nothing was delivered yet, then
    // unloads the description and leaves.
    void Leave(const oSTime& a_rTime) override;

    bool m_bImmediateResult = false;
    bool m_bConfirmed = false;
    bool m_bResultDelivered = false;
    oSResultDelegate m_oResult;
};
