/*
 * Plays a game level's music, its looping and one-shot streams and its voices through the legacy
 * calls, and checks which bank event, volume, position and pause state results. A test first
 * builds a scope that writes a small bank, mounts it and installs the bridges, and the scope's
 * destructor takes them down again. Streams also act on the level's music: starting or stopping
 * one sets the music parameter of the same name, so the music has to be started first. Rendering
 * the tree returns samples, whose peak tells sound from silence.
 */
#include "Game/FrontEnd/oLegacyMusicBridge.h"

#include "Engine/Audio/oFModEventTestTree.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A started audio module (voice language French) with the game's main bank
// set: the music of levels 1 and 2 ("remaster/zadaz_music" id 21 with the
// stream parameters "theme" and "theme_boss_loop", "remaster/normandie_music"
// id 22), the streams "music/theme" (id 23, looping), "music/theme_boss_loop"
// (id 24) and "music/jingle" (id 25, a 0.2 s one-shot), and the voices
// "voix/fr/cine12" (id 26), "voix/en/cine12" (id 27) and "voix/en/cine13"
// (id 28), the bridges installed.
struct oSMusicScope
{
    // The destructor's body runs before this member is destroyed, so the bridges are uninstalled
    // while the audio module still stands.
    oSFModEventTestTree m_oTree;

    // The second argument is the voice language: 1 is the number that the voice table below reads
    // as "fr".
    explicit oSMusicScope(const char* a_pName) : m_oTree(a_pName, 1)
    {
        m_oTree.WriteTone("Audio/Bank/tone.wav", 1000.0f);
        m_oTree.WriteTone("Audio/Bank/short.wav", 1000.0f, 0.2f);
        oSAudioBank oBank;
        oBank.m_aEvents.push_back(oTestBankEvent("remaster/zadaz_music", 21, "tone.wav"));
        // The parameters go to the last event pushed, so this loop has to stay directly behind the
        // push of event 21. One line lower they would belong to event 22 and the level 1 music
        // would have none.
        for (const char* p : {"theme", "theme_boss_loop"})
            oBank.m_aEvents.back().m_aParameters.push_back({p, 0.0f, 1.0f, 0.0f, oEAudioParameterTarget::None});
        oBank.m_aEvents.push_back(oTestBankEvent("remaster/normandie_music", 22, "tone.wav"));
        oBank.m_aEvents.push_back(oTestBankEvent("music/theme", 23, "tone.wav"));
        oBank.m_aEvents.push_back(oTestBankEvent("music/theme_boss_loop", 24, "tone.wav"));
        // The last two arguments turn off 3D and looping. Without the second one the jingle would
        // not end and the stopped position below could not be reached.
        oBank.m_aEvents.push_back(oTestBankEvent("music/jingle", 25, "short.wav", false, false));
        oBank.m_aEvents.push_back(oTestBankEvent("voix/fr/cine12", 26, "tone.wav"));
        oBank.m_aEvents.push_back(oTestBankEvent("voix/en/cine12", 27, "tone.wav"));
        oBank.m_aEvents.push_back(oTestBankEvent("voix/en/cine13", 28, "tone.wav"));
        m_oTree.WriteBank("Audio/Bank/Korvel1.bank", oBank);
        m_oTree.WriteBankSet("Audio/Bank/Korvel1.bankset", {"B=Korvel1.bank"});
        m_oTree.Mount();
        // The global references are bound once the bank set is mounted, and the bridges go in
        // last; the destructor undoes the two in reverse.
        oBindGlobalResourceRefs();
        oInstallLegacySounds();
    }
    ~oSMusicScope()
    {
        oUninstallLegacySounds();
        oShutdownGlobalResourceRefs();
    }
    // Reads a parameter from the playing level music. A missing music or an unknown name is
    // reported as a failure without ending the test, and the -1 then returned lies outside the
    // parameters' range of 0 to 1.
    static float MusicParameter(const char* a_pName)
    {
        float f = -1.0f;
        oSFModEventInstance* pMusic = oGetMusicHolder();
        if (pMusic == nullptr || pMusic->m_pInstance->GetParameterByName(a_pName, &f) != oEAudioResult::Ok)
            ADD_FAILURE() << a_pName;
        return f;
    }
    // Gives the id of the event behind a holder. A null holder, a missing description or a failed
    // read gives a default id, so the comparisons in the tests need no null check of their own.
    static oSGuid IdOf(const oSFModEventInstance* a_pHolder)
    {
        oSAudioGuid oId;
        if (a_pHolder == nullptr || a_pHolder->GetDescription() == nullptr ||
            a_pHolder->GetDescription()->GetId(&oId) != oEAudioResult::Ok)
            return oSGuid();
        return oFModGuid(oId);
    }
};

// The file name picks both the stream's event and the music parameter it drives: "theme.wav" plays
// "music/theme" (id 23) and sets "theme".
const char s_acBoss[] = "Sound\\audio\\music\\theme_boss_loop.wav";
const char s_acTheme[] = "Sound\\audio\\music\\theme.wav";
const char s_acJingle[] = "Sound\\audio\\music\\jingle.wav";
} // namespace

TEST(LegacyMusicBridge, EachLevelPlaysItsMusic)
{
    oSMusicScope oScope("levels");
    EXPECT_EQ(oLevelMusicEventPath(1), "remaster/zadaz_music");
    EXPECT_EQ(oLevelMusicEventPath(0), "remaster/intro_music");
    EXPECT_EQ(oLevelMusicEventPath(8), "remaster/epilogue_music");
    EXPECT_EQ(oLevelMusicEventPath(9), "");
    EXPECT_EQ(oLevelMusicEventPath(-1), "");
    // Level 0 has a path in the table but no event in this bank, so there is neither a holder nor
    // a current number.
    oPlayLevelMusic(0);
    EXPECT_EQ(oGetMusicHolder(), nullptr);
    EXPECT_EQ(oGetCurrentMusicNumber(), -1);
    oPlayLevelMusic(1);
    ASSERT_NE(oGetMusicHolder(), nullptr);
    EXPECT_TRUE(oGetMusicHolder()->m_bManual);
    EXPECT_EQ(oSMusicScope::IdOf(oGetMusicHolder()), oTestEventId(21));
    EXPECT_EQ(oGetCurrentMusicNumber(), 1);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // Level 2 stops level 1's music first.
    oPlayLevelMusic(2);
    EXPECT_EQ(oSMusicScope::IdOf(oGetMusicHolder()), oTestEventId(22));
    EXPECT_EQ(oGetCurrentMusicNumber(), 2);
    // A level past the table stops the music and plays none; so does a
    // level whose event the bank set lacks.
    oPlayLevelMusic(9);
    EXPECT_EQ(oGetMusicHolder(), nullptr);
    EXPECT_EQ(oGetCurrentMusicNumber(), -1);
    oPlayLevelMusic(1);
    oPlayLevelMusic(3);
    EXPECT_EQ(oGetCurrentMusicNumber(), -1);
    // This first stretch is thrown away, so that the peak measured next holds what still sounds
    // after the stop and not its tail.
    oScope.m_oTree.Run(8);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
}

TEST(LegacyMusicBridge, TheMusicVolumeRampsByAtMostTheStep)
{
    oSMusicScope oScope("ramp");
    // No music exists yet, and the call leaves no trace: the first row below goes from 1.0 to 0.7,
    // so the music started at full volume.
    oRampMusicVolume(0.0f, 1.0f);
    oPlayLevelMusic(1);
    const float afTargets[][3] = {
        // target, step, volume afterwards
        {0.2f, 0.3f, 0.7f}, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.2f}, {5.0f, 0.5f, 0.7f},
        {5.0f, 0.5f, 1.0f}, {-3.0f, 10.0f, 0.0f}, {1.0f, -1.0f, 0.0f},
    };
    // The rows build on each other. From 1.0 two steps of 0.3 give 0.7 and 0.4, and the third
    // stops at the target 0.2 instead of 0.1. A target of 5 counts as 1, so 0.2 goes to 0.7 and
    // then to 1.0, not 1.2; a target of -3 counts as 0. A negative step moves nothing.
    for (const auto& af : afTargets)
    {
        oRampMusicVolume(af[0], af[1]);
        EXPECT_NEAR(oGetMusicHolder()->GetVolume(), af[2], 1e-6f) << af[0] << " " << af[1];
    }
}

TEST(LegacyMusicBridge, StreamsPlayByFileNameAndReportTheirPosition)
{
    oSMusicScope oScope("streams");
    EXPECT_EQ(oGetStreamPosition(0), 0.0f);
    EXPECT_TRUE(oIsStreamStopped(0));
    // The volume belongs to the stream number and not to the instance: set before anything plays,
    // it is there when the theme starts.
    oSetStreamVolume(0, 0.5f);
    oPlayStream(0, s_acTheme);
    oSFModEventInstance* pHolder = oGetStreamHolder(0);
    ASSERT_NE(pHolder, nullptr);
    EXPECT_EQ(oSMusicScope::IdOf(pHolder), oTestEventId(23));
    EXPECT_TRUE(pHolder->IsPlaying());
    EXPECT_FLOAT_EQ(pHolder->GetVolume(), 0.5f);
    oSetStreamVolume(0, 3.0f);
    EXPECT_FLOAT_EQ(pHolder->GetVolume(), 1.0f);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(4)), 0.05f);
    EXPECT_GT(oGetStreamPosition(0), 0.05f);
    EXPECT_FALSE(oIsStreamStopped(0));
    // Playing it again while it plays keeps the instance.
    oCAudioEventInstance* pInstance = pHolder->m_pInstance;
    oPlayStream(0, s_acTheme);
    EXPECT_EQ(oGetStreamHolder(0)->m_pInstance, pInstance);
    oPauseStream(0);
    // Starts as the opposite of what is expected, so that a read that fails cannot pass.
    bool bPaused = false;
    pInstance->GetPaused(&bPaused);
    EXPECT_TRUE(bPaused);
    oPlayStream(0, s_acTheme);
    pInstance->GetPaused(&bPaused);
    EXPECT_FALSE(bPaused);
    oStopStream(0, s_acTheme);
    EXPECT_EQ(oGetStreamHolder(0), nullptr);
    EXPECT_EQ(oGetStreamPosition(0), 0.0f);
    // A one-shot that ended is stopped: the largest float.
    oPlayStream(1, s_acJingle);
    // Long enough to outlast the 0.2 s jingle. Its holder stays after the end, which is what
    // separates the largest float here from the 0 of a stream that was stopped and has no holder.
    oScope.m_oTree.Run(30);
    EXPECT_TRUE(oIsStreamStopped(1));
    EXPECT_EQ(oGetStreamPosition(1), std::numeric_limits<float>::max());
    // Played again, it starts afresh.
    oPlayStream(1, s_acJingle);
    EXPECT_TRUE(oGetStreamHolder(1)->IsPlaying());
    oReleaseStream(1);
    EXPECT_EQ(oGetStreamHolder(1), nullptr);
    oReleaseStreams();
    EXPECT_EQ(oGetStreamHolder(0), nullptr);
}

TEST(LegacyMusicBridge, StreamsDriveTheMusicsParametersAndCountTheBossTheme)
{
    oSMusicScope oScope("boss");
    oPlayLevelMusic(1);
    oPlayStream(0, s_acTheme);
    EXPECT_EQ(oSMusicScope::MusicParameter("theme"), 1.0f);
    oStopStream(0, s_acTheme);
    EXPECT_EQ(oSMusicScope::MusicParameter("theme"), 0.0f);
    struct oSStep
    {
        bool m_bPlay;
        int m_iStream;
        // The expected count of playing boss themes after the step, and below it the music
        // parameter, which is 1 while the count is above 0 and 0 otherwise.
        float m_fCount;
        float m_fValue;
    };
    // Two overlapping boss themes keep it at 1 until both stop; a third
    // stop takes the count below 0 and the value stays 0.
    const oSStep aSteps[] = {{true, 1, 1.0f, 1.0f},   {true, 2, 2.0f, 1.0f},  {false, 1, 1.0f, 1.0f},
                             {false, 2, 0.0f, 0.0f},  {false, 1, -1.0f, 0.0f}, {true, 1, 0.0f, 0.0f},
                             {true, 2, 1.0f, 1.0f}};
    // The count is not held at 0, so the surplus stop has to be made good: from -1 the next play
    // gives 0 and leaves the parameter at 0, and the one after it gives 1 and raises it.
    for (const oSStep& r : aSteps)
    {
        r.m_bPlay ? oPlayStream(r.m_iStream, s_acBoss) : oStopStream(r.m_iStream, s_acBoss);
        EXPECT_EQ(oGetBossThemeCount(), r.m_fCount);
        EXPECT_EQ(oSMusicScope::MusicParameter("theme_boss_loop"), r.m_fValue) << r.m_fCount;
    }
    // Without a music the count does not move.
    oStopMusic();
    // The last step left the count at 1, and this stop would have made it 0 if a music were
    // playing.
    oStopStream(1, s_acBoss);
    EXPECT_EQ(oGetBossThemeCount(), 1.0f);
    // Unlike a stop, the full release sets the count back to 0, and it ends stream 2, which the
    // steps left playing.
    oReleaseAllLegacySounds();
    EXPECT_EQ(oGetBossThemeCount(), 0.0f);
    EXPECT_EQ(oGetStreamHolder(2), nullptr);
}

TEST(LegacyMusicBridge, VoicesPlayInTheVoiceLanguageOrInEnglish)
{
    oSMusicScope oScope("voices");
    struct oSCase
    {
        const char* m_pPath;
        bool m_bEnglish;
        std::int32_t m_iLanguage;
        const char* m_pEvent;
    };
    // The folders are dropped and è is folded to e. The ending is matched as written, before the
    // name is put in lower case: "Cine12.WAV" keeps its ending, and "x.wav.Wav" loses the ".wav"
    // in the middle and ends as "x.wav".
    const oSCase aCases[] = {
        {"D:\\Data\\audio\\localisation\\cine12.wav", false, 1, "voix/fr/cine12"},
        {"D:\\Data\\audio\\localisation\\cine12.wav", true, 1, "voix/en/cine12"},
        {"Cine12.WAV", false, 1, "voix/fr/cine12.wav"},
        {"x.wav.Wav", false, 1, "voix/fr/x.wav"},
        {"D:\\Voix\\R\xEAve\\Sc\xE8ne.wav", false, 0, "voix/en/sc" "ene"},
        {"cine12.wav", false, 21, "voix/zh-t/cine12"},
        // A voice language outside the table reads as English.
        {"cine12.wav", false, 29, "voix/en/cine12"},
        {"cine12.wav", false, 40, "voix/en/cine12"},
        {"cine12.wav", false, -3, "voix/en/cine12"},
    };
    for (const oSCase& r : aCases)
    {
        oScope.m_oTree.m_pModule->AddLanguage(r.m_iLanguage);
        oScope.m_oTree.m_pModule->SetLanguage(r.m_iLanguage);
        // Builds the path text alone, so a row may name an event that the bank lacks, such as the
        // one for language 21.
        EXPECT_EQ(oVoiceEventPath(r.m_pPath, r.m_bEnglish), r.m_pEvent) << r.m_pPath << " " << r.m_iLanguage;
    }
    oScope.m_oTree.m_pModule->SetLanguage(1);
    ASSERT_EQ(oScope.m_oTree.m_pModule->GetLanguage(), 1);
    // The bridge is given the addresses as keys for the voices; the values are not used here.
    int aiVoices[4] = {};
    oPlayVoice(&aiVoices[0], "D:\\Data\\audio\\localisation\\cine12.wav");
    EXPECT_EQ(oSMusicScope::IdOf(oGetVoiceHolder(&aiVoices[0])), oTestEventId(26));
    EXPECT_EQ(oGetCurrentVoice(), &aiVoices[0]);
    EXPECT_TRUE(oIsVoicePlaying(&aiVoices[0]));
    EXPECT_TRUE(oGetVoiceHolder(&aiVoices[0])->m_bManual);
    // Missing in French: the English line.
    oPlayVoice(&aiVoices[1], "D:\\Data\\audio\\localisation\\cine13.wav");
    EXPECT_EQ(oSMusicScope::IdOf(oGetVoiceHolder(&aiVoices[1])), oTestEventId(28));
    EXPECT_EQ(oGetCurrentVoice(), &aiVoices[1]);
    // The first voice reads as not playing because it is no longer the current one. Its instance
    // is not stopped by the second voice, as the next test shows.
    EXPECT_FALSE(oIsVoicePlaying(&aiVoices[0]));
    // Missing in both: nothing plays and the current voice stays.
    oPlayVoice(&aiVoices[2], "D:\\Data\\audio\\localisation\\cine99.wav");
    EXPECT_EQ(oGetVoiceHolder(&aiVoices[2]), nullptr);
    EXPECT_EQ(oGetCurrentVoice(), &aiVoices[1]);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
}

TEST(LegacyMusicBridge, StoppingAVoiceNeedsACurrentVoice)
{
    oSMusicScope oScope("stopvoice");
    int aiVoices[2] = {};
    // With no voice started yet, the stop has nothing to act on and must simply return.
    oStopVoice(&aiVoices[0]);
    oPlayVoice(&aiVoices[0], "cine12.wav");
    oPlayVoice(&aiVoices[1], "cine13.wav");
    oSFModEventInstance* pFirst = oGetVoiceHolder(&aiVoices[0]);
    ASSERT_NE(pFirst, nullptr);
    oStopVoice(&aiVoices[1]);
    EXPECT_EQ(oGetCurrentVoice(), nullptr);
    EXPECT_EQ(oGetVoiceHolder(&aiVoices[1]), nullptr);
    // No voice is current: the first line's stop does nothing.
    oStopVoice(&aiVoices[0]);
    EXPECT_EQ(oGetVoiceHolder(&aiVoices[0]), pFirst);
    EXPECT_TRUE(pFirst->IsPlaying());
    // Pausing needs a current voice just as stopping does, so the first line, which still plays,
    // is not paused.
    oPauseVoice(&aiVoices[0]);
    bool bPaused = true;
    pFirst->m_pInstance->GetPaused(&bPaused);
    EXPECT_FALSE(bPaused);
    // The release does not depend on the current voice and also frees the holder that the stop
    // left alone.
    oReleaseVoices();
    EXPECT_EQ(oGetVoiceHolder(&aiVoices[0]), nullptr);
}

TEST(LegacyMusicBridge, TheGamesPauseHoldsMusicStreamsAndTheCurrentVoice)
{
    oSMusicScope oScope("pauseall");
    oPlayLevelMusic(1);
    oPlayStream(0, s_acTheme);
    int iVoice = 0;
    oPlayVoice(&iVoice, "cine12.wav");
    oScope.m_oTree.Run(2);
    oPauseAllSounds();
    for (oSFModEventInstance* p : {oGetMusicHolder(), oGetStreamHolder(0), oGetVoiceHolder(&iVoice)})
    {
        bool bPaused = false;
        p->m_pInstance->GetPaused(&bPaused);
        EXPECT_TRUE(bPaused);
    }
    oScope.m_oTree.Run(2);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    oResumeAllSounds();
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // The release ends all of them.
    oReleaseLegacySounds();
    EXPECT_EQ(oGetMusicHolder(), nullptr);
    EXPECT_EQ(oGetStreamHolder(0), nullptr);
    EXPECT_EQ(oGetVoiceHolder(&iVoice), nullptr);
    EXPECT_EQ(oGetCurrentVoice(), nullptr);
    // Rendered and dropped before measuring, as the sounds were playing when they were released.
    oScope.m_oTree.Run(8);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
}
