#include "Engine/Animation/oCAnimLerpNode.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimLerpNode, oCAnimLerpNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

void oCAnimLerpNode::Update(const oSTime& a_rTime)
{
    if (!m_pChildA || !m_pChildB)
        return;
    const bool bA = m_fWeight < 1.0f || m_bPerBone;
    const bool bB = m_fWeight > 0.0f || m_bPerBone;
    // A child's update may call handlers that relink or destroy this node.
    oIAnimNode* pB = m_pChildB;
    oCLifeGuard oAlive(m_oLife);
    if (bA)
        m_pChildA->Update(a_rTime);
    if (bB && oAlive.IsAlive() && m_pChildB == pB && pB)
        pB->Update(a_rTime);
}

void oCAnimLerpNode::Evaluate(oSAnimPose& a_rPose)
{
    if (!m_pChildA || !m_pChildB)
    {
        a_rPose.Resize(0);
        return;
    }
    if (!m_bPerBone && !(m_fWeight > 0.0f))
    {
        m_pChildA->Evaluate(a_rPose);
        return;
    }
    if (!m_bPerBone && m_fWeight >= 1.0f)
    {
        m_pChildB->Evaluate(a_rPose);
        return;
    }
    m_pChildA->Evaluate(m_oPoseA);
    m_pChildB->Evaluate(m_oPoseB);
    if (m_oPoseA.IsEmpty() || m_oPoseB.IsEmpty())
    {
        a_rPose.Resize(0);
        return;
    }
    a_rPose.Resize(m_oPoseA.m_vBones.Count());
    a_rPose.m_iRootBoneIndex = m_oPoseA.m_iRootBoneIndex;
    // A masked blend keeps the output's root deltas when the children name
    // different roots: those of A, not of an earlier frame.
    a_rPose.m_qRootRotationDelta = m_oPoseA.m_qRootRotationDelta;
    a_rPose.m_v3RootTranslationDelta = m_oPoseA.m_v3RootTranslationDelta;
    if (m_bPerBone)
        oSAnimPose::BlendMasked(a_rPose, m_fWeight, m_oPoseA, m_oPoseB, m_vfBoneWeights.data(),
                                std::uint32_t(m_vfBoneWeights.size()));
    else
        oSAnimPose::Blend(a_rPose, m_fWeight, m_oPoseA, m_oPoseB);
}
