#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Weather: Wind" (class 0x1196BAE1, version 1.0): the scene's wind sways
// the particles sideways. Stored form: the factor alone (the active flag is
// not stored; a read record stays active).
class oC3dParticleEffectorWindSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorWindSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1196BAE1;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fFactor = 1.0f;
};

// The runtime (class 0x1196BAE0): reads the scene's weather context each
// step and moves X and Z by the swaying wind (once a step, not scaled by
// dt); nothing without a scene, a weather context or wind.
class oC3dParticleEffectorWind : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorWind);

public:
    static constexpr std::uint32_t ClassId = 0x1196BAE0;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
