#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Cylinder emitter" (class 0x129A5EF7, version 1.3, hidden): particles
// start in a cylinder of the radius whose height runs along the axis, and
// leave at the speed (plus or minus the bias per component) plus an outward
// push of the to-extern speed. On surface: on the side wall; otherwise
// anywhere on the diameter through a drawn direction. Stored form after
// the common part: speed x, y, z, radius, height, on surface; the axis from
// 1.1, the speed bias from 1.2, the to-extern speed from 1.3.
class oCQ13dParticleEmitterCylinderSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEmitterCylinderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x129A5EF7;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A marker at the position and the cylinder along its axis (when it has
    // an axis and a radius).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The cube of half size radius around the origin (the height and the
    // axis do not enlarge it); the caller places it by the transform.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    // Whether the axis is long enough to turn the cylinder by.
    bool HasAxis() const { return m_v3Axis.SquaredLength() > oDegenerateSquaredLength; }
    // The turn that runs the cylinder's length along the axis (identity
    // without an axis).
    oCQuaternion GetAxisRotation() const;

    float GetToExternSpeed() const { return m_fToExternSpeed; }
    void UiSetToExternSpeed(float a_f) { m_fToExternSpeed = a_f; }
    const oCVec3& GetSpeed() const { return m_v3Speed; }
    void UiSetSpeed(const oCVec3& a_v3) { m_v3Speed = a_v3; }
    const oCVec3& GetSpeedBias() const { return m_v3SpeedBias; }
    void UiSetSpeedBias(const oCVec3& a_v3) { m_v3SpeedBias = a_v3; }
    float GetHeight() const { return m_fHeight; }
    void UiSetHeight(float a_f) { m_fHeight = a_f; }
    float GetRadius() const { return m_fRadius; }
    void UiSetRadius(float a_f) { m_fRadius = a_f; }
    const oCVec3& GetAxis() const { return m_v3Axis; }
    void UiSetAxis(const oCVec3& a_v3) { m_v3Axis = a_v3; }

    float m_fToExternSpeed = 0.0f;
    oCVec3 m_v3Speed;
    oCVec3 m_v3SpeedBias;
    float m_fHeight = 1.0f;
    float m_fRadius = 1.0f;
    bool m_bOnSurface = false;
    oCVec3 m_v3Axis{0.0f, 1.0f, 0.0f};
};

// The runtime of the cylinder emitter (class 0x129A5EF6). One emission
// draws, in this order: the offset (a signed y then x of the direction, a
// signed radial factor unless on surface, the height), the velocity bias
// (z, y, x), the common attributes, then the outward push (one discarded
// draw, y, x). The position is the offset placed by the emission matrix;
// the velocity is the speed with its bias (not turned by the matrix) plus
// the push turned by the axis and the matrix.
class oCQ13dParticleEmitterCylinder : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEmitterCylinder);

public:
    static constexpr std::uint32_t ClassId = 0x129A5EF6;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    // The cube of half size radius around the transform's position.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    // The local offset of a new particle (no draw for a cylinder without
    // radius or axis).
    oCVec3 DrawPoint(const oCQ13dParticleEmitterCylinderSettings& a_rSettings, const oCQuaternion& a_qAxis);
};
