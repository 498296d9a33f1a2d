#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"

#include <cstdint>

class oI2dGraphPlug;

// One link of a graph: from a source plug (an output of a node inside the
// graph, or an input of the graph itself) to a target plug (an input of a
// node, or an output of the graph). Neither plug is owned; the graph keeps
// its connectors by value and drops those of a node it removes.
class oC2dGraphConnector : public oISerializable
{
    oMETA_CLASS_DECLARE(oC2dGraphConnector);

public:
    static constexpr std::uint32_t ClassId = 5799;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dGraphConnector() = default;
    oC2dGraphConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget) : m_pSource(a_pSource), m_pTarget(a_pTarget) {}
    oC2dGraphConnector(const oC2dGraphConnector&) = default;
    oC2dGraphConnector& operator=(const oC2dGraphConnector&) = default;
    ~oC2dGraphConnector() override;

    // Default-constructs a_uCount connectors in place.
    static void ConstructArray(oC2dGraphConnector* a_pConnectors, std::uint32_t a_uCount);

    // The source plug, then the target plug, as references. A stored object
    // that is not a plug fails the read. The graph checks after its load that
    // both plugs are its own.
    bool Serialize(oISerializer& a_rSerializer) override;

    oI2dGraphPlug* m_pSource = nullptr;
    oI2dGraphPlug* m_pTarget = nullptr;
};

oCONTAINER_EMBEDDED_OBJECT(oC2dGraphConnector);
