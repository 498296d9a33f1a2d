/*
 * Runs real child processes through the shell and compares what they leave behind: exit codes,
 * captured text and files written in a temporary folder. Launches go through a fixed order: build
 * the launch, start it, wait on the handle, close it, and only then read what the child wrote. The
 * mail tests first inspect the launches built for two mail programs without starting them, then
 * send through a script that records what it received. The fixture gives the tests that need files
 * a folder that is removed afterwards.
 */
#include "Engine/Application/oCrashMail.h"
#include "Engine/Application/oProcessExecution.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Each literal becomes one element, so spaces and quotes inside it need no escaping. The program
// is the first element, except for oRunAndWait, which takes it separately.
oCTVector<oCString> ProcessArgs(std::initializer_list<const char*> a_lArgs)
{
    oCTVector<oCString> vOut;
    for (const char* pArg : a_lArgs)
        vOut.Add(oCString(pArg));
    return vOut;
}

// A file that cannot be opened gives an empty string, so a child that wrote nothing shows up as a
// mismatch with the expected text.
std::string ProcessTestReadFile(const std::filesystem::path& a_rPath)
{
    std::ifstream oFile(a_rPath, std::ios::binary);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// A folder of its own per test, given as an engine folder too.
class oProcessFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oFolder = oMakeApplicationTestFolder("oProcessTest");
        m_sEngineFolder = m_oFolder.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_oFolder); }

    // An executable script standing in for a mail program: records its
    // arguments (one a line) and the password variable.
    void WriteFakeMailProgram(const char* a_pName)
    {
        const std::filesystem::path oPath = m_oFolder / a_pName;
        // The temporary stream closes the file at the end of this statement, before the script is
        // run; Linux refuses to execute a file still open for writing. The script's output names
        // are relative, so they land in whatever working folder the sender sets.
        std::ofstream(oPath) << "#!/bin/sh\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"
                                "printf '%s' \"$SMTP_USER_PASS\" > password.txt\n";
        ::chmod(oPath.c_str(), 0700);
    }

    std::filesystem::path m_oFolder;
    std::string m_sEngineFolder;
};

// Kept at namespace scope because ProcessTestMail stores a pointer to it that must outlive that
// call.
const oSStringRef s_aProcessTestRecipients[] = {"a@x.org", "b@x.org", "c@x.org"};

// The password and the subject each hold a quote followed by text that looks like a switch, which
// would split into further arguments if the values were pasted into one command line. Message and
// body file are both set, so tests clear the message to reach the body file.
oSMailParams ProcessTestMail()
{
    oSMailParams oParams;
    oParams.m_sServer = "smtp.x.org";
    oParams.m_sPort = "465";
    oParams.m_sUser = "anna";
    oParams.m_sPassword = "s3cret \"-to evil@y.org";
    oParams.m_uRecipientCount = 3;
    oParams.m_pRecipients = s_aProcessTestRecipients;
    oParams.m_sSender = "game@x.org";
    oParams.m_sSubject = "Crash \" -attach /etc/passwd";
    oParams.m_sMessage = "It crashed";
    oParams.m_sBodyFile = "body.txt";
    return oParams;
}
} // namespace

TEST(oProcessExecution, RunAndCaptureReturnsBothStreamsAndTheExitCode)
{
    // The old texts show that both strings are replaced, and the later failed start must also
    // empty the output left by this run.
    oCString sOutput("old");
    oCString sError("old");
    int32_t iExitCode = -1;
    int32_t iProcessId = -1;
    // The call answers true although the program exits with 4: the result tells that it ran, the
    // exit code how it ended.
    ASSERT_TRUE(oRunAndCapture(ProcessArgs({"/bin/sh", "-c", "printf out; printf err >&2; exit 4"}), nullptr, 0,
                               1024, sOutput, sError, &iExitCode, &iProcessId));
    EXPECT_STREQ(sOutput.GetText(), "out");
    EXPECT_STREQ(sError.GetText(), "err");
    EXPECT_EQ(iExitCode, 4);
    EXPECT_GT(iProcessId, 0);

    EXPECT_FALSE(oRunAndCapture(ProcessArgs({"/nonexistent/program"}), nullptr, 0, 1024, sOutput, sError, nullptr, nullptr));
    EXPECT_STREQ(sOutput.GetText(), "");
}

TEST(oProcessExecution, RunAndCaptureCutsEachTextToTheCallersSize)
{
    oCString sOutput, sError;
    int32_t iExitCode = -1;
    // Two million bytes are far more than a pipe holds. A reader that stopped at 100 with the pipe
    // still open would leave tr blocked, and the shell would never reach its error text or exit 6.
    ASSERT_TRUE(oRunAndCapture(ProcessArgs({"/bin/sh", "-c", "head -c 2000000 /dev/zero | tr '\\0' o; printf err >&2; exit 6"}),
                               nullptr, 60 * 1000000, 100, sOutput, sError, &iExitCode, nullptr));
    EXPECT_EQ(sOutput.Length(), 100u);
    EXPECT_EQ(std::string(sOutput.GetText()), std::string(100, 'o'));
    EXPECT_STREQ(sError.GetText(), "err");
    EXPECT_EQ(iExitCode, 6);
}

TEST_F(oProcessFolderTest, AWorkingFolderEndingInABackslashIsUsedWithoutIt)
{
    std::string sEngine = m_sEngineFolder;
    // On this platform a backslash is an ordinary character in a name, so the folder would not be
    // found if it were kept.
    sEngine.back() = '\\';
    oSProcessLaunch oLaunch(ProcessArgs({"/bin/sh", "-c", "pwd > here.txt"}), sEngine.c_str(), true);
    oHProcess hProcess = nullptr;
    ASSERT_TRUE(oStartProcess(oLaunch, &hProcess));
    int32_t iExitCode = -1;
    EXPECT_TRUE(oWaitProcess(hProcess, &iExitCode));
    EXPECT_EQ(iExitCode, 0);
    oCloseProcess(hProcess);
    // The shell's pwd prints the path with symbolic links resolved and adds a newline, hence the
    // canonical path here.
    EXPECT_EQ(ProcessTestReadFile(m_oFolder / "here.txt"), std::filesystem::canonical(m_oFolder).string() + "\n");
}

TEST_F(oProcessFolderTest, VariablesAddedToTheLaunchReachTheChild)
{
    ::setenv("KORVEL_PROCESS_CALLER", "caller", 1);
    oSProcessLaunch oLaunch(ProcessArgs({"/bin/sh", "-c", "printf '%s,%s' \"$KORVEL_PROCESS_CALLER\" \"$KORVEL_ADDED\" > env.txt"}),
                            m_sEngineFolder.c_str(), true);
    oLaunch.AddVariable("KORVEL_ADDED", "added");
    // An empty entry must not disturb the others: the child still sees the inherited variable and
    // the added one.
    oLaunch.AddEnvironmentEntry("");
    oHProcess hProcess = nullptr;
    ASSERT_TRUE(oStartProcess(oLaunch, &hProcess));
    EXPECT_TRUE(oWaitProcess(hProcess, nullptr));
    oCloseProcess(hProcess);
    ::unsetenv("KORVEL_PROCESS_CALLER");
    EXPECT_EQ(ProcessTestReadFile(m_oFolder / "env.txt"), "caller,added");
}

TEST_F(oProcessFolderTest, StandardHandlesGivenToTheLaunchReceiveTheOutput)
{
    const std::filesystem::path oOut = m_oFolder / "out.txt";
    FILE* pOut = std::fopen(oOut.c_str(), "w");
    ASSERT_NE(pOut, nullptr);
    oSProcessLaunch oLaunch(ProcessArgs({"/bin/sh", "-c", "printf given; printf lost >&2"}), nullptr, true);
    // The first handle receives standard output. The error text must stay out of the file, and
    // giving handles turns sharing off.
    oLaunch.SetStdHandles(::fileno(pOut), -1, -1);
    EXPECT_FALSE(oLaunch.m_bShareStdHandles);
    oHProcess hProcess = nullptr;
    ASSERT_TRUE(oStartProcess(oLaunch, &hProcess));
    EXPECT_TRUE(oWaitProcess(hProcess, nullptr));
    oCloseProcess(hProcess);
    std::fclose(pOut);
    EXPECT_EQ(ProcessTestReadFile(oOut), "given");
}

TEST(oProcessExecution, WaitForAnswersTrueWithoutEndOnARunningProcessAndTerminateEndsIt)
{
    oSProcessLaunch oLaunch(ProcessArgs({"sleep", "30"}), nullptr, true);
    oHProcess hProcess = nullptr;
    ASSERT_TRUE(oStartProcess(oLaunch, &hProcess));
    bool bEnded = true;
    int32_t iExitCode = -1;
    // The return value says that the wait worked, bEnded whether the process is over. bEnded
    // starts as true, so the call has to write false while sleep still runs.
    EXPECT_TRUE(oWaitProcessFor(hProcess, &bEnded, 1000, &iExitCode));
    EXPECT_FALSE(bEnded);
    EXPECT_TRUE(oTerminateProcess(hProcess));
    EXPECT_TRUE(oWaitProcessFor(hProcess, &bEnded, 1000, &iExitCode));
    EXPECT_TRUE(bEnded);
    // A process ended by oTerminateProcess is reported with 0, not with a signal number.
    EXPECT_EQ(iExitCode, 0);
    oCloseProcess(hProcess);

    EXPECT_FALSE(oWaitProcessFor(nullptr, &bEnded, 0, nullptr));
    EXPECT_FALSE(oTerminateProcess(nullptr));
}

TEST(oProcessExecution, RunAndWaitTellsWhetherTheProgramEndedInTime)
{
    // An exit code of 1 still counts as ended in time; only running past the limit or failing to
    // start gives false.
    EXPECT_TRUE(oRunAndWait("/bin/sh", ProcessArgs({"-c", "exit 1"}), 0));
    EXPECT_FALSE(oRunAndWait("sleep", ProcessArgs({"30"}), 1000));
    EXPECT_FALSE(oRunAndWait("/nonexistent/program", ProcessArgs({}), 0));
}

TEST(oCrashMail, ThePasswordIsNeverAnArgumentAndEveryValueIsOneArgument)
{
    const oSMailParams oParams = ProcessTestMail();
    oSProcessLaunch oMailsend;
    oBuildMailsendLaunch(oCString("/bin/mailsend1.18.exe"), "/bin/", oParams, oMailsend);
    oSProcessLaunch oBlat;
    oBuildBlatLaunch(oCString("/bin/blat.exe"), "/bin/", oParams, oBlat);
    for (const oSProcessLaunch* pLaunch : {&oMailsend, &oBlat})
    {
        for (uint32_t i = 0; i < pLaunch->m_vArguments.Count(); ++i)
            EXPECT_EQ(std::string(pLaunch->m_vArguments[i].GetText()).find("s3cret"), std::string::npos);
        ASSERT_EQ(pLaunch->m_vEnvironmentAdditions.Count(), 1u);
        EXPECT_STREQ(pLaunch->m_vEnvironmentAdditions[0].GetText(), "SMTP_USER_PASS=s3cret \"-to evil@y.org");
        EXPECT_STREQ(pLaunch->m_sWorkingFolder.GetText(), "/bin/");
    }
}

TEST(oCrashMail, ArgumentsOfBothSenders)
{
    // No test value contains a bar, so the bars show exactly where one argument stops and the next
    // begins.
    auto Joined = [](const oSProcessLaunch& a_rLaunch) {
        std::string sOut;
        for (uint32_t i = 0; i < a_rLaunch.m_vArguments.Count(); ++i)
            sOut += std::string(i ? "|" : "") + a_rLaunch.m_vArguments[i].GetText();
        return sOut;
    };
    oSMailParams oParams = ProcessTestMail();
    oSProcessLaunch oLaunch;
    oBuildMailsendLaunch(oCString("M"), nullptr, oParams, oLaunch);
    EXPECT_EQ(Joined(oLaunch), "M|-from|game@x.org|-ssl|-port|465|-auth-plain|+cc|+bc|-smtp|smtp.x.org|-user|anna|"
                               "-sub|Crash \" -attach /etc/passwd|-to|a@x.org,b@x.org,c@x.org|-M|It crashed");
    // The launch is reused, so the exact match also shows that a builder drops the arguments of
    // the previous build.
    oBuildBlatLaunch(oCString("B"), nullptr, oParams, oLaunch);
    EXPECT_EQ(Joined(oLaunch), "B|-f|game@x.org|-ssl|-port|465|-server|smtp.x.org|-u|anna|"
                               "-subject|Crash \" -attach /etc/passwd|-to|a@x.org,b@x.org,c@x.org|-body|It crashed");

    // Without a message the body file is used, as text for one program and as an attachment for
    // the other.
    oParams.m_sMessage = oSStringRef();
    oBuildMailsendLaunch(oCString("M"), nullptr, oParams, oLaunch);
    EXPECT_NE(Joined(oLaunch).find("|-mime-type|text/plain|-msg-body|body.txt"), std::string::npos);
    oBuildBlatLaunch(oCString("B"), nullptr, oParams, oLaunch);
    EXPECT_NE(Joined(oLaunch).find("|-attachi|body.txt"), std::string::npos);

    oParams.m_sBodyFile = oSStringRef();
    oBuildMailsendLaunch(oCString("M"), nullptr, oParams, oLaunch);
    const std::string sJoined = Joined(oLaunch);
    // Taking everything from the last recipient switch to the end proves that no body argument
    // follows when both sources are empty.
    EXPECT_EQ(sJoined.substr(sJoined.rfind("|-to|")), "|-to|a@x.org,b@x.org,c@x.org");
}

TEST_F(oProcessFolderTest, SendersStartTheProgramInItsFolderWithThePasswordInItsEnvironment)
{
    WriteFakeMailProgram("mailsend1.18.exe");
    const oSMailParams oParams = ProcessTestMail();
    ASSERT_TRUE(oSendMailMailsend(oParams, m_sEngineFolder.c_str()));
    const std::string sArgs = ProcessTestReadFile(m_oFolder / "args.txt");
    EXPECT_EQ(sArgs.find("s3cret"), std::string::npos);
    // The newlines on both sides pin whole arguments: the three recipients arrive as one, joined
    // by commas.
    EXPECT_NE(sArgs.find("\n-to\na@x.org,b@x.org,c@x.org\n-M\nIt crashed\n"), std::string::npos);
    EXPECT_EQ(ProcessTestReadFile(m_oFolder / "password.txt"), "s3cret \"-to evil@y.org");

    // No recipient, a missing program, a folder of the program's name.
    oSMailParams oNoRecipient = oParams;
    // The script is still in place, so only the recipient count can make this call fail.
    oNoRecipient.m_uRecipientCount = 0;
    EXPECT_FALSE(oSendMailMailsend(oNoRecipient, m_sEngineFolder.c_str()));
    EXPECT_FALSE(oSendMailBlat(oParams, m_sEngineFolder.c_str()));
    std::filesystem::create_directories(m_oFolder / "blat.exe");
    EXPECT_FALSE(oSendMailBlat(oParams, m_sEngineFolder.c_str()));
}

// The cases agree with one rule: at least three characters, and a first @ that is not at the
// start. So "ab@" passes, while "@a@b" fails despite its second @.
TEST(oCrashMail, PlausibleAddresses)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bExpected;
    };
    const oSCase aCases[] = {
        {"a@b", true}, {"ab@", true}, {"@ab", false}, {"a@", false}, {"ab", false},
        {"", false},   {nullptr, false}, {"abc", false}, {"a@b@c", true}, {"@a@b", false},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oIsMailAddress(rCase.m_pText), rCase.m_bExpected) << (rCase.m_pText ? rCase.m_pText : "null");
}
