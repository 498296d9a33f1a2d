/*
 * Eases a lerp weight toward its target by rate times frame time and hands it to the base lerp
 * node, on update and again on evaluation.
 */
#include "Engine/Animation/oCAnimAutoLerpNode.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimAutoLerpNode, oCAnimAutoLerpNode::ClassId, oCAnimLerpNode, oEMetaRoute::Virtual)

void oCAnimAutoLerpNode::MoveToward(float& a_rfCurrent, float a_fTarget, float a_fStep)
{
    if (a_rfCurrent == a_fTarget)
        return;
    const float fGap = a_fTarget - a_rfCurrent;
    // A gap of 0.5 with a step of 0.2 moves by 0.2. An infinite rate times a zero delta is NaN,
    // which is not finite either, so it also takes the target.
    if (!std::isfinite(a_fStep) || std::fabs(fGap) <= a_fStep)
        a_rfCurrent = a_fTarget;
    else if (a_fStep > 0.0f)
        a_rfCurrent += fGap > 0.0f ? a_fStep : -a_fStep;
}

void oCAnimAutoLerpNode::SetBlendDuration(float a_fSeconds)
{
    m_fRate = a_fSeconds > 0.0f ? 1.0f / a_fSeconds : std::numeric_limits<float>::infinity();
}

void oCAnimAutoLerpNode::Update(const oSTime& a_rTime)
{
    MoveToward(m_fCurrentWeight, m_fTargetWeight, m_fRate * a_rTime.m_fDelta);
    if (m_pChildA && m_pChildB)
        m_fWeight = m_fCurrentWeight;
    oCAnimLerpNode::Update(a_rTime);
}

void oCAnimAutoLerpNode::Evaluate(oSAnimPose& a_rPose)
{
    if (m_pChildA && m_pChildB)
        m_fWeight = m_fCurrentWeight;
    oCAnimLerpNode::Evaluate(a_rPose);
}
