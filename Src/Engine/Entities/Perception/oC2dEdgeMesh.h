#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"

#include <cstdint>

// One edge of a 2D line mesh: two vertex indices.
struct oS2dEdge
{
    std::uint32_t m_uFirst = 0;
    std::uint32_t m_uSecond = 0;
};

// A 2D line mesh in a shape's local frame (x to the right, y forward): the
// walls of a line-of-sight occluder seen from above.
class oC2dEdgeMesh
{
public:
    // n vertices on the circle, the first at (cx, cy + r), then clockwise
    // seen with y up, and the n edges that close them. Returns the index of
    // the last vertex added (nothing is added for n = 0).
    std::uint32_t AddCircle(float a_fRadius, float a_fCentreX, float a_fCentreY, std::uint32_t a_uSegments);
    // (min, min), (max, min), (max, max), (min, max) and the four edges.
    void AddRectangle(float a_fMinX, float a_fMinY, float a_fMaxX, float a_fMaxY);
    void AddCenteredRectangle(float a_fWidth, float a_fHeight)
    {
        AddRectangle(-a_fWidth * 0.5f, -a_fHeight * 0.5f, a_fWidth * 0.5f, a_fHeight * 0.5f);
    }
    void Clear()
    {
        m_vVertices.Clear();
        m_vEdges.Clear();
    }

    oCTVector<oCVec2> m_vVertices;
    oCTVector<oS2dEdge> m_vEdges;
};
