#include "Legacy/Cinematics/CKStartDoor.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKStartDoor> s_oCKStartDoorRegistration(8, CKStartDoor::ClassId);
} // namespace

void CKStartDoor::Start()
{
    if (!m_pScene)
        return;
    CKCinematicScene* const pScene = m_pScene;
    const oCLifeGuard oScene(pScene->GetLife());
    const oCLifeGuard oSelf(m_oLife);
    std::uint32_t uFirst = 0, uCount = 0;
    GetOutputRun(uFirst, uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (IKCinematicElement* pElement = pScene->GetLink(uFirst + i))
        {
            pElement->Preload();
            if (!oScene.IsAlive() || !oSelf.IsAlive())
                return;
            pElement->Start();
            if (!oScene.IsAlive() || !oSelf.IsAlive())
                return;
        }
}
