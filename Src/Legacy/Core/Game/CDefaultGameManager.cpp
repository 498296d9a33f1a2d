/*
 * Connects the default game manager to the camera, cinematic and language services, leaving the
 * game flow itself to the base class helpers. Both classes are registered at static
 * initialisation, so the factory can create them by category and identifier.
 */
#include "Legacy/Core/Game/CDefaultGameManager.h"

#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Gameplay/GameManager/KGameLanguage.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

namespace
{
const CKTClassRegistration<CDefaultGameManager> s_oDefaultGameManagerRegistration(12, 49);
const CKTClassRegistration<CKDefaultPlayer> s_oDefaultPlayerRegistration(12, 97);

} // namespace

void CDefaultGameManager::Start()
{
    // Either service may be absent; its step is then skipped.
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->SetCameraInput(KFindCameraInput(KFindInPages<CKInput>(&CKYellowPages::GetInputModule)));
    if (CKSrvCinematic* pCinematic = KGetCinematicService())
        pCinematic->ResetScenes(0);
}

int CDefaultGameManager::StartGame()
{
    return StartGameBase(KPickStartLanguage());
}

int CDefaultGameManager::GetCurrentLanguage() const
{
    return KCurrentLanguage();
}

std::uint8_t CDefaultGameManager::GetChosenSlot(bool a_bFlag, int* a_piSlot)
{
    (void)a_bFlag;
    // The slot pointer is optional; -1 means no slot.
    if (a_piSlot)
        *a_piSlot = -1;
    return 0;
}
