/*
 * Keeps one process-wide total, position and callback, and turns each begin, step and end into a
 * call whose answer goes back to the caller unchanged. The state is updated before the call, so a
 * callback that uses the getters sees the new values.
 */
#include "Engine/Application/oProgress.h"

#include "Engine/Application/oIEngine.h"

#include <cmath>

namespace
{
int32_t DefaultProgressCallback(int32_t, const oSProgressReport&)
{
    return 0;
}

// Never null, since oProgressSetCallback swaps null for the default; the reports therefore call it
// unchecked.
constinit oFnProgressCallback s_pfnProgressCallback = &DefaultProgressCallback;
constinit float s_fProgressTotal = 1.0f;
constinit float s_fProgressPosition = 0.0f;
constinit oIEngine* s_pProgressEngine = nullptr;

int32_t EngineProgressCallback(int32_t a_iKind, const oSProgressReport& a_rReport)
{
    if (!s_pProgressEngine)
        return 0;
    if (s_pProgressEngine->IsLoadingAbortRequested())
        return oProgressAnswerStop;
    return s_pProgressEngine->DrawLoadingProgress(a_iKind, a_rReport);
}
} // namespace

void oProgressSetCallback(oFnProgressCallback a_pfnCallback)
{
    s_pfnProgressCallback = a_pfnCallback ? a_pfnCallback : &DefaultProgressCallback;
}

oFnProgressCallback oProgressGetCallback()
{
    return s_pfnProgressCallback;
}

int32_t oProgressBegin(float a_fTotal)
{
    s_fProgressTotal = a_fTotal;
    s_fProgressPosition = 0.0f;
    return s_pfnProgressCallback(oEProgress_Begin, {a_fTotal, 0.0f, 0.0f});
}

int32_t oProgressStep(float a_fAmount)
{
    const float fMoved = s_fProgressPosition + a_fAmount;
    // With total 10 and position 8, a step of 5 lands on 3, and a step of 2 lands on 0. The
    // threshold keeps a zero total away from fmod, which would give NaN.
    s_fProgressPosition = s_fProgressTotal > 1e-7f ? std::fmod(fMoved, s_fProgressTotal) : fMoved;
    return s_pfnProgressCallback(oEProgress_Step, {s_fProgressTotal, a_fAmount, s_fProgressPosition});
}

int32_t oProgressEnd()
{
    return s_pfnProgressCallback(oEProgress_End, {s_fProgressTotal, 0.0f, s_fProgressPosition});
}

float oProgressGetTotal()
{
    return s_fProgressTotal;
}

float oProgressGetPosition()
{
    return s_fProgressPosition;
}

void oProgressUseEngine(oIEngine* a_pEngine)
{
    // Not owned: the engine must outlive its use here, or null be passed first.
    s_pProgressEngine = a_pEngine;
    oProgressSetCallback(a_pEngine ? &EngineProgressCallback : nullptr);
}
