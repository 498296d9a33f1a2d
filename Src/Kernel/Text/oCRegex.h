#pragma once

#include <cstdint>

// A small backtracking regular-expression engine over narrow (8-bit) texts.
//
// Syntax: alternation |, groups ( ) and (?: ), . any character, ^ start of
// text (leading a sequence), $ end of text, classes [ ] and [^ ] with ranges,
// quantifiers * + ? {n} {n,} {n,m}, escapes \f \n \r \t \v, word boundaries
// \b \B, class escapes \a \c \d \p \s \w \x \l \u and the complements
// \A \C \D \P \S \W \X; a backslash before any other character is that
// character.
//
// Repetitions take the FEWEST repetitions after which the node that follows
// them can match (b+b on "bbb" matches "bb"); a repetition with nothing
// after it inside its chain takes as many as it can. There is no
// backtracking into a repetition once it has stopped.
//
// Matching runs under a step budget that grows with the text's length times
// the pattern's size: every pattern whose work is linear in the text gets its
// answer on texts of any length, while one that would take too long (nested
// repetitions on long runs) gives up instead of hanging. Giving up is not "no
// match": the call returns false and oRegexIsTooComplex (oCRegex::GetError:
// "too complex") tells the two apart, so callers can report it. Character
// classes use the C library's tests in the "C" locale.

struct oSRegex;

// One captured sub-expression: a view into the matched text.
struct oSRegexCapture
{
    const char* m_pcBegin = nullptr;
    int32_t m_iLength = 0;
};

// Compiles a pattern. Returns null on error and, when a_ppcError is given,
// stores a static error text there ("unexpected character", "expected paren",
// "number expected", ", or } expected", "overflow in numeric constant",
// "empty class", "invalid range", "cannot use character classes in ranges",
// "letter expected", "nesting too deep"). Free the result with oRegexFree.
oSRegex* oRegexCompile(const char* a_pcPattern, const char** a_ppcError = nullptr);

// Frees a compiled expression; null is ignored.
void oRegexFree(oSRegex* a_pRegex);

// True when the expression matches at the start of the zero-terminated text.
// The match need not reach the end of the text (end the pattern with $).
bool oRegexMatch(oSRegex* a_pRegex, const char* a_pcText);

// Same on the text [a_pcBegin, a_pcEnd).
bool oRegexMatchRange(oSRegex* a_pRegex, const char* a_pcBegin, const char* a_pcEnd);

// Tries the expression at each start position of [a_pcBegin, a_pcEnd), end
// excluded; at the first success stores the match bounds (when the outputs
// are given) and returns true. An empty text gives false.
bool oRegexSearch(oSRegex* a_pRegex, const char* a_pcBegin, const char* a_pcEnd,
                  const char** a_ppcMatchBegin = nullptr, const char** a_ppcMatchEnd = nullptr);

// True when the last match or search on the expression gave up on its budget:
// its false result then means "too complex", not "no match".
bool oRegexIsTooComplex(const oSRegex* a_pRegex);

// The error text of a call that gave up.
inline constexpr const char* kRegexTooComplexText = "too complex";

// Number of sub-expressions: the whole expression (index 0) plus one per
// capturing group, numbered by the order of their opening parentheses.
int32_t oRegexSubExpressionCount(const oSRegex* a_pRegex);

// The capture of the last successful match; false for an index out of range.
bool oRegexGetSubExpression(const oSRegex* a_pRegex, int32_t a_iIndex, oSRegexCapture* a_pOut);

// Compiles a_pcPattern, matches it at the start of a_pcText and frees it; an
// invalid pattern gives false.
bool oRegexMatchOnce(const char* a_pcPattern, const char* a_pcText);

// Holder of one compiled expression.
class oCRegex
{
public:
    explicit oCRegex(const char* a_pcPattern);
    ~oCRegex();
    oCRegex(const oCRegex&) = delete;
    oCRegex& operator=(const oCRegex&) = delete;

    // False when the pattern did not compile; GetError then tells why.
    bool IsValid() const { return m_pRegex != nullptr; }
    // The compile error, or "too complex" after a Match that gave up.
    const char* GetError() const;
    bool Match(const char* a_pcText) const;
    // The last Match gave up on its budget (its false is not "no match").
    bool IsTooComplex() const;
    oSRegex* GetRegex() const { return m_pRegex; }

private:
    oSRegex* m_pRegex = nullptr;
    const char* m_pcError = nullptr;
};
