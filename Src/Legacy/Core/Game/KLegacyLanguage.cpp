/*
 * Switches the legacy game's language by swapping the localisation manager's texts for those read
 * from another language's files. The fonts are cleared and the old texts freed before the loader
 * reads, and a failed read still runs on through the font notice and the restart of the call
 * queue.
 */
#include "Legacy/Core/Game/KLegacyLanguage.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTrcManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/DODezedid.h"

bool SwitchLegacyLanguage(int a_iLanguage)
{
    CLocManager* pLoc = KFindInPages<CLocManager>(&CKYellowPages::GetLocManager);
    if (!pLoc || a_iLanguage < 0 || a_iLanguage > 99)
        return false;
    if (std::uint16_t(a_iLanguage) == pLoc->GetSelectedLanguage())
        return true;
    CKGameLoop* pLoop = KFindInPages<CKGameLoop>(&CKYellowPages::GetGameLoop);
    CKTrcManager* pCalls = pLoop ? pLoop->GetTrcManager() : nullptr;
    // Remembers whether the queue ran, so that a queue found stopped is not started at the end.
    const bool bCallsRunning = pCalls && pCalls->IsRunning();
    if (bCallsRunning)
        pCalls->SetRunning(false);
    DODezedid* pGraphics = KFindInPages<DODezedid>(&CKYellowPages::GetGraphicsModule);
    if (pGraphics)
        pGraphics->Clear2dFonts();
    pLoc->FreeTexts();
    CKLoadingManager* pLoader = KFindInPages<CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    if (!pLoader && pLoop)
        pLoader = pLoop->GetLoadingManager();
    const bool bRead = pLoader && pLoader->ReadLocalisationFile(a_iLanguage, KSaveGlobalLoc, 0) == 1;
    // Only the global file decides the result: the level file's answer is ignored.
    if (bRead && pLoader->IsLevelLoaded())
        pLoader->ReadLocalisationFile(a_iLanguage, KSaveLevelLoc, pLoader->GetLevelNumber());
    if (bRead)
        pLoc->SetSelectedLanguage(std::uint16_t(a_iLanguage));
    if (pGraphics)
        pGraphics->OnFontsChanged();
    if (bCallsRunning)
        pCalls->SetRunning(true);
    return bRead;
}
