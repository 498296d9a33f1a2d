/*
 * Builds triangle meshes and reads and writes their stored form. The vertex count is the shared
 * measure: methods that resize the vertices resize the layers with them, and a read checks the
 * indices against it. Serialize runs SerializeFields for both directions, which passes the index
 * block before the vertex block because quantised vertices take their count from it; the packing
 * helpers serve those two blocks. A failed read ends with a tidying step in Serialize, while
 * ReadToEnd lets a read continue past bad indices by dropping the triangles.
 */
#include "Engine/Scene/oSTriangleMesh.h"

#include "Engine/Scene/oCVertexLayers.h"

#include "Kernel/Containers/oCBitsVector.h"
#include "Kernel/Math/oTriangleListSerialize.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oSTriangleMesh, 0x001DA1E3, oCNullClass, oEMetaRoute::Virtual)

void oSTriangleMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oSTriangleMesh;
    a_pClass->SetLabel(oSStringRef("Triangle Mesh"));
    oCreateMetaProperty<C>(VertexCountPropertyId, "GetNbVertices", &C::GetNbVertices)->SetLabel(oSStringRef("Vertex count"));
    oCreateMetaProperty<C>(TriangleCountPropertyId, "GetNbTriangles", &C::GetNbTriangles)
        ->SetLabel(oSStringRef("Triangle count"));
}

namespace oTriangleMeshStore
{
// The order of the calls is the stored order, and the chain stops at the first field that fails.
bool SerializeVertex(oISerializer& a_rSerializer, oSVertex& a_rVertex)
{
    return oSerializeVec3(a_rSerializer, a_rVertex.m_v3Position) && oSerializeVec3(a_rSerializer, a_rVertex.m_v3Normal) &&
           oSerializeVec2(a_rSerializer, a_rVertex.m_v2TexCoord) && oSerializeVec4(a_rSerializer, a_rVertex.m_cColor);
}

// The vertex record of format version 1, read only.
struct oSLegacyVertex
{
    oSVertex m_oVertex;
    oSSkinningWeights m_oWeights;
    oCVec3 m_v3Binormal;
    oCVec3 m_v3Tangent;
};

// The stored order differs from the record's: the colour comes last, after weights, binormal and
// tangent, so the fields have to be passed one by one.
bool SerializeLegacyVertex(oISerializer& a_rSerializer, oSLegacyVertex& a_rVertex)
{
    oSVertex& rV = a_rVertex.m_oVertex;
    return oSerializeVec3(a_rSerializer, rV.m_v3Position) && oSerializeVec3(a_rSerializer, rV.m_v3Normal) &&
           oSerializeVec2(a_rSerializer, rV.m_v2TexCoord) && a_rVertex.m_oWeights.Serialize(a_rSerializer) &&
           oSerializeVec3(a_rSerializer, a_rVertex.m_v3Binormal) && oSerializeVec3(a_rSerializer, a_rVertex.m_v3Tangent) &&
           oSerializeVec4(a_rSerializer, rV.m_cColor);
}
} // namespace oTriangleMeshStore

// Position, normal, texture coordinate and colour: twelve floats stored in
// memory order.
static_assert(offsetof(oSVertex, m_v3Normal) == 12 && offsetof(oSVertex, m_v2TexCoord) == 24 &&
                  offsetof(oSVertex, m_cColor) == 32 && sizeof(oSVertex) == 48,
              "the vertex's fields follow each other");
oCONTAINER_PLAIN_RECORD(oSVertex, oTriangleMeshStore::SerializeVertex);
oCONTAINER_ELEMENT(oTriangleMeshStore::oSLegacyVertex,
                   oTRecordElement<oTriangleMeshStore::oSLegacyVertex, oTriangleMeshStore::SerializeLegacyVertex,
                                   oTZeroElement<oTriangleMeshStore::oSLegacyVertex>>());

// The layer list holds plain pointers the mesh owns, so they are destroyed here explicitly.
oSTriangleMesh::~oSTriangleMesh()
{
    DeleteLayers();
}

// Starts the mesh afresh but keeps its layers, emptied. They must be emptied before
// ResizeVertices, which appends: a layer of 10 elements would otherwise hold 14 after a call for 4
// vertices.
void oSTriangleMesh::Allocate(uint32_t a_uVertices, uint32_t a_uTriangles)
{
    m_vVertices.Clear();
    m_vTriangles.Clear();
    for (oIVertexLayer* pLayer : m_vpLayers)
        pLayer->Resize(0);
    ResizeVertices(a_uVertices);
    m_vTriangles.Resize(a_uTriangles);
}

// Adds a_uCount vertices to those present: with 10 vertices, a count of 4 makes 14 and the result
// points at vertex 10. Layers grow by the same count to stay one element per vertex. Null when
// nothing was added; the pointer lasts until the vertex storage next moves.
oSVertex* oSTriangleMesh::ResizeVertices(uint32_t a_uCount)
{
    const uint32_t uFirst = m_vVertices.Count();
    for (uint32_t u = 0; u < a_uCount; ++u)
        m_vVertices.Add(oSVertex{});
    for (oIVertexLayer* pLayer : m_vpLayers)
        pLayer->AppendElements(a_uCount);
    return a_uCount != 0 ? &m_vVertices[uFirst] : nullptr;
}

// Appends four vertices and the two triangles joining them; the caller fills the vertices through
// the returned pointer. With 8 vertices present the triangles are 8, 9, 10 and 10, 11, 8, so
// corners given in order around the quad wind both the same way.
oSVertex* oSTriangleMesh::AddQuadVertices()
{
    const uint32_t uBase = m_vVertices.Count();
    oSVertex* pFirst = ResizeVertices(4);
    m_vTriangles.Add(oSTriangle{{uBase, uBase + 1, uBase + 2}});
    m_vTriangles.Add(oSTriangle{{uBase + 2, uBase + 3, uBase}});
    return pFirst;
}

// Box of the vertex positions as stored; m_m4Matrix is not applied. The empty mesh gets whatever
// box FromPoints gives for no points.
oCBox3 oSTriangleMesh::ComputeBounds() const
{
    if (m_vVertices.Count() == 0)
        return oCBox3::FromPoints(nullptr, 0);
    oCBox3 b3;
    // Starting from a real vertex needs no extreme start values, and the loop can begin at the
    // second one.
    b3.m_v3Min = b3.m_v3Max = m_vVertices[0].m_v3Position;
    for (uint32_t u = 1; u < m_vVertices.Count(); ++u)
    {
        b3.m_v3Min.Min(m_vVertices[u].m_v3Position);
        b3.m_v3Max.Max(m_vVertices[u].m_v3Position);
    }
    return b3;
}

// Sets the total count, where ResizeVertices adds to it, and returns the first vertex of the whole
// array. A capacity of 100 asked for 101 becomes 200, asked for 300 becomes 300. Growing may move
// the array, so fetch earlier vertex pointers again.
oSVertex* oSTriangleMesh::SetNbVertices(uint32_t a_uCount)
{
    oGrowCapacityFor(m_vVertices, a_uCount);
    m_vVertices.Resize(a_uCount);
    for (oIVertexLayer* pLayer : m_vpLayers)
        pLayer->Resize(a_uCount);
    return m_vVertices.Data();
}

// Grows like the vertices. The indices are the caller's to fill and are not checked against the
// vertex count here.
oSTriangle* oSTriangleMesh::SetNbTriangles(uint32_t a_uCount)
{
    oGrowCapacityFor(m_vTriangles, a_uCount);
    m_vTriangles.Resize(a_uCount);
    return m_vTriangles.Data();
}

// Unlike Allocate, this destroys the layers too. Bone names, matrix and compression choices stay.
void oSTriangleMesh::Reset()
{
    m_vVertices.Clear();
    m_vTriangles.Clear();
    DeleteLayers();
}

void oSTriangleMesh::DeleteLayers()
{
    for (oIVertexLayer* pLayer : m_vpLayers)
        oDestroyVertexLayer(pLayer);
    // Cleared at once, so no pointer to a destroyed layer remains for a later loop or a second
    // call.
    m_vpLayers.Clear();
}

// The match is exact, case included, and the first layer of that name wins. The name must not be
// null.
oIVertexLayer* oSTriangleMesh::FindLayer(const char* a_pName) const
{
    const size_t uLength = std::strlen(a_pName);
    for (oIVertexLayer* pLayer : m_vpLayers)
        if (pLayer && pLayer->m_sName.Length() == uLength &&
            std::memcmp(pLayer->m_sName.GetText(), a_pName, uLength) == 0)
            return pLayer;
    return nullptr;
}

// The mesh takes ownership and destroys the layer in DeleteLayers. The layer is not resized here,
// so it must already have one element per vertex.
void oSTriangleMesh::AddLayer(oIVertexLayer* a_pLayer)
{
    if (a_pLayer)
        m_vpLayers.Add(a_pLayer);
}

namespace
{
template <class T>
T* oTriangleMeshNewLayer(oSTriangleMesh& a_rMesh, const char* a_pName)
{
    T* pLayer = static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
    pLayer->m_sName = oCString(a_pName);
    // Sized before it joins the mesh, so AddLayer receives a layer that matches the vertices.
    pLayer->Resize(a_rMesh.GetNbVertices());
    a_rMesh.AddLayer(pLayer);
    return pLayer;
}

// Truncation of c x 255 to an integer, low 8 bits kept; values no integer
// holds give 0.
uint8_t oTriangleMeshColorByte(float a_fComponent)
{
    const float f = a_fComponent * 255.0f;
    // Written as a negated test so that NaN fails it too; converting such values to an integer
    // would be undefined.
    if (!(f > -9.0e18f && f < 9.0e18f))
        return 0;
    // 0.5 gives 127.5 and is stored as 127; 1.0 gives 255.
    return uint8_t(int64_t(f));
}
} // namespace

oCVec3VertexLayer* oSTriangleMesh::AddVec3Layer(const char* a_pName)
{
    return oTriangleMeshNewLayer<oCVec3VertexLayer>(*this, a_pName);
}

oCVec3VertexLayer* oSTriangleMesh::FindOrAddVec3Layer(const char* a_pName)
{
    // A name does not fix a layer's type, so the class is checked before the cast. A layer of that
    // name but another class is left in place and a new one is added.
    if (oIVertexLayer* pFound = FindLayer(a_pName))
        if (pFound->GetClassId() == oCVec3VertexLayer::ClassId)
            return static_cast<oCVec3VertexLayer*>(pFound);
    return AddVec3Layer(a_pName);
}

oCSkinningVertexLayer* oSTriangleMesh::AddSkinningLayer()
{
    return oTriangleMeshNewLayer<oCSkinningVertexLayer>(*this, "skinning");
}

// May change the mesh: when no layer of that name and class is found first, one is added, sized to
// the current vertices.
oCSkinningVertexLayer* oSTriangleMesh::GetSkinningLayer()
{
    if (oIVertexLayer* pFound = FindLayer("skinning"))
        if (pFound->GetClassId() == oCSkinningVertexLayer::ClassId)
            return static_cast<oCSkinningVertexLayer*>(pFound);
    return AddSkinningLayer();
}

void oSTriangleMesh::AddFacetedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor,
                            const oCMatrix4* a_pm4Transform)
{
    // Per face: the outward axis and sign, then the four corners in
    // counter-clockwise order seen from outside.
    static const int s_aiFaces[6][4][3] = {
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
    };
    static const float s_afNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const float s_afUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t uBase = GetNbVertices();
    // 24 rather than 8, because each face needs its own normal and texture coordinates at its
    // corners.
    SetNbVertices(uBase + 24);
    for (uint32_t f = 0; f < 6; ++f)
    {
        for (uint32_t c = 0; c < 4; ++c)
        {
            oSVertex& rV = m_vVertices[uBase + 4 * f + c];
            const int* pi = s_aiFaces[f][c];
            // A 0 in the corner table picks the box's minimum on that axis, a 1 its maximum.
            rV.m_v3Position = oCVec3(pi[0] ? a_v3Max.m_fX : a_v3Min.m_fX, pi[1] ? a_v3Max.m_fY : a_v3Min.m_fY,
                                     pi[2] ? a_v3Max.m_fZ : a_v3Min.m_fZ);
            rV.m_v3Normal = oCVec3(s_afNormals[f][0], s_afNormals[f][1], s_afNormals[f][2]);
            if (a_pm4Transform)
            {
                rV.m_v3Position = a_pm4Transform->TransformPoint(rV.m_v3Position);
                // Subtracting the transformed origin removes the translation, which must not
                // affect a direction: moved by (5, 0, 0), the normal (1, 0, 0) becomes (6, 0, 0) -
                // (5, 0, 0), again (1, 0, 0).
                rV.m_v3Normal = a_pm4Transform->TransformPoint(rV.m_v3Normal) - a_pm4Transform->TransformPoint(oCVec3());
            }
            rV.m_v2TexCoord = oCVec2(s_afUv[c][0], s_afUv[c][1]);
            rV.m_cColor = a_cColor;
        }
        // Both triangles start at the face's first corner, which keeps the corner table's winding.
        // The second face of a box added to an empty mesh gives 4, 5, 6 and 4, 6, 7.
        const uint32_t b = uBase + 4 * f;
        m_vTriangles.Add(oSTriangle{{b, b + 1, b + 2}});
        m_vTriangles.Add(oSTriangle{{b, b + 2, b + 3}});
    }
}

// Replaces the counts and all indices of the mesh; the caller fills the vertices, two per cross
// edge. Neighbouring quads share an edge, so 2 quads take 6 vertices and 4 triangles: 0, 1, 2 and
// 2, 1, 3, then 2, 3, 4 and 4, 3, 5. The swapped order in the second triangle keeps the winding
// equal.
oSVertex* oSTriangleMesh::SetQuadStrip(uint32_t a_uQuads)
{
    oSVertex* pVertices = SetNbVertices(2 * a_uQuads + 2);
    SetNbTriangles(2 * a_uQuads);
    for (uint32_t k = 0; k < a_uQuads; ++k)
    {
        m_vTriangles[2 * k] = oSTriangle{{2 * k, 2 * k + 1, 2 * k + 2}};
        m_vTriangles[2 * k + 1] = oSTriangle{{2 * k + 2, 2 * k + 1, 2 * k + 3}};
    }
    return pVertices;
}

// Binds each vertex to its nearest bones, weighted by 1 / distance^exponent and scaled to a sum of
// 1. With exponent 2 and distances 1 and 2, the raw values 1 and 0.25 become weights 0.8 and 0.2.
// a_pv3Bones must hold a_uBones positions in the space of the vertices. Existing weights are
// overwritten.
void oSTriangleMesh::ComputeSkinningWeights(float a_fExponent, uint32_t a_uBones, const oCVec3* a_pv3Bones,
                                            uint32_t a_uInfluences)
{
    oCSkinningVertexLayer* pLayer = GetSkinningLayer();
    // A vertex has four influence slots, and the partial sort below must not be asked for more
    // entries than there are bones.
    const uint32_t uInfluences = std::min<uint32_t>(std::min<uint32_t>(a_uInfluences, 4), a_uBones);
    struct oSPair
    {
        uint32_t m_uBone;
        float m_fDistance;
    };
    oCTVector<oSPair> vPairs;
    vPairs.SetCount(a_uBones);
    for (uint32_t v = 0; v < GetNbVertices(); ++v)
    {
        // Refilled for each vertex, since the sort has reordered the pairs.
        for (uint32_t b = 0; b < a_uBones; ++b)
            vPairs[b] = {b, oCVec3::Distance(m_vVertices[v].m_v3Position, a_pv3Bones[b])};
        // Only the nearest uInfluences entries need to be in order; the rest stay unsorted and
        // unused.
        std::partial_sort(vPairs.Data(), vPairs.Data() + uInfluences, vPairs.Data() + a_uBones,
                          [](const oSPair& a, const oSPair& b) { return a.m_fDistance < b.m_fDistance; });
        float afRaw[4] = {};
        float fSum = 0.0f;
        for (uint32_t j = 0; j < uInfluences; ++j)
        {
            afRaw[j] = float(1.0 / std::pow(double(vPairs[j].m_fDistance), double(a_fExponent)));
            fSum += afRaw[j];
        }
        oSSkinningWeights& rW = pLayer->m_vElements[v];
        for (uint32_t j = 0; j < 4; ++j)
        {
            // Slots beyond the influences in use get bone 0 with weight 0, so nothing of an
            // earlier binding remains.
            rW.m_au8Bones[j] = j < uInfluences ? uint8_t(vPairs[j].m_uBone) : 0;
            rW.m_afWeights[j] = j < uInfluences ? afRaw[j] / fSum : 0.0f;
        }
    }
}

// The width follows from the largest index, one less than the count: 4 vertices need 2 bits (index
// 3), 5 need 3 (index 4), 257 need 9. With one vertex or none, the index carries no information
// and takes no bits.
uint32_t oTriangleMeshIndexBits(uint32_t a_uVertexCount)
{
    if (a_uVertexCount <= 1)
        return 0;
    uint32_t uBits = 0;
    for (uint32_t u = a_uVertexCount - 1; u != 0; u >>= 1)
        ++uBits;
    return uBits;
}

void oEncodeTriangleIndexBits(const oSTriangle* a_pTriangles, uint32_t a_uTriangles, uint32_t a_uWidth,
                              oCTVector<uint8_t>& a_rvOut)
{
    oCBitsVector oBits;
    // Rounded up to whole bytes: 10 triangles at width 5 are 150 bits, so 19 bytes. The product is
    // formed in 64 bits so that it cannot wrap first.
    oBits.Reserve(uint32_t((uint64_t(a_uTriangles) * 3 * a_uWidth + 7) / 8));
    for (uint32_t t = 0; t < a_uTriangles; ++t)
        for (uint32_t uIndex : a_pTriangles[t].m_au32)
        {
            // Split by shifts, low byte first, so the bytes passed on do not depend on the
            // machine's byte order.
            const uint8_t au8[4] = {uint8_t(uIndex), uint8_t(uIndex >> 8), uint8_t(uIndex >> 16), uint8_t(uIndex >> 24)};
            oBits.AppendBits(au8, a_uWidth);
        }
    a_rvOut.Clear();
    // Replaces the caller's bytes; the last one may be only partly used.
    a_rvOut.InsertCopies(0, oBits.GetBytes(), (oBits.GetBitCount() + 7) / 8);
}

// Reverses oEncodeTriangleIndexBits. The caller provides room for a_uTriangles and at least 3 x
// a_uTriangles x a_uWidth bits of input; neither is checked here.
void oDecodeTriangleIndexBits(const uint8_t* a_pBytes, uint32_t a_uBytes, uint32_t a_uWidth, oSTriangle* a_pOut,
                              uint32_t a_uTriangles)
{
    // Width 5 gives the mask 31.
    const uint64_t uMask = a_uWidth >= 32 ? 0xFFFFFFFFull : (uint64_t(1) << a_uWidth) - 1;
    uint64_t uBit = 0;
    for (uint32_t t = 0; t < a_uTriangles; ++t)
        for (int c = 0; c < 3; ++c, uBit += a_uWidth)
        {
            // Eight bytes from the index's first byte hold all its bits (the
            // width is at most 32); near the end only the bytes that exist.
            const uint64_t uByte = uBit >> 3;
            // Starts at zero so that the bytes missing in a short copy count as 0. With 19 bytes
            // at width 5, the last index starts at bit 145, in byte 18, and just that one byte is
            // copied.
            uint64_t uWord = 0;
            if (uByte + 8 <= a_uBytes)
                std::memcpy(&uWord, a_pBytes + uByte, 8);
            else
                std::memcpy(&uWord, a_pBytes + uByte, size_t(a_uBytes - uByte));
            // The shift drops the bits of the index before. At width 5 the sixth index starts at
            // bit 25: byte 3, shifted by 1. Shift and width together reach at most 39 bits, well
            // inside the word.
            a_pOut[t].m_au32[c] = uint32_t((uWord >> (uBit & 7)) & uMask);
        }
}

// --- stored form --------------------------------------------------------------------

namespace
{
// Stands for "the index block gave no vertex count"; SerializeFields therefore refuses a file that
// stores this value as its count.
constexpr uint32_t oTRIANGLE_MESH_NO_COUNT = 0xFFFFFFFFu;

// MinimumBits: comment, "BitsCount", then "Bytes" when there are bits. The
// triangle count is the bit count over 3 x width (width 0: the triangles the
// mesh already holds, every index 0).
bool oSerializeMinimumBits(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles, uint32_t a_uVertices)
{
    // The width is not stored. Both directions derive it from the vertex count, which must
    // therefore be the same when reading as when writing.
    const uint32_t uWidth = oTriangleMeshIndexBits(a_uVertices);
    a_rSerializer.Comment("oCBitsVector");
    if (a_rSerializer.IsWriting())
    {
        oCTVector<uint8_t> vBits;
        if (uWidth != 0)
        {
            // Refuses to write more bits than the reading half below accepts.
            if (uint64_t(a_rvTriangles.Count()) * 3 * uWidth > oCBitsVector::MaxLoadedBits)
                return false;
            oEncodeTriangleIndexBits(a_rvTriangles.Data(), a_rvTriangles.Count(), uWidth, vBits);
        }
        uint32_t uCount = uWidth * 3 * a_rvTriangles.Count();
        if (!a_rSerializer.SerializeUInt32(&uCount, "BitsCount"))
            return false;
        return uCount == 0 || a_rSerializer.SerializeBytes(vBits.Data(), (uCount + 7) / 8, "Bytes");
    }
    uint32_t uCount = 0;
    if (!a_rSerializer.SerializeUInt32(&uCount, "BitsCount"))
        return false;
    if (uWidth == 0)
    {
        if (uCount != 0)
            return false;
        // With no bits stored, the only index possible is 0.
        if (a_rvTriangles.Count() != 0)
            std::memset(static_cast<void*>(a_rvTriangles.Data()), 0, sizeof(oSTriangle) * a_rvTriangles.Count());
        return true;
    }
    const uint32_t uBytes = uint32_t((uint64_t(uCount) + 7) / 8);
    // Tested before anything is allocated, so a damaged count fails here. The bits must make whole
    // triangles: at width 3 the count is a multiple of 9, so 27 bits are 3 triangles in 4 bytes.
    if (uCount % (3 * uWidth) != 0 || uCount > oCBitsVector::MaxLoadedBits || uBytes > a_rSerializer.GetBytesLeft())
        return false;
    const uint32_t uTriangles = uCount / (3 * uWidth);
    oCTVector<uint8_t> vBytes;
    vBytes.Resize(uBytes);
    // The block carries its own length, which must agree with the bit count, or the decoder would
    // work on bytes that were not read.
    if (uCount != 0 &&
        (!a_rSerializer.SerializeBytes(vBytes.Data(), uBytes, "Bytes") || a_rSerializer.GetByteBlockRead() != uBytes))
        return false;
    a_rvTriangles.Resize(uTriangles);
    // Indices can still be too large here: width 3 serves 5 vertices but can hold a 7.
    // SerializeFields checks them once the vertices are known.
    oDecodeTriangleIndexBits(vBytes.Data(), uBytes, uWidth, a_rvTriangles.Data(), uTriangles);
    return true;
}

// The range is fixed at -1 to 1, so normals need no stored range; a_uLevels is the highest code.
oSQuantRange oTriangleMeshNormalRange(uint32_t a_uLevels)
{
    oSQuantRange oRange;
    oRange.Init(-1.0f, 1.0f, a_uLevels);
    return oRange;
}

// Low byte first whatever the machine; bits above the sixteenth are dropped. 0x1234 is stored as
// 0x34, 0x12.
void oPutU16(uint8_t* a_p, uint32_t a_u)
{
    a_p[0] = uint8_t(a_u);
    a_p[1] = uint8_t(a_u >> 8);
}

uint32_t oGetU16(const uint8_t* a_p)
{
    return uint32_t(a_p[0]) | uint32_t(a_p[1]) << 8;
}

// The quantised vertex blocks (compression 1: 20-byte records, 2: 18-byte
// records with a two-component normal). a_uVertices comes from the index
// block; a reader resizes the vertices to it.
bool oSerializeQuantizedVertices(oISerializer& a_rSerializer, oSTriangleMesh& a_rMesh, uint32_t a_uVertices,
                                 uint32_t a_uCompression)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const bool bSmall = a_uCompression >= 2;
    // Byte offsets in the 20-byte record: colour 0, position 4, normal 10, texture coordinate 16.
    // In the 18-byte record: position 0, the two normal codes 6 and 8, texture coordinate 10,
    // colour 14. The writing and reading loops must agree on them.
    const uint32_t uRecord = bSmall ? 18 : 20;
    if (!bWriting)
    {
        // The count comes from the file, so it is held against the bytes left before the vertices
        // are resized to it.
        if (uint64_t(a_uVertices) * uRecord > a_rSerializer.GetBytesLeft())
            return false;
        a_rMesh.SetNbVertices(a_uVertices);
    }
    // Taken after the resize, which may move the array.
    oSVertex* pVertices = a_rMesh.m_vVertices.Data();
    oSQuantRange aPosition[3], aTexture[2];
    uint8_t au8Axes[3] = {0, 1, 2};
    if (bWriting)
    {
        float afMin[5] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
        float afMax[5] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
        double adSums[3] = {0.0, 0.0, 0.0};
        for (uint32_t i = 0; i < a_uVertices; ++i)
        {
            const float af[5] = {pVertices[i].m_v3Position.m_fX, pVertices[i].m_v3Position.m_fY,
                                 pVertices[i].m_v3Position.m_fZ, pVertices[i].m_v2TexCoord.m_fX,
                                 pVertices[i].m_v2TexCoord.m_fY};
            for (int c = 0; c < 5; ++c)
            {
                // A NaN component fails both comparisons and leaves the range unchanged.
                afMin[c] = std::min(afMin[c], af[c]);
                afMax[c] = std::max(afMax[c], af[c]);
            }
            // Sums the size of each normal axis over the mesh, to choose which axis the small form
            // leaves out.
            for (int c = 0; c < 3; ++c)
                adSums[c] += std::fabs(pVertices[i].m_v3Normal[c]);
        }
        for (int c = 0; c < 3; ++c)
            aPosition[c].Init(afMin[c], afMax[c], 65535);
        for (int c = 0; c < 2; ++c)
            aTexture[c].Init(afMin[3 + c], afMax[3 + c], 65535);
        // a: the smallest sum (a tie keeps the earlier axis); b: the first of
        // the two others unless its sum is strictly greater.
        uint8_t a = 0;
        for (uint8_t c = 1; c < 3; ++c)
            if (adSums[c] < adSums[a])
                a = c;
        const uint8_t b1 = uint8_t((a + 1) % 3), b2 = uint8_t((a + 2) % 3);
        const uint8_t b = adSums[b1] > adSums[b2] ? b2 : b1;
        au8Axes[0] = a;
        au8Axes[1] = b;
        // The three axis numbers add up to 3, so the remainder is the third axis. It has the
        // largest sum: for sums 5, 1, 3, a is 1, b is 2 and the axis left out is 0. Rebuilding a
        // component by square root is least exact near zero, so the largest suits it best.
        au8Axes[2] = uint8_t(3 - a - b);
    }
    // Filler byte; the value read is ignored, but it must be passed for the ranges after it to
    // line up.
    uint8_t u8Zero = 0;
    if (!a_rSerializer.SerializeUInt8(&u8Zero, nullptr))
        return false;
    for (oSQuantRange& rRange : aPosition)
        if (!oSerializeQuantRange(a_rSerializer, rRange))
            return false;
    if (bSmall)
    {
        u8Zero = 0;
        if (!a_rSerializer.SerializeUInt8(&u8Zero, nullptr) || !a_rSerializer.SerializeUInt8(&au8Axes[0], nullptr) ||
            !a_rSerializer.SerializeUInt8(&au8Axes[1], nullptr))
            return false;
        // The axes index a vector and give the third by subtraction, so they must be two different
        // numbers from 0 to 2.
        if (au8Axes[0] > 2 || au8Axes[1] > 2 || au8Axes[0] == au8Axes[1])
            return false;
        au8Axes[2] = uint8_t(3 - au8Axes[0] - au8Axes[1]);
    }
    u8Zero = 0;
    if (!a_rSerializer.SerializeUInt8(&u8Zero, nullptr))
        return false;
    for (oSQuantRange& rRange : aTexture)
        if (!oSerializeQuantRange(a_rSerializer, rRange))
            return false;

    // Not stored: writer and reader build the same two ranges. The 15-bit one leaves the top bit
    // of its code free for a sign.
    const oSQuantRange oNormal16 = oTriangleMeshNormalRange(65535);
    const oSQuantRange oNormal15 = oTriangleMeshNormalRange(32767);
    const uint32_t uSize = a_uVertices * uRecord;
    oCTVector<uint8_t> vBlock;
    vBlock.Resize(uSize);
    uint8_t* pBlock = vBlock.Data();
    if (bWriting)
        for (uint32_t i = 0; i < a_uVertices; ++i)
        {
            const oSVertex& rV = pVertices[i];
            uint8_t* p = pBlock + i * uRecord;
            const uint8_t au8Color[4] = {oTriangleMeshColorByte(rV.m_cColor.m_fR), oTriangleMeshColorByte(rV.m_cColor.m_fG),
                                         oTriangleMeshColorByte(rV.m_cColor.m_fB), oTriangleMeshColorByte(rV.m_cColor.m_fA)};
            uint8_t* pCodes = bSmall ? p : p + 4;
            for (int c = 0; c < 3; ++c)
                oPutU16(pCodes + 2 * c, aPosition[c].Quantize(rV.m_v3Position[c]));
            if (bSmall)
            {
                oCVec3 v3N = rV.m_v3Normal;
                const float fLength = v3N.Length();
                // The reader rebuilds the third component on the assumption of length 1, so the
                // normal is scaled to it first; a zero normal is left alone to avoid dividing by
                // zero.
                if (fLength > 0.0f)
                    v3N = v3N * (1.0f / fLength);
                oPutU16(p + 6, oNormal16.Quantize(v3N[au8Axes[0]]));
                // The axis left out keeps only its sign, in bit 15 above the 15-bit code of the
                // second axis.
                oPutU16(p + 8, oNormal15.Quantize(v3N[au8Axes[1]]) | (std::signbit(v3N[au8Axes[2]]) ? 0x8000u : 0u));
                oPutU16(p + 10, aTexture[0].Quantize(rV.m_v2TexCoord.m_fX));
                oPutU16(p + 12, aTexture[1].Quantize(rV.m_v2TexCoord.m_fY));
                std::memcpy(p + 14, au8Color, 4);
            }
            else
            {
                std::memcpy(p, au8Color, 4);
                for (int c = 0; c < 3; ++c)
                    oPutU16(p + 10 + 2 * c, oNormal16.Quantize(rV.m_v3Normal[c]));
                oPutU16(p + 16, aTexture[0].Quantize(rV.m_v2TexCoord.m_fX));
                oPutU16(p + 18, aTexture[1].Quantize(rV.m_v2TexCoord.m_fY));
            }
        }
    if (!a_rSerializer.SerializeBytes(pBlock, uSize, "Tris"))
        return false;
    if (bWriting)
        return true;
    // A block of another length would leave records that were never filled.
    if (a_rSerializer.GetByteBlockRead() != uSize)
        return false;
    constexpr float fByte = 1.0f / 255.0f;
    for (uint32_t i = 0; i < a_uVertices; ++i)
    {
        oSVertex& rV = pVertices[i];
        const uint8_t* p = pBlock + i * uRecord;
        const uint8_t* pColor = bSmall ? p + 14 : p;
        rV.m_cColor = oCColor(pColor[0] * fByte, pColor[1] * fByte, pColor[2] * fByte, pColor[3] * fByte);
        const uint8_t* pCodes = bSmall ? p : p + 4;
        for (int c = 0; c < 3; ++c)
            rV.m_v3Position[c] = aPosition[c].Dequantize(oGetU16(pCodes + 2 * c));
        if (bSmall)
        {
            const uint32_t uB = oGetU16(p + 8);
            const float fA = oNormal16.Dequantize(oGetU16(p + 6));
            const float fB = oNormal15.Dequantize(uB & 0x7FFF);
            // The third component follows from unit length: 0.6 and 0 give 0.8. Quantising can
            // push the sum of squares slightly above 1, and the limit keeps the root's argument
            // from going negative.
            float fC = std::sqrt(1.0f - std::min(1.0f, fA * fA + fB * fB));
            if (uB & 0x8000)
                fC = -fC;
            oCVec3 v3N;
            v3N[au8Axes[0]] = fA;
            v3N[au8Axes[1]] = fB;
            v3N[au8Axes[2]] = fC;
            // Scales away the small length error that rounding the codes leaves.
            const float fLength = v3N.Length();
            rV.m_v3Normal = fLength > 0.0f ? v3N * (1.0f / fLength) : v3N;
            rV.m_v2TexCoord = oCVec2(aTexture[0].Dequantize(oGetU16(p + 10)), aTexture[1].Dequantize(oGetU16(p + 12)));
        }
        else
        {
            for (int c = 0; c < 3; ++c)
                rV.m_v3Normal[c] = oNormal16.Dequantize(oGetU16(p + 10 + 2 * c));
            rV.m_v2TexCoord = oCVec2(aTexture[0].Dequantize(oGetU16(p + 16)), aTexture[1].Dequantize(oGetU16(p + 18)));
        }
    }
    return true;
}
} // namespace

// Both directions run through the same calls, so their order is the file format. Writing uses
// version 4. Reading accepts 1 to 4: version 1 has tangents and weights inside the vertices, 2 has
// layers, 3 adds the compression bytes and 4 the matrix. On failure the mesh is left part read,
// for Serialize to tidy.
bool oSTriangleMesh::SerializeFields(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uVersion = 4;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
        return false;
    if (!bWriting && (uVersion < 1 || uVersion > 4))
        return false;

    // Index block. The quantised vertex forms take their count from it, which
    // plain indices do not store: such a mesh is written with plain vertices.
    uint32_t uStoredVertices = oTRIANGLE_MESH_NO_COUNT;
    uint8_t u8Indices = m_u8IndexCompression;
    // With plain indices the mesh is written with plain vertices whatever m_u8VertexCompression
    // says; the member itself keeps its value.
    uint8_t u8Vertices = u8Indices == oTRIANGLE_MESH_INDICES_PLAIN ? uint8_t(0) : m_u8VertexCompression;
    if (uVersion < 3)
    {
        if (!oTSerializeVector(a_rSerializer, m_vTriangles, nullptr))
            return false;
    }
    else
    {
        if (!a_rSerializer.SerializeUInt8(&u8Indices, nullptr))
            return false;
        // Taken over from the file, so writing the mesh again uses the same form.
        if (!bWriting)
            m_u8IndexCompression = u8Indices;
        if (u8Indices == oTRIANGLE_MESH_INDICES_PLAIN)
        {
            if (!oTSerializeVector(a_rSerializer, m_vTriangles, nullptr))
                return false;
        }
        else
        {
            uStoredVertices = GetNbVertices();
            if (!a_rSerializer.SerializeUInt32(&uStoredVertices, nullptr))
                return false;
            if (!bWriting && uStoredVertices == oTRIANGLE_MESH_NO_COUNT)
                return false;
            bool bIndices = false;
            if (u8Indices == oTRIANGLE_MESH_INDICES_SMALLEST_INTEGER)
                bIndices = uStoredVertices <= 255     ? oSerializeTrianglesU8(a_rSerializer, m_vTriangles)
                           : uStoredVertices <= 65535 ? oSerializeTrianglesU16(a_rSerializer, m_vTriangles)
                                                      : oSerializeTrianglesU32(a_rSerializer, m_vTriangles);
            else
                bIndices = oSerializeMinimumBits(a_rSerializer, m_vTriangles, uStoredVertices);
            if (!bIndices)
                return false;
        }
    }

    // Vertex block.
    oCTVector<oTriangleMeshStore::oSLegacyVertex> vLegacy;
    if (uVersion == 1)
    {
        if (!oTSerializeVector(a_rSerializer, vLegacy, nullptr))
            return false;
        // Resizes the layers as well, which the tangent and weight copies further down rely on.
        SetNbVertices(vLegacy.Count());
        for (uint32_t i = 0; i < vLegacy.Count(); ++i)
            m_vVertices[i] = vLegacy[i].m_oVertex;
    }
    else if (uVersion == 2)
    {
        if (!oTSerializeVector(a_rSerializer, m_vVertices, nullptr))
            return false;
    }
    else
    {
        if (!a_rSerializer.SerializeUInt8(&u8Vertices, nullptr))
            return false;
        if (!bWriting)
            m_u8VertexCompression = u8Vertices;
        if (u8Vertices == oTRIANGLE_MESH_VERTICES_PLAIN)
        {
            if (!oTSerializeVector(a_rSerializer, m_vVertices, nullptr))
                return false;
        }
        else
        {
            // Files with plain indices and quantised vertices give no count.
            if (uStoredVertices == oTRIANGLE_MESH_NO_COUNT ||
                !oSerializeQuantizedVertices(a_rSerializer, *this, uStoredVertices, u8Vertices))
                return false;
        }
    }
    if (!bWriting)
    {
        // The check has to wait until here because the indices are stored before the vertices.
        const uint32_t uVertices = GetNbVertices();
        for (const oSTriangle& rTriangle : m_vTriangles)
            if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices || rTriangle.m_au32[2] >= uVertices)
            {
                if (!m_bReadingToEnd)
                    return false;
                // For ReadToEnd, the triangles are dropped and the fault noted, and the read goes
                // on through the remaining fields.
                m_bBadIndices = true;
                m_vTriangles.Clear();
                break;
            }
        // Layers kept from before the read follow the new vertex count.
        for (oIVertexLayer* pLayer : m_vpLayers)
            pLayer->Resize(uVertices);
    }

    if (!oTSerializeVector(a_rSerializer, m_vsBoneNames, nullptr))
        return false;
    if (uVersion == 1)
    {
        // The weights of version 1 are kept only when the mesh names bones; tangents and binormals
        // become layers in either case.
        if (m_vsBoneNames.Count() != 0)
        {
            oCSkinningVertexLayer* pSkinning = GetSkinningLayer();
            for (uint32_t i = 0; i < vLegacy.Count(); ++i)
                pSkinning->m_vElements[i] = vLegacy[i].m_oWeights;
        }
        oCVec3VertexLayer* pTangent = FindOrAddVec3Layer("tangent");
        oCVec3VertexLayer* pBinormal = FindOrAddVec3Layer("binormal");
        for (uint32_t i = 0; i < vLegacy.Count(); ++i)
        {
            pTangent->m_vElements[i] = vLegacy[i].m_v3Tangent;
            pBinormal->m_vElements[i] = vLegacy[i].m_v3Binormal;
        }
    }
    // What is read here is discarded, but the string must be passed to reach the fields after it.
    oCString sUnused;
    if (!a_rSerializer.SerializeString(&sUnused, ""))
        return false;
    if (uVersion >= 2)
    {
        // The stored layers replace the present ones, which the mesh owns and must destroy first.
        if (!bWriting)
            DeleteLayers();
        // The answer is tested only after the list has been closed up below: Serialize resizes
        // each layer after a failed read without testing for null, so no empty slot may be left by
        // then.
        const bool bLayers = oTSerializeOwnedVector(a_rSerializer, m_vpLayers, nullptr);
        if (!bWriting)
        {
            // Unread slots are dropped; a layer of another length than the
            // vertices would be read past its end by every user.
            uint32_t uKept = 0;
            bool bLengths = true;
            for (uint32_t i = 0; i < m_vpLayers.Count(); ++i)
                if (oIVertexLayer* pLayer = m_vpLayers[i])
                {
                    // Closes the gaps in place: from layer, null, layer, the two layers move to
                    // slots 0 and 1 and the list is cut to 2.
                    m_vpLayers[uKept++] = pLayer;
                    bLengths = bLengths && pLayer->GetCount() == GetNbVertices();
                }
            m_vpLayers.Truncate(uKept);
            if (!bLengths)
                return false;
        }
        if (!bLayers)
            return false;
    }
    // Reading an older version leaves m_m4Matrix as it was.
    if (uVersion >= 4 && !oSerializeMatrix4(a_rSerializer, m_m4Matrix))
        return false;
    return true;
}

// Reads like Serialize, except that indices naming a missing vertex do not end the read. In that
// case the result can be true with a_rbIndicesValid false and no triangles. When the read fails
// before the index check, a_rbIndicesValid stays true, so look at the result first.
bool oSTriangleMesh::ReadToEnd(oISerializer& a_rSerializer, bool& a_rbIndicesValid)
{
    m_bReadingToEnd = true;
    m_bBadIndices = false;
    const bool bRead = Serialize(a_rSerializer);
    // Switched off again at once, so that a later direct call of Serialize is strict.
    m_bReadingToEnd = false;
    a_rbIndicesValid = !m_bBadIndices;
    return bRead;
}

bool oSTriangleMesh::Serialize(oISerializer& a_rSerializer)
{
    if (SerializeFields(a_rSerializer))
        return true;
    // A failed write leaves the mesh alone.
    if (!a_rSerializer.IsWriting())
    {
        // A read that stopped part way keeps what it read, but nothing that
        // would send a user past the end of an array: triangles that name a
        // missing vertex go, layers follow the vertex count.
        const uint32_t uVertices = GetNbVertices();
        for (const oSTriangle& rTriangle : m_vTriangles)
            if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices || rTriangle.m_au32[2] >= uVertices)
            {
                // This happens, for example, when new indices were read but the vertex block
                // failed: they may name vertex 9 while the mesh still has its 4 earlier vertices.
                m_vTriangles.Clear();
                break;
            }
        // A plain vertex block is read straight into the vertex array without touching the layers,
        // so their lengths may differ by now.
        for (oIVertexLayer* pLayer : m_vpLayers)
            pLayer->Resize(uVertices);
    }
    return false;
}
