/*
 * Builds small meshes as byte records, loads them as level files and compares the loaded objects
 * with hand-worked numbers. LoadLevel comes first in a test, Object then fetches a typed pointer
 * from the current loader, and the pointer has to be fetched again after another load. The static
 * meshes are tested as loaded; the dynamic ones also need a scene node and a call to
 * UpdateTransform before their box and contacts mean anything. Contact, hit and edge records are
 * filled in place, so what a record or count held before a call can change the result.
 */
#include "Legacy/Services/Collision/KCollisionTestHelpers.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <cmath>

namespace
{
// Saves into a memory file that starts empty and returns the bytes written, so a test can compare
// a save byte for byte or just by its length.
std::vector<std::uint8_t> MeshTestSaved(IKSerializable& a_rObject, int a_iKind)
{
    KMemBytes oOut(std::vector<std::uint8_t>{});
    a_rObject.Save(&oOut.m_oFile, a_iKind);
    return oOut.Used();
}

// A ground of three triangles (the odd count pads the triangle array), two
// border edges and one border wall.
oSLegacyMesh MeshTestGround()
{
    oSLegacyMesh o = oLegacyFlatGround(0, 0, 10, 10, 0);
    // The flat ground brings vertices 0 to 3 and two triangles, so this vertex gets index 4, which
    // the third triangle uses. At x = 20 it also stretches the bounding box beyond the square.
    o.m_vVertices.push_back({20, 0, 0});
    o.m_vTriangles.push_back({1, 2, 4});
    // Assigned, not appended: these two edges replace any that the flat ground came with, which
    // keeps the edge count at 2.
    o.m_vEdges = {{1, 0}, {2, 1}};
    o.m_vBorderWalls = {{3, 2, 1.5f, -2.0f}};
    o.m_fEdgeFloorOffset = 0.25f;
    o.m_fReferenceHeight = 7.0f;
    return o;
}
} // namespace

using KCollisionMeshTest = KCollisionTest;

TEST_F(KCollisionMeshTest, MeshRecordsLoadWithTheirDataSizeAndSaveIt)
{
    const oSLegacyMesh oGround = MeshTestGround();
    const oSLegacyMesh oWall = oLegacyFlatWall(0, 5, 0, 5, 2, 3);
    ASSERT_EQ(LoadLevel({Class(Plain, {oLegacyCollisionMeshData(oGround)}), Class(Ground, {oLegacyGroundData(oGround)}),
                         Class(Wall, {oLegacyWallData(oWall)})}),
              1);
    auto* pGround = Object<CGround>(Ground);
    ASSERT_NE(pGround, nullptr);
    // Three triangles take 18 bytes, padded to 20: 20 + 60 + 8 + 12.
    EXPECT_EQ(pGround->GetDataSize(), 100u);
    EXPECT_EQ(pGround->m_uTriangleCount, 3);
    EXPECT_EQ(pGround->m_uVertexCount, 5);
    EXPECT_EQ(pGround->m_uBorderEdgeCount, 2);
    EXPECT_EQ(pGround->m_pBorderWalls[0].m_fEndExtrusion, -2.0f);
    EXPECT_EQ(pGround->m_oBox.m_vMax.x, 20.0f);
    EXPECT_TRUE(pGround->IsActive());
    // The kind test accepts more than the id an object was loaded under: the ground has class id
    // 18, yet it matches id 13 of the same category, while the wall's word is refused.
    EXPECT_TRUE(pGround->IsKindOf(KMakeClassWord(12, 13)));
    EXPECT_FALSE(pGround->IsKindOf(CWall::ClassWord));
    // The plain record has no border arrays, so just the 20 bytes of padded triangles and the 60
    // bytes of vertices count.
    EXPECT_EQ(Object<CCollisionMesh>(Plain)->GetDataSize(), 80u);

    // Saves: the data size, then what the class adds (no base record).
    oCLegacyRecordBuilder oExpected;
    // In order: the size 100, the edge count 2 with the pairs 1-0 and 2-1, the border wall count 1
    // with its vertices 3 and 2 and its two extrusions, then the floor offset and the reference
    // height. Triangles and vertices are not written.
    oExpected.U32(100).U16(2).U16(1).U16(0).U16(2).U16(1).U16(1).U16(3).U16(2).F32(1.5f).F32(-2.0f).F32(0.25f).F32(7.0f);
    EXPECT_EQ(MeshTestSaved(*pGround, 0), oExpected.Take());
    oCLegacyRecordBuilder oPlain;
    oPlain.U32(80);
    EXPECT_EQ(MeshTestSaved(*Object<CCollisionMesh>(Plain), 4), oPlain.Take());
    // A wall adds two blocks of 64 bytes after its four-byte data size.
    EXPECT_EQ(MeshTestSaved(*Object<CWall>(Wall), 0).size(), 4u + 64u + 64u);
    // Clearing has to reset the counts along with the pointers, or a later loop over the triangles
    // would run on arrays that are gone.
    pGround->Clear();
    EXPECT_EQ(pGround->m_pBorderEdges, nullptr);
    EXPECT_EQ(pGround->m_uTriangleCount, 0);
}

TEST_F(KCollisionMeshTest, MeshRecordsWhoseSizesOrIndicesDisagreeFailTheLoad)
{
    struct KCase
    {
        const char* m_pName;
        // A plain function pointer is enough because the lambdas below capture nothing; they
        // change the mesh through the reference before it is turned into a record.
        void (*m_pfnDamage)(oSLegacyMesh&);
    };
    // The ground has five vertices, so index 5 is the first one out of range and 0xFFFF the
    // largest a 16-bit index can hold. The sizes are off by 4 so that they stay multiples of four
    // and disagree with the counts by nothing but their sum.
    const KCase aCases[] = {
        {"data size one short", [](oSLegacyMesh& m) { m.m_uDataSizeOverride = oLegacyMeshDataSize(m, true) - 4; }},
        {"data size one over", [](oSLegacyMesh& m) { m.m_uDataSizeOverride = oLegacyMeshDataSize(m, true) + 4; }},
        {"data size past the record", [](oSLegacyMesh& m) { m.m_uDataSizeOverride = 0x7FFFFFF0u; }},
        {"triangle index", [](oSLegacyMesh& m) { m.m_vTriangles[1][2] = 5; }},
        {"edge index", [](oSLegacyMesh& m) { m.m_vEdges[1].m_uEnd = 5; }},
        {"border wall index", [](oSLegacyMesh& m) { m.m_vBorderWalls[0].m_uStart = 0xFFFF; }},
    };
    for (const KCase& rCase : aCases)
    {
        // Built anew for each case, so that a load fails because of one damage and not one left
        // from the case before.
        oSLegacyMesh oMesh = MeshTestGround();
        rCase.m_pfnDamage(oMesh);
        // LoadLevel returns 1 on success and the loading manager's error otherwise. The test asks
        // for any failure and leaves the error code open.
        EXPECT_NE(LoadLevel({Class(Ground, {oLegacyGroundData(oMesh)})}), 1) << rCase.m_pName;
    }
    // A plain mesh and a wall check their vertex indices too, and a record
    // cut short fails.
    oSLegacyMesh oWall = oLegacyFlatWall(0, 0, 0, 0, 1, 1);
    oWall.m_vTriangles[0][0] = 4;
    EXPECT_NE(LoadLevel({Class(Wall, {oLegacyWallData(oWall)})}), 1);
    EXPECT_NE(LoadLevel({Class(Plain, {oLegacyCollisionMeshData(oWall)})}), 1);
    std::vector<std::uint8_t> vCut = oLegacyGroundData(MeshTestGround());
    // Three bytes are less than one 32-bit value, so even a record that runs out this close to its
    // end must be refused.
    vCut.resize(vCut.size() - 3);
    EXPECT_NE(LoadLevel({Class(Ground, {vCut})}), 1);
    // The undamaged ground loads.
    EXPECT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(MeshTestGround())})}), 1);
}

TEST_F(KCollisionMeshTest, SegmentsHitTrianglesFromTheirStartToTheirEnd)
{
    // A unit square keeps the arithmetic exact.
    ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oLegacyFlatGround(0, 0, 1, 1, 0))})}), 1);
    auto* pGround = Object<CGround>(Ground);
    struct KCase
    {
        float m_fStartY;
        float m_fLength; // downwards
        bool m_bHit;
        float m_fFraction;
    };
    // Ends on the surface (t = 1), starts on it (t = 0), stops short of it
    // by a fraction 1.00001 of its length.
    const KCase aCases[] = {{2.0f, 2.0f, true, 1.0f},
                            {0.0f, 2.0f, true, 0.0f},
                            {1.00001f, 1.0f, false, 0.0f},
                            {4.0f, 1.0f, false, 0.0f}};
    for (const KCase& rCase : aCases)
    {
        // A new record for each case: a fraction of 0 left by the second case would turn down any
        // later hit.
        CSSegmentHit oHit;
        // The second vector is the way travelled, not the end point. From y = 2 with a length of 2
        // the segment ends at y = 0, on the ground. The point x = z = 0.25 belongs to the first
        // triangle, which the check on the hit triangle relies on.
        const KSegment oSegment = {{0.25f, rCase.m_fStartY, 0.25f}, {0, -rCase.m_fLength, 0}};
        EXPECT_EQ(pGround->IntersectSegment(oSegment, oHit), rCase.m_bHit) << rCase.m_fStartY;
        if (rCase.m_bHit)
        {
            EXPECT_FLOAT_EQ(oHit.m_fFraction, rCase.m_fFraction);
            EXPECT_EQ(oHit.m_pMesh, pGround);
            EXPECT_EQ(oHit.m_pTriangle, &pGround->m_pTriangles[0]);
        }
    }
    // A nearer hit stays: the record only takes smaller fractions.
    CSSegmentHit oHit;
    oHit.m_fFraction = 0.25f;
    // This segment meets the ground at fraction 2 / 2 = 1, which is not below the 0.25 already
    // recorded, so the call returns false and leaves the mesh pointer null.
    EXPECT_FALSE(pGround->IntersectSegment({{0.25f, 2, 0.25f}, {0, -2, 0}}, oHit));
    EXPECT_EQ(oHit.m_pMesh, nullptr);
}

TEST_F(KCollisionMeshTest, GroundContactsFollowTheTwoTolerances)
{
    ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 1))})}), 1);
    auto* pGround = Object<CGround>(Ground);
    const CSGroundThresholds oThresholds = {0.5f, 1.0f, 0};
    struct KCase
    {
        float m_fY;
        bool m_bContact;
        int m_iState;
        float m_fDistance;
    };
    // The ground lies at y = 1. A point at 0.7 is 0.3 below, within the first tolerance of 0.5; at
    // 0.2 it is 0.8 below, past 0.5 but within 1.0; at -0.2 it is 1.2 below and gets no contact.
    // At 1.2 it is above. The distance is positive on both sides, so the state has to tell them
    // apart.
    const KCase aCases[] = {{0.7f, true, 1, 0.3f}, {0.2f, true, 2, 0.8f}, {-0.2f, false, 0, 0.0f}, {1.2f, true, 0, 0.2f}};
    for (const KCase& rCase : aCases)
    {
        CSGroundContact oContact;
        EXPECT_EQ(pGround->FindContact(oThresholds, oContact, {2, rCase.m_fY, 3}), rCase.m_bContact) << rCase.m_fY;
        if (!rCase.m_bContact)
            continue;
        EXPECT_EQ(oContact.m_iState, rCase.m_iState) << rCase.m_fY;
        EXPECT_NEAR(oContact.m_fDistance, rCase.m_fDistance, 1e-5f);
        EXPECT_FLOAT_EQ(oContact.m_vPoint.y, 1.0f);
        EXPECT_NEAR(oContact.m_vNormal.y, 1.0f, 1e-3f);
        // The retest on the same triangle answers alike.
        CSGroundContact oAgain = oContact;
        EXPECT_TRUE(pGround->RetestContact(oThresholds, oAgain, {2, rCase.m_fY, 3}));
        EXPECT_EQ(oAgain.m_iState, rCase.m_iState);
    }
    // A point on the shared edge is in both triangles: the first is taken.
    CSGroundContact oEdge;
    ASSERT_TRUE(pGround->FindContact(oThresholds, oEdge, {5, 1, 5}));
    EXPECT_EQ(oEdge.m_pTriangle, &pGround->m_pTriangles[0]);
    // Asked directly, the second triangle holds the centre of the square as well, so it is the
    // order of the triangle array that decides which one FindContact reports.
    EXPECT_TRUE(pGround->TriangleHoldsPoint(pGround->m_pTriangles[1], {5, 1, 5}));
    // Outside the ground: no contact, the record as it was.
    CSGroundContact oOutside;
    EXPECT_FALSE(pGround->FindContact(oThresholds, oOutside, {12, 1, 3}));
    EXPECT_EQ(oOutside.m_iState, CSGroundContact::NoGround);
    // A retest off the contact's triangle fails and keeps the record.
    EXPECT_FALSE(pGround->RetestContact(oThresholds, oEdge, {9, 1, 9.5f}));
    // The point (9, 9.5) is still on the ground, but in the other triangle. A failed retest
    // therefore means that the old triangle was left, not that there is no ground; finding the new
    // one takes another FindContact.
    EXPECT_EQ(oEdge.m_pTriangle, &pGround->m_pTriangles[0]);
}

TEST_F(KCollisionMeshTest, GroundMessagesSwitchTheGroundAndItsFlags)
{
    ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 0))})}), 1);
    auto* pGround = Object<CGround>(Ground);
    // OnMessage returns 0 for a message the ground acts on and 1 for one it does not. Switching
    // the ground off must also mark the change, both in the level's flags and in the pending state
    // the kluster class keeps for all klusters.
    EXPECT_EQ(pGround->OnMessage(0x0B01, nullptr), 0);
    EXPECT_FALSE(pGround->IsActive());
    EXPECT_EQ(m_oLevel.m_uFlags & IKLevelSectors::GroundsChanged, IKLevelSectors::GroundsChanged);
    EXPECT_TRUE(CKMeshKluster::GroundsChangePending());
    EXPECT_EQ(pGround->OnMessage(0x0B00, nullptr), 0);
    EXPECT_TRUE(pGround->IsActive());
    EXPECT_EQ(pGround->OnMessage(0x0B12, nullptr), 0);
    EXPECT_EQ(pGround->m_uGroundFlags, 0x100);
    EXPECT_EQ(pGround->OnMessage(0x0B04, nullptr), 0);
    EXPECT_EQ(pGround->OnMessage(0x0B13, nullptr), 0);
    // Two messages were sent since the last look at the flags: between them they removed 0x100 and
    // set 0x2.
    EXPECT_EQ(pGround->m_uGroundFlags, 0x2);
    EXPECT_EQ(pGround->OnMessage(0x0B14, nullptr), 1);
    EXPECT_EQ(pGround->OnMessage(0x0C00, nullptr), 1);
    EXPECT_EQ(pGround->m_uGroundFlags, 0x2);
}

TEST_F(KCollisionMeshTest, WallContactsMeasureTheDistanceInFrontAndBehind)
{
    // A wall facing +x at x = 5.
    ASSERT_EQ(LoadLevel({Class(Wall, {oLegacyWallData(oLegacyFlatWall(0, 5, 0, 0, 2, 3))})}), 1);
    auto* pWall = Object<CWall>(Wall);
    // The box is in world space, although the wall's triangles are tested in the wall's own frame.
    ASSERT_NEAR(pWall->m_oBox.m_vMax.x, 5.0f, 1e-6f);
    CSWallContact oFront;
    ASSERT_TRUE(pWall->FindContact(oFront, {5.1f, 1, 0.5f}, 0.5f));
    EXPECT_EQ(oFront.m_iState, CSWallContact::Touching);
    EXPECT_NEAR(oFront.m_fDistance, 0.1f, 1e-5f);
    CSWallContact oBehind;
    // At x = 4.9 the point is 0.1 behind the wall and the distance is still +0.1. The state alone
    // carries the side, so code that pushes something out has to read both.
    ASSERT_TRUE(pWall->FindContact(oBehind, {4.9f, 1, 0.5f}, 0.5f));
    EXPECT_EQ(oBehind.m_iState, CSWallContact::Penetrating);
    EXPECT_NEAR(oBehind.m_fDistance, 0.1f, 1e-5f);
    EXPECT_TRUE(pWall->RetestContact(oBehind, {5.3f, 1, 0.5f}, 0.5f));
    EXPECT_EQ(oBehind.m_iState, CSWallContact::Touching);
    CSWallContact oFar;
    // 5.6 is 0.6 in front, more than the radius of 0.5. The next point is just 0.1 in front but
    // lies past the wall's side at z = 2.5.
    EXPECT_FALSE(pWall->FindContact(oFar, {5.6f, 1, 0.5f}, 0.5f));
    EXPECT_FALSE(pWall->FindContact(oFar, {5.1f, 1, 2.5f}, 0.5f));
    // The segment test runs in the wall's frame.
    CSSegmentHit oHit;
    EXPECT_TRUE(pWall->IntersectSegment({{7, 1, 0}, {-4, 0, 0}}, oHit));
    EXPECT_NEAR(oHit.m_fFraction, 0.5f, 1e-6f);
}

TEST_F(KCollisionMeshTest, BordersAreGatheredNearTheQueryAndCulledFromBehind)
{
    oSLegacyMesh oMesh = oLegacyFlatGround(0, 0, 10, 10, 0);
    oMesh.m_vBorderWalls = {{0, 1, 2.0f, 2.0f}};
    ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oMesh)})}), 1);
    auto* pGround = Object<CGround>(Ground);
    CSEdgeRecord aRecords[CGround::MaxEdgeRecords] = {};
    std::uint32_t uCount = 0;
    // A box around x = 10 sees the east edge (2 to 1) and nothing else.
    const KSegment oMotion = {{9, 0, 5}, {0.5f, 0, 0}};
    // The box takes its maximum corner first, then its minimum.
    const KMeshBox oQuery = {{10.0f, 2, 5.5f}, {8.5f, 0, 4.5f}};
    // Records are appended at uCount, which the call raises. That is why the count is set back to
    // 0 before the next queries, and why it must never start out undefined.
    pGround->GatherEdges(aRecords, uCount, oMotion, oQuery, 0.5f, false);
    ASSERT_EQ(uCount, 1u);
    EXPECT_EQ(aRecords[0].m_uKind, CSEdgeRecord::KindEdge);
    EXPECT_NEAR(aRecords[0].m_fNormalX, -1.0f, 1e-3f);
    // The start is moved by the radius along the normal, which points into the ground: 10 - 0.5 =
    // 9.5. The plain start keeps the unmoved 10, and the direction is end minus start without
    // scaling, from z = 10 to z = 0.
    EXPECT_NEAR(aRecords[0].m_fStartX, 9.5f, 1e-3f);
    EXPECT_EQ(aRecords[0].m_fPlainStartX, 10.0f);
    EXPECT_EQ(aRecords[0].m_fDirectionZ, -10.0f);
    // Moving towards the edge's line from its front keeps it with the cull
    // flag; moving away from it along its normal skips it.
    uCount = 0;
    pGround->GatherEdges(aRecords, uCount, oMotion, oQuery, 0.5f, true);
    EXPECT_EQ(uCount, 1u);
    uCount = 0;
    pGround->GatherEdges(aRecords, uCount, {{9, 0, 5}, {-0.5f, 0, 0}}, oQuery, 0.5f, true);
    EXPECT_EQ(uCount, 0u);
    // The border wall on the south side: its extrusion reaches the query.
    uCount = 0;
    pGround->GatherEdgeLines(aRecords, uCount, oMotion, {{6, 1, 0.5f}, {4, 1, -0.5f}}, false);
    ASSERT_EQ(uCount, 2u);
    EXPECT_EQ(aRecords[1].m_uKind, CSEdgeRecord::KindWall);
    EXPECT_EQ(aRecords[1].m_fStartExtrusion, 2.0f);
    EXPECT_EQ(aRecords[1].m_fStartX, 0.0f);
    // Never more than 40 records.
    uCount = 39;
    // The same query found two records above, but with 39 in place there is room for one. The
    // second is dropped instead of being written past the limit.
    pGround->GatherEdgeLines(aRecords, uCount, oMotion, {{6, 1, 0.5f}, {4, 1, -0.5f}}, false);
    EXPECT_EQ(uCount, 40u);
}

// Dynamic meshes follow a scene node of a started graphics library.
class KDynamicMeshTest : public KCollisionTest
{
protected:
    void SetUp() override
    {
        KCollisionTest::SetUp();
        // The three steps depend on one another and stop at the first that fails. A failed
        // assertion here skips the test body but not TearDown, which must therefore cope with a
        // half-started library.
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&m_iWindow) && GfxEngineStart();
        ASSERT_TRUE(m_bStarted);
        m_pNode = std::make_unique<CSGMovable>();
        ASSERT_NE(m_pNode->GetFrame(), nullptr);
    }
    void TearDown() override
    {
        // The node owns a frame of the graphics library, so it goes before the library is stopped.
        m_pNode.reset();
        KCollisionTest::TearDown();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        // The state is read again because stopping changes it: a started library passes through
        // both steps, one that was merely opened through this one alone.
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    void PlaceNode(float a_fX, float a_fY, float a_fZ)
    {
        GfxMatrix& rWorld = m_pNode->GetFrame()->m_oWorld;
        // Unit axes and a position, written straight into the frame's world matrix, so the
        // ground's local and world coordinates differ by a plain shift.
        rWorld = {{1, 0, 0}, GfxMatrixOrthonormal, {0, 1, 0}, 0, {0, 0, 1}, 0, {a_fX, a_fY, a_fZ}, 0};
    }
    bool m_bStarted = false;
    int m_iWindow = 0;
    std::unique_ptr<CSGMovable> m_pNode;
};

TEST_F(KDynamicMeshTest, DynamicGroundsFollowTheirNodeOncePerParity)
{
    ASSERT_EQ(LoadLevel({Class(DynamicGround, {oLegacyDynamicGroundData(oLegacyFlatGround(0, 0, 2, 2, 0))})}), 1);
    auto* pGround = Object<CDynamicGround>(DynamicGround);
    ASSERT_NE(pGround, nullptr);
    // 100 is neither of the parities 0 and 1 used here, so the first update runs whichever of them
    // it is given.
    EXPECT_EQ(pGround->m_uUpdateParity, 100);
    pGround->m_pNode = m_pNode.get();
    pGround->m_uStateFlags |= ICollisionMesh::StateFollowed;
    PlaceNode(10, 1, 0);
    pGround->UpdateTransform(1);
    EXPECT_EQ(pGround->m_uStateFlags & ICollisionMesh::StateFollowed, 0);
    EXPECT_FLOAT_EQ(pGround->m_oBox.m_vMin.x, 10.0f);
    EXPECT_FLOAT_EQ(pGround->m_oBox.m_vMax.y, 1.0f);
    // The same parity again: nothing is recomputed.
    PlaceNode(20, 1, 0);
    pGround->UpdateTransform(1);
    EXPECT_FLOAT_EQ(pGround->m_oBox.m_vMin.x, 10.0f);
    // Contacts and casts in the node frame.
    const CSGroundThresholds oThresholds = {0.5f, 1.0f, 0};
    CSGroundContact oContact;
    ASSERT_TRUE(pGround->FindContact(oThresholds, oContact, {11, 1.2f, 1}));
    EXPECT_EQ(oContact.m_iState, CSGroundContact::OnSurface);
    EXPECT_NEAR(oContact.m_fDistance, 0.2f, 1e-5f);
    // The contact point stays in the node's frame: 11 - 10 = 1. The node itself has moved on to x
    // = 20, but the skipped update left the ground's matrix at 10.
    EXPECT_NEAR(oContact.m_vPoint.x, 1.0f, 1e-5f);
    EXPECT_FALSE(pGround->FindContact(oThresholds, oContact, {13, 1.2f, 1}));
    CSSegmentHit oHit;
    EXPECT_TRUE(pGround->IntersectSegment({{11, 3, 1}, {0, -4, 0}}, oHit));
    EXPECT_NEAR(oHit.m_fFraction, 0.5f, 1e-5f);
    // A contact far below stays far below on a retest within tolerance 1.
    oContact.m_iState = CSGroundContact::FarBelow;
    // At y = 0.7 the point is 0.3 below the surface, within both tolerances. The state the record
    // came in with decides the result, so the same point gives FarBelow here and Below further
    // down.
    ASSERT_TRUE(pGround->RetestContact(oThresholds, oContact, {11, 0.7f, 1}));
    EXPECT_EQ(oContact.m_iState, CSGroundContact::FarBelow);
    oContact.m_iState = CSGroundContact::Below;
    ASSERT_TRUE(pGround->RetestContact(oThresholds, oContact, {11, 0.7f, 1}));
    EXPECT_EQ(oContact.m_iState, CSGroundContact::Below);
    // Inactive, it keeps its matrix and box.
    pGround->m_uStateFlags = 0;
    // Parity 0 differs from the last one used, so it is the cleared state that stops the update.
    // Had it run, the box would start at x = 20, where the node now stands.
    pGround->UpdateTransform(0);
    EXPECT_FLOAT_EQ(pGround->m_oBox.m_vMin.x, 10.0f);
    EXPECT_FLOAT_EQ(pGround->GetWorldToLocal()->m_vPos.x, -10.0f);
    // Borders are gathered in world space.
    oSLegacyMesh oMesh = oLegacyFlatGround(0, 0, 2, 2, 0);
    ASSERT_EQ(LoadLevel({Class(DynamicGround, {oLegacyDynamicGroundData(oMesh)})}), 1);
    pGround = Object<CDynamicGround>(DynamicGround);
    pGround->m_pNode = m_pNode.get();
    // The newly loaded ground has not been updated yet, so parity 1 works again. With the node at
    // x = 20 the ground's east edge comes to 20 + 2 = 22.
    pGround->UpdateTransform(1);
    CSEdgeRecord aRecords[CGround::MaxEdgeRecords] = {};
    std::uint32_t uCount = 0;
    pGround->GatherEdges(aRecords, uCount, {{21.5f, 1, 1}, {1, 0, 0}}, {{23, 3, 1.5f}, {21, 1, 0.5f}}, 0.5f, false);
    ASSERT_EQ(uCount, 1u);
    EXPECT_EQ(aRecords[0].m_fPlainStartX, 22.0f);
}

TEST_F(KDynamicMeshTest, DynamicWallsFollowTheirNodeThroughTheirOwnFrame)
{
    // The wall's frame faces +x at x = 1 from the node.
    oSLegacyMesh oWall = oLegacyFlatWall(0, 0, 0, 0, 2, 3);
    oWall.m_oNodeRelative = oLegacyWallFrame(0, 1, 0, 0);
    ASSERT_EQ(LoadLevel({Class(DynamicWall, {oLegacyDynamicWallData(oWall)})}), 1);
    auto* pWall = Object<CDynamicWall>(DynamicWall);
    ASSERT_NE(pWall, nullptr);
    pWall->m_pNode = m_pNode.get();
    PlaceNode(5, 0, 0);
    pWall->UpdateTransform(0);
    // The node at x = 5 and the wall's own offset of 1 add up to 6. A box at 5 would mean that the
    // relative frame was left out.
    EXPECT_NEAR(pWall->m_oBox.m_vMin.x, 6.0f, 1e-5f);
    CSWallContact oContact;
    ASSERT_TRUE(pWall->FindContact(oContact, {6.2f, 1, 0.5f}, 0.5f));
    EXPECT_EQ(oContact.m_iState, CSWallContact::Touching);
    EXPECT_NEAR(oContact.m_fDistance, 0.2f, 1e-5f);
    // A dynamic wall writes nothing at all, not even the data size that a static wall begins with.
    EXPECT_EQ(MeshTestSaved(*pWall, 0).size(), 0u);
    pWall->Clear();
    EXPECT_EQ(pWall->m_pNode, nullptr);
}
