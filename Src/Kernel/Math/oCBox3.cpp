/*
 * Works on boxes held as two corners, mostly axis by axis. A box is built by starting from the
 * empty one and growing it: points, corner pairs, other boxes and transformed boxes all end in the
 * same min and max step. The setters and scalers derive an offset per axis from the current ends
 * and then move them; they do not reorder the ends, so a negative extent or factor can leave the
 * box inverted. Segment and plane tests are handed on to free functions.
 */
#include "Kernel/Math/oCBox3.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oIntersection.h"

#include <algorithm>
#include <cmath>

oCBox3 oCBox3::FromPoints(const oCVec3* a_pv3Points, int a_iCount)
{
    // The start must be the empty box: a box of zeros would pull the origin into the result.
    oCBox3 b3 = Empty();
    for (int i = 0; i < a_iCount; ++i)
        b3.Grow(a_pv3Points[i]);
    return b3;
}

bool oCBox3::IsInverted() const
{
    return m_v3Min.m_fX > m_v3Max.m_fX || m_v3Min.m_fY > m_v3Max.m_fY || m_v3Min.m_fZ > m_v3Max.m_fZ;
}

void oCBox3::SetCenter(const oCVec3& a_v3)
{
    for (int i = 0; i < 3; ++i)
        SetCenterAxis(i, a_v3[i]);
}

void oCBox3::SetExtent(const oCVec3& a_v3)
{
    for (int i = 0; i < 3; ++i)
        SetExtentAxis(i, a_v3[i]);
}

void oCBox3::SetCenterAxis(int a_iAxis, float a_fCenter)
{
    // Both ends move by the same offset, which keeps the size: 2..6 centred on 10 has offset 6 and
    // becomes 8..12.
    const float fDelta = a_fCenter - (m_v3Min[a_iAxis] + m_v3Max[a_iAxis]) * 0.5f;
    m_v3Min[a_iAxis] += fDelta;
    m_v3Max[a_iAxis] += fDelta;
}

void oCBox3::SetExtentAxis(int a_iAxis, float a_fExtent)
{
    // Half the change in size goes to each side: 2..6 with extent 10 has offset 3 and becomes
    // -1..9.
    const float fDelta = (a_fExtent - (m_v3Max[a_iAxis] - m_v3Min[a_iAxis])) * 0.5f;
    m_v3Min[a_iAxis] -= fDelta;
    m_v3Max[a_iAxis] += fDelta;
}

void oCBox3::Grow(const oCVec3& a_v3)
{
    // Both ends are updated, with no else between them, because the first point put into an empty
    // box has to become min and max at once.
    m_v3Min.Min(a_v3);
    m_v3Max.Max(a_v3);
}

void oCBox3::GrowByCorners(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    // The corners may be mixed, so they are sorted per axis first: (0, 5, 0) and (3, 1, 2) give
    // low (0, 1, 0) and high (3, 5, 2).
    oCVec3 v3Lo = a_v3A, v3Hi = a_v3A;
    v3Lo.Min(a_v3B);
    v3Hi.Max(a_v3B);
    m_v3Min.Min(v3Lo);
    m_v3Max.Max(v3Hi);
}

void oCBox3::Union(const oCBox3& a_b3)
{
    // The empty box adds nothing here, since its ends lie at the far side of the float range.
    m_v3Min.Min(a_b3.m_v3Min);
    m_v3Max.Max(a_b3.m_v3Max);
}

bool oCBox3::Intersect(const oCBox3& a_b3, oCBox3& a_rb3Out) const
{
    // The result is built in a local, so a failure on a later axis leaves a_rb3Out untouched and
    // a_rb3Out may be one of the two inputs.
    oCBox3 b3Common;
    for (int i = 0; i < 3; ++i)
    {
        b3Common.m_v3Min[i] = std::max(m_v3Min[i], a_b3.m_v3Min[i]);
        b3Common.m_v3Max[i] = std::min(m_v3Max[i], a_b3.m_v3Max[i]);
        // 0..4 and 3..9 share 3..4, while 0..4 and 4..9 give 4 >= 4 and fail. A box that is flat
        // on some axis therefore never intersects.
        if (b3Common.m_v3Min[i] >= b3Common.m_v3Max[i])
            return false;
    }
    a_rb3Out = b3Common;
    return true;
}

void oCBox3::Transform(const oCBox3& a_b3, const oCMatrix4& a_m4)
{
    // The copy is needed when a_b3 is this box, because the ends are overwritten before the loop
    // reads them.
    const oCBox3 b3In = a_b3;
    const oCVec3 v3Translation = a_m4.GetTranslation();
    m_v3Min = v3Translation;
    m_v3Max = v3Translation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // Output axis i is the translation plus a sum over input axes j, and each term is
            // smallest or largest at one end of the input. Taking the extremes term by term gives
            // the bounds: for 1..3 and a matrix entry of -2 the products are -6 and -2, so min
            // receives -6 and max -2.
            const float fP = b3In.m_v3Max[j] * a_m4.At(j, i);
            const float fQ = b3In.m_v3Min[j] * a_m4.At(j, i);
            m_v3Min[i] += std::min(fP, fQ);
            m_v3Max[i] += std::max(fP, fQ);
        }
}

void oCBox3::GrowByTransformedBox(const oCBox3& a_b3, const oCMatrix4& a_m4)
{
    oCBox3 b3;
    b3.Transform(a_b3, a_m4);
    Union(b3);
}

void oCBox3::GetCorners(oCVec3 (&a_rav3Out)[8], ECornerOrder a_eOrder) const
{
    const oCVec3* apv3[2] = {&m_v3Min, &m_v3Max};
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i choose min or max, with bit 2 for x. For i = 5 (binary 101) YFastest gives
        // (1, 1, 0) and ZFastest gives (1, 0, 1).
        const int iX = (i >> 2) & 1;
        const int iMiddle = (i >> 1) & 1;
        const int iFast = i & 1;
        const int iY = a_eOrder == ECornerOrder::YFastest ? iFast : iMiddle;
        const int iZ = a_eOrder == ECornerOrder::YFastest ? iMiddle : iFast;
        a_rav3Out[i].Set(apv3[iX]->m_fX, apv3[iY]->m_fY, apv3[iZ]->m_fZ);
    }
}

void oCBox3::GetFaceCenters(oCVec3 (&a_rav3Out)[6]) const
{
    const oCVec3 v3Center = GetCenter();
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        // Start from the centre and replace one coordinate, so that the point lies in the middle
        // of its face.
        a_rav3Out[2 * iAxis] = v3Center;
        a_rav3Out[2 * iAxis][iAxis] = m_v3Min[iAxis];
        a_rav3Out[2 * iAxis + 1] = v3Center;
        a_rav3Out[2 * iAxis + 1][iAxis] = m_v3Max[iAxis];
    }
}

void oCBox3::ScaleFromMin(const oCVec3& a_v3Factors)
{
    for (int i = 0; i < 3; ++i)
        m_v3Max[i] += (a_v3Factors[i] - 1.0f) * (m_v3Max[i] - m_v3Min[i]);
}

void oCBox3::ScaleAboutCenter(float a_fFactor)
{
    ScaleAboutCenter(oCVec3(a_fFactor, a_fFactor, a_fFactor));
}

void oCBox3::ScaleAboutCenter(const oCVec3& a_v3Factors)
{
    for (int i = 0; i < 3; ++i)
    {
        // Computed before either end moves, so both sides shift equally: 2..6 with factor 2 has
        // offset 2 and becomes 0..8.
        const float fDelta = (a_v3Factors[i] - 1.0f) * (m_v3Max[i] - m_v3Min[i]) * 0.5f;
        m_v3Min[i] -= fDelta;
        m_v3Max[i] += fDelta;
    }
}

bool oCBox3::Serialize(oISerializer& a_rSerializer)
{
    float* apf[6] = {&m_v3Min.m_fX, &m_v3Min.m_fY, &m_v3Min.m_fZ, &m_v3Max.m_fX, &m_v3Max.m_fY, &m_v3Max.m_fZ};
    if (a_rSerializer.HasPlainWords())
    {
        // The six floats as one run of plain words; a failed read changes
        // nothing.
        float af[6];
        const bool bWriting = a_rSerializer.IsWriting();
        if (bWriting)
            for (int i = 0; i < 6; ++i)
                af[i] = *apf[i];
        if (!a_rSerializer.SerializeWords(af, 6))
            return false;
        if (!bWriting)
            for (int i = 0; i < 6; ++i)
                *apf[i] = af[i];
        return true;
    }
    // Without plain words each float goes straight to its member, so a read that fails midway can
    // leave the earlier ones changed.
    for (float* pf : apf)
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    return true;
}

bool oCBox3::IntersectSegment(const oCVec3& a_v3Start, const oCVec3& a_v3End, float* a_pfT) const
{
    return oIntersectSegmentBox(a_v3Start, a_v3End, m_v3Min, m_v3Max, a_pfT);
}

bool oCBox3::ReachesBehindPlane(const oCVec3& a_v3Normal, float a_fDistance) const
{
    return oBoxReachesBehindPlane(*this, a_v3Normal, a_fDistance);
}

oCVec3 oCBox3::GetCornerAlong(const oCVec3& a_v3Normal) const
{
    // For the normal (1, -2, 0) this is max x, min y, max z. GetCornerAgainst makes the opposite
    // choice on every axis, so the two are the ends of one diagonal.
    oCVec3 v3;
    for (int i = 0; i < 3; ++i)
        v3[i] = std::signbit(a_v3Normal[i]) ? m_v3Min[i] : m_v3Max[i];
    return v3;
}

oCVec3 oCBox3::GetCornerAgainst(const oCVec3& a_v3Normal) const
{
    oCVec3 v3;
    for (int i = 0; i < 3; ++i)
        v3[i] = std::signbit(a_v3Normal[i]) ? m_v3Max[i] : m_v3Min[i];
    return v3;
}
