#include "Kernel/Math/oIntersection.h"

#include "Kernel/Math/oCBox3.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
float Cross2(const oCVec2& a_v2U, const oCVec2& a_v2V)
{
    return a_v2U.m_fX * a_v2V.m_fY - a_v2U.m_fY * a_v2V.m_fX;
}
} // namespace

// ---------------------------------------------------------------------------
// Two dimensions

void oClosestPointOnSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P, oCVec2& a_rv2Out,
                              float* a_pfT)
{
    const oCVec2 v2Ab = a_v2B - a_v2A;
    const float fSq = v2Ab.SquaredLength();
    if (fSq < 1e-7f)
    {
        a_rv2Out = a_v2A;
        return;
    }
    float fT = oCVec2::Dot(a_v2P - a_v2A, v2Ab) / fSq;
    if (fT <= 0.0f)
        fT = 0.0f;
    else if (fT > 1.0f)
        fT = 1.0f;
    if (a_pfT)
        *a_pfT = fT;
    a_rv2Out = a_v2A + v2Ab * fT;
}

float oSquaredDistancePointSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P)
{
    oCVec2 v2Closest;
    oClosestPointOnSegment2d(a_v2A, a_v2B, a_v2P, v2Closest);
    return (a_v2P - v2Closest).SquaredLength();
}

float oDistancePointSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2P)
{
    return std::sqrt(oSquaredDistancePointSegment2d(a_v2A, a_v2B, a_v2P));
}

bool oSegmentsIntersect2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                          float a_fTolerance)
{
    const bool b1 = Cross2(a_v2A - a_v2C, a_v2B - a_v2C) < a_fTolerance;
    const bool b2 = Cross2(a_v2A - a_v2D, a_v2B - a_v2D) < a_fTolerance;
    const bool b3 = Cross2(a_v2C - a_v2A, a_v2D - a_v2A) < a_fTolerance;
    const bool b4 = Cross2(a_v2C - a_v2B, a_v2D - a_v2B) < a_fTolerance;
    return b1 != b2 && b3 != b4;
}

bool oIntersectSegments2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                          float a_fTolerance, oCVec2& a_rv2Out)
{
    if (!oSegmentsIntersect2d(a_v2A, a_v2B, a_v2C, a_v2D, a_fTolerance))
        return false;
    return oIntersectLines2d(a_v2A, a_v2B, a_v2C, a_v2D, a_rv2Out);
}

bool oIntersectLines2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                       oCVec2& a_rv2Out)
{
    const bool bFirstVertical = a_v2A.m_fX == a_v2B.m_fX;
    const bool bSecondVertical = a_v2C.m_fX == a_v2D.m_fX;
    if (bFirstVertical && bSecondVertical)
        return false;
    const float fM1 = bFirstVertical ? 0.0f : (a_v2B.m_fY - a_v2A.m_fY) / (a_v2B.m_fX - a_v2A.m_fX);
    const float fM2 = bSecondVertical ? 0.0f : (a_v2D.m_fY - a_v2C.m_fY) / (a_v2D.m_fX - a_v2C.m_fX);
    const float fK1 = a_v2A.m_fY - a_v2A.m_fX * fM1;
    const float fK2 = a_v2C.m_fY - a_v2C.m_fX * fM2;
    if (bFirstVertical)
    {
        a_rv2Out.Set(a_v2A.m_fX, a_v2A.m_fX * fM2 + fK2);
        return true;
    }
    if (bSecondVertical)
    {
        a_rv2Out.Set(a_v2C.m_fX, a_v2C.m_fX * fM1 + fK1);
        return true;
    }
    if (fM1 == fM2) // parallel: the slope form would divide by zero
        return false;
    const float fX = (fK2 - fK1) / (fM1 - fM2);
    a_rv2Out.Set(fX, fX * fM1 + fK1);
    return true;
}

bool oIntersectSegmentsParam2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C, const oCVec2& a_v2D,
                               oCVec2& a_rv2Out)
{
    const oCVec2 v2Ab = a_v2B - a_v2A;
    const oCVec2 v2Cd = a_v2D - a_v2C;
    const float fG = Cross2(v2Ab, v2Cd);
    if (fG > -1e-6f && fG < 1e-6f)
        return false;
    const float fU = -Cross2(v2Ab, a_v2C - a_v2A) / fG;
    if (!(fU > -1e-6f && fU < 1.000001f))
        return false;
    const float fS = Cross2(v2Cd, a_v2A - a_v2C) / fG;
    if (!(fS > -1e-6f && fS < 1.000001f))
        return false;
    a_rv2Out = a_v2C + v2Cd * fU;
    return true;
}

float oSegmentParamOnSegment2d(const oCVec2& a_v2A, const oCVec2& a_v2DirA, const oCVec2& a_v2B, const oCVec2& a_v2DirB,
                               float a_fTolerance)
{
    const oCVec2& da = a_v2DirA;
    const oCVec2& db = a_v2DirB;
    const float fU = ((a_v2A.m_fX - a_v2B.m_fX) * da.m_fY + (a_v2B.m_fY - a_v2A.m_fY) * da.m_fX) /
                     (db.m_fX * da.m_fY - db.m_fY * da.m_fX);
    if (!(fU > -a_fTolerance && fU < 1.0f + a_fTolerance))
        return 1.0f;
    const float fS = da.m_fX > 1e-7f ? (db.m_fX * fU + a_v2B.m_fX - a_v2A.m_fX) / da.m_fX
                                     : (db.m_fY * fU + a_v2B.m_fY - a_v2A.m_fY) / da.m_fY;
    return (fS > -a_fTolerance && fS < 1.0f + a_fTolerance) ? fS : 1.0f;
}

bool oIsPointInTriangle2d(const oCVec2& a_v2P, const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C)
{
    const bool b1 = Cross2(a_v2P - a_v2B, a_v2A - a_v2B) < 0.01f;
    const bool b2 = Cross2(a_v2P - a_v2C, a_v2B - a_v2C) < 0.01f;
    const bool b3 = Cross2(a_v2P - a_v2A, a_v2C - a_v2A) < 0.01f;
    return b1 == b2 && b2 == b3;
}

bool oIsPointInTriangleBarycentric2d(const oCVec2& a_v2P, const oCVec2& a_v2A, const oCVec2& a_v2B,
                                     const oCVec2& a_v2C)
{
    const oCVec2 v2V0 = a_v2C - a_v2A;
    const oCVec2 v2V1 = a_v2B - a_v2A;
    const oCVec2 v2V2 = a_v2P - a_v2A;
    const float fDot00 = oCVec2::Dot(v2V0, v2V0);
    const float fDot01 = oCVec2::Dot(v2V0, v2V1);
    const float fDot02 = oCVec2::Dot(v2V0, v2V2);
    const float fDot11 = oCVec2::Dot(v2V1, v2V1);
    const float fDot12 = oCVec2::Dot(v2V1, v2V2);
    const float fInv = 1.0f / (fDot00 * fDot11 - fDot01 * fDot01);
    const float fU = (fDot11 * fDot02 - fDot01 * fDot12) * fInv;
    const float fV = (fDot00 * fDot12 - fDot01 * fDot02) * fInv;
    return fU > 0.0f && fV > 0.0f && fU + fV <= 1.0f;
}

namespace
{
// Orientation of (a, b, c): positive when counter-clockwise.
float Orient(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C)
{
    return (a_v2A.m_fX - a_v2C.m_fX) * (a_v2B.m_fY - a_v2C.m_fY) - (a_v2A.m_fY - a_v2C.m_fY) * (a_v2B.m_fX - a_v2C.m_fX);
}

bool TestVertex(const oCVec2& P1, const oCVec2& Q1, const oCVec2& R1, const oCVec2& P2, const oCVec2& Q2,
                const oCVec2& R2)
{
    if (Orient(R2, P2, Q1) >= 0.0f)
    {
        if (Orient(R2, Q2, Q1) <= 0.0f)
        {
            if (Orient(P1, P2, Q1) >= 0.0f)
                return Orient(P1, Q2, Q1) <= 0.0f;
            return Orient(P1, P2, R1) >= 0.0f && Orient(Q1, R1, P2) >= 0.0f;
        }
        return Orient(P1, Q2, Q1) <= 0.0f && Orient(R2, Q2, R1) <= 0.0f && Orient(Q1, R1, Q2) >= 0.0f;
    }
    if (Orient(R2, P2, R1) >= 0.0f)
    {
        if (Orient(Q1, R1, R2) >= 0.0f)
            return Orient(P1, P2, R1) >= 0.0f;
        return Orient(Q1, R1, Q2) >= 0.0f && Orient(R2, R1, Q2) >= 0.0f;
    }
    return false;
}

bool TestEdge(const oCVec2& P1, const oCVec2& Q1, const oCVec2& R1, const oCVec2& P2, const oCVec2& /*Q2*/,
              const oCVec2& R2)
{
    if (Orient(R2, P2, Q1) >= 0.0f)
    {
        if (Orient(P1, P2, Q1) >= 0.0f)
            return Orient(P1, Q1, R2) >= 0.0f;
        return Orient(Q1, R1, P2) >= 0.0f && Orient(R1, P1, P2) >= 0.0f;
    }
    if (Orient(R2, P2, R1) >= 0.0f && Orient(P1, P2, R1) >= 0.0f)
        return Orient(P1, R1, R2) >= 0.0f || Orient(Q1, R1, R2) >= 0.0f;
    return false;
}

// Both triangles counter-clockwise.
bool OverlapCcw(const oCVec2& p1, const oCVec2& q1, const oCVec2& r1, const oCVec2& p2, const oCVec2& q2,
                const oCVec2& r2)
{
    if (Orient(p2, q2, p1) >= 0.0f)
    {
        if (Orient(q2, r2, p1) >= 0.0f)
        {
            if (Orient(r2, p2, p1) >= 0.0f)
                return true;
            return TestEdge(p1, q1, r1, p2, q2, r2);
        }
        if (Orient(r2, p2, p1) >= 0.0f)
            return TestEdge(p1, q1, r1, r2, p2, q2);
        return TestVertex(p1, q1, r1, p2, q2, r2);
    }
    if (Orient(q2, r2, p1) >= 0.0f)
    {
        if (Orient(r2, p2, p1) >= 0.0f)
            return TestEdge(p1, q1, r1, q2, r2, p2);
        return TestVertex(p1, q1, r1, q2, r2, p2);
    }
    return TestVertex(p1, q1, r1, r2, p2, q2);
}
} // namespace

bool oTriTriOverlap2d(const oCVec2& a_v2P1, const oCVec2& a_v2Q1, const oCVec2& a_v2R1, const oCVec2& a_v2P2,
                      const oCVec2& a_v2Q2, const oCVec2& a_v2R2)
{
    const bool bFirstCw = Orient(a_v2P1, a_v2Q1, a_v2R1) < 0.0f;
    const bool bSecondCw = Orient(a_v2P2, a_v2Q2, a_v2R2) < 0.0f;
    const oCVec2& q1 = bFirstCw ? a_v2R1 : a_v2Q1;
    const oCVec2& r1 = bFirstCw ? a_v2Q1 : a_v2R1;
    const oCVec2& q2 = bSecondCw ? a_v2R2 : a_v2Q2;
    const oCVec2& r2 = bSecondCw ? a_v2Q2 : a_v2R2;
    return OverlapCcw(a_v2P1, q1, r1, a_v2P2, q2, r2);
}

int oCornerRegion2d(const oCVec2& a_v2P, float a_fMinX, float a_fMinY, float a_fMaxX, float a_fMaxY)
{
    if (a_v2P.m_fX <= a_fMinX)
    {
        if (a_v2P.m_fY <= a_fMinY)
            return 3;
        if (a_v2P.m_fY > a_fMaxY)
            return 2;
    }
    else if (a_v2P.m_fX > a_fMaxX)
    {
        if (a_v2P.m_fY <= a_fMinY)
            return 1;
        if (a_v2P.m_fY > a_fMaxY)
            return 0;
    }
    return 4;
}

int oCornerRegionXZ(const oCVec2& a_v2P, const oCBox3& a_b3)
{
    return oCornerRegion2d(a_v2P, a_b3.m_v3Min.m_fX, a_b3.m_v3Min.m_fZ, a_b3.m_v3Max.m_fX, a_b3.m_v3Max.m_fZ);
}

// ---------------------------------------------------------------------------
// Three-dimensional points and segments

int oClosestPointOnSegment(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3P, oCVec3& a_rv3Out)
{
    const oCVec3 v3Ab = a_v3B - a_v3A;
    const float fG = oCVec3::Dot(a_v3P - a_v3A, v3Ab);
    if (fG <= 0.0f)
    {
        a_rv3Out = a_v3A;
        return 0;
    }
    const float fSq = v3Ab.SquaredLength();
    if (fG > fSq)
    {
        a_rv3Out = a_v3B;
        return 1;
    }
    const float fT = fG / fSq;
    if (fT == 0.0f)
    {
        a_rv3Out = a_v3A;
        return 0;
    }
    if (fT == 1.0f)
    {
        a_rv3Out = a_v3B;
        return 1;
    }
    a_rv3Out = a_v3A + v3Ab * fT;
    return 2;
}

float oSegmentParamOfPoint(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3P)
{
    const oCVec3 v3Ab = a_v3B - a_v3A;
    const float fG = oCVec3::Dot(a_v3P - a_v3A, v3Ab);
    if (fG <= 0.0f)
        return 0.0f;
    const float fSq = v3Ab.SquaredLength();
    if (fG > fSq)
        return 1.0f;
    return fG / fSq;
}

bool oClosestPointsOfSegments(const oCVec3& a_v3A0, const oCVec3& a_v3A1, const oCVec3& a_v3B0, const oCVec3& a_v3B1,
                              float& a_rfDistance, oCVec3& a_rv3OnA, oCVec3& a_rv3OnB)
{
    oCVec3 v3UA = a_v3A1 - a_v3A0;
    oCVec3 v3UB = a_v3B1 - a_v3B0;
    if (v3UA.SquaredLength() <= oDegenerateSquaredLength || v3UB.SquaredLength() <= oDegenerateSquaredLength)
        return false;
    const float fLA = v3UA.NormalizeFast();
    const float fLB = v3UB.NormalizeFast();
    const oCVec3 v3C = oCVec3::Cross(v3UA, v3UB);
    const float fCSq = v3C.SquaredLength();

    if (fCSq < oDegenerateSquaredLength)
    {
        const float fH0 = oCVec3::Dot(a_v3B0 - a_v3A0, v3UA);
        const float fH1 = oCVec3::Dot(a_v3B1 - a_v3A0, v3UA);
        const oCVec3& v3NearerB = std::fabs(fH0) < std::fabs(fH1) ? a_v3B0 : a_v3B1; // b1 on a tie
        if (fH0 <= 0.0f && fH1 <= 0.0f)
        {
            a_rv3OnA = a_v3A0;
            a_rv3OnB = v3NearerB;
            a_rfDistance = oCVec3::Distance(a_rv3OnA, a_rv3OnB);
            return true;
        }
        if (fH0 >= fLA && fH1 >= fLA)
        {
            a_rv3OnA = a_v3A1;
            a_rv3OnB = v3NearerB;
            a_rfDistance = oCVec3::Distance(a_rv3OnA, a_rv3OnB);
            return true;
        }
        // Overlapping in projection: no single closest pair.
        a_rv3OnA.SetZero();
        a_rv3OnB.SetZero();
        a_rfDistance = (a_v3B0 - a_v3A0).Reject(v3UA).Length();
        return false;
    }

    const oCVec3 v3W = a_v3B0 - a_v3A0;
    const float fTA = oCVec3::Dot(v3W, oCVec3::Cross(v3UB, v3C)) / fCSq;
    const float fTB = oCVec3::Dot(v3W, oCVec3::Cross(v3UA, v3C)) / fCSq;
    const bool bClampedA = fTA < 0.0f || fTA > fLA;
    const bool bClampedB = fTB < 0.0f || fTB > fLB;
    oCVec3 v3OnA = fTA < 0.0f ? a_v3A0 : (fTA > fLA ? a_v3A1 : a_v3A0 + v3UA * fTA);
    oCVec3 v3OnB = fTB < 0.0f ? a_v3B0 : (fTB > fLB ? a_v3B1 : a_v3B0 + v3UB * fTB);
    if (bClampedA)
        v3OnB = a_v3B0 + v3UB * std::clamp(oCVec3::Dot(v3OnA - a_v3B0, v3UB), 0.0f, fLB);
    if (bClampedB)
        v3OnA = a_v3A0 + v3UA * std::clamp(oCVec3::Dot(v3OnB - a_v3A0, v3UA), 0.0f, fLA);
    a_rv3OnA = v3OnA;
    a_rv3OnB = v3OnB;
    a_rfDistance = oCVec3::Distance(v3OnA, v3OnB);
    return true;
}

bool oIntersectThreePlanes(const oCVec3& a_v3NA, float a_fDA, const oCVec3& a_v3NB, float a_fDB, const oCVec3& a_v3NC,
                           float a_fDC, oCVec3& a_rv3Out)
{
    const oCVec3 v3BC = oCVec3::Cross(a_v3NB, a_v3NC);
    const float fDet = oCVec3::Dot(a_v3NA, v3BC);
    if (std::fabs(fDet) <= 1e-7f)
        return false;
    a_rv3Out = (v3BC * a_fDA + oCVec3::Cross(a_v3NC, a_v3NA) * a_fDB + oCVec3::Cross(a_v3NA, a_v3NB) * a_fDC) / fDet;
    return true;
}

// ---------------------------------------------------------------------------
// Boxes

#if defined(__SSE2__)
// The three slabs at once, lane i for axis i, with the same comparisons and
// quotients as the axis-by-axis form below; lane 3 (start 0, end 1, box
// [0, 1]) never rejects and leaves the interval as it is. Stopping early only
// saves time: the entry only grows and the exit only shrinks, so the answer
// is the same as testing the whole interval at the end. A NaN quotient is
// skipped like std::max / std::min skip it.
bool oIntersectSegmentBox(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                          float* a_pfT)
{
    const __m128 s = _mm_setr_ps(a_v3Start.m_fX, a_v3Start.m_fY, a_v3Start.m_fZ, 0.0f);
    const __m128 e = _mm_setr_ps(a_v3End.m_fX, a_v3End.m_fY, a_v3End.m_fZ, 1.0f);
    const __m128 lo = _mm_setr_ps(a_v3Min.m_fX, a_v3Min.m_fY, a_v3Min.m_fZ, 0.0f);
    const __m128 hi = _mm_setr_ps(a_v3Max.m_fX, a_v3Max.m_fY, a_v3Max.m_fZ, 1.0f);
    const __m128 vZero = _mm_setzero_ps(), vOne = _mm_set1_ps(1.0f);
    const auto Select = [](__m128 a_vMask, __m128 a_vIf, __m128 a_vElse) {
        return _mm_or_ps(_mm_and_ps(a_vMask, a_vIf), _mm_andnot_ps(a_vMask, a_vElse));
    };
    const __m128 vRising = _mm_cmplt_ps(s, e);
    const __m128 vOutside = Select(vRising, _mm_or_ps(_mm_cmpgt_ps(s, hi), _mm_cmplt_ps(e, lo)),
                                   _mm_or_ps(_mm_cmpgt_ps(e, hi), _mm_cmplt_ps(s, lo)));
    const __m128 vStartsOut = Select(vRising, _mm_cmplt_ps(s, lo), _mm_cmpgt_ps(s, hi));
    const __m128 vEndsIn = Select(vRising, _mm_cmple_ps(e, hi), _mm_cmpge_ps(e, lo));
    const __m128 vD = _mm_sub_ps(e, s);
    const __m128 vG = _mm_and_ps(vStartsOut, _mm_div_ps(_mm_sub_ps(Select(vRising, lo, hi), s), vD));
    const __m128 vOut = Select(vEndsIn, vOne, _mm_div_ps(_mm_sub_ps(Select(vRising, hi, lo), s), vD));
    // max / min give their second operand when the first is NaN.
    __m128 vEnter = _mm_max_ps(vG, vZero);
    __m128 vExit = _mm_min_ps(vOut, vOne);
    vEnter = _mm_max_ps(vEnter, _mm_movehl_ps(vEnter, vEnter));
    vExit = _mm_min_ps(vExit, _mm_movehl_ps(vExit, vExit));
    vEnter = _mm_max_ss(vEnter, _mm_shuffle_ps(vEnter, vEnter, _MM_SHUFFLE(1, 1, 1, 1)));
    vExit = _mm_min_ss(vExit, _mm_shuffle_ps(vExit, vExit, _MM_SHUFFLE(1, 1, 1, 1)));
    const float fEnter = _mm_cvtss_f32(vEnter);
    if (_mm_movemask_ps(vOutside) != 0 || fEnter > _mm_cvtss_f32(vExit))
        return false;
    if (a_pfT)
        *a_pfT = fEnter;
    return true;
}
#else
bool oIntersectSegmentBox(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                          float* a_pfT)
{
    return oIntersectSegmentBoxAxisByAxis(a_v3Start, a_v3End, a_v3Min, a_v3Max, a_pfT);
}
#endif

bool oIntersectSegmentBoxAxisByAxis(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Min,
                                     const oCVec3& a_v3Max, float* a_pfT)
{
    float fEnter = 0.0f;
    float fExit = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float s = a_v3Start[i], e = a_v3End[i], lo = a_v3Min[i], hi = a_v3Max[i];
        float fG, fOut;
        if (s < e)
        {
            if (s > hi || e < lo)
                return false;
            fG = s < lo ? (lo - s) / (e - s) : 0.0f;
            fOut = e <= hi ? 1.0f : (hi - s) / (e - s);
        }
        else
        {
            if (e > hi || s < lo)
                return false;
            fG = s > hi ? (hi - s) / (e - s) : 0.0f;
            fOut = e >= lo ? 1.0f : (lo - s) / (e - s);
        }
        fEnter = std::max(fEnter, fG);
        fExit = std::min(fExit, fOut);
        if (fEnter > fExit)
            return false;
    }
    if (a_pfT)
        *a_pfT = fEnter;
    return true;
}

bool oSphereIntersectsBox(const oCBox3& a_b3, const oCVec3& a_v3Center, float a_fRadius)
{
    float fSq = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float fQ = std::clamp(a_v3Center[i], a_b3.m_v3Min[i], a_b3.m_v3Max[i]);
        const float fD = fQ - a_v3Center[i];
        if (std::fabs(fD) > a_fRadius)
            return false;
        fSq += fD * fD;
    }
    return fSq <= a_fRadius * a_fRadius;
}

float oBoxInsideDepth(const oCVec3& a_v3P, const oCBox3& a_b3)
{
    float fDepth = a_v3P.m_fX - a_b3.m_v3Min.m_fX;
    for (int i = 0; i < 3; ++i)
        fDepth = std::min(fDepth, std::min(a_v3P[i] - a_b3.m_v3Min[i], a_b3.m_v3Max[i] - a_v3P[i]));
    return fDepth;
}

float oSquaredLengthOfClampedPoint(const oCVec3& a_v3P, const oCBox3& a_b3)
{
    oCVec3 v3Q;
    for (int i = 0; i < 3; ++i)
        v3Q[i] = a_v3P[i] <= a_b3.m_v3Min[i] ? a_b3.m_v3Min[i] : std::min(a_v3P[i], a_b3.m_v3Max[i]);
    return v3Q.SquaredLength();
}

float oLengthOfClampedPoint(const oCVec3& a_v3P, const oCBox3& a_b3)
{
    return std::sqrt(oSquaredLengthOfClampedPoint(a_v3P, a_b3));
}

bool oBoxBelowTrianglePlane(const oCBox3& a_b3, const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C)
{
    const oCVec3 v3N = oCVec3::Cross(a_v3A - a_v3B, a_v3A - a_v3C);
    if (v3N.SquaredLength() < 0.01f)
        return false;
    return oCVec3::Dot(v3N, a_b3.GetCornerAgainst(v3N)) < oCVec3::Dot(v3N, a_v3A);
}

bool oBoxReachesBehindPlane(const oCBox3& a_b3, const oCVec3& a_v3Normal, float a_fDistance)
{
    return oCVec3::Dot(a_v3Normal, a_b3.GetCornerAgainst(a_v3Normal)) < a_fDistance;
}

// ---------------------------------------------------------------------------
// Spheres

bool oSegmentLeavesSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Center, float a_fRadius)
{
    const oCVec3 v3D = a_v3End - a_v3Start;
    const oCVec3 v3M = a_v3Start - a_v3Center;
    const float fA = v3D.SquaredLength();
    const float fB = 2.0f * oCVec3::Dot(v3M, v3D);
    const float fDisc = fB * fB - 4.0f * fA * (v3M.SquaredLength() - a_fRadius * a_fRadius);
    return fB * fB <= fDisc && fDisc <= (2.0f * fA + fB) * (2.0f * fA + fB);
}

bool oIntersectRaySphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius,
                         float& a_rfT1, float& a_rfT2)
{
    const oCVec3 v3M = a_v3Origin - a_v3Center;
    const float fA = a_v3Dir.SquaredLength();
    const float fB = 2.0f * oCVec3::Dot(a_v3Dir, v3M);
    const float fDisc = fB * fB - 4.0f * fA * (v3M.SquaredLength() - a_fRadius * a_fRadius);
    if (fDisc < 0.0f)
        return false;
    const float fRoot = std::sqrt(fDisc);
    a_rfT1 = (fB + fRoot) * (-0.5f / fA);
    a_rfT2 = (fB - fRoot) * (-0.5f / fA);
    return true;
}

bool oLineHitsSphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius)
{
    const oCVec3 v3M = a_v3Origin - a_v3Center;
    const float fA = a_v3Dir.SquaredLength();
    const float fB = 2.0f * oCVec3::Dot(a_v3Dir, v3M);
    return fB * fB - 4.0f * fA * (v3M.SquaredLength() - a_fRadius * a_fRadius) >= 0.0f;
}

bool oSweepSphereSphere(const oCVec3& a_v3Origin, const oCVec3& a_v3Dir, const oCVec3& a_v3Center, float a_fRadius1,
                        float a_fRadius2, float& a_rfT1, float& a_rfT2)
{
    const float fDirSq = a_v3Dir.SquaredLength();
    if (fDirSq < 1e-4f)
        return false;
    const float fR = a_fRadius1 + a_fRadius2;
    const oCVec3 v3ToCenter = a_v3Center - a_v3Origin;
    const float fB = oCVec3::Dot(a_v3Dir, v3ToCenter);
    const float fDisc = fB * fB - (v3ToCenter.SquaredLength() - fR * fR) * fDirSq;
    if (fDisc < 0.0f)
        return false;
    const float fRoot = std::sqrt(fDisc);
    a_rfT1 = (fB - fRoot) / fDirSq;
    a_rfT2 = (fB + fRoot) / fDirSq;
    return true;
}

bool oIntersectSegmentOriginSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fRadius,
                                   oCVec3* a_pv3First, oCVec3* a_pv3Second)
{
    const oCVec3 v3D = a_v3End - a_v3Start;
    const float fA = v3D.SquaredLength();
    if (fA < oDegenerateSquaredLength)
        return false;
    const float fB = 2.0f * oCVec3::Dot(a_v3Start, v3D);
    const float fDisc = fB * fB - 4.0f * fA * (a_v3Start.SquaredLength() - a_fRadius * a_fRadius);
    if (fDisc < 0.0f)
        return false;
    if (!a_pv3First)
        return oSegmentLeavesSphere(a_v3Start, a_v3End, oCVec3(), a_fRadius);
    if (!a_pv3Second)
    {
        const float fT = -fB / (2.0f * fA);
        if (fT >= 0.0f && fT < 1.0f)
            *a_pv3First = a_v3Start + v3D * fT;
        return true;
    }
    const float fRoot = std::sqrt(fDisc);
    const float fT1 = (fRoot - fB) / (2.0f * fA);
    if (!(fT1 >= 0.0f && fT1 < 1.0f))
        return false;
    const float fT2 = (-fB - fRoot) / (2.0f * fA);
    *a_pv3First = a_v3Start + v3D * fT1;
    *a_pv3Second = a_v3Start + v3D * fT2;
    return true;
}

// ---------------------------------------------------------------------------
// Cones

bool oIsPointInCone(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle)
{
    if (a_v3P.m_fY < 0.0f || a_v3P.m_fY > a_fHeight)
        return false;
    return std::atan2(a_v3P.LengthXZ(), a_v3P.m_fY) <= a_fHalfAngle;
}

bool oIsPointInConeWithMargin(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle, float a_fMargin)
{
    if (a_v3P.m_fY < -a_fMargin || a_v3P.m_fY > a_fHeight + a_fMargin)
        return false;
    if (a_fHalfAngle <= 1e-7f)
        return a_v3P.m_fX * a_v3P.m_fX + a_v3P.m_fZ * a_v3P.m_fZ <= a_fMargin * a_fMargin;
    return a_fHalfAngle >= std::atan2(a_v3P.LengthXZ(), a_v3P.m_fY + a_fMargin / std::sin(a_fHalfAngle));
}

float oConeSignedDistance(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle, oCVec3& a_rv3Normal)
{
    const float fY = a_v3P.m_fY;
    if (fY <= 0.0f)
    {
        a_rv3Normal.Set(0.0f, -1.0f, 0.0f);
        return fY;
    }
    const float fToBase = a_fHeight - fY;
    if (fToBase <= 0.0f)
    {
        a_rv3Normal.Set(0.0f, 1.0f, 0.0f);
        return fToBase;
    }
    const float fRho = a_v3P.LengthXZ();
    const float fSide = std::sin(a_fHalfAngle - std::atan2(fRho, fY)) * a_v3P.Length();
    if (fToBase <= fSide)
    {
        a_rv3Normal.Set(0.0f, 1.0f, 0.0f);
        return fToBase;
    }
    const float fCos = std::cos(a_fHalfAngle);
    if (fRho > 0.0f)
        a_rv3Normal.Set(fCos * a_v3P.m_fX / fRho, -std::sin(a_fHalfAngle), fCos * a_v3P.m_fZ / fRho);
    else
        a_rv3Normal.Set(fCos, -std::sin(a_fHalfAngle), 0.0f);
    return fSide;
}

float oConeDistance(const oCVec3& a_v3P, float a_fHeight, float a_fHalfAngle)
{
    oCVec3 v3Normal;
    return oConeSignedDistance(a_v3P, a_fHeight, a_fHalfAngle, v3Normal);
}

bool oSphereIntersectsCone(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle,
                           const oCVec3& a_v3Center, float a_fRadius)
{
    const oCVec3 v3V = a_v3Center - a_v3Apex;
    const float fD = oCVec3::Dot(a_v3Axis, v3V);
    if (fD < -a_fRadius || fD > a_fHeight + a_fRadius)
        return false;
    const float fL = v3V.Length();
    if (fL <= oDegenerateSquaredLength)
        return true;
    if (fD < -fL * std::sin(a_fHalfAngle)) // the apex is the nearest point
        return fL <= a_fRadius;
    const float fQ = (v3V - a_v3Axis * fD).SquaredLength();
    const float fBaseRadius = std::tan(a_fHalfAngle) * a_fHeight;
    if (fD >= a_fHeight && fQ <= fBaseRadius * fBaseRadius) // over the base disc
        return true;
    const float fTheta = std::acos(std::clamp(fD / fL, -1.0f, 1.0f)) - a_fHalfAngle;
    if (std::cos(fTheta) * fL <= a_fHeight / std::cos(a_fHalfAngle)) // the side is nearest
        return a_fRadius >= std::sin(fTheta) * fL;
    const float fRim = std::sqrt(fQ) - fBaseRadius; // the base rim is nearest
    return a_fRadius * a_fRadius >= fRim * fRim + (fD - a_fHeight) * (fD - a_fHeight);
}

bool oOverlapRectTriangle2d(float a_fLeft, float a_fBottom, float a_fRight, float a_fTop, const oCVec2& a_v2A,
                            const oCVec2& a_v2B, const oCVec2& a_v2C)
{
    const oCVec2 av2Rect[4] = {{a_fLeft, a_fBottom}, {a_fRight, a_fBottom}, {a_fRight, a_fTop}, {a_fLeft, a_fTop}};
    for (const oCVec2& v2Corner : av2Rect)
    {
        if (oIsPointInTriangleBarycentric2d(v2Corner, a_v2A, a_v2B, a_v2C))
            return true;
    }
    const oCVec2 av2Tri[3] = {a_v2A, a_v2B, a_v2C};
    for (int i = 0; i < 3; ++i)
    {
        const oCVec2& v2P = av2Tri[i];
        const oCVec2& v2Q = av2Tri[(i + 1) % 3];
        for (int k = 0; k < 4; ++k)
        {
            if (oSegmentsIntersect2d(v2P, v2Q, av2Rect[k], av2Rect[(k + 1) % 4], 0.0f))
                return true;
        }
    }
    for (const oCVec2& v2P : av2Tri)
    {
        if (v2P.m_fX >= a_fLeft && v2P.m_fX <= a_fRight && v2P.m_fY >= a_fBottom && v2P.m_fY <= a_fTop)
            return true;
    }
    return false;
}
