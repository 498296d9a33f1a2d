/*
 * Appends closed outlines to a 2D line mesh, as vertices and index pairs, without touching the
 * shapes already there.
 */
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"

#include <cmath>

std::uint32_t oC2dEdgeMesh::AddCircle(float a_fRadius, float a_fCentreX, float a_fCentreY, std::uint32_t a_uSegments)
{
    // Indices count from the vertices already present: four segments added after a rectangle give
    // edges 4-5, 5-6, 6-7 and 7-4.
    const std::uint32_t uFirst = m_vVertices.Count();
    for (std::uint32_t i = 0; i < a_uSegments; ++i)
    {
        const float fAngle = 6.2831853f * float(i) / float(a_uSegments);
        m_vVertices.Add(oCVec2(a_fCentreX + a_fRadius * std::sin(fAngle), a_fCentreY + a_fRadius * std::cos(fAngle)));
        // The last edge returns to the first vertex of this circle, not to vertex 0.
        m_vEdges.Add(oS2dEdge{uFirst + i, uFirst + (i + 1 == a_uSegments ? 0 : i + 1)});
    }
    return m_vVertices.Count() - 1;
}

void oC2dEdgeMesh::AddRectangle(float a_fMinX, float a_fMinY, float a_fMaxX, float a_fMaxY)
{
    const std::uint32_t uFirst = m_vVertices.Count();
    m_vVertices.Add(oCVec2(a_fMinX, a_fMinY));
    m_vVertices.Add(oCVec2(a_fMaxX, a_fMinY));
    m_vVertices.Add(oCVec2(a_fMaxX, a_fMaxY));
    m_vVertices.Add(oCVec2(a_fMinX, a_fMaxY));
    for (std::uint32_t i = 0; i < 4; ++i)
        m_vEdges.Add(oS2dEdge{uFirst + i, uFirst + (i + 1) % 4});
}
