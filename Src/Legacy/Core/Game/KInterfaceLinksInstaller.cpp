#include "Legacy/Core/Game/KLegacyLanguage.h"
#include "Legacy/Core/Game/KSaveCardOperation.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"

namespace
{
int InterfaceLinkLoadSavedGame(IKGameManager* a_pGameManager)
{
    return LoadSavedGame(a_pGameManager);
}

// The screens' language switch and load reach the game loop's library.
struct SInterfaceLinksInstaller
{
    SInterfaceLinksInstaller()
    {
        KInterfaceLinks& rLinks = KGetInterfaceLinks();
        rLinks.m_pfnSetGameLanguage = &SwitchLegacyLanguage;
        rLinks.m_pfnLoadSavedGame = &InterfaceLinkLoadSavedGame;
    }
};
const SInterfaceLinksInstaller s_oInterfaceLinksInstaller;
} // namespace
