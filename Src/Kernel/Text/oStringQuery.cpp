/*
 * Answers questions about existing text in 8-bit and 16-bit characters: comparison, searching,
 * character checks and number parsing. File-local templates hold the shared logic, and the members
 * of oSTStringRef and the free functions call into them. Searches that return a view or a pointer
 * do not copy, so the source text must outlive the result. Some operations go by the stored length
 * and others run to the terminating zero, so the latter need a terminated text. Scanning switches
 * the calling thread to the C locale and back, so the result does not depend on the locale set
 * before.
 */
#include "Kernel/Text/oStringQuery.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <locale.h>
#include <memory>
#include <string>

#include "Kernel/Text/oWideChar.h"

namespace
{
// The result of a failed search. It points at oEmptyText and not at null, and carries over the
// source's shared flag.
template<typename T>
oSTStringRef<T> EmptyView(const oSTStringRef<T>& a_Source)
{
    return oSTStringRef<T>(oEmptyText<T>, 0u, a_Source.IsShared(), true);
}

// Views the source from a position to its end without copying. Both end at the same place, so a
// terminator behind the source also ends the view. For "engine" and position 2 it gives "gine"
// with length 4; a position at or past the end gives the empty view.
template<typename T>
oSTStringRef<T> TailView(const oSTStringRef<T>& a_Source, std::uint32_t a_uPosition)
{
    if (a_uPosition >= a_Source.Length())
        return EmptyView(a_Source);
    oSTStringRef<T> r;
    r.m_pText = a_Source.m_pText + a_uPosition;
    // m_uLength packs the length together with flag bits. The shared flag comes from the source,
    // while the descriptor flag is set whatever the source had.
    r.m_uLength = (a_Source.Length() - a_uPosition) | (a_Source.m_uLength & oSTStringRef<T>::SharedBit) |
                  oSTStringRef<T>::DescriptorBit;
    return r;
}

// The count is in characters, not bytes. Only equality may be read from this: memcmp compares
// bytes, so for 16-bit characters on a little-endian machine its sign would not give the character
// order. Zeros inside the range count like other characters.
template<typename T>
bool EqualChars(const T* a_pA, const T* a_pB, std::uint32_t a_uCount)
{
    return std::memcmp(a_pA, a_pB, std::size_t(a_uCount) * sizeof(T)) == 0;
}

// Compares up to a_uCount characters and does not stop at a zero, so both texts must really be
// that long.
template<typename T>
bool EqualCharsNoCase(const T* a_pA, const T* a_pB, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (oToLowerChar(a_pA[i]) != oToLowerChar(a_pB[i]))
            return false;
    return true;
}

// Searches a zero-terminated text without regard to case and returns a pointer to the first hit,
// or null. With the text "Main.CFG", the needle ".cfgx" and a count of 4, only ".cfg" is looked
// for, and the hit is at index 4. An empty needle or a count of 0 finds nothing.
template<typename T>
const T* FindNoCaseCounted(const T* a_pText, const T* a_pNeedle, std::uint32_t a_uCount)
{
    if (!a_pNeedle[0] || !a_uCount)
        return nullptr;
    const T cFirst = oToUpperChar(a_pNeedle[0]);
    for (const T* p = a_pText; *p; ++p)
    {
        if (oToUpperChar(*p) != cFirst)
            continue;
        std::uint32_t i = 1;
        while (i < a_uCount && a_pNeedle[i] && oToUpperChar(p[i]) == oToUpperChar(a_pNeedle[i]))
            ++i;
        // The needle ends at a_uCount or at its own zero, whichever comes first, so both ends
        // count as a full match.
        if (i == a_uCount || !a_pNeedle[i])
            return p;
    }
    return nullptr;
}

// Finds a_Needle in a_Hay over their lengths; -1 when absent.
template<typename T>
int IndexOfChars(const oSTStringRef<T>& a_Hay, const oSTStringRef<T>& a_Needle)
{
    const std::uint32_t uHay = a_Hay.Length(), uNeedle = a_Needle.Length();
    // An empty needle is found at the start, unlike in FindNoCaseCounted, where it is not found at
    // all.
    if (!uNeedle)
        return 0;
    if (uNeedle > uHay)
        return -1;
    // memmem takes lengths, so zeros inside the text do not end the search. It works on bytes and
    // could hit a 16-bit text in the middle of a character, so wide text uses the loop below.
    if constexpr (sizeof(T) == 1)
    {
        const void* p = memmem(a_Hay.m_pText, uHay, a_Needle.m_pText, uNeedle);
        return p ? int(static_cast<const char*>(p) - a_Hay.m_pText) : -1;
    }
    else
    {
        const T cFirst = a_Needle.m_pText[0];
        for (std::uint32_t i = 0; i + uNeedle <= uHay; ++i)
            if (a_Hay.m_pText[i] == cFirst && EqualChars(a_Hay.m_pText + i, a_Needle.m_pText, uNeedle))
                return int(i);
        return -1;
    }
}

// Created on first use and then kept for the life of the process. The C locale fixes the decimal
// point as a dot.
locale_t CLocale()
{
    static const locale_t s_oLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_oLocale;
}

// Narrow copy of a wide text's leading ASCII characters.
struct SNarrowed
{
    std::string m_sText;
    // Stops at the terminator or at the first non-ASCII character, so a number followed by other
    // text can still be parsed. Index n in the copy is index n in the source, which ParseFloat
    // needs to map its end pointer back.
    explicit SNarrowed(const char16_t* a_pText)
    {
        std::uint32_t uLen = 0;
        while (a_pText[uLen] && a_pText[uLen] < 0x80)
            ++uLen;
        m_sText.resize(uLen);
        oNarrowChars(m_sText.data(), a_pText, uLen);
    }
    const char* Get() const { return m_sText.c_str(); }
};

// Scans under the C locale and restores the thread's former one before the single return; a return
// added in between would leave the thread in the wrong locale. The result is the number of fields
// stored, or EOF when the input ends before the first conversion. The argument list is used up,
// and ending it stays with the caller.
template<typename T>
int ScanV(const T* a_pText, const T* a_pFormat, va_list a_Args)
{
    const locale_t oPrevious = uselocale(CLocale());
    int iResult;
    if constexpr (sizeof(T) == 1)
    {
        iResult = std::vsscanf(a_pText, a_pFormat, a_Args);
    }
    else
    {
        // Refuse text conversions: they would write narrow text into 16-bit
        // buffers.
        const T* p = a_pFormat;
        bool bText = false;
        while (*p)
        {
            if (*p++ != u'%')
                continue;
            // A doubled percent sign is literal text. Without this skip the second sign would
            // count as the start of a conversion, and "%%s" would be refused for a text conversion
            // it does not contain.
            if (*p == u'%')
            {
                ++p;
                continue;
            }
            // Steps over the suppression star, the width and the length letters to reach the
            // conversion letter; for "%15s" it stops at s.
            while (*p && (*p == u'*' || (*p >= u'0' && *p <= u'9') || *p == u'h' || *p == u'l' || *p == u'L' ||
                          *p == u'j' || *p == u'z' || *p == u't' || *p == u'q'))
                ++p;
            if (*p == u's' || *p == u'c' || *p == u'[' || *p == u'S' || *p == u'C' || *p == u'n')
                bText = true;
        }
        // Nothing has been stored at this point, so a refused format gives 0, as if no field had
        // matched.
        if (bText)
        {
            iResult = 0;
        }
        else
        {
            // Both copies end at the first non-ASCII character, so fields behind such a character
            // are not read.
            SNarrowed oText(a_pText);
            SNarrowed oFormat(a_pFormat);
            iResult = std::vsscanf(oText.Get(), oFormat.Get(), a_Args);
        }
    }
    uselocale(oPrevious);
    return iResult;
}

// The pointers after the format must match its conversions in type and number, because nothing
// here checks them.
template<typename T>
int Scan(const T* a_pText, const T* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = ScanV(a_pText, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}

// The format must hold one conversion that stores an unsigned int. Any result other than 1, be it
// 0 or EOF, counts as failure and gives the value 0. a_pbOk may be null.
template<typename T>
std::uint32_t ScanOne(const T* a_pText, const T* a_pFormat, bool* a_pbOk)
{
    unsigned int uValue = 0;
    const bool bOk = Scan(a_pText, a_pFormat, &uValue) == 1;
    if (!bOk)
        uValue = 0;
    if (a_pbOk)
        *a_pbOk = bOk;
    return uValue;
}

// Picks the literal of the right width at compile time, so one template body can name its format
// for both character types.
template<typename T>
const T* Literal(const char* a_pNarrow, const char16_t* a_pWide)
{
    if constexpr (sizeof(T) == 1)
        return a_pNarrow;
    else
        return a_pWide;
}

// Callers compare the end pointer with the start of the text to learn whether a number was read.
template<typename T>
long long ToLL(const T* a_pText, const T** a_ppEnd)
{
    if constexpr (sizeof(T) == 1)
        return std::strtoll(a_pText, const_cast<char**>(a_ppEnd), 10);
    else
        return oWcsToLL(a_pText, a_ppEnd, 10);
}

template<typename T>
unsigned long long ToULL(const T* a_pText, const T** a_ppEnd)
{
    if constexpr (sizeof(T) == 1)
        return std::strtoull(a_pText, const_cast<char**>(a_ppEnd), 10);
    else
        return oWcsToULL(a_pText, a_ppEnd, 10);
}

// Reads into 64 bits so that a value too large for 32 is noticed and not wrapped. 4294967295
// passes, 4294967296 has bit 32 set and fails, and -1 fails because its upper bits are all ones.
// Text after the number is ignored, so "12ab" gives 12. On failure the output is 0.
template<typename T>
bool ParseUInt(const T* a_pText, std::uint32_t* a_puValue)
{
    // strtoll sets errno on overflow but does not clear it, so an older error would look like a
    // failure of this call.
    errno = 0;
    const T* pEnd = a_pText;
    const long long iValue = ToLL(a_pText, &pEnd);
    if (errno || pEnd == a_pText || (static_cast<unsigned long long>(iValue) >> 32))
    {
        *a_puValue = 0;
        return false;
    }
    *a_puValue = std::uint32_t(iValue);
    return true;
}
} // namespace

// --- Descriptor members -----------------------------------------------------------------

template<typename T>
bool oSTStringRef<T>::Equals(const oSTStringRef& a_Other) const
{
    // The lengths are compared first, so EqualChars never reads beyond the shorter text.
    return Length() == a_Other.Length() && EqualChars(m_pText, a_Other.m_pText, Length());
}

// Hands over bare pointers, so Length() plays no part and the viewed text must be zero-terminated.
template<typename T>
bool oSTStringRef<T>::EqualsCStr(const T* a_pText) const
{
    return oStrCmp(m_pText, a_pText) == 0;
}

// Orders by character code and gives -1, 0 or 1. A text that is the beginning of the other comes
// first, so "ab" against "abc" gives -1. Goes by the lengths and needs no terminator.
template<typename T>
int oSTStringRef<T>::Compare(const oSTStringRef& a_Other) const
{
    const std::uint32_t uA = Length(), uB = a_Other.Length();
    const std::uint32_t uMin = uA < uB ? uA : uB;
    for (std::uint32_t i = 0; i < uMin; ++i)
    {
        const std::uint32_t a = oCharCode(m_pText[i]), b = oCharCode(a_Other.m_pText[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return uA == uB ? 0 : (uA < uB ? -1 : 1);
}

// Unlike Compare, this does not pass on the stored lengths.
template<typename T>
int oSTStringRef<T>::CompareNoCase(const oSTStringRef& a_Other) const
{
    return oStrICmp(m_pText, a_Other.m_pText);
}

template<typename T>
bool oSTStringRef<T>::EqualsNoCase(const oSTStringRef& a_Other) const
{
    return Length() == a_Other.Length() && oStrNICmp(m_pText, a_Other.m_pText, Length()) == 0;
}

template<typename T>
bool oSTStringRef<T>::StartsWith(const oSTStringRef& a_Other) const
{
    return StartsWith(a_Other.m_pText, a_Other.Length());
}

// Only the length of the prefix is passed on; the length of this text is not consulted.
template<typename T>
bool oSTStringRef<T>::StartsWith(const T* a_pText, std::uint32_t a_uCount) const
{
    return oStrNCmp(m_pText, a_pText, a_uCount) == 0;
}

template<typename T>
bool oSTStringRef<T>::StartsWithNoCase(const oSTStringRef& a_Other) const
{
    return StartsWithNoCase(a_Other.m_pText, a_Other.Length());
}

template<typename T>
bool oSTStringRef<T>::StartsWithNoCase(const T* a_pText, std::uint32_t a_uCount) const
{
    return oStrNICmp(m_pText, a_pText, a_uCount) == 0;
}

// The length check must come before the pointer arithmetic, since a longer suffix would put the
// start in front of the text. An empty suffix matches every text.
template<typename T>
bool oSTStringRef<T>::EndsWith(const oSTStringRef& a_Other) const
{
    const std::uint32_t uLen = Length(), uOther = a_Other.Length();
    return uOther <= uLen && EqualChars(m_pText + uLen - uOther, a_Other.m_pText, uOther);
}

template<typename T>
bool oSTStringRef<T>::EndsWithNoCase(const oSTStringRef& a_Other) const
{
    const std::uint32_t uLen = Length(), uOther = a_Other.Length();
    return uOther <= uLen && EqualCharsNoCase(m_pText + uLen - uOther, a_Other.m_pText, uOther);
}

// Reads the first character without looking at the length, so even an empty text must point at a
// readable character.
template<typename T>
bool oSTStringRef<T>::FirstCharEqualsNoCase(T a_c) const
{
    return oToLowerChar(m_pText[0]) == oToLowerChar(a_c);
}

// An empty text gives true, since no character in it differs.
template<typename T>
bool oSTStringRef<T>::ConsistsOf(T a_c) const
{
    for (std::uint32_t i = 0; i < Length(); ++i)
        if (m_pText[i] != a_c)
            return false;
    return true;
}

// Shortens the view from the front and leaves the characters alone. Dropping 2 from "abcdef"
// leaves "cdef" with length 4.
template<typename T>
void oSTStringRef<T>::DropFront(std::uint32_t a_uCount)
{
    const std::uint32_t uLen = Length();
    // Nothing would remain, so the view moves to oEmptyText and is marked shared whatever it was
    // before; only the descriptor flag is kept.
    if (a_uCount >= uLen)
    {
        m_pText = oEmptyText<T>;
        m_uLength = SharedBit | (m_uLength & DescriptorBit);
        return;
    }
    m_pText += a_uCount;
    // The flags lie outside LengthMask and must be put back around the new length.
    m_uLength = (uLen - a_uCount) | (m_uLength & ~LengthMask);
}

// The view starts at the hit and runs to the end of the text: for a dot in "a.b.c" it is ".b.c",
// while FromLastChar gives ".c".
template<typename T>
oSTStringRef<T> oSTStringRef<T>::FindChar(T a_c) const
{
    for (std::uint32_t i = 0; i < Length(); ++i)
        if (m_pText[i] == a_c)
            return TailView(*this, i);
    return EmptyView(*this);
}

// A miss gives oEmptyText and not null, so the result can be read at once, but it must not be used
// to compute an index into this text.
template<typename T>
const T* oSTStringRef<T>::FindCharPointer(T a_c) const
{
    for (std::uint32_t i = 0; i < Length(); ++i)
        if (m_pText[i] == a_c)
            return m_pText + i;
    return oEmptyText<T>;
}

// Reads the character at the index without a length check, so the index must not go past the
// terminator.
template<typename T>
const T* oSTStringRef<T>::TailPointer(std::uint32_t a_uIndex) const
{
    return m_pText[a_uIndex] ? m_pText + a_uIndex : oEmptyText<T>;
}

template<typename T>
oSTStringRef<T> oSTStringRef<T>::FromLastChar(T a_c) const
{
    // Testing before the decrement lets the unsigned index count down through 0 and skips the loop
    // for an empty text.
    for (std::uint32_t i = Length(); i-- > 0;)
        if (m_pText[i] == a_c)
            return TailView(*this, i);
    return EmptyView(*this);
}

// An empty search text is found at 0 and gives back the whole text, whereas FindLast finds it at
// the end and gives an empty view.
template<typename T>
oSTStringRef<T> oSTStringRef<T>::Find(const oSTStringRef& a_Text) const
{
    const int iIndex = IndexOfChars(*this, a_Text);
    return iIndex < 0 ? EmptyView(*this) : TailView(*this, std::uint32_t(iIndex));
}

template<typename T>
oSTStringRef<T> oSTStringRef<T>::FindLast(const oSTStringRef& a_Text) const
{
    const std::uint32_t uLen = Length(), uText = a_Text.Length();
    if (uText > uLen)
        return EmptyView(*this);
    // There are uLen - uText + 1 possible starts. For "ab" in "ababab" that is 5, so the first try
    // is at index 4, where it succeeds.
    for (std::uint32_t i = uLen - uText + 1; i-- > 0;)
        if (EqualChars(m_pText + i, a_Text.m_pText, uText))
            return TailView(*this, i);
    return EmptyView(*this);
}

template<typename T>
int oSTStringRef<T>::IndexOf(const oSTStringRef& a_Text) const
{
    return IndexOfChars(*this, a_Text);
}

// The search runs to the terminator and not to Length(). An empty search text gives -1 here, while
// IndexOf gives 0.
template<typename T>
int oSTStringRef<T>::IndexOfNoCase(const oSTStringRef& a_Text) const
{
    const T* p = FindNoCaseCounted(m_pText, a_Text.m_pText, a_Text.Length());
    return p ? int(p - m_pText) : -1;
}

// Wraps the character in a one-character text for the common search. A zero character makes an
// empty needle and gives -1.
template<typename T>
int oSTStringRef<T>::IndexOfNoCase(T a_c) const
{
    const T aNeedle[2] = {a_c, T(0)};
    const T* p = FindNoCaseCounted(m_pText, aNeedle, 1);
    return p ? int(p - m_pText) : -1;
}

// A miss gives Length() and not -1, which is what Contains tests for.
template<typename T>
std::uint32_t oSTStringRef<T>::IndexOfChar(T a_c) const
{
    std::uint32_t i = 0;
    while (i < Length() && m_pText[i] != a_c)
        ++i;
    return i;
}

template<typename T>
int oSTStringRef<T>::LastIndexOfChar(T a_c) const
{
    for (std::uint32_t i = Length(); i-- > 0;)
        if (m_pText[i] == a_c)
            return int(i);
    return -1;
}

template<typename T>
bool oSTStringRef<T>::Contains(T a_c) const
{
    return IndexOfChar(a_c) < Length();
}

template<typename T>
bool oSTStringRef<T>::ContainsNoCase(T a_c) const
{
    const T cLower = oToLowerChar(a_c);
    for (std::uint32_t i = 0; i < Length(); ++i)
        if (oToLowerChar(m_pText[i]) == cLower)
            return true;
    return false;
}

// Splits a_Words at spaces and looks for each word anywhere in this text, in any order and without
// regard to case. Parts of words count: "heavy iron door" contains all of "door IRO". No words at
// all gives true.
template<typename T>
bool oSTStringRef<T>::ContainsAllWords(const oSTStringRef& a_Words) const
{
    const std::uint32_t uLen = a_Words.Length();
    std::uint32_t i = 0;
    while (i < uLen)
    {
        while (i < uLen && a_Words.m_pText[i] == T(' '))
            ++i;
        const std::uint32_t uStart = i;
        while (i < uLen && a_Words.m_pText[i] != T(' '))
            ++i;
        // The word has no terminator inside a_Words, so its length goes along. The test against
        // uStart skips the empty word left by trailing spaces, which the search would report as
        // not found.
        if (i > uStart && !FindNoCaseCounted(m_pText, a_Words.m_pText + uStart, i - uStart))
            return false;
    }
    return true;
}

// Walks the separated tokens of this text and returns the rest of the text from the first match,
// not just the token. In "ab;cd" the text "abx" matches the first token and gives "ab;cd", while
// "cdx" matches nothing, because the last token must be equal in full.
template<typename T>
oSTStringRef<T> oSTStringRef<T>::FindToken(const oSTStringRef& a_Text, T a_cSeparator) const
{
    const std::uint32_t uLen = Length();
    std::uint32_t uStart = 0;
    while (uStart <= uLen)
    {
        std::uint32_t uEnd = uStart;
        while (uEnd < uLen && m_pText[uEnd] != a_cSeparator)
            ++uEnd;
        const std::uint32_t uToken = uEnd - uStart;
        if (uEnd < uLen)
        {
            // A token followed by a separator: a_Text begins with it.
            if (uToken <= a_Text.Length() && EqualChars(a_Text.m_pText, m_pText + uStart, uToken))
                return TailView(*this, uStart);
        }
        else
        {
            if (uToken && uToken == a_Text.Length() && EqualChars(a_Text.m_pText, m_pText + uStart, uToken))
                return TailView(*this, uStart);
            break;
        }
        uStart = uEnd + 1;
    }
    return oSTStringRef();
}

// Walks to the terminating zero, whereas FirstNonPrintable goes by the length.
template<typename T>
bool oSTStringRef<T>::IsPrintable() const
{
    for (const T* p = m_pText; *p; ++p)
        if (!oIsPrintableChar(oCharCode(*p)))
            return false;
    return true;
}

template<typename T>
int oSTStringRef<T>::FirstNonPrintable() const
{
    for (std::uint32_t i = 0; i < Length(); ++i)
        if (!oIsPrintableChar(oCharCode(m_pText[i])))
            return int(i);
    return -1;
}

// Gives 2 as soon as a character is unprintable or one of the listed signs, otherwise 1 if an @
// occurs, otherwise 0. The 2 wins even after an @: "a@b" gives 1 and "a@b?" gives 2. Slashes,
// backslashes and colons are not singled out.
template<typename T>
int oSTStringRef<T>::ClassifyPathChars() const
{
    int iClass = 0;
    for (std::uint32_t i = 0; i < Length(); ++i)
    {
        const std::uint32_t c = oCharCode(m_pText[i]);
        if (!oIsPrintableChar(c) || c == '"' || c == '%' || c == '*' || c == '<' || c == '>' || c == '?' || c == '|')
            return 2;
        if (c == '@')
            iClass = 1;
    }
    return iClass;
}

// The text must begin with a lower-case "0x", with no space before it. At most eight digits are
// read, so "0x123456789" gives 12345678 hex and the rest is ignored.
template<typename T>
std::uint32_t oSTStringRef<T>::ParseHex(bool* a_pbOk) const
{
    return ScanOne(m_pText, Literal<T>("0x%08x", u"0x%08x"), a_pbOk);
}

// Needs no prefix and skips leading white space; "ff" gives 255.
template<typename T>
std::uint32_t oSTStringRef<T>::ParseHexDigits(bool* a_pbOk) const
{
    return ScanOne(m_pText, Literal<T>("%x", u"%x"), a_pbOk);
}

// Does not use ScanOne, because %hu stores an unsigned short and the target must have exactly that
// type.
template<typename T>
std::uint16_t oSTStringRef<T>::ParseUInt16(bool* a_pbOk) const
{
    unsigned short uValue = 0;
    const bool bOk = Scan(m_pText, Literal<T>("%hu", u"%hu"), &uValue) == 1;
    if (!bOk)
        uValue = 0;
    if (a_pbOk)
        *a_pbOk = bOk;
    return uValue;
}

// Values outside the 32-bit range are clamped and still count as success: "3000000000" gives
// 2147483647. Failure means only that no number was read.
template<typename T>
std::int32_t oSTStringRef<T>::ParseInt(bool* a_pbOk) const
{
    const T* pEnd = m_pText;
    long long iValue = ToLL(m_pText, &pEnd);
    if (iValue > INT32_MAX)
        iValue = INT32_MAX;
    else if (iValue < INT32_MIN)
        iValue = INT32_MIN;
    if (a_pbOk)
        *a_pbOk = pEnd != m_pText;
    return std::int32_t(iValue);
}

// A value out of range is reported as failure, though the number is still returned. errno has to
// be cleared first, or an earlier ERANGE would be taken for this call's.
template<typename T>
std::int64_t oSTStringRef<T>::ParseInt64(bool* a_pbOk) const
{
    errno = 0;
    const T* pEnd = m_pText;
    const long long iValue = ToLL(m_pText, &pEnd);
    if (a_pbOk)
        *a_pbOk = errno != ERANGE && pEnd != m_pText;
    return iValue;
}

// Success means only that a number was read.
template<typename T>
std::uint64_t oSTStringRef<T>::ParseUInt64(bool* a_pbOk) const
{
    const T* pEnd = m_pText;
    const unsigned long long uValue = ToULL(m_pText, &pEnd);
    if (a_pbOk)
        *a_pbOk = pEnd != m_pText;
    return uValue;
}

// Passes the C locale straight to strtof_l, so the thread's locale need not be switched as in
// ScanV.
template<typename T>
float oSTStringRef<T>::ParseFloat(bool* a_pbOk) const
{
    const T* pEnd = m_pText;
    float fValue;
    if constexpr (sizeof(T) == 1)
    {
        char* pNarrowEnd = nullptr;
        fValue = strtof_l(m_pText, &pNarrowEnd, CLocale());
        pEnd = pNarrowEnd;
    }
    else
    {
        SNarrowed oNarrow(m_pText);
        char* pNarrowEnd = nullptr;
        fValue = strtof_l(oNarrow.Get(), &pNarrowEnd, CLocale());
        // Carries the offset in the narrow copy over to the wide text, which works because both
        // have the same indices.
        pEnd = m_pText + (pNarrowEnd - oNarrow.Get());
    }
    // An overflow such as "1e50" becomes infinite and is reported as failure, as is a literal
    // "inf"; the value is returned all the same.
    if (a_pbOk)
        *a_pbOk = pEnd != m_pText && !std::isinf(fValue);
    return fValue;
}

// The member templates are defined here, so a further character type would need its own line.
template struct oSTStringRef<char>;
template struct oSTStringRef<char16_t>;

// --- Free functions --------------------------------------------------------------------

oSStringRef oStringRefFrom(const oSStringRef& a_Text, std::uint32_t a_uPosition)
{
    return TailView(a_Text, a_uPosition);
}

oSWStringRef oStringRefFrom(const oSWStringRef& a_Text, std::uint32_t a_uPosition)
{
    return TailView(a_Text, a_uPosition);
}

const char* oFindNoCase(const char* a_pText, const char* a_pNeedle)
{
    // The largest count leaves the needle's own terminator as the only end.
    return FindNoCaseCounted(a_pText, a_pNeedle, ~0u);
}
const char16_t* oFindNoCase(const char16_t* a_pText, const char16_t* a_pNeedle)
{
    return FindNoCaseCounted(a_pText, a_pNeedle, ~0u);
}
const char* oFindNoCaseCounted(const char* a_pText, const char* a_pNeedle, std::uint32_t a_uCount)
{
    return FindNoCaseCounted(a_pText, a_pNeedle, a_uCount);
}
const char16_t* oFindNoCaseCounted(const char16_t* a_pText, const char16_t* a_pNeedle, std::uint32_t a_uCount)
{
    return FindNoCaseCounted(a_pText, a_pNeedle, a_uCount);
}

namespace
{
// Returns a pointer into a_pText where the suffix begins, or null. For "map.json" and ".json" that
// is index 3; an empty suffix gives the terminator's position.
template<typename T>
const T* FindSuffix(const T* a_pText, const T* a_pSuffix)
{
    const std::uint32_t uText = oTextLength(a_pText), uSuffix = oTextLength(a_pSuffix);
    if (uSuffix > uText || !EqualChars(a_pText + uText - uSuffix, a_pSuffix, uSuffix))
        return nullptr;
    return a_pText + uText - uSuffix;
}
} // namespace

const char* oFindSuffixCStr(const char* a_pText, const char* a_pSuffix)
{
    return FindSuffix(a_pText, a_pSuffix);
}
const char16_t* oFindSuffixCStr(const char16_t* a_pText, const char16_t* a_pSuffix)
{
    return FindSuffix(a_pText, a_pSuffix);
}

// Aligned 16-byte loads may read bytes past the terminator inside the same
// block (never into another page), which the address sanitiser would report.
__attribute__((no_sanitize_address)) std::uint32_t oStrLen(const char* a_pText)
{
    const char* p = a_pText;
    // Goes byte by byte up to a 16-byte boundary, because _mm_load_si128 requires an aligned
    // address.
    while (reinterpret_cast<std::uintptr_t>(p) & 15)
    {
        if (!*p)
            return std::uint32_t(p - a_pText);
        ++p;
    }
    const __m128i oZero = _mm_setzero_si128();
    for (;;)
    {
        const __m128i oBlock = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        // Bit n of the mask is set when byte n of the block is zero. The lowest set bit marks the
        // terminator: a mask of 20 hex adds 5 to the length so far. Higher bits may come from
        // bytes behind the text and do not matter.
        const int iMask = _mm_movemask_epi8(_mm_cmpeq_epi8(oBlock, oZero));
        if (iMask)
            return std::uint32_t(p - a_pText) + std::uint32_t(__builtin_ctz(unsigned(iMask)));
        p += 16;
    }
}

bool oTextEqualsCounted(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount)
{
    return oStrNCmp(a_pAt, a_pPattern, a_uCount) == 0;
}
bool oTextEqualsCounted(const char16_t* a_pAt, const char16_t* a_pPattern, std::uint32_t a_uCount)
{
    return oStrNCmp(a_pAt, a_pPattern, a_uCount) == 0;
}
bool oTextEqualsCountedNoCase(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount)
{
    return oStrNICmp(a_pAt, a_pPattern, a_uCount) == 0;
}
bool oTextEqualsCountedNoCase(const char16_t* a_pAt, const char16_t* a_pPattern, std::uint32_t a_uCount)
{
    return oStrNICmp(a_pAt, a_pPattern, a_uCount) == 0;
}

bool oParseUInt(const char* a_pText, std::uint32_t* a_puValue)
{
    return ParseUInt(a_pText, a_puValue);
}
bool oParseUInt(const char16_t* a_pText, std::uint32_t* a_puValue)
{
    return ParseUInt(a_pText, a_puValue);
}

int oScanString(const char* a_pText, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = ScanV(a_pText, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}
// The limits of the wide branch in ScanV apply: a format with text conversions gives 0, and the
// text is read only up to its first non-ASCII character.
int oScanString(const char16_t* a_pText, const char16_t* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = ScanV(a_pText, a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}
// The caller must still call va_end and cannot read further arguments from the list after this
// call.
int oScanStringV(const char* a_pText, const char* a_pFormat, va_list a_Args)
{
    return ScanV(a_pText, a_pFormat, a_Args);
}
int oScanStringV(const char16_t* a_pText, const char16_t* a_pFormat, va_list a_Args)
{
    return ScanV(a_pText, a_pFormat, a_Args);
}
