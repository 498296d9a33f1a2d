/*
 * Runs shader-like sources through the preprocessor and compares the emitted text, the collected
 * errors and the stored macros. Most tests write small files into a temporary folder and call
 * RunFile, which uses a fresh preprocessor for each run and returns result, output and errors
 * together. Tests that look at macros, expressions or the name of an unusable file keep the
 * preprocessor themselves. They cover expressions, include resolution and its limits, conditional
 * chains, names left to a later compiler, and damaged or unbalanced input.
 */
#include "Common/Files/oSPreprocessor.h"
#include "oFilesTestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Options as the render module passes them: a null-terminated array.
struct oSOptions
{
    std::vector<std::string> m_vTexts;
    std::vector<char*> m_vPointers;
    // The pointers are taken from the member strings after the move, since they must refer to the
    // storage that stays. An instance must not be copied: the copy's pointers would still lead
    // into the strings of the original.
    explicit oSOptions(std::vector<std::string> a_vTexts) : m_vTexts(std::move(a_vTexts))
    {
        for (std::string& s : m_vTexts)
            m_vPointers.push_back(s.data());
        // The null entry ends the array. With no options it is the only entry, so Get() still
        // returns a valid, empty list.
        m_vPointers.push_back(nullptr);
    }
    char** Get() { return m_vPointers.data(); }
};

struct oSRun
{
    bool m_bResult = false;
    std::string m_sOut;
    std::string m_sErrors;
};

// Each call starts with no macros from earlier runs. Output and errors are copied even when the
// run fails, which lets tests check how far it got.
oSRun RunFile(const oCFilesTestFolder& a_rDir, const char* a_pName, std::vector<std::string> a_vOptions = {},
              bool a_bEvaluate = true, std::vector<std::string> a_vHandled = {})
{
    oSPreprocessor oPre;
    // The prefixes have to be in place before Run, because they decide which names the
    // preprocessor resolves and which it passes through.
    for (const std::string& s : a_vHandled)
        oPre.HandledPrefixes.Add(oCString(s.c_str()));
    oSOptions oOptions(std::move(a_vOptions));
    oCString sOut;
    oSRun oRun;
    oRun.m_bResult = oPre.Run(a_rDir.Engine(a_pName).c_str(), sOut, oOptions.Get(), a_bEvaluate);
    oRun.m_sOut = sOut.GetText();
    oRun.m_sErrors = oPre.Errors.GetText();
    return oRun;
}
} // namespace

TEST(oSPreprocessor, ExpressionTable)
{
    // The cases need whole names to be replaced: A is 1 and A2 is 2, so "A2+B == 5" holds as 2 +
    // 3, whereas replacing the A inside A2 would spoil it. Names without a macro compare as text.
    // The two large numbers add up to 18446744073709551614, which is greater than 1 but would wrap
    // to -2 in signed 64-bit arithmetic.
    struct
    {
        const char* m_pExpression;
        bool m_bValue;
        const char* m_pError; // expected start of the error text, or null
    } aCases[] = {
        {"A == 1", true, nullptr},
        {"A != 1", false, nullptr},
        {"A", false, "Error : Use #ifdef instead of #if for defines at A"},
        {"1", true, nullptr},
        {"0", false, nullptr},
        {"B >= 2", true, nullptr},
        {"B <= 2", false, nullptr},
        {"B > 3", false, nullptr},
        {"B < 4", true, nullptr},
        {"A2+B == 5", true, nullptr},
        {"A2 + B + 1 == 6", true, nullptr},
        {"A-1", false, "Error : Value cannot contain * / - ( )"},
        {"0 || 7", true, nullptr},
        {"X == 1 || Y == 7", true, nullptr},
        {"0 || X == 1", false, nullptr},
        {"1 && B == 3", true, nullptr},
        {"1 && 0", false, nullptr},
        {"defined(X)", false, "Error : #if does not handle defined() function"},
        {"X)", false, "Error : #if does not handle parenthesis"},
        {"", false, "Error : #if does not references a value"},
        {"text == text", true, nullptr},
        {"9223372036854775807 + 9223372036854775807 > 1", true, nullptr},
    };
    for (const auto& oCase : aCases)
    {
        oSPreprocessor oPre;
        // EvaluateExpression is called directly, without Run, so the evaluation switch is set by
        // hand.
        oPre.Evaluate = 1;
        oPre.SetMacro("A", "1");
        oPre.SetMacro("A2", "2");
        oPre.SetMacro("B", "3");
        oPre.SetMacro("X", "0");
        oPre.SetMacro("Y", "7");
        oPre.SetMacro("ZERO", "0");
        oPre.SetMacro("Z2", "0");
        EXPECT_EQ(oPre.EvaluateExpression(oCase.m_pExpression), oCase.m_bValue) << oCase.m_pExpression;
        std::string sErrors = oPre.Errors.GetText();
        if (oCase.m_pError)
        {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // expression quoted at the end of the message need not be repeated in the table.
            EXPECT_EQ(sErrors.rfind(oCase.m_pError, 0), 0u) << oCase.m_pExpression << ": " << sErrors;
        }
        else
            EXPECT_EQ(sErrors, "") << oCase.m_pExpression;
    }
}

TEST(oSPreprocessor, IncludeTreeCommentsAndEmptyLines)
{
    oCFilesTestFolder oDir;
    oDir.Write("main.glsl", "#version 330\r\n"
                            "\r\n"
                            "   // only a comment\r\n"
                            "#include \"a.h\"\r\n"
                            "void main() {} // trailing\r\n"
                            "#include \"sub/b.h\"\r\n");
    oDir.Write("a.h", "float a;\n");
    // sub/b.h includes c.h, which lies in the top folder and not beside it, so a name is also
    // found from the folder of the main file. The tab before the directive has to be accepted.
    oDir.Write("sub/b.h", "\t#include \"c.h\"\nfloat b;\n");
    oDir.Write("c.h", "float c;\n");
    oSRun oRun = RunFile(oDir, "main.glsl");
    EXPECT_TRUE(oRun.m_bResult) << oRun.m_sErrors;
    // Carriage returns, the empty line and the comment-only line are gone, while the space before
    // the trailing comment stays. c.h comes before "float b;" because an include is expanded where
    // it stands.
    EXPECT_EQ(oRun.m_sOut, "#version 330\nfloat a;\nvoid main() {} \nfloat c;\nfloat b;\n");
}

TEST(oSPreprocessor, MissingIncludeFailsTheRun)
{
    oCFilesTestFolder oDir;
    oDir.Write("main.glsl", "x\n#include \"nothere.h\"\ny\n");
    oSRun oRun = RunFile(oDir, "main.glsl");
    EXPECT_FALSE(oRun.m_bResult);
    // The run stops at the include it cannot find: "x" is already emitted and "y" is not reached.
    EXPECT_EQ(oRun.m_sOut, "x\n");
    EXPECT_FALSE(RunFile(oDir, "missing.glsl").m_bResult);
}

TEST(oSPreprocessor, ConditionalChainsEmitExactlyOneBranch)
{
    oCFilesTestFolder oDir;
    oDir.Write("c.glsl", "#ifdef A\n"
                         "a\n"
                         "#elif B == 1\n"
                         "b\n"
                         "#elif C == 1\n"
                         "c\n"
                         "#else\n"
                         "d\n"
                         "#endif\n"
                         "#ifndef A\n"
                         "notA\n"
                         "#endif\n"
                         "end\n");
    // The cases with two true conditions matter most: with A and B=1 only "a" appears, and with
    // B=1 and C=1 only "b", because a chain is closed to further branches once one was taken.
    struct
    {
        std::vector<std::string> m_vOptions;
        const char* m_pOut;
    } aCases[] = {
        {{"-DA"}, "a\nend\n"},
        {{"-DA", "-DB=1"}, "a\nend\n"},
        {{"-DB=1"}, "b\nnotA\nend\n"},
        {{"-DB=1", "-DC=1"}, "b\nnotA\nend\n"},
        {{"-DC=1"}, "c\nnotA\nend\n"},
        {{"-DB=0", "-DC=0"}, "d\nnotA\nend\n"},
    };
    for (const auto& oCase : aCases)
    {
        oSRun oRun = RunFile(oDir, "c.glsl", oCase.m_vOptions);
        EXPECT_TRUE(oRun.m_bResult) << oRun.m_sErrors;
        EXPECT_EQ(oRun.m_sOut, oCase.m_pOut) << oCase.m_vOptions.size();
    }
}

TEST(oSPreprocessor, ChainLeavesTheStackAtItsEndif)
{
    oCFilesTestFolder oDir;
    // With X=1 the inner chain emits "in" and its true #elif must stay silent, as must the outer
    // #else. With X=2 the inner #if is skipped, but its #endif still has to be matched to it, or
    // it would end the outer chain too early.
    oDir.Write("n.glsl", "#if X == 1\n#if 1\nin\n#elif 1\nno\n#endif\n#else\nout\n#endif\nafter\n");
    oSRun oRun = RunFile(oDir, "n.glsl", {"-DX=1"});
    EXPECT_TRUE(oRun.m_bResult) << oRun.m_sErrors;
    EXPECT_EQ(oRun.m_sOut, "in\nafter\n");
    oRun = RunFile(oDir, "n.glsl", {"-DX=2"});
    EXPECT_EQ(oRun.m_sOut, "out\nafter\n");
}

TEST(oSPreprocessor, DefinesAreStoredAndPassedOn)
{
    oCFilesTestFolder oDir;
    // N and T are stored for the later conditions, with the tabs and blanks around T's value
    // ignored. F takes parameters and is not stored, so "#ifdef F" is false.
    oDir.Write("d.glsl", "#define N 4\n"
                         "#define F(x) (x*2)\n"
                         "#define\tT\t  5  \n"
                         "#if N == 4\n"
                         "four\n"
                         "#endif\n"
                         "#if T == 5\n"
                         "five\n"
                         "#endif\n"
                         "#ifdef F\n"
                         "noF\n"
                         "#endif\n"
                         "#undef N\n"
                         "#ifndef N\n"
                         "gone\n"
                         "#endif\n");
    oSPreprocessor oPre;
    // "-I" is no define and must not disturb the options around it. "-DBARE" has no value and
    // defines an empty macro.
    oSOptions oOptions({"-DOPT=on", "-I", "-DBARE"});
    oCString sOut;
    ASSERT_TRUE(oPre.Run(oDir.Engine("d.glsl").c_str(), sOut, oOptions.Get(), true)) << oPre.Errors.GetText();
    // The defines are also passed on, with the text after the name unchanged, whereas the #undef
    // does not appear in the output.
    EXPECT_STREQ(sOut.GetText(), "#define N 4\n#define F(x) (x*2)\n#define T\t  5  \nfour\nfive\ngone\n");
    EXPECT_EQ(oPre.FindMacro("N"), nullptr);
    EXPECT_EQ(oPre.FindMacro("F"), nullptr);
    ASSERT_NE(oPre.FindMacro("OPT"), nullptr);
    EXPECT_STREQ(oPre.FindMacro("OPT")->Value.GetText(), "on");
    ASSERT_NE(oPre.FindMacro("BARE"), nullptr);
    EXPECT_TRUE(oPre.FindMacro("BARE")->Value.IsEmpty());
}

TEST(oSPreprocessor, UnhandledNamesPassThroughWithAllBranches)
{
    oCFilesTestFolder oDir;
    oDir.Write("h.glsl", "#ifdef GL_EXT\n"
                         "ext\n"
                         "#else\n"
                         "noext\n"
                         "#endif\n"
                         "#ifdef K_ON\n"
                         "on\n"
                         "#else\n"
                         "off\n"
                         "#endif\n"
                         "#define K_SIZE 3\n"
                         "#define OTHER 1\n");
    // Only names starting with "K_" are handled here. The GL_EXT chain is therefore copied whole
    // with both branches, the K_ON chain is reduced to "on", and "#define K_SIZE" is consumed
    // while "#define OTHER" passes through.
    oSRun oRun = RunFile(oDir, "h.glsl", {"-DK_ON"}, true, {"K_"});
    EXPECT_TRUE(oRun.m_bResult) << oRun.m_sErrors;
    EXPECT_EQ(oRun.m_sOut, "#ifdef GL_EXT\next\n#else\nnoext\n#endif\non\n#define OTHER 1\n");
}

TEST(oSPreprocessor, WithoutEvaluationEveryDirectiveButIncludePassesThrough)
{
    oCFilesTestFolder oDir;
    oDir.Write("p.glsl", "#ifdef A\n#include \"i.h\"\n#endif\n");
    oDir.Write("i.h", "inc\n");
    // Without evaluation the undefined A does not hide anything: the include inside the #ifdef is
    // still expanded, and the directives around it are copied.
    oSRun oRun = RunFile(oDir, "p.glsl", {}, false);
    EXPECT_TRUE(oRun.m_bResult);
    EXPECT_EQ(oRun.m_sOut, "#ifdef A\ninc\n#endif\n");
}

TEST(oSPreprocessor, IncludeCycleFailsCleanly)
{
    oCFilesTestFolder oDir;
    oDir.Write("a.h", "a\n#include \"b.h\"\n");
    // The name differs from a.h in case only. It has to be recognized as the same file, so that
    // the error is a cycle and not a missing file.
    oDir.Write("b.h", "b\n#include \"A.H\"\n");
    oSRun oRun = RunFile(oDir, "a.h");
    EXPECT_FALSE(oRun.m_bResult);
    EXPECT_NE(oRun.m_sErrors.find("Include cycle"), std::string::npos) << oRun.m_sErrors;
    // Each file is emitted once up to the include that closes the cycle.
    EXPECT_EQ(oRun.m_sOut, "a\nb\n");

    oDir.Write("self.h", "#include \"self.h\"\n");
    EXPECT_FALSE(RunFile(oDir, "self.h").m_bResult);
}

TEST(oSPreprocessor, IncludeDepthIsLimited)
{
    oCFilesTestFolder oDir;
    // Builds a chain f0 to f40 in which each file includes the next. Starting at f0 takes 40
    // nested includes, which is too many; starting at f20 takes 20, which is accepted.
    for (int i = 0; i < 40; ++i)
        oDir.Write("f" + std::to_string(i) + ".h", "#include \"f" + std::to_string(i + 1) + ".h\"\n");
    oDir.Write("f40.h", "leaf\n");
    oSRun oRun = RunFile(oDir, "f0.h");
    EXPECT_FALSE(oRun.m_bResult);
    EXPECT_NE(oRun.m_sErrors.find("nested too deeply"), std::string::npos) << oRun.m_sErrors;
    // A chain within the limit is fine.
    EXPECT_TRUE(RunFile(oDir, "f20.h").m_bResult);
}

TEST(oSPreprocessor, IncludesStayInsideTheirFolders)
{
    oCFilesTestFolder oDir, oOutside;
    oOutside.Write("secret.h", "secret\n");
    // The name climbs out of the folder with ".." and comes down to the outside file. For a path
    // such as /tmp/x/secret.h, cutting five characters leaves x/secret.h.
    oDir.Write("up.glsl", "#include \"../" + oOutside.Native("secret.h").substr(5) + "\"\n");
    oDir.Write("abs.glsl", "#include \"" + oOutside.Native("secret.h") + "\"\n");
    oDir.Write("sub/ok.h", "ok\n");
    // Contains ".." but ends up inside the folder, so the resolved path counts and not the mere
    // presence of the dots.
    oDir.Write("fine.glsl", "#include \"sub/../sub/ok.h\"\n");
    EXPECT_FALSE(RunFile(oDir, "up.glsl").m_bResult);
    EXPECT_FALSE(RunFile(oDir, "abs.glsl").m_bResult);
    oSRun oRun = RunFile(oDir, "fine.glsl");
    EXPECT_TRUE(oRun.m_bResult);
    EXPECT_EQ(oRun.m_sOut, "ok\n");
}

// The check works on the path the file layer opens: doubled backslashes, mixed
// separators and links cannot lead out of the include folder.
TEST(oSPreprocessor, IncludesCannotEscapeThroughSpellingOrLinks)
{
    oCFilesTestFolder oDir, oOutside;
    oOutside.Write("secret.h", "secret\n");
    // From the include folder up to the root, then down to the outside file.
    std::string sUp;
    // One upward step for each slash in the folder's path, so /tmp/x with two slashes gets two
    // steps and arrives at the root. The literal stands for two dots and two backslashes.
    for (char c : oDir.Native())
        if (c == '/')
            sUp += "..\\\\";
    // Without its leading slash the path continues from the root reached by sUp.
    const std::string sDown = oOutside.Native("secret.h").substr(1);
    // Steps into "a" and out again before climbing, so the name does not begin with an upward
    // step.
    std::string sDoubled = "a\\\\..\\\\" + sUp;
    for (char c : sDown)
        sDoubled += c == '/' ? std::string("\\\\") : std::string(1, c);
    oDir.Write("doubled.glsl", "#include \"" + sDoubled + "\"\n");
    // "sub/x\..\..\" goes down two folders and back up two, which leads to the include folder
    // itself. From there the climb uses doubled backslashes and the descent forward slashes.
    oDir.Write("mixed.glsl", "#include \"sub/x\\..\\..\\" + sUp + sDown + "\"\n");
    oDir.Write("sub/keep.h", "keep\n");
    std::filesystem::create_symlink(oOutside.Native(), oDir.Native("link"));
    oDir.Write("linked.glsl", "#include \"link/secret.h\"\n");
    for (const char* pName : {"doubled.glsl", "mixed.glsl", "linked.glsl"})
    {
        oSRun oRun = RunFile(oDir, pName);
        EXPECT_FALSE(oRun.m_bResult) << pName;
        EXPECT_EQ(oRun.m_sOut.find("secret"), std::string::npos) << pName;
        // Checks the reason as well, because a name that was merely not found would also fail the
        // run.
        EXPECT_NE(oRun.m_sErrors.find("Include names must stay inside their folder"), std::string::npos)
            << pName << ": " << oRun.m_sErrors;
    }
    // A link that stays inside the folder is followed.
    std::filesystem::create_symlink(oDir.Native("sub"), oDir.Native("inner"));
    oDir.Write("inner.glsl", "#include \"inner/keep.h\"\n");
    oSRun oRun = RunFile(oDir, "inner.glsl");
    EXPECT_TRUE(oRun.m_bResult) << oRun.m_sErrors;
    EXPECT_EQ(oRun.m_sOut, "keep\n");
}

TEST(oSPreprocessor, ByteOrderMarkBeforeDirectiveFails)
{
    oCFilesTestFolder oDir;
    oDir.Write("bom.glsl", "\xEF\xBB\xBF#version 330\n");
    EXPECT_FALSE(RunFile(oDir, "bom.glsl").m_bResult);
    // Before ordinary text the mark is no obstacle and is copied to the output unchanged; only a
    // directive directly after it fails the run.
    oDir.Write("bom2.glsl", "\xEF\xBB\xBFx\n");
    oSRun oRun = RunFile(oDir, "bom2.glsl");
    EXPECT_TRUE(oRun.m_bResult);
    EXPECT_EQ(oRun.m_sOut, "\xEF\xBB\xBFx\n");
}

// A run that fails on a file it cannot use names that file, the innermost
// one (an include that is no file, bytes that are not UTF-8 text even in a
// comment), and says what is wrong with it when it read it; a run that
// reads resets both.
TEST(oSPreprocessor, TheFileARunCannotUseIsNamed)
{
    oCFilesTestFolder oDir;
    // C3 A9 is a complete two-byte UTF-8 character, so a comment may contain it.
    oDir.Write("good.glsl", "// caf\xC3\xA9\nfloat a;\n");
    // These bytes can only continue a UTF-8 character, not begin one, so the line is invalid
    // although it is a comment.
    oDir.Write("inverted.glsl", "float a;\n// \x9E\x8C\x9A\n");
    oDir.Write("includer.glsl", "#include \"mid.h\"\n");
    oDir.Write("mid.h", "#include \"inverted.glsl\"\n");
    oDir.Write("folder.glsl", "#include \"folder.h\"\n");
    // The name exists but is a folder. It is reported as the unusable file with an empty reason,
    // since there was no content to judge.
    std::filesystem::create_directory(oDir.Native("folder.h"));
    // C3 announces a two-byte character, but the line ends before the second byte.
    oDir.Write("cut.glsl", "// \xC3\n");
    oDir.Write("bom.glsl", "\xEF\xBB\xBF#version 330\n");
    struct oSCase
    {
        const char* m_pFile;
        const char* m_pUnread; // null: the run reads
        const char* m_pWhy;
    };
    const oSCase aCases[] = {
        {"good.glsl", nullptr, ""},
        {"inverted.glsl", "inverted.glsl", "is damaged (a line that is not UTF-8 text)"},
        {"includer.glsl", "inverted.glsl", "is damaged (a line that is not UTF-8 text)"},
        {"folder.glsl", "folder.h", ""},
        {"cut.glsl", "cut.glsl", "is damaged (a line that is not UTF-8 text)"},
        {"bom.glsl", "bom.glsl", "is damaged (a byte-order mark before a directive)"},
        {"absent.glsl", "absent.glsl", ""},
    };
    // One preprocessor runs all cases in turn. The empty reason expected for folder.glsl, right
    // after includer.glsl failed with one, shows that a reason does not linger from the run
    // before.
    oSPreprocessor oPre;
    for (const oSCase& r : aCases)
    {
        oSOptions oOptions({});
        oCString sOut;
        const bool bRead = oPre.Run(oDir.Engine(r.m_pFile).c_str(), sOut, oOptions.Get(), true);
        EXPECT_EQ(bRead, r.m_pUnread == nullptr) << r.m_pFile;
        const std::string sUnread = oPre.UnreadFile.GetText();
        if (r.m_pUnread == nullptr)
            EXPECT_EQ(sUnread, "") << r.m_pFile;
        else
        {
            const std::string sEnd = r.m_pUnread;
            // Only the end of the reported path is compared, because the folder in front of it
            // varies. The size is tested first; otherwise the subtraction would wrap and compare
            // would throw.
            EXPECT_TRUE(sUnread.size() >= sEnd.size() && sUnread.compare(sUnread.size() - sEnd.size(), sEnd.size(), sEnd) == 0)
                << r.m_pFile << ": " << sUnread;
        }
        EXPECT_EQ(std::string(oPre.UnreadWhy.GetText()), r.m_pWhy) << r.m_pFile;
    }
}

TEST(oSPreprocessor, UnbalancedElseEndifAndLongLinesFail)
{
    oCFilesTestFolder oDir;
    oDir.Write("e.glsl", "#else\n");
    oDir.Write("f.glsl", "#endif\n");
    oDir.Write("g.glsl", "#elif 1\n");
    // Fixes the limit from both sides: 8194 characters before the newline are accepted, 8195 are
    // not.
    oDir.Write("l.glsl", std::string(8195, 'x') + "\n");
    oDir.Write("ok.glsl", std::string(8194, 'x') + "\n");
    EXPECT_FALSE(RunFile(oDir, "e.glsl").m_bResult);
    EXPECT_FALSE(RunFile(oDir, "f.glsl").m_bResult);
    EXPECT_FALSE(RunFile(oDir, "g.glsl").m_bResult);
    EXPECT_FALSE(RunFile(oDir, "l.glsl").m_bResult);
    EXPECT_TRUE(RunFile(oDir, "ok.glsl").m_bResult);
}

TEST(oSPreprocessor, ExpressionErrorsAreCollectedAndFailTheRun)
{
    oCFilesTestFolder oDir;
    oDir.Write("x.glsl", "#if defined(A)\n#endif\n#if B*2\n#endif\nline\n");
    oSRun oRun = RunFile(oDir, "x.glsl");
    EXPECT_FALSE(oRun.m_bResult);
    // Both conditions are reported, so the run goes on after an expression error and fails at the
    // end. "B*2" yields two messages: the value is rejected first, and then the expression is left
    // without one.
    EXPECT_EQ(oRun.m_sErrors, "Error : #if does not handle defined() function at defined(A)\n"
                              "Error : Value cannot contain * / - ( ) at B*2\n"
                              "Error : #if does not references a value at B*2\n");
}
