/*
 * Checks the path of a failed assertion through the linked handlers, the single installed failure
 * function and, from there, a message box, a console print or the end of the process. These
 * functions, flags and the handler list are shared by the whole process, so the fixture records
 * message boxes in g_asMessages and puts the functions and flags back after each test. Outcomes
 * that end the process run in the child process of EXPECT_EXIT, whose changes do not reach the
 * parent. Handlers are linked by the tests themselves and leave the list when unlinked or
 * destroyed.
 */
#include "Kernel/Diagnostics/oAssertion.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oUserMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Global because RecordMessage is installed as a plain function pointer and has no other place for
// its results.
std::vector<std::string> g_asMessages;

int32_t RecordMessage(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind)
{
    // Joins caption, text and kind into one string, so a single comparison covers all three, as in
    // "Warning|careful|1".
    g_asMessages.push_back(std::string(a_pcCaption) + "|" + a_pcText + "|" + std::to_string(a_eKind));
    return 1;
}

// Records message boxes and restores the failure function afterwards.
class oAssertionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_asMessages.clear();
        m_pfnPreviousMessage = oSetUserMessageFunction(&RecordMessage);
        m_pfnPreviousFailed = oGetAssertionFailedFunction();
    }
    void TearDown() override
    {
        oSetUserMessageFunction(m_pfnPreviousMessage);
        oSetAssertionFailedFunction(m_pfnPreviousFailed);
        // Both flags are set to false rather than to a saved value, so the tests count on them
        // being off at the start.
        oSetAssertionPrintOnly(false);
        oSetMessageBoxesDisabled(false);
    }

    oFnUserMessage m_pfnPreviousMessage = nullptr;
    oFnAssertionFailed m_pfnPreviousFailed = nullptr;
};

oSAssertionFailure MakeFailure(uint32_t a_uKind, const char* a_pcExpression = "x", const char* a_pcMessage = "y")
{
    oSAssertionFailure oFailure;
    oFailure.m_pcExpression = a_pcExpression;
    oFailure.m_pcMessage = a_pcMessage;
    oFailure.m_uKind = a_uKind;
    return oFailure;
}

TEST_F(oAssertionTest, KindNames)
{
    EXPECT_STREQ(oGetAssertionKindName(0), "Assertion");
    EXPECT_STREQ(oGetAssertionKindName(1), "Warning");
}

TEST_F(oAssertionTest, DefaultFunctionShowsFatalBoxForAssertionsOnly)
{
    // True means that the program may continue. A warning gives true without a box; an assertion
    // gives false after one box. Disabling boxes removes the box but leaves the result false, so
    // the count stays at 1.
    EXPECT_TRUE(oAssertionFailed(MakeFailure(oEAssertionKind_Warning)));
    EXPECT_TRUE(g_asMessages.empty());
    EXPECT_FALSE(oAssertionFailed(MakeFailure(oEAssertionKind_Assertion)));
    EXPECT_EQ(g_asMessages, std::vector<std::string>{"Fatal error|A fatal error occurred|0"});
    oSetMessageBoxesDisabled(true);
    EXPECT_FALSE(oAssertionFailed(MakeFailure(oEAssertionKind_Assertion)));
    EXPECT_EQ(g_asMessages.size(), 1u);
}

bool g_bContinue = true;
int g_iCalls = 0;
bool CountingFunction(const oSAssertionFailure&)
{
    ++g_iCalls;
    // Checked inside the call, because the flag is set only while a failure is being handled.
    EXPECT_TRUE(oIsHandlingAssertion());
    return g_bContinue;
}

TEST_F(oAssertionTest, NullFunctionIsRefusedWithOneFatalBox)
{
    oSetAssertionFailedFunction(&CountingFunction);
    // The refusal shows a fatal box of its own and leaves the earlier function installed.
    oSetAssertionFailedFunction(nullptr);
    EXPECT_EQ(oGetAssertionFailedFunction(), &CountingFunction);
    EXPECT_EQ(g_asMessages, std::vector<std::string>{"Fatal error|A fatal error occurred|0"});
}

TEST_F(oAssertionTest, CallsTheInstalledFunctionWithTheHandlingFlag)
{
    oSetAssertionFailedFunction(&CountingFunction);
    g_iCalls = 0;
    g_bContinue = false;
    EXPECT_FALSE(oIsHandlingAssertion());
    // The function's answer comes back unchanged, first false, then true. The flag must be cleared
    // between the calls, or the second would count as a nested failure.
    EXPECT_FALSE(oCallAssertionFailedFunction(MakeFailure(0)));
    g_bContinue = true;
    EXPECT_TRUE(oCallAssertionFailedFunction(MakeFailure(0)));
    EXPECT_EQ(g_iCalls, 2);
    EXPECT_FALSE(oIsHandlingAssertion());
}

// 1000 is 3 * 256 + 232, which gives the expected code. The message function is replaced only in
// the child, so the parent's recorder stays installed.
TEST_F(oAssertionTest, WarningReturnsAndAssertionExitsWith1000)
{
    oHandleAssertionFailure(MakeFailure(oEAssertionKind_Warning)); // returns normally
    SUCCEED();
    // The system keeps the low 8 bits of the exit code: 1000 is seen as 232.
    EXPECT_EXIT(
        {
            oSetUserMessageFunction(nullptr); // the default writes to standard error
            oHandleAssertionFailure(MakeFailure(oEAssertionKind_Assertion));
        },
        ::testing::ExitedWithCode(232), "Fatal error: A fatal error occurred");
}

// The pattern is anchored at both ends: the expression and the message, a line each, must be all
// that standard error receives, with no fatal box text besides.
TEST_F(oAssertionTest, PrintOnlyWritesExpressionAndMessageThenExits)
{
    EXPECT_EXIT(
        {
            oSetUserMessageFunction(nullptr);
            oConsoleSetStreams(stderr, nullptr, oEConsoleColors::Never);
            oSetAssertionPrintOnly(true);
            oHandleAssertionFailure(MakeFailure(oEAssertionKind_Assertion, "a_pfVal == 0", "no function"));
        },
        ::testing::ExitedWithCode(232), "^a_pfVal == 0\nno function\n$");
    // A printed warning continues.
    FILE* pOutput = std::tmpfile();
    oConsoleSetStreams(pOutput, nullptr, oEConsoleColors::Never);
    oSetAssertionPrintOnly(true);
    EXPECT_TRUE(oCallAssertionFailedFunction(MakeFailure(oEAssertionKind_Warning, "w", "m")));
    // Detaches the console before the file is closed below; otherwise it would keep a pointer to a
    // closed stream.
    oConsoleSetStreams(nullptr, nullptr);
    // Also flushes what was written, and is required between writing to and reading from the same
    // stream.
    std::rewind(pOutput);
    char acText[16] = {};
    // "w\nm\n" is 4 bytes; reading at most 15 into the zeroed buffer keeps the text terminated.
    EXPECT_EQ(std::fread(acText, 1, sizeof(acText) - 1, pOutput), 4u);
    EXPECT_STREQ(acText, "w\nm\n");
    std::fclose(pOutput);
    EXPECT_TRUE(g_asMessages.empty());
}

// Reports the failure again from inside its own handling. The trap on the second entry is what
// ends this recursion.
bool NestedFunction(const oSAssertionFailure& a_rFailure)
{
    return oCallAssertionFailedFunction(a_rFailure);
}

TEST_F(oAssertionTest, NestedFailureTrapsIntoTheCrashHandler)
{
    oSetAssertionFailedFunction(&NestedFunction);
    EXPECT_EXIT(oCallAssertionFailedFunction(MakeFailure(0)), ::testing::KilledBySignal(SIGTRAP), "");
}

// Appends its priority to a list shared by several handlers, so the list shows the order of the
// calls. The list is borrowed and must outlive the handler.
class oCRecordingHandler : public oIAssertionHandler
{
public:
    oCRecordingHandler(int32_t a_iPriority, std::vector<int32_t>* a_paCalls, bool a_bContinue = true)
        : oIAssertionHandler(a_iPriority), m_paCalls(a_paCalls), m_bContinue(a_bContinue)
    {
    }
    bool OnAssertion(const oSAssertionFailure&, const char*, const char*, const char*) override
    {
        m_paCalls->push_back(m_iPriority);
        return m_bContinue;
    }
    std::vector<int32_t>* m_paCalls;
    bool m_bContinue;
};

std::vector<const oIAssertionHandler*> ListOrder()
{
    std::vector<const oIAssertionHandler*> apOrder;
    for (oIAssertionHandler* pHandler : oIAssertionHandler::GetList())
        apOrder.push_back(pHandler);
    return apOrder;
}

TEST_F(oAssertionTest, HandlersLinkByDescendingPriority)
{
    // The list is global, so a handler left over from elsewhere would spoil the orders expected
    // below.
    ASSERT_TRUE(oIAssertionHandler::GetList().IsEmpty());
    std::vector<int32_t> aCalls;
    oCRecordingHandler oLow(-100000, &aCalls);
    oCRecordingHandler oZero(0, &aCalls);
    oCRecordingHandler oSecondZero(0, &aCalls);
    oCRecordingHandler oHigh(5, &aCalls);
    oLow.Link();
    oZero.Link();
    EXPECT_EQ(ListOrder(), (std::vector<const oIAssertionHandler*>{&oZero, &oLow}));
    oSecondZero.Link(); // right after the first 0
    EXPECT_EQ(ListOrder(), (std::vector<const oIAssertionHandler*>{&oZero, &oSecondZero, &oLow}));
    oHigh.Link();
    EXPECT_EQ(ListOrder(), (std::vector<const oIAssertionHandler*>{&oHigh, &oZero, &oSecondZero, &oLow}));
    EXPECT_TRUE(oIAssertionHandler::IsBefore(oHigh, oZero));
    // The comparison is strict: of two equal priorities neither comes before the other, which is
    // why a newcomer lands behind the equal one already linked.
    EXPECT_FALSE(oIAssertionHandler::IsBefore(oZero, oSecondZero));
    oSecondZero.Unlink();
    EXPECT_FALSE(oSecondZero.IsLinked());
    EXPECT_EQ(oIAssertionHandler::GetList().GetCount(), 3u);
    oHigh.Unlink();
    oZero.Unlink();
    oLow.Unlink();
    EXPECT_TRUE(oIAssertionHandler::GetList().IsEmpty());

    // The other order gives the same list.
    oZero.Link();
    oLow.Link();
    EXPECT_EQ(ListOrder(), (std::vector<const oIAssertionHandler*>{&oZero, &oLow}));
    oZero.Unlink();
    oLow.Unlink();
}

TEST_F(oAssertionTest, DispatchStopsAtTheFirstHandlerThatDoesNotContinue)
{
    // Declared before the handlers, so it is destroyed after them.
    std::vector<int32_t> aCalls;
    oCRecordingHandler oFirst(10, &aCalls);
    oCRecordingHandler oStop(5, &aCalls, false);
    oCRecordingHandler oLast(1, &aCalls);
    oFirst.Link();
    oStop.Link();
    oLast.Link();
    EXPECT_FALSE(oDispatchAssertionHandlers(MakeFailure(0), "t", "m", "d"));
    // The handler of priority 5 answers false, so priority 1 is not reached and the whole dispatch
    // returns false.
    EXPECT_EQ(aCalls, (std::vector<int32_t>{10, 5}));
    // Handlers unlink themselves when destroyed.
}

// What the handler of priority 5 does to the list from inside its own OnAssertion.
enum class oEHandlerAct
{
    Nothing,
    UnlinkSelf,
    UnlinkNext,
    DestroySelf,
    DestroyNext,
    LinkNew,            // priority 2, behind the next
    RebuildNextInPlace, // destroys the next and builds another in its storage, linked again
};

// Four handlers (10, 5, 3, 1); the one of priority 5 acts on the first
// failure. Each handler has storage of its own on the heap, so that a
// dispatch reading a destroyed one is caught.
TEST_F(oAssertionTest, HandlerChangingTheHandlersWhileDispatchedKeepsTheDispatchOnTrack)
{
    struct oCActing : oCRecordingHandler
    {
        using oCRecordingHandler::oCRecordingHandler;
        std::function<void()> m_fnOnce;
        bool OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                         const char* a_pcDetails) override
        {
            // Recorded first, with the answer kept in a local, because fn may destroy this handler
            // and no member may be read after that.
            const bool bContinue = oCRecordingHandler::OnAssertion(a_rFailure, a_pcTitle, a_pcMessage, a_pcDetails);
            // The exchange empties the member before the call, so the action runs once. The
            // running function then lives in the local fn and survives the destruction of the
            // handler that held it.
            if (auto fn = std::exchange(m_fnOnce, nullptr))
                fn();
            return bContinue;
        }
    };
    struct oSCase
    {
        const char* m_pName;
        oEHandlerAct m_eAct;
        // The calls of the dispatch during which the action runs; m_aiSecond holds those of the
        // next one, which sees the changed list from its start.
        std::vector<int32_t> m_aiFirst;
        std::vector<int32_t> m_aiSecond;
    };
    // A handler linked during a dispatch waits for the next one: priority 2 is missing from the
    // first list though it stands before 1. The rebuilt handler has the old address but priority
    // 30, so it now belongs at the front, which the first dispatch has already passed; calling it
    // after 5 would mean trusting the address alone.
    const oSCase aCases[] = {
        {"nothing", oEHandlerAct::Nothing, {10, 5, 3, 1}, {10, 5, 3, 1}},
        {"unlink self", oEHandlerAct::UnlinkSelf, {10, 5, 3, 1}, {10, 3, 1}},
        {"unlink the next", oEHandlerAct::UnlinkNext, {10, 5, 1}, {10, 5, 1}},
        {"destroy self", oEHandlerAct::DestroySelf, {10, 5, 3, 1}, {10, 3, 1}},
        {"destroy the next", oEHandlerAct::DestroyNext, {10, 5, 1}, {10, 5, 1}},
        {"link a new one", oEHandlerAct::LinkNew, {10, 5, 3, 1}, {10, 5, 3, 2, 1}},
        {"rebuild the next in place", oEHandlerAct::RebuildNextInPlace, {10, 5, 1}, {30, 10, 5, 1}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<int32_t> aCalls;
        // Two layers for two kinds of destruction: the pointer frees the storage, while the
        // optional ends the handler but keeps its storage for a new one.
        std::vector<std::unique_ptr<std::optional<oCActing>>> apHandlers;
        for (int32_t iPriority : {10, 5, 3, 1})
        {
            apHandlers.push_back(std::make_unique<std::optional<oCActing>>());
            apHandlers.back()->emplace(iPriority, &aCalls);
            (*apHandlers.back())->Link();
        }
        // Lives outside the action so that the new handler is still linked for the second
        // dispatch. It is destroyed with the case, which leaves the list empty for the next.
        std::optional<oCActing> oNew;
        (*apHandlers[1])->m_fnOnce = [&, eAct = rCase.m_eAct] {
            switch (eAct)
            {
            case oEHandlerAct::Nothing: break;
            case oEHandlerAct::UnlinkSelf: (*apHandlers[1])->Unlink(); break;
            case oEHandlerAct::UnlinkNext: (*apHandlers[2])->Unlink(); break;
            // Frees the very handler whose OnAssertion is still running.
            case oEHandlerAct::DestroySelf: apHandlers[1].reset(); break;
            case oEHandlerAct::DestroyNext: apHandlers[2].reset(); break;
            case oEHandlerAct::LinkNew:
                oNew.emplace(2, &aCalls);
                oNew->Link();
                break;
            case oEHandlerAct::RebuildNextInPlace:
                // Resets the optional, not the pointer as in DestroyNext, so that the emplace
                // reuses the same address.
                apHandlers[2]->reset();
                apHandlers[2]->emplace(30, &aCalls);
                (*apHandlers[2])->Link();
                break;
            }
        };
        EXPECT_TRUE(oDispatchAssertionHandlers(MakeFailure(0), "t", "m", "d"));
        EXPECT_EQ(aCalls, rCase.m_aiFirst);
        aCalls.clear();
        EXPECT_TRUE(oDispatchAssertionHandlers(MakeFailure(0), "t", "m", "d"));
        EXPECT_EQ(aCalls, rCase.m_aiSecond);
    }
    EXPECT_TRUE(oIAssertionHandler::GetList().IsEmpty());
}

TEST_F(oAssertionTest, DefaultHandlerShowsWarningsAndAbortsOnAssertions)
{
    oCDefaultAssertionHandler& rHandler = oCDefaultAssertionHandler::GetInstance();
    // Such a low priority places it behind any handler with a higher one.
    EXPECT_EQ(rHandler.m_iPriority, -100000);
    // The box shows title and message; the details "x" do not appear in it.
    EXPECT_TRUE(rHandler.OnAssertion(MakeFailure(oEAssertionKind_Warning), "Warning", "careful", "x"));
    EXPECT_EQ(g_asMessages, std::vector<std::string>{"Warning|careful|1"});
    EXPECT_EXIT(rHandler.OnAssertion(MakeFailure(oEAssertionKind_Assertion), "Assertion", "m", "d"),
                ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(oAssertionTest, MacrosReportThroughHandlersThenTheFunction)
{
    std::vector<int32_t> aCalls;
    oCRecordingHandler oHandler(0, &aCalls);
    oHandler.Link();
    oSetAssertionFailedFunction(&CountingFunction);
    g_iCalls = 0;
    g_bContinue = true;
    // A false condition goes to the handler and then to the installed function, one call each; the
    // true condition after it adds nothing to either count.
    oWARNING(1 == 2, "numbers differ");
    oASSERT(1 == 1, "never reported");
    EXPECT_EQ(aCalls, std::vector<int32_t>{0});
    EXPECT_EQ(g_iCalls, 1);
    oHandler.Unlink();
    // CountingFunction would answer true and let the program go on; this function answers false
    // for an assertion, which leads to the exit.
    oSetAssertionFailedFunction(&oAssertionFailed);
    EXPECT_EXIT(oASSERT(false, "stop"), ::testing::ExitedWithCode(232), "");
}

TEST_F(oAssertionTest, ErrorCodeTexts)
{
    const oSErrorCodeText aTable[] = {{5, "Access denied"}, {7, ""}};
    oCString sOut;
    // The third argument limits how many table entries are searched, so with 0 even the listed
    // code 5 is unknown. An entry with empty text still counts as found: 7 gives "7 : ".
    oFormatErrorCode(5, sOut, 2, aTable);
    EXPECT_STREQ(sOut.GetText(), "5 : Access denied");
    oCString sEmpty;
    oFormatErrorCode(5, sEmpty, 0, aTable);
    EXPECT_STREQ(sEmpty.GetText(), "5 : Unknown error code");
    EXPECT_STREQ(oErrorCodeText(7, 2, aTable).GetText(), "7 : ");
    EXPECT_STREQ(oErrorCodeText(-3, 2, aTable).GetText(), "-3 : Unknown error code");
}

TEST_F(oAssertionTest, ErrnoTexts)
{
    // Set directly before each use, since other library calls may overwrite errno. The expected
    // numbers and texts are those of Linux.
    errno = ENOENT;
    EXPECT_EQ(oGetErrno(), ENOENT);
    EXPECT_STREQ(oErrnoText().GetText(), "Errno = 2 : No such file or directory");
    oCString sOut("! ");
    // The text already in the string has to stay, as the function appends.
    oAppendErrnoTextFor(sOut, EACCES);
    EXPECT_STREQ(sOut.GetText(), "! Errno = 13 : Permission denied");
    errno = EINTR;
    EXPECT_STREQ(oGetLastErrorText(), "code 4");
}
} // namespace
