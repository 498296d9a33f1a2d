// The language: each construct, compile errors with their lines, the
// operators by operand types.
#include "oScriptTestHelpers.h"

#include <cstring>

namespace
{
// A script and the int it must leave behind. Facts about other types are written as comparisons in
// the script, which give 1 or 0.
struct oSConstructCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* m_pName;
    const char* m_pSource; // stores the answer in this.r
    int m_iExpected;
};

// Several answers pack more than one fact into a number. ConstantOperandOnOtherTypes weighs its
// four comparisons 1, 2, 4 and 8, so 15 means all hold and any other value tells which failed.
// AndOrKeywords gives 0 * 10 + 1 + 1 * 100 = 101: the logic operators yield 1, not the operand 2,
// which would make 201. CompoundOps runs through 2, 2, 10, 8, 11, 44 and 22.
// PlainCallPassesCallersThis reads 9 through o and 3 at the top level, so 93.
const oSConstructCase kConstructCases[] = {
    {"IfElse", "if (1 < 2) { this.r = 1; } else { this.r = 2; }", 1},
    {"ElseIfChain", "x = 5; if (x < 3) { this.r = 1; } else if (x < 6) { this.r = 2; } else { this.r = 3; }", 2},
    {"While", "i = 0; s = 0; while (i < 10) { s += i; i += 1; } this.r = s;", 45},
    {"DoWhileRunsOnce", "i = 10; n = 0; do { n += 1; } while (i < 5); this.r = n;", 1},
    {"For", "s = 0; for (i = 1; i <= 4; i += 1) { s = s * 10 + i; } this.r = s;", 1234},
    {"ForLocalInit", "s = 0; for (local i = 0; i < 3; i = i + 1) s += 2; this.r = s;", 6},
    {"ForStepWithShortCircuit", "s = 0; for (i = 0; i < 5; i = i + (1 && 1)) { s += 1; } this.r = s;", 5},
    {"BreakContinue",
     "s = 0; for (i = 0; i < 10; i += 1) { if (i == 2) { continue; } if (i == 5) { break; } s += i; } this.r = s;",
     0 + 1 + 3 + 4},
    {"ContinueInDoWhile", "i = 0; n = 0; do { i += 1; if (i % 2) { continue; } n += 1; } while (i < 6); this.r = n;", 3},
    {"ForeachValues", "t = {1, 2, 3}; s = 0; foreach (v in t) { s += v; } this.r = s;", 6},
    {"ForeachKeys", "t = {a = 1, b = 2}; s = \"\"; foreach (k and v in t) { s += k; } this.r = s == \"ab\";", 1},
    {"NestedForeachBreak",
     "n = 0; foreach (a in {1, 2}) { foreach (b in {1, 2, 3}) { if (b == 2) { break; } n += 1; } } this.r = n;", 2},
    {"LocalAndGlobal", "global g = 4; local l = 3; this.r = g * 10 + l;", 43},
    {"GlobalSeenByFunction", "global g = 7; f = function() { return g; }; this.r = f();", 7},
    {"LocalsAreNotClosures", "x = 7; f = function() { return x; }; this.r = f() == null;", 1},
    {"GlobalDeclaredThenAssigned", "f = function() { global h; h = 9; }; f(); this.r = h;", 9},
    {"Recursion", "global fib = function(n) { if (n < 2) { return n; } return fib(n - 1) + fib(n - 2); }; this.r = fib(15);",
     610},
    {"MissingArgsAreNull", "f = function(a, b) { return b == null; }; this.r = f(1);", 1},
    {"ExtraArgsDropped", "f = function(a) { local z; return z == null; }; this.r = f(1, 2, 3);", 1},
    {"ReturnNothing", "f = function() { return; }; this.r = f() == null;", 1},
    {"TableConstructorMixed", "t = {a = 1, 10, b = 2; 20,}; this.r = t.a + t[0] + t.b + t[1];", 33},
    {"DotAndIndexSameEntry", "t = {}; t.x = 5; this.r = t[\"x\"];", 5},
    {"MissingKeyIsNull", "t = {}; this.r = t.nothing == null;", 1},
    {"NestedTables", "t = {inner = {v = 3}}; t.inner.v += 4; this.r = t.inner.v;", 7},
    {"CompoundIndex", "t = {5}; t[0] *= 3; t[0] -= 1; this.r = t[0];", 14},
    {"CompoundOps", "x = 12; x /= 5; x %= 3; x |= 8; x &= 9; x ^= 3; x <<= 2; x >>= 1; this.r = x;", 22},
    {"FunctionsAsValues", "t = {f = function(a) { return a * 2; }}; g = t.f; this.r = g(21);", 42},
    {"ThisInTopLevel", "this.r = 3; this.r = this.r + 1;", 4},
    {"HexAndNegative", "this.r = 0xFF + -1 + 0x10;", 270},
    {"HexWraps", "this.r = 0xFFFFFFFF;", -1},
    {"MinInt", "this.r = -2147483648;", -2147483647 - 1},
    {"Comments", "/* a\n b */ this.r = 2; // c\n this.r += 1; /**/", 3},
    {"RawString", "this.r = `a\\n\"b` == \"a\\\\n\\\"b\";", 1},
    {"TrueFalse", "this.r = true * 10 + false;", 10},
    {"AndOrKeywords", "this.r = (1 and 0) * 10 + (0 or 1) + (null || 2) * 100;", 101},
    {"ShortCircuitSkipsCall", "n = 0; f = function() { global n2 = 1; return 1; }; x = 0 && f(); this.r = n2 == null;", 1},
    {"MethodCallBindsThis", "o = {v = 5, get = function() { return this.v; }}; this.r = o.get() + o:get();", 10},
    {"PlainCallPassesCallersThis",
     "this.v = 3; f = function() { return this.v; }; o = {v = 9, g = function(h) { return h(); }}; this.r = o.g(f) * 10 + f();",
     93},
    {"StoredFunctionCalledLater", "this.GameUpdate = function() { this.r = 11; }; this.GameUpdate();", 11},
    {"EmptyStatements", ";;; { } this.r = 1;;", 1},
    {"WhileContinueTestsTheCondition", "i = 0; n = 0; while (i < 5) { i += 1; if (i == 2) { continue; } n += 1; } this.r = n;", 4},
    {"WhileFalseRunsNever", "n = 0; while (0) { n += 1; } this.r = n;", 0},
    {"ForWithoutCondition", "n = 0; for (;;) { n += 1; if (n == 3) { break; } } this.r = n;", 3},
    {"StepOnFloatLocal", "x = 1.5; x += 1; x -= 2; this.r = x == 0.5;", 1},
    {"StepOnStringLocal", "s = \"a\"; s += 1; s = s + 2; this.r = s == \"a12\";", 1},
    {"StepWraps", "x = 2147483647; x += 1; y = -2147483648; y -= 1; this.r = (x == -2147483648) + (y == 2147483647) * 2;", 3},
    {"StepOfMinIntConstant", "x = 0; x -= -2147483648; this.r = x == -2147483648;", 1},
    {"ConstantOperandOnOtherTypes", "x = 1.5; s = \"b\"; this.r = (x < 2) + (x + 1 == 2.5) * 2 + (s != 1) * 4 + (s + 1 == \"b1\") * 8;", 15},
    {"FloatLiteralForms", "this.r = (1.5f == 1.5) + (2e1 == 20.0) * 2 + (1.25e-1 == 0.125) * 4;", 7},
};
} // namespace

// Binds the case type to the suite and holds no state; each test makes its own machine through
// oSScriptFixture.
class ScriptConstruct : public ::testing::TestWithParam<oSConstructCase>
{
};

// Run's 0 means that the source compiled. A run time error also returns 0 and shows up in the log
// alone, so the empty log is checked as well as the answer.
TEST_P(ScriptConstruct, ComputesItsResult)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run(GetParam().m_pSource), 0) << oRun.Log();
    EXPECT_EQ(oRun.GetInt("r"), GetParam().m_iExpected) << oRun.Log();
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
}

// The lambda names each test after its case, as in
// Script/ScriptConstruct.ComputesItsResult/IfElse, so one construct can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Script, ScriptConstruct, ::testing::ValuesIn(kConstructCases),
                         [](const ::testing::TestParamInfo<oSConstructCase>& a_rInfo) { return a_rInfo.param.m_pName; });

namespace
{
// A source that must not compile, with the place and words of its error.
struct oSCompileErrorCase
{
    const char* m_pName;
    const char* m_pSource;
    int m_iLine;
    // A part of the message, searched for anywhere in the entry.
    const char* m_pMessage;
};

// An unclosed string or comment is reported where it opens, an unclosed block at the end of the
// source. The number limit is 32 bits: 4294967296 and 0x100000000 are both refused, whereas
// 0xFFFFFFFF compiles and wraps to -1. ContinueInFunctionInLoop shows that a function body starts
// afresh: the loop around the function does not count as a loop for the continue inside it.
const oSCompileErrorCase kCompileErrorCases[] = {
    {"MissingSemicolon", "x = 1;\ny = 2\nz = 3;", 3, "expected ';'"},
    {"UnterminatedString", "x = 1;\n\ny = \"abc\n;", 3, "unterminated string"},
    {"UnterminatedComment", "x = 1;\n/* never closed", 2, "unterminated comment"},
    {"BadCharacter", "x = 1;\nx = @;", 2, "unexpected character '@'"},
    {"NumberTooLarge", "\n\nx = 4294967296;", 3, "number too large"},
    {"HexTooLarge", "x = 0x100000000;", 1, "number too large"},
    {"MalformedNumber", "x = 12abc;", 1, "malformed number"},
    {"UnknownEscape", "x = \"\\q\";", 1, "unknown escape"},
    {"AssignToCall", "f() = 3;", 1, "cannot assign to this expression"},
    {"AssignToThis", "\nthis = 3;", 2, "cannot assign to this expression"},
    {"BreakOutsideLoop", "x = 1;\nbreak;", 2, "break outside a loop"},
    {"ContinueInFunctionInLoop", "while (1) { f = function() {\ncontinue; }; }", 2, "continue outside a loop"},
    {"MissingBrace", "if (1) {\n x = 1;\n", 3, "expected '}'"},
    {"UnexpectedEnd", "x = ", 1, "unexpected end of source"},
    {"DuplicateParameter", "f = function(a, a) { };", 1, "given twice"},
    {"FunctionNeedsBraces", "f = function() return 1;", 1, "expected '{'"},
    {"ForeachNeedsIn", "foreach (a b) {}", 1, "expected 'in'"},
    {"MemberNeedsName", "x = t.1;", 1, "expected a member name"},
};
} // namespace

class ScriptCompileError : public ::testing::TestWithParam<oSCompileErrorCase>
{
};

// A failed compile must leave nothing behind except one log entry. The count of exactly 1 also
// means that the compiler does not go on to report follow-up errors.
TEST_P(ScriptCompileError, LogsItsFileLineAndStartsNoThread)
{
    oSScriptFixture oRun;
    EXPECT_EQ(oRun.Run(GetParam().m_pSource, "level.gm"), 1);
    EXPECT_EQ(oRun.m_uThreadId, 0u);
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
    // Stops the test here on a wrong count, because the entry is read next.
    ASSERT_EQ(oRun.m_oVm.GetLogCount(), 1u);
    const std::string sEntry = oRun.m_oVm.GetLogEntry(0);
    const std::string sPrefix = "level.gm(" + std::to_string(GetParam().m_iLine) + "): error: ";
    // rfind with position 0 can match at the start alone, so this tests that the entry begins with
    // the file, line and severity.
    EXPECT_EQ(sEntry.rfind(sPrefix, 0), 0u) << sEntry;
    EXPECT_NE(sEntry.find(GetParam().m_pMessage), std::string::npos) << sEntry;
    // Without this, size() - 2 would wrap around on a shorter entry and substr would throw.
    ASSERT_GE(sEntry.size(), 2u);
    EXPECT_EQ(sEntry.substr(sEntry.size() - 2), "\r\n");
}

// Same naming as above: the case name ends the test name.
INSTANTIATE_TEST_SUITE_P(Script, ScriptCompileError, ::testing::ValuesIn(kCompileErrorCases),
                         [](const ::testing::TestParamInfo<oSCompileErrorCase>& a_rInfo) { return a_rInfo.param.m_pName; });

TEST(ScriptCompile, TopLevelRunsOnceAndReportsItsThread)
{
    oSScriptFixture oRun;
    // The script creates its counter when it reads null and then adds 1, so a second run of the
    // top level would show as 2.
    ASSERT_EQ(oRun.Run("if (this.count == null) { this.count = 0; } this.count += 1;"), 0);
    // The id is handed out even though the thread has already ended by the time Run returns.
    EXPECT_NE(oRun.m_uThreadId, 0u);
    // The top level ended: its thread is gone, and killing it by id is harmless.
    EXPECT_EQ(oRun.m_oVm.FindThread(oRun.m_uThreadId), nullptr);
    oRun.m_oVm.KillThread(oRun.m_uThreadId);
    EXPECT_EQ(oRun.GetInt("count"), 1);
}

// Compiling and running are separate steps: with the run-now argument false, Execute makes the
// thread, reports its id and returns.
TEST(ScriptCompile, NotNowLeavesTheThreadReadyAndUnrun)
{
    oSScriptFixture oRun;
    std::uint32_t uId = 0;
    ASSERT_EQ(oRun.m_oVm.Execute("this.ran = 1;", "x.gm", oSScriptVar::Table(oRun.m_pThis), false, &uId), 0);
    oCScriptVmThread* pThread = oRun.m_oVm.FindThread(uId);
    ASSERT_NE(pThread, nullptr);
    // Running is also the state of a thread that is ready but has not executed an instruction; the
    // null read of "ran" below shows that it has not.
    EXPECT_EQ(pThread->GetState(), oEScriptThreadState::Running);
    EXPECT_TRUE(oRun.Get("ran").IsNull());
    // This thread was left unrun, so the test ends it itself; a thread that is not executing is
    // gone as soon as the call returns.
    oRun.m_oVm.KillThread(uId);
    EXPECT_EQ(oRun.m_oVm.FindThread(uId), nullptr);
}

namespace
{
// Chooses which field of a case is compared, and which type the result must have.
enum class oEExpect
{
    Int,
    Float,
    Text,
    Error,
};

// The field that matches m_eExpect counts; the others are filled with 0 or nullptr and are not
// read.
struct oSOperatorCase
{
    // An expression, or statements that leave their answer in x. ScriptOperatorSource tells them
    // apart by a semicolon.
    const char* m_pExpression;
    oEExpect m_eExpect;
    int m_iInt;
    // Compared exactly, so expected values are written as 32-bit floats.
    float m_fFloat;
    const char* m_pText; // the text, or the error's words
};

// The smallest int is spelled -2147483647 - 1 because 2147483648 alone does not fit a C++ int.
// Division rounds toward zero and the remainder fits it: -7 / 2 is -3 and -7 % 2 is -1, since -3 *
// 2 - 1 = -7. Dividing the smallest int by -1 has to wrap, an operation that is undefined in C++.
// 16777216 + 1.0 stays 16777216 because a 32-bit float cannot hold 16777217; sums kept in double
// would fail this case. A shift by 33 counts as 33 - 32 = 1, so 1 << 33 is 2.
const oSOperatorCase kOperatorCases[] = {
    // Ints wrap at 32 bits.
    {"2147483647 + 1", oEExpect::Int, -2147483647 - 1, 0, nullptr},
    {"-2147483648 - 1", oEExpect::Int, 2147483647, 0, nullptr},
    {"65536 * 65536", oEExpect::Int, 0, 0, nullptr},
    {"-(-2147483648)", oEExpect::Int, -2147483647 - 1, 0, nullptr},
    {"x = -2147483648; x = -x;", oEExpect::Int, -2147483647 - 1, 0, nullptr},
    // Division truncates; by zero is an exception.
    {"7 / 2", oEExpect::Int, 3, 0, nullptr},
    {"-7 / 2", oEExpect::Int, -3, 0, nullptr},
    {"-7 % 2", oEExpect::Int, -1, 0, nullptr},
    {"-2147483648 / -1", oEExpect::Int, -2147483647 - 1, 0, nullptr},
    {"-2147483648 % -1", oEExpect::Int, 0, 0, nullptr},
    {"1 / 0", oEExpect::Error, 0, 0, "integer division by zero"},
    {"5 % 0", oEExpect::Error, 0, 0, "integer remainder by zero"},
    // Mixed arithmetic promotes to float (32-bit).
    {"1 + 2.5", oEExpect::Float, 0, 3.5f, nullptr},
    {"7 / 2.0", oEExpect::Float, 0, 3.5f, nullptr},
    {"0.1 + 0.2", oEExpect::Float, 0, 0.1f + 0.2f, nullptr},
    {"16777216 + 1.0", oEExpect::Float, 0, 16777216.0f, nullptr},
    {"5.5 % 2", oEExpect::Float, 0, 1.5f, nullptr},
    {"-2.5", oEExpect::Float, 0, -2.5f, nullptr},
    {"1.0 / 0", oEExpect::Float, 0, __builtin_inff(), nullptr},
    // Joins.
    {"\"ab\" + \"cd\"", oEExpect::Text, 0, 0, "abcd"},
    {"\"n=\" + 5", oEExpect::Text, 0, 0, "n=5"},
    {"-3 + \"!\"", oEExpect::Text, 0, 0, "-3!"},
    {"\"f\" + 1.5", oEExpect::Text, 0, 0, "f1.5"},
    {"\"f\" + 0.1", oEExpect::Text, 0, 0, "f0.1"},
    {"\"a\" - \"b\"", oEExpect::Error, 0, 0, "cannot apply '-' to a string and a string"},
    {"\"a\" + null", oEExpect::Error, 0, 0, "cannot apply '+' to a string and a null"},
    {"{} + 1", oEExpect::Error, 0, 0, "cannot apply '+' to a table and a int"},
    // Bits and shifts: ints only, counts modulo 32.
    {"6 & 3 | 8 ^ 1", oEExpect::Int, (6 & 3) | (8 ^ 1), 0, nullptr},
    {"1 << 33", oEExpect::Int, 2, 0, nullptr},
    {"-8 >> 1", oEExpect::Int, -4, 0, nullptr},
    {"1 << 31", oEExpect::Int, -2147483647 - 1, 0, nullptr},
    {"~0", oEExpect::Int, -1, 0, nullptr},
    {"1 & 1.0", oEExpect::Error, 0, 0, "'&' needs two ints"},
    {"~1.0", oEExpect::Error, 0, 0, "cannot apply '~' to a float"},
    {"-\"a\"", oEExpect::Error, 0, 0, "cannot apply 'unary -' to a string"},
    // Comparisons.
    {"1 == 1.0", oEExpect::Int, 1, 0, nullptr},
    {"2 < 2.5", oEExpect::Int, 1, 0, nullptr},
    {"\"abc\" == \"ab\" + \"c\"", oEExpect::Int, 1, 0, nullptr},
    {"\"a\" < \"b\"", oEExpect::Int, 1, 0, nullptr},
    {"\"b\" <= \"a\"", oEExpect::Int, 0, 0, nullptr},
    {"null == null", oEExpect::Int, 1, 0, nullptr},
    {"null != 0", oEExpect::Int, 1, 0, nullptr},
    {"{} == {}", oEExpect::Int, 0, 0, nullptr},
    {"\"1\" == 1", oEExpect::Int, 0, 0, nullptr},
    // Joined strings equal literal ones of the same text, short or long.
    {"\"ab\" + \"c\" == \"abc\"", oEExpect::Int, 1, 0, nullptr},
    {"\"0123456789012345678901234567890123456789\" + \"x\" == \"0123456789012345678901234567890123456789x\"",
     oEExpect::Int, 1, 0, nullptr},
    {"\"a\" + 1 != \"a1\"", oEExpect::Int, 0, 0, nullptr},
    {"{} < {}", oEExpect::Error, 0, 0, "cannot apply '<' to a table and a table"},
    // Truth.
    {"!null + !0 * 2 + !0.0 * 4 + !\"\" * 8 + !{} * 16", oEExpect::Int, 7, 0, nullptr},
    {"(2 && 3) + (0 || 0.0) * 2", oEExpect::Int, 1, 0, nullptr},
};

// Turns a case into a whole script that stores its answer in this.r: "7 / 2" becomes "this.r = 7 /
// 2;". An expression case must hold no semicolon, not even inside a string, or it is taken for
// statements and x is read instead.
std::string ScriptOperatorSource(const char* a_pExpression)
{
    // A case written as statements leaves its answer in x.
    if (std::strchr(a_pExpression, ';'))
        return std::string(a_pExpression) + " this.r = x;";
    return std::string("this.r = ") + a_pExpression + ";";
}
} // namespace

// Serves the TEST_P below. The plain TESTs that share its name do not use it, as TEST derives from
// ::testing::Test.
class ScriptOperator : public ::testing::TestWithParam<oSOperatorCase>
{
};

TEST_P(ScriptOperator, GivesItsValueOrError)
{
    const oSOperatorCase& rCase = GetParam();
    oSScriptFixture oRun;
    // Expected errors also return 0 here: even a constant "1 / 0" has to compile and fail when it
    // runs.
    ASSERT_EQ(oRun.Run(ScriptOperatorSource(rCase.m_pExpression), "op.gm"), 0) << oRun.Log();
    const oSScriptVar v = oRun.Get("r");
    switch (rCase.m_eExpect)
    {
    case oEExpect::Int:
        // The type is asserted before the value is read. It is part of the result: 7 / 2 must give
        // an int and 7 / 2.0 a float.
        ASSERT_TRUE(v.IsInt()) << oRun.Log();
        EXPECT_EQ(v.m_iInt, rCase.m_iInt);
        break;
    case oEExpect::Float:
        ASSERT_TRUE(v.IsFloat()) << oRun.Log();
        // No tolerance: the script must do the same 32-bit arithmetic as the expected value, and
        // infinity compares equal to itself.
        EXPECT_EQ(v.m_fFloat, rCase.m_fFloat);
        break;
    case oEExpect::Text:
        ASSERT_TRUE(v.IsString()) << oRun.Log();
        EXPECT_STREQ(v.ToText(), rCase.m_pText);
        break;
    case oEExpect::Error:
        // The error ended the script before it could store anything in this.r.
        EXPECT_TRUE(v.IsNull());
        ASSERT_EQ(oRun.m_oVm.GetLogCount(), 1u);
    {
        const std::string sEntry = oRun.m_oVm.GetLogEntry(0);
        EXPECT_EQ(sEntry.rfind("op.gm(1): run time error: ", 0), 0u) << sEntry;
        EXPECT_EQ(sEntry.substr(sEntry.size() - 2), "\r\n");
    }
        EXPECT_NE(std::string(oRun.m_oVm.GetLogEntry(0)).find(rCase.m_pText), std::string::npos);
        // Leaves before the check after the switch, which wants an empty log; an error case has
        // one entry by design.
        return;
    }
    EXPECT_EQ(oRun.m_oVm.GetLogCount(), 0u) << oRun.Log();
}

// Expressions are not valid test names, so these tests are numbered from 0 in table order, and a
// row added in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Script, ScriptOperator, ::testing::ValuesIn(kOperatorCases));

TEST(ScriptOperator, RunTimeErrorNamesTheLineAndEndsTheThread)
{
    oSScriptFixture oRun;
    ASSERT_EQ(oRun.Run("this.a = 1;\n\nx = 1 / 0;\nthis.b = 2;", "lvl.gm"), 0);
    EXPECT_EQ(oRun.GetInt("a"), 1);
    EXPECT_TRUE(oRun.Get("b").IsNull());
    ASSERT_EQ(oRun.m_oVm.GetLogCount(), 1u);
    EXPECT_STREQ(oRun.m_oVm.GetLogEntry(0), "lvl.gm(3): run time error: integer division by zero\r\n");
    // The failed thread is freed at once; no call is needed to clear it away.
    EXPECT_EQ(oRun.m_oVm.GetThreadCount(), 0u);
}

TEST(ScriptOperator, ErrorsOfMembersAndCalls)
{
    // Each source breaks one rule about members, indexes, calls or foreach, and the message names
    // the type of the value that was used wrongly. A name that was not assigned, like "nothing",
    // reads as null, so calling it is reported as a call of a null.
    const struct
    {
        const char* m_pSource;
        const char* m_pLog;
    } aCases[] = {
        {"x = null; y = x.a;", "t.gm(1): run time error: cannot read member 'a' of null\r\n"},
        {"x = 3; x.a = 1;", "t.gm(1): run time error: cannot write member 'a' of a int\r\n"},
        {"x = 3; y = x[0];", "t.gm(1): run time error: cannot index a int\r\n"},
        {"t = {}; t[null] = 1;", "t.gm(1): run time error: null is not a table key\r\n"},
        {"f = 3; f();", "t.gm(1): run time error: call of a int, not a function\r\n"},
        {"nothing();", "t.gm(1): run time error: call of a null, not a function\r\n"},
        {"foreach (v in 3) {}", "t.gm(1): run time error: foreach needs a table, not a int\r\n"},
    };
    for (const auto& rCase : aCases)
    {
        // A new machine for each case, because Log() gives the whole log and earlier entries would
        // spoil the comparison.
        oSScriptFixture oRun;
        ASSERT_EQ(oRun.Run(rCase.m_pSource, "t.gm"), 0);
        // Compares the full text, so a second entry or a changed word fails the case.
        EXPECT_EQ(oRun.Log(), rCase.m_pLog) << rCase.m_pSource;
    }
}
