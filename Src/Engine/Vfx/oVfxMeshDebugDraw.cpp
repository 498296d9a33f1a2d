/*
 * Expands a mesh's indexed triangles into a flat vertex list, moved by a matrix when one is given,
 * and hands the list to the debug drawer in one call.
 */
#include "Engine/Vfx/oVfxMeshDebugDraw.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"

std::uint32_t oDebugDrawMeshBufferTriangles(oIDebugDrawer& a_rDrawer, const oCMeshBuffer* a_pBuffer,
                                            const oCMatrix4* a_pm4World)
{
    // The tests run in this order because each one relies on the one before it.
    if (!a_pBuffer || a_pBuffer->m_oParts.m_vpMeshes.IsEmpty() || !a_pBuffer->m_oParts.m_vpMeshes[0])
        return 0;
    const oSTriangleMesh& rMesh = *a_pBuffer->m_oParts.m_vpMeshes[0];
    oCTVector<oSVertex> vList;
    vList.SetCapacity(rMesh.GetNbTriangles() * 3);
    for (const oSTriangle& rTriangle : rMesh.m_vTriangles)
        for (std::uint32_t uIndex : rTriangle.m_au32)
        {
            if (uIndex >= rMesh.GetNbVertices())
                continue;
            // Works on a copy, so the transform never alters the mesh's own vertices.
            oSVertex oVertex = rMesh.m_vVertices[uIndex];
            if (a_pm4World)
                oVertex.m_v3Position = a_pm4World->TransformPoint(oVertex.m_v3Position);
            vList.Add(oVertex);
        }
    if (!vList.IsEmpty())
        a_rDrawer.DrawTriangleList(vList.Data(), vList.Count(), false, 1.0f);
    return vList.Count();
}
