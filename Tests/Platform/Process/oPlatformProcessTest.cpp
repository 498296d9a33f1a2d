#include "Platform/Process/oPlatformProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
oSPlatformSpawn ProcessTestSpawn(std::vector<std::string> a_vArguments)
{
    oSPlatformSpawn oSpawn;
    oSpawn.m_vArguments = std::move(a_vArguments);
    return oSpawn;
}

constexpr int64_t s_i64ProcessTestLimit = 60 * 1000000; // a safety net, never reached by a passing test
} // namespace

TEST(oPlatformProcess, AChildWritingAMegabyteToBothPipesFinishes)
{
    // More than a pipe holds on each stream: a reader that waits for the end
    // before reading leaves the child blocked on its first write.
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(
        ProcessTestSpawn({"/bin/sh", "-c", "head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2; exit 3"}),
        s_i64ProcessTestLimit, oCapture));
    EXPECT_FALSE(oCapture.m_bTimedOut);
    EXPECT_EQ(oCapture.m_sOutput.size(), 1048576u);
    EXPECT_EQ(oCapture.m_sError.size(), 1048576u);
    EXPECT_EQ(oCapture.m_iExitCode, 3);
}

TEST(oPlatformProcess, ArgumentsReachTheChildUnchangedAndNothingIsRunByAShell)
{
    const std::string sMarker = std::filesystem::temp_directory_path() /
                                ("oPlatformProcessTest_marker_" + std::to_string(::getpid()));
    std::filesystem::remove(sMarker);
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(
        ProcessTestSpawn({"printf", "[%s]", "a b", "$(touch " + sMarker + ")", "; touch " + sMarker, "\"q\"", ""}),
        s_i64ProcessTestLimit, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, "[a b][$(touch " + sMarker + ")][; touch " + sMarker + "][\"q\"][]");
    EXPECT_FALSE(std::filesystem::exists(sMarker));
}

TEST(oPlatformProcess, OutputAndErrorAreKeptApart)
{
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", "printf out; printf err >&2"}),
                                       s_i64ProcessTestLimit, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, "out");
    EXPECT_EQ(oCapture.m_sError, "err");
    EXPECT_EQ(oCapture.m_iExitCode, 0);
}

TEST(oPlatformProcess, AMissingProgramIsNotStarted)
{
    oSPlatformProcess oProcess;
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({"/nonexistent/program"}), oProcess));
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({"no-such-program-korvel"}), oProcess));
    EXPECT_FALSE(oPlatformStartProcess(ProcessTestSpawn({}), oProcess));
    oSPlatformCapture oCapture;
    EXPECT_FALSE(oPlatformRunAndCapture(ProcessTestSpawn({"/nonexistent/program"}), 0, oCapture));
}

TEST(oPlatformProcess, ATimeOutEndsTheChildAndKeepsWhatItWrote)
{
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(ProcessTestSpawn({"/bin/sh", "-c", "printf early; exec sleep 30"}), 200000,
                                       oCapture));
    EXPECT_TRUE(oCapture.m_bTimedOut);
    EXPECT_EQ(oCapture.m_iExitCode, 0);
    EXPECT_EQ(oCapture.m_sOutput, "early");
}

TEST(oPlatformProcess, WaitingWithATimeOutReportsARunningChildThenItsEnd)
{
    oSPlatformProcess oProcess;
    ASSERT_TRUE(oPlatformStartProcess(ProcessTestSpawn({"sleep", "30"}), oProcess));
    EXPECT_EQ(oPlatformWaitProcess(oProcess, 1000), 0);
    EXPECT_TRUE(oPlatformTerminateProcess(oProcess));
    EXPECT_EQ(oPlatformWaitProcess(oProcess, 0), 1);
    EXPECT_EQ(oProcess.m_iExitCode, 128 + 9);
    oPlatformReleaseProcess(oProcess);
    EXPECT_EQ(oProcess.m_iProcessId, -1);

    ASSERT_TRUE(oPlatformStartProcess(ProcessTestSpawn({"/bin/sh", "-c", "exit 7"}), oProcess));
    EXPECT_EQ(oPlatformWaitProcess(oProcess, -1), 1);
    EXPECT_EQ(oProcess.m_iExitCode, 7);
    oPlatformReleaseProcess(oProcess);
}

TEST(oPlatformProcess, AdditionsJoinTheCallersEnvironmentAndReplaceTheirName)
{
    ::setenv("KORVEL_PROCESS_TEST_KEPT", "kept", 1);
    ::setenv("KORVEL_PROCESS_TEST_REPLACED", "old", 1);
    oSPlatformSpawn oSpawn = ProcessTestSpawn({"/usr/bin/env"});
    oSpawn.m_vEnvironmentAdditions = {"KORVEL_PROCESS_TEST_REPLACED=new", "", "KORVEL_PROCESS_TEST_ADDED=a=b"};
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(oSpawn, s_i64ProcessTestLimit, oCapture));
    const std::string& rsEnv = oCapture.m_sOutput;
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_KEPT=kept\n"), std::string::npos);
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_REPLACED=new\n"), std::string::npos);
    EXPECT_EQ(rsEnv.find("KORVEL_PROCESS_TEST_REPLACED=old"), std::string::npos);
    EXPECT_NE(rsEnv.find("KORVEL_PROCESS_TEST_ADDED=a=b\n"), std::string::npos);
    ::unsetenv("KORVEL_PROCESS_TEST_KEPT");
    ::unsetenv("KORVEL_PROCESS_TEST_REPLACED");
}

TEST(oPlatformProcess, TheWorkingFolderIsTheChildsCurrentFolder)
{
    const std::string sFolder = std::filesystem::canonical(std::filesystem::temp_directory_path());
    oSPlatformSpawn oSpawn = ProcessTestSpawn({"pwd"});
    oSpawn.m_sWorkingFolder = sFolder;
    oSPlatformCapture oCapture;
    ASSERT_TRUE(oPlatformRunAndCapture(oSpawn, s_i64ProcessTestLimit, oCapture));
    EXPECT_EQ(oCapture.m_sOutput, sFolder + "\n");
}
