#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Fade with life" (class 0x04BCCE27, version 1.0): the particles' alpha is
// the share of their life left, 1 at birth falling to 0 at death (a life
// time below 1e-7 counts as 1e-7). Stored form: the active flag alone.
class oC3dParticleEffectorFadeWithLifeSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorFadeWithLifeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BCCE27;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetRuntimeMetaClass() const override;
};

// The runtime (class 0x000016B0).
class oC3dParticleEffectorFadeWithLife : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorFadeWithLife);

public:
    static constexpr std::uint32_t ClassId = 0x000016B0;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
