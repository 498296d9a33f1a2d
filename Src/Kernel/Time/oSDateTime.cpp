/*
 * Fills calendar records from the realtime clock, Unix seconds or a C library tm, compares them,
 * and converts between Unix seconds and 100 ns ticks since 1601. The clock, Unix time and tm fills
 * all end in FillFromTm, the one place that maps tm's offsets to the record's fields. Conversions
 * go through the reentrant localtime_r and gmtime_r, so threads share no static tm.
 */
#include "Kernel/Time/oSDateTime.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace
{
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull; // 1970-01-01 in 100 ns since 1601
constexpr uint64_t kFileTimeTicksPerSecond = 10000000ull;

// The order matters: oGetDateStampFormat searches the first three entries and returns the fourth
// when none matches. A new named format goes before "t", and both the loop bound and the fallback
// index move with it.
const oSDateStampFormat s_aDateStampFormats[] = {
    {'-', '_', '-', true, true, true, true, true, "f"},
    {'/', ' ', ':', true, true, false, false, false, "d"},
    {'/', ' ', ':', false, false, true, true, false, "h"},
    {'/', ' ', ':', true, true, true, true, true, "t"},
};

// tm counts years from 1900, and months and weekdays from 0. For Thursday 2021-02-04 it holds 121,
// 1 and 4, which become 2021, 2 and 5.
void FillFromTm(oSDateTime& a_rDate, const std::tm& a_rTm, uint32_t a_uMillisecond)
{
    a_rDate.m_u16Year = uint16_t(a_rTm.tm_year + 1900);
    a_rDate.m_u16Month = uint16_t(a_rTm.tm_mon + 1);
    a_rDate.m_u16DayOfWeek = uint16_t(a_rTm.tm_wday + 1);
    a_rDate.m_u16Day = uint16_t(a_rTm.tm_mday);
    a_rDate.m_u16Hour = uint16_t(a_rTm.tm_hour);
    a_rDate.m_u16Minute = uint16_t(a_rTm.tm_min);
    a_rDate.m_u16Second = uint16_t(a_rTm.tm_sec);
    a_rDate.m_u16Millisecond = uint16_t(a_uMillisecond);
}

void FillNow(oSDateTime& a_rDate, bool a_bLocal)
{
    timespec oNow{};
    clock_gettime(CLOCK_REALTIME, &oNow);
    const time_t iSeconds = oNow.tv_sec;
    std::tm oTm{};
    if (a_bLocal)
        localtime_r(&iSeconds, &oTm);
    else
        gmtime_r(&iSeconds, &oTm);
    // Seconds and milliseconds come from the same reading. The division cuts, so 999999999 ns
    // gives 999 and never 1000.
    FillFromTm(a_rDate, oTm, uint32_t(oNow.tv_nsec / 1000000));
}

void FillFromUnix(oSDateTime& a_rDate, int64_t a_i64Seconds, bool a_bLocal)
{
    const time_t iSeconds = time_t(a_i64Seconds);
    std::tm oTm{};
    if (a_bLocal)
        localtime_r(&iSeconds, &oTm);
    else
        gmtime_r(&iSeconds, &oTm);
    FillFromTm(a_rDate, oTm, 0);
}
} // namespace

void oSDateTime::SetLocalNow()
{
    FillNow(*this, true);
}

void oSDateTime::SetUtcNow()
{
    FillNow(*this, false);
}

void oSDateTime::SetFromUnixTimeLocal(int64_t a_i64Seconds)
{
    FillFromUnix(*this, a_i64Seconds, true);
}

void oSDateTime::SetFromUnixTimeUtc(int64_t a_i64Seconds)
{
    FillFromUnix(*this, a_i64Seconds, false);
}

int oSDateTime::SetFromTm(const std::tm& a_rTm)
{
    FillFromTm(*this, a_rTm, 0);
    return 0;
}

void oSDateTime::SetEpoch()
{
    *this = oSDateTime();
    m_u16Year = 1970;
    m_u16Month = 1;
    m_u16DayOfWeek = 1;
    m_u16Day = 1;
}

int oSDateTime::Compare(const oSDateTime& a_rOther) const
{
    // Fields are listed from most to least significant, so the first pair that differs decides the
    // order.
    const uint16_t aMine[] = {m_u16Year, m_u16Month, m_u16Day, m_u16Hour, m_u16Minute, m_u16Second, m_u16Millisecond};
    const uint16_t aTheirs[] = {a_rOther.m_u16Year,   a_rOther.m_u16Month,  a_rOther.m_u16Day,
                                a_rOther.m_u16Hour,   a_rOther.m_u16Minute, a_rOther.m_u16Second,
                                a_rOther.m_u16Millisecond};
    for (size_t i = 0; i < sizeof(aMine) / sizeof(aMine[0]); ++i)
    {
        if (aMine[i] != aTheirs[i])
            return aMine[i] < aTheirs[i] ? -1 : 1;
    }
    return 0;
}

bool oSDateTime::IsSameDay(const oSDateTime& a_rOther) const
{
    return m_u16Year == a_rOther.m_u16Year && m_u16Month == a_rOther.m_u16Month && m_u16Day == a_rOther.m_u16Day;
}

// Works on the fields without a day count: same month and day + 1, the first of the next month
// after a month's last day, or 1 January after 31 December. The time of day is ignored.
bool oSDateTime::IsNextDayOf(const oSDateTime& a_rOther) const
{
    if (m_u16Year == a_rOther.m_u16Year)
    {
        if (m_u16Month == a_rOther.m_u16Month)
            return m_u16Day == a_rOther.m_u16Day + 1;
        // oDaysInMonth wraps its table index, so a month outside 1-12, such as the 0 of a default
        // record, is refused before the call.
        if (a_rOther.m_u16Month < 1 || a_rOther.m_u16Month > 12)
            return false;
        // 2024-03-01 follows 2024-02-29 but not 2024-02-28, as February 2024 has 29 days.
        return m_u16Month == a_rOther.m_u16Month + 1 && m_u16Day == 1 &&
               a_rOther.m_u16Day == oDaysInMonth(a_rOther.m_u16Year, a_rOther.m_u16Month);
    }
    return m_u16Year == a_rOther.m_u16Year + 1 && m_u16Month == 1 && m_u16Day == 1 && a_rOther.m_u16Month == 12 &&
           a_rOther.m_u16Day == 31;
}

bool oIsLeapYear(uint32_t a_uYear)
{
    // 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
    return a_uYear % 4 == 0 && (a_uYear % 100 != 0 || a_uYear % 400 == 0);
}

uint32_t oDaysInMonth(uint32_t a_uYear, uint32_t a_uMonth)
{
    static constexpr uint8_t s_auDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a_uMonth == 2 && oIsLeapYear(a_uYear))
        return 29;
    return s_auDays[(a_uMonth - 1) % 12];
}

const oSDateStampFormat& oGetDateStampFormat(oSStringRef a_sName)
{
    for (int i = 0; i < 3; ++i)
    {
        const oSStringRef& rName = s_aDateStampFormats[i].m_sName;
        // Lengths are compared first, so memcmp stays inside both texts. The match is exact and
        // case-sensitive.
        if (a_sName.Length() == rName.Length() && std::memcmp(a_sName.GetText(), rName.GetText(), rName.Length()) == 0)
            return s_aDateStampFormats[i];
    }
    return s_aDateStampFormats[3];
}

uint64_t oUnixTimeToFileTime(int64_t a_i64Seconds)
{
    // Seconds before 1970 work through unsigned wraparound: -1 gives 116444735990000000, one
    // second below the epoch constant.
    return uint64_t(a_i64Seconds) * kFileTimeTicksPerSecond + kFileTimeUnixEpoch;
}

uint64_t oFileTimeToUnixTime(uint64_t a_u64FileTime)
{
    // Takes file times from 1970 on; a fraction of a second is cut off.
    return (a_u64FileTime - kFileTimeUnixEpoch) / kFileTimeTicksPerSecond;
}

int64_t oGetUnixTime()
{
    return int64_t(std::time(nullptr));
}

uint64_t oGetMillisecondClockMicroseconds()
{
    const auto oNow = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to whole milliseconds before scaling, so 12345678 us reads as 12345000.
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(oNow).count()) * 1000u;
}

uint64_t oGetUtcMicroseconds()
{
    timespec oNow{};
    clock_gettime(CLOCK_REALTIME, &oNow);
    // 100 ns ticks since 1601, divided by 10 below to give microseconds. The realtime clock is
    // read here, so setting the system time shifts later readings.
    const uint64_t u64FileTime = oUnixTimeToFileTime(oNow.tv_sec) + uint64_t(oNow.tv_nsec / 100);
    return u64FileTime / 10;
}

std::tm oLocalTime(int64_t a_i64Time)
{
    const time_t iTime = time_t(a_i64Time);
    std::tm oTm{};
    localtime_r(&iTime, &oTm);
    return oTm;
}
