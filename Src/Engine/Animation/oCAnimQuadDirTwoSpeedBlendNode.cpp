/*
 * Plays a slow and a fast directional set as one motion. Update aligns the phases of the two sets,
 * moves the mix, derives both play speeds from it and advances the lerp; Evaluate then takes the
 * pose from that lerp. The lerp is given the addresses of this object's own sets, so construction,
 * copying and assignment end with Link.
 */
#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimQuadDirTwoSpeedBlendNode, oCAnimQuadDirTwoSpeedBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

float oCAnimQuadDirTwoSpeedBlendNode::ScaleTime(float a_fTime, float a_fTo, float a_fFrom)
{
    return a_fFrom > 0.0f ? a_fTime * a_fTo / a_fFrom : 0.0f;
}

float oCAnimQuadDirTwoSpeedBlendNode::Rate(float a_fNumerator, float a_fDivisor)
{
    return a_fDivisor > 0.0f ? a_fNumerator / a_fDivisor : 1.0f;
}

oCAnimQuadDirTwoSpeedBlendNode::oCAnimQuadDirTwoSpeedBlendNode() { Link(); }

oCAnimQuadDirTwoSpeedBlendNode::oCAnimQuadDirTwoSpeedBlendNode(const oCAnimQuadDirTwoSpeedBlendNode& a_rOther)
    : oIAnimNode(a_rOther), m_fSpeedFactor(a_rOther.m_fSpeedFactor), m_fCurrentMix(a_rOther.m_fCurrentMix),
      m_fTargetMix(a_rOther.m_fTargetMix), m_fMixRate(a_rOther.m_fMixRate), m_oLerp(a_rOther.m_oLerp),
      m_oSlow(a_rOther.m_oSlow), m_oFast(a_rOther.m_oFast)
{
    Link();
}

oCAnimQuadDirTwoSpeedBlendNode& oCAnimQuadDirTwoSpeedBlendNode::operator=(const oCAnimQuadDirTwoSpeedBlendNode& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    m_fSpeedFactor = a_rOther.m_fSpeedFactor;
    m_fCurrentMix = a_rOther.m_fCurrentMix;
    m_fTargetMix = a_rOther.m_fTargetMix;
    m_fMixRate = a_rOther.m_fMixRate;
    m_oLerp = a_rOther.m_oLerp;
    m_oSlow = a_rOther.m_oSlow;
    m_oFast = a_rOther.m_oFast;
    Link();
    return *this;
}

void oCAnimQuadDirTwoSpeedBlendNode::Link() { m_oLerp.SetInputs(&m_oSlow, &m_oFast); }

void oCAnimQuadDirTwoSpeedBlendNode::SetSkeleton(const oCSkeleton* a_pSkeleton)
{
    m_oSlow.SetSkeleton(a_pSkeleton);
    m_oFast.SetSkeleton(a_pSkeleton);
    Link();
    m_oLerp.m_fWeight = 0.0f;
}

void oCAnimQuadDirTwoSpeedBlendNode::SetBlendTime(float a_fSeconds)
{
    if (a_fSeconds > 1e-7f)
        m_fMixRate = 1.0f / a_fSeconds;
}

void oCAnimQuadDirTwoSpeedBlendNode::Update(const oSTime& a_rTime)
{
    // The negated test also stops on NaN, which a plain test for 0 or less would let through.
    if (!(m_fSpeedFactor > 0.0f))
        return;
    const float dS = GetSlowDuration();
    const float dF = GetFastDuration();
    const bool bPhased = dS > 0.0f && dF > 0.0f;
    if (bPhased)
    {
        oCAnimQuadDirBlendNode& rLead = m_fCurrentMix > 0.5f ? m_oFast : m_oSlow;
        oCAnimQuadDirBlendNode& rFollow = m_fCurrentMix > 0.5f ? m_oSlow : m_oFast;
        const float fLeadDuration = m_fCurrentMix > 0.5f ? dF : dS;
        const float fFollowDuration = m_fCurrentMix > 0.5f ? dS : dF;
        // Phase is carried over as a fraction of the cycle: a lead at 0.5 s of 2 s is at 0.25, so
        // a follower of 1 s is set to 0.25 s.
        rFollow.SetTime(fFollowDuration * (rLead.GetTime() / fLeadDuration));
        rFollow.m_fCurrentDirection = rFollow.m_fTargetDirection = rLead.m_fCurrentDirection;
    }
    oCAnimAutoLerpNode::MoveToward(m_fCurrentMix, m_fTargetMix, m_fMixRate * a_rTime.m_fDelta);
    // The weight and the speeds below both use the mix after its step, so they agree within the
    // frame.
    const float c = m_fCurrentMix;
    m_oLerp.m_fWeight = c;
    const float L = (1.0f - c) * dS + c * dF;
    const bool bTimed = bPhased && L > 0.0f && std::isfinite(L);
    // With dS = 2, dF = 1 and a mix of 0.25, L is 1.75: the slow set runs at about 1.143 and the
    // fast one at 0.571.
    m_oSlow.SetSpeed(bTimed ? dS / L : 1.0f);
    m_oFast.SetSpeed(bTimed ? dF / L : 1.0f);
    // The speed factor scales this delta but not the mix step above, so a blend takes as long at
    // factor 2 as at 1.
    m_oLerp.Update(oSTime{a_rTime.m_fDelta * m_fSpeedFactor, a_rTime.m_fTotal});
}

void oCAnimQuadDirTwoSpeedBlendNode::Evaluate(oSAnimPose& a_rPose) { m_oLerp.Evaluate(a_rPose); }
