/*
 * Moves, evaluates, interpolates and serializes the keys of a curve. Between two keys the left
 * one's control mode decides the shape: a straight line, a held value, or a cubic Bezier through
 * the left key's out handle and the right key's in handle. Callers give a position along x, not a
 * curve parameter, so the Bezier case first solves the x cubic with oSolveBezierParameter and then
 * evaluates the point there.
 */
#include "Kernel/Math/oCControlPoint.h"

#include "Kernel/Math/oScalar.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Math/oCControlPointCurve.h"

#include <cmath>

namespace
{
// Clamp to [0, 1] that also turns NaN into 0.
inline float Unit(float a_f)
{
    if (!(a_f > 0.0f))
        return 0.0f;
    return a_f < 1.0f ? a_f : 1.0f;
}

inline float Cbrt(float a_f)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
    // and put back: -8 gives -2.
    return a_f < 0.0f ? -std::pow(-a_f, 1.0f / 3.0f) : std::pow(a_f, 1.0f / 3.0f);
}

inline float Lerp(float a_fA, float a_fB, float a_fT)
{
    return a_fA + (a_fB - a_fA) * a_fT;
}

// The point of the cubic Bezier P0..P3 at parameter a_fT.
oCVec2 ControlPointBezierAt(const oCVec2& a_p0, const oCVec2& a_p1, const oCVec2& a_p2, const oCVec2& a_p3, float a_fT)
{
    const float s = 1.0f - a_fT;
    // The four weights add up to 1; at 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float b0 = std::pow(s, 3.0f), b1 = 3.0f * std::pow(s, 2.0f) * a_fT, b2 = 3.0f * s * std::pow(a_fT, 2.0f),
                b3 = std::pow(a_fT, 3.0f);
    return {b0 * a_p0.m_fX + b1 * a_p1.m_fX + b2 * a_p2.m_fX + b3 * a_p3.m_fX,
            b0 * a_p0.m_fY + b1 * a_p1.m_fY + b2 * a_p2.m_fY + b3 * a_p3.m_fY};
}
} // namespace

// A new key gets level handles 0.1 to each side, so the curve passes through it flat.
oCControlPoint::oCControlPoint(const oCVec2& a_v2Point)
    : m_fX(a_v2Point.m_fX)
    , m_fY(a_v2Point.m_fY)
    , m_v2InHandle(a_v2Point.m_fX - 0.1f, a_v2Point.m_fY)
    , m_v2OutHandle(a_v2Point.m_fX + 0.1f, a_v2Point.m_fY)
{
}

// m_pCurve is not copied, so a copy does not take over the source's curve.
oCControlPoint::oCControlPoint(const oCControlPoint& a_rOther)
    : m_fX(a_rOther.m_fX)
    , m_fY(a_rOther.m_fY)
    , m_v2InHandle(a_rOther.m_v2InHandle)
    , m_v2OutHandle(a_rOther.m_v2OutHandle)
    , m_fSegmentStep(a_rOther.m_fSegmentStep)
    , m_vSegmentCache(a_rOther.m_vSegmentCache)
    , m_bLinked(a_rOther.m_bLinked)
    , m_eControl(a_rOther.m_eControl)
{
}

oCControlPoint& oCControlPoint::operator=(const oCControlPoint& a_rOther)
{
    if (this != &a_rOther)
    {
        // The target keeps its own m_pCurve, and with it the range that SetPosition clamps to.
        m_fX = a_rOther.m_fX;
        m_fY = a_rOther.m_fY;
        m_v2InHandle = a_rOther.m_v2InHandle;
        m_v2OutHandle = a_rOther.m_v2OutHandle;
        m_fSegmentStep = a_rOther.m_fSegmentStep;
        m_vSegmentCache = a_rOther.m_vSegmentCache;
        m_bLinked = a_rOther.m_bLinked;
        m_eControl = a_rOther.m_eControl;
    }
    return *this;
}

void oCControlPoint::SetPosition(const oCVec2& a_v2Point)
{
    float fX = a_v2Point.m_fX;
    if (m_pCurve)
        fX = fX < m_pCurve->m_fLo ? m_pCurve->m_fLo : (fX > m_pCurve->m_fHi ? m_pCurve->m_fHi : fX);
    // The offsets come from the clamped x and must be taken before the key is overwritten, so the
    // handles move only as far as the key does: from 0.9 towards 1.5 with an upper limit of 1,
    // that is 0.1.
    const float fDx = fX - m_fX;
    const float fDy = a_v2Point.m_fY - m_fY;
    m_fX = fX;
    m_fY = a_v2Point.m_fY;
    m_v2InHandle.AddXY(fDx, fDy);
    if (m_bLinked)
        m_v2OutHandle.Set(2.0f * m_fX - m_v2InHandle.m_fX, 2.0f * m_fY - m_v2InHandle.m_fY);
    else
        m_v2OutHandle.AddXY(fDx, fDy);
}

oCVec2 oCControlPoint::EvaluateSegment(float a_fU, const oCControlPoint& a_rK0, const oCControlPoint& a_rK1)
{
    // a_fU is the fraction of the x distance between the keys, so equal steps in it are equal
    // steps in x in every mode.
    const float fX = Lerp(a_rK0.m_fX, a_rK1.m_fX, a_fU);
    switch (a_rK0.m_eControl)
    {
    case oSControlPointControl::Linear:
        return {fX, Lerp(a_rK0.m_fY, a_rK1.m_fY, a_fU)};
    case oSControlPointControl::Constant:
        return {fX, a_rK0.m_fY};
    default:
        break;
    }
    const oCVec2 p0 = a_rK0.GetPosition(), p1 = a_rK0.m_v2OutHandle, p2 = a_rK1.m_v2InHandle, p3 = a_rK1.GetPosition();
    const float t = oSolveBezierParameter(p0.m_fX, p1.m_fX, p2.m_fX, p3.m_fX, fX);
    return ControlPointBezierAt(p0, p1, p2, p3, t);
}

oCControlPoint oCControlPoint::Interpolate(const oCControlPoint& a_rA, const oCControlPoint& a_rB, float a_fT)
{
    const float fU = 1.0f - a_fT;
    // Only the control mode and the position are set; handles and the other members keep the
    // values of a default key.
    oCControlPoint oResult;
    oResult.m_eControl = a_rA.m_eControl;
    oResult.m_fX = fU * a_rA.m_fX + a_fT * a_rB.m_fX;
    switch (a_rA.m_eControl)
    {
    case oSControlPointControl::Manual:
    {
        const oCVec2 p0 = a_rA.GetPosition(), p3 = a_rB.GetPosition();
        const float s = oSolveBezierParameter(p0.m_fX, a_rA.m_v2OutHandle.m_fX, a_rB.m_v2InHandle.m_fX, p3.m_fX,
                                              oResult.m_fX);
        const oCVec2 v2 = ControlPointBezierAt(p0, a_rA.m_v2OutHandle, a_rB.m_v2InHandle, p3, s);
        // x is taken from the curve as well, so that the point lies on it even where the solver's
        // answer is slightly off.
        oResult.m_fX = v2.m_fX;
        oResult.m_fY = v2.m_fY;
        break;
    }
    case oSControlPointControl::Linear:
        oResult.m_fY = fU * a_rA.m_fY + a_fT * a_rB.m_fY;
        break;
    default:
        oResult.m_fY = a_rA.m_fY;
        break;
    }
    return oResult;
}

bool oCControlPoint::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeFloat(&m_fX, nullptr) || !a_rSerializer.SerializeFloat(&m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v2InHandle.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v2InHandle.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v2OutHandle.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v2OutHandle.m_fY, nullptr) || !a_rSerializer.SerializeBool(&m_bLinked, nullptr))
        return false;
    // Every evaluation and bake works on the coordinates: a key that is not
    // a number, or at infinity, is bad data.
    if (!a_rSerializer.IsWriting() &&
        !(std::isfinite(m_fX) && std::isfinite(m_fY) && std::isfinite(m_v2InHandle.m_fX) &&
          std::isfinite(m_v2InHandle.m_fY) && std::isfinite(m_v2OutHandle.m_fX) && std::isfinite(m_v2OutHandle.m_fY)))
        return false;
    static_assert(oSControlPointControl::Count == 3, "the saved form holds a three-valued enumeration");
    return oSerializeEnum3(a_rSerializer, m_eControl);
}

float oSolveBezierParameter(float a_fP0, float a_fP1, float a_fP2, float a_fP3, float a_fX)
{
    // Coefficients of a t^3 + b t^2 + c t + d = 0, the Bezier polynomial in x with the wanted x
    // subtracted.
    const float a = -a_fP0 + 3.0f * a_fP1 - 3.0f * a_fP2 + a_fP3;
    const float b = 3.0f * a_fP0 - 6.0f * a_fP1 + 3.0f * a_fP2;
    const float c = 3.0f * a_fP1 - 3.0f * a_fP0;
    const float d = a_fP0 - a_fX;
    // Dividing by a tiny leading coefficient would blow up, so the equation drops to a quadratic
    // or a line. Handles at the thirds of the x distance make a and b vanish, and then t is simply
    // the fraction of that distance.
    if (std::fabs(a) < 1e-7f)
    {
        if (std::fabs(b) < 1e-7f)
        {
            if (std::fabs(c) < 1e-7f)
                return -1.0f;
            return -d / c;
        }
        // This root is the one where x rises with t. A negative value under the root gives NaN,
        // which Unit turns into 0.
        return Unit((std::sqrt(c * c - 4.0f * b * d) - c) / (2.0f * b));
    }
    const float A = b / a, B = c / a, C = d / a;
    // Substituting t = y - A/3 removes the square term and leaves y^3 + 3Q y + R = 0. The sign of
    // D tells how many real roots there are.
    const float Q = (3.0f * B - A * A) / 9.0f;
    const float R = (2.0f * A * A * A - 9.0f * A * B + 27.0f * C) / 27.0f;
    const float D = (R / 2.0f) * (R / 2.0f) + Q * Q * Q;
    float t;
    if (D < 0.0f)
    {
        // Three real roots, found by cosines. For x values 0, 0, 1, 1 and a wanted x of 0.5 they
        // are about 1.366, -0.366 and 0.5, and the last is taken.
        const float r = std::sqrt(-Q * Q * Q);
        float fCos = -R / (2.0f * r);
        // Rounding can push the cosine just past 1 or -1, where acos would give NaN.
        fCos = fCos < -1.0f ? -1.0f : (fCos > 1.0f ? 1.0f : fCos);
        const float phi = std::acos(fCos);
        const float m = 2.0f * Cbrt(r);
        const float t0 = m * std::cos(phi / 3.0f) - A / 3.0f;
        const float t1 = m * std::cos((phi + 2.0f * oPI) / 3.0f) - A / 3.0f;
        const float t2 = m * std::cos((phi + 4.0f * oPI) / 3.0f) - A / 3.0f;
        if (t0 >= 0.0f && t0 <= 1.0f)
            t = t0;
        else if (t1 >= 0.0f && t1 <= 1.0f)
            t = t1;
        else
            t = t2;
    }
    else if (D > 0.0f)
    {
        const float fSqrtD = std::sqrt(D);
        // One real root by Cardano's formula; the arguments can be negative, hence Cbrt.
        t = Cbrt(fSqrtD - R / 2.0f) - Cbrt(fSqrtD + R / 2.0f) - A / 3.0f;
    }
    else
    {
        const float h = R / 2.0f;
        // A repeated root: both branches pick the larger of the two distinct solutions.
        t = h < 0.0f ? -2.0f * Cbrt(h) - A / 3.0f : Cbrt(h) - A / 3.0f;
    }
    // Brings roots that rounding has pushed just outside back into 0..1.
    return Unit(t);
}
