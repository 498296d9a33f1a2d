#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Random force" (class 0x088C38DE, version 1.1): kicks particles at random
// moments, about once per average time each: a speed impulse in force ±
// bias per axis and an angle-speed impulse in rotation speed ± its bias.
// Stored form after the active flag: average time, force, force bias; from
// minor 1 the rotation speed and its bias.
class oC3dParticleEffectorRandomForceSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorRandomForceSettings);

public:
    static constexpr std::uint32_t ClassId = 0x088C38DE;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    const oCVec3& _UiGetForceBias() const { return m_v3ForceBias; }
    // Each component at least 0.
    void _UiSetForceBias(const oCVec3& a_v3Bias);

    float m_fAverageTime = 0.25f;
    oCVec3 m_v3Force;
    oCVec3 m_v3ForceBias;
    float m_fRotationSpeed = 0.0f;
    float m_fRotationSpeedBias = 0.0f;
};

// The runtime (class 0x088C38DC). Each particle costs one 15-bit draw, a
// kicked one four more (z, y, x, then the rotation). The chance per step is
// dt / average time: an average time of 0 or below, or a step longer than
// it, kicks every particle.
class oC3dParticleEffectorRandomForce : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorRandomForce);

public:
    static constexpr std::uint32_t ClassId = 0x088C38DC;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // The 15-bit threshold a draw must stay below to kick: 32768 (every
    // draw) when the step reaches past the average time or that time is not
    // positive, 0 for a step that is not positive or not a number.
    static std::uint32_t KickThreshold(float a_fDelta, float a_fAverageTime);
};
