#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Services/PathFinding/CSPFFollower.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A sector of one walkable cell over x i..i+1, z 0..1, y 0..2.
oSLegacyPFSectorRecord PFTestUnitSector(int a_i)
{
    return {{float(a_i), 0.0f, 0.0f}, {float(a_i + 1), 2.0f, 1.0f}, 1, 1, {1}};
}

// A portal whose exit and entry boxes are the two nodes' shared face.
oSLegacyPFTransitionRecord PFTestTransition(std::uint32_t a_uTarget, float a_fFaceX, std::uint32_t a_uFlags = ~0u)
{
    oSLegacyPFTransitionRecord o;
    o.m_uTarget = a_uTarget;
    o.m_uFlags = a_uFlags;
    o.m_vPortals = {{{a_fFaceX - 0.25f, 0.0f, 0.25f}, {a_fFaceX, 2.0f, 0.75f}, {a_fFaceX, 0.0f, 0.25f},
                     {a_fFaceX + 0.25f, 2.0f, 0.75f}, 0}};
    return o;
}

// A row of n one-cell nodes, each with a transition into the next.
std::vector<oSLegacyClassRecords> PFTestChain(int a_iNodes)
{
    std::vector<std::uint32_t> vRefs;
    std::vector<std::vector<std::uint8_t>> vNodes, vTransitions;
    for (int i = 0; i < a_iNodes; ++i)
    {
        vRefs.push_back(oLegacyRef(12, 16, std::uint32_t(i)));
        std::vector<std::uint32_t> vOut;
        if (i + 1 < a_iNodes)
        {
            vOut.push_back(oLegacyRef(12, 2, std::uint32_t(i)));
            vTransitions.push_back(oLegacyPFTransitionData(PFTestTransition(oLegacyRef(12, 16, std::uint32_t(i + 1)), float(i + 1))));
        }
        vNodes.push_back(oLegacyPFNodeData(PFTestUnitSector(i), vOut));
    }
    return {{1, 6, 0, 0, 0, {oLegacyPFServiceData(vRefs)}},
            {12, 16, std::uint16_t(vNodes.size()), 1, 0, vNodes},
            {12, 2, std::uint16_t(vTransitions.size()), 1, 0, vTransitions}};
}

// Node 0 with a transition to each of n - 1 other nodes (all over node 0's
// box), the last of which leads on to node n over x 1..2.
std::vector<oSLegacyClassRecords> PFTestFan(int a_iNodes)
{
    std::vector<std::uint32_t> vRefs, vOut;
    std::vector<std::vector<std::uint8_t>> vNodes, vTransitions;
    for (int i = 1; i < a_iNodes; ++i)
    {
        vOut.push_back(oLegacyRef(12, 2, std::uint32_t(i - 1)));
        vTransitions.push_back(oLegacyPFTransitionData(PFTestTransition(oLegacyRef(12, 16, std::uint32_t(i)), 1.0f)));
    }
    vTransitions.push_back(oLegacyPFTransitionData(PFTestTransition(oLegacyRef(12, 16, std::uint32_t(a_iNodes)), 1.0f)));
    for (int i = 0; i <= a_iNodes; ++i)
    {
        vRefs.push_back(oLegacyRef(12, 16, std::uint32_t(i)));
        std::vector<std::uint32_t> vTo;
        if (i == 0)
            vTo = vOut;
        if (i == a_iNodes - 1)
            vTo = {oLegacyRef(12, 2, std::uint32_t(a_iNodes - 1))};
        vNodes.push_back(oLegacyPFNodeData(PFTestUnitSector(i == a_iNodes ? 1 : 0), vTo));
    }
    return {{1, 6, 0, 0, 0, {oLegacyPFServiceData(vRefs)}},
            {12, 16, std::uint16_t(vNodes.size()), 1, 0, vNodes},
            {12, 2, std::uint16_t(vTransitions.size()), 1, 0, vTransitions}};
}

// The path-finding service made by the factory and found by the loading
// manager through the registry.
class CKSrvPathFindingTest : public ::testing::Test, protected KSceneLevelFile
{
protected:
    static CKSrvPathFinding*& Service()
    {
        static CKSrvPathFinding* s_p = nullptr;
        return s_p;
    }
    void SetUp() override
    {
        oRestoreLegacyCore();
        CPFGrid::SetCellCostKind(0);
        Service() = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        ASSERT_NE(nullptr, Service());
        ASSERT_EQ(1, Service()->Init());
        oGetLegacyYellowPages()->SetServiceManager(Service());
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvPathFinding::ClassId ? Service() : nullptr;
        });
    }
    void TearDown() override
    {
        if (Service())
            Service()->Clear();
        m_pLoader.reset();
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        if (Service())
        {
            Service()->Shutdown();
            oGetLegacyFactory()->Destroy(Service());
        }
        Service() = nullptr;
    }
    // The service forgets the level's nodes before the level is read.
    int LoadLevel(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        Service()->Clear();
        return KSceneLevelFile::LoadLevel(a_rClasses);
    }
    CKPFGraphTransition* Transition(std::uint32_t a_uIndex) const { return Object<CKPFGraphTransition>(12, 2, a_uIndex); }
    // Updates until the agent's status leaves the pending ones (at most
    // a_iFrames updates); answers the status.
    std::uint32_t Settle(int a_iSlot, int a_iFrames = 2)
    {
        for (int i = 0; i < a_iFrames && (Service()->GetAgent(a_iSlot)->m_uStatus & CKSrvPathFinding::StatusPending); ++i)
            Service()->Update(nullptr);
        return Service()->GetAgent(a_iSlot)->m_uStatus;
    }
    static CSPFLocation At(float a_fX, float a_fZ, float a_fY = 0.5f) { return {{a_fX, a_fY, a_fZ}, 0xFFFF}; }
};
} // namespace

TEST_F(CKSrvPathFindingTest, AnAgentCrossesTheSamplePortalAroundTheWall)
{
    ASSERT_EQ(1, LoadLevel(oLegacySamplePathGraph()));
    CKSrvPathFinding& rService = *Service();
    EXPECT_TRUE(rService.IsKindOf(385));
    EXPECT_TRUE(rService.IsKindOf(1));
    EXPECT_TRUE(rService.IsKindOf(1022));
    EXPECT_TRUE(rService.IsKindOf(12));
    EXPECT_EQ(140, rService.m_uPriority);
    EXPECT_EQ(&rService, oGetLegacyYellowPages()->GetPathFindingService());
    ASSERT_EQ(2, rService.GetNodeCount());
    EXPECT_EQ(0, rService.GetNode(0)->m_uIndex);
    EXPECT_EQ(1, rService.GetNode(1)->m_uIndex);
    ASSERT_EQ(1, rService.GetNode(0)->GetTransitionCount());
    EXPECT_EQ(rService.GetNode(1), rService.GetNode(0)->m_vTransitions[0]->m_pTarget);
    EXPECT_TRUE(rService.GetNode(0)->m_vTransitions[0]->IsKindOf(140));
    EXPECT_TRUE(rService.GetNode(0)->IsKindOf(1036));

    // From node 0's far corner cell (0, 7) to node 1's cell (6, 0).
    const int iSlot = rService.AllocAgent(At(-7.5f, 3.5f), At(6.5f, -3.5f), 0);
    ASSERT_EQ(0, iSlot);
    std::uint16_t uNode = 0xFFFF;
    KV3d vPoint{};
    EXPECT_EQ(0x204u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    rService.Update(nullptr);
    EXPECT_EQ(0x104u, rService.GetAgent(iSlot)->m_uStatus);
    ASSERT_EQ(2, rService.GetAgent(iSlot)->m_uGraphPathLength);
    EXPECT_EQ(0, rService.GetAgent(iSlot)->m_auGraphPath[0]);
    EXPECT_EQ(1, rService.GetAgent(iSlot)->m_auGraphPath[1]);
    rService.Update(nullptr);
    ASSERT_EQ(0x002u, rService.GetAgent(iSlot)->m_uStatus);

    // Walk the first leg: every waypoint is a walkable cell centre of node
    // 0, the walker passes the wall through its gap in row 0, and the leg
    // ends at the exit box's centre.
    bool bThroughGap = false;
    std::uint32_t uStatus = 0;
    for (int i = 0; i < 50; ++i)
    {
        uStatus = rService.GetNextWaypoint(iSlot, &uNode, vPoint);
        if (uStatus != 0x002u)
            break;
        CSPFLocation oAt{vPoint, 0};
        EXPECT_TRUE(rService.IsPositionFree(oAt)) << vPoint.x << " " << vPoint.z;
        EXPECT_NEAR(0.01f, vPoint.y, 1e-6f);
        bThroughGap |= vPoint.z < -3.0f && vPoint.x > -5.0f && vPoint.x < -2.0f;
    }
    EXPECT_TRUE(bThroughGap);
    ASSERT_EQ(0x042u, uStatus);
    EXPECT_EQ(1, uNode);
    EXPECT_FLOAT_EQ(-0.5f, vPoint.x);
    EXPECT_FLOAT_EQ(2.5f, vPoint.z);
    KV3d vEntry{};
    EXPECT_EQ(1u, rService.GetLegEntry(iSlot, vEntry));
    EXPECT_FLOAT_EQ(0.5f, vEntry.x);
    EXPECT_FLOAT_EQ(2.5f, vEntry.z);
    // The next call asks for the second leg, which the next update plans.
    EXPECT_EQ(0x104u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    EXPECT_EQ(0x104u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    rService.Update(nullptr);
    ASSERT_EQ(0x002u, rService.GetAgent(iSlot)->m_uStatus);
    for (int i = 0; i < 50 && (uStatus = rService.GetNextWaypoint(iSlot, &uNode, vPoint)) == 0x002u; ++i)
        EXPECT_TRUE(rService.IsPointInNode(vPoint, 1));
    ASSERT_EQ(0x082u, uStatus);
    EXPECT_FLOAT_EQ(6.5f, vPoint.x);
    EXPECT_FLOAT_EQ(-3.5f, vPoint.z);
    // Arrived: the goal again and again.
    vPoint = {};
    EXPECT_EQ(0x082u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    EXPECT_FLOAT_EQ(6.5f, vPoint.x);
    rService.ResetAgent(iSlot);
    EXPECT_EQ(1u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    EXPECT_EQ(0, rService.FindFreeAgent());
}

TEST_F(CKSrvPathFindingTest, FailuresAreReportedInTheStatus)
{
    struct SCase
    {
        const char* m_pName;
        CSPFLocation m_oStart, m_oGoal;
        std::uint32_t m_uKind;
        int m_iGate; // -1: left open; 0x0A01 closes it; a flag word replaces the flags
        std::uint32_t m_uStatus;
    };
    const SCase aCases[] = {
        {"goal off the graph", At(-7.5f, 3.5f), At(20.0f, 0.0f), 0, -1, 0x011},
        {"start off the graph", At(-7.5f, 30.0f), At(6.5f, 0.0f), 0, -1, 0x009},
        {"start above the boxes", At(-7.5f, 3.5f, 5.0f), At(6.5f, 0.0f), 0, -1, 0x009},
        {"closed gate", At(-7.5f, 3.5f), At(6.5f, 0.0f), 0, 0x0A01, 0x001},
        {"no way back west", At(6.5f, 0.0f), At(-7.5f, 3.5f), 0, -1, 0x001},
        {"kind 2 needs bit 1", At(-7.5f, 3.5f), At(6.5f, 0.0f), 2, int(0xC0000001u), 0x001},
        {"kind 2 with bit 1", At(-7.5f, 3.5f), At(6.5f, 0.0f), 2, int(0xC0000002u), 0x002},
        {"kind 1 trusts a stale start node", {{-7.5f, 0.5f, 3.5f}, 1}, {{6.5f, 0.5f, 0.0f}, 1}, 1, -1, 0x009},
        {"kind 1 trusts a stale goal node", {{-7.5f, 0.5f, 3.5f}, 0}, {{6.5f, 0.5f, 0.0f}, 0}, 1, -1, 0x011},
        {"kind 1 on kind-0 ground", {{-7.5f, 0.5f, 3.5f}, 0}, {{6.5f, 0.5f, 0.0f}, 1}, 1, -1, 0x009},
        {"start on the wall", At(-3.5f, 1.5f), At(6.5f, 0.0f), 0, -1, 0x009},
        {"goal on the wall", At(-7.5f, 3.5f), At(-3.5f, 1.5f), 0, -1, 0x011},
        {"goal walled in", At(-7.5f, 3.5f), At(6.5f, 0.0f), 0, -2, 0x001},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        std::vector<oSLegacyClassRecords> vGraph = oLegacySamplePathGraph();
        if (r.m_iGate == -2)
        {
            // Walls round node 0's cell (1, 4).
            oSLegacyPFSectorRecord oWest{{-8.0f, 0.0f, -4.0f}, {0.0f, 2.0f, 4.0f}, 8, 8, {}};
            oWest.m_vCells = oLegacyPFCells({"00000000", "00007000", "00007000", "07007000", "70707000", "07007000",
                                             "00007000", "00007000"});
            vGraph[1].m_vObjects[0] = oLegacyPFNodeData(oWest, {oLegacyRef(12, 2, 0)});
        }
        ASSERT_EQ(1, LoadLevel(vGraph));
        if (r.m_iGate == 0x0A01)
            EXPECT_EQ(0, Transition(0)->OnMessage(0x0A01, nullptr));
        else if (r.m_iGate >= 0 || r.m_iGate < -2)
            Transition(0)->m_uFlags = std::uint32_t(r.m_iGate);
        CSPFLocation oGoal = r.m_oGoal;
        if (r.m_iGate == -2)
            oGoal = At(-6.5f, 0.5f);
        const int iSlot = Service()->AllocAgent(r.m_oStart, oGoal, r.m_uKind);
        ASSERT_EQ(0, iSlot);
        Settle(iSlot);
        EXPECT_EQ(r.m_uStatus, Service()->GetAgent(iSlot)->m_uStatus);
        // A failure stays until the slot is reset.
        std::uint16_t uNode = 0;
        KV3d vPoint{};
        Service()->Update(nullptr);
        if (r.m_uStatus & 1)
            EXPECT_EQ(r.m_uStatus, Service()->GetNextWaypoint(iSlot, &uNode, vPoint));
        Service()->ResetAgent(iSlot);
    }
}

TEST_F(CKSrvPathFindingTest, OneNodeAndOneCellPaths)
{
    ASSERT_EQ(1, LoadLevel(oLegacySamplePathGraph()));
    CKSrvPathFinding& rService = *Service();
    std::uint16_t uNode = 0xFFFF;
    KV3d vPoint{};
    // Same node: one leg straight to the goal (cells in a line give no
    // waypoints).
    int iSlot = rService.AllocAgent(At(0.5f, -3.5f), At(7.5f, -3.5f), 0);
    EXPECT_EQ(0x002u, Settle(iSlot));
    EXPECT_EQ(1, rService.GetAgent(iSlot)->m_uGraphPathLength);
    EXPECT_EQ(0, rService.GetAgent(iSlot)->m_uCellPathLength);
    EXPECT_EQ(0x082u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    EXPECT_FLOAT_EQ(7.5f, vPoint.x);
    EXPECT_EQ(0xFFFF, uNode);
    rService.ResetAgent(iSlot);
    // Same cell.
    iSlot = rService.AllocAgent(At(0.2f, -3.7f), At(0.8f, -3.1f), 0);
    EXPECT_EQ(0x002u, Settle(iSlot));
    EXPECT_EQ(0, rService.GetAgent(iSlot)->m_uCellPathLength);
    EXPECT_EQ(0x082u, rService.GetNextWaypoint(iSlot, &uNode, vPoint));
    EXPECT_FLOAT_EQ(0.8f, vPoint.x);
    EXPECT_FLOAT_EQ(-3.1f, vPoint.z);
    rService.ResetAgent(iSlot);
}

TEST_F(CKSrvPathFindingTest, TwentySlotsThenNone)
{
    ASSERT_EQ(1, LoadLevel(oLegacySamplePathGraph()));
    CKSrvPathFinding& rService = *Service();
    const CSPFLocation oStart = At(-7.5f, 3.5f), oGoal = At(6.5f, 0.0f);
    CSPFLocation oInStart = oStart, oInGoal = oGoal;
    ASSERT_TRUE(rService.FindCell(oInStart));
    ASSERT_TRUE(rService.FindCell(oInGoal));
    // Reachability trusts the cached nodes.
    EXPECT_FALSE(rService.IsReachable(oStart, oGoal, 0));
    EXPECT_TRUE(rService.IsReachable(oInStart, oInGoal, 0));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(i, rService.AllocAgent(oStart, oGoal, 0));
    EXPECT_EQ(-1, rService.AllocAgent(oStart, oGoal, 0));
    EXPECT_EQ(-1, rService.FindFreeAgent());
    EXPECT_FALSE(rService.IsReachable(oInStart, oInGoal, 0));
    rService.ResetAgent(7);
    EXPECT_EQ(7, rService.FindFreeAgent());
    // IsReachable takes the free slot and gives it back.
    EXPECT_TRUE(rService.IsReachable(oInStart, oInGoal, 0));
    EXPECT_FALSE(rService.IsReachable(oInGoal, oInStart, 0));
    EXPECT_EQ(7, rService.FindFreeAgent());
    // Every slot advances in one update; a stop frees them all.
    rService.Update(nullptr);
    for (int i = 0; i < 20; ++i)
        if (i != 7)
            EXPECT_EQ(0x104u, rService.GetAgent(i)->m_uStatus);
    rService.Stop();
    EXPECT_EQ(0, rService.FindFreeAgent());
    EXPECT_EQ(1, rService.GetAgent(19)->m_uFree);
}

TEST_F(CKSrvPathFindingTest, PathsLongerThanTheAgentHoldsEndWithTheLimitStatus)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<oSLegacyClassRecords> m_vGraph;
        float m_fGoalX;
        std::uint32_t m_uStatus;
    };
    const SCase aCases[] = {
        {"100 nodes", PFTestChain(100), 99.5f, 0x104},
        {"101 nodes", PFTestChain(101), 100.5f, 0x021},
        {"120 nodes", PFTestChain(120), 119.5f, 0x021},
        // 497 transitions out of the start leave room for the states of the
        // way on (500 with state 0), 498 do not.
        {"fan of 497", PFTestFan(498), 1.5f, 0x104},
        {"fan of 498", PFTestFan(499), 1.5f, 0x021},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        ASSERT_EQ(1, LoadLevel(r.m_vGraph));
        const int iSlot = Service()->AllocAgent(At(0.5f, 0.5f), At(r.m_fGoalX, 0.5f), 0);
        Service()->Update(nullptr);
        EXPECT_EQ(r.m_uStatus, Service()->GetAgent(iSlot)->m_uStatus);
        Service()->ResetAgent(iSlot);
    }
}

TEST_F(CKSrvPathFindingTest, ALegOfMoreThanFiveHundredCellsEndsWithTheLimitStatus)
{
    // Corridors in the even columns joined through gaps at alternate ends of
    // the walls in the odd columns: about 650 cells from (0, 0) to (30, 0);
    // with 12 columns about 250.
    for (const int iColumns : {13, 31})
    {
        SCOPED_TRACE(iColumns);
        std::vector<std::string> vRows(40, std::string(std::size_t(iColumns), '0'));
        for (int c = 1; c < iColumns; c += 2)
            for (int r = 0; r < 40; ++r)
                if (r != ((c / 2) % 2 == 0 ? 39 : 0))
                    vRows[std::size_t(r)][std::size_t(c)] = '7';
        std::vector<const char*> vText;
        for (const std::string& s : vRows)
            vText.push_back(s.c_str());
        oSLegacyPFSectorRecord oSector{{0.0f, 0.0f, 0.0f}, {float(iColumns), 2.0f, 40.0f}, std::uint8_t(iColumns), 40,
                                       oLegacyPFCells(vText)};
        ASSERT_EQ(1, LoadLevel({{1, 6, 0, 0, 0, {oLegacyPFServiceData({oLegacyRef(12, 16)})}},
                                {12, 16, 1, 1, 0, {oLegacyPFNodeData(oSector, {})}}}));
        const int iSlot = Service()->AllocAgent(At(0.5f, 0.5f), At(float(iColumns) - 0.5f, 0.5f), 0);
        Settle(iSlot);
        EXPECT_EQ(iColumns == 31 ? 0x021u : 0x002u, Service()->GetAgent(iSlot)->m_uStatus);
        Service()->ResetAgent(iSlot);
    }
}

TEST_F(CKSrvPathFindingTest, DamagedRecordsFailTheLoad)
{
    const std::vector<oSLegacyClassRecords> vSample = oLegacySamplePathGraph();
    // Every cut of each of the three records.
    for (std::size_t uClass = 0; uClass < vSample.size(); ++uClass)
    {
        const std::vector<std::uint8_t> vWhole = vSample[uClass].m_vObjects[0];
        for (std::size_t uCut = 1; uCut <= vWhole.size(); ++uCut)
        {
            SCOPED_TRACE(std::to_string(uClass) + " cut " + std::to_string(uCut));
            std::vector<oSLegacyClassRecords> vGraph = vSample;
            vGraph[uClass].m_vObjects[0].resize(vWhole.size() - uCut);
            EXPECT_NE(1, LoadLevel(vGraph));
        }
    }
    // At most 500 nodes.
    EXPECT_EQ(1, LoadLevel(PFTestChain(500)));
    EXPECT_NE(1, LoadLevel(PFTestChain(501)));
    struct SCase
    {
        const char* m_pName;
        std::size_t m_uClass;
        std::vector<std::uint8_t> m_vRecord;
    };
    oSLegacyPFSectorRecord oSector = PFTestUnitSector(0);
    oSLegacyPFTransitionRecord oTransition = PFTestTransition(oLegacyRef(12, 16, 1), 0.0f);
    std::vector<std::uint8_t> vHugeCount = oLegacyPFTransitionData(oTransition);
    vHugeCount[9] = 0xFF; // portal count 0xFFFF
    vHugeCount[10] = 0xFF;
    const SCase aCases[] = {
        {"a node listed twice", 0, oLegacyPFServiceData({oLegacyRef(12, 16, 0), oLegacyRef(12, 16, 0)})},
        {"a node that is a transition", 0, oLegacyPFServiceData({oLegacyRef(12, 2, 0)})},
        {"a node that is none", 0, oLegacyPFServiceData({oLegacyNoRef})},
        {"a transition that is a node", 1, oLegacyPFNodeData(oSector, {oLegacyRef(12, 16, 1)})},
        {"65,536 transitions", 1, [&] {
             std::vector<std::uint8_t> v = oLegacyPFNodeData(oSector, {});
             v[v.size() - 8 + 2] = 1; // count 0x10000
             return v;
         }()},
        {"a portal count past the record", 2, vHugeCount},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        std::vector<oSLegacyClassRecords> vGraph = vSample;
        vGraph[r.m_uClass].m_vObjects[0] = r.m_vRecord;
        EXPECT_NE(1, LoadLevel(vGraph));
    }
}

TEST_F(CKSrvPathFindingTest, GatesOpenAndCloseByMessageAndAreSavedWithCheckpoints)
{
    ASSERT_EQ(1, LoadLevel(oLegacySamplePathGraph()));
    CKPFGraphTransition& rGate = *Transition(0);
    EXPECT_EQ(1, rGate.OnMessage(0x0A02, nullptr));
    EXPECT_EQ(0, rGate.OnMessage(0x0A01, nullptr));
    EXPECT_FALSE(rGate.IsOpen());
    EXPECT_EQ(0, rGate.OnMessage(0x0A00, nullptr));
    EXPECT_TRUE(rGate.IsOpen());
    // Open at start, closed now, saved closed.
    rGate.m_uFlags = 0x40000003u;
    std::vector<std::uint8_t> vSaved;
    {
        CFileInMem oRecord;
        oRecord.Init(16, 16);
        CKFileMem oFile;
        ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
        EXPECT_EQ(1, rGate.Save(&oFile, KSaveCheckpoint));
        EXPECT_EQ(1, rGate.Save(&oFile, KSaveLevel));
        vSaved.assign(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed);
    }
    EXPECT_EQ((std::vector<std::uint8_t>{0x03, 0x00, 0x00, 0x40}), vSaved);
    // A level start opens it again (bit 30 into bit 31).
    Service()->Start();
    EXPECT_EQ(0xC0000003u, rGate.m_uFlags);
    // A checkpoint load restores it closed, and the next start keeps it.
    {
        KMemBytes oBytes(vSaved);
        EXPECT_EQ(1, rGate.Load(&oBytes.m_oFile, KSaveCheckpoint));
    }
    EXPECT_EQ(0x40000003u, rGate.m_uFlags);
    Service()->Start();
    EXPECT_EQ(0x40000003u, rGate.m_uFlags);
    // The start after that restores the level-start state again; so does
    // one after a load of another kind.
    Service()->Start();
    EXPECT_EQ(0xC0000003u, rGate.m_uFlags);
    rGate.m_uFlags = 0x00000003u;
    {
        KMemBytes oBytes(vSaved);
        EXPECT_EQ(1, rGate.Load(&oBytes.m_oFile, KSaveGame));
        EXPECT_EQ(0u, oBytes.m_oFile.Tell());
    }
    Service()->Start();
    EXPECT_EQ(0x00000003u, rGate.m_uFlags);
    // A checkpoint record cut inside the flags fails.
    {
        KMemBytes oBytes({0x01, 0x02});
        EXPECT_EQ(0, rGate.Load(&oBytes.m_oFile, KSaveCheckpoint));
    }
    EXPECT_EQ(0x00000003u, rGate.m_uFlags);
}

TEST_F(CKSrvPathFindingTest, LocationQueries)
{
    // The sample plus a raised node 2 over node 1's east half (floor 1),
    // reached from node 1.
    std::vector<oSLegacyClassRecords> vGraph = oLegacySamplePathGraph();
    oSLegacyPFSectorRecord oRaised{{4.0f, 1.0f, -4.0f}, {8.0f, 3.0f, 4.0f}, 4, 8, {}};
    oRaised.m_vCells = oLegacyPFCells({"4400", "4400", "0000", "0000", "0000", "0000", "0000", "0000"});
    vGraph[0].m_vObjects[0] = oLegacyPFServiceData({oLegacyRef(12, 16, 0), oLegacyRef(12, 16, 1), oLegacyRef(12, 16, 2)});
    vGraph[1].m_uCapacity = 3;
    oSLegacyPFSectorRecord oEast{{0.0f, 0.0f, -4.0f}, {8.0f, 2.0f, 4.0f}, 8, 8, {}};
    oEast.m_vCells = oLegacyPFCells({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
                                     "00000000", "00000000"});
    vGraph[1].m_vObjects[1] = oLegacyPFNodeData(oEast, {oLegacyRef(12, 2, 1)});
    vGraph[1].m_vObjects.push_back(oLegacyPFNodeData(oRaised, {}));
    vGraph[2].m_uCapacity = 2;
    vGraph[2].m_vObjects.push_back(oLegacyPFTransitionData(PFTestTransition(oLegacyRef(12, 16, 2), 4.0f)));
    ASSERT_EQ(1, LoadLevel(vGraph));
    CKSrvPathFinding& rService = *Service();

    struct SFind
    {
        KV3d m_vPoint;
        std::uint16_t m_uCached, m_uNode;
    };
    const SFind aFinds[] = {
        {{-7.5f, 0.5f, 3.5f}, 0xFFFF, 0},
        {{0.0f, 0.5f, 0.0f}, 0xFFFF, 0},  // on the shared face: the first node
        {{0.0f, 0.5f, 0.0f}, 1, 1},       // the cached node holds it
        {{6.0f, 1.5f, 0.0f}, 0xFFFF, 2},  // node 1 and its raised neighbour: the higher floor
        {{6.0f, 0.5f, 0.0f}, 0xFFFF, 1},  // below the raised floor
        {{6.0f, 2.5f, 0.0f}, 0, 2},       // neither the cached node nor its neighbour: scanned
        {{9.0f, 0.5f, 0.0f}, 1, 0xFFFF},
        {{-7.5f, 0.5f, 3.5f}, 77, 0},     // a cached index past the nodes
    };
    for (const SFind& r : aFinds)
    {
        CSPFLocation o{r.m_vPoint, r.m_uCached};
        EXPECT_EQ(r.m_uNode != 0xFFFF, rService.FindCell(o));
        EXPECT_EQ(r.m_uNode, o.m_uNode) << r.m_vPoint.x << " " << r.m_vPoint.y;
    }

    // Walkability by kind: node 2's value-4 cells are for kind 1 only, its
    // value-0 cells for every other kind; the wall for none.
    struct SWalk
    {
        KV3d m_vPoint;
        std::uint16_t m_uNode;
        bool m_abKinds[3];
    };
    const SWalk aWalks[] = {
        {{4.5f, 1.5f, -3.5f}, 2, {false, true, false}},
        {{4.5f, 1.5f, 3.5f}, 2, {true, false, true}},
        {{-3.5f, 0.5f, 0.5f}, 0, {false, false, false}},
        {{-3.5f, 0.5f, -3.5f}, 0, {true, false, true}},
        {{-3.5f, 5.5f, -3.5f}, 0, {false, false, false}}, // above the box
        {{-3.5f, 0.5f, -3.5f}, 0xFFFF, {false, false, false}},
        {{-3.5f, 0.5f, -3.5f}, 0x8000, {false, false, false}},
    };
    for (const SWalk& r : aWalks)
        for (std::uint32_t uKind = 0; uKind < 3; ++uKind)
            EXPECT_EQ(r.m_abKinds[uKind], rService.IsOnWalkableCell({r.m_vPoint, r.m_uNode}, uKind))
                << r.m_vPoint.x << " " << r.m_vPoint.z << " kind " << uKind;

    // Cells: a point on the maximum face is in the last column and row.
    CSPFCell oCell;
    ASSERT_TRUE(rService.CellOfLocation({{0.0f, 0.5f, 4.0f}, 0}, oCell));
    EXPECT_EQ(7, oCell.m_uColumn);
    EXPECT_EQ(7, oCell.m_uRow);
    EXPECT_FALSE(rService.CellOfLocation({{0.0f, 0.5f, 4.0f}, 0xFFFF}, oCell));
    float fWidth = 0, fDepth = 0, fOffsetX = 0, fOffsetZ = 0;
    ASSERT_TRUE(rService.LocateInCell({{-6.25f, 0.5f, 1.75f}, 0}, fWidth, fDepth, fOffsetX, fOffsetZ, oCell));
    EXPECT_FLOAT_EQ(1.0f, fWidth);
    EXPECT_FLOAT_EQ(1.0f, fDepth);
    EXPECT_FLOAT_EQ(0.75f, fOffsetX);
    EXPECT_FLOAT_EQ(0.75f, fOffsetZ);
    EXPECT_EQ(1, oCell.m_uColumn);
    EXPECT_EQ(5, oCell.m_uRow);
    ASSERT_TRUE(rService.GetCellSize(2, fWidth, fDepth));
    EXPECT_FLOAT_EQ(1.0f, fWidth);
    KV3d vPoint{};
    ASSERT_TRUE(rService.SnapToCellCentre({{-6.25f, 0.5f, 1.75f}, 0}, vPoint));
    EXPECT_FLOAT_EQ(-6.5f, vPoint.x);
    EXPECT_FLOAT_EQ(0.01f, vPoint.y);
    EXPECT_FLOAT_EQ(1.5f, vPoint.z);
    EXPECT_TRUE(rService.SameCell({{-6.25f, 0.5f, 1.75f}, 0}, {{-6.9f, 1.5f, 1.1f}, 0}));
    EXPECT_FALSE(rService.SameCell({{-6.25f, 0.5f, 1.75f}, 0}, {{-5.9f, 1.5f, 1.1f}, 0}));
    EXPECT_FALSE(CKSrvPathFinding::SameNode({{}, 0xFFFF}, {{}, 0xFFFF}));
    EXPECT_TRUE(CKSrvPathFinding::SameNode({{}, 2}, {{}, 2}));
    float fFloor = 0;
    ASSERT_TRUE(rService.GetNodeFloor(2, fFloor));
    EXPECT_FLOAT_EQ(1.0f, fFloor);
    EXPECT_FALSE(rService.GetNodeFloor(3, fFloor));
    ASSERT_TRUE(rService.GetNodeCeiling({{}, 2}, fFloor));
    EXPECT_FLOAT_EQ(3.0f, fFloor);

    // Nearest node and clamping.
    CSPFLocation oNearest;
    ASSERT_TRUE(rService.FindNearestNode(oNearest, {-9.0f, 0.5f, 5.0f}));
    EXPECT_EQ(0, oNearest.m_uNode);
    EXPECT_FLOAT_EQ(-8.0f, oNearest.m_vPosition.x);
    EXPECT_FLOAT_EQ(4.0f, oNearest.m_vPosition.z);
    CSPFLocation oClamp{{-9.0f, 1.0f, 6.0f}, 0};
    EXPECT_FALSE(rService.ClampToNode(oClamp));
    EXPECT_FLOAT_EQ(-8.0f, oClamp.m_vPosition.x);
    EXPECT_FLOAT_EQ(1.0f, oClamp.m_vPosition.y);
    EXPECT_FLOAT_EQ(4.0f, oClamp.m_vPosition.z);
    oClamp.m_vPosition.y = 7.0f;
    EXPECT_FALSE(rService.ClampToNode(oClamp));
    EXPECT_FLOAT_EQ(2.0f, oClamp.m_vPosition.y);
    EXPECT_TRUE(rService.ClampToNode(oClamp));

    // Straight lines: across the wall no, round its gap in one node yes,
    // from node 0 into node 1 only where one node holds both ends.
    struct SLine
    {
        CSPFLocation m_oFrom, m_oTo;
        bool m_bFree;
    };
    const SLine aLines[] = {
        {{{-7.5f, 0.5f, 2.5f}, 0}, {{-0.5f, 0.5f, 2.5f}, 0}, false},
        {{{-7.5f, 0.5f, -3.5f}, 0}, {{-0.5f, 0.5f, -3.5f}, 0}, true},
        {{{-0.5f, 0.5f, 0.5f}, 0}, {{0.0f, 0.5f, 0.3f}, 1}, true},   // node 0 holds the to point
        {{{-0.5f, 0.5f, 0.5f}, 0}, {{3.5f, 0.5f, 0.5f}, 1}, false},  // neither holds the other's point
    };
    for (const SLine& r : aLines)
        EXPECT_EQ(r.m_bFree, rService.IsStraightWalkable(r.m_oFrom, r.m_oTo, 0)) << r.m_oTo.m_vPosition.x;

    // Free cells and boxes: marking a box blocks its cells until cleared.
    CSPFLocation oOpen{{-6.5f, 0.5f, -2.5f}, 0};
    EXPECT_TRUE(rService.IsPositionFree(oOpen));
    EXPECT_TRUE(rService.MarkBox(0, {-7.0f, 0.0f, -3.0f}, {-6.0f, 0.0f, -2.0f}, true));
    EXPECT_FALSE(rService.IsPositionFree(oOpen));
    EXPECT_TRUE(rService.IsBlockedAt(oOpen.m_vPosition));
    CSPFCell oMarked{1, 1};
    EXPECT_FALSE(rService.IsCellFree(oMarked, 0));
    EXPECT_TRUE(rService.IsCellInGrid(oMarked, 0));
    EXPECT_FALSE(rService.IsCellInGrid({8, 0}, 0));
    KV3d vFree{};
    EXPECT_TRUE(rService.FindNearestFreeCell(oOpen, vFree, 0));
    EXPECT_FALSE(rService.IsBlockedAt(vFree));
    EXPECT_TRUE(rService.FindFreeCellOnLine(oOpen, {{-0.5f, 0.5f, -2.5f}, 0}, vFree));
    EXPECT_FALSE(rService.IsBlockedAt(vFree));
    EXPECT_FALSE(rService.MarkBox(3, {}, {}, true));
    EXPECT_TRUE(rService.MarkBox(0, {-9.0f, 0.0f, -9.0f}, {9.0f, 0.0f, 9.0f}, false));
    EXPECT_TRUE(rService.IsPositionFree(oOpen));
    // The nearest free cell of a free one is the point itself (false).
    EXPECT_FALSE(rService.FindNearestFreeCell(oOpen, vFree, 0));
    EXPECT_FLOAT_EQ(-6.5f, vFree.x);
}

namespace
{
// The followers and squads on the sample graph.
class CSPFFollowerTest : public CKSrvPathFindingTest
{
protected:
    void SetUp() override
    {
        CKSrvPathFindingTest::SetUp();
        ASSERT_EQ(1, LoadLevel(oLegacySamplePathGraph()));
    }
    bool Walkable(const KV3d& a_rPoint) const
    {
        CSPFLocation o{{a_rPoint.x, 0.5f, a_rPoint.z}, 0xFFFF};
        return Service()->FindCell(o) && Service()->IsOnWalkableCell(o, 2);
    }
};
} // namespace

TEST_F(CSPFFollowerTest, TurnsDistancesAndHeadings)
{
    struct STurn
    {
        float m_fA, m_fB;
        int m_iClass;
    };
    const STurn aTurns[] = {
        {0.0f, 0.5f, 1},       {1.0f, 1.0f + 0.7853982f, 6}, {1.0f + 0.7853982f, 1.0f, 5},
        {0.0f, 5.4977875f, 1}, {0.0f, 3.1415927f, 2},       {0.0f, 4.0f, 5},
        {4.0f, 0.0f, 6},       {0.0f, 2.0f, 6},             {2.0f, 0.0f, 5},
    };
    for (const STurn& r : aTurns)
        EXPECT_EQ(r.m_iClass, ClassifyTurn(r.m_fA, r.m_fB)) << r.m_fA << " " << r.m_fB;
    EXPECT_FLOAT_EQ(3.0f, DistanceMax3({1.0f, -2.0f, 0.5f}, {0.0f, 1.0f, 1.0f}));

    struct SHeading
    {
        CSPFTurn m_oTurn;
        float m_fTime, m_fCurrent;
    };
    const SHeading aHeadings[] = {
        {{1.0f, 2.0f, 0.5f}, 0.1f, 0.7f},        // towards the target
        {{1.0f, 2.0f, 0.9f}, 0.1f, 1.0f},        // stops on it
        {{6.2f, 1.0f, 0.1f}, 0.05f, 0.05f},      // the short way: down through 0
        {{6.2f, 1.0f, 0.02f}, 0.05f, 6.2531853f}, // wrapping into [0, 2 pi)
        {{0.1f, 1.0f, 6.2f}, 0.05f, 6.25f},      // up through 2 pi
        {{3.0f, 1.0f, 3.0f}, 1.0f, 3.0f},        // already there
    };
    for (const SHeading& r : aHeadings)
    {
        CSPFTurn oTurn = r.m_oTurn;
        TurnTowards(oTurn, r.m_fTime);
        EXPECT_NEAR(r.m_fCurrent, oTurn.m_fCurrent, 1e-5f) << r.m_oTurn.m_fCurrent;
    }
}

TEST_F(CSPFFollowerTest, AFollowerHeadsStraightOrWalksTheWaypointsThroughThePortal)
{
    CKSrvPathFinding& rService = *Service();
    CSPFFollower oFollower;
    // In clear view: the destination itself, no agent.
    oFollower.Update(rService, {-7.5f, 0.5f, -3.5f}, {-0.5f, 0.5f, -3.5f}, false);
    EXPECT_FLOAT_EQ(-0.5f, oFollower.m_vTarget.x);
    EXPECT_EQ(-1, oFollower.m_iAgentSlot);
    EXPECT_EQ(0, oFollower.m_uWalkerNode);

    // Behind the wall in the other node: an agent of kind 2, and straight
    // for the destination until its first waypoint is ready.
    const KV3d vDestination{6.5f, 0.5f, -3.5f};
    KV3d vAt{-7.5f, 0.5f, 3.5f};
    oFollower.Update(rService, vAt, vDestination, false);
    ASSERT_EQ(0, oFollower.m_iAgentSlot);
    EXPECT_EQ(2u, rService.GetAgent(0)->m_uKind);
    EXPECT_EQ(0, oFollower.m_uStarted);
    EXPECT_FLOAT_EQ(6.5f, oFollower.m_vTarget.x);
    bool bCrossed = false;
    int iFrame = 0;
    for (; iFrame < 200; ++iFrame)
    {
        rService.Update(nullptr);
        oFollower.Update(rService, vAt, vDestination, false);
        if (oFollower.m_iAgentSlot < 0)
            break;
        if (oFollower.m_uStarted)
        {
            ASSERT_TRUE(Walkable(oFollower.m_vTarget) || std::fabs(oFollower.m_vTarget.x) <= 0.5f)
                << oFollower.m_vTarget.x << " " << oFollower.m_vTarget.z;
            // Walk half a cell towards the target each frame.
            const float fX = oFollower.m_vTarget.x - vAt.x, fZ = oFollower.m_vTarget.z - vAt.z;
            const float fLength = std::sqrt(fX * fX + fZ * fZ);
            const float fStep = std::min(0.5f, fLength);
            if (fLength > 0.0f)
            {
                vAt.x += fX / fLength * fStep;
                vAt.z += fZ / fLength * fStep;
            }
            ASSERT_TRUE(Walkable(vAt)) << vAt.x << " " << vAt.z;
        }
        bCrossed |= vAt.x > 0.0f;
    }
    // Once in the destination's node the line is clear: no agent any more.
    EXPECT_TRUE(bCrossed);
    EXPECT_LT(iFrame, 200);
    EXPECT_EQ(-1, oFollower.m_iAgentSlot);
    EXPECT_FLOAT_EQ(6.5f, oFollower.m_vTarget.x);
    EXPECT_EQ(0, rService.FindFreeAgent());
}

TEST_F(CSPFFollowerTest, AFollowerStepsOffABlockedStartReplansWhenTheDestinationMovesAndMarksUnreachableGoals)
{
    CKSrvPathFinding& rService = *Service();
    // On the wall: the first target is the nearest walkable cell centre,
    // planned from there.
    CSPFFollower oBlocked;
    const KV3d vOnWall{-3.4f, 0.5f, 1.5f};
    oBlocked.Update(rService, vOnWall, {-0.5f, 0.5f, 1.5f}, false);
    ASSERT_GE(oBlocked.m_iAgentSlot, 0);
    rService.Update(nullptr);
    rService.Update(nullptr);
    EXPECT_EQ(0x009u, rService.GetAgent(oBlocked.m_iAgentSlot)->m_uStatus);
    oBlocked.Update(rService, vOnWall, {-0.5f, 0.5f, 1.5f}, false);
    EXPECT_EQ(1, oBlocked.m_uStarted);
    ASSERT_GE(oBlocked.m_iAgentSlot, 0);
    EXPECT_FLOAT_EQ(-2.5f, oBlocked.m_vTarget.x);
    EXPECT_FLOAT_EQ(1.5f, oBlocked.m_vTarget.z);
    EXPECT_EQ(0x204u, rService.GetAgent(oBlocked.m_iAgentSlot)->m_uStatus);
    EXPECT_FLOAT_EQ(-2.5f, rService.GetAgent(oBlocked.m_iAgentSlot)->m_oStart.m_vPosition.x);
    oBlocked.ReleaseAgent(rService);

    // A plan: the destination moving by less than a cell keeps it, by a
    // cell or more it is replanned when the next waypoint is reached.
    CSPFFollower oFollower;
    const KV3d vStart{-7.5f, 0.5f, 3.5f};
    KV3d vDestination{6.5f, 0.5f, 3.5f};
    oFollower.Update(rService, vStart, vDestination, false);
    rService.Update(nullptr);
    rService.Update(nullptr);
    oFollower.Update(rService, vStart, vDestination, false);
    ASSERT_EQ(1, oFollower.m_uStarted);
    const int iSlot = oFollower.m_iAgentSlot;
    const KV3d vFirst = oFollower.m_vTarget;
    vDestination.z -= 0.5f;
    oFollower.Update(rService, vFirst, vDestination, false);
    EXPECT_EQ(iSlot, oFollower.m_iAgentSlot);
    EXPECT_EQ(1, oFollower.m_uStarted);
    EXPECT_FALSE(oFollower.m_vTarget.x == vFirst.x && oFollower.m_vTarget.z == vFirst.z);
    const KV3d vSecond = oFollower.m_vTarget;
    vDestination.z -= 1.0f;
    oFollower.Update(rService, vSecond, vDestination, false);
    EXPECT_EQ(0, oFollower.m_uStarted);
    EXPECT_FLOAT_EQ(vDestination.z, oFollower.m_vTarget.z);
    EXPECT_EQ(0x204u, rService.GetAgent(oFollower.m_iAgentSlot)->m_uStatus);
    // A reset gives the plan up.
    oFollower.Update(rService, vSecond, vDestination, true);
    EXPECT_EQ(0x204u, rService.GetAgent(oFollower.m_iAgentSlot)->m_uStatus);
    oFollower.ReleaseAgent(rService);

    // No way back west: unreachable, the goal's node noted.
    CSPFFollower oLost;
    oLost.Update(rService, {6.5f, 0.5f, 0.5f}, {-7.5f, 0.5f, 0.5f}, false);
    rService.Update(nullptr);
    oLost.Update(rService, {6.5f, 0.5f, 0.5f}, {-7.5f, 0.5f, 0.5f}, false);
    EXPECT_EQ(1, oLost.m_uUnreachable);
    EXPECT_EQ(0, oLost.m_uGoalNode);
    EXPECT_EQ(-1, oLost.m_iAgentSlot);
    EXPECT_EQ(0, rService.FindFreeAgent());
}

TEST_F(CSPFFollowerTest, SquadsMoveDirectFollowAgentsRecoverAndStayInTheirArea)
{
    CKSrvPathFinding& rService = *Service();
    KV3d vTarget{};
    struct SCase
    {
        const char* m_pName;
        KV3d m_vPosition, m_vDestination;
        bool m_bHasDestination;
        float m_afArea[4];
        int m_iFrames;       // service updates before the last move
        KV3d m_vTarget;      // what the last move answers
        bool m_bAgent;       // an agent held after it
        bool m_bFollowing;   // bit 0 after it
    };
    constexpr float Big = 3.4028235e38f;
    const SCase aCases[] = {
        {"no destination", {-7.5f, 0.5f, 3.5f}, {}, false, {Big, Big, -Big, -Big}, 0, {-7.5f, 0.5f, 3.5f}, false, false},
        {"in clear view", {-7.5f, 0.5f, -3.5f}, {-0.5f, 0.7f, -3.5f}, true, {Big, Big, -Big, -Big}, 0,
         {-0.5f, 0.5f, -3.5f}, false, true},
        {"planning", {-7.5f, 0.5f, 3.5f}, {6.5f, 0.5f, -3.5f}, true, {Big, Big, -Big, -Big}, 0, {-7.5f, 0.5f, 3.5f}, true,
         false},
        {"no way west", {6.5f, 0.5f, 0.5f}, {-7.5f, 0.5f, 0.5f}, true, {Big, Big, -Big, -Big}, 1, {6.5f, 0.5f, 0.5f},
         false, false},
        {"clamped onto open ground", {-2.5f, 0.5f, 3.5f}, {-2.5f, 0.5f, -3.5f}, true, {-3.5f, Big, -Big, -Big}, 0,
         {-3.5f, 0.5f, -3.5f}, false, true},
        {"clamped onto the wall", {-2.5f, 0.5f, 3.5f}, {-2.5f, 0.5f, -3.5f}, true, {-3.5f, Big, -Big, 0.5f}, 0,
         {-2.5f, 0.5f, 3.5f}, false, true},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        CSPFSquadState oSquad;
        oSquad.m_oWalker.m_vPosition = r.m_vPosition;
        oSquad.m_bHasDestination = r.m_bHasDestination;
        oSquad.m_vDestinationWanted = r.m_vDestination;
        std::copy(std::begin(r.m_afArea), std::end(r.m_afArea), oSquad.m_afArea);
        ComputeSquadMoveTarget(rService, oSquad, vTarget);
        for (int i = 0; i < r.m_iFrames + 1 && r.m_iFrames > 0; ++i)
            rService.Update(nullptr);
        if (r.m_iFrames > 0)
            ComputeSquadMoveTarget(rService, oSquad, vTarget);
        EXPECT_FLOAT_EQ(r.m_vTarget.x, vTarget.x);
        EXPECT_FLOAT_EQ(r.m_vTarget.y, vTarget.y);
        EXPECT_FLOAT_EQ(r.m_vTarget.z, vTarget.z);
        EXPECT_EQ(r.m_bAgent, oSquad.m_iAgentSlot >= 0);
        EXPECT_EQ(r.m_bFollowing, (oSquad.m_uFlags & 1) != 0);
        if (oSquad.m_iAgentSlot >= 0)
            rService.ResetAgent(oSquad.m_iAgentSlot);
        EXPECT_EQ(0, rService.FindFreeAgent());
    }

    // A plan followed to the portal: the waypoints once ready, waiting while
    // the next leg is planned, then direct in the destination's node.
    CSPFSquadState oSquad;
    oSquad.m_oWalker.m_vPosition = {-7.5f, 0.5f, 3.5f};
    oSquad.m_bHasDestination = true;
    oSquad.m_vDestinationWanted = {6.5f, 0.5f, -3.5f};
    bool bWaited = false, bDirect = false;
    for (int iFrame = 0; iFrame < 300 && !bDirect; ++iFrame)
    {
        ComputeSquadMoveTarget(rService, oSquad, vTarget);
        rService.Update(nullptr);
        bDirect = oSquad.m_iAgentSlot < 0 && (oSquad.m_uFlags & 1) && vTarget.x == 6.5f;
        bWaited |= oSquad.m_iAgentSlot >= 0 && rService.GetAgent(oSquad.m_iAgentSlot)->m_uNodeCursor == 1
                && !(oSquad.m_uFlags & 1);
        // Straight onto the target (a step of at most 0.5).
        KV3d& rAt = oSquad.m_oWalker.m_vPosition;
        const float fX = vTarget.x - rAt.x, fZ = vTarget.z - rAt.z;
        const float fLength = std::sqrt(fX * fX + fZ * fZ);
        if (fLength > 0.0f)
        {
            rAt.x += fX / fLength * std::min(0.5f, fLength);
            rAt.z += fZ / fLength * std::min(0.5f, fLength);
        }
        ASSERT_TRUE(Walkable(rAt) || std::fabs(rAt.x) < 0.01f) << rAt.x << " " << rAt.z;
    }
    EXPECT_TRUE(bWaited);
    EXPECT_TRUE(bDirect);

    // A start on the wall moves to the first walkable cell on the line
    // towards the destination (same node) and plans from there.
    CSPFSquadState oBlocked;
    oBlocked.m_oWalker.m_vPosition = {-3.5f, 0.5f, 1.5f};
    oBlocked.m_bHasDestination = true;
    oBlocked.m_vDestinationWanted = {-7.5f, 0.5f, 1.5f};
    ComputeSquadMoveTarget(rService, oBlocked, vTarget);
    ASSERT_GE(oBlocked.m_iAgentSlot, 0);
    rService.Update(nullptr);
    rService.Update(nullptr);
    ComputeSquadMoveTarget(rService, oBlocked, vTarget);
    EXPECT_FLOAT_EQ(-4.5f, oBlocked.m_oWalker.m_vPosition.x);
    EXPECT_FLOAT_EQ(1.5f, oBlocked.m_oWalker.m_vPosition.z);
    ASSERT_GE(oBlocked.m_iAgentSlot, 0);
    EXPECT_EQ(0x204u, rService.GetAgent(oBlocked.m_iAgentSlot)->m_uStatus);
    rService.ResetAgent(oBlocked.m_iAgentSlot);
    // A goal on the wall moves to the nearer of the first walkable cell on
    // the line back and the nearest walkable cell around it.
    oBlocked = CSPFSquadState{};
    oBlocked.m_oWalker.m_vPosition = {-7.5f, 0.5f, 1.5f};
    oBlocked.m_bHasDestination = true;
    oBlocked.m_vDestinationWanted = {-3.5f, 0.5f, 1.4f};
    ComputeSquadMoveTarget(rService, oBlocked, vTarget);
    rService.Update(nullptr);
    rService.Update(nullptr);
    ComputeSquadMoveTarget(rService, oBlocked, vTarget);
    EXPECT_FLOAT_EQ(-4.5f, oBlocked.m_oDestination.m_vPosition.x);
    EXPECT_NEAR(1.5f, oBlocked.m_oDestination.m_vPosition.z, 0.11f);
    ASSERT_GE(oBlocked.m_iAgentSlot, 0);
    rService.ResetAgent(oBlocked.m_iAgentSlot);
}

TEST_F(CSPFFollowerTest, WallPushesAwayFromBlockedCells)
{
    struct SCell
    {
        bool m_abWalkable[4];
        int m_iQuarterX, m_iQuarterZ;
        float m_fOffsetX, m_fOffsetZ;
        bool m_bAnswer;
        float m_fX, m_fZ;
    };
    const SCell aCells[] = {
        {{true, true, true, true}, 1, 1, 0.9f, 0.9f, true, 0.0f, 0.0f},
        {{false, false, false, false}, 1, 1, 0.9f, 0.9f, false, 0.0f, 0.0f},
        {{true, false, true, true}, 1, 1, 0.9f, 0.6f, true, -0.8f, 0.0f},   // the x side, 0.8 of the way to it
        {{true, true, false, true}, 1, -1, 0.6f, 0.25f, true, 0.0f, 0.5f},  // the z side below
        {{true, true, true, false}, -1, 1, 0.1f, 0.9f, true, 0.5656854f, -0.5656854f}, // the corner alone
        {{true, true, true, false}, -1, 1, 0.1f, 0.6f, true, 0.1414214f, -0.1414214f},
        {{true, false, false, false}, 1, 1, 1.0f, 1.0f, true, -0.7071068f, -0.7071068f}, // at most 1 long
    };
    for (const SCell& r : aCells)
    {
        KV3d vPush{9.0f, 9.0f, 9.0f};
        EXPECT_EQ(r.m_bAnswer, ComputeCellWallPush(r.m_abWalkable, r.m_iQuarterX, r.m_iQuarterZ, r.m_fOffsetX,
                                                   r.m_fOffsetZ, 0.5f, 0.5f, vPush));
        EXPECT_NEAR(r.m_fX, vPush.x, 1e-5f);
        EXPECT_FLOAT_EQ(0.0f, vPush.y);
        EXPECT_NEAR(r.m_fZ, vPush.z, 1e-5f);
    }

    CKSrvPathFinding& rService = *Service();
    CSPFFollower oFollower;
    KV3d vPush;
    // Beside the wall (cell (3, 4), near its +x side): pushed back in -x
    // only (the blocked corner does not count beside a blocked side).
    ComputeWallPush(rService, 0.3f, {-4.1f, 0.5f, 0.6f}, vPush, oFollower);
    EXPECT_EQ(0, oFollower.m_uWalkerNode);
    EXPECT_LT(vPush.x, -0.5f);
    EXPECT_FLOAT_EQ(0.0f, vPush.z);
    // Wider than a cell: the column two cells east is the wall.
    ComputeWallPush(rService, 1.5f, {-5.5f, 0.5f, 0.5f}, vPush, oFollower);
    EXPECT_FLOAT_EQ(-1.0f, vPush.x);
    EXPECT_FLOAT_EQ(0.0f, vPush.z);
    // At node 0's east edge the cells beyond lie in node 1: open.
    ComputeWallPush(rService, 0.3f, {-0.1f, 0.5f, -3.1f}, vPush, oFollower);
    EXPECT_FLOAT_EQ(0.0f, vPush.x);
    EXPECT_FLOAT_EQ(0.0f, vPush.z);
    // On the wall itself: out of it towards the open side.
    ComputeWallPush(rService, 0.3f, {-3.4f, 0.5f, 1.6f}, vPush, oFollower);
    EXPECT_GT(vPush.x, 0.5f);
    // Walled in by a marked box: the unit vector towards the nearest open
    // cell's centre (cell (3, 5)).
    ASSERT_TRUE(rService.MarkBox(0, {-7.9f, 0.0f, 0.1f}, {-5.1f, 0.0f, 2.9f}, true));
    ComputeWallPush(rService, 0.3f, {-6.3f, 0.5f, 1.6f}, vPush, oFollower);
    EXPECT_NEAR(1.8f / std::sqrt(1.8f * 1.8f + 0.1f * 0.1f), vPush.x, 1e-3f);
    EXPECT_NEAR(-0.1f / std::sqrt(1.8f * 1.8f + 0.1f * 0.1f), vPush.z, 1e-3f);
    rService.MarkBox(0, {-8.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f}, false);
    // Off the graph: nothing.
    vPush = {1.0f, 1.0f, 1.0f};
    ComputeWallPush(rService, 0.3f, {20.0f, 0.5f, 0.0f}, vPush, oFollower);
    EXPECT_FLOAT_EQ(0.0f, vPush.x);
    EXPECT_FLOAT_EQ(0.0f, vPush.z);
}
