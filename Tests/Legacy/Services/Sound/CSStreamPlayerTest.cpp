/*
 * Drives the stream player and the speech manager of a sound manager, and checks slot volumes,
 * flags and names along with the calls that reach the recording routing. The fade tests write a
 * slot's state straight into the player, begin a fade with FadeTo, Duck or Unduck, and then step
 * time with Advance or UpdateMode. Taking from the recording empties it, so a Take just before a
 * step limits the next comparison to that step's calls. Slots 0 to 2 play, while the queued slot
 * holds a stream waiting to take over.
 */
#include "Legacy/Services/Sound/KSoundTestHelpers.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKZadude.h"

namespace
{
// A slot in use and playing at a volume, with a name.
void StreamPlaying(CSStreamPlayer& a_rPlayer, int a_iSlot, float a_fVolume, const char* a_pName)
{
    CSStreamSlot& r = a_rPlayer.GetSlot(a_iSlot);
    // Assigned, not or-ed: fade and chain flags left by an earlier step go away, so a test can
    // call this again to reset a slot.
    r.m_uFlags = CSStreamSlot::FlagInUse | CSStreamSlot::FlagPlaying;
    // With all three volumes equal the slot has nowhere to move until a fade changes its target or
    // limit.
    r.m_fCurrent = r.m_fTarget = r.m_fLimit = a_fVolume;
    r.m_sName = a_pName;
}
} // namespace

using CSStreamPlayerTest = KSoundTest;

TEST_F(CSStreamPlayerTest, FadesOfNoDurationChangeTheVolumeAtOnce)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    // Zero and a negative duration must both take the immediate path, as a speed worked out by
    // dividing by them would be infinite or point the wrong way.
    for (float fTime : {0.0f, -1.0f})
    {
        StreamPlaying(rPlayer, 0, 0.2f, "a");
        rPlayer.FadeTo(0.9f, fTime, 0);
        EXPECT_EQ(rPlayer.GetSlot(0).m_fSpeed, CSStreamPlayer::ImmediateSpeed);
        // One short frame is enough to land exactly on 0.9 and drop the fading flag, hence the
        // exact comparison.
        rPlayer.Advance(0, 0.016f);
        EXPECT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.9f);
        EXPECT_EQ(rPlayer.GetSlot(0).m_uFlags & CSStreamSlot::FlagFading, 0u);
    }
    // A fade over two seconds moves by its speed; a lower volume is refused.
    StreamPlaying(rPlayer, 0, 0.0f, "a");
    // From 0 to 1 in two seconds is a speed of 0.5 per second, so half a second gives 0.25.
    rPlayer.FadeTo(1.0f, 2.0f, 0);
    rPlayer.Advance(0, 0.5f);
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.25f);
    // The refused fade must leave the running one alone: the target stays 1.0 and does not become
    // 0.1.
    rPlayer.FadeTo(0.1f, 1.0f, 0);
    EXPECT_EQ(rPlayer.GetSlot(0).m_fTarget, 1.0f);
    // Slots above 2 are ignored.
    rPlayer.FadeTo(1.0f, 1.0f, 3);
    rPlayer.StopSlot(7);
    EXPECT_FALSE(rPlayer.IsSlotPlaying(3));
}

TEST_F(CSStreamPlayerTest, AFadeOutWaitsForAFadeIn)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    StreamPlaying(rPlayer, 0, 1.0f, "out");
    rPlayer.Duck(0.0f, 1.0f); // fades slot 0 out towards 0
    // Set up after the duck, so that the duck does not act on slot 1.
    StreamPlaying(rPlayer, 1, 0.0f, "in");
    // Cleared by hand because a fade-in begun while ducked is limited to the duck level, and slot
    // 1 has to reach 1.0 here.
    rPlayer.m_uDucked = 0;
    rPlayer.FadeTo(1.0f, 1.0f, 1);
    // Three steps of 0.25 s bring slot 1 to 0.75, still fading in, so slot 0 has to hold its full
    // volume throughout.
    for (int i = 0; i < 3; ++i)
    {
        rPlayer.Advance(0, 0.25f);
        EXPECT_EQ(rPlayer.GetSlot(0).m_fCurrent, 1.0f) << i;
    }
    // 0.75 plus 0.5 would overshoot, so this also checks the clamp at 1.0. Slot 0 still does not
    // move in the step that finishes the fade-in; its own fade starts with the next one, 1.0 -
    // 0.25 = 0.75.
    rPlayer.Advance(0, 0.5f); // slot 1 reaches its limit
    EXPECT_EQ(rPlayer.GetSlot(1).m_fCurrent, 1.0f);
    EXPECT_EQ(rPlayer.GetSlot(0).m_fCurrent, 1.0f);
    rPlayer.Advance(0, 0.25f);
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.75f);
}

TEST_F(CSStreamPlayerTest, ASlotEndingAtTheEndVolumeHandsOverToTheQueuedSlot)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    StreamPlaying(rPlayer, 0, 0.02f, "old");
    rPlayer.Duck(0.0f, 1.0f);
    // Raises the end of the fade from the duck's level to 0.01, so the slot ends at a small volume
    // above silence.
    rPlayer.GetSlot(0).m_fLimit = 0.01f;
    rPlayer.GetSlot(CSStreamPlayer::QueuedSlot).m_sName = "next";
    rPlayer.GetSlot(CSStreamPlayer::QueuedSlot).m_uFlags = CSStreamSlot::FlagInUse | CSStreamSlot::FlagChain;
    KSoundRecordingRouting::Take();
    rPlayer.Advance(0, 0.5f);
    // The order matters: the old stream is stopped and released under its own name before the
    // queued one starts in the same slot. The name and playing state move to slot 0, and the
    // queued slot becomes free.
    EXPECT_EQ(KSoundRecordingRouting::Take(),
              (KSoundStrings{"StopStream 0 old", "ReleaseStream 0", "StartStream 0 next"}));
    EXPECT_EQ(rPlayer.GetSlot(0).m_sName, "next");
    EXPECT_TRUE(rPlayer.IsSlotPlaying(0));
    EXPECT_EQ(rPlayer.GetSlot(CSStreamPlayer::QueuedSlot).m_uFlags & CSStreamSlot::FlagInUse, 0u);
    // Without a queued slot the slot just ends.
    StreamPlaying(rPlayer, 1, 0.5f, "alone");
    // The flag has to be set after StreamPlaying, which overwrites the flags. The queued slot was
    // used up above, so nothing can follow this stream and the slot's flags all clear.
    rPlayer.GetSlot(1).m_uFlags |= CSStreamSlot::FlagFading;
    rPlayer.GetSlot(1).m_fCurrent = 0.01f;
    rPlayer.Advance(0, 0.1f);
    EXPECT_EQ(rPlayer.GetSlot(1).m_uFlags, 0u);
}

TEST_F(CSStreamPlayerTest, UnduckingAFadingSlotLeavesItsFade)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    StreamPlaying(rPlayer, 0, 1.0f, "a");
    StreamPlaying(rPlayer, 1, 1.0f, "b");
    rPlayer.Duck(0.0f, 2.0f);
    // The duck runs from 1.0 to 0 in two seconds, a speed of 0.5, so half a second leaves 0.75.
    rPlayer.Advance(0, 0.5f);
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.75f);
    // Slot 1 finished its duck; slot 0 still fades out.
    rPlayer.GetSlot(1).m_uFlags &= ~(CSStreamSlot::FlagFading | CSStreamSlot::FlagFadingOut);
    rPlayer.Unduck(1.0f);
    // Unduck treats the slots separately: slot 0, still fading out, keeps that direction, while
    // slot 1, whose fade flags were cleared by hand, starts to fade in.
    EXPECT_NE(rPlayer.GetSlot(0).m_uFlags & CSStreamSlot::FlagFadingOut, 0u);
    EXPECT_EQ(rPlayer.GetSlot(0).m_uFlags & CSStreamSlot::FlagFadingIn, 0u);
    EXPECT_NE(rPlayer.GetSlot(1).m_uFlags & CSStreamSlot::FlagFadingIn, 0u);
    rPlayer.Advance(0, 0.5f);
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.75f); // waits for slot 1's fade-in
    EXPECT_EQ(rPlayer.GetSlot(0).m_fTarget, 1.0f);
    // Ducking while ducked limits a fade-in to the duck level.
    rPlayer.m_uDucked = 1;
    StreamPlaying(rPlayer, 2, 0.0f, "c");
    rPlayer.FadeTo(1.0f, 0.0f, 2);
    // The limit is set by FadeTo itself, with no Advance needed, even for a fade of no duration.
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(2).m_fLimit, rPlayer.m_fDuckLevel);
}

TEST_F(CSStreamPlayerTest, TimeModeOneAdvancesNothing)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    StreamPlaying(rPlayer, 0, 0.0f, "a");
    rPlayer.FadeTo(1.0f, 1.0f, 0);
    KSoundRecordingRouting::Take();
    // Three steps of 0.5 s would complete the one-second fade if mode 1 counted. The single mode 0
    // step afterwards gives 0.5, which shows that the earlier time was not saved up either.
    for (int i = 0; i < 3; ++i)
        m_oManager.UpdateMode(1, 0.5f);
    EXPECT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.0f);
    m_oManager.UpdateMode(0, 0.5f);
    EXPECT_FLOAT_EQ(rPlayer.GetSlot(0).m_fCurrent, 0.5f);
}

TEST_F(CSStreamPlayerTest, SlotsAreAllocatedAndStreamsPlayedFromTheNameTable)
{
    CSStreamPlayer& rPlayer = *m_oManager.m_pStreamPlayer;
    rPlayer.SetLevel("DATA\\", 10);
    // The first argument picks the number in the file name, here WINQZ2, and the second ends up in
    // m_uMode.
    const int iSlot = rPlayer.AllocateSlot(2, 1);
    ASSERT_EQ(iSlot, 0);
    // Level 10's folder is "LVL010", as the level folders are named.
    EXPECT_EQ(rPlayer.GetSlot(0).m_sName, "DATA\\LVL010\\WINQZ\\WINQZ2.ksb");
    EXPECT_EQ(rPlayer.GetSlot(0).m_uMode, 1u);
    EXPECT_EQ(rPlayer.AllocateSlot(3, 0), 1);
    EXPECT_EQ(rPlayer.AllocateSlot(4, 0), 2);
    // Slots 0 to 2 are taken, and 255 is the answer when none is free; the queued slot is never
    // handed out by AllocateSlot.
    EXPECT_EQ(rPlayer.AllocateSlot(5, 0), 255);
    rPlayer.SetLevel("", 7);
    // Frees all three slots, so the next allocation gets slot 0 again and builds its name from the
    // new level.
    rPlayer.StopAll();
    rPlayer.AllocateSlot(1, 0);
    EXPECT_EQ(rPlayer.GetSlot(0).m_sName, "LVL007\\WINQZ\\WINQZ1.ksb");
    rPlayer.StopAll();
    // Playing by name-table index: started at once, queued for slot 3, next
    // stream of a fading slot.
    oSLegacySoundManagerRecord oRecord;
    oRecord.m_vStreams = {{"theme_a", 0}, {"theme_b", 0}, {"theme_c", 0}};
    // An empty table, so any object reference in the record resolves to null; the test needs just
    // the stream names.
    KSoundTestReferences oNone;
    ASSERT_EQ(LoadRecord(m_oManager, oLegacySoundManagerData(oRecord), &oNone), 1);
    KSoundRecordingRouting::Take();
    rPlayer.PlayInSlot(0, 0);
    EXPECT_EQ(KSoundRecordingRouting::Take(), KSoundStrings{"StartStream 0 theme_a"});
    rPlayer.PlayInSlot(2, CSStreamPlayer::QueuedSlot);
    EXPECT_EQ(rPlayer.GetSlot(CSStreamPlayer::QueuedSlot).m_sName, "theme_c");
    // Puts slot 0 into a fade, which makes the next PlayInSlot store its index in m_uNext and set
    // FlagChain instead of starting the stream at once.
    rPlayer.FadeTo(1.0f, 1.0f, 0);
    rPlayer.PlayInSlot(1, 0);
    EXPECT_EQ(rPlayer.GetSlot(0).m_uNext, 1u);
    EXPECT_NE(rPlayer.GetSlot(0).m_uFlags & CSStreamSlot::FlagChain, 0u);
    // Covers everything since theme_a started: neither queueing theme_c nor chaining theme_b may
    // reach the game layer yet.
    EXPECT_TRUE(KSoundRecordingRouting::Take().empty());
    // The fade-in ends and chains to theme_b.
    rPlayer.Advance(0, 2.0f);
    EXPECT_EQ(KSoundRecordingRouting::Take("StartStream"), KSoundStrings{"StartStream 0 theme_b"});
    // Release gives back slots 0 to 2 whether or not they are playing; just slot 0 was started
    // since the last StopAll.
    rPlayer.Release();
    EXPECT_EQ(KSoundRecordingRouting::Take("Release"),
              (KSoundStrings{"ReleaseStream 0", "ReleaseStream 1", "ReleaseStream 2"}));
}

TEST_F(CSStreamPlayerTest, TheSpeechSpeaksPausesAndEndsItsLines)
{
    CKSoundDictionaryID oVoices;
    oVoices.Resize(2);
    CSSoundObject* aLines[2] = {oVoices.GetObject(0), oVoices.GetObject(1)};
    CKZadude oSequence;
    oSequence.m_vTexts = {-1, -1};
    // One second per line is far longer than the 0.02 s frames below; the test moves the line
    // index itself.
    oSequence.m_vDurations = oSequence.m_vRemaining = {1.0f, 1.0f};
    oSequence.m_vClipNames = {"vo\\one.wav", "vo\\two.wav"};
    oSequence.m_pVoiceList = &oVoices;
    oSequence.m_i32CurrentLine = 0;
    CKSpeechManager& rSpeech = *m_oManager.m_pSpeech;
    EXPECT_EQ(rSpeech.m_pStreamPlayer, m_oManager.m_pStreamPlayer);
    EXPECT_EQ(rSpeech.m_fVoiceVolume, 1.0f);
    rSpeech.SpeakLine(&oSequence);
    EXPECT_EQ(KSoundRecordingRouting::Take(), KSoundStrings{"Speak vo\\one.wav"});
    EXPECT_EQ(rSpeech.m_pSpeechObject, aLines[0]);
    EXPECT_EQ(rSpeech.m_uFlags, CKSpeechManager::FlagSpeaking);
    // The game's pause stops the line; its end starts it again.
    s_bGamePaused = true;
    m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(rSpeech.m_uFlags, CKSpeechManager::FlagPaused);
    s_bGamePaused = false;
    // Changed while paused, to show that resuming speaks the sequence's current line and not the
    // one that was interrupted.
    oSequence.m_i32CurrentLine = 1;
    m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(rSpeech.m_uFlags, CKSpeechManager::FlagSpeaking);
    KSoundStrings v;
    // Take accepts one prefix and empties the whole log, so the two kinds of call are picked out
    // by hand to keep their order. The list spans both frames, the pausing one and the resuming
    // one.
    for (const std::string& s : KSoundRecordingRouting::Take())
        if (s.rfind("Speak", 0) == 0 || s == "StopSpeech")
            v.push_back(s);
    EXPECT_EQ(v, (KSoundStrings{"StopSpeech", "Speak vo\\two.wav"}));
    // A line index at the line count ends the speech, in time mode 1 only
    // later.
    oSequence.m_i32CurrentLine = 2;
    m_oManager.UpdateMode(1, 0.02f);
    EXPECT_EQ(rSpeech.m_uSpeechIndex, 0u);
    m_oManager.UpdateMode(0, 0.02f);
    // 255 stands for no speech, since 0 is a valid index, as the check before it shows.
    EXPECT_EQ(rSpeech.m_uSpeechIndex, 255u);
    EXPECT_EQ(rSpeech.m_pSpeechObject, nullptr);
    EXPECT_EQ(rSpeech.m_uFlags, 0u);
    // Speaking a line past the table ends instead of reading past it.
    KSoundRecordingRouting::Take();
    oSequence.m_i32CurrentLine = 5;
    rSpeech.SpeakLine(&oSequence);
    EXPECT_TRUE(KSoundRecordingRouting::Take("Speak").empty());
    EXPECT_EQ(rSpeech.m_uSpeechIndex, 255u);
}
