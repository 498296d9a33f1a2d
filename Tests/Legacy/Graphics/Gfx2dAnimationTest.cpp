/*
 * Tests keyframes and animations against a scene of three pick regions. Object states are
 * collected in a keyframe, compacted into a byte run that names its targets by list index, and
 * applied through the target list, whose own apply writes them into the objects. The chunk tests
 * compare exact sizes and words, then read the bytes back and write them again to prove the round
 * trip. The play-head tests share one end callback that belongs to no single animation, so the
 * fixture clears it around each test.
 */
#include "Gfx2dTestEngine.h"
#include "Gfx2dTestStreams.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimation.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{



// A packed scene of three pick regions bound to a target list.
struct Gfx2dAnimationTest : ::testing::Test
{
    // Destroyed after TearDown has run, so the list and the scene are released while the engine is
    // still open.
    Gfx2dEngine m_oEngine;
    Gfx2dScene* m_pScene = nullptr;
    Gfx2dTargetList m_oList{};
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        m_pScene = Gfx2dSceneCreate();
        // Depth equals child index. The playback test relies on child 0 standing at depth 0 when
        // it sets the same depth again.
        for (int i = 0; i < 3; ++i)
            Gfx2dObjectSetDepth(Gfx2dSceneCreateChildPickRegion(m_pScene), i);
        ASSERT_TRUE(Gfx2dTargetListInit(&m_oList, m_pScene));
        Gfx2dAnimationSetEndCallback(nullptr);
    }
    void TearDown() override
    {
        Gfx2dAnimationSetEndCallback(nullptr);
        // The list was built over the scene's children, so it is cleared while they still exist.
        Gfx2dTargetListClear(&m_oList);
        Gfx2dSceneDestroy(m_pScene);
    }
    Gfx2dObject* Child(int i) const { return Gfx2dSceneGetChild(m_pScene, i); }
    // A compact keyframe moving child i to x (and, with a depth, setting it).
    Gfx2dKeyframe* MoveTo(int i, float x)
    {
        // The caller owns the result: it destroys the keyframe itself or adds it to an animation,
        // which then frees it.
        Gfx2dKeyframe* k = Gfx2dKeyframeCreate(&m_oList);
        Gfx2dObjectState s{};
        Gfx2dObjectStateSetObject(&s, Child(i));
        // Starting from the child's present matrix changes x alone; the rest is whatever the child
        // had when the keyframe was built, not when it is played.
        GfxMatrix m = Child(i)->m_oLocal;
        m.m_vPos.x = x;
        Gfx2dObjectStateSetMatrix(&s, &m);
        Gfx2dKeyframeSetObjectState(k, &s);
        // Compacting replaces the object pointer by its index in the list. Streams are written
        // from this form; an expanded keyframe has a stream size of 0.
        Gfx2dKeyframeCompact(k, &m_oList);
        return k;
    }
};
} // namespace

TEST_F(Gfx2dAnimationTest, KeyframeChunkBytes)
{
    // No changes: 12 bytes of content, read back as the end word alone.
    Gfx2dKeyframe* pEmpty = Gfx2dKeyframeCreate(&m_oList);
    pEmpty->m_iTag = 42;
    ASSERT_TRUE(Gfx2dKeyframeCompact(pEmpty, &m_oList));
    EXPECT_EQ(Gfx2dTestWord({static_cast<std::uint8_t*>(pEmpty->m_pData), static_cast<std::uint8_t*>(pEmpty->m_pData) + 4}, 0), 0x20u);
    std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dKeyframeStreamWrite(pEmpty, s); });
    // 12 bytes of chunk header and 12 of content: the word 1, the tag and the change count. The
    // read below starts at offset 12, just past the header.
    ASSERT_EQ(vBytes.size(), 24u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), Gfx2dChunkKeyframe);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), 12u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 12), 1u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 16), 42u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 20), 0u);
    Gfx2dKeyframe* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dKeyframeStreamRead);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->m_iTag, 42);
    EXPECT_EQ(Gfx2dKeyframeGetChangeCount(pRead), 0);
    Gfx2dKeyframeDestroy(pRead);
    Gfx2dKeyframeDestroy(pEmpty);

    // Flags 0x0A: colour offset and visibility, 8 + 16 + 8 bytes in the
    // chunk, 16 + 16 + 16 in the run; offsets kept in 0..255 units.
    Gfx2dKeyframe* k = Gfx2dKeyframeCreate(&m_oList);
    Gfx2dObjectState s{};
    Gfx2dObjectStateSetObject(&s, Child(1));
    const GfxRGBAReal oHalf{0.5f, 0, 1, 0};
    Gfx2dObjectStateSetColorOffset(&s, &oHalf);
    Gfx2dObjectStateSetVisibility(&s, 1, -4);
    ASSERT_TRUE(Gfx2dKeyframeSetObjectState(k, &s));
    ASSERT_TRUE(Gfx2dKeyframeCompact(k, &m_oList));
    const auto* pRun = static_cast<const std::uint8_t*>(k->m_pData);
    // Thirteen words cover three 16-byte blocks and the end word. Words 0 to 3 hold the flags and
    // the target index, 4 to 7 the colour, 8 to 11 visibility and depth; words 2, 3, 10 and 11 are
    // not checked here.
    std::uint32_t auRun[13];
    std::memcpy(auRun, pRun, sizeof(auRun));
    // Bit 0x02 marks the colour offset and 0x08 the visibility with its depth.
    EXPECT_EQ(auRun[0], 0x0Au);
    EXPECT_EQ(auRun[1], 1u);
    EXPECT_EQ(auRun[4], 0x42FF0000u); // 127.5
    EXPECT_EQ(auRun[6], 0x437F0000u); // 255
    EXPECT_EQ(auRun[8], 1u);
    EXPECT_EQ(auRun[9], std::uint32_t(-4));
    EXPECT_EQ(auRun[12], 0x20u); // the end word after 48 bytes
    vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dKeyframeStreamWrite(k, s); });
    // The chunk has no padding, unlike the run: visibility starts at byte 12 + 12 + 8 + 16 = 48
    // here, but at byte 32 in the run. The size word leaves out the header, so it is 44 of these
    // 56 bytes.
    ASSERT_EQ(vBytes.size(), 12u + 12 + 8 + 16 + 8);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), Gfx2dKeyframeStreamGetSize(k));
    EXPECT_EQ(Gfx2dTestWord(vBytes, 24), 0x0Au);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 32), 0x42FF0000u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 48), 1u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 52), std::uint32_t(-4));
    pRead = Gfx2dTestRead(vBytes, 12, Gfx2dKeyframeStreamRead);
    ASSERT_TRUE(pRead);
    // 52 bytes are the 48 of the change and the end word, so the reader must rebuild the padding
    // words as well, though the chunk does not carry them.
    EXPECT_EQ(std::memcmp(pRead->m_pData, k->m_pData, 52), 0);
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dKeyframeStreamWrite(pRead, s); }), vBytes);

    // Expanded again: the offset is back in 0..1 units, on the child's state.
    ASSERT_TRUE(Gfx2dKeyframeExpand(pRead, &m_oList));
    // Once expanded, m_pData is no longer a byte run but an array of states with one slot per
    // target, so slot 1 belongs to child 1.
    const Gfx2dObjectState& rState = static_cast<Gfx2dObjectState*>(GfxArrayGetData(static_cast<GfxArray*>(pRead->m_pData)))[1];
    EXPECT_EQ(rState.m_pObject, Child(1));
    EXPECT_NEAR(rState.m_oOffset.m_fRed, 0.5f, 1e-6f);
    EXPECT_EQ(rState.m_iDepth, -4);
    EXPECT_EQ(Gfx2dKeyframeExpand(pRead, &m_oList), nullptr); // expanded already
    Gfx2dKeyframeDestroy(pRead);
    Gfx2dKeyframeDestroy(k);
}

TEST_F(Gfx2dAnimationTest, PlaybackWritesStatesIntoObjects)
{
    Gfx2dKeyframe* k = Gfx2dKeyframeCreate(&m_oList);
    Gfx2dObjectState s{};
    Gfx2dObjectStateSetObject(&s, Child(0));
    const GfxRGBAReal oOffset{0.5f, 0, 0, 0}, oMultiply{1, 0.25f, 1, 1};
    Gfx2dObjectStateSetColorOffset(&s, &oOffset);
    Gfx2dObjectStateSetColorMultiply(&s, &oMultiply);
    Gfx2dObjectStateSetVisibility(&s, 0, 0); // the same depth as now
    Gfx2dKeyframeSetObjectState(k, &s);
    Gfx2dKeyframeCompact(k, &m_oList);
    ASSERT_TRUE(Gfx2dKeyframeApply(k, &m_oList));
    Gfx2dTargetListApply(&m_oList);
    // Objects keep the offset in 0..255 units (0.5 * 255 = 127.5), while the multiplier stays as
    // it was given.
    EXPECT_FLOAT_EQ(Child(0)->m_oOffset.m_fRed, 127.5f);
    EXPECT_EQ(Child(0)->m_oMultiply.m_fGreen, 0.25f);
    EXPECT_FALSE(Gfx2dObjectIsVisible(Child(0)));
    EXPECT_TRUE(Child(0)->m_uFlags & Gfx2dObjectColourChanged);
    EXPECT_EQ(m_pScene->m_oScene.m_iDepthChanged, 0); // same depth: no re-sort
    Gfx2dKeyframeDestroy(k);

    // A new depth marks the scene for re-sorting.
    k = Gfx2dKeyframeCreate(&m_oList);
    Gfx2dObjectStateSetVisibility(&s, 1, 9);
    Gfx2dObjectStateSetObject(&s, Child(0));
    // The state still carries both colours from the first keyframe. Without clearing these marks
    // the new keyframe would hold them too, not just visibility and depth.
    s.m_iOffsetPending = s.m_iMultiplyPending = 0;
    Gfx2dKeyframeSetObjectState(k, &s);
    Gfx2dKeyframeCompact(k, &m_oList);
    Gfx2dKeyframeApply(k, &m_oList);
    Gfx2dTargetListApply(&m_oList);
    EXPECT_EQ(Child(0)->m_iDepth, 9);
    EXPECT_TRUE(Gfx2dObjectIsVisible(Child(0)));
    EXPECT_EQ(m_pScene->m_oScene.m_iDepthChanged, 1);
    Gfx2dKeyframeDestroy(k);

    // Interpolation blends the pending parts toward the keyframe ahead.
    Gfx2dKeyframe* pFrom = MoveTo(2, 0);
    Gfx2dKeyframe* pTo = MoveTo(2, 10);
    struct SCase
    {
        float m_fT;
        float m_fX;
    };
    // A quarter of the way from 0 to 10 is 2.5. Factor 1 is expected to leave the child at the
    // starting x of 0, not to reach 10.
    for (const SCase& c : {SCase{0.25f, 2.5f}, SCase{0.0f, 0.0f}, SCase{1.0f, 0.0f}})
    {
        Gfx2dKeyframeApply(pFrom, &m_oList);
        Gfx2dKeyframeInterpolate(pTo, &m_oList, c.m_fT);
        EXPECT_FLOAT_EQ(Child(2)->m_oLocal.m_vPos.x, c.m_fX) << c.m_fT;
        EXPECT_TRUE(Child(2)->m_uFlags & Gfx2dObjectTransformChanged);
    }
    Gfx2dKeyframeDestroy(pFrom);
    Gfx2dKeyframeDestroy(pTo);
}

TEST_F(Gfx2dAnimationTest, KeyframeIndicesOutsideTheTargetsFailTheRead)
{
    // Builds a keyframe body without the chunk header, hence the read at offset 0: the word 1, a
    // tag, one change, its flags and index, then visibility and depth. Flag 0x10 adds a pair index
    // and three more words.
    auto Chunk = [](std::int32_t a_iIndex, bool a_bPair, std::int32_t a_iPair) {
        oCGfxChunkBuilder oOut;
        oOut.U32(1).I32(0).U32(1).U32(a_bPair ? 0x18 : 0x08).I32(a_iIndex).U32(1).I32(0);
        if (a_bPair)
            oOut.I32(a_iPair).I32(0).U32(0).U32(0);
        return oOut.Bytes();
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        // How many targets the indices are checked against. With -1 there is no upper bound, so
        // index 7 reads, but a negative index is still refused.
        std::int32_t m_iTargets;
        bool m_bReads;
    };
    const SCase aCases[] = {
        {"index in the list", Chunk(2, false, 0), 3, true},
        {"index past the list", Chunk(3, false, 0), 3, false},
        {"negative index", Chunk(-1, false, 0), -1, false},
        {"pair past the list", Chunk(0, true, 7), 3, false},
        {"no list to check", Chunk(7, false, 0), -1, true},
        {"count past the data", [] {
             // The body ends right after a count of 0x10000000. At 16 bytes of run per change that
             // makes 2^32, which a 32-bit size would hold as 0, so the count has to be checked
             // against the data left.
             oCGfxChunkBuilder oOut;
             oOut.U32(1).I32(0).U32(0x10000000);
             return oOut.Bytes();
         }(), -1, false},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dKeyframe* k = Gfx2dKeyframeCreate(&m_oList);
        Gfx2dKeyframe* pRead = Gfx2dTestRead(c.m_vBytes, 0, [&](GfxStream* s) { return Gfx2dKeyframeStreamReadBody(k, s, c.m_iTargets); });
        EXPECT_EQ(pRead != nullptr, c.m_bReads) << c.m_pName;
        // Played against the three objects, an index outside them is skipped.
        if (pRead)
            Gfx2dTargetListApply(Gfx2dKeyframeApply(pRead, &m_oList) ? &m_oList : nullptr);
        // The body read fills k and returns null on failure, so k is destroyed once in both cases
        // and pRead is never freed by itself.
        Gfx2dKeyframeDestroy(k);
    }
}

namespace
{
// The end callback is a plain function with no user data, so the test's vector reaches it through
// this pointer, which must be set before the callback is installed.
std::vector<float>* s_pAnim2dOvershoots = nullptr;

Gfx2dAnimation* Anim2dRecordEnd(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList*, float a_fOvershoot)
{
    s_pAnim2dOvershoots->push_back(a_fOvershoot);
    return a_pAnimation;
}
} // namespace

TEST_F(Gfx2dAnimationTest, PlayHeadMovesAndLoops)
{
    // Keyframes at 0, 1, 2 moving child 0 to x = 0, 10, 20.
    Gfx2dAnimation* a = Gfx2dAnimationCreate();
    for (int i = 0; i < 3; ++i)
        Gfx2dAnimationAddKeyframe(a, MoveTo(0, 10.0f * float(i)), float(i));
    EXPECT_EQ(Gfx2dAnimationGetKeyframeCount(a), 3);
    EXPECT_EQ(Gfx2dAnimationGetLastEntry(a)->m_fTime, 2.0f);
    // Reading x this way also writes the list's pending states into the objects. The interpolation
    // checks below read the child directly instead.
    auto X = [&] {
        Gfx2dTargetListApply(&m_oList);
        return Child(0)->m_oLocal.m_vPos.x;
    };

    // Time 1.5 passes keyframes 0 and 1. The current index is the last one passed and the next
    // index is one more: -1 and 0 before any is passed, 2 and 3 at the end.
    Gfx2dAnimationSetTime(a, &m_oList, 1.5f);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 1);
    EXPECT_EQ(Gfx2dAnimationGetNextIndex(a), 2);
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 1.5f);
    EXPECT_EQ(X(), 10.0f);

    // Interpolation toward the next keyframe, when asked for.
    Gfx2dAnimationInterpolate(a, &m_oList);
    EXPECT_EQ(Child(0)->m_oLocal.m_vPos.x, 10.0f);
    // Interpolation blends pending parts, and X() has already run the list's apply, so entry 1 is
    // applied again to make its matrix pending. Halfway from 10 to 20 is then 15.
    Gfx2dKeyframeApply(Gfx2dAnimationGetEntry(a, 1)->m_pKeyframe, &m_oList);
    Gfx2dAnimationSetInterpolate(a, 1);
    Gfx2dAnimationInterpolate(a, &m_oList);
    EXPECT_FLOAT_EQ(Child(0)->m_oLocal.m_vPos.x, 15.0f);

    // Past the end at speed 2: clamped, overshoot 1.5 in real time.
    std::vector<float> vOvershoots;
    s_pAnim2dOvershoots = &vOvershoots;
    Gfx2dAnimationSetEndCallback(&Anim2dRecordEnd);
    Gfx2dAnimationSetSpeed(a, 2);
    // The play head is asked to go 5 - 2 = 3 past the end; at speed 2 that is 1.5 of real time.
    Gfx2dAnimationSetTime(a, &m_oList, 5);
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 2.0f);
    ASSERT_EQ(vOvershoots.size(), 1u);
    EXPECT_EQ(vOvershoots[0], 1.5f);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 2);
    EXPECT_EQ(Gfx2dAnimationGetNextIndex(a), 3);

    // Looping: 1.5 s at speed 2 is 3 of play-head time, one lap and 1.
    Gfx2dAnimationSetEndCallback(&Gfx2dAnimationLoopCallback);
    Gfx2dAnimationRewind(a, &m_oList);
    Gfx2dAnimationSetTime(a, &m_oList, 5);
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 1.0f);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 1);
    EXPECT_EQ(X(), 10.0f);
    // A long overshoot is one lap and the rest, not a call per lap.
    Gfx2dAnimationSetSpeed(a, 1);
    Gfx2dAnimationSetTime(a, &m_oList, 1e6f);
    // The overshoot of 999998 is a whole number of laps of length 2. A remainder of 0 leaves the
    // head at the end, on keyframe 2, not back at 0.
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 2.0f);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 2);
    // Floats near a million are 0.0625 apart, so the added 1.5 is exact: 999999.5 past the end
    // leaves 1.5 after the whole laps.
    Gfx2dAnimationSetTime(a, &m_oList, 1e6f + 1.5f);
    EXPECT_FLOAT_EQ(Gfx2dAnimationGetTime(a), 1.5f);
    // Speed 0 runs no real time past the end; backwards speed loops nothing.
    Gfx2dAnimationSetSpeed(a, 0);
    // The loop callback is still installed here, and the overshoot in real time is a division by
    // the speed, so speed 0 needs its own answer: the head stays at the end.
    Gfx2dAnimationSetTime(a, &m_oList, 7);
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 2.0f);
    Gfx2dAnimationSetSpeed(a, -1);
    Gfx2dAnimationSetTime(a, &m_oList, -1);
    EXPECT_EQ(Gfx2dAnimationGetTime(a), 0.0f);
    Gfx2dAnimationSetEndCallback(nullptr);
    Gfx2dAnimationSetSpeed(a, 1);

    // Going to keyframe 0 from index 2 rewinds and applies only the first.
    Gfx2dAnimationSetTime(a, &m_oList, 2);
    ASSERT_EQ(Gfx2dAnimationGetCurrentIndex(a), 2);
    Gfx2dAnimationGotoKeyframe(a, &m_oList, 0);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 0);
    EXPECT_EQ(X(), 0.0f);
    // From no keyframe passed, keyframe 2 becomes the current one.
    Gfx2dAnimationRewind(a, &m_oList);
    Gfx2dAnimationGotoKeyframe(a, &m_oList, 2);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 2);
    EXPECT_EQ(X(), 20.0f);
    Gfx2dAnimationGotoKeyframe(a, &m_oList, 3); // no such keyframe
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 2);
    // Stepping back by one passes entry 2 backward (applying it).
    Gfx2dAnimationStep(a, &m_oList, -1);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), 1);
    EXPECT_EQ(Gfx2dAnimationGetNextIndex(a), 2);
    // Passing an entry backward applies that entry's own keyframe, not the one before it, so x
    // stays 20 although the current index is now 1.
    EXPECT_EQ(X(), 20.0f);
    // Stepping beyond the start stops at index -1, where no keyframe has been passed.
    Gfx2dAnimationStep(a, &m_oList, -5);
    EXPECT_EQ(Gfx2dAnimationGetCurrentIndex(a), -1);
    EXPECT_EQ(Gfx2dAnimationDestroy(a), 1);
}

TEST_F(Gfx2dAnimationTest, AnimationChunkAndCopies)
{
    Gfx2dAnimation* a = Gfx2dAnimationCreate();
    Gfx2dAnimationAddKeyframe(a, MoveTo(1, 3), 0);
    Gfx2dAnimationAddKeyframe(a, MoveTo(1, 6), 0.5f);
    const std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dAnimationStreamWrite(a, s); });
    // count, then per entry its time and a keyframe chunk of one matrix change.
    const std::uint32_t uKeyframe = 12 + 12 + 8 + 76;
    ASSERT_EQ(vBytes.size(), 12u + 4 + 2 * (4 + uKeyframe));
    EXPECT_EQ(Gfx2dTestWord(vBytes, 0), Gfx2dChunkAnimation);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 4), Gfx2dAnimationStreamGetSize(a));
    EXPECT_EQ(Gfx2dTestWord(vBytes, 12), 2u);
    EXPECT_EQ(Gfx2dTestWord(vBytes, 16 + 4 + uKeyframe), 0x3F000000u);
    Gfx2dAnimation* pRead = Gfx2dTestRead(vBytes, 12, Gfx2dAnimationStreamRead);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dAnimationGetKeyframeCount(pRead), 2);
    EXPECT_EQ(Gfx2dAnimationGetNextIndex(pRead), 0);
    EXPECT_EQ(Gfx2dAnimationGetLastEntry(pRead)->m_fTime, 0.5f);
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dAnimationStreamWrite(pRead, s); }), vBytes);
    Gfx2dAnimation* pClone = Gfx2dAnimationClone(pRead, nullptr);
    ASSERT_TRUE(pClone);
    // The clone has keyframes of its own, so each animation can be destroyed separately below.
    EXPECT_NE(Gfx2dAnimationGetEntry(pClone, 0)->m_pKeyframe, Gfx2dAnimationGetEntry(pRead, 0)->m_pKeyframe);
    Gfx2dAnimationSetTime(pClone, &m_oList, 0.5f);
    Gfx2dTargetListApply(&m_oList);
    EXPECT_EQ(Child(1)->m_oLocal.m_vPos.x, 6.0f);
    // A copy checked against the targets: index 1 needs two of them.
    Gfx2dAnimation* pChecked = Gfx2dAnimationCreate();
    EXPECT_EQ(Gfx2dAnimationCopy(pChecked, a, nullptr, 1), nullptr);
    // Copying returns the source on success. The refused attempt before it must leave no entries
    // in the destination, or the bytes compared further down would differ.
    EXPECT_EQ(Gfx2dAnimationCopy(pChecked, a, nullptr, 2), a);
    // Expanded and compacted again.
    Gfx2dAnimationExpandAll(pChecked, &m_oList);
    EXPECT_TRUE(Gfx2dAnimationGetEntry(pChecked, 1)->m_pKeyframe->m_iExpanded);
    EXPECT_EQ(Gfx2dAnimationStreamGetSize(pChecked), 0u); // expanded keyframes are not written
    Gfx2dAnimationCompactAll(pChecked, &m_oList);
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dAnimationStreamWrite(pChecked, s); }), vBytes);

    // Truncated anywhere: refused, and nothing is left behind.
    for (std::size_t uCut : {std::size_t(14), std::size_t(20), vBytes.size() - 4})
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        EXPECT_EQ(Gfx2dTestRead(vCut, 12, Gfx2dAnimationStreamRead), nullptr) << uCut;
    }
    Gfx2dAnimationDestroy(pChecked);
    Gfx2dAnimationDestroy(pClone);
    Gfx2dAnimationDestroy(pRead);
    Gfx2dAnimationDestroy(a);
}

TEST(Gfx2dAnimToolkitTest, ParametersSizeTheFreeLists)
{
    // Set before the engine opens, because the free lists take their block size at opening; the
    // fixture is not used here, as it opens an engine in SetUp.
    Gfx2dAnimToolkitSetParams(8, 0);
    {
        Gfx2dEngine oEngine;
        ASSERT_TRUE(oEngine.Open());
        for (std::int32_t i = 0; i < Gfx2dAnimListCount; ++i)
        {
            const GfxFreeList* pList = Gfx2dAnimGetFreeList(EGfx2dAnimList(i));
            ASSERT_TRUE(pList);
            EXPECT_EQ(pList->m_uEntriesPerBlock, 8u) << i;
            EXPECT_EQ(pList->m_uAlignment, 4u) << i;
        }
    }
    // The parameters are kept outside the engine, so they are set again here; otherwise later
    // openings would still use blocks of 8 entries.
    Gfx2dAnimToolkitSetParams(20, 1);
    EXPECT_EQ(Gfx2dAnimGetFreeList(Gfx2dAnimListKeyframes), nullptr); // closed with the toolkit
}

TEST_F(Gfx2dAnimationTest, TargetsWithoutContents)
{
    // A child scene made by kind alone has no children arrays: a list over
    // it is empty, and keyframes played on it change nothing.
    Gfx2dScene* pParent = Gfx2dSceneCreate();
    Gfx2dScene* pBare = Gfx2dSceneCreateChild(pParent, Gfx2dKindScene);
    ASSERT_TRUE(pBare);
    Gfx2dTargetList* pList = Gfx2dTargetListCreate(pBare);
    ASSERT_TRUE(pList);
    EXPECT_EQ(Gfx2dTargetListGetCount(pList), 0);
    EXPECT_EQ(Gfx2dTargetListGetObject(pList, 0), nullptr);
    // Built against the fixture's list, where index 0 is a real child, then played on the empty
    // one. This works because a compact keyframe stores indices, not pointers.
    Gfx2dKeyframe* k = MoveTo(0, 4); // index 0 names nothing here
    EXPECT_TRUE(Gfx2dKeyframeApply(k, pList));
    Gfx2dTargetListApply(pList);
    EXPECT_TRUE(Gfx2dKeyframeExpand(k, pList));
    Gfx2dKeyframeDestroy(k);
    // The list goes before the scene it was made over; the bare child scene is released with its
    // parent.
    Gfx2dTargetListDestroy(pList);
    Gfx2dSceneDestroy(pParent);
}
