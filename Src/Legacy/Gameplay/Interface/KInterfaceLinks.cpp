/*
 * Forwards the screens' requests to function pointers in one shared record, and answers a fixed
 * fallback while a pointer is null.
 */
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"

KInterfaceLinks& KGetInterfaceLinks()
{
    static KInterfaceLinks s_oLinks;
    return s_oLinks;
}

bool KSetGameLanguage(int a_iLanguage)
{
    const KInterfaceLinks& rLinks = KGetInterfaceLinks();
    return rLinks.m_pfnSetGameLanguage && rLinks.m_pfnSetGameLanguage(a_iLanguage);
}

int KLoadSavedGame(IKGameManager* a_pGameManager)
{
    const KInterfaceLinks& rLinks = KGetInterfaceLinks();
    return rLinks.m_pfnLoadSavedGame ? rLinks.m_pfnLoadSavedGame(a_pGameManager) : 1;
}
