#include "oAudioModuleTestScope.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oCSound.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Scheduling/oCSignalScheduleStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// One update queues this many frames (the fake device never holds any back).
constexpr uint32_t s_uPlaybackUpdateFrames = kuAudioPeriodFrames * kuAudioPeriodsAhead;
constexpr float s_fPlaybackUpdateSeconds = float(s_uPlaybackUpdateFrames) / kuAudioMixRate;

// A started module on the capturing fake device, the global signal step, and
// a folder for sound files; Run drives the frame scheduler and answers what
// the device received.
struct oSPlaybackScope
{
    oSAudioModuleTestScope m_oScope;
    std::unique_ptr<oCFModModule> m_pModule;
    float m_fTotal = 0.0f;

    explicit oSPlaybackScope(const char* a_pName, const char* a_pSettings = "")
        : m_oScope(a_pName, a_pSettings), m_pModule(new oCFModModule())
    {
        oSFakeAudio::s_bCapture = true;
        oSFakeAudio::s_afQueued.clear();
        m_pModule->SetEngineSettingsFile(m_oScope.m_oSettings);
        m_pModule->Start();
        // The step the scope moved in; made here when nothing started one.
        oFrameSignalStepHook(true);
    }
    ~oSPlaybackScope()
    {
        m_pModule->Shutdown();
        for (const std::string& s : m_asFiles)
            std::remove(s.c_str());
    }

    // a_uUpdates frames of the scheduler; the stereo samples they queued.
    std::vector<float> Run(uint32_t a_uUpdates)
    {
        const size_t uStart = oSFakeAudio::s_afQueued.size();
        for (uint32_t i = 0; i < a_uUpdates; ++i)
        {
            m_fTotal += s_fPlaybackUpdateSeconds;
            EXPECT_TRUE(m_oScope.m_oScheduler.Run(oSTime{s_fPlaybackUpdateSeconds, m_fTotal}));
        }
        return std::vector<float>(oSFakeAudio::s_afQueued.begin() + static_cast<long>(uStart),
                                  oSFakeAudio::s_afQueued.end());
    }

    std::string WriteFile(const char* a_pName, const std::vector<uint8_t>& a_aBytes)
    {
        const std::string sPath = m_oScope.m_sRoot + a_pName;
        std::ofstream(sPath, std::ios::binary).write(reinterpret_cast<const char*>(a_aBytes.data()),
                                                     static_cast<std::streamsize>(a_aBytes.size()));
        m_asFiles.push_back(sPath);
        return sPath;
    }

    std::vector<std::string> m_asFiles;
};

// A resource of the library's pool with its own archive entry, loaded from
// a file; reset and freed at the end.
template <class T>
struct oSTestResource
{
    oSArchiveEntry m_oEntry;
    T* m_p = nullptr;
    bool m_bLoaded = false;

    oSTestResource(oCTLibrary<T>& a_rLibrary, const std::string& a_sPath, uint32_t a_uFlags = 0) : m_rLibrary(a_rLibrary)
    {
        m_p = static_cast<T*>(a_rLibrary.AllocResource());
        m_oEntry.m_sSourcePath = a_sPath.c_str();
        m_p->m_pEntry = &m_oEntry;
        m_p->m_uLoadFlags = a_uFlags;
        m_bLoaded = m_p->LoadContent();
    }
    ~oSTestResource()
    {
        m_p->ResetContent();
        m_p->m_pEntry = nullptr;
        m_rLibrary.FreeResource(m_p);
    }
    oCTLibrary<T>& m_rLibrary;
};

// A 0.1 s mono tone at 1 kHz, amplitude 0.8, as a WAV image.
std::vector<uint8_t> oPlaybackTone(float a_fSeconds = 0.1f, float a_fFrequency = 1000.0f)
{
    return oEncodeWav16(oMakeTone(a_fFrequency, 0.8f, 48000, 1, static_cast<uint32_t>(a_fSeconds * 48000)));
}

// Frames up to the last one whose left sample is not silent (a tone has
// exact zeros at its crossings, so they are not counted one by one).
size_t oPlaybackHeardFrames(const std::vector<float>& a_raf)
{
    for (size_t i = a_raf.size() / 2; i-- > 0;)
        if (a_raf[2 * i] != 0.0f)
            return i + 1;
    return 0;
}

uint32_t oPlaybackZeroCrossings(const std::vector<float>& a_raf, size_t a_uFrames)
{
    uint32_t u = 0;
    for (size_t i = 2; i < std::min(a_raf.size(), a_uFrames * 2); i += 2)
        u += (a_raf[i - 2] < 0.0f) != (a_raf[i] < 0.0f) ? 1 : 0;
    return u;
}
} // namespace

TEST(SoundPlayback, SoundResourcesTakeLoopAndFlatFromFlagsAndNames)
{
    oSPlaybackScope oPlay("sound-flags");
    struct oSCase
    {
        const char* m_pFile;
        uint32_t m_uFlags;
        bool m_bLoop, m_b2d;
    };
    const oSCase aCases[] = {{"plain.wav", 0, false, false},
                             {"engine~L.wav", 0, true, false},
                             {"menu~2D.wav", 0, false, true},
                             {"both~L~2D.wav", 0, true, true},
                             {"bits.wav", kuSoundLoadLoop | kuSoundLoad2d, true, true}};
    for (const oSCase& r : aCases)
    {
        oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile(r.m_pFile, oPlaybackTone()), r.m_uFlags);
        ASSERT_TRUE(oSound.m_bLoaded) << r.m_pFile;
        EXPECT_EQ(oSound.m_p->IsLooping(), r.m_bLoop) << r.m_pFile;
        EXPECT_EQ(oSound.m_p->Is2d(), r.m_b2d) << r.m_pFile;
        ASSERT_NE(oSound.m_p->m_pAudioSound, nullptr);
        EXPECT_EQ(oSound.m_p->m_pAudioSound->Is3d(), !r.m_b2d) << r.m_pFile;
        int32_t iLoops = 0;
        oSound.m_p->m_pAudioSound->GetLoopCount(&iLoops);
        EXPECT_EQ(iLoops, r.m_bLoop ? -1 : 0) << r.m_pFile;
        EXPECT_NEAR(oSound.m_p->GetLength(), 0.1f, 1e-3f);
        EXPECT_EQ(oPlay.m_pModule->GetLoadedSounds().Count(), 1u);
        oSound.m_p->ResetContent();
        EXPECT_EQ(oSound.m_p->m_pAudioSound, nullptr);
        EXPECT_EQ(oPlay.m_pModule->GetLoadedSounds().Count(), 0u);
    }
    // A missing file loads nothing; placeholder content keeps its reset from
    // the module.
    oSTestResource<oCSound> oMissing(oGetSoundLibrary(), oPlay.m_oScope.m_sRoot + "none.wav");
    EXPECT_FALSE(oMissing.m_bLoaded);
    EXPECT_EQ(oMissing.m_p->m_pAudioSound, nullptr);
    oMissing.m_p->Invalidate();
    EXPECT_TRUE(oMissing.m_p->m_bDefaultContent);
    // The music the front end plays with its videos.
    const char* const apVideos[] = {"Stellic.ogg", "Vemlo.ogg", "Trabex.ogg", "Fmod.ogg", "Intro.ogg"};
    for (uint32_t i = 0; i < oCMusic::kuVideoMusicCount; ++i)
    {
        EXPECT_STREQ(oCMusic::GetVideoMusicRef(i).GetCategory().GetText(), "Videos");
        EXPECT_STREQ(oCMusic::GetVideoMusicRef(i).GetPath().GetText(), apVideos[i]);
    }
}

TEST(SoundPlayback, PlayingSoundsAreHeardWithLoopsFrequencyAndVolume)
{
    struct oSCase
    {
        const char* m_pFile;
        int32_t m_iLoops;
        float m_fRatio;
        size_t m_uHeard; // frames of sound (0: still playing at the end)
    };
    const oSCase aCases[] = {
        {"once.wav", 0, 1.0f, 4800},         {"twice~L.wav", 2, 1.0f, 14400},  {"once~L.wav", 0, 1.0f, 4800},
        {"endless~L.wav", -1, 1.0f, 0},      {"plain.wav", 2, 1.0f, 4800}, // a sound without loop ignores the count
        {"fast.wav", 0, 2.0f, 2400},
    };
    for (const oSCase& r : aCases)
    {
        oSPlaybackScope oPlay(r.m_pFile);
        oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile(r.m_pFile, oPlaybackTone()), kuSoundLoad2d);
        oSSoundInstance oInstance(oSound.m_p);
        oInstance.SetLoopCount(r.m_iLoops);
        oInstance.m_fFrequencyRatio = r.m_fRatio;
        oInstance.Play();
        EXPECT_TRUE(oInstance.m_bPlaying);
        EXPECT_FALSE(oInstance.m_oChannel.IsNull()) << r.m_pFile;
        const std::vector<float> af = oPlay.Run(8); // 0.68 s
        if (r.m_uHeard == 0)
        {
            EXPECT_EQ(oPlaybackHeardFrames(af), af.size() / 2) << r.m_pFile;
            EXPECT_TRUE(oInstance.m_bPlaying) << r.m_pFile;
            continue;
        }
        EXPECT_NEAR(double(oPlaybackHeardFrames(af)), double(r.m_uHeard), 4.0) << r.m_pFile;
        // A 1 kHz tone crosses zero twice a millisecond, twice as often at ratio 2.
        EXPECT_NEAR(oPlaybackZeroCrossings(af, 1200), 50.0 * r.m_fRatio, 2.0) << r.m_pFile;
        // The end callback freed the channel.
        EXPECT_TRUE(oInstance.m_oChannel.IsNull()) << r.m_pFile;
        EXPECT_TRUE(oInstance.m_bStopped) << r.m_pFile;
        EXPECT_FALSE(oInstance.m_bPlaying) << r.m_pFile;
    }

    // A later volume is the channel's own: the "sound" group already carries
    // the master volume, which is not applied twice.
    oSPlaybackScope oPlay("volume");
    oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("v.wav", oPlaybackTone(1.0f)), kuSoundLoad2d);
    oPlay.m_pModule->SetMasterSoundVolume(0.5f);
    oSSoundInstance oInstance(oSound.m_p);
    oInstance.Play();
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.01f);
    EXPECT_TRUE(oInstance.SetVolume(0.5f));
    EXPECT_EQ(oInstance.m_fVolume, 0.5f);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(2), 0), 0.2f, 0.01f);
    EXPECT_TRUE(oInstance.SetFrequency(2.0f));
    EXPECT_NEAR(oPlaybackZeroCrossings(oPlay.Run(1), 1200), 100.0, 2.0);
    oInstance.SetPaused(true);
    EXPECT_FALSE(oInstance.m_bPlaying);
    EXPECT_EQ(oAudioPeak(oPlay.Run(1), 0), 0.0f);
}

TEST(SoundPlayback, ThreeDSoundsRollOffLinearlyBetweenTheirDistances)
{
    struct oSCase
    {
        float m_fDistance, m_fPeak;
    };
    const oSCase aCases[] = {{25.0f, 0.8f}, {62.5f, 0.4f}, {100.0f, 0.0f}};
    for (const oSCase& r : aCases)
    {
        oSPlaybackScope oPlay("three-d");
        oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("hum.wav", oPlaybackTone(0.5f)));
        ASSERT_FALSE(oSound.m_p->Is2d());
        oPlay.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        oSSound3dInstance oInstance;
        oInstance.Setup3d(1.0f, 25.0f, oSound.m_p, 100.0f, oCVec3(0.0f, 0.0f, -r.m_fDistance));
        oInstance.Play3d();
        const std::vector<float> af = oPlay.Run(2);
        EXPECT_NEAR(oAudioPeak(af, 0), r.m_fPeak, 0.01f) << r.m_fDistance;
        EXPECT_NEAR(oAudioPeak(af, 1), r.m_fPeak, 0.01f) << r.m_fDistance;
        // Moved to the left at the minimum distance: heard on the left only.
        oInstance.SetPosition(oCVec3(-25.0f, 0.0f, 0.0f));
        const std::vector<float> afLeft = oPlay.Run(1);
        EXPECT_NEAR(oAudioPeak(afLeft, 0), 0.8f, 0.01f);
        EXPECT_NEAR(oAudioPeak(afLeft, 1), 0.0f, 0.01f);
    }
}

TEST(SoundPlayback, TheChannelBudgetStopsThe224thSoundAnd255Channels)
{
    oSPlaybackScope oPlay("budget");
    oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("b~L.wav", oPlaybackTone()), kuSoundLoad2d);
    std::vector<std::unique_ptr<oSSoundInstance>> apInstances;
    for (int i = 0; i < 223; ++i)
    {
        apInstances.emplace_back(new oSSoundInstance(oSound.m_p));
        apInstances.back()->SetLoopCount(-1);
        apInstances.back()->Play();
        ASSERT_FALSE(apInstances.back()->m_oChannel.IsNull()) << i;
    }
    oSSoundInstance oExtra(oSound.m_p);
    oExtra.Play();
    EXPECT_TRUE(oExtra.m_oChannel.IsNull()); // the 224th
    EXPECT_FALSE(oPlay.m_pModule->CanStartChannel(oPlay.m_pModule->GetSoundGroup()));
    EXPECT_TRUE(oPlay.m_pModule->CanStartChannel(oPlay.m_pModule->GetMusicGroup()));
    // 32 channels outside the groups make 255: nothing starts, not even music.
    oCAudioSound* pLoose = nullptr;
    oPlay.m_pModule->GetCoreSystem()->CreateSoundFromPcm(oMakeTone(100.0f, 0.1f, 48000, 1, 48000),
                                                         kuAudioModeLoopNormal, &pLoose);
    for (int i = 0; i < 32; ++i)
        oPlay.m_pModule->GetCoreSystem()->PlaySound(pLoose, nullptr, false, nullptr);
    EXPECT_EQ(oPlay.m_pModule->GetChannelsPlaying(), 255);
    EXPECT_FALSE(oPlay.m_pModule->HasFreeChannels());
    EXPECT_FALSE(oPlay.m_pModule->CanStartChannel(oPlay.m_pModule->GetMusicGroup()));
    oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), oPlay.WriteFile("m.wav", oPlaybackTone()));
    oMusic.m_p->Play();
    EXPECT_EQ(oPlay.m_pModule->GetSoundGroupPlaying(oPlay.m_pModule->GetMusicGroup()), 0);
    // One sound fewer: the next one starts again.
    EXPECT_TRUE(apInstances[0]->Stop());
    oPlay.m_pModule->GetCoreSystem()->PlaySound(pLoose, nullptr, false, nullptr);
    EXPECT_EQ(oPlay.m_pModule->GetChannelsPlaying(), 255);
    apInstances[1]->Stop();
    oExtra.Play();
    EXPECT_FALSE(oExtra.m_oChannel.IsNull());
}

TEST(SoundPlayback, StopsRecordsAndEarlyCalls)
{
    oSPlaybackScope oPlay("stops");
    oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("s.wav", oPlaybackTone()), kuSoundLoad2d);
    // Before Play: Stop answers true and keeps the sound and the flags;
    // SetVolume is not remembered.
    oSSoundInstance oEarly(oSound.m_p);
    EXPECT_TRUE(oEarly.Stop());
    EXPECT_EQ(oEarly.GetSound(), oSound.m_p);
    EXPECT_FALSE(oEarly.m_bStopped);
    EXPECT_FALSE(oEarly.SetVolume(0.3f));
    EXPECT_EQ(oEarly.m_fVolume, 1.0f);
    EXPECT_FALSE(oEarly.SetFrequency(2.0f));
    // The module's stop removes the end callback first: the instance keeps
    // the channel value it had (the record clears it itself).
    oSSoundInstance oStopped(oSound.m_p);
    oStopped.Play();
    const oSAudioChannel oChannel = oStopped.m_oChannel;
    EXPECT_TRUE(oPlay.m_pModule->StopInstance(&oStopped));
    oPlay.Run(2);
    EXPECT_EQ(oStopped.m_oChannel, oChannel);
    EXPECT_FALSE(oStopped.m_bStopped);
    oStopped.Play();
    EXPECT_TRUE(oStopped.Stop());
    EXPECT_TRUE(oStopped.m_bStopped);
    EXPECT_EQ(oStopped.GetSound(), nullptr);
    // A channel record plays for someone else's sound and stops it.
    oSSoundInstance oOwner(oSound.m_p);
    oSSoundChannel oRecord;
    oRecord.Play(&oOwner);
    EXPECT_EQ(oRecord.m_pModule, oPlay.m_pModule.get());
    EXPECT_EQ(oRecord.m_oChannel, oOwner.m_oChannel);
    oRecord.SetVolume(0.25f);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.2f, 0.01f);
    oRecord.Stop();
    EXPECT_EQ(oAudioPeak(oPlay.Run(1), 0), 0.0f);
    // PlayOnce: the sound plays to its end with no owner.
    oSound.m_p->PlayOnce();
    EXPECT_EQ(oPlaybackHeardFrames(oPlay.Run(3)), 4800u);
    // A destroyed instance lets its channel play on without it.
    {
        oSSoundInstance oGone(oSound.m_p);
        oGone.Play();
    }
    EXPECT_EQ(oPlaybackHeardFrames(oPlay.Run(3)), 4800u);
}

TEST(SoundPlayback, PcmSounds)
{
    oSPlaybackScope oPlay("pcm");
    std::vector<int16_t> ai(4800);
    for (size_t i = 0; i < ai.size(); ++i)
        ai[i] = static_cast<int16_t>(16384.0 * std::sin(2.0 * 3.14159265358979 * 1000.0 * double(i) / 48000.0));
    struct oSCase
    {
        const char* m_pName;
        oSAudioPcmDesc m_oDesc;
        bool m_bMade;
    };
    const oSCase aCases[] = {
        {"tone", {uint32_t(ai.size() * 2), ai.data(), 48000, 1}, true},
        {"no-data", {0, ai.data(), 48000, 1}, false},
        {"null", {9600, nullptr, 48000, 1}, false},
        {"bad-rate", {9600, ai.data(), 0, 1}, false},
    };
    for (const oSCase& r : aCases)
    {
        oCSound* pSound = static_cast<oCSound*>(oGetSoundLibrary().AllocResource());
        // No sound made is a failure, not a loaded sound.
        EXPECT_EQ(pSound->LoadFromPcm(r.m_oDesc), r.m_bMade) << r.m_pName;
        EXPECT_EQ(pSound->m_pAudioSound != nullptr, r.m_bMade) << r.m_pName;
        if (r.m_bMade)
        {
            oSSoundInstance oInstance(pSound);
            oInstance.Play();
            const std::vector<float> af = oPlay.Run(2);
            EXPECT_NEAR(oAudioPeak(af, 0), 0.5f, 0.01f);
            EXPECT_EQ(oPlaybackHeardFrames(af), 4800u);
        }
        pSound->ResetContent();
        oGetSoundLibrary().FreeResource(pSound);
    }
}

TEST(SoundPlayback, MusicStreamsPlaysPausesEndsAndFollowsTheMasterVolume)
{
    oSPlaybackScope oPlay("music");
    const std::string sPath = oPlay.WriteFile("Theme.ogg", oEncodeOgg(oMakeTone(440.0f, 0.8f, 48000, 2, 24000)));
    oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), sPath);
    ASSERT_TRUE(oMusic.m_bLoaded);
    EXPECT_EQ(oMusic.m_p->m_pHolder, nullptr); // no stream before the first play
    EXPECT_EQ(oMusic.m_p->GetPosition(), 0.0f);
    static int s_iEnds;
    s_iEnds = 0;
    oMusic.m_p->m_oEndDelegate = {&s_iEnds, [](void* a_p, oCMusic*) { ++*static_cast<int*>(a_p); }};
    oMusic.m_p->Play();
    ASSERT_NE(oMusic.m_p->m_pHolder, nullptr);
    EXPECT_NEAR(oMusic.m_p->m_fLength, 0.5f, 1e-3f);
    EXPECT_TRUE(oMusic.m_p->m_pHolder->m_pStream->IsStream());
    EXPECT_EQ(oPlay.m_pModule->GetOpenMusic().Count(), 1u);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.8f, 0.05f);
    EXPECT_GT(oMusic.m_p->GetPosition(), 0.05f);
    oMusic.m_p->SetPaused(true);
    EXPECT_EQ(oAudioPeak(oPlay.Run(1), 0), 0.0f);
    oMusic.m_p->SetPaused(false);
    oPlay.m_pModule->SetMasterMusicVolume(0.5f);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.03f);
    oPlay.Run(6);
    EXPECT_EQ(s_iEnds, 1);
    EXPECT_TRUE(oMusic.m_p->m_bEnded);
    EXPECT_TRUE(oMusic.m_p->m_pHolder->m_oChannel.IsNull());
    // Played twice: one channel, the older one stopped without its end call.
    oMusic.m_p->Play();
    oMusic.m_p->Play();
    EXPECT_EQ(oPlay.m_pModule->GetSoundGroupPlaying(oPlay.m_pModule->GetMusicGroup()), 1);
    oPlay.Run(8);
    EXPECT_EQ(s_iEnds, 2);
    // Stopped: the stream closes and the end delegate is not called.
    oMusic.m_p->Play();
    oPlay.Run(1);
    oMusic.m_p->Stop();
    EXPECT_EQ(oMusic.m_p->m_pHolder, nullptr);
    EXPECT_EQ(oPlay.m_pModule->GetOpenMusic().Count(), 0u);
    EXPECT_EQ(oAudioPeak(oPlay.Run(2), 0), 0.0f);
    EXPECT_EQ(s_iEnds, 2);
    // Music that cannot open plays nothing and keeps no stream.
    oSTestResource<oCMusic> oGone(oGetMusicLibrary(), oPlay.m_oScope.m_sRoot + "Gone.ogg");
    EXPECT_TRUE(oGone.m_bLoaded); // only the "music" group decides
    oGone.m_p->Play();
    EXPECT_TRUE(oGone.m_p->m_pHolder == nullptr || oGone.m_p->m_pHolder->m_pStream == nullptr);
    EXPECT_EQ(oPlay.m_pModule->GetOpenMusic().Count(), 0u);
    // A playing music resource reset stops.
    oMusic.m_p->Play();
    oMusic.m_p->ResetContent();
    EXPECT_FALSE(oMusic.m_p->m_bPlaying);
    EXPECT_EQ(oMusic.m_p->m_pHolder, nullptr);
}

// A music file whose stream does not open is said once with the file
// through the run's fault report (and not played); a file that is not there
// is not played, unsaid.
TEST(SoundPlayback, AMusicFileThatDoesNotOpenIsSaidOnce)
{
    oSPlaybackScope oPlay("music-said");
    const std::string sEmpty = oPlay.WriteFile("Empty.ogg", {});
    const std::vector<uint8_t> vOgg = oEncodeOgg(oMakeTone(440.0f, 0.8f, 48000, 2, 12000));
    const std::string sJunk = oPlay.WriteFile("Junk.ogg", std::vector<uint8_t>(vOgg.begin() + 40, vOgg.end()));
    struct oSCase
    {
        std::string m_sPath;
        const char* m_pSaid; // null: nothing
    };
    const oSCase aCases[] = {
        {sEmpty, "Empty.ogg is damaged; it is not played"},
        {sJunk, "Junk.ogg is damaged; it is not played"},
        {oPlay.m_oScope.m_sRoot + "Gone.ogg", nullptr},
    };
    for (const oSCase& r : aCases)
    {
        oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), r.m_sPath);
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        oMusic.m_p->Play();
        oMusic.m_p->Play();
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(oMusic.m_p->m_pHolder == nullptr || oMusic.m_p->m_pHolder->m_pStream == nullptr) << r.m_sPath;
        EXPECT_EQ(oGetRunExitCode(), r.m_pSaid ? oRunFaultExitCode : 0) << r.m_sPath << "\n" << sSaid;
        if (r.m_pSaid)
        {
            const size_t uAt = sSaid.find(r.m_pSaid);
            EXPECT_NE(uAt, std::string::npos) << sSaid;
            EXPECT_NE(sSaid.find("Audio: the music "), std::string::npos) << sSaid;
            EXPECT_EQ(sSaid.find(r.m_pSaid, uAt + 1), std::string::npos) << "said once\n" << sSaid;
        }
        else
            EXPECT_EQ(sSaid.find("Audio: the music"), std::string::npos) << sSaid;
        oClearRunExitCode();
    }
}

// A music file damaged past its start (halved, a byte changed three
// quarters in) plays its sound part, is said once with the file through the
// run's fault report when it breaks off, and stops: a looping music does not
// play its sound part again.
TEST(SoundPlayback, AMusicFileDamagedPastItsStartIsSaidOnceAndStops)
{
    oSPlaybackScope oPlay("music-damaged");
    // A tone under noise: many pages, so that the damage lies past the headers.
    oSAudioPcm oPcm = oMakeTone(440.0f, 0.4f, 48000, 2, 72000);
    uint32_t uState = 99;
    for (float& f : oPcm.m_afSamples)
    {
        uState = uState * 1664525u + 1013904223u;
        f += (static_cast<float>(uState >> 8) / 16777216.0f - 0.5f) * 0.6f;
    }
    const std::vector<uint8_t> vOgg = oEncodeOgg(oPcm);
    std::vector<uint8_t> vChanged = vOgg;
    vChanged[vChanged.size() * 3 / 4] ^= 0x40;
    struct oSCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_vBytes;
    };
    const oSCase aCases[] = {
        {"Halved.ogg", std::vector<uint8_t>(vOgg.begin(), vOgg.begin() + static_cast<long>(vOgg.size() / 2))},
        {"Changed.ogg", vChanged},
    };
    for (const oSCase& r : aCases)
    {
        oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), oPlay.WriteFile(r.m_pName, r.m_vBytes));
        ASSERT_TRUE(oMusic.m_bLoaded) << r.m_pName;
        oMusic.m_p->m_bLoop = true;
        static int s_iEnds;
        s_iEnds = 0;
        oMusic.m_p->m_oEndDelegate = {&s_iEnds, [](void* a_p, oCMusic*) { ++*static_cast<int*>(a_p); }};
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        oMusic.m_p->Play();
        ASSERT_TRUE(oMusic.m_p->m_pHolder != nullptr && oMusic.m_p->m_pHolder->m_pStream != nullptr) << r.m_pName;
        EXPECT_GT(oAudioPeak(oPlay.Run(1), 0), 0.2f) << r.m_pName << ": the sound part plays";
        oPlay.Run(24); // past the 1.5 s of the whole file
        const std::vector<float> vAfter = oPlay.Run(8);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        const std::string sLine = std::string(r.m_pName) + " is damaged; the rest of it is not played";
        const size_t uAt = sSaid.find(sLine);
        EXPECT_NE(uAt, std::string::npos) << sSaid;
        EXPECT_NE(sSaid.find("Audio: the music "), std::string::npos) << sSaid;
        EXPECT_EQ(sSaid.find(sLine, uAt + 1), std::string::npos) << "said once\n" << sSaid;
        EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode) << r.m_pName;
        EXPECT_EQ(s_iEnds, 1) << r.m_pName;
        EXPECT_TRUE(oMusic.m_p->m_bEnded) << r.m_pName;
        EXPECT_TRUE(oMusic.m_p->m_pHolder->m_oChannel.IsNull()) << r.m_pName;
        EXPECT_EQ(oAudioPeak(vAfter, 0), 0.0f) << r.m_pName << ": it does not loop";
        oMusic.m_p->Stop();
        oClearRunExitCode();
    }
}

// The end delegate of a music may play it again (it is not ended then, and
// plays) or reset and free it (nothing of it is touched afterwards: ASan
// sees any write to the freed music).
TEST(SoundPlayback, AMusicEndDelegateMayPlayTheMusicAgainOrFreeIt)
{
    for (const bool bFree : {false, true})
    {
        SCOPED_TRACE(bFree ? "the delegate frees the music" : "the delegate plays it again");
        oSPlaybackScope oPlay("music-end");
        const std::string sPath = oPlay.WriteFile("Short.ogg", oEncodeOgg(oMakeTone(440.0f, 0.8f, 48000, 2, 12000)));
        auto* pMusic = static_cast<oCMusic*>(oGetMusicLibrary().AllocResource());
        oSArchiveEntry oEntry;
        oEntry.m_sSourcePath = sPath.c_str();
        pMusic->m_pEntry = &oEntry;
        ASSERT_TRUE(pMusic->LoadContent());
        struct oSEnds
        {
            bool m_bFree = false;
            int m_iCalls = 0;
            oCMusic* m_pFreed = nullptr;
        } oEnds;
        oEnds.m_bFree = bFree;
        pMusic->m_oEndDelegate = {&oEnds, [](void* a_p, oCMusic* a_pMusic) {
                                      auto& r = *static_cast<oSEnds*>(a_p);
                                      if (++r.m_iCalls > 1)
                                          return;
                                      if (!r.m_bFree)
                                      {
                                          a_pMusic->Play();
                                          return;
                                      }
                                      a_pMusic->ResetContent();
                                      a_pMusic->m_pEntry = nullptr;
                                      oGetMusicLibrary().FreeResource(a_pMusic);
                                      r.m_pFreed = a_pMusic;
                                  }};
        pMusic->Play();
        // Up to its first end (played again, it would end again later).
        for (int i = 0; i < 40 && oEnds.m_iCalls == 0; ++i)
            oPlay.Run(1);
        ASSERT_EQ(oEnds.m_iCalls, 1);
        if (bFree)
        {
            EXPECT_EQ(oEnds.m_pFreed, pMusic);
            EXPECT_EQ(oPlay.m_pModule->GetOpenMusic().Count(), 0u);
            continue;
        }
        EXPECT_EQ(oEnds.m_iCalls, 1);
        EXPECT_FALSE(pMusic->m_bEnded) << "played again from its end";
        ASSERT_NE(pMusic->m_pHolder, nullptr);
        EXPECT_FALSE(pMusic->m_pHolder->m_oChannel.IsNull());
        pMusic->Stop();
        pMusic->ResetContent();
        pMusic->m_pEntry = nullptr;
        oGetMusicLibrary().FreeResource(pMusic);
    }
}

TEST(SoundPlayback, FadeInRampsAndLeavesTheSignalStep)
{
    oSPlaybackScope oPlay("fade");
    oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("f.wav", oPlaybackTone(2.0f)), kuSoundLoad2d);
    oCSignalScheduleStep* pStep = oGetFrameSignalStep();
    ASSERT_NE(pStep, nullptr);
    const uint32_t uCallbacks = pStep->GetCallbackCount();
    oSSoundInstance oInstance(oSound.m_p);
    oInstance.m_fVolume = 0.5f;
    oSSoundFades oFades;
    oFades.SetFadeIn(0.5f);
    oFades.SetFadeOut(0.0f);
    EXPECT_EQ(oFades.m_fFadeOut, -1.0f);
    oInstance.SetFades(oFades);
    oSSoundChannel oRecord;
    oRecord.Play(&oInstance);
    new oCFadeSoundAnim(oRecord, oInstance, oSTime{0.0f, oPlay.m_fTotal});
    EXPECT_EQ(pStep->GetCallbackCount(), uCallbacks + 1);
    EXPECT_EQ(oRecord.m_oAnims.m_uCount, 1u);
    // Each update mixes 85 ms, then the ramp sets the volume for the next:
    // the peaks climb by 0.5 * 85/500 per update up to 0.5.
    float fLast = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        const float fPeak = oAudioPeak(oPlay.Run(1), 0);
        EXPECT_GT(fPeak, fLast) << i;
        EXPECT_NEAR(fPeak - fLast, 0.8f * 0.5f * s_fPlaybackUpdateSeconds / 0.5f, 0.02f) << i;
        fLast = fPeak;
    }
    oPlay.Run(2);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.01f);
    // Done: off the signal step, still owned by the record.
    EXPECT_EQ(pStep->GetCallbackCount(), uCallbacks);
    EXPECT_EQ(oRecord.m_oAnims.m_uCount, 1u);
    // A fade destroyed while it runs (the record stops) leaves the step too,
    // so the step never calls it again.
    oSSoundChannel oSecond;
    oSecond.Play(&oInstance);
    new oCFadeSoundAnim(oSecond, oInstance, oSTime{0.0f, oPlay.m_fTotal});
    oPlay.Run(1);
    EXPECT_EQ(pStep->GetCallbackCount(), uCallbacks + 1);
    oSecond.Stop();
    EXPECT_EQ(oSecond.m_oAnims.m_uCount, 0u);
    EXPECT_EQ(pStep->GetCallbackCount(), uCallbacks);
    oPlay.Run(2);
}

TEST(SoundPlayback, ASilentModuleLoadsAndPlaysNothing)
{
    oSPlaybackScope oPlay("silent", "[Debug]\nEnableSound=1\n");
    ASSERT_TRUE(oPlay.m_pModule->IsSilent());
    oSTestResource<oCSound> oSound(oGetSoundLibrary(), oPlay.WriteFile("q.wav", oPlaybackTone()));
    EXPECT_TRUE(oSound.m_bLoaded);
    EXPECT_EQ(oSound.m_p->m_pAudioSound, nullptr);
    EXPECT_EQ(oSound.m_p->GetLength(), 0.0f);
    oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), oPlay.WriteFile("q.ogg", oPlaybackTone()));
    EXPECT_TRUE(oMusic.m_bLoaded);
    oMusic.m_p->Play();
    EXPECT_EQ(oMusic.m_p->m_pHolder, nullptr);
    EXPECT_EQ(oMusic.m_p->GetPosition(), 0.0f);
    oCSound oLoose;
    EXPECT_TRUE(oPlay.m_pModule->CreateSoundFromPcm(&oLoose, oSAudioPcmDesc()));
    oSSound3dInstance oInstance;
    oInstance.SetSound(oSound.m_p, 1.0f);
    oInstance.Play3d();
    EXPECT_TRUE(oInstance.m_oChannel.IsNull());
    EXPECT_FALSE(oPlay.m_pModule->SetInstanceVolume(&oInstance, 0.5f));
    EXPECT_FALSE(oPlay.m_pModule->SetInstancePaused(&oInstance, true));
    EXPECT_FALSE(oPlay.m_pModule->StopInstance(&oInstance));
    EXPECT_FALSE(oPlay.m_pModule->SetInstancePosition(&oInstance, oCVec3()));
    EXPECT_FALSE(oPlay.m_pModule->SetInstanceDistances(&oInstance, 1.0f, 2.0f));
    EXPECT_FALSE(oPlay.m_pModule->SetInstanceFrequency(&oInstance, 2.0f));
    EXPECT_TRUE(oPlay.m_pModule->PrepareMusic(oMusic.m_p));
    EXPECT_EQ(oPlay.m_pModule->GetMusicPosition(oMusic.m_p), 0u);
    EXPECT_STREQ(oCFModModule::RollOffName(0x200000), "Linear");
    EXPECT_STREQ(oCFModModule::RollOffName(0x400000), "Linear-square");
    EXPECT_STREQ(oCFModModule::RollOffName(0x100000), "Inverse");
    EXPECT_STREQ(oCFModModule::RollOffName(0x800000), "Custom");
}

TEST(SoundPlayback, MusicJoinsTheGroupsItIsGiven)
{
    oSPlaybackScope oPlay("music-groups");
    const std::string sPath = oPlay.WriteFile("Loop~L.wav", oPlaybackTone(1.0f));
    oSTestResource<oCMusic> oMusic(oGetMusicLibrary(), sPath);
    ASSERT_TRUE(oMusic.m_p->m_bLoop);
    // Given before the first play: the holder keeps the groups for the stream.
    oCAudioSoundGroup* pQuiet = oPlay.m_pModule->CreateSoundGroup("quiet");
    oPlay.m_pModule->SetSoundGroupVolume(pQuiet, 0.5f);
    oPlay.m_pModule->SetSoundGroupOf(oMusic.m_p, pQuiet);
    ASSERT_NE(oMusic.m_p->m_pHolder, nullptr);
    oMusic.m_p->Play();
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.01f);
    EXPECT_EQ(oPlay.m_pModule->GetSoundGroupPlaying(pQuiet), 1);
    // Moved back to the "music" group while it plays.
    oPlay.m_pModule->MoveMusicStream(oMusic.m_p, oPlay.m_pModule->GetMusicGroup());
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.8f, 0.01f);
    // A muted channel group: the playing channel moves into it.
    oCAudioChannelGroup* pMuted = oPlay.m_pModule->CreateChannelGroup();
    pMuted->SetMute(true);
    oPlay.m_pModule->SetChannelGroupOf(oMusic.m_p, pMuted);
    EXPECT_EQ(oAudioPeak(oPlay.Run(1), 0), 0.0f);
    oMusic.m_p->SetVolume(0.5f);
    pMuted->SetMute(false);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.01f);
    // The loop flag keeps the stream going past its second.
    oPlay.Run(20);
    EXPECT_FALSE(oMusic.m_p->m_bEnded);
    EXPECT_NEAR(oAudioPeak(oPlay.Run(1), 0), 0.4f, 0.01f);
    int32_t iCurrent = 0, iMax = 0;
    EXPECT_TRUE(oCFModModule::GetMemoryStats(&iCurrent, &iMax, false));
    EXPECT_GE(iMax, iCurrent);
    EXPECT_GT(iCurrent, 0); // the stream's window
}
