#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// A named 2D graph: a node itself (its own rectangle frames its nodes) with
// an owned node list. Nodes are destroyed with the graph, by Clear and by
// RemoveNode. Connections between plugs are not kept yet: a stored graph
// whose connector list is not empty is refused.
class oC2dGraph : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oC2dGraph);

public:
    static constexpr std::uint32_t ClassId = 5800;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dGraph() = default;
    ~oC2dGraph() override;

    // The node part, the reserved word (from class version 1.1 on), the node
    // list and the (empty) connector list; every node read gets this graph
    // as its parent.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Destroys every node and empties the list.
    void Clear();
    // Appends the node (taken over) and makes this graph its parent; a
    // non-empty name becomes the node's name.
    void AddNode(oI2dGraphNode* a_pNode, const oCString& a_rsName = oCString());
    // Removes the node from the list and destroys it; false when the node is
    // not in this graph.
    bool RemoveNode(oI2dGraphNode* a_pNode);

    const oCTVector<oI2dGraphNode*>& GetNodes() const { return m_vpNodes; }

protected:
    std::uint32_t m_uReserved = 0;
    oCTVector<oI2dGraphNode*> m_vpNodes;
};
