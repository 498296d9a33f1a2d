#include "Engine/World/GameObjects/oCGoGraph.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoGraphNodeObject, oCGoGraphNodeObject::ClassId, oI2dGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoGraph, oCGoGraph::ClassId, oC2dGraph, oEMetaRoute::Virtual)

bool oCGoGraphNodeObject::Serialize(oISerializer& a_rSerializer)
{
    if (!oI2dGraphNode::Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting())
    {
        oISerializable* pObject = m_pObject;
        return a_rSerializer.SerializeReference(&pObject, nullptr);
    }
    oISerializable* pRead = nullptr;
    if (!a_rSerializer.SerializeReference(&pRead, nullptr))
        return false;
    // The node never owns its object and must not keep it alive: the level
    // that owns the objects checks after the load that each node's object is
    // one of its own (oCGameLevel::OnLoaded).
    a_rSerializer.ReturnReference(pRead);
    // The meta class answers for registered game-object classes (every one
    // that a file can create); the dynamic_cast is left for anything else.
    oIMetaClass* pClass = pRead ? pRead->GetMetaClass() : nullptr;
    m_pObject = pClass && pClass->IsKindOf(oCGameObject::GetStaticMetaClass()) ? static_cast<oCGameObject*>(pRead)
                                                                              : dynamic_cast<oCGameObject*>(pRead);
    return !pRead || m_pObject;
}

void oCGoGraphNodeObject::SetNodeObject(oCGameObject* a_pObject)
{
    m_pObject = a_pObject;
    if (a_pObject)
    {
        m_sName.Reset();
        if (oIMetaClass* pClass = a_pObject->GetMetaClass(); pClass && pClass != oMetaClassNotCreated())
            m_sName = pClass->GetName();
    }
    SetSize(oCVec2(100.0f, 20.0f * static_cast<float>(m_vpPlugsIn.Count()) + 20.0f));
}

oCGoGraph::oCGoGraph()
{
    m_sName = oCString("GoGraph");
}

oCGoGraphNodeObject* oCGoGraph::FindNode(const oCGameObject* a_pObject) const
{
    for (oI2dGraphNode* pNode : m_vpNodes)
        if (oCGoGraphNodeObject* pObjectNode = dynamic_cast<oCGoGraphNodeObject*>(pNode);
            pObjectNode && pObjectNode->GetObject() == a_pObject)
            return pObjectNode;
    return nullptr;
}

void oCGoGraph::RemoveNodeOf(const oCGameObject* a_pObject)
{
    if (oCGoGraphNodeObject* pNode = FindNode(a_pObject))
        RemoveNode(pNode);
}

oCGoGraphNodeObject* oCGoGraph::AddNodeOf(oCGameObject* a_pObject)
{
    oCGoGraphNodeObject* pNode = static_cast<oCGoGraphNodeObject*>(oCreateSerializable(oCGoGraphNodeObject::GetStaticMetaClass()));
    if (!pNode)
        return nullptr;
    const float fIndex = static_cast<float>(m_vpNodes.Count());
    AddNode(pNode);
    pNode->SetNodeObject(a_pObject);
    pNode->SetPosition(oCVec2(100.0f, 20.0f + 20.0f * fIndex));
    return pNode;
}
