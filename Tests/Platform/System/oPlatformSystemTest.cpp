#include "Kernel/Threads/oThread.h"
#include "Platform/System/oPlatformSystem.h"

#include "Kernel/oThreadStartCounter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace
{
using oThreadStartCounter::RunsTheThreadStartRoutine;
} // namespace

TEST(oPlatformSystem, NamedLocksAreHeldOncePerName)
{
    const std::string sName = "korvel-test-" + std::to_string(::getpid());
    EXPECT_EQ(oPlatformCreateNamedLock(sName.c_str()), 1);
    EXPECT_EQ(oPlatformCreateNamedLock(sName.c_str()), 0);
    // Names that would name another folder are reduced to one file name.
    EXPECT_EQ(oPlatformCreateNamedLock(("../../" + sName).c_str()), 1);
    EXPECT_EQ(oPlatformCreateNamedLock((".._.._" + sName).c_str()), 0);
    EXPECT_EQ(oPlatformCreateNamedLock(".."), 1);
}

TEST(oPlatformSystem, SpawningNeedsAProgramAndNeverAShell)
{
    EXPECT_FALSE(oPlatformSpawnDetached({}, nullptr));
    EXPECT_FALSE(oPlatformSpawnDetached({""}, nullptr));
    EXPECT_FALSE(oPlatformSpawnDetached({"korvel-no-such-program-here"}, nullptr));
    // A command line is one program name, never a command: it is not found.
    EXPECT_FALSE(oPlatformSpawnDetached({"true; true"}, nullptr));
}

// The thread that collects a detached child is an engine thread: it gets
// the crash handler's signal stack like every other.
TEST(oPlatformSystem, TheChildCollectorOfADetachedSpawnRunsTheThreadStartRoutine)
{
    EXPECT_TRUE(RunsTheThreadStartRoutine([] { ASSERT_TRUE(oPlatformSpawnDetached({"true"}, nullptr)); }));
}

TEST(oPlatformSystem, NamesPathsAndEnvironment)
{
    std::string sText;
    EXPECT_TRUE(oPlatformGetExecutablePath(sText));
    EXPECT_EQ(sText.front(), '/');
    EXPECT_TRUE(oPlatformGetCurrentFolder(sText));
    EXPECT_TRUE(oPlatformGetComputerName(sText));
    EXPECT_TRUE(oPlatformGetUserName(sText));
    EXPECT_FALSE(sText.empty());
    EXPECT_TRUE(oPlatformGetSystemDescription(sText));
    EXPECT_NE(sText.find("64-bit"), std::string::npos);

    EXPECT_TRUE(oPlatformSetEnvironmentVariable("KORVEL_PLATFORM_TEST", "1"));
    EXPECT_TRUE(oPlatformGetEnvironmentVariable("KORVEL_PLATFORM_TEST", sText));
    EXPECT_EQ(sText, "1");
    EXPECT_FALSE(oPlatformSetEnvironmentVariable("", "1"));
    EXPECT_FALSE(oPlatformSetEnvironmentVariable(nullptr, "1"));
    EXPECT_TRUE(oPlatformSetEnvironmentVariable("KORVEL_PLATFORM_TEST", nullptr));
    EXPECT_FALSE(oPlatformGetEnvironmentVariable("KORVEL_PLATFORM_TEST", sText));
    EXPECT_EQ(oPlatformLoadLibrary(nullptr), nullptr);
}
