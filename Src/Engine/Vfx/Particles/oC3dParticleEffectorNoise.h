#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Noise" (class 0x10E2679A, version 1.1): particles drift in a swirling
// field of simplex noise. Stored form after the active flag: from minor 1
// the strength.
class oC3dParticleEffectorNoiseSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorNoiseSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10E2679A;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fStrength = 1.0f;
};

// The runtime (class 0x10E26799): moves the positions by the field's curl
// x dt; the speed is left.
class oC3dParticleEffectorNoise : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorNoise);

public:
    static constexpr std::uint32_t ClassId = 0x10E26799;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
