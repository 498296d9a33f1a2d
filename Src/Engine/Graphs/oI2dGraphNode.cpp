#include "Engine/Graphs/oI2dGraphNode.h"

#include "Engine/Graphs/oI2dGraphPlug.h"

#include "Common/Kernel/Math/oContainerElements.h"
#include "Common/Kernel/Math/oVectorSerialize.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI2dGraphNode, oI2dGraphNode::ClassId, oISerializable, oEMetaRoute::Virtual)

void oI2dGraphNode::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 2);
}

oI2dGraphNode::~oI2dGraphNode()
{
    ClearPlugs();
}

void oI2dGraphNode::ClearPlugs()
{
    for (oI2dGraphPlug* pPlug : m_vpPlugsIn)
        oDestroySerializable(pPlug);
    for (oI2dGraphPlug* pPlug : m_vpPlugsOut)
        oDestroySerializable(pPlug);
    m_vpPlugsIn.Clear();
    m_vpPlugsOut.Clear();
}

bool oI2dGraphNode::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        ClearPlugs();
    const bool bPlugs = oTSerializeOwnedVector(a_rSerializer, m_vpPlugsIn, nullptr) &&
                        oTSerializeOwnedVector(a_rSerializer, m_vpPlugsOut, nullptr);
    if (!bWriting)
        AdoptPlugs();
    if (!bPlugs
        || !oSerializeVec2(a_rSerializer, m_v2Position) || !oSerializeVec2(a_rSerializer, m_v2Size)
        || !a_rSerializer.SerializeString(&m_sName, nullptr))
        return false;
    const std::uint32_t uMinor = bWriting ? 2 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor == 0)
    {
        oCString sDropped;
        if (!a_rSerializer.SerializeString(&sDropped, nullptr))
            return false;
    }
    if (uMinor < 2)
        return true;
    return a_rSerializer.SerializeString(&m_sDocLink, nullptr);
}

void oI2dGraphNode::AdoptPlugs()
{
    for (oI2dGraphPlug* pPlug : m_vpPlugsIn)
        if (pPlug)
        {
            pPlug->m_uDirection = oI2dGraphPlug::Input;
            pPlug->m_pOwner = this;
        }
    for (oI2dGraphPlug* pPlug : m_vpPlugsOut)
        if (pPlug)
        {
            pPlug->m_uDirection = oI2dGraphPlug::Output;
            pPlug->m_pOwner = this;
        }
}

oI2dGraphPlug* oI2dGraphNode::AttachPlug(oCTVector<oI2dGraphPlug*>& a_rvpList, std::uint32_t a_uDirection,
                                         oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    if (!a_pPlug)
        return nullptr;
    a_rvpList.Add(a_pPlug);
    a_pPlug->m_uDirection = a_uDirection;
    a_pPlug->m_pOwner = this;
    if (a_pName)
        a_pPlug->m_sName.AssignCStr(a_pName);
    return a_pPlug;
}

oI2dGraphPlug* oI2dGraphNode::AttachInputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    return AttachPlug(m_vpPlugsIn, oI2dGraphPlug::Input, a_pPlug, a_pName);
}

oI2dGraphPlug* oI2dGraphNode::AttachOutputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    return AttachPlug(m_vpPlugsOut, oI2dGraphPlug::Output, a_pPlug, a_pName);
}

bool oI2dGraphNode::RemovePlug(oI2dGraphPlug* a_pPlug)
{
    std::uint32_t uIndex = 0;
    if (m_vpPlugsIn.Find(a_pPlug, &uIndex))
    {
        m_vpPlugsIn.RemoveAt(uIndex);
        return true;
    }
    if (m_vpPlugsOut.Find(a_pPlug, &uIndex))
    {
        m_vpPlugsOut.RemoveAt(uIndex);
        return true;
    }
    return false;
}

bool oI2dGraphNode::MovePlug(oI2dGraphPlug* a_pPlug, bool a_bDown)
{
    for (oCTVector<oI2dGraphPlug*>* pList : {&m_vpPlugsIn, &m_vpPlugsOut})
    {
        std::uint32_t uIndex = 0;
        if (!pList->Find(a_pPlug, &uIndex))
            continue;
        if (a_bDown ? uIndex + 1 >= pList->Count() : uIndex == 0)
            return false;
        pList->Swap(uIndex, a_bDown ? uIndex + 1 : uIndex - 1);
        OnPlugsChanged();
        return true;
    }
    return false;
}

bool oI2dGraphNode::MovePlugDown(oI2dGraphPlug* a_pPlug)
{
    return MovePlug(a_pPlug, true);
}

bool oI2dGraphNode::MovePlugUp(oI2dGraphPlug* a_pPlug)
{
    return MovePlug(a_pPlug, false);
}
