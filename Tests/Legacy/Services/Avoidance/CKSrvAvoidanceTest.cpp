/*
 * Tests of the avoidance service, which pushes registered walkers apart. AddWalker places a node,
 * stamps it as seen this frame and registers an agent on it; Update then writes each listed
 * agent's push and neighbour count, which the tests read straight from the agent. The other tests
 * cover the order and limit of the list, and how the one stored float is loaded and saved.
 */
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "Tools/LegacyRecords/oLegacyAvoidanceRecords.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
float PushLength(const CSAvoidanceAgent& a_r)
{
    return std::sqrt(a_r.m_vPush.x * a_r.m_vPush.x + a_r.m_vPush.y * a_r.m_vPush.y + a_r.m_vPush.z * a_r.m_vPush.z);
}

// Walkers on visible nodes, registered with one service.
class CKSrvAvoidanceTest : public KSceneTest
{
protected:
    // The nodes go before the graphics library stops.
    void TearDown() override
    {
        m_vNodes.clear();
        KSceneTest::TearDown();
    }

    // Node and agent are added together, so m_vNodes[i] belongs to m_vAgents[i]. Both are held by
    // pointer because the service and the agents keep raw addresses, which must stay valid as the
    // vectors grow.
    CSAvoidanceAgent& AddWalker(float a_fX, float a_fY, float a_fZ, float a_fRadius = 1.0f)
    {
        m_vNodes.push_back(std::make_unique<CNode>());
        CNode* pNode = m_vNodes.back().get();
        SetNodeMatrixPosition(pNode, {a_fX, a_fY, a_fZ});
        pNode->UpdateWorldMatrix();
        // Without the current frame's stamp the walker would sit out of Update.
        pNode->m_uStamp = KSceneFrameCounter();
        m_vAgents.push_back(std::make_unique<CSAvoidanceAgent>());
        CSAvoidanceAgent& rAgent = *m_vAgents.back();
        rAgent.m_fRadius = a_fRadius;
        rAgent.m_pNode = pNode;
        m_oService.Register(&rAgent);
        return rAgent;
    }

    CKSrvAvoidance m_oService;
    std::vector<std::unique_ptr<CNode>> m_vNodes;
    std::vector<std::unique_ptr<CSAvoidanceAgent>> m_vAgents;
};
} // namespace

TEST_F(CKSrvAvoidanceTest, WalkersWithinTwiceTheirRadiiArePushedApartByHowDeepTheyOverlap)
{
    struct SCase
    {
        float m_fDistance;
        float m_fPush;
        int m_iNeighbours;
    };
    // Radii 1 and 1: full weight up to 2, none from 4 on.
    const SCase aCases[] = {{1.5f, 1.0f, 1}, {3.0f, 0.5f, 1}, {4.0f, 0.0f, 0}, {5.0f, 0.0f, 0}, {0.0f, 0.0f, 0}};
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fDistance);
        // Place 1 goes before place 0: the other way round, the last agent would move into place 0
        // and stay listed. In the first round both places are empty and Unregister gets null.
        m_oService.Unregister(m_oService.GetAgent(1));
        m_oService.Unregister(m_oService.GetAgent(0));
        CSAvoidanceAgent& rA = AddWalker(1.0f, 0.0f, 2.0f);
        CSAvoidanceAgent& rB = AddWalker(1.0f + rCase.m_fDistance, 0.0f, 2.0f);
        // A stale value shows that Update overwrites the push, even to zero when no neighbour is
        // near.
        rA.m_vPush = {9.0f, 9.0f, 9.0f};
        m_oService.Update(nullptr);
        EXPECT_NEAR(rCase.m_fPush, PushLength(rA), 2e-3f);
        EXPECT_NEAR(rCase.m_fPush, PushLength(rB), 2e-3f);
        // Away from each other, along x.
        EXPECT_NEAR(-rCase.m_fPush, rA.m_vPush.x, 2e-3f);
        EXPECT_NEAR(rCase.m_fPush, rB.m_vPush.x, 2e-3f);
        EXPECT_EQ(rCase.m_iNeighbours, rA.m_iNeighbours);
        EXPECT_EQ(rCase.m_iNeighbours, rB.m_iNeighbours);
    }
}

TEST_F(CKSrvAvoidanceTest, PushesSumOverNeighboursAndANodeNotSeenThisFrameSitsOut)
{
    CSAvoidanceAgent& rMiddle = AddWalker(0.0f, 0.0f, 0.0f);
    CSAvoidanceAgent& rLeft = AddWalker(-1.5f, 0.0f, 0.0f);
    // Despite its name this walker stands along z, so its share of the middle one's push (0.5 at
    // distance 3) can be told from the left one's (1 at distance 1.5, along x).
    CSAvoidanceAgent& rRight = AddWalker(0.0f, 0.0f, 3.0f);
    m_oService.Update(nullptr);
    EXPECT_EQ(2, rMiddle.m_iNeighbours);
    EXPECT_NEAR(1.0f, rMiddle.m_vPush.x, 2e-3f);
    EXPECT_NEAR(-0.5f, rMiddle.m_vPush.z, 2e-3f);
    // Left and right are 3.35 apart: a small push between them too.
    EXPECT_EQ(2, rLeft.m_iNeighbours);

    // Node 1 is the left walker's. A stamp that differs from the frame counter takes it out on
    // both sides: its own results drop to zero and the middle walker loses the x push.
    m_vNodes[1]->m_uStamp = std::uint16_t(KSceneFrameCounter() + 1);
    m_oService.Update(nullptr);
    EXPECT_EQ(0, rLeft.m_iNeighbours);
    EXPECT_FLOAT_EQ(0.0f, PushLength(rLeft));
    EXPECT_EQ(1, rMiddle.m_iNeighbours);
    EXPECT_NEAR(0.0f, rMiddle.m_vPush.x, 1e-6f);
    EXPECT_NEAR(-0.5f, rMiddle.m_vPush.z, 2e-3f);
    EXPECT_EQ(1, rRight.m_iNeighbours);
}

TEST_F(CKSrvAvoidanceTest, UnregisteringMovesTheLastRecordIntoThePlaceAndTheListHolds200)
{
    CSAvoidanceAgent& rFirst = AddWalker(0.0f, 0.0f, 0.0f);
    CSAvoidanceAgent& rMiddle = AddWalker(10.0f, 0.0f, 0.0f);
    CSAvoidanceAgent& rLast = AddWalker(20.0f, 0.0f, 0.0f);
    // Neither an agent that was never registered nor null changes the list.
    CSAvoidanceAgent oStranger;
    m_oService.Unregister(&oStranger);
    m_oService.Unregister(nullptr);
    EXPECT_EQ(3, m_oService.GetAgentCount());
    m_oService.Unregister(&rMiddle);
    ASSERT_EQ(2, m_oService.GetAgentCount());
    EXPECT_EQ(&rFirst, m_oService.GetAgent(0));
    EXPECT_EQ(&rLast, m_oService.GetAgent(1));
    EXPECT_EQ(nullptr, m_oService.GetAgent(2));

    // The count grows with each walker, so they stand 10 apart from x = 20 on, out of each other's
    // reach.
    while (m_oService.GetAgentCount() < CKSrvAvoidance::MaxAgents)
        AddWalker(float(m_oService.GetAgentCount()) * 10.0f, 0.0f, 0.0f);
    // It stands 1 from the first walker, so it would get a new push if it were listed.
    CSAvoidanceAgent& rExtra = AddWalker(1.0f, 0.0f, 0.0f);
    rExtra.m_vPush = {7.0f, 0.0f, 0.0f};
    EXPECT_EQ(CKSrvAvoidance::MaxAgents, m_oService.GetAgentCount());
    m_oService.Update(nullptr);
    // The 201st is not listed: it keeps what it held.
    EXPECT_FLOAT_EQ(7.0f, rExtra.m_vPush.x);
}

TEST_F(CKSrvAvoidanceTest, ALevelLoadEmptiesTheListKeepsTheFloatAndFailsOnACutRecord)
{
    AddWalker(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(1, m_oService.Init());
    EXPECT_EQ(&m_oService, oGetLegacyYellowPages()->GetAvoidanceService());
    EXPECT_TRUE(m_oService.IsKindOf(577));
    EXPECT_TRUE(m_oService.IsKindOf(1));

    const float fStored = 2.5f;
    const std::vector<std::uint8_t> vData = oLegacyAvoidanceData(fStored);
    ASSERT_EQ(4u, vData.size());
    // The full record comes first: it empties the list of its one walker and sets the float. The
    // cut ones then fail, and the check after the loop shows that they leave the float alone.
    for (int iSize : {4, 3, 0})
    {
        SCOPED_TRACE(iSize);
        CFileInMem oRecord;
        ASSERT_TRUE(oRecord.Init(8, 8));
        std::memcpy(oRecord.m_pData, vData.data(), vData.size());
        // All four bytes are in the buffer; the used size alone makes the record end early.
        oRecord.m_iUsed = iSize;
        CKFileMem oFile;
        ASSERT_TRUE(oFile.Open(&oRecord, 0, 0));
        EXPECT_EQ(iSize == 4 ? 1 : 0, m_oService.Load(&oFile, KSaveLevel));
        EXPECT_EQ(0, m_oService.GetAgentCount());
        // Other kinds read nothing.
        EXPECT_EQ(1, m_oService.Load(&oFile, 1));
        oFile.Close();
    }
    EXPECT_FLOAT_EQ(fStored, m_oService.GetStoredValue());

    CFileInMem oOut;
    ASSERT_TRUE(oOut.Init(8, 8));
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oOut, 0, 0));
    EXPECT_EQ(1, m_oService.Save(&oFile, KSaveLevel));
    // Another kind succeeds but writes nothing, so the size stays at the four bytes of the level
    // save.
    EXPECT_EQ(1, m_oService.Save(&oFile, 1));
    ASSERT_EQ(4, oOut.m_iUsed);
    float fWritten = 0.0f;
    std::memcpy(&fWritten, oOut.m_pData, sizeof(fWritten));
    EXPECT_FLOAT_EQ(fStored, fWritten);
}
