#pragma once

#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Game/oIGameState.h"

// A modal system message: title, subtitle and message texts, a buttons mode
// and the delegate called with the answer. Its creator allocates it, fills
// the texts and the mode and pushes it on the game's stack.
class oCModalSystemMessageGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCModalSystemMessageGs);

public:
    oGAME_STATE_VIRTUALS()

    // Called with the user data, the message state and whether it was accepted.
    struct oSResultDelegate
    {
        void* m_pUser = nullptr;
        void (*m_pfnResult)(void* a_pUser, oCModalSystemMessageGs* a_pState, bool a_bAccepted) = nullptr;
    };

    oCString m_sTitle;
    oCString m_sSubtitle;
    oCString m_sMessage;
    int32_t m_iButtonsMode = 0;
    oSResultDelegate m_oResult;
};
