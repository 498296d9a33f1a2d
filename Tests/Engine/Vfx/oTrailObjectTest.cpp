#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Trails/oCRopeTrail3dObject.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
oSTrailNode MeshNodeAt(const oCVec3& a_v3Position, float a_fLife = 1.0f)
{
    oSTrailNode r;
    r.SetPosition(a_v3Position);
    r.SetLife(a_fLife);
    return r;
}

// A trail of n nodes along x (one apart), lives 1/n ... 1.
oSTrail& AddLineTrail(oCTrailTank& a_rTank, uint32_t n)
{
    oSTrail& r = *a_rTank.CreateTrail();
    for (uint32_t i = 0; i < n; ++i)
        oCTrailTank::AppendNode(r, MeshNodeAt(oCVec3(float(i), 0, 0), float(i + 1) / float(n)));
    return r;
}

oSTime TrailFrame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    o.m_fTotal = a_fDelta;
    return o;
}

class oCTrailDrawHandler : public oIDrawPrimitiveHandler
{
public:
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};
} // namespace

TEST(TrailMesh, StraightRibbonsAreDoubleSidedWithUFromLifeOrDistance)
{
    oCTrailTank oTank;
    oSTrail& rTrail = AddLineTrail(oTank, 3);
    rTrail.m_fLifeTime = 2.0f;
    rTrail.m_fAlpha = 0.5f;
    rTrail.m_vNodes[2].SetWidth(2.0f);
    rTrail.m_vNodes[2].GetColour()[3] = 0.5f;
    rTrail.m_vNodes[1].SetUvOffset(0.25f, 0.5f);
    oSTriangleMesh oMesh;
    oCBox3 b3 = oBuildTrailMesh(oTank, oMesh);
    ASSERT_EQ(oMesh.GetNbVertices(), 6u);
    // Four triangles a segment: 12 x (n - 1) indices.
    ASSERT_EQ(oMesh.GetNbTriangles() * 3, 24u);
    const uint32_t aExpected[8][3] = {{0, 1, 2}, {2, 1, 0}, {2, 1, 3}, {3, 1, 2},
                                      {2, 3, 4}, {4, 3, 2}, {4, 3, 5}, {5, 3, 4}};
    for (uint32_t t = 0; t < 8; ++t)
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_EQ(oMesh.m_vTriangles[t].m_au32[c], aExpected[t][c]) << t;
    // Plus vertex first, at position + side x width, v 1; minus at v 0.
    EXPECT_EQ(oMesh.m_vVertices[4].m_v3Position, oCVec3(2, 2, 0));
    EXPECT_EQ(oMesh.m_vVertices[5].m_v3Position, oCVec3(2, -2, 0));
    EXPECT_EQ(oMesh.m_vVertices[4].m_v2TexCoord.m_fY, 1.0f);
    EXPECT_EQ(oMesh.m_vVertices[5].m_v2TexCoord.m_fY, 0.0f);
    // Fetch: u = life / life time; the newest node's u is life 1 / 2.
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[4].m_v2TexCoord.m_fX, 0.5f);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_v2TexCoord.m_fX, (1.0f / 3.0f) / 2.0f);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[2].m_v2TexCoord.m_fX, (2.0f / 3.0f) / 2.0f + 0.25f);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[3].m_v2TexCoord.m_fY, 0.5f);
    // Alpha x the trail's alpha.
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[5].m_cColor.m_fA, 0.25f);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_cColor.m_fA, 0.5f);
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Normal, oCVec3(0, 0, 0));
    // The result box is the trail's box.
    EXPECT_EQ(b3.m_v3Min, rTrail.m_b3Box.m_v3Min);
    EXPECT_EQ(b3.m_v3Max, rTrail.m_b3Box.m_v3Max);

    // Repeat: u is the node's own u.
    rTrail.m_bRepeatUv = true;
    rTrail.m_vNodes[2].SetU(4.5f);
    oBuildTrailMesh(oTank, oMesh);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[4].m_v2TexCoord.m_fX, 4.5f);

    // A life time of 0 draws u = 0 (it divided by zero).
    rTrail.m_bRepeatUv = false;
    rTrail.m_fLifeTime = 0.0f;
    oBuildTrailMesh(oTank, oMesh);
    for (const oSVertex& r : oMesh.m_vVertices)
        EXPECT_TRUE(std::isfinite(r.m_v2TexCoord.m_fX));
    EXPECT_EQ(oMesh.m_vVertices[4].m_v2TexCoord.m_fX, 0.0f);

    // Trails below two nodes add nothing, not even to the box.
    oCTrailTank oLone;
    oCTrailTank::AppendNode(*oLone.CreateTrail(), MeshNodeAt(oCVec3(50, 50, 50)));
    b3 = oBuildTrailMesh(oLone, oMesh);
    EXPECT_EQ(oMesh.GetNbVertices(), 0u);
    EXPECT_TRUE(b3.IsInverted());
}

TEST(TrailMesh, TheTailIsCutWhereTheLifeCrossesZero)
{
    struct oSCase
    {
        float m_fLife0, m_fLife1;
        bool m_bRepeat;
        float m_fX;    // the first pair's centre
        float m_fU;
    };
    const oSCase aCases[] = {
        {-0.5f, 0.5f, false, 0.5f, 0.0f}, // halfway; u 0 in Fetch mode
        {-0.5f, 0.5f, true, 0.5f, 1.0f},  // Repeat: the interpolated u (0 and 2)
        {-0.25f, 0.75f, false, 0.25f, 0.0f},
        {0.0f, 0.5f, false, 0.0f, 0.0f},    // not dead enough: drawn where it is
        {-0.5f, -0.5f, false, 0.0f, 0.0f},  // no crossing: t = 0
    };
    for (const oSCase& r : aCases)
    {
        oCTrailTank oTank;
        oSTrail& rTrail = *oTank.CreateTrail();
        rTrail.m_bRepeatUv = r.m_bRepeat;
        oSTrailNode a = MeshNodeAt(oCVec3(0, 0, 0), r.m_fLife0), b = MeshNodeAt(oCVec3(1, 0, 0), r.m_fLife1);
        a.SetWidth(2.0f);
        b.SetU(2.0f);
        oCTrailTank::AppendNode(rTrail, a);
        oCTrailTank::AppendNode(rTrail, b);
        oSTriangleMesh oMesh;
        oBuildTrailMesh(oTank, oMesh);
        ASSERT_EQ(oMesh.GetNbVertices(), 4u);
        EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_v3Position.m_fX, r.m_fX) << r.m_fLife0 << " " << r.m_fLife1;
        // The side scaled by node 0's width.
        EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_v3Position.m_fY, 2.0f);
        if (r.m_fLife0 < 0.0f)
        {
            EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_v2TexCoord.m_fX, r.m_fU) << r.m_fLife0 << " " << r.m_fLife1;
        }
    }
}

TEST(TrailMesh, SmoothRibbonsFollowTheCurveWithinTheirCaps)
{
    struct oSCase
    {
        uint32_t m_uNodes, m_uSubdivisions, m_uCap;
        uint32_t m_uPoints; // the pairs drawn
    };
    const oSCase aCases[] = {
        {3, 5, 200, 12},
        {3, 5, 10, 10},
        {3, 5, 0, 12},     // 0: no cap
        {2, 0, 200, 2},    // a straight trail's pairs
        {2, 5, 1, 2},      // one curve point: the straight ribbon instead
        {3, 1000, 0, 130}, // subdivisions stop at 64
        // Each point costs the square of the nodes: 69 x 65 points stop at
        // 2^22 / 70², and a trail of 2,100 nodes draws the straight ribbon.
        {70, 64, 0, 855},
        {2100, 1, 0, 2100},
    };
    for (const oSCase& r : aCases)
    {
        oCTrailTank oTank;
        oSTrail& rTrail = AddLineTrail(oTank, r.m_uNodes);
        rTrail.m_bSmoothDraw = true;
        rTrail.m_uSmoothSubdivisions = r.m_uSubdivisions;
        rTrail.m_uSmoothMaxPoints = r.m_uCap;
        oSTriangleMesh oMesh;
        oBuildTrailMesh(oTank, oMesh);
        ASSERT_EQ(oMesh.GetNbVertices(), 2 * r.m_uPoints) << r.m_uNodes << " " << r.m_uSubdivisions << " " << r.m_uCap;
        EXPECT_EQ(oMesh.GetNbTriangles(), 4 * (r.m_uPoints - 1));
        for (const oSVertex& v : oMesh.m_vVertices)
            ASSERT_TRUE(std::isfinite(v.m_v3Position.m_fX) && std::isfinite(v.m_v2TexCoord.m_fX));
    }

    // Three nodes bent at a right angle: the curve starts at the first
    // node, passes inside the corner and its node values reach the last node.
    oCTrailTank oTank;
    oSTrail& rTrail = *oTank.CreateTrail();
    rTrail.m_bSmoothDraw = true;
    rTrail.m_fLifeTime = 1.0f;
    oCTrailTank::AppendNode(rTrail, MeshNodeAt(oCVec3(0, 0, 0), 0.2f));
    oCTrailTank::AppendNode(rTrail, MeshNodeAt(oCVec3(2, 0, 0), 0.6f));
    oCTrailTank::AppendNode(rTrail, MeshNodeAt(oCVec3(2, 0, 2), 1.0f));
    for (oSTrailNode& r : rTrail.m_vNodes)
        r.SetSide(oCVec3(0, 1, 0));
    oSTriangleMesh oMesh;
    oBuildTrailMesh(oTank, oMesh);
    ASSERT_EQ(oMesh.GetNbVertices(), 24u);
    EXPECT_EQ(oMesh.m_vVertices[0].m_v3Position, oCVec3(0, 1, 0));
    EXPECT_EQ(oMesh.m_vVertices[1].m_v3Position, oCVec3(0, -1, 0));
    // Point 6 at t = 0.5: (1.5, y, 0.5) by de Casteljau.
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[12].m_v3Position.m_fX, 1.5f);
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[12].m_v3Position.m_fZ, 0.5f);
    // In the first segment node 0's life counts as 0: u = f x life1 / L.
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[0].m_v2TexCoord.m_fX, 0.0f);
    // The last pair takes the last node's values: E = n - 1.
    EXPECT_FLOAT_EQ(oMesh.m_vVertices[22].m_v2TexCoord.m_fX, 1.0f);
    // A life time of 0 gives u = 0 on the smooth path too.
    rTrail.m_fLifeTime = 0.0f;
    oBuildTrailMesh(oTank, oMesh);
    for (const oSVertex& v : oMesh.m_vVertices)
        EXPECT_EQ(v.m_v2TexCoord.m_fX, 0.0f);
}

namespace
{
class TrailObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    }
    bool InStep() const
    {
        return m_oHost.FindStep(oITrailGraphic3dObject::StepPriority, oCTrailGraphic3dObject::ClassId) != nullptr;
    }
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
};
} // namespace

TEST_F(TrailObject, ItsStepAgesCommitsAndRebuildsUntilNothingIsLeft)
{
    oCTrailGraphic3dObject* pObject = new oCTrailGraphic3dObject();
    EXPECT_FALSE(InStep());
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    EXPECT_TRUE(InStep());
    EXPECT_TRUE(pObject->IsScheduled());

    oCTrailEmitPoint* pHead = pObject->AddEmitPoint(0.5f, 0.25f);
    ASSERT_EQ(pObject->GetEmitPointCount(), 1u);
    EXPECT_EQ(pHead->GetLife(), 0.5f);
    EXPECT_EQ(pHead->m_pTrail->m_fLifeTime, 0.5f);
    EXPECT_EQ(pHead->m_pTrail->m_fDamping, 0.25f);
    pHead->m_fSegmentLength = 1.0f;
    pHead->MoveTo(oCVec3(0, 0, 0));
    pHead->MoveTo(oCVec3(3, 0, 0));
    EXPECT_TRUE(m_oHost.Run(TrailFrame(0.1f)));
    ASSERT_EQ(pHead->m_pTrail->m_vNodes.Count(), 2u);
    EXPECT_EQ(pObject->GetMeshBuffer()->m_oParts.GetVertexCount(), 4u);
    EXPECT_FALSE(pObject->GetLocalBounds().IsInverted());
    EXPECT_FLOAT_EQ(pObject->GetLocalBounds().m_v3Max.m_fX, 3.0f);

    // The draw item: the mesh, the node's matrix, the node's shadow bits.
    oCTrailDrawHandler oHandler;
    pObject->InsertPrimitives(oHandler);
    ASSERT_EQ(oHandler.m_vPrimitives.Count(), 1u);
    EXPECT_NE(oHandler.m_vPrimitives[0].m_pPartGeometry, nullptr);
    EXPECT_EQ(oHandler.m_vPrimitives[0].m_pTransform, &m_pNode->GetWorldTransform());
    EXPECT_EQ(oHandler.m_vPrimitives[0].m_pBounds, &pObject->GetWorldBounds());

    // Released: the trail fades in the pool; all nodes die, the mesh empties
    // and, the tank still holding the trail, it is rebuilt (empty) each frame.
    pObject->ReleaseEmitPoint(pHead);
    EXPECT_EQ(pObject->GetEmitPointCount(), 0u);
    EXPECT_EQ(pObject->GetTank().GetPoolCount(), 1u);
    EXPECT_TRUE(m_oHost.Run(TrailFrame(1.0f)));
    EXPECT_TRUE(pObject->IsMeshEmpty());
    EXPECT_TRUE(pObject->GetLocalBounds().IsInverted());
    oHandler.m_vPrimitives.Clear();
    pObject->InsertPrimitives(oHandler);
    EXPECT_EQ(oHandler.m_vPrimitives.Count(), 0u);

    // Without any trail and with the mesh empty the bounds are emptied and
    // nothing is rebuilt.
    pObject->GetTank().Clear();
    EXPECT_TRUE(m_oHost.Run(TrailFrame(0.1f)));
    EXPECT_TRUE(pObject->GetLocalBounds().IsInverted());

    // Off the node: out of the step, which goes once empty.
    ASSERT_TRUE(m_pNode->DetachObject(pObject));
    EXPECT_FALSE(InStep());
    EXPECT_FALSE(pObject->IsScheduled());
    delete pObject;
}

TEST_F(TrailObject, ObjectsOfOneSceneShareOneStepAndDeletedOnesLeaveIt)
{
    oCTrailGraphic3dObject* pA = new oCTrailGraphic3dObject();
    oCTrailGraphic3dObject* pB = new oCTrailGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pA), nullptr);
    ASSERT_NE(m_pNode->AttachObject(pB), nullptr);
    for (oCTrailGraphic3dObject* p : {pA, pB})
    {
        oCTrailEmitPoint* pHead = p->AddEmitPoint(1.0f, 1.0f);
        pHead->MoveTo(oCVec3(0, 0, 0));
        pHead->MoveTo(oCVec3(0, 0, 1));
    }
    // Deleted while attached (the node detaches it): it leaves the step.
    delete pA;
    EXPECT_TRUE(m_oHost.Run(TrailFrame(0.1f)));
    EXPECT_TRUE(InStep());
    EXPECT_EQ(pB->GetMeshBuffer()->m_oParts.GetVertexCount(), 4u);
    pB->ClearAll();
    EXPECT_EQ(pB->GetEmitPointCount(), 0u);
    EXPECT_EQ(pB->GetTank().GetTrailCount(), 0u);
    delete pB;
    EXPECT_FALSE(InStep());
}

TEST_F(TrailObject, RopesRelaxBetweenTheirEndsAndDrawWithTheirSides)
{
    oCRopeTrail3dObject* pRopes = new oCRopeTrail3dObject();
    ASSERT_NE(m_pNode->AttachObject(pRopes), nullptr);
    EXPECT_NE(m_oHost.FindStep(oITrailGraphic3dObject::StepPriority, oCRopeTrail3dObject::ClassId), nullptr);

    // Four nodes: the inner ones start bunched towards the end.
    oSRope* pRope = pRopes->AddRope(oCVec3(0, 0, 0), oCVec3(10, 0, 0), 4);
    ASSERT_EQ(pRope->m_uNodeCount, 4u);
    const oCTVector<oSTrailNode>& rv = pRope->m_pTrail->m_vNodes;
    ASSERT_EQ(rv.Count(), 4u);
    EXPECT_EQ(pRope->m_pTrail->m_fLifeTime, 2.0f);
    EXPECT_FLOAT_EQ(rv[1].GetPosition().m_fX, 8.75f);
    EXPECT_FLOAT_EQ(rv[2].GetPosition().m_fX, 7.5f);
    EXPECT_FLOAT_EQ(rv[1].GetLife(), 0.25f);
    EXPECT_EQ(rv[3].GetLife(), 1.0f);
    // Stretched to its length (r = 1) at dt 0.02: e = 1, each inner node
    // moves to the midpoint of its neighbours (the one before already moved).
    EXPECT_TRUE(m_oHost.Run(TrailFrame(0.02f)));
    EXPECT_FLOAT_EQ(rv[1].GetPosition().m_fX, (0.0f + 7.5f) * 0.5f);
    EXPECT_FLOAT_EQ(rv[2].GetPosition().m_fX, (3.75f + 10.0f) * 0.5f);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(m_oHost.Run(TrailFrame(0.02f)));
    EXPECT_GT(rv[1].GetPosition().m_fX, 0.0f);
    EXPECT_LT(rv[1].GetPosition().m_fX, rv[2].GetPosition().m_fX);
    EXPECT_LT(rv[2].GetPosition().m_fX, 10.0f);
    // Along x: sides (0, -1, 0); the ribbon is drawn from them.
    EXPECT_EQ(rv[1].GetSide(), oCVec3(0, -1, 0));
    EXPECT_EQ(rv[0].GetSide(), rv[1].GetSide());
    EXPECT_EQ(pRopes->GetMeshBuffer()->m_oParts.GetVertexCount(), 8u);
    EXPECT_FLOAT_EQ(pRopes->GetLocalBounds().m_v3Min.m_fY, -1.0f);

    // Two nodes: a straight segment from start to end, nothing relaxes.
    oSRope* pTwo = pRopes->AddRope(oCVec3(0, 0, 5), oCVec3(0, 3, 5), 2);
    // Fewer than two asked: two made (one node indexed before the first).
    oSRope* pOne = pRopes->AddRope(oCVec3(1, 1, 1), oCVec3(2, 2, 2), 1);
    oSRope* pNone = pRopes->AddRope(oCVec3(1, 1, 1), oCVec3(2, 2, 2), 0);
    EXPECT_EQ(pOne->m_pTrail->m_vNodes.Count(), 2u);
    EXPECT_EQ(pNone->m_uNodeCount, 2u);
    // Along z: zero sides, no visible width.
    oSRope* pZ = pRopes->AddRope(oCVec3(0, 0, 0), oCVec3(0, 0, 10), 5);
    EXPECT_TRUE(m_oHost.Run(TrailFrame(0.02f)));
    EXPECT_EQ(pTwo->m_pTrail->m_vNodes[0].GetPosition(), oCVec3(0, 0, 5));
    EXPECT_EQ(pTwo->m_pTrail->m_vNodes[1].GetPosition(), oCVec3(0, 3, 5));
    for (const oSTrailNode& r : pZ->m_pTrail->m_vNodes)
    {
        EXPECT_EQ(r.GetSide().m_fX, 0.0f);
        EXPECT_EQ(r.GetSide().m_fY, 0.0f);
    }
    EXPECT_EQ(pRopes->GetTank().GetTrailCount(), 5u);
    pRopes->RemoveRope(pZ);
    pRopes->RemoveRope(pZ); // not held any more: nothing
    EXPECT_EQ(pRopes->GetRopeCount(), 4u);
    EXPECT_EQ(pRopes->GetTank().GetTrailCount(), 4u);
    delete pRopes;
    EXPECT_EQ(m_oHost.FindStep(oITrailGraphic3dObject::StepPriority, oCRopeTrail3dObject::ClassId), nullptr);
}
