#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// The general emitter's settings (class 0x10D79F73, version 1.1, "Emitter"):
// one of seven shapes (oEParticleEmitterShape) with the values each uses. A
// new setting takes the shape, speed mean and speed bias of the engine's
// emitter defaults.
//
// Stored form after the emitter base: speed mean, speed bias, shape (i32,
// 0 to 6 only), box (min, max), cone angle, height, cylinder on surface,
// random radius, local offset, interpolate between frames, radius, on
// surface; the cone orientation (x, y, z, w) from minor 1. A shape out of
// range or a non-finite value among them fails the read.
class oC3dParticleEmitterSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterSettings);

public:
    static constexpr uint32_t ClassId = 0x10D79F73;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC3dParticleEmitterSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The shape's box around the origin, for the editor: the box; the
    // random radius for "Point"; the height for "Cone"; nothing for "None";
    // the radius otherwise.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    oEParticleEmitterShape m_eShapeType = oEParticleEmitterShape::Point;
    oCVec3 m_v3SpeedMean;
    oCVec3 m_v3SpeedBias;
    oCBox3 m_oBox{oCVec3(), oCVec3()};
    oCQuaternion m_qConeOrientation;
    float m_fConeAngle = 90.0f; // degrees, the whole opening
    float m_fHeight = 1.0f;
    bool m_bCylinderOnSurface = true;
    oCVec3 m_v3LocalOffset;
    float m_fRandomRadius = 0.0f;
    bool m_bInterpolateBetweenFrames = false;
    float m_fRadius = 1.0f;
    bool m_bOnSurface = true;
};

// The general emitter (class 0x10D79F72). A spawn draws the shape's point
// and direction, then the speed (z, y, x, each in mean +- bias; the sphere
// shapes use the mean alone as factors), all before the common values; the
// point and speed are placed by the context's matrix. "Point" (and "None")
// may spread particles emitted over time along the path from the emitter's
// position back to where it was at the end of the last frame.
class oC3dParticleEmitter : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitter);

public:
    static constexpr uint32_t ClassId = 0x10D79F72;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    uint32_t Emit(oSParticleEmission& a_rEmission) override;
    uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override;
    // The shape's box placed by the matrix: nothing for "None" (a zero box),
    // the box mapped for "Box", the translation +- the random radius for
    // "Point", +- the radius otherwise.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    // The third generator of the particle family: the direction of a shape
    // of zero radius (its own word per thread, 1 at first).
    static uint32_t& DirectionRandomState();

    // All FLT_MAX while no frame ended.
    oCVec3 m_v3PreviousPosition{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};

private:
    // The point and the speed in the emitter's space; the point then mapped.
    void Shape(const oC3dParticleEmitterSettings& a_rSettings, const oCMatrix4& a_m4, const oSParticleSpawnRecord* a_pRecord,
               oCVec3& a_rv3Position, oCVec3& a_rv3Speed);
    oCVec3 DrawSpeed(const oC3dParticleEmitterSettings& a_rSettings);
};
