#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Apply parent color" (class 0x06D24BF1, version 1.0): every update the
// particles' colour is multiplied channel by channel by the colour of the
// particle the effect follows, so it compounds unless an effector before it
// sets the colour again. Stored form: the active flag alone.
class oC3dParticleEffectorApplyParentColorSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorApplyParentColorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06D24BF1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetRuntimeMetaClass() const override;
};

// The runtime (class 0x06D24BED): nothing without a parent particle.
class oC3dParticleEffectorApplyParentColor : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorApplyParentColor);

public:
    static constexpr std::uint32_t ClassId = 0x06D24BED;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
