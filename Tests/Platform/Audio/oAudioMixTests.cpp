/*
 * Plays tones through the core mixer and the studio layer above it, then checks the mixed samples,
 * the playing counts and the order of callbacks. Sound is observed in two ways: oSAudioCapture
 * collects what the disk driver was given, or a system set to NoSound is mixed straight into a
 * buffer. A test creates a system, picks its output before Init, starts its sounds and then drives
 * Update, which is also where end and event callbacks arrive. Captured samples are read after the
 * system is released. Callbacks are plain functions without captures, so they share state with
 * their test through statics that are reset before use.
 */
#include "oAudioCapture.h"

#include "Platform/Audio/oAudioOutput.h"
#include "Platform/Audio/oCAudioDsp.h"
#include "Platform/Audio/oCAudioStudioSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <functional>

namespace
{
// About 0.17 s, well inside the one-second test tone, so a tone that is not stopped plays through
// to the end of the capture.
constexpr uint64_t s_uMixTestFrames = 8 * kuAudioPeriodFrames;

// Runs a core system on the disk driver: a_fnSetup plays what it wants, then
// the system mixes a_uFrames frames; answers the captured samples.
std::vector<float> oMixTestCapture(const char* a_pName, const std::function<void(oCAudioSystem*)>& a_fnSetup,
                                   uint64_t a_uFrames = s_uMixTestFrames,
                                   oSAudioCapture::oEPace a_ePace = oSAudioCapture::oEPace::Fast)
{
    // The capture must exist before the system is created, and it is read only after Release, when
    // nothing is being mixed any more.
    oSAudioCapture oCapture(a_pName, a_ePace);
    oCAudioSystem* pCore = nullptr;
    EXPECT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    EXPECT_EQ(pCore->Init(32, kuAudioInit3dRightHanded), oEAudioResult::Ok);
    // A failed ASSERT inside the setup only leaves the setup function. The run and the release
    // below still happen, and the caller's peak checks then fail as well.
    a_fnSetup(pCore);
    oSAudioCapture::RunFrames(pCore, a_uFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    pCore->Release();
    return oCapture.Read();
}

oCAudioSound* oMixTestTone(oCAudioSystem* a_pCore, uint32_t a_uMode, float a_fAmplitude = 0.8f)
{
    // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void; on
    // failure the caller may get null. The tests do not release this sound themselves, they only
    // release the system it was made on.
    oCAudioSound* pSound = nullptr;
    EXPECT_EQ(a_pCore->CreateSoundFromPcm(oMakeTone(1000.0f, a_fAmplitude, 48000, 1, 48000), a_uMode, &pSound),
              oEAudioResult::Ok);
    return pSound;
}
} // namespace

TEST(AudioMix, DiskDriverIsTheOneDevice)
{
    oSAudioCapture oCapture("device");
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    int32_t iCount = 0;
    EXPECT_EQ(pCore->GetNumDrivers(&iCount), oEAudioResult::Ok);
    EXPECT_EQ(iCount, 1);
    char acName[128];
    EXPECT_EQ(pCore->GetDriverInfo(0, acName, 128, nullptr, nullptr, nullptr, nullptr), oEAudioResult::Ok);
    EXPECT_GT(std::strlen(acName), 0u);
    EXPECT_EQ(pCore->Init(16, 0), oEAudioResult::Ok);
    EXPECT_EQ(pCore->GetDeviceName(), acName);
    // Driver indices start at 0, so with one driver 1 is the first index out of range.
    EXPECT_EQ(pCore->SetDriver(1), oEAudioResult::OutputDriver);
    pCore->Release();
}

TEST(AudioMix, ChannelVolumePauseAndStopReachTheDevice)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fVolume;
        bool m_bPaused;
        float m_fPeak;
    };
    // The expected peak is the tone's 0.8 times the volume, so half volume gives 0.4. The mono
    // tone reaches both sides at that full level, with nothing taken off for being in the centre.
    const oSCase aCases[] = {{"full", 1.0f, false, 0.8f}, {"half", 0.5f, false, 0.4f}, {"paused", 1.0f, true, 0.0f}};
    const oSAudioPcm oTone = oMakeTone(1000.0f, 0.8f, 48000, 1, 100);
    for (const oSAudioCapture::oEPace ePace : {oSAudioCapture::oEPace::Fast, oSAudioCapture::oEPace::RealTime})
    {
        const bool bPaced = ePace == oSAudioCapture::oEPace::RealTime;
        const std::string sPace = bPaced ? " at real-time pace" : " at full speed";
        for (const oSCase& r : aCases)
        {
            const std::vector<float> af = oMixTestCapture(r.m_pName, [&r](oCAudioSystem* pCore) {
                oSAudioChannel oChannel;
                // The channel starts paused so that its volume is set before the first sample is
                // mixed. In the "paused" case the SetPaused call below keeps it that way, and
                // silence is expected.
                ASSERT_EQ(pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d), nullptr, true, &oChannel), oEAudioResult::Ok);
                oChannel.SetVolume(r.m_fVolume);
                oChannel.SetPaused(r.m_bPaused);
            }, s_uMixTestFrames, ePace);
            // A paused channel must still yield captured samples. Without this check an empty
            // capture would pass as silence.
            ASSERT_FALSE(af.empty()) << r.m_pName << sPace;
            EXPECT_NEAR(oAudioPeak(af, 0), r.m_fPeak, 0.01f) << r.m_pName << sPace;
            EXPECT_NEAR(oAudioPeak(af, 1), r.m_fPeak, 0.01f) << r.m_pName << sPace;
        }
        // The captured blocks come in order: the tone's first samples first.
        const std::vector<float> af = oMixTestCapture("order", [](oCAudioSystem* pCore) {
            pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d), nullptr, false, nullptr);
        }, s_uMixTestFrames, ePace);
        const std::vector<float> afLeft = oAudioSound(af, 0);
        ASSERT_GT(afLeft.size(), 100u) << sPace;
        // The comparison is shifted by one because a tone's first sample, at phase 0, is zero and
        // counts as silence before the sound. afLeft[0] is therefore the tone's sample 1. The loop
        // ends at 100 because the reference tone has just 100 samples.
        for (size_t i = 1; i < 100; ++i)
            EXPECT_NEAR(afLeft[i - 1], oTone.m_afSamples[i], 1e-6f) << i << sPace;
        // As a sound card plays it, the tone has no silence inside.
        if (bPaced)
            for (int iChannel = 0; iChannel < 2; ++iChannel)
            {
                const std::vector<float> afSpan = oAudioSoundSpan(af, iChannel);
                EXPECT_GT(afSpan.size(), 2 * kuAudioPeriodFrames) << iChannel;
                // At 48 kHz a 1 kHz cycle takes 48 samples, and a crossing can put one sample on
                // zero but never two in a row. Two silent samples together therefore mean a gap.
                EXPECT_LE(oAudioLongestSilence(afSpan), 1u) << iChannel;
            }
    }
}

// The gap check sees a gap: paused for four periods while the device plays
// at real-time pace, the tone has that much silence inside.
TEST(AudioMix, APauseInsideATonePlayedAtRealTimePaceIsAGap)
{
    oSAudioCapture oCapture("gap", oSAudioCapture::oEPace::RealTime);
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    ASSERT_EQ(pCore->Init(8, 0), oEAudioResult::Ok);
    oSAudioChannel oChannel;
    ASSERT_EQ(pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d), nullptr, false, &oChannel), oEAudioResult::Ok);
    oSAudioCapture::RunFrames(pCore, 4 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    oChannel.SetPaused(true);
    oSAudioCapture::RunFrames(pCore, 4 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    oChannel.SetPaused(false);
    oSAudioCapture::RunFrames(pCore, 8 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    pCore->Release();
    const std::vector<float> afSpan = oAudioSoundSpan(oCapture.Read(), 0);
    // Four periods are paused but three are enough to pass, which leaves a period of slack for
    // where the pause falls in the device's stream. The sound has to resume afterwards, or the
    // silence would be at the end and not inside the span.
    EXPECT_GE(oAudioLongestSilence(afSpan), 3 * kuAudioPeriodFrames);
}

TEST(AudioMix, StoppedChannelEndsItsSoundAndCallsBackInUpdate)
{
    oSAudioCapture oCapture("stop");
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    ASSERT_EQ(pCore->Init(8, 0), oEAudioResult::Ok);
    static int s_iEnds = 0;
    // The initialiser of a static runs once per process, so the count is set back here for a
    // repeated run of the test.
    s_iEnds = 0;
    oSAudioChannel oChannel;
    ASSERT_EQ(pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d), nullptr, false, &oChannel), oEAudioResult::Ok);
    oChannel.SetEndCallback([](oSAudioChannel, void*) { ++s_iEnds; });
    oSAudioCapture::RunFrames(pCore, 2 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    // The frames mixed up to the stop are the upper bound for the captured sound, checked at the
    // end.
    const uint64_t uPlayed = pCore->GetMixedFrames();
    EXPECT_EQ(oChannel.Stop(), oEAudioResult::Ok);
    // Stop does not call back itself. The end is queued and told by a later Update.
    EXPECT_EQ(s_iEnds, 0);
    bool bPlaying = true;
    // The handle dies with the stop, not with the callback, and IsPlaying writes false even though
    // it returns an error. Starting bPlaying at true shows that it was written.
    EXPECT_EQ(oChannel.IsPlaying(&bPlaying), oEAudioResult::InvalidHandle);
    EXPECT_FALSE(bPlaying);
    // Running on after the stop serves two checks: the callback must come exactly once over
    // several updates, and a sound that carried on would grow past uPlayed.
    oSAudioCapture::RunFrames(pCore, 4 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    EXPECT_EQ(s_iEnds, 1);
    pCore->Release();
    const std::vector<float> afLeft = oAudioSound(oCapture.Read(), 0);
    EXPECT_LE(afLeft.size(), uPlayed);
    EXPECT_GT(afLeft.size(), uPlayed / 2);
}

TEST(AudioMix, ThreeDChannelPansAndRollsOffLinearly)
{
    // The gain falls in a straight line from 1 at distance 1 to 0 at distance 11, that is (11 - d)
    // / 10. At 6 it is 0.5, so 0.8 becomes 0.4, and at 12 it stays at 0 and does not go negative.
    // Straight ahead both sides get the full distance gain; to one side the far ear gets nothing.
    struct oSCase
    {
        const char* m_pName;
        oSAudioVector m_vPosition;
        float m_fLeft;
        float m_fRight;
    };
    // Listener at the origin looking down -z, up +y (right-handed: +x is right).
    // Distances 1 to 11.
    const oSCase aCases[] = {
        {"left", {-1.0f, 0.0f, 0.0f}, 0.8f, 0.0f},
        {"right-half", {6.0f, 0.0f, 0.0f}, 0.0f, 0.4f},
        {"ahead-half", {0.0f, 0.0f, -6.0f}, 0.4f, 0.4f},
        {"past-max", {-12.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        const std::vector<float> af = oMixTestCapture(r.m_pName, [&r](oCAudioSystem* pCore) {
            const oSAudioVector vForward{0.0f, 0.0f, -1.0f}, vUp{0.0f, 1.0f, 0.0f};
            pCore->Set3dListenerAttributes(0, nullptr, nullptr, &vForward, &vUp);
            oSAudioChannel oChannel;
            ASSERT_EQ(pCore->PlaySound(oMixTestTone(pCore, kuAudioMode3d), nullptr, true, &oChannel), oEAudioResult::Ok);
            // Distances and position are set while the channel is still paused. Otherwise the
            // first period could be mixed with the default roll-off, and its peak would spoil the
            // measurement.
            oChannel.Set3dMinMaxDistance(1.0f, 11.0f);
            oChannel.Set3dAttributes(&r.m_vPosition, nullptr);
            oChannel.SetPaused(false);
        });
        EXPECT_NEAR(oAudioPeak(af, 0), r.m_fLeft, 0.01f) << r.m_pName;
        EXPECT_NEAR(oAudioPeak(af, 1), r.m_fRight, 0.01f) << r.m_pName;
    }
}

TEST(AudioMix, CompressorLowersALoudTone)
{
    const std::vector<float> af = oMixTestCapture("compressor", [](oCAudioSystem* pCore) {
        oCAudioDsp* pDsp = nullptr;
        ASSERT_EQ(pCore->CreateDspByType(oEAudioDspType::Compressor, &pDsp), oEAudioResult::Ok);
        oCAudioChannelGroup* pMaster = nullptr;
        pCore->GetMasterChannelGroup(&pMaster);
        ASSERT_EQ(pMaster->AddDsp(-1, pDsp), oEAudioResult::Ok);
        pDsp->SetParameterFloat(kiAudioCompressorThreshold, -20.0f);
        pDsp->SetParameterFloat(kiAudioCompressorRatio, 10.0f);
        pDsp->SetParameterFloat(kiAudioCompressorAttack, 1.0f);
        pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d, 1.0f), nullptr, false, nullptr);
    });
    const std::vector<float> afLeft = oAudioSound(af, 0);
    // Makes sure the last 2048 samples can be taken below without reaching back into the start of
    // the tone, where the compressor is still lowering its gain and the peak is higher.
    ASSERT_GT(afLeft.size(), 4096u);
    // After the attack: 0 dB in, 20 dB over a -20 dB threshold at 10:1 leaves -18 dB (0.126).
    float fPeak = 0.0f;
    for (size_t i = afLeft.size() - 2048; i < afLeft.size(); ++i)
        fPeak = std::max(fPeak, std::fabs(afLeft[i]));
    EXPECT_NEAR(fPeak, 0.126f, 0.03f);
}

TEST(AudioMix, FftFindsTheTonesBin)
{
    oSAudioCapture oCapture("fft");
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    ASSERT_EQ(pCore->Init(8, 0), oEAudioResult::Ok);
    oCAudioDsp* pFft = nullptr;
    ASSERT_EQ(pCore->CreateDspByType(oEAudioDspType::Fft, &pFft), oEAudioResult::Ok);
    oCAudioChannelGroup* pMaster = nullptr;
    pCore->GetMasterChannelGroup(&pMaster);
    pMaster->AddDsp(-1, pFft);
    void* pData = nullptr;
    ASSERT_EQ(pFft->GetParameterData(kiAudioFftSpectrumData, &pData, nullptr), oEAudioResult::Ok);
    // The spectrum can be asked for before anything has been mixed; it then has no channels.
    // Callers must look at the channel count before they use the spectrum pointers.
    EXPECT_EQ(static_cast<oSAudioFftData*>(pData)->m_iChannelCount, 0);
    pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d, 1.0f), nullptr, false, nullptr);
    oSAudioCapture::RunFrames(pCore, 4 * kuAudioPeriodFrames, [pCore] { EXPECT_EQ(pCore->Update(), oEAudioResult::Ok); });
    // The data is fetched again after mixing, and r is used only up to the Release below, since it
    // refers to data handed out by the DSP.
    ASSERT_EQ(pFft->GetParameterData(kiAudioFftSpectrumData, &pData, nullptr), oEAudioResult::Ok);
    const oSAudioFftData& r = *static_cast<oSAudioFftData*>(pData);
    ASSERT_EQ(r.m_iLength, 2048);
    ASSERT_EQ(r.m_iChannelCount, 2);
    // 1 kHz is bin 42.7 of 2048 at 48 kHz.
    int iBest = 0;
    // For a real signal the upper half of a 2048-point transform mirrors the lower one, so only
    // the first 1024 bins are searched.
    for (int k = 0; k < r.m_iLength / 2; ++k)
        if (r.m_apfSpectrum[0][k] > r.m_apfSpectrum[0][iBest])
            iBest = k;
    // The tone lies between two bins (1000 * 2048 / 48000 = 42.67) and its energy is shared by
    // both, so either may be the larger. Bin 200, checked below, stands for about 4.7 kHz, far
    // from the tone.
    EXPECT_TRUE(iBest == 42 || iBest == 43) << iBest;
    EXPECT_GT(r.m_apfSpectrum[0][iBest], 0.5f);
    EXPECT_LT(r.m_apfSpectrum[0][200], 0.01f);
    pCore->Release();
}

TEST(AudioMix, SoundGroupLimitFailsAndLowPriorityChannelsAreTaken)
{
    oSAudioCapture oCapture("limits");
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    // Only two channels, so the group limit and the lack of free slots can both be reached with a
    // few sounds.
    ASSERT_EQ(pCore->Init(2, 0), oEAudioResult::Ok);
    oCAudioSoundGroup* pGroup = nullptr;
    pCore->CreateSoundGroup("sound", &pGroup);
    pGroup->SetMaxAudible(1);
    oCAudioSound* pSound = oMixTestTone(pCore, kuAudioMode2d);
    pSound->SetSoundGroup(pGroup);
    oSAudioChannel oFirst, oSecond;
    EXPECT_EQ(pCore->PlaySound(pSound, nullptr, false, &oFirst), oEAudioResult::Ok);
    // The group is full although a channel is still free, so the start fails and the handle is
    // left null. Nothing is stopped to make room.
    EXPECT_EQ(pCore->PlaySound(pSound, nullptr, false, &oSecond), oEAudioResult::MaxAudible);
    EXPECT_TRUE(oSecond.IsNull());
    int32_t iPlaying = 0;
    pGroup->GetNumPlaying(&iPlaying);
    EXPECT_EQ(iPlaying, 1);
    // Two slots: a third sound takes the less important one.
    oCAudioSound* pOther = oMixTestTone(pCore, kuAudioMode2d);
    EXPECT_EQ(pCore->PlaySound(pOther, nullptr, false, &oSecond), oEAudioResult::Ok);
    // A higher number means less important. At 200 the first channel ranks below the new sound's
    // 10, so it is the one that is taken.
    oFirst.SetPriority(200);
    pOther->SetDefaults(48000.0f, 10);
    oSAudioChannel oThird;
    EXPECT_EQ(pCore->PlaySound(pOther, nullptr, false, &oThird), oEAudioResult::Ok);
    bool bPlaying = true;
    oFirst.IsPlaying(&bPlaying);
    EXPECT_FALSE(bPlaying);
    // New defaults apply to later starts, not to channels already playing. At 250 the new sound
    // ranks below both playing channels, so neither gives way and the start fails.
    pOther->SetDefaults(48000.0f, 250);
    EXPECT_EQ(pCore->PlaySound(pOther, nullptr, false, nullptr), oEAudioResult::NoChannels);
    pCore->Release();
}

TEST(AudioMix, PlayingCountsFollowStartsEndsAndGroupChanges)
{
    oSAudioCapture oCapture("counts");
    oCAudioSystem* pCore = nullptr;
    ASSERT_EQ(oCAudioSystem::Create(&pCore), oEAudioResult::Ok);
    ASSERT_EQ(pCore->Init(8, 0), oEAudioResult::Ok);
    oCAudioSoundGroup* pA = nullptr;
    oCAudioSoundGroup* pB = nullptr;
    pCore->CreateSoundGroup("a", &pA);
    pCore->CreateSoundGroup("b", &pB);
    oCAudioSound* pSound = oMixTestTone(pCore, kuAudioMode2d);
    pSound->SetSoundGroup(pA);
    oSAudioChannel aChannels[3];
    for (oSAudioChannel& rChannel : aChannels)
        ASSERT_EQ(pCore->PlaySound(pSound, nullptr, false, &rChannel), oEAudioResult::Ok);
    const auto Counts = [&] {
        // The counts start at -1, so a call that fails to write its result shows up in the
        // comparison. The order of the result is group A, group B, whole system.
        int32_t iA = -1, iB = -1, iAll = -1;
        pA->GetNumPlaying(&iA);
        pB->GetNumPlaying(&iB);
        pCore->GetChannelsPlaying(&iAll, nullptr);
        return std::vector<int32_t>{iA, iB, iAll};
    };
    EXPECT_EQ(Counts(), (std::vector<int32_t>{3, 0, 3}));
    // The counts drop with the stop itself; there is no Update in this test.
    aChannels[0].Stop();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{2, 0, 2}));
    // The sound moves to B while two of its channels play: they count there.
    pSound->SetSoundGroup(pB);
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 2, 2}));
    aChannels[1].Stop();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 1, 1}));
    // B goes: the channel plays on in no group, and ends without a count.
    pB->Release();
    // This channel's group has been released, so its end must neither count down in that group nor
    // in A, which the sound left earlier.
    aChannels[2].Stop();
    int32_t iA = -1, iAll = -1;
    pA->GetNumPlaying(&iA);
    pCore->GetChannelsPlaying(&iAll, nullptr);
    EXPECT_EQ(iA, 0);
    EXPECT_EQ(iAll, 0);
    pCore->Release();
}

namespace
{
// A bank with one bus, one VCA and a 2D event whose "Intensity" scales its volume.
std::string oStudioTestBank(const std::string& a_sName, const char* a_pEventPath = "event:/test/tone")
{
    // The process id and the name keep banks apart when tests run at the same time. Two banks that
    // live together need different names, or the second would overwrite the first.
    const std::string a_sFolder = "/tmp/korvel-audio-" + std::to_string(::getpid()) + "-" + a_sName + "/";
    ::mkdir(a_sFolder.c_str(), 0700);
    oSAudioPcm oTone = oMakeTone(1000.0f, 0.8f, 48000, 1, 48000);
    std::vector<uint8_t> aWav = oEncodeWav16(oTone);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a bank that names it is loaded.
    std::ofstream(a_sFolder + "tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(aWav.data()),
                                                                   static_cast<std::streamsize>(aWav.size()));
    oSAudioBank oBank;
    oBank.m_asBuses = {"bus:/SFX"};
    oBank.m_asVcas = {"vca:/SFX"};
    oSAudioBankEvent e;
    e.m_sPath = a_pEventPath;
    // Every bank made here carries this same id. A test with a single bank can look its event up
    // by it; one that loads two banks has to go by path.
    e.m_oGuid.m_uData1 = 7;
    e.m_sBus = "bus:/SFX";
    e.m_sVca = "vca:/SFX";
    // 0.05 s are 2400 frames at 48 kHz: long enough to catch the event while it is stopping, short
    // enough to end within a few periods.
    e.m_fFadeOut = 0.05f;
    e.m_aParameters.push_back({"Intensity", 0.0f, 100.0f, 100.0f, oEAudioParameterTarget::Volume});
    e.m_aSounds.push_back({"tone.wav", 1.0f, true});
    oBank.m_aEvents.push_back(e);
    std::string sPath = a_sFolder + "test.bank";
    std::ofstream(sPath) << oWriteAudioBank(oBank);
    return sPath;
}
void oStudioTestRemove(const std::string& a_sBank)
{
    // Keeps the path up to and including the last slash, so "/tmp/x/test.bank" gives "/tmp/x/".
    // Both files have to go first, as rmdir removes only an empty folder.
    const std::string sFolder = a_sBank.substr(0, a_sBank.rfind('/') + 1);
    std::remove(a_sBank.c_str());
    std::remove((sFolder + "tone.wav").c_str());
    ::rmdir(sFolder.c_str());
}
} // namespace

TEST(AudioStudio, BusMuteVcaAndParametersShapeTheEvent)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bMute;
        float m_fVca;
        float m_fIntensity;
        float m_fPeak;
    };
    // The expected peak is 0.8 * VCA volume * intensity / 100, or nothing when the bus is muted.
    // Intensity 50 thus gives 0.8 * 0.5 = 0.4, the same as a VCA at one half.
    const oSCase aCases[] = {{"plain", false, 1.0f, 100.0f, 0.8f},
                             {"muted", true, 1.0f, 100.0f, 0.0f},
                             {"vca", false, 0.5f, 100.0f, 0.4f},
                             {"intensity0", false, 1.0f, 0.0f, 0.0f},
                             {"intensity50", false, 1.0f, 50.0f, 0.4f}};
    for (const oSCase& r : aCases)
    {
        oSAudioCapture oCapture(r.m_pName);
        const std::string sBank = oStudioTestBank(r.m_pName);
        oCAudioStudioSystem* pStudio = nullptr;
        ASSERT_EQ(oCAudioStudioSystem::Create(&pStudio), oEAudioResult::Ok);
        ASSERT_EQ(pStudio->Initialize(64, 12, kuAudioInit3dRightHanded), oEAudioResult::Ok);
        oCAudioBank* pBank = nullptr;
        std::string sError;
        ASSERT_EQ(pStudio->LoadBankFile(sBank.c_str(), 0, &pBank, &sError), oEAudioResult::Ok) << sError;
        oCAudioBus* pBus = nullptr;
        // The bank spells this path "bus:/SFX", so the lookup must ignore case. The parameter
        // "intensity" below is found the same way.
        ASSERT_EQ(pStudio->GetBus("bus:/sfx", &pBus), oEAudioResult::Ok);
        pBus->SetMute(r.m_bMute);
        oCAudioVca* pVca = nullptr;
        ASSERT_EQ(pStudio->GetVca("vca:/SFX", &pVca), oEAudioResult::Ok);
        pVca->SetVolume(r.m_fVca);
        oCAudioEventDescription* pEvent = nullptr;
        ASSERT_EQ(pStudio->GetEvent("event:/test/tone", &pEvent), oEAudioResult::Ok);
        oCAudioEventInstance* pInstance = nullptr;
        ASSERT_EQ(pEvent->CreateInstance(&pInstance), oEAudioResult::Ok);
        EXPECT_EQ(pInstance->SetParameterByName("intensity", r.m_fIntensity), oEAudioResult::Ok);
        EXPECT_EQ(pInstance->SetParameterByName("Nothing", 1.0f), oEAudioResult::NotFound);
        // Mute, VCA and parameter are all set before the start. A peak is the highest sample of
        // the whole capture, so a single period at the old level would break the check.
        ASSERT_EQ(pInstance->Start(), oEAudioResult::Ok);
        oCAudioSystem* pCore = nullptr;
        pStudio->GetCoreSystem(&pCore);
        // The frames are counted on the core system, but the update goes through the studio, which
        // moves the events on and updates the core as part of it.
        oSAudioCapture::RunFrames(pCore, s_uMixTestFrames, [pStudio] { EXPECT_EQ(pStudio->Update(), oEAudioResult::Ok); });
        int32_t iTimeline = 0;
        pInstance->GetTimelinePosition(&iTimeline);
        // The timeline has to advance in the silent cases too: muting an event does not hold it
        // up.
        EXPECT_GE(iTimeline, 50) << r.m_pName;
        pStudio->Release();
        const std::vector<float> af = oCapture.Read();
        EXPECT_NEAR(oAudioPeak(af, 0), r.m_fPeak, 0.01f) << r.m_pName;
        oStudioTestRemove(sBank);
    }
}

TEST(AudioStudio, FadeOutStopCallsBackStoppedAndReleasedInstancesGo)
{
    oSAudioCapture oCapture("fade");
    const std::string sBank = oStudioTestBank("fade");
    oCAudioStudioSystem* pStudio = nullptr;
    ASSERT_EQ(oCAudioStudioSystem::Create(&pStudio), oEAudioResult::Ok);
    ASSERT_EQ(pStudio->Initialize(64, 12, 0), oEAudioResult::Ok);
    oCAudioBank* pBank = nullptr;
    ASSERT_EQ(pStudio->LoadBankFile(sBank.c_str(), 0, &pBank), oEAudioResult::Ok);
    // The same file a second time is refused while the first load is still in place.
    EXPECT_EQ(pStudio->LoadBankFile(sBank.c_str(), 0, &pBank), oEAudioResult::AlreadyLoaded);
    oCAudioEventDescription* pEvent = nullptr;
    oSAudioGuid oGuid;
    oGuid.m_uData1 = 7;
    ASSERT_EQ(pStudio->GetEventById(oGuid, &pEvent), oEAudioResult::Ok);
    oCAudioEventInstance* pInstance = nullptr;
    pEvent->CreateInstance(&pInstance);
    static std::vector<uint32_t> s_auTypes;
    s_auTypes.clear();
    pInstance->SetCallback([](uint32_t a_uType, oCAudioEventInstance*, void*) {
        s_auTypes.push_back(a_uType);
        return oEAudioResult::Ok;
    });
    pInstance->Start();
    oCAudioSystem* pCore = nullptr;
    pStudio->GetCoreSystem(&pCore);
    oSAudioCapture::RunFrames(pCore, 2 * kuAudioPeriodFrames, [pStudio] { EXPECT_EQ(pStudio->Update(), oEAudioResult::Ok); });
    pInstance->Stop(oEAudioStopMode::AllowFadeOut);
    oEAudioPlaybackState eState;
    pInstance->GetPlaybackState(&eState);
    EXPECT_EQ(eState, oEAudioPlaybackState::Stopping);
    // Gives up the instance while it is still fading. It has to live on until the fade ends and
    // its stopped notice is told, and only then leave the description's count.
    pInstance->Release();
    oSAudioCapture::RunFrames(pCore, 8 * kuAudioPeriodFrames, [pStudio] { EXPECT_EQ(pStudio->Update(), oEAudioResult::Ok); });
    // One more update after the run, so that a notice still queued by the last one is told before
    // the list is compared.
    EXPECT_EQ(pStudio->Update(), oEAudioResult::Ok);
    // Each notice comes once and in this order. The stopped one belongs to the end of the fade and
    // not to the call to Stop.
    EXPECT_EQ(s_auTypes, (std::vector<uint32_t>{kuAudioEventCallbackStarted, kuAudioEventCallbackStopped}));
    int32_t iInstances = -1;
    pEvent->GetInstanceCount(&iInstances);
    EXPECT_EQ(iInstances, 0);
    pStudio->Release();
    oStudioTestRemove(sBank);
}

namespace
{
// What the instance callbacks of the next test saw and what the first one does.
struct oSStudioCallbackLog
{
    enum class oEAct
    {
        FreeAndReplace, // unload the first instance's bank, create and start one from the other bank
        ReleaseStudio,  // release the whole studio system
    };
    oEAct m_eAct = oEAct::FreeAndReplace;
    oCAudioStudioSystem* m_pStudio = nullptr;
    oCAudioBank* m_pFirstBank = nullptr;
    oCAudioEventDescription* m_pOtherEvent = nullptr;
    oCAudioEventInstance* m_pReplacement = nullptr;
    // Only the first callback acts; later ones are just logged. Without this the replacement's own
    // callback would unload the first bank a second time.
    bool m_bActed = false;
    std::vector<std::pair<void*, uint32_t>> m_aSeen; // user data (the instance's name) and type
};
oSStudioCallbackLog s_oStudioCallbackLog;
// Instances are told apart by the address of such a variable, not by the letter in it.
char s_cReplacementName = 'R';

oEAudioResult oStudioLoggingCallback(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void*)
{
    oSStudioCallbackLog& rLog = s_oStudioCallbackLog;
    void* pName = nullptr;
    // The name is read and logged before anything else, because both actions below free this
    // instance. It is logged in place of the instance pointer, since a new instance may get the
    // same address and could not be told from the old one.
    a_pInstance->GetUserData(&pName);
    rLog.m_aSeen.emplace_back(pName, a_uType);
    if (rLog.m_bActed)
        return oEAudioResult::Ok;
    rLog.m_bActed = true;
    if (rLog.m_eAct == oSStudioCallbackLog::oEAct::ReleaseStudio)
    {
        // From here on neither the instance nor the studio may be used, so the callback returns at
        // once.
        rLog.m_pStudio->Release();
        return oEAudioResult::Ok;
    }
    rLog.m_pFirstBank->Unload(); // frees this instance: touch it no more
    // Made right after the free, the replacement likely takes the freed
    // instance's address (it does in a plain build; the sanitiser's
    // quarantine never reuses one at once).
    rLog.m_pOtherEvent->CreateInstance(&rLog.m_pReplacement);
    rLog.m_pReplacement->SetUserData(&s_cReplacementName);
    rLog.m_pReplacement->SetCallback(oStudioLoggingCallback);
    // Starting inside a callback queues a notice while the queue is being worked through. It has
    // to wait for the next update and not join the current one.
    rLog.m_pReplacement->Start();
    return oEAudioResult::Ok;
}
} // namespace

// Callbacks that free their instance and make a new one, or release the
// studio system, while later notices wait: a notice reaches only the instance
// it was queued for, and none is delivered once the system is gone.
TEST(AudioStudio, CallbacksMayFreeAndReplaceInstancesOrReleaseTheSystem)
{
    static char s_cFirst = 'F', s_cSecond = 'S';
    for (const auto eAct : {oSStudioCallbackLog::oEAct::FreeAndReplace, oSStudioCallbackLog::oEAct::ReleaseStudio})
    {
        const char* pCase = eAct == oSStudioCallbackLog::oEAct::FreeAndReplace ? "replace" : "release";
        const std::string sFirstBank = oStudioTestBank(std::string("first-") + pCase);
        const std::string sOtherBank = oStudioTestBank(std::string("other-") + pCase, "event:/test/other");
        oSStudioCallbackLog& rLog = s_oStudioCallbackLog;
        // The log outlives each pass, so it is set back in full. Otherwise m_bActed would still be
        // true and the second case would do nothing.
        rLog = oSStudioCallbackLog{};
        rLog.m_eAct = eAct;
        ASSERT_EQ(oCAudioStudioSystem::Create(&rLog.m_pStudio), oEAudioResult::Ok);
        oCAudioStudioSystem* pStudio = rLog.m_pStudio;
        oCAudioSystem* pCore = nullptr;
        pStudio->GetCoreSystem(&pCore);
        // The output is chosen before Initialize. No samples are checked here, so the test runs
        // without a device.
        pCore->SetOutput(oEAudioOutputType::NoSound);
        ASSERT_EQ(pStudio->Initialize(64, 0, 0), oEAudioResult::Ok);
        oCAudioBank* pOtherBank = nullptr;
        ASSERT_EQ(pStudio->LoadBankFile(sFirstBank.c_str(), 0, &rLog.m_pFirstBank), oEAudioResult::Ok);
        ASSERT_EQ(pStudio->LoadBankFile(sOtherBank.c_str(), 0, &pOtherBank), oEAudioResult::Ok);
        oCAudioEventDescription* pFirstEvent = nullptr;
        ASSERT_EQ(pStudio->GetEvent("event:/test/tone", &pFirstEvent), oEAudioResult::Ok);
        ASSERT_EQ(pStudio->GetEvent("event:/test/other", &rLog.m_pOtherEvent), oEAudioResult::Ok);
        // The first instance's started and stopped notices wait together, and
        // a second instance of the same bank waits behind them.
        oCAudioEventInstance* pFirst = nullptr;
        oCAudioEventInstance* pSecond = nullptr;
        pFirstEvent->CreateInstance(&pFirst);
        pFirstEvent->CreateInstance(&pSecond);
        pFirst->SetUserData(&s_cFirst);
        pSecond->SetUserData(&s_cSecond);
        pFirst->SetCallback(oStudioLoggingCallback);
        pSecond->SetCallback(oStudioLoggingCallback);
        // The queue now gets three notices in order: first started, first stopped, second started.
        // The callback for the first one acts while the other two wait.
        pFirst->Start();
        pFirst->Stop(oEAudioStopMode::Immediate);
        pSecond->Start();
        // A release says so: the system is gone.
        ASSERT_EQ(pStudio->Update(), eAct == oSStudioCallbackLog::oEAct::ReleaseStudio ? oEAudioResult::InvalidHandle
                                                                                      : oEAudioResult::Ok);
        // One notice is expected in both cases. Unloading the first bank frees both of its
        // instances and so drops their two waiting notices; releasing the studio drops everything.
        const std::vector<std::pair<void*, uint32_t>> aFirstUpdate{{&s_cFirst, kuAudioEventCallbackStarted}};
        EXPECT_EQ(rLog.m_aSeen, aFirstUpdate) << pCase;
        if (eAct == oSStudioCallbackLog::oEAct::FreeAndReplace)
        {
            // The replacement's own start is told at the next update, alone.
            rLog.m_aSeen.clear();
            ASSERT_EQ(pStudio->Update(), oEAudioResult::Ok);
            const std::vector<std::pair<void*, uint32_t>> aNextUpdate{{&s_cReplacementName, kuAudioEventCallbackStarted}};
            EXPECT_EQ(rLog.m_aSeen, aNextUpdate) << pCase;
            int32_t iCount = -1;
            rLog.m_pOtherEvent->GetInstanceCount(&iCount);
            EXPECT_EQ(iCount, 1);
            // Only here: in the other case the callback has already released the studio, and
            // pStudio must not be used again.
            pStudio->Release();
        }
        oStudioTestRemove(sFirstBank);
        oStudioTestRemove(sOtherBank);
    }
}

// Mended: the studio's update went on over its own lists after the core's
// update, in which a channel's end callback may have released the studio
// (the audio module shutting down from a music's end delegate).
TEST(AudioStudio, ACoreEndCallbackThatReleasesTheStudioEndsItsUpdate)
{
    // Static so that the end callback, which cannot capture, can reach and clear it.
    static oCAudioStudioSystem* s_pStudio = nullptr;
    ASSERT_EQ(oCAudioStudioSystem::Create(&s_pStudio), oEAudioResult::Ok);
    oCAudioSystem* pCore = nullptr;
    s_pStudio->GetCoreSystem(&pCore);
    pCore->SetOutput(oEAudioOutputType::NoSound);
    ASSERT_EQ(s_pStudio->Initialize(16, 0, 0), oEAudioResult::Ok);
    oSAudioChannel oChannel;
    ASSERT_EQ(pCore->PlaySound(oMixTestTone(pCore, kuAudioMode2d), nullptr, false, &oChannel), oEAudioResult::Ok);
    oChannel.SetEndCallback([](oSAudioChannel, void*) {
        s_pStudio->Release();
        s_pStudio = nullptr;
    });
    // The stop only queues the end. The callback, and with it the release, runs inside the Update
    // below.
    EXPECT_EQ(oChannel.Stop(), oEAudioResult::Ok);
    // The pointer is read before the call, so the callback may clear it meanwhile. The result is
    // the only way left to learn that the system is gone, as the object must not be asked any
    // more.
    EXPECT_EQ(s_pStudio->Update(), oEAudioResult::InvalidHandle);
    EXPECT_EQ(s_pStudio, nullptr);
}

namespace
{
// A system without a device and a mono 1 kHz tone (amplitude 0.8) on a
// paused 3D channel 5 m away along a_vPosition's direction, distances 1 to 100.
struct oSMix3dScope
{
    oCAudioSystem* m_pCore = nullptr;
    oSAudioChannel m_oChannel;
    // The channel is placed at a_vPosition itself, so its length sets the roll-off: at 1 m there
    // is none. A constructor cannot use ASSERT, hence the EXPECT checks.
    explicit oSMix3dScope(const oSAudioVector& a_vPosition)
    {
        oCAudioSystem::Create(&m_pCore);
        m_pCore->SetOutput(oEAudioOutputType::NoSound);
        EXPECT_EQ(m_pCore->Init(8, kuAudioInit3dRightHanded), oEAudioResult::Ok);
        const oSAudioVector vForward{0.0f, 0.0f, -1.0f}, vUp{0.0f, 1.0f, 0.0f};
        m_pCore->Set3dListenerAttributes(0, nullptr, nullptr, &vForward, &vUp);
        EXPECT_EQ(m_pCore->PlaySound(oMixTestTone(m_pCore, kuAudioMode3d), nullptr, true, &m_oChannel), oEAudioResult::Ok);
        m_oChannel.Set3dMinMaxDistance(1.0f, 100.0f);
        m_oChannel.Set3dAttributes(&a_vPosition, nullptr);
    }
    // Releasing here frees the system on every way out of a test, also when a check ends it early.
    ~oSMix3dScope() { m_pCore->Release(); }
    std::vector<float> Mix(uint32_t a_uPeriods)
    {
        // The sound is let go only now, so whatever a test sets after construction, such as speeds
        // or spread, holds from the first sample.
        m_oChannel.SetPaused(false);
        std::vector<float> af(size_t(a_uPeriods) * kuAudioPeriodFrames * 2);
        // The buffer is interleaved stereo, two floats per frame, and period i starts at i *
        // kuAudioPeriodFrames * 2. The mixer is called directly, without a device or an Update in
        // between.
        for (uint32_t i = 0; i < a_uPeriods; ++i)
            m_pCore->Mix(af.data() + size_t(i) * kuAudioPeriodFrames * 2, kuAudioPeriodFrames);
        return af;
    }
};

// Sign changes of the left channel.
uint32_t oMixZeroCrossings(const std::vector<float>& a_raf)
{
    uint32_t u = 0;
    // Steps over the left samples only, comparing each with the one a frame before. Zero counts as
    // not negative, so -0.1, 0, 0.1 is one change and not two. A buffer with fewer than two frames
    // gives 0.
    for (size_t i = 2; i < a_raf.size(); i += 2)
        u += (a_raf[i - 2] < 0.0f) != (a_raf[i] < 0.0f) ? 1 : 0;
    return u;
}
} // namespace

TEST(AudioMix, DopplerShiftsA3dChannelByTheSpeedsAlongTheLine)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fScale;
        oSAudioVector m_vSource, m_vListener;
        // The pitch factor is (340 + listener speed towards the source) / (340 - source speed
        // towards the listener). At 34 m/s an approaching source gives 340 / 306 = 1.11. The scale
        // multiplies the speeds, so 2 makes it 68 m/s and 340 / 272 = 1.25, and 0 turns the effect
        // off.
        double m_dRatio;
    };
    // The source is 5 m ahead (-z); 34 m/s is a tenth of the speed of sound.
    const oSCase aCases[] = {
        {"still", 1.0f, {}, {}, 1.0},
        {"source-approaches", 1.0f, {0.0f, 0.0f, 34.0f}, {}, 340.0 / 306.0},
        {"source-recedes", 1.0f, {0.0f, 0.0f, -34.0f}, {}, 340.0 / 374.0},
        {"listener-approaches", 1.0f, {}, {0.0f, 0.0f, -34.0f}, 374.0 / 340.0},
        {"sideways", 1.0f, {34.0f, 0.0f, 0.0f}, {}, 1.0},
        {"scale-0", 0.0f, {0.0f, 0.0f, 34.0f}, {}, 1.0},
        {"scale-2", 2.0f, {0.0f, 0.0f, 34.0f}, {}, 340.0 / 272.0},
    };
    for (const oSCase& r : aCases)
    {
        oSMix3dScope oScope({0.0f, 0.0f, -5.0f});
        oScope.m_pCore->Set3dSettings(r.m_fScale, 1.0f, 1.0f);
        // Only the speeds are passed here and in the next call; the directions and the position
        // set by the scope must stay as they are.
        oScope.m_pCore->Set3dListenerAttributes(0, nullptr, &r.m_vListener, nullptr, nullptr);
        oScope.m_oChannel.Set3dAttributes(nullptr, &r.m_vSource);
        // 20 periods (0.43 s) of a 1 kHz tone: 2 crossings per cycle.
        const double dExpected = 2.0 * 1000.0 * r.m_dRatio * 20 * kuAudioPeriodFrames / kuAudioMixRate;
        // The steady tone gives about 850 crossings and the approaching one about 950, so a
        // tolerance of 3 keeps the cases well apart.
        EXPECT_NEAR(oMixZeroCrossings(oScope.Mix(20)), dExpected, 3.0) << r.m_pName;
    }
}

TEST(AudioMix, SpreadWidensA3dSourceTowardsTheCentre)
{
    // A source on the right (+x, 1 m: no roll-off): spread 0 is heard only on
    // the right; over an arc its pan is sin(a) * sinc(spread / 2).
    struct oSCase
    {
        float m_fSpread;
        float m_fLeft;
    };
    // At 180 degrees sinc(90 degrees) is 2 / pi = 0.637, so the left side gets 0.8 * (1 - 0.637) =
    // 0.29. At 360 degrees the pan is 0 and the source is heard equally on both sides.
    const oSCase aCases[] = {{0.0f, 0.0f}, {180.0f, 0.8f * (1.0f - 2.0f / 3.14159265f)}, {360.0f, 0.8f}};
    for (const oSCase& r : aCases)
    {
        oSMix3dScope oScope({1.0f, 0.0f, 0.0f});
        EXPECT_EQ(oScope.m_oChannel.Set3dSpread(r.m_fSpread), oEAudioResult::Ok);
        const std::vector<float> af = oScope.Mix(4);
        EXPECT_NEAR(oAudioPeak(af, 0), r.m_fLeft, 0.01f) << r.m_fSpread;
        // The right side stays at full level for every spread. Panning lowers only the far side,
        // so widening a source raises the left and takes nothing from the right.
        EXPECT_NEAR(oAudioPeak(af, 1), 0.8f, 0.01f) << r.m_fSpread;
    }
    oSMix3dScope oScope({1.0f, 0.0f, 0.0f});
    // 360 is the last valid spread, as the table above shows; anything beyond a full circle is
    // refused and not clamped.
    EXPECT_EQ(oScope.m_oChannel.Set3dSpread(361.0f), oEAudioResult::InvalidParam);
}

TEST(AudioMix, MemoryStatisticsFollowSoundSamples)
{
    oCAudioSystem* pCore = nullptr;
    oCAudioSystem::Create(&pCore);
    int32_t iBefore = 0, iMaxBefore = 0;
    ASSERT_EQ(oAudioMemoryGetStats(&iBefore, &iMaxBefore, false), oEAudioResult::Ok);
    oCAudioSound* pSound = nullptr;
    // The sound is created on a system that was never initialised: holding samples needs no
    // device.
    ASSERT_EQ(pCore->CreateSoundFromPcm(oMakeTone(1000.0f, 0.5f, 48000, 1, 48000), 0, &pSound), oEAudioResult::Ok);
    int32_t iWith = 0, iMaxWith = 0;
    oAudioMemoryGetStats(&iWith, &iMaxWith, true);
    // The figure is compared with the one from before, as it may include memory held elsewhere.
    // The difference is exactly 192000 bytes, so nothing but the samples themselves is counted.
    EXPECT_EQ(iWith - iBefore, 48000 * 4); // one second of mono floats
    EXPECT_GE(iMaxWith, iWith);
    pSound->Release();
    int32_t iAfter = 0, iMaxAfter = 0;
    // Either result may be left out by passing null, so the two are read in separate calls.
    oAudioMemoryGetStats(&iAfter, nullptr, false);
    oAudioMemoryGetStats(nullptr, &iMaxAfter, false);
    EXPECT_EQ(iAfter, iBefore);
    // Releasing the sound lowers the current figure but not the peak.
    EXPECT_EQ(iMaxAfter, iMaxWith);
    pCore->Release();
}

TEST(AudioMix, ReverbLeavesATailAfterTheSoundEnds)
{
    // A 0.1 s burst; the energy of the mix from 0.2 s to 0.7 s (the burst and
    // the pre-delay long over) is the reverb's tail alone.
    struct oSCase
    {
        const char* m_pName;
        float m_fWet, m_fDecay;
    };
    const oSCase aCases[] = {{"off", -80.0f, 1500.0f}, {"short", 0.0f, 300.0f}, {"long", 0.0f, 3000.0f}};
    // The tails are kept and compared after the loop, because the last check sets one case against
    // another.
    double adTail[3] = {};
    for (int c = 0; c < 3; ++c)
    {
        oCAudioSystem* pCore = nullptr;
        oCAudioSystem::Create(&pCore);
        pCore->SetOutput(oEAudioOutputType::NoSound);
        ASSERT_EQ(pCore->Init(8, 0), oEAudioResult::Ok);
        oSAudioReverbProperties oProperties;
        oProperties.m_fWetLevel = aCases[c].m_fWet;
        oProperties.m_fDecayTime = aCases[c].m_fDecay;
        ASSERT_EQ(pCore->SetReverbProperties(0, &oProperties), oEAudioResult::Ok);
        oCAudioSound* pSound = nullptr;
        pCore->CreateSoundFromPcm(oMakeTone(700.0f, 0.5f, 48000, 1, 4800), kuAudioMode2d, &pSound);
        pCore->PlaySound(pSound, nullptr, false, nullptr);
        std::vector<float> af(size_t(kuAudioPeriodFrames) * 2);
        // 48000 * 7 / 10 is 33600 frames, or 0.7 s. uFrame is the first frame of the period being
        // mixed, so time moves on in whole periods.
        for (uint32_t uFrame = 0; uFrame < 48000 * 7 / 10; uFrame += kuAudioPeriodFrames)
        {
            pCore->Mix(af.data(), kuAudioPeriodFrames);
            // Blocks that begin before frame 9600 (0.2 s) are mixed but add nothing. The burst
            // itself ends at frame 4800, so no direct sound gets into the sum.
            for (size_t i = 0; i < af.size() && uFrame >= 48000 / 5; ++i)
                adTail[c] += double(af[i]) * af[i];
        }
        pCore->Release();
    }
    // Exactly zero: at this wet level the reverb must add nothing at all, not just something too
    // quiet to hear.
    EXPECT_EQ(adTail[0], 0.0);
    EXPECT_GT(adTail[1], 0.0);
    EXPECT_GT(adTail[2], 10.0 * adTail[1]); // a longer decay rings on
}

namespace
{
// What the first end callback of an update does.
enum class oEEndAct
{
    Nothing,
    StopAnother,    // a channel still playing: its end waits for the next update
    StartOnItsSlot, // a new sound on the ended channel's slot (another channel)
    Close,          // the ends not yet told are dropped
    Release,        // the system goes
};

struct oSEndWalkLog
{
    oEEndAct m_eAct = oEEndAct::Nothing;
    oCAudioSystem* m_pCore = nullptr;
    oCAudioSound* m_pSound = nullptr;
    // The fourth channel, the one still playing when the first three have been stopped.
    oSAudioChannel m_oPlaying;
    oSAudioChannel m_oStarted;
    std::vector<int> m_aiTold;
    bool m_bActed = false;
};
oSEndWalkLog s_oEndWalkLog;
// Names 1 to 4 go to the channels in the order they are started, and 5 to the one started from
// inside a callback. If a 5 is ever told, the new channel was taken for the old one on its slot.
int s_aiEndNames[5] = {1, 2, 3, 4, 5};

void oEndWalkCallback(oSAudioChannel a_oChannel, void* a_pUserData)
{
    oSEndWalkLog& rLog = s_oEndWalkLog;
    bool bPlaying = true;
    // An ended channel's handle is already invalid in its own callback. It still carries the slot
    // index, which the case below relies on.
    EXPECT_EQ(a_oChannel.IsPlaying(&bPlaying), oEAudioResult::InvalidHandle) << "an ended channel";
    // Logged before acting, since the action may release the system.
    rLog.m_aiTold.push_back(*static_cast<int*>(a_pUserData));
    if (rLog.m_bActed)
        return;
    rLog.m_bActed = true;
    switch (rLog.m_eAct)
    {
    case oEEndAct::Nothing: break;
    // This adds an end to the queue while the update is working through it. It must be told by the
    // next update, not by this one.
    case oEEndAct::StopAnother: EXPECT_EQ(rLog.m_oPlaying.Stop(), oEAudioResult::Ok); break;
    case oEEndAct::StartOnItsSlot:
        EXPECT_EQ(rLog.m_pCore->PlaySound(rLog.m_pSound, nullptr, false, &rLog.m_oStarted), oEAudioResult::Ok);
        // Before its own callback runs the slot is already free, and the new sound takes it. Index
        // alone therefore does not identify a channel.
        EXPECT_EQ(rLog.m_oStarted.m_uIndex, a_oChannel.m_uIndex);
        rLog.m_oStarted.SetEndCallback(&oEndWalkCallback);
        rLog.m_oStarted.SetUserData(&s_aiEndNames[4]);
        break;
    case oEEndAct::Close: EXPECT_EQ(rLog.m_pCore->Close(), oEAudioResult::Ok); break;
    case oEEndAct::Release:
        rLog.m_pCore->Release();
        // Clearing the pointer tells the test that the system is gone and must be neither updated
        // nor released again.
        rLog.m_pCore = nullptr;
        break;
    }
}

oEAudioResult oEndWalkDeviceLost(oCAudioSystem* a_pSystem, uint32_t, void*)
{
    // 0 is the name of no channel, so in the log it can only mean the device-lost notice.
    s_oEndWalkLog.m_aiTold.push_back(0);
    a_pSystem->Release();
    s_oEndWalkLog.m_pCore = nullptr;
    return oEAudioResult::Ok;
}

// A device that is lost from the start.
bool oLostDeviceInit() { return true; }
void oLostDeviceQuit() {}
int oLostDeviceCount() { return 1; }
const char* oLostDeviceName(int) { return "gone"; }
// Opening and queueing succeed, so Init works as usual. The loss is reported only by
// oLostDeviceLost and so comes up in an Update.
uint32_t oLostDeviceOpen(const char*, int, int, int) { return 3; }
void oLostDeviceClose(uint32_t) {}
bool oLostDeviceQueue(uint32_t, const void*, uint32_t) { return true; }
uint32_t oLostDeviceQueued(uint32_t) { return 0; }
bool oLostDeviceLost(uint32_t) { return true; }
} // namespace

// Mended: the ends were told from a list taken first with nothing standing
// on the system, so a callback that released it had the later callbacks
// read it freed (and the device-lost callback's release had the update
// write to it), and ends went on being told after a Close.
TEST(AudioMix, EndCallbacksChangingTheChannelsOrTheSystemKeepTheUpdateOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEEndAct m_eAct;
        std::vector<int> m_aiFirst; // told by the update
        oEAudioResult m_eFirst;
        std::vector<int> m_aiNext; // told by the next one
    };
    const oSCase aCases[] = {
        {"nothing", oEEndAct::Nothing, {1, 2, 3}, oEAudioResult::Ok, {}},
        {"stop another", oEEndAct::StopAnother, {1, 2, 3}, oEAudioResult::Ok, {4}},
        {"start on its slot", oEEndAct::StartOnItsSlot, {1, 2, 3}, oEAudioResult::Ok, {}},
        {"close", oEEndAct::Close, {1}, oEAudioResult::Ok, {}},
        {"release", oEEndAct::Release, {1}, oEAudioResult::InvalidHandle, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSEndWalkLog& rLog = s_oEndWalkLog;
        // Clears the previous pass, above all m_bActed, without which the callback would act in
        // the first case only.
        rLog = oSEndWalkLog{};
        rLog.m_eAct = rCase.m_eAct;
        ASSERT_EQ(oCAudioSystem::Create(&rLog.m_pCore), oEAudioResult::Ok);
        rLog.m_pCore->SetOutput(oEAudioOutputType::NoSound);
        ASSERT_EQ(rLog.m_pCore->Init(8, 0), oEAudioResult::Ok);
        rLog.m_pSound = oMixTestTone(rLog.m_pCore, kuAudioMode2d);
        oSAudioChannel aoChannels[4];
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_EQ(rLog.m_pCore->PlaySound(rLog.m_pSound, nullptr, false, &aoChannels[i]), oEAudioResult::Ok);
            aoChannels[i].SetEndCallback(&oEndWalkCallback);
            aoChannels[i].SetUserData(&s_aiEndNames[i]);
        }
        rLog.m_oPlaying = aoChannels[3];
        // Stopping the first three queues their ends in the order 1, 2, 3; the fourth plays on. No
        // callback has run yet when Update is called.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(aoChannels[i].Stop(), oEAudioResult::Ok);
        EXPECT_EQ(rLog.m_pCore->Update(), rCase.m_eFirst);
        EXPECT_EQ(rLog.m_aiTold, rCase.m_aiFirst);
        // The callback has released the system, so there is no next update to check and nothing
        // left to release.
        if (rLog.m_pCore == nullptr)
            continue;
        // A closed system has to be initialised again before it can be updated. The update that
        // follows shows that the ends dropped by Close, and the fourth channel that was playing
        // then, are not told later.
        if (rCase.m_eAct == oEEndAct::Close)
            ASSERT_EQ(rLog.m_pCore->Init(8, 0), oEAudioResult::Ok);
        bool bPlaying = false;
        if (rCase.m_eAct == oEEndAct::StartOnItsSlot)
        {
            // The two handles share a slot but must not compare equal. Otherwise an old handle
            // could stop or change a sound it was never given for.
            EXPECT_FALSE(rLog.m_oStarted == aoChannels[0]) << "another channel on the slot";
            EXPECT_EQ(rLog.m_oStarted.IsPlaying(&bPlaying), oEAudioResult::Ok);
            EXPECT_TRUE(bPlaying);
        }
        rLog.m_aiTold.clear();
        EXPECT_EQ(rLog.m_pCore->Update(), oEAudioResult::Ok);
        // The fourth name turns up here only if the callback stopped that channel. In the other
        // cases a second update must repeat nothing.
        EXPECT_EQ(rLog.m_aiTold, rCase.m_aiNext);
        rLog.m_pCore->Release();
    }

    // The device-lost callback releases the system: nothing more is told.
    oSAudioOutputBackend oLost{&oLostDeviceInit,  &oLostDeviceQuit,   &oLostDeviceCount,
                               &oLostDeviceName,  &oLostDeviceOpen,   &oLostDeviceClose,
                               &oLostDeviceQueue, &oLostDeviceQueued, &oLostDeviceLost,
                               kuAudioVersion};
    // The backend is shared by all systems and this one is a local variable, so the old one is
    // kept and put back before the function ends.
    const oSAudioOutputBackend* pOld = oSetAudioOutputBackend(&oLost);
    oSEndWalkLog& rLog = s_oEndWalkLog;
    rLog = oSEndWalkLog{};
    ASSERT_EQ(oCAudioSystem::Create(&rLog.m_pCore), oEAudioResult::Ok);
    ASSERT_EQ(rLog.m_pCore->Init(8, 0), oEAudioResult::Ok);
    rLog.m_pCore->SetCallback(&oEndWalkDeviceLost, kuAudioSystemCallbackDeviceLost);
    oSAudioChannel oChannel;
    ASSERT_EQ(rLog.m_pCore->PlaySound(oMixTestTone(rLog.m_pCore, kuAudioMode2d), nullptr, false, &oChannel),
              oEAudioResult::Ok);
    oChannel.SetEndCallback(&oEndWalkCallback);
    oChannel.SetUserData(&s_aiEndNames[0]);
    // Queues an end that is still waiting when Update finds the device lost.
    EXPECT_EQ(oChannel.Stop(), oEAudioResult::Ok);
    EXPECT_EQ(rLog.m_pCore->Update(), oEAudioResult::InvalidHandle);
    // The lost device is told before the channel's end, and the release in that callback drops the
    // end. Were the order reversed, the log would start with 1.
    EXPECT_EQ(rLog.m_aiTold, std::vector<int>{0});
    EXPECT_EQ(rLog.m_pCore, nullptr);
    oSetAudioOutputBackend(pOld);
}
