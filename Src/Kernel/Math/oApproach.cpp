#include "Kernel/Math/oApproach.h"

#include "Kernel/Math/oScalar.h"

#include <algorithm>
#include <cmath>

oCVec3 oSApproachRate::MoveToward(const oCVec3& a_v3Current, const oCVec3& a_v3Target, float a_fDt) const
{
    if (a_v3Current == a_v3Target)
        return a_v3Current;
    const oCVec3 v3Delta = a_v3Target - a_v3Current;
    const float fStep = m_fRate * a_fDt;
    const float fSq = v3Delta.SquaredLength();
    if (fStep * fStep >= fSq)
        return a_v3Target;
    return a_v3Current + v3Delta * (fStep / std::sqrt(fSq));
}

float oSApproachRate::StepAngle(float a_fCurrent, float a_fTarget, float a_fDt) const
{
    const float fD = oAngleDifference(a_fTarget, a_fCurrent);
    const float fStep = std::clamp(m_fRate * a_fDt, -oPI, oPI);
    if (std::fabs(fD) <= fStep)
        return a_fTarget;
    return a_fCurrent + std::copysign(fStep, fD);
}

float oMoveTowardTwoRates(float a_fCurrent, float a_fTarget, float a_fDt, float a_fRisingRate, float a_fFallingRate)
{
    if (a_fTarget > a_fCurrent)
        return std::min(a_fTarget, a_fCurrent + a_fRisingRate * a_fDt);
    if (a_fCurrent > a_fTarget)
        return std::max(a_fTarget, a_fCurrent - a_fFallingRate * a_fDt);
    return a_fTarget;
}

float oSApproachValue::Step(float a_fDt)
{
    const float fStep = m_fRate * a_fDt;
    const float fD = m_fTarget - m_fCurrent;
    if (std::fabs(fD) <= fStep)
        m_fCurrent = m_fTarget;
    else
        m_fCurrent += std::copysign(fStep, fD);
    return m_fCurrent;
}

float oSApproachValue::StepAngleDamped(float a_fDt)
{
    float fD = m_fTarget - m_fCurrent;
    if (fD > oPI)
        fD -= oTWO_PI;
    else if (fD < -oPI)
        fD += oTWO_PI;
    const float fK = m_fRate * a_fDt;
    m_fCurrent += fD * fK / (fK + 1.0f);
    if (m_fCurrent > oPI)
        m_fCurrent -= oTWO_PI;
    else if (m_fCurrent < -oPI)
        m_fCurrent += oTWO_PI;
    return m_fCurrent;
}

void oSAccelApproach::SetMaxSpeed(float a_fMaxSpeed)
{
    m_fMaxSpeed = a_fMaxSpeed;
    if (m_fSpeed > a_fMaxSpeed)
        m_fSpeed = a_fMaxSpeed;
}

float oSAccelApproach::Step(float a_fCurrent, float a_fTarget, float a_fDt)
{
    if (a_fCurrent == a_fTarget)
        return a_fCurrent;
    const float fD = a_fTarget - a_fCurrent;
    const float fRate = fD > 0.0f ? m_fAcceleration : m_fDeceleration;
    m_fSpeed = std::clamp(fRate * a_fDt + m_fSpeed, -m_fMaxSpeed, m_fMaxSpeed);
    const float fNext = a_fCurrent + m_fSpeed * a_fDt;
    // Never past the target.
    if ((fD > 0.0f && fNext > a_fTarget) || (fD < 0.0f && fNext < a_fTarget))
        return a_fTarget;
    return fNext;
}

float oSAngularAccelApproach::StepAngle(float a_fCurrent, float a_fTarget, float a_fDt)
{
    const float fD = oAngleDifference(a_fTarget, a_fCurrent);
    const float fSpeed = std::clamp(m_fSpeed + std::copysign(m_fAcceleration, fD) * a_fDt, -m_fMaxSpeed, m_fMaxSpeed);
    const float fStep = fSpeed * a_fDt;
    if ((fD >= 0.0f && fStep >= fD) || (fD <= 0.0f && fStep <= fD))
    {
        m_fSpeed = 0.0f;
        return a_fTarget;
    }
    m_fSpeed = fSpeed;
    return a_fCurrent + fStep;
}
