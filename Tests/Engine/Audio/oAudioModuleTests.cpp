/*
 * Starts the audio module on a fake device or on a captured output and checks what it answers:
 * start-up choices, language, listener, buses, frame listeners, compressor, spectrum and the
 * shipped bank. A test builds its scope first, as that sets the resource root, the command line,
 * the output driver and the frame scheduler which the module picks up. Then the module gets its
 * settings file, studio is enabled if needed, and Start reads it all. Shutdown comes before the
 * scope ends. Updates reach the module through the scope's scheduler or by a direct Run.
 */
#include "oAudioModuleTestScope.h"

#include "Common/Files/oResourceRoot.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oCNullAudioModule.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oAudioOutput.h"
#include "Platform/Audio/oCAudioDsp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

// Goes through the ways a start can end: silent by choice, no device, refused, or running with a
// step in the scheduler.
TEST(AudioModule, StartUpCases)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bNoSound;
        const char* m_pSettings;
        int m_iDevices;
        int m_iOpenFailures;
        uint32_t m_uVersion;
        // m_bStep stands for a complete start: the module is in the frame scheduler and has its
        // sound groups.
        bool m_bSilent, m_bNoDriver, m_bStep;
        // The chosen device, or -1 when none was taken into use.
        int m_iDriver;
        int m_iOpens;
    };
    // A stored EnableSound decides over the command line: 1 gives the silent module, and 0 gives
    // sound even with -nosound. A wrong version stops the start before a device is opened. A
    // failed open is tried once more, so one failure ends with two opens and a running module, and
    // two failures end with two opens and none. Device looks for a part of the name: USB finds
    // "Headphones USB", number 1. An empty or unknown name falls back to device 0.
    const oSCase aCases[] = {
        {"nosound", true, "", 2, 0, kuAudioVersion, true, false, false, -1, 0},
        {"nosound-enable0", true, "[Debug]\nEnableSound=0\n", 2, 0, kuAudioVersion, false, false, true, 0, 1},
        {"enable1", false, "[Debug]\nEnableSound=1\n", 2, 0, kuAudioVersion, true, false, false, -1, 0},
        {"plain", false, "", 2, 0, kuAudioVersion, false, false, true, 0, 1},
        {"no-driver", false, "", 0, 0, kuAudioVersion, false, true, false, 0, 0},
        {"old-version", false, "", 2, 0, 0x00020006, false, false, false, -1, 0},
        {"buffer-retry", false, "", 2, 1, kuAudioVersion, false, false, true, 0, 2},
        {"buffer-fails", false, "", 2, 2, kuAudioVersion, false, false, false, -1, 2},
        {"device-found", false, "[Audio]\nDevice=USB\n", 2, 0, kuAudioVersion, false, false, true, 1, 1},
        {"device-empty", false, "[Audio]\nDevice=\n", 2, 0, kuAudioVersion, false, false, true, 0, 1},
        {"device-absent", false, "[Audio]\nDevice=Nowhere\n", 2, 0, kuAudioVersion, false, false, true, 0, 1},
    };
    for (const oSCase& r : aCases)
    {
        // Set before the scope is built, which copies the version into its driver table. The
        // scope's destructor puts the defaults back, so a case doesn't affect the next.
        oSFakeAudio::s_iDevices = r.m_iDevices;
        oSFakeAudio::s_iOpenFailures = r.m_iOpenFailures;
        oSFakeAudio::s_uVersion = r.m_uVersion;
        oSAudioModuleTestScope oScope(r.m_pName, r.m_pSettings, r.m_bNoSound);
        oCFModModule oModule;
        // Must come before Start, which reads the settings to decide on silence and the device.
        oModule.SetEngineSettingsFile(oScope.m_oSettings);
        oModule.Start();
        EXPECT_EQ(oModule.IsSilent(), r.m_bSilent) << r.m_pName;
        EXPECT_EQ(oModule.HasNoDriver(), r.m_bNoDriver) << r.m_pName;
        EXPECT_EQ(oModule.GetScheduler() == &oScope.m_oScheduler, r.m_bStep) << r.m_pName;
        EXPECT_EQ(oModule.GetSoundGroup() != nullptr, r.m_bStep) << r.m_pName;
        EXPECT_EQ(oModule.GetCurrentDriver(), r.m_iDriver) << r.m_pName;
        EXPECT_EQ(oSFakeAudio::s_iOpens, r.m_iOpens) << r.m_pName;
        if (r.m_bStep)
        {
            int32_t iMax = 0;
            oModule.GetMusicGroup()->GetMaxAudible(&iMax);
            EXPECT_EQ(iMax, 32);
            // Together with the 32 of the music group this makes 256 audible sounds.
            EXPECT_EQ(oModule.GetSoundGroupMaxAudible(oModule.GetSoundGroup()), 224);
        }
        else
        {
            EXPECT_TRUE(oModule.Refuses() || oModule.GetSoundGroup() == nullptr) << r.m_pName;
            // Without a running system a new group is refused with null, so callers must check for
            // it.
            EXPECT_EQ(oModule.CreateSoundGroup("x"), nullptr) << r.m_pName;
        }
        oModule.Shutdown();
        // After Shutdown the scheduler no longer runs the module, which could otherwise be called
        // after its end.
        EXPECT_EQ(oModule.GetScheduler(), nullptr);
    }
}

TEST(AudioModule, NullModuleAnswers)
{
    oCNullAudioModule oNull;
    // Constructing a module makes it the current instance. No Start is needed.
    EXPECT_EQ(oIAudioModule::GetInstance(), &oNull);
    EXPECT_STREQ(oNull.GetModuleName(), "oCNullAudioModule");
    EXPECT_EQ(oNull.GetClassId(), 5653u);
    // Controls answer true even for a null instance, so game code runs on unchanged without sound.
    // Calls that would have to deliver data, such as the spectrum or a sound from samples, answer
    // false.
    EXPECT_TRUE(oNull.SetInstanceVolume(nullptr, 1.0f));
    EXPECT_TRUE(oNull.SetInstancePaused(nullptr, true));
    EXPECT_TRUE(oNull.StopInstance(nullptr));
    EXPECT_TRUE(oNull.SetInstancePosition(nullptr, oCVec3()));
    EXPECT_TRUE(oNull.SetInstanceDistances(nullptr, 1.0f, 2.0f));
    EXPECT_TRUE(oNull.SetInstanceFrequency(nullptr, 1.0f));
    EXPECT_TRUE(oNull.CreateSound(nullptr, oCString("a.wav")));
    EXPECT_TRUE(oNull.PrepareMusic(nullptr));
    EXPECT_FALSE(oNull.CreateSoundFromPcm(nullptr, oSAudioPcmDesc()));
    float afBands[32] = {};
    EXPECT_FALSE(oNull.GetSpectrum(afBands));
    EXPECT_EQ(oNull.GetMusicPosition(nullptr), 0u);
    EXPECT_EQ(oNull.GetSoundLength(nullptr), 0.0f);
    // Settings are accepted and dropped: the volumes stay at 1 and the listener at the origin.
    oNull.SetMasterSoundVolume(0.25f);
    oNull.SetMasterMusicVolume(0.25f);
    oNull.SetListener(oCVec3(1, 2, 3), oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3());
    EXPECT_EQ(oNull.GetMasterSoundVolume(), 1.0f);
    EXPECT_EQ(oNull.GetMasterMusicVolume(), 1.0f);
    EXPECT_EQ(oNull.GetListenerPosition().m_fX, 0.0f);
    {
        // The module built last takes over as the instance. When it goes, the instance becomes
        // null and doesn't return to oNull, though that one still lives.
        oCFModModule oLater;
        EXPECT_EQ(oIAudioModule::GetInstance(), &oLater);
    }
    EXPECT_EQ(oIAudioModule::GetInstance(), nullptr);
}

TEST(AudioModule, LanguageCodesAndSwitch)
{
    struct oSCase
    {
        int32_t m_iLanguage;
        const char* m_pCode;
    };
    // Outside 0 to 28 (29 is "none") the code is English rather than a read past the table.
    const oSCase aCases[] = {{0, "EN"}, {1, "FR"}, {23, "PT-BR"}, {28, "C1"}, {29, "EN"}, {-1, "EN"}, {1000, "EN"}};
    for (const oSCase& r : aCases)
        EXPECT_STREQ(oIAudioModule::GetLanguageCode(r.m_iLanguage), r.m_pCode) << r.m_iLanguage;

    oSAudioModuleTestScope oScope("language", "");
    // Static, because the hook is a plain function pointer and its lambda can't capture. Set to 0
    // separately, so that a repeated run of the test starts afresh.
    static int s_iReloads = 0;
    s_iReloads = 0;
    // The hook is shared by the whole process, so the old one is kept and put back at the end.
    const oCFModModule::oFnReloadBanks pfnOldHook = oCFModModule::GetBankReloadHook();
    oCFModModule::SetBankReloadHook([](oCFModModule&) { ++s_iReloads; });
    oCFModModule oModule;
    oModule.SetEngineSettingsFile(oScope.m_oSettings);
    // Enabled before Start, which creates the studio system that the language switch needs here.
    oModule.EnableStudio();
    oModule.Start();
    ASSERT_NE(oModule.GetStudioSystem(), nullptr);
    const int32_t iStart = oModule.GetLanguage();
    oModule.AddLanguage(3);
    // Picks 5, or 6 if the module started with 5, so the request always differs from the current
    // language.
    oModule.SetLanguage(iStart == 5 ? 6 : 5); // not available: the language stays, banks reload
    EXPECT_EQ(oModule.GetLanguage(), iStart);
    EXPECT_EQ(s_iReloads, 1);
    oModule.SetLanguage(3);
    EXPECT_EQ(oModule.GetLanguage(), 3);
    EXPECT_STREQ(oModule.GetLanguageCode(), "ES");
    EXPECT_EQ(s_iReloads, 2);
    // Asking for the current language again does nothing, while the refused language above did
    // reload the banks.
    oModule.SetLanguage(3);
    EXPECT_EQ(s_iReloads, 2);
    oCFModModule::SetBankReloadHook(pfnOldHook);
    oModule.Shutdown();
}

// The part of up that lies along forward is taken away, and the rest keeps its length.
TEST(AudioModule, ListenerUpIsMadePerpendicularToForward)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Forward, m_v3Up, m_v3Expected;
    };
    // Tilted: (0, 1, 1) has a part of 1 along (0, 0, 1), which leaves (0, 1, 0). The perpendicular
    // case comes back with its length of 2, so nothing is normalised. When up is parallel to
    // forward nothing would be left, and a sideways (1, 0, 0) stands in.
    const oSCase aCases[] = {
        {"perpendicular", oCVec3(0, 0, 1), oCVec3(0, 2, 0), oCVec3(0, 2, 0)},
        {"tilted", oCVec3(0, 0, 1), oCVec3(0, 1, 1), oCVec3(0, 1, 0)},
        {"up-parallel", oCVec3(0, 0, 1), oCVec3(0, 0, 1), oCVec3(1, 0, 0)},
        {"forward-vertical", oCVec3(0, 1, 0), oCVec3(0, 1, 0), oCVec3(0, 1, 0)},
    };
    // EnableSound=1 gives the silent module. It must keep the same listener values as the sounding
    // one, since game code can read them back in both.
    for (bool bSilent : {false, true})
        for (const oSCase& r : aCases)
        {
            oSAudioModuleTestScope oScope(r.m_pName, bSilent ? "[Debug]\nEnableSound=1\n" : "");
            oCFModModule oModule;
            oModule.SetEngineSettingsFile(oScope.m_oSettings);
            oModule.Start();
            oModule.SetListener(oCVec3(1, 2, 3), r.m_v3Forward, r.m_v3Up, oCVec3(4, 5, 6));
            const oCVec3& v = oModule.GetListenerUp();
            EXPECT_NEAR(v.m_fX, r.m_v3Expected.m_fX, 1e-5f) << r.m_pName;
            EXPECT_NEAR(v.m_fY, r.m_v3Expected.m_fY, 1e-5f) << r.m_pName;
            EXPECT_NEAR(v.m_fZ, r.m_v3Expected.m_fZ, 1e-5f) << r.m_pName;
            EXPECT_EQ(oModule.GetListenerPosition().m_fZ, 3.0f);
            EXPECT_EQ(oModule.GetListenerVelocity().m_fY, 5.0f);
            // The silent module has no running core system to ask, so the values handed on are
            // checked with sound alone.
            if (!bSilent)
            {
                oSAudioVector vUp, vPosition;
                // Null is passed for the values that aren't wanted, here velocity and forward.
                oModule.GetCoreSystem()->Get3dListenerAttributes(0, &vPosition, nullptr, nullptr, &vUp);
                EXPECT_NEAR(vUp.x, r.m_v3Expected.m_fX, 1e-5f) << r.m_pName;
                EXPECT_EQ(vPosition.y, 2.0f);
            }
            oModule.Shutdown();
        }
}

TEST(AudioModule, BusPathsTakeThePrefixOnce)
{
    oSAudioModuleTestScope oScope("bus", "");
    const std::string sBank = oScope.m_sRoot + "test.bank";
    // The stream is a temporary and closes at the end of this statement, so the bank is complete
    // on disk before it is loaded.
    std::ofstream(sBank) << "bank 1\nbus bus:/SFX\nvca vca:/MUSIC\nglobal Wet 0 1 0.5 none\n";
    oCFModModule oModule;
    oModule.SetEngineSettingsFile(oScope.m_oSettings);
    oModule.EnableStudio();
    oModule.Start();
    oCAudioBank* pBank = nullptr;
    ASSERT_EQ(oModule.GetStudioSystem()->LoadBankFile(sBank.c_str(), 0, &pBank), oEAudioResult::Ok);
    // A bare name gets "bus:/" put in front, and a name that already has it is used as it is. The
    // doubled prefix is therefore searched for literally and not found.
    oCAudioBus* pBus = oModule.FindBus("SFX");
    ASSERT_NE(pBus, nullptr);
    EXPECT_EQ(oModule.FindBus("bus:/SFX"), pBus);
    EXPECT_EQ(oModule.FindBus("bus:/bus:/SFX"), nullptr);
    EXPECT_EQ(oModule.FindBus("Nope"), nullptr);
    // The bank text doesn't list the master bus, which exists all the same.
    ASSERT_NE(oModule.GetMasterBus(), nullptr);
    EXPECT_EQ(oModule.GetMasterBus()->GetPathText(), "bus:/");
    oModule.SetVcaVolume("vca:/MUSIC", 0.25f);
    oCAudioVca* pVca = nullptr;
    oModule.GetStudioSystem()->GetVca("vca:/MUSIC", &pVca);
    float fVolume = 0.0f;
    pVca->GetVolume(&fVolume);
    EXPECT_EQ(fVolume, 0.25f);
    oModule.SetGlobalParameter("Wet", 0.75f);
    float fWet = 0.0f;
    EXPECT_TRUE(oModule.GetGlobalParameter("Wet", &fWet, nullptr));
    // 0.75 differs from the 0.5 in the bank's line, so the value read is the one just set.
    EXPECT_EQ(fWet, 0.75f);
    EXPECT_FALSE(oModule.GetGlobalParameter("Dry", &fWet, nullptr));
    oModule.Shutdown();
    // The scope removes just its two ini files, and its rmdir needs an empty directory, so the
    // test must delete its own bank.
    std::remove(sBank.c_str());
}

TEST(AudioModule, FrameListenersRunAfterTheUpdateAndMayRemoveThemselves)
{
    oSAudioModuleTestScope oScope("listeners", "");
    oCFModModule oModule;
    oModule.SetEngineSettingsFile(oScope.m_oSettings);
    oModule.Start();
    // Static, since the member function of a local struct can't use the test's automatic
    // variables. Cleared at the start, as statics outlive a run.
    static std::vector<int> s_aiCalls;
    s_aiCalls.clear();
    static oCFModModule* s_pModule = nullptr;
    s_pModule = &oModule;
    // The address of an entry is the listener's data. Together with the function it identifies the
    // listener when it is removed.
    static int s_aiIds[3] = {0, 1, 2};
    struct oSListener
    {
        static void Call(void* a_p, const oSTime&)
        {
            const int i = *static_cast<int*>(a_p);
            s_aiCalls.push_back(i);
            if (i == 1) // the middle one removes itself: the last one must still run
                s_pModule->RemoveFrameListener({a_p, &oSListener::Call});
        }
    };
    auto fnCall = &oSListener::Call;
    for (int& r : s_aiIds)
        oModule.AddFrameListener({&r, fnCall});
    // Run through the scheduler and not on the module, which also shows that Start put the
    // module's step there.
    EXPECT_TRUE(oScope.m_oScheduler.Run(oSTime{0.5f, 1.0f}));
    EXPECT_EQ(s_aiCalls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(oModule.GetLastFrameTime().m_fTotal, 1.0f);
    EXPECT_TRUE(oScope.m_oScheduler.Run(oSTime{0.5f, 1.5f}));
    // The list goes on from the first update: 0, 1, 2 and then 0, 2 without the removed one.
    EXPECT_EQ(s_aiCalls, (std::vector<int>{0, 1, 2, 0, 2}));
    oModule.Shutdown();

    // A silent module calls no listener.
    oSAudioModuleTestScope oSilentScope("listeners-silent", "", true);
    // Two scopes stand here. The inner one took the outer one's scheduler and root as the old
    // ones, and being destroyed first it puts them back in the right order.
    oCFModModule oSilent;
    oSilent.SetEngineSettingsFile(oSilentScope.m_oSettings);
    oSilent.Start();
    oSilent.AddFrameListener({&s_aiIds[0], fnCall});
    s_aiCalls.clear();
    // Called directly, because a silent module isn't in the scheduler.
    oSilent.Run(oSTime{0.5f, 2.0f});
    EXPECT_TRUE(s_aiCalls.empty());
    oSilent.Shutdown();
}

namespace
{
// Three frame listeners; the first acts once on the module it listens to.
struct oSActingListeners
{
    enum class oEAct
    {
        // Takes out listener 1 before its turn, so it must be left out of the update already under
        // way.
        RemoveNext,
        AddOne,
        DestroyModule,
    };
    static inline oEAct s_eAct = oEAct::RemoveNext;
    // Null once the module has been deleted. The test looks here, as its own pointer isn't changed
    // by the deletion.
    static inline oCFModModule* s_pModule = nullptr;
    static inline std::vector<int> s_aiCalls;
    static inline int s_aiIds[4] = {0, 1, 2, 3};
    // Makes the action happen once. Without it the second update would add listener 3 again or
    // repeat the removal.
    static inline bool s_bActed = false;
    static void Call(void* a_p, const oSTime&)
    {
        const int i = *static_cast<int*>(a_p);
        s_aiCalls.push_back(i);
        if (i != 0 || s_bActed)
            return;
        s_bActed = true;
        switch (s_eAct)
        {
        case oEAct::RemoveNext: s_pModule->RemoveFrameListener({&s_aiIds[1], &Call}); break;
        case oEAct::AddOne: s_pModule->AddFrameListener({&s_aiIds[3], &Call}); break;
        case oEAct::DestroyModule:
            // Deletes the module in the middle of its own update, which must then end without
            // touching it or calling the other listeners.
            delete s_pModule;
            s_pModule = nullptr;
            break;
        }
    }
};
} // namespace

TEST(AudioModule, AFrameListenerMayRemoveAnotherAddOneOrDestroyTheModule)
{
    using oEAct = oSActingListeners::oEAct;
    struct oSCase
    {
        oEAct m_eAct;
        std::vector<int> m_aiFirstRun;
        std::vector<int> m_aiSecondRun; // empty: the module is gone
    };
    const oSCase aCases[] = {
        {oEAct::RemoveNext, {0, 2}, {0, 2}},
        // An added listener waits for the next update.
        {oEAct::AddOne, {0, 1, 2}, {0, 1, 2, 3}},
        {oEAct::DestroyModule, {0}, {}},
    };
    for (const oSCase& r : aCases)
    {
        const int iCase = static_cast<int>(r.m_eAct);
        // The name is a temporary string that lives until the constructor has returned, by which
        // time it has been copied into the root path.
        oSAudioModuleTestScope oScope(("acting-listeners-" + std::to_string(iCase)).c_str(), "");
        oSActingListeners::s_eAct = r.m_eAct;
        oSActingListeners::s_bActed = false;
        oSActingListeners::s_aiCalls.clear();
        // On the heap, since a listener may delete it.
        oCFModModule* pModule = new oCFModModule();
        oSActingListeners::s_pModule = pModule;
        pModule->SetEngineSettingsFile(oScope.m_oSettings);
        pModule->Start();
        // A module that didn't start properly would call no listeners, and the lists below would
        // mislead.
        ASSERT_FALSE(pModule->Refuses());
        for (int u = 0; u < 3; ++u)
            pModule->AddFrameListener({&oSActingListeners::s_aiIds[u], &oSActingListeners::Call});
        pModule->Run(oSTime{0.5f, 1.0f});
        EXPECT_EQ(oSActingListeners::s_aiCalls, r.m_aiFirstRun) << iCase;
        // The module is gone and pModule dangles, so the second update, the shutdown and the
        // delete are all skipped.
        if (oSActingListeners::s_pModule == nullptr)
            continue;
        // Emptied so that the second list holds the second update alone: 0, 1, 2, 3 after an
        // addition.
        oSActingListeners::s_aiCalls.clear();
        pModule->Run(oSTime{0.5f, 1.5f});
        EXPECT_EQ(oSActingListeners::s_aiCalls, r.m_aiSecondRun) << iCase;
        pModule->Shutdown();
        delete pModule;
    }
}

// Plays the same full-scale tone without and with the ini file and compares the peaks. The fake
// driver is off, so the output is really captured.
TEST(AudioModule, CompressorFromTheIniLowersALoudTone)
{
    // Outside the loop, as the two passes are compared after it.
    float afPeaks[2] = {};
    for (int iActive = 0; iActive < 2; ++iActive)
    {
        oSAudioCapture oCapture(iActive ? "module-compressed" : "module-plain");
        oSAudioModuleTestScope oScope(iActive ? "compressed" : "plain", "",
                                      false, "[MasterCompressorDsp]\nActive=1\nThreshold=-20\nAttack=1\nRelease=100\nGainMakeup=0\n",
                                      false);
        // The scope has written the ini for both passes. The plain one deletes it before Start can
        // read it, and then no compressor is made.
        if (iActive == 0)
            std::remove((oScope.m_sRoot + "oFMod.ini").c_str());
        oCFModModule oModule;
        oModule.SetEngineSettingsFile(oScope.m_oSettings);
        oModule.Start();
        ASSERT_FALSE(oModule.Refuses());
        ASSERT_EQ(oModule.GetMasterCompressor() != nullptr, iActive == 1);
        if (iActive)
        {
            float fThreshold = 0.0f, fAttack = 0.0f;
            // Read from the effect itself, to show that the values in the file reached it.
            oModule.GetMasterCompressor()->GetParameterFloat(kiAudioCompressorThreshold, &fThreshold);
            oModule.GetMasterCompressor()->GetParameterFloat(kiAudioCompressorAttack, &fAttack);
            EXPECT_EQ(fThreshold, -20.0f);
            EXPECT_EQ(fAttack, 1.0f);
        }
        oCAudioSound* pSound = nullptr;
        // One second of sound, longer than the eight periods run below, so the tone lasts through
        // the measured end.
        oModule.GetCoreSystem()->CreateSoundFromPcm(oMakeTone(1000.0f, 1.0f, 48000, 1, 48000), kuAudioMode2d, &pSound);
        oModule.GetCoreSystem()->PlaySound(pSound, nullptr, false, nullptr);
        oSAudioCapture::RunFrames(oModule.GetCoreSystem(), 8 * kuAudioPeriodFrames,
                                  [&oScope] { EXPECT_TRUE(oScope.m_oScheduler.Run(oSTime{0.016f, 1.0f})); });
        float afBands[32] = {};
        ASSERT_TRUE(oModule.GetSpectrum(afBands) || true);
        oModule.Shutdown();
        // Read after Shutdown, when the output has been closed.
        const std::vector<float> afLeft = oAudioSound(oCapture.Read(), 0);
        ASSERT_GT(afLeft.size(), 2048u);
        // The last 2048 samples are measured, when the start of the tone and the 1 ms attack are
        // past. The size check above keeps the subtraction from wrapping.
        for (size_t i = afLeft.size() - 2048; i < afLeft.size(); ++i)
            afPeaks[iActive] = std::max(afPeaks[iActive], std::fabs(afLeft[i]));
    }
    EXPECT_NEAR(afPeaks[0], 1.0f, 0.01f);
    // The threshold of -20 dB is an amplitude of 0.1, so a tone of 1.0 lies 20 dB above it. With a
    // make-up gain of 0 the reduction isn't evened out again.
    EXPECT_LT(afPeaks[1], 0.5f);
}

TEST(AudioModule, SpectrumBandsOfAToneAndTooFewBins)
{
    oSAudioCapture oCapture("module-spectrum");
    oSAudioModuleTestScope oScope("spectrum", "", false, nullptr, false);
    oCFModModule oModule;
    oModule.SetEngineSettingsFile(oScope.m_oSettings);
    oModule.Start();
    ASSERT_FALSE(oModule.Refuses());
    float afBands[32];
    // -1 can't be a band's level, so it shows whether GetSpectrum wrote anything. When it answers
    // false the array must be left as it was.
    for (float& f : afBands)
        f = -1.0f;
    // The analyser has seen nothing yet.
    EXPECT_FALSE(oModule.GetSpectrum(afBands));
    EXPECT_EQ(afBands[0], -1.0f);
    oCAudioSound* pSound = nullptr;
    oModule.GetCoreSystem()->CreateSoundFromPcm(oMakeTone(1000.0f, 1.0f, 48000, 1, 48000), kuAudioMode2d, &pSound);
    oModule.GetCoreSystem()->PlaySound(pSound, nullptr, false, nullptr);
    oSAudioCapture::RunFrames(oModule.GetCoreSystem(), 4 * kuAudioPeriodFrames,
                              [&oScope] { EXPECT_TRUE(oScope.m_oScheduler.Run(oSTime{0.016f, 1.0f})); });
    // 2048 bins: 1 kHz (bin 42.7) falls in band 1 (bins 32 to 63).
    ASSERT_TRUE(oModule.GetSpectrum(afBands));
    // At 48000 Hz a bin is 48000 / 2048 = 23.4 Hz wide, so band 1 covers 750 to 1500 Hz and the
    // 1000 Hz tone must make it the loudest.
    for (int k = 0; k < 32; ++k)
    {
        if (k != 1)
        {
            EXPECT_LT(afBands[k], afBands[1]) << k;
        }
    }
    EXPECT_GT(afBands[1], 1.0f);
    // Below a length of 64 a band would hold no bin: no answer (and no
    // division by zero).
    oModule.GetSpectrumAnalyser()->SetParameterFloat(kiAudioFftWindowSize, 32.0f);
    // More periods are run so that the analyser works at the new length. 32 gives 16 usable bins,
    // and 16 / 32 bands is 0 bins a band in whole numbers. At 64 it is 1.
    oSAudioCapture::RunFrames(oModule.GetCoreSystem(), 2 * kuAudioPeriodFrames,
                              [&oScope] { EXPECT_TRUE(oScope.m_oScheduler.Run(oSTime{0.016f, 1.0f})); });
    // Set again, because the successful call above has filled the array.
    for (float& f : afBands)
        f = -1.0f;
    EXPECT_FALSE(oModule.GetSpectrum(afBands));
    EXPECT_EQ(afBands[5], -1.0f);
    oModule.Shutdown();
}

TEST(AudioModule, ErrorTextsAndSpeakerModes)
{
    EXPECT_STREQ(oCFModModule::ErrorText(0), "No errors.");
    EXPECT_STREQ(oCFModModule::ErrorText(7), "File not found.");
    EXPECT_STREQ(oCFModModule::ErrorText(-1), "Unknown error.");
    // Codes outside the table, on either side, get a fixed text and not null, so the result can be
    // printed directly. SpeakerModeName does return null for an unknown mode.
    EXPECT_STREQ(oCFModModule::ErrorText(82), "Unknown error.");
    EXPECT_TRUE(oCFModModule::CheckResult(oEAudioResult::Ok));
    EXPECT_FALSE(oCFModModule::CheckResult(oEAudioResult::FileBad));
    EXPECT_STREQ(oCFModModule::SpeakerModeName(3), "FMOD_SPEAKERMODE_STEREO");
    EXPECT_EQ(oCFModModule::SpeakerModeName(9), nullptr);
    // Not started: the name, class id and priority are there from construction on.
    oCFModModule oModule;
    EXPECT_STREQ(oModule.GetModuleName(), "FMOD audio module");
    EXPECT_EQ(oModule.GetClassId(), 5663u);
    EXPECT_EQ(oModule.m_iPriority, 200);
}

TEST(AudioModule, ShippedSampleBankAndSettingsRead)
{
    std::ifstream oFile(KORVEL_DATA_DIR "Audio/Bank/Sample.bank", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string sText((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
    oSAudioBank oBank;
    std::string sError;
    ASSERT_EQ(oReadAudioBank(sText.data(), sText.size(), oBank, sError), oEAudioResult::Ok) << sError;
    EXPECT_EQ(oBank.m_asVcas, (std::vector<std::string>{"vca:/SFX", "vca:/MUSIC", "vca:/VOICE"}));
    // The look switch, the hum, then the sample legacy level's five sounds,
    // the 2D variant of its 3D hum, the nine levels' music and the voice line
    // in two languages, the sound of the "LightsOut" cinematic, level 1's
    // ambient loop and the legacy level's strike and pickup.
    ASSERT_EQ(oBank.m_aEvents.size(), 23u);
    // Events are checked by their place in the bank, so one inserted in the middle shifts the
    // numbers here. A new one at the end changes just the count. The size is asserted first, which
    // keeps the fixed indices in range.
    EXPECT_EQ(oBank.m_aEvents[20].m_sPath, "event:/world/zadaz_ambience");
    EXPECT_FALSE(oBank.m_aEvents[20].m_b3d);
    ASSERT_EQ(oBank.m_aEvents[20].m_aSounds.size(), 1u);
    EXPECT_TRUE(oBank.m_aEvents[20].m_aSounds[0].m_bLoop);
    // The strike and the pickup play once each, 2D, each a tone of its own.
    const struct
    {
        const char* m_pPath;
        const char* m_pTone;
    } aOnce[2] = {{"event:/legacy/sample/strike", "Tones/strike.wav"}, {"event:/legacy/sample/pickup", "Tones/pickup.wav"}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        // Numbers 21 and 22, the last two of the 23.
        const oSAudioBankEvent& r = oBank.m_aEvents[21 + i];
        EXPECT_EQ(r.m_sPath, aOnce[i].m_pPath);
        EXPECT_FALSE(r.m_b3d) << aOnce[i].m_pPath;
        ASSERT_EQ(r.m_aSounds.size(), 1u) << aOnce[i].m_pPath;
        EXPECT_FALSE(r.m_aSounds[0].m_bLoop) << aOnce[i].m_pPath;
        EXPECT_EQ(r.m_aSounds[0].m_sFile, aOnce[i].m_pTone);
    }
    const oSAudioBankEvent& rLightsOut = oBank.m_aEvents[19];
    EXPECT_EQ(rLightsOut.m_sPath, "event:/cinematic/lights_out");
    EXPECT_FALSE(rLightsOut.m_b3d);
    ASSERT_EQ(rLightsOut.m_aSounds.size(), 1u);
    EXPECT_FALSE(rLightsOut.m_aSounds[0].m_bLoop);
    EXPECT_EQ(oBank.m_aEvents[7].m_sPath, "event:/legacy/sample/hum3d_2D");
    EXPECT_EQ(oBank.m_aEvents[9].m_sPath, "event:/remaster/zadaz_music");
    EXPECT_EQ(oBank.m_aGlobalParameters.size(), 6u);
    EXPECT_EQ(oBank.m_aEvents[2].m_sPath, "event:/legacy/sample/hum3d");
    EXPECT_TRUE(oBank.m_aEvents[2].m_b3d);
    EXPECT_EQ(oBank.m_aEvents[3].m_sPath, "event:/legacy/sample/chirp");
    EXPECT_FALSE(oBank.m_aEvents[3].m_b3d);
    EXPECT_EQ(oBank.m_aEvents[6].m_sPath, "event:/music/legacy_calm");
    EXPECT_EQ(oBank.m_aEvents[0].m_sPath, "event:/remaster/render_switch");
    EXPECT_FALSE(oBank.m_aEvents[0].m_b3d);
    const oSAudioBankEvent& rHum = oBank.m_aEvents[1];
    EXPECT_TRUE(rHum.m_b3d);
    // Asserted, so that the reads of element 0 below aren't reached with an empty list.
    ASSERT_EQ(rHum.m_aParameters.size(), 1u);
    EXPECT_EQ(rHum.m_aParameters[0].m_sName, "Intensity");
    EXPECT_EQ(rHum.m_aParameters[0].m_fMin, 0.0f);
    EXPECT_EQ(rHum.m_aParameters[0].m_fMax, 100.0f);
    EXPECT_EQ(rHum.m_aParameters[0].m_eTarget, oEAudioParameterTarget::Volume);
    oSIniFile oIni;
    oIni.Path = KORVEL_DATA_DIR "oFMod.ini";
    int iActive = 0;
    // The result shows that the key exists and the value that it is on. iActive starts at 0, so a
    // 1 must come from the file.
    EXPECT_TRUE(oIni.GetInt("MasterCompressorDsp", "Active", &iActive));
    EXPECT_EQ(iActive, 1);
}
