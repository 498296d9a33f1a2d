/*
 * Keeps a window up while a load runs through the start callback, then hides it. Show and
 * ShowWindow give the holder a window and activate the screen; Draw centres and updates it, and
 * Update runs the load once the minimum display time is nearly over, then ends the screen. The
 * shown mark is shared by all instances and changes together with the hold on frame capture:
 * Activate sets both, and End clears both, as does Close on an active screen.
 */
#include "Engine/Game/oCGameLoadingScreen.h"

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <algorithm>
#include <cstring>

namespace
{
bool s_bLoadingScreenShown = false;
} // namespace

oCGameLoadingScreen::oCGameLoadingScreen()
{
    m_sDescriptionPath.AssignCStr("Menus\\LoadingScreen.level.ot");
    m_sTimerLabel.AssignCStr("DEBUG_TIMER");
}

oCGameLoadingScreen::~oCGameLoadingScreen() = default;

void oCGameLoadingScreen::Close()
{
    m_oHolder.UnloadWindowDesc();
    // A screen closed while it is up is gone as well: the marks would
    // otherwise stay set (and hold a saved frame back) for good.
    if (m_bActive)
    {
        s_bLoadingScreenShown = false;
        oSetFrameCaptureHeld(false);
    }
    m_bActive = false;
    m_uRunTime = 0;
}

bool oCGameLoadingScreen::Update(float a_fFrameTime)
{
    if (!m_bActive)
        return false;
    m_fElapsed += a_fFrameTime;
    // The test looks one frame ahead: with a minimum of 0.9 and frames of 0.25 seconds, the load
    // starts at 0.75, because 1.0 would pass the minimum.
    if (!(m_fElapsed + a_fFrameTime > m_fMinimumDisplayTime))
        return false;
    if (m_bNoPadding)
    {
        Start(m_pStartArgument);
    }
    else
    {
        oIClock& rClock = oGetClock();
        const int64_t iBegin = rClock.NowMicroseconds();
        Start(m_pStartArgument);
        const int64_t iTaken = rClock.NowMicroseconds() - iBegin;
        // Pads a short load to the minimum step: a load of 120000 microseconds with a minimum of
        // 500000 sleeps 380000. A negative time, from a clock that went back, adds no sleep.
        if (iTaken >= 0 && iTaken < m_iMinimumStepMicroseconds)
            rClock.SleepMicroseconds(m_iMinimumStepMicroseconds - iTaken);
    }
    // The load ran once: the screen ends either way, so the next update does
    // not run it again.
    End();
    return true;
}

void oCGameLoadingScreen::Hide()
{
    End();
}

bool oCGameLoadingScreen::Draw(int64_t a_iFrameMicroseconds, int32_t a_iScreenWidth, int32_t a_iScreenHeight)
{
    if (!m_bActive)
        return false;
    // A long load between two draws would otherwise reach the window as one huge time step.
    const float fDelta = std::clamp(float(a_iFrameMicroseconds) * 1e-6f, 0.0f, MaxDrawDeltaSeconds);
    bool bDrawn = false;
    oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    // The first draw after activation only updates the window and answers false. Centring starts
    // with the second.
    if (m_bFirstFrame)
    {
        m_bFirstFrame = false;
    }
    else
    {
        if (pRoot)
        {
            // A window 800 wide on a screen of 1920 goes to x 560.
            pRoot->SetPosition(int32_t((int64_t(a_iScreenWidth) - pRoot->m_iWidth) / 2),
                               int32_t((int64_t(a_iScreenHeight) - pRoot->m_iHeight) / 2));
        }
        bDrawn = true;
    }
    if (pRoot)
        pRoot->UpdateWindow(oSTime{fDelta, 0.0f});
    return bDrawn;
}

// Hide comes here too, so the end callback can run without the load having run.
void oCGameLoadingScreen::End()
{
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
    {
        // Set before SetVisible, whose fade uses it. The window stays loaded until Close.
        pRoot->m_fFadeDuration = EndFadeSeconds;
        pRoot->SetVisible(false, false);
    }
    m_bActive = false;
    m_bStarted = false;
    m_bFirstFrame = true;
    s_bLoadingScreenShown = false;
    oSetFrameCaptureHeld(false);
    // Called last, so a screen shown again from inside the callback keeps its new state.
    if (m_oEndCallback.m_pfnEnd)
        m_oEndCallback.m_pfnEnd(m_oEndCallback.m_pUser, this);
}

void oCGameLoadingScreen::Start(void* a_pArgument)
{
    if (m_oStartCallback.m_pfnStart)
        m_oStartCallback.m_pfnStart(m_oStartCallback.m_pUser, a_pArgument, this);
    m_bStarted = true;
}

bool oCGameLoadingScreen::Show(oCGameScene* a_pScene, oCUIWindow* a_pParent, const oCIntRect& a_rScreen)
{
    const char* pPath = m_sDescriptionPath.GetText();
    // The path splits at its first backslash: the default gives the category "Menus" and the name
    // "LoadingScreen.level.ot". Without a backslash the whole path is the name.
    const char* pSlash = std::strchr(pPath, '\\');
    oCString sCategory;
    if (pSlash)
    {
        sCategory.AssignCStr(pPath);
        sCategory.Truncate(uint32_t(pSlash - pPath));
    }
    const oCResourceRef oDescription(oSStringRef(sCategory.GetText()), oSStringRef(pSlash ? pSlash + 1 : pPath),
                                     nullptr);
    // A failed load leaves the screen inactive and the shared mark untouched.
    if (!m_oHolder.LoadWindowDesc(a_pScene, oDescription, a_pParent, a_rScreen))
        return false;
    Activate();
    return true;
}

bool oCGameLoadingScreen::ShowWindow(oCGameScene* a_pScene, oCUIWindow* a_pWindow)
{
    if (!m_oHolder.AttachWindow(a_pScene, a_pWindow))
        return false;
    Activate();
    return true;
}

bool oCGameLoadingScreen::IsAnyShown()
{
    return s_bLoadingScreenShown;
}

void oCGameLoadingScreen::Activate()
{
    m_fElapsed = 0.0f;
    m_bActive = true;
    m_bStarted = false;
    m_bFirstFrame = true;
    s_bLoadingScreenShown = true;
    oSetFrameCaptureHeld(true);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, true);
}
