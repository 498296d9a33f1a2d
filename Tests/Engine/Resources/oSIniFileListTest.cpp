/*
 * Writes two small ini files into a folder named after the process id, adds them to one list and
 * looks keys up through GetInt, checking both the answer and the output. The order of the Add
 * calls decides which file answers first. The folder is deleted at the end.
 */
#include "Engine/Resources/oSIniFileList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Writes the text in binary mode, so "\r\n" and a missing final line break reach the reader
// unchanged, and returns the full path for the list.
std::string IniListWrite(const std::string& a_sFolder, const char* a_pName, const std::string& a_sText)
{
    const std::string sPath = a_sFolder + "/" + a_pName;
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    std::fwrite(a_sText.data(), 1, a_sText.size(), pFile);
    std::fclose(pFile);
    return sPath;
}
} // namespace

// The first file that defines a key answers; a value that does not parse as
// a decimal int answers false and leaves the output alone.
TEST(oSIniFileListTest, GetIntFromTheFirstFileThatDefinesTheKey)
{
    const std::string sFolder =
        (std::filesystem::temp_directory_path() / ("korvel_inilist_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(sFolder);
    oSIniFileList oList;
    // With no files there is nothing to find, and a null output must be accepted here.
    EXPECT_FALSE(oList.GetInt("S", "A", nullptr));
    // D is INT_MAX + 1 and must fail, while E is exactly INT_MIN and must pass; F has 130 digits.
    oList.Files.Add(oCString(IniListWrite(sFolder, "first.ini",
                                          "[S]\nA=12\nB=  -7xyz\nC=abc\nD=2147483648\nE=-2147483648\n"
                                          "F=" + std::string(130, '1') + "\nG=+5\nH=\nI=1 2\nJ=  3\t4\nK=7;comment\nL = 1 2 \r\nM=\"8 9\"\nN=1 2")
                                 .c_str()));
    oList.Files.Add(oCString(IniListWrite(sFolder, "second.ini", "[S]\nA=99\nZ=3\n[T]\nA=4\n").c_str()));
    struct oSCase
    {
        const char* m_pSection;
        const char* m_pKey;
        bool m_bFound;
        int m_iValue;
    };
    const oSCase aCases[] = {
        {"S", "A", true, 12},          {"S", "B", true, -7},          {"S", "C", false, 0},
        {"S", "D", false, 0},          {"S", "E", true, INT_MIN},     {"S", "F", false, 0},
        {"S", "G", true, 5},           {"S", "H", false, 0},          {"S", "Z", true, 3},
        {"T", "A", true, 4},           {"U", "A", false, 0},          {"S", "missing", false, 0},
        // "%d" reads the first number and ignores what follows it.
        {"S", "I", true, 1},           {"S", "J", true, 3},           {"S", "K", true, 7},
        {"S", "L", true, 1},           {"S", "M", true, 8},           {"S", "N", true, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        // 1234 marks an untouched output: a failed lookup must leave it in place.
        int iValue = 1234;
        EXPECT_EQ(rCase.m_bFound, oList.GetInt(rCase.m_pSection, rCase.m_pKey, &iValue))
            << rCase.m_pSection << "/" << rCase.m_pKey;
        EXPECT_EQ(rCase.m_bFound ? rCase.m_iValue : 1234, iValue) << rCase.m_pSection << "/" << rCase.m_pKey;
    }
    std::filesystem::remove_all(sFolder);
}
