#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRotaryBeam.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/KSceneTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A hero on a node of a running graphics library (nodes have frames), a
// scene root in the registry and a carrier hook on its own branch.
class IKHkTrioNodeTest : public KSceneTest
{
protected:
    class KNodeCarrier : public IKHook
    {
    public:
        void Clear() override {}
        int GetClassId() const override { return 235; }
        int DeclareSave(int) override { return 1; }
        int Save(IKFile*, int) override { return 1; }
        int Load(IKFile*, int) override { return 1; }
    };

    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pHero = dynamic_cast<CKHkTorvik*>(oGetLegacyFactory()->Create(2, CKHkTorvik::ClassId));
        ASSERT_NE(nullptr, m_pHero);
        m_pRoot = std::make_unique<CSGBranch>();
        m_pCarrierNode = std::make_unique<CSGBranch>();
        m_pNode = std::make_unique<CSGLeaf>();
        ASSERT_NE(nullptr, m_pNode->GetFrame());
        oGetLegacyYellowPages()->SetSceneRoot(m_pRoot.get());
        m_pRoot->AddChild(m_pNode.get());
        m_pRoot->AddChild(m_pCarrierNode.get());
        m_pHero->m_pNode = m_pNode.get();
        m_oCarrier.m_pNode = m_pCarrierNode.get();
    }
    void TearDown() override
    {
        if (m_pNode->m_pParent)
            m_pNode->m_pParent->RemoveChild(m_pNode.get());
        if (m_pCarrierNode->m_pParent)
            m_pCarrierNode->m_pParent->RemoveChild(m_pCarrierNode.get());
        m_pHero->m_pNode = nullptr;
        m_pHero->Clear();
        oGetLegacyFactory()->Destroy(m_pHero);
        oGetLegacyYellowPages()->SetSceneRoot(nullptr);
        m_pNode.reset();
        m_pCarrierNode.reset();
        m_pRoot.reset();
        KSceneTest::TearDown();
    }

    CKHkTorvik* m_pHero = nullptr;
    std::unique_ptr<CSGBranch> m_pRoot;
    std::unique_ptr<CSGBranch> m_pCarrierNode;
    std::unique_ptr<CSGLeaf> m_pNode;
    KNodeCarrier m_oCarrier;
};
} // namespace

TEST_F(IKHkTrioNodeTest, TheNodeTakesTheHeadingAndThePositionAndGivesThemBack)
{
    IKHkTrio& h = *m_pHero;
    struct KCase
    {
        float m_fHeading;
        float m_fX, m_fZ; // the facing
    };
    const KCase aCases[] = {{0.0f, 1.0f, 0.0f}, {1.5707964f, 0.0f, 1.0f}, {3.1415927f, -1.0f, 0.0f},
                            {4.712389f, 0.0f, -1.0f}};
    for (const KCase& c : aCases)
    {
        h.m_fHeading = c.m_fHeading;
        h.m_vPosition = {1.0f, 2.0f, 3.0f};
        h.ApplyToNode();
        const GfxMatrix& m = m_pNode->GetFrame()->m_oModel;
        EXPECT_NEAR(c.m_fX, m.m_vAt.x, 1e-5f) << c.m_fHeading;
        EXPECT_NEAR(c.m_fZ, m.m_vAt.z, 1e-5f) << c.m_fHeading;
        EXPECT_FLOAT_EQ(1.0f, m.m_vUp.y);
        EXPECT_FLOAT_EQ(2.0f, m.m_vPos.y);
        // The way back: position, facing and heading from the node.
        GfxFrameGetWorldMatrix(m_pNode->GetFrame());
        h.m_vPosition = {};
        h.m_fSpeed = 4.0f;
        h.m_vPushMove = {1.0f, 0.0f, 0.0f};
        h.SnapFromNode();
        EXPECT_FLOAT_EQ(1.0f, h.m_vPosition.x);
        EXPECT_FLOAT_EQ(3.0f, h.m_vPosition.z);
        EXPECT_NEAR(c.m_fHeading, h.m_fHeading, 1e-4f);
        EXPECT_FLOAT_EQ(h.m_fHeading, h.m_fTargetHeading);
        EXPECT_FLOAT_EQ(0.0f, h.m_fSpeed);
        EXPECT_FLOAT_EQ(0.0f, h.m_vPushMove.x);
    }
}

TEST_F(IKHkTrioNodeTest, AnAttachedHeroHangsUnderItsCarrierUntilItIsDetached)
{
    IKHkTrio& h = *m_pHero;
    h.SetAirState(1);
    h.m_fVerticalSpeed = -3.0f;
    h.m_fSpeed = h.m_fTargetSpeed = 2.0f;
    h.AttachTo(&m_oCarrier);
    EXPECT_EQ(m_pCarrierNode.get(), m_pNode->m_pParent);
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_NE(0u, h.m_u32Air & (1u << 29));
    EXPECT_FLOAT_EQ(0.0f, h.m_fSpeed + h.m_fTargetSpeed + h.m_fVerticalSpeed);
    // Attached, the move only refreshes the ground: the hero never falls.
    h.m_vPosition = {0.0f, 50.0f, 0.0f};
    h.Move();
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_FLOAT_EQ(50.0f, h.m_vPosition.y);
    h.DetachToRoot();
    EXPECT_EQ(m_pRoot.get(), m_pNode->m_pParent);
    EXPECT_EQ(0u, h.m_u32Air & (1u << 29));
}

// The slide stick, without a camera, loses its part along the node's side
// axis and is normalised; the movement routines' re-attachment puts the
// node back under the root and the hero refreshes itself from it.
TEST_F(IKHkTrioNodeTest, TheSlideStickIsLaidAcrossTheSideAxisAndTheViewReattachesTheNode)
{
    IKHkTrio& h = *m_pHero;
    h.m_fHeading = 0.0f;
    h.m_vPosition = {3.0f, 1.0f, -2.0f};
    h.ApplyToNode(); // facing +x, side axis (0, 0, -1)
    h.m_vSlideStick = {100.0f, 0.0f, 100.0f};
    h.m_fSlideStickLevel = 0.5f;
    h.SteerSlide();
    EXPECT_NEAR(1.0f, h.m_vSlideStick.x, 1e-5f);
    EXPECT_NEAR(0.0f, h.m_vSlideStick.z, 1e-5f);

    h.AttachTo(&m_oCarrier);
    ASSERT_EQ(m_pCarrierNode.get(), m_pNode->m_pParent);
    h.m_fSpeed = 4.0f;
    HeroReattachNode(h.MoveView());
    h.TakeMoveView();
    EXPECT_EQ(m_pRoot.get(), m_pNode->m_pParent);
    EXPECT_EQ(0u, h.m_u32Air & (1u << 29));
    EXPECT_EQ(0.0f, h.m_fSpeed) << "the hero refreshed from its node";
}

// "Se suspendre à une poutre": below the beam's grip the follower stays
// under the root; above it, it hangs under the grip node and the beam is told
// it is pushed (a set parameter); leaving puts it back under the root and
// tells the beam it was let go (a null parameter: the beam back at rest).
TEST_F(IKHkTrioNodeTest, AFollowerHangsUnderTheBeamsGripAndTellsTheBeam)
{
    IKHkTrio& h = *m_pHero;
    CKHkRotaryBeam oBeam;
    SetNodePosition(m_pCarrierNode.get(), 2.0f, 1.0f, 0.0f);
    GfxFrameGetWorldMatrix(m_pCarrierNode->GetFrame());
    h.m_oBeamGrip = {255, m_pCarrierNode.get(), &oBeam};
    h.m_u8Control = 1;
    h.BuildTrackerStates();
    h.m_vPosition = {0.0f, 0.5f, 0.0f};
    h.RunTrackerStates(8);
    EXPECT_EQ(m_pRoot.get(), m_pNode->m_pParent) << "below the grip";
    EXPECT_EQ(CKHkRotaryBeam::StateRest, oBeam.GetState());
    h.SetAirState(0);
    h.m_vPosition = {2.0f, 1.5f, 0.0f};
    h.RunTrackerStates(8);
    EXPECT_EQ(m_pCarrierNode.get(), m_pNode->m_pParent);
    EXPECT_NE(0u, h.m_u32Action & 2u);
    EXPECT_EQ(CKHkRotaryBeam::StatePushed, oBeam.GetState());
    h.RunTrackerStates(8);
    EXPECT_EQ(m_pCarrierNode.get(), m_pNode->m_pParent) << "already hanging";
    h.RunTrackerStates(3);
    EXPECT_EQ(m_pRoot.get(), m_pNode->m_pParent);
    EXPECT_EQ(0u, h.m_u32Action & 2u);
    EXPECT_EQ(CKHkRotaryBeam::StateRest, oBeam.GetState()) << "told it was let go";
    h.RunTrackerStates(CKStateTable::NoState);
}
