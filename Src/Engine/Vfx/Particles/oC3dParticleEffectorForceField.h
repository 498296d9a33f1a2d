#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Force field" (class 0x04BC310B, version 1.3): a constant acceleration,
// in the effect's frame when relative. Stored form after the active flag:
// the force; minor 0 then a float ramp and minor 1 a flag, both dropped;
// from minor 3 the relative flag.
class oC3dParticleEffectorForceFieldSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceFieldSettings);

public:
    static constexpr std::uint32_t ClassId = 0x04BC310B;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    const oCVec3& GetForceDir() const { return m_v3ForceDir; }
    void UiSetForceDir(const oCVec3& a_v3Force) { m_v3ForceDir = Bounded(a_v3Force); }

    oCVec3 m_v3ForceDir;
    bool m_bRelativeToEmitMatrix = false;
};

// The runtime (class 0x000016AE): speed += force x dt.
class oC3dParticleEffectorForceField : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceField);

public:
    static constexpr std::uint32_t ClassId = 0x000016AE;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
