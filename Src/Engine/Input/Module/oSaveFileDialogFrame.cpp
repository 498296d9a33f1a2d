/*
 * Runs the engine one frame at a time for the save-file dialog, and installs that frame together
 * with the dialog. A frame takes its time step from a file-level clock, pumps messages, steps
 * input, user interface and drawing in that order, then sleeps off the rest of its period.
 * Installing resets the clock, so the first frame after it has a zero step.
 */
#include "Engine/Input/Module/oSaveFileDialogFrame.h"

#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oEngineStartup.h"
#include "Engine/Application/oSaveFileDialog.h"
#include "Engine/Input/Module/oCInputModule.h"
#include "Engine/Render/Gl/oGlEngine.h"

#include <cstdint>

namespace
{
constexpr std::int64_t s_iSaveDialogFramePeriod = 16666;

struct oSSaveDialogFrameClock
{
    std::int64_t m_iLast = 0;
    std::int64_t m_iTotal = 0;
};
oSSaveDialogFrameClock s_oSaveDialogClock;
} // namespace

bool oRunSaveFileDialogFrame(void* a_pEngine)
{
    oGlEngine& rEngine = *static_cast<oGlEngine*>(a_pEngine);
    if (rEngine.IsQuitRequested() || oIsEngineSignalQuitPending())
        return false;
    const std::int64_t iNow = oGetClock().NowMicroseconds();
    oSSaveDialogFrameClock& rClock = s_oSaveDialogClock;
    // Zero on the first frame after an installation and when the clock has not advanced, so the
    // step is never negative.
    std::int64_t iDelta = rClock.m_iLast != 0 && iNow > rClock.m_iLast ? iNow - rClock.m_iLast : 0;
    if (iDelta > oIEngine::MaxFrameMicroseconds)
        iDelta = oIEngine::MaxFrameMicroseconds;
    rClock.m_iLast = iNow;
    rClock.m_iTotal += iDelta;
    const oSTime oTime{static_cast<float>(iDelta) * 0.000001f, static_cast<float>(rClock.m_iTotal) * 0.000001f};

    // The earlier flag is put back before either return below, because this frame can run nested
    // inside another pump.
    const bool bWasInside = rEngine.ExchangeInsideMessagePump(true);
    rEngine.PumpMessages();
    const bool bQuit = rEngine.IsQuitRequested();
    if (!bQuit)
    {
        if (oCInputModule* pInput = oCInputModule::GetInstance())
            pInput->Run(oTime);
        rEngine.PumpUserInterface(oTime);
        rEngine.RenderAllWindows();
    }
    rEngine.ExchangeInsideMessagePump(bWasInside);
    if (bQuit)
        return false;
    // A frame that took 4000 microseconds sleeps 12666 more; one that overran its period, or saw
    // the clock go backwards, does not sleep.
    const std::int64_t iSpent = oGetClock().NowMicroseconds() - iNow;
    if (iSpent >= 0 && iSpent < s_iSaveDialogFramePeriod)
        oSleepMicroseconds(s_iSaveDialogFramePeriod - iSpent);
    return true;
}

void oInstallSaveFileDialog(oGlEngine* a_pEngine)
{
    s_oSaveDialogClock = oSSaveDialogFrameClock();
    oSetSaveFileDialogFrame(a_pEngine ? &oRunSaveFileDialogFrame : nullptr, a_pEngine);
    oSetSaveFileDialog(a_pEngine ? &oRunToolkitSaveFileDialog : nullptr);
}
