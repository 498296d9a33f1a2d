#include "Legacy/Core/Game/CDefaultGameManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceStandIns.h"

namespace
{
const CKTClassRegistration<CDefaultGameManager> s_oDefaultGameManagerRegistration(12, 49);
const CKTClassRegistration<CKDefaultPlayer> s_oDefaultPlayerRegistration(12, 97);

IKGameLoop* DefaultManagerLoop()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<IKGameLoop*>(pPages->GetGameLoop()) : nullptr;
}
} // namespace

void CDefaultGameManager::Start()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!pPages)
        return;
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->SetCameraInput(KFindCameraInput(dynamic_cast<CKInput*>(pPages->GetInputModule())));
    if (CKSrvCinematic* pCinematic = dynamic_cast<CKSrvCinematic*>(pPages->GetCinematicService()))
        pCinematic->Op23(0);
}

void CDefaultGameManager::Update(IKTime* a_pTime)
{
    if (m_i32NumNextLevel != -1)
    {
        if (IKGameLoop* pLoop = DefaultManagerLoop())
            pLoop->RunIdleFrameStep();
        PerformLevelChange();
        if (KGetLegacyGameLayer().m_pfnLevelChanged)
            KGetLegacyGameLayer().m_pfnLevelChanged(0, 0);
        return;
    }
    if (a_pTime && a_pTime->GetState() == IKTime::Running)
        if (IKUpdatable* pLevel = dynamic_cast<IKUpdatable*>(m_pLevel))
            pLevel->Update(a_pTime);
}

void CDefaultGameManager::RequestHold()
{
    IKGameLoop* pLoop = DefaultManagerLoop();
    if (pLoop && pLoop->GetTime())
        pLoop->RequestHold(pLoop->GetTime()->GetRealTime());
}

std::uint8_t CDefaultGameManager::StepSlotChooser(bool a_bFlag, int* a_piSlot)
{
    (void)a_bFlag;
    if (a_piSlot)
        *a_piSlot = -1;
    return 0;
}
