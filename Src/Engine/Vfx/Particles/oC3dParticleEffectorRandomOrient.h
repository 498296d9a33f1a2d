#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Random orientation" (class 0x0BCE5887, version 1.1): gives particles a
// random orientation from three Euler angle ranges (X, then Y, then Z), at
// birth only or every step. Stored form after the active flag: the minimum
// and maximum angles; from minor 1 the start-only flag.
class oC3dParticleEffectorRandomOrientSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorRandomOrientSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0BCE5887;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCVec3 m_v3AngleMin;
    oCVec3 m_v3AngleMax;
    bool m_bOnStartOnly = true;
};

// The runtime (class 0x0BCE5886). Three draws per particle turned (x, y,
// z); a maximum below its minimum counts as the minimum. The axes are in the
// simulation space directly: Z = -(q X), Y = q Y.
class oC3dParticleEffectorRandomOrient : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorRandomOrient);

public:
    static constexpr std::uint32_t ClassId = 0x0BCE5886;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
