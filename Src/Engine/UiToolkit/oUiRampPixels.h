#pragma once

#include <cstdint>

// Pixel positions of the ramp editors' drawing, computed from key values
// that a pasted or stored ramp may hold (very large, infinite or not a
// number): rounded down and clamped to the int32 range, NaN giving 0.
int32_t oUiRampPixel(double a_dValue);

// The y of a value on a curve whose area's bottom is a_iBottom and whose
// scale is a_iHeight pixels from the minimum to the maximum. A flat or empty
// range (the maximum not above the minimum) and a value or range that is not
// finite give mid height.
int32_t oUiRampCurveY(double a_dValue, double a_dMin, double a_dMax, int32_t a_iBottom, int32_t a_iHeight);

// A number at the start of the text ("C" locale), false when there is none
// or it is not finite.
bool oUiRampReadNumber(const char* a_pText, float& a_rfValue);
