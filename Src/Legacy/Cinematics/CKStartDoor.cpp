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
    std::uint32_t uFirst = 0, uCount = 0;
    GetOutputRun(uFirst, uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (IKCinematicElement* pElement = m_pScene->GetLink(uFirst + i))
        {
            pElement->Preload();
            pElement->Start();
        }
}
