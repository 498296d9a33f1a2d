#include "Engine/Scene/oSTriangleMesh.h"

void oSTriangleMesh::Allocate(uint32_t a_uVertices, uint32_t a_uTriangles)
{
    m_vVertices.Clear();
    m_vTriangles.Clear();
    ResizeVertices(a_uVertices);
    m_vTriangles.Resize(a_uTriangles);
}

oSVertex* oSTriangleMesh::ResizeVertices(uint32_t a_uCount)
{
    const uint32_t uFirst = m_vVertices.Count();
    for (uint32_t u = 0; u < a_uCount; ++u)
        m_vVertices.Add(oSVertex{});
    return a_uCount != 0 ? &m_vVertices[uFirst] : nullptr;
}

oSVertex* oSTriangleMesh::AddQuadVertices()
{
    const uint32_t uBase = m_vVertices.Count();
    oSVertex* pFirst = ResizeVertices(4);
    m_vTriangles.Add(oSTriangle{{uBase, uBase + 1, uBase + 2}});
    m_vTriangles.Add(oSTriangle{{uBase + 2, uBase + 3, uBase}});
    return pFirst;
}

oCBox3 oSTriangleMesh::ComputeBounds() const
{
    if (m_vVertices.Count() == 0)
        return oCBox3::FromPoints(nullptr, 0);
    oCBox3 b3;
    b3.m_v3Min = b3.m_v3Max = m_vVertices[0].m_v3Position;
    for (uint32_t u = 1; u < m_vVertices.Count(); ++u)
    {
        b3.m_v3Min.Min(m_vVertices[u].m_v3Position);
        b3.m_v3Max.Max(m_vVertices[u].m_v3Position);
    }
    return b3;
}
