#pragma once

#include "Engine/Graphs/oC2dGraphConnector.h"
#include "Engine/Graphs/oI2dShaderGraphNode.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include <climits>

class oI2dGraphPlug;

// A named 2D graph: a node itself (its own rectangle frames its nodes, its
// own plugs are the graph's inputs and outputs) with an owned node list and
// a list of connectors between plugs. Nodes are destroyed with the graph, by
// Clear and by RemoveNode; connectors hold plugs of the graph and of its
// nodes without owning them, and go with the node whose plug they touch.
class oC2dGraph : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oC2dGraph);

public:
    static constexpr std::uint32_t ClassId = 5800;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dGraph() = default;
    // The node part (plugs duplicated), a copy of every node and a connector
    // for every connector between plugs of the source and of its nodes,
    // joining the copies' plugs; the copy shares nothing with the source.
    oC2dGraph(const oC2dGraph& a_rSource);
    ~oC2dGraph() override;

    // The node part, the reserved word (from class version 1.1 on), the node
    // list and the connector list; every node read gets this graph as its
    // parent.
    bool Serialize(oISerializer& a_rSerializer) override;
    // After a load (once the whole file is read): a connector whose plugs are
    // not plugs of this graph or of its nodes is dropped.
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;
    // Any node of the graph is picked before the graph's own frame.
    int32_t GetLayer() const override { return INT_MIN; }

    // Destroys every node, empties the node and connector lists.
    void Clear();
    // Clear, then reads the object stored under "ShaderGraph" in the text
    // object file. False when the file cannot be opened or read, when a
    // connector joins a plug that is neither the graph's nor one of its
    // nodes', or when the file is already being read further up (a graph
    // file that reaches itself through its file nodes): the graph is then
    // left empty, its own plugs gone too.
    bool LoadFromFile(const oCString& a_rsPath);
    // Whether every connector joins plugs listed by this graph or by one of
    // its nodes (a null source counts as no connection), each plug listed by
    // the node it names as its owner, and no plug or node is listed twice.
    bool HasConsistentOwnership() const;
    // Every node's dependencies, in list order.
    // Nodes may change the graph meanwhile (WalkNodesGuarded).
    void CollectDependencies(oCTVector<oCResourceRef>& a_rvDependencies) override;
    // Appends the node (taken over) and makes this graph its parent; a
    // non-empty name becomes the node's name.
    void AddNode(oI2dGraphNode* a_pNode, const oCString& a_rsName = oCString());
    // Removes the connectors that touch the node's plugs (the others keep
    // their order), removes the node from the list and destroys it; false
    // when the node is not in this graph.
    bool RemoveNode(oI2dGraphNode* a_pNode);
    // Takes the node out of the list without destroying it or touching the
    // connectors; the caller owns it. False when it is not in this graph.
    bool DetachNode(oI2dGraphNode* a_pNode);

    // Appends a connector (no check is made) and returns it; the pointer is
    // valid until the connector list changes.
    oC2dGraphConnector* AddConnector(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget);
    // The first connector with exactly these plugs, or null.
    oC2dGraphConnector* FindConnector(const oI2dGraphPlug* a_pSource, const oI2dGraphPlug* a_pTarget);
    // The first connector whose target is the plug, or null.
    oC2dGraphConnector* FindConnectorTo(const oI2dGraphPlug* a_pPlug);
    // The source plug of the first connector ending at the plug, or null.
    oI2dGraphPlug* FindLinkSource(const oI2dGraphPlug* a_pPlug);
    // Whether some connector starts or ends at the plug.
    bool IsPlugConnected(const oI2dGraphPlug* a_pPlug) const;
    // Whether some connector starts at the plug.
    bool IsPlugSource(const oI2dGraphPlug* a_pPlug) const;
    void RemoveConnectorAt(std::uint32_t a_uIndex);
    // Removes the connector the pointer designates (one of this graph's);
    // false when it is not one of them.
    bool RemoveConnector(const oC2dGraphConnector* a_pConnector);
    // Empties both lists without destroying the nodes: they have been handed
    // to another owner.
    void ForgetNodesAndConnectors();

    // The rectangle frames the nodes with a margin of 50 units; without
    // nodes it is (100, 100) and 250 x 150.
    void FitToNodes();

    const oCTVector<oI2dGraphNode*>& GetNodes() const { return m_vpNodes; }

    // Calls a_fnVisit(node) for the nodes listed when the walk starts, in
    // list order, for walks whose calls may change the graph: a node
    // destroyed or taken out of the graph meanwhile is skipped, one added
    // meanwhile waits for the next walk. False, at once, when the graph
    // itself was destroyed (touch nothing of it then).
    template<class F>
    [[nodiscard]] bool WalkNodesGuarded(F&& a_fnVisit);
    const oCTVector<oC2dGraphConnector>& GetConnectors() const { return m_vConnectors; }

    // A new, empty graph of the class shader files store (the pixel-shader
    // graph, class 5829, when it is registered; a plain graph otherwise).
    static oC2dGraph* CreateShaderFileGraph();

    // Whether the node's class is oC2dGraph or derived.
    static bool IsGraph(const oI2dGraphNode* a_pNode);

    // --- Shader code (oSShaderGenContext)
    // One function per emitted inner node (each unique name written once),
    // then the graph's own function, whose parameters are the graph's plugs.
    // With a forced-output list only the nodes feeding the listed outputs
    // are emitted; inner functions are always written whole. Nodes may
    // change the graph meanwhile: one destroyed or taken out is passed
    // over, one added waits, and nothing more is written once the graph
    // was destroyed.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;
    // The graph function's statements: a local per output of every needed
    // inner node, one call per node with every feeder called first, then
    // the assignment of each selected output of the graph. Inputs without a
    // connection pass their default value; conversions follow the context's
    // cast style; textures pass through O_PARAM_TEX(). Connections that
    // form a cycle are cut where the walk meets them again.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
    // Sets the flag of every node (by index in the node list) that feeds the
    // plug, directly or through other nodes.
    void MarkUpstreamNodes(const oI2dGraphPlug* a_pPlug, oCTVector<std::uint8_t>& a_rvFlags);

protected:
    std::uint32_t m_uReserved = 0;
    // The last load dropped connectors to plugs the graph does not hold.
    bool m_bDroppedForeignConnectors = false;
    oCTVector<oI2dGraphNode*> m_vpNodes;
    oCTVector<oC2dGraphConnector> m_vConnectors;
};

template<class F>
bool oC2dGraph::WalkNodesGuarded(F&& a_fnVisit)
{
    const oCTVector<oI2dGraphNode*> vpNodes = m_vpNodes;
    oCLifeGuard oGraphAlive(GetLifeAnchor());
    oCLifeGuardArray oNodesAlive(vpNodes.Count());
    for (std::uint32_t i = 0; i < vpNodes.Count(); ++i)
        if (vpNodes[i])
            oNodesAlive.Guard(i, vpNodes[i]->GetLifeAnchor());
    for (std::uint32_t i = 0; i < vpNodes.Count(); ++i)
    {
        if (!oNodesAlive.IsAlive(i) || vpNodes[i]->GetParentGraph() != this)
            continue;
        a_fnVisit(vpNodes[i]);
        if (!oGraphAlive.IsAlive())
            return false;
    }
    return true;
}
