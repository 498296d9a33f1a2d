#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Damping" (class 0x06ED12B4, version 1.3): slows the chosen speed
// components by the curve over the particle's life. Stored form after the
// active flag: minors 0 and 1 a constant (now a flat curve); from minor 1
// the X, Y and Z flags; minor 2 a float ramp (now the curve); from minor 3
// the curve.
class oC3dParticleEffectorDampingSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorDampingSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06ED12B4;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorDampingSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oForceOverTime;
    // Every axis is damped unless a file says otherwise (records of minor 0
    // store no flags).
    bool m_bApplyX = true;
    bool m_bApplyY = true;
    bool m_bApplyZ = true;
};

// The runtime (class 0x06ED12AB): each chosen component is multiplied by
// max(0, 1 - curve x dt); a curve value of 0 leaves the speed.
class oC3dParticleEffectorDamping : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorDamping);

public:
    static constexpr std::uint32_t ClassId = 0x06ED12AB;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
