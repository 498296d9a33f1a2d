#pragma once

#include "Kernel/Text/oCTString.h"

// A state's presence record: three texts, all empty by default. The first is
// the status that the platform's rich presence shows.
struct oSRichPresence
{
    oCString m_asTexts[3];

    const oCString& GetStatus() const { return m_asTexts[0]; }
};

// The platform layer's receiver of presence records; at most one, null
// removes it.
typedef void (*oFnRichPresence)(const oSRichPresence& a_rPresence);
void oSetRichPresenceCallback(oFnRichPresence a_pfnCallback);
// Hands the record to the platform callback when one is installed, then
// makes it the current record.
void oPublishRichPresence(const oSRichPresence& a_rPresence);
// The record published last (empty texts before the first).
const oSRichPresence& oGetCurrentRichPresence();
