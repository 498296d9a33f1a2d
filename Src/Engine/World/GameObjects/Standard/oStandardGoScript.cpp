// Script methods of the standard game objects (published by
// Bindings/oGameObjectMethods.cpp).

#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include <cmath>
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
    // Set by a script or an editor, the duration may still be unusable.
    if (!std::isfinite(m_fLoopDuration))
        m_fLoopDuration = DefaultLoopDuration;
    JoinUpdateStep();
    m_uRunLoopsLeft = m_uLoopsCount;
    m_uRunLoopDone = 0;
    m_fRunLoopsDuration = m_fLoopDuration;
    m_fCurrentLoopTimeLeft = m_fLoopDuration;
}

void oCTimerGo::Sc_End()
{
    LeaveUpdateStep();
    SetIdle();
}

std::uint32_t oCTimerGo::Sc_GetRunLoopsTotal() const
{
    return oStandardGoScriptDetail::SaturatingAdd(m_uRunLoopsLeft, m_uRunLoopDone);
}

std::int32_t oCTimerGo::Sc_AddRunLoopsLeft(std::int32_t a_iCount)
{
    if (m_uRunLoopsLeft == 0)
        return 0;
    const std::int64_t iTotal = static_cast<std::int64_t>(m_uRunLoopsLeft) + a_iCount;
    if (iTotal < 1)
    {
        Sc_End();
        return 0;
    }
    m_uRunLoopsLeft = iTotal > MaxLoops ? MaxLoops : static_cast<std::uint32_t>(iTotal);
    // The answer is signed 32-bit: loops left beyond its range answer its
    // largest value rather than wrap negative.
    constexpr std::int32_t iMost = std::numeric_limits<std::int32_t>::max();
    return m_uRunLoopsLeft > std::uint32_t(iMost) ? iMost : static_cast<std::int32_t>(m_uRunLoopsLeft);
}

// --- Basic signal --------------------------------------------------------------------------

void oCBasicSignalGo::Sc_Trigger()
{
    if (m_bActive)
        Fire();
}

// --- Detector ------------------------------------------------------------------------------

void oCDetectorGo::Sc_EnableDetection()
{
    JoinStep();
}

void oCDetectorGo::Sc_DisableDetection()
{
    LeaveStep();
}
