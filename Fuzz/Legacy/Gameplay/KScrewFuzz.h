#pragma once

#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew2.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrumblyZone.h"

// The screw platforms and crumbly zones after their load: every message of
// their family, the frames of a rise to the top and back (the screws'
// states with it), hits and the break, the start, restart and activation.
inline void KFuzzRunScrews(IKBaseClass* a_pObject)
{
    if (auto* pScrew = dynamic_cast<KScrewMeca*>(a_pObject))
    {
        for (int iMessage = 0x0995; iMessage <= 0x099D; ++iMessage)
            pScrew->OnMessage(iMessage, nullptr);
        pScrew->OnMessage(0x0998, nullptr);
        for (int iFrame = 0; iFrame < 8; ++iFrame)
        {
            pScrew->m_u32Flags ^= iFrame == 4 ? KScrewMeca::FlagArmed : 0u;
            pScrew->Update(nullptr);
            const float fDt = 0.25f * float(iFrame % 3);
            if (auto* pCorkscrew = dynamic_cast<CKHkCorkscrew*>(a_pObject))
                pCorkscrew->Step(fDt);
            if (auto* pWithExits = dynamic_cast<CKHkCorkscrew2*>(a_pObject))
                pWithExits->Step(fDt);
        }
        pScrew->OnRestart();
        pScrew->Activate();
        pScrew->Deactivate();
    }
    if (auto* pZone = dynamic_cast<CKHkCrumblyZone*>(a_pObject))
    {
        pZone->OnStart();
        pZone->Activate();
        pZone->OnMessage(0x0300, nullptr);
        pZone->OnMessage(0x0301, nullptr);
        for (int iFrame = 0; iFrame < 3; ++iFrame)
        {
            if (!pZone->HitBy(pZone))
                return; // the zone went
            pZone->Update(nullptr);
        }
        pZone->OnMessage(0x5196, nullptr);
        pZone->Deactivate();
        pZone->OnStart();
    }
}
