#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCPathFindingAstarGraph;
class oIDebugDrawer;
class oIPathFindingAstarWorld;

// A point of an A* graph, linked both ways to other nodes: its graph's
// nodes and, within its link radius, nodes of other graphs of the same
// world. The graph owns its nodes; a node's links never outlive the nodes
// at their ends (removing a node unlinks it from both sides).
class oCPathFindingAstarNode : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPathFindingAstarNode);

public:
    static constexpr std::uint32_t ClassId = 0x015FA337;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPathFindingAstarNode() = default;
    explicit oCPathFindingAstarNode(const oCVec3& a_v3Position) : m_v3Position(a_v3Position) {}
    oCPathFindingAstarNode(const oCPathFindingAstarNode&) = delete;
    oCPathFindingAstarNode& operator=(const oCPathFindingAstarNode&) = delete;
    ~oCPathFindingAstarNode() override = default;

    // The graph (a reference), the links (references), the position, the
    // link radius.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Appends the node to the links; a node already linked, the node itself
    // or null is not added twice (false).
    virtual bool AddLink(oCPathFindingAstarNode* a_pNode);
    // Removes the node from the links when it is there.
    virtual void RemoveLink(oCPathFindingAstarNode* a_pNode);
    virtual void FreeLinks();
    // Every linked node forgets this one, then the links go; the world is
    // not told.
    virtual void UnlinkAll();
    // Links the node both ways with the nodes of the world's other graphs
    // within its link radius, each told to the world.
    virtual void LinkToOtherGraphs();
    // Removes every link to a node of another graph, from both sides, each
    // told to the world; the links inside the graph stay.
    virtual void UnlinkFromOtherGraphs();

    // The world told, the graph's bounds kept (unless frozen), then the
    // position stored.
    void SetPosition(const oCVec3& a_v3Position);
    const oCVec3& GetPosition() const { return m_v3Position; }
    const oCTVector<oCPathFindingAstarNode*>& GetLinks() const { return m_vpLinks; }
    oCPathFindingAstarGraph* GetGraph() const { return m_pGraph; }
    void SetGraph(oCPathFindingAstarGraph* a_pGraph) { m_pGraph = a_pGraph; }
    // The world of the node's graph, or null.
    oIPathFindingAstarWorld* GetWorld() const;
    // Ends with the node: code standing on it across a call out guards it.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    bool IsLinkedTo(const oCPathFindingAstarNode* a_pNode) const;

    // Links from this node, then the node drawn as a sphere.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

    float m_fLinkRadius = 0.0f;

    // What a search of the world writes on the nodes it reaches: the search
    // it belongs to, the cost from the start, the estimate to the goal, the
    // node it came from, its place in the open heap (UINT32_MAX when out of
    // it) and whether it is closed.
    struct oSSearchMark
    {
        std::uint32_t m_uSearch = 0;
        std::uint32_t m_uHeapIndex = UINT32_MAX;
        float m_fCost = 0.0f;
        float m_fEstimate = 0.0f;
        oCPathFindingAstarNode* m_pFrom = nullptr;
        bool m_bClosed = false;
    };
    oSSearchMark m_oSearch;

private:
    friend class oCPathFindingAstarGraph;

    oCTVector<oCPathFindingAstarNode*> m_vpLinks;
    oCPathFindingAstarGraph* m_pGraph = nullptr;
    oCVec3 m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
    oCLifeAnchor m_oLife;
};

oCONTAINER_OBJECT_POINTER(oCPathFindingAstarNode);
