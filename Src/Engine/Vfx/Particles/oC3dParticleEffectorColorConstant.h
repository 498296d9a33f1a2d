#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Color constant" (class 0x081D6784, version 1.1): particles are born with
// the colour. Stored form after the active flag: the colour (four floats);
// from minor 1 the output word (kept, read by nothing).
class oC3dParticleEffectorColorConstantSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorColorConstantSettings);

public:
    static constexpr std::uint32_t ClassId = 0x081D6784;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCColor m_oColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t m_uOutput = 0;
};

// The runtime (class 0x081D6783): gives each new particle its copy of the
// colour and leaves it alone afterwards, so later changes by other
// effectors last. The copy is taken when settings are applied and can be
// replaced while the effect runs (OverrideConstantColor, reached through
// oC3dParticleEffectorConstantColorTraverser): only particles born after
// that take the new colour.
class oC3dParticleEffectorColorConstant : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorColorConstant);

public:
    static constexpr std::uint32_t ClassId = 0x081D6783;
    static_assert(ClassId == oC3dParticleEffectorConstantColorTraverser::ColorConstantClassId);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage&, const oSParticleUpdateContext&) override {}
    void InitParticle(oSParticle& a_rParticle) override { a_rParticle.m_oColor = m_oColor; }
    void OverrideConstantColor(const oCColor& a_oColor) override { m_oColor = a_oColor; }
    const oCColor& GetColor() const { return m_oColor; }

protected:
    void OnSettingsSet() override;

    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
};
