#include "oApplicationTestFolder.h"

#include "Common/Files/oIWriteTextStream.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oDeveloperFileTools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string DevToolsTestText(const oCString& a_s)
{
    // Uses the stored length instead of stopping at a zero byte, so stray bytes at the end would
    // show up in a comparison.
    return std::string(a_s.c_str(), a_s.Length());
}

std::string DevToolsTestRead(const std::filesystem::path& a_oPath)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream oIn(a_oPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oIn), {});
}

// The dialog stand-in: records the request and answers the set path.
struct oSDevToolsDialogProbe
{
    // The members are static because the dialog is installed as a plain function without user
    // data. They keep their values between calls, so a test must set s_sAnswer before each use.
    static inline std::string s_sTitle;
    static inline std::string s_sFilters;
    static inline std::string s_sInitial;
    static inline std::string s_sAnswer;
    static inline bool s_bCursorShownWhileOpen = false;
    static bool Dialog(const oSSaveFileDialogRequest& a_rRequest, oCString& a_rsChosen)
    {
        s_sTitle = a_rRequest.m_pTitle;
        s_sFilters = a_rRequest.m_pFilters;
        s_sInitial = a_rRequest.m_pInitialName;
        s_bCursorShownWhileOpen = oIsCursorShown();
        // An empty answer plays the user cancelling, and a_rsChosen is then left untouched.
        if (s_sAnswer.empty())
            return false;
        a_rsChosen = oCString(oSStringRef(s_sAnswer));
        return true;
    }
};

// The request carries a pointer to this object as UserData, which Write casts back without a
// check. An m_bAnswer of false plays a callback that fails after it has already written text.
struct oSDevToolsDump
{
    std::string m_sText;
    bool m_bAnswer = true;
    static bool Write(void* a_pUser, oIWriteTextStream& a_rStream)
    {
        oSDevToolsDump& rDump = *static_cast<oSDevToolsDump*>(a_pUser);
        // Passing the text through "%s" keeps percent signs in it from being read as formats.
        a_rStream.Printf("%s", rDump.m_sText.c_str());
        return rDump.m_bAnswer;
    }
};
} // namespace

TEST(oDeveloperFileTools, ExportDialogIsCancelledWithoutADialogLayer)
{
    oSetSaveFileDialog(nullptr);
    // Filled beforehand to show that a cancelled dialog empties the name instead of keeping the
    // old one.
    oCString sOut("previous");
    oAskExportFileName(sOut, "Anim.anim.csv");
    EXPECT_EQ(sOut.Length(), 0u);
}

TEST(oDeveloperFileTools, ExportDialogShowsTheCursorAndCleansTheChosenPath)
{
    oSetSaveFileDialog(&oSDevToolsDialogProbe::Dialog);
    const bool bCursorBefore = oIsCursorShown();
    // Hidden first, so that a visible cursor inside the dialog can only come from the tool, which
    // must also hide it again afterwards.
    oShowCursor(false);
    oSDevToolsDialogProbe::s_sAnswer = "/tmp/out/../Anim.anim.csv";
    oCString sOut;
    // The 300-character name reaches the dialog cut to 259. The chosen path is cleaned too:
    // "/tmp/out/../Anim.anim.csv" becomes "/tmp/Anim.anim.csv".
    oAskExportFileName(sOut, std::string(300, 'n').c_str());
    EXPECT_EQ(oSDevToolsDialogProbe::s_sTitle, "Export to file");
    EXPECT_EQ(oSDevToolsDialogProbe::s_sFilters, "All Files/*.*");
    EXPECT_EQ(oSDevToolsDialogProbe::s_sInitial.size(), 259u);
    EXPECT_TRUE(oSDevToolsDialogProbe::s_bCursorShownWhileOpen);
    EXPECT_FALSE(oIsCursorShown());
    EXPECT_EQ(DevToolsTestText(sOut), "/tmp/Anim.anim.csv");

    // sOut still holds the earlier path here, so the cancel has to clear it.
    oSDevToolsDialogProbe::s_sAnswer.clear();
    oAskExportFileName(sOut, "x");
    EXPECT_EQ(sOut.Length(), 0u);
    oSetSaveFileDialog(nullptr);
    oShowCursor(bCursorBefore);
}

TEST(oDeveloperFileTools, ExportPathsWithUnsafeCharactersComeBackEmpty)
{
    struct oSCase
    {
        const char* m_szPath;
        const char* m_szFilters;
        const char* m_szResult;
    };
    // Filters are pairs of a name and patterns separated by '/', with ';' between patterns. An
    // extension that matches apart from case takes the filter's spelling, so a.CSV becomes a.csv,
    // and one without a match stays. Empty patterns and a name without patterns are skipped.
    // Quotes, wildcards, control and non-ASCII characters empty the whole path.
    const oSCase aCases[] = {
        {"/tmp/a.csv", "All Files/*.*", "/tmp/a.csv"},
        {"/tmp/a.CSV", "Tables/*.csv/All Files/*.*", "/tmp/a.csv"},
        {"/tmp/a.TXT", "Texts/*.log;*.txt", "/tmp/a.txt"},
        {"/tmp/a.bin", "Tables/*.csv", "/tmp/a.bin"},
        {"/tmp/a.CSV", "Tables/*.csv/Lone name", "/tmp/a.csv"},
        {"/tmp/a.LOG", "Texts/;;*.log;", "/tmp/a.log"},
        {"/tmp/a\"b.csv", "All Files/*.*", ""},
        {"/tmp/a%b.csv", "All Files/*.*", ""},
        {"/tmp/a*.csv", "All Files/*.*", ""},
        {"/tmp/a?.csv", "All Files/*.*", ""},
        {"/tmp/a|b", "All Files/*.*", ""},
        {"/tmp/a<b>", "All Files/*.*", ""},
        {"/tmp/caf\xC3\xA9", "All Files/*.*", ""},
        {"/tmp/tab\t", "All Files/*.*", ""},
    };
    for (const oSCase& rCase : aCases)
    {
        oCString sPath(oSStringRef(rCase.m_szPath));
        oFinishExportFileName(sPath, rCase.m_szFilters);
        EXPECT_EQ(DevToolsTestText(sPath), rCase.m_szResult) << rCase.m_szPath;
    }
}

TEST(oDeveloperFileTools, CapturedRunGivesOutputsAndExitCodeAndReadsItsInput)
{
    const std::filesystem::path oFolder = oMakeApplicationTestFolder("devtools");
    const std::filesystem::path oScript = oFolder / "tool.sh";
    // The script echoes its input line, its first parameter and the name of its working folder,
    // writes "warn" to the error stream and exits with its second parameter.
    std::ofstream(oScript) << "#!/bin/sh\nread line\nprintf '%s|%s|%s' \"$line\" \"$1\" \"$(basename \"$PWD\")\"\n"
                              "printf warn >&2\nexit \"$2\"\n";
    ::chmod(oScript.c_str(), 0755);
    oCString sOutput, sErrors;
    std::int32_t iExit = -1;
    oSRunOptions oOptions;
    // Capture goes in as a switch and comes back changed: after the run that exits with 3 it holds
    // 3. It is therefore set to 1 again before each run.
    oOptions.Capture = 1;
    oOptions.Output = &sOutput;
    oOptions.Errors = &sErrors;
    oOptions.ExitCode = &iExit;
    oOptions.Input = "given\n";
    // The quotes group "two words" into one parameter and are removed, which leaves 0 as the
    // second.
    EXPECT_TRUE(oRunProgram("\"two words\" 0", oScript.c_str(), oOptions));
    EXPECT_EQ(DevToolsTestText(sOutput), "given|two words|" + oFolder.filename().string());
    EXPECT_EQ(DevToolsTestText(sErrors), "warn");
    EXPECT_EQ(iExit, 0);

    oOptions.Capture = 1;
    oOptions.Input = nullptr;
    // A non-zero exit counts as failure even though the program ran; the real code is still
    // delivered.
    EXPECT_FALSE(oRunProgram("x 3", oScript.c_str(), oOptions));
    EXPECT_EQ(iExit, 3);
    EXPECT_EQ(oOptions.Capture, 3);
    // A parameter is never read by a shell.
    oOptions.Capture = 1;
    // Had a shell expanded the parameter, the file would appear in the script's folder or in the
    // test's own, so both are checked.
    EXPECT_TRUE(oRunProgram("\"$(touch injected)\" 0", oScript.c_str(), oOptions));
    EXPECT_FALSE(std::filesystem::exists(oFolder / "injected"));
    EXPECT_FALSE(std::filesystem::exists("injected"));

    oOptions.Capture = 1;
    EXPECT_FALSE(oRunProgram("", (oFolder / "missing").c_str(), oOptions));
    std::filesystem::remove_all(oFolder);
}

TEST(oDeveloperFileTools, TimestampedFileGoesThroughTheCallbackInANewFolder)
{
    const std::filesystem::path oFolder = oMakeApplicationTestFolder("devtools");
    oSTextDumpRequest oNothing;
    // Without a callback there is nothing to write, which counts as success and leaves the folder
    // empty.
    EXPECT_TRUE(oWriteTimestampedFile(oNothing, false, ".txt", oFolder.c_str(), "none"));
    EXPECT_TRUE(std::filesystem::is_empty(oFolder));

    oSDevToolsDump oDump{"line one", true};
    oSTextDumpRequest oRequest;
    oRequest.UserData = &oDump;
    oRequest.Callback = &oSDevToolsDump::Write;
    // This folder does not exist yet, so the tool has to create it.
    const std::string sSub = (oFolder / "dumps").string() + "/";
    oCString sPath;
    EXPECT_TRUE(oWriteTimestampedFile(oRequest, false, ".log", sSub.c_str(), "Frame", &sPath));
    const std::string sWritten = DevToolsTestText(sPath);
    ASSERT_EQ(sWritten.rfind(sSub + "Frame_", 0), 0u) << sWritten;
    ASSERT_EQ(sWritten.substr(sWritten.size() - 4), ".log");
    // Cuts out the part between "Frame_" (6 characters) and ".log" (4), hence the 10: from
    // "Frame_123.log", 13 characters long, 3 remain.
    const std::string sStamp = sWritten.substr(sSub.size() + 6, sWritten.size() - sSub.size() - 10);
    EXPECT_FALSE(sStamp.empty());
    EXPECT_EQ(sStamp.find_first_not_of("0123456789"), std::string::npos) << sStamp;
    EXPECT_EQ(DevToolsTestRead(sWritten), "line one");

    oDump.m_bAnswer = false;
    // The callback's false becomes the result of the whole call.
    EXPECT_FALSE(oWriteTimestampedFile(oRequest, true, ".log", sSub.c_str(), "Refused"));

    EXPECT_TRUE(oWriteTimestampedText(oSStringRef("plain"), false, ".txt", sSub.c_str(), "Text", &sPath));
    EXPECT_EQ(DevToolsTestRead(DevToolsTestText(sPath)), "plain");
    std::filesystem::remove_all(oFolder);
}

TEST(oDeveloperFileTools, IdeHelperHeaderIsUpdatedOnlyWhenItExists)
{
    const std::filesystem::path oFolder = oMakeApplicationTestFolder("devtools");
    const char* pOld = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer from getenv. pOld itself is later
    // used only to tell whether the variable was set.
    const std::string sOld = pOld ? pOld : "";
    ::setenv("XDG_DATA_HOME", oFolder.c_str(), 1);
    // The header's path depends on XDG_DATA_HOME, so it is asked for only after the variable
    // points to the test folder.
    oCString sPath;
    ASSERT_TRUE(oGetIdeHelperHeaderPath(sPath));
    EXPECT_FALSE(oUpdateIdeHelperHeader(oSStringRef("Korvel"), oSStringRef("#define X\r\n")));

    // The path may contain backslashes, which are ordinary characters in a Linux file name, so
    // they are turned into slashes before it is used here.
    std::string sSystem = DevToolsTestText(sPath);
    for (char& c : sSystem)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(std::filesystem::path(sSystem).parent_path());
    std::ofstream(sSystem, std::ios::binary) << "// KorvelStart\r\nold\r\n// KorvelEnd\r\n";
    ::chmod(sSystem.c_str(), 0444);
    // The file was made read-only above and must still be updated. Only the text between the two
    // Korvel marker lines changes; the markers stay.
    EXPECT_TRUE(oUpdateIdeHelperHeader(oSStringRef("Korvel"), oSStringRef("#define X\r\n")));
    EXPECT_EQ(DevToolsTestRead(sSystem), "// KorvelStart\r\n#define X\r\n// KorvelEnd\r\n");
    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    if (pOld)
        ::setenv("XDG_DATA_HOME", sOld.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(oFolder);
}
