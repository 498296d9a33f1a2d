/*
 * Strokes straight paths with a brush of half width 2 and checks the vertex strips that reach the
 * batch sink: positions, splitting of long strokes and colours along the length. The last test
 * turns strokes and fills into one geometry and checks its vertices, triangles and materials
 * instead of batches. The fixture owns the brush and the listed paths, and releases them after
 * each test.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dStroke.h"
#include "Legacy/Graphics/World/GfxGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<std::vector<GfxIm3DVertex>>* s_pStrokeBatches = nullptr;

// Appends one entry per batch through the file's pointer without testing it, so the pointer has to
// be set before the sink is installed.
void StrokeTestSink(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix*, std::uint32_t)
{
    s_pStrokeBatches->emplace_back(a_pVertices, a_pVertices + a_uCount);
}

struct Gfx2dStrokeTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    std::vector<std::vector<GfxIm3DVertex>> m_vBatches;
    std::vector<Gfx2dPath*> m_vPaths;
    Gfx2dBrush* m_pBrush = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        s_pStrokeBatches = &m_vBatches;
        Gfx2dSetBatchSink(&StrokeTestSink);
        m_pBrush = Gfx2dBrushCreate();
        ASSERT_TRUE(m_pBrush);
        m_pBrush->m_fHalfWidth = 2;
    }
    void TearDown() override
    {
        Gfx2dSetBatchSink(nullptr);
        Gfx2dBrushDestroy(m_pBrush);
        for (Gfx2dPath* p : m_vPaths)
            Gfx2dPathDestroy(p);
    }
    // Makes an open path along the x axis with points at 0, a_fStep, 2 * a_fStep and so on. The
    // path is listed in m_vPaths, so the fixture destroys it and callers must not.
    Gfx2dPath* Line(int a_iPoints, float a_fStep = 1)
    {
        Gfx2dPath* pPath = Gfx2dPathCreate();
        m_vPaths.push_back(pPath);
        Gfx2dPathMoveTo(pPath, 0, 0);
        for (int i = 1; i < a_iPoints; ++i)
            Gfx2dPathLineTo(pPath, a_fStep * float(i), 0);
        return pPath;
    }
};

// Compares x and y only, within a small tolerance for rounding; depth and colour are checked
// separately.
void StrokeTestExpectAt(const GfxIm3DVertex& a_rV, float x, float y)
{
    EXPECT_NEAR(a_rV.m_fX, x, 1e-5f);
    EXPECT_NEAR(a_rV.m_fY, y, 1e-5f);
}
} // namespace

TEST_F(Gfx2dStrokeTest, StripsPairOuterAndInnerVerticesAlongTheNormals)
{
    // Normal (0, -1): the outer side is +y.
    Gfx2dPath* pLine = Line(2, 4);
    ASSERT_EQ(Gfx2dPathStrokeImmediate(pLine, m_pBrush), pLine);
    ASSERT_EQ(m_vBatches.size(), 1u);
    const std::vector<GfxIm3DVertex>& v = m_vBatches[0];
    // Each point gives an outer vertex at an even index and an inner one at the odd index after
    // it, so two points give four.
    ASSERT_EQ(v.size(), 4u);
    StrokeTestExpectAt(v[0], 0, 2);
    StrokeTestExpectAt(v[1], 0, -2);
    StrokeTestExpectAt(v[2], 4, 2);
    StrokeTestExpectAt(v[3], 4, -2);
    EXPECT_EQ(v[0].m_fZ, Gfx2dGetLayerDepth());

    // Inset equal to the half width: inner on the outline, outer at 2h.
    m_vBatches.clear();
    // The inset of 2 moves both sides by 2 towards +y: the outer one from 2 to 4, the inner one
    // from -2 to 0.
    Gfx2dPathSetInset(pLine, 2);
    Gfx2dPathStrokeImmediate(pLine, m_pBrush);
    StrokeTestExpectAt(m_vBatches[0][0], 0, 4);
    StrokeTestExpectAt(m_vBatches[0][1], 0, 0);
}

TEST_F(Gfx2dStrokeTest, LongStrokesRepeatTheJoiningPair)
{
    Gfx2dPathStrokeImmediate(Line(200), m_pBrush);
    ASSERT_EQ(m_vBatches.size(), 2u);
    // 200 points need 400 vertices. The first batch takes points 0 to 126, 127 pairs or 254
    // vertices. The second starts at point 126 again and runs to 199, 74 pairs or 148 vertices.
    // Without the repeated pair the strip would have a gap between 126 and 127.
    EXPECT_EQ(m_vBatches[0].size(), 254u);
    EXPECT_EQ(m_vBatches[1].size(), 148u);
    StrokeTestExpectAt(m_vBatches[0][252], 126, 2);
    StrokeTestExpectAt(m_vBatches[1][0], 126, 2);
    StrokeTestExpectAt(m_vBatches[1][147], 199, -2);
}

TEST_F(Gfx2dStrokeTest, RampColoursAlongTheLengthKeepTheirLowByte)
{
    // Ramp 0 (outside) red from 300 to 0 along the length; ramp 1 (inside) green.
    const GfxRGBA oBlack{0, 0, 0, 255}, oGreen{0, 255, 0, 255};
    Gfx2dBrushSetColors(m_pBrush, &oGreen, &oGreen, &oBlack, &oBlack);
    // Set directly on the ramp, since the 8-bit colours passed above cannot hold 300. The three
    // points lie at 0, 0.5 and 1 of the length, giving 300, 150 and 0, and 300 - 256 leaves 44.
    m_pBrush->m_aRamps[0].m_oStart.m_oColour.m_fRed = 300;
    m_pBrush->m_aRamps[0].m_oChange.m_oColour.m_fRed = -300;
    Gfx2dPathStrokeImmediate(Line(3), m_pBrush);
    const std::vector<GfxIm3DVertex>& v = m_vBatches.at(0);
    EXPECT_EQ(v[0].m_oColour.m_uRed, 44) << "300 keeps its low 8 bits";
    EXPECT_EQ(v[2].m_oColour.m_uRed, 150);
    EXPECT_EQ(v[4].m_oColour.m_uRed, 0);
    EXPECT_EQ(v[1].m_oColour.m_uGreen, 255);
}

TEST_F(Gfx2dStrokeTest, ShapeGeometryHoldsStrokesAndClosedFills)
{
    Gfx2dPath* pLine = Line(2, 4);
    Gfx2dPath* pOpen = Line(3);
    Gfx2dPath* pSquare = Gfx2dPathCreate();
    m_vPaths.push_back(pSquare);
    Gfx2dPathRect(pSquare, 0, 0, 1, 1);
    Gfx2dBrush* pFillBrush = Gfx2dBrushCreate();
    // The flag selects how a node is used: 0 strokes its path, the fill flag fills it. The open
    // path is there to show that a fill without a closed outline adds nothing.
    const Gfx2dShapeNode aNodes[] = {
        {pLine, m_pBrush, 0}, {pOpen, pFillBrush, Gfx2dShapeNodeFill}, {pSquare, pFillBrush, Gfx2dShapeNodeFill}};
    VoRovorive* pGeometry = Gfx2dShapeGeometryCreate(aNodes, 3);
    ASSERT_TRUE(pGeometry);
    // The stroke's 4 vertices and 2 triangles, nothing of the open fill, the
    // square's 5 vertices and 2 triangles.
    EXPECT_EQ(pGeometry->m_iVertexCount, 9);
    ASSERT_EQ(pGeometry->m_iTriangleCount, 4);
    // The strip's four vertices become two triangles with the same winding; the second is 1, 3, 2
    // because plain strip order 1, 2, 3 would turn it the other way.
    const std::uint16_t aauExpected[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pGeometry->m_pTriangles[t].m_auVertices[k], aauExpected[t][k]);
    EXPECT_EQ(pGeometry->m_oMaterials.m_iCount, 2);
    EXPECT_EQ(pGeometry->m_pMorphTargets[0].m_pVertices[2].x, 4.0f);
    // The square's vertices follow the stroke's four, so its triangle indices have to be shifted
    // by 4.
    EXPECT_GE(pGeometry->m_pTriangles[2].m_auVertices[0], 4);
    EXPECT_GT(pGeometry->m_pMorphTargets[0].m_oSphere.m_fRadius, 0);
    EXPECT_TRUE(pGeometry->m_pMeshHeader);
    GfxGeometryDestroy(pGeometry);

    // 32768 points stroke into 65536 vertices: more than 16-bit indices hold.
    const Gfx2dShapeNode oLong{Line(32768), m_pBrush, 0};
    EXPECT_EQ(Gfx2dShapeGeometryCreate(&oLong, 1), nullptr);
    // Takes the error left by the refusal, so it does not linger past this test.
    GfxTakeError();
    Gfx2dBrushDestroy(pFillBrush);
}
