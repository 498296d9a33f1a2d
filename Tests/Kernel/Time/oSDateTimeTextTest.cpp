#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Time/oSDateTime.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
oSDateTime SampleDateTime()
{
    oSDateTime oDate;
    oDate.m_u16Year = 2021;
    oDate.m_u16Month = 2;
    oDate.m_u16Day = 4;
    oDate.m_u16DayOfWeek = 5;
    oDate.m_u16Hour = 10;
    oDate.m_u16Minute = 30;
    oDate.m_u16Second = 15;
    return oDate;
}

TEST(oSDateTimeText, DateStampsByFormatName)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"f", "2021-02-04_10h-30m-15s"},
        {"d", "2021/02/04"},
        {"h", " 10:30"},
        {"t", "2021/02/04 10h:30m:15s"},
        {"", "2021/02/04 10h:30m:15s"},
        {"zz", "2021/02/04 10h:30m:15s"},
    };
    for (const auto& [pcName, pcExpected] : aCases)
    {
        oCString sOut("[");
        oFormatDateStamp(SampleDateTime(), sOut, oGetDateStampFormat(pcName));
        EXPECT_EQ(Text(sOut), std::string("[") + pcExpected) << pcName;
    }
    oCString sDefault;
    oFormatDateStampDefault(SampleDateTime(), sDefault);
    EXPECT_EQ(Text(sDefault), "2021-02-04_10h-30m-15s");
    oCWString sWide;
    oFormatDateStamp(SampleDateTime(), sWide, oGetDateStampFormat("d"));
    EXPECT_EQ(std::u16string(sWide.GetText(), sWide.Length()), u"2021/02/04");
}

TEST(oSDateTimeText, PlaceholderSpecificationNamesTheFormat)
{
    const oSDateTime oDate = SampleDateTime();
    oCString sOut;
    oFormat(sOut, "crash_{0:f}.dmp {0:d}|{0}", oDate);
    EXPECT_EQ(Text(sOut), "crash_2021-02-04_10h-30m-15s.dmp 2021/02/04|2021/02/04 10h:30m:15s");
    oCWString sWide;
    oFormatW(sWide, u"{0:h}", oDate);
    EXPECT_EQ(std::u16string(sWide.GetText(), sWide.Length()), u" 10:30");
}

TEST(oSDateTimeText, CurrentStampsHaveTheirShape)
{
    oCString sLocal;
    oAppendLocalDateStamp(sLocal);
    EXPECT_EQ(sLocal.Length(), std::string("2021-02-04_10h-30m-15s").size());
    EXPECT_EQ(sLocal[10], '_');
    oCString sUtc;
    oAppendUtcDateStamp(sUtc);
    EXPECT_EQ(sUtc.Length(), std::string("2021/02/04 10h:30m:15s").size());
    oCString sUtcDay;
    oAppendUtcDateStamp(sUtcDay, &oGetDateStampFormat("d"));
    EXPECT_EQ(sUtcDay.Length(), 10u);
}

TEST(oSDateTimeText, MicrosecondsWithAutomaticUnit)
{
    const std::pair<int64_t, const char*> aCases[] = {
        {0, "0.00us"},         {999, "999.00us"},   {1000, "1.00ms"},     {1500, "1.50ms"},
        {999999, "999.99ms"},  {2500000, "2.50s"},  {-1500, "-1500.00us"}, {61234567, "61.23s"},
    };
    for (const auto& [i64Value, pcExpected] : aCases)
    {
        oCString sOut;
        oFormatMicroseconds(nullptr, sOut, i64Value);
        EXPECT_EQ(Text(sOut), pcExpected) << i64Value;
    }
}

TEST(oSDateTimeText, MicrosecondsWithFixedFormats)
{
    oSMicrosecondsFormat oMs;
    oMs.m_u64Unit = 1000;
    oMs.m_bAutomaticUnit = false;
    oMs.m_uDecimals = 3;
    oMs.m_cSeparator = ' ';
    const std::pair<int64_t, const char*> aCases[] = {
        {1500, "1.500 ms"}, {5, "0.005 ms"}, {-1500, "-1.500 ms"}, {-500, "-0.500 ms"}, {2500000, "2500.000 ms"},
    };
    for (const auto& [i64Value, pcExpected] : aCases)
    {
        oCString sOut;
        oFormatMicroseconds(&oMs, sOut, i64Value);
        EXPECT_EQ(Text(sOut), pcExpected) << i64Value;
    }
    oSMicrosecondsFormat oBare;
    oBare.m_bShowUnit = false;
    oBare.m_uDecimals = 1;
    oCString sOut;
    oFormatMicroseconds(&oBare, sOut, 1234567);
    EXPECT_EQ(Text(sOut), "1.2");
}

TEST(oSDateTimeText, DurationTexts)
{
    const std::pair<int32_t, const char*> aCases[] = {
        {0, "0s"},          {59, "59s"},       {60, "60s"},         {61, "1mn, 1s"},    {3600, "60mn, 0s"},
        {3601, "1h, 1s"},   {86400, "24h, 0s"}, {86401, "1d, 1s"},  {90061, "1d, 1h, 1mn, 1s"}, {-5, "-5s"},
    };
    for (const auto& [iSeconds, pcExpected] : aCases)
    {
        oCString sOut;
        oFormatDuration(iSeconds, sOut);
        EXPECT_EQ(Text(sOut), pcExpected) << iSeconds;
    }
    oCString sBetween;
    oFormatDurationBetween(1000090, 1000000, sBetween);
    EXPECT_EQ(Text(sBetween), "1mn, 30s");
}

TEST(oSDateTimeText, StrftimeOfLocalTime)
{
    const char* pcSavedTz = std::getenv("TZ");
    const std::string sSavedTz = pcSavedTz ? pcSavedTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    oCString sOut;
    oFormatDateTime(sOut, 1612434615);
    EXPECT_EQ(Text(sOut), "Thu 04/02/2021 10:30:15");
    oCString sYear;
    oFormatDateTime(sYear, 0, "%Y");
    EXPECT_EQ(Text(sYear), "1970");
    oSDateTime oLocal;
    oLocal.SetFromUnixTimeLocal(1612434615);
    EXPECT_EQ(oLocal.m_u16Hour, 10);
    if (pcSavedTz)
        setenv("TZ", sSavedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
} // namespace

// Extreme values: INT64_MIN has no positive counterpart, any number of
// decimals prints exact digits, and a difference of two far-apart times is
// held to the range a duration text takes.
TEST(oSDateTimeText, ExtremeDurationsAndManyDecimals)
{
    oCString sMin;
    oFormatMicroseconds(nullptr, sMin, INT64_MIN);
    EXPECT_EQ(Text(sMin), "-9223372036854775808.00us");

    oSMicrosecondsFormat oSeconds;
    oSeconds.m_u64Unit = 1000000;
    oSeconds.m_uDecimals = 20;
    oCString sMany;
    oFormatMicroseconds(&oSeconds, sMany, 1234567);
    EXPECT_EQ(Text(sMany), "1.23456700000000000000s");
    oSeconds.m_u64Unit = UINT64_MAX; // any divisor
    oSeconds.m_uDecimals = 3;
    oSeconds.m_bShowUnit = false;
    oCString sHuge;
    oFormatMicroseconds(&oSeconds, sHuge, INT64_MIN);
    EXPECT_EQ(Text(sHuge), "-0.500");

    oCString sFar;
    oFormatDurationBetween(INT64_MAX, INT64_MIN, sFar);
    EXPECT_EQ(Text(sFar), "24855d, 3h, 14mn, 7s");
    oCString sBack;
    oFormatDurationBetween(INT64_MIN, 1, sBack);
    EXPECT_EQ(Text(sBack), "-2147483648s");
}
