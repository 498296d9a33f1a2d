/*
 * Drives a loading screen that stays animated while a load holds the main loop. Setup or
 * SetupWindow supplies the window tree, and Show makes it visible and subscribes to the main
 * window's progress redraws. Update waits out the fade, then runs the step callback or the load
 * itself, and the screen ends through FinishAfterLoad or a direct call to Finish. During the load,
 * OnProgressDraw is the path that moves the icon, the gauge and the audio. After Finish,
 * UpdateFadeOut lowers the opacity of a screen that is kept, and Unload drops the window pointers
 * and the subscription.
 */
#include "Game/FrontEnd/oCQ1LoadingScreen.h"

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Kernel/Time/oIClock.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oIRenderWindowMgr.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oWindowUiPass.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <algorithm>

namespace
{
oCQ1RootGs* LoadingRootState(oIGame* a_pGame)
{
    if (a_pGame == nullptr)
        return nullptr;
    return dynamic_cast<oCQ1RootGs*>(a_pGame->FindStateOfClass(oCQ1RootGs::GetStaticMetaClass()));
}

// Null when there is no window manager or the main window is not a GL one; ListenToProgress then
// subscribes to nothing.
oCGlRenderWindow* LoadingMainWindow()
{
    oIRenderWindowMgr* pWindows = oGetRenderWindowMgr();
    return pWindows ? dynamic_cast<oCGlRenderWindow*>(pWindows->GetMainRenderWindow()) : nullptr;
}

// The screen's rectangle: the game's UI desktop's default layer (the
// desktop itself has no size of its own: its layers are fitted to the
// window), else the desktop, else the parent.
oCIntRect LoadingScreenRect(const oIGame* a_pGame, const oCUIWindow* a_pParent)
{
    const oCGameUiDesktop* pDesktop = a_pGame ? a_pGame->GetUiDesktop() : nullptr;
    const oCUIWindow* pSize = pDesktop ? pDesktop->GetLayerWindow(-1) : nullptr;
    if (!pSize)
        pSize = pDesktop ? static_cast<const oCUIWindow*>(pDesktop) : a_pParent;
    // Only the size is taken; the origin is 0, 0. With nothing to measure the result is 0 by 0,
    // which Show takes as not laid out yet.
    return oCIntRect(0, 0, pSize ? pSize->m_iWidth : 0, pSize ? pSize->m_iHeight : 0);
}

// This is an engine-wide setting, not one of this screen: Show turns it on and Finish turns it
// off.
void SetShowLoadingProgress(bool a_bOn)
{
    oCEngineSettings::Get().GetValues().m_bShowLoadingProgress = a_bOn;
}
} // namespace

oCQ1LoadingScreen::oCQ1LoadingScreen() = default;

oCQ1LoadingScreen::~oCQ1LoadingScreen()
{
    // The subscription holds a raw pointer to this screen, so a redraw after its destruction would
    // reach freed memory.
    ListenToProgress(false);
}

bool oCQ1LoadingScreen::Setup(oCUIWindow* a_pParent, const char* a_pDescription, oIGame* a_pGame)
{
    m_pGame = a_pGame;
    const oCResourceRef oDescription(oSStringRef("Ui"),
                                     oSStringRef(a_pDescription ? a_pDescription : m_sDescriptionPath.GetText()),
                                     nullptr);
    // The root state may be absent; the description is then loaded without a scene.
    oCQ1RootGs* pRoot = LoadingRootState(a_pGame);
    const oCIntRect oRect = LoadingScreenRect(a_pGame, a_pParent);
    if (!GetHolder().LoadWindowDesc(pRoot ? &pRoot->GetScene() : nullptr, oDescription, a_pParent, oRect))
        return false;
    BindElements();
    return true;
}

bool oCQ1LoadingScreen::SetupWindow(oCUIWindow* a_pRoot, oIGame* a_pGame)
{
    m_pGame = a_pGame;
    oCQ1RootGs* pRoot = LoadingRootState(a_pGame);
    if (!GetHolder().AttachWindow(pRoot ? &pRoot->GetScene() : nullptr, a_pRoot))
        return false;
    BindElements();
    return true;
}

void oCQ1LoadingScreen::BindElements()
{
    oCUIWindow* pRoot = GetHolder().GetRootWindow();
    if (pRoot == nullptr)
        return;
    // Hidden until Show, whatever visibility the description gives it.
    pRoot->SetVisible(false, true);
    if (oCUIWindow* pTimer = pRoot->FindDescendant(m_sTimerLabel.GetText()))
        pTimer->SetVisible(false, true);
    m_pBackground = pRoot->FindTypedDescendant<oCUIPicture>("BG");
    m_pLoadingIcon = oQ1Menu::FindMenuElement(pRoot, "LOADING_ICON");
    m_pProgressBar = oQ1Menu::FindMenuElement(pRoot, "PROGRESS_BAR");
    m_pGauge = pRoot->FindTypedDescendant<oCUIGauge>("GAUGE");
    // Cleared first: an icon with fewer children than IconFrameCount leaves null slots, which
    // AdvanceIcon passes over. Children beyond that count are not used.
    std::fill(std::begin(m_apIconFrames), std::end(m_apIconFrames), nullptr);
    if (m_pLoadingIcon)
    {
        std::uint32_t uFrame = 0;
        for (oCUIWindow* pChild : m_pLoadingIcon->GetChildren())
        {
            if (uFrame == IconFrameCount)
                break;
            m_apIconFrames[uFrame++] = pChild;
        }
    }
    oQ1Menu::ShowLocalisedElement(pRoot, "LOGO");
}

void oCQ1LoadingScreen::Show(const oCResourceRef* a_pLevel, bool a_bFinishOnDemand, float a_fFadeTime)
{
    m_bFinishOnDemand = a_bFinishOnDemand;
    m_bShown = false;
    m_uDrawCount = 0;
    // Reset before the screen becomes visible, so that it does not open with the full gauge of the
    // last load.
    if (m_pGauge && m_pProgressBar)
    {
        m_pGauge->SetValue(0.0f);
        m_pProgressBar->SetVisible(m_bShowProgress, true);
    }
    // The base marks the screen shown and the root window visible; the fade
    // in starts from nothing.
    Activate();
    if (oCUIWindow* pRoot = GetHolder().GetRootWindow())
    {
        // A screen set up before the desktop was laid out (at the owner's
        // start) is fitted to it now.
        const oCIntRect oRect = LoadingScreenRect(m_pGame, pRoot->GetParent());
        // An empty rectangle would shrink the screen to nothing, and an unchanged size needs no
        // rebuild.
        if (!oRect.IsEmpty() && (oRect.m_i2Size.m_iX != pRoot->m_iWidth || oRect.m_i2Size.m_iY != pRoot->m_iHeight))
            GetHolder().Rebuild(oRect);
        if (a_fFadeTime != 0.0f)
        {
            pRoot->HideAndClosePopup();
            pRoot->SetFadeDuration(a_fFadeTime);
            pRoot->SetVisible(true, false);
        }
        else
            pRoot->SetVisible(true, true);
        GetHolder().BringToFront();
    }
    SetShowLoadingProgress(true);
    ListenToProgress(true);
    // The menu music moves to its loading part.
    oQ1Menu::SetFrontEndMusicParameter("music_sequence", LoadingMusicSequence);
    oCQ1RootGs* pRoot = LoadingRootState(m_pGame);
    if (oCQ1RootSettingsGo* pSettings = pRoot ? pRoot->GetRootSettings() : nullptr; pSettings && m_pBackground)
    {
        m_pRootSettings = pSettings;
        // Held in a member so that the picture stays referenced while the background window uses
        // it; Unload releases it.
        m_rBackground = pSettings->GetLoadingPicture(a_pLevel);
        if (!m_rBackground.IsEmpty())
            m_rBackground.Resolve();
        m_pBackground->SetTexture(m_rBackground.GetResource());
    }
    // Clears what an earlier run left behind. A fade out still in progress stops, and Update can
    // work again, since it does nothing but add up time while m_bFinishRequested is set.
    m_bFinishing = false;
    m_bFinishRequested = false;
    m_fElapsed = 0.0f;
    // The load holds the loop, so it must not begin before the fade in has ended. A fade of 0.5
    // seconds puts the start at 0.5 plus ShowDelayExtraSeconds.
    m_fShowDelay = a_fFadeTime + ShowDelayExtraSeconds;
}

// Returns false while the screen is inactive, still waiting or already asked to finish. It returns
// true when the wait is over, including the call that finishes the screen.
bool oCQ1LoadingScreen::Update(float a_fFrameTime)
{
    if (!IsActive())
        return false;
    if (m_bFinishRequested)
    {
        m_fElapsed += a_fFrameTime;
        return false;
    }
    const float fTime = m_fElapsed + a_fFrameTime;
    if (!(fTime > m_fShowDelay))
    {
        m_fElapsed = fTime;
        return false;
    }
    // Runs once per Show. The root is made visible at once, so the view is fully covered before
    // the load starts.
    if (!m_bShown)
    {
        m_bShown = true;
        if (oCUIWindow* pRoot = GetHolder().GetRootWindow())
            pRoot->SetVisible(true, true);
        m_uIconFrame = 0;
        // In callback mode Start is not called here but further on, once m_bAllowFinish permits
        // it.
        if (m_bUseStepCallback)
        {
            if (m_oStepCallback.m_pfnStep)
                m_oStepCallback.m_pfnStep(m_oStepCallback.m_pUser, a_fFrameTime);
        }
        else
        {
            // The load runs here: the half second counts from its start.
            m_iLoadStart = oGetClock().NowMicroseconds();
            Start(m_pStartArgument);
        }
    }
    // With m_bFinishOnDemand set this is skipped, and the screen stays up until Finish is called
    // from outside.
    if (!m_bFinishOnDemand && m_bAllowFinish)
    {
        FinishAfterLoad();
        return true;
    }
    if (m_bUseStepCallback && m_bAllowFinish)
        Start(m_pStartArgument);
    return true;
}

// Pads a quick load to MinimumLoadMicroseconds. In callback mode the time measured is that of the
// Start call below; otherwise the load already ran in Update, which left its start in
// m_iLoadStart. With neither, the time counts from this call, so nearly the whole minimum is
// waited.
void oCQ1LoadingScreen::FinishAfterLoad()
{
    oIClock& rClock = oGetClock();
    std::int64_t iBegin = rClock.NowMicroseconds();
    if (m_bUseStepCallback)
        Start(m_pStartArgument);
    else if (m_iLoadStart >= 0)
        iBegin = m_iLoadStart;
    // Used up here, so that a later finish does not measure from an old load.
    m_iLoadStart = -1;
    const std::int64_t iEnd = rClock.NowMicroseconds();
    // A clock that went back counts as no time taken; the pad is never
    // longer than the minimum itself.
    const std::int64_t iTaken = std::max<std::int64_t>(iEnd - iBegin, 0);
    if (iTaken < MinimumLoadMicroseconds)
    {
        // Whole milliseconds, to the nearest (a half rounds down).
        const std::int64_t iMilliseconds = (MinimumLoadMicroseconds - iTaken + 499) / 1000;
        // With 299,501 microseconds left the sum is 300,000 / 1000 = 300 milliseconds; 299,500
        // gives 299, and 500 or fewer gives 0 and no sleep. The sleep blocks the calling thread.
        if (iMilliseconds > 0)
            rClock.SleepMicroseconds(iMilliseconds * 1000);
    }
    Finish();
}

// Counts down the rest after a full cycle, then the time of the current frame, and changes frame
// only when both are 0. The call that uses up a timer returns without a change: with 0.05 seconds
// left and calls of 0.03, the timer goes to 0.02, then to 0, and the third call changes the frame.
// Time left over is not carried on.
void oCQ1LoadingScreen::AdvanceIcon(float a_fDelta)
{
    if (m_fCyclePause > 0.0f)
    {
        m_fCyclePause = std::max(m_fCyclePause - a_fDelta, 0.0f);
        return;
    }
    if (m_fFrameTime > 0.0f)
    {
        m_fFrameTime = std::max(m_fFrameTime - a_fDelta, 0.0f);
        return;
    }
    ++m_uIconFrame;
    oCUIWindow* pPrevious = m_apIconFrames[m_uPrevIconFrame % IconFrameCount];
    // Past the last frame the icon returns to frame 0 with a fade and rests; inside a cycle the
    // next frame appears at once.
    if (m_uIconFrame >= IconFrameCount)
    {
        m_uIconFrame = 0;
        if (pPrevious)
            pPrevious->SetVisible(false, false);
        if (m_apIconFrames[0])
            m_apIconFrames[0]->SetVisible(true, false);
        m_fCyclePause = IconCycleRestSeconds;
    }
    else
    {
        if (pPrevious)
            pPrevious->HideAndClosePopup();
        if (m_apIconFrames[m_uIconFrame])
            m_apIconFrames[m_uIconFrame]->SetVisible(true, true);
    }
    m_uPrevIconFrame = m_uIconFrame;
    // Set after a wrap too, so frame 0 stands for the rest plus one frame time.
    m_fFrameTime = IconFrameSeconds;
}

void oCQ1LoadingScreen::Draw(std::int64_t a_iMicroseconds, float a_fProgress, std::int32_t a_iScreenWidth,
                             std::int32_t a_iScreenHeight)
{
    if (!IsActive())
        return;
    // Redraws come at the pace of the load. The cap keeps one long gap from counting as more than
    // MaxDrawDeltaSeconds, and a negative time counts as 0.
    const float fDelta = std::clamp(float(a_iMicroseconds) * 1e-6f, 0.0f, MaxDrawDeltaSeconds);
    if (!m_bFinishing)
    {
        AdvanceIcon(fDelta);
        // Sound goes on playing while the load holds the frame loop.
        if (auto* pAudio = dynamic_cast<oCFModModule*>(oIAudioModule::GetInstance()))
            if (oCAudioStudioSystem* pStudio = pAudio->GetStudioSystem())
                (void)pStudio->Update(); // the screen is not the audio's: it goes on
    }
    ++m_uDrawCount;
    // Progress beyond ProgressPerGauge stays at a full gauge.
    if (m_pGauge && m_bShowProgress)
        m_pGauge->SetValue(std::clamp(a_fProgress / ProgressPerGauge, 0.0f, 1.0f));
    // The base centres the root window in the size it is given, in its
    // parent's coordinates: a parent of its own (the desktop's layer, which
    // the desktop already placed in the window, letterboxed) is the size to
    // centre in, or the screen would be pushed off by the layer's offset.
    const oCUIWindow* pParent = GetHolder().GetRootWindow() ? GetHolder().GetRootWindow()->GetParent() : nullptr;
    if (pParent && pParent->m_iWidth > 0 && pParent->m_iHeight > 0)
        oCGameLoadingScreen::Draw(a_iMicroseconds, pParent->m_iWidth, pParent->m_iHeight);
    else
        oCGameLoadingScreen::Draw(a_iMicroseconds, a_iScreenWidth, a_iScreenHeight);
}

bool oCQ1LoadingScreen::Draw(std::int64_t a_iFrameMicroseconds, std::int32_t a_iScreenWidth,
                             std::int32_t a_iScreenHeight)
{
    // Read before drawing, so the result tells whether this call had an active screen to draw.
    // This overload knows no progress and passes 0.
    const bool bActive = IsActive();
    Draw(a_iFrameMicroseconds, 0.0f, a_iScreenWidth, a_iScreenHeight);
    return bActive;
}

void oCQ1LoadingScreen::Finish()
{
    m_bFinishRequested = true;
    m_bFinishing = true;
    // Unsubscribed before End, so that no further progress redraw reaches a screen that is ending.
    ListenToProgress(false);
    SetShowLoadingProgress(false);
    if (m_pGauge && m_bShowProgress)
        m_pGauge->SetValue(1.0f);
    oCGameLoadingScreen::End();
    // A kept screen is made visible again after End so that there is something to fade. The flag
    // makes the next UpdateFadeOut call leave the opacity alone.
    if (m_bKeepAfterFinish)
    {
        if (oCUIWindow* pRoot = GetHolder().GetRootWindow())
            pRoot->SetVisible(true, true);
        m_bSkipFadeStep = true;
    }
}

void oCQ1LoadingScreen::UpdateFadeOut(float a_fFrameTime)
{
    // Without application focus the fade stands still, and it goes on once the focus is back.
    if (!m_bFinishing || m_pGame == nullptr || !oHasApplicationFocus())
        return;
    oCUIWindow* pRoot = GetHolder().GetRootWindow();
    if (pRoot && pRoot->m_fAlpha > 0.0f && !m_bSkipFadeStep)
    {
        // The lower bound ends the fade exactly: an alpha of 0.3 with a step of 0.4 becomes 0, not
        // -0.1, and the same call hides the root and clears m_bFinishing.
        pRoot->SetAlpha(std::max(pRoot->m_fAlpha - a_fFrameTime * FadeOutPerSecond, 0.0f));
        if (pRoot->m_fAlpha <= 0.0f)
        {
            m_bFinishing = false;
            pRoot->SetVisible(false, true);
        }
        return;
    }
    m_bSkipFadeStep = false;
}

void oCQ1LoadingScreen::Unload()
{
    // These point into the window tree, so they are dropped before Close takes the screen down.
    // Code that draws or shows the screen tests them for null.
    m_pBackground = nullptr;
    m_pLoadingIcon = nullptr;
    m_pProgressBar = nullptr;
    m_pGauge = nullptr;
    std::fill(std::begin(m_apIconFrames), std::end(m_apIconFrames), nullptr);
    ListenToProgress(false);
    m_rBackground.ReleaseResource();
    m_pRootSettings = nullptr;
    oCGameLoadingScreen::Close();
    m_bFinishing = false;
    m_bShown = false;
}

void oCQ1LoadingScreen::ListenToProgress(bool a_bListen)
{
    oCGlRenderWindow* pWindow = LoadingMainWindow();
    // Compares with the window subscribed to earlier, since the main window may have changed
    // between the two calls.
    if (!a_bListen && pWindow != m_pProgressWindow)
    {
        // The window it listened to is gone: nothing to leave.
        m_pProgressWindow = nullptr;
        return;
    }
    // A repeated request for the same window stops here; a second subscription would run the
    // redraw twice.
    if (pWindow == nullptr || (a_bListen && m_pProgressWindow == pWindow))
        return;
    if (a_bListen)
    {
        ListenToProgress(false);
        oSubscribeCallback(pWindow->m_oProgressDrawEvent, this, &oCQ1LoadingScreen::OnProgressDraw);
        m_pProgressWindow = pWindow;
    }
    else
    {
        // Must name the same event, object and function as the subscription, or the entry is not
        // found.
        oUnsubscribeCallback(pWindow->m_oProgressDrawEvent, this, &oCQ1LoadingScreen::OnProgressDraw);
        m_pProgressWindow = nullptr;
    }
}

// Called by the window during the load, with the screen as the user pointer. Without a window the
// size stays 0 by 0, and Draw can then only take a usable size from the root's parent.
std::intptr_t oCQ1LoadingScreen::OnProgressDraw(void* a_pScreen, void* a_pDraw)
{
    const auto& rDraw = *static_cast<const oCGlRenderWindow::oSProgressDraw*>(a_pDraw);
    std::int32_t iWidth = 0, iHeight = 0;
    if (rDraw.m_pWindow)
        rDraw.m_pWindow->GetClientSize(iWidth, iHeight);
    auto* pScreen = static_cast<oCQ1LoadingScreen*>(a_pScreen);
    pScreen->Draw(rDraw.m_iElapsed, rDraw.m_fPosition, iWidth, iHeight);
    // The load holds the frame loop: the window's UI, with the screen in
    // front, is drawn here or the redraw shows nothing.
    oCUIDesktop* pDesktop = rDraw.m_pWindow ? rDraw.m_pWindow->GetDesktop() : nullptr;
    if (pScreen->IsActive() && pDesktop && pDesktop->IsVisible())
        oRenderWindowUi(pDesktop, oCInt2(iWidth, iHeight), rDraw.m_pWindow, nullptr);
    return 0;
}
