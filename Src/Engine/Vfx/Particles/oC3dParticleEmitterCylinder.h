#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Cylinder emitter" settings (class 0xB5B7917, version 1.0): particles are
// born on the side (corrolar position set) or inside a Y-axis cylinder of
// the radius and height, centred on the origin, and leave along the
// normal, tangent and Y directions times the speed factors (x, y, z),
// without spread. Stored form after the emitter base: the speed factors,
// radius, height, corrolar position. A non-finite value fails the read.
class oC3dParticleEmitterCylinderSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterCylinderSettings);

public:
    static constexpr std::uint32_t ClassId = 0xB5B7917;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The cylinder placed by the matrix.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The cube of half size the radius around the origin.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    const oCVec3& GetSpeed() const { return m_v3SpeedFactors; }
    void UiSetSpeed(const oCVec3& a_v3) { m_v3SpeedFactors = a_v3; }
    float GetRadius() const { return m_fRadius; }
    void UiSetRadius(float a_f) { m_fRadius = a_f; }
    float GetHeight() const { return m_fHeight; }
    void UiSetHeight(float a_f) { m_fHeight = a_f; }
    bool GetCorrolarPosition() const { return m_bCorrolarPosition; }
    void UiSetCorrolarPosition(bool a_b) { m_bCorrolarPosition = a_b; }

    oCVec3 m_v3SpeedFactors;
    float m_fHeight = 1.0f;
    float m_fRadius = 1.0f;
    bool m_bCorrolarPosition = false;
};

// The cylinder emitter (class 0xB5B791A): the general emitter's "Cylinder"
// shape with the same draws, its factors in place of the drawn speed and
// no offset.
class oC3dParticleEmitterCylinder : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterCylinder);

public:
    static constexpr std::uint32_t ClassId = 0xB5B791A;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    std::uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override;
    // The translation +- the radius.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;
};
