/*
 * Runs the graphics side of the program: it brings the graphics library up and down, makes the
 * renderer and the texture and animation managers, and drives one scene traversal per frame. Init
 * must succeed before CreateRenderer, and Shutdown takes things apart with the renderer first and
 * the library last. Level records pass through DeclareSave, Load and Prepare to the renderer and
 * the managers, while QueryObject hands the managers to the loader. Update advances the frame
 * counter that the clone stamps rely on, refreshes the root and the cameras, traverses the scene
 * and empties the library's list of dirty frames.
 */
#include "Legacy/Scene/DODezedid.h"

#include "Kernel/Threads/oCCriticalSection.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Clones/CCloneManager.h"
#include "Legacy/Scene/Textures/CTextureManager.h"

#include <cstddef>
#include <string>

namespace
{
const CKTClassRegistration<DODezedid> s_oGraphicsModuleRegistration(0, 2);

// The frame lock, when the host set none.
oCCriticalSection& GraphicsFrameLock()
{
    // One lock for the whole program, made at first use; StopLibrary recognises it by its address.
    static oCCriticalSection s_oLock;
    return s_oLock;
}

// The library's plugins, attached in this order at start-up.
int (*const GfxAttachPlugins[])() = {
    &GfxWorldLibraryAttach, &GfxSkinAttach,      &GfxHierarchyAttach, &GfxMatFXAttach,
    &GfxParticleTankAttach, &GfxParticlesAttach, &GfxParticleExAttach, &GfxCloneAttach,
};

// The life cycle reaches the module's trace (the legacy call record).
void GraphicsTrace(const char* a_pWhat)
{
    // The text is built only while calls are being recorded, so the trace costs little otherwise.
    if (KIsCallRecording())
        KRecordCall(std::string("Graphics.") + a_pWhat);
}

GfxFramedObject* GraphicsSyncObject(GfxFramedObject* a_pObject, void*)
{
    if (a_pObject->m_pfnSync)
        a_pObject->m_pfnSync(a_pObject);
    // Returning the object lets the walk over the frame's objects go on.
    return a_pObject;
}

// A camera frame brought up to date on its own: world matrix, attached
// objects told, status bits 0-3 cleared under the frame lock.
void GraphicsSyncCameraFrame(GfxFrame* a_pFrame)
{
    if (!a_pFrame)
        return;
    // Called for its effect: it brings the world matrix up to date before the attached objects are
    // told.
    GfxFrameGetWorldMatrix(a_pFrame);
    // A sync hook may destroy the frame: nothing more to do then.
    if (!GfxFrameForAllObjects(a_pFrame, &GraphicsSyncObject, nullptr))
        return;
    oCCriticalSection* pLock = GfxFrameDirtyLock;
    if (pLock)
        pLock->Enter();
    // Only the low four bits go: 0x1F becomes 0x10.
    a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~0x0F);
    if (pLock)
        pLock->Leave();
}
} // namespace

int KSceneFlushDirtyFrames()
{
    // The list lives in the engine, so without a started engine there is nothing to walk.
    if (GfxEngineGetState() != GfxEngineStateStarted)
        return 0;
    oCCriticalSection* pLock = GfxFrameDirtyLock;
    if (pLock)
        pLock->Enter();
    // Every root on the list loses its hierarchy bits, however many there
    // are: a root left with them would never be put on the list again.
    GfxLink* pHead = &g_pGfxEngine->m_oDirtyFrames;
    int iCount = 0;
    for (GfxLink* pLink = pHead->m_pNext; pLink && pLink != pHead;)
    {
        // The next link is read first, because this one is about to be pointed at itself.
        GfxLink* pNext = pLink->m_pNext;
        // The link is embedded in the frame, so stepping back by its offset gives the frame that
        // holds it.
        GfxFrame* pFrame = reinterpret_cast<GfxFrame*>(reinterpret_cast<unsigned char*>(pLink) - offsetof(GfxFrame, m_oDirtyLink));
        pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~(GfxFrameRootMatrices | GfxFrameRootObjects));
        // A link pointing at itself stands for a frame that is on no list.
        pLink->m_pNext = pLink->m_pPrev = pLink;
        pLink = pNext;
        ++iCount;
    }
    // The head pointing at itself is the empty list.
    pHead->m_pNext = pHead->m_pPrev = pHead;
    if (pLock)
        pLock->Leave();
    return iCount;
}

DODezedid::~DODezedid()
{
    // Shutdown nulls what it releases, so an earlier explicit call leaves little for this one to
    // do.
    Shutdown();
}

void DODezedid::Clear()
{
    // The managers and the renderer themselves stay alive here; only Shutdown destroys them.
    if (m_pTextureManager)
        m_pTextureManager->Release();
    if (m_pRenderer)
        m_pRenderer->Clear();
}

bool DODezedid::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    (void)a_iCount;
    if (a_iCategory != 13)
        return false;
    IKBaseClass* pObject = nullptr;
    switch (a_iClassId)
    {
    case 3: pObject = m_pRenderer ? m_pRenderer->GetCloneManager() : nullptr; break;
    case 8: pObject = m_pAnimationManager; break;
    case 16: pObject = m_pRenderer ? m_pRenderer->GetManager2d() : nullptr; break;
    case 17:
        pObject = m_pRenderer && m_pRenderer->GetManager2d() ? m_pRenderer->GetManager2d()->GetMenuManager() : nullptr;
        break;
    default: break;
    }
    if (!pObject)
        return false;
    // A null output pointer turns the query into a plain test of existence. When the answer is
    // false the caller's pointer is left untouched.
    if (a_pOut)
        *static_cast<IKBaseClass**>(a_pOut) = pObject;
    return true;
}

int DODezedid::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        KRecordCall("Graphics.DeclareSave(" + std::to_string(a_iKind) + ")");
    // Both level kinds register the module, but only KSaveLevel goes on to the texture and
    // animation managers. The renderer is told of every kind, saved games included.
    if (a_iKind == KSaveLevel || a_iKind == KSaveLevelLoc)
        if (const CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    if (a_iKind == KSaveLevel && m_pTextureManager)
        m_pTextureManager->Reset(a_iKind);
    if (a_iKind == KSaveLevel && m_pAnimationManager)
        m_pAnimationManager->DeclareSave(a_iKind);
    if (m_pRenderer)
        m_pRenderer->DeclareSave(a_iKind);
    return 1;
}

int DODezedid::Save(IKFile* a_pFile, int a_iKind)
{
    // A saved game holds nothing from this module's own record: Load and Prepare skip the same
    // kind, so the three must stay in agreement.
    if (a_iKind == KSaveGame)
        return 1;
    if (m_pRenderer)
        m_pRenderer->Save(a_pFile, a_iKind);
    if (m_pTextureManager)
        m_pTextureManager->Save(a_pFile, a_iKind);
    return 1;
}

int DODezedid::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveGame)
        return 1;
    // The renderer reads before the texture manager, in the order Save writes them. A renderer
    // failure stops here, since the file position would then be unreliable for the next reader.
    if (m_pRenderer && m_pRenderer->Load(a_pFile, a_iKind) != 1)
        return 0;
    return m_pTextureManager ? m_pTextureManager->Load(a_pFile, a_iKind) : 1;
}

int DODezedid::Prepare(int a_iKind)
{
    if (a_iKind == KSaveGame)
        return 1;
    // The answers of both calls are dropped; preparation always reports 1.
    if (m_pRenderer)
        m_pRenderer->Prepare(a_iKind);
    if (m_pTextureManager)
        m_pTextureManager->Prepare(a_iKind);
    return 1;
}

// This and the life-cycle calls down to ReleaseLevel only leave a trace; the work of a frame is
// done in Update.
void DODezedid::Start()
{
    GraphicsTrace("Start");
}
void DODezedid::Restart()
{
    GraphicsTrace("Restart");
}
void DODezedid::Stop()
{
    GraphicsTrace("Stop");
}
void DODezedid::Pause()
{
    GraphicsTrace("Pause");
}
void DODezedid::Resume()
{
    GraphicsTrace("Resume");
}
void DODezedid::BeginFrame(IKTime*)
{
    GraphicsTrace("BeginFrame");
}
void DODezedid::EndFrame(IKTime*)
{
    GraphicsTrace("EndFrame");
}
void DODezedid::ReleaseLevel()
{
    GraphicsTrace("ReleaseLevel");
}

std::uint16_t DODezedid::GetFrameNumber() const
{
    return KSceneFrameCounter();
}

void DODezedid::Update(IKTime* a_pTime)
{
    GraphicsTrace("Update");
    std::uint16_t& rFrame = KSceneFrameCounter();
    // The counter runs 65533, 65534, 1 and skips 0, the stamp of a clone member not seen. It
    // advances even when the module is not started or has no renderer.
    rFrame = rFrame >= 65534 ? 1 : std::uint16_t(rFrame + 1);
    if (!m_bStarted || !m_pRenderer)
        return;
    CSGRootNode* pRoot = m_pRenderer->GetSceneRoot();
    // Called to refresh the root's world matrix ahead of the cameras and the traversal.
    if (pRoot && pRoot->GetFrame())
        GfxFrameGetWorldMatrix(pRoot->GetFrame());
    if (CScreen* pScreen = m_pRenderer->GetScreen())
    {
        GfxFrame* pMain = pScreen->GetMainCamera() ? GfxCameraGetFrame(pScreen->GetMainCamera()) : nullptr;
        // All bits of the mask must be set for the matrix to count as orthonormal. Otherwise it is
        // corrected in place and the frame marked, so that the world matrix computed next follows
        // the correction.
        if (pMain && (pMain->m_oModel.m_uFlags & GfxMatrixOrthonormal) != GfxMatrixOrthonormal)
        {
            GfxMatrixOrthonormalize(&pMain->m_oModel, &pMain->m_oModel);
            GfxFrameMarkDirty(pMain);
        }
        GraphicsSyncCameraFrame(pMain);
        GraphicsSyncCameraFrame(pScreen->GetOverlayCamera() ? GfxCameraGetFrame(pScreen->GetOverlayCamera()) : nullptr);
    }
    // Here visible clones receive this frame's stamp, so the counter must already have advanced.
    if (pRoot)
        pRoot->Traverse(nullptr, a_pTime);
    // Last, so that frames marked dirty during the traversal are taken off the list as well.
    KSceneFlushDirtyFrames();
}

void DODezedid::StopLibrary()
{
    // The state is read again before each step down, so the same path serves any failed stage of
    // Init. After a failure at step 8 the engine is open but not started: it skips the stop,
    // closes and terminates.
    if (GfxEngineGetState() == GfxEngineStateStarted)
        GfxEngineStop();
    if (GfxEngineGetState() == GfxEngineStateOpened)
        GfxEngineClose();
    GfxEngineTerm();
    // Only the module's own lock is withdrawn; one set by the host stays in place.
    if (GfxFrameDirtyLock == &GraphicsFrameLock())
        GfxFrameDirtyLock = nullptr;
}

int DODezedid::Init(void* a_pStartParams)
{
    GraphicsTrace("Init");
    KStartParams* pParams = static_cast<KStartParams*>(a_pStartParams);
    // Forces the numbered step to fail. Mostly it is tested ahead of the library call, which is
    // then not made; step 5 is tested after the animation module has attached.
    const auto Fails = [](int a_iStep) { return s_iFailStep == a_iStep; };
    // 1.
    m_uWindow = pParams ? pParams->m_uWindow : 0;
    // The lock is in place before the engine starts, and a lock from the host takes precedence.
    if (!GfxFrameDirtyLock)
        GfxFrameDirtyLock = &GraphicsFrameLock();
    // 2.
    if (Fails(2) || !GfxEngineInit(nullptr))
    {
        StopLibrary();
        return InitFailed;
    }
    // 3. Every plugin must attach: a library without one of them would read
    // level data it cannot represent.
    bool bPlugins = !Fails(3);
    // The first plugin that fails stops the rest: if the fourth does not attach, the last four are
    // not called.
    for (int (*pfnAttach)() : GfxAttachPlugins)
        bPlugins = bPlugins && pfnAttach() != 0;
    // 4, 5 (the 2D toolkit needs no registration: it opens on the overlay
    // camera with the renderer).
    if (!bPlugins || Fails(4) || !GfxAnimModuleAttach() || Fails(5))
    {
        StopLibrary();
        return InitFailed;
    }
    // 6.
    int iWindow = int(m_uWindow);
    if (Fails(6) || !GfxEngineOpen(&iWindow))
    {
        StopLibrary();
        return InitFailed;
    }
    // 7: a device that reports no display mode leaves the parameters as
    // they are.
    KSceneReadDisplayMode(pParams);
    // 8.
    if (Fails(8) || !GfxEngineStart())
    {
        StopLibrary();
        return InitFailed;
    }
    // 9. The operating system's file system becomes the default beside the
    // file-I/O manager's "QZV:" device, which that manager registers.
    m_pSystemFiles = GfxFsGetWin32();
    // An existing system file system is reused. Otherwise one is made and registered, and a failed
    // registration counts as having none, which fails this step.
    if (!m_pSystemFiles && (m_pSystemFiles = GfxWin32FsCreate()) && !GfxFsRegister(m_pSystemFiles))
        m_pSystemFiles = nullptr;
    if (m_pSystemFiles)
        GfxFsSetDefault(m_pSystemFiles);
    // The "QZV:" device must already be registered when Init is called.
    if (Fails(9) || !m_pSystemFiles || !GfxFsFindByPrefix("QZV:"))
    {
        // The file system is unregistered while the library still runs, as Shutdown does too.
        if (m_pSystemFiles)
            GfxFsUnregister(m_pSystemFiles);
        m_pSystemFiles = nullptr;
        StopLibrary();
        return InitFailed;
    }
    // 10.
    m_pTextureManager = new CTextureManager();
    // Published in the registry so that other modules find it; Shutdown withdraws it again.
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetTextureManager(m_pTextureManager);
    // 11.
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        m_pAnimationManager = dynamic_cast<CAnimationManager*>(pFactory->Create(13, 8));
    // Init does not fail when the factory makes no animation manager: null is published and the
    // query (13, 8) answers false.
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetAnimationManager(m_pAnimationManager);
    // 12.
    m_pIdentity = GfxMatrixCreate();
    // Set only at full success. A failed Init has already stopped the library, and the flag keeps
    // Shutdown from doing it a second time.
    m_bStarted = true;
    return 1;
}

void DODezedid::Shutdown()
{
    // The renderer goes first: its clone manager destroys its set only while the engine is
    // started, and its animated clones may still refer to animations that the animation manager
    // destroys below.
    if (m_pRenderer)
    {
        GraphicsTrace("Shutdown");
        m_pRenderer->Close();
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pRenderer);
        m_pRenderer = nullptr;
    }
    if (m_pTextureManager)
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        // The registry entry is cleared only if it still names this manager, so one published by
        // someone else survives.
        if (pPages && pPages->GetTextureManager() == m_pTextureManager)
            pPages->SetTextureManager(nullptr);
        // Made with new in Init, hence deleted here; the renderer and the animation manager came
        // from the factory and go back to it.
        delete m_pTextureManager;
        m_pTextureManager = nullptr;
    }
    if (m_pAnimationManager)
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        if (pPages && pPages->GetAnimationManager() == m_pAnimationManager)
            pPages->SetAnimationManager(nullptr);
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pAnimationManager);
        m_pAnimationManager = nullptr;
    }
    // The steps above run regardless of the flag; those below undo only what a successful Init set
    // up.
    if (!m_bStarted)
        return;
    if (m_pIdentity)
        GfxMatrixDestroy(m_pIdentity);
    m_pIdentity = nullptr;
    if (m_pSystemFiles)
        GfxFsUnregister(m_pSystemFiles);
    m_pSystemFiles = nullptr;
    m_bStarted = false;
    StopLibrary();
}

CRenderer* DODezedid::CreateRenderer(void* a_pStartParams)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    CRenderer* pRenderer = pFactory ? dynamic_cast<CRenderer*>(pFactory->Create(13, 1)) : nullptr;
    if (!pRenderer)
        return nullptr;
    // A failed Open may have got partway, so the renderer is closed before it is destroyed.
    if (s_bFailRenderer || pRenderer->Open(static_cast<KStartParams*>(a_pStartParams)) != 1)
    {
        pRenderer->Close();
        pFactory->Destroy(pRenderer);
        return nullptr;
    }
    // Stored only once it is open, so QueryObject does not hand out managers of a renderer that is
    // still opening.
    m_pRenderer = pRenderer;
    return pRenderer;
}

void DODezedid::SyncSceneRoot()
{
    GraphicsTrace("SyncSceneRoot");
    CSGRootNode* pRoot = m_pRenderer ? m_pRenderer->GetSceneRoot() : nullptr;
    if (!pRoot || !pRoot->GetFrame())
        return;
    // Marking first makes the following call compute the matrix anew instead of answering the kept
    // one.
    GfxFrameMarkDirty(pRoot->GetFrame());
    GfxFrameGetWorldMatrix(pRoot->GetFrame());
}

namespace
{
CManager2d* GraphicsManager2d()
{
    // The 2D manager is looked up in the registry, not through the renderer. While none is
    // published, the three calls below do nothing.
    return KFindInPages<CManager2d>(&CKYellowPages::GetManager2d);
}
} // namespace

void DODezedid::Shutdown2d()
{
    if (CManager2d* pManager = GraphicsManager2d())
        pManager->Shutdown();
}

void DODezedid::OnFontsChanged()
{
    if (CManager2d* pManager = GraphicsManager2d())
        pManager->OnFontsChanged();
}

void DODezedid::Clear2dFonts()
{
    if (CManager2d* pManager = GraphicsManager2d())
        pManager->ClearFonts();
}

void DODezedid::BlankDisplay(std::uint32_t a_uColour)
{
    if (KIsCallRecording())
        KRecordCall("Graphics.BlankDisplay(" + std::to_string(a_uColour) + ")");
    CScreen* pScreen = m_pRenderer ? m_pRenderer->GetScreen() : nullptr;
    if (!pScreen || !pScreen->GetMainCamera() || !pScreen->GetColourRaster())
        return;
    // The colour arrives with alpha in the top byte, then red, green and blue: 0xFF102030 gives
    // red 0x10, green 0x20, blue 0x30 and alpha 0xFF.
    const GfxRGBA oColour{std::uint8_t(a_uColour >> 16), std::uint8_t(a_uColour >> 8), std::uint8_t(a_uColour),
                          std::uint8_t(a_uColour >> 24)};
    GfxCameraClear(pScreen->GetMainCamera(), &oColour, 3);
    // Presented at once, so the blank picture does not wait for the next Update.
    pScreen->Present();
}
