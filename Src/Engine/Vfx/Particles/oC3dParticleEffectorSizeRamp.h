#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Size ramp" (class 0x04BF3B83, version 1.3): scales the particles' size
// factors by the curve over their life, the height by the aspect too (and
// by a curve of its own when Y is separate). Stored form after the active
// flag: minors 0 to 2 a float ramp (now the size curve), from minor 1 the
// aspect, from minor 2 the separate flag and a float ramp (now the Y curve;
// older records leave it flat at 1); from minor 3 the size curve, the
// aspect, the Y curve, the separate flag. Both curves span [0, 1].
class oC3dParticleEffectorSizeRampSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSizeRampSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BF3B83;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dParticleEffectorSizeRampSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The extent times the largest factor the curves can reach (keys and
    // handles), the height's through the aspect.
    float AdjustMaxParticleExtent(float a_fExtent) const override;

    // The largest absolute value of the curve's keys and handles (0 without
    // keys).
    static float LargestValue(const oCControlPointCurve& a_rCurve);

    oCControlPointCurve m_oSizeOverLife;
    float m_fAspect = 1.0f;
    oCControlPointCurve m_oSizeYOverLife;
    bool m_bSeparateY = false;
};

// The runtime (class 0x04BF3B7D).
class oC3dParticleEffectorSizeRamp : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorSizeRamp);

public:
    static constexpr std::uint32_t ClassId = 0x04BF3B7D;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
