#include "Kernel/Math/oCBox2.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oIntersection.h"

#include <initializer_list>

oCBox2 oCBox2::FromBox3XZ(const oCBox3& a_b3)
{
    return {oCVec2(a_b3.m_v3Min.m_fX, a_b3.m_v3Min.m_fZ), oCVec2(a_b3.m_v3Max.m_fX, a_b3.m_v3Max.m_fZ)};
}

bool oCBox2::EqualsBox3XZ(const oCBox3& a_b3) const
{
    return *this == FromBox3XZ(a_b3);
}

void oCBox2::GrowXZ(float a_fX, float a_fZ, float a_fRadius)
{
    if (m_v2Min.m_fX == 0.0f && m_v2Min.m_fY == 0.0f && m_v2Max.m_fX == 0.0f && m_v2Max.m_fY == 0.0f)
    {
        m_v2Min.Set(a_fX - a_fRadius, a_fZ - a_fRadius);
        m_v2Max.Set(a_fX + a_fRadius, a_fZ + a_fRadius);
        return;
    }
    if (a_fX - a_fRadius < m_v2Min.m_fX)
        m_v2Min.m_fX = a_fX - a_fRadius;
    if (a_fZ - a_fRadius < m_v2Min.m_fY)
        m_v2Min.m_fY = a_fZ - a_fRadius;
    if (a_fX + a_fRadius > m_v2Max.m_fX)
        m_v2Max.m_fX = a_fX + a_fRadius;
    if (a_fZ + a_fRadius > m_v2Max.m_fY)
        m_v2Max.m_fY = a_fZ + a_fRadius;
}

void oCBox2::SetCenterX(float a_f)
{
    const float fDelta = a_f - GetCenterX();
    m_v2Min.m_fX += fDelta;
    m_v2Max.m_fX += fDelta;
}

void oCBox2::SetCenterY(float a_f)
{
    const float fDelta = a_f - GetCenterY();
    m_v2Min.m_fY += fDelta;
    m_v2Max.m_fY += fDelta;
}

void oCBox2::SetExtentX(float a_f)
{
    const float fDelta = (a_f - GetExtentX()) * 0.5f;
    m_v2Min.m_fX -= fDelta;
    m_v2Max.m_fX += fDelta;
}

void oCBox2::SetExtentY(float a_f)
{
    const float fDelta = (a_f - GetExtentY()) * 0.5f;
    m_v2Min.m_fY -= fDelta;
    m_v2Max.m_fY += fDelta;
}

int oCBox2::Outcode(const oCVec2& a_v2) const
{
    int iCode = 0;
    if (a_v2.m_fX < m_v2Min.m_fX)
        iCode |= kOutLeft;
    else if (a_v2.m_fX > m_v2Max.m_fX)
        iCode |= kOutRight;
    if (a_v2.m_fY < m_v2Min.m_fY)
        iCode |= kOutBottom;
    else if (a_v2.m_fY > m_v2Max.m_fY)
        iCode |= kOutTop;
    return iCode;
}

bool oCBox2::IntersectsSegment(const oCVec2& a_v2A, const oCVec2& a_v2B) const
{
    const float fAx = a_v2A.m_fX, fAy = a_v2A.m_fY, fBx = a_v2B.m_fX, fBy = a_v2B.m_fY;
    oCVec2 v2P = a_v2A, v2Q = a_v2B;
    int iCodeP = Outcode(v2P), iCodeQ = Outcode(v2Q);
    if ((iCodeP | iCodeQ) == 0)
        return true;
    if (iCodeP & iCodeQ)
        return false;

    // Pass on x: an end beyond a vertical side moves onto it along the line.
    // Reaching here with ax == bx would need both ends on the same side, which
    // the common-bit test has already rejected.
    auto CrossX = [&](float a_fX) { return oCVec2(a_fX, (fBy - fAy) * (a_fX - fAx) / (fBx - fAx) + fAy); };
    if (v2P.m_fX < m_v2Min.m_fX)
        v2P = CrossX(m_v2Min.m_fX);
    else if (v2Q.m_fX < m_v2Min.m_fX)
        v2Q = CrossX(m_v2Min.m_fX);
    if (v2P.m_fX > m_v2Max.m_fX)
        v2P = CrossX(m_v2Max.m_fX);
    else if (v2Q.m_fX > m_v2Max.m_fX)
        v2Q = CrossX(m_v2Max.m_fX);
    iCodeP = Outcode(v2P);
    iCodeQ = Outcode(v2Q);
    if ((iCodeP | iCodeQ) == 0)
        return true;
    if (iCodeP & iCodeQ)
        return false;

    // Pass on y.
    auto CrossY = [&](float a_fY) { return oCVec2((fBx - fAx) * (a_fY - fAy) / (fBy - fAy) + fAx, a_fY); };
    if (v2P.m_fY < m_v2Min.m_fY)
        v2P = CrossY(m_v2Min.m_fY);
    else if (v2Q.m_fY < m_v2Min.m_fY)
        v2Q = CrossY(m_v2Min.m_fY);
    if (v2P.m_fY > m_v2Max.m_fY)
        v2P = CrossY(m_v2Max.m_fY);
    else if (v2Q.m_fY > m_v2Max.m_fY)
        v2Q = CrossY(m_v2Max.m_fY);
    return Outcode(v2P) == 0 || Outcode(v2Q) == 0;
}

bool oCBox2::IntersectsTriangle(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C) const
{
    const oCVec2 av2Corners[4] = {m_v2Min, oCVec2(m_v2Max.m_fX, m_v2Min.m_fY), m_v2Max, oCVec2(m_v2Min.m_fX, m_v2Max.m_fY)};
    for (const oCVec2& v2Corner : av2Corners)
        if (oIsPointInTriangleBarycentric2d(v2Corner, a_v2A, a_v2B, a_v2C))
            return true;
    if (IntersectsSegment(a_v2A, a_v2B) || IntersectsSegment(a_v2B, a_v2C) || IntersectsSegment(a_v2C, a_v2A))
        return true;
    for (const oCVec2* pv2 : {&a_v2A, &a_v2B, &a_v2C})
        if (Outcode(*pv2) == 0)
            return true;
    return false;
}
