/*
 * Draws shapes through a renderer that records its primitive calls, then compares those calls with
 * geometry worked out by hand. A test sets up a state, draws, and reads m_vCalls directly or picks
 * one kind of primitive out by name with Calls. The recording grows with every draw, so loops
 * clear it before they draw again. With m_bRecordPolylines on, a connected stroke is recorded as
 * one Polyline; tests that leave it off count its LineWidth segments. The last test runs many of
 * the shapes on the null renderer instead, where there is no recording to compare.
 */
#include "Engine/Render/Gl/oCImRenderer.h"

#include "Kernel/Diagnostics/oDebugShapes.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCTruncatedCone.h"
#include "Kernel/Math/oSFrustum.h"
#include "Kernel/Math/oSVertex.h"
#include "Engine/Render/Gl/oCNullImRenderer.h"
#include "oCRecordingImRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A camera at the origin looking down -Z (its view axis points backwards).
class oCImRendererTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the recording and its flags start fresh
    // and only the camera has to be set here.
    void SetUp() override
    {
        m_oRenderer.m_v3CameraPosition = oCVec3(0.0f, 0.0f, 0.0f);
        m_oRenderer.m_v3CameraUp = oCVec3(0.0f, 1.0f, 0.0f);
        // The axis is the opposite of the looking direction, so a point at z = -10 lies 10 in
        // front and one at z = 5 lies behind. The billboard tests depend on this sign.
        m_oRenderer.m_v3CameraView = oCVec3(0.0f, 0.0f, 1.0f);
    }

    // False for NaN as well as for infinity, the usual results of dividing by a zero length.
    static bool IsFinite(const oCVec3& a_v3)
    {
        return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
    }
    // Compares component by component, so a failure shows which axis is off. A NaN fails too,
    // since no comparison with it holds. The line reported is the one in this helper, not the
    // caller's.
    static void ExpectNear(const oCVec3& a_v3Expected, const oCVec3& a_v3Actual, float a_fTolerance = 1e-4f)
    {
        EXPECT_NEAR(a_v3Expected.m_fX, a_v3Actual.m_fX, a_fTolerance);
        EXPECT_NEAR(a_v3Expected.m_fY, a_v3Actual.m_fY, a_fTolerance);
        EXPECT_NEAR(a_v3Expected.m_fZ, a_v3Actual.m_fZ, a_fTolerance);
    }

    oCRecordingImRenderer m_oRenderer;
};
} // namespace

// A world size is the side itself; otherwise the side grows with distance as 2 * size * 0.02 *
// distance, which keeps it constant on screen. At distance 10, size 3 gives 3 or 1.2, and size 0
// gives 1 or 0.4.
TEST_F(oCImRendererTest, BillboardSizes)
{
    struct oSCase
    {
        float m_fSize;
        bool m_bWorldSize;
        float m_fExpectedSide;
    };
    // P is 10 in front of the camera; a zero size counts as 1.
    const oSCase aCases[] = {{0.0f, true, 1.0f}, {0.0f, false, 2.0f * 0.02f * 10.0f}, {3.0f, true, 3.0f},
                             {3.0f, false, 2.0f * 3.0f * 0.02f * 10.0f}};
    for (const oSCase& rCase : aCases)
    {
        m_oRenderer.m_vCalls.clear();
        // Only the address of this variable matters. The state holds a pointer to the texture
        // pointer, so a null texture will do, and the recorded address is good only until this
        // iteration ends.
        oCTexture* pTexture = nullptr;
        const oCVec3 v3P(0.0f, 0.0f, -10.0f);
        const oCColor cColor(0.5f, 0.25f, 1.0f, 1.0f);
        m_oRenderer.DrawBillboard(&pTexture, &v3P, rCase.m_fSize, &cColor, rCase.m_bWorldSize);
        // An ASSERT, because the index 0 below would read past the end of an empty list.
        ASSERT_EQ(1u, m_oRenderer.m_vCalls.size());
        const oSImCall& rQuad = m_oRenderer.m_vCalls[0];
        ASSERT_EQ("Quad", rQuad.m_sOp);
        const float fHalf = rCase.m_fExpectedSide * 0.5f;
        // The corners run top left, top right, bottom right, bottom left as the camera sees them.
        // With side 3 the first is (-1.5, 1.5, -10); the quad faces the camera, so all four keep
        // the depth of P.
        ExpectNear(oCVec3(-fHalf, fHalf, -10.0f), rQuad.m_vPoints[0]);
        ExpectNear(oCVec3(fHalf, fHalf, -10.0f), rQuad.m_vPoints[1]);
        ExpectNear(oCVec3(fHalf, -fHalf, -10.0f), rQuad.m_vPoints[2]);
        ExpectNear(oCVec3(-fHalf, -fHalf, -10.0f), rQuad.m_vPoints[3]);
        // One UV pair per corner, in the same order, with (0, 0) at the top left.
        EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}), rQuad.m_vValues);
        EXPECT_TRUE(rQuad.m_oState.m_bAlphaTest);
        EXPECT_FALSE(rQuad.m_oState.m_bWireframe);
        EXPECT_EQ(&pTexture, rQuad.m_oState.m_ppTexture);
        EXPECT_EQ(0.25f, rQuad.m_cColor.m_fG);
    }
}

TEST_F(oCImRendererTest, BillboardBehindTheCameraDrawsNothing)
{
    const oCVec3 v3Behind(0.0f, 0.0f, 5.0f);
    const oCColor cWhite;
    m_oRenderer.DrawBillboard(nullptr, &v3Behind, 1.0f, &cWhite, true);
    EXPECT_TRUE(m_oRenderer.m_vCalls.empty());
}

// An arrow whose tip is almost at the camera, or which has no direction, must draw nothing. The
// diagonal cases run both ways along (1, 1, 1), because a helper axis parallel to the arrow would
// give a zero cross product and spoil the head.
TEST_F(oCImRendererTest, ArrowCases)
{
    struct oSCase
    {
        const char* m_szName;
        oCVec3 m_v3From;
        oCVec3 m_v3To;
        size_t m_uExpectedLines; // the 22-point polyline has 21 segments
    };
    const oSCase aCases[] = {
        {"tip 0.05 from the camera", {0, 0, -5}, {0, 0, -0.05f}, 0},
        {"from = to", {1, 2, -5}, {1, 2, -5}, 0},
        {"along X", {0, 0, -5}, {3, 0, -5}, 21},
        {"along (1, 1, 1)", {0, 0, -5}, {1, 1, -4}, 21},
        {"along -(1, 1, 1)", {1, 1, -4}, {0, 0, -5}, 21},
    };
    for (const oSCase& rCase : aCases)
    {
        m_oRenderer.m_vCalls.clear();
        m_oRenderer.DrawArrow(&rCase.m_v3From, &rCase.m_v3To, 1.0f, &oSImDrawState::Default);
        // m_bRecordPolylines is off here, so the single stroke arrives as separate segments in
        // drawing order, and the indices below follow that order.
        const auto vLines = m_oRenderer.Calls("LineWidth");
        EXPECT_EQ(rCase.m_uExpectedLines, vLines.size()) << rCase.m_szName;
        for (const oSImCall* pLine : vLines)
            for (const oCVec3& v3 : pLine->m_vPoints)
                EXPECT_TRUE(IsFinite(v3)) << rCase.m_szName;
        if (!vLines.empty())
        {
            // The shaft first, then the head's edges meet at the tip.
            ExpectNear(rCase.m_v3From, vLines[0]->m_vPoints[0]);
            ExpectNear(rCase.m_v3To, vLines[0]->m_vPoints[1]);
            // The head scales with the distance from the camera to the tip. For the tip (3, 0, -5)
            // that distance is about 5.831, so the head size is about 0.1166.
            const float fHead = (rCase.m_v3To - m_oRenderer.m_v3CameraPosition).Length() * 0.02f;
            const float fEdge = (vLines[1]->m_vPoints[1] - vLines[1]->m_vPoints[0]).Length();
            // The edge is the diagonal of a square with the head size as its side, as far back
            // along the shaft as it is outwards: about 0.165 for the X case.
            EXPECT_NEAR(std::sqrt(2.0f) * fHead, fEdge, 1e-4f) << rCase.m_szName;
        }
    }
}

// The vector d from eye to target sets both the direction and the size of the pyramid. A d
// parallel to Y leaves Y x d at zero, and a d of zero length has no direction, so these two need
// substitutes and have a case each.
TEST_F(oCImRendererTest, ViewPyramidCases)
{
    struct oSCase
    {
        const char* m_szName;
        oCVec3 m_v3Eye;
        oCVec3 m_v3Target;
        oCVec3 m_v3CornerA; // target + up v + right w
    };
    // 90 degrees: v = |d| tan 45 = |d|, w = 4/3 v.
    const oSCase aCases[] = {
        // Straight up: right = X, up = normalize(d x X) = -Z.
        {"straight up", {0, 0, 0}, {0, 5, 0}, {5.0f * 1.3333334f, 5, -5}},
        // target = eye: d becomes Y (length 1).
        {"target = eye", {2, 3, 4}, {2, 3, 4}, {2.0f + 1.3333334f, 3, 3}},
        // Level view along -Z: right = normalize(Y x d) = -X, up = normalize(right x d) = -Y.
        {"level", {0, 0, 0}, {0, 0, -2}, {-2.0f * 1.3333334f, -2, -2}},
    };
    for (const oSCase& rCase : aCases)
    {
        m_oRenderer.m_vCalls.clear();
        m_oRenderer.DrawViewPyramid(&rCase.m_v3Eye, &rCase.m_v3Target, 90.0f, &oSImDrawState::Default);
        const auto vLines = m_oRenderer.Calls("Line");
        // The lines from the eye to the corners come first, and the four rim lines start at index
        // 4.
        ASSERT_EQ(8u, vLines.size()) << rCase.m_szName;
        ExpectNear(rCase.m_v3Eye, vLines[0]->m_vPoints[0]);
        // Straight up, this is (0, 5, 0) + 5 * (0, 0, -1) + 6.667 * (1, 0, 0) = (6.667, 5, -5).
        // When target = eye only d is replaced: the base stays centred on the target, so y remains
        // 3.
        ExpectNear(rCase.m_v3CornerA, vLines[0]->m_vPoints[1]);
        // The rim closes: the last line ends where the first rim line starts.
        ExpectNear(vLines[4]->m_vPoints[0], vLines[7]->m_vPoints[1]);
    }
}

// A wire cone is one stroke of nine points and a base circle. The flag decides where the stroke
// goes between two rim points: through the base centre, which makes a cross on the base, or back
// through the apex, which makes spokes.
TEST_F(oCImRendererTest, ConeSpokesAndCross)
{
    m_oRenderer.m_bRecordPolylines = true;
    // The base centre is apex + axis * height = (0, 0, -2), and the rim radius is height *
    // tan(angle), about 1.093.
    const oCCone oCone(oCVec3(0, 0, 0), oCVec3(0, 0, -1), 2.0f, 0.5f);
    const oCVec3 v3Base(0, 0, -2);
    for (bool bApexSpokes : {false, true})
    {
        m_oRenderer.m_vCalls.clear();
        m_oRenderer.DrawCone(&oCone, &oSImDrawState::Default, bApexSpokes);
        const auto vPolylines = m_oRenderer.Calls("Polyline");
        ASSERT_EQ(1u, vPolylines.size());
        const std::vector<oCVec3>& rvPoints = vPolylines[0]->m_vPoints;
        ASSERT_EQ(9u, rvPoints.size());
        ExpectNear(bApexSpokes ? oCone.m_v3Apex : v3Base, rvPoints[2]);
        ExpectNear(bApexSpokes ? oCone.m_v3Apex : v3Base, rvPoints[6]);
        const float fRadius = 2.0f * std::tan(0.5f);
        // The odd indices are rim points. Measuring their distance from the base centre leaves
        // open where on the rim the stroke begins.
        for (int i : {1, 3, 5, 7})
            EXPECT_NEAR(fRadius, (rvPoints[i] - v3Base).Length(), 1e-5f);
        const auto vCircles = m_oRenderer.Calls("CircleAxes");
        ASSERT_EQ(1u, vCircles.size());
        ExpectNear(v3Base, vCircles[0]->m_vPoints[0]);
        EXPECT_NEAR(fRadius, vCircles[0]->m_vValues[0], 1e-5f);
    }
}

// Without wireframe the cone is cut into sixteen wedges, each a mesh of six vertices and two
// triangles. Vertex 0 is the base centre, 1 and 2 lie on the rim, and 3 is the apex.
TEST_F(oCImRendererTest, SolidConeDrawsSixteenTwoTriangleMeshes)
{
    oSImDrawState oSolid;
    oSolid.m_bWireframe = false;
    // Along Y: the reference axis becomes X.
    const oCCone oCone(oCVec3(1, 1, 1), oCVec3(0, 1, 0), 3.0f, 0.3f);
    m_oRenderer.DrawCone(&oCone, &oSolid, false);
    const auto vMeshes = m_oRenderer.Calls("MeshMatrix");
    ASSERT_EQ(16u, vMeshes.size());
    // About 0.928, measured around the base centre (1, 1, 1) + 3 * (0, 1, 0) = (1, 4, 1).
    const float fRadius = 3.0f * std::tan(0.3f);
    for (const oSImCall* pMesh : vMeshes)
    {
        EXPECT_EQ((std::vector<float>{6, 2}), pMesh->m_vValues);
        ExpectNear(oCVec3(1, 4, 1), pMesh->m_vPoints[0]);
        ExpectNear(oCone.m_v3Apex, pMesh->m_vPoints[3]);
        EXPECT_NEAR(fRadius, (pMesh->m_vPoints[1] - oCVec3(1, 4, 1)).Length(), 1e-4f);
    }
    // The last segment closes the rim where the first began.
    ExpectNear(vMeshes[0]->m_vPoints[2], vMeshes[15]->m_vPoints[1], 1e-4f);
}

TEST_F(oCImRendererTest, SpotConeJoinsBothCircles)
{
    m_oRenderer.m_bRecordPolylines = true;
    // The near circle has its own radius, 0.5, around the apex point. The far one has radius 4 *
    // tan(0.25), about 1.021, around (0, 2, 0) + 4 * (1, 0, 0) = (4, 2, 0); the near radius is not
    // added to it.
    const oCTruncatedCone oCone(0.5f, oCVec3(0, 2, 0), oCVec3(1, 0, 0), 4.0f, 0.25f);
    m_oRenderer.DrawSpotCone(&oCone, &oSImDrawState::Default, false);
    const auto vPolylines = m_oRenderer.Calls("Polyline");
    ASSERT_EQ(4u, vPolylines.size());
    for (const oSImCall* pLine : vPolylines)
    {
        // The joining lines run from the near circle, point 0, to the far circle, point 1.
        EXPECT_NEAR(0.5f, (pLine->m_vPoints[0] - oCone.m_v3Apex).Length(), 1e-5f);
        EXPECT_NEAR(4.0f * std::tan(0.25f), (pLine->m_vPoints[1] - oCVec3(4, 2, 0)).Length(), 1e-5f);
    }
    const auto vCircles = m_oRenderer.Calls("CircleAxes");
    ASSERT_EQ(2u, vCircles.size());
    // The circles come in the other order from the line ends: the near one is the second.
    EXPECT_FLOAT_EQ(0.5f, vCircles[1]->m_vValues[0]);
}

// Recorded points are in the space of their own piece, so the test sends them through the recorded
// matrix to see where they land. This shows that a piece's placement is combined with the caller's
// translation and doesn't replace it.
TEST_F(oCImRendererTest, CapsuleUnderATranslation)
{
    oSImDrawState oState;
    oState.m_m4Transform.SetTranslation(oCVec3(10, 20, 30));
    // The height 4 is measured between the ring centres, so around y = 20 the rings lie at 22 and
    // 18. The domes add the radius 0.5 beyond them, which puts the lowest point at 17.5.
    m_oRenderer.DrawCapsule(0.5f, 4.0f, &oState);

    // Two rings, four arcs, one body: every piece placed by its state.
    const auto vRings = m_oRenderer.Calls("CircleAxes");
    const auto vArcs = m_oRenderer.Calls("HalfCircleAxes");
    const auto vBodies = m_oRenderer.Calls("Cylinder");
    ASSERT_EQ(2u, vRings.size());
    ASSERT_EQ(4u, vArcs.size());
    ASSERT_EQ(1u, vBodies.size());
    ExpectNear(oCVec3(10, 22, 30), vRings[0]->m_oState.m_m4Transform.TransformPoint(vRings[0]->m_vPoints[0]));
    ExpectNear(oCVec3(10, 18, 30), vRings[1]->m_oState.m_m4Transform.TransformPoint(vRings[1]->m_vPoints[0]));
    // The lower dome bulges downwards.
    const oCVec3 v3LowTop = vArcs[2]->m_vPoints[0] + vArcs[2]->m_vPoints[1] * 0.5f;
    // Half a unit along the arc's first axis is the top of the dome. Landing at 17.5 and not at
    // 18.5 proves that the dome points away from the body.
    ExpectNear(oCVec3(10, 17.5f, 30), vArcs[2]->m_oState.m_m4Transform.TransformPoint(v3LowTop));
    // Radius, then the two end heights measured from the capsule's middle, so the body meets both
    // rings.
    EXPECT_EQ((std::vector<float>{0.5f, 2.0f, -2.0f}), vBodies[0]->m_vValues);
    // The end heights already place the body, so it keeps the caller's matrix unchanged.
    EXPECT_EQ(oState.m_m4Transform, vBodies[0]->m_oState.m_m4Transform);
}

TEST_F(oCImRendererTest, WireIcosahedronOnlyInWireframe)
{
    oSImDrawState oState;
    oState.m_bWireframe = false;
    m_oRenderer.DrawWireIcosahedron(&oState);
    EXPECT_TRUE(m_oRenderer.m_vCalls.empty());

    oState.m_bWireframe = true;
    oState.m_fLineWidth = 2.0f;
    m_oRenderer.DrawWireIcosahedron(&oState);
    const auto vLines = m_oRenderer.Calls("LineWidth");
    // Twelve corners with five edges each, every edge shared by two corners: 12 * 5 / 2 = 30.
    ASSERT_EQ(30u, vLines.size());
    for (const oSImCall* pLine : vLines)
    {
        // The edge length of an icosahedron whose corners lie at distance 1 from the centre, about
        // 1.0515.
        EXPECT_NEAR(2.0f * 0.5257311f, (pLine->m_vPoints[1] - pLine->m_vPoints[0]).Length(), 1e-5f);
        EXPECT_EQ(2.0f, pLine->m_vValues[0]);
    }
}

// The list isn't cleared between the two draws. The counts still hold because Calls filters by
// name, and edges and faces arrive as different primitives.
TEST_F(oCImRendererTest, OctahedronEdgesOrFaces)
{
    oSImDrawState oState;
    m_oRenderer.DrawOctahedron(&oState);
    // A state with nothing changed draws in wireframe, hence edges here.
    EXPECT_EQ(12u, m_oRenderer.Calls("LineWidth").size());
    oState.m_bWireframe = false;
    m_oRenderer.DrawOctahedron(&oState);
    const auto vMeshes = m_oRenderer.Calls("MeshMatrix");
    ASSERT_EQ(1u, vMeshes.size());
    // Six vertices for eight triangles: the faces share their corners, so the whole solid is one
    // mesh.
    EXPECT_EQ((std::vector<float>{6, 8}), vMeshes[0]->m_vValues);
}

// The two axes of the circle's plane have to be derived from the normal alone, and a reference
// direction parallel to the normal would make them zero. The normals therefore follow the diagonal
// at several lengths and in both directions, so the choice of reference can't depend on length or
// sign.
TEST_F(oCImRendererTest, CircleNormalsAlongTheFallbackDiagonalGiveUsableAxes)
{
    const float fInvRoot3 = 1.0f / std::sqrt(3.0f);
    const oCVec3 av3Normals[] = {{1, 1, 1}, {fInvRoot3, fInvRoot3, fInvRoot3}, {-2, -2, -2}, {0, 0, 1}};
    const oCVec3 v3Centre(1, 2, 3);
    for (const oCVec3& v3Normal : av3Normals)
    {
        m_oRenderer.m_vCalls.clear();
        m_oRenderer.DrawCircle(&v3Centre, 2.0f, &v3Normal, &oSImDrawState::Default);
        m_oRenderer.DrawHalfCircle(&v3Centre, 2.0f, &v3Normal, &oSImDrawState::Default);
        // Both shapes record centre, first axis and second axis in that order, so one loop can
        // check them together.
        ASSERT_EQ(2u, m_oRenderer.m_vCalls.size());
        for (const oSImCall& rCall : m_oRenderer.m_vCalls)
        {
            const oCVec3& v3Axis1 = rCall.m_vPoints[1];
            const oCVec3& v3Axis2 = rCall.m_vPoints[2];
            // Non-zero, so the back end can normalise them, and in the circle's plane.
            EXPECT_GT(v3Axis1.SquaredLength(), 1e-6f);
            EXPECT_GT(v3Axis2.SquaredLength(), 1e-6f);
            // Zero axes would pass these dot products as well, which is why the lengths are
            // checked first.
            EXPECT_NEAR(0.0f, oCVec3::Dot(v3Axis1, v3Normal), 1e-5f);
            EXPECT_NEAR(0.0f, oCVec3::Dot(v3Axis2, v3Normal), 1e-5f);
            EXPECT_NEAR(0.0f, oCVec3::Dot(v3Axis1, v3Axis2), 1e-4f);
        }
    }
}

TEST_F(oCImRendererTest, BoxesAreCheckedBeforeDrawing)
{
    // On X the minimum 1 is above the maximum 0, which makes the whole box invalid although Y and
    // Z are in order.
    const oCBox3 oInvalid(oCVec3(1, 0, 0), oCVec3(0, 1, 1));
    // Minimum equals maximum. Such a box has no extent but is valid and must still be drawn, so
    // the check has to accept equality.
    const oCBox3 oPoint(oCVec3(2, 2, 2), oCVec3(2, 2, 2));
    const oCMatrix4 m4;
    m_oRenderer.DrawBoxChecked(&oInvalid, &oSImDrawState::Default);
    m_oRenderer.DrawBoxMatrixChecked(&oInvalid, &m4, &oSImDrawState::Default);
    m_oRenderer.DrawBoxCornersChecked(&oInvalid, 0.1f, &oSImDrawState::Default);
    const oSImPlacedBox oPlaced{m4, oInvalid};
    // This call checks its box too, although its name doesn't say so.
    m_oRenderer.DrawObjectBox(&oPlaced, &oSImDrawState::Default);
    EXPECT_TRUE(m_oRenderer.m_vCalls.empty());

    m_oRenderer.DrawBoxChecked(&oPoint, &oSImDrawState::Default);
    const oSImPlacedBox oPlacedPoint{m4, oPoint};
    m_oRenderer.DrawObjectBox(&oPlacedPoint, &oSImDrawState::Default);
    m_oRenderer.DrawBoxCornersChecked(&oPoint, 0.1f, &oSImDrawState::Default);
    ASSERT_EQ(3u, m_oRenderer.m_vCalls.size());
    EXPECT_EQ("Box", m_oRenderer.m_vCalls[0].m_sOp);
    EXPECT_EQ("BoxMatrix", m_oRenderer.m_vCalls[1].m_sOp);
    EXPECT_EQ("BoxCorners", m_oRenderer.m_vCalls[2].m_sOp);
}

// A polyline joins neighbours, so n points give n - 1 segments. A line list takes points in pairs,
// so n points give n / 2 rounded down: with three points the last one is left over.
TEST_F(oCImRendererTest, PolylinesAndLineListsByPointCount)
{
    const oCVec3 av3Points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // Red has green 0 while the default state's colour has green 1, so the green channel alone
    // tells which of the two was used.
    const oCColor cRed(1, 0, 0, 1);
    struct oSCase
    {
        bool m_bLines;
        uint32_t m_uCount;
        size_t m_uExpected;
    };
    const oSCase aCases[] = {{false, 1, 0}, {false, 2, 1}, {false, 3, 2}, {true, 1, 0}, {true, 2, 1}, {true, 3, 1}};
    for (const oSCase& rCase : aCases)
    {
        m_oRenderer.m_vCalls.clear();
        const oSImPointList oList{rCase.m_uCount, av3Points};
        if (rCase.m_bLines)
            m_oRenderer.DrawLines(&oList, 3.0f, &cRed, &oSImDrawState::Default);
        else
            m_oRenderer.DrawPolyline(&oList, &oSImDrawState::Default);
        EXPECT_EQ(rCase.m_uExpected, m_oRenderer.m_vCalls.size()) << rCase.m_bLines << " " << rCase.m_uCount;
        // Line lists draw in their own width and colour, polylines in the state's.
        for (const oSImCall& rCall : m_oRenderer.m_vCalls)
        {
            // Value 0 is the line width: the argument 3 for line lists, the default state's 1 for
            // polylines.
            EXPECT_EQ(rCase.m_bLines ? 3.0f : 1.0f, rCall.m_vValues[0]);
            EXPECT_EQ(rCase.m_bLines ? 0.0f : 1.0f, rCall.m_cColor.m_fG);
        }
    }
}

TEST_F(oCImRendererTest, AxesAreRedGreenBlueArrows)
{
    m_oRenderer.m_bRecordPolylines = true;
    oCMatrix4 m4;
    // Keeps the arrow tips well away from the camera, since an arrow ending too close to it isn't
    // drawn. The Z tip, for example, lies at z = -8.
    m4.SetTranslation(oCVec3(0, 0, -10));
    m4.At(0, 0) = 3.0f; // a scaled axis still gives an arrow of the given length
    m_oRenderer.DrawAxes(&m4, 2.0f, 1.0f, &oSImDrawState::Default);
    const auto vArrows = m_oRenderer.Calls("Polyline");
    ASSERT_EQ(3u, vArrows.size());
    const oCColor acColors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i)
    {
        // Red and blue are enough to tell the three apart: (1, 0), (0, 0) and (0, 1).
        EXPECT_EQ(acColors[i].m_fR, vArrows[i]->m_cColor.m_fR);
        EXPECT_EQ(acColors[i].m_fB, vArrows[i]->m_cColor.m_fB);
        // The first segment is the shaft. If the X axis were used without normalising, its scale
        // of 3 would make it 6 long.
        EXPECT_NEAR(2.0f, (vArrows[i]->m_vPoints[1] - vArrows[i]->m_vPoints[0]).Length(), 1e-5f);
    }
}

TEST_F(oCImRendererTest, FrustumCornersJoinedInOnePolyline)
{
    m_oRenderer.m_bRecordPolylines = true;
    oSFrustum oFrustum;
    oFrustum.m_fNear = 1.0f;
    oFrustum.m_fFar = 2.0f;
    oFrustum.m_fAspect = 2.0f;
    oFrustum.m_fFovY = 2.0f * std::atan(0.5f); // half height 0.5 at distance 1
    m_oRenderer.DrawFrustum(&oFrustum, &oSImDrawState::Default);
    const auto vLines = m_oRenderer.Calls("Polyline");
    ASSERT_EQ(1u, vLines.size());
    // A box has 12 edges and three of them meet at each of its 8 corners, so one unbroken stroke
    // over all of them has to repeat at least three. That makes 15 segments, or 16 points.
    ASSERT_EQ(16u, vLines[0]->m_vPoints.size());
    // At distance 1 the half height is 0.5 and the aspect 2 makes the half width 1. Both double at
    // distance 2, so far corners lie at 2 and 1 from the axis. The frustum opens along +Z.
    ExpectNear(oCVec3(1.0f, 0.5f, 1.0f), vLines[0]->m_vPoints[0]);
    ExpectNear(oCVec3(-2.0f, -1.0f, 2.0f), vLines[0]->m_vPoints[7]); // c6
}

TEST_F(oCImRendererTest, TwoDimensionalShapesLieAtZeroDepth)
{
    const oCVec2 v2A(1, 2), v2B(5, 7);
    oCTexture* pTexture = nullptr;
    m_oRenderer.DrawRect2d(&v2A, &v2B, 3, &oSImDrawState::Default);
    const auto vEdges = m_oRenderer.Calls("Line");
    ASSERT_EQ(4u, vEdges.size());
    ExpectNear(oCVec3(5, 2, 0), vEdges[0]->m_vPoints[1]);
    // The fourth edge returns to v2A and closes the outline.
    ExpectNear(oCVec3(1, 2, 0), vEdges[3]->m_vPoints[1]);

    const float afUv[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    m_oRenderer.DrawTexturedRect2dUv(&v2A, &v2B, &pTexture, afUv, &oSImDrawState::Default);
    // The four edges are still in the list, so the quad is the last entry.
    const oSImCall& rQuad = m_oRenderer.m_vCalls.back();
    // The quad starts at the smallest x with the largest y and ends at v2A. The UV pairs keep the
    // caller's order, so (0, 1) belongs to (1, 7) and (6, 7) to (1, 2).
    ExpectNear(oCVec3(1, 7, 0), rQuad.m_vPoints[0]);
    ExpectNear(oCVec3(1, 2, 0), rQuad.m_vPoints[3]);
    EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}), rQuad.m_vValues);
    // The caller passed the default state, so these settings come from the draw itself: it ignores
    // depth, blends, and is filled even though the default is wireframe.
    EXPECT_FALSE(rQuad.m_oState.m_bDepthTest);
    EXPECT_FALSE(rQuad.m_oState.m_bDepthWrite);
    EXPECT_TRUE(rQuad.m_oState.m_bAlphaBlend);
    EXPECT_FALSE(rQuad.m_oState.m_bWireframe);
    EXPECT_EQ(&pTexture, rQuad.m_oState.m_ppTexture);
}

TEST_F(oCImRendererTest, FlatArrowOutline)
{
    m_oRenderer.m_bRecordPolylines = true;
    // Half the shaft width 2 gives y = 1, half the head width 4 gives y = 2, and the head length 3
    // starts the head at x = 10 - 3 = 7.
    m_oRenderer.DrawFlatArrow2d(oCVec2(0, 0), oCVec2(10, 0), oCColor(0, 1, 0, 1), 2.0f, 4.0f, 3.0f);
    const auto vLines = m_oRenderer.Calls("Polyline");
    ASSERT_EQ(1u, vLines.size());
    const std::vector<oCVec3>& rv = vLines[0]->m_vPoints;
    // Seven corners, with the first repeated at the end to close the outline.
    ASSERT_EQ(8u, rv.size());
    // side = normalize(Z x X) = Y.
    ExpectNear(oCVec3(0, 1, 0), rv[0]);
    ExpectNear(oCVec3(7, 1, 0), rv[1]);
    ExpectNear(oCVec3(7, 2, 0), rv[2]);
    ExpectNear(oCVec3(10, 0, 0), rv[3]);
    ExpectNear(rv[0], rv[7]);
    EXPECT_EQ(1.0f, vLines[0]->m_cColor.m_fG);
}

TEST_F(oCImRendererTest, StarIsASphereAndEighteenSpokes)
{
    const oCVec3 v3P(1, 1, 1);
    const oCColor cBlue(0, 0, 1, 1);
    m_oRenderer.DrawStar(&v3P, &cBlue, 0.5f, 2.0f, &oSImDrawState::Default);
    ASSERT_EQ(1u, m_oRenderer.Calls("SphereMatrix").size());
    EXPECT_EQ(18u, m_oRenderer.Calls("LineWidth").size());
}

// Shapes requested through the kernel's drawing interface take plain values where the renderer's
// own calls take pointers and a state. They must end in the same primitives, with width and colour
// carried over.
TEST_F(oCImRendererTest, KernelDebugShapesReachTheRenderer)
{
    m_oRenderer.DrawLine(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCColor(1, 0, 0, 1), 4.0f);
    ASSERT_EQ(1u, m_oRenderer.m_vCalls.size());
    EXPECT_EQ("LineWidth", m_oRenderer.m_vCalls[0].m_sOp);
    EXPECT_EQ(4.0f, m_oRenderer.m_vCalls[0].m_vValues[0]);
    EXPECT_EQ(0.0f, m_oRenderer.m_vCalls[0].m_cColor.m_fG);

    oDrawDebugArrow(m_oRenderer, oCVec3(0, 0, -5), oCVec3(0, 0, -8), oCVec3(0, 1, 0), oCColor(1, 1, 0, 1), 0.5f, 1.0f,
                    1.0f);
    EXPECT_EQ(8u, m_oRenderer.m_vCalls.size()); // the outline's seven segments after the line

    // The kernel's arc is the renderer's own arc, its axes normalised, no
    // spokes; it answers 0.
    m_oRenderer.m_vCalls.clear();
    oSDebugArc oArc;
    oArc.m_fRadius = 2.0f;
    oArc.m_fStartAngle = -0.5f;
    oArc.m_fEndAngle = 0.75f;
    oArc.m_v3Centre = oCVec3(1, 2, -6);
    // The axes have lengths 3 and 0.5 on purpose. They must be recorded at length 1, so that the
    // radius alone sets the size of the arc.
    oArc.m_v3FirstAxis = oCVec3(3, 0, 0);
    oArc.m_v3SecondAxis = oCVec3(0, 0, 0.5f);
    EXPECT_EQ(0, m_oRenderer.DrawArcShape(oArc, oCColor(0, 1, 0, 1)));
    const std::vector<const oSImCall*> vArcs = m_oRenderer.Calls("Arc");
    ASSERT_EQ(1u, vArcs.size());
    EXPECT_EQ(1u, m_oRenderer.m_vCalls.size());
    EXPECT_EQ((std::vector<oCVec3>{oCVec3(1, 2, -6), oCVec3(1, 0, 0), oCVec3(0, 0, 1)}), vArcs[0]->m_vPoints);
    // Radius, start angle, end angle, and 0 for no spokes.
    EXPECT_EQ((std::vector<float>{2.0f, -0.5f, 0.75f, 0.0f}), vArcs[0]->m_vValues);
    EXPECT_EQ(1.0f, vArcs[0]->m_cColor.m_fG);
    EXPECT_EQ(0.0f, vArcs[0]->m_cColor.m_fR);
}

TEST_F(oCImRendererTest, KernelTrianglesPolygonsAndLabels)
{
    // Triangle lists become one mesh in a blended, filled state (the depth
    // switch and width as given); the vertices keep their own colours.
    oSVertex aVertices[4];
    aVertices[0].m_v3Position = oCVec3(0, 0, 0);
    aVertices[1].m_v3Position = oCVec3(1, 0, 0);
    aVertices[2].m_v3Position = oCVec3(0, 0, 1);
    aVertices[0].m_cColor = oCColor(1, 0, 0, 0.5f);
    // Going through the interface type makes the calls below the ones that kernel code would make.
    oIDebugDrawer& rDrawer = m_oRenderer;
    // Four vertices hold one whole triangle, and the fourth vertex is dropped. The next call has
    // two, too few for a triangle, so it records nothing and the list stays at one call.
    rDrawer.DrawTriangleList(aVertices, 4, true, 3.0f);
    rDrawer.DrawTriangleList(aVertices, 2, false, 1.0f);
    ASSERT_EQ(1u, m_oRenderer.m_vCalls.size());
    const oSImCall& rMesh = m_oRenderer.m_vCalls[0];
    EXPECT_EQ("MeshMatrix", rMesh.m_sOp);
    // Vertex count, then triangle count.
    EXPECT_EQ(3.0f, rMesh.m_vValues[0]);
    EXPECT_EQ(1.0f, rMesh.m_vValues[1]);
    EXPECT_TRUE(rMesh.m_oState.m_bAlphaBlend);
    EXPECT_FALSE(rMesh.m_oState.m_bWireframe);
    EXPECT_TRUE(rMesh.m_oState.m_bDepthWrite);
    EXPECT_EQ(3.0f, rMesh.m_oState.m_fLineWidth);
    // The state stays white because the colours travel with the vertices.
    EXPECT_TRUE(rMesh.m_oState.m_cColor == oCColor(1, 1, 1, 1));

    // Polygons in the colour and width, filled or wire; labels in the
    // default font.
    m_oRenderer.m_vCalls.clear();
    const oCVec3 av3Points[3] = {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 1)};
    rDrawer.DrawConvexPolygon(av3Points, 3, oCColor(0, 1, 0, 1), 2.0f, true);
    rDrawer.DrawConvexPolygon(av3Points, 3, oCColor(0, 1, 0, 1), 2.0f, false);
    rDrawer.DrawLabel("=4m", oCVec3(0, 1, 0), 0.5f, oCColor(1, 0, 0, 1));
    ASSERT_EQ(3u, m_oRenderer.m_vCalls.size());
    EXPECT_EQ("Polygon", m_oRenderer.m_vCalls[0].m_sOp);
    EXPECT_EQ(3u, m_oRenderer.m_vCalls[0].m_vPoints.size());
    // The last argument asks for a fill, the opposite sense of m_bWireframe, so true is recorded
    // as false.
    EXPECT_FALSE(m_oRenderer.m_vCalls[0].m_oState.m_bWireframe);
    EXPECT_TRUE(m_oRenderer.m_vCalls[1].m_oState.m_bWireframe);
    EXPECT_EQ(2.0f, m_oRenderer.m_vCalls[1].m_oState.m_fLineWidth);
    EXPECT_TRUE(m_oRenderer.m_vCalls[1].m_oState.m_cColor == oCColor(0, 1, 0, 1));
    EXPECT_EQ("Text3dColorDefaultFont", m_oRenderer.m_vCalls[2].m_sOp);
    EXPECT_EQ(0.5f, m_oRenderer.m_vCalls[2].m_vValues[0]);
}

// A plain TEST without the fixture, so no camera is set up. Apart from the identity check nothing
// is compared: the test passes if every call returns.
TEST(oCNullImRenderer, BuiltShapesEndInNothing)
{
    // Every shape, drawn on the null renderer with an unset camera, returns
    // without touching anything (the sanitizers watch the arithmetic).
    oCNullImRenderer& rNull = oCNullImRenderer::GetNullRenderer();
    // Repeated calls must give the same shared instance.
    EXPECT_EQ(&rNull, &oCNullImRenderer::GetNullRenderer());
    const oCVec3 v3A(0, 0, -5), v3B(1, 1, -4);
    const oCVec2 v2A(0, 0), v2B(1, 1);
    const oCColor cWhite;
    const oCMatrix4 m4;
    const oCCone oCone(v3A, oCVec3(0, 1, 0), 1.0f, 0.3f);
    const oCTruncatedCone oSpot(0.2f, v3A, oCVec3(1, 0, 0), 1.0f, 0.3f);
    oSImDrawState oSolid;
    // Sends the cone and the octahedron below down their filled paths, while the other shapes use
    // the default wireframe.
    oSolid.m_bWireframe = false;
    rNull.DrawSphere(&v3A, 1.0f, &oSImDrawState::Default);
    rNull.DrawCircle(&v3A, 1.0f, &v3B, &oSImDrawState::Default);
    rNull.DrawArrow(&v3A, &v3B, 1.0f, &oSImDrawState::Default);
    rNull.DrawAxes(&m4, 1.0f, 1.0f, &oSImDrawState::Default);
    rNull.DrawCapsule(1.0f, 2.0f, &oSImDrawState::Default);
    rNull.DrawCone(&oCone, &oSolid, false);
    rNull.DrawSpotCone(&oSpot, &oSImDrawState::Default, false);
    rNull.DrawViewPyramid(&v3A, &v3B, 60.0f, &oSImDrawState::Default);
    rNull.DrawBillboard(nullptr, &v3A, 1.0f, &cWhite, true);
    rNull.DrawTexturedRect2d(&v2A, &v2B, nullptr, &oSImDrawState::Default);
    rNull.DrawWireIcosahedron(&oSImDrawState::Default);
    rNull.DrawOctahedron(&oSolid);
    rNull.DrawIcon(nullptr, &v3A, 1.0f, 2, true);
    rNull.FlushBatches();
}
