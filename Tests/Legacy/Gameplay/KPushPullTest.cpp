#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/IKHkPushPull.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A push-pull block of the tests (2, 233): its forced releases counted.
class KTestPushPull : public IKHkPushPull
{
public:
    void Clear() override {}
    int GetClassId() const override { return 233; }
    void OnForcedRelease() override { ++m_iReleases; }
    int m_iReleases = 0;
};

// Made once the graphics library runs, so that the nodes have frames.
struct KPushPullScene
{
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
    CSGBranch m_oNode;
    KTestPushPull m_oBlock;
    KMecaTestTime m_oTime;
};

// A block on a straight track 10 units long along +z with stops at 2, 4
// and 6 (events 10, 11, 12), the registry's event service answering every
// id, and the mechanism scene's group.
class KPushPullTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_p = std::make_unique<KPushPullScene>();
        m_pEvents = std::make_unique<KMecaTestEvents>();

        m_p->m_oSpline.m_fLength = 10.0f;
        for (int i = 0; i <= 10; ++i)
            m_p->m_oSpline.m_vSamples.push_back({0.0f, 0.0f, float(i)});
        m_p->m_oPath.m_pPath = &m_p->m_oSpline;
        m_p->m_oPath.m_vFlagDistances = {2.0f, 4.0f, 6.0f};
        m_p->m_oPath.m_vFlagEvents = {10, 11, 12};
        m_p->m_oSounds.Resize(1);

        KTestPushPull& b = m_p->m_oBlock;
        b.m_pNode = &m_p->m_oNode;
        b.m_pPath = &m_p->m_oPath;
        b.m_pSpline = &m_p->m_oSpline;
        b.m_pScrapeSound = &m_p->m_oSounds;
        b.m_vForward = {0.0f, 0.0f, 1.0f};
        b.m_vUp = {0.0f, 1.0f, 0.0f};
        b.m_u16LevelFlags = IKHkPushPull::LevelForward | IKHkPushPull::LevelBackward;
        b.m_fPushAccel = 100.0f;
        b.m_fAutoAccel = 100.0f;
        b.m_fAutoSpeed = 5.0f;
        b.m_fPushFactor = 1.0f;
        b.m_fBoxHeight = 2.0f;
        b.m_fBoxDepth = 1.0f;
        b.m_fScrapeThreshold = 0.01f;
        b.m_fForwardTurnSpeed = b.m_fUpTurnSpeed = 10.0f;
        b.m_fStartPosition = 3.0f;
        b.m_u16GrabFrontEvent = 20;
        b.m_u16ReleaseFrontEvent = 21;
        b.m_u16GrabBackEvent = 22;
        b.m_u16ReleaseBackEvent = 23;
        b.ApplyLevelValues();
        b.OnStart();
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pEvents.reset();
        m_p.reset();
        KMecaTest::TearDown();
    }
    // One update of 0.02 s driven by a push p (none when 0).
    void Frame(float a_fPush = 0.0f)
    {
        if (a_fPush != 0.0f)
            m_p->m_oBlock.OnMessage(IKHkPushPull::MessagePush, &a_fPush);
        m_p->m_oBlock.Update(&m_p->m_oTime.Step(0.02f));
    }
    void Hold(bool a_bHeld) { m_p->m_oBlock.OnMessage(IKHkPushPull::MessageHold, reinterpret_cast<void*>(a_bHeld ? 1 : 0)); }
    bool Raised(std::uint16_t a_uId) const { return m_pEvents->Raised(a_uId); }
    void LowerAll() { m_pEvents->Lower({10, 11, 12, 20, 21, 22, 23}); }
    static KStrings LoopSounds()
    {
        KStrings v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("LoopSound", 0) == 0)
                v.push_back(r);
        return v;
    }
    GfxVector3 NodePosition() { return m_p->m_oNode.GetFrame()->m_oModel.m_vPos; }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    std::unique_ptr<KPushPullScene> m_p;
};
} // namespace

TEST_F(KPushPullTest, TheLevelValuesPutTheBlockAtItsStartWithItsRulesAndTheNodeHalfItsHeightAboveTheTrack)
{
    KTestPushPull& b = m_p->m_oBlock;
    EXPECT_TRUE(b.IsKindOf(IKHkPushPull::ClassWord));
    EXPECT_TRUE(b.IsKindOf(IKHkMeca::ClassWord));
    EXPECT_EQ(IKHkPushPull::FlagForward | IKHkPushPull::FlagBackward | IKHkPushPull::FlagAtRest, b.m_u16Flags);
    EXPECT_EQ(IKHkPushPull::StateLost, b.m_u8State);
    EXPECT_EQ(3.0f, b.m_fPosition);
    EXPECT_EQ(3.0f, b.m_fPrevPosition);
    // The level's no-front and no-back bits become state bits 1 and 2;
    // flag 5 (held from the back) survives, the rest is cleared.
    b.m_u16LevelFlags = IKHkPushPull::LevelNoFront | IKHkPushPull::LevelNoBack | IKHkPushPull::LevelSlides;
    b.m_u16Flags = 0xFFFF;
    b.m_u8State = 0xFF;
    b.ApplyLevelValues();
    EXPECT_EQ(IKHkPushPull::FlagSlides | IKHkPushPull::FlagFromBack | IKHkPushPull::FlagAtRest, b.m_u16Flags);
    EXPECT_EQ(0xC0 | IKHkPushPull::StateLost | IKHkPushPull::StateNoFront | IKHkPushPull::StateNoBack, b.m_u8State);
    EXPECT_EQ(1.0f, b.m_oProbeInput.m_fTolerance1);
    EXPECT_EQ(2.0f, b.m_oProbeInput.m_fTolerance2);
    EXPECT_EQ(CSGroundContact::NoGround, b.m_oProbe.m_iState);
    // OnStart placed the node at the track point (0, 0, 3) lifted by 1,
    // facing +z.
    const GfxMatrix& m = m_p->m_oNode.GetFrame()->m_oModel;
    EXPECT_FLOAT_EQ(1.0f, m.m_vPos.y);
    EXPECT_FLOAT_EQ(3.0f, m.m_vPos.z);
    EXPECT_FLOAT_EQ(1.0f, m.m_vAt.z);
    EXPECT_FLOAT_EQ(1.0f, m.m_vUp.y);
}

TEST_F(KPushPullTest, FlagMessagesSetClearAndToggleAndTheOneWayRulesNeedTheirSwitch)
{
    using B = IKHkPushPull;
    struct SCase
    {
        int m_iMessage;
        std::uint16_t m_uBefore;
        std::uint16_t m_uAfter;
    };
    const SCase aCases[] = {
        {0x0996, 0, B::FlagForward},
        {0x0997, B::FlagForward, 0},
        {0x0998, 0, B::FlagBackward},
        {0x0999, B::FlagBackward, 0},
        {0x099A, 0, B::FlagSlides},
        {0x099B, B::FlagSlides, 0},
        {0x099C, B::FlagOneWay, B::FlagOneWay | B::FlagRuleAhead},
        {0x099C, B::FlagOneWay | B::FlagRuleAhead, B::FlagOneWay},
        {0x099D, B::FlagOneWay, B::FlagOneWay | B::FlagRuleBack},
        {0x099E, B::FlagOneWay, B::FlagOneWay | B::FlagRuleFront},
        // Without the one-way switch a rule message only clears its rule.
        {0x099C, 0, 0},
        {0x099C, B::FlagRuleAhead, 0},
        {0x099E, B::FlagRuleFront, 0},
        {0x099F, 0, B::FlagOneWay},
        {0x09A0, B::FlagOneWay | B::FlagRuleAhead | B::FlagRuleBack | B::FlagRuleFront | B::FlagSlides, B::FlagSlides},
        {0x09A2, 0, B::FlagToStart},
        {0x09A3, 0, B::FlagToEnd},
        {0x09A4, 0, B::FlagTumble},
        {0x09A1, 0, 0},
    };
    for (const SCase& c : aCases)
    {
        m_p->m_oBlock.m_u16Flags = c.m_uBefore;
        EXPECT_EQ(1, m_p->m_oBlock.OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uAfter, m_p->m_oBlock.m_u16Flags) << std::hex << c.m_iMessage << " from " << c.m_uBefore;
    }
    m_p->m_oBlock.m_u8State = 0;
    m_p->m_oBlock.OnMessage(0x09A5, nullptr);
    m_p->m_oBlock.OnMessage(0x09A6, nullptr);
    EXPECT_EQ(B::StateNoFront | B::StateNoBack, m_p->m_oBlock.m_u8State);
    m_p->m_oBlock.OnMessage(0x09A5, nullptr);
    EXPECT_EQ(B::StateNoBack, m_p->m_oBlock.m_u8State);
    // The jump bit: set while nobody holds the block, it blocks the move.
    m_p->m_oBlock.m_u16Flags = 0;
    m_p->m_oBlock.OnMessage(0x09A7, nullptr);
    EXPECT_TRUE(m_p->m_oBlock.m_u8State & B::StateJump);
    EXPECT_TRUE(m_p->m_oBlock.m_u16Flags & B::FlagBlocked);
    // The base's selection messages still reach the mechanism base.
    EXPECT_EQ(0, m_p->m_oBlock.OnMessage(0x090D, nullptr));
    EXPECT_EQ(&m_p->m_oBlock, Group().m_pSelectedMeca);
    EXPECT_TRUE(m_p->m_oBlock.m_u8State & B::StateMarker);
}

TEST_F(KPushPullTest, GrabAndReleaseRaiseTheEventsOfTheSideAndThePushIsScaledAndTurnedFromTheBack)
{
    KTestPushPull& b = m_p->m_oBlock;
    b.m_fPushFactor = 2.0f;
    b.m_fForce = 7.0f;
    EXPECT_EQ(0, b.OnMessage(IKHkPushPull::MessageHold, reinterpret_cast<void*>(1)));
    EXPECT_TRUE(b.IsHeld());
    EXPECT_EQ(0.0f, b.m_fForce);
    EXPECT_TRUE(Raised(20));
    EXPECT_FALSE(Raised(22));
    float fPush = 1.5f;
    EXPECT_EQ(0, b.OnMessage(IKHkPushPull::MessagePush, &fPush));
    EXPECT_EQ(3.0f, b.m_fForce);
    EXPECT_EQ(0, b.OnMessage(IKHkPushPull::MessagePush, nullptr));
    EXPECT_EQ(3.0f, b.m_fForce);
    b.m_u16Flags |= IKHkPushPull::FlagFromBack;
    b.OnMessage(IKHkPushPull::MessagePush, &fPush);
    EXPECT_EQ(-3.0f, b.m_fForce);
    EXPECT_EQ(0, b.OnMessage(IKHkPushPull::MessageHold, nullptr));
    EXPECT_FALSE(b.IsHeld());
    EXPECT_TRUE(Raised(23));
    EXPECT_FALSE(Raised(21));
}

TEST_F(KPushPullTest, AForwardStepIsCappedABackwardOneIsNotAndTheEndsHoldTheBlock)
{
    KTestPushPull& b = m_p->m_oBlock;
    Hold(true);
    // A push of 20 with an acceleration of 100 reaches speed 2 in one
    // frame; the forward step is cut to 0.15.
    Frame(20.0f);
    EXPECT_FLOAT_EQ(2.0f, b.m_fSpeed);
    EXPECT_FLOAT_EQ(3.15f, b.m_fPosition);
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagWentForward);
    // The node shows the distance of the previous update.
    EXPECT_FLOAT_EQ(3.0f, NodePosition().z);
    Frame(20.0f);
    EXPECT_FLOAT_EQ(3.3f, b.m_fPosition);
    EXPECT_FLOAT_EQ(3.15f, NodePosition().z);
    // Back: the speed falls by 2 a frame (4, 2, 0, -2); a backward step
    // is not capped.
    Frame(-20.0f);
    EXPECT_FLOAT_EQ(2.0f, b.m_fSpeed);
    EXPECT_FLOAT_EQ(3.45f, b.m_fPosition);
    Frame(-20.0f);
    EXPECT_FLOAT_EQ(0.0f, b.m_fSpeed);
    EXPECT_FLOAT_EQ(3.45f, b.m_fPosition);
    Frame(-20.0f);
    EXPECT_FLOAT_EQ(-2.0f, b.m_fSpeed);
    EXPECT_FLOAT_EQ(1.45f, b.m_fPosition);
    // Past the start the position stays at 0, the step is 0 once more,
    // then the push towards it finds nothing to do.
    Frame(-20.0f);
    EXPECT_EQ(0.0f, b.m_fPosition);
    Frame(-20.0f);
    EXPECT_EQ(0.0f, b.m_fPosition);
    EXPECT_EQ(0.0f, b.m_fPrevPosition);
    Frame(-20.0f);
    EXPECT_EQ(0.0f, b.m_fPosition);
    EXPECT_EQ(0.0f, b.m_fSpeed);
    EXPECT_EQ(0.0f, b.m_fPrevPosition);
    // A block whose record gave a path without its curve has no track.
    b.m_pSpline = nullptr;
    Frame(20.0f);
    EXPECT_EQ(0.0f, b.m_fPosition);
    b.m_pSpline = &m_p->m_oSpline;
    b.m_fForce = 0.0f;
    // Nobody drives it: nothing moves.
    const float fBefore = b.m_fPosition;
    Frame();
    EXPECT_EQ(fBefore, b.m_fPosition);
    EXPECT_EQ(0.0f, b.m_fForce);
}

TEST_F(KPushPullTest, TheStopsCrossedRaiseTheirEventsUnlessTheJumpBitPutsTheBlockThereDirectly)
{
    KTestPushPull& b = m_p->m_oBlock;
    Hold(true);
    for (int i = 0; i < 7; ++i)
        Frame(20.0f);
    EXPECT_FLOAT_EQ(4.05f, b.m_fPosition);
    EXPECT_TRUE(Raised(11));
    EXPECT_FALSE(Raised(10));
    EXPECT_FALSE(Raised(12));
    LowerAll();
    // The jump: not held, the next move lands on its distance without the
    // stops in between.
    Hold(false);
    b.OnMessage(0x09A7, nullptr);
    b.m_u16Flags &= std::uint16_t(~IKHkPushPull::FlagBlocked);
    b.m_fPosition = 8.0f;
    Frame();
    EXPECT_FALSE(Raised(12));
    EXPECT_FALSE(b.m_u8State & IKHkPushPull::StateJump);
    EXPECT_FLOAT_EQ(8.0f, m_p->m_oPath.m_fCursor);
}

TEST_F(KPushPullTest, WhileHeldTheDirectionRulesStopTheMoveAndFromTheBackTheyAreTurned)
{
    KTestPushPull& b = m_p->m_oBlock;
    struct SCase
    {
        std::uint16_t m_uRules;
        bool m_bBack;
        float m_fPush;
        bool m_bMoves;
    };
    using B = IKHkPushPull;
    const SCase aCases[] = {
        {B::FlagForward, false, 20.0f, true},   {B::FlagForward, false, -20.0f, false},
        {B::FlagBackward, false, -20.0f, true}, {B::FlagBackward, false, 20.0f, false},
        // From the back the push is negated, and the rule of a way too.
        {B::FlagForward, true, 20.0f, true},    {B::FlagForward, true, -20.0f, false},
        {B::FlagBackward, true, -20.0f, true},  {0, false, 20.0f, false},
    };
    for (const SCase& c : aCases)
    {
        b.m_u16LevelFlags = c.m_uRules;
        b.m_u16Flags = c.m_bBack ? B::FlagFromBack : 0;
        b.ApplyLevelValues();
        Hold(true);
        Frame(c.m_fPush);
        EXPECT_EQ(c.m_bMoves, b.m_fPosition != 3.0f)
            << c.m_uRules << " back " << c.m_bBack << " push " << c.m_fPush << " at " << b.m_fPosition;
        Hold(false);
    }
}

TEST_F(KPushPullTest, AOneWayRuleBlocksTheMoveThatContinuesTheLastDirection)
{
    KTestPushPull& b = m_p->m_oBlock;
    Hold(true);
    Frame(20.0f);
    EXPECT_FLOAT_EQ(3.15f, b.m_fPosition);
    b.OnMessage(0x099F, nullptr);
    b.OnMessage(0x099C, nullptr);
    Frame(20.0f);
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagBlocked);
    // Blocked: the distance reached no longer accumulates.
    Frame(20.0f);
    Frame(20.0f);
    EXPECT_FLOAT_EQ(3.15f, b.m_fPrevPosition);
    EXPECT_FLOAT_EQ(3.3f, b.m_fPosition);
}

TEST_F(KPushPullTest, AnAutomaticMoveLetsGoOfTheHeroAndRunsToTheEnd)
{
    KTestPushPull& b = m_p->m_oBlock;
    Hold(true);
    b.OnMessage(0x09A3, nullptr);
    Frame();
    EXPECT_EQ(1, b.m_iReleases);
    EXPECT_FALSE(b.IsHeld());
    for (int i = 0; i < 100 && (b.m_u16Flags & IKHkPushPull::FlagToEnd); ++i)
        Frame();
    EXPECT_FALSE(b.m_u16Flags & IKHkPushPull::FlagToEnd);
    EXPECT_EQ(10.0f, b.m_fPosition);
    EXPECT_EQ(1, b.m_iReleases);
    EXPECT_TRUE(Raised(12));
    // And back to the start.
    b.OnMessage(0x09A2, nullptr);
    for (int i = 0; i < 100 && (b.m_u16Flags & IKHkPushPull::FlagToStart); ++i)
        Frame();
    EXPECT_EQ(0.0f, b.m_fPosition);
    EXPECT_FALSE(b.m_u16Flags & IKHkPushPull::FlagToStart);
}

TEST_F(KPushPullTest, NobodyHoldingItABlockOnASteepSlopeSlidesDownhill)
{
    KTestPushPull& b = m_p->m_oBlock;
    struct SCase
    {
        KV3d m_vForward;
        KV3d m_vUp;
        float m_fForce;
    };
    const float c = std::sqrt(0.5f);
    // Tilted 45 degrees: forward climbing (+z up the hill) slides back;
    // forward descending slides on; a flat block stays.
    const SCase aCases[] = {
        {{0.0f, c, c}, {0.0f, c, -c}, -0.2f * 0.02f * c},
        {{0.0f, -c, c}, {0.0f, c, c}, 0.2f * 0.02f * c},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const SCase& r : aCases)
    {
        b.m_u16LevelFlags = IKHkPushPull::LevelSlides;
        b.m_fSlideForce = 0.2f;
        b.m_fSlideMinAngle = 30.0f;
        b.ApplyLevelValues();
        b.m_oForwardSmoother.m_vTarget = r.m_vForward;
        b.m_oUpSmoother.m_vTarget = r.m_vUp;
        b.m_fForce = 0.0f;
        b.m_fDeltaTime = 0.02f;
        // The slide sets the force the move then follows.
        b.OnMessage(0x099B, nullptr);
        b.OnMessage(0x099A, nullptr);
        const float fBefore = b.m_fPosition;
        Frame();
        if (r.m_fForce == 0.0f)
            EXPECT_EQ(fBefore, b.m_fPosition);
        else
            EXPECT_EQ(r.m_fForce < 0.0f, b.m_fPosition < fBefore) << r.m_fForce;
    }
}

TEST_F(KPushPullTest, ATumbleRunsToTheNextStopAndComesToRestThere)
{
    KTestPushPull& b = m_p->m_oBlock;
    b.m_fTumbleStartSpeed = 1.0f;
    b.m_fTumbleAccel = 1.0f;
    b.m_fStartPosition = 2.0f;
    b.ApplyLevelValues();
    b.OnMessage(0x09A4, nullptr);
    // Not held, a block asked to tumble waits at rest.
    Frame();
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagAtRest);
    EXPECT_EQ(2.0f, b.m_fPosition);
    // Held at the first stop with no speed it has no stop behind it and
    // stays at rest, still asked to tumble; the hero's push moves it on
    // and the next update, still held, starts the tumble forward.
    Hold(true);
    Frame(20.0f);
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagAtRest);
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagTumble);
    EXPECT_EQ(2.0f, b.m_fPrevPosition);
    EXPECT_GT(b.m_fSpeed, 0.0f);
    Frame();
    EXPECT_FALSE(b.m_u16Flags & IKHkPushPull::FlagAtRest);
    EXPECT_EQ(4.0f, b.m_fTumbleTarget);
    // Travel time (sqrt(4 a s + v0^2) - v0) / 2a = (3 - 1) / 2 = 1 s from
    // the previous position 2; the end forward is level with the start:
    // 360 degrees over it.
    EXPECT_FLOAT_EQ(360.0f, b.m_fTumbleAngularSpeed);
    // Let go (the heroes' block lets go of a hero once it may not move),
    // the tumble alone moves the block to the stop.
    Hold(false);
    int iFrames = 0;
    for (; iFrames < 200 && (b.m_u16Flags & IKHkPushPull::FlagTumble); ++iFrames)
        Frame();
    EXPECT_LT(iFrames, 200);
    EXPECT_GT(iFrames, 40);
    EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagAtRest);
    EXPECT_TRUE(Raised(11));
    EXPECT_GT(b.m_fPrevPosition, 4.0f);
    EXPECT_LT(b.m_fPrevPosition, 4.1f);
    EXPECT_EQ(0.0f, b.m_fSpeed);
    // Without acceleration there is no travel time: the block tumbles over
    // without turning rather than by an infinite angle.
    b.m_fTumbleAccel = 0.0f;
    b.m_fStartPosition = 2.0f;
    b.ApplyLevelValues();
    b.OnMessage(0x09A4, nullptr);
    b.m_fSpeed = 1.0f;
    Hold(true);
    Frame();
    EXPECT_EQ(4.0f, b.m_fTumbleTarget);
    EXPECT_EQ(0.0f, b.m_fTumbleAngularSpeed);
    Hold(false);
    Frame();
    EXPECT_TRUE(std::isfinite(m_p->m_oNode.GetFrame()->m_oModel.m_vUp.y));
}

TEST_F(KPushPullTest, ATumbleGoesTheWayTheSpeedPointsNeedsAStopThereAndAnEndedOneLeavesNoSpeed)
{
    struct SCase
    {
        float m_fStart;
        float m_fSpeed;
        float m_fPush;
        bool m_bTumbles;
        float m_fTarget;
    };
    // Stops at 2, 4 and 6: the first moving back and the last moving on
    // have no stop to go to; a speed of 0 counts as moving back; the
    // speed, not the hero's push, picks the way.
    const SCase aCases[] = {
        {2.0f, -1.0f, 0.0f, false, 0.0f}, {2.0f, 0.0f, 0.0f, false, 0.0f}, {6.0f, 1.0f, 0.0f, false, 0.0f},
        {2.0f, 1.0f, 0.0f, true, 4.0f},   {4.0f, 0.0f, 0.0f, true, 2.0f},  {4.0f, -1.0f, 0.0f, true, 2.0f},
        {4.0f, 1.0f, -20.0f, true, 6.0f}, {4.0f, -1.0f, 20.0f, true, 2.0f},
    };
    for (const SCase& r : aCases)
    {
        KTestPushPull& b = m_p->m_oBlock;
        b.m_fTumbleStartSpeed = 1.0f;
        b.m_fTumbleAccel = 1.0f;
        b.m_fStartPosition = r.m_fStart;
        b.ApplyLevelValues();
        b.OnMessage(0x09A4, nullptr);
        b.m_fSpeed = r.m_fSpeed;
        Hold(true);
        if (r.m_fPush != 0.0f)
            b.OnMessage(IKHkPushPull::MessagePush, const_cast<float*>(&r.m_fPush));
        m_p->m_oBlock.Update(&m_p->m_oTime.Step(0.02f));
        Hold(false);
        EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagTumble) << r.m_fStart << " " << r.m_fSpeed;
        EXPECT_EQ(r.m_bTumbles, !(b.m_u16Flags & IKHkPushPull::FlagAtRest)) << r.m_fStart << " " << r.m_fSpeed;
        if (!r.m_bTumbles)
        {
            // It stays where it is.
            Frame();
            EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagAtRest) << r.m_fStart;
            EXPECT_EQ(r.m_fStart, b.m_fPosition) << r.m_fStart;
            continue;
        }
        EXPECT_EQ(r.m_fTarget, b.m_fTumbleTarget) << r.m_fStart << " " << r.m_fSpeed;
        // The path is put at the target stop (the push then moves it on).
        if (r.m_fPush == 0.0f)
            EXPECT_EQ(r.m_fTarget, m_p->m_oPath.m_fCursor) << r.m_fStart << " " << r.m_fSpeed;
        // The tumble runs; a force copied before it ends does not carry
        // over, nor does the speed.
        b.m_fForceCopy = 20.0f;
        int iFrames = 0;
        for (; iFrames < 200 && (b.m_u16Flags & IKHkPushPull::FlagTumble); ++iFrames)
            Frame();
        EXPECT_LT(iFrames, 200) << r.m_fStart;
        EXPECT_TRUE(b.m_u16Flags & IKHkPushPull::FlagAtRest) << r.m_fStart;
        EXPECT_NEAR(r.m_fTarget, b.m_fPrevPosition, 0.2f) << r.m_fStart;
        EXPECT_EQ(0.0f, b.m_fSpeed) << r.m_fStart;
        EXPECT_EQ(0.0f, b.m_fForceCopy) << r.m_fStart;
    }
}

TEST_F(KPushPullTest, DustAndTheScrapingSoundRunWhileTheBlockMovesAndStopWithIt)
{
    KTestPushPull& b = m_p->m_oBlock;
    CParticlesNodeFx oDust;
    b.m_pDustFx = &oDust;
    Hold(true);
    Frame(20.0f);
    Frame(20.0f);
    EXPECT_EQ(KStrings({"LoopSound(on)"}), LoopSounds());
    EXPECT_TRUE(b.m_u8State & IKHkPushPull::StateScraping);
    EXPECT_TRUE(oDust.IsActive());
    // Behind a forward move: half the depth back, half the height down.
    GfxVector3 v = oDust.GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(-0.5f, v.z);
    EXPECT_FLOAT_EQ(-1.0f, v.y);
    // The push stops: so do the dust and the sound, once.
    Frame();
    EXPECT_EQ(KStrings({"LoopSound(off)"}), LoopSounds());
    EXPECT_FALSE(oDust.IsActive());
    Frame();
    EXPECT_TRUE(LoopSounds().empty());
    // A backward move raises the dust ahead of the block's centre.
    Frame(-20.0f);
    v = oDust.GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(0.5f, v.z);
    EXPECT_EQ(KStrings({"LoopSound(on)"}), LoopSounds());
    b.m_pDustFx = nullptr;
}

TEST_F(KPushPullTest, TheRecordReadsBackAndASaveStateRestoresTheRulesAndTheDistance)
{
    KTestPushPull& b = m_p->m_oBlock;
    b.m_u16LevelFlags = 0x1FF;
    b.m_vExtra = {1.0f, 2.0f, 3.0f};
    b.m_vBlockHalfSize = {0.5f, 1.0f, 0.5f};
    b.m_fMarkerSize = 1.25f;
    b.m_fTumbleAccel = 4.0f;
    b.m_fKeptD = 9.0f;
    b.m_oFxDesc.m_au32Words[6] = 77;
    b.m_u16ReleaseBackEvent = 0x1234;
    KMemBytes oOut({});
    ASSERT_EQ(1, b.Save(&oOut.m_oFile, KSaveLevel));
    std::vector<std::uint8_t> vRecord(IKHook::RecordSize, 0xFF);
    // The hook part: next hook none, flags 0, life and node none.
    std::fill(vRecord.begin() + 4, vRecord.begin() + 8, 0);
    const std::vector<std::uint8_t> vFields = oOut.Used();
    ASSERT_EQ(std::size_t(IKHkPushPull::RecordSize), vFields.size());
    vRecord.insert(vRecord.end(), vFields.begin(), vFields.end());
    {
        KTestPushPull oCopy;
        KMemBytes oIn(vRecord);
        ASSERT_EQ(1, oCopy.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_EQ(0x1FF, oCopy.m_u16LevelFlags);
        EXPECT_EQ(3.0f, oCopy.m_vExtra.z);
        EXPECT_EQ(1.0f, oCopy.m_vBlockHalfSize.y);
        EXPECT_EQ(1.25f, oCopy.m_fMarkerSize);
        EXPECT_EQ(4.0f, oCopy.m_fTumbleAccel);
        EXPECT_EQ(9.0f, oCopy.m_fKeptD);
        EXPECT_EQ(77u, oCopy.m_oFxDesc.m_au32Words[6]);
        EXPECT_EQ(0x1234, oCopy.m_u16ReleaseBackEvent);
        EXPECT_EQ(3.0f, oCopy.m_fPosition);
    }
    for (std::size_t uCut : {std::size_t(1), std::size_t(40), std::size_t(IKHkPushPull::RecordSize - 1)})
    {
        KTestPushPull oCopy;
        KMemBytes oIn(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, oCopy.Load(&oIn.m_oFile, KSaveLevel)) << uCut;
    }

    // The save state: flags 0-3 and state bits 1-2 as bytes, then the
    // distance; read back into the level flags and the start distance.
    b.m_u16LevelFlags = 0;
    b.m_u16Flags = IKHkPushPull::FlagForward | IKHkPushPull::FlagOneWay | IKHkPushPull::FlagHeld;
    b.m_u8State = IKHkPushPull::StateNoBack;
    b.m_fPrevPosition = 6.5f;
    KMemBytes oState({});
    ASSERT_EQ(1, b.Save(&oState.m_oFile, KSaveCheckpoint));
    const std::vector<std::uint8_t> vState = oState.Used();
    ASSERT_EQ(std::size_t(IKHkPushPull::SaveStateSize), vState.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 0, 1, 0, 1}), std::vector<std::uint8_t>(vState.begin(), vState.begin() + 6));
    KTestPushPull oRestored;
    oRestored.m_u16Flags = IKHkPushPull::FlagFromBack;
    KMemBytes oIn(vState);
    ASSERT_EQ(1, oRestored.Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(IKHkPushPull::LevelForward | IKHkPushPull::LevelOneWay | IKHkPushPull::LevelNoBack,
              oRestored.m_u16LevelFlags);
    EXPECT_EQ(6.5f, oRestored.m_fStartPosition);
    EXPECT_EQ(6.5f, oRestored.m_fPosition);
    // Flag 5 is not in the state: it stays as it was.
    EXPECT_TRUE(oRestored.IsFromBack());
    EXPECT_TRUE(oRestored.m_u8State & IKHkPushPull::StateNoBack);
    KMemBytes oShort(std::vector<std::uint8_t>(vState.begin(), vState.end() - 1));
    EXPECT_EQ(0, KTestPushPull().Load(&oShort.m_oFile, KSaveCheckpoint));
}

TEST_F(KPushPullTest, SelectionPlacesTheMarkerAndSectorsShowAndHideTheBlock)
{
    KTestPushPull& b = m_p->m_oBlock;
    b.m_fMarkerSize = 2.0f;
    GfxFrameGetWorldMatrix(m_p->m_oNode.GetFrame());
    b.OnSelected();
    EXPECT_TRUE(b.m_u8State & IKHkPushPull::StateMarker);
    const GfxVector3 vBranch = m_pScene->m_oBranch.GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(1.0f + 2.0f + 0.7f, vBranch.y);
    EXPECT_FLOAT_EQ(2.0f, m_pScene->m_oMarker.GetFrame()->m_oModel.m_vRight.x);
    b.OnDeselected();
    EXPECT_FALSE(b.m_u8State & IKHkPushPull::StateMarker);
    b.m_u8State = 0;
    b.Deactivate();
    EXPECT_TRUE(m_p->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(b.m_u8State & IKHkPushPull::StateLost);
    b.Activate();
    EXPECT_FALSE(m_p->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
}

TEST(KMecaFxDesc, SevenWordsAndAReferenceReadBackAndACutDescriptionIsCleared)
{
    KSMecaFxDesc oDesc;
    for (int i = 0; i < KSMecaFxDesc::WordCount; ++i)
        oDesc.m_au32Words[i] = std::uint32_t(i * 3 + 1);
    KMemBytes oOut({});
    KWriteMecaFxDesc(&oOut.m_oFile, oDesc);
    const std::vector<std::uint8_t> vBytes = oOut.Used();
    ASSERT_EQ(std::size_t(KSMecaFxDesc::RecordSize), vBytes.size());
    KMemBytes oIn(vBytes);
    KSMecaFxDesc oRead;
    ASSERT_TRUE(KReadMecaFxDesc(&oIn.m_oFile, oRead));
    EXPECT_EQ(19u, oRead.m_au32Words[6]);
    EXPECT_EQ(nullptr, oRead.m_pObject);
    KMemBytes oShort(std::vector<std::uint8_t>(vBytes.begin(), vBytes.end() - 2));
    oRead.m_au32Words[0] = 5;
    EXPECT_FALSE(KReadMecaFxDesc(&oShort.m_oFile, oRead));
    EXPECT_EQ(0u, oRead.m_au32Words[0]);
}
