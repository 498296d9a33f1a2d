#include "Engine/Animation/oCAnimQuadDirTwoSpeedBlendNode.h"

#include "Engine/Animation/oAnimPoseBlend.h"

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

void oCAnimQuadDirTwoSpeedBlendNode::BindSkeleton(const oCSkeleton* a_pSkeleton)
{
    m_oSlow.BindSkeleton(a_pSkeleton);
    m_oFast.BindSkeleton(a_pSkeleton);
}

void oCAnimQuadDirTwoSpeedBlendNode::Update(const oSTime& a_rTime)
{
    if (!(m_fSpeedFactor > 0.0f))
        return;
    const float fSlow = GetSlowDuration();
    const float fFast = GetFastDuration();
    if (m_fCurrentMix > 0.5f)
    {
        m_oSlow.SetTime(ScaleTime(m_oFast.GetPlayNode(0).GetTime(), fSlow, fFast));
        m_oSlow.m_fCurrentDirection = m_oFast.m_fCurrentDirection;
    }
    else
    {
        m_oFast.SetTime(ScaleTime(m_oSlow.GetPlayNode(0).GetTime(), fFast, fSlow));
        m_oFast.m_fCurrentDirection = m_oSlow.m_fCurrentDirection;
    }
    const float fStep = m_fMixRate * a_rTime.m_fDelta;
    const float fGap = m_fTargetMix - m_fCurrentMix;
    if (!std::isfinite(fStep) || std::fabs(fGap) <= fStep)
        m_fCurrentMix = m_fTargetMix;
    else if (fStep > 0.0f)
        m_fCurrentMix += fGap > 0.0f ? fStep : -fStep;
    const float fMix = m_fCurrentMix;
    const float fBlended = (1.0f - fMix) * fSlow + fMix * fFast;
    const float fSlowRate = Rate(fBlended, fSlow);
    const float fFastRate = Rate(fBlended, fFast);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        m_oSlow.GetPlayNode(i).m_fSpeed = fSlowRate;
        m_oFast.GetPlayNode(i).m_fSpeed = fFastRate;
    }
    const oSTime oScaled{a_rTime.m_fDelta * m_fSpeedFactor, a_rTime.m_fTotal};
    m_oSlow.Update(oScaled);
    m_oFast.Update(oScaled);
}

void oCAnimQuadDirTwoSpeedBlendNode::Evaluate(oSAnimPose& a_rPose)
{
    if (m_fCurrentMix >= 1.0f)
    {
        m_oFast.Evaluate(a_rPose);
        return;
    }
    m_oSlow.Evaluate(a_rPose);
    if (m_fCurrentMix <= 0.0f)
        return;
    m_oFast.Evaluate(m_oScratch);
    oBlendAnimPose(a_rPose, m_oScratch, m_fCurrentMix);
}
