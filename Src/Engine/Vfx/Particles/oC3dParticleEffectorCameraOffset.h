#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Camera offset" (class 0x12522621, version 1.0): sets the tank's offset
// towards the camera that renderers apply to the whole effect (x and y in
// the view plane, z towards the camera). Stored form after the active
// flag: the offset (three floats).
class oC3dParticleEffectorCameraOffsetSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorCameraOffsetSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12522621;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCVec3 m_v3Offset;
};

// The runtime (class 0x1252261D): writes the offset every update it is
// active; inactive, the tank keeps the last one.
class oC3dParticleEffectorCameraOffset : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorCameraOffset);

public:
    static constexpr std::uint32_t ClassId = 0x1252261D;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
