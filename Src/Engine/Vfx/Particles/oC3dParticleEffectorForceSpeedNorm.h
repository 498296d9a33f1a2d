#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Force Speed Norm" (class 0x06D1FDD3, version 1.0): every particle moves
// at one speed, keeping its direction. Stored form after the active flag:
// the norm.
class oC3dParticleEffectorForceSpeedNormSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceSpeedNormSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06D1FDD3;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fNorm = 1.0f;
};

// The runtime (class 0x076AE27F): a resting particle (squared speed 3e-6
// or less) is sent along +Z.
class oC3dParticleEffectorForceSpeedNorm : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceSpeedNorm);

public:
    static constexpr std::uint32_t ClassId = 0x076AE27F;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
