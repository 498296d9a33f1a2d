// Script methods of the standard game objects (published by
// Bindings/oGameObjectMethods.cpp).

#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Standard/oCBaseLightGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include <limits>

namespace oStandardGoScriptDetail
{
std::uint32_t SaturatingAdd(std::uint32_t a_uA, std::uint32_t a_uB)
{
    const std::uint32_t uMax = std::numeric_limits<std::uint32_t>::max();
    return a_uB > uMax - a_uA ? uMax : a_uA + a_uB;
}
} // namespace oStandardGoScriptDetail

// --- Timer ---------------------------------------------------------------------------------

void oCTimerGo::Sc_Begin()
{
    if (m_uLoopsCount == 0)
        return;
    if (!m_bRunning)
        SetRunning(true);
    m_uRunLoopsLeft = m_uLoopsCount;
    m_uRunLoopDone = 0;
    m_fRunLoopsDuration = m_fLoopDuration;
    m_fCurrentLoopTimeLeft = m_fLoopDuration;
}

void oCTimerGo::Sc_End()
{
    if (m_bRunning)
        SetRunning(false);
    m_uRunLoopsLeft = 0;
    m_uRunLoopDone = 0;
    m_fRunLoopsDuration = -1.0f;
    m_fCurrentLoopTimeLeft = 0.0f;
}

std::uint32_t oCTimerGo::Sc_GetRunLoopsTotal() const
{
    return oStandardGoScriptDetail::SaturatingAdd(m_uRunLoopsLeft, m_uRunLoopDone);
}

std::uint32_t oCTimerGo::Sc_AddRunLoopsLeft(std::uint32_t a_uCount)
{
    if (m_uRunLoopsLeft == 0)
        return 0;
    // Wrapping would end a long run early or leave it running with no loop.
    m_uRunLoopsLeft = oStandardGoScriptDetail::SaturatingAdd(m_uRunLoopsLeft, a_uCount);
    return m_uRunLoopsLeft;
}

// --- Basic signal --------------------------------------------------------------------------

void oCBasicSignalGo::Sc_Trigger()
{
    if (m_bActive)
        m_oSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

// --- Detector ------------------------------------------------------------------------------

void oCDetectorGo::Sc_EnableDetection()
{
    if (!IsEnabled())
        SetEnabled(true);
}

void oCDetectorGo::Sc_DisableDetection()
{
    if (IsEnabled())
        SetEnabled(false);
}

// --- Lights --------------------------------------------------------------------------------

void oCBaseLightGo::Sc_SetDiffuseIntensity(float a_fIntensity)
{
    m_fDiffuseIntensity = a_fIntensity;
    RefreshLight();
}

void oCBaseLightGo::Sc_SetAmbientIntensity(float a_fIntensity)
{
    m_fAmbientIntensity = a_fIntensity;
    RefreshLight();
}

void oCBaseLightGo::Sc_SetSpecularIntensity(float a_fIntensity)
{
    m_fSpecularIntensity = a_fIntensity;
    RefreshLight();
}

void oCBaseLightGo::Sc_SetSpecularPower(float a_fPower)
{
    m_fSpecularPower = a_fPower;
    RefreshLight();
}
