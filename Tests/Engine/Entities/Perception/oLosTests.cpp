/*
 * Builds line-of-sight walls from 2D edge meshes and checks what rays and range queries find among
 * them. A shape turns its mesh's edges into world segments on the X/Z plane and files them in a
 * quad tree; a traverser attached to that tree then answers the queries. Shapes are set up in the
 * order mesh, tree, Update, and traversers in the order fields, tree, UpdateQueryBox, before the
 * first query. The last test lets a scene's scheduler drive the rebalance and ends the context
 * while shapes are still filed.
 */
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oCLosTraversers.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One segment from (x0, z0) to (x1, z1) as a mesh of two vertices.
struct oSLosWall
{
    // The shape keeps working from this mesh by address, so the mesh is declared first and
    // destroyed last.
    oC2dEdgeMesh m_oMesh;
    oSLosOccluderShape m_oShape;
    oSLosWall(oCBasicQuadTree2& a_rTree, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
    {
        m_oMesh.m_vVertices.Add(oCVec2(a_fX0, a_fZ0));
        m_oMesh.m_vVertices.Add(oCVec2(a_fX1, a_fZ1));
        m_oMesh.m_vEdges.Add(oS2dEdge{0, 1});
        m_oShape.SetMesh(&m_oMesh);
        m_oShape.Register(&a_rTree);
        m_oShape.Update();
    }
};

struct oSLosCast
{
    bool m_bBlocked;
    float m_fX, m_fZ;
};

// The direction is the whole sight vector, not a unit vector: (10, 0) looks 10 units far. The
// returned point is the hit, or the end of the sight when nothing blocks.
oSLosCast LosCast(oCBasicQuadTree2& a_rTree, float a_fOx, float a_fOz, float a_fDx, float a_fDz, float a_fSpread = 0.0f)
{
    oCLosRayCastTraverser t;
    t.m_fOriginX = a_fOx;
    t.m_fOriginZ = a_fOz;
    t.m_fSightX = a_fDx;
    t.m_fSightZ = a_fDz;
    t.m_fSpread = a_fSpread;
    t.AttachToTree(&a_rTree);
    // The box is derived from the fields set above, so this call comes after them and before the
    // cast.
    t.UpdateQueryBox();
    oSLosCast o{};
    o.m_bBlocked = t.RayCast(o.m_fX, o.m_fZ);
    return o;
}
} // namespace

TEST(oC2dEdgeMesh, CirclesStartOnTheYAxisAndTurnClockwiseAndRectanglesCloseTheirCorners)
{
    oC2dEdgeMesh oMesh;
    EXPECT_EQ(oMesh.AddCircle(1.0f, 0.0f, 0.0f, 8), 7u);
    ASSERT_EQ(oMesh.m_vVertices.Count(), 8u);
    EXPECT_NEAR(oMesh.m_vVertices[0].m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(oMesh.m_vVertices[0].m_fY, 1.0f, 1e-6f);
    // Eight points step by 45 degrees (0.7853982 rad). Vertex i lies at (sin, cos) of its angle,
    // so vertex 1 has a positive X and vertex 7 a negative one, which is the clockwise turn.
    EXPECT_NEAR(oMesh.m_vVertices[1].m_fX, std::sin(0.7853982f), 1e-6f);
    EXPECT_NEAR(oMesh.m_vVertices[7].m_fX, -std::sin(0.7853982f), 1e-6f);
    EXPECT_NEAR(oMesh.m_vVertices[7].m_fY, std::cos(0.7853982f), 1e-6f);
    // The last edge closes the loop by going back to vertex 0.
    EXPECT_EQ(oMesh.m_vEdges[7].m_uFirst, 7u);
    EXPECT_EQ(oMesh.m_vEdges[7].m_uSecond, 0u);
    // Without emptying both lists, the rectangle's corners would not start at index 0, and edge 3
    // would still be the circle's.
    oMesh.Clear();
    oMesh.AddCenteredRectangle(4.0f, 2.0f);
    ASSERT_EQ(oMesh.m_vVertices.Count(), 4u);
    // A width of 4 and a height of 2 give half extents of 2 and 1; corners 0 and 2 are opposite
    // each other.
    EXPECT_EQ(oMesh.m_vVertices[0], oCVec2(-2.0f, -1.0f));
    EXPECT_EQ(oMesh.m_vVertices[2], oCVec2(2.0f, 1.0f));
    EXPECT_EQ(oMesh.m_vEdges[3].m_uFirst, 3u);
    EXPECT_EQ(oMesh.m_vEdges[3].m_uSecond, 0u);
}

TEST(oCLosRayCastTraverser, RayAndSegmentMeetWithinTheirTolerances)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_fWallX;
        float m_fWallZ0, m_fWallZ1;
        bool m_bBlocked;
        // For a miss this is 10, the X where the sight ends.
        float m_fHitX;
    };
    // A ray from (0, 0) along (10, 0) against a wall across it at x.
    const oSCase aCases[] = {
        {"through the middle", 5.0f, -1.0f, 1.0f, true, 5.0f},
        {"the sight ends on the wall", 10.0f, -1.0f, 1.0f, true, 10.0f},
        {"just past the end", 10.00002f, -1.0f, 1.0f, false, 10.0f},
        {"the wall ends on the ray", 5.0f, 0.0f, 1.0f, true, 5.0f},
        {"the wall ends just short of the ray", 5.0f, 0.00002f, 1.0f, false, 10.0f},
        {"behind the origin", -1.0f, -1.0f, 1.0f, false, 10.0f},
    };
    for (const oSCase& c : aCases)
    {
        // A new tree for each case keeps the walls of earlier cases out of the cast. It is
        // declared before the wall, so the wall is destroyed while the tree still exists.
        oCLineOfSightOccluderNodeTree oTree;
        oTree.SetRootBounds(oSQuadBox2{-100.0f, -100.0f, 100.0f, 100.0f});
        oSLosWall oWall(oTree, c.m_fWallX, c.m_fWallZ0, c.m_fWallX, c.m_fWallZ1);
        const oSLosCast o = LosCast(oTree, 0.0f, 0.0f, 10.0f, 0.0f);
        EXPECT_EQ(o.m_bBlocked, c.m_bBlocked) << c.m_pWhat;
        EXPECT_NEAR(o.m_fX, c.m_fHitX, 1e-4f) << c.m_pWhat;
        EXPECT_EQ(o.m_fZ, 0.0f) << c.m_pWhat;
    }
    // Tolerances of both parameters: -1e-6 < s, t < 1.000001. Parallel and
    // zero-length rays have no crossing and divide by nothing.
    struct oSRay
    {
        const char* m_pWhat;
        // Both hold a start point followed by a vector, not two end points. The segment {5, 1, 0,
        // -0.99} runs from z = 1 to z = 0.01, so it would meet the ray at s = 1 / 0.99 = 1.0101,
        // which is out of range.
        float m_afRay[4], m_afSegment[4];
        bool m_bHit;
        // The fraction of the ray vector at the crossing: a wall at x = -0.000005 against a ray of
        // length 10 gives t = -5e-7, still a hit, while x = -0.0001 gives -1e-5, a miss.
        float m_fT;
    };
    // The degenerate rows all touch the other line: the parallel segment lies on the ray, the
    // segment of "no ray" passes through the origin, and the point of "no segment" is on the ray.
    // They still count as misses.
    const oSRay aRays[] = {
        {"s just below 1.000001", {0, 0, 10, 0}, {5, 1.0f, 0, -1.0000005f}, true, 0.5f},
        {"s short of the ray", {0, 0, 10, 0}, {5, 1.0f, 0, -0.99f}, false, 1.0f},
        {"s just above -1e-6", {0, 0, 10, 0}, {5, -0.0000005f, 0, 1.0f}, true, 0.5f},
        {"t just below 1.000001", {0, 0, 10, 0}, {10.000005f, -1, 0, 2}, true, 1.0000005f},
        {"t just above -1e-6", {0, 0, 10, 0}, {-0.000005f, -1, 0, 2}, true, -0.0000005f},
        {"t below -1e-6", {0, 0, 10, 0}, {-0.0001f, -1, 0, 2}, false, 1.0f},
        {"parallel", {0, 0, 10, 0}, {0, 0, 5, 0}, false, 1.0f},
        {"no ray", {0, 0, 0, 0}, {-1, -1, 2, 2}, false, 1.0f},
        {"no segment", {0, 0, 10, 0}, {1, 0, 0, 0}, false, 1.0f},
        // Shorter than 1e-7 along X and nothing along Z: t comes from X.
        {"a ray of 1e-8 along X", {0, 0, 1e-8f, 0}, {5e-9f, -1, 0, 2}, true, 0.5f},
    };
    for (const oSRay& c : aRays)
    {
        // Starts at the full sight length, the value expected after a miss.
        float t = 1.0f;
        EXPECT_EQ(oCLosRayCastTraverser::IntersectRay(c.m_afRay[0], c.m_afRay[1], c.m_afRay[2], c.m_afRay[3],
                                                     c.m_afSegment[0], c.m_afSegment[1], c.m_afSegment[2],
                                                     c.m_afSegment[3], t),
                  c.m_bHit)
            << c.m_pWhat;
        EXPECT_NEAR(t, c.m_fT, 1e-6f) << c.m_pWhat;
    }
}

TEST(oCLosRayCastTraverser, WithSpreadAThinPostBlocksOnlyOneSideAndDoesNotBlock)
{
    oCLineOfSightOccluderNodeTree oTree;
    oTree.SetRootBounds(oSQuadBox2{-100.0f, -100.0f, 100.0f, 100.0f});
    // A sight along the diagonal; a post 0.2 long across side ray A (turned
    // by +spread) 7 from the origin, short of the centre line.
    const float fSpread = 0.05f, fA = 0.7853982f + fSpread;
    // The post's centre is 7 * sin(0.05) = 0.35 away from the diagonal. With 0.1 to either side it
    // covers about 0.25 to 0.45, so it cannot reach the centre line.
    const float fPx = 7.0f * std::cos(fA), fPz = 7.0f * std::sin(fA);
    // A step of 0.1 at right angles to the diagonal; the post and the later wall are both laid out
    // along it.
    const float fUx = -0.7071068f * 0.1f, fUz = 0.7071068f * 0.1f;
    oSLosWall oPost(oTree, fPx - fUx, fPz - fUz, fPx + fUx, fPz + fUz);
    oCLosRayCastTraverser t;
    t.m_fSightX = t.m_fSightZ = 10.0f;
    t.m_fSpread = fSpread;
    t.AttachToTree(&oTree);
    t.UpdateQueryBox();
    float fX = 0.0f, fZ = 0.0f;
    EXPECT_FALSE(t.RayCast(fX, fZ));
    // The side ray is as long as the sight, sqrt(200) = 14.14, so a hit 7 units out gives 0.495.
    // The other side stays at 1, and the farther of the two becomes m_fT, leaving the full sight.
    EXPECT_NEAR(t.m_fTA, 7.0f / std::sqrt(200.0f), 1e-4f);
    EXPECT_EQ(t.m_fTB, 1.0f);
    EXPECT_EQ(t.m_fT, 1.0f);
    EXPECT_NEAR(fX, 10.0f, 1e-5f);
    // The centre ray alone misses the post.
    t.m_fSpread = 0.0f;
    EXPECT_FALSE(t.RayCast(fX, fZ));
    // A wall across both side rays blocks at the farther of the two hits.
    const float fWx = 6.0f, fWz = 6.0f;
    // Fifteen steps to either side make a wall 3 long. The side rays pass it about 0.42 from its
    // centre, so both hit it.
    oSLosWall oWall(oTree, fWx - 15.0f * fUx, fWz - 15.0f * fUz, fWx + 15.0f * fUx, fWz + 15.0f * fUz);
    // Origin, sight and spread are again those the query box was built from.
    t.m_fSpread = fSpread;
    EXPECT_TRUE(t.RayCast(fX, fZ));
    // The wall crosses the diagonal squarely at 0.6 of the sight; a ray turned by the spread needs
    // 0.6 / cos(0.05) = 0.60075. Side A still stops at the post, at 0.495, so side B decides the
    // result.
    EXPECT_NEAR(t.m_fTB, 0.6f / std::cos(fSpread), 1e-4f);
    EXPECT_EQ(t.m_fT, t.m_fTB);
    EXPECT_NEAR(fX, 10.0f * t.m_fTB, 1e-4f);
    // No sight vector: the side vectors have no length and nothing blocks.
    for (float f : {0.0f, fSpread})
    {
        // The origin lies on the wall itself, and even so a sight of no length is not blocked and
        // returns the origin.
        const oSLosCast o = LosCast(oTree, 6.0f, 6.0f, 0.0f, 0.0f, f);
        EXPECT_FALSE(o.m_bBlocked) << f;
        EXPECT_EQ(o.m_fX, 6.0f) << f;
    }
}

TEST(oSLosOccluderShape, SegmentsFollowTheTransformSplitTheTreeAndAreCollectedInRange)
{
    oCLosSceneContext oContext;
    oCLineOfSightOccluderNodeTree& rTree = oContext.GetTree();
    oC2dEdgeMesh oMesh;
    oMesh.AddCircle(1.0f, 0.0f, 0.0f, 12);
    oSLosOccluderShape oShape;
    oShape.SetMesh(&oMesh);
    oShape.Register(&rTree);
    // The first two pairs are the images of the local X and Y axes, the last pair is the offset.
    // Local Y becomes world Z, so the circle's first point (0, 1) lands on (300, 301).
    oShape.SetTransform(1.0f, 0.0f, 0.0f, 1.0f, 300.0f, 300.0f);
    oShape.Update();
    EXPECT_EQ(rTree.m_uItemCount, 12u);
    ASSERT_EQ(oShape.GetEdges().Count(), 12u);
    EXPECT_NEAR(oShape.GetEdges()[0].m_fStartX, 300.0f, 1e-4f);
    EXPECT_NEAR(oShape.GetEdges()[0].m_fStartZ, 301.0f, 1e-4f);
    // Twelve segments in one quadrant split the root at the next rebalance;
    // a traverser filed there does not count.
    oCLosSegmentInRangeTraverser oRange;
    oRange.m_fOriginX = 300.0f;
    oRange.m_fOriginZ = 302.0f;
    oRange.AttachToTree(&rTree);
    oRange.UpdateQueryBox();
    oContext.Rebalance(oSTime{});
    ASSERT_NE(rTree.m_oRoot.m_pChildren, nullptr);
    EXPECT_EQ(rTree.m_oRoot.m_uSubtreeCount, 12u);
    oCTVector<oSLosSegment> vFound;
    oRange.Collect(vFound);
    // Only segments whose boxes reach z = 301 (the top of the circle).
    EXPECT_GE(vFound.Count(), 2u);
    EXPECT_LT(vFound.Count(), 12u);
    // A segment stores its start and a vector, so its other end is the sum of both.
    for (const oSLosSegment& r : vFound)
        EXPECT_GE(std::max(r.m_fStartZ, r.m_fStartZ + r.m_fVectorZ), 301.0f - 1e-4f);
    // Turned by a quarter and moved: the segments follow, the count stays.
    oShape.SetTransform(0.0f, 1.0f, -1.0f, 0.0f, -300.0f, 300.0f);
    oShape.Update();
    // Twelve segments plus the attached oRange, which the tree's item count includes.
    EXPECT_EQ(rTree.m_uItemCount, 13u);
    // The local Y axis now maps to (-1, 0): the first point (0, 1) goes to (-1, 0) and, after the
    // offset, to (-301, 300).
    EXPECT_NEAR(oShape.GetEdges()[0].m_fStartX, -301.0f, 1e-4f);
    EXPECT_NEAR(oShape.GetEdges()[0].m_fStartZ, 300.0f, 1e-4f);
    vFound.Clear();
    oRange.Collect(vFound);
    EXPECT_EQ(vFound.Count(), 0u);
    // A mesh with fewer edges: the shape is refiled with fewer segments.
    oMesh.Clear();
    oMesh.AddCenteredRectangle(2.0f, 2.0f);
    // The mesh was edited in place, without another SetMesh; Update alone picks up the new edges.
    // Four segments and oRange make 5.
    oShape.Update();
    EXPECT_EQ(rTree.m_uItemCount, 5u);
    oShape.Unregister();
    EXPECT_EQ(rTree.m_uItemCount, 1u);
}

TEST(oCLosSceneContext, AttachedItRebalancesAtNinetyNineHundredAndRegistersItsSwitch)
{
    // Nothing is handed this manager, yet it holds the switch once the context is attached, so it
    // has to exist before AddContext.
    oCDebugDrawFlagsMgr oFlags;
    oIGameScene oScene;
    auto pContext = std::make_unique<oCLosSceneContext>();
    ASSERT_TRUE(oScene.AddContext(pContext.get()));
    EXPECT_TRUE(pContext->IsRebalanceScheduled());
    ASSERT_TRUE((oFlags.FindFlag(0xFB6E56Au) != nullptr));
    EXPECT_EQ(std::string(oFlags.FindFlag(0xFB6E56Au)->m_sName.AsStdView()), "Line Of Sight");
    pContext->SetBounds(oSQuadBox2{0.0f, 0.0f, 64.0f, 64.0f});
    EXPECT_EQ(pContext->GetTree().m_oRoot.m_oBounds, (oSQuadBox2{0.0f, 0.0f, 64.0f, 64.0f}));
    std::vector<std::unique_ptr<oSLosWall>> vWalls;
    // Nine one-segment walls, all within x 1 to 9.5 and z 1 to 2, are enough for the root to
    // split. Each lives on the heap, so its mesh and shape keep their addresses while the vector
    // grows.
    for (int i = 0; i < 9; ++i)
        vWalls.push_back(std::make_unique<oSLosWall>(pContext->GetTree(), 1.0f + float(i), 1.0f, 1.5f + float(i), 2.0f));
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.016f, 0.0f}));
    EXPECT_NE(pContext->GetTree().m_oRoot.m_pChildren, nullptr);
    // The walls outlive the context: the tree leaves them unfiled.
    oScene.RemoveContext(pContext.get());
    EXPECT_FALSE(pContext->IsRebalanceScheduled());
    // Destroys the tree with the walls still registered; their edges are then read through the
    // shapes, which must no longer point to it.
    pContext.reset();
    for (auto& p : vWalls)
        EXPECT_EQ(p->m_oShape.GetEdges()[0].m_pTree, nullptr);
}
