#include "Legacy/Services/Collision/KCollisionTestHelpers.h"

namespace
{
const std::uint32_t s_uQueryK0 = oLegacyRef(12, 66, 0);
const std::uint32_t s_uQueryK1 = oLegacyRef(12, 66, 1);
} // namespace

class CKCollisionQueriesTest : public KCollisionTest
{
protected:
    // A 10 x 10 ground at y = 0 in kluster 0 (x 0 to 10) and a wall facing
    // -x at x = 15 in kluster 1 (x 10 to 20).
    void LoadTwoKlusters()
    {
        ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 0))}),
                             Class(Wall, {oLegacyWallData(oLegacyFlatWall(1, 15, 0, 5, 5, 4))}),
                             Class(Kluster, {oLegacyMeshKlusterData(Box(0, -5, 0, 10, 5, 10), {oLegacyRef(12, 18)}, {}, {},
                                                                    s_uQueryK1),
                                             oLegacyMeshKlusterData(Box(10, -5, 0, 20, 5, 10), {}, {oLegacyRef(12, 20)},
                                                                    {})})}),
                  1);
        UseKlusters();
    }
    // Walls facing +x at the given x (z from -2 to 2, y from 0 to 3) in one
    // kluster.
    void LoadWalls(const std::vector<float>& a_rX, int a_iSector = 0)
    {
        std::vector<std::vector<std::uint8_t>> vWalls;
        std::vector<std::uint32_t> vRefs;
        for (std::size_t i = 0; i < a_rX.size(); ++i)
        {
            vWalls.push_back(oLegacyWallData(oLegacyFlatWall(0, a_rX[i], 0, 0, 2, 3)));
            vRefs.push_back(oLegacyRef(12, 20, std::uint32_t(i)));
        }
        ASSERT_EQ(LoadLevel({Class(Wall, vWalls), Class(Kluster, {oLegacyMeshKlusterData(Box(0, -5, -5, 10, 5, 5), {}, vRefs, {})})}),
                  1);
        UseKlusters(a_iSector);
    }
    CSWallContact Sweep(float a_fX, float a_fMotion, bool a_bTwoSided, CSWallContact* a_pSecondary = nullptr,
                        CSWallContact* a_pKept = nullptr)
    {
        CSWallContact oPrimary = a_pKept ? *a_pKept : CSWallContact{};
        CSWallContact oSecondary;
        const CSSphereSweep oQuery = {{a_fX, 1, 0}, {a_fMotion, 0, 0}, 0.5f, std::uint8_t(a_bTwoSided ? 1 : 0)};
        m_oQueries.SweepSphereAgainstWalls(oQuery, oPrimary, oSecondary);
        if (a_pSecondary)
            *a_pSecondary = oSecondary;
        return oPrimary;
    }
};

TEST_F(CKCollisionQueriesTest, SegmentsStartInAKlusterAndReachTheOthers)
{
    LoadTwoKlusters();
    CSSegmentHit oHit;
    // Starting over the ground, through kluster 1 to its wall.
    ASSERT_TRUE(m_oQueries.IntersectSegment({{5, 1, 5}, {15, 0, 0}}, oHit, CKCollisionQueries::KindWalls));
    EXPECT_NEAR(oHit.m_fFraction, 10.0f / 15.0f, 1e-5f);
    EXPECT_EQ(oHit.m_pMesh, Object<CWall>(Wall));
    // Grounds only: the ground under the origin kluster.
    ASSERT_TRUE(m_oQueries.IntersectSegment({{5, 1, 5}, {0, -2, 0}}, oHit,
                                            CKCollisionQueries::KindGrounds | CKCollisionQueries::KindWalls));
    EXPECT_EQ(oHit.m_pMesh, Object<CGround>(Ground));
    EXPECT_FLOAT_EQ(oHit.m_fFraction, 0.5f);
    CSGroundContact oContact;
    oContact.SetFromSegmentHit({{5, 1, 5}, {0, -2, 0}}, oHit);
    EXPECT_EQ(oContact.m_iState, CSGroundContact::Below);
    EXPECT_FLOAT_EQ(oContact.m_vPoint.y, 0.0f);
    // An origin outside every kluster finds nothing, though it crosses the
    // wall; the plain-mesh kind alone finds nothing either.
    EXPECT_FALSE(m_oQueries.IntersectSegment({{25, 1, 5}, {-15, 0, 0}}, oHit, CKCollisionQueries::KindWalls));
    EXPECT_EQ(oHit.m_pMesh, nullptr);
    EXPECT_FALSE(m_oQueries.IntersectSegment({{5, 1, 5}, {15, 0, 0}}, oHit, CKCollisionQueries::KindMeshes));
}

TEST_F(CKCollisionQueriesTest, TheStampWrapsAfter0xFFFEAndClearsTheMeshes)
{
    LoadTwoKlusters();
    auto* pWall = Object<CWall>(Wall);
    pWall->SetStamp(1);
    m_oQueries.SetQueryStamp(0xFFFE);
    CSSegmentHit oHit;
    EXPECT_TRUE(m_oQueries.IntersectSegment({{5, 1, 5}, {15, 0, 0}}, oHit, CKCollisionQueries::KindWalls));
    EXPECT_EQ(m_oQueries.GetQueryStamp(), 1);
    EXPECT_EQ(pWall->GetStamp(), 1);
    EXPECT_EQ(Object<CGround>(Ground)->GetStamp(), 0);
    EXPECT_EQ(m_oQueries.NextQueryStamp(), 2);
}

TEST_F(CKCollisionQueriesTest, SphereSweepsTouchPenetrateAndCrossWalls)
{
    LoadWalls({5});
    struct KCase
    {
        const char* m_pName;
        float m_fX, m_fMotion;
        bool m_bTwoSided;
        int m_iState, m_iBackSide;
        float m_fDistance;
    };
    const KCase aCases[] = {
        {"0.1 in front", 6, -0.9f, false, CSWallContact::Touching, 0, 0.1f},
        {"0.1 behind, one-sided", 6, -1.1f, false, CSWallContact::Penetrating, 0, 0.1f},
        {"from the back to 0.2 in front, two-sided", 4, 1.2f, true, CSWallContact::Penetrating, 1, 0.2f},
        {"behind without crossing, two-sided", 4.8f, -0.1f, true, CSWallContact::Touching, 1, 0.3f},
        {"far through", 6, -3, false, CSWallContact::SweptThrough, 0, 0.0f},
        {"out of reach", 7, -1, false, CSWallContact::None, 0, 0.0f},
    };
    for (const KCase& rCase : aCases)
    {
        const CSWallContact oContact = Sweep(rCase.m_fX, rCase.m_fMotion, rCase.m_bTwoSided);
        EXPECT_EQ(oContact.m_iState, rCase.m_iState) << rCase.m_pName;
        EXPECT_EQ(oContact.m_iBackSide, rCase.m_iBackSide) << rCase.m_pName;
        if (rCase.m_iState != CSWallContact::None)
        {
            EXPECT_EQ(oContact.m_pMesh, Object<CWall>(Wall)) << rCase.m_pName;
            EXPECT_NEAR(oContact.m_fDistance, rCase.m_fDistance, 1e-5f) << rCase.m_pName;
        }
    }
    const CSWallContact oThrough = Sweep(6, -3, false);
    EXPECT_NEAR(oThrough.m_fFraction, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(oThrough.m_vPoint.y, 0.0f, 1e-5f); // on the surface in the wall's frame
    // The kept two-sided contact is retested next frame: in front of the
    // surface, its state is inverted by its back side.
    CSWallContact oKept = Sweep(4, 1.2f, true);
    const CSWallContact oNext = Sweep(4.1f, 1.2f, true, nullptr, &oKept);
    EXPECT_EQ(oNext.m_iState, CSWallContact::Penetrating);
    EXPECT_EQ(oNext.m_iBackSide, 1);
    EXPECT_NEAR(oNext.m_fDistance, 0.3f, 1e-5f);
}

TEST_F(CKCollisionQueriesTest, TheBestWallContactIsPrimaryAndTheNextSecondary)
{
    // Penetrating x = 5.3 by 0.1 beats touching x = 5 at 0.2.
    LoadWalls({5, 5.3f});
    CSWallContact oSecondary;
    CSWallContact oPrimary = Sweep(6, -0.8f, false, &oSecondary);
    EXPECT_EQ(oPrimary.m_iState, CSWallContact::Penetrating);
    EXPECT_EQ(oPrimary.m_pMesh, Object<CWall>(Wall, 1));
    EXPECT_EQ(oSecondary.m_iState, CSWallContact::Touching);
    EXPECT_EQ(oSecondary.m_pMesh, Object<CWall>(Wall, 0));
    // Two walls merely touched: the nearer is primary.
    LoadWalls({4.8f, 5});
    oPrimary = Sweep(6, -0.9f, false, &oSecondary);
    EXPECT_EQ(oPrimary.m_pMesh, Object<CWall>(Wall, 1));
    EXPECT_NEAR(oPrimary.m_fDistance, 0.1f, 1e-5f);
    EXPECT_EQ(oSecondary.m_pMesh, Object<CWall>(Wall, 0));
}

TEST_F(CKCollisionQueriesTest, AKeptWallOfAnUnloadedSectorIsDropped)
{
    m_oLevel.m_vSectors.resize(2);
    m_oLevel.m_vSectors[1].m_uNumber = 1;
    m_oLevel.m_iCurrent = 1;
    LoadWalls({5}, 1);
    CSWallContact oKept = Sweep(6, -0.9f, false);
    ASSERT_EQ(oKept.m_iState, CSWallContact::Touching);
    // The sector goes: its wall is freed while the caller still holds it.
    m_oLevel.m_vSectors[1].m_bLoaded = false;
    m_oLevel.m_vSectors[1].m_pFirst = nullptr;
    m_pLoader.reset();
    const CSWallContact oNext = Sweep(6, -0.9f, false, nullptr, &oKept);
    EXPECT_EQ(oNext.m_iState, CSWallContact::None);
    EXPECT_EQ(oNext.m_pMesh, nullptr);
}

TEST_F(CKCollisionQueriesTest, GroundProbesFindTheGroundUnderThePoint)
{
    LoadTwoKlusters();
    const CSGroundThresholds oThresholds = {0.5f, 1.0f, 0};
    CSGroundContact oContact;
    ASSERT_TRUE(m_oQueries.ProbeGround(oThresholds, oContact, {5, 0.3f, 5}));
    EXPECT_EQ(oContact.m_pMesh, Object<CGround>(Ground));
    EXPECT_EQ(oContact.m_iState, CSGroundContact::OnSurface);
    EXPECT_NEAR(oContact.m_fDistance, 0.3f, 1e-5f);
    EXPECT_EQ(oContact.m_uSector, 0);
    // Every third call probes; the others report "not probed".
    oContact.m_uProbeInterval = 2;
    oContact.m_uCountdown = 0;
    const int aStates[] = {CSGroundContact::Below, CSGroundContact::NotProbed, CSGroundContact::NotProbed,
                           CSGroundContact::Below};
    for (int iState : aStates)
    {
        m_oQueries.ProbeGround(oThresholds, oContact, {5, -0.3f, 5});
        EXPECT_EQ(oContact.m_iState, iState);
    }
    // Skipped grounds are probed only when all grounds are asked for.
    Object<CGround>(Ground)->m_uStateFlags |= ICollisionMesh::StateSkipProbe;
    oContact = CSGroundContact{};
    EXPECT_FALSE(m_oQueries.ProbeGround(oThresholds, oContact, {5, 0.3f, 5}));
    EXPECT_EQ(oContact.m_iState, CSGroundContact::NoGround);
    EXPECT_TRUE(m_oQueries.ProbeGround({0.5f, 1.0f, 1}, oContact, {5, 0.3f, 5}));
    // A contact of a sector that is no longer loaded is cleared first.
    oContact.m_uSector = 7;
    oContact.m_uProbeInterval = 3;
    EXPECT_FALSE(m_oQueries.ProbeGround(oThresholds, oContact, {50, 0, 50}));
    EXPECT_EQ(oContact.m_pMesh, nullptr);
    EXPECT_EQ(oContact.m_uProbeInterval, 0);
    EXPECT_EQ(oContact.m_uSector, 0);
    EXPECT_EQ(oContact.m_iState, CSGroundContact::NoGround);
}

// ---------------------------------------------------------------- cylinders

class CKCollisionCylinderTest : public KCollisionTest
{
protected:
    // The 10 x 10 ground at y = 0 with its four border edges (normals in).
    void LoadGround(oSLegacyMesh a_oMesh = oLegacyFlatGround(0, 0, 10, 10, 0))
    {
        ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(a_oMesh)}),
                             Class(Kluster, {oLegacyMeshKlusterData(Box(-20, -5, -20, 20, 5, 20), {oLegacyRef(12, 18)}, {}, {})})}),
                  1);
        UseKlusters();
    }
    int Move(float a_fX, float a_fY, float a_fZ, float a_fDx, float a_fDz, CSCylinderContact& a_rContact)
    {
        return m_oQueries.MoveCylinder(0.5f, 2.0f, {{a_fX, a_fY, a_fZ}, {a_fDx, 0, a_fDz}}, a_rContact);
    }
};

TEST_F(CKCollisionCylinderTest, AMoveIntoABorderSlidesAlongIt)
{
    LoadGround();
    CSCylinderContact oContact;
    // The offset border line is at x = 9.5: crossed half way.
    ASSERT_EQ(Move(9, 0, 5, 1, 0, oContact), CKCollisionQueries::MoveSlide);
    EXPECT_EQ(m_oQueries.GetEdgeCount(), 1u);
    EXPECT_NEAR(oContact.m_vPush.x, -0.502f, 1e-3f);
    EXPECT_EQ(oContact.m_vPush.y, 0.0f);
    EXPECT_NEAR(oContact.m_vPush.z, 0.0f, 1e-6f);
    EXPECT_NEAR(oContact.m_vNormal.x, -1.0f, 1e-3f);
    EXPECT_EQ(oContact.m_uFlags & CSCylinderContact::FlagShortened, 0);
    EXPECT_EQ(oContact.m_uFlags & CSCylinderContact::FlagWall, 0);
    // A body entirely below the border passes under it; a move away is free.
    EXPECT_EQ(Move(9, -3, 5, 1, 0, oContact), CKCollisionQueries::MoveFree);
    EXPECT_EQ(Move(9, 0, 5, -1, 0, oContact), CKCollisionQueries::MoveFree);
}

TEST_F(CKCollisionCylinderTest, ASlideIntoASecondBorderStopsBeforeIt)
{
    LoadGround();
    CSCylinderContact oContact;
    ASSERT_EQ(Move(9, 0, 9, 1, 0.8f, oContact), CKCollisionQueries::MoveSlide);
    EXPECT_NE(oContact.m_uFlags & CSCylinderContact::FlagShortened, 0);
    EXPECT_NEAR(oContact.m_vNormal.z, -1.0f, 1e-3f);
    // The end stops 0.002 before the north line (z = 9.5) along the slid
    // direction (0.498, 0.8).
    const float fEndZ = 9.0f + 0.8f + oContact.m_vPush.z;
    EXPECT_NEAR(fEndZ, 9.5f - 0.002f * 0.8f / std::sqrt(0.498f * 0.498f + 0.64f), 5e-4f);
    EXPECT_LT(fEndZ, 9.5f);
    // Already within 0.002 of the second border: blocked.
    ASSERT_EQ(Move(9.4995f, 0, 9.499f, 1, 1, oContact), CKCollisionQueries::MoveBlocked);
    EXPECT_NE(oContact.m_uFlags & CSCylinderContact::FlagShortened, 0);
}

TEST_F(CKCollisionCylinderTest, AStartOverlappingABorderIsPushedBack)
{
    LoadGround();
    CSCylinderContact oContact;
    ASSERT_EQ(Move(9.6f, 0, 5, 0.2f, 0, oContact), CKCollisionQueries::MoveOverlap);
    EXPECT_NEAR(oContact.m_vPush.x, -0.102f - 0.2f, 1e-3f);
    // Standing still inside the overlap: the push out at the position.
    ASSERT_EQ(Move(9.6f, 0, 5, 0, 0, oContact), CKCollisionQueries::MoveOverlap);
    EXPECT_NEAR(oContact.m_vPush.x, -0.102f, 1e-3f);
    EXPECT_TRUE(m_oQueries.TestCylinderAt(0.5f, 2.0f, {9.6f, 0, 5}, oContact, true));
    EXPECT_FALSE(m_oQueries.TestCylinderAt(0.5f, 2.0f, {5, 0, 5}, oContact, true));
}

TEST_F(CKCollisionCylinderTest, TheNearerVertexOfAShortBorderPushes)
{
    oSLegacyMesh oMesh;
    oMesh.m_vVertices = {{0, 0, 0}, {0, 0, 1}, {0.2f, 0, 0}};
    oMesh.m_vTriangles = {{0, 1, 2}};
    oMesh.m_vEdges = {{0, 2}};
    LoadGround(oMesh);
    CSCylinderContact oContact;
    ASSERT_TRUE(m_oQueries.TestCylinderAt(0.5f, 2.0f, {0.3f, 0, -0.05f}, oContact, true));
    const float fLength = std::sqrt(0.1f * 0.1f + 0.05f * 0.05f);
    EXPECT_NEAR(oContact.m_vNormal.x, 0.1f / fLength, 2e-3f);
    EXPECT_NEAR(oContact.m_vNormal.z, -0.05f / fLength, 2e-3f);
    EXPECT_NEAR(oContact.m_vPush.x, (0.5f - fLength + 0.002f) * 0.1f / fLength, 2e-3f);
}

TEST_F(CKCollisionCylinderTest, MotionsCrossBorderLinesWithinTheHeightRules)
{
    LoadGround();
    CSEdgeCrossing oCrossing;
    ASSERT_TRUE(m_oQueries.FindEdgeCrossing(2.0f, {{9, 1, 5}, {2, 0, 0}}, oCrossing, false, true));
    EXPECT_FLOAT_EQ(oCrossing.m_fFraction, 0.5f);
    EXPECT_FLOAT_EQ(oCrossing.m_fEdgePosition, 0.5f);
    EXPECT_EQ(oCrossing.m_vEdgeStart.x, 10.0f);
    EXPECT_EQ(oCrossing.m_vEdgeStart.z, 10.0f);
    EXPECT_EQ(oCrossing.m_vEdgeDirection.z, -10.0f);
    EXPECT_NEAR(oCrossing.m_vEdgeNormal.x, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(oCrossing.m_fBottomGap, 1.0f);
    EXPECT_EQ(oCrossing.m_uFlags, 0);
    // A body below the edge does not cross it; no motion crosses nothing;
    // with the cull flag a line crossed from behind is not gathered.
    EXPECT_FALSE(m_oQueries.FindEdgeCrossing(2.0f, {{9, -2.5f, 5}, {2, 0, 0}}, oCrossing, false, true));
    EXPECT_FALSE(m_oQueries.FindEdgeCrossing(2.0f, {{9, 1, 5}, {0, 0, 0}}, oCrossing, false, true));
    EXPECT_FALSE(m_oQueries.FindEdgeCrossing(2.0f, {{11, 1, 5}, {-2, 0, 0}}, oCrossing, true, true));
    EXPECT_TRUE(m_oQueries.FindEdgeCrossing(2.0f, {{11, 1, 5}, {-2, 0, 0}}, oCrossing, false, true));

    // A border wall from y = 0 up to 3 alone: crossed between its bottom
    // and top, not above it.
    oSLegacyMesh oMesh = oLegacyFlatGround(0, 0, 10, 10, 0);
    oMesh.m_vEdges.clear();
    oMesh.m_vBorderWalls = {{2, 1, 3.0f, 3.0f}};
    LoadGround(oMesh);
    ASSERT_TRUE(m_oQueries.FindEdgeCrossing(2.0f, {{9, 1, 5}, {2, 0, 0}}, oCrossing, false, true));
    EXPECT_EQ(oCrossing.m_uFlags, 1);
    EXPECT_FLOAT_EQ(oCrossing.m_fTopGap, 2.0f);
    EXPECT_FLOAT_EQ(oCrossing.m_fBottomGap, 1.0f);
    EXPECT_FALSE(m_oQueries.FindEdgeCrossing(2.0f, {{9, 3.5f, 5}, {2, 0, 0}}, oCrossing, false, true));
}

TEST_F(CKCollisionCylinderTest, BordersBehindTheMoverAreIgnored)
{
    LoadGround();
    CSCylinderContact oContact;
    // Coming onto the ground from outside its east border: the border's line
    // lies behind the start, the move is free, and a position just past the
    // line does not overlap it.
    EXPECT_EQ(Move(11, 0, 5, -2, 0, oContact), CKCollisionQueries::MoveFree);
    EXPECT_FALSE(m_oQueries.TestCylinderAt(0.5f, 2.0f, {10.2f, 0, 5}, oContact, true));
    // Gathered with the cull flag, a border crossed from its back is left out.
    m_oQueries.GatherEdges(0.5f, 2.0f, {{11, 0, 5}, {-2, 0, 0}}, true);
    EXPECT_EQ(m_oQueries.GetEdgeCount(), 0u);
    m_oQueries.GatherEdges(0.5f, 2.0f, {{9, 0, 5}, {2, 0, 0}}, true);
    EXPECT_EQ(m_oQueries.GetEdgeCount(), 1u);
    // The first pass of a move as a crossing.
    CSEdgeCrossing oCrossing;
    ASSERT_TRUE(m_oQueries.SweepCylinder(0.5f, 2.0f, {{9, 0, 5}, {1, 0, 0}}, oCrossing));
    EXPECT_NEAR(oCrossing.m_fFraction, 0.5f, 1e-3f);
    EXPECT_EQ(oCrossing.m_uFlags, 0);
    EXPECT_NEAR(oCrossing.m_vEdgeNormal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(m_oQueries.SweepCylinder(0.5f, 2.0f, {{9, 0, 5}, {-1, 0, 0}}, oCrossing));
}

TEST_F(CKCollisionCylinderTest, AtMost40BordersAreGathered)
{
    oSLegacyMesh oMesh = oLegacyFlatGround(0, 0, 10, 10, 0);
    oMesh.m_vEdges.assign(45, {1, 2});
    LoadGround(oMesh);
    m_oQueries.GatherEdges(0.5f, 2.0f, {{9, 0, 5}, {1, 0, 0}}, false);
    EXPECT_EQ(m_oQueries.GetEdgeCount(), 40u);
}
