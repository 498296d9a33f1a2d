#include "Engine/Graphs/oI2dGraphNode.h"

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
    for (oISerializable* pPlug : m_vpPlugsIn)
        oDestroySerializable(pPlug);
    for (oISerializable* pPlug : m_vpPlugsOut)
        oDestroySerializable(pPlug);
    m_vpPlugsIn.Clear();
    m_vpPlugsOut.Clear();
}

bool oI2dGraphNode::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        ClearPlugs();
    if (!oTSerializeOwnedVector(a_rSerializer, m_vpPlugsIn, nullptr)
        || !oTSerializeOwnedVector(a_rSerializer, m_vpPlugsOut, nullptr)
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
