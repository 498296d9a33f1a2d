#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>

struct oSTriangleMesh;

// One indexed triangle list as Bullet reads it: triangles of three 32-bit
// indices, positions of three floats, both strides 12. A record made from a
// mesh owns one buffer holding first the positions, then the triangles.
struct oSBulletTriangleData
{
    const std::int32_t* m_pIndexBase = nullptr;
    const float* m_pVertexBase = nullptr;
    std::int32_t m_iTriangleCount = 0;
    std::int32_t m_iIndexStride = 0;
    std::int32_t m_iVertexCount = 0;
    std::int32_t m_iVertexStride = 0;
    void* m_pOwnedBuffer = nullptr;

    oSBulletTriangleData() = default;
    oSBulletTriangleData(const oSBulletTriangleData&) = delete;
    oSBulletTriangleData& operator=(const oSBulletTriangleData&) = delete;
    ~oSBulletTriangleData() { Release(); }

    // The mesh's positions and triangles. A mesh without triangles gives an
    // empty record; a triangle that names a vertex the mesh does not have,
    // or one whose position is not finite or beyond oPhysicPositionLimit,
    // is left out (such a position is stored as the origin), so Bullet
    // never reads past the positions nor a position it cannot bound.
    void BuildFrom(const oSTriangleMesh& a_rMesh);
    // Frees the owned buffer and clears every field.
    void Release();
    // Fields 1 to 6 of the other record, without its buffer.
    void ShareFrom(const oSBulletTriangleData& a_rOther);
};

// Bullet's striding mesh over one triangle-data record; it never copies or
// frees the arrays.
class oCBulletTriangleIndexVertexArray : public btTriangleIndexVertexArray
{
public:
    explicit oCBulletTriangleIndexVertexArray(const oSBulletTriangleData& a_rData);
    ~oCBulletTriangleIndexVertexArray() override = default;
};

// What a triangle-mesh shape reads before its Bullet base is built: its own
// data (when built from a mesh), the data in use and the array over them.
struct oSBulletTriangleMeshParts
{
    explicit oSBulletTriangleMeshParts(const oSBulletTriangleData& a_rShared);
    explicit oSBulletTriangleMeshParts(const oSTriangleMesh& a_rMesh);

    oSBulletTriangleData m_oOwn;
    oSBulletTriangleData m_oInUse;
    bool m_bOwnsData = false;
    oCBulletTriangleIndexVertexArray m_oArray;
};

// A concave triangle-mesh shape with a quantised bounding-volume hierarchy
// built at construction. Built over triangle data, it shares the arrays (the
// caller keeps them alive while the shape lives); built from a mesh, it holds
// its own copy of the positions and triangles.
class oCBulletTriangleMeshShape : private oSBulletTriangleMeshParts, public btBvhTriangleMeshShape
{
public:
    explicit oCBulletTriangleMeshShape(const oSBulletTriangleData& a_rData);
    explicit oCBulletTriangleMeshShape(const oSTriangleMesh& a_rMesh);
    ~oCBulletTriangleMeshShape() override = default;

    const oSBulletTriangleData& GetTriangleData() const { return m_oInUse; }
    bool OwnsData() const { return m_bOwnsData; }
};

// A convex hull of every vertex position of a mesh, in vertex order
// (duplicates kept, triangles ignored, positions not finite or beyond
// oPhysicPositionLimit left out); its bounds are computed once, after the
// last point. A mesh without a usable position gives the one-point hull at
// the origin. Bullet's default margin.
class oCBulletConvexHullShape : public btConvexHullShape
{
public:
    explicit oCBulletConvexHullShape(const oSTriangleMesh& a_rMesh);
    ~oCBulletConvexHullShape() override = default;
};
