/*
 * Builds the legacy engine's modules and managers, drives them frame by frame and tears them down.
 * Init publishes the parts in the yellow pages, where other code finds them. FrameStep runs a full
 * frame unless a hold takes effect or a queued call still waits. The idle frame, run at the end of
 * Stop and handed to the call manager as a callback, advances time, sound and graphics but not the
 * game manager or the services. Life-cycle calls reach the level and game manager first, then the
 * time, then the modules.
 */
#include "Legacy/Core/Game/CKGameLoop.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKError.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKTrcManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CMCManager.h"
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/CKServiceManager.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cstdlib>

namespace
{
const CKTClassRegistration<CKGameLoop> s_oGameLoopRegistration(12, 1);

// The scratch block the scene and collision code borrow as working memory.
void* s_pGameLoopScratch = nullptr;

CLocManager* GameLoopLocManager()
{
    return KFindInPages<CLocManager>(&CKYellowPages::GetLocManager);
}

// The pointer must be the CKGameLoop* that Init passed to SetIdleFrame, since a cast back from
// void* checks nothing.
void GameLoopIdleFrame(void* a_pLoop)
{
    static_cast<CKGameLoop*>(a_pLoop)->RunIdleFrameStep();
}
// The registry's level, or null.
const CKLevel* LoopLevel()
{
    return KFindInPages<const CKLevel>(&CKYellowPages::GetLevel);
}

// What the sound module reads of the level.
void LoopInstallSoundEnvironment()
{
    KSoundEnvironment& r = KGetSoundEnvironment();
    r.m_pfnCurrentSector = []
    {
        const CKLevel* pLevel = LoopLevel();
        return pLevel ? pLevel->GetCurrentSector() : 0;
    };
    r.m_pfnLoadingSector = []
    {
        const CKLevel* pLevel = LoopLevel();
        return pLevel ? pLevel->GetLoadingSector() : CKLevel::NoSector;
    };
    // A scene object's frame: its world matrix as last computed.
    r.m_pfnObjectFrame = [](IKBaseClass* a_pObject, float* a_pPosition, float* a_pAt, float* a_pUp)
    {
        const CSGMovable* pMovable = dynamic_cast<const CSGMovable*>(a_pObject);
        // An object that is no movable, or has no world matrix, gives false and leaves the three
        // output arrays untouched.
        const GfxMatrix* pWorld = pMovable ? pMovable->GetWorldMatrix() : nullptr;
        if (!pWorld)
            return false;
        const GfxVector3* apRows[3] = {&pWorld->m_vPos, &pWorld->m_vAt, &pWorld->m_vUp};
        float* apOut[3] = {a_pPosition, a_pAt, a_pUp};
        for (int i = 0; i < 3; ++i)
        {
            apOut[i][0] = apRows[i]->x;
            apOut[i][1] = apRows[i]->y;
            apOut[i][2] = apRows[i]->z;
        }
        return true;
    };
}
} // namespace

CKGameLoop::~CKGameLoop()
{
    Shutdown();
}

// The block is shared by the whole program, not held per loop. It is null before Init and again
// after Shutdown, so callers must not keep the pointer across a shutdown.
void* CKGameLoop::GetScratchBlock()
{
    return s_pGameLoopScratch;
}

CKTime* CKGameLoop::GetTime() const
{
    return m_pTimeManager ? m_pTimeManager->GetTime() : nullptr;
}

// An object of another type is stored as null. The previous manager is not destroyed here, but the
// one held when Shutdown runs is destroyed there.
void CKGameLoop::SetGameManager(IKBaseClass* a_pGameManager)
{
    m_pGameManager = dynamic_cast<IKGameManager*>(a_pGameManager);
}

IKBaseClass* CKGameLoop::GetGameManager() const
{
    return m_pGameManager;
}

// Goes through the game manager, unlike LoopLevel, which asks the registry; without a game manager
// there is no level here even if one is registered.
IKUpdatable* CKGameLoop::GetLevel() const
{
    return m_pGameManager ? dynamic_cast<IKUpdatable*>(m_pGameManager->GetLevel()) : nullptr;
}

// Only records the request; the next FrameStep decides whether it still counts.
void CKGameLoop::RequestHold(float a_fRealTime)
{
    m_uHoldRequest = 1;
    m_fHoldMark = a_fRealTime;
}

int CKGameLoop::DeclareSave(int a_iKind)
{
    // Casting a null pointer gives null, so absent modules are skipped, as are objects that cannot
    // be serialised.
    auto Declare = [a_iKind](IKBaseClass* a_pObject)
    {
        if (IKSerializable* pObject = dynamic_cast<IKSerializable*>(a_pObject))
            pObject->DeclareSave(a_iKind);
    };
    IKBaseClass* pLoc = GameLoopLocManager();
    // The comma operator runs the declarations from left to right, so the written order is the
    // order of declaration. An unknown kind declares nothing and still returns 1.
    switch (a_iKind)
    {
    case KSaveLevel:
        Declare(pLoc), Declare(m_pServiceManager), Declare(m_pGraphics), Declare(m_pInput), Declare(m_pSound),
            Declare(m_pGameManager);
        break;
    case KSaveGame: Declare(pLoc), Declare(m_pGameManager), Declare(m_pInput), Declare(m_pGraphics); break;
    case KSaveLevelLoc:
    case KSaveGlobalLoc: Declare(pLoc), Declare(m_pServiceManager), Declare(m_pGraphics); break;
    case KSaveCheckpoint:
    case KSaveProgress:
    case KSaveOptions: Declare(m_pServiceManager), Declare(m_pGameManager), Declare(m_pInput); break;
    default: break;
    }
    return 1;
}

template<class TCall>
void CKGameLoop::Cascade(TCall a_fnCall)
{
    // The level is reached through the game manager, so without a game manager neither call is
    // made.
    if (IKUpdatable* pLevel = GetLevel())
        a_fnCall(static_cast<IKUpdatable*>(pLevel));
    if (m_pGameManager)
        a_fnCall(static_cast<IKUpdatable*>(m_pGameManager));
}

void CKGameLoop::Start()
{
    Cascade([](IKUpdatable* a_p) { a_p->Start(); });
    if (m_pTimeManager)
        m_pTimeManager->Start();
    for (IKUpdatable* pModule : {static_cast<IKUpdatable*>(m_pServiceManager), static_cast<IKUpdatable*>(m_pGraphics),
                                 static_cast<IKUpdatable*>(m_pInput), static_cast<IKUpdatable*>(m_pSound)})
        if (pModule)
            pModule->Start();
    // The scene root is synchronised last, after the level, game manager and modules have had
    // their Start.
    if (m_pGraphics)
        m_pGraphics->SyncSceneRoot();
}

void CKGameLoop::Restart()
{
    Cascade([](IKUpdatable* a_p) { a_p->Restart(); });
    if (m_pTimeManager)
        m_pTimeManager->Restart();
    for (IKUpdatable* pModule : {static_cast<IKUpdatable*>(m_pServiceManager), static_cast<IKUpdatable*>(m_pGraphics),
                                 static_cast<IKUpdatable*>(m_pInput), static_cast<IKUpdatable*>(m_pSound)})
        if (pModule)
            pModule->Restart();
    if (m_pGraphics)
        m_pGraphics->SyncSceneRoot();
}

void CKGameLoop::Stop()
{
    // Cleared before anything stops; FrameStep sets it again at the end of a full frame whose time
    // is not stopped.
    if (m_pTrcManager)
        m_pTrcManager->SetRunning(false);
    Cascade([](IKUpdatable* a_p) { a_p->Stop(); });
    if (m_pTimeManager)
        m_pTimeManager->Stop();
    for (IKUpdatable* pModule : {static_cast<IKUpdatable*>(m_pServiceManager), static_cast<IKUpdatable*>(m_pGraphics),
                                 static_cast<IKUpdatable*>(m_pInput), static_cast<IKUpdatable*>(m_pSound)})
        if (pModule)
            pModule->Stop();
    // The update-blocking bits are added to the renderer's present flags before the closing idle
    // frame, so that frame already runs with them set.
    if (m_pGraphics && m_pGraphics->GetRenderer())
        m_pGraphics->GetRenderer()->SetFlags(m_pGraphics->GetRenderer()->GetFlags() | CRenderer::UpdateBlockingBits);
    RunIdleFrameStep();
}

void CKGameLoop::Pause()
{
    Cascade([](IKUpdatable* a_p) { a_p->Pause(); });
    if (m_pTimeManager)
        m_pTimeManager->Pause();
    for (IKUpdatable* pModule : {static_cast<IKUpdatable*>(m_pServiceManager), static_cast<IKUpdatable*>(m_pGraphics),
                                 static_cast<IKUpdatable*>(m_pInput), static_cast<IKUpdatable*>(m_pSound)})
        if (pModule)
            pModule->Pause();
}

void CKGameLoop::Resume()
{
    Cascade([](IKUpdatable* a_p) { a_p->Resume(); });
    if (m_pTimeManager)
        m_pTimeManager->Resume();
    for (IKUpdatable* pModule : {static_cast<IKUpdatable*>(m_pServiceManager), static_cast<IKUpdatable*>(m_pGraphics),
                                 static_cast<IKUpdatable*>(m_pInput), static_cast<IKUpdatable*>(m_pSound)})
        if (pModule)
            pModule->Resume();
}

// Builds the parts in dependency order and publishes them along the way. On failure, the parts
// already stored in members stay there until Shutdown, as Clear is empty in this class. A missing
// registry or factory returns 0 before anything is created.
int CKGameLoop::Init(void* a_pStartParams)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (!pPages || !pFactory)
        return 0;
    // Allocated only when absent, so a repeated Init keeps the same block; calloc hands it out
    // zeroed.
    if (!s_pGameLoopScratch)
        s_pGameLoopScratch = std::calloc(ScratchSize, 1);
    m_pTrcManager = new CKTrcManager();
    m_pTrcManager->SetIdleFrame(&GameLoopIdleFrame, this);
    pPages->SetTrcManager(m_pTrcManager);
    m_pErrorManager = new CKErrorManager();
    m_pErrorManager->Init();
    pPages->SetErrorManager(m_pErrorManager);

    m_pTimeManager = new CTimeManager();
    CKTime* pTime = new CKTime();
    if (pTime->Init(this) != 1)
    {
        // The time is not yet attached to its manager, so Shutdown could not find it; it has to be
        // destroyed here.
        pTime->Shutdown();
        delete pTime;
        Clear();
        return 0;
    }
    m_pTimeManager->SetTime(pTime);
    m_pTrcManager->SetTimeManager(m_pTimeManager);
    pPages->SetTimeManager(m_pTimeManager);

    m_pGraphics = dynamic_cast<DODezedid*>(pFactory->Create(0, 2));
    if (!m_pGraphics)
        return 0;
    pPages->SetGraphicsModule(m_pGraphics);
    if (m_pGraphics->Init(a_pStartParams) != 1 || !m_pGraphics->CreateRenderer(a_pStartParams))
    {
        // DestroyModule takes a reference to an IKModule pointer, which a DODezedid pointer cannot
        // bind to, hence the local copy. The member and the registry entry are cleared first, so
        // nothing finds the module while it is shut down.
        IKModule* pGraphics = m_pGraphics;
        m_pGraphics = nullptr;
        pPages->SetGraphicsModule(nullptr);
        DestroyModule(pGraphics);
        return 0;
    }

    // Input and sound are optional: an absent or failing module is dropped.
    m_pInput = dynamic_cast<IKModule*>(pFactory->Create(0, 4));
    // DestroyModule also nulls the member, so the registry then receives null for a module that
    // failed.
    if (m_pInput && m_pInput->Init(a_pStartParams) != 1)
        DestroyModule(m_pInput);
    pPages->SetInputModule(m_pInput);
    // Installed before the sound module is created, so its Init can already use the hooks.
    LoopInstallSoundEnvironment();
    m_pSound = dynamic_cast<IKModule*>(pFactory->Create(0, 3));
    if (m_pSound && m_pSound->Init(a_pStartParams) != 1)
        DestroyModule(m_pSound);
    pPages->SetSoundModule(m_pSound);

    m_pServiceManager = dynamic_cast<CKServiceManager*>(pFactory->Create(0, 1));
    if (!m_pServiceManager)
    {
        Clear();
        return 0;
    }
    pPages->SetServiceManager(m_pServiceManager);
    if (m_pServiceManager->Init(a_pStartParams) != 1)
    {
        Clear();
        return 0;
    }

    if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
        if (CMCManager* pCards = pFiles->GetCardManager())
        {
            pCards->StartUp10();
            pCards->StartUp9();
        }

    // A missing loading or saving manager does not fail Init; the member stays null and Shutdown
    // skips it.
    m_pLoadingManager = dynamic_cast<CKLoadingManager*>(pFactory->CreateByClassWord(CKLoadingManager::ClassWord));
    if (m_pLoadingManager)
    {
        m_pLoadingManager->Init();
        pPages->SetLoadingManager(m_pLoadingManager);
        pPages->SetCurrentLoadingManager(m_pLoadingManager);
    }
    m_pSavingManager = dynamic_cast<CKSavingManager*>(pFactory->CreateByClassWord(CKSavingManager::ClassWord));
    if (m_pSavingManager)
    {
        m_pSavingManager->Init();
        pPages->SetSavingManager(m_pSavingManager);
    }
    // The level is kept only in the registry, not in a member, which is why Shutdown fetches it
    // from there to destroy it.
    pPages->SetLevel(pFactory->CreateByClassWord(KMakeClassWord(12, 5)));
    return 1;
}

// Shuts the module down before handing it back to the factory, then nulls the caller's pointer, so
// a second call does nothing.
void CKGameLoop::DestroyModule(IKModule*& a_rpModule)
{
    if (!a_rpModule)
        return;
    a_rpModule->Shutdown();
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        pFactory->Destroy(a_rpModule);
    a_rpModule = nullptr;
}

void CKGameLoop::ReleaseLevelModules()
{
    for (IKModule* pModule : {static_cast<IKModule*>(m_pGraphics), m_pInput, m_pSound})
        if (pModule)
            pModule->ReleaseLevel();
    if (CLocManager* pLoc = GameLoopLocManager())
        pLoc->ReleaseLevelTexts();
    if (m_pServiceManager)
        m_pServiceManager->ReleaseLevelServices();
}

// Destroys in an order that respects who still uses whom. Members are nulled as they go, so the
// destructor can call this again after an explicit Shutdown.
int CKGameLoop::Shutdown()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    std::free(s_pGameLoopScratch);
    s_pGameLoopScratch = nullptr;
    // Level data is released while the modules and services that hold it still exist.
    if (m_pGraphics || m_pServiceManager)
        ReleaseLevelModules();
    // The level's objects go first: its tables point at objects of the game
    // manager (the players) and at the level.
    if (m_pLoadingManager)
        m_pLoadingManager->UnloadSector(-1);
    if (m_pGameManager)
    {
        m_pGameManager->Shutdown();
        if (pFactory)
            pFactory->Destroy(m_pGameManager);
        m_pGameManager = nullptr;
        if (pPages)
            pPages->SetGameManager(nullptr);
    }
    // Follows the game manager, whose Shutdown can therefore still find the level in the registry.
    if (pPages && pPages->GetLevel())
    {
        if (pFactory)
            pFactory->Destroy(pPages->GetLevel());
        pPages->SetLevel(nullptr);
    }
    if (m_pTrcManager)
    {
        delete m_pTrcManager;
        m_pTrcManager = nullptr;
        if (pPages)
            pPages->SetTrcManager(nullptr);
    }
    if (m_pLoadingManager)
    {
        if (pFactory)
            pFactory->Destroy(m_pLoadingManager);
        m_pLoadingManager = nullptr;
    }
    if (m_pSavingManager)
    {
        if (pFactory)
            pFactory->Destroy(m_pSavingManager);
        m_pSavingManager = nullptr;
    }
    if (m_pServiceManager)
    {
        // Copied and cleared first, as with the graphics module, so GetServiceManager returns null
        // during the teardown.
        IKModule* pServices = m_pServiceManager;
        m_pServiceManager = nullptr;
        DestroyModule(pServices);
        if (pPages)
            pPages->SetServiceManager(nullptr);
    }
    DestroyModule(m_pSound);
    IKModule* pGraphics = m_pGraphics;
    m_pGraphics = nullptr;
    DestroyModule(pGraphics);
    DestroyModule(m_pInput);
    if (pPages)
    {
        pPages->SetSoundModule(nullptr);
        pPages->SetGraphicsModule(nullptr);
        pPages->SetInputModule(nullptr);
    }
    // The time outlives the modules. CTimeManager does not delete its time, so that is done here
    // before the manager goes.
    if (m_pTimeManager)
    {
        if (CKTime* pTime = m_pTimeManager->GetTime())
        {
            pTime->Shutdown();
            delete pTime;
        }
        delete m_pTimeManager;
        m_pTimeManager = nullptr;
        if (pPages)
            pPages->SetTimeManager(nullptr);
    }
    if (m_pErrorManager)
    {
        m_pErrorManager->Clear();
        delete m_pErrorManager;
        m_pErrorManager = nullptr;
        if (pPages)
            pPages->SetErrorManager(nullptr);
    }
    return 1;
}

bool CKGameLoop::FrameStep()
{
    CKTime* pTime = GetTime();
    // A hold counts for one second of real time: requested at 20.0, it is taken up to and
    // including 21.0. At 21.5, or with holds disabled, the request is dropped below and a normal
    // frame runs.
    if (m_uHoldEnabled && m_uHoldRequest && pTime && pTime->GetRealTime() <= m_fHoldMark + 1.0f)
    {
        m_uHoldRequest = 0;
        // Stop is called only from the running state, so a paused time is resumed first and its
        // state read again.
        if (pTime->GetState() == IKTime::Paused)
            Resume();
        if (pTime->GetState() == IKTime::Running)
            Stop();
        if (m_pGraphics)
            m_pGraphics->BlankDisplay(BlankColour);
        return false;
    }
    m_uHoldRequest = 0;
    // The idle mark stays set after an idle frame until a later frame gets this far.
    m_uIdleStep = 0;
    // A queued call that has not completed gets one idle frame now and
    // another chance next engine frame: the engine's frame is never held.
    if (m_pTrcManager && !m_pTrcManager->RunPending())
        return false;
    // Time advances first, so the game manager and modules work with this frame's time. The
    // services update between the modules' BeginFrame and Update; input takes part only in
    // BeginFrame.
    if (m_pTimeManager)
        m_pTimeManager->Update();
    if (m_pGameManager)
        m_pGameManager->Update(pTime);
    for (IKModule* pModule : {static_cast<IKModule*>(m_pGraphics), m_pInput, m_pSound})
        if (pModule)
            pModule->BeginFrame(pTime);
    if (m_pServiceManager)
        m_pServiceManager->Update(pTime);
    for (IKModule* pModule : {m_pSound, static_cast<IKModule*>(m_pGraphics)})
        if (pModule)
            pModule->Update(pTime);
    for (IKModule* pModule : {m_pSound, static_cast<IKModule*>(m_pGraphics)})
        if (pModule)
            pModule->EndFrame(pTime);
    WriteDebugText();
    if (m_pTrcManager && pTime && pTime->GetState() != IKTime::Stopped)
        m_pTrcManager->SetRunning(true);
    return true;
}

void CKGameLoop::WriteDebugText()
{
    if (CRenderer* pRenderer = m_pGraphics ? m_pGraphics->GetRenderer() : nullptr)
    {
        pRenderer->AddStatisticsLine();
        pRenderer->EndDebugText();
    }
    else if (CKDebugTextOut* pOut = KGetDebugTextOut())
        pOut->Reset();
}

void CKGameLoop::RunIdleFrameStep()
{
    CKTime* pTime = GetTime();
    // The time manager is updated here too, so idle frames count towards the measured frame rate.
    m_uIdleStep = 1;
    if (m_pTimeManager)
        m_pTimeManager->Update();
    for (IKModule* pModule : {m_pInput, m_pSound, static_cast<IKModule*>(m_pGraphics)})
        if (pModule)
            pModule->BeginFrame(pTime);
    if (m_pSound)
        m_pSound->Update(pTime);
    CManager2d* pManager2d = nullptr;
    // The message names the first waiting call, with bit 30 added to its identifier: 5 becomes
    // 1073741829. It is shown before the graphics update so that this frame can draw it.
    if (m_pTrcManager && m_pTrcManager->IsRunning() && m_pTrcManager->HasPending())
    {
        pManager2d = KFindInPages<CManager2d>(&CKYellowPages::GetManager2d);
        if (pManager2d)
            pManager2d->ShowMessage(m_pTrcManager->GetFirstPending()->m_iId | (1 << 30), 0, 1.0f);
    }
    if (m_pGraphics)
        m_pGraphics->Update(pTime);
    // The pointer is set only when a message was shown in this step, so other idle frames skip
    // this.
    if (pManager2d)
        pManager2d->UpdateMessages();
    for (IKModule* pModule : {m_pSound, static_cast<IKModule*>(m_pGraphics)})
        if (pModule)
            pModule->EndFrame(pTime);
    WriteDebugText();
}
