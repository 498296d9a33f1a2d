#include "Kernel/Math/oCVec3.h"

#include "Kernel/Math/oScalar.h"

#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>

oCVec3 oCVec3::FromHeading(float a_fAngle)
{
    return {std::sin(a_fAngle), 0.0f, std::cos(a_fAngle)};
}

oCVec3 oCVec3::CrossNormalized(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const oCVec3 v3 = Cross(a_v3A, a_v3B);
    return v3 / v3.Length();
}

bool oCVec3::WithinDistanceXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fRadius)
{
    const float fDx = a_v3A.m_fX - a_v3B.m_fX;
    const float fDz = a_v3A.m_fZ - a_v3B.m_fZ;
    if (std::fabs(fDx) > a_fRadius || std::fabs(fDz) > a_fRadius)
        return false;
    return fDx * fDx + fDz * fDz <= a_fRadius * a_fRadius;
}

float oCVec3::HeadingXZ() const
{
    if (std::fabs(m_fZ) < 1e-6f)
        return m_fX >= 0.0f ? oHALF_PI : -oHALF_PI;
    return std::atan2(m_fX, m_fZ);
}

bool oCVec3::Normalize()
{
    const float fSq = SquaredLength();
    if (!(fSq > oDegenerateSquaredLength))
        return false;
    *this /= std::sqrt(fSq);
    return true;
}

float oCVec3::NormalizedCopy(oCVec3& a_rv3Out) const
{
    const float fLength = Length();
    if (!(fLength > oDegenerateSquaredLength)) // the length itself, unlike Normalize
        return 0.0f;
    a_rv3Out = *this / fLength;
    return fLength;
}

float oCVec3::NormalizeAndGetLength()
{
    const float fSq = SquaredLength();
    if (!(fSq > oDegenerateSquaredLength))
        return 0.0f;
    const float fLength = std::sqrt(fSq);
    *this /= fLength;
    return fLength;
}

float oCVec3::NormalizeFast()
{
    const float fLength = Length();
    *this /= fLength;
    return fLength;
}

bool oCVec3::SetDirection(const oCVec3& a_v3Dir, float a_fLength)
{
    const float fSq = a_v3Dir.SquaredLength();
    if (!(fSq > oDegenerateSquaredLength))
        return false;
    *this = a_v3Dir * (a_fLength / std::sqrt(fSq));
    return true;
}

void oCVec3::ScaleToLength(float a_fLength)
{
    *this *= a_fLength / Length();
}

void oCVec3::Decompose(const oCVec3& a_v3Axis, oCVec3& a_rv3Parallel, oCVec3& a_rv3Perpendicular) const
{
    const oCVec3 v3Parallel = Project(a_v3Axis);
    a_rv3Perpendicular = *this - v3Parallel;
    a_rv3Parallel = v3Parallel;
}

void oCVec3::Lerp(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fT, oCVec3& a_rv3Out)
{
    a_rv3Out = a_v3A * (1.0f - a_fT) + a_v3B * a_fT;
}

void oCVec3::Clamp(const oCVec3& a_v3Lo, const oCVec3& a_v3Hi)
{
    for (int i = 0; i < 3; ++i)
    {
        float& f = (*this)[i];
        if (f < a_v3Lo[i])
            f = a_v3Lo[i];
        else if (f > a_v3Hi[i])
            f = a_v3Hi[i];
    }
}

void oCVec3::Min(const oCVec3& a_v3)
{
    m_fX = std::min(m_fX, a_v3.m_fX);
    m_fY = std::min(m_fY, a_v3.m_fY);
    m_fZ = std::min(m_fZ, a_v3.m_fZ);
}

void oCVec3::Max(const oCVec3& a_v3)
{
    m_fX = std::max(m_fX, a_v3.m_fX);
    m_fY = std::max(m_fY, a_v3.m_fY);
    m_fZ = std::max(m_fZ, a_v3.m_fZ);
}

void oCVec3::CopySigns(const oCVec3& a_v3Signs)
{
    CopySigns(*this, a_v3Signs, *this);
}

void oCVec3::CopySigns(const oCVec3& a_v3Magnitudes, const oCVec3& a_v3Signs, oCVec3& a_rv3Out)
{
    a_rv3Out.Set(std::copysign(a_v3Magnitudes.m_fX, a_v3Signs.m_fX), std::copysign(a_v3Magnitudes.m_fY, a_v3Signs.m_fY),
                 std::copysign(a_v3Magnitudes.m_fZ, a_v3Signs.m_fZ));
}

float oCVec3::MinAbsComponent() const
{
    return std::min(std::min(std::fabs(m_fX), std::fabs(m_fY)), std::fabs(m_fZ));
}

float oCVec3::MaxAbsComponent() const
{
    return std::max(std::max(std::fabs(m_fX), std::fabs(m_fY)), std::fabs(m_fZ));
}

float oCVec3::MaxSquaredComponent() const
{
    return std::max(std::max(m_fX * m_fX, m_fY * m_fY), m_fZ * m_fZ);
}

int oCVec3::SmallestAxis() const
{
    if (std::min(m_fX, m_fY) > m_fZ)
        return 2;
    return m_fX > m_fY ? 1 : 0;
}

int oCVec3::LargestAxis() const
{
    if (m_fX < m_fY)
        return m_fY < m_fZ ? 2 : 1;
    return m_fX < m_fZ ? 2 : 0;
}

bool oCVec3::IsParallel(const oCVec3& a_v3, float a_fTol) const
{
    return std::fabs(Length() * a_v3.Length() - std::fabs(Dot(*this, a_v3))) < a_fTol;
}

bool oCVec3::IsParallel(const oCVec3& a_v3) const
{
    const float fProduct = Length() * a_v3.Length();
    return IsParallel(a_v3, oRelativeTolerance(std::max(fProduct, 1.0f)));
}

bool oCVec3::IsPerpendicular(const oCVec3& a_v3, float a_fTol) const
{
    return std::fabs(Dot(*this, a_v3)) < a_fTol;
}

bool oCVec3::IsPerpendicular(const oCVec3& a_v3) const
{
    return IsPerpendicular(a_v3, oRelativeTolerance(Length() * a_v3.Length()));
}

float oCVec3::ParallelScale(const oCVec3& a_v3) const
{
    if (!IsParallel(a_v3))
        return 0.0f;
    for (int i = 0; i < 3; ++i)
        if ((*this)[i] != 0.0f)
            return a_v3[i] / (*this)[i];
    return 0.0f;
}

bool oCVec3::IsAxisAligned(float a_fTol) const
{
    const float fLength = Length();
    const float fBest = std::min(std::min(std::fabs(fLength - std::fabs(m_fX)), std::fabs(fLength - std::fabs(m_fY))),
                                 std::fabs(fLength - std::fabs(m_fZ)));
    return fBest < a_fTol;
}

bool oCVec3::IsAxisAligned() const
{
    return IsAxisAligned(oRelativeTolerance(std::max(Length(), 1.0f)));
}

bool oCVec3::IsAlongX() const
{
    const float fLength = Length();
    return std::fabs(fLength - std::fabs(m_fX)) < oRelativeTolerance(std::max(fLength, 1.0f));
}

bool oCVec3::IsAlongY() const
{
    const float fLength = Length();
    return std::fabs(fLength - std::fabs(m_fY)) < oRelativeTolerance(std::max(fLength, 1.0f));
}

bool oCVec3::IsAlongZ() const
{
    const float fLength = Length();
    return std::fabs(fLength - std::fabs(m_fZ)) < oRelativeTolerance(std::max(fLength, 1.0f));
}

bool oCVec3::MoveToward(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fStep)
{
    const oCVec3 v3Delta = a_v3To - a_v3From;
    const float fSq = v3Delta.SquaredLength();
    if (a_fStep * a_fStep >= fSq || fSq <= 1e-24f)
    {
        *this = a_v3To;
        return true;
    }
    *this = a_v3From + v3Delta * (a_fStep / std::sqrt(fSq));
    return false;
}

int oCVec3::LimitDistance(const oCVec3& a_v3Center, float a_fDistance)
{
    const oCVec3 v3Delta = *this - a_v3Center;
    const float fSq = v3Delta.SquaredLength();
    if (fSq < a_fDistance * a_fDistance)
        return 0;
    if (fSq <= 1e-12f)
        *this = a_v3Center;
    else
        *this = a_v3Center + v3Delta * (a_fDistance / std::sqrt(fSq));
    return 1;
}

int oCVec3::KeepMinDistance(const oCVec3& a_v3Center, float a_fDistance)
{
    const oCVec3 v3Delta = *this - a_v3Center;
    if (std::fabs(v3Delta.m_fX) > a_fDistance || std::fabs(v3Delta.m_fY) > a_fDistance ||
        std::fabs(v3Delta.m_fZ) > a_fDistance)
        return 0;
    const float fSq = v3Delta.SquaredLength();
    if (fSq >= a_fDistance * a_fDistance)
        return 0;
    // At the centre there is no direction to push along; up is the choice that
    // keeps the result finite.
    if (fSq <= 1e-12f)
        *this = a_v3Center + oCVec3(0.0f, a_fDistance, 0.0f);
    else
        *this = a_v3Center + v3Delta * (a_fDistance / std::sqrt(fSq));
    return 1;
}

oCVec3 oCVec3::Approach(const oCVec3& a_v3Current, const oCVec3& a_v3Target, const oCVec3& a_v3Weight,
                        float a_fFactor, float a_fSnap)
{
    oCVec3 v3Result;
    v3Result.m_fZ = oApproachComponent(a_v3Current.m_fZ, a_v3Target.m_fZ, a_v3Weight.m_fZ, a_fFactor, a_fSnap);
    v3Result.m_fY = oApproachComponent(a_v3Current.m_fY, a_v3Target.m_fY, a_v3Weight.m_fY, a_fFactor, a_fSnap);
    v3Result.m_fX = oApproachComponent(a_v3Current.m_fX, a_v3Target.m_fX, a_v3Weight.m_fX, a_fFactor, a_fSnap);
    return v3Result;
}

oCVec3 oCVec3::Approach(const oCVec3& a_v3Current, const oCVec3& a_v3Target, float a_fWeight, float a_fFactor,
                        float a_fSnap)
{
    return Approach(a_v3Current, a_v3Target, oCVec3(a_fWeight, a_fWeight, a_fWeight), a_fFactor, a_fSnap);
}

bool oCVec3::SerializeFields(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeFloat(&m_fX, "m_fX") && a_rSerializer.SerializeFloat(&m_fY, "m_fY") &&
           a_rSerializer.SerializeFloat(&m_fZ, "m_fZ");
}

bool oAreUnitVectors(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C)
{
    return a_v3A.IsUnitLength(0.001f) && a_v3B.IsUnitLength(0.001f) && a_v3C.IsUnitLength(0.001f);
}

bool oArePerpendicular(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C, float a_fTol)
{
    return std::fabs(oCVec3::Dot(a_v3A, a_v3B)) < a_fTol && std::fabs(oCVec3::Dot(a_v3B, a_v3C)) < a_fTol &&
           std::fabs(oCVec3::Dot(a_v3A, a_v3C)) < a_fTol;
}

bool oIsOrthonormalBasis(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C)
{
    return oAreUnitVectors(a_v3A, a_v3B, a_v3C) && oArePerpendicular(a_v3A, a_v3B, a_v3C, 0.001f);
}

void oBuildPerpendicularPair(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3N, oCVec3& a_rv3M)
{
    const oCVec3 v3N = oCVec3::CrossNormalized(a_v3A, a_v3B);
    a_rv3M = oCVec3::Cross(v3N, a_v3A);
    a_rv3N = v3N;
}

void oBuildPerpendicularPairReversed(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3First,
                                     oCVec3& a_rv3Second)
{
    const oCVec3 v3N = oCVec3::CrossNormalized(a_v3B, a_v3A);
    a_rv3First = oCVec3::Cross(a_v3A, v3N);
    a_rv3Second = v3N;
}

oCVec3& oMakeTempVec3(float a_fX, float a_fY, float a_fZ)
{
    static oCVec3 s_v3Temp;
    s_v3Temp.Set(a_fX, a_fY, a_fZ);
    return s_v3Temp;
}
