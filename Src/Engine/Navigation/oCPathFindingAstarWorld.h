#pragma once

#include "Engine/Navigation/oIPathFindingWorld.h"

#include <cstdint>
#include <vector>

class oCPathFindingAstarNode;
class oCPathFindingAstarRequest;
class oIPathFindingAstarProfile;

// The A* world that searches: each update takes the queued requests of its
// profiles in list order and searches from the start node to the end node
// over the node links, a step costing what the profile's cost function
// says and the open nodes ordered by cost plus the profile's estimate
// toward the end (the lower estimate first on equal sums), each node
// closed once. A search that has expanded the update's node budget goes on
// at the next update; a change of the graphs (a node or link added, moved
// or removed) starts it again. The result is the path from start to end
// with its cost and state 2, or state 3 when the end cannot be reached.
class oCPathFindingAstarWorld : public oIPathFindingAstarWorld
{
    oMETA_CLASS_DECLARE(oCPathFindingAstarWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA335;
    static constexpr std::uint32_t DefaultNodeBudget = 65536;
    oMETA_CLASS_VIRTUALS()

    oCPathFindingAstarWorld() = default;
    ~oCPathFindingAstarWorld() override;

    // Searches until the budget of expanded nodes is spent or no request
    // is queued; returns how many requests were answered.
    std::uint32_t Update(std::uint32_t a_uNodeBudget = DefaultNodeBudget);

    void OnNodeAdded(oCPathFindingAstarNode* a_pNode) override;
    void OnNodeRemoved(oCPathFindingAstarNode* a_pNode) override;
    void OnNodeMoved(oCPathFindingAstarNode* a_pNode, const oCVec3& a_v3Position) override;
    void OnLinkAdded(oCPathFindingAstarNode* a_pA, oCPathFindingAstarNode* a_pB) override;
    void OnLinkRemoved(oCPathFindingAstarNode* a_pA, oCPathFindingAstarNode* a_pB) override;
    void OnRequestWithdrawn(oCPathFindingAstarRequest* a_pRequest) override;
    void RemoveProfile(oIPathFindingAstarProfile* a_pProfile) override;

    // The request being searched, or null.
    const oCPathFindingAstarRequest* GetActiveRequest() const { return m_pActive; }

private:
    // The first queued request of the profiles, or null.
    oCPathFindingAstarRequest* FindQueued() const;
    void BeginSearch(oCPathFindingAstarRequest* a_pRequest);
    // Expands nodes until the request is answered (true) or the budget is
    // spent (false).
    bool RunSearch(std::uint32_t& a_ruBudget);
    void Finish(bool a_bFound);
    // Forgets the open nodes: a search must start again.
    void DropSearch();

    void HeapPush(oCPathFindingAstarNode* a_pNode);
    oCPathFindingAstarNode* HeapPop();
    void HeapUp(std::uint32_t a_uIndex);
    void HeapDown(std::uint32_t a_uIndex);
    bool HeapLess(const oCPathFindingAstarNode* a_pA, const oCPathFindingAstarNode* a_pB) const;

    oCPathFindingAstarRequest* m_pActive = nullptr;
    std::vector<oCPathFindingAstarNode*> m_vpOpen;
    std::uint32_t m_uSearch = 0;
    bool m_bRestart = false;
};
