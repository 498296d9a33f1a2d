#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include "Common/Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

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

// A leaf tests the planes of eight triangles at once before the full test;
// its answers and every hit field written are those of the plain scan of
// the same leaf (a leaf without its plane blocks is scanned plainly).
TEST(LmOctree, PlaneBlocksGiveThePlainScansAnswersAndHitFields)
{
    uint32_t uState = 777;
    oCLmOctreeOcclusionTester oBlocks;
    oCLmOctreeOcclusionTester oPlain;
    for (int i = 0; i < 2000; ++i)
    {
        const oCVec3 v3C(RandomIn(uState, 0, 20), RandomIn(uState, 0, 20), RandomIn(uState, 0, 20));
        oCVec3 av3P[3];
        for (oCVec3& rv3 : av3P)
            rv3 = v3C + oCVec3(RandomIn(uState, -1, 1), RandomIn(uState, -1, 1), RandomIn(uState, -1, 1));
        const oCVec3 v3N = oCVec3::Cross(av3P[1] - av3P[0], av3P[2] - av3P[0]);
        oBlocks.AddTriangle(av3P[0], av3P[1], av3P[2], v3N, v3N, v3N);
        oPlain.AddTriangle(av3P[0], av3P[1], av3P[2], v3N, v3N, v3N);
    }
    oBlocks.Build();
    oPlain.Build();
    ASSERT_NE(oPlain.m_oRoot.m_pChildren, nullptr);
    for (int i = 0; i < 8; ++i)
    {
        const oCLmOctreeNode& rLeaf = oBlocks.m_oRoot.m_pChildren[i];
        EXPECT_EQ(rLeaf.m_vfPlanes.Count(), (rLeaf.m_vTriangles.Count() + 7) / 8 * 32);
        oPlain.m_oRoot.m_pChildren[i].m_vfPlanes.Clear();
    }
    int iHits = 0;
    for (int i = 0; i < 5000; ++i)
    {
        const oCVec3 v3A(RandomIn(uState, -1, 21), RandomIn(uState, -1, 21), RandomIn(uState, -1, 21));
        const oCVec3 v3D(RandomIn(uState, -4, 4), RandomIn(uState, -4, 4), RandomIn(uState, -4, 4));
        oSLmRay oRayBlocks(v3A, v3A + v3D, 0);
        oSLmRay oRayPlain(v3A, v3A + v3D, 0);
        const bool bBlocked = oBlocks.IsBlocked(oRayBlocks);
        ASSERT_EQ(bBlocked, oPlain.IsBlocked(oRayPlain)) << i;
        EXPECT_EQ(oRayBlocks.m_v3Hit.m_fX, oRayPlain.m_v3Hit.m_fX) << i;
        EXPECT_EQ(oRayBlocks.m_v3Hit.m_fY, oRayPlain.m_v3Hit.m_fY) << i;
        EXPECT_EQ(oRayBlocks.m_v3Hit.m_fZ, oRayPlain.m_v3Hit.m_fZ) << i;
        if (!bBlocked)
            continue;
        ++iHits;
        EXPECT_EQ(oRayBlocks.m_fHitT, oRayPlain.m_fHitT) << i;
        EXPECT_EQ(oRayBlocks.m_fHitR, oRayPlain.m_fHitR) << i;
        // The same triangle: the same place in the tester's list.
        ASSERT_NE(oRayBlocks.m_pHitTriangle, nullptr);
        EXPECT_EQ(oRayBlocks.m_pHitTriangle->m_fPlane, oRayPlain.m_pHitTriangle->m_fPlane) << i;
        EXPECT_EQ(oRayBlocks.m_pHitTriangle->m_v3BoxMin.m_fX, oRayPlain.m_pHitTriangle->m_v3BoxMin.m_fX) << i;
    }
    EXPECT_GT(iHits, 200);
    EXPECT_LT(iHits, 4800);
}
