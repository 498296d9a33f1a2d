#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include "Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Triangle in the z = 0 plane facing +z: corners (0,0), (1,0), (0,1).
oSLmRayTriangle MakeFloorTriangle()
{
    oSLmRayTriangle oTriangle;
    const oCVec3 v3N(0, 0, 1);
    oTriangle.Setup(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 1, 0), v3N, v3N, v3N);
    return oTriangle;
}

float RandomIn(uint32_t& a_ruState, float a_fLow, float a_fHigh)
{
    return a_fLow + (a_fHigh - a_fLow) * oRandomUnitFromDraw(oRandomDraw(a_ruState));
}
} // namespace

TEST(LmRayTriangle, SegmentCases)
{
    struct SCase
    {
        oCVec3 m_v3Origin;
        oCVec3 m_v3Target;
        bool m_bHit;
    };
    const SCase aCases[] = {
        {{0.25f, 0.25f, 1.0f}, {0.25f, 0.25f, -1.0f}, true},
        {{0.25f, 0.25f, -1.0f}, {0.25f, 0.25f, 1.0f}, false}, // from the back side
        {{0.25f, 0.25f, 0.0f}, {0.25f, 0.25f, -1.0f}, false}, // starts on the plane
        {{0.25f, 0.25f, 1.0f}, {0.25f, 0.25f, 0.0f}, false},  // ends on the plane
        {{0.25f, 0.25f, 1.0f}, {0.25f, 0.25f, 0.5f}, false},  // stops short
        {{0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, -1.0f}, true},      // t + r = 1 counts
        {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, -1.0f}, false},     // t = 0
        {{0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, -1.0f}, false},     // r = 0
        {{0.8f, 0.8f, 1.0f}, {0.8f, 0.8f, -1.0f}, false},
    };
    const oSLmRayTriangle oTriangle = MakeFloorTriangle();
    for (const SCase& rCase : aCases)
    {
        oSLmRay oRay(rCase.m_v3Origin, rCase.m_v3Target, 0);
        EXPECT_EQ(oTriangle.Intersect(oRay), rCase.m_bHit) << rCase.m_v3Origin.m_fX << "," << rCase.m_v3Origin.m_fY
                                                           << "," << rCase.m_v3Origin.m_fZ;
    }
    oSLmRay oRay(oCVec3(0.25f, 0.5f, 1.0f), oCVec3(0.25f, 0.5f, -1.0f), 3);
    ASSERT_TRUE(oTriangle.Intersect(oRay));
    EXPECT_EQ(oRay.m_pHitTriangle, &oTriangle);
    EXPECT_FLOAT_EQ(oRay.m_fHitT, 0.25f);
    EXPECT_FLOAT_EQ(oRay.m_fHitR, 0.5f);
    EXPECT_FLOAT_EQ(oRay.m_v3Hit.m_fZ, 0.0f);
    EXPECT_FLOAT_EQ(oRay.HitNormal().m_fZ, 1.0f);
}

TEST(LmOctree, RootBoxReachesTheOriginAndTreeHasTwoLevels)
{
    oCTVector<oSLmRayTriangle> vTriangles;
    oSLmRayTriangle* pTriangle = vTriangles.Add(oSLmRayTriangle());
    const oCVec3 v3N(0, 0, 1);
    pTriangle->Setup(oCVec3(10, 10, 5), oCVec3(11, 10, 5), oCVec3(10, 11, 5), v3N, v3N, v3N);
    oCLmOctreeNode oRoot;
    oRoot.Build(vTriangles);
    EXPECT_EQ(oRoot.m_v3BoxMin.m_fX, 0.0f);
    EXPECT_EQ(oRoot.m_v3BoxMin.m_fZ, 0.0f);
    EXPECT_EQ(oRoot.m_v3BoxMax.m_fX, 11.0f);
    ASSERT_NE(oRoot.m_pChildren, nullptr);
    EXPECT_TRUE(oRoot.m_vTriangles.IsEmpty());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(oRoot.m_pChildren[i].m_pChildren, nullptr);
    EXPECT_EQ(oRoot.m_pChildren[7].m_vTriangles.Count(), 1u); // the high octant
    oSLmRay oRay(oCVec3(10.2f, 10.2f, 6.0f), oCVec3(10.2f, 10.2f, 4.0f), 0);
    EXPECT_TRUE(oRoot.IsBlocked(oRay));
}

TEST(LmOctree, AgreesWithBruteForceOnRandomSegments)
{
    uint32_t uState = 12345;
    oCLmOctreeOcclusionTester oTester;
    for (int i = 0; i < 300; ++i)
    {
        const oCVec3 v3C(RandomIn(uState, -5, 5), RandomIn(uState, -5, 5), RandomIn(uState, -5, 5));
        oCVec3 av3P[3];
        for (oCVec3& rv3 : av3P)
            rv3 = v3C + oCVec3(RandomIn(uState, -1, 1), RandomIn(uState, -1, 1), RandomIn(uState, -1, 1));
        const oCVec3 v3N = oCVec3::Cross(av3P[1] - av3P[0], av3P[2] - av3P[0]);
        oTester.AddTriangle(av3P[0], av3P[1], av3P[2], v3N, v3N, v3N);
    }
    oTester.Build();
    int iHits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const oCVec3 v3A(RandomIn(uState, -7, 7), RandomIn(uState, -7, 7), RandomIn(uState, -7, 7));
        const oCVec3 v3B(RandomIn(uState, -7, 7), RandomIn(uState, -7, 7), RandomIn(uState, -7, 7));
        bool bBrute = false;
        for (const oSLmRayTriangle& rTriangle : oTester.m_vTriangles)
        {
            oSLmRay oRay(v3A, v3B, 0);
            if (rTriangle.Intersect(oRay))
            {
                bBrute = true;
                break;
            }
        }
        oSLmRay oRay(v3A, v3B, 0);
        ASSERT_EQ(oTester.IsBlocked(oRay), bBrute) << i;
        iHits += bBrute ? 1 : 0;
    }
    // Both answers occur, so the comparison means something.
    EXPECT_GT(iHits, 100);
    EXPECT_LT(iHits, 2900);
}

// A leaf runs the whole test on blocks of eight triangles and then the plain
// test on the one triangle whose fields the plain scan would leave: its
// answers and every hit field written (also the hit point a rejected
// triangle writes on a miss) are those of the plain scan of the same leaf (a
// leaf without its blocks is scanned plainly), on eight lanes and on four.
// The scene mixes random triangles with hostile ones: degenerate, sliver,
// axis-aligned (every projection axis), and segments lying in or grazing a
// plane or of zero length.
TEST(LmOctree, BlocksGiveThePlainScansAnswersAndHitFields)
{
    uint32_t uState = 777;
    oCLmOctreeOcclusionTester oBlocks;
    oCLmOctreeOcclusionTester oPlain;
    const auto fnAdd = [&](const oCVec3& a_rv3A, const oCVec3& a_rv3B, const oCVec3& a_rv3C) {
        const oCVec3 v3N = oCVec3::Cross(a_rv3B - a_rv3A, a_rv3C - a_rv3A);
        oBlocks.AddTriangle(a_rv3A, a_rv3B, a_rv3C, v3N, v3N, v3N);
        oPlain.AddTriangle(a_rv3A, a_rv3B, a_rv3C, v3N, v3N, v3N);
    };
    for (int i = 0; i < 2000; ++i)
    {
        const oCVec3 v3C(RandomIn(uState, 0, 20), RandomIn(uState, 0, 20), RandomIn(uState, 0, 20));
        oCVec3 av3P[3];
        for (oCVec3& rv3 : av3P)
            rv3 = v3C + oCVec3(RandomIn(uState, -1, 1), RandomIn(uState, -1, 1), RandomIn(uState, -1, 1));
        fnAdd(av3P[0], av3P[1], av3P[2]);
        // Floors at z = 0 (plane offset 0, so g and h are the points' z
        // exactly), at two places in the leaves' lists.
        if (i == 1001 || i == 1502)
        {
            const float fAt = i == 1001 ? 0.0f : 4.0f;
            fnAdd(oCVec3(fAt, fAt, 0), oCVec3(fAt + 16, fAt, 0), oCVec3(fAt, fAt + 16, 0));
        }
        switch (i % 10)
        {
        case 0: // collinear corners
            fnAdd(v3C, v3C + oCVec3(1, 1, 1), v3C + oCVec3(2, 2, 2));
            break;
        case 1: // a sliver
            fnAdd(v3C, v3C + oCVec3(3, 0, 0), v3C + oCVec3(1.5f, 1e-6f, 1e-7f));
            break;
        case 2: // facing each axis, both ways
        case 3:
        case 4:
        {
            const int iAxis = i % 10 - 2;
            oCVec3 v3U;
            oCVec3 v3V;
            v3U[(iAxis + 1) % 3] = 1.5f;
            v3V[(iAxis + 2) % 3] = 1.5f;
            fnAdd(v3C, v3C + v3U, v3C + v3V);
            fnAdd(v3C, v3C + v3V, v3C + v3U);
            break;
        }
        default:
            break;
        }
    }
    oBlocks.Build();
    oPlain.Build();
    ASSERT_NE(oPlain.m_oRoot.m_pChildren, nullptr);
    for (int i = 0; i < 8; ++i)
    {
        const oCLmOctreeNode& rLeaf = oBlocks.m_oRoot.m_pChildren[i];
        EXPECT_EQ(rLeaf.m_vfPlanes.Count(), (rLeaf.m_vTriangles.Count() + 7) / 8 * 32);
        EXPECT_EQ(rLeaf.m_vfProjections.Count(), (rLeaf.m_vTriangles.Count() + 7) / 8 * 56);
        oPlain.m_oRoot.m_pChildren[i].m_vfPlanes.Clear();
    }
    struct SSegment
    {
        oCVec3 m_v3A;
        oCVec3 m_v3B;
    };
    std::vector<SSegment> vSegments;
    for (int i = 0; i < 6000; ++i)
    {
        const oCVec3 v3A(RandomIn(uState, -1, 21), RandomIn(uState, -1, 21), RandomIn(uState, -1, 21));
        const oCVec3 v3D(RandomIn(uState, -4, 4), RandomIn(uState, -4, 4), RandomIn(uState, -4, 4));
        vSegments.push_back({v3A, v3A + v3D});
    }
    // Along and just off the axis-facing triangles' planes, and points.
    for (int i = 0; i < 600; ++i)
    {
        const oSLmRayTriangle& rTriangle = oPlain.m_vTriangles[uint32_t(i * 7) % oPlain.m_vTriangles.Count()];
        const oCVec3 v3On = rTriangle.m_v3BoxMin + (rTriangle.m_v3BoxMax - rTriangle.m_v3BoxMin) * 0.3f;
        const oCVec3 v3Along(RandomIn(uState, -3, 3), RandomIn(uState, -3, 3), RandomIn(uState, -3, 3));
        const oCVec3 v3Off = rTriangle.m_v3Normal * (i % 3 == 0 ? 2e-5f : i % 3 == 1 ? 1e-3f : 0.0f);
        const oCVec3 v3Flat = v3Along - rTriangle.m_v3Normal * oCVec3::Dot(v3Along, rTriangle.m_v3Normal);
        vSegments.push_back({v3On + v3Off - v3Flat, v3On - v3Off + v3Flat});
        vSegments.push_back({v3On, v3On});
    }
    // On the floors' limits: starting or ending exactly 1e-5 from the plane
    // (not blocked), and on the edge opposite corner 0 (t + r = 1, blocked).
    for (const float fX : {5.0f, 10.0f, 13.0f})
    {
        vSegments.push_back({oCVec3(fX, 6, 1e-5f), oCVec3(fX, 6, -1)});
        vSegments.push_back({oCVec3(fX, 6, 1), oCVec3(fX, 6, -1e-5f)});
        vSegments.push_back({oCVec3(fX, 16 - fX, 1), oCVec3(fX, 16 - fX, -1)});
        vSegments.push_back({oCVec3(fX + 4, 20 - fX, 1), oCVec3(fX + 4, 20 - fX, -1)});
    }
    for (const bool bFourLanes : {false, true})
    {
        oLmForceFourLanePlaneTest(bFourLanes);
        int iHits = 0;
        int iMissesWritten = 0;
        for (size_t i = 0; i < vSegments.size(); ++i)
        {
            oSLmRay oRayBlocks(vSegments[i].m_v3A, vSegments[i].m_v3B, 0);
            oSLmRay oRayPlain(vSegments[i].m_v3A, vSegments[i].m_v3B, 0);
            const bool bBlocked = oBlocks.IsBlocked(oRayBlocks);
            ASSERT_EQ(bBlocked, oPlain.IsBlocked(oRayPlain)) << i << " four lanes " << bFourLanes;
            // Bit for bit (NaN included).
            EXPECT_EQ(0, std::memcmp(&oRayBlocks.m_v3Hit, &oRayPlain.m_v3Hit, sizeof(oCVec3))) << i;
            if (!bBlocked)
            {
                iMissesWritten += oRayPlain.m_v3Hit.m_fX != 0.0f ? 1 : 0;
                EXPECT_EQ(oRayBlocks.m_pHitTriangle, nullptr);
                continue;
            }
            ++iHits;
            EXPECT_EQ(0, std::memcmp(&oRayBlocks.m_fHitT, &oRayPlain.m_fHitT, sizeof(float))) << i;
            EXPECT_EQ(0, std::memcmp(&oRayBlocks.m_fHitR, &oRayPlain.m_fHitR, sizeof(float))) << i;
            // The same triangle: the same place in the leaf's list.
            ASSERT_NE(oRayBlocks.m_pHitTriangle, nullptr);
            EXPECT_EQ(0, std::memcmp(oRayBlocks.m_pHitTriangle, oRayPlain.m_pHitTriangle, sizeof(oSLmRayTriangle)))
                << i;
        }
        EXPECT_GT(iHits, 300);
        EXPECT_LT(iHits, 6000);
        // Misses that leave a rejected triangle's hit point occur.
        EXPECT_GT(iMissesWritten, 300);
    }
    oLmForceFourLanePlaneTest(false);
}

// A miss leaves the hit point of the last triangle whose plane the segment
// crossed, also when that is a leaf's first triangle.
TEST(LmOctree, MissLeavesTheLastRejectedHitPoint)
{
    oCLmOctreeOcclusionTester oTester;
    const oCVec3 v3Up(0, 0, 1);
    const oCVec3 v3East(1, 0, 0);
    oTester.AddTriangle(oCVec3(0, 0, 0), oCVec3(4, 0, 0), oCVec3(0, 4, 0), v3Up, v3Up, v3Up);
    oTester.AddTriangle(oCVec3(5, 0, -2), oCVec3(5, 4, -2), oCVec3(5, 0, 2), v3East, v3East, v3East);
    oTester.Build();
    for (const bool bFourLanes : {false, true})
    {
        oLmForceFourLanePlaneTest(bFourLanes);
        oSLmRay oRay(oCVec3(3, 3, 1), oCVec3(3, 3, -1), 0);
        EXPECT_FALSE(oTester.IsBlocked(oRay));
        EXPECT_EQ(oRay.m_v3Hit.m_fX, 3.0f);
        EXPECT_EQ(oRay.m_v3Hit.m_fY, 3.0f);
        EXPECT_EQ(oRay.m_v3Hit.m_fZ, 0.0f);
        EXPECT_EQ(oRay.m_pHitTriangle, nullptr);
    }
    oLmForceFourLanePlaneTest(false);
}
