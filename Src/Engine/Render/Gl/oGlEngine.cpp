#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oGlDockWindows.h"
#include "Engine/Application/oRunStatus.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oScreenshot.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oWatermarkOverlay.h"
#include "Engine/Render/Gl/oWindowUiPass.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"
#include "Engine/Application/oIEngineGame.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Platform/System/oPlatformSystem.h"
#include "Common/Files/oCArchive.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Platform/Window/oPlatformDisplay.h"
#include "Platform/Window/oPlatformGlu.h"
#include "Platform/Window/oPlatformWindow.h"

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oGlEngine, oGlEngine::ClassId, oIEngine, oEMetaRoute::Virtual)

namespace oGlEngineImpl
{
bool PlatformSwapInterval(int32_t a_iInterval)
{
    return oPlatformSetSwapInterval(a_iInterval);
}

// The engine whose frames the installed capture answers (null: none).
constinit oGlEngine* s_pFrameCaptureEngine = nullptr;

bool CaptureLastFrame(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb)
{
    return s_pFrameCaptureEngine != nullptr && s_pFrameCaptureEngine->CopyLastFrame(a_puWidth, a_puHeight, a_ppRgb);
}
// The published main view goes with the engine's reference to it.
void ReleaseMainView(oCGfxView*& a_rpView)
{
    if (a_rpView != nullptr && oGetMainRenderView() == a_rpView)
        oSetMainRenderView(nullptr);
    oCRefCountObject::ReleaseAndClear(&a_rpView);
}
} // namespace oGlEngineImpl

bool oIsEngineWindowInForeground()
{
    oIEngine* pEngine = oGetEngine();
    if (pEngine == nullptr)
        return false;
    void* pFocus = oPlatformGetFocusWindowHandle();
    // SDL's offscreen and dummy drivers give no window the keyboard focus:
    // headless, the main window counts as in front, or everything that
    // waits for the focus (the game's frame, the input gate, fades) would
    // wait for ever.
    if (pFocus == nullptr && oPlatformIsHeadless())
        return pEngine->GetMainRenderWindow() != nullptr;
    if (pFocus == nullptr)
        return false;
    for (oIRenderWindow* pWindow : pEngine->GetRenderWindows())
    {
        const oCGlRenderWindow* pGlWindow = dynamic_cast<const oCGlRenderWindow*>(pWindow);
        if (pGlWindow != nullptr && pGlWindow->GetHandle() == pFocus)
            return true;
    }
    return false;
}

oGlEngine::oGlEngine()
{
    m_pfnSwapInterval = &oGlEngineImpl::PlatformSwapInterval;
}

void oRenderViewThroughPipeline(oIRenderModule& /*a_rModule*/, oCGfxView& a_rView)
{
    if (oCRenderPipeline* pPipeline = a_rView.GetPipeline())
        pPipeline->Render(a_rView);
}

oGlEngine::~oGlEngine()
{
    oRemoveGlDockWindowCalls(this);
    RemoveFrameCapture();
    oGlEngineImpl::ReleaseMainView(m_pMainView);
    DestroyRenderModule();
}

oGlEngine::oFnSwapInterval oGlEngine::SetSwapIntervalFunction(oFnSwapInterval a_pfnFunction)
{
    const oFnSwapInterval pfnOld = m_pfnSwapInterval;
    m_pfnSwapInterval = a_pfnFunction != nullptr ? a_pfnFunction : &oGlEngineImpl::PlatformSwapInterval;
    return pfnOld;
}

oCGlRenderWindow* oGlEngine::CreateRenderWindow(int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen,
                                                const char* a_pDisplay, bool a_bResizable, bool a_bSecondary)
{
    oCGlRenderWindow* pWindow = new oCGlRenderWindow;
    pWindow->Create(m_pUIManager, a_iWidth, a_iHeight, a_bFullScreen, a_pDisplay, a_bResizable, a_bSecondary);
    AddRenderWindow(pWindow);
    return pWindow;
}

void oGlEngine::DestroyRenderWindow(oIRenderWindow* a_pWindow)
{
    if (oCGlRenderWindow* pGlWindow = dynamic_cast<oCGlRenderWindow*>(a_pWindow))
    {
        m_oTranslator.Forget(pGlWindow->GetId());
        pGlWindow->DestroyNativeWindow();
    }
    delete a_pWindow;
}

void oGlEngine::CreateRenderModule()
{
    if (m_pRenderModule == nullptr)
        m_pRenderModule = new oCGlslRenderModule;
}

void oGlEngine::DestroyRenderModule()
{
    delete m_pRenderModule;
    m_pRenderModule = nullptr;
}

void oGlEngine::OnStart()
{
    oCEngineSettings::Get().GetSettingsFilePath();
    oSetFocusQuery(&oIsEngineWindowInForeground);
    if (const char* pPath = oGetCommandLineValue("-saveframe="))
        m_sFrameCapturePath = pPath;
    // "-saveframeat=<n>": the frame kept is the n-th drawn (1 to 1000; the
    // entry object refuses any other value before the engine starts but the
    // state form, whose frame the main frame listener picks).
    const char* pAt = oGetCommandLineValue("-saveframeat=");
    if (!oParseSaveFrameAt(pAt, m_uFrameCaptureAt))
        m_uFrameCaptureAt = pAt != nullptr ? 0 : 1;
}

void oGlEngine::OnStop()
{
    oGlEngineImpl::ReleaseMainView(m_pMainView);
    oSetFocusQuery(nullptr);
}

void oGlEngine::StartRendering()
{
    const bool bFullScreen = m_bFullscreen && !m_bWindowed;
    oCGlRenderWindow* pMain =
        CreateRenderWindow(int32_t(m_uWindowWidth), int32_t(m_uWindowHeight), bFullScreen,
                           m_sDisplayName.IsEmpty() ? nullptr : m_sDisplayName.GetText(), true, false);
    pMain->SetTitle(m_sName.IsEmpty() ? "Trabex" : m_sName.GetText());
    // Nobody can see or close an unseen window: the run keeps its first
    // frame beside the program and ends.
    if (m_sFrameCapturePath.IsEmpty() && oPlatformIsHeadless())
    {
        std::string sFolder;
        if (oPlatformGetExecutablePath(sFolder) && sFolder.find_last_of('/') != std::string::npos)
            sFolder.erase(sFolder.find_last_of('/'));
        else
            sFolder.assign(1, '.');
        m_sFrameCapturePath = (sFolder + "/" + HeadlessFrameFileName).c_str();
    }
    pMain->MakeCurrent();
    m_oModules.StartWindowed();
    // The game builds its scene layer into the main view's pipeline; the
    // layers are then put in drawing order.
    oCGfxView* pView = pMain->GetView();
    if (pView != nullptr)
    {
        if (m_pGame != nullptr)
            m_pGame->CreateSceneLayer(pView, 0);
        if (oCRenderPipeline* pPipeline = pView->GetPipeline())
            pPipeline->BuildRenderOrder();
    }
    oHasAnisotropicFiltering();
    // The main view renders into the window's own frame buffer.
    oGlEngineImpl::ReleaseMainView(m_pMainView);
    if (pView != nullptr)
    {
        pView->AddReference();
        m_pMainView = pView;
        oSetMainRenderView(pView);
        oDrawViewToDefaultFramebuffer(*pView);
    }
    oSArchiveManager::Get().FindArchive(oSStringRef("shaders"), true);
    oPlatformGluCreateQuadrics();
    m_vLastFrame.Clear();
    m_uLastFrameWidth = m_uLastFrameHeight = 0;
    oGlEngineImpl::s_pFrameCaptureEngine = this;
    oSetFrameCapture(&oGlEngineImpl::CaptureLastFrame);
    // The engine's watermarks are drawn over every frame from now on.
    oRegisterWatermarkOverlay(true);
    // Docks torn off float in render windows of this engine.
    oInstallGlDockWindowCalls(this);
}

void oGlEngine::StopRendering()
{
    oRemoveGlDockWindowCalls(this);
    oRegisterWatermarkOverlay(false);
    RemoveFrameCapture();
    oPlatformGluDeleteQuadrics();
}

void oGlEngine::RemoveFrameCapture()
{
    if (oGlEngineImpl::s_pFrameCaptureEngine == this)
    {
        oGlEngineImpl::s_pFrameCaptureEngine = nullptr;
        oSetFrameCapture(nullptr);
    }
    m_vLastFrame.Clear();
    m_uLastFrameWidth = m_uLastFrameHeight = 0;
}

void oGlEngine::KeepLastFrame(int32_t a_iWidth, int32_t a_iHeight)
{
    const uint64_t uBytes = a_iWidth > 0 && a_iHeight > 0 ? uint64_t(a_iWidth) * uint64_t(a_iHeight) * 4u : 0;
    if (uBytes == 0 || uBytes > 0xFFFFFFFFu)
    {
        m_uLastFrameWidth = m_uLastFrameHeight = 0;
        return;
    }
    m_vLastFrame.Resize(uint32_t(uBytes)); // keeps the storage of an equal size
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, a_iWidth, a_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_vLastFrame.Data());
    m_uLastFrameWidth = uint32_t(a_iWidth);
    m_uLastFrameHeight = uint32_t(a_iHeight);
}

bool oGlEngine::CopyLastFrame(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb) const
{
    if (a_puWidth == nullptr || a_puHeight == nullptr || a_ppRgb == nullptr || m_uLastFrameWidth == 0 ||
        m_uLastFrameHeight == 0)
        return false;
    const size_t uWidth = m_uLastFrameWidth, uHeight = m_uLastFrameHeight;
    uint8_t* pRgb = new (std::nothrow) uint8_t[uWidth * uHeight * 3];
    if (pRgb == nullptr)
        return false;
    // Read-backs arrive bottom row first, with alpha.
    for (size_t uRow = 0; uRow < uHeight; ++uRow)
    {
        const uint8_t* pSource = m_vLastFrame.Data() + (uHeight - 1 - uRow) * uWidth * 4;
        uint8_t* pTarget = pRgb + uRow * uWidth * 3;
        for (size_t x = 0; x < uWidth; ++x)
        {
            pTarget[x * 3 + 0] = pSource[x * 4 + 0];
            pTarget[x * 3 + 1] = pSource[x * 4 + 1];
            pTarget[x * 3 + 2] = pSource[x * 4 + 2];
        }
    }
    *a_puWidth = m_uLastFrameWidth;
    *a_puHeight = m_uLastFrameHeight;
    *a_ppRgb = pRgb;
    return true;
}

uint32_t oPreloadShaderDescriptions()
{
    oCArchive* pArchive = oSArchiveManager::Get().FindArchive(oSStringRef("shaders"), true);
    if (pArchive == nullptr)
        return 0;
    // The names first: loading a shader may add entries (its companions).
    oCTVector<oCString> vsNames;
    for (oSArchiveEntry* pEntry : pArchive->GetEntries())
        if (pEntry->m_sName.EndsWithNoCase(oSStringRef(".px.ot")))
            vsNames.Add(pEntry->m_sName);
    for (const oCString& rsName : vsNames)
    {
        oCTResourcePtr<oIResource> pHolder;
        oCResourceRef::Resolve(oCResourceRef(oSStringRef("shaders"), rsName, oCShader::GetStaticMetaClass()),
                               oCShader::GetStaticMetaClass(), pHolder, nullptr);
    }
    return vsNames.Count();
}

void oDrawViewToDefaultFramebuffer(oCGfxView& a_rView)
{
    if (a_rView.m_uApiHandle != 0 && !a_rView.m_bApiHandleNotOwned)
        a_rView.ReleaseApiObject();
    a_rView.m_uApiHandle = 0;
    a_rView.m_bApiHandleNotOwned = true;
}

void oGlEngine::ListScreenNames(oCTVector<oCString>& a_rvOut) const
{
    std::vector<oSDisplayMonitor> vDisplays;
    oEnumDisplayMonitors(vDisplays);
    for (const oSDisplayMonitor& rDisplay : vDisplays)
        a_rvOut.Add(oCString(oSStringRef(rDisplay.m_sAdapterDeviceName)));
}

bool oGlEngine::HasMainWindow() const
{
    return GetMainGlWindow() != nullptr;
}

void oGlEngine::SetMainWindowTitle(const char* a_pTitle)
{
    if (oCGlRenderWindow* pMain = GetMainGlWindow())
        pMain->SetTitle(a_pTitle);
}

bool oGlEngine::HasFocus() const
{
    return oIsEngineWindowInForeground();
}

oCGlRenderWindow* oGlEngine::GetMainGlWindow() const
{
    return dynamic_cast<oCGlRenderWindow*>(GetMainRenderWindow());
}

void oGlEngine::DispatchMessage(void* a_pEngine, const oSWindowEvent& a_rEvent)
{
    oGlEngine* pEngine = static_cast<oGlEngine*>(a_pEngine);
    oIRenderWindow* pTarget = a_rEvent.m_uWindowId != 0 ? pEngine->FindRenderWindow(a_rEvent.m_uWindowId)
                                                        : pEngine->GetMainRenderWindow();
    if (oCGlRenderWindow* pWindow = dynamic_cast<oCGlRenderWindow*>(pTarget))
        pWindow->HandleEvent(a_rEvent);
}

void oGlEngine::PumpMessages()
{
    // Windows closed by their messages are released when the pump ends.
    const bool bWasInside = m_bInsideMessagePump;
    m_bInsideMessagePump = true;
    oPlatformPumpEvents(m_oTranslator, &oGlEngine::DispatchMessage, this);
    m_bInsideMessagePump = bWasInside;
    // The last thing done: nothing of the engine follows.
    if (!bWasInside)
        (void)CarryOutQueuedReleases();
}

oCGlRenderWindow* oGlEngine::FollowMouseFocus(void* a_pUnderMouse)
{
    if (m_pUIManager == nullptr || m_pUIManager->m_iFocusFollowsMouse == 0 || a_pUnderMouse == nullptr)
        return nullptr;
    for (oIRenderWindow* pWindow : m_vpRenderWindows)
    {
        oCGlRenderWindow* pGlWindow = dynamic_cast<oCGlRenderWindow*>(pWindow);
        if (pGlWindow != nullptr && pGlWindow->GetHandle() == a_pUnderMouse)
        {
            if (pGlWindow->HasFocus())
                return nullptr;
            pGlWindow->TakeFocus();
            return pGlWindow;
        }
    }
    return nullptr;
}

void oGlEngine::RequestRedrawAll()
{
    for (oIRenderWindow* pWindow : m_vpRenderWindows)
        if (oCGlRenderWindow* pGlWindow = dynamic_cast<oCGlRenderWindow*>(pWindow))
            pGlWindow->RequestRedraw();
}

bool oGlEngine::UpdateFrame(const oSTime& a_rTime)
{
    if (m_bSuspended)
        return false;
    PumpMessages();
    if (m_pUIManager != nullptr && m_pUIManager->m_iFocusFollowsMouse != 0)
        FollowMouseFocus(oPlatformGetMouseWindowHandle());
    if (m_bQuitRequested)
        return false;
    // The swap interval follows "VSync" once per change; a refused change
    // is tried again next frame.
    const int32_t iWanted = oCEngineSettings::Get().GetValues().m_bVSync ? 1 : 0;
    if (m_iSwapIntervalState != iWanted && m_pfnSwapInterval(iWanted))
        m_iSwapIntervalState = iWanted;
    if (oCGlRenderWindow* pMain = GetMainGlWindow())
        pMain->MakeCurrent();
    return oIEngine::Update(a_rTime);
}

bool oGlEngine::Update(const oSTime& a_rTime)
{
    const bool bResult = UpdateFrame(a_rTime);
    if (m_bSkipRender)
        m_bSkipRender = false;
    else
        RenderAllWindows();
    return bResult;
}

void oGlEngine::RenderAllWindows()
{
    oCGlRenderWindow* pMain = GetMainGlWindow();
    std::optional<oCLifeGuard> oMainPlace;
    if (pMain != nullptr)
        oMainPlace.emplace(pMain->GetEnginePlace());
    // The main view, the UI passes and the frame listener call out: they may
    // close windows (outside the pump a release destroys at once), open
    // others (drawn from the next frame on) or destroy the engine. Every
    // window visited was in the list when the walk began, as the main one
    // was, so comparing with it by address names the main window.
    const auto fnRestoreMain = [&]() {
        if (oMainPlace && oMainPlace->IsAlive())
            pMain->MakeCurrent();
    };
    (void)oWalkLifeGuarded(
        m_vpRenderWindows.Data(), m_vpRenderWindows.Count(), GetLife(),
        [](oIRenderWindow& a_rWindow) -> const oCLifeAnchor& { return a_rWindow.GetEnginePlace(); },
        [&](oIRenderWindow& a_rBase) -> bool {
            oCGlRenderWindow* pWindow = dynamic_cast<oCGlRenderWindow*>(&a_rBase);
            if (pWindow == nullptr || !pWindow->HasNativeWindow())
                return true;
            const oCLifeGuard oEngine(GetLife());
            const oCLifeGuard oPlace(pWindow->GetEnginePlace());
            // False when the window left: the walk goes on unless the engine went.
            const auto fnStays = [&]() {
                if (oPlace.IsAlive() && oEngine.IsAlive())
                    return true;
                if (oEngine.IsAlive())
                    fnRestoreMain();
                return false;
            };
            const bool bMain = pWindow == pMain;
            pWindow->MakeCurrent();
            int32_t iWidth = 0, iHeight = 0;
            pWindow->GetClientSize(iWidth, iHeight);
            if (bMain && m_pRenderModule != nullptr)
            {
                // Windows made without StartRendering (tools, tests) draw their
                // own view.
                oCGfxView* pView = m_pMainView != nullptr ? m_pMainView : pWindow->GetView();
                if (pView != nullptr)
                    oRenderViewThroughPipeline(*m_pRenderModule, *pView);
                if (!fnStays())
                    return oEngine.IsAlive();
            }
            oCUIDesktop* pDesktop = pWindow->GetDesktop();
            // The pass brackets its own 2D drawing (desktop, overlays, tooltip).
            if (m_pRenderModule != nullptr && pDesktop != nullptr && pDesktop->IsVisible())
            {
                oRenderWindowUi(pDesktop, oCInt2(iWidth, iHeight), pWindow, nullptr);
                if (!fnStays())
                    return oEngine.IsAlive();
            }
            pWindow->Flush();
            // A loading screen holds the saved frame back until it went.
            const bool bAsked = bMain && AskMainFrameListener(false);
            if (bMain && !fnStays())
                return oEngine.IsAlive();
            if (bMain && !m_sFrameCapturePath.IsEmpty() && !m_bFrameCaptured &&
                (bAsked || (m_uFrameCaptureAt != 0 && !oIsFrameCaptureHeld() && ++m_uFramesBeforeCapture >= m_uFrameCaptureAt)))
                CaptureFrame();
            if (bMain && oGlEngineImpl::s_pFrameCaptureEngine == this && oIsFrameCaptureWanted())
                KeepLastFrame(iWidth, iHeight);
            pWindow->Present();
            fnRestoreMain();
            return true;
        });
}

void oGlEngine::SetMainFrameListener(oFnMainFrameDrawn a_pfnListener, void* a_pUser)
{
    m_pfnMainFrameListener = a_pfnListener;
    m_pMainFrameListenerUser = a_pfnListener != nullptr ? a_pUser : nullptr;
}

bool oGlEngine::AskMainFrameListener(bool a_bInsideLoad)
{
    // The listener is asked about every frame, wanted or not: it counts them.
    const bool bWanted = m_pfnMainFrameListener != nullptr && m_pfnMainFrameListener(m_pMainFrameListenerUser, a_bInsideLoad);
    return bWanted && !m_sFrameCapturePath.IsEmpty() && !m_bFrameCaptured;
}

void oGlEngine::OnLoadingFrameDrawn()
{
    if (AskMainFrameListener(true))
        CaptureFrame();
}

void oGlEngine::CaptureFrame()
{
    m_bFrameCaptured = true;
    oCTVector<uint8_t> vPixels;
    oCInt2 oSize;
    if (m_pRenderModule != nullptr)
        m_pRenderModule->ReadBackBuffer(vPixels, oSize);
    const bool bWritten = oWriteRgbaPng(m_sFrameCapturePath.GetText(), vPixels.Data(), uint32_t(oSize.m_iX),
                                        uint32_t(oSize.m_iY));
    if (bWritten)
    {
        const uint8_t* p = vPixels.Data() + (uint32_t(oSize.m_iY / 2) * uint32_t(oSize.m_iX) + uint32_t(oSize.m_iX / 2)) * 4u;
        std::printf("Saved a %dx%d frame to %s; centre pixel %u %u %u %u\n", oSize.m_iX, oSize.m_iY,
                    m_sFrameCapturePath.GetText(), p[0], p[1], p[2], p[3]);
    }
    else
    {
        // The run ends with the fault exit code: a caller waiting for the
        // file must not take the run for a success.
        const std::string sLine = std::string("Could not save the frame to ") + m_sFrameCapturePath.GetText();
        oReportRunFault(sLine.c_str());
    }
    std::fflush(stdout);
    RequestQuit(false);
}

bool oWriteRgbaPng(const char* a_pPath, const uint8_t* a_pPixels, uint32_t a_uWidth, uint32_t a_uHeight)
{
    if (a_pPath == nullptr || a_pPixels == nullptr || a_uWidth == 0 || a_uHeight == 0)
        return false;
    FILE* pFile = std::fopen(a_pPath, "wb");
    if (pFile == nullptr)
        return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
    bool bOk = pInfo != nullptr;
    if (bOk && setjmp(png_jmpbuf(pPng)) == 0)
    {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, a_uWidth, a_uHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        for (uint32_t uRow = 0; uRow < a_uHeight; ++uRow)
        {
            // Read-backs arrive bottom row first.
            const uint8_t* pRow = a_pPixels + size_t(a_uHeight - 1 - uRow) * a_uWidth * 4u;
            png_write_row(pPng, const_cast<png_bytep>(pRow));
        }
        png_write_end(pPng, nullptr);
    }
    else
        bOk = false;
    png_destroy_write_struct(&pPng, pInfo != nullptr ? &pInfo : nullptr);
    return std::fclose(pFile) == 0 && bOk;
}
