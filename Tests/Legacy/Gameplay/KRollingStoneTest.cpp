/*
 * Rolls a CKHkRollingStone along a straight path of 10 units and checks its motion, its states,
 * its commands, its debris, its saved byte and its companion. SetUp wires the stone to its parts;
 * Roll starts it and drops the calls recorded so far; Step advances the shared clock and updates
 * the stone once. Between the two a test writes the flags, speed or path cursor directly, then
 * reads them back together with the recorded events and sounds. The flag word also holds the
 * state, so a test that assigns it does so before Roll.
 */
#include "KMoverTestHelpers.h"

#include "Kernel/Math/oRandom.h"
#include "KTestProjectileKind.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"

#include <cmath>

namespace
{
constexpr std::uint16_t StoneBreakEvent = 21;

// A stone of radius 0.5 on a straight path of length 10 (along x, or
// rising 3 in 4), starting at distance 1 with speed 2; its body, companion,
// four sounds and the scrap kind as its debris; its life running.
struct KStoneScene
{
    CKHkRollingStone m_oStone;
    CKHkMecaLife m_oLife;
    CSGLeaf m_oNode;
    CSGLeaf m_oCompanion;
    CKBoundingSphere m_oBody;
    CKSoundDictionaryID m_oSounds;
    KTestProjectileKind m_oScrap;
    CKLine m_oLine;
    CKFlaggedPath m_oPath;
};

class KRollingStoneTest : public KMoverTest
{
protected:
    void SetUp() override
    {
        KMoverTest::SetUp();
        m_pStones = std::make_unique<KStoneScene>();
        KStoneScene& r = *m_pStones;
        CKHkRollingStone& rStone = r.m_oStone;
        rStone.m_pNode = &r.m_oNode;
        rStone.m_pLife = &r.m_oLife;
        // The link goes both ways: the stone knows its life and the life its hook.
        r.m_oLife.m_pHook = &rStone;
        r.m_oLife.m_u32Flags = CKHkMecaLife::FlagRunning;
        rStone.m_pCompanion = &r.m_oCompanion;
        rStone.m_pBody = &r.m_oBody;
        // As the tests below show, slot 0 is the breaking sound, 1 the rolling loop, 2 the start
        // and 3 the stop.
        r.m_oSounds.Resize(4);
        rStone.m_pSounds = &r.m_oSounds;
        rStone.m_pDebris = &r.m_oScrap;
        SetPath({1.0f, 0.0f, 0.0f});
        rStone.m_pPath = &r.m_oPath;
        rStone.m_fRadius = 0.5f;
        rStone.m_fStartDistance = 1.0f;
        rStone.m_fStartSpeed = 2.0f;
        rStone.m_fMaxSpeed = 20.0f;
        rStone.m_fDebrisSpeed = 3.0f;
        rStone.m_u16BreakEvent = StoneBreakEvent;
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The stone and its parts go before the base fixture takes down what they were built on.
        m_pStones.reset();
        KMoverTest::TearDown();
    }
    // The path from (0, 1, 0) along a direction for 10 units.
    void SetPath(const KV3d& a_rDirection)
    {
        CKLine& rLine = m_pStones->m_oLine;
        // Scales the direction to a length of 10. For (4, 3, 0) the length is 5 and the factor 2,
        // so the path ends at (8, 7, 0). The direction must not be zero, as its length is the
        // divisor.
        const float fScale = 10.0f / std::sqrt(a_rDirection.x * a_rDirection.x + a_rDirection.y * a_rDirection.y
                                               + a_rDirection.z * a_rDirection.z);
        rLine.m_uSegmentCount = 1;
        rLine.m_vPoints = {{0.0f, 1.0f, 0.0f},
                           {a_rDirection.x * fScale, 1.0f + a_rDirection.y * fScale, a_rDirection.z * fScale}};
        rLine.m_vSegmentLengths.assign(1, 0.0f);
        // ComputeLengths returns the total, which should come to 10 for any direction; the zero
        // assigned above just makes room for the one segment.
        rLine.m_fLength = rLine.ComputeLengths();
        m_pStones->m_oPath.m_pPath = &rLine;
    }
    CKHkRollingStone& Stone() { return m_pStones->m_oStone; }
    float Cursor() { return m_pStones->m_oPath.m_fCursor; }
    void Step(float a_fDt = 0.1f)
    {
        m_oTime.Step(a_fDt);
        Stone().Update(&m_oTime);
    }
    void Roll()
    {
        // OnStart puts the stone at its start distance and 0x0901 sets it rolling, also when an
        // earlier round of a test left it broken. Cursor and speed are set by this, so a test
        // writes its own values after the call.
        Stone().OnStart();
        Stone().OnMessage(0x0901, nullptr);
        // Drops the start sound and the loop, so a test counts what happens later.
        KTakeRecordedCalls();
    }
    KV3d NodePosition()
    {
        const GfxVector3 v = KMecaNodeMatrix(&m_pStones->m_oNode)->m_vPos;
        return {v.x, v.y, v.z};
    }
    bool Hidden(CSGLeaf& a_rNode) { return (a_rNode.m_uFlags & 0x2) != 0; }

    std::unique_ptr<KStoneScene> m_pStones;
};
} // namespace

TEST_F(KRollingStoneTest, AStartedStoneRollsItsPathRaisedByItsRadiusAndTurnsByTheDistanceRolled)
{
    Stone().OnStart();
    EXPECT_EQ(CKHkRollingStone::StateWaiting, Stone().GetState());
    EXPECT_TRUE(Hidden(m_pStones->m_oNode));
    // A waiting stone is hidden but already placed: x is the start distance 1, and y is the path's
    // height 1 plus the radius 0.5.
    EXPECT_EQ(1.0f, NodePosition().x);
    EXPECT_EQ(1.5f, NodePosition().y);
    // The up row has the length of the radius, not 1: the node is scaled to the stone's size.
    EXPECT_EQ(0.5f, KMecaNodeMatrix(&m_pStones->m_oNode)->m_vUp.y);
    // While it waits, the body neither takes part in pairs nor is active.
    EXPECT_EQ(0, m_pStones->m_oBody.m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
    KTakeRecordedCalls();
    EXPECT_EQ(0, Stone().OnMessage(0x0901, nullptr));
    EXPECT_EQ(CKHkRollingStone::StateRolling, Stone().GetState());
    EXPECT_FALSE(Hidden(m_pStones->m_oNode));
    EXPECT_TRUE(Hidden(m_pStones->m_oCompanion));
    // Sorted, so the check does not depend on which of the two sounds was recorded first.
    EXPECT_EQ((KStrings{Loop(1), Sound(2)}), [] {
        KStrings v = TakeEventsAndSounds();
        std::sort(v.begin(), v.end());
        return v;
    }());
    // The rolling loop follows the node at the radius's pitch.
    EXPECT_EQ(&m_pStones->m_oNode, m_pStones->m_oSounds.GetObject(1)->m_pAttached);
    // The pitch is 2 at radius 2, and the distance from 2 goes into the exponent: radius 0.5 gives
    // 2 + 0.2 x (1 - exp(-1.5)), about 2.155, and radius 3 gives 2 - 0.2 x (1 - exp(-1)), about
    // 1.874. The smaller stone sounds higher.
    EXPECT_FLOAT_EQ(2.0f + 0.2f * (1.0f - std::exp(-1.5f)), CKHkRollingStone::RollingPitch(0.5f));
    EXPECT_FLOAT_EQ(2.0f, CKHkRollingStone::RollingPitch(2.0f));
    EXPECT_FLOAT_EQ(2.0f - 0.2f * (1.0f - std::exp(-1.0f)), CKHkRollingStone::RollingPitch(3.0f));
    // Five frames of 0.1 s at speed 2: one unit along the path, a turn of
    // two radians about the axis across the way (the up row leaves y).
    for (int i = 0; i < 5; ++i)
        Step();
    // The cursor began at 1, and 5 x 0.1 x 2 adds 1.
    EXPECT_NEAR(2.0f, Cursor(), 1e-5f);
    EXPECT_NEAR(2.0f, NodePosition().x, 1e-5f);
    EXPECT_EQ(1.5f, NodePosition().y);
    const GfxVector3 vUp = KMecaNodeMatrix(&m_pStones->m_oNode)->m_vUp;
    // One unit rolled over a radius of 0.5 is a turn of 2 radians. The cosine of 2 is about
    // -0.416, so the up row's y is about -0.208: the stone is more than a quarter turn round. The
    // absolute value below leaves the sign of the turn open.
    EXPECT_NEAR(0.5f * std::cos(2.0f), vUp.y, 1e-4f);
    EXPECT_NEAR(0.5f * std::sin(2.0f), std::fabs(vUp.x), 1e-4f);
    EXPECT_NEAR(0.0f, vUp.z, 1e-5f);
    // Without the slope or drag flag the speed stays as it was.
    EXPECT_EQ(2.0f, Stone().m_fSpeed);
}

TEST_F(KRollingStoneTest, AtEitherEndTheStoneStopsBouncesBreaksOrWraps)
{
    struct SCase
    {
        int m_iShift, m_iMode;
        float m_fCursor, m_fSpeed;
        int m_iState;
        float m_fNewCursor, m_fNewSpeed;
    };
    constexpr int End = CKHkRollingStone::PathEndShift;
    constexpr int Start = CKHkRollingStone::StartEndShift;
    // Modes 0 to 3 are stop, bounce, break and wrap. A frame moves 6 x 0.1 = 0.6, so 9.9 would
    // become 10.5. Stopping and breaking keep the old cursor 9.9, bouncing mirrors the 0.5 of
    // overshoot to 9.5 and turns the speed round, and wrapping goes to exactly 0 and drops the
    // overshoot. The start end does the same in mirror image. A broken stone keeps its speed
    // value; a stopped one has 0.
    const SCase aCases[] = {
        {End, 0, 9.9f, 6.0f, CKHkRollingStone::StateStopped, 9.9f, 0.0f},
        {End, 1, 9.9f, 6.0f, CKHkRollingStone::StateRolling, 9.5f, -6.0f},
        {End, 2, 9.9f, 6.0f, CKHkRollingStone::StateBroken, 9.9f, 6.0f},
        {End, 3, 9.9f, 6.0f, CKHkRollingStone::StateRolling, 0.0f, 6.0f},
        {Start, 0, 0.1f, -6.0f, CKHkRollingStone::StateStopped, 0.1f, 0.0f},
        {Start, 1, 0.1f, -6.0f, CKHkRollingStone::StateRolling, 0.5f, 6.0f},
        {Start, 2, 0.1f, -6.0f, CKHkRollingStone::StateBroken, 0.1f, -6.0f},
        {Start, 3, 0.1f, -6.0f, CKHkRollingStone::StateRolling, 10.0f, -6.0f},
    };
    for (const SCase& r : aCases)
    {
        // This replaces the whole word and with it the state of the round before; Roll then brings
        // the stone to rolling.
        Stone().m_u32Flags = std::uint32_t(r.m_iMode) << r.m_iShift;
        Roll();
        // Set after Roll, which would put the cursor back to the start distance.
        m_pStones->m_oPath.m_fCursor = r.m_fCursor;
        Stone().m_fSpeed = r.m_fSpeed;
        Step();
        const std::string sCase = std::to_string(r.m_iShift) + "/" + std::to_string(r.m_iMode);
        EXPECT_EQ(r.m_iState, Stone().GetState()) << sCase;
        EXPECT_NEAR(r.m_fNewCursor, Cursor(), 1e-5f) << sCase;
        EXPECT_EQ(r.m_fNewSpeed, Stone().m_fSpeed) << sCase;
        const KStrings vCalls = TakeEventsAndSounds();
        const bool bBroken = r.m_iState == CKHkRollingStone::StateBroken;
        const bool bStopped = r.m_iState == CKHkRollingStone::StateStopped;
        EXPECT_EQ(bBroken, std::count(vCalls.begin(), vCalls.end(), Raise(StoneBreakEvent)) == 1) << sCase;
        EXPECT_EQ(bStopped, std::count(vCalls.begin(), vCalls.end(), Sound(3)) == 1) << sCase;
        // The rolling loop must end whenever the stone stops or breaks, but go on through a bounce
        // or a wrap.
        EXPECT_EQ(bStopped || bBroken, std::count(vCalls.begin(), vCalls.end(), StopSound(1)) == 1) << sCase;
        // Only a reset leaves the broken state.
        Stone().OnMessage(0x0905, nullptr);
        EXPECT_EQ(CKHkRollingStone::StateWaiting, Stone().GetState()) << sCase;
    }
}

TEST_F(KRollingStoneTest, OnARisingPathTheSlopeSlowsTheStoneUntilItStopsAtTheStopSpeed)
{
    // The direction has length 5, so the path rises 3 / 5 = 0.6 for each unit along it.
    SetPath({4.0f, 3.0f, 0.0f});
    Stone().m_u32Flags = CKHkRollingStone::FlagSlope | CKHkRollingStone::FlagStopAtSpeed;
    Stone().m_fSlopeFactor = 5.0f;
    // Lies between the fourth value 0.8 and the fifth 0.5, well away from both, so rounding cannot
    // shift the frame in which the stone stops.
    Stone().m_fStopSpeed = 0.55f;
    Roll();
    // Each frame: speed -= 5 x 0.6 x 0.1 = 0.3.
    float fExpected = 2.0f;
    int iFrames = 0;
    // The limit of 20 frames ends the loop even if the stone never stops.
    while (Stone().GetState() == CKHkRollingStone::StateRolling && iFrames < 20)
    {
        Step();
        ++iFrames;
        // In the frame that stops the stone its speed becomes 0 and no longer follows the row of
        // -0.3 steps, so it is compared just while rolling.
        if (Stone().GetState() == CKHkRollingStone::StateRolling)
        {
            fExpected -= 0.3f;
            EXPECT_NEAR(fExpected, Stone().m_fSpeed, 1e-5f) << iFrames;
        }
    }
    // 2.0, 1.7, 1.4, 1.1, 0.8: the next value 0.5 is within the stop speed.
    EXPECT_EQ(5, iFrames);
    // The stone has gone about half a unit by now, so it is the stop speed and not the end of the
    // path that stopped it.
    EXPECT_EQ(CKHkRollingStone::StateStopped, Stone().GetState());
    EXPECT_EQ(0.0f, Stone().m_fSpeed);
    const KStrings vCalls = TakeEventsAndSounds();
    EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), Sound(3)));
}

TEST_F(KRollingStoneTest, DragSlowsTheSpeedAndTheMaximumBoundsIt)
{
    struct SCase
    {
        std::uint32_t m_uFlags;
        float m_fSpeed, m_fNew;
    };
    // The same slope downwards, -0.6 a unit, so a stone moving forward gains speed.
    SetPath({4.0f, -3.0f, 0.0f});
    Stone().m_fSlopeFactor = 10.0f;
    Stone().m_fDrag = 0.5f;
    Stone().m_fMaxSpeed = 3.0f;
    // The bound is applied together with a term and not alone: 2.8 gains 0.6 and is cut from 3.4
    // to 3, and 5 with drag falls to 4.75 and is then cut to 3, yet 5 without any term stays 5.
    // Drag works against the motion, so -2 goes to -1.9.
    const SCase aCases[] = {
        {0, 2.0f, 2.0f},                                                      // no term: kept
        {CKHkRollingStone::FlagDrag, 2.0f, 2.0f - 0.5f * 2.0f * 0.1f},        // drag
        {CKHkRollingStone::FlagSlope, 2.0f, 2.0f + 10.0f * 0.6f * 0.1f},      // downhill
        {CKHkRollingStone::FlagSlope, 2.8f, 3.0f},                            // clamped
        {CKHkRollingStone::FlagDrag, -2.0f, -2.0f + 0.5f * 2.0f * 0.1f},      // drag backwards
        {CKHkRollingStone::FlagDrag, 5.0f, 3.0f},                             // over the maximum
        {0, 5.0f, 5.0f},                                                      // no term: no bound
    };
    for (const SCase& r : aCases)
    {
        Stone().m_u32Flags = r.m_uFlags;
        Roll();
        Stone().m_fSpeed = r.m_fSpeed;
        // From the middle of the path a frame of at most half a unit reaches neither end, so no
        // end mode touches the speed.
        m_pStones->m_oPath.m_fCursor = 5.0f;
        Step();
        EXPECT_NEAR(r.m_fNew, Stone().m_fSpeed, 1e-5f) << r.m_uFlags << " " << r.m_fSpeed;
    }
}

TEST_F(KRollingStoneTest, TheCommandsPushReverseStopResetAndAnswerTheKind)
{
    Roll();
    struct SCase
    {
        int m_iMessage;
        bool m_bParameter;
        float m_fParameter, m_fSpeedBefore, m_fSpeedAfter;
    };
    // 0x0903 multiplies the speed by minus its parameter: 4 with 0.5 gives -2, and without a
    // parameter 4 gives -4. 0x0902 adds in the direction of motion, so 1 turns -4 into -5 and 4
    // into 5; without a parameter 4 becomes 6.
    const SCase aCases[] = {
        {0x0903, true, 0.5f, 4.0f, -2.0f}, {0x0903, false, 0.0f, 4.0f, -4.0f}, {0x0903, true, 0.5f, -4.0f, 2.0f},
        {0x0902, true, 1.0f, -4.0f, -5.0f}, {0x0902, true, 1.0f, 4.0f, 5.0f},  {0x0902, false, 0.0f, 4.0f, 6.0f},
    };
    for (const SCase& r : aCases)
    {
        Stone().m_fSpeed = r.m_fSpeedBefore;
        // A copy, because the message takes a pointer to non-const and the table is const.
        float fParameter = r.m_fParameter;
        EXPECT_EQ(0, Stone().OnMessage(r.m_iMessage, r.m_bParameter ? &fParameter : nullptr));
        EXPECT_EQ(r.m_fSpeedAfter, Stone().m_fSpeed) << std::hex << r.m_iMessage << " " << r.m_fSpeedBefore;
    }
    // Other messages (the selection ones too) are not the stone's.
    for (int iMessage : {0x0906, 0x090A, 0x090D, 0x0C0B, 0x1202})
        EXPECT_EQ(1, Stone().OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    // Stop: a rolling stone stops with its sound; a stopped one no more.
    EXPECT_EQ(0, Stone().OnMessage(0x0904, nullptr));
    EXPECT_EQ(CKHkRollingStone::StateStopped, Stone().GetState());
    // Not sorted this time: the loop must be stopped before the stop sound is played.
    EXPECT_EQ((KStrings{StopSound(1), Sound(3)}), TakeEventsAndSounds());
    Stone().OnMessage(0x0904, nullptr);
    EXPECT_TRUE(TakeEventsAndSounds().empty());
    // A push of a stone that does not roll changes nothing.
    Stone().OnMessage(0x0902, nullptr);
    EXPECT_EQ(0.0f, Stone().m_fSpeed);
    // The kind: bits 17-20 in the first byte, 3 in the second word; with
    // bit 16 the stone breaks first; a broken stone answers 1.
    Stone().m_u32Flags |= 0x9u << CKHkRollingStone::KindShift;
    // The first word starts with all bits set to show that just its lowest byte is written:
    // 0xFFFFFFFF becomes 0xFFFFFF09.
    std::uint32_t auReply[2] = {0xFFFFFFFF, 0};
    EXPECT_EQ(0, Stone().OnMessage(0x0C0A, auReply));
    EXPECT_EQ(0xFFFFFF09u, auReply[0]);
    EXPECT_EQ(3u, auReply[1]);
    // Without FlagBreakOnAsk the question leaves the state as it was.
    EXPECT_EQ(CKHkRollingStone::StateStopped, Stone().GetState());
    Stone().m_u32Flags |= CKHkRollingStone::FlagBreakOnAsk;
    // The question that breaks the stone is still answered with 0; the next one finds it broken
    // and gets 1.
    EXPECT_EQ(0, Stone().OnMessage(0x0C0A, auReply));
    EXPECT_EQ(CKHkRollingStone::StateBroken, Stone().GetState());
    EXPECT_EQ(1, Stone().OnMessage(0x0C0A, auReply));
    // 0x0901 on a broken stone resets it and rolls it again.
    EXPECT_EQ(0, Stone().OnMessage(0x0901, nullptr));
    EXPECT_EQ(CKHkRollingStone::StateRolling, Stone().GetState());
    // Back at the start distance, which shows that the reset came before the roll.
    EXPECT_EQ(1.0f, Cursor());
}

TEST_F(KRollingStoneTest, BreakingThrowsTwentyDebrisWhenItHasAKindAndRaisesItsEventOnce)
{
    // The second round starts with the stone broken by the first; Roll brings it back, so the
    // event is raised again, once for each round.
    for (bool bDebris : {true, false})
    {
        m_pStones->m_oScrap.m_uLaunches = 0;
        Stone().m_pDebris = bDebris ? &m_pStones->m_oScrap : nullptr;
        Roll();
        oSRand(7);
        EXPECT_EQ(0, Stone().OnMessage(0x0900, nullptr));
        // A second break is accepted with 0 but must add no debris, event or sound.
        EXPECT_EQ(0, Stone().OnMessage(0x0900, nullptr));
        EXPECT_EQ(CKHkRollingStone::StateBroken, Stone().GetState());
        EXPECT_EQ(bDebris ? 20u : 0u, m_pStones->m_oScrap.m_uLaunches);
        const KStrings vCalls = TakeEventsAndSounds();
        EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), Raise(StoneBreakEvent)));
        EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), Sound(0)));
        EXPECT_TRUE(Hidden(m_pStones->m_oNode));
        EXPECT_EQ(0, m_pStones->m_oBody.m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive));
        // Broken: the updates do nothing.
        const float fCursor = Cursor();
        Step();
        EXPECT_EQ(fCursor, Cursor());
    }
    // The last debris of the draws: start within 0.7 r of the node, its
    // direction (h, l + 0.3, o) normalised.
    Stone().m_pDebris = &m_pStones->m_oScrap;
    Roll();
    // Read before the break, as the debris start around the node's place at that moment.
    const KV3d vNode = NodePosition();
    oSRand(11);
    // Three draws for each of the 20 debris, so the last one uses draws 57 to 59.
    float afDraws[60];
    // Maps a draw of 0 to 1 and a draw of 32767 to -1, the range the expected values below are
    // built from.
    for (float& f : afDraws)
        f = 1.0f - float(oRand()) * 2.0f / 32767.0f;
    // The same seed again, so the stone draws the very numbers just listed. An extra draw anywhere
    // in the breaking, or a changed order, would make the values below differ.
    oSRand(11);
    Stone().OnMessage(0x0900, nullptr);
    const float h = afDraws[57], l = afDraws[58], o = afDraws[59];
    const KV3d& vStart = m_pStones->m_oScrap.m_vLastStart;
    // 0.35 is 0.7 times the radius 0.5.
    EXPECT_FLOAT_EQ(vNode.x + h * 0.35f, vStart.x);
    EXPECT_FLOAT_EQ(vNode.y + l * 0.35f, vStart.y);
    EXPECT_FLOAT_EQ(vNode.z + o * 0.35f, vStart.z);
    // The 0.3 added to the vertical part tilts the throw upwards before the direction is
    // normalised.
    const float fLength = std::sqrt(h * h + (l + 0.3f) * (l + 0.3f) + o * o);
    EXPECT_NEAR((l + 0.3f) / fLength, m_pStones->m_oScrap.m_vLastDirection.y, 1e-4f);
    EXPECT_EQ(3.0f, m_pStones->m_oScrap.m_fLastSpeed);
}

TEST_F(KRollingStoneTest, TheSavedStateComesBackAndABrokenStoneStaysHiddenUnlessItResets)
{
    struct SCase
    {
        std::uint8_t m_uSaved;
        std::uint32_t m_uFlags;
        int m_iAfterStart;
        bool m_bHidden;
    };
    // The saved byte is the state, and 2 is broken. A broken stone stays so through OnStart unless
    // FlagResetBroken is set; the other saved states, 1 and 3, go back to waiting. Every one of
    // them is hidden after the start.
    const SCase aCases[] = {{2, 0, CKHkRollingStone::StateBroken, true},
                            {2, CKHkRollingStone::FlagResetBroken, CKHkRollingStone::StateWaiting, true},
                            {3, 0, CKHkRollingStone::StateWaiting, true},
                            {1, 0, CKHkRollingStone::StateWaiting, true}};
    for (const SCase& r : aCases)
    {
        // The state sits in the low bits of the flag word, so it can be set by an or.
        Stone().m_u32Flags = r.m_uFlags | r.m_uSaved;
        KMemBytes oOut({});
        ASSERT_EQ(1, Stone().Save(&oOut.m_oFile, KSaveCheckpoint));
        const std::vector<std::uint8_t> vSaved = oOut.Used();
        // The whole save is one byte, holding the state without the other flags.
        ASSERT_EQ(std::vector<std::uint8_t>{r.m_uSaved}, vSaved);
        // Takes the state out again, so what GetState gives after the load comes from the saved
        // byte.
        Stone().m_u32Flags = r.m_uFlags;
        KMemBytes oIn(vSaved);
        ASSERT_EQ(1, Stone().Load(&oIn.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(int(r.m_uSaved), Stone().GetState());
        Stone().OnStart();
        EXPECT_EQ(r.m_iAfterStart, Stone().GetState()) << int(r.m_uSaved) << " " << r.m_uFlags;
        EXPECT_EQ(r.m_bHidden, Hidden(m_pStones->m_oNode));
        // Activated: a broken stone stays hidden, any other shows.
        Stone().Activate();
        EXPECT_EQ(r.m_iAfterStart == CKHkRollingStone::StateBroken, Hidden(m_pStones->m_oNode));
    }
}

TEST_F(KRollingStoneTest, WithoutAPathAStartOnlySoundsAndShowsTheStone)
{
    Stone().m_pPath = nullptr;
    Stone().OnStart();
    KTakeRecordedCalls();
    Stone().OnMessage(0x0901, nullptr);
    EXPECT_EQ(CKHkRollingStone::StateWaiting, Stone().GetState());
    // The stone is shown though its state stays waiting, and no rolling loop is started for it.
    EXPECT_FALSE(Hidden(m_pStones->m_oNode));
    EXPECT_EQ(KStrings{Sound(2)}, TakeEventsAndSounds());
    // An update without a path must leave the stone as it is.
    Step();
    EXPECT_EQ(CKHkRollingStone::StateWaiting, Stone().GetState());
    // Resting mode: the companion shows, no start sound.
    Stone().m_u32Flags |= CKHkRollingStone::FlagResting;
    // The resting flag is now set, so the same message shows the companion and plays nothing.
    Stone().OnMessage(0x0901, nullptr);
    EXPECT_FALSE(Hidden(m_pStones->m_oCompanion));
    EXPECT_TRUE(TakeEventsAndSounds().empty());
}

TEST_F(KRollingStoneTest, TheCompanionGrowsInWithAContactWhileRollingAndShrinksAwayAfter)
{
    // The service is owned here, while the yellow pages get a plain pointer to it.
    std::unique_ptr<CKSrvCollision, SDeleter> pCollision(
        dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId)));
    ASSERT_NE(nullptr, pCollision);
    ASSERT_EQ(1, pCollision->Init());
    oGetLegacyYellowPages()->SetCollisionService(pCollision.get());
    // Must be set before the contact is taken, since it becomes the contact's kind mask.
    Stone().m_u32ContactKind = 0x12;
    Roll();
    // 6.25 x 0.1 a frame: 0.625, then 1.
    Step();
    EXPECT_FLOAT_EQ(0.625f, Stone().CompanionScale());
    EXPECT_FALSE(Hidden(m_pStones->m_oCompanion));
    ASSERT_NE(nullptr, Stone().m_pContact);
    EXPECT_EQ(&Stone(), Stone().m_pContact->m_pOwner);
    EXPECT_EQ(0x12, Stone().m_pContact->m_uKindMask);
    EXPECT_EQ(1, pCollision->GetUsedProjectileCount());
    Step();
    EXPECT_FLOAT_EQ(1.0f, Stone().CompanionScale());
    // Still one sphere in use: the contact is taken once and kept from frame to frame.
    EXPECT_EQ(1, pCollision->GetUsedProjectileCount());
    Stone().OnMessage(0x0904, nullptr);
    // The contact goes back to the pool at once with the stop, while the companion still needs
    // frames to shrink.
    EXPECT_EQ(nullptr, Stone().m_pContact);
    EXPECT_EQ(0, pCollision->GetUsedProjectileCount());
    Step();
    // 1 - 0.625 leaves 0.375; the next frame would go below 0, so the companion is hidden.
    EXPECT_FLOAT_EQ(0.375f, Stone().CompanionScale());
    Step();
    EXPECT_TRUE(Hidden(m_pStones->m_oCompanion));
    // With the pool's 50 spheres in use the stone rolls without a contact.
    while (pCollision->AllocateProjectileVolume())
    {
    }
    // No sphere is left to take, and the start must still succeed.
    Stone().OnMessage(0x0901, nullptr);
    Step();
    EXPECT_EQ(CKHkRollingStone::StateRolling, Stone().GetState());
    EXPECT_EQ(nullptr, Stone().m_pContact);
    EXPECT_GT(Cursor(), 1.0f);
    // The entry is cleared before pCollision leaves its scope, or the yellow pages would point at
    // a freed service during the tear-down.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);
}
