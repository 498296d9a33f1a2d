#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Orient with speed" (class 0x06133A4B, version 1.1): turns particles
// along their motion and, unless their size is static, stretches them by
// their speed. Stored form after the active flag: speed ratio, width; from
// minor 1 the static-size flag.
class oC3dParticleEffectorOrientWithSpeedSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorOrientWithSpeedSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06133A4B;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fSpeedRatio = 1.0f;
    float m_fWidth = 0.1f;
    bool m_bStaticSize = false;
};

// The runtime (class 0x06133A49). Nothing with a ratio of 0 or below. A
// resting particle keeps its axis; stretched, it gets size factor x 0.
class oC3dParticleEffectorOrientWithSpeed : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorOrientWithSpeed);

public:
    static constexpr std::uint32_t ClassId = 0x06133A49;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
