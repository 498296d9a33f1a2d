#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Gravity axis" (class 0x10A723B8, version 1.2): pulls every particle
// straight towards an axis, as hard at any distance, by the curve over its
// life. Stored form after the active flag: force factor, axis, axis
// position; from minor 1 the curve; from minor 2 the use-target flag.
class oC3dParticleEffectorGravityAxisSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorGravityAxisSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10A723B8;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorGravityAxisSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fForceFactor = 1.0f;
    oCVec3 m_v3Axis{0.0f, 1.0f, 0.0f};
    bool m_bUseTargetPosition = false;
    oCVec3 m_v3AxisPosition;
    oCControlPointCurve m_oForceOverTime;
};

// The runtime (class 0x10A720C7). The axis goes through the placement's
// 3x3 part unnormalised: the part across it is exact for an axis of unit
// length. A particle on the axis is pulled along -Z.
class oC3dParticleEffectorGravityAxis : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorGravityAxis);

public:
    static constexpr std::uint32_t ClassId = 0x10A720C7;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // An arrow along the axis from its position.
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4World) override;
};
