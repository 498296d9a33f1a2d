/*
 * Expands format strings with brace placeholders into narrow or wide strings, and turns each kind
 * of argument into text. The scanner copies ordinary text in runs, parses the spec of each
 * placeholder and calls the routine stored at the argument's index with a pointer to the value.
 * The routines pass that value to shared helpers, which choose a form from the spec; a spec in
 * printf style goes on to the printf family. Output is normally gathered in a per-thread scratch
 * string first, so formatting started from inside a routine has to take the direct path.
 */
#include "Kernel/Text/oFormat.h"

#include "Kernel/Math/oFloatToInt.h"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "Kernel/Text/oPrintf.h"
#include "Kernel/Text/oWideChar.h"

// A null callback means nobody is notified. The wide entry point has no hook parameter and passes
// this one.
const oSFormatHook g_oFormatHook = {nullptr, nullptr};

const oSFormatSpec& oGetDefaultFormatSpec()
{
    // Built on the first call, so it can be used while other files are still initialising their
    // statics. The spec keeps a pointer to the empty text, not a copy.
    static const oSFormatSpec s_oSpec = {0, &oSStringRef::GetEmpty()};
    return s_oSpec;
}

const oSWFormatSpec& oGetDefaultFormatSpecW()
{
    static const oSWFormatSpec s_oSpec = {0, &oSWStringRef::GetEmpty()};
    return s_oSpec;
}

namespace
{
// Longest spec in characters, without its terminator, so a buffer for one has kMaxSpec + 1
// elements. "{:%5.2f}" just fits; "{:%08.3f}" has six characters and stays in the output as text.
constexpr std::uint32_t kMaxSpec = 5;

// Reads the rest of a placeholder from its ':' or '}' and returns the position behind the closing
// brace, or null when the text is no placeholder. The copy waits until the brace has been found,
// so on null neither output has been written.
template<typename T>
const T* ParseSpec(const T* a_pAt, T* a_pSpec, std::uint32_t* a_puLength)
{
    if (*a_pAt == T('}'))
    {
        a_pSpec[0] = T(0);
        *a_puLength = 0;
        return a_pAt + 1;
    }
    if (*a_pAt != T(':'))
        return nullptr;
    const T* p = a_pAt + 1;
    std::uint32_t uLen = 0;
    // Stopping at the terminator keeps an unclosed placeholder from being read past the end of the
    // format. The length test fires on the sixth character, so five followed by '}' still pass.
    while (p[uLen] && p[uLen] != T('}'))
    {
        if (uLen == kMaxSpec)
            return nullptr;
        ++uLen;
    }
    if (p[uLen] != T('}'))
        return nullptr;
    for (std::uint32_t i = 0; i < uLen; ++i)
        a_pSpec[i] = p[i];
    a_pSpec[uLen] = T(0);
    *a_puLength = uLen;
    return p + uLen + 1;
}

// Finds placeholders of the forms {}, {:spec}, {N} and {N:spec}, where N is a single digit. One
// counter runs over numbered and unnumbered placeholders alike: "{} {0} {}" uses arguments 0, 0
// and 2. Text that is not a placeholder stays in the pending run and is written unchanged.
template<typename T, typename TRoutine>
void FormatStringDirect(oCTString<T>& a_rsOut, const T* a_pFormat, const void* const* a_ppValues, const TRoutine* a_pRoutines,
                  const oSFormatHook& a_rHook)
{
    std::uint32_t uCounter = 0;
    const T* p = a_pFormat;
    const T* pRun = p; // start of the pending ordinary text
    while (*p)
    {
        if (*p != T('{'))
        {
            ++p;
            continue;
        }
        // Since *p is '{', p[1] is at worst the terminator, which falls to the last branch. In
        // "{12}" the 1 is taken as the index, the 2 is neither ':' nor '}', and the whole is kept
        // as text.
        const T c = p[1];
        std::uint32_t uIndex;
        const T* pSpecStart;
        if (c >= T('0') && c <= T('9'))
        {
            uIndex = std::uint32_t(c - T('0'));
            pSpecStart = p + 2;
        }
        else if (c == T(':') || c == T('}'))
        {
            uIndex = uCounter;
            pSpecStart = p + 1;
        }
        else
        {
            // Only this one brace is stepped over, so "{{0}" writes a '{' followed by argument 0.
            ++p; // an ordinary '{'
            continue;
        }
        T aSpec[kMaxSpec + 1];
        std::uint32_t uSpecLength = 0;
        const T* pNext = ParseSpec(pSpecStart, aSpec, &uSpecLength);
        if (!pNext)
        {
            ++p; // no placeholder: the '{' and what follows are text
            continue;
        }
        // The pending text must go out before the routine appends, or the two would change places.
        // It is a stretch of the format without a terminator of its own, hence the counted,
        // borrowed descriptor.
        if (p > pRun)
            a_rsOut.AppendRange(oSTStringRef<T>(pRun, std::uint32_t(p - pRun), false, true), 0, std::uint32_t(p - pRun));
        // The spec and its text live in this loop pass, so a routine may use them during its call
        // but must not keep a pointer to them.
        const oSTStringRef<T> oSpecText(uSpecLength ? aSpec : oEmptyText<T>, uSpecLength, false, true);
        const oSTFormatSpec<T> oSpec = {0, &oSpecText};
        // A placeholder naming a missing argument writes nothing.
        if (uIndex < oFormatMaxArgs && a_ppValues[uIndex] != oFormatNoArg && a_pRoutines[uIndex])
        {
            // The hook is told before and after an argument's text, and hears nothing of ordinary
            // text or of a missing argument.
            if (a_rHook.m_fnHook)
                a_rHook.m_fnHook(a_rHook.m_pContext, true);
            a_pRoutines[uIndex](a_ppValues[uIndex], a_rsOut, oSpec);
            if (a_rHook.m_fnHook)
                a_rHook.m_fnHook(a_rHook.m_pContext, false);
        }
        // Counts placeholders whose argument was missing too, so the ones after them keep their
        // positions.
        ++uCounter;
        p = pNext;
        pRun = p;
    }
    // What follows the last placeholder is still pending here; without placeholders that is the
    // whole format.
    if (p > pRun)
        a_rsOut.AppendRange(oSTStringRef<T>(pRun, std::uint32_t(p - pRun), false, true), 0, std::uint32_t(p - pRun));
}
// The text is built in a per-thread scratch string that keeps its buffer, and
// lands in the output with one append: an output that starts empty then
// allocates once instead of growing piece by piece. Formatting that starts
// while the scratch is in use (a routine formatting its parts) writes
// directly.
template<typename T>
struct SScratch
{
    oCTString<T> m_sText;
    bool m_bBusy = false;
};

template<typename T>
SScratch<T>& GetScratch()
{
    // One instance exists per thread and per character width, so a narrow format run from inside a
    // wide one can still find its own scratch free.
    thread_local SScratch<T> s_oScratch;
    return s_oScratch;
}

template<typename T, typename TRoutine>
void FormatString(oCTString<T>& a_rsOut, const T* a_pFormat, const void* const* a_ppValues, const TRoutine* a_pRoutines,
                  const oSFormatHook& a_rHook)
{
    SScratch<T>& rScratch = GetScratch<T>();
    // A routine that formats into the output it was given is writing to the scratch itself.
    // Clearing it below would wipe the text built so far.
    if (rScratch.m_bBusy || &a_rsOut == &rScratch.m_sText)
    {
        FormatStringDirect(a_rsOut, a_pFormat, a_ppValues, a_pRoutines, a_rHook);
        return;
    }
    rScratch.m_bBusy = true;
    rScratch.m_sText.SetLength(0);
    FormatStringDirect(rScratch.m_sText, a_pFormat, a_ppValues, a_pRoutines, a_rHook);
    // Until this append a_rsOut is untouched, so an argument that refers to its text has been read
    // intact; the direct path does not give that. The borrowed descriptor forces a copy, which is
    // needed because the next call overwrites the scratch.
    a_rsOut.Append(oSTStringRef<T>(rScratch.m_sText.GetText(), rScratch.m_sText.Length(), false, true));
    // Keeps one very long text from tying up its buffer for the rest of the thread's life.
    if (rScratch.m_sText.GetCapacity() > 4096)
        rScratch.m_sText.Reset();
    rScratch.m_bBusy = false;
}
} // namespace

void oFormatString(oCString& a_rsOut, const char* a_pFormat, const void* const* a_ppValues,
                   const oFormatRoutine* a_pRoutines, const oSFormatHook& a_rHook)
{
    FormatString(a_rsOut, a_pFormat, a_ppValues, a_pRoutines, a_rHook);
}

void oFormatStringW(oCWString& a_rsOut, const char16_t* a_pFormat, const void* const* a_ppValues,
                    const oFormatRoutineW* a_pRoutines)
{
    FormatString(a_rsOut, a_pFormat, a_ppValues, a_pRoutines, g_oFormatHook);
}

// a_pSpec needs room for six characters: five of spec and the terminator.
const char* oParseFormatSpec(const char* a_pAt, char* a_pSpec, std::uint32_t* a_puLength)
{
    return ParseSpec(a_pAt, a_pSpec, a_puLength);
}

const char16_t* oParseFormatSpec(const char16_t* a_pAt, char16_t* a_pSpec, std::uint32_t* a_puLength)
{
    return ParseSpec(a_pAt, a_pSpec, a_puLength);
}

void oSFormatArgs::FormatArg(std::uint32_t a_uIndex, oCString& a_rsOut, const oSFormatSpec& a_rSpec) const
{
    // The same three conditions as in the scanner, so an argument that was not given writes
    // nothing. The range test has to come first, because it guards both array reads.
    if (a_uIndex < oFormatMaxArgs && m_apValues[a_uIndex] != oFormatNoArg && m_afnRoutines[a_uIndex])
        m_afnRoutines[a_uIndex](m_apValues[a_uIndex], a_rsOut, a_rSpec);
}

// --- Helpers of the routines ----------------------------------------------------------

namespace
{
// The way from the helpers' char buffers to an output of either width. It goes by the count, so
// a_pText needs no terminator.
template<typename T>
void AppendNarrowText(oCTString<T>& a_rsOut, const char* a_pText, std::uint32_t a_uLen)
{
    if constexpr (sizeof(T) == 1)
    {
        a_rsOut.AppendRange(oSStringRef(a_pText, a_uLen, false, true), 0, a_uLen);
    }
    else
    {
        const std::uint32_t uOld = a_rsOut.Length();
        // Reserve may move the text, so the write address is taken from its result. The length is
        // raised only after the new characters are in place, and SetLength then terminates them.
        T* pBuffer = a_rsOut.Reserve(uOld + a_uLen);
        oWidenChars(pBuffer + uOld, a_pText, a_uLen);
        a_rsOut.SetLength(uOld + a_uLen);
    }
}

template<typename T>
void AppendLiteral(oCTString<T>& a_rsOut, const char* a_pText)
{
    AppendNarrowText(a_rsOut, a_pText, std::uint32_t(std::strlen(a_pText)));
}

// Fills the buffer from its end, lowest digit first, so nothing has to be reversed. The loop runs
// at least once, which makes 0 come out as "0". The longest result is 20 digits and a sign, which
// fits the 24 characters.
template<typename T>
void AppendDecimal(oCTString<T>& a_rsOut, std::uint64_t a_uValue, bool a_bNegative)
{
    char aText[24];
    char* p = aText + sizeof(aText);
    do
    {
        *--p = char('0' + a_uValue % 10);
        a_uValue /= 10;
    } while (a_uValue);
    if (a_bNegative)
        *--p = '-';
    AppendNarrowText(a_rsOut, p, std::uint32_t(aText + sizeof(aText) - p));
}

template<typename T>
void AppendSigned(oCTString<T>& a_rsOut, std::int64_t a_iValue)
{
    const bool bNegative = a_iValue < 0;
    // Negating in unsigned arithmetic keeps the lowest value from overflowing: its magnitude,
    // 9223372036854775808, does not fit a signed 64-bit integer.
    const std::uint64_t uMagnitude = bNegative ? 0 - std::uint64_t(a_iValue) : std::uint64_t(a_iValue);
    AppendDecimal(a_rsOut, uMagnitude, bNegative);
}

// Writes exactly a_iDigits digits, padded with zeros, and drops higher bits: 0x1ab gives "01ab"
// with four digits and "ab" with two. a_iDigits must not exceed the 17 characters of the buffer.
template<typename T>
void AppendHex(oCTString<T>& a_rsOut, std::uint64_t a_uValue, int a_iDigits)
{
    static const char s_aDigits[] = "0123456789abcdef";
    char aText[17];
    for (int i = a_iDigits - 1; i >= 0; --i, a_uValue >>= 4)
        aText[i] = s_aDigits[a_uValue & 15];
    AppendNarrowText(a_rsOut, aText, std::uint32_t(a_iDigits));
}

// A '%' format spec applied to one value. The value is handed to the C
// library with the type the format spec's size letters and conversion ask
// for, whatever the argument's own type, so no conversion ever reads a value
// of the wrong width; a conversion that cannot take a number writes nothing.
struct SNumber
{
    // Names the one field that holds the number; the other two are zero. It lets a conversion of
    // another kind convert the value instead of reading the wrong field.
    enum EKind
    {
        eSigned,
        eUnsigned,
        eFloat,
    } m_eKind;
    std::int64_t m_iValue;
    std::uint64_t m_uValue;
    double m_dValue;
};

template<typename T>
void AppendPrintfNumber(oCTString<T>& a_rsOut, const oSTStringRef<T>& a_Spec, const SNumber& a_rNumber)
{
    char aFormat[kMaxSpec + 1];
    const std::uint32_t uLen = a_Spec.Length() < kMaxSpec ? a_Spec.Length() : kMaxSpec;
    for (std::uint32_t i = 0; i < uLen; ++i)
    {
        // Cutting a wide character to its low byte could turn it into a conversion letter: U+0164
        // would become 'd'. Anything past ASCII is therefore replaced by '?'.
        const std::uint32_t c = oCharCode(a_Spec.m_pText[i]);
        aFormat[i] = c < 0x80 ? char(c) : '?';
    }
    aFormat[uLen] = 0;
    // Last letter is the conversion; the letters before it size it.
    const char cConversion = uLen ? aFormat[uLen - 1] : 0;
    int iLongs = 0;
    bool bShort = false;
    // Looks only between the '%' and the conversion letter; written as i + 1 < uLen because uLen -
    // 1 would wrap for an empty spec. A '*' has to be refused, since snprintf would then read a
    // width argument that is not passed.
    for (std::uint32_t i = 1; i + 1 < uLen; ++i)
    {
        if (aFormat[i] == 'l')
            ++iLongs;
        else if (aFormat[i] == 'h')
            bShort = true;
        else if (std::strchr("LqjztI%*", aFormat[i]))
            return; // sizes or forms the value cannot meet
    }
    // Stays in force until the function returns, so the decimal point is '.' whatever locale the
    // program has set.
    const oCCLocaleScope oLocale;
    char aText[128];
    // Remains -1 when no branch below takes the conversion, so "%s" or "%p" on a number writes
    // nothing.
    int iWritten = -1;
    // strchr also finds the terminator of its list, so the zero of an empty spec needs the second
    // test.
    if (std::strchr("diouxXc", cConversion) && cConversion)
    {
        const bool bSigned = cConversion == 'd' || cConversion == 'i' || cConversion == 'c';
        const std::int64_t iValue = a_rNumber.m_eKind == SNumber::eFloat      ? std::int64_t(a_rNumber.m_dValue)
                                    : a_rNumber.m_eKind == SNumber::eSigned ? a_rNumber.m_iValue
                                                                            : std::int64_t(a_rNumber.m_uValue);
        // The size letters choose the cast, not the argument's type: 0x100000001 under "%x" is cut
        // to 32 bits and prints "1". An 'h' needs no branch, because a short travels as int
        // through variable arguments and the library narrows it.
        if (iLongs >= 2)
            iWritten = bSigned ? std::snprintf(aText, sizeof(aText), aFormat, (long long)iValue)
                               : std::snprintf(aText, sizeof(aText), aFormat, (unsigned long long)iValue);
        else if (iLongs == 1)
            iWritten = bSigned ? std::snprintf(aText, sizeof(aText), aFormat, (long)iValue)
                               : std::snprintf(aText, sizeof(aText), aFormat, (unsigned long)iValue);
        else if (cConversion == 'c')
            iWritten = std::snprintf(aText, sizeof(aText), aFormat, int(iValue));
        else
            iWritten = bSigned ? std::snprintf(aText, sizeof(aText), aFormat, int(iValue))
                               : std::snprintf(aText, sizeof(aText), aFormat, unsigned(iValue));
        (void)bShort;
    }
    else if (cConversion && std::strchr("fFeEgGaA", cConversion) && iLongs <= 1)
    {
        // Integers beyond 2^53 may be rounded here. A single 'l' is let through because "%lf"
        // means the same as "%f" to printf.
        const double dValue = a_rNumber.m_eKind == SNumber::eFloat    ? a_rNumber.m_dValue
                              : a_rNumber.m_eKind == SNumber::eSigned ? double(a_rNumber.m_iValue)
                                                                      : double(a_rNumber.m_uValue);
        iWritten = std::snprintf(aText, sizeof(aText), aFormat, dValue);
    }
    if (iWritten < 0)
        return;
    // snprintf returns the length the full text would have had. "%200d" reports 200, and only the
    // 127 characters present in the buffer are appended.
    AppendNarrowText(a_rsOut, aText, std::uint32_t(iWritten) < sizeof(aText) ? std::uint32_t(iWritten) : sizeof(aText) - 1);
}

SNumber Signed(std::int64_t a_iValue)
{
    return {SNumber::eSigned, a_iValue, 0, 0.0};
}
SNumber Unsigned(std::uint64_t a_uValue)
{
    return {SNumber::eUnsigned, 0, a_uValue, 0.0};
}

// The value arrives in several shapes: a_uBits is cut to the argument's own width for hex,
// a_uByteSize serves the size form, and a_rNumber serves decimal and printf. An 8-bit -1 thus
// gives "ff" in hex and "-1" in decimal.
template<typename T>
void FormatInteger(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, std::uint64_t a_uBits, int a_iHexDigits,
                   std::uint64_t a_uByteSize, const SNumber& a_rNumber)
{
    // Has to be tested first, or the 's' of "%s" would be taken for the byte size form.
    if (a_rSpec.IsPrintf())
        AppendPrintfNumber(a_rsOut, a_rSpec.GetText(), a_rNumber);
    else if (a_rSpec.HasX())
        AppendHex(a_rsOut, a_uBits, a_iHexDigits);
    else if (a_rSpec.Contains(T('s')))
        oFormatByteSize(a_uByteSize, a_rsOut);
    else if (a_rNumber.m_eKind == SNumber::eSigned)
        AppendSigned(a_rsOut, a_rNumber.m_iValue);
    else
        AppendDecimal(a_rsOut, a_rNumber.m_uValue, false);
}

template<typename T>
void FormatReal(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, double a_dValue)
{
    if (a_rSpec.IsPrintf())
    {
        AppendPrintfNumber(a_rsOut, a_rSpec.GetText(), SNumber{SNumber::eFloat, 0, 0, a_dValue});
        return;
    }
    char aText[64];
    // The empty test guards the read of the first character. The result has six significant
    // digits: 1234567.0 becomes "1.23457e+06".
    if (a_rSpec.IsEmpty() || a_rSpec.GetText()[0] == T('f'))
    {
        // "%g" in the C locale, which to_chars gives without the locale
        // switch and the printf machinery (a third of a short text's cost).
        const std::to_chars_result oResult =
            std::to_chars(aText, aText + sizeof(aText), a_dValue, std::chars_format::general, 6);
        AppendNarrowText(a_rsOut, aText, std::uint32_t(oResult.ptr - aText));
        return;
    }
    // Any other spec gives the hexadecimal form, which keeps every bit of the value. It needs
    // about two dozen characters at most, so the returned length stays inside the buffer.
    const oCCLocaleScope oLocale;
    const int iLen = std::snprintf(aText, sizeof(aText), "%a", a_dValue);
    AppendNarrowText(a_rsOut, aText, std::uint32_t(iLen));
}

// Appends a text of either width to an output of either width, with the
// quoting and case letters of the text routines.
template<typename T, typename S>
void FormatText(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, const S* a_pText, std::uint32_t a_uLen)
{
    if (a_rSpec.IsPrintf())
    {
        // The text goes to the C library in the output's width, so "%s"
        // reads it whatever width it came in.
        oCTString<T> oConverted;
        if constexpr (sizeof(S) == sizeof(T))
            oConverted.Assign(oSTStringRef<T>(a_pText, a_uLen, false, true));
        else if constexpr (sizeof(T) == 1)
            oConverted.AssignNarrowed(oSWStringRef(a_pText, a_uLen, false, true));
        else
            oConverted.AssignWidened(oSStringRef(a_pText, a_uLen, false, true));
        T aFormat[kMaxSpec + 1];
        // The scanner passes at most five characters, but a routine can be called with a longer
        // spec; the excess is dropped so the copy fits aFormat.
        const std::uint32_t uSpec = a_rSpec.GetText().Length() < kMaxSpec ? a_rSpec.GetText().Length() : kMaxSpec;
        for (std::uint32_t i = 0; i < uSpec; ++i)
            aFormat[i] = a_rSpec.GetText()[i];
        aFormat[uSpec] = T(0);
        // The only argument passed is a text pointer, so a spec ending in any other conversion
        // writes nothing. The pointer carries no length, so a zero inside the text ends it here.
        if (uSpec && aFormat[uSpec - 1] == T('s'))
            a_rsOut.AppendFormat(aFormat, oConverted.GetText());
        return;
    }
    // The letters combine: under "fU" the text ab becomes 'AB', quotes included. 'U' wins when 'u'
    // is present as well.
    const bool bQuote = a_rSpec.Contains(T('f'));
    const bool bUpper = a_rSpec.Contains(T('U'));
    const bool bLower = !bUpper && a_rSpec.Contains(T('u'));
    if (bQuote)
        a_rsOut.AppendChar(T('\''));
    // Taken after the opening quote, so it marks the first character of the new text.
    const std::uint32_t uOld = a_rsOut.Length();
    if constexpr (sizeof(S) == sizeof(T))
    {
        a_rsOut.AppendRange(oSTStringRef<T>(a_pText, a_uLen, false, true), 0, a_uLen);
    }
    else
    {
        T* pBuffer = a_rsOut.Reserve(uOld + a_uLen);
        for (std::uint32_t i = 0; i < a_uLen; ++i)
        {
            // Without a case letter U+0141 becomes '?'; under 'U' its low byte 0x41 is kept,
            // giving 'A'. When widening, the cast through unsigned char stops sign extension, so
            // byte 0xE9 becomes U+00E9 and not U+FFE9.
            if constexpr (sizeof(T) == 1)
                // Without a case letter the text is converted as "%S" does:
                // characters past Latin-1 have no narrow form.
                pBuffer[uOld + i] = (bUpper || bLower) ? char(a_pText[i] & 0xFF) : (a_pText[i] < 0x100 ? char(a_pText[i]) : '?');
            else
                pBuffer[uOld + i] = char16_t(static_cast<unsigned char>(a_pText[i]));
        }
        a_rsOut.SetLength(uOld + a_uLen);
    }
    if (bUpper || bLower)
    {
        // The append above may have moved the buffer, so its address is fetched again. The loop
        // starts at uOld because everything before it was in the output already and must keep its
        // case.
        T* pBuffer = a_rsOut.GetWritableData();
        for (std::uint32_t i = uOld; i < uOld + a_uLen; ++i)
            pBuffer[i] = bUpper ? oToUpperChar(pBuffer[i]) : oToLowerChar(pBuffer[i]);
    }
    if (bQuote)
        a_rsOut.AppendChar(T('\''));
}

// Pointer arguments arrive here loaded from a_pValue, while character arrays pass a_pValue itself
// as the text. The text must be zero-terminated, since its length is found by scanning.
template<typename T, typename S>
void FormatCString(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, const S* a_pText)
{
    if (!a_pText)
    {
        // Spelled out by element because S may be either width, which one string literal cannot
        // follow. The word then goes through FormatText like any text, so quotes and printf specs
        // apply to it too.
        static const S s_aNull[] = {S('N'), S('U'), S('L'), S('L'), S(0)};
        static const S s_aLowerNull[] = {S('n'), S('u'), S('l'), S('l'), S(0)};
        const bool bLower = !a_rSpec.Contains(T('U')) && a_rSpec.Contains(T('u'));
        FormatText(a_rsOut, a_rSpec, bLower ? s_aLowerNull : s_aNull, 4);
        return;
    }
    FormatText(a_rsOut, a_rSpec, a_pText, oTextLength<S>(a_pText));
}

template<typename T>
void FormatBool(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, bool a_bValue)
{
    if (a_rSpec.IsPrintf())
    {
        AppendPrintfNumber(a_rsOut, a_rSpec.GetText(), Signed(a_bValue ? 1 : 0));
        return;
    }
    // A single letter selects words, two hex digits or, for anything but 'l' and 'x', a plain 1 or
    // 0. An empty or longer spec falls through to the words.
    if (a_rSpec.GetText().Length() == 1)
    {
        const T c = a_rSpec.GetText()[0];
        if (c == T('l'))
            AppendLiteral(a_rsOut, a_bValue ? "true" : "false");
        else if (c == T('x'))
            AppendLiteral(a_rsOut, a_bValue ? "01" : "00");
        else
            AppendLiteral(a_rsOut, a_bValue ? "1" : "0");
        return;
    }
    AppendLiteral(a_rsOut, a_bValue ? "true" : "false");
}

template<typename T>
void FormatPointer(oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec, const void* a_pValue)
{
    const std::uint64_t uAddress = reinterpret_cast<std::uintptr_t>(a_pValue);
    if (a_rSpec.IsPrintf())
    {
        AppendPrintfNumber(a_rsOut, a_rSpec.GetText(), Unsigned(uAddress));
        return;
    }
    AppendLiteral(a_rsOut, "0x");
    // The digit count follows the value and not the pointer size: 0x1000 prints as 0x00001000, and
    // an address from 4 GB up takes 16 digits. uAddress has 64 bits on every platform, so the
    // shift by 32 is defined.
    AppendHex(a_rsOut, uAddress, (uAddress >> 32) ? 16 : 8);
}

template<typename T>
void FormatByteSize(std::uint64_t a_uBytes, oCTString<T>& a_rsOut)
{
    const char* pUnit;
    std::uint64_t uWhole, uRest;
    if (a_uBytes < 1024)
    {
        AppendDecimal(a_rsOut, a_uBytes, false);
        AppendLiteral(a_rsOut, "B");
        return;
    }
    if (a_uBytes < 0x100000)
    {
        uWhole = a_uBytes / 1024;
        uRest = a_uBytes % 1024;
        pUnit = "KB";
    }
    else if (a_uBytes < 0x40000000)
    {
        uWhole = a_uBytes / 0x100000;
        // The rest is counted in whole units of the next smaller size, and what lies below that is
        // dropped: 5000000 bytes are 4 MB and 786 KB, written "4.0786MB".
        uRest = (a_uBytes / 1024) % 1024;
        pUnit = "MB";
    }
    else
    {
        uWhole = a_uBytes / 0x40000000;
        uRest = (a_uBytes / 0x100000) % 1024;
        pUnit = "GB";
    }
    AppendDecimal(a_rsOut, uWhole, false);
    // An exact multiple gets no point at all: 2048 gives "2KB".
    if (uRest)
    {
        char aText[8];
        // The digits count 1024ths of the unit and are not a decimal fraction: 1536 gives
        // "1.0512KB". The rest reaches 1023, hence four padded digits.
        const int iLen = std::snprintf(aText, sizeof(aText), ".%04u", unsigned(uRest));
        AppendNarrowText(a_rsOut, aText, std::uint32_t(iLen));
    }
    AppendLiteral(a_rsOut, pUnit);
}

// memcpy reads the value without needing its type or alignment to match V, but sizeof(V) bytes
// must be there. A bool is loaded as unsigned char, so any nonzero byte counts as true.
template<typename V>
V Load(const void* a_pValue)
{
    V v;
    std::memcpy(&v, a_pValue, sizeof(V));
    return v;
}
} // namespace

// --- Routines -------------------------------------------------------------------------------

#define O_FORMAT_BOTH(NAME, BODY)                                                                                  \
    namespace                                                                                                      \
    {                                                                                                              \
    template<typename T>                                                                                           \
    void NAME##Impl(const void* a_pValue, oCTString<T>& a_rsOut, const oSTFormatSpec<T>& a_rSpec)                  \
    {                                                                                                              \
        BODY                                                                                                       \
    }                                                                                                              \
    }                                                                                                              \
    void NAME(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)                                \
    {                                                                                                              \
        NAME##Impl(a_pValue, a_rsOut, a_rSpec);                                                                    \
    }                                                                                                              \
    void NAME(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)                              \
    {                                                                                                              \
        NAME##Impl(a_pValue, a_rsOut, a_rSpec);                                                                    \
    }

// Each use defines one template and its two public overloads. Braces do not protect commas from
// the preprocessor, so a body must not contain a comma outside parentheses, as in "int a, b;". The
// hex digit count is twice the type's size in bytes, and signed values are first made unsigned at
// their own width: a 16-bit -1 gives "ffff".
O_FORMAT_BOTH(oFormatUnsigned, {
    const std::uint32_t v = Load<std::uint32_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, v, 8, v, Unsigned(v));
})
O_FORMAT_BOTH(oFormatArgInt32, {
    const std::int32_t v = Load<std::int32_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, std::uint32_t(v), 8, std::uint64_t(std::int64_t(v)), Signed(v));
})
O_FORMAT_BOTH(oFormatArgUInt64, {
    const std::uint64_t v = Load<std::uint64_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, v, 16, v, Unsigned(v));
})
O_FORMAT_BOTH(oFormatArgInt64, {
    const std::int64_t v = Load<std::int64_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, std::uint64_t(v), 16, std::uint64_t(v), Signed(v));
})
O_FORMAT_BOTH(oFormatArgUInt16, {
    const std::uint16_t v = Load<std::uint16_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, v, 4, v, Unsigned(v));
})
O_FORMAT_BOTH(oFormatArgInt16, {
    const std::int16_t v = Load<std::int16_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, std::uint16_t(v), 4, std::uint64_t(std::int64_t(v)), Signed(v));
})
O_FORMAT_BOTH(oFormatArgUInt8, {
    const std::uint8_t v = Load<std::uint8_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, v, 2, v, Unsigned(v));
})
O_FORMAT_BOTH(oFormatArgInt8, {
    const std::int8_t v = Load<std::int8_t>(a_pValue);
    FormatInteger(a_rsOut, a_rSpec, std::uint8_t(v), 2, std::uint64_t(std::int64_t(v)), Signed(v));
})
O_FORMAT_BOTH(oFormatArgFloat, { FormatReal(a_rsOut, a_rSpec, double(Load<float>(a_pValue))); })
O_FORMAT_BOTH(oFormatArgDouble, { FormatReal(a_rsOut, a_rSpec, Load<double>(a_pValue)); })
O_FORMAT_BOTH(oFormatBool, { FormatBool(a_rsOut, a_rSpec, Load<unsigned char>(a_pValue) != 0); })
O_FORMAT_BOTH(oFormatArgStringRef, {
    const oSStringRef& r = *static_cast<const oSStringRef*>(a_pValue);
    FormatText(a_rsOut, a_rSpec, r.m_pText, r.Length());
})
O_FORMAT_BOTH(oFormatArgWideStringRef, {
    const oSWStringRef& r = *static_cast<const oSWStringRef*>(a_pValue);
    FormatText(a_rsOut, a_rSpec, r.m_pText, r.Length());
})
O_FORMAT_BOTH(oFormatArgCString, { FormatCString(a_rsOut, a_rSpec, Load<const char*>(a_pValue)); })
O_FORMAT_BOTH(oFormatArgCharArray, { FormatCString(a_rsOut, a_rSpec, static_cast<const char*>(a_pValue)); })
O_FORMAT_BOTH(oFormatArgWideCString, { FormatCString(a_rsOut, a_rSpec, Load<const char16_t*>(a_pValue)); })
O_FORMAT_BOTH(oFormatArgWideCharArray, { FormatCString(a_rsOut, a_rSpec, static_cast<const char16_t*>(a_pValue)); })
O_FORMAT_BOTH(oFormatArgPointer, { FormatPointer(a_rsOut, a_rSpec, Load<const void*>(a_pValue)); })
O_FORMAT_BOTH(oFormatArgGfxId, {
    (void)a_rSpec;
    const oSFormatGfxId& r = *static_cast<const oSFormatGfxId*>(a_pValue);
    if (!r.m_uId)
    {
        // An id of 0 counts as empty, and the name is not looked at. Any other id is written as
        // name(id), with the name under the default spec, so the caller's quote and case letters
        // have no effect.
        AppendLiteral(a_rsOut, "<empty GfxId>");
        return;
    }
    if constexpr (sizeof(T) == 1)
        FormatText(a_rsOut, oGetDefaultFormatSpec(), r.m_sName.m_pText, r.m_sName.Length());
    else
        FormatText(a_rsOut, oGetDefaultFormatSpecW(), r.m_sName.m_pText, r.m_sName.Length());
    a_rsOut.AppendChar(T('('));
    AppendDecimal(a_rsOut, r.m_uId, false);
    a_rsOut.AppendChar(T(')'));
})
#undef O_FORMAT_BOTH

void oFormatByteSize(std::uint64_t a_uBytes, oCString& a_rsOut)
{
    FormatByteSize(a_uBytes, a_rsOut);
}

void oFormatByteSize(std::uint64_t a_uBytes, oCWString& a_rsOut)
{
    FormatByteSize(a_uBytes, a_rsOut);
}

// Cuts the value instead of rounding it: 1.99 with one decimal gives "1.9". The sign is written
// separately, because the whole part of -0.5 is 0 and would lose it.
oCString oFormatFloatDecimals(float a_fValue, std::int32_t a_iDecimals)
{
    oCString oResult;
    if (a_fValue < 0.0f)
        oResult.Assign("-");
    const float fAbs = std::fabs(a_fValue);
    AppendDecimal(oResult, oTruncateToUInt32(fAbs), false);
    if (!a_iDecimals)
        return oResult;
    oResult.AppendChar('.');
    for (std::int32_t i = 1; i <= a_iDecimals; ++i)
    {
        const std::uint32_t uPower = oTruncateToUInt32(std::pow(10.0f, float(i)));
        // Every digit is taken from the full value scaled afresh, so a rounding error in one does
        // not carry into the next. For 2.75 the scaled values are 27 and 275, which yield 7 and 5.
        const std::uint32_t uScaled = oTruncateToUInt32(float(uPower) * fAbs);
        AppendDecimal(oResult, uScaled % 10, false);
    }
    return oResult;
}

const char* oGetPrintfHexFormat(std::uint32_t a_uBytes)
{
    // Sizes other than 1 and 2 get eight digits, 8 bytes included.
    return a_uBytes == 1 ? "%02x" : a_uBytes == 2 ? "%04x" : "%08x";
}

const char16_t* oGetPrintfHexFormatW(std::uint32_t a_uBytes)
{
    return a_uBytes == 1 ? u"%02x" : a_uBytes == 2 ? u"%04x" : u"%08x";
}

// Treats the spec as a small pattern in which i, n, l and x are replaced and other characters are
// copied. With id 7 and label stone, the default "l(i)" gives "stone(7)". Those four letters
// therefore cannot appear as plain text in a spec.
void oFormatDescription(oCString& a_rsOut, const oSFormatSpec& a_rSpec, std::uint32_t a_uId, const oSStringRef& a_Name,
                        const oSStringRef& a_Label, const void* a_pAddress)
{
    const oSStringRef oDefault("l(i)");
    const oSStringRef& rSpec = a_rSpec.IsEmpty() ? oDefault : a_rSpec.GetText();
    for (std::uint32_t i = 0; i < rSpec.Length(); ++i)
    {
        switch (rSpec[i])
        {
        case 'i': a_rsOut.AppendUInt(a_uId); break;
        // Wrapped again as borrowed text, so the characters are copied and the output does not
        // depend on the caller's string.
        case 'n': a_rsOut.Append(oSStringRef(a_Name.m_pText, a_Name.Length(), false, true)); break;
        case 'l':
        {
            const oSStringRef& rText = a_Label.Length() ? a_Label : a_Name;
            a_rsOut.Append(oSStringRef(rText.m_pText, rText.Length(), false, true));
            break;
        }
        // Only the low 32 bits are shown, so two addresses exactly 4 GB apart look the same.
        case 'x': AppendHex(a_rsOut, std::uint32_t(reinterpret_cast<std::uintptr_t>(a_pAddress)), 8); break;
        default: a_rsOut.AppendChar(rSpec[i]); break;
        }
    }
}
