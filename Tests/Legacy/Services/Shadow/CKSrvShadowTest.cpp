#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The shadow service made by the factory and found through the registry,
// over a level of a shadow node "Shadows" (11, 3) with the shadow particle
// geometry (10, 1) and the texture "Blob" of a current dictionary.
// Shadowed nodes and components are the test's own; the camera (none) looks
// from the origin.
class CKSrvShadowTest : public KSceneTest
{
protected:
    static CKSrvShadow*& Service()
    {
        static CKSrvShadow* s_p = nullptr;
        return s_p;
    }
    void SetUp() override
    {
        KSceneTest::SetUp();
        Service() = dynamic_cast<CKSrvShadow*>(oGetLegacyFactory()->Create(1, CKSrvShadow::ClassId));
        ASSERT_NE(nullptr, Service());
        ASSERT_EQ(1, Service()->Init());
        oGetLegacyYellowPages()->SetServiceManager(Service());
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == CKSrvShadow::ClassId ? Service() : nullptr;
        });
        m_pDictionary = GfxTexDictionaryCreate();
        m_pBlob = GfxTextureCreate(nullptr);
        ASSERT_TRUE(m_pDictionary && m_pBlob);
        GfxTextureSetName(m_pBlob, "Blob");
        GfxTexDictionaryAddTexture(m_pDictionary, m_pBlob);
        GfxTexDictionarySetCurrent(m_pDictionary);
        for (CKShadowCpnt& rCpnt : m_aCpnts)
        {
            rCpnt.m_fWidth = 1.0f;
            rCpnt.m_fLength = 1.0f;
            rCpnt.m_fFadeHeight = 2.0f;
            rCpnt.m_fMaximumDistance = 40.0f;
            rCpnt.m_fFadeDistance = 30.0f;
            rCpnt.m_uColour = 0x80000000u;
        }
        m_aCpnts[1].m_uPriorityList = 1;
    }
    void TearDown() override
    {
        m_vNodes.clear();
        m_pLoader.reset();
        if (Service())
        {
            Service()->Clear();
            Service()->Shutdown();
            oGetLegacyFactory()->Destroy(Service());
        }
        Service() = nullptr;
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        KSceneTest::TearDown();
    }
    static oSLegacyShadowServiceRecord Record(std::uint32_t a_uSpots, std::uint32_t a_uRequests)
    {
        oSLegacyShadowServiceRecord o;
        o.m_uSpots = a_uSpots;
        o.m_uRequests = a_uRequests;
        o.m_uNode = oLegacyRef(11, 3);
        o.m_uGeometry = oLegacyRef(10, 1);
        o.m_sTexture = "Blob";
        o.m_vShapes = {{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.0f, 1.0f}};
        o.m_fCameraBias = 0.25f;
        return o;
    }
    // The level with the service's record cut by a_uCut bytes, and a shadow
    // geometry of that many particles.
    int Load(const oSLegacyShadowServiceRecord& a_rRecord, std::int32_t a_iParticles = 2, std::size_t a_uCut = 0)
    {
        Service()->Clear();
        std::vector<std::uint8_t> vService = oLegacyShadowServiceData(a_rRecord);
        vService.resize(vService.size() - a_uCut);
        return LoadLevel({{1, CKSrvShadow::ClassId, 0, 0, 0, {vService}},
                          {11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 3))}},
                          {11, 3, 1, 2, 0,
                           {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 1)), oLegacyNoRef, oLegacyRef(10, 1), "Shadows")}},
                          {10, 1, 1, 2, 0, {oLegacyShadowGeometryData(a_iParticles)}}});
    }
    // A node at (x, 0, 5), seen this frame unless said.
    CNode* AddNode(float a_fX, bool a_bSeen = true)
    {
        m_vNodes.push_back(std::make_unique<CNode>());
        CNode* pNode = m_vNodes.back().get();
        SetNodeMatrixPosition(pNode, {a_fX, 0.0f, 5.0f});
        GfxFrameGetWorldMatrix(pNode->GetFrame());
        pNode->m_uStamp = a_bSeen ? KSceneFrameCounter() : 0;
        m_vRequests.push_back(std::make_unique<KSShadowRequest>());
        m_vRequests.back()->m_afGroundPoint[0] = a_fX;
        m_vRequests.back()->m_afGroundPoint[2] = 5.0f;
        return pNode;
    }
    KSShadowRequest* Request(const CNode* a_pNode) const
    {
        for (std::size_t i = 0; i < m_vNodes.size(); ++i)
            if (m_vNodes[i].get() == a_pNode)
                return m_vRequests[i].get();
        return nullptr;
    }
    void Add(CNode* a_pNode, int a_iCpnt) { Service()->AddShadow(&m_aCpnts[a_iCpnt], a_pNode, Request(a_pNode)); }
    // A new legacy frame: the nodes given are seen, the others not.
    void Frame(const std::vector<CNode*>& a_rSeen)
    {
        ++KSceneFrameCounter();
        for (CNode* pNode : a_rSeen)
            pNode->m_uStamp = KSceneFrameCounter();
        Service()->Update(nullptr);
    }
    template<class T>
    static std::vector<const CNode*> Nodes(const T* a_pHead)
    {
        std::vector<const CNode*> v;
        for (const T* p = a_pHead; p; p = p->m_pNext)
            v.push_back(p->m_pNode);
        return v;
    }
    static std::vector<const CNode*> Active(int a_iList) { return Nodes(Service()->GetActive(a_iList)); }
    static std::vector<const CNode*> Waiting(int a_iList) { return Nodes(Service()->GetWaiting(a_iList)); }
    GfxParticleTank* Tank() const
    {
        CParticleGeometry* pGeometry = Service()->GetShadowGeometry();
        return pGeometry ? GfxParticleTankGet(pGeometry->GetAtomic()) : nullptr;
    }
    bool ShadowNodeHidden() const { return Service()->GetShadowNode()->m_uFlags & CSGLeaf::FlagHidden; }

    GfxTexDictionary* m_pDictionary = nullptr;
    GfxTexture* m_pBlob = nullptr;
    CKShadowCpnt m_aCpnts[2];
    std::vector<std::unique_ptr<CNode>> m_vNodes;
    std::vector<std::unique_ptr<KSShadowRequest>> m_vRequests;
};
using KShadowNodes = std::vector<const CNode*>;
} // namespace

TEST_F(CKSrvShadowTest, TheRecordMakesAPoolThatTheGeometryCanDraw)
{
    EXPECT_TRUE(Service()->IsKindOf(769) && Service()->IsKindOf(1) && Service()->IsKindOf(1022)
                && Service()->IsKindOf(12));
    EXPECT_EQ(KStorageFoundByQuery, Service()->GetStorageMode());
    EXPECT_EQ(0, Service()->m_uPriority);
    EXPECT_EQ(Service(), oGetLegacyYellowPages()->GetShadowService());
    EXPECT_EQ(Service(), CKSrvShadow::GetInstance());
    ASSERT_EQ(1, Load(Record(2, 4)));
    EXPECT_EQ(2u, Service()->GetSpotCount());
    EXPECT_EQ(4u, Service()->GetRequestCapacity());
    ASSERT_NE(nullptr, Service()->GetShadowNode());
    EXPECT_STREQ("Shadows", Service()->GetShadowNode()->GetName());
    ASSERT_NE(nullptr, Service()->GetShadowGeometry());
    EXPECT_EQ(m_pBlob, Service()->GetShadowTexture());
    EXPECT_EQ(2, m_pBlob->m_iRefCount); // the dictionary's and the service's
    EXPECT_EQ(2u, m_pBlob->m_uFilterAddressing & 0xFFu);
    ASSERT_EQ(2, Service()->GetShapeCount());
    EXPECT_EQ(0.5f, Service()->GetShape(1)->m_afFirst[0]);
    EXPECT_EQ(nullptr, Service()->GetShape(2));
    EXPECT_EQ(0.25f, Service()->GetCameraBias());
    EXPECT_TRUE(Service()->HasFreeSlot());
    ASSERT_NE(nullptr, Service()->GetSpot(1));
    EXPECT_EQ(nullptr, Service()->GetSpot(2));
    // The release gives the texture's count back.
    Service()->Clear();
    EXPECT_EQ(1, m_pBlob->m_iRefCount);
    EXPECT_EQ(nullptr, Service()->GetSpot(0));

    struct SCase
    {
        const char* m_pName;
        oSLegacyShadowServiceRecord m_oRecord;
        std::int32_t m_iParticles;
        std::size_t m_uCut;
        int m_iLoads;
    };
    oSLegacyShadowServiceRecord oNoGeometry = Record(1, 4);
    oNoGeometry.m_uGeometry = oLegacyNoRef;
    oSLegacyShadowServiceRecord oNoSpots = Record(0, 4);
    oNoSpots.m_uGeometry = oLegacyNoRef;
    oSLegacyShadowServiceRecord oNoSpotsManyRequests = Record(0, CKLoadingManager::MaxLevelObjects + 1);
    oNoSpotsManyRequests.m_uGeometry = oLegacyNoRef;
    oSLegacyShadowServiceRecord oLyingShapes = Record(2, 4);
    oLyingShapes.m_iShapeCount = 3;
    const std::vector<SCase> vCases = {
        {"as many spots as particles", Record(2, 4), 2, 0, 1},
        {"more spots than the geometry holds", Record(3, 4), 2, 0, 0},
        {"spots without a geometry", oNoGeometry, 2, 0, 0},
        {"no spots, no geometry", oNoSpots, 2, 0, 1},
        {"more requests than a level holds objects", Record(2, CKLoadingManager::MaxLevelObjects + 1), 2, 0, 0},
        {"no spots but more requests than a level holds objects", oNoSpotsManyRequests, 2, 0, 0},
        {"a level's worth of requests", Record(2, CKLoadingManager::MaxLevelObjects), 2, 0, 1},
        {"cut inside the bias", Record(2, 4), 2, 1, 0},
        {"a shape count past the record", oLyingShapes, 2, 0, 0},
    };
    for (const SCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        EXPECT_EQ(rCase.m_iLoads, Load(rCase.m_oRecord, rCase.m_iParticles, rCase.m_uCut) == 1 ? 1 : 0);
    }
}

TEST_F(CKSrvShadowTest, BoundSpotsDrawOneParticleEachAndAFreedSpotGoesToTheFirstEligibleWaitingRequest)
{
    ASSERT_EQ(1, Load(Record(2, 8)));
    CNode* pA = AddNode(1.0f);
    CNode* pB = AddNode(2.0f);
    CNode* pC = AddNode(3.0f);
    CNode* pD = AddNode(4.0f);
    CNode* pE = AddNode(5.0f);
    Add(pA, 0);
    Add(pB, 0);
    Add(pD, 1);
    Add(pE, 0);
    Add(pC, 0);
    EXPECT_EQ((KShadowNodes{pB, pA}), Active(0));
    EXPECT_EQ((KShadowNodes{pC, pE}), Waiting(0));
    EXPECT_EQ((KShadowNodes{pD}), Waiting(1));
    EXPECT_EQ(1, Request(pC)->m_uRegistered);
    // Two particles; the node shows.
    Frame({pA, pB});
    EXPECT_EQ(2, Service()->GetDrawnCount());
    ASSERT_NE(nullptr, Tank());
    EXPECT_EQ(2, Tank()->m_iCount);
    EXPECT_FALSE(ShadowNodeHidden());
    // A leaves the view: its request waits again at the head of list 0 and
    // its spot is free until the next frame's promotion hands it to the first
    // eligible waiting request of list 0 (C is not seen, E is), before list 1.
    // (E, eligible while no spot was free, went back to the head first.)
    Frame({pB, pD, pE});
    EXPECT_EQ(1, Service()->GetDrawnCount());
    EXPECT_EQ((KShadowNodes{pA, pE, pC}), Waiting(0));
    EXPECT_EQ(1, Request(pA)->m_uRegistered);
    EXPECT_TRUE(Service()->HasFreeSlot());
    Frame({pB, pD, pE});
    EXPECT_EQ((KShadowNodes{pE, pB}), Active(0));
    EXPECT_EQ((KShadowNodes{pA, pC}), Waiting(0));
    EXPECT_EQ((KShadowNodes{pD}), Waiting(1));
    EXPECT_EQ(2, Service()->GetDrawnCount());
    // A frame in which no spot draws hides the shadow node, no particles.
    Frame({});
    EXPECT_EQ(0, Service()->GetDrawnCount());
    EXPECT_EQ(0, Tank()->m_iCount);
    EXPECT_TRUE(ShadowNodeHidden());
}

TEST_F(CKSrvShadowTest, PreferredRequestsDisplaceDisplaceableShadowsWhenNoSpotIsFree)
{
    ASSERT_EQ(1, Load(Record(2, 8)));
    CNode* pP = AddNode(1.0f);
    CNode* pQ = AddNode(2.0f);
    CNode* pR = AddNode(3.0f);
    Add(pP, 1);
    Add(pQ, 1);
    Frame({pP, pQ});
    EXPECT_EQ((KShadowNodes{pQ, pP}), Active(1));
    // R (list 0) waits; seen and near, it displaces the list-1 shadow paired
    // with it (the head, Q), which waits again still registered; the freed
    // spot goes to R in the same frame.
    Add(pR, 0);
    EXPECT_EQ((KShadowNodes{pR}), Waiting(0));
    Frame({pP, pQ, pR});
    EXPECT_EQ((KShadowNodes{pR}), Active(0));
    EXPECT_EQ((KShadowNodes{pP}), Active(1));
    EXPECT_EQ((KShadowNodes{pQ}), Waiting(1));
    EXPECT_EQ(1, Request(pQ)->m_uRegistered);
    EXPECT_EQ(2, Service()->GetDrawnCount());
    // A list-0 request out of sight displaces nothing.
    CNode* pS = AddNode(4.0f, false);
    Add(pS, 0);
    Frame({pP, pQ, pR});
    EXPECT_EQ((KShadowNodes{pP}), Active(1));
    EXPECT_EQ((KShadowNodes{pS}), Waiting(0));
    // Nor one beyond its maximum distance.
    m_aCpnts[0].m_fMaximumDistance = 4.0f;
    Frame({pP, pQ, pR, pS});
    EXPECT_EQ((KShadowNodes{pP}), Active(1));
}

TEST_F(CKSrvShadowTest, RemovingAShadowHandsItsSpotOnlyToTheHeadOfAWaitingList)
{
    ASSERT_EQ(1, Load(Record(1, 8)));
    CNode* pA = AddNode(1.0f);
    CNode* pB = AddNode(2.0f);
    CNode* pC = AddNode(3.0f, false);
    CNode* pD = AddNode(4.0f);
    Add(pA, 0);
    Add(pB, 0);
    Add(pC, 0);
    // Head C is not seen, B behind it is: the spot is freed.
    EXPECT_EQ((KShadowNodes{pC, pB}), Waiting(0));
    Service()->RemoveShadow(pA, &m_aCpnts[0]);
    EXPECT_EQ(0, Request(pA)->m_uRegistered);
    EXPECT_TRUE(Active(0).empty());
    EXPECT_TRUE(Service()->HasFreeSlot());
    // A seen head takes the spot at once; list 0 before list 1.
    Add(pA, 0);
    Add(pD, 1);
    EXPECT_EQ((KShadowNodes{pA}), Active(0));
    EXPECT_EQ((KShadowNodes{pD}), Waiting(1));
    pC->m_uStamp = KSceneFrameCounter();
    Service()->RemoveShadow(pA, &m_aCpnts[0]);
    EXPECT_EQ((KShadowNodes{pC}), Active(0));
    EXPECT_EQ((KShadowNodes{pB}), Waiting(0));
    EXPECT_EQ((KShadowNodes{pD}), Waiting(1));
    // A waiting request ends without touching the spot; unknown nodes and
    // the wrong list do nothing.
    Service()->RemoveShadow(pB, &m_aCpnts[0]);
    EXPECT_EQ(0, Request(pB)->m_uRegistered);
    EXPECT_TRUE(Waiting(0).empty());
    Service()->RemoveShadow(pD, &m_aCpnts[0]);
    Service()->RemoveShadow(pA, &m_aCpnts[1]);
    EXPECT_EQ((KShadowNodes{pD}), Waiting(1));
    EXPECT_EQ((KShadowNodes{pC}), Active(0));
}

TEST_F(CKSrvShadowTest, RequestsPastTheCapacityRepeatedOnesAndOnesOfNoListAreDropped)
{
    ASSERT_EQ(1, Load(Record(1, 2)));
    CNode* pA = AddNode(1.0f);
    CNode* pB = AddNode(2.0f);
    CNode* pC = AddNode(3.0f);
    Add(pA, 0);
    Add(pB, 0);
    Add(pC, 0);
    EXPECT_EQ((KShadowNodes{pA}), Active(0));
    EXPECT_EQ((KShadowNodes{pB}), Waiting(0));
    EXPECT_EQ(0, Request(pC)->m_uRegistered);
    // Shadowed nodes' geometries are drawn from the first depth-sorted list,
    // whatever list they had (bits 0, 1 and 3 cleared, 2 and the fixed bit 9
    // set).
    CGeometry* pGeometry = dynamic_cast<CGeometry*>(oGetLegacyFactory()->Create(10, 2));
    ASSERT_NE(nullptr, pGeometry);
    pGeometry->m_uFlags = 0xBu | 0x30u;
    pC->m_pGeometries = pGeometry;
    Request(pC)->m_uRegistered = 0;
    Service()->RemoveShadow(pA, &m_aCpnts[0]);
    Add(pC, 0);
    EXPECT_EQ(0x234u, pGeometry->m_uFlags);
    pC->m_pGeometries = nullptr;
    oGetLegacyFactory()->Destroy(pGeometry);
    Service()->RemoveShadow(pC, &m_aCpnts[0]);
    Add(pA, 0);
    // A known request again, unforced, changes nothing.
    Service()->RemoveShadow(pB, &m_aCpnts[0]);
    Add(pA, 0);
    EXPECT_EQ((KShadowNodes{pA}), Active(0));
    EXPECT_TRUE(Waiting(0).empty());
    // A component of neither list would hold a spot for good.
    CKShadowCpnt oOther = m_aCpnts[0];
    oOther.m_uPriorityList = 2;
    Service()->AddShadow(&oOther, pC, Request(pC));
    EXPECT_EQ(0, Request(pC)->m_uRegistered);
    EXPECT_TRUE(Waiting(0).empty() && Waiting(1).empty());
    Frame({pA});
    EXPECT_EQ(1, Service()->GetDrawnCount());
}

TEST_F(CKSrvShadowTest, ComponentsReachTheirBoundSpotsThroughTheRegistry)
{
    ASSERT_EQ(1, Load(Record(2, 4)));
    CNode* pA = AddNode(1.0f);
    Add(pA, 0);
    // The texture went on the shadow node's first material (one more count).
    EXPECT_EQ(3, m_pBlob->m_iRefCount);
    CKShadowSpot* pSpot = Service()->GetActive(0)->m_pSpot;
    m_aCpnts[0].SetColour(0xFF0000FFu);
    EXPECT_EQ(0xFF0000FFu, m_aCpnts[0].m_uColour);
    EXPECT_EQ(0xFF0000FFu, pSpot->m_oColour.m_uTarget);
    EXPECT_EQ(0x80000000u, pSpot->m_oColour.m_uCurrent);
    // Shapes the service has are kept.
    m_aCpnts[0].SetShape(1);
    EXPECT_EQ(1, m_aCpnts[0].m_uShape);
    m_aCpnts[0].SetShape(2);
    EXPECT_EQ(1, m_aCpnts[0].m_uShape);
    // The start puts the shadow node's frame at the identity.
    SetNodeMatrixPosition(Service()->GetShadowNode(), {3.0f, 4.0f, 5.0f});
    Service()->Start();
    EXPECT_EQ(0.0f, Service()->GetShadowNode()->GetFrame()->m_oModel.m_vPos.x);
    // The particle is the spot's current colour, whose alpha near the camera
    // is the component's.
    Frame({pA});
    GfxTankChannel oColours{nullptr, 0};
    GfxGetTypedArray(Service()->GetShadowGeometry()->GetAtomic(), &oColours, GfxTankColour, 0);
    ASSERT_NE(nullptr, oColours.m_pData);
    EXPECT_EQ(0xFF, static_cast<GfxRGBA*>(oColours.m_pData)->m_uAlpha);
    EXPECT_EQ(0, static_cast<GfxRGBA*>(oColours.m_pData)->m_uRed);
}

TEST_F(CKSrvShadowTest, SpotsDrawByTheCamerasEyeAndAreHandedOutByItsTarget)
{
    auto* pCamera = dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
    ASSERT_NE(nullptr, pCamera);
    ASSERT_EQ(pCamera, oGetLegacyYellowPages()->GetCameraService());
    ASSERT_EQ(1, Load(Record(1, 4)));
    m_aCpnts[0].m_fMaximumDistance = 10.0f;
    m_aCpnts[0].m_fFadeDistance = 10.0f;
    CNode* pA = AddNode(1.0f);
    Add(pA, 0);
    const auto Place = [pCamera](float a_fEyeZ, float a_fTargetZ) {
        pCamera->m_oLastOutput.m_vEye = {1.0f, 0.0f, a_fEyeZ};
        pCamera->m_oLastOutput.m_vTarget = {1.0f, 0.0f, a_fTargetZ};
    };
    // The eye far away: bound, not drawn, back to waiting; the target near
    // hands the spot out again the next frame, and it is not drawn again.
    Place(100.0f, 5.0f);
    for (int i = 0; i < 2; ++i)
    {
        Frame({pA});
        EXPECT_EQ(0, Service()->GetDrawnCount());
        EXPECT_EQ((KShadowNodes{pA}), Waiting(0));
    }
    // The target far away: the waiting request gets no spot.
    Place(6.0f, 100.0f);
    Frame({pA});
    EXPECT_TRUE(Active(0).empty());
    EXPECT_EQ((KShadowNodes{pA}), Waiting(0));
    // Both near: handed out and drawn, lifted 0.25 from the ground point
    // (1, 0, 5) towards the eye.
    Place(6.0f, 5.0f);
    Frame({pA});
    EXPECT_EQ(1, Service()->GetDrawnCount());
    GfxTankChannel oMatrices{nullptr, 0};
    GfxGetTypedArray(Service()->GetShadowGeometry()->GetAtomic(), &oMatrices, GfxTankMatrix, 0);
    ASSERT_NE(nullptr, oMatrices.m_pData);
    EXPECT_NEAR(5.25f, static_cast<GfxMatrix*>(oMatrices.m_pData)->m_vPos.z, 1e-3f);
    oGetLegacyFactory()->Destroy(pCamera);
}
