#pragma once

#include "Kernel/Math/oCFloatInterval.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Fade Near Cam" (class 0x0C16074D, version 1.0): particles closer to the
// scene's camera than the interval's far end fade out linearly, invisible
// nearer than its near end. Stored form after the active flag: the near and
// far distances (metres).
class oC3dParticleEffectorFadeNearCamSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorFadeNearCamSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0C16074D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCFloatInterval m_oFadeInterval{1.0f, 3.0f};
};

// The runtime (class 0x0C16074C). The camera is the scene's camera view;
// without a scene or one with no camera the particles are left unchanged.
// Alpha is multiplied by (d - near) / (far - near) for d in [near, far),
// set to 0 below near.
class oC3dParticleEffectorFadeNearCam : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorFadeNearCam);

public:
    static constexpr std::uint32_t ClassId = 0x0C16074C;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
