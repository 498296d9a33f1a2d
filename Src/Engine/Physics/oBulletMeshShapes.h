#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oSTriangle.h"
#include "Common/Kernel/Math/oCVec3.h"

#include <cstdint>

struct oSTriangleMesh;

// The two physics objects built straight from a triangle mesh, in the least
// form that holds what they are built from: the physics world that simulates
// them is not there yet, so they keep the mesh's points and triangles for it.

// A dynamic rigid body of the physics world.
class oIDynamicConvex
{
public:
    virtual ~oIDynamicConvex() = default;
};

// A convex hull shape: the hull of the mesh's vertex positions, kept as the
// points it is built from.
class oCBulletConvexHullShape
{
public:
    explicit oCBulletConvexHullShape(const oSTriangleMesh& a_rMesh);
    const oCTVector<oCVec3>& GetPoints() const { return m_vPoints; }

private:
    oCTVector<oCVec3> m_vPoints;
};

// A rigid body of interface I that owns its collision shape, built from the
// constructor's argument.
template <class I, class TShape, class TArgument>
class oCTBulletRigidBodyOwner : public I
{
public:
    explicit oCTBulletRigidBodyOwner(TArgument a_Argument) : m_oShape(a_Argument) {}
    const TShape& GetShape() const { return m_oShape; }

private:
    TShape m_oShape;
};

// A dynamic body whose collision shape is the convex hull of a mesh.
class oCBulletDynamicConvex
    : public oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, const oSTriangleMesh&>
{
public:
    static constexpr const char* Label = "Bullet dynamic convex";
    explicit oCBulletDynamicConvex(const oSTriangleMesh& a_rMesh);
};

// A triangle-mesh collision shape (a bounding-volume hierarchy over the
// mesh's triangles once the physics world builds it): the mesh's positions
// and its triangles. Triangles with an index past the vertex count are left
// out.
class oCBulletTriangleMeshShape
{
public:
    explicit oCBulletTriangleMeshShape(const oSTriangleMesh& a_rMesh);
    const oCTVector<oCVec3>& GetPositions() const { return m_vPositions; }
    const oCTVector<oSTriangle>& GetTriangles() const { return m_vTriangles; }

private:
    oCTVector<oCVec3> m_vPositions;
    oCTVector<oSTriangle> m_vTriangles;
};
