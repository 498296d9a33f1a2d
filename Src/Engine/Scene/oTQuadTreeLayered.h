#pragma once

#include "Engine/Scene/oIPartitioning.h"
#include "Engine/Scene/oTQuadTreeCore.h"

#include "Kernel/Containers/oCTSafeNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oSNodePool.h"

#include <cstdint>

// The layered quad trees of the partitioning interface, one code for both:
// Traits give the box an agent keeps (a 2D plane box or a 3D box), how the
// setters make it, the overlap test, whether cells keep height ranges and
// whether agents, layer arrays and child blocks come from the kernel's
// fixed-size pools.

template <class Traits>
class oTCQuadTree;
template <class Traits>
class oTCQuadTreeAgent;

template <class Traits>
using oTCQuadTreeAgentList = oCTSafeNodeList<oTCQuadTreeAgent<Traits>>;

// A cell: its disabled agents of every layer in one list, its enabled agents
// in one list per layer. Quadrants as in the basic quad tree. With height
// ranges (3D), changed says an agent came or went since the last rebalance
// and pending that its range (or a descendant's) waits for the rebalance.
template <class Traits>
struct oTSQuadTreeCell
{
    using Box = typename Traits::Box;
    using List = oTCQuadTreeAgentList<Traits>;

    oTCQuadTree<Traits>* m_pTree = nullptr;
    oTSQuadTreeCell* m_pParent = nullptr;
    oTSQuadTreeCell* m_pChildren = nullptr; // one block of four, or null
    Box m_oBounds = Traits::ZeroBox();
    uint32_t m_uIndex = 4;
    List m_lInactive;
    List* m_plLayers = nullptr; // m_uLayerCount lists, owned by the tree's storage
    uint32_t m_uLayerCount = 0;
    uint32_t m_uSubtreeCount = 0;
    bool m_bChanged = false;
    bool m_bPending = false;
    oSQuadReach m_oReach;

    oTSQuadTreeCell() = default;
    oTSQuadTreeCell(const oTSQuadTreeCell&) = delete;
    oTSQuadTreeCell& operator=(const oTSQuadTreeCell&) = delete;

    uint32_t CountAgents() const;
    // Inclusive; with height ranges on the three axes.
    bool Contains(const Box& a_rBox) const { return oQuadContains(m_oBounds, a_rBox); }
    int ChildIndexFor(const Box& a_rBox) const { return oTQuadCells<oTSQuadTreeCell>::ChildIndexFor(*this, a_rBox); }
    oTSQuadTreeCell* FindCell(const Box& a_rBox) { return oTQuadCells<oTSQuadTreeCell>::FindCell(this, a_rBox); }
};

template <class Traits>
class oTCQuadTreeAgent : public oIPartitioningAgent, public oCTSafeNode<oTCQuadTreeAgent<Traits>>
{
public:
    using Box = typename Traits::Box;
    using Cell = oTSQuadTreeCell<Traits>;

    void SetBox(const oCBox3& a_rBox) override { StoreBox(Traits::FromBox3(a_rBox)); }
    void SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform) override;
    void SetSphere(const oCVec3& a_v3Centre, float a_fRadius) override
    {
        StoreBox(Traits::Sphere(a_v3Centre, a_fRadius));
    }
    // Its box in its debug colour, halved in lightness while disabled.
    void DebugDraw(oIDebugDrawer& a_rDrawer) override;
    // Placed agents move between their cell's inactive list and the list of
    // their layer; an unplaced agent only has its flag changed.
    void Enable() override;
    void Disable() override;

    oTCQuadTree<Traits>* m_pTree = nullptr;
    Cell* m_pCell = nullptr; // null while unplaced
    Box m_oBox = Traits::ResetBox();
    bool m_bEnabled = false;
    // The tree's stamp when the agent last joined a list of a cell: a walk
    // passes over agents that joined after it began (moved, enabled or made).
    uint64_t m_uJoined = 0;

    // Ends with the agent: a walk of its cell's list passes it over then, and
    // an agent made in its storage is another one (oWalkLinkedElements).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    oCLifeAnchor m_oListEntry;

    oTCQuadTreeAgentList<Traits>& ListIn(Cell& a_rCell) const
    {
        return m_bEnabled ? a_rCell.m_plLayers[m_uLayer] : a_rCell.m_lInactive;
    }

private:
    // Stores the box and relocates; a tree whose setters skip an unchanged
    // box (2D) does nothing when the box is the stored one.
    void StoreBox(const Box& a_rBox);
};

template <class Traits>
class oTCQuadTreeTraverser : public oIPartitioningTraverser
{
public:
    using Box = typename Traits::Box;

    // The callback may also destroy, add, move, enable or disable other
    // agents, destroy this traverser or the tree (the walk ends at once),
    // rebalance (nothing happens while walks run) or walk with another
    // traverser. Each cell's agents are walked with oWalkLinkedElements: an
    // agent destroyed or gone from the cell before its turn is passed over,
    // and one that joined a cell since the walk began (added, moved, enabled,
    // or made in a destroyed one's storage) waits for the next walk.
    // A call on this traverser while it walks does nothing (a nested walk needs its own traverser).
    void TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue) override;

    oTCQuadTree<Traits>* m_pTree = nullptr;
    Box m_oQueryBox = Traits::ResetBox();
    const oTCQuadTreeAgent<Traits>* m_pExcluded = nullptr;

private:
    // False when the callback destroyed the tree or this traverser.
    [[nodiscard]] bool VisitCell(oTSQuadTreeCell<Traits>& a_rCell, const oCLifeGuard& a_rAlive, uint64_t a_uStart);

    oCLifeAnchor m_oLife;
    // True while TraverseAround walks.
    bool m_bTraversing = false;
};

// The tree. A leaf splits in Rebalance when it holds more than 8 agents
// (disabled ones count) above depth 12; an inner cell folds its children
// back when they hold none and it holds fewer than 8. The owner sets the root
// bounds. Destroying the tree destroys the agents still alive in it.
template <class Traits>
class oTCQuadTree : public oIPartitioning
{
public:
    using Box = typename Traits::Box;
    using Cell = oTSQuadTreeCell<Traits>;
    using Agent = oTCQuadTreeAgent<Traits>;
    static constexpr uint32_t kuThreshold = 8;
    static constexpr uint32_t kuMaxDepth = 12;

    explicit oTCQuadTree(uint32_t a_uLayerCount);
    oTCQuadTree(const oTCQuadTree&) = delete;
    oTCQuadTree& operator=(const oTCQuadTree&) = delete;
    ~oTCQuadTree() override;

    uint32_t GetAgentCount() const override { return m_uAgentCount; }
    // Null for a layer the tree does not have.
    oIPartitioningAgent* CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear) override;
    void DestroyAgent(oIPartitioningAgent* a_pAgent) override;
    oIPartitioningTraverser* CreateTraverser() override;
    void DestroyTraverser(oIPartitioningTraverser* a_pTraverser) override;
    // While a traversal runs the cells stay as they are (the count only).
    uint32_t Rebalance() override { return m_uTraversals != 0 ? m_oRoot.m_uSubtreeCount : Rebalance(m_oRoot, 0); }
    // Every cell, then every placed agent.
    void DebugDraw(oIDebugDrawer& a_rDrawer) override;

    void SetRootBounds(const Box& a_rBounds) { m_oRoot.m_oBounds = a_rBounds; }
    // Moves the agent to the cell its box belongs in (placing it when
    // unplaced); a 3D cell that keeps it still widens its height range.
    void Relocate(Agent& a_rAgent);

    Cell m_oRoot;
    uint32_t m_uAgentCount = 0;
    uint32_t m_uLayerCount;
    oTCQuadTreeAgentList<Traits> m_lUnplaced;
    // Counts joins and walk starts (see oTCQuadTreeAgent::m_uJoined).
    uint64_t m_uStamp = 0;
    // Traversals running now, nested.
    uint32_t m_uTraversals = 0;
    oCLifeAnchor m_oLife;

private:
    friend class oTCQuadTreeAgent<Traits>;
    uint32_t Rebalance(Cell& a_rCell, uint32_t a_uDepth);
    void Split(Cell& a_rCell);
    void FreeChildren(Cell& a_rCell);
    void DestroyAgentsIn(Cell& a_rCell);
    void DrawCell(oIDebugDrawer& a_rDrawer, const Cell& a_rCell, uint32_t a_uDepth) const;
    void DrawAgentsIn(oIDebugDrawer& a_rDrawer, const Cell& a_rCell) const;
    // Puts the agent on its list in the cell (height ranges widened upward).
    void Place(Agent& a_rAgent, Cell& a_rCell);
    // Takes the agent off its cell's list (height ranges marked pending upward).
    void Unplace(Agent& a_rAgent);
    static void WidenHeights(Cell* a_pCell, const Box& a_rBox);

    // Storage of agents, layer arrays and child blocks.
    Agent* NewAgent();
    void FreeAgent(Agent* a_pAgent);
    void GiveLayers(Cell& a_rCell);
    void TakeLayers(Cell& a_rCell);
    Cell* NewChildren();
    void FreeChildBlock(Cell* a_pChildren);

    // The lists of a layer array, rounded up to a power of two so that few
    // pool sizes serve every layer count; past kuPooledLists the heap.
    static constexpr uint32_t kuPooledLists = 64;
    uint32_t m_uLayerSlots;
    oSNodeAllocator m_oAgentPool{nullptr, 0};
    oSNodeAllocator m_oLayerPool{nullptr, 0};
    oSNodeAllocator m_oBlockPool{nullptr, 0};
};
