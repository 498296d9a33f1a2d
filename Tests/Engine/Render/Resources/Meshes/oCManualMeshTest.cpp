/*
 * Checks a procedural mesh from creation to process exit: its scene node, geometry and device
 * buffer, the vertices each shape builder writes, and the saved form of the settings those
 * builders read. The fixture creates one mesh under a graph root; a test calls a builder, then
 * reads the resulting vertices and triangles straight from the buffer's first part. Each build
 * replaces the previous shape, so tests can run several in a row on the same mesh. The settings
 * tests need no mesh and go through the reflection and load/save code instead. The last test runs
 * in a child process, because it observes what happens while static objects are torn down.
 */
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
// Member order matters. m_oRoot is a reference taken from m_oGraph, so the graph must be declared
// before it, and m_oMesh comes last so that it is destroyed before the graph that holds its node.
class oCManualMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
        // Destroy must also cope with a Create that did not succeed.
        ASSERT_TRUE(m_oMesh.Create(&m_oRoot, nullptr));
    }
    void TearDown() override
    {
        // The mesh lets go of its resources before the libraries are released. Some tests have
        // already called Destroy by then, so this relies on a second call doing nothing.
        m_oMesh.Destroy();
        oReleaseMeshResourceLibraries();
    }
    // Neither accessor checks for null, so both hold only between a successful Create and Destroy.
    // They return references into the live buffer: read a vertex again after each build instead of
    // keeping the reference, since a build may replace the storage.
    oSTriangleMesh& Shape() { return *m_oMesh.GetMeshBuffer()->m_oParts.m_vParts[0].m_pMesh; }
    const oSVertex& Vertex(uint32_t a_u) { return Shape().m_vVertices[a_u]; }

    oCMeshRecordingRenderModule m_oModule;
    oCSceneGraph m_oGraph;
    oC3dRootNode& m_oRoot = m_oGraph.GetRoot();
    oCManualMesh m_oMesh;
};

// The tolerance is absolute, 1e-4 per component, which suits the small coordinates used here but
// would be too tight for floats in the thousands. The checks are not fatal, so one call can report
// up to three wrong components.
void ExpectNear(const oCVec3& a_v3Expected, const oCVec3& a_v3Actual, const char* a_pWhat)
{
    EXPECT_NEAR(a_v3Expected.m_fX, a_v3Actual.m_fX, 1e-4f) << a_pWhat;
    EXPECT_NEAR(a_v3Expected.m_fY, a_v3Actual.m_fY, 1e-4f) << a_pWhat;
    EXPECT_NEAR(a_v3Expected.m_fZ, a_v3Actual.m_fZ, 1e-4f) << a_pWhat;
}
} // namespace

TEST_F(oCManualMeshTest, CreateBuildsTheChainHiddenUnderTheParent)
{
    ASSERT_NE(nullptr, m_oMesh.GetNode());
    EXPECT_EQ(&m_oRoot, m_oMesh.GetNode()->GetParent());
    // Create puts the node under its parent but leaves it disabled, so nothing enters the scene
    // until Show is called.
    EXPECT_FALSE(m_oMesh.GetNode()->IsEnabled());
    EXPECT_FALSE(m_oMesh.GetNode()->IsInScene());
    ASSERT_NE(nullptr, m_oMesh.GetGraphicObject());
    EXPECT_EQ(m_oMesh.GetNode(), m_oMesh.GetGraphicObject()->GetNode());
    EXPECT_EQ(m_oMesh.GetGeometry(), m_oMesh.GetGraphicObject()->GetGeometry());
    // Fatal because the next line indexes element 0.
    ASSERT_EQ(1u, m_oMesh.GetGeometry()->m_vpMeshes.Count());
    EXPECT_EQ(m_oMesh.GetMesh(), m_oMesh.GetGeometry()->m_vpMeshes[0].Get());
    EXPECT_EQ(m_oMesh.GetMeshBuffer(), m_oMesh.GetMesh()->m_pMeshBuffer.Get());
    // The material source held none.
    EXPECT_EQ(nullptr, m_oMesh.GetMesh()->m_pMaterial.Get());
    // The buffer was made on the device at once.
    EXPECT_EQ(1u, m_oMesh.GetMeshBuffer()->m_uApiObjectCreated);

    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    // Null is a valid argument and leaves the mesh without a material, the same state that Create
    // gave it from a null source.
    m_oMesh.SetMaterial(nullptr);
    EXPECT_EQ(nullptr, m_oMesh.GetMesh()->m_pMaterial.Get());
    m_oMesh.SetMaterial(pMaterial.Get());
    EXPECT_EQ(pMaterial.Get(), m_oMesh.GetMesh()->m_pMaterial.Get());
}

TEST_F(oCManualMeshTest, ShowHideAndBoundsFollowTheNode)
{
    const oCVec2 av2Points[3] = {{1.0f, 0.0f}, {0.0f, 2.0f}, {-1.0f, 0.0f}};
    oCGraphic3dObject* pObject = m_oMesh.GetGraphicObject();
    // A copy, not a reference, so it still holds the old box after the build and can show that
    // nothing changed.
    const oCBox3 b3Before = pObject->m_b3LocalBounds;
    m_oMesh.BuildFan(av2Points, 3, 2.0f);
    // Hidden: the bounds are not refreshed.
    EXPECT_EQ(b3Before.m_v3Min.m_fX, pObject->m_b3LocalBounds.m_v3Min.m_fX);
    EXPECT_EQ(b3Before.m_v3Max.m_fZ, pObject->m_b3LocalBounds.m_v3Max.m_fZ);
    m_oMesh.Show();
    EXPECT_TRUE(m_oMesh.GetNode()->IsEnabled());
    EXPECT_TRUE(m_oMesh.GetNode()->IsInScene());
    // A fan point (x, y) becomes the position (x, 0, y). The smallest X of the three points is -1
    // and the largest Y is 2, so the box ends at X -1 and Z 2.
    EXPECT_EQ(-1.0f, pObject->m_b3LocalBounds.m_v3Min.m_fX);
    EXPECT_EQ(2.0f, pObject->m_b3LocalBounds.m_v3Max.m_fZ);
    // Shown: a new shape refreshes the bounds at once.
    const oCVec2 av2Wider[3] = {{5.0f, 0.0f}, {0.0f, 2.0f}, {-1.0f, 0.0f}};
    m_oMesh.BuildFan(av2Wider, 3, 2.0f);
    EXPECT_EQ(5.0f, pObject->m_b3LocalBounds.m_v3Max.m_fX);
    // Show on a shown mesh does nothing.
    pObject->m_bBoundsDirty = false;
    // The flag was cleared by hand just before, so a repeated Show that refreshed the bounds would
    // be seen setting it again.
    m_oMesh.Show();
    EXPECT_FALSE(pObject->m_bBoundsDirty);
    m_oMesh.Hide();
    EXPECT_FALSE(m_oMesh.GetNode()->IsEnabled());
    EXPECT_FALSE(m_oMesh.GetNode()->IsInScene());
    // After Hide the mesh counts as hidden again, so this Show takes the full path and marks the
    // bounds dirty, unlike the repeated call above.
    m_oMesh.Show();
    EXPECT_TRUE(pObject->m_bBoundsDirty);
}

TEST_F(oCManualMeshTest, DestroyIsSafeTwiceAndBeforeCreate)
{
    m_oMesh.Destroy();
    // Destroy must take the node out of the graph as well as drop the mesh's own pointers; a node
    // left under the root would show up here.
    EXPECT_TRUE(m_oRoot.GetChildren().IsEmpty());
    EXPECT_EQ(nullptr, m_oMesh.GetMeshBuffer());
    m_oMesh.Destroy();
    oCManualMesh oNever;
    // With no Create there is no node and no buffer, so this call and the ones below must each
    // return before touching either.
    oNever.Destroy();
    // Shapes and bounds of a mesh never created do nothing.
    oNever.BuildArrow(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), 1.0f);
    oNever.Show();
    oNever.RefreshBounds();
    EXPECT_EQ(nullptr, oNever.GetNode());
}

TEST_F(oCManualMeshTest, CreateForgetsWhatAListenerDeletedAndDestroyLeavesItAlone)
{
    // A listener told of the mesh's object acts on it, on its node or on the
    // graph while Create runs; Destroy after it must neither use nor delete
    // a second time what went, nor leave behind what still stands.
    struct oSCase
    {
        // The three flags are what Create returns, then whether the mesh still holds its node and
        // its object afterwards. Deleting only the object is the mixed case: Create answers false,
        // yet the node still stands and Destroy has to remove it.
        const char* m_pWhat;
        bool m_bAnswer;
        bool m_bNodeStands;
        bool m_bObjectStands;
    };
    const oSCase aCases[] = {
        {"removes the node from its parent", true, true, true},
        {"adds another object to the node", true, true, true},
        {"deletes the object", false, true, false},
        {"deletes the node", false, false, false},
        {"rebuilds the node in its storage", false, false, false},
        {"destroys the graph", false, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pWhat;
        // A raw pointer, because one case deletes the graph from inside the listener. The lambda
        // captures it by reference and sets it to null, which keeps the checks and the delete at
        // the end of the loop from using a graph that is gone.
        auto* pGraph = new oCSceneGraph();
        oI3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject)
        {
            // The node is read from the object before any branch runs, since some branches delete
            // one or the other.
            oI3dGraphNode* pNode = a_rObject.GetNode();
            if (sWhat == "removes the node from its parent")
                EXPECT_TRUE(pNode->RemoveFromParent());
            else if (sWhat == "adds another object to the node")
                EXPECT_NE(nullptr, pNode->AttachObject(new oCGraphic3dObject()));
            else if (sWhat == "deletes the object")
                delete &a_rObject;
            else if (sWhat == "deletes the node")
                delete pNode;
            else if (sWhat == "rebuilds the node in its storage")
                pRebuilt = oRebuildNodeInItsStorage(pNode);
            else
            {
                delete pGraph;
                pGraph = nullptr;
            }
        };
        pGraph->AddListener(&oListener, &oSActAtAttach::Hear);
        oCManualMesh oMesh;
        // Create runs the listener in the middle of its own work, so whatever it stored before the
        // attach may be gone when control comes back.
        EXPECT_EQ(rCase.m_bAnswer, oMesh.Create(&pGraph->GetRoot(), nullptr)) << sWhat;
        EXPECT_EQ(rCase.m_bNodeStands, oMesh.GetNode() != nullptr) << sWhat;
        EXPECT_EQ(rCase.m_bObjectStands, oMesh.GetGraphicObject() != nullptr) << sWhat;
        // The rebuilt node is not the one the mesh made, even though it reuses that storage.
        // Comparing addresses alone could take it for the old node, and Destroy would then delete
        // something the mesh does not own.
        if (pRebuilt)
            EXPECT_NE(pRebuilt, oMesh.GetNode()) << sWhat;
        oMesh.Destroy();
        oMesh.Destroy();
        EXPECT_EQ(nullptr, oMesh.GetNode()) << sWhat;
        // In the case where the listener took the node away from its parent, the root is empty
        // anyway; in the cases where the node stayed attached, this shows that Destroy removed it.
        if (pGraph)
            EXPECT_TRUE(pGraph->GetRoot().GetChildren().IsEmpty()) << sWhat;
        // The test owns the rebuilt node, so it deletes it here; in the other cases the pointer is
        // null and the delete does nothing. The graph goes while the listener registered with it
        // is still in scope.
        delete pRebuilt;
        delete pGraph;
    }
}

TEST_F(oCManualMeshTest, FanOfThreePoints)
{
    const oCVec2 av2Points[3] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    m_oMesh.BuildFan(av2Points, 3, 1.0f);
    oSTriangleMesh& rMesh = Shape();
    // Three points plus one centre vertex, which is stored last, at index 3. Each triangle is
    // centre, point i, point i + 1, and the last one wraps round to point 0, giving {3, 2, 0}.
    ASSERT_EQ(4u, rMesh.GetNbVertices());
    ASSERT_EQ(3u, rMesh.GetNbTriangles());
    const uint32_t aauTriangles[3][3] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 0}};
    for (uint32_t t = 0; t < 3; ++t)
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_EQ(aauTriangles[t][c], rMesh.m_vTriangles[t].m_au32[c]);
    ExpectNear(oCVec3(0.0f, 0.0f, 1.0f), Vertex(1).m_v3Position, "point 1");
    // Point 1 is (0, 1): its zero X lands in the middle of the texture, U 0.5, and its Y of 1
    // reaches the edge, V 1. The centre has U 0.5 too.
    EXPECT_FLOAT_EQ(0.5f, Vertex(1).m_v2TexCoord.m_fX);
    EXPECT_FLOAT_EQ(1.0f, Vertex(1).m_v2TexCoord.m_fY);
    EXPECT_FLOAT_EQ(0.5f, Vertex(3).m_v2TexCoord.m_fX);
    ExpectNear(oCVec3(0.0f, 1.0f, 0.0f), Vertex(2).m_v3Normal, "normal");
    EXPECT_EQ(1.0f, Vertex(0).m_cColor.m_fA);
    // The buffer was marked changed and went up again.
    EXPECT_EQ(4u, m_oMesh.GetMeshBuffer()->m_uUploadedVertexCount);
    // Every vertex takes the colour; positions stay.
    m_oMesh.SetVertexColor(oCColor(0.0f, 0.5f, 0.0f, 0.25f));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(0.25f, Vertex(i).m_cColor.m_fA);
    ExpectNear(oCVec3(0.0f, 0.0f, 1.0f), Vertex(1).m_v3Position, "point 1 kept");
}

// The fan writes its own bounds as it builds: they are the buffer's pass
// over the vertices, the centre included, for any points (none, far ones, a
// NaN among them).
TEST_F(oCManualMeshTest, FanBoundsAreThoseOfItsVertices)
{
    const float fNaN = std::nanf("");
    const std::vector<std::vector<oCVec2>> vvCases = {
        {{3.0f, 4.0f}, {5.0f, 6.0f}, {7.0f, 9.0f}},
        {{-2.0f, 1.0f}, {0.5f, -8.0f}, {4.0f, 0.25f}, {-1.0f, -1.0f}},
        {{1.0f, 1.0f}, {fNaN, 2.0f}, {-3.0f, fNaN}},
        {},
    };
    for (const std::vector<oCVec2>& rvPoints : vvCases)
    {
        // For the empty case data() may be null, so BuildFan must not read a point when the count
        // is 0.
        m_oMesh.BuildFan(rvPoints.data(), uint32_t(rvPoints.size()), 2.0f);
        oCMeshBuffer* pBuffer = m_oMesh.GetMeshBuffer();
        oCBox3 b3Computed;
        pBuffer->m_oParts.ComputeBounds(b3Computed);
        // The boxes are compared byte by byte, so the fan's shortcut has to match the full pass
        // exactly, without a tolerance. A float comparison would fail on a NaN even if both boxes
        // held the same one.
        EXPECT_EQ(std::memcmp(&b3Computed, &pBuffer->m_b3Bounds, sizeof(oCBox3)), 0) << rvPoints.size() << " points";
        EXPECT_FALSE(pBuffer->m_bFixedBounds);
    }
    // A buffer whose bounds are fixed keeps them.
    oCMeshBuffer* pBuffer = m_oMesh.GetMeshBuffer();
    // Bounds set far larger than the fan make the check clear: had the build written its own, the
    // minimum X would be -1 and not -100.
    pBuffer->m_bFixedBounds = true;
    pBuffer->m_b3Bounds = oCBox3(oCVec3(-100.0f, -100.0f, -100.0f), oCVec3(100.0f, 100.0f, 100.0f));
    const oCVec2 av2Points[3] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    m_oMesh.BuildFan(av2Points, 3, 1.0f);
    EXPECT_EQ(-100.0f, pBuffer->m_b3Bounds.m_v3Min.m_fX);
    EXPECT_TRUE(pBuffer->m_bFixedBounds);
    pBuffer->m_bFixedBounds = false;
}

TEST_F(oCManualMeshTest, RibbonTurnsMoveTheSidePoints)
{
    // A right-angle turn at P1: incoming +z, outgoing +x.
    const oCVec3 av3Points[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}};
    const float fWidth = 1.0f;
    m_oMesh.BuildPolylineRibbon(av3Points, 3, oCColor(1.0f, 0.0f, 0.0f, 1.0f), fWidth, 2.0f, false);
    // Two vertices per point and two triangles per segment: 3 points give 6 vertices, 2 segments
    // give 4 triangles.
    ASSERT_EQ(6u, Shape().GetNbVertices());
    ASSERT_EQ(4u, Shape().GetNbTriangles());
    // Side of +z is (-1, 0, 0): first = P - s w/2, second = P + s w/2.
    ExpectNear(oCVec3(0.5f, 0.0f, 0.0f), Vertex(0).m_v3Position, "first at P0");
    ExpectNear(oCVec3(-0.5f, 0.0f, 0.0f), Vertex(1).m_v3Position, "second at P0");
    // At P1 each side point moves by tan(45 degrees) * w along the incoming direction.
    const float fMoveFirst = Vertex(2).m_v3Position.m_fZ - 4.0f;
    const float fMoveSecond = Vertex(3).m_v3Position.m_fZ - 4.0f;
    // Half of the 90 degree turn is 45 degrees, whose tangent is 1, so with width 1 the two side
    // points of P1 shift by 1 along Z in opposite directions: one ends at Z 3, the other at Z 5.
    // The check leaves open which is which.
    EXPECT_NEAR(fWidth, std::fabs(fMoveFirst), 1e-4f);
    EXPECT_NEAR(-fMoveFirst, fMoveSecond, 1e-4f);
    // U: summed length / U length; first V 1, second V 0.
    EXPECT_FLOAT_EQ(2.0f, Vertex(2).m_v2TexCoord.m_fX);
    // P1 lies 4 along the path and P2 lies 8 along it; divided by the U length of 2, that gives 2
    // and 4.
    EXPECT_FLOAT_EQ(4.0f, Vertex(4).m_v2TexCoord.m_fX);
    EXPECT_EQ(1.0f, Vertex(2).m_v2TexCoord.m_fY);
    EXPECT_EQ(0.0f, Vertex(3).m_v2TexCoord.m_fY);
    EXPECT_EQ(1.0f, Vertex(5).m_cColor.m_fR);

    // A straight continuation moves nothing; the swap flag swaps U and V.
    const oCVec3 av3Straight[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 3.0f}};
    m_oMesh.BuildPolylineRibbon(av3Straight, 3, oCColor(), 2.0f, 1.0f, true);
    // Width 2 puts each side 1 away from the line. The direction does not change at the middle
    // point, so Z stays exactly at that point's 1.
    ExpectNear(oCVec3(1.0f, 0.0f, 1.0f), Vertex(2).m_v3Position, "straight first");
    ExpectNear(oCVec3(-1.0f, 0.0f, 1.0f), Vertex(3).m_v3Position, "straight second");
    EXPECT_EQ(1.0f, Vertex(2).m_v2TexCoord.m_fX);
    EXPECT_FLOAT_EQ(1.0f, Vertex(2).m_v2TexCoord.m_fY);
}

TEST_F(oCManualMeshTest, CoincidentPointsUseTheForwardDirection)
{
    // The two points differ only in height. The direction is taken in the XZ plane, where they
    // coincide, so it has no length and the fallback is used; the heights 2 and 5 are still kept
    // in the vertices.
    m_oMesh.BuildSegmentQuad(oCVec3(1.0f, 2.0f, 3.0f), oCVec3(1.0f, 5.0f, 3.0f), oCColor(), 0.0f, 1.0f, 2.0f);
    // Direction (0, 0, 1), side (-1, 0, 0).
    ExpectNear(oCVec3(2.0f, 2.0f, 3.0f), Vertex(0).m_v3Position, "A - s");
    ExpectNear(oCVec3(0.0f, 2.0f, 3.0f), Vertex(1).m_v3Position, "A + s");
    ExpectNear(oCVec3(0.0f, 5.0f, 3.0f), Vertex(3).m_v3Position, "B + s");
}

TEST_F(oCManualMeshTest, ShortFadedSegmentFadesInTheMiddle)
{
    const oCColor cColor(0.2f, 0.4f, 0.6f, 0.9f);
    // The segment is 2 long and each fade wants 1.5, so they would overlap. The build then uses
    // three pairs of vertices, at the start, middle and end, and the middle gets only as far as 1
    // of 1.5, an alpha of about 0.67.
    m_oMesh.BuildFadedSegment(oCVec3(), oCVec3(0.0f, 0.0f, 2.0f), 1.5f, cColor, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(6u, Shape().GetNbVertices());
    EXPECT_EQ(0.0f, Vertex(0).m_cColor.m_fA);
    EXPECT_FLOAT_EQ(1.0f / 1.5f, Vertex(2).m_cColor.m_fA);
    // Red, green and blue come from the given colour, but alpha is set by the fade alone: the 0.9
    // passed in appears neither here nor in the longer segment, whose inner alpha is 1.
    EXPECT_EQ(0.4f, Vertex(3).m_cColor.m_fG);
    EXPECT_FLOAT_EQ(0.5f, Vertex(2).m_v2TexCoord.m_fY);
    EXPECT_EQ(1.0f, Vertex(3).m_v2TexCoord.m_fX);
    // Long enough: three quads, full alpha inside.
    m_oMesh.BuildFadedSegment(oCVec3(), oCVec3(0.0f, 0.0f, 4.0f), 1.0f, cColor, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(8u, Shape().GetNbVertices());
    EXPECT_EQ(1.0f, Vertex(2).m_cColor.m_fA);
    // Pairs sit at distances 0, 1, 3 and 4 along the segment. Vertex 4 opens the third pair, so
    // its V is 3 / 4.
    EXPECT_FLOAT_EQ(0.75f, Vertex(4).m_v2TexCoord.m_fY);
}

TEST_F(oCManualMeshTest, ArcBandWithDirectionZeroGoesTheShortWay)
{
    const float fPi = 3.14159265f;
    // From 0 to 1.5 pi: more than half a turn, so it goes the other way
    // round over half a turn, with sign -1.
    m_oMesh.BuildArcBand(oCVec3(), 0.0f, 1.5f * fPi, 0.5f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, oCColor(), 2.0f);
    // arc = 0.5 pi: 0.25 x 8 + 1 = 3 quads.
    ASSERT_EQ(8u, Shape().GetNbVertices());
    // Pair 3: angle -(0 + 0.5 pi); first on radius 2 + 0.25.
    ExpectNear(oCVec3(-2.25f, 0.0f, 0.0f), Vertex(6).m_v3Position, "last first");
    // Angle 0 points along +Z and positions follow (sin, cos), so an angle of -0.5 pi points along
    // -X. Radius 2 with a band 0.5 wide gives 2.25 for the first vertex of a pair and 1.75 for the
    // second.
    ExpectNear(oCVec3(-1.75f, 0.0f, 0.0f), Vertex(7).m_v3Position, "last second");
    EXPECT_EQ(0.0f, Vertex(6).m_v2TexCoord.m_fY);
    EXPECT_EQ(1.0f, Vertex(7).m_v2TexCoord.m_fY);
    EXPECT_FLOAT_EQ(1.0f, Vertex(6).m_v2TexCoord.m_fX);
    // Positive direction: the long way, sign 1.
    m_oMesh.BuildArcBand(oCVec3(), 0.0f, 1.5f * fPi, 0.5f, 10.0f, 1.0f, 0.0f, 0.0f, 0.0f, oCColor(), 2.0f);
    // Three quarters of a turn at 10 divisions is 7.5, cut to 7, plus 1 gives 8 quads, hence 9
    // pairs of vertices.
    ASSERT_EQ(18u, Shape().GetNbVertices());
    // V follows the sign of the direction: the first vertex of a pair has V 1 when going the
    // positive way and V 0 when going the other way, as above.
    EXPECT_EQ(1.0f, Vertex(0).m_v2TexCoord.m_fY);
}

TEST_F(oCManualMeshTest, RingAndBorderedArcCounts)
{
    oCFlatCircleMeshSettings oSettings;
    oSettings.m_uCircleDivCount = 8;
    oSettings.m_ColorInt = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_oMesh.BuildFlatCircle(oCVec3(), oSettings, 3.0f);
    // Eight divisions need nine pairs, because the pair at the closing angle is stored again
    // instead of reusing pair 0.
    ASSERT_EQ(18u, Shape().GetNbVertices());
    ASSERT_EQ(16u, Shape().GetNbTriangles());
    // The width keeps its default of 1, so the inner edge lies at 3 - 0.5. Green tells the two
    // colours apart: the inner one was set to red, while the outer one keeps its default white.
    ExpectNear(oCVec3(0.0f, 0.0f, 2.5f), Vertex(0).m_v3Position, "inner at angle 0");
    EXPECT_EQ(1.0f, Vertex(0).m_v2TexCoord.m_fX);
    EXPECT_EQ(1.0f, Vertex(0).m_v2TexCoord.m_fY);
    EXPECT_EQ(1.0f, Vertex(0).m_cColor.m_fR);
    EXPECT_EQ(0.0f, Vertex(0).m_cColor.m_fG);

    oCArcMeshWithBorderSettings oArc;
    oArc.m_uCircleDivCount = 16;
    m_oMesh.BuildArcWithBorder(oCVec3(), 0.0f, 3.14159265f, oArc, 4.0f, 3.0f);
    // middle = pi - 2 asin(1/8): 0.46 x 16 + 1 = 8 quads, plus two borders.
    const uint32_t uQuads = uint32_t((3.14159265f - 2.0f * std::asin(0.125f)) / 6.28318531f * 16.0f) + 1;
    // The middle has 8 quads and so 18 vertices, and the borders add 8 more, 26 in all. They also
    // add 8 triangles to the middle's 16.
    ASSERT_EQ(2 * uQuads + 10, Shape().GetNbVertices());
    ASSERT_EQ(2 * uQuads + 8, Shape().GetNbTriangles());
    // Borders and middle are written into one index list, so an offset mistake in either would
    // show as an index past the last vertex.
    for (const oSTriangle& rT : Shape().m_vTriangles)
        for (uint32_t u : rT.m_au32)
            ASSERT_LT(u, Shape().GetNbVertices());
    // S0 lies on the outer radius at angle -beta.
    const float fBeta = std::asin(0.125f);
    // The border's vertices start right after the middle's 2 * (uQuads + 1), which makes this the
    // first of them. The border reaches back past the start angle 0 by beta, and the outer radius
    // is 4 plus half the width.
    ExpectNear(oCVec3(4.5f * std::sin(-fBeta), 0.0f, 4.5f * std::cos(-fBeta)), Vertex(2 * uQuads + 2).m_v3Position, "S0");
}

TEST_F(oCManualMeshTest, DegenerateInputsBuildAnEmptyShape)
{
    const float fPi = 3.14159265f;
    const oCVec3 av3One[1] = {{1.0f, 0.0f, 0.0f}};
    oCFlatCircleMeshSettings oNoDivisions;
    oNoDivisions.m_uCircleDivCount = 0;
    oCArcMeshWithBorderSettings oWideBorder;
    // The case using it has radius 2, so the border would need asin(5 / 4), which does not exist.
    oWideBorder.m_fBorderWidth = 5.0f;
    struct oSCase
    {
        const char* m_pWhat;
        // Captureless lambdas convert to this plain function pointer. Since they cannot capture,
        // the inputs they share are handed to each of them as arguments, and each uses the ones it
        // needs.
        void (*m_pfBuild)(oCManualMesh&, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&);
    } aCases[] = {
        {"ring of 0 divisions",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildRing(oCVec3(), 0, 0.0f, 1.0f, false, 0.0f, oCColor(), oCColor(), 1.0f, 0.5f);
         }},
        {"flat circle of 0 divisions",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings& s, const oCArcMeshWithBorderSettings&) {
             m.BuildFlatCircle(oCVec3(), s, 1.0f);
         }},
        {"curve ribbon with step 0",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildCurveRibbon(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, oCColor());
         }},
        {"curve ribbon with a negative step",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildCurveRibbon(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -0.1f, oCColor());
         }},
        {"curve ribbon of too many quads",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             // An end of 1e9 in steps of 1e-3 asks for about 1e12 quads, more than a 32-bit count
             // can hold, so the limit must be tested before the value is converted.
             m.BuildCurveRibbon(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1e9f, 1.0f, 1.0f, 1e-3f, oCColor());
         }},
        {"curve ribbon with a negative end",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildCurveRibbon(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, -2.0f, 1.0f, 1.0f, 0.5f, oCColor());
         }},
        {"polyline ribbon of one point",
         [](oCManualMesh& m, const oCVec3* p, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             // One point gives no segment, and so no direction to offset the sides from.
             m.BuildPolylineRibbon(p, 1, oCColor(), 1.0f, 1.0f, false);
         }},
        {"polyline ribbon of no point",
         [](oCManualMesh& m, const oCVec3* p, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildPolylineRibbon(p, 0, oCColor(), 1.0f, 1.0f, false);
         }},
        {"bordered arc with a border wider than its diameter",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings& s) {
             m.BuildArcWithBorder(oCVec3(), 0.0f, 1.0f, s, 2.0f, 1.0f);
         }},
        {"bordered arc whose middle leaves no quad",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildBorderedArc(oCVec3(), 0.0f, 0.01f, 1.0f, 0.25f, 1.9f, 0.25f, 64.0f, oCColor(), 1.0f, 0.5f);
         }},
        {"arc band with negative divisions",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             // -64 divisions over 1 radian come to about -10 quads. Converting a negative float to
             // an unsigned integer is undefined in C++, so this has to be turned down while the
             // count is still a float.
             m.BuildArcBand(oCVec3(), 0.0f, 1.0f, 1.0f, -64.0f, 1.0f, 1.0f, 0.0f, 0.0f, oCColor(), 2.0f);
         }},
        {"arc band of too many quads",
         [](oCManualMesh& m, const oCVec3*, const oCFlatCircleMeshSettings&, const oCArcMeshWithBorderSettings&) {
             m.BuildArcBand(oCVec3(), 0.0f, 1.0f, 1.0f, 1e12f, 1.0f, 1.0f, 0.0f, 0.0f, oCColor(), 2.0f);
         }},
    };
    (void)fPi;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        const oCVec2 av2Points[3] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
        // The fan is rebuilt before each case, so an empty result proves that the builder cleared
        // the old shape; one that merely returned early would leave the fan's 4 vertices behind.
        m_oMesh.BuildFan(av2Points, 3, 1.0f);
        ASSERT_EQ(4u, Shape().GetNbVertices());
        rCase.m_pfBuild(m_oMesh, av3One, oNoDivisions, oWideBorder);
        EXPECT_EQ(0u, Shape().GetNbVertices());
        EXPECT_EQ(0u, Shape().GetNbTriangles());
    }
}

TEST(oProceduralMeshSettings, DefaultFlatCircleStoresItsMembersInOrder)
{
    oCFlatCircleMeshSettings oSource;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string s(sText.GetText());
    const std::string sWhite = "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\n";
    // Saved members carry no name, only a type letter and a value, so their order is what tells
    // them apart. The pattern spans both braces: width 1, 64 divisions, 1 cycle, then two white
    // colours of four channels each. A member added, dropped or moved breaks the match.
    EXPECT_NE(std::string::npos, s.find("{\nf|(null)=1\nu|(null)=64\nu|(null)=1\n" + sWhite + sWhite + "}")) << s;
    oSource.m_fWidth = 2.5f;
    oSource.m_uMatCycleCount = 3;
    oSource.m_ColorExt = oCColor(0.0f, 0.5f, 1.0f, 0.25f);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    oCFlatCircleMeshSettings oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(2.5f, oRead.m_fWidth);
    // The division count was not changed, but it lies between two members that were; reading 64
    // back shows that nothing shifted in the binary layout.
    EXPECT_EQ(64u, oRead.m_uCircleDivCount);
    EXPECT_EQ(3u, oRead.m_uMatCycleCount);
    EXPECT_EQ(0.25f, oRead.m_ColorExt.m_fA);
}

TEST(oProceduralMeshSettings, MembersCarryTheirIdentifiersLabelsAndUnits)
{
    struct oSCase
    {
        // Each row names a member by its position in the class and pins the identifier and label
        // found there. Inserting or reordering members moves the positions and fails the rows
        // after that point. Labels are compared letter by letter, spelling included.
        oIMetaClass* m_pClass;
        uint32_t m_uIndex;
        uint32_t m_uId;
        const char* m_pLabel;
        bool m_bRatio;
    } aCases[] = {
        {oCWidthColorMeshSettings::GetStaticMetaClass(), 0, 0x0E41D06D, "Width", false},
        {oCWidthColorMeshSettings::GetStaticMetaClass(), 1, 0x0E41D06E, "Color", false},
        {oCFlatCircleMeshSettings::GetStaticMetaClass(), 2, 0x0E41D065, "Mat Cycle Count", false},
        {oCFlatCircleMeshSettings::GetStaticMetaClass(), 4, 0x0E41D067, "Color Ext", false},
        {oCArcMeshWithBorderSettings::GetStaticMetaClass(), 1, 0x0E41D05A, "Arc V Ration", true},
        {oCArcMeshWithBorderSettings::GetStaticMetaClass(), 3, 0x0E41D05C, "Border U Ratio", true},
        {oCArcMeshWithBorderSettings::GetStaticMetaClass(), 5, 0x0E41D05E, "Color", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pLabel);
        ASSERT_LT(rCase.m_uIndex, rCase.m_pClass->GetAttributes().Count());
        oIMetaAttribute* pAttribute = rCase.m_pClass->GetAttributes()[rCase.m_uIndex];
        EXPECT_EQ(rCase.m_uId, pAttribute->GetId());
        EXPECT_STREQ(rCase.m_pLabel, pAttribute->GetLabelText());
        const oSUnit* pUnit = pAttribute->m_pUnit;
        // Members marked as ratios must have a unit whose symbol is "x". The others may have no
        // unit at all, so the pointer is tested before the symbol is read.
        EXPECT_EQ(rCase.m_bRatio, pUnit != nullptr && pUnit->m_sSymbol.AsStdView() == "x");
    }
    EXPECT_STREQ("ArcMeshWithBorder Settings", oCArcMeshWithBorderSettings::GetStaticMetaClass()->GetLabelText());
}

TEST(oProceduralMeshSettings, MisspeltArcSettingsClassLoads)
{
    oCArcMeshWithBorderSettings oSource;
    oSource.m_fBorderWidth = 0.75f;
    oSource.m_uCircleDivCount = 12;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    for (const char* pOld : {"oCSrArcMeshWithBorderSetttings", "oCSrArcMeshWithBorderSettings"})
    {
        SCOPED_TRACE(pOld);
        // A new copy of the saved text for each name, so the second replacement does not start
        // from the result of the first.
        std::string s(sText.GetText());
        // The search includes the bracket that follows the class name, while the replacement below
        // covers the name alone, so the bracket and all that comes after it stay as saved.
        const size_t uAt = s.find("oCArcMeshWithBorderSettings[");
        // Fatal, because replace throws when given npos as its position.
        ASSERT_NE(std::string::npos, uAt);
        s.replace(uAt, std::string("oCArcMeshWithBorderSettings").size(), pOld);
        oCArcMeshWithBorderSettings oRead;
        ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), &oRead));
        EXPECT_EQ(0.75f, oRead.m_fBorderWidth);
        EXPECT_EQ(12u, oRead.m_uCircleDivCount);
    }
}

namespace
{
// A process that ends with a manual mesh (buffer, mesh, geometry and a
// material) left to the libraries: they must not release into one another
// after some of them ended.
void oManualMeshLeftAtExit()
{
    // The process starts with nothing set up and no fixture behind it, so the same preparation as
    // in SetUp is done here.
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    static oCSceneGraph s_oGraph;
    oC3dRootNode& s_oRoot = s_oGraph.GetRoot();
    // Static, so that it outlives this function and is destroyed during exit. Statics go in
    // reverse order of construction, which puts the mesh before the graph declared above it.
    // Nothing calls Destroy first, on purpose for this test.
    static oCManualMesh s_oMesh;
    // An automatic variable: std::exit does not unwind the stack, so this pointer is never
    // destroyed and its hold on the material lasts until the process ends.
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    // The code 1 keeps a failed Create apart from the clean end that the test expects, which is
    // code 0.
    if (!s_oMesh.Create(&s_oRoot, pMaterial.Get()))
        std::exit(1);
    const oCVec2 av2Points[3] = {{1.0f, 0.0f}, {0.0f, 2.0f}, {-1.0f, 0.0f}};
    s_oMesh.BuildFan(av2Points, 3, 2.0f);
    // std::exit runs the destructors of static objects, which is the part under test. A crash
    // there would end the process by a signal or with another code.
    std::exit(0);
}
} // namespace

TEST(oCManualMeshExitTest, ResourcesLeftAtExitAreReleasedBeforeAnyLibraryEnds)
{
    // A fresh process (no threads of this one copied into it) runs the exit.
    const std::string sStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(oManualMeshLeftAtExit(), ::testing::ExitedWithCode(0), "");
    // The flag belongs to the whole test program, so the former style is put back for the tests
    // that run later.
    GTEST_FLAG_SET(death_test_style, sStyle);
}
