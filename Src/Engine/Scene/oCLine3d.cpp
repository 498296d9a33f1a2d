/*
 * Keeps a polyline as an array of points with a cached length, and answers distance,
 * nearest-point, crossing and containment questions about it. Queries by distance or fraction walk
 * the segments from the first and add up their lengths; nearest-point queries test the segments or
 * points in turn and keep the best so far. Horizontal queries first drop the height of their
 * points. The thick variant reuses all this and keeps a parallel array of widths, which its
 * overrides change together with the points. Fractions are taken against the cached length, so
 * UpdateLength has to follow AddPoint, InsertPoint or SetPoint before they are used.
 */
#include "Engine/Scene/oCLine3d.h"

#include "Kernel/Math/oIntersection.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCLine3d, oCLine3d::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCThickLine3d, oCThickLine3d::ClassId, oCLine3d, oEMetaRoute::Virtual)

void oCLine3d::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Line 3D");
}

void oCThickLine3d::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Soldiers path");
}

namespace
{
// Closest points of segments [p0, p1] and [q0, q1]: the parameters on each,
// clamped to [0, 1]; a segment of no length stands at its first point.
void oLineClosestParameters(const oCVec3& p0, const oCVec3& p1, const oCVec3& q0, const oCVec3& q1, float& a_rfS,
                            float& a_rfT)
{
    const oCVec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    // a and e are squared lengths, so the 1e-12 tests below treat a segment shorter than about
    // 1e-6 as a single point and keep the divisions by a and e away from zero.
    const float a = oCVec3::Dot(d1, d1), e = oCVec3::Dot(d2, d2), f = oCVec3::Dot(d2, r);
    if (a <= 1e-12f && e <= 1e-12f)
    {
        a_rfS = a_rfT = 0.0f;
        return;
    }
    if (a <= 1e-12f)
    {
        a_rfS = 0.0f;
        a_rfT = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = oCVec3::Dot(d1, r);
    if (e <= 1e-12f)
    {
        a_rfT = 0.0f;
        a_rfS = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = oCVec3::Dot(d1, d2), fDenominator = a * e - b * b;
    // The denominator vanishes for parallel segments, where many pairs are equally close; s = 0 is
    // then taken and t follows from it.
    float s = fDenominator > 1e-12f ? std::clamp((b * f - c * e) / fDenominator, 0.0f, 1.0f) : 0.0f;
    // t is the best match on the second segment for the clamped s. If it leaves [0, 1] it is
    // clamped, and s has to be solved again for that end point. For (0,0,0)-(2,0,0) against
    // (1,0,1)-(1,0,3): s = 8 / 16 = 0.5, t = -2 / 4 = -0.5, so t becomes 0 and s = 2 / 4 = 0.5.
    float t = (b * s + f) / e;
    if (t < 0.0f)
    {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    }
    else if (t > 1.0f)
    {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
    a_rfS = s;
    a_rfT = t;
}

oCVec3 oLineFlat(const oCVec3& a_v3)
{
    return oCVec3(a_v3.m_fX, 0.0f, a_v3.m_fZ);
}

// Projects P on AB and clamps to the segment; when A and B coincide the result is 0, which stands
// for A.
float oLineSegmentParameter(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3P)
{
    const oCVec3 v3D = a_v3B - a_v3A;
    const float fSquared = v3D.SquaredLength();
    return fSquared > 0.0f ? std::clamp(oCVec3::Dot(a_v3P - a_v3A, v3D) / fSquared, 0.0f, 1.0f) : 0.0f;
}
} // namespace

oCLine3d::oCLine3d(const oCLine3d& a_rOther)
    : oISerializable(), m_bFlagA(a_rOther.m_bFlagA), m_bFlagB(a_rOther.m_bFlagB), m_fLength(a_rOther.m_fLength)
{
    m_vPoints = a_rOther.m_vPoints;
}

oCLine3d& oCLine3d::operator=(const oCLine3d& a_rOther)
{
    m_vPoints = a_rOther.m_vPoints;
    m_bFlagA = a_rOther.m_bFlagA;
    m_bFlagB = a_rOther.m_bFlagB;
    m_fLength = a_rOther.m_fLength;
    return *this;
}

bool oCLine3d::Serialize(oISerializer& a_rSerializer)
{
    // Only the points are written. The length is derived again on reading, and the flags keep the
    // values they have.
    if (a_rSerializer.IsWriting())
        return oTSerializeVector(a_rSerializer, m_vPoints, "m_vPoints");
    // Reading goes into a local array so that a failed read leaves the present points and length
    // untouched.
    oCTVector<oCVec3> vPoints;
    if (!oTSerializeVector(a_rSerializer, vPoints, "m_vPoints"))
        return false;
    m_vPoints = vPoints;
    UpdateLength();
    return true;
}

// Unlike assignment, this leaves both flags of the target as they are. The length is copied, not
// recomputed, so a stale one in the source stays stale here.
void oCLine3d::CopyFrom(const oCLine3d& a_rOther)
{
    m_vPoints = a_rOther.m_vPoints;
    m_fLength = a_rOther.m_fLength;
}

void oCLine3d::Clear()
{
    m_vPoints.Clear();
    m_fLength = 0.0f;
}

void oCLine3d::AddPoint(const oCVec3& a_v3Point)
{
    m_vPoints.Add(a_v3Point);
}

void oCLine3d::InsertPoint(uint32_t a_uIndex, const oCVec3& a_v3Point)
{
    m_vPoints.Insert(a_uIndex, a_v3Point);
}

void oCLine3d::RemovePoint(uint32_t a_uIndex)
{
    m_vPoints.RemoveAt(a_uIndex);
    UpdateLength();
}

void oCLine3d::GetBounds(oCBox3& a_rBox) const
{
    if (m_vPoints.Count() == 0)
    {
        a_rBox.Clear();
        return;
    }
    a_rBox = oCBox3::FromPoint(m_vPoints[0]);
    for (const oCVec3& v3 : m_vPoints)
        a_rBox.Grow(v3);
}

void oCLine3d::UpdateLength()
{
    m_fLength = 0.0f;
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
        m_fLength += GetSegmentLength(i);
}

// Needs a point after a_uIndex, so the index must be below GetNbSegments(). The margin gives even
// a segment parallel to an axis a box with some thickness.
void oCLine3d::GetSegmentBounds(uint32_t a_uIndex, oCBox3& a_rBox) const
{
    a_rBox = oCBox3::FromPoint(m_vPoints[a_uIndex]);
    a_rBox.Grow(m_vPoints[a_uIndex + 1]);
    a_rBox.m_v3Min -= oCVec3(0.5f, 0.5f, 0.5f);
    a_rBox.m_v3Max += oCVec3(0.5f, 0.5f, 0.5f);
}

void oCLine3d::GetPointAtDistance(float a_fDistance, oCVec3& a_rv3Out) const
{
    if (a_fDistance <= 0.0f)
    {
        a_rv3Out = m_vPoints[0];
        return;
    }
    float fSum = 0.0f;
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
    {
        const float fLength = GetSegmentLength(i);
        fSum += fLength;
        if (a_fDistance <= fSum)
        {
            // g is the share of the segment still ahead. With points at x = 0, 4 and 10 and a
            // distance of 7, the second segment brings the sum to 10, g = (10 - 7) / 6 = 0.5 and
            // the result is x = 7. A segment of no length cannot be the first to reach the
            // distance, since it leaves the sum unchanged, so fLength is not zero here.
            const float g = (fSum - a_fDistance) / fLength;
            a_rv3Out = m_vPoints[i] * g + m_vPoints[i + 1] * (1.0f - g);
            return;
        }
    }
    a_rv3Out = m_vPoints[m_vPoints.Count() - 1];
}

void oCLine3d::GetPointAtFraction(float a_fFraction, oCVec3& a_rv3Out) const
{
    // Relies on m_fLength being current: the fraction is turned into a distance with the cached
    // value, while the walk measures the segments afresh.
    GetPointAtDistance(a_fFraction * m_fLength, a_rv3Out);
}

void oCLine3d::GetDirectionAtFraction(float a_fFraction, oCVec3& a_rv3Out) const
{
    const float d = m_fLength * a_fFraction;
    oCVec3 v3Segment;
    float fSum = 0.0f;
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
    {
        v3Segment = GetSegmentVector(i);
        fSum += v3Segment.Length();
        // The strict comparison makes a distance exactly on a joint take the direction of the
        // segment after it: with two segments of length 4 and a fraction of 0.5, d is 4 and the
        // second is chosen. When no sum exceeds d, as at fraction 1, the loop ends with the last
        // segment still in v3Segment.
        if (fSum > d)
            break;
    }
    if (d < 0.0f || !(v3Segment.SquaredLength() > oDegenerateSquaredLength))
        a_rv3Out = oCVec3(0.0f, 0.0f, 1.0f);
    else
        a_rv3Out = v3Segment * (1.0f / v3Segment.Length());
}

oCVec3 oCLine3d::GetPointAt(const oSLine3dPosition& a_rPosition) const
{
    const uint32_t i = a_rPosition.m_uSegment;
    // A segment index at or past the last point yields the last point, whatever the parameter is;
    // this also covers a line of one point.
    if (i + 1 >= m_vPoints.Count())
        return m_vPoints[std::min(i, m_vPoints.Count() - 1)];
    return m_vPoints[i] * (1.0f - a_rPosition.m_fT) + m_vPoints[i + 1] * a_rPosition.m_fT;
}

oCVec3 oCLine3d::GetTangentAt(const oSLine3dPosition& a_rPosition) const
{
    const uint32_t n = m_vPoints.Count();
    if (n < 2)
        return oCVec3();
    const uint32_t i = n == 2 ? 0 : std::min(a_rPosition.m_uSegment, n - 2);
    auto Unit = [](const oCVec3& a_v3)
    { return a_v3.SquaredLength() > oDegenerateSquaredLength ? a_v3 * (1.0f / a_v3.Length()) : oCVec3(); };
    // D1 is the direction across the segment's first point, D2 across its second; at the ends of
    // the line the missing neighbour is replaced by the end point itself. Neighbouring segments
    // share the direction at their joint, so the tangent does not jump there. For (0,0,0),
    // (1,0,0), (1,0,1) on segment 0 at t = 0.5, D1 = (1,0,0) and D2 = (0.71,0,0.71) blend to about
    // (0.85,0,0.35), which is shorter than 1.
    const oCVec3 D1 = Unit(m_vPoints[i + 1] - m_vPoints[i == 0 ? 0 : i - 1]);
    const oCVec3 D2 = Unit(m_vPoints[i + 2 >= n ? n - 1 : i + 2] - m_vPoints[i]);
    const float t = a_rPosition.m_fT;
    return D1 * (1.0f - t) + D2 * t;
}

float oCLine3d::GetDistanceAt(const oSLine3dPosition& a_rPosition) const
{
    float fDistance = 0.0f;
    // Clamping the count makes a position past the last segment report the whole length.
    const uint32_t uSegments = std::min(a_rPosition.m_uSegment, GetNbSegments());
    for (uint32_t i = 0; i < uSegments; ++i)
        fDistance += GetSegmentLength(i);
    if (a_rPosition.m_uSegment < GetNbSegments())
        fDistance += a_rPosition.m_fT * GetSegmentLength(a_rPosition.m_uSegment);
    return fDistance;
}

float oCLine3d::GetFractionAtPoint(uint32_t a_uIndex) const
{
    if (a_uIndex + 1 >= m_vPoints.Count() || m_fLength == 0.0f)
        return 1.0f;
    // The numerator is measured from the segments and the denominator is the cached length, so the
    // two agree only after UpdateLength.
    return GetDistanceAt(oSLine3dPosition{a_uIndex, 0.0f}) / m_fLength;
}

bool oCLine3d::MoveAlong(float a_fDistance, oSLine3dPosition& a_rPosition) const
{
    const uint32_t uSegments = GetNbSegments();
    if (uSegments == 0)
        return true;
    // An index past the end is pulled back to the last segment, but the parameter is kept; it is
    // expected to lie in [0, 1].
    a_rPosition.m_uSegment = std::min(a_rPosition.m_uSegment, uSegments - 1);
    if (a_fDistance > 0.0f)
    {
        float fLeft = a_fDistance;
        for (;;)
        {
            const float fLength = GetSegmentLength(a_rPosition.m_uSegment);
            const float fRest = (1.0f - a_rPosition.m_fT) * fLength;
            // Strictly less, so a move that ends exactly on a joint goes on to the next segment at
            // 0, and one that ends on the last point returns true. It also skips segments of no
            // length before the division. With lengths 4 and 6, moving 5 from {0, 0.5} uses up 2,
            // enters segment 1 with 3 left and stops at 3 / 6 = 0.5.
            if (fLeft < fRest)
            {
                a_rPosition.m_fT += fLeft / fLength;
                return false;
            }
            if (a_rPosition.m_uSegment + 1 == uSegments)
            {
                a_rPosition.m_fT = 1.0f;
                return true;
            }
            a_rPosition = oSLine3dPosition{a_rPosition.m_uSegment + 1, 0.0f};
            fLeft -= fRest;
        }
    }
    // The mirror of the loop above, entered for a distance of zero as well. A zero move from {1,
    // 0} gives {0, 1}, the same place named from the earlier segment; from {0, 0} it returns true.
    float fLeft = -a_fDistance;
    for (;;)
    {
        const float fLength = GetSegmentLength(a_rPosition.m_uSegment);
        const float fRest = a_rPosition.m_fT * fLength;
        if (fLeft < fRest)
        {
            a_rPosition.m_fT -= fLeft / fLength;
            return false;
        }
        if (a_rPosition.m_uSegment == 0)
        {
            a_rPosition.m_fT = 0.0f;
            return true;
        }
        a_rPosition = oSLine3dPosition{a_rPosition.m_uSegment - 1, 1.0f};
        fLeft -= fRest;
    }
}

void oCLine3d::ClosestPoint(const oCVec3& a_v3P, oCVec3& a_rv3Point, uint32_t& a_ruSegment, float& a_rfT) const
{
    float fBest = FLT_MAX;
    a_ruSegment = 0;
    a_rfT = 0.0f;
    // A line of one point has no segments to test, so this starting value is its answer, with
    // segment 0 and parameter 0.
    a_rv3Point = m_vPoints.Count() ? m_vPoints[0] : oCVec3();
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
    {
        const float t = oLineSegmentParameter(m_vPoints[i], m_vPoints[i + 1], a_v3P);
        const oCVec3 v3 = m_vPoints[i] + GetSegmentVector(i) * t;
        const float fSquared = (v3 - a_v3P).SquaredLength();
        if (fSquared < fBest)
        {
            fBest = fSquared;
            a_rv3Point = v3;
            a_ruSegment = i;
            a_rfT = t;
        }
    }
}

void oCLine3d::ClosestPointXZ(const oCVec3& a_v3P, oCVec3& a_rv3Point, uint32_t& a_ruSegment, float& a_rfT) const
{
    float fBest = FLT_MAX;
    a_ruSegment = 0;
    a_rfT = 0.0f;
    a_rv3Point = m_vPoints.Count() ? oLineFlat(m_vPoints[0]) : oCVec3();
    const oCVec3 v3P = oLineFlat(a_v3P);
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
    {
        const oCVec3 A = oLineFlat(m_vPoints[i]), B = oLineFlat(m_vPoints[i + 1]);
        // The parameter is measured on the flattened segment, and a vertical one counts as having
        // no length and gives 0. Since flattening keeps proportions along a segment, GetPointAt
        // with the returned segment and parameter gives the same spot with its height.
        const float t = oLineSegmentParameter(A, B, v3P);
        const oCVec3 v3 = A + (B - A) * t;
        const float fSquared = (v3 - v3P).SquaredLength();
        if (fSquared < fBest)
        {
            fBest = fSquared;
            a_rv3Point = v3;
            a_ruSegment = i;
            a_rfT = t;
        }
    }
}

float oCLine3d::ClosestVertex(const oCVec3& a_v3P, uint32_t& a_ruIndex) const
{
    // Comparing squared distances avoids a square root per point and gives the same order; callers
    // compare the result with a squared radius.
    float fBest = FLT_MAX;
    a_ruIndex = 0;
    for (uint32_t i = 0; i < m_vPoints.Count(); ++i)
    {
        const float fSquared = (m_vPoints[i] - a_v3P).SquaredLength();
        if (fSquared < fBest)
        {
            fBest = fSquared;
            a_ruIndex = i;
        }
    }
    return fBest;
}

namespace
{
bool oLineClosestToSegment(const oCLine3d& a_rLine, const oCVec3& a_v3A, const oCVec3& a_v3B, bool a_bFlat,
                           oCVec3& a_rv3Point, float& a_rfAlong)
{
    if (a_rLine.GetNbPoints() < 2)
        return false;
    // In flat mode only these copies lose their height; a_v3A itself keeps it and is what the
    // tie-break below measures from.
    const oCVec3 A = a_bFlat ? oLineFlat(a_v3A) : a_v3A, B = a_bFlat ? oLineFlat(a_v3B) : a_v3B;
    float fBest = FLT_MAX;
    oSLine3dPosition oBest;
    bool bFound = false;
    for (uint32_t i = 0; i < a_rLine.GetNbSegments(); ++i)
    {
        const oCVec3 P = a_bFlat ? oLineFlat(a_rLine.GetPoint(i)) : a_rLine.GetPoint(i);
        const oCVec3 Q = a_bFlat ? oLineFlat(a_rLine.GetPoint(i + 1)) : a_rLine.GetPoint(i + 1);
        float s = 0.0f, t = 0.0f;
        oLineClosestParameters(A, B, P, Q, s, t);
        const oCVec3 v3OnLine = P + (Q - P) * t;
        const float fDistance = (A + (B - A) * s - v3OnLine).Length();
        // On equal distances the candidate nearer to a wins.
        const bool bBetter = fDistance < fBest ||
                             (fDistance == fBest && (a_rLine.GetPointAt(oBest) - a_v3A).SquaredLength() >
                                                        (a_rLine.GetPointAt(oSLine3dPosition{i, t}) - a_v3A).SquaredLength());
        if (!bBetter)
            continue;
        fBest = fDistance;
        oBest = oSLine3dPosition{i, t};
        bFound = true;
    }
    if (!bFound)
        return false;
    // The position found is evaluated on the real points, so even a flat search returns a point
    // with its height and a distance along the line measured in 3D.
    a_rv3Point = a_rLine.GetPointAt(oBest);
    a_rfAlong = a_rLine.GetDistanceAt(oBest);
    return true;
}
} // namespace

bool oCLine3d::ClosestToSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Point, float& a_rfAlong) const
{
    return oLineClosestToSegment(*this, a_v3A, a_v3B, true, a_rv3Point, a_rfAlong);
}

bool oCLine3d::ClosestToSegment3d(const oCVec3& a_v3A, const oCVec3& a_v3B, float& a_rfAlong) const
{
    oCVec3 v3Point;
    return oLineClosestToSegment(*this, a_v3A, a_v3B, false, v3Point, a_rfAlong);
}

bool oCLine3d::IntersectSegmentXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3Point, float& a_rfDistance,
                                  uint32_t& a_ruSegment) const
{
    if (GetNbPoints() < 2)
        return false;
    oCBox3 b3;
    GetBounds(b3);
    // The segment is tested at y = 0, so the box gets a thin slab of height around that plane;
    // with the points' own heights it could miss a line that lies above or below. GetBounds is
    // virtual, so a thick line is tested with its wider box, which still holds all its points.
    b3.m_v3Min.m_fY = -0.01f;
    b3.m_v3Max.m_fY = 0.01f;
    const oCVec3 A = oLineFlat(a_v3A), B = oLineFlat(a_v3B);
    if (!oIntersectSegmentBox(A, B, b3.m_v3Min, b3.m_v3Max))
        return false;
    const float rX = B.m_fX - A.m_fX, rZ = B.m_fZ - A.m_fZ;
    float fBest = FLT_MAX;
    bool bFound = false;
    for (uint32_t i = 0; i < GetNbSegments(); ++i)
    {
        const oCVec3 P = oLineFlat(m_vPoints[i]), Q = oLineFlat(m_vPoints[i + 1]);
        const float sX = Q.m_fX - P.m_fX, sZ = Q.m_fZ - P.m_fZ;
        const float fCross = rX * sZ - rZ * sX;
        // The cross product is close to zero for parallel segments, which have no single crossing;
        // one lying along the line is therefore not reported as a hit on that segment.
        if (std::fabs(fCross) < 1e-6f)
            continue;
        const float qX = P.m_fX - A.m_fX, qZ = P.m_fZ - A.m_fZ;
        // t runs along ab and u along the line's segment. For A = (0,0), B = (4,0), P = (1,-1), Q
        // = (1,1) in X and Z, fCross is 8, t = 2 / 8 = 0.25 and u = 4 / 8 = 0.5, so the hit is at
        // x = 1. The small margins in the next test keep a crossing right at a shared point from
        // slipping between two segments through rounding.
        const float t = (qX * sZ - qZ * sX) / fCross, u = (qX * rZ - qZ * rX) / fCross;
        if (!(t > -1e-6f && t < 1.000001f && u > -1e-6f && u < 1.000001f))
            continue;
        const oCVec3 v3Hit(A.m_fX + rX * t, 0.0f, A.m_fZ + rZ * t);
        const float fDistance = (v3Hit - A).Length();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            a_rv3Point = v3Hit;
            a_rfDistance = fDistance;
            a_ruSegment = i;
            bFound = true;
        }
    }
    return bFound;
}

bool oCLine3d::ContainsPointXZ(const oCVec3& a_v3P) const
{
    const uint32_t n = m_vPoints.Count();
    if (n == 0)
        return false;
    constexpr float fPi = 3.14159265358979f;
    float fSum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const oCVec3& a = m_vPoints[i];
        const oCVec3& b = m_vPoints[(i + 1) % n];
        // Sums the angle by which each edge turns as seen from p. A single loop round p adds up to
        // plus or minus 2 pi by its direction, and an outline that does not enclose p to about 0,
        // so pi separates the two at the end. The wrapping takes the short way round: from 170 to
        // -170 degrees the raw difference is -340, which becomes +20.
        float fDelta = std::atan2(b.m_fZ - a_v3P.m_fZ, b.m_fX - a_v3P.m_fX) - std::atan2(a.m_fZ - a_v3P.m_fZ, a.m_fX - a_v3P.m_fX);
        while (fDelta > fPi)
            fDelta -= 2.0f * fPi;
        while (fDelta <= -fPi)
            fDelta += 2.0f * fPi;
        fSum += fDelta;
    }
    return std::fabs(fSum) >= fPi;
}

void oCLine3d::Translate(const oCVec3& a_v3Offset)
{
    // Moving all points by one offset leaves the segment lengths as they were, so the cached
    // length is not touched; the same holds for the rotation below.
    for (oCVec3& v3 : m_vPoints)
        v3 += a_v3Offset;
}

void oCLine3d::RotateAround(const oCVec3& a_v3Centre, const oCQuaternion& a_qRotation)
{
    for (oCVec3& v3 : m_vPoints)
        v3 = a_v3Centre + a_qRotation.Rotate(v3 - a_v3Centre);
}

void oCLine3d::SetStraight(const oCVec3& a_v3From, const oCVec3& a_v3To, uint32_t a_uSegments)
{
    m_vPoints.Clear();
    // Zero segments give a zero step and a single point at the start. Each point is computed from
    // the start, not from the one before, so rounding does not build up: 0 to 10 in 4 segments
    // gives 0, 2.5, 5, 7.5 and 10.
    const oCVec3 v3Step = a_uSegments ? (a_v3To - a_v3From) * (1.0f / float(a_uSegments)) : oCVec3();
    for (uint32_t i = 0; i <= a_uSegments; ++i)
        m_vPoints.Add(a_v3From + v3Step * float(i));
    UpdateLength();
}

void oCLine3d::AddCircle(float a_fRadius, uint32_t a_uCount, const oCVec3& a_v3Centre, const oCVec3& a_v3S,
                         const oCVec3& a_v3C, bool a_bClose)
{
    // Points are appended to those already there and the length is left to the caller. AddPoint is
    // virtual, so a thick line gets a width with each of them. Four points come out in the order
    // C, S, -C, -S from the centre.
    for (uint32_t k = 0; k < a_uCount; ++k)
    {
        const float fTheta = float(k) * (6.2831855f / float(a_uCount));
        AddPoint(a_v3Centre + (a_v3S * std::sin(fTheta) + a_v3C * std::cos(fTheta)) * a_fRadius);
    }
    if (a_bClose)
        AddPoint(a_v3Centre + a_v3C * a_fRadius);
}

void oCLine3d::AddCircleAroundNormal(float a_fRadius, uint32_t a_uCount, const oCVec3& a_v3Centre,
                                     const oCVec3& a_v3Normal, bool a_bClose)
{
    // Any vector not parallel to the normal would do to find a direction in the circle's plane;
    // this one requires a normal that is not along (1, 1, 1), where the product is zero. For the
    // normal (0, 1, 0) it gives (1, 0, -1) before normalising, and the second product completes
    // the pair of axes.
    oCVec3 v3C = oCVec3::Cross(a_v3Normal, oCVec3(1.0f, 1.0f, 1.0f));
    v3C.Normalize();
    oCVec3 v3S = oCVec3::Cross(v3C, a_v3Normal);
    v3S.Normalize();
    AddCircle(a_fRadius, a_uCount, a_v3Centre, v3S, v3C, a_bClose);
}

void oCLine3d::AddCircle(float a_fRadius)
{
    AddCircle(a_fRadius, 10, oCVec3(), oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f), false);
}

void oCLine3d::Smooth(const oCVec3& a_v3Start, const oCVec3& a_v3End, uint32_t a_uSamples, oCTVector<oCVec3>& a_rvOut) const
{
    // The output is emptied before the points are read, so it must not be this line's own
    // m_vPoints.
    a_rvOut.Clear();
    const uint32_t n = m_vPoints.Count();
    if (n == 0)
        return;
    if (n == 1)
    {
        a_rvOut.Add(m_vPoints[0]);
        return;
    }
    // Numbers the control points with a_v3Start as 0, the line's points as 1 to n and a_v3End as n
    // + 1. The two extra ones only shape the curve at the ends; the samples run from the first
    // point of the line to its last.
    auto Control = [&](uint32_t k) -> const oCVec3& { return k == 0 ? a_v3Start : k == n + 1 ? a_v3End : m_vPoints[k - 1]; };
    const float fStep = a_uSamples > 1 ? 1.0f / float(a_uSamples - 1) : 0.0f;
    for (uint32_t w = 0; w + 1 < n; ++w)
    {
        const oCVec3 &Q0 = Control(w), &Q1 = Control(w + 1), &Q2 = Control(w + 2), &Q3 = Control(w + 3);
        // Coefficients of the cubic that is Q1 at s = 0 and Q2 at s = 1, so each window covers one
        // segment. Three points with 5 samples use a step of 0.25 and give two windows, 10 samples
        // in all. With a single sample per window only Q1 is output, and the line's last point
        // does not appear.
        const oCVec3 c0 = Q1, c1 = Q0 * -0.5f + Q2 * 0.5f, c2 = Q0 - Q1 * 2.5f + Q2 * 2.0f - Q3 * 0.5f,
                     c3 = Q0 * -0.5f + Q1 * 1.5f - Q2 * 1.5f + Q3 * 0.5f;
        if (a_uSamples == 0)
            continue;
        a_rvOut.Add(c0);
        float s = 0.0f;
        for (uint32_t k = 1; k < a_uSamples; ++k)
        {
            s += fStep;
            a_rvOut.Add(((c3 * s + c2) * s + c1) * s + c0);
        }
    }
}

bool oCThickLine3d::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
        return oTSerializeVector(a_rSerializer, m_vPoints, "m_vPoints") &&
               oTSerializeVector(a_rSerializer, m_vWidths, "m_vWidths");
    // Both arrays are read aside and taken only when they match.
    oCTVector<oCVec3> vPoints;
    oCTVector<float> vWidths;
    // The arrays are read in the order they were written, points before widths. The count check
    // upholds the rule that each point has a width, which GetBounds relies on when it indexes both
    // arrays together.
    if (!oTSerializeVector(a_rSerializer, vPoints, "m_vPoints") || !oTSerializeVector(a_rSerializer, vWidths, "m_vWidths") ||
        vPoints.Count() != vWidths.Count())
        return false;
    m_vPoints = vPoints;
    m_vWidths = vWidths;
    UpdateLength();
    return true;
}

void oCThickLine3d::CopyFrom(const oCLine3d& a_rOther)
{
    oCLine3d::CopyFrom(a_rOther);
    // The cast is valid only because the class id matches exactly. Any other source has its points
    // copied by the base call and gets the width 1 for each.
    if (a_rOther.GetClassId() == ClassId)
    {
        m_vWidths = static_cast<const oCThickLine3d&>(a_rOther).m_vWidths;
        return;
    }
    m_vWidths.Clear();
    for (uint32_t i = 0; i < m_vPoints.Count(); ++i)
        m_vWidths.Add(1.0f);
}

void oCThickLine3d::Clear()
{
    oCLine3d::Clear();
    m_vWidths.Clear();
}

void oCThickLine3d::AddPoint(const oCVec3& a_v3Point)
{
    oCLine3d::AddPoint(a_v3Point);
    m_vWidths.Add(1.0f);
}

void oCThickLine3d::InsertPoint(uint32_t a_uIndex, const oCVec3& a_v3Point)
{
    oCLine3d::InsertPoint(a_uIndex, a_v3Point);
    m_vWidths.Insert(a_uIndex, 1.0f);
}

void oCThickLine3d::RemovePoint(uint32_t a_uIndex)
{
    // The base call removes the point and refreshes the length, which does not depend on widths,
    // so the arrays match again once both calls are done.
    m_vWidths.RemoveAt(a_uIndex);
    oCLine3d::RemovePoint(a_uIndex);
}

void oCThickLine3d::GetBounds(oCBox3& a_rBox) const
{
    if (m_vPoints.Count() == 0)
    {
        a_rBox.Clear();
        return;
    }
    a_rBox = oCBox3::Empty();
    for (uint32_t i = 0; i < m_vPoints.Count(); ++i)
    {
        const float w = m_vWidths[i];
        // Growing by two opposite corners adds a cube of half-size w around the point: x = 5 with
        // width 2 covers 3 to 7.
        a_rBox.Grow(m_vPoints[i] - oCVec3(w, w, w));
        a_rBox.Grow(m_vPoints[i] + oCVec3(w, w, w));
    }
}

float oCThickLine3d::GetWidthAt(const oSLine3dPosition& a_rPosition) const
{
    const uint32_t i = a_rPosition.m_uSegment;
    // Goes by the number of widths: from the last one on that width is returned, and 0 when there
    // are none. Between two points the widths are blended, so 1 and 3 at 0.25 give 0.75 + 0.75 =
    // 1.5.
    if (i + 1 >= m_vWidths.Count())
        return m_vWidths.Count() ? m_vWidths[m_vWidths.Count() - 1] : 0.0f;
    return (1.0f - a_rPosition.m_fT) * m_vWidths[i] + a_rPosition.m_fT * m_vWidths[i + 1];
}
