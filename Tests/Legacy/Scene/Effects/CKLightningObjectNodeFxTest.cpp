/*
 * Loads a small level holding one lightning bolt and the animated node it is drawn on, starts the
 * bolt and checks what it does to that node's matrix, vertices and flags. The parameter record is
 * shared by pointer: tests change it after handing it over, and the bolt writes its length and
 * flags back, so a test sets every field it relies on before each start. Results are read after a
 * frame, which advances the clock and then updates the bolt. The camera, the frame time and the
 * game manager are global hooks, replaced during set-up and put back afterwards.
 */
#include "../KSceneTestHelpers.h"
#include "KFxTestHelpers.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

#include <cmath>

namespace
{
// Kept at namespace scope because the camera hook is a plain function pointer and cannot capture
// the fixture. SetUp resets it, so a tilted camera from one test does not reach the next.
GfxVector3 s_vLightningTestUp{0.0f, 1.0f, 0.0f};

// The root, an animated node "Bolt" (11, 21) with the sample geometry (six
// pre-lit vertices), an animation dictionary (9, 1) and the bolt (12, 101);
// legacy frames of 0.05 s; the camera looks down +z with the test's up axis.
class CKLightningObjectNodeFxTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        // The links are saved before the camera hook is replaced and before the first assertion
        // that can fail, so TearDown has the right table to put back even when loading the level
        // fails.
        m_oSavedLinks = KGetFxServiceLinks();
        s_vLightningTestUp = GfxVector3{0.0f, 1.0f, 0.0f};
        // The up axis is read at each call, not when the hook is installed, which lets a test tilt
        // the camera later by changing the variable.
        KGetFxServiceLinks().m_pfnCameraAxes = [](GfxVector3* a_pForward, GfxVector3* a_pUp) {
            *a_pForward = GfxVector3{0.0f, 0.0f, 1.0f};
            *a_pUp = s_vLightningTestUp;
            return true;
        };
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_oNode.m_oLeaf = KSceneLeaf(oLegacyRef(11, 1));
        oNode.m_oNode.m_uFirstGeometry = oLegacyRef(10, 1);
        oNode.m_oNode.m_sNodeName = "Bolt";
        // The references tie the records together: the root (11, 1) has the node (11, 21) as its
        // child, the node names geometry (10, 1), and the bolt names the node and the dictionary
        // (9, 1). Changing one number means changing its references too.
        const std::vector<oSLegacyClassRecords> vLevel{
            {9, 1, 1, 1, 0, {oLegacyAnimationDictionaryData({{-1, -1}})}},
            {10, 1, 1, 2, 0, {KSceneGeometry("Bolt")}},
            {11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 21))}},
            {11, 21, 1, 2, 0, {oLegacyAnimatedNodeData(oNode)}},
            {12, 101, 1, 1, 0, {oLegacyLightningFxData(oLegacyRef(11, 21), oLegacyRef(9, 1))}}};
        ASSERT_EQ(1, LoadLevel(vLevel));
        m_pBolt = Object<CKLightningObjectNodeFx>(12, 101);
        ASSERT_NE(nullptr, m_pBolt);
        m_pNode = Object<CAnimatedNode>(11, 21);
        ASSERT_EQ(m_pNode, m_pBolt->GetNode());
        m_oTime.Init(nullptr);
        // A fixed step makes the timing exact: three frames are 0.15 s, whatever the real clock
        // says.
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.05f; };
        // One second is 20 frames, more than a test that keeps this value plays after a start, so
        // the bolt does not run out halfway.
        m_oParams.m_fDuration = 1.0f;
        m_pBolt->SetParams(&m_oParams);
    }
    // The game manager and the saved links are members of this fixture, so the global pointer to
    // the manager is cleared before the fixture is destroyed. The base class is torn down last,
    // the reverse of SetUp.
    void TearDown() override
    {
        KGetFxServiceLinks() = m_oSavedLinks;
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KSceneTest::TearDown();
    }
    // The clock goes first because the bolt takes the elapsed time from it.
    void Frame()
    {
        m_oTime.Update();
        m_pBolt->Update(&m_oTime);
    }
    const GfxMatrix& Model() const { return m_pNode->GetFrame()->m_oModel; }
    const VoRovorive* Shape() const { return m_pNode->m_pGeometries->GetAtomic()->m_pGeometry; }
    bool Hidden() const { return m_pNode->m_uFlags & CSGLeaf::FlagHidden; }

    CDefaultGameManager m_oManager;
    KFxServiceLinks m_oSavedLinks;
    CKLightningObjectNodeFx* m_pBolt = nullptr;
    CAnimatedNode* m_pNode = nullptr;
    CKLightningRecord m_oParams;
    CKTime m_oTime;
    KFxFakeEngine m_oEngine;
};

// A failure is reported at these lines and not at the caller's, so callers that loop over cases
// need a SCOPED_TRACE to tell which case failed.
void ExpectVector(float a_fX, float a_fY, float a_fZ, const GfxVector3& a_rV)
{
    EXPECT_NEAR(a_fX, a_rV.x, 1e-5f);
    EXPECT_NEAR(a_fY, a_rV.y, 1e-5f);
    EXPECT_NEAR(a_fZ, a_rV.z, 1e-5f);
}
} // namespace

TEST_F(CKLightningObjectNodeFxTest, LoadsItsAnimationAndPreparesAnAdditiveLateGeometry)
{
    EXPECT_EQ(Object<CAnimationDictionary>(9, 1), m_pBolt->GetAnimation());
    // The mask takes two bits and wants exactly 0x20, so the test also fails if 0x10 is left set.
    EXPECT_EQ(0x20u, m_pNode->m_pGeometries->m_uFlags & 0x30u);
    EXPECT_TRUE(m_pNode->m_pGeometries->m_uFlags & 0x100u);
    // A save of level data writes both references, another kind the node's.
    for (const int iKind : {0, 1})
    {
        KMemBytes oOut({});
        EXPECT_EQ(1, m_pBolt->Save(&oOut.m_oFile, iKind));
        // Each reference takes four bytes: two of them make 8 for kind 0, the node's alone makes 4
        // for kind 1.
        EXPECT_EQ(iKind == 0 ? 8u : 4u, oOut.Used().size()) << iKind;
    }
    // A record cut inside the animation's reference fails the load.
    std::vector<std::uint8_t> vCut = oLegacyLightningFxData(oLegacyRef(11, 21), oLegacyRef(9, 1));
    // Six bytes hold the node's whole reference and two of the four bytes of the animation's.
    vCut.resize(6);
    CKLightningObjectNodeFx oBolt;
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, oBolt.Load(&oCut.m_oFile, 0));
    // The same object loads again after its failed load. Kind 1 asks for the node's reference
    // only, so a record without the animation is complete.
    KMemBytes oNodeOnly(oLegacyLightningFxData(oLegacyRef(11, 21), 0, false));
    EXPECT_EQ(1, oBolt.Load(&oNodeOnly.m_oFile, 1));
}

TEST_F(CKLightningObjectNodeFxTest, TheBoltSpansItsEndPoints)
{
    // m_afB and m_fLength are what the record is given, m_vEndB and m_fLengthAfter what is
    // expected afterwards. The hanging rows give a B of (9, 9, 9) that must be ignored.
    struct SCase
    {
        const char* m_pName;
        std::uint8_t m_uFlags;
        GfxVector3 m_vUp;
        float m_afA[3];
        float m_afB[3];
        float m_fLength;
        GfxVector3 m_vEndB;
        float m_fLengthAfter;
    };
    // A hanging end is A minus the up axis times the length: (5, 20, 5) - 20 * (0, 1, 0) = (5, 0,
    // 5), and with the up axis along x it is (5, 20, 5) - 20 * (1, 0, 0) = (-15, 20, 5).
    const SCase aCases[] = {
        // Given points: the record's length becomes their distance.
        {"given", CKLightningRecord::FlagGivenPoints, {0, 1, 0}, {0, 10, 0}, {0, 0, 0}, 3.0f, {0, 0, 0}, 10.0f},
        // Hanging from A down the camera's up axis by the length.
        {"hanging", 0, {0, 1, 0}, {5, 20, 5}, {9, 9, 9}, 20.0f, {5, 0, 5}, 20.0f},
        {"tilted camera", 0, {1, 0, 0}, {5, 20, 5}, {9, 9, 9}, 20.0f, {-15, 20, 5}, 20.0f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        s_vLightningTestUp = r.m_vUp;
        // Flags and length are written again for each row, since the bolt changes both in the
        // record: a stop clears flags and given points replace the length.
        m_oParams.m_uFlags = r.m_uFlags;
        m_oParams.m_fLength = r.m_fLength;
        m_oParams.m_fWidthScale = 2.0f;
        std::copy(r.m_afA, r.m_afA + 3, m_oParams.m_afPointA);
        std::copy(r.m_afB, r.m_afB + 3, m_oParams.m_afPointB);
        m_pBolt->Start();
        ASSERT_TRUE(m_pBolt->IsPlaying());
        EXPECT_FALSE(Hidden());
        Frame();
        EXPECT_EQ(r.m_fLengthAfter, m_oParams.m_fLength);
        ExpectVector(r.m_afA[0], r.m_afA[1], r.m_afA[2], m_pBolt->GetEndA());
        ExpectVector(r.m_vEndB.x, r.m_vEndB.y, r.m_vEndB.z, m_pBolt->GetEndB());
        // Centred between the ends; x along the bolt by the width scale,
        // y across it and the camera's view, z the length.
        const GfxVector3 vA{r.m_afA[0], r.m_afA[1], r.m_afA[2]};
        const GfxVector3 vB = r.m_vEndB;
        // The expected matrix is built from the expected end points alone, so a wrong length in
        // the record cannot hide a wrong matrix. For the first row d is (0, -1, 0), the centre (0,
        // 5, 0) and the x axis (0, -2, 0).
        const float fLength = std::sqrt((vB.x - vA.x) * (vB.x - vA.x) + (vB.y - vA.y) * (vB.y - vA.y) +
                                        (vB.z - vA.z) * (vB.z - vA.z));
        const GfxVector3 vD{(vB.x - vA.x) / fLength, (vB.y - vA.y) / fLength, (vB.z - vA.z) / fLength};
        ExpectVector((vA.x + vB.x) / 2, (vA.y + vB.y) / 2, (vA.z + vB.z) / 2, Model().m_vPos);
        ExpectVector(vD.x * 2, vD.y * 2, vD.z * 2, Model().m_vRight);
        // This has length 1 only because no row's bolt has a z component; a row that leans towards
        // the camera would need it normalised. The first row gives (-1, 0, 0).
        const GfxVector3 vSide{vD.y, -vD.x, 0.0f}; // d x (0, 0, 1)
        ExpectVector(vSide.x, vSide.y, vSide.z, Model().m_vUp);
        // The side crossed with d, for the first row (0, 0, 1), which the length then stretches to
        // (0, 0, 10).
        const GfxVector3 vAt{vSide.y * vD.z - vSide.z * vD.y, vSide.z * vD.x - vSide.x * vD.z,
                             vSide.x * vD.y - vSide.y * vD.x};
        ExpectVector(vAt.x * r.m_fLengthAfter, vAt.y * r.m_fLengthAfter, vAt.z * r.m_fLengthAfter, Model().m_vAt);
        // No flag may stay on a matrix whose axes have lengths such as 2, 1 and 10.
        EXPECT_EQ(0u, Model().m_uFlags);
        m_pBolt->Stop();
    }
}

TEST_F(CKLightningObjectNodeFxTest, RandomOffsetsMoveTheGivenPointsAlongTheDirectionOnceAStart)
{
    m_oParams.m_uFlags = CKLightningRecord::FlagGivenPoints | CKLightningRecord::FlagRandomOffsets;
    m_oParams.m_afPointA[1] = 10.0f;
    m_oParams.m_afOffsetDirection[0] = 1.0f;
    m_oParams.m_fRandomRange = 4.0f;
    // The draws are made here first, in the order the bolt must make them: A's factor, then B's,
    // each between 0 and the range of 4.
    KFxSRand(11);
    const float fFactorA = float(KFxRand()) / 32767.0f * 4.0f;
    const float fFactorB = float(KFxRand()) / 32767.0f * 4.0f;
    // With equal factors, one draw shared by both ends or a swapped order would pass unnoticed.
    ASSERT_NE(fFactorA, fFactorB);
    // The same seed again, so that Start draws the same two numbers. A further draw ahead of them
    // in Start would break the expectations.
    KFxSRand(11);
    m_pBolt->Start();
    // Several frames with unchanged ends show that the offsets are not drawn again by an update.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        ExpectVector(fFactorA, 10.0f, 0.0f, m_pBolt->GetEndA());
        ExpectVector(fFactorB, 0.0f, 0.0f, m_pBolt->GetEndB());
    }
    // The length is the given points' distance, not the moved ones'.
    EXPECT_EQ(10.0f, m_oParams.m_fLength);
}

TEST_F(CKLightningObjectNodeFxTest, PlaysItsDurationAndAStopUndoesTheColourAndTheOwnersFlags)
{
    m_oEngine.AddSettings("Bolt - ()");
    m_oParams.m_uFlags = CKLightningRecord::FlagRandomStart | CKLightningRecord::FlagGivenPoints |
                         CKLightningRecord::FlagRandomOffsets | CKLightningRecord::FlagColourVertices;
    m_oParams.m_oColour = {10, 20, 30, 40};
    // Two frames reach 0.10 s, past 0.09, yet the bolt still plays after the second: the elapsed
    // time is compared at the start of the next update, when 0.05 has become 0.10.
    m_oParams.m_fDuration = 0.09f;
    m_oParams.m_fAnimationSpeed = 2.0f;
    m_pBolt->Start();
    EXPECT_EQ((std::vector<std::string>{"Find Bolt - ()", "Create", "Spawn 1", "Activate 1"}), m_oEngine.TakeLog());
    for (std::int32_t i = 0; i < Shape()->m_iVertexCount; ++i)
        EXPECT_EQ(30, Shape()->m_pPreLit[i].m_uBlue);
    EXPECT_TRUE(Shape()->m_uChanged & GfxGeometryChangedPreLit);
    // The start time is random, so it is only checked to lie in 0 to 1 and later times are
    // measured from it. At speed 2 a frame of 0.05 s adds 0.1, two frames 0.2.
    const float fStart = m_pNode->m_fAnimationTime;
    EXPECT_GE(fStart, 0.0f);
    EXPECT_LE(fStart, 1.0f);
    Frame();
    Frame();
    EXPECT_NEAR(fStart + 0.2f, m_pNode->m_fAnimationTime, 1e-5f);
    EXPECT_TRUE(m_pBolt->IsPlaying());
    // Its duration played: the next update stops it.
    Frame();
    EXPECT_TRUE(m_pBolt->IsIdle());
    EXPECT_FALSE(m_pBolt->IsPlaying());
    EXPECT_TRUE(Hidden());
    // The stop removes the given points, random offsets and vertex colour flags from the owner's
    // record and leaves the random start. An owner who wants them for the next start has to set
    // them again.
    EXPECT_EQ(CKLightningRecord::FlagRandomStart, m_oParams.m_uFlags);
    for (std::int32_t i = 0; i < Shape()->m_iVertexCount; ++i)
        EXPECT_EQ(255, Shape()->m_pPreLit[i].m_uBlue);
    EXPECT_EQ((std::vector<std::string>{"Restart 1 1"}), m_oEngine.TakeLog());

    // Without a record an update stops the bolt; without a node a start
    // does nothing.
    m_pBolt->SetParams(nullptr);
    m_pBolt->Start();
    Frame();
    EXPECT_TRUE(m_pBolt->IsIdle());
    m_pBolt->SetNode(nullptr);
    m_pBolt->Start();
    EXPECT_TRUE(m_pBolt->IsIdle());
}
