#pragma once

// The line-of-sight view cone's fan, shared by the manual-mesh benchmarks
// with and without a GL context: the fan's points and the same vertex
// records and triangles written into plain arrays.
#include "Kernel/Math/oSVertex.h"
#include "oRenderBenchStart.h"

#include <cmath>
#include <cstdint>
#include <vector>

// A ragged circle of a_uCount points; a_uFrame turns the ragged pattern.
inline std::vector<oCVec2> oFanBenchPoints(uint32_t a_uCount, uint32_t a_uFrame)
{
    std::vector<oCVec2> v2Points(a_uCount);
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const float fAngle = float(i) * 6.2831853f / float(a_uCount);
        const float fRadius = 10.0f - float((i + a_uFrame) % 7);
        v2Points[i] = oCVec2(fRadius * std::sin(fAngle), fRadius * std::cos(fAngle));
    }
    return v2Points;
}

// What the manual mesh's fan writes, into plain arrays: one vertex per point
// and the centre last, one triangle per edge of the circle.
inline void oFanBenchFillBare(const std::vector<oCVec2>& a_v2Points, std::vector<oSVertex>& a_rVertices,
                              std::vector<uint32_t>& a_rIndices)
{
    const uint32_t uCount = uint32_t(a_v2Points.size());
    a_rVertices.resize(uCount + 1);
    a_rIndices.resize(3 * uCount);
    const float fInv = 1.0f / 20.0f;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        oSVertex& r = a_rVertices[i];
        r.m_v3Position = oCVec3(a_v2Points[i].m_fX, 0.0f, a_v2Points[i].m_fY);
        r.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        r.m_v2TexCoord = oCVec2(a_v2Points[i].m_fX * fInv + 0.5f, a_v2Points[i].m_fY * fInv + 0.5f);
        r.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
        a_rIndices[3 * i] = uCount;
        a_rIndices[3 * i + 1] = i;
        a_rIndices[3 * i + 2] = (i + 1) % uCount;
    }
    a_rVertices[uCount].m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
}
