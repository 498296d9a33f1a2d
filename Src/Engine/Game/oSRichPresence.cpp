/*
 * Keeps the latest presence record and forwards each new one to an optional callback.
 */
#include "Engine/Game/oSRichPresence.h"

namespace
{
oFnRichPresence s_pfnRichPresence = nullptr;

oSRichPresence& RichPresenceCurrent()
{
    static oSRichPresence s_oCurrent;
    return s_oCurrent;
}
} // namespace

void oSetRichPresenceCallback(oFnRichPresence a_pfnCallback)
{
    s_pfnRichPresence = a_pfnCallback;
}

void oPublishRichPresence(const oSRichPresence& a_rPresence)
{
    // The callback runs before the copy, so oGetCurrentRichPresence still answers the previous
    // record inside it.
    if (s_pfnRichPresence)
        s_pfnRichPresence(a_rPresence);
    RichPresenceCurrent() = a_rPresence;
}

const oSRichPresence& oGetCurrentRichPresence()
{
    return RichPresenceCurrent();
}
