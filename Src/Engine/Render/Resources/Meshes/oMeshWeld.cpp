/*
 * Merges vertices that are equal in every compared value and points the triangles at the one kept.
 * All indices are checked first, so a failed call changes nothing. One pass then moves the kept
 * vertices and their layer elements to the front, in order, while a table records where each old
 * vertex went; the triangles are rewritten through that table last. Large meshes look for equals
 * by a key made from the position, small ones by comparing with the vertices kept so far.
 */
#include "Engine/Render/Resources/Meshes/oMeshWeld.h"

#include "Engine/Scene/oIVertexLayer.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
bool SameFloats(const oSVertex& a_rA, const oSVertex& a_rB)
{
    // The comparison is exact: 0 and -0 are equal, while a vertex holding a NaN equals nothing,
    // itself included, and is always kept.
    return a_rA.m_v3Position.m_fX == a_rB.m_v3Position.m_fX && a_rA.m_v3Position.m_fY == a_rB.m_v3Position.m_fY &&
           a_rA.m_v3Position.m_fZ == a_rB.m_v3Position.m_fZ && a_rA.m_v3Normal.m_fX == a_rB.m_v3Normal.m_fX &&
           a_rA.m_v3Normal.m_fY == a_rB.m_v3Normal.m_fY && a_rA.m_v3Normal.m_fZ == a_rB.m_v3Normal.m_fZ &&
           a_rA.m_v2TexCoord.m_fX == a_rB.m_v2TexCoord.m_fX && a_rA.m_v2TexCoord.m_fY == a_rB.m_v2TexCoord.m_fY &&
           a_rA.m_cColor.m_fR == a_rB.m_cColor.m_fR && a_rA.m_cColor.m_fG == a_rB.m_cColor.m_fG &&
           a_rA.m_cColor.m_fB == a_rB.m_cColor.m_fB && a_rA.m_cColor.m_fA == a_rB.m_cColor.m_fA;
}

// One axis of the quantised position: 0 at or below the minimum, 2047 at or
// above the maximum, else the rounded scaled offset (0 for what is not a
// number or not finite).
std::uint32_t Quantise(float a_fValue, float a_fMin, float a_fMax, float a_fScale)
{
    if (!(a_fValue > a_fMin))
        return 0;
    if (!(a_fValue < a_fMax))
        return 2047;
    const float fScaled = (a_fValue - a_fMin) * a_fScale + 0.5f;
    if (!(fScaled >= 0.0f) || !(fScaled < 2048.0f))
        return 0;
    return static_cast<std::uint32_t>(fScaled);
}

float AxisScale(float a_fMin, float a_fMax)
{
    const float fRange = a_fMax - a_fMin;
    return fRange > 1e-7f && std::isfinite(fRange) ? 2047.0f / fRange : 0.0f;
}
} // namespace

bool oWeldTriangleMesh(oSTriangleMesh& a_rMesh)
{
    const std::uint32_t uCount = a_rMesh.GetNbVertices();
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        for (std::uint32_t i = 0; i < 3; ++i)
            if (rTriangle.m_au32[i] >= uCount)
                return false;

    // Up to this limit uv1 and uv2 are not compared, so vertices that differ only there are merged
    // and the first one's values stay.
    const bool bHashed = uCount > oWeldHashedAbove;
    std::vector<oIVertexLayer*> vpCompared;
    for (const char* szName : {"skinning", "uv1", "uv2"})
    {
        if (!bHashed && szName[0] == 'u')
            continue;
        if (oIVertexLayer* pLayer = a_rMesh.FindLayer(szName))
            vpCompared.push_back(pLayer);
    }

    oSVertex* pVertices = a_rMesh.m_vVertices.Data();
    auto Same = [&](std::uint32_t a_uKept, std::uint32_t a_uOther) {
        if (!SameFloats(pVertices[a_uKept], pVertices[a_uOther]))
            return false;
        for (const oIVertexLayer* pLayer : vpCompared)
            if (!pLayer->ElementsEqual(a_uKept, a_uOther))
                return false;
        return true;
    };

    oCBox3 b3Bounds;
    float afScale[3] = {0.0f, 0.0f, 0.0f};
    if (bHashed)
    {
        b3Bounds = a_rMesh.ComputeBounds();
        for (int i = 0; i < 3; ++i)
            afScale[i] = AxisScale(b3Bounds.m_v3Min[i], b3Bounds.m_v3Max[i]);
    }
    auto Key = [&](const oSVertex& a_rVertex) {
        std::uint32_t auQ[3];
        for (int i = 0; i < 3; ++i)
            auQ[i] = Quantise(a_rVertex.m_v3Position[i], b3Bounds.m_v3Min[i], b3Bounds.m_v3Max[i], afScale[i]);
        // Different positions can share a key, which only costs another call of Same. Equal
        // positions must get equal keys, or a duplicate would be missed.
        return auQ[0] | (auQ[1] << 10) | (auQ[2] << 20);
    };

    // For vertices A, B, A, C the table becomes 0, 1, 0, 2 with 3 kept, and a triangle (1, 2, 3)
    // turns into (1, 0, 2).
    std::vector<std::uint32_t> vuRemap(uCount);
    std::unordered_multimap<std::uint32_t, std::uint32_t> oByKey;
    std::uint32_t uKept = 0;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::uint32_t uFound = uCount;
        std::uint32_t uKey = 0;
        if (bHashed)
        {
            uKey = Key(pVertices[i]);
            const auto oRange = oByKey.equal_range(uKey);
            for (auto it = oRange.first; it != oRange.second && uFound == uCount; ++it)
                if (Same(it->second, i))
                    uFound = it->second;
        }
        else
        {
            for (std::uint32_t k = 0; k < uKept && uFound == uCount; ++k)
                if (Same(k, i))
                    uFound = k;
        }
        if (uFound != uCount)
        {
            vuRemap[i] = uFound;
            continue;
        }
        // uKept is never above i, so the copy only overwrites vertices already handled. The layers
        // move in step because Same reads them with the same indices.
        if (uKept != i)
        {
            pVertices[uKept] = pVertices[i];
            for (oIVertexLayer* pLayer : a_rMesh.m_vpLayers)
                pLayer->CopyElements(uKept, *pLayer, i, 1);
        }
        if (bHashed)
            oByKey.emplace(uKey, uKept);
        vuRemap[i] = uKept++;
    }
    a_rMesh.SetNbVertices(uKept);
    for (oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        for (std::uint32_t i = 0; i < 3; ++i)
            rTriangle.m_au32[i] = vuRemap[rTriangle.m_au32[i]];
    return true;
}
