#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "SubImage index" (class 0x09500D46, version 1.3): the particles' atlas
// frame follows the curve over their life (a line from frame 0 at birth to
// 7 at death by default); a chosen subset of identifiers is instead born
// with a fixed frame drawn between the first and last index, stored
// negated so renderers tell it from a curve frame. Stored form after the
// active flag: minors 0 to 2 a float ramp (now the curve), from minor 3 the
// curve; from minor 2 the subset count and modulo; from minor 1 a dropped
// float (written as 0), the first and last index, the subset flag.
class oC3dParticleEffectorSubImageIndexSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSubImageIndexSettings);

public:
    static constexpr std::uint32_t ClassId = 0x09500D46;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorSubImageIndexSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oIndexOverLife;
    std::uint32_t m_uSelectCount = 0;
    std::uint32_t m_uSelectModulo = 0;
    std::uint32_t m_uFixedIndexMin = 0;
    std::uint32_t m_uFixedIndexMax = 7;
    bool m_bSelect = false;
};

// The runtime (class 0x09500D45). The fixed frames draw from the process's
// shared generator (oRand), whatever the effect's seed.
class oC3dParticleEffectorSubImageIndex : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSubImageIndex);

public:
    static constexpr std::uint32_t ClassId = 0x09500D45;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // A particle of the subset that has no frame yet gets -i, i drawn in
    // [first, last]; a last index below the first gives the first.
    void InitParticle(oSParticle& a_rParticle) override;
    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
