/*
 * Stores a connector as two plug references, source then target, an order that reading and writing
 * share.
 */
#include "Engine/Graphs/oC2dGraphConnector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Graphs/oI2dGraphPlug.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oC2dGraphConnector, oC2dGraphConnector::ClassId, oISerializable, oEMetaRoute::Virtual)

void oC2dGraphConnector::RegisterMembers(oCMetaClass*)
{
}

oC2dGraphConnector::~oC2dGraphConnector() = default;

// Builds the connectors by placement new in storage the caller provides, which must have room for
// a_uCount of them; nothing is allocated here.
void oC2dGraphConnector::ConstructArray(oC2dGraphConnector* a_pConnectors, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        ::new (static_cast<void*>(a_pConnectors + i)) oC2dGraphConnector();
}

namespace
{
bool ConnectorPlugReference(oISerializer& a_rSerializer, oI2dGraphPlug*& a_rpPlug)
{
    oISerializable* pObject = a_rpPlug;
    if (!a_rSerializer.SerializeReference(&pObject, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    // A link never owns its plugs: the nodes do.
    a_rSerializer.ReturnReference(pObject);
    a_rpPlug = dynamic_cast<oI2dGraphPlug*>(pObject);
    // A null reference is a valid open end, while an object that is not a plug fails the read.
    return !pObject || a_rpPlug;
}
} // namespace

bool oC2dGraphConnector::Serialize(oISerializer& a_rSerializer)
{
    return ConnectorPlugReference(a_rSerializer, m_pSource) && ConnectorPlugReference(a_rSerializer, m_pTarget);
}
