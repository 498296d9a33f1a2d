/*
 * Turns DebugUtils' begin, vertex and end calls into calls on the engine's drawer. The vertex
 * overloads all collect into m_vVertices through AddVertex; end then draws that list as lines or
 * moves it into m_vBatch, which Flush sends out. Since end decides by the primitive type begin
 * stored, each primitive needs its begin first.
 */
#include "Engine/Navigation/oCDetourDebugDraw.h"

#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

oCDetourDebugDraw::oCDetourDebugDraw(float a_fVerticalOffset, oIDebugDrawer* a_pDrawer)
    : m_pDrawer(a_pDrawer), m_fVerticalOffset(a_fVerticalOffset)
{
}

// Triangles may still be waiting here, so the drawer has to outlive this object.
oCDetourDebugDraw::~oCDetourDebugDraw() { Flush(); }

oCColor oCDetourDebugDraw::UnpackColour(unsigned int a_uColour)
{
    // This is 1/255 rounded: the packed colour 0x000080FF gives red about 1, green about 0.502 and
    // blue 0.
    constexpr float fByte = 0.003921569f;
    return oCColor(static_cast<float>(a_uColour & 0xFFu) * fByte, static_cast<float>((a_uColour >> 8) & 0xFFu) * fByte,
                   static_cast<float>((a_uColour >> 16) & 0xFFu) * fByte, VertexAlpha);
}

void oCDetourDebugDraw::begin(duDebugDrawPrimitives a_ePrimitive, float a_fSize)
{
    // The flush must precede the assignments below, because it passes m_fPrimitiveSize on and
    // would otherwise use the width of the lines. It also puts the triangles out ahead of those
    // lines.
    if (m_ePrimitive == DU_DRAW_TRIS && a_ePrimitive == DU_DRAW_LINES)
        Flush();
    m_ePrimitive = a_ePrimitive;
    m_fPrimitiveSize = a_fSize;
}

void oCDetourDebugDraw::AddVertex(float a_fX, float a_fY, float a_fZ, unsigned int a_uColour, float a_fU, float a_fV)
{
    oSVertex oVertex;
    oVertex.m_v3Position = oCVec3(a_fX, a_fY + m_fVerticalOffset, a_fZ);
    oVertex.m_v3Normal = oCVec3(0, 0, 0);
    oVertex.m_v2TexCoord = oCVec2(a_fU, a_fV);
    oVertex.m_cColor = UnpackColour(a_uColour);
    m_vVertices.Add(oVertex);
}

void oCDetourDebugDraw::vertex(const float* a_pfPosition, unsigned int a_uColour)
{
    AddVertex(a_pfPosition[0], a_pfPosition[1], a_pfPosition[2], a_uColour, 0.0f, 0.0f);
}

void oCDetourDebugDraw::vertex(const float a_fX, const float a_fY, const float a_fZ, unsigned int a_uColour)
{
    AddVertex(a_fX, a_fY, a_fZ, a_uColour, 0.0f, 0.0f);
}

void oCDetourDebugDraw::vertex(const float* a_pfPosition, unsigned int a_uColour, const float* a_pfUv)
{
    AddVertex(a_pfPosition[0], a_pfPosition[1], a_pfPosition[2], a_uColour, a_pfUv[0], a_pfUv[1]);
}

void oCDetourDebugDraw::vertex(const float a_fX, const float a_fY, const float a_fZ, unsigned int a_uColour,
                               const float a_fU, const float a_fV)
{
    AddVertex(a_fX, a_fY, a_fZ, a_uColour, a_fU, a_fV);
}

void oCDetourDebugDraw::end()
{
    if (m_ePrimitive == DU_DRAW_LINES)
    {
        // Testing i + 1 keeps the pair inside the list and copes with an empty one; five vertices
        // give two lines and the fifth is dropped. A line takes the colour of its first vertex.
        if (m_pDrawer)
            for (std::uint32_t i = 0; i + 1 < m_vVertices.Count(); i += 2)
                m_pDrawer->DrawLine(m_vVertices[i].m_v3Position, m_vVertices[i + 1].m_v3Position,
                                    m_vVertices[i].m_cColor, m_fPrimitiveSize);
    }
    else if (m_ePrimitive == DU_DRAW_TRIS)
    {
        for (const oSVertex& rVertex : m_vVertices)
            m_vBatch.Add(rVertex);
    }
    // Vertices of points and quads, which neither branch above takes, are discarded here.
    m_vVertices.Clear();
}

void oCDetourDebugDraw::Flush()
{
    if (m_vBatch.Count() == 0)
        return;
    if (m_pDrawer)
        m_pDrawer->DrawTriangleList(m_vBatch.Data(), m_vBatch.Count(), m_bDepthWrite, m_fPrimitiveSize);
    // The batch is emptied even without a drawer, so its triangles are not kept for later.
    m_vBatch.Clear();
}

unsigned int oCDetourDebugDraw::areaToCol(unsigned int a_uArea)
{
    if (a_uArea == 0)
        return duDebugDraw::areaToCol(a_uArea);
    // The mask keeps the six flag bits of the area code, so 0x41 is coloured as flag 0 alone.
    return oGetDetourFlagsMgr().GetPackedFlagsColor(oCDetourFlagSet(static_cast<std::uint8_t>(a_uArea & 0x3F)), 255);
}
