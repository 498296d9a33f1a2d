#include "Engine/Physics/oBulletMeshShapes.h"

#include "Engine/Scene/oSTriangleMesh.h"

oCBulletDynamicConvex::oCBulletDynamicConvex(const oSTriangleMesh& a_rMesh) : oCTBulletRigidBodyOwner(a_rMesh) {}
