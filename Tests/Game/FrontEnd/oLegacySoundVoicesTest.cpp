/*
 * Checks how legacy sound data ends up as events of the audio module. Names are turned into event
 * paths, entries are bound to events by those paths, and sound objects, streams and speech lines
 * then play instances of the bound events. Most tests build a temporary bank and a sound manager
 * through one scope type, drive them by hand with updates and rendered audio, and read back
 * instance state, playing lists and peaks. The playing holders, the sound environment and the look
 * switch option are reached through free functions, so their state is shared beyond any single
 * object.
 */
#include "Game/FrontEnd/oLegacySoundVoices.h"

#include "Engine/Audio/oFModEventTestTree.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <thread>

namespace
{
// A started audio module with the game's main bank set ("Audio/Bank/
// Korvel1.bankset": a 3D "legacy/step" (id 10) with its 2D variant
// "legacy/step_2D" (id 13), a 2D "legacy/ui" (id 11), "remaster/
// render_switch" (id 12), a music stream "music/theme" (id 14) and a speech
// line "vo/line1" (id 15)), the routing installed and a legacy sound manager
// whose dictionary 0 holds a 3D entry "step" with ranges (30, 5) and a 2D
// entry "ui", bound as they would be when read.
struct oSLegacyVoiceScope
{
    oSFModEventTestTree m_oTree;
    // True when this scope created the core singletons itself. The destructor destroys them only
    // then, so a core that was already there survives the scope.
    bool m_bMadeCore = false;
    CKSoundManager m_oManager;
    // The manager keeps a raw pointer to this dictionary, so the destructor empties it by hand and
    // shuts the manager down before either member is destroyed.
    CKSoundDictionary m_oDictionary;

    explicit oSLegacyVoiceScope(const char* a_pName) : m_oTree(a_pName)
    {
        // The six events share this one tone, so a peak can tell sound from silence but not which
        // event is playing. Tests that care about the event compare ids.
        m_oTree.WriteTone("Audio/Bank/tone.wav", 1000.0f);
        oSAudioBank oBank;
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/step", 10, "tone.wav", true));
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/ui", 11, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("remaster/render_switch", 12, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/step_2D", 13, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("music/theme", 14, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("vo/line1", 15, "tone.wav", false));
        m_oTree.WriteBank("Audio/Bank/Korvel1.bank", oBank);
        m_oTree.WriteBankSet("Audio/Bank/Korvel1.bankset", {"B=Korvel1.bank"});
        m_oTree.Mount();
        oBindGlobalResourceRefs();
        // The yellow pages pointer is used without a check a few lines further down, so the core
        // has to exist before the manager is registered with it.
        m_bMadeCore = oGetLegacyYellowPages() == nullptr;
        if (m_bMadeCore)
            CreateCoreSingletons();
        m_oManager.Init(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(&m_oManager);
        oInstallLegacySoundVoices();
        // SetEntry dereferences what GetEntry returns, so both slots must exist before they are
        // filled.
        m_oDictionary.Resize(2);
        SetEntry(0, "D:\\data\\audio\\legacy\\step.wav", 30.0f, 5.0f, CSSoundEntry::Flag3d);
        SetEntry(1, "D:\\data\\audio\\legacy\\ui.wav", 1.0f, 2.0f, 0);
        m_oManager.m_vDictionaries.push_back(&m_oDictionary);
    }
    // Takes the set-up down from the users to the things they use: the render switch sound and the
    // entries go first, while the routing is still installed and the core and global references
    // still exist.
    ~oSLegacyVoiceScope()
    {
        oReleaseRenderSwitchSound();
        m_oDictionary.Clear();
        m_oManager.Shutdown();
        oUninstallLegacySoundVoices();
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        if (m_bMadeCore)
            DestroyCoreSingletons();
        oShutdownGlobalResourceRefs();
    }
    // Fills a slot and binds it at once. The binding comes last because it depends on the name and
    // the flags. An older binding is not dropped here, so a caller that wants a clean slot unbinds
    // it first.
    void SetEntry(uint32_t a_uIndex, const char* a_pName, float a_fRangeA, float a_fRangeB, uint8_t a_uFlags)
    {
        CSSoundEntry& r = *m_oDictionary.GetEntry(a_uIndex);
        // strncpy fills the rest of the field with zeros after a shorter name, so nothing of a
        // longer earlier name is left behind.
        std::strncpy(r.m_acName, a_pName, CSSoundEntry::NameCapacity - 1);
        r.m_afRange[0] = a_fRangeA;
        r.m_afRange[1] = a_fRangeB;
        r.m_uFlags = a_uFlags;
        r.m_uSoundRef = a_uIndex;
        oBindKSoundEntry(&r);
    }
};

// The instance is dereferenced and cast without a check. Callers first assert the object's
// instance count, since an index without a voice would end in a null or invalid reference.
oSFModEventInstance& oVoice(const CSSoundObject& a_rObject, uint32_t a_uIndex)
{
    return *static_cast<oSFModEventInstance*>(a_rObject.GetInstance(a_uIndex));
}

float oVoiceProperty(const oSFModEventInstance& a_rHolder, int32_t a_iIndex)
{
    // The start value matches none of the expected distances, so a read that leaves it untouched
    // fails the comparison instead of passing by chance.
    float f = -2.0f;
    a_rHolder.m_pInstance->GetProperty(a_iIndex, &f);
    return f;
}
} // namespace

TEST(LegacySoundVoices, NamesBecomeEventPaths)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pPath;
    };
    // What follows the "\audio\" marker is kept, the extension is cut and backslashes become
    // slashes. Without the marker the whole name is used, as in "nofolder.wav", while "abc", with
    // neither marker nor extension, gives an empty path.
    const oSCase aCases[] = {
        {"D:\\data\\audio\\legacy\\step.wav", "legacy/step"},
        {"legacy\\audio\\amb\\wind\\gust.ogg", "amb/wind/gust"},
        {"nofolder.wav", "nofolder"},
        {"\\audio\\x.wav", "x"},
        {"abc", ""},
        {"", ""},
        // Only the first "\audio\" ends the prefix.
        {"a\\audio\\b\\audio\\c.wav", "b/audio/c"},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oKSoundNameToEventPath(r.m_pName), r.m_pPath) << r.m_pName;
    EXPECT_EQ(oKSoundNameToEventPath(nullptr), "");
}

TEST(LegacySoundVoices, EntriesBindToTheirEventsOrToNone)
{
    oSLegacyVoiceScope oScope("bind");
    struct oSCase
    {
        const char* m_pName;
        uint8_t m_uFlags;
        uint32_t m_uId; // 0: no binding
    };
    const oSCase aCases[] = {
        {"D:\\data\\audio\\legacy\\step.wav", CSSoundEntry::Flag3d, 10},
        // A 2D entry of a 3D event takes the "_2D" variant.
        {"D:\\data\\audio\\legacy\\step.wav", 0, 13},
        // A 2D event stays itself.
        {"D:\\data\\audio\\legacy\\ui.wav", CSSoundEntry::Flag3d, 11},
        {"D:\\data\\audio\\localisation\\legacy\\ui.wav", 0, 0},
        {"D:\\data\\audio\\legacy\\missing.wav", 0, 0},
        {"", 0, 0},
    };
    for (const oSCase& r : aCases)
    {
        // Entry 1 is reused for every case. Without this an event bound by the case before could
        // still be there when a case expects none.
        oUnbindKSoundEntry(oScope.m_oDictionary.GetEntry(1));
        oScope.SetEntry(1, r.m_pName, 1.0f, 2.0f, r.m_uFlags);
        const CSSoundEntry* pEntry = oScope.m_oDictionary.GetEntry(1);
        oCFModEvent* pEvent = static_cast<oCFModEvent*>(pEntry->m_pBinding);
        // The pointer stored in the entry and the one found by lookup must agree, also when both
        // are null.
        EXPECT_EQ(pEvent, oGetKSoundBinding(pEntry)) << r.m_pName;
        if (r.m_uId == 0)
            EXPECT_EQ(pEvent, nullptr) << r.m_pName;
        else if (pEvent == nullptr)
            ADD_FAILURE() << r.m_pName;
        else
            EXPECT_EQ(pEvent->GetId(), oTestEventId(r.m_uId)) << r.m_pName;
    }
    // Destroying the entries drops their bindings.
    const size_t uBound = oGetKSoundBindingCount();
    // Entry 0 still has the binding made by the scope, while entry 1 ended on the empty name and
    // has none.
    EXPECT_GE(uBound, 1u);
    oScope.m_oDictionary.Clear();
    EXPECT_EQ(oGetKSoundBindingCount(), 0u);
}

TEST(LegacySoundVoices, BindingsAskedOffTheMainThreadWaitForIt)
{
    oSLegacyVoiceScope oScope("queued");
    CSSoundEntry& rEntry = *oScope.m_oDictionary.GetEntry(1);
    // The scope already bound this entry on the main thread. It has to be unbound, or the null
    // check below would see that earlier event.
    oUnbindKSoundEntry(&rEntry);
    std::thread oLoader([&rEntry] { oBindKSoundEntry(&rEntry); });
    // Joining first means the loader's request is complete and no other thread touches the entry
    // when it is read.
    oLoader.join();
    EXPECT_EQ(rEntry.m_pBinding, nullptr);
    // The flush runs on the main thread and carries out the waiting request, here for "legacy/ui"
    // with id 11.
    oFlushKSoundBindings();
    ASSERT_NE(rEntry.m_pBinding, nullptr);
    EXPECT_EQ(static_cast<oCFModEvent*>(rEntry.m_pBinding)->GetId(), oTestEventId(11));
}

TEST(LegacySoundVoices, RequestsBecomeVoicesThatArePlayedReusedAndStopped)
{
    oSLegacyVoiceScope oScope("voices");
    {
        // The object lives in its own block so that its destructor runs before the last check of
        // the playing list.
        CSSoundObject oObject;
        oObject.m_uSoundRef = 0x00000000;
        oObject.m_afPosition[0] = 3.0f;
        oStartKSoundEvent(oObject, true, 0.5f, 0.0f);
        ASSERT_EQ(oObject.GetInstanceCount(), 1u);
        const oSFModEventInstance& rFirst = oVoice(oObject, 0);
        ASSERT_NE(rFirst.m_pInstance, nullptr);
        EXPECT_TRUE(rFirst.m_bManual);
        float fPitch = 0.0f;
        rFirst.m_pInstance->GetPitch(&fPitch);
        EXPECT_EQ(fPitch, 0.5f);
        // Ranges (30, 5): minimum 5, maximum 30.
        EXPECT_EQ(oVoiceProperty(rFirst, kiAudioEventPropertyMinimumDistance), 5.0f);
        EXPECT_EQ(oVoiceProperty(rFirst, kiAudioEventPropertyMaximumDistance), 30.0f);
        oSAudio3dAttributes oAttributes;
        rFirst.m_pInstance->Get3dAttributes(&oAttributes);
        EXPECT_EQ(oAttributes.m_vPosition.x, 3.0f);
        EXPECT_EQ(oGetPlayingHolders().Count(), 1u);
        EXPECT_TRUE(oObject.IsPlaying());
        // The loop bit is written to the dictionary entry, which other objects with the same
        // reference share. A last argument of 0 sets it; the second request passes 1 and clears it
        // again, although both pass true.
        EXPECT_EQ(oScope.m_oDictionary.GetEntry(0)->m_uFlags, CSSoundEntry::Flag3d | CSSoundEntry::FlagLoop);
        // Heard.
        EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
        // A second request while the first plays adds a voice.
        oStartKSoundEvent(oObject, true, 0.5f, 1.0f);
        ASSERT_EQ(oObject.GetInstanceCount(), 2u);
        EXPECT_EQ(oScope.m_oDictionary.GetEntry(0)->m_uFlags, CSSoundEntry::Flag3d);
        EXPECT_EQ(oGetPlayingHolders().Count(), 2u);
        // The stop lets both fade out and clears the bits.
        oStopKSound(oObject);
        // The holders leave the playing list as soon as the stop is made, while their fade is
        // still to be rendered.
        EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
        EXPECT_EQ(oObject.m_uFlags, 0u);
        // Renders past the fade-out. Measuring straight away would pick up its tail and not the
        // silence after it.
        oScope.m_oTree.Run(6);
        EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
        // A voice that does not play is reused.
        oStartKSoundEvent(oObject, false, 0.5f, 0.0f);
        // Both voices are idle by now, so the request takes one of them: the count stays at 2 and
        // only one holder plays.
        EXPECT_EQ(oObject.GetInstanceCount(), 2u);
        EXPECT_EQ(oGetPlayingHolders().Count(), 1u);
    }
    // The object's end freed its voices and took them off the playing list.
    EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
}

TEST(LegacySoundVoices, NothingPlaysWithoutEntryOrEvent)
{
    oSLegacyVoiceScope oScope("novoice");
    oScope.m_oDictionary.Resize(3);
    oScope.SetEntry(0, "D:\\data\\audio\\legacy\\step.wav", 1.0f, 2.0f, 0);
    oScope.SetEntry(1, "D:\\data\\audio\\legacy\\missing.wav", 1.0f, 2.0f, 0);
    oScope.SetEntry(2, "D:\\data\\audio\\localisation\\x.wav", 1.0f, 2.0f, 0);
    // References 1 and 2 reach entries that have no event, and 3 lies past the last of the three
    // entries. 0x05000000 has the low bits of entry 0, which does have an event, so it is the top
    // byte that makes it fail.
    const uint32_t auRefs[] = {KSoundRef::None, 0x05000000, 0x00000001, 0x00000002, 0x00000003};
    for (uint32_t uRef : auRefs)
    {
        // A new object for each reference, so that the count and the flags start from zero every
        // time.
        CSSoundObject oObject;
        oObject.m_uSoundRef = uRef;
        oStartKSoundEvent(oObject, false, 1.0f, 0.0f);
        EXPECT_EQ(oObject.GetInstanceCount(), 0u) << uRef;
        EXPECT_EQ(oObject.m_uFlags, 0u) << uRef;
    }
}

TEST(LegacySoundVoices, TheManagerPlaysThroughTheRoutingWithTheObjectsValue)
{
    oSLegacyVoiceScope oScope("manager");
    CSSoundObject oObject;
    oObject.m_uSoundRef = 0x00000001;
    oObject.m_fVolume = 0.75f;
    ASSERT_EQ(oScope.m_oManager.PlaySound(&oObject, true, 0.0f, false, oObject.m_fVolume), 1);
    ASSERT_EQ(oObject.GetInstanceCount(), 1u);
    float fPitch = 0.0f;
    oVoice(oObject, 0).m_pInstance->GetPitch(&fPitch);
    // The object's m_fVolume arrives as the pitch of the instance, as the third argument of
    // oStartKSoundEvent does in the test above.
    EXPECT_EQ(fPitch, 0.75f);
    EXPECT_EQ(oScope.m_oManager.GetPlayingList().size(), 1u);
    // Pausing the game pauses the instance once; resuming unpauses it.
    static bool s_bPaused = false;
    // The hook is a plain function pointer, so the lambda cannot capture anything. It can still
    // read s_bPaused because that is static.
    KGetSoundEnvironment().m_pfnGamePaused = [] { return s_bPaused; };
    s_bPaused = true;
    // The manager asks the hook during its update, so a change of s_bPaused has no effect on the
    // instance until UpdateMode runs.
    oScope.m_oManager.UpdateMode(0, 0.02f);
    bool bPaused = false;
    oVoice(oObject, 0).m_pInstance->GetPaused(&bPaused);
    EXPECT_TRUE(bPaused);
    EXPECT_TRUE(oScope.m_oManager.IsPaused());
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    s_bPaused = false;
    oScope.m_oManager.UpdateMode(0, 0.02f);
    oVoice(oObject, 0).m_pInstance->GetPaused(&bPaused);
    EXPECT_FALSE(bPaused);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // The environment outlives this test, so the hook is taken out again before other tests update
    // their managers.
    KGetSoundEnvironment().m_pfnGamePaused = nullptr;
    oScope.m_oManager.StopSound(&oObject);
    EXPECT_TRUE(oScope.m_oManager.GetPlayingList().empty());
    EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
}

TEST(LegacySoundVoices, ObjectsOutOfReachAreSuspendedAndResumed)
{
    oSLegacyVoiceScope oScope("reach");
    CSSoundObject oObject;
    oObject.m_uSoundRef = 0x00000000; // 3D, ranges (30, 5)
    oObject.m_afPosition[0] = 100.0f;
    // The zone values span 90 to 110. The first listener, at x = 80, is outside them, so it is the
    // range that lets the sound start.
    for (int i = 0; i < 6; ++i)
        oObject.m_afZone[i] = i < 3 ? 110.0f : 90.0f;
    const float afAt[3] = {0.0f, 0.0f, 1.0f}, afUp[3] = {0.0f, 1.0f, 0.0f}, afZero[3] = {};
    // The object is at x = 100 with a maximum distance of 30. The near listener is 20 away and
    // within reach, the far one 100 away and out of it.
    const float afNear[3] = {80.0f, 0.0f, 0.0f}, afFar[3] = {0.0f, 0.0f, 0.0f};
    oSetListener(afNear, afAt, afUp, afZero);
    ASSERT_EQ(oScope.m_oManager.PlaySound(&oObject, true, 0.0f, false, 1.0f), 1);
    ASSERT_EQ(oObject.GetInstanceCount(), 1u);
    EXPECT_TRUE(oVoice(oObject, 0).IsPlaying());
    // The listener leaves both the zone and the range: suspended, still in
    // the playing list.
    oSetListener(afFar, afAt, afUp, afZero);
    EXPECT_TRUE(oScope.m_oManager.UpdateSoundObject(&oObject));
    EXPECT_EQ(oObject.m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended),
              CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
    EXPECT_FALSE(oVoice(oObject, 0).IsPlaying());
    // The two lists differ here. The holder has left the list of playing holders, but the object
    // stays in the manager's list, which is how a later UpdateMode finds it and starts it again.
    EXPECT_EQ(oGetPlayingHolders().Count(), 0u);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oScope.m_oManager.GetPlayingList().size(), 1u);
    // Back inside the zone: started again at the object.
    const float afInside[3] = {95.0f, 0.0f, 0.0f};
    oSetListener(afInside, afAt, afUp, afZero);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oObject.m_uFlags & CSSoundObject::FlagSuspended, 0u);
    EXPECT_TRUE(oVoice(oObject, 0).IsPlaying());
    oSAudio3dAttributes oAttributes;
    oVoice(oObject, 0).m_pInstance->Get3dAttributes(&oAttributes);
    EXPECT_EQ(oAttributes.m_vPosition.x, 100.0f);
    EXPECT_EQ(oGetPlayingHolders().Count(), 1u);
    // A stop clears both bits and the next update drops it from the list.
    oStopKSound(oObject);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_TRUE(oScope.m_oManager.GetPlayingList().empty());
}

TEST(LegacySoundVoices, StreamsAndSpeechPlayTheirEvents)
{
    oSLegacyVoiceScope oScope("streams");
    CSStreamPlayer& rPlayer = *oScope.m_oManager.m_pStreamPlayer;
    rPlayer.FadeTo(0.5f, 0.0f, 0);
    // The slot takes an event path directly, not a legacy file name with a drive and an extension.
    rPlayer.GetSlot(0).m_sName = "music/theme";
    rPlayer.GetSlot(0).m_uFlags |= CSStreamSlot::FlagInUse;
    rPlayer.Advance(0, 0.02f);
    oSFModEventInstance* pHolder = oGetStreamHolder(0);
    ASSERT_NE(pHolder, nullptr);
    EXPECT_TRUE(pHolder->IsPlaying());
    // The volume is read after a second step, with the holder already playing; 0.5 is the target
    // given to FadeTo.
    rPlayer.Advance(0, 0.02f);
    EXPECT_FLOAT_EQ(pHolder->GetVolume(), 0.5f);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // Ducking moves the ducking volume by the frame time at most.
    rPlayer.Duck(rPlayer.m_fDuckLevel, 0.0f);
    rPlayer.Advance(0, 0.25f);
    // From a full volume of 1, a frame of 0.25 leads to 0.75. This needs m_fDuckLevel to be no
    // higher than 0.75, or the volume would stop there earlier.
    EXPECT_FLOAT_EQ(oGetDuckVolume(), 0.75f);
    rPlayer.StopAll();
    rPlayer.Release();
    // The slot has no holder any more, so pHolder must not be used from here on.
    EXPECT_EQ(oGetStreamHolder(0), nullptr);

    // The line and the sequence are destroyed before the scope. The speech manager must have let
    // go of them by then, which the checks at the end of the test confirm for the line.
    CSSoundObject oLine;
    CKZadude oSequence;
    oSequence.m_uLineCount = 1;
    // Files and objects are parallel lists with one element per line. The file name becomes the
    // path "vo/line1" by the same rule as entry names.
    oSequence.m_vLineFiles = {"D:\\data\\audio\\vo\\line1.wav"};
    oSequence.m_vLineObjects = {&oLine};
    CKSpeechManager& rSpeech = *oScope.m_oManager.m_pSpeech;
    rSpeech.SpeakLine(&oSequence);
    ASSERT_NE(oGetSpeechHolder(&oLine), nullptr);
    EXPECT_TRUE(oGetSpeechHolder(&oLine)->IsPlaying());
    EXPECT_EQ(rSpeech.m_uFlags, CKSpeechManager::FlagSpeaking);
    // The line ends when the sequence moves past its last line.
    oSequence.m_uCurrentLine = 1;
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oGetSpeechHolder(&oLine), nullptr);
    EXPECT_EQ(rSpeech.m_pSpeechObject, nullptr);
    // 255 is the index while no line is being spoken.
    EXPECT_EQ(rSpeech.m_uSpeechIndex, 255);
}

TEST(LegacySoundVoices, TheLookSwitchSoundRestartsFromItsStart)
{
    oSLegacyVoiceScope oScope("lookswitch");
    oLookSwitchSoundOption() = false;
    oPlayRenderSwitchSound();
    // With the option off the request is dropped before an instance is made.
    EXPECT_EQ(oGetRenderSwitchHolder().m_pInstance, nullptr);
    oLookSwitchSoundOption() = true;
    oPlayRenderSwitchSound();
    oSFModEventInstance& rHolder = oGetRenderSwitchHolder();
    EXPECT_TRUE(rHolder.m_bManual);
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_EQ(oGetRenderSwitchEvent().GetId(), oTestEventId(12));
    // Moves the timeline away from the start, since a restart could not be told from a sound that
    // never moved.
    oScope.m_oTree.Run(2);
    // Kept only to compare addresses. The next play replaces the instance in the same holder, so
    // this pointer must not be dereferenced afterwards.
    oCAudioEventInstance* pFirst = rHolder.m_pInstance;
    EXPECT_GT(rHolder.GetTimelinePosition(), 0.05f);
    oPlayRenderSwitchSound();
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_NE(rHolder.m_pInstance, pFirst);
    // Read before anything more is rendered, as another run would move the position on from 0.
    EXPECT_EQ(rHolder.GetTimelinePosition(), 0.0f);
    EXPECT_TRUE(rHolder.IsPlaying());
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(2)), 0.05f);
}

TEST(LegacySoundVoices, TheSampleLevelsSoundsBindToTheShippedBank)
{
    oSFModEventTestTree oTree("shipped-legacy", 0);
    for (const char* p : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
    {
        // A file that cannot be opened reads as empty here, so the data directory is worth
        // checking when the bindings below fail.
        std::ifstream oFile(std::string(KORVEL_DATA_DIR "Audio/Bank/") + p, std::ios::binary);
        oTree.WriteFile(std::string("Audio/Bank/") + p,
                        std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>()));
    }
    oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
    const std::vector<uint8_t> aHum = oEncodeOgg(oMakeTone(110.0f, 0.3f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/hum.ogg", std::string(aHum.begin(), aHum.end()));
    oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 1.0f);
    oTree.Mount();
    // Binding needs the mounted banks and the global references, but neither the legacy core nor a
    // sound manager, so this test does without the scope type.
    oBindGlobalResourceRefs();
    {
        // These entries belong to no dictionary. They are unbound by hand and go out of scope
        // before the global references are shut down.
        CSSoundEntry aEntries[3];
        const uint8_t auFlags[3] = {CSSoundEntry::Flag3d | CSSoundEntry::FlagLoop, 0, CSSoundEntry::FlagLoop};
        for (int i = 0; i < 3; ++i)
        {
            // Names and flags are matched by index, so a change in the order of the sample names
            // needs the same change in auFlags.
            std::strncpy(aEntries[i].m_acName, oLegacySampleSoundNames[i], CSSoundEntry::NameCapacity - 1);
            aEntries[i].m_uFlags = auFlags[i];
            oBindKSoundEntry(&aEntries[i]);
            ASSERT_NE(aEntries[i].m_pBinding, nullptr) << oLegacySampleSoundNames[i];
        }
        EXPECT_TRUE(static_cast<oCFModEvent*>(aEntries[0].m_pBinding)->Is3D());
        EXPECT_FALSE(static_cast<oCFModEvent*>(aEntries[2].m_pBinding)->Is3D());
        for (CSSoundEntry& r : aEntries)
            oUnbindKSoundEntry(&r);
        // The probe is given a project but no event of its own. It serves to ask the loaded bank
        // set whether the two music paths exist, without playing them.
        oCFModEvent oProbe;
        oProbe.SetProject(oCFModEventProject::GetMainBankSet());
        oProbe.Load();
        EXPECT_TRUE(oProbe.HasEvent("music/legacy_theme"));
        EXPECT_TRUE(oProbe.HasEvent("music/legacy_calm"));
        oProbe.Unload();
    }
    oShutdownGlobalResourceRefs();
}
