#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oCPlatformFault.h"
#include "Engine/Application/oCSteamWinEntryPoint.h"
#include "Engine/Application/oIApplication.h"

#include "Engine/Application/oRunStatus.h"
#include "oRunProgram.h"

#include <gtest/gtest.h>


#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// An application that records the loop's calls and quits after a set
// number of frames; it may throw from a chosen frame, or report a fault in
// each frame.
class oCLoopRecordingApplication : public oIApplication
{
public:
    void Init() override
    {
        m_vCalls.push_back("Init");
        m_bInitialised = true;
    }
    void Exit() override
    {
        m_vCalls.push_back("Exit");
        m_bInitialised = false;
    }
    void Frame() override
    {
        m_vCalls.push_back("Frame");
        if (++m_iFrames == m_iThrowAtFrame)
            throw std::runtime_error("frame failed");
        if (m_bReportFault)
            oReportRunFault("Could not save the frame to nowhere");
    }
    bool IsQuitRequested() const override { return m_iFrames >= m_iFramesToRun; }

    std::vector<std::string> m_vCalls;
    int m_iFrames = 0;
    int m_iFramesToRun = 0;
    int m_iThrowAtFrame = -1;
    bool m_bReportFault = false;
};

// Runs the program as a child process, its standard error silenced, and
// returns its exit status (-1 when it did not exit normally).
int RunProgram(const std::vector<std::string>& a_vArgs)
{
    std::vector<std::string> vArgs{KORVEL_PROGRAM_PATH};
    vArgs.insert(vArgs.end(), a_vArgs.begin(), a_vArgs.end());
    return oRunProgram(vArgs, nullptr, {oChildSanitizerOptions()}, 2);
}
} // namespace

TEST(oApplicationLoop, QuitRightAfterInitRunsNoFrame)
{
    oCLoopRecordingApplication oApplication;
    oCSteamWinEntryPoint oEntryPoint(false);
    const char* apArgs[] = {"game"};
    EXPECT_EQ(oEntryPoint.Run(1, apArgs), 0);
    EXPECT_EQ(oApplication.m_vCalls, (std::vector<std::string>{"Init", "Exit"}));
    EXPECT_EQ(oApplication.GetCommandLine().GetArgCount(), 1u);
}

TEST(oApplicationLoop, FramesRunUntilQuitIsRequested)
{
    oCLoopRecordingApplication oApplication;
    oApplication.m_iFramesToRun = 2;
    oIWinEntryPoint oEntryPoint(false);
    const char* apArgs[] = {"game", "-dev"};
    EXPECT_EQ(oEntryPoint.Run(2, apArgs), 0);
    EXPECT_EQ(oApplication.m_vCalls, (std::vector<std::string>{"Init", "Frame", "Frame", "Exit"}));
    EXPECT_STREQ(oApplication.GetCommandLine().GetArg(1), "-dev");
}

TEST(oApplicationLoop, AThrowInAFrameEndsTheGuardedRunWithMinusOneAndNoExit)
{
    oCLoopRecordingApplication oApplication;
    oApplication.m_iFramesToRun = 5;
    oApplication.m_iThrowAtFrame = 2;
    oCSteamWinEntryPoint oEntryPoint(false);
    const char* apArgs[] = {"game"};
    EXPECT_EQ(oEntryPoint.Run(1, apArgs), -1);
    EXPECT_EQ(oApplication.m_vCalls, (std::vector<std::string>{"Init", "Frame", "Frame"}));

    // The unguarded base loop lets the exception through.
    oCLoopRecordingApplication oOther;
    oOther.m_iFramesToRun = 5;
    oOther.m_iThrowAtFrame = 1;
    oIWinEntryPoint oBase(false);
    EXPECT_THROW(oBase.Run(1, apArgs), std::runtime_error);
}

TEST(oApplicationLoop, EveryArgumentIsKept)
{
    oCLoopRecordingApplication oApplication;
    std::vector<std::string> vTexts;
    for (int i = 0; i < 30; ++i)
        vTexts.push_back("arg" + std::to_string(i));
    std::vector<const char*> vArgs;
    for (const std::string& rText : vTexts)
        vArgs.push_back(rText.c_str());
    oCSteamWinEntryPoint oEntryPoint(false);
    EXPECT_EQ(oEntryPoint.Run(30, vArgs.data()), 0);
    EXPECT_EQ(oApplication.GetCommandLine().GetArgCount(), 30u);
    EXPECT_STREQ(oApplication.GetCommandLine().GetArg(12), "arg12");
    EXPECT_STREQ(oApplication.GetCommandLine().GetArg(29), "arg29");
}

// A fault reported during the run (here the frame that could not be saved)
// is the run's exit code; the next run starts from 0 again.
TEST(oApplicationLoop, AReportedFaultIsTheRunsExitCode)
{
    oCLoopRecordingApplication oApplication;
    oApplication.m_iFramesToRun = 1;
    oApplication.m_bReportFault = true;
    oCSteamWinEntryPoint oEntryPoint(false);
    const char* apArgs[] = {"game"};
    EXPECT_EQ(oEntryPoint.Run(1, apArgs), oRunFaultExitCode);
    oApplication.m_bReportFault = false;
    oApplication.m_iFramesToRun = 1;
    EXPECT_EQ(oEntryPoint.Run(1, apArgs), 0);

    // A refused "-saveframeat=" ends the run before Init.
    oApplication.m_vCalls.clear();
    const char* apRefused[] = {"game", "-saveframeat=0"};
    EXPECT_EQ(oEntryPoint.Run(2, apRefused), oRunUsageExitCode);
    EXPECT_TRUE(oApplication.m_vCalls.empty());
}

TEST(oApplicationLoop, NoApplicationReturnsZeroAndRegistrationFollowsTheEntryObject)
{
    ASSERT_EQ(oGetApplication(), nullptr);
    oIWinEntryPoint* pSaved = oGetWinEntryPoint();
    {
        oCSteamWinEntryPoint oRegistered;
        EXPECT_EQ(oGetWinEntryPoint(), &oRegistered);
        const char* apArgs[] = {"game"};
        EXPECT_EQ(oRegistered.Run(1, apArgs), 0);
    }
    EXPECT_EQ(oGetWinEntryPoint(), nullptr);
    (void)pSaved;

    // An application registers itself and its command line, and clears both.
    {
        oCLoopRecordingApplication oApplication;
        EXPECT_EQ(oGetApplication(), &oApplication);
        EXPECT_EQ(oGetCommandLine(), &oApplication.GetCommandLine());
    }
    EXPECT_EQ(oGetApplication(), nullptr);
    EXPECT_EQ(oGetCommandLine(), nullptr);
}

TEST(oApplicationLoop, TheProgramsExitStatusComesFromItsRun)
{
    struct oSCase
    {
        std::vector<std::string> m_vArgs;
        int m_iStatus;
    };
    // No case has a resource root ("-ord=" names one that is nowhere): the
    // run says so and ends with 1 after its frame.
    const oSCase aCases[] = {
        {{"-cmdline", "-ord=NoSuchRoot"}, 1},
        {{"-cmdline", "-ord=NoSuchRoot", "-dev", "-demo", "-tam=1"}, 1},
        // The test crash ends the run through the entry object's guard: -1.
        {{"-cmdline", "-ord=NoSuchRoot", "-crash"}, 255},
        {{"-cmdline", "-ord=NoSuchRoot", "-saveframeat=1001"}, 2},
        {{"-cmdline", "-ord=NoSuchRoot", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, 1},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(RunProgram(rCase.m_vArgs), rCase.m_iStatus) << rCase.m_vArgs.back();
}

TEST(oApplicationLoop, TestCrashIsAnIntegerDivisionFault)
{
    try
    {
        oRaiseTestCrash();
        FAIL();
    }
    catch (const oCPlatformFault& rFault)
    {
        EXPECT_EQ(rFault.GetCode(), oCPlatformFault::CodeIntegerDivideByZero);
    }
}

// "-saveframeat=" takes a decimal number from 1 to 1000, leading zeros
// included ("0002" is 2: its fuzz target once held them refused), and
// nothing else.
TEST(oApplicationLoop, SaveFrameAtTakesADecimalNumberFromOneToAThousand)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bTaken;
        std::uint32_t m_uFrame;
    };
    const oSCase aCases[] = {
        {"1", true, 1},       {"1000", true, 1000}, {"0002", true, 2},   {"000000000000000000000000000001", true, 1},
        {"01000", true, 1000}, {"0", false, 0},      {"0000", false, 0},  {"1001", false, 0},
        {"00001001", false, 0}, {"", false, 0},      {"2x", false, 0},    {"+2", false, 0},
        {" 2", false, 0},     {"99999999999999999999", false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        std::uint32_t uFrame = 7;
        EXPECT_EQ(oParseSaveFrameAt(rCase.m_pText, uFrame), rCase.m_bTaken) << rCase.m_pText;
        EXPECT_EQ(uFrame, rCase.m_bTaken ? rCase.m_uFrame : 7u) << rCase.m_pText;
    }
    std::uint32_t uFrame = 7;
    EXPECT_FALSE(oParseSaveFrameAt(nullptr, uFrame));
}

// "-saveframeat=" also takes "<state>[#k]+<n>": a class-like name, the time
// on top (1 when not written) and the frame of that time, both counts from 1
// to 1000; the shell's check takes either form and refuses anything else.
TEST(oApplicationLoop, SaveFrameAtTakesTheStateFormOfAFrame)
{
    struct oSCase
    {
        std::string m_sText;
        bool m_bTaken;
        const char* m_pState;
        std::uint32_t m_uTime;
        std::uint32_t m_uFrames;
    };
    const oSCase aCases[] = {
        {"oCEngagementGs+10", true, "oCEngagementGs", 1, 10},
        {"oCGameMainMenuGs#2+1", true, "oCGameMainMenuGs", 2, 1},
        {"Loading#0003+0010", true, "Loading", 3, 10},
        {"_a9#1000+1000", true, "_a9", 1000, 1000},
        {std::string(oFrameMarkNameMax, 'S') + "+1", true, nullptr, 1, 1},
        {std::string(oFrameMarkNameMax + 1, 'S') + "+1", false, nullptr, 0, 0},
        {"+10", false, nullptr, 0, 0},
        {"10", false, nullptr, 0, 0},
        {"oCEngagementGs", false, nullptr, 0, 0},
        {"oCEngagementGs+", false, nullptr, 0, 0},
        {"oCEngagementGs+0", false, nullptr, 0, 0},
        {"oCEngagementGs+1001", false, nullptr, 0, 0},
        {"oCEngagementGs+99999999999999999999", false, nullptr, 0, 0},
        {"oCEngagementGs#+1", false, nullptr, 0, 0},
        {"oCEngagementGs#0+1", false, nullptr, 0, 0},
        {"oCEngagementGs#2", false, nullptr, 0, 0},
        {"oCEngagementGs#2#3+1", false, nullptr, 0, 0},
        {"oCEngagementGs+1+2", false, nullptr, 0, 0},
        {"oCEngagementGs+1 ", false, nullptr, 0, 0},
        {"oC Gs+1", false, nullptr, 0, 0},
        {"9Gs+1", false, nullptr, 0, 0},
        {"oC.Gs+1", false, nullptr, 0, 0},
        {"oCEngagementGs-1", false, nullptr, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_sText);
        oSFrameMark oMark;
        oMark.m_sState = "kept";
        ASSERT_EQ(oParseFrameMark(rCase.m_sText.data(), rCase.m_sText.size(), oMark), rCase.m_bTaken);
        if (rCase.m_bTaken)
        {
            EXPECT_EQ(oMark.m_sState, rCase.m_pState != nullptr ? std::string(rCase.m_pState)
                                                                 : rCase.m_sText.substr(0, rCase.m_sText.find('+')));
            EXPECT_EQ(oMark.m_uTime, rCase.m_uTime);
            EXPECT_EQ(oMark.m_uFrames, rCase.m_uFrames);
        }
        else
            EXPECT_EQ(oMark.m_sState, "kept");

        // The shell's check takes the number form and the state form alone.
        const std::string sSwitch = "-saveframeat=" + rCase.m_sText;
        const char* apArgs[] = {"Korvel", sSwitch.c_str()};
        oSCommandLine oLine;
        oLine.Set(2, apArgs);
        oClearRunExitCode();
        std::uint32_t uFrame = 0;
        const bool bNumber = oParseSaveFrameAt(rCase.m_sText.c_str(), uFrame);
        testing::internal::CaptureStderr();
        EXPECT_EQ(oCheckRunSwitches(oLine), rCase.m_bTaken || bNumber);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(oGetRunExitCode(), rCase.m_bTaken || bNumber ? 0 : oRunUsageExitCode);
        if (!rCase.m_bTaken && !bNumber)
            EXPECT_NE(sSaid.find(" is refused: the frame to save is a number from 1 to 1000 or <state>[#k]+<n>"),
                      std::string::npos)
                << sSaid;
    }
    oClearRunExitCode();
}

// The shell's check looks at every "-saveframeat=" (the engine follows the
// first, so a bad second one must not pass unseen) and gives each switch no
// library reads one warning line, without refusing the line.
TEST(oRunStatus, EveryFrameSwitchIsCheckedAndAnUnknownSwitchIsWarnedOnce)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        bool m_bTaken;
        std::vector<const char*> m_vSaid; // each once
        const char* m_pNotSaid;
    };
    const oSCase aCases[] = {
        {{"-saveframeat=1", "-saveframeat=abc"}, false, {"-saveframeat=abc is refused"}, nullptr},
        {{"-saveframeat=abc", "-saveframeat=1"}, false, {"-saveframeat=abc is refused"}, nullptr},
        {{"-saveframeat=1", "-saveframeat=oCQ1PlayGs+2"}, true, {}, "refused"},
        {{"-Level=1", "-dev", "-loc=fr", "-localstore=no", "-saveframe=x.png", "notaswitch"}, true, {}, "Warning"},
        {{"-Levle=1", "-devx", "-Level=1"},
         true,
         {"Warning: the switch -Levle=1 is not one the program knows; it is ignored\n",
          "Warning: the switch -devx is not one the program knows; it is ignored\n"},
         "-Level=1 is not"},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<const char*> vArgs = rCase.m_vArgs;
        vArgs.insert(vArgs.begin(), "Korvel");
        std::string sLine;
        for (const char* pArg : vArgs)
            sLine += std::string(pArg) + " ";
        SCOPED_TRACE(sLine);
        oSCommandLine oLine;
        oLine.Set(int(vArgs.size()), vArgs.data());
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        EXPECT_EQ(oCheckRunSwitches(oLine), rCase.m_bTaken);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(oGetRunExitCode(), rCase.m_bTaken ? 0 : oRunUsageExitCode);
        for (const char* pSaid : rCase.m_vSaid)
        {
            const std::size_t uAt = sSaid.find(pSaid);
            EXPECT_NE(uAt, std::string::npos) << sSaid;
            EXPECT_EQ(sSaid.find(pSaid, uAt + 1), std::string::npos) << sSaid;
        }
        if (rCase.m_pNotSaid != nullptr)
            EXPECT_EQ(sSaid.find(rCase.m_pNotSaid), std::string::npos) << sSaid;
    }
    oClearRunExitCode();
}
