/*
 * Places agents on a square from -100 to 100, walks around one of them and compares the agents
 * reported. The walk callbacks are plain functions, so a test passes them its state through a
 * file-level pointer, set before the walk and cleared after it. Several callbacks edit the tree,
 * its agents or the running traverser, to pin down what the walk still reports. The other tests
 * cover leaf splits, pool blocks, debug drawing and agreement with a brute-force search.
 */
#include "Engine/Scene/oCQuadTree2.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Memory/oSNodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// Holds the reports in walk order. With the tree pointer set, the callback destroys what it is
// handed, so the stored addresses may then be compared but not dereferenced.
struct oSFound
{
    std::vector<oIPartitioningAgent*> m_vAgents;
    oCQuadTree2* m_pTreeToDestroyIn = nullptr;
};

oSFound* g_pQuadFound = nullptr;

void oQuadRecord(oIPartitioningTraverser&, oIPartitioningAgent& a_rAgent)
{
    g_pQuadFound->m_vAgents.push_back(&a_rAgent);
    if (g_pQuadFound->m_pTreeToDestroyIn)
        g_pQuadFound->m_pTreeToDestroyIn->DestroyAgent(&a_rAgent);
}

// Runs one walk on a traverser of its own and returns the reports in order, without the query
// agent. An empty filter lets agents of all layers through; {2} admits layer 2 alone.
std::vector<oIPartitioningAgent*> oAround(oCQuadTree2& a_rTree, oIPartitioningAgent* a_pAgent,
                                          std::vector<uint32_t> a_vFilter = {}, bool a_bDestroy = false)
{
    oSFound oFound;
    oFound.m_pTreeToDestroyIn = a_bDestroy ? &a_rTree : nullptr;
    // Points at a local, so it has to be cleared before the return.
    g_pQuadFound = &oFound;
    oIPartitioningTraverser* pTraverser = a_rTree.CreateTraverser();
    for (uint32_t u : a_vFilter)
        pTraverser->m_vLayerFilter.Add(u);
    pTraverser->TraverseAround(&oQuadRecord, a_pAgent, 7);
    // A null callback marks a traverser that is not walking.
    EXPECT_EQ(pTraverser->m_pCallback, nullptr);
    a_rTree.DestroyTraverser(pTraverser);
    g_pQuadFound = nullptr;
    return oFound.m_vAgents;
}

// Creates an agent with a sphere of radius 1: at (10, 10) its box runs from 9 to 11 on both axes.
// Left disabled, it is held by the tree but not reported by walks.
oIPartitioningAgent* oPlaced(oCQuadTree2& a_rTree, uint32_t a_uLayer, float a_fX, float a_fZ, bool a_bEnable = true)
{
    oIPartitioningAgent* pAgent = a_rTree.CreateAgent(a_uLayer, nullptr);
    pAgent->SetSphere(oCVec3(a_fX, 0, a_fZ), 1.0f);
    if (a_bEnable)
        pAgent->Enable();
    return pAgent;
}
} // namespace

TEST(oCQuadTree2, AgentsBesideANearAgentOrUnplaced)
{
    oCQuadTree2 oTree(3);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    oIPartitioningAgent* pNear = oPlaced(oTree, 0, 10, 10);
    // A near agent puts the new one straight into its own cell; once enabled, the newcomer
    // overlaps pNear without having been given a sphere.
    auto* pBeside = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(1, pNear));
    EXPECT_EQ(pBeside->m_pCell, static_cast<oCQuadTree2Agent*>(pNear)->m_pCell);
    EXPECT_EQ(oAround(oTree, pNear).size(), 0u); // disabled
    pBeside->Enable();
    EXPECT_EQ(oAround(oTree, pNear), (std::vector<oIPartitioningAgent*>{pBeside}));
    // With no near agent there is no cell until a sphere is set, so enabling alone does not make
    // it findable.
    auto* pUnplaced = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(0, nullptr));
    pUnplaced->Enable();
    EXPECT_EQ(pUnplaced->m_pCell, nullptr);
    EXPECT_EQ(oAround(oTree, pNear).size(), 1u);
    pUnplaced->SetSphere(oCVec3(10, 0, 10), 2.0f);
    EXPECT_EQ(oAround(oTree, pNear).size(), 2u);
    EXPECT_EQ(oTree.GetAgentCount(), 3u);
    EXPECT_EQ(oTree.CreateAgent(3, nullptr), nullptr);
}

TEST(oCQuadTree2, LeavesSplitOnAllAgentsEnabledOrNot)
{
    for (uint32_t uAgents : {8u, 9u})
    {
        oCQuadTree2 oTree(1);
        oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
        // Five agents are enabled in both rounds, so a split rule counting only those would treat
        // 8 and 9 agents alike. All agents count: eight stay in one leaf, nine split it.
        for (uint32_t i = 0; i < uAgents; ++i)
            oPlaced(oTree, 0, -50.0f + float(i), -50.0f, i < 5);
        EXPECT_EQ(oTree.Rebalance(), uAgents);
        EXPECT_EQ(oTree.m_oRoot.m_pChildren != nullptr, uAgents == 9) << uAgents;
    }
}

TEST(oCQuadTree2, LayerFilterAndSameBox)
{
    oCQuadTree2 oTree(3);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    oIPartitioningAgent* pQuery = oPlaced(oTree, 0, 0, 0);
    oIPartitioningAgent* p1 = oPlaced(oTree, 1, 0.5f, 0);
    oIPartitioningAgent* p2 = oPlaced(oTree, 2, 0, 0.5f);
    oIPartitioningAgent* p2Off = oPlaced(oTree, 2, 0, -0.5f, false);
    // Its box runs from 1 to 3 on X, the query's from -1 to 1: sharing just the edge at 1 counts
    // as overlapping.
    oIPartitioningAgent* p0 = oPlaced(oTree, 0, 2, 0); // touching
    EXPECT_EQ(oAround(oTree, pQuery, {2}), (std::vector<oIPartitioningAgent*>{p2}));
    // The order is checked too: reports come by layer, so p0 leads although it was created last.
    EXPECT_EQ(oAround(oTree, pQuery), (std::vector<oIPartitioningAgent*>{p0, p1, p2}));
    (void)p2Off;
    // Makes 15 agents in all, enough for the rebalance to split the root, so a small agent placed
    // afterwards lands below it.
    for (int i = 0; i < 10; ++i)
        oPlaced(oTree, 0, -50.0f + float(i), -50.0f);
    oTree.Rebalance();
    auto* pAgent = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(0, nullptr));
    pAgent->SetSphere(oCVec3(-50, 0, -50), 1.0f);
    oSQuadTree2Cell* pCell = pAgent->m_pCell;
    ASSERT_NE(pCell, &oTree.m_oRoot);
    // Parked in the root by hand: setting the same box leaves it there.
    pCell->m_lInactive.Remove(pAgent);
    // The agent was not enabled, so it goes on the inactive list; the list and m_pCell must name
    // the same cell.
    oTree.m_oRoot.m_lInactive.PushFront(pAgent);
    pAgent->m_pCell = &oTree.m_oRoot;
    // An unchanged box counts as no move. A fresh search for the cell would have sent the agent
    // back to the child found above.
    pAgent->SetSphere(oCVec3(-50, 0, -50), 1.0f);
    EXPECT_EQ(pAgent->m_pCell, &oTree.m_oRoot);
}

TEST(oCQuadTree2, CallbacksMayDestroyTheAgentTheyAreHanded)
{
    oCQuadTree2 oTree(1);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    oIPartitioningAgent* pQuery = oPlaced(oTree, 0, 0, 0);
    // With X from 0 to 0.5, all six overlap the query, so the callback destroys agents from the
    // very list being walked.
    for (int i = 0; i < 6; ++i)
        oPlaced(oTree, 0, 0.1f * float(i), 0);
    const std::vector<oIPartitioningAgent*> vFound = oAround(oTree, pQuery, {}, true);
    EXPECT_EQ(vFound.size(), 6u);
    EXPECT_EQ(std::set<oIPartitioningAgent*>(vFound.begin(), vFound.end()).size(), 6u);
    EXPECT_EQ(oTree.GetAgentCount(), 1u);
    EXPECT_EQ(oAround(oTree, pQuery).size(), 0u);
}

namespace
{
// Each report (agent and user value); on the first one, the callback walks
// again on the traverser that is running.
struct oSNestedOnTheSameTraverser
{
    std::vector<std::pair<oIPartitioningAgent*, uint32_t>> m_vReports;
    oIPartitioningAgent* m_pNestedQuery = nullptr;
};
oSNestedOnTheSameTraverser* g_pNested = nullptr;

// The first report starts a second walk on the same traverser, with user value 9. The report is
// stored before the size is tested, so this happens once and cannot recurse without end.
void oNestedRecord(oIPartitioningTraverser& a_rTraverser, oIPartitioningAgent& a_rAgent)
{
    g_pNested->m_vReports.emplace_back(&a_rAgent, a_rTraverser.m_uUserValue);
    if (g_pNested->m_vReports.size() == 1)
        a_rTraverser.TraverseAround(&oNestedRecord, g_pNested->m_pNestedQuery, 9);
}
} // namespace

TEST(oCQuadTree2, AWalkOnATraverserThatIsWalkingDoesNothing)
{
    oCQuadTree2 oTree(1);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    oIPartitioningAgent* pQuery = oPlaced(oTree, 0, 0, 0);
    std::vector<oIPartitioningAgent*> vOthers;
    for (int i = 1; i <= 3; ++i)
        vOthers.push_back(oPlaced(oTree, 0, 0.5f * float(i), 0));
    oSNestedOnTheSameTraverser oNested;
    // A different query agent would expose a takeover: the nested walk would skip vOthers[0],
    // report pQuery and pass 9 instead of 7.
    oNested.m_pNestedQuery = vOthers[0];
    g_pNested = &oNested;
    oIPartitioningTraverser* pTraverser = oTree.CreateTraverser();
    pTraverser->TraverseAround(&oNestedRecord, pQuery, 7);
    g_pNested = nullptr;
    // The outer walk kept its callback, box, excluded agent and user value.
    std::set<oIPartitioningAgent*> oSeen;
    for (const auto& [pAgent, uValue] : oNested.m_vReports)
    {
        EXPECT_EQ(uValue, 7u);
        oSeen.insert(pAgent);
    }
    EXPECT_EQ(oNested.m_vReports.size(), 3u);
    EXPECT_EQ(oSeen, std::set<oIPartitioningAgent*>(vOthers.begin(), vOthers.end()));
    EXPECT_EQ(pTraverser->m_pCallback, nullptr);
    // Done walking, the traverser walks again.
    EXPECT_EQ(oAround(oTree, pQuery).size(), 3u);
    oTree.DestroyTraverser(pTraverser);
}

namespace
{
// What a hostile callback does when it is handed its first agent.
enum class eLayeredHandler
{
    RemovesItself,
    DestroysTheNext,
    MovesItToALaterCell,
    AddsOneInALaterCell,
    RebuildsOneInPlace,
    AddsACrowdAndRebalances,
    DestroysTheTraverser,
    DestroysTheTree,
};

// Shared by the test and its callback. The callback nulls the tree or traverser pointer after
// deleting it, which tells the test what it still has to free.
struct oSLayeredHostileWalk
{
    eLayeredHandler m_eHandler = eLayeredHandler::RemovesItself;
    oCQuadTree2* m_pTree = nullptr;
    oIPartitioningTraverser* m_pTraverser = nullptr;
    oIPartitioningAgent* m_pNext = nullptr;   // the second one a calm walk reports
    oIPartitioningAgent* m_pRooted = nullptr; // kept by the root, whose agents come last
    oIPartitioningAgent* m_pMade = nullptr;
    oSQuadTree2Cell* m_pFar = nullptr; // a leaf far from the query, which a crowd would split
    std::vector<oIPartitioningAgent*> m_vReported;
};

oSLayeredHostileWalk* g_pLayeredHostileWalk = nullptr;

// Like oPlaced, with a chosen radius. Radius 60 at the origin spans -60 to 60, crosses both centre
// lines and so fits only the root.
oIPartitioningAgent* oPlacedLayered(oCQuadTree2& a_rTree, float a_fX, float a_fZ, float a_fRadius)
{
    oIPartitioningAgent* pAgent = a_rTree.CreateAgent(0, nullptr);
    pAgent->SetSphere(oCVec3(a_fX, 0, a_fZ), a_fRadius);
    pAgent->Enable();
    return pAgent;
}

void oLayeredHostile(oIPartitioningTraverser&, oIPartitioningAgent& a_rAgent)
{
    oSLayeredHostileWalk& rWalk = *g_pLayeredHostileWalk;
    rWalk.m_vReported.push_back(&a_rAgent);
    // Only the first report triggers the action; later ones are just recorded, so the list shows
    // how the walk went on after it.
    if (rWalk.m_vReported.size() != 1)
        return;
    switch (rWalk.m_eHandler)
    {
    case eLayeredHandler::RemovesItself: rWalk.m_pTree->DestroyAgent(&a_rAgent); break;
    case eLayeredHandler::DestroysTheNext: rWalk.m_pTree->DestroyAgent(rWalk.m_pNext); break;
    // Already reported from its leaf, the agent now joins the root, which is still to be walked,
    // and must not be reported again.
    case eLayeredHandler::MovesItToALaterCell: a_rAgent.SetSphere(oCVec3(0, 0, 0), 60.0f); break;
    case eLayeredHandler::AddsOneInALaterCell: rWalk.m_pMade = oPlacedLayered(*rWalk.m_pTree, 0, 0, 60.0f); break;
    case eLayeredHandler::RebuildsOneInPlace:
        // Destroying first lets the new agent take the freed block. Its address then equals one
        // the walk was due to report, yet it is a different agent.
        rWalk.m_pTree->DestroyAgent(rWalk.m_pRooted);
        rWalk.m_pMade = oPlacedLayered(*rWalk.m_pTree, 0, 0, 60.0f);
        break;
    case eLayeredHandler::AddsACrowdAndRebalances:
        // X runs from -50 to -51.1 with radius 0.5, inside the far leaf. Twelve agents would split
        // it, so only the running walk holds the split back.
        for (int i = 0; i < 12; ++i)
            oPlacedLayered(*rWalk.m_pTree, -50.0f - 0.1f * float(i), -50, 0.5f);
        rWalk.m_pTree->Rebalance(); // the cells stay while the walk runs
        EXPECT_EQ(rWalk.m_pFar->m_pChildren, nullptr);
        break;
    case eLayeredHandler::DestroysTheTraverser:
        rWalk.m_pTree->DestroyTraverser(rWalk.m_pTraverser);
        rWalk.m_pTraverser = nullptr;
        break;
    case eLayeredHandler::DestroysTheTree:
        delete rWalk.m_pTraverser; // made by the tree, given back without it
        rWalk.m_pTraverser = nullptr;
        // The walk is still on the stack here, so after this callback returns it must not touch
        // the tree or traverser.
        delete rWalk.m_pTree;
        rWalk.m_pTree = nullptr;
        break;
    }
}
} // namespace

TEST(oCQuadTree2, HostileCallbacksSeeEachAgentHeldAtTheStartOnceAndNoneAddedMeanwhile)
{
    struct oSCase
    {
        eLayeredHandler m_eHandler;
        const char* m_pName;
    };
    const oSCase aCases[] = {
        {eLayeredHandler::RemovesItself, "removes itself"},
        {eLayeredHandler::DestroysTheNext, "destroys the next"},
        {eLayeredHandler::MovesItToALaterCell, "moves itself to a cell walked later"},
        {eLayeredHandler::AddsOneInALaterCell, "adds one in a cell walked later"},
        {eLayeredHandler::RebuildsOneInPlace, "destroys one and builds another in its storage"},
        {eLayeredHandler::AddsACrowdAndRebalances, "adds a crowd far away and rebalances"},
        {eLayeredHandler::DestroysTheTraverser, "destroys the traverser"},
        {eLayeredHandler::DestroysTheTree, "destroys the tree"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The query and its neighbours sit in a leaf; one big agent crossing
        // the centre stays in the root, which the walk reaches last.
        oCQuadTree2* pTree = new oCQuadTree2(1);
        pTree->SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
        oIPartitioningAgent* pQuery = oPlacedLayered(*pTree, 50, 50, 1.0f);
        // These nine, the query and the big agent make 11, so one rebalance splits the root and
        // the small ones sink into a child.
        for (int i = 0; i < 9; ++i)
            oPlacedLayered(*pTree, 50.0f + 0.1f * float(i), 50, 1.0f);
        oIPartitioningAgent* pRooted = oPlacedLayered(*pTree, 0, 0, 60.0f);
        pTree->Rebalance();
        ASSERT_NE(static_cast<oCQuadTree2Agent*>(pQuery)->m_pCell, &pTree->m_oRoot);
        ASSERT_EQ(static_cast<oCQuadTree2Agent*>(pRooted)->m_pCell, &pTree->m_oRoot);
        // An undisturbed walk gives the reference order, nine neighbours and then the big agent;
        // the expected lists are cut from it.
        const std::vector<oIPartitioningAgent*> vCalm = oAround(*pTree, pQuery);
        ASSERT_EQ(vCalm.size(), 10u);
        ASSERT_EQ(vCalm.back(), pRooted);

        oSLayeredHostileWalk oWalk;
        oWalk.m_eHandler = rCase.m_eHandler;
        oWalk.m_pTree = pTree;
        oWalk.m_pTraverser = pTree->CreateTraverser();
        oWalk.m_pNext = vCalm[1];
        oWalk.m_pRooted = pRooted;
        // The crowd's leftmost edge is -51.6, so this box covers it on X and finds the leaf the
        // crowd will join.
        oWalk.m_pFar = pTree->m_oRoot.FindCell(oSQuadBox2{-52, -52, -48, -48});
        ASSERT_EQ(oWalk.m_pFar->m_pChildren, nullptr);
        g_pLayeredHostileWalk = &oWalk;
        oWalk.m_pTraverser->TraverseAround(&oLayeredHostile, pQuery, 3);
        g_pLayeredHostileWalk = nullptr;

        // For four of the actions the list stays whole: the first agent was already reported when
        // it left or moved, and newcomers wait for the next walk.
        std::vector<oIPartitioningAgent*> vExpected = vCalm;
        if (rCase.m_eHandler == eLayeredHandler::DestroysTheNext)
            vExpected.erase(vExpected.begin() + 1);
        if (rCase.m_eHandler == eLayeredHandler::RebuildsOneInPlace)
        {
            EXPECT_EQ(oWalk.m_pMade, pRooted); // the pool gave the freed block back
            vExpected.pop_back();
        }
        // With its traverser or tree gone, the walk must stop after the report that destroyed it.
        if (rCase.m_eHandler == eLayeredHandler::DestroysTheTraverser ||
            rCase.m_eHandler == eLayeredHandler::DestroysTheTree)
            vExpected.resize(1);
        EXPECT_EQ(oWalk.m_vReported, vExpected);
        if (!oWalk.m_pTree)
            continue;
        if (oWalk.m_pTraverser)
        {
            EXPECT_EQ(oWalk.m_pTraverser->m_pCallback, nullptr);
            pTree->DestroyTraverser(oWalk.m_pTraverser);
        }
        if (rCase.m_eHandler == eLayeredHandler::AddsACrowdAndRebalances)
        {
            pTree->Rebalance();
            EXPECT_NE(oWalk.m_pFar->m_pChildren, nullptr); // once the walk ended
        }
        // What joined meanwhile is reported by the next walk.
        if (oWalk.m_pMade)
        {
            const std::vector<oIPartitioningAgent*> vNext = oAround(*pTree, pQuery);
            EXPECT_NE(std::find(vNext.begin(), vNext.end(), oWalk.m_pMade), vNext.end());
        }
        delete pTree;
    }
}

TEST(oCQuadTree2, DestroyingTheTreeGivesItsLiveAgentsAndCellsBackToThePools)
{
    // Agents, two-layer arrays and child blocks come from fixed-size pools.
    oSNodePool* apPools[3] = {oMapNodePoolGet(sizeof(oCQuadTree2Agent)),
                              oMapNodePoolGet(sizeof(oCQuadTree2AgentList) * 2),
                              oMapNodePoolGet(sizeof(oSQuadTree2Cell) * 4)};
    // Blocks now handed out. They are compared with a baseline, since other users of a pool may
    // hold blocks too.
    auto Out = [&](int i) { return apPools[i]->m_uTotal - apPools[i]->m_uFreeCount; };
    const uint32_t auOut[3] = {Out(0), Out(1), Out(2)};
    oCQuadTree2* pTree = new oCQuadTree2(2);
    pTree->SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    for (int i = 0; i < 20; ++i)
        oPlaced(*pTree, uint32_t(i % 2), -50.0f + float(i), -50.0f, i % 3 != 0);
    pTree->CreateAgent(1, nullptr); // unplaced
    // The first pass splits the root, the second the crowded child below it.
    pTree->Rebalance();
    pTree->Rebalance();
    EXPECT_NE(pTree->m_oRoot.m_pChildren, nullptr);
    EXPECT_EQ(Out(0), auOut[0] + 21);
    EXPECT_EQ(Out(1), auOut[1] + 1 + 4 * 2); // the root's and two levels of children
    EXPECT_EQ(Out(2), auOut[2] + 2);
    // A destroyed agent's block serves the next one.
    oIPartitioningAgent* pAgent = pTree->CreateAgent(0, nullptr);
    pTree->DestroyAgent(pAgent);
    // This agent stays alive, so the tree's destructor has to give its block back along with the
    // others.
    EXPECT_EQ(pTree->CreateAgent(0, nullptr), pAgent);
    delete pTree;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Out(i), auOut[i]) << i;
}

namespace
{
struct oSDrawnBox
{
    oCBox3 m_b3;
    oCColor m_cColor;
    float m_fWidth;
};

// Keeps the boxes in drawing order and ignores other shapes, so a box's index tells which cell or
// agent it shows.
class oCBoxRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vBoxes.push_back({a_rBox, a_cColor, a_fWidth});
    }
    std::vector<oSDrawnBox> m_vBoxes;
};

void oExpectBox(const oSDrawnBox& a_rBox, const oCBox3& a_rExpected, const oCColor& a_cColor, float a_fWidth)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(a_rBox.m_b3.m_v3Min[i], a_rExpected.m_v3Min[i]) << i;
        EXPECT_FLOAT_EQ(a_rBox.m_b3.m_v3Max[i], a_rExpected.m_v3Max[i]) << i;
    }
    EXPECT_NEAR(a_rBox.m_cColor.m_fR, a_cColor.m_fR, 1e-6f);
    EXPECT_NEAR(a_rBox.m_cColor.m_fG, a_cColor.m_fG, 1e-6f);
    EXPECT_NEAR(a_rBox.m_cColor.m_fB, a_cColor.m_fB, 1e-6f);
    EXPECT_EQ(a_rBox.m_cColor.m_fA, a_cColor.m_fA);
    EXPECT_EQ(a_rBox.m_fWidth, a_fWidth);
}
} // namespace

TEST(oCQuadTree2, DebugDrawShowsCellsByDepthAndAgentsInTheirColours)
{
    oCQuadTree2 oTree(1);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    for (int i = 0; i < 9; ++i)
    {
        oIPartitioningAgent* pAgent = oPlaced(oTree, 0, -50.0f + float(i), -50.0f, i != 0);
        pAgent->m_cDebugColor = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
    }
    oTree.Rebalance();
    oCBoxRecorder oDrawer;
    oTree.DebugDraw(oDrawer);
    // The root and its four children take indices 0 to 4, the eight enabled agents 5 to 12, the
    // disabled one 13.
    ASSERT_EQ(oDrawer.m_vBoxes.size(), 5u + 9u);
    const oCColor cGrey(0.75f, 0.75f, 0.75f, 1.0f);
    oExpectBox(oDrawer.m_vBoxes[0], oCBox3(oCVec3(-100, 0, -100), oCVec3(100, 10, 100)), cGrey, 1.0f);
    oExpectBox(oDrawer.m_vBoxes[1], oCBox3(oCVec3(-100, -0.5f, -100), oCVec3(0, 10.5f, 0)), cGrey, 1.0f);
    oExpectBox(oDrawer.m_vBoxes[4], oCBox3(oCVec3(0, -0.5f, 0), oCVec3(100, 10.5f, 100)), cGrey, 1.0f);
    // Enabled agents (the split sent them down oldest first), then the
    // disabled one at half lightness.
    oExpectBox(oDrawer.m_vBoxes[5], oCBox3(oCVec3(-50, -1, -51), oCVec3(-48, 1, -49)), oCColor(1, 0, 0, 0.5f), 0.25f);
    oExpectBox(oDrawer.m_vBoxes[13], oCBox3(oCVec3(-51, -1, -51), oCVec3(-49, 1, -49)), oCColor(0.5f, 0, 0, 0.5f), 0.25f);
}

TEST(oCQuadTree2, QueriesFindExactlyTheOverlapsABruteForceFindsAsAgentsMove)
{
    oCQuadTree2 oTree(2);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    uint32_t uSeed = 777;
    auto Next = [&uSeed](float a_fRange)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the quotient is at least 0 and below 1. Range
        // 240 less 120 puts some centres outside the root's bounds of 100.
        return float(uSeed >> 8) / float(1u << 24) * a_fRange;
    };
    std::vector<oCQuadTree2Agent*> vAgents;
    for (int i = 0; i < 400; ++i)
    {
        auto* pAgent = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(uint32_t(i % 2), nullptr));
        pAgent->SetSphere(oCVec3(Next(240.0f) - 120.0f, 0, Next(240.0f) - 120.0f), Next(8.0f));
        if (i % 4 != 0)
            pAgent->Enable();
        vAgents.push_back(pAgent);
    }
    for (int iRound = 0; iRound < 4; ++iRound)
    {
        for (int i = 0; i < 6; ++i)
            oTree.Rebalance();
        for (oCQuadTree2Agent* pAgent : vAgents)
        {
            const oSQuadBox2& b = pAgent->m_oBox;
            // The box shifts by up to 1.5 either way and only grows, at low X and high Z, so its
            // minimum stays below its maximum.
            const float dx = Next(3.0f) - 1.5f, dz = Next(3.0f) - 1.5f, fGrow = Next(2.0f);
            pAgent->SetBox(oCBox3(oCVec3(b.m_fMinX + dx - fGrow, 0, b.m_fMinY + dz), oCVec3(b.m_fMaxX + dx, 0, b.m_fMaxY + dz + fGrow)));
        }
        // No rebalance runs between the moves and these queries, so SetBox alone must keep agents
        // findable. One agent in nine queries, among them disabled ones such as index 36.
        for (size_t q = 0; q < vAgents.size(); q += 9)
        {
            std::set<oIPartitioningAgent*> oExpected;
            for (oCQuadTree2Agent* pAgent : vAgents)
                if (pAgent != vAgents[q] && pAgent->m_bEnabled && vAgents[q]->m_oBox.Overlaps(pAgent->m_oBox))
                    oExpected.insert(pAgent);
            const std::vector<oIPartitioningAgent*> vFound = oAround(oTree, vAgents[q]);
            EXPECT_EQ(std::set<oIPartitioningAgent*>(vFound.begin(), vFound.end()), oExpected) << iRound << " " << q;
            // Catches an agent reported twice, which comparing sets would hide.
            EXPECT_EQ(vFound.size(), oExpected.size());
        }
    }
}
