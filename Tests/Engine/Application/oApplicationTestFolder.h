#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh folder of the running test's own in the temporary folder: its
// name holds the prefix, the process id and the test's name, so parallel
// shards and tests never share one. The caller removes it.
inline std::filesystem::path oMakeApplicationTestFolder(const char* a_pPrefix)
{
    const std::filesystem::path oFolder =
        std::filesystem::temp_directory_path() / (std::string(a_pPrefix) + "_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(oFolder);
    std::filesystem::create_directories(oFolder);
    return oFolder;
}
