/*
 * Runs the process-wide store gateway against a local client that keeps its state in a file inside
 * a temporary folder. The fixture installs the client before a test body, the body starts the
 * gateway with a command line of its choice, and each Frame call then lets the client's waiting
 * callbacks arrive. Unlocks fail until the statistics have come in with such a frame, so most
 * tests go through Start, then Frame, then the gateway's calls. Results are read from three sides:
 * the gateway's answers, the client's counters and recorded requests, and the bytes of the store
 * file. The gateway, command line, hooks and callbacks belong to the whole process, which is why
 * the fixture has to restore them.
 */
#include "Engine/Store/oCSteamApi.h"
#include "Engine/Store/oCSteamAchievementsManager.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Application/oScreenshot.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Game/oSRichPresence.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// A local client that counts what the gateway sends and can refuse unlocks.
class oCCountingStoreClient : public oCLocalStoreClient
{
public:
    // The call is counted before the refusal is looked at, so a refused unlock counts too. When
    // unlocks are refused, the && stops ahead of the base class and the local client's own state
    // stays as it was.
    bool SetAchievement(const char* a_pcName) override
    {
        ++m_uSetAchievementCalls;
        return !m_bRefuseUnlocks && oCLocalStoreClient::SetAchievement(a_pcName);
    }
    // Counts calls that reach the client, whatever they answer. Read together with m_uStoreCount
    // it tells sending an unlock apart from writing the file.
    uint32_t m_uSetAchievementCalls = 0;
    bool m_bRefuseUnlocks = false;
};

// The listener is a plain function and can't capture a counter, so the count sits here. It
// outlives each test, which is why SetUp sets it back to 0.
uint32_t g_uSteamApiTestListenerCalls = 0;
intptr_t SteamApiTestListener(void*, void*)
{
    ++g_uSteamApiTestListenerCalls;
    return 0;
}

// A 2 x 1 frame, as a render layer's capture returns it.
bool SteamApiTestCapture(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb)
{
    *a_puWidth = 2;
    *a_puHeight = 1;
    *a_ppRgb = new uint8_t[6]{1, 2, 3, 4, 5, 6};
    // The pixels come from new[] and no pointer to them is kept here, so they now belong to the
    // caller. 2 x 1 pixels of 3 bytes make the 6 bytes that the screenshot test expects.
    return true;
}

// Runs the process's gateway on a counting client whose file lives in a
// folder of the test's own, with the command line the test gives; puts the
// command line, the user folder, the language and presence callbacks and
// the client back afterwards.
class SteamApi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both process-wide values are read before anything changes them, so that TearDown has the
        // state from before the test.
        m_pPreviousCommandLine = oGetCommandLine();
        m_pfnPreviousFolderHook = oGetUserFolderHook();
        // The process id and the test's name make the folder unique, so test processes running
        // side by side don't read each other's store file.
        m_oFolder = std::filesystem::temp_directory_path() /
                    ("SteamApi_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a folder of the same name, and its store file would
        // be loaded as earlier progress.
        std::filesystem::remove_all(m_oFolder);
        std::filesystem::create_directories(m_oFolder);
        // A path built this way has no separator at its end, so one is added for the client's
        // folder string.
        m_oClient.m_sFolder = m_oFolder.string() + "/";
        // Two names differ in case alone, to catch a comparison that ignores it. The last field is
        // the hidden mark: of "1", "true" and "10" just the first hides. The order matters too,
        // since ACH_B is later looked up in the file as entry 2.
        m_oClient.SetAchievementDefinitions({{"ACH_A", "First", "Do it", "1"}, {"ach_a", "Second", "Do it too", "true"},
                                             {"ACH_B", "Third", "", "10"}});
        oGetSteamApi().SetClient(&m_oClient);
        g_uSteamApiTestListenerCalls = 0;
    }
    void TearDown() override
    {
        // The shutdown comes while the client is still set. After it the gateway must let go of
        // the client, a member of the fixture that is destroyed soon after this method.
        oGetSteamApi().Shutdown();
        oGetSteamApi().SetClient(nullptr);
        oGetSteamApi().m_oStatsListener = oSCallback();
        oGetSteamApi().m_pfnScreenshotSource = nullptr;
        // Start registered the address of m_oCommandLine, which dies with the fixture, so the
        // process must not keep it.
        oSetCommandLine(m_pPreviousCommandLine);
        // The gateway's shutdown leaves its folder hook installed, so the earlier hook has to be
        // put back by hand.
        oSetUserFolderHook(m_pfnPreviousFolderHook);
        oSetPlatformLanguageCallback(nullptr);
        oSetRichPresenceCallback(nullptr);
        oSetFrameCapture(nullptr);
        oSetFrameCaptureWanted(false);
        std::filesystem::remove_all(m_oFolder);
    }

    // Starts the gateway with the arguments after the program name.
    bool Start(const char* a_pcSwitch)
    {
        // Entry 0 is the program name. Without a switch the count passed on is 1, which leaves the
        // null second entry outside the arguments.
        const char* apArgs[] = {"Korvel", a_pcSwitch};
        m_oCommandLine.Set(a_pcSwitch ? 2 : 1, apArgs);
        oSetCommandLine(&m_oCommandLine);
        return oGetSteamApi().Start();
    }
    // One frame of the gateway's step: the client's callbacks arrive.
    void Frame() { oGetSteamApi().Run(oSTime{}); }
    std::string FilePath() const { return (m_oFolder / oLocalStoreFileName).string(); }
    std::string FileBytes() const { return ReadBytes(FilePath()); }
    // Reads in binary mode up to the end. A file that can't be opened gives an empty string, the
    // same as an empty file.
    static std::string ReadBytes(const std::string& a_sPath)
    {
        std::ifstream oFile(a_sPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(oFile), {});
    }

    const oSCommandLine* m_pPreviousCommandLine = nullptr;
    oFnUserFolderHook m_pfnPreviousFolderHook = nullptr;
    std::filesystem::path m_oFolder;
    // Held as a member because oSetCommandLine receives its address and the gateway may run for
    // the rest of the test.
    oSCommandLine m_oCommandLine;
    oCCountingStoreClient m_oClient;
};
} // namespace

TEST_F(SteamApi, StaysInactiveUnlessTheSwitchTurnsItOn)
{
    struct oSCase
    {
        const char* m_pcSwitch;
        bool m_bOn;
    };
    // A bare switch and "=1" turn the store on, "=no" keeps it off. "-localstorex" shows that the
    // whole name has to match and not just its beginning.
    const oSCase aCases[] = {
        {nullptr, false}, {"-localstore", true}, {"-localstore=no", false}, {"-localstore=1", true}, {"-localstorex", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcSwitch ? rCase.m_pcSwitch : "(none)");
        EXPECT_EQ(Start(rCase.m_pcSwitch), rCase.m_bOn);
        EXPECT_EQ(oGetSteamApi().IsActive(), rCase.m_bOn);
        // Each case has to begin with an inactive gateway, otherwise IsActive could still answer
        // for the case before.
        oGetSteamApi().Shutdown();
    }
}

TEST_F(SteamApi, OffEveryServiceStaysInactive)
{
    // With the hook cleared first, the null check further down proves that a start which stayed
    // off installed none.
    oSetUserFolderHook(nullptr);
    ASSERT_FALSE(Start(nullptr));
    // Called although the gateway is off: neither the client's hook, the screenshot source nor the
    // wish for frames may be set by it.
    oSteamHookScreenshots();
    EXPECT_EQ(oGetSteamApi().GetScheduler(), nullptr);
    EXPECT_EQ(oGetUserFolderHook(), nullptr);
    EXPECT_FALSE(m_oClient.AreScreenshotsHooked());
    EXPECT_EQ(oGetSteamApi().m_pfnScreenshotSource, nullptr);
    EXPECT_FALSE(oIsFrameCaptureWanted()) << "the render layer keeps no frames";
    EXPECT_EQ(oSteamLanguageProvider(), kNoLanguage);
    EXPECT_FALSE(oGetSteamApi().RequestStatsIfNeeded());
    EXPECT_FALSE(oGetSteamApi().UnlockAchievement("ACH_A"));
    EXPECT_FALSE(oGetSteamApi().SetStatAndStore("Kills", 1));
    EXPECT_FALSE(oGetSteamApi().OpenOverlay("Friends"));
    EXPECT_TRUE(oGetSteamApi().GetPersonaName().IsEmpty());
    // Even a step of the inactive gateway must not create the store file.
    Frame();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SteamApi, OnItSchedulesItsStepAndInstallsItsServices)
{
    ASSERT_TRUE(Start("-localstore"));
    EXPECT_EQ(oGetSteamApi().GetScheduler(), *oGetFrameScheduler());
    EXPECT_EQ(oGetSteamApi().m_iPriority, 0);
    EXPECT_EQ(oGetUserFolderHook(), &oLocalSaveFolderHook);
    EXPECT_EQ(m_oClient.m_iNotificationPosition, 3);

    // Presence: a status goes out as the key "status"; an empty one keeps it.
    oSRichPresence oPresence;
    oPresence.m_asTexts[0] = "ID_RICH_PRESENCE_IN_MENU";
    oPublishRichPresence(oPresence);
    EXPECT_STREQ(m_oClient.GetRichPresence("status"), "ID_RICH_PRESENCE_IN_MENU");
    // A default presence has empty texts. Publishing it leaves the earlier value in place, so it
    // can't be used to clear the status.
    oPublishRichPresence(oSRichPresence());
    EXPECT_STREQ(m_oClient.GetRichPresence("status"), "ID_RICH_PRESENCE_IN_MENU");
    // Only the own user's presence is known.
    const uint64_t u64Self = oGetSteamApi().GetSteamId();
    EXPECT_EQ(oGetSteamApi().GetFriendPresenceKeyCount(u64Self), 1u);
    EXPECT_EQ(std::string(oGetSteamApi().GetFriendPresenceKeyByIndex(u64Self, 0).GetText()), "status");
    // The next id stands for another user: the answers are an empty text and a count of 0, not the
    // own user's values.
    EXPECT_TRUE(oGetSteamApi().GetFriendPresence(u64Self + 1, "status").IsEmpty());
    EXPECT_EQ(oGetSteamApi().GetFriendPresenceKeyCount(u64Self + 1), 0u);
    // Setting an empty value directly differs from publishing an empty presence: it removes the
    // key, and the count drops from 1 to 0.
    EXPECT_TRUE(oGetSteamApi().SetPresenceKey("status", ""));
    EXPECT_EQ(oGetSteamApi().GetFriendPresenceKeyCount(u64Self), 0u) << "an empty value deletes the key";

    // Screenshots: hooked at the last start-up hook, written from the frame capture.
    oSteamHookScreenshots();
    EXPECT_TRUE(m_oClient.AreScreenshotsHooked());
    EXPECT_TRUE(oIsFrameCaptureWanted()) << "the render layer keeps its frames";
    // The key press is just noted; the screenshot is handled when the next frame delivers the
    // callback.
    m_oClient.PressScreenshotKey();
    Frame();
    EXPECT_TRUE(m_oClient.m_vScreenshots.empty()) << "no frame capture installed: nothing written";
    oSetFrameCapture(&SteamApiTestCapture);
    m_oClient.PressScreenshotKey();
    Frame();
    // One and not two: the press made without a frame capture was dropped and not kept for later.
    ASSERT_EQ(m_oClient.m_vScreenshots.size(), 1u);
    EXPECT_EQ(m_oClient.m_vScreenshots[0].m_uWidth, 2u);
    EXPECT_EQ(m_oClient.m_vScreenshots[0].m_uSize, 6u);

    // The overlay takes only its known pages.
    EXPECT_TRUE(oGetSteamApi().OpenOverlay("Achievements"));
    // Page names are compared with their case, so the same word in small letters is refused.
    EXPECT_FALSE(oGetSteamApi().OpenOverlay("achievements"));
    EXPECT_TRUE(oGetSteamApi().OpenOverlayToUser("chat", 7));
    EXPECT_FALSE(oGetSteamApi().OpenOverlayToUser("Friends", 7));
    // Refused pages leave no request behind. A page opened to a user is recorded with the id after
    // it, here "chat 7".
    EXPECT_EQ(m_oClient.m_vOverlayRequests, (std::vector<std::string>{"Achievements", "chat 7"}));

    oSteamShutdown();
    EXPECT_FALSE(oGetSteamApi().IsActive());
    EXPECT_EQ(oGetSteamApi().GetScheduler(), nullptr);
    EXPECT_EQ(oGetUserFolderHook(), &oLocalSaveFolderHook) << "the folder provider stays after shutdown";
    EXPECT_EQ(oSteamLanguageProvider(), kNoLanguage);
}

TEST_F(SteamApi, LanguageProviderAnswersTheClientsLanguage)
{
    const char* pcPrevious = std::getenv("LC_ALL");
    // Copied at once, because a later setenv may change the text that getenv points to. The
    // pointer itself is then used just to tell an unset variable from an empty one.
    const std::string sPrevious = pcPrevious ? pcPrevious : "";
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    ASSERT_TRUE(Start("-localstore"));
    EXPECT_EQ(oSteamLanguageProvider(), uint32_t(oELanguage_FR));
    ::setenv("LC_ALL", "xx_XX", 1);
    // The gateway wasn't started again, so the provider follows the change of LC_ALL and doesn't
    // hold on to French from the start.
    EXPECT_EQ(oSteamLanguageProvider(), kNoLanguage);
    if (pcPrevious)
        ::setenv("LC_ALL", sPrevious.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(SteamApi, AchievementsFollowTheStoresRules)
{
    ASSERT_TRUE(Start("-localstore"));
    oCSteamApi& rApi = oGetSteamApi();
    rApi.m_oStatsListener.Set(nullptr, &SteamApiTestListener);

    // Before the statistics arrive nothing is known.
    bool bAchieved = true;
    EXPECT_FALSE(rApi.UnlockAchievement("ACH_A"));
    EXPECT_FALSE(rApi.QueryAchievement("ACH_A", bAchieved));
    // The gateway turned the unlock down by itself; the client wasn't asked.
    EXPECT_EQ(m_oClient.m_uSetAchievementCalls, 0u);
    Frame();
    // The listener is told by the frame that delivers the statistics, not by the start.
    EXPECT_EQ(g_uSteamApiTestListenerCalls, 1u);
    ASSERT_EQ(rApi.GetAchievements().Count(), 3u);

    // Only "1" hides; display texts come with the entries.
    EXPECT_TRUE(rApi.FindAchievement("ACH_A")->m_bHidden);
    EXPECT_FALSE(rApi.FindAchievement("ach_a")->m_bHidden);
    EXPECT_FALSE(rApi.FindAchievement("ACH_B")->m_bHidden);
    EXPECT_EQ(std::string(rApi.FindAchievement("ach_a")->m_sDisplayName.GetText()), "Second");

    // Names are case-sensitive.
    EXPECT_TRUE(rApi.UnlockAchievement("ach_a"));
    // The unlock of "ach_a" must leave its twin "ACH_A" known but not achieved. "Ach_A" matches
    // neither, and "ACH_" shows that the beginning of a name isn't enough.
    ASSERT_TRUE(rApi.QueryAchievement("ACH_A", bAchieved));
    EXPECT_FALSE(bAchieved);
    EXPECT_FALSE(rApi.QueryAchievement("Ach_A", bAchieved));
    EXPECT_FALSE(rApi.UnlockAchievement("ACH_"));

    // An achieved entry unlocks again without sending or storing.
    EXPECT_EQ(m_oClient.m_uSetAchievementCalls, 1u);
    EXPECT_EQ(m_oClient.m_uStoreCount, 1u);
    // All three calls answer true because the goal is already reached, yet both counters must stay
    // at 1.
    EXPECT_TRUE(rApi.UnlockAchievement("ach_a"));
    EXPECT_TRUE(rApi.SetAchievementStatAndStore("ach_a", 5));
    EXPECT_TRUE(rApi.IndicateAchievementProgress("ach_a", 1, 2));
    EXPECT_EQ(m_oClient.m_uSetAchievementCalls, 1u);
    EXPECT_EQ(m_oClient.m_uStoreCount, 1u);

    // A refused unlock answers false and leaves the entry as it was.
    m_oClient.m_bRefuseUnlocks = true;
    EXPECT_FALSE(rApi.UnlockAchievement("ACH_B"));
    EXPECT_FALSE(rApi.FindAchievement("ACH_B")->m_bAchieved);
    // A store after the refusal would have raised the count to 2.
    EXPECT_EQ(m_oClient.m_uStoreCount, 1u);
    m_oClient.m_bRefuseUnlocks = false;

    // Statistics and progress are stored; the next run reads them back.
    EXPECT_TRUE(rApi.SetStatAndStore("Kills", 12));
    EXPECT_TRUE(rApi.SetStat("Time", 2.5f));
    // "Kills" was first set as an integer. The refused float must not disturb it either: the next
    // run still reads 12.
    EXPECT_FALSE(rApi.SetStat("Kills", 1.0f)) << "a statistic keeps its type";
    EXPECT_TRUE(rApi.IndicateAchievementProgress("ACH_B", 3, 10));
    ASSERT_EQ(m_oClient.m_vProgress.size(), 1u);
    EXPECT_EQ(m_oClient.m_vProgress[0].m_uCurrent, 3u);

    oSteamShutdown();
    // The shutdown empties the list, so what is found after the second start has been loaded
    // again.
    EXPECT_EQ(rApi.GetAchievements().Count(), 0u);
    ASSERT_TRUE(Start("-localstore"));
    Frame();
    ASSERT_TRUE(rApi.QueryAchievement("ach_a", bAchieved));
    EXPECT_TRUE(bAchieved);
    int32_t iKills = 0;
    float fTime = 0.0f;
    EXPECT_TRUE(m_oClient.GetStat("Kills", iKills));
    EXPECT_EQ(iKills, 12);
    EXPECT_TRUE(m_oClient.GetStat("Time", fTime));
    EXPECT_EQ(fTime, 2.5f);
    // No temporary file may be left beside the store file.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(SteamApi, EveryStatisticsLoadReplacesTheWholeList)
{
    ASSERT_TRUE(Start("-localstore"));
    oCSteamApi& rApi = oGetSteamApi();
    rApi.m_oStatsListener.Set(nullptr, &SteamApiTestListener);
    Frame();
    ASSERT_TRUE(rApi.UnlockAchievement("ACH_A"));

    // A second load from other definitions and no file: only the new
    // entries, nothing achieved.
    std::filesystem::remove(FilePath());
    // The backup has to go as well, since a load without a usable store file would bring ACH_A
    // back from it.
    std::filesystem::remove(m_oFolder / oLocalStoreBackupFileName);
    m_oClient.SetAchievementDefinitions({{"ACH_B", "", "", ""}, {"ACH_C", "", "", "1"}});
    // Asked of the client directly, without a new start. The answer arrives with the next frame
    // and replaces the three old entries by two.
    ASSERT_TRUE(m_oClient.RequestCurrentStats());
    Frame();
    ASSERT_EQ(rApi.GetAchievements().Count(), 2u);
    EXPECT_EQ(std::string(rApi.GetAchievements()[0].m_sApiName.GetText()), "ACH_B");
    EXPECT_EQ(std::string(rApi.GetAchievements()[1].m_sApiName.GetText()), "ACH_C");
    EXPECT_TRUE(rApi.GetAchievements()[1].m_bHidden);
    EXPECT_EQ(rApi.FindAchievement("ACH_A"), nullptr);
    EXPECT_EQ(g_uSteamApiTestListenerCalls, 2u);

    // Statistics of another game or with a failed result empty the list
    // without telling the listener.
    struct oSCase
    {
        uint64_t m_u64GameId;
        int32_t m_iResult;
    };
    // The first id has the right lower 32 bits and one bit above them, so a comparison cut to 32
    // bits would accept it. The second is the neighbouring id, and the third has the right id with
    // a result other than 1.
    const oSCase aCases[] = {{oLocalStoreAppId | (uint64_t(1) << 32), 1}, {oLocalStoreAppId + 1, 1}, {oLocalStoreAppId, 2}};
    for (const oSCase& rCase : aCases)
    {
        // A good load refills the two entries before each case, so that every bad answer has
        // something to empty.
        m_oClient.RequestCurrentStats();
        Frame();
        ASSERT_EQ(rApi.GetAchievements().Count(), 2u);
        // Handed straight to the gateway, past the client's queue, so it takes effect without a
        // frame.
        rApi.OnUserStatsReceived(rCase.m_u64GameId, rCase.m_iResult);
        EXPECT_EQ(rApi.GetAchievements().Count(), 0u);
        EXPECT_FALSE(rApi.UnlockAchievement("ACH_B"));
    }
    // 2 calls from before the loop and one for the good load in each of the 3 rounds make 5; the
    // bad answers added none.
    EXPECT_EQ(g_uSteamApiTestListenerCalls, 5u);
}

TEST_F(SteamApi, DamagedFileLoadsEmptyAndStaysUntilTheNextUnlock)
{
    // The text begins with the marker of a real store file, so checking the marker alone wouldn't
    // find the damage.
    const std::string sDamaged = "KSTF not really a store file";
    {
        // The inner block closes the stream, so the bytes are in the file before the client loads
        // it.
        std::ofstream oFile(FilePath(), std::ios::binary);
        oFile << sDamaged;
    }
    ASSERT_TRUE(Start("-localstore"));
    oCSteamApi& rApi = oGetSteamApi();
    Frame();
    EXPECT_TRUE(m_oClient.m_bFileDamaged);
    ASSERT_EQ(rApi.GetAchievements().Count(), 3u);
    for (const oSSteamAchievement& rEntry : rApi.GetAchievements())
        EXPECT_FALSE(rEntry.m_bAchieved);
    EXPECT_EQ(FileBytes(), sDamaged);

    // Loading again and setting a statistic without storing keep the file.
    m_oClient.RequestCurrentStats();
    Frame();
    // Changes the value in memory alone. It reaches the file with the unlock below, which writes
    // the statistics along with the achievements.
    EXPECT_TRUE(rApi.SetStat("Kills", 3));
    EXPECT_EQ(FileBytes(), sDamaged);

    ASSERT_TRUE(rApi.UnlockAchievement("ACH_B"));
    EXPECT_FALSE(m_oClient.m_bFileDamaged);
    const std::string sBytes = FileBytes();
    oSStoreFileData oData;
    // Decoded with the file reader and not asked of the client, so this checks what is on disk and
    // not what is in memory.
    ASSERT_TRUE(oReadStoreFile(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), oData));
    ASSERT_EQ(oData.m_vAchievements.size(), 3u);
    // Entry 2 is ACH_B, as in the order of the definitions. Entries that aren't achieved are
    // written too, hence three.
    EXPECT_TRUE(oData.m_vAchievements[2].m_bAchieved);
    ASSERT_EQ(oData.m_vStats.size(), 1u);
    EXPECT_EQ(oData.m_vStats[0].m_iValue, 3);
}

// The store file cut at any length (a crash, a full disk, a damaged
// sector): the backup holds the last store, so an unlock after the load
// keeps every earlier unlock and statistic.
TEST_F(SteamApi, StoreFileCutAtEveryLengthThenAnUnlockLosesNothing)
{
    ASSERT_TRUE(Start("-localstore"));
    oCSteamApi& rApi = oGetSteamApi();
    Frame();
    ASSERT_TRUE(rApi.SetStat("Kills", 7));
    ASSERT_TRUE(rApi.UnlockAchievement("ACH_A"));
    ASSERT_TRUE(rApi.UnlockAchievement("ach_a"));
    // Taken with ACH_A and ach_a unlocked and ACH_B still open, so that the unlock in the loop has
    // something to store in every round.
    const std::string sWhole = FileBytes();
    const std::string sBackupPath = (m_oFolder / oLocalStoreBackupFileName).string();
    // Truncating keeps no tail of a longer file. The stream is a temporary, so the file is closed
    // when the statement ends.
    const auto Put = [](const std::string& a_sPath, const std::string& a_sBytes) {
        std::ofstream(a_sPath, std::ios::binary | std::ios::trunc) << a_sBytes;
    };
    // Guards the loop: with an empty or tiny file it would pass without cutting anything of note.
    ASSERT_GT(sWhole.size(), 16u);
    // Runs from the empty file up to and including the whole one, so the undamaged case is covered
    // as well.
    for (size_t n = 0; n <= sWhole.size(); ++n)
    {
        Put(FilePath(), sWhole.substr(0, n));
        // Written again in each round, because the unlock of the round before stored ACH_B into
        // the backup too.
        Put(sBackupPath, sWhole);
        ::testing::internal::CaptureStderr();
        m_oClient.RequestCurrentStats();
        Frame();
        ASSERT_TRUE(rApi.UnlockAchievement("ACH_B")) << n;
        // The second load reads what the unlock has just written, so the checks below judge the
        // files and not the state in memory.
        m_oClient.RequestCurrentStats();
        Frame();
        ::testing::internal::GetCapturedStderr();
        for (const oSSteamAchievement& rEntry : rApi.GetAchievements())
            EXPECT_TRUE(rEntry.m_bAchieved) << rEntry.m_sApiName.GetText() << " at " << n;
        EXPECT_EQ(rApi.GetAchievements().Count(), 3u) << n;
        int32_t iKills = 0;
        EXPECT_TRUE(m_oClient.GetStat("Kills", iKills)) << n;
        EXPECT_EQ(iKills, 7) << n;
        // After a store the file and its backup hold the same bytes.
        EXPECT_EQ(FileBytes(), ReadBytes(sBackupPath)) << n;
    }
}

TEST_F(SteamApi, AchievementStatesAskTheStoreThroughItsManager)
{
    oCSteamAchievementsManager& rManager = oGetSteamAchievementsManager();
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &rManager);
    oSAchievementState oState;
    oState.m_sName = "ACH_A";
    rManager.Register(oState);

    // Off: nothing is known and nothing unlocks.
    ASSERT_FALSE(Start(nullptr));
    EXPECT_FALSE(oState.Unlock());
    EXPECT_EQ(oState.GetState(), oEAchievementState::Unknown);
    EXPECT_FALSE(rManager.ResetAll());

    // On, before the statistics arrived: the same.
    ASSERT_TRUE(Start("-localstore"));
    oState.Reset();
    EXPECT_FALSE(oState.Unlock());
    EXPECT_EQ(oState.GetState(), oEAchievementState::Unknown);

    Frame();
    // The same registered state moves from Unknown to NotAchieved once the statistics are in; it
    // needn't be registered again.
    EXPECT_EQ(oState.GetState(), oEAchievementState::NotAchieved);
    EXPECT_TRUE(oState.Unlock());
    EXPECT_EQ(oState.GetState(), oEAchievementState::Achieved);
    EXPECT_TRUE(oGetSteamApi().FindAchievement("ACH_A")->m_bAchieved);
    EXPECT_EQ(m_oClient.m_uStoreCount, 1u);

    // Reset all clears the store's file; the list keeps what it holds
    // until the next statistics load.
    EXPECT_TRUE(rManager.ResetAll());
    m_oClient.RequestCurrentStats();
    Frame();
    EXPECT_FALSE(oGetSteamApi().FindAchievement("ACH_A")->m_bAchieved);
    // The state is local to this test while the manager lives on, so it must be taken off the
    // manager's list before it goes.
    rManager.Unregister(oState);
}

TEST_F(SteamApi, UnconfiguredClientOffersTheGamesAchievements)
{
    oCLocalStoreClient oDefault;
    // Uses the test's folder, so that this client's store file is removed with the rest.
    oDefault.m_sFolder = m_oClient.m_sFolder;
    oGetSteamApi().SetClient(&oDefault);
    ASSERT_TRUE(Start("-localstore"));
    Frame();
    EXPECT_EQ(oGetSteamApi().GetAchievements().Count(), 28u);
    EXPECT_TRUE(oGetSteamApi().UnlockAchievement("ACH_SHOP_BUY"));
    EXPECT_FALSE(oGetSteamApi().UnlockAchievement("ACH_SHOP_BUY_ALL"));
    // oDefault ends with this body, before TearDown runs, so the gateway is shut down while its
    // client still exists.
    oGetSteamApi().Shutdown();
}
