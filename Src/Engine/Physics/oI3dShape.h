#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cstdint>

class oIDebugDrawer;

// A vertical cylinder grown around points: heights relative to the reference
// point's y, the radius in the x-z plane. A reset record takes the first
// point whole.
struct oSVerticalBounds
{
    oCVec3 m_v3Reference{0.0f, 0.0f, 0.0f};
    float m_fRadius = -3.402823e38f;
    float m_fTop = -3.402823e38f;
    float m_fBottom = 3.402823e38f;

    void Reset() { *this = oSVerticalBounds(); }
    void AddPoint(const oCVec3& a_v3Point);
    void AddSphere(const oCVec3& a_v3Centre, float a_fRadius);
    // The eight corners, each through the matrix (exact).
    void AddBox(const oCBox3& a_b3Box, const oCMatrix4& a_m4Transform);
};

// One shape of a collision mesh, placed by its own transform in the mesh's
// space; independent of Bullet. Shapes are linked in their mesh's list.
class oI3dShape : public oCTNodeListNode<oI3dShape, 0>
{
public:
    static constexpr std::uint32_t CylinderId = 0x00000377;
    static constexpr std::uint32_t SphereId = 0x001CBACE;
    static constexpr std::uint32_t BoxId = 0x028498F2;
    static constexpr std::uint32_t MeshId = 0x02E44587;

    explicit oI3dShape(std::uint32_t a_uTypeId, const oCMatrix4& a_m4Transform = oCMatrix4())
        : m_uTypeId(a_uTypeId), m_m4Transform(a_m4Transform)
    {
    }
    oI3dShape(const oI3dShape& a_rOther)
        : oCTNodeListNode<oI3dShape, 0>(), m_uTypeId(a_rOther.m_uTypeId), m_m4Transform(a_rOther.m_m4Transform)
    {
    }
    oI3dShape& operator=(const oI3dShape&) = delete;
    virtual ~oI3dShape() = default;

    // Grows the box to enclose the shape placed by its transform.
    virtual void ExtendBounds(oCBox3& a_rb3Bounds) const = 0;
    virtual void ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const = 0;
    // Draws the shape placed by parent x own transform.
    virtual void DebugDraw(const oCMatrix4& /*a_m4Parent*/, oIDebugDrawer& /*a_rDrawer*/,
                           const oSPhysicDrawParams& /*a_rParams*/) const
    {
    }

    std::uint32_t m_uTypeId;
    oCMatrix4 m_m4Transform;
};

class oCBox3dShape : public oI3dShape
{
public:
    oCBox3dShape() : oI3dShape(BoxId), m_b3Box(oCVec3(0, 0, 0), oCVec3(0, 0, 0)) {}
    explicit oCBox3dShape(const oCBox3& a_b3Box, const oCMatrix4& a_m4Transform = oCMatrix4())
        : oI3dShape(BoxId, a_m4Transform), m_b3Box(a_b3Box)
    {
    }
    void ExtendBounds(oCBox3& a_rb3Bounds) const override;
    void ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const override;
    void DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                   const oSPhysicDrawParams& a_rParams) const override;

    oCBox3 m_b3Box;
};

class oCSphere3dShape : public oI3dShape
{
public:
    oCSphere3dShape() : oI3dShape(SphereId) {}
    oCSphere3dShape(const oCVec3& a_v3Centre, float a_fRadius, const oCMatrix4& a_m4Transform = oCMatrix4())
        : oI3dShape(SphereId, a_m4Transform), m_v3Centre(a_v3Centre), m_fRadius(a_fRadius)
    {
    }
    void ExtendBounds(oCBox3& a_rb3Bounds) const override;
    void ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const override;
    void DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                   const oSPhysicDrawParams& a_rParams) const override;

    oCVec3 m_v3Centre{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    // Kept with the sphere's data; no computation reads it.
    float m_fExtra = 0.0f;
};

// A cylinder along the shape's local Y axis from height bottom to top. The
// centre is kept but not read by the bounds.
class oCCylinder3dShape : public oI3dShape
{
public:
    oCCylinder3dShape() : oI3dShape(CylinderId) {}
    oCCylinder3dShape(const oCVec3& a_v3Centre, float a_fRadius, float a_fTop, float a_fBottom,
                      const oCMatrix4& a_m4Transform = oCMatrix4())
        : oI3dShape(CylinderId, a_m4Transform), m_v3Centre(a_v3Centre), m_fRadius(a_fRadius), m_fTop(a_fTop),
          m_fBottom(a_fBottom)
    {
    }
    // The axis-aligned box of the cylinder placed by its transform.
    oCBox3 GetPlacedBox() const;
    void ExtendBounds(oCBox3& a_rb3Bounds) const override;
    void ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const override;
    void DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                   const oSPhysicDrawParams& a_rParams) const override;

    oCVec3 m_v3Centre{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fTop = 0.0f;
    float m_fBottom = 0.0f;
};

// A triangle mesh shape; owns its copy of the mesh.
class oCMesh3dShape : public oI3dShape
{
public:
    oCMesh3dShape() : oI3dShape(MeshId) {}
    explicit oCMesh3dShape(const oSTriangleMesh& a_rMesh, const oCMatrix4& a_m4Transform = oCMatrix4());
    oCMesh3dShape(const oCMesh3dShape& a_rOther);
    void ExtendBounds(oCBox3& a_rb3Bounds) const override;
    void ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const override;
    void DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                   const oSPhysicDrawParams& a_rParams) const override;

    oSTriangleMesh m_oMesh;
};

// A list of shapes {count, first, last}; the owner frees them.
using oC3dShapeList = oCTNodeList<oI3dShape, 0>;

// The list-wide forms: every shape from the first to the last.
void oExtendShapeListBounds(const oC3dShapeList& a_rList, oCBox3& a_rb3Bounds);
void oExtendShapeListCylinderBounds(const oC3dShapeList& a_rList, oSVerticalBounds& a_rBounds);
// Unlinks and deletes every shape.
void oClearShapeList(oC3dShapeList& a_rList);
