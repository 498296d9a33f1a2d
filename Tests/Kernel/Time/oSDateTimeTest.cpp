#include "Kernel/Time/oSDateTime.h"

#include <gtest/gtest.h>

namespace
{
oSDateTime MakeDate(uint16_t a_uYear, uint16_t a_uMonth, uint16_t a_uDay, uint16_t a_uHour = 0, uint16_t a_uMinute = 0,
                    uint16_t a_uSecond = 0, uint16_t a_uMs = 0)
{
    oSDateTime oDate;
    oDate.m_u16Year = a_uYear;
    oDate.m_u16Month = a_uMonth;
    oDate.m_u16Day = a_uDay;
    oDate.m_u16Hour = a_uHour;
    oDate.m_u16Minute = a_uMinute;
    oDate.m_u16Second = a_uSecond;
    oDate.m_u16Millisecond = a_uMs;
    return oDate;
}

TEST(oSDateTime, DayOfWeekTakesNoPartInComparisons)
{
    oSDateTime oA = MakeDate(2021, 2, 4, 10, 30, 15);
    oSDateTime oB = oA;
    oA.m_u16DayOfWeek = 5;
    oB.m_u16DayOfWeek = 2;
    EXPECT_TRUE(oA == oB);
    EXPECT_FALSE(oA != oB);
    EXPECT_TRUE(oA.IsNotAfter(oB));
    EXPECT_TRUE(oA.IsNotBefore(oB));
}

TEST(oSDateTime, ComparisonsFollowFieldSignificance)
{
    const oSDateTime oEarly = MakeDate(2020, 12, 31, 23, 59, 59, 999);
    const oSDateTime oLate = MakeDate(2021, 1, 1);
    EXPECT_TRUE(oLate.IsAfter(oEarly));
    EXPECT_TRUE(oEarly.IsBefore(oLate));
    EXPECT_FALSE(oEarly.IsAfter(oLate));
    EXPECT_TRUE(MakeDate(2021, 1, 1, 0, 0, 0, 2).IsAfter(MakeDate(2021, 1, 1, 0, 0, 0, 1)));
    EXPECT_TRUE(MakeDate(2021, 3, 1).IsAfter(MakeDate(2021, 2, 28, 23)));
    EXPECT_TRUE(MakeDate(2021, 3, 1, 9).IsSameDay(MakeDate(2021, 3, 1, 22)));
}

TEST(oSDateTime, NextDayAcrossMonthsYearsAndLeapDays)
{
    struct oSCase
    {
        oSDateTime m_oLater;
        oSDateTime m_oEarlier;
        bool m_bNext;
    };
    const oSCase aCases[] = {
        {MakeDate(2021, 1, 1), MakeDate(2020, 12, 31), true},
        {MakeDate(2020, 3, 1), MakeDate(2020, 2, 28), false}, // 2020 has a 29 February
        {MakeDate(2020, 3, 1), MakeDate(2020, 2, 29), true},
        {MakeDate(2021, 3, 1), MakeDate(2021, 2, 28), true},
        {MakeDate(2021, 5, 13), MakeDate(2021, 5, 12), true},
        {MakeDate(2021, 5, 14), MakeDate(2021, 5, 12), false},
        {MakeDate(2021, 5, 1), MakeDate(2021, 4, 31), false}, // April has 30 days
        {MakeDate(2022, 1, 1), MakeDate(2020, 12, 31), false},
        {MakeDate(2021, 1, 1), MakeDate(2020, 11, 31), false},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_oLater.IsNextDayOf(rCase.m_oEarlier), rCase.m_bNext)
            << rCase.m_oEarlier.m_u16Year << "-" << rCase.m_oEarlier.m_u16Month << "-" << rCase.m_oEarlier.m_u16Day;
    }
}

TEST(oSDateTime, LeapYearsAndMonthLengths)
{
    EXPECT_FALSE(oIsLeapYear(1900));
    EXPECT_TRUE(oIsLeapYear(2000));
    EXPECT_TRUE(oIsLeapYear(2024));
    EXPECT_FALSE(oIsLeapYear(2023));
    EXPECT_EQ(oDaysInMonth(2024, 2), 29u);
    EXPECT_EQ(oDaysInMonth(2023, 2), 28u);
    EXPECT_EQ(oDaysInMonth(2023, 4), 30u);
    EXPECT_EQ(oDaysInMonth(2023, 12), 31u);
}

TEST(oSDateTime, FromTmEpochAndUnixTime)
{
    std::tm oTm{};
    oTm.tm_year = 121;
    oTm.tm_mon = 1;
    oTm.tm_mday = 4;
    oTm.tm_wday = 4;
    oTm.tm_hour = 10;
    oTm.tm_min = 30;
    oTm.tm_sec = 15;
    oSDateTime oDate;
    EXPECT_EQ(oDate.SetFromTm(oTm), 0);
    EXPECT_TRUE(oDate == MakeDate(2021, 2, 4, 10, 30, 15));
    EXPECT_EQ(oDate.m_u16DayOfWeek, 5); // Thursday

    oSDateTime oEpoch;
    oEpoch.SetEpoch();
    EXPECT_TRUE(oEpoch == MakeDate(1970, 1, 1));
    EXPECT_EQ(oEpoch.m_u16DayOfWeek, 1);

    oSDateTime oUtc;
    oUtc.SetFromUnixTimeUtc(1612434615); // 2021-02-04 10:30:15 UTC, a Thursday
    EXPECT_TRUE(oUtc == MakeDate(2021, 2, 4, 10, 30, 15));
    EXPECT_EQ(oUtc.m_u16DayOfWeek, 5);
}

TEST(oSDateTime, FileTimeConversions)
{
    EXPECT_EQ(oUnixTimeToFileTime(0), 116444736000000000ull);
    EXPECT_EQ(oFileTimeToUnixTime(116444736000000000ull), 0u);
    EXPECT_EQ(oFileTimeToUnixTime(oUnixTimeToFileTime(1612434615)), 1612434615u);
}

TEST(oSDateTime, ClocksReadPlausibleValues)
{
    oSDateTime oNow;
    oNow.SetUtcNow();
    EXPECT_GE(oNow.m_u16Year, 2024);
    EXPECT_LE(oNow.m_u16Millisecond, 999);
    oSDateTime oFromUnix;
    oFromUnix.SetFromUnixTimeUtc(oGetUnixTime());
    EXPECT_EQ(oFromUnix.m_u16Year, oNow.m_u16Year);
    const uint64_t u64First = oGetUtcMicroseconds();
    EXPECT_GE(oGetUtcMicroseconds(), u64First);
    EXPECT_EQ(oGetMillisecondClockMicroseconds() % 1000, 0u);
}

TEST(oSDateTime, DateStampFormatsByName)
{
    EXPECT_EQ(oGetDateStampFormat("f").m_cDateTimeSeparator, '_');
    EXPECT_EQ(oGetDateStampFormat("d").m_bShowHours, false);
    EXPECT_EQ(oGetDateStampFormat("h").m_bShowDate, false);
    EXPECT_EQ(oGetDateStampFormat("").m_sName.GetText()[0], 't');
    EXPECT_EQ(oGetDateStampFormat("x").m_sName.GetText()[0], 't');
    EXPECT_EQ(oGetDateStampFormat("ff").m_sName.GetText()[0], 't');
}
} // namespace
