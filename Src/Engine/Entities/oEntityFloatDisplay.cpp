/*
 * Turns a float into display text in the chosen mode, going through a saturating integer
 * conversion for the modes that show whole numbers. FormatFloat empties the output first and then
 * appends, so the caller's string can be reused from call to call.
 */
#include "Engine/Entities/oEntityFloatDisplay.h"

#include "Kernel/Text/oFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// The integer part, toward zero; NaN is 0 and the ends of the range hold
// everything beyond them (a plain conversion is undefined there).
std::int32_t oSaturatedIntegerPart(float a_fValue)
{
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(a_fValue))
        return 0;
    // The bound is 2^31, which a float holds exactly; 2^31 - 1 has no float form.
    if (a_fValue >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (a_fValue <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(a_fValue);
}
} // namespace

void oEmptyKeepingBuffer(oCString& a_rsText)
{
    if (a_rsText.IsOwned())
        a_rsText.SetLength(0);
    else
        a_rsText.Reset();
}

void FormatFloat(oCString& a_rsOut, oSFloatDisplay a_eMode, float a_fValue)
{
    oEmptyKeepingBuffer(a_rsOut);
    char ac[64];
    switch (a_eMode)
    {
    case oSFloatDisplay::Ratio:
        // 0.109 becomes 10.9, is cut to 10 and shows as "10 %".
        oFormat(a_rsOut, "{0} %", static_cast<float>(oSaturatedIntegerPart(a_fValue * 100.0f)));
        return;
    case oSFloatDisplay::Int:
        oAppendFormatted(a_rsOut, oSaturatedIntegerPart(a_fValue));
        return;
    case oSFloatDisplay::TimeMinutes:
    {
        const std::int32_t n = oSaturatedIntegerPart(a_fValue);
        // Minutes run past 59: 3725 seconds gives "62:05".
        std::snprintf(ac, sizeof ac, "%02d:%02d", int(n / 60), int(n % 60));
        a_rsOut.AppendCStr(ac);
        return;
    }
    case oSFloatDisplay::TimeHours:
    {
        const std::int32_t n = oSaturatedIntegerPart(a_fValue);
        // The same 3725 seconds splits into 1, 125 / 60 = 2 and 5, giving "01:02:05".
        std::snprintf(ac, sizeof ac, "%02d:%02d:%02d", int(n / 3600), int((n % 3600) / 60), int(n % 60));
        a_rsOut.AppendCStr(ac);
        return;
    }
    case oSFloatDisplay::Raw:
    default:
        oAppendFormatted(a_rsOut, a_fValue);
        return;
    }
}
