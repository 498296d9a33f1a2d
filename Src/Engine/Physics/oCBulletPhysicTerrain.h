#pragma once

#include "Engine/Physics/oIPhysicObject.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>

class oCBox3;
struct oSTriangleMesh;

// Collision of a large ground from a grid of heights: width samples along x
// per row, length rows along z, one metre apart until scaled horizontally.
// Bullet centres the grid on its own box (x and z around 0, y around the
// middle of the height range), so placing the object places that centre.
class oIPhysicTerrain : public oIRigidObject
{
    oMETA_CLASS_DECLARE(oIPhysicTerrain);

public:
    static constexpr std::uint32_t ClassId = 0x0EB8C542;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }

    // The distance between samples along x and z (the height field's local
    // scaling (x, 1, z)).
    virtual void SetHorizontalScale(float a_fX, float a_fZ) = 0;
    // Appends the triangles of the grid that meet the box (in the grid's own
    // space) to the mesh, each turned to face up.
    virtual void GetTriangles(const oCBox3& a_rBox, oSTriangleMesh& a_rMesh) const = 0;
    virtual void GetHorizontalScale(float& a_rfX, float& a_rfZ) const = 0;
    virtual void GetHeightRange(float& a_rfMinimum, float& a_rfMaximum) const = 0;
    virtual void GetGridSize(std::uint32_t& a_ruWidth, std::uint32_t& a_ruLength) const = 0;
};

// The terrain on Bullet: a float height field (up axis y, quad edges not
// flipped, no diamond subdivision) and its collision object, static or
// kinematic. The heights are the creator's: they are read, not copied, for
// as long as the object lives. Made only by the world (no construct or copy
// operation); in the simulation while enabled.
class alignas(16) oCBulletPhysicTerrain : public oIPhysicTerrain
{
    oMETA_CLASS_DECLARE(oCBulletPhysicTerrain);

public:
    static constexpr std::uint32_t ClassId = 0x0EB8C79B;
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The world checks the grid first: width and length at least 2 and
    // a_pfHeights holding width x length values.
    oCBulletPhysicTerrain(const float* a_pfHeights, std::int32_t a_iWidth, std::int32_t a_iLength, float a_fMinimum,
                          float a_fMaximum, const oSStaticOptions* a_pOptions);
    ~oCBulletPhysicTerrain() override = default;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    // The grid as Bullet draws it, in the parameters' colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams) override;
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::Terrain; }
    // In (with the filter's group and mask) or out of the dynamics world.
    void SetEnabled(bool a_bEnabled) override;

    void SetPosition(const oCVec3& a_v3Position) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void GetTransform(oCMatrix4& a_rm4Transform) const override;
    // y is ignored.
    void SetScale(const oCVec3& a_v3Scale) override { SetHorizontalScale(a_v3Scale.m_fX, a_v3Scale.m_fZ); }
    void SetFriction(float a_fFriction) override
    {
        if (oSPhysicGuard::Value(*this, "a friction", a_fFriction))
            m_oObject.setFriction(a_fFriction);
    }
    float GetFriction() const override { return m_oObject.getFriction(); }
    void SetRestitution(float a_fRestitution) override
    {
        if (oSPhysicGuard::Value(*this, "a restitution", a_fRestitution))
            m_oObject.setRestitution(a_fRestitution);
    }
    float GetRestitution() const override { return m_oObject.getRestitution(); }
    btCollisionObject* GetCollisionObject() override { return &m_oObject; }

    void SetHorizontalScale(float a_fX, float a_fZ) override;
    void GetTriangles(const oCBox3& a_rBox, oSTriangleMesh& a_rMesh) const override;
    void GetHorizontalScale(float& a_rfX, float& a_rfZ) const override
    {
        a_rfX = m_fScaleX;
        a_rfZ = m_fScaleZ;
    }
    void GetHeightRange(float& a_rfMinimum, float& a_rfMaximum) const override
    {
        a_rfMinimum = m_fMinimum;
        a_rfMaximum = m_fMaximum;
    }
    void GetGridSize(std::uint32_t& a_ruWidth, std::uint32_t& a_ruLength) const override
    {
        a_ruWidth = static_cast<std::uint32_t>(m_iWidth);
        a_ruLength = static_cast<std::uint32_t>(m_iLength);
    }

    const btHeightfieldTerrainShape& GetShape() const { return m_oShape; }

    void* operator new(std::size_t a_uSize) { return btAlignedAlloc(a_uSize, 16); }
    void operator delete(void* a_p) { btAlignedFree(a_p); }

private:
    float m_fScaleX = 1.0f;
    float m_fScaleZ = 1.0f;
    std::int32_t m_iWidth;
    std::int32_t m_iLength;
    float m_fMinimum;
    float m_fMaximum;
    // Reads the creator's heights (mutable: Bullet's triangle walk is not const).
    mutable btHeightfieldTerrainShape m_oShape;
    btCollisionObject m_oObject;
};
