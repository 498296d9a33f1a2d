// Storage, building and appending operations of the triangle mesh.

#include "Engine/Scene/oSTriangleMesh.h"

#include "Engine/Scene/oCVertexLayers.h"

#include <cstring>
#include <utility>

// Fills, copies, merges and transforms an indexed triangle mesh: a vertex array, triangles holding
// three vertex indices each, bone names, a matrix and per-vertex layers held by pointer. The
// adders read the vertex count first, so that new triangles can name vertices about to be
// appended, and then hand back a pointer for the caller to fill. Append is the general merge, and
// AppendTransformed runs it before moving the new copies in place. Layer contents go through
// CopyElements, between layers whose class ids agree.
oSTriangleMesh* oSTriangleMesh::Create()
{
    return new oSTriangleMesh();
}

// Bone names and the matrix keep their values; vertices, triangles and layers go.
void oSTriangleMesh::Clear()
{
    // The storage stays for the refill.
    m_vVertices.SetCount(0);
    m_vTriangles.SetCount(0);
    DeleteLayers();
}

void oSTriangleMesh::CopyFrom(const oSTriangleMesh& a_rSource)
{
    // Without this test DeleteLayers would destroy the very layers that are about to be cloned.
    if (&a_rSource == this)
        return;
    m_vVertices = a_rSource.m_vVertices;
    m_vTriangles = a_rSource.m_vTriangles;
    m_vsBoneNames = a_rSource.m_vsBoneNames;
    m_m4Matrix = a_rSource.m_m4Matrix;
    DeleteLayers();
    // A layer whose Clone gives null is left out, so the copy can end up with fewer layers than
    // the source.
    for (const oIVertexLayer* pSource : a_rSource.m_vpLayers)
        if (oIVertexLayer* pCopy = pSource->Clone(true))
            AddLayer(pCopy);
}

void oSTriangleMesh::MoveFrom(oSTriangleMesh& a_rSource)
{
    // A move onto itself would clear the arrays before the swap and lose the mesh.
    if (&a_rSource == this)
        return;
    m_vVertices.Clear();
    m_vTriangles.Clear();
    m_vsBoneNames.Clear();
    std::swap(m_vVertices, a_rSource.m_vVertices);
    std::swap(m_vTriangles, a_rSource.m_vTriangles);
    std::swap(m_vsBoneNames, a_rSource.m_vsBoneNames);
    m_m4Matrix = a_rSource.m_m4Matrix;
    // The own layers go before the swap, so the source receives an empty list. Like the cleared
    // arrays above, this leaves the source without content, while its matrix is copied and stays.
    DeleteLayers();
    std::swap(m_vpLayers, a_rSource.m_vpLayers);
}

// The pointer leads into m_vVertices and holds only until the array next grows. A count of zero
// gives null.
oSVertex* oSTriangleMesh::AppendVertices(uint32_t a_uCount)
{
    const uint32_t uFirst = GetNbVertices();
    if (a_uCount == 0)
        return nullptr;
    SetNbVertices(uFirst + a_uCount);
    return &m_vVertices[uFirst];
}

oSVertex* oSTriangleMesh::AddTriangle()
{
    const uint32_t v = GetNbVertices();
    // The indices run ahead of the vertices: with 10 vertices present the triangle is {10, 11,
    // 12}, and AppendVertices then creates those three.
    m_vTriangles.Add(oSTriangle{{v, v + 1, v + 2}});
    return AppendVertices(3);
}

oSVertex* oSTriangleMesh::AddTriangle(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2)
{
    oSVertex* pV = AddTriangle();
    pV[0].m_v3Position = a_v3P0;
    pV[1].m_v3Position = a_v3P1;
    pV[2].m_v3Position = a_v3P2;
    return pV;
}

void oSTriangleMesh::AddTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount)
{
    if (a_uCount == 0)
        return;
    const uint32_t v = GetNbVertices();
    std::memcpy(static_cast<void*>(AppendVertices(a_uCount)), a_pVertices, sizeof(oSVertex) * a_uCount);
    // Vertices left over after the last full three are appended without a triangle: a count of 7
    // gives two triangles and one loose vertex.
    for (uint32_t i = 0; i + 3 <= a_uCount; i += 3)
        m_vTriangles.Add(oSTriangle{{v + i, v + i + 1, v + i + 2}});
}

oSVertex* oSTriangleMesh::AddQuads(uint32_t a_uCount)
{
    const uint32_t v = GetNbVertices();
    oGrowCapacityFor(m_vTriangles, GetNbTriangles() + 2 * a_uCount);
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const uint32_t b = v + 4 * i;
        // Both triangles share the diagonal b, b + 2 and wind against the corner order 0, 1, 2, 3.
        // With 8 vertices present the second quad has b = 12 and gives {12, 14, 13} and {14, 12,
        // 15}.
        m_vTriangles.Add(oSTriangle{{b, b + 2, b + 1}});
        m_vTriangles.Add(oSTriangle{{b + 2, b, b + 3}});
    }
    return AppendVertices(4 * a_uCount);
}

// Neighbouring quads share a pair of vertices, so 3 quads need 8 vertices and give 6 triangles, or
// 12 when double sided. A count of zero still appends the first pair.
oSVertex* oSTriangleMesh::AddStrip(uint32_t a_uCount, bool a_bDoubleSided)
{
    const uint32_t v = GetNbVertices();
    oGrowCapacityFor(m_vTriangles, GetNbTriangles() + (a_bDoubleSided ? 4 : 2) * a_uCount);
    for (uint32_t j = 0; j < a_uCount; ++j)
    {
        const uint32_t b = v + 2 * j;
        m_vTriangles.Add(oSTriangle{{b, b + 1, b + 2}});
        // The back face names the same corners in reverse order and needs no vertices of its own.
        if (a_bDoubleSided)
            m_vTriangles.Add(oSTriangle{{b + 2, b + 1, b}});
        m_vTriangles.Add(oSTriangle{{b + 2, b + 1, b + 3}});
        if (a_bDoubleSided)
            m_vTriangles.Add(oSTriangle{{b + 3, b + 1, b + 2}});
    }
    return AppendVertices(2 * a_uCount + 2);
}

// Writes the single-sided index pattern of AddStrip from a_uBase on, but appends no vertices: the
// caller provides the 2 * a_uCount + 2 vertices it names.
void oSTriangleMesh::FillStripIndices(uint32_t a_uCount, uint32_t a_uBase)
{
    oGrowCapacityFor(m_vTriangles, GetNbTriangles() + 2 * a_uCount);
    for (uint32_t k = 0; k < a_uCount; ++k)
    {
        const uint32_t b = a_uBase + 2 * k;
        m_vTriangles.Add(oSTriangle{{b, b + 1, b + 2}});
        m_vTriangles.Add(oSTriangle{{b + 2, b + 1, b + 3}});
    }
}

oSVertex* oSTriangleMesh::SetStrip(uint32_t a_uCount)
{
    return SetQuadStrip(a_uCount);
}

void oSTriangleMesh::SetUVs(const oCVec2& a_v2Uv)
{
    for (oSVertex& rV : m_vVertices)
        rV.m_v2TexCoord = a_v2Uv;
}

void oSTriangleMesh::SetColors(const oCColor& a_cColor)
{
    for (oSVertex& rV : m_vVertices)
        rV.m_cColor = a_cColor;
}

void oSTriangleMesh::CopyVertex(uint32_t a_uA, uint32_t a_uB)
{
    m_vVertices[a_uA] = m_vVertices[a_uB];
    for (oIVertexLayer* pLayer : m_vpLayers)
        pLayer->CopyElements(a_uA, *pLayer, a_uB, 1);
}

void oSTriangleMesh::CopyVertexFrom(uint32_t a_uA, const oSTriangleMesh& a_rSource, uint32_t a_uB)
{
    m_vVertices[a_uA] = a_rSource.m_vVertices[a_uB];
    const uint32_t uLayers = std::min(m_vpLayers.Count(), a_rSource.m_vpLayers.Count());
    // Layers are paired by their position in the list, not by name. Unweld and SplitByBoneCount
    // build their meshes by cloning layers in order, which makes the positions correspond.
    for (uint32_t i = 0; i < uLayers; ++i)
        if (m_vpLayers[i]->GetClassId() == a_rSource.m_vpLayers[i]->GetClassId())
            m_vpLayers[i]->CopyElements(a_uA, *a_rSource.m_vpLayers[i], a_uB, 1);
}

bool oSTriangleMesh::VerticesEqual(uint32_t a_uA, uint32_t a_uB) const
{
    const float* pA = &m_vVertices[a_uA].m_v3Position.m_fX;
    const float* pB = &m_vVertices[a_uB].m_v3Position.m_fX;
    // Compares twelve consecutive floats from the position on, so it depends on the member layout
    // of oSVertex. A NaN makes two vertices differ, even a vertex and itself.
    for (int i = 0; i < 12; ++i)
        if (!(pA[i] == pB[i]))
            return false;
    for (const oIVertexLayer* pLayer : m_vpLayers)
        if (!pLayer->ElementsEqual(a_uA, a_uB))
            return false;
    return true;
}

oCSkinningVertexLayer* oSTriangleMesh::FindSkinningLayer() const
{
    oIVertexLayer* pFound = FindLayer("skinning");
    // The name alone does not prove the type, so the class id is checked before the cast.
    return pFound && pFound->GetClassId() == oCSkinningVertexLayer::ClassId ? static_cast<oCSkinningVertexLayer*>(pFound)
                                                                           : nullptr;
}

void oSTriangleMesh::RemoveLayer(const char* a_pName)
{
    oIVertexLayer* pLayer = FindLayer(a_pName);
    if (!pLayer)
        return;
    for (uint32_t i = 0; i < m_vpLayers.Count(); ++i)
        if (m_vpLayers[i] == pLayer)
        {
            // The pointer leaves the list before the layer is destroyed, so the list holds no
            // dangling entry.
            m_vpLayers.RemoveAt(i);
            break;
        }
    oDestroyVertexLayer(pLayer);
}

bool oSTriangleMesh::Append(const oSTriangleMesh& a_rSource, uint32_t a_uRepeat, bool a_bGeometryOnly)
{
    const uint32_t c = GetNbVertices(), b = GetNbTriangles();
    const uint32_t d = a_rSource.GetNbVertices(), n = a_rSource.GetNbTriangles();
    // The totals are checked in 64 bits before anything changes, so a refused append leaves the
    // mesh as it was. 4,000,000,000 vertices plus 300 times 1,000,000 pass the 32-bit limit and
    // give false.
    if (uint64_t(c) + uint64_t(a_uRepeat) * d > UINT32_MAX || uint64_t(b) + uint64_t(a_uRepeat) * n > UINT32_MAX)
        return false;
    if (&a_rSource == this)
    {
        // Appending a mesh to itself reads a copy.
        oSTriangleMesh oCopy;
        oCopy.CopyFrom(*this);
        return Append(oCopy, a_uRepeat, a_bGeometryOnly);
    }
    if (!a_bGeometryOnly && m_vpLayers.Count() != a_rSource.m_vpLayers.Count())
        for (const oIVertexLayer* pSourceLayer : a_rSource.m_vpLayers)
            if (!FindLayer(pSourceLayer->m_sName.GetText()))
                if (oIVertexLayer* pNew = pSourceLayer->Clone(false))
                {
                    // The clone comes without elements and is brought to the old vertex count
                    // before it joins the other layers.
                    pNew->Resize(c);
                    AddLayer(pNew);
                }
    SetNbVertices(c + a_uRepeat * d);
    SetNbTriangles(b + a_uRepeat * n);
    for (uint32_t k = 0; k < a_uRepeat; ++k)
    {
        // Copy k starts at c + k * d: with c = 10 and d = 4 the second copy starts at 14, and a
        // source triangle {0, 1, 2} becomes {14, 15, 16}.
        const uint32_t uBase = c + k * d;
        if (d != 0)
            std::memcpy(static_cast<void*>(&m_vVertices[uBase]), a_rSource.m_vVertices.Data(), sizeof(oSVertex) * d);
        for (uint32_t t = 0; t < n; ++t)
            for (int i = 0; i < 3; ++i)
                m_vTriangles[b + k * n + t].m_au32[i] = a_rSource.m_vTriangles[t].m_au32[i] + uBase;
    }
    if (!a_bGeometryOnly && d != 0)
        for (const oIVertexLayer* pSourceLayer : a_rSource.m_vpLayers)
            if (oIVertexLayer* pLayer = FindLayer(pSourceLayer->m_sName.GetText()))
                if (pLayer->GetClassId() == pSourceLayer->GetClassId() && pSourceLayer->GetCount() == d)
                    for (uint32_t k = 0; k < a_uRepeat; ++k)
                        pLayer->CopyElements(c + k * d, *pSourceLayer, 0, d);
    // The source's names and matrix replace the present ones; they are not merged.
    m_vsBoneNames = a_rSource.m_vsBoneNames;
    m_m4Matrix = a_rSource.m_m4Matrix;
    return true;
}

namespace
{
// The normal matrix rule of the transformed appends: n through the matrix,
// renormalised when longer than the degenerate threshold.
oCVec3 oTriangleMeshTransformNormal(const oCMatrix4& a_m4Normal, const oCVec3& a_v3)
{
    oCVec3 v3 = a_m4Normal.TransformPoint(a_v3) - a_m4Normal.GetTranslation();
    if (v3.SquaredLength() > oDegenerateSquaredLength)
        v3 *= 1.0f / v3.Length();
    return v3;
}
} // namespace

bool oSTriangleMesh::AppendTransformed(const oSTriangleMesh& a_rSource, const oCMatrix4* a_pm4Transforms,
                                       uint32_t a_uCount, bool a_bGeometryOnly)
{
    // Both counts are read before the append, because a_rSource may be this mesh, whose own count
    // then grows.
    const uint32_t c = GetNbVertices(), d = a_rSource.GetNbVertices();
    if (!Append(a_rSource, a_uCount, a_bGeometryOnly))
        return false;
    oCVec3VertexLayer* apFrames[2] = {nullptr, nullptr};
    if (!a_bGeometryOnly)
    {
        // Looked up after Append, which may have just added these layers.
        const char* apNames[2] = {"tangent", "binormal"};
        for (int i = 0; i < 2; ++i)
            if (oIVertexLayer* pLayer = FindLayer(apNames[i]))
                if (pLayer->GetClassId() == oCVec3VertexLayer::ClassId)
                    apFrames[i] = static_cast<oCVec3VertexLayer*>(pLayer);
    }
    for (uint32_t k = 0; k < a_uCount; ++k)
    {
        const oCMatrix4& rM = a_pm4Transforms[k];
        oCMatrix4 m4Normal;
        // Normals, tangents and binormals go through the normal matrix, positions through the
        // transform itself. Each copy k uses its own a_pm4Transforms[k], so the array must hold
        // a_uCount matrices.
        m4Normal.SetNormalMatrix(rM);
        m4Normal.SetTranslationPart(oCVec3());
        for (uint32_t i = 0; i < d; ++i)
        {
            oSVertex& rV = m_vVertices[c + k * d + i];
            rV.m_v3Position = rM.TransformPoint(rV.m_v3Position);
            rV.m_v3Normal = oTriangleMeshTransformNormal(m4Normal, rV.m_v3Normal);
            for (oCVec3VertexLayer* pFrame : apFrames)
                if (pFrame)
                    pFrame->m_vElements[c + k * d + i] = oTriangleMeshTransformNormal(m4Normal, pFrame->m_vElements[c + k * d + i]);
        }
    }
    return true;
}
