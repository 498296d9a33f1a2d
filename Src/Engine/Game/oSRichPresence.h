#pragma once

#include "Common/Kernel/Text/oCTString.h"

// A state's presence record: three texts, all empty by default. The first is
// the status that the platform's rich presence shows; publishing a record
// with an empty status leaves the platform's presence unchanged.
struct oSRichPresence
{
    oCString m_asTexts[3];

    const oCString& GetStatus() const { return m_asTexts[0]; }
};
