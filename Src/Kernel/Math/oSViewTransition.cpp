/*
 * Blends a camera view from a start state to a target state. The getters return the target while
 * inactive and otherwise mix both states by the eased progress. The setters go through Settle
 * first, so a change made in mid-flight continues from the view as it currently stands. Nothing
 * here lowers m_fRemaining.
 */
#include "Kernel/Math/oSViewTransition.h"

oSViewTransition::oSViewTransition(oSEase::EType a_eEasing, const oSViewState& a_rState)
    : m_eEasing(a_eEasing), m_oStart(a_rState), m_oTarget(a_rState)
{
}

float oSViewTransition::GetProgress() const
{
    return oEasedProgress(m_eEasing, m_fDuration, m_fRemaining);
}

oCVec3 oSViewTransition::GetPosition() const
{
    if (!m_bActive)
        return m_oTarget.m_v3Position;
    const float p = GetProgress();
    return m_oStart.m_v3Position * (1.0f - p) + m_oTarget.m_v3Position * p;
}

oCSpherical oSViewTransition::GetOrientation() const
{
    if (!m_bActive)
        return m_oTarget.m_oOrientation;
    oCSpherical oResult;
    oResult.Lerp(m_oStart.m_oOrientation, m_oTarget.m_oOrientation, GetProgress());
    return oResult;
}

float oSViewTransition::GetDistance() const
{
    if (!m_bActive)
        return m_oTarget.m_fDistance;
    const float p = GetProgress();
    return m_oStart.m_fDistance * (1.0f - p) + m_oTarget.m_fDistance * p;
}

void oSViewTransition::Settle()
{
    // The three blends are read while m_bActive is still set; cleared earlier, the getters would
    // return the target and the view would jump there.
    const oCVec3 v3Position = GetPosition();
    const oCSpherical oOrientation = GetOrientation();
    const float fDistance = GetDistance();
    m_oStart.m_v3Position = m_oTarget.m_v3Position = v3Position;
    m_oStart.m_oOrientation = m_oTarget.m_oOrientation = oOrientation;
    m_oStart.m_fDistance = m_oTarget.m_fDistance = fDistance;
    m_bActive = false;
}

void oSViewTransition::SetTarget(const oCVec3& a_v3Position, float a_fDistance)
{
    // With distance halfway from 10 to 20, Settle fixes it at 15, and a new target of 30 then runs
    // from 15 to 30. An orientation change under way stops where it is.
    Settle();
    m_oTarget.m_v3Position = a_v3Position;
    m_oTarget.m_fDistance = a_fDistance;
    m_fRemaining = m_fDuration;
    m_bActive = true;
}

void oSViewTransition::SetTargetPosition(const oCVec3& a_v3Position)
{
    Settle();
    m_oTarget.m_v3Position = a_v3Position;
    m_fRemaining = m_fDuration;
    m_bActive = true;
}

void oSViewTransition::SetTargetOrientation(const oCSpherical& a_oOrientation)
{
    Settle();
    m_oTarget.m_oOrientation = a_oOrientation;
    m_fRemaining = m_fDuration;
    m_bActive = true;
}

void oSViewTransition::SetPositionNow(const oCVec3& a_v3Position)
{
    // Also ends a running orientation or distance blend at its current value.
    Settle();
    m_oStart.m_v3Position = m_oTarget.m_v3Position = a_v3Position;
}

void oSViewTransition::SetOrientationNow(const oCSpherical& a_oOrientation)
{
    Settle();
    m_oStart.m_oOrientation = m_oTarget.m_oOrientation = a_oOrientation;
}

void oSViewTransition::SetDistanceNow(float a_fDistance)
{
    Settle();
    m_oStart.m_fDistance = m_oTarget.m_fDistance = a_fDistance;
}
