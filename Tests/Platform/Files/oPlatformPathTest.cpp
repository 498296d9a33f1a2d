#include "Platform/Files/oPlatformPath.h"
#include "oPlatformTestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(oPlatformPath, BackslashesBecomeSlashesAndLongPathPrefixIsDropped)
{
    EXPECT_EQ(oPlatformNativePath("\\\\?\\/nonexistent-korvel\\a\\b.txt"), "/nonexistent-korvel/a/b.txt");
    EXPECT_EQ(oPlatformNativePath("rel\\x\\"), "rel/x/");
}

TEST(oPlatformPath, MissingComponentsResolveWithoutRegardToCase)
{
    oCPlatformTestFolder oDir;
    std::filesystem::create_directories(oDir / "Shaders/Common");
    oCPlatformTestFolder::WriteRaw(oDir / "Shaders/Common/Light.GLSL", "x");
    EXPECT_EQ(oPlatformNativePath(oDir.Path() + "shaders\\COMMON\\light.glsl"), oDir / "Shaders/Common/Light.GLSL");
    // A name that exists nowhere keeps its spelling; the folders before it still resolve.
    EXPECT_EQ(oPlatformNativePath(oDir.Path() + "SHADERS\\new\\File.txt"), oDir / "Shaders/new/File.txt");
}

TEST(oPlatformPath, ExactNameWinsOverOtherCase)
{
    oCPlatformTestFolder oDir;
    oCPlatformTestFolder::WriteRaw(oDir / "a.txt", "1");
    oCPlatformTestFolder::WriteRaw(oDir / "A.txt", "2");
    EXPECT_EQ(oPlatformNativePath(oDir.Path() + "A.txt"), oDir / "A.txt");
    EXPECT_EQ(oPlatformNativePath(oDir.Path() + "a.txt"), oDir / "a.txt");
}

TEST(oPlatformPath, WildcardsMatchLikeFolderListings)
{
    struct
    {
        const char* m_pPattern;
        const char* m_pName;
        bool m_bMatch;
    } aCases[] = {
        {"*", "anything", true},       {"*.*", "noext", true},         {"*.ini", "Pad.INI", true},
        {"*.ini", "Pad.ini~", false},  {"PadHid*.ini", "padhidX.ini", true}, {"Pad?.ini", "Pad12.ini", false},
        {"Pad??.ini", "Pad12.ini", true}, {"a*b*c", "aXbYbZc", true},  {"a*b*c", "aXbYbZ", false},
        {"", "", true},               {"", "a", false},
    };
    for (const auto& oCase : aCases)
        EXPECT_EQ(oPlatformMatchWildcard(oCase.m_pPattern, oCase.m_pName), oCase.m_bMatch)
            << oCase.m_pPattern << " / " << oCase.m_pName;
}
