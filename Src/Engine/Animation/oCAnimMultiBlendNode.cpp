#include "Engine/Animation/oCAnimMultiBlendNode.h"

#include "Engine/Animation/oAnimPoseBlend.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimMultiBlendNode, oCAnimMultiBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

float oCAnimMultiBlendNode::GetEffectiveWeight(std::size_t a_uIndex) const
{
    float fWeight = m_vEntries[a_uIndex].m_fWeight;
    for (std::size_t j = a_uIndex + 1; j < m_vEntries.size(); ++j)
        fWeight *= 1.0f - m_vEntries[j].m_fWeight;
    return fWeight;
}

void oCAnimMultiBlendNode::BlendTo(oIAnimNode* a_pNode, float a_fDuration)
{
    if (!a_pNode)
        return;
    if (!(a_fDuration >= 1e-7f))
    {
        m_vEntries.clear();
        m_vEntries.push_back({a_pNode, 1.0f, 0.0f});
        return;
    }
    float fWeight = 0.0f;
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
        if (m_vEntries[i].m_pNode == a_pNode)
        {
            fWeight = GetEffectiveWeight(i);
            m_vEntries.erase(m_vEntries.begin() + std::ptrdiff_t(i));
            break;
        }
    m_vEntries.push_back({a_pNode, fWeight, 1.0f / a_fDuration});
}

void oCAnimMultiBlendNode::RemoveNode(oIAnimNode* a_pNode)
{
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
        if (m_vEntries[i].m_pNode == a_pNode)
        {
            m_vEntries.erase(m_vEntries.begin() + std::ptrdiff_t(i));
            return;
        }
}

void oCAnimMultiBlendNode::Update(const oSTime& a_rTime)
{
    if (m_vEntries.empty())
        return;
    oSEntry& rTop = m_vEntries.back();
    rTop.m_fWeight += rTop.m_fRate * a_rTime.m_fDelta;
    if (rTop.m_fWeight >= 1.0f || !(rTop.m_fWeight == rTop.m_fWeight))
    {
        rTop.m_fWeight = 1.0f;
        m_vEntries.erase(m_vEntries.begin(), m_vEntries.end() - 1);
    }
    else if (rTop.m_fWeight < 0.0f)
        rTop.m_fWeight = 0.0f;
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
        if (GetEffectiveWeight(i) > 0.0f)
            m_vEntries[i].m_pNode->Update(a_rTime);
}

void oCAnimMultiBlendNode::Evaluate(oSAnimPose& a_rPose)
{
    a_rPose.Resize(0);
    a_rPose.m_iRootBoneIndex = -1;
    a_rPose.m_qRootRotationDelta = oCQuaternion();
    a_rPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 0.0f);
    bool bFirst = true;
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
    {
        if (!(GetEffectiveWeight(i) > 0.0f))
            continue;
        if (bFirst)
        {
            m_vEntries[i].m_pNode->Evaluate(a_rPose);
            bFirst = false;
            continue;
        }
        m_vEntries[i].m_pNode->Evaluate(m_oScratch);
        oBlendAnimPose(a_rPose, m_oScratch, m_vEntries[i].m_fWeight);
    }
}
