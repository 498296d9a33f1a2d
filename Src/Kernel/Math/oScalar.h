#pragma once

#include <cstdint>

// Scalar helpers on single floats: angles, interpolation and envelope shapes,
// a normal density and rounding. Angles are radians, normalised to [-pi, pi).

constexpr float oPI = 3.1415927f;
constexpr float oTWO_PI = 6.2831855f;
constexpr float oHALF_PI = 1.5707964f;

// Angles.

// One step of 2pi toward [-pi, pi): x - 2pi when x >= pi, x + 2pi when x < -pi.
float oWrapAngle(float a_fX);
// a - b the short way round: the difference corrected by one step of 2pi.
float oAngleDifference(float a_fA, float a_fB);
// |b - a| the short way round, 0 to pi.
float oAngleDistance(float a_fA, float a_fB);
// True when a and b lie within the tolerance of each other across the seam.
bool oAnglesWithin(float a_fA, float a_fB, float a_fTolerance);
// Interpolates from a to b the short way round, result clamped to [-pi, pi].
float oLerpAngle(float a_fA, float a_fB, float a_fT);

// Interpolation and shapes.

float oBilinear(float a_fQ00, float a_fQ10, float a_fQ01, float a_fQ11, float a_fS, float a_fT);
// value (1 - rate dt) + target rate dt; the target itself when the rate is 0
// or the value is closer to it than the snap distance.
float oMoveTowards(float a_fValue, float a_fTarget, float a_fRate, float a_fDt, float a_fSnap);
// One component of the vectors' weighted approach: the target when the weight
// is 0 or the distance is under the snap, else a blend by weight x factor.
float oApproachComponent(float a_fCurrent, float a_fTarget, float a_fWeight, float a_fFactor, float a_fSnap);
// Envelope: outside before t0 and after t3, inside between t1 and t2, linear
// ramps between. Overlapping ramps (t1 > t2) give the smaller of the two.
float oTrapezoid(float a_fX, float a_fT0, float a_fT1, float a_fT2, float a_fT3, float a_fOutside, float a_fInside);
// amplitude cos(2pi x / period) for 0 <= x <= period, 0 outside.
float oCosinePulse(float a_fX, float a_fPeriod, float a_fAmplitude);
float oCosinePulse(float a_fX, float a_fPeriod);
// Normal density.
float oGaussian(float a_fX, float a_fMean, float a_fDeviation);
// Brings x into [start, start + period] by whole periods. The second form
// adds 1 to the counter for each period added and subtracts 1 for each period
// removed. A period that is not positive, or a value that is not finite,
// returns x unchanged.
float oWrapIntoRange(float a_fX, float a_fPeriod, float a_fStart);
float oWrapIntoRange(float a_fX, float a_fPeriod, float a_fStart, int32_t& a_riTurns);

// Small utilities.

// x * x when n is 2, else pow(x, n).
float oPowInt(int32_t a_iN, float a_fX);
// 1 for x >= 0 (zero included), else -1.
float oSign(float a_fX);
float oInvSqrt(float a_fX);
// 0 for x <= 0 and for NaN, 1 for x > 1 (+infinity included), else x.
float oClamp01(float a_fX);
// x clamped into [-b, b] (b >= 0).
float oClampSymmetric(float a_fX, float a_fB);
// (1 - t) a + t b.
inline float oBlend(float a_fA, float a_fB, float a_fT) { return (1.0f - a_fT) * a_fA + a_fT * a_fB; }
// A normalised time advanced by a step and wrapped into [0, 1) (the
// floating remainder by 1; a negative result is lifted by 1).
float oAdvanceNormalizedTime(float a_fTime, float a_fStep);
// |x| >= 1e-7.
bool oIsNotTiny(float a_fX);
// a with its sign flipped when a and b differ in sign (x >= 0 is positive).
float oCopySign(float a_fA, float a_fB);
// 0 when |a| <= b, else a.
float oDeadZone(float a_fA, float a_fB);
// Exponent helpers for 16-bit float conversion: the float whose exponent
// field is n + 113 (limited to 0..255) with mantissa 1.
float oExp2Bits(int32_t a_iN);
// From x's exponent field e: exponent e - 14 with mantissa 1 when e > 14,
// else the float of bit pattern 1.
float oExponentRebias(float a_fX);

// The 64-bit value whose high and low halves are given.
constexpr uint64_t oMakeUInt64(uint32_t a_uLow, uint32_t a_uHigh) { return (uint64_t(a_uHigh) << 32) | a_uLow; }

// Rounding.

// Nearest multiple of step, halves away from floor (2.5 -> 3, -2.5 -> -2).
float oRoundToStep(float a_fX, float a_fStep);
// x rounded to n decimals (n 0 to 5, clamped), halves up.
float oRoundToDecimals(int32_t a_iN, float a_fX);
