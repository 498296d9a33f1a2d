/*
 * Checks how closed outlines are cut into triangles, drawn with a brush and baked into a geometry.
 * Two hooks stand in for the device: vertex batches go to a sink and render states to a
 * replacement for the device's state function, and both append to the recording of the running
 * test. The fixture installs them once the engine is open and removes them before it goes.
 * Triangulation is checked without drawing, through index lists and areas. Closing an outline adds
 * a point that repeats the first, so point counts are one above the number of corners.
 */
#include "Gfx2dTestEngine.h"

#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/World/GfxGeometry.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// What reaches the device: the batches handed on and the render states set.
struct SFillRecording
{
    std::vector<std::vector<GfxIm3DVertex>> m_vBatches;
    std::vector<std::uint32_t> m_vFlags;
    std::vector<std::pair<int, std::intptr_t>> m_vStates;
};
// The hooks are plain functions and reach the recording through this pointer, which is set from
// SetUp to TearDown.
SFillRecording* s_pFillRecording = nullptr;

// The vertices are copied, so the checks do not depend on the caller's buffer after the call
// returns.
void FillTestSink(const GfxIm3DVertex* a_pVertices, std::uint32_t a_uCount, const GfxMatrix*, std::uint32_t a_uFlags)
{
    s_pFillRecording->m_vBatches.emplace_back(a_pVertices, a_pVertices + a_uCount);
    s_pFillRecording->m_vFlags.push_back(a_uFlags);
}

// Takes the place of the device's function: the state is recorded in call order and not passed on.
int FillTestState(void*, void* a_pValue, int a_iState)
{
    s_pFillRecording->m_vStates.emplace_back(a_iState, reinterpret_cast<std::intptr_t>(a_pValue));
    return 1;
}

struct Gfx2dFillTest : ::testing::Test
{
    Gfx2dEngine m_oEngine;
    SFillRecording m_oRecording;
    GfxDeviceEntryFn m_pfnSavedState = nullptr;
    std::vector<Gfx2dPath*> m_vPaths;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        s_pFillRecording = &m_oRecording;
        Gfx2dSetBatchSink(&FillTestSink);
        // The device table is reached through the engine global, so this has to follow Open. The
        // old function is kept for TearDown to put back.
        m_pfnSavedState = g_pGfxEngine->m_oDevice.m_pfnRenderStateSet;
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = &FillTestState;
    }
    void TearDown() override
    {
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = m_pfnSavedState;
        Gfx2dSetBatchSink(nullptr);
        s_pFillRecording = nullptr;
        for (Gfx2dPath* p : m_vPaths)
            Gfx2dPathDestroy(p);
    }
    // The fixture keeps the path and destroys it in TearDown, so a test must not destroy it. At
    // least one point is needed, since the first is read unconditionally.
    Gfx2dPath* Polygon(const std::vector<std::pair<float, float>>& a_vPoints, bool a_bClose = true)
    {
        Gfx2dPath* pPath = Gfx2dPathCreate();
        m_vPaths.push_back(pPath);
        Gfx2dPathMoveTo(pPath, a_vPoints[0].first, a_vPoints[0].second);
        for (std::size_t i = 1; i < a_vPoints.size(); ++i)
            Gfx2dPathLineTo(pPath, a_vPoints[i].first, a_vPoints[i].second);
        if (a_bClose)
            Gfx2dPathClose(pPath);
        return pPath;
    }
};

// One triangle per point is more room than needed, as a closed outline of n points gives n - 3. An
// entry that is never written stays at -7, which is no valid index. The list is then cut to the
// reported number of triangles.
std::vector<std::int32_t> FillTestTriangulate(const Gfx2dPath* a_pPath, std::int32_t* a_piTriangles)
{
    std::vector<std::int32_t> vIndices(3 * std::max<std::uint32_t>(Gfx2dSubPathGetCount(a_pPath), 3), -7);
    Gfx2dPathTriangulate(a_piTriangles, a_pPath, vIndices.data(), std::uint32_t(vIndices.size()));
    vIndices.resize(std::size_t(3 * *a_piTriangles));
    return vIndices;
}

// Half the cross product of two edges, so the sign tells the winding: (0, 0), (1, 0), (1, 1) gives
// 0.5 and the reverse order -0.5.
float FillTestArea(const std::vector<std::pair<float, float>>& p, std::int32_t a, std::int32_t b, std::int32_t c)
{
    return 0.5f * ((p[b].first - p[a].first) * (p[c].second - p[a].second) - (p[c].first - p[a].first) * (p[b].second - p[a].second));
}

// The points run counterclockwise from (a_fRadius, 0). The angle is computed in double to keep
// thousands of corners evenly spaced.
std::vector<std::pair<float, float>> FillTestCircle(int a_iCount, float a_fRadius)
{
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < a_iCount; ++i)
    {
        const double a = 2 * 3.14159265358979 * i / a_iCount;
        v.emplace_back(float(a_fRadius * std::cos(a)), float(a_fRadius * std::sin(a)));
    }
    return v;
}

// Carries the input to the worker thread and the result back. The test reads it only after the
// join, so no lock is needed.
struct SFillThread
{
    const Gfx2dPath* m_pPath;
    std::int32_t m_iTriangles;
    std::vector<std::int32_t> m_vIndices;
};
void* FillTestThread(void* a_pData)
{
    auto* p = static_cast<SFillThread*>(a_pData);
    p->m_vIndices = FillTestTriangulate(p->m_pPath, &p->m_iTriangles);
    return nullptr;
}
} // namespace

TEST_F(Gfx2dFillTest, TriangulationOfConvexConcaveAndClockwiseOutlines)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<std::pair<float, float>> m_vPoints;
        float m_fArea;
    };
    // The notch is the 4 by 4 square less a triangle of base 4 and height 3: 16 - 6 = 10. In the
    // last case the corner (2, 2) lies exactly on the line from (4, 0) to (0, 4), so a cut between
    // those two would touch it; the area is 16 - 4 = 12.
    const SCase aCases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.5f},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"notch", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, 10},
        {"reflex corner on the cut", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 12},
    };
    for (const SCase& c : aCases)
    {
        std::int32_t iTriangles = -1;
        const std::vector<std::int32_t> v = FillTestTriangulate(Polygon(c.m_vPoints), &iTriangles);
        // n corners give n - 2 triangles; the closing point adds none.
        ASSERT_EQ(iTriangles, std::int32_t(c.m_vPoints.size()) - 2) << c.m_pName;
        float fArea = 0;
        for (std::int32_t t = 0; t < iTriangles; ++t)
        {
            const float a = FillTestArea(c.m_vPoints, v[3 * t], v[3 * t + 1], v[3 * t + 2]);
            EXPECT_GT(a, 0) << c.m_pName << ": every triangle counterclockwise, none degenerate";
            fArea += a;
        }
        // Triangles covering exactly the outline's area lie inside it.
        EXPECT_FLOAT_EQ(fArea, c.m_fArea) << c.m_pName;
    }
    // Clockwise: no convex corner, so the two triangles are left degenerate;
    // a clockwise triangle is still emitted as listed.
    std::int32_t iTriangles = 0;
    EXPECT_EQ(FillTestTriangulate(Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), &iTriangles), std::vector<std::int32_t>(6, 0));
    EXPECT_EQ(iTriangles, 2);
    EXPECT_EQ(FillTestTriangulate(Polygon({{0, 0}, {0, 1}, {1, 0}}), &iTriangles), (std::vector<std::int32_t>{2, 0, 1}));
}

// Every split of a convex outline hands a polygon one vertex smaller to the
// next step: on a 128 KiB stack a recursive walk overflows long before 3000
// vertices, the work stack does not.
TEST_F(Gfx2dFillTest, TriangulationDoesNotRecurseOverTheOutline)
{
    // The path is built here on the normal stack, so only the triangulation has to fit the small
    // one.
    SFillThread oWork{Polygon(FillTestCircle(3000, 100)), 0, {}};
    pthread_attr_t oAttr;
    pthread_attr_init(&oAttr);
    pthread_attr_setstacksize(&oAttr, 128 * 1024);
    pthread_t oThread;
    ASSERT_EQ(pthread_create(&oThread, &oAttr, &FillTestThread, &oWork), 0);
    pthread_join(oThread, nullptr);
    pthread_attr_destroy(&oAttr);
    EXPECT_EQ(oWork.m_iTriangles, 2998);
    std::int32_t iDegenerate = 0;
    // A triangle left degenerate has three equal indices, as the clockwise square above shows, so
    // comparing the first two is enough.
    for (std::int32_t t = 0; t < oWork.m_iTriangles; ++t)
        iDegenerate += oWork.m_vIndices[3 * t] == oWork.m_vIndices[3 * t + 1];
    EXPECT_EQ(iDegenerate, 0);
}

TEST_F(Gfx2dFillTest, FillsStripFromBothEndsWithTheBrushColoursAndInset)
{
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    const GfxRGBA oRed{255, 0, 0, 255}, oBlue{0, 0, 255, 255};
    Gfx2dBrushSetColors(pBrush, &oRed, &oRed, &oBlue, &oBlue); // red at the bottom, blue at the top
    Gfx2dPath* pSquare = Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    Gfx2dPathSetInset(pSquare, 0.5f);
    Gfx2dSetLayerDepth(3);
    ASSERT_EQ(Gfx2dPathFill(pSquare, pBrush), pSquare);
    ASSERT_EQ(m_oRecording.m_vBatches.size(), 1u);
    const std::vector<GfxIm3DVertex>& v = m_oRecording.m_vBatches[0];
    ASSERT_EQ(v.size(), 5u);
    // Last, first, second-to-last, second, middle; moved inwards by the inset
    // along the corner miters (-1, -1) ... (squared length 2).
    const float aExpected[5][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(v[i].m_fX, aExpected[i][0], 1e-5f) << i;
        EXPECT_NEAR(v[i].m_fY, aExpected[i][1], 1e-5f) << i;
        EXPECT_EQ(v[i].m_fZ, 3.0f);
    }
    // Painted over the outline's box: t = 0.25 and 0.75 at the inset corners.
    EXPECT_EQ(v[0].m_oColour.m_uRed, 191);
    EXPECT_EQ(v[0].m_oColour.m_uBlue, 63);
    EXPECT_EQ(v[4].m_oColour.m_uRed, 63);
    EXPECT_EQ(v[4].m_oColour.m_uBlue, 191);
    EXPECT_EQ(m_oRecording.m_vFlags[0], 0u) << "no texture";
    ASSERT_FALSE(m_oRecording.m_vStates.empty());
    EXPECT_EQ(m_oRecording.m_vStates[0], (std::pair<int, std::intptr_t>{1, 0})) << "no raster bound";

    // Open sub-paths are not filled.
    m_oRecording.m_vBatches.clear();
    Gfx2dPathFill(Polygon({{0, 0}, {1, 0}, {1, 1}}, false), pBrush);
    EXPECT_TRUE(m_oRecording.m_vBatches.empty());
    Gfx2dBrushDestroy(pBrush);
}

TEST_F(Gfx2dFillTest, LongOutlinesGoInBatchesOf254)
{
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    // 401 corners: move, 400 lines and the closing point, 402 points.
    Gfx2dPath* pRound = Polygon(FillTestCircle(401, 1));
    ASSERT_EQ(Gfx2dSubPathGetCount(pRound), 402u);
    Gfx2dSubPathFill(pRound, pBrush);
    // The 402 points are split into 254 and 148.
    ASSERT_EQ(m_oRecording.m_vBatches.size(), 2u);
    EXPECT_EQ(m_oRecording.m_vBatches[0].size(), 254u);
    EXPECT_EQ(m_oRecording.m_vBatches[1].size(), 148u);
    Gfx2dBrushDestroy(pBrush);
}

TEST_F(Gfx2dFillTest, FlatOutlinesGiveTextureCoordinateZero)
{
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    const GfxTexCoords a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1};
    Gfx2dBrushSetTexCoords(pBrush, &a, &b, &c, &d);
    const GfxRGBA oRed{255, 0, 0, 255}, oBlue{0, 0, 255, 255};
    Gfx2dBrushSetColors(pBrush, &oRed, &oRed, &oBlue, &oBlue);
    // All three corners have y = 1, so the box has no height and a plain division for t would be 0
    // / 0.
    Gfx2dSubPathFill(Polygon({{0, 1}, {1, 1}, {2, 1}}), pBrush);
    ASSERT_EQ(m_oRecording.m_vBatches.size(), 1u);
    for (const GfxIm3DVertex& v : m_oRecording.m_vBatches[0])
    {
        EXPECT_TRUE(std::isfinite(v.m_fU));
        EXPECT_EQ(v.m_fV, 0.0f);
        EXPECT_EQ(v.m_oColour.m_uRed, 255) << "t = 0: the bottom ramp";
    }
    Gfx2dBrushDestroy(pBrush);
}

TEST_F(Gfx2dFillTest, TexturedFillsBindTheRasterFilterAndAddressing)
{
    GfxTexture* pTexture = GfxTextureCreate(GfxRasterCreate(4, 4, 0, 0x504));
    ASSERT_TRUE(pTexture);
    pTexture->m_uFilterAddressing = 0x3302;
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    Gfx2dBrushSetTexture(pBrush, pTexture);
    // The brush holds the remaining reference, so pTexture stays valid until the brush is
    // destroyed at the end.
    GfxTextureRelease(pTexture);
    Gfx2dSubPathFill(Polygon({{0, 0}, {1, 0}, {1, 1}}), pBrush);
    // 0x3302 holds the filter 2 in its low byte and the addressing 3 once for each axis. State 1
    // takes the raster, 9 the filter and 2 the addressing, and the order counts in the comparison.
    const std::vector<std::pair<int, std::intptr_t>> vExpected = {
        {1, reinterpret_cast<std::intptr_t>(pTexture->m_pRaster)}, {9, 2}, {2, 3}};
    EXPECT_EQ(m_oRecording.m_vStates, vExpected);
    ASSERT_EQ(m_oRecording.m_vFlags.size(), 1u);
    EXPECT_EQ(m_oRecording.m_vFlags[0], 1u);
    m_oRecording.m_vStates.clear();
    pTexture->m_uFilterAddressing = 0x1302;
    Gfx2dSubPathFill(Polygon({{0, 0}, {1, 0}, {1, 1}}), pBrush);
    // One state cannot carry the two values 1 and 3, so 0 is set in their place.
    EXPECT_EQ(m_oRecording.m_vStates.back(), (std::pair<int, std::intptr_t>{2, 0})) << "U and V differ";
    Gfx2dBrushDestroy(pBrush);
}

TEST_F(Gfx2dFillTest, BakesWriteVerticesTrianglesAndTheBrushMaterial)
{
    VoRovorive* pGeometry = GfxGeometryCreate(12, 4, GfxGeometryPositions | GfxGeometryPreLit | GfxGeometryTextured);
    ASSERT_TRUE(pGeometry);
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    // A ring of a square (5 points) and a triangle (4 points).
    Gfx2dPath* pSquare = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Gfx2dPath* pTriangle = Polygon({{2, 0}, {3, 0}, {2, 1}});
    pSquare->m_pNext = pTriangle;
    pTriangle->m_pNext = pSquare;
    std::int32_t iVertexBase = 2, iTriangleBase = 1;
    // The call gets the last path of the ring: baking begins at its m_pNext, the square, and ends
    // with the triangle. The bases advance by what was written, 2 + 5 + 4 = 11 vertices and 1 + 2
    // + 1 = 4 triangles.
    ASSERT_EQ(Gfx2dPathBakeFill(pTriangle, pBrush, pGeometry, &iVertexBase, &iTriangleBase), pTriangle);
    // The ring is cut open again because TearDown destroys each path on its own.
    pSquare->m_pNext = nullptr;
    pTriangle->m_pNext = nullptr;
    EXPECT_EQ(iVertexBase, 11);
    EXPECT_EQ(iTriangleBase, 4);
    ASSERT_TRUE(pBrush->m_pMaterial);
    ASSERT_EQ(pGeometry->m_oMaterials.m_iCount, 1);
    EXPECT_EQ(pGeometry->m_oMaterials.m_ppMaterials[0], pBrush->m_pMaterial);
    const GfxVector3* pVertices = pGeometry->m_pMorphTargets[0].m_pVertices;
    EXPECT_EQ(pVertices[2].x, 0.0f);
    EXPECT_EQ(pVertices[4].y, 1.0f);
    EXPECT_EQ(pVertices[7].x, 2.0f);
    EXPECT_EQ(pVertices[7].z, 1.0f) << "at the layer depth";
    std::uint32_t uPreLit = 0;
    // The four colour bytes are copied into one word, so a single comparison covers all channels.
    std::memcpy(&uPreLit, &pGeometry->m_pPreLit[3], 4);
    EXPECT_EQ(uPreLit, 0xFFFFFFFFu);
    // Square triangles over vertices 2..5, the triangle's over 7..9.
    for (int t = 1; t < 4; ++t)
    {
        const GfxTriangle& r = pGeometry->m_pTriangles[t];
        // Vertices 6 and 10 are the closing points. They are written but used by no triangle, so
        // the upper bounds stop one short of them.
        const int iLow = t < 3 ? 2 : 7, iHigh = t < 3 ? 5 : 9;
        for (std::uint16_t u : r.m_auVertices)
        {
            EXPECT_GE(u, iLow) << t;
            EXPECT_LE(u, iHigh) << t;
        }
        EXPECT_EQ(r.m_uMaterialIndex, 0);
    }
    // The geometry's room is checked before anything is written.
    std::int32_t iFull = 8, iTri = 0;
    // A path that is its own m_pNext forms a ring of one.
    pSquare->m_pNext = pSquare;
    EXPECT_EQ(Gfx2dPathBakeFill(pSquare, pBrush, pGeometry, &iFull, &iTri), nullptr);
    pSquare->m_pNext = nullptr;
    EXPECT_EQ(iFull, 8);
    GfxTakeError();
    GfxGeometryDestroy(pGeometry);
    Gfx2dBrushDestroy(pBrush);
}
