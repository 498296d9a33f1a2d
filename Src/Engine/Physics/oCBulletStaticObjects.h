#pragma once

#include "Engine/Physics/oCBulletTriangleMeshShape.h"
#include "Engine/Physics/oIPhysicObject.h"

struct oSTriangleMesh;

// The single-shape static kinds. SetScale passes the scale to the shape
// unchanged; what each keeps: box, convex, triangle mesh the scale; sphere
// (x, x, x); cylinder and capsule (x, y, x). Reported sizes leave out the
// margin and the scaling, except the sphere's radius, which is Bullet's
// (radius times the X scaling).
//
// A copy is made outside any world, with Bullet objects of its own: the same
// sizes, placement, friction, restitution, flags, filter and user fields.

class oCBulletStaticBox : public oCTBulletCollisionObjectOwner<oIStaticBox, btBoxShape, const btVector3&>
{
    oMETA_CLASS_DECLARE(oCBulletStaticBox);

public:
    static constexpr std::uint32_t ClassId = 0x0148C291;
    // The display name "Bullet static box".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBulletStaticBox();
    oCBulletStaticBox(const btVector3& a_v3HalfExtents, const oSStaticOptions* a_pOptions);
    oCBulletStaticBox(const oCBulletStaticBox& a_rOther);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticBox; }
    void SetScale(const oCVec3& a_v3Scale) override { KeepScaleAsLocalScaling(a_v3Scale, a_v3Scale); }
    // Twice the inner half extents.
    void GetSize(oCVec3& a_rv3Size) const override;
    // The half extents without the margin (1, 1, 1 reports 0.96 each).
    void GetHalfSize(oCVec3& a_rv3HalfSize) const override;

private:
    btVector3 m_v3HalfExtents;
    btVector3 m_v3InnerHalfExtents;
};

class oCBulletStaticSphere : public oCTBulletCollisionObjectOwner<oIStaticSphere, btSphereShape, float>
{
    oMETA_CLASS_DECLARE(oCBulletStaticSphere);

public:
    static constexpr std::uint32_t ClassId = 0x0148C290;

    oCBulletStaticSphere();
    oCBulletStaticSphere(float a_fRadius, const oSStaticOptions* a_pOptions);
    oCBulletStaticSphere(const oCBulletStaticSphere& a_rOther);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticSphere; }
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScaleAsLocalScaling(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fX, a_v3Scale.m_fX));
    }
    float GetRadius() const override { return m_oShape.getRadius(); }

private:
    float m_fRadius;
};

class oCBulletStaticCylinder
    : public oCTBulletCollisionObjectOwner<oIStaticCylinder, oBtCylinderShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletStaticCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x0148C22D;

    oCBulletStaticCylinder();
    oCBulletStaticCylinder(float a_fRadius, float a_fHalfHeight, const oSStaticOptions* a_pOptions);
    oCBulletStaticCylinder(const oCBulletStaticCylinder& a_rOther);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticCylinder; }
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScaleAsLocalScaling(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    // The inner half extents along X and Y (the sizes less the margin).
    float GetRadius() const override { return m_fInnerRadius; }
    float GetHalfHeight() const override { return m_fInnerHalfHeight; }

private:
    float m_fRadius;
    float m_fHalfHeight;
    float m_fInnerRadius;
    float m_fInnerHalfHeight;
};

class oCBulletStaticCapsule
    : public oCTBulletCollisionObjectOwner<oIStaticCapsule, oBtCapsuleShape, oCTPair<float, float>>
{
    oMETA_CLASS_DECLARE(oCBulletStaticCapsule);

public:
    static constexpr std::uint32_t ClassId = 0x0148C22E;

    oCBulletStaticCapsule();
    oCBulletStaticCapsule(float a_fRadius, float a_fHeight, const oSStaticOptions* a_pOptions);
    oCBulletStaticCapsule(const oCBulletStaticCapsule& a_rOther);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::StaticCapsule; }
    void SetScale(const oCVec3& a_v3Scale) override
    {
        KeepScaleAsLocalScaling(a_v3Scale, oCVec3(a_v3Scale.m_fX, a_v3Scale.m_fY, a_v3Scale.m_fX));
    }
    float GetRadius() const override { return m_fRadius; }
    // Half the height of the straight part.
    float GetHalfHeight() const override { return m_fHeight * 0.5f; }

private:
    float m_fRadius;
    float m_fHeight;
};

class oCBulletStaticConvex
    : public oCTBulletCollisionObjectOwner<oIStaticConvex, oCBulletConvexHullShape, const oSTriangleMesh&>
{
    oMETA_CLASS_DECLARE(oCBulletStaticConvex);

public:
    static constexpr std::uint32_t ClassId = 0x0148C292;

    oCBulletStaticConvex();
    oCBulletStaticConvex(const oSTriangleMesh& a_rMesh, const oSStaticOptions* a_pOptions);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void SetScale(const oCVec3& a_v3Scale) override { KeepScaleAsLocalScaling(a_v3Scale, a_v3Scale); }
};

class oCBulletStaticTriangleMesh
    : public oCTBulletCollisionObjectOwner<oIStaticTriangleMesh, oCBulletTriangleMeshShape, const oSTriangleMesh&>
{
    oMETA_CLASS_DECLARE(oCBulletStaticTriangleMesh);

public:
    static constexpr std::uint32_t ClassId = 0x0148C294;

    oCBulletStaticTriangleMesh();
    oCBulletStaticTriangleMesh(const oSTriangleMesh& a_rMesh, const oSStaticOptions* a_pOptions);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void SetScale(const oCVec3& a_v3Scale) override { KeepScaleAsLocalScaling(a_v3Scale, a_v3Scale); }
    // Draws this one object through the world's Bullet drawer, whether or not
    // the world's debug drawing is on; nothing outside a Bullet world.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams) override;
};
