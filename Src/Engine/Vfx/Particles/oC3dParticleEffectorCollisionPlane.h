#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Stop plane" (class 0x081D30AE, version 1.1): particles on the plane or
// behind it stop (speed and turn speed 0) where they are; the plane goes
// through the position (or the effect's target) with the orientation's Z
// axis as normal, both through the effect's placement. Stored form after
// the active flag: the position, the orientation (x, y, z, w); from minor 1
// the target flag.
class oC3dParticleEffectorCollisionPlaneSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorCollisionPlaneSettings);

public:
    static constexpr std::uint32_t ClassId = 0x081D30AE;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    bool m_bUseTargetPosition = false;
    oCVec3 m_v3Position;
    oCQuaternion m_qOrientation{0.0f, 0.0f, 0.0f, 1.0f};
};

// The runtime (class 0x081D30AA). Its guide is an arrow along the normal.
class oC3dParticleEffectorCollisionPlane : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorCollisionPlane);

public:
    static constexpr std::uint32_t ClassId = 0x081D30AA;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4World) override;
};
