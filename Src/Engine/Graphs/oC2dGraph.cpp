#include "Engine/Graphs/oC2dGraph.h"

#include "Common/Kernel/Math/oContainerElements.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Graphs/oI2dGraphPlug.h"

#include <algorithm>
#include <unordered_set>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraph, oC2dGraph::ClassId, oI2dShaderGraphNode, oEMetaRoute::Virtual)

void oC2dGraph::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

oC2dGraph::~oC2dGraph()
{
    Clear();
}

void oC2dGraph::Clear()
{
    m_vConnectors.Clear();
    for (oI2dGraphNode* pNode : m_vpNodes)
        oDestroySerializable(pNode);
    m_vpNodes.Clear();
}

void oC2dGraph::ForgetNodesAndConnectors()
{
    m_vConnectors.Clear();
    m_vpNodes.Clear();
}

void oC2dGraph::AddNode(oI2dGraphNode* a_pNode, const oCString& a_rsName)
{
    if (!a_pNode)
        return;
    m_vpNodes.Add(a_pNode);
    a_pNode->SetParentGraph(this);
    if (!a_rsName.IsEmpty())
        a_pNode->m_sName = a_rsName;
}

bool oC2dGraph::DetachNode(oI2dGraphNode* a_pNode)
{
    std::uint32_t uIndex = 0;
    if (!a_pNode || !m_vpNodes.Find(a_pNode, &uIndex))
        return false;
    m_vpNodes.RemoveAt(uIndex);
    if (a_pNode->GetParentGraph() == this)
        a_pNode->SetParentGraph(nullptr);
    return true;
}

bool oC2dGraph::RemoveNode(oI2dGraphNode* a_pNode)
{
    if (!a_pNode || !m_vpNodes.Find(a_pNode))
        return false;
    for (std::uint32_t i = 0; i < m_vConnectors.Count();)
    {
        const oC2dGraphConnector& rConnector = m_vConnectors[i];
        if ((rConnector.m_pSource && rConnector.m_pSource->m_pOwner == a_pNode) ||
            (rConnector.m_pTarget && rConnector.m_pTarget->m_pOwner == a_pNode))
            m_vConnectors.RemoveAt(i);
        else
            ++i;
    }
    DetachNode(a_pNode);
    oDestroySerializable(a_pNode);
    return true;
}

oC2dGraphConnector* oC2dGraph::AddConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget)
{
    m_vConnectors.Add(oC2dGraphConnector(a_pSource, a_pTarget));
    return &m_vConnectors[m_vConnectors.Count() - 1];
}

oC2dGraphConnector* oC2dGraph::FindConnector(const oI2dGraphPlug* a_pSource, const oI2dGraphPlug* a_pTarget)
{
    for (oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pSource && rConnector.m_pTarget == a_pTarget)
            return &rConnector;
    return nullptr;
}

oC2dGraphConnector* oC2dGraph::FindConnectorTo(const oI2dGraphPlug* a_pPlug)
{
    for (oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pTarget == a_pPlug)
            return &rConnector;
    return nullptr;
}

oI2dGraphPlug* oC2dGraph::FindLinkSource(const oI2dGraphPlug* a_pPlug)
{
    const oC2dGraphConnector* pConnector = FindConnectorTo(a_pPlug);
    return pConnector ? pConnector->m_pSource : nullptr;
}

bool oC2dGraph::IsPlugConnected(const oI2dGraphPlug* a_pPlug) const
{
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pPlug || rConnector.m_pTarget == a_pPlug)
            return true;
    return false;
}

bool oC2dGraph::IsPlugSource(const oI2dGraphPlug* a_pPlug) const
{
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
        if (rConnector.m_pSource == a_pPlug)
            return true;
    return false;
}

void oC2dGraph::RemoveConnectorAt(std::uint32_t a_uIndex)
{
    if (a_uIndex < m_vConnectors.Count())
        m_vConnectors.RemoveAt(a_uIndex);
}

bool oC2dGraph::RemoveConnector(const oC2dGraphConnector* a_pConnector)
{
    if (m_vConnectors.IsEmpty() || a_pConnector < m_vConnectors.Data() ||
        a_pConnector >= m_vConnectors.Data() + m_vConnectors.Count())
        return false;
    m_vConnectors.RemoveAt(std::uint32_t(a_pConnector - m_vConnectors.Data()));
    return true;
}

void oC2dGraph::FitToNodes()
{
    if (m_vpNodes.IsEmpty())
    {
        m_v2Position = oCVec2(100.0f, 100.0f);
        SetSize(oCVec2(250.0f, 150.0f));
        return;
    }
    float fMinX = 3.4028235e38f, fMinY = 3.4028235e38f, fMaxX = -3.4028235e38f, fMaxY = -3.4028235e38f;
    for (const oI2dGraphNode* pNode : m_vpNodes)
    {
        const oCVec2& v2Position = pNode->GetPosition();
        const oCVec2& v2Size = pNode->GetSize();
        fMinX = std::min(fMinX, v2Position.m_fX);
        fMinY = std::min(fMinY, v2Position.m_fY);
        fMaxX = std::max(fMaxX, v2Position.m_fX + v2Size.m_fX);
        fMaxY = std::max(fMaxY, v2Position.m_fY + v2Size.m_fY);
    }
    m_v2Position = oCVec2(fMinX - 50.0f, fMinY - 50.0f);
    SetSize(oCVec2(fMaxX - fMinX + 100.0f, fMaxY - fMinY + 100.0f));
}

bool oC2dGraph::IsGraph(const oI2dGraphNode* a_pNode)
{
    return dynamic_cast<const oC2dGraph*>(a_pNode) != nullptr;
}

void oC2dGraph::OnPostLoad(oISerializerPostLoad&)
{
    // Every object of the file has been read by now, whatever its order:
    // links hold plugs they do not own, so each must be a plug of this graph
    // or of one of its nodes, which keep them alive. Plugs are compared by
    // address only: a foreign one may not outlive the load.
    std::unordered_set<const oI2dGraphPlug*> oOwnPlugs;
    const auto fnCollect = [&oOwnPlugs](const oI2dGraphNode* a_pNode)
    {
        for (const oI2dGraphPlug* pPlug : a_pNode->GetInputPlugs())
            oOwnPlugs.insert(pPlug);
        for (const oI2dGraphPlug* pPlug : a_pNode->GetOutputPlugs())
            oOwnPlugs.insert(pPlug);
    };
    fnCollect(this);
    for (const oI2dGraphNode* pNode : m_vpNodes)
        if (pNode)
            fnCollect(pNode);
    for (std::uint32_t i = 0; i < m_vConnectors.Count();)
    {
        const oC2dGraphConnector& rConnector = m_vConnectors[i];
        if ((rConnector.m_pSource && !oOwnPlugs.count(rConnector.m_pSource)) ||
            (rConnector.m_pTarget && !oOwnPlugs.count(rConnector.m_pTarget)))
            m_vConnectors.RemoveAt(i);
        else
            ++i;
    }
}

bool oC2dGraph::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!oI2dShaderGraphNode::Serialize(a_rSerializer))
        return false;
    if ((bWriting || a_rSerializer.GetClassVersion(ClassId).m_uMinor != 0)
        && !a_rSerializer.SerializeUInt32(&m_uReserved, nullptr))
        return false;
    if (!bWriting)
        Clear();
    const bool bNodes = oTSerializeOwnedVector(a_rSerializer, m_vpNodes, nullptr);
    for (oI2dGraphNode* pNode : m_vpNodes)
        if (pNode)
            pNode->SetParentGraph(this);
    return bNodes && oTSerializeVector(a_rSerializer, m_vConnectors, nullptr);
}
