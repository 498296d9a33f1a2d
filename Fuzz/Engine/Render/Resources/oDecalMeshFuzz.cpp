// Fuzzes decal building and welding on a surface made from bytes. The first
// eight bytes set the decal (flags, size, depth, facing tolerance, aspect,
// texture rectangle, offset); the rest are vertices, three to a triangle:
// nine signed bytes each (position / 16, normal / 64), or with flag 0x80
// six raw floats each (position, normal), which brings infinities and NaNs.
// With flag 0x40 the surface is repeated eight times when that takes it past
// the welding's hash threshold. The surface is welded, placed in a scene
// graph, the decal built on it and its result welded: every mesh keeps its
// indices below its vertex count, and a second welding finds nothing more.
#include "oMeshResourceFuzzCommon.h"

#include "Engine/Render/Resources/Meshes/oCDecalGo.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oMeshWeld.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cstring>

namespace
{
void DecalFuzzCheck(const oSTriangleMesh& a_rMesh)
{
    const std::uint32_t uCount = a_rMesh.GetNbVertices();
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        for (std::uint32_t i = 0; i < 3; ++i)
            if (rTriangle.m_au32[i] >= uCount)
                std::abort();
    for (const oIVertexLayer* pLayer : a_rMesh.m_vpLayers)
        if (pLayer->GetCount() != uCount)
            std::abort();
}

void DecalFuzzWeldTwice(oSTriangleMesh& a_rMesh)
{
    if (!oWeldTriangleMesh(a_rMesh))
        std::abort();
    DecalFuzzCheck(a_rMesh);
    const std::uint32_t uWelded = a_rMesh.GetNbVertices();
    // What is left differs (or holds a NaN, which never equals): a second
    // welding keeps every vertex.
    if (!oWeldTriangleMesh(a_rMesh) || a_rMesh.GetNbVertices() != uWelded)
        std::abort();
}

float Signed(std::uint8_t a_u8, float a_fScale)
{
    return float(static_cast<std::int8_t>(a_u8)) / a_fScale;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oMeshFuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 8 || a_uSize > (1u << 16))
        return 0;
    const std::uint8_t u8Flags = a_pData[0];
    const bool bRaw = (u8Flags & 0x80) != 0;
    const std::size_t uStride = bRaw ? 24 : 9;
    const std::size_t uVertices = (a_uSize - 8) / uStride / 3 * 3;
    {
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
        oCTResourcePtr<oCMesh> pPart = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        if (!pBuffer || !pPart || !pGeometry || !pBuffer->GetMesh())
            std::abort();
        oSTriangleMesh& rSurface = *pBuffer->GetMesh();
        const std::uint32_t uRepeat = (u8Flags & 0x40) && uVertices * 8 > oWeldHashedAbove ? 8 : 1;
        oSVertex* pVertices = rSurface.AppendVertices(std::uint32_t(uVertices * uRepeat));
        for (std::size_t i = 0; i < uVertices; ++i)
        {
            const std::uint8_t* p = a_pData + 8 + i * uStride;
            oSVertex& rVertex = pVertices[i];
            if (bRaw)
            {
                float afValues[6];
                std::memcpy(afValues, p, sizeof afValues);
                rVertex.m_v3Position = oCVec3(afValues[0], afValues[1], afValues[2]);
                rVertex.m_v3Normal = oCVec3(afValues[3], afValues[4], afValues[5]);
            }
            else
            {
                rVertex.m_v3Position = oCVec3(Signed(p[0], 16.0f), Signed(p[1], 16.0f), Signed(p[2], 16.0f));
                rVertex.m_v3Normal = oCVec3(Signed(p[3], 64.0f), Signed(p[4], 64.0f), Signed(p[5], 64.0f));
                rVertex.m_cColor = oCColor(p[6] / 255.0f, p[7] / 255.0f, p[8] / 255.0f, 1.0f);
            }
        }
        for (std::uint32_t r = 1; r < uRepeat; ++r)
            for (std::size_t i = 0; i < uVertices; ++i)
                pVertices[r * uVertices + i] = pVertices[i];
        oSTriangle* pTriangles = rSurface.SetNbTriangles(std::uint32_t(uVertices * uRepeat / 3));
        for (std::uint32_t i = 0; i < rSurface.GetNbTriangles() * 3; ++i)
            pTriangles[i / 3].m_au32[i % 3] = i;

        oSTriangleMesh oCopy;
        oCopy.CopyFrom(rSurface);
        DecalFuzzWeldTwice(oCopy);

        pBuffer->UpdateBounds();
        pPart->m_pMeshBuffer.Assign(pBuffer.Get());
        pGeometry->AddMesh(pPart.Get());
        pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
        oCSceneGraph oGraph;
        oCGraphic3dObject oObject;
        oObject.SetGeometry(pGeometry.Get());
        oCBasic3dGraphNode oNode;
        if (!oNode.AttachObject(&oObject) || !oGraph.AddNode(&oNode))
            __builtin_trap(); // no handler here may refuse it

        oCDecalGo oDecal;
        oDecal.m_bUseMeshColor = (u8Flags & 0x01) != 0;
        oDecal.m_bForceQuad = (u8Flags & 0x02) != 0;
        oDecal.m_fSize = a_pData[1] / 16.0f;
        oDecal.m_fDepth = Signed(a_pData[2], 8.0f);
        oDecal.m_fAngle = a_pData[3] / 160.0f;
        oDecal.m_fAspect = Signed(a_pData[4], 32.0f);
        oDecal.m_v2UvSize = oCVec2(a_pData[5] / 128.0f, a_pData[5] / 128.0f);
        oDecal.m_fOffset = a_pData[6] / 255.0f;
        oDecal.m_v3Position = oCVec3(0.0f, Signed(a_pData[7], 16.0f), 0.0f);
        oSTriangleMesh oBuilt;
        oDecal.BuildDecalMeshFrom(oGraph.GetRoot(), oBuilt);
        DecalFuzzCheck(oBuilt);
        if (oBuilt.GetNbTriangles() > rSurface.GetNbTriangles() && oBuilt.GetNbTriangles() != 2)
            std::abort();
        DecalFuzzWeldTwice(oBuilt);

        if (!oGraph.GetRoot().RemoveChild(&oNode) || !oNode.DetachAllObjects())
            __builtin_trap(); // no handler here may refuse it
    }
    oMeshFuzzReleaseAll();
    return 0;
}
