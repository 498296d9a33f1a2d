/*
 * Gives a script machine its standard functions and types: math, number and string methods,
 * resizable arrays and three-component vectors. oInstallScriptLibraries registers tables of native
 * functions and operators, and the machine calls them with the running thread. A plain function or
 * method reads its arguments and `this` from the thread and pushes its result; an operator reads
 * an operand array and, when it has a result, writes it over operand 0. Both return 0, or -1 once
 * an error text is set. The two user types are looked up by name at call time, so the machine must
 * have them installed before values of them can be made.
 */
#include "Engine/Script/oScriptLibraries.h"

#include "Kernel/Math/oRandom.h"
#include "Platform/Script/oScriptKit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace oScriptLibDetail
{
// The type's name is also its identity: VectorOf compares a user object's type name with this
// text, and oScriptNewVector3 finds the type by it. The name given to CreateUserType must
// therefore stay the same constant.
constexpr const char* Vector3TypeName = "Vector3";
constexpr const char* ArrayTypeName = "array";

// ---------------------------------------------------------------- arguments

bool Number(oCScriptVmThread* a_pThread, int a_iIndex, float& a_rfOut)
{
    // Ints are accepted as well as floats and converted, so math functions taking floats also work
    // on whole numbers. The output is left untouched when the argument is no number.
    const oSScriptVar oValue = a_pThread->GetArg(a_iIndex);
    if (!oValue.IsNumber())
        return false;
    a_rfOut = oValue.ToFloat();
    return true;
}

// Accepts a float too and converts it, so a count or an index that came out of a division can be
// passed to the methods reading it here. The indexing operators are stricter and test for a real
// int themselves.
bool Int(oCScriptVmThread* a_pThread, int a_iIndex, std::int32_t& a_riOut)
{
    const oSScriptVar oValue = a_pThread->GetArg(a_iIndex);
    if (!oValue.IsNumber())
        return false;
    a_riOut = oValue.ToInt();
    return true;
}

// Sets the error text and hands back the -1 that natives return on failure, so a caller can write
// `return Refuse(...)` in one step. Nothing may be pushed before it.
int Refuse(oCScriptVmThread* a_pThread, const char* a_pExpected)
{
    // The current function's name leads the message, for example "clamp: expecting three numbers";
    // "?" stands in when the thread reports no function.
    const oCScriptFunction* pFunction = a_pThread->GetFunction();
    a_pThread->SetError("%s: expecting %s", pFunction ? pFunction->GetName() : "?", a_pExpected);
    return -1;
}

// Pushes a string made by a library function, within the machine's limit.
int PushText(oCScriptVmThread* a_pThread, std::string_view a_sText)
{
    // Checked before the push, so a text that is too long ends in a script error and no string of
    // that size is made.
    if (a_sText.size() > a_pThread->GetMachine().GetLimits().m_uStringBytes)
    {
        a_pThread->SetError("string longer than %u bytes", a_pThread->GetMachine().GetLimits().m_uStringBytes);
        return -1;
    }
    a_pThread->PushString(a_sText);
    return 0;
}

// The text of `this` when it is a string.
const oCScriptString* ThisString(oCScriptVmThread* a_pThread) { return a_pThread->GetThis().GetString(); }

// A string argument; reading it costs the run its bytes (the step budget).
bool TextArg(oCScriptVmThread* a_pThread, int a_iIndex, std::string_view& a_rsOut)
{
    const oCScriptString* pString = a_pThread->GetArg(a_iIndex).GetString();
    if (!pString)
        return false;
    // The view points into the argument's own string and copies nothing; it must not be kept
    // beyond the call.
    a_rsOut = std::string_view(pString->GetText(), pString->GetLength());
    a_pThread->GetMachine().ChargeBytes(a_rsOut.size());
    return true;
}

// The bytes of a set of characters, for look-ups in constant time (a set may
// be as long as any string).
struct oSByteSet
{
    explicit oSByteSet(std::string_view a_sSet)
    {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be a negative
        // index into the table.
        for (char c : a_sSet)
            m_abIn[static_cast<unsigned char>(c)] = true;
    }
    bool Has(char c) const { return m_abIn[static_cast<unsigned char>(c)]; }
    bool m_abIn[256] = {};
};

// Where the text o first stands in s at or after uStart, read through At
// (forwards, or backwards for the last place): the Knuth-Morris-Pratt search,
// whose time is in proportion to the lengths (a plain search may compare each
// place of s with most of o). npos when o does not stand there.
template<typename TAt>
std::size_t SearchText(std::size_t a_uTextSize, std::size_t a_uStart, std::string_view o, TAt a_fnAt, bool a_bBackwards)
{
    // Both directions share one search: backwards, the pattern is read from its last character,
    // and the caller's a_fnAt must read the text from its end in the same way. The pattern must
    // not be empty, since Pattern(0) is read for each place looked at.
    auto Pattern = [&](std::size_t i) { return a_bBackwards ? o[o.size() - 1 - i] : o[i]; };
    // vBorder[i] is the length of the longest proper prefix of the pattern that also ends at i.
    // For "abab" it is 0, 0, 1, 2.
    std::vector<std::uint32_t> vBorder(o.size(), 0);
    for (std::size_t i = 1, k = 0; i < o.size(); ++i)
    {
        while (k > 0 && Pattern(i) != Pattern(k))
            k = vBorder[k - 1];
        if (Pattern(i) == Pattern(k))
            ++k;
        vBorder[i] = static_cast<std::uint32_t>(k);
    }
    // k counts the pattern characters matched so far and i never steps back. On a mismatch k falls
    // to the next shorter border, so characters already read are not read again. With "abab" in
    // "abaabab", the mismatch at index 3 drops k from 3 to 1 and then to 0 before matching goes
    // on.
    for (std::size_t i = a_uStart, k = 0; i < a_uTextSize; ++i)
    {
        while (k > 0 && a_fnAt(i) != Pattern(k))
            k = vBorder[k - 1];
        if (a_fnAt(i) == Pattern(k))
            ++k;
        // Returning at the first full match also keeps k below the pattern's length, so Pattern(k)
        // stays in range on the next turn.
        if (k == o.size())
            return i + 1 - o.size();
    }
    return std::string_view::npos;
}

std::size_t FindText(std::string_view s, std::string_view o, std::size_t uStart)
{
    // A short pattern limits what the plain search can waste on one place, so the border table is
    // not worth building for it. This branch also takes the empty text, which SearchText can't
    // handle and which is found at uStart, and a start past the end, which gives npos.
    if (o.size() < 16 || uStart > s.size())
        return s.find(o, uStart);
    return SearchText(s.size(), uStart, o, [s](std::size_t i) { return s[i]; }, false);
}

std::size_t FindTextLast(std::string_view s, std::string_view o)
{
    if (o.size() < 16)
        return s.rfind(o);
    // The first place of the reversed o in the reversed s.
    const std::size_t u = SearchText(s.size(), 0, o, [s](std::size_t i) { return s[s.size() - 1 - i]; }, true);
    // Turns a place in the reversed text into one in the real text. With 20 characters and a
    // pattern of 16 found at reversed place 1, the match starts at 20 - 1 - 16 = 3.
    return u == std::string_view::npos ? u : s.size() - u - o.size();
}

// ---------------------------------------------------------------- math

int MathAbs(oCScriptVmThread* t)
{
    // INT32_MIN has no positive counterpart in 32 bits and std::abs on it is undefined, so it is
    // returned unchanged. The result keeps the argument's type: an int stays an int.
    const oSScriptVar v = t->GetArg(0);
    if (v.IsInt())
        t->PushInt(v.m_iInt == INT32_MIN ? v.m_iInt : std::abs(v.m_iInt));
    else if (v.IsFloat())
        t->PushFloat(std::fabs(v.m_fFloat));
    else
        return Refuse(t, "a number");
    return 0;
}

// The function is a template argument, so each use becomes a separate plain native that fits the
// registration table. The result is a float even for an int argument.
template<float (*F)(float)>
int MathUnary(oCScriptVmThread* t)
{
    float f;
    if (!Number(t, 0, f))
        return Refuse(t, "a number");
    t->PushFloat(F(f));
    return 0;
}

// These wrappers give each standard function one exact signature; the std names are overloaded for
// several types and can't serve as the template argument directly. The trigonometric ones work in
// radians.
float FSqrt(float f) { return std::sqrt(f); }
float FLog(float f) { return std::log(f); }
float FCos(float f) { return std::cos(f); }
float FSin(float f) { return std::sin(f); }
float FTan(float f) { return std::tan(f); }
float FAcos(float f) { return std::acos(f); }
float FAsin(float f) { return std::asin(f); }
float FAtan(float f) { return std::atan(f); }
// The factor is put in brackets so that it is computed once as a constant: 180 degrees gives about
// 3.14159.
float FDegToRad(float f) { return f * (3.14159265358979323846f / 180.0f); }
float FRadToDeg(float f) { return f * (180.0f / 3.14159265358979323846f); }

// An int is already whole and passes through as an int, which also keeps large values exact, as a
// float holds only 24 bits of precision. A float stays a float: floor(2.7) gives 2.0, not the int
// 2.
template<float (*F)(float)>
int MathRounding(oCScriptVmThread* t)
{
    const oSScriptVar v = t->GetArg(0);
    if (v.IsInt())
        t->PushInt(v.m_iInt);
    else if (v.IsFloat())
        t->PushFloat(F(v.m_fFloat));
    else
        return Refuse(t, "a number");
    return 0;
}

float FFloor(float f) { return std::floor(f); }
float FCeil(float f) { return std::ceil(f); }
// Halves go away from zero: 2.5 gives 3.0 and -2.5 gives -3.0.
float FRound(float f) { return std::round(f); }

int MathPower(oCScriptVmThread* t)
{
    float a, b;
    if (!Number(t, 0, a) || !Number(t, 1, b))
        return Refuse(t, "two numbers");
    t->PushFloat(std::pow(a, b));
    return 0;
}

// The y argument comes first, as in the C library, so the signs of both pick the right quadrant;
// the angle is in radians.
int MathAtan2(oCScriptVmThread* t)
{
    float y, x;
    if (!Number(t, 0, y) || !Number(t, 1, x))
        return Refuse(t, "two numbers");
    t->PushFloat(std::atan2(y, x));
    return 0;
}

// Two ints compare as ints and give an int; one float among them turns both into floats, so max(3,
// 2.5) gives 3.0.
template<bool Max>
int MathMinMax(oCScriptVmThread* t)
{
    const oSScriptVar a = t->GetArg(0), b = t->GetArg(1);
    if (!a.IsNumber() || !b.IsNumber())
        return Refuse(t, "two numbers");
    if (a.IsInt() && b.IsInt())
        t->PushInt(Max ? std::max(a.m_iInt, b.m_iInt) : std::min(a.m_iInt, b.m_iInt));
    else
        t->PushFloat(Max ? std::max(a.ToFloat(), b.ToFloat()) : std::min(a.ToFloat(), b.ToFloat()));
    return 0;
}

// The lower bound is applied last and wins when the bounds are crossed: clamp(5, 8, 2) takes
// min(5, 2) = 2, then max(8, 2) = 8. The result is an int only when all three arguments are ints.
int MathClamp(oCScriptVmThread* t)
{
    const oSScriptVar x = t->GetArg(0), lo = t->GetArg(1), hi = t->GetArg(2);
    if (!x.IsNumber() || !lo.IsNumber() || !hi.IsNumber())
        return Refuse(t, "three numbers");
    if (x.IsInt() && lo.IsInt() && hi.IsInt())
        t->PushInt(std::max(lo.m_iInt, std::min(x.m_iInt, hi.m_iInt)));
    else
        t->PushFloat(std::max(lo.ToFloat(), std::min(x.ToFloat(), hi.ToFloat())));
    return 0;
}

// 30 bits of the engine's generator.
std::uint32_t Draw30() { return (static_cast<std::uint32_t>(oRand()) << 15) | static_cast<std::uint32_t>(oRand()); }

// Draws from a up to but not including b: randint(3, 6) has a range of 3 and gives 3, 4 or 5.
int MathRandInt(oCScriptVmThread* t)
{
    std::int32_t a, b;
    if (!Int(t, 0, a) || !Int(t, 1, b))
        return Refuse(t, "two numbers");
    // An empty or reversed range gives a without drawing; it also keeps uRange above 0 for the
    // remainder below.
    if (b <= a)
    {
        t->PushInt(a);
        return 0;
    }
    // Computed in 64 bits because the distance between two ints may not fit in 32: from
    // -2147483648 to 2147483647 it is 4294967295.
    const std::uint64_t uRange = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Two draws make 60 bits, far more than the widest range of 32 bits, so the remainder favours
    // low values only by a negligible amount. The cast comes before the shift so that no high bits
    // are lost.
    const std::uint64_t uDraw = (static_cast<std::uint64_t>(Draw30()) << 30) | Draw30();
    t->PushInt(static_cast<std::int32_t>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(uDraw % uRange)));
    return 0;
}

int MathRandFloat(oCScriptVmThread* t)
{
    float a, b;
    if (!Number(t, 0, a) || !Number(t, 1, b))
        return Refuse(t, "two numbers");
    // u runs from 0 to 1 with both ends possible: as floats, the largest draw and the divisor
    // round to the same value. Unlike randint, b can therefore be returned, and b below a simply
    // runs the range downwards.
    const float u = static_cast<float>(Draw30()) / static_cast<float>((1u << 30) - 1u);
    t->PushFloat(a + (b - a) * u);
    return 0;
}

int MathRandSeed(oCScriptVmThread* t)
{
    std::int32_t i;
    if (!Int(t, 0, i))
        return Refuse(t, "a number");
    // A negative seed wraps into the unsigned range: -1 becomes 4294967295.
    oSRand(static_cast<std::uint32_t>(i));
    return 0;
}

// ---------------------------------------------------------------- numbers

int NumberString(oCScriptVmThread* t)
{
    // The same function serves ints and floats. std::to_chars ignores the locale and gives a float
    // the shortest digits that read back to the same value: 0.1 gives "0.1" and 1.0 gives "1".
    const oSScriptVar v = t->GetThis();
    char aBuffer[64];
    std::to_chars_result oResult{};
    if (v.IsInt())
        oResult = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), v.m_iInt);
    else if (v.IsFloat())
        oResult = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), v.m_fFloat);
    else
        return Refuse(t, "a number");
    // std::to_chars writes no terminating zero, so the length comes from the end pointer it
    // returns.
    t->PushString(std::string_view(aBuffer, static_cast<std::size_t>(oResult.ptr - aBuffer)));
    return 0;
}

int NumberFloat(oCScriptVmThread* t)
{
    const oSScriptVar v = t->GetThis();
    if (!v.IsNumber())
        return Refuse(t, "a number");
    t->PushFloat(v.ToFloat());
    return 0;
}

int NumberInt(oCScriptVmThread* t)
{
    const oSScriptVar v = t->GetThis();
    if (!v.IsNumber())
        return Refuse(t, "a number");
    t->PushInt(v.ToInt());
    return 0;
}

// ---------------------------------------------------------------- strings

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A separator is added only between a non-empty first part and the rest, and only when that part
// does not end in one: "dir" and "a" are joined with a backslash, "dir/" and "a" give "dir/a", and
// an empty first part gives "a".
std::string JoinPath(std::string_view a_sA, std::string_view a_sB)
{
    std::string s(a_sA);
    if (!s.empty() && !IsSeparator(s.back()))
        s += '\\';
    s.append(a_sB);
    return s;
}

// Only the 26 ASCII letters change, whatever the locale; other bytes, including those of
// multi-byte characters, stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Operand 0 is the string and operand 1 the index; the result replaces operand 0. It is the byte's
// value from 0 to 255, and an index that is not an int or lies outside the text gives null rather
// than an error.
int StringGetInd(oCScriptVmThread*, oSScriptVar* a_pOperands)
{
    const oCScriptString* pString = a_pOperands[0].GetString();
    const oSScriptVar oIndex = a_pOperands[1];
    if (pString && oIndex.IsInt() && oIndex.m_iInt >= 0 &&
        static_cast<std::uint32_t>(oIndex.m_iInt) < pString->GetLength())
        a_pOperands[0] = oSScriptVar::Int(static_cast<unsigned char>(pString->GetText()[oIndex.m_iInt]));
    else
        a_pOperands[0] = oSScriptVar();
    return 0;
}

// Makes `/` between two strings a path join. The length is tested before the string is handed to
// the machine, as PushText does for the methods.
int StringDiv(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    const oCScriptString* pA = a_pOperands[0].GetString();
    const oCScriptString* pB = a_pOperands[1].GetString();
    if (!pA || !pB)
    {
        t->SetError("/ joins two strings");
        return -1;
    }
    std::string s = JoinPath(pA->GetStdString(), pB->GetStdString());
    if (s.size() > t->GetMachine().GetLimits().m_uStringBytes)
    {
        t->SetError("string longer than %u bytes", t->GetMachine().GetLimits().m_uStringBytes);
        return -1;
    }
    a_pOperands[0] = oSScriptVar::String(t->GetMachine().AdoptString(std::move(s)));
    return 0;
}

// The text of `this`; a method that reads it through costs the run its
// bytes (oSCRIPT_THIS_TEXT), one that reads a part of it does not (the part
// it copies out is counted as it is made).
#define oSCRIPT_THIS_TEXT_AT(NAME)                                                                                    \
    const oCScriptString* pThis_ = ThisString(t);                                                                    \
    if (!pThis_)                                                                                                      \
        return Refuse(t, "a string");                                                                                 \
    const std::string_view NAME(pThis_->GetText(), pThis_->GetLength())
// Both macros need a thread named t in scope and a function returning an int, because a `this`
// that is no string returns from the caller. They expand to several statements and so must stand
// on their own in a block.
#define oSCRIPT_THIS_TEXT(NAME)                                                                                       \
    oSCRIPT_THIS_TEXT_AT(NAME);                                                                                       \
    t->GetMachine().ChargeBytes(NAME.size())

// Turns a script's number into a length or position from 0 to a_uMax: with a maximum of 5, -3
// gives 0 and 9 gives 5. The string methods use it so that counts out of range shorten the result
// instead of failing.
std::size_t Clamp(std::int32_t a_iValue, std::size_t a_uMax)
{
    return a_iValue <= 0 ? 0 : std::min(static_cast<std::size_t>(a_iValue), a_uMax);
}

int StrIsEmpty(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    t->PushInt(s.empty() ? 1 : 0);
    return 0;
}

int StrLength(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    t->PushInt(static_cast<std::int32_t>(s.size()));
    return 0;
}

// Left(2) of "hello" gives "he"; a count past the end gives the whole text.
int StrLeft(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    std::int32_t n;
    if (!Int(t, 0, n))
        return Refuse(t, "a count");
    return PushText(t, s.substr(0, Clamp(n, s.size())));
}

int StrRight(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    std::int32_t n;
    if (!Int(t, 0, n))
        return Refuse(t, "a count");
    // Clamping first keeps the subtraction below from wrapping under zero. Right(2) of "hello"
    // starts at 5 - 2 = 3 and gives "lo".
    const std::size_t u = Clamp(n, s.size());
    return PushText(t, s.substr(s.size() - u));
}

// Takes a position where Right takes a count: RightAt(2) of "hello" gives "llo".
int StrRightAt(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    std::int32_t i;
    if (!Int(t, 0, i))
        return Refuse(t, "an index");
    return PushText(t, s.substr(Clamp(i, s.size())));
}

int StrMid(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    // The count starts at -1, and a negative count means "to the end". The second argument is read
    // only when it was passed, so leaving it out is no error.
    std::int32_t i, n = -1;
    if (!Int(t, 0, i) || (t->GetArgCount() > 1 && !Int(t, 1, n)))
        return Refuse(t, "an index and a count");
    const std::size_t uStart = Clamp(i, s.size());
    // The count is limited to what is left after the start: for "hello", Mid(1, 3) gives "ell" and
    // Mid(3, 9) gives "lo".
    const std::size_t uCount = n < 0 ? s.size() - uStart : Clamp(n, s.size() - uStart);
    return PushText(t, s.substr(uStart, uCount));
}

// Gives -1, 0 or 1. With NoCase, both sides are lowered byte by byte during the comparison, so no
// copies are made.
template<bool NoCase>
int StrCompare(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view o;
    if (!TextArg(t, 0, o))
        return Refuse(t, "a string");
    const std::size_t uCommon = std::min(s.size(), o.size());
    int iResult = 0;
    for (std::size_t i = 0; i < uCommon && iResult == 0; ++i)
    {
        // Compared as unsigned bytes, so those above 127 sort after ASCII on platforms where char
        // is signed as well.
        const unsigned char a = static_cast<unsigned char>(NoCase ? Lower(s[i]) : s[i]);
        const unsigned char b = static_cast<unsigned char>(NoCase ? Lower(o[i]) : o[i]);
        iResult = a < b ? -1 : (a > b ? 1 : 0);
    }
    // When the shared part is equal, the shorter text comes first: "ab" against "abc" gives -1.
    if (iResult == 0 && s.size() != o.size())
        iResult = s.size() < o.size() ? -1 : 1;
    t->PushInt(iResult);
    return 0;
}

std::string_view SkipSpaces(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    return s.substr(i);
}

// Reads leading spaces, one optional sign, then digits up to the first other character: " -12px"
// gives -12. A text without digits there gives 0.
int StrInt(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view r = SkipSpaces(s);
    bool bNegative = false;
    if (!r.empty() && (r[0] == '-' || r[0] == '+'))
    {
        bNegative = r[0] == '-';
        r.remove_prefix(1);
    }
    std::int64_t iValue = 0;
    // The running value is capped at 2 to the power 32. That keeps the multiplication within 64
    // bits however many digits follow, yet stays outside the int range, so the clamp at the end
    // still gives the int limit: "99999999999" ends as 2147483647.
    for (std::size_t i = 0; i < r.size() && r[i] >= '0' && r[i] <= '9'; ++i)
        iValue = std::min<std::int64_t>(iValue * 10 + (r[i] - '0'), std::int64_t(1) << 32);
    if (bNegative)
        iValue = -iValue;
    t->PushInt(static_cast<std::int32_t>(std::clamp<std::int64_t>(iValue, INT32_MIN, INT32_MAX)));
    return 0;
}

// std::from_chars skips no spaces and accepts no leading '+', so both are removed first. It stops
// at the first character that does not fit: "1.5x" gives 1.5.
int StrFloat(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view r = SkipSpaces(s);
    if (!r.empty() && r[0] == '+')
        r.remove_prefix(1);
    float f = 0.0f;
    const std::from_chars_result oResult = std::from_chars(r.data(), r.data() + r.size(), f);
    // A text that starts with no number, or one outside the range of a float, gives 0.0 instead of
    // an error.
    if (oResult.ec != std::errc())
        f = 0.0f;
    t->PushFloat(f);
    return 0;
}

int StrString(oCScriptVmThread* t)
{
    if (!ThisString(t))
        return Refuse(t, "a string");
    // The value itself is pushed back, so no text is copied and nothing is charged.
    t->Push(t->GetThis());
    return 0;
}

template<bool ToUpper>
int StrCase(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string r(s);
    for (char& c : r)
        c = ToUpper ? Upper(c) : Lower(c);
    return PushText(t, r);
}

// Gives the leading part of the text whose bytes are all in the set (Including) or all outside it
// (excluding). For "aab1", SpanIncluding("ab") and SpanExcluding("1") both give "aab". When the
// first byte already fails, the result is empty.
template<bool Including>
int StrSpan(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view set;
    if (!TextArg(t, 0, set))
        return Refuse(t, "a set of characters");
    const oSByteSet oSet(set);
    std::size_t i = 0;
    while (i < s.size() && oSet.Has(s[i]) == Including)
        ++i;
    return PushText(t, s.substr(0, i));
}

int StrAppendPath(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view o;
    if (!TextArg(t, 0, o))
        return Refuse(t, "a string");
    return PushText(t, JoinPath(s, o));
}

// Only the first character of the second argument is used, and an empty one deletes the matches:
// for "a-b-c" and the set "-", "_" gives "a_b_c" and an empty string gives "abc".
int StrReplaceCharsInSet(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view set, with;
    if (!TextArg(t, 0, set) || !TextArg(t, 1, with))
        return Refuse(t, "a set of characters and a string");
    const oSByteSet oSet(set);
    std::string r;
    // Each byte gives at most one byte, so the result can't outgrow this.
    r.reserve(s.size());
    for (char c : s)
    {
        if (!oSet.Has(c))
            r += c;
        else if (!with.empty())
            r += with[0];
    }
    return PushText(t, r);
}

int StrFind(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view o;
    std::int32_t iStart = 0;
    if (!TextArg(t, 0, o) || (t->GetArgCount() > 1 && !Int(t, 1, iStart)))
        return Refuse(t, "a string and an index");
    // A start below 0 searches from the beginning and one past the end is moved to the end. The
    // index returned counts from the start of the text, not from uStart: Find("c", 3) in "abcabc"
    // gives 5.
    const std::size_t uStart = Clamp(iStart, s.size());
    const std::size_t u = FindText(s, o, uStart);
    t->PushInt(u == std::string_view::npos ? -1 : static_cast<std::int32_t>(u));
    return 0;
}

// Looks through the whole text for the last match: "bc" in "abcabc" gives 4, and -1 means there is
// none.
int StrReverseFind(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view o;
    if (!TextArg(t, 0, o))
        return Refuse(t, "a string");
    const std::size_t u = FindTextLast(s, o);
    t->PushInt(u == std::string_view::npos ? -1 : static_cast<std::int32_t>(u));
    return 0;
}

int StrReverse(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    return PushText(t, std::string(s.rbegin(), s.rend()));
}

// Gives the same byte or null as the indexing operator, but takes any number as the index, while
// the operator gives null for a float.
int StrGetAt(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT_AT(s);
    std::int32_t i;
    if (!Int(t, 0, i))
        return Refuse(t, "an index");
    if (i >= 0 && static_cast<std::size_t>(i) < s.size())
        t->PushInt(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]));
    else
        t->PushNull();
    return 0;
}

int StrSetAt(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::int32_t i, c;
    if (!Int(t, 0, i) || !Int(t, 1, c))
        return Refuse(t, "an index and a character code");
    // The change is made on a copy and returned; the string in `this` stays as it was, so a script
    // has to store the result. An index outside the text returns the text unchanged. Only the low
    // byte of the code is kept: 321 writes 'A' (65).
    std::string r(s);
    if (i >= 0 && static_cast<std::size_t>(i) < r.size())
        r[static_cast<std::size_t>(i)] = static_cast<char>(c);
    return PushText(t, r);
}

// Trims one end only, Left choosing which. The set is optional and defaults to space, tab and line
// ends; an argument that is given must be a string.
template<bool Left>
int StrTrim(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view set = " \t\r\n";
    if (t->GetArgCount() > 0 && !TextArg(t, 0, set))
        return Refuse(t, "a set of characters");
    const oSByteSet oSet(set);
    std::size_t uBegin = 0, uEnd = s.size();
    if (Left)
        while (uBegin < uEnd && oSet.Has(s[uBegin]))
            ++uBegin;
    else
        while (uEnd > uBegin && oSet.Has(s[uEnd - 1]))
            --uEnd;
    return PushText(t, s.substr(uBegin, uEnd - uBegin));
}

// Index just past the last separator (0 when none).
std::size_t FileStart(std::string_view s)
{
    // Counting one above the index lets the unsigned loop stop at 0. "dir/a.txt" gives 4.
    for (std::size_t i = s.size(); i > 0; --i)
        if (IsSeparator(s[i - 1]))
            return i;
    return 0;
}

// Index of the file name's last '.', npos when none.
std::size_t ExtensionDot(std::string_view s)
{
    const std::size_t uStart = FileStart(s);
    const std::size_t uDot = s.rfind('.');
    // A dot before the file name belongs to a folder: in "a.b/c" the last dot is at 1 and the name
    // starts at 4, so there is no extension. A name such as ".cfg" counts as all extension.
    return uDot != std::string_view::npos && uDot >= uStart ? uDot : std::string_view::npos;
}

int StrGetFilename(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    return PushText(t, s.substr(FileStart(s)));
}

int StrGetFilenameNoExt(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    const std::size_t uStart = FileStart(s);
    const std::size_t uDot = ExtensionDot(s);
    // Only the last extension goes: in "dir/a.b.txt" the name starts at 4 and the dot is at 7, so
    // three characters, "a.b", remain.
    return PushText(t, s.substr(uStart, (uDot == std::string_view::npos ? s.size() : uDot) - uStart));
}

int StrGetExtension(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    const std::size_t uDot = ExtensionDot(s);
    // The dot is left out: "a.tar.gz" gives "gz".
    return PushText(t, uDot == std::string_view::npos ? std::string_view() : s.substr(uDot + 1));
}

int StrSetExtension(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    std::string_view e;
    if (!TextArg(t, 0, e))
        return Refuse(t, "an extension");
    const std::size_t uDot = ExtensionDot(s);
    // The old extension is cut off first, then the new one is added with exactly one dot, so "dat"
    // and ".dat" both turn "a.txt" into "a.dat". An empty extension, or a lone ".", just removes
    // the old one.
    std::string r(s.substr(0, uDot == std::string_view::npos ? s.size() : uDot));
    if (!e.empty() && e[0] == '.')
        e.remove_prefix(1);
    if (!e.empty())
    {
        r += '.';
        r.append(e);
    }
    return PushText(t, r);
}

int StrGetPath(oCScriptVmThread* t)
{
    oSCRIPT_THIS_TEXT(s);
    const std::size_t uStart = FileStart(s);
    // The last separator is dropped as well: "dir/sub/a.txt" has its name at 8 and gives the first
    // 7 characters, "dir/sub". Without a separator the path is empty.
    return PushText(t, s.substr(0, uStart ? uStart - 1 : 0));
}

#undef oSCRIPT_THIS_TEXT
#undef oSCRIPT_THIS_TEXT_AT

// ---------------------------------------------------------------- array

// An array is a user object holding a table: its elements under the ints
// 0 .. size - 1 (null elements absent) and its size in the object's bytes.
struct oSArray
{
    // Both pointers lead into the script's own array object, so a change through them is a change
    // to the array. They are fetched anew for each call and not kept.
    oCScriptTable* m_pTable;
    std::uint32_t* m_puSize;
};

// Every array function goes through this check. It asks for the table as well as the type's name,
// and leaves a_rOut alone when it fails.
bool ArrayOf(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue, oSArray& a_rOut)
{
    oCScriptUserObject* pUser = a_rValue.GetUser();
    if (!pUser || !pUser->GetTable() || std::strcmp(a_rVm.GetTypeName(pUser->GetType()), ArrayTypeName) != 0)
        return false;
    a_rOut.m_pTable = pUser->GetTable();
    a_rOut.m_puSize = static_cast<std::uint32_t*>(pUser->GetValueBytes());
    return true;
}

// A walk of every element costs the run (the step budget).
void ChargeEntries(oCScriptVmThread* t, const oSArray& a_rArray)
{
    // The charge follows the elements present, not the array's size, because a walk of the table
    // only meets those: a large array with few elements set is cheap.
    t->GetMachine().Charge(a_rArray.m_pTable->GetCount() / oSCRIPT_STEP_ENTRIES);
}

bool ValidSize(oCScriptVmThread* t, std::int32_t a_iSize)
{
    // The limit is that of a table's entries, so an array of an accepted size can have all its
    // elements set without passing it.
    return a_iSize >= 0 && static_cast<std::uint32_t>(a_iSize) <= t->GetMachine().GetLimits().m_uTableEntries;
}

// Without an argument the size is 0. The new elements read as null at once, because absent table
// entries stand for null; nothing has to be filled in.
int ArrayNew(oCScriptVmThread* t)
{
    std::int32_t n = 0;
    if ((t->GetArgCount() > 0 && !Int(t, 0, n)) || !ValidSize(t, n))
        return Refuse(t, "a size within the table limit");
    oCScriptVm& rVm = t->GetMachine();
    oCScriptUserObject* pUser = rVm.AllocUserTable(rVm.FindType(ArrayTypeName));
    if (!pUser)
        return Refuse(t, "the array type");
    *static_cast<std::uint32_t*>(pUser->GetValueBytes()) = static_cast<std::uint32_t>(n);
    t->Push(oSScriptVar::User(pUser));
    return 0;
}

// Drops every element at or above the size.
void ArrayTrim(const oSArray& a_rArray)
{
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (a_rArray.m_pTable->Next(oCursor, oKey, oValue))
        if (!oKey.IsInt() || oKey.m_iInt < 0 || static_cast<std::uint32_t>(oKey.m_iInt) >= *a_rArray.m_puSize)
            a_rArray.m_pTable->Set(oKey, oSScriptVar());
}

// Reading outside the size gives null, as does an element never set; writing outside it, in
// ArraySetInd, is an error. Arrays therefore grow only through Resize.
int ArrayGetInd(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    oSArray oArray{};
    if (!ArrayOf(t->GetMachine(), a_pOperands[0], oArray))
        return Refuse(t, "an array");
    const oSScriptVar oIndex = a_pOperands[1];
    if (oIndex.IsInt() && oIndex.m_iInt >= 0 && static_cast<std::uint32_t>(oIndex.m_iInt) < *oArray.m_puSize)
        a_pOperands[0] = oArray.m_pTable->Get(oIndex);
    else
        a_pOperands[0] = oSScriptVar();
    return 0;
}

int ArraySetInd(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    oSArray oArray{};
    if (!ArrayOf(t->GetMachine(), a_pOperands[0], oArray))
        return Refuse(t, "an array");
    const oSScriptVar oIndex = a_pOperands[1];
    if (!oIndex.IsInt() || oIndex.m_iInt < 0 || static_cast<std::uint32_t>(oIndex.m_iInt) >= *oArray.m_puSize)
    {
        t->SetError("array index out of range");
        return -1;
    }
    // Operand 1 is the index and operand 2 the value. Storing null removes the entry, which leaves
    // the size as it is.
    oArray.m_pTable->Set(oIndex, a_pOperands[2]);
    return 0;
}

int ArraySize(oCScriptVmThread* t)
{
    oSArray oArray{};
    if (!ArrayOf(t->GetMachine(), t->GetThis(), oArray))
        return Refuse(t, "an array");
    t->PushInt(static_cast<std::int32_t>(*oArray.m_puSize));
    return 0;
}

// Growing changes only the number. Shrinking also removes the elements cut off; otherwise they
// would show up again when the array grew later.
int ArrayResize(oCScriptVmThread* t)
{
    oSArray oArray{};
    std::int32_t n;
    if (!ArrayOf(t->GetMachine(), t->GetThis(), oArray))
        return Refuse(t, "an array");
    if (!Int(t, 0, n) || !ValidSize(t, n))
        return Refuse(t, "a size within the table limit");
    const bool bShrinks = static_cast<std::uint32_t>(n) < *oArray.m_puSize;
    if (bShrinks)
        ChargeEntries(t, oArray); // the trim walks every element
    *oArray.m_puSize = static_cast<std::uint32_t>(n);
    if (bShrinks)
        ArrayTrim(oArray);
    return 0;
}

// Copies the elements as they stood before the copy: entries are read first,
// so overlapping ranges work. Only the elements present are touched, so the
// work is in proportion to what the array holds.
void ArrayRemap(const oSArray& a_rArray, std::int64_t a_iFrom, std::int64_t a_iTo, std::int64_t a_iCount,
                std::int64_t a_iShift, bool a_bClearSource)
{
    struct oSMoved
    {
        std::int32_t m_iIndex;
        oSScriptVar m_oValue;
    };
    // The values are copied out before the table is touched. Writing while reading could overwrite
    // a source element not yet read when the two ranges overlap.
    std::vector<oSMoved> vMoved;
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (a_rArray.m_pTable->Next(oCursor, oKey, oValue))
        if (oKey.IsInt() && oKey.m_iInt >= a_iFrom && oKey.m_iInt < a_iFrom + a_iCount)
            vMoved.push_back({oKey.m_iInt, oValue});
    // The destination range is emptied first, then takes the moved values.
    if (a_bClearSource)
    {
        for (const oSMoved& rMoved : vMoved)
            a_rArray.m_pTable->Set(oSScriptVar::Int(rMoved.m_iIndex), oSScriptVar());
    }
    else
    {
        // Entries absent from the source are not in vMoved, so without this step old values would
        // stay where nulls belong. Moving two elements from 0 to 2 in [a, null, c, d] gives [a,
        // null, a, null].
        oSScriptTableCursor oClear;
        while (a_rArray.m_pTable->Next(oClear, oKey, oValue))
            if (oKey.IsInt() && oKey.m_iInt >= a_iTo && oKey.m_iInt < a_iTo + a_iCount)
                a_rArray.m_pTable->Set(oKey, oSScriptVar());
    }
    for (const oSMoved& rMoved : vMoved)
    {
        const std::int64_t iTarget = rMoved.m_iIndex + a_iShift;
        // Elements pushed past either end are dropped. Shifting [a, b, c] by 1 has the targets 1,
        // 2 and 3; 3 is outside the size, leaving [null, a, b].
        if (iTarget >= 0 && iTarget < static_cast<std::int64_t>(*a_rArray.m_puSize))
            a_rArray.m_pTable->Set(oSScriptVar::Int(static_cast<std::int32_t>(iTarget)), rMoved.m_oValue);
    }
}

int ArrayShift(oCScriptVmThread* t)
{
    oSArray oArray{};
    std::int32_t k;
    if (!ArrayOf(t->GetMachine(), t->GetThis(), oArray))
        return Refuse(t, "an array");
    if (!Int(t, 0, k))
        return Refuse(t, "a count");
    // Charged before the work. The whole array is the source and is cleared, so the places shifted
    // away from become null; a negative count shifts towards 0. `this` is pushed so that calls can
    // be chained.
    ChargeEntries(t, oArray);
    ArrayRemap(oArray, 0, 0, *oArray.m_puSize, k, true);
    t->Push(t->GetThis());
    return 0;
}

int ArrayMove(oCScriptVmThread* t)
{
    oSArray oArray{};
    std::int32_t iFrom, iTo, n;
    if (!ArrayOf(t->GetMachine(), t->GetThis(), oArray))
        return Refuse(t, "an array");
    if (!Int(t, 0, iFrom) || !Int(t, 1, iTo) || !Int(t, 2, n))
        return Refuse(t, "three numbers");
    const std::int64_t iSize = *oArray.m_puSize;
    // The sums are made in 64 bits because two large ints could overflow 32. Both ranges must lie
    // fully inside the array, and a refused move changes nothing; a count of 0 is allowed.
    if (iFrom < 0 || iTo < 0 || n < 0 || iFrom + std::int64_t(n) > iSize || iTo + std::int64_t(n) > iSize)
    {
        t->SetError("Move: range outside the array");
        return -1;
    }
    ChargeEntries(t, oArray);
    // The source is kept, so this copies: moving 2 elements from 0 to 1 in [a, b, c, d] gives [a,
    // a, b, d].
    ArrayRemap(oArray, iFrom, iTo, n, std::int64_t(iTo) - iFrom, false);
    t->Push(t->GetThis());
    return 0;
}

// ---------------------------------------------------------------- Vector3

float* VectorOf(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue)
{
    oCScriptUserObject* pUser = a_rValue.GetUser();
    // The pointer must equal the object's own value bytes, so an object that refers to memory
    // elsewhere is not taken for a vector. Both tests come before the bytes are read as floats.
    if (!pUser || pUser->GetPointer() != pUser->GetValueBytes() ||
        std::strcmp(a_rVm.GetTypeName(pUser->GetType()), Vector3TypeName) != 0)
        return nullptr;
    // The result points at the live components: writing through it changes the script's vector in
    // place.
    return static_cast<float*>(pUser->GetValueBytes());
}

float* ThisVector(oCScriptVmThread* t) { return VectorOf(t->GetMachine(), t->GetThis()); }
float* ArgVector(oCScriptVmThread* t, int i) { return VectorOf(t->GetMachine(), t->GetArg(i)); }

void PushVector(oCScriptVmThread* t, float x, float y, float z)
{
    t->Push(oScriptNewVector3(t->GetMachine(), x, y, z));
}

// Components left out are 0 and arguments after the third are ignored: Vector3(1, 2) gives (1, 2,
// 0).
int VecNew(oCScriptVmThread* t)
{
    float a[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3 && i < t->GetArgCount(); ++i)
        if (!Number(t, i, a[i]))
            return Refuse(t, "numbers");
    PushVector(t, a[0], a[1], a[2]);
    return 0;
}

// Maps "x", "y" and "z" to 0, 1 and 2. Any other key, including capitals and longer names, gives
// -1, which reading turns into null and writing into an error.
int Component(const oCScriptString* a_pKey)
{
    if (!a_pKey || a_pKey->GetLength() != 1)
        return -1;
    const char c = a_pKey->GetText()[0];
    return c == 'x' ? 0 : (c == 'y' ? 1 : (c == 'z' ? 2 : -1));
}

int VecGetDot(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    const float* v = VectorOf(t->GetMachine(), a_pOperands[0]);
    const int i = Component(a_pOperands[1].GetString());
    a_pOperands[0] = v && i >= 0 ? oSScriptVar::Float(v[i]) : oSScriptVar();
    return 0;
}

int VecSetDot(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    float* v = VectorOf(t->GetMachine(), a_pOperands[0]);
    // The operands stand in another order than in ArraySetInd: here 1 is the value and 2 the key.
    const int i = Component(a_pOperands[2].GetString());
    if (!v || i < 0 || !a_pOperands[1].IsNumber())
    {
        t->SetError("Vector3 has x, y and z, numbers");
        return -1;
    }
    v[i] = a_pOperands[1].ToFloat();
    return 0;
}

// Op 0 adds, 1 subtracts and 2 scales. One template serves the three operators because the steps
// around the arithmetic are the same.
template<int Op>
int VecArith(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    oCScriptVm& rVm = t->GetMachine();
    const float* a = VectorOf(rVm, a_pOperands[0]);
    const float* b = VectorOf(rVm, a_pOperands[1]);
    float r[3];
    if (Op == 0 || Op == 1)
    {
        if (!a || !b)
        {
            t->SetError("Vector3 %c needs two vectors", Op == 0 ? '+' : '-');
            return -1;
        }
        for (int i = 0; i < 3; ++i)
            r[i] = Op == 0 ? a[i] + b[i] : a[i] - b[i];
    }
    else
    {
        // The number may stand on either side of `*`: whichever operand is the vector becomes v
        // and the other k. Two vectors leave a vector in k and are refused, so `*` is no dot
        // product.
        const float* v = a ? a : b;
        const oSScriptVar& k = a ? a_pOperands[1] : a_pOperands[0];
        if (!v || !k.IsNumber())
        {
            t->SetError("Vector3 * needs a vector and a number");
            return -1;
        }
        for (int i = 0; i < 3; ++i)
            r[i] = v[i] * k.ToFloat();
    }
    // Operand 0 is replaced last, since a, b and k may all refer to the operands until then.
    a_pOperands[0] = oScriptNewVector3(rVm, r[0], r[1], r[2]);
    return 0;
}

int VecNeg(oCScriptVmThread* t, oSScriptVar* a_pOperands)
{
    const float* v = VectorOf(t->GetMachine(), a_pOperands[0]);
    if (!v)
        return Refuse(t, "a vector");
    a_pOperands[0] = oScriptNewVector3(t->GetMachine(), -v[0], -v[1], -v[2]);
    return 0;
}

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

#define oSCRIPT_THIS_VECTOR(NAME)                                                                                     \
    float* NAME = ThisVector(t);                                                                                      \
    if (!NAME)                                                                                                        \
    return Refuse(t, "a Vector3")

int VecDominantAxis(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    int iAxis = 0;
    // The strict comparison lets the lower axis win a tie: (2, -2, 1) gives 0 and (1, -3, 2) gives
    // 1. A zero vector gives 0.
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[i]) > std::fabs(v[iAxis]))
            iAxis = i;
    t->PushInt(iAxis);
    return 0;
}

int VecDot(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* w = ArgVector(t, 0);
    if (!w)
        return Refuse(t, "a Vector3");
    t->PushFloat(Dot(v, w));
    return 0;
}

int VecLength(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    t->PushFloat(std::sqrt(Dot(v, v)));
    return 0;
}

int VecLengthSquared(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    t->PushFloat(Dot(v, v));
    return 0;
}

int VecCross(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* w = ArgVector(t, 0);
    if (!w)
        return Refuse(t, "a Vector3");
    // The order of the operands sets the sign: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1), and
    // swapped it gives (0, 0, -1).
    PushVector(t, v[1] * w[2] - v[2] * w[1], v[2] * w[0] - v[0] * w[2], v[0] * w[1] - v[1] * w[0]);
    return 0;
}

int VecNormalize(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float fLength = std::sqrt(Dot(v, v));
    // A length of zero, infinity or NaN would fill the vector with useless values, so such a
    // vector stays as it is. Otherwise `this` itself changes: (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8).
    if (fLength > 0.0f && std::isfinite(fLength))
        for (int i = 0; i < 3; ++i)
            v[i] /= fLength;
    t->Push(t->GetThis());
    return 0;
}

// Gives a separate vector, for scripts that want to keep the old values before calling a method
// that changes `this`, such as Add, Set or Normalize.
int VecClone(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    PushVector(t, v[0], v[1], v[2]);
    return 0;
}

int VecSet(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    if (const float* w = ArgVector(t, 0))
    {
        for (int i = 0; i < 3; ++i)
            v[i] = w[i];
    }
    else
    {
        // The three numbers are read into a local array first, so a call refused at the third
        // leaves the vector as it was.
        float a[3];
        if (!Number(t, 0, a[0]) || !Number(t, 1, a[1]) || !Number(t, 2, a[2]))
            return Refuse(t, "a Vector3 or three numbers");
        for (int i = 0; i < 3; ++i)
            v[i] = a[i];
    }
    t->Push(t->GetThis());
    return 0;
}

// Stores the sum of the two arguments in `this`, whose old value does not count; Add instead adds
// its argument to `this`. Either argument may be `this` itself.
int VecSetAdd(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* a = ArgVector(t, 0);
    const float* b = ArgVector(t, 1);
    if (!a || !b)
        return Refuse(t, "two Vector3");
    const float r[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    for (int i = 0; i < 3; ++i)
        v[i] = r[i];
    t->Push(t->GetThis());
    return 0;
}

int VecAdd(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* w = ArgVector(t, 0);
    if (!w)
        return Refuse(t, "a Vector3");
    const float r[3] = {v[0] + w[0], v[1] + w[1], v[2] + w[2]};
    for (int i = 0; i < 3; ++i)
        v[i] = r[i];
    t->Push(t->GetThis());
    return 0;
}

// Sets `this` to the start s plus k times the direction d. The direction is not normalized, so k
// is a true distance only for a unit vector: s (1, 0, 0), d (0, 2, 0) and k 3 give (1, 6, 0).
int VecProjectFrom(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* s = ArgVector(t, 0);
    const float* d = ArgVector(t, 1);
    float k;
    if (!s || !d || !Number(t, 2, k))
        return Refuse(t, "two Vector3 and a distance");
    const float r[3] = {s[0] + d[0] * k, s[1] + d[1] * k, s[2] + d[2] * k};
    for (int i = 0; i < 3; ++i)
        v[i] = r[i];
    t->Push(t->GetThis());
    return 0;
}

int VecLerpToPoint(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* p = ArgVector(t, 0);
    float k;
    if (!p || !Number(t, 1, k))
        return Refuse(t, "a Vector3 and a fraction");
    // Gives a new vector and leaves `this` alone. The fraction is not limited to 0..1, so 2 goes
    // as far again beyond the point.
    PushVector(t, v[0] + (p[0] - v[0]) * k, v[1] + (p[1] - v[1]) * k, v[2] + (p[2] - v[2]) * k);
    return 0;
}

// Turns the direction along the arc between the two vectors while the length runs evenly from one
// to the other. Halfway from (1, 0, 0) to (0, 3, 0), the angle is 90 degrees, both weights are
// about 0.707 and the length is 2, giving about (1.414, 1.414, 0).
int VecSlerpToVector(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* w = ArgVector(t, 0);
    float k;
    if (!w || !Number(t, 1, k))
        return Refuse(t, "a Vector3 and a fraction");
    const float fLv = std::sqrt(Dot(v, v));
    const float fLw = std::sqrt(Dot(w, w));
    // A zero vector has no direction; a cosine of 1 makes the angle 0 and leads to the
    // straight-line case below, ahead of the divisions by fLv and fLw.
    const float fCos = fLv > 0.0f && fLw > 0.0f ? Dot(v, w) / (fLv * fLw) : 1.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN; the
    // clamp prevents that.
    const float fAngle = std::acos(std::clamp(fCos, -1.0f, 1.0f));
    const float fSin = std::sin(fAngle);
    // For nearly parallel or opposite vectors the sine is close to 0 and the weights would blow
    // up, so the result is taken on the straight line. Written as a negated test, it also catches
    // NaN, for which each comparison is false.
    if (!(fSin > 1e-6f) || !std::isfinite(fSin))
    {
        PushVector(t, v[0] + (w[0] - v[0]) * k, v[1] + (w[1] - v[1]) * k, v[2] + (w[2] - v[2]) * k);
        return 0;
    }
    const float a = std::sin((1.0f - k) * fAngle) / fSin;
    const float b = std::sin(k * fAngle) / fSin;
    const float fLength = fLv + (fLw - fLv) * k;
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = (a * v[i] / fLv + b * w[i] / fLw) * fLength;
    PushVector(t, r[0], r[1], r[2]);
    return 0;
}

// Rodrigues' rotation of v about the unit axis u.
void Rotate(float* v, const float* a_pAxis, float a_fAngle)
{
    // The axis may have any length, as it is normalized here. An axis of zero or infinite length
    // gives no direction, and v then stays unchanged.
    const float fLength = std::sqrt(Dot(a_pAxis, a_pAxis));
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return;
    const float u[3] = {a_pAxis[0] / fLength, a_pAxis[1] / fLength, a_pAxis[2] / fLength};
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    // d is the part of v along the axis, which the turn keeps, and x is the cross product of axis
    // and v. The angle is in radians and follows the right-hand rule: (1, 0, 0) about (0, 0, 1) by
    // a quarter turn has d = 0 and x = (0, 1, 0), which is also the result.
    const float d = Dot(u, v);
    const float x[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = v[i] * c + x[i] * s + u[i] * d * (1.0f - c);
    for (int i = 0; i < 3; ++i)
        v[i] = r[i];
}

int VecRotateAxisAngle(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    const float* a = ArgVector(t, 0);
    float fAngle;
    if (!a || !Number(t, 1, fAngle))
        return Refuse(t, "a Vector3 and an angle");
    const float aAxis[3] = {a[0], a[1], a[2]};
    Rotate(v, aAxis, fAngle);
    t->Push(t->GetThis());
    return 0;
}

// Axis is the component index, 0 for x to 2 for z. Like RotateAxisAngle it changes `this` and
// returns it.
template<int Axis>
int VecRotateAbout(oCScriptVmThread* t)
{
    oSCRIPT_THIS_VECTOR(v);
    float fAngle;
    if (!Number(t, 0, fAngle))
        return Refuse(t, "an angle");
    float aAxis[3] = {0.0f, 0.0f, 0.0f};
    aAxis[Axis] = 1.0f;
    Rotate(v, aAxis, fAngle);
    t->Push(t->GetThis());
    return 0;
}

#undef oSCRIPT_THIS_VECTOR

// The size is taken from the array's type, so the count passed along with a table can't go out of
// step with its entries. A plain pointer does not compile here.
template<std::size_t N>
constexpr std::uint32_t CountOf(const oSScriptNativeEntry (&)[N])
{
    return static_cast<std::uint32_t>(N);
}
} // namespace oScriptLibDetail

// Each user type is created before its operators and methods are set, since those calls need the
// number CreateUserType returns. The constructors "array" and "Vector3" can be registered earlier
// because they look up their types only when a script calls them.
void oInstallScriptLibraries(oCScriptVm& a_rVm)
{
    using namespace oScriptLibDetail;
    // The tables are static, so they outlive this call and are shared by the machines installed.
    // The names are those scripts use, and several entries are instances of one template.
    static const oSScriptNativeEntry s_aMath[] = {
        {"abs", &MathAbs, nullptr},
        {"sqrt", &MathUnary<&FSqrt>, nullptr},
        {"power", &MathPower, nullptr},
        {"floor", &MathRounding<&FFloor>, nullptr},
        {"ceil", &MathRounding<&FCeil>, nullptr},
        {"round", &MathRounding<&FRound>, nullptr},
        {"degtorad", &MathUnary<&FDegToRad>, nullptr},
        {"radtodeg", &MathUnary<&FRadToDeg>, nullptr},
        {"cos", &MathUnary<&FCos>, nullptr},
        {"sin", &MathUnary<&FSin>, nullptr},
        {"tan", &MathUnary<&FTan>, nullptr},
        {"acos", &MathUnary<&FAcos>, nullptr},
        {"asin", &MathUnary<&FAsin>, nullptr},
        {"atan", &MathUnary<&FAtan>, nullptr},
        {"atan2", &MathAtan2, nullptr},
        {"log", &MathUnary<&FLog>, nullptr},
        {"min", &MathMinMax<false>, nullptr},
        {"max", &MathMinMax<true>, nullptr},
        {"clamp", &MathClamp, nullptr},
        {"randint", &MathRandInt, nullptr},
        {"randfloat", &MathRandFloat, nullptr},
        {"randseed", &MathRandSeed, nullptr},
        {"array", &ArrayNew, nullptr},
        {"Vector3", &VecNew, nullptr},
    };
    a_rVm.RegisterFunctions(s_aMath, CountOf(s_aMath));

    static const oSScriptNativeEntry s_aNumber[] = {
        {"String", &NumberString, nullptr},
        {"Float", &NumberFloat, nullptr},
        {"Int", &NumberInt, nullptr},
    };
    a_rVm.RegisterTypeFunctions(oSCRIPT_INT, s_aNumber, CountOf(s_aNumber));
    // Ints and floats are separate types to the machine, so the same table is registered for both.
    a_rVm.RegisterTypeFunctions(oSCRIPT_FLOAT, s_aNumber, CountOf(s_aNumber));

    a_rVm.SetTypeOperator(oSCRIPT_STRING, oEScriptOperator::GetInd, &StringGetInd);
    a_rVm.SetTypeOperator(oSCRIPT_STRING, oEScriptOperator::Div, &StringDiv);
    static const oSScriptNativeEntry s_aString[] = {
        {"IsEmpty", &StrIsEmpty, nullptr},
        {"Length", &StrLength, nullptr},
        {"Left", &StrLeft, nullptr},
        {"Right", &StrRight, nullptr},
        {"RightAt", &StrRightAt, nullptr},
        {"Mid", &StrMid, nullptr},
        {"Compare", &StrCompare<false>, nullptr},
        {"CompareNoCase", &StrCompare<true>, nullptr},
        {"Int", &StrInt, nullptr},
        {"Float", &StrFloat, nullptr},
        {"String", &StrString, nullptr},
        {"Upper", &StrCase<true>, nullptr},
        {"Lower", &StrCase<false>, nullptr},
        {"SpanIncluding", &StrSpan<true>, nullptr},
        {"SpanExcluding", &StrSpan<false>, nullptr},
        {"AppendPath", &StrAppendPath, nullptr},
        {"ReplaceCharsInSet", &StrReplaceCharsInSet, nullptr},
        {"Find", &StrFind, nullptr},
        {"Reverse", &StrReverse, nullptr},
        {"ReverseFind", &StrReverseFind, nullptr},
        {"GetAt", &StrGetAt, nullptr},
        {"SetAt", &StrSetAt, nullptr},
        {"TrimLeft", &StrTrim<true>, nullptr},
        {"TrimRight", &StrTrim<false>, nullptr},
        {"GetFilenameNoExt", &StrGetFilenameNoExt, nullptr},
        {"GetFilename", &StrGetFilename, nullptr},
        {"GetExtension", &StrGetExtension, nullptr},
        {"SetExtension", &StrSetExtension, nullptr},
        {"GetPath", &StrGetPath, nullptr},
    };
    a_rVm.RegisterTypeFunctions(oSCRIPT_STRING, s_aString, CountOf(s_aString));

    const std::uint32_t uArray = a_rVm.CreateUserType(ArrayTypeName);
    a_rVm.SetTypeOperator(uArray, oEScriptOperator::GetInd, &ArrayGetInd);
    a_rVm.SetTypeOperator(uArray, oEScriptOperator::SetInd, &ArraySetInd);
    static const oSScriptNativeEntry s_aArray[] = {
        {"Size", &ArraySize, nullptr},
        {"Resize", &ArrayResize, nullptr},
        {"Shift", &ArrayShift, nullptr},
        {"Move", &ArrayMove, nullptr},
    };
    a_rVm.RegisterTypeFunctions(uArray, s_aArray, CountOf(s_aArray));

    const std::uint32_t uVector = a_rVm.CreateUserType(Vector3TypeName);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::GetDot, &VecGetDot);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::SetDot, &VecSetDot);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::Add, &VecArith<0>);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::Sub, &VecArith<1>);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::Mul, &VecArith<2>);
    a_rVm.SetTypeOperator(uVector, oEScriptOperator::Neg, &VecNeg);
    static const oSScriptNativeEntry s_aVector[] = {
        {"DominantAxis", &VecDominantAxis, nullptr},
        {"Dot", &VecDot, nullptr},
        {"Length", &VecLength, nullptr},
        {"Cross", &VecCross, nullptr},
        {"Normalize", &VecNormalize, nullptr},
        {"LengthSquared", &VecLengthSquared, nullptr},
        {"ProjectFrom", &VecProjectFrom, nullptr},
        {"Clone", &VecClone, nullptr},
        {"Set", &VecSet, nullptr},
        {"LerpToPoint", &VecLerpToPoint, nullptr},
        {"SlerpToVector", &VecSlerpToVector, nullptr},
        {"RotateAxisAngle", &VecRotateAxisAngle, nullptr},
        {"RotateX", &VecRotateAbout<0>, nullptr},
        {"RotateY", &VecRotateAbout<1>, nullptr},
        {"RotateZ", &VecRotateAbout<2>, nullptr},
        {"SetAdd", &VecSetAdd, nullptr},
        {"Add", &VecAdd, nullptr},
    };
    a_rVm.RegisterTypeFunctions(uVector, s_aVector, CountOf(s_aVector));
}

oSScriptVar oScriptNewVector3(oCScriptVm& a_rVm, float a_fX, float a_fY, float a_fZ)
{
    const float a[3] = {a_fX, a_fY, a_fZ};
    const std::uint32_t uType = a_rVm.FindType(oScriptLibDetail::Vector3TypeName);
    // Null when the machine has no such type, that is, before oInstallScriptLibraries has run on
    // it. The vector operators and methods also make their results here.
    if (uType == oSCRIPT_NULL)
        return oSScriptVar();
    return oSScriptVar::User(a_rVm.AllocUserValue(uType, a, sizeof(a)));
}

// Copies the components out for native code, so later changes by the script do not reach the
// caller's array. The array is left untouched when the value is no Vector3.
bool oScriptGetVector3(const oCScriptVm& a_rVm, const oSScriptVar& a_rValue, float a_afOut[3])
{
    const float* v = oScriptLibDetail::VectorOf(a_rVm, a_rValue);
    if (!v)
        return false;
    for (int i = 0; i < 3; ++i)
        a_afOut[i] = v[i];
    return true;
}
