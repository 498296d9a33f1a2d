#include "Engine/Scene/oCQuadTree2.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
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

std::vector<oIPartitioningAgent*> oAround(oCQuadTree2& a_rTree, oIPartitioningAgent* a_pAgent,
                                          std::vector<uint32_t> a_vFilter = {}, bool a_bDestroy = false)
{
    oSFound oFound;
    oFound.m_pTreeToDestroyIn = a_bDestroy ? &a_rTree : nullptr;
    g_pQuadFound = &oFound;
    oIPartitioningTraverser* pTraverser = a_rTree.CreateTraverser();
    for (uint32_t u : a_vFilter)
        pTraverser->m_vLayerFilter.Add(u);
    pTraverser->TraverseAround(&oQuadRecord, a_pAgent, 7);
    EXPECT_EQ(pTraverser->m_pCallback, nullptr);
    a_rTree.DestroyTraverser(pTraverser);
    g_pQuadFound = nullptr;
    return oFound.m_vAgents;
}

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
    auto* pBeside = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(1, pNear));
    EXPECT_EQ(pBeside->m_pCell, static_cast<oCQuadTree2Agent*>(pNear)->m_pCell);
    EXPECT_EQ(oAround(oTree, pNear).size(), 0u); // disabled
    pBeside->Enable();
    EXPECT_EQ(oAround(oTree, pNear), (std::vector<oIPartitioningAgent*>{pBeside}));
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
    oIPartitioningAgent* p0 = oPlaced(oTree, 0, 2, 0); // touching
    EXPECT_EQ(oAround(oTree, pQuery, {2}), (std::vector<oIPartitioningAgent*>{p2}));
    EXPECT_EQ(oAround(oTree, pQuery), (std::vector<oIPartitioningAgent*>{p0, p1, p2}));
    (void)p2Off;
    for (int i = 0; i < 10; ++i)
        oPlaced(oTree, 0, -50.0f + float(i), -50.0f);
    oTree.Rebalance();
    auto* pAgent = static_cast<oCQuadTree2Agent*>(oTree.CreateAgent(0, nullptr));
    pAgent->SetSphere(oCVec3(-50, 0, -50), 1.0f);
    oSQuadTree2Cell* pCell = pAgent->m_pCell;
    ASSERT_NE(pCell, &oTree.m_oRoot);
    // Parked in the root by hand: setting the same box leaves it there.
    pCell->m_lInactive.Remove(pAgent);
    oTree.m_oRoot.m_lInactive.PushFront(pAgent);
    pAgent->m_pCell = &oTree.m_oRoot;
    pAgent->SetSphere(oCVec3(-50, 0, -50), 1.0f);
    EXPECT_EQ(pAgent->m_pCell, &oTree.m_oRoot);
}

TEST(oCQuadTree2, CallbacksMayDestroyTheAgentTheyAreHanded)
{
    oCQuadTree2 oTree(1);
    oTree.SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    oIPartitioningAgent* pQuery = oPlaced(oTree, 0, 0, 0);
    for (int i = 0; i < 6; ++i)
        oPlaced(oTree, 0, 0.1f * float(i), 0);
    const std::vector<oIPartitioningAgent*> vFound = oAround(oTree, pQuery, {}, true);
    EXPECT_EQ(vFound.size(), 6u);
    EXPECT_EQ(std::set<oIPartitioningAgent*>(vFound.begin(), vFound.end()).size(), 6u);
    EXPECT_EQ(oTree.GetAgentCount(), 1u);
    EXPECT_EQ(oAround(oTree, pQuery).size(), 0u);
}

TEST(oCQuadTree2, DestroyingTheTreeDestroysItsLiveAgents)
{
    // Run under the leak checker: the agents left alive must be freed.
    oCQuadTree2* pTree = new oCQuadTree2(2);
    pTree->SetRootBounds(oSQuadBox2{-100, -100, 100, 100});
    for (int i = 0; i < 20; ++i)
        oPlaced(*pTree, uint32_t(i % 2), -50.0f + float(i), -50.0f, i % 3 != 0);
    pTree->CreateAgent(1, nullptr); // unplaced
    pTree->Rebalance();
    EXPECT_NE(pTree->m_oRoot.m_pChildren, nullptr);
    delete pTree;
}
