#include "Engine/Graphs/oC2dGraph.h"

#include "Common/Kernel/Math/oContainerElements.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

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
    for (oI2dGraphNode* pNode : m_vpNodes)
        oDestroySerializable(pNode);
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

bool oC2dGraph::RemoveNode(oI2dGraphNode* a_pNode)
{
    std::uint32_t uIndex = 0;
    if (!a_pNode || !m_vpNodes.Find(a_pNode, &uIndex))
        return false;
    m_vpNodes.RemoveAt(uIndex);
    oDestroySerializable(a_pNode);
    return true;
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
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpNodes, nullptr))
        return false;
    // The connector list: always empty in what this graph writes.
    std::uint32_t uConnectors = 0;
    if (!a_rSerializer.SerializeUInt32(&uConnectors, "Vector.Length") || uConnectors != 0)
        return false;
    for (oI2dGraphNode* pNode : m_vpNodes)
        if (pNode)
            pNode->SetParentGraph(this);
    return true;
}
