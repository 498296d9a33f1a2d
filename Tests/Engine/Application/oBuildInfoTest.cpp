/*
 * Checks how the lines of a build info text turn into the label, the numbers and the version
 * texts, and which of two folders supplies the file. The build info is global state, so the
 * fixture resets it before and after each test. Most tests feed text straight to the parser
 * through Apply and read the result back through the appended version texts; the folder test goes
 * through real files.
 */
#include "Engine/Application/oBuildInfo.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Shared set-up of the build info tests. The folder and the two paths stay empty until a test
// calls MakeFolders, so tests that only parse text touch no files.
class oBuildInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { oResetBuildInfo(); }
    void TearDown() override
    {
        oResetBuildInfo();
        // An empty path means that MakeFolders was not called and there is nothing to remove.
        if (!m_oFolder.empty())
            std::filesystem::remove_all(m_oFolder);
    }

    // The engine function appends to the string it gets, so each call starts with a fresh one; a
    // reused string would hold two versions in a row.
    std::string VersionText()
    {
        oCString sText;
        oAppendVersionText(sText);
        return sText.GetText();
    }
    std::string ShortVersionText()
    {
        oCString sText;
        oAppendShortVersionText(sText);
        return sText.GetText();
    }
    // Passes the length along with the data, so a zero byte inside the text reaches the parser and
    // does not end the text here.
    void Apply(const std::string& a_sText) { oApplyBuildInfoText(a_sText.data(), a_sText.size()); }

    // A fresh folder with an executable folder and a resource root in it
    // (engine paths, each ending with a separator).
    void MakeFolders()
    {
        m_oFolder = oMakeApplicationTestFolder("oBuildInfoTest");
        std::filesystem::create_directories(m_oFolder / "Bin");
        std::filesystem::create_directories(m_oFolder / "Root");
        m_sBin = (m_oFolder / "Bin").string() + "/";
        m_sRoot = (m_oFolder / "Root").string() + "/";
    }
    static void BuildInfoTestWriteFile(const std::string& a_sPath, const std::string& a_sText)
    {
        // The unnamed stream is destroyed at the end of the statement, which closes the file, so
        // the text is written before the test reads it.
        std::ofstream(a_sPath, std::ios::binary) << a_sText;
    }

    std::filesystem::path m_oFolder;
    std::string m_sBin;
    std::string m_sRoot;
};
} // namespace

TEST_F(oBuildInfoTest, DefaultsDescribeADevelopmentBuild)
{
    EXPECT_EQ(VersionText(), "Dev.0  Master");
    EXPECT_EQ(ShortVersionText(), "Dev.0");
    EXPECT_EQ(oGetBuildCodeVersion(), 0);
    EXPECT_EQ(oGetBuildJobNumber(), 0);
    EXPECT_STREQ(oGetBuildJobName().GetText(), "");
}

TEST_F(oBuildInfoTest, LinesOfTheFileGiveTheVersionTexts)
{
    struct oSCase
    {
        const char* m_pText;
        const char* m_pVersion;
        const char* m_pShort;
    };
    // One separator after the key is dropped and further blanks stay: three spaces before "Spaced"
    // leave two in the label. Blanks and a carriage return at the end of a line are cut. A job
    // number shows only together with a job name, and a repeated key takes its last value. A
    // number may follow its key directly, as in O_BUILD_CODE_VERSION88, whereas O_BUILD_LABELX is
    // ignored.
    const oSCase aCases[] = {
        {"O_BUILD_CODE_VERSION 1234\n", "Dev.1234  Master", "Dev.1234"},
        {"O_BUILD_LABEL Release  \r\nO_BUILD_CODE_VERSION 7\r\n", "Release.7  Master", "Release.7"},
        {"O_BUILD_LABEL   Spaced\n", "  Spaced.0  Master", "  Spaced.0"},
        {"O_BUILD_LABEL \n", ".0  Master", ".0"},
        {"O_BUILD_JOB_NAME Nightly \nO_BUILD_JOB_NUMBER 42", "Dev.0  Master Nightly 42", "Dev.0"},
        {"O_BUILD_JOB_NUMBER 42\n", "Dev.0  Master", "Dev.0"},
        {"O_BUILD_CODE_VERSION 1\nO_BUILD_CODE_VERSION 2\n", "Dev.2  Master", "Dev.2"},
        {"O_BUILD_CODE_VERSION -5\n", "Dev.-5  Master", "Dev.-5"},
        {"O_BUILD_CODE_VERSION\t 9 trailing\n", "Dev.9  Master", "Dev.9"},
        {"O_BUILD_CODE_VERSION88\n", "Dev.88  Master", "Dev.88"},
        {"o_build_code_version 5\n# O_BUILD_LABEL x\nO_BUILD_LABELX\n", "Dev.0  Master", "Dev.0"},
    };
    for (const oSCase& rCase : aCases)
    {
        // A line changes only its own value, so without the reset a label or number from the case
        // before would show up in this one.
        oResetBuildInfo();
        Apply(rCase.m_pText);
        EXPECT_EQ(VersionText(), rCase.m_pVersion) << rCase.m_pText;
        EXPECT_EQ(ShortVersionText(), rCase.m_pShort) << rCase.m_pText;
    }
}

TEST_F(oBuildInfoTest, NumbersThatDoNotScanChangeNothing)
{
    const char* aLines[] = {
        "O_BUILD_JOB_NUMBER abc", "O_BUILD_JOB_NUMBER ", "O_BUILD_JOB_NUMBER -",
        "O_BUILD_JOB_NUMBER 2147483648", "O_BUILD_JOB_NUMBER -2147483649", "O_BUILD_JOB_NUMBER 99999999999999999999",
    };
    for (const char* pLine : aLines)
    {
        // Sets 3 before each line, because an unchanged value could not be told from a reset to
        // the default of 0.
        oSetBuildJobNumber(3);
        Apply(pLine);
        EXPECT_EQ(oGetBuildJobNumber(), 3) << pLine;
    }
    // The two limits of a 32-bit number are still accepted; the list above holds the values one
    // step beyond each.
    Apply("O_BUILD_JOB_NUMBER -2147483648");
    EXPECT_EQ(oGetBuildJobNumber(), INT32_MIN);
    Apply("O_BUILD_JOB_NUMBER 2147483647");
    EXPECT_EQ(oGetBuildJobNumber(), INT32_MAX);
}

TEST_F(oBuildInfoTest, LinesAreCutAtAZeroByteAndAfter255Characters)
{
    // An array and its sizeof are used because building the string from a plain pointer would stop
    // after "ab". The subtraction drops the closing zero of the literal. The rest of the cut line,
    // "cd", is lost, but the line after it is still read.
    static const char s_acText[] = "O_BUILD_LABEL ab\0cd\nO_BUILD_CODE_VERSION 3";
    Apply(std::string(s_acText, sizeof(s_acText) - 1));
    EXPECT_EQ(VersionText(), "ab.3  Master");

    const std::string sLong = "O_BUILD_JOB_NAME " + std::string(300, 'j');
    Apply(sLong + "\nO_BUILD_JOB_NUMBER 1");
    // The limit counts the whole line with its key. "O_BUILD_JOB_NAME " takes 17 characters, so
    // 255 - 17 = 238 of the 300 letters remain.
    EXPECT_EQ(std::string(oGetBuildJobName().GetText()), std::string(255 - 17, 'j'));
}

TEST_F(oBuildInfoTest, TheFileBesideTheExecutableWinsOverTheResourceRoot)
{
    MakeFolders();
    const oCString sBin(m_sBin.c_str());
    const oCString sRoot(m_sRoot.c_str());
    EXPECT_FALSE(oReadBuildInfoFile(sBin, sRoot));
    EXPECT_EQ(VersionText(), "Dev.0  Master");

    BuildInfoTestWriteFile(m_sRoot + "oBuild.nfo", "O_BUILD_LABEL Root\nO_BUILD_CODE_VERSION 2\n");
    // An empty root path is not searched, so the file that now exists in the root is not found.
    EXPECT_FALSE(oReadBuildInfoFile(sBin, oCString()));
    EXPECT_TRUE(oReadBuildInfoFile(sBin, sRoot));
    EXPECT_EQ(VersionText(), "Root.2  Master");

    // Without this reset the code version 2 of the root's file would remain. "Bin.0" thus also
    // shows that the root's file is not read in addition to the one beside the executable.
    oResetBuildInfo();
    BuildInfoTestWriteFile(m_sBin + "oBuild.nfo", "O_BUILD_LABEL Bin\n");
    EXPECT_TRUE(oReadBuildInfoFile(sBin, sRoot));
    EXPECT_EQ(VersionText(), "Bin.0  Master");
}

TEST_F(oBuildInfoTest, TheClearHookEmptiesTheTextsWhenItStops)
{
    Apply("O_BUILD_LABEL L\nO_BUILD_JOB_NAME J\nO_BUILD_JOB_NUMBER 4\nO_BUILD_CODE_VERSION 5\n");
    oBuildInfoClearHook(true);
    EXPECT_EQ(VersionText(), "L.5  Master J 4");
    // Stopping empties the texts but does not restore the defaults: the label becomes empty and
    // not "Dev", and the code version 5 stays. The job number disappears from the text because its
    // name is empty.
    oBuildInfoClearHook(false);
    EXPECT_EQ(VersionText(), ".5  Master");
}
