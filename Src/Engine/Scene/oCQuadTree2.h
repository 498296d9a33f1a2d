#pragma once

#include "Engine/Scene/oCBasicQuadTree2.h"
#include "Engine/Scene/oIPartitioning.h"

#include "Common/Kernel/Containers/oCTSafeNodeList.h"

#include <cstdint>

class oCQuadTree2;
class oCQuadTree2Agent;
using oCQuadTree2AgentList = oCTSafeNodeList<oCQuadTree2Agent>;

// A cell of the layered 2D quad tree: its disabled agents of every layer in
// one list, its enabled agents in one list per layer. Quadrants as in the
// basic quad tree.
struct oSQuadTree2Cell
{
    oCQuadTree2* m_pTree = nullptr;
    oSQuadTree2Cell* m_pParent = nullptr;
    oSQuadTree2Cell* m_pChildren = nullptr; // one block of four, or null
    oSQuadBox2 m_oBounds{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_uIndex = 4;
    oCQuadTree2AgentList m_lInactive;
    oCQuadTree2AgentList* m_plLayers = nullptr; // m_uLayerCount lists
    uint32_t m_uLayerCount = 0;
    uint32_t m_uSubtreeCount = 0;

    oSQuadTree2Cell() = default;
    oSQuadTree2Cell(const oSQuadTree2Cell&) = delete;
    ~oSQuadTree2Cell() { delete[] m_plLayers; }
    void SetLayers(uint32_t a_uCount);
    uint32_t CountAgents() const;
    bool Contains(const oSQuadBox2& a_rBox) const;
    int ChildIndexFor(const oSQuadBox2& a_rBox) const;
    oSQuadTree2Cell* FindCell(const oSQuadBox2& a_rBox);
};

// An agent of the layered 2D quad tree (X and Z of its 3D box).
class oCQuadTree2Agent : public oIPartitioningAgent, public oCTSafeNode<oCQuadTree2Agent>
{
public:
    void SetBox(const oCBox3& a_rBox) override;
    void SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform) override;
    void SetSphere(const oCVec3& a_v3Centre, float a_fRadius) override;
    // Placed agents move between their cell's inactive list and the list of
    // their layer; an unplaced agent only has its flag changed.
    void Enable() override;
    void Disable() override;

    oCQuadTree2* m_pTree = nullptr;
    oSQuadTree2Cell* m_pCell = nullptr; // null while unplaced
    oSQuadBox2 m_oBox = oSQuadBox2::Reset();
    bool m_bEnabled = false;

private:
    friend class oCQuadTree2;
    // Stores the box unless it is the stored one, then relocates.
    void SetBox2(const oSQuadBox2& a_rBox);
    oCQuadTree2AgentList& ListIn(oSQuadTree2Cell& a_rCell) const
    {
        return m_bEnabled ? a_rCell.m_plLayers[m_uLayer] : a_rCell.m_lInactive;
    }
};

class oCQuadTree2Traverser : public oIPartitioningTraverser
{
public:
    void TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue) override;

    oCQuadTree2* m_pTree = nullptr;
    oSQuadBox2 m_oQueryBox = oSQuadBox2::Reset();
    const oCQuadTree2Agent* m_pExcluded = nullptr;

private:
    void VisitCell(oSQuadTree2Cell& a_rCell);
    void VisitSubtree(oSQuadTree2Cell& a_rCell);
};

// The layered 2D quad tree over the ground plane. A leaf splits in Rebalance
// when it holds more than 8 agents (disabled ones count) above depth 12; an
// inner cell folds its children back when they hold none and it holds fewer
// than 8. The owner sets the root bounds. Destroying the tree destroys the
// agents still alive in it.
class oCQuadTree2 : public oIPartitioning
{
public:
    static constexpr uint32_t kuThreshold = 8;
    static constexpr uint32_t kuMaxDepth = 12;

    explicit oCQuadTree2(uint32_t a_uLayerCount);
    ~oCQuadTree2() override;

    uint32_t GetAgentCount() const override { return m_uAgentCount; }
    oIPartitioningAgent* CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear) override;
    void DestroyAgent(oIPartitioningAgent* a_pAgent) override;
    oIPartitioningTraverser* CreateTraverser() override;
    void DestroyTraverser(oIPartitioningTraverser* a_pTraverser) override;
    uint32_t Rebalance() override { return Rebalance(m_oRoot, 0); }

    void SetRootBounds(const oSQuadBox2& a_rBounds) { m_oRoot.m_oBounds = a_rBounds; }
    // Moves the agent to the cell its box belongs in (placing it when unplaced).
    void Relocate(oCQuadTree2Agent& a_rAgent);

    oSQuadTree2Cell m_oRoot;
    uint32_t m_uAgentCount = 0;
    uint32_t m_uLayerCount;
    oCQuadTree2AgentList m_lUnplaced;

private:
    uint32_t Rebalance(oSQuadTree2Cell& a_rCell, uint32_t a_uDepth);
    void Split(oSQuadTree2Cell& a_rCell);
    void FreeChildren(oSQuadTree2Cell& a_rCell);
    void DestroyAgentsIn(oSQuadTree2Cell& a_rCell);
};
