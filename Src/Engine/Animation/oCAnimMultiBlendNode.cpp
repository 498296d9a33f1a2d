#include "Engine/Animation/oCAnimMultiBlendNode.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimMultiBlendNode, oCAnimMultiBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

float oCAnimMultiBlendNode::GetEffectiveWeight(std::size_t a_uIndex) const
{
    float fWeight = m_vStack[a_uIndex].m_fWeight;
    for (std::size_t j = a_uIndex + 1; j < m_vStack.size(); ++j)
        fWeight *= 1.0f - m_vStack[j].m_fWeight;
    return fWeight;
}

oCAnimMultiBlendNode::oSEntry* oCAnimMultiBlendNode::Push(oIAnimNode* a_pNode, float a_fFadeIn)
{
    if (!a_pNode)
        return nullptr;
    const bool bInstant = !(a_fFadeIn >= 1e-7f);
    if (bInstant)
        Clear();
    const float fRate = bInstant ? 1.0f : 1.0f / a_fFadeIn;
    if (!m_vStack.empty() && m_vStack.back().m_pNode == a_pNode)
    {
        m_vStack.back().m_fRate = fRate;
        return &m_vStack.back();
    }
    for (std::size_t k = m_vStack.size() - (m_vStack.empty() ? 0 : 1); k-- > 0;)
        if (m_vStack[k].m_pNode == a_pNode)
        {
            oSEntry oMoved = m_vStack[k];
            oMoved.m_fWeight = GetEffectiveWeight(k);
            oMoved.m_fRate = fRate;
            m_vStack.erase(m_vStack.begin() + std::ptrdiff_t(k));
            m_vStack.push_back(oMoved);
            return &m_vStack.back();
        }
    m_vStack.push_back({fRate, bInstant ? 1.0f : 0.0f, a_pNode});
    return &m_vStack.back();
}

void oCAnimMultiBlendNode::Remove(oIAnimNode* a_pNode)
{
    m_vStack.erase(std::remove_if(m_vStack.begin(), m_vStack.end(),
                                  [a_pNode](const oSEntry& r) { return r.m_pNode == a_pNode; }),
                   m_vStack.end());
}

void oCAnimMultiBlendNode::Clear()
{
    m_vStack.clear();
    m_vStack.shrink_to_fit();
}

void oCAnimMultiBlendNode::Update(const oSTime& a_rTime)
{
    // Top down: an entry under a full-weight one is covered and goes. The
    // nodes of the entries left are updated after the stack settles, so a
    // node's update never meets a half-walked stack.
    float fCover = 0.0f;
    std::size_t uFirstKept = 0;
    for (std::size_t i = m_vStack.size(); i-- > 0;)
    {
        if (fCover >= 1.0f)
        {
            uFirstKept = i + 1;
            break;
        }
        oSEntry& r = m_vStack[i];
        if (r.m_fWeight < 1.0f)
        {
            const float fWeight = r.m_fWeight + r.m_fRate * a_rTime.m_fDelta;
            // A rate or delta that is not a number completes the fade.
            r.m_fWeight = fWeight == fWeight ? std::min(1.0f, fWeight) : 1.0f;
        }
        if (i == 0)
            r.m_fWeight = 1.0f;
        fCover = r.m_fWeight;
    }
    m_vStack.erase(m_vStack.begin(), m_vStack.begin() + std::ptrdiff_t(uFirstKept));
    if (!m_vStack.empty())
        m_vStack.front().m_fWeight = 1.0f;
    // A node's update may call handlers that push, remove or destroy: the
    // walk runs over a copy of the nodes, skips one removed meanwhile and
    // stops when this node dies.
    std::vector<oIAnimNode*> vpNodes;
    vpNodes.reserve(m_vStack.size());
    for (std::size_t i = m_vStack.size(); i-- > 0;)
        vpNodes.push_back(m_vStack[i].m_pNode);
    oCLifeGuard oAlive(m_oLife);
    for (oIAnimNode* pNode : vpNodes)
    {
        const bool bListed = std::any_of(m_vStack.begin(), m_vStack.end(),
                                         [pNode](const oSEntry& r) { return r.m_pNode == pNode; });
        if (!bListed)
            continue;
        pNode->Update(a_rTime);
        if (!oAlive.IsAlive())
            return;
    }
}

void oCAnimMultiBlendNode::Evaluate(oSAnimPose& a_rPose)
{
    if (m_vStack.size() == 1)
    {
        m_vStack[0].m_fWeight = 1.0f;
        m_vStack[0].m_pNode->Evaluate(m_oAccumulated);
    }
    else
        for (oSEntry& r : m_vStack)
        {
            r.m_pNode->Evaluate(m_oLayer);
            if (m_oAccumulated.IsEmpty())
            {
                m_oAccumulated = m_oLayer;
                continue;
            }
            if (!m_oLayer.IsEmpty())
                oSAnimPose::Blend(m_oAccumulated, r.m_fWeight, m_oAccumulated, m_oLayer);
        }
    a_rPose = m_oAccumulated;
}
