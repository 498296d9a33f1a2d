/*
 * Implements scalar maths for angles, blending, envelopes, wrapping, rounding and float exponents.
 * The functions keep no state between calls. The angle functions correct by a single turn, so they
 * rely on inputs that are already close to the normal range. The two bit-copy helpers serve the
 * exponent functions near the end.
 */
#include "Kernel/Math/oScalar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
inline float FromBits(uint32_t a_uBits)
{
    // Copying the bytes reads the bit pattern without breaking the aliasing rules, as a pointer
    // cast would.
    float f;
    std::memcpy(&f, &a_uBits, 4);
    return f;
}

inline uint32_t ToBits(float a_f)
{
    uint32_t u;
    std::memcpy(&u, &a_f, 4);
    return u;
}
} // namespace

float oWrapAngle(float a_fX)
{
    // Only one turn is removed, so x must lie within [-3pi, 3pi) to end up in range: 10 gives
    // 3.717, still above pi.
    if (a_fX >= oPI)
        return a_fX - oTWO_PI;
    if (a_fX < -oPI)
        return a_fX + oTWO_PI;
    return a_fX;
}

float oAngleDifference(float a_fA, float a_fB)
{
    const float fD = a_fA - a_fB;
    // For two normalised angles the raw difference stays within one turn, so one step is enough: 3
    // - (-3) = 6 becomes -0.283.
    if (fD < -oPI)
        return fD + oTWO_PI;
    if (fD >= oPI)
        return fD - oTWO_PI;
    return fD;
}

float oAngleDistance(float a_fA, float a_fB)
{
    const float fD = std::fabs(a_fB - a_fA);
    return (fD >= oPI) ? oTWO_PI - fD : fD;
}

bool oAnglesWithin(float a_fA, float a_fB, float a_fTolerance)
{
    const float fD = std::fabs(a_fA - a_fB);
    // The second bound handles the seam: 3.1 and -3.1 differ by 6.2, which is above 2pi - 0.1 =
    // 6.183, so they match at tolerance 0.1.
    return !(a_fTolerance < fD && fD < oTWO_PI - a_fTolerance);
}

float oLerpAngle(float a_fA, float a_fB, float a_fT)
{
    // The lower angle is lifted by a turn when the gap exceeds pi. From 3 to -3, b becomes 3.283;
    // at t = 0.75 the blend is 3.212, which wraps to -3.071.
    if (a_fA > a_fB + oPI)
        a_fB += oTWO_PI;
    else if (a_fB > a_fA + oPI)
        a_fA += oTWO_PI;
    float fV = a_fA * (1.0f - a_fT) + a_fB * a_fT;
    if (fV >= oPI)
        fV -= oTWO_PI;
    else if (fV < -oPI)
        fV += oTWO_PI;
    return std::clamp(fV, -oPI, oPI);
}

float oBilinear(float a_fQ00, float a_fQ10, float a_fQ01, float a_fQ11, float a_fS, float a_fT)
{
    return (a_fQ00 * (1.0f - a_fS) + a_fQ10 * a_fS) * (1.0f - a_fT) + (a_fQ01 * (1.0f - a_fS) + a_fQ11 * a_fS) * a_fT;
}

float oMoveTowards(float a_fValue, float a_fTarget, float a_fRate, float a_fDt, float a_fSnap)
{
    // A rate of 0 means jump to the target, not stand still. Otherwise rate * dt is the blend
    // share and must not exceed 1, or the result passes the target.
    if (a_fRate == 0.0f || std::fabs(a_fValue - a_fTarget) < a_fSnap)
        return a_fTarget;
    return a_fValue * (1.0f - a_fRate * a_fDt) + a_fTarget * a_fRate * a_fDt;
}

float oTrapezoid(float a_fX, float a_fT0, float a_fT1, float a_fT2, float a_fT3, float a_fOutside, float a_fInside)
{
    if (a_fX <= a_fT0 || a_fX >= a_fT3)
        return a_fOutside;
    // With t0 == t1 this divides by zero, but for ramps that don't overlap the value is then not
    // returned: x > t0 already fails the x <= t1 test. The same holds for the fall when t2 == t3.
    const float fRise = a_fOutside + (a_fInside - a_fOutside) * (a_fX - a_fT0) / (a_fT1 - a_fT0);
    const float fFall = a_fInside + (a_fOutside - a_fInside) * (a_fX - a_fT2) / (a_fT3 - a_fT2);
    // For t = 0, 3, 1, 4 with outside 0 and inside 1, x = 3 has rise 1 and fall 1/3, so 1/3 is
    // returned.
    if (a_fT1 > a_fT2)
        return std::min(fRise, fFall);
    if (a_fX <= a_fT1)
        return fRise;
    if (a_fX < a_fT2)
        return a_fInside;
    return fFall;
}

float oCosinePulse(float a_fX, float a_fPeriod, float a_fAmplitude)
{
    if (a_fX < 0.0f || a_fX > a_fPeriod)
        return 0.0f;
    // Both ends of the period return the full amplitude and the middle returns its negative.
    return a_fAmplitude * std::cos(oTWO_PI * a_fX / a_fPeriod);
}

float oCosinePulse(float a_fX, float a_fPeriod)
{
    return oCosinePulse(a_fX, a_fPeriod, 1.0f);
}

float oGaussian(float a_fX, float a_fMean, float a_fDeviation)
{
    const float fD = a_fX - a_fMean;
    const float fVar2 = 2.0f * a_fDeviation * a_fDeviation;
    // The root of pi * 2 d^2 is the usual d * sqrt(2pi); the peak for deviation 1 is about 0.399.
    // The deviation must not be 0.
    return std::exp(-(fD * fD) / fVar2) / std::sqrt(oPI * fVar2);
}

float oWrapIntoRange(float a_fX, float a_fPeriod, float a_fStart, int32_t& a_riTurns)
{
    // A value far from the range would take unbounded steps; whole periods are
    // then removed at once, which also keeps the turn count right.
    if (!(a_fPeriod > 0.0f) || !std::isfinite(a_fX) || !std::isfinite(a_fStart))
        return a_fX;
    const float fEnd = a_fStart + a_fPeriod;
    // The bulk step takes exactly the periods the single steps below would:
    // the fewest that bring x to the range, so an exact multiple lands on the
    // bound it comes from (x > end stops at end, x < start at start).
    double dPeriods = 0.0;
    // For x = 1000, period 10 and start 0, the end is 10 and ceil(990 / 10) = 99 periods come off,
    // leaving 10 and a count of -99.
    if (a_fX > fEnd)
        dPeriods = -std::ceil((double(a_fX) - double(fEnd)) / double(a_fPeriod));
    else if (a_fX < a_fStart)
        dPeriods = std::ceil((double(a_fStart) - double(a_fX)) / double(a_fPeriod));
    if (std::fabs(dPeriods) > 64.0)
    {
        a_fX = float(double(a_fX) + dPeriods * double(a_fPeriod));
        // The clamp keeps the conversion to int32_t defined for huge period counts.
        a_riTurns += int32_t(std::clamp(dPeriods, -2.0e9, 2.0e9));
    }
    // The cap ends the loop when the period is too small to change x at its float precision. It
    // leaves room for the 64 periods that skip the bulk step.
    for (int i = 0; i < 130 && a_fX < a_fStart; ++i)
    {
        a_fX += a_fPeriod;
        ++a_riTurns;
    }
    for (int i = 0; i < 130 && a_fX > fEnd; ++i)
    {
        a_fX -= a_fPeriod;
        --a_riTurns;
    }
    return a_fX;
}

float oWrapIntoRange(float a_fX, float a_fPeriod, float a_fStart)
{
    int32_t iTurns = 0;
    return oWrapIntoRange(a_fX, a_fPeriod, a_fStart, iTurns);
}

float oPowInt(int32_t a_iN, float a_fX)
{
    if (a_iN == 2)
        return a_fX * a_fX;
    return std::pow(a_fX, float(a_iN));
}

float oSign(float a_fX)
{
    return a_fX >= 0.0f ? 1.0f : -1.0f;
}

float oInvSqrt(float a_fX)
{
    return 1.0f / std::sqrt(a_fX);
}

float oClampSymmetric(float a_fX, float a_fB)
{
    if (a_fX < -a_fB)
        return -a_fB;
    if (a_fX > a_fB)
        return a_fB;
    return a_fX;
}

float oAdvanceNormalizedTime(float a_fTime, float a_fStep)
{
    // fmod keeps the sign of its first argument: 0.2 - 0.5 leaves -0.3, lifted to 0.7.
    float fTime = std::fmod(a_fTime + a_fStep, 1.0f);
    if (fTime < 0.0f)
        fTime += 1.0f;
    // A tiny negative remainder lifted by 1 rounds to 1 itself.
    return fTime < 1.0f ? fTime : 0.0f;
}

float oClamp01(float a_fX)
{
    // Written so that NaN fails the first test: it gives 0, never itself.
    if (!(a_fX > 0.0f))
        return 0.0f;
    if (a_fX > 1.0f)
        return 1.0f;
    return a_fX;
}

bool oIsNotTiny(float a_fX)
{
    return std::fabs(a_fX) >= 1e-7f;
}

float oCopySign(float a_fA, float a_fB)
{
    return ((a_fA >= 0.0f) != (a_fB >= 0.0f)) ? -a_fA : a_fA;
}

float oDeadZone(float a_fA, float a_fB)
{
    // Values outside the zone aren't shifted: 0.3 with a zone of 0.25 stays 0.3.
    return std::fabs(a_fA) <= a_fB ? 0.0f : a_fA;
}

float oExp2Bits(int32_t a_iN)
{
    // The limit keeps the exponent out of the sign bit. n = 0 gives a float just above 2^-14; n >=
    // 142 gives field 255, which with a non-zero mantissa is NaN.
    const int32_t iExp = std::clamp(a_iN + 113, 0, 255);
    return FromBits((uint32_t(iExp) << 23) | 1u);
}

float oExponentRebias(float a_fX)
{
    // The mask drops the sign, so x and -x give the same result. For 1.0 the field is 127, which
    // becomes 113.
    const uint32_t uExp = (ToBits(a_fX) >> 23) & 0xFFu;
    if (uExp > 14)
        return FromBits(((uExp - 14) << 23) | 1u);
    return FromBits(1u);
}

float oRoundToStep(float a_fX, float a_fStep)
{
    // 0.4 with step 0.25 gives 1.6, which rounds to 2 steps, or 0.5. The step must not be 0.
    const float fC = a_fX / a_fStep;
    const float fFloor = std::floor(fC);
    return (fC - fFloor < 0.5f) ? fFloor * a_fStep : std::ceil(fC) * a_fStep;
}

float oRoundToDecimals(int32_t a_iN, float a_fX)
{
    static const float s_afPow[6] = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 100000.0f};
    static const float s_afInv[6] = {1.0f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f};
    // The clamp also keeps the index inside both tables.
    const int32_t n = std::clamp(a_iN, 0, 5);
    const float fB = a_fX * s_afPow[n];
    const float fFloor = std::floor(fB);
    const float fR = (fB - fFloor < 0.5f) ? fFloor : std::ceil(fB);
    return fR * s_afInv[n];
}

float oApproachComponent(float a_fCurrent, float a_fTarget, float a_fWeight, float a_fFactor, float a_fSnap)
{
    if (a_fWeight == 0.0f || std::fabs(a_fCurrent - a_fTarget) < a_fSnap)
        return a_fTarget;
    // A weight of 0.5 and a factor of 0.5 move the value a quarter of the way to the target.
    const float fK = a_fWeight * a_fFactor;
    return a_fTarget * fK + (1.0f - fK) * a_fCurrent;
}
