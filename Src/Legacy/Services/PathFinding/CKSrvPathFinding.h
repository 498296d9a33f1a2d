#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Services/IKService.h"
#include "Legacy/Services/PathFinding/CKPFGraph.h"
#include "Legacy/Services/PathFinding/CPFGrid.h"
#include "Legacy/Services/PathFinding/CSPFGraphSearch.h"
#include "Legacy/Services/PathFinding/CSPFGridSearch.h"

#include <cstdint>
#include <memory>
#include <vector>

// A position with the index of the path-finding node it was last found in
// (0xFFFF: none), which the queries read and update.
struct CSPFLocation
{
    KV3d m_vPosition{0.0f, 0.0f, 0.0f};
    std::uint16_t m_uNode = 0xFFFF;
};

// One request served by the path-finding service.
struct CSPFAgent
{
    static constexpr int MaxGraphPath = 100;
    static constexpr int MaxCellPath = 500;

    CSPFLocation m_oStart;
    CSPFLocation m_oGoal;
    std::uint32_t m_uKind = 0;
    std::uint8_t m_uIgnoreObstacles = 0;
    std::uint8_t m_uFree = 1;
    std::uint32_t m_uStatus = 0;
    std::uint16_t m_auGraphPath[MaxGraphPath] = {};
    std::uint16_t m_uGraphPathLength = 0;
    CSPFCell m_aCellPath[MaxCellPath] = {};
    std::uint16_t m_uCellPathLength = 0;
    std::uint16_t m_uNodeCursor = 0;
    std::uint16_t m_uCellCursor = 0;
    KV3d m_vLegExit{0.0f, 0.0f, 0.0f};
    std::uint32_t m_uExitPortalKind = 0;
    KV3d m_vNextEntry{0.0f, 0.0f, 0.0f};
    KV3d m_vLastPoint{0.0f, 0.0f, 0.0f};
};

// The path-finding service (1, 6; class word 385; priority 140): the
// level's graph of sectors (nodes) joined by transitions with portals, up
// to 20 requests (agents) in fixed slots that it advances once a legacy
// frame and whose waypoints the requesters pull one by one, and immediate
// queries on the nodes' grids. A request is solved in two steps: a search
// over the graph for the nodes to cross, then per node (a leg) a grid
// search from where the walker enters to where it leaves, smoothed to a few
// waypoints. Grids lie in the x-z plane, columns along x, rows along z.
//
// Agent statuses: 0x204 just allocated (graph search next update), 0x104
// graph path known (the current leg's search next update), 0x002 the leg's
// waypoints ready, 0x042 the leg's exit handed out, 0x082 the goal handed
// out; failures, kept until the slot is reset: 0x001 no path, 0x009 a bad
// start, 0x011 a bad goal, 0x021 a search ran out of states or its path is
// longer than the agent holds (100 nodes, 500 cells).
//
// Level record (kind 0): the node count (at most 500) and the node
// references; a count the record cannot hold or a reference that names no
// node, or a node listed twice, fails the load. The gates save themselves;
// the service saves nothing. It stands in the registry's path-finding
// entry from construction to destruction.
class CKSrvPathFinding : public IKService
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int MaxAgents = 20;
    static constexpr int MaxNodes = CSPFGraphSearch::MaxNodes;
    static constexpr std::uint16_t NoNode = 0xFFFF;

    enum EStatus : std::uint32_t
    {
        StatusFailed = 0x001,
        StatusReady = 0x002,
        StatusPending = 0x004,
        StatusStartProblem = 0x008,
        StatusGoalProblem = 0x010,
        StatusLimit = 0x020,
        StatusLegFinished = 0x040,
        StatusArrived = 0x080,
        StatusLegRequested = 0x100,
        StatusGraphRequested = 0x200,

        StatusNoPath = 0x001,
        StatusBadStart = 0x009,
        StatusBadGoal = 0x011,
        StatusOverLimit = 0x021,
        StatusAllocated = 0x204,
        StatusLegPending = 0x104,
        StatusLegExit = 0x042,
        StatusAtGoal = 0x082
    };

    CKSrvPathFinding();
    ~CKSrvPathFinding() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets the nodes (they belong to the level) and frees every slot.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager and passes the kind on to
    // the nodes; kind 4: passes it on. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Every gate back to its level-start state, unless the gates were just
    // restored from a checkpoint.
    void Start() override;
    void Restart() override { ResetAllAgents(); }
    void Stop() override { ResetAllAgents(); }
    void Pause() override {}
    void Resume() override {}
    // Advances every agent in use by one step.
    void Update(IKTime* a_pTime) override;
    // Makes the search states. 1.
    int Init() override;
    void Shutdown() override;
    // As Clear.
    void ReleaseLevel() override { Clear(); }

    // Set by the gates' loads of any kind but the level's: true for a
    // checkpoint. Start consumes it.
    void SetGatesRestored(bool a_bRestored) { m_bGatesRestored = a_bRestored; }
    int GetNodeCount() const { return int(m_vNodes.size()); }
    CKPFGraphNode* GetNode(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < GetNodeCount() ? m_vNodes[std::size_t(a_iIndex)] : nullptr;
    }

    // Agents (by slot).
    // The first free slot filled (status 0x204, last point the start), or
    // -1 when all are in use.
    int AllocAgent(const CSPFLocation& a_rStart, const CSPFLocation& a_rGoal, std::uint32_t a_uKind);
    int FindFreeAgent() const;
    // The next point to head for (Algorithms of the agent statuses); the
    // status after the call, 1 for a free slot or a bad one.
    std::uint32_t GetNextWaypoint(int a_iSlot, std::uint16_t* a_puNode, KV3d& a_rPoint);
    // The next leg's entry point; answers the exit portal's kind.
    std::uint32_t GetLegEntry(int a_iSlot, KV3d& a_rPoint) const;
    void ResetAgent(int a_iSlot);
    // One update step of a slot.
    void ProcessAgent(int a_iSlot);
    void RefreshAgentNodes(int a_iSlot);
    // Null for a bad slot.
    CSPFAgent* GetAgent(int a_iSlot);
    const CSPFAgent* GetAgent(int a_iSlot) const;
    void SetIgnoreObstacles(int a_iSlot, bool a_bIgnore);

    // Queries.
    // The node holding the location: the cached one, then its transitions'
    // targets, then every node in order; among stacked nodes the neighbour
    // with the highest floor. False (node none) when none holds it.
    bool FindCell(CSPFLocation& a_rLocation) const;
    // The nearest node (lowest index on ties) and the point clamped into
    // it; false without nodes.
    bool FindNearestNode(CSPFLocation& a_rOut, const KV3d& a_rPoint) const;
    // True when inside its node; otherwise x and z moved into the node's
    // box, y only when outside the box's height, and false.
    bool ClampToNode(CSPFLocation& a_rLocation) const;
    bool IsInsideNode(const CSPFLocation& a_rLocation) const;
    bool IsPointInNode(const KV3d& a_rPoint, int a_iNode) const;
    static bool SameNode(const CSPFLocation& a_rA, const CSPFLocation& a_rB);
    bool SameCell(const CSPFLocation& a_rA, const CSPFLocation& a_rB) const;
    bool GetNodeFloor(int a_iNode, float& a_rFloor) const;
    bool GetNodeCeiling(const CSPFLocation& a_rLocation, float& a_rCeiling) const;
    // The location's column and row in its node's grid (false without a
    // valid node).
    bool CellOfLocation(const CSPFLocation& a_rLocation, CSPFCell& a_rCell) const;
    bool LocateInCell(const CSPFLocation& a_rLocation, float& a_rCellWidth, float& a_rCellDepth, float& a_rOffsetX,
                      float& a_rOffsetZ, CSPFCell& a_rCell) const;
    bool GetCellSize(int a_iNode, float& a_rWidth, float& a_rDepth) const;
    bool SnapToCellCentre(const CSPFLocation& a_rLocation, KV3d& a_rPoint) const;
    bool IsCellInGrid(const CSPFCell& a_rCell, int a_iNode) const;
    // Kind 0 costs.
    bool IsCellFree(const CSPFCell& a_rCell, int a_iNode) const;
    bool IsPositionFree(const CSPFLocation& a_rLocation) const;
    // Inside its node and on a cell walkable for the kind.
    bool IsOnWalkableCell(const CSPFLocation& a_rLocation, std::uint32_t a_uKind) const;
    bool IsBlockedAt(const KV3d& a_rPoint) const;
    // Both on walkable cells and the line between them free in the node
    // they share, or in the node of one that holds the other.
    bool IsStraightWalkable(const CSPFLocation& a_rFrom, const CSPFLocation& a_rTo, std::uint32_t a_uKind) const;
    // Both inside their nodes, a slot free and a graph path between them.
    bool IsReachable(const CSPFLocation& a_rStart, const CSPFLocation& a_rGoal, std::uint32_t a_uKind);
    bool FindNearestFreeCell(const CSPFLocation& a_rLocation, KV3d& a_rOut, std::uint32_t a_uKind) const;
    bool FindNearestFreePoint(const CSPFLocation& a_rLocation, KV3d& a_rOut) const;
    bool FindFreeCellOnLine(const CSPFLocation& a_rFrom, const CSPFLocation& a_rTo, KV3d& a_rOut) const;
    // Sets or clears the obstacle bit of the cells of the box in the node's
    // grid; false for a bad index.
    bool MarkBox(int a_iNode, const KV3d& a_rCornerA, const KV3d& a_rCornerB, bool a_bSet);

private:
    // The location's node when its index is valid.
    CKPFGraphNode* NodeOf(const CSPFLocation& a_rLocation) const;
    // Costs of the kind, the node's mask to 255.
    static void PrepareGrid(CKPFGraphNode* a_pNode, std::uint32_t a_uKind, bool a_bIgnoreObstacles = false);
    std::uint32_t ComputeGraphPath(CSPFAgent& a_rAgent);
    void ComputeLegEnds(CSPFAgent& a_rAgent, KV3d& a_rStart) const;
    std::uint32_t ComputeLeg(CSPFAgent& a_rAgent);
    void ResetAllAgents();

    std::vector<CKPFGraphNode*> m_vNodes;
    std::uint32_t m_uRequiredBits = 0;
    std::unique_ptr<CSPFGraphSearch> m_pGraphSearch;
    std::unique_ptr<CSPFGridSearch> m_pGridSearch;
    std::vector<CSPFCell> m_vLegCells;
    CSPFAgent m_aAgents[MaxAgents];
    bool m_bGatesRestored = false;
};
