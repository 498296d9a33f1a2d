#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Color ramp" (class 0x04BF3B3D, version 1.1): the particles' colour, alpha
// included, follows the ramp over their life. Stored form after the active
// flag: the ramp (its x range then set to [0, 1]); from minor 1 the output
// word (kept, read by nothing).
class oC3dParticleEffectorColorRampSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorColorRampSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BF3B3D;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Opaque red at birth to transparent black at death.
    oC3dParticleEffectorColorRampSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCColorRamp m_oColorOverTime;
    std::uint32_t m_uOutput = 0;
};

// The runtime (class 0x04BF3B0E).
class oC3dParticleEffectorColorRamp : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorColorRamp);

public:
    static constexpr std::uint32_t ClassId = 0x04BF3B0E;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
