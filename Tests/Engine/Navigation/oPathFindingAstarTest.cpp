/*
 * Exercises the A* graph, world, profile and request classes together. Grids of unit steps make
 * link counts and path costs easy to work out by hand, and a separate Dijkstra search confirms the
 * costs that the world's updates arrive at. Other tests store and load graphs, including damaged
 * records. The last two tests remove nodes, graphs and worlds while a profile's withdrawal handler
 * changes the very lists being walked; a log kept outside these objects records what was told and
 * what was destroyed.
 */
#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oCPathFindingAstarWorld.h"
#include "Engine/Navigation/oIPathFindingAstarProfile.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <queue>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
// Adds nothing but a name, which FindProfile looks up.
class oCTestProfile : public oIPathFindingAstarProfile
{
public:
    explicit oCTestProfile(const char* a_pName) { m_sName = oCString(a_pName); }
};

// A square grid of n x n nodes 1 apart in x and z, 4-neighbours linked,
// the cells that a_rbBlocked marks left out.
std::vector<oCPathFindingAstarNode*> MakeGrid(oCPathFindingAstarGraph& a_rGraph, int a_iSide,
                                               const std::vector<bool>& a_rvbBlocked = {})
{
    // Row by row: the node at x = i, z = j sits at i * side + j, and a blocked cell stays null. In
    // a grid of side 40, index 41 is the node at (1, 1).
    std::vector<oCPathFindingAstarNode*> v(std::size_t(a_iSide * a_iSide), nullptr);
    for (int i = 0; i < a_iSide; ++i)
        for (int j = 0; j < a_iSide; ++j)
            if (a_rvbBlocked.empty() || !a_rvbBlocked[std::size_t(i * a_iSide + j)])
                v[std::size_t(i * a_iSide + j)] = a_rGraph.CreateNode(oCVec3(float(i), 0.0f, float(j)));
    // A second pass, because a link needs both of its nodes to exist. Linking only towards larger
    // i and j meets each neighbour pair once.
    for (int i = 0; i < a_iSide; ++i)
        for (int j = 0; j < a_iSide; ++j)
        {
            oCPathFindingAstarNode* p = v[std::size_t(i * a_iSide + j)];
            if (p == nullptr)
                continue;
            // The neighbour may be a blocked cell, in which case a null pointer is handed to Link.
            if (i + 1 < a_iSide)
                a_rGraph.Link(p, v[std::size_t((i + 1) * a_iSide + j)]);
            if (j + 1 < a_iSide)
                a_rGraph.Link(p, v[std::size_t(i * a_iSide + j + 1)]);
        }
    return v;
}

// Counts a link from both of its ends, so one linked pair adds 2.
std::uint32_t CountLinks(const oCPathFindingAstarGraph& a_rGraph)
{
    std::uint32_t u = 0;
    for (const oCPathFindingAstarNode* p : a_rGraph.GetNodes())
        u += p->GetLinks().Count();
    return u;
}

// The cheapest cost from start to end by Dijkstra over the links, or -1.
float DijkstraCost(const oCPathFindingAstarGraph& a_rGraph, const oCPathFindingAstarNode* a_pStart,
                   const oCPathFindingAstarNode* a_pEnd)
{
    // The best cost found so far for each node reached; a node without an entry has not been
    // reached.
    std::unordered_map<const oCPathFindingAstarNode*, float> mCost;
    using oEntry = std::pair<float, const oCPathFindingAstarNode*>;
    // std::greater turns the queue round so that the cheapest entry is on top.
    std::priority_queue<oEntry, std::vector<oEntry>, std::greater<oEntry>> oOpen;
    mCost[a_pStart] = 0.0f;
    oOpen.push({0.0f, a_pStart});
    while (!oOpen.empty())
    {
        const auto [fCost, pNode] = oOpen.top();
        oOpen.pop();
        // A node reached again more cheaply is pushed a second time and its older entry stays in
        // the queue. That entry now costs more than the table says and is skipped.
        if (fCost > mCost[pNode])
            continue;
        // Distances are not negative, so the first time the end comes off the queue its cost is
        // final.
        if (pNode == a_pEnd)
            return fCost;
        for (const oCPathFindingAstarNode* pNext : pNode->GetLinks())
        {
            const float fNew = fCost + oIPathFindingAstarProfile::Distance(*pNode, *pNext);
            const auto it = mCost.find(pNext);
            if (it == mCost.end() || fNew < it->second)
            {
                mCost[pNext] = fNew;
                oOpen.push({fNew, pNext});
            }
        }
    }
    (void)a_rGraph;
    // Negative, so that it cannot be confused with the cost 0 of a start that is also the end.
    return -1.0f;
}

// Counts or stores the draw calls instead of showing them. Line strips are ignored, so they would
// not show up in the counts.
struct oSRecordingDrawer : oIDebugDrawer
{
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<oCColor> m_vLineColours;
    std::uint32_t m_uSpheres = 0;
    std::uint32_t m_uBoxes = 0;
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_vLineColours.push_back(a_cColor);
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uSpheres; }
    void DrawAlignedBox(const oCBox3&, const oCColor&, float) override { ++m_uBoxes; }
};
} // namespace

TEST(oCPathFindingAstarGraph, GridsBoundsAndRemovalKeepTheirCounts)
{
    oCPathFindingAstarGraph oGraph;
    MakeGrid(oGraph, 3);
    EXPECT_EQ(oGraph.GetNodes().Count(), 9u);
    EXPECT_EQ(CountLinks(oGraph), 24u) << "12 neighbour pairs, both ways";

    std::vector<bool> vbMiddle(9, false);
    vbMiddle[4] = true;
    oCPathFindingAstarGraph oHoled;
    MakeGrid(oHoled, 3, vbMiddle);
    EXPECT_EQ(oHoled.GetNodes().Count(), 8u);
    // Index 4 is the centre, 1 * 3 + 1. Its four neighbour pairs go, which is 8 links fewer than
    // 24.
    EXPECT_EQ(CountLinks(oHoled), 16u);

    // Linking twice links once.
    oCPathFindingAstarNode* pA = oGraph.GetNodes()[0];
    oCPathFindingAstarNode* pB = oGraph.GetNodes()[1];
    // Nodes 0 and 1 are (0, 0) and (0, 1), already linked by MakeGrid.
    EXPECT_FALSE(oGraph.Link(pA, pB));
    EXPECT_EQ(CountLinks(oGraph), 24u);

    EXPECT_EQ(oGraph.GetBoundsMin().m_fX, 0.0f);
    EXPECT_EQ(oGraph.GetBoundsMax().m_fZ, 2.0f);
    oGraph.Translate(oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(oGraph.GetBoundsMin().m_fX, 1.0f);
    EXPECT_EQ(oGraph.GetBoundsMax().m_fX, 3.0f);
    // The last node made, at x = 2 before the move: nodes and bounds must shift together.
    EXPECT_EQ(oGraph.GetNodes()[8]->GetPosition().m_fX, 3.0f);

    // The only nodes at x = 3 define a face: removing them shrinks it.
    for (std::uint32_t i = oGraph.GetNodes().Count(); i-- > 0;)
        if (oGraph.GetNodes()[i]->GetPosition().m_fX == 3.0f)
            oGraph.RemoveNode(oGraph.GetNodes()[i]);
    // Three of the nine nodes stood at x = 3. The loop counts down because removal shortens the
    // list it reads.
    EXPECT_EQ(oGraph.GetNodes().Count(), 6u);
    EXPECT_EQ(oGraph.GetBoundsMax().m_fX, 2.0f);
    // A grid of 2 by 3 has 4 pairs along z and 3 along x: 7 pairs, 14 links.
    EXPECT_EQ(CountLinks(oGraph), 14u) << "no link left to a removed node";
    for (const oCPathFindingAstarNode* p : oGraph.GetNodes())
        for (const oCPathFindingAstarNode* q : p->GetLinks())
            EXPECT_TRUE(q->IsLinkedTo(p));

    // A copy has nodes of its own.
    {
        const oCPathFindingAstarGraph oCopy(oGraph);
        ASSERT_EQ(oCopy.GetNodes().Count(), 6u);
        EXPECT_NE(oCopy.GetNodes()[0], oGraph.GetNodes()[0]);
        EXPECT_EQ(oCopy.GetNodes()[0]->GetGraph(), &oCopy);
        EXPECT_EQ(CountLinks(oCopy), 14u);
    }
    // The copy has been destroyed by now, and the nodes of the source must still name the source.
    EXPECT_EQ(oGraph.GetNodes()[0]->GetGraph(), &oGraph);

    oSRecordingDrawer oDrawer;
    oGraph.DebugDraw(oDrawer);
    EXPECT_EQ(oDrawer.m_uSpheres, 6u);
    // One line for each direction of the 7 pairs, drawn beside one sphere per node and one box for
    // the bounds.
    EXPECT_EQ(oDrawer.m_vLines.size(), 14u);
    EXPECT_EQ(oDrawer.m_uBoxes, 1u);
    // The two halves of a link lie at 0.1 and 0.2.
    bool bLow = false, bHigh = false;
    for (const auto& r : oDrawer.m_vLines)
    {
        bLow = bLow || std::fabs(r.first.m_fY - 0.1f) < 1e-6f;
        bHigh = bHigh || std::fabs(r.first.m_fY - 0.2f) < 1e-6f;
    }
    EXPECT_TRUE(bLow && bHigh);
}

TEST(oCPathFindingAstarWorld, NearestNodesAndCrossGraphLinks)
{
    oCPathFindingAstarWorld oWorld;
    oCPathFindingAstarGraph oLeft, oRight;
    MakeGrid(oLeft, 3);
    MakeGrid(oRight, 3);
    // The right grid now starts at x = 2.5 while the left one ends at x = 2, a gap of 0.5 between
    // the facing rows.
    oRight.Translate(oCVec3(2.5f, 0.0f, 0.0f));
    oWorld.AttachGraph(&oLeft);
    oWorld.AttachGraph(&oRight);

    const float fMax = std::numeric_limits<float>::max();
    // The closest node is (4.5, 0, 1), about 0.14 away, and it belongs to the right graph.
    const oCPathFindingAstarNode* pNear = oWorld.FindNearestNode(oCVec3(4.4f, 0.0f, 1.1f), fMax);
    ASSERT_NE(pNear, nullptr);
    EXPECT_EQ(pNear->GetGraph(), &oRight);
    EXPECT_EQ(pNear->GetPosition().m_fX, 4.5f);
    EXPECT_EQ(oWorld.FindNearestNode(oCVec3(10.0f, 0.0f, 10.0f), 1.0f), nullptr);
    // The bound is strict.
    EXPECT_EQ(oWorld.FindNearestNode(oCVec3(-1.0f, 0.0f, 0.0f), 1.0f), nullptr);
    // Node (0, 0, 0) is exactly 1 away: a limit of 1 excludes it, and one slightly larger lets it
    // in.
    EXPECT_NE(oWorld.FindNearestNode(oCVec3(-1.0f, 0.0f, 0.0f), 1.001f), nullptr);

    // The facing rows join within 0.6; a radius of 0 links nothing.
    oLeft.LinkNodesToOtherGraphs();
    EXPECT_EQ(CountLinks(oLeft), 24u);
    for (oCPathFindingAstarNode* p : oLeft.GetNodes())
        p->m_fLinkRadius = 0.6f;
    oLeft.LinkNodesToOtherGraphs();
    // Nodes straight across are 0.5 apart and join, while diagonal ones are about 1.12 apart and
    // do not. That makes 3 pairs, so either graph gains 3 links.
    EXPECT_EQ(CountLinks(oLeft), 27u);
    // The radius was set on the left nodes only, yet the right ones hold the links too, since a
    // link runs both ways.
    EXPECT_EQ(CountLinks(oRight), 27u);
    oLeft.LinkNodesToOtherGraphs();
    EXPECT_EQ(CountLinks(oLeft), 27u) << "a second call links nothing twice";
    oLeft.UnlinkNodesFromOtherGraphs();
    EXPECT_EQ(CountLinks(oLeft), 24u);
    EXPECT_EQ(CountLinks(oRight), 24u);

    oLeft.LinkNodesToOtherGraphs();
    // A graph that leaves the world takes its cross links along.
    oWorld.DetachGraph(&oRight);
    EXPECT_EQ(CountLinks(oLeft), 24u);
    // Both sides must lose the cross links; one left behind would point into a graph outside the
    // world.
    EXPECT_EQ(CountLinks(oRight), 24u);
    EXPECT_EQ(oRight.GetWorld(), nullptr);
}

TEST(oCPathFindingAstarWorld, SearchesFindTheCheapestPathsOnGridsWithHoles)
{
    // A fixed seed gives the same grids on every run, so a failing round can be repeated by its
    // number.
    std::mt19937 oRandom(7);
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        // Sides run from 6 to 15, each used twice in the 20 rounds.
        const int iSide = 6 + iRound % 10;
        std::vector<bool> vbBlocked(std::size_t(iSide * iSide));
        // About one cell in four is blocked.
        for (std::size_t i = 0; i < vbBlocked.size(); ++i)
            vbBlocked[i] = oRandom() % 4 == 0;
        // The search runs from the first cell to the last, so both need a node whatever the random
        // numbers said.
        vbBlocked.front() = false;
        vbBlocked.back() = false;
        oCPathFindingAstarWorld oWorld;
        oCPathFindingAstarGraph oGraph;
        const std::vector<oCPathFindingAstarNode*> vNodes = MakeGrid(oGraph, iSide, vbBlocked);
        oWorld.AttachGraph(&oGraph);
        // Not deleted here: once added, the profile belongs to the world, which deletes it at its
        // own end.
        auto* pProfile = new oCTestProfile("Walk");
        oWorld.AddProfile(pProfile);
        // Declared last and therefore destroyed first, while its profile and nodes still exist.
        oCPathFindingAstarRequest oRequest(pProfile);
        oRequest.StartFromNodes(vNodes.front(), vNodes.back());
        ASSERT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Queued);
        // A small budget spreads the search over updates.
        std::uint32_t uUpdates = 0;
        // The cap keeps a search that makes no progress from hanging the test; the request would
        // then still be Queued and the state checks below would fail.
        while (oRequest.GetState() == oCPathFindingAstarRequest::oEState::Queued && uUpdates < 1000)
        {
            oWorld.Update(7);
            ++uUpdates;
        }
        const float fExpected = DijkstraCost(oGraph, vNodes.front(), vNodes.back());
        // The holes can cut the two corners apart. The request must then fail and hold no path.
        if (fExpected < 0.0f)
        {
            EXPECT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Failed) << iRound;
            EXPECT_EQ(oRequest.GetPath().Count(), 0u);
            continue;
        }
        ASSERT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::PathFound) << iRound;
        EXPECT_FLOAT_EQ(oRequest.GetCost(), fExpected) << iRound;
        const oCTVector<oCPathFindingAstarNode*>& rvPath = oRequest.GetPath();
        // Start and end are different nodes. The assertion also guards the index Count() - 1
        // below, which would wrap on an empty path.
        ASSERT_GE(rvPath.Count(), 2u);
        EXPECT_EQ(rvPath[0], vNodes.front());
        EXPECT_EQ(rvPath[rvPath.Count() - 1], vNodes.back());
        for (std::uint32_t i = 1; i < rvPath.Count(); ++i)
            EXPECT_TRUE(rvPath[i - 1]->IsLinkedTo(rvPath[i]));
        // Sums of ones are exact in a float, so plain equality holds: a path of n nodes costs n -
        // 1.
        EXPECT_EQ(float(rvPath.Count() - 1), fExpected) << "unit steps";
    }
}

TEST(oCPathFindingAstarWorld, RequestsFailWithoutNodesAndLetGoOfRemovedOnes)
{
    oCPathFindingAstarWorld oWorld;
    auto* pProfile = new oCTestProfile("Walk");
    oWorld.AddProfile(pProfile);
    EXPECT_EQ(oWorld.FindProfile(oSStringRef("Walk")), pProfile);
    // Names are matched with regard to case.
    EXPECT_EQ(oWorld.FindProfile(oSStringRef("walk")), nullptr);
    oCPathFindingAstarRequest oRequest(pProfile);
    // The request joins its profile's list when it is constructed, before any search is started.
    EXPECT_EQ(pProfile->GetRequestCount(), 1u);
    // No graph: no node within any distance.
    oRequest.StartFromPositions(oCVec3(0, 0, 0), oCVec3(1, 0, 0), std::numeric_limits<float>::max());
    // The failure is set by the start call itself, without an update.
    EXPECT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Failed);

    // Held by pointer so that the graph can be ended before the world at the bottom of the test.
    auto pGraph = std::make_unique<oCPathFindingAstarGraph>();
    // 1600 nodes, enough that the small budgets below leave a search unfinished.
    const std::vector<oCPathFindingAstarNode*> vNodes = MakeGrid(*pGraph, 40);
    oWorld.AttachGraph(pGraph.get());
    // The start lies about 0.14 from node (0, 0), inside the limit of 0.5, and the end lies
    // exactly on the last node.
    oRequest.StartFromPositions(oCVec3(0.1f, 0, 0.1f), oCVec3(39, 0, 39), 0.5f);
    EXPECT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Queued);
    EXPECT_EQ(oRequest.GetStartNode(), vNodes.front());
    // Half way through a search a node of the grid goes: the search starts
    // again and still answers.
    oWorld.Update(100);
    EXPECT_EQ(oWorld.GetActiveRequest(), &oRequest);
    // Index 41 is the node at (1, 1), next to the start corner.
    pGraph->RemoveNode(vNodes[41]);
    oWorld.Update();
    ASSERT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::PathFound);
    // 39 steps along x and 39 along z. Losing (1, 1) costs nothing, because equally short ways go
    // round it.
    EXPECT_FLOAT_EQ(oRequest.GetCost(), 78.0f);
    // The removed node's pointer is only compared here, not followed.
    for (const oCPathFindingAstarNode* p : oRequest.GetPath())
        EXPECT_NE(p, vNodes[41]);

    // A node on the found path goes: the path goes with it.
    const oCPathFindingAstarNode* pOnPath = oRequest.GetPath()[5];
    // The cast takes off the const added by the local pointer; the path itself holds pointers to
    // nodes that may change.
    pGraph->RemoveNode(const_cast<oCPathFindingAstarNode*>(pOnPath));
    // Emptied by the removal itself, with no update between, so the request is not left with a
    // pointer to a node that is gone.
    EXPECT_EQ(oRequest.GetPath().Count(), 0u);
    EXPECT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Failed);

    // The end node goes while queued: withdrawn and failed.
    oRequest.StartFromNodes(vNodes.front(), vNodes.back());
    // A short update makes the request the active one, so that the removal hits a search in
    // progress.
    oWorld.Update(10);
    pGraph->RemoveNode(vNodes.back());
    EXPECT_EQ(oRequest.GetState(), oCPathFindingAstarRequest::oEState::Failed);
    EXPECT_EQ(oRequest.GetEndNode(), nullptr);
    EXPECT_EQ(oWorld.GetActiveRequest(), nullptr);

    // A request destroyed mid-search is forgotten by the world.
    {
        oCPathFindingAstarRequest oShort(pProfile);
        // Index 1000 is (25, 0), which none of the removals above took: they were (1, 1), a node
        // five steps from the start, and the last corner.
        oShort.StartFromNodes(vNodes.front(), vNodes[1000]);
        oWorld.Update(10);
        EXPECT_EQ(oWorld.GetActiveRequest(), &oShort);
    }
    EXPECT_EQ(oWorld.GetActiveRequest(), nullptr);
    // With nothing queued an update has no work and returns 0.
    EXPECT_EQ(oWorld.Update(), 0u);

    // The graph dies before the world.
    pGraph.reset();
    // A graph takes itself out of its world when it ends, so the world keeps no pointer to it.
    EXPECT_EQ(oWorld.GetGraphs().Count(), 0u);
}

TEST(oCPathFindingAstarGraph, StoredGraphsKeepTheirOwnLinksOnly)
{
    oCPathFindingAstarGraph oGraph;
    MakeGrid(oGraph, 3);
    // The values are exact in binary, so the loaded colour can be compared with plain equality.
    oGraph.m_cColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
    const std::string sText = oSaveText(&oGraph);
    oCPathFindingAstarGraph oBack;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oBack)) << sText;
    EXPECT_EQ(oBack.GetNodes().Count(), 9u);
    EXPECT_EQ(CountLinks(oBack), 24u);
    EXPECT_EQ(oBack.m_cColor.m_fG, 0.5f);
    EXPECT_EQ(oBack.GetBoundsMax().m_fX, 2.0f);
    // Loaded nodes must name the graph they were loaded into, as created ones do.
    for (const oCPathFindingAstarNode* p : oBack.GetNodes())
        EXPECT_EQ(p->GetGraph(), &oBack);
    // Saving what was loaded gives the same text, which also covers the order of nodes and links.
    EXPECT_EQ(oSaveText(&oBack), sText);

    std::vector<uint8_t> vBinary = oSaveBinary(&oGraph);
    oCPathFindingAstarGraph oFromBinary;
    ASSERT_TRUE(oLoadBinary(vBinary, &oFromBinary));
    EXPECT_EQ(CountLinks(oFromBinary), 24u);

    // A link stored one way only, or twice, or to itself, is kept both ways
    // once; the node's own record naming no graph changes nothing.
    const std::string sFirstLinks = "u|Vector.Length=2\n";
    // The first record with two links is that of a corner node.
    const std::size_t uAt = sText.find(sFirstLinks);
    ASSERT_NE(uAt, std::string::npos) << sText;
    std::string sOdd = sText;
    // Three entries go in front of the two already there, hence a length of 5: the node itself, a
    // neighbour it already has, and the middle node, which does not link back in the text.
    sOdd.replace(uAt, sFirstLinks.size() + 0, "u|Vector.Length=5\n(null)=&0\n(null)=&1\n(null)=&4\n");
    oCPathFindingAstarGraph oOdd;
    ASSERT_TRUE(oLoadText(sOdd, &oOdd)) << sOdd;
    // Only the link to the middle node is new, and it counts both ways: 24 + 2. The self link and
    // the repeated one are dropped.
    EXPECT_EQ(CountLinks(oOdd), 26u);
    {
        for (const oCPathFindingAstarNode* p : oOdd.GetNodes())
            for (const oCPathFindingAstarNode* q : p->GetLinks())
            {
                EXPECT_NE(p, q);
                EXPECT_TRUE(q->IsLinkedTo(p));
            }
    }
}

// A node list holding an empty entry, in a record that ends before the
// graph's colour or bounds: the failed load leaves a graph whose nodes are
// all real, and which is destroyed cleanly; the whole record loads one node.
TEST(oCPathFindingAstarGraph, EmptyNodeEntriesGoWhenTheRestOfTheRecordFails)
{
    oCPathFindingAstarGraph oGraph;
    MakeGrid(oGraph, 1);
    const std::string sText = oSaveText(&oGraph);
    // The graph's record up to the end of its node list, which holds the single node.
    const std::string sNodes = "Object=C1\n{\nu|Vector.Length=1\nVector[0]=&0\n";
    const std::size_t uAt = sText.find(sNodes);
    ASSERT_NE(uAt, std::string::npos) << sText;
    const std::size_t uFloats = uAt + sNodes.size();
    const std::size_t uEnd = sText.find("}", uFloats);
    ASSERT_NE(uEnd, std::string::npos) << sText;
    const std::string sFloats = sText.substr(uFloats, uEnd - uFloats);
    // Four colour components and two bounds corners of three each. The cuts below count on one
    // value per line.
    ASSERT_EQ(std::count(sFloats.begin(), sFloats.end(), '\n'), 10) << sFloats;
    struct SCase
    {
        int m_iFloatsKept;
        bool m_bLoads;
    };
    // The cuts fall before the first value, inside the values at three places, and after the last;
    // only the full ten lines may load.
    for (const SCase& rCase : {SCase{0, false}, SCase{2, false}, SCase{4, false}, SCase{7, false}, SCase{10, true}})
    {
        std::size_t uCut = 0;
        // Each step moves just past the next line end, so whole lines are kept. Keeping 2 leaves
        // the first two values.
        for (int i = 0; i < rCase.m_iFloatsKept; ++i)
            uCut = sFloats.find('\n', uCut) + 1;
        // The real node stands between two empty entries, so dropping them has to work at the
        // front and at the back. The text from the closing brace onwards is kept, so a cut record
        // is short but still closed.
        const std::string sFile = sText.substr(0, uAt) +
                                  "Object=C1\n{\nu|Vector.Length=3\nVector[0]=NULL\nVector[1]=&0\nVector[2]=NULL\n" +
                                  sFloats.substr(0, uCut) + sText.substr(uEnd);
        {
            // Scoped to the block so that the loaded graph is also destroyed within every case,
            // after a failed load too.
            oCPathFindingAstarGraph oLoaded;
            EXPECT_EQ(oLoadText(sFile, &oLoaded), rCase.m_bLoads) << sFile;
            for (const oCPathFindingAstarNode* p : oLoaded.GetNodes())
                EXPECT_NE(p, nullptr) << rCase.m_iFloatsKept;
            if (rCase.m_bLoads)
                EXPECT_EQ(oLoaded.GetNodes().Count(), 1u);
        }
    }
}

namespace
{
// A request that knows its name in the table below.
struct oSNamedRequest : oCPathFindingAstarRequest
{
    oSNamedRequest(oIPathFindingAstarProfile* a_pProfile, int a_iId) : oCPathFindingAstarRequest(a_pProfile), m_iId(a_iId)
    {
    }
    int m_iId;
};

// What a withdrawal handler did, kept by the test (the profile may go).
struct oSWithdrawLog
{
    // Ids in the order told. One request can appear twice, so the list shows repeats as well as
    // order.
    std::vector<int> m_viTold;
    // Addresses of requests that are gone. They serve for comparison only and must not be
    // followed.
    std::vector<const oCPathFindingAstarRequest*> m_vpDestroyed;
    // Owned here because the handler that makes it may end before the test looks at it.
    std::unique_ptr<oSNamedRequest> m_pAdded;
    // Set when the profile has left its world, which then no longer deletes it; the test has to.
    bool m_bProfileLeft = false;
    bool m_bWorldGone = false;
    bool m_bGraphGone = false;
};

// The log is written in the destructor, so it must outlive the world.
class oCNotedWorld : public oCPathFindingAstarWorld
{
public:
    explicit oCNotedWorld(oSWithdrawLog* a_pLog) : m_pLog(a_pLog) {}
    ~oCNotedWorld() override { m_pLog->m_bWorldGone = true; }

private:
    oSWithdrawLog* m_pLog;
};

// A profile whose first withdrawal told takes a request out, destroys one,
// adds one, rebuilds one in its storage, takes itself out of the world or
// destroys the world; every withdrawal is noted by the request's id.
class oCWithdrawHandlerProfile : public oIPathFindingAstarProfile
{
public:
    enum class oEAct
    {
        RemoveTold,
        RemoveNext,
        DestroyTold,
        DestroyNext,
        Add,
        RebuildNext,
        LeaveWorld,
        DestroyWorld,
    };
    oCWithdrawHandlerProfile(oEAct a_eAct, oSWithdrawLog* a_pLog) : m_eAct(a_eAct), m_pLog(a_pLog) {}
    void OnRequestWithdrawn(oCPathFindingAstarRequest* a_pRequest) override
    {
        // The cast relies on every request of this profile being an oSNamedRequest; a plain
        // request on it would break the id read below.
        auto* pTold = static_cast<oSNamedRequest*>(a_pRequest);
        m_pLog->m_viTold.push_back(pTold->m_iId);
        if (m_bActed)
            return;
        // Set before acting, because an act can lead straight back into this method: deleting a
        // queued request withdraws it again. Without the flag the nested call would act a second
        // time.
        m_bActed = true;
        // Read before the act, since a request that has been taken out or deleted no longer leads
        // to its neighbour. The first one told is 2, so this is 1.
        auto* pNext = static_cast<oSNamedRequest*>(pTold->GetNextInProfile());
        switch (m_eAct)
        {
        case oEAct::RemoveTold:
            pTold->RemoveFromProfile();
            break;
        case oEAct::RemoveNext:
            pNext->RemoveFromProfile();
            break;
        case oEAct::DestroyTold:
            // The address is noted before the delete, so the test knows not to touch that request.
            m_pLog->m_vpDestroyed.push_back(pTold);
            delete pTold;
            break;
        case oEAct::DestroyNext:
            m_pLog->m_vpDestroyed.push_back(pNext);
            delete pNext;
            break;
        case oEAct::Add:
            m_pLog->m_pAdded = std::make_unique<oSNamedRequest>(this, 9);
            m_pLog->m_pAdded->StartFromNodes(pTold->GetStartNode(), pTold->GetEndNode());
            break;
        case oEAct::RebuildNext:
        {
            // Ended and built again in its storage (joining the list anew),
            // queued on the same nodes: at its address, yet another request.
            oCPathFindingAstarNode* pStart = pNext->GetStartNode();
            oCPathFindingAstarNode* pEnd = pNext->GetEndNode();
            // Start and end were read first, as they go with the old object. The new request has
            // the same type and address, so the test's pointer to it still serves for the later
            // delete.
            pNext->~oSNamedRequest();
            auto* pRebuilt = ::new (static_cast<void*>(pNext)) oSNamedRequest(this, 8);
            pRebuilt->StartFromNodes(pStart, pEnd);
            break;
        }
        case oEAct::LeaveWorld:
            GetWorld()->RemoveProfile(this);
            m_pLog->m_bProfileLeft = true;
            break;
        case oEAct::DestroyWorld:
            // The world deletes its profiles, this one included, so no member may be used after
            // this line.
            delete GetWorld();
            break;
        }
    }

private:
    oEAct m_eAct;
    oSWithdrawLog* m_pLog;
    bool m_bActed = false;
};
} // namespace

TEST(oCPathFindingAstarWorld, ANodeGoneWhileAWithdrawalRemovesAddsRebuildsOrDestroys)
{
    using A = oCWithdrawHandlerProfile::oEAct;
    using S = oCPathFindingAstarRequest::oEState;
    struct oSRow
    {
        const char* m_pWhat;
        A m_eAct;
        std::vector<int> m_viTold;
        // The requests let go of the node and failed.
        std::vector<int> m_viFailed;
    };
    // The requests are listed from the last made: 2, 1, 0. A request
    // destroyed while queued is withdrawn (told) once more by its end.
    const oSRow aRows[] = {
        {"take the told request out", A::RemoveTold, {2, 1, 0}, {2, 1, 0}},
        {"take a later request out", A::RemoveNext, {2, 0}, {2, 0}},
        {"destroy the told request", A::DestroyTold, {2, 2, 1, 0}, {1, 0}},
        {"destroy a later request", A::DestroyNext, {2, 1, 0}, {2, 0}},
        {"add a request (it waits)", A::Add, {2, 1, 0}, {2, 1, 0}},
        {"rebuild a later request in its storage", A::RebuildNext, {2, 1, 0}, {2, 0}},
        {"take the profile out of the world", A::LeaveWorld, {2, 1, 0}, {2, 1, 0}},
        // The world's end detaches the graph, whose start node goes too,
        // and deletes the profile, whose end leaves its requests idle.
        {"destroy the world", A::DestroyWorld, {2, 2, 1, 0}, {}},
    };
    // Take the row that destroys the told request: 2 is told, deleting it tells 2 again, then 1
    // and 0 follow, giving {2, 2, 1, 0}. Request 2 no longer exists, so only 1 and 0 are left to
    // have failed.
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        // Declared before the world, profile and requests, which all write to it or are noted in
        // it.
        oSWithdrawLog oLog;
        // On the heap because a handler may delete it.
        auto* pWorld = new oCNotedWorld(&oLog);
        auto* pProfile = new oCWithdrawHandlerProfile(rRow.m_eAct, &oLog);
        pWorld->AddProfile(pProfile);
        oCPathFindingAstarGraph oGraph;
        oCPathFindingAstarNode* pStart = oGraph.CreateNode(oCVec3(0, 0, 0));
        oCPathFindingAstarNode* pEnd = oGraph.CreateNode(oCVec3(1, 0, 0));
        oGraph.Link(pStart, pEnd);
        pWorld->AttachGraph(&oGraph);
        // Heap requests: a handler may destroy them.
        std::vector<oSNamedRequest*> vpRequests;
        for (int i = 0; i < 3; ++i)
        {
            vpRequests.push_back(new oSNamedRequest(pProfile, i));
            vpRequests.back()->StartFromNodes(pStart, pEnd);
        }
        // The one call under test: the three requests end on this node, so removing it withdraws
        // them and runs the handler in the middle of the walk.
        oGraph.RemoveNode(pEnd);
        EXPECT_EQ(oLog.m_viTold, rRow.m_viTold);
        EXPECT_EQ(oLog.m_bWorldGone, rRow.m_eAct == A::DestroyWorld);
        std::vector<int> viFailed;
        for (oSNamedRequest* pRequest : vpRequests)
        {
            const auto& rvpGone = oLog.m_vpDestroyed;
            // Must come before any use of the request, which may already be deleted.
            if (std::find(rvpGone.begin(), rvpGone.end(), pRequest) != rvpGone.end())
                continue;
            // A null end node marks a request that failed by losing its node. A rebuilt request
            // would show up here under its new id 8.
            if (pRequest->GetState() == S::Failed && pRequest->GetEndNode() == nullptr)
                viFailed.push_back(pRequest->m_iId);
        }
        // Gathered as 0, 1, 2, while the table lists the newest first.
        std::sort(viFailed.begin(), viFailed.end(), std::greater<int>());
        EXPECT_EQ(viFailed, rRow.m_viFailed);
        // The surviving requests go before the profile and the world they may still be registered
        // with.
        for (oSNamedRequest* pRequest : vpRequests)
        {
            const auto& rvpGone = oLog.m_vpDestroyed;
            if (std::find(rvpGone.begin(), rvpGone.end(), pRequest) == rvpGone.end())
                delete pRequest;
        }
        oLog.m_pAdded.reset();
        // The world deletes the profiles it still has, so only one that left is deleted here.
        if (oLog.m_bProfileLeft)
            delete pProfile;
        if (!oLog.m_bWorldGone)
            delete pWorld;
    }
}

namespace
{
// Notes its own end in the log, so the test knows whether the graph is still there to be used and
// deleted.
class oCNotedGraph : public oCPathFindingAstarGraph
{
public:
    explicit oCNotedGraph(oSWithdrawLog* a_pLog) : m_pLog(a_pLog) {}
    ~oCNotedGraph() override { m_pLog->m_bGraphGone = true; }

private:
    oSWithdrawLog* m_pLog;
};

// A profile whose first withdrawal told removes the graph's last node (made
// at set-up), adds a node with a request of its own queued on it, destroys
// the graph or destroys the world.
class oCNodeHandlerProfile : public oIPathFindingAstarProfile
{
public:
    enum class oEAct
    {
        RemoveLater,
        Add,
        DestroyGraph,
        DestroyWorld,
    };
    oCNodeHandlerProfile(oEAct a_eAct, oSWithdrawLog* a_pLog) : m_eAct(a_eAct), m_pLog(a_pLog) {}
    void OnRequestWithdrawn(oCPathFindingAstarRequest* a_pRequest) override
    {
        m_pLog->m_viTold.push_back(static_cast<oSNamedRequest*>(a_pRequest)->m_iId);
        if (m_bActed)
            return;
        // As in the handler above, set first: removing a node or ending the graph or world
        // withdraws further requests and comes back here.
        m_bActed = true;
        switch (m_eAct)
        {
        case oEAct::RemoveLater:
            // Node 2 goes while the walk is still at node 0, so request 2 is told from within the
            // telling of request 0.
            m_pGraph->RemoveNode(m_pLater);
            break;
        case oEAct::Add:
        {
            oCPathFindingAstarNode* pAdded = m_pGraph->CreateNode(oCVec3(5, 0, 0));
            m_pLog->m_pAdded = std::make_unique<oSNamedRequest>(this, 9);
            // Start and end are the same node, which ties the request to the added node alone.
            m_pLog->m_pAdded->StartFromNodes(pAdded, pAdded);
            break;
        }
        case oEAct::DestroyGraph:
            // The graph ends inside one of its own calls, which must notice this and stop using
            // its members.
            delete m_pGraph;
            m_pGraph = nullptr;
            break;
        case oEAct::DestroyWorld:
            // This profile goes with the world, so unlike the case above nothing is written to a
            // member afterwards.
            delete GetWorld();
            break;
        }
    }

    // Both pointers must be set by the test before the first withdrawal, since the handler uses
    // them unchecked.
    oCPathFindingAstarGraph* m_pGraph = nullptr;
    oCPathFindingAstarNode* m_pLater = nullptr;

private:
    oEAct m_eAct;
    oSWithdrawLog* m_pLog;
    bool m_bActed = false;
};
} // namespace

TEST(oCPathFindingAstarGraph, NodesGoingWhileAWithdrawalRemovesAddsOrDestroys)
{
    using A = oCNodeHandlerProfile::oEAct;
    // The three ways in which nodes go. Detaching leaves the nodes in the graph and only withdraws
    // their requests, while the other two destroy nodes.
    enum class oEHow
    {
        RemoveFirst,
        Detach,
        Clear,
    };
    struct oSRow
    {
        const char* m_pWhat;
        oEHow m_eHow;
        A m_eAct;
        std::vector<int> m_viTold;
    };
    // Request i is queued on node i (0, 1, 2), request 9 on the added node.
    // A graph's or a world's end detaches the graph: the request being
    // told, still queued, is told once more.
    const oSRow aRows[] = {
        {"removal: remove a later node", oEHow::RemoveFirst, A::RemoveLater, {0, 2}},
        {"removal: add a node", oEHow::RemoveFirst, A::Add, {0}},
        {"removal: destroy the graph", oEHow::RemoveFirst, A::DestroyGraph, {0, 0, 1, 2}},
        {"removal: destroy the world", oEHow::RemoveFirst, A::DestroyWorld, {0, 0, 1, 2}},
        {"detach: remove a later node", oEHow::Detach, A::RemoveLater, {0, 2, 1}},
        {"detach: add a node (it waits)", oEHow::Detach, A::Add, {0, 1, 2}},
        {"detach: destroy the graph", oEHow::Detach, A::DestroyGraph, {0, 0, 1, 2}},
        {"detach: destroy the world", oEHow::Detach, A::DestroyWorld, {0, 0, 1, 2}},
        {"clear: remove a later node", oEHow::Clear, A::RemoveLater, {0, 2, 1}},
        {"clear: add a node (told after the others)", oEHow::Clear, A::Add, {0, 1, 2, 9}},
        {"clear: destroy the graph", oEHow::Clear, A::DestroyGraph, {0, 0, 1, 2}},
        {"clear: destroy the world", oEHow::Clear, A::DestroyWorld, {0, 0, 1, 2}},
    };
    // In the row that removes node 0 and then a later node, request 0 is told, the handler removes
    // node 2 and 2 is told, and node 1 stays, so {0, 2}. Detaching or clearing still has node 1 to
    // do and gives {0, 2, 1}. Clearing goes on until the graph is empty, so a node added meanwhile
    // goes too and 9 is told last.
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        oSWithdrawLog oLog;
        auto* pWorld = new oCNotedWorld(&oLog);
        auto* pProfile = new oCNodeHandlerProfile(rRow.m_eAct, &oLog);
        pWorld->AddProfile(pProfile);
        auto* pGraph = new oCNotedGraph(&oLog);
        std::vector<oCPathFindingAstarNode*> vpNodes;
        for (int i = 0; i < 3; ++i)
            vpNodes.push_back(pGraph->CreateNode(oCVec3(float(i), 0, 0)));
        pGraph->Link(vpNodes[0], vpNodes[1]);
        pGraph->Link(vpNodes[1], vpNodes[2]);
        pWorld->AttachGraph(pGraph);
        pProfile->m_pGraph = pGraph;
        pProfile->m_pLater = vpNodes[2];
        // Made from the last so that the profile's list (newest first)
        // reads 0, 1, 2.
        std::vector<std::unique_ptr<oSNamedRequest>> vpRequests(3);
        for (int i = 3; i-- > 0;)
        {
            vpRequests[std::size_t(i)] = std::make_unique<oSNamedRequest>(pProfile, i);
            // Each request starts and ends on its own node, so the order of ids told is the order
            // in which the nodes were handled.
            vpRequests[std::size_t(i)]->StartFromNodes(vpNodes[std::size_t(i)], vpNodes[std::size_t(i)]);
        }
        switch (rRow.m_eHow)
        {
        case oEHow::RemoveFirst:
            pGraph->RemoveNode(vpNodes[0]);
            break;
        case oEHow::Detach:
            pWorld->DetachGraph(pGraph);
            break;
        case oEHow::Clear:
            // Clear returns false when the graph was destroyed during the call, which tells the
            // caller not to use it again. The world's end leaves the graph alive, so that row
            // expects true.
            EXPECT_EQ(pGraph->Clear(), rRow.m_eAct != A::DestroyGraph);
            break;
        }
        EXPECT_EQ(oLog.m_viTold, rRow.m_viTold);
        EXPECT_EQ(oLog.m_bGraphGone, rRow.m_eAct == A::DestroyGraph);
        EXPECT_EQ(oLog.m_bWorldGone, rRow.m_eAct == A::DestroyWorld);
        // No request is left on a node that went.
        std::vector<oSNamedRequest*> vpAll;
        for (const auto& rpRequest : vpRequests)
            vpAll.push_back(rpRequest.get());
        // The added request exists only in the rows whose handler adds a node.
        if (oLog.m_pAdded)
            vpAll.push_back(oLog.m_pAdded.get());
        for (const oSNamedRequest* pRequest : vpAll)
        {
            const oCPathFindingAstarNode* pStart = pRequest->GetStartNode();
            // A request that let go of its node has no start left to check.
            if (pStart == nullptr)
                continue;
            // A start node still held needs a living graph, and the list read below belongs to it.
            // The assertion stops the test before a deleted graph is read.
            ASSERT_FALSE(oLog.m_bGraphGone) << pRequest->m_iId;
            const auto& rvpLeft = pGraph->GetNodes();
            // The pointer is looked up among the nodes left and not followed, so a stale one is
            // reported without being read.
            EXPECT_NE(std::find(rvpLeft.begin(), rvpLeft.end(), pStart), rvpLeft.end()) << pRequest->m_iId;
        }
        // Requests go first, then the graph, then the world, which deletes the profile. In that
        // order each object still finds the ones it is registered with.
        vpRequests.clear();
        oLog.m_pAdded.reset();
        if (!oLog.m_bGraphGone)
            delete pGraph;
        if (!oLog.m_bWorldGone)
            delete pWorld;
    }
}
