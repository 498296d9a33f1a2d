#pragma once

#include "Kernel/Text/oFormat.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>
#include <ctime>

// Broken-down calendar record. The day of week counts 1 = Sunday ...
// 7 = Saturday and takes no part in comparisons.
struct oSDateTime
{
    uint16_t m_u16Year = 0;        // four digits
    uint16_t m_u16Month = 0;       // 1-12
    uint16_t m_u16DayOfWeek = 0;   // 1-7, Sunday first
    uint16_t m_u16Day = 0;         // 1-31
    uint16_t m_u16Hour = 0;        // 0-23
    uint16_t m_u16Minute = 0;
    uint16_t m_u16Second = 0;
    uint16_t m_u16Millisecond = 0;

    // Fill from the system clock, in local time or UTC.
    void SetLocalNow();
    void SetUtcNow();
    // Fill from seconds since 1970-01-01 UTC, converted to local time or kept
    // in UTC; the millisecond is 0.
    void SetFromUnixTimeLocal(int64_t a_i64Seconds);
    void SetFromUnixTimeUtc(int64_t a_i64Seconds);
    // Fill from a C library broken-down time; millisecond 0. Returns 0.
    int SetFromTm(const std::tm& a_rTm);
    // 1970-01-01 00:00:00.000, day of week 1.
    void SetEpoch();

    // Comparisons over year, month, day, hour, minute, second, millisecond.
    bool operator==(const oSDateTime& a_rOther) const { return Compare(a_rOther) == 0; }
    bool operator!=(const oSDateTime& a_rOther) const { return Compare(a_rOther) != 0; }
    bool IsAfter(const oSDateTime& a_rOther) const { return Compare(a_rOther) > 0; }
    bool IsBefore(const oSDateTime& a_rOther) const { return Compare(a_rOther) < 0; }
    bool IsNotAfter(const oSDateTime& a_rOther) const { return Compare(a_rOther) <= 0; }
    bool IsNotBefore(const oSDateTime& a_rOther) const { return Compare(a_rOther) >= 0; }
    // Negative, zero or positive as this is earlier, equal or later.
    int Compare(const oSDateTime& a_rOther) const;

    // Year, month and day equal.
    bool IsSameDay(const oSDateTime& a_rOther) const;
    // This record's day is the calendar day after the other's.
    bool IsNextDayOf(const oSDateTime& a_rOther) const;
};

// Gregorian leap year.
bool oIsLeapYear(uint32_t a_uYear);
// Days of a month 1-12 (the caller guarantees the range).
uint32_t oDaysInMonth(uint32_t a_uYear, uint32_t a_uMonth);

// How a calendar record is written as a stamp.
struct oSDateStampFormat
{
    char m_cDateSeparator;
    char m_cDateTimeSeparator; // written before the hour, even without the date
    char m_cTimeSeparator;     // written before the minute and the second
    bool m_bUnitLetters;       // h, m and s after hour, minute and second
    bool m_bShowDate;
    bool m_bShowHours;
    bool m_bShowMinutes;
    bool m_bShowSeconds;
    oSStringRef m_sName;
};

// The predefined format named "f" (file names: 2021-02-04_10h-30m-15s), "d"
// (2021/02/04) or "h" ( 10:30); any other name, the empty one included,
// gives "t" (2021/02/04 10h:30m:15s).
const oSDateStampFormat& oGetDateStampFormat(oSStringRef a_sName);

// Appends the record as a stamp in the format.
void oFormatDateStamp(const oSDateTime& a_rDate, oCTString<char>& a_rsOut, const oSDateStampFormat& a_rFormat);
void oFormatDateStamp(const oSDateTime& a_rDate, oCTString<char16_t>& a_rsOut, const oSDateStampFormat& a_rFormat);
// The record in the format "f".
void oFormatDateStampDefault(const oSDateTime& a_rDate, oCTString<char>& a_rsOut);
// The local time now in the format "f".
void oAppendLocalDateStamp(oCTString<char>& a_rsOut);
// The UTC time now in the given format, "t" when none.
void oAppendUtcDateStamp(oCTString<char>& a_rsOut, const oSDateStampFormat* a_pFormat = nullptr);

// Placeholder formatting of a calendar record: the format spec is the
// stamp format's name ("{0:f}" gives 2021-02-04_10h-30m-15s, "{0}" the "t" form).
template<>
struct oTFormatArg<oSDateTime>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);
};

// How a microsecond count is written.
struct oSMicrosecondsFormat
{
    uint64_t m_u64Unit = 1;        // divisor: 1 us, 1000 ms, 1000000 s
    uint32_t m_uDecimals = 2;
    bool m_bShowUnit = true;
    bool m_bAutomaticUnit = true;  // moves to ms or s for large non-negative values
    char m_cSeparator = 0;         // between number and unit, 0 for none
    uint32_t m_uReserved = 32;
};

// Appends the value with the format (the default one when null): 1500 gives
// "1.50ms", 999 "999.00us", 2500000 "2.50s"; negative values keep the unit.
// Every decimal is exact, up to 64 decimals; any 64-bit value and unit work.
void oFormatMicroseconds(const oSMicrosecondsFormat* a_pFormat, oCTString<char>& a_rsOut, int64_t a_i64Microseconds);

// Hundreds of nanoseconds since 1601-01-01 and back.
uint64_t oUnixTimeToFileTime(int64_t a_i64Seconds);
uint64_t oFileTimeToUnixTime(uint64_t a_u64FileTime);

// Seconds since 1970-01-01 UTC now. 64-bit, so it holds past 2038.
int64_t oGetUnixTime();
// A millisecond clock in microseconds; only differences are meaningful.
uint64_t oGetMillisecondClockMicroseconds();
// UTC now in microseconds; only differences of two readings are meaningful.
uint64_t oGetUtcMicroseconds();

// Local broken-down time of seconds since 1970-01-01 UTC.
std::tm oLocalTime(int64_t a_i64Time);
// Appends the local time of a_i64Time written by strftime with the format,
// "%a %d/%m/%Y %H:%M:%S" when none (Tue 15/12/2026 22:31:48).
void oFormatDateTime(oCTString<char>& a_rsOut, int64_t a_i64Time, const char* a_pcFormat = nullptr);

// Appends a duration in seconds: "1d, 1h, 1mn, 1s". Units are written only
// above one whole unit, so 86400 gives "24h, 0s"; a negative count gives only
// its seconds.
void oFormatDuration(int32_t a_iSeconds, oCTString<char>& a_rsOut);
// The difference of two times in seconds, held to the 32-bit range.
void oFormatDurationBetween(int64_t a_i64Later, int64_t a_i64Earlier, oCTString<char>& a_rsOut);
