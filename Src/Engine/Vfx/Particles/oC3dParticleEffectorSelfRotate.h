#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Self rotation" (class 0x04BF374A, version 1.0): spins particles in their
// drawing plane at a speed, their own angle speed growing by an
// acceleration. Stored form after the active flag: speed, acceleration.
class oC3dParticleEffectorSelfRotateSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSelfRotateSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BF374A;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float GetSpeed() const { return m_fSpeed; }
    void UiSetSpeed(float a_fSpeed) { m_fSpeed = Bounded(a_fSpeed); }
    float GetAcceleration() const { return m_fAcceleration; }
    void UiSetAcceleration(float a_fAcceleration) { m_fAcceleration = Bounded(a_fAcceleration); }

    float m_fSpeed = 3.14159274f;
    float m_fAcceleration = 0.0f;
};

// The runtime (class 0x04BF36BE): angle += speed x dt, angle speed +=
// acceleration x dt (the tank then turns the angle by the angle speed).
class oC3dParticleEffectorSelfRotate : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSelfRotate);

public:
    static constexpr std::uint32_t ClassId = 0x04BF36BE;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
