/*
 * Runs a fixed script on one object, each block chosen by a dynamic_cast, so an object of none of
 * these classes passes through untouched. Messages carry a null payload, and no return value is
 * checked. The blocks share no state beyond the object itself.
 */
#pragma once

// What the record target runs of the selectable and switched mechanisms
// after a load: their cycle, their messages and a few frames.
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Mechanisms/CKHkActivator.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"

inline void KFuzzRunSwitches(IKBaseClass* a_pObject)
{
    if (auto* pSpitter = dynamic_cast<CKHkBonusSpitter*>(a_pObject))
    {
        pSpitter->OnStart();
        pSpitter->Activate();
        for (int iMessage = 0x0995; iMessage <= 0x099E; ++iMessage)
        {
            pSpitter->OnMessage(iMessage, nullptr);
            // Time follows the message number, from 0.0 at 0x0995 to 9.0 at 0x099E, so the later
            // call at 20.0 still moves forward.
            pSpitter->UpdateAt(float(iMessage - 0x0995));
        }
        // Set by hand so that the next update starts from kind 0 whatever the messages left.
        pSpitter->m_i32PendingKind = 0;
        pSpitter->UpdateAt(20.0f);
        pSpitter->OnRestart();
        pSpitter->Deactivate();
    }
    if (auto* pSpitters = dynamic_cast<CKGrpBonusSpitter*>(a_pObject))
    {
        for (int i = 0; i < 40; ++i)
            pSpitters->Enqueue(i);
        for (int i = 0; i < 3; ++i)
            pSpitters->HandOutAt(float(i));
        pSpitters->ResetQueue(true);
    }
    if (auto* pActivator = dynamic_cast<CKHkActivator*>(a_pObject))
    {
        pActivator->Activate();
        for (int iMessage = 0x0995; iMessage <= 0x099C; ++iMessage)
        {
            pActivator->OnMessage(iMessage, nullptr);
            // Four steps of 0.3 give each message 1.2 of time before the next.
            for (int i = 0; i < 4; ++i)
                pActivator->UpdateBy(0.3f);
        }
        pActivator->OnSelected();
        pActivator->OnDeselected();
        pActivator->Deactivate();
    }
    if (auto* pLight = dynamic_cast<CKHkLight*>(a_pObject))
        for (int iMessage = 0x0995; iMessage <= 0x09A1; ++iMessage)
            pLight->OnMessage(iMessage, nullptr);
    if (auto* pLights = dynamic_cast<CKGrpLight*>(a_pObject))
    {
        pLights->InitStates();
        // Set after InitStates, so Update sees the flag whatever that call left.
        pLights->m_u32Flags |= CKGrpLight::FlagSwitching;
        pLights->Update(nullptr);
    }
}
