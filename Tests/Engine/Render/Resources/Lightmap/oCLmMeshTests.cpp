/*
 * Checks the path from faces to light-map pages. AddFace fills the mesh, then GenerateLightmapUVs
 * sorts faces into groups, islands and charts, splits vertices between charts, packs the charts
 * into a page per group and writes the UVs. Flags and part ids that the tests set by hand go in
 * between those two calls, since generation reads them. The last test drives the rectangle packer
 * by itself.
 */
#include "oLmTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
uint32_t CountNonEmptyCharts(const oCLmMesh& a_rMesh)
{
    uint32_t uCount = 0;
    // Charts without faces add nothing, so the result holds whether or not the list keeps empty
    // entries.
    for (const oSLmChart& rChart : a_rMesh.m_vCharts)
        uCount += rChart.m_vuFaces.IsEmpty() ? 0 : 1;
    return uCount;
}
} // namespace

TEST(LmMeshCharts, AddFaceRejectsBadIndicesAndRepeatedCorners)
{
    oCLmMesh oMesh;
    // The points are (0,0), (1,1) and (2,4). They are not in line, and the order 0, 1, 2 turns
    // counter-clockwise, which gives the +z normal checked at the end.
    for (int i = 0; i < 3; ++i)
        oLmTest::AddPoint(oMesh, float(i), float(i * i), 0.0f, oCVec3(0, 0, 1));
    // Index 3 is one past the last vertex, the tightest bad value; UINT32_MAX below would slip
    // through a check that adds to the index and wraps.
    EXPECT_FALSE(oMesh.AddFace(0, 1, 3, 0));
    EXPECT_FALSE(oMesh.AddFace(0, 0, 1, 0));
    EXPECT_FALSE(oMesh.AddFace(UINT32_MAX, 1, 2, 0));
    EXPECT_EQ(oMesh.m_vFaces.Count(), 0u);
    ASSERT_TRUE(oMesh.AddFace(0, 1, 2, 7));
    EXPECT_EQ(oMesh.m_vFaces[0].m_iPartIdA, 7);
    // Position 2 was also named in the rejected call with UINT32_MAX, so a count of 1 shows that a
    // refused face leaves no entry behind.
    EXPECT_EQ(oMesh.m_vPositions[2].m_vuFaces.Count(), 1u);
    EXPECT_FLOAT_EQ(oMesh.m_vFaces[0].m_v3Normal.m_fZ, 1.0f);
}

TEST(LmMeshCharts, FlatSquareIsOneChartWithFourEdges)
{
    oCLmMesh oMesh;
    oLmTest::AddSquare(oMesh, 0, 0, 0, 1.0f);
    oMesh.GenerateLightmapUVs();
    EXPECT_EQ(oMesh.m_vFaces[0].m_iIsland, 0);
    EXPECT_EQ(oMesh.m_vFaces[1].m_iIsland, 0);
    ASSERT_EQ(CountNonEmptyCharts(oMesh), 1u);
    const oSLmChart& rChart = oMesh.m_vCharts[uint32_t(oMesh.m_vFaces[0].m_iChart)];
    EXPECT_EQ(oMesh.m_vFaces[1].m_iChart, oMesh.m_vFaces[0].m_iChart);
    // Two triangles have six sides, but the shared diagonal is inside the chart and drops out,
    // leaving the four outer edges of length 1.
    EXPECT_EQ(rChart.m_vEdges.Count(), 4u);
    EXPECT_NEAR(rChart.m_fArea, 1.0f, 1e-5f);
    EXPECT_NEAR(rChart.m_fPerimeter, 4.0f, 1e-5f);
}

// Faces that must stay apart: each case builds two faces on a shared edge.
TEST(LmMeshCharts, FacesThatDifferStayInSeparateIslandsAndCharts)
{
    enum ECase
    {
        eOppositeNormals,
        eOtherPartIdA,
        eOtherPartIdB
    };
    for (ECase eCase : {eOppositeNormals, eOtherPartIdA, eOtherPartIdB})
    {
        SCOPED_TRACE(int(eCase));
        oCLmMesh oMesh;
        const oCVec3 v3N(0, 0, 1);
        oLmTest::AddPoint(oMesh, 0, 0, 0, v3N);
        oLmTest::AddPoint(oMesh, 1, 0, 0, v3N);
        oLmTest::AddPoint(oMesh, 1, 1, 0, v3N);
        // The small lift tilts the second face to a normal of about (0.1, -0.1, 1), still close to
        // +z. In the part id cases the ids are therefore the difference under test, not the
        // direction.
        oLmTest::AddPoint(oMesh, 0, 1, 0.1f, v3N);
        oMesh.AddFace(0, 1, 2, 0);
        if (eCase == eOppositeNormals)
            oMesh.AddFace(0, 3, 2, 0); // folded back: normal -z
        else
            oMesh.AddFace(0, 2, 3, eCase == eOtherPartIdA ? 1 : 0);
        // AddFace takes only the first part id, so the second is set on the face afterwards,
        // before the UVs are generated.
        if (eCase == eOtherPartIdB)
            oMesh.m_vFaces[1].m_iPartIdB = 1;
        oMesh.GenerateLightmapUVs();
        EXPECT_NE(oMesh.m_vFaces[0].m_iIsland, oMesh.m_vFaces[1].m_iIsland);
        EXPECT_NE(oMesh.m_vFaces[0].m_iChart, oMesh.m_vFaces[1].m_iChart);
        EXPECT_EQ(CountNonEmptyCharts(oMesh), 2u);
    }
}

TEST(LmMeshCharts, RemovedFaceGetsNoIslandNoChartAndKeepsValidVertices)
{
    oCLmMesh oMesh;
    oLmTest::AddSquare(oMesh, 0, 0, 0, 1.0f);
    oMesh.m_vFaces[1].m_uRemoved = 1;
    oMesh.GenerateLightmapUVs();
    EXPECT_EQ(oMesh.m_vFaces[1].m_iIsland, -1);
    EXPECT_EQ(oMesh.m_vFaces[1].m_iChart, -1);
    EXPECT_EQ(oMesh.m_vFaces[0].m_iIsland, 0);
    EXPECT_EQ(CountNonEmptyCharts(oMesh), 1u);
    // Generation may change the vertex list, so even a removed face must keep indices within it; a
    // loop over the faces that ignores the flag would otherwise read past the end.
    for (const oSLmFace& rFace : oMesh.m_vFaces)
    {
        for (uint32_t uVertex : rFace.m_auVertex)
            EXPECT_LT(uVertex, oMesh.m_vVertices.Count());
    }
}

TEST(LmMeshCharts, VertexSharedByTwoChartsIsSplit)
{
    // Two squares folded at a right angle along x = 1: the fold's two
    // vertices are shared by charts of different axes.
    oCLmMesh oMesh;
    const oCVec3 v3N(0, 0, 1);
    for (float fX : {0.0f, 1.0f})
    {
        oLmTest::AddPoint(oMesh, fX, 0, 0, v3N);
        oLmTest::AddPoint(oMesh, fX, 1, 0, v3N);
    }
    oLmTest::AddPoint(oMesh, 1, 0, 1, v3N);
    oLmTest::AddPoint(oMesh, 1, 1, 1, v3N);
    oMesh.AddFace(0, 2, 3, 0);
    oMesh.AddFace(0, 3, 1, 0);
    oMesh.AddFace(2, 4, 5, 0);
    oMesh.AddFace(2, 5, 3, 0);
    oMesh.GenerateLightmapUVs();
    ASSERT_EQ(CountNonEmptyCharts(oMesh), 2u);
    // Six vertices were added, and vertices 2 and 3 on the fold each get one copy: 6 + 2 = 8.
    EXPECT_EQ(oMesh.m_vVertices.Count(), 8u);
    for (uint32_t uA = 0; uA < 4; ++uA)
    {
        for (uint32_t uB = 0; uB < 4; ++uB)
        {
            // Compares corners of faces in different charts only. A vertex stores a single
            // light-map UV, so one shared by two charts could not hold its place in both.
            if (oMesh.m_vFaces[uA].m_iChart == oMesh.m_vFaces[uB].m_iChart)
                continue;
            for (uint32_t uVa : oMesh.m_vFaces[uA].m_auVertex)
            {
                for (uint32_t uVb : oMesh.m_vFaces[uB].m_auVertex)
                    EXPECT_NE(uVa, uVb);
            }
        }
    }
}

TEST(LmMeshPacking, SingleSquarePageDilationAndUVs)
{
    oCLmMesh oMesh;
    oMesh.m_fLumelSize = 0.5f;
    oLmTest::AddSquare(oMesh, 0, 0, 0, 10.0f);
    oMesh.GenerateLightmapUVs();
    ASSERT_EQ(oMesh.m_vpGroups.Count(), 1u);
    const oSLmGroup& rGroup = *oMesh.m_vpGroups[0];
    ASSERT_NE(rGroup.m_pPage, nullptr);
    // 20 lumels plus two margin lumels on each side.
    EXPECT_EQ(rGroup.m_pPage->m_iWidth, 24);
    EXPECT_EQ(rGroup.m_pPage->m_iHeight, 24);
    EXPECT_EQ(rGroup.m_vvFaceRecords[0].Count(), 2u);
    // Covered: columns and rows 2..22; dilation reaches 1..23 and no further.
    EXPECT_EQ(rGroup.m_pPage->CountValidLumels(), 23u * 23u);
    EXPECT_FALSE(rGroup.m_pPage->m_vLumels[0].m_uValid);
    // Row 1, column 1 is the outermost lumel that dilation fills at this corner; lumel 0,
    // diagonally outside it, stays invalid.
    EXPECT_TRUE(rGroup.m_pPage->m_vLumels[24 + 1].m_uValid);
    const oSLmChart& rChart = oMesh.m_vCharts[uint32_t(oMesh.m_vFaces[0].m_iChart)];
    // The chart bounds include the margin in world units: two lumels of 0.5 make 1, so 0..10
    // becomes -1..11.
    EXPECT_FLOAT_EQ(rChart.m_fMinU, -1.0f);
    EXPECT_FLOAT_EQ(rChart.m_fMaxV, 11.0f);
    // The corner at the origin sits two lumels in, at the lumel centre.
    for (const oSLmFace& rFace : oMesh.m_vFaces)
    {
        for (int k = 0; k < 3; ++k)
        {
            const oSLmVertex& rVertex = oMesh.m_vVertices[rFace.m_auVertex[k]];
            // Multiplying by 2 divides by the lumel size of 0.5, then come the margin and the half
            // lumel. For x = 10 this is (20 + 2 + 0.5) / 1024. The divisor is 1024 although the
            // page is 24 wide.
            const float fExpectU = (rVertex.m_v3Position.m_fX * 2.0f + 2.0f + 0.5f) / 1024.0f;
            EXPECT_FLOAT_EQ(rVertex.m_afLightmapUV[0], fExpectU);
        }
    }
    // A lumel inside the square stands for the surface point under it.
    const oSLmLumel& rInside = rGroup.m_pPage->m_vLumels[12 * 24 + 12];
    EXPECT_TRUE(rInside.m_uValid);
    EXPECT_NEAR(rInside.m_v3Position.m_fX, 5.0f, 1e-4f);
    EXPECT_NEAR(rInside.m_v3Position.m_fY, 5.0f, 1e-4f);
    EXPECT_NEAR(rInside.m_v3Normal.m_fZ, 1.0f, 1e-5f);
}

TEST(LmMeshPacking, TwoChartsPlaceSideBySideOrStacked)
{
    struct SCase
    {
        float m_fFirstW, m_fFirstH, m_fSecond;
        // Expected place of the second chart and size of the page. Touching rectangles count as
        // overlapping, so one free lumel stays between charts: 24 + 1 = 25 across and 25 + 14 = 39
        // wide, or 14 + 1 = 15 up and 15 + 24 = 39 high.
        int32_t m_iSecondX, m_iSecondY, m_iPageW, m_iPageH;
    };
    const SCase aCases[] = {
        // 24 x 24 then 14 x 14: beside it in a square of 54.
        {10.0f, 10.0f, 5.0f, 25, 0, 39, 24},
        // 48 x 14 then 24 x 24: no room beside it in 54, so above it.
        {22.0f, 5.0f, 10.0f, 0, 15, 48, 39},
    };
    for (const SCase& rCase : aCases)
    {
        oCLmMesh oMesh;
        oMesh.m_fLumelSize = 0.5f;
        oLmTest::AddRectangle(oMesh, 0, 0, 0, rCase.m_fFirstW, rCase.m_fFirstH);
        oLmTest::AddSquare(oMesh, 100, 100, 0, rCase.m_fSecond);
        oMesh.GenerateLightmapUVs();
        ASSERT_EQ(CountNonEmptyCharts(oMesh), 2u);
        const oSLmChart& rFirst = oMesh.m_vCharts[uint32_t(oMesh.m_vFaces[0].m_iChart)];
        // Each rectangle adds two faces, so face 2 is the first one of the second shape.
        const oSLmChart& rSecond = oMesh.m_vCharts[uint32_t(oMesh.m_vFaces[2].m_iChart)];
        EXPECT_EQ(rFirst.m_iPackedX, 0);
        EXPECT_EQ(rFirst.m_iPackedY, 0);
        EXPECT_EQ(rSecond.m_iPackedX, rCase.m_iSecondX);
        EXPECT_EQ(rSecond.m_iPackedY, rCase.m_iSecondY);
        ASSERT_NE(oMesh.m_vpGroups[0]->m_pPage, nullptr);
        EXPECT_EQ(oMesh.m_vpGroups[0]->m_pPage->m_iWidth, rCase.m_iPageW);
        EXPECT_EQ(oMesh.m_vpGroups[0]->m_pPage->m_iHeight, rCase.m_iPageH);
    }
}

TEST(LmMeshPacking, ZeroExtentGetsOneLumelPlusMargins)
{
    oCLmMesh oMesh;
    oMesh.m_fLumelSize = 0.5f;
    const oCVec3 v3N(0, 0, 1);
    oLmTest::AddPoint(oMesh, 0, 0, 0, v3N);
    oLmTest::AddPoint(oMesh, 1, 0, 0, v3N);
    oLmTest::AddPoint(oMesh, 2, 0, 0, v3N);
    // The corners are distinct but lie on one line, so the face is accepted with zero area.
    oMesh.AddFace(0, 1, 2, 0);
    oMesh.GenerateLightmapUVs();
    ASSERT_NE(oMesh.m_vpGroups[0]->m_pPage, nullptr);
    // Length 2 at 0.5 per lumel gives 4 lumels and the zero height is raised to 1; the two margins
    // add 4 to each, making 8 x 5.
    EXPECT_EQ(oMesh.m_vpGroups[0]->m_pPage->m_iWidth, 4 + 4);
    EXPECT_EQ(oMesh.m_vpGroups[0]->m_pPage->m_iHeight, 1 + 4);
}

TEST(LmMeshPacking, GroupTooLargeGetsNoPage)
{
    oCLmMesh oMesh;
    oMesh.m_fLumelSize = 0.5f;
    oLmTest::AddSquare(oMesh, 0, 0, 0, 500.0f); // 1004 lumels: the largest side
    oLmTest::AddSquare(oMesh, 0, 0, 5, 501.0f);
    // A second part id puts the larger square in a group of its own. It needs 501 / 0.5 + 4 = 1006
    // lumels and fails without costing the first group its page.
    oMesh.m_vFaces[2].m_iPartIdB = 1;
    oMesh.m_vFaces[3].m_iPartIdB = 1;
    oMesh.GenerateLightmapUVs();
    ASSERT_EQ(oMesh.m_vpGroups.Count(), 2u);
    ASSERT_NE(oMesh.m_vpGroups[0]->m_pPage, nullptr);
    EXPECT_EQ(oMesh.m_vpGroups[0]->m_pPage->m_iWidth, 1004);
    // The group stays in the list with a null page, so code that walks the groups must test the
    // pointer.
    EXPECT_EQ(oMesh.m_vpGroups[1]->m_pPage, nullptr);
}

TEST(LmMeshPacking, PartIdsOutOfOrderFindTheirOwnGroup)
{
    oCLmMesh oMesh;
    oLmTest::AddSquare(oMesh, 0, 0, 0, 1.0f);
    oLmTest::AddSquare(oMesh, 5, 0, 0, 1.0f);
    // The ids are neither sorted nor consecutive, and the second square is split between 2 and 9.
    // A group found by using the id as an index, or by assuming order, would be the wrong one.
    const int32_t aiPart[4] = {5, 5, 2, 9};
    for (uint32_t i = 0; i < 4; ++i)
        oMesh.m_vFaces[i].m_iPartIdB = aiPart[i];
    oMesh.GenerateLightmapUVs();
    ASSERT_EQ(oMesh.m_vpGroups.Count(), 3u);
    for (const oSLmGroup* pGroup : oMesh.m_vpGroups)
    {
        ASSERT_EQ(pGroup->m_vvFaceRecords.Count(), 1u);
        EXPECT_EQ(pGroup->m_vvFaceRecords[0].Count(), pGroup->m_vuFaces.Count());
        for (const oSLmFaceRecord& rRecord : pGroup->m_vvFaceRecords[0])
            EXPECT_EQ(rRecord.m_iPartIdB, pGroup->m_iPartIdB);
        EXPECT_NE(pGroup->m_pPage, nullptr);
    }
    // Id 5 alone has two faces, so group 0 belongs to the id met first and not to the smallest.
    EXPECT_EQ(oMesh.m_vpGroups[0]->m_vuFaces.Count(), 2u);
}

TEST(LmRectPacker, TouchingCountsAsOverlap)
{
    oCLmRectPacker oPacker;
    oPacker.Reset(oSLmRect{0, 0, 20, 20});
    oPacker.AddRect(oSLmRect{0, 0, 5, 5});
    // The stored rectangle ends at 5, so a start at 5 touches it and is refused; 6 is the first
    // free column.
    EXPECT_TRUE(oPacker.Overlaps(5, 0, 3, 3));
    EXPECT_FALSE(oPacker.Overlaps(6, 0, 3, 3));
    EXPECT_FALSE(oPacker.Overlaps(30, 30, 3, 3)); // outside the area
    int32_t iX = -1;
    int32_t iY = -1;
    // Width 14 from column 6 ends exactly at 20, so a rectangle may reach the limit of the area.
    // The width of 21 below cannot fit anywhere.
    ASSERT_TRUE(oPacker.FindPlace(14, 3, iX, iY));
    EXPECT_EQ(iX, 6);
    EXPECT_EQ(iY, 0);
    EXPECT_FALSE(oPacker.FindPlace(21, 1, iX, iY));
}
