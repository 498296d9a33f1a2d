#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oISerializable;

// What a data check found: messages with a severity (0 information, 1
// warning, 2 error), the object concerned (may be null) and a text.
// CheckData operations add to it; the caller shows or counts them.
struct oSCheckReport
{
    struct oSMessage
    {
        std::uint32_t m_uSeverity = 0;
        const oISerializable* m_pObject = nullptr;
        oCString m_sText;
    };

    void Add(std::uint32_t a_uSeverity, const oISerializable* a_pObject, const oCString& a_rsText)
    {
        oSMessage* pMessage = m_vMessages.InsertDefault(m_vMessages.Count(), 1);
        pMessage->m_uSeverity = a_uSeverity;
        pMessage->m_pObject = a_pObject;
        pMessage->m_sText = a_rsText;
    }

    oCTVector<oSMessage> m_vMessages;
};
