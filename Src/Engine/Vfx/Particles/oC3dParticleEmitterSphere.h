#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Sphere emitter" settings (class 0x4BEF310, version 1.1): particles are
// born on (or in) the sphere of the radius and leave along the normal,
// horizontal tangent and Y directions times the speed factors (x, y, z),
// without spread. Stored form after the emitter base: at minor 0 three
// floats, dropped; the speed factors, radius, on surface. A non-finite
// value fails the read.
class oC3dParticleEmitterSphereSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterSphereSettings);

public:
    static constexpr std::uint32_t ClassId = 0x4BEF310;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A marker at the origin and the sphere, placed by the matrix.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The cube of half size the radius around the origin.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    const oCVec3& GetSpeed() const { return m_v3SpeedFactors; }
    void UiSetSpeed(const oCVec3& a_v3) { m_v3SpeedFactors = a_v3; }
    float GetRadius() const { return m_fRadius; }
    void UiSetRadius(float a_f) { m_fRadius = a_f; }
    bool GetOnSurface() const { return m_bOnSurface; }
    void UiSetOnSurface(bool a_b) { m_bOnSurface = a_b; }

    oCVec3 m_v3SpeedFactors;
    float m_fRadius = 1.0f;
    bool m_bOnSurface = true;
};

// The sphere emitter (class 0x4BEF307): the general emitter's "Sphere"
// shape with the same draws, its factors in place of the mean speed.
class oC3dParticleEmitterSphere : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterSphere);

public:
    static constexpr std::uint32_t ClassId = 0x4BEF307;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    std::uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override;
    // The translation +- the radius.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;
};
