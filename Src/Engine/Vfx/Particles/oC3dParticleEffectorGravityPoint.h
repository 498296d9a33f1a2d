#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Gravity point" (class 0x06ED0AEE, version 1.2): pulls every particle
// towards a point (or pushes it away with a negative factor), as hard at any
// distance, by the curve over the particle's life. Stored form after the
// active flag: force factor, point; from minor 1 the curve; from minor 2 the
// use-target flag.
class oC3dParticleEffectorGravityPointSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorGravityPointSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06ED0AEE;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorGravityPointSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fForceFactor = 1.0f;
    oCVec3 m_v3PointPosition;
    oCControlPointCurve m_oForceOverTime;
    bool m_bUseTargetPosition = false;
};

// The runtime (class 0x06ED082E). Each step the point goes through the
// effect's placement (or is the effect's target) and every particle's speed
// loses direction-to-point times curve x factor x the placement's Z-axis
// length x dt. A particle on the point is pulled along -Z.
class oC3dParticleEffectorGravityPoint : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorGravityPoint);

public:
    static constexpr std::uint32_t ClassId = 0x06ED082E;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // A cross where the point is.
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4World) override;
};
