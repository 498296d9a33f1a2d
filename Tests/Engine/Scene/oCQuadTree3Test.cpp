#include "Engine/Scene/oCQuadTree3.h"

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
    oIPartitioningAgent* pNear = oPlaced3(oTree, oCVec3(0, 2, 0)); // touching above
    oPlaced3(oTree, oCVec3(0, 5, 0));                                // same column, too high
    EXPECT_EQ(oAround3(oTree, pQuery), (std::vector<oIPartitioningAgent*>{pNear}));
}

TEST(oCQuadTree3, RebalanceSplitsAndKeepsTheHeightRanges)
{
    oCQuadTree3 oTree(1);
    oTree.SetRootBounds(oCBox3(oCVec3(-100, -100, -100), oCVec3(100, 100, 100)));
    for (int i = 0; i < 9; ++i)
        oPlaced3(oTree, oCVec3(-50.0f + float(i), float(i), -50.0f), i % 2 == 0);
    EXPECT_EQ(oTree.Rebalance(), 9u);
    ASSERT_NE(oTree.m_pRoot->m_pChildren, nullptr);
    const oSQuadTree3Cell& rChild = oTree.m_pRoot->m_pChildren[0];
    EXPECT_EQ(rChild.CountAgents(), 9u);
    EXPECT_EQ(rChild.m_oBounds.m_v3Min.m_fY, -1.0f);
    EXPECT_EQ(rChild.m_oBounds.m_v3Max.m_fY, 9.0f);
    EXPECT_EQ(oTree.m_pRoot->m_pChildren[1].m_oBounds.m_v3Max.m_fY, -FLT_MAX); // empty
    oTree.Rebalance();
    EXPECT_EQ(oTree.m_pRoot->m_oBounds.m_v3Max.m_fY, 9.0f);
    // A new agent in the child widens it and its ancestors at once.
    oIPartitioningAgent* pHigh = oPlaced3(oTree, oCVec3(-50, 30, -50));
    EXPECT_EQ(static_cast<oCQuadTree3Agent*>(pHigh)->m_pCell, &oTree.m_pRoot->m_pChildren[0]);
    EXPECT_EQ(oTree.m_pRoot->m_pChildren[0].m_oBounds.m_v3Max.m_fY, 31.0f);
    EXPECT_EQ(oTree.m_pRoot->m_oBounds.m_v3Max.m_fY, 31.0f);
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
    for (int i = 0; i < 12; ++i)
        oPlaced3(*pTree, oCVec3(-50.0f + float(i), 0, 50.0f), false);
    pTree->CreateAgent(0, pQuery);
    pTree->Rebalance();
    delete pTree; // the leak checker sees the agents freed
}
