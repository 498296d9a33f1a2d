#pragma once

#include "Kernel/Math/oCColor.h"

#include <cstdint>

// Numeric and colour helpers of the application shell. Angle wrapping is
// oWrapAngle (oScalar.h), colours from four bytes oCColor::FromBytes and
// colour blends oCColor::Lerp.

// The ceiling when the fractional part of x (x - floor(x)) is above 0.5,
// else the floor: 2.5 gives 2, 2.51 gives 3, -1.3 gives -1.
float oRoundHalfUp(float a_fX);
// The ceiling or floor as an unsigned integer; values below 0 and NaN give 0,
// values beyond the range give 4294967295.
uint32_t oCeilToUnsigned(float a_fX);
uint32_t oFloorToUnsigned(float a_fX);
// A packed colour, red in the low byte, alpha in the high one; each byte / 255.
oCColor oColorFromPacked(uint32_t a_uPacked);
// One channel of the HSL to RGB conversion: t is first brought into [0, 1]
// by adding or subtracting 1; below 1/6: p + (q - p) * 6t; below 1/2: q;
// below 2/3: p + (q - p) * (2/3 - t) * 6; otherwise p.
float oHueToRgb(float a_fP, float a_fQ, float a_fT);
// NaN test on the bit pattern (exponent all ones, mantissa not zero), so it
// holds under any floating-point mode.
bool oIsNan(float a_fX);
// The NaN of bit pattern 0x7F800002.
float oMakeNan();
// The byte clamp: 0 below 0, the value from 0 to 255, 255 above; read from a
// 1024-entry table for -384 to 639 (values beyond clamp all the same).
uint8_t oClampToByte(int32_t a_iValue);
