/*
 * Drives a 2D player from creation and posting through playback to reading and writing its chunk.
 * Messages are posted to a queue, where targets become slot numbers, then processed through an
 * installed handler that may post more. Slots tie an animation to a scene and to per-keyframe
 * records, which name buttons and message lists by index, so the tests add lists and buttons
 * before the slots that use them. The fixture owns the engine and one player. The recording
 * handler reports through a file-wide pointer that the fixture aims at its own vector before each
 * test. Chunk tests write bytes, read them into a second player, and patch or hand-build bytes
 * that must be refused.
 */
#include "Gfx2dTestEngine.h"
#include "Gfx2dTestStreams.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPlayer.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Reads from offset 12, past the chunk header. Hand-built chunks further down leave those 12 bytes
// zero and one of them is still expected to read, so acceptance here depends on the body alone.
// The caller owns the returned player; null means the data was refused.
Gfx2dPlayer* Player2dRead(std::vector<std::uint8_t> a_vBytes)
{
    return Gfx2dTestRead(std::move(a_vBytes), 12, [](GfxStream* s) { return Gfx2dPlayerStreamRead(nullptr, s); });
}



// What a recording handler saw: type, target and slot 0's play head.
struct SPlayer2dSeen
{
    // The target is the slot number stored in the queued message, not the label index or -1 that
    // was posted.
    std::int32_t m_iType, m_iTarget;
    // Holds -1 when slot 0 has no animation, which cannot be confused with a real time of 0.
    float m_fTime;
};
// The handler is a plain function with no user argument, so its output vector has to be reached
// through a static. It must point at a live vector before a message is processed with this
// handler.
std::vector<SPlayer2dSeen>* s_pPlayer2dSeen = nullptr;

// Records first and handles second, so the stored time is the play head before the message takes
// effect. A null return means failure: type 14 fails on purpose, while type 9 counts as accepted
// whatever the default handler says about it.
const Gfx2dMessage* Player2dRecord(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage)
{
    const Gfx2dAnimation* a = Gfx2dPlayerGetSlotAnimation(a_pPlayer, 0);
    s_pPlayer2dSeen->push_back({a_pMessage->m_iType, a_pMessage->m_iTarget, a ? a->m_fTime : -1});
    // Type 7 posts a type 9 from inside the processing.
    if (a_pMessage->m_iType == 7)
    {
        // The target of -1 leaves the slot to be filled in at posting. Type 9 posts nothing
        // further, so the chain ends after one extra message.
        const Gfx2dMessage oMore{9, -1, 0, 0};
        Gfx2dPlayerPostMessages(&oMore, a_pPlayer, 1);
    }
    if (a_pMessage->m_iType == 14)
        return nullptr;
    return Gfx2dPlayerHandleMessage(a_pPlayer, a_pMessage) ? a_pMessage : (a_pMessage->m_iType == 9 ? a_pMessage : nullptr);
}

struct Gfx2dPlayerTest : ::testing::Test
{
    // Being a member, the engine is destroyed after TearDown has run, so the player goes first.
    Gfx2dEngine m_oEngine;
    // Null until SetUp creates it, because TearDown also runs when an ASSERT stops SetUp early.
    Gfx2dPlayer* m_pPlayer = nullptr;
    std::vector<SPlayer2dSeen> m_vSeen;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Open());
        m_pPlayer = Gfx2dPlayerCreate();
        ASSERT_TRUE(m_pPlayer);
        // Re-aimed for each test, since every test gets a new fixture object with its own vector.
        s_pPlayer2dSeen = &m_vSeen;
    }
    void TearDown() override { Gfx2dPlayerDestroy(m_pPlayer); }
    // An animation of empty keyframes at the given times.
    static Gfx2dAnimation* Timeline(const std::vector<float>& a_vTimes)
    {
        Gfx2dAnimation* a = Gfx2dAnimationCreate();
        for (float t : a_vTimes)
        {
            // Keyframes are not destroyed here; callers destroy just the animation, and do so
            // right after adding it to a slot that goes on being used.
            Gfx2dKeyframe* k = Gfx2dKeyframeCreate(nullptr);
            Gfx2dKeyframeCompact(k, nullptr);
            Gfx2dAnimationAddKeyframe(a, k, t);
        }
        return a;
    }
    // Root scene: child 0 a button scene (a region and three images), child
    // 1 a nested scene animated by slot 1.
    void Picture()
    {
        Gfx2dScene* pRoot = Gfx2dSceneCreate();
        Gfx2dScene* pButton = Gfx2dSceneCreateChildScene(pRoot);
        // Pick regions stand in for the images as well: the button tests look only at visibility,
        // so the kind of child does not matter. Child 0 is the region and children 1 to 3 match
        // image numbers 1 to 3.
        for (int i = 0; i < 4; ++i)
            Gfx2dSceneCreateChildPickRegion(pButton);
        // Must be created second, because slots refer to this scene as object 1 of the root scene.
        Gfx2dSceneCreateChildScene(pRoot);
        Gfx2dScenePack(pRoot);
        Gfx2dPlayerSetScene(m_pPlayer, pRoot);
    }
    Gfx2dScene* ButtonScene() const { return Gfx2dSceneGetChild(Gfx2dPlayerGetScene(m_pPlayer), 0); }
    // The index is the child index in the button scene, so 1 to 3 are the images and 0 is the
    // region.
    bool Shown(int i) const { return Gfx2dObjectIsVisible(Gfx2dSceneGetChild(ButtonScene(), i)) != 0; }
};
} // namespace

TEST_F(Gfx2dPlayerTest, PostingSelectsSlotsAndChecksLabels)
{
    Gfx2dMessageQueue* q = m_pPlayer->m_pQueue;
    // A selection with -1 in its third field names a slot absolutely, here 3. With 0 there, as in
    // the next batch, the last field is an offset from the current slot given to the post call.
    // The player has no slots in this test, so posting resolves numbers without requiring the slot
    // to exist.
    const Gfx2dMessage aAbsolute[] = {{Gfx2dMessageSelectSlot, -1, -1, 3}, {Gfx2dMessagePlay, -1, 0, 0}};
    ASSERT_TRUE(Gfx2dMessageQueuePost(q, m_pPlayer, aAbsolute, 2, 0));
    ASSERT_EQ(q->m_iCount, 1); // the selection is not queued
    EXPECT_EQ(q->m_pBuffer[0].m_iType, Gfx2dMessagePlay);
    EXPECT_EQ(q->m_pBuffer[0].m_iTarget, 3);
    const Gfx2dMessage aRelative[] = {{Gfx2dMessageSelectSlot, -1, 0, 1}, {Gfx2dMessageSelectSlot, -1, 0, 1}, {Gfx2dMessagePlay, -1, 0, 0}};
    ASSERT_TRUE(Gfx2dMessageQueuePost(q, m_pPlayer, aRelative, 3, 2));
    // The current slot passed in is 2, and each selection is worked out from it: 2 + 1 = 3, twice.
    EXPECT_EQ(q->m_pBuffer[1].m_iTarget, 3); // not 4: selections do not add up
    // Targets through labels; a label index outside the labels posts nothing.
    Gfx2dPlayerSetLabel(m_pPlayer, 1, "menu", 5, nullptr);
    // Target 0 is a label index, not a slot: label 0 holds the value 5, which replaces the current
    // slot 0.
    const Gfx2dMessage oLabelled{Gfx2dMessageStop, 0, 0, 0};
    ASSERT_TRUE(Gfx2dMessageQueuePost(q, m_pPlayer, &oLabelled, 1, 0));
    EXPECT_EQ(q->m_pBuffer[2].m_iTarget, 5);
    // The first message is valid on its own. The count staying at 3 afterwards shows that a batch
    // is queued whole or not at all.
    const Gfx2dMessage aBad[] = {{Gfx2dMessagePlay, -1, 0, 0}, {Gfx2dMessageStop, 4, 0, 0}};
    EXPECT_FALSE(Gfx2dMessageQueuePost(q, m_pPlayer, aBad, 2, 0));
    EXPECT_EQ(q->m_iCount, 3);
    // A post that does not fit posts nothing.
    std::vector<Gfx2dMessage> vMany(std::size_t(q->m_iCapacity - 2), Gfx2dMessage{7, -1, 0, 0});
    // With 3 messages queued, capacity - 2 more would make capacity + 1, the smallest batch that
    // does not fit.
    EXPECT_FALSE(Gfx2dMessageQueuePost(q, m_pPlayer, vMany.data(), std::int32_t(vMany.size()), 0));
    EXPECT_EQ(q->m_iCount, 3);
    // Labels are found by kind and name.
    std::int32_t iIndex = -1;
    EXPECT_TRUE(Gfx2dPlayerFindLabel(m_pPlayer, 1, "menu", &iIndex));
    EXPECT_EQ(iIndex, 0);
    // The same name under another kind is a different label, and the index output may be null.
    EXPECT_FALSE(Gfx2dPlayerFindLabel(m_pPlayer, 2, "menu", nullptr));
    EXPECT_STREQ(Gfx2dPlayerGetLabelName(m_pPlayer, Gfx2dPlayerGetLabel(m_pPlayer, 0)), "menu");
}

TEST_F(Gfx2dPlayerTest, ProcessingMessages)
{
    Gfx2dPlayerSetMessageHandler(m_pPlayer, &Player2dRecord);
    const Gfx2dMessage aList[] = {{7, -1, 0, 0}, {Gfx2dMessagePointerPosition, -1, 320, 240}};
    std::int32_t iList = -1;
    ASSERT_TRUE(Gfx2dPlayerAddMessageList(m_pPlayer, aList, 2, &iList));
    // The list was added with two messages, so index 2 is one past them: a type 0 entry is
    // appended to mark the end.
    EXPECT_EQ(Gfx2dPlayerGetMessageList(m_pPlayer, iList)[2].m_iType, 0); // the terminator
    // Running a list only queues its messages; the handler sees them when the queue is processed.
    ASSERT_TRUE(Gfx2dPlayerRunMessageList(m_pPlayer, iList));
    ASSERT_TRUE(Gfx2dPlayerProcessMessages(m_pPlayer));
    // The message posted while processing is processed in the same call.
    ASSERT_EQ(m_vSeen.size(), 3u);
    // The queue is first in, first out: type 7 posts its 9 while the pointer message is already
    // waiting, so the 9 comes last.
    EXPECT_EQ(m_vSeen[2].m_iType, 9);
    // 640 x 480 raster, 4:3 view window.
    EXPECT_NEAR(m_pPlayer->m_fPointerX, 2.0f / 3.0f, 1e-6f);
    // The window is 4/3 wide and 1 high, so x = 320 / 640 * 4/3 = 2/3 and y = 240 / 480 = 0.5.
    EXPECT_NEAR(m_pPlayer->m_fPointerY, 0.5f, 1e-6f);
    // A failing handler stops processing; the rest stays queued.
    const Gfx2dMessage aFailing[] = {{14, -1, 0, 0}, {9, -1, 0, 0}};
    Gfx2dPlayerPostMessages(aFailing, m_pPlayer, 2);
    EXPECT_FALSE(Gfx2dPlayerProcessMessages(m_pPlayer));
    // Count minus read is what is still waiting. The failing message itself counts as read, which
    // leaves the 9 alone, so a later call would carry on after the failure.
    EXPECT_EQ(m_pPlayer->m_pQueue->m_iCount - m_pPlayer->m_pQueue->m_iRead, 1);
    // Slot messages name slots that exist; list and label indices are checked.
    Gfx2dPlayerSetMessageHandler(m_pPlayer, &Gfx2dPlayerHandleMessage);
    // These go straight to the handler, so the second field is already a slot number. No slot was
    // added and only list 0 exists, which puts slot 3 and list 9 out of range.
    for (const Gfx2dMessage& m : {Gfx2dMessage{Gfx2dMessagePlay, 3, 0, 0}, Gfx2dMessage{Gfx2dMessageRunList, 0, 9, 0},
                                  Gfx2dMessage{Gfx2dMessageSelectSlot, 0, 0, 0}, Gfx2dMessage{16, 0, 0, 0}})
        EXPECT_EQ(Gfx2dPlayerHandleMessage(m_pPlayer, &m), nullptr) << m.m_iType;
    EXPECT_FALSE(Gfx2dPlayerRunMessageList(m_pPlayer, 5));
}

TEST_F(Gfx2dPlayerTest, ButtonsAndTransitions)
{
    Picture();
    // Entries hold message list indices, with -1 for no list, so the array has to be filled before
    // use; 0 would name the first list.
    std::int32_t aiLists[Gfx2dButtonListCount];
    for (std::int32_t& r : aiLists)
        r = -1;
    const Gfx2dMessage oPressed{7, -1, 0, 0};
    std::int32_t iList = -1;
    Gfx2dPlayerAddMessageList(m_pPlayer, &oPressed, 1, &iList);
    aiLists[1] = iList;
    // Enabled, images 1 to 3, transitions 0x10 and 0x40.
    std::int32_t iButton = -1;
    // The button gets id 12, which transition messages use, while iButton receives its index,
    // which frame infos use. The flags add up as 0x01 + 0x0E + 0x10 + 0x40 = 0x5F.
    ASSERT_TRUE(Gfx2dPlayerAddButton(m_pPlayer, 12, 0, 0x5F, aiLists, &iButton));
    const Gfx2dButton* b = Gfx2dPlayerGetButton(m_pPlayer, iButton);
    // Lists are packed by handled transition, lowest bit first, not indexed by bit position: 0x10
    // takes entry 0 and 0x40 takes entry 1.
    EXPECT_EQ(Gfx2dButtonTransitionList(b, 0x40), iList); // the second handled transition
    EXPECT_EQ(Gfx2dButtonTransitionList(b, 0x20), -1);
    Gfx2dButton oFlags = *b;
    // 0x51 drops the image bits but keeps 0x10 and 0x40. The entry is still 1, so image bits must
    // not be counted when finding it.
    oFlags.m_uFlags = 0x51;
    oFlags.m_aiLists[1] = 77;
    EXPECT_EQ(Gfx2dButtonTransitionList(&oFlags, 0x40), 77);

    Gfx2dFrameInfoSet* pInfos = Gfx2dFrameInfoSetCreate();
    Gfx2dFrameInfo oInfo{};
    Gfx2dFrameInfoInit(&oInfo);
    // Refers to the button by index, so the button has to be in the player before its slot is
    // prepared.
    Gfx2dFrameInfoAddButton(iButton, &oInfo, nullptr);
    Gfx2dFrameInfoSetAdd(&oInfo, pInfos, nullptr);
    // The info lives on the stack, so only what it holds is released, and only after it has been
    // added to the set.
    Gfx2dFrameInfoDestroyContents(&oInfo);
    Gfx2dAnimation* a = Timeline({0});
    ASSERT_TRUE(Gfx2dPlayerAddSlot(m_pPlayer, -1, -1, a, pInfos, nullptr));
    Gfx2dAnimationDestroy(a);
    Gfx2dFrameInfoSetDestroy(pInfos);
    // Enters keyframe 0, and entering a keyframe resets the buttons its frame info names; the
    // visibility checks below rely on this.
    Gfx2dPlayerPrepareSlot(m_pPlayer, 0);
    EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_iPrevious, 0);
    EXPECT_TRUE(Shown(1)); // reset: image 1 shown, 2 and 3 hidden
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(3));

    // Pressed inside (new 1, old 0, inside): entry 11, image 2, transition 0x40.
    Gfx2dPlayerGetButton(m_pPlayer, iButton)->m_uState = 1;
    Gfx2dPlayerSetMessageHandler(m_pPlayer, &Player2dRecord);
    // The third field is the new button position, 1 for down and 0 for up. The state was set by
    // hand to 1, inside and not pressed, because no pointer position has been processed in this
    // test.
    const Gfx2dMessage oDown{Gfx2dMessagePointerButton, -1, 1, 0};
    Gfx2dPlayerPostMessages(&oDown, m_pPlayer, 1);
    ASSERT_TRUE(Gfx2dPlayerProcessMessages(m_pPlayer));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));
    ASSERT_EQ(m_vSeen.size(), 3u); // the press, its list's message, and what that posted
    EXPECT_EQ(m_vSeen[1].m_iType, 7);
    // The list stored target -1, and running it from the button filled in the button's own slot,
    // 0.
    EXPECT_EQ(m_vSeen[1].m_iTarget, 0);
    // Bit 1 marks pressed and is added to the inside bit: 1 + 2 = 3.
    EXPECT_EQ(Gfx2dPlayerGetButton(m_pPlayer, iButton)->m_uState, 3u);
    // Released outside (new 0, old 1): entry 4, image 1, transition 0x400 (not handled).
    Gfx2dPlayerGetButton(m_pPlayer, iButton)->m_uState = 2;
    m_vSeen.clear();
    // The state of 2 set above means pressed with the pointer no longer inside.
    const Gfx2dMessage oUp{Gfx2dMessagePointerButton, -1, 0, 0};
    Gfx2dPlayerPostMessages(&oUp, m_pPlayer, 1);
    Gfx2dPlayerProcessMessages(m_pPlayer);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    // Only the release itself is recorded: 0x400 is not among the flags 0x5F, so no list runs,
    // though the image still changes.
    EXPECT_EQ(m_vSeen.size(), 1u);
    // A transition message runs the list of the button with that id; an
    // unknown id runs nothing and succeeds.
    m_vSeen.clear();
    // The selection supplies the slot for both transitions. It is resolved at posting and never
    // queued, so it is missing from the four recorded messages.
    const Gfx2dMessage aTransitions[] = {
        {Gfx2dMessageSelectSlot, -1, -1, 0}, {Gfx2dMessageButtonTransition, -1, 12, 0x40}, {Gfx2dMessageButtonTransition, -1, 99, 0x40}};
    Gfx2dPlayerPostMessages(aTransitions, m_pPlayer, 3);
    EXPECT_TRUE(Gfx2dPlayerProcessMessages(m_pPlayer));
    EXPECT_EQ(m_vSeen.size(), 4u); // two transitions, the list's 7 and its 9
}

TEST_F(Gfx2dPlayerTest, UpdatesStepToKeyframeBoundaries)
{
    Picture();
    const Gfx2dMessage oMark{7, -1, 0, 0};
    std::int32_t iList = -1;
    Gfx2dPlayerAddMessageList(m_pPlayer, &oMark, 1, &iList);
    Gfx2dFrameInfoSet* pInfos = Gfx2dFrameInfoSetCreate();
    // Infos pair with keyframes by index, so one is added per keyframe. Only the middle one
    // carries a list, which makes the time of its message show exactly where the update paused.
    for (int i = 0; i < 3; ++i)
    {
        Gfx2dFrameInfo oInfo{};
        Gfx2dFrameInfoInit(&oInfo);
        oInfo.m_iMessageList = i == 1 ? iList : -1;
        Gfx2dFrameInfoSetAdd(&oInfo, pInfos, nullptr);
        Gfx2dFrameInfoDestroyContents(&oInfo);
    }
    Gfx2dAnimation* a = Timeline({0, 0.5f, 1});
    ASSERT_TRUE(Gfx2dPlayerAddSlot(m_pPlayer, -1, -1, a, pInfos, nullptr));
    // Object 1 is looked up in the parent slot's scene, giving the nested scene. Both slots are
    // made from the same animation, so it is destroyed only after the last of these calls.
    ASSERT_TRUE(Gfx2dPlayerAddSlot(m_pPlayer, 0, 1, a, nullptr, nullptr));
    EXPECT_FALSE(Gfx2dPlayerAddSlot(m_pPlayer, 5, 1, a, nullptr, nullptr)); // a parent must come first
    Gfx2dAnimationDestroy(a);
    Gfx2dFrameInfoSetDestroy(pInfos);
    EXPECT_EQ(Gfx2dPlayerGetSlotScene(m_pPlayer, 1), Gfx2dSceneGetChild(Gfx2dPlayerGetScene(m_pPlayer), 1));
    Gfx2dPlayerPrepareSlot(m_pPlayer, 0);
    Gfx2dPlayerSetMessageHandler(m_pPlayer, &Player2dRecord);
    Gfx2dPlayerGetSlot(m_pPlayer, 0)->m_uFlags &= ~Gfx2dSlotEntered;

    // 0.75 from 0: a step of 0.5, the 0.5 keyframe's list, then 0.25.
    ASSERT_TRUE(Gfx2dPlayerUpdate(m_pPlayer, 0.75f));
    ASSERT_GE(m_vSeen.size(), 1u);
    EXPECT_EQ(m_vSeen[0].m_iType, 7);
    // A recorded 0.5 rather than 0.75 proves that the list ran at the boundary, before the rest of
    // the step was applied.
    EXPECT_FLOAT_EQ(m_vSeen[0].m_fTime, 0.5f);
    EXPECT_FLOAT_EQ(Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_fTime, 0.75f);

    // Reaching the last keyframe restarts the slot at keyframe 0 in the same
    // update; its child slot's scene is hidden.
    ASSERT_TRUE(Gfx2dPlayerUpdate(m_pPlayer, 0.25f));
    EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_iPrevious, 0);
    EXPECT_FALSE(Gfx2dObjectIsVisible(Gfx2dPlayerGetSlotScene(m_pPlayer, 1)));

    // With every slot stopped an update changes nothing and runs nothing.
    for (int i = 0; i < 2; ++i)
        Gfx2dPlayerGetSlot(m_pPlayer, i)->m_uFlags |= Gfx2dSlotStopped;
    // Drops the records of the two updates above, so that an empty vector afterwards speaks for
    // the stopped update alone.
    m_vSeen.clear();
    const float fBefore = Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_fTime;
    Gfx2dPlayerUpdate(m_pPlayer, 0.3f);
    EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_fTime, fBefore);
    EXPECT_TRUE(m_vSeen.empty());
    // Play, then keyframe jumps through messages.
    Gfx2dPlayerSetMessageHandler(m_pPlayer, &Gfx2dPlayerHandleMessage);
    // Outside an iteration there is no current slot: a selection names it.
    const Gfx2dMessage aJumps[] = {{Gfx2dMessageSelectSlot, -1, -1, 0},
                                   {Gfx2dMessagePlay, -1, 0, 0},
                                   {Gfx2dMessageNextKeyframe, -1, 0, 0},
                                   {Gfx2dMessageNextKeyframe, -1, 0, 0}};
    Gfx2dPlayerPostMessages(aJumps, m_pPlayer, 4);
    ASSERT_TRUE(Gfx2dPlayerProcessMessages(m_pPlayer));
    // The slot had restarted at keyframe 0 and was then stopped, so two jumps go 0 to 1 to 2. A
    // jump to the last keyframe stays there; restarting happens in an update.
    EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(m_pPlayer, 0)->m_iPrevious, 2);
    EXPECT_TRUE(Gfx2dPlayerGetSlot(m_pPlayer, 0)->m_uFlags & Gfx2dSlotEntered);
    EXPECT_FALSE(Gfx2dPlayerGetSlot(m_pPlayer, 0)->m_uFlags & Gfx2dSlotStopped);
}

TEST_F(Gfx2dPlayerTest, PlayerChunkRoundTrip)
{
    // No scene: a scene word of 0.
    std::vector<std::uint8_t> vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dPlayerStreamWrite(m_pPlayer, s); });
    // In order: header 12, reserved word 4, rectangle 16, label count 4, scene word 4, then six
    // words for the empty button, list, message and slot sections, 64 bytes in total.
    ASSERT_EQ(vBytes.size(), 12u + 4 + 16 + 4 + 4 + 12 + 4 + 4 + 4);
    // Starts at 1 so the check passes only if the copied bytes are really zero.
    std::uint32_t uSceneWord = 1;
    std::memcpy(&uSceneWord, vBytes.data() + 12 + 24, 4);
    EXPECT_EQ(uSceneWord, 0u);
    Gfx2dPlayer* pRead = Player2dRead(vBytes);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dPlayerGetScene(pRead), nullptr);
    Gfx2dPlayerDestroy(pRead);

    Picture();
    Gfx2dPlayerSetUserRect(m_pPlayer, 1, 2, 3, 4);
    Gfx2dPlayerSetLabel(m_pPlayer, 2, "ab", 1, nullptr);
    const Gfx2dMessage oMark{7, -1, 0, 0};
    Gfx2dPlayerAddMessageList(m_pPlayer, &oMark, 1, nullptr);
    std::int32_t aiLists[Gfx2dButtonListCount];
    for (std::int32_t& r : aiLists)
        r = -1;
    // The flags 0x13 are 0x01 + 0x02 + 0x10, a single handled transition, so its list sits in
    // entry 0. The value 0 is the index of the list just added.
    aiLists[0] = 0;
    Gfx2dPlayerAddButton(m_pPlayer, 3, 0, 0x13, aiLists, nullptr);
    // Set to a nonzero value so that reading back 0 shows the state was left out of the chunk.
    Gfx2dPlayerGetButton(m_pPlayer, 0)->m_uState = 3;
    Gfx2dFrameInfoSet* pInfos = Gfx2dFrameInfoSetCreate();
    Gfx2dFrameInfo oInfo{};
    Gfx2dFrameInfoInit(&oInfo);
    // The label and list fields are indices into the player, both defaulting to none, and must
    // name entries that exist or the reader could not resolve them.
    oInfo.m_iLabel = 0;
    oInfo.m_iMessageList = 0;
    Gfx2dFrameInfoAddButton(0, &oInfo, nullptr);
    Gfx2dFrameInfoSetAdd(&oInfo, pInfos, nullptr);
    Gfx2dFrameInfoDestroyContents(&oInfo);
    Gfx2dAnimation* a = Timeline({0, 1});
    Gfx2dPlayerAddSlot(m_pPlayer, -1, -1, a, pInfos, nullptr);
    Gfx2dPlayerAddSlot(m_pPlayer, 0, 1, a, nullptr, nullptr);
    Gfx2dAnimationDestroy(a);
    Gfx2dFrameInfoSetDestroy(pInfos);
    vBytes = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dPlayerStreamWrite(m_pPlayer, s); });
    ASSERT_FALSE(vBytes.empty());
    std::uint32_t uSize = 0;
    std::memcpy(&uSize, vBytes.data() + 4, 4);
    // The size word at offset 4 counts the body only, without the 12 header bytes.
    EXPECT_EQ(uSize + 12, vBytes.size());
    // The label: length 3, "ab" and a zero, kind 2, value 1.
    const std::uint8_t auLabel[] = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0, 2, 0, 0, 0, 1, 0, 0, 0};
    // The 20 bytes skipped are the reserved word and the rectangle. The first word compared is the
    // label count, 1. The name is not padded, so everything after it sits at odd offsets and has
    // to be read bytewise.
    EXPECT_EQ(std::memcmp(vBytes.data() + 12 + 20, auLabel, sizeof(auLabel)), 0);

    pRead = Player2dRead(vBytes);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(Gfx2dPlayerGetUserRect(pRead)[3], 4.0f);
    EXPECT_EQ(Gfx2dPlayerGetSlotCount(pRead), 2);
    EXPECT_EQ(Gfx2dPlayerGetButton(pRead, 0)->m_uState, 0u); // not stored
    EXPECT_EQ(Gfx2dPlayerGetButton(pRead, 0)->m_aiLists[0], 0);
    EXPECT_TRUE(Gfx2dObjectIsVisible(Gfx2dPlayerGetSlotScene(pRead, 0)));
    // Reading also prepares the slots: both stand at keyframe 0, and the child slot's scene starts
    // hidden.
    EXPECT_FALSE(Gfx2dObjectIsVisible(Gfx2dPlayerGetSlotScene(pRead, 1)));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(pRead, i)->m_iPrevious, 0) << i;
    EXPECT_STREQ(Gfx2dPlayerGetLabelName(pRead, Gfx2dPlayerGetLabel(pRead, 0)), "ab");
    // Writing the read player must give the same bytes again, so neither preparing the slots nor
    // hiding a scene may leak into the chunk.
    EXPECT_EQ(Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dPlayerStreamWrite(pRead, s); }), vBytes);
    ASSERT_TRUE(Gfx2dPlayerDraw(pRead));
    Gfx2dPlayerDestroy(pRead);

    // Damaged copies: each refused, and nothing is left behind.
    auto Patched = [&](std::size_t a_uOffset, std::uint32_t a_uValue) {
        // Works on a copy, so each damaged case differs from the valid chunk in one place only.
        std::vector<std::uint8_t> v = vBytes;
        std::memcpy(v.data() + a_uOffset, &a_uValue, 4);
        return v;
    };
    // Offsets after the chunk header: reserved, rect, label count, label.
    const std::size_t uLabelLength = 12 + 20 + 4;
    const std::size_t uEnd = vBytes.size();
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
    };
    const SCase aCases[] = {
        {"label name past the chunk", Patched(uLabelLength, 0x7FFFFF00)},
        {"label count past the chunk", Patched(12 + 20, 0x01000000)},
        {"truncated", std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uEnd - 10))},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Player2dRead(c.m_vBytes), nullptr) << c.m_pName;
}

TEST_F(Gfx2dPlayerTest, MalformedPlayerSectionsAreRefused)
{
    // Sections written by hand after the reserved word and the rectangle:
    // no labels, no scene, then buttons, lists, messages and slots.
    auto Player = [](const std::function<void(std::vector<std::uint32_t>&)>& a_rTail) {
        // Seven words: the reserved word, four for the rectangle, a label count of 0 and a scene
        // word of 0. In the tail that follows, word 1 counts buttons, word 4 lists, word 5
        // messages and word 6 slots.
        std::vector<std::uint32_t> v = {0, 0, 0, 0, 0, 0, 0};
        a_rTail(v);
        // The 12 header bytes stay zero, as the reader starts after them.
        std::vector<std::uint8_t> vBytes(12 + 4 * v.size());
        std::memcpy(vBytes.data() + 12, v.data(), 4 * v.size());
        return vBytes;
    };
    auto Append = [](std::vector<std::uint32_t>& v, std::initializer_list<std::uint32_t> a) { v.insert(v.end(), a); };
    const std::uint32_t uNone = 0xFFFFFFFFu;
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        bool m_bReads;
    };
    std::vector<std::uint32_t> vSlot = {0, uNone, uNone}; // no frame infos, parent -1, object -1
    const SCase aCases[] = {
        {"empty sections", Player([&](auto& v) { Append(v, {0, 0, 0, 0, 0, 0}); }), true},
        {"button list length 33", Player([&](auto& v) { Append(v, {1, 4, 33}); }), false},
        {"list start outside the messages", Player([&](auto& v) { Append(v, {0, 0, 0, 1, 5, 0, 0}); }), false},
        {"message type 20", Player([&](auto& v) { Append(v, {0, 0, 0, 0, 1, 20, uNone, 0, 0, 0}); }), false},
        {"root slot with a parent", Player([&](auto& v) { Append(v, {0, 0, 0, 0, 0, 1, 0, 0, 0}); }), false},
        {"slot parent not earlier", Player([&](auto& v) {
             // Two slots. The first has no frame infos, parent -1 and object -1, followed by its
             // animation chunk: a three-word header with size 4 and a body of one zero word. The
             // second has no infos, parent 1 and object 5; it is itself slot 1, so its parent is
             // not an earlier slot.
             Append(v, {0, 0, 0, 0, 0, 2, 0, uNone, uNone, 0x1A9, 4, 0x1C020065, 0, 0, 1, 5});
         }), false},
        {"frame info button outside", Player([&](auto& v) { Append(v, {0, 0, 0, 0, 0, 1, 1, uNone, uNone, 1, 0, uNone}); }), false},
    };
    for (const SCase& c : aCases)
    {
        Gfx2dPlayer* p = Player2dRead(c.m_vBytes);
        EXPECT_EQ(p != nullptr, c.m_bReads) << c.m_pName;
        Gfx2dPlayerDestroy(p);
    }

    // A read hook set to null is the default again, which accepts the message.
    Gfx2dMessageHooks* pTable = Gfx2dMessageGetHookTable();
    // The table is shared by all players, so the hook replaced below affects the next read and
    // must be put back before the test ends.
    const Gfx2dMessageReadHook pfnDefault = pTable[10].m_pfnRead;
    Gfx2dMessageSetReadHook(10, pTable, [](Gfx2dPlayer*, Gfx2dMessage*, GfxStream*) -> const void* { return nullptr; });
    // One message of type 10 with target -1 and arguments 1 and 2, then a slot count of 0. The
    // same bytes are read under both hooks, so only the hook can change the outcome.
    const std::vector<std::uint8_t> vPointer = Player([&](auto& v) { Append(v, {0, 0, 0, 0, 1, 10, uNone, 1, 2, 0}); });
    // An EXPECT, not an ASSERT, so that a failure here still reaches the line that restores the
    // default hook.
    EXPECT_EQ(Player2dRead(vPointer), nullptr);
    Gfx2dMessageSetReadHook(10, pTable, nullptr);
    EXPECT_EQ(pTable[10].m_pfnRead, pfnDefault);
    Gfx2dPlayer* p = Player2dRead(vPointer);
    ASSERT_TRUE(p);
    Gfx2dPlayerDestroy(p);
}

TEST_F(Gfx2dPlayerTest, SamplePlayerReadsAndPlays)
{
    const std::vector<std::uint8_t> vSample = oGfxSamplePlayer();
    Gfx2dPlayer* p = Player2dRead(vSample);
    ASSERT_TRUE(p);
    Gfx2dScene* pScene = Gfx2dPlayerGetScene(p);
    ASSERT_TRUE(pScene);
    ASSERT_EQ(Gfx2dSceneGetChildCount(pScene), 3);
    Gfx2dObject* pSquare = Gfx2dSceneGetChild(pScene, 0);
    EXPECT_EQ(pSquare->m_uKind, Gfx2dKindShape);
    EXPECT_TRUE(pSquare->m_oShape.m_pAtomic); // baked when read
    EXPECT_EQ(Gfx2dSceneGetChild(Gfx2dSceneGetChild(pScene, 1), 0)->m_uKind, Gfx2dKindPickRegion);
    EXPECT_EQ(Gfx2dSceneGetChild(pScene, 2)->m_uKind, Gfx2dKindText);
    EXPECT_EQ(Gfx2dTextStringLength(Gfx2dTextGetString(Gfx2dSceneGetChild(pScene, 2))), 4);
    EXPECT_EQ(Gfx2dPlayerGetButtonCount(p), 1);
    std::int32_t iLabel = -1;
    EXPECT_TRUE(Gfx2dPlayerFindLabel(p, 2, "start", &iLabel));
    // What the library writes is the builder's sample, byte for byte (the
    // square at keyframe 0 where it was written).
    const std::vector<std::uint8_t> vAgain = Gfx2dTestWritten([&](GfxStream* s) { return Gfx2dPlayerStreamWrite(p, s); });
    ASSERT_EQ(vAgain.size(), vSample.size());
    for (std::size_t i = 0; i < vSample.size(); ++i)
        ASSERT_EQ(vAgain[i], vSample[i]) << i;
    // Prepared: keyframe 0 passed, the square at x = 0; pressing inside the
    // button plays the slot, which moves the square halfway in half a second.
    EXPECT_EQ(Gfx2dPlayerGetSlotAnimation(p, 0)->m_iPrevious, 0);
    // Stopped by hand so that the cleared flag after the press can only come from the button's
    // list playing the slot.
    Gfx2dPlayerGetSlot(p, 0)->m_uFlags |= Gfx2dSlotStopped;
    // Marks the pointer as inside without sending a position, so the press takes effect wherever
    // the button lies.
    Gfx2dPlayerGetButton(p, 0)->m_uState = 1;
    const Gfx2dMessage aPress[] = {{Gfx2dMessagePointerButton, -1, 1, 0}};
    Gfx2dPlayerPostMessages(aPress, p, 1);
    ASSERT_TRUE(Gfx2dPlayerProcessMessages(p));
    EXPECT_FALSE(Gfx2dPlayerGetSlot(p, 0)->m_uFlags & Gfx2dSlotStopped);
    ASSERT_TRUE(Gfx2dPlayerUpdate(p, 0.5f));
    Gfx2dPlayerInterpolate(p);
    Gfx2dAnimationSetInterpolate(Gfx2dPlayerGetSlotAnimation(p, 0), 1);
    // Applies keyframe 0 to the slot's targets again, so the position checked below is the work of
    // the interpolation that follows and not left over from the earlier one.
    Gfx2dKeyframeApply(Gfx2dAnimationGetEntry(Gfx2dPlayerGetSlotAnimation(p, 0), 0)->m_pKeyframe, Gfx2dPlayerGetSlotTargetList(p, 0));
    Gfx2dPlayerInterpolate(p);
    // Half a second into a move that starts at x = 0 and is halfway at this time.
    EXPECT_FLOAT_EQ(pSquare->m_oLocal.m_vPos.x, 0.5f);
    EXPECT_TRUE(Gfx2dPlayerDraw(p));
    Gfx2dPlayerDestroy(p);
}
