#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Alpha ramp" (class 0x0950095E, version 1.4): the particles' alpha follows
// the curve over their life; a chosen subset of identifiers has that alpha
// scaled by the particle's own random value (clamped to the alpha range), a
// lasting variation. Stored form after the active flag: minors 0 to 2 a float ramp (now
// the curve), from minor 3 the curve; from minor 1 the subset flag, the
// subset count and modulo, the flag again (the second one read counts);
// from minor 4 the output word (kept, read by nothing).
class oC3dParticleEffectorAlphaRampSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorAlphaRampSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0950095E;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorAlphaRampSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oAlphaOverLife;
    // The bounds the subset's random value is clamped to; not stored.
    float m_fAlphaRangeLow = 0.0f;
    float m_fAlphaRangeHigh = 1.0f;
    std::uint32_t m_uSelectCount = 0;
    std::uint32_t m_uSelectModulo = 0;
    bool m_bSelect = false;
    std::uint32_t m_uOutput = 0;
};

// The runtime (class 0x0950095D): sets every particle's alpha each update.
class oC3dParticleEffectorAlphaRamp : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorAlphaRamp);

public:
    static constexpr std::uint32_t ClassId = 0x0950095D;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
