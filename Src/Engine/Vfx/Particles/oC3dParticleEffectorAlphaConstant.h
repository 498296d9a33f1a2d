#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Alpha constant" (class 0x133B4DAC, version 1.2): every update sets the
// particles' alpha to the value, or multiplies it by the value (which then
// compounds from update to update unless something resets the alpha).
// Stored form after the active flag: the alpha; from minor 2 the multiply
// flag (minors 0 and 1 store the alpha alone).
class oC3dParticleEffectorAlphaConstantSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorAlphaConstantSettings);

public:
    static constexpr std::uint32_t ClassId = 0x133B4DAC;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fAlpha = 1.0f;
    bool m_bMultiply = false;
};

// The runtime (class 0x133B4DAB): works on the copies taken when settings
// are applied.
class oC3dParticleEffectorAlphaConstant : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorAlphaConstant);

public:
    static constexpr std::uint32_t ClassId = 0x133B4DAB;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;

protected:
    void OnSettingsSet() override;

    float m_fAlpha = 1.0f;
    bool m_bMultiply = false;
};
