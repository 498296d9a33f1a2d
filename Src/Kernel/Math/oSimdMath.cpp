/*
 * Computes exponential, logarithm, sine, cosine and random numbers for four floats at a time. With
 * oSIMD_SSE set it uses SSE instructions; otherwise it loops over the lanes and calls the one-lane
 * forms. Both paths share the constants and follow the same reduction and polynomial steps, so a
 * change to one belongs in the other too. The random functions all advance one global state
 * without a lock, so the order of calls decides which values a caller gets.
 */
#include "Kernel/Math/oSimdMath.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
// Cephes single-precision constants.
constexpr float g_fExpHi = 88.3762626647949f;
constexpr float g_fExpLo = -88.3762626647949f;
constexpr float g_fLog2e = 1.44269504088896341f;
// ln 2 is split in two: this part has few significant bits, so its product with a small integer is
// exact, and the next constant adds the remainder. Their sum is 0.69314718.
constexpr float g_fExpC1 = 0.693359375f;
constexpr float g_fExpC2 = -2.12194440e-4f;
constexpr float g_afExpP[6] = {1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f,
                               4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f};
constexpr float g_fMinNorm = 1.17549435e-38f;
constexpr float g_fSqrtHalf = 0.707106781186547524f;
// Coefficients run from the highest power down, as the Horner loops expect.
constexpr float g_afLogP[9] = {7.0376836292e-2f,  -1.1514610310e-1f, 1.1676998740e-1f,
                               -1.2420140846e-1f, 1.4249322787e-1f,  -1.6668057665e-1f,
                               2.0000714765e-1f,  -2.4999993993e-1f, 3.3333331174e-1f};
// The same split of ln 2 as for the exponential, small part first.
constexpr float g_fLogQ1 = -2.12194440e-4f;
constexpr float g_fLogQ2 = 0.693359375f;
constexpr float g_fFourOverPi = 1.27323954473516f;
// These three add up to -pi / 4. Subtracting them one after another keeps digits that a single
// rounded constant would lose.
constexpr float g_fDP1 = -0.78515625f;
constexpr float g_fDP2 = -2.4187564849853515625e-4f;
constexpr float g_fDP3 = -3.77489497744594108e-8f;
constexpr float g_afSinP[3] = {-1.9515295891e-4f, 8.3321608736e-3f, -1.6666654611e-1f};
constexpr float g_afCosP[3] = {2.443315711809948e-5f, -1.388731625493765e-3f, 4.166664568298827e-2f};

inline uint32_t Bits(float a_f)
{
    uint32_t u;
    std::memcpy(&u, &a_f, 4);
    return u;
}

inline float SimdFromBits(uint32_t a_u)
{
    float f;
    std::memcpy(&f, &a_u, 4);
    return f;
}

// The processor's float-to-int truncation: out-of-range values give
// 0x80000000 instead of undefined behaviour.
inline int32_t Truncate(float a_f)
{
    if (!(a_f > -2147483648.0f && a_f < 2147483648.0f))
        return INT32_MIN;
    return int32_t(a_f);
}

// 2^n for n in -127..128, as two in-range factors so neither end overflows.
inline float Pow2Halves(int32_t a_iN, float a_fY)
{
    // A single factor fails at the ends: n = 128 would need exponent field 255, which is infinity,
    // and n = -127 field 0, which is zero. Halves such as 64 and 64, or -63 and -64, both have
    // normal fields.
    const int32_t n1 = a_iN / 2;
    const int32_t n2 = a_iN - n1;
    return a_fY * SimdFromBits(uint32_t(n1 + 127) << 23) * SimdFromBits(uint32_t(n2 + 127) << 23);
}

// Four independent xorshift generators of 128 bits each. Index i of the four arrays together forms
// the state of lane i.
struct oSXorShiftState
{
    uint32_t m_auX[4], m_auY[4], m_auZ[4], m_auW[4];
};

// Each lane starts with its four words equal, but the lanes differ from one another. This is the
// state that oSimdSeedRandom would set from these four numbers.
oSXorShiftState g_oRandom = {{123456789u, 362436069u, 521288629u, 88675123u},
                             {123456789u, 362436069u, 521288629u, 88675123u},
                             {123456789u, 362436069u, 521288629u, 88675123u},
                             {123456789u, 362436069u, 521288629u, 88675123u}};
} // namespace

// ---------------------------------------------------------------------------
// One-lane forms.

float oSimdLane::Exp(float a_fX)
{
    // NaN has to leave first, because it would fail both range tests below and reach the integer
    // conversion.
    if (a_fX != a_fX)
        return a_fX;
    // The two limits keep n within the range that Pow2Halves can build.
    if (a_fX > g_fExpHi)
        return std::numeric_limits<float>::infinity();
    if (a_fX < g_fExpLo)
        return 0.0f;
    // n is x / ln 2 rounded to the nearest integer, found as the floor of the value plus 0.5.
    // Truncation goes toward zero, so negative values can come out one too high. For x = -1 the
    // value is -0.943, truncated to 0 and corrected to -1.
    const float fFx = a_fX * g_fLog2e + 0.5f;
    int32_t n = Truncate(fFx);
    if (float(n) > fFx)
        --n;
    const float fN = float(n);
    // The remainder stays within about half of ln 2 either side of 0, where the short polynomial
    // is accurate. For x = -1, g is -0.307 and e^g is 0.736, which 2^-1 scales to 0.368.
    const float g = a_fX - fN * g_fExpC1 - fN * g_fExpC2;
    float p = g_afExpP[0];
    for (int i = 1; i < 6; ++i)
        p = p * g + g_afExpP[i];
    // This is 1 + g + g^2 p, with the small terms summed before the 1 so that fewer of their
    // digits are lost.
    const float y = p * (g * g) + g + 1.0f;
    return Pow2Halves(n, y);
}

float oSimdLane::Log(float a_fX)
{
    // Written as a negated test so that NaN is caught along with zero and negatives. All three
    // return the all-ones pattern, a NaN; zero doesn't give minus infinity.
    if (!(a_fX > 0.0f))
        return SimdFromBits(0xFFFFFFFFu);
    if (a_fX == std::numeric_limits<float>::infinity())
        return a_fX;
    // A denormal has no implicit leading bit, so the exponent split below would misread it. It is
    // treated as the smallest normal float, whose logarithm is about -87.34.
    if (a_fX < g_fMinNorm)
        a_fX = g_fMinNorm;
    const uint32_t u = Bits(a_fX);
    // Splits x into m * 2^e with m in [0.5, 1), by replacing the exponent field with that of 0.5.
    // For x = 8 this gives e = 4 and m = 0.5.
    float e = float(int32_t(u >> 23) - 127) + 1.0f;
    float m = SimdFromBits((u & 0x807FFFFFu) | 0x3F000000u);
    // Doubling a low m and lowering e keeps the polynomial's argument between about -0.293 and
    // 0.414, around 0. For x = 8, e becomes 3 and m becomes 0, so the result is 3 ln 2 = 2.079.
    if (m < g_fSqrtHalf)
    {
        e -= 1.0f;
        m = m - 1.0f + m;
    }
    else
    {
        m = m - 1.0f;
    }
    // ln(1 + m) is built as m - m^2 / 2 + m^3 P(m). The small part of e ln 2 joins the small
    // terms, and the large part is added last to limit rounding loss.
    const float z = m * m;
    float y = g_afLogP[0];
    for (int i = 1; i < 9; ++i)
        y = y * m + g_afLogP[i];
    y = y * m * z;
    y += e * g_fLogQ1;
    y -= z * 0.5f;
    return m + y + e * g_fLogQ2;
}

void oSimdLane::SinCos(float a_fX, float& a_rfSin, float& a_rfCos)
{
    // The sign is taken off and the work done on |x|: sine gets it back at the end, while cosine
    // is even and ignores it.
    const uint32_t uSignIn = Bits(a_fX) & 0x80000000u;
    const float x = SimdFromBits(Bits(a_fX) & 0x7FFFFFFFu);
    // j counts eighths of a turn, rounded up to an even number, which leaves r within about pi / 4
    // of 0. For x = 2, the product 2.546 truncates to 2, j stays 2 and r is 0.429.
    int32_t j = Truncate(x * g_fFourOverPi);
    j = int32_t((uint32_t(j) + 1u) & ~1u);
    const float fJ = float(j);
    // The products with j are exact only while j is small, so accuracy falls as |x| grows.
    const float r = ((x + fJ * g_fDP1) + fJ * g_fDP2) + fJ * g_fDP3;
    const float z = r * r;
    const float fCosPoly = ((g_afCosP[0] * z + g_afCosP[1]) * z + g_afCosP[2]) * z * z - 0.5f * z + 1.0f;
    const float fSinPoly = ((g_afSinP[0] * z + g_afSinP[1]) * z + g_afSinP[2]) * z * r + r;

    // Bit 2 of j marks the second half of the turn, where sine is negative; the shift by 29 moves
    // it to the sign bit. Bit 1 marks the quarters where sine follows the cosine polynomial.
    const uint32_t uSinSign = uSignIn ^ ((uint32_t(j) & 4u) << 29);
    const float fSin = (uint32_t(j) & 2u) ? fCosPoly : fSinPoly;
    a_rfSin = SimdFromBits(Bits(fSin) ^ uSinSign);

    // Cosine is sine a quarter turn on, hence the offset of 2 and the inverted sign test. Unsigned
    // arithmetic lets j = 0 wrap with the right low bits. For x = 2 the offset value is 0, which
    // picks the sine polynomial with a minus sign: -0.416.
    const uint32_t uJ2 = uint32_t(j) - 2u;
    const uint32_t uCosSign = (~uJ2 & 4u) << 29;
    const float fCos = (uJ2 & 2u) ? fCosPoly : fSinPoly;
    a_rfCos = SimdFromBits(Bits(fCos) ^ uCosSign);
}

// ---------------------------------------------------------------------------
// Four-lane forms.

#if oSIMD_SSE

namespace
{
// Picks bit by bit, so mask lanes must be all ones or all zeros, as the compare instructions
// produce.
inline __m128 Select(__m128 a_vMask, __m128 a_vIfSet, __m128 a_vIfClear)
{
    return _mm_or_ps(_mm_and_ps(a_vMask, a_vIfSet), _mm_andnot_ps(a_vMask, a_vIfClear));
}

inline __m128 Splat(float a_f)
{
    return _mm_set1_ps(a_f);
}

inline __m128 Pow2HalvesV(__m128i a_viN, __m128 a_vY)
{
    // n / 2 rounded toward zero, as in the lane form.
    const __m128i viSign = _mm_srli_epi32(a_viN, 31);
    // An arithmetic shift alone rounds down. Adding the sign bit first turns -127 into -126 and
    // then -63, where the bare shift would give -64.
    const __m128i viN1 = _mm_srai_epi32(_mm_add_epi32(a_viN, viSign), 1);
    const __m128i viN2 = _mm_sub_epi32(a_viN, viN1);
    const __m128i vi127 = _mm_set1_epi32(127);
    const __m128 vP1 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(viN1, vi127), 23));
    const __m128 vP2 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(viN2, vi127), 23));
    return _mm_mul_ps(_mm_mul_ps(a_vY, vP1), vP2);
}

// Four-lane counterpart of oSimdLane::SinCos. Either output pointer may be null, and that result's
// selection is then skipped; both polynomials are computed regardless, since lanes can need
// different ones.
void SinCosV(__m128 a_vX, __m128* a_pvSin, __m128* a_pvCos)
{
    const __m128 vSignMask = _mm_castsi128_ps(_mm_set1_epi32(int32_t(0x80000000u)));
    __m128 vSignIn = _mm_and_ps(a_vX, vSignMask);
    const __m128 x = _mm_andnot_ps(vSignMask, a_vX);
    // This conversion gives 0x80000000 for out-of-range lanes, the value Truncate reproduces.
    __m128i viJ = _mm_cvttps_epi32(_mm_mul_ps(x, Splat(g_fFourOverPi)));
    viJ = _mm_and_si128(_mm_add_epi32(viJ, _mm_set1_epi32(1)), _mm_set1_epi32(~1));
    const __m128 vJ = _mm_cvtepi32_ps(viJ);
    __m128 r = _mm_add_ps(x, _mm_mul_ps(vJ, Splat(g_fDP1)));
    r = _mm_add_ps(r, _mm_mul_ps(vJ, Splat(g_fDP2)));
    r = _mm_add_ps(r, _mm_mul_ps(vJ, Splat(g_fDP3)));
    const __m128 z = _mm_mul_ps(r, r);

    __m128 vCosPoly = _mm_add_ps(_mm_mul_ps(Splat(g_afCosP[0]), z), Splat(g_afCosP[1]));
    vCosPoly = _mm_add_ps(_mm_mul_ps(vCosPoly, z), Splat(g_afCosP[2]));
    vCosPoly = _mm_mul_ps(_mm_mul_ps(vCosPoly, z), z);
    vCosPoly = _mm_sub_ps(vCosPoly, _mm_mul_ps(Splat(0.5f), z));
    vCosPoly = _mm_add_ps(vCosPoly, Splat(1.0f));

    __m128 vSinPoly = _mm_add_ps(_mm_mul_ps(Splat(g_afSinP[0]), z), Splat(g_afSinP[1]));
    vSinPoly = _mm_add_ps(_mm_mul_ps(vSinPoly, z), Splat(g_afSinP[2]));
    vSinPoly = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(vSinPoly, z), r), r);

    const __m128i viFour = _mm_set1_epi32(4);
    const __m128i viTwo = _mm_set1_epi32(2);
    const __m128i viZero = _mm_setzero_si128();
    if (a_pvSin)
    {
        const __m128 vSign = _mm_xor_ps(vSignIn, _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(viJ, viFour), 29)));
        // The integer compare yields an all-ones lane where bit 1 of j is clear, which is the mask
        // form Select needs.
        const __m128 vUseSin = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(viJ, viTwo), viZero));
        *a_pvSin = _mm_xor_ps(Select(vUseSin, vSinPoly, vCosPoly), vSign);
    }
    if (a_pvCos)
    {
        const __m128i viJ2 = _mm_sub_epi32(viJ, viTwo);
        // andnot inverts its first operand, so this is ~(j - 2) & 4, as in the lane form.
        const __m128 vSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_andnot_si128(viJ2, viFour), 29));
        const __m128 vUseSin = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(viJ2, viTwo), viZero));
        *a_pvCos = _mm_xor_ps(Select(vUseSin, vSinPoly, vCosPoly), vSign);
    }
}
} // namespace

oSimd4f oSimdSet(float a_f0, float a_f1, float a_f2, float a_f3)
{
    // The setr form puts the first argument in lane 0; the plain set form would reverse the order.
    return _mm_setr_ps(a_f0, a_f1, a_f2, a_f3);
}

oSimd4u oSimdSetU(uint32_t a_u0, uint32_t a_u1, uint32_t a_u2, uint32_t a_u3)
{
    return _mm_setr_epi32(int32_t(a_u0), int32_t(a_u1), int32_t(a_u2), int32_t(a_u3));
}

float oSimdLaneOf(const oSimd4f& a_v, int a_iLane)
{
    // _mm_store_ps requires 16-byte alignment.
    alignas(16) float af[4];
    _mm_store_ps(af, a_v);
    // The mask wraps the index instead of checking it: 5 reads lane 1 and -1 reads lane 3.
    return af[a_iLane & 3];
}

uint32_t oSimdLaneOf(const oSimd4u& a_v, int a_iLane)
{
    alignas(16) uint32_t au[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(au), a_v);
    return au[a_iLane & 3];
}

oSimd4u oSimdRandomBits()
{
    // Unaligned access is needed because the state holds plain uint32_t arrays, which promise only
    // 4-byte alignment.
    auto Load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto Store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const __m128i x = Load(g_oRandom.m_auX);
    const __m128i w = Load(g_oRandom.m_auW);
    const __m128i t = _mm_xor_si128(x, _mm_slli_epi32(x, 11));
    const __m128i wNew =
        _mm_xor_si128(_mm_xor_si128(w, _mm_srli_epi32(w, 19)), _mm_xor_si128(t, _mm_srli_epi32(t, 8)));
    // The words move down one place, and the order matters: each is copied before it is
    // overwritten. The old w was loaded beforehand, so it is still available for Z.
    Store(g_oRandom.m_auX, Load(g_oRandom.m_auY));
    Store(g_oRandom.m_auY, Load(g_oRandom.m_auZ));
    Store(g_oRandom.m_auZ, w);
    Store(g_oRandom.m_auW, wNew);
    return wNew;
}

void oSimdSeedRandom(const oSimd4u& a_vSeed)
{
    // All four words of a lane take that lane's seed. A seed of 0 would leave the lane returning 0
    // forever, since xorshift can't leave the zero state. Lanes with equal seeds produce equal
    // sequences. Small seeds start with small numbers: seed 1 first draws 2056, which
    // oSimdRandom01 turns into about 0.000245.
    for (uint32_t* p : {g_oRandom.m_auX, g_oRandom.m_auY, g_oRandom.m_auZ, g_oRandom.m_auW})
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a_vSeed);
}

oSimd4f oSimdRandom01()
{
    // The low 23 bits become the mantissa of a float with the exponent of 1, giving a value in [1,
    // 2). Subtracting 1 moves it to [0, 1) in steps of 2^-23, so 1 itself is never returned.
    const __m128i vBits = _mm_or_si128(_mm_and_si128(oSimdRandomBits(), _mm_set1_epi32(0x007FFFFF)),
                                       _mm_set1_epi32(0x3F800000));
    return _mm_sub_ps(_mm_castsi128_ps(vBits), Splat(1.0f));
}

oSimd4f oSimdRandomScale(const oSimd4f& a_v)
{
    return _mm_mul_ps(oSimdRandom01(), a_v);
}

oSimd4f oSimdRandomLerp(const oSimd4f& a_vA, const oSimd4f& a_vB)
{
    // Each lane has its own blend factor, so the result isn't confined to the line between a and
    // b.
    return _mm_add_ps(a_vA, _mm_mul_ps(oSimdRandom01(), _mm_sub_ps(a_vB, a_vA)));
}

oSimd4f oSimdRandomDirection()
{
    // Maps [0, 1) to (-1, 1]. The first three lanes form a point in a cube that is then scaled to
    // length 1, so directions toward the cube's corners come up more often.
    const __m128 r = _mm_sub_ps(Splat(1.0f), _mm_mul_ps(Splat(2.0f), oSimdRandom01()));
    alignas(16) float af[4];
    _mm_store_ps(af, r);
    const float s = af[0] * af[0] + af[1] * af[1] + af[2] * af[2];
    const __m128 vS = _mm_set_ss(s);
    // The instruction returns only an estimate, good to about 12 bits; the Newton step roughly
    // doubles that.
    const __m128 h = _mm_rsqrt_ss(vS);
    // One Newton step: h' = 0.5 h (3 - s h^2).
    const __m128 h2 = _mm_mul_ss(_mm_mul_ss(Splat(0.5f), h),
                                 _mm_sub_ss(Splat(3.0f), _mm_mul_ss(vS, _mm_mul_ss(h, h))));
    const float fH = _mm_cvtss_f32(h2);
    // Lane 3 isn't part of the length and keeps its unscaled random value, so callers shouldn't
    // expect 0 or 1 there.
    return _mm_setr_ps(af[0] * fH, af[1] * fH, af[2] * fH, af[3]);
}

oSimd4f oSimdExp(const oSimd4f& a_vX)
{
    const __m128 vHi = Splat(g_fExpHi), vLo = Splat(g_fExpLo);
    // Clamping keeps the integer conversion in range for every lane. A NaN lane becomes the upper
    // limit here, because min returns its second operand for NaN.
    const __m128 x = _mm_max_ps(_mm_min_ps(a_vX, vHi), vLo);
    const __m128 vFx = _mm_add_ps(_mm_mul_ps(x, Splat(g_fLog2e)), Splat(0.5f));
    __m128i viN = _mm_cvttps_epi32(vFx);
    // Truncation rounded up where the float of n exceeds the value: take one off.
    const __m128 vRoundedUp = _mm_cmpgt_ps(_mm_cvtepi32_ps(viN), vFx);
    viN = _mm_add_epi32(viN, _mm_castps_si128(vRoundedUp)); // mask is -1
    const __m128 vN = _mm_cvtepi32_ps(viN);
    const __m128 g = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(vN, Splat(g_fExpC1))), _mm_mul_ps(vN, Splat(g_fExpC2)));
    __m128 p = Splat(g_afExpP[0]);
    for (int i = 1; i < 6; ++i)
        p = _mm_add_ps(_mm_mul_ps(p, g), Splat(g_afExpP[i]));
    const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p, _mm_mul_ps(g, g)), g), Splat(1.0f));
    __m128 vResult = Pow2HalvesV(viN, y);
    // There is no early exit per lane, so special cases are patched in afterwards, tested on the
    // original input rather than the clamped one.
    vResult = Select(_mm_cmpgt_ps(a_vX, vHi), Splat(std::numeric_limits<float>::infinity()), vResult);
    vResult = Select(_mm_cmplt_ps(a_vX, vLo), _mm_setzero_ps(), vResult);
    return Select(_mm_cmpunord_ps(a_vX, a_vX), a_vX, vResult);
}

oSimd4f oSimdLog(const oSimd4f& a_vX)
{
    // Lanes that are zero, negative or NaN are recorded now, because the max below replaces them
    // with an ordinary number.
    const __m128 vInvalid = _mm_or_ps(_mm_cmple_ps(a_vX, _mm_setzero_ps()), _mm_cmpunord_ps(a_vX, a_vX));
    const __m128 vInf = Splat(std::numeric_limits<float>::infinity());
    const __m128 vIsInf = _mm_cmpeq_ps(a_vX, vInf);
    const __m128 x = _mm_max_ps(a_vX, Splat(g_fMinNorm));
    const __m128i viBits = _mm_castps_si128(x);
    __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(viBits, 23), _mm_set1_epi32(127)));
    e = _mm_add_ps(e, Splat(1.0f));
    __m128 m = _mm_castsi128_ps(
        _mm_or_si128(_mm_and_si128(viBits, _mm_set1_epi32(int32_t(0x807FFFFFu))), _mm_set1_epi32(0x3F000000)));
    const __m128 vLow = _mm_cmplt_ps(m, Splat(g_fSqrtHalf));
    // Branch-free form of the lane version's two cases: m is kept only in low lanes and added back
    // after the 1 is subtracted, giving 2m - 1 there and m - 1 elsewhere.
    const __m128 vTmp = _mm_and_ps(m, vLow);
    m = _mm_sub_ps(m, Splat(1.0f));
    e = _mm_sub_ps(e, _mm_and_ps(Splat(1.0f), vLow));
    m = _mm_add_ps(m, vTmp);
    const __m128 z = _mm_mul_ps(m, m);
    __m128 y = Splat(g_afLogP[0]);
    for (int i = 1; i < 9; ++i)
        y = _mm_add_ps(_mm_mul_ps(y, m), Splat(g_afLogP[i]));
    y = _mm_mul_ps(_mm_mul_ps(y, m), z);
    y = _mm_add_ps(y, _mm_mul_ps(e, Splat(g_fLogQ1)));
    y = _mm_sub_ps(y, _mm_mul_ps(z, Splat(0.5f)));
    __m128 vResult = _mm_add_ps(_mm_add_ps(m, y), _mm_mul_ps(e, Splat(g_fLogQ2)));
    vResult = Select(vIsInf, vInf, vResult);
    // ORing in the mask sets every bit of an invalid lane, the same NaN pattern that
    // oSimdLane::Log returns.
    return _mm_or_ps(vResult, vInvalid);
}

oSimd4f oSimdSin(const oSimd4f& a_vX)
{
    __m128 vSin;
    SinCosV(a_vX, &vSin, nullptr);
    return vSin;
}

oSimd4f oSimdCos(const oSimd4f& a_vX)
{
    __m128 vCos;
    SinCosV(a_vX, nullptr, &vCos);
    return vCos;
}

void oSimdSinCos(const oSimd4f& a_vX, oSimd4f& a_rvSin, oSimd4f& a_rvCos)
{
    // The input is passed by value, so an output may be the same variable as the input.
    SinCosV(a_vX, &a_rvSin, &a_rvCos);
}

oSimd4u oSimdMaskFromBools(const uint8_t a_au8Bools[4])
{
    const __m128i v = _mm_setr_epi32(a_au8Bools[0], a_au8Bools[1], a_au8Bools[2], a_au8Bools[3]);
    // Comparing with zero and inverting makes any non-zero byte, not just 1, a full mask.
    return _mm_xor_si128(_mm_cmpeq_epi32(v, _mm_setzero_si128()), _mm_set1_epi32(-1));
}

#else // scalar fallback

oSimd4f oSimdSet(float a_f0, float a_f1, float a_f2, float a_f3)
{
    return oSimd4f{{a_f0, a_f1, a_f2, a_f3}};
}

oSimd4u oSimdSetU(uint32_t a_u0, uint32_t a_u1, uint32_t a_u2, uint32_t a_u3)
{
    return oSimd4u{{a_u0, a_u1, a_u2, a_u3}};
}

float oSimdLaneOf(const oSimd4f& a_v, int a_iLane)
{
    return a_v.m_af[a_iLane & 3];
}

uint32_t oSimdLaneOf(const oSimd4u& a_v, int a_iLane)
{
    return a_v.m_au[a_iLane & 3];
}

oSimd4u oSimdRandomBits()
{
    oSimd4u vResult;
    for (int i = 0; i < 4; ++i)
    {
        // The same step as the SSE form on the same state layout, so equal seeds give equal bits
        // on both paths. x and w are read before the shift overwrites them.
        const uint32_t x = g_oRandom.m_auX[i], w = g_oRandom.m_auW[i];
        const uint32_t t = x ^ (x << 11);
        g_oRandom.m_auX[i] = g_oRandom.m_auY[i];
        g_oRandom.m_auY[i] = g_oRandom.m_auZ[i];
        g_oRandom.m_auZ[i] = w;
        g_oRandom.m_auW[i] = w ^ (w >> 19) ^ t ^ (t >> 8);
        vResult.m_au[i] = g_oRandom.m_auW[i];
    }
    return vResult;
}

void oSimdSeedRandom(const oSimd4u& a_vSeed)
{
    for (int i = 0; i < 4; ++i)
        g_oRandom.m_auX[i] = g_oRandom.m_auY[i] = g_oRandom.m_auZ[i] = g_oRandom.m_auW[i] = a_vSeed.m_au[i];
}

oSimd4f oSimdRandom01()
{
    const oSimd4u vBits = oSimdRandomBits();
    oSimd4f v;
    for (int i = 0; i < 4; ++i)
        v.m_af[i] = SimdFromBits((vBits.m_au[i] & 0x007FFFFFu) | 0x3F800000u) - 1.0f;
    return v;
}

oSimd4f oSimdRandomScale(const oSimd4f& a_v)
{
    oSimd4f v = oSimdRandom01();
    for (int i = 0; i < 4; ++i)
        v.m_af[i] *= a_v.m_af[i];
    return v;
}

oSimd4f oSimdRandomLerp(const oSimd4f& a_vA, const oSimd4f& a_vB)
{
    oSimd4f v = oSimdRandom01();
    for (int i = 0; i < 4; ++i)
        v.m_af[i] = a_vA.m_af[i] + v.m_af[i] * (a_vB.m_af[i] - a_vA.m_af[i]);
    return v;
}

oSimd4f oSimdRandomDirection()
{
    oSimd4f r = oSimdRandom01();
    for (int i = 0; i < 4; ++i)
        r.m_af[i] = 1.0f - 2.0f * r.m_af[i];
    const float s = r.m_af[0] * r.m_af[0] + r.m_af[1] * r.m_af[1] + r.m_af[2] * r.m_af[2];
    // The root is already accurate here, so the Newton step, kept as in the SSE form, changes
    // almost nothing. The last bits can still differ from the SSE result.
    const float h = 1.0f / std::sqrt(s);
    const float fH = 0.5f * h * (3.0f - s * h * h);
    return oSimd4f{{r.m_af[0] * fH, r.m_af[1] * fH, r.m_af[2] * fH, r.m_af[3]}};
}

oSimd4f oSimdExp(const oSimd4f& a_vX)
{
    oSimd4f v;
    for (int i = 0; i < 4; ++i)
        v.m_af[i] = oSimdLane::Exp(a_vX.m_af[i]);
    return v;
}

oSimd4f oSimdLog(const oSimd4f& a_vX)
{
    oSimd4f v;
    for (int i = 0; i < 4; ++i)
        v.m_af[i] = oSimdLane::Log(a_vX.m_af[i]);
    return v;
}

oSimd4f oSimdSin(const oSimd4f& a_vX)
{
    oSimd4f v, c;
    // The lane form computes both functions; the cosine is discarded.
    for (int i = 0; i < 4; ++i)
        oSimdLane::SinCos(a_vX.m_af[i], v.m_af[i], c.m_af[i]);
    return v;
}

oSimd4f oSimdCos(const oSimd4f& a_vX)
{
    oSimd4f v, s;
    for (int i = 0; i < 4; ++i)
        oSimdLane::SinCos(a_vX.m_af[i], s.m_af[i], v.m_af[i]);
    return v;
}

void oSimdSinCos(const oSimd4f& a_vX, oSimd4f& a_rvSin, oSimd4f& a_rvCos)
{
    // Each lane is passed by value before its outputs are written, so the input may also serve as
    // one of the outputs.
    for (int i = 0; i < 4; ++i)
        oSimdLane::SinCos(a_vX.m_af[i], a_rvSin.m_af[i], a_rvCos.m_af[i]);
}

oSimd4u oSimdMaskFromBools(const uint8_t a_au8Bools[4])
{
    oSimd4u v;
    for (int i = 0; i < 4; ++i)
        v.m_au[i] = a_au8Bools[i] ? 0xFFFFFFFFu : 0u;
    return v;
}

#endif
