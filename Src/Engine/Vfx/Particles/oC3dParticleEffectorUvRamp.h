#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "UV ramp" (class 0x10E267C3, version 1.1): the particles' texture offset
// follows a U and a V curve over their life, plus the offset pair; with
// random offsets each particle draws its own pair between the two values
// from a sequence of its identifier, the same every update. Stored form
// after the active flag: minor 0 two float ramps (now the curves), from
// minor 1 the two curves; then the offset pair and the random flag.
class oC3dParticleEffectorUvRampSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorUvRampSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10E267C3;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorUvRampSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oUOverLife;
    oCControlPointCurve m_oVOverLife;
    oCVec2 m_v2RandomOffset;
    bool m_bRandomOffset = false;
};

// The runtime (class 0x10E267C2). With random offsets it leaves the effect's
// random state at the last particle's sequence.
class oC3dParticleEffectorUvRamp : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorUvRamp);

public:
    static constexpr std::uint32_t ClassId = 0x10E267C2;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
