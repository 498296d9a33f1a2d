#pragma once

// What the record target runs of the switched mechanisms after a load:
// doors take every door message between frames of a few step sizes and pose
// their parts; the ashtray opens and closes between frames of those sizes;
// pressure plates take their commands between frames, placed and selected;
// telescopic bridges are placed, extended, retracted and toggled over
// frames, then stopped and placed again.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMegaAshtray.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPressionStone.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTeleBridge.h"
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
    if (auto* pPlate = dynamic_cast<CKHkPressionStone*>(a_pObject))
    {
        pPlate->Activate();
        for (int iMessage = 0x0996; iMessage <= 0x099E; ++iMessage)
            for (float fDt : Steps)
            {
                pPlate->OnMessage(iMessage, nullptr);
                pPlate->UpdateBy(fDt);
            }
        pPlate->OnSelected();
        pPlate->UpdateBy(0.1f);
        pPlate->OnDeselected();
        pPlate->Activate();
    }
    if (auto* pBridge = dynamic_cast<CKHkTeleBridge*>(a_pObject))
    {
        pBridge->OnStart();
        for (int iMessage : {0x0901, 0x0900, 0x0902, 0x0902, 0x0901})
            for (float fDt : Steps)
            {
                pBridge->OnMessage(iMessage, nullptr);
                for (int i = 0; i < 3; ++i)
                    pBridge->UpdateBy(fDt);
            }
        pBridge->OnStop();
        pBridge->OnStart();
    }
}
