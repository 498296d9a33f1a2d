#pragma once

#include "Engine/Navigation/oCPathFindingAstarNode.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIDebugDrawer;
class oIPathFindingAstarWorld;

// An A* graph: the nodes it owns, their bounds and a debug colour. Attached
// to a world, it tells the world of every node and link change and the
// world searches it.
class oCPathFindingAstarGraph : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPathFindingAstarGraph);

public:
    static constexpr std::uint32_t ClassId = 0x015FA336;
    oMETA_CLASS_VIRTUALS()
    // "Pathfinding A* graph", with the "Node" aspect over the node list.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPathFindingAstarGraph() = default;
    // A copy has nodes of its own at the same places, linked as the
    // original's are among themselves (links to other graphs are not
    // copied); it is attached to no world. The colour and frozen switch
    // come along.
    oCPathFindingAstarGraph(const oCPathFindingAstarGraph& a_rOther);
    oCPathFindingAstarGraph& operator=(const oCPathFindingAstarGraph&) = delete;
    // Leaves its world, then unlinks and deletes every node.
    ~oCPathFindingAstarGraph() override;

    // The nodes (owned references), the colour, the bounds. A read keeps
    // the links between nodes of this graph, both ways, once each; links
    // to anything else are dropped (other graphs link again at run time).
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    oCPathFindingAstarNode* CreateNode(const oCVec3& a_v3Position);
    // Takes the node (which must belong to no graph), grows the bounds and
    // tells the world.
    void AddNode(oCPathFindingAstarNode* a_pNode);
    // Unlinks the node from everything, takes it out (the world told first),
    // shrinks the bounds when it lay on one of their faces, and deletes it.
    // Nothing more when the world's handlers destroyed the node or the graph.
    void RemoveNode(oCPathFindingAstarNode* a_pNode);
    // Every node unlinked and deleted, the bounds emptied; false when the
    // world's handlers destroyed the graph meanwhile (touch nothing of it).
    [[nodiscard]] bool Clear();
    void RecomputeBounds();
    // Every node moved by the offset (each move told to the world), the
    // bounds shifted with them.
    void Translate(const oCVec3& a_v3Offset);
    // The node nearest the position strictly within the distance, or null.
    oCPathFindingAstarNode* FindNearestNode(const oCVec3& a_v3Position, float a_fMaxDistance) const;
    // The same against a best squared distance so far, which a closer node
    // lowers: several graphs can be searched in turn.
    oCPathFindingAstarNode* FindNearestNodeWithin(const oCVec3& a_v3Position, float& a_rfBestSquared) const;
    // Cross-graph links made, or removed, for the nodes whose link radius
    // is not 0 (a radius of 0 only joins nodes at the very same place).
    void LinkNodesToOtherGraphs();
    void UnlinkNodesFromOtherGraphs();
    // Links the two nodes both ways, told to the world; false (nothing
    // done) when they are linked already, equal or null.
    bool Link(oCPathFindingAstarNode* a_pA, oCPathFindingAstarNode* a_pB);

    // Every node, then the bounds as a box in the graph colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

    // Called by the node when it moves (bounds not frozen).
    void OnNodeMoved(const oCVec3& a_v3From, const oCVec3& a_v3To);

    const oCTVector<oCPathFindingAstarNode*>& GetNodes() const { return m_vpNodes; }
    oIPathFindingAstarWorld* GetWorld() const { return m_pWorld; }
    // Ends with the graph: code standing on it across a call out guards it.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    // Set by the world that attaches the graph.
    void SetWorld(oIPathFindingAstarWorld* a_pWorld) { m_pWorld = a_pWorld; }
    bool IsEmpty() const { return m_vpNodes.Count() == 0; }
    const oCVec3& GetBoundsMin() const { return m_v3BoundsMin; }
    const oCVec3& GetBoundsMax() const { return m_v3BoundsMax; }
    // Whether the point lies in the bounds grown by a_fMargin and no
    // farther than a_fMargin from the box.
    bool IsNearBounds(const oCVec3& a_v3Point, float a_fMargin) const;

    oCColor m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);

private:
    void ResetBounds();
    void GrowBounds(const oCVec3& a_v3Point);
    // Unlinks and deletes every node, the world told of each (also of one a
    // handler added meanwhile); nothing more when a handler destroyed the
    // graph (false).
    [[nodiscard]] bool DeleteNodes();

    oCTVector<oCPathFindingAstarNode*> m_vpNodes;
    oIPathFindingAstarWorld* m_pWorld = nullptr;
    oCVec3 m_v3BoundsMin = oCVec3(3.402823e38f, 3.402823e38f, 3.402823e38f);
    oCVec3 m_v3BoundsMax = oCVec3(-3.402823e38f, -3.402823e38f, -3.402823e38f);
    bool m_bBoundsFrozen = false;
    oCLifeAnchor m_oLife;
};
