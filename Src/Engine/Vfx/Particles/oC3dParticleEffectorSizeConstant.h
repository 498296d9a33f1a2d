#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Size constant" (class 0x081D6782, version 1.0): particles are born with
// their size multiplied by the factor. Stored form after the active flag:
// the factor.
class oC3dParticleEffectorSizeConstantSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSizeConstantSettings);

public:
    static constexpr std::uint32_t ClassId = 0x081D6782;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A particle of half size a_fExtent is born a_fExtent x the factor large.
    float AdjustMaxParticleExtent(float a_fExtent) const override;

    float m_fSize = 1.0f;
};

// The runtime (class 0x081D6781): scales each new particle's size once;
// particles born before it was active keep theirs.
class oC3dParticleEffectorSizeConstant : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSizeConstant);

public:
    static constexpr std::uint32_t ClassId = 0x081D6781;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage&, const oSParticleUpdateContext&) override {}
    void InitParticle(oSParticle& a_rParticle) override;
};
