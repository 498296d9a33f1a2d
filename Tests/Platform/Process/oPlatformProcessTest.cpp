/*
 * Starts real child processes, mostly short /bin/sh scripts, and checks the exit codes, texts and
 * flags that come back. ProcessTestSpawn builds the request. The capture cases hand it to
 * oPlatformRunAndCapture with a time limit and a byte cap, then read everything from one
 * oSPlatformCapture. The handle cases keep an oSPlatformProcess themselves: start, wait until the
 * result is 1, read the exit code, release. The cases rely on a Unix shell, its tools and /proc.
 */
#include "Kernel/Threads/oThread.h"
#include "Platform/Process/oPlatformProcess.h"

#include "Kernel/oThreadStartCounter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Fills in the argument list and leaves the other fields at their defaults; a case that needs an
// environment or a working folder sets it on the returned value. The first argument names the
// program, as a path or as a bare name such as "sleep".
oSPlatformSpawn ProcessTestSpawn(std::vector<std::string> a_vArguments)
{
    oSPlatformSpawn oSpawn;
    oSpawn.m_vArguments = std::move(a_vArguments);
    return oSpawn;
}

// Limits are in microseconds, so this is one minute.
constexpr int64_t s_i64ProcessTestLimit = 60 * 1000000; // a safety net, never reached by a passing test
// 67,108,864 bytes. The cast comes before the shift so that the shift is done in size_t.
constexpr size_t s_uProcessTestCap = size_t(64) << 20;   // more than any test writes
} // namespace

namespace
{
using oThreadStartCounter::RunsTheThreadStartRoutine;
} // namespace

TEST(oPlatformProcess, AChildWritingAMegabyteToBothPipesFinishes)
{
    // More than a pipe holds on each stream: a reader that waits for the end
    // before reading leaves the child blocked on its first write.
    oSPlatformCapture oCapture;
    // The script fills one stream and then the other, so draining either pipe to its end before
    // touching the other would deadlock. Exit code 3 shows that the shell got past both writes.
    ASSERT_TRUE(oPlatformRunAndCapture(
        ProcessTestSpawn({"/bin/sh", "-c", "head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2; exit 3"}),
        s_i64ProcessTestLimit, s_uProcessTestCap, oCapture));
    EXPECT_FALSE(oCapture.m_bTimedOut);
    // The bytes are all zero, so the length must come from size(); a C string length would be 0.
    EXPECT_EQ(oCapture.m_sOutput.size(), 1048576u);
    EXPECT_EQ(oCapture.m_sError.size(), 1048576u);
    EXPECT_EQ(oCapture.m_iExitCode, 3);
}

// Output beyond the cap is read (the program finishes) and dropped.
TEST(oPlatformProcess, EachTextKeepsAtMostTheCapAndTheRestIsDrained)
{
    // One cap applies to each stream separately, so every case states the expected size and cut
    // flag for both.
    struct oSCase
    {
        const char* m_pScript;
        size_t m_uCap;
        size_t m_uOutput, m_uError;
        bool m_bOutputCut, m_bErrorCut;
    };
    // The second case pins the boundary: 5 bytes under a cap of 5 are complete and not cut, while
    // 100 bytes are cut to 5. With a cap of 0, four written bytes set the flag and no output
    // leaves it clear.
    const oSCase aCases[] = {
        {"head -c 3000000 /dev/zero; printf e >&2; exit 2", 4096, 4096, 1, true, false},
        {"printf 12345; head -c 100 /dev/zero >&2; exit 2", 5, 5, 5, false, true},
        {"printf 1234; exit 2", 0, 0, 0, true, false},
        {"exit 2", 0, 0, 0, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSPlatformCapture oCapture;
        ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", rCase.m_pScript}), s_i64ProcessTestLimit,
                                           rCase.m_uCap, oCapture))
            << rCase.m_pScript;
        // A reader that stopped at the cap while holding the pipe open would leave head blocked,
        // and the run would end by its time limit.
        EXPECT_FALSE(oCapture.m_bTimedOut) << rCase.m_pScript;
        EXPECT_EQ(oCapture.m_iExitCode, 2) << rCase.m_pScript;
        EXPECT_EQ(oCapture.m_sOutput.size(), rCase.m_uOutput) << rCase.m_pScript;
        EXPECT_EQ(oCapture.m_sError.size(), rCase.m_uError) << rCase.m_pScript;
        EXPECT_EQ(oCapture.m_bOutputCut, rCase.m_bOutputCut) << rCase.m_pScript;
        EXPECT_EQ(oCapture.m_bErrorCut, rCase.m_bErrorCut) << rCase.m_pScript;
    }
}

namespace
{
// Whether the process runs (exists and is not a zombie waiting to be reaped).
bool ProcessTestRunning(int a_iProcessId)
{
    // A process that is gone has no such file; the read then gives an empty string, no ')' is
    // found and the answer is false.
    std::ifstream oStat("/proc/" + std::to_string(a_iProcessId) + "/stat");
    std::string sStat((std::istreambuf_iterator<char>(oStat)), std::istreambuf_iterator<char>());
    // The line reads like "1234 (sleep) S ...". The name in brackets may itself contain ')', so
    // the search starts from the end; here the bracket is at index 11 and the state letter at 13.
    const size_t uClose = sStat.rfind(')');
    return uClose != std::string::npos && uClose + 2 < sStat.size() && sStat[uClose + 2] != 'Z' &&
           sStat[uClose + 2] != 'X';
}
} // namespace

// A program that leaves a process behind holding its output (a daemon, a
// background job) is done when it ends: the capture returns while the
// process left behind still runs, instead of when it closes the pipes.
TEST(oPlatformProcess, TheWaitEndsWithTheProgramEvenWhenAProcessItStartedHoldsThePipes)
{
    // In the first script the sleep inherits both pipes. In the second its output goes to the
    // error pipe, so that is the one it holds while the shell still writes there.
    const char* apScripts[] = {
        "sleep 10 & echo $!; exit 5",
        "sleep 10 >&2 & echo $!; printf late >&2; exit 5",
    };
    for (const char* pScript : apScripts)
    {
        oSPlatformCapture oCapture;
        ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", pScript}), s_i64ProcessTestLimit,
                                           s_uProcessTestCap, oCapture))
            << pScript;
        const int iLeft = std::atoi(oCapture.m_sOutput.c_str());
        // Must stop the test on 0: kill(0, ...) would signal the test's own process group.
        ASSERT_GT(iLeft, 0) << pScript;
        // Has to come before the kill. A capture that waited for the pipes to close would return
        // after the sleep had ended.
        EXPECT_TRUE(ProcessTestRunning(iLeft)) << pScript;
        ::kill(iLeft, SIGKILL);
        EXPECT_FALSE(oCapture.m_bTimedOut) << pScript;
        EXPECT_EQ(oCapture.m_iExitCode, 5) << pScript;
    }
}

TEST(oPlatformProcess, ArgumentsReachTheChildUnchangedAndNothingIsRunByAShell)
{
    // The process id keeps test runs at the same time from sharing a marker.
    const std::string sMarker = std::filesystem::temp_directory_path() /
                                ("oPlatformProcessTest_marker_" + std::to_string(::getpid()));
    // A marker left by an earlier run would fail the last check; removing a file that does not
    // exist is no error.
    std::filesystem::remove(sMarker);
    oSPlatformCapture oCapture;
    // printf repeats its format for each remaining argument, so every argument comes back in its
    // own brackets and the empty last one shows as "[]".
    ASSERT_TRUE(oPlatformRunAndCapture(
        ProcessTestSpawn({"printf", "[%s]", "a b", "$(touch " + sMarker + ")", "; touch " + sMarker, "\"q\"", ""}),
        s_i64ProcessTestLimit, s_uProcessTestCap, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, "[a b][$(touch " + sMarker + ")][; touch " + sMarker + "][\"q\"][]");
    EXPECT_FALSE(std::filesystem::exists(sMarker));
}

TEST(oPlatformProcess, OutputAndErrorAreKeptApart)
{
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", "printf out; printf err >&2"}),
                                       s_i64ProcessTestLimit, s_uProcessTestCap, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, "out");
    EXPECT_EQ(oCapture.m_sError, "err");
    EXPECT_EQ(oCapture.m_iExitCode, 0);
}

// Covers a path, a bare name that has to be looked up, and an empty argument list. The failure
// must come back as false from the start itself, not as the exit code of a child.
TEST(oPlatformProcess, AMissingProgramIsNotStarted)
{
    oSPlatformProcess oProcess;
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({"/nonexistent/program"}), oProcess));
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({"no-such-program-korvel"}), oProcess));
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({}), oProcess));
    oSPlatformCapture oCapture;
    EXPECT_FALSE(oPlatformRunAndCapture(ProcessTestSpawn({"/nonexistent/program"}), 0, s_uProcessTestCap, oCapture));
}

TEST(oPlatformProcess, ATimeOutEndsTheChildAndKeepsWhatItWrote)
{
    oSPlatformCapture oCapture;
    // The limit is 0.2 seconds. exec puts sleep in the shell's place, so ending the child leaves
    // no sleep behind.
    ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", "printf early; exec sleep 30"}), 200000,
                                       s_uProcessTestCap, oCapture));
    EXPECT_TRUE(oCapture.m_bTimedOut);
    // A timed-out run reports exit code 0, so callers must look at m_bTimedOut before they read 0
    // as success.
    EXPECT_EQ(oCapture.m_iExitCode, 0);
    EXPECT_EQ(oCapture.m_sOutput, "early");
}

TEST(oPlatformProcess, WaitingWithATimeOutReportsARunningChildThenItsEnd)
{
    oSPlatformProcess oProcess;
    ASSERT_TRUE(oPlatformStartProcess(ProcessTestSpawn({"sleep", "30"}), oProcess));
    // 0 means still running after a wait of one millisecond.
    EXPECT_EQ(oPlatformWaitProcess(oProcess, 1000), 0);
    EXPECT_TRUE(oPlatformTerminateProcess(oProcess));
    // No time is allowed here, so the child's end must already be visible when the terminate call
    // returns.
    EXPECT_EQ(oPlatformWaitProcess(oProcess, 0), 1);
    // 137 follows the shell convention of 128 plus the signal number, here SIGKILL.
    EXPECT_EQ(oProcess.m_iExitCode, 128 + 9);
    oPlatformReleaseProcess(oProcess);
    // The release empties the handle, which is then used again for the second child.
    EXPECT_EQ(oProcess.m_iProcessId, -1);

    ASSERT_TRUE(oPlatformStartProcess(ProcessTestSpawn({"/bin/sh", "-c", "exit 7"}), oProcess));
    // A negative limit waits until the child ends.
    EXPECT_EQ(oPlatformWaitProcess(oProcess, -1), 1);
    EXPECT_EQ(oProcess.m_iExitCode, 7);
    oPlatformReleaseProcess(oProcess);
}

// A child released while it runs is collected by an engine thread, which
// gets the crash handler's signal stack like every other.
TEST(oPlatformProcess, TheCollectorOfAReleasedChildRunsTheThreadStartRoutine)
{
    // The child sleeps 0.2 seconds, so it is still running at the release and has to be collected
    // later.
    EXPECT_TRUE(RunsTheThreadStartRoutine([] {
        oSPlatformProcess oProcess;
        ASSERT_TRUE(oPlatformStartProcess(ProcessTestSpawn({"sleep", "0.2"}), oProcess));
        oPlatformReleaseProcess(oProcess);
    }));
}

TEST(oPlatformProcess, AdditionsJoinTheCallersEnvironmentAndReplaceTheirName)
{
    ::setenv("KORVEL_PROCESS_TEST_KEPT", "kept", 1);
    ::setenv("KORVEL_PROCESS_TEST_REPLACED", "old", 1);
    oSPlatformSpawn oSpawn = ProcessTestSpawn({"/usr/bin/env"});
    // The empty entry must not disturb its neighbours, and a name ends at the first '=', so "a=b"
    // is a value.
    oSpawn.m_vEnvironmentAdditions = {"KORVEL_PROCESS_TEST_REPLACED=new", "", "KORVEL_PROCESS_TEST_ADDED=a=b"};
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(oSpawn, s_i64ProcessTestLimit, s_uProcessTestCap, oCapture));
    const std::string& rsEnv = oCapture.m_sOutput;
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_KEPT=kept\n"), std::string::npos);
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_REPLACED=new\n"), std::string::npos);
    // A second entry of the same name would be printed too, so finding the new value does not
    // prove that the old one is gone.
    EXPECT_EQ(rsEnv.find("KORVEL_PROCESS_TEST_REPLACED=old"), std::string::npos);
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_ADDED=a=b\n"), std::string::npos);
    ::unsetenv("KORVEL_PROCESS_TEST_KEPT");
    ::unsetenv("KORVEL_PROCESS_TEST_REPLACED");
}

TEST(oPlatformProcess, TheWorkingFolderIsTheChildsCurrentFolder)
{
    // The temporary folder may be reached through a link, while pwd may print the resolved path;
    // canonical makes the two comparable.
    const std::string sFolder = std::filesystem::canonical(std::filesystem::temp_directory_path());
    oSPlatformSpawn oSpawn = ProcessTestSpawn({"pwd"});
    oSpawn.m_sWorkingFolder = sFolder;
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(oSpawn, s_i64ProcessTestLimit, s_uProcessTestCap, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, sFolder + "\n");
}
