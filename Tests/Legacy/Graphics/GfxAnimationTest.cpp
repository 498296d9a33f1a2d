/*
 * Checks keyframe animations from stored bytes to interpolated frames, in the standard and the
 * compressed scheme. Key lists are laid out as chunk bytes, go through the stream reader, are
 * played by interpolators and are judged by the frames those produce; other tests damage the bytes
 * and expect a refusal. The fixture starts the library for each test and owns the animations and
 * interpolators handed to it.
 */
#include "GfxAnimTestEngine.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"

#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <unistd.h>

namespace
{
oSGfxNodeKey GfxKey(float a_fTime, const GfxQuat& a_rRotation, const GfxVector3& a_rTranslation)
{
    return oSGfxNodeKey{a_fTime, {a_rRotation.x, a_rRotation.y, a_rRotation.z, a_rRotation.w},
                        {a_rTranslation.x, a_rTranslation.y, a_rTranslation.z}};
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. An expected value therefore fixes the sign as well as the angle.
void GfxExpectQuat(const GfxQuat& a_rExpected, const GfxQuat& a_rActual, float a_fTolerance = 1e-5f)
{
    EXPECT_NEAR(a_rExpected.x, a_rActual.x, a_fTolerance);
    EXPECT_NEAR(a_rExpected.y, a_rActual.y, a_fTolerance);
    EXPECT_NEAR(a_rExpected.z, a_rActual.z, a_fTolerance);
    EXPECT_NEAR(a_rExpected.w, a_rActual.w, a_fTolerance);
}

// The callbacks are plain functions, so their counts live at file scope. They outlast a fixture,
// which is why SetUp sets them back to zero.
int s_iGfxAnimCalls = 0;
int s_iGfxLoopCalls = 0;
GfxAnimInterpolator* GfxCountAnim(GfxAnimInterpolator* a_pInterpolator, void*)
{
    ++s_iGfxAnimCalls;
    return a_pInterpolator;
}
// Returning null makes the interpolator drop the callback after this call, where returning the
// interpolator keeps it.
GfxAnimInterpolator* GfxCountAnimOnce(GfxAnimInterpolator*, void*)
{
    ++s_iGfxAnimCalls;
    return nullptr;
}
GfxAnimInterpolator* GfxCountLoop(GfxAnimInterpolator* a_pInterpolator, void*)
{
    ++s_iGfxLoopCalls;
    return a_pInterpolator;
}
} // namespace

class GfxAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // library that did not start.
        ASSERT_TRUE(m_oEngine.Started());
        s_iGfxAnimCalls = 0;
        s_iGfxLoopCalls = 0;
    }
    void TearDown() override
    {
        // Interpolators hold pointers to the animations they play, so they go first. The engine is
        // a member and is destroyed only after TearDown has returned.
        for (GfxAnimInterpolator* p : m_vInterpolators)
            GfxAnimInterpolatorDestroy(p);
        for (GfxAnimation* p : m_vAnimations)
            GfxAnimationDestroy(p);
    }
    // Takes ownership and hands the pointer back, null included, so a test can wrap a read and
    // assert on its result in one expression. An animation that a refusal test did not expect is
    // still destroyed.
    GfxAnimation* Keep(GfxAnimation* a_pAnimation)
    {
        if (a_pAnimation)
            m_vAnimations.push_back(a_pAnimation);
        return a_pAnimation;
    }
    // A standard animation of the nodes' keys, through the reader.
    GfxAnimation* Make(const std::vector<std::vector<oSGfxNodeKey>>& a_vNodes, float a_fDuration)
    {
        return Keep(GfxReadAnimationBytes(oGfxAnimationChunk(oGfxAnimKeyOrder(a_vNodes), a_fDuration)));
    }
    // Setting the animation also computes the frames at time 0, so a test may read GfxNodeFrame
    // straight after this. A refusal is recorded as a failure but does not stop the test. a_iNodes
    // must not ask for more nodes than the animation has keys for.
    GfxAnimInterpolator* Play(GfxAnimation* a_pAnimation, std::int32_t a_iNodes)
    {
        GfxAnimInterpolator* p = GfxAnimInterpolatorCreate(a_iNodes, sizeof(GfxAnimInterpFrame));
        m_vInterpolators.push_back(p);
        EXPECT_EQ(1, GfxAnimInterpolatorSetCurrentAnim(p, a_pAnimation));
        return p;
    }
    // One node moving from x = 0 to x = 2 while turning 90 degrees about Z,
    // and a second node with a key at 0.5.
    GfxAnimation* TwoNodes(float a_fDuration)
    {
        // Node 1's middle key sits at a quarter of the duration: at 0.25 s for a duration of 1, at
        // 0.5 s for 2. The nodes therefore change keys at different times, and node 1 turns faster
        // before that key than after it.
        return Make({{GfxKey(0, GfxTurnZ(0), {0, 0, 0}), GfxKey(a_fDuration, GfxTurnZ(90), {2, 0, 0})},
                     {GfxKey(0, GfxTurnZ(0), {0, 1, 0}), GfxKey(a_fDuration / 4, GfxTurnZ(40), {0, 1, 0}),
                      GfxKey(a_fDuration, GfxTurnZ(80), {0, 3, 0})}},
                    a_fDuration);
    }

    GfxAnimatedEngine m_oEngine;
    std::vector<GfxAnimation*> m_vAnimations;
    std::vector<GfxAnimInterpolator*> m_vInterpolators;
};

TEST_F(GfxAnimationTest, BothSchemesAreRegisteredAndTheTableHoldsSixteen)
{
    ASSERT_NE(nullptr, GfxAnimFindScheme(GfxAnimStandardType));
    ASSERT_NE(nullptr, GfxAnimFindScheme(GfxAnimCompressedType));
    EXPECT_EQ(std::int32_t(sizeof(GfxAnimKeyFrame)), GfxAnimFindScheme(1)->m_iKeySize);
    // A type already in the table is refused and takes no slot, otherwise the filling below would
    // end one short.
    EXPECT_EQ(0, GfxAnimRegisterScheme(GfxAnimKeyFrameScheme()));
    GfxAnimScheme oScheme = *GfxAnimKeyFrameScheme();
    // Types 10 to 23 add 14 schemes to the two that are registered already, which fills all 16
    // slots. Type 99 then finds no room.
    for (std::int32_t iType = 10; iType < 24; ++iType)
    {
        oScheme.m_iType = iType;
        EXPECT_EQ(1, GfxAnimRegisterScheme(&oScheme)) << iType;
    }
    oScheme.m_iType = 99;
    EXPECT_EQ(0, GfxAnimRegisterScheme(&oScheme));
    EXPECT_EQ(nullptr, GfxAnimFindScheme(99));
}

TEST_F(GfxAnimationTest, StripReadBacksFollowTheKeys)
{
    GfxAnimation* pAnimation = TwoNodes(1.0f);
    ASSERT_NE(nullptr, pAnimation);
    EXPECT_EQ(2, GfxAnimationGetNumNodes(pAnimation));
    GfxAnimInterpolator* p = Play(pAnimation, 2);
    struct SCase
    {
        float m_fTo;
        float m_fX0, m_fDegrees0, m_fY1, m_fDegrees1;
    };
    // Node 1 runs 40 degrees by 0.25 s, then on to 80 at 1 s (y from 1 to 3).
    const SCase aCases[] = {{0.0f, 0, 0, 1, 0}, {0.5f, 1, 45, 1 + 2.0f / 3.0f, 40 + 40.0f / 3.0f}, {1.0f, 2, 90, 3, 80}};
    // At 0.5 s node 1 is (0.5 - 0.25) / 0.75 = 1/3 of the way between its last two keys, so y is 1
    // + 2/3 and the angle 40 + 40/3 degrees. The last case lands exactly on the duration, which is
    // still a valid time and does not wrap to 0.
    for (const SCase& c : aCases)
    {
        GfxAnimInterpolatorSetCurrentTime(p, c.m_fTo);
        EXPECT_FLOAT_EQ(c.m_fTo, p->m_fCurrentTime);
        EXPECT_NEAR(c.m_fX0, GfxNodeFrame(p, 0)->m_vTranslation.x, 1e-5f) << c.m_fTo;
        GfxExpectQuat(GfxTurnZ(c.m_fDegrees0), GfxNodeFrame(p, 0)->m_qRotation);
        EXPECT_NEAR(c.m_fY1, GfxNodeFrame(p, 1)->m_vTranslation.y, 1e-5f) << c.m_fTo;
        GfxExpectQuat(GfxTurnZ(c.m_fDegrees1), GfxNodeFrame(p, 1)->m_qRotation, 1e-4f);
    }
}

TEST_F(GfxAnimationTest, NoForwardStepChangesNothingAndFiresNothing)
{
    GfxAnimInterpolator* p = Play(TwoNodes(1.0f), 2);
    // The callback time is 0, the very time the interpolator stands at, so a step that is ignored
    // must not count as reaching it.
    GfxAnimInterpolatorSetAnimCallback(p, &GfxCountAnim, 0.0f, nullptr);
    GfxAnimInterpolatorSetLoopCallback(p, &GfxCountLoop, nullptr);
    // NaN compares false with everything, so a check for steps at or below zero would not catch
    // it, and infinity would pass such a check as a forward step. Both are ignored like 0 and -1,
    // and the call still returns 1.
    for (float fDelta : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ(1, GfxAnimInterpolatorAddTime(p, fDelta));
        EXPECT_EQ(0.0f, p->m_fCurrentTime);
    }
    EXPECT_EQ(0, s_iGfxAnimCalls);
    EXPECT_EQ(0, s_iGfxLoopCalls);
}

TEST_F(GfxAnimationTest, LoopingPastTheDurationWrapsAndFiresBothCallbacks)
{
    GfxAnimInterpolator* p = Play(TwoNodes(2.0f), 2);
    GfxAnimInterpolatorAddTime(p, 1.5f);
    // The callbacks are set only now because the first step already passed 0.25. The next one goes
    // from 1.5 to 2.5, which wraps to 0.5 in an animation of 2 s and passes 0.25 in the new lap.
    // Node 0 is then a quarter of the way to x = 2.
    GfxAnimInterpolatorSetAnimCallback(p, &GfxCountAnim, 0.25f, nullptr);
    GfxAnimInterpolatorSetLoopCallback(p, &GfxCountLoop, nullptr);
    GfxAnimInterpolatorAddTime(p, 1.0f);
    EXPECT_FLOAT_EQ(0.5f, p->m_fCurrentTime);
    EXPECT_EQ(1, s_iGfxLoopCalls);
    EXPECT_EQ(1, s_iGfxAnimCalls);
    EXPECT_NEAR(0.5f, GfxNodeFrame(p, 0)->m_vTranslation.x, 1e-5f);
}

TEST_F(GfxAnimationTest, ACallbackReturningNullIsCalledOnce)
{
    GfxAnimInterpolator* p = Play(TwoNodes(1.0f), 2);
    GfxAnimInterpolatorSetAnimCallback(p, &GfxCountAnimOnce, 0.5f, nullptr);
    // Six steps make 2.4 s in an animation of 1 s. Playback passes 0.5 in the second step (0.4 to
    // 0.8) and again in the fourth (0.2 to 0.6), and only the first pass may reach the callback.
    for (int i = 0; i < 6; ++i)
        GfxAnimInterpolatorAddTime(p, 0.4f);
    EXPECT_EQ(1, s_iGfxAnimCalls);
    EXPECT_EQ(nullptr, p->m_pfnAnimCallback);
}

TEST_F(GfxAnimationTest, GoingBackMatchesPlayingForwardToTheSameTime)
{
    GfxAnimation* pAnimation = TwoNodes(2.0f);
    struct SCase
    {
        float m_fForward, m_fBack, m_fExpected;
    };
    // Within the animation, and past 0 (wrapping to the duration minus the rest).
    const SCase aCases[] = {{1.8f, 1.0f, 0.8f}, {0.5f, 1.0f, 1.5f}, {0.25f, 4.5f, 1.75f}};
    // In the second case 0.5 - 1.0 = -0.5 wraps to 2 - 0.5 = 1.5. In the third 0.25 - 4.5 = -4.25
    // is more than two laps back: whole laps drop out, -0.25 is left, and the time becomes 1.75.
    for (const SCase& c : aCases)
    {
        GfxAnimInterpolator* pBack = Play(pAnimation, 2);
        GfxAnimInterpolatorAddTime(pBack, c.m_fForward);
        GfxAnimInterpolatorSubTime(pBack, c.m_fBack);
        GfxAnimInterpolator* pForward = Play(pAnimation, 2);
        GfxAnimInterpolatorAddTime(pForward, c.m_fExpected);
        EXPECT_NEAR(c.m_fExpected, pBack->m_fCurrentTime, 1e-5f);
        for (std::int32_t n = 0; n < 2; ++n)
        {
            EXPECT_NEAR(GfxNodeFrame(pForward, n)->m_vTranslation.x, GfxNodeFrame(pBack, n)->m_vTranslation.x, 1e-5f);
            EXPECT_NEAR(GfxNodeFrame(pForward, n)->m_vTranslation.y, GfxNodeFrame(pBack, n)->m_vTranslation.y, 1e-5f);
            GfxExpectQuat(GfxNodeFrame(pForward, n)->m_qRotation, GfxNodeFrame(pBack, n)->m_qRotation);
        }
        // The next advance goes on from the time reached.
        GfxAnimInterpolatorAddTime(pBack, 0.1f);
        // Equal frames do not prove that both interpolators hold the same keys for what comes
        // next. A wrong position in the key sequence after going back would show up only once the
        // time moves on.
        GfxAnimInterpolatorAddTime(pForward, 0.1f);
        GfxExpectQuat(GfxNodeFrame(pForward, 1)->m_qRotation, GfxNodeFrame(pBack, 1)->m_qRotation);
    }
}

TEST_F(GfxAnimationTest, ALongStepWrapsInOneGo)
{
    GfxAnimInterpolator* p = Play(TwoNodes(0.001f), 2);
    GfxAnimInterpolatorSetLoopCallback(p, &GfxCountLoop, nullptr);
    // Subtracting the duration lap by lap would never get below 1e6 in floats.
    GfxAnimInterpolatorAddTime(p, 1.0e6f);
    // After a step forward the time may equal the duration but not 0; after a step back both ends
    // are allowed.
    EXPECT_GT(p->m_fCurrentTime, 0.0f);
    EXPECT_LE(p->m_fCurrentTime, 0.001f);
    // The step covers about 1e9 laps, yet the loop callback runs once for the call and not once
    // for each lap.
    EXPECT_EQ(1, s_iGfxLoopCalls);
    GfxAnimInterpolatorSubTime(p, 3.0e6f);
    EXPECT_GE(p->m_fCurrentTime, 0.0f);
    EXPECT_LE(p->m_fCurrentTime, 0.001f);
    // Near the largest float the sum of time and step does not overflow.
    GfxAnimInterpolator* pHuge = Play(TwoNodes(3.0e38f), 2);
    // A float ends near 3.4e38, so 2e38 + 3e38 would become infinity if it were added up as a
    // float. Wrapped, 5e38 - 3e38 gives 2e38 again. The step back of 3.4e38 then leads to -1.4e38,
    // which wraps to about 1.6e38.
    GfxAnimInterpolatorAddTime(pHuge, 2.0e38f);
    GfxAnimInterpolatorAddTime(pHuge, 3.0e38f);
    EXPECT_FLOAT_EQ(2.0e38f, pHuge->m_fCurrentTime);
    GfxAnimInterpolatorSubTime(pHuge, 3.4e38f);
    EXPECT_GE(pHuge->m_fCurrentTime, 0.0f);
    EXPECT_LE(pHuge->m_fCurrentTime, 3.0e38f);
}

TEST_F(GfxAnimationTest, ADurationThatCannotLoopHoldsTheTimeAtZero)
{
    for (float fDuration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        GfxAnimation* pAnimation =
            Make({{GfxKey(0, GfxTurnZ(0), {0, 0, 0}), GfxKey(1, GfxTurnZ(90), {2, 0, 0}), GfxKey(2, GfxTurnZ(0), {4, 0, 0})}}, fDuration);
        ASSERT_NE(nullptr, pAnimation);
        GfxAnimInterpolator* p = Play(pAnimation, 1);
        // Such a chunk still loads and plays, but its time does not move. The keys run from x = 0
        // at 0 s to x = 2 at 1 s, so a step that was taken would show as x = 1.
        GfxAnimInterpolatorAddTime(p, 0.5f);
        EXPECT_EQ(0.0f, p->m_fCurrentTime) << fDuration;
        EXPECT_EQ(0.0f, GfxNodeFrame(p, 0)->m_vTranslation.x) << fDuration;
        GfxAnimInterpolatorSubTime(p, 0.5f);
        EXPECT_EQ(0.0f, p->m_fCurrentTime) << fDuration;
    }
}

TEST_F(GfxAnimationTest, KeysAtOneTimeInterpolateAtTheEarlierKey)
{
    // One node whose first two keys are both at time 0, in both schemes.
    for (std::int32_t iType : {GfxAnimStandardType, GfxAnimCompressedType})
    {
        // This animation is built in memory and not read, so the loop has to set what the reader
        // otherwise provides: the link to the previous key, the time and the values.
        GfxAnimation* pAnimation = Keep(GfxAnimationCreate(iType, 3, 0, 1.0f));
        ASSERT_NE(nullptr, pAnimation);
        const float afTimes[3] = {0.0f, 0.0f, 1.0f};
        const float afX[3] = {0.0f, 0.5f, 1.0f};
        for (std::int32_t k = 0; k < 3; ++k)
        {
            // Keys of both schemes begin with this header, so link and time are set the same way
            // for either. A null link marks the first key of a node.
            auto* pHeader = static_cast<GfxAnimKeyHeader*>(GfxAnimationKey(pAnimation, k));
            pHeader->m_pPrev = k ? static_cast<GfxAnimKeyHeader*>(GfxAnimationKey(pAnimation, k - 1)) : nullptr;
            pHeader->m_fTime = afTimes[k];
            if (iType == GfxAnimStandardType)
            {
                auto* pKey = static_cast<GfxAnimKeyFrame*>(GfxAnimationKey(pAnimation, k));
                pKey->m_qRotation = GfxTurnZ(0);
                pKey->m_vTranslation = {afX[k], 0, 0};
            }
            else
            {
                auto* pKey = static_cast<GfxAnimCompressedKey*>(GfxAnimationKey(pAnimation, k));
                // Four 16-bit reals for the rotation (8 bytes) are followed by three for the
                // translation (6 bytes). 0x7800 is 1.0, which makes the rotation the identity.
                const std::uint16_t auValues[7] = {0, 0, 0, 0x7800, GfxCompressedRealFromFloat(afX[k]), 0, 0};
                std::memcpy(pKey->m_auRotation, auValues, 8);
                std::memcpy(pKey->m_auTranslation, auValues + 4, 6);
            }
        }
        // Offset 0 and scale 1 leave the decoded translations as they are, so both schemes can
        // expect the same x.
        if (pAnimation->m_pCustom)
            *static_cast<GfxAnimCompressedData*>(pAnimation->m_pCustom) = GfxAnimCompressedData{{0, 0, 0}, {1, 1, 1}};
        GfxAnimInterpolator* p = Play(pAnimation, 1);
        // The first pair of keys spans no time, so there is nothing to divide by. The frame takes
        // the earlier key's x = 0, not 0.5 and not NaN.
        EXPECT_EQ(0.0f, GfxNodeFrame(p, 0)->m_vTranslation.x) << iType;
        EXPECT_EQ(1.0f, GfxNodeFrame(p, 0)->m_qRotation.w) << iType;
        GfxAnimInterpolatorAddTime(p, 0.5f);
        // By 0.5 s the node has moved on to its second and third keys, and halfway from x = 0.5 to
        // 1.0 is 0.75.
        EXPECT_FLOAT_EQ(0.75f, GfxNodeFrame(p, 0)->m_vTranslation.x) << iType;
    }
}

TEST_F(GfxAnimationTest, AnInterpolatorRefusesTooFewKeysOrTooLargeFrames)
{
    GfxAnimation* pOneNode = Make({{GfxKey(0, GfxTurnZ(0), {0, 0, 0}), GfxKey(1, GfxTurnZ(0), {1, 0, 0})}}, 1.0f);
    // Each node needs two keys to interpolate between, so two nodes need four and the animation
    // has two. The other interpolator has enough keys, but its frames have less room than the
    // scheme needs.
    GfxAnimInterpolator* pTwo = GfxAnimInterpolatorCreate(2, sizeof(GfxAnimInterpFrame));
    GfxAnimInterpolator* pSmall = GfxAnimInterpolatorCreate(1, GfxAnimStoredFrameSize);
    m_vInterpolators.push_back(pTwo);
    m_vInterpolators.push_back(pSmall);
    EXPECT_EQ(0, GfxAnimInterpolatorSetCurrentAnim(pTwo, pOneNode));
    EXPECT_EQ(0, GfxAnimInterpolatorSetCurrentAnim(pSmall, pOneNode));
    EXPECT_EQ(nullptr, pTwo->m_pCurrentAnim);
    EXPECT_EQ(nullptr, pSmall->m_pCurrentAnim);
    // Making it relative for two nodes is refused as well, for the same lack of keys.
    EXPECT_EQ(0, GfxAnimationMakeDelta(pOneNode, 2, 0.0f));
}

TEST_F(GfxAnimationTest, BlendsTakeTheShortWayAndGoLinearWhenClose)
{
    GfxAnimInterpFrame a{}, b{}, out{};
    a.m_qRotation = GfxTurnZ(0);
    const GfxQuat q20 = GfxTurnZ(20);
    // The negated quaternion is the same 20 degree turn, but its dot product with a is negative. A
    // blend that ignored this would go the long way round and miss the 10 degrees expected at the
    // middle.
    b.m_qRotation = GfxQuat{-q20.x, -q20.y, -q20.z, -q20.w};
    b.m_vTranslation = {2, 0, 0};
    GfxAnimKeyFrameBlend(&out, &a, &b, 0.5f);
    GfxExpectQuat(GfxTurnZ(10), out.m_qRotation);
    // The blend flips the sign in b itself, so a caller that uses b again finds q20 where it had
    // put -q20. Negation is exact, hence the tolerance of 0.
    GfxExpectQuat(q20, b.m_qRotation, 0.0f); // left negated in place
    EXPECT_FLOAT_EQ(1.0f, out.m_vTranslation.x);
    // cos(2.5 degrees) is above 0.999: weights 0.75 and 0.25 as they stand.
    b.m_qRotation = GfxTurnZ(5);
    // The factor is the weight of the second input. The expected values are the plain weighted
    // sums, with no scaling back to unit length.
    GfxAnimKeyFrameBlend(&out, &a, &b, 0.25f);
    EXPECT_FLOAT_EQ(0.75f * a.m_qRotation.z + 0.25f * b.m_qRotation.z, out.m_qRotation.z);
    EXPECT_FLOAT_EQ(0.75f * a.m_qRotation.w + 0.25f * b.m_qRotation.w, out.m_qRotation.w);
    // Adding composes the rotations and sums the translations.
    a.m_qRotation = GfxTurnZ(30);
    a.m_vTranslation = {1, 2, 3};
    b.m_qRotation = GfxTurnZ(60);
    // b still has the translation {2, 0, 0} from the first blend, so x is 1 + 2 = 3.
    GfxAnimKeyFrameAdd(&out, &a, &b);
    GfxExpectQuat(GfxTurnZ(90), out.m_qRotation);
    EXPECT_FLOAT_EQ(3.0f, out.m_vTranslation.x);
}

TEST_F(GfxAnimationTest, TheChunkIsWrittenAsStored)
{
    GfxAnimation* pAnimation =
        Make({{GfxKey(0, GfxQuat{0, 0, 0, 1}, {0, 0, 0}), GfxKey(1.0f, GfxQuat{0, 0, 0, 1}, {2.0f, 0, 0})}}, 1.0f);
    ASSERT_NE(nullptr, pAnimation);
    // Set after reading, so that the flags word in the output shows the animation's own field.
    pAnimation->m_uFlags = 7;
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, GfxAnimationStreamWrite(pAnimation, oOut.Get()));
    // Header (declared 24 + 2 x 36), version, type, count, flags, duration, then
    // per key time, rotation, translation and the previous key's byte offset.
    const std::vector<std::uint8_t> vExpected =
        GfxWords({0x1B, 96, 0x1C020065, 0x101, 1, 2, 7, 0x3F800000, 0, 0, 0, 0, 0x3F800000, 0, 0, 0, 0xFFFFFFFF, 0x3F800000, 0, 0,
                  0, 0x3F800000, 0x40000000, 0, 0, 0});
    // 0x3F800000 is 1.0 and 0x40000000 is 2.0. The first key ends in 0xFFFFFFFF, that is -1 for no
    // previous key; the second ends in 0, the byte offset of the first.
    EXPECT_EQ(vExpected, oOut.Take());
    EXPECT_EQ(96u, GfxAnimationStreamGetSize(pAnimation));
}

TEST_F(GfxAnimationTest, VersionOneHundredReadsWithFlagsZero)
{
    const std::vector<oSGfxAnimKey> vKeys = oGfxAnimKeyOrder({{GfxKey(0, GfxTurnZ(0), {0, 0, 0}), GfxKey(1, GfxTurnZ(0), {1, 0, 0})}});
    // Both chunks are built with flags 5 and differ in the version alone. Count and duration are
    // checked too, to show that the fields around the flags are still read correctly.
    GfxAnimation* pOld = Keep(GfxReadAnimationBytes(oGfxAnimationChunk(vKeys, 1.0f, 5, 0x100)));
    ASSERT_NE(nullptr, pOld);
    EXPECT_EQ(0u, pOld->m_uFlags);
    EXPECT_EQ(2, pOld->m_iNumKeys);
    EXPECT_FLOAT_EQ(1.0f, pOld->m_fDuration);
    GfxAnimation* pNew = Keep(GfxReadAnimationBytes(oGfxAnimationChunk(vKeys, 1.0f, 5, 0x101)));
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(5u, pNew->m_uFlags);
}

TEST_F(GfxAnimationTest, BrokenKeyChainsAreRefusedWhenRead)
{
    const auto Layout = [] {
        // The stored order is node 0 at 0, node 1 at 0, node 0 at 0.5, node 1 at 1, node 0 at 1. A
        // link is the index of the previous key times 36 bytes, so the valid ones are key 2 to 0,
        // key 3 to 1 and key 4 to 2.
        return oGfxAnimKeyOrder({{GfxKey(0, GfxTurnZ(0), {}), GfxKey(0.5f, GfxTurnZ(10), {}), GfxKey(1, GfxTurnZ(20), {})},
                                 {GfxKey(0, GfxTurnZ(0), {}), GfxKey(1, GfxTurnZ(0), {})}});
    };
    // The unchanged layout has to load, otherwise a refusal below would say nothing about the one
    // link that was changed.
    ASSERT_NE(nullptr, Keep(GfxReadAnimationBytes(oGfxAnimationChunk(Layout(), 1.0f))));
    std::vector<std::vector<std::uint8_t>> vBroken{oGfxBrokenChainAnimation()};
    std::vector<oSGfxAnimKey> vKeys = Layout();
    vKeys[3].m_iPrevOffset = 2 * 36; // a second key naming a second key
    vBroken.push_back(oGfxAnimationChunk(vKeys, 1.0f));
    vKeys = Layout();
    vKeys[4].m_iPrevOffset = 4 * 36; // a key naming itself
    vBroken.push_back(oGfxAnimationChunk(vKeys, 1.0f));
    vKeys = Layout();
    vKeys[4].m_iPrevOffset = -1; // a later key without a previous key
    vBroken.push_back(oGfxAnimationChunk(vKeys, 1.0f));
    vKeys = Layout();
    vKeys[4].m_iPrevOffset = 1 * 36; // node 1's first key, which its second replaced
    vBroken.push_back(oGfxAnimationChunk(vKeys, 1.0f));
    for (std::size_t i = 0; i < vBroken.size(); ++i)
    {
        // Takes whatever error is pending, so that the code checked afterwards comes from this
        // read.
        GfxTakeError();
        EXPECT_EQ(nullptr, Keep(GfxReadAnimationBytes(vBroken[i]))) << i;
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode) << i;
    }
}

// Interpolation divides by the time between two keys of a node and going
// back walks a node's keys by time, so both schemes refuse a key time that is
// not finite or that lies before the time of the key it replaces.
TEST_F(GfxAnimationTest, KeyTimesThatAreNotFiniteOrGoBackAreRefusedWhenRead)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // Keys: node 0 at 0, node 1 at 0, node 0 at 0.5, node 1 at 1, node 0 at 1.
    const auto Layout = [] {
        return oGfxAnimKeyOrder({{GfxKey(0, GfxTurnZ(0), {}), GfxKey(0.5f, GfxTurnZ(10), {}), GfxKey(1, GfxTurnZ(20), {})},
                                 {GfxKey(0, GfxTurnZ(0), {}), GfxKey(1, GfxTurnZ(0), {})}});
    };
    struct SCase
    {
        std::size_t m_uKey;
        float m_fTime;
    };
    // A time equal to the replaced key's is kept (a step at that time).
    for (const SCase& c : {SCase{4, 0.5f}, SCase{3, 0.0f}})
    {
        std::vector<oSGfxAnimKey> vKeys = Layout();
        vKeys[c.m_uKey].m_fTime = c.m_fTime;
        EXPECT_NE(nullptr, Keep(GfxReadAnimationBytes(oGfxAnimationChunk(vKeys, 1.0f)))) << c.m_uKey;
    }
    // Key 4 follows one at 0.5 and keys 2 and 3 follow keys at 0, so the first three cases go back
    // in time. Infinity at key 4 is later than 0.5 and fails only for not being finite. Keys 0 and
    // 1 replace nothing, yet their times are checked as well.
    const SCase aBroken[] = {{4, 0.25f}, {3, -1.0f}, {2, -0.5f}, {0, fNan}, {1, fInf}, {2, fNan}, {4, fInf}, {3, -fInf}};
    for (const SCase& c : aBroken)
    {
        std::vector<oSGfxAnimKey> vKeys = Layout();
        vKeys[c.m_uKey].m_fTime = c.m_fTime;
        GfxTakeError();
        EXPECT_EQ(nullptr, Keep(GfxReadAnimationBytes(oGfxAnimationChunk(vKeys, 1.0f)))) << c.m_uKey << " at " << c.m_fTime;
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode) << c.m_uKey << " at " << c.m_fTime;
    }
    // Compressed keys: one node at 0, 0.5 and 1.
    const auto Compressed = [](float a_fSecond, float a_fThird) {
        // A compressed key takes 24 bytes, so offset 0 names k0 and offset 24 names k1.
        oSGfxAnimCompressedKey k0, k1, k2;
        k1.m_fTime = a_fSecond;
        k1.m_iPrevOffset = 0;
        k2.m_fTime = a_fThird;
        k2.m_iPrevOffset = 24;
        return oGfxCompressedAnimationChunk({k0, k1, k2}, 1.0f, {0, 0, 0, 1, 1, 1});
    };
    EXPECT_NE(nullptr, Keep(GfxReadAnimationBytes(Compressed(0.5f, 1.0f))));
    for (const auto& [fSecond, fThird] : {std::pair{0.5f, 0.25f}, std::pair{fNan, 1.0f}, std::pair{0.5f, fInf}})
    {
        GfxTakeError();
        EXPECT_EQ(nullptr, Keep(GfxReadAnimationBytes(Compressed(fSecond, fThird)))) << fSecond << " " << fThird;
        EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode) << fSecond << " " << fThird;
    }
}

TEST_F(GfxAnimationTest, DamagedChunksFailCleanly)
{
    const std::vector<std::uint8_t> vGood = oGfxAnimationChunk(
        oGfxAnimKeyOrder({{GfxKey(0, GfxTurnZ(0), {}), GfxKey(1, GfxTurnZ(0), {})}, {GfxKey(0, GfxTurnZ(0), {}), GfxKey(1, GfxTurnZ(9), {})}}),
        1.0f);
    // Keys start at byte 32 and take 36 bytes each, so the four of them end at 176. The cuts fall
    // between the leading fields (16, 20, 28), before the first key (32), inside it (40), one byte
    // short of its end (67), inside the second (100) and one byte short of the whole (175).
    for (std::size_t uCut : {16u, 20u, 28u, 32u, 40u, 67u, 100u, 175u})
    {
        GfxTakeError();
        EXPECT_EQ(nullptr, Keep(GfxReadAnimationBytes(std::vector<std::uint8_t>(vGood.begin(), vGood.begin() + uCut)))) << uCut;
        // The memory stream reports its end first.
        EXPECT_NE(E_GFX_NOERROR, GfxTakeError().m_uCode) << uCut;
    }
    struct SCase
    {
        std::size_t m_uOffset;
        std::uint32_t m_uValue;
        std::uint32_t m_uError;
    };
    // A version or scheme the reader does not know gives null without an error, while an
    // impossible key count is a read error. At 36 bytes a key, 0x7FFFFFFF keys would also overflow
    // a 32-bit size.
    const SCase aCases[] = {{12, 0x102, E_GFX_NOERROR},       // a version after 0x101
                            {16, 7, E_GFX_NOERROR},           // an unknown scheme
                            {20, 0x7FFFFFFF, E_GFX_READ},     // more keys than bytes
                            {20, 0xFFFFFFFF, E_GFX_READ}};    // a negative count
    for (const SCase& c : aCases)
    {
        std::vector<std::uint8_t> vBytes = vGood;
        std::memcpy(&vBytes[c.m_uOffset], &c.m_uValue, 4);
        GfxTakeError();
        EXPECT_EQ(nullptr, Keep(GfxReadAnimationBytes(vBytes))) << c.m_uOffset;
        EXPECT_EQ(c.m_uError, GfxTakeError().m_uCode) << c.m_uOffset;
    }
}

TEST_F(GfxAnimationTest, CompressedRealsEncodeAndDecodeAsSpecified)
{
    struct SCase
    {
        float m_fValue;
        std::uint16_t m_uBits;
    };
    // The layout is a sign bit, 4 exponent bits and 11 mantissa bits, read as (1 + m / 2048) *
    // 2^(e - 15). For 0.5 the exponent is 14, and 14 << 11 is 0x7000. Values of 2 and above stop
    // at the largest number, 1.99951171875, and values too small to store become a zero that keeps
    // its sign.
    const SCase aCases[] = {{1.0f, 0x7800},   {-0.5f, 0xF000},  {0.5f, 0x7000}, {3.0f, 0x7FFF},
                            {-3.0f, 0xFFFF},  {1e-6f, 0x0000},  {-1e-6f, 0x8000},
                            {1.0f + 1.0f / 4096.0f, 0x7801}, // half a unit rounds away from zero
                            {1.99951171875f, 0x7FFF},        {std::numeric_limits<float>::infinity(), 0x7FFF}};
    for (const SCase& c : aCases)
        EXPECT_EQ(c.m_uBits, GfxCompressedRealFromFloat(c.m_fValue)) << c.m_fValue;
    // Exponent 0 still has the implied leading 1, so 0x0001 is not a denormal number.
    EXPECT_FLOAT_EQ((1.0f + 1.0f / 2048.0f) * std::ldexp(1.0f, -15), GfxCompressedRealToFloat(0x0001));
    EXPECT_FLOAT_EQ(1.99951171875f, GfxCompressedRealToFloat(0x7FFF));
    // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign of the zero needs a check of its own.
    EXPECT_TRUE(std::signbit(GfxCompressedRealToFloat(0x8000)));
    EXPECT_EQ(0.0f, GfxCompressedRealToFloat(0x8000));
}

TEST_F(GfxAnimationTest, CompressedKeysReadBackAndPlay)
{
    GfxAnimation* pAnimation = Keep(GfxReadAnimationBytes(oGfxSampleCompressedAnimation()));
    ASSERT_NE(nullptr, pAnimation);
    EXPECT_EQ(GfxAnimCompressedType, pAnimation->m_pScheme->m_iType);
    EXPECT_EQ(2, GfxAnimationGetNumNodes(pAnimation));
    GfxAnimInterpolator* p = Play(pAnimation, 2);
    GfxAnimInterpolatorAddTime(p, 0.75f);
    EXPECT_NEAR(1.0f, GfxNodeFrame(p, 1)->m_vTranslation.y, 1e-6f);
    // 67.5 is three quarters of the 90 degrees node 1 reaches at 1 s. The wider tolerance leaves
    // room for rotations stored with 11 mantissa bits.
    GfxExpectQuat(GfxTurnZ(67.5f), GfxNodeFrame(p, 1)->m_qRotation, 2e-3f);
    // Written again, the bytes are the same.
    GfxWriteStream oOut;
    ASSERT_NE(nullptr, GfxAnimationStreamWrite(pAnimation, oOut.Get()));
    // This comes after playing, so it also shows that interpolation left the stored keys alone.
    EXPECT_EQ(oGfxSampleCompressedAnimation(), oOut.Take());
}

TEST_F(GfxAnimationTest, CompressedTranslationsScaleAndOffsetAndOppositeRotationsAgree)
{
    // Node 0 turns from q to -q (the same rotation); its x runs 0.5 to 1.0
    // in units of scale 2 from offset 1.
    oSGfxAnimCompressedKey k0, k1;
    k0.m_auValues[2] = GfxCompressedRealFromFloat(0.6f);
    k0.m_auValues[3] = GfxCompressedRealFromFloat(0.8f);
    k0.m_auValues[4] = 0x7000;
    k0.m_iPrevOffset = 24; // a key at time 0 starts its chain whatever it names
    k1.m_fTime = 1.0f;
    // Setting the top bit negates a value. The two zero components can stay as they are.
    k1.m_auValues[2] = std::uint16_t(k0.m_auValues[2] | 0x8000);
    k1.m_auValues[3] = std::uint16_t(k0.m_auValues[3] | 0x8000);
    k1.m_auValues[4] = 0x7800;
    k1.m_iPrevOffset = 0;
    GfxAnimation* pAnimation = Keep(GfxReadAnimationBytes(oGfxCompressedAnimationChunk({k0, k1}, 1.0f, {1, 0, 0, 2, 1, 1})));
    ASSERT_NE(nullptr, pAnimation);
    EXPECT_EQ(nullptr, static_cast<GfxAnimKeyHeader*>(GfxAnimationKey(pAnimation, 0))->m_pPrev);
    GfxAnimInterpolator* p = Play(pAnimation, 1);
    // 0.6 and 0.8 are rounded when encoded, so the expected rotation is built from the decoded
    // values.
    const GfxQuat q{0, 0, GfxCompressedRealToFloat(k0.m_auValues[2]), GfxCompressedRealToFloat(k0.m_auValues[3])};
    // Without the sign correction the two keys would cancel out to zero at 0.5. x is decoded as
    // offset plus scale times value: at 0.5 s that is 1 + 2 * 0.75 = 2.5.
    for (float fTime : {0.0f, 0.25f, 0.5f, 0.75f})
    {
        GfxAnimInterpolatorSetCurrentTime(p, fTime);
        GfxExpectQuat(q, GfxNodeFrame(p, 0)->m_qRotation);
        EXPECT_FLOAT_EQ(1.0f + 2.0f * (0.5f + 0.5f * fTime), GfxNodeFrame(p, 0)->m_vTranslation.x) << fTime;
    }
    // The keys themselves are not changed.
    EXPECT_EQ(k1.m_auValues[3], static_cast<GfxAnimCompressedKey*>(GfxAnimationKey(pAnimation, 1))->m_auRotation[3]);
}

TEST_F(GfxAnimationTest, RelativeAnimationsStartFromTheIdentity)
{
    GfxAnimation* pStandard = Make({{GfxKey(0, GfxTurnZ(30), {1, 2, 3}), GfxKey(1, GfxTurnZ(90), {2, 2, 3})}}, 1.0f);
    // Rewrites the keys in place, relative to the node's frame at time 0. The first becomes the
    // identity, and the second 90 - 30 = 60 degrees with translation {2, 2, 3} - {1, 2, 3} = {1,
    // 0, 0}.
    ASSERT_EQ(1, GfxAnimationMakeDelta(pStandard, 1, 0.0f));
    const auto* pKeys = static_cast<const GfxAnimKeyFrame*>(pStandard->m_pKeys);
    GfxExpectQuat(GfxQuat{0, 0, 0, 1}, pKeys[0].m_qRotation);
    GfxExpectQuat(GfxTurnZ(60), pKeys[1].m_qRotation);
    EXPECT_FLOAT_EQ(1.0f, pKeys[1].m_vTranslation.x);
    EXPECT_FLOAT_EQ(0.0f, pKeys[1].m_vTranslation.y);

    GfxAnimation* pCompressed = Keep(GfxReadAnimationBytes(oGfxSampleCompressedAnimation()));
    ASSERT_NE(nullptr, pCompressed);
    ASSERT_EQ(1, GfxAnimationMakeDelta(pCompressed, 2, 0.0f));
    GfxAnimInterpolator* p = Play(pCompressed, 2);
    GfxAnimInterpolatorAddTime(p, 1.0f);
    GfxExpectQuat(GfxTurnZ(90), GfxNodeFrame(p, 1)->m_qRotation, 2e-3f);
    EXPECT_NEAR(0.0f, GfxNodeFrame(p, 1)->m_vTranslation.y, 1e-6f); // one unit up, less the start's unit
}

TEST_F(GfxAnimationTest, SubRangesBlendAndAddIntoTheWhole)
{
    GfxAnimation* pWholeAnimation = Make({{GfxKey(0, GfxTurnZ(10), {1, 0, 0}), GfxKey(1, GfxTurnZ(10), {1, 0, 0})},
                                          {GfxKey(0, GfxTurnZ(20), {2, 0, 0}), GfxKey(1, GfxTurnZ(20), {2, 0, 0})},
                                          {GfxKey(0, GfxTurnZ(30), {3, 0, 0}), GfxKey(1, GfxTurnZ(30), {3, 0, 0})}},
                                         1.0f);
    GfxAnimation* pPartAnimation = Make({{GfxKey(0, GfxTurnZ(5), {10, 0, 0}), GfxKey(1, GfxTurnZ(5), {10, 0, 0})},
                                         {GfxKey(0, GfxTurnZ(5), {20, 0, 0}), GfxKey(1, GfxTurnZ(5), {20, 0, 0})}},
                                        1.0f);
    GfxAnimInterpolator* pWhole = Play(pWholeAnimation, 3);
    // The part covers two nodes from node 1 on, so its node 0 stands for node 1 of the whole.
    // Starting at node 2 would need a fourth node, which is why the next attempt gives null.
    GfxAnimInterpolator* pPart = GfxAnimInterpolatorCreateSub(pWhole, 1, 2, -1);
    m_vInterpolators.push_back(pPart);
    ASSERT_NE(nullptr, pPart);
    EXPECT_EQ(nullptr, GfxAnimInterpolatorCreateSub(pWhole, 2, 2, -1));
    ASSERT_EQ(1, GfxAnimInterpolatorSetCurrentAnim(pPart, pPartAnimation));
    // Plays the whole animation so that node 0 already holds x = 1, the value it must still show
    // after both operations.
    GfxAnimInterpolator* pOut = Play(pWholeAnimation, 3);
    // Factor 0 gives the first input alone, so nodes 1 and 2 take the part's 10 and 20.
    ASSERT_EQ(1, GfxAnimInterpolatorBlendSub(pOut, pPart, pWhole, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, GfxNodeFrame(pOut, 0)->m_vTranslation.x);
    EXPECT_FLOAT_EQ(10.0f, GfxNodeFrame(pOut, 1)->m_vTranslation.x);
    EXPECT_FLOAT_EQ(20.0f, GfxNodeFrame(pOut, 2)->m_vTranslation.x);
    ASSERT_EQ(1, GfxAnimInterpolatorAddTogetherSub(pOut, pWhole, pPart));
    EXPECT_FLOAT_EQ(1.0f, GfxNodeFrame(pOut, 0)->m_vTranslation.x); // outside the range: untouched
    // The inputs are added node by node: 2 + 10 and 3 + 20, with rotations 30 + 5 degrees at node
    // 2.
    EXPECT_FLOAT_EQ(12.0f, GfxNodeFrame(pOut, 1)->m_vTranslation.x);
    EXPECT_FLOAT_EQ(23.0f, GfxNodeFrame(pOut, 2)->m_vTranslation.x);
    GfxExpectQuat(GfxTurnZ(35), GfxNodeFrame(pOut, 2)->m_qRotation);
}

TEST_F(GfxAnimationTest, AnimationFilesRoundTrip)
{
    // Reading and writing by path needs a registered file system that is set as the default, in
    // this order.
    GfxFsManagerInit();
    GfxFileSystem* pSystem = GfxWin32FsCreate();
    ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
    GfxFsUseWin32AsDefault();
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path oRoot = std::filesystem::temp_directory_path() / ("GfxAnimation-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oRoot);
    GfxAnimation* pAnimation = TwoNodes(1.0f);
    const std::string sPath = (oRoot / "walk.anim").string();
    EXPECT_EQ(1, GfxAnimationWrite(pAnimation, sPath.c_str()));
    GfxAnimation* pBack = Keep(GfxAnimationRead(sPath.c_str()));
    ASSERT_NE(nullptr, pBack);
    ASSERT_EQ(pAnimation->m_iNumKeys, pBack->m_iNumKeys);
    // Key 4 is the last of the five keys, so a match also shows that the keys before it took up
    // the right number of bytes. Rotations are stored as plain floats and must come back bit for
    // bit.
    EXPECT_EQ(0, std::memcmp(&static_cast<GfxAnimKeyFrame*>(pBack->m_pKeys)[4].m_qRotation,
                             &static_cast<GfxAnimKeyFrame*>(pAnimation->m_pKeys)[4].m_qRotation, sizeof(GfxQuat)));
    std::ofstream(oRoot / "empty.anim", std::ios::binary) << "not an animation";
    EXPECT_EQ(nullptr, Keep(GfxAnimationRead((oRoot / "empty.anim").string().c_str())));
    EXPECT_EQ(nullptr, Keep(GfxAnimationRead((oRoot / "missing.anim").string().c_str())));
    GfxFsManagerShutdown();
    std::error_code oError;
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(oRoot, oError);
}
