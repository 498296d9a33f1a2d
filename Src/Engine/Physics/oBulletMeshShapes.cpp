#include "Engine/Physics/oBulletMeshShapes.h"

#include "Engine/Scene/oSTriangleMesh.h"

namespace
{
void oCopyMeshPositions(const oSTriangleMesh& a_rMesh, oCTVector<oCVec3>& a_rvPositions)
{
    a_rvPositions.SetCount(0);
    for (const oSVertex& rVertex : a_rMesh.m_vVertices)
        a_rvPositions.Add(rVertex.m_v3Position);
}
} // namespace

oCBulletConvexHullShape::oCBulletConvexHullShape(const oSTriangleMesh& a_rMesh)
{
    oCopyMeshPositions(a_rMesh, m_vPoints);
}

oCBulletDynamicConvex::oCBulletDynamicConvex(const oSTriangleMesh& a_rMesh) : oCTBulletRigidBodyOwner(a_rMesh) {}

oCBulletTriangleMeshShape::oCBulletTriangleMeshShape(const oSTriangleMesh& a_rMesh)
{
    oCopyMeshPositions(a_rMesh, m_vPositions);
    const uint32_t uVertices = a_rMesh.GetNbVertices();
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        if (rTriangle.m_au32[0] < uVertices && rTriangle.m_au32[1] < uVertices && rTriangle.m_au32[2] < uVertices)
            m_vTriangles.Add(rTriangle);
}
