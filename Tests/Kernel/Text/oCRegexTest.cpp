/*
 * Runs patterns through the compiler and matcher, mostly from tables of pattern, text and expected
 * result. Compiling gives a pattern object or null with an error text; matching is anchored at the
 * start of the text, while searching tries later positions too. Captures and the too-complex state
 * are read from the pattern object after a run, so they must be read before the next run or the
 * free. Patterns compiled directly are freed by the test, while oCRegex keeps its own and lends it
 * through GetRegex. The later tests bound the work: a budget stops runaway patterns, yet must
 * leave long texts and large patterns their answers.
 */
#include "Kernel/Text/oCRegex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// One row of the anchored table. The flag tells whether some prefix of the text matches, so "ab"
// accepts "abc" and a dollar sign is needed to demand the end.
struct oSMatchCase
{
    const char* m_pcPattern;
    const char* m_pcText;
    bool m_bMatch;
};

// Anchored matches: the pattern must match at the start of the text.
const oSMatchCase s_aMatchCases[] = {
    {"ab", "abc", true},
    {"ab$", "abc", false},
    {"ab$", "ab", true},
    {"a{2,3}b", "aab", true},
    {"a{2,3}b", "aaab", true},
    {"a{2,3}b", "ab", false},
    {"a{2,3}b", "aaaab", false},
    {"a{2}", "ab", false},
    {"a{2,}b", "aaaaab", true},
    {"a*b", "b", true},
    {"a+b", "b", false},
    {"colou?r", "color", true},
    {"colou?r", "colour", true},
    {"x|y", "y", true},
    {"ab|cd|ef", "ef", true},
    {"ab|cd", "ce", false},
    {"(?:ab)+$", "ababab", true},
    {"[a-c]+$", "abcab", true},
    {"[a-c]+$", "abd", false},
    {"[^a-c]", "d", true},
    {"[^a-c]", "a", false},
    {"[-a]", "-", true},
    {"[a-]", "-", true},
    {"\\d+\\.\\d", "12.5", true},
    {"\\D", "5", false},
    {"\\w+ \\W", "ab_1 !", true},
    {"\\s\\S", "\tx", true},
    {"\\x\\x", "fA", true},
    {"\\X", "f", false},
    {"\\u\\l", "Ab", true},
    {"\\u", "a", false},
    {"\\a\\A", "a1", true},
    {"\\p", "!", true},
    {"\\c", "\x01", true},
    {"\\t\\n", "\t\n", true},
    {"[\\d]x", "7x", true},
    {"[\\n]", "\n", true},
    {"[b]", "b", true},
    {"\\.", "a", false},
    {"\\*", "*", true},
    {".", "", false},
    {"^a", "a", true},
    {"a^", "a^", true},
    {"", "", true},
    {"", "xyz", true},
    {"\\bab", "ab", true},
    {"a\\b", "a b", true},
    {"a\\B", "ab", true},
    {"a\\b", "ab", false},
};

TEST(oCRegex, MatchTableAtStartOfText)
{
    // Being anchored matters for rows such as "a{2,3}b" on "aaaab": after at most three a's the
    // next character is still an a, and the match may not start at the second a instead. A caret
    // is an anchor at the front of a pattern but a plain character in "a^".
    for (const oSMatchCase& rCase : s_aMatchCases)
    {
        // Starts as null so that the failure message below can tell whether the compiler supplied
        // a text.
        const char* pcError = nullptr;
        oSRegex* pRegex = oRegexCompile(rCase.m_pcPattern, &pcError);
        ASSERT_NE(pRegex, nullptr) << rCase.m_pcPattern << ": " << (pcError ? pcError : "");
        EXPECT_EQ(oRegexMatch(pRegex, rCase.m_pcText), rCase.m_bMatch)
            << "pattern \"" << rCase.m_pcPattern << "\" text \"" << rCase.m_pcText << "\"";
        oRegexFree(pRegex);
    }
}

// Bounds are offsets from the start of the text, with the end one past the last matched character:
// "b+" in "aabbbc" gives 2 and 5, a length of 3.
struct oSSearchCase
{
    const char* m_pcPattern;
    const char* m_pcText;
    int m_iBegin; // -1: no match
    int m_iEnd;
};

// The leftmost start wins, even with an empty match: "a*" on "xa" ends at 0 and does not go on to
// the a. Anchors look at the text without consuming it, so "\\bcd" begins at the c, offset 3, not
// at the space.
const oSSearchCase s_aSearchCases[] = {
    {"b+", "aabbbc", 2, 5},
    {"b+b", "aabbbc", 2, 4}, // fewest repetitions after which the next b matches
    // b* is followed by c, so at position 0 (no b, no c) it fails; the first
    // success is at 2.
    {"b*c", "aabbbc", 2, 6},
    {"x", "aabbbc", -1, -1},
    {"c$", "abcabc", 5, 6},
    {"^b", "ab", -1, -1},
    {"\\bcd", "ab cd", 3, 5},
    {"[0-9]+", "abc 123 x", 4, 7},
    {"a*", "xa", 0, 0},
};

TEST(oCRegex, SearchTableFindsFirstMatchBounds)
{
    for (const oSSearchCase& oCase : s_aSearchCases)
    {
        oSRegex* pRegex = oRegexCompile(oCase.m_pcPattern);
        ASSERT_NE(pRegex, nullptr) << oCase.m_pcPattern;
        const char* pcText = oCase.m_pcText;
        const char* pcBegin = nullptr;
        const char* pcEnd = nullptr;
        bool bFound = oRegexSearch(pRegex, pcText, pcText + std::strlen(pcText), &pcBegin, &pcEnd);
        // The two pointers are compared only after a success; for a failed search just the return
        // value is checked.
        if (oCase.m_iBegin < 0)
            EXPECT_FALSE(bFound) << oCase.m_pcPattern;
        else
        {
            ASSERT_TRUE(bFound) << oCase.m_pcPattern;
            EXPECT_EQ(pcBegin - pcText, oCase.m_iBegin) << oCase.m_pcPattern;
            EXPECT_EQ(pcEnd - pcText, oCase.m_iEnd) << oCase.m_pcPattern;
        }
        oRegexFree(pRegex);
    }
}

TEST(oCRegex, SearchInEmptyTextFailsEvenForEmptyMatch)
{
    oSRegex* pRegex = oRegexCompile("a*");
    ASSERT_NE(pRegex, nullptr);
    const char* pcText = "";
    // Begin equals end, so the search reports no match although "a*" accepts nothing at all. An
    // anchored match differs here: the empty pattern on an empty text is true in the match table.
    EXPECT_FALSE(oRegexSearch(pRegex, pcText, pcText));
    oRegexFree(pRegex);
}

struct oSErrorCase
{
    const char* m_pcPattern;
    const char* m_pcError;
};

// Texts are compared in full, so their wording is part of the contract. A missing closer reports
// "expected paren" for brackets and braces as well as for parentheses. Repeat counts overflow well
// before ten digits: 70000 is already refused.
const oSErrorCase s_aErrorCases[] = {
    {"[z-a]", "invalid range"},
    {"[\\d-z]", "cannot use character classes in ranges"},
    {"[a-\\d]", "cannot use character classes in ranges"},
    {"a{x}", "number expected"},
    {"(a", "expected paren"},
    {"[ab", "expected paren"},
    {"(?x)", "expected paren"},
    {"a{2,", "expected paren"},
    {"a{2,3", "expected paren"},
    {"a{2x}", ", or } expected"},
    {"a)", "unexpected character"},
    {"a{1234567890}", "overflow in numeric constant"},
    {"a{70000}", "overflow in numeric constant"},
    {"[]", "empty class"},
    {"[^]", "empty class"},
    {"a\x01", "letter expected"},
    {"a\\", "letter expected"},
};

TEST(oCRegex, CompileErrorsReportTheirText)
{
    for (const oSErrorCase& rCase : s_aErrorCases)
    {
        const char* pcError = nullptr;
        oSRegex* pRegex = oRegexCompile(rCase.m_pcPattern, &pcError);
        EXPECT_EQ(pRegex, nullptr) << rCase.m_pcPattern;
        ASSERT_NE(pcError, nullptr) << rCase.m_pcPattern;
        EXPECT_STREQ(pcError, rCase.m_pcError) << rCase.m_pcPattern;
        // On the expected path the pointer is null here, and it is handed to oRegexFree all the
        // same.
        oRegexFree(pRegex);
    }
}

TEST(oCRegex, RepeatedGroupRecordsItsSubExpression)
{
    oSRegex* pRegex = oRegexCompile("(ab|cd)+");
    ASSERT_NE(pRegex, nullptr);
    // Slot 0 is the whole match, so one pair of parentheses gives a count of 2, with valid indices
    // 0 and 1.
    EXPECT_EQ(oRegexSubExpressionCount(pRegex), 2);
    const char* pcText = "abcd";
    ASSERT_TRUE(oRegexMatch(pRegex, pcText));
    oSRegexCapture oWhole;
    oSRegexCapture oGroup;
    ASSERT_TRUE(oRegexGetSubExpression(pRegex, 0, &oWhole));
    ASSERT_TRUE(oRegexGetSubExpression(pRegex, 1, &oGroup));
    EXPECT_EQ(oWhole.m_pcBegin, pcText);
    EXPECT_EQ(oWhole.m_iLength, 4);
    // The group's begin is recorded by its first repetition only, its length
    // by the last: the slot spans both repetitions.
    EXPECT_EQ(std::string(oGroup.m_pcBegin, size_t(oGroup.m_iLength)), "abcd");
    // Indices on either side of the valid range are refused by the return value.
    EXPECT_FALSE(oRegexGetSubExpression(pRegex, 2, &oGroup));
    EXPECT_FALSE(oRegexGetSubExpression(pRegex, -1, &oGroup));
    oRegexFree(pRegex);
}

TEST(oCRegex, GroupsAreNumberedByOpeningParenthesis)
{
    oSRegex* pRegex = oRegexCompile("((a)(?:x)(b))c");
    ASSERT_NE(pRegex, nullptr);
    EXPECT_EQ(oRegexSubExpressionCount(pRegex), 4);
    const char* pcText = "axbc";
    ASSERT_TRUE(oRegexMatch(pRegex, pcText));
    // Slot 1 is the outer group, opened first, then the two inner ones from left to right. The
    // (?:x) group takes no number, yet its x is part of what slot 1 covers.
    const std::string asExpected[] = {"axbc", "axb", "a", "b"};
    for (int i = 0; i < 4; ++i)
    {
        oSRegexCapture oSub;
        ASSERT_TRUE(oRegexGetSubExpression(pRegex, i, &oSub));
        EXPECT_EQ(std::string(oSub.m_pcBegin, size_t(oSub.m_iLength)), asExpected[i]) << i;
    }
    oRegexFree(pRegex);
}

TEST(oCRegex, FailedGroupLeavesEmptySlot)
{
    oSRegex* pRegex = oRegexCompile("(x)?(y)");
    ASSERT_NE(pRegex, nullptr);
    ASSERT_TRUE(oRegexMatch(pRegex, "y"));
    oSRegexCapture oSub;
    // A group that took no part still has a valid slot: the query succeeds, and a null begin with
    // length 0 marks it as unmatched.
    ASSERT_TRUE(oRegexGetSubExpression(pRegex, 1, &oSub));
    EXPECT_EQ(oSub.m_pcBegin, nullptr);
    EXPECT_EQ(oSub.m_iLength, 0);
    ASSERT_TRUE(oRegexGetSubExpression(pRegex, 2, &oSub));
    EXPECT_EQ(oSub.m_iLength, 1);
    oRegexFree(pRegex);
}

TEST(oCRegex, RunawayPatternFailsInsteadOfHanging)
{
    // Each a+ probes the group after it, which runs the whole rest of the
    // pattern: without a budget the work grows as the text length to the
    // power of the nesting depth.
    const char* pcPattern = "a+(a+(a+(a+(a+(a+(a+(a+b)))))))";
    // Sixty a's and no b: eight nested a+ can divide the run in a huge number of ways, and all of
    // them fail.
    std::string sText(60, 'a');
    EXPECT_FALSE(oRegexMatchOnce(pcPattern, sText.c_str()));
    // Giving up is told apart from "no match"; the budget belongs to one
    // call: a cheap match afterwards still works.
    oCRegex oRegex(pcPattern);
    ASSERT_TRUE(oRegex.IsValid());
    EXPECT_FALSE(oRegex.Match(sText.c_str()));
    EXPECT_TRUE(oRegex.IsTooComplex());
    EXPECT_STREQ(oRegex.GetError(), "too complex");
    // Nine a's are enough for the eight a+ before the b. The success also clears the too-complex
    // state and the error left by the previous call.
    EXPECT_TRUE(oRegex.Match("aaaaaaaaab"));
    EXPECT_FALSE(oRegex.IsTooComplex());
    EXPECT_EQ(oRegex.GetError(), nullptr);
    // Also fails for want of a b, but nine a's leave few enough divisions to try them all, so this
    // is a real answer and not a surrender.
    EXPECT_FALSE(oRegex.Match("aaaaaaaaa"));
    EXPECT_FALSE(oRegex.IsTooComplex()) << "a plain no match";
    const char* pcBegin = sText.c_str();
    // The pattern still belongs to oRegex, so it is used here but not freed.
    EXPECT_FALSE(oRegexSearch(oRegex.GetRegex(), pcBegin, pcBegin + sText.size()));
    EXPECT_TRUE(oRegexIsTooComplex(oRegex.GetRegex()));

    // A search whose work is quadratic in the text gives up the same way.
    std::string sLong(100000, 'y');
    // From every start .* runs to the end and backs up looking for an x: 100000 starts with 50000
    // characters on average make about five billion steps.
    oSRegex* pQuadratic = oRegexCompile(".*x");
    ASSERT_NE(pQuadratic, nullptr);
    EXPECT_FALSE(oRegexSearch(pQuadratic, sLong.data(), sLong.data() + sLong.size()));
    EXPECT_TRUE(oRegexIsTooComplex(pQuadratic));
    oRegexFree(pQuadratic);
}

// Patterns whose work is linear in the text get their answer however long the
// text is: the budget grows with the text.
TEST(oCRegex, LinearPatternsAnswerOnLongTexts)
{
    // One pass over 2.5 million characters. A fixed budget, or recursion per character, would be
    // the thing to fail here.
    const std::string sDots(2500000, 'q');
    oCRegex oAll(".*$");
    EXPECT_TRUE(oAll.Match(sDots.c_str()));
    EXPECT_FALSE(oAll.IsTooComplex());

    const std::string sAs(1100000, 'a');
    oCRegex oEnd("a*$");
    EXPECT_TRUE(oEnd.Match(sAs.c_str()));
    EXPECT_FALSE(oEnd.IsTooComplex());

    std::string sHay(1100000, 'a');
    // The single b at the very end puts the match at offset 1099998, after a false start at each
    // earlier a.
    sHay.back() = 'b';
    oSRegex* pAb = oRegexCompile("ab");
    ASSERT_NE(pAb, nullptr);
    const char* pcBegin = nullptr;
    ASSERT_TRUE(oRegexSearch(pAb, sHay.data(), sHay.data() + sHay.size(), &pcBegin));
    EXPECT_EQ(pcBegin - sHay.data(), std::ptrdiff_t(sHay.size() - 2));
    oRegexFree(pAb);
    // Without the b the same walk ends in a true no match, which must not be reported as giving
    // up.
    sHay.back() = 'a';
    pAb = oRegexCompile("ab");
    EXPECT_FALSE(oRegexSearch(pAb, sHay.data(), sHay.data() + sHay.size()));
    EXPECT_FALSE(oRegexIsTooComplex(pAb)) << "a true no match";
    oRegexFree(pAb);
}

// Many alternatives: neither the compiler nor the matcher recurses per
// alternative, and the budget grows with the pattern.
TEST(oCRegex, ManyAlternativesCompileAndMatch)
{
    std::string sPattern;
    for (int i = 0; i < 100000; ++i)
        sPattern += (i ? "|w" : "w") + std::to_string(i);
    oSRegex* pRegex = oRegexCompile(sPattern.c_str());
    ASSERT_NE(pRegex, nullptr);
    EXPECT_TRUE(oRegexMatch(pRegex, "w99999"));
    oRegexFree(pRegex);

    // The closing z keeps a short alternative from matching the front of a longer number, so
    // k4999z can be matched by the last alternative alone and k5000z by none.
    std::string sFive;
    for (int i = 0; i < 5000; ++i)
        sFive += (i ? "|k" : "k") + std::to_string(i) + "z";
    oCRegex oFive(sFive.c_str());
    ASSERT_TRUE(oFive.IsValid());
    // The 2000 dots make the search fail against the 5000 alternatives at each position, up to ten
    // million attempts, before the match at offset 2000.
    std::string sText(2000, '.');
    sText += "k4999z";
    oSRegex* pFive = oFive.GetRegex();
    const char* pcBegin = nullptr;
    ASSERT_TRUE(oRegexSearch(pFive, sText.data(), sText.data() + sText.size(), &pcBegin));
    EXPECT_EQ(pcBegin - sText.data(), 2000);
    EXPECT_TRUE(oFive.Match("k4999z"));
    EXPECT_FALSE(oFive.Match("k5000z"));
    EXPECT_FALSE(oFive.IsTooComplex());
}

TEST(oCRegex, ZeroWidthOperandDoesNotLoop)
{
    // The operand can succeed without consuming anything, so a repeat that waits for it to fail
    // would never end. With {3} the required count must still be reached, here by three empty
    // rounds.
    EXPECT_TRUE(oRegexMatchOnce("(a?)*b", "b"));
    EXPECT_TRUE(oRegexMatchOnce("(?:$)*", ""));
    EXPECT_TRUE(oRegexMatchOnce("(a*){3}b", "b"));
}

TEST(oCRegex, DeepNestingIsRefused)
{
    // Balanced and otherwise valid, so depth is the sole reason for the refusal. The result is
    // null and there is nothing to free.
    std::string sPattern(1000, '(');
    sPattern += 'a';
    sPattern += std::string(1000, ')');
    const char* pcError = nullptr;
    EXPECT_EQ(oRegexCompile(sPattern.c_str(), &pcError), nullptr);
    EXPECT_STREQ(pcError, "nesting too deep");
}

TEST(oCRegex, HolderReportsValidityAndMatchOnceFreesPattern)
{
    oCRegex oBad("[z-a]");
    EXPECT_FALSE(oBad.IsValid());
    EXPECT_STREQ(oBad.GetError(), "invalid range");
    // Matching through an invalid holder is allowed and answers false, as oRegexMatchOnce does for
    // a pattern that does not compile. Callers who need the reason must ask IsValid or GetError.
    EXPECT_FALSE(oBad.Match("z"));
    oCRegex oGood("h.llo");
    EXPECT_TRUE(oGood.IsValid());
    EXPECT_TRUE(oGood.Match("hello world"));
    EXPECT_FALSE(oRegexMatchOnce("(", "("));
    EXPECT_TRUE(oRegexMatchOnce("\\(", "("));
}
} // namespace
