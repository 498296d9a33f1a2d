#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Force Particles Position" (class 0x0CEB0FE0, version 1.2): holds every
// particle at one point. Without healing the particles also keep their whole
// life while it runs. Stored form after the active flag: point; from minor 1
// the heal flag; from minor 2 the use-target flag.
class oC3dParticleEffectorForcePositionSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForcePositionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0CEB0FE0;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    bool m_bUseTargetPosition = false;
    oCVec3 m_v3PointPosition;
    bool m_bHealWhileUpdated = true;
};

// The runtime (class 0x0CEB0FE1): writes the positions (the point through
// the placement, or the effect's target).
class oC3dParticleEffectorForcePosition : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForcePosition);

public:
    static constexpr std::uint32_t ClassId = 0x0CEB0FE1;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // A cross where the point is.
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4World) override;
};
