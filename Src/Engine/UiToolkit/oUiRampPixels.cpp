/*
 * Turns ramp values into whole pixel positions and reads numbers from text. oUiRampCurveY scales a
 * value into its area and leaves rounding and clamping to oUiRampPixel.
 */
#include "Engine/UiToolkit/oUiRampPixels.h"

#include "Kernel/Text/oPrintf.h"

#include <cmath>
#include <cstdlib>

int32_t oUiRampPixel(double a_dValue)
{
    if (std::isnan(a_dValue))
        return 0;
    const double dFloor = std::floor(a_dValue);
    // Both limits are tested before the cast, because converting an out-of-range double to int32_t
    // is undefined.
    if (dFloor <= double(INT32_MIN))
        return INT32_MIN;
    if (dFloor >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(dFloor);
}

int32_t oUiRampCurveY(double a_dValue, double a_dMin, double a_dMax, int32_t a_iBottom, int32_t a_iHeight)
{
    const double dRange = a_dMax - a_dMin;
    const double dMid = double(a_iBottom) - double(a_iHeight) / 2.0;
    if (!(dRange > 0.0) || !std::isfinite(dRange) || !std::isfinite(a_dValue))
        return oUiRampPixel(dMid);
    // Larger values lie higher: with bottom 100, height 50 and range 0 to 10, a value of 5 gives
    // 75. Values outside the range land outside the area.
    return oUiRampPixel(double(a_iBottom) - (a_dValue - a_dMin) * double(a_iHeight) / dRange);
}

bool oUiRampReadNumber(const char* a_pText, float& a_rfValue)
{
    if (!a_pText)
        return false;
    const oCCLocaleScope oLocale;
    char* pEnd = nullptr;
    const float fValue = std::strtof(a_pText, &pEnd);
    // Text after the number is accepted, but "1e99" overflows to infinity and is refused.
    // a_rfValue is written only on success.
    if (pEnd == a_pText || !std::isfinite(fValue))
        return false;
    a_rfValue = fValue;
    return true;
}
