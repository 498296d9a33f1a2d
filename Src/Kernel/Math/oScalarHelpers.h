#pragma once

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// Range tests and ordering of scalars, a rounding rule, and the axis helpers
// that pick a dominant axis or one of the six faces of a cube (cube-map faces,
// projection axes). Cube faces are numbered 0 +X, 1 +Y, 2 +Z, 3 -X, 4 -Y, 5 -Z.

// 0 <= x <= 1.
inline bool oIsInUnitRange(float a_f) { return a_f >= 0.0f && a_f <= 1.0f; }
// lo <= x <= hi, both ends included.
inline bool oIsInRange(float a_f, float a_fLo, float a_fHi) { return a_f >= a_fLo && a_f <= a_fHi; }
// Indices (0, 1 or 2) of the largest and of the smallest of three values; the
// earlier index wins between equal values.
void oOrderOfThree(float a_fA, float a_fB, float a_fC, int& a_riLargest, int& a_riSmallest);
// Integer part (toward zero) plus 1 when the rest is above 0.5: 2.5 -> 2, 2.6 -> 3, -1.7 -> -1.
int32_t oRoundHalfDown(float a_f);
inline float oTwice(float a_f) { return a_f + a_f; }

// 0, 1 or 2 for the component of largest magnitude; z wins ties with x or y,
// x wins a tie with y.
int oDominantAxis(const oCVec3& a_v3);
// The cube face of the dominant component, negative by its sign bit (-0 counts as negative).
int oDominantFace(const oCVec3& a_v3);
// From the horizontal components: when |x| > |z|, 0 if x > 0 else 3; otherwise 2 if z > 0 else 5.
int oCubeFaceXZ(const oCVec3& a_v3);
// The same with the dot products of the direction with two axes in place of x and z.
int oCubeFaceFromAxes(const oCVec3& a_v3Direction, const oCVec3& a_v3AxisX, const oCVec3& a_v3AxisZ);
// Which of three arrays has the element of largest magnitude at index i; a
// later array wins only when strictly larger.
int oLargestAbsIndex(const float* a_pfA, const float* a_pfB, const float* a_pfC, int a_iIndex);
// The two axes other than a_iAxis: (2, 1) for 0, (0, 2) for 1, (0, 1) for 2.
void oOtherAxes(int a_iAxis, int& a_riFirst, int& a_riSecond);
