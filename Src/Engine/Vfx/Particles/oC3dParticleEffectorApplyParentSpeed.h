#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Apply parent speed (on spawn)" (class 0x06D24BF2, version 1.1): a
// sub-effect's new particles take (or add) the speed of the particle that
// carries the effect, times a factor. Stored form after the active flag:
// from minor 1 the add flag and the factor.
class oC3dParticleEffectorApplyParentSpeedSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorApplyParentSpeedSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06D24BF2;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    bool m_bAdd = false;
    float m_fFactor = 1.0f;
};

// The runtime (class 0x06D24C51): touches only particles emitted this step
// (whole life left); nothing for an effect without a parent particle.
class oC3dParticleEffectorApplyParentSpeed : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorApplyParentSpeed);

public:
    static constexpr std::uint32_t ClassId = 0x06D24C51;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
