#pragma once

#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"

// The screw platforms after their load: every message of their family, the
// frames of a rise to the top and back, the restart and the activation.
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
            if (auto* pCorkscrew = dynamic_cast<CKHkCorkscrew*>(a_pObject))
                pCorkscrew->Step(0.25f * float(iFrame % 3));
        }
        pScrew->OnRestart();
        pScrew->Activate();
        pScrew->Deactivate();
    }
}
