/*
 * Exercises the small services around the engine: cursor, clipboard, progress, observed value,
 * random numbers, number helpers, process names and system queries. Where a service calls out, a
 * recording backend or callback stores what arrives and the test compares the record. Much of the
 * state behind these functions is process-wide, so tests that install a callback, backend or query
 * take it out again before they end. Several expectations, such as the exit code and the missing
 * file extension, belong to a POSIX host.
 */
#include "Kernel/Math/oRandom.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oNumberHelpers.h"
#include "Engine/Application/oObservedValue.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oProgress.h"
#include "Engine/Application/oSRandom.h"
#include "Engine/Application/oSystemServices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A cursor backend that counts what reaches the system.
struct oSCursorRecord
{
    int m_iShowCalls = 0;
    int m_iClipCalls = 0;
    bool m_bConfined = false;
    std::vector<oHCursor> m_vApplied;
};
// Global because the backend entries are lambdas without captures, which have no other way to
// reach the record.
oSCursorRecord g_oCursorRecord;

// The entries are matched by position, so their order must follow the fields of oSCursorBackend.
// The third turns an id into a handle of the same value, which gives different ids different
// handles without loading anything.
const oSCursorBackend g_oRecordingCursorBackend = {
    [](bool) { ++g_oCursorRecord.m_iShowCalls; },
    [](oHCursor a_hCursor) { g_oCursorRecord.m_vApplied.push_back(a_hCursor); },
    [](uint32_t a_uId) { return reinterpret_cast<oHCursor>(uintptr_t(a_uId)); },
    [](const char*) { return oHCursor(nullptr); },
    [](oHCursor) {},
    [](bool a_bConfine, int32_t, int32_t, int32_t, int32_t) {
        ++g_oCursorRecord.m_iClipCalls;
        g_oCursorRecord.m_bConfined = a_bConfine;
    },
    [](int32_t*, int32_t*) { return false; },
    [](int32_t, int32_t) {},
};

class oCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_oCursorRecord = oSCursorRecord();
        oSetCursorBackend(&g_oRecordingCursorBackend);
    }
    void TearDown() override
    {
        // The cursor state is put back while the recording backend is still installed, so these
        // calls land in the record and not in the system.
        oSetCustomCursor(nullptr);
        oShowCursor(true);
        oSetCursorBackend(nullptr);
        oSetUnattended(false);
    }
};

std::vector<std::pair<int32_t, oSProgressReport>> g_vProgressReports;
int32_t RecordProgress(int32_t a_iKind, const oSProgressReport& a_rReport)
{
    // Stores a copy of the report, so later steps cannot alter entries already recorded.
    g_vProgressReports.emplace_back(a_iKind, a_rReport);
    // A nonzero answer, to tell a result passed on from the callback apart from the 0 given when
    // no callback is set.
    return 7;
}

intptr_t RecordObservedValue(void* a_pObject, void* a_pArgument)
{
    // The object is the vector given at subscription and the argument points to an int32_t; both
    // casts rely on the caller keeping to that.
    static_cast<std::vector<int32_t>*>(a_pObject)->push_back(*static_cast<int32_t*>(a_pArgument));
    return 0;
}

class oCProgressEngine : public oIEngine
{
public:
    int32_t DrawLoadingProgress(int32_t a_iKind, const oSProgressReport&) override
    {
        m_vKinds.push_back(a_iKind);
        return 0;
    }
    std::vector<int32_t> m_vKinds;
};
} // namespace

TEST_F(oCursorTest, ShowingTwiceCallsTheSystemOnce)
{
    oShowCursor(true); // already shown: no call
    EXPECT_EQ(g_oCursorRecord.m_iShowCalls, 0);
    oShowCursor(false);
    oShowCursor(false);
    EXPECT_EQ(g_oCursorRecord.m_iShowCalls, 1);
    EXPECT_FALSE(oIsCursorShown());
    oSetCursorHiddenRequest(2); // hidden already: no call
    EXPECT_EQ(g_oCursorRecord.m_iShowCalls, 1);
    // Clearing the request shows the cursor again even though the last oShowCursor call hid it,
    // which makes this the second system call.
    oSetCursorHiddenRequest(0);
    EXPECT_EQ(g_oCursorRecord.m_iShowCalls, 2);
    EXPECT_TRUE(oIsCursorShown());
    EXPECT_EQ(oGetCursorHiddenRequest(), 0);
}

TEST_F(oCursorTest, StandardCursorsGiveWayToACustomCursor)
{
    oSetStandardCursor(oEStandardCursor_Arrow);
    const oHCursor hArrow = g_oCursorRecord.m_vApplied.back();
    // The return value is the handle that was in place before, here the arrow's.
    EXPECT_EQ(oSetStandardCursor(oEStandardCursor_Hand), hArrow);
    EXPECT_EQ(oGetStandardCursor(), oEStandardCursor_Hand);

    oHCursor hCustom = reinterpret_cast<oHCursor>(uintptr_t(0x1234));
    oSetCustomCursor(hCustom);
    EXPECT_EQ(g_oCursorRecord.m_vApplied.back(), hCustom);
    const size_t uApplied = g_oCursorRecord.m_vApplied.size();
    // While a custom cursor is set, a standard one is refused: the answer is null, the remembered
    // kind stays Hand and nothing is applied.
    EXPECT_EQ(oSetStandardCursor(oEStandardCursor_Wait), nullptr);
    EXPECT_EQ(oGetStandardCursor(), oEStandardCursor_Hand);
    EXPECT_EQ(g_oCursorRecord.m_vApplied.size(), uApplied);

    // Destroying the custom cursor brings the arrow back.
    oDestroyCustomCursor(hCustom);
    EXPECT_EQ(oGetCustomCursor(), nullptr);
    EXPECT_EQ(g_oCursorRecord.m_vApplied.back(), hArrow);
    // The kind goes back to Arrow, not to the Hand chosen before the custom cursor.
    EXPECT_EQ(oGetStandardCursor(), oEStandardCursor_Arrow);
    // Outside the table: nothing.
    EXPECT_EQ(oSetStandardCursor(oEStandardCursor_Count), nullptr);
    EXPECT_EQ(oSetStandardCursor(-1), nullptr);
}

TEST_F(oCursorTest, UnattendedModeLeavesTheCursorFree)
{
    oSetUnattended(true);
    oClipCursor(0, 0, 10, 10);
    EXPECT_EQ(g_oCursorRecord.m_iClipCalls, 0);
    oSetUnattended(false);
    oClipCursor(0, 0, 10, 10);
    EXPECT_TRUE(g_oCursorRecord.m_bConfined);
    oReleaseCursorClip();
    EXPECT_FALSE(g_oCursorRecord.m_bConfined);
}

TEST(oClipboard, HeadlessClipboardKeepsTheTextInTheProcess)
{
    oCString sText("unchanged");
    // The clipboard may already hold text when the test starts, so the failing read is tried only
    // when it is empty. Either way sText must still read "unchanged" afterwards.
    if (!oClipboardHasText())
    {
        EXPECT_FALSE(oGetClipboardText(sText));
    }
    EXPECT_STREQ(sText.GetText(), "unchanged");
    // The last two bytes are one UTF-8 character; they must come back byte for byte.
    EXPECT_TRUE(oSetClipboardText("copied \xC3\xA9"));
    EXPECT_TRUE(oClipboardHasText());
    EXPECT_TRUE(oGetClipboardText(sText));
    EXPECT_STREQ(sText.GetText(), "copied \xC3\xA9");
    EXPECT_FALSE(oSetClipboardText(nullptr));
}

TEST(oProgress, StepsMoveModuloTheTotal)
{
    struct oSCase
    {
        float m_fTotal;
        std::vector<float> m_vSteps;
        float m_fPosition;
    };
    // With a total of 10, three steps of 4 make 12 and wrap to 2, while a single step of 10 wraps
    // to 0. A total as small as 1e-8 counts as no total, so the step of 0.5 stays 0.5.
    const oSCase aCases[] = {
        {10.0f, {4.0f, 4.0f}, 8.0f},
        {10.0f, {4.0f, 4.0f, 4.0f}, 2.0f},
        {10.0f, {10.0f}, 0.0f},
        {0.0f, {4.0f, 4.0f}, 8.0f}, // no total: no modulo
        {1e-8f, {0.5f}, 0.5f},
    };
    oProgressSetCallback(&RecordProgress);
    for (const oSCase& rCase : aCases)
    {
        g_vProgressReports.clear();
        EXPECT_EQ(oProgressBegin(rCase.m_fTotal), 7);
        for (float fStep : rCase.m_vSteps)
            oProgressStep(fStep);
        oProgressEnd();
        EXPECT_FLOAT_EQ(oProgressGetPosition(), rCase.m_fPosition);
        // One report for each step, plus one for begin and one for end. Index 1 below is therefore
        // the first step.
        ASSERT_EQ(g_vProgressReports.size(), rCase.m_vSteps.size() + 2);
        EXPECT_EQ(g_vProgressReports.front().first, oEProgress_Begin);
        EXPECT_EQ(g_vProgressReports.back().first, oEProgress_End);
        EXPECT_FLOAT_EQ(g_vProgressReports.back().second.m_fPosition, rCase.m_fPosition);
        EXPECT_FLOAT_EQ(g_vProgressReports[1].second.m_fAmount, rCase.m_vSteps[0]);
    }
    oProgressSetCallback(nullptr);
    // With the callback removed, begin answers 0 instead of 7.
    EXPECT_EQ(oProgressBegin(1.0f), 0);
}

TEST(oProgress, EngineCallbackAnswersStopWhileLoadingIsAborted)
{
    oCProgressEngine oEngine;
    oProgressUseEngine(&oEngine);
    EXPECT_EQ(oProgressBegin(3.0f), 0);
    EXPECT_EQ(oEngine.m_vKinds, (std::vector<int32_t>{oEProgress_Begin}));
    oEngine.RequestQuit(false);
    EXPECT_EQ(oProgressStep(1.0f), 0); // a plain quit does not abort loading
    oEngine.RequestQuitAbortingLoading();
    EXPECT_EQ(oProgressStep(1.0f), oProgressAnswerStop);
    // Still two entries, from begin and the first step: once loading is aborted, a step is
    // answered with stop without reaching the engine.
    EXPECT_EQ(oEngine.m_vKinds.size(), 2u);
    // The engine is a local object, so progress must let go of it before it is destroyed.
    oProgressUseEngine(nullptr);
}

TEST(oObservedValue, OnlyAChangeCallsTheListeners)
{
    std::vector<int32_t> vSeen;
    oSCallbackHandle oHandle;
    // The listener writes through a raw pointer to vSeen, which is declared before the handle and
    // so is destroyed after it.
    oHandle.Subscribe(oGetObservedValueListeners(), &vSeen, &RecordObservedValue);
    const int32_t iStart = oGetObservedValue();
    oSetObservedValue(iStart);
    EXPECT_TRUE(vSeen.empty());
    oSetObservedValue(iStart + 5);
    oSetObservedValue(iStart + 5);
    EXPECT_EQ(vSeen, (std::vector<int32_t>{iStart + 5}));
    // Puts the process-wide value back for other tests. This is a change too, but the record has
    // already been checked.
    oSetObservedValue(iStart);
}

TEST(oObservedValue, CallOnceCallsOnceAndClears)
{
    std::vector<int32_t> vSeen;
    oSCallback oCallback;
    oCallback.Set(&vSeen, &RecordObservedValue);
    oSetCallOnce(oCallback);
    int32_t iArgument = 9;
    oCallOnce(&iArgument);
    // The first call emptied the slot, so this one does nothing and 9 is recorded once.
    oCallOnce(&iArgument);
    EXPECT_EQ(vSeen, (std::vector<int32_t>{9}));
}

TEST(oSRandom, DrawsFollowTheEngineStepAndStayInRange)
{
    oSRandom oRandom;
    oRandom.m_uSeed = 12345;
    uint32_t uState = 12345;
    for (int i = 0; i < 1000; ++i)
    {
        // Repeats the draw on a separate state with the same seed; oRandomDraw advances uState
        // through its reference, so both sequences move in step. The comparison is exact, so the
        // range formula must keep the same float operations: low end plus unit draw times width.
        const float fExpected = 2.0f + oRandomUnitFromDraw(oRandomDraw(uState)) * 2.0f;
        const float fValue = oRandom.Range(2.0f, 4.0f);
        EXPECT_EQ(fValue, fExpected);
        EXPECT_GE(fValue, 2.0f);
        EXPECT_LE(fValue, 4.0f);
    }
    // A seed whose next draw is 32767 gives the upper end itself.
    oSRandom oTop;
    uint32_t uTopSeed = 0;
    for (uint32_t uSeed = 0;; ++uSeed)
    {
        // Probes a copy, because drawing changes the state and the seed itself has to be kept. The
        // loop has no upper limit and ends at the first seed that fits.
        uint32_t uProbe = uSeed;
        if (oRandomDraw(uProbe) == 0x7FFF)
        {
            oTop.m_uSeed = uTopSeed = uSeed;
            break;
        }
    }
    EXPECT_EQ(oTop.Range(2.0f, 4.0f), 4.0f);
    oSRandom oAround;
    oAround.m_uSeed = uTopSeed;
    // The top draw gives the full spread above the centre: 10 + 3 = 13.
    EXPECT_EQ(oAround.Around(10.0f, 3.0f), 13.0f);
    // A width of zero gives 0 whatever is drawn.
    EXPECT_EQ(oRandom.Next(0.0f), 0.0f);
}

TEST(oNumberHelpers, RoundingAndUnsignedConversions)
{
    struct oSCase
    {
        float m_fX;
        float m_fRounded;
        uint32_t m_uCeil;
        uint32_t m_uFloor;
    };
    // An exact half goes down, so 2.5 gives 2 while 2.51 gives 3. The unsigned conversions clamp
    // at both ends: negative input gives 0, and 5e9, which is above the 32-bit range, gives
    // 4294967295.
    const oSCase aCases[] = {
        {2.5f, 2.0f, 3, 2},   {2.51f, 3.0f, 3, 2},         {-1.3f, -1.0f, 0, 0},
        {-1.7f, -2.0f, 0, 0}, {0.0f, 0.0f, 0, 0},          {5e9f, 5e9f, 4294967295u, 4294967295u},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oRoundHalfUp(rCase.m_fX), rCase.m_fRounded) << rCase.m_fX;
        EXPECT_EQ(oCeilToUnsigned(rCase.m_fX), rCase.m_uCeil) << rCase.m_fX;
        EXPECT_EQ(oFloorToUnsigned(rCase.m_fX), rCase.m_uFloor) << rCase.m_fX;
    }
    // NaN has no place in the unsigned range and is turned into 0.
    EXPECT_EQ(oCeilToUnsigned(oMakeNan()), 0u);
}

TEST(oNumberHelpers, ColoursNanAndByteClamp)
{
    // Red sits in the lowest byte and alpha in the highest: 0x33 is red, 0x00 green, 0xFF blue and
    // 0x80 alpha, each divided by 255.
    const oCColor oColor = oColorFromPacked(0x80FF0033u);
    EXPECT_FLOAT_EQ(oColor.m_fR, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(oColor.m_fG, 0.0f);
    EXPECT_FLOAT_EQ(oColor.m_fB, 1.0f);
    EXPECT_FLOAT_EQ(oColor.m_fA, 0x80 / 255.0f);

    // In the first sixth of the hue circle the value climbs from the low to the high level. 1/12
    // is halfway up, so the result is 0.2 + 0.6 * 0.5 = 0.5. The later cases cover the high
    // plateau, hues outside 0 to 1 and the low level.
    EXPECT_FLOAT_EQ(oHueToRgb(0.2f, 0.8f, 1.0f / 12.0f), 0.2f + 0.6f * 0.5f);
    EXPECT_FLOAT_EQ(oHueToRgb(0.2f, 0.8f, 0.3f), 0.8f);
    EXPECT_FLOAT_EQ(oHueToRgb(0.2f, 0.8f, 1.3f), 0.8f); // brought back by 1
    EXPECT_FLOAT_EQ(oHueToRgb(0.2f, 0.8f, -0.5f), 0.8f);
    EXPECT_FLOAT_EQ(oHueToRgb(0.2f, 0.8f, 0.9f), 0.2f);

    const float fNan = oMakeNan();
    uint32_t uBits = 0;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules.
    std::memcpy(&uBits, &fNan, 4);
    // An all-ones exponent with a nonzero mantissa is NaN; with a zero mantissa it would be
    // infinity, which oIsNan must reject below.
    EXPECT_EQ(uBits, 0x7F800002u);
    EXPECT_TRUE(oIsNan(fNan));
    EXPECT_TRUE(oIsNan(std::nanf("")));
    EXPECT_FALSE(oIsNan(INFINITY));
    EXPECT_FALSE(oIsNan(1.0f));

    const std::pair<int32_t, uint8_t> aClamps[] = {{-1000, 0}, {-384, 0}, {-1, 0}, {0, 0},
                                                   {200, 200}, {255, 255}, {639, 255}, {5000, 255}};
    for (const auto& rClamp : aClamps)
        EXPECT_EQ(oClampToByte(rClamp.first), rClamp.second) << rClamp.first;
}

TEST(oProcessNames, FoldersAndNamesComeFromTheExecutable)
{
    oCString sPath;
    oGetExecutablePath(sPath);
    ASSERT_FALSE(sPath.IsEmpty());
    // Paths are handed out with backslashes even on this host, and the folder checks below rely on
    // that.
    EXPECT_EQ(std::strchr(sPath.GetText(), '/'), nullptr);

    oCString sOut;
    oGetOutputFolder(sOut, "");
    EXPECT_EQ(std::string(sOut.GetText()), std::string(sPath.GetText()) + ".Out\\");
    oGetOutputFolder(sOut, "Shots");
    // The folder name is joined to the executable path with a dot, not placed beneath it, and
    // closed with a backslash.
    EXPECT_EQ(std::string(sOut.GetText()), std::string(sPath.GetText()) + ".Shots\\");

    oCString sFolder;
    oAppendExecutableFolder(sFolder);
    EXPECT_EQ(sFolder.GetText()[sFolder.Length() - 1], '\\');
    // rfind from position 0 can only match at the start, so this checks that the folder is a
    // prefix of the executable path.
    EXPECT_EQ(std::string(sPath.GetText()).rfind(sFolder.GetText(), 0), 0u);

    oCString sCurrent;
    oGetCurrentFolder(sCurrent);
    EXPECT_EQ(sCurrent.GetText()[sCurrent.Length() - 1], '\\');

    oCString sBase;
    oAppendModuleBaseName(sBase);
    EXPECT_STREQ(sBase.GetText(), sPath.GetText()); // no extension on this platform
    oSetModuleBaseName("Tool");
    EXPECT_FALSE(oHasNoModuleBaseName());
    // The function appends, so the earlier base name has to be cleared first.
    sBase.AssignCStr("");
    oAppendModuleBaseName(sBase);
    EXPECT_STREQ(sBase.GetText(), "Tool");
    oSetModuleBaseName("");
    EXPECT_FALSE(oIsEditorBuild());

    oCString sDescription;
    EXPECT_TRUE(oAppendSystemDescription(sDescription));
    EXPECT_NE(std::strstr(sDescription.GetText(), "64-bit"), nullptr);
    EXPECT_LE(sDescription.Length(), 255u);
}

TEST(oProcessNames, EnvironmentValuesAreCutTo250)
{
    const std::string sLong(300, 'v');
    ASSERT_TRUE(oSetEnvironmentVariable("KORVEL_TEST_VALUE", sLong.c_str()));
    oCString sValue("prefix:");
    ASSERT_TRUE(oGetEnvironmentVariable("KORVEL_TEST_VALUE", sValue));
    // The limit applies to the value alone: 250 of the 300 characters follow the 7 of the prefix,
    // 257 in all. Text already in the string is kept.
    EXPECT_EQ(std::string(sValue.GetText()), "prefix:" + sLong.substr(0, 250));
    // A null value removes the variable, so the next read fails.
    EXPECT_TRUE(oSetEnvironmentVariable("KORVEL_TEST_VALUE", nullptr));
    EXPECT_FALSE(oGetEnvironmentVariable("KORVEL_TEST_VALUE", sValue));
    // An equals sign separates name from value in the environment, so a name containing one is
    // refused.
    EXPECT_FALSE(oSetEnvironmentVariable("A=B", "x"));
}

TEST(oSystemServices, NamedMutexExistsOnceAndDesktopOnlyQueriesAnswerNo)
{
    // The process id keeps test runs going on at the same time from sharing a name. The slashes
    // and dots check that a name shaped like a path is still accepted.
    const std::string sName = "KorvelTestMutex-" + std::to_string(::getpid()) + "/../x";
    EXPECT_TRUE(oCreateNamedMutex(sName.c_str()));
    EXPECT_EQ(oGetNamedMutexLastError(), 0u);
    // The name is already taken, even though the same process holds it, and the error code moves
    // from 0 to 183.
    EXPECT_FALSE(oCreateNamedMutex(sName.c_str()));
    EXPECT_EQ(oGetNamedMutexLastError(), 183u);

    EXPECT_FALSE(oIsWow64());
    EXPECT_FALSE(oIsWindowsXpOr2000());
    EXPECT_FALSE(oSetProcessDpiAware());
    EXPECT_EQ(oFindMainWindow(), nullptr);
    EXPECT_FALSE(oIsLibraryLoadable("libdoes-not-exist-korvel.so"));
    // Starts non-null so that the null found afterwards proves the failed load cleared it.
    void* pHandle = reinterpret_cast<void*>(1);
    EXPECT_FALSE(oLoadLibrary("", &pHandle));
    EXPECT_EQ(pHandle, nullptr);
    EXPECT_FALSE(oShellOpen(""));

    EXPECT_FALSE(oIsDisplayKeptAwake());
    oKeepDisplayAwake();
    EXPECT_TRUE(oIsDisplayKeptAwake());
    oAllowDisplaySleep();
    EXPECT_FALSE(oIsDisplayKeptAwake());

    EXPECT_TRUE(oHasApplicationFocus());
    oSetFocusQuery([] { return false; });
    EXPECT_FALSE(oHasApplicationFocus());
    // Takes the query out again; without this, later callers in the process would keep hearing
    // that focus is lost.
    oSetFocusQuery(nullptr);
}

TEST(oSystemServices, ShellParametersSplitAsArgumentsNeverAsCommands)
{
    struct oSCase
    {
        const char* m_pParameters;
        std::vector<std::string> m_vArgs;
    };
    // Spaces split and runs of them collapse, while quotes hold an argument together and are
    // dropped. Shell characters such as the semicolon, $() and backticks stay plain text. A bare
    // pair of quotes still yields one empty argument.
    const oSCase aCases[] = {
        {"", {}},
        {"  a   b ", {"a", "b"}},
        {"/select, \"C:\\My Files\\a.txt\"", {"/select,", "C:\\My Files\\a.txt"}},
        {"a;rm -rf x", {"a;rm", "-rf", "x"}},
        {"\"$(reboot)\" `id`", {"$(reboot)", "`id`"}},
        {"\"\"", {""}},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oSplitShellParameters(rCase.m_pParameters), rCase.m_vArgs) << rCase.m_pParameters;
}

TEST(oSystemServices, ExitProcessEndsWithCode1000SeenAs232)
{
    // A POSIX parent sees only the low eight bits of the exit code: 1000 - 3 * 256 = 232. The call
    // runs in a child process, so the test program itself goes on.
    EXPECT_EXIT(oExitProcess(), ::testing::ExitedWithCode(232), "");
}
