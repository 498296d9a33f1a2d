#pragma once

// What the record target runs of the cinematics after a load: elements
// take the start, stop and sequence-edit messages and a few frames; scenes
// play, run, skip, stop and abort; the cinematic service takes its messages
// and frames (its scenes are put back unplayed after: they answer the
// references of other records); sequences start, run, move and stop; the
// sequence service plays, runs and stops.
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <cstdint>

inline void KFuzzRunCinematics(IKBaseClass* a_pObject)
{
    if (auto* pElement = dynamic_cast<IKCinematicElement*>(a_pObject))
    {
        pElement->OnMessage(IKCinematicElement::MessageStart, nullptr);
        for (int i = 0; i < 3; ++i)
            pElement->Update(nullptr);
        KSequenceEdit oEdit;
        for (int iMessage : {IKCinematicBloc::MessageLineInserted, IKCinematicBloc::MessageLineRemoved,
                             IKCinematicBloc::MessageLinesExchanged})
            pElement->OnMessage(iMessage, &oEdit);
        pElement->OnMessage(IKCinematicElement::MessageStop, nullptr);
        pElement->Rewind();
        pElement->Start();
        pElement->End();
        (void)pElement->GetRunsEnd();
    }
    if (auto* pScene = dynamic_cast<CKCinematicScene*>(a_pObject))
    {
        pScene->Play();
        for (int i = 0; i < 3; ++i)
            pScene->Update(nullptr);
        pScene->Skip();
        pScene->Update(nullptr);
        pScene->Stop();
        pScene->Update(nullptr);
        pScene->Abort();
        for (std::int32_t i = -1; i < 2; ++i)
            (void)pScene->IsSceneSoundOver(i);
    }
    if (auto* pService = dynamic_cast<CKSrvCinematic*>(a_pObject))
    {
        for (int iMessage = 0x500; iMessage < 0x504; ++iMessage)
            pService->OnMessage(iMessage, nullptr);
        pService->Start();
        pService->Update(nullptr);
        pService->Restart();
        pService->Stop();
        pService->BindSkipControl(0);
        for (CKCinematicScene* pScene : pService->GetScenes())
            if (pScene)
            {
                pScene->UnlinkRunning();
                pScene->m_u16Flags = 0;
                pScene->m_u8Transition = 0;
            }
    }
    if (auto* pSequence = dynamic_cast<CKZadude*>(a_pObject))
    {
        const std::uint8_t uPressed = 1;
        pSequence->Start();
        for (int i = 0; i < 4; ++i)
            pSequence->Update(nullptr, &uPressed);
        pSequence->NextLine();
        pSequence->PreviousLine();
        pSequence->GotoLine(std::int32_t(pSequence->GetLineCount()) - 1);
        pSequence->ShiftTexts(1, 3);
        pSequence->ShiftTexts(0, 2);
        pSequence->Stop();
    }
    if (auto* pSequences = dynamic_cast<CKSrvDovizivo*>(a_pObject))
    {
        for (std::int32_t i = -1; i < 2; ++i)
            pSequences->OnMessage(CKSrvDovizivo::MessagePlay, &i);
        pSequences->Update(nullptr);
        pSequences->PlayNext();
        pSequences->PlayPrevious();
        pSequences->StopCurrent();
    }
}
