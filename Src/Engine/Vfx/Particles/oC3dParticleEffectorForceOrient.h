#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Force orientation" (class 0x082775C0, version 1.3): gives particles the
// axes of one orientation in the effect's frame, every step or only at
// birth. Stored form after the active flag: the quaternion (x, y, z, w);
// minor 1 then a flag, dropped; from minor 3 the start-only flag.
class oC3dParticleEffectorForceOrientSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceOrientSettings);

public:
    static constexpr std::uint32_t ClassId = 0x082775C0;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    const oCQuaternion& GetOrientation() const { return m_qOrientation; }
    void UiSetOrientation(const oCQuaternion& a_qOrientation) { m_qOrientation = a_qOrientation; }

    oCQuaternion m_qOrientation;
    bool m_bOnStartOnly = false;
};

// The runtime (class 0x082775BF): the quaternion is taken as stored (not
// normalised); its Y and Z axes go through the placement's 3x3 part.
class oC3dParticleEffectorForceOrient : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorForceOrient);

public:
    static constexpr std::uint32_t ClassId = 0x082775BF;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
