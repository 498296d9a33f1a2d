#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Vfx/oCTrailTank.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
oSTrailNode TankNodeAt(const oCVec3& a_v3Position, float a_fLife = 1.0f, const oCVec3& a_v3Side = oCVec3(0, 1, 0))
{
    oSTrailNode r;
    r.SetPosition(a_v3Position);
    r.SetLife(a_fLife);
    r.SetSide(a_v3Side);
    return r;
}

// A tank's stored form as the root of a binary file, with the trail count
// and the node arrays a test spells out (each node eleven floats).
std::vector<uint8_t> TrailTankFile(uint32_t a_uTrailCount, const std::vector<std::vector<oSTrailNode>>& a_rvTrails,
                              const std::vector<uint32_t>& a_rvStoredLengths = {})
{
    oCTrailTank oTemplate;
    std::vector<uint8_t> vFile = oSaveBinary(&oTemplate);
    // An empty tank's fields are the last 7 words before the end marker.
    vFile.resize(vFile.size() - 4 - 7 * 4);
    oCBinaryFileBuilder oBody;
    for (int i = 0; i < 6; ++i)
        oBody.Float(float(i));
    oBody.Word(a_uTrailCount);
    for (size_t t = 0; t < a_rvTrails.size(); ++t)
    {
        oBody.Word(t < a_rvStoredLengths.size() ? a_rvStoredLengths[t] : uint32_t(a_rvTrails[t].size()));
        for (const oSTrailNode& r : a_rvTrails[t])
            for (uint32_t u : {0u, 1u, 2u, 3u, 4u, 5u, 9u, 10u, 11u, 12u, 13u})
                oBody.Float(r.m_afWords[u]);
    }
    oBody.End();
    vFile.insert(vFile.end(), oBody.Bytes().begin(), oBody.Bytes().end());
    return vFile;
}

oCTrailEmitPoint TrailHead(oSTrail& a_rTrail, float a_fSegment = 10.0f, uint32_t a_uMax = 100)
{
    oCTrailEmitPoint oPoint;
    oPoint.m_pTrail = &a_rTrail;
    oPoint.m_fSegmentLength = a_fSegment;
    oPoint.m_uMaxNodes = a_uMax;
    return oPoint;
}
} // namespace

TEST(TrailTank, CommitsStartAtTheOriginAndGrowBySegmentsUpToTheCap)
{
    oCTrailTank oTank;
    oSTrail& rTrail = *oTank.AcquireTrail();
    oCTrailEmitPoint oHead = TrailHead(rTrail, 1.0f, 4);
    oHead.MoveTo(oCVec3(0, 0, 0));
    oHead.MoveTo(oCVec3(0.5f, 0, 0));
    EXPECT_EQ(oHead.m_v3Origin, oCVec3(0, 0, 0));
    oCTrailTank::CommitEmitPoint(oHead);
    // The first commit: a node at the origin and one at the head.
    ASSERT_EQ(rTrail.m_vNodes.Count(), 2u);
    EXPECT_EQ(rTrail.m_vNodes[0].GetPosition(), oCVec3(0, 0, 0));
    EXPECT_EQ(rTrail.m_vNodes[1].GetPosition(), oCVec3(0.5f, 0, 0));

    struct oSStep
    {
        float m_fX;           // where the head moves
        uint32_t m_uCount;    // nodes after the commit
        float m_fFirstX;      // the oldest node's x
        float m_fLastX;       // the newest node's x
    };
    const oSStep aSteps[] = {
        {0.9f, 2, 0.0f, 0.9f}, // within the segment of node n-2 (0): the last node moves
        {1.0f, 2, 0.0f, 1.0f}, // exactly at the segment length: still moves
        {1.5f, 3, 0.0f, 1.5f}, // past it: a new node
        {2.0f, 3, 0.0f, 2.0f}, // within 1 of node n-2 (1.0)
        {2.6f, 4, 0.0f, 2.6f}, // a fourth node: the cap reached
        {3.7f, 4, 1.0f, 3.7f}, // at the cap: the oldest goes, the count stays
        {4.8f, 4, 2.0f, 4.8f}, // node n-2 was 2.6: far enough
    };
    for (const oSStep& r : aSteps)
    {
        oHead.MoveTo(oCVec3(r.m_fX, 0, 0));
        oCTrailTank::CommitEmitPoint(oHead);
        ASSERT_EQ(rTrail.m_vNodes.Count(), r.m_uCount) << r.m_fX;
        EXPECT_FLOAT_EQ(rTrail.m_vNodes[0].GetPosition().m_fX, r.m_fFirstX) << r.m_fX;
        EXPECT_FLOAT_EQ(rTrail.m_vNodes[r.m_uCount - 1].GetPosition().m_fX, r.m_fLastX) << r.m_fX;
    }
    // The box follows the nodes (side (0, 1, 0)): recomputed once the
    // dropped node touched it.
    EXPECT_FLOAT_EQ(rTrail.m_b3Box.m_v3Min.m_fX, 2.0f);
    EXPECT_FLOAT_EQ(rTrail.m_b3Box.m_v3Max.m_fX, 4.8f);
    EXPECT_FLOAT_EQ(rTrail.m_b3Box.m_v3Min.m_fY, -1.0f);
    EXPECT_FLOAT_EQ(rTrail.m_b3Box.m_v3Max.m_fY, 1.0f);
}

TEST(TrailTank, AgeingMovesDampsAndCutsDeadNodesFromTheFront)
{
    oCTrailTank oTank;
    oSTrail& rTrail = *oTank.CreateTrail();
    rTrail.m_fDamping = 0.5f;
    for (float fLife : {0.05f, 0.3f, 0.6f, 1.0f})
        oCTrailTank::AppendNode(rTrail, TankNodeAt(oCVec3(fLife, 0, 0), fLife));
    rTrail.m_vNodes[3].SetVelocity(oCVec3(2, 0, 0));
    oTank.Age(0.1f);
    // Velocity damped by 1 - 0.5 x 0.1, then the position moved by it.
    EXPECT_FLOAT_EQ(rTrail.m_vNodes[rTrail.m_vNodes.Count() - 1].GetVelocity().m_fX, 1.9f);
    EXPECT_FLOAT_EQ(rTrail.m_vNodes[rTrail.m_vNodes.Count() - 1].GetPosition().m_fX, 1.19f);
    EXPECT_FLOAT_EQ(rTrail.m_fAge, 0.1f);
    // The first node died but the second lives: both stay (the ribbon is cut).
    ASSERT_EQ(rTrail.m_vNodes.Count(), 4u);
    EXPECT_LT(rTrail.m_vNodes[0].GetLife(), 0.0f);
    oTank.Age(0.25f);
    // Now the second died too: the first goes.
    ASSERT_EQ(rTrail.m_vNodes.Count(), 3u);
    EXPECT_FLOAT_EQ(rTrail.m_vNodes[0].GetLife(), 0.3f - 0.35f);
    oTank.Age(1.0f);
    // Every node dead: removal stops with two left and empties the trail.
    EXPECT_EQ(rTrail.m_vNodes.Count(), 0u);
    EXPECT_EQ(oTank.GetTrailCount(), 1u);
    // A released trail's age runs down from -1.
    oTank.ReleaseTrail(&rTrail);
    oTank.Age(0.5f);
    EXPECT_FLOAT_EQ(rTrail.m_fAge, -1.5f);
}

TEST(TrailTank, ReleasedTrailsAreReusedOnlyOnceEmpty)
{
    oCTrailTank oTank;
    oSTrail* pA = oTank.AcquireTrail();
    oCTrailTank::AppendNode(*pA, TankNodeAt(oCVec3(0, 0, 0), 0.5f));
    oCTrailTank::AppendNode(*pA, TankNodeAt(oCVec3(1, 0, 0), 0.5f));
    pA->m_fLifeTime = 3.0f;
    pA->m_fDamping = 0.25f;
    oTank.ReleaseTrail(pA);
    EXPECT_EQ(pA->m_fAge, -1.0f);
    EXPECT_EQ(oTank.GetPoolCount(), 1u);
    // Still fading: a new trail is made.
    oSTrail* pB = oTank.AcquireTrail();
    EXPECT_NE(pB, pA);
    EXPECT_EQ(oTank.GetTrailCount(), 2u);
    oTank.Age(1.0f);
    EXPECT_TRUE(pA->m_vNodes.IsEmpty());
    // Empty now: reused with its life time, damping and age reset.
    oSTrail* pC = oTank.AcquireTrail();
    EXPECT_EQ(pC, pA);
    EXPECT_EQ(oTank.GetPoolCount(), 0u);
    EXPECT_EQ(oTank.GetPoolFirst(), nullptr);
    EXPECT_EQ(pC->m_fLifeTime, 1.0f);
    EXPECT_EQ(pC->m_fDamping, 1.0f);
    EXPECT_EQ(pC->m_fAge, 0.0f);
    EXPECT_EQ(oTank.GetTrailCount(), 2u);
    // CreateTrail never takes from the pool; the pool is last in, first out.
    oTank.ReleaseTrail(pB);
    oTank.ReleaseTrail(pC);
    EXPECT_EQ(oTank.GetPoolFirst(), pC);
    EXPECT_NE(oTank.CreateTrail(), pC);
    EXPECT_EQ(oTank.GetPoolCount(), 2u);
    EXPECT_EQ(oTank.AcquireTrail(), pC);
    EXPECT_EQ(oTank.AcquireTrail(), pB);
    oTank.DestroyTrail(pB);
    EXPECT_EQ(oTank.GetTrailCount(), 2u);
    oTank.Clear();
    EXPECT_EQ(oTank.GetTrailCount(), 0u);
    EXPECT_EQ(oTank.GetPoolCount(), 0u);
}

TEST(TrailTank, SavedNodesComeBackWithTheirStoredFieldsOnly)
{
    oCTrailTank oTank;
    oTank.m_b3Box = oCBox3(oCVec3(-1, -2, -3), oCVec3(4, 5, 6));
    oSTrail& rTrail = *oTank.CreateTrail();
    oTank.CreateTrail(); // an empty one
    for (int i = 0; i < 3; ++i)
    {
        oSTrailNode r = TankNodeAt(oCVec3(float(i), 2, 3), 0.25f * float(i + 1), oCVec3(0, 0, 0.5f));
        r.SetVelocity(oCVec3(9, 9, 9));
        r.GetColour()[0] = 0.5f;
        r.GetColour()[3] = 0.75f;
        r.SetWidth(3.0f);
        r.SetBaseWidth(4.0f);
        r.SetUvOffset(0.5f, 0.5f);
        r.SetInterpolated(true);
        r.SetU(7.0f);
        oCTrailTank::AppendNode(rTrail, r);
    }
    for (bool bBinary : {true, false})
    {
        oCTrailTank oLoaded;
        if (bBinary)
            ASSERT_TRUE(oLoadBinary(oSaveBinary(&oTank), &oLoaded));
        else
            ASSERT_TRUE(oLoadText(oSaveText(&oTank), &oLoaded));
        EXPECT_EQ(oLoaded.m_b3Box.m_v3Min, oCVec3(-1, -2, -3));
        EXPECT_EQ(oLoaded.m_b3Box.m_v3Max, oCVec3(4, 5, 6));
        EXPECT_EQ(oLoaded.GetLoadCount(), 1u);
        ASSERT_EQ(oLoaded.GetTrailCount(), 2u);
        EXPECT_EQ(oLoaded.GetTrail(1)->m_vNodes.Count(), 0u);
        const oSTrail& rBack = *oLoaded.GetTrail(0);
        ASSERT_EQ(rBack.m_vNodes.Count(), 3u);
        EXPECT_EQ(rBack.m_fLifeTime, 1.0f);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const oSTrailNode& r = rBack.m_vNodes[i];
            EXPECT_EQ(r.GetPosition(), oCVec3(float(i), 2, 3));
            EXPECT_EQ(r.GetSide(), oCVec3(0, 0, 0.5f));
            EXPECT_EQ(r.GetColour()[0], 0.5f);
            EXPECT_EQ(r.GetColour()[1], 1.0f);
            EXPECT_EQ(r.GetColour()[3], 0.75f);
            EXPECT_EQ(r.GetLife(), 0.25f * float(i + 1));
            // Not stored: the defaults.
            EXPECT_EQ(r.GetVelocity(), oCVec3(0, 0, 0));
            EXPECT_EQ(r.GetWidth(), 1.0f);
            EXPECT_EQ(r.GetBaseWidth(), 1.0f);
            EXPECT_EQ(r.GetUvOffsetX(), 0.0f);
            EXPECT_EQ(r.GetUvOffsetY(), 0.0f);
            EXPECT_FALSE(r.IsInterpolated());
            EXPECT_EQ(r.GetU(), 0.0f);
        }
    }
    // A loaded trail file in the engine's hand-made form reads alike.
    oCTrailTank oHand;
    ASSERT_TRUE(oLoadBinary(TrailTankFile(1, {{TankNodeAt(oCVec3(1, 2, 3)), TankNodeAt(oCVec3(4, 5, 6))}}), &oHand));
    ASSERT_EQ(oHand.GetTrailCount(), 1u);
    EXPECT_EQ(oHand.GetTrail(0)->m_vNodes[1].GetPosition(), oCVec3(4, 5, 6));
}

TEST(TrailTank, RefusedLoadsLeaveTheTankAsItWas)
{
    const oSTrailNode oNode = TankNodeAt(oCVec3(1, 2, 3));
    oSTrailNode oNan = oNode;
    oNan.m_afWords[1] = NAN;
    oSTrailNode oInf = oNode;
    oInf.SetLife(INFINITY);
    struct oSCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_vFile;
    };
    const oSCase aCases[] = {
        // A count past what the bytes left can hold is refused before any
        // trail is made (a billion trails were made and then failed).
        {"a billion trails in a few bytes", TrailTankFile(0x40000000u, {{oNode, oNode}})},
        {"the count one past the trails stored", TrailTankFile(2, {{oNode, oNode}})},
        {"1,000,001 nodes", TrailTankFile(1, {{oNode}}, {1000001u})},
        {"more nodes than stored", TrailTankFile(1, {{oNode, oNode}}, {3u})},
        {"a NaN position", TrailTankFile(1, {{oNode, oNan}})},
        {"an infinite life", TrailTankFile(1, {{oInf, oNode}})},
    };
    for (const oSCase& r : aCases)
    {
        oCTrailTank oTank;
        oSTrail& rKept = *oTank.CreateTrail();
        oCTrailTank::AppendNode(rKept, TankNodeAt(oCVec3(7, 7, 7)));
        oCTrailTank::AppendNode(rKept, TankNodeAt(oCVec3(8, 8, 8)));
        oTank.ReleaseTrail(&rKept);
        oTank.m_b3Box = oCBox3(oCVec3(1, 1, 1), oCVec3(2, 2, 2));
        EXPECT_FALSE(oLoadBinary(r.m_vFile, &oTank)) << r.m_pName;
        ASSERT_EQ(oTank.GetTrailCount(), 1u) << r.m_pName;
        EXPECT_EQ(oTank.GetTrail(0), &rKept) << r.m_pName;
        EXPECT_EQ(rKept.m_vNodes.Count(), 2u) << r.m_pName;
        EXPECT_EQ(oTank.GetPoolCount(), 1u) << r.m_pName;
        EXPECT_EQ(oTank.m_b3Box.m_v3Max, oCVec3(2, 2, 2)) << r.m_pName;
        EXPECT_EQ(oTank.GetLoadCount(), 0u) << r.m_pName;
    }
}
