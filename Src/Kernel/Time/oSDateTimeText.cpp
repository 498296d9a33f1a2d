// Calendar records and durations written as text.

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Time/oSDateTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
// Decimals written by oFormatMicroseconds at most.
constexpr uint32_t kMaxMicrosecondsDecimals = 64;

// snprintf writes plain chars that are widened one by one, so narrow and wide strings share this
// code. a_uDigits is a minimum width: 7 with width 2 gives "07", while 12345 with width 4 keeps
// its five digits. The buffer holds the ten digits of the largest 32-bit value.
template<typename T>
void AppendPadded(oCTString<T>& a_rsOut, uint32_t a_uValue, uint32_t a_uDigits)
{
    char acDigits[16];
    const int iLength = std::snprintf(acDigits, sizeof(acDigits), "%0*u", int(a_uDigits), a_uValue);
    for (int i = 0; i < iLength; ++i)
        a_rsOut.AppendChar(T(acDigits[i]));
}

// The show switches nest: without hours the stamp ends after the date, and without minutes no
// seconds are written, whatever the later switches say.
template<typename T>
void FormatStampT(const oSDateTime& a_rDate, oCTString<T>& a_rsOut, const oSDateStampFormat& a_rFormat)
{
    if (a_rFormat.m_bShowDate)
    {
        AppendPadded(a_rsOut, a_rDate.m_u16Year, 4);
        a_rsOut.AppendChar(T(a_rFormat.m_cDateSeparator));
        AppendPadded(a_rsOut, a_rDate.m_u16Month, 2);
        a_rsOut.AppendChar(T(a_rFormat.m_cDateSeparator));
        AppendPadded(a_rsOut, a_rDate.m_u16Day, 2);
    }
    if (!a_rFormat.m_bShowHours)
        return;
    a_rsOut.AppendChar(T(a_rFormat.m_cDateTimeSeparator));
    AppendPadded(a_rsOut, a_rDate.m_u16Hour, 2);
    if (a_rFormat.m_bUnitLetters)
        a_rsOut.AppendChar(T('h'));
    if (!a_rFormat.m_bShowMinutes)
        return;
    a_rsOut.AppendChar(T(a_rFormat.m_cTimeSeparator));
    AppendPadded(a_rsOut, a_rDate.m_u16Minute, 2);
    if (a_rFormat.m_bUnitLetters)
        a_rsOut.AppendChar(T('m'));
    if (!a_rFormat.m_bShowSeconds)
        return;
    a_rsOut.AppendChar(T(a_rFormat.m_cTimeSeparator));
    AppendPadded(a_rsOut, a_rDate.m_u16Second, 2);
    if (a_rFormat.m_bUnitLetters)
        a_rsOut.AppendChar(T('s'));
}

// Used by oFormatMicroseconds when the caller passes no format.
const oSMicrosecondsFormat s_oDefaultMicrosecondsFormat;
} // namespace

void oFormatDateStamp(const oSDateTime& a_rDate, oCTString<char>& a_rsOut, const oSDateStampFormat& a_rFormat)
{
    FormatStampT(a_rDate, a_rsOut, a_rFormat);
}

void oFormatDateStamp(const oSDateTime& a_rDate, oCTString<char16_t>& a_rsOut, const oSDateStampFormat& a_rFormat)
{
    FormatStampT(a_rDate, a_rsOut, a_rFormat);
}

void oFormatDateStampDefault(const oSDateTime& a_rDate, oCTString<char>& a_rsOut)
{
    oFormatDateStamp(a_rDate, a_rsOut, oGetDateStampFormat("f"));
}

void oAppendLocalDateStamp(oCTString<char>& a_rsOut)
{
    oSDateTime oNow;
    oNow.SetLocalNow();
    oFormatDateStamp(oNow, a_rsOut, oGetDateStampFormat("f"));
}

void oAppendUtcDateStamp(oCTString<char>& a_rsOut, const oSDateStampFormat* a_pFormat)
{
    oSDateTime oNow;
    oNow.SetUtcNow();
    // The format is looked up by name only when none is given.
    oFormatDateStamp(oNow, a_rsOut, a_pFormat ? *a_pFormat : oGetDateStampFormat("t"));
}

void oTFormatArg<oSDateTime>::Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    oFormatDateStamp(*static_cast<const oSDateTime*>(a_pValue), a_rsOut, oGetDateStampFormat(a_rSpec.GetText()));
}

void oTFormatArg<oSDateTime>::FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
{
    // Format names are ASCII: narrow the format spec to look it up.
    char acName[8] = {};
    const oSWStringRef& rSpec = a_rSpec.GetText();
    // Copies at most seven characters, so the zero-filled eighth byte still ends the name. Format
    // names are one letter long, so a name cut to seven characters matches none of them and gets
    // the "t" form, as the whole name would.
    for (uint32_t i = 0; i < rSpec.Length() && i + 1 < sizeof(acName); ++i)
        acName[i] = char(rSpec[i]);
    oFormatDateStamp(*static_cast<const oSDateTime*>(a_pValue), a_rsOut,
                     oGetDateStampFormat(oSStringRef(static_cast<const char*>(acName))));
}

void oFormatMicroseconds(const oSMicrosecondsFormat* a_pFormat, oCTString<char>& a_rsOut, int64_t a_i64Microseconds)
{
    const oSMicrosecondsFormat& rFormat = a_pFormat ? *a_pFormat : s_oDefaultMicrosecondsFormat;
    // A unit of 0 counts as 1, which keeps the divisions below defined.
    uint64_t u64Unit = rFormat.m_u64Unit ? rFormat.m_u64Unit : 1;
    // The automatic choice only moves to a larger unit and starts only from 1 or 1000; other
    // divisors stay as given. From the default unit, 999 stays in us, 1000 to 999999 become ms,
    // and 1000000 and more become s.
    if (rFormat.m_bAutomaticUnit && a_i64Microseconds >= 0)
    {
        if (u64Unit == 1 && a_i64Microseconds > 999999)
            u64Unit = 1000000;
        else if (u64Unit == 1 && a_i64Microseconds >= 1000)
            u64Unit = 1000;
        else if (u64Unit == 1000 && a_i64Microseconds > 999999)
            u64Unit = 1000000;
    }
    // Worked on the magnitude in unsigned arithmetic: INT64_MIN has no
    // positive counterpart, and the unit may be any 64-bit divisor.
    const bool bNegative = a_i64Microseconds < 0;
    // For INT64_MIN the unsigned subtraction gives 9223372036854775808, its exact magnitude.
    const uint64_t u64Magnitude = bNegative ? 0 - uint64_t(a_i64Microseconds) : uint64_t(a_i64Microseconds);
    if (bNegative)
        a_rsOut.AppendChar('-'); // -500 us in milliseconds is -0.50, not 0.50
    oFormat(a_rsOut, "{0}", u64Magnitude / u64Unit);
    a_rsOut.AppendChar('.');
    // The fraction by long division, one exact digit at a time, whatever the
    // number of decimals (at most kMaxMicrosecondsDecimals are written).
    unsigned __int128 u128Remainder = u64Magnitude % u64Unit;
    const uint32_t uDecimals = rFormat.m_uDecimals < kMaxMicrosecondsDecimals ? rFormat.m_uDecimals : kMaxMicrosecondsDecimals;
    for (uint32_t u = 0; u < uDecimals; ++u)
    {
        // The remainder is below the unit, which may use all 64 bits, so ten times it needs the
        // 128-bit type. Each quotient is one digit from 0 to 9. With 1500 us in ms the remainder
        // 500 gives 5, then 0: "1.50". Digits are cut, not rounded, so 1999 gives "1.99ms".
        u128Remainder *= 10;
        a_rsOut.AppendChar(char('0' + int(u128Remainder / u64Unit)));
        u128Remainder %= u64Unit;
    }
    if (!rFormat.m_bShowUnit)
        return;
    if (rFormat.m_cSeparator)
        a_rsOut.AppendChar(rFormat.m_cSeparator);
    // The suffix follows the unit in effect after the automatic choice, not the one in the format.
    if (u64Unit == 1)
        a_rsOut.AppendCStr("us");
    else if (u64Unit == 1000)
        a_rsOut.AppendCStr("ms");
    else
        a_rsOut.AppendChar('s');
}

void oFormatDateTime(oCTString<char>& a_rsOut, int64_t a_i64Time, const char* a_pcFormat)
{
    const std::tm oTm = oLocalTime(a_i64Time);
    char acBuffer[256];
    const size_t uLength = std::strftime(acBuffer, sizeof(acBuffer), a_pcFormat ? a_pcFormat : "%a %d/%m/%Y %H:%M:%S",
                                         &oTm);
    // strftime returns 0 and leaves the buffer's content unspecified when the text does not fit in
    // 256 bytes. Ending the text at the returned length then appends nothing instead of stray
    // bytes.
    acBuffer[uLength] = 0;
    a_rsOut.AppendCStr(acBuffer);
}

// Each step writes one unit and passes the remainder on: 90061 gives 1d and leaves 3661, then 1h
// and 61, then 1mn and 1. Units that are not reached are left out, so 86405 gives "1d, 5s".
void oFormatDuration(int32_t a_iSeconds, oCTString<char>& a_rsOut)
{
    int32_t iSeconds = a_iSeconds;
    if (iSeconds > 86400)
    {
        oFormat(a_rsOut, "{0}d, ", iSeconds / 86400);
        iSeconds %= 86400;
    }
    if (iSeconds > 3600)
    {
        oFormat(a_rsOut, "{0}h, ", iSeconds / 3600);
        iSeconds %= 3600;
    }
    if (iSeconds > 60)
    {
        oFormat(a_rsOut, "{0}mn, ", iSeconds / 60);
        iSeconds %= 60;
    }
    oFormat(a_rsOut, "{0}s", iSeconds);
}

void oFormatDurationBetween(int64_t a_i64Later, int64_t a_i64Earlier, oCTString<char>& a_rsOut)
{
    // The difference saturates to the seconds a duration text can hold.
    int64_t i64Seconds = 0;
    // The subtraction can overflow only when the two times have opposite signs; comparing them
    // then tells which limit the true difference passed.
    if (__builtin_sub_overflow(a_i64Later, a_i64Earlier, &i64Seconds))
        i64Seconds = a_i64Later < a_i64Earlier ? INT64_MIN : INT64_MAX;
    // Clamped before the cast, which would otherwise drop the upper bits. A difference of
    // 2147483648 is held to 2147483647 and reads "24855d, 3h, 14mn, 7s".
    if (i64Seconds > INT32_MAX)
        i64Seconds = INT32_MAX;
    else if (i64Seconds < INT32_MIN)
        i64Seconds = INT32_MIN;
    oFormatDuration(int32_t(i64Seconds), a_rsOut);
}
