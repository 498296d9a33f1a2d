#pragma once

// What the record target runs of the cinematics after a load: elements
// take the start, stop and sequence-edit messages and a few frames; scenes
// play, run, skip, stop and abort; the cinematic service takes its messages
// and frames (its scenes are put back unplayed after: they answer the
// references of other records); sequences start, run, move and stop; the
// sequence service plays, runs and stops; flagged-path blocs take their
// walk, run, idle, speed and acceleration messages; stream blocs run with a
// stream player of two streams; attach blocs let their prop go at the end;
// picture blocs show their picture on a 2D screen of their own;
// path-finding walks run with a path-finding service without nodes (its
// requests fail) and without one (their retries run out); lightning blocs
// strike with an effect service of two bolts that finish when told.
#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKDisplayPictureCinematicBloc.h"
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"
#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"
#include "Legacy/Cinematics/CKLightningCinematicBloc.h"
#include "Legacy/Cinematics/CKParticleCinematicBloc.h"
#include "Legacy/Cinematics/CKSkyCinematicBloc.h"
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"
#include "Legacy/Cinematics/CKPathFindingCinematicBloc.h"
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
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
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

// A lightning bolt that plays until told to finish.
class KFuzzStrike : public IKFx
{
public:
    void Clear() override {}
    int GetClassId() const override { return 101; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Show() override {}
    void Hide() override {}
    void Start() override
    {
        SetIdle(false);
        SetPlaying(true);
    }
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    void Stop() override
    {
        SetPlaying(false);
        SetIdle(true);
    }
};

// Answers the two bolts to the effect service's record.
class KFuzzStrikeReader : public IKLoadingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 7; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t uWord = 0;
        const int iRead = a_pFile->Read(&uWord, 4);
        if (a_ppObject)
            *a_ppObject = uWord < 2 ? &m_aoStrikes[uWord] : nullptr;
        return iRead;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int iTotal = 0;
        for (int i = 0; i < a_iCount; ++i)
            iTotal += ReadObjectRef(a_pFile, &a_ppObjects[i]);
        return iTotal;
    }
    int ReadNamedRef(IKFile*, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        return 0;
    }
    KFuzzStrike m_aoStrikes[2];
};

// Kept for the whole run: an effect service whose lightning pool is the
// two bolts.
inline CKSrvFx& KFuzzLightningService()
{
    static CKSrvFx* s_pService = nullptr;
    if (!s_pService)
    {
        static KFuzzStrikeReader* s_pReader = new KFuzzStrikeReader();
        s_pService = new CKSrvFx();
        const std::uint32_t uWord = CKLightningObjectNodeFx::ClassWord;
        const std::uint8_t au8Record[] = {1, std::uint8_t(uWord), std::uint8_t(uWord >> 8), std::uint8_t(uWord >> 16),
                                          std::uint8_t(uWord >> 24), 2, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0};
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, au8Record, sizeof au8Record))
            __builtin_trap();
        oFile.SetReader(s_pReader);
        if (s_pService->Load(&oFile, KSaveLevel) != 1)
            __builtin_trap();
    }
    return *s_pService;
}

inline IKBaseClass* KFuzzFindLightningService(IKBaseClass* a_pManager, int a_iClassId)
{
    return a_iClassId == CKSrvFx::ClassId ? a_pManager : nullptr;
}

// A hook on a leaf of its own, lent to a walk whose actor slot has none.
class KFuzzWalker : public IKHook
{
public:
    KFuzzWalker() { m_pNode = &m_oLeaf; }
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    CSGLeaf m_oLeaf;
};

inline void KFuzzRunPathFinding(CKPathFindingCinematicBloc* a_pBloc)
{
    KFuzzWalker oWalker;
    CKCinematicSceneData oSlot;
    oSlot.m_pHook = &oWalker;
    CKCinematicSceneData* pActor = a_pBloc->m_pActor;
    if (!pActor || !pActor->m_pHook)
        a_pBloc->m_pActor = &oSlot;
    // Kept for the whole run: no nodes, so every request fails.
    static CKSrvPathFinding* s_pPaths = nullptr;
    if (!s_pPaths)
    {
        s_pPaths = new CKSrvPathFinding();
        if (s_pPaths->Init() != 1)
            __builtin_trap();
    }
    for (CKSrvPathFinding* pService : {s_pPaths, static_cast<CKSrvPathFinding*>(nullptr)})
    {
        oGetLegacyYellowPages()->SetPathFindingService(pService);
        a_pBloc->Start();
        for (int i = 0; i < 12; ++i)
        {
            if (pService)
                pService->Update(nullptr);
            a_pBloc->Update(nullptr);
        }
        a_pBloc->Stop();
        for (int i = 0; i < CKSrvPathFinding::MaxAgents; ++i)
            if (s_pPaths->GetAgent(i)->m_uFree == 0)
                __builtin_trap();
    }
    a_pBloc->m_pActor = pActor;
}

inline void KFuzzRunLightning(CKLightningCinematicBloc* a_pBloc)
{
    CKSrvFx& rService = KFuzzLightningService();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    pPages->SetServiceManager(&rService);
    pPages->SetFindService(&KFuzzFindLightningService);
    a_pBloc->Start();
    for (int i = 0; i < 6; ++i)
    {
        // Every other frame the strike finishes.
        if (i % 2 == 1 && a_pBloc->IsStriking())
            a_pBloc->m_pStrike->Stop();
        a_pBloc->Update(nullptr);
    }
    a_pBloc->Stop();
    rService.Stop();
    pPages->SetFindService(nullptr);
    pPages->SetServiceManager(nullptr);
}

// Through their options' paths: started, updated past a short duration,
// stopped, started and rewound. The effects they name are the references'
// shared ones: switched on and off again.
inline void KFuzzRunEffectBloc(IKCinematicBloc* a_pBloc)
{
    a_pBloc->Start();
    for (int i = 0; i < 4; ++i)
        a_pBloc->Update(nullptr);
    a_pBloc->Stop();
    a_pBloc->Start();
    a_pBloc->Rewind();
    a_pBloc->Stop();
}

inline void KFuzzRunCinematics(IKBaseClass* a_pObject)
{
    if (dynamic_cast<CKParticleCinematicBloc*>(a_pObject) || dynamic_cast<CKSkyCinematicBloc*>(a_pObject))
        KFuzzRunEffectBloc(static_cast<IKCinematicBloc*>(a_pObject));
    if (auto* pWalk = dynamic_cast<CKPathFindingCinematicBloc*>(a_pObject))
        KFuzzRunPathFinding(pWalk);
    if (auto* pLightning = dynamic_cast<CKLightningCinematicBloc*>(a_pObject))
        KFuzzRunLightning(pLightning);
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
