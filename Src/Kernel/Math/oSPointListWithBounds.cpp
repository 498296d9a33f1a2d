#include "Kernel/Math/oSPointListWithBounds.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

bool oSPointListWithBounds::Serialize(oISerializer& a_rSerializer)
{
    const bool bOk = oTSerializeVector(a_rSerializer, m_vPoints, nullptr);
    if (!a_rSerializer.IsWriting())
        RecomputeBounds();
    return bOk;
}

void oSPointListWithBounds::RecomputeBounds()
{
    if (m_vPoints.Count() == 0)
    {
        m_oBounds = oCBox3(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.0f));
        return;
    }
    const oCVec4& p0 = m_vPoints[0];
    m_oBounds = oCBox3::FromPoint(oCVec3(p0.m_fX, p0.m_fY, p0.m_fZ));
    for (uint32_t i = 1; i < m_vPoints.Count(); ++i)
        m_oBounds.Grow(oCVec3(m_vPoints[i].m_fX, m_vPoints[i].m_fY, m_vPoints[i].m_fZ));
}

void oSPointListWithBounds::SetPoint(uint32_t a_uIndex, float a_fX, float a_fY, float a_fZ, bool a_bRecomputeBounds)
{
    oCVec4& p = m_vPoints[a_uIndex];
    p.m_fX = a_fX;
    p.m_fY = a_fY;
    p.m_fZ = a_fZ;
    if (a_bRecomputeBounds)
        RecomputeBounds();
}

void oSPointListWithBounds::AddPoint(float a_fX, float a_fY, float a_fZ, float a_fValue)
{
    oCVec4 v4;
    v4.m_fX = a_fX;
    v4.m_fY = a_fY;
    v4.m_fZ = a_fZ;
    v4.m_fW = a_fValue;
    m_vPoints.Add(v4);
    if (m_vPoints.Count() == 1)
        m_oBounds = oCBox3::FromPoint(oCVec3(a_fX, a_fY, a_fZ));
    else
        m_oBounds.Grow(oCVec3(a_fX, a_fY, a_fZ));
}
