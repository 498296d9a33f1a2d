/*
 * Builds, combines and applies rotations stored as quaternions. Matrices and direction/up pairs
 * both end in SetFromRows, which recovers the components from three orthonormal axis rows, while
 * GetAxisX, GetAxisY and GetAxisZ produce those rows again. The Euler setter, SetFromRows and
 * Slerp finish with Normalize, because Rotate, the axis getters and Conjugate used as an inverse
 * hold only for unit quaternions. SetFromAngleAxis and the product do not renormalise, so their
 * inputs must already be unit.
 */
#include "Kernel/Math/oCQuaternion.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Math/oVectorSerialize.h"

#include <algorithm>

oCQuaternion oCQuaternion::operator*(const oCQuaternion& a_q) const
{
    // The result is a fresh value built from copies, which is what lets Multiply write over one of
    // its operands.
    const float ax = m_fX, ay = m_fY, az = m_fZ, aw = m_fW;
    const float bx = a_q.m_fX, by = a_q.m_fY, bz = a_q.m_fZ, bw = a_q.m_fW;
    return {aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz};
}

void oCQuaternion::Normalize()
{
    const float fSq = SquaredNorm();
    // Skips the root and leaves an exact unit quaternion untouched. A zero quaternion must not get
    // here: its inverse norm is infinite and the components become NaN.
    if (fSq == 1.0f)
        return;
    const float fInv = 1.0f / std::sqrt(fSq);
    m_fX *= fInv;
    m_fY *= fInv;
    m_fZ *= fInv;
    m_fW *= fInv;
}

void oCQuaternion::SetFromEuler(const oCVec3& a_v3Angles)
{
    const float sx = std::sin(a_v3Angles.m_fX * 0.5f), cx = std::cos(a_v3Angles.m_fX * 0.5f);
    const float sy = std::sin(a_v3Angles.m_fY * 0.5f), cy = std::cos(a_v3Angles.m_fY * 0.5f);
    const float sz = std::sin(a_v3Angles.m_fZ * 0.5f), cz = std::cos(a_v3Angles.m_fZ * 0.5f);
    // The product qz * qy * qx written out with half angles. Angles (pi, 0, 0) give sx = 1, cx = 0
    // and so (1, 0, 0, 0), a half turn about x.
    m_fX = sx * cy * cz - cx * sy * sz;
    m_fY = cx * sy * cz + sx * cy * sz;
    m_fZ = cx * cy * sz - sx * sy * cz;
    m_fW = cx * cy * cz + sx * sy * sz;
    Normalize();
}

namespace
{
// An infinite angle would loop forever, since subtracting a turn leaves it infinite. The caller
// passes atan2 and asin results, so in practice the loops only move +pi to -pi.
float WrapToPi(float a_fAngle)
{
    while (a_fAngle >= oPI)
        a_fAngle -= oTWO_PI;
    while (a_fAngle < -oPI)
        a_fAngle += oTWO_PI;
    return a_fAngle;
}
} // namespace

oCVec3 oCQuaternion::Ui_ComputeEuler() const
{
    const float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
    // Reads the angles off the matrix rows: z from row 0's y and x, x from the z parts of rows 1
    // and 2. Both atan2 arguments scale with the squared norm, so these two angles tolerate a
    // slightly non-unit quaternion.
    const float fAngleZ = std::atan2(2.0f * (x * y + z * w), x * x - y * y - z * z + w * w);
    const float fAngleX = std::atan2(2.0f * (y * z + x * w), z * z - (x * x + y * y) + w * w);
    // The negated z of row 0. Rounding can push it just past 1, where asin would return NaN.
    const float fSinY = std::clamp(-2.0f * (x * z - y * w), -1.0f, 1.0f);
    const float fAngleY = std::asin(fSinY);
    if (!std::isfinite(fAngleX) || !std::isfinite(fAngleY) || !std::isfinite(fAngleZ))
        return {fAngleX, fAngleY, fAngleZ}; // the wrapping loops below need finite angles
    return {WrapToPi(fAngleX), WrapToPi(fAngleY), WrapToPi(fAngleZ)};
}

void oCQuaternion::SetFromRows(const oCVec3& a_v3Row0, const oCVec3& a_v3Row1, const oCVec3& a_v3Row2)
{
    const oCVec3& r0 = a_v3Row0;
    const oCVec3& r1 = a_v3Row1;
    const oCVec3& r2 = a_v3Row2;
    // For a unit quaternion this sum is 4w^2, so s below is 4w and each difference of mirrored
    // elements, such as 4xw, divides down to one component. Identity gives 4, s = 4 and w = 1.
    const float fTrace = r0.m_fX + r1.m_fY + r2.m_fZ + 1.0f;
    if (fTrace > 1e-4f)
    {
        const float s = 2.0f * std::sqrt(fTrace);
        Set((r1.m_fZ - r2.m_fY) / s, (r2.m_fX - r0.m_fZ) / s, (r0.m_fY - r1.m_fX) / s, s / 4.0f);
    }
    else if (r0.m_fX > r1.m_fY && r0.m_fX > r2.m_fZ)
    {
        // With w near zero, dividing by it would blow up, so the largest diagonal element picks
        // the component to divide by. A half turn about x has diagonal (1, -1, -1): the sum above
        // is 0, s = 4 and x = 1.
        const float s = 2.0f * std::sqrt(1.0f + r0.m_fX - r1.m_fY - r2.m_fZ);
        Set(s / 4.0f, (r0.m_fY + r1.m_fX) / s, (r0.m_fZ + r2.m_fX) / s, (r1.m_fZ - r2.m_fY) / s);
    }
    else if (r1.m_fY > r2.m_fZ)
    {
        const float s = 2.0f * std::sqrt(1.0f + r1.m_fY - r0.m_fX - r2.m_fZ);
        Set((r0.m_fY + r1.m_fX) / s, s / 4.0f, (r1.m_fZ + r2.m_fY) / s, (r2.m_fX - r0.m_fZ) / s);
    }
    else
    {
        const float s = 2.0f * std::sqrt(1.0f + r2.m_fZ - r0.m_fX - r1.m_fY);
        Set((r0.m_fZ + r2.m_fX) / s, (r1.m_fZ + r2.m_fY) / s, s / 4.0f, (r0.m_fY - r1.m_fX) / s);
    }
    Normalize();
}

void oCQuaternion::SetFromMatrix(const oCMatrix4& a_m4)
{
    SetFromRows(a_m4.GetRow(0), a_m4.GetRow(1), a_m4.GetRow(2));
}

namespace
{
oCVec3 NormalizedOr(const oCVec3& a_v3, const oCVec3& a_v3Fallback)
{
    oCVec3 v3 = a_v3;
    return v3.Normalize() ? v3 : a_v3Fallback;
}
} // namespace

void oCQuaternion::SetFromDirectionAndUp(const oCVec3& a_v3Direction, const oCVec3& a_v3Up)
{
    const oCVec3 v3Forward = NormalizedOr(a_v3Direction, oCVec3(0, 0, 1));
    const oCVec3 v3Up = NormalizedOr(a_v3Up, oCVec3(0, 1, 0));
    const oCVec3 v3Right = NormalizedOr(oCVec3::Cross(v3Up, v3Forward), oCVec3(1, 0, 0));
    // Up is rebuilt because the given one need not be perpendicular to forward, and SetFromRows
    // expects orthogonal rows. Direction and up both (0, 1, 0) fall back to right (1, 0, 0) and
    // yield up (0, 0, -1).
    const oCVec3 v3NewUp = NormalizedOr(oCVec3::Cross(v3Forward, v3Right), oCVec3(0, 1, 0));
    SetFromRows(v3Right, v3NewUp, v3Forward);
}

void oCQuaternion::Slerp(const oCQuaternion& a_qFrom, const oCQuaternion& a_qTo, float a_fT)
{
    oCQuaternion qFrom = a_qFrom;
    const oCQuaternion qTo = a_qTo;
    float fDot = Dot(qFrom, qTo);
    if (fDot < 0.0f)
    {
        // q and -q are the same rotation; flipping one end selects the shorter arc. At t = 0 the
        // result may therefore be the negated start quaternion.
        qFrom.Set(-qFrom.m_fX, -qFrom.m_fY, -qFrom.m_fZ, -qFrom.m_fW);
        fDot = -fDot;
    }
    float fK0, fK1;
    // Near-equal inputs make fSin approach zero, so they are blended linearly. This branch also
    // keeps a dot product rounded above 1 away from acos.
    if (1.0f - fDot >= 0.05f)
    {
        const float fTheta = std::acos(fDot);
        const float fSin = std::sin(fTheta);
        fK0 = std::sin((1.0f - a_fT) * fTheta) / fSin;
        fK1 = std::sin(a_fT * fTheta) / fSin;
    }
    else
    {
        fK0 = 1.0f - a_fT;
        fK1 = a_fT;
    }
    Set(fK0 * qFrom.m_fX + fK1 * qTo.m_fX, fK0 * qFrom.m_fY + fK1 * qTo.m_fY, fK0 * qFrom.m_fZ + fK1 * qTo.m_fZ,
        fK0 * qFrom.m_fW + fK1 * qTo.m_fW);
    Normalize();
}

void oCQuaternion::SetFromAngleAxis(float a_fAngle, const oCVec3& a_v3Axis)
{
    const float fSin = std::sin(a_fAngle * 0.5f);
    Set(a_v3Axis.m_fX * fSin, a_v3Axis.m_fY * fSin, a_v3Axis.m_fZ * fSin, std::cos(a_fAngle * 0.5f));
}

void oCQuaternion::SetShortestArc(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3HalfTurnAxis)
{
    oCVec3 v3Axis = oCVec3::Cross(a_v3A, a_v3B);
    const float fCrossSq = v3Axis.SquaredLength();
    if (fCrossSq < oDegenerateSquaredLength)
    {
        // A zero vector has cross and dot products of 0 and ends as identity. The cross product is
        // not normalised, so the threshold depends on input lengths as well as on the angle.
        if (oCVec3::Dot(a_v3A, a_v3B) < -1e-7f)
            SetFromAngleAxis(oPI, a_v3HalfTurnAxis);
        else
            SetIdentity();
        return;
    }
    const float fCrossLength = std::sqrt(fCrossSq);
    v3Axis /= fCrossLength;
    // The clamp absorbs rounding before asin. A pair 135 degrees apart has sine 0.707, asin gives
    // 45, and the negative dot turns that into 180 - 45 = 135.
    const float fSin = std::clamp(fCrossLength / (a_v3A.Length() * a_v3B.Length()), -1.0f, 1.0f);
    float fAngle = std::asin(fSin);
    // asin alone gives the acute angle; an obtuse pair turns by the supplement.
    if (oCVec3::Dot(a_v3A, a_v3B) < 0.0f)
        fAngle = oPI - fAngle;
    SetFromAngleAxis(fAngle, v3Axis);
}

float oCQuaternion::AngleTo(const oCQuaternion& a_q) const
{
    // The sign matters here: q against -q has dot -1 and yields 2 pi, although both are the same
    // rotation.
    return 2.0f * std::acos(std::clamp(Dot(*this, a_q), -1.0f, 1.0f));
}

void oCQuaternion::GetAxes(oCVec3& a_rv3X, oCVec3& a_rv3Y, oCVec3& a_rv3Z) const
{
    a_rv3X = GetAxisX();
    a_rv3Y = GetAxisY();
    a_rv3Z = GetAxisZ();
}

oCVec3 oCQuaternion::GetAxisX() const
{
    // A quarter turn about z, (0, 0, 0.707, 0.707), takes x to (0, 1, 0).
    const float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
    return {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w)};
}

oCVec3 oCQuaternion::GetAxisY() const
{
    const float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
    return {2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w)};
}

oCVec3 oCQuaternion::GetAxisZ() const
{
    const float x = m_fX, y = m_fY, z = m_fZ, w = m_fW;
    return {2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y)};
}

oCVec3 oCQuaternion::Rotate(const oCVec3& a_v3) const
{
    const oCVec3 v3U(m_fX, m_fY, m_fZ);
    const oCVec3 v3UxV = oCVec3::Cross(v3U, a_v3);
    return a_v3 + v3UxV * (2.0f * m_fW) + oCVec3::Cross(v3U, v3UxV) * 2.0f;
}

oCVec3 oCQuaternion::InverseRotateDifference(const oCVec3& a_v3A, const oCVec3& a_v3B) const
{
    return Conjugate().Rotate(a_v3A - a_v3B);
}

bool oCQuaternion::Serialize(oISerializer& a_rSerializer, const char* a_pKey)
{
    // Passes the address of the first member as an array of four, so x, y, z and w must stay
    // adjacent and in this order.
    return oSerializeFloat4(a_rSerializer, &m_fX, a_pKey);
}
