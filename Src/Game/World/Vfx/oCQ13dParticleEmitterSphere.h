#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Sphere emitter" (class 0x129A657E, version 1.2, hidden): particles start
// on the sphere of the radius (or inside it, off surface) and leave at the
// speed plus or minus the bias per component. Stored form after the common
// part: at 1.0 three floats of an older member, dropped; speed x, y, z,
// radius, on surface; the speed bias from 1.2.
class oCQ13dParticleEmitterSphereSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEmitterSphereSettings);

public:
    static constexpr std::uint32_t ClassId = 0x129A657E;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A marker at the position and the sphere (when it has a radius).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The cube of half size radius around the origin.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    const oCVec3& GetSpeed() const { return m_v3Speed; }
    void UiSetSpeed(const oCVec3& a_v3) { m_v3Speed = a_v3; }
    const oCVec3& GetSpeedBias() const { return m_v3SpeedBias; }
    void UiSetSpeedBias(const oCVec3& a_v3) { m_v3SpeedBias = a_v3; }
    float GetRadius() const { return m_fRadius; }
    void UiSetRadius(float a_f) { m_fRadius = a_f; }
    bool GetOnSurface() const { return m_bOnSurface; }
    void UiSetOnSurface(bool a_b) { m_bOnSurface = a_b; }

    oCVec3 m_v3Speed;
    oCVec3 m_v3SpeedBias;
    float m_fRadius = 1.0f;
    bool m_bOnSurface = true;
};

// The runtime of the sphere emitter (class 0x129A657D). One emission draws
// the offset (an angle about y, a signed height angle squared with its
// sign, the distance unless on surface; nothing without radius), the
// velocity bias (z, y, x), then the common attributes. Position and
// velocity are placed and turned by the emission matrix.
class oCQ13dParticleEmitterSphere : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEmitterSphere);

public:
    static constexpr std::uint32_t ClassId = 0x129A657D;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    oCVec3 DrawPoint(const oCQ13dParticleEmitterSphereSettings& a_rSettings);
};
