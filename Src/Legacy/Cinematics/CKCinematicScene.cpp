#include "Legacy/Cinematics/CKCinematicScene.h"

#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKCinematicScene> s_oCinematicSceneRegistration(12, 37);
} // namespace

CKCinematicScene::~CKCinematicScene()
{
    if (CKSrvCinematic* pService = KGetCinematicService())
        pService->RemoveScene(this);
}

int CKCinematicScene::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    if (a_iKind == KSaveLevel)
        if (CKSrvCinematic* pService = KGetCinematicService())
            pService->AddScene(this);
    return 1;
}

void CKCinematicScene::Start()
{
    if (IsRunning())
        return;
    m_uState |= StateRunning;
    if (!(m_uData & DataNoStartDoor))
        ++m_uStartDoorRuns;
    m_fTime = 0.0f;
}

std::uint32_t CKCinematicScene::Stop()
{
    m_uState &= ~StateRunning;
    return m_uState;
}
