#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCLosSceneContext;

// The kinds of occluder shape; a stored value past FreeShape fails the read.
enum class oELosOccluderShape : std::int32_t
{
    Circle = 0,
    Rectangle = 1,
    FreeShape = 2,
};

// The settings of a line-of-sight occluder (class 0xFB6D1AB, version 1.3,
// "Line of sight Occluder", filed under Line of sight, sort priority 500),
// by position: the base part; the dynamic flag (from 1.1); the shape kind,
// the circle's radius and segment count, the rectangle's size; the free
// shape's points (from 1.3); then the locator (from 1.2; 1.0 and 1.1 hold a
// node-component locator there, converted). The edge mesh is built from
// them at construction and whenever the settings get an owner: a circle of
// 3 to 1,024 segments (the stored count is kept, the mesh clamps it), the
// centred rectangle, or the free shape's points (two points: one segment;
// more: the closed polygon; fewer: nothing).
class oCEntityCpntLosOccluderSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntLosOccluderSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFB6D1AB;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t MinSegments = 3;
    static constexpr std::uint32_t MaxSegments = 1024;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntLosOccluderSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 500; }

    void RebuildEdgeMesh();
    const oC2dEdgeMesh& GetEdgeMesh() const { return m_oEdgeMesh; }

    oCEntity3dLocatorSettings m_oLocator;
    bool m_bDynamic = false;
    oELosOccluderShape m_eShape = oELosOccluderShape::Circle;
    float m_fRadius = 1.0f;
    std::uint32_t m_uSegments = 8;
    oCVec2 m_v2Size{1.0f, 1.0f};
    oCTVector<oCVec2> m_vv2Points;

private:
    oC2dEdgeMesh m_oEdgeMesh;
};

// The line-of-sight occluder (class 0xFB6D1AF): while active, its settings'
// shape is filed in the occluder tree of the scene's line-of-sight context
// (nothing without one), placed at the locator's position and turned to its
// heading (the shape's y axis along the locator's forward). A dynamic
// occluder follows the locator every step (order 100); the others follow
// the entity's position and orientation changes.
class oCEntityCpntLosOccluder : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntLosOccluder);

public:
    static constexpr std::uint32_t ClassId = 0xFB6D1AF;
    static constexpr std::int32_t StepOrder = 100;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntLosOccluder(const oCEntityCpntLosOccluderSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntLosOccluder() override;

    const oSLosOccluderShape& GetShape() const { return m_oShape; }

    // The 2D transform {a, b, c, d, tx, tz} that places the shape for a
    // locator world matrix: yaw from the forward axis' x and z (+-pi/2 by
    // the sign of x when |z| < 1e-6), a = d = cos, b = -sin, c = sin.
    static void ShapeTransform(const oCMatrix4& a_rm4World, float (&a_rafOut)[6]);

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntLosOccluderSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntLosOccluderSettings*>(m_pSettings);
    }
    oCLosSceneContext* FindContext() const;
    void Place();
    static void OnMoved(void* a_pThis, const oCVec3& a_rv3Position);
    static void OnTurned(void* a_pThis, const oCQuaternion& a_rqOrientation);

    oCEntity3dLocator m_oLocator;
    oSLosOccluderShape m_oShape;
    bool m_bScheduled = false;
    bool m_bSubscribed = false;
};
