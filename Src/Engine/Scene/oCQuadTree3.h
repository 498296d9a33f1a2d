#pragma once

#include "Engine/Scene/oIPartitioning.h"

#include "Common/Kernel/Containers/oCTSafeNodeList.h"

#include <cstdint>

class oCQuadTree3;
class oCQuadTree3Agent;
using oCQuadTree3AgentList = oCTSafeNodeList<oCQuadTree3Agent>;

// A cell of the layered 3D quad tree: it splits in the ground plane (X, Z
// fixed by its quadrant) and keeps the height range (Y) of what it holds.
// Changed: an agent came or went since the last rebalance; pending: its
// height range (or a descendant's) waits for the rebalance to be recomputed.
struct oSQuadTree3Cell
{
    oCQuadTree3* m_pTree = nullptr;
    oSQuadTree3Cell* m_pParent = nullptr;
    oSQuadTree3Cell* m_pChildren = nullptr; // one block of four, or null
    oCBox3 m_oBounds{oCVec3(0, 0, 0), oCVec3(0, 0, 0)};
    uint32_t m_uIndex = 4;
    oCQuadTree3AgentList m_lInactive;
    oCQuadTree3AgentList* m_plLayers = nullptr;
    uint32_t m_uLayerCount = 0;
    uint32_t m_uSubtreeCount = 0;
    bool m_bChanged = false;
    bool m_bPending = false;

    oSQuadTree3Cell() = default;
    oSQuadTree3Cell(const oSQuadTree3Cell&) = delete;
    ~oSQuadTree3Cell() { delete[] m_plLayers; }
    void SetLayers(uint32_t a_uCount);
    uint32_t CountAgents() const;
    int ChildIndexFor(const oCBox3& a_rBox) const;
    oSQuadTree3Cell* FindCell(const oCBox3& a_rBox);
    // Inclusive on the three axes.
    bool Contains(const oCBox3& a_rBox) const;
};

class oCQuadTree3Agent : public oIPartitioningAgent, public oCTSafeNode<oCQuadTree3Agent>
{
public:
    void SetBox(const oCBox3& a_rBox) override;
    void SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform) override;
    void SetSphere(const oCVec3& a_v3Centre, float a_fRadius) override;
    void Enable() override;
    void Disable() override;

    oCQuadTree3* m_pTree = nullptr;
    oSQuadTree3Cell* m_pCell = nullptr; // null while unplaced
    oCBox3 m_oBox{oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f), oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f)};
    bool m_bEnabled = false;

    oCQuadTree3AgentList& ListIn(oSQuadTree3Cell& a_rCell) const
    {
        return m_bEnabled ? a_rCell.m_plLayers[m_uLayer] : a_rCell.m_lInactive;
    }
};

class oCQuadTree3Traverser : public oIPartitioningTraverser
{
public:
    void TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue) override;

    oCQuadTree3* m_pTree = nullptr;
    oCBox3 m_oQueryBox;
    const oCQuadTree3Agent* m_pExcluded = nullptr;

private:
    void VisitCell(oSQuadTree3Cell& a_rCell);
    void VisitSubtree(oSQuadTree3Cell& a_rCell);
};

// The layered quad tree over 3D boxes: cells split in the ground plane and
// keep the height range of their contents, recomputed by Rebalance. Split
// and merge rules are those of oCQuadTree2. Box setters always relocate.
// Destroying the tree destroys the agents still alive in it.
class oCQuadTree3 : public oIPartitioning
{
public:
    static constexpr uint32_t kuThreshold = 8;
    static constexpr uint32_t kuMaxDepth = 12;

    explicit oCQuadTree3(uint32_t a_uLayerCount);
    ~oCQuadTree3() override;

    uint32_t GetAgentCount() const override { return m_uAgentCount; }
    oIPartitioningAgent* CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear) override;
    void DestroyAgent(oIPartitioningAgent* a_pAgent) override;
    oIPartitioningTraverser* CreateTraverser() override;
    void DestroyTraverser(oIPartitioningTraverser* a_pTraverser) override;
    uint32_t Rebalance() override { return Rebalance(*m_pRoot, 0); }

    void SetRootBounds(const oCBox3& a_rBounds) { m_pRoot->m_oBounds = a_rBounds; }
    void Relocate(oCQuadTree3Agent& a_rAgent);

    oSQuadTree3Cell* m_pRoot;
    uint32_t m_uAgentCount = 0;
    uint32_t m_uLayerCount;
    oCQuadTree3AgentList m_lUnplaced;

private:
    friend class oCQuadTree3Agent;
    uint32_t Rebalance(oSQuadTree3Cell& a_rCell, uint32_t a_uDepth);
    void Split(oSQuadTree3Cell& a_rCell);
    void FreeChildren(oSQuadTree3Cell& a_rCell);
    void DestroyAgentsIn(oSQuadTree3Cell& a_rCell);
    // Puts the agent on its list in the cell and widens the heights upward.
    void Place(oCQuadTree3Agent& a_rAgent, oSQuadTree3Cell& a_rCell);
    // Takes the agent off its cell's list and marks the cells pending upward.
    void Unplace(oCQuadTree3Agent& a_rAgent);
    static void WidenHeights(oSQuadTree3Cell* a_pCell, const oCBox3& a_rBox);
};
