#include "Engine/Animation/oCAnimAutoLerpNode.h"

#include "Engine/Animation/oAnimPoseBlend.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimAutoLerpNode, oCAnimAutoLerpNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

void oCAnimAutoLerpNode::Update(const oSTime& a_rTime)
{
    const float fStep = m_fRate * a_rTime.m_fDelta;
    const float fGap = m_fTargetWeight - m_fCurrentWeight;
    if (!std::isfinite(fStep) || std::fabs(fGap) <= fStep)
        m_fCurrentWeight = m_fTargetWeight;
    else if (fStep > 0.0f)
        m_fCurrentWeight += fGap > 0.0f ? fStep : -fStep;
    // Per bone, the second input shows wherever a bone weight is above 0.
    const bool bFirst = m_bPerBone || m_fCurrentWeight < 1.0f;
    const bool bSecond = m_fCurrentWeight > 0.0f;
    if (m_pFirst && bFirst)
        m_pFirst->Update(a_rTime);
    if (m_pSecond && bSecond)
        m_pSecond->Update(a_rTime);
}

void oCAnimAutoLerpNode::Evaluate(oSAnimPose& a_rPose)
{
    a_rPose.Resize(0);
    if (!m_pFirst || !m_pSecond)
        return;
    const bool bFirst = m_bPerBone || m_fCurrentWeight < 1.0f;
    const bool bSecond = m_fCurrentWeight > 0.0f;
    if (bFirst)
        m_pFirst->Evaluate(a_rPose);
    if (!bSecond)
        return;
    if (!bFirst)
    {
        m_pSecond->Evaluate(a_rPose);
        return;
    }
    m_pSecond->Evaluate(m_oScratch);
    if (m_bPerBone)
        oBlendAnimPose(a_rPose, m_oScratch, m_fCurrentWeight, m_vfBoneWeights.data(),
                       std::uint32_t(m_vfBoneWeights.size()));
    else
        oBlendAnimPose(a_rPose, m_oScratch, m_fCurrentWeight);
}
