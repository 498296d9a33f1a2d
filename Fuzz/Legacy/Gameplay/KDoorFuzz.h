#pragma once

// What the record target runs of the switched mechanisms after a load:
// doors take every door message between frames of a few step sizes and pose
// their parts; the ashtray opens and closes between frames of those sizes.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMegaAshtray.h"
#include "Legacy/Gameplay/Mechanisms/IKHkDoor.h"

inline void KFuzzRunDoors(IKBaseClass* a_pObject)
{
    constexpr float Steps[] = {0.0f, 0.02f, 0.1f, 1.0f};
    if (auto* pDoor = dynamic_cast<IKHkDoor*>(a_pObject))
    {
        pDoor->OnStart();
        pDoor->Activate();
        for (int iMessage = 0x0900; iMessage <= 0x090B; ++iMessage)
            for (float fDt : Steps)
            {
                pDoor->OnMessage(iMessage, nullptr);
                pDoor->Step(fDt);
            }
        pDoor->OnNodeChanged(pDoor->m_pNode);
        pDoor->Deactivate();
    }
    if (auto* pAshtray = dynamic_cast<CKHkMegaAshtray*>(a_pObject))
    {
        pAshtray->Activate();
        for (int iMessage : {0x0901, 0x0900, 0x0901, 0x0901, 0x0900, 0x0900, 0x0902})
            for (float fDt : Steps)
            {
                pAshtray->OnMessage(iMessage, nullptr);
                pAshtray->UpdateBy(fDt);
            }
        pAshtray->UpdateBy(pAshtray->m_fStayOpenTime);
    }
}
