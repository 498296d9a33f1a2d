/*
 * Keeps a heading in [-pi, pi) and advances it step by step, either toward a target or from a
 * stick input. Both paths first move the speed within the settings' limits, then integrate the
 * heading with the new speed. The settings are read at each step through the pointer, so it must
 * be valid before either update runs.
 */
#include "Engine/Entities/oCSteeringAngle.h"

#include "Engine/Entities/oCSteeringAngleSettings.h"

#include <algorithm>
#include <cmath>

float oWrapSteeringAngleOutOfRange(float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    // The remainder lies within one turn of 0, so a single pass of one loop below finishes the
    // job.
    if (std::fabs(a_fAngle) > 64.0f * oSteeringTwoPi)
        a_fAngle = std::fmod(a_fAngle, oSteeringTwoPi);
    while (a_fAngle < -oSteeringPi)
        a_fAngle += oSteeringTwoPi;
    while (a_fAngle >= oSteeringPi)
        a_fAngle -= oSteeringTwoPi;
    return a_fAngle;
}

namespace
{
float oClampSigned(float a_f, float a_fLimit) { return std::min(std::max(a_f, -a_fLimit), a_fLimit); }
} // namespace

void oCSteeringAngle::Reset(float a_fAngle)
{
    m_fHeading = m_fTarget = oWrapSteeringAngle(a_fAngle);
    m_fSpeed = 0.0f;
}

float oCSteeringAngle::Update(float a_fDelta)
{
    const oCSteeringAngleSettings& rSettings = *m_pSettings;
    const float fMaxSpeed = rSettings.m_fMaxSpeed;
    float fDiff = m_fTarget - m_fHeading;
    // Both angles lie within one turn of each other, so one correction suffices: heading 3 and
    // target -3 give -6, which becomes about 0.283.
    if (fDiff < -oSteeringPi)
        fDiff += oSteeringTwoPi;
    else if (fDiff > oSteeringPi)
        fDiff -= oSteeringTwoPi;
    const float fAbsDiff = std::fabs(fDiff);
    // Only a positive brake angle can hold the difference below it.
    float fWanted = fAbsDiff < rSettings.m_fBrakeDist ? fMaxSpeed * fAbsDiff / rSettings.m_fBrakeDist : fMaxSpeed;
    if (fDiff < 0.0f)
        fWanted = -fWanted;
    const float fAcc = oClampSigned(rSettings.m_fSteeringRatio * (fWanted - m_fSpeed), rSettings.m_fMaxAcc);
    // A long step could carry the speed past the wanted one: ratio 50 over 0.05 s would apply 2.5
    // times the gap, so the speed lands on it instead.
    if (std::fabs(fAcc * a_fDelta) > std::fabs(fWanted - m_fSpeed))
        m_fSpeed = fWanted;
    else
        m_fSpeed += fAcc * a_fDelta;
    m_fSpeed = oClampSigned(m_fSpeed, fMaxSpeed);
    if (fAbsDiff < std::fabs(m_fSpeed * a_fDelta) && rSettings.m_bClampToTarget)
    {
        m_fHeading = m_fTarget;
        return m_fHeading;
    }
    m_fHeading = oWrapSteeringAngle(m_fHeading + m_fSpeed * a_fDelta);
    return m_fHeading;
}

// The target is left untouched, so a later Update steers back toward it unless SetTarget or Reset
// is called first.
void oCSteeringAngle::UpdateFromInput(float a_fInput, float a_fDelta)
{
    const oCSteeringAngleSettings& rSettings = *m_pSettings;
    const float fMaxSpeed = rSettings.m_fMaxSpeed;
    const float fAcc =
        oClampSigned(rSettings.m_fSteeringRatio * (fMaxSpeed * a_fInput - m_fSpeed), rSettings.m_fMaxAcc);
    m_fSpeed = oClampSigned(m_fSpeed + fAcc * a_fDelta, fMaxSpeed);
    m_fHeading = oWrapSteeringAngle(m_fHeading + m_fSpeed * a_fDelta);
}
