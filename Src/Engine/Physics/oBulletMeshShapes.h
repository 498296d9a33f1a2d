#pragma once

#include "Engine/Physics/oCBulletTriangleMeshShape.h"

struct oSTriangleMesh;

// The dynamic body built from a triangle mesh, in the least form that holds
// its collision shape: dynamic bodies are not in the physics world yet.

// A dynamic rigid body of the physics world.
class oIDynamicConvex
{
public:
    virtual ~oIDynamicConvex() = default;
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
