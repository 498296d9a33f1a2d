/*
 * Checks the immediate-mode renderer in two ways: by looking into the batches it collects, which
 * needs no window, and by reading back pixels from a 64 x 64 one. Draw calls sort their geometry
 * by a key made from the draw state, lines into m_vLines and solid shapes into a mesh, and
 * FlushBatches puts them on screen. Spheres differ: they are drawn at once through the GLU
 * quadrics, which must have been created first. Segment counts, culling against planes and glyph
 * meshes are checked on the side.
 */
#include "Engine/Render/Gl/oCGlImRenderer.h"

#include "Kernel/Math/oSPlaneSet.h"
#include "Kernel/Math/oSVertex.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Platform/Window/oPlatformGlu.h"
#include "oGlWindowTestSupport.h"
#include "oTextFontFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
oSImDrawState ImTestState(float a_fWidth = 1.0f, bool a_bWire = true)
{
    oSImDrawState oState;
    oState.m_fLineWidth = a_fWidth;
    oState.m_bWireframe = a_bWire;
    return oState;
}
} // namespace

TEST(GlImRendererBatches, KeysIgnoreColourTransformMaterialAndTexture)
{
    oCGlImRenderer oRenderer;
    oSImDrawState oRed = ImTestState();
    oRed.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    oSImDrawState oBlue = ImTestState();
    oBlue.m_cColor = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    oBlue.m_m4Transform.SetTranslation(oCVec3(5.0f, 0.0f, 0.0f));
    const oCVec3 a(0.0f, 0.0f, 0.0f), b(1.0f, 2.0f, 3.0f);
    // Each line adds two vertices, so index 2 is where the second line starts. Both lines can
    // share a batch because colour is kept per vertex. DrawLine ignores the state's transform: b
    // is stored unmoved although oBlue shifts by 5 in x.
    oRenderer.DrawLine(&a, &b, &oRed);
    oRenderer.DrawLine(&b, &a, &oBlue);
    ASSERT_EQ(oRenderer.GetBatches().Count(), 1u);
    const oSImBatch& rBatch = *oRenderer.GetBatches()[0];
    ASSERT_EQ(rBatch.m_vLines.Count(), 4u);
    EXPECT_EQ(rBatch.m_vLines[0].m_cColor, oRed.m_cColor);
    EXPECT_EQ(rBatch.m_vLines[2].m_cColor, oBlue.m_cColor);
    EXPECT_EQ(rBatch.m_vLines[2].m_v3Position, b) << "line positions are world positions";
    // The key's colour is set to white whatever the state holds; otherwise red and blue would
    // split into two batches.
    EXPECT_EQ(rBatch.m_oKey.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));

    // Keys differ by the line width (compared as floats) and by each switch.
    struct Case
    {
        float fWidth;
        bool bDepthTest, bAdditive;
        uint32_t uCull;
        uint32_t uBatches;
    };
    // The counts add up over the cases, starting from the one batch above. Width 1.5, no depth
    // test, additive and cull mode 2 each open another, up to 5; the last case repeats the first
    // and finds its batch again.
    const Case aCases[] = {{1.5f, true, false, 0, 2}, {1.0f, false, false, 0, 3}, {1.0f, true, true, 0, 4},
                           {1.0f, true, false, 2, 5}, {1.5f, true, false, 0, 5}};
    for (const Case& c : aCases)
    {
        oSImDrawState oState = ImTestState(c.fWidth);
        oState.m_bDepthTest = c.bDepthTest;
        oState.m_bAdditive = c.bAdditive;
        oState.m_uCullMode = c.uCull;
        oRenderer.DrawLine(&a, &b, &oState);
        EXPECT_EQ(oRenderer.GetBatches().Count(), c.uBatches) << c.fWidth;
    }
}

TEST(GlImRendererBatches, SegmentCounts)
{
    struct Case
    {
        uint32_t uGot, uExpected;
    };
    const float fQuarter = 3.14159265f * 0.5f;
    // The circle rows fit 24 plus the whole tenths of the radius, held between 0 and 48: 99 gives
    // 24 + 9 = 33, while 250 would give 49 and stays at 48. NaN counts as no addition. Sectors
    // that would drop below one segment give 1, whereas circles and arcs may reach 0.
    const Case aCases[] = {
        {oCGlImRenderer::CircleSegments(250.0f), 48u},  {oCGlImRenderer::CircleSegments(5.0f), 24u},
        {oCGlImRenderer::CircleSegments(99.0f), 33u},   {oCGlImRenderer::CircleSegments(1.0e30f), 48u},
        {oCGlImRenderer::SectorSegments(0.0f, fQuarter, 10.0f), 12u},
        {oCGlImRenderer::SectorSegments(0.0f, -1.0e6f, 10.0f), 1u},
        {oCGlImRenderer::ArcSegments(0.0f, fQuarter, 10.0f), 24u},
        {oCGlImRenderer::WireSphereSegments(9.99f), 48u}, {oCGlImRenderer::WireSphereSegments(10.0f), 24u},
        {oCGlImRenderer::CircleSegments(std::nanf("")), 24u},
        // Negative and huge radii and angles: bounded, never an undefined
        // conversion.
        {oCGlImRenderer::CircleSegments(-5.0f), 24u},
        {oCGlImRenderer::CircleSegments(-1.0e30f), 0u},
        {oCGlImRenderer::CircleSegments(-INFINITY), 0u},
        {oCGlImRenderer::CircleSegments(INFINITY), 48u},
        {oCGlImRenderer::SectorSegments(0.0f, -1.0e30f, 10.0f), 1u},
        {oCGlImRenderer::SectorSegments(0.0f, fQuarter, -1.0e30f), 1u},
        {oCGlImRenderer::ArcSegments(0.0f, 1.0e30f, -1.0e30f), 0u},
        {oCGlImRenderer::ArcSegments(-1.0e30f, 1.0e30f, 1.0e30f), 48u},
        {oCGlImRenderer::ArcSegments(INFINITY, INFINITY, 1.0f), 24u},
    };
    for (size_t i = 0; i < sizeof(aCases) / sizeof(aCases[0]); ++i)
        EXPECT_EQ(aCases[i].uGot, aCases[i].uExpected) << i;

    oCGlImRenderer oRenderer;
    const oSImDrawState oState = ImTestState();
    const oCVec3 v3Centre(1.0f, 2.0f, 3.0f);
    oRenderer.DrawWireSphere(&v3Centre, 9.99f, &oState);
    // A wire sphere is three circles of 48 segments with two vertices per segment, 288 in all. The
    // circle drawn next adds 48 segments to the same batch: (144 + 48) * 2 = 384.
    EXPECT_EQ(oRenderer.GetBatches()[0]->m_vLines.Count(), 48u * 3u * 2u);
    const oCVec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f);
    oRenderer.DrawCircleAxes(&v3Centre, 250.0f, &x, &y, &oState);
    EXPECT_EQ(oRenderer.GetBatches()[0]->m_vLines.Count(), (144u + 48u) * 2u);
    // A solid circle is a fan of n triangles.
    const oSImDrawState oSolid = ImTestState(1.0f, false);
    // Being solid changes the key, so this goes to a second batch. Radius 5 gives 24 triangles;
    // the 26 vertices fit a centre plus 25 rim points, the first rim point being stored again to
    // close the fan.
    oRenderer.DrawCircleAxes(&v3Centre, 5.0f, &x, &y, &oSolid);
    ASSERT_EQ(oRenderer.GetBatches().Count(), 2u);
    EXPECT_EQ(oRenderer.GetBatches()[1]->m_oMesh.m_vTriangles.Count(), 24u);
    EXPECT_EQ(oRenderer.GetBatches()[1]->m_oMesh.m_vVertices.Count(), 26u);
}

TEST(GlImRendererBatches, WireOnlyShapesAndDegenerateInputs)
{
    oCGlImRenderer oRenderer;
    const oSImDrawState oSolid = ImTestState(1.0f, false);
    const oCVec3 av3[3] = {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(1, 1, 0)};
    const oSImPointList oList{3, av3};
    // Polylines and wire spheres have no solid form and draw nothing with this state. Together
    // with the zero and negative radii and the one-point polyline below, no call may leave even an
    // empty batch.
    oRenderer.DrawPolyline(&oList, &oSolid);
    oRenderer.DrawWireSphere(&av3[0], 1.0f, &oSolid);
    const oSImDrawState oWire = ImTestState();
    oRenderer.DrawWireSphere(&av3[0], 0.0f, &oWire);
    oRenderer.DrawCircleAxes(&av3[0], -1.0f, &av3[1], &av3[2], &oWire);
    const oSImPointList oOne{1, av3};
    oRenderer.DrawPolyline(&oOne, &oWire);
    EXPECT_EQ(oRenderer.GetBatches().Count(), 0u);
    // Lines: an odd last point is ignored; polylines n - 1 segments, placed by the transform.
    oRenderer.DrawLines(&oList, 3.0f, nullptr, &oWire);
    EXPECT_EQ(oRenderer.GetBatches()[0]->m_vLines.Count(), 2u);
    oSImDrawState oMoved = ImTestState();
    oMoved.m_m4Transform.SetTranslation(oCVec3(0.0f, 0.0f, 10.0f));
    oRenderer.DrawPolyline(&oList, &oMoved);
    ASSERT_EQ(oRenderer.GetBatches()[0]->m_vLines.Count(), 6u);
    EXPECT_FLOAT_EQ(oRenderer.GetBatches()[0]->m_vLines[5].m_v3Position.m_fZ, 10.0f);
    // Quads without texture wait in the batch (a wire quad as four lines);
    // a degenerate quad is skipped.
    oSImVertex aQuad[4] = {{oCVec3(0, 0, 0)}, {oCVec3(1, 0, 0)}, {oCVec3(1, 1, 0)}, {oCVec3(0, 1, 0)}};
    oRenderer.DrawQuad(aQuad, &oSolid);
    ASSERT_EQ(oRenderer.GetBatches().Count(), 2u);
    EXPECT_EQ(oRenderer.GetBatches()[1]->m_oMesh.m_vTriangles.Count(), 2u);
    // Moving corner 1 onto corner 0 collapses an edge. The quad is dropped whole, so the triangle
    // count stays at 2 instead of growing by the half that still has an area.
    aQuad[1].m_v3Position = aQuad[0].m_v3Position;
    oRenderer.DrawQuad(aQuad, &oSolid);
    EXPECT_EQ(oRenderer.GetBatches()[1]->m_oMesh.m_vTriangles.Count(), 2u);
}

TEST(GlImRendererBatches, ShapesOutsideThePlanesAreCountedAndSkipped)
{
    oCGlImRenderer oRenderer;
    oSPlaneSet oPlanes;
    oPlanes.m_uCount = 1;
    oPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f); // outside: x > 5
    oPlanes.m_aPlanes[0].m_fDistance = 5.0f;
    oRenderer.m_pPlaneSet = &oPlanes;
    // The counters are static and shared by all renderers, so earlier tests would otherwise be
    // counted here.
    oCGlImRenderer::ResetFrameCounters();
    const oSImDrawState oWire = ImTestState();
    const oCVec3 a(6.0f, 0.0f, 0.0f), b(9.0f, 0.0f, 0.0f), c(0.0f, 0.0f, 0.0f);
    // From x = 6 to 9 the line lies wholly beyond the plane and is culled. The next one starts at
    // 0 and crosses, so it is kept uncut with its 2 vertices. The sphere reaches back only to 9 -
    // 1 = 8 and is culled: 3 requests, 2 culled.
    oRenderer.DrawLine(&a, &b, &oWire);
    oRenderer.DrawLine(&c, &b, &oWire);
    oRenderer.DrawWireSphere(&b, 1.0f, &oWire);
    EXPECT_EQ(oCGlImRenderer::GetRequestCount(), 3u);
    EXPECT_EQ(oCGlImRenderer::GetCulledCount(), 2u);
    EXPECT_EQ(oRenderer.GetBatches()[0]->m_vLines.Count(), 2u);
}

TEST(GlImRendererText, GlyphMeshesFaceUpInTheXyPlane)
{
    oSTextFontFixture oFont;
    oSTriangleMesh oMesh;
    oSTextLayoutParams oParams;
    oParams.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Each glyph makes four vertices and two triangles, so the vertices of b start at index 4.
    // Layout counts y downwards and the mesh upwards, which is why the y values change sign.
    oBuildTextMesh(oFont.m_oFont, oMesh, "ab", oParams);
    ASSERT_EQ(oMesh.m_vVertices.Count(), 8u);
    ASSERT_EQ(oMesh.m_vTriangles.Count(), 4u);
    // b: left 6, top 1, right 11, bottom 9 -> y negated.
    EXPECT_EQ(oMesh.m_vVertices[4].m_v3Position, oCVec3(6.0f, -1.0f, 0.0f));
    EXPECT_EQ(oMesh.m_vVertices[6].m_v3Position, oCVec3(11.0f, -9.0f, 0.0f));
    EXPECT_EQ(oMesh.m_vVertices[5].m_v3Normal, oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(oMesh.m_vVertices[7].m_cColor, oParams.m_cColor);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[5].m_v2TexCoord.m_fX, oFont.m_oFont.FindGlyphExact('b')->m_fU1);
    oBuildTextMesh(oFont.m_oFont, oMesh, "", oParams);
    EXPECT_EQ(oMesh.m_vVertices.Count(), 0u);
}

namespace
{
// Sets up a black 64 x 64 window with a projection of one unit per pixel and y upwards, so drawing
// coordinates and glReadPixels coordinates agree without a flip. Depth covers only -1 to 1; a test
// with deeper shapes has to set its own projection.
class GlImRendererTest : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        m_oWindow.Create(nullptr, 64, 64, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        m_oModule.Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, true);
        // The windows share one context: the viewport is whatever the last
        // window set.
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 64.0, 0.0, 64.0, -1.0, 1.0);
    }
    oCGlRenderWindow m_oWindow;
    oCGlslRenderModule m_oModule;
};
} // namespace

TEST_F(GlImRendererTest, ALineBatchIsDrawnAtTheFlush)
{
    std::unique_ptr<oCImRenderer> pRenderer(m_oModule.CreateImRenderer());
    ASSERT_NE(pRenderer, nullptr);
    // At width 3 around y = 32.5 the line covers rows 31 to 33, so row 32, read below, is well
    // inside it and row 50 far away.
    oSImDrawState oState = ImTestState(3.0f);
    oState.m_bDepthTest = false;
    oState.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    const oCVec3 a(2.0f, 32.5f, 0.0f), b(62.0f, 32.5f, 0.0f);
    pRenderer->DrawLine(&a, &b, &oState);
    uint8_t au8[4] = {};
    glReadPixels(30, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_EQ(au8[0], 0) << "waiting in its batch";
    pRenderer->FlushBatches();
    glReadPixels(30, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_EQ(au8[0], 255);
    EXPECT_EQ(au8[2], 0);
    glReadPixels(30, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_EQ(au8[0], 0);
}

TEST_F(GlImRendererTest, SpheresDrawThroughTheQuadricOnlyWhileRenderingHasMadeIt)
{
    std::unique_ptr<oCImRenderer> pRenderer(m_oModule.CreateImRenderer());
    ASSERT_NE(pRenderer, nullptr);
    oSImDrawState oState = ImTestState(1.0f, false);
    oState.m_bDepthTest = false;
    oState.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oState.m_m4Transform.SetTranslation(oCVec3(32.0f, 32.0f, 0.0f));
    const auto CentreGreen = []
    {
        uint8_t au8[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return au8[1];
    };
    // Rendering stopped (or never started): no quadric, nothing drawn.
    oPlatformGluDeleteQuadrics();
    pRenderer->DrawSphereLocal(20.0f, &oState);
    EXPECT_EQ(CentreGreen(), 0);

    // The quadrics were deleted above because they are shared by the process and another test may
    // have left some. A second create call must keep the existing two instead of adding more.
    ASSERT_TRUE(oPlatformGluCreateQuadrics());
    EXPECT_EQ(oPlatformGluQuadricCount(), 2);
    EXPECT_TRUE(oPlatformGluCreateQuadrics()) << "the quadrics that exist are kept";
    EXPECT_EQ(oPlatformGluQuadricCount(), 2);
    // Deep enough that the sphere's front is not clipped.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 64.0, 0.0, 64.0, -100.0, 100.0);
    // No flush follows, since the sphere is drawn during the call. With radius 20 it would stick
    // out of the fixture's depth range of -1 to 1, hence the wider projection.
    pRenderer->DrawSphereLocal(20.0f, &oState);
    EXPECT_EQ(CentreGreen(), 255);
    oPlatformGluDeleteQuadrics();
    EXPECT_EQ(oPlatformGluQuadricCount(), 0);
    oPlatformGluDeleteQuadrics();
}

TEST_F(GlImRendererTest, KernelTriangleListsBlendTheirVertexColours)
{
    // A half-transparent red square as two triangles over black: half red
    // after the flush, black beside it.
    std::unique_ptr<oCImRenderer> pRenderer(m_oModule.CreateImRenderer());
    ASSERT_NE(pRenderer, nullptr);
    const oCVec3 av3Corners[6] = {oCVec3(8, 8, 0),  oCVec3(40, 8, 0),  oCVec3(40, 40, 0),
                                  oCVec3(8, 8, 0),  oCVec3(40, 40, 0), oCVec3(8, 40, 0)};
    oSVertex aVertices[6];
    for (int i = 0; i < 6; ++i)
    {
        aVertices[i].m_v3Position = av3Corners[i];
        aVertices[i].m_cColor = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
    }
    oIDebugDrawer& rDrawer = *pRenderer;
    // The count is in vertices, not triangles: 6 make the two halves of the square.
    rDrawer.DrawTriangleList(aVertices, 6, false, 1.0f);
    pRenderer->FlushBatches();
    uint8_t au8[4] = {};
    // This pixel lies on the diagonal the two triangles share. Blended once, it is 0.5 * 255,
    // about 128; if both triangles covered it, it would come out near 191.
    glReadPixels(24, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_NEAR(au8[0], 128, 3);
    EXPECT_EQ(au8[1], 0);
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_EQ(au8[0], 0);
}
