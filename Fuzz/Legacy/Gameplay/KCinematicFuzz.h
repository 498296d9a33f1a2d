#pragma once

// What the record target runs of the cinematics after a load: elements
// take the start, stop and sequence-edit messages and a few frames; scenes
// play, run, skip, stop and abort; the cinematic service takes its messages
// and frames (its scenes are put back unplayed after: they answer the
// references of other records); sequences start, run, move and stop; the
// sequence service plays, runs and stops; flagged-path blocs take their
// walk, run, idle, speed and acceleration messages; stream blocs run with a
// stream player of two streams; attach blocs let their prop go at the end;
// picture blocs show their picture on a 2D screen of their own.
#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKDisplayPictureCinematicBloc.h"
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamAloneCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamCinematicBloc.h"
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <cstdint>

// A sound manager whose stream player lists two streams of 4 and 0
// seconds, lent to the stream blocs while they run.
inline CKSoundManager& KFuzzStreamSound()
{
    // Kept for the whole run (the manager frees its player when it goes).
    static CKSoundManager& s_oSound = *new CKSoundManager();
    if (!s_oSound.m_pStreamPlayer)
    {
        auto* pPlayer = new CSStreamPlayer();
        CSStreamPlayer& s_oPlayer = *pPlayer;
        // Two names ("a", 4.0 s; "b", 0 s), a dropped value, the duck level and time.
        const std::uint8_t au8Names[] = {2, 0, 0, 0, 1, 0, 'a', 0, 0, 0x80, 0x40, 1, 0, 'b', 0, 0, 0, 0,
                                         0, 0, 0, 0, 0x9A, 0x99, 0x99, 0x3E, 0, 0, 0xC0, 0x3F};
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, au8Names, sizeof au8Names) || s_oPlayer.LoadNames(&oFile) != 1)
            __builtin_trap();
        s_oSound.m_pStreamPlayer = pPlayer;
    }
    return s_oSound;
}

inline void KFuzzRunCinematics(IKBaseClass* a_pObject)
{
    const bool bStreams = dynamic_cast<CKStreamCinematicBloc*>(a_pObject) || dynamic_cast<CKStreamAloneCinematicBloc*>(a_pObject)
                          || dynamic_cast<CKStreamGroupBlocCinematicBloc*>(a_pObject);
    if (bStreams)
        oGetLegacyYellowPages()->SetSoundModule(&KFuzzStreamSound());
    // Kept for the whole run (never destroyed: no exit-time order to mind).
    static CManager2d* s_pManager2d = new CManager2d();
    static CScene2d* s_pScreen = new CScene2d();
    auto* pPicture = dynamic_cast<CKDisplayPictureCinematicBloc*>(a_pObject);
    if (pPicture)
    {
        s_pManager2d->SetScenes(s_pScreen, nullptr, nullptr);
        oGetLegacyYellowPages()->SetManager2d(s_pManager2d);
    }
    if (auto* pPath = dynamic_cast<CKFlaggedPathCinematicBloc*>(a_pObject))
        for (int iMessage = 0x500; iMessage <= 0x50B; ++iMessage)
        {
            pPath->OnMessage(iMessage, nullptr);
            pPath->Update(nullptr);
        }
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
    // The prop leaves the node it was attached to (the nodes answer the
    // references of later inputs).
    if (auto* pAttach = dynamic_cast<CKAttachObjectsCinematicBloc*>(a_pObject))
        pAttach->Rewind();
    // The picture (a reference object of later inputs) leaves the screen.
    if (pPicture)
    {
        if (pPicture->m_pPicture)
            s_pScreen->RemoveNode2d(pPicture->m_pPicture);
        oGetLegacyYellowPages()->SetManager2d(nullptr);
        s_pManager2d->SetScenes(nullptr, nullptr, nullptr);
    }
    if (bStreams)
    {
        CSStreamPlayer& rPlayer = *KFuzzStreamSound().m_pStreamPlayer;
        for (int i = 0; i < 3; ++i)
            rPlayer.Advance(0, 0.5f);
        if (auto* pElement = dynamic_cast<IKCinematicElement*>(a_pObject))
            pElement->Stop();
        rPlayer.StopAll();
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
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
