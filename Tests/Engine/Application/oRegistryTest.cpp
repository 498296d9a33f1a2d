#include "Engine/Application/oRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// A registry file of its own per test, in a fresh temporary folder.
class oRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oFolder = std::filesystem::temp_directory_path() /
                    ("oRegistryTest_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_oFolder);
        m_oFile = m_oFolder / "Sub" / "Registry.txt";
        oSetRegistryFilePath(m_oFile.string().c_str());
    }
    void TearDown() override
    {
        oSetRegistryFilePath("");
        std::filesystem::remove_all(m_oFolder);
    }
    std::string FileText() const
    {
        std::ifstream oIn(m_oFile, std::ios::binary);
        std::stringstream oText;
        oText << oIn.rdbuf();
        return oText.str();
    }
    void WriteFile(const std::string& a_sText) const
    {
        std::filesystem::create_directories(m_oFile.parent_path());
        std::ofstream(m_oFile, std::ios::binary) << a_sText;
    }

    std::filesystem::path m_oFolder;
    std::filesystem::path m_oFile;
};
} // namespace

TEST(oRegistryRoots, NamesOfTheRoots)
{
    EXPECT_STREQ(oGetRegistryRootName(oERegistryRoot_ClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_STREQ(oGetRegistryRootName(oERegistryRoot_CurrentUser), "HKEY_CURRENT_USER");
    EXPECT_STREQ(oGetRegistryRootName(oERegistryRoot_LocalMachine), "HKEY_LOCAL_MACHINE");
    EXPECT_STREQ(oGetRegistryRootName(oERegistryRoot_CurrentConfig), "HKEY_CURRENT_CONFIG");
    EXPECT_STREQ(oGetRegistryRootName(oERegistryRoot_Users), "HKEY_USERS");
    EXPECT_STREQ(oGetRegistryRootName(42), "HKEY_USERS");

    oCString sKey;
    oGetVisualStudioStepOverKey({9, 0}, sKey);
    EXPECT_STREQ(sKey.GetText(), "Software\\Microsoft\\VisualStudio\\9.0\\NativeDE\\StepOver");
    oSVisualStudioVersion oVersion{};
    EXPECT_FALSE(oFindNewestVisualStudio(oVersion));
}

TEST_F(oRegistryTest, WritesKeepEveryValueAndReplaceOneByKeyWhateverItsCase)
{
    oCString sValue("unchanged");
    EXPECT_FALSE(oReadRegistryString(oERegistryRoot_CurrentUser, "Software\\Korvel", "Path", sValue));
    EXPECT_STREQ(sValue.GetText(), "unchanged");

    ASSERT_TRUE(oWriteRegistryString(oERegistryRoot_CurrentUser, "Software\\Korvel", "Path", "C:\\Games\tKorvel\n2"));
    ASSERT_TRUE(oWriteRegistryString(oERegistryRoot_LocalMachine, "Software\\Korvel", "Path", "machine"));
    ASSERT_TRUE(oWriteRegistryString(oERegistryRoot_CurrentUser, "SOFTWARE\\korvel", "PATH", "replaced\\x"));
    EXPECT_EQ(FileText(), "KorvelRegistry 1\n"
                          "HKEY_CURRENT_USER\tSoftware\\\\Korvel\tPath\treplaced\\\\x\n"
                          "HKEY_LOCAL_MACHINE\tSoftware\\\\Korvel\tPath\tmachine\n");
    EXPECT_TRUE(oReadRegistryString(oERegistryRoot_CurrentUser, "software\\KORVEL", "path", sValue));
    EXPECT_STREQ(sValue.GetText(), "replaced\\x");

    ASSERT_TRUE(oWriteRegistryString(oERegistryRoot_Users, "K", "", "a\tb\r\nc"));
    EXPECT_TRUE(oReadRegistryString(oERegistryRoot_Users, "K", nullptr, sValue));
    EXPECT_STREQ(sValue.GetText(), "a\tb\r\nc");
    // No temporary copy is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_oFile.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(oRegistryTest, AFileThatIsNotTheFormatIsNeverReplaced)
{
    const std::string aDamaged[] = {
        "",
        "KorvelRegistry 2\n",
        "KorvelRegistry 1",
        "KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\tv",
        "KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\n",
        "KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\tv\textra\n",
        "KorvelRegistry 1\nHKEY_SOMEWHERE\tk\tn\tv\n",
        "KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\tbad\\q\n",
        "KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\tends\\\n",
        "KorvelRegistry 1\r\nHKEY_CURRENT_USER\tk\tn\tv\r\n",
        std::string("KorvelRegistry 1\nHKEY_CURRENT_USER\tk\tn\tv\0w\n", 44),
    };
    for (const std::string& rText : aDamaged)
    {
        WriteFile(rText);
        oCString sValue("unchanged");
        EXPECT_FALSE(oReadRegistryString(oERegistryRoot_CurrentUser, "k", "n", sValue));
        EXPECT_STREQ(sValue.GetText(), "unchanged");
        EXPECT_FALSE(oWriteRegistryString(oERegistryRoot_CurrentUser, "k", "n", "new"));
        EXPECT_EQ(FileText(), rText);
    }

    // A file over the size limit is not read either.
    WriteFile("KorvelRegistry 1\nHKEY_USERS\tk\tn\t" + std::string(oRegistryFileMaxSize, 'v') + "\n");
    oCString sValue;
    EXPECT_FALSE(oReadRegistryString(oERegistryRoot_Users, "k", "n", sValue));
}

TEST(oRegistryText, FormatAndParseRoundTrip)
{
    const std::vector<oSRegistryEntry> vEntries = {
        {"HKEY_CURRENT_USER", "Software\\A", "", ""},
        {"HKEY_CLASSES_ROOT", "k\t1", "n\n2", "\\t literally\r"},
    };
    const std::string sText = oFormatRegistryText(vEntries);
    std::vector<oSRegistryEntry> vRead;
    ASSERT_TRUE(oParseRegistryText(sText.data(), sText.size(), vRead));
    ASSERT_EQ(vRead.size(), 2u);
    for (size_t i = 0; i < vRead.size(); ++i)
    {
        EXPECT_EQ(vRead[i].m_sRoot, vEntries[i].m_sRoot);
        EXPECT_EQ(vRead[i].m_sKey, vEntries[i].m_sKey);
        EXPECT_EQ(vRead[i].m_sName, vEntries[i].m_sName);
        EXPECT_EQ(vRead[i].m_sText, vEntries[i].m_sText);
    }
    EXPECT_FALSE(oParseRegistryText(nullptr, 0, vRead));
    EXPECT_TRUE(vRead.empty());
}
