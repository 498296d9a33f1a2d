#pragma once

#include <cstdint>

// Four-lane math for effects code: a four-lane xorshift generator with random
// floats, blends and directions, and the Cephes single-precision exp, log,
// sin and cos on four lanes at once.
//
// On SSE2 machines a four-lane value is one vector register; elsewhere (or
// with oSIMD_FORCE_SCALAR defined) it is a 16-byte aligned array and every
// routine runs lane by lane through the oSimdLane forms below. The vector
// forms agree with the lane forms to within 2 units in the last place
// (bit for bit except where the processor's reciprocal square-root estimate
// differs from an exact one).

#if defined(__SSE2__) && !defined(oSIMD_FORCE_SCALAR)
#include <emmintrin.h>
#define oSIMD_SSE 1
using oSimd4f = __m128;  ///< four float lanes
using oSimd4u = __m128i; ///< four unsigned 32-bit lanes (also masks)
#else
#define oSIMD_SSE 0
struct alignas(16) oSimd4f
{
    float m_af[4];
};
struct alignas(16) oSimd4u
{
    uint32_t m_au[4];
};
#endif

// Lane access, lane 0 first.
oSimd4f oSimdSet(float a_f0, float a_f1, float a_f2, float a_f3);
oSimd4u oSimdSetU(uint32_t a_u0, uint32_t a_u1, uint32_t a_u2, uint32_t a_u3);
float oSimdLaneOf(const oSimd4f& a_v, int a_iLane);
uint32_t oSimdLaneOf(const oSimd4u& a_v, int a_iLane);

// Random generator: Marsaglia's xorshift128 on each lane, in process-wide
// state that starts with lane i of x, y, z and w all holding the i-th of
// 123456789, 362436069, 521288629, 88675123. Not locked: draw from one thread
// only, or serialise the draws.

// One generator step; returns the new w.
oSimd4u oSimdRandomBits();
// x, y, z and w all become the seed.
void oSimdSeedRandom(const oSimd4u& a_vSeed);
// Per lane a value in [0, 1): 23 random mantissa bits under the exponent of
// 1.0, minus 1.
oSimd4f oSimdRandom01();
// oSimdRandom01() * v.
oSimd4f oSimdRandomScale(const oSimd4f& a_v);
// a + oSimdRandom01() * (b - a).
oSimd4f oSimdRandomLerp(const oSimd4f& a_vA, const oSimd4f& a_vB);
// A unit direction in lanes 0..2 (a normalised point of the cube, not
// uniform on the sphere) and a random value in (-1, 1] in lane 3.
oSimd4f oSimdRandomDirection();

// e^x per lane. Inputs above 88.3762626647949 give +infinity, below its
// negative 0; NaN stays NaN.
oSimd4f oSimdExp(const oSimd4f& a_vX);
// ln x per lane. Lanes <= 0 (and NaN lanes) give a NaN with all bits set;
// +infinity stays +infinity; denormals are read as the smallest normal.
oSimd4f oSimdLog(const oSimd4f& a_vX);
// Sine and cosine of radians per lane, accurate for |x| up to about 8192.
oSimd4f oSimdSin(const oSimd4f& a_vX);
oSimd4f oSimdCos(const oSimd4f& a_vX);
void oSimdSinCos(const oSimd4f& a_vX, oSimd4f& a_rvSin, oSimd4f& a_rvCos);
// Lane i all ones when byte i is non-zero, else all zeros.
oSimd4u oSimdMaskFromBools(const uint8_t a_au8Bools[4]);

// The one-lane forms of the same algorithms: the scalar fallback, and the
// reference the vector forms are checked against.
namespace oSimdLane
{
float Exp(float a_fX);
float Log(float a_fX);
void SinCos(float a_fX, float& a_rfSin, float& a_rfCos);
} // namespace oSimdLane
