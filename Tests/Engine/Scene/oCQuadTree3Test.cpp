/*
 * Runs walks, splits, destruction and debug drawing on the quadtree whose cells divide X and Z but
 * also keep the height range of their agents. The callback reaches its result list, and the tree
 * it may destroy agents in, through two file-level pointers that oAround3 sets before a walk.
 * Height ranges are checked after splits, after a late insertion and in the drawn boxes, where a
 * cell without a range is flattened.
 */
#include "Engine/Scene/oCQuadTree3.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
std::vector<oIPartitioningAgent*>* g_pQuad3Found = nullptr;
oCQuadTree3* g_pQuad3Destroy = nullptr;

void oQuad3Record(oIPartitioningTraverser&, oIPartitioningAgent& a_rAgent)
{
    g_pQuad3Found->push_back(&a_rAgent);
    if (g_pQuad3Destroy)
        g_pQuad3Destroy->DestroyAgent(&a_rAgent);
}

std::vector<oIPartitioningAgent*> oAround3(oCQuadTree3& a_rTree, oIPartitioningAgent* a_pAgent, bool a_bDestroy = false)
{
    std::vector<oIPartitioningAgent*> vFound;
    g_pQuad3Found = &vFound;
    // Null makes the callback record only; otherwise it destroys each agent after storing its
    // address, which may then only be counted or compared.
    g_pQuad3Destroy = a_bDestroy ? &a_rTree : nullptr;
    oIPartitioningTraverser* pTraverser = a_rTree.CreateTraverser();
    pTraverser->TraverseAround(&oQuad3Record, a_pAgent, 0);
    a_rTree.DestroyTraverser(pTraverser);
    g_pQuad3Destroy = nullptr;
    return vFound;
}

oIPartitioningAgent* oPlaced3(oCQuadTree3& a_rTree, const oCVec3& a_v3Centre, bool a_bEnable = true)
{
    oIPartitioningAgent* pAgent = a_rTree.CreateAgent(0, nullptr);
    pAgent->SetSphere(a_v3Centre, 1.0f);
    if (a_bEnable)
        pAgent->Enable();
    return pAgent;
}
} // namespace

TEST(oCQuadTree3, OverlapsNeedAllThreeAxes)
{
    oCQuadTree3 oTree(1);
    oTree.SetRootBounds(oCBox3(oCVec3(-100, -100, -100), oCVec3(100, 100, 100)));
    oIPartitioningAgent* pQuery = oPlaced3(oTree, oCVec3(0, 0, 0));
    // The query spans -1 to 1 in height and this one 1 to 3, so the shared edge at 1 is enough.
    oIPartitioningAgent* pNear = oPlaced3(oTree, oCVec3(0, 2, 0)); // touching above
    oPlaced3(oTree, oCVec3(0, 5, 0));                                // same column, too high
    EXPECT_EQ(oAround3(oTree, pQuery), (std::vector<oIPartitioningAgent*>{pNear}));
}

TEST(oCQuadTree3, RebalanceSplitsAndKeepsTheHeightRanges)
{
    oCQuadTree3 oTree(1);
    oTree.SetRootBounds(oCBox3(oCVec3(-100, -100, -100), oCVec3(100, 100, 100)));
    // Heights 0 to 8 with radius 1 give a range of -1 to 9. Five of the nine are enabled, yet all
    // nine count towards the split and the range.
    for (int i = 0; i < 9; ++i)
        oPlaced3(oTree, oCVec3(-50.0f + float(i), float(i), -50.0f), i % 2 == 0);
    EXPECT_EQ(oTree.Rebalance(), 9u);
    ASSERT_NE(oTree.m_oRoot.m_pChildren, nullptr);
    const oSQuadTree3Cell& rChild = oTree.m_oRoot.m_pChildren[0];
    EXPECT_EQ(rChild.CountAgents(), 9u);
    EXPECT_EQ(rChild.m_oBounds.m_v3Min.m_fY, -1.0f);
    EXPECT_EQ(rChild.m_oBounds.m_v3Max.m_fY, 9.0f);
    // An empty cell's maximum is the lowest float, so the first agent to arrive raises it.
    EXPECT_EQ(oTree.m_oRoot.m_pChildren[1].m_oBounds.m_v3Max.m_fY, -FLT_MAX); // empty
    // The agents now sit below the root, which must still keep its range from them.
    oTree.Rebalance();
    EXPECT_EQ(oTree.m_oRoot.m_oBounds.m_v3Max.m_fY, 9.0f);
    // A new agent in the child widens it and its ancestors at once.
    oIPartitioningAgent* pHigh = oPlaced3(oTree, oCVec3(-50, 30, -50));
    // Its box runs from -51 to -49, across the child's centre lines at -50, so it stays in child 0
    // itself. Its top is 30 + 1 = 31.
    EXPECT_EQ(static_cast<oCQuadTree3Agent*>(pHigh)->m_pCell, &oTree.m_oRoot.m_pChildren[0]);
    EXPECT_EQ(oTree.m_oRoot.m_pChildren[0].m_oBounds.m_v3Max.m_fY, 31.0f);
    EXPECT_EQ(oTree.m_oRoot.m_oBounds.m_v3Max.m_fY, 31.0f);
}

TEST(oCQuadTree3, CallbacksMayDestroyAndTheTreeDestroysTheRest)
{
    oCQuadTree3* pTree = new oCQuadTree3(1);
    pTree->SetRootBounds(oCBox3(oCVec3(-100, -100, -100), oCVec3(100, 100, 100)));
    oIPartitioningAgent* pQuery = oPlaced3(*pTree, oCVec3(0, 0, 0));
    for (int i = 0; i < 5; ++i)
        oPlaced3(*pTree, oCVec3(0.1f * float(i), 0, 0));
    EXPECT_EQ(oAround3(*pTree, pQuery, true).size(), 5u);
    EXPECT_EQ(pTree->GetAgentCount(), 1u);
    // Disabled agents have to be freed as well. After the rebalance these sit in a child, while
    // the query, crossing the centre, stays in the root.
    for (int i = 0; i < 12; ++i)
        oPlaced3(*pTree, oCVec3(-50.0f + float(i), 0, 50.0f), false);
    pTree->CreateAgent(0, pQuery);
    pTree->Rebalance();
    delete pTree; // the leak checker sees the agents freed
}

namespace
{
// The three lists grow together, so one index gives a box, its colour and its width.
class oCBox3Recorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vBoxes.push_back(a_rBox);
        m_vColors.push_back(a_cColor);
        m_vWidths.push_back(a_fWidth);
    }
    std::vector<oCBox3> m_vBoxes;
    std::vector<oCColor> m_vColors;
    std::vector<float> m_vWidths;
};
} // namespace

TEST(oCQuadTree3, DebugDrawFlattensCellsWithoutHeights)
{
    oCQuadTree3 oTree(1);
    oTree.SetRootBounds(oCBox3(oCVec3(-100, -100, -100), oCVec3(100, 100, 100)));
    for (int i = 0; i < 9; ++i)
        oPlaced3(oTree, oCVec3(-50.0f + float(i), 0, -50.0f));
    oTree.Rebalance(); // split: three children stay empty
    oCBox3Recorder oDrawer;
    oTree.DebugDraw(oDrawer);
    ASSERT_EQ(oDrawer.m_vBoxes.size(), 5u + 9u);
    EXPECT_EQ(oDrawer.m_vBoxes[0].m_v3Max.m_fY, 1.0f); // the root's height range
    EXPECT_EQ(oDrawer.m_vColors[0].m_fR, 0.75f);
    EXPECT_EQ(oDrawer.m_vBoxes[1].m_v3Min.m_fY, -1.0f); // child 0 holds the agents
    EXPECT_EQ(oDrawer.m_vBoxes[2].m_v3Min.m_fY, -0.1f); // an empty child: flat and grey
    EXPECT_EQ(oDrawer.m_vBoxes[2].m_v3Max.m_fY, 0.1f);
    // The second child lies at low X and high Z, so children are numbered along Z first.
    EXPECT_EQ(oDrawer.m_vBoxes[2].m_v3Min.m_fX, -100.0f);
    EXPECT_EQ(oDrawer.m_vBoxes[2].m_v3Min.m_fZ, 0.0f);
    EXPECT_EQ(oDrawer.m_vColors[2].m_fR, 0.5f);
    EXPECT_EQ(oDrawer.m_vWidths[5], 0.25f);
    EXPECT_EQ(oDrawer.m_vBoxes[5].m_v3Min.m_fX, -51.0f); // the oldest agent: the split reversed them
    // Child 0 splits in turn (its agents all stay: they cross its centre
    // lines); made flat, its children are no longer drawn.
    oTree.Rebalance();
    // Emptied first, or the counts would add up over the drawings.
    oDrawer.m_vBoxes.clear();
    oTree.DebugDraw(oDrawer);
    // The root, its four children and child 0's four, then the nine agents.
    EXPECT_EQ(oDrawer.m_vBoxes.size(), 9u + 9u);
    // An inverted range makes child 0 look empty. It is still drawn, flat, but its four children
    // are skipped, while the nine agents are drawn as before.
    oTree.m_oRoot.m_pChildren[0].m_oBounds.m_v3Min.m_fY = FLT_MAX;
    oTree.m_oRoot.m_pChildren[0].m_oBounds.m_v3Max.m_fY = -FLT_MAX;
    oDrawer.m_vBoxes.clear();
    oTree.DebugDraw(oDrawer);
    EXPECT_EQ(oDrawer.m_vBoxes.size(), 5u + 9u);
}
